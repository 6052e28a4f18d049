#version 120
// Glass pane: texture coordinate 0 addresses the normal map, the vertex colour tints,
// the position is the flat screen position (x -1..1, y -1/aspect..1/aspect).
varying vec2 uv;
varying vec2 scr;

void main() {
  uv = gl_MultiTexCoord0.st;
  scr = gl_Vertex.xy;
  gl_FrontColor = gl_Color;
  gl_Position = ftransform();
}
