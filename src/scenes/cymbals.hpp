// The cymbal flash: the last overlay of every frame, a flash towards white that starts at
// each cymbal hit and dies away within two beats.
#pragma once
#include <optional>

namespace scenes {

// The flash intensity at music time t (ms), 0.65 exp(-5 p) for the phase p in the window
// of the current cymbal, or nothing between windows.
std::optional<float> cymbalFlash(float t);

// Draws the flash of this frame, if any; between windows it makes no GL call.
void cintanyerok();

}  // namespace scenes
