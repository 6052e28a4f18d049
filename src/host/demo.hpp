// The generic start-up routine: demo directory, sound, timeline restart, window.
#pragma once
#include <optional>
#include <string>
#include <utility>

#include "base/helpers.hpp"
#include "platform/glwindow.hpp"

namespace host {

struct Callbacks {
  base::Action cb_display;                // required
  platform::KeyboardCallback cb_keyboard;     // optional (empty)
  platform::MouseClickCallback cb_mouseclick;
  platform::MouseMoveCallback cb_mousemove;
};

// The sound device chosen at start-up (0 without a music file); empty before.
std::optional<int32_t> chosenDevice();

// Runs the start-up sequence; with GLUT the process ends in the frame loop.
void demo(const std::optional<std::string>& music, std::optional<std::pair<int, int>> size, const base::Action& init,
          const Callbacks& callbacks);

}  // namespace host
