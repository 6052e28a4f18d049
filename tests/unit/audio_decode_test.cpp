// The Ogg Vorbis decoder: the samples come in the background, in the same places
// as a plain whole-track decode puts them, holes become silence where the stream
// says, and every refusal has a reason.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "audio/bass.hpp"
#include "audio/ogg_encode.hpp"
#include "audio/track.hpp"

using namespace audio;
namespace fs = std::filesystem;

namespace {

struct Decoder : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("decode_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A 30 s stereo tone whose channels differ.
  std::string tone(const char* name, int64_t frames = 30 * 44100) {
    std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
      s[static_cast<size_t>(2 * i)] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
      s[static_cast<size_t>(2 * i + 1)] = static_cast<int16_t>(6000 * std::sin(static_cast<double>(i) * 0.031));
    }
    const std::string p = (dir / name).string();
    EXPECT_TRUE(writeOggVorbis(p, s, 2, 44100));
    return p;
  }
};

// The reference: libvorbisfile's samples one after another, the whole track at once.
std::vector<int16_t> plainDecode(const std::string& path) {
  OggVorbis_File vf;
  std::vector<int16_t> out;
  if (ov_fopen(path.c_str(), &vf) != 0) return out;
  char buf[16384];
  int bitstream = 0;
  for (long n; (n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &bitstream)) != 0;)
    if (n > 0) out.insert(out.end(), reinterpret_cast<int16_t*>(buf), reinterpret_cast<int16_t*>(buf + n));
  ov_clear(&vf);
  return out;
}

}  // namespace

TEST_F(Decoder, BackgroundDecodingGivesTheWholeTrackDecodeSampleForSample) {
  const std::string path = tone("a.ogg");
  const std::vector<int16_t> whole = plainDecode(path);
  DecodeError e;
  auto t = decodeOggFile(path, e);
  ASSERT_TRUE(t) << e.reason;
  ASSERT_EQ(t->frames() * 2, static_cast<int64_t>(whole.size()));  // the length comes from the headers
  // Read as a player does: each second as soon as it is ready, while decoding goes on.
  for (int64_t end = 44100; end <= t->frames() + 44099; end += 44100) {
    const int64_t to = std::min(end, t->frames());
    t->waitReady(to);
    ASSERT_GE(t->ready(), to);
    for (int64_t i = (end - 44100) * 2; i < to * 2; ++i)
      ASSERT_EQ(t->samples()[i], whole[static_cast<size_t>(i)]) << "sample " << i;
  }
}

TEST_F(Decoder, AHoleBecomesSilenceAndLaterSamplesKeepTheirPlaces) {
  const std::string path = tone("b.ogg");
  const std::vector<int16_t> whole = plainDecode(path);
  {  // 8 KB of garbage over a third of the file: several pages lost
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0, std::ios::end);
    const auto size = static_cast<long>(f.tellp());
    f.seekp(size / 3);
    std::mt19937 rng(7);
    for (int i = 0; i < 8192; ++i) f.put(static_cast<char>(rng()));
  }
  testing::internal::CaptureStderr();
  DecodeError e;
  auto t = decodeOggFile(path, e);
  ASSERT_TRUE(t) << e.reason;
  t->waitReady(t->frames());
  const std::string err = testing::internal::GetCapturedStderr();

  ASSERT_EQ(t->frames() * 2, static_cast<int64_t>(whole.size()));
  int64_t first = -1, last = -1, loud = 0;
  for (int64_t i = 0; i < t->frames(); ++i) {
    const bool same = t->samples()[2 * i] == whole[static_cast<size_t>(2 * i)] &&
                      t->samples()[2 * i + 1] == whole[static_cast<size_t>(2 * i + 1)];
    if (same) continue;
    if (first < 0) first = i;
    last = i;
    if (t->samples()[2 * i] != 0 || t->samples()[2 * i + 1] != 0) ++loud;
  }
  ASSERT_GT(first, 0);  // something was lost ...
  EXPECT_GT(last - first, 44100 / 2);
  EXPECT_LT(loud, 4096);  // ... and plays as silence, but for the block that meets the hole
  EXPECT_LT(last, t->frames() - 10 * 44100);  // the last 10 s and more sit exactly where they belong
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(path + ": damaged Ogg data"), std::string::npos) << err;
}

TEST_F(Decoder, RefusalsSayWhy) {
  const std::string garbage = (dir / "garbage.ogg").string();
  std::ofstream(garbage) << "this is not an ogg file";
  const std::string empty = (dir / "empty.ogg").string();
  std::ofstream{empty};
  const std::string wav = (dir / "sound.wav").string();
  std::ofstream(wav, std::ios::binary) << std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
  fs::create_directory(dir / "folder.ogg");
  std::vector<int16_t> mono(4410);
  const std::string monoLow = (dir / "mono.ogg").string();
  ASSERT_TRUE(writeOggVorbis(monoLow, mono, 1, 22050));
  struct Case {
    std::string path;
    int code;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {(dir / "missing.ogg").string(), BASS_ERROR_FILEOPEN, "cannot open: No such file or directory"},
      {(dir / "folder.ogg").string(), BASS_ERROR_FILEOPEN, "cannot open: Is a directory"},
      {garbage, BASS_ERROR_FILEFORM, "not an Ogg Vorbis stream"},
      {empty, BASS_ERROR_FILEFORM, "not an Ogg Vorbis stream"},
      {wav, BASS_ERROR_FILEFORM, "not an Ogg Vorbis stream"},
      {monoLow, BASS_ERROR_FORMAT, "44100 Hz stereo needed, the stream is 22050 Hz with 1 channel"},
  };
  for (const auto& c : cases) {
    DecodeError e;
    EXPECT_FALSE(decodeOggFile(c.path, e)) << c.path;
    EXPECT_EQ(e.code, c.code) << c.path;
    EXPECT_EQ(e.reason, c.reason) << c.path;
  }
}
