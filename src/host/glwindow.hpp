// The window set-up: GLUT window, GL checks, callbacks, init action, main loop.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "host/input.hpp"

namespace host {

using Action = std::function<void()>;

// Creates the window, checks the driver, registers the frame wrapper and input
// handlers, runs `init` and enters the GLUT main loop. A failure raised as an
// error message (the GL checks, ErrorCall from init) comes back as its message;
// every other failure passes through. Success only if the main loop returns.
std::optional<std::string> initGL(std::optional<std::pair<int, int>> size, const std::string& title,
                                  const Action& init, const Action& display, const KeyboardCallback& keyboard,
                                  const MouseClickCallback& mouseclick, const MouseMoveCallback& mousemove);

// One frame around the display hook: quit check, default state, clear, clock,
// hook, next redisplay, swap.
void frameWrapper(const Action& display);

// The music time past which the program quits.
constexpr float quitTimeMs = 260000.0f;
// Steps 4 to 6 of a frame: reads the music time, raises the quit flag past the
// end and stores the time in the clock cell; returns it.
float updateClock();

bool npotSupported();
bool multisampleSupported();

}  // namespace host
