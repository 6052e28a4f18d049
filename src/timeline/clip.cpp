/*
 * Evaluates clip control curves. A ClipSettings holds sixteen floats addressed from its lower
 * bound, and control combines them with an input a and a time b. The result is a polynomial drift
 * plus an optional periodic wave plus a beat-locked envelope. Helpers decode the waveform slot and
 * the beat-rate slot. Steps alternate between float and double so that each intermediate is
 * rounded exactly where the casts show. zerofxc supplies a shared zero setting, and doesIntersect
 * tests whether two intervals overlap.
 */
#include "timeline/clip.hpp"

#include <cmath>

#include "base/failure.hpp"

namespace timeline {

namespace {
[[noreturn]] void indexError() { throw base::Failure("Error in array index"); }

// exp and log of a 32-bit argument, computed in double, rounded to 32 bits.
float expF(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }
float logF(float x) { return static_cast<float>(std::log(static_cast<double>(x))); }
}  // namespace

ClipSettings::ClipSettings(int32_t lower, int32_t upper, std::vector<float> values)
    : lower_(lower), upper_(upper), values_(std::move(values)) {}

// Indices 0..15 map to v[0..15].
ClipSettings ClipSettings::sixteen(const float (&v)[16]) {
  return ClipSettings(0, 15, std::vector<float>(v, v + 16));
}

float ClipSettings::operator[](int64_t k) const {
  // The index is taken relative to lower_ and bounded by the vector's size; upper_ is not
  // consulted. With lower 0 and 16 values, k = 16 gives p = 16 and fails.
  const int64_t p = k - static_cast<int64_t>(lower_);
  if (p < 0 || p >= static_cast<int64_t>(values_.size())) indexError();
  return values_[static_cast<size_t>(p)];
}

float fxc_base(const ClipSettings& s) { return s[0]; }
float fxc_speed(const ClipSettings& s) { return s[1]; }
float fxc_accel(const ClipSettings& s) { return s[2]; }
float fxc_nonlin3(const ClipSettings& s) { return s[3]; }
float fxc_mod_ampl(const ClipSettings& s) { return s[4]; }
float fxc_mod_freq(const ClipSettings& s) { return s[5]; }
float fxc_mod_phase(const ClipSettings& s) { return s[6]; }
Waveform fxc_mod_wf(const ClipSettings& s) { return decodeWaveform(s[7]); }
float fxc_noise_ampl(const ClipSettings& s) { return s[8]; }
float fxc_noise_speed(const ClipSettings& s) { return s[9]; }
float fxc_noise_accel(const ClipSettings& s) { return s[10]; }
float fxc_noise_color(const ClipSettings& s) { return s[11]; }
float fxc_beatification(const ClipSettings& s) { return s[12]; }
float fxc_noise_beatification(const ClipSettings& s) { return s[13]; }
float fxc_beatexp(const ClipSettings& s) { return s[14]; }
float fxc_beat(const ClipSettings& s) { return beatFactor(s[15]); }

Waveform decodeWaveform(float v) {
  // A positive slot value selects a pulse wave with v as its duty. A not-a-number value is also a
  // pulse, and since phase < NaN is false, that pulse stays at -1.
  if (v > 0.0f || std::isnan(v)) return {Waveform::Pulse, v};
  // v <= 0 here, so m >= 0 and its floor is a truncation.
  const float m = static_cast<float>(-(static_cast<double>(v) * static_cast<double>(kWaveformScale)));
  // Codes 1..3 choose a waveform; 0, fractional values below 1, and anything from 4 up give no
  // modulation.
  if (!(m < 4.0f)) return {Waveform::NoMod, 0.0f};  // k >= 4 (also infinity)
  switch (static_cast<int>(m)) {
    case 1: return {Waveform::Sine, 0.0f};
    case 2: return {Waveform::SawDown, 0.0f};
    case 3: return {Waveform::SawUp, 0.0f};
    default: return {Waveform::NoMod, 0.0f};
  }
}

float beatFactor(float s) {
  const float q = static_cast<float>(static_cast<double>(kBeatRateScale) * static_cast<double>(s));
  // Nearest whole number, ties to even (the default rounding mode). A float of
  // magnitude 2^23 or more is already whole, so no integer conversion is needed.
  const double k = std::nearbyint(static_cast<double>(q));
  // The result is exp(k times kLog2), so only whole steps of the scaled slot change the factor.
  // Slot 0 gives k = 0 and a factor of 1.
  const float e = static_cast<float>(static_cast<double>(kLog2) * k);
  return expF(e);
}

float ffrac(float x) {
  const double xd = x;
  const double n = std::trunc(xd);
  const double f = xd - n;
  // trunc rounds negative values up, so one more is taken off. For example, x = -0.25 gives n = 0
  // and f = -0.25, so the result is 0.75.
  if (f < 0.0) return static_cast<float>(xd - (n - 1.0));
  return static_cast<float>(xd - n);
}

float to01(float x) {
  const double v = (static_cast<double>(x) + 1.0) * 0.5;
  // Clamps (x + 1) / 2 into [0, 1]: x = -1 gives 0 and x = 0.5 gives 0.75. NaN fails both tests
  // and gives 0.
  if (v >= 1.0) return 1.0f;
  if (v >= 0.0) return static_cast<float>(v);
  return 0.0f;
}

float control(float a, const ClipSettings& s, float b) {
  const double A = a, B = b;
  const float s0 = s[0], s1 = s[1], s2 = s[2], s4 = s[4];
  const Waveform wf = decodeWaveform(s[7]);

  float w = 0.0f;
  if (wf.kind != Waveform::NoMod) {
    const float s6 = s[6];
    const float s5 = s[5];
    // The phase is frac(exp(s5) * b + s6). For example, s5 = 0, s6 = 0 and b = 1.25 give 0.25.
    const float r = static_cast<float>(static_cast<double>(expF(s5)) * B + static_cast<double>(s6));
    const double phase = ffrac(r);
    switch (wf.kind) {
      case Waveform::Sine:
        w = static_cast<float>(std::sin(phase * static_cast<double>(kFullTurn)));
        break;
      case Waveform::SawDown: w = static_cast<float>(1.0 - 2.0 * phase); break;
      case Waveform::SawUp: w = static_cast<float>(2.0 * phase - 1.0); break;
      case Waveform::Pulse: w = phase < static_cast<double>(wf.duty) ? 1.0f : -1.0f; break;
      case Waveform::NoMod: break;
    }
  }

  const float s12 = s[12], s14 = s[14];
  const float beat = beatFactor(s[15]);
  // u counts beats of b at the decoded rate, so its fraction t restarts every beat. p = exp((s14 +
  // 1) * log(t + kEnvelopeFloor)) then makes an envelope that rises within each beat, steeper for
  // larger s14.
  const float u = static_cast<float>((B * static_cast<double>(beat)) * static_cast<double>(kBeatsPerSec));
  const float t = ffrac(u);
  const float l = logF(static_cast<float>(static_cast<double>(t) + static_cast<double>(kEnvelopeFloor)));
  const float s13 = s[13];
  const float e = static_cast<float>((static_cast<double>(s14) + 1.0) * static_cast<double>(l));
  const double p = expF(e);

  // The sum is exp(s4) w + s12 p + s13 p a + s0 + s1 b + s2 b^2 / 2. With the zero setting, the
  // wave decodes to no modulation and each weight is zero, so finite a and b give 0.
  const double modulated = (static_cast<double>(expF(s4)) * w + static_cast<double>(s12) * p) +
                           (static_cast<double>(s13) * p) * A;
  const double drift = (static_cast<double>(s0) + static_cast<double>(s1) * B) +
                       ((static_cast<double>(s2) * B) * B) * 0.5;
  return static_cast<float>(modulated + drift);
}

const ClipSettings& zerofxc() {
  // Built once on first use and shared by every caller.
  static const ClipSettings z(0, 15, std::vector<float>(16, 0.0f));
  return z;
}

bool doesIntersect(std::pair<int32_t, int32_t> i1, std::pair<int32_t, int32_t> i2) {
  // The comparisons are strict, so intervals that only touch, such as (0, 4) and (4, 8), do not
  // intersect.
  return i2.first < i1.second && i1.first < i2.second;
}

}  // namespace timeline
