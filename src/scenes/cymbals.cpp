/*
 * Turns the music time into the cymbal flash by finding the beat position's cymbal window and
 * fading the flash with the window's phase.
 */
#include "scenes/cymbals.hpp"

#include <GL/gl.h>

#include <cmath>

#include "scenes/drums.hpp"
#include "scenes/scene_math.hpp"
#include "scenes/services.hpp"

namespace scenes {

std::optional<float> cymbalFlash(float t) {
  const float x = sceneBeats(t);
  const std::optional<float> p = cinsearch(x, cindata);
  if (!p) return std::nullopt;
  // At p = 0 this gives 0.65, and at the window end (p = 1) about 0.0044.
  return 0.65f * std::exp(-5.0f * *p);
}

void cintanyerok() {
  if (const auto i = cymbalFlash(getMilisecs())) villan_p(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, *i);
}

}  // namespace scenes
