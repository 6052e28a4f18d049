// Entry of the GL tests: one hidden GLUT window gives every test a current context.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "platform/window.hpp"
#include "platform/glwindow.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_ALPHA);
  glutInitWindowSize(256, 256);
  glutCreateWindow("gl tests");
  platform::keepGLDriverLoaded();
  glutHideWindow();
  platform::setWindowResolution(256, 256);
  return RUN_ALL_TESTS();
}
