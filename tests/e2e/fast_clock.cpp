// Linked only into the end-to-end test build of the program: replaces the
// monotonic clock of the silent sound device by one that runs 100 times faster.
#include "audio/monotonic.hpp"

namespace {
int64_t start = audio::systemMonotonicNs();
int64_t fastClock() { return start + (audio::systemMonotonicNs() - start) * 100; }
const bool installed = (audio::setMonotonicClock(&fastClock), true);
}  // namespace
