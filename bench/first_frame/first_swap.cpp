// Linked only into the start-up benchmark's build of the program: the first buffer
// swap, the end of the first frame, ends the process with status 0. The run then
// lasts exactly as long as the start-up to the first frame.
#include <unistd.h>

#include <cstdio>

extern "C" void glutSwapBuffers() {
  std::fflush(stdout);
  _exit(0);
}
