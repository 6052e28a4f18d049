#include "host/production.hpp"

#include <sys/stat.h>

#include <algorithm>

namespace host {

const std::vector<std::string>& textureNames() {
  static const std::vector<std::string> names = {
      "filmfx02.png",    "vonalak.png",     "bumptextura01.png", "bumptextura02.png", "maintitle01.jpg",
      "maintitle02.jpg", "endtitle.jpg",    "gombhatter.png",    "hatter04.png",      "hatter15.png",
      "hatter24.png",    "hatterfin01.png", "hatterfin02.png",   "hatterfin05.png",   "hatterfin06.png",
      "hatterfin07.png", "hatterfin08.png", "hatterfin09.png",   "hatterfin10.png",   "hatterfin11.png",
      "hatterfin12.png", "hatterfin13.png", "hatterfin13c.png",  "hatterfin14.png",   "parallax_2048legjobb2.jpg"};
  return names;
}

std::pair<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> simpleShader(
    const std::string& name) {
  return {name, {{name}, {name}}};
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

}  // namespace host
