/*
 * Resolves GL entry points by name through GLX.
 */
#include "host/gl_procs.hpp"

#include <GL/glx.h>

namespace host {

void* getProcAddress(const char* name) {
  return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace host
