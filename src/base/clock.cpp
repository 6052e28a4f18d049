/*
 * Keeps the frame's music time in one process-wide locked cell, read by both getters and replaced
 * by the setter, and reads CLOCK_MONOTONIC as nanoseconds.
 */
#include "base/clock.hpp"

#include <ctime>

#include "base/cell.hpp"

namespace base {

namespace {
Cell<float>& clockCell() {
  static Cell<float> c(0.0f);
  return c;
}
}  // namespace

float getMilisecs() { return clockCell().read(); }

float getMilisecsF() { return getMilisecs(); }

void setMilisecs(float t) { clockCell().replace(t); }

int64_t monotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace base
