// The score compiler against the program's own reader and clip synthesis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/clock.hpp"
#include "score.hpp"
#include "timeline/clip.hpp"
#include "timeline/clips_file.hpp"
#include "timeline/engine.hpp"
#include "timeline/params.hpp"

namespace {

using score::compile;

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The one clip of a one-line score.
score::CompiledClip one(const std::string& line) {
  auto clips = compile(line + "\n", "t.score");
  EXPECT_EQ(clips.size(), 1u) << line;
  return clips.empty() ? score::CompiledClip{} : clips[0];
}

// The clip's value `beats` beats after its start, with noise sample a.
float valueAt(const score::CompiledClip& c, double beats, float a = 0.0f) {
  float s[16];
  std::memcpy(s, c.settings.data(), sizeof s);
  const int32_t n = c.start + static_cast<int32_t>(std::floor(beats * 60000.0 / 105.0));
  return timeline::control(a, timeline::ClipSettings::sixteen(s), static_cast<float>(n - c.start) * 0.001f);
}

std::string faultOf(const std::string& text) {
  try {
    compile(text, "t.score");
  } catch (const score::ScoreError& e) {
    return e.what();
  }
  return "";
}

TEST(Score, SpansAndSlotsByName) {
  auto c = one("64 .. 96  global:camera.distance  const 0.5");
  EXPECT_EQ(c.start, 36571);
  EXPECT_EQ(c.end, 54857);
  EXPECT_EQ(c.group, 0);
  EXPECT_EQ(c.slot, 10);
  EXPECT_EQ(one("129/2..end eleje:\"szor fade\" const 1").slot, 19);
  EXPECT_EQ(one("129/2..end eleje:\"szor fade\" const 1").start, score::beatMs(64.5));
  EXPECT_EQ(one("0 .. end eleje:szin2[3] const 1").slot, 7);
  EXPECT_EQ(one("0 .. end eleje:szin2[3] const 1").end, 260571);
  EXPECT_EQ(one("0 .. 1 fraktal:#7 const 1").slot, 7);
  EXPECT_EQ(one("0 .. 1 modular:thickness const 1").group, 1);
  // A repeated span: 8 .. 12, 72 .. 76, 136 .. 140 (the next would start at 200).
  auto r = compile("8 .. 12 each 64 until 200  eleje:\"szor gyakorisag\" flash 1\n", "t");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[2].start, score::beatMs(136));
  EXPECT_EQ(r[2].end, score::beatMs(140));
  // A section's span stands for "all"; a comment runs to the end of the line.
  auto s = compile("[kiallas1: 176 .. 208]   # the first exhibit\nall global:camera.fov const -0.5 # narrow\n", "t");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].start, score::beatMs(176));
  EXPECT_EQ(s[0].end, score::beatMs(208));
  EXPECT_EQ(s[0].settings[0], -0.5f);
}

TEST(Score, ShapesMeanWhatTheySay) {
  // const and ramp: A at the start moving linearly to B at the end.
  auto r = one("0 .. 8 global:hatter.fade ramp -1 1");
  EXPECT_NEAR(valueAt(r, 0), -1.0f, 1e-6);
  EXPECT_NEAR(valueAt(r, 4), 0.0f, 2e-3);
  EXPECT_NEAR(valueAt(r, 8), 1.0f, 2e-3);
  // A sine of amplitude 0.5 over 4 beats on top of 0.2: peak at beat 1, trough at 3.
  auto w = one("0 .. 64 global:camera.fov const 0.2 sine 0.5 over 4");
  EXPECT_NEAR(valueAt(w, 0), 0.2f, 1e-3);
  EXPECT_NEAR(valueAt(w, 1), 0.7f, 2e-3);
  EXPECT_NEAR(valueAt(w, 3), -0.3f, 2e-3);
  EXPECT_NEAR(valueAt(w, 41), 0.7f, 5e-3);
  // Saws and a pulse of duty 1/4 over 2 beats.
  EXPECT_NEAR(valueAt(one("0 .. 9 global:custom.1 sawup 1 over 2"), 0.5), -0.5f, 2e-3);
  EXPECT_NEAR(valueAt(one("0 .. 9 global:custom.1 sawdown 2 over 2"), 0.5), 1.0f, 4e-3);
  auto p = one("0 .. 9 global:custom.1 pulse 1 over 2 duty 0.25");
  EXPECT_EQ(valueAt(p, 0.25), 1.0f);
  EXPECT_EQ(valueAt(p, 1.0), -1.0f);
  EXPECT_EQ(valueAt(p, 2.25), 1.0f);
  // A flash jumps to its height at each period start and falls to 0 before the next.
  auto f = one("0 .. 64 eleje:\"feher random villanas offset\" const -1 flash 1.5 every 2 pow 0.5");
  EXPECT_NEAR(valueAt(f, 0), 0.5f - 1.5f * std::sqrt(0.001f), 1e-3);
  EXPECT_LT(valueAt(f, 1.9), -0.9f);
  EXPECT_GT(valueAt(f, 2.01), 0.3f);
  // beat: the rising envelope; every 1/2: twice a beat.
  auto b = one("0 .. 64 global:camera.distance beat 1 every 1/2");
  EXPECT_NEAR(valueAt(b, 0.25), 0.501f, 3e-3);
  EXPECT_NEAR(valueAt(b, 0.75), 0.501f, 3e-3);
  // noisy follows the noise sample.
  auto n = one("0 .. 64 global:custom.2 noisy 2 pow 1");
  EXPECT_NEAR(valueAt(n, 0.5, 0.5f), 0.501f, 3e-3);
  EXPECT_NEAR(valueAt(n, 0.5, -0.5f), -0.501f, 3e-3);
  // speed and accel in seconds: 7 beats are 4 s, so 0.5 * 4 + 2 / 2 * 4^2.
  EXPECT_NEAR(valueAt(one("0 .. 64 global:custom.3 speed 0.5 accel 2"), 7), 18.0f, 1e-2);
}

