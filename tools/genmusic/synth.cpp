/*
 * Implements the two stereo effects declared in synth.hpp, a cross-feeding ping-pong delay and a
 * comb/all-pass reverb. Each reads the whole input and adds only its wet signal into out, which
 * must be at least in.size() long. Each call starts from silent delay lines.
 */
#include "synth.hpp"

namespace genmusic {

void pingPong(const Buf& in, Buf& out, float gain, std::size_t delay, float feedback, float damp) {
  // Each line holds delay samples. lpL and lpR are one-pole lowpasses in the feedback path: damp 1
  // passes echoes unfiltered, and damp 0 holds them at zero, so no repeats follow the first.
  std::vector<float> dl(delay, 0.0f), dr(delay, 0.0f);
  float lpL = 0, lpR = 0;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const float el = dl[pos], er = dr[pos];
    lpL += damp * (el - lpL);
    lpR += damp * (er - lpR);
    // Mono input enters on the left, crosses over on every repeat.
    dl[pos] = 0.5f * (in.l[i] + in.r[i]) + feedback * lpR;
    // The right line is fed only from the filtered left echo. With delay 1000, input returns on
    // the left at sample 1000, then on the right at 2000.
    dr[pos] = feedback * lpL;
    out.l[i] += el * gain;
    out.r[i] += er * gain;
    if (++pos == delay) pos = 0;
  }
}

namespace {
struct Comb {
  std::vector<float> buf;
  std::size_t pos = 0;
  float store = 0;
  explicit Comb(std::size_t n) : buf(n, 0.0f) {}
  float run(float x, float fb, float damp) {
    const float y = buf[pos];
    // A one-pole lowpass in the comb feedback; larger damp keeps more of the old value and darkens
    // the tail.
    store = y * (1.0f - damp) + store * damp;
    buf[pos] = x + store * fb;
    if (++pos == buf.size()) pos = 0;
    return y;
  }
};
struct Allpass {
  std::vector<float> buf;
  std::size_t pos = 0;
  explicit Allpass(std::size_t n) : buf(n, 0.0f) {}
  float run(float x) {
    const float b = buf[pos];
    const float y = -x + b;
    buf[pos] = x + b * 0.5f;
    if (++pos == buf.size()) pos = 0;
    return y;
  }
};
}  // namespace

void reverb(const Buf& in, Buf& out, float gain, float room, float damp, float width) {
  static constexpr std::array<std::size_t, 8> combs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr std::array<std::size_t, 4> aps = {556, 441, 341, 225};
  // Right-side lines are 23 samples longer, so the channels decorrelate.
  constexpr std::size_t spread = 23;
  std::vector<Comb> cl, cr;
  std::vector<Allpass> al, ar;
  for (auto n : combs) {
    cl.emplace_back(n);
    cr.emplace_back(n + spread);
  }
  for (auto n : aps) {
    al.emplace_back(n);
    ar.emplace_back(n + spread);
  }
  const float fb = room;
  // With width 1 the sides stay apart; with width 0, w1 = w2 = 0.5*gain and both channels are the
  // same.
  const float w1 = 0.5f * (1.0f + width) * gain, w2 = 0.5f * (1.0f - width) * gain;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const float x = (in.l[i] + in.r[i]) * 0.015f;
    float ol = 0, orr = 0;
    for (std::size_t c = 0; c < combs.size(); ++c) {
      ol += cl[c].run(x, fb, damp);
      orr += cr[c].run(x, fb, damp);
    }
    for (std::size_t a = 0; a < aps.size(); ++a) {
      ol = al[a].run(ol);
      orr = ar[a].run(orr);
    }
    out.l[i] += ol * w1 + orr * w2;
    out.r[i] += orr * w1 + ol * w2;
  }
}

}  // namespace genmusic
