/*
 * Reads a file into one string with stdio, and writes output by filling a fresh file beside the
 * target, syncing it and renaming it over the target, so a failed write leaves the old file in
 * place. Links are resolved first so the rename replaces the linked file, not the link.
 */
#include "base/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace base {

namespace {

std::string errnoText(int e) { return std::generic_category().message(e); }

// The file a write to `path` lands in: `path` itself, or the file its links name.
std::string target(const std::string& path) {
  struct stat st {};
  // A non-link, or a name lstat cannot read, is written as named.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::error_code ec;
  const auto real = std::filesystem::canonical(path, ec);
  return ec ? path : real.string();
}

}  // namespace

WholeFile readWholeFile(const std::string& path) {
  WholeFile out;
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    out.openError = errno;
    return out;
  }
  char buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) out.bytes.append(buf, got);
  if (std::ferror(f)) out.readError = errno;
  std::fclose(f);
  return out;
}

std::string outputRefusal(const std::string& path) {
  if (path.empty()) return "no file name";
  struct stat st {};
  // stat follows links, so a link to a regular file passes; after ENOENT, a successful lstat means
  // a link to nothing.
  if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? "" : "not a regular file";
  const int e = errno;
  if (e != ENOENT) return errnoText(e);
  if (::lstat(path.c_str(), &st) == 0) return "a link to no file";
  return "";
}

std::string writeWholeFile(const std::string& path, std::string_view bytes) {
  if (std::string why = outputRefusal(path); !why.empty()) return why;
  const std::string file = target(path);
  // A name of our own beside the file; a leftover of an earlier run of the same
  // process number is never written into.
  std::string part;
  int fd = -1;
  for (int n = 0; fd < 0; ++n) {
    part = file + "." + std::to_string(::getpid()) + (n ? "-" + std::to_string(n) : "") + ".part";
    // O_EXCL refuses an existing name, so leftovers are stepped past with suffixes -1, -2 and so
    // on, giving up after -100.
    fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || n >= 100)) return errnoText(errno);
  }
  auto fail = [&](int e) {
    if (fd >= 0) ::close(fd);
    ::unlink(part.c_str());
    return errnoText(e);
  };
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    // Interrupted writes retry; a write of zero bytes is reported as no space.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return fail(w < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(w);
  }
  if (::fsync(fd) != 0) return fail(errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(part.c_str(), file.c_str()) != 0) return fail(errno);
  return "";
}

}  // namespace base
