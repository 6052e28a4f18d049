// Vsync through the GLX swap-control extensions, and the window-focus helpers.
#pragma once
#include <optional>
#include <string>

namespace host {

enum class SwapControl { Unsupported, EXT, MESA, SGI };
// The first swap-control extension in the GLX extension string (EXT, MESA, SGI).
SwapControl chooseSwapControl(const std::string& glxExtensions);

// Asks for a swap interval of 1 on the current context; prints
// "wglSwapInterval not supported :(" when no swap-control extension is offered.
void setVSync();

// The window-focus helpers (nothing in the program calls them): find our window
// by its title, raise it, give it a new title.
void rememberWindow(int glutWindow, const std::string& title);
std::optional<int> myFindWindow(const std::string& title);
void windowFocusHack(const std::string& title);

}  // namespace host
