// The picture generators. Each returns a finished float picture; all are deterministic.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "canvas.hpp"

namespace genpics {

Pic filmAtlas();    // "filmfx02.png": 4 x 4 cells, dust on top, blots below, light on black
Pic stripeAtlas();  // "vonalak.png": 8 full-height columns of film scratches
Pic bumpHammered(); // "bumptextura01.png": tileable hammered-glass heights
Pic bumpRippled();  // "bumptextura02.png": tileable rippled-glass heights

// Abstract backgrounds: `style` 0..7 picks the structure and `variant` a palette and seed.
constexpr int kBgWidth = 1280, kBgHeight = 720;
Pic background(int style, int variant);
Pic bubbleBackground();  // "gombhatter.png"

constexpr int kTitleWidth = 1920, kTitleHeight = 1080;
Pic mainTitle(int which);  // 1 or 2
Pic endTitle();

constexpr int kParallaxSize = 2048;
Pic parallaxBackdrop();

constexpr int kCubeFace = 512;
// Face k (0..5: +X, -X, +Y, -Y, +Z, -Z) of the pebble-and-sky environment.
Pic cubeFace(int k);

// Every output file: its name, how to make it and how to store it.
struct Job {
  std::string name;
  Pic (*make)(int);
  int arg;
  bool dither;
};
const std::vector<Job>& jobs();

}  // namespace genpics
