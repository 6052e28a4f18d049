// same_picture A.png B.png: status 0 when the two pictures have the same size and
// their pixels agree, allowing a rounding step (1 in 255) in at most 1 in 10000
// channel values; prints the differences otherwise. The software renderer was seen
// to round a few isolated pixels of a window differently from a framebuffer object.
//
// same_picture --folders A B [MAX MEAN]: compares every PNG of folder A with the file of
// the same name in folder B (two captures of the same moments) and prints the largest
// difference of any channel of any pixel and the largest mean channel difference of a
// frame, each with its frame. Status 0 when every file of either folder has its
// counterpart of the same size, no channel differs by more than MAX levels of 255
// (default 2) and no frame's mean difference exceeds MEAN levels (default 0.1).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compare.hpp"

namespace {

int compareFolders(const char* a, const char* b, long maxChannel, double maxMean) {
  const capture::FolderDifference d = capture::compareFolders(a, b);
  for (const auto& p : d.problems) std::printf("%s\n", p.c_str());
  std::printf("%d frames compared\n", d.frames);
  std::printf("largest channel difference: %ld levels (%s)\n", d.maxChannel, d.maxChannelAt.c_str());
  std::printf("largest frame mean difference: %.4f levels (%s)\n", d.maxMean, d.maxMeanAt.c_str());
  return d.problems.empty() && d.maxChannel <= maxChannel && d.maxMean <= maxMean ? 0 : 1;
}

int comparePictures(const char* pathA, const char* pathB) {
  const capture::Picture a(pathA), b(pathB);
  if (!a.rgb || !b.rgb || a.w != b.w || a.h != b.h) {
    std::printf("cannot compare %s (%dx%d) and %s (%dx%d)\n", pathA, a.w, a.h, pathB, b.w, b.h);
    return 1;
  }
  long differ = 0, worst = 0;
  const long total = static_cast<long>(a.w) * a.h * 3;
  for (long i = 0; i < total; ++i) {
    const long d = std::labs(static_cast<long>(a.rgb.get()[i]) - b.rgb.get()[i]);
    if (d) ++differ;
    if (d > worst) worst = d;
  }
  std::printf("%ld of %ld channel values differ, by at most %ld\n", differ, total, worst);
  return worst <= 1 && differ * 10000 <= total ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && argc <= 6 && std::string(argv[1]) == "--folders") {
    char* end = nullptr;
    const long maxChannel = argc > 4 ? std::strtol(argv[4], &end, 10) : 2;
    if (argc > 4 && (*end != '\0' || maxChannel < 0)) return 2;
    const double maxMean = argc > 5 ? std::strtod(argv[5], &end) : 0.1;
    if (argc > 5 && (*end != '\0' || !(maxMean >= 0.0))) return 2;
    return compareFolders(argv[2], argv[3], maxChannel, maxMean);
  }
  if (argc != 3) return 2;
  return comparePictures(argv[1], argv[2]);
}
