#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/datafiles.hpp"
#include "base/failure.hpp"
#include "gl/data_image.hpp"

namespace fs = std::filesystem;

namespace {
struct InTempDir : ::testing::Test {
  fs::path old, dir;
  void SetUp() override {
    old = fs::current_path();
    dir = fs::temp_directory_path() / ("datafiles_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Data");
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(old);
    fs::remove_all(dir);
    base::setProgramName("unit_tests");
  }
};

// Runs f expecting the exit request with status 1 and the given stdout.
void expectExit(const std::function<void()>& f, const std::string& out) {
  testing::internal::CaptureStdout();
  int status = -1;
  try {
    f();
  } catch (const base::ExitRequest& e) {
    status = e.status;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), out);
  EXPECT_EQ(status, 1);
}
}  // namespace

TEST_F(InTempDir, DemoDirectoryCheck) {
  std::ofstream("app.exe") << "x";
  fs::create_directory("modularis");
  for (const char* invoked : {"./app.exe", "C:\\x\\app.exe", "../x/app.exe", "app.exe"}) {
    base::setProgramName(invoked);
    EXPECT_NO_THROW(base::demoDirInit()) << invoked;
  }
  // Not there, or a directory of that name: the fatal line and status 1.
  for (const char* invoked : {"/elsewhere/other", "./modularis"}) {
    base::setProgramName(invoked);
    expectExit([] { base::demoDirInit(); }, "fatal error: demo directory not found\n");
  }
}

TEST_F(InTempDir, DataFilesAndTheirFailures) {
  std::ofstream("Data/three.bin", std::ios::binary) << "abc";
  std::ofstream("Data/empty.bin", std::ios::binary);
  EXPECT_EQ(base::loadFileBS("three.bin"), (std::vector<uint8_t>{'a', 'b', 'c'}));
  auto [n, block] = base::loadFilePtr("empty.bin");
  EXPECT_EQ(n, 0);
  std::free(block);
  auto [n3, block3] = base::loadFilePtr("three.bin");
  EXPECT_EQ(n3, 3);
  EXPECT_EQ(std::memcmp(block3, "abc", 3), 0);
  std::free(block3);
  std::FILE* f = base::seekFile("three.bin");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), 'a');
  std::fclose(f);
  expectExit([] { base::loadFileBS("nope.png"); }, "file not found: nope.png\n");
  expectExit([] { base::loadFilePtr("nope.png"); }, "file not found: nope.png\n");
  expectExit([] { base::seekFile("nope.png"); }, "file not found: nope.png\n");
  fs::create_directory("Data/adir");
  expectExit([] { base::loadFileBS("adir"); }, "file not found: adir\n");
}

TEST_F(InTempDir, ImagesDecodeOrFailWithFromRight) {
  // A 2x1 grey-scale PGM: one channel as stored, three when asked for.
  std::ofstream("Data/g.pgm", std::ios::binary) << "P5\n2 1\n255\n" << '\x10' << '\x20';
  gl::Image g = gl::files::loadImage("g.pgm");
  EXPECT_EQ(g.components, 1);
  EXPECT_EQ(g.width, 2);
  EXPECT_EQ(gl::files::loadImage_p(3, "g.pgm").components, 3);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  try {
    gl::files::loadImage("missing.png");
    FAIL();
  } catch (const base::Failure& e) {
    EXPECT_NE(std::string(e.what()).find("Files/Basic:26"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("fromRight"), std::string::npos);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no "file not found" line
  // One line on stderr names the picture and what was wrong.
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind(base::programName() + ": ./Data/missing.png: ", 0), 0u) << err;
  EXPECT_NE(err.find("does not exist"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Pictures decoded ahead on worker threads come out in list order; a broken one
// fails when its turn comes, after the ones before it, naming its path and the reason.
TEST_F(InTempDir, PicturesAheadKeepListOrder) {
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    names.push_back("p" + std::to_string(i) + ".pgm");
    std::ofstream("Data/" + names.back(), std::ios::binary) << "P5\n" << i + 1 << " 1\n255\n" << std::string(i + 1, 'x');
  }
  std::ofstream("Data/p7.pgm", std::ios::binary) << "not a picture";
  testing::internal::CaptureStderr();
  gl::files::PicturesAhead pictures(names);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(pictures.take(i).width, static_cast<int>(i) + 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // nothing said before its turn
  testing::internal::CaptureStderr();
  EXPECT_THROW(pictures.take(7), base::Failure);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            base::programName() + ": ./Data/p7.pgm: cannot decode the picture: unknown image type\n");
  EXPECT_EQ(pictures.take(11).width, 12);  // the rest is still there
}

// Decoding runs a few pictures ahead of take and no further, whatever waits; a picture
// wider or higher than the largest side given is refused, named with both sizes.
TEST_F(InTempDir, PicturesAheadStayFewAndWithinTheLargestSide) {
  using gl::files::PicturesAhead;
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    names.push_back("p" + std::to_string(i) + ".pgm");
    std::ofstream("Data/" + names.back(), std::ios::binary) << "P5\n" << i + 1 << " 1\n255\n" << std::string(i + 1, 'x');
  }
  PicturesAhead pictures(names, 0, 6);
  auto settle = [&](std::size_t want) {  // until the workers have taken up `want`, then a little longer
    for (int k = 0; k < 200 && pictures.started() < want; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };
  settle(PicturesAhead::kAhead);
  EXPECT_EQ(pictures.started(), PicturesAhead::kAhead);
  EXPECT_EQ(pictures.take(0).width, 1);
  EXPECT_EQ(pictures.started(), PicturesAhead::kAhead);  // picture 0 in the caller's hands still counts
  EXPECT_EQ(pictures.take(5).width, 6);                  // 6 wide: the largest allowed
  settle(5 + PicturesAhead::kAhead);
  EXPECT_EQ(pictures.started(), 5 + PicturesAhead::kAhead);
  testing::internal::CaptureStderr();
  EXPECT_THROW(pictures.take(6), base::Failure);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            base::programName() + ": ./Data/p6.pgm: the picture is 7x1, the GL's largest texture is 6x6\n");
}
