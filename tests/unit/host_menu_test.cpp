/*
 * Tests host::select, which prints the items as numbered lines, reads one answer, prints a prompt
 * and a confirmation, and returns the chosen item. It also checks the float helpers ffrac and
 * floorRem.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "host/menu.hpp"

namespace {
struct MenuRun {
  std::string out;
  int chosen;
};
// Runs select over int items labelled "dev" plus the number, reading from a string and returning
// the printed text with the choice.
MenuRun runMenu(std::vector<int> items, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  int chosen = host::select<int>(items, [](const int& i) { return "dev" + std::to_string(i); }, "sound device", in, out);
  return {out.str(), chosen};
}
}  // namespace

TEST(Menu, AnswersAndTheirChoice) {
  // Accepted answers are a plain number with optional leading spaces, parentheses, or a 0x or 0o
  // prefix. Every other answer ends with device 1, including out-of-range, signed and
  // trailing-space ones.
  struct { const char* answer; int device; } cases[] = {
      {"2", 2},   {" 2", 2},  {"(2)", 2}, {"( 2 )", 2}, {"0x2", 2}, {"0o2", 2}, {"1", 1},
      {"3", 1},   {"0", 1},   {"-1", 1},  {"+2", 1},    {"2.0", 1}, {"abc", 1}, {"", 1},
      {"2 ", 1},  {"2e0", 1}, {"0x", 1},  {"99999999999999999999999", 1}, {"2x", 1},
  };
  for (auto c : cases) {
    MenuRun r = runMenu({1, 2}, std::string(c.answer) + "\n");
    EXPECT_EQ(r.chosen, c.device) << '"' << c.answer << '"';
    EXPECT_EQ(r.out, "1: dev1\n2: dev2\nplease select a sound device\nsound device #" + std::to_string(c.device) +
                         " selected.\n")
        << '"' << c.answer << '"';
  }
}

TEST(Menu, OneItemIsTakenWithoutReading) {
  std::istringstream in("2\n");
  std::ostringstream out;
  EXPECT_EQ(host::select<int>({7}, [](const int&) { return std::string("silent"); }, "sound device", in, out), 7);
  EXPECT_EQ(out.str(), "1: silent\n");
  // A single item is returned without consuming any input.
  EXPECT_EQ(in.tellg(), 0);  // nothing read
}

TEST(Menu, NoItemsAndEndOfInputFail) {
  try {
    runMenu({}, "");
    FAIL();
  } catch (const base::UserError& e) {
    EXPECT_STREQ(e.what(), "user error (no sound devices found)");
  }
  EXPECT_THROW(runMenu({1, 2}, ""), base::Failure);
}

TEST(NumberHelpers, FfracAndFloredModulo) {
  struct { float x, r; } fr[] = {{2.75f, 0.75f}, {-0.25f, 0.75f}, {3.0f, 0.0f}, {-3.0f, 0.0f},
                                 {-0.000000001f, 1.0f}, {16777216.5f, 0.0f}, {-8388609.0f, 0.0f}};
  for (auto c : fr) EXPECT_EQ(host::ffrac(c.x), c.r) << c.x;
  struct { float a, b, r; } md[] = {{5.5f, 2.0f, 1.5f}, {-1.0f, 3.0f, 2.0f}, {1.0f, -3.0f, -2.0f}, {6.0f, 3.0f, 0.0f}};
  // floorRem takes the divisor's sign: -1 by 3 gives 2, and 1 by -3 gives -2.
  for (auto c : md) EXPECT_EQ(host::floorRem(c.a, c.b), c.r) << c.a << " " << c.b;
  EXPECT_TRUE(std::isnan(host::floorRem(1.0f, 0.0f)));
  EXPECT_TRUE(std::isnan(host::ffrac(INFINITY)));
}
