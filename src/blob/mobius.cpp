/*
 * Builds one square plate with a round hole from the cross-section's marching-squares output,
 * repeats it along x into a straight strip, packs that strip into a buffer of positions and
 * normals, and bends it into a separate output buffer on every vaMobius call. Each piece is a
 * function-local static, so the first call builds it and later calls return the same object.
 * Building runs from crossSection through side and bndline to the faces, then unit, railcat and
 * packed_railcat. The output buffer and the vertex array over it are made once, and each call
 * overwrites that buffer.
 */
#include "blob/mobius.hpp"

#include <cmath>
#include <span>

#include "blob/deform.hpp"

namespace blob {

namespace {

// Appends the parts in the order given, which is how unit gets the order top, bot, side1, side2,
// boundaryN.
std::vector<TriN> concat(std::initializer_list<const std::vector<TriN>*> parts) {
  std::vector<TriN> out;
  for (const auto* p : parts) out.insert(out.end(), p->begin(), p->end());
  return out;
}

// Each copy has its first two vertices swapped and its normals negated, so it faces the other way;
// bot and side1 use this.
std::vector<TriN> flipped(const std::vector<TriN>& ts) {
  std::vector<TriN> out;
  out.reserve(ts.size());
  for (const TriN& t : ts) out.push_back(changeOrientationN(t));
  return out;
}

// A face of the plate at height z from the cross-section's fill, normals up.
std::vector<TriN> face(float z) {
  // One triangle per fill triangle with the vertex order kept and every normal (0, 0, 1); side1
  // flips the z1 copy so that it points down.
  std::vector<TriN> out;
  out.reserve(side().size());
  for (const FillTriangle& f : side()) out.push_back({vec2to3_pp(z, f.a), vec2to3_pp(z, f.b), vec2to3_pp(z, f.c)});
  return out;
}

// The edge face of the plate at y, one grid cell after the other.
std::vector<TriN> edgeFace(float y) {
  std::vector<TriN> out;
  // With resx = 5, i runs from -5 to 4: ten unit cells covering x -5..5, two triangles each, so
  // each edge face has 20 triangles.
  for (int32_t i = -resx; i <= resx - 1; ++i) {
    const auto q = topbotquad(y, static_cast<float>(i));
    out.insert(out.end(), q.begin(), q.end());
  }
  return out;
}

const Blob2D& crossSection() {
  // The 11 x 11 grid -5..5 is sampled on the first call only; points with x*x + y*y <= 16 are not
  // above the level, so the filled region is the plate outside the hole.
  static const Blob2D b = bolb2D({-resx, resx}, {-resy, resy}, mobius_bf, mobius_bdf, mobius_level);
  return b;
}

// Reads the buffer's bytes as floats through the pointer b.get() returns.
float* floats(const mesh::Buffer& b) { return reinterpret_cast<float*>(b.get()); }

}  // namespace

float mobius_bf(Vec2 p) { return normsqr(p); }

Vec2 mobius_bdf(Vec2 p) {
  const float r = std::sqrt(p.x * p.x + p.y * p.y);
  // For example, (3, 4) gives r = 5 and the result (-0.6, -0.8).
  const float s = 1.0f / r;
  return {-(p.x * s), -(p.y * s)};
}

std::vector<VertexN> destruct3(const std::vector<TriN>& ts) {
  std::vector<VertexN> out;
  out.reserve(ts.size() * 3);
  // Writes a, c, b: the second and third vertices swap, so the flat list has the opposite winding
  // to the triangles.
  for (const TriN& t : ts) out.insert(out.end(), {t.a, t.c, t.b});
  return out;
}

Vec3 xtransl(float dx, Vec3 v) { return xtransl3(dx, v); }

std::vector<Tri> xtranslate(float dx, const std::vector<Tri>& ts) {
  std::vector<Tri> out;
  out.reserve(ts.size());
  for (const Tri& t : ts) out.push_back({xtransl(dx, t.a), xtransl(dx, t.b), xtransl(dx, t.c)});
  return out;
}

std::vector<TriN> xtranslateN(float dx, const std::vector<TriN>& ts) {
  std::vector<TriN> out;
  out.reserve(ts.size());
  // Only positions move; a translation leaves the normals as they are.
  for (const TriN& t : ts)
    out.push_back({{xtransl(dx, t.a.pos), t.a.normal}, {xtransl(dx, t.b.pos), t.b.normal}, {xtransl(dx, t.c.pos), t.c.normal}});
  return out;
}

// For example, topbotquad(5, -5) is the cell x -5..-4 at y = 5, from z1 = -0.75 to z2 = 0.75, with
// normals ny.
std::vector<TriN> topbotquad(float y, float x) { return mk_quadN_xz({x, x + 1.0f}, y, {z1, z2}); }

std::vector<TriN> manyunit(int64_t n) {
  std::vector<TriN> out;
  for (int64_t i = 0; i < n; ++i) {
    // Copy i moves by 10 i, the plate's width, so neighbouring plates share the edge x = 10 i + 5.
    const auto plate = xtranslateN(static_cast<float>(i) * 2.0f * 5.0f, unit());
    out.insert(out.end(), plate.begin(), plate.end());
  }
  return out;
}

VertexN vec2to3_pp(float z, Vec2 v) { return {vec2to3_p(z, v), Vec3{0.0f, 0.0f, 1.0f}}; }

const std::vector<FillTriangle>& side() { return crossSection().first; }
const std::vector<ContourEdge>& bndline() { return crossSection().second; }

const std::vector<TriN>& top() {
  // Uses resxf as a y value; this matches the plate only because resx equals resy.
  static const auto v = edgeFace(resxf);
  return v;
}
const std::vector<TriN>& bot_p() {
  static const auto v = edgeFace(-resxf);
  return v;
}
const std::vector<TriN>& bot() {
  // bot_p at y = -5 has normals +y, towards the plate; flipping makes them -y, away from it.
  static const auto v = flipped(bot_p());
  return v;
}
const std::vector<TriN>& side1_p() {
  static const auto v = face(z1);
  return v;
}
const std::vector<TriN>& side1() {
  static const auto v = flipped(side1_p());
  return v;
}
const std::vector<TriN>& side2() {
  static const auto v = face(z2);
  return v;
}
const std::vector<TriN>& boundaryN() {
  // Each contour edge becomes a wall from z1 to z2 of two triangles: 36 edges give 72, so 20 + 20
  // + 140 + 140 + 72 = 392 for the plate.
  static const auto v = [] {
    std::vector<TriN> out;
    for (const ContourEdge& e : bndline()) {
      const auto w = extrudeN_z({z1, z2}, e.start, e.end);
      out.insert(out.end(), w.begin(), w.end());
    }
    return out;
  }();
  return v;
}
const std::vector<Tri>& boundary() {
  static const auto v = vn2v(boundaryN());
  return v;
}
const std::vector<TriN>& unit() {
  static const auto v = concat({&top(), &bot(), &side1(), &side2(), &boundaryN()});
  return v;
}

const std::vector<TriN>& railcat() {
  // The extra shift by 5 moves plate 0 to x 0..10, so the strip spans 0..170, equal to
  // railcat_xlength.
  static const auto v = xtranslateN(resxf, manyunit(nunits));
  return v;
}
const std::vector<VertexN>& railcat_list() {
  static const auto v = destruct3(railcat());
  return v;
}
int32_t railcat_ntris() { return static_cast<int32_t>(railcat().size()); }
// 3 vertices times 6 floats times 4 bytes.
int32_t railcat_nbytes() { return railcat_ntris() * 72; }

const mesh::Buffer& packed_railcat() {
  static const mesh::Buffer b = [] {
    const auto& strip = railcat();
    // Vertices are written a, b, c in their stored order (unlike destruct3), each as 3 position
    // floats then 3 normal floats, 18 floats a triangle.
    mesh::Buffer buf = mesh::newBuffer(static_cast<int64_t>(strip.size()) * 72);
    float* f = floats(buf);
    for (const TriN& t : strip)
      for (const VertexN& v : {t.a, t.b, t.c}) {
        poke(f, v.pos);
        poke(f + 3, v.normal);
        f += 6;
      }
    return buf;
  }();
  return b;
}

const mesh::Buffer& vaMobiusTargetFPtr() {
  // railcat_list holds three vertices per triangle, so 24 bytes each gives the same size as
  // packed_railcat.
  static const mesh::Buffer b = mesh::newBuffer(static_cast<int64_t>(railcat_list().size()) * 24);
  return b;
}

const std::vector<mesh::Elem>& els() {
  static const std::vector<mesh::Elem> v{{0, 3 * railcat_ntris()}};
  return v;
}

mesh::VtxAr vaMobius(float radius, float phase) {
  // The array is made once: its ranges are packed once and shared by every array returned,
  // so a call allocates nothing.
  static const mesh::VtxAr band =
      mesh::makeVtxAr(vaMobiusTargetFPtr(), 24, 3 * railcat_ntris(), mesh::v3n3(), {{GL_TRIANGLES, els()}});
  const int32_t ntris = railcat_ntris();
  // 18 floats per triangle; src and dst cover the same count, so the deform reads the packed strip
  // and writes the output buffer in full.
  const auto count = static_cast<std::size_t>(ntris) * 18;
  const std::span<const float> src(floats(packed_railcat()), count);
  const std::span<float> dst(floats(vaMobiusTargetFPtr()), count);
  c_mobius_deform_NN(ntris, railcat_xlength, src, dst, phase, radius);
  return band;
}

}  // namespace blob
