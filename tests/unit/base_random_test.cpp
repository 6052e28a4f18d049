/*
 * Checks the process-wide random tables and the seeded generator. The float and byte tables hold
 * 65536 fixed entries, and the fixRandom lookups index them with a key wrapped into that range.
 * lprandom2 advances a state that the caller owns. The tables are global, so each test fills them
 * through fillOnce before reading them.
 */
#include "base/random.hpp"

#include <gtest/gtest.h>

#include "base/failure.hpp"

namespace {
// The tables are filled once per process, by whichever test comes first.
void fillOnce() {
  // A null float table means the tables are not filled yet, so they are filled only then.
  if (!base::getRandomBufferF()) base::initRandomBuffers();
}
}  // namespace

TEST(RandomTables, TheFixedContent) {
  fillOnce();
  const float* f = base::getRandomBufferF();
  const uint8_t* w = base::getRandomBufferW8();
  ASSERT_NE(f, nullptr);
  ASSERT_NE(w, nullptr);
  // The first four entries are fixed, so any change in how the tables are filled shows up here.
  const float wantF[] = {0.2853809f, 0.253358185f, 0.093468532f, 0.608496904f};
  const uint8_t wantW[] = {24, 12, 169, 168};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f[i], wantF[i]) << i;
    EXPECT_EQ(w[i], wantW[i]) << i;
  }
  // All 65536 entries lie strictly between 0 and 1, and no byte entry is 255.
  for (int i = 0; i < 65536; ++i) {
    ASSERT_GT(f[i], 0.0f);
    ASSERT_LT(f[i], 1.0f);
    ASSERT_NE(w[i], 255);
  }
}

TEST(RandomTables, LookupsMaskTheirKey) {
  fillOnce();
  // -1 reads the same entry as 65535, and 65536 the same as 0.
  EXPECT_EQ(base::fixRandomF(-1), base::fixRandomF(65535));
  EXPECT_EQ(base::fixRandomW8(65536), base::fixRandomW8(0));
  // A list starting at 65535 wraps to entries 0 and 1, and a count of zero or below gives an empty
  // list.
  EXPECT_EQ(base::fixRandomList(65535, 3),
            (std::vector<float>{base::fixRandomF(65535), base::fixRandomF(0), base::fixRandomF(1)}));
  EXPECT_TRUE(base::fixRandomList(10, 0).empty());
  EXPECT_TRUE(base::fixRandomList(10, -5).empty());
  // fixRandomFS rescales the same entry from 0..1 to -1..1 as 2f - 1.
  EXPECT_EQ(base::fixRandomFS(3), 2.0f * base::fixRandomF(3) - 1.0f);
  for (int key = 0; key < 65536; ++key) {
    // Every key gives a value within -1..3 for the bound 4, and the bound 0 gives -1.
    int32_t i = base::fixRandomI(4, key);
    ASSERT_GE(i, -1);
    ASSERT_LE(i, 3);
  }
  EXPECT_EQ(base::fixRandomI(0, 5), -1);
}

TEST(RandomTables, TheGeneratorFromItsFirstDraw) {
  // A fresh state of -1 initialises from 1; the same state gives the same draws.
  int32_t s = -1;
  float a = base::lprandom2(&s);
  EXPECT_GT(s, 0);
  EXPECT_GT(a, 0.0f);
  EXPECT_LT(a, 1.0f);
  int32_t m = INT32_MIN;  // -s overflows: initialises from 1 too
  base::lprandom2(&m);
  EXPECT_GT(m, 0);
  // Two lists from randomListS start with the same draws.
  auto s1 = base::randomListS(), s2 = base::randomListS();
  EXPECT_EQ(s1.take(5), s2.take(5));
  for (float v : base::randomListU().take(1000)) {
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}
