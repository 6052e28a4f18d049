// The live film stripes: pure state and its per-frame update.
//
// A stripe is added with a chance of `frequency` per frame and kind (black darkens,
// white lightens), lives lifetime * 800 ms +- 125 ms, sits at a random x within
// -0.98..0.98 and has the grey level `fade`. The list is newest first and holds at most
// the newest 512 stripes: with a clock that stands still nothing expires, and the list
// must not grow without end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace fx {

struct Csik {
  float csik_death;   // ms; alive while greater than the music time of an update
  float csik_xcoord;  // centre in the orthoX frame, -0.98..0.98
  bool csik_isblack;  // darkening, or lightening
  float csik_fade;    // grey level 0..1
  bool operator==(const Csik&) const = default;
};

class StripeList {
 public:
  static constexpr std::size_t capacity = 512;

  std::span<const Csik> items() const { return {items_.data(), n_}; }
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  void clear() { n_ = 0; }
  // Drops every stripe whose death is not after t (keeping the order), then puts
  // `fresh` first; beyond the capacity the oldest stripe goes.
  void update(float t, const std::optional<Csik>& fresh);

 private:
  std::array<Csik, capacity> items_{};
  std::size_t n_ = 0;
};

// The stripe a frame at music time t adds for one kind, if any; `values` are frequency,
// count (unused), lifetime and fade, already mapped to 0..1. Keys: floor(t) + 140
// (spawn), + 143 (position), + 149 (jitter). Any count but four fails (a no-match
// failure naming csikok').
std::optional<Csik> stripeSpawn(bool isBlack, std::span<const float> values, float t);

// One kind's update of the list: the check of `values`, then expiry and spawn.
void updateStripes(StripeList& list, bool isBlack, std::span<const float> values, float t);

// The atlas cell of the stripe at list position i in a frame at floor(t) = T:
// fixRandomI 8 (T + 216 + 19 i); -1 (shown as column 7) for a tiny table entry.
int32_t stripeCell(int32_t T, std::size_t i);

}  // namespace fx
