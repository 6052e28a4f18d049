#include "bubbles/geometry.hpp"

namespace bubbles {

float eyeDistance(float distanceValue) {
  const float d = (distanceValue + 1.0f) * 5.0f;
  return d >= 0.1f ? d : 0.1f;  // NaN fails the comparison
}

std::array<float, 9> flatCameraValues(const std::array<float, 9>& v) {
  return {0.0f, 0.0f, 0.0f, v[3], v[4], v[5], v[6], v[7], v[8]};
}

std::array<float, 9> turningCameraValues(const std::array<float, 8>& v) {
  return {0.0f, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

std::pair<float, float> quadEdges(float c, float r, float Dz) {
  const float s = c < 0.0f ? -r : r;
  // The near side of the sphere, at distance Dz - r, widens the outline away from the axis.
  const float hi = (c + s) * Dz / (Dz - r);
  const float inner = c - s;
  // A sphere wholly on one side of the axis: its inner edge is set by the far side.
  const float lo = (inner * s >= 0.0f) ? inner * Dz / (Dz + r) : inner * Dz / (Dz - r);
  return {lo, hi};
}

BubbleQuad bubbleQuad(float D, Vec3 center, float r) {
  const float Dz = D - center.z;
  const auto [lox, hix] = quadEdges(center.x, r, Dz);
  const auto [loy, hiy] = quadEdges(center.y, r, Dz);
  const float z = center.z;
  // Centre x and y of opposite signs: the corners run the other way round (NaN keeps the usual order).
  if ((hix - lox) * (hiy - loy) < 0.0f)
    return {{Vec3{lox, loy, z}, Vec3{lox, hiy, z}, Vec3{hix, hiy, z}, Vec3{hix, loy, z}}};
  return {{Vec3{lox, loy, z}, Vec3{hix, loy, z}, Vec3{hix, hiy, z}, Vec3{lox, hiy, z}}};
}

Vec4 bubbleColour(Vec3 colour) { return Vec4{colour.x, colour.y, colour.z, kBubbleAlpha}; }

BubbleUniforms bubbleUniforms(Vec4 colour4, const Bubble& b) {
  return BubbleUniforms{0, colour4, kFalloff, b.first, b.second * b.second, 1.0f / b.second};
}

GLenum cullFaceFor(Vec3 mirror) { return mirror.x * mirror.y > 0.0f ? GL_BACK : GL_FRONT; }

float passFactor(int32_t n, int32_t j, float x) {
  float f = 1.0f;
  for (int32_t k = 0; k < n - 1 - j; ++k) f = f * x;
  return f;
}

}  // namespace bubbles
