// Two captures of the same moments compared picture by picture.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace capture {

// A PNG file read as RGB bytes, rows top to bottom; rgb is null when the file cannot be
// read.
struct Picture {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> rgb{nullptr, nullptr};
  explicit Picture(const std::string& path);
};

struct FolderDifference {
  int frames = 0;                 // pictures compared
  long maxChannel = 0;            // largest difference of any channel of any pixel, in levels of 255
  std::string maxChannelAt = "-";  // the first frame that has it
  double maxMean = 0.0;           // largest mean channel difference of a frame
  std::string maxMeanAt = "-";
  std::vector<std::string> problems;  // files without a counterpart, or that cannot be compared
};

// Every PNG of folder `a` against the file of the same name in folder `b`, in name order;
// a folder that cannot be read is one problem.
FolderDifference compareFolders(const std::string& a, const std::string& b);

}  // namespace capture
