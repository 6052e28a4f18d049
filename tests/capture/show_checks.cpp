// Checks over a capture of the whole show, one frame per beat (beat-000.png ..
// beat-455.png in the folder given): inside a scene no frame is nearly one colour
// (the end title's fade to black aside), consecutive beats of a scene differ, and at
// every cymbal crash the picture is brighter than one beat before.
// Prints every finding; status 1 when there is any.
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "scenes/director.hpp"
#include "scenes/drums.hpp"

namespace {

struct Frame {
  int w = 0, h = 0;
  std::vector<unsigned char> px;  // RGB
};

bool load(const std::string& path, Frame& f) {
  int n = 0;
  unsigned char* p = stbi_load(path.c_str(), &f.w, &f.h, &n, 3);
  if (!p) return false;
  f.px.assign(p, p + static_cast<size_t>(f.w) * f.h * 3);
  stbi_image_free(p);
  return true;
}

double meanLuma(const Frame& f) {
  double s = 0;
  for (size_t i = 0; i < f.px.size(); i += 3) s += 0.2126 * f.px[i] + 0.7152 * f.px[i + 1] + 0.0722 * f.px[i + 2];
  return s / (static_cast<double>(f.px.size()) / 3);
}

// The share of pixels in the most common colour, each channel quantised to 16 levels.
double dominantShare(const Frame& f) {
  std::map<int, int> count;
  int best = 0;
  for (size_t i = 0; i < f.px.size(); i += 3) {
    const int key = (f.px[i] >> 4) << 8 | (f.px[i + 1] >> 4) << 4 | (f.px[i + 2] >> 4);
    best = std::max(best, ++count[key]);
  }
  return best / (static_cast<double>(f.px.size()) / 3);
}

double meanAbsDiff(const Frame& a, const Frame& b) {
  if (a.px.size() != b.px.size()) return 1e9;
  double s = 0;
  for (size_t i = 0; i < a.px.size(); ++i) s += std::abs(static_cast<int>(a.px[i]) - static_cast<int>(b.px[i]));
  return s / static_cast<double>(a.px.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: show_checks FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  constexpr int kBeats = 456;
  std::vector<Frame> frames(kBeats);
  for (int b = 0; b < kBeats; ++b) {
    char name[32];
    std::snprintf(name, sizeof name, "/beat-%03d.png", b);
    if (!load(dir + name, frames[static_cast<size_t>(b)])) {
      std::printf("beat %d: no frame %s\n", b, (dir + name).c_str());
      return 1;
    }
  }
  int faults = 0;
  // The closest calls, printed at the end so a change of the score shows its margins.
  double maxShare = 0, minDiff = 1e9, minRise = 1e9;
  int maxShareBeat = -1, minDiffBeat = -1, minRiseBeat = -1;
  auto sceneOf = [](int b) { return scenes::sceneAt(b); };
  for (int b = 0; b < kBeats; ++b) {
    const auto s = sceneOf(b);
    if (s == scenes::Scene::None) continue;
    const std::string name(scenes::sceneName(s));
    const Frame& f = frames[static_cast<size_t>(b)];
    // The end title fades to black over its last beats.
    const bool fading = s == scenes::Scene::EndTitle && b >= 452;
    if (!fading) {
      const double share = dominantShare(f);
      if (share > maxShare) maxShare = share, maxShareBeat = b;
      if (share > 0.97) {
        std::printf("beat %d (%s): nearly one colour (%.1f%% of the pixels)\n", b, name.c_str(), 100 * share);
        ++faults;
      }
    }
    if (b > 0 && sceneOf(b - 1) == s) {
      const double d = meanAbsDiff(frames[static_cast<size_t>(b - 1)], f);
      if (d < minDiff) minDiff = d, minDiffBeat = b;
      if (d < 1.0) {
        std::printf("beat %d (%s): the same picture as beat %d (mean difference %.2f)\n", b, name.c_str(), b - 1, d);
        ++faults;
      }
    }
  }
  for (float c : scenes::cindata) {
    const int b = static_cast<int>(c);
    if (b < 1 || b >= kBeats) continue;
    const double before = meanLuma(frames[static_cast<size_t>(b - 1)]), at = meanLuma(frames[static_cast<size_t>(b)]);
    if (at - before < minRise) minRise = at - before, minRiseBeat = b;
    if (!(at > before)) {
      std::printf("beat %d (crash): mean brightness %.1f, not above %.1f one beat before\n", b, at, before);
      ++faults;
    }
  }
  std::printf("largest one-colour share %.1f%% (beat %d, limit 97%%); smallest change between beats %.2f (beat %d, "
              "limit 1); smallest brightening at a crash %.1f (beat %d, limit 0)\n",
              100 * maxShare, maxShareBeat, minDiff, minDiffBeat, minRise, minRiseBeat);
  std::printf("%d findings\n", faults);
  return faults ? 1 : 0;
}
