// MIDI messages as the timeline would take them, their three-byte short form,
// and the translation of a received event into a timeline control event.
// The production opens no MIDI device; these are here for a future controller.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace timeline {

// Channel voice messages.
struct NoteOff { int32_t key = 0; friend bool operator==(const NoteOff&, const NoteOff&) = default; };
struct NoteOn { int32_t key = 0, velocity = 0; friend bool operator==(const NoteOn&, const NoteOn&) = default; };
struct PolyAftertouch {
  int32_t key = 0, pressure = 0;
  friend bool operator==(const PolyAftertouch&, const PolyAftertouch&) = default;
};
struct CC { int32_t controller = 0, value = 0; friend bool operator==(const CC&, const CC&) = default; };
struct ProgramChange {
  int32_t program = 0;
  friend bool operator==(const ProgramChange&, const ProgramChange&) = default;
};
struct Aftertouch { int32_t pressure = 0; friend bool operator==(const Aftertouch&, const Aftertouch&) = default; };
struct PitchWheel { int32_t bend = 0; friend bool operator==(const PitchWheel&, const PitchWheel&) = default; };  // -8192..8191
using ChannelEvent = std::variant<NoteOff, NoteOn, PolyAftertouch, CC, ProgramChange, Aftertouch, PitchWheel>;

// Messages.
struct MidiMessage {
  int32_t channel = 1;  // 1..16
  ChannelEvent event;
  friend bool operator==(const MidiMessage&, const MidiMessage&) = default;
};
struct SysEx { std::vector<uint8_t> data; friend bool operator==(const SysEx&, const SysEx&) = default; };
struct SongPosition {
  int32_t position = 0;  // 0..16383
  friend bool operator==(const SongPosition&, const SongPosition&) = default;
};
struct SongSelect { int32_t song = 0; friend bool operator==(const SongSelect&, const SongSelect&) = default; };
struct TuneRequest { friend bool operator==(const TuneRequest&, const TuneRequest&) = default; };
struct SRTClock { friend bool operator==(const SRTClock&, const SRTClock&) = default; };
struct SRTStart { friend bool operator==(const SRTStart&, const SRTStart&) = default; };
struct SRTContinue { friend bool operator==(const SRTContinue&, const SRTContinue&) = default; };
struct SRTStop { friend bool operator==(const SRTStop&, const SRTStop&) = default; };
struct ActiveSensing { friend bool operator==(const ActiveSensing&, const ActiveSensing&) = default; };
struct Reset { friend bool operator==(const Reset&, const Reset&) = default; };
struct Undefined { friend bool operator==(const Undefined&, const Undefined&) = default; };
using Message = std::variant<MidiMessage, SysEx, SongPosition, SongSelect, TuneRequest, SRTClock, SRTStart,
                             SRTContinue, SRTStop, ActiveSensing, Reset, Undefined>;

struct MidiEvent {
  uint32_t time = 0;
  Message message;
  friend bool operator==(const MidiEvent&, const MidiEvent&) = default;
};

// One short message split up: status low nibble (channel or system kind), status
// high nibble, and the two data bytes.
struct ShortMessage {
  uint8_t sm_channel = 0;
  uint8_t sm_msg = 0;
  uint8_t sm_byte1 = 0;
  uint8_t sm_byte2 = 0;
};

ShortMessage shortMessage(int32_t channel, int32_t status, int32_t byte1, int32_t byte2);
Message translateShortMessage(const ShortMessage& sm);
// Fails with "cannot untranslate SysEx" / "cannot untranslate Undefined".
ShortMessage untranslateShortMessage(const Message& m);

// Text forms at a precedence (parenthesised at 11 or more when they have fields).
std::string showChannelEvent(const ChannelEvent& e, int prec = 0);
std::string showMessage(const Message& m, int prec = 0);
std::string showMidiEvent(const MidiEvent& e, int prec = 0);
std::string showShortMessage(const ShortMessage& sm, int prec = 0);

// Timeline control events.
struct Note {
  int32_t key = 0;
  float level = 0.0f;
  friend bool operator==(const Note&, const Note&) = default;
};
struct Control {
  int32_t controller = 0;
  float value = 0.0f;
  friend bool operator==(const Control&, const Control&) = default;
};
using EvKind = std::variant<Note, Control>;
struct Ev {
  float time = 0.0f;
  EvKind payload;
  friend bool operator==(const Ev&, const Ev&) = default;
};

std::optional<Ev> translate_midi(const MidiEvent& e);

// Keyboard rows.
inline constexpr const char* numrow = "12345678";
inline constexpr const char* toprow = "qwertyui";
inline constexpr const char* middlerow = "asdfghjk";
const std::vector<std::pair<char, int64_t>>& numrowTable();

}  // namespace timeline
