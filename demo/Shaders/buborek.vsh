#version 120
// Screen-aligned bubble quad: the fragment stage traces the sphere along the eye ray.
varying vec3 pos;

void main() {
  pos = (gl_ModelViewMatrix * gl_Vertex).xyz;
  gl_Position = ftransform();  // same depth as "firstpass"
}
