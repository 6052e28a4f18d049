/*
 * Runs start-up: demo directory, then either no sound (device 0) or library load, a console device
 * choice and the music stream, then the timeline restart and the GL window. The chosen device is
 * kept in a cell that the init action reads to decide whether to start the music.
 */
#include "host/demo.hpp"

#include <csignal>
#include <iostream>

#include "base/cell.hpp"
#include "base/datafiles.hpp"
#include "base/failure.hpp"
#include "host/menu.hpp"
#include "host/music.hpp"
#include "timeline/engine.hpp"
#include "host/frame.hpp"

namespace host {

using namespace base;

namespace {
Cell<std::optional<int32_t>> chosenDeviceCell;
}

std::optional<int32_t> chosenDevice() { return chosenDeviceCell.read(); }

void demo(const std::optional<std::string>& music, std::optional<std::pair<int, int>> size, const Action& init,
          const Callbacks& callbacks) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed standard output must not end the show
  demoDirInit();
  // Without music the device is recorded as 0, which still counts as chosen.
  if (!music) {
    chosenDeviceCell.replace(0);
  } else {
    initBass();
    int32_t n = nBassDevices();
    std::vector<int32_t> devices;
    for (int32_t i = 1; i <= n; ++i) devices.push_back(i);
    int32_t device = select<int32_t>(devices, [](const int32_t& d) { return getBassDeviceName(d); }, "sound device");
    initBassDevice(device);
    // A stream that cannot open or is too short ends the process with status 1 before any window
    // exists.
    if (auto why = openMusic(*music)) {
      std::cout << "error while initializing Bass" << std::endl;
      std::cerr << programName() << ": " << *music << ": " << *why << std::endl;
      exitWith(1);
    }
    chosenDeviceCell.replace(device);
  }

  useMusicStreamAsTransport();
  // Timeline restart at the current cut (seeks the music there and sets the clock).
  timeline::restartCurrentCut();

  auto wrappedInit = [init] {
    if (init) init();
    // The device cell is filled in both branches above, so this calls startPlaying; without a
    // stream that call does nothing.
    if (chosenDevice()) startPlaying();
  };
  auto failure = platform::initGL(size, "teh glorious window title", wrappedInit,
                        [display = callbacks.cb_display] { frameWrapper(display); }, callbacks.cb_keyboard,
                        callbacks.cb_mouseclick, callbacks.cb_mousemove);
  // A window or GL set-up failure prints its message and exits with status 1.
  if (failure) {
    std::cout << *failure << std::endl;
    exitWith(1);
  }
}

}  // namespace host
