#version 120
// One additive layer of the rotating, zooming backdrop: three sub-layers a third of a
// layer apart (angle, zoom and alpha steps), tinted by "hue", times "alpha".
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

vec3 layer(float a, float z) {
  float c = cos(a), s = sin(a);
  vec2 p = vec2(xy.x * asp, xy.y);
  p = vec2(c * p.x - s * p.y, s * p.x + c * p.y) * z;
  return texture2D(tex, center + p * scale).rgb;
}

void main() {
  vec3 c = layer(angle, zoom)
         + layer(angle + angle1, zoom * zoom1) * alpha1
         + layer(angle + angle2, zoom * zoom2) * alpha2;
  vec3 tint = 0.6 + 0.4 * cos(6.2831853 * (vec3(hue) + vec3(0.0, 0.3333333, 0.6666667)));
  gl_FragColor = vec4(c * tint * (alpha / 3.0), 1.0);
}
