// modularis-capture: renders chosen moments of the show offscreen and writes them as
// PNG files, optionally as one contact sheet, with GL-error, finiteness and timing
// checks. It runs the program's own start-up and frame (host::initAction,
// host::displayFrame) on an injected music clock, into a framebuffer object.
//
//   cd build/demo && ../modularis-capture --beats 64:456:8 --size 640x360 --out /tmp/x --sheet /tmp/x/sheet.png
//
// Status: 0 done, 1 a GL error, a non-finite vertex, a failure of the program or a
// picture that cannot be written (each is written whole or not at all), 2 bad input
// (nothing rendered).
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "alloc_counter.hpp"
#include "base/clock.hpp"
#include "base/datafiles.hpp"
#include "base/failure.hpp"
#include "base/whole_file.hpp"
#include "gl/procs.hpp"
#include "gl/view.hpp"
#include "host/frame.hpp"
#include "host/production.hpp"
#include "mesh/finite.hpp"
#include "mesh/render.hpp"
#include "options.hpp"
#include "platform/glwindow.hpp"
#include "scenes/director.hpp"
#include "sheet.hpp"
#include "timeline/engine.hpp"

namespace {

using capture::Options;

// Prefix of every message the tool writes to stderr.
constexpr const char* kTool = "modularis-capture";
// Width of a contact-sheet thumbnail; a narrower capture keeps its own width.
constexpr int kThumbW = 320;

// A fault found by the tool's own checks; ends the run with status 1.
struct Fault {
  std::string message;
};

// Status 2 means bad input found before any frame is rendered.
[[noreturn]] void badInput(const std::string& why) {
  std::cerr << kTool << ": " << why << std::endl;
  std::exit(2);
}

// Can a file be created in `dir`? Tries it.
bool writableFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return false;
  // The probe name carries the process id, so two runs writing into one folder do not use the same
  // file; a failed remove is ignored.
  const auto probe = dir / (".capture-probe-" + std::to_string(::getpid()));
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  if (!f) return false;
  std::fclose(f);
  std::filesystem::remove(probe, ec);
  return true;
}

const char* glErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default: return "an unknown GL error";
  }
}

// CPU time of the calling thread only, so time spent by other threads and the GPU is left out;
// seconds and nanoseconds are joined as milliseconds.
double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}
double wallMs() { return static_cast<double>(base::monotonicNs()) * 1e-6; }

