// Entry unit: texture list, shader table, init action and display hook.
#include "host/failure.hpp"

int main(int argc, char** argv) {
  (void)argc;
  host::setProgramName(argv[0]);
  host::runGuarded([] {});
  return 0;
}
