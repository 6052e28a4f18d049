// The bubble exhibit.
#include "scenes/bubble_exhibit.hpp"

#include <GL/gl.h>

#include <cmath>

#include "base/random.hpp"
#include "scenes/scene_math.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

const std::array<std::pair<int32_t, int32_t>, 15>& bubi_tabla() {
  static const auto table = [] {
    // Both halves are the reverses of these lists.
    constexpr std::array<int32_t, 15> a = {0, 1, 4, 3, 5, 2, 8, 6, 7, 10, 9, 11, 8, 2, 5};
    constexpr std::array<int32_t, 15> b = {6, 7, 4, 11, 3, 9, 1, 10, 0, 10, 2, 11, 5, 3, 8};
    std::array<std::pair<int32_t, int32_t>, 15> t{};
    // Entry i takes element 14 - i of each list, so entry 0 is (5, 8) and entry 14 is (0, 6).
    for (std::size_t i = 0; i < 15; ++i) t[i] = {a[14 - i], b[14 - i]};
    return t;
  }();
  return table;
}

namespace {
constexpr std::array<float, 3> kLightPhases = {2.0943742f, 4.18878f, 0.0f};
}

BubbleFrame bubbleFrame(float t, const float* F) {
  BubbleFrame f;
  // Counts beats from beat 272, four steps per beat, wrapping through 15 steps. At bm = 1.5 the
  // step is 6, and at bm = 4 it is 16 mod 15 = 1.
  const float bm = sceneBeats(t) - 272.0f;
  const std::optional<int32_t> n = floorToInt(floorRem(4.0f * bm, 15.0f));
  if (!n) listIndexFail(15);
  f.n = *n;
  at(bubi_tabla(), f.n);  // the step must name a table entry
  float r[5];
  // Reads five consecutive random entries starting at n + 133, masked to 16 bits to stay inside
  // the 65536-entry table. Each step always reads the same slice, so the light's colour and offset
  // repeat whenever the step does.
  for (int32_t i = 0; i < 5; ++i) r[i] = F[static_cast<uint32_t>(f.n + 133 + i) & 0xFFFFu];
  // The light angle advances by 0.001 radian per ms, plus one of three phases chosen by step mod
  // 3.
  const float a = 0.001f * t + kLightPhases[static_cast<std::size_t>(f.n % 3)];
  f.lightPos = Vec3{5.0f * (std::cos(a) + 2.0f * r[3] - 1.0f), 5.0f * (std::sin(a) + r[4] - 0.5f), 3.0f};
  f.lightColour = Vec3{r[0], r[1], r[2]};
  // w climbs from 0 to just under 4 over each 7.5 beats, half the step rate, and shifts all twelve
  // bubbles together.
  const float w = floorRem(2.0f * bm, 15.0f) / 3.75f;
  for (int32_t k = 0; k < 12; ++k) {
    // With w in 0..4, bubble k's argument lies between k + 0.17 and k + 0.63.
    const float x = static_cast<float>(k) - 0.115f * (w - 5.5f);
    f.bubbles[static_cast<std::size_t>(k)] = mozgas2({-0.3f, 0.0f}, x);
  }
  return f;
}

void kiallas2(const Materials& m) {
  hatter1("gombhatter.png");
  const float t = getMilisecs();
  const GLuint tex = m.refmaptex.get();
  // Culling is off, so the back faces of the bubbles are drawn as well.
  glDisable(GL_CULL_FACE);
  const BubbleFrame f = bubbleFrame(t, base::getRandomBufferF());
  const int32_t b = floorDiv(getDoubleBeat(), 2);
  const std::pair<int32_t, int32_t> metal = bubi_tabla()[static_cast<std::size_t>(f.n)];
  // b counts double beats in pairs; from 302 on, the other bubble routine draws the frame.
  if (b < 302)
    buborekok(tex, metal, f.lightPos, f.lightColour, f.bubbles);
  else
    buborekok_fasz(tex, metal, f.lightPos, f.lightColour, f.bubbles);  // ignores the metal pair
}

}  // namespace scenes
