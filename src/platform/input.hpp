// Input events as the frame loop sees them, and the handlers' pure logic.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/window.hpp"

namespace platform {

// A key as GLUT delivers it.
struct CharKey { unsigned char code; };
struct SpecialKey { int code; };
enum class MouseButton { Left, Middle, Right, WheelUp, WheelDown, Other };
struct MouseKey { MouseButton button; int number; };
using Key = std::variant<CharKey, SpecialKey, MouseKey>;

enum class KeyStateUD { Down, Up };
struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};
struct Position { int x = 0, y = 0; };

using KeyboardCallback = std::function<void(const Key&, KeyStateUD, const Modifiers&)>;
using MouseClickCallback = std::function<void(const MyKeyState&, Position)>;
using MouseMoveCallback = std::function<void(bool, const MyKeyState&, Position)>;

void setKeyState(const MyKeyState& k);

// The keyboard-mouse handler: updates the key state, ESC sets the quit flag and
// prints "ESC pressed", then the optional callbacks run.
void keyboardMouseHandler(const Key& key, KeyStateUD state, const Modifiers& mods, Position pos,
                          const KeyboardCallback& kb, const MouseClickCallback& mc);

// The text form of one event, as keyboardCallback prints it.
std::string keyText(const Key& k);
std::string keyStateText(KeyStateUD s);
std::string modifiersText(const Modifiers& m);

}  // namespace platform
