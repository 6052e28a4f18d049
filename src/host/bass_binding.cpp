/*
 * Binds the sound library's entry points by name from an entry table into a set of function
 * pointers, then drives one music stream through them and turns its byte position into frames,
 * milliseconds, seconds and beats. c_initBass calls loadBassDynamic first; later calls that go
 * through the library check the bound pointer (and the stream handle where they use it), so before
 * loading or after c_closeBass they return 0 or an empty name, or do nothing. All state is
 * file-level and resetBassBinding clears it.
 */
#include "host/bass_binding.hpp"

#include <cmath>
#include <cstring>
#include <iostream>

#include "base/failure.hpp"

namespace host {

using namespace base;

namespace {
using audio::BOOL;
using audio::DWORD;
using audio::HSTREAM;
using audio::QWORD;

// The binding slots, filled by name.
struct Slots {
  BOOL (*SetDevice)(DWORD) = nullptr;
  BOOL (*Free)() = nullptr;
  BOOL (*Start)() = nullptr;
  BOOL (*Stop)() = nullptr;
  BOOL (*Pause)() = nullptr;
  BOOL (*SetConfig)(DWORD, DWORD) = nullptr;
  DWORD (*GetConfig)(DWORD) = nullptr;
  DWORD (*GetVersion)() = nullptr;
  const char* (*GetDeviceDescription)(DWORD) = nullptr;
  BOOL (*Init)(int32_t, DWORD, DWORD, void*, const void*) = nullptr;
  HSTREAM (*StreamCreateFile)(BOOL, const void*, QWORD, QWORD, DWORD) = nullptr;
  BOOL (*StreamFree)(HSTREAM) = nullptr;
  double (*ChannelBytes2Seconds)(DWORD, QWORD) = nullptr;
  QWORD (*ChannelGetLength)(DWORD) = nullptr;
  BOOL (*ChannelSetPosition)(DWORD, QWORD) = nullptr;
  QWORD (*ChannelGetPosition)(DWORD) = nullptr;
  BOOL (*ChannelPlay)(DWORD, BOOL) = nullptr;
  BOOL (*ChannelPause)(DWORD) = nullptr;
  int (*ErrorGetCode)() = nullptr;
};

// Empty unless setBassLoader installed one; loadBassDynamic then uses the linked-in entry table.
BassLoader loader;
// Set only after every name resolved; cleared again by c_closeBass and resetBassBinding.
const audio::Entry* hinstLib = nullptr;
Slots slots;
// 0 means no stream: play, pause and seek then do nothing and the position reads 0 bytes.
HSTREAM hstream = 0;
int32_t ndevs = 0;
// The library's error code, fetched only after a failed device init or stream open.
int32_t err = 0;
float playback_buffer_length_in_msecs = 0.0f;
float playback_updateperiod_in_msecs = 0.0f;
int32_t playback_delay_in_samples = 0;
int32_t streamLength_in_msecs = 0;
const char* const empty = "";

constexpr double msPerFrame = 0.022675736961451247;
constexpr double bytesPerMs = 176.4;
constexpr double delayFactor = 0.0005;
constexpr double beatsPerFrame = 6.424792139077853e-05;

// Scans up to the first entry with a null name, comparing names exactly; a name absent from the
// table gives null.
void* lookup(const audio::Entry* table, const char* name) {
  for (const audio::Entry* e = table; e->name; ++e)
    if (std::strcmp(e->name, name) == 0) return e->address;
  return nullptr;
}

[[noreturn]] void loadFailed() {
  std::cout << "fatal error while loading bass.dll" << std::endl;
  exitWith(1);
}

template <class F>
void bind(const audio::Entry* table, F& slot, const char* name) {
  // A missing name ends the process in loadFailed; otherwise the address is cast to the slot's own
  // pointer type.
  void* p = lookup(table, name);
  if (!p) loadFailed();
  slot = reinterpret_cast<F>(p);
}

// Without a stream or binding the position is 0 bytes, so the position readers then report only
// the delay frames.
QWORD positionBytes() {
  if (!hstream || !slots.ChannelGetPosition) return 0;
  return slots.ChannelGetPosition(hstream);
}
}  // namespace

void setBassLoader(BassLoader l) { loader = std::move(l); }

void resetBassBinding() {
  hinstLib = nullptr;
  slots = Slots{};
  hstream = 0;
  ndevs = 0;
  err = 0;
  playback_buffer_length_in_msecs = playback_updateperiod_in_msecs = 0.0f;
  playback_delay_in_samples = 0;
  streamLength_in_msecs = 0;
}

void loadBassDynamic() {
  const audio::Entry* table = loader ? loader() : audio::entryTable();
  if (!table) loadFailed();
  // Binds into a local set and copies it over the file-level slots only once all 19 names
  // resolved.
  Slots s;
  bind(table, s.SetDevice, "BASS_SetDevice");
  bind(table, s.Free, "BASS_Free");
  bind(table, s.Start, "BASS_Start");
  bind(table, s.Stop, "BASS_Stop");
  bind(table, s.Pause, "BASS_Pause");
  bind(table, s.SetConfig, "BASS_SetConfig");
  bind(table, s.GetConfig, "BASS_GetConfig");
  bind(table, s.GetVersion, "BASS_GetVersion");
  bind(table, s.GetDeviceDescription, "BASS_GetDeviceDescription");
  bind(table, s.Init, "BASS_Init");
  bind(table, s.StreamCreateFile, "BASS_StreamCreateFile");
  bind(table, s.StreamFree, "BASS_StreamFree");
  bind(table, s.ChannelBytes2Seconds, "BASS_ChannelBytes2Seconds");
  bind(table, s.ChannelGetLength, "BASS_ChannelGetLength");
  bind(table, s.ChannelSetPosition, "BASS_ChannelSetPosition");
  bind(table, s.ChannelGetPosition, "BASS_ChannelGetPosition");
  bind(table, s.ChannelPlay, "BASS_ChannelPlay");
  bind(table, s.ChannelPause, "BASS_ChannelPause");
  bind(table, s.ErrorGetCode, "BASS_ErrorGetCode");
  hinstLib = table;
  slots = s;
}

int32_t c_initBass() {
  loadBassDynamic();
  // The high 16 bits of the version must be 0x0203; otherwise 0 is returned and no devices are
  // counted.
  if ((slots.GetVersion() >> 16) != 0x0203u) return 0;
  int32_t n = 1;
  while (n < INT32_MAX && slots.GetDeviceDescription(static_cast<DWORD>(n)) != nullptr) ++n;
  ndevs = n - 1;
  return 1;
}

int32_t c_nBassDevices() { return ndevs; }

std::string c_getBassDeviceName(int32_t device) {
  if (!slots.GetDeviceDescription) return empty;
  const char* d = slots.GetDeviceDescription(static_cast<DWORD>(device));
  return d ? d : empty;
}

int32_t delayFrames(uint32_t updatePeriodMs) {
  // An update period of 10 ms gives 0.0005 * 441000 = 220.5, truncated to 220 frames; huge periods
  // clamp to INT32_MAX.
  double d = delayFactor * (static_cast<double>(updatePeriodMs) * 44100.0);
  return d >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(d);
}

int32_t c_initBassDevice(int32_t device) {
  if (!slots.Init) return 0;
  if (!slots.Init(device, 44100, 0, nullptr, nullptr)) {
    err = slots.ErrorGetCode();
    return 0;
  }
  // The values under config keys 0 and 1 are recorded as buffer length and update period; only the
  // second feeds the delay.
  DWORD buffer = slots.GetConfig(0);
  DWORD update = slots.GetConfig(1);
  playback_buffer_length_in_msecs = static_cast<float>(buffer);
  playback_updateperiod_in_msecs = static_cast<float>(update);
  playback_delay_in_samples = delayFrames(update);
  return 1;
}

namespace {
int32_t openStream(BOOL mem, const void* what) {
  if (!slots.StreamCreateFile) return 0;
  // The handle is stored even when it is 0, so a failed open also hides any earlier stream from
  // the play and position calls.
  hstream = slots.StreamCreateFile(mem, what, 0, 0, 4);
  if (hstream == 0) {
    err = slots.ErrorGetCode();
    return 0;
  }
  QWORD bytes = slots.ChannelGetLength(hstream);
  double seconds = slots.ChannelBytes2Seconds(hstream, bytes);
  double ms = seconds * 1000.0;
  // A length of 3.5 s gives 3500 ms; non-finite or out-of-range values record 0.
  streamLength_in_msecs = std::isfinite(ms) && ms > -2147483648.0 && ms < 2147483648.0 ? static_cast<int32_t>(ms) : 0;
  return 1;
}
}  // namespace

int32_t c_initBassStreamFromFile(const char* name) { return openStream(0, name); }
int32_t c_initBassStreamFromMemory(const void* data) { return openStream(1, data); }

void c_startPlaying() {
  if (hstream && slots.ChannelPlay) slots.ChannelPlay(hstream, 0);
}
void c_stopPlaying() {
  if (hstream && slots.ChannelPause) slots.ChannelPause(hstream);
}

int32_t positionFrames(uint64_t bytes, int32_t delay) {
  // Dividing by 4 and adding the delay: 1764 bytes with delay 220 gives 441 + 220 = 661 frames.
  uint32_t low = static_cast<uint32_t>(bytes >> 2);
  return static_cast<int32_t>(low + static_cast<uint32_t>(delay));
}

float framesToMs(int32_t frames) { return static_cast<float>(static_cast<double>(frames) * msPerFrame); }

float c_getPlayPosition_in_milisecs_f() {
  return framesToMs(positionFrames(positionBytes(), playback_delay_in_samples));
}

int32_t c_getPlayPosition_in_milisecs_i() {
  int32_t frames = positionFrames(positionBytes(), playback_delay_in_samples);
  // Truncates the double product toward zero, unlike the float version, which keeps the fraction.
  return static_cast<int32_t>(static_cast<double>(frames) * msPerFrame);
}

int32_t getPlayPosition_in_samples() { return positionFrames(positionBytes(), playback_delay_in_samples); }

// Integer division before the conversion, so the result is whole seconds: 66149 frames gives 1.0.
double getPlayPosition_in_secs() { return static_cast<double>(getPlayPosition_in_samples() / 44100); }

float getPlayPosition_in_beats() {
  return static_cast<float>(static_cast<double>(getPlayPosition_in_samples()) * beatsPerFrame);
}

// 1000 ms gives 176400 bytes.
int64_t seekBytes(int32_t ms) { return static_cast<int64_t>(static_cast<double>(ms) * bytesPerMs); }

void c_setPlayPosition_in_milisecs(int32_t ms) {
  if (hstream && slots.ChannelSetPosition) slots.ChannelSetPosition(hstream, static_cast<QWORD>(seekBytes(ms)));
}

int32_t c_getStreamLength_in_milisecs_i() { return streamLength_in_msecs; }

void c_closeBass() {
  if (hstream && slots.StreamFree) slots.StreamFree(hstream);
  // The library is freed even when no stream was opened.
  if (slots.Free) slots.Free();
  hinstLib = nullptr;
  // The stream handle and recorded settings stay, but every guarded call now does nothing.
  slots = Slots{};
}

int32_t playbackDelayInSamples() { return playback_delay_in_samples; }
int32_t streamLengthInMsecs() { return streamLength_in_msecs; }
int32_t lastBassError() { return err; }

}  // namespace host
