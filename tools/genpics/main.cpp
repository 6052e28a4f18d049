// genpics: writes every picture of the demo directory's Data folder.
//   genpics <dir> [name...]      generate all pictures (or the named ones) into <dir>
//   genpics --sheet <dir> <png>  write a labelled contact sheet of the pictures in <dir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "encode.hpp"
#include "gl/assets.hpp"
#include "pictures.hpp"

namespace genpics {

int writeSheet(const std::string& dir, const std::string& out);  // sheet.cpp

// Built on first call and kept for the whole run, so the Job pointers that generate collects stay
// valid. Each entry's name is the output file and also the key checked against the asset list and
// the command-line names. Its generator is called with the entry's integer argument. For
// backgrounds, 70 gives background(7, 0) and 41 gives background(4, 1).
const std::vector<Job>& jobs() {
  static const std::vector<Job> list = {
      {"filmfx02.png", [](int) { return filmAtlas(); }, 0, false},
      {"vonalak.png", [](int) { return stripeAtlas(); }, 0, false},
      {"bumptextura01.png", [](int) { return bumpHammered(); }, 0, true},
      {"bumptextura02.png", [](int) { return bumpRippled(); }, 0, true},
      {"maintitle01.jpg", [](int a) { return mainTitle(a); }, 1, true},
      {"maintitle02.jpg", [](int a) { return mainTitle(a); }, 2, true},
      {"endtitle.jpg", [](int) { return endTitle(); }, 0, true},
      {"gombhatter.png", [](int) { return bubbleBackground(); }, 0, true},
      // Backgrounds: argument = structure * 10 + variant.
      {"hatter04.png", [](int a) { return background(a / 10, a % 10); }, 1, true},
      {"hatter15.png", [](int a) { return background(a / 10, a % 10); }, 0, true},
      {"hatter24.png", [](int a) { return background(a / 10, a % 10); }, 70, true},
      {"hatterfin01.png", [](int a) { return background(a / 10, a % 10); }, 10, true},
      {"hatterfin02.png", [](int a) { return background(a / 10, a % 10); }, 11, true},
      {"hatterfin05.png", [](int a) { return background(a / 10, a % 10); }, 20, true},
      {"hatterfin06.png", [](int a) { return background(a / 10, a % 10); }, 60, true},
      {"hatterfin07.png", [](int a) { return background(a / 10, a % 10); }, 21, true},
      {"hatterfin08.png", [](int a) { return background(a / 10, a % 10); }, 50, true},
      {"hatterfin09.png", [](int a) { return background(a / 10, a % 10); }, 31, true},
      {"hatterfin10.png", [](int a) { return background(a / 10, a % 10); }, 41, true},
      {"hatterfin11.png", [](int a) { return background(a / 10, a % 10); }, 51, true},
      {"hatterfin12.png", [](int a) { return background(a / 10, a % 10); }, 30, true},
      {"hatterfin13.png", [](int a) { return background(a / 10, a % 10); }, 42, true},
      {"hatterfin13c.png", [](int a) { return background(a / 10, a % 10); }, 40, true},
      {"hatterfin14.png", [](int a) { return background(a / 10, a % 10); }, 61, true},
      {"parallax_2048legjobb2.jpg", [](int) { return parallaxBackdrop(); }, 0, true},
      {"kavics0.png", [](int a) { return cubeFace(a); }, 0, true},
      {"kavics1.png", [](int a) { return cubeFace(a); }, 1, true},
      {"kavics2.png", [](int a) { return cubeFace(a); }, 2, true},
      {"kavics3.png", [](int a) { return cubeFace(a); }, 3, true},
      {"kavics4.png", [](int a) { return cubeFace(a); }, 4, true},
      {"kavics5.png", [](int a) { return cubeFace(a); }, 5, true},
  };
  return list;
}

namespace {

// A string shorter than the suffix returns false before compare is reached. For "kavics0.png" and
// ".jpg", the last four characters are compared.
bool endsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::vector<unsigned char> encode(const std::string& name, const Bytes& b) {
  try {
    // Only names ending in ".jpg" become JPEG, at quality 92; every other name is PNG-encoded.
    return endsWith(name, ".jpg") ? encodeJpeg(b, 92) : encodePng(b);
  } catch (const std::exception& e) {
    // The error is rethrown with the file name in front, so the message collected per task says
    // which picture failed.
    throw std::runtime_error(name + ": " + e.what());
  }
}

// Writes next to the target and renames, so a reader never sees half a file.
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::string tmp = path + ".part";
  {
    // The inner scope closes the stream before the rename. The second check catches a failed write
    // that opening did not reveal.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot write " + tmp);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + tmp);
  }
  // If the rename fails, the ".part" file is left in the directory.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot rename " + tmp + " to " + path);
}

// Every picture of the demo's asset list has a generator, and no generator draws
// a picture the list lacks.
bool coversAssetList() {
  // Sets collapse duplicates, so the size comparison is what catches a job name that appears twice
  // in jobs().
  std::set<std::string> listed, drawn;
  for (auto n : gl::textureList) listed.emplace(n);
  for (auto n : gl::cubeMapFaces) listed.emplace(n);
  for (const Job& j : jobs()) drawn.insert(j.name);
  return listed == drawn && drawn.size() == jobs().size();
}

int generate(const std::string& dir, const std::set<std::string>& only) {
  auto t0 = std::chrono::steady_clock::now();
  // The whole list is checked even when only a few names are requested.
  if (!coversAssetList()) {
    std::fprintf(stderr, "genpics: the generators and the asset list name different pictures\n");
    return 2;
  }
  std::vector<const Job*> todo;
  for (const Job& j : jobs())
    if (only.empty() || only.count(j.name)) todo.push_back(&j);
  if (!only.empty() && todo.size() != only.size()) {
    std::fprintf(stderr, "genpics: unknown picture name given\n");
    return 2;
  }
  // Each picture is drawn with all worker threads; the files are then encoded side by side.
  const bool verbose = std::getenv("GENPICS_VERBOSE") != nullptr;
  std::vector<Bytes> pixels(todo.size());
  for (size_t i = 0; i < todo.size(); ++i) {
    auto a = std::chrono::steady_clock::now();
    Pic p = todo[i]->make(todo[i]->arg);
    // The dither seed depends on the file name only, so a picture comes out the same
    // whether it is made alone or with the others.
    uint32_t seed = 1u;
    // The hash wraps modulo 2^32. For the name "a" it gives 1 * 131 + 97 = 228.
    for (char ch : todo[i]->name) seed = seed * 131u + static_cast<unsigned char>(ch);
    // All quantised pictures are held in memory until encoding finishes.
    pixels[i] = quantise(p, todo[i]->dither, seed);
    if (verbose)
      std::printf("  draw   %-28s %6.3f s\n", todo[i]->name.c_str(),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
  }
  // Each task writes only its own slot, so no lock is needed between the encoders.
  std::vector<std::string> errors(todo.size());
  auto e0 = std::chrono::steady_clock::now();
  // Encoding and writing run side by side; a failure in one file does not stop the others.
  parallelTasks(static_cast<int>(todo.size()), [&](int i) {
    try {
      writeFile(dir + "/" + todo[i]->name, encode(todo[i]->name, pixels[i]));
    } catch (const std::exception& e) {
      errors[i] = e.what();
    }
  });
  if (verbose)
    std::printf("  encode all                          %6.3f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - e0).count());
  // Only the first failure is reported, with exit code 1; files whose tasks succeeded are already
  // in place.
  for (const auto& e : errors)
    if (!e.empty()) {
      std::fprintf(stderr, "genpics: %s\n", e.c_str());
      return 1;
    }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("genpics: %zu pictures in %.2f s (%d threads)\n", todo.size(), secs, workerCount());
  return 0;
}

}  // namespace
}  // namespace genpics

int main(int argc, char** argv) {
  try {
    // "--sheet" takes exactly two more arguments. Any other count falls through to the usage
    // message, because the first argument starts with '-'.
    if (argc == 4 && std::strcmp(argv[1], "--sheet") == 0) return genpics::writeSheet(argv[2], argv[3]);
    if (argc >= 2 && argv[1][0] != '-') {
      // Every argument after the directory is a picture name. An empty set means all pictures.
      std::set<std::string> only(argv + 2, argv + argc);
      return genpics::generate(argv[1], only);
    }
    std::fprintf(stderr, "usage: genpics <dir> [name...] | genpics --sheet <dir> <out.png>\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "genpics: %s\n", e.what());
    return 1;
  }
}
