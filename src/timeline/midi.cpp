/*
 * Converts between a MIDI short message split into four bytes and the Message variant, renders
 * messages as text in a constructor-and-fields form with precedence-driven brackets, and maps a
 * received MidiEvent onto a timeline Note or Control. translateShortMessage reads the status high
 * nibble to choose a channel event or, at 15 and above, reads the low nibble as the system kind.
 * untranslateShortMessage goes the other way and throws base::Failure for SysEx and Undefined. The
 * show functions nest by passing precedence 11 to their fields, so inner constructors with fields
 * come out bracketed. No state is shared; numrowTable builds its table once.
 */
#include "timeline/midi.hpp"

#include <algorithm>

#include "base/failure.hpp"

namespace timeline {

namespace {

// Overload set built from lambdas, with its deduction guide below, so each std::visit call below
// lists one handler per alternative.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Goes through uint64_t so negative values wrap as well: byteOf(-1) is 255 and byteOf(300) is 44.
uint8_t byteOf(int64_t v) { return static_cast<uint8_t>(static_cast<uint64_t>(v)); }  // v modulo 256
// Division rounding toward negative infinity: C++ truncates, so the quotient is lowered by one
// when a remainder is left and the signs differ. floorDiv(-1, 128) is -1 rather than 0, and
// floorMod(-1, 128) then gives 127.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

// Negative numbers are bracketed at precedence 11 or more, so showInt(-3, 11) is "(-3)" while
// showInt(3, 11) stays "3".
std::string showInt(int64_t v, int prec) {
  std::string s = std::to_string(v);
  return (v < 0 && prec >= 11) ? "(" + s + ")" : s;
}

// "Name f1 f2 ...", parenthesised at precedence 11 or more when there are fields.
std::string con(const char* name, std::initializer_list<std::string> fields, int prec) {
  std::string s = name;
  for (const auto& f : fields) s += " " + f;
  // With fields at precedence 11, con("NoteOn", {"60", "100"}, 11) gives "(NoteOn 60 100)"; a name
  // without fields is never bracketed.
  return (fields.size() > 0 && prec >= 11) ? "(" + s + ")" : s;
}

}  // namespace

// Channel is taken as 1..16 and stored one lower, so channel 1 becomes 0 and translateShortMessage
// adds the one back; each argument wraps modulo 256 and is not checked.
ShortMessage shortMessage(int32_t channel, int32_t status, int32_t byte1, int32_t byte2) {
  return {byteOf(int64_t{channel} - 1), byteOf(status), byteOf(byte1), byteOf(byte2)};
}

Message translateShortMessage(const ShortMessage& sm) {
  const int32_t c = sm.sm_channel, s = sm.sm_msg, b1 = sm.sm_byte1, b2 = sm.sm_byte2;
  // High nibbles 8 through 14 are channel voice messages, and the low nibble is the zero-based
  // channel.
  if (s >= 8 && s <= 14) {
    ChannelEvent ev;
    switch (s) {
      case 8: ev = NoteOff{b1}; break;
      // A note-on with velocity 0 is read as a note-off, so a translated NoteOn always has a
      // positive velocity.
      case 9: ev = b2 > 0 ? ChannelEvent(NoteOn{b1, b2}) : ChannelEvent(NoteOff{b1}); break;
      case 10: ev = PolyAftertouch{b1, b2}; break;
      case 11: ev = CC{b1, b2}; break;
      case 12: ev = ProgramChange{b1}; break;
      case 13: ev = Aftertouch{b1}; break;
      // Status 14 joins two 7-bit bytes, low first, and centres them: bytes 0 and 64 give 0, and
      // bytes 127 and 127 give 8191.
      default: ev = PitchWheel{b1 + 128 * b2 - 8192}; break;
    }
    return MidiMessage{c + 1, ev};
  }
  if (s < 8) return Undefined{};  // a data byte, not a status
  // Past this point the high nibble is 15 or more and the low nibble picks the system message;
  // SongPosition joins its bytes low first, so 44 and 2 give 300.
  switch (c) {
    case 2: return SongPosition{b1 + 128 * b2};
    case 3: return SongSelect{b1};
    case 6: return TuneRequest{};
    case 8: return SRTClock{};
    case 10: return SRTStart{};
    case 11: return SRTContinue{};
    case 12: return SRTStop{};
    case 14: return ActiveSensing{};
    case 15: return Reset{};
    default: return Undefined{};
  }
}

// Inverse of translateShortMessage for every alternative except SysEx and Undefined; system
// messages go out with high nibble 15 and their kind in the channel nibble.
ShortMessage untranslateShortMessage(const Message& m) {
  auto sys = [](int kind, int64_t b1 = 0, int64_t b2 = 0) {
    return ShortMessage{byteOf(kind), 15, byteOf(b1), byteOf(b2)};
  };
  return std::visit(
      Overloaded{
          [](const MidiMessage& mm) {
            // Channel 1..16 goes back to the zero-based nibble. NoteOff always goes out with
            // velocity 64, and ProgramChange and Aftertouch send 0 as their second byte.
            const uint8_t ch = byteOf(int64_t{mm.channel} - 1);
            auto chan = [&](int msg, int64_t b1, int64_t b2) {
              return ShortMessage{ch, byteOf(msg), byteOf(b1), byteOf(b2)};
            };
            return std::visit(
                Overloaded{
                    [&](const NoteOff& e) { return chan(8, e.key, 64); },
                    [&](const NoteOn& e) { return chan(9, e.key, e.velocity); },
                    [&](const PolyAftertouch& e) { return chan(10, e.key, e.pressure); },
                    [&](const CC& e) { return chan(11, e.controller, e.value); },
                    [&](const ProgramChange& e) { return chan(12, e.program, 0); },
                    [&](const Aftertouch& e) { return chan(13, e.pressure, 0); },
                    [&](const PitchWheel& e) {
                      // Bend is shifted to 0..16383 and clamped, then split low seven bits first:
                      // bend 9000 clamps to 16383 and yields bytes 127 and 127, which translate
                      // back to 8191.
                      const int64_t v = std::clamp<int64_t>(int64_t{e.bend} + 8192, 0, 16383);
                      return chan(14, v % 128, v / 128);
                    },
                },
                mm.event);
          },
          [](const SysEx&) -> ShortMessage { throw base::Failure("cannot untranslate SysEx"); },
          [](const Undefined&) -> ShortMessage { throw base::Failure("cannot untranslate Undefined"); },
          [&](const SongPosition& p) {
            // Floor division keeps both bytes in range for any position: 300 gives 44 and 2, and
            // -1 gives 127 and 255.
            return sys(2, floorMod(p.position, 128), floorMod(floorDiv(p.position, 128), 256));
          },
          [&](const SongSelect& s) { return sys(3, floorMod(s.song, 256)); },
          [&](const TuneRequest&) { return sys(6); },
          [&](const SRTClock&) { return sys(8); },
          [&](const SRTStart&) { return sys(10); },
          [&](const SRTContinue&) { return sys(11); },
          [&](const SRTStop&) { return sys(12); },
          [&](const ActiveSensing&) { return sys(14); },
          [&](const Reset&) { return sys(15); },
      },
      m);
}

// Every field is shown at precedence 11, so a negative key comes out bracketed, as in "NoteOn (-1)
// 64".
std::string showChannelEvent(const ChannelEvent& e, int prec) {
  return std::visit(
      Overloaded{
          [&](const NoteOff& v) { return con("NoteOff", {showInt(v.key, 11)}, prec); },
          [&](const NoteOn& v) { return con("NoteOn", {showInt(v.key, 11), showInt(v.velocity, 11)}, prec); },
          [&](const PolyAftertouch& v) {
            return con("PolyAftertouch", {showInt(v.key, 11), showInt(v.pressure, 11)}, prec);
          },
          [&](const CC& v) { return con("CC", {showInt(v.controller, 11), showInt(v.value, 11)}, prec); },
          [&](const ProgramChange& v) { return con("ProgramChange", {showInt(v.program, 11)}, prec); },
          [&](const Aftertouch& v) { return con("Aftertouch", {showInt(v.pressure, 11)}, prec); },
          [&](const PitchWheel& v) { return con("PitchWheel", {showInt(v.bend, 11)}, prec); },
      },
      e);
}

std::string showMessage(const Message& m, int prec) {
  return std::visit(
      Overloaded{
          [&](const MidiMessage& v) {
            // The event is rendered at 11, so a nested event with fields is bracketed, as in
            // "MidiMessage 1 (NoteOn 60 100)".
            return con("MidiMessage", {showInt(v.channel, 11), showChannelEvent(v.event, 11)}, prec);
          },
          [&](const SysEx& v) {
            // Bytes are joined with commas inside square brackets, for example "[1,2,3]", and the
            // whole list counts as one field.
            std::string list = "[";
            for (size_t i = 0; i < v.data.size(); ++i) list += (i ? "," : "") + std::to_string(v.data[i]);
            return con("SysEx", {list + "]"}, prec);
          },
          [&](const SongPosition& v) { return con("SongPosition", {showInt(v.position, 11)}, prec); },
          [&](const SongSelect& v) { return con("SongSelect", {showInt(v.song, 11)}, prec); },
          [&](const TuneRequest&) { return std::string("TuneRequest"); },
          [&](const SRTClock&) { return std::string("SRTClock"); },
          [&](const SRTStart&) { return std::string("SRTStart"); },
          [&](const SRTContinue&) { return std::string("SRTContinue"); },
          [&](const SRTStop&) { return std::string("SRTStop"); },
          [&](const ActiveSensing&) { return std::string("ActiveSensing"); },
          [&](const Reset&) { return std::string("Reset"); },
          [&](const Undefined&) { return std::string("Undefined"); },
      },
      m);
}

std::string showMidiEvent(const MidiEvent& e, int prec) {
  return con("MidiEvent", {showInt(e.time, 11), showMessage(e.message, 11)}, prec);
}

std::string showShortMessage(const ShortMessage& sm, int prec) {
  // Record syntax with field names; unlike con, it is bracketed at precedence 11 whatever its
  // contents.
  const std::string s = "ShortMessage {sm_channel = " + std::to_string(sm.sm_channel) +
                        ", sm_msg = " + std::to_string(sm.sm_msg) + ", sm_byte1 = " + std::to_string(sm.sm_byte1) +
                        ", sm_byte2 = " + std::to_string(sm.sm_byte2) + "}";
  return prec >= 11 ? "(" + s + ")" : s;
}

// Only note, control and pitch-wheel kinds map to timeline events. PolyAftertouch, ProgramChange,
// Aftertouch and every system message except the one SysEx form below give nullopt.
std::optional<Ev> translate_midi(const MidiEvent& e) {
  const float t = static_cast<float>(e.time);
  if (const auto* mm = std::get_if<MidiMessage>(&e.message)) {
    if (const auto* v = std::get_if<NoteOff>(&mm->event)) return Ev{t, Note{v->key, 0.0f}};
    // Velocity is divided by 128, so the largest 7-bit value, 127, gives 0.9921875 and never
    // reaches 1; NoteOff gives level 0.
    if (const auto* v = std::get_if<NoteOn>(&mm->event))
      return Ev{t, Note{v->key, static_cast<float>(v->velocity) / 128.0f}};
    if (const auto* v = std::get_if<CC>(&mm->event))
      return Ev{t, Control{v->controller, static_cast<float>(v->value) / 128.0f}};
    // Pitch bend becomes controller 0, scaled by 8192 into -1 up to just under 1.
    if (const auto* v = std::get_if<PitchWheel>(&mm->event))
      return Ev{t, Control{0, static_cast<float>(v->bend) / 8192.0f}};
    return std::nullopt;
  }
  if (const auto* sx = std::get_if<SysEx>(&e.message)) {
    const auto& d = sx->data;
    // Only a six-byte SysEx with exactly this four-byte header is read. Its last two bytes form a
    // 14-bit value, low first, mapped to controller 127 in [0, 1): bytes 0 and 64 give 8192 /
    // 16384 = 0.5.
    if (d.size() == 6 && d[0] == 0x7F && d[1] == 0x7F && d[2] == 0x04 && d[3] == 0x01) {
      const float pos = static_cast<float>(d[4]) + 128.0f * static_cast<float>(d[5]);
      return Ev{t, Control{127, pos / 16384.0f}};
    }
  }
  return std::nullopt;
}

const std::vector<std::pair<char, int64_t>>& numrowTable() {
  // Built on the first call by walking numrow up to its terminating zero and pairing each
  // character with its index, '1' with 0 up to '8' with 7.
  static const std::vector<std::pair<char, int64_t>> table = [] {
    std::vector<std::pair<char, int64_t>> t;
    for (int64_t i = 0; numrow[i]; ++i) t.emplace_back(numrow[i], i);
    return t;
  }();
  return table;
}

}  // namespace timeline
