// Small deterministic synthesiser toolkit: oscillators, filters, envelopes,
// noise, delay and reverb, all in plain float arithmetic.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace genmusic {

inline constexpr int kRate = 44100;
inline constexpr float kSr = 44100.0f;
inline constexpr double kPi = 3.14159265358979323846;

inline double mtof(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// xorshift32: the same noise on every run.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
  uint32_t u() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  float f() { return static_cast<float>(static_cast<int32_t>(u())) * (1.0f / 2147483648.0f); }  // [-1, 1)
  float unit() { return static_cast<float>(u() >> 8) * (1.0f / 16777216.0f); }                 // [0, 1)
};

// Band-limited step correction for the saw and square oscillators.
inline float polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

struct Osc {
  double ph = 0.0;
  void advance(double inc) {
    ph += inc;
    if (ph >= 1.0) ph -= 1.0;
  }
  float saw(double inc) {
    const float v = static_cast<float>(2.0 * ph - 1.0) - polyBlep(ph, inc);
    advance(inc);
    return v;
  }
  float square(double inc) {
    float v = ph < 0.5 ? 1.0f : -1.0f;
    v += polyBlep(ph, inc);
    double p2 = ph + 0.5;
    if (p2 >= 1.0) p2 -= 1.0;
    v -= polyBlep(p2, inc);
    advance(inc);
    return v;
  }
  float sine(double inc) {
    const float v = static_cast<float>(std::sin(2.0 * kPi * ph));
    advance(inc);
    return v;
  }
};

// Trapezoidal state-variable filter (low, band and high pass at once).
struct Svf {
  float ic1 = 0, ic2 = 0, a1 = 1, a2 = 0, a3 = 0, k = 1;
  void set(float fc, float q) {
    fc = std::clamp(fc, 10.0f, 0.45f * kSr);
    const float g = std::tan(static_cast<float>(kPi) * fc / kSr);
    k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  void tick(float v0, float& lp, float& bp, float& hp) {
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    lp = v2;
    bp = v1;
    hp = v0 - k * v1 - v2;
  }
  float lp(float v) { float l, b, h; tick(v, l, b, h); return l; }
  float bp(float v) { float l, b, h; tick(v, l, b, h); return b; }
  float hp(float v) { float l, b, h; tick(v, l, b, h); return h; }
};

// Attack / decay-to-sustain / release envelope, exponential decay and release.
struct Adsr {
  float a, d, s, r;
  // t seconds since note on, gate seconds held.
  float at(float t, float gate) const {
    auto held = [&](float x) {
      if (x < a) return x / a;
      return s + (1.0f - s) * std::exp(-(x - a) / d);
    };
    if (t < gate) return held(t);
    return held(gate) * std::exp(-(t - gate) / r);
  }
  float length(float gate) const { return gate + 7.0f * r; }
};

// The same envelope run sample by sample without an exponential per sample.
struct EnvGen {
  float x = 0.0f;
  int64_t n = 0, attackN, gateN;
  float ainc, dc, s, rc;
  EnvGen(const Adsr& e, float gate)
      : attackN(std::max<int64_t>(1, static_cast<int64_t>(e.a * kSr))),
        gateN(static_cast<int64_t>(gate * kSr)),
        ainc(1.0f / static_cast<float>(attackN)),
        dc(std::exp(-1.0f / (e.d * kSr))),
        s(e.s),
        rc(std::exp(-1.0f / (e.r * kSr))) {}
  float next() {
    if (n < gateN) {
      x = n < attackN ? static_cast<float>(n + 1) * ainc : s + (x - s) * dc;
    } else {
      x *= rc;
    }
    ++n;
    return x;
  }
};

// Exponential decay from `start` with time constant tau seconds.
struct Decay {
  float v, c;
  Decay(float start, float tau) : v(start), c(std::exp(-1.0f / (tau * kSr))) {}
  float next() {
    const float r = v;
    v *= c;
    return r;
  }
};

// Stereo buffer with bounds-checked accumulation.
struct Buf {
  std::vector<float> l, r;
  explicit Buf(std::size_t n = 0) : l(n, 0.0f), r(n, 0.0f) {}
  std::size_t size() const { return l.size(); }
  void add(int64_t i, float a, float b) {
    if (i < 0 || static_cast<std::size_t>(i) >= l.size()) return;
    l[static_cast<std::size_t>(i)] += a;
    r[static_cast<std::size_t>(i)] += b;
  }
  void mixInto(Buf& out, float gain) const {
    for (std::size_t i = 0; i < l.size(); ++i) {
      out.l[i] += gain * l[i];
      out.r[i] += gain * r[i];
    }
  }
};

// Where a voice plays: the dry bus plus reverb and echo sends at fixed levels.
struct Out {
  Buf* dry;
  Buf* verb;
  Buf* echo;
  float vs = 0.0f, es = 0.0f;
  void add(int64_t i, float l, float r) const {
    dry->add(i, l, r);
    if (vs != 0.0f) verb->add(i, l * vs, r * vs);
    if (es != 0.0f) echo->add(i, l * es, r * es);
  }
};

// Equal-power pan, p in [-1, 1].
inline void panGains(float p, float& gl, float& gr) {
  const float a = (p + 1.0f) * 0.25f * static_cast<float>(kPi);
  gl = std::cos(a);
  gr = std::sin(a);
}

// Ping-pong delay: left echoes come back on the right and vice versa.
void pingPong(const Buf& in, Buf& out, float gain, std::size_t delay, float feedback, float damp);

// Schroeder/Moorer style stereo reverb (eight combs, four all-passes per side).
void reverb(const Buf& in, Buf& out, float gain, float room, float damp, float width);

}  // namespace genmusic
