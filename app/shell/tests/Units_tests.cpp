// Unit conversion and display formatting on the unit tables the build assembled and on small
// tables that show the edge cases.
#include <gtest/gtest.h>

#include <cmath>

#include "ShellTestSupport.h"
#include "mGenericUtility.h"
#include "mStartupData.h"

namespace {

using shelltest::ProgramFolderTest;
using trelm::ProgramGlobals;
namespace Q = trelm::UnitQuantity;

// Checks the conversion of values between unit systems and their formatting as text. A test first
// fills the program-wide unit table, either from the assembled program folder or as a two-row
// table built by hand, and then calls the conversion with a source system, a target system and a
// quantity. Results are judged three ways: the returned number, the flag passed by reference, and
// the messages the presenter has collected. System -1 stands for the calculation units and serves
// as the common base of the round trips.
constexpr vb::Integer kCalc = -1, kSI = 0, kMetric = 1, kUS = 2;

class UnitsTest : public ProgramFolderTest {
 protected:
  // The folder has to be in place before the unit systems are read from it, and the strings are
  // set last. The three systems answer to the indices 0 to 2 that the tests pass.
  void LoadAssembledTables() {
    CopyAssembledProgramFolder();
    trelm::GetAvailableUnitSystems();
    trelm::SetStringsForUnits();
    ASSERT_EQ(ProgramGlobals.UnitSystems.size(), 3u);
  }
  // A table of one row besides the calculation units, for the label rules.
  void SmallTable(const std::string& calcTemperature, const std::string& otherTemperature) {
    // The bounds are inclusive: systems -1 to 0 and quantities 0 to 46. The tests rely on them
    // when they pass system 5 or quantity 47 as an index outside the table.
    ProgramGlobals.UnitTable.ReDim({{-1, 0}, {0, 46}});
    for (int q = 0; q <= 46; ++q) {
      ProgramGlobals.UnitTable(-1, q) = {"base", 1, ""};
      ProgramGlobals.UnitTable(0, q) = {"other", 2, ""};
    }
    // Temperature is converted by its label, so the tests vary the label while the factors stay at
    // 1 and 2.
    ProgramGlobals.UnitTable(-1, Q::Temperature).Label = calcTemperature;
    ProgramGlobals.UnitTable(0, Q::Temperature).Label = otherTemperature;
  }
};

TEST_F(UnitsTest, ValuesConvertBetweenTheShippedUnitSystems) {
  LoadAssembledTables();
  struct Case {
    vb::Integer quantity, from, to;
    double value, expected;
  };
  // Temperature carries an offset and a temperature difference does not: 20 becomes 20 * 1.8 + 32
  // = 68, while a difference of 1 becomes 1.8.
  const Case cases[] = {
      {Q::Temperature, kCalc, kUS, 20, 68},          {Q::Temperature, kUS, kCalc, 212, 100},
      {Q::Temperature, kUS, kSI, -40, -40},          {Q::TemperatureDifference, kCalc, kUS, 1, 1.8},
      {Q::TemperatureDifference, kUS, kMetric, 9, 5},
      {Q::Pressure, kCalc, kMetric, 250000, 2.5},    {Q::Pressure, kMetric, kCalc, 2.5, 250000},
      {Q::Pressure, kCalc, kSI, 250000, 250},        {Q::Pressure, kMetric, kUS, 1, 14.50377},
      {Q::VolumeFlowRate, kCalc, kSI, 0.01, 36},     {Q::VolumeFlowRate, kSI, kUS, 22.71247, 100},
      {Q::Capacity, kCalc, kUS, 3516.853, 1},        {Q::Capacity, kSI, kUS, 351.6853, 100},
      {Q::FoulingFactor, kCalc, kUS, 0.000043, 0.00024416},
      {Q::FoulingFactor, kUS, kCalc, 0.0005, 0.0000880551},
      {Q::HeatTransferCoefficient, kUS, kSI, 100, 567.8263},
      {Q::MassFlowRate, kMetric, kCalc, 3600, 1},    {Q::Length, kCalc, kUS, 0.0254, 1},
      {Q::PressureDrop, kUS, kSI, 1, 6.894757},      {Q::BrineVolume, kUS, kMetric, 1, 3.785412},
  };
  for (const Case& c : cases) {
    vb::Integer flag = 0;
    const vb::Single got = trelm::UnitCoversion(static_cast<vb::Single>(c.value), c.from, c.to, c.quantity, flag);
    // The tolerance grows with the expected value because a Single holds about seven significant
    // digits: an expected 250000 may be off by about 0.5. The fixed part keeps the tolerance above
    // zero for small values.
    EXPECT_NEAR(got, c.expected, std::abs(c.expected) * 2e-6 + 1e-5)
        << "quantity " << c.quantity << " from " << c.from << " to " << c.to;
    EXPECT_EQ(flag, 0);
  }
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(UnitsTest, EveryQuantityOfEverySystemConvertsThereAndBack) {
  LoadAssembledTables();
  for (vb::Integer s = 0; s < 3; ++s) {
    for (vb::Integer q = 0; q <= Q::kLast; ++q) {
      // 12.5 is exact in binary, so a deviation after the round trip comes from the conversions
      // and not from the starting value.
      const vb::Single v = 12.5f;
      vb::Integer flag = 0;
      const vb::Single shown = trelm::UnitCoversion(v, kCalc, s, q, flag);
      const vb::Single back = trelm::UnitCoversion(shown, s, kCalc, q, flag);
      EXPECT_NEAR(back, v, 1e-4) << "system " << s << " quantity " << q;
      EXPECT_EQ(flag, 0);
    }
  }
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(UnitsTest, KelvinIsReachedFromACelsiusLabel) {
  SmallTable("°C", "K");
  // The factors 1 and 2 play no part here: 0 + 273.15 gives the kelvin value, and 300 - 273.15
  // gives 26.85 on the way back.
  EXPECT_NEAR(trelm::UnitCoversion(0.0f, -1, 0, Q::Temperature), 273.15f, 1e-4);
  EXPECT_NEAR(trelm::UnitCoversion(300.0f, 0, -1, Q::Temperature), 26.85f, 1e-4);
  // Every other quantity converts by factors alone, whatever its label.
  EXPECT_FLOAT_EQ(trelm::UnitCoversion(3.0f, -1, 0, Q::TemperatureDifference), 1.5f);
}

TEST_F(UnitsTest, UnknownTemperatureLabelGivesNotAvailableAndTheFlag) {
  // The label has to match a known spelling; "deg c" does not count as "°C".
  SmallTable("°C", "deg c");
  vb::Integer flag = 0;
  EXPECT_EQ(trelm::UnitCoversion(20.0f, -1, 0, Q::Temperature, flag), vb::NotAvailable);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt, "Temperature conversion: quantity 1 not known!\r\nROUTINE: UnitCoversion");
  EXPECT_EQ(presenter->messages[0].title, "Warning!");
}

// Unlike an unknown temperature label, these failures return 0 and leave the flag alone, so a
// caller learns of them through the message. The three calls cover a zero factor, a system past
// the upper bound and a quantity past 46.
TEST_F(UnitsTest, IndexOutsideTheTableOrZeroFactorGivesZeroWithoutTheFlag) {
  SmallTable("°C", "°F");
  ProgramGlobals.UnitTable(0, Q::Pressure).Factor = 0;
  vb::Integer flag = 0;
  EXPECT_EQ(trelm::UnitCoversion(1.0f, -1, 0, Q::Pressure, flag), 0.0f);
  EXPECT_EQ(trelm::UnitCoversion(1.0f, -1, 5, Q::Pressure, flag), 0.0f);
  EXPECT_EQ(trelm::UnitCoversion(1.0f, -1, 0, 47, flag), 0.0f);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(presenter->messages.size(), 3u);
  EXPECT_EQ(presenter->messages[0].prompt, "Error in units conversion - quantity 17\r\nROUTINE: UnitCoversion");
  EXPECT_EQ(presenter->messages[2].prompt, "Error in units conversion - quantity 47\r\nROUTINE: UnitCoversion");
}

TEST_F(UnitsTest, AutomaticFormatChoosesDecimalsByMagnitude) {
  struct Case {
    vb::Single value;
    const char* point;  // with "." as decimal separator
    const char* comma;  // with ","
  };
  const Case cases[] = {
      {1234.56f, "1235", "1235"},      {123.46f, "123.5", "123,5"},   {12.345f, "12.35", "12,35"},
      {1.2345f, "1.23", "1,23"},       {0.12345f, "0.123", "0,123"},  {0.012345f, "1.23E-02", "1,23E-02"},
      {0.0f, "0.000", "0,000"},        {-0.5f, "-0.500", "-0,500"},   {-12.3f, "-12.30", "-12,30"},
      {0.05f, "5.00E-02", "5,00E-02"}, {5.0f, "5.00", "5,00"},        {1e-10f, "1.00E-10", "1,00E-10"},
      {vb::NotAvailable, "-1.00E+35", "-1,00E+35"},
  };
  for (const char sep : {'.', ','}) {
    // The separator is held in two places, the vb runtime and the program globals, and both are
    // switched together so that they agree.
    vb::SetDecimalSeparator(sep);
    ProgramGlobals.DecimalSeparator = std::string(1, sep);
    for (const Case& c : cases) EXPECT_EQ(trelm::FormatForDisplay(c.value, ""), sep == '.' ? c.point : c.comma) << c.value;
    EXPECT_EQ(trelm::FormatForDisplay(12.5f, "0.0"), sep == '.' ? "12.5" : "12,5");
  }
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(UnitsTest, WholeNumberTooLongForTheAutomaticFormatIsReported) {
  // The overflow does not reach the caller as an exception: it becomes a critical message that
  // quotes the input, and the result is empty text.
  EXPECT_EQ(trelm::FormatForDisplay(3e12, ""), "");
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt,
            "6 - Overflow\r\nvIn=3000000000000 ; sFormat=\r\nROUTINE: FormatForDisplay");
  EXPECT_EQ(presenter->messages[0].title, "ERROR");
  EXPECT_EQ(presenter->messages[0].buttons, vb::mb::Critical);
}

TEST(CountLeadingZeros, CountsZerosBeforeTheFirstOtherDigit) {
  struct Case {
    const char* digits;
    vb::Integer count;
  };
  // Zeros count when another digit follows them: "0012" gives 2, but "000" gives 0 because nothing
  // ends the run.
  for (const Case& c : {Case{"", 0}, Case{"5", 0}, Case{"05", 1}, Case{"0012", 2}, Case{"000", 0}, Case{"x0", 0}}) {
    EXPECT_EQ(trelm::CountLeadingZeros(c.digits), c.count) << c.digits;
  }
}

}  // namespace
