// What the two knot scenes work out before they draw: knot choice, camera values, lights,
// 4-D turn, tube radius and the growth of the growing tube, at chosen times.
#include <gtest/gtest.h>

#include <cmath>

#include "failure_of.hpp"
#include "knots/build.hpp"
#include "knots/scenes.hpp"

using namespace knots;

namespace {

// The music time at a beat position (105 beats a minute), a little past it.
float msAtBeat(double beat) { return float(beat * 60000.0 / 105.0 + 0.5); }

const std::array<float, 8> kModular{0.1f, -0.2f, 0.3f, 9, 9, 9, 1.0f, 9};
const std::array<float, 8> kCam1{1, 2, 3, 4, 5, 6, 7, 8};
const std::array<float, 8> kCam2{0.5f, 0.25f, -1, 2, 0, 1, -2, 0.125f};

TEST(KnotGrowingScene, BarsChooseKnotAndCameraSign) {
  struct Case {
    int32_t bar, knot;
    float sign;
  };
  for (const Case c : {Case{44, 1, 1}, Case{45, 2, -1}, Case{46, 3, 1}, Case{47, 4, -1}, Case{48, 1, 1}, Case{51, 4, -1}}) {
    const GrowingPlan p = growingPlan(msAtBeat(4.0 * c.bar), c.bar, kModular, kCam1, kCam2);
    EXPECT_EQ(p.knot, c.knot) << c.bar;
    EXPECT_EQ(p.camera[0], 0.0f);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p.camera[i + 1], kCam1[i] + c.sign * kCam2[i]) << c.bar << " " << i;
    EXPECT_EQ(p.a, 0.1f);
    EXPECT_EQ(p.b, -0.2f);
    EXPECT_EQ(p.c, 0.3f);
    EXPECT_NEAR(p.radius, 0.05f * 2.7182817f, 1e-7f);
    EXPECT_EQ(p.nearFar, (std::pair{1.0f, 10.0f}));
  }
}

TEST(KnotGrowingScene, TheTubeGrowsThroughFourFifthsOfTheBar) {
  // Bar 44 starts at beat 176; the growth is 1.25 times the bar's fraction.
  struct Case {
    double beat;
    float growth;
  };
  for (const Case c : {Case{176.0, 0.0f}, Case{177.0, 0.3125f}, Case{178.0, 0.625f}, Case{179.2, 1.0f}, Case{179.9, 1.21875f}}) {
    const GrowingPlan p = growingPlan(msAtBeat(c.beat), 44, kModular, kCam1, kCam2);
    EXPECT_NEAR(p.growth, c.growth, 5e-4f) << c.beat;
  }
  // Strips drawn: min(n, floor(g n)).
  EXPECT_EQ(grownStrips(200, 0.5f), 100);
  EXPECT_EQ(grownStrips(200, 0.499f), 99);
  EXPECT_EQ(grownStrips(200, 0.0f), 0);
  EXPECT_EQ(grownStrips(200, 1.0f), 200);
  EXPECT_EQ(grownStrips(200, 1.2f), 200);
  EXPECT_EQ(grownStrips(200, std::nanf("")), 0);
}

TEST(KnotGrowingScene, GrowingKeepsTheRangeArrays) {
  const Modular k = mkModularFrom({}, std::vector<Frame4D>(10), 16);
  mesh::VtxAr va;
  va.elems_p = k.modular_elems_p;
  const mesh::Elems_p& src = k.modular_elems_p->at(GL_QUAD_STRIP);
  for (const auto& [x, want] : {std::pair{1.0f, 10}, std::pair{0.0f, 0}, std::pair{2.0f, 10}, std::pair{0.35f, 3}}) {
    const mesh::VtxAr g = vaCsoNovekszikHekk(va, x);
    const mesh::Elems_p& e = g.elems_p->at(GL_QUAD_STRIP);
    EXPECT_EQ(e.primcnt, want) << x;
    EXPECT_EQ(e.first_p.get(), src.first_p.get());
    EXPECT_EQ(e.count_p.get(), src.count_p.get());
  }
  EXPECT_EQ(src.primcnt, 10);  // the knot's own ranges stay whole
  mesh::VtxAr none;
  EXPECT_NE(failureOf([&] { vaCsoNovekszikHekk(none, 1.0f); }), "");
  mesh::VtxAr two = va;
  two.elems_p = mesh::shareElemsP({{GL_QUAD_STRIP, src}, {GL_TRIANGLES, src}});
  EXPECT_NE(failureOf([&] { vaCsoNovekszikHekk(two, 1.0f); }), "");
}

