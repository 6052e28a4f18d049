// The demo directory's own timeline reads and plays through the whole show.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "timeline/clips_file.hpp"
#include "timeline/engine.hpp"
#include "timeline_fixture.hpp"

using namespace timeline;
using namespace timeline_test;

namespace {
std::string demoClipsText() {
  // The path is taken from this source file's own location, so the test finds the demo file from
  // any working directory.
  const auto path = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "demo" / "default.clips";
  std::ifstream in(path, std::ios::binary);
  // If the file is missing this check fails and the returned text is empty.
  EXPECT_TRUE(in.good()) << path;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

// Every demo entry must have settings 0..15, an interval that ends after it starts and lies in
// 0..260571, slots 0..63, and groups exactly 0..3.
TEST_F(TimelineTest, DemoClipsReadAndConvert) {
  const ParsedClipMap m = parseClips(demoClipsText());
  ASSERT_FALSE(m.empty());
  std::set<int32_t> groups;
  for (const auto& [clip, ps] : m) {
    SCOPED_TRACE(showClip(clip));
    EXPECT_EQ(ps.lower, 0);
    EXPECT_EQ(ps.upper, 15);
    EXPECT_EQ(convertSettings(clip, ps).count(), 16);
    EXPECT_LT(clip.start(), clip.end());
    EXPECT_GE(clip.start(), 0);
    EXPECT_LE(clip.end(), 260571);
    EXPECT_GE(clip.clip_x, 0);
    EXPECT_LT(clip.clip_x, 64);
    groups.insert(clip.clip_fx);
  }
  EXPECT_EQ(groups, (std::set<int32_t>{0, 1, 2, 3}));
}

TEST_F(TimelineTest, DemoClipsPlayThroughTheShow) {
  setClipsText(demoClipsText());
  restart_p();
  std::set<float> camera;  // camera.distance: moves with the beat
  // Steps of 17 ms across the show; every value of every group must stay finite.
  for (int32_t n = 0; n <= 260000; n += 17) {
    base::setMilisecs(static_cast<float>(n));
    synchro();
    for (int32_t g = 0; g < nfx; ++g)
      for (float v : getValues(g, 0, 64)) ASSERT_TRUE(std::isfinite(v)) << "n = " << n << " group " << g;
    // Collects distinct camera values over one second to show that slot 10 of group 0 moves.
    if (n >= 40000 && n < 41000) camera.insert(getValues(0, 10, 1)[0]);
  }
  EXPECT_GT(camera.size(), 10u);
  base::setMilisecs(260000.0f);
  synchro();
  // 260000 ms is half-beat 910 in the half-beat table.
  EXPECT_EQ(getDoubleBeatCount(), 910);
}
