// genmusic: synthesises the demo's music and writes it as Ogg Vorbis.
//   genmusic OUT.ogg [--threads N] [--raw OUT.f32]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "encode.hpp"
#include "song.hpp"

int main(int argc, char** argv) {
  std::string out;
  std::string raw;
  int threads = 2;
  // Accepts one positional output path plus --threads N and --raw FILE. A second positional, an
  // empty argument, an unknown dash word or an option without its value prints usage and exits
  // with 2.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--threads" && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, and the clamp below turns that into one
      // thread.
      threads = std::atoi(argv[++i]);
    } else if (a == "--raw" && i + 1 < argc) {
      raw = argv[++i];
    } else if (out.empty() && !a.empty() && a[0] != '-') {
      out = a;
    } else {
      std::fprintf(stderr, "usage: genmusic OUT.ogg [--threads N] [--raw OUT.f32]\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: genmusic OUT.ogg [--threads N] [--raw OUT.f32]\n");
    return 2;
  }
  try {
    const auto t0 = std::chrono::steady_clock::now();
    // The thread count is clamped to 1..8 before rendering.
    const genmusic::Buf audio = genmusic::render(threads < 1 ? 1 : (threads > 8 ? 8 : threads));
    if (!raw.empty()) {
      // Interleaved 32-bit float, for looking at the raw mix.
      std::FILE* f = std::fopen(raw.c_str(), "wb");
      if (!f) throw std::runtime_error("cannot open " + raw);
      for (std::size_t i = 0; i < audio.size(); ++i) {
        const float fr[2] = {audio.l[i], audio.r[i]};
        // Each frame is written left then right, in the machine's float byte order.
        std::fwrite(fr, sizeof(float), 2, f);
      }
      std::fclose(f);
    }
    // t1 is taken after the raw dump, so the reported synthesis time includes writing it.
    const auto t1 = std::chrono::steady_clock::now();
    genmusic::encodeOgg(audio, out, 0.5f);
    const auto t2 = std::chrono::steady_clock::now();
    using ms = std::chrono::milliseconds;
    std::printf("genmusic: synthesis %lld ms, encoding %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<ms>(t1 - t0).count()),
                static_cast<long long>(std::chrono::duration_cast<ms>(t2 - t1).count()));
  } catch (const std::exception& e) {
    // Any exception from rendering, the raw dump or encoding ends with exit code 1.
    std::fprintf(stderr, "genmusic: %s\n", e.what());
    return 1;
  }
  return 0;
}
