// ALSA output: a thread writes the track period by period; the position is the
// frames written minus the PCM delay, smoothed on the monotonic clock. Should the
// device go away, the silent player takes over from the position heard then.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "audio/monotonic.hpp"
#include "audio/track.hpp"

namespace audio {

namespace {

std::atomic<PcmWrite> pcmWrite{nullptr};

long writeFrames(snd_pcm_t* pcm, const int16_t* frames, unsigned long count) {
  PcmWrite w = pcmWrite.load();
  if (w) return w(pcm, frames, count);
  return snd_pcm_writei(pcm, frames, count);
}

class AlsaPlayer final : public Player {
 public:
  AlsaPlayer(std::shared_ptr<const Track> t, bool loop, snd_pcm_t* pcm, snd_pcm_uframes_t period)
      : track_(std::move(t)), loop_(loop), pcm_(pcm), period_(period) {
    thread_ = std::thread([this] { run(); });
  }
  ~AlsaPlayer() override {
    {
      std::lock_guard<std::mutex> g(m_);
      quit_ = true;
    }
    cv_.notify_all();
    thread_.join();
    snd_pcm_close(pcm_);
  }

  void play() override {
    std::lock_guard<std::mutex> g(m_);
    if (fallback_) return fallback_->play();
    if (playing_) return;
    if (!loop_ && base_ >= track_->frames()) base_ = 0;
    restartAt(base_);
    playing_ = true;
    cv_.notify_all();
  }
  void pause() override {
    std::lock_guard<std::mutex> g(m_);
    if (fallback_) return fallback_->pause();
    if (!playing_) return;
    base_ = heardLocked();
    restartAt(base_);
    playing_ = false;
  }
  void seek(int64_t frame) override {
    std::lock_guard<std::mutex> g(m_);
    if (fallback_) return fallback_->seek(frame);
    restartAt(frame);
    cv_.notify_all();
  }
  int64_t position() override {
    std::lock_guard<std::mutex> g(m_);
    if (fallback_) return fallback_->position();
    return playing_ ? heardLocked() : base_;
  }
  bool playing() override {
    std::lock_guard<std::mutex> g(m_);
    if (fallback_) return fallback_->playing();
    return playing_ && (loop_ || heardLocked() < track_->frames());
  }
  bool deviceLost() override {
    std::lock_guard<std::mutex> g(m_);
    return fallback_ != nullptr;
  }

 private:
  // Forget what was written; output continues from `frame`.
  void restartAt(int64_t frame) {
    base_ = frame;
    writePos_ = frame;
    written_ = 0;
    sampleHeard_ = 0;
    sampleNs_ = monotonicNow();
    lastHeard_ = 0;
    haveSample_ = false;
    ++epoch_;
  }

  // Track position of what is heard now (lock held).
  int64_t heardLocked() {
    int64_t heard = 0;
    if (haveSample_) {
      int64_t now = monotonicNow();
      heard = sampleHeard_ + framesIn(std::max<int64_t>(0, now - sampleNs_));
      heard = std::min(heard, written_);
    }
    heard = std::max(heard, lastHeard_);  // never backwards within one epoch
    lastHeard_ = heard;
    int64_t p = base_ + heard;
    const int64_t len = track_->frames();
    if (len <= 0) return 0;
    return loop_ ? p % len : std::min(p, len);
  }

  // The device is gone for good (lock held): the clock goes on from the position
  // heard now, as the silent device's; one line says so.
  void lose(long code) {
    auto silent = makeSilentPlayer(track_, loop_);
    const bool wasPlaying = playing_;
    silent->seek(playing_ ? heardLocked() : base_);
    if (wasPlaying) silent->play();
    fallback_ = std::move(silent);
    playing_ = false;
    warn(std::string("the sound device stopped working (") + snd_strerror(static_cast<int>(code)) +
         "); the show goes on without sound");
  }

