// Pictures read from the demo directory's "Data/" folder.
#pragma once
#include <string>

#include "gl/image.hpp"

namespace gl::files {

// A decoded picture from Data/. A picture that cannot be read or decoded fails
// at the call with the fromRight failure (the program uses every picture right
// after loading it, so the moment is the same).
Image loadImage(const std::string& name);               // channels as stored
Image loadImage_p(int comps, const std::string& name);  // `comps` channels

}  // namespace gl::files
