// Linked only into the test build of the program: its frame clock runs through the
// frame times of a capture of one moment (LIVE_MOMENT_MS, LIVE_WARMUP_MS, LIVE_FPS),
// and after the last of them the window's finished frame is written to LIVE_OUT
// and the program ends with status 0.
#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "gl/view.hpp"
#include "host/frame.hpp"
#include "options.hpp"
#include "sheet.hpp"

namespace {

double envNumber(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v ? std::strtod(v, nullptr) : fallback;
}

struct Live {
  std::vector<float> times;
  size_t next = 0;
  std::string out;
};

Live& live() {
  static Live l;
  return l;
}

const bool installed = [] {
  live().times = capture::frameTimes(envNumber("LIVE_MOMENT_MS", 0), envNumber("LIVE_WARMUP_MS", 0),
                                     envNumber("LIVE_FPS", 60));
  const char* out = std::getenv("LIVE_OUT");
  live().out = out ? out : "live.png";
  host::setClockSource([] {
    Live& l = live();
    return l.times[l.next < l.times.size() ? l.next++ : l.times.size() - 1];
  });
  host::setAfterDraw([] {
    Live& l = live();
    if (l.next < l.times.size()) return;
    auto [w, h] = gl::windowResolution();
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (!capture::writePng(l.out, capture::fromReadback(rgba, w, h)).empty()) base::exitWith(3);
    base::exitWith(0);
  });
  return true;
}();

}  // namespace
