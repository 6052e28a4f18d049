/*
 * Sets up one GLUT window and passes its events to the program. initGL creates the window, stores
 * the GL check results in the two cells, and keeps the caller's display and input handlers in
 * namespace-level variables. It then registers small static trampolines with GLUT, runs init and
 * enters the main loop. Each trampoline runs its work under runGuarded, and the key, special-key
 * and mouse trampolines all go through onKey. An ErrorCall raised inside initGL's try block comes
 * back as its message.
 */
#include "platform/glwindow.hpp"

#include <GL/freeglut.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdarg>
#include <cstdio>
#include <iostream>

#include "base/cell.hpp"
#include "base/failure.hpp"
#include "gl/glcheck.hpp"
#include "platform/pacing.hpp"
#include "platform/vsync.hpp"
#include "platform/window.hpp"

namespace platform {

using namespace base;

namespace {
// Empty until initGL stores the check results, so until then both queries answer false through
// value_or.
Cell<std::optional<bool>> npotCell, multisampleCell;

// The handlers GLUT calls; each one runs under its own outermost guard.
Action displayHook;
KeyboardCallback keyboardCb;
MouseClickCallback mouseclickCb;
MouseMoveCallback mousemoveCb;

// Called only from inside GLUT keyboard and mouse callbacks, where glutGetModifiers is allowed to
// be called.
Modifiers modifiers() {
  int m = glutGetModifiers();
  return {(m & GLUT_ACTIVE_SHIFT) != 0, (m & GLUT_ACTIVE_CTRL) != 0, (m & GLUT_ACTIVE_ALT) != 0};
}

// Shared path for key, special-key and mouse-button events. The handler updates the shared key
// state, then calls the caller's keyboard and click callbacks with GLUT's window coordinates as
// the position.
void onKey(const Key& k, KeyStateUD s, int x, int y) {
  runGuarded([&] { keyboardMouseHandler(k, s, modifiers(), {x, y}, keyboardCb, mouseclickCb); });
}

void onDisplay() {
  runGuarded([] {
    if (displayHook) displayHook();
  });
}
// Records the new size so the viewport and aspect follow the window, then asks for a redraw at
// that size.
void onReshape(int w, int h) {
  runGuarded([&] {
    setWindowResolution(w, h);
    glutPostRedisplay();
  });
}
void onKeyboard(unsigned char c, int x, int y) { onKey(CharKey{c}, KeyStateUD::Down, x, y); }
void onKeyboardUp(unsigned char c, int x, int y) { onKey(CharKey{c}, KeyStateUD::Up, x, y); }
void onSpecial(int k, int x, int y) { onKey(SpecialKey{k}, KeyStateUD::Down, x, y); }
void onSpecialUp(int k, int x, int y) { onKey(SpecialKey{k}, KeyStateUD::Up, x, y); }
// Button numbers 3 and 4 are mapped to the wheel. Any other unknown number becomes Other and keeps
// its raw value in MouseKey::number, which keyText prints.
void onMouse(int button, int state, int x, int y) {
  MouseButton b = button == GLUT_LEFT_BUTTON     ? MouseButton::Left
                  : button == GLUT_MIDDLE_BUTTON ? MouseButton::Middle
                  : button == GLUT_RIGHT_BUTTON  ? MouseButton::Right
                  : button == 3                  ? MouseButton::WheelUp
                  : button == 4                  ? MouseButton::WheelDown
                                                 : MouseButton::Other;
  onKey(MouseKey{b, button}, state == GLUT_DOWN ? KeyStateUD::Down : KeyStateUD::Up, x, y);
}
// Motion with a button held passes true, passive motion passes false. Both are registered only
// when a move callback was given, so mousemoveCb is never empty here.
void onMotion(int x, int y) {
  runGuarded([&] { mousemoveCb(true, getKeyState(), {x, y}); });
}
void onPassiveMotion(int x, int y) {
  runGuarded([&] { mousemoveCb(false, getKeyState(), {x, y}); });
}

// GLUT's own fatal errors (no display, no visual) end the process in the
// program's failure form instead of GLUT's; nothing may unwind through GLUT.
void onGlutError(const char* fmt, va_list ap) {
  // Longer messages are cut to 1023 characters, and vsnprintf always ends the buffer with a
  // terminator.
  char msg[1024];
  std::vsnprintf(msg, sizeof msg, fmt, ap);
  failAndExit(msg);
}
}  // namespace

// The GL driver that the window's context loaded stays loaded until the process
// ends: nothing is released at the end, and the driver's threads and memory must
// not lose their code (or their owner's name) while the process goes down.
void keepGLDriverLoaded() {
  // Walks every loaded shared object and reopens the driver libraries, matched by name.
  // RTLD_NOLOAD loads nothing new, and RTLD_NODELETE keeps the library mapped after any later
  // dlclose. The returned handle is not kept, because the flag alone has the effect.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // The main program's entry may have a null or empty name; either becomes an empty string
        // that matches neither pattern.
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find("_dri.so") != std::string::npos || name.find("libgallium") != std::string::npos)
          dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        // Returning 0 continues the walk over all remaining objects.
        return 0;
      },
      nullptr);
}

