#version 120
// flatshading with a ring-shaped hole around the screen centre: between radius1 and
// radius2 (pixels) the alpha falls to 0 in the middle of the ring; never below minalpha.
uniform vec3 lights[3];
uniform vec3 colors[3];
uniform float falloff[3];
uniform vec3 ambient;
uniform vec2 screencenter;
uniform float minalpha;
uniform float radius1;
uniform float radius2;
uniform float oneoverradiusdifference;
varying vec3 pos;
varying vec3 nrm;

void main() {
  vec3 n = normalize(nrm);
  vec3 c = ambient;
  for (int i = 0; i < 3; ++i) {
    vec3 l = lights[i] - pos;
    float d2 = max(dot(l, l), 1e-8);
    float diffuse = max(dot(n, l) * inversesqrt(d2), 0.0);
    c += colors[i] * (diffuse / (1.0 + falloff[i] * d2 * 0.02));
  }
  float d = distance(gl_FragCoord.xy, screencenter);
  float a = 1.0;
  if (d > radius1 && d < radius2) {
    float t = (d - radius1) * oneoverradiusdifference;
    a = abs(2.0 * t - 1.0);
  }
  gl_FragColor = vec4(c, max(a, minalpha));
}
