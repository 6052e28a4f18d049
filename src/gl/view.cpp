/*
 * Holds the window size in a process-wide cell that is empty until setWindowResolution is called.
 * windowResolution throws base::Failure while it is empty, and the testing reset empties it again.
 */
#include "gl/view.hpp"

#include <optional>

#include "base/cell.hpp"
#include "base/failure.hpp"

namespace gl {

namespace {
base::Cell<std::optional<std::pair<int, int>>>& resolutionCell() {
  static base::Cell<std::optional<std::pair<int, int>>> c;
  return c;
}
}  // namespace

void setWindowResolution(int width, int height) { resolutionCell().replace(std::pair{width, height}); }

void resetWindowResolutionForTesting() { resolutionCell().replace(std::nullopt); }

std::pair<int, int> windowResolution() {
  auto r = resolutionCell().read();
  if (!r) throw base::Failure("windowResolution: read before the window was created");
  return *r;
}

}  // namespace gl
