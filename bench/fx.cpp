// The effect toolkit per frame: the overlay chain (its pure part alone, and with its GL
// calls on the display) and the light drivers. Each reports the heap allocations made per
// frame once warm ("allocs"), which should be 0.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "alloc_counter.hpp"
#include "base/clock.hpp"
#include "base/random.hpp"
#include "fx/lights.hpp"
#include "fx/overlays.hpp"
#include "fx/stripes.hpp"
#include "fx/toolkit.hpp"
#include "gl/assets.hpp"
#include "gl/image.hpp"
#include "gl/shaders.hpp"
#include "gl/textures.hpp"
#include "hidden_window.hpp"
#include "platform/window.hpp"
#include "timeline/engine.hpp"

namespace {

// Random tables, control values all 0 (every overlay at half strength: about 6 sprites a
// layer, a stripe of each kind in half the frames, living 400 ms).
void prepareState() {
  static bool done = false;
  if (done) return;
  base::initRandomBuffers();
  timeline::setNoiseSource(base::getRandomBufferF);
  timeline::advance(0);
  done = true;
}

bool glReady() {
  static int state = 0;  // 0 untried, 1 ready, -1 no display
  if (state != 0) return state == 1;
  state = -1;
  if (!std::getenv("DISPLAY")) return false;
  prepareState();
  // A tiny window: the software rasteriser of a display-less machine would otherwise
  // dominate the time of the full-window layers.
  bench::openHiddenWindow("bench_fx", 64, 36);
  // The two atlases as plain textures, the programs from our shader folder.
  static std::vector<uint8_t> white(64 * 64, 255);
  const gl::Image img = gl::newImage(white.data(), {}, 64, 64, 1);
  const gl::Tex tex{gl::mkTextureFromImage_p(img, true), {64, 64}};
  gl::fillTextureTable({{"filmfx02.png", tex}, {"vonalak.png", tex}});
  if (!bench::linkPrograms(gl::programNames())) return false;
  fx::commoninit();
  state = 1;
  return true;
}

// One frame's music time: 60 frames a second from 10 s on.
float frameTime(long frame) { return 10000.0f + static_cast<float>(frame) * 16.6667f; }

void BM_OverlayChainCompute(benchmark::State& state) {
  prepareState();
  fx::StripeList stripes;
  const std::vector<float> half5(5, 0.5f), half4(4, 0.5f), half2(2, 0.5f), zero2(2, 0.0f);
  long frame = 0, before = 0, allocs = 0;
  for (auto _ : state) {
    const float t = frameTime(frame++);
    const int32_t T = static_cast<int32_t>(t);
    if (frame == 100) before = alloc_counter::allocations();
    benchmark::DoNotOptimize(fx::spriteLayer(half5, 123, T, 16.0f / 9.0f));
    benchmark::DoNotOptimize(fx::spriteLayer(half5, 275, T, 16.0f / 9.0f));
    fx::updateStripes(stripes, true, half4, t);
    fx::updateStripes(stripes, false, half4, t);
    for (std::size_t i = 0; i < stripes.size(); ++i) benchmark::DoNotOptimize(fx::stripeCell(T, i));
    benchmark::DoNotOptimize(fx::noiseFlash(zero2, t));
    benchmark::DoNotOptimize(fx::whiteFlashIntensity(half2, t));
  }
  if (frame > 100) allocs = alloc_counter::allocations() - before;
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frame > 100 ? frame - 100 : 1));
  state.counters["stripes"] = static_cast<double>(stripes.size());
}
BENCHMARK(BM_OverlayChainCompute);

// The overlay chain as the director runs it, the cymbal flash standing in as one more
// flash; the drawing goes to a hidden window.
void BM_OverlayChainGL(benchmark::State& state) {
  if (!glReady()) {
    state.SkipWithError("no display");
    return;
  }
  long frame = 0, before = 0;
  for (auto _ : state) {
    base::setMilisecs(frameTime(frame++));
    if (frame == 100) before = alloc_counter::allocations();
    fx::sokpacak();
    fx::csikok();
    fx::noiznemvillanas();
    fx::feheradditivek();
    fx::villan_p(fx::blendWhiten, 0.1f);
  }
  glFinish();
  const long allocs = frame > 100 ? alloc_counter::allocations() - before : 0;
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frame > 100 ? frame - 100 : 1));
}
BENCHMARK(BM_OverlayChainGL);

// One layer alone (0 specks and blots, 1 stripes, 2 noise flash, 3 white flash, 4 the
// default state they start from), to see where the chain's time goes. On a software
// rasteriser the first frames of a state combination also pay for its code generation.
void BM_OneLayer(benchmark::State& state) {
  if (!glReady()) {
    state.SkipWithError("no display");
    return;
  }
  long frame = 0;
  for (auto _ : state) {
    base::setMilisecs(frameTime(frame++));
    switch (state.range(0)) {
      case 0: fx::sokpacak(); break;
      case 1: fx::csikok(); break;
      case 2: fx::noiznemvillanas(); break;
      case 3: fx::feheradditivek(); break;
      case 4: platform::setDefaultState(); break;
    }
  }
  glFinish();
}
BENCHMARK(BM_OneLayer)->DenseRange(0, 4);

void BM_LightDrivers(benchmark::State& state) {
  if (!glReady()) {
    state.SkipWithError("no display");
    return;
  }
  const Mat4 cam = m4_rotate(0.3f, vecy);
  long frame = 0, before = 0;
  for (auto _ : state) {
    if (++frame == 100) before = alloc_counter::allocations();
    fx::flatshading_sh("flatshading", false, cam, {-1, 1, 1}, {0, 0, 1}, {1, 1, 1}, 1.0f);
    fx::flatshading_ppp("flatshading", false, cam, {1, 0, 0}, {1, 1, 1}, 0.5f, {0, 1, 0}, {1, 1, 1}, 0.5f);
    fx::refmap_p("refmap", false, cam, {0, 0, 4}, 0);
  }
  glFinish();
  const long allocs = frame > 100 ? alloc_counter::allocations() - before : 0;
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frame > 100 ? frame - 100 : 1));
}
BENCHMARK(BM_LightDrivers);

}  // namespace
