#version 120
// Glass pane: texture coordinate 0 addresses the normal map, the vertex colour tints,
// the position is the flat screen position (x -1..1, y -1/aspect..1/aspect). The point
// the light is looked up at before the bend is affine in the position: computed here.
uniform float aspect;
uniform vec3 refract_translate;
varying vec2 uv;
varying vec2 spot;  // x and y in half window heights, moved by refract_translate.xy

void main() {
  uv = gl_MultiTexCoord0.st;
  spot = vec2(gl_Vertex.x, gl_Vertex.y * aspect) + refract_translate.xy;
  gl_FrontColor = gl_Color;
  gl_Position = ftransform();
}
