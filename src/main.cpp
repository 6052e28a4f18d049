// Entry unit: the init action, the display hook and the process entry.
#include <cstdio>
#include <iostream>

#include "gl/shaders.hpp"
#include "gl/textures.hpp"
#include "host/demo.hpp"
#include "host/failure.hpp"
#include "host/production.hpp"
#include "host/random.hpp"
#include "host/vsync.hpp"
#include "timeline/engine.hpp"

namespace {

// Prints one keyboard event; nothing installs it.
[[maybe_unused]] void keyboardCallback(const host::Key& k, host::KeyStateUD s, const host::Modifiers& m) {
  std::cout << "(" << host::keyText(k) << "," << host::keyStateText(s) << "," << host::modifiersText(m) << ")"
            << std::endl;
}

void myinit() {
  host::initRandomBuffers();
  gl::loadAllTextures(host::textureNames());
  // Effect toolkit start-up: commoninit() -- wired when the toolkit lands.
  // Scene start-up builder: precalc() -- wired when the scene script lands.
  host::setVSync();
  gl::loadShaders(host::vertexShaderNames(host::shaders()), host::fragmentShaderNames(host::shaders()));
  // A program that failed to link has printed its log already; only a clean link is reported as ok.
  if (gl::link(host::shaders())) std::cout << "shaders linked ok" << std::endl;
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
  host::setProgramName(argv[0]);
  host::runGuarded([] {
    timeline::setNoiseSource(host::getRandomBufferF);
    host::Callbacks cbs{display, {}, {}, {}};
    host::demo("zene.ogg", std::nullopt, myinit, cbs);
  });
  return 0;
}
