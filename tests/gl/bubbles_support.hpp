// Shared by the bubble and backdrop pictures: an offscreen framebuffer the size of the
// test window, the demo's programs linked, and pixel reads.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "gl/procs.hpp"
#include "gl/view.hpp"
#include "platform/window.hpp"
#include "glres_support.hpp"
#include "offscreen.hpp"
#include "timeline/engine.hpp"

namespace bubbles_test {

inline constexpr int kSize = 256;  // the test window's size, which the GL helpers read

// The whole picture, rows bottom to top, RGBA.
struct Picture {
  std::vector<uint8_t> px = std::vector<uint8_t>(static_cast<std::size_t>(kSize * kSize * 4));
  // (x, y) from the bottom-left corner.
  std::array<int, 3> at(int x, int y) const {
    const uint8_t* p = &px[static_cast<std::size_t>((y * kSize + x) * 4)];
    return {p[0], p[1], p[2]};
  }
  // Written into the file named by the environment variable, if set.
  void writeIfAsked(const char* envVar) const {
    if (const char* path = std::getenv(envVar)) testgl::writePng(path, kSize, kSize, px);
  }
};

inline Picture readPicture() { return Picture{testgl::readRgba(kSize, kSize)}; }

// Every test: a colour and depth framebuffer of kSize x kSize bound while the test runs,
// the demo's programs linked (once per process), the window size of the test window, the timeline with
// no clips (every control value 0) and the clock at 0.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fb_.complete());
    ASSERT_NO_FATAL_FAILURE(glres::linkDemoPrograms());
    gl::setWindowResolution(kSize, kSize);
    platform::setDefaultState();  // as every frame starts
    timeline::resetForTesting();
    timeline::advance(0);
    base::setMilisecs(0.0f);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kSize, kSize);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  void TearDown() override {
    GLPROC(PFNGLUSEPROGRAMPROC, glUseProgram)(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    timeline::resetForTesting();
    base::setMilisecs(0.0f);
  }
  void clearTo(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  testgl::Offscreen fb_{kSize, kSize};
};

}  // namespace bubbles_test
