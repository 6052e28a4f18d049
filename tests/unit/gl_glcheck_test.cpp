// The window set-up's GL checks over driver strings, and the swap-control choice.
#include <gtest/gtest.h>

#include "gl/glcheck.hpp"
#include "platform/vsync.hpp"

namespace {
// Joins names into a driver-style extension string, with each name followed by a space.
std::string all(const std::vector<std::string>& a, const std::vector<std::string>& b = {}) {
  std::string s;
  for (const auto& n : a) s += n + " ";
  for (const auto& n : b) s += n + " ";
  return s;
}
// std::erase removes every occurrence of each dropped name.
std::vector<std::string> without(std::vector<std::string> v, std::initializer_list<const char*> drop) {
  for (const char* d : drop) std::erase(v, d);
  return v;
}
// Both required lists plus the two optional names, so the extension check passes and both optional
// flags are set.
std::string extAll() {
  return all(gl::requiredExtensions1(), gl::requiredExtensions2()) +
         "GL_ARB_texture_non_power_of_two GL_ARB_multisample";
}
}  // namespace

TEST(GLCheck, Versions) {
  // Version strings must begin with major.minor digits. "2" with no minor fails, and so does a
  // leading word. Text after the number is ignored. "10.0" passes, so the comparison is numeric,
  // not textual.
  struct { const char* v; bool ok; } cases[] = {
      {"1.1.0", false}, {"1.2.1", true}, {"2.0.3", true}, {"4.5 (Compatibility Profile) Mesa 22.3.6", true},
      {"1.2", true},    {"0.9", false},  {"OpenGL 2.0", false}, {"2", false}, {"2.x", false}, {"", false},
      {"10.0", true},
  };
  for (auto c : cases) {
    auto r = gl::checkGL(c.v, extAll());
    EXPECT_EQ(!r.versionFailure, c.ok) << c.v;
    if (!c.ok) {
      // Every version failure gives the same fixed message.
      EXPECT_EQ(*r.versionFailure, "OpenGL 1.2 required.");
    }
  }
  // Only major and minor are returned; the release number is dropped.
  EXPECT_EQ(gl::parseGLVersion("3.10.2"), std::make_pair(3, 10));
}

TEST(GLCheck, MissingExtensionsOfTheFirstIncompleteList) {
  auto r = gl::checkGL("2.1", extAll());
  EXPECT_FALSE(r.versionFailure);
  EXPECT_FALSE(r.extensionFailure);
  // These flags come from the optional names appended by extAll.
  EXPECT_TRUE(r.npotSupported);
  EXPECT_TRUE(r.multisampleSupported);

  r = gl::checkGL("2.1", all(gl::requiredExtensions1(),
                               without(gl::requiredExtensions2(), {"GL_ARB_vertex_shader", "GL_ARB_fragment_shader"})));
  ASSERT_TRUE(r.extensionFailure);
  // Missing names appear in list order, joined by ", " and ended with a period.
  EXPECT_EQ(*r.extensionFailure,
            "The following OpenGL extensions are required but not supported: \n"
            "GL_ARB_vertex_shader, GL_ARB_fragment_shader.");
  // Without GL_ARB_texture_non_power_of_two in the string, npotSupported is false even though the
  // required check failed for other reasons.
  EXPECT_FALSE(r.npotSupported);

  // Both lists incomplete: only the first list's missing name is named.
  r = gl::checkGL("2.1", all(without(gl::requiredExtensions1(), {"GL_ARB_multitexture"}),
                               without(gl::requiredExtensions2(), {"GL_ARB_shader_objects"})));
  ASSERT_TRUE(r.extensionFailure);
  EXPECT_EQ(*r.extensionFailure,
            "The following OpenGL extensions are required but not supported: \nGL_ARB_multitexture.");

  // Names match whole: a longer name does not stand in for a shorter one.
  r = gl::checkGL("2.1", "GL_ARB_texture_cube_map_array\tGL_ARB_multitexture\n");
  ASSERT_TRUE(r.extensionFailure);
  EXPECT_NE(r.extensionFailure->find("GL_ARB_texture_cube_map,"), std::string::npos);
}

TEST(Vsync, SwapControlChoice) {
  using platform::SwapControl;
  // EXT wins over SGI and MESA wins over SGI. The swap_control_tear name does not count as EXT.
  struct { const char* ext; SwapControl c; } cases[] = {
      {"GLX_ARB_create_context GLX_EXT_swap_control GLX_SGI_swap_control", SwapControl::EXT},
      {"GLX_SGI_swap_control GLX_MESA_swap_control", SwapControl::MESA},
      {"GLX_SGI_swap_control", SwapControl::SGI},
      {"GLX_EXT_swap_control_tear", SwapControl::Unsupported},
      {"", SwapControl::Unsupported},
  };
  for (auto c : cases) EXPECT_EQ(platform::chooseSwapControl(c.ext), c.c) << c.ext;
}
