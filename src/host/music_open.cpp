/*
 * Opens the music file and checks that it outlasts the quit time.
 */
#include <cstdio>

#include "audio/bass.hpp"
#include "host/bass_binding.hpp"
#include "host/frame.hpp"
#include "host/music.hpp"

namespace host {

// The 1000 ms gap leaves room for the last frame before the looping stream wraps.
static_assert(minTrackMs >= quitTimeMs + 1000.0f, "the quit frame needs room before the music wraps");

namespace {
std::string seconds(int64_t ms) {
  char b[32];
  // 261000 ms gives "261.000 s".
  std::snprintf(b, sizeof b, "%.3f s", static_cast<double>(ms) / 1000.0);
  return b;
}
}  // namespace

std::optional<std::string> openMusic(const std::string& name) {
  if (!initBassStreamFromFile(name)) {
    // The decoder's own reason comes first; the library error code is the fallback.
    const std::string& why = audio::streamErrorText();
    if (!why.empty()) return why;
    return "the sound library failed (error " + std::to_string(lastBassError()) + ")";
  }
  const int32_t ms = getStreamLength();
  // A 200000 ms track fails, reported as "200.000 s" against "261.000 s".
  if (ms < minTrackMs)
    return "the track lasts " + seconds(ms) + ", but the show needs at least " + seconds(minTrackMs) +
           ": it would start again before the show ends";
  return std::nullopt;
}

}  // namespace host
