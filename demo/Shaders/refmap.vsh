#version 120
// Lit mesh: position and normal after the modelview matrix, the space the light
// positions are given in (the camera lives in the projection matrix).
varying vec3 pos;
varying vec3 nrm;

void main() {
  pos = (gl_ModelViewMatrix * gl_Vertex).xyz;
  nrm = gl_NormalMatrix * gl_Normal;
  gl_FrontColor = gl_Color;
  gl_Position = ftransform();  // same depth as "firstpass"
}
