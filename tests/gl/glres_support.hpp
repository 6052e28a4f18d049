// Shared helpers of the GL resource tests: a scratch demo directory (with our shader
// folder and a Data/ folder for generated pictures) and the program list of the demo.
#pragma once
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gl/assets.hpp"
#include "gl/shaders.hpp"

namespace glres {

inline std::vector<std::string> programNames() { return gl::programNames(); }

// A fresh directory that becomes the working directory: "Shaders" links to demo/Shaders,
// "Data/" is empty. The previous working directory comes back at the end.
class ScratchDemoDir {
 public:
  ScratchDemoDir() {
    old_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/modularis-glres-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::create_directory(dir_ / "Data");
    std::filesystem::create_directory_symlink(std::filesystem::path(DEMO_SOURCE_DIR) / "Shaders", dir_ / "Shaders");
    std::filesystem::current_path(dir_);
  }
  ~ScratchDemoDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path old_, dir_;
};

// Writes a PNG of w x h pixels with c channels into Data/ of the working directory.
inline void writeDataPng(const std::string& name, int w, int h, int c, const std::vector<uint8_t>& px) {
  ASSERT_EQ(px.size(), static_cast<std::size_t>(w * h * c));
  ASSERT_NE(stbi_write_png(("Data/" + name).c_str(), w, h, c, px.data(), w * c), 0);
}

// Compiles and links the 13 programs from demo/Shaders; true when all linked.
inline bool loadAndLinkAll() {
  const gl::ProgramDefs defs = gl::programDefsOf(programNames());
  gl::loadShaders(gl::vertexShaderNames(defs), gl::fragmentShaderNames(defs));
  return gl::link(defs);
}

// loadAndLinkAll in a scratch demo directory, with what the compiler and linker report
// on standard output caught: whether all linked, and the reports.
struct LinkResult {
  bool allLinked = false;
  std::string log;
};
inline LinkResult linkAllInScratchDir() {
  ScratchDemoDir dir;
  ::testing::internal::CaptureStdout();
  const bool ok = loadAndLinkAll();
  return {ok, ::testing::internal::GetCapturedStdout()};
}

// The 13 programs of demo/Shaders for tests that draw with them: compiled and linked
// once per process, the reports shown only when a program does not link (a fatal
// failure of the calling test). Linking other programs adds to the table and takes
// nothing from it.
inline void linkDemoPrograms() {
  static bool done = false;
  if (done && gl::linkedPrograms()->count("noiz256")) return;
  const LinkResult r = linkAllInScratchDir();
  ASSERT_TRUE(r.allLinked) << r.log;
  done = true;
}

}  // namespace glres
