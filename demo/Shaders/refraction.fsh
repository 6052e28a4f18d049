#version 120
// Glass panes: the normal map bends the look-up into the light cube map (a light straight
// ahead, +Z). refract_translate.xy moves the light spot, .z sets how wide it spreads.
uniform float aspect;
uniform sampler2D normalmap;
uniform samplerCube lightmap;
uniform vec3 refract_translate;
varying vec2 uv;
varying vec2 scr;

void main() {
  // Unpack the signed-byte normal: red grows where the height rises to the right.
  vec3 nm = texture2D(normalmap, uv).rgb * (255.0 / 127.4) - vec3(127.5 / 127.4);
  vec2 p = vec2(scr.x, scr.y * aspect);  // y in half window heights
  vec3 dir = vec3(p + refract_translate.xy - nm.xy * 0.5, refract_translate.z);
  float light = textureCube(lightmap, normalize(dir)).r;
  vec3 c = gl_Color.rgb * (0.12 + 1.1 * light) + vec3(0.25 * light * light);
  gl_FragColor = vec4(c, 1.0);
}
