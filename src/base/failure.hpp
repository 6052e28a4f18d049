// How failures travel through the program.
//
// Every failure is a C++ exception. What nothing catches reaches the outermost
// handler (runTopLevel, or the guard around each GLUT callback), which prints
// "<program>: <message>" on standard error and exits with status 1. An exit
// request ends the process with its own status and prints nothing.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace base {

// Any failure; its what() is the message printed after the program name.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A failure raised with an error message (the GL checks, error calls). The window
// set-up's guard answers these as a failure result; everything else passes it.
struct ErrorCall : Failure {
  using Failure::Failure;
};

// A user error: printed as "user error (<text>)".
struct UserError : Failure {
  explicit UserError(const std::string& t) : Failure("user error (" + t + ")"), text(t) {}
  std::string text;
};

// A request to end the process with a given status (not a failure: nothing is printed).
struct ExitRequest {
  int status;
};

[[noreturn]] inline void exitWith(int status) { throw ExitRequest{status}; }
[[noreturn]] inline void errorCall(const std::string& msg) { throw ErrorCall(msg); }
[[noreturn]] inline void userError(const std::string& text) { throw UserError(text); }

// "<where>: Non-exhaustive patterns in <what>"
[[noreturn]] void patternFail(std::string_view where, std::string_view what);
// A failed pattern bind in a sequence of reads (a list of the wrong length), a user
// error: "user error (Pattern match failure in do expression at <where>)". `where` is the
// source position without the file's extension, as in "Effects/Common:342:2-16".
[[noreturn]] void doBindFail(std::string_view where);
// "<where>: No instance nor default method for class operation <what>"
[[noreturn]] void noMethod(std::string_view where, std::string_view what);

// The base name of argv[0] ("modularis"); set once by main.
void setProgramName(const char* argv0);
const std::string& programName();

// The outermost failure form: flushes standard output, prints "<program>: <message>" on
// standard error and ends the process with status 1 at once (nothing unwinds).
[[noreturn]] void failAndExit(const std::string& message);

// Runs f; a failure prints "<program>: <message>" on stderr and exits 1,
// an exit request exits with its status. Returns normally only if f does.
void runGuarded(const std::function<void()>& f);

}  // namespace base
