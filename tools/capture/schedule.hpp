// The name of the scene that runs at a beat, for labels and the profile table.
#pragma once
#include <string>

namespace capture {

// "" for a beat without a scene.
std::string sceneAt(int beat);

}  // namespace capture
