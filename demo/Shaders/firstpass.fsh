#version 120
// Depth only; the caller masks the colour writes.
void main() {
  gl_FragColor = vec4(1.0);
}
