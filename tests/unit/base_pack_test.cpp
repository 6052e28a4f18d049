/*
 * Exercises the pack layer, which writes values to raw addresses and reads them back. sizeOf and
 * alignment give each value's footprint, and poke and peek copy one value at an address. The
 * ElemOff and ByteOff forms offset that address by whole elements or by bytes, and packL and
 * depackL walk a list. Tuple members follow one another with no padding, while byte strings carry
 * a 4-byte length before their bytes.
 */
#include "base/pack.hpp"

#include <gtest/gtest.h>

using namespace base;

namespace {
// Copies n bytes from p so that a buffer's image can be compared with an expected byte list.
std::vector<uint8_t> bytesOf(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  return {b, b + n};
}
}  // namespace

TEST(Pack, TupleForms) {
  std::pair<float, float> p{1.0f, 2.0f};
  EXPECT_EQ(sizeOf(p), 8);
  EXPECT_EQ(alignment(p), 4);
  float buf[2];
  poke(buf, p);
  EXPECT_EQ(buf[0], 1.0f);
  EXPECT_EQ(buf[1], 2.0f);
  EXPECT_EQ(peek<decltype(p)>(buf), p);

  using RGB = std::tuple<uint8_t, uint8_t, uint8_t>;
  EXPECT_EQ(sizeOf(RGB{}), 3);
  EXPECT_EQ(alignment(RGB{}), 1);
  uint8_t px[12] = {};
  // Element 2 of 3-byte elements starts at byte 2 * 3 = 6, which is where the next check reads.
  pokeElemOff(px, 2, RGB{7, 8, 9});
  EXPECT_EQ(bytesOf(px + 6, 3), (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_EQ(peekElemOff<RGB>(px, 2), (RGB{7, 8, 9}));
  EXPECT_EQ(sizeOf(std::tuple<int8_t, int8_t, int8_t, int8_t>{}), 4);

  std::tuple<uint8_t, float> mixed{5, 3.5f};  // the float at offset 1, alignment 1
  // 1 + 4 = 5 bytes: the float follows the byte with no padding in between.
  EXPECT_EQ(sizeOf(mixed), 5);
  EXPECT_EQ(alignment(mixed), 1);
  uint8_t m[5];
  poke(m, mixed);
  EXPECT_EQ(m[0], 5);
  // peekByteOff reads the float from the unaligned byte offset 1.
  EXPECT_EQ(peekByteOff<float>(m, 1), 3.5f);
  EXPECT_EQ(peek<decltype(mixed)>(m), mixed);
}

TEST(Pack, ByteStringsAndTexts) {
  struct { ByteString s; std::vector<uint8_t> image; } cases[] = {
      {{1, 2, 3}, {3, 0, 0, 0, 1, 2, 3, 0}},
      {{}, {0, 0, 0, 0}},
      {{9, 9, 9, 9}, {4, 0, 0, 0, 9, 9, 9, 9}},
      {{1, 2, 3, 4, 5}, {5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // The buffer is two bytes longer than the image and is prefilled with 0xEE as a guard.
    std::vector<uint8_t> buf(c.image.size() + 2, 0xEE);
    // The size is the 4-byte length plus the bytes rounded up to a multiple of 4: five bytes give
    // 4 + 8 = 12, and no bytes give 4.
    EXPECT_EQ(sizeOf(c.s), static_cast<int32_t>(c.image.size()));
    EXPECT_EQ(alignment(c.s), 4);
    poke(buf.data(), c.s);
    EXPECT_EQ(bytesOf(buf.data(), c.image.size()), c.image);
    EXPECT_EQ(buf[c.image.size()], 0xEE);  // nothing beyond the image
    EXPECT_EQ(peek<ByteString>(buf.data()), c.s);
  }
  Text t = {321, 'h', 'i'};
  uint8_t tb[8];
  poke(tb, t);
  // 321 comes back as 65, its low byte (321 - 256), stored right after the 4-byte length, so each
  // element takes one byte.
  EXPECT_EQ(tb[4], 65);
  EXPECT_EQ(peek<Text>(tb), (Text{65, 'h', 'i'}));
}

TEST(Pack, ListHelpers) {
  float buf[6] = {};
  packL(buf, std::vector<float>{1, 2, 3});
  EXPECT_EQ(depackL<float>(buf, 3), (std::vector<float>{1, 2, 3}));
  EXPECT_TRUE(depackL<float>(buf, 0).empty());
  packL_p(buf, 0, std::vector<float>{7, 8, 9});  // step 0: the last value remains
  EXPECT_EQ(buf[0], 9.0f);
  EXPECT_EQ(buf[1], 2.0f);
  float gaps[6] = {};
  // A step of 8 bytes puts the floats two slots apart and leaves the slots between them untouched.
  packL_p(gaps, 8, std::vector<float>{4, 5, 6});
  EXPECT_EQ(std::vector<float>(gaps, gaps + 6), (std::vector<float>{4, 0, 5, 0, 6, 0}));

  // Strings of mixed lengths move the address on by their own sizes.
  uint8_t sb[20];
  std::vector<ByteString> strs = {{1}, {1, 2, 3, 4, 5}};
  // {1} takes 4 + 4 = 8 bytes and the five-byte string takes 4 + 8 = 12, which fills sb's 20 bytes
  // exactly.
  packL(sb, strs);
  EXPECT_EQ(depackL<ByteString>(sb, 2), strs);

  // The pairs flatten to four consecutive floats, and the caller releases the block with
  // std::free.
  void* block = packL_m(std::vector<std::pair<float, float>>{{1, 2}, {3, 4}});
  EXPECT_EQ(depackL<float>(block, 4), (std::vector<float>{1, 2, 3, 4}));
  std::free(block);
  // pack_mf returns an owning handle, and get() gives the block's address.
  auto managed = pack_mf(ByteString{1, 2, 3});
  EXPECT_EQ(depack<ByteString>(managed.get()), (ByteString{1, 2, 3}));
  void* one = pack_m(std::tuple<int32_t, int16_t>{-1, 7});
  EXPECT_EQ((depack<std::tuple<int32_t, int16_t>>(one)), (std::tuple<int32_t, int16_t>{-1, 7}));
  std::free(one);
  EXPECT_EQ(minimum({4, 1, 2}), 1);
  // xs(3) gives three zero bytes.
  EXPECT_EQ(xs(3), (std::vector<uint8_t>{0, 0, 0}));
}
