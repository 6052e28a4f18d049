// The bubble scene's per-frame work: twelve bubbles drawn by the plain renderer and by
// the kaleidoscope variant (four panes), and the two-layer parallax backdrop.
//
//   BM_BubbleFrameValues   what the renderers compute per frame: the eye distance, the
//                          program choice, uniform block and quad of each bubble, the
//                          backdrop's values (goal: under 0.05 ms, no heap allocation)
//   BM_BubbleFrameGL       the whole renderers, GL calls and lookups by name included, in
//                          a hidden window (with a display only); the viewport is one
//                          pixel, so the software rasteriser's share stays small
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "alloc_counter.hpp"
#include "base/clock.hpp"
#include "bubbles/bubbles.hpp"
#include "bubbles/geometry.hpp"
#include "bubbles/parallax_values.hpp"
#include "gl/cube_map.hpp"
#include "gl/shaders.hpp"
#include "gl/view.hpp"
#include "hidden_window.hpp"
#include "timeline/engine.hpp"

namespace {

using bubbles::Bubble;

// Twelve bubbles along a line, drifting with the frame number as the scene's do.
std::array<Bubble, 12> sceneBubbles(int frame) {
  std::array<Bubble, 12> out{};
  const float w = static_cast<float>(frame % 97) / 97.0f;
  for (int k = 0; k < 12; ++k) {
    const float x = static_cast<float>(k) - 0.115f * (w - 5.5f);
    out[static_cast<std::size_t>(k)] = Bubble{{x * 0.6f - 3.3f, std::sin(x) * 0.8f, std::cos(x * 0.7f)}, 0.3f + 0.2f * w};
  }
  return out;
}

void BM_BubbleFrameValues(benchmark::State& state) {
  int frame = 0;
  long allocs = 0;
  for (auto _ : state) {
    const long before = alloc_counter::allocations();
    const auto list = sceneBubbles(frame);
    const float D = bubbles::eyeDistance(0.01f * static_cast<float>(frame % 50));
    const Vec4 colour4 = bubbles::bubbleColour(Vec3{0.3f, 0.6f, 0.9f});
    const std::pair<int64_t, int64_t> metal{frame % 12, (frame * 7) % 12};
    // Plain renderer: one pass; kaleidoscope: one per pane.
    for (int pass = 0; pass < 5; ++pass)
      for (std::size_t i = 0; i < list.size(); ++i) {
        const char* program = pass == 0 ? bubbles::bubbleProgramFor(static_cast<int64_t>(i), metal)
                                        : bubbles::kBubbleProgram;
        benchmark::DoNotOptimize(program);
        auto u = bubbles::bubbleUniforms(colour4, list[i]);
        auto q = bubbles::bubbleQuad(D, list[i].first, list[i].second);
        benchmark::DoNotOptimize(u);
        benchmark::DoNotOptimize(q);
      }
    const auto f = bubbles::parallaxFrame(1000.0f * static_cast<float>(frame), 16.0f / 9.0f);
    for (int i = 0; i < 2; ++i) {
      auto l = bubbles::parallaxLayer(f, i, 0.8f);
      benchmark::DoNotOptimize(l);
    }
    allocs += alloc_counter::allocations() - before;
    ++frame;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocs) / double(state.iterations()));
}
BENCHMARK(BM_BubbleFrameValues);

bool glReady() {
  static int ready = 0;  // 0 untried, 1 ready, -1 no display or no programs
  if (ready == 0) {
    ready = -1;
    if (std::getenv("DISPLAY")) {
      bench::openHiddenWindow("bench_bubbles", 640, 360);
      if (bench::linkPrograms({"buborek", "buborek_metal"})) ready = 1;
      timeline::resetForTesting();
      timeline::advance(0);
    }
  }
  return ready == 1;
}

void BM_BubbleFrameGL(benchmark::State& state) {
  if (!glReady()) {
    state.SkipWithError("no display");
    return;
  }
  const GLuint cube = gl::mkCubeMap(gl::rgb_u8, 8, [](Vec3 d) { return Vec3{0.5f + 0.5f * d.x, 0.5f, 0.5f}; }, true);
  glViewport(0, 0, 1, 1);
  int frame = 0;
  long allocs = 0;
  for (auto _ : state) {
    const long before = alloc_counter::allocations();
    const auto list = sceneBubbles(frame);
    const std::pair<int64_t, int64_t> metal{frame % 12, (frame * 7) % 12};
    const Vec3 light{1.0f, 2.0f, 3.0f}, colour{0.3f, 0.6f, 0.9f};
    bubbles::buborekok(cube, metal, light, colour, std::span<const Bubble>(list));
    bubbles::buborekok_fasz(cube, metal, light, colour, std::span<const Bubble>(list));
    glDisable(GL_SCISSOR_TEST);
    allocs += alloc_counter::allocations() - before;
    if (frame % 64 == 63) glFinish();  // keep the driver's queue short
    ++frame;
  }
  glFinish();
  glDeleteTextures(1, &cube);
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocs) / double(state.iterations()));
}
BENCHMARK(BM_BubbleFrameGL);

}  // namespace

namespace {
// The name lookups of one frame alone: 60 bubble draws, each one program and eight uniforms.
void BM_BubbleFrameLookups(benchmark::State& state) {
  if (!glReady()) {
    state.SkipWithError("no display");
    return;
  }
  static const char* keys[] = {"refmap", "eyevec", "lights", "colors", "falloff", "center", "radiussquare", "oneoverradius"};
  for (auto _ : state) {
    GLint sum = 0;
    for (int d = 0; d < 60; ++d) {
      sum += static_cast<GLint>(gl::getProgram1("buborek"));
      for (const char* k : keys) sum += gl::getUniformLoc("buborek", k).get();
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BubbleFrameLookups);
}  // namespace
