/*
 * Builds light uniforms from group-0 control values and uploads them to a shader program. Each
 * driver reads its value lists and passes them, with the camera, to a pure builder (flatLights,
 * flatLights2 or refmapLights). The builder checks lengths, maps colours, places the lights and
 * can fill a LightMarkers. If markers are wanted, the driver draws them with no program in use. It
 * then makes the named program current and sets its uniforms, so the markers come before the
 * upload.
 */
#include "fx/lights.hpp"

#include <GL/gl.h>

#include <cmath>
#include <string_view>

#include "base/failure.hpp"
#include "fx/colour.hpp"
#include "fx/steps.hpp"
#include "fx/values.hpp"
#include "gl/misc.hpp"
#include "gl/shaders.hpp"
#include "gl/uniform.hpp"
#include "math/color.hpp"

namespace fx {

namespace {

constexpr float pi = 3.1415927f;

// Where each driver's three reads are named when their lengths are wrong.
struct ReadSites {
  std::string_view geometry, colours, ambient;
};
constexpr ReadSites flatSites{"Effects/Common:237:2-28", "Effects/Common:238:2-28", "Effects/Common:239:2-14"};
constexpr ReadSites flat2Sites{"Effects/Common:283:2-28", "Effects/Common:284:2-28", "Effects/Common:285:2-14"};
constexpr ReadSites refmapSites{"Effects/Common:505:2-28", "Effects/Common:506:2-28", ""};

// A wrong length fails before any element is indexed, because the builders read fixed positions up
// to 7.
void checkLength(std::span<const float> v, std::size_t n, std::string_view where) {
  if (v.size() != n) base::doBindFail(where);
}

Vec3 xyz(Vec4 v) { return {v.x, v.y, v.z}; }
Vec4 point(Vec3 p) { return {p.x, p.y, p.z, 1.0f}; }

// The two turns of a light: about x by (u pi) / 2, then about y by t pi.
Mat4 lightTurns(float t, float u) { return m4_rotate((u * pi) / 2.0f, vecx) * m4_rotate(t * pi, vecy); }
// Example: e = 0 gives a distance of 4, and e = 1 gives about 10.87. A negative e brings the light
// closer but never to zero.
float lightDistance(float e) { return 4.0f * std::exp(e); }

// A light of the controls with its turns and the camera multiplied first.
Vec3 placedLight(float t, float u, float e, const Mat4& camera) {
  // Points are row vectors on the left, so the turns act first and the camera last; inside
  // lightTurns, the x turn likewise comes before the y turn.
  const Mat4 m = lightTurns(t, u) * camera;
  // The w component is dropped, not divided by.
  return xyz(Vec4{0.0f, 0.0f, lightDistance(e), 1.0f} * m);
}

// first is 0 or 4, so the three indices stay within the eight checked values.
Vec3 mappedColour(std::span<const float> c, std::size_t first) {
  return hsl2rgb(unipolar(c[first]), unipolar(c[first + 1]), unipolar(c[first + 2]));
}

Vec3 ambientOf(std::span<const float> a) {
  const Vec3 rgb = mappedColour(a, 0);
  // Strength scales every channel: a raw 0 maps to 0.5 and halves the colour, while a raw -1 maps
  // to 0 and turns the ambient off.
  const float alpha = unipolar(a[3]);
  return {alpha * rgb.x, alpha * rgb.y, alpha * rgb.z};
}

}  // namespace

// Gives the same point as placedLight but without the camera, so flatLights can mirror it before
// the camera is applied.
Vec3 lightPoint(float t, float u, float e) {
  return xyz(Vec4{0.0f, 0.0f, lightDistance(e), 1.0f} * lightTurns(t, u));
}

FlatLights flatLights(const FlatInputs& in, const Mat4& camera, Vec3 mirror, Vec3 p3, Vec3 c3, float f3,
                      LightMarkers* markers) {
  checkLength(in.geometry, 8, flatSites.geometry);
  checkLength(in.colours, 8, flatSites.colours);
  checkLength(in.ambient, 4, flatSites.ambient);
  const auto& g = in.geometry;
  auto place = [&](Vec3 p) {
    // The mirror multiplies componentwise before the camera. With mirror (-1, 1, 1), a light at x
    // = 2 enters the camera at x = -2. The given light 3 is mirrored too.
    return xyz(Vec4{mirror.x * p.x, mirror.y * p.y, mirror.z * p.z, 1.0f} * camera);
  };
  FlatLights l;
  l.colors = {mappedColour(in.colours, 0), mappedColour(in.colours, 4), c3};
  l.lights = {place(lightPoint(g[0], g[1], g[2])), place(lightPoint(g[4], g[5], g[6])), place(p3)};
  // Each falloff is the raw value plus one, so a raw -1 gives 0.
  l.falloff = {g[3] + 1.0f, g[7] + 1.0f, f3 + 1.0f};
  l.ambient = ambientOf(in.ambient);
  if (markers) {
    *markers = LightMarkers{};
    markers->lines = {l.lights[0], l.lights[1]};
    markers->npoints = 3;
    for (int i = 0; i < 3; ++i) {
      markers->points[static_cast<std::size_t>(i)] = l.lights[static_cast<std::size_t>(i)];
      markers->colors[static_cast<std::size_t>(i)] = l.colors[static_cast<std::size_t>(i)];
    }
  }
  return l;
}

FlatLights flatLights2(const FlatInputs& in, const Mat4& camera, Vec3 p2, Vec3 c2, float f2, Vec3 p3, Vec3 c3,
                       float f3, LightMarkers* markers) {
  checkLength(in.geometry, 8, flat2Sites.geometry);
  checkLength(in.colours, 8, flat2Sites.colours);
  checkLength(in.ambient, 4, flat2Sites.ambient);
  const auto& g = in.geometry;
  FlatLights l;
  const Vec3 c1 = mappedColour(in.colours, 0);
  // Only light 1 depends on the controls. Lights 2 and 3 are the given points, sent through the
  // camera with w = 1.
  l.lights = {placedLight(g[0], g[1], g[2], camera), xyz(point(p2) * camera), xyz(point(p3) * camera)};
  l.colors = {c1, c2, c3};
  l.falloff = {g[3] + 1.0f, f2 + 1.0f, f3 + 1.0f};
  l.ambient = ambientOf(in.ambient);
  if (markers) {
    // Computed only when markers are wanted, so slots 44..46 have no effect on the uniforms.
    const Vec3 extra = placedLight(g[4], g[5], g[6], camera);
    *markers = LightMarkers{};
    markers->lines = {l.lights[0], extra};
    markers->npoints = 4;
    // The point order is control light 1, the marker-only light, then given lights 2 and 3;
    // colours follow the same order.
    markers->points = {l.lights[0], extra, l.lights[1], l.lights[2]};
    markers->colors = {c1, mappedColour(in.colours, 4), c2, c3};
  }
  return l;
}

RefmapLights refmapLights(std::span<const float> geometry, std::span<const float> colours, const Mat4& camera,
                          Vec3 eye, int32_t unit, LightMarkers* markers) {
  checkLength(geometry, 8, refmapSites.geometry);
  checkLength(colours, 8, refmapSites.colours);
  const auto& g = geometry;
  RefmapLights l;
  l.colors = {mappedColour(colours, 0), mappedColour(colours, 4)};
  l.lights = {placedLight(g[0], g[1], g[2], camera), placedLight(g[4], g[5], g[6], camera)};
  l.falloff = {g[3] + 1.0f, g[7] + 1.0f};
  l.unit = unit;
  // The eye is treated as a point with w = 1, so the camera's translation moves it as well as the
  // rotation.
  l.eyevec = xyz(point(eye) * camera);
  if (markers) {
    *markers = LightMarkers{};
    markers->lines = {l.lights[0], l.lights[1]};
    markers->npoints = 2;
    markers->points[0] = l.lights[0];
    markers->points[1] = l.lights[1];
    markers->colors[0] = l.colors[0];
    markers->colors[1] = l.colors[1];
  }
  return l;
}

void drawLightMarkers(const LightMarkers& m) {
  // No program is in use here, so the fixed-function colours below reach the lines and points.
  steps::useNoProgram();
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_LINES);
  for (const Vec3& p : m.lines) {
    // Each line is a vertex pair from the origin to a light.
    glVertex3f(0.0f, 0.0f, 0.0f);
    gl::glVertex3(p);
  }
  glEnd();
  glPointSize(15.0f);
  glBegin(GL_POINTS);
  // Only npoints entries are drawn: 3 for flatLights, 4 for flatLights2 and 2 for refmapLights.
  for (int i = 0; i < m.npoints; ++i) {
    const Vec3 c = m.colors[static_cast<std::size_t>(i)];
    glColor3f(c.x, c.y, c.z);
    gl::glVertex3(m.points[static_cast<std::size_t>(i)]);
  }
  glEnd();
}

