#version 120
// Additive film noise: the 256x256 noise texture laid over the window pixel for pixel,
// shifted by a random offset every millisecond. At rest ("offset" 0) nothing shows;
// raising "offset" lifts more and more of the noise over the threshold (a noise flash),
// and "fade" scales what is added.
uniform sampler2D noiz;
uniform float fade;
uniform float offset;
uniform vec2 texoffset;

void main() {
  float n = texture2D(noiz, gl_FragCoord.xy / 256.0 + texoffset).r;
  float v = clamp((n + offset - 1.0) * 2.0, 0.0, 1.0) * fade;
  gl_FragColor = vec4(v, v, v, 1.0);
}
