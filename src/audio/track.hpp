// A decoded track and the players that put it out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

constexpr int32_t kRate = 44100;
constexpr int32_t kBytesPerFrame = 4;

// 16-bit interleaved stereo PCM at 44100 Hz.
struct Track {
  std::vector<int16_t> samples;
  int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

// Decodes a whole Ogg Vorbis file. On failure returns null and sets `error` to a
// BASS error code (file open, file form, or format for a rate/channel count other
// than 44100 Hz stereo).
std::shared_ptr<const Track> decodeOggFile(const std::string& path, int& error);
std::shared_ptr<const Track> decodeOggMemory(const void* data, size_t size, int& error);

// The playback of one track: position in frames within the track, as heard.
class Player {
 public:
  virtual ~Player() = default;
  virtual void play() = 0;   // from the current position; no-op while playing
  virtual void pause() = 0;  // keeps the position
  virtual void seek(int64_t frame) = 0;
  virtual int64_t position() = 0;
  virtual bool playing() = 0;
};

// Silent: advances on the monotonic clock; wraps (loop) or stops at the end.
std::unique_ptr<Player> makeSilentPlayer(std::shared_ptr<const Track> t, bool loop);
// ALSA output on its own thread; null when the PCM cannot be opened.
std::unique_ptr<Player> makeAlsaPlayer(std::shared_ptr<const Track> t, bool loop, const std::string& pcmName,
                                       int32_t bufferMs, int32_t periodMs);

// Sound devices: ALSA "default" and one per card, or the silent device alone.
struct DeviceInfo {
  std::string description;
  std::string pcmName;  // empty for the silent device
};
std::vector<DeviceInfo> listDevices();

}  // namespace audio
