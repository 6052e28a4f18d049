// The frame wrapper: what happens around the drawing of every frame.
//
// How one frame flows (the next layers follow this road):
//  1. clock cell   : updateClock reads the music position, raises the quit flag past
//                    quitTimeMs and stores the time in the clock cell (base/clock.hpp);
//  2. timeline step: the display hook steps the timeline (timeline::synchro) to the
//                    clock's whole milliseconds: cut loop, half-beat counter, clip events,
//                    control values;
//  3. director     : the scene script reads time, beat and control values once and derives
//                    the frame values (beat, accent, colours);
//  4. scene        : the one scene of the beat schedule, handed what the director derived
//                    as arguments (it does not recompute them);
//  5. toolkit      : cameras, lights, overlays and backgrounds of the effect toolkit;
//  6. GL           : the calls themselves; endFrame swaps the buffers.
#pragma once
#include "base/helpers.hpp"

namespace host {

// The music time past which the program quits.
constexpr float quitTimeMs = 260000.0f;

// Reads the music time, raises the quit flag past the end, stores the time in the
// clock cell and returns it.
float updateClock();

// One frame around the display hook: quit check, default state, clear, clock,
// hook, next redisplay, swap.
void frameWrapper(const base::Action& display);

}  // namespace host
