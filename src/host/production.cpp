#include "host/production.hpp"

#include <sys/stat.h>

#include <iostream>

#include "base/random.hpp"
#include "fx/toolkit.hpp"
#include "gl/assets.hpp"
#include "gl/shaders.hpp"
#include "gl/textures.hpp"
#include "host/frame.hpp"
#include "platform/vsync.hpp"
#include "scenes/director.hpp"
#include "scenes/materials.hpp"
#include "timeline/engine.hpp"

namespace host {

bool isPlainFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

MarkCell& displaylock() {
  static MarkCell c;
  return c;
}

namespace {
// The program table: every program of the list, from the shaders of its own name.
const gl::ProgramDefs& shaders() {
  static const gl::ProgramDefs defs = gl::programDefsOf(gl::programNames());
  return defs;
}
}  // namespace

void loadAllShaders() { gl::loadShaders(gl::vertexShaderNames(shaders()), gl::fragmentShaderNames(shaders())); }
bool linkAllShaders() { return gl::link(shaders()); }

void connectTimelineNoise() { timeline::setNoiseSource(base::getRandomBufferF); }

void initAction() {
  base::initRandomBuffers();
  gl::loadAllTextures(gl::textureNames());
  fx::commoninit();
  scenes::precalc();
  platform::setVSync();
  loadAllShaders();
  // A program that failed to link has printed its log already; only a clean link is reported as ok.
  if (linkAllShaders()) std::cout << "shaders linked ok" << std::endl;
  timeline::autoload("default.clips");
  displaylock().put();
}

void display() {
  if (!displaylock().tryTake()) return;
  timeline::synchro();
  scenes::legeleje();
  displaylock().put();
}

void displayFrame() { drawFrame(display); }

}  // namespace host
