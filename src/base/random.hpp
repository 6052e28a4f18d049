// The fixed random tables: 65536 floats in (0, 1) and 65536 bytes (0..254),
// filled once at start-up from a fixed-seed generator and read by key & 0xFFFF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace base {

// The generator (L'Ecuyer with a Bays-Durham shuffle). `idum2`, `iy` and the
// shuffle table are shared whichever first-generator state is passed.
float lprandom2(int32_t* idum);
float lprandom();          // lprandom2 on the process-wide state
double lprandom_signed();  // 2 * r - 1

// Allocates and fills both tables (once; a second call refills them from the
// continuing generator state, as the C layer does).
void initRandomBuffers();
// The tables; null before initRandomBuffers.
const float* getRandomBufferF();
const uint8_t* getRandomBufferW8();

float lpRandom();
// The key `at` moved on by `offset`, wrapping around in 32 bits.
inline int32_t keyAt(int32_t at, uint32_t offset) { return static_cast<int32_t>(static_cast<uint32_t>(at) + offset); }
// Lookups by key & 0xFFFF. Reading before the fill is a failure.
float fixRandomF(int32_t key);
float fixRandomFS(int32_t key);          // 2 * entry - 1
int32_t fixRandomI(int32_t n, int32_t key);  // floor(entry * n - 0.000001f)
uint8_t fixRandomW8(int32_t key);
std::vector<float> fixRandomList(int32_t start, int32_t count);

// Endless lists from a general-purpose generator (not the one above):
// randomListS uniform in [-1, 1] seeded with 7654567, randomListU uniform in
// [0, 1] seeded with 1234321. Each list object yields its elements in order.
class RandomList {
 public:
  RandomList(uint64_t seed, float lo, float hi);
  float next();
  std::vector<float> take(size_t n);

 private:
  uint64_t state_;
  float lo_, hi_;
};
RandomList randomListS();
RandomList randomListU();

}  // namespace base
