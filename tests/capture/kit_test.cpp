// The capture tool's pure parts: the command line, the frame history of a moment,
// timing summaries and the pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "compare.hpp"
#include "options.hpp"
#include "sheet.hpp"

namespace {

// Wraps parseOptions so that each test can write its arguments as a braced list of strings.
capture::Parsed parse(std::vector<std::string> a) { return capture::parseOptions(a); }

TEST(CaptureOptions, MomentsRangesAndValues) {
  // Mixes the spaced form with the joined form (--ms=36571,5): 64:80:8 reads as first, last and
  // step and gives beats 64, 72 and 80, while 3:3 gives the single beat 3.
  auto p = parse({"--beats", "64:80:8", "--ms=36571,5", "--beats", "3:3", "--size", "160x90", "--warmup", "17",
                  "--fps", "30", "--check-finite", "--profile", "--repeat", "5", "--out", "o", "--sheet", "s.png"});
  ASSERT_EQ(p.error, "");
  const auto& o = p.options;
  std::vector<std::string> names;
  for (const auto& m : o.moments) names.push_back(m.fileName());
  // Beat ranges are inclusive, in the order given; --ms times follow them.
  EXPECT_EQ(names, (std::vector<std::string>{"beat-064.png", "beat-072.png", "beat-080.png", "beat-003.png",
                                             "ms-0036571.png", "ms-0000005.png"}));
  // Beat 64 at 105 beats a minute is 64 * 60000 / 105, about 36571.4 ms, so the --ms moment 36571
  // falls just before it.
  EXPECT_DOUBLE_EQ(o.moments[0].timeMs(), 64 * 60000.0 / 105.0);
  EXPECT_DOUBLE_EQ(o.moments[4].timeMs(), 36571.0);
  EXPECT_EQ(o.width, 160);
  EXPECT_EQ(o.height, 90);
  EXPECT_DOUBLE_EQ(o.warmupMs, 17.0);
  EXPECT_DOUBLE_EQ(o.fps, 30.0);
  EXPECT_TRUE(o.checkFinite && o.profile);
  EXPECT_EQ(o.repeat, 5);
  EXPECT_EQ(o.outDir.value_or(""), "o");
  EXPECT_EQ(o.sheet.value_or(""), "s.png");

  // With only a moment given, every other option keeps its default: a 1280x720 picture, 1000 ms of
  // warm-up at 60 fps, and no output folder, sheet, finiteness check or profiling.
  auto d = parse({"--ms", "0"}).options;
  EXPECT_EQ(d.width, 1280);
  EXPECT_EQ(d.height, 720);
  EXPECT_DOUBLE_EQ(d.warmupMs, 1000.0);
  EXPECT_DOUBLE_EQ(d.fps, 60.0);
  EXPECT_FALSE(d.outDir || d.sheet || d.checkFinite || d.profile);
}

TEST(CaptureOptions, BadArgumentsAreNamed) {
  // Each case pairs an argument list with words that its error must contain. Only a part of the
  // text is matched, so the wording around it may change; an empty argument list fails for want of
  // moments.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--beats", "0:1:1", "-x"}, "unknown option '-x'"},
      {{"beats"}, "unknown option 'beats'"},
      {{"--beats", "5:1:1"}, "runs backwards"},
      {{"--beats", "0:601:1"}, "--beats wants"},
      {{"--beats", "0:1:0"}, "--beats wants"},
      {{"--beats", "0:1:1:1"}, "--beats wants"},
      {{"--beats", ":1"}, "--beats wants"},
      {{"--beats", "+1:2"}, "--beats wants"},
      {{"--ms", "1,"}, "--ms wants"},
      {{"--ms", "10000000"}, "--ms wants"},
      {{"--ms", "1.5"}, "--ms wants"},
      {{"--ms", "1", "--size", "0x10"}, "--size wants"},
      {{"--ms", "1", "--size", "10x10x1"}, "--size wants"},
      {{"--ms", "1", "--warmup", "-1"}, "--warmup wants"},
      {{"--ms", "1", "--warmup", "1e3"}, "--warmup wants"},
      {{"--ms", "1", "--fps", "nan"}, "--fps wants"},
      {{"--ms", "1", "--repeat", "0"}, "--repeat wants"},
      {{"--ms", "1", "--out"}, "--out needs a value"},
      {{"--ms", "1", "--out="}, "--out needs a folder"},
      {{"--ms", "1", "--profile=yes"}, "takes no value"},
      {{}, "no moments"},
  };
  for (const auto& [args, words] : cases) {
    const std::string e = parse(args).error;
    EXPECT_NE(e.find(words), std::string::npos) << "error '" << e << "' lacks '" << words << "'";
    // Every error is a single line, with no newline anywhere in it.
    EXPECT_EQ(e.find('\n'), std::string::npos);
  }
}

