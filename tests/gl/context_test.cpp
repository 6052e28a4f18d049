/*
 * Checks that a GL context is current: its version string is non-empty.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

TEST(GlContext, IsCurrent) {
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(std::string(v).empty());
}
