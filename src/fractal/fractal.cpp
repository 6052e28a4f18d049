/*
 * Builds the cube fractal for one frame. Each of the eight alldir directions starts a root reader,
 * and iter walks its tree depth-first. At each node, iter takes three random values, turns the
 * node about its corner, emits one element and hands a shared child base to seven children. Before
 * the walk, the per-frame templates are rewritten with this call's scaling and installed in
 * elements(), which emit reads. One KockaState is threaded through all eight trees: a random
 * cursor from position 0, the next buffer slot and the element count. The result is either the
 * shared buffer or the normalized concatenation of the list.
 */
#include "fractal/fractal.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "fractal/elements.hpp"
#include "fractal/node_math.hpp"
#include "mesh/ops.hpp"

namespace fractal {

namespace {

constexpr float kPi = 3.14159274f;
constexpr float kInvSqrt3 = -0.57735026f;

// What the seven children of one node share: everything but k_dir and k_time. Children
// differ only in those two, so their transforms are made once per node.
KockaRead childBase(const Mat4& P, const Mat4& R, const KockaRead& parent) {
  // With s = 0.55 (params[6] = 1), t = 2.65: the child is scaled by 0.55, then moved 2.65 along
  // the parent's direction, then given the parent's pivoted turn P and finally the parent's
  // accumulated transform.
  const float s = parent.k_scaling;
  const float t = s * 3.0f + 1.0f;
  const Vec3 d = dirv(parent.k_dir);
  const Mat4 S = m4_scale(Vec3{s, s, s});
  const Mat4 T = m4_translate(Vec3{t * d.x, t * d.y, t * d.z});
  KockaRead c = parent;
  c.k_trafo = node_math::mul(node_math::mul(node_math::mul(S, T), P), parent.k_trafo);
  c.k_rotonly = node_math::mul(R, parent.k_rotonly);
  // The increment is done in unsigned arithmetic, so an overflow wraps instead of being signed
  // overflow.
  c.k_level = static_cast<std::int32_t>(static_cast<std::uint32_t>(parent.k_level) + 1u);
  return c;
}

// Only k_dir and k_time are written, so one child record can be reused for every sibling.
void setChild(KockaRead& c, CubeDir child, const KockaRead& parent) {
  c.k_dir = child;
  // The step is formed in 64 bits so 5 * level cannot overflow. For example, level 1 and direction
  // index 3 give a step of 8, adding 16.8 to the parent's time.
  const std::int64_t step = 5 * std::int64_t{parent.k_level} + diridx(child);
  c.k_time = parent.k_time + static_cast<float>(step) * 2.1f;
}

// One element: the template of the node's direction transformed by E, into the slot at
// s_ptr (buffer mode) or as a new array in front of s_elements (list mode).
void emit(bool flag, const Mat4& E, CubeDir dir, KockaState& s) {
  const std::int32_t idx = diridx(dir);
  elements().modify([&](std::optional<ElementTable>& table) {
    if (!table) base::errorCall("kockafraktal1: no element templates installed");
    // An out-of-range index throws instead of reading past the table.
    if (idx < 0 || idx >= static_cast<std::int32_t>(table->size())) throw base::Failure("Error in array index");
    const mesh::VtxAr& tmpl = (*table)[static_cast<std::size_t>(idx)];
    if (!flag) {
      const auto act = [&](const mesh::VtxAr& c) { return mesh::vaAct4(E, c); };
      // List mode puts each new element in front, so the list ends newest first.
      s.s_elements.insert(s.s_elements.begin(), mesh::vaCopyAnd(tmpl, act));
      return;
    }
    // The slot must lie wholly inside the shared buffer, on an element boundary.
    const std::int64_t bytes = elem0bytes();
    // The byte distance from the buffer start, for example 3 * bytes for slot 3.
    const std::int64_t off = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(s.s_ptr) -
                                                       reinterpret_cast<std::uintptr_t>(kockafptr().get()));
    if (off % bytes != 0)
      base::errorCall("kockafraktal1: the slot pointer lies " + std::to_string(off) +
                      " bytes from the start of the vertex buffer, off every element boundary");
    if (off < 0 || off / bytes >= nelements_level3)
      base::errorCall("kockafraktal1: element slot " + std::to_string(off / bytes) + " is outside the " +
                      std::to_string(nelements_level3) + "-slot vertex buffer");
    // A template of exactly one slot's size is transformed straight into the slot without a
    // temporary array. Otherwise the transformed copy is cut to one slot.
    if (tmpl.byteSize() == bytes) {
      mesh::vaCopyAct4Into(E, tmpl, s.s_ptr);
    } else {
      const mesh::VtxAr c = mesh::vaCopyAnd(tmpl, [&](const mesh::VtxAr& a) { return mesh::vaAct4(E, a); });
      std::memcpy(s.s_ptr, c.bytes(), static_cast<std::size_t>(std::min(bytes, c.byteSize())));
    }
    // The next element goes into the following slot.
    s.s_ptr = mesh::offsetPtr(s.s_ptr, bytes);
  });
  // The count grows in both modes. In buffer mode it later sets the vertex count.
  s.s_nelems = static_cast<std::int32_t>(static_cast<std::uint32_t>(s.s_nelems) + 1u);
}

}  // namespace

KockaRead newcube(CubeDir child, const Mat4& P, const Mat4& R, const KockaRead& parent) {
  KockaRead c = childBase(P, R, parent);
  setChild(c, child, parent);
  return c;
}

