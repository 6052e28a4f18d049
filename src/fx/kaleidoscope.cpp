/*
 * Turns a pane size into scissor boxes at four window placements, pairs each box with a mirror
 * scale to make the panes of the three wrappers, and decides from the beat position whether the
 * kaleidoscope is on. Both the scissor setters and panesOf build their boxes through regionBox.
 * applyPane sets a pane's box before it scales the current matrix.
 */
#include "fx/kaleidoscope.hpp"

#include <cmath>


namespace fx {

ScissorBox regionBox(Region r, int64_t a64, int64_t b64) {
  // The sizes as 32-bit signed values: the low 32 bits, two's complement.
  const int32_t a = static_cast<int32_t>(static_cast<uint32_t>(a64));
  const int32_t b = static_cast<int32_t>(static_cast<uint32_t>(b64));
  const bool right = r == Region::BottomRight || r == Region::TopRight;
  const bool top = r == Region::TopLeft || r == Region::TopRight;
  // Every region has the same size. Only the origin moves: for a = 320 and b = 240, TopRight is
  // (320, 240, 320, 240).
  return {right ? a : 0, top ? b : 0, a, b};
}

void applyScissor(const ScissorBox& box) {
  glScissor(box.x, box.y, box.width, box.height);
  glEnable(GL_SCISSOR_TEST);
}

void scissorBottomLeft(int64_t a, int64_t b) { applyScissor(regionBox(Region::BottomLeft, a, b)); }
void scissorBottomRight(int64_t a, int64_t b) { applyScissor(regionBox(Region::BottomRight, a, b)); }
void scissorTopLeft(int64_t a, int64_t b) { applyScissor(regionBox(Region::TopLeft, a, b)); }
void scissorTopRight(int64_t a, int64_t b) { applyScissor(regionBox(Region::TopRight, a, b)); }

namespace {
// Floored halving of a window size.
int64_t half(int32_t n) { return floorDiv(n, 2); }

template <std::size_t N>
std::array<Pane, N> panesOf(const std::array<Region, N>& regions, const std::array<Vec3, N>& mirrors, int64_t a,
                            int64_t b) {
  std::array<Pane, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = Pane{regionBox(regions[i], a, b), mirrors[i]};
  return out;
}
}  // namespace

std::array<Pane, 4> panes4(int32_t w, int32_t h) { return panesOf(regions4, mirrors4, half(w), half(h)); }
std::array<Pane, 2> panes2horiz(int32_t w, int32_t h) { return panesOf(regions2horiz, mirrors2horiz, w, half(h)); }
std::array<Pane, 2> panes2vert(int32_t w, int32_t h) { return panesOf(regions2vert, mirrors2vert, half(w), h); }

void applyPane(const Pane& p) {
  applyScissor(p.box);
  glScalef(p.mirror.x, p.mirror.y, p.mirror.z);
}

// For an even whole number, fmod by 2 gives exactly 0, and also -0 for negative evens, which
// compares equal. Odd numbers give 1 or -1, which are false.
bool evenBeat(std::optional<double> beat) { return beat && std::fmod(*beat, 2.0) == 0.0; }

bool kaleidoscopeBeat(float t, float x) { return evenBeat(floorWhole(beatPosition(t, x))); }

}  // namespace fx
