// compile_score SCORE OUT: compiles the score into the clips file the program reads.
// A fault in the score is printed as "<score>:<line>: <what>", a file that cannot be
// read or written as "<file>: <what>"; either ends with status 1 (2 for a wrong call)
// and OUT is then as it was. The written file is read back through the program's own
// reader first, and OUT is written whole or not at all: only a regular file or a new
// one, through a file beside it that is renamed over OUT when complete.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "base/whole_file.hpp"
#include "score.hpp"
#include "timeline/clips_file.hpp"

namespace {

// The whole score; throws "<path>: cannot read the score: <cause>".
std::string readScore(const std::string& path) {
  base::WholeFile f = base::readWholeFile(path);
  if (int e = f.openError ? f.openError : f.readError)
    throw std::runtime_error(path + ": cannot read the score: " + std::generic_category().message(e));
  return std::move(f.bytes);
}

// What the program will read must be exactly what the score says.
void checkReadsBack(const std::vector<score::CompiledClip>& clips, const std::string& out,
                    const std::string& scoreName) {
  try {
    const timeline::ParsedClipMap back = timeline::parseClips(out);
    if (back.size() != clips.size()) throw std::runtime_error(scoreName + ": the clips file does not read back whole");
    for (const auto& c : clips) {
      const timeline::Clip key = c.clip();
      const auto values = timeline::convertSettings(key, back.at(key)).values();
      for (int k = 0; k < 16; ++k)
        if (std::memcmp(&values[static_cast<size_t>(k)], &c.settings[static_cast<size_t>(k)], sizeof(float)) != 0)
          throw std::runtime_error(scoreName + ":" + std::to_string(c.line) + ": setting " + std::to_string(k) +
                                   " does not read back as written");
    }
  } catch (const base::Failure& f) {
    throw std::runtime_error(scoreName + ": the clips file does not read back: " + f.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: compile_score SCORE OUT" << std::endl;
    return 2;
  }
  const std::string scorePath = argv[1], outPath = argv[2];
  try {
    if (auto why = base::outputRefusal(outPath); !why.empty())
      throw std::runtime_error(outPath + ": cannot write the clips file: " + why);
    const std::string scoreName = std::filesystem::path(scorePath).filename().string();
    const auto clips = score::compile(readScore(scorePath), scoreName);
    const std::string out = score::clipsText(clips);
    checkReadsBack(clips, out, scoreName);
    if (auto why = base::writeWholeFile(outPath, out); !why.empty())
      throw std::runtime_error(outPath + ": cannot write the clips file: " + why);
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
  return 0;
}
