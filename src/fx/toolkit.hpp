// The toolkit's own state and its start-up and restart hooks.
//
// One object holds what the layers keep between frames: the noise texture that the noise
// flash draws and the live stripes, each behind its own lock. commoninit (run once by the
// init action, after the random tables and the textures are loaded, before the scene
// builder) chains commonuserrestart after the timeline's restart hook, so every later
// restart empties the stripes, and makes the noise texture from the random byte table.
#pragma once

#include <GL/gl.h>

#include <mutex>
#include <optional>

#include "fx/stripes.hpp"

namespace fx {

class Toolkit {
 public:
  // The noise texture; before commoninit made it, a failure that says so.
  GLuint noiseTexture() const;
  // Runs f on the live stripes under their lock and returns its result.
  template <class F>
  decltype(auto) withStripes(F&& f) {
    std::lock_guard<std::mutex> g(stripesLock_);
    return f(stripes_);
  }

 private:
  friend void commoninit();
  friend void resetToolkitForTesting();
  mutable std::mutex noiseLock_, stripesLock_;
  std::optional<GLuint> noise_;
  bool hooked_ = false;
  StripeList stripes_;
};

// The one toolkit of the process.
Toolkit& toolkit();

// Start-up: chains the restart hook, then makes the 256 x 256 LUMINANCE8 noise texture
// (NEAREST filters, level 0 only, left bound on the active unit). A second call fails.
void commoninit();
// The restart hook's part: the live stripes become the empty list.
void commonuserrestart();
// The noise texture (toolkit().noiseTexture()).
GLuint noiztextura();

// Back to the state before commoninit: no texture (deleted when one was made), no
// stripes, the hook forgotten (the timeline's own reset removes it from the timeline).
void resetToolkitForTesting();

}  // namespace fx
