/*
 * Checks an OpenGL context's version string and extension list against what the demo needs.
 * checkGL is the pure core: it parses the major.minor prefix and stops with a version failure
 * below 1.2. Otherwise it records the two optional features and reports the first required list
 * that has any extension absent. checkCurrentGL, hasExtension and versionAtLeast feed it, or its
 * parsers, the live context's strings.
 */
#include "gl/glcheck.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace gl {

// The two lists are checked in order, and only the first list with absent names is reported.
const std::vector<std::string>& requiredExtensions1() {
  static const std::vector<std::string> names = {
    "GL_ARB_texture_cube_map", "GL_ARB_multitexture", "GL_ARB_texture_env_combine", "GL_ARB_texture_env_dot3",
    "GL_EXT_multi_draw_arrays"};
  return names;
}
const std::vector<std::string>& requiredExtensions2() {
  static const std::vector<std::string> names = {
    "GL_ARB_shader_objects", "GL_ARB_vertex_program", "GL_ARB_fragment_program",
    "GL_ARB_vertex_shader",  "GL_ARB_fragment_shader", "GL_ARB_shading_language_100"};
  return names;
}

const char* const npotNotice = "Fuck, non-power-of-two textures not allowed. Stupid stupid...";

namespace {
// Decimal digits at s[i..] as an int (saturating); advances i. -1 if none.
int digits(const std::string& s, size_t& i) {
  size_t start = i;
  long long v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    // Saturates at 1000000000 so that a long digit run cannot overflow the cast to int. Example:
    // "99999999999" gives 1000000000.
    v = std::min<long long>(v * 10 + (s[i] - '0'), 1000000000);
    ++i;
  }
  // Returns -1 when s[i] is not a digit, and i is left unchanged.
  return i == start ? -1 : static_cast<int>(v);
}
}  // namespace

std::pair<int, int> parseGLVersion(const std::string& version) {
  size_t i = 0;
  int major = digits(version, i);
  // Example: "2.1.2 Mesa" gives (2, 1) and the rest is ignored. "2" or "abc" gives (-1, -1).
  if (major < 0 || i >= version.size() || version[i] != '.') return {-1, -1};
  ++i;
  int minor = digits(version, i);
  if (minor < 0) return {-1, -1};
  return {major, minor};
}

// The unparsed pair (-1, -1) fails here, so an unreadable version counts as too old.
bool versionAtLeast12(std::pair<int, int> v) { return v.first > 1 || (v.first == 1 && v.second >= 2); }

std::vector<std::string> splitExtensions(const std::string& extensions) {
  std::vector<std::string> out;
  std::istringstream in(extensions);
  std::string name;
  while (in >> name) out.push_back(name);
  return out;
}

bool listsName(const std::string& list, const std::string& name) {
  std::istringstream in(list);
  std::string n;
  // Matches whole names only. "GL_ARB_multitexture" does not match a longer name that merely
  // contains it.
  while (in >> n)
    if (n == name) return true;
  return false;
}

std::vector<std::string> missingExtensions(const std::vector<std::string>& required,
                                           const std::vector<std::string>& offered) {
  std::vector<std::string> out;
  for (const auto& r : required)
    if (std::find(offered.begin(), offered.end(), r) == offered.end()) out.push_back(r);
  return out;
}

std::string missingExtensionsMessage(const std::vector<std::string>& missing) {
  std::string msg = "The following OpenGL extensions are required but not supported: \n";
  // Example: missing {"A", "B"} ends the message with "\nA, B.".
  for (size_t i = 0; i < missing.size(); ++i) msg += (i ? ", " : "") + missing[i];
  return msg + ".";
}

GLCheck checkGL(const std::string& version, const std::string& extensions) {
  GLCheck r;
  // The early return leaves both feature flags false and extensionFailure empty.
  if (!versionAtLeast12(parseGLVersion(version))) {
    r.versionFailure = "OpenGL 1.2 required.";
    return r;
  }
  auto names = splitExtensions(extensions);
  auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
  // The optional features are recorded even when a required extension is absent.
  r.npotSupported = has("GL_ARB_texture_non_power_of_two");
  r.multisampleSupported = has("GL_ARB_multisample");
  for (const auto* list : {&requiredExtensions1(), &requiredExtensions2()}) {
    auto missing = missingExtensions(*list, names);
    if (!missing.empty()) {
      r.extensionFailure = missingExtensionsMessage(missing);
      break;
    }
  }
  return r;
}

namespace {
std::string contextString(GLenum name) {
  const GLubyte* s = glGetString(name);
  // A null answer from glGetString becomes the empty string, which parses as (-1, -1) and lists no
  // extensions.
  return s ? reinterpret_cast<const char*>(s) : "";
}
}  // namespace

GLCheck checkCurrentGL() { return checkGL(contextString(GL_VERSION), contextString(GL_EXTENSIONS)); }

bool hasExtension(const std::string& name) { return listsName(contextString(GL_EXTENSIONS), name); }

bool versionAtLeast(int major, int minor) {
  const auto [ma, mi] = parseGLVersion(contextString(GL_VERSION));
  // For an unparsed version ma is -1, so every request with a major of 0 or more fails.
  return ma > major || (ma == major && mi >= minor);
}

}  // namespace gl
