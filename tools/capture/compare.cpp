/*
 * Lists both folders, reports each PNG name found in only one of them, and decodes every shared
 * name in both folders to RGB for a byte-by-byte comparison. Across the compared frames it keeps
 * the worst single channel difference and the worst per-frame mean difference. Pairs that cannot
 * be decoded or differ in size become problems and are not counted as frames.
 */
#include "compare.hpp"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

namespace capture {

namespace {

namespace fs = std::filesystem;

// The PNG file names of a folder, sorted; false when it cannot be listed.
bool pngs(const fs::path& dir, std::set<std::string>& names) {
  // Stops at the first listing error and returns false, keeping the names found up to then.
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".png") names.insert(it->path().filename().string());
  }
  return !ec;
}

}  // namespace

Picture::Picture(const std::string& path) {
  int n = 0;
  // Asks stb for 3 channels whatever the file holds; n receives the file's own channel count and
  // is not used. The deleter is called only when the pointer is non-null.
  rgb = decltype(rgb)(stbi_load(path.c_str(), &w, &h, &n, 3), stbi_image_free);
}

FolderDifference compareFolders(const std::string& a, const std::string& b) {
  FolderDifference r;
  std::set<std::string> namesA, namesB;
  for (const auto& [dir, names] : {std::pair{&a, &namesA}, std::pair{&b, &namesB}}) {
    if (!pngs(*dir, *names)) r.problems.push_back(*dir + ": cannot list the folder");
  }
  for (const auto& n : namesB) {
    if (!namesA.count(n)) r.problems.push_back(n + ": only in " + b);
  }
  for (const auto& n : namesA) {
    if (!namesB.count(n)) {
      r.problems.push_back(n + ": only in " + a);
      continue;
    }
    const Picture pa((fs::path(a) / n).string()), pb((fs::path(b) / n).string());
    if (!pa.rgb || !pb.rgb || pa.w != pb.w || pa.h != pb.h) {
      r.problems.push_back(n + ": cannot compare (" + std::to_string(pa.w) + "x" + std::to_string(pa.h) + " and " +
                           std::to_string(pb.w) + "x" + std::to_string(pb.h) + ")");
      continue;
    }
    // Widened to long before multiplying, so w * h * 3 is not computed in int.
    const long total = static_cast<long>(pa.w) * pa.h * 3;
    long worst = 0, sum = 0;
    for (long i = 0; i < total; ++i) {
      const long d = std::labs(static_cast<long>(pa.rgb.get()[i]) - pb.rgb.get()[i]);
      worst = std::max(worst, d);
      sum += d;
    }
    const double mean = total > 0 ? static_cast<double>(sum) / static_cast<double>(total) : 0.0;
    if (worst > r.maxChannel) r.maxChannel = worst, r.maxChannelAt = n;
    if (mean > r.maxMean) r.maxMean = mean, r.maxMeanAt = n;
    ++r.frames;
  }
  return r;
}

}  // namespace capture
