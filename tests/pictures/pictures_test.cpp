// The demo's pictures: present, decodable as the texture loader decodes them, stored the way
// the texture upload expects, reproducible, and fit for how the scenes use them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gl/assets.hpp"
#include "gl/image.hpp"

namespace {

namespace fs = std::filesystem;

struct Expect {
  const char* name;
  int channels;
  int width, height;  // 0: checked by the kind below
  enum Kind { Exact, Wide } kind;  // Wide: 16:9, at least 1280 x 720
};

// All 31 files start-up loads: the 25 of the texture list and the six cube faces.
const Expect kPictures[] = {
    {"filmfx02.png", 1, 0, 0, Expect::Exact},          {"vonalak.png", 1, 0, 0, Expect::Exact},
    {"bumptextura01.png", 1, 0, 0, Expect::Exact},     {"bumptextura02.png", 1, 0, 0, Expect::Exact},
    {"maintitle01.jpg", 3, 0, 0, Expect::Wide},        {"maintitle02.jpg", 3, 0, 0, Expect::Wide},
    {"endtitle.jpg", 3, 0, 0, Expect::Wide},           {"gombhatter.png", 3, 0, 0, Expect::Wide},
    {"hatter04.png", 3, 0, 0, Expect::Wide},           {"hatter15.png", 3, 0, 0, Expect::Wide},
    {"hatter24.png", 3, 0, 0, Expect::Wide},           {"hatterfin01.png", 3, 0, 0, Expect::Wide},
    {"hatterfin02.png", 3, 0, 0, Expect::Wide},        {"hatterfin05.png", 3, 0, 0, Expect::Wide},
    {"hatterfin06.png", 3, 0, 0, Expect::Wide},        {"hatterfin07.png", 3, 0, 0, Expect::Wide},
    {"hatterfin08.png", 3, 0, 0, Expect::Wide},        {"hatterfin09.png", 3, 0, 0, Expect::Wide},
    {"hatterfin10.png", 3, 0, 0, Expect::Wide},        {"hatterfin11.png", 3, 0, 0, Expect::Wide},
    {"hatterfin12.png", 3, 0, 0, Expect::Wide},        {"hatterfin13.png", 3, 0, 0, Expect::Wide},
    {"hatterfin13c.png", 3, 0, 0, Expect::Wide},       {"hatterfin14.png", 3, 0, 0, Expect::Wide},
    {"parallax_2048legjobb2.jpg", 3, 2048, 2048, Expect::Exact},
    {"kavics0.png", 3, 512, 512, Expect::Exact},       {"kavics1.png", 3, 512, 512, Expect::Exact},
    {"kavics2.png", 3, 512, 512, Expect::Exact},       {"kavics3.png", 3, 512, 512, Expect::Exact},
    {"kavics4.png", 3, 512, 512, Expect::Exact},       {"kavics5.png", 3, 512, 512, Expect::Exact},
};

std::string pathOf(const std::string& name) { return std::string(PICTURES_DIR) + "/" + name; }

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

gl::Image load(const std::string& name) {
  auto r = gl::loadImage_p(0, pathOf(name));
  if (auto* err = std::get_if<std::string>(&r)) {
    ADD_FAILURE() << name << ": " << *err;
    return {};
  }
  return std::get<gl::Image>(r);
}

uint32_t be32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }

// What the PNG's chunks say: bit depth and colour type from IHDR, and the chunk names.
struct PngInfo {
  bool ok = false;
  int bitDepth = 0, colourType = -1;
  std::vector<std::string> chunks;
};
PngInfo pngInfo(const std::vector<uint8_t>& b) {
  static const uint8_t sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  PngInfo info;
  if (b.size() < 8 || !std::equal(sig, sig + 8, b.begin())) return info;
  size_t pos = 8;
  while (pos + 12 <= b.size()) {
    uint32_t len = be32(&b[pos]);
    std::string type(reinterpret_cast<const char*>(&b[pos + 4]), 4);
    if (len > b.size() - pos - 12) return info;
    if (type == "IHDR" && len >= 13) {
      info.bitDepth = b[pos + 16];
      info.colourType = b[pos + 17];
    }
    info.chunks.push_back(type);
    pos += 12 + len;
    if (type == "IEND") {
      info.ok = true;
      break;
    }
  }
  return info;
}

