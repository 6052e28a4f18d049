/*
 * Maps cube-map texels to directions and loads a cube map from six data files. cubeFaces pairs
 * each GL face target with the signs and axis permutation that cubeFaceDirection applies.
 * loadCubeMap decodes the faces ahead on worker threads and uploads them in face order on the
 * calling thread, which holds the GL context.
 */
#include "gl/cube_map.hpp"

#include "base/datafiles.hpp"
#include "gl/data_image.hpp"

namespace gl {

const std::array<CubeFace, 6> cubeFaces = {{
    {GL_TEXTURE_CUBE_MAP_POSITIVE_X, +1.0f, -1.0f, -1.0f, 0},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_X, -1.0f, +1.0f, -1.0f, 0},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Y, +1.0f, +1.0f, +1.0f, 1},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, -1.0f, +1.0f, -1.0f, 1},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Z, +1.0f, +1.0f, -1.0f, 2},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, -1.0f, -1.0f, -1.0f, 2},
}};

Vec3 cubeFaceDirection(int face, int n, int i, int j) {
  const CubeFace& f = cubeFaces.at(static_cast<std::size_t>(face));
  // Example: n = 4 gives c = 1.5. Texel 0 then has a = -1.5 and texel 3 has a = 1.5, so the edge
  // texels sit on the face's border at distance c from the centre.
  const float c = (static_cast<float>(n) - 1.0f) * 0.5f;
  const float a = static_cast<float>(i) - c;
  const float b = static_cast<float>(j) - c;
  // Trace for face 0 (+X): d = (-a, -b, c), and perm 0 gives (c, -b, -a), so x is always positive.
  const Vec3 d = normalize(Vec3{f.s2 * a, f.s3 * b, f.s1 * c});
  switch (f.perm) {
    case 0: return {d.z, d.y, d.x};
    case 1: return {d.x, d.z, d.y};
    default: return d;
  }
}

GLuint loadCubeMap(const std::string& base, const std::string& ext) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_CUBE_MAP, name);
  applyFilterPair(GL_TEXTURE_CUBE_MAP, true);
  std::vector<std::string> faces;
  for (int k = 0; k < 6; ++k) faces.push_back(base + std::to_string(k) + "." + ext);
  // Decoded ahead, uploaded here in face order.
  files::PicturesAhead pictures(faces, 0, largestTextureSide(GL_MAX_CUBE_MAP_TEXTURE_SIZE));
  for (int k = 0; k < 6; ++k) {
    const Image img = pictures.take(static_cast<std::size_t>(k));
    const ComponentFormat f = componentFormat(img.components);
    PackedRows packed;
    // Size and format come from each face's own picture through componentFormat, so the faces may
    // differ in channel count.
    glTexImage2D(cubeFaces[static_cast<std::size_t>(k)].target, 0, f.internalFormat, img.width, img.height, 0,
                 f.pixelFormat, f.dataType, img.rawImage.data());
  }
  return name;
}

}  // namespace gl
