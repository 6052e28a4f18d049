// The parallax backdrop over a plain picture: its layers add onto each other and onto
// what the frame holds, the fade factor scales them, and it leaves depth alone. With
// MODULARIS_PARALLAX_PNG set, a backdrop over a striped picture is written there.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bubbles/parallax.hpp"
#include "bubbles_support.hpp"
#include "gl/textures.hpp"

namespace {

using bubbles_test::kSize;
using bubbles_test::readPicture;

class Parallax : public bubbles_test::Drawing {
 protected:
  void TearDown() override {
    glDeleteTextures(1, &tex_);
    gl::resetTextureTableForTesting();
    Drawing::TearDown();
  }
  // The backdrop's picture: every texel `grey`, or stripes when `stripes` is set.
  void usePicture(uint8_t grey, bool stripes = false) {
    constexpr int n = 64;
    std::vector<uint8_t> px(n * n * 3);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        for (int c = 0; c < 3; ++c)
          px[static_cast<std::size_t>((y * n + x) * 3 + c)] =
              stripes ? static_cast<uint8_t>(((x / 4 + y / 8) % 2) ? 230 : 40 + 60 * c) : grey;
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, n, n, 0, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::fillTextureTable({{bubbles::kParallaxTexture, gl::Tex{tex_, {n, n}}}});
  }
  GLuint tex_ = 0;
};

TEST_F(Parallax, LayersAddUpOverWhatIsThere) {
  usePicture(128);
  // A plain picture makes every layer flat: layer i is layer 0 times 1.2^i, whatever
  // its turn and zoom.
  auto draw = [&](float bg, int n, float x) {
    clearTo(bg, bg, bg);
    bubbles::parallax(n, x);
    return readPicture().at(kSize / 2 + 17, kSize / 2 - 29);
  };
  const auto none = draw(0.0f, 0, 0.5f);
  const auto one = draw(0.0f, 1, 0.5f);
  const auto two = draw(0.0f, 2, 0.5f);
  const auto faded = draw(0.0f, 2, 0.0f);
  const auto overGrey = draw(0.25f, 1, 0.5f);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(none[c], 0) << c;
    EXPECT_EQ(faded[c], 0) << c;
    EXPECT_GT(one[c], 10) << c;
    EXPECT_NEAR(two[c], one[c] * 2.2, 3.0) << c;            // 1 + 1.2
    EXPECT_NEAR(overGrey[c], one[c] + 64, 2.0) << c;        // added onto the frame
  }
  // At time 0 the tint is hue 0.5: red weaker than green and blue.
  EXPECT_LT(one[0] + 10, one[1]);
  EXPECT_NEAR(one[1], one[2], 2);
}

TEST_F(Parallax, LeavesDepthAloneAndItsStateBehind) {
  usePicture(200);
  clearTo(0, 0, 0);
  glClearDepth(0.5);
  glClear(GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_ZERO);
  bubbles::parallax(2, 1.0f);
  // Drawn although the depth buffer is nearer than its quads, and wrote no depth.
  EXPECT_GT(readPicture().at(10, 10)[1], 0);
  float depth = 0;
  glReadPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_NEAR(depth, 0.5f, 1e-3f);

  GLboolean mask = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  GLint func = 0, src = 0, dst = 0, program = 0, bound = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(mask, GL_TRUE);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(func, GL_LESS);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(src, GL_ONE);
  EXPECT_EQ(dst, GL_ONE);
  EXPECT_EQ(static_cast<GLuint>(program), gl::linkedPrograms()->at("parallax").program);
  EXPECT_EQ(static_cast<GLuint>(bound), tex_);
}

TEST_F(Parallax, StripedPictureTurnsAndVaries) {
  usePicture(0, true);
  base::setMilisecs(41000.0f);
  clearTo(0, 0, 0);
  bubbles::parallax(2, 1.0f);
  const auto pic = readPicture();
  pic.writeIfAsked("MODULARIS_PARALLAX_PNG");
  // Not a flat colour: the green channel takes many values across the window.
  std::vector<bool> seen(256, false);
  int distinct = 0;
  for (int y = 0; y < kSize; y += 3)
    for (int x = 0; x < kSize; x += 3) {
      const int g = pic.at(x, y)[1];
      if (!seen[static_cast<std::size_t>(g)]) ++distinct, seen[static_cast<std::size_t>(g)] = true;
    }
  EXPECT_GT(distinct, 20);
}

}  // namespace
