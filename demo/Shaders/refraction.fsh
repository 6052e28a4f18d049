#version 120
// Glass panes: the normal map bends the look-up into the light cube map (a light straight
// ahead, +Z). refract_translate.xy moves the light spot (see refraction.vsh), .z sets how
// wide it spreads. A cube map look-up depends on the direction only, so it is not
// normalised first.
uniform sampler2D normalmap;
uniform samplerCube lightmap;
uniform vec3 refract_translate;
varying vec2 uv;
varying vec2 spot;

void main() {
  // Unpack the signed-byte normal: red grows where the height rises to the right.
  vec2 nm = texture2D(normalmap, uv).rg * (255.0 / 127.4) - vec2(127.5 / 127.4);
  vec3 dir = vec3(spot - nm * 0.5, refract_translate.z);
  float light = textureCube(lightmap, dir).r;
  vec3 c = gl_Color.rgb * (0.12 + 1.1 * light) + vec3(0.25 * light * light);
  gl_FragColor = vec4(c, 1.0);
}
