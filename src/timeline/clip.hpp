// Clips, their sixteen settings and the control value a clip produces.
//
// Everything here is a pure function. Float arithmetic follows a fixed recipe:
// 32-bit inputs, double intermediates, and a rounding to 32 bits exactly where
// control() and its helpers say so. Do not "simplify" the casts.
#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace timeline {

// One clip of the timeline: it drives slot clip_x of group clip_fx while
// start <= time < end (milliseconds). Ordered by start, end, group, slot.
struct Clip {
  std::pair<int32_t, int32_t> clip_interval{0, 0};  // (start, end) in ms
  int32_t clip_fx = 0;                              // control-value group
  int32_t clip_x = 0;                               // slot within the group

  int32_t start() const { return clip_interval.first; }
  int32_t end() const { return clip_interval.second; }
  friend auto operator<=>(const Clip&, const Clip&) = default;
  friend bool operator==(const Clip&, const Clip&) = default;
};

// The settings of a clip: 32-bit floats indexed lower..upper inclusive.
// A read outside the range fails with "Error in array index".
class ClipSettings {
 public:
  ClipSettings() = default;
  // values.size() must be the element count of (lower, upper).
  ClipSettings(int32_t lower, int32_t upper, std::vector<float> values);
  // The bounds (0, 15) with the given sixteen values.
  static ClipSettings sixteen(const float (&v)[16]);

  int32_t lower() const { return lower_; }
  int32_t upper() const { return upper_; }
  int32_t count() const { return static_cast<int32_t>(values_.size()); }
  const std::vector<float>& values() const { return values_; }
  float operator[](int64_t k) const;  // slot k, index checked

 private:
  int32_t lower_ = 0;
  int32_t upper_ = -1;
  std::vector<float> values_;
};

// Modulator waveform decoded from slot 7.
struct Waveform {
  enum Kind { NoMod, Sine, SawDown, SawUp, Pulse } kind = NoMod;
  float duty = 0.0f;  // Pulse only
  friend bool operator==(const Waveform&, const Waveform&) = default;
};

// Constants of the synthesis.
inline constexpr float kWaveformScale = 3.99f;
inline constexpr float kBeatRateScale = 3.25f;
inline constexpr float kLog2 = 0.693147180559945f;
inline constexpr float kFullTurn = 6.2831855f;
inline constexpr float kBeatsPerSec = 1.75f;
inline constexpr float kEnvelopeFloor = 0.001f;

// Slot accessors (index checked like every slot read).
float fxc_base(const ClipSettings& s);
float fxc_speed(const ClipSettings& s);
float fxc_accel(const ClipSettings& s);
float fxc_nonlin3(const ClipSettings& s);
float fxc_mod_ampl(const ClipSettings& s);
float fxc_mod_freq(const ClipSettings& s);
float fxc_mod_phase(const ClipSettings& s);
Waveform fxc_mod_wf(const ClipSettings& s);
float fxc_noise_ampl(const ClipSettings& s);
float fxc_noise_speed(const ClipSettings& s);
float fxc_noise_accel(const ClipSettings& s);
float fxc_noise_color(const ClipSettings& s);
float fxc_beatification(const ClipSettings& s);
float fxc_noise_beatification(const ClipSettings& s);
float fxc_beatexp(const ClipSettings& s);
float fxc_beat(const ClipSettings& s);

Waveform decodeWaveform(float slot7);
float beatFactor(float slot15);

// The value of a clip with noise sample a (-1..1), settings s, clip time b (seconds).
float control(float a, const ClipSettings& s, float b);

float ffrac(float x);  // x minus floor(x), rounded once
float to01(float x);   // clamp((x + 1) * 0.5, 0, 1); NaN gives 0

// All sixteen slots zero: control() gives 0 for it.
const ClipSettings& zerofxc();

// Half-open interval overlap: a2 < b1 && a1 < b2.
bool doesIntersect(std::pair<int32_t, int32_t> i1, std::pair<int32_t, int32_t> i2);

// The suffix from the first element not less than x (notstrict) / greater than x (strict).
template <class T>
std::vector<T> orderedfilter_notstrict(const T& x, const std::vector<T>& xs) {
  auto it = xs.begin();
  while (it != xs.end() && *it < x) ++it;
  return std::vector<T>(it, xs.end());
}
template <class T>
std::vector<T> orderedfilter_strict(const T& x, const std::vector<T>& xs) {
  auto it = xs.begin();
  while (it != xs.end() && *it <= x) ++it;
  return std::vector<T>(it, xs.end());
}

template <class T>
T myStopPlaying(T v) {
  return v;
}

}  // namespace timeline
