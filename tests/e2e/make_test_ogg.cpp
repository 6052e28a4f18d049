// Test helper: writes a quiet tone as Ogg Vorbis.
// usage: make_test_ogg <out.ogg> <seconds> [rate=44100] [channels=2]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/ogg_encode.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <out.ogg> <seconds> [rate] [channels]\n", argv[0]);
    return 2;
  }
  const double seconds = std::atof(argv[2]);
  const long rate = argc > 3 ? std::atol(argv[3]) : 44100;
  const int channels = argc > 4 ? std::atoi(argv[4]) : 2;
  // A zero, negative or non-numeric length is rejected, since atof gives 0 for text that is not a
  // number. So is a rate or channel count below 1; each returns status 2, like the usage error.
  if (!(seconds > 0) || rate < 1 || channels < 1) return 2;
  const auto frames = static_cast<size_t>(seconds * static_cast<double>(rate));
  std::vector<int16_t> pcm(frames * static_cast<size_t>(channels));
  // Every channel gets the same 440 Hz sine at amplitude 1000 of 32767. The frame count is seconds
  // * rate, for example 2 s at 44100 giving 88200 frames.
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          static_cast<int16_t>(1000.0 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / static_cast<double>(rate)));
  return audio::writeOggVorbis(argv[1], pcm, channels, rate, 0.0f) ? 0 : 1;
}
