// The music stream as the rest of the program sees it (the clock's source).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host {

// Start-up.
bool initBass();                                // loads the sound library, checks 2.3, counts devices
int32_t nBassDevices();
std::vector<int32_t> enumerateBassDevices();    // 1 .. nBassDevices
std::string getBassDeviceName(int32_t device);  // "" for a device without a description
bool initBassDevice(int32_t device);            // at 44100 Hz; records buffer and update period
bool initBassStreamFromFile(const std::string& name);  // the looping music stream
bool initBassStreamFromMemory(const void* data);
int32_t getStreamLength();                      // ms

// The shortest music that lets the show end: the stream loops, so it must last
// past the quit time (260000 ms) with room for the frame that sees it.
constexpr int32_t minTrackMs = 261000;
// Opens `name` as the looping music stream and checks its length. Answers why it
// cannot serve (the decoder's reason, or a track too short) or nothing when it can.
std::optional<std::string> openMusic(const std::string& name);

// Operations on the looping music stream.
void startPlaying();                 // play from the current position
void stopPlaying();                  // pause, keeping the position
void withStopPlaying(const std::function<void()>& action);  // pause, run, resume (not on failure)
void setPlayPosition(int32_t ms);    // seek
float getPlayPositionF();            // position in ms as heard (plus half an update period)
int32_t getPlayPositionI();
void closeBass();

// The clock cell, read in whole ms (half to even) and in seconds.
int64_t getMilisecsI();
float getSecs();

// Makes the music stream the timeline's transport (start-up does this before the
// first timeline restart).
void useMusicStreamAsTransport();

}  // namespace host
