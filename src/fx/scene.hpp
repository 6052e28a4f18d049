// How a scene that can be drawn mirrored is called: scene(preAction, mirror).
//
// The pre-action is what the scene's camera runs on the projection matrix right after
// loading the identity (a kaleidoscope pane sets its scissor box and scales by its
// mirror there). The mirror is a Vec3 of +1 / -1 components, (1, 1, 1) meaning none;
// the scene may hand it to its light driver.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "math/vec.hpp"

namespace fx {

// A borrowed action without arguments or result: it refers to a callable that must
// outlive every use of the PreAction. Pass it straight into a call (a lambda written as
// the argument lives until the call returns); never keep a PreAction made from a
// temporary. The default one does nothing. Copying copies the reference, never the
// callable, so it costs nothing per frame.
class PreAction {
 public:
  PreAction() = default;
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, PreAction> &&
                                              std::is_invocable_r_v<void, std::decay_t<F>&>>>
  PreAction(F&& f)  // NOLINT: implicit, like a function reference
      : obj_(static_cast<const void*>(std::addressof(f))), call_([](const void* o) {
          using Fn = std::remove_reference_t<F>;
          (*static_cast<Fn*>(const_cast<void*>(o)))();
        }) {}
  void operator()() const {
    if (call_) call_(obj_);
  }
  bool empty() const { return call_ == nullptr; }

 private:
  const void* obj_ = nullptr;
  void (*call_)(const void*) = nullptr;
};

using Mirror = Vec3;
inline constexpr Mirror noMirror{1.0f, 1.0f, 1.0f};

// Calls the scene once with the empty pre-action and (1, 1, 1); returns what it returns.
template <class Scene>
decltype(auto) nocaleidoscope(Scene&& scene) {
  return std::forward<Scene>(scene)(PreAction{}, noMirror);
}

}  // namespace fx
