/*
 * Keeps the live stripe list and decides when stripes appear. stripeSpawn turns a frame's four
 * control values and three keyed random draws into at most one new Csik. StripeList::update drops
 * expired stripes and puts that one first, within the capacity. updateStripes runs spawn then
 * update in that order, and stripeCell picks each drawn stripe's atlas cell from floor(t) and its
 * list position.
 */
#include "fx/stripes.hpp"

#include <algorithm>

#include "base/failure.hpp"
#include "base/random.hpp"
#include "fx/beat.hpp"

namespace fx {

void StripeList::update(float t, const std::optional<Csik>& fresh) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n_; ++i)
    if (items_[i].csik_death > t) items_[kept++] = items_[i];
  n_ = kept;
  if (!fresh) return;
  // With a full list (n_ = 512), moved is 511, so the shift overwrites the oldest stripe at index
  // 511. copy_backward is used because the target overlaps the source one slot to the right.
  const std::size_t moved = std::min(n_, capacity - 1);
  std::copy_backward(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(moved),
                     items_.begin() + static_cast<std::ptrdiff_t>(moved) + 1);
  items_[0] = *fresh;
  n_ = moved + 1;
}

std::optional<Csik> stripeSpawn(bool isBlack, std::span<const float> values, float t) {
  if (values.size() != 4) base::patternFail("Effects/Common:(348,0)-(366,27)", "function csikok'");
  const float frequency = values[0], lifetime = values[2], fade = values[3];
  const int32_t T = floorToInt32(t);
  const float spawn = base::fixRandomF(base::keyAt(T, 140));
  const float pos = base::fixRandomF(base::keyAt(T, 143));
  const float jitter = base::fixRandomF(base::keyAt(T, 149));
  // A NaN frequency fails this test, so it spawns nothing.
  if (!(spawn < frequency)) return std::nullopt;
  // Example: t = 1000, lifetime 0.5 and jitter 0.5 give death 1400. pos 0 puts the stripe at x
  // -0.98, and pos 1 at 0.98.
  return Csik{(t + lifetime * 800.0f) + (jitter - 0.5f) * 250.0f, (2.0f * pos - 1.0f) * 0.98f, isBlack, fade};
}

void updateStripes(StripeList& list, bool isBlack, std::span<const float> values, float t) {
  // The spawn checks the values before the list changes.
  list.update(t, stripeSpawn(isBlack, values, t));
}

int32_t stripeCell(int32_t T, std::size_t i) {
  // Example: T = 10, i = 2 draws with key 10 + 216 + 38 = 264.
  return base::fixRandomI(8, base::keyAt(T, 216u + 19u * static_cast<uint32_t>(i)));
}

}  // namespace fx
