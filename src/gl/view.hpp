// The size of the surface being drawn: the window, or a capture's framebuffer.
// The platform layer hands it over whenever it changes; GL helpers and effects read it.
#pragma once
#include <utility>

namespace gl {

// Empty until the first hand-over; reading it while empty is a failure (the
// program never does; tests set it first).
void setWindowResolution(int width, int height);
std::pair<int, int> windowResolution();
// Empties it again, as before the first hand-over.
void resetWindowResolutionForTesting();

// The size in the caller's number type.
template <class T = int>
std::pair<T, T> getResolution() {
  auto [w, h] = windowResolution();
  return {static_cast<T>(w), static_cast<T>(h)};
}

// Width / height, both converted to F first and divided in F
// (a zero height gives the IEEE quotient: infinite or not-a-number).
template <class F = float>
F getAspect() {
  auto [w, h] = windowResolution();
  return static_cast<F>(w) / static_cast<F>(h);
}

// One reading, both results: ((w, h), w / h).
template <class N = int, class F = float>
std::pair<std::pair<N, N>, F> getResAndAspect() {
  auto [w, h] = windowResolution();
  return {{static_cast<N>(w), static_cast<N>(h)}, static_cast<F>(w) / static_cast<F>(h)};
}

}  // namespace gl
