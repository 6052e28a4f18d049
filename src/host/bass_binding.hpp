// The C-level binding to the sound library: entry points resolved by name,
// the music stream handle, the recorded settings and the position arithmetic.
//
// The library is our own sound layer (src/audio), linked into the program; the
// binding still resolves its entry points by name through a loader, so a library
// that cannot be loaded, or lacks an entry point, ends start-up with
// "fatal error while loading bass.dll" before any call is made through it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "audio/bass.hpp"

namespace host {

// The loader: the library's entry table, or null when it cannot be loaded.
using BassLoader = std::function<const audio::Entry*()>;
void setBassLoader(BassLoader loader);  // an empty function restores the linked-in layer
// Forgets the loaded library and every recorded value (process start state).
void resetBassBinding();

void loadBassDynamic();
int32_t c_initBass();
int32_t c_nBassDevices();
std::string c_getBassDeviceName(int32_t device);
int32_t c_initBassDevice(int32_t device);
int32_t c_initBassStreamFromFile(const char* name);
int32_t c_initBassStreamFromMemory(const void* data);
void c_startPlaying();
void c_stopPlaying();
float c_getPlayPosition_in_milisecs_f();
int32_t c_getPlayPosition_in_milisecs_i();
int32_t getPlayPosition_in_samples();
double getPlayPosition_in_secs();
float getPlayPosition_in_beats();
void c_setPlayPosition_in_milisecs(int32_t ms);
int32_t c_getStreamLength_in_milisecs_i();
void c_closeBass();

// The pure arithmetic of the clock.
// Frames added to every position read: trunc(0.0005 * (updatePeriodMs * 44100.0)).
int32_t delayFrames(uint32_t updatePeriodMs);
// Frames of a byte position: low 32 bits of bytes >> 2 as signed, plus the delay (32-bit wrap).
int32_t positionFrames(uint64_t bytes, int32_t delay);
// Milliseconds of a frame count, rounded once to a 32-bit float.
float framesToMs(int32_t frames);
// The byte position of a seek to `ms` milliseconds: trunc(ms * 176.4).
int64_t seekBytes(int32_t ms);

// Recorded settings (for tests and the benchmark).
int32_t playbackDelayInSamples();
int32_t streamLengthInMsecs();
int32_t lastBassError();

}  // namespace host
