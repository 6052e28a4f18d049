// The display lock and the clips-file test of the entry unit.
#pragma once
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace host {

// Is there a file (not a directory) of this name? Any error counts as no.
bool isPlainFile(const std::string& path);

// A cell holding a mark or nothing; only ever tried, never waited for.
class MarkCell {
 public:
  bool tryTake() { return full_.exchange(false); }
  void put() { full_.store(true); }

 private:
  std::atomic<bool> full_{false};
};
MarkCell& displaylock();

}  // namespace host
