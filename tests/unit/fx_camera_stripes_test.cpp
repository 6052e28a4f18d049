// The camera's parameters and the stripe list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "failure_of.hpp"
#include "fx/camera.hpp"
#include "fx/stripes.hpp"
#include "fx_fixture.hpp"

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

std::vector<float> cam(float vertaxis, float updown, float distance, float fov, float roll = 0.0f,
                       float horizon = 0.0f) {
  return {horizon, vertaxis, updown, distance, fov, 0.0f, 0.0f, 0.0f, roll};
}

TEST(FxCamera, NineZeros) {
  const fx::CameraParams p = fx::cameraParams(cam(0, 0, 0, 0));
  EXPECT_EQ(p.fov, 50.0f);
  EXPECT_EQ(p.distance, 5.0f);
  EXPECT_EQ(p.rollDeg, 0.0f);
  EXPECT_EQ(p.updownDeg, 0.0f);
  EXPECT_EQ(p.vertaxisDeg, 0.0f);
  EXPECT_EQ(p.rotation, idmtx<Mat4>());
  // The first value is never read.
  const fx::CameraParams q = fx::cameraParams(cam(0, 0, 0, 0, 0, NaN));
  EXPECT_EQ(q.fov, 50.0f);
  EXPECT_EQ(q.rotation, idmtx<Mat4>());
}

TEST(FxCamera, FieldOfViewAndDistanceBounds) {
  struct Case {
    float control, fov, distance;
  };
  const Case cases[] = {
      {-1.0f, 10.0f, 0.1f},   {-1.25f, 10.0f, 0.1f}, {-0.99f, 10.4f, 0.1f}, {0.0f, 50.0f, 5.0f},
      {1.0f, 90.0f, 10.0f},   {1.75f, 120.0f, 13.75f}, {2.0f, 120.0f, 15.0f},
  };
  for (const Case& c : cases) {
    const fx::CameraParams p = fx::cameraParams(cam(0, 0, c.control, c.control));
    EXPECT_FLOAT_EQ(p.fov, c.fov) << c.control;
    EXPECT_FLOAT_EQ(p.distance, c.distance) << c.control;
  }
  // Not-a-number: the field of view passes unchanged, the distance takes its bound.
  const fx::CameraParams p = fx::cameraParams(cam(0, 0, NaN, NaN));
  EXPECT_TRUE(std::isnan(p.fov));
  EXPECT_EQ(p.distance, 0.1f);
}

TEST(FxCamera, TurnsAndTheirMatrix) {
  const fx::CameraParams roll = fx::cameraParams(cam(0, 0, 0, 0, 1.0f));
  EXPECT_EQ(roll.rollDeg, -180.0f);
  EXPECT_EQ(roll.rotation, m4_rotate(3.1415927f, vecz));
  const fx::CameraParams tilt = fx::cameraParams(cam(0.5f, 1.0f, 0, 0));
  EXPECT_EQ(tilt.updownDeg, -90.0f);
  EXPECT_EQ(tilt.vertaxisDeg, -90.0f);
  // Roll first, then tilt, then turn, grouped (Rz Rx) Ry.
  const fx::CameraParams all = fx::cameraParams(cam(0.3f, -0.4f, 0, 0, 0.7f));
  const float pi = 3.1415927f;
  EXPECT_EQ(all.rotation, (m4_rotate(0.7f * pi, vecz) * m4_rotate((-0.4f * pi) * 0.5f, vecx)) *
                              m4_rotate(0.3f * pi, vecy));
  // The target: x as given, y and z reversed.
  const fx::CameraParams t = fx::cameraParams(std::vector<float>{0, 0, 0, 0, 0, 1, 2, 3, 0});
  EXPECT_EQ(t.target, (Vec3{1, -2, -3}));
}

TEST(FxCamera, OnlyNineValues) {
  const char* msg = "Effects/Common:(165,0)-(184,9): Non-exhaustive patterns in function camera''";
  EXPECT_EQ(failureOf([] { fx::cameraParams(std::vector<float>(8, 0.0f)); }), msg);
  EXPECT_EQ(failureOf([] { fx::cameraParams(std::vector<float>(10, 0.0f)); }), msg);
  EXPECT_EQ(failureOf([] { fx::cameraParams(std::vector<float>{}); }), msg);
}

// ---- stripes

fx::Csik stripe(float death, float x) { return {death, x, true, 0.5f}; }

