/*
 * Checks the small numeric, parsing and control helpers of base against fixed expected values.
 * Each test builds its inputs inline and compares exactly, so rounding and edge behaviour are
 * pinned down, not just the typical case. The C-style routines work in place on flat float or byte
 * arrays with explicit strides. Arrays they allocate are released with base::c_misc_free.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/cmisc.hpp"
#include "base/failure.hpp"
#include "base/helpers.hpp"

TEST(Helpers, FractionalParts) {
  // The last case shows the result can reach 1.0: -1e-9 minus floor -1 is 1 - 1e-9, which rounds
  // to 1.0f.
  struct { float x, r; } fs[] = {{2.75f, 0.75f}, {-0.25f, 0.75f}, {3.0f, 0.0f}, {-3.0f, 0.0f}, {-0.000000001f, 1.0f}};
  for (auto c : fs) EXPECT_EQ(base::fracf(c.x), c.r) << c.x;
  EXPECT_EQ(base::frac(-0.5), 0.5);
  // 2^52 + 1 is a whole double, so its fractional part must be exactly zero.
  EXPECT_EQ(base::frac(4503599627370497.0), 0.0);
  EXPECT_TRUE(std::isnan(base::fracf(NAN)));
}

TEST(Helpers, MaybeReadWholeNumbers) {
  // Leading spaces and nested parentheses are accepted; trailing spaces and a plus sign are not.
  // Hex and 0o octal are read, and a value outside the type is refused, yet INT32_MIN itself still
  // parses.
  struct { const char* text; std::optional<int> v; } cases[] = {
      {"42", 42},  {" 42", 42}, {"0x2A", 42}, {"0X2a", 42}, {"(42)", 42}, {"((42))", 42}, {"-42", -42},
      {"(-42)", -42}, {"0o52", 42}, {"42 ", {}}, {"+42", {}}, {"", {}}, {"4.2", {}}, {"4e2", {}},
      {"-", {}},   {"()", {}},  {"(42", {}},   {"2147483648", {}}, {"-2147483648", INT32_MIN},
  };
  for (auto c : cases) EXPECT_EQ(base::maybeRead<int>(c.text), c.v) << '"' << c.text << '"';
  EXPECT_EQ(base::maybeRead<int64_t>("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(base::maybeRead<int64_t>("9223372036854775808"), std::nullopt);
}

TEST(Helpers, FromMaybeFailsWithItsPosition) {
  EXPECT_EQ(base::fromMaybe(std::optional<int>(3)), 3);
  try {
    base::fromMaybe(std::optional<int>());
    FAIL();
  } catch (const base::Failure& f) {
    // The failure message carries a source position and the helper's name; both are checked as
    // substrings.
    EXPECT_NE(std::string(f.what()).find("Control/Ext:27"), std::string::npos);
    EXPECT_NE(std::string(f.what()).find("fromMaybe"), std::string::npos);
  }
}

TEST(Helpers, ActionFormsAndCells) {
  int conds = 0, bodies = 0;
  base::while_([&] { return ++conds <= 2; }, [&] { ++bodies; });
  EXPECT_EQ(conds, 3);
  EXPECT_EQ(bodies, 2);
  std::string log;
  base::Action a = [&] { log += "a"; };
  auto w = [&](base::Action x) -> base::Action { return [&, x] { log += "w"; x(); }; };
  // whenWith(false) runs the action bare and unlessWith(false) runs it wrapped, giving "a" then
  // "wa"; unless1(true) does nothing, hence "awa1".
  base::whenWith(false, w, a)();
  base::unlessWith(false, w, a)();
  base::when1(true, [&] { log += "1"; return 5; });
  base::unless1(true, [&] { log += "X"; });
  EXPECT_EQ(log, "awa1");
  base::Cell<std::pair<int, float>> cell({1, 2.0f});
  base::replaceSnd2(cell, 3.0f);
  EXPECT_EQ(cell.read(), (std::pair<int, float>{1, 3.0f}));
  base::Cell<std::tuple<int, int, int>> t({1, 2, 3});
  base::replaceThd3(t, 9);
  EXPECT_EQ(t.read(), std::make_tuple(1, 2, 9));
  EXPECT_TRUE(base::maplift2([](int x) { return x * 2; }, std::vector<std::pair<int, int>>{}).empty());
  EXPECT_EQ(base::liftTriple([](int x) { return x + 1; }, std::make_tuple(1, 2, 3)), std::make_tuple(2, 3, 4));
}

TEST(NumericHelpers, LogarithmsAndPowers) {
  // log2discr rounds down and gives -1 for 0; log2up rounds up.
  struct { int32_t a, discr; } d[] = {{0, -1}, {1, 0}, {2, 1}, {3, 1}, {1024, 10}};
  for (auto c : d) EXPECT_EQ(base::log2discr(c.a), c.discr) << c.a;
  struct { int32_t a, up; } u[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}};
  for (auto c : u) EXPECT_EQ(base::log2up(c.a), c.up) << c.a;
  struct { int32_t a, p; } p[] = {{1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {65, 128}, {1 << 30, 1 << 30}};
  for (auto c : p) EXPECT_EQ(base::nextpoweroftwo(c.a), c.p) << c.a;
}

TEST(NumericHelpers, ExtendToPowerOfTwo) {
  std::vector<uint8_t> src(3 * 5 * 4);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i + 1);
  int32_t w = 0, h = 0;
  // 3x5 pixels of 4 bytes grow to 4x8: each 12-byte row is copied into a 16-byte row, and the rest
  // is zero.
  uint8_t* out = base::c_extendpoweroftwo(src.data(), 3, 5, 4, &w, &h);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t want = (y < 5 && x < 12) ? src[static_cast<size_t>(y * 12 + x)] : 0;
      EXPECT_EQ(out[y * 16 + x], want) << y << "," << x;
    }
  base::c_misc_free(out);
  EXPECT_EQ(base::c_extendpoweroftwo(src.data(), 0, 5, 4, &w, &h), nullptr);
}

TEST(NumericHelpers, LightingAndTransform) {
  // Two triangles' worth of vertices: normal along the light, and facing away.
  std::vector<float> v(6 * 6, 0.0f);
  for (int i = 0; i < 6; ++i) v[static_cast<size_t>(i * 6 + 5)] = i < 3 ? 1.0f : -1.0f;
  // Vertices are 6 floats; the first three face the light and get 1.0, the ones facing away get
  // 0.1.
  base::c_shade_gray(v.data(), 2, 6, 3, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(v[3], 1.0f);
  EXPECT_EQ(v[4], 1.0f);
  EXPECT_EQ(v[3 * 6 + 3], 0.1f);
  float light[6] = {0, 0, 1, 0.5f, 1.0f, 2.0f};
  float n[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  float col[9];
  base::c_shade_onelight(1, n, 3, col, 3, light);
  EXPECT_EQ(col[0], 0.5f);
  EXPECT_EQ(col[2], 2.0f);
  base::c_shade_manylights(1, n, 3, col, 3, light, 0);
  EXPECT_EQ(col[1], 0.0f);
  float m[16] = {2, 0, 0, 9, 0, 3, 0, 9, 0, 0, 4, 9, 10, 20, 30, 9};
  float p[6] = {1, 1, 1, 1, 2, 3};
  // The matrix is read by columns with the translation in m[12..14]; for (1,2,3): 2+10=12,
  // 6+20=26, 12+30=42.
  base::c_act4(m, 2, p, 3, p, 3);  // in place
  EXPECT_EQ(std::vector<float>(p, p + 6), (std::vector<float>{12, 23, 34, 12, 26, 42}));

  // Sums are carried in double and rounded once: 1 + 2^-24 + 2^-24 is 1 + 2^-23,
  // where float steps would lose both small terms.
  const float tiny = std::ldexp(1.0f, -24), sum = 1.0f + std::ldexp(1.0f, -23);
  float mt[16] = {1, 0, 0, 0, tiny, 0, 0, 0, tiny, 0, 0, 0, 0, 0, 0, 1};
  float q[3] = {1, 1, 1};
  base::c_act4(mt, 1, q, 3, q, 3);
  EXPECT_EQ(q[0], sum);
  float lights[18] = {0, 0, 1, 1, 0, 0, 0, 0, 1, tiny, 0, 0, 0, 0, 1, tiny, 0, 0};
  base::c_shade_manylights(1, n, 3, col, 3, lights, 3);
  EXPECT_EQ(col[0], sum);
}
