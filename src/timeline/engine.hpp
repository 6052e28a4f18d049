// The timeline: living clips follow the music time, the half-beat counter
// advances at 105 beats a minute, and four groups of 64 control values are
// recomputed at every step for the effects to read with getValues.
//
// Entry points for start-up and the frame loop:
//   restartCurrentCut()  restart at the current cut (seeks the music there)
//   autoload()           read "default.clips" when it exists (init action)
//   synchro()            the per-frame step (display hook, after the clock update)
//   getValues(g, i, n)   control values for the effects
//
// State lives in process-wide cells, each behind its own lock. Work is done
// lazily where the moment of a failure matters: the text of a load is parsed
// at the first step after it, a clip's settings are built the first time its
// values are computed, and a group's values when one of them is first read.
// Failures are base::Failure exceptions; nothing here catches them.
#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.hpp"
#include "timeline/clip.hpp"
#include "timeline/clips_file.hpp"

namespace timeline {

// Tempo.
inline constexpr int32_t bpm = 105;
inline constexpr int32_t doublebpm = 210;
inline constexpr float bpmf = 105.0f;
inline constexpr float beatspersec = 1.75f;
inline constexpr std::pair<int32_t, int32_t> defiv{0, 456};  // beat indices of the default cut
inline constexpr int32_t nfx = 4;                             // groups computed at every step
inline constexpr int32_t kSlots = 64;                         // slots of one group

// Beat times in ms: beats()[i] = i * 60000 / 105 (601 of them), doublebeats()[i] =
// i * 60000 / 210 (1201 of them); defaultcuts() is beats().
const std::vector<int32_t>& beats();
const std::vector<int32_t>& doublebeats();
const std::vector<int32_t>& defaultcuts();

// A clip coming alive or expiring.
struct ClipEvent {
  enum Kind { ClipStart, ClipEnd } kind = ClipStart;
  Clip clip;
  friend bool operator==(const ClipEvent&, const ClipEvent&) = default;
};
int32_t te_time(const ClipEvent& ev);
std::strong_ordering cmp(const ClipEvent& a, const ClipEvent& b);  // by time only
std::vector<ClipEvent> clipToEvents(const Clip& c);                 // [start, end]
// Events of all the clips, each clip's start then end, stably sorted by time.
std::vector<ClipEvent> clipsToEvents_p(const std::vector<Clip>& clips);
template <class Map>
std::vector<ClipEvent> clipsToEvents(const Map& m) {
  std::vector<Clip> keys;
  for (const auto& kv : m) keys.push_back(kv.first);
  return clipsToEvents_p(keys);
}

// The value an optional holds; an empty one is a failed match.
template <class T>
T fromJust(const std::optional<T>& v) {
  if (!v) base::patternFail("Framework/Demo/Cuts:506:0-20", "function fromJust");
  return *v;
}

// ---- the engine

void synchro();                      // the per-frame step
void advance(int32_t n);             // bring counter, living clips and values to time n
void advance(int32_t n, int32_t);    // the same; the second argument is ignored
std::array<float, kSlots> calc_all(int32_t n, int32_t g);  // one group's values now
void restartAt(int32_t s, int32_t e);
void restart_p();                    // restart at the current cut
inline void restartCurrentCut() { restart_p(); }
void load(const std::string& name);  // replace the clips from a file, restart, print "loaded '<name>'"
// Loads `name` when such a file exists; otherwise says so in one line on standard error.
void autoload(const std::string& name = "default.clips");

std::vector<float> getValues(int32_t g, int32_t first, int32_t count);
std::vector<float> getValues01(int32_t g, int32_t first, int32_t count);
// getValues(g, first, out.size()) written into `out`, with the same failures, and no heap
// memory: the per-frame readers of the effects use it.
void getValuesInto(int32_t g, int32_t first, std::span<float> out);

// The restart hook, run at the end of every restart.
void addUserRestart(std::function<void()> act);
std::function<void()> userRestart();

// The half-beat counter: index of the latest half-beat passed, -1 before the first.
int32_t getDoubleBeatCount();

// The current cut (start, end) in ms; (0, 260571) unless setCut chose another.
std::pair<int32_t, int32_t> getCurrentCut();

// Cut selection by beat boundaries: the cut from boundary i to boundary i + j + 1
// of beats(); restarts there with the music paused around the restart.
void setCut(std::pair<int32_t, int32_t> ij);
std::pair<int32_t, int32_t> getCurrentCutIdx();
void restart();

// The float random table the clip noise reads (65536 entries). Start-up points
// this at the host's table; the getter is asked whenever noise is needed.
void setNoiseSource(std::function<const float*()> getter);

// ---- state access for tests, tools and benchmarks

// Replaces the clips by a text, parsed at the first step after the next restart
// (what load does, without the file, the restart and the line).
void setClipsText(std::string text);
std::vector<Clip> livingClips();
std::vector<int32_t> livingBeats();
// Every cell back to its initial value (the noise source stays).
void resetForTesting();

}  // namespace timeline
