// A full-screen additive dirt overlay: the texture "kosz07.png" added to the frame
// multiplied by itself. Nothing in the show draws it; the texture is not in the
// start-up list, so drawing it ends the process with the table's not-found message.
#pragma once

namespace fractal {

// Leaves: orthographic projection (-1..1, near 0.5, far 100), identity modelview, no
// program, depth test off, the texture bound on the active unit, 2D texturing and
// blending off.
void kosz();
// The same with the texture object given.
void koszWith(unsigned texture);

}  // namespace fractal
