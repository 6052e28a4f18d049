/*
 * Locates the demo directory and reads files under its Data folder. Every reader opens through
 * openData, which throws a private IoFailure when fopen fails; notFoundGuard turns that, or an
 * allocation failure, into the "file not found" line and an exit request, so a caller either gets
 * the data or the exit request unwinds past it.
 */
#include "base/datafiles.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "base/cell.hpp"
#include "base/failure.hpp"

namespace base {

namespace {
Cell<std::string>& demoDirCell() {
  static Cell<std::string> c("./");
  return c;
}
const char* const prefix = "Data/";

struct IoFailure {};

// Runs f; an input/output failure prints "file not found: <name>" and exits 1.
template <class F>
auto notFoundGuard(const std::string& name, F&& f) {
  try {
    return f();
  } catch (const IoFailure&) {
    std::cout << "file not found: " << name << std::endl;
    // exitWith throws, so the exit travels up to the outermost handler instead of ending the
    // process here.
    exitWith(1);
  } catch (const std::bad_alloc&) {
    std::cout << "file not found: " << name << std::endl;
    exitWith(1);
  }
}

std::FILE* openData(const std::string& name) {
  std::FILE* f = std::fopen(dataFilePath(name).c_str(), "rb");
  if (!f) throw IoFailure{};
  return f;
}
}  // namespace

bool demoDirHolds(const std::string& dir, const std::string& name) {
  struct stat st {};
  if (::stat((dir + name).c_str(), &st) != 0) return false;
  return !S_ISDIR(st.st_mode);
}

void demoDirInit() {
  if (demoDirHolds(demoDir(), programName())) return;
  std::cout << "fatal error: demo directory not found" << std::endl;
  exitWith(1);
}

void init() { demoDirInit(); }

std::string demoDir() { return demoDirCell().read(); }

std::string dataFilePath(const std::string& name) { return demoDir() + prefix + name; }

std::pair<int32_t, void*> loadFilePtr(const std::string& name) {
  return notFoundGuard(name, [&] {
    std::FILE* f = openData(name);
    struct stat st {};
    // Sizes above INT32_MAX are refused because the size is returned as int32_t.
    if (::fstat(fileno(f), &st) != 0 || st.st_size > INT32_MAX) {
      std::fclose(f);
      throw IoFailure{};
    }
    auto n = static_cast<int32_t>(st.st_size);
    // An empty file still gets a one-byte block, so malloc is never asked for zero bytes.
    void* block = std::malloc(n > 0 ? static_cast<size_t>(n) : 1);
    if (!block) {
      std::fclose(f);
      throw IoFailure{};
    }
    size_t got = std::fread(block, 1, static_cast<size_t>(n), f);
    bool bad = std::ferror(f) != 0;
    // A short read leaves the tail zeroed; the block is kept unless the stream reported an error
    // or the close failed.
    if (got < static_cast<size_t>(n)) std::memset(static_cast<char*>(block) + got, 0, n - got);
    if (std::fclose(f) != 0 || bad) {
      std::free(block);
      throw IoFailure{};
    }
    return std::pair<int32_t, void*>{n, block};
  });
}

std::FILE* seekFile(const std::string& name) {
  return notFoundGuard(name, [&] { return openData(name); });
}

std::vector<uint8_t> loadFileBS(const std::string& name) {
  return notFoundGuard(name, [&] {
    std::FILE* f = openData(name);
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool bad = std::ferror(f) != 0;
    if (std::fclose(f) != 0 || bad) throw IoFailure{};
    return out;
  });
}

void throw_fromRight() { patternFail("Files/Basic:26:12-33", "function fromRight"); }

}  // namespace base
