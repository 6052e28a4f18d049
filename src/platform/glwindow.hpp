// The window set-up: GLUT window, GL checks, callbacks, init action, main loop.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/input.hpp"

namespace platform {

using Action = std::function<void()>;

// Creates the window, checks the driver, registers `display` (run once per frame,
// the caller's frame wrapper around the drawing) and the input handlers, runs `init` and enters the GLUT main loop. A failure raised as an
// error message (the GL checks, ErrorCall from init) comes back as its message;
// every other failure passes through. Success only if the main loop returns.
std::optional<std::string> initGL(std::optional<std::pair<int, int>> size, const std::string& title,
                                  const Action& init, const Action& display, const KeyboardCallback& keyboard,
                                  const MouseClickCallback& mouseclick, const MouseMoveCallback& mousemove);

// The end of every frame: requests the next redisplay and swaps the buffers.
void endFrame();

// Keeps the GL driver that the current context loaded in memory until the process
// ends (initGL does this for its window; so does anything else that makes a context).
void keepGLDriverLoaded();

bool npotSupported();
bool multisampleSupported();

}  // namespace platform
