/*
 * Synthesises the whole soundtrack sample by sample into one stereo buffer. A section map ties
 * beats to parts, and a chord-per-bar table drives the pads, bass, arpeggios, stabs and lead
 * phrases. The drums come from the scenes' hit table. render runs three instrument groups, each
 * into its own Bus and optionally on worker threads. It then ducks the first two buses with the
 * kicks, sums them, adds echo and reverb from the summed sends, and masters with a DC blocker,
 * section gains, RMS normalisation and a look-ahead limiter. Every noise source is seeded from a
 * constant.
 */
#include "song.hpp"

#include <array>
#include <atomic>
#include <deque>
#include <cmath>
#include <functional>
#include <thread>

#include "scenes/drums.hpp"

namespace genmusic {

namespace {

// 105 beats per minute gives about 0.571 s per beat.
constexpr double kBeatSec = 60.0 / 105.0;
constexpr int64_t kSixteenth = kSamplesPerBeat / 4;

int64_t beatSample(double beat) { return static_cast<int64_t>(std::llround(beat * kSamplesPerBeat)); }

}  // namespace

// The sections are contiguous and sorted, each hi being the next lo, so partAt's linear scan finds
// at most one match.
const std::vector<Section>& sections() {
  static const std::vector<Section> s = {
      {0, 32, Part::Intro},      {32, 64, Part::Panes},      {64, 96, Part::Alien},
      {96, 128, Part::Knot},     {128, 136, Part::Break1},   {136, 176, Part::Fractal},
      {176, 208, Part::Tube},    {208, 272, Part::Crush1},   {272, 332, Part::Bubbles},
      {332, 336, Part::Break2},  {336, 440, Part::Crush2},   {440, kBeats, Part::End},
  };
  return s;
}

Part partAt(int beat) {
  for (const Section& s : sections())
    if (beat >= s.lo && beat < s.hi) return s.part;
  // Beats outside every section, including negative beats and beats at or past kBeats, count as
  // End.
  return Part::End;
}

bool accentBeat(int beat) {
  // m is the beat within a 64-beat cycle, kept non-negative for negative beats. Accents fall on
  // four four-beat groups, for example beats 8–11 and 72–75.
  const int m = ((beat % 64) + 64) % 64;
  return (m >= 8 && m <= 11) || (m >= 20 && m <= 23) || (m >= 36 && m <= 39) || (m >= 52 && m <= 55);
}

bool drumsPlay(int beat) {
  const Part p = partAt(beat);
  // Drums are silent in both breaks and in the end title.
  return beat >= 0 && p != Part::Break1 && p != Part::Break2 && p != Part::End;
}

std::vector<DrumHit> drumHits() {
  // The hit table repeats every 32 beats, starting at sample 0.
  constexpr int64_t cycle = 32 * kSamplesPerBeat;
  std::vector<DrumHit> hits;
  for (int64_t start = 0; start < kLength; start += cycle) {
    for (std::size_t e = 0; e < scenes::osszesdob2x.size(); ++e) {
      // The table holds whole milliseconds; 44.1 samples per millisecond.
      const int64_t s = start + std::llround(static_cast<double>(scenes::osszesdob2x[e]) * 44.1);
      // The sixteenth the hit stands for decides its beat (571 ms is beat 1).
      const int beat = static_cast<int>(std::llround(static_cast<double>(s) / kSixteenth) / 4);
      // Hits past the song's end or in silent sections are dropped. The table index e is kept,
      // because renderDrums and duckCurve choose the instrument from it.
      if (s < kLength && drumsPlay(beat)) hits.push_back({s, static_cast<int>(e)});
    }
  }
  // Sorting by sample gives renderDrums and duckCurve the hits in time order across cycles.
  std::sort(hits.begin(), hits.end(), [](const DrumHit& a, const DrumHit& b) { return a.sample < b.sample; });
  return hits;
}

std::vector<int64_t> cymbalHits() {
  std::vector<int64_t> v;
  // cindata holds positions in beats, and each is rounded to the nearest sample.
  for (float c : scenes::cindata) v.push_back(beatSample(c));
  return v;
}

namespace {

// ---------------------------------------------------------------- harmony

struct Chord {
  // bass and the four pad notes are note numbers that mtof turns into frequencies.
  int bass;
  std::array<int, 4> pad;
};
const Chord Am{33, {57, 60, 64, 67}};
const Chord F{29, {53, 57, 60, 64}};
const Chord C{36, {55, 60, 64, 67}};
const Chord G{31, {55, 59, 62, 67}};
const Chord E{28, {52, 56, 59, 64}};
const Chord Esus{28, {52, 57, 59, 64}};
const Chord Dm{38, {53, 57, 62, 65}};
const Chord Bb{34, {53, 58, 62, 65}};
const Chord Em{28, {55, 59, 62, 64}};

// One chord per four-beat bar, section by section.
const std::vector<const Chord*>& chordsByBar() {
  static const std::vector<const Chord*> bars = [] {
    std::vector<const Chord*> v;
    auto put = [&](std::initializer_list<const Chord*> l) { v.insert(v.end(), l.begin(), l.end()); };
    // Each put adds one bar per chord, so the list must stay in step with sections(). For example,
    // the intro's 32 beats take 8 bars and the bubbles' 60 beats take 15.
    put({&Am, &Am, &F, &F, &Dm, &Dm, &Esus, &E});                          // intro
    for (int i = 0; i < 3; ++i) put({&Am, &F, &C, &G, &Am, &F, &G, &E});  // panes, alien, knot
    put({&F, &Esus});                                                      // break
    put({&Dm, &Bb, &F, &C, &Dm, &Bb, &C, &Am, &F, &E});                    // fractal cube
    put({&Am, &F, &C, &G, &Am, &F, &G, &E});                               // tube
    put({&Am, &Am, &F, &E, &Am, &Am, &Bb, &E, &Am, &Am, &F, &E, &Dm, &Dm, &Bb, &E});  // crusher
    for (int i = 0; i < 3; ++i) put({&F, &G, &Em, &Am});                   // bubbles
    put({&F, &G, &E});
    put({&E});                                                             // break
    put({&Am, &Am, &F, &E, &Am, &Am, &Bb, &E, &Am, &Am, &F, &E, &Dm, &Dm, &Bb, &E});  // crusher 2
    put({&Am, &F, &C, &G, &Am, &F, &G, &E, &F, &E});                       // climax
    put({&F, &G, &Am, &Am, &Am, &Am});                                     // end title
    return v;
  }();
  return bars;
}
const Chord& chordAtBeat(int beat) {
  const auto& bars = chordsByBar();
  // Beats before 0 use the first bar and beats past the table use the last. Beat 137 is bar 34,
  // the first fractal-cube bar (Dm).
  const std::size_t i = static_cast<std::size_t>(std::clamp(beat / 4, 0, static_cast<int>(bars.size()) - 1));
  return *bars[i];
}

// ---------------------------------------------------------------- note voices

float secOf(int64_t n) { return static_cast<float>(n) / kSr; }

// Detuned saw stack through a low-pass, spread across the stereo field.
void padNote(Out out, int64_t start, double gateBeats, double midi, float vel,
             const std::function<float(int64_t)>& cutoff, uint32_t seed) {
  constexpr int kVoices = 7;
  // Detunes are in semitones, from -0.19 to +0.2 with the centre voice untouned, and the pans
  // alternate sides so neighbouring pitches spread apart.
  static constexpr std::array<float, kVoices> detune = {-0.19f, -0.11f, -0.04f, 0.0f, 0.05f, 0.12f, 0.2f};
  static constexpr std::array<float, kVoices> pan = {-0.9f, 0.6f, -0.35f, 0.0f, 0.35f, -0.6f, 0.9f};
  Rng rng(seed);
  std::array<Osc, kVoices> osc;
  std::array<double, kVoices> inc;
  std::array<float, kVoices> gl, gr;
  for (int v = 0; v < kVoices; ++v) {
    // Start phases come from the seeded Rng, so the voices do not start in step, yet a given seed
    // always renders the same note.
    osc[v].ph = rng.unit();
    inc[v] = mtof(midi + detune[v]) / kRate;
    panGains(pan[v], gl[v], gr[v]);
  }
  const Adsr env{0.35f, 1.5f, 0.8f, 0.7f};
  const float gate = static_cast<float>(gateBeats * kBeatSec);
  const int64_t len = static_cast<int64_t>(env.length(gate) * kSr);
  Svf fl, fr;
  EnvGen eg(env, gate);
  // Dividing by sqrt(7) keeps the sum of seven uncorrelated voices near the level of one.
  const float norm = 1.3f * vel / std::sqrt(static_cast<float>(kVoices));
  for (int64_t n = 0; n < len; ++n) {
    // The cutoff callback runs once every 32 samples, and the filter settings hold in between.
    if ((n & 31) == 0) {
      const float fc = cutoff(start + n);
      fl.set(fc, 0.8f);
      fr.set(fc, 0.8f);
    }
    float l = 0, r = 0;
    for (int v = 0; v < kVoices; ++v) {
      const float s = osc[v].saw(inc[v]);
      l += s * gl[v];
      r += s * gr[v];
    }
    const float a = eg.next() * norm;
    out.add(start + n, fl.lp(l) * a, fr.lp(r) * a);
  }
}

// Two detuned saws and a square an octave down, filter envelope, delayed vibrato.
void leadNote(Out out, int64_t start, double gateBeats, double midi, float vel, float bright) {
  // Lead notes release at 95% of their written length, which leaves a small gap between
  // back-to-back notes.
  const float gate = static_cast<float>(gateBeats * kBeatSec) * 0.95f;
  const Adsr env{0.006f, 0.4f, 0.7f, 0.12f};
  const int64_t len = static_cast<int64_t>(env.length(gate) * kSr);
  Osc o1, o2, o3;
  o2.ph = 0.37;
  o3.ph = 0.71;
  Svf f;
  EnvGen eg(env, gate);
  Decay fenv(3800.0f, 0.25f);
  const double f0 = mtof(midi);
  for (int64_t n = 0; n < len; ++n) {
    const float t = secOf(n);
    // Vibrato starts 0.25 s into the note and reaches its full 0.12-semitone depth at about 0.58
    // s.
    const float vibDepth = std::min(1.0f, std::max(0.0f, (t - 0.25f) * 3.0f)) * 0.12f;
    // The 5.5 Hz vibrato depth is in semitones, hence the /12 in the exponent of 2.
    const double fm = f0 * std::pow(2.0, vibDepth * std::sin(2.0 * kPi * 5.5 * t) / 12.0);
    const float fe = fenv.next();
    if ((n & 15) == 0) f.set(bright * (700.0f + fe), 1.4f);
    const float s = 0.5f * o1.saw(fm * 1.004 / kRate) + 0.5f * o2.saw(fm * 0.996 / kRate) +
                    0.35f * o3.square(fm * 0.5 / kRate);
    const float v = f.lp(s) * eg.next() * vel * 1.5f;
    out.add(start + n, v, v);
  }
}

// Short filtered pluck for arpeggios and riffs; drive > 0 saturates.
void pluckNote(Out out, int64_t start, double midi, float vel, float pan, float decay, float bright,
               float drive) {
  // The note lasts six times the decay constant plus 10 ms.
  const int64_t len = static_cast<int64_t>((decay * 6.0f + 0.01f) * kSr);
  Osc o1, o2;
  o2.ph = 0.25;
  Svf f;
  float gl, gr;
  panGains(pan, gl, gr);
  const double inc = mtof(midi) / kRate;
  Decay fenv(bright, 0.07f), aenv(vel, decay);
  for (int64_t n = 0; n < len; ++n) {
    const float t = secOf(n);
    const float fe = fenv.next();
    if ((n & 15) == 0) f.set(300.0f + fe, 2.2f);
    float s = 0.6f * o1.saw(inc) + 0.4f * o2.square(inc * 1.002);
    s = f.lp(s);
    // tanh saturates the signal, and the divisor pulls the level back as drive rises: drive 2
    // divides by 1.6.
    if (drive > 0) s = std::tanh(s * (1.0f + drive)) / (1.0f + 0.3f * drive);
    // A 2 ms linear ramp opens the note so that it does not start with a step.
    const float a = std::min(1.0f, t / 0.002f) * aenv.next();
    out.add(start + n, s * a * gl, s * a * gr);
  }
}

// FM bell.
void bellNote(Out out, int64_t start, double midi, float vel, float pan) {
  const int64_t len = static_cast<int64_t>(3.0f * kSr);
  float gl, gr;
  panGains(pan, gl, gr);
  const double f = mtof(midi);
  Osc car, mod;
  Decay ienv(1.4f, 0.3f), aenv(vel, 0.9f);
  for (int64_t n = 0; n < len; ++n) {
    const float t = secOf(n);
    // The modulator runs at 3.5 times the carrier. Its index is the decaying envelope plus 0.3, so
    // the tone is brightest at the strike.
    const float idx = ienv.next() + 0.3f;
    const float m = mod.sine(f * 3.5 / kRate) * idx;
    // The carrier's sine is computed here from its phase plus the modulation, and the phase is
    // advanced separately on the next line.
    const float s = static_cast<float>(std::sin(2.0 * kPi * car.ph + m));
    car.advance(f / kRate);
    const float a = std::min(1.0f, t / 0.002f) * aenv.next();
    out.add(start + n, s * a * gl, s * a * gr);
  }
}

// Saw and sine sub through an enveloped low-pass.
void bassNote(Out out, int64_t start, double gateBeats, double midi, float vel, float bright, float drive) {
  const float gate = static_cast<float>(gateBeats * kBeatSec) * 0.9f;
  const Adsr env{0.003f, 0.3f, 0.75f, 0.03f};
  const int64_t len = static_cast<int64_t>(env.length(gate) * kSr);
  Osc o1, o2;
  Svf f;
  EnvGen eg(env, gate);
  Decay fenv(bright, 0.09f);
  const double inc = mtof(midi) / kRate;
  for (int64_t n = 0; n < len; ++n) {
    const float fe = fenv.next();
    if ((n & 15) == 0) f.set(120.0f + fe, 1.3f);
    // The sine sub, at the same pitch, bypasses the filter, so the low end stays when the cutoff
    // closes.
    float s = f.lp(o1.saw(inc)) * 0.7f + 0.6f * o2.sine(inc);
    if (drive > 0) s = std::tanh(s * (1.0f + drive)) / (1.0f + 0.25f * drive);
    const float v = s * eg.next() * vel * 1.3f;
    out.add(start + n, v, v);
  }
}

// ---------------------------------------------------------------- drums

void kick(Out out, int64_t start, float vel, Rng& rng) {
  const int64_t len = static_cast<int64_t>(0.7f * kSr);
  double ph = 0;
  for (int64_t n = 0; n < len; ++n) {
    const float t = secOf(n);
    // The pitch sweeps from 216 Hz at t = 0 (46 + 130 + 40) down to 46 Hz: a 4 ms click term and a
    // 32 ms body term.
    const double f = 46.0 + 130.0 * std::exp(-t / 0.032) + 40.0 * std::exp(-t / 0.004);
    // The phase is accumulated sample by sample, because the frequency changes every sample.
    ph += f / kRate;
    float s = static_cast<float>(std::sin(2.0 * kPi * ph)) * std::exp(-t / 0.24f);
    // A noise burst with a 1.5 ms time constant adds the attack click.
    s += rng.f() * 0.6f * std::exp(-t / 0.0015f);
    s = std::tanh(1.6f * s);
    out.add(start + n, s * vel, s * vel);
  }
}

void tom(Out out, int64_t start, float vel, float f0, float pan, Rng& rng) {
  const int64_t len = static_cast<int64_t>(0.6f * kSr);
  float gl, gr;
  panGains(pan, gl, gr);
  double ph = 0;
  Svf hp;
  hp.set(2000.0f, 0.7f);
  for (int64_t n = 0; n < len; ++n) {
    const float t = secOf(n);
    // The pitch starts 70% above f0 and settles with a 25 ms time constant.
    ph += f0 * (1.0 + 0.7 * std::exp(-t / 0.025)) / kRate;
    float s = static_cast<float>(std::sin(2.0 * kPi * ph)) * std::exp(-t / 0.2f);
    // High-passed noise with a 4 ms decay gives the stick transient.
    s += hp.hp(rng.f()) * 1.6f * std::exp(-t / 0.004f);
    s = std::tanh(1.3f * s) * vel;
    out.add(start + n, s * gl, s * gr);
  }
}

void snare(Out out, int64_t start, float vel, Rng& rng) {
  const int64_t len = static_cast<int64_t>(0.5f * kSr);
  double p1 = 0, p2 = 0;
  Svf hp, bp, lp;
  hp.set(1400.0f, 0.7f);
  bp.set(4200.0f, 0.9f);
  lp.set(8500.0f, 0.7f);
  for (int64_t n = 0; n < len; ++n) {
    const float t = secOf(n);
    // Two tonal partials: 190 Hz, which starts at 266 Hz, and a fixed 330 Hz.
    p1 += 190.0 * (1.0 + 0.4 * std::exp(-t / 0.01)) / kRate;
    p2 += 330.0 / kRate;
    const float tone = (static_cast<float>(std::sin(2.0 * kPi * p1)) * 0.7f +
                        static_cast<float>(std::sin(2.0 * kPi * p2)) * 0.3f) * std::exp(-t / 0.055f);
    const float nz = rng.f();
    const float noise = lp.lp(hp.hp(nz) * 0.7f + bp.bp(nz) * 0.6f) * std::exp(-t / 0.11f);
    const float s = std::tanh(1.2f * (0.8f * tone + noise)) * vel;
    // The left channel is 5% quieter, which places the snare slightly right.
    out.add(start + n, s * 0.95f, s);
  }
}

void hat(Out out, int64_t start, float vel, float decay, float pan, Rng& rng) {
  // The hat lasts seven times its decay constant, so a 0.04 s hat is 0.28 s long.
  const int64_t len = static_cast<int64_t>(decay * 7.0f * kSr);
  float gl, gr;
  panGains(pan, gl, gr);
  Svf hp, bp;
  hp.set(7000.0f, 0.7f);
  bp.set(10000.0f, 1.2f);
  Decay env(vel, decay);
  for (int64_t n = 0; n < len; ++n) {
    const float nz = rng.f();
    const float s = (hp.hp(nz) + 0.5f * bp.bp(nz)) * env.next();
    out.add(start + n, s * gl, s * gr);
  }
}

// crash writes straight into the dry and reverb buffers rather than through Out. Its reverb send
// carries the noise and metal at 0.4 but leaves out the low boom.
void crash(Buf& out, Buf& send, int64_t start, float vel, Rng& rng) {
  const int64_t len = static_cast<int64_t>(4.5f * kSr);
  static constexpr std::array<double, 6> partials = {342.0, 513.7, 627.1, 788.4, 913.5, 1107.2};
  std::array<Osc, 6> osc;
  Svf hl, hr, hm, ll, lr;
  hl.set(3500.0f, 0.7f);
  hr.set(3500.0f, 0.7f);
  ll.set(11000.0f, 0.7f);
  lr.set(11000.0f, 0.7f);
  hm.set(6000.0f, 0.8f);
  double boomPh = 0;
  for (int64_t n = 0; n < len; ++n) {
    const float t = secOf(n);
    float metal = 0;
    // Six square partials at 1.7 times the listed frequencies give the metallic ring, and the
    // high-pass keeps only their upper part.
    for (std::size_t i = 0; i < partials.size(); ++i) metal += osc[i].square(partials[i] * 1.7 / kRate);
    metal = hm.hp(metal) * 0.12f;
    // A 1.1 s tail, plus a 50 ms burst at 1.2 times its level for the attack.
    const float env = std::exp(-t / 1.1f) + 1.2f * std::exp(-t / 0.05f);
    const float l = (ll.lp(hl.hp(rng.f())) + metal) * env;
    const float r = (lr.lp(hr.hp(rng.f())) + metal) * env;
    boomPh += (36.0 + 40.0 * std::exp(-t / 0.08)) / kRate;
    const float boom = static_cast<float>(std::sin(2.0 * kPi * boomPh)) * std::exp(-t / 0.45f) * 0.9f;
    out.add(start + n, (l + boom) * vel, (r + boom) * vel);
    send.add(start + n, l * vel * 0.4f, r * vel * 0.4f);
  }
}

// Noise swept upwards through a band-pass over `beats` beats, ending at `end`.
void riser(Out out, int64_t end, double beats, float vel, uint32_t seed) {
  const int64_t len = static_cast<int64_t>(beats * kSamplesPerBeat);
  const int64_t start = end - len;
  // Different seeds make the left and right noise differ.
  Rng rl(seed), rr(seed * 7u + 1u);
  Svf fl, fr;
  for (int64_t n = 0; n < len; ++n) {
    const float x = static_cast<float>(n) / static_cast<float>(len);
    if ((n & 31) == 0) {
      // The centre frequency rises from 250 Hz to 250 · 40 = 10 kHz over the riser, and the right
      // channel runs 6% higher.
      const float fc = 250.0f * std::pow(40.0f, x);
      fl.set(fc, 2.5f);
      fr.set(fc * 1.06f, 2.5f);
    }
    // Cut a sixteenth before the downbeat so that the hit it leads to stands out.
    const float cut = std::clamp(static_cast<float>(len - n) / static_cast<float>(kSixteenth) - 1.0f, 0.0f, 1.0f);
    // The level grows with the square of progress towards vel. cut stays 1 until two sixteenths
    // before end, falls linearly to 0 one sixteenth before end, and stays 0 after that.
    const float a = x * x * vel * cut;
    out.add(start + n, fl.bp(rl.f()) * a, fr.bp(rr.f()) * a);
  }
}

// ---------------------------------------------------------------- parts

struct Bus {
  Buf dry, verb, echo;  // direct, reverb send, delay send
  explicit Bus(std::size_t n) : dry(n), verb(n), echo(n) {}
  // Each call bundles the three buffers with one note's send levels. Every job writes only through
  // its own Bus, so jobs never share buffers.
  Out out(float verbSend, float echoSend) { return Out{&dry, &verb, &echo, verbSend, echoSend}; }
};

// Takes an absolute sample position, because padNote passes start + n. Examples: intro 250 Hz at
// beat 0 rising tenfold to 2500 Hz at beat 32; first break 900 to 3600 Hz; second break 800 to
// 3200 Hz; end title 2500 Hz down to 375 Hz by beat 460.
float padCutoff(int64_t s) {
  const double beat = static_cast<double>(s) / kSamplesPerBeat;
  const int b = static_cast<int>(beat);
  switch (partAt(b)) {
    case Part::Intro: return static_cast<float>(250.0 * std::pow(10.0, beat / 32.0));
    case Part::Panes: return 2000.0f;
    case Part::Alien: return 2400.0f;
    case Part::Knot: return 3200.0f;
    case Part::Break1: return static_cast<float>(900.0 * std::pow(4.0, (beat - 128.0) / 8.0));
    case Part::Fractal: return 2200.0f + 600.0f * static_cast<float>(std::sin(2.0 * kPi * beat / 16.0));
    case Part::Tube: return 3000.0f;
    case Part::Crush1:
    case Part::Crush2:
      // Crush1 ends at 272, so the fixed 3600 Hz applies only to the second crusher from beat 400.
      if (b >= 400) return 3600.0f;
      return 1300.0f + 700.0f * static_cast<float>(std::sin(2.0 * kPi * beat / 8.0));
    case Part::Bubbles: return 2600.0f;
    case Part::Break2: return static_cast<float>(800.0 * std::pow(4.0, (beat - 332.0) / 4.0));
    case Part::End: return static_cast<float>(2500.0 * std::pow(0.15, std::min(1.0, (beat - 440.0) / 20.0)));
  }
  // Fallback for a Part value the switch does not list.
  return 2000.0f;
}

float padLevel(Part p) {
  switch (p) {
    case Part::Intro: return 0.16f;
    case Part::Break1: case Part::Break2: return 0.2f;
    case Part::Crush1: case Part::Crush2: return 0.11f;
    case Part::Bubbles: return 0.14f;
    case Part::End: return 0.18f;
    default: return 0.12f;
  }
}

void renderPads(Bus& bus) {
  const auto& bars = chordsByBar();
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    const int beat = static_cast<int>(bar) * 4;
    const Part p = partAt(beat);
    const bool last = bar + 1 == bars.size();
    // Sustain into the next bar when the chord repeats, so it does not re-attack.
    if (bar > 0 && bars[bar - 1] == bars[bar] && partAt(beat - 4) == p) continue;
    int span = 1;
    while (bar + span < bars.size() && bars[bar + span] == bars[bar] && partAt(beat + 4 * span) == p) ++span;
    // The very last chord's gate is two beats shorter than its span.
    const double gate = last ? 4.0 * span - 2.0 : 4.0 * span;
    for (int i = 0; i < 4; ++i)
      padNote(bus.out(0.5f, 0.0f), beatSample(beat), gate, bars[bar]->pad[static_cast<std::size_t>(i)], padLevel(p), padCutoff,
              static_cast<uint32_t>(1000 + bar * 4 + static_cast<std::size_t>(i)));
  }
}

void renderBass(Bus& bus) {
  for (int beat = 0; beat < kBeats; ++beat) {
    const Part p = partAt(beat);
    const Chord& ch = chordAtBeat(beat);
    const int64_t s0 = beatSample(beat);
    switch (p) {
      case Part::Intro:
        // The intro bass enters at beat 16, once per bar, an octave above the chord's bass note.
        if (beat >= 16 && beat % 4 == 0) bassNote(bus.out(0.0f, 0.0f), s0, 4.0, ch.bass + 12, 0.45f, 500.0f, 0.0f);
        break;
      case Part::Break1: case Part::Break2:
        break;
      case Part::End:
        // The end title's bass plays at beats 440, 444 and 448, then stops.
        if (beat % 4 == 0 && beat < 452) bassNote(bus.out(0.0f, 0.0f), s0, 4.0, ch.bass + 12, 0.4f, 300.0f, 0.0f);
        break;
      case Part::Bubbles:
        // Half notes with a fifth on the second.
        if (beat % 2 == 0) bassNote(bus.out(0.0f, 0.0f), s0, 2.0, ch.bass + 12 + (beat % 4 == 2 ? 7 : 0), 0.45f, 700.0f, 0.0f);
        break;
      case Part::Crush1: case Part::Crush2: {
        // From beat 400 the second crusher plays octave-jumping sixteenths with drive 1.5. Before
        // that, fig picks one pattern per beat of the bar with drive 2.5, and the last pattern, 0
        // 3 5 7, climbs towards the next bar.
        if (beat >= 400 && beat < 440) {
          static constexpr int off[4] = {0, 12, 0, 12};
          for (int k = 0; k < 4; ++k)
            bassNote(bus.out(0.0f, 0.0f), s0 + k * kSixteenth, 0.25, ch.bass + 12 + off[k], k == 0 ? 0.55f : 0.42f, 2200.0f, 1.5f);
        } else {
          // Rolling sixteenths with a figure on the last beat of the bar.
          static constexpr int fig[4][4] = {{0, 0, 12, 0}, {0, 0, 0, 12}, {0, 12, 0, 0}, {0, 3, 5, 7}};
          for (int k = 0; k < 4; ++k)
            bassNote(bus.out(0.0f, 0.0f), s0 + k * kSixteenth, 0.25, ch.bass + 12 + fig[beat % 4][k], k == 0 ? 0.6f : 0.42f,
                     1600.0f, 2.5f);
        }
        break;
      }
      default: {
        // Eighths: root, then octave or fifth on the off-beats.
        static constexpr int off[8] = {0, 0, 12, 0, 0, 7, 12, 0};
        // off holds two entries per beat: i is the note on the beat and i+1 the note an eighth
        // later. For example, beat 2 of the bar plays the root and then the fifth.
        const int i = (beat % 4) * 2;
        bassNote(bus.out(0.0f, 0.0f), s0, 0.5, ch.bass + 12 + off[i], 0.55f, 1300.0f, 0.3f);
        bassNote(bus.out(0.0f, 0.0f), s0 + 2 * kSixteenth, 0.5, ch.bass + 12 + off[i + 1], 0.42f, 900.0f, 0.3f);
        break;
      }
    }
  }
}

// at and len are in beats from the phrase start; midi is the note number.
struct Note {
  double at, len;
  int midi;
};
// Lead phrase over Am F C G.
const std::vector<Note> kPhraseA = {
    {0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72},   {3, 0.5, 71},   {3.5, 0.5, 72},
    {4, 2, 69},   {6, 1, 72},     {7, 1, 77},   {8, 1.5, 76},   {9.5, 0.5, 79},
    {10, 1, 76},  {11, 1, 74},    {12, 2.5, 74}, {14.5, 0.5, 71}, {15, 1, 74}};
// Answer over Am F G E.
const std::vector<Note> kPhraseB = {
    {0, 1, 81},  {1, 0.5, 79},  {1.5, 1.5, 76}, {3, 1, 72},   {4, 1.5, 77},   {5.5, 0.5, 76},
    {6, 2, 72},  {8, 1, 74},    {9, 0.5, 76},   {9.5, 0.5, 74}, {10, 2, 71},  {12, 1, 68},
    {13, 1, 71}, {14, 2, 76}};
// Bubbles melody over F G Em Am | F G E, with its pickup two beats early.
const std::vector<Note> kPhraseC = {
    {-2, 0.5, 69}, {-1.5, 0.5, 72}, {-1, 1, 76},
    {0, 1.5, 69},  {1.5, 0.5, 72},  {2, 1.5, 77},  {3.5, 0.5, 76}, {4, 2, 74},    {6, 1, 71},
    {7, 1, 74},    {8, 1.5, 76},    {9.5, 0.5, 79}, {10, 1, 76},   {11, 1, 74},   {12, 3, 72},
    {15, 0.5, 71}, {15.5, 0.5, 72}, {16, 1.5, 69}, {17.5, 0.5, 72}, {18, 2, 77},  {20, 1, 79},
    {21, 0.5, 77}, {21.5, 0.5, 76}, {22, 2, 74},   {24, 1, 71},   {25, 1, 68},   {26, 2, 76}};

// Every note goes to leadNote at startBeat plus its offset, with a reverb send of 0.3 and the
// given echo send. A negative offset sounds before startBeat.
void playPhrase(Bus& bus, const std::vector<Note>& ph, double startBeat, int transpose, float vel, float bright,
                float echo) {
  for (const Note& n : ph)
    leadNote(bus.out(0.3f, echo), beatSample(startBeat + n.at), n.len, n.midi + transpose, vel, bright);
}

void renderLead(Bus& bus) {
  // The opening knot: call and answer.
  playPhrase(bus, kPhraseA, 96, 0, 0.22f, 1.0f, 0.35f);
  // Phrases A and B each end at beat 16 of their phrase, so B starts as A ends.
  playPhrase(bus, kPhraseB, 112, 0, 0.22f, 1.0f, 0.35f);
  // The growing tube: the same tune an octave down, darker, more echo.
  playPhrase(bus, kPhraseA, 176, -12, 0.26f, 0.8f, 0.5f);
  playPhrase(bus, kPhraseB, 192, -12, 0.26f, 0.8f, 0.5f);
  // The kaleidoscope in the bubbles.
  playPhrase(bus, kPhraseC, 304, 0, 0.2f, 0.9f, 0.45f);
  // Climax of the second crusher, then the held close.
  playPhrase(bus, kPhraseA, 400, 0, 0.24f, 1.2f, 0.3f);
  playPhrase(bus, kPhraseB, 416, 0, 0.24f, 1.2f, 0.3f);
  // The closing notes sound at beats 432, 436 and 438, and the last ends at 440, where the end
  // title starts.
  playPhrase(bus, {{0, 3.5, 72}, {4, 2, 71}, {6, 2, 68}}, 432, 0, 0.24f, 1.2f, 0.4f);
}

void renderArps(Bus& bus) {
  // Every arpeggio, riff and bell note shares one send setting: reverb 0.25, echo 0.4.
  const Out tmp = bus.out(0.25f, 0.4f);
  static constexpr int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  for (int beat = 0; beat < kBeats; ++beat) {
    const Part p = partAt(beat);
    const Chord& ch = chordAtBeat(beat);
    const int64_t s0 = beatSample(beat);
    if (p == Part::Alien || p == Part::Knot || p == Part::Fractal || (p == Part::Crush2 && beat >= 368 && beat < 400)) {
      const float vel = p == Part::Knot ? 0.10f : 0.13f;
      for (int k = 0; k < 4; ++k) {
        // step cycles 0..7 over two beats, so order walks up the four chord tones to the octave of
        // the lowest and back down.
        const int step = (beat * 4 + k) % 8;
        const int tone = order[step];
        // Tone 4 is pad[0] an octave up, and the final +12 puts the whole arpeggio an octave above
        // the pad voicing.
        const int midi = (tone < 4 ? ch.pad[static_cast<std::size_t>(tone)] : ch.pad[0] + 12) + 12;
        pluckNote(tmp, s0 + k * kSixteenth, midi, k == 0 ? vel * 1.2f : vel, (k % 2) ? 0.35f : -0.35f, 0.16f,
                  3500.0f + 1500.0f * static_cast<float>((beat % 16)) / 16.0f, 0.0f);
      }
    }
    if (p == Part::Crush1 || (p == Part::Crush2 && beat < 400)) {
      // The crusher riff: driven square plucks an octave above the bass.
      static constexpr int riff[16] = {0, 12, 0, 7, 0, 12, 0, 10, 0, 12, 0, 7, 3, 5, 7, 10};
      // The riff plays only in odd 16-beat blocks, for example beats 208–223 and 240–255, and on
      // every beat from 368 to 399.
      if ((beat / 16) % 2 == 1 || beat >= 368) {
        for (int k = 0; k < 4; ++k) {
          // i steps through the 16-entry riff once per four-beat bar.
          const int i = (beat % 4) * 4 + k;
          pluckNote(tmp, s0 + k * kSixteenth, ch.bass + 36 + riff[i], 0.09f, k % 2 ? 0.2f : -0.2f, 0.09f, 2500.0f,
                    2.0f);
        }
      }
    }
    if (p == Part::Bubbles) {
      // Bells on the quarters, two octaves of the chord.
      static constexpr int bellOrder[4] = {0, 2, 1, 3};
      // The bells take chord tones 0, 2, 1, 3, an octave above the pad, and go up a further octave
      // in every second bar.
      const int midi = ch.pad[static_cast<std::size_t>(bellOrder[beat % 4])] + 12 + (beat % 8 >= 4 ? 12 : 0);
      bellNote(tmp, s0, midi, 0.13f, (beat % 2) ? 0.5f : -0.5f);
      // Odd beats add a softer, centred bell on pad[3] two octaves up, an eighth after the beat.
      if (beat % 2 == 1) bellNote(tmp, s0 + 2 * kSixteenth, ch.pad[3] + 24, 0.07f, 0.0f);
    }
  }
}

// Chord stabs on the accent beats of the opening.
void renderStabs(Bus& bus) {
  const Out tmp = bus.out(0.5f, 0.5f);
  // Stabs are limited to the first 128 beats, the intro through the knot.
  for (int beat = 0; beat < 128; ++beat) {
    if (!accentBeat(beat)) continue;
    const Chord& ch = chordAtBeat(beat);
    const float vel = partAt(beat) == Part::Intro ? 0.11f : 0.07f;
    for (std::size_t i = 0; i < 4; ++i) {
      // The four tones fan out at -0.6, -0.2, 0.2 and 0.6. The echo stab three sixteenths later
      // mirrors each pan.
      const float pan = -0.6f + 0.4f * static_cast<float>(i);
      pluckNote(tmp, beatSample(beat), ch.pad[i] + 12, vel, pan, 0.22f, 5000.0f, 0.0f);
      pluckNote(tmp, beatSample(beat + 0.75), ch.pad[i] + 12, vel * 0.5f, -pan, 0.12f, 3000.0f, 0.0f);
    }
  }
}

float drumLevel(Part p) {
  switch (p) {
    case Part::Intro: return 0.55f;
    case Part::Panes: case Part::Alien: return 0.85f;
    case Part::Bubbles: return 0.9f;
    default: return 1.0f;
  }
}

void renderDrums(Bus& bus) {
  // One Rng serves all drum and hat noise, so the sounds draw from it in a fixed order.
  Rng rng(0xD5u);
  for (const DrumHit& h : drumHits()) {
    // The hit's nearest sixteenth gives its place in the four-beat bar; slots 13–15 are the roll
    // slots.
    const int sixteenth = static_cast<int>(std::llround(static_cast<double>(h.sample) / kSixteenth));
    const int beat = sixteenth / 4;
    const float lvl = drumLevel(partAt(beat));
    // Entries 18–23 of each group of 24 are snares. The rest are kicks, or toms when they fall in
    // a roll slot.
    const bool right = (h.entry % 24) >= 18;
    if (right) {
      // Snares on a beat hit harder than those between beats.
      const float vel = (sixteenth % 4 == 0) ? 0.85f : 0.6f;
      snare(bus.out(0.2f, 0.0f), h.sample, vel * lvl, rng);
    } else if (sixteenth % 16 < 13) {
      kick(bus.out(0.0f, 0.0f), h.sample, 0.85f * lvl, rng);
    } else {
      // Rolls on the sixteenths go to the toms, high to low.
      const int slot = (sixteenth % 16);
      // Slots 13, 14 and 15 give 170, 135 and 105 Hz, panned left, centre and right.
      const float f0 = slot == 13 ? 170.0f : (slot == 14 ? 135.0f : 105.0f);
      const float pan = slot == 13 ? -0.4f : (slot == 14 ? 0.0f : 0.4f);
      tom(bus.out(0.15f, 0.0f), h.sample, 0.8f * lvl, f0, pan, rng);
    }
  }
  // Hats: off-beat eighths, sixteenths when it drives, open hats in the crushers.
  for (int beat = 0; beat < kBeats; ++beat) {
    const Part p = partAt(beat);
    // Hats follow drumsPlay's silences and also skip the intro.
    if (!drumsPlay(beat) || p == Part::Intro) continue;
    const int64_t s0 = beatSample(beat);
    const bool crush = p == Part::Crush1 || p == Part::Crush2;
    const bool sixteenths = crush || p == Part::Knot || p == Part::Tube || p == Part::Fractal;
    const float lvl = p == Part::Bubbles ? 0.7f : 1.0f;
    // In the crushers, the off-beat hat of every odd beat is a longer, softer open hat.
    if (crush && beat % 2 == 1)
      hat(bus.out(0.0f, 0.0f), s0 + 2 * kSixteenth, 0.16f * lvl, 0.14f, 0.25f, rng);
    else
      hat(bus.out(0.0f, 0.0f), s0 + 2 * kSixteenth, 0.2f * lvl, 0.04f, 0.25f, rng);
    if (sixteenths) {
      // Driving parts add quiet closed hats on the first and third sixteenth of each beat.
      hat(bus.out(0.0f, 0.0f), s0 + kSixteenth, 0.08f * lvl, 0.025f, -0.4f, rng);
      hat(bus.out(0.0f, 0.0f), s0 + 3 * kSixteenth, 0.08f * lvl, 0.025f, -0.4f, rng);
    }
  }
}

void renderCymbalsAndFx(Bus& bus) {
  Rng rng(0xC1Bu);
  for (int64_t s : cymbalHits()) crash(bus.dry, bus.verb, s, 0.36f, rng);
  // Risers into the section changes.
  riser(bus.out(0.3f, 0.0f), beatSample(32), 8, 0.10f, 11);
  riser(bus.out(0.3f, 0.0f), beatSample(96), 8, 0.12f, 12);
  riser(bus.out(0.3f, 0.0f), beatSample(136), 8, 0.16f, 13);
  riser(bus.out(0.3f, 0.0f), beatSample(208), 8, 0.14f, 14);
  riser(bus.out(0.3f, 0.0f), beatSample(336), 4, 0.16f, 15);
  riser(bus.out(0.3f, 0.0f), beatSample(400), 8, 0.14f, 16);
}

// Side-chain pump: the kicks push the pads, bass and arpeggios down briefly.
std::vector<float> duckCurve() {
  std::vector<float> g(static_cast<std::size_t>(kLength), 1.0f);
  for (const DrumHit& h : drumHits()) {
    const int sixteenth = static_cast<int>(std::llround(static_cast<double>(h.sample) / kSixteenth));
    // Uses the same kick test as renderDrums: not a snare entry and not in a roll slot.
    if ((h.entry % 24) >= 18 || sixteenth % 16 >= 13) continue;  // kicks only
    const float depth = partAt(sixteenth / 4) == Part::Intro ? 0.2f : 0.45f;
    const int64_t len = static_cast<int64_t>(0.35f * kSr);
    for (int64_t n = 0; n < len && h.sample + n < kLength; ++n) {
      const float t = secOf(n);
      // The gain dips to 1 - 0.6·depth at the hit, reaches the full depth at 1.6 ms, then recovers
      // with a 110 ms time constant. With depth 0.45 that is 0.73, then about 0.56.
      const float d = 1.0f - depth * std::exp(-t / 0.11f) * std::min(1.0f, t / 0.004f + 0.6f);
      float& v = g[static_cast<std::size_t>(h.sample + n)];
      // Overlapping kicks keep the deeper dip rather than multiplying the two.
      v = std::min(v, d);
    }
  }
  return g;
}

// Section dynamics on the master: each section has its level, reached over
// 10 ms after the downbeat where it starts; the end title fades out.
float sectionLevel(int beat) {
  switch (partAt(beat)) {
    case Part::Intro: return 0.8f;
    case Part::Panes: return 0.82f;
    case Part::Alien: return 0.88f;
    case Part::Break1: case Part::Break2: return 0.9f;
    case Part::Fractal: return 0.9f;
    case Part::Tube: return 0.95f;
    case Part::Bubbles: return 0.8f;
    case Part::Crush2: return beat >= 400 ? 1.08f : 1.0f;
    default: return 1.0f;
  }
}

float masterGain(int64_t s) {
  const double beat = static_cast<double>(s) / kSamplesPerBeat;
  const int b = static_cast<int>(beat);
  const int64_t intoBeat = s - static_cast<int64_t>(b) * kSamplesPerBeat;
  float g = sectionLevel(b);
  // Over the first 441 samples (10 ms) of each beat, the gain glides linearly from the previous
  // beat's level. Inside a section both levels are equal, so the glide only shows at changes such
  // as beat 400, where it goes from 1.0 to 1.08.
  if (b > 0 && intoBeat < 441) {
    const float x = static_cast<float>(intoBeat) / 441.0f;
    g = sectionLevel(b - 1) + (g - sectionLevel(b - 1)) * x;
  }
  // From beat 440 the gain falls 1.5 dB per beat, reaching -30 dB at beat 460.
  if (beat >= 440.0) g *= static_cast<float>(std::pow(10.0, -(beat - 440.0) * 1.5 / 20.0));
  return g;
}

}  // namespace

