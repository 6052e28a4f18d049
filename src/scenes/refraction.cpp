/*
 * Draws the refraction background as screen-aligned quads, textured from a normal map and a light
 * cube map through the "refraction" shader. panePlan chooses from the beat how many rows of four
 * panes to draw, with their offsets and colours. quadCorners maps each pane's screen rectangle to
 * its texture window. beginRefraction must run first to set the program and flat projection;
 * finishRefraction binds textures and uniforms, draws the panes and returns to the default state.
 */
#include "scenes/refraction.hpp"

#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/misc.hpp"
#include "gl/procs.hpp"
#include "gl/shaders.hpp"
#include "gl/uniform.hpp"
#include "gl/view.hpp"
#include "platform/window.hpp"

namespace scenes {

std::array<QuadCorner, 4> quadCorners(float cx, float cy, float hw, float hh, float tw, float th) {
  // The texture window's centre follows the screen centre. For example, cx = -0.75 and cy = 0 give
  // s0 = 0.125 and t0 = 0.5, and t0 falls as cy rises.
  const float s0 = (cx + 1.0f) * 0.5f;
  const float t0 = (1.0f - 2.0f * cy) * 0.5f;
  return {{{{s0 - tw, t0 - th}, {cx - hw, cy - hh}},
           {{s0 + tw, t0 - th}, {cx + hw, cy - hh}},
           {{s0 + tw, t0 + th}, {cx + hw, cy + hh}},
           {{s0 - tw, t0 + th}, {cx - hw, cy + hh}}}};
}

void quad(float cx, float cy, float hw, float hh, float tw, float th) {
  const auto corners = quadCorners(cx, cy, hw, hh, tw, th);
  glBegin(GL_QUADS);
  for (const QuadCorner& c : corners) {
    glTexCoord2f(c.tex.x, c.tex.y);
    glVertex2f(c.pos.x, c.pos.y);
  }
  glEnd();
}

PanePlan panePlan(const FrameValues& v) {
  PanePlan p;
  // From beat 32 the second normal map is bound even when rows stays 0 (beat 136 on), in which
  // case nothing is drawn over it.
  p.secondNormalMap = !(v.b < 32);
  if (v.b < 32) {
    p.rows = 1;
    // One row of tall panes (half height 0.44), bobbing with the accent: accent 1 puts it at y =
    // 0.2. No colour is set, so the glColor3f of cb applies.
    p.row[0] = PaneRow{Vec3{-v.x1, (v.accent - 0.5f) * 0.4f, 0.275f}, false, {}, 0.0f, 0.22f, 0.44f, 0.125f, 0.5f};
  } else if (v.b < 136) {
    p.rows = 2;
    p.row[0] = PaneRow{Vec3{-v.x1, -0.25f, 0.275f}, true, v.c1, 0.25f, 0.22f, 0.22f, 0.125f, 0.25f};
    p.row[1] = PaneRow{Vec3{-v.x2, 0.25f, 0.275f}, true, v.c2, -0.25f, 0.22f, 0.22f, 0.125f, 0.25f};
  }
  return p;
}

namespace {
void activeTexture(GLenum unit) { GLPROC(PFNGLACTIVETEXTUREPROC, glActiveTexture)(unit); }

const std::string kProgram = "refraction";
const std::string kAspect = "aspect", kNormalmap = "normalmap", kLightmap = "lightmap",
                  kTranslate = "refract_translate";
}  // namespace

void beginRefraction() {
  gl::setShader(kProgram);
  glDisable(GL_DEPTH_TEST);
  gl::orthoX();
}

void finishRefraction(const FrameValues& v, const Materials& m) {
  const PanePlan plan = panePlan(v);
  glColor3f(v.cb.x, v.cb.y, v.cb.z);
  activeTexture(GL_TEXTURE0);
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, plan.secondNormalMap ? m.normalmap2.get() : m.normalmap1.get());
  activeTexture(GL_TEXTURE1);
  glDisable(GL_TEXTURE_CUBE_MAP);
  glBindTexture(GL_TEXTURE_CUBE_MAP, m.lightmap.get());
  platform::setWrapMode(GL_TEXTURE_CUBE_MAP, GL_CLAMP);
  activeTexture(GL_TEXTURE0);
  // The samplers name the units bound above (normal map 0, light map 1). Unit 0 is left active, so
  // quad's texture coordinates go to the normal map.
  gl::unifrm(gl::getUniformLoc(kProgram, kAspect).get(), gl::getAspect<float>());
  gl::unifrm(gl::getUniformLoc(kProgram, kNormalmap).get(), int32_t{0});
  gl::unifrm(gl::getUniformLoc(kProgram, kLightmap).get(), int32_t{1});
  for (int32_t r = 0; r < plan.rows; ++r) {
    const PaneRow& row = plan.row[static_cast<std::size_t>(r)];
    gl::unifrm(gl::getUniformLoc(kProgram, kTranslate).get(), row.translate);
    if (row.setColour) glColor4f(row.colour.x, row.colour.y, row.colour.z, row.colour.w);
    // Four panes centred at x = -0.75, -0.25, 0.25 and 0.75. With hw = 0.22 this leaves gaps of
    // 0.06 between them.
    for (int32_t i = 0; i < 4; ++i) quad(0.5f * static_cast<float>(i) - 0.75f, row.y, row.hw, row.hh, row.tw, row.th);
  }
  gl::clearShader();
  platform::setDefaultState();
}

}  // namespace scenes
