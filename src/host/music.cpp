// Placeholder until the sound layer lands: no stream is open.
#include "host/music.hpp"

namespace host {
void startPlaying() {}
void stopPlaying() {}
void setPlayPosition(int32_t) {}
float getPlayPositionF() { return 0.0f; }
}  // namespace host
