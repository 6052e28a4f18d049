// Entry unit: the init action, the display hook and the process entry.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "fx/toolkit.hpp"
#include "gl/shaders.hpp"
#include "gl/textures.hpp"
#include "host/demo.hpp"
#include "base/failure.hpp"
#include "host/production.hpp"
#include "base/random.hpp"
#include "platform/vsync.hpp"
#include "timeline/engine.hpp"

namespace {

// The 25 images of Data/, in loading order.
const std::vector<std::string> textureNames = {
    "filmfx02.png",    "vonalak.png",     "bumptextura01.png", "bumptextura02.png", "maintitle01.jpg",
    "maintitle02.jpg", "endtitle.jpg",    "gombhatter.png",    "hatter04.png",      "hatter15.png",
    "hatter24.png",    "hatterfin01.png", "hatterfin02.png",   "hatterfin05.png",   "hatterfin06.png",
    "hatterfin07.png", "hatterfin08.png", "hatterfin09.png",   "hatterfin10.png",   "hatterfin11.png",
    "hatterfin12.png", "hatterfin13.png", "hatterfin13c.png",  "hatterfin14.png",   "parallax_2048legjobb2.jpg"};

// The 13 shader programs: each linked from the vertex and fragment shader of its own name.
const host::ShaderTable shaders = [] {
  host::ShaderTable t;
  for (const char* n : {"refraction", "parallax", "flatshading", "refmap", "buborek", "buborek_metal", "buborek_lyuk",
                        "buborek_metal_lyuk", "flatshading_lyuk", "refmap_lyuk", "firstpass", "noiz256",
                        "buborek_pass1"})
    t.insert(host::simpleShader(n));
  return t;
}();

void loadAllShaders() { gl::loadShaders(host::vertexShaderNames(shaders), host::fragmentShaderNames(shaders)); }

// Prints one keyboard event; nothing installs it.
[[maybe_unused]] void keyboardCallback(const platform::Key& k, platform::KeyStateUD s, const platform::Modifiers& m) {
  std::cout << "(" << platform::keyText(k) << "," << platform::keyStateText(s) << "," << platform::modifiersText(m) << ")"
            << std::endl;
}

void myinit() {
  base::initRandomBuffers();
  gl::loadAllTextures(textureNames);
  fx::commoninit();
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
