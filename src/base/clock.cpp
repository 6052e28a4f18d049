#include "base/clock.hpp"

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

}  // namespace base
