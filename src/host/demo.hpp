// The generic start-up routine: demo directory, sound, timeline restart, window.
#pragma once
#include <optional>
#include <string>
#include <utility>

#include "host/glwindow.hpp"

namespace host {

struct Callbacks {
  Action cb_display;                // required
  KeyboardCallback cb_keyboard;     // optional (empty)
  MouseClickCallback cb_mouseclick;
  MouseMoveCallback cb_mousemove;
};

// The sound device chosen at start-up (0 without a music file); empty before.
std::optional<int32_t> chosenDevice();

// Runs the start-up sequence; with GLUT the process ends in the frame loop.
void demo(const std::optional<std::string>& music, std::optional<std::pair<int, int>> size, const Action& init,
          const Callbacks& callbacks);

}  // namespace host
