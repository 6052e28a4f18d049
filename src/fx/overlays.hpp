// The overlay chain's layers of the toolkit, drawn over the finished scene every frame in
// this order: film specks and blots (sokpacak), stripes (csikok), noise flash
// (noiznemvillanas), the random white flash (feheradditivek); the flash primitive villan_p
// also serves the cymbal flashes.
//
// Every layer computes first (pure functions below, tested without GL) and then makes its
// GL calls. Layers set the state they need and restore only what they say: the stripes
// and the noise flash leave blending on, the depth test and depth writes off and the flat
// projection current; the specks and the flashes switch blending off and the depth test
// (GL_LESS) and depth writes back on. The next frame starts from the default state.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "math/vec.hpp"

namespace fx {

// ---- film specks and blots

// One drawn sprite: its atlas cell, grey level and four corners (vertex and cell-local
// texture point), in drawing order.
struct Sprite {
  int32_t cell;
  float grey;
  std::array<Vec2, 4> corners;  // positions in the orthoX frame
  std::array<Vec2, 4> cellUV;   // (0, 1), (1, 1), (1, 0), (0, 0)
};
struct SpriteLayer {
  std::array<Sprite, 11> sprites{};
  std::size_t count = 0;
};
// The sprites of one layer at floor(t) = T: `values` are chance, tries, spread, grey and
// bias, already mapped to 0..1; `c` is the layer's key offset (123 specks, 275 blots).
// Any count but five fails (a no-match failure naming hellobaby).
SpriteLayer spriteLayer(std::span<const float> values, int32_t c, int32_t T, float aspect);

void sokpacak();

// ---- stripes

void csikok();                                                  // update both kinds, then draw
void csikok_p(bool isBlack, std::span<const float> values);     // one kind's update
void csikokrender();                                            // draw the live stripes

// ---- noise flash

struct NoiseFlash {
  float fade;       // (fade control + 1) * 0.5
  float offset;     // the offset control as read
  Vec2 texoffset;   // (R[(n + 2) & 0xFFFF], R[(n + 1) & 0xFFFF]), n = floor(t)
};
// From the two control values (group 3, slots 50 and 51) and the music time; any count but
// two fails with the do-bind failure of the read.
NoiseFlash noiseFlash(std::span<const float> values, float t);

void noiznemvillanas();

// ---- flashes

struct BlendPair {
  GLenum source, destination;
};
inline constexpr BlendPair blendWhiten{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendPair blendAdd{GL_ONE, GL_ONE};

// One window-filling quad of colour (i, i, i, i) blended with the pair.
void villan_p(BlendPair pair, float intensity);
void villan(float intensity);        // (ONE, ONE_MINUS_SRC_ALPHA): towards white by i
void additivfeher(float intensity);  // (ONE, ONE): i added

// The random flash's intensity: clamp(r + 2 offset - 1, 0, 1) * fade * 0.7 with
// r = R[(floor(t) - 1137) & 0xFFFF]; `values` are fade and offset, mapped to 0..1.
// Any count but two fails with the do-bind failure of the read.
float whiteFlashIntensity(std::span<const float> values, float t);
void feheradditivek();

}  // namespace fx
