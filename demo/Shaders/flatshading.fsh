#version 120
// Diffuse lighting from three coloured point lights with distance falloff, plus ambient.
uniform vec3 lights[3];
uniform vec3 colors[3];
uniform float falloff[3];
uniform vec3 ambient;
varying vec3 pos;
varying vec3 nrm;

void main() {
  vec3 n = normalize(nrm);  // mesh normals are often scaled
  vec3 c = ambient;
  for (int i = 0; i < 3; ++i) {
    vec3 l = lights[i] - pos;
    float d2 = max(dot(l, l), 1e-8);
    float diffuse = max(dot(n, l) * inversesqrt(d2), 0.0);
    c += colors[i] * (diffuse / (1.0 + falloff[i] * d2 * 0.02));
  }
  gl_FragColor = vec4(c, 1.0);
}
