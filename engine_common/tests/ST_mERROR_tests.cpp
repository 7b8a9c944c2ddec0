#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine_common/ST_mERROR.h"
#include "vb/convert.h"
#include "vb/math.h"

namespace {

using com::Variant;

TEST(AddWarning, AppendsEntriesOnceEach) {
  struct Case { std::string list; const char* code; Variant value, limit; vb::Long quantity; std::string expected; };
  const Case cases[] = {
      {"", "W5013", "120", "98", 18, "W5013_120_98_18/"},
      {"W5013_120_98_18/", "W0577", "1.5", "2.0", 7, "W5013_120_98_18/W0577_1.5_2.0_7/"},
      {"W5013_120_98_18/", "W5013", "999", "1", 3, "W5013_120_98_18/"},  // first entry of a code wins
      {"", "W0100", Variant(-1e35f), Variant(-1e35f), 18, "W0100_-1E+35_-1E+35_18/"},
      {"", "W0101", Variant(2.5f), Variant(vb::Integer{3}), 18, "W0101_2.5_3_18/"},
      {"", "W0102", Variant(0.1), Variant(1.0 / 3), 4, "W0102_0.1_0.333333333333333_4/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(st::AddWarning(c.list, c.code, c.value, c.limit, c.quantity), c.expected) << c.code;
}

TEST(AddWarning, UsesTheUsersDecimalSeparatorForNumbers) {
  const char before = vb::DecimalSeparator();
  vb::SetDecimalSeparator(',');
  EXPECT_EQ(st::AddWarning("", "W0101", Variant(2.5f), Variant(0.25), 18), "W0101_2,5_0,25_18/");
  vb::SetDecimalSeparator(before);
}

// A figure with a unit keeps the decimals its entry has always shown and the digits of its Single
// beyond them, so that a display in another unit system converts the value and not its rounding:
// 2.2601 m/s is 7.415 ft/s where the 2.26 of "0.00" was 7.4147. Tiny and huge values take the
// Single's exponent form; a value beyond the Single keeps its Double; the user's separator holds.
TEST(Figure, KeepsItsDecimalsAndTheDigitsBeyondThem) {
  struct Case { double value; int decimals; const char* text; };
  const Case cases[] = {
      {2.2601079, 2, "2.260108"}, {7, 2, "7.00"},     {-40.01, 2, "-40.01"},  {0.4, 2, "0.40"},
      {1.2f, 2, "1.20"},          {34.99, 1, "34.99"}, {35, 1, "35.0"},       {100000, 0, "100000"},
      {0.0025, 4, "0.0025"},      {4.3e-5, 0, "4.3E-05"}, {-1e35, 2, "-1E+35"}, {1753500.4, 2, "1753500.00"},
      {1e39, 2, "1E+39"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(st::Figure(c.value, c.decimals), c.text) << c.value;
    // The entry reads back as the value to the Single's seven digits.
    EXPECT_NEAR(vb::CDbl(st::Figure(c.value, c.decimals)), c.value, 5e-7 * std::abs(c.value)) << c.value;
  }
  const char before = vb::DecimalSeparator();
  vb::SetDecimalSeparator(',');
  EXPECT_EQ(st::Figure(7), "7,00");
  EXPECT_EQ(st::Figure(2.2601079), "2,260108");
  vb::SetDecimalSeparator(before);
  EXPECT_EQ(st::AddWarning("", "W0038", st::Figure(2.2601079), st::Figure(2.2f), 16), "W0038_2.260108_2.20_16/");
}

// A value and the limit it was checked against are written as figures: apart wherever their Singles
// are, however little the check failed by (the message then shows the digits that tell them apart);
// equal numbers, and numbers apart only beyond the Single's digits, read alike.
TEST(QuotePair, AValueAndItsLimitAreWrittenWithTheDigitsThatTellThemApart) {
  struct Case {
    double value, limit;
    const char *quotedValue, *quotedLimit;
  };
  const Case cases[] = {
      {2.2049, 2.2, "2.2049", "2.20"},     // the velocity above its maximum that read "2.20 above 2.20"
      {65.004, 65, "65.004", "65.00"},     // a temperature above its maximum
      {-40.0001, -40, "-40.0001", "-40.00"},
      {0.8951, 0.9, "0.8951", "0.90"},
      {2.34, 2.2, "2.34", "2.20"},         // apart as they stand
      {65, 65, "65.00", "65.00"},          // the same number
      {static_cast<float>(0.9), 0.9, "0.90", "0.90"},  // apart only beyond the Single's digits
  };
  for (const Case& c : cases) {
    const st::QuotedPair q = st::QuotePair(c.value, c.limit);
    EXPECT_EQ(q.value, c.quotedValue) << c.value << " against " << c.limit;
    EXPECT_EQ(q.limit, c.quotedLimit) << c.value << " against " << c.limit;
  }
}

TEST(BuildErrorMessage, MapsPropertyErrorsAndFormatsRunTimeErrors) {
  struct Case { int32_t raised; std::string description; vb::Long lngErr; std::string text; };
  const Case cases[] = {
      {static_cast<int32_t>(0x800403E8u), "x", 1000, "[VORTAX.DLL] Data could not be read from file Fl_data.bnr!"},
      {static_cast<int32_t>(0x800403F2u), "x", 1010, "[VORTAX.DLL] Fl_data.bnr could not be opened!"},
      {static_cast<int32_t>(0x800403FCu), "x", 1020, "[VORTAX.DLL] You try to get an invalid property!"},
      {static_cast<int32_t>(0x80040406u), "x", 1030, "[VORTAX.DLL] Fluid not set!"},
      {11, "Division by zero", 11, "Division by zero"},
      {6, "Overflow", 6, "Overflow"},
      // An object error between the property errors is reported as a positive number, so that
      // callers testing lngErr > 0 see the failure; the original number stays in the text.
      {static_cast<int32_t>(0x800403E9u), "Unexpected property failure", 0x403E9,
       "Unexpected property failure (&H800403E9)"},
      {static_cast<int32_t>(0x80000000u), "Zero code", 5, "Zero code (&H80000000)"},
      {500000, "Collides with the blocking status", 5, "Collides with the blocking status (&H0007A120)"},
      {0, "", 5, "Application-defined or object-defined error (&H00000000)"},
  };
  for (const Case& c : cases) {
    vb::Long lngErr = 0;
    std::string sErrMsg = "W0577_1_2_7/";  // warnings gathered earlier are replaced
    st::BuildErrorMessage("CalculateKmean", vb::Error(c.raised, c.description), lngErr, sErrMsg);
    EXPECT_EQ(lngErr, c.lngErr) << c.raised;
    EXPECT_GT(lngErr, 0);
    EXPECT_EQ(sErrMsg, c.text + "\r\nCalculateKmean") << c.raised;
  }
}

TEST(ErrorFrame, ReportsTheFirstFaultUnderTheProcedureName) {
  vb::Long lngErr = 77;
  std::string sErrMsg;
  double result = 0;
  const bool ok = st::ErrorFrame("Get_Something", lngErr, sErrMsg, [&] {
    result = 1;
    result = vb::Div(result, 0.0);
    result = 3;  // never reached
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(lngErr, 11);
  EXPECT_EQ(sErrMsg, "Division by zero\r\nGet_Something");
  EXPECT_EQ(result, 1);

  sErrMsg = "W0001_1_1_18/";
  EXPECT_TRUE(st::ErrorFrame("Fine", lngErr, sErrMsg, [] {}));
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(sErrMsg, "W0001_1_1_18/");  // not cleared on entry
}

TEST(ErrorFrame, AStoppedBodyLeavesTheStatusPairAsTheStepSetIt) {
  // A step that blocks, and a step that stops after a called procedure reported a failure: the
  // frame ends the body there, reports no run-time error and keeps the pair; a warning alone and a
  // negative status do not stop.
  struct Case {
    const char* what;
    std::function<void(const st::EngineStatus&)> step;
    vb::Long lngErr;
    std::string sErrMsg;
  };
  const Case cases[] = {
      {"blocks", [](const st::EngineStatus& s) { s.Block(st::AddWarning(s.sErrMsg, "W5025", "0.50", "x", 0)); },
       500000, "W0001_1_1_18/W5025_0.50_x_0/"},
      {"callee failed",
       [](const st::EngineStatus& s) {
         s.lngErr = 1030;
         s.sErrMsg = "[VORTAX.DLL] Fluid not set!";
         s.Check();
       },
       1030, "[VORTAX.DLL] Fluid not set!"},
      {"negative status",
       [](const st::EngineStatus& s) {
         s.lngErr = -1;
         s.Check();
       },
       -1, "W0001_1_1_18/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vb::Long lngErr = 77;
    std::string sErrMsg = "W0001_1_1_18/";
    bool after = false;
    const bool ok = st::ErrorFrame("Rate", lngErr, sErrMsg, [&] {
      c.step({lngErr, sErrMsg});
      after = true;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(lngErr, c.lngErr);
    EXPECT_EQ(sErrMsg, c.sErrMsg);
    EXPECT_EQ(after, c.lngErr <= 0);
  }
}

TEST(MergeWarnings, AppendsTheEntriesWhoseCodeTheListLacks) {
  struct Case { std::string list, extra, expected; };
  const Case cases[] = {
      {"", "W0045_a_b_18/W0037_0.58_0.90_16/", "W0045_a_b_18/W0037_0.58_0.90_16/"},
      {"W0037_0.60_0.90_16/", "W0045_a_b_18/W0037_0.58_0.90_16/", "W0037_0.60_0.90_16/W0045_a_b_18/"},
      // Codes are compared whole: W003 does not hide W0037.
      {"W003_1_1_1/", "W0037_0.58_0.90_16/", "W003_1_1_1/W0037_0.58_0.90_16/"},
      // Empty entries and a last entry without its '/' are taken as entries.
      {"W0001_1_1_18/", "//W0804_3.40_2.30_16", "W0001_1_1_18/W0804_3.40_2.30_16/"},
      {"W0001_1_1_18/", "", "W0001_1_1_18/"},
  };
  for (const Case& c : cases) EXPECT_EQ(st::MergeWarnings(c.list, c.extra), c.expected) << c.extra;
}

}  // namespace
