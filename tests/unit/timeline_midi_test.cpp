// MIDI tables, MIDI event translation and the named parameter table.
#include <gtest/gtest.h>

#include "base/failure.hpp"
#include "timeline/engine.hpp"
#include "timeline/midi.hpp"
#include "timeline/params.hpp"

using namespace timeline;

namespace {
// Prints the four fields as space-separated numbers, so a failing case shows the raw bytes.
std::string bytes(const ShortMessage& s) {
  return std::to_string(s.sm_channel) + " " + std::to_string(s.sm_msg) + " " + std::to_string(s.sm_byte1) + " " +
         std::to_string(s.sm_byte2);
}
}  // namespace

// Each case is a channel byte, a status nibble, two data bytes and the expected Message. The
// channel gains one (15 becomes 16), a NoteOn of velocity 0 decodes as NoteOff, and the pitch
// wheel is byte2 * 128 + byte1 - 8192: (0,64) gives 0 and (127,127) gives 8191.
TEST(TimelineMidi, Decoding) {
  struct Case {
    int c, s, b1, b2;
    Message m;
  } cases[] = {
      {0, 9, 60, 0, MidiMessage{1, NoteOff{60}}},
      {15, 9, 60, 100, MidiMessage{16, NoteOn{60, 100}}},
      {3, 8, 61, 99, MidiMessage{4, NoteOff{61}}},
      {0, 10, 1, 2, MidiMessage{1, PolyAftertouch{1, 2}}},
      {0, 11, 7, 127, MidiMessage{1, CC{7, 127}}},
      {0, 12, 5, 9, MidiMessage{1, ProgramChange{5}}},
      {0, 13, 5, 9, MidiMessage{1, Aftertouch{5}}},
      {0, 14, 0, 64, MidiMessage{1, PitchWheel{0}}},
      {0, 14, 127, 127, MidiMessage{1, PitchWheel{8191}}},
      {0, 14, 0, 0, MidiMessage{1, PitchWheel{-8192}}},
      {2, 15, 44, 2, SongPosition{300}},
      {3, 15, 7, 1, SongSelect{7}},
      {6, 15, 0, 0, TuneRequest{}},
      {8, 15, 0, 0, SRTClock{}},
      {10, 15, 0, 0, SRTStart{}},
      {11, 15, 0, 0, SRTContinue{}},
      {12, 15, 0, 0, SRTStop{}},
      {14, 15, 0, 0, ActiveSensing{}},
      {15, 15, 0, 0, Reset{}},
      {0, 15, 1, 2, Undefined{}},
      {13, 15, 0, 0, Undefined{}},
  };
  // Under status 15 the channel byte picks the kind, and SongPosition joins its bytes without the
  // offset: 2 * 128 + 44 = 300.
  for (const auto& c : cases) {
    const ShortMessage sm{static_cast<uint8_t>(c.c), static_cast<uint8_t>(c.s), static_cast<uint8_t>(c.b1),
                          static_cast<uint8_t>(c.b2)};
    EXPECT_EQ(translateShortMessage(sm), c.m) << bytes(sm);
  }
}

