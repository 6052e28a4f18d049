/*
 * Out-of-line parts of the string storage form (length word, bytes, zero padding), the
 * text-to-byte narrowing, and the minimum and xs helpers.
 */
#include "base/pack.hpp"

#include <climits>

namespace base {

int32_t minimum(const std::vector<int32_t>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

std::vector<uint8_t> xs(int32_t n) { return std::vector<uint8_t>(static_cast<size_t>(std::max(n, 0)), 0); }

ByteString toAsciiString(const Text& t) {
  ByteString b;
  b.reserve(t.size());
  // Keeps each code's low 8 bits, so code 0x141 stores as 0x41.
  for (char32_t c : t) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(c) & 0xFFu));
  return b;
}

Text fromAsciiString(const ByteString& b) { return Text(b.begin(), b.end()); }

namespace detail {

// Length word plus bytes rounded up to 4: length 5 gives 4 + 8 = 12, so stringPoke adds 3 zero
// bytes.
int32_t stringSize(size_t len) { return static_cast<int32_t>(4 + (len + 3) / 4 * 4); }

void stringPoke(void* p, const ByteString& s) {
  auto* a = static_cast<uint8_t*>(p);
  const auto len = static_cast<int32_t>(s.size());
  std::memcpy(a, &len, 4);
  if (!s.empty()) std::memcpy(a + 4, s.data(), s.size());
  const int32_t pad = stringSize(s.size()) - 4 - len;
  if (pad > 0) {
    auto zeros = xs(pad);
    std::memcpy(a + 4 + len, zeros.data(), static_cast<size_t>(pad));
  }
}

ByteString stringPeek(const void* p) {
  const auto* a = static_cast<const uint8_t*>(p);
  int32_t len = 0;
  std::memcpy(&len, a, 4);
  if (len <= 0) return {};
  return ByteString(a + 4, a + 4 + len);
}

}  // namespace detail
}  // namespace base
