// The timeline engine with a fake clock and a recording music stream.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "timeline/engine.hpp"
#include "timeline_fixture.hpp"

using namespace timeline;
using namespace timeline_test;

namespace {

std::string tempFile(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / ("modularis_" + name);
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// Restart at (s, e) on the given clips text, the way load does without the file.
void startWith(const std::string& text, int32_t s = 0, int32_t e = 260571) {
  setClipsText(text);
  restartAt(s, e);
}

}  // namespace

TEST_F(TimelineTest, BeatTables) {
  ASSERT_EQ(beats().size(), 601u);
  ASSERT_EQ(doublebeats().size(), 1201u);
  EXPECT_EQ((std::vector<int32_t>(beats().begin(), beats().begin() + 5)),
            (std::vector<int32_t>{0, 571, 1142, 1714, 2285}));
  EXPECT_EQ((std::vector<int32_t>(doublebeats().begin(), doublebeats().begin() + 6)),
            (std::vector<int32_t>{0, 285, 571, 857, 1142, 1428}));
  EXPECT_EQ(beats()[455], 260000);
  EXPECT_EQ(beats()[456], 260571);
  EXPECT_EQ(beats()[600], 342857);
  EXPECT_EQ(doublebeats()[910], 260000);
  EXPECT_EQ(doublebeats()[1200], 342857);
  for (size_t i = 0; i < beats().size(); ++i) ASSERT_EQ(doublebeats()[2 * i], beats()[i]);
  EXPECT_EQ(getCurrentCut(), (std::pair<int32_t, int32_t>{0, 260571}));
}

TEST_F(TimelineTest, RestartState) {
  int hookRuns = 0;
  addUserRestart([&] { ++hookRuns; });
  base::setMilisecs(1234.5f);
  restart_p();
  EXPECT_EQ(getDoubleBeatCount(), -1);
  EXPECT_EQ(livingBeats().size(), 1201u);
  EXPECT_EQ(base::getMilisecs(), 0.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"seek 0"}));
  EXPECT_EQ(hookRuns, 1);
  EXPECT_TRUE(livingClips().empty());

  // A restart on a half-beat time: that half-beat is not yet counted.
  restartAt(285, 1000);
  EXPECT_EQ(getDoubleBeatCount(), 0);
  EXPECT_EQ(livingBeats().front(), 285);
  advance(285);
  EXPECT_EQ(getDoubleBeatCount(), 1);
  restartAt(286, 1000);
  EXPECT_EQ(getDoubleBeatCount(), 1);
  EXPECT_EQ(base::getMilisecs(), 286.0f);
  EXPECT_EQ(hookRuns, 3);
}

TEST_F(TimelineTest, HalfBeatCounter) {
  restart_p();
  struct Step {
    int32_t n, count;
  } steps[] = {
      {-5, -1},  // a negative time passes no half-beat
      {0, 0},    {284, 0}, {285, 1}, {570, 1}, {571, 2},
      {100, 2},  // going back undoes nothing
      {1142, 4}, {260000, 910}, {260570, 911},
  };
  for (const auto& s : steps) {
    advance(s.n);
    EXPECT_EQ(getDoubleBeatCount(), s.count) << "n = " << s.n;
  }
}

TEST_F(TimelineTest, SynchroUsesTheClockRoundedDown) {
  restart_p();
  for (auto [t, count] : std::vector<std::pair<float, int32_t>>{{-0.5f, -1}, {284.99f, 0}, {285.0f, 1}}) {
    base::setMilisecs(t);
    synchro();
    EXPECT_EQ(getDoubleBeatCount(), count) << "t = " << t;
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"seek 0"}));  // no loop inside the cut
}

