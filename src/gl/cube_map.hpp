// Cube maps: generated from a direction function, or loaded from six face files.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "gl/pixel_format.hpp"
#include "gl/textures.hpp"
#include "base/failure.hpp"
#include "math/vec.hpp"

namespace gl {

// The six faces in upload order (+X, -X, +Y, -Y, +Z, -Z; file numbers 0..5).
struct CubeFace {
  GLenum target;
  float s1, s2, s3;  // sign triple
  int perm;          // 0: (x,y,z)->(z,y,x); 1: (x,y,z)->(x,z,y); 2: identity
};
extern const std::array<CubeFace, 6> cubeFaces;

// The unit direction through texel (i, j) (column, row) of face `face` of an n x n face:
// c = (n - 1) / 2, a = i - c, b = j - c; (s2 a, s3 b, s1 c) normalised, then permuted.
// Corner-aligned: the first and last texels of a row lie on the face's edges.
Vec3 cubeFaceDirection(int face, int n, int i, int j);

// A new cube map of six n x n faces, texel colour = colour(direction) converted by the
// selector; each face is filled into one buffer and uploaded before the next. Left bound
// to GL_TEXTURE_CUBE_MAP. Faces smaller than 2 x 2 have no directions and are refused.
template <class Sel, class F>
GLuint mkCubeMap(Sel sel, int n, F&& colour, bool smooth) {
  using PF = PixelFormat<Sel>;
  if (n < 2) throw base::Failure("mkCubeMap: face size " + std::to_string(n) + " is below 2");
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_CUBE_MAP, name);
  applyFilterPair(GL_TEXTURE_CUBE_MAP, smooth);
  const std::size_t N = static_cast<std::size_t>(n);
  std::vector<typename PF::Raw> face(N * N);
  PackedRows packed;
  for (int f = 0; f < 6; ++f) {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        face[static_cast<std::size_t>(j) * N + static_cast<std::size_t>(i)] =
            toRawData(sel, colour(cubeFaceDirection(f, n, i, j)));
    glTexImage2D(cubeFaces[static_cast<std::size_t>(f)].target, 0, internalFormat(sel), n, n, 0, pixelFormat(sel),
                 dataType(sel), face.data());
  }
  return name;
}

// A new smooth cube map from the data files base + "0." + ext .. base + "5." + ext
// (+X, -X, +Y, -Y, +Z, -Z), each uploaded with its own size and channel count.
GLuint loadCubeMap(const std::string& base, const std::string& ext);

}  // namespace gl
