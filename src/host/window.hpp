// The window state that effects read, the default GL state and the input cells.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include <utility>

namespace host {

// The fixed GL state every frame starts from: scissor off, viewport over the
// window, texture/projection/modelview identity (modelview current), opaque
// white, units 0..3 with 1D/2D/cube targets off and repeat wrapping, unit 0
// active with modulate, blending and culling off, depth test GL_LESS, depth writes on.
void setDefaultState();

// Wrap mode `mode` on S, T and R of the texture bound to `target` on the active unit.
void setWrapMode(GLenum target, GLint mode);

// The window size cell. It is empty until the window set-up fills it; reading
// it while empty is a failure (the program never does; tests set it first).
void setWindowResolution(int width, int height);
std::pair<int, int> windowResolution();

// The window size in the caller's number type.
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

// Modifier and mouse-button state of the latest input events.
struct MyKeyState {
  bool ks_ctrl = false;
  bool ks_alt = false;
  bool ks_shift = false;
  bool ks_mleft = false;
  bool ks_mright = false;
  bool operator==(const MyKeyState&) const = default;
};
MyKeyState getKeyState();

// The quit flag: once set, the next frame ends the process with status 0.
bool quitFlag();
void setQuitFlag();

}  // namespace host
