// The clips file reader, the settings conversion and the text form of a clip.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "failure_of.hpp"
#include "base/failure.hpp"
#include "timeline/clips_file.hpp"

using namespace timeline;

namespace {

// Nine significant digits are enough to tell any two floats apart, so the expected strings pin the
// exact float, e.g. 1.0e-2 parsed to float prints as 0.00999999978.
std::string num(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// "start,end,fx,x:(lower,upper)[index=value ...]" for each entry, joined by " | ".
std::string dump(const ParsedClipMap& m) {
  // Walks the map in its own order, which the last table case expects to be clip order; the
  // separator goes only between entries, so an empty map dumps as "".
  std::string s;
  for (const auto& [c, ps] : m) {
    if (!s.empty()) s += " | ";
    // Interval ends, clip_fx and clip_x print as whole numbers, then the array bounds in
    // parentheses; only the element values go through num.
    s += std::to_string(c.start()) + "," + std::to_string(c.end()) + "," + std::to_string(c.clip_fx) + "," +
         std::to_string(c.clip_x) + ":(" + std::to_string(ps.lower) + "," + std::to_string(ps.upper) + ")[";
    for (size_t i = 0; i < ps.elements.size(); ++i)
      s += (i ? " " : "") + std::to_string(ps.elements[i].first) + "=" + num(ps.elements[i].second);
    s += "]";
  }
  return s;
}

// No dump can equal this, since a dump is either empty or starts with a digit or '-'.
const std::string kNo = "NO PARSE";

// Turns a base::Failure into kNo, but only after checking its message is exactly the read failure;
// any other message fails the test, and other exception types pass through.
std::string read(const std::string& text) {
  try {
    return dump(parseClips(text));
  } catch (const base::Failure& f) {
    EXPECT_STREQ(f.what(), "Prelude.read: no parse");
    return kNo;
  }
}

// A file of one entry with the given field texts.
std::string file1(const std::string& interval, const std::string& fx, const std::string& x,
                  const std::string& elements = "(0,1.5)", const std::string& bounds = "(0,0)") {
  // With the defaults the single entry dumps as "0,10,0,0:(0,0)[0=1.5]", the `one` string of the
  // table.
  return "fromList [(Clip {clip_interval = " + interval + ", clip_fx = " + fx + ", clip_x = " + x + "},array " +
         bounds + " [" + elements + "])]";
}
// Each helper varies one field of the default file: withValue the value of element 0, withX the
// clip_x text, so any change in the dump comes from that field alone.
std::string withValue(const std::string& v) { return file1("(0,10)", "0", "0", "(0," + v + ")"); }
std::string withX(const std::string& x) { return file1("(0,10)", "0", x); }


}  // namespace

TEST(TimelineClipsFile, ReaderTable) {
  // The dump of file1 with every default, shared by cases that only change spacing or parentheses.
  const std::string one = "0,10,0,0:(0,0)[0=1.5]";
  struct Case {
    std::string text, expect;
  } cases[] = {
      // Empty maps, blanks everywhere (tab, CR, LF, VT, FF, NBSP).
      {"fromList []", ""},
      {" \t\r\n\v\f\xA0" "fromList\n[ ]\n\n", ""},
      {"", kNo},
      {"   ", kNo},
      {"fromList", kNo},
      // Parentheses around every value; negative numbers need none.
      {"(fromList ([((Clip {clip_interval = ((0),(-1)), clip_fx = (0), clip_x = 1}),(array (0,0) "
       "[((0),(-2.5))]))]))",
       "0,-1,0,1:(0,0)[0=-2.5]"},
      {"((fromList [(((Clip {clip_interval = (((0,10))), clip_fx = 0, clip_x = 0})), ((array ((0,0)) "
       "([(((0),1.5))]))))]))",
       one},
      {"fromList [(Clip{clip_interval=(0,10),clip_fx=0,clip_x=0},array(0,0)[(0,1.5)])]", one},
      {"fromList [(Clip {clip_interval = (0,10), clip_fx = 0, clip_x = 0},array (0,0) [(0,1.5)]", kNo},
      {"fromList [(Clip {clip_interval = (0,10)), clip_fx = 0, clip_x = 0},array (0,0) [(0,1.5)])]", kNo},
      {"fromList [(Clip {clip_interval = ((0,10), clip_fx = 0, clip_x = 0},array (0,0) [(0,1.5)])]", kNo},
      {"fromList [((Clip {clip_interval = (0,10), clip_fx = 0, clip_x = 0}),array (0,0) [(0,1.5)]))]", kNo},
      {"fromList [(Clip {clip_interval = (0,10,20), clip_fx = 0, clip_x = 0},array (0,0) [(0,1.5)])]", kNo},
      {"fromList [(Clip {clip_interval = (0), clip_fx = 0, clip_x = 0},array (0,0) [(0,1.5)])]", kNo},
      // Signs.
      {file1("(0,10)", "-1", "0"), "0,10,-1,0:(0,0)[0=1.5]"},
      {file1("(0,10)", "- 1", "0"), "0,10,-1,0:(0,0)[0=1.5]"},
      {file1("(0,10)", "(-1)", "0"), "0,10,-1,0:(0,0)[0=1.5]"},
      {"fromList [(Clip {clip_interval = (0,10), clip_fx =-1, clip_x = 0},array (0,0) [(0,1.5)])]", kNo},
      {file1("(0,10)", "-(1)", "0"), kNo},
      {file1("(0,10)", "--1", "0"), kNo},
      {file1("(0,10)", "+1", "0"), kNo},
      // INT tokens.
      {withX("1.0"), kNo},
      {withX("1e1"), "0,10,0,10:(0,0)[0=1.5]"},
      {withX("1E+2"), "0,10,0,100:(0,0)[0=1.5]"},
      {withX("5e-0"), "0,10,0,5:(0,0)[0=1.5]"},
      {withX("1e-1"), kNo},
      {withX("0x1F"), "0,10,0,31:(0,0)[0=1.5]"},
      {withX("0X1f"), "0,10,0,31:(0,0)[0=1.5]"},
      {withX("0o17"), "0,10,0,15:(0,0)[0=1.5]"},
      {withX("0x"), kNo},
      {withX("0o8"), kNo},
      {withX("007"), "0,10,0,7:(0,0)[0=1.5]"},
      {withX("4294967297"), "0,10,0,1:(0,0)[0=1.5]"},
      {withX("2147483648"), "0,10,0,-2147483648:(0,0)[0=1.5]"},
      {withX("-4294967295"), "0,10,0,1:(0,0)[0=1.5]"},
      {withX("0xFFFFFFFFFFFFFFFF"), "0,10,0,-1:(0,0)[0=1.5]"},
      {withX("3e9"), "0,10,0,-1294967296:(0,0)[0=1.5]"},
      {withX("1e40"), "0,10,0,0:(0,0)[0=1.5]"},
      {withX("1e999999999999999999999"), "0,10,0,0:(0,0)[0=1.5]"},
      {withX("NaN"), kNo},
      {withX("Infinity"), kNo},
      {withX("-Infinity"), kNo},
      {withX("x"), kNo},
      {withX("'1'"), kNo},
      {withX("\"1\""), kNo},
      // FLOAT tokens.
      {withValue("1"), "0,10,0,0:(0,0)[0=1]"},
      {withValue("1.0e-2"), "0,10,0,0:(0,0)[0=0.00999999978]"},
      {withValue("-0.25"), "0,10,0,0:(0,0)[0=-0.25]"},
      {withValue("- 0.25"), "0,10,0,0:(0,0)[0=-0.25]"},
      {withValue("(-0.25)"), "0,10,0,0:(0,0)[0=-0.25]"},
      {withValue("-0"), "0,10,0,0:(0,0)[0=-0]"},
      {withValue(".5"), kNo},
      {withValue("1."), kNo},
      {withValue("1.e5"), kNo},
      {withValue("+1"), kNo},
      {withValue("1,5"), kNo},
      {withValue("Infinity"), "0,10,0,0:(0,0)[0=inf]"},
      {withValue("-Infinity"), "0,10,0,0:(0,0)[0=-inf]"},
      {withValue("NaN"), "0,10,0,0:(0,0)[0=nan]"},
      {withValue("NaNa"), kNo},
      {withValue("Infinityx"), kNo},
      {withValue("nan"), kNo},
      {withValue("inf"), kNo},
      {withValue("0x10"), "0,10,0,0:(0,0)[0=16]"},
      {withValue("0o17"), "0,10,0,0:(0,0)[0=15]"},
      {withValue("1e39"), "0,10,0,0:(0,0)[0=inf]"},
      {withValue("1e-50"), "0,10,0,0:(0,0)[0=0]"},
      {withValue("1e-45"), "0,10,0,0:(0,0)[0=1.40129846e-45]"},
      {withValue("16777217"), "0,10,0,0:(0,0)[0=16777216]"},
      // Just above the midpoint of 1 and the next float: one rounding goes up,
      // a detour through double would land on the midpoint and go down to 1.
      {withValue("1.0000000596046447753906251"), "0,10,0,0:(0,0)[0=1.00000012]"},
      // Fields: order, presence, spelling.
      {"fromList [(Clip {clip_fx = 0, clip_interval = (0,10), clip_x = 0},array (0,0) [(0,1.5)])]", kNo},
      {"fromList [(Clip {clip_interval = (0,10), clip_x = 0},array (0,0) [(0,1.5)])]", kNo},
      {"fromList [(Clip {clip_interval = (0,10), clip_fx = 0, clip_x = 0, clip_y = 0},array (0,0) [(0,1.5)])]",
       kNo},
      {"fromList [(Clip {clip_interval = (0,10), clip_fx = 0, clip_x = 0,},array (0,0) [(0,1.5)])]", kNo},
      {"FromList []", kNo},
      {"fromlist []", kNo},
      {"fromList [(Clip {clip_interval = (0,10), clip_fx = 0, clip_x = 0},Array (0,0) [(0,1.5)])]", kNo},
      {"fromList [(clip {clip_interval = (0,10), clip_fx = 0, clip_x = 0},array (0,0) [(0,1.5)])]", kNo},
      {"fromList [(Clip {clip_Interval = (0,10), clip_fx = 0, clip_x = 0},array (0,0) [(0,1.5)])]", kNo},
      {"fromList [(Clip {clip_interval : (0,10), clip_fx = 0, clip_x = 0},array (0,0) [(0,1.5)])]", kNo},
      {"fromList [(Clip {clip_interval == (0,10), clip_fx = 0, clip_x = 0},array (0,0) [(0,1.5)])]", kNo},
      // Lists and trailing text.
      {"fromList [,]", kNo},
      {file1("(0,10)", "0", "0", "(0,1.5),"), kNo},
      {file1("(0,10)", "0", "0", ",(0,1.5)"), kNo},
      {file1("(0,10)", "0", "0", "", "(0,-1)"), "0,10,0,0:(0,-1)[]"},
      {"fromList [] x", kNo},
      {"fromList [] -- comment", kNo},
      {"fromList [];", kNo},
      {"fromList []\n\n  \t", ""},
      {"fromList [] ()", kNo},
      // Duplicate keys: the later entry wins, whatever it holds.
      {"fromList [(Clip {clip_interval = (0,10), clip_fx = 0, clip_x = 0},array (0,0) [(0,1.0)]),"
       "(Clip {clip_interval = (0,10), clip_fx = 0, clip_x = 0},array (5,99) [(7,2.0),(7,3.0)])]",
       "0,10,0,0:(5,99)[7=2 7=3]"},
      // Entries come out in clip order.
      {"fromList [(Clip {clip_interval = (5,6), clip_fx = 0, clip_x = 0},array (0,0) []),"
       "(Clip {clip_interval = (-5,6), clip_fx = 3, clip_x = 70},array (0,0) [])]",
       "-5,6,3,70:(0,0)[] | 5,6,0,0:(0,0)[]"},
  };
  // The integer cases wrap modulo 2^32: 4294967297 gives 1, 3e9 minus 2^32 gives -1294967296,
  // 2147483648 gives -2147483648, and 1e40, a multiple of 2^32, gives 0; the text is streamed so a
  // failing case shows its input.
  for (const auto& c : cases) EXPECT_EQ(read(c.text), c.expect) << "text: " << c.text;
}

// where() reports a 1-based line:column and what was expected; in "fromList [,]" the ',' sits at
// column 11, after nine characters and the '['.
TEST(TimelineClipsFile, ANoParseKnowsWhereAndWhy) {
  struct Case {
    std::string text, where;
  } cases[] = {
      {"", "1:1: expected fromList but found the end of the text"},
      {"fromList [,]", "1:11: expected '(' but found ','"},
      {"fromList [] x", "1:13: expected the end of the text but found 'x'"},
      {withX("1.0"), "1:64: expected a whole number but found '1.0'"},
      {"fromList [\n  (Clip {clip_interval = (0,10), clip_fx = 0, clip_x = 0,},\n  array (0,0) [])]",
       "2:57: expected '}' but found ','"},
      {"fromList [(Clip {clip_interval := (0,10)", "1:32: expected '=' but found ':='"},
      {"fromList [(Clip {clip_interval = (0,10), clip_fx = 0, clip_x = 0},array (0,0) [(0,1.5)])] "
       "dddddddddddddddddddddddddddddddddddddddd",
       "1:91: expected the end of the text but found 'dddddddddddddddddddddddd...'"},
  };
  for (const auto& c : cases) {
    try {
      parseClips(c.text);
      // Reached only if the text parsed, which every case here must not.
      ADD_FAILURE() << "parsed: " << c.text;
    } catch (const ClipsNoParse& e) {
      // The exception keeps the same what() text the reader table checks, while where() adds the
      // position.
      EXPECT_STREQ(e.what(), "Prelude.read: no parse");
      EXPECT_EQ(e.where(), c.where) << c.text;
    }
  }
}

// 200000 balanced parentheses around one INT must still read as 7; one ')' short, or 300000 '('
// with nothing else, must be a no-parse rather than a crash.
TEST(TimelineClipsFile, DeepParenthesesCostNoStack) {
  const std::string deep = std::string(200000, '(') + "7" + std::string(200000, ')');
  EXPECT_EQ(read(withX(deep)), "0,10,0,7:(0,0)[0=1.5]");
  EXPECT_EQ(read(withX(std::string(200000, '(') + "7" + std::string(199999, ')'))), kNo);
  EXPECT_EQ(read(std::string(300000, '(')), kNo);
}

TEST(TimelineClipsFile, SettingsConversion) {
  // The clip only names the refused settings in the message checked below.
  const Clip clip{{0, 4000}, 1, 10};
  // Makes element i hold i * 0.5 for each index lo..hi except skip; the default skip 2^30 lies
  // outside every range used, so nothing is left out.
  auto all = [](int lo, int hi, int skip = 1 << 30) {
    ParsedSettings ps{lo, hi, {}};
    for (int i = lo; i <= hi; ++i)
      if (i != skip) ps.elements.push_back({i, static_cast<float>(i) * 0.5f});
    return ps;
  };
  // 15 of 16 elements: undefined element, reported after the index checks.
  EXPECT_EQ(failureOf([&] { convertSettings(clip, all(0, 15, 7)); }), "(Array.!): undefined array element");
  ParsedSettings extra = all(0, 15, 7);
  extra.elements.push_back({16, 1.0f});
  EXPECT_EQ(failureOf([&] { convertSettings(clip, extra); }), "Error in array index");
  extra = all(0, 15);
  extra.elements.push_back({-1, 1.0f});
  EXPECT_EQ(failureOf([&] { convertSettings(clip, extra); }), "Error in array index");

  // Duplicate indices: the later value.
  ParsedSettings dup = all(0, 15);
  dup.elements.push_back({3, 9.0f});
  // Index 3 appears twice: 9.0 comes after 1.5 (3 * 0.5), and 9.0 is read.
  EXPECT_EQ(convertSettings(clip, dup)[3], 9.0f);

  // Other bounds convert; the reads decide later.
  EXPECT_EQ(convertSettings(clip, all(1, 16)).count(), 16);
  const ClipSettings wide = convertSettings(clip, all(-2, 20));
  EXPECT_EQ(wide[0], 0.0f);
  EXPECT_EQ(wide[15], 7.5f);
  // Upper below lower gives an empty array.
  EXPECT_EQ(convertSettings(clip, ParsedSettings{5, 4, {}}).count(), 0);

  // Element counts: 2^31 and more wrap negative; the whole 32-bit range wraps to 0.
  EXPECT_EQ(failureOf([&] { convertSettings(clip, ParsedSettings{0, 2147483647, {}}); }), "Negative range size");
  EXPECT_EQ(failureOf([&] { convertSettings(clip, ParsedSettings{-1, 2147483647, {}}); }), "Negative range size");
  EXPECT_EQ(convertSettings(clip, ParsedSettings{-2147483647 - 1, 2147483647, {}}).count(), 0);

  // Counts above 65536 are refused before anything is allocated, naming the clip.
  const std::string refused =
      "the settings of Clip {clip_interval = (0,4000), clip_fx = 1, clip_x = 10} ask for 2147483647 elements; "
      "at most 65536 are allowed";
  // 0..2147483646 counts 2147483647, far above the 65536 cap; 0..65536 counts 65537 and is
  // refused, while 0..65535 counts exactly 65536 and is accepted.
  EXPECT_EQ(failureOf([&] { convertSettings(clip, ParsedSettings{0, 2147483646, {}}); }), refused);
  EXPECT_NE(failureOf([&] { convertSettings(clip, ParsedSettings{0, 65536, {}}); }).find("ask for 65537"),
            std::string::npos);
  EXPECT_EQ(convertSettings(clip, all(0, 65535)).count(), 65536);
}

TEST(TimelineClipsFile, ShowAndReadClip) {
  // The last clip holds the 32-bit extremes in every field to check they show and read back
  // unchanged.
  const Clip clips[] = {
      {{0, 4000}, 0, 10},
      {{-5, -1}, -3, 64},
      {{-2147483647 - 1, 2147483647}, 2147483647, -2147483647 - 1},
  };
  EXPECT_EQ(showClip(clips[0]), "Clip {clip_interval = (0,4000), clip_fx = 0, clip_x = 10}");
  // Precedence 10 shows the clip bare, 11 wraps it in parentheses.
  EXPECT_EQ(showClip(clips[1], 10), "Clip {clip_interval = (-5,-1), clip_fx = -3, clip_x = 64}");
  EXPECT_EQ(showClip(clips[1], 11), "(Clip {clip_interval = (-5,-1), clip_fx = -3, clip_x = 64})");
  for (const Clip& c : clips) {
    for (int prec : {0, 11, 12}) {
      // Each shown form must read back to the same clip at its own precedence, leaving the
      // following text, blank included, as the rest.
      const auto r = readClip(showClip(c, prec) + " rest", prec);
      ASSERT_EQ(r.size(), 1u) << showClip(c, prec);
      EXPECT_EQ(r[0].first, c);
      EXPECT_EQ(r[0].second, " rest");
    }
  }
  // At precedence 12 only a parenthesised clip is read.
  EXPECT_TRUE(readClip(showClip(clips[0]), 12).empty());
  EXPECT_EQ(readClip(showClip(clips[0]), 11).size(), 1u);
  // A clip missing clip_x yields no reading at all rather than a failure.
  EXPECT_TRUE(readClip("Clip {clip_interval = (0,1), clip_fx = 0}").empty());
  // Leading blanks are skipped and only balanced parentheses are taken, so the third ')' and " x"
  // stay in the rest.
  EXPECT_EQ(readClip("  ((Clip{clip_interval=(1,2),clip_fx=3,clip_x=4}))) x")[0].second, ") x");

  const std::vector<Clip> list(std::begin(clips), std::end(clips));
  // Clips in a list are joined by bare commas with no spaces.
  EXPECT_EQ(showClipList({}), "[]");
  EXPECT_EQ(showClipList({clips[0], clips[0]}),
            "[Clip {clip_interval = (0,4000), clip_fx = 0, clip_x = 10},"
            "Clip {clip_interval = (0,4000), clip_fx = 0, clip_x = 10}]");
  const auto back = readClipList(showClipList(list));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].first, list);
  EXPECT_EQ(back[0].second, "");
  // An unclosed list yields no reading.
  EXPECT_TRUE(readClipList("[").empty());
}
