#include "host/production.hpp"

#include <sys/stat.h>

#include <algorithm>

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

}  // namespace host
