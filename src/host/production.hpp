// The production: the init action and the display hook with its lock. The entry
// unit (src/main.cpp) hands them to the start-up routine; the capture tool
// (tools/capture) runs the very same ones.
#pragma once
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace host {

// Is there a file (not a directory) of this name? Any error counts as no.
bool isPlainFile(const std::string& path);

// A cell holding a mark or nothing; only ever tried, never waited for.
class MarkCell {
 public:
  bool tryTake() { return full_.exchange(false); }
  void put() { full_.store(true); }

 private:
  std::atomic<bool> full_{false};
};
MarkCell& displaylock();

// Loads and links every program of the program list (gl/assets.hpp).
void loadAllShaders();
bool linkAllShaders();  // true when every program linked

// Before start-up: the clip noise reads the host's random table.
void connectTimelineNoise();

// The init action: random tables, textures, the toolkit's and the scenes' start-up,
// vsync, shaders ("shaders linked ok"), "default.clips", and last the display lock.
void initAction();

// The display hook, once per frame: under the display lock, the timeline step and
// the scene script's frame.
void display();

// The drawing of one frame of the show (default state, clear, clock, display hook):
// what the window shows each frame and what the capture tool reads back.
void displayFrame();

}  // namespace host
