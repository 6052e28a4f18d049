#include "base/clock.hpp"

#include <ctime>
#include <mutex>

namespace base {

namespace {
std::mutex clockLock;
float milisecs = 0.0f;
}  // namespace

float getMilisecs() {
  std::lock_guard<std::mutex> g(clockLock);
  return milisecs;
}

float getMilisecsF() { return getMilisecs(); }

void setMilisecs(float t) {
  std::lock_guard<std::mutex> g(clockLock);
  milisecs = t;
}

int64_t monotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace base