// Encoding clamps the pitch wheel to -8192..8191 (9000 gives 127 127) but cuts other fields to a
// byte, so channel 0 becomes 255, controller 300 becomes 44 and value -1 becomes 255. A NoteOff is
// written with velocity 64.
TEST(TimelineMidi, EncodingAndRoundTrip) {
  struct Case {
    Message m;
    std::string bytes;
  } cases[] = {
      {MidiMessage{1, NoteOff{60}}, "0 8 60 64"},
      {MidiMessage{16, NoteOn{60, 100}}, "15 9 60 100"},
      {MidiMessage{1, PitchWheel{9000}}, "0 14 127 127"},
      {MidiMessage{1, PitchWheel{-9000}}, "0 14 0 0"},
      {MidiMessage{1, PitchWheel{0}}, "0 14 0 64"},
      {MidiMessage{2, ProgramChange{3}}, "1 12 3 0"},
      {MidiMessage{0, CC{300, -1}}, "255 11 44 255"},
      {SRTClock{}, "8 15 0 0"},
      {SongPosition{300}, "2 15 44 2"},
      {SongSelect{257}, "3 15 1 0"},
      {Reset{}, "15 15 0 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(bytes(untranslateShortMessage(c.m)), c.bytes) << showMessage(c.m);

  const Message inRange[] = {
      MidiMessage{1, NoteOff{0}},          MidiMessage{16, NoteOn{127, 1}}, MidiMessage{5, PolyAftertouch{3, 4}},
      MidiMessage{9, CC{127, 0}},          MidiMessage{1, ProgramChange{127}}, MidiMessage{2, Aftertouch{64}},
      MidiMessage{3, PitchWheel{-8192}},   MidiMessage{3, PitchWheel{8191}}, SongPosition{16383},
      SongSelect{127},                     TuneRequest{},  SRTStart{}, SRTContinue{}, SRTStop{}, ActiveSensing{},
  };
  for (const auto& m : inRange) EXPECT_EQ(translateShortMessage(untranslateShortMessage(m)), m) << showMessage(m);
  // Among in-range messages, the NoteOn of velocity 0 is the case that comes back changed, as a
  // NoteOff.
  EXPECT_EQ(translateShortMessage(untranslateShortMessage(MidiMessage{1, NoteOn{60, 0}})),
            Message(MidiMessage{1, NoteOff{60}}));

  // shortMessage takes a one-based channel and cuts every field to a byte: 265 gives 9 and 256
  // gives 0.
  EXPECT_EQ(bytes(shortMessage(1, 9, 60, 100)), "0 9 60 100");
  EXPECT_EQ(bytes(shortMessage(0, 265, -1, 256)), "255 9 255 0");

  // Returns the text of the base::Failure thrown, or an empty string if nothing is thrown; SysEx
  // and Undefined have no short form.
  auto failure = [](const Message& m) {
    try {
      untranslateShortMessage(m);
    } catch (const base::Failure& f) {
      return std::string(f.what());
    }
    return std::string();
  };
  EXPECT_EQ(failure(SysEx{{1, 2}}), "cannot untranslate SysEx");
  EXPECT_EQ(failure(Undefined{}), "cannot untranslate Undefined");
}

// The second argument is a precedence: at 11 a compound form is parenthesised and a bare name such
// as SRTClock is not; a negative number is parenthesised at either level.
TEST(TimelineMidi, TextForms) {
  EXPECT_EQ(showMessage(MidiMessage{1, NoteOn{60, 100}}), "MidiMessage 1 (NoteOn 60 100)");
  EXPECT_EQ(showMessage(MidiMessage{1, PitchWheel{-5}}, 11), "(MidiMessage 1 (PitchWheel (-5)))");
  EXPECT_EQ(showChannelEvent(PitchWheel{-5}), "PitchWheel (-5)");
  EXPECT_EQ(showMessage(SysEx{{127, 0, 4}}), "SysEx [127,0,4]");
  EXPECT_EQ(showMessage(SysEx{}), "SysEx []");
  EXPECT_EQ(showMessage(SRTClock{}, 11), "SRTClock");
  EXPECT_EQ(showMidiEvent({5, SRTClock{}}), "MidiEvent 5 SRTClock");
  EXPECT_EQ(showMidiEvent({5, SongSelect{3}}, 11), "(MidiEvent 5 (SongSelect 3))");
  EXPECT_EQ(showShortMessage({0, 8, 60, 64}), "ShortMessage {sm_channel = 0, sm_msg = 8, sm_byte1 = 60, sm_byte2 = 64}");
  EXPECT_EQ(showShortMessage({0, 8, 60, 64}, 11).front(), '(');
}

// Time 16777217 is 2^24 + 1, which a float cannot hold, so it rounds to 16777216. Velocity and CC
// values are divided by 128 (64 gives 0.5), the pitch wheel by 8192 onto control 0, and a SysEx of
// exactly 7F 7F 04 01 lsb msb gives control 127 at (msb * 128 + lsb) / 16384, so msb 0x40 with lsb
// 0 gives 0.5.
TEST(TimelineMidi, Translation) {
  struct Case {
    Message m;
    std::optional<EvKind> ev;
  } cases[] = {
      {MidiMessage{3, NoteOff{60}}, Note{60, 0.0f}},
      {MidiMessage{3, NoteOn{60, 0}}, Note{60, 0.0f}},
      {MidiMessage{3, NoteOn{60, 64}}, Note{60, 0.5f}},
      {MidiMessage{1, CC{7, 32}}, Control{7, 0.25f}},
      {MidiMessage{1, PitchWheel{8192}}, Control{0, 1.0f}},
      {MidiMessage{1, PitchWheel{-4096}}, Control{0, -0.5f}},
      {SysEx{{0x7F, 0x7F, 0x04, 0x01, 0x00, 0x40}}, Control{127, 0.5f}},
      {SysEx{{0x7F, 0x7F, 0x04, 0x01, 0x7F, 0x7F}}, Control{127, 16383.0f / 16384.0f}},
      {SysEx{{0x7F, 0x7F, 0x04, 0x01, 0x00, 0x40, 0x00}}, std::nullopt},
      {SysEx{{0x7F, 0x7F, 0x04, 0x01, 0x00}}, std::nullopt},
      {SysEx{{0x7F, 0x7F, 0x04, 0x02, 0x00, 0x40}}, std::nullopt},
      {MidiMessage{1, PolyAftertouch{1, 2}}, std::nullopt},
      {MidiMessage{1, ProgramChange{1}}, std::nullopt},
      {MidiMessage{1, Aftertouch{1}}, std::nullopt},
      {SRTClock{}, std::nullopt},
  };
  // Other SysEx lengths, another fourth byte and the other message kinds give no event.
  for (const auto& c : cases) {
    const auto got = translate_midi({16777217u, c.m});
    ASSERT_EQ(got.has_value(), c.ev.has_value()) << showMessage(c.m);
    if (got) {
      EXPECT_EQ(got->time, 16777216.0f);  // the time as the nearest float
      EXPECT_EQ(got->payload, *c.ev) << showMessage(c.m);
    }
  }
}

// numrowTable pairs each number-row character with its index, '1' with 0 up to '8' with 7.
TEST(TimelineMidi, KeyboardRows) {
  EXPECT_STREQ(numrow, "12345678");
  EXPECT_STREQ(toprow, "qwertyui");
  EXPECT_STREQ(middlerow, "asdfghjk");
  ASSERT_EQ(numrowTable().size(), 8u);
  EXPECT_EQ(numrowTable().front(), (std::pair<char, int64_t>{'1', 0}));
  EXPECT_EQ(numrowTable().back(), (std::pair<char, int64_t>{'8', 7}));
}

// The four groups hold 64, 24, 32 and 56 names. A slot at or past its group's size, or in any
// group from nfx on, gets the reserved name; groupName gives "unused" for any group past 3.
TEST(TimelineParams, Names) {
  EXPECT_EQ(nfx, 4);
  EXPECT_EQ(static_cast<int32_t>(allfx_p().size()), nfx);
  EXPECT_EQ(fx0_names().size(), 64u);
  EXPECT_EQ(fx1_names().size(), 24u);
  EXPECT_EQ(fx2_names().size(), 32u);
  EXPECT_EQ(fx3_names().size(), 56u);
  struct Case {
    int32_t g, s;
    const char* name;
  } cases[] = {
      {0, 7, "(camera.horizon)"}, {0, 15, "camera.roll"}, {0, 63, "custom.4"},
      {0, 64, "r-r-r-reserved!"}, {1, 23, "V.4"},         {1, 24, "r-r-r-reserved!"},
      {2, 6, "scaling"},          {2, 7, "."},            {2, 25, "buborek.benasag.2"},
      {2, 32, "r-r-r-reserved!"}, {3, 3, "szin1"},        {3, 4, "szin2"},
      {3, 36, "---"},             {3, 51, "zaj random villanas offset"},
      {3, 56, "r-r-r-reserved!"}, {4, 0, "r-r-r-reserved!"}, {100, 5, "r-r-r-reserved!"},
  };
  for (const auto& c : cases) EXPECT_EQ(slotName(c.g, c.s), c.name) << c.g << "/" << c.s;
  EXPECT_EQ(groupName(0), "global");
  EXPECT_EQ(groupName(1), "modular");
  EXPECT_EQ(groupName(2), "fraktal");
  EXPECT_EQ(groupName(3), "eleje");
  EXPECT_EQ(groupName(4), "unused");
  EXPECT_EQ(groupName(1000), "unused");
}
