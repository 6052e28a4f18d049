// The demo directory and the data files under its "Data/" folder.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>


namespace base {

// The demo-directory check: "./" + program name must be an existing entry that is
// not a directory; otherwise prints "fatal error: demo directory not found" on
// standard output and ends the process with status 1 (an exit request).
void demoDirInit();
void init();  // the same as demoDirInit

// The check itself: does `dir` + `name` name an existing non-directory entry?
// Any error while asking counts as no.
bool demoDirHolds(const std::string& dir, const std::string& name);

// The demo directory ("./").
std::string demoDir();

// demoDir() + "Data/" + name, joined as plain text.
std::string dataFilePath(const std::string& name);

// The whole data file in a malloc'ed block (the caller frees it) with its size.
// Any input/output failure prints "file not found: <name>" on standard output
// and ends the process with status 1; so do seekFile and loadFileBS.
std::pair<int32_t, void*> loadFilePtr(const std::string& name);
std::FILE* seekFile(const std::string& name);  // the caller closes it
std::vector<uint8_t> loadFileBS(const std::string& name);

// The success value of a decoder answer; a failure raises the fromRight failure
// ("Files/Basic:26: Non-exhaustive patterns in function fromRight"; the decoder's
// text is dropped).
[[noreturn]] void throw_fromRight();
template <class T>
T fromRight(std::variant<std::string, T>&& v) {
  if (auto* p = std::get_if<T>(&v)) return std::move(*p);
  throw_fromRight();
}

}  // namespace base
