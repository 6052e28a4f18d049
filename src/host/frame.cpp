/*
 * Wraps each frame: quit check, default GL state, clear, clock update, display hook, after-draw
 * hook, swap. The clock source and after-draw hook live in function-local statics set beforehand.
 */
#include "host/frame.hpp"

#include <GL/gl.h>

#include <utility>

#include "base/clock.hpp"
#include "base/failure.hpp"
#include "host/music.hpp"
#include "platform/glwindow.hpp"
#include "platform/window.hpp"

namespace host {

namespace {
std::function<float()>& clockSource() {
  static std::function<float()> f;
  return f;
}
base::Action& afterDraw() {
  static base::Action a;
  return a;
}
}  // namespace

void setClockSource(std::function<float()> source) { clockSource() = std::move(source); }
void setAfterDraw(base::Action hook) { afterDraw() = std::move(hook); }

float updateClock() {
  const auto& source = clockSource();
  // An empty source means the music stream's position.
  float t = source ? source() : getPlayPositionF();
  // The flag only takes effect at the next frameWrapper call, so the frame that passes the quit
  // time is still drawn.
  if (t > quitTimeMs) platform::setQuitFlag();
  base::setMilisecs(t);
  return t;
}

void drawFrame(const base::Action& display) {
  platform::setDefaultState();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  updateClock();
  if (display) display();
}

void frameWrapper(const base::Action& display) {
  if (platform::quitFlag()) base::exitWith(0);
  drawFrame(display);
  // Runs after drawing and before the swap, so it sees the finished frame.
  if (const auto& hook = afterDraw()) hook();
  platform::endFrame();
}

}  // namespace host