void uploadFlatLights(std::string_view program, const FlatLights& l) {
  gl::setShader(program);
  // The count of 3 matches the three-element arrays of FlatLights.
  gl::unifrmv(gl::getUniformLoc(program, "lights[]").get(), 3, l.lights.data());
  gl::unifrmv(gl::getUniformLoc(program, "colors[]").get(), 3, l.colors.data());
  gl::unifrmv(gl::getUniformLoc(program, "falloff[]").get(), 3, l.falloff.data());
  gl::unifrm(gl::getUniformLoc(program, "ambient").get(), l.ambient);
}

void uploadRefmapLights(std::string_view program, const RefmapLights& l) {
  gl::setShader(program);
  // The refmap uploads use a count of 2, matching the arrays of RefmapLights.
  gl::unifrmv(gl::getUniformLoc(program, "lights[]").get(), 2, l.lights.data());
  gl::unifrmv(gl::getUniformLoc(program, "colors[]").get(), 2, l.colors.data());
  gl::unifrmv(gl::getUniformLoc(program, "falloff[]").get(), 2, l.falloff.data());
  gl::unifrm(gl::getUniformLoc(program, "refmap").get(), l.unit);
  gl::unifrm(gl::getUniformLoc(program, "eyevec").get(), l.eyevec);
}

