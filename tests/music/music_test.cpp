// The generated music as the demo will play it: decoded from zene.ogg.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "scenes/drums.hpp"
#include "song.hpp"

namespace {

struct Decoded {
  long rate = 0;
  int channels = 0;
  std::vector<float> l, r;
  std::string error;
};

const Decoded& decoded() {
  static const Decoded d = [] {
    Decoded out;
    OggVorbis_File vf;
    if (ov_fopen(ZENE_OGG, &vf) != 0) {
      out.error = std::string("cannot open ") + ZENE_OGG;
      return out;
    }
    const vorbis_info* vi = ov_info(&vf, -1);
    out.rate = vi->rate;
    out.channels = vi->channels;
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0) {
      out.l.reserve(static_cast<std::size_t>(total));
      out.r.reserve(static_cast<std::size_t>(total));
    }
    int section = 0;
    for (;;) {
      float** pcm = nullptr;
      const long n = ov_read_float(&vf, &pcm, 4096, &section);
      if (n == 0) break;
      if (n < 0) {
        out.error = "decoding error";
        break;
      }
      for (long i = 0; i < n; ++i) {
        out.l.push_back(pcm[0][i]);
        out.r.push_back(out.channels > 1 ? pcm[1][i] : pcm[0][i]);
      }
    }
    ov_clear(&vf);
    return out;
  }();
  return d;
}

double dB(double x) { return 20.0 * std::log10(x); }

double rmsOf(const Decoded& d, std::size_t from, std::size_t to) {
  double s = 0;
  for (std::size_t i = from; i < to; ++i) s += double(d.l[i]) * d.l[i] + double(d.r[i]) * d.r[i];
  return std::sqrt(s / (2.0 * static_cast<double>(to - from)));
}

std::size_t beatSample(double beat) { return static_cast<std::size_t>(beat * genmusic::kSamplesPerBeat); }

class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(decoded().error.empty()) << decoded().error;
    ASSERT_FALSE(decoded().l.empty());
  }
};

}  // namespace

TEST_F(Music, FormatAndLength) {
  const Decoded& d = decoded();
  EXPECT_EQ(d.rate, 44100);
  EXPECT_EQ(d.channels, 2);
  // The show quits at 260 s and the stream loops: it must not wrap before.
  EXPECT_GE(static_cast<double>(d.l.size()) / 44100.0, 262.0);
}

TEST_F(Music, PeakLoudnessAndDc) {
  const Decoded& d = decoded();
  float peak = 0;
  double sumL = 0, sumR = 0;
  for (std::size_t i = 0; i < d.l.size(); ++i) {
    peak = std::max({peak, std::fabs(d.l[i]), std::fabs(d.r[i])});
    sumL += d.l[i];
    sumR += d.r[i];
  }
  EXPECT_LE(dB(peak), -1.0);
  const double rms = dB(rmsOf(d, 0, d.l.size()));
  EXPECT_GE(rms, -20.0);
  EXPECT_LE(rms, -12.0);
  const double n = static_cast<double>(d.l.size());
  EXPECT_LT(std::fabs(sumL / n), 1e-3);  // below -60 dBFS
  EXPECT_LT(std::fabs(sumR / n), 1e-3);
}

TEST_F(Music, SectionsHaveDynamicsAndStereo) {
  const Decoded& d = decoded();
  const double crusher = dB(rmsOf(d, beatSample(344), beatSample(400)));
  const double intro = dB(rmsOf(d, beatSample(0), beatSample(16)));
  const double pause = dB(rmsOf(d, beatSample(129), beatSample(135)));
  const double bubbles = dB(rmsOf(d, beatSample(276), beatSample(300)));
  const double tail = dB(rmsOf(d, beatSample(456), beatSample(460)));
  EXPECT_GT(crusher - intro, 3.0);
  EXPECT_GT(crusher - pause, 3.0);
  EXPECT_GT(crusher - bubbles, 1.0);
  EXPECT_GT(crusher - tail, 12.0);
  // Not mono: the side signal carries real energy.
  double mid = 0, side = 0;
  for (std::size_t i = beatSample(96); i < beatSample(128); ++i) {
    const double m = 0.5 * (d.l[i] + d.r[i]), s = 0.5 * (d.l[i] - d.r[i]);
    mid += m * m;
    side += s * s;
  }
  EXPECT_GT(10.0 * std::log10(side / mid), -25.0);
}

