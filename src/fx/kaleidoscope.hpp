// Kaleidoscope wrappers: one scene drawn once per window pane, each pass clipped to its
// pane by the scissor test and mirrored about the window centre by a negative scale in
// the projection (the pane's pre-action, run by the scene's camera).
//
// Region setters take the pane size (a, b) and set the scissor box at one of four
// placements, switching the scissor test on. Panes come from the window size (w, h):
// caleidoscope4 uses (w div 2, h div 2), caleidoscope2horiz (w, h div 2),
// caleidoscope2vert (w div 2, h). With an odd width or height the last column or the top
// row lies in no pane. The scissor test stays on with the last pane's box after a
// wrapper; the default GL state of the next layer switches it off.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "fx/beat.hpp"
#include "fx/scene.hpp"
#include "gl/view.hpp"
#include "math/vec.hpp"

namespace fx {

struct ScissorBox {
  int32_t x, y, width, height;
  bool operator==(const ScissorBox&) const = default;
};

enum class Region { BottomLeft, BottomRight, TopLeft, TopRight };

// The box of a region for the pane size (a, b); each size is taken as a 32-bit signed value.
ScissorBox regionBox(Region r, int64_t a, int64_t b);

// glScissor with the box, and the scissor test on.
void applyScissor(const ScissorBox& box);
void scissorBottomLeft(int64_t a, int64_t b);
void scissorBottomRight(int64_t a, int64_t b);
void scissorTopLeft(int64_t a, int64_t b);
void scissorTopRight(int64_t a, int64_t b);

// The setter lists of the three wrappers, in drawing order.
inline constexpr std::array<Region, 4> regions4{Region::TopLeft, Region::TopRight, Region::BottomLeft,
                                                Region::BottomRight};
inline constexpr std::array<Region, 2> regions2horiz{Region::TopLeft, Region::BottomLeft};
inline constexpr std::array<Region, 2> regions2vert{Region::BottomLeft, Region::BottomRight};

// The mirrors each wrapper pairs with its list.
inline constexpr std::array<Vec3, 4> mirrors4{{{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {-1, -1, 1}}};
inline constexpr std::array<Vec3, 2> mirrors2horiz{{{1, 1, 1}, {1, -1, 1}}};
inline constexpr std::array<Vec3, 2> mirrors2vert{{{1, 1, 1}, {-1, 1, 1}}};

struct Pane {
  ScissorBox box;
  Vec3 mirror;
  bool operator==(const Pane&) const = default;
};

// The panes of each wrapper for a window of (w, h) pixels, in drawing order.
std::array<Pane, 4> panes4(int32_t w, int32_t h);
std::array<Pane, 2> panes2horiz(int32_t w, int32_t h);
std::array<Pane, 2> panes2vert(int32_t w, int32_t h);

// A pane's pre-action: its scissor box, then glScalef by its mirror on the current matrix.
void applyPane(const Pane& p);

// Calls scene(preAction, mirror) once per pane, in order.
template <class Scene, std::size_t N>
void drawPanes(const std::array<Pane, N>& panes, Scene&& scene) {
  for (const Pane& p : panes) {
    auto pre = [&p] { applyPane(p); };
    scene(PreAction(pre), p.mirror);
  }
}

template <class Scene>
void caleidoscope4(Scene&& scene) {
  const auto [w, h] = gl::getResolution<int32_t>();
  drawPanes(panes4(w, h), scene);
}
template <class Scene>
void caleidoscope2horiz(Scene&& scene) {
  const auto [w, h] = gl::getResolution<int32_t>();
  drawPanes(panes2horiz(w, h), scene);
}
template <class Scene>
void caleidoscope2vert(Scene&& scene) {
  const auto [w, h] = gl::getResolution<int32_t>();
  drawPanes(panes2vert(w, h), scene);
}

// Whether a whole beat number is even; none (a beat position that is not finite) counts
// as odd.
bool evenBeat(std::optional<double> beat);
// Whether the kaleidoscope is on at music time t: the exact floor of the beat position at
// factor x is even.
bool kaleidoscopeBeat(float t, float x);

// With the flag set and an even beat at x times the tempo, caleidoscope4 of scene(true, ...);
// otherwise scene(false, empty pre-action, (1, 1, 1)) once.
template <class Scene>
void zuzdafenykaleidoszkop(float x, bool flag, Scene&& scene) {
  if (flag && evenBeat(getBeat_pWhole(x))) {
    caleidoscope4([&](PreAction pre, Vec3 mirror) { scene(true, pre, mirror); });
  } else {
    scene(false, PreAction{}, noMirror);
  }
}

}  // namespace fx
