// Draws every one of our 13 programs once into an offscreen picture, the way the
// effects feed them, and writes the contact sheet "glres_programs.png" (4 x 4 tiles,
// in the order of the program list) into the working directory for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "glres_support.hpp"
#include "gl/cube_map.hpp"
#include "gl/misc.hpp"
#include "gl/normal_map.hpp"
#include "gl/shaders.hpp"
#include "gl/textures.hpp"
#include "gl/uniform.hpp"
#include "gl/procs.hpp"
#include "offscreen.hpp"
#include "platform/window.hpp"

namespace {

// Tiles are 16:9, and the 4 x 4 sheet of 1024 x 576 has room for the 13 programs.
constexpr int TW = 256, TH = 144, COLS = 4, ROWS = 4;

// Selects tile k (row-major from the top-left) and clears it to `bg`.
void tile(int k, float bg) {
  // Tiles count rows from the top while GL counts from the bottom, so the row is flipped: k = 5
  // gives x = 256 and y = (3 - 1) * 144 = 288.
  const int x = (k % COLS) * TW, y = (ROWS - 1 - k / COLS) * TH;
  glViewport(x, y, TW, TH);
  glScissor(x, y, TW, TH);
  // The scissor keeps the clear inside this tile, so earlier tiles survive.
  glEnable(GL_SCISSOR_TEST);
  // Blue is raised by a fifth, which gives the clear colour a bluish tint.
  glClearColor(bg, bg, bg * 1.2f, 1.0f);
  // Masks and state are restored here because a previous tile may have left colour or depth writes
  // off, blending on or culling on.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glColor4f(1, 1, 1, 1);
}

// The 3D camera of the lit tiles: 50 degrees wide, the scene 4 units away.
void camera3d() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gl::perspective(50.0f, {1.0f, 30.0f});
  // The move back is applied to the projection, so the modelview stays the identity for the
  // shaders.
  glTranslatef(0, 0, -4);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// A sphere of radius r from latitude strips; normals three times too long on purpose.
void sphere(float r) {
  // Latitude runs from -pi/2 to pi/2 in 24 stacks and longitude around in 48 slices; j runs to 48
  // inclusive, which closes the seam.
  const int slices = 48, stacks = 24;
  for (int i = 0; i < stacks; ++i) {
    const float a0 = 3.14159265f * (static_cast<float>(i) / stacks - 0.5f);
    const float a1 = 3.14159265f * (static_cast<float>(i + 1) / stacks - 0.5f);
    glBegin(GL_QUAD_STRIP);
    for (int j = 0; j <= slices; ++j) {
      const float b = 6.2831853f * static_cast<float>(j) / slices;
      // Each slice emits the upper latitude and then the lower one, which pairs the two rows into
      // the quad strip.
      for (float a : {a1, a0}) {
        const float x = std::cos(a) * std::cos(b), y = std::sin(a), z = std::cos(a) * std::sin(b);
        glNormal3f(3 * x, 3 * y, 3 * z);
        glVertex3f(r * x, r * y, r * z);
      }
    }
    glEnd();
  }
}

void lights3(const std::string& prog) {
  // Three lights, each given a colour and a falloff; the names end in "[]" because the whole array
  // is fed at once.
  gl::unifrmL(gl::getUniformLoc(prog, "lights[]"), {Vec3{3, 3, 3}, Vec3{-3, 1, 2}, Vec3{0, -3, 1}});
  gl::unifrmL(gl::getUniformLoc(prog, "colors[]"), {Vec3{1.0f, 0.5f, 0.3f}, Vec3{0.3f, 0.5f, 1.0f}, Vec3{0.2f, 0.8f, 0.3f}});
  gl::unifrmL(gl::getUniformLoc(prog, "falloff[]"), {1.0f, 1.0f, 2.0f});
}
void lights2(const std::string& prog) {
  gl::unifrmL(gl::getUniformLoc(prog, "lights[]"), {Vec3{3, 3, 3}, Vec3{-3, 1, 2}});
  gl::unifrmL(gl::getUniformLoc(prog, "colors[]"), {Vec3{1.0f, 0.6f, 0.3f}, Vec3{0.3f, 0.5f, 1.0f}});
  gl::unifrmL(gl::getUniformLoc(prog, "falloff[]"), {1.0f, 1.0f});
}
void hole(const std::string& prog, int k) {
  // screencenter is the tile's centre in sheet pixels, for example k = 9 gives (256 + 128, 144 +
  // 72) = (384, 216).
  const float cx = static_cast<float>((k % COLS) * TW) + TW * 0.5f;
  const float cy = static_cast<float>((ROWS - 1 - k / COLS) * TH) + TH * 0.5f;
  gl::unifrm(gl::getUniformLoc(prog, "screencenter"), Vec2{cx, cy});
  gl::unifrm(gl::getUniformLoc(prog, "minalpha"), 0.0f);
  gl::unifrm(gl::getUniformLoc(prog, "radius1"), 20.0f);
  gl::unifrm(gl::getUniformLoc(prog, "radius2"), 45.0f);
  // This is 1 / (45 - 20), and it has to be changed together with the two radii.
  gl::unifrm(gl::getUniformLoc(prog, "oneoverradiusdifference"), 1.0f / 25.0f);
}

// The lit sphere drawn as the hole scenes do: depth with "firstpass", then the hole
// program on depth EQUAL, blended by its alpha.
void holeSphere(const std::string& prog, int k, void (*uniforms)(const std::string&)) {
  camera3d();
  glEnable(GL_CULL_FACE);
  // The first pass lays down only depth, because colour writes are off while it draws.
  gl::setShader("firstpass");
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  sphere(1.2f);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // With EQUAL only the frontmost sphere fragments pass, and this works only because the second
  // draw uses the same sphere and the same matrices and so gives identical depths.
  glDepthFunc(GL_EQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::setShader(prog);
  // The uniforms are fed after setShader has bound the program they belong to.
  uniforms(prog);
  hole(prog, k);
  sphere(1.2f);
}

// A bubble's quad as the bubble renderer computes it, eye at (0, 0, D).
void bubbleQuad(float D, Vec3 c, float r) {
  // For an eye at distance dz, each edge is pushed outward by dz / (dz - r) or pulled inward by dz
  // / (dz + r), so the flat quad at depth c.z covers the sphere's outline. Example with D = 5, c =
  // (-0.9, 0.1, 0), r = 0.8: x gives hi = -1.7 * 5 / 4.2 ≈ -2.02 and, since (v - s) * s = 0.08 >=
  // 0, lo = -0.1 * 5 / 5.8 ≈ -0.086. y gives hi ≈ 1.07 and lo = -0.7 * 5 / 4.2 ≈ -0.83.
  const float dz = D - c.z;
  auto edges = [&](float v, float& lo, float& hi) {
    // s carries the sign of the centre, so hi is always the edge away from the axis.
    const float s = v < 0 ? -r : r;
    hi = (v + s) * dz / (dz - r);
    // The inner edge shrinks only while it stays on the centre's side of the axis. Once it crosses
    // the axis it is expanded like the outer edge.
    lo = (v - s) * s >= 0 ? (v - s) * dz / (dz + r) : (v - s) * dz / (dz - r);
  };
  float lx, hx, ly, hy;
  edges(c.x, lx, hx);
  edges(c.y, ly, hy);
  glBegin(GL_QUADS);
  glVertex3f(lx, ly, c.z);
  glVertex3f(hx, ly, c.z);
  glVertex3f(hx, hy, c.z);
  glVertex3f(lx, hy, c.z);
  glEnd();
}

void bubbles(const std::string& prog, GLuint cube) {
  const float D = 5.0f;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gl::perspective(50.0f, {0.5f, 30.0f});
  glTranslatef(0, 0, -D);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // A backdrop of stripes so that the bubble's see-through parts show.
  glDisable(GL_DEPTH_TEST);
  // The stripes are drawn with no program bound.
  gl::clearShader();
  glBegin(GL_QUADS);
  // Twelve half-unit stripes cover x from -3 to 3 at z = -1. Negative odd i gives -1, which is
  // still true, so the colours keep alternating.
  for (int i = -6; i < 6; ++i) {
    glColor3f(i % 2 ? 0.5f : 0.2f, 0.25f, i % 2 ? 0.2f : 0.45f);
    glVertex3f(i * 0.5f, -3, -1);
    glVertex3f(i * 0.5f + 0.5f, -3, -1);
    glVertex3f(i * 0.5f + 0.5f, 3, -1);
    glVertex3f(i * 0.5f, 3, -1);
  }
  glEnd();
  glActiveTexture(GL_TEXTURE0);
  // Unit 0 matches the refmap sampler value of 0 set below.
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
  glEnable(GL_BLEND);
  // Each colour channel weights itself against the backdrop, so dark channels let the stripes
  // through.
  glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
  const Vec3 centres[2] = {{-0.9f, 0.1f, 0.0f}, {0.9f, -0.1f, 0.5f}};
  const float radii[2] = {0.8f, 0.6f};
  for (int b = 0; b < 2; ++b) {
    // The program and all its uniforms are set again for each bubble, since centre and radius
    // differ.
    gl::setShader(prog);
    gl::unifrm(gl::getUniformLoc(prog, "refmap"), 0);
    gl::unifrm(gl::getUniformLoc(prog, "eyevec"), Vec3{0, 0, D});
    gl::unifrm(gl::getUniformLoc(prog, "lights"), Vec3{1.5f, 2.0f, 3.0f});
    gl::unifrm(gl::getUniformLoc(prog, "colors"), Vec4{0.9f, 0.5f, 0.7f, 0.6f});
    gl::unifrm(gl::getUniformLoc(prog, "falloff"), 8.0f);
    gl::unifrm(gl::getUniformLoc(prog, "center"), centres[b]);
    gl::unifrm(gl::getUniformLoc(prog, "radiussquare"), radii[b] * radii[b]);
    // Both values are given precomputed: for r = 0.8 they are 0.64 and 1.25.
    gl::unifrm(gl::getUniformLoc(prog, "oneoverradius"), 1.0f / radii[b]);
    bubbleQuad(D, centres[b], radii[b]);
  }
}

TEST(ProgramSheet, EveryProgramDrawsItsLook) {
  const std::filesystem::path out = std::filesystem::current_path() / "glres_programs.png";
  // Aborts the test if linking produced a fatal failure.
  ASSERT_NO_FATAL_FAILURE(glres::linkDemoPrograms());
  // One tile's size is used as the window size so that getAspect gives the tile's 256 / 144.
  platform::setWindowResolution(TW, TH);
  testgl::Offscreen fb(TW * COLS, TH * ROWS);  // the sheet
  ASSERT_TRUE(fb.complete());
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Shared inputs: a bumpy height picture, the light map (light from +Z), a test cube map,
  // a colourful backdrop picture and a noise picture.
  std::vector<uint8_t> bump(128 * 128);
  // The two sine terms add up to at most ±120, so the height stays within 7.5..247.5 and fits a
  // byte.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      bump[static_cast<std::size_t>(y * 128 + x)] =
          static_cast<uint8_t>(127.5 + 60 * std::sin(x * 0.19) * std::cos(y * 0.13) + 60 * std::sin((x + y) * 0.05));
  const GLuint normalmap = gl::mkNormalMap(2.5f, gl::newImage(bump.data(), {}, 128, 128, 1));
  const GLuint lightmap = gl::mkCubeMap(gl::rgb_u8, 128, [](Vec3 d) {
    // The brightness is d.z to the power 1.5, for example 0.25 gives 0.125. The guard keeps log
    // away from zero and negatives and makes every direction facing away black.
    const float f = d.z <= 0 ? 0.0f : std::exp(1.5f * std::log(d.z));
    return Vec3{f, f, f};
  }, true);
  const GLuint env = gl::mkCubeMap(gl::rgb_u8, 64, [](Vec3 d) {
    const float stripes = 0.5f + 0.5f * std::sin(d.y * 12.0f);
    // The stripes show only in the green of the upper half (d.y > 0), and x and z tint red and
    // blue.
    return Vec3{0.5f + 0.4f * d.x, 0.3f + 0.5f * stripes * (d.y > 0), 0.5f + 0.4f * d.z};
  }, true);
  std::vector<uint8_t> backdrop(256 * 256 * 3);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      uint8_t* p = &backdrop[static_cast<std::size_t>((y * 256 + x) * 3)];
      p[0] = static_cast<uint8_t>(128 + 120 * std::sin(x * 0.1));
      p[1] = static_cast<uint8_t>(128 + 120 * std::sin(y * 0.07 + 1));
      // Blue forms a checker of 32-pixel squares, either 0 or 200.
      p[2] = static_cast<uint8_t>(((x / 32 + y / 32) % 2) * 200);
    }
  const GLuint backdropTex = gl::mkTextureFromImage(gl::newImage(backdrop.data(), {}, 256, 256, 3));
  std::vector<uint8_t> noise(256 * 256);
  uint32_t seed = 12345;
  // A linear congruential step from a fixed seed makes the noise the same on every run, and only
  // the top 8 bits are kept.
  for (auto& n : noise) n = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  const GLuint noiseTex = gl::mkTextureFromImage_p(gl::newImage(noise.data(), {}, 256, 256, 1), false);

  const auto& names = glres::programNames();
  // Tile k draws the program at index k of the list.
  for (int k = 0; k < static_cast<int>(names.size()); ++k) {
    const std::string& prog = names[static_cast<std::size_t>(k)];
    tile(k, 0.08f);
    if (prog == "refraction") {
      gl::setShader(prog);
      gl::orthoX();
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, normalmap);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_CUBE_MAP, lightmap);
      // The wrap mode applies to the cube map on unit 1 because that unit is still active here.
      platform::setWrapMode(GL_TEXTURE_CUBE_MAP, GL_CLAMP);
      // Unit 0 is made active again. Later tiles, parallax and noiz256 among them, bind their
      // textures without selecting a unit.
      glActiveTexture(GL_TEXTURE0);
      gl::unifrm(gl::getUniformLoc(prog, "aspect"), platform::getAspect<float>());
      gl::unifrm(gl::getUniformLoc(prog, "normalmap"), 0);
      gl::unifrm(gl::getUniformLoc(prog, "lightmap"), 1);
      gl::unifrm(gl::getUniformLoc(prog, "refract_translate"), Vec3{0.3f, -0.2f, 0.275f});
      glColor3f(0.5f, 0.7f, 1.0f);
      for (int i = 0; i < 4; ++i) {
        const float x = 0.5f * static_cast<float>(i) - 0.75f, y = 0.0f, hw = 0.22f, hh = 0.44f, tw = 0.125f, th = 0.5f;
        // U maps the quad's x from -1..1 to 0..1, so the four quads sample u ranges 0-0.25,
        // 0.25-0.5, 0.5-0.75 and 0.75-1, and together they cover the normal map once.
        const float U = 0.5f * (x + 1), V = 0.5f * (1 - 2 * y);
        glBegin(GL_QUADS);
        gl::multiTexCoord(0, Vec2{U - tw, V - th});
        glVertex2f(x - hw, y - hh);
        gl::multiTexCoord(0, Vec2{U + tw, V - th});
        glVertex2f(x + hw, y - hh);
        gl::multiTexCoord(0, Vec2{U + tw, V + th});
        glVertex2f(x + hw, y + hh);
        gl::multiTexCoord(0, Vec2{U - tw, V + th});
        glVertex2f(x - hw, y + hh);
        glEnd();
      }
    } else if (prog == "parallax") {
      gl::setShader(prog);
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      // The near plane of 0.5 keeps the quad at z = -2 inside the volume.
      glOrtho(-1, 1, -1, 1, 0.5, 100);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glBindTexture(GL_TEXTURE_2D, backdropTex);
      // Every value here is derived from one fixed s, so the tile comes out the same on each run.
      const float s = 5.0f, a = std::sin(s * 0.07123213f) * 1.5f, Z = std::exp(std::sin(s * 0.34234f) * 0.15f - 0.4f);
      gl::unifrm(gl::getUniformLoc(prog, "hue"), std::sin(s) * 0.4f + 0.5f);
      gl::unifrm(gl::getUniformLoc(prog, "tex"), 0);
      gl::unifrm(gl::getUniformLoc(prog, "center"), Vec2{s * 0.01f, std::sin(s * 0.421f) * 0.2f + 0.5f});
      gl::unifrm(gl::getUniformLoc(prog, "scale"), Vec2{0.03125f, 0.5f});
      gl::unifrm(gl::getUniformLoc(prog, "asp"), platform::getAspect<float>());
      gl::unifrm(gl::getUniformLoc(prog, "angle1"), 0.33333f * a);
      gl::unifrm(gl::getUniformLoc(prog, "angle2"), a * 0.66666f);
      // exp(log(x) * k) is x to the power k, so the alpha and zoom values are steps of a third and
      // two thirds towards 1.2 and Z.
      gl::unifrm(gl::getUniformLoc(prog, "alpha1"), std::exp(std::log(1.2f) * 0.333333f));
      gl::unifrm(gl::getUniformLoc(prog, "alpha2"), std::exp(std::log(1.2f) * 0.666666f));
      gl::unifrm(gl::getUniformLoc(prog, "zoom1"), std::exp(std::log(Z) * 0.333333f));
      gl::unifrm(gl::getUniformLoc(prog, "zoom2"), std::exp(std::log(Z) * 0.666666f));
      glEnable(GL_BLEND);
      // The two layers add up, since blending uses GL_ONE for both source and destination.
      glBlendFunc(GL_ONE, GL_ONE);
      for (int i = 0; i < 2; ++i) {
        // Layer 0 gets 0.2 * 4 = 0.8 and layer 1 gets 1.2 * 0.2 * 4 = 0.96.
        gl::unifrm(gl::getUniformLoc(prog, "alpha"), 1.0f * (std::pow(1.2f, static_cast<float>(i)) * 0.2f) * 4.0f);
        gl::unifrm(gl::getUniformLoc(prog, "zoom"), std::pow(Z, static_cast<float>(i)));
        gl::unifrm(gl::getUniformLoc(prog, "angle"), a * static_cast<float>(i));
        glBegin(GL_QUADS);
        for (auto [cx, cy] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
          // The attribute is set before glVertex3f, because glVertex emits the vertex with the
          // attribute values current at that moment.
          gl::vertexAttrib2f(gl::getAttribLoc(prog, "parallax_xy"), cx, cy);
          glVertex3f(cx, cy, -2.0f);
        }
        glEnd();
      }
      glDepthMask(GL_TRUE);
    } else if (prog == "flatshading") {
      camera3d();
      gl::setShader(prog);
      lights3(prog);
      gl::unifrm(gl::getUniformLoc(prog, "ambient"), Vec3{0.08f, 0.08f, 0.1f});
      sphere(1.2f);
    } else if (prog == "flatshading_lyuk") {
      // The lambda captures nothing, so it converts to the function pointer that holeSphere takes.
      holeSphere(prog, k, [](const std::string& p) {
        lights3(p);
        gl::unifrm(gl::getUniformLoc(p, "ambient"), Vec3{0.08f, 0.08f, 0.1f});
      });
    } else if (prog == "refmap" || prog == "refmap_lyuk") {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_CUBE_MAP, env);
      auto feed = [](const std::string& p) {
        lights2(p);
        gl::unifrm(gl::getUniformLoc(p, "refmap"), 0);
        gl::unifrm(gl::getUniformLoc(p, "eyevec"), Vec3{0, 0, 4});
      };
      if (prog == "refmap") {
        camera3d();
        gl::setShader(prog);
        feed(prog);
        sphere(1.2f);
      } else {
        holeSphere(prog, k, feed);
      }
    } else if (prog.rfind("buborek", 0) == 0 && prog != "buborek_pass1") {
      bubbles(prog, env);
    } else if (prog == "noiz256") {
      glBindTexture(GL_TEXTURE_2D, noiseTex);
      // REPEAT lets texoffset shift the noise without running off the texture's edge.
      platform::setWrapMode(GL_TEXTURE_2D, GL_REPEAT);
      gl::setShader(prog);
      gl::unifrm(gl::getUniformLoc(prog, "noiz"), 0);
      gl::unifrm(gl::getUniformLoc(prog, "fade"), 1.0f);
      gl::unifrm(gl::getUniformLoc(prog, "offset"), 0.5f);
      gl::unifrm(gl::getUniformLoc(prog, "texoffset"), Vec2{0.37f, 0.81f});
      glDepthMask(GL_FALSE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE);
      gl::orthoX();
      // orthoX gives y a range of ±1/A, and with A = 256 / 144 that is ±0.5625, so the quad fills
      // the whole tile.
      const float A = platform::getAspect<float>();
      glBegin(GL_QUADS);
      glVertex2f(-1, -1 / A);
      glVertex2f(1, -1 / A);
      glVertex2f(1, 1 / A);
      glVertex2f(-1, 1 / A);
      glEnd();
      glDepthMask(GL_TRUE);
    } else if (prog == "firstpass") {
      camera3d();
      gl::setShader(prog);  // colour writes left on here to show what it covers
      sphere(1.2f);
    } else if (prog == "buborek_pass1") {
      // The modelview is still the identity from tile(), so only the projection is set here.
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      gl::perspective(50.0f, {0.5f, 30.0f});
      glTranslatef(0, 0, -5);
      glMatrixMode(GL_MODELVIEW);
      gl::setShader(prog);
      gl::unifrm(gl::getUniformLoc(prog, "eyevec"), Vec3{0, 0, 5});
      gl::unifrm(gl::getUniformLoc(prog, "center"), Vec3{0.5f, 0.2f, 0});
      gl::unifrm(gl::getUniformLoc(prog, "radiussquare"), 1.0f);
      bubbleQuad(5.0f, Vec3{0.5f, 0.2f, 0}, 1.0f);
    }
    // Each tile ends with no program bound, so the next one starts from the fixed pipeline.
    gl::clearShader();
  }

  const std::vector<uint8_t> px = fb.pixels();
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, 256, 256);

  // Every tile holds something besides its clear colour, and a bubble tile keeps its
  // corner (outside every sphere) at the backdrop.
  auto at = [&](int k, int x, int y) {  // (x, y) from the tile's top-left
    // x and y are counted from the tile's top-left corner, so the row is flipped twice: k = 0 at
    // (0, 0) gives gy = 432 + 143 = 575, the top row of the sheet.
    const int gx = (k % COLS) * TW + x, gy = (ROWS - 1 - k / COLS) * TH + (TH - 1 - y);
    return &px[static_cast<std::size_t>((gy * TW * COLS + gx) * 4)];
  };
  for (int k = 0; k < static_cast<int>(names.size()); ++k) {
    int differing = 0;
    // The tile's top-left pixel stands for its background.
    const uint8_t* bg = at(k, 0, 0);
    // Every 4th pixel is sampled, 64 x 36 = 2304 samples, of which more than 50 must differ from
    // that corner.
    for (int y = 0; y < TH; y += 4)
      for (int x = 0; x < TW; x += 4) {
        const uint8_t* p = at(k, x, y);
        differing += (p[0] != bg[0] || p[1] != bg[1] || p[2] != bg[2]) ? 1 : 0;
      }
    EXPECT_GT(differing, 50) << names[static_cast<std::size_t>(k)] << " drew (almost) nothing";
  }
  // The hole tiles show the clear colour through the ring around their centre.
  for (int k : {8, 9}) {
    // 32 pixels right of the centre lies between radius1 (20) and radius2 (45) as set in hole().
    const uint8_t* ring = at(k, TW / 2 + 32, TH / 2);
    const uint8_t* bg = at(k, 0, 0);
    // Only red and blue are compared, each within 6 levels.
    EXPECT_NEAR(ring[0], bg[0], 6) << names[static_cast<std::size_t>(k)];
    EXPECT_NEAR(ring[2], bg[2], 6) << names[static_cast<std::size_t>(k)];
  }

  EXPECT_TRUE(testgl::writePng(out.string(), TW * COLS, TH * ROWS, px));
}

}  // namespace
