// The C-level binding over a fake library: loading, device counting and the clock arithmetic.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/bass_binding.hpp"
#include "base/clock.hpp"
#include "base/failure.hpp"
#include "host/music.hpp"

using namespace audio;

namespace {
// Shared state behind the fake entry points. calls counts every entry reached, so a test can prove
// nothing was called.
struct Fake {
  DWORD version = 0x02030000;
  std::vector<const char*> descriptions;  // index 0 = device 1
  // The update period in milliseconds, returned for config option 1; every other option reads 500.
  DWORD update = 100;
  QWORD position = 0;
  QWORD lastSeek = 0;
  int calls = 0;
} fake;

DWORD fGetVersion() { ++fake.calls; return fake.version; }
const char* fGetDeviceDescription(DWORD d) {
  ++fake.calls;
  // Device 0 and devices past the list get nullptr, which ends device counting.
  return d >= 1 && d <= fake.descriptions.size() ? fake.descriptions[d - 1] : nullptr;
}
BOOL fInit(int32_t, DWORD, DWORD, void*, const void*) { ++fake.calls; return 1; }
DWORD fGetConfig(DWORD o) { ++fake.calls; return o == 1 ? fake.update : 500; }
HSTREAM fCreate(BOOL, const void*, QWORD, QWORD, DWORD) { ++fake.calls; return 7; }
// 176400 bytes is one second of 44100 four-byte frames. The length is 3 s plus 4 frames, which is
// 3.01 s, or 3010 ms.
QWORD fLength(DWORD) { ++fake.calls; return 176400 * 3 + 4 * 441; }
double fBytes2Seconds(DWORD, QWORD b) { ++fake.calls; return static_cast<double>(b) / 176400.0; }
QWORD fGetPosition(DWORD) { ++fake.calls; return fake.position; }
BOOL fSetPosition(DWORD, QWORD p) { ++fake.calls; fake.lastSeek = p; return 1; }
BOOL fNone() { ++fake.calls; return 1; }
BOOL fHandle(DWORD) { ++fake.calls; return 1; }
BOOL fPlay(DWORD, BOOL) { ++fake.calls; return 1; }
BOOL fSetConfig(DWORD, DWORD) { ++fake.calls; return 1; }
int fError() { ++fake.calls; return 0; }

// The named entry points the binding looks up. leaveOut drops one entry by name to simulate a
// missing symbol.
std::vector<Entry> fakeTable(const char* leaveOut = nullptr) {
  std::vector<Entry> t = {
      {"BASS_SetDevice", reinterpret_cast<void*>(&fHandle)},
      {"BASS_Free", reinterpret_cast<void*>(&fNone)},
      {"BASS_Start", reinterpret_cast<void*>(&fNone)},
      {"BASS_Stop", reinterpret_cast<void*>(&fNone)},
      {"BASS_Pause", reinterpret_cast<void*>(&fNone)},
      {"BASS_SetConfig", reinterpret_cast<void*>(&fSetConfig)},
      {"BASS_GetConfig", reinterpret_cast<void*>(&fGetConfig)},
      {"BASS_GetVersion", reinterpret_cast<void*>(&fGetVersion)},
      {"BASS_GetDeviceDescription", reinterpret_cast<void*>(&fGetDeviceDescription)},
      {"BASS_Init", reinterpret_cast<void*>(&fInit)},
      {"BASS_StreamCreateFile", reinterpret_cast<void*>(&fCreate)},
      {"BASS_StreamFree", reinterpret_cast<void*>(&fHandle)},
      {"BASS_ChannelBytes2Seconds", reinterpret_cast<void*>(&fBytes2Seconds)},
      {"BASS_ChannelGetLength", reinterpret_cast<void*>(&fLength)},
      {"BASS_ChannelSetPosition", reinterpret_cast<void*>(&fSetPosition)},
      {"BASS_ChannelGetPosition", reinterpret_cast<void*>(&fGetPosition)},
      {"BASS_ChannelPlay", reinterpret_cast<void*>(&fPlay)},
      {"BASS_ChannelPause", reinterpret_cast<void*>(&fHandle)},
      {"BASS_ErrorGetCode", reinterpret_cast<void*>(&fError)},
  };
  if (leaveOut)
    std::erase_if(t, [&](const Entry& e) { return std::strcmp(e.name, leaveOut) == 0; });
  // The null entry marks the end of the table.
  t.push_back({nullptr, nullptr});
  return t;
}

struct Binding : ::testing::Test {
  std::vector<Entry> table;
  void SetUp() override {
    // A fresh Fake clears the call count and the recorded seeks from earlier tests.
    fake = Fake{};
    fake.descriptions = {"one", "two"};
    table = fakeTable();
    // The binding is reset before the loader is installed, so the next initBass loads this table.
    host::resetBassBinding();
    // The loader returns the fixture's own table. Replacing table and resetting the binding makes
    // the next load see the new contents.
    host::setBassLoader([this] { return table.data(); });
  }
  void TearDown() override {
    // Clearing the loader and the binding stops the fake from leaking into tests outside this
    // fixture.
    host::setBassLoader({});
    host::resetBassBinding();
  }
  // Starts the fake library with the given update period and opens the stream.
  void start(DWORD update) {
    // Init, device and stream must succeed in this order. A failed ASSERT only leaves this helper,
    // not the calling test.
    fake.update = update;
    ASSERT_TRUE(host::initBass());
    ASSERT_TRUE(host::initBassDevice(1));
    ASSERT_TRUE(host::initBassStreamFromFile("zene.ogg"));
  }
};

// Runs f, expecting the load failure: its line on standard output and exit status 1.
void expectLoadFailure(const std::function<void()>& f) {
  // The exit arrives as a base::ExitRequest exception carrying the status, and the fatal message
  // goes to standard output.
  testing::internal::CaptureStdout();
  try {
    f();
    ADD_FAILURE() << "no exit";
  } catch (const base::ExitRequest& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "fatal error while loading bass.dll\n");
}
}  // namespace

