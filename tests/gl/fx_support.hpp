// Shared helpers of the effect toolkit's GL tests: an offscreen framebuffer of a chosen
// size that becomes the drawing surface, pixel read-back (written to
// MODULARIS_TEST_PNG_DIR when it is set), textures from bytes and uniform read-back.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../unit/fx_fixture.hpp"
#include "gl/image.hpp"
#include "gl/procs.hpp"
#include "gl/shaders.hpp"
#include "gl/textures.hpp"
#include "glres_support.hpp"
#include "math/vec.hpp"
#include "offscreen.hpp"
#include "platform/window.hpp"

namespace fxgl {

// An RGBA8 + depth framebuffer of w x h, bound and made the drawing surface while it lives.
class Surface {
 public:
  Surface(int w, int h) : fb_(w, h) {
    EXPECT_EQ(fb_.status(), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    platform::setWindowResolution(w, h);
    platform::setDefaultState();
  }
  ~Surface() {
    fb_.release();
    platform::setWindowResolution(256, 256);
  }
  void clear(float grey) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(grey, grey, grey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // RGBA bytes, rows bottom to top.
  std::vector<uint8_t> pixels() const { return fb_.pixels(); }
  // Red channel of pixel (x, y), y from the bottom.
  static uint8_t red(const std::vector<uint8_t>& px, int w, int x, int y) {
    return px[static_cast<std::size_t>((y * w + x) * 4)];
  }
  // With MODULARIS_TEST_PNG_DIR set, writes the picture there as `name` for a look.
  void saveIfAsked(const std::string& name) const {
    if (const char* dir = std::getenv("MODULARIS_TEST_PNG_DIR"))
      testgl::writePng(std::string(dir) + "/" + name, width(), height(), pixels());
  }
  int width() const { return fb_.width(); }
  int height() const { return fb_.height(); }

 private:
  testgl::Offscreen fb_;
};

// A texture of w x h grey bytes (one channel), NEAREST.
inline gl::Tex greyTexture(int w, int h, const std::vector<uint8_t>& bytes) {
  static std::vector<std::vector<uint8_t>> keep;  // the image does not own its pixels
  keep.push_back(bytes);
  const gl::Image img = gl::newImage(keep.back().data(), {}, w, h, 1);
  return gl::Tex{gl::mkTextureFromImage_p(img, false), {w, h}};
}
inline gl::Tex rgbTexture(int w, int h, const std::vector<uint8_t>& bytes) {
  static std::vector<std::vector<uint8_t>> keep;
  keep.push_back(bytes);
  const gl::Image img = gl::newImage(keep.back().data(), {}, w, h, 3);
  return gl::Tex{gl::mkTextureFromImage_p(img, false), {w, h}};
}

inline GLint geti(GLenum e) {
  GLint v = 0;
  glGetIntegerv(e, &v);
  return v;
}
inline bool on(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }

// A float uniform of the current program by its GLSL name ("lights[1]").
template <std::size_t N>
std::array<float, N> uniform(const std::string& program, const std::string& name) {
  std::array<float, N> v{};
  const GLuint p = gl::getProgram1(program);
  const GLint loc = GLPROC(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)(p, name.c_str());
  EXPECT_GE(loc, 0) << name;
  GLPROC(PFNGLGETUNIFORMFVPROC, glGetUniformfv)(p, loc, v.data());
  return v;
}
inline Vec3 uniform3(const std::string& program, const std::string& name) {
  const auto a = uniform<4>(program, name);
  return {a[0], a[1], a[2]};
}
inline float uniform1(const std::string& program, const std::string& name) { return uniform<4>(program, name)[0]; }

}  // namespace fxgl
