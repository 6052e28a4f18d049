// The capture tool's command line and the moments it asks for.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace capture {

// One moment of the show to capture: a beat or a music time in whole milliseconds.
struct Moment {
  bool isBeat = false;
  int beat = 0;      // when isBeat
  long long ms = 0;  // when not isBeat
  double timeMs() const;      // beat b lies at b * 60000 / 105 ms
  std::string fileName() const;  // "beat-064.png", "ms-0036571.png"
  std::string label() const;     // "beat 64" or "ms 36571"
};

struct Options {
  std::vector<Moment> moments;  // --beats ranges first, then --ms times, each in the order given
  double warmupMs = 1000.0;
  double fps = 60.0;
  int width = 1280, height = 720;
  std::optional<std::string> outDir;
  std::optional<std::string> sheet;
  bool checkFinite = false;
  bool profile = false;
  int repeat = 3;
  bool help = false;
};

// The options, or the one-line complaint about the first bad argument.
struct Parsed {
  Options options;
  std::string error;  // empty when the arguments are good
};
Parsed parseOptions(const std::vector<std::string>& args);

const char* usage();

// The frame times of one moment: --warmup ms of frames at --fps that end on the
// moment itself (the last element), none of them before 0.
std::vector<float> frameTimes(double momentMs, double warmupMs, double fps);

}  // namespace capture