TEST(CaptureOptions, FrameHistoryEndsOnTheMoment) {
  // 1000 ms at 60 fps: 60 frames before the moment, 1000/60 ms apart.
  auto t = capture::frameTimes(5000.0, 1000.0, 60.0);
  // There are 61 times: the moment itself plus 60 earlier frames, the first at 5000 - 1000 = 4000.
  ASSERT_EQ(t.size(), 61u);
  EXPECT_FLOAT_EQ(t.front(), 4000.0f);
  EXPECT_NEAR(t[1] - t[0], 1000.0 / 60.0, 1e-3);
  EXPECT_EQ(t.back(), 5000.0f);
  // One frame of history at 60 fps, none without warm-up; never before the start.
  EXPECT_EQ(capture::frameTimes(5000.0, 17.0, 60.0).size(), 2u);
  EXPECT_EQ(capture::frameTimes(5000.0, 0.0, 60.0), std::vector<float>{5000.0f});
  // At 20 ms there is room for only one earlier frame (20 - 16.7 = 3.3; one more would be
  // negative), so the history holds just two times.
  auto early = capture::frameTimes(20.0, 1000.0, 60.0);
  EXPECT_EQ(early.size(), 2u);
  EXPECT_GE(early.front(), 0.0f);
}

TEST(CaptureSummary, MedianP95Max) {
  // Sorted, the values run 1..5: the median is the third, 3, and with five samples the 95th
  // percentile lands on the largest.
  auto s = capture::summarize({5, 1, 4, 2, 3});
  EXPECT_EQ(s.median, 3);
  EXPECT_EQ(s.p95, 5);
  EXPECT_EQ(s.max, 5);
  // An even count averages the two middle values: (1 + 2) / 2 = 1.5.
  EXPECT_EQ(capture::summarize({1, 2}).median, 1.5);
  std::vector<double> hundred;
  for (int i = 1; i <= 100; ++i) hundred.push_back(i);
  // For the values 1..100 the 95th percentile is exactly 95.
  EXPECT_EQ(capture::summarize(hundred).p95, 95);
  EXPECT_EQ(capture::summarize({}).max, 0);
}

TEST(CapturePictures, ReadbackShrinkAndSheet) {
  // A 4x2 readback, bottom row first: the top row of the picture is its second row.
  std::vector<uint8_t> rgba(4 * 2 * 4, 0);
  // Index (4 + x) * 4 is the red byte of pixel x in readback row 1, which becomes the top row of
  // the picture.
  for (int x = 0; x < 4; ++x) rgba[(4 + x) * 4] = 200;  // top row red
  capture::Rgb img = capture::fromReadback(rgba, 4, 2);
  // The result is RGB at three bytes a pixel: px[0] is the top-left red and px[12] the first pixel
  // of the bottom row.
  EXPECT_EQ(img.px[0], 200);
  EXPECT_EQ(img.px[4 * 3], 0);
  // Halving averages 2x2 boxes.
  capture::Rgb half = capture::shrink(img, 2);
  ASSERT_EQ(half.w, 2);
  ASSERT_EQ(half.h, 1);
  // The left 2x2 box holds two reds of 200 and two of 0: (200 + 200 + 0 + 0) / 4 = 100.
  EXPECT_EQ(half.px[0], 100);

  // Seven entries, three to a row: three rows of cells, labels drawn under each.
  capture::Rgb white{8, 4, std::vector<uint8_t>(8 * 4 * 3, 255)};
  std::vector<capture::SheetEntry> entries(7, capture::SheetEntry{white, {"beat 1", "x"}});
  capture::Rgb sheet = capture::contactSheet(entries, 3);
  capture::Rgb one = capture::contactSheet({entries[0]}, 3);
  // Seven entries at three per row give three columns and three rows, so the width and the height
  // each grow by two cells over the one-entry sheet.
  EXPECT_GT(sheet.w, 3 * 8);
  EXPECT_EQ(sheet.w - one.w, 2 * (one.w - 8));  // one cell is the single sheet less its margin
  EXPECT_EQ(sheet.h - one.h, 2 * (one.h - 8));
  size_t bright = 0;
  // This counts channel values above 128. The white thumbnail alone gives 8 * 4 * 3 = 96, so any
  // more than that must come from the label.
  for (size_t i = 0; i < one.px.size(); ++i) bright += one.px[i] > 128;
  EXPECT_GT(bright, 8u * 4 * 3) << "the label draws something besides the thumbnail";
}

