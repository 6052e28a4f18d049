// Entry unit: hands the production's init action and display hook (src/host/production)
// to the start-up routine.
#include <cstdio>
#include <iostream>

#include "base/failure.hpp"
#include "host/demo.hpp"
#include "host/production.hpp"
#include "platform/input.hpp"

namespace {

// Prints one keyboard event; nothing installs it.
[[maybe_unused]] void keyboardCallback(const platform::Key& k, platform::KeyStateUD s, const platform::Modifiers& m) {
  std::cout << "(" << platform::keyText(k) << "," << platform::keyStateText(s) << "," << platform::modifiersText(m) << ")"
            << std::endl;
}

}  // namespace

int main(int, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  base::setProgramName(argv[0]);
  base::runGuarded([] {
    host::connectTimelineNoise();
    host::Callbacks cbs{host::display, {}, {}, {}};
    host::demo("zene.ogg", std::nullopt, host::initAction, cbs);
  });
  return 0;
}