void iter(bool flag, const KockaRead& r, KockaState& s) {
  // Every node takes exactly three values before it emits or recurses, so a value's position in
  // the stream depends on traversal order. A depth-3 build has 8 × (1 + 7 + 49) = 456 nodes and
  // reads 1368 values.
  const float r1 = getnewrnd(r, s);
  const float r2 = getnewrnd(r, s);
  const float r3 = getnewrnd(r, s);

  const Vec3 d = dirv(r.k_dir);
  const Vec3 a = dirv_p(kInvSqrt3, opposite(r.k_dir));
  const float th1 = r.k_angle + r1 * r.k_rnd1factor * 0.5f;
  const float th2 = r2 * r.k_rnd2factor * 0.5f + r.k_willow1;
  const float th3 = r3 * r.k_rnd3factor * kPi + r.k_willow2;
  using node_math::mul, node_math::rot;
  // The first turn about a is applied first, then the turn about vecx, then the second turn about
  // a.
  const Mat4 R = mul(mul(rot(a, th1), rot(vecx, th2)), rot(a, th3));
  // Moving by -d, turning and moving back by d pivots the turn about the point d instead of the
  // origin.
  const Mat4 P = mul(mul(m4_translate(-d), R), m4_translate(d));
  const Mat4 E = mul(P, r.k_trafo);

  emit(flag, E, r.k_dir, s);

  // Roots start at level 1, so depth 3 gives levels 1 to 3. A depth of 1 or less emits only the
  // eight roots.
  if (r.k_level < r.k_maxlevel) {
    KockaRead child = childBase(P, R, r);
    // Skipping the opposite direction leaves seven of the eight directions as children.
    const CubeDir skip = opposite(r.k_dir);
    for (const CubeDir c : alldir()) {
      if (c == skip) continue;
      setChild(child, c, r);
      iter(flag, child, s);
    }
  }
}

KockaRead rootReader(CubeDir d, float time, std::int32_t depth, std::span<const float> params) {
  if (params.size() != 7) base::patternFail("Effects/Fraktalkocka:(381,0)-(435,49)", "function kockafraktal1");
  KockaRead r;
  r.k_dir = d;
  r.k_trafo = idmtx<Mat4>();
  r.k_rotonly = idmtx<Mat4>();
  r.k_level = 1;
  r.k_maxlevel = depth;
  r.k_angle = params[0];
  r.k_willow1 = params[1];
  r.k_willow2 = params[2];
  r.k_rnd1factor = params[3];
  r.k_rnd2factor = params[4];
  r.k_rnd3factor = params[5];
  // Scale 0.2 s + 0.35: s = 0 gives 0.35 and s = 1 gives 0.55. kockafraktal1 repeats this formula
  // for the templates, so the two must stay equal.
  r.k_scaling = 0.2f * params[6] + 0.35f;
  r.k_time = time;
  return r;
}

namespace {

// The per-frame templates: eight element buffers made once and rewritten by every build.
struct Templates {
  ElementTable table;
  // Each template copies vaelem0 but gets a new buffer of the same byte size. Rewriting the
  // templates therefore leaves vaelem0's storage untouched.
  Templates() {
    const mesh::VtxAr& ref = vaelem0();
    for (mesh::VtxAr& t : table) {
      t = ref;
      t.arptr = mesh::newBuffer(ref.byteSize());
    }
  }
};

Templates& templates() {
  // Built on the first call and kept for the process, so later builds reuse the same eight
  // buffers.
  static Templates t;
  return t;
}

}  // namespace

mesh::VtxAr kockafraktal1(bool flag, float time, std::int32_t depth, std::span<const float> params) {
  if (params.size() != 7) base::patternFail("Effects/Fraktalkocka:(381,0)-(435,49)", "function kockafraktal1");
  // Buffer mode has exactly nelements_level3 slots, which only a depth-3 build fills.
  if (flag && depth != 3)
    base::errorCall("kockafraktal1: the shared vertex buffer holds the " + std::to_string(nelements_level3) +
                    " elements of depth 3; depth " + std::to_string(depth) + " cannot be built into it");

  const float scaling = 0.2f * params[6] + 0.35f;
  Templates& tp = templates();
  const std::array<CubeDir, 8>& dirs = alldir();
  for (std::size_t k = 0; k < dirs.size(); ++k) {
    mesh::VtxAr& t = tp.table[k];
    // Each template is rewritten in place, in alldir order, with this call's scaling.
    vaElementInto(scaling, dirs[k], {t.bytes(), static_cast<std::size_t>(t.byteSize())});
  }
  elements().replace(std::nullopt);
  elements().replace(tp.table);

  const mesh::Buffer& buf = kockafptr();
  KockaState s;
  // Starting the cursor at position 0 on every build gives every node the same random turns each
  // frame.
  s.s_rnd = RndCursor{&rnd(), 0};
  s.s_ptr = buf.get();
  // All eight roots share one state, so the cursor, slot pointer and count carry on from one tree
  // to the next.
  for (const CubeDir d : dirs) iter(flag, rootReader(d, time, depth, params), s);

  if (flag) {
    mesh::VtxAr va;
    va.arptr = buf;
    va.stride = kVertexBytes;
    // Vertex count = elements made × vertices per element.
    va.nvtx = s.s_nelems * elem0nvtx();
    va.stuff = fractalFormat();
    va.elems = elems_level3();
    va.elems_p = elems_p_level3();
    return va;
  }
  return mesh::vaNormalize(mesh::vaConcat(s.s_elements));
}

}  // namespace fractal
