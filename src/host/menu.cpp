/*
 * Parses menu answers, falling back to item 1.
 */
#include "host/menu.hpp"

#include <cmath>

namespace host {

using namespace base;

int64_t menuChoice(const std::string& answer, size_t count) {
  auto n = maybeRead<int64_t>(answer);
  // With 3 items, "2" picks 2; "7", "0" or "x" pick 1.
  if (n && *n >= 1 && static_cast<uint64_t>(*n) <= count) return *n;
  return 1;
}

float ffrac(float x) { return fracf(x); }

}  // namespace host
