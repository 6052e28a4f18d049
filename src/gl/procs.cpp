/*
 * Resolves GL entry points by name through GLX.
 */
#include "gl/procs.hpp"

#include <GL/glx.h>

namespace gl {

void* getProcAddress(const char* name) {
  return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace gl
