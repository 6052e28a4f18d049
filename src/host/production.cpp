#include "host/production.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>

#include "base/random.hpp"
#include "gl/shaders.hpp"
#include "gl/textures.hpp"
#include "host/frame.hpp"
#include "platform/vsync.hpp"
#include "timeline/engine.hpp"

namespace host {

std::pair<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> simpleShader(
    const std::string& name) {
  return {name, {{name}, {name}}};
}

namespace {
template <class Pick>
std::vector<std::string> derived(const ShaderTable& table, Pick pick) {
  std::vector<std::string> out;
  for (const auto& [name, lists] : table)
    for (const auto& s : pick(lists))
      if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  return out;
}
}  // namespace

std::vector<std::string> vertexShaderNames(const ShaderTable& table) {
  return derived(table, [](const auto& l) -> const std::vector<std::string>& { return l.first; });
}
std::vector<std::string> fragmentShaderNames(const ShaderTable& table) {
  return derived(table, [](const auto& l) -> const std::vector<std::string>& { return l.second; });
}

bool isPlainFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

MarkCell& displaylock() {
  static MarkCell c;
  return c;
}

const std::vector<std::string>& textureNames() {
  static const std::vector<std::string> names = {
      "filmfx02.png",    "vonalak.png",     "bumptextura01.png", "bumptextura02.png", "maintitle01.jpg",
      "maintitle02.jpg", "endtitle.jpg",    "gombhatter.png",    "hatter04.png",      "hatter15.png",
      "hatter24.png",    "hatterfin01.png", "hatterfin02.png",   "hatterfin05.png",   "hatterfin06.png",
      "hatterfin07.png", "hatterfin08.png", "hatterfin09.png",   "hatterfin10.png",   "hatterfin11.png",
      "hatterfin12.png", "hatterfin13.png", "hatterfin13c.png",  "hatterfin14.png",   "parallax_2048legjobb2.jpg"};
  return names;
}

const ShaderTable& shaders() {
  static const ShaderTable table = [] {
    ShaderTable t;
    for (const char* n : {"refraction", "parallax", "flatshading", "refmap", "buborek", "buborek_metal",
                          "buborek_lyuk", "buborek_metal_lyuk", "flatshading_lyuk", "refmap_lyuk", "firstpass",
                          "noiz256", "buborek_pass1"})
      t.insert(simpleShader(n));
    return t;
  }();
  return table;
}

void loadAllShaders() { gl::loadShaders(vertexShaderNames(shaders()), fragmentShaderNames(shaders())); }

void connectTimelineNoise() { timeline::setNoiseSource(base::getRandomBufferF); }

void initAction() {
  base::initRandomBuffers();
  gl::loadAllTextures(textureNames());
  // Effect toolkit start-up: commoninit() -- wired when the toolkit lands.
  // Scene start-up builder: precalc() -- wired when the scene script lands.
  platform::setVSync();
  loadAllShaders();
  // A program that failed to link has printed its log already; only a clean link is reported as ok.
  if (gl::link(shaders())) std::cout << "shaders linked ok" << std::endl;
  timeline::autoload("default.clips");
  displaylock().put();
}

void display() {
  if (!displaylock().tryTake()) return;
  timeline::synchro();
  // Scene script: legeleje() -- wired when the scene script lands.
  displaylock().put();
}

void displayFrame() { drawFrame(display); }

}  // namespace host