// Sample precision and component count of a JPEG's frame header; -1 when there is none.
std::pair<int, int> jpegFrame(const std::vector<uint8_t>& b) {
  size_t pos = 2;
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return {-1, -1};
  while (pos + 4 <= b.size()) {
    if (b[pos] != 0xFF) return {-1, -1};
    uint8_t m = b[pos + 1];
    size_t len = (size_t{b[pos + 2]} << 8) | b[pos + 3];
    if (m >= 0xC0 && m <= 0xC2 && pos + 9 < b.size()) return {b[pos + 4], b[pos + 9]};
    pos += 2 + len;
  }
  return {-1, -1};
}

TEST(Pictures, ExpectationsCoverExactlyTheAssetList) {
  std::set<std::string> listed, expected;
  for (auto n : gl::textureList) listed.emplace(n);
  for (auto n : gl::cubeMapFaces) listed.emplace(n);
  for (const Expect& e : kPictures) expected.insert(e.name);
  EXPECT_EQ(expected, listed);
  EXPECT_EQ(std::size(kPictures), listed.size());
}

TEST(Pictures, EveryFileDecodesWithItsChannelCountAndMeetsTheUploadLimits) {
  int cubeSize = -1;
  for (const Expect& e : kPictures) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(fs::is_regular_file(pathOf(e.name)));
    gl::Image img = load(e.name);
    EXPECT_EQ(img.components, e.channels);
    EXPECT_GT(img.width, 0);
    EXPECT_EQ(img.width * img.components % 4, 0) << "rows must fill whole 4-byte words";
    EXPECT_EQ(img.rawImage.size(), size_t(img.width) * img.height * img.components);
    if (e.width) {
      EXPECT_EQ(img.width, e.width);
      EXPECT_EQ(img.height, e.height);
    }
    if (e.kind == Expect::Wide) {
      EXPECT_GE(img.width, 1280);
      EXPECT_GE(img.height, 720);
      EXPECT_EQ(img.width * 9, img.height * 16) << "16:9";
    }
    std::string n = e.name;
    if (n.rfind("kavics", 0) == 0) {
      EXPECT_EQ(img.width, img.height);
      if (cubeSize < 0) cubeSize = img.width;
      EXPECT_EQ(img.width, cubeSize) << "all cube faces one size";
    }
    std::vector<uint8_t> bytes = readBytes(pathOf(e.name));
    if (n.size() > 4 && n.substr(n.size() - 4) == ".png") {
      PngInfo info = pngInfo(bytes);
      ASSERT_TRUE(info.ok);
      EXPECT_EQ(info.bitDepth, 8);
      EXPECT_EQ(info.colourType, e.channels == 1 ? 0 : 2) << "grey or RGB, no palette, no alpha";
      for (const std::string& c : info.chunks) EXPECT_NE(c, "tRNS");
    } else {
      auto [precision, comps] = jpegFrame(bytes);
      EXPECT_EQ(precision, 8);
      EXPECT_EQ(comps, e.channels);
    }
  }
}

TEST(Pictures, SecondRunOfTheGeneratorGivesTheSameBytes) {
  char tmpl[] = "/tmp/genpics_testXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  // Another number of worker threads than the build's run: the bytes must not depend on it.
  std::string cmd = std::string("GENPICS_THREADS=3 \"") + GENPICS_PATH + "\" \"" + dir + "\" > /dev/null";
  int rc = std::system(cmd.c_str());
  EXPECT_EQ(rc, 0);
  for (const Expect& e : kPictures) {
    SCOPED_TRACE(e.name);
    std::vector<uint8_t> a = readBytes(pathOf(e.name)), b = readBytes(dir + "/" + e.name);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "differs from the build's copy";
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 31) << "exactly the 31 pictures";
  fs::remove_all(dir);
}

// Mean absolute difference between columns x0 and x1 (or rows, when rows is true).
double lineDiff(const gl::Image& img, int a, int b, bool rows) {
  const int n = rows ? img.width : img.height, c = img.components;
  double sum = 0;
  for (int k = 0; k < n; ++k)
    for (int ch = 0; ch < c; ++ch) {
      size_t ia = rows ? (size_t(a) * img.width + k) * c + ch : (size_t(k) * img.width + a) * c + ch;
      size_t ib = rows ? (size_t(b) * img.width + k) * c + ch : (size_t(k) * img.width + b) * c + ch;
      sum += std::abs(int(img.rawImage[ia]) - int(img.rawImage[ib]));
    }
  return sum / (double(n) * c);
}

