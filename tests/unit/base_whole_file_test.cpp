// Files read whole; output files written whole or not at all, never over a device, a
// folder or a dangling link.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/whole_file.hpp"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh directory from mkdtemp and removes it with everything in it afterwards,
// so the tests can count what is left behind.
struct OutputFile : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/output_file_XXXXXX";
    // mkdtemp replaces the XXXXXX in tmpl itself and returns nullptr on failure.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    // The whole stream buffer is copied, so zero bytes are kept.
    s << in.rdbuf();
    return s.str();
  }
  // Counts the directory's own entries without recursing, and the default iterator marks the end.
  size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }
};

TEST_F(OutputFile, WritesNewAndRegularFilesAndThroughLinks) {
  // Giving the length keeps the embedded zero byte, and an empty returned string means success.
  const std::string bytes("a\0b", 3);
  EXPECT_EQ(base::writeWholeFile((dir / "new").string(), bytes), "");
  EXPECT_EQ(read(dir / "new"), bytes);
  // The shorter write leaves no tail of the longer earlier content.
  EXPECT_EQ(base::writeWholeFile((dir / "new").string(), "shorter"), "");
  EXPECT_EQ(read(dir / "new"), "shorter");
  // A link stays a link; the file it names takes the bytes.
  fs::create_symlink("new", dir / "link");
  EXPECT_EQ(base::writeWholeFile((dir / "link").string(), "through"), "");
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(read(dir / "new"), "through");
  // Only the file and the link exist, so no other entry, such as a leftover temporary, remains.
  EXPECT_EQ(entries(), 2u);
  EXPECT_EQ(base::readWholeFile((dir / "link").string()).bytes, "through");
}

TEST_F(OutputFile, ReadsWholeFilesAndTellsWhyNot) {
  const std::string big(200000, 'x');
  ASSERT_EQ(base::writeWholeFile((dir / "big").string(), big), "");
  const base::WholeFile f = base::readWholeFile((dir / "big").string());
  EXPECT_EQ(f.bytes, big);
  EXPECT_EQ(f.openError + f.readError, 0);
  // A missing file fails at open with ENOENT, while a directory opens but fails at read with
  // EISDIR.
  EXPECT_EQ(base::readWholeFile((dir / "none").string()).openError, ENOENT);
  EXPECT_EQ(base::readWholeFile(dir.string()).readError, EISDIR);
}

TEST_F(OutputFile, RefusesWhatIsNoRegularFile) {
  fs::create_directory(dir / "folder");
  fs::create_symlink("nothing", dir / "dangling");
  // path | why it is refused up front | why the write fails
  const std::vector<std::array<std::string, 3>> cases = {
      {"/dev/full", "not a regular file", "not a regular file"},
      {"/dev/null", "not a regular file", "not a regular file"},
      {(dir / "folder").string(), "not a regular file", "not a regular file"},
      {(dir / "dangling").string(), "a link to no file", "a link to no file"},
      {"", "no file name", "no file name"},
      {(dir / "none" / "x").string(), "", "No such file or directory"},
  };
  // An empty refusal means outputRefusal finds no reason to refuse, and the write then fails with
  // the system's message for the missing parent directory.
  for (const auto& [path, refusal, cause] : cases) {
    EXPECT_EQ(base::outputRefusal(path), refusal) << path;
    EXPECT_EQ(base::writeWholeFile(path, "x"), cause) << path;
  }
  // After the refused writes, /dev/full is still a character device, the dangling link is still a
  // link, and the folder and link are the only entries.
  struct stat st {};
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  EXPECT_EQ(entries(), 2u);
}

}  // namespace
