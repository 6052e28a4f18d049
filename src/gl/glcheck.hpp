// The GL version and extension checks: pure functions over the driver's strings, and
// the same checks asked of the current context.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gl {

const std::vector<std::string>& requiredExtensions1();
const std::vector<std::string>& requiredExtensions2();

// (major, minor) when the string begins with digits, "." and digits; else (-1, -1).
std::pair<int, int> parseGLVersion(const std::string& version);
bool versionAtLeast12(std::pair<int, int> v);
std::vector<std::string> splitExtensions(const std::string& extensions);
// Whether `name` is one of the white-space separated names of `list`.
bool listsName(const std::string& list, const std::string& name);
// The names of `required` missing from `offered`, in list order.
std::vector<std::string> missingExtensions(const std::vector<std::string>& required,
                                           const std::vector<std::string>& offered);
std::string missingExtensionsMessage(const std::vector<std::string>& missing);

struct GLCheck {
  std::optional<std::string> versionFailure;    // "OpenGL 1.2 required."
  bool npotSupported = false;                   // GL_ARB_texture_non_power_of_two
  bool multisampleSupported = false;            // GL_ARB_multisample
  std::optional<std::string> extensionFailure;  // first incomplete list only
};
GLCheck checkGL(const std::string& version, const std::string& extensions);

extern const char* const npotNotice;

// The checks above on the current context's GL_VERSION and GL_EXTENSIONS strings.
GLCheck checkCurrentGL();

// The current context's answers (GL_VERSION, GL_EXTENSIONS); false without a context.
bool hasExtension(const std::string& name);
bool versionAtLeast(int major, int minor);

}  // namespace gl
