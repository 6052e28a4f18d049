/*
 * Draws full-window overlay layers on top of the scene: film specks and blots from a texture
 * atlas, vertical stripes, a noise flash and white flashes. Most layers first compute geometry or
 * intensity in a pure function from group-3 control values and the millisecond clock. They then
 * set their own GL state and draw in the flat orthoX view. The toolkit keeps the stripe list:
 * csikok updates it once per stripe colour and then draws it with csikokrender. The specks,
 * stripes' callers and flashes restore depth and blending differently, and the noise flash leaves
 * depth writes off, depth test off and additive blending on.
 */
#include "fx/overlays.hpp"

#include <cmath>

#include "base/clock.hpp"
#include "base/failure.hpp"
#include "base/random.hpp"
#include "fx/atlas.hpp"
#include "fx/beat.hpp"
#include "fx/steps.hpp"
#include "fx/toolkit.hpp"
#include "fx/values.hpp"
#include "gl/misc.hpp"
#include "gl/shaders.hpp"
#include "gl/textures.hpp"
#include "gl/uniform.hpp"
#include "gl/view.hpp"
#include "platform/window.hpp"

namespace fx {

namespace {

constexpr float pi = 3.1415927f;


// The common start of the atlas layers (specks and blots, stripes): the default state, then
// the atlas on unit 0 with repeat wrapping and modulation, depth test and depth writes off,
// blending on, the flat projection.
void beginAtlasLayer(const std::string& atlasName) {
  // The default state comes first, so the settings below start from a known base and not from
  // whatever the previous layer left.
  platform::setDefaultState();
  const gl::Tex atlas = gl::getTexture(atlasName);
  steps::activeTexture0();
  steps::texturing2DOn();
  steps::bind2D(atlas.name);
  platform::setWrapMode(GL_TEXTURE_2D, GL_REPEAT);
  // With depth writes and the depth test off, the overlay covers the scene whatever its depth, and
  // the depth buffer is left as it was.
  glDepthMask(GL_FALSE);
  steps::depthTestOff();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  steps::blendingOn();
  gl::orthoX();
}

// The flat quad over the whole orthoX view: (-1, -h), (1, -h), (1, h), (-1, h), h = 1 / aspect.
void windowQuad(float aspect) {
  // Example: aspect 16/9 gives h = 0.5625, so the quad spans y in ±0.5625 while x spans ±1.
  const float h = 1.0f / aspect;
  glBegin(GL_QUADS);
  glVertex2f(-1.0f, -h);
  glVertex2f(1.0f, -h);
  glVertex2f(1.0f, h);
  glVertex2f(-1.0f, h);
  glEnd();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Film specks and blots

SpriteLayer spriteLayer(std::span<const float> v, int32_t c, int32_t T, float aspect) {
  if (v.size() != 5) base::patternFail(steps::spriteRoutine, "function hellobaby");
  const float chance = v[0], tries = v[1], spread = v[2], grey = v[3], bias = v[4];
  // Tries i = 0 .. floor(tries * 10): at most 11 for mapped values; more are never tried.
  const int32_t last = floorToInt32(tries * 10.0f);
  // Example: tries 0.35 gives last = 3, so four tries; tries 1.5 gives 15, capped to 11 tries; a
  // negative value gives no tries.
  const int32_t count = last < 0 ? 0 : (last > 10 ? 11 : last + 1);
  const float spread6 = 6.0f * spread;
  static constexpr std::array<Vec2, 4> XY{{{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}};
  static constexpr std::array<Vec2, 4> UV{{{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}}};
  SpriteLayer out;
  for (int32_t i = 0; i < count; ++i) {
    // Each try owns a block of keys derived from T, its index and the layer constant c. The two
    // layers therefore differ, and unsigned arithmetic wraps instead of overflowing.
    const uint32_t base = static_cast<uint32_t>(T) + 9u * static_cast<uint32_t>(i) + static_cast<uint32_t>(c);
    float r[6];
    // Five randoms are drawn: r[1] is the chance test, r[2] and r[3] the centre, r[4] the angle
    // and r[5] the size.
    for (uint32_t k = 1; k <= 5; ++k) r[k] = base::fixRandomF(static_cast<int32_t>(base + k + 137u));
    // The cell is drawn before the chance test, but the keys depend only on i, so a skipped try
    // does not shift later tries.
    const int32_t cell = base::fixRandomI(8, static_cast<int32_t>(base + 213u));
    // The test is written negated, so a chance of 0, or a NaN chance, keeps no sprite.
    if (!(r[1] < chance)) continue;
    const float cx = 2.0f * r[2] - 1.0f;
    // Dividing by the aspect keeps centres inside the same ±1/aspect band as the window quad.
    const float cy = (2.0f * r[3] - 1.0f) / aspect;
    // Example: r[5] = 0.5, spread 0.1, bias 0 gives (0.5·0.6·3 + 0.3)·0.04 = 0.048 as the
    // half-size.
    const float h = ((((r[5] * spread6) * 3.0f) + 0.3f) + bias) * 0.04f;
    const float theta = (r[4] * 2.0f) * pi;
    const float cs = std::cos(theta), sn = std::sin(theta);
    Sprite& s = out.sprites[out.count++];
    s.cell = cell;
    s.grey = grey;
    s.cellUV = UV;
    for (std::size_t k = 0; k < 4; ++k) {
      const float X = XY[k].x, Y = XY[k].y;
      // Each unit-square corner is rotated by theta, scaled by h and moved to (cx, cy). Corner k
      // keeps texture coordinate UV[k].
      s.corners[k] = Vec2{cx + h * (X * cs + Y * sn), cy + h * (Y * cs - X * sn)};
    }
  }
  return out;
}

namespace {
// texCoord receives the cell and the corner's local UV; the specks layer passes szor, the blots
// layer paca.
void drawSprites(const SpriteLayer& layer, void (*texCoord)(int32_t, float, float)) {
  for (std::size_t i = 0; i < layer.count; ++i) {
    const Sprite& s = layer.sprites[i];
    glColor3f(s.grey, s.grey, s.grey);
    glBegin(GL_QUADS);
    for (std::size_t k = 0; k < 4; ++k) {
      texCoord(s.cell, s.cellUV[k].x, s.cellUV[k].y);
      glVertex2f(s.corners[k].x, s.corners[k].y);
    }
    glEnd();
  }
}
}  // namespace

void sokpacak() {
  // The time is read once, so both layers use the same T.
  const int32_t T = floorToInt32(base::getMilisecs());
  beginAtlasLayer("filmfx02.png");
  steps::useNoProgram();
  const float aspect = gl::getAspect<float>();

  // The first blend gives dst·(1 − src), which darkens. The second gives src + dst·(1 − src),
  // which pulls toward the sprite colour.
  glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
  drawSprites(spriteLayer(Values01<5>(3, 16), 123, T, aspect), szor);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
  drawSprites(spriteLayer(Values01<5>(3, 24), 275, T, aspect), paca);

  // Restores blending off, depth writes on, the depth test with less, and texturing off.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  steps::depthOnLess();
  glDisable(GL_TEXTURE_2D);
}

// ---------------------------------------------------------------------------------------
// Stripes

void csikok_p(bool isBlack, std::span<const float> values) {
  const float t = base::getMilisecs();
  toolkit().withStripes([&](StripeList& list) { updateStripes(list, isBlack, values, t); });
}

void csikokrender() {
  const float t = base::getMilisecs();
  const int32_t T = floorToInt32(t);
  beginAtlasLayer("vonalak.png");
  const float h = 1.0f / gl::getAspect<float>();
  // Half-width of a stripe is 1/256 in orthoX units; the view spans 2, so a stripe is 1/256 of the
  // window width.
  constexpr float d = 0.00390625f;
  toolkit().withStripes([&](const StripeList& list) {
    const auto items = list.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Csik& s = items[i];
      // The cell depends on T and the index, so a stripe's texture changes as time advances.
      const int32_t cell = stripeCell(T, i);
      // The blend is chosen per stripe: black stripes darken, the others brighten.
      if (s.csik_isblack)
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
      else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
      const float f = s.csik_fade, x = s.csik_xcoord;
      glColor3f(f, f, f);
      glBegin(GL_QUADS);
      // Texture v is 0 at the top edge (y = h) and 1 at the bottom.
      csiktex(cell, 0.0f, 0.0f);
      glVertex2f(x - d, h);
      csiktex(cell, 1.0f, 0.0f);
      glVertex2f(x + d, h);
      csiktex(cell, 1.0f, 1.0f);
      glVertex2f(x + d, -h);
      csiktex(cell, 0.0f, 1.0f);
      glVertex2f(x - d, -h);
      glEnd();
    }
  });
}

void csikok() {
  // Black stripes read group-3 slots 32..35 and white stripes slots 40..43; both updates run
  // before the single render.
  csikok_p(true, Values01<4>(3, 32));
  csikok_p(false, Values01<4>(3, 40));
  csikokrender();
}

// ---------------------------------------------------------------------------------------
// Noise flash

NoiseFlash noiseFlash(std::span<const float> v, float t) {
  if (v.size() != 2) base::doBindFail("Effects/Common:538:2-14");
  const int32_t n = floorToInt32(t);
  // The fade maps v[0] by (v + 1)·0.5; the offset is passed raw.
  return NoiseFlash{(v[0] + 1.0f) * 0.5f, v[1],
                    Vec2{base::fixRandomF(base::keyAt(n, 2)), base::fixRandomF(base::keyAt(n, 1))}};
}

void noiznemvillanas() {
  const Values<2> controls(3, 50);
  const GLuint tex = noiztextura();
  steps::activeTexture0();
  // 2D texturing stays off; the noiz uniform is set to unit 0, where the texture is bound.
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, tex);
  platform::setWrapMode(GL_TEXTURE_2D, GL_REPEAT);
  const std::string program = "noiz256";
  gl::setShader(program);
  const NoiseFlash nf = noiseFlash(controls, base::getMilisecs());
  gl::unifrm(gl::getUniformLoc(program, "noiz").get(), int32_t{0});
  gl::unifrm(gl::getUniformLoc(program, "fade").get(), nf.fade);
  gl::unifrm(gl::getUniformLoc(program, "offset").get(), nf.offset);
  gl::unifrm(gl::getUniformLoc(program, "texoffset").get(), nf.texoffset);
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Additive blending; this layer does not restore depth writes, the depth test or blending.
  glBlendFunc(GL_ONE, GL_ONE);
  gl::orthoX();
  windowQuad(gl::getAspect<float>());
}

// ---------------------------------------------------------------------------------------
// Flashes

void villan_p(BlendPair pair, float i) {
  const float aspect = gl::getAspect<float>();
  steps::useNoProgram();
  steps::texturing2DOff();
  glDepthMask(GL_FALSE);
  steps::depthTestOff();
  steps::blendingOn();
  glBlendFunc(pair.source, pair.destination);
  gl::orthoX();
  // The intensity goes into all four channels, and the blend pair decides how it combines with the
  // window.
  glColor4f(i, i, i, i);
  windowQuad(aspect);
  // Restores blending off, depth writes on and the depth test with less.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  steps::depthOnLess();
}

void villan(float i) { villan_p(blendWhiten, i); }
void additivfeher(float i) { villan_p(blendAdd, i); }

float whiteFlashIntensity(std::span<const float> v, float t) {
  if (v.size() != 2) base::doBindFail(steps::whiteFlashRead);
  const float fade = v[0], offset = v[1];
  // The key is floor(t) − 1137 with 32-bit wraparound, so the random value changes each
  // millisecond.
  const int32_t k = static_cast<int32_t>(static_cast<uint32_t>(floorToInt32(t)) - 1137u);
  const float r = base::fixRandomF(k);
  // Example: fixRandomF = 0.3 and offset 0.6 give x = 0.5 and intensity 0.35·fade. A value of 0.9
  // with the same offset gives 1.1, capped at 0.7·fade. Any x ≤ 0 gives 0.
  const float x = (r + 2.0f * offset) - 1.0f;
  if (x > 1.0f) return fade * 0.7f;
  if (x <= 0.0f) return 0.0f;
  return (x * fade) * 0.7f;
}

void feheradditivek() {
  // Values01 of group-3 slots 48 and 49 give the fade and the offset.
  const Values01<2> controls(3, 48);
  const float i = whiteFlashIntensity(controls, base::getMilisecs());
  villan_p(blendAdd, i);
}

}  // namespace fx