TEST_F(Binding, ALibraryThatCannotBeLoadedEndsStartUpBeforeAnyCall) {
  // A loader that yields no table.
  host::setBassLoader([] { return static_cast<const Entry*>(nullptr); });
  expectLoadFailure([] { host::initBass(); });
  EXPECT_EQ(fake.calls, 0);
  // Nothing goes through an empty slot afterwards either.
  host::startPlaying();
  host::setPlayPosition(5);
  EXPECT_EQ(host::getBassDeviceName(1), "");
  EXPECT_FALSE(host::initBassDevice(1));
  EXPECT_EQ(fake.calls, 0);
}

TEST_F(Binding, AMissingEntryPointIsALoadFailure) {
  for (const char* name : {"BASS_SetDevice", "BASS_ChannelGetPosition", "BASS_ErrorGetCode"}) {
    table = fakeTable(name);
    // The reset forces the next initBass to load the new table.
    host::resetBassBinding();
    expectLoadFailure([] { host::initBass(); });
    EXPECT_EQ(fake.calls, 0) << name;
  }
}

TEST_F(Binding, VersionAndDeviceCount) {
  fake.descriptions = {"a", "b", "c", nullptr, "e"};
  EXPECT_TRUE(host::initBass());
  // Descriptions are read from device 1 upward until one is null, so "e" after the gap is never
  // counted.
  EXPECT_EQ(host::nBassDevices(), 3);  // counting stops at the first missing description
  EXPECT_EQ(host::enumerateBassDevices(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(host::getBassDeviceName(2), "b");
  EXPECT_EQ(host::getBassDeviceName(4), "");

  host::resetBassBinding();
  fake.version = 0x02040000;
  // The version is checked on init. After a rejected init, no devices are counted.
  EXPECT_FALSE(host::initBass());
  EXPECT_EQ(host::nBassDevices(), 0);
}

TEST_F(Binding, DelayIsHalfTheUpdatePeriodInFrames) {
  // Half the period at 44100 frames per second, truncated. 100 ms gives 50 ms, which is 2205
  // frames. 10 ms gives 220.5, cut to 220. 5 ms gives 110.25, cut to 110.
  struct { uint32_t ms; int32_t frames; } cases[] = {{100, 2205}, {10, 220}, {5, 110}, {0, 0}};
  for (auto c : cases) EXPECT_EQ(host::delayFrames(c.ms), c.frames) << c.ms;
  start(100);
  EXPECT_EQ(host::playbackDelayInSamples(), 2205);
  EXPECT_EQ(host::streamLengthInMsecs(), 3010);
}

TEST_F(Binding, PositionReadsWithTheDelay) {
  start(100);
  // With a 100 ms update period, half of it, 50 ms, is added to every position read.
  struct { QWORD bytes; float ms; } withDelay[] = {{0, 50.0f}, {176400, 1050.0f}};
  for (auto c : withDelay) {
    fake.position = c.bytes;
    EXPECT_EQ(host::getPlayPositionF(), c.ms) << c.bytes;
  }
  fake.position = 176400;
  EXPECT_EQ(host::getPlayPositionI(), 1050);
  // 176400 bytes is 44100 frames, plus the 2205-frame delay.
  EXPECT_EQ(host::getPlayPosition_in_samples(), 44100 + 2205);
  // The seconds read adds no delay.
  EXPECT_EQ(host::getPlayPosition_in_secs(), 1.0);

  host::resetBassBinding();
  start(0);
  // Four bytes is one frame, 1/44100 s, which is about 0.0227 ms.
  struct { QWORD bytes; float ms; } noDelay[] = {{0, 0.0f}, {176400, 1000.0f}, {4, static_cast<float>(0.022675736961451247)}};
  for (auto c : noDelay) {
    fake.position = c.bytes;
    EXPECT_EQ(host::getPlayPositionF(), c.ms) << c.bytes;
  }
  // The byte count is cut to 32 bits of frames (the arithmetic wraps, never traps).
  fake.position = (QWORD{1} << 34) + 176400;
  // 2^34 bytes is 2^32 frames. Cut to 32 bits this becomes 0, leaving only the 44100 frames: 1000
  // ms.
  EXPECT_EQ(host::getPlayPositionF(), 1000.0f);
}

TEST_F(Binding, SeekBytes) {
  start(100);
  // 176.4 bytes per millisecond, truncated toward zero: 5 → 882 and -1 → -176. The negative value
  // compares as its unsigned 64-bit form.
  struct { int32_t ms; int64_t bytes; } cases[] = {{1, 176}, {5, 882}, {1000, 176400}, {-1, -176}};
  for (auto c : cases) {
    host::setPlayPosition(c.ms);
    EXPECT_EQ(fake.lastSeek, static_cast<QWORD>(c.bytes)) << c.ms;
  }
  // Far beyond 32 bits of bytes: no overflow in the conversion.
  EXPECT_EQ(host::seekBytes(INT32_MAX), static_cast<int64_t>(INT32_MAX * 176.4));
}

TEST(ClockCell, ReadsZeroFirstThenWholeMillisecondsAndSeconds) {
  // The first read of a fresh process: a re-executed child runs only this statement.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits 0 only if the first clock read is 0.
  EXPECT_EXIT(std::exit(base::getMilisecs() == 0.0f ? 0 : 1), testing::ExitedWithCode(0), "");
  // Ties round to even: 2.5 → 2, 3.5 → 4, -2.5 → -2.
  struct { float ms; int64_t whole; } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {1049.6f, 1050}};
  for (auto c : cases) {
    base::setMilisecs(c.ms);
    EXPECT_EQ(host::getMilisecsI(), c.whole) << c.ms;
  }
  base::setMilisecs(1500.0f);
  // The expected value is the float result of the conversion, one step above 1.5.
  EXPECT_EQ(host::getSecs(), 1.5000001f);
  EXPECT_EQ(base::getMilisecsF(), 1500.0f);
}

#include "host/frame.hpp"
#include "platform/window.hpp"

TEST_F(Binding, TheFrameClockQuitsOnlyPastTheEnd) {
  // Clears any quit request left by an earlier test.
  platform::clearQuitFlag();
  start(0);
  // 11466000 frames / 44100 = 260 s exactly. start(0) gives no delay.
  fake.position = QWORD{11466000} * 4;  // 260000 ms exactly
  EXPECT_EQ(host::updateClock(), 260000.0f);
  EXPECT_EQ(base::getMilisecs(), 260000.0f);
  // A position exactly at the end does not quit.
  EXPECT_FALSE(platform::quitFlag());
  fake.position += 4;  // one frame later
  EXPECT_GT(host::updateClock(), 260000.0f);
  // One frame past the end sets the quit flag.
  EXPECT_TRUE(platform::quitFlag());
  // Cleared so later tests do not start with a pending quit.
  platform::clearQuitFlag();
}
