/*
 * Holds one process-wide StdGen behind a mutex; every accessor locks it, so withGlobalGen reads,
 * transforms and stores it as one step.
 */
#include "math/random.hpp"

#include <mutex>
#include <random>

namespace {
std::mutex& cellLock() {
  static std::mutex m;
  return m;
}
StdGen& cell() {
  static StdGen g = [] {
    std::random_device rd;
    // The seed combines two draws, the first shifted into the high 32 bits.
    return StdGen{(static_cast<std::uint64_t>(rd()) << 32) ^ rd()};
  }();
  return g;
}
}  // namespace

void withGlobalGen(const std::function<StdGen(const StdGen&)>& f) {
  std::lock_guard<std::mutex> lock(cellLock());
  cell() = f(cell());
}
StdGen getGlobalGen() {
  std::lock_guard<std::mutex> lock(cellLock());
  return cell();
}
void setGlobalGen(StdGen g) {
  std::lock_guard<std::mutex> lock(cellLock());
  cell() = g;
}
