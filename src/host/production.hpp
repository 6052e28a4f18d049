// What the entry unit builds its texture list, shader program table and display
// lock from.
#pragma once
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace host {

// Program name -> (vertex shader names, fragment shader names), ordered by name.
using ShaderTable = std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>>;
std::pair<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> simpleShader(
    const std::string& name);
// The programs' vertex (fragment) shader lists in program-name order, each name once.
std::vector<std::string> vertexShaderNames(const ShaderTable& table);
std::vector<std::string> fragmentShaderNames(const ShaderTable& table);

// Is there a file (not a directory) of this name? Any error counts as no.
bool isPlainFile(const std::string& path);

// A cell holding a mark or nothing; only ever tried, never waited for.
class MarkCell {
 public:
  bool tryTake() { return full_.exchange(false); }
  void put() { full_.store(true); }

 private:
  std::atomic<bool> full_{false};
};
MarkCell& displaylock();

}  // namespace host
