// The GL-resource part of start-up on its own, for end-to-end runs: in the working
// directory it loads the textures named on the command line from Data/, compiles the
// 13 programs from Shaders/ and links them, as the demo's init action does, inside the
// outermost failure guard. With --make-png <path> it only writes a small picture. Prints "shaders linked ok" when every program linked.
#include <GL/freeglut.h>
#include <stb/stb_image_write.h>

#include <iostream>
#include <string>
#include <vector>

#include "gl/assets.hpp"
#include "gl/shaders.hpp"
#include "gl/textures.hpp"
#include "base/failure.hpp"
#include "platform/glwindow.hpp"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--make-png") {  // a 3 x 2 RGB picture for the runs
    const unsigned char px[18] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180};
    return stbi_write_png(argv[2], 3, 2, 3, px, 9) ? 0 : 1;
  }
  base::setProgramName(argv[0]);
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(64, 64);
  glutCreateWindow("glres startup");
  platform::keepGLDriverLoaded();
  glutHideWindow();
  const std::vector<std::string> textures(argv + 1, argv + argc);
  base::runGuarded([&] {
    gl::loadAllTextures(textures);
    const gl::ProgramDefs defs = gl::programDefsOf(gl::programNames());
    gl::loadShaders(gl::vertexShaderNames(defs), gl::fragmentShaderNames(defs));
    if (gl::link(defs)) std::cout << "shaders linked ok" << std::endl;
  });
  return 0;
}
