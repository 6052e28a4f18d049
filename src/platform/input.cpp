/*
 * Turns each input event into shared key state and callback calls, and gives events a printable
 * text form. keyboardMouseHandler first stores the modifiers, then updates the mouse buttons, and
 * only then calls the callbacks. As a result, the click callback sees a state that already
 * includes the current event.
 */
#include "platform/input.hpp"

#include <iostream>

namespace platform {

void keyboardMouseHandler(const Key& key, KeyStateUD state, const Modifiers& mods, Position pos,
                          const KeyboardCallback& kb, const MouseClickCallback& mc) {
  // The state is written back at once, so the modifiers are stored even for events that change
  // nothing else.
  MyKeyState k = getKeyState();
  k.ks_ctrl = mods.ctrl;
  k.ks_alt = mods.alt;
  k.ks_shift = mods.shift;
  setKeyState(k);
  // Character 27 is Escape. It raises the quit flag, and the callbacks below still run for it.
  if (auto* c = std::get_if<CharKey>(&key); c && c->code == 27) {
    setQuitFlag();
    std::cout << "ESC pressed" << std::endl;
  } else if (auto* m = std::get_if<MouseKey>(&key)) {
    // Only the left and right buttons are tracked. Middle, wheel and other buttons reach the
    // callbacks without changing the state.
    if (m->button == MouseButton::Left) {
      k.ks_mleft = state == KeyStateUD::Down;
      setKeyState(k);
    } else if (m->button == MouseButton::Right) {
      k.ks_mright = state == KeyStateUD::Down;
      setKeyState(k);
    }
  }
  if (kb) kb(key, state, mods);
  // The click callback runs for every event, key events included, with the state read back after
  // the updates above.
  if (mc) mc(getKeyState(), pos);
}

std::string keyText(const Key& k) {
  if (auto* c = std::get_if<CharKey>(&k)) {
    std::string s = "Char '";
    // Printable ASCII other than the quote and the backslash is written as is. Any other byte
    // becomes a backslash and its decimal code, so byte 39 prints as Char '\39'.
    if (c->code >= 32 && c->code < 127 && c->code != '\'' && c->code != '\\') s += static_cast<char>(c->code);
    else s += "\\" + std::to_string(c->code);
    return s + "'";
  }
  if (auto* s = std::get_if<SpecialKey>(&k)) return "SpecialKey " + std::to_string(s->code);
  // Only MouseKey can remain here, since the other two alternatives returned above.
  const auto& m = std::get<MouseKey>(k);
  switch (m.button) {
    case MouseButton::Left: return "MouseButton LeftButton";
    case MouseButton::Middle: return "MouseButton MiddleButton";
    case MouseButton::Right: return "MouseButton RightButton";
    case MouseButton::WheelUp: return "MouseButton WheelUp";
    case MouseButton::WheelDown: return "MouseButton WheelDown";
    default: return "MouseButton (AdditionalButton " + std::to_string(m.number) + ")";
  }
}

std::string keyStateText(KeyStateUD s) { return s == KeyStateUD::Down ? "Down" : "Up"; }

std::string modifiersText(const Modifiers& m) {
  auto ud = [](bool d) { return d ? "Down" : "Up"; };
  return std::string("Modifiers {shift = ") + ud(m.shift) + ", ctrl = " + ud(m.ctrl) + ", alt = " + ud(m.alt) + "}";
}

}  // namespace platform
