// GL entry points looked up by name at run time.
//
// Mesa hands back a non-null pointer even for names it does not implement, so
// availability is judged by the GL version and extension strings, never by a
// null pointer here.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

namespace gl {

void* getProcAddress(const char* name);

// The entry point `name`, cast to the function pointer type F; looked up once per call site.
template <class F>
F glProc(const char* name) {
  return reinterpret_cast<F>(getProcAddress(name));
}

}  // namespace gl

// A cached lookup for one call site: GLPROC(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB)(unit);
#define GLPROC(type, name)                                         \
  ([]() -> type {                                                  \
    static type p = ::gl::glProc<type>(#name);                   \
    return p;                                                      \
  }())
