// Entry unit: the init action, the display hook and the process entry.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "gl/assets.hpp"
#include "gl/shaders.hpp"
#include "gl/textures.hpp"
#include "host/demo.hpp"
#include "base/failure.hpp"
#include "host/production.hpp"
#include "base/random.hpp"
#include "platform/vsync.hpp"
#include "timeline/engine.hpp"

namespace {

// The program table: every program of the list, from the shaders of its own name.
const gl::ProgramDefs shaders = gl::programDefsOf(gl::programNames());

void loadAllShaders() { gl::loadShaders(gl::vertexShaderNames(shaders), gl::fragmentShaderNames(shaders)); }

// Prints one keyboard event; nothing installs it.
[[maybe_unused]] void keyboardCallback(const platform::Key& k, platform::KeyStateUD s, const platform::Modifiers& m) {
  std::cout << "(" << platform::keyText(k) << "," << platform::keyStateText(s) << "," << platform::modifiersText(m) << ")"
            << std::endl;
}

void myinit() {
  base::initRandomBuffers();
  gl::loadAllTextures(gl::textureNames());
  // Effect toolkit start-up: commoninit() -- wired when the toolkit lands.
  // Scene start-up builder: precalc() -- wired when the scene script lands.
  platform::setVSync();
  loadAllShaders();
  // A program that failed to link has printed its log already; only a clean link is reported as ok.
  if (gl::link(shaders)) std::cout << "shaders linked ok" << std::endl;
  timeline::autoload("default.clips");
  host::displaylock().put();
}

void display() {
  if (!host::displaylock().tryTake()) return;
  timeline::synchro();
  // Scene script: legeleje() -- wired when the scene script lands.
  host::displaylock().put();
}

}  // namespace

int main(int, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  base::setProgramName(argv[0]);
  base::runGuarded([] {
    timeline::setNoiseSource(base::getRandomBufferF);
    host::Callbacks cbs{display, {}, {}, {}};
    host::demo("zene.ogg", std::nullopt, myinit, cbs);
  });
  return 0;
}