// The framebuffer object every frame is drawn into; its depth buffer has the bits
// of the window's, so that depth tests decide as they do on screen.
void makeFramebuffer(int w, int h) {
  // Queried before the framebuffer object is bound, so they give the window's depth and stencil
  // sizes.
  GLint depthBits = 0, stencilBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  GLuint fbo = 0, color = 0, depth = 0;
  GLPROC(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)(1, &fbo);
  GLPROC(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)(GL_FRAMEBUFFER, fbo);
  GLPROC(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)(1, &color);
  GLPROC(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)(GL_RENDERBUFFER, color);
  GLPROC(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)(GL_RENDERBUFFER, GL_RGBA8, w, h);
  GLPROC(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)
  (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  GLPROC(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)(1, &depth);
  GLPROC(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)(GL_RENDERBUFFER, depth);
  // A window with any stencil gets a combined depth-and-stencil buffer at the depth-stencil
  // attachment; otherwise depth alone, e.g. 24 bits gives GL_DEPTH_COMPONENT24 and anything under
  // 24 falls to 16 bits.
  const bool stencil = stencilBits > 0;
  const GLenum depthFormat = stencil           ? GL_DEPTH24_STENCIL8
                             : depthBits >= 32 ? GL_DEPTH_COMPONENT32
                             : depthBits >= 24 ? GL_DEPTH_COMPONENT24
                                               : GL_DEPTH_COMPONENT16;
  GLPROC(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)(GL_RENDERBUFFER, depthFormat, w, h);
  GLPROC(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)
  (GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  // An incomplete framebuffer ends the run with status 1, its status written in hexadecimal.
  const GLenum status = GLPROC(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    throw Fault{"the " + std::to_string(w) + "x" + std::to_string(h) + " framebuffer is incomplete (status 0x" +
                [&] {
                  char b[16];
                  std::snprintf(b, sizeof b, "%x", status);
                  return std::string(b);
                }() +
                ")"};
  // Drawing and glReadPixels both use the color attachment, and the framebuffer object stays bound
  // for the rest of the run.
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // Gives gl the framebuffer's size as the window resolution, since the window itself is only 64
  // by 64.
  gl::setWindowResolution(w, h);
}

capture::Rgb readFrame(int w, int h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // Rows are packed without padding, so the buffer of w * h * 4 bytes holds the whole image.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return capture::fromReadback(rgba, w, h);
}

// Formats one number with a printf pattern; output longer than 63 characters is cut.
std::string fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// Medians and maxima over the repeats of one moment's final frame.
struct Timing {
  double cpuMedian = 0, cpuMax = 0, wallMedian = 0, wallMax = 0;
  double allocMedian = 0, allocMax = 0;  // heap allocations of the render thread per frame
};

struct Done {
  capture::Moment moment;
  int beat = -1;  // the beat the frame showed
  std::string scene;
  Timing timing;
};

class Run {
 public:
  explicit Run(const Options& o) : o_(o) {}

  // The draw check, the clock source and the framebuffer are set up before any frame; the sheet
  // and the profile table come after all moments, since they need every result.
  void all() {
    if (o_.checkFinite)
      mesh::setDrawCheck([this](const mesh::VtxAr& va) {
        // A vertex array with a non-finite value aborts the frame, and frame() adds where it
        // happened.
        if (auto bad = mesh::firstNonFinite(va)) throw Fault{*bad};
      });
    // host reads the time from now_, so each frame sees the time frame() set just before drawing.
    host::setClockSource([this] { return now_; });
    makeFramebuffer(o_.width, o_.height);
    for (const auto& m : o_.moments) one(m);
    if (o_.sheet) writeSheet();
    if (o_.profile) profileTable();
  }

 private:
  // One frame at time t, then the GL error check.
  void frame(float t) {
    now_ = t;
    // Faults and program failures thrown while drawing are re-thrown as Faults that name the
    // moment and the frame time.
    try {
      host::displayFrame();
    } catch (const Fault& f) {
      throw Fault{where(t) + ": " + f.message};
    } catch (const base::Failure& f) {
      throw Fault{where(t) + ": " + f.what()};
    }
    // Reads one GL error flag; a frame that raised several reports one of them.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) throw Fault{where(t) + ": " + glErrorName(e)};
  }

  std::string where(float t) const {
    return current_.label() + " (" + fmt("%.2f", current_.timeMs()) + " ms), the frame at " + fmt("%.2f", t) + " ms";
  }

  void one(const capture::Moment& m) {
    current_ = m;
    // Each moment starts from a restart at the cut, as the show does, and a history of frames.
    timeline::restartCurrentCut();
    // All times but the last are drawn only to build a history of frames; the last is the frame
    // that is timed, read back and labelled.
    const std::vector<float> times = capture::frameTimes(m.timeMs(), o_.warmupMs, o_.fps);
    for (size_t i = 0; i + 1 < times.size(); ++i) frame(times[i]);
    const float t = times.back();
    Done d{m, -1, "", {}};
    if (o_.profile) {
      std::vector<double> cpu, wall, alloc;
      for (int r = 0; r < o_.repeat; ++r) {
        // glFinish first, so queued GL work of earlier frames is not timed.
        glFinish();
        const double c0 = threadCpuMs(), w0 = wallMs();
        const long a0 = alloc_counter::threadAllocations();
        frame(t);
        const long a1 = alloc_counter::threadAllocations();
        // CPU time is read before the second glFinish, so it leaves out waiting for the GPU, which
        // the wall time includes.
        const double c1 = threadCpuMs();
        glFinish();
        const double w1 = wallMs();
        cpu.push_back(c1 - c0);
        wall.push_back(w1 - w0);
        alloc.push_back(static_cast<double>(a1 - a0));
      }
      auto c = capture::summarize(cpu), w = capture::summarize(wall), a = capture::summarize(alloc);
      d.timing = {c.median, c.max, w.median, w.max, a.median, a.max};
    } else {
      frame(t);
    }
    const int hb = timeline::getDoubleBeatCount();
    // The count runs at two per beat, e.g. 9 gives beat 4; a negative count gives -1.
    d.beat = hb >= 0 ? hb / 2 : -1;
    d.scene = std::string(scenes::sceneName(scenes::sceneAt(d.beat)));

    const std::vector<std::string> label = labelOf(d);
    std::string line = label[0] + "  " + label[1];
    // The frame is read back only when a PNG or a thumbnail needs it.
    if (o_.outDir || o_.sheet) {
      const capture::Rgb img = readFrame(o_.width, o_.height);
      if (o_.outDir) {
        const auto path = std::filesystem::path(*o_.outDir) / m.fileName();
        // writePng returns an empty string on success and the reason otherwise.
        if (auto why = capture::writePng(path.string(), img); !why.empty())
          throw Fault{"cannot write " + path.string() + ": " + why};
        line += "  -> " + path.string();
      }
      // The thumbnail is shrunk to at most kThumbW wide and keeps its label for the sheet.
      if (o_.sheet) sheet_.push_back({capture::shrink(img, std::min(kThumbW, o_.width)), label});
    }
    if (o_.profile)
      line += "  cpu " + fmt("%.3f", d.timing.cpuMedian) + " ms (max " + fmt("%.3f", d.timing.cpuMax) + ")  wall " +
              fmt("%.2f", d.timing.wallMedian) + " ms (max " + fmt("%.2f", d.timing.wallMax) + ")  allocs " +
              fmt("%g", d.timing.allocMedian) + " (max " + fmt("%g", d.timing.allocMax) + ")";
    std::cout << line << std::endl;
    done_.push_back(d);
  }

  // Two label lines. The first leads with the moment's own unit: a beat moment shows its beat,
  // then the floored time (1234.9 gives 1234 ms); a time moment shows the time, then the beat it
  // reached. The second is the scene name or "(no scene)".
  static std::vector<std::string> labelOf(const Done& d) {
    const std::string ms = fmt("%.0f", std::floor(d.moment.timeMs())) + " ms";
    return {(d.moment.isBeat ? "beat " + std::to_string(d.moment.beat) + "   " + ms
                             : ms + "   beat " + std::to_string(d.beat)),
            d.scene.empty() ? "(no scene)" : d.scene};
  }

  void writeSheet() {
    const capture::Rgb sheet = capture::contactSheet(sheet_);
    if (auto why = capture::writePng(*o_.sheet, sheet); !why.empty())
      throw Fault{"cannot write " + *o_.sheet + ": " + why};
    std::cout << "sheet of " << sheet_.size() << " frames -> " << *o_.sheet << std::endl;
  }

  void profileTable() {
    // Scenes in the order the show reaches them; beats without a scene as one row.
    std::vector<std::string> order;
    // Rows hold pointers into done_, which no longer changes once all moments are done, so they
    // stay valid; order records each scene on its first appearance.
    std::map<std::string, std::vector<const Done*>> rows;
    for (const auto& d : done_) {
      const std::string name = d.scene.empty() ? "(no scene)" : d.scene;
      if (!rows.count(name)) order.push_back(name);
      rows[name].push_back(&d);
    }
    order.push_back("whole show");
    for (const auto& d : done_) rows["whole show"].push_back(&d);

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("\nprofile at %dx%d, %d frames per moment: milliseconds per frame (median of the repeats),\n"
                "heap allocations per frame of the render thread (median of the repeats; max of every frame)\n"
                "renderer %s, %u hardware threads\n",
                o_.width, o_.height, o_.repeat, renderer ? renderer : "(unknown)", std::thread::hardware_concurrency());
    std::printf("%-22s %6s | %10s %6s %6s | %10s %6s %6s | %9s | %6s %6s\n", "scene", "beats", "cpu median", "p95",
                "max", "wall med.", "p95", "max", ">= 60 fps", "allocs", "max");
    for (const auto& name : order) {
      std::vector<double> cpu, wall, alloc;
      double allocMax = 0;
      int fast = 0;
      // A moment counts toward the 60 fps column when its median wall time is at most 1000 / 60 =
      // 16.67 ms.
      for (const Done* d : rows[name]) {
        cpu.push_back(d->timing.cpuMedian);
        wall.push_back(d->timing.wallMedian);
        alloc.push_back(d->timing.allocMedian);
        allocMax = std::max(allocMax, d->timing.allocMax);
        if (d->timing.wallMedian <= 1000.0 / 60.0) ++fast;
      }
      // Each column summarises the per-moment medians, except the last, which is the largest
      // per-frame allocation count of any moment in the row.
      auto c = capture::summarize(cpu), w = capture::summarize(wall), a = capture::summarize(alloc);
      std::printf("%-22s %6zu | %10.3f %6.3f %6.3f | %10.2f %6.2f %6.2f | %8.1f%% | %6.1f %6.0f\n", name.c_str(),
                  cpu.size(), c.median, c.p95, c.max, w.median, w.p95, w.max,
                  100.0 * fast / static_cast<double>(cpu.size()), a.median, allocMax);
    }
    std::fflush(stdout);
  }

  const Options& o_;
  float now_ = 0.0f;
  capture::Moment current_;
  std::vector<Done> done_;
  std::vector<capture::SheetEntry> sheet_;
};

}  // namespace

int main(int argc, char** argv) {
  // Line-buffered stdout, so each moment's line appears at once when piped.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  base::setProgramName(argv[0]);
  // Parses the arguments without the program name; any parse error exits with status 2.
  const capture::Parsed parsed = capture::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) badInput(parsed.error);
  const Options& o = parsed.options;
  if (o.help) {
    std::cout << capture::usage();
    return 0;
  }
  if (!base::demoDirHolds("./", "modularis"))
    badInput("run it from the demo directory (build/demo): there is no 'modularis' here");
  if (o.outDir) {
    std::error_code ec;
    // The folder is created first; a failure here shows up in the probe that follows.
    std::filesystem::create_directories(*o.outDir, ec);
    if (!writableFolder(*o.outDir)) badInput("cannot write into the output folder '" + *o.outDir + "'");
  }
  if (o.sheet) {
    auto parent = std::filesystem::path(*o.sheet).parent_path();
    // A bare file name is written into the current folder.
    if (parent.empty()) parent = ".";
    if (auto why = base::outputRefusal(*o.sheet); !why.empty())
      badInput("cannot write the sheet '" + *o.sheet + "': " + why);
    if (!writableFolder(parent)) badInput("cannot write the sheet '" + *o.sheet + "'");
  }

  // The program's start-up without sound: restart at the cut, the window with its GL
  // checks, the init action; then the moments instead of the main loop.
  base::runGuarded([&] {
    host::connectTimelineNoise();
    timeline::restartCurrentCut();
    // The 64 by 64 window only provides the GL context; it is hidden, and every frame goes to the
    // framebuffer object.
    auto failure = platform::initGL(std::pair{64, 64}, "modularis capture", [&] {
      glutHideWindow();
      host::initAction();
      try {
        // The callback ends the process itself: status 1 on a Fault, 0 after all moments.
        Run(o).all();
      } catch (const Fault& f) {
        // stdout is flushed before the message goes to stderr, so earlier moment lines come first
        // when both streams are shown together.
        std::cout.flush();
        std::cerr << kTool << ": " << f.message << std::endl;
        base::exitWith(1);
      }
      base::exitWith(0);
    }, {}, {}, {}, {});
    // A start-up failure of the window or of GL is printed on stdout and ends the run with status
    // 1.
    if (failure) {
      std::cout << *failure << std::endl;
      base::exitWith(1);
    }
  });
  return 0;
}
