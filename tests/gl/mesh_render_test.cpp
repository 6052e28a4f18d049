// Drawing vertex arrays through the multi-draw path, on the hidden test window.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/failure.hpp"
#include "gl/procs.hpp"
#include "mesh/objects.hpp"
#include "mesh/ops.hpp"
#include "mesh/render.hpp"
#include "mesh/shade.hpp"
#include "offscreen.hpp"

using namespace mesh;

namespace {

constexpr int kSize = 256;

void clientActive(GLenum unit) { GLPROC(PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTextureARB)(unit); }

bool texArrayOn(int unit) {
  clientActive(GL_TEXTURE0 + unit);
  return glIsEnabled(GL_TEXTURE_COORD_ARRAY);
}

GLint clientActiveUnit() {
  GLint u = 0;
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &u);
  return u;
}

void* pointerOf(GLenum which) {
  void* p = nullptr;
  glGetPointerv(which, &p);
  return p;
}

// A flat scene: the window is the square -1..1 in x and y, white fragments on black.
void flatScene() {
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor4f(1, 1, 1, 1);
}

std::vector<unsigned char> readPixels() {
  glReadBuffer(GL_BACK);
  return testgl::readRgba(kSize, kSize);
}

// Whether the pixel centred at window coordinates (x, y) is lit (any channel > 127).
bool lit(const std::vector<unsigned char>& px, int x, int y) {
  const unsigned char* p = &px[(static_cast<std::size_t>(y) * kSize + x) * 4];
  return p[0] > 127 || p[1] > 127 || p[2] > 127;
}

// Two triangles (one range each) and one quad, as v3n3 vertices in normalised coordinates.
VtxAr smallMesh() {
  const float v[][6] = {
      // triangles: lower-left corner square (-1..-0.5) split in two
      {-1, -1, 0, 0, 0, 1}, {-0.5f, -1, 0, 0, 0, 1}, {-0.5f, -0.5f, 0, 0, 0, 1},
      {-1, -1, 0, 0, 0, 1}, {-0.5f, -0.5f, 0, 0, 0, 1}, {-1, -0.5f, 0, 0, 0, 1},
      // quad: the square 0..0.5
      {0, 0, 0, 0, 0, 1}, {0.5f, 0, 0, 0, 0, 1}, {0.5f, 0.5f, 0, 0, 0, 1}, {0, 0.5f, 0, 0, 0, 1}};
  Buffer buf = newBuffer(sizeof v);
  std::memcpy(buf.get(), v, sizeof v);
  return makeVtxAr(buf, 24, 10, v3n3(), {{GL_QUADS, {{6, 4}}}, {GL_TRIANGLES, {{0, 3}, {3, 3}}}});
}

}  // namespace

TEST(MeshRender, MultiDrawCoversTheRangesAndLeavesTheFormatsArraysEnabled) {
  flatScene();
  // Leave a texture-coordinate array enabled on unit 0 from an earlier textured draw.
  const VtxAr box = vaCube(0.01f);
  vaRender(box);
  EXPECT_TRUE(texArrayOn(0));

  const VtxAr va = smallMesh();
  const std::vector<std::byte> before(va.bytes(), va.bytes() + va.byteSize());
  flatScene();
  vaRender(va);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Client state: exactly the format's arrays, pointing into its buffer; unit 3 client-active.
  EXPECT_EQ(clientActiveUnit(), GL_TEXTURE3);
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_SECONDARY_COLOR_ARRAY));
  EXPECT_EQ(pointerOf(GL_VERTEX_ARRAY_POINTER), static_cast<void*>(va.bytes()));
  EXPECT_EQ(pointerOf(GL_NORMAL_ARRAY_POINTER), static_cast<void*>(va.bytes() + 12));
  GLint stride = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &stride);
  EXPECT_EQ(stride, 24);
  for (int u = 0; u < 4; ++u) EXPECT_FALSE(texArrayOn(u)) << "unit " << u;

  // Pixels: both triangles fill the lower-left square, the quad the square right of the centre.
  const auto px = readPixels();
  const int q = kSize / 4;  // -0.5 in window coordinates
  for (int y = 4; y < q - 4; y += 8)
    for (int x = 4; x < q - 4; x += 8) EXPECT_TRUE(lit(px, x, y)) << x << "," << y;
  for (int y = 2 * q + 4; y < 3 * q - 4; y += 8)
    for (int x = 2 * q + 4; x < 3 * q - 4; x += 8) EXPECT_TRUE(lit(px, x, y)) << x << "," << y;
  EXPECT_FALSE(lit(px, q + 8, q + 8));
  EXPECT_FALSE(lit(px, 3 * q + 8, 3 * q + 8));
  EXPECT_FALSE(lit(px, q / 2, 2 * q + 8));

  EXPECT_EQ(std::memcmp(before.data(), va.bytes(), before.size()), 0);
}

