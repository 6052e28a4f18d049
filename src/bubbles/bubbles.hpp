// The bubble renderers: each bubble is one quad in the plane of its centre, projected by
// the camera like any geometry, that the programs "buborek" and "buborek_metal" shade as
// a lit sphere reflecting a cube map. The eye of the shaders sits at (0, 0, D), D being
// the distance by which the camera moves the scene away.
//
//   buborekok        the plain renderer: metal pair chosen by index, depth test off
//   buborekok_fasz   the kaleidoscope variant: four mirrored panes, each with its own
//                    turning camera, depth test on and culling by the pane's mirror
//
// Every location is looked up by program and name right before its upload; nothing is
// kept from one call to the next.
#pragma once
#include <GL/gl.h>

#include <cstddef>
#include <span>
#include <utility>

#include "bubbles/geometry.hpp"
#include "fx/camera.hpp"
#include "fx/kaleidoscope.hpp"
#include "fx/scene.hpp"
#include "fx/values.hpp"
#include "gl/shaders.hpp"
#include "gl/uniform.hpp"

namespace bubbles {

// Texture unit 0 active with the cube map bound and clamped; fixed-function cube-map
// texturing off (the programs sample the map themselves).
void bindCubeMap(GLuint cubeMap);
// bindCubeMap, then culling and depth test off, blending on with
// (SRC_COLOR, ONE_MINUS_SRC_COLOR).
void setBubbleState(GLuint cubeMap);

// glBegin(GL_QUADS), the four corners, glEnd.
void emitQuad(const BubbleQuad& q);

// The camera of the bubble unit: the nine camera values of group 0 with horizon, turn and
// tilt forced to 0, the pre-action, near 0.5 and far 30.
struct BubbleView {
  Vec3 eye;     // (0, 0, D)
  Mat4 camera;  // the camera's rotation
  float D;
};
BubbleView bubbleCamera(fx::PreAction preAction);
Mat4 bubbleCameraMatrix(fx::PreAction preAction);

// Uploads one bubble's uniforms into the current program, each at the location that
// `locationOf(key)` gives; a location of -1 is skipped.
template <class LocationOf, class Eye, class Light>
void uploadBubble(LocationOf&& locationOf, const Eye& eye, const Light& light, Vec4 colour4, const Bubble& b) {
  const BubbleUniforms u = bubbleUniforms(colour4, b);
  auto put = [&](const char* key, auto&& upload) {
    const GLint loc = locationOf(key);
    if (loc != -1) upload(loc);
  };
  put("refmap", [&](GLint l) { gl::glUniform1i_(l, u.refmap); });
  put("eyevec", [&](GLint l) { gl::unifrm(l, eye); });
  put("lights", [&](GLint l) { gl::unifrm(l, light); });
  put("colors", [&](GLint l) { gl::glUniform4f_(l, u.colors.x, u.colors.y, u.colors.z, u.colors.w); });
  put("falloff", [&](GLint l) { gl::glUniform1f_(l, u.falloff); });
  put("center", [&](GLint l) { gl::glUniform3f_(l, u.center.x, u.center.y, u.center.z); });
  put("radiussquare", [&](GLint l) { gl::glUniform1f_(l, u.radiussquare); });
  put("oneoverradius", [&](GLint l) { gl::glUniform1f_(l, u.oneoverradius); });
}

// One bubble with the named program: the program made current, its eight uniforms (each
// location looked up in that program by name), the quad.
template <class Eye, class Light>
void drawBubbleWithEye(const char* program, float D, const Eye& eye, const Light& light, Vec4 colour4,
                       const Bubble& b) {
  gl::setShader(program);
  uploadBubble([program](const char* key) { return gl::getUniformLoc(program, key).get(); }, eye, light, colour4,
               b);
  emitQuad(bubbleQuad(D, b.first, b.second));
}
template <class Light>
void drawBubble(const char* program, float D, const Light& light, Vec4 colour4, const Bubble& b) {
  drawBubbleWithEye(program, D, eyeVector(D), light, colour4, b);
}

// The plain renderer. The bubbles at the two indices of `metal` use "buborek_metal", the
// others "buborek".
template <class I, class Light>
void buborekok(GLuint cubeMap, const std::pair<I, I>& metal, const Light& light, Vec3 colour,
               std::span<const Bubble> list) {
  const float D = bubbleCamera(fx::PreAction{}).D;
  setBubbleState(cubeMap);
  const Vec4 colour4 = bubbleColour(colour);
  for (std::size_t i = 0; i < list.size(); ++i)
    drawBubble(bubbleProgramFor(static_cast<I>(i), metal), D, light, colour4, list[i]);
  glDisable(GL_BLEND);
}

// Every bubble of the list with "buborek", in list order.
template <class Eye, class Light>
void ize(std::span<const Bubble> list, const Eye& eye, const Light& light, Vec3 colour, float D) {
  const Vec4 colour4 = bubbleColour(colour);
  for (const Bubble& b : list) drawBubbleWithEye(kBubbleProgram, D, eye, light, colour4, b);
}

// The kaleidoscope variant; the metal pair is taken and ignored, so the scene can hand
// both renderers the same values.
template <class I, class Light>
void buborekok_fasz(GLuint cubeMap, const std::pair<I, I>& /*metal*/, const Light& light, Vec3 colour,
                    std::span<const Bubble> list) {
  const fx::Values<9> slots(0, 7);
  const float D = eyeDistance(slots[3]);
  const Vec3 eye = eyeVector(D);
  setBubbleState(cubeMap);
  const fx::Values<8> turning(0, 8);
  const std::array<float, 9> cameraValues = turningCameraValues(turning.v);
  fx::caleidoscope4([&](fx::PreAction pre, Vec3 mirror) {
    fx::camera_pp(cameraValues, pre, {1.0f, 20.0f});
    glEnable(GL_CULL_FACE);
    glCullFace(cullFaceFor(mirror));
    ize(list, eye, light, colour, D);
  });
  glDisable(GL_BLEND);
}

}  // namespace bubbles
