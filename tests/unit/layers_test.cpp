// The layer order of src/: a file may include headers of its own layer and of the
// layers below it, never of a layer above or of a neighbour on its own level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// Bottom to top. Layers of one level do not see each other.
const std::map<std::string, int> kLevel = {
    {"base", 0},   {"math", 1},    {"audio", 1}, {"timeline", 1}, {"gl", 2},   {"platform", 3}, {"mesh", 4},
    {"fx", 5},     {"fractal", 6}, {"knots", 6}, {"bubbles", 6},  {"blob", 6}, {"scenes", 7},   {"host", 8},
};

struct Violation {
  std::string file, include;
};

// Every upward or sideways include under `root`; a folder missing from the table is reported too.
std::vector<Violation> violations(const std::filesystem::path& root) {
  std::vector<Violation> out;
  const std::regex includeLine(R"re(^\s*#\s*include\s*"([A-Za-z_]+)/[^"]+")re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const auto rel = std::filesystem::relative(entry.path(), root);
    const std::string ext = entry.path().extension().string();
    if (ext != ".hpp" && ext != ".cpp" && ext != ".h" && ext != ".c") continue;
    const std::string layer = rel.begin()->string();
    const bool entryUnit = rel.has_parent_path() == false;  // src/main.cpp sits above every layer
    if (!entryUnit && !kLevel.count(layer)) {
      out.push_back({rel.string(), "(folder not in the layer table)"});
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, includeLine)) continue;
      const std::string target = m[1];
      if (!kLevel.count(target)) continue;  // a system or third-party header
      if (entryUnit || target == layer) continue;
      if (kLevel.at(target) >= kLevel.at(layer)) out.push_back({rel.string(), line});
    }
  }
  return out;
}

std::string show(const std::vector<Violation>& v) {
  std::string s;
  for (const auto& x : v) s += "  " + x.file + ": " + x.include + "\n";
  return s;
}

TEST(Layers, NoSourceIncludesALayerAboveOrBesideItsOwn) {
  const auto v = violations(SOURCE_ROOT);
  EXPECT_TRUE(v.empty()) << show(v);
}

TEST(Layers, TheCheckCatchesUpwardAndSidewaysIncludes) {
  const auto root = std::filesystem::temp_directory_path() / ("layers_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "gl");
  std::filesystem::create_directories(root / "knots");
  std::ofstream(root / "gl" / "a.cpp") << "#include \"gl/b.hpp\"\n#include \"math/vec.hpp\"\n#include \"platform/window.hpp\"\n";
  std::ofstream(root / "knots" / "k.cpp") << "#include <vector>\n#include \"fractal/f.hpp\"\n#include \"fx/camera.hpp\"\n";
  const auto v = violations(root);
  std::filesystem::remove_all(root);
  ASSERT_EQ(v.size(), 2u) << show(v);
  bool upward = false, sideways = false;
  for (const auto& x : v) {
    upward |= x.file == "gl/a.cpp" && x.include.find("platform/") != std::string::npos;
    sideways |= x.file == "knots/k.cpp" && x.include.find("fractal/") != std::string::npos;
  }
  EXPECT_TRUE(upward);
  EXPECT_TRUE(sideways);
}

}  // namespace