TEST(MeshRender, TextureUnitsAndUndrawableAttributes) {
  flatScene();
  const VtxAr box = vaCube(0.5f);
  vaRender(box);
  EXPECT_EQ(clientActiveUnit(), GL_TEXTURE0);
  EXPECT_EQ(pointerOf(GL_TEXTURE_COORD_ARRAY_POINTER), static_cast<void*>(box.bytes() + 24));
  EXPECT_TRUE(texArrayOn(0));

  // Units 1 then 0: both enabled, unit 0 client-active.
  VtxAr two = box;
  two.stuff = shareFormat({Ar{AType::vertex(), 12, 0}, Ar{AType::texCoord(1), 8, 24}, Ar{AType::texCoord(0), 8, 24}});
  vaRender(two);
  EXPECT_EQ(clientActiveUnit(), GL_TEXTURE0);
  EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_TRUE(texArrayOn(1));
  EXPECT_TRUE(texArrayOn(0));

  // A generic attribute has no drawing path: the attributes before it are set, nothing is drawn.
  flatScene();
  VtxAr attr = smallMesh();
  attr.stuff = shareFormat({Ar{AType::vertex(), 12, 0}, Ar{AType::attrib("w"), 4, 12}});
  try {
    vaRender(attr);
    ADD_FAILURE();
  } catch (const base::Failure& f) {
    EXPECT_STREQ(f.what(), "VertexArrays/VtxAr:(286,2)-(302,45): Non-exhaustive patterns in case");
  }
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(lit(readPixels(), kSize * 5 / 8, kSize * 5 / 8));

  // A two-component colour or a texture unit the reset does not cover is refused before
  // its array is enabled, so no array is left pointing at a stale buffer.
  VtxAr badColor = smallMesh();
  badColor.stuff = shareFormat({Ar{AType::vertex(), 12, 0}, Ar{AType::color(), 8, 12}});
  EXPECT_THROW(vaRender(badColor), base::Failure);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
  VtxAr farUnit = smallMesh();
  farUnit.stuff = shareFormat({Ar{AType::vertex(), 12, 0}, Ar{AType::texCoord(5), 8, 12}});
  EXPECT_THROW(vaRender(farUnit), base::Failure);
  EXPECT_FALSE(lit(readPixels(), kSize * 5 / 8, kSize * 5 / 8));

  // No ranges: nothing drawn; empty format: nothing enabled.
  VtxAr empty = smallMesh();
  empty.stuff = shareFormat({});
  vaRender(empty);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A lit bevelled box (lights baked into its colours) and a cylinder (GL lighting),
// written to the file named by MODULARIS_MESH_PNG when it is set.
TEST(MeshRender, PreviewOfBevelledBoxAndCylinder) {
  glViewport(0, 0, kSize, kSize);
  glClearColor(0.1f, 0.1f, 0.15f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);  // back faces culled: windings must be counter-clockwise outside
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.1, 0.1, -0.1, 0.1, 0.2, 20);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -3);
  glRotatef(25, 1, 0, 0);
  glRotatef(-35, 0, 1, 0);

  const VtxAr nice = vaCopyAnd(vaCuboidNice_p(false, 0.5f, 0.5f, 0.5f, 0.12f), [](const VtxAr& c) {
    return vaShadeInPlace({{{0.3f, 0.8f, 0.5f}, {1.0f, 0.6f, 0.3f}}, {{-0.6f, -0.2f, 0.8f}, {0.2f, 0.4f, 0.9f}}},
                          {0.2f, 0.2f, 0.25f, 1.0f}, vaTranslate({-0.6f, 0, 0}, c));
  });
  glDisable(GL_LIGHTING);
  vaRender(nice);

  const VtxAr cyl = vaRotate(static_cast<float>(M_PI / 2), {1, 0, 0},
                             vaTranslate({0.7f, 0, 0}, vaCylinder(true, 16, 0.5f, 0.35f)));
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat pos[4] = {0.4f, 0.8f, 1.0f, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
  glEnable(GL_COLOR_MATERIAL);
  glColor3f(0.3f, 0.9f, 0.4f);
  vaRender(cyl);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_COLOR_MATERIAL);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  auto px = readPixels();
  // The box's left part and the cylinder's right part are covered; the corners are not.
  EXPECT_TRUE(lit(px, kSize * 3 / 10, kSize / 2));
  EXPECT_TRUE(lit(px, kSize * 7 / 10, kSize / 2));
  EXPECT_FALSE(lit(px, 2, 2));
  if (const char* out = std::getenv("MODULARIS_MESH_PNG")) {
    EXPECT_TRUE(testgl::writePng(out, kSize, kSize, px));
  }
}