namespace {
// The three reads of the flat-shading drivers, in order, each checked before the next.
struct FlatReads {
  // Group 0: slots 40..47 hold turn, tilt, distance and falloff for two lights.
  Values<8> geometry{0, 40};
  Values<8> colours{0, 48};
  Values<4> ambient{0, 56};
  FlatInputs inputs() const { return {geometry, colours, ambient}; }
};
}  // namespace

void flatshading_sh(std::string_view shaderName, bool showLights, const Mat4& camera, Vec3 mirror, Vec3 p3,
                    Vec3 c3, float f3) {
  // All reads happen at construction, so a read failure comes before any marker drawing or GL
  // upload.
  const FlatReads r;
  LightMarkers m;
  // With showLights off, a null pointer is passed and no markers are built.
  const FlatLights l = flatLights(r.inputs(), camera, mirror, p3, c3, f3, showLights ? &m : nullptr);
  if (showLights) drawLightMarkers(m);
  uploadFlatLights(shaderName, l);
}

void flatshading_p(bool showLights, const Mat4& camera, Vec3 mirror, Vec3 p3, Vec3 c3, float f3) {
  flatshading_sh("flatshading", showLights, camera, mirror, p3, c3, f3);
}

void flatshading(bool showLights, const Mat4& camera) {
  // Uses the identity mirror and a zeroed light 3: black, placed at the camera's image of the
  // origin, with falloff 1.
  flatshading_sh("flatshading", showLights, camera, Vec3{1.0f, 1.0f, 1.0f}, Vec3{}, Vec3{}, 0.0f);
}

void flatshading_caleid(bool showLights, const Mat4& camera, Vec3 mirror) {
  // Same as flatshading, but the given mirror reflects lights 1 and 2, and light 3 sits at the
  // mirrored origin.
  flatshading_sh("flatshading", showLights, camera, mirror, Vec3{}, Vec3{}, 0.0f);
}

void flatshading_ppp(std::string_view name, bool showLights, const Mat4& camera, Vec3 p2, Vec3 c2, float f2,
                     Vec3 p3, Vec3 c3, float f3) {
  const FlatReads r;
  LightMarkers m;
  const FlatLights l = flatLights2(r.inputs(), camera, p2, c2, f2, p3, c3, f3, showLights ? &m : nullptr);
  if (showLights) drawLightMarkers(m);
  uploadFlatLights(name, l);
}

void flatshading_pp(bool showLights, const Mat4& camera, Vec3 p2, Vec3 c2, float f2, Vec3 p3, Vec3 c3, float f3) {
  flatshading_ppp("flatshading", showLights, camera, p2, c2, f2, p3, c3, f3);
}

void refmap_p(std::string_view name, bool showLights, const Mat4& camera, Vec3 eye, int32_t unit) {
  // Reads the same slots as FlatReads, without the ambient read.
  const Values<8> geometry(0, 40);
  const Values<8> colours(0, 48);
  LightMarkers m;
  const RefmapLights l = refmapLights(geometry, colours, camera, eye, unit, showLights ? &m : nullptr);
  if (showLights) drawLightMarkers(m);
  uploadRefmapLights(name, l);
}

void refmap(bool showLights, const Mat4& camera, Vec3 eye, int32_t unit) {
  refmap_p("refmap", showLights, camera, eye, unit);
}

}  // namespace fx
