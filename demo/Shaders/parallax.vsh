#version 120
// One backdrop layer: the corner position in normalised device coordinates rides on
// "parallax_xy". gl_Vertex is read (through ftransform) so that it keeps attribute 0.
attribute vec2 parallax_xy;
varying vec2 xy;

void main() {
  xy = parallax_xy;
  gl_Position = ftransform();
}
