// The frame wrapper: what happens around the drawing of every frame.
//
// How one frame flows (the next layers follow this road):
//  1. clock cell   : updateClock reads the music position, raises the quit flag past
//                    quitTimeMs and stores the time in the clock cell (base/clock.hpp);
//  2. timeline step: the display hook steps the timeline (timeline::synchro) to the
//                    clock's whole milliseconds: cut loop, half-beat counter, clip events,
//                    control values;
//  3. director     : the scene script reads time, beat and control values once and derives
//                    the frame values (beat, accent, colours) and chooses the scene by beat;
//  4. scene        : the one scene of the beat schedule. Each scene reads the clock, the
//                    half-beat counter and the control values it needs itself; the two
//                    opening scenes are also handed the director's positions and colours;
//  5. toolkit      : cameras, lights, overlays and backgrounds of the effect toolkit;
//  6. GL           : the calls themselves; endFrame swaps the buffers.
//
// drawFrame is steps 1 to 6 without the swap: the window's frame wrapper and the
// capture tool (tools/capture, which renders into a framebuffer object on an
// injected clock) both run it, so there is one copy of the frame's code.
#pragma once
#include <functional>

#include "base/helpers.hpp"

namespace host {

// The music time past which the program quits.
constexpr float quitTimeMs = 260000.0f;

// Where the frame's music time comes from: the music stream's position unless a
// tool or a test build injected another source (an empty one restores the stream).
void setClockSource(std::function<float()> source);

// Reads the music time, raises the quit flag past the end, stores the time in the
// clock cell and returns it.
float updateClock();

// The drawing of one frame: default state, clear, clock, display hook.
void drawFrame(const base::Action& display);

// One frame around the display hook: quit check, drawFrame, the after-draw hook,
// next redisplay, swap.
void frameWrapper(const base::Action& display);

// Run by the frame wrapper after the drawing and before the swap (none by default;
// a test build reads the finished frame back here).
void setAfterDraw(base::Action hook);

}  // namespace host
