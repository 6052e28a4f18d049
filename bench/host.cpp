// Per-frame host work: the default GL state and the clock read; the silent
// device's clock error against the monotonic clock, and (with a sound card) the
// smoothness of the ALSA clock.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/bass.hpp"
#include "audio/monotonic.hpp"
#include "audio/ogg_encode.hpp"
#include "audio/track.hpp"
#include "host/bass_binding.hpp"
#include "base/clock.hpp"
#include "hidden_window.hpp"
#include "host/music.hpp"
#include "platform/window.hpp"

namespace {

bool glReady() {
  static int state = 0;  // 0 untried, 1 ready, -1 no display
  if (state == 0) {
    if (!std::getenv("DISPLAY")) {
      state = -1;
    } else {
      bench::openHiddenWindow("bench_host", 640, 480);
      state = 1;
    }
  }
  return state == 1;
}

// A 10 s Ogg Vorbis track, written once.
std::string fixture() {
  static std::string path = [] {
    std::string p = "/tmp/bench_host_" + std::to_string(::getpid()) + ".ogg";
    std::vector<int16_t> pcm(static_cast<size_t>(10 * 44100 * 2), 0);
    audio::writeOggVorbis(p, pcm, 2, 44100);
    return p;
  }();
  return path;
}

void BM_SetDefaultState(benchmark::State& state) {
  if (!glReady()) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) platform::setDefaultState();
  glFinish();
}
BENCHMARK(BM_SetDefaultState);

// The frame's clock read over our layer on the silent device: position, ms, clock cell.
void BM_ClockRead(benchmark::State& state) {
  host::resetBassBinding();
  if (!host::initBass() || !host::initBassDevice(host::nBassDevices()) || !host::initBassStreamFromFile(fixture())) {
    state.SkipWithError("no stream");
    return;
  }
  host::startPlaying();
  for (auto _ : state) {
    float t = host::getPlayPositionF();
    base::setMilisecs(t);
    benchmark::DoNotOptimize(base::getMilisecs());
  }
  host::closeBass();
}
BENCHMARK(BM_ClockRead);

// Silent device: |position - monotonic time since play|, maximum over the run (ms).
void BM_SilentClockError(benchmark::State& state) {
  audio::BASS_Init(0, 44100, 0, nullptr, nullptr);
  audio::HSTREAM h = audio::BASS_StreamCreateFile(0, fixture().c_str(), 0, 0, audio::BASS_SAMPLE_LOOP);
  if (!h) {
    state.SkipWithError("no stream");
    return;
  }
  const double lenMs = static_cast<double>(audio::BASS_ChannelGetLength(h)) / 176.4;
  const int64_t t0 = audio::monotonicNow();
  audio::BASS_ChannelPlay(h, 0);
  const int64_t t1 = audio::monotonicNow();
  double maxErr = 0;
  for (auto _ : state) {
    const int64_t before = audio::monotonicNow();
    const double pos = static_cast<double>(audio::BASS_ChannelGetPosition(h)) / 176.4;
    const int64_t after = audio::monotonicNow();
    // The true position lies between these two readings of the monotonic clock.
    const double lo = std::fmod(static_cast<double>(before - t1) / 1e6, lenMs);
    const double hi = std::fmod(static_cast<double>(after - t0) / 1e6, lenMs);
    double err = 0;
    if (lo <= hi) err = pos < lo ? lo - pos : (pos > hi ? pos - hi : 0);  // skip reads across the wrap
    maxErr = std::max(maxErr, err);
  }
  state.counters["max_error_ms"] = maxErr;
  audio::BASS_Free();
}
BENCHMARK(BM_SilentClockError)->MinTime(1.0);

// ALSA (needs a sound card): largest jump and any backward step between consecutive reads.
void BM_AlsaClockSmoothness(benchmark::State& state) {
  auto devices = audio::listDevices();
  if (devices.front().pcmName.empty()) {
    state.SkipWithError("no sound card");
    return;
  }
  audio::DecodeError e;
  auto track = audio::decodeOggFile(fixture(), e);
  auto player = track ? audio::makeAlsaPlayer(track, true, devices.front().pcmName, 100, 10) : nullptr;
  if (!player) {
    state.SkipWithError("cannot open the sound card");
    return;
  }
  player->play();
  int64_t last = player->position();
  int64_t maxStep = 0, backwards = 0;
  for (auto _ : state) {
    int64_t p = player->position();
    if (p < last && last - p < track->frames() / 2) ++backwards;
    if (p >= last) maxStep = std::max(maxStep, p - last);
    last = p;
    usleep(1000);
  }
  state.counters["max_step_ms"] = static_cast<double>(maxStep) / 44.1;
  state.counters["backward_steps"] = static_cast<double>(backwards);
}
BENCHMARK(BM_AlsaClockSmoothness)->Iterations(2000);

}  // namespace
