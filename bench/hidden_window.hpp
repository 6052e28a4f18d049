// The hidden window of the benchmarks that make GL calls.
#pragma once
#include <GL/freeglut.h>

#include <string>

#include "gl/view.hpp"

namespace bench {

// Starts freeglut as the program `name` and opens a hidden w x h window (RGBA, double
// buffered, depth and alpha) whose GL context stays current; w x h becomes the window size
// the GL helpers read. Needs a display: check DISPLAY first.
inline void openHiddenWindow(const char* name, int w, int h) {
  int argc = 1;
  std::string program = name;
  char* argv[] = {program.data(), nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_ALPHA);
  glutInitWindowSize(w, h);
  glutCreateWindow("bench");
  glutHideWindow();
  gl::setWindowResolution(w, h);
}

}  // namespace bench
