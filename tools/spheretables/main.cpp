// spheretables: writes the two tables of directions spread over the unit sphere (80 in
// single precision, 160 in double precision) as a C++ source file.
//
//   spheretables [--seed N] OUTPUT.cpp     writes the tables
//   spheretables [--seed N] --check FILE   exits 1 unless FILE holds what it would write
//
// The rows that the bubble unit pins stay at their positions. Every other point comes from
// a seeded relaxation of a repulsive energy, loosened by a random jitter and then pulled
// into the nearest-neighbour band, with the sum brought to zero; it is rounded to the
// shortest decimal of a single-precision number, and the tables are put in a shuffled
// order. Seeds are tried one after the other from the given one until both tables pass
// every check (tables.hpp); the output names the seed that gave them.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tables.hpp"

namespace {

int usage() {
  std::fprintf(stderr, "usage: spheretables [--seed N] [--check] FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned seed = 1;
  bool check = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--check") {
      check = true;
    } else if (file == nullptr && !a.empty() && a[0] != '-') {
      file = argv[i];
    } else {
      return usage();
    }
  }
  if (file == nullptr) return usage();
  for (unsigned s = seed; s < seed + 200; ++s) {
    spheretables::Tables t;
    std::string why;
    if (!spheretables::generate(s, t, why)) {
      std::fprintf(stderr, "seed %u: %s\n", s, why.c_str());
      continue;
    }
    const std::string src = spheretables::render(t, s);
    std::printf("seed %u\n%s", s, spheretables::summary(t).c_str());
    if (check) {
      std::ifstream in(file, std::ios::binary);
      std::ostringstream have;
      have << in.rdbuf();
      if (!in || have.str() != src) {
        std::fprintf(stderr, "%s differs from the generated tables\n", file);
        return 1;
      }
      std::printf("%s holds the generated tables\n", file);
      return 0;
    }
    const std::string tmp = std::string(file) + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    const bool ok = f != nullptr && std::fwrite(src.data(), 1, src.size(), f) == src.size();
    if (f != nullptr && std::fclose(f) != 0) return 1;
    if (!ok || std::rename(tmp.c_str(), file) != 0) {
      std::fprintf(stderr, "cannot write %s\n", file);
      return 1;
    }
    std::printf("written %s\n", file);
    return 0;
  }
  std::fprintf(stderr, "no seed gave tables that pass\n");
  return 1;
}
