/*
 * Loads pictures from Data/ and turns decoder answers into images or reported failures. Single
 * loads pass their answer straight to pictureOrFail. PicturesAhead starts workers that take
 * indices in order and store each answer in done_. A worker waits on room_ once it is kAhead past
 * the front that take sets. take waits on ready_ for its picture, then hands the answer to
 * pictureOrFail on the calling thread.
 */
#include "gl/data_image.hpp"

#include <algorithm>
#include <iostream>

#include "base/datafiles.hpp"
#include "base/failure.hpp"

namespace gl::files {

Image pictureOrFail(std::variant<std::string, Image>&& answer, const std::string& path) {
  if (const auto* why = std::get_if<std::string>(&answer)) {
    // The reader's own texts start with the path already; the decoder's do not.
    const bool named = why->compare(0, path.size(), path) == 0;
    std::cerr << base::programName() << ": " << (named ? *why : path + ": cannot decode the picture: " + *why)
              << std::endl;
  }
  // fromRight fails on an error answer, so the line on standard error always comes before the
  // failure.
  return base::fromRight(std::move(answer));
}

Image loadImage_p(int comps, const std::string& name, int maxSide) {
  const std::string path = base::dataFilePath(name);
  return pictureOrFail(gl::loadImage_p(comps, path, maxSide), path);
}

Image loadImage(const std::string& name, int maxSide) { return loadImage_p(0, name, maxSide); }

PicturesAhead::PicturesAhead(std::vector<std::string> names, int comps, int maxSide)
    : names_(std::move(names)), comps_(comps), maxSide_(maxSide), done_(names_.size()) {
  const std::size_t n =
      std::min({names_.size(), kAhead, static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()))});
  workers_.reserve(n);
  for (std::size_t i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
}

PicturesAhead::~PicturesAhead() {
  {
    std::lock_guard<std::mutex> g(m_);
    stop_ = true;
  }
  room_.notify_all();
  for (auto& w : workers_) w.join();
}

void PicturesAhead::work() {
  for (;;) {
    std::size_t i;
    {
      std::unique_lock<std::mutex> lk(m_);
      // Workers also wake when the list is used up, so that they can return. Example: with front_
      // 0, pictures 0..3 are taken up, and picture 4 waits until take(1) moves the front.
      room_.wait(lk, [&] { return stop_ || next_ >= names_.size() || next_ < front_ + kAhead; });
      if (stop_ || next_ >= names_.size()) return;
      i = next_++;
    }
    std::variant<std::string, Image> answer;
    try {
      answer = gl::loadImage_p(comps_, base::dataFilePath(names_[i]), maxSide_);
    } catch (const std::exception& e) {
      answer = std::string(e.what());
    }
    {
      std::lock_guard<std::mutex> g(m_);
      done_[i] = std::move(answer);
    }
    ready_.notify_all();
  }
}

std::size_t PicturesAhead::started() {
  std::lock_guard<std::mutex> g(m_);
  return next_;
}

Image PicturesAhead::take(std::size_t i) {
  if (i >= names_.size()) throw base::Failure("picture " + std::to_string(i) + " of " + std::to_string(names_.size()));
  std::variant<std::string, Image> answer;
  {
    std::unique_lock<std::mutex> lk(m_);
    // The front only moves forward, so taking an earlier picture never shrinks the window.
    if (i > front_) {
      front_ = i;
      room_.notify_all();
    }
    ready_.wait(lk, [&] { return done_[i].has_value(); });
    answer = std::move(*done_[i]);
    // Emptying the slot frees the decoded picture once it is handed out.
    done_[i].reset();
  }
  // Reporting and failing happen outside the lock on the caller's thread, so messages come in the
  // order of take.
  return pictureOrFail(std::move(answer), base::dataFilePath(names_[i]));
}

}  // namespace gl::files
