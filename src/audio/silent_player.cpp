// The silent clock device: plays nothing, its position advances on the monotonic clock.
#include <mutex>

#include "audio/monotonic.hpp"
#include "audio/track.hpp"

namespace audio {

namespace {

// Derives the position from an anchor rather than a running count: anchorNs_ and anchorFrame_
// record the clock time and frame of the last play or seek, and update(), run under m_ by pause
// and the queries, adds the frames for the time since.
class SilentPlayer final : public Player {
 public:
  SilentPlayer(std::shared_ptr<const Track> t, bool loop) : track_(std::move(t)), loop_(loop) {}

  void play() override {
    std::lock_guard<std::mutex> g(m_);
    if (playing_) return;
    if (!loop_ && pos_ >= track_->frames()) pos_ = 0;  // a finished stream plays again from its start
    playing_ = true;
    anchorNs_ = monotonicNow();
    anchorFrame_ = pos_;
  }
  void pause() override {
    std::lock_guard<std::mutex> g(m_);
    update();
    playing_ = false;
  }
  void seek(int64_t frame) override {
    std::lock_guard<std::mutex> g(m_);
    pos_ = frame;
    // Re-anchors too, so a seek while playing counts elapsed time from the new frame, not the old
    // anchor.
    anchorNs_ = monotonicNow();
    anchorFrame_ = frame;
  }
  int64_t position() override {
    std::lock_guard<std::mutex> g(m_);
    update();
    return pos_;
  }
  bool playing() override {
    std::lock_guard<std::mutex> g(m_);
    update();
    return playing_;
  }

 private:
  void update() {
    if (!playing_) return;
    const int64_t len = track_->frames();
    int64_t now = monotonicNow();
    int64_t elapsed = now > anchorNs_ ? now - anchorNs_ : 0;
    int64_t p = anchorFrame_ + framesIn(elapsed);
    if (len <= 0) {
      pos_ = 0;
      if (!loop_) playing_ = false;
      return;
    }
    if (p >= len) {
      if (loop_) {
        // Re-anchor at the wrap so the arithmetic stays small over long runs.
        int64_t wraps = p / len;
        // E.g. len 100, anchorFrame_ 0 and p 250: wraps is 2, p becomes 50 and anchorFrame_ -200,
        // so the next update, with the same anchorNs_, lands in the same place.
        p %= len;
        anchorFrame_ -= wraps * len;
      } else {
        // Without looping the position stops at len itself, which play() treats as finished and
        // resets to 0.
        p = len;
        playing_ = false;
      }
    }
    pos_ = p;
  }

  std::mutex m_;
  std::shared_ptr<const Track> track_;
  bool loop_;
  bool playing_ = false;
  int64_t pos_ = 0;
  int64_t anchorNs_ = 0;
  int64_t anchorFrame_ = 0;
};
}  // namespace

std::unique_ptr<Player> makeSilentPlayer(std::shared_ptr<const Track> t, bool loop) {
  return std::make_unique<SilentPlayer>(std::move(t), loop);
}

}  // namespace audio