const OpeningLights kLights{0.75f, -0.25f, {0.8f, 0.4f, 0.2f, 0.0f}, -0.5f, 0.25f, {0.1f, 0.2f, 1.0f, 1.0f}};
const std::array<float, 9> kCamera{0.5f, 0.3f, -0.2f, 0.1f, 0.0f, 1, 2, 3, 0.7f};

TEST(KnotOpeningScene, CameraMirrorsFromBeat112) {
  const std::array<float, 3> custom{0, 0, 0};
  struct Case {
    int32_t doubleBeat, beat;
    bool negated;
  };
  for (const Case c : {Case{-1, -1, false}, Case{222, 111, false}, Case{223, 111, false}, Case{224, 112, true}, Case{255, 127, true}}) {
    const OpeningPlan p = openingPlan(c.doubleBeat, msAtBeat(c.beat), kLights, custom, kModular, kCamera);
    EXPECT_EQ(p.beat, c.beat);
    EXPECT_EQ(p.camera[1], c.negated ? -0.3f : 0.3f) << c.doubleBeat;
    for (int i : {0, 2, 3, 4, 5, 6, 7, 8}) EXPECT_EQ(p.camera[i], kCamera[i]);
    EXPECT_EQ(p.nearFar, (std::pair{1.0f, 10.0f}));
  }
}

TEST(KnotOpeningScene, LightsFromTheArgumentsAndCustomSlots) {
  struct Case {
    std::array<float, 3> custom;
    float s1, s2, falloff;
  };
  for (const Case c : {Case{{-1, 1, -1}, 0, 1, 0}, Case{{1, 0, 1}, 1, 0.5f, 1}, Case{{3, -3, 0}, 2, -1, 0.5f}}) {
    const OpeningPlan p = openingPlan(200, msAtBeat(100), kLights, c.custom, kModular, kCamera);
    EXPECT_EQ(p.position1, (Vec3{3.0f, 2.0f, 2.5f}));
    EXPECT_EQ(p.position2, (Vec3{-2.0f, -2.0f, 2.5f}));
    EXPECT_EQ(p.colour1, (Vec3{0.8f * c.s1, 0.4f * c.s1, 0.2f * c.s1}));  // alpha plays no part
    EXPECT_EQ(p.colour2, (Vec3{0.1f * c.s2, 0.2f * c.s2, 1.0f * c.s2}));
    EXPECT_EQ(p.falloff, c.falloff);
  }
}

TEST(KnotOpeningScene, KnotByBarAndTubeFromControls) {
  const std::array<float, 3> custom{0, 0, 0};
  // Bars 25 and 29 (beats 100..103 and 116..119) show knot 1; every other bar knot 0.
  for (int beat = 96; beat < 128; ++beat) {
    const OpeningPlan p = openingPlan(2 * beat, msAtBeat(beat + 0.5), kLights, custom, kModular, kCamera);
    EXPECT_EQ(p.bar, beat / 4);
    EXPECT_EQ(p.knot, (beat / 4) % 4 == 1 ? 1 : 0) << beat;
  }
  std::array<float, 8> thin = kModular;
  thin[6] = 0;
  EXPECT_EQ(openingPlan(200, 0, kLights, custom, thin, kCamera).radius, 0.05f);
  const OpeningPlan p = openingPlan(200, 0, kLights, custom, kModular, kCamera);
  EXPECT_NEAR(p.radius, 0.1359141f, 1e-6f);
  EXPECT_EQ(p.a, 0.1f);
  EXPECT_EQ(p.c, 0.3f);
}

TEST(KnotScenes, ControlListsAreBoundByLength) {
  const std::vector<float> seven(7), eight(8), nine(9);
  EXPECT_EQ(failureOf([&] { bindExactly<8>(seven, kGrowingControlsSite); }),
            "user error (Pattern match failure in do expression at Effects/Modular:347:2-36)");
  EXPECT_EQ(failureOf([&] { bindExactly<8>(nine, kOpeningControlsSite); }),
            "user error (Pattern match failure in do expression at Effects/Modular:412:2-48)");
  EXPECT_EQ(failureOf([&] { bindExactly<8>(eight, kOpeningControlsSite); }), "");
  EXPECT_EQ(failureOf([&] { bindExactly<9>(eight, kOpeningCameraSite); }),
            "user error (Pattern match failure in do expression at Effects/Modular:417:2-62)");
  EXPECT_EQ(failureOf([&] { bindExactly<3>(std::vector<float>(4), kOpeningCustomSite); }),
            "user error (Pattern match failure in do expression at Effects/Modular:406:2-13)");
}

}  // namespace
