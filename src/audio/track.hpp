// A decoded track and the players that put it out.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audio {

constexpr int32_t kRate = 44100;
constexpr int32_t kBytesPerFrame = 4;

// 16-bit interleaved stereo PCM at 44100 Hz. Its length is fixed when it is made;
// its samples may still be filled in the background: the frames below ready() are
// final and never change again, the rest reads as silence until then.
class Track {
 public:
  explicit Track(int64_t frames);  // silence, nothing ready yet
  ~Track();                        // stops and waits for a decoder still filling it
  Track(const Track&) = delete;
  Track& operator=(const Track&) = delete;

  // A finished track holding `samples` (interleaved stereo; an odd last value is dropped).
  static std::shared_ptr<Track> ofSamples(const std::vector<int16_t>& samples);

  int64_t frames() const { return frames_; }
  const int16_t* samples() const { return data_.get(); }  // frames() * 2 values
  int64_t ready() const { return ready_.load(std::memory_order_acquire); }
  // Blocks until ready() >= min(frame, frames()).
  void waitReady(int64_t frame) const;

  // The filling side: write samples at and above ready() only, then publish them.
  int16_t* fill() { return data_.get(); }
  void publish(int64_t readyFrames);  // ready() := readyFrames (never backwards)
  void finish();                      // everything is final: ready() := frames()
  // Runs `work` on a thread of its own; it should return soon once stopRequested().
  template <class F>
  void fillInBackground(F work) {
    worker_ = std::thread(std::move(work));
  }
  bool stopRequested() const { return stop_.load(std::memory_order_relaxed); }

 private:
  struct Free {
    void operator()(int16_t* p) const;
  };
  int64_t frames_;
  std::unique_ptr<int16_t[], Free> data_;
  std::atomic<int64_t> ready_{0};
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

// Why a track could not be opened: a BASS error code and the reason in words.
struct DecodeError {
  int code = 0;
  std::string reason;
};

// Longest track accepted (its samples are held in memory): 20 minutes.
constexpr int64_t kMaxTrackFrames = int64_t{20} * 60 * kRate;

// Opens an Ogg Vorbis file: reads its headers (the length comes from them) and
// decodes the samples on a background thread, in order from the start. On failure
// returns null and fills `error` (code: file open, file form or format for a
// rate/channel count other than 44100 Hz stereo). Holes in the Ogg data become
// silence at the samples' own positions, with one warning on standard error
// naming `path`.
std::shared_ptr<const Track> decodeOggFile(const std::string& path, DecodeError& error);
// The same for `size` bytes of an Ogg file in memory, which must outlive the track.
std::shared_ptr<const Track> decodeOggMemory(const void* data, size_t size, DecodeError& error);

// The playback of one track: position in frames within the track, as heard.
class Player {
 public:
  virtual ~Player() = default;
  virtual void play() = 0;   // from the current position; no-op while playing
  virtual void pause() = 0;  // keeps the position
  virtual void seek(int64_t frame) = 0;
  virtual int64_t position() = 0;
  virtual bool playing() = 0;
  // The output went away while playing; the position now runs on the monotonic clock.
  virtual bool deviceLost() { return false; }
};

// Silent: advances on the monotonic clock; wraps (loop) or stops at the end.
std::unique_ptr<Player> makeSilentPlayer(std::shared_ptr<const Track> t, bool loop);
// ALSA output on its own thread; null when the PCM cannot be opened. Should the
// device fail for good while playing, the player says so once on standard error
// and goes on as the silent player from the position heard at that moment.
std::unique_ptr<Player> makeAlsaPlayer(std::shared_ptr<const Track> t, bool loop, const std::string& pcmName,
                                       int32_t bufferMs, int32_t periodMs);

// The call that hands frames to the PCM (snd_pcm_writei's form); tests install one
// that fails. nullptr restores snd_pcm_writei.
using PcmWrite = long (*)(void* pcm, const int16_t* frames, unsigned long count);
void setPcmWrite(PcmWrite w);

// One line on standard error: the program's name, ": " and `text`.
void warn(const std::string& text);

// Sound devices: ALSA "default" and one per card, or the silent device alone.
struct DeviceInfo {
  std::string description;
  std::string pcmName;  // empty for the silent device
};
std::vector<DeviceInfo> listDevices();

}  // namespace audio
