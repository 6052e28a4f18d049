// The offscreen picture of the GL tests: a colour and depth framebuffer that is bound
// while it lives, the read-back of RGBA pixels and of the current matrices, and PNG
// files of the pixels for a look.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>
#include <stb/stb_image_write.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gl/procs.hpp"

namespace testgl {

// The RGBA bytes of the w x h lower-left corner of the current read buffer, rows bottom to
// top. (Rows of RGBA bytes need no padding; the pack alignment is 1 while reading and comes
// back afterwards.)
inline std::vector<uint8_t> readRgba(int w, int h) {
  std::vector<uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  GLint saved = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &saved);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glPixelStorei(GL_PACK_ALIGNMENT, saved);
  return px;
}

// The current GL_PROJECTION_MATRIX or GL_MODELVIEW_MATRIX, column by column.
inline std::array<float, 16> matrix(GLenum which) {
  std::array<float, 16> m{};
  glGetFloatv(which, m.data());
  return m;
}

// Writes w x h RGBA pixels, rows bottom to top as readRgba gives them, into an RGB PNG
// file with the top row first; true when written. The rows are turned here: stb's
// flip-on-write switch is global and would reach every later writer of the process.
inline bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  const std::size_t width = static_cast<std::size_t>(w), height = static_cast<std::size_t>(h);
  if (rgba.size() < width * height * 4) return false;
  std::vector<uint8_t> rgb(width * height * 3);
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x)
      for (std::size_t c = 0; c < 3; ++c) rgb[((height - 1 - y) * width + x) * 3 + c] = rgba[(y * width + x) * 4 + c];
  return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

// An RGBA8 + 24-bit depth framebuffer of w x h, bound from its construction until it is
// released (at the latest when it goes).
class Offscreen {
 public:
  Offscreen(int w, int h) : w_(w), h_(h) {
    GLPROC(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)(1, &fbo_);
    GLPROC(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)(GL_FRAMEBUFFER, fbo_);
    GLPROC(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)(2, rb_);
    auto storage = GLPROC(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage);
    auto bindRb = GLPROC(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer);
    auto attach = GLPROC(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer);
    bindRb(GL_RENDERBUFFER, rb_[0]);
    storage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
    bindRb(GL_RENDERBUFFER, rb_[1]);
    storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    attach(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
    status_ = GLPROC(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)(GL_FRAMEBUFFER);
  }
  ~Offscreen() { release(); }
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  // Binds the window's framebuffer again and deletes this one (once).
  void release() {
    if (released_) return;
    released_ = true;
    GLPROC(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)(GL_FRAMEBUFFER, 0);
    GLPROC(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)(1, &fbo_);
    GLPROC(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)(2, rb_);
  }

  // The completeness status right after it was built.
  GLenum status() const { return status_; }
  bool complete() const { return status_ == GL_FRAMEBUFFER_COMPLETE; }
  int width() const { return w_; }
  int height() const { return h_; }
  // The whole picture, RGBA, rows bottom to top.
  std::vector<uint8_t> pixels() const { return readRgba(w_, h_); }

 private:
  int w_, h_;
  GLuint fbo_ = 0, rb_[2] = {0, 0};
  GLenum status_ = 0;
  bool released_ = false;
};

}  // namespace testgl
