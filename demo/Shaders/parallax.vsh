#version 120
// One layer of the deep, slowly turning backdrop. A layer holds three slices a third of a
// layer apart in turn ("angle1", "angle2"), zoom ("zoom1", "zoom2") and weight ("alpha1",
// "alpha2"). A slice shows the picture turned about the window centre with "scale".y of
// the picture per window height at zoom 1; a smaller zoom magnifies it, so the common
// drift of "center" carries the nearer slices faster across the window. "scale".x shifts
// the slices apart in the picture, so their stars do not line up.
// The sample coordinates are affine in the position and the tint is the same for the whole
// layer: both are computed here, at the corners, and the fragment stage only fetches.
// The corner position in normalised device coordinates rides on "parallax_xy"; gl_Vertex
// is read (through ftransform) so that it keeps attribute 0.
attribute vec2 parallax_xy;
uniform float hue;
uniform float asp;
uniform float angle;
uniform float angle1;
uniform float angle2;
uniform float zoom;
uniform float zoom1;
uniform float zoom2;
uniform float alpha;
uniform vec2 center;
uniform vec2 scale;
varying vec4 st01;   // sample coordinates of slices 0 (xy) and 1 (zw)
varying vec2 st2;    // sample coordinates of slice 2
varying vec3 weight; // tint times layer weight

vec2 slice(vec2 p, float a, float z, float k) {
  float c = cos(a), s = sin(a);
  p = vec2(c * p.x - s * p.y, s * p.x + c * p.y) * (z * scale.y);
  vec2 shift = k * scale.x * vec2(1.0, 1.618034);
  return center + shift + p;
}

void main() {
  vec2 p = vec2(parallax_xy.x * asp, parallax_xy.y);
  st01 = vec4(slice(p, angle, zoom, 0.0), slice(p, angle + angle1, zoom * zoom1, 1.0));
  st2 = slice(p, angle + angle2, zoom * zoom2, 2.0);
  vec3 tint = 0.75 + 0.25 * cos(6.2831853 * (vec3(hue) + vec3(0.0, 0.3333333, 0.6666667)));
  weight = tint * (alpha * 1.5);
  gl_Position = ftransform();
}