// The schedule is the scene tables laid over the piece: the same times the
// pictures step on.
TEST(MusicSchedule, DrumsAndCymbalsComeFromTheSceneTables) {
  const auto hits = genmusic::drumHits();
  std::set<int64_t> have;
  for (const auto& h : hits) {
    ASSERT_GE(h.entry, 0);
    ASSERT_LT(h.entry, 48);
    const int64_t cycle = 32 * genmusic::kSamplesPerBeat;
    const double ms = static_cast<double>(h.sample % cycle) / 44.1;
    EXPECT_NEAR(ms, scenes::osszesdob2x[static_cast<std::size_t>(h.entry)], 0.02);
    have.insert(h.sample);
  }
  // Every hit of the table over beats 32 to 127, where the picture steps with them.
  int counted = 0;
  for (int64_t c = 0; c < 4; ++c)
    for (float e : scenes::osszesdob2x) {
      const double ms = static_cast<double>(c) * 32.0 * 60000.0 / 105.0 + e;
      const double beat = ms * 105.0 / 60000.0;
      if (beat < 31.9 || beat >= 127.9) continue;
      const int64_t s = static_cast<int64_t>(c * 32 * genmusic::kSamplesPerBeat + std::llround(e * 44.1));
      EXPECT_TRUE(have.count(s)) << "missing drum hit at " << ms << " ms";
      ++counted;
    }
  EXPECT_EQ(counted, 3 * 48);
  const auto cym = genmusic::cymbalHits();
  ASSERT_EQ(cym.size(), scenes::cindata.size());
  for (std::size_t i = 0; i < cym.size(); ++i)
    EXPECT_EQ(cym[i], static_cast<int64_t>(scenes::cindata[i]) * genmusic::kSamplesPerBeat);
}

// The arrangement follows the scene schedule without gaps, and the drums rest
// only in the two breaks and under the end title.
TEST(MusicSchedule, SectionsFollowTheScenes) {
  const auto& secs = genmusic::sections();
  ASSERT_FALSE(secs.empty());
  EXPECT_EQ(secs.front().lo, 0);
  EXPECT_EQ(secs.back().hi, genmusic::kBeats);
  for (std::size_t i = 1; i < secs.size(); ++i) EXPECT_EQ(secs[i].lo, secs[i - 1].hi);
  const int starts[] = {0, 32, 64, 96, 128, 136, 176, 208, 272, 332, 336, 440};
  ASSERT_EQ(secs.size(), std::size(starts));
  for (std::size_t i = 0; i < secs.size(); ++i) EXPECT_EQ(secs[i].lo, starts[i]);
  for (int b : {0, 31, 32, 127, 136, 207, 208, 331, 336, 439}) EXPECT_TRUE(genmusic::drumsPlay(b)) << b;
  for (int b : {128, 135, 332, 335, 440, 455}) EXPECT_FALSE(genmusic::drumsPlay(b)) << b;
  struct Case { int beat; bool accent; };
  for (const Case c : {Case{7, false}, {8, true}, {11, true}, {12, false}, {20, true}, {23, true}, {24, false},
                       {36, true}, {39, true}, {52, true}, {55, true}, {56, false}, {72, true}, {-1, false}})
    EXPECT_EQ(genmusic::accentBeat(c.beat), c.accent) << c.beat;
}

