/*
 * Sets the GL state for drawing bubbles, draws each bubble's quad in immediate mode, and derives
 * the bubble camera from the camera values of group 0. The renderers call setBubbleState before
 * their draws and turn blending off afterwards.
 */
#include "bubbles/bubbles.hpp"

#include "gl/procs.hpp"
#include "platform/window.hpp"

namespace bubbles {

void bindCubeMap(GLuint cubeMap) {
  // Selects unit 0 first, so the bind below applies to that unit.
  GLPROC(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB)(GL_TEXTURE0);
  glDisable(GL_TEXTURE_CUBE_MAP);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap);
  platform::setWrapMode(GL_TEXTURE_CUBE_MAP, GL_CLAMP);
}

void setBubbleState(GLuint cubeMap) {
  bindCubeMap(cubeMap);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Each channel becomes s * s + d * (1 - s): dark parts of a bubble leave what is behind.
  glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
}

void emitQuad(const BubbleQuad& q) {
  glBegin(GL_QUADS);
  for (const Vec3& c : q.corners) glVertex3f(c.x, c.y, c.z);
  glEnd();
}

BubbleView bubbleCamera(fx::PreAction preAction) {
  const fx::Values<9> slots(0, 7);
  const Mat4 m = fx::camera_pp(flatCameraValues(slots.v), preAction, {0.5f, 30.0f});
  // D comes from slot 3 and sets both the eye at (0, 0, D) and the returned distance.
  const float D = eyeDistance(slots[3]);
  return BubbleView{eyeVector(D), m, D};
}

Mat4 bubbleCameraMatrix(fx::PreAction preAction) { return bubbleCamera(preAction).camera; }

}  // namespace bubbles
