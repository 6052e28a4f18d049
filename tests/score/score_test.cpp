// The score compiler against the program's own reader and clip synthesis.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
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
      // Numbers: whole numbers as whole numbers, everything within the range of a float.
      {"0 .. 8 global:camera.fov[99999999999999999999] const 1", "the index in [ ] is a whole number from 0 to 63"},
      {"0 .. 8 eleje:szin1[-0] const 1", "the index in [ ] is a whole number"},
      {"0 .. 8 fraktal:#99999999999999999999 const 1", "not a slot number 0 to 63"},
      {"0 .. 8 global:custom.1 const 1" + std::string(45, '0'), "lies beyond the range of a float"},
      {"0 .. 1/50 global:custom.1 ramp 0 3" + std::string(38, '0'),
       "the clip's speed lies beyond the range of a float"},
      {"0 .. 8 global:custom.1 const 3" + std::string(38, '0') + " flash 3" + std::string(38, '0'),
       "the clip's value at its start lies beyond"},
      {"0 .. 8 global:custom.1 beat 3" + std::string(38, '0') + " flash -3" + std::string(38, '0'),
       "weights add up beyond the range of a float"},
      {"0 .. 8 global:custom.1 const 1/0." + std::string(320, '0') + "1", "is not a number"},
      // A runaway repeat is refused before its clips are made.
      {"0 .. 1/1000 each 1/1000 until 342 global:custom.2 const 1", "clips, more than a show can use (100000)"},
      {"0 .. 0." + std::string(300, '0') + "1 each 0." + std::string(300, '0') + "1 until 600 global:custom.2 const 1",
       "the repeat would make over 10^12 clips"},
  };
  for (const auto& [line, words] : cases) {
    const std::string e = faultOf("0 .. 8 global:custom.1 const 1\n" + line + "\n");
    EXPECT_NE(e.find(words), std::string::npos) << line << " -> '" << e << "'";
    EXPECT_EQ(e.rfind("t.score:2: ", 0), 0u) << line << " -> '" << e << "'";
  }
}

// A score may make up to 100,000 clips (the show makes a few hundred); the line
// that would make more is refused before its clips are made.
TEST(Score, ClipsOfAWholeScoreHaveALimit) {
  std::string text;
  for (int n = 0; n < 25; ++n) text += "0 .. 1/8 each 1/8 until 500 fraktal:#" + std::to_string(n) + " const 1\n";
  EXPECT_EQ(compile(text, "t.score").size(), 100000u);
  EXPECT_EQ(faultOf(text + "0 .. 1 global:custom.1 const 1\n"),
            "t.score:26: the score would make more than 100000 clips, more than a show can use");
}

// compile_score itself, run in a scratch folder of its own.
class Compiler : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/score_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    if (!mounted_.empty()) umount2(mounted_.c_str(), MNT_DETACH);
    std::filesystem::remove_all(dir_);
  }

  struct Result {
    int status = -1;
    std::string err;
  };

  // Runs compile_score with `args` and, when `fileLimit` > 0, a file size limit of that
  // many bytes (a write past it fails with EFBIG); the status and standard error.
  Result run(const std::vector<std::string>& args, rlim_t fileLimit = 0) {
    const std::string errPath = dir_ + "/../" + std::filesystem::path(dir_).filename().string() + ".err";
    std::vector<char*> argv{const_cast<char*>(COMPILE_SCORE)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 2) < 0) _exit(126);
      if (fileLimit > 0) {
        const rlimit r{fileLimit, fileLimit};
        signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(126);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    Result r;
    int st = 0;
    EXPECT_EQ(waitpid(pid, &st, 0), pid);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.err = readFile(errPath.c_str());
    std::filesystem::remove(errPath);
    return r;
  }

  // The file names in `folder`, sorted.
  static std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }

  std::string dir_, mounted_;
};

// A score of `n` clips, about 300 bytes each in the clips file.
std::string manyClips(int n) {
  return "0 .. 1 each 1 until " + std::to_string(n) + " global:custom.1 const 0.25 sine 0.5 over 3\n";
}