bool npotSupported() { return npotCell.read().value_or(false); }
bool multisampleSupported() { return multisampleCell.read().value_or(false); }

// Posting a redisplay before the swap makes GLUT call onDisplay again on the next loop turn, so
// frames run continuously. Pacing then sleeps after the swap when it is on.
void endFrame() {
  glutPostRedisplay();
  glutSwapBuffers();
  paceFrame();
}

// The GLUT callbacks are registered only after the GL checks, so a failing check returns its
// message before any handler can run.
std::optional<std::string> initGL(std::optional<std::pair<int, int>> size, const std::string& title,
                                  const Action& init, const Action& display, const KeyboardCallback& keyboard,
                                  const MouseClickCallback& mouseclick, const MouseMoveCallback& mousemove) {
  try {
    // glutInit needs a writable argc and argv. A one-entry list gives it a program name and no
    // options.
    char name[] = "glframework";
    char* argv[] = {name, nullptr};
    int argc = 1;
    // Set before glutInit so that glutInit's own failures, such as having no display, already go
    // through onGlutError.
    glutInitErrorFunc(onGlutError);
    glutInit(&argc, argv);
    // With no size requested, the window takes the screen's size and is switched to full screen
    // below.
    int w = size ? size->first : glutGet(GLUT_SCREEN_WIDTH);
    int h = size ? size->second : glutGet(GLUT_SCREEN_HEIGHT);
    glutInitDisplayMode(GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH | GLUT_DOUBLE);
    glutInitWindowSize(w, h);
    // Set before the window is created so that anything reading the resolution before the first
    // reshape sees the requested size.
    setWindowResolution(w, h);
    int win = glutCreateWindow(title.c_str());
    // Called right after creation, when the new context has loaded its driver libraries.
    keepGLDriverLoaded();
    rememberWindow(win, title);
    glDrawBuffer(GL_BACK);
    if (!size) glutFullScreen();
    // Hides the cursor and moves it to (-1, -1), just outside the window's drawing area.
    glutSetCursor(GLUT_CURSOR_NONE);
    glutWarpPointer(-1, -1);

    // The checks run on the context that glutCreateWindow made current. A version failure leaves
    // before any flag is stored, missing NPOT support only prints a notice, and an extension
    // failure leaves after both flags are stored.
    gl::GLCheck check = gl::checkCurrentGL();
    if (check.versionFailure) errorCall(*check.versionFailure);
    npotCell.replace(check.npotSupported);
    if (!check.npotSupported) std::cout << gl::npotNotice << std::endl;
    multisampleCell.replace(check.multisampleSupported);
    if (check.extensionFailure) errorCall(*check.extensionFailure);

    displayHook = display;
    keyboardCb = keyboard;
    mouseclickCb = mouseclick;
    mousemoveCb = mousemove;
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutKeyboardUpFunc(onKeyboardUp);
    glutSpecialFunc(onSpecial);
    glutSpecialUpFunc(onSpecialUp);
    glutMouseFunc(onMouse);
    // Without a move callback no motion handlers are registered, so the empty callback is never
    // called.
    if (mousemove) {
      glutMotionFunc(onMotion);
      glutPassiveMotionFunc(onPassiveMotion);
    }
    if (init) init();
    glutMainLoop();
    // Reached only if the GLUT main loop returns.
    return std::nullopt;
  } catch (const ErrorCall& e) {
    // Only ErrorCall becomes a message; any other exception passes through to the caller.
    return std::string(e.what());
  }
}

}  // namespace platform
