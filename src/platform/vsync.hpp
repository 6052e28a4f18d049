// Vsync through the GLX swap-control extensions, and the window-focus helpers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class SwapControl { Unsupported, EXT, MESA, SGI };
// The first swap-control extension in the GLX extension string (EXT, MESA, SGI).
SwapControl chooseSwapControl(const std::string& glxExtensions);

// Asks for a swap interval of 1 on the current context; prints
// "wglSwapInterval not supported :(" when no swap-control extension is offered.
void setVSync();

// A GL/GLX extension entry point of the current context by name (never trusted
// for availability: Mesa answers every name).
void* c_wglGetProcAddress(const char* name);
// Calls a swap-interval entry of the int(int) form (GLX_SGI/GLX_MESA); true when it answers 0 (success).
bool mkWglSwapInterval(void* entry, int32_t interval);

// The window-focus helpers (nothing in the program calls them): find our window
// by its title, raise it, give it a new title.
void rememberWindow(int glutWindow, const std::string& title);
std::optional<int> myFindWindow(const std::string& title);
void windowFocusHack(const std::string& title);
int c_SetFocus(int glutWindow);  // the window that was current before
void setFocus(int glutWindow);
bool c_SetForegroundWindow(int glutWindow);

}  // namespace platform
