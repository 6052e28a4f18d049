#include "gl/data_image.hpp"

#include "base/datafiles.hpp"

namespace gl::files {

Image loadImage_p(int comps, const std::string& name) {
  return base::fromRight(gl::loadImage_p(comps, base::dataFilePath(name)));
}

Image loadImage(const std::string& name) { return loadImage_p(0, name); }

}  // namespace gl::files
