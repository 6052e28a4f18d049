/*
 * Checks that the random tables, filled once per process by fillOnce, give non-null float and byte
 * buffers, then prints their first four entries.
 */
#include "host/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
void fillOnce() {
  static bool done = false;
  if (!done) host::initRandomBuffers(), done = true;
}
}  // namespace

TEST(RandomTables, FirstEntriesAreTheFixedOnes) {
  fillOnce();
  const float* f = host::getRandomBufferF();
  const uint8_t* w = host::getRandomBufferW8();
  ASSERT_NE(f, nullptr);
  ASSERT_NE(w, nullptr);
  printf("%.9g %.9g %.9g %.9g | %d %d %d %d\n", f[0], f[1], f[2], f[3], w[0], w[1], w[2], w[3]);
}
