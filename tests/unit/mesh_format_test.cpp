/*
 * Checks the text form of vertex formats. tryParseAType turns a string such as "v3n3t2@0" into
 * (attribute kind, component count) items or an error text, and parseAType throws base::Failure
 * carrying that same text. fromATypeList builds a Format whose showFormat lists each attribute's
 * byte size and offset. The compile-time FixedFormat and the v3n3 and v3n3t2_0 constants are held
 * to the parser's result, and newEmptyVtxAr builds an array straight from a format string.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/failure.hpp"
#include "mesh/format_text.hpp"

using namespace mesh;

namespace {
// Flattens parsed items to "kind/count;" text so a whole parse compares as one string; "v3n3"
// gives "AVertex/3;ANormal/3;".
std::string itemsText(const std::vector<ATypeItem>& items) {
  std::string s;
  for (const auto& [t, c] : items) s += showAType(t) + "/" + std::to_string(c) + ";";
  return s;
}
}  // namespace

TEST(FormatText, TheTwoConstantsParseToTheirAttributeLists) {
  const Format a = fromATypeList(parseAType("v3n3"));
  EXPECT_EQ(showFormat(a), "[Ar {typ = AVertex, sizeof = 12, offset = 0},Ar {typ = ANormal, sizeof = 12, offset = 12}]");
  // Stride is the sum of the attribute sizes, 12 + 12 = 24; the two texture coordinates below add
  // 8 bytes at offset 24, giving 32.
  EXPECT_EQ(formatStride(a), 24);
  const Format b = fromATypeList(parseAType("v3n3t2@0"));
  EXPECT_EQ(showFormat(b),
            "[Ar {typ = AVertex, sizeof = 12, offset = 0},Ar {typ = ANormal, sizeof = 12, offset = 12},"
            "Ar {typ = ATexCoord 0, sizeof = 8, offset = 24}]");
  EXPECT_EQ(formatStride(b), 32);
  // The build-time forms agree with the run-time parser.
  EXPECT_TRUE(*v3n3() == a);
  EXPECT_TRUE(*v3n3t2_0() == b);
  // FixedFormat is evaluated at compile time, so a disagreement here stops the build instead of
  // failing the test; index 2 is the texture coordinate item.
  static_assert(FixedFormat<"v3n3">::stride == 24 && FixedFormat<"v3n3t2@0">::stride == 32);
  static_assert(FixedFormat<"v3n3t2@0">::offsets[2] == 24 && FixedFormat<"v3n3t2@0">::counts[2] == 2);
}

TEST(FormatText, AcceptedSpellings) {
  struct Case {
    const char* text;
    const char* items;
  };
  // Kind letters take either case, and whitespace, including a UTF-8 no-break space, may sit
  // between or after items; in "v3n35" the 5 starts no item, so it is left unread.
  const Case cases[] = {
      {"v3n3t2@0", "AVertex/3;ANormal/3;ATexCoord 0/2;"},
      {"V3N3T2@0", "AVertex/3;ANormal/3;ATexCoord 0/2;"},
      {"v3 \n n3\tt2@0  ", "AVertex/3;ANormal/3;ATexCoord 0/2;"},
      {"v3\xC2\xA0n3", "AVertex/3;ANormal/3;"},  // no-break space between items
      {"v3n3;t2@0", "AVertex/3;ANormal/3;"},      // the rest after a non-kind character is ignored
      {"v3n3 x", "AVertex/3;ANormal/3;"},
      {"v3n35", "AVertex/3;ANormal/3;"},
      {"c4s3t1@3n1", "AColor/4;ASecColor/3;ATexCoord 3/1;ANormal/1;"},
      {"a2(my_Attr9)v2", "AAttrib \"my_Attr9\"/2;AVertex/2;"},
      {"a1(\xC3\xA9t\xC3\xA9)", "AAttrib \"\xC3\xA9t\xC3\xA9\"/1;"},  // names take Unicode letters
  };
  for (const Case& c : cases) {
    const FormatParse r = tryParseAType(c.text);
    ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
    EXPECT_EQ(itemsText(r.items), c.items) << c.text;
  }
}

TEST(FormatText, ErrorsNamePositionAndCause) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "(line 1, column 1):\nunexpected end of input"},
      {" v3", "\" v3\" (line 1, column 1):\nunexpected \" \""},
      {"x3", "\"x3\" (line 1, column 1):\nunexpected \"x\""},
      {"v 3", "\"v 3\" (line 1, column 2):\nunexpected \" \""},
      {"v3n3v", "\"v3n3v\" (line 1, column 6):\nunexpected end of input"},
      {"v0", "\"v0\" (line 1, column 2):\nunexpected \"0\""},
      {"v5", "\"v5\" (line 1, column 2):\nunexpected \"5\""},
      {"v3n3t2x", "\"v3n3t2x\" (line 1, column 7):\nunexpected \"x\"\nexpecting \"@\""},
      {"t2@4", "\"t2@4\" (line 1, column 4):\nunexpected \"4\""},
      {"v3\n  n", "\"v3\n  n\" (line 2, column 4):\nunexpected end of input"},
      {"a1x", "\"a1x\" (line 1, column 3):\nunexpected \"x\"\nexpecting \"(\""},
      {"a1(9)", "\"a1(9)\" (line 1, column 4):\nunexpected \"9\"\nexpecting letter"},
      {"a1(ab", "\"a1(ab\" (line 1, column 6):\nunexpected end of input\nexpecting \")\""},
      {"a1(a b)", "\"a1(a b)\" (line 1, column 5):\nunexpected \" \"\nexpecting \")\""},
  };
  for (const Case& c : cases) {
    const FormatParse r = tryParseAType(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.error, c.message) << c.text;
  }
  // FAIL is reached only if no exception comes out.
  try {
    parseAType("v3n3t2x");
    FAIL();
  } catch (const base::Failure& f) {
    EXPECT_EQ(std::string(f.what()), "\"v3n3t2x\" (line 1, column 7):\nunexpected \"x\"\nexpecting \"@\"");
  }
}

TEST(FormatText, NewEmptyArray) {
  // Byte size is stride times vertex count, 24 × 10 = 240, and no ranges are drawn yet.
  const VtxAr va = newEmptyVtxAr("v3n3", 10);
  EXPECT_EQ(va.stride, 24);
  EXPECT_EQ(va.nvtx, 10);
  EXPECT_EQ(va.byteSize(), 240);
  EXPECT_TRUE(va.format() == *v3n3());
  EXPECT_TRUE(va.elemMap().empty());
  EXPECT_THROW(newEmptyVtxAr("q", 1), base::Failure);
}
