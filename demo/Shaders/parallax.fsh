#version 120
// One additive layer of the backdrop (see parallax.vsh): three slices of the picture,
// the nearer two weighted by "alpha1" and "alpha2", times the layer's tint and weight.
uniform sampler2D tex;
uniform float alpha1;
uniform float alpha2;
varying vec4 st01;
varying vec2 st2;
varying vec3 weight;

void main() {
  vec3 c = texture2D(tex, st01.xy).rgb
         + texture2D(tex, st01.zw).rgb * alpha1
         + texture2D(tex, st2).rgb * alpha2;
  gl_FragColor = vec4(c * weight, 1.0);
}
