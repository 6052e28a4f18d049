// compile_score SCORE OUT: compiles the score into the clips file the program reads.
// A fault in the score is printed as "<score>:<line>: <what>" and ends with status 1;
// nothing is written then. The written file is read back through the program's own
// reader before it replaces OUT.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "score.hpp"
#include "timeline/clips_file.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: compile_score SCORE OUT" << std::endl;
    return 2;
  }
  const std::string scorePath = argv[1], outPath = argv[2];
  std::ifstream in(scorePath, std::ios::binary);
  if (!in) {
    std::cerr << scorePath << ": cannot read the score" << std::endl;
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const auto clips = score::compile(text.str(), std::filesystem::path(scorePath).filename().string());
    const std::string out = score::clipsText(clips);
    // What the program will read must be exactly what the score says.
    const timeline::ParsedClipMap back = timeline::parseClips(out);
    if (back.size() != clips.size()) throw std::runtime_error("the clips file does not read back whole");
    for (const auto& c : clips) {
      const timeline::Clip key = c.clip();
      const auto values = timeline::convertSettings(key, back.at(key)).values();
      for (int k = 0; k < 16; ++k)
        if (std::memcmp(&values[static_cast<size_t>(k)], &c.settings[static_cast<size_t>(k)], sizeof(float)) != 0)
          throw std::runtime_error("setting " + std::to_string(k) + " of line " + std::to_string(c.line) +
                                   " does not read back as written");
    }
    const std::string tmp = outPath + ".part";
    {
      std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
      o << out;
      if (!o) throw std::runtime_error("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, outPath);
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
  return 0;
}
