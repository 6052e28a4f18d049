#version 120
// Depth pre-pass: exactly the fixed-function position, as every program drawn after it
// with the depth test EQUAL computes it.
void main() {
  gl_Position = ftransform();
}