// Every failure: status 1 (2 for a wrong call), one line on standard error naming the
// file and the cause, and no output file, whole, partial or beside.
TEST_F(Compiler, FailuresLeaveNoFileAndNameTheCause) {
  struct Case {
    std::string what, score;
    std::vector<std::string> args;  // "@" stands for the scratch folder
    rlim_t fileLimit;
    int status;
    std::string words;
  };
  const std::string big(45, '0');
  const std::vector<Case> cases = {
      {"a device as output", "0 .. 8 global:custom.1 const 1", {"@/t.score", "/dev/full"}, 0, 1,
       "/dev/full: cannot write the clips file: not a regular file"},
      {"a folder as output", "0 .. 8 global:custom.1 const 1", {"@/t.score", "@"}, 0, 1,
       ": cannot write the clips file: not a regular file"},
      {"a missing folder", "0 .. 8 global:custom.1 const 1", {"@/t.score", "@/none/out.clips"}, 0, 1,
       "/none/out.clips: cannot write the clips file: No such file or directory"},
      {"a write that fails", manyClips(400), {"@/t.score", "@/out.clips"}, 8192, 1,
       "/out.clips: cannot write the clips file: File too large"},
      {"a runaway repeat", "0 .. 1/1000 each 1/1000 until 342 global:custom.2 const 1", {"@/t.score", "@/out.clips"}, 0,
       1, "t.score:1: the repeat would make"},
      {"an index out of range", "0 .. 8 global:camera.fov[99999999999999999999] const 1",
       {"@/t.score", "@/out.clips"}, 0, 1, "t.score:1: 'camera.fov[99999999999999999999]': the index in [ ]"},
      {"a value beyond float range", "0 .. 8 global:custom.1 const 1" + big, {"@/t.score", "@/out.clips"}, 0, 1,
       "t.score:1: const's value: '1" + big + "' lies beyond the range of a float"},
      {"a missing score", "", {"@/none.score", "@/out.clips"}, 0, 1,
       "/none.score: cannot read the score: No such file or directory"},
      {"a folder as score", "", {"@", "@/out.clips"}, 0, 1, ": cannot read the score: Is a directory"},
      {"a wrong call", "", {"@/t.score"}, 0, 2, "usage: compile_score SCORE OUT"},
  };
  for (const auto& c : cases) {
    if (!c.score.empty()) write("t.score", c.score + "\n");
    std::vector<std::string> args;
    for (std::string a : c.args) args.push_back(a[0] == '@' ? dir_ + a.substr(1) : a);
    const Result r = run(args, c.fileLimit);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    const auto left = names(dir_);
    EXPECT_TRUE(left.empty() || left == std::vector<std::string>{"t.score"}) << c.what << ": left " << left.back();
    std::filesystem::remove(dir_ + "/t.score");
  }
  struct stat st {};
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/full was replaced";
}

// A failed run leaves an earlier clips file as it was; a good one replaces it whole.
TEST_F(Compiler, OutputIsReplacedWholeOrNotAtAll) {
  write("old.clips", "the clips of an earlier run");
  write("t.score", manyClips(400));
  EXPECT_EQ(run({dir_ + "/t.score", dir_ + "/old.clips"}, 8192).status, 1);
  EXPECT_EQ(readFile((dir_ + "/old.clips").c_str()), "the clips of an earlier run");
  EXPECT_EQ(run({dir_ + "/t.score", dir_ + "/old.clips"}).status, 0);
  EXPECT_EQ(readFile((dir_ + "/old.clips").c_str()), score::clipsText(compile(manyClips(400), "t.score")));
  EXPECT_EQ(names(dir_), (std::vector<std::string>{"old.clips", "t.score"}));
}

// A full disk (a small tmpfs; needs the right to mount, skipped without it).
TEST_F(Compiler, FullDiskLeavesNoFile) {
  const std::string disk = dir_ + "/disk";
  std::filesystem::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  mounted_ = disk;
  write("t.score", manyClips(400));
  const Result r = run({dir_ + "/t.score", disk + "/out.clips"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, disk + "/out.clips: cannot write the clips file: No space left on device\n");
  EXPECT_TRUE(names(disk).empty());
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
