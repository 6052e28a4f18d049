/*
 * Forwards each GL 2.0 uniform call to the entry point that GLPROC yields for the given
 * function-pointer type and name, passing every argument through unchanged. In the vector forms, n
 * counts values of the call's width, not floats: glUniform3fv_ with n = 2 reads 6 floats from p.
 */
#include "gl/uniform.hpp"

#include "gl/procs.hpp"

namespace gl {

void glUniform1f_(GLint loc, float v) { GLPROC(PFNGLUNIFORM1FPROC, glUniform1f)(loc, v); }
void glUniform2f_(GLint loc, float x, float y) { GLPROC(PFNGLUNIFORM2FPROC, glUniform2f)(loc, x, y); }
void glUniform3f_(GLint loc, float x, float y, float z) { GLPROC(PFNGLUNIFORM3FPROC, glUniform3f)(loc, x, y, z); }
void glUniform4f_(GLint loc, float x, float y, float z, float w) {
  GLPROC(PFNGLUNIFORM4FPROC, glUniform4f)(loc, x, y, z, w);
}
void glUniform1i_(GLint loc, GLint v) { GLPROC(PFNGLUNIFORM1IPROC, glUniform1i)(loc, v); }
void glUniform1fv_(GLint loc, GLsizei n, const float* p) { GLPROC(PFNGLUNIFORM1FVPROC, glUniform1fv)(loc, n, p); }
void glUniform2fv_(GLint loc, GLsizei n, const float* p) { GLPROC(PFNGLUNIFORM2FVPROC, glUniform2fv)(loc, n, p); }
void glUniform3fv_(GLint loc, GLsizei n, const float* p) { GLPROC(PFNGLUNIFORM3FVPROC, glUniform3fv)(loc, n, p); }
void glUniform4fv_(GLint loc, GLsizei n, const float* p) { GLPROC(PFNGLUNIFORM4FVPROC, glUniform4fv)(loc, n, p); }
void glUniform1iv_(GLint loc, GLsizei n, const GLint* p) { GLPROC(PFNGLUNIFORM1IVPROC, glUniform1iv)(loc, n, p); }

}  // namespace gl
