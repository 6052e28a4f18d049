#include "host/production.hpp"

#include <sys/stat.h>


namespace host {

bool isPlainFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

MarkCell& displaylock() {
  static MarkCell c;
  return c;
}

}  // namespace host
