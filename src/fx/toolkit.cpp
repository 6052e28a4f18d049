/*
 * Holds the single Toolkit behind toolkit() and the start-up, restart and test-reset paths that
 * change it. commoninit claims the one start-up under the noise lock and registers the restart
 * hook. It then builds the noise texture outside the lock and stores it under the lock again,
 * where noiseTexture reads it.
 */
#include "fx/toolkit.hpp"

#include "base/failure.hpp"
#include "base/random.hpp"
#include "gl/image.hpp"
#include "gl/textures.hpp"
#include "timeline/engine.hpp"

namespace fx {

Toolkit& toolkit() {
  static Toolkit t;
  return t;
}

GLuint Toolkit::noiseTexture() const {
  std::lock_guard<std::mutex> g(noiseLock_);
  if (!noise_) throw base::Failure("the noise texture is read before commoninit made it");
  return *noise_;
}

void commoninit() {
  Toolkit& t = toolkit();
  {
    std::lock_guard<std::mutex> g(t.noiseLock_);
    // The check and the set share one lock, so a second call fails even while the first is still
    // building the texture.
    if (t.hooked_ || t.noise_) throw base::Failure("commoninit runs once, at start-up");
    t.hooked_ = true;
  }
  timeline::addUserRestart(commonuserrestart);
  const uint8_t* bytes = base::getRandomBufferW8();
  if (!bytes) throw base::Failure("commoninit runs after the random tables are filled");
  const gl::Image noise = gl::newImage(bytes, {}, 256, 256, 1);
  const GLuint tex = gl::mkTextureFromImage_p(noise, false);
  // The GL calls above run without the lock; only storing the name takes it.
  std::lock_guard<std::mutex> g(t.noiseLock_);
  t.noise_ = tex;
}

void commonuserrestart() {
  toolkit().withStripes([](StripeList& s) { s.clear(); });
}

GLuint noiztextura() { return toolkit().noiseTexture(); }

void resetToolkitForTesting() {
  Toolkit& t = toolkit();
  std::optional<GLuint> old;
  {
    std::lock_guard<std::mutex> g(t.noiseLock_);
    old = t.noise_;
    t.noise_.reset();
    t.hooked_ = false;
  }
  // The texture is taken out under the lock and deleted after it, so noiseTexture already fails
  // while the deletion runs.
  if (old) glDeleteTextures(1, &*old);
  t.withStripes([](StripeList& s) { s.clear(); });
}

}  // namespace fx
