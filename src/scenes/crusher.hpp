// The crusher scenes' choices as pure functions of the beat: background, object, camera
// set and kaleidoscope.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "math/vec.hpp"
#include "mesh/vtxar.hpp"
#include "scenes/objects.hpp"

namespace scenes {

enum class Kaleido : int32_t { Plain, Four, Horiz, Vert };

// The third light of "flatshading": place, colour and fall-off (none by default).
struct FlatLight {
  Vec3 pos{}, colour{};
  float falloff = 1.0f;
};

// An object drawn through kaleidoscope k (plain, four panes, or two mirrored across the
// horizontal or the vertical): in each pane the camera of the nine values cam (near 1,
// far `far`), "flatshading" with the light, and the faces turned away culled (the front
// ones in a mirrored pane). The crushers use the defaults.
void flatKaleido(Kaleido k, const std::array<float, 9>& cam, const mesh::VtxAr& object, float far = 20.0f,
                 const FlatLight& light = {});

// The first crusher at beat b: the background, the object (the double alien cube, a
// knot tube or the per-frame fractal cube), the kaleidoscope, and whether the second
// camera set is subtracted. An odd beat or segment outside the eight segments ends the
// run with the segment table's failure text.
struct Zuzda1Choice {
  const std::string* background;
  Ojjekt object;
  Kaleido kaleido;
  bool subtract;
};
Zuzda1Choice zuzda1Choice(int32_t b);

// The second crusher's sub-scene at beat b: 0 zuzda2A 0, 1 zuzda2B, 2 zuzda2A 2,
// 3 zuzda2vege; from beat 440 on it ends the run with the sub-scene table's failure text.
int32_t zuzda2Part(int32_t b);

// The kaleidoscope sub-scene at beat b with argument n: background, object, camera source
// and kaleidoscope.
enum class CameraSet : int32_t { First, Second, Third, Mixed };  // slots 8, 16, 24; or the mix
struct Zuzda2AChoice {
  const std::string* background;
  Ojjekt object;
  CameraSet camera;
  Kaleido kaleido;
};
Zuzda2AChoice zuzda2AChoice(int32_t b, int32_t n);
// Its nine camera values: 0 for the horizon slot, then the chosen set of group 0 (sets
// holds slots 8..31: the first, second and third set), or for Mixed the first two sets
// mixed FirstPlusMinusSecond by the counter of the half-beat counter db (2, 8).
std::array<float, 9> zuzda2ACamera(CameraSet s, int32_t db, const std::array<float, 24>& sets);

// The hole sub-scene's object at beat b: the single alien cube or knot tube 2 or 4.
Ojjekt zuzda2BObject(int32_t b);

// The uniforms of one hole pass for a W x H window, a and b of the ring (mapped 0..1),
// the copy's factor f and pass index i.
struct HoleUniforms {
  Vec2 screencenter;
  float minalpha, radius1, radius2, oneoverradiusdifference;
};
HoleUniforms holeUniforms(float W, float H, float a, float b, float f, int32_t i);
// The n copies' factors in drawing order are bubbles::passFactor's: x^(n-1), ..., x, 1.

}  // namespace scenes
