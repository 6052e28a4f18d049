// The production: its texture list and shader program table, the init action and
// the display hook. The entry unit (src/main.cpp) hands them to the start-up
// routine; the capture tool (tools/capture) runs the very same ones.
#pragma once
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace host {

// Program name -> (vertex shader names, fragment shader names), ordered by name.
using ShaderTable = std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>>;
std::pair<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> simpleShader(
    const std::string& name);
// The programs' vertex (fragment) shader lists in program-name order, each name once.
std::vector<std::string> vertexShaderNames(const ShaderTable& table);
std::vector<std::string> fragmentShaderNames(const ShaderTable& table);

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

// The 25 images of Data/, in loading order.
const std::vector<std::string>& textureNames();
// The 13 shader programs, each linked from the vertex and fragment shader of its own name.
const ShaderTable& shaders();
void loadAllShaders();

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
