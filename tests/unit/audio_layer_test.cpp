// Our sound layer on the silent device, with a generated Ogg Vorbis fixture and
// an injected monotonic clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "audio/bass.hpp"
#include "audio/monotonic.hpp"
#include "audio/ogg_encode.hpp"

using namespace audio;

namespace {
int64_t fakeNs = 0;
int64_t fakeClock() { return fakeNs; }

std::vector<int16_t> tone(int64_t frames, int channels) {
  std::vector<int16_t> s(static_cast<size_t>(frames * channels));
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(i * channels + c)] = static_cast<int16_t>(8000 * std::sin(i * 0.05 + c));
  return s;
}

struct SoundLayer : ::testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    fakeNs = 1000;
    setMonotonicClock(&fakeClock);
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));  // device 0: silent, on every machine
  }
  void TearDown() override {
    BASS_Free();
    setMonotonicClock(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::string fixture(const char* name, int64_t frames, int channels = 2, long rate = 44100) {
    std::string p = (dir / name).string();
    EXPECT_TRUE(writeOggVorbis(p, tone(frames, channels), channels, rate));
    return p;
  }
  static void advanceMs(int64_t ms) { fakeNs += ms * 1000000; }
};
}  // namespace

TEST_F(SoundLayer, StreamHasTheExactLengthInBytes) {
  const int64_t frames = 44100 + 12345;
  HSTREAM h = BASS_StreamCreateFile(0, fixture("a.ogg", frames).c_str(), 0, 0, BASS_SAMPLE_LOOP);
  ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
  EXPECT_EQ(BASS_ChannelGetLength(h), static_cast<QWORD>(frames * 4));
  EXPECT_DOUBLE_EQ(BASS_ChannelBytes2Seconds(h, 176400), 1.0);
  EXPECT_EQ(BASS_ChannelGetPosition(h), 0u);
}

TEST_F(SoundLayer, SilentDeviceRunsPausesSeeksAndWrapsOnTheMonotonicClock) {
  const int64_t frames = 2 * 44100;  // 2 s
  HSTREAM h = BASS_StreamCreateFile(0, fixture("b.ogg", frames).c_str(), 0, 0, BASS_SAMPLE_LOOP);
  ASSERT_NE(h, 0u);
  advanceMs(500);  // not playing yet: no movement
  EXPECT_EQ(BASS_ChannelGetPosition(h), 0u);
  ASSERT_TRUE(BASS_ChannelPlay(h, 0));
  advanceMs(1000);
  EXPECT_EQ(BASS_ChannelGetPosition(h), 176400u);
  fakeNs += 1;  // smooth: 1 ns is not yet a frame; 22676 ns are one frame
  EXPECT_EQ(BASS_ChannelGetPosition(h), 176400u);
  fakeNs += 22675;
  EXPECT_EQ(BASS_ChannelGetPosition(h), 176404u);
  ASSERT_TRUE(BASS_ChannelPause(h));
  const QWORD paused = BASS_ChannelGetPosition(h);
  advanceMs(3000);
  EXPECT_EQ(BASS_ChannelGetPosition(h), paused);
  EXPECT_FALSE(BASS_ChannelPause(h));  // not playing
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOPLAY);
  ASSERT_TRUE(BASS_ChannelSetPosition(h, 4 * 66150));  // seek to 1.5 s while paused
  EXPECT_EQ(BASS_ChannelGetPosition(h), 4u * 66150u);
  ASSERT_TRUE(BASS_ChannelPlay(h, 0));
  advanceMs(250);
  EXPECT_EQ(BASS_ChannelGetPosition(h), 4u * (66150u + 11025u));
  advanceMs(500);  // 1.5 + 0.75 = 2.25 s: wrapped to 0.25 s
  EXPECT_EQ(BASS_ChannelGetPosition(h), 4u * 11025u);
  ASSERT_TRUE(BASS_ChannelSetPosition(h, 0));  // seek while playing
  advanceMs(100);
  EXPECT_EQ(BASS_ChannelGetPosition(h), 4u * 4410u);
  advanceMs(10 * 2000);  // ten whole loops later: the same place
  EXPECT_EQ(BASS_ChannelGetPosition(h), 4u * 4410u);
}

TEST_F(SoundLayer, WithoutLoopTheStreamStopsAtItsEnd) {
  HSTREAM h = BASS_StreamCreateFile(0, fixture("c.ogg", 44100).c_str(), 0, 0, 0);
  ASSERT_NE(h, 0u);
  BASS_ChannelPlay(h, 0);
  advanceMs(1500);
  EXPECT_EQ(BASS_ChannelGetPosition(h), 176400u);
}