TEST_F(TimelineTest, ClipStartAndEndOrder) {
  const Clip a{{100, 200}, 0, 1}, b{{200, 300}, 0, 1}, c{{150, 150}, 0, 2}, backwards{{120, 50}, 1, 0},
      early{{-100, 110}, 2, 3}, after{{260571, 270000}, 0, 5}, before{{-50, 0}, 0, 6};
  std::vector<std::string> es;
  for (const Clip& k : {a, b, c, backwards, early, after, before})
    es.push_back(entry(k.start(), k.end(), k.clip_fx, k.clip_x, constant(0.5f)));
  startWith(fileOf(es));
  struct Step {
    int32_t n;
    std::vector<Clip> living;
  } steps[] = {
      {-200, {}},
      {0, {early}},  // started before the cut start; `before` ends at it
      {99, {early}},
      {100, {early, a}},
      {110, {a}},
      {120, {a, backwards}},  // its end came first and removed nothing
      {150, {a, backwards}},  // start == end: in and out in the same step
      {199, {a, backwards}},
      {200, {backwards, b}},  // one ends where the other starts on the same slot
      {300, {backwards}},
      {260570, {backwards}},  // `after` starts at the cut end and never enters
  };
  for (const auto& s : steps) {
    advance(s.n);
    std::vector<Clip> want = s.living;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(livingClips(), want) << "n = " << s.n;
  }

  // Events sort stably by time: each clip's start before its end, clips in clip order.
  const auto evs = clipsToEvents_p({c, a});
  ASSERT_EQ(evs.size(), 4u);
  EXPECT_EQ(evs[0], (ClipEvent{ClipEvent::ClipStart, a}));
  EXPECT_EQ(evs[1], (ClipEvent{ClipEvent::ClipStart, c}));
  EXPECT_EQ(evs[2], (ClipEvent{ClipEvent::ClipEnd, c}));
  EXPECT_EQ(evs[3], (ClipEvent{ClipEvent::ClipEnd, a}));
  EXPECT_EQ(clipToEvents(a), (std::vector<ClipEvent>{{ClipEvent::ClipStart, a}, {ClipEvent::ClipEnd, a}}));
  EXPECT_EQ(te_time({ClipEvent::ClipEnd, a}), 200);
}

TEST_F(TimelineTest, TwoClipsOnOneSlotAndNoise) {
  // Two living clips on one slot: the later one in clip order decides.
  startWith(fileOf({entry(0, 1000, 2, 7, constant(0.25f)), entry(10, 1000, 2, 7, constant(0.75f)),
                    entry(0, 1000, 2, 8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, -1.0f})}));
  advance(5);
  EXPECT_EQ(getValues(2, 7, 1), (std::vector<float>{0.25f}));
  advance(10);
  // Slot 8 shows its noise sample: index (n + 101 * 8) masked to 16 bits.
  EXPECT_EQ(getValues(2, 7, 2), (std::vector<float>{0.75f, noiseAt(10 + 808)}));
  EXPECT_EQ(getValues(0, 0, 64), std::vector<float>(64, 0.0f));

  // Negative step times still give valid indices (two's complement, masked).
  setClipsText(fileOf({entry(-2000, 1000, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, -1.0f})}));
  restartAt(-2000, 1000);
  advance(-2000);
  EXPECT_EQ(getValues(1, 0, 1), (std::vector<float>{noiseAt(static_cast<uint32_t>(-2000))}));
}

TEST_F(TimelineTest, ValuesFollowTheClipTime) {
  // Drift 0.5 + 0.1 B with B in seconds since the clip's start.
  startWith(fileOf({entry(1000, 5000, 3, 63, {0.5f, 0.1f})}));
  advance(3000);
  EXPECT_EQ(getValues(3, 63, 1), (std::vector<float>{0.7f}));
  EXPECT_EQ(calc_all(3500, 3)[63], 0.75f);
  EXPECT_EQ(getValues01(3, 62, 2), (std::vector<float>{0.5f, 0.85f}));
}