namespace {

// Onset detector: energy of the first difference (which favours the attack
// of a hit over sustained tones) in 1.5 ms frames every 0.5 ms; the onset
// strength of a frame is its energy over the mean of the frames 4 to 10 ms
// before it. The onset near an expected time is the frame of strongest rise
// within +-25 ms.
struct Onsets {
  static constexpr std::size_t kHop = 22, kWin = 66;
  std::vector<float> energy;
  explicit Onsets(const Decoded& d) {
    const std::size_t frames = d.l.size() / kHop;
    std::vector<float> diff(d.l.size(), 0.0f);
    for (std::size_t i = 1; i < d.l.size(); ++i)
      diff[i] = (d.l[i] + d.r[i]) - (d.l[i - 1] + d.r[i - 1]);
    energy.assign(frames, 0.0f);
    for (std::size_t k = 0; k < frames; ++k) {
      double e = 0;
      for (std::size_t i = k * kHop; i < std::min(diff.size(), k * kHop + kWin); ++i) e += double(diff[i]) * diff[i];
      energy[k] = static_cast<float>(e);
    }
  }
  double strength(std::size_t k) const {
    // Before the start of the file there is silence.
    double before = 0;
    for (int j = static_cast<int>(k) - 20; j <= static_cast<int>(k) - 8; ++j)
      if (j >= 0) before += energy[static_cast<std::size_t>(j)];
    before /= 13.0;
    return 10.0 * std::log10((energy[k] + 1e-12) / (before + 1e-12));
  }
  // Returns the detected onset in samples and its strength in dB.
  std::pair<double, double> near(double sample) const {
    const double radius = 0.025 * 44100.0;
    const std::size_t lo = static_cast<std::size_t>(std::max(0.0, (sample - radius) / kHop));
    const std::size_t hi = std::min(energy.size() - 1, static_cast<std::size_t>((sample + radius) / kHop));
    double bestS = -1e9;
    for (std::size_t k = lo; k <= hi; ++k) bestS = std::max(bestS, strength(k));
    // The attack is where the rise first comes within 3 dB of its peak.
    std::size_t best = lo;
    while (best < hi && strength(best) < bestS - 3.0) ++best;
    // The attack enters the frame's second half when the rise is strongest.
    return {static_cast<double>(best * kHop + kWin / 2), bestS};
  }
};

}  // namespace

TEST_F(Music, EveryDrumHitAndCymbalCrashStartsOnTime) {
  const Onsets onsets(decoded());
  const double tolerance = 0.005 * 44100.0;  // 5 ms
  struct Expect {
    int64_t sample;
    const char* what;
  };
  std::vector<Expect> all;
  for (const auto& h : genmusic::drumHits()) all.push_back({h.sample, "drum"});
  for (int64_t c : genmusic::cymbalHits()) all.push_back({c, "cymbal"});
  ASSERT_GT(all.size(), 400u);
  int late = 0;
  double worst = 0, weakest = 1e9, worstAt = 0, weakestAt = 0;
  int over2 = 0;
  for (const Expect& e : all) {
    const auto [at, strength] = onsets.near(static_cast<double>(e.sample));
    const double err = at - static_cast<double>(e.sample);
    if (std::fabs(err) > worst) worstAt = static_cast<double>(e.sample) / 44.1;
    if (std::fabs(err) > 0.002 * 44100.0) ++over2;
    worst = std::max(worst, std::fabs(err));
    if (strength < weakest) weakestAt = static_cast<double>(e.sample) / 44.1;
    weakest = std::min(weakest, strength);
    if (std::fabs(err) > tolerance || strength < 6.0) {
      ++late;
      ADD_FAILURE() << e.what << " at " << static_cast<double>(e.sample) / 44.1 << " ms: onset found "
                    << err / 44.1 << " ms away, rise " << strength << " dB";
    }
  }
  EXPECT_EQ(late, 0);
  std::printf("%zu onsets, worst offset %.2f ms (at %.1f ms), %d beyond 2 ms, weakest rise %.1f dB (at %.1f ms)\n",
              all.size(), worst / 44.1, worstAt, over2, weakest, weakestAt);
}
