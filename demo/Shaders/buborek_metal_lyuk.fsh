#version 120
uniform samplerCube refmap;
uniform vec3 eyevec;
uniform vec3 lights;
uniform vec4 colors;
uniform float falloff;
uniform float radiussquare;
uniform float oneoverradius;
uniform vec3 center;
varying vec3 pos;

// x^80 by squaring: a handful of products where pow takes a logarithm and an exponential.
float pow80(float x) {
  float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8, x32 = x16 * x16;
  return x32 * x32 * x16;
}

// The hole: a round opening facing the light; through it the inside of the far wall shows.
vec3 traceWithHole(vec3 dir, out bool inside) {
  vec3 oc = eyevec - center;
  float b = dot(oc, dir);
  float disc = b * b - (dot(oc, oc) - radiussquare);
  if (disc < 0.0) discard;
  vec3 axis = normalize(lights - center);
  vec3 hit = eyevec + (-b - sqrt(disc)) * dir;
  inside = false;
  if (dot((hit - center) * oneoverradius, axis) > 0.7) {
    hit = eyevec + (-b + sqrt(disc)) * dir;
    inside = true;
    if (dot((hit - center) * oneoverradius, axis) > 0.7) discard;  // looking through both openings
  }
  return hit;
}

// A metal ball with a hole (see buborek_metal); its inside is darker.
void main() {
  vec3 dir = normalize(pos - eyevec);
  bool inside;
  vec3 hit = traceWithHole(dir, inside);
  vec3 n = (hit - center) * oneoverradius;
  if (inside) n = -n;
  vec3 r = reflect(dir, n);
  vec3 env = textureCube(refmap, r).rgb;
  vec3 l = lights - hit;
  float d2 = max(dot(l, l), 1e-8);
  float k = inversesqrt(d2);  // dot(x, l) * k is the cosine to the light
  float att = falloff / (falloff + d2);
  float diffuse = max(dot(n, l) * k, 0.0);
  float specular = pow80(max(dot(r, l) * k, 0.0));
  vec3 tint = mix(colors.rgb, vec3(1.0), 0.35);
  vec3 c = env * tint * (0.7 + colors.a * (0.5 + 0.8 * diffuse * att)) + vec3(2.0 * specular * att);
  if (inside) c *= 0.4;
  gl_FragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
