#include "host/failure.hpp"

#include <gtest/gtest.h>

TEST(Failure, MessagesHaveTheirFixedForms) {
  try {
    host::patternFail("Framework/Demo/Cuts:506:0-20", "function fromJust");
    FAIL();
  } catch (const host::Failure& f) {
    EXPECT_STREQ(f.what(), "Framework/Demo/Cuts:506:0-20: Non-exhaustive patterns in function fromJust");
  }
  host::UserError u("no sound devices found");
  EXPECT_STREQ(u.what(), "user error (no sound devices found)");
  host::setProgramName("../x/app");
  EXPECT_EQ(host::programName(), "app");
  host::setProgramName("C:\\x\\app.exe");
  EXPECT_EQ(host::programName(), "app.exe");
}