TEST_F(TimelineTest, CutLoop) {
  addUserRestart([&] { calls.push_back("hook 1"); });
  addUserRestart([&] { calls.push_back("hook 2"); });
  setCut({2, 1});  // beats 2 and 3: (1142, 2285)
  EXPECT_EQ(getCurrentCut(), (std::pair<int32_t, int32_t>{1142, 2285}));
  EXPECT_EQ(getCurrentCutIdx(), (std::pair<int32_t, int32_t>{2, 1}));
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "seek 1142", "hook 1", "hook 2", "play"}));
  EXPECT_EQ(getDoubleBeatCount(), 3);

  calls.clear();
  base::setMilisecs(2284.9f);
  synchro();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(getDoubleBeatCount(), 7);

  base::setMilisecs(2285.0f);
  synchro();
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "seek 1142", "hook 1", "hook 2", "play"}));
  EXPECT_EQ(base::getMilisecs(), 1142.0f);
  EXPECT_EQ(getDoubleBeatCount(), 4);  // advanced to the cut start, which is a half-beat

  // setCut boundaries: the default again, the last boundary, an empty cut.
  setCut({0, 455});
  EXPECT_EQ(getCurrentCut(), (std::pair<int32_t, int32_t>{0, 260571}));
  setCut({590, 9});
  EXPECT_EQ(getCurrentCut(), (std::pair<int32_t, int32_t>{beats()[590], 342857}));
  setCut({10, -1});
  calls.clear();
  for (float t : {5714.0f, 5714.0f}) {
    base::setMilisecs(t);
    synchro();
  }
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "seek 5714"), 2);
}

TEST_F(TimelineTest, CutBoundsOutsideTheList) {
  // The start fails when the restart uses it, after the music was paused.
  EXPECT_EQ(failureOf([] { setCut({601, 0}); }), "Prelude.(!!): index too large\n");
  EXPECT_EQ(calls, (std::vector<std::string>{"pause"}));
  resetForTesting();
  EXPECT_EQ(failureOf([] { setCut({-1, 3}); }), "Prelude.(!!): negative index\n");

  // The end fails at the next step, which compares the time with it.
  resetForTesting();
  calls.clear();
  EXPECT_EQ(failureOf([] { setCut({0, 600}); }), "");
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "seek 0", "play"}));
  EXPECT_EQ(failureOf([] { synchro(); }), "Prelude.(!!): index too large\n");
}

TEST_F(TimelineTest, GetValuesErrors) {
  // Before the first step there are no groups.
  EXPECT_EQ(failureOf([] { getValues(0, 0, 1); }), "Prelude.(!!): index too large\n");
  EXPECT_TRUE(getValues(0, 0, 0).empty());
  EXPECT_TRUE(getValues(-1, 5, -3).empty());
  restart_p();
  advance(0);
  struct Case {
    int32_t g, first, count;
    std::string failure;
  } cases[] = {
      {4, 0, 1, "Prelude.(!!): index too large\n"},
      {-1, 0, 1, "Prelude.(!!): negative index\n"},
      {0, 64, 1, "Error in array index"},
      {3, -1, 2, "Error in array index"},
      {1, 60, 5, "Error in array index"},
      {0, 0, 2147483647, "Error in array index"},  // fails at slot 64, allocating nothing huge
      {-1, 0, 2147483647, "Prelude.(!!): negative index\n"},
      {9, 100, 0, ""},
      {0, 0, 64, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(failureOf([&] { getValues(c.g, c.first, c.count); }), c.failure) << c.g << " " << c.first;
  EXPECT_EQ(getValues(3, 60, 4).size(), 4u);
}

TEST_F(TimelineTest, LoadParsesAtTheFirstStep) {
  const std::string bad = tempFile("bad.clips", "fromList [(Clip {clip_interval = (0,10)})]");
  testing::internal::CaptureStdout();
  EXPECT_EQ(failureOf([&] { load(bad); }), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "loaded '" + bad + "'\n");
  EXPECT_EQ(calls, (std::vector<std::string>{"seek 0"}));
  testing::internal::CaptureStderr();
  EXPECT_EQ(failureOf([] { advance(0); }), "Prelude.read: no parse");
  // One line before the failure says where and why, naming the file.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            base::programName() + ": " + bad + ":1:40: expected ',' but found '}'\n");

  EXPECT_NE(failureOf([] { load("/nonexistent/dir/default.clips"); }), "");
  std::filesystem::remove(bad);
}

TEST_F(TimelineTest, AutoloadOnlyLoadsAnExistingFile) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  autoload("/nonexistent/default.clips");
  autoload(std::filesystem::temp_directory_path().string());
  const std::string notices = testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(calls.empty());
  // Nothing on standard output; one notice a missing file on standard error.
  EXPECT_EQ(notices, base::programName() + ": no '/nonexistent/default.clips' here: no clips, every control value "
                         "stays at zero\n" +
                         base::programName() + ": no '" + std::filesystem::temp_directory_path().string() +
                         "' here: no clips, every control value stays at zero\n");

  const std::string good = tempFile("good.clips", fileOf({entry(0, 100, 0, 3, constant(-0.5f))}));
  testing::internal::CaptureStdout();
  autoload(good);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "loaded '" + good + "'\n");
  advance(50);
  EXPECT_EQ(getValues(0, 3, 1), (std::vector<float>{-0.5f}));
  std::filesystem::remove(good);
}