TEST(FxStripes, ListKeepsOrderExpiresAndCaps) {
  fx::StripeList l;
  l.update(0.0f, stripe(100.0f, 0.1f));
  l.update(0.0f, stripe(50.0f, 0.2f));
  l.update(0.0f, stripe(200.0f, 0.3f));
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l.items()[0].csik_xcoord, 0.3f);  // newest first
  EXPECT_EQ(l.items()[2].csik_xcoord, 0.1f);
  // A death equal to the update's time removes; the order of the rest stays.
  l.update(50.0f, std::nullopt);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l.items()[0].csik_xcoord, 0.3f);
  EXPECT_EQ(l.items()[1].csik_xcoord, 0.1f);
  l.update(100.0f, stripe(100.0f, 0.4f));  // a new stripe joins after the filter, whatever its death
  EXPECT_EQ(l.size(), 2u);
  EXPECT_EQ(l.items()[0].csik_xcoord, 0.4f);

  // A clock that stands still: every frame adds, nothing expires; the newest 512 stay.
  fx::StripeList held;
  for (int i = 0; i < 600; ++i) held.update(5.0f, stripe(1e9f, static_cast<float>(i)));
  ASSERT_EQ(held.size(), fx::StripeList::capacity);
  EXPECT_EQ(held.items().front().csik_xcoord, 599.0f);
  EXPECT_EQ(held.items().back().csik_xcoord, 88.0f);
  held.clear();
  EXPECT_TRUE(held.empty());
}

class FxStripesSpawn : public fx_test::FxTest {};

TEST_F(FxStripesSpawn, SpawnRuleFromTheTable) {
  // frequency, count, lifetime, fade (mapped)
  for (int32_t T : {0, 1234, 65530, -7}) {
    const float t = static_cast<float>(T) + 0.25f;
    const auto key = [&](int off) { return R()[static_cast<uint32_t>(T + off) & 0xFFFFu]; };
    const std::vector<float> always{1.0f, 0.3f, 0.5f, 0.75f};
    const auto s = fx::stripeSpawn(false, always, t);
    ASSERT_TRUE(s.has_value()) << T;
    EXPECT_EQ(s->csik_death, (t + 0.5f * 800.0f) + (key(149) - 0.5f) * 250.0f);
    EXPECT_EQ(s->csik_xcoord, (2.0f * key(143) - 1.0f) * 0.98f);
    EXPECT_FALSE(s->csik_isblack);
    EXPECT_EQ(s->csik_fade, 0.75f);
    // Black and white in one frame share the keys, so the same place and death.
    const auto b = fx::stripeSpawn(true, always, t);
    EXPECT_EQ(b->csik_xcoord, s->csik_xcoord);
    EXPECT_EQ(b->csik_death, s->csik_death);
    EXPECT_FALSE(fx::stripeSpawn(true, std::vector<float>{0.0f, 1, 1, 1}, t).has_value());
    // The spawn draw against the frequency.
    const float f = key(140);
    EXPECT_FALSE(fx::stripeSpawn(true, std::vector<float>{f, 0, 0, 0}, t).has_value());
    EXPECT_TRUE(fx::stripeSpawn(true, std::vector<float>{std::nextafter(f, 2.0f), 0, 0, 0}, t).has_value());
  }
  // A clock beyond 32 bits or not a number still gives valid keys.
  for (float t : {std::numeric_limits<float>::quiet_NaN(), 1e20f, -1e20f})
    EXPECT_TRUE(fx::stripeSpawn(true, std::vector<float>{1, 0, 0, 0}, t).has_value());
}

TEST_F(FxStripesSpawn, UpdateOrderAndLengthCheck) {
  fx::StripeList l;
  const std::vector<float> v{1.0f, 0.0f, 0.5f, 0.5f};
  fx::updateStripes(l, true, v, 1000.0f);
  fx::updateStripes(l, false, v, 1000.0f);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_FALSE(l.items()[0].csik_isblack);  // the white one of this frame, then the black
  EXPECT_TRUE(l.items()[1].csik_isblack);
  const char* msg = "Effects/Common:(348,0)-(366,27): Non-exhaustive patterns in function csikok'";
  EXPECT_EQ(failureOf([&] { fx::updateStripes(l, true, std::vector<float>{1, 1, 1}, 0.0f); }), msg);
  EXPECT_EQ(failureOf([&] { fx::updateStripes(l, true, std::vector<float>{1, 1, 1, 1, 1}, 0.0f); }), msg);
  EXPECT_EQ(l.size(), 2u);
  // Lifetime 0 lives at most 125 ms; frequency 0 never adds.
  fx::StripeList z;
  for (int T = 0; T < 2000; ++T) fx::updateStripes(z, true, std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}, T);
  for (const fx::Csik& s : z.items()) EXPECT_LE(s.csik_death, 1999.0f + 125.0f);
  EXPECT_LE(z.size(), 126u);
  fx::StripeList none;
  for (int T = 0; T < 500; ++T) fx::updateStripes(none, true, std::vector<float>{0, 1, 1, 1}, T);
  EXPECT_TRUE(none.empty());
}

TEST_F(FxStripesSpawn, CellOfAStripe) {
  for (int32_t T : {0, 99, -5, INT32_MAX})
    for (std::size_t i : {0u, 1u, 511u}) {
      const uint32_t key = (static_cast<uint32_t>(T) + 216u + 19u * static_cast<uint32_t>(i)) & 0xFFFFu;  // masked here
      EXPECT_EQ(fx::stripeCell(T, i), base::fixRandomI(8, static_cast<int32_t>(key)));
    }
}

}  // namespace
