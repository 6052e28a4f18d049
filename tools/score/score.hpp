// The score: the show's timeline as people write it, compiled into the clips file
// that the program reads ("default.clips").
//
// One clip a line; times in beats of the music (105 a minute), slots by the names of
// the parameter table (src/timeline/params.*), clip shapes by name:
//
//   # a comment runs to the end of the line
//   [kiallas1: 176 .. 208]                       a section; "all" below means its span
//   0 .. end   global:camera.distance  const 0.4  sine 0.1 over 8
//   all        eleje:"szor fade"       flash 0.6 every 1 pow 0.4
//   64 .. 96   eleje:szin1[2]          ramp 0.2 0.6
//   0 .. end   fraktal:#7              const 1
//
// Times: beats as decimals (64, 64.5) or fractions (129/2), "end" for beat 456, the
// end of the show. A span "A .. B" lives from beat A up to (not including) beat B;
// "A .. B each P until C" repeats it every P beats while it starts before beat C.
// A score makes at most 100,000 clips (a show uses a few hundred): a line or a score
// that would make more is refused before its clips are made.
// Numbers lie within the range of a float (about 3.4e38), as do the settings made from them.
// Slots: group ":" name, the name bare or in double quotes; a name that several
// slots share takes "[k]" for its k-th slot counted from 0; "#n" is slot n itself (k and n
// whole numbers, 0 to 63).
// Groups: global, modular, fraktal, eleje.
//
// Shapes (each at most once a clip; the value is the sum of its terms):
//   const V              V
//   ramp A B             A at the clip's start, moving linearly to B at its end
//   speed S              S per second since the clip's start
//   accel A              A/2 t^2 (t in seconds since the clip's start)
//   sine AMP over N      AMP sin(2 pi (beats since the start / N + phase)); likewise
//   sawdown AMP over N   1 falling to -1, times AMP
//   sawup AMP over N     -1 rising to 1, times AMP
//   pulse AMP over N duty D   AMP while within the first D of each cycle, -AMP after
//   phase P              where in its cycle the waveform starts (0 to 1)
//   beat W               W times the envelope e(t) = t^pow, t the position in the
//                        current envelope period (0 to 1), counted from the clip's start
//   flash W              W (1 - e(t)): jumps to W at each period's start and falls to 0
//   noisy W              W e(t) times the clip's noise sample (-1 to 1)
//   every N              envelope period in beats, a power of two (1/8 .. 4096; default 1)
//   pow E                envelope exponent (default 1)
//
// Later clips win where two drive one slot at once: the later start, then the later end.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "timeline/clip.hpp"

namespace score {

// A fault in the score: "<file>:<line>: <what>".
struct ScoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CompiledClip {
  int32_t start = 0, end = 0;  // ms
  int32_t group = 0, slot = 0;
  std::array<float, 16> settings{};
  int line = 0;  // where the score writes it
  timeline::Clip clip() const { return {{start, end}, group, slot}; }
};

// Every clip of the score in clip order (start, end, group, slot).
std::vector<CompiledClip> compile(const std::string& text, const std::string& fileName);

// The clips file text of the compiled clips.
std::string clipsText(const std::vector<CompiledClip>& clips);

// The ms at which beat b (a whole or fractional beat) begins: floor(b * 60000 / 105).
int32_t beatMs(double b);

}  // namespace score