TEST_F(TimelineTest, DeferredErrors) {
  // Group 1's clip lacks element 7; group 2's clip has a slot outside 0..63;
  // the clip outside the cut holds a broken array that is never built.
  std::string missing = entry(1000, 2000, 1, 5, constant(0.5f));
  missing.replace(missing.find("(7,0),"), 6, "");
  std::string broken = entry(300000, 400000, 0, 0, constant(0.5f));
  broken.replace(broken.find("array (0,15)"), 12, "array (0,3)");
  startWith(fileOf({missing, entry(1500, 1600, 2, 64, constant(0.5f)), broken, entry(0, 5000, 0, 0, constant(0.5f))}));

  advance(500);
  EXPECT_EQ(getValues(1, 0, 64), std::vector<float>(64, 0.0f));
  advance(1000);  // the clip is living, but nothing reads group 1
  EXPECT_EQ(getValues(0, 0, 1), (std::vector<float>{0.5f}));
  EXPECT_EQ(failureOf([] { getValues(1, 0, 1); }), "(Array.!): undefined array element");
  EXPECT_EQ(failureOf([] { getValues(1, 40, 1); }), "(Array.!): undefined array element");
  advance(1500);
  EXPECT_EQ(failureOf([] { getValues(2, 0, 1); }), "Error in array index");
  advance(2000);  // both ended
  EXPECT_EQ(getValues(1, 5, 1), (std::vector<float>{0.0f}));
  EXPECT_EQ(getValues(2, 0, 1), (std::vector<float>{0.0f}));
}

TEST_F(TimelineTest, HugeSettingsArrayIsRefusedByName) {
  startWith("fromList [(Clip {clip_interval = (0,100), clip_fx = 3, clip_x = 1},array (0,2147483646) [])]");
  advance(10);
  EXPECT_EQ(failureOf([] { getValues(3, 0, 1); }),
            "the settings of Clip {clip_interval = (0,100), clip_fx = 3, clip_x = 1} ask for 2147483647 elements; "
            "at most 65536 are allowed");
}

TEST_F(TimelineTest, UserRestartRunsInAppendOrder) {
  std::string order;
  addUserRestart([&] { order += "a"; });
  addUserRestart([&] { order += "b"; });
  restart_p();
  userRestart()();
  EXPECT_EQ(order, "abab");
}

TEST_F(TimelineTest, WithoutClipsEveryValueIsZero) {
  restart_p();
  for (int32_t n : {0, 1000, 100000, 260570}) {
    advance(n);
    for (int32_t g = 0; g < nfx; ++g) EXPECT_EQ(getValues(g, 0, 64), std::vector<float>(64, 0.0f));
  }
  EXPECT_EQ(failureOf([] { getValues(nfx, 0, 1); }), "Prelude.(!!): index too large\n");
}
