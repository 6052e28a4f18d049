// The per-frame director: from the music time, the half-beat counter and the control
// values it derives the frame values, draws the refraction background, runs the one
// scene of the beat schedule and then the overlay chain.
#pragma once
#include <cstdint>
#include <string_view>

#include "math/vec.hpp"

namespace scenes {

// The scenes of the beat schedule.
enum class Scene : int32_t {
  None,
  AlienOpening,    // 64..95    alienkocka_az_elejen
  KnotOpening,     // 96..127   modular_az_elejen
  FractalExhibit,  // 136..175  fraktalkocka_kiallas
  TubeExhibit,     // 176..207  kiallas1
  FirstCrusher,    // 208..271  zuzda1
  BubbleExhibit,   // 272..331  kiallas2
  SecondCrusher,   // 336..439  zuzda2
  EndTitle,        // 440..455  vegevan
};

// The scene that runs at beat b (None at 0..63, 128..135, 332..335, from 456 on, below 0).
Scene sceneAt(int32_t b);
// The scene's name in the code ("alienkocka_az_elejen", ...; "" for None).
std::string_view sceneName(Scene s);

// A frame draws anything of the director only when its music time is >= 0 (not NaN).
inline bool frameRuns(float t) { return t >= 0.0f; }

// The accent: 1 when b mod 64 lies in 8..11, 20..23, 36..39 or 52..55, else 0.
float accentOf(int32_t b);
// The number of drum hits of the 32-beat cycle at or before the position of t in it.
int32_t drumCount(float t);

// What the frame values are made of, read once per frame.
struct FrameInputs {
  float t = 0;        // music time, ms
  int32_t db = -1;    // half-beat counter
  Vec3 hsl1{}, hsl2{};  // group 3, slots 0..2 and 4..6, mapped x * 0.5 + 0.5
  float w1 = 0, w2 = 0;  // group 3, slots 8 and 9, raw
};

struct FrameValues {
  int32_t b = -1;      // the beat, db div 2
  float accent = 0;    // 0 or 1
  float phase = 0;     // fraction of the current beat
  int32_t q = 0;       // quarter of the beat, 0..3
  float k = 0;         // the second index, 0..3
  float x1 = 0, x2 = 0;  // the two points' x, each of -0.75, -0.25, 0.25, 0.75
  Vec4 c1{}, c2{};     // their colours, alpha 1
  Vec3 cb{};           // the background colour
};

// The frame values; pure.
FrameValues frameValues(const FrameInputs& in);

// One frame of the director. Reads the clock, the counter and the control values itself.
void legeleje();

}  // namespace scenes
