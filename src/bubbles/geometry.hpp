// What the bubble renderers compute before they touch GL: the eye distance, each
// bubble's quad and uniform block, the metal choice, the culling side of a mirrored
// pane and the scale factors of the depth pre-passes. Pure functions, single precision.
#pragma once
#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <utility>

#include "math/vec.hpp"

namespace bubbles {

// A sphere: its centre (in the coordinates the camera projects) and its radius.
using Bubble = std::pair<Vec3, float>;

// The two bubble indices drawn with the metal program.
using MetalPair = std::pair<int64_t, int64_t>;

inline constexpr const char* kBubbleProgram = "buborek";
inline constexpr const char* kMetalProgram = "buborek_metal";
inline constexpr const char* kHoleProgram = "buborek_lyuk";
inline constexpr float kBubbleAlpha = 0.6f;
inline constexpr float kFalloff = 8.0f;

// The eye sits at (0, 0, D): D = (v + 1) * 5 from the camera-distance value v, at least
// 0.1 (0.1 also when the value is not a number), the distance the camera moves the scene.
float eyeDistance(float distanceValue);
// The eye vector (0, 0, D).
inline Vec3 eyeVector(float D) { return Vec3{0.0f, 0.0f, D}; }

// The camera values of the plain renderers: the nine camera values (slots 7 to 15) with
// horizon, turn and tilt forced to 0.
std::array<float, 9> flatCameraValues(const std::array<float, 9>& slots7to15);
// The camera values of the kaleidoscope bubbles: 0 followed by slots 8 to 15.
std::array<float, 9> turningCameraValues(const std::array<float, 8>& slots8to15);

// The rectangle in the plane z = cz of the centre that covers the sphere's outline as
// seen from (0, 0, D); corners (lo_x, lo_y), (hi_x, lo_y), (hi_x, hi_y), (lo_x, hi_y),
// or, where that order would run clockwise seen from the eye (centre x and y of opposite
// signs), the same corners the other way round: (lo_x, lo_y), (lo_x, hi_y), (hi_x, hi_y),
// (hi_x, lo_y). Every bubble thus faces the eye, and the kaleidoscope's mirror-matched
// culling keeps it in all four panes.
// No guard against r = 0 or D - cz = +-r: such values give infinities as they are.
struct BubbleQuad {
  std::array<Vec3, 4> corners;
};
BubbleQuad bubbleQuad(float D, Vec3 center, float r);

// One axis of the quad: (lo, hi) for the centre coordinate c, Dz = D - cz.
std::pair<float, float> quadEdges(float c, float r, float Dz);

// The uniforms of one bubble but for the eye vector and the light, whose types the
// caller chooses: "refmap" 0, "colors", "falloff", "center", "radiussquare", "oneoverradius".
struct BubbleUniforms {
  int32_t refmap;
  Vec4 colors;
  float falloff;
  Vec3 center;
  float radiussquare;
  float oneoverradius;
};
// colour4 = (red, green, blue, 0.6).
Vec4 bubbleColour(Vec3 colour);
BubbleUniforms bubbleUniforms(Vec4 colour4, const Bubble& b);

// "buborek_metal" for the bubble at `index` when it equals the first or the second
// member of the pair, "buborek" otherwise.
template <class I>
const char* bubbleProgramFor(I index, const std::pair<I, I>& metal) {
  return (index == metal.first || index == metal.second) ? kMetalProgram : kBubbleProgram;
}

// The face a mirrored pane culls: GL_BACK when the mirror keeps the orientation
// (x * y > 0), GL_FRONT otherwise (a product that is not a number included).
GLenum cullFaceFor(Vec3 mirror);

// The projection scale of pass j of an n-pass depth pre-pass with force factor x: the
// factors 1, 1*x, (1*x)*x, ... by repeated multiplication, pass j taking the one of
// index n - 1 - j, so the largest power comes first and 1 last.
float passFactor(int32_t n, int32_t j, float x);

}  // namespace bubbles
