/*
 * Thin wrappers over the sound binding, plus the clock cell read in whole milliseconds and
 * seconds.
 */
#include "host/music.hpp"

#include <cmath>

#include "host/bass_binding.hpp"
#include "base/clock.hpp"

namespace host {

using namespace base;

bool initBass() { return c_initBass() != 0; }
int32_t nBassDevices() { return c_nBassDevices(); }

std::vector<int32_t> enumerateBassDevices() {
  std::vector<int32_t> out;
  // The device count is read again on every pass, as 1 up to nBassDevices.
  for (int32_t i = 1; i <= nBassDevices(); ++i) out.push_back(i);
  return out;
}

std::string getBassDeviceName(int32_t device) { return c_getBassDeviceName(device); }
bool initBassDevice(int32_t device) { return c_initBassDevice(device) != 0; }

bool initBassStreamFromFile(const std::string& name) {
  // Each character's low 8 bits, then a NUL (std::string already holds bytes);
  // an embedded NUL ends the name early, as it would in C.
  return c_initBassStreamFromFile(name.c_str()) != 0;
}
bool initBassStreamFromMemory(const void* data) { return c_initBassStreamFromMemory(data) != 0; }
int32_t getStreamLength() { return c_getStreamLength_in_milisecs_i(); }

void startPlaying() { c_startPlaying(); }
void stopPlaying() { c_stopPlaying(); }
void withStopPlaying(const std::function<void()>& action) {
  // If the action throws, playback stays paused.
  stopPlaying();
  action();
  startPlaying();
}
void setPlayPosition(int32_t ms) { c_setPlayPosition_in_milisecs(ms); }
float getPlayPositionF() { return c_getPlayPosition_in_milisecs_f(); }
int32_t getPlayPositionI() { return c_getPlayPosition_in_milisecs_i(); }
void closeBass() { c_closeBass(); }

int64_t getMilisecsI() {
  // Half to even: 2.5 ms becomes 2, 3.5 becomes 4.
  double v = std::nearbyint(static_cast<double>(getMilisecs()));  // default rounding: half to even
  // Non-finite or huge times, beyond int64 range, answer 0.
  if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return 0;
  return static_cast<int64_t>(v);
}

// 1500 ms gives 1.5 s.
float getSecs() { return getMilisecs() * 0.001f; }

}  // namespace host
