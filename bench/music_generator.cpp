// Run time of the music generator as the build runs it: synthesis and
// encoding of the whole piece on two threads (goal: under 20 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

static void BM_GenerateMusic(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The generator sits next to us in the build tree: build/bench -> build/tools/genmusic.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const fs::path tool = self.parent_path().parent_path() / "tools" / "genmusic" / "genmusic";
  if (ec || !fs::exists(tool)) {
    state.SkipWithError("genmusic is not built");
    return;
  }
  const fs::path out = fs::temp_directory_path() / ("bench_zene_" + std::to_string(getpid()) + ".ogg");
  const std::string cmd = "'" + tool.string() + "' '" + out.string() + "' --threads 2 >/dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("genmusic failed");
      break;
    }
  }
  fs::remove(out, ec);
}
BENCHMARK(BM_GenerateMusic)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
