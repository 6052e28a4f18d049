#include "host/frame.hpp"

#include <GL/gl.h>

#include "base/clock.hpp"
#include "base/failure.hpp"
#include "host/music.hpp"
#include "platform/glwindow.hpp"
#include "platform/window.hpp"

namespace host {

using namespace base;

float updateClock() {
  float t = getPlayPositionF();
  if (t > quitTimeMs) platform::setQuitFlag();
  base::setMilisecs(t);
  return t;
}

void frameWrapper(const base::Action& display) {
  if (platform::quitFlag()) base::exitWith(0);
  platform::setDefaultState();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  updateClock();
  if (display) display();
  platform::endFrame();
}

}  // namespace host