TEST(Score, FaultsNameTheirLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0 .. 8 global:camera.distanse const 1", "t.score:2: 'camera.distanse' is no slot of global"},
      {"0 .. 8 globl:camera.distance const 1", "t.score:2: unknown group 'globl'"},
      {"0 .. 8 eleje:szin1 const 1", "t.score:2: 'szin1' names 4 slots of eleje: write szin1[0] .. szin1[3]"},
      {"0 .. 8 eleje:szin1[4] const 1", "names only 4 slots"},
      {"0 .. 8 fraktal:#64 const 1", "not a slot number"},
      {"8 .. 8 global:custom.1 const 1", "must run forwards"},
      {"0 .. 601 global:custom.1 const 1", "outside 0 .. 600"},
      {"zero .. 8 global:custom.1 const 1", "'zero' is not a beat"},
      {"all global:custom.1 const 1", "needs a section"},
      {"0 .. 8 global:custom.1 wobble 1", "unknown shape 'wobble'"},
      {"0 .. 8 global:custom.1 const", "const's value is missing"},
      {"0 .. 8 global:custom.1 const x", "'x' is not a number"},
      {"0 .. 8 global:custom.1 const 1 const 2", "'const' twice"},
      {"0 .. 8 global:custom.1 sine 1 sawup 1", "one waveform a clip"},
      {"0 .. 8 global:custom.1 sine 0", "amplitude must be above 0"},
      {"0 .. 8 global:custom.1 pulse 1", "'pulse' needs 'duty D'"},
      {"0 .. 8 global:custom.1 const 1 over 2", "belong to a waveform"},
      {"0 .. 8 global:custom.1 beat 1 every 3", "power of two"},
      {"0 .. 8 global:custom.1 const 1 pow 2", "belong to beat, flash or noisy"},
      {"0 .. 8 global:custom.1 ramp 0 1 speed 2", "not with 'speed'"},
      {"0 .. 8 eleje:\"szor fade const 1", "no closing"},
      {"0 .. 8", "names no slot"},
      {"[broken: 8 .. 4]", "must run forwards"},
      {"0 .. 8 global:custom.1 const 2", "the same span and slot as line 1"},
      {"0 .. 4 each 2 until 9 global:custom.2 const 1", "at least the span's length"},
      {"0 .. 4 each 8 global:custom.2 const 1", "goes on with 'until C'"},
  };
  for (const auto& [line, words] : cases) {
    const std::string e = faultOf("0 .. 8 global:custom.1 const 1\n" + line + "\n");
    EXPECT_NE(e.find(words), std::string::npos) << line << " -> '" << e << "'";
    EXPECT_EQ(e.rfind("t.score:2: ", 0), 0u) << line << " -> '" << e << "'";
  }
}

// The show's score compiles; its clips file reads back through the program's reader
// bit for bit, is the file the build put into the demo directory, and gives finite
// control values at every millisecond of the show.
TEST(Score, ShowScoreRoundTripsAndStaysFinite) {
  const auto clips = compile(readFile(SHOW_SCORE), "show.score");
  ASSERT_FALSE(clips.empty());
  const std::string text = score::clipsText(clips);
  EXPECT_EQ(readFile(BUILT_CLIPS), text) << "the demo directory's default.clips is not the compiled score";
  const timeline::ParsedClipMap back = timeline::parseClips(text);
  ASSERT_EQ(back.size(), clips.size());
  for (const auto& c : clips) {
    const timeline::Clip key{{c.start, c.end}, c.group, c.slot};
    ASSERT_EQ(back.count(key), 1u) << timeline::showClip(key);
    const auto v = timeline::convertSettings(key, back.at(key)).values();
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(std::memcmp(v.data(), c.settings.data(), sizeof(float) * 16), 0) << timeline::showClip(key);
  }

  timeline::resetForTesting();
  static std::vector<float> table = [] {
    std::vector<float> t(65536);
    for (size_t i = 0; i < t.size(); ++i) t[i] = (static_cast<float>(i) + 0.5f) / 65536.0f;
    return t;
  }();
  timeline::setNoiseSource([] { return table.data(); });
  timeline::setClipsText(text);
  timeline::restart_p();
  for (int32_t n = 0; n < 260571; ++n) {
    base::setMilisecs(static_cast<float>(n));
    timeline::synchro();
    for (int32_t g = 0; g < timeline::nfx; ++g)
      for (float v : timeline::getValues(g, 0, 64)) ASSERT_TRUE(std::isfinite(v)) << "ms " << n << " group " << g;
  }
  timeline::resetForTesting();
}

}  // namespace
