// What the timeline needs of the music stream: play, pause and seek. The host
// installs the real stream at start-up; tests install a recording one.
#pragma once
#include <cstdint>

namespace timeline {

struct MusicTransport {
  virtual ~MusicTransport() = default;
  virtual void startPlaying() = 0;
  virtual void stopPlaying() = 0;
  virtual void setPlayPosition(int32_t ms) = 0;
};

// The transport in use; until one is installed, one that does nothing.
MusicTransport& musicTransport();
void setMusicTransport(MusicTransport* t);  // nullptr restores the one that does nothing

}  // namespace timeline
