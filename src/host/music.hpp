// The music stream as the rest of the program sees it (the clock's source).
#pragma once
#include <cstdint>

namespace host {

// Operations on the looping music stream.
void startPlaying();                 // play from the current position
void stopPlaying();                  // pause, keeping the position
void setPlayPosition(int32_t ms);    // seek
float getPlayPositionF();            // position in ms as heard

// What the timeline needs of the music stream, behind an interface so that
// tests can record the calls.
struct MusicTransport {
  virtual ~MusicTransport() = default;
  virtual void startPlaying() = 0;
  virtual void stopPlaying() = 0;
  virtual void setPlayPosition(int32_t ms) = 0;
};

// The transport in use: the music stream, unless a test installed another.
MusicTransport& musicTransport();
void setMusicTransport(MusicTransport* t);  // nullptr restores the music stream

}  // namespace host
