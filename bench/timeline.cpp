// One timeline step (advance and every group's values) with 200 living clips. Reports the
// heap allocations per step (goal: none).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "timeline/engine.hpp"
#include "timeline/transport.hpp"

namespace {

struct SilentTransport final : timeline::MusicTransport {
  void startPlaying() override {}
  void stopPlaying() override {}
  void setPlayPosition(int32_t) override {}
};

const float* flatNoise() {
  static const std::vector<float> t = [] {
    std::vector<float> v(65536);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>((i * 2654435761u) % 65521u + 1) / 65536.0f;
    return v;
  }();
  return t.data();
}

// 200 clips over four groups, every one living for the whole run, with the
// waveforms, envelopes and drifts a real timeline uses.
std::string clips200() {
  const float wave[] = {0.0f, -0.5f, -0.6f, -0.9f, 0.3f};
  std::string f = "fromList [";
  for (int i = 0; i < 200; ++i) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%s(Clip {clip_interval = (%d,%d), clip_fx = %d, clip_x = %d},array (0,15) "
                  "[(0,%g),(1,0.05),(2,0.001),(3,0),(4,-1),(5,%g),(6,0.25),(7,%g),(8,0),(9,0),(10,0),(11,0),"
                  "(12,0.3),(13,0.2),(14,2),(15,%g)])",
                  i ? "," : "", -i, 100000000 + i, i % 4, (i * 7) % 64, 0.01 * i, -2.0 + 0.01 * i,
                  static_cast<double>(wave[i % 5]), 0.3 * (i % 3));
    f += buf;
  }
  return f + "]";
}

void BM_TimelineStep200(benchmark::State& state) {
  SilentTransport silent;
  timeline::setMusicTransport(&silent);
  timeline::setNoiseSource(flatNoise);
  timeline::resetForTesting();
  timeline::setClipsText(clips200());
  timeline::restartAt(0, 200000000);
  timeline::advance(0);
  if (timeline::livingClips().size() != 200) state.SkipWithError("expected 200 living clips");
  int32_t n = 0;
  float sink = 0.0f;
  std::array<float, timeline::kSlots> values{};
  // The first steps after a restart size the step's reused storage.
  for (int i = 0; i < 4; ++i) timeline::advance(n += 16);
  const long before = alloc_counter::allocations();
  for (auto _ : state) {
    n += 16;
    timeline::advance(n);
    for (int32_t g = 0; g < timeline::nfx; ++g) {
      timeline::getValuesInto(g, 0, values);
      sink += values[7];
    }
  }
  const long allocations = alloc_counter::allocations() - before;
  benchmark::DoNotOptimize(sink);
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  if (allocations != 0) state.SkipWithError("the timeline step allocated on the heap");
  timeline::setMusicTransport(nullptr);
}
BENCHMARK(BM_TimelineStep200)->Unit(benchmark::kMicrosecond);

}  // namespace
