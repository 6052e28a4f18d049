// Start-up to the first frame: the real program (a build whose first buffer swap
// ends it), started from a demo directory with the real music, pictures, shaders
// and timeline, on the display in DISPLAY (run it under scripts/virtual-display.sh).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A demo directory of links to the assembled one, with the benchmark's build as "modularis".
struct DemoCopy {
  fs::path dir;
  DemoCopy() {
    dir = fs::temp_directory_path() / ("bench_startup_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(DEMO_DIR))
      if (e.path().filename() != "modularis") fs::create_symlink(e.path(), dir / e.path().filename());
    fs::create_symlink(FIRST_FRAME_PROGRAM, dir / "modularis");
  }
  ~DemoCopy() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Runs the program once; its exit status (-1 when it did not end normally) and the
// CPU time it used (user and system, all threads) in `cpuMs`.
int runOnce(const fs::path& dir, double& cpuMs) {
  int in[2];
  if (pipe(in) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    close(in[0]);
    close(in[1]);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl("./modularis", "./modularis", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  (void)!write(in[1], "1\n", 2);  // the device menu's answer, when it asks
  close(in[1]);
  int status = 0;
  rusage use{};
  if (pid < 0 || wait4(pid, &status, 0, &use) != pid) return -1;
  cpuMs = (static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under scripts/virtual-display.sh");
    return;
  }
  DemoCopy demo;
  double cpuTotal = 0;
  for (auto _ : state) {
    double cpuMs = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int status = runOnce(demo.dir, cpuMs);
    cpuTotal += cpuMs;
    const auto t1 = std::chrono::steady_clock::now();
    if (status != 0) {
      state.SkipWithError(("the program ended with status " + std::to_string(status)).c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  // The program's own CPU time: on a busy machine the wall time waits for cores too.
  state.counters["program_cpu_ms"] = cpuTotal / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
