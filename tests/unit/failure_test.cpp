/*
 * Checks that failure messages keep their fixed text: a pattern failure puts the location before
 * its function, a user error wraps its text in parentheses, and the program name keeps only the
 * last path part after either slash kind.
 */
#include "base/failure.hpp"

#include <gtest/gtest.h>

TEST(Failure, MessagesHaveTheirFixedForms) {
  try {
    base::patternFail("Framework/Demo/Cuts:506:0-20", "function fromJust");
    FAIL();
  } catch (const base::Failure& f) {
    EXPECT_STREQ(f.what(), "Framework/Demo/Cuts:506:0-20: Non-exhaustive patterns in function fromJust");
  }
  base::UserError u("no sound devices found");
  EXPECT_STREQ(u.what(), "user error (no sound devices found)");
  base::setProgramName("../x/app");
  EXPECT_EQ(base::programName(), "app");
  base::setProgramName("C:\\x\\app.exe");
  EXPECT_EQ(base::programName(), "app.exe");
}