TEST(Pictures, TileablePicturesContinueAcrossTheWrapEdge) {
  for (const char* name : {"bumptextura01.png", "bumptextura02.png", "parallax_2048legjobb2.jpg"}) {
    SCOPED_TRACE(name);
    gl::Image img = load(name);
    ASSERT_GT(img.width, 2);
    for (bool rows : {false, true}) {
      const int n = rows ? img.height : img.width;
      // The seam is compared with the roughest pair of neighbouring lines inside (the mean
      // would be unfair: noise is steepest on its lattice lines, and the wrap edge is one).
      double inside = 0, mean = 0;
      for (int k = 0; k + 1 < n; ++k) {
        double d = lineDiff(img, k, k + 1, rows);
        inside = std::max(inside, d);
        mean += d / (n - 1);
      }
      double seam = lineDiff(img, n - 1, 0, rows);
      EXPECT_LE(seam, inside) << (rows ? "bottom/top" : "right/left") << " seam " << seam
                              << " against at most " << inside << " (mean " << mean << ") between neighbours";
    }
  }
}

// Cube faces in GL order +X, -X, +Y, -Y, +Z, -Z: direction of face point (s, t) in [-1, 1],
// s along a row and t down the rows (the first row in the file is t = -1).
std::array<double, 3> faceDir(int f, double s, double t) {
  switch (f) {
    case 0: return {1, -t, -s};
    case 1: return {-1, -t, s};
    case 2: return {s, 1, t};
    case 3: return {s, -1, -t};
    case 4: return {s, -t, 1};
    default: return {-s, -t, -1};
  }
}
// Inverse for face f of a direction whose major axis is f's axis: (s, t).
std::pair<double, double> faceCoords(int f, const std::array<double, 3>& d) {
  double m = std::fabs(d[f / 2]);
  switch (f) {
    case 0: return {-d[2] / m, -d[1] / m};
    case 1: return {d[2] / m, -d[1] / m};
    case 2: return {d[0] / m, d[2] / m};
    case 3: return {d[0] / m, -d[2] / m};
    case 4: return {d[0] / m, -d[1] / m};
    default: return {-d[0] / m, -d[1] / m};
  }
}

TEST(Pictures, CubeFacesAgreeAlongEveryEdgeTheyShare) {
  std::vector<gl::Image> faces;
  for (int f = 0; f < 6; ++f) faces.push_back(load("kavics" + std::to_string(f) + ".png"));
  const int n = faces[0].width;
  ASSERT_GT(n, 1);
  // The border texels sit on the cube's edges (s, t = +-1 at the first and last texel), so the
  // same edge direction is a border texel of both faces that meet there.
  int edgesChecked = 0;
  double worst = 0, total = 0;
  for (int f = 0; f < 6; ++f)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (i != 0 && j != 0 && i != n - 1 && j != n - 1) continue;
        double s = 2.0 * i / (n - 1) - 1, t = 2.0 * j / (n - 1) - 1;
        auto d = faceDir(f, s, t);
        for (int g = 0; g < 6; ++g) {
          if (g / 2 == f / 2) continue;
          double comp = d[g / 2] * (g % 2 ? -1 : 1);  // the other face's axis, signed
          if (std::fabs(comp - 1.0) > 1e-9) continue;   // the direction lies on g's plane too
          auto [sg, tg] = faceCoords(g, d);
          int ig = int(std::lround((sg + 1) * 0.5 * (n - 1))), jg = int(std::lround((tg + 1) * 0.5 * (n - 1)));
          ASSERT_TRUE(ig >= 0 && jg >= 0 && ig < n && jg < n);
          for (int ch = 0; ch < 3; ++ch) {
            int a = faces[f].rawImage[(size_t(j) * n + i) * 3 + ch], b = faces[g].rawImage[(size_t(jg) * n + ig) * 3 + ch];
            worst = std::max(worst, double(std::abs(a - b)));
            total += std::abs(a - b);
          }
          ++edgesChecked;
        }
      }
  // Each face has 4 * (n - 1) border texels; every one lies on one or (at corners) two other faces.
  EXPECT_EQ(edgesChecked, 6 * (4 * (n - 2) + 4 * 2));
  EXPECT_LE(total / (edgesChecked * 3.0), 2.0) << "mean difference along the edges";
  EXPECT_LE(worst, 24.0) << "largest difference along the edges";
}

