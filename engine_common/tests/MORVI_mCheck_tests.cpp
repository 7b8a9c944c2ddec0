// Shell-side velocity, nozzle and pressure-drop checks.
#include <gtest/gtest.h>

#include "engine_common/MORVI_mCheck.h"

namespace {

// The list starts with one entry already in it, so a test can tell a warning, which is appended
// behind it, from a blocking error, which replaces the whole list.
struct Status {
  vb::Long lngErr = 0;
  std::string sErrMsg = "W0001_1_1_18/";
};

// Both warning limits are inclusive: 0.4 and 1.6 add nothing, while 0.39 and 1.61 add an entry
// with the value and the limit it crossed. A warning leaves lngErr at 0. A negative velocity or
// one above 999 sets 500000, and 999 itself still only warns.
TEST(CheckBrineVelocity, FixedLimits) {
  struct Case { double v; vb::Long lngErr; std::string list; };
  const Case cases[] = {
      {0.4, 0, "W0001_1_1_18/"},
      {1.6, 0, "W0001_1_1_18/"},
      {0.39, 0, "W0001_1_1_18/W0037_0.39_0.40_16/"},
      {1.61, 0, "W0001_1_1_18/W0038_1.61_1.60_16/"},
      {-0.1, 500000, "W5720_-0.10_0.00_16/"},
      {1000, 500000, "W5019_1000.00_999.00_16/"},
      {999, 0, "W0001_1_1_18/W0038_999.00_1.60_16/"},
  };
  for (const Case& c : cases) {
    Status s;
    st::CheckBrineVelocity(c.v, s.lngErr, s.sErrMsg);
    EXPECT_EQ(s.lngErr, c.lngErr) << c.v;
    EXPECT_EQ(s.sErrMsg, c.list) << c.v;
  }
}

TEST(CheckNozzle, DefaultLimitsAreWrittenBackAndApplied) {
  Status s;
  double warn = 0, max = 0;
  // Limits of 0 ask for the defaults, which come back through the last two arguments as 1.85 and
  // 999. A value equal to the warning limit passes.
  st::CheckNozzleIn(1.85, s.lngErr, s.sErrMsg, 0, 0, warn, max);
  EXPECT_EQ(warn, 1.85);
  EXPECT_EQ(max, 999);
  EXPECT_EQ(s.sErrMsg, "W0001_1_1_18/");
  st::CheckNozzleIn(1.86, s.lngErr, s.sErrMsg, 0, 0, warn, max);
  EXPECT_EQ(s.sErrMsg, "W0001_1_1_18/W0820_1.86_1.85_16/");
  EXPECT_EQ(s.lngErr, 0);

  double warnOut = 2.5, maxOut = 3;
  st::CheckNozzleOut(2.6, s.lngErr, s.sErrMsg, 0, 0, warnOut, maxOut);
  EXPECT_EQ(s.sErrMsg, "W0001_1_1_18/W0820_1.86_1.85_16/W0821_2.60_2.50_16/");
  // Above the maximum of 3 the two warnings gathered so far are dropped and only the blocking
  // entry is left.
  st::CheckNozzleOut(3.01, s.lngErr, s.sErrMsg, 0, 0, warnOut, maxOut);
  EXPECT_EQ(s.lngErr, 500000);
  EXPECT_EQ(s.sErrMsg, "W5821_3.01_3.00_16/");
  EXPECT_EQ(warnOut, 2.5);  // given limits stay
  st::CheckNozzleIn(1000, s.lngErr, s.sErrMsg, 0, 0, warn, max);
  EXPECT_EQ(s.sErrMsg, "W5820_1000.00_999.00_16/");
}

// The lower limit is 30000 for reference -1 with one pass, but 20000 is accepted there with two
// passes or with reference 1. The upper limit is 75000 for reference -1 with two passes and 60000
// for reference 1 with one pass. The limits themselves raise no warning.
TEST(CheckDpShell, RangeDependsOnTheReferenceAndThePasses) {
  struct Case { double dp, reference, passes; std::string list; };
  const Case cases[] = {
      {20000, -1, 1, "W0001_1_1_18/W0802_20000.0_30000.0_30/"},
      {20000, -1, 2, "W0001_1_1_18/"},
      {20000, 1, 1, "W0001_1_1_18/"},
      {14999, 1, 2, "W0001_1_1_18/W0802_14999.0_15000.0_30/"},
      {60000, 1, 1, "W0001_1_1_18/"},
      {60001, 1, 1, "W0001_1_1_18/W0825_60001.0_60000.0_30/"},
      {70000, -1, 1, "W0001_1_1_18/"},
      {75001, -1, 2, "W0001_1_1_18/W0825_75001.0_75000.0_30/"},
  };
  for (const Case& c : cases) {
    Status s;
    // A leftover code of 3 shows that the check resets lngErr to 0, even when it adds a warning.
    s.lngErr = 3;
    st::CheckDpShell(c.dp, c.reference, c.passes, s.lngErr, s.sErrMsg);
    EXPECT_EQ(s.lngErr, 0);
    EXPECT_EQ(s.sErrMsg, c.list) << c.dp << " " << c.reference << " " << c.passes;
  }
}

}  // namespace
