/*
 * Turns on vsync through a GLX swap-control extension of the current display. When none is
 * offered, frames fall back to keeping time through the pacer. chooseSwapControl prefers EXT over
 * MESA and MESA over SGI, whatever order the extension string lists them in. The file also keeps
 * the one window id and title that the focus helpers look up.
 */
#include "platform/vsync.hpp"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <iostream>

#include "gl/glcheck.hpp"
#include "gl/procs.hpp"
#include "platform/pacing.hpp"

namespace platform {

namespace {
// 0 stands for no window remembered; GLUT window ids start at 1, so myFindWindow treats 0 as none.
int ourWindow = 0;
std::string ourTitle;
}  // namespace

SwapControl chooseSwapControl(const std::string& ext) {
  if (gl::listsName(ext, "GLX_EXT_swap_control")) return SwapControl::EXT;
  if (gl::listsName(ext, "GLX_MESA_swap_control")) return SwapControl::MESA;
  if (gl::listsName(ext, "GLX_SGI_swap_control")) return SwapControl::SGI;
  return SwapControl::Unsupported;
}

void setVSync() {
  Display* dpy = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  std::string ext;
  // With no current display the extension string stays empty, and the pacing fallback is chosen.
  if (dpy) {
    const char* e = glXQueryExtensionsString(dpy, DefaultScreen(dpy));
    if (e) ext = e;
  }
  switch (chooseSwapControl(ext)) {
    case SwapControl::EXT:
      // The EXT entry takes the display and drawable and returns nothing. The MESA and SGI entries
      // take only the interval, and their results are not checked.
      gl::glProc<void (*)(Display*, GLXDrawable, int)>("glXSwapIntervalEXT")(dpy, drawable, 1);
      return;
    case SwapControl::MESA:
      gl::glProc<int (*)(unsigned)>("glXSwapIntervalMESA")(1);
      return;
    case SwapControl::SGI:
      gl::glProc<int (*)(int)>("glXSwapIntervalSGI")(1);
      return;
    case SwapControl::Unsupported:
      std::cout << "wglSwapInterval not supported :(" << std::endl;
      setFramePacing(true);  // nothing waits for a retrace: the frames keep time themselves
      return;
  }
}

void* c_wglGetProcAddress(const char* name) { return gl::getProcAddress(name); }

bool mkWglSwapInterval(void* entry, int32_t interval) {
  if (!entry) return false;
  return reinterpret_cast<int (*)(int)>(entry)(interval) == 0;
}

// Makes the given window current and raises it, then returns the window that was current before so
// the caller can restore it.
int c_SetFocus(int glutWindow) {
  int old = glutGetWindow();
  glutSetWindow(glutWindow);
  glutPopWindow();
  return old;
}

void setFocus(int glutWindow) { (void)c_SetFocus(glutWindow); }

bool c_SetForegroundWindow(int glutWindow) {
  c_SetFocus(glutWindow);
  return true;
}

void rememberWindow(int glutWindow, const std::string& title) {
  ourWindow = glutWindow;
  ourTitle = title;
}

std::optional<int> myFindWindow(const std::string& title) {
  // Only the remembered window is found, and only by its exact current title. windowFocusHack
  // replaces that title, so a later lookup by the old title fails.
  if (ourWindow != 0 && title == ourTitle) return ourWindow;
  return std::nullopt;
}

void windowFocusHack(const std::string& title) {
  auto w = myFindWindow(title);
  if (!w) {
    std::cout << "finding our top-level window failed :(" << std::endl;
    return;
  }
  const int old = c_SetFocus(*w);
  const char* newTitle = "this is the new title. oh, go and fuck yourself.";
  glutSetWindowTitle(newTitle);
  ourTitle = newTitle;
  // Makes the previously current window current again; an old value of 0, meaning no current
  // window, is left alone.
  if (old) glutSetWindow(old);
}

}  // namespace platform
