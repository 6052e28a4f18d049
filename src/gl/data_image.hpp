// Pictures read from the demo directory's "Data/" folder.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "gl/image.hpp"

namespace gl::files {

// A decoded picture from Data/. A picture that cannot be read or decoded fails
// at the call with the fromRight failure (the program uses every picture right
// after loading it, so the moment is the same); before that, one line on standard
// error names the picture's path and what was wrong with it.
Image loadImage(const std::string& name);               // channels as stored
Image loadImage_p(int comps, const std::string& name);  // `comps` channels

// The picture of a decoder answer for `path`; a failure as loadImage's.
Image pictureOrFail(std::variant<std::string, Image>&& answer, const std::string& path);

// Pictures of Data/ decoded on worker threads ahead of their use (decoding needs
// no GL context; uploading does, and stays with the caller). take(i) waits for
// picture i and hands it out, or fails as loadImage does; taken in list order,
// every message comes in list order too.
class PicturesAhead {
 public:
  explicit PicturesAhead(std::vector<std::string> names, int comps = 0);
  ~PicturesAhead();  // the workers finish the picture in hand and stop
  PicturesAhead(const PicturesAhead&) = delete;
  PicturesAhead& operator=(const PicturesAhead&) = delete;

  std::size_t size() const { return names_.size(); }
  Image take(std::size_t i);  // each picture once

 private:
  void work();

  const std::vector<std::string> names_;
  const int comps_;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::optional<std::variant<std::string, Image>>> done_;
  std::size_t next_ = 0;  // the next picture a worker takes up
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace gl::files
