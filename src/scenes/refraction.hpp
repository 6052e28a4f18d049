// The refraction background: screen-aligned glass panes drawn with the program
// "refraction" over a normal map (unit 0) and the light cube map (unit 1). Four tall
// panes before beat 32, two rows of four from beat 32 to 135, none from 136 on.
#pragma once
#include <array>
#include <cstdint>

#include "math/vec.hpp"
#include "scenes/director.hpp"
#include "scenes/materials.hpp"

namespace scenes {

// One textured quad: centre (cx, cy), half extents (hw, hh) and the half extents
// (tw, th) of the texture window centred on ((cx + 1) / 2, (1 - 2 cy) / 2).
struct QuadCorner {
  Vec2 tex, pos;
};
std::array<QuadCorner, 4> quadCorners(float cx, float cy, float hw, float hh, float tw, float th);
// Draws it as one GL quad (texture coordinates on unit 0); sets no other state.
void quad(float cx, float cy, float hw, float hh, float tw, float th);

// One row of four panes: its "refract_translate", its colour (or none: the current colour
// stays) and its placement.
struct PaneRow {
  Vec3 translate;
  bool setColour = false;
  Vec4 colour{};
  float y = 0, hw = 0, hh = 0, tw = 0, th = 0;
};
struct PanePlan {
  int32_t rows = 0;  // 0, 1 or 2
  std::array<PaneRow, 2> row{};
  bool secondNormalMap = false;  // normalmap2 (from beat 32) instead of normalmap1
};
// The panes of a frame; pure.
PanePlan panePlan(const FrameValues& v);

// The pass in its two halves: before the frame values (program, depth test off, flat
// projection) and after them (colour, textures, uniforms, panes, then no program and the
// default state).
void beginRefraction();
void finishRefraction(const FrameValues& v, const Materials& m);

}  // namespace scenes
