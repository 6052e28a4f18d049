// File encoders for the generated pictures.
#pragma once
#include <vector>

#include "canvas.hpp"

namespace genpics {

// Level 3: within a few per cent of the smallest files at a third of the time of level 6.
constexpr int kPngZlibLevel = 3;

std::vector<unsigned char> encodePng(const Bytes& b);
std::vector<unsigned char> encodeJpeg(const Bytes& b, int quality);

}  // namespace genpics