TEST_F(SoundLayer, RefusesWhatItCannotPlay) {
  struct Case {
    std::string path;
    int error;
  };
  std::string garbage = (dir / "garbage.ogg").string();
  std::ofstream(garbage) << "this is not an ogg file";
  std::vector<Case> cases = {
      {fixture("mono.ogg", 4410, 1), BASS_ERROR_FORMAT},
      {fixture("rate.ogg", 2205, 2, 22050), BASS_ERROR_FORMAT},
      {(dir / "missing.ogg").string(), BASS_ERROR_FILEOPEN},
      {garbage, BASS_ERROR_FILEFORM},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BASS_StreamCreateFile(0, c.path.c_str(), 0, 0, BASS_SAMPLE_LOOP), 0u) << c.path;
    EXPECT_EQ(BASS_ErrorGetCode(), c.error) << c.path;
    EXPECT_FALSE(streamErrorText().empty()) << c.path;  // and a reason in words
  }
  EXPECT_EQ(BASS_StreamCreateFile(1, garbage.c_str(), 0, 0, 0), 0u);  // memory without a length
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  EXPECT_FALSE(BASS_ChannelSetPosition(12345, 0));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(SoundLayer, SeekPastTheEndIsRefused) {
  HSTREAM h = BASS_StreamCreateFile(0, fixture("d.ogg", 44100).c_str(), 0, 0, BASS_SAMPLE_LOOP);
  ASSERT_NE(h, 0u);
  EXPECT_FALSE(BASS_ChannelSetPosition(h, 176400));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_POSITION);
  EXPECT_FALSE(BASS_ChannelSetPosition(h, static_cast<QWORD>(int64_t{-176})));  // a negative seek
  EXPECT_EQ(BASS_ChannelGetPosition(h), 0u);
}

TEST(SoundDevices, CountedFromOneUntilTheFirstMissing) {
  ASSERT_NE(BASS_GetDeviceDescription(1), nullptr);  // at least one device: a card or the silent clock
  DWORD n = 1;
  while (BASS_GetDeviceDescription(n)) ++n;
  EXPECT_EQ(BASS_GetDeviceDescription(n + 1), nullptr);
  EXPECT_FALSE(BASS_Init(static_cast<int32_t>(n), 44100, 0, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
  EXPECT_EQ(BASS_StreamCreateFile(0, "x.ogg", 0, 0, 0), 0u);  // no device started
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

#include "audio/track.hpp"

// The ALSA player on ALSA's "null" output (no card needed): it runs its thread,
// stays inside the track, freezes while paused and jumps on a seek.
TEST(AlsaPlayer, RunsOnTheNullOutput) {
  auto t = Track::ofSamples(std::vector<int16_t>(44100 * 2, 0));  // 1 s
  auto p = makeAlsaPlayer(t, true, "null", 100, 10);
  if (!p) GTEST_SKIP() << "no ALSA null output";
  p->play();
  for (int i = 0; i < 50; ++i) {
    int64_t pos = p->position();
    ASSERT_GE(pos, 0);
    ASSERT_LT(pos, 44100);
  }
  p->pause();
  const int64_t paused = p->position();
  EXPECT_EQ(p->position(), paused);
  EXPECT_FALSE(p->playing());
  p->seek(1000);
  EXPECT_EQ(p->position(), 1000);
  p->play();
  EXPECT_TRUE(p->playing());
  p.reset();  // the thread ends
}

#include <alsa/asoundlib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<int> writesLeft{0};
// Passes `writesLeft` writes on to the device, then answers as a vanished card does.
long failingWrite(void* pcm, const int16_t* frames, unsigned long count) {
  if (writesLeft.fetch_sub(1) > 0) return snd_pcm_writei(static_cast<snd_pcm_t*>(pcm), frames, count);
  return -ENODEV;
}
}  // namespace

// The device goes away while playing: one line on stderr, and the position goes on
// from where it was on the monotonic clock, as the silent device's does.
TEST(AlsaPlayer, ALostDeviceLeavesTheClockRunning) {
  fakeNs = 1000;
  setMonotonicClock(&fakeClock);
  writesLeft = 3;
  setPcmWrite(&failingWrite);
  const int64_t len = 2 * 44100;
  auto p = makeAlsaPlayer(Track::ofSamples(std::vector<int16_t>(static_cast<size_t>(len) * 2, 0)), true, "null",
                          100, 10);
  if (!p) {
    setPcmWrite(nullptr);
    setMonotonicClock(nullptr);
    GTEST_SKIP() << "no ALSA null output";
  }
  testing::internal::CaptureStderr();
  p->play();
  for (int i = 0; i < 500 && !p->deviceLost(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(p->deviceLost());
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("sound device stopped working (No such device)"), std::string::npos) << err;

  EXPECT_TRUE(p->playing());
  const int64_t at = p->position();
  fakeNs += 500000000;  // half a second later
  EXPECT_EQ(p->position(), (at + 22050) % len);
  fakeNs += 2000000000;  // a whole loop more: the same place
  EXPECT_EQ(p->position(), (at + 22050) % len);
  p->pause();
  fakeNs += 1000000000;
  EXPECT_EQ(p->position(), (at + 22050) % len);
  p->seek(1000);
  p->play();
  fakeNs += 100000000;
  EXPECT_EQ(p->position(), 1000 + 4410);
  p.reset();
  setPcmWrite(nullptr);
  setMonotonicClock(nullptr);
}