  void run() {
    uint64_t seenEpoch = 0;
    std::unique_lock<std::mutex> lk(m_);
    for (;;) {
      cv_.wait(lk, [&] { return quit_ || (playing_ && !fallback_); });
      if (quit_) return;
      if (seenEpoch != epoch_) {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
        seenEpoch = epoch_;
      }
      const int64_t len = track_->frames();
      int64_t from = writePos_;
      if (len <= 0 || (!loop_ && from >= len)) {
        // Nothing left: let the output run dry and wait for a seek or pause.
        lk.unlock();
        snd_pcm_drain(pcm_);
        lk.lock();
        if (epoch_ == seenEpoch) {
          sampleHeard_ = written_;
          sampleNs_ = monotonicNow();
          haveSample_ = true;
          cv_.wait(lk, [&] { return quit_ || epoch_ != seenEpoch; });
        }
        continue;
      }
      if (from >= len) from %= len;
      int64_t n = std::min<int64_t>(static_cast<int64_t>(period_), len - from);
      const uint64_t epoch = epoch_;
      lk.unlock();
      // Frames below ready() never change again: they are read without the lock.
      track_->waitReady(from + n);
      long w = writeFrames(pcm_, track_->samples() + from * 2, static_cast<unsigned long>(n));
      long lost = 0;
      if (w < 0) {
        lost = w;
        w = snd_pcm_recover(pcm_, static_cast<int>(w), 1) < 0 ? -1 : 0;
      }
      snd_pcm_sframes_t delay = 0;
      bool haveDelay = w >= 0 && snd_pcm_delay(pcm_, &delay) == 0;
      int64_t now = monotonicNow();
      lk.lock();
      if (w < 0) {
        lose(lost);
        continue;
      }
      if (epoch != epoch_) continue;  // paused or moved meanwhile
      written_ += w;
      writePos_ = from + w;
      if (loop_ && writePos_ >= len) writePos_ -= len;
      if (haveDelay) {
        sampleHeard_ = std::max<int64_t>(0, written_ - std::max<snd_pcm_sframes_t>(0, delay));
        sampleNs_ = now;
        haveSample_ = true;
      }
    }
  }

  std::shared_ptr<const Track> track_;
  bool loop_;
  snd_pcm_t* pcm_;
  snd_pcm_uframes_t period_;
  std::mutex m_;
  std::condition_variable cv_;
  bool quit_ = false;
  bool playing_ = false;
  uint64_t epoch_ = 0;
  int64_t base_ = 0;      // track frame at the start of this epoch
  int64_t writePos_ = 0;  // next track frame to write
  int64_t written_ = 0;   // frames written in this epoch
  int64_t sampleHeard_ = 0;
  int64_t sampleNs_ = 0;
  int64_t lastHeard_ = 0;
  bool haveSample_ = false;
  std::unique_ptr<Player> fallback_;  // the silent player, once the device is gone
  std::thread thread_;
};
}  // namespace

void setPcmWrite(PcmWrite w) { pcmWrite.store(w); }

std::unique_ptr<Player> makeAlsaPlayer(std::shared_ptr<const Track> t, bool loop, const std::string& pcmName,
                                       int32_t bufferMs, int32_t periodMs) {
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, pcmName.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  unsigned latencyUs = static_cast<unsigned>(std::max(bufferMs, 10)) * 1000u;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, kRate, 1, latencyUs) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  snd_pcm_uframes_t period = static_cast<snd_pcm_uframes_t>(std::max(periodMs, 1)) * kRate / 1000;
  return std::make_unique<AlsaPlayer>(std::move(t), loop, pcm, period);
}

std::vector<DeviceInfo> listDevices() {
  std::vector<DeviceInfo> out;
  int card = -1;
  std::vector<DeviceInfo> cards;
  while (snd_card_next(&card) == 0 && card >= 0) {
    char* name = nullptr;
    std::string desc = "ALSA card " + std::to_string(card);
    if (snd_card_get_longname(card, &name) == 0 && name) {
      desc = name;
      free(name);
    }
    cards.push_back({desc, "plughw:" + std::to_string(card)});
  }
  if (cards.empty()) {
    out.push_back({"Silent clock (no sound card)", ""});
    return out;
  }
  out.push_back({"Default ALSA output", "default"});
  out.insert(out.end(), cards.begin(), cards.end());
  return out;
}

}  // namespace audio
