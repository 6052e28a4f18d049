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
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Picture {
  int w = 0, h = 0;
  unsigned char* rgb = nullptr;
  explicit Picture(const std::string& path) {
    int n = 0;
    rgb = stbi_load(path.c_str(), &w, &h, &n, 3);
  }
  ~Picture() { stbi_image_free(rgb); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
};

// The PNG file names of a folder, sorted.
std::vector<std::string> pngs(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.is_regular_file() && e.path().extension() == ".png") names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

int compareFolders(const std::filesystem::path& a, const std::filesystem::path& b, long maxChannel, double maxMean) {
  std::error_code ec;
  if (!std::filesystem::is_directory(a, ec) || !std::filesystem::is_directory(b, ec)) {
    std::printf("cannot compare %s and %s: not two folders\n", a.c_str(), b.c_str());
    return 1;
  }
  const std::vector<std::string> namesA = pngs(a), namesB = pngs(b);
  bool ok = true;
  for (const auto& n : namesB) {
    if (!std::binary_search(namesA.begin(), namesA.end(), n)) {
      std::printf("%s: only in %s\n", n.c_str(), b.c_str());
      ok = false;
    }
  }
  long worst = 0;
  double worstMean = 0.0;
  std::string worstAt = "-", worstMeanAt = "-";
  int compared = 0;
  for (const auto& n : namesA) {
    const Picture pa((a / n).string()), pb((b / n).string());
    if (!pb.rgb && !std::filesystem::exists(b / n)) {
      std::printf("%s: only in %s\n", n.c_str(), a.c_str());
      ok = false;
      continue;
    }
    if (!pa.rgb || !pb.rgb || pa.w != pb.w || pa.h != pb.h) {
      std::printf("%s: cannot compare (%dx%d and %dx%d)\n", n.c_str(), pa.w, pa.h, pb.w, pb.h);
      ok = false;
      continue;
    }
    const long total = static_cast<long>(pa.w) * pa.h * 3;
    long frameWorst = 0;
    double sum = 0.0;
    for (long i = 0; i < total; ++i) {
      const long d = std::labs(static_cast<long>(pa.rgb[i]) - pb.rgb[i]);
      frameWorst = std::max(frameWorst, d);
      sum += static_cast<double>(d);
    }
    const double mean = total > 0 ? sum / static_cast<double>(total) : 0.0;
    if (frameWorst > worst) worst = frameWorst, worstAt = n;
    if (mean > worstMean) worstMean = mean, worstMeanAt = n;
    ++compared;
  }
  std::printf("%d frames compared\n", compared);
  std::printf("largest channel difference: %ld levels (%s)\n", worst, worstAt.c_str());
  std::printf("largest frame mean difference: %.4f levels (%s)\n", worstMean, worstMeanAt.c_str());
  return ok && worst <= maxChannel && worstMean <= maxMean ? 0 : 1;
}

int comparePictures(const char* pathA, const char* pathB) {
  const Picture a(pathA), b(pathB);
  if (!a.rgb || !b.rgb || a.w != b.w || a.h != b.h) {
    std::printf("cannot compare %s (%dx%d) and %s (%dx%d)\n", pathA, a.w, a.h, pathB, b.w, b.h);
    return 1;
  }
  long differ = 0, worst = 0;
  const long total = static_cast<long>(a.w) * a.h * 3;
  for (long i = 0; i < total; ++i) {
    const long d = std::labs(static_cast<long>(a.rgb[i]) - b.rgb[i]);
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
