#version 120
// Full-window quad under the flat projection.
void main() {
  gl_Position = ftransform();
}
