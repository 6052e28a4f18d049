// Bubbles with holes and their depth pre-pass.
//
//   kurd_ki_a_zsirt    one pre-pass: default state, depth cleared, the camera with its
//                      projection scaled by k, back faces culled, "firstpass" current,
//                      red alone writable, then the draw action
//   kurd_ki_olajjal    n pre-passes, scaled by the powers of the force factor (largest
//                      first, 1 last), then the full colour mask back on
//   picsa              the bubbles' uniforms and quads into whatever program is current
//   buborekok_lyuk     the cube map bound, then two pre-passes drawing the bubbles
//   buborekok_kaleid   the bubbles through the four-pane kaleidoscope
//
// picsa uploads each value at the location that the current program itself has for the
// name, and skips the names that program lacks, so no value lands on a location that
// belongs to another program (the pre-pass program has none of the bubble uniforms).
#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "bubbles/bubbles.hpp"
#include "bubbles/geometry.hpp"
#include "fx/kaleidoscope.hpp"
#include "fx/scene.hpp"
#include "fx/values.hpp"
#include "gl/misc.hpp"
#include "gl/shaders.hpp"
#include "platform/window.hpp"
#include "timeline/clip.hpp"

namespace bubbles {

inline constexpr const char* kPrePassProgram = "firstpass";

// One pre-pass with scale factor k. `camera(preAction)` sets up the projection and runs
// the pre-action on the freshly reset projection matrix. Returns what the draw returns.
template <class Camera, class Draw>
decltype(auto) kurd_ki_a_zsirt(Camera&& camera, Draw&& draw, float k) {
  platform::setDefaultState();
  glClear(GL_DEPTH_BUFFER_BIT);
  auto scaled = [k] { gl::scale(Vec3{k, k, k}); };
  camera(fx::PreAction(scaled));
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  gl::setShader(kPrePassProgram);
  glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_FALSE);
  return draw();
}

// n pre-passes (none when n <= 0) with the factors x^(n-1), ..., x, 1, x the force
// factor (control value 1 of group 0 through to01, read also when n <= 0). The colour
// mask is opened to all four channels again at the end.
template <class Camera, class Draw>
void kurd_ki_olajjal(int32_t n, Camera&& camera, Draw&& draw) {
  const fx::Values<1> force(0, 1);
  const float x = timeline::to01(force[0]);
  for (int32_t j = 0; j < n; ++j) kurd_ki_a_zsirt(camera, draw, passFactor(n, j, x));
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The uniform locations of the program that is current when it is made (-1 for every
// name when no program of the table is current).
class CurrentProgramLocations {
 public:
  CurrentProgramLocations();
  GLint operator()(const char* key) const;

 private:
  std::shared_ptr<const gl::ProgramTable> table_;
  const gl::ProgramEntry* entry_ = nullptr;
};

// The bubbles' uniforms and quads into the current program; blending off at the end.
template <class Light, class Eye>
void picsa(float D, const Light& light, Vec3 colour, std::span<const Bubble> list, const Eye& eye) {
  const Vec4 colour4 = bubbleColour(colour);
  if (!list.empty()) {
    const CurrentProgramLocations locations;
    for (const Bubble& b : list) {
      uploadBubble(locations, eye, light, colour4, b);
      emitQuad(bubbleQuad(D, b.first, b.second));
    }
  }
  glDisable(GL_BLEND);
}

// The cube map bound and clamped on unit 0, culling and depth test off, then two
// pre-passes that draw the bubbles with picsa, each with the bubble camera scaled.
template <class I, class Light>
void buborekok_lyuk(GLuint cubeMap, const std::pair<I, I>& /*metal*/, const Light& light, Vec3 colour,
                    std::span<const Bubble> list) {
  const BubbleView view = bubbleCamera(fx::PreAction{});
  bindCubeMap(cubeMap);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  kurd_ki_olajjal(
      2, [](fx::PreAction pre) { bubbleCameraMatrix(pre); },
      [&] { picsa(view.D, light, colour, list, view.eye); });
}

// The bubbles drawn with picsa into the four mirrored panes, each with the bubble camera
// and culling by its mirror. Binds no texture, selects no program, sets no blending:
// the caller's program and unit-0 texture are used as they stand.
template <class I, class Light>
void buborekok_kaleid(GLuint /*cubeMap*/, const std::pair<I, I>& /*metal*/, const Light& light, Vec3 colour,
                      std::span<const Bubble> list) {
  fx::caleidoscope4([&](fx::PreAction pre, Vec3 mirror) {
    const BubbleView view = bubbleCamera(pre);
    glEnable(GL_CULL_FACE);
    glCullFace(cullFaceFor(mirror));
    picsa(view.D, light, colour, list, view.eye);
  });
}

}  // namespace bubbles
