/*
 * Runs the shuffled two-generator source and the fixed lookup tables built from it. lprandom2
 * moves a caller-held first state plus the file-wide second state, shuffle table and last output,
 * so calls with different states still share one sequence. initRandomBuffers must run before any
 * fixRandom lookup; RandomList objects each carry their own splitmix state instead.
 */
#include "base/random.hpp"

#include <cmath>
#include <memory>

#include "base/failure.hpp"
#include "base/splitmix.hpp"

namespace base {

namespace {
constexpr int32_t IM1 = 2147483563, IM2 = 2147483399;
constexpr int32_t IA1 = 40014, IA2 = 40692;
constexpr int32_t IQ1 = 53668, IQ2 = 52774;
constexpr int32_t IR1 = 12211, IR2 = 3791;
constexpr int32_t IMM1 = IM1 - 1;
constexpr int32_t NTAB = 32;
constexpr int32_t NDIV = 1 + IMM1 / NTAB;
constexpr double AM = 4.656613057391769e-10;
constexpr double RNMX = 0.99999988;

// Starting negative makes the first lprandom call seed the shuffle table.
int32_t idum = -1;
int32_t idum2 = 123456789;
int32_t iy = 0;
int32_t iv[NTAB] = {};

std::unique_ptr<float[]> randomBufferF;
std::unique_ptr<uint8_t[]> randomBufferW8;

constexpr int32_t tableSize = 65536;

void needTables() {
  if (!randomBufferF || !randomBufferW8) throw Failure("random tables read before initRandomBuffers");
}
}  // namespace

float lprandom2(int32_t* s) {
  // A state of zero or below reseeds: its magnitude, at least 1, seeds both generators, 8 warm-up
  // steps are dropped and the next 32 fill the table.
  if (*s <= 0) {
    // -s overflows for INT32_MIN: that counts as "below 1" as well.
    *s = (*s == INT32_MIN || -*s < 1) ? 1 : -*s;
    idum2 = *s;
    for (int32_t j = NTAB + 7; j >= 0; --j) {
      int32_t k = *s / IQ1;
      *s = IA1 * (*s - k * IQ1) - k * IR1;
      if (*s < 0) *s += IM1;
      if (j < NTAB) iv[j] = *s;
    }
    iy = iv[0];
  }
  int32_t k = *s / IQ1;
  *s = IA1 * (*s - k * IQ1) - k * IR1;
  if (*s < 0) *s += IM1;
  k = idum2 / IQ2;
  idum2 = IA2 * (idum2 - k * IQ2) - k * IR2;
  if (idum2 < 0) idum2 += IM2;
  // The previous output picks the slot; its old value minus the second generator is the output,
  // and the first generator refills it.
  int32_t j = iy / NDIV;
  iy = iv[j] - idum2;
  iv[j] = *s;
  if (iy < 1) iy += IMM1;
  double t = static_cast<double>(iy) * AM;
  // Keeps the result at most RNMX even where rounding to float would reach 1.0.
  if (static_cast<double>(static_cast<float>(t)) > RNMX) return static_cast<float>(RNMX);
  return static_cast<float>(t);
}

float lprandom() { return lprandom2(&idum); }
double lprandom_signed() { return 2.0 * static_cast<double>(lprandom()) - 1.0; }
float lpRandom() { return lprandom(); }

void initRandomBuffers() {
  if (!randomBufferF) randomBufferF = std::make_unique<float[]>(tableSize);
  if (!randomBufferW8) randomBufferW8 = std::make_unique<uint8_t[]>(tableSize);
  for (int32_t i = 0; i < tableSize; ++i) randomBufferF[i] = lprandom2(&idum);
  for (int32_t i = 0; i < tableSize; ++i)
    randomBufferW8[i] = static_cast<uint8_t>(static_cast<int32_t>(static_cast<double>(lprandom2(&idum)) * 255.0));
}

const float* getRandomBufferF() { return randomBufferF.get(); }
const uint8_t* getRandomBufferW8() { return randomBufferW8.get(); }

float fixRandomF(int32_t key) {
  needTables();
  // Masking maps every key, negatives included, onto the 65536 entries: key -1 reads entry 65535.
  return randomBufferF[static_cast<uint32_t>(key) & 0xFFFFu];
}

float fixRandomFS(int32_t key) { return 2.0f * fixRandomF(key) - 1.0f; }

int32_t fixRandomI(int32_t n, int32_t key) {
  float r = fixRandomF(key);
  // Entry 0.5 with n = 10: 5 - 0.000001 floors to 4.
  float x = static_cast<float>(static_cast<double>(r) * static_cast<double>(n) - static_cast<double>(0.000001f));
  return static_cast<int32_t>(std::floor(x));
}

uint8_t fixRandomW8(int32_t key) {
  needTables();
  return randomBufferW8[static_cast<uint32_t>(key) & 0xFFFFu];
}

std::vector<float> fixRandomList(int32_t start, int32_t count) {
  std::vector<float> out;
  if (count <= 0) return out;
  needTables();
  out.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    out.push_back(randomBufferF[(static_cast<uint32_t>(start) + static_cast<uint32_t>(i)) & 0xFFFFu]);
  return out;
}

RandomList::RandomList(uint64_t seed, float lo, float hi) : state_(seed), lo_(lo), hi_(hi) {}

float RandomList::next() {
  // splitmix64, 24 high bits to a float in [0, 1]
  const uint64_t z = splitmixMix(state_ += splitmixGamma);
  // Top 24 bits over 2^24 - 1, so both lo and hi can occur.
  float u = static_cast<float>(z >> 40) / static_cast<float>((1u << 24) - 1);
  return lo_ + (hi_ - lo_) * u;
}

std::vector<float> RandomList::take(size_t n) {
  std::vector<float> out(n);
  for (auto& v : out) v = next();
  return out;
}

RandomList randomListS() { return RandomList(7654567, -1.0f, 1.0f); }
RandomList randomListU() { return RandomList(1234321, 0.0f, 1.0f); }

}  // namespace base
