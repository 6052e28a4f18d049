// Cells of the two overlay atlases, as texture coordinates.
//
// "filmfx02.png": 4 x 4 cells of 0.25; cell c in column c mod 4, row c div 4 (floored, so
// the column is always 0..3). Specks (offset 0) are cells 0..7, the top half; blots
// (offset 0.5) shift the grid by half the texture, so with repeat wrapping their cells
// 0..7 show the bottom half, columns turned by two.
// "vonalak.png": 8 full-height columns of 0.125; cell c in column c mod 8; v unchanged.
//
// The GL forms issue exactly one glTexCoord2f and nothing else; the caller binds the
// atlas, sets repeat wrapping and calls them before each corner's vertex.
#pragma once

#include <cstdint>

#include "fx/beat.hpp"
#include "math/vec.hpp"

namespace fx {

// (offset + (x + c mod 4) * 0.25, offset + (y + c div 4) * 0.25)
Vec2 szorpacaCoord(float offset, int64_t cell, float x, float y);
// ((x + c mod 8) * 0.125, v)
Vec2 csiktexCoord(int64_t cell, float x, float v);

void szorpaca(float offset, int64_t cell, float x, float y);
void szor(int32_t cell, float x, float y);  // offset 0
void paca(int32_t cell, float x, float y);  // offset 0.5
void csiktex(int64_t cell, float x, float v);

}  // namespace fx
