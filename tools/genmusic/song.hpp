// The piece: arrangement, drum and cymbal schedule, and rendering to samples.
#pragma once
#include <cstdint>
#include <vector>

#include "synth.hpp"

namespace genmusic {

// 105 beats per minute at 44100 Hz: exactly 25200 samples per beat, beat 0 at sample 0.
inline constexpr int64_t kSamplesPerBeat = 25200;
inline constexpr int kBeats = 464;  // 265.14 s: the show ends at 260 s, the rest is the tail
inline constexpr int64_t kLength = kBeats * kSamplesPerBeat;

// Sections follow the scene schedule, so picture and sound change together.
enum class Part { Intro, Panes, Alien, Knot, Break1, Fractal, Tube, Crush1, Bubbles, Break2, Crush2, End };
struct Section {
  int lo, hi;  // beats, lo inclusive, hi exclusive
  Part part;
};
const std::vector<Section>& sections();
Part partAt(int beat);

// Accent beats of the opening (b mod 64 in 8..11, 20..23, 36..39, 52..55).
bool accentBeat(int beat);

// Whether the drum pattern plays during this beat.
bool drumsPlay(int beat);

struct DrumHit {
  int64_t sample;  // onset
  int entry;       // index into the 32-beat cycle table
};
// Every drum hit of the piece, in time order: the 32-beat cycle table laid
// over the whole piece, kept where the drums play.
std::vector<DrumHit> drumHits();

// Sample of each cymbal crash, from the cymbal beat table.
std::vector<int64_t> cymbalHits();

// The whole piece, mastered: peak below -3 dBFS before encoding.
// Instruments may be rendered on up to `threads` threads; the result is
// identical for every thread count.
Buf render(int threads);

}  // namespace genmusic
