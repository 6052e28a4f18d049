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
// With `maxSide` > 0, a picture wider or higher than that fails the same way, named with
// both sizes, before it is decoded (pass the GL's largest texture size).
Image loadImage(const std::string& name, int maxSide = 0);               // channels as stored
Image loadImage_p(int comps, const std::string& name, int maxSide = 0);  // `comps` channels

// The picture of a decoder answer for `path`; a failure as loadImage's.
Image pictureOrFail(std::variant<std::string, Image>&& answer, const std::string& path);

// Pictures of Data/ decoded on worker threads ahead of their use (decoding needs
// no GL context; uploading does, and stays with the caller). take(i) waits for
// picture i and hands it out, or fails as loadImage does (`comps` and `maxSide` as
// there); taken in list order, every message comes in list order too.
// Decoding runs at most kAhead pictures ahead: from the one last asked for by take,
// at most kAhead pictures are being decoded or wait decoded, so memory stays bounded
// however large the pictures are.
class PicturesAhead {
 public:
  static constexpr std::size_t kAhead = 4;

  explicit PicturesAhead(std::vector<std::string> names, int comps = 0, int maxSide = 0);
  ~PicturesAhead();  // the workers finish the picture in hand and stop
  PicturesAhead(const PicturesAhead&) = delete;
  PicturesAhead& operator=(const PicturesAhead&) = delete;

  std::size_t size() const { return names_.size(); }
  Image take(std::size_t i);  // each picture once
  std::size_t started();      // how many pictures the workers have taken up so far

 private:
  void work();

  const std::vector<std::string> names_;
  const int comps_;
  const int maxSide_;
  std::mutex m_;
  std::condition_variable ready_;  // a picture is decoded
  std::condition_variable room_;   // the window moved on, or stop
  std::vector<std::optional<std::variant<std::string, Image>>> done_;
  std::size_t next_ = 0;   // the next picture a worker takes up
  std::size_t front_ = 0;  // the last picture take asked for: the window starts here
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace gl::files
