/*
 * Builds failure messages as exceptions and ends the process from them: runGuarded exits with an
 * ExitRequest's status, and sends any std::exception, Failure included, through failAndExit.
 * Messages carry the program name taken from argv[0].
 */
#include "base/failure.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace base {

namespace {
std::string& nameCell() {
  static std::string name = "modularis";
  return name;
}
}  // namespace

void patternFail(std::string_view where, std::string_view what) {
  throw Failure(std::string(where) + ": Non-exhaustive patterns in " + std::string(what));
}

void doBindFail(std::string_view where) {
  userError("Pattern match failure in do expression at " + std::string(where));
}

void noMethod(std::string_view where, std::string_view what) {
  throw Failure(std::string(where) + ": No instance nor default method for class operation " +
                std::string(what));
}

void setProgramName(const char* argv0) {
  std::string s = argv0 ? argv0 : "";
  auto pos = s.find_last_of("/\\");
  // E.g. "/opt/demo/run" gives "run"; a null argv0 leaves an empty name.
  nameCell() = pos == std::string::npos ? s : s.substr(pos + 1);
}

const std::string& programName() { return nameCell(); }

void failAndExit(const std::string& message) {
  // Standard output is flushed first so its earlier text appears before the message on standard
  // error.
  std::cout.flush();
  std::fflush(stdout);
  std::cerr << programName() << ": " << message << std::endl;
  std::exit(1);
}

void runGuarded(const std::function<void()>& f) {
  try {
    f();
  } catch (const ExitRequest& e) {
    std::fflush(stdout);
    std::cout.flush();
    std::exit(e.status);
  } catch (const std::exception& e) {
    failAndExit(e.what());
  }
}

}  // namespace base
