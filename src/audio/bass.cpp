// The BASS-like front: devices, configuration, streams and error codes.
#include "audio/bass.hpp"

#include <cstring>
#include <map>
#include <mutex>

#include "audio/track.hpp"

namespace audio {

namespace {
// The track is kept beside its player so that length queries and the bounds check in
// BASS_ChannelSetPosition read it directly, without going through the player.
struct Stream {
  std::shared_ptr<const Track> track;
  std::unique_ptr<Player> player;
};

// The one process-wide state; each entry point that touches it locks m first, and all stream
// lookups happen under that lock.
struct State {
  std::mutex m;
  bool devicesListed = false;
  std::vector<DeviceInfo> devices;
  int device = -1;  // started device (1-based); -1 none
  DWORD bufferMs = 100;
  DWORD updateMs = 10;
  std::map<HSTREAM, Stream> streams;
  // Handles count up from here and are never handed out again after BASS_StreamFree, so a stale
  // handle finds no stream and gets BASS_ERROR_HANDLE.
  HSTREAM nextHandle = 0x10001;
};

// Built on first use; the function-local static makes that first construction thread-safe.
State& st() {
  static State s;
  return s;
}

// Per thread, so BASS_ErrorGetCode reports the last call made on the calling thread only.
thread_local int lastError = BASS_OK;
thread_local std::string lastStreamError;

// Returns 0, which doubles as the invalid HSTREAM when BASS_StreamCreateFile fails.
BOOL fail(int code) {
  lastError = code;
  return 0;
}
BOOL ok() {
  lastError = BASS_OK;
  return 1;
}

// The device list is read on the first call that needs it and then kept, so cards added later are
// not offered.
void listOnce(State& s) {
  if (!s.devicesListed) {
    s.devices = listDevices();
    s.devicesListed = true;
  }
}

// The pointer points into the map and is only usable while the lock is held and the entry stays in
// the map.
Stream* find(State& s, DWORD h) {
  auto it = s.streams.find(h);
  return it == s.streams.end() ? nullptr : &it->second;
}

// f(stream) for the handle's stream, under the lock; BASS_ERROR_HANDLE when there is no such
// stream.
template <class F>
BOOL onStream(DWORD handle, F f) {
  State& s = st();
  std::lock_guard<std::mutex> g(s.m);
  Stream* str = find(s, handle);
  if (!str) return fail(BASS_ERROR_HANDLE);
  return f(*str);
}

// framesOf(stream) of the handle's stream in bytes; -1 with BASS_ERROR_HANDLE when there
// is no such stream.
template <class FramesOf>
QWORD streamBytes(DWORD handle, FramesOf framesOf) {
  State& s = st();
  std::lock_guard<std::mutex> g(s.m);
  Stream* str = find(s, handle);
  if (!str) {
    fail(BASS_ERROR_HANDLE);
    return static_cast<QWORD>(-1);
  }
  // Success is recorded before framesOf runs, because the callers' framesOf never set an error of
  // their own.
  ok();
  // For example, a track of 44100 frames gives 44100 × 4 = 176400 bytes.
  return static_cast<QWORD>(framesOf(*str)) * kBytesPerFrame;
}
}  // namespace

DWORD BASS_GetVersion() { return BASSVERSION_WORD; }

const char* BASS_GetDeviceDescription(DWORD device) {
  State& s = st();
  std::lock_guard<std::mutex> g(s.m);
  listOnce(s);
  // Device 0 needs no list entry; device n is entry n - 1, so 1 is the first one listed.
  if (device == 0) return "No sound";
  if (device > s.devices.size()) {
    fail(BASS_ERROR_DEVICE);
    return nullptr;
  }
  return s.devices[device - 1].description.c_str();
}

BOOL BASS_SetDevice(DWORD device) {
  State& s = st();
  std::lock_guard<std::mutex> g(s.m);
  // Only the device already started by BASS_Init can be selected; there is no switching between
  // devices.
  if (s.device < 0 || static_cast<int>(device) != s.device) return fail(BASS_ERROR_DEVICE);
  return ok();
}

BOOL BASS_Init(int32_t device, DWORD freq, DWORD, void*, const void*) {
  State& s = st();
  std::lock_guard<std::mutex> g(s.m);
  listOnce(s);
  // -1 picks the first listed device, which is either the default ALSA output or the silent clock;
  // 0 passes the check below and means no sound.
  if (device == -1) device = 1;
  if (device < 0 || device > static_cast<int32_t>(s.devices.size())) return fail(BASS_ERROR_DEVICE);
  if (s.device >= 0) return fail(BASS_ERROR_ALREADY);
  // Only the decoder's rate is accepted, because tracks are never resampled.
  if (freq != static_cast<DWORD>(kRate)) return fail(BASS_ERROR_FORMAT);
  s.device = device;
  return ok();
}

BOOL BASS_Free() {
  State& s = st();
  std::lock_guard<std::mutex> g(s.m);
  if (s.device < 0) return fail(BASS_ERROR_INIT);
  // Clearing the map destroys every stream's player while the lock is held.
  s.streams.clear();
  s.device = -1;
  return ok();
}

// Only checks that a device is started; streams paused by BASS_Stop stay paused.
BOOL BASS_Start() {
  std::lock_guard<std::mutex> g(st().m);
  return st().device < 0 ? fail(BASS_ERROR_INIT) : ok();
}
BOOL BASS_Stop() {
  State& s = st();
  std::lock_guard<std::mutex> g(s.m);
  if (s.device < 0) return fail(BASS_ERROR_INIT);
  for (auto& [h, str] : s.streams) str.player->pause();
  return ok();
}
BOOL BASS_Pause() { return BASS_Stop(); }

DWORD BASS_GetConfig(DWORD option) {
  State& s = st();
  std::lock_guard<std::mutex> g(s.m);
  if (option == BASS_CONFIG_BUFFER) return s.bufferMs;
  if (option == BASS_CONFIG_UPDATEPERIOD) return s.updateMs;
  fail(BASS_ERROR_ILLPARAM);
  return static_cast<DWORD>(-1);
}

BOOL BASS_SetConfig(DWORD option, DWORD value) {
  State& s = st();
  std::lock_guard<std::mutex> g(s.m);
  // Accepted ranges are 10–5000 ms for the buffer and 5–100 ms for the update period. The values
  // are read only when a stream is created, so streams that already exist keep their old settings.
  if (option == BASS_CONFIG_BUFFER && value >= 10 && value <= 5000) {
    s.bufferMs = value;
    return ok();
  }
  if (option == BASS_CONFIG_UPDATEPERIOD && value >= 5 && value <= 100) {
    s.updateMs = value;
    return ok();
  }
  return fail(BASS_ERROR_ILLPARAM);
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags) {
  State& s = st();
  {
    std::lock_guard<std::mutex> g(s.m);
    if (s.device < 0) return fail(BASS_ERROR_INIT);
  }
  // Cleared up front so that a successful creation leaves the text empty.
  lastStreamError.clear();
  if (!file) return fail(BASS_ERROR_ILLPARAM);
  DecodeError error{BASS_ERROR_UNKNOWN, "unknown failure"};
  std::shared_ptr<const Track> track;
  if (mem) {
    // In memory the size must be given; a file path takes no offset and no length.
    if (length == 0) return fail(BASS_ERROR_ILLPARAM);
    track = decodeOggMemory(static_cast<const unsigned char*>(file) + offset, length, error);
  } else {
    if (offset != 0 || length != 0) return fail(BASS_ERROR_ILLPARAM);
    track = decodeOggFile(static_cast<const char*>(file), error);
  }
  if (!track) {
    lastStreamError = error.reason;
    return fail(error.code);
  }
  const bool loop = (flags & BASS_SAMPLE_LOOP) != 0;
  std::lock_guard<std::mutex> g(s.m);
  if (s.device < 0) return fail(BASS_ERROR_INIT);
  // With device 0 this reads entry 0, but the branch below then ignores it. Device 2 reads entry
  // 1, the first sound card.
  const DeviceInfo& dev = s.devices[static_cast<size_t>(s.device == 0 ? 0 : s.device - 1)];
  std::unique_ptr<Player> player;
  // An empty pcmName marks the silent clock entry that is listed when there is no sound card.
  if (s.device == 0 || dev.pcmName.empty()) {
    player = makeSilentPlayer(track, loop);
  } else {
    // The buffer length becomes the ALSA latency and the update period becomes the length of each
    // written period.
    player = makeAlsaPlayer(track, loop, dev.pcmName, static_cast<int32_t>(s.bufferMs),
                            static_cast<int32_t>(s.updateMs));
    if (!player) {
      lastStreamError = "cannot open the sound device " + dev.pcmName;
      return fail(BASS_ERROR_DRIVER);
    }
  }
  HSTREAM h = s.nextHandle++;
  s.streams.emplace(h, Stream{track, std::move(player)});
  ok();
  return h;
}

// The player is moved out so that its destructor, which for ALSA joins the output thread, runs
// after the lock is released.
BOOL BASS_StreamFree(HSTREAM handle) {
  State& s = st();
  std::unique_ptr<Player> dying;
  {
    std::lock_guard<std::mutex> g(s.m);
    auto it = s.streams.find(handle);
    if (it == s.streams.end()) return fail(BASS_ERROR_HANDLE);
    dying = std::move(it->second.player);
    s.streams.erase(it);
  }
  return ok();
}

double BASS_ChannelBytes2Seconds(DWORD handle, QWORD bytes) {
  State& s = st();
  std::lock_guard<std::mutex> g(s.m);
  if (!find(s, handle)) {
    fail(BASS_ERROR_HANDLE);
    return -1.0;
  }
  ok();
  // Bytes round down to whole frames: 176402 bytes gives 44100 frames, which is 1.0 s. Only the
  // handle is checked; the byte count is not compared with the length.
  return static_cast<double>(bytes / kBytesPerFrame) / kRate;
}

QWORD BASS_ChannelGetLength(DWORD handle) {
  return streamBytes(handle, [](const Stream& str) { return str.track->frames(); });
}

BOOL BASS_ChannelSetPosition(DWORD handle, QWORD bytes) {
  return onStream(handle, [bytes](Stream& str) {
    QWORD frame = bytes / kBytesPerFrame;
    // With a length of 1000 frames, 4000 bytes gives frame 1000, which is refused; the last frame
    // that can be reached is 999.
    if (frame >= static_cast<QWORD>(str.track->frames())) return fail(BASS_ERROR_POSITION);
    str.player->seek(static_cast<int64_t>(frame));
    return ok();
  });
}

QWORD BASS_ChannelGetPosition(DWORD handle) {
  return streamBytes(handle, [](const Stream& str) { return str.player->position(); });
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
  return onStream(handle, [restart](Stream& str) {
    // Without restart, play goes on from the current position.
    if (restart) str.player->seek(0);
    str.player->play();
    return ok();
  });
}

BOOL BASS_ChannelPause(DWORD handle) {
  return onStream(handle, [](Stream& str) {
    // playing() is also false once a non-looping track has played to its end, so pausing a
    // finished stream fails with BASS_ERROR_NOPLAY.
    if (!str.player->playing()) return fail(BASS_ERROR_NOPLAY);
    str.player->pause();
    return ok();
  });
}

int BASS_ErrorGetCode() { return lastError; }

// The reference is to this thread's string and changes with that thread's next stream creation.
const std::string& streamErrorText() { return lastStreamError; }

const Entry* entryTable() {
// Stringizes the name, for example {"BASS_Free", address of BASS_Free}.
#define ENTRY(n) {#n, reinterpret_cast<void*>(&n)}
  static const Entry table[] = {
      ENTRY(BASS_SetDevice),          ENTRY(BASS_Free),
      ENTRY(BASS_Start),              ENTRY(BASS_Stop),
      ENTRY(BASS_Pause),              ENTRY(BASS_SetConfig),
      ENTRY(BASS_GetConfig),          ENTRY(BASS_GetVersion),
      ENTRY(BASS_GetDeviceDescription), ENTRY(BASS_Init),
      ENTRY(BASS_StreamCreateFile),   ENTRY(BASS_StreamFree),
      ENTRY(BASS_ChannelBytes2Seconds), ENTRY(BASS_ChannelGetLength),
      ENTRY(BASS_ChannelSetPosition), ENTRY(BASS_ChannelGetPosition),
      ENTRY(BASS_ChannelPlay),        ENTRY(BASS_ChannelPause),
      ENTRY(BASS_ErrorGetCode),       {nullptr, nullptr},
  };
#undef ENTRY
  // The static table is built once; the null terminator lets a loader walk it without a count.
  return table;
}

}  // namespace audio
