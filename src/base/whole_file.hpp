// Files read whole, and output files written whole or not at all.
#pragma once
#include <string>
#include <string_view>

namespace base {

// The whole of the file `path`: its bytes, or the errno of the failed open or read.
struct WholeFile {
  std::string bytes;
  int openError = 0;  // the open failed (bytes empty)
  int readError = 0;  // a read failed (bytes as far as read)
};
WholeFile readWholeFile(const std::string& path);

// Why `path` cannot take an output file: "" when it names a regular file (through any
// links) or nothing yet; otherwise the cause ("not a regular file", the system's error
// text). A device, a pipe or a folder is never replaced by a file.
std::string outputRefusal(const std::string& path);

// Writes `bytes` as the whole of the regular file `path`: into a new file beside it
// ("<path>.<pid>.part"), checking every write, the flush to the disk and the close,
// then renamed over `path` (over the file a link names, for a link). Returns "" when
// done, else the cause (outputRefusal's, or the system's error text such as "No space
// left on device"); the file beside is then gone and `path` is as it was.
std::string writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace base
