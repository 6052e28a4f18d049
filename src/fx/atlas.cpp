/*
 * Turns atlas cell numbers and in-cell positions into texture coordinates, either as plain values
 * or as one glTexCoord2f.
 */
#include "fx/atlas.hpp"

#include <GL/gl.h>

namespace fx {

Vec2 szorpacaCoord(float offset, int64_t cell, float x, float y) {
  // Floored modulo keeps the column in 0..3 for negative cells: cell -1 gives column 3 and row -1.
  const float col = static_cast<float>(floorMod(cell, 4));
  const float row = static_cast<float>(floorDiv(cell, 4));
  return {offset + (x + col) * 0.25f, offset + (y + row) * 0.25f};
}

Vec2 csiktexCoord(int64_t cell, float x, float v) {
  // Only the column comes from the cell; v passes through unchanged.
  return {(x + static_cast<float>(floorMod(cell, 8))) * 0.125f, v};
}

void szorpaca(float offset, int64_t cell, float x, float y) {
  const Vec2 c = szorpacaCoord(offset, cell, x, y);
  glTexCoord2f(c.x, c.y);
}
void szor(int32_t cell, float x, float y) { szorpaca(0.0f, cell, x, y); }
void paca(int32_t cell, float x, float y) { szorpaca(0.5f, cell, x, y); }
void csiktex(int64_t cell, float x, float v) {
  const Vec2 c = csiktexCoord(cell, x, v);
  glTexCoord2f(c.x, c.y);
}

}  // namespace fx