TEST(CapturePictures, FolderComparison) {
  namespace fs = std::filesystem;
  // The test starts from an empty folder under the test temp directory, so files left by an
  // earlier run cannot add frames.
  const fs::path root = fs::path(::testing::TempDir()) / "capture_compare";
  fs::remove_all(root);
  fs::create_directories(root / "a");
  fs::create_directories(root / "b");
  const capture::Rgb grey{4, 2, std::vector<uint8_t>(4 * 2 * 3, 100)};
  capture::Rgb spot = grey, shade = grey;
  spot.px[5] = 103;                             // one channel 3 levels off: mean 3/24
  for (auto& v : shade.px) v = 102;             // every channel 2 levels off: mean 2
  const auto put = [&](const char* dir, const char* name, const capture::Rgb& img) {
    ASSERT_EQ(capture::writePng((root / dir / name).string(), img), "");
  };
  // Three names match: an equal pair, a pair one channel apart, and a pair with every channel
  // apart. The largest single channel difference and the largest mean difference therefore come
  // from different frames.
  put("a", "beat-001.png", grey), put("b", "beat-001.png", grey);
  put("a", "beat-002.png", grey), put("b", "beat-002.png", spot);
  put("a", "beat-003.png", grey), put("b", "beat-003.png", shade);
  capture::FolderDifference d = capture::compareFolders((root / "a").string(), (root / "b").string());
  EXPECT_TRUE(d.problems.empty());
  EXPECT_EQ(d.frames, 3);
  EXPECT_EQ(d.maxChannel, 3);
  EXPECT_EQ(d.maxChannelAt, "beat-002.png");
  EXPECT_DOUBLE_EQ(d.maxMean, 2.0);
  EXPECT_EQ(d.maxMeanAt, "beat-003.png");

  // A frame on one side only, a frame of another size and a missing folder are named.
  put("a", "beat-004.png", grey), put("b", "beat-005.png", grey);
  put("a", "beat-006.png", grey), put("b", "beat-006.png", capture::Rgb{2, 2, std::vector<uint8_t>(12, 100)});
  d = capture::compareFolders((root / "a").string(), (root / "b").string());
  // Only beat-001 to beat-003 still pair up at the same size, so three frames are compared. The
  // problems are expected in this order: the file only in b, then the file only in a, then the
  // size mismatch with both sizes named.
  EXPECT_EQ(d.frames, 3);
  ASSERT_EQ(d.problems.size(), 3u);
  EXPECT_NE(d.problems[0].find("beat-005.png: only in"), std::string::npos);
  EXPECT_NE(d.problems[1].find("beat-004.png: only in"), std::string::npos);
  EXPECT_NE(d.problems[2].find("beat-006.png: cannot compare (4x2 and 2x2)"), std::string::npos);
  // A missing second folder is reported as a problem, and no frames are counted.
  d = capture::compareFolders((root / "a").string(), (root / "none").string());
  EXPECT_FALSE(d.problems.empty());
  EXPECT_EQ(d.frames, 0);
  fs::remove_all(root);
}

}  // namespace
