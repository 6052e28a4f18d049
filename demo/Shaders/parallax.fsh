#version 120
// One additive layer of the deep, slowly turning backdrop. A layer holds three slices a
// third of a layer apart in turn ("angle1", "angle2"), zoom ("zoom1", "zoom2") and weight
// ("alpha1", "alpha2"). A slice shows the picture turned about the window centre with
// "scale".y of the picture per window height at zoom 1; a smaller zoom magnifies it, so
// the common drift of "center" carries the nearer slices faster across the window.
// "scale".x shifts the slices apart in the picture, so their stars do not line up.
uniform sampler2D tex;
uniform float hue;
uniform float asp;
uniform float angle;
uniform float angle1;
uniform float angle2;
uniform float zoom;
uniform float zoom1;
uniform float zoom2;
uniform float alpha;
uniform float alpha1;
uniform float alpha2;
uniform vec2 center;
uniform vec2 scale;
varying vec2 xy;

vec3 slice(float a, float z, float k) {
  float c = cos(a), s = sin(a);
  vec2 p = vec2(xy.x * asp, xy.y);
  p = vec2(c * p.x - s * p.y, s * p.x + c * p.y) * (z * scale.y);
  vec2 shift = k * scale.x * vec2(1.0, 1.618034);
  return texture2D(tex, center + shift + p).rgb;
}

void main() {
  vec3 c = slice(angle, zoom, 0.0)
         + slice(angle + angle1, zoom * zoom1, 1.0) * alpha1
         + slice(angle + angle2, zoom * zoom2, 2.0) * alpha2;
  vec3 tint = 0.75 + 0.25 * cos(6.2831853 * (vec3(hue) + vec3(0.0, 0.3333333, 0.6666667)));
  gl_FragColor = vec4(c * tint * (alpha * 1.5), 1.0);
}
