// What the light drivers compute before their uploads: positions, markers and the
// failures of their reads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "failure_of.hpp"
#include "fx/lights.hpp"
#include "math/color.hpp"

namespace {

// Well-formed read lengths: the geometry and colour reads take eight floats and the falloff read
// takes four. The wrong-length cases below fail on seven or nine floats, and on three for falloff.
const std::vector<float> zeros8(8, 0.0f), zeros4(4, 0.0f);

// The first two arguments place a light on a sphere of radius 4, and the third scales the
// distance.
TEST(FxLights, LightPoints) {
  const float d = 4.0f;
  struct Case {
    float turn, tilt;
    Vec3 at;
  };
  // A turn of 0.5 lands on +x and a turn of 1 on -z, so a turn of 1 is half a revolution. A tilt
  // of 1 points straight down to -y.
  for (Case c : {Case{0, 0, {0, 0, d}}, {0, 1, {0, -d, 0}}, {0.5f, 0, {d, 0, 0}}, {1, 0, {0, 0, -d}}}) {
    const Vec3 p = fx::lightPoint(c.turn, c.tilt, 0.0f);
    EXPECT_NEAR(p.x, c.at.x, 1e-5f) << c.turn << " " << c.tilt;
    EXPECT_NEAR(p.y, c.at.y, 1e-5f) << c.turn << " " << c.tilt;
    EXPECT_NEAR(p.z, c.at.z, 1e-5f) << c.turn << " " << c.tilt;
  }
  // The distance is 4 times e raised to the third argument: 4/e ≈ 1.4715 and 4e ≈ 10.873.
  EXPECT_NEAR(fx::lightPoint(0, 0, -1.0f).z, 1.4715178f, 1e-6f);
  EXPECT_NEAR(fx::lightPoint(0, 0, 1.0f).z, 10.873127f, 1e-5f);
}

TEST(FxLights, MarkersOfTheSecondDriver) {
  // Slots 44..46 put the extra marker at turn 0.5 (+x), 52..54 colour it; no uniform sees them.
  std::vector<float> geometry = zeros8, colours = zeros8;
  geometry[4] = 0.5f;
  geometry[7] = 5.0f;
  colours[4] = 1.0f;
  colours[6] = -0.5f;
  fx::LightMarkers m;
  const fx::FlatLights with = fx::flatLights2({geometry, colours, zeros4}, idmtx<Mat4>(), {1, 2, 3}, {1, 0, 0}, 0,
                                              {4, 5, 6}, {0, 1, 0}, 0, &m);
  const fx::FlatLights plain = fx::flatLights2({zeros8, zeros8, zeros4}, idmtx<Mat4>(), {1, 2, 3}, {1, 0, 0}, 0,
                                               {4, 5, 6}, {0, 1, 0}, 0);
  // The marker output has no effect on the uploaded arrays: they match a run with all-zero reads
  // and no marker sink.
  EXPECT_EQ(with.lights, plain.lights);
  EXPECT_EQ(with.colors, plain.colors);
  EXPECT_EQ(with.falloff, plain.falloff);
  // Marker 0 is the first light, marker 1 is the extra marker, and markers 2 and 3 are the two
  // positions passed in.
  ASSERT_EQ(m.npoints, 4);
  EXPECT_EQ(m.points[0], with.lights[0]);
  EXPECT_NEAR(m.points[1].x, 4.0f, 1e-5f);
  EXPECT_EQ(m.lines[1], m.points[1]);
  EXPECT_EQ(m.points[2], (Vec3{1, 2, 3}));
  EXPECT_EQ(m.points[3], (Vec3{4, 5, 6}));
  EXPECT_EQ(m.colors[1], hsl2rgb(1.0f, 0.5f, 0.25f));
  // The fourth marker takes the second passed colour unchanged.
  EXPECT_EQ(m.colors[3], (Vec3{0, 1, 0}));
}

TEST(FxLights, ReadsOfTheWrongLength) {
  const std::vector<float> seven(7, 0.0f), three(3, 0.0f), nine(9, 0.0f);
  const Mat4 I = idmtx<Mat4>();
  // Builds the exact failure text expected for each read. The location string is compared
  // verbatim.
  auto bind = [](const char* where) { return std::string("user error (Pattern match failure in do expression at ") + where + ")"; };
  struct Case {
    std::string got, want;
  };
  const Case cases[] = {
      {failureOf([&] { fx::flatLights({seven, zeros8, zeros4}, I, {1, 1, 1}, {}, {}, 0); }), bind("Effects/Common:237:2-28")},
      {failureOf([&] { fx::flatLights({nine, zeros8, zeros4}, I, {1, 1, 1}, {}, {}, 0); }), bind("Effects/Common:237:2-28")},
      {failureOf([&] { fx::flatLights({zeros8, seven, zeros4}, I, {1, 1, 1}, {}, {}, 0); }), bind("Effects/Common:238:2-28")},
      {failureOf([&] { fx::flatLights({zeros8, zeros8, three}, I, {1, 1, 1}, {}, {}, 0); }), bind("Effects/Common:239:2-14")},
      {failureOf([&] { fx::flatLights2({seven, zeros8, zeros4}, I, {}, {}, 0, {}, {}, 0); }), bind("Effects/Common:283:2-28")},
      {failureOf([&] { fx::flatLights2({zeros8, nine, zeros4}, I, {}, {}, 0, {}, {}, 0); }), bind("Effects/Common:284:2-28")},
      {failureOf([&] { fx::flatLights2({zeros8, zeros8, nine}, I, {}, {}, 0, {}, {}, 0); }), bind("Effects/Common:285:2-14")},
      {failureOf([&] { fx::refmapLights(seven, zeros8, I, {}, 0); }), bind("Effects/Common:505:2-28")},
      {failureOf([&] { fx::refmapLights(zeros8, nine, I, {}, 0); }), bind("Effects/Common:506:2-28")},
      // The geometry read is checked before the colours.
      {failureOf([&] { fx::flatLights({seven, seven, three}, I, {1, 1, 1}, {}, {}, 0); }), bind("Effects/Common:237:2-28")},
  };
  // Each failing read must report its own location. The last case shows that only the first bad
  // read is reported.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
