#include "mesh/render.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/failure.hpp"
#include "gl/glcheck.hpp"
#include "gl/procs.hpp"

namespace mesh {

namespace {

// An extension entry point, resolved once. Mesa hands out addresses for names it does
// not implement, so availability is judged by the extension and version strings too.
template <class F>
F resolve(const char* name, const char* extension, int major, int minor, const char* provider) {
  F p = gl::glProc<F>(name);
  if (!p || !(gl::hasExtension(extension) || gl::versionAtLeast(major, minor)))
    base::errorCall(std::string(name) + " is not supported (it needs " + provider + ")");
  return p;
}

PFNGLCLIENTACTIVETEXTUREARBPROC clientActiveTexture() {
  static const auto p = resolve<PFNGLCLIENTACTIVETEXTUREARBPROC>(
      "glClientActiveTextureARB", "GL_ARB_multitexture", 1, 3, "GL_ARB_multitexture or OpenGL 1.3");
  return p;
}

PFNGLMULTIDRAWARRAYSEXTPROC multiDrawArrays() {
  static const auto p = resolve<PFNGLMULTIDRAWARRAYSEXTPROC>(
      "glMultiDrawArraysEXT", "GL_EXT_multi_draw_arrays", 1, 4, "GL_EXT_multi_draw_arrays or OpenGL 1.4");
  return p;
}

PFNGLSECONDARYCOLORPOINTEREXTPROC secondaryColorPointer() {
  static const auto p = resolve<PFNGLSECONDARYCOLORPOINTEREXTPROC>(
      "glSecondaryColorPointerEXT", "GL_EXT_secondary_color", 1, 4, "GL_EXT_secondary_color or OpenGL 1.4");
  return p;
}

// An attribute that its client array cannot take would stay enabled with a stale
// pointer (GL ignores a pointer call with a count it does not accept), and a texture
// unit beyond 3 would escape the reset of the next call: such formats end the process
// before anything is enabled for them.
[[noreturn]] void undrawable(const Ar& a) { base::errorCall("vaRender: cannot draw the attribute " + showAr(a)); }

bool countIn(const Ar& a, int lo, int hi) {
  if (a.sizeof_ % 4 != 0) return false;
  const int c = a.sizeof_ / 4;
  return c >= lo && c <= hi;
}

std::function<void(const VtxAr&)>& drawCheck() {
  static std::function<void(const VtxAr&)> c;
  return c;
}

}  // namespace

void setDrawCheck(std::function<void(const VtxAr&)> check) { drawCheck() = std::move(check); }

void vaRender(const VtxAr& va) {
  if (const auto& check = drawCheck()) check(va);
  // 1. Reset every client array this call can enable.
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
  const auto activeTexture = clientActiveTexture();
  for (GLenum u = 0; u < 4; ++u) {
    activeTexture(GL_TEXTURE0 + u);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }

  // 2. One client array per attribute, enabled before its pointer is set.
  std::byte* const base = va.bytes();
  const GLsizei stride = va.stride;
  for (const Ar& a : va.format()) {
    const void* ptr = offsetPtr(base, a.offset);
    const GLint count = a.sizeof_ / 4;
    switch (a.typ.kind) {
      case AKind::AVertex:
        if (!countIn(a, 2, 4)) undrawable(a);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(count, GL_FLOAT, stride, ptr);
        break;
      case AKind::ATexCoord:
        if (!countIn(a, 1, 4) || a.typ.unit < 0 || a.typ.unit > 3) undrawable(a);
        activeTexture(GL_TEXTURE0 + static_cast<GLenum>(a.typ.unit));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(count, GL_FLOAT, stride, ptr);
        break;
      case AKind::AColor:
        if (!countIn(a, 3, 4)) undrawable(a);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(count, GL_FLOAT, stride, ptr);
        break;
      case AKind::ANormal:
        if (!countIn(a, 3, 3)) undrawable(a);
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, ptr);
        break;
      case AKind::ASecColor: {
        if (!countIn(a, 3, 3)) undrawable(a);
        const auto secPointer = secondaryColorPointer();
        glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
        secPointer(count, GL_FLOAT, stride, ptr);
        break;
      }
      case AKind::AAttrib:
        base::patternFail("VertexArrays/VtxAr:(286,2)-(302,45)", "case");
    }
  }

  // 3. One multi-draw call per primitive mode, in ascending mode order.
  const ElemsPMap& ranges = va.elemsPMap();
  if (ranges.empty()) return;
  const auto draw = multiDrawArrays();
  for (const auto& [mode, e] : ranges) draw(mode, e.first_p.get(), e.count_p.get(), e.primcnt);
}

}  // namespace mesh
