/*
 * Holds a track's zeroed sample buffer and passes frames from one filling thread to readers: the
 * filler writes samples, publish raises ready() under the mutex and wakes waitReady, and finish
 * publishes the whole length. The destructor raises the stop flag before joining the worker.
 */
#include "audio/track.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/failure.hpp"

namespace audio {

void Track::Free::operator()(int16_t* p) const { std::free(p); }

Track::Track(int64_t frames) : frames_(std::max<int64_t>(0, frames)) {
  // calloc: silence, and the pages cost nothing until they are written.
  const size_t values = static_cast<size_t>(frames_) * 2;
  // calloc is never asked for zero bytes, so a zero-frame track gets a real buffer rather than a
  // possible null that the next line would turn into bad_alloc.
  data_.reset(static_cast<int16_t*>(std::calloc(values ? values : 1, sizeof(int16_t))));
  if (!data_) throw std::bad_alloc();
}

Track::~Track() {
  stop_.store(true);
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<Track> Track::ofSamples(const std::vector<int16_t>& samples) {
  auto t = std::make_shared<Track>(static_cast<int64_t>(samples.size() / 2));
  // E.g. 5 samples give 2 frames, and 4 values are copied.
  if (t->frames() > 0) std::memcpy(t->fill(), samples.data(), static_cast<size_t>(t->frames()) * 2 * sizeof(int16_t));
  t->finish();
  return t;
}

void Track::waitReady(int64_t frame) const {
  const int64_t want = std::min(frame, frames_);
  if (ready() >= want) return;
  std::unique_lock<std::mutex> lk(m_);
  cv_.wait(lk, [&] { return ready() >= want; });
}

void Track::publish(int64_t readyFrames) {
  readyFrames = std::min(readyFrames, frames_);
  {
    std::lock_guard<std::mutex> g(m_);
    if (readyFrames <= ready_.load(std::memory_order_relaxed)) return;
    ready_.store(readyFrames, std::memory_order_release);
  }
  cv_.notify_all();
}

void Track::finish() { publish(frames_); }

void warn(const std::string& text) {
  // One call, so that lines from several threads never mix.
  std::fprintf(stderr, "%s: %s\n", base::programName().c_str(), text.c_str());
}

}  // namespace audio
