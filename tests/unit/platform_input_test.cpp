// The keyboard-mouse handler, the quit flag, the window size cell and the production constants.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/input.hpp"
#include "host/production.hpp"
#include "platform/window.hpp"

using namespace host;
using namespace platform;

// The handler keeps its key state and the quit flag across calls, so both are reset first. The
// expected states show the last two fields tracking the left and right buttons, and the first
// three following the modifiers: ctrl sets the first and shift the third.
TEST(Input, KeysButtonsAndModifiers) {
  clearQuitFlag();
  setKeyState(MyKeyState{});
  std::vector<std::string> seen;
  KeyboardCallback kb = [&](const Key& k, KeyStateUD s, const Modifiers& m) {
    seen.push_back(keyText(k) + "," + keyStateText(s) + "," + modifiersText(m));
  };
  int clicks = 0;
  MouseClickCallback mc = [&](const MyKeyState&, Position) { ++clicks; };

  // Right button down with ctrl sets the right-button field and the ctrl field, and the text
  // callback receives the key, its direction and the modifiers.
  keyboardMouseHandler(MouseKey{MouseButton::Right, 2}, KeyStateUD::Down, {false, true, false}, {1, 2}, kb, mc);
  EXPECT_EQ(getKeyState(), (MyKeyState{true, false, false, false, true}));
  keyboardMouseHandler(MouseKey{MouseButton::WheelUp, 3}, KeyStateUD::Down, {true, false, false}, {}, kb, mc);
  EXPECT_EQ(getKeyState(), (MyKeyState{false, false, true, false, true}));  // only the modifiers change
  // Releasing right and then pressing left with no modifiers clears every field except the left
  // button.
  keyboardMouseHandler(MouseKey{MouseButton::Right, 2}, KeyStateUD::Up, {}, {}, kb, mc);
  keyboardMouseHandler(MouseKey{MouseButton::Left, 0}, KeyStateUD::Down, {}, {}, kb, mc);
  EXPECT_EQ(getKeyState(), (MyKeyState{false, false, false, true, false}));
  EXPECT_EQ(clicks, 4);  // every event, keyboard and mouse alike
  EXPECT_EQ(seen.front(), "MouseButton RightButton,Down,Modifiers {shift = Up, ctrl = Down, alt = Up}");
  EXPECT_FALSE(quitFlag());

  // Escape (character 27) prints a line and raises the quit flag on both down and up, while an
  // ordinary key leaves the flag alone. The callbacks passed here are empty.
  testing::internal::CaptureStdout();
  keyboardMouseHandler(CharKey{'a'}, KeyStateUD::Down, {}, {}, {}, {});
  EXPECT_FALSE(quitFlag());
  keyboardMouseHandler(CharKey{27}, KeyStateUD::Down, {}, {}, {}, {});
  keyboardMouseHandler(CharKey{27}, KeyStateUD::Up, {}, {}, {}, {});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ESC pressed\nESC pressed\n");
  EXPECT_TRUE(quitFlag());
  // The quit flag outlives the test, so it is cleared for the tests that follow.
  clearQuitFlag();
}

TEST(WindowSize, ResolutionAndAspect) {
  resetWindowResolutionForTesting();
  EXPECT_THROW(getResolution(), std::exception);  // empty before the window exists
  setWindowResolution(1280, 720);
  EXPECT_EQ(getResolution<double>(), std::make_pair(1280.0, 720.0));
  EXPECT_EQ(getAspect<float>(), 1280.0f / 720.0f);
  EXPECT_EQ(getAspect<double>(), 1280.0 / 720.0);
  auto [res, aspect] = getResAndAspect<int, double>();
  EXPECT_EQ(res, std::make_pair(1280, 720));
  EXPECT_EQ(aspect, 1280.0 / 720.0);
  // Aspect is width over height with no guard, so 5 / 0 gives infinity and 0 / 0 gives NaN.
  setWindowResolution(5, 0);
  EXPECT_TRUE(std::isinf(getAspect<float>()));
  setWindowResolution(0, 0);
  EXPECT_TRUE(std::isnan(getAspect<float>()));
}

TEST(Production, DisplayLockAndClipsFileTest) {
  // MarkCell starts empty, and tryTake returns true once for each put.
  MarkCell m;
  EXPECT_FALSE(m.tryTake());
  m.put();
  EXPECT_TRUE(m.tryTake());
  EXPECT_FALSE(m.tryTake());
  // The process id in the directory name keeps parallel runs apart. A directory named like a clips
  // file and a missing path both count as not a plain file.
  auto dir = std::filesystem::temp_directory_path() / ("clips_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "default.clips");
  EXPECT_FALSE(isPlainFile((dir / "default.clips").string()));
  EXPECT_FALSE(isPlainFile((dir / "none.clips").string()));
  std::ofstream(dir / "real.clips") << "[]";
  EXPECT_TRUE(isPlainFile((dir / "real.clips").string()));
  std::filesystem::remove_all(dir);
}
