// Textures from images, generated 1D textures and the named texture table.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gl/image.hpp"
#include "gl/pixel_format.hpp"

namespace gl {

// A loaded texture: the GL texture name and the (width, height) of its source image.
struct Tex {
  GLuint name = 0;
  std::pair<int32_t, int32_t> size{0, 0};
  bool operator==(const Tex&) const = default;
};

// GL formats by channel count (1 grey, 2 grey+alpha, 3 RGB, 4 RGBA), all from unsigned bytes.
struct ComponentFormat {
  GLint internalFormat;
  GLenum pixelFormat;
  GLenum dataType;
};
// Any other count fails with the pattern failure of this table.
ComponentFormat componentFormat(int components);

// The smooth pair (GL_LINEAR, GL_LINEAR) or the sharp pair (GL_NEAREST, GL_NEAREST),
// minification first, on `target` of the active unit. No mipmaps.
void applyFilterPair(GLenum target, bool smooth);

// Sets GL_UNPACK_ALIGNMENT to 1 for the lifetime of the guard: image rows are packed
// without gaps, so GL must not look for row padding.
class PackedRows {
 public:
  PackedRows();
  ~PackedRows();
  PackedRows(const PackedRows&) = delete;
  PackedRows& operator=(const PackedRows&) = delete;

 private:
  GLint saved_ = 4;
};

// A new 2D texture from an image, level 0, left bound on the active unit. The first
// stored row (the top of the picture) becomes texture row 0.
GLuint mkTextureFromImage_p(const Image& img, bool smooth);
GLuint mkTextureFromImage(const Image& img);

// Textures from files of the data folder (demo directory + "Data/" + name).
Tex loadTexture(const std::string& name);
Tex loadTextureForceComps(int comps, const std::string& name, bool smooth);

// A new 1D texture of `count` texels, texel i = gen(i) converted by the selector.
// A negative count counts as 0.
template <class Sel, class Gen>
GLuint mkTexture1D(Sel sel, int count, Gen&& gen, bool smooth) {
  using PF = PixelFormat<Sel>;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_1D, name);
  applyFilterPair(GL_TEXTURE_1D, smooth);
  const int n = count > 0 ? count : 0;
  std::vector<typename PF::Raw> buffer(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) buffer[static_cast<std::size_t>(i)] = toRawData(sel, gen(i));
  PackedRows packed;
  glTexImage1D(GL_TEXTURE_1D, 0, internalFormat(sel), n, 0, pixelFormat(sel), dataType(sel),
               n > 0 ? buffer.data() : nullptr);
  return name;
}

// The GL's largest texture side for `query` (GL_MAX_TEXTURE_SIZE or
// GL_MAX_CUBE_MAP_TEXTURE_SIZE); 0 when the GL does not say.
int largestTextureSide(GLenum query = GL_MAX_TEXTURE_SIZE);

// Loads the named files in list order, each made into a smooth texture before the next is read.
// A picture larger than the GL's largest texture fails as a broken one, named with both sizes.
std::vector<std::pair<std::string, Tex>> loadTextureList(const std::vector<std::string>& names);

// The texture table: file name (exact, case-sensitive) -> Tex.
using TextureTable = std::map<std::string, Tex>;

// loadTextureList, then the table built from the pairs (a repeated name: the later wins)
// fills the process-wide texture table.
void loadAllTextures(const std::vector<std::string>& names);
// Fills the texture table with `table` (a second fill replaces the first).
void fillTextureTable(TextureTable table);
// Empties the table again, as before the start-up fill (the GL textures stay).
void resetTextureTableForTesting();

// The texture stored under `name`. A name not in the table fails with the user error
// "texture '<name>' not found!"; a lookup before the table was filled fails with a
// message saying so (it never waits).
Tex getTexture(const std::string& name);

}  // namespace gl
