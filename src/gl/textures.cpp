/*
 * Turns decoded images into GL textures and keeps the named texture table. Each upload binds a new
 * name, sets one filter for minification and magnification, then uploads under a PackedRows guard.
 * Lists are decoded through PicturesAhead and uploaded here in order. The table sits behind a
 * mutex as a shared immutable map, so readers hold a whole snapshot.
 */
#include "gl/textures.hpp"

#include <memory>
#include <mutex>

#include "gl/data_image.hpp"
#include "base/failure.hpp"

namespace gl {

ComponentFormat componentFormat(int components) {
  switch (components) {
    case 1: return {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE};
    case 2: return {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
    case 3: return {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
    case 4: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    // Any other count fails through base::patternFail.
    default: base::patternFail("Framework/OpenGL/Texturing:(154,2)-(158,20)", "case");
  }
}

void applyFilterPair(GLenum target, bool smooth) {
  const GLint f = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, f);
}

PackedRows::PackedRows() {
  // Keeps the caller's alignment so the destructor can put it back.
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

PackedRows::~PackedRows() { glPixelStorei(GL_UNPACK_ALIGNMENT, saved_); }

GLuint mkTextureFromImage_p(const Image& img, bool smooth) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  applyFilterPair(GL_TEXTURE_2D, smooth);
  const ComponentFormat f = componentFormat(img.components);
  // The guard lives until return, so the alignment is 1 only for the glTexImage2D call below.
  PackedRows packed;
  glTexImage2D(GL_TEXTURE_2D, 0, f.internalFormat, img.width, img.height, 0, f.pixelFormat, f.dataType,
               img.rawImage.data());
  return name;
}

GLuint mkTextureFromImage(const Image& img) { return mkTextureFromImage_p(img, true); }

namespace {
// The size pair comes from resolution of the same image.
Tex texOf(const Image& img, bool smooth) { return Tex{mkTextureFromImage_p(img, smooth), resolution<int32_t>(img)}; }
}  // namespace

Tex loadTexture(const std::string& name) { return texOf(files::loadImage(name), true); }

Tex loadTextureForceComps(int comps, const std::string& name, bool smooth) {
  return texOf(files::loadImage_p(comps, name), smooth);
}

int largestTextureSide(GLenum query) {
  GLint n = 0;
  glGetIntegerv(query, &n);
  // n starts at 0, so a query that writes nothing gives 0, and so does a negative answer such as
  // -1.
  return n > 0 ? n : 0;
}

std::vector<std::pair<std::string, Tex>> loadTextureList(const std::vector<std::string>& names) {
  std::vector<std::pair<std::string, Tex>> out;
  out.reserve(names.size());
  // Decoding runs ahead; uploads stay here, in list order.
  files::PicturesAhead pictures(names, 0, largestTextureSide());
  for (std::size_t i = 0; i < names.size(); ++i) {
    out.emplace_back(names[i], texOf(pictures.take(i), true));
  }
  return out;
}

namespace {

// The texture table cell: null until the start-up fill.
struct TextureCell {
  std::mutex lock;
  std::shared_ptr<const TextureTable> table;
};

TextureCell& textures() {
  // A function-local static, built on first use.
  static TextureCell cell;
  return cell;
}

}  // namespace

void fillTextureTable(TextureTable table) {
  // The shared map is built before the lock is taken, so the locked part only swaps the pointer.
  auto p = std::make_shared<const TextureTable>(std::move(table));
  std::lock_guard<std::mutex> g(textures().lock);
  textures().table = std::move(p);
}

void resetTextureTableForTesting() {
  std::lock_guard<std::mutex> g(textures().lock);
  textures().table.reset();
}

void loadAllTextures(const std::vector<std::string>& names) {
  TextureTable table;
  // Assignment by key means a repeated name keeps the later texture: for "a", "b", "a", the table
  // holds "b" and the second "a".
  for (auto& [n, t] : loadTextureList(names)) table[n] = t;
  fillTextureTable(std::move(table));
}

Tex getTexture(const std::string& name) {
  std::shared_ptr<const TextureTable> table;
  {
    std::lock_guard<std::mutex> g(textures().lock);
    // Only the pointer is copied under the lock; the search below runs unlocked on this snapshot,
    // which stays alive even if a new fill replaces the table.
    table = textures().table;
  }
  if (!table)
    throw base::Failure("texture '" + name + "' looked up before the texture table was loaded");
  auto it = table->find(name);
  if (it == table->end()) base::userError("texture '" + name + "' not found!");
  return it->second;
}

}  // namespace gl