Buf render(int threads) {
  const std::size_t n = static_cast<std::size_t>(kLength);
  // Each instrument group renders into its own buses, so the sum below is
  // the same whatever the thread count.
  const std::vector<std::function<void(Bus&)>> jobs = {
      [](Bus& b) {
        renderPads(b);
        renderStabs(b);
      },
      [](Bus& b) {
        renderBass(b);
        renderArps(b);
        renderLead(b);
      },
      [](Bus& b) {
        renderDrums(b);
        renderCymbalsAndFx(b);
      }};
  std::vector<Bus> buses;
  buses.reserve(jobs.size());
  // Bus j belongs to job j alone, and the buses are later summed in index order.
  for (std::size_t i = 0; i < jobs.size(); ++i) buses.emplace_back(n);
  if (threads <= 1) {
    for (std::size_t i = 0; i < jobs.size(); ++i) jobs[i](buses[i]);
  } else {
    // Workers take the next job as they become free.
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&] {
        // next++ hands out each job index exactly once. With more threads than jobs, the extra
        // threads find no job and exit at once.
        for (std::size_t j = next++; j < jobs.size(); j = next++) jobs[j](buses[j]);
      });
    for (auto& th : pool) th.join();
  }
  // Pads, bass and melodies pump with the kicks.
  {
    const std::vector<float> duck = duckCurve();
    // Only buses 0 and 1 (pads and stabs, bass, arpeggios and lead) are ducked. The drum bus and
    // all sends are not.
    for (std::size_t b = 0; b < 2; ++b)
      for (std::size_t i = 0; i < n; ++i) {
        buses[b].dry.l[i] *= duck[i];
        buses[b].dry.r[i] *= duck[i];
      }
  }
  Buf& mix = buses[0].dry;
  Buf& verbIn = buses[0].verb;
  Buf& echoIn = buses[0].echo;
  for (std::size_t b = 1; b < buses.size(); ++b) {
    buses[b].dry.mixInto(mix, 1.0f);
    buses[b].verb.mixInto(verbIn, 1.0f);
    buses[b].echo.mixInto(echoIn, 1.0f);
    // Once summed, a bus is replaced by an empty one to free its memory.
    buses[b] = Bus(0);
  }
  // Dotted-eighth ping-pong echo, and the room on everything sent to it.
  pingPong(echoIn, mix, 0.8f, static_cast<std::size_t>(3 * kSixteenth), 0.42f, 0.35f);
  reverb(verbIn, mix, 0.8f, 0.86f, 0.3f, 1.0f);
  // The sends are released once the echo and reverb have used them.
  verbIn = Buf(0);
  echoIn = Buf(0);

  // Master: DC blocker, section gain, level to the target loudness, then a
  // look-ahead peak limiter.
  float zl = 0, zr = 0, yl = 0, yr = 0;
  const float hpc = 0.9985f;  // about 10 Hz
  for (std::size_t i = 0; i < n; ++i) {
    const float g = masterGain(static_cast<int64_t>(i));
    const float xl = mix.l[i], xr = mix.r[i];
    // One-pole DC blocker per channel: y = hpc · (y + x - previous x), with z holding the previous
    // input.
    yl = hpc * (yl + xl - zl);
    yr = hpc * (yr + xr - zr);
    zl = xl;
    zr = xr;
    mix.l[i] = yl * g;
    mix.r[i] = yr * g;
  }
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += double(mix.l[i]) * mix.l[i] + double(mix.r[i]) * mix.r[i];
  // RMS is taken over both channels of the whole song after the section gains.
  const double rms = std::sqrt(sum / (2.0 * static_cast<double>(n)));
  const float target = 0.17f;  // about -15.4 dBFS before limiting
  // Silence keeps gain at 1 instead of dividing by zero.
  const float gain = rms > 0 ? static_cast<float>(target / rms) : 1.0f;
  constexpr float ceiling = 0.7f;  // -3.1 dBFS: lossy coding overshoots peaks by a dB or two
  constexpr std::size_t look = 96;  // about 2 ms
  std::vector<float> need(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float a = std::max(std::fabs(mix.l[i]), std::fabs(mix.r[i])) * gain;
    // need is the factor that brings this sample's louder channel, after gain, down to the
    // ceiling, or 1 if it is already below.
    need[i] = a > ceiling ? ceiling / a : 1.0f;
  }
  // Minimum over the next 2*look samples (monotone deque), release, then an
  // average over the last 2*look samples: never above the need at any sample.
  std::vector<float> g(n);
  {
    // Monotone queue of candidate minima over the window ahead.
    std::deque<std::size_t> dq;
    std::size_t j = 0;
    float rel = 1.0f;
    const float relCoef = 1.0f - 1.0f / (0.08f * kSr);
    for (std::size_t i = 0; i < n; ++i) {
      // The deque keeps indices with strictly increasing need over the window from i to i + 192,
      // so its front holds the window minimum.
      while (j < n && j <= i + 2 * look) {
        while (!dq.empty() && need[dq.back()] >= need[j]) dq.pop_back();
        dq.push_back(j++);
      }
      while (dq.front() < i) dq.pop_front();
      // Indices behind i have already left the front of the deque.
      const float m = need[dq.front()];
      // The gain drops at once to the window minimum and recovers towards 1 with an 80 ms time
      // constant.
      rel = std::min(m, rel * relCoef + (1.0f - relCoef));
      g[i] = rel;
    }
  }
  // Moving average over the last 2*look gains, applied in place.
  double acc = 0;
  for (std::size_t i = 0; i < n; ++i) {
    acc += g[i];
    // acc is the sum of the last 2·look+1 gains; near the start, fewer gains are averaged.
    if (i >= 2 * look + 1) acc -= g[i - 2 * look - 1];
    const std::size_t cnt = std::min(i + 1, 2 * look + 1);
    // Every averaged g[j] looked ahead past i, so the average cannot exceed need[i]. The min only
    // guards against rounding in that average.
    const float k = std::min(static_cast<float>(acc / static_cast<double>(cnt)), need[i]) * gain;
    mix.l[i] *= k;
    mix.r[i] *= k;
  }
  // The finished mix is moved out of bus 0.
  return std::move(mix);
}

}  // namespace genmusic