TEST(Pictures, AtlasCellsKeepBlackMargins) {
  // Film atlas: 4 x 4 cells; a band along every cell edge is black so that linear filtering
  // never pulls one sprite into another.
  gl::Image film = load("filmfx02.png");
  ASSERT_EQ(film.width % 4, 0);
  const int cw = film.width / 4, ch = film.height / 4, band = cw / 32;
  int lit = 0;
  for (int y = 0; y < film.height; ++y)
    for (int x = 0; x < film.width; ++x) {
      int cx = x % cw, cy = y % ch;
      bool edge = cx < band || cy < band || cx >= cw - band || cy >= ch - band;
      if (edge && film.rawImage[size_t(y) * film.width + x] != 0) ++lit;
    }
  EXPECT_EQ(lit, 0);
  // Every cell holds a shape.
  for (int cell = 0; cell < 16; ++cell) {
    int peak = 0;
    for (int y = (cell / 4) * ch; y < (cell / 4 + 1) * ch; ++y)
      for (int x = (cell % 4) * cw; x < (cell % 4 + 1) * cw; ++x) peak = std::max<int>(peak, film.rawImage[size_t(y) * film.width + x]);
    EXPECT_GE(peak, 128) << "cell " << cell;
  }
  // Stripe atlas: 8 full-height columns, black at both sides of each.
  gl::Image lines = load("vonalak.png");
  ASSERT_EQ(lines.width % 8, 0);
  const int col = lines.width / 8;
  for (int k = 0; k < 8; ++k) {
    int margin = 0, peak = 0;
    for (int y = 0; y < lines.height; ++y)
      for (int x = 0; x < col; ++x) {
        int v = lines.rawImage[size_t(y) * lines.width + k * col + x];
        if (x < 2 || x >= col - 2) margin = std::max(margin, v);
        peak = std::max(peak, v);
      }
    EXPECT_EQ(margin, 0) << "column " << k;
    EXPECT_GE(peak, 128) << "column " << k;
  }
}

TEST(Pictures, EndTitleKeepsItsContentInsideTheCentralPart) {
  // The end title grows to 1.47 times about its centre: what lies outside the central 68%
  // would leave the window, so it must be black there.
  gl::Image img = load("endtitle.jpg");
  const double lo = 0.16, hi = 0.84;
  int outside = 0, brightInside = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      double u = (x + 0.5) / img.width, v = (y + 0.5) / img.height;
      int m = 0;
      for (int c = 0; c < 3; ++c) m = std::max<int>(m, img.rawImage[(size_t(y) * img.width + x) * 3 + c]);
      if (u < lo || u > hi || v < lo || v > hi) outside = std::max(outside, m);
      else if (m > 200) ++brightInside;
    }
  EXPECT_LE(outside, 12) << "JPEG noise at most";
  EXPECT_GT(brightInside, 1000) << "the name and the closing line";
}

TEST(Pictures, TheEightStandardBackgroundsDifferClearly) {
  const char* names[] = {"hatter15.png", "hatterfin01.png", "hatterfin05.png", "hatterfin12.png",
                         "hatterfin13c.png", "hatterfin08.png", "hatterfin06.png", "hatter24.png"};
  // Compare 16 x 9 block means: structure and palette both show there.
  std::vector<std::vector<double>> thumbs;
  for (const char* n : names) {
    gl::Image img = load(n);
    std::vector<double> t(16 * 9 * 3, 0.0);
    const int bw = img.width / 16, bh = img.height / 9;
    for (int y = 0; y < bh * 9; ++y)
      for (int x = 0; x < bw * 16; ++x)
        for (int c = 0; c < 3; ++c)
          t[((y / bh) * 16 + x / bw) * 3 + c] += img.rawImage[(size_t(y) * img.width + x) * 3 + c] / double(bw * bh);
    thumbs.push_back(t);
  }
  for (size_t a = 0; a < thumbs.size(); ++a)
    for (size_t b = a + 1; b < thumbs.size(); ++b) {
      double d = 0;
      for (size_t k = 0; k < thumbs[a].size(); ++k) d += std::fabs(thumbs[a][k] - thumbs[b][k]);
      d /= thumbs[a].size();
      EXPECT_GT(d, 15.0) << names[a] << " and " << names[b] << " look alike";
    }
}

}  // namespace
