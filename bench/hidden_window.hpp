// The hidden window of the benchmarks that make GL calls, and the programs they draw with.
#pragma once
#include <GL/freeglut.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "gl/shaders.hpp"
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

// Compiles and links the named programs from the demo sources' shader folder (the files
// are read relative to the working directory, which comes back afterwards); true when
// all linked. Needs the window's context.
inline bool linkPrograms(const std::vector<std::string>& names) {
  std::error_code ec;
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(DEMO_SOURCE_DIR, ec);
  if (ec) return false;
  const gl::ProgramDefs defs = gl::programDefsOf(names);
  gl::loadShaders(gl::vertexShaderNames(defs), gl::fragmentShaderNames(defs));
  const bool linked = gl::link(defs);
  std::filesystem::current_path(old);
  return linked;
}

}  // namespace bench
