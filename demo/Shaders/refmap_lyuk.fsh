#version 120
// refmap with the ring-shaped hole of flatshading_lyuk.
uniform vec3 lights[2];
uniform vec3 colors[2];
uniform float falloff[2];
uniform samplerCube refmap;
uniform vec3 eyevec;
uniform vec2 screencenter;
uniform float minalpha;
uniform float radius1;
uniform float radius2;
uniform float oneoverradiusdifference;
varying vec3 pos;
varying vec3 nrm;

// x^24 by squaring: a handful of products where pow takes a logarithm and an exponential.
float pow24(float x) {
  float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4;
  return x8 * x8 * x8;
}

void main() {
  vec3 n = normalize(nrm);
  vec3 v = normalize(pos - eyevec);
  vec3 r = reflect(v, n);
  vec3 c = textureCube(refmap, r).rgb * 0.6;
  for (int i = 0; i < 2; ++i) {
    vec3 l = lights[i] - pos;
    float d2 = max(dot(l, l), 1e-8);
    float k = inversesqrt(d2);  // dot(x, l) * k is the cosine to the light
    float diffuse = max(dot(n, l) * k, 0.0);
    float specular = pow24(max(dot(r, l) * k, 0.0));
    c += colors[i] * ((0.5 * diffuse + specular) / (1.0 + falloff[i] * d2 * 0.02));
  }
  float d = distance(gl_FragCoord.xy, screencenter);
  float a = 1.0;
  if (d > radius1 && d < radius2) {
    float t = (d - radius1) * oneoverradiusdifference;
    a = abs(2.0 * t - 1.0);
  }
  gl_FragColor = vec4(c, max(a, minalpha));
}
