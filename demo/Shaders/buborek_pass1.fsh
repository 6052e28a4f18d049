#version 120
// Depth pre-pass of the bubbles: only the fragments that cover the sphere are kept.
uniform vec3 eyevec;
uniform float radiussquare;
uniform vec3 center;
varying vec3 pos;

void main() {
  vec3 dir = normalize(pos - eyevec);
  vec3 oc = eyevec - center;
  float b = dot(oc, dir);
  if (b * b - (dot(oc, oc) - radiussquare) < 0.0) discard;
  gl_FragColor = vec4(1.0);
}
