// Temperature differences, overall coefficient, velocities, layout, tables and limit checks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "com/array.h"
#include "com/variant.h"
#include "engine_common/ST_mUtility.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace {

// lngErr starts at -7, a value the success checks never expect, so a test that sees 0 afterwards
// knows the routine wrote the 0 itself. Tests that put 0 there first, as those of the limit checks
// do, only prove that the routine did not leave an error.
struct Status {
  vb::Long lngErr = -7;
  std::string sErrMsg;
};

// Returns 0 when f ends normally and the number of the vb::Error otherwise, so 0 stands for "no
// error raised". Other exception types pass through and fail the test. A value returned by f is
// dropped.
int ErrorNumberOf(auto&& f) {
  try {
    f();
  } catch (const vb::Error& e) {
    return e.Number();
  }
  return 0;
}

// Needs two different end differences of the same sign: with dA equal to dB this is 0 / 0 and
// gives NaN, which fails every EXPECT_NEAR.
double Lmtd(double dA, double dB) { return (dA - dB) / std::log(dA / dB); }

// ---- Refrigerant temperature from the log-mean difference ----------------------------------------

TEST(TemperatureFromLMTD, ReproducesTheWorkedValues) {
  for (bool counter : {true, false}) {
    const double T = st::Get_TevapFromLMTD(10000, 2000, 12, 7, 0, 0, counter);
    // Q / UA is 5 K and the fluid cools by 5 K, so the end differences stand in the ratio exp(5 /
    // 5) = e. That gives T = 7 - 5 / (e - 1) = 4.0901. Without a glide the refrigerant has one
    // temperature, hence the same value for both flow directions.
    EXPECT_NEAR(T, 4.0901164656533675, 1e-13) << counter;
    EXPECT_NEAR(Lmtd(12 - T, 7 - T), 5, 1e-12);
  }
  EXPECT_NEAR(st::Get_TcondFromLMTD(10000, 2000, 30, 35, 0, 0, true), 37.90988353434663, 1e-12);
  EXPECT_NEAR(st::Get_TcondFromLMTD(10000, 2000, 30, 35, 0, 0, false), 37.90988353434663, 1e-12);
}

// The temperature found makes the log-mean of the end differences equal Q / UA, with the refrigerant
// changing by dt2 - dt1 between the ends (a glide), in both flow directions.
TEST(TemperatureFromLMTD, InvertsTheLogMeanDifference) {
  struct Case { double Q, UA, t1, t2, dt1, dt2; };
  const Case evaporators[] = {{10000, 2000, 12, 7, 0, 0}, {50000, 8000, 12, 7, 0, 1.5}, {3000, 900, -2, -6, 0.7, 0},
                              {20000, 1500, 20, 10, 0, 3}};
  for (const Case& c : evaporators) {
    const double L = c.Q / c.UA;
    // Signed change of the refrigerant temperature from the t1 end to the t2 end in counter flow;
    // the second case gives 1.5 K, the third -0.7 K. In co-current flow the ends swap, so the
    // shifted temperature Tp + g faces t1 instead of t2.
    const double g = c.dt2 - c.dt1;
    const double Tc = st::Get_TevapFromLMTD(c.Q, c.UA, c.t1, c.t2, c.dt1, c.dt2, true);
    EXPECT_NEAR(Lmtd(c.t1 - Tc, c.t2 - (Tc + g)), L, 1e-9) << c.Q;
    const double Tp = st::Get_TevapFromLMTD(c.Q, c.UA, c.t1, c.t2, c.dt1, c.dt2, false);
    EXPECT_NEAR(Lmtd(c.t1 - (Tp + g), c.t2 - Tp), L, 1e-9) << c.Q;
    EXPECT_LT(Tc, c.t2);  // evaporating below the secondary fluid
  }
  const Case condensers[] = {{10000, 2000, 30, 35, 0, 0}, {40000, 5000, 25, 31, 2, 0}, {8000, 1000, 40, 45, 0, 1}};
  for (const Case& c : condensers) {
    const double L = c.Q / c.UA;
    // The sign is reversed against the evaporators: the condensing temperature returned belongs to
    // the t2 end in counter flow, and the refrigerant facing t1 is g lower. For {25, 31, 2, 0}
    // that is 2 K.
    const double g = c.dt1 - c.dt2;
    const double Tc = st::Get_TcondFromLMTD(c.Q, c.UA, c.t1, c.t2, c.dt1, c.dt2, true);
    EXPECT_NEAR(Lmtd((Tc - g) - c.t1, Tc - c.t2), L, 1e-9) << c.Q;
    const double Tp = st::Get_TcondFromLMTD(c.Q, c.UA, c.t1, c.t2, c.dt1, c.dt2, false);
    EXPECT_NEAR(Lmtd(Tp - c.t1, (Tp - g) - c.t2), L, 1e-9) << c.Q;
    EXPECT_GT(Tc, c.t2);
  }
}

// A duty vanishing against U A: the temperature found tends to the secondary fluid's at the end where
// the refrigerant meets it (its log-mean difference to 0), in both flow directions, with a glide and
// without, down to a duty of 1E-30 W, where exp(c / L) overflows a Double: no error, and the limit
// continues the values of a small duty.
TEST(TemperatureFromLMTD, AVanishingDutyTendsToTheSecondaryTemperatureAtItsEnd) {
  struct Case { double t1, t2, dt1, dt2; };
  const Case evaporators[] = {{12, 7, 0, 0}, {12, 7, 0, 1.5}, {-2, -6, 0.7, 0}};
  for (const Case& c : evaporators)
    for (bool counter : {true, false}) {
      SCOPED_TRACE(std::to_string(c.t1) + " " + std::to_string(c.dt2) + (counter ? " counter" : " co"));
      // The reference duty of 1E-3 W gives a log-mean difference of only 5E-7 K. With 5 K between
      // the ends of the first case the exponent is already 1E7, far above the 709 or so a Double
      // can take, so the reference itself lies in the limiting range.
      const double small = st::Get_TevapFromLMTD(1e-3, 2000, c.t1, c.t2, c.dt1, c.dt2, counter);
      for (double q : {1e-6, 1e-12, 1e-30}) {
        const double T = st::Get_TevapFromLMTD(q, 2000, c.t1, c.t2, c.dt1, c.dt2, counter);
        EXPECT_TRUE(std::isfinite(T)) << q;
        EXPECT_NEAR(T, small, 1e-5) << q;
        EXPECT_LT(T, c.t1);
      }
    }
  const Case condensers[] = {{30, 35, 0, 0}, {25, 31, 2, 0}, {40, 45, 0, 1}};
  for (const Case& c : condensers)
    for (bool counter : {true, false}) {
      SCOPED_TRACE(std::to_string(c.t1) + " " + std::to_string(c.dt1) + (counter ? " counter" : " co"));
      const double small = st::Get_TcondFromLMTD(1e-3, 2000, c.t1, c.t2, c.dt1, c.dt2, counter);
      for (double q : {1e-6, 1e-12, 1e-30}) {
        const double T = st::Get_TcondFromLMTD(q, 2000, c.t1, c.t2, c.dt1, c.dt2, counter);
        EXPECT_TRUE(std::isfinite(T)) << q;
        EXPECT_NEAR(T, small, 1e-5) << q;
        EXPECT_GT(T, c.t1);
      }
    }
}

TEST(TemperatureFromLMTD, EvaporatingTemperatureStopsAtMinus50AndFaultsRaise) {
  // A log-mean difference of 1000 K would need about 7 - 5 / (exp(0.005) - 1) = -990 degC; the
  // result is held at exactly -50 and no error is raised.
  EXPECT_EQ(st::Get_TevapFromLMTD(1e6, 1000, 12, 7, 0, 0, true), -50);
  EXPECT_EQ(ErrorNumberOf([] { st::Get_TevapFromLMTD(10000, 0, 12, 7, 0, 0, true); }), vb::err::DivisionByZero);
  // Equal end differences: E = 1.
  EXPECT_NE(ErrorNumberOf([] { st::Get_TevapFromLMTD(10000, 2000, 7, 7, 0, 0, true); }), 0);
  EXPECT_NE(ErrorNumberOf([] { st::Get_TcondFromLMTD(10000, 2000, 30, 30, 0, 0, false); }), 0);
}

TEST(CalculateKmean, DividesTheDutyBySurfaceAndDifference) {
  Status s;
  EXPECT_DOUBLE_EQ(st::CalculateKmean(10000, 20, 5, s.lngErr, s.sErrMsg), 100);
  EXPECT_EQ(s.lngErr, 0);
  s.sErrMsg = "W0017_1.0_2.0_25/";
  EXPECT_EQ(st::CalculateKmean(10000, 0, 5, s.lngErr, s.sErrMsg), 0);
  EXPECT_EQ(s.lngErr, vb::err::DivisionByZero);
  // A runtime error replaces the warning list already in sErrMsg by its description, a line break
  // and the routine's name, and the function returns 0.
  EXPECT_EQ(s.sErrMsg, "Division by zero\r\nCalculateKmean");
}

TEST(TubeSurfaceAndVelocity, WorkedValues) {
  // 120 tubes of 3 m with 0.1 m inside the tube sheets, 0.05 m2 per metre.
  const std::array<double, 4> tube = {0, 0, 3.0, 0.1};
  // 120 x (3.0 - 0.1) x 0.05 = 17.4. The length is element 2 and the part inside the tube sheets
  // element 3, so the array of three elements below fails on its missing index 3.
  EXPECT_NEAR(st::Get_QfromDT(120, tube, 0.05), 17.4, 1e-12);
  EXPECT_EQ(ErrorNumberOf([] { st::Get_QfromDT(1, std::array<double, 3>{1, 2, 3}, 1); }),
            vb::err::SubscriptOutOfRange);

  const std::array<double, 1> bundle = {100};
  double dMean = 0;
  const double G = st::Get_VelocityMeanDiameter(1, bundle, 2, 0.010, 0.012, dMean);
  EXPECT_DOUBLE_EQ(dMean, 0.011);
  // Two passes over 100 tubes put the flow of 1 through 50 tubes, 0.02 each, over the circle of
  // the mean diameter (0.010 + 0.012) / 2. Pi is cut to 3.1415926 as in the expected value; the
  // tolerance of 1e-9 is tight enough to notice another pi.
  EXPECT_NEAR(G, 0.02 / (0.011 * 0.011 * 3.1415926 / 4), 1e-9);
  EXPECT_NEAR(G, 210.45, 0.005);
  // More passes put the flow through fewer tubes at a time.
  EXPECT_NEAR(st::Get_VelocityMeanDiameter(1, bundle, 4, 0.010, 0.012, dMean), 2 * G, 1e-9);
  EXPECT_EQ(ErrorNumberOf([&] { st::Get_VelocityMeanDiameter(1, bundle, 0, 0.010, 0.012, dMean); }),
            vb::err::DivisionByZero);
}

// ---- Heat-flux correction of the overall coefficient ---------------------------------------------

double KCorr(vb::Single flux, double base, vb::Long fluid, Status& s, vb::Single mode = 1) {
  // The mode moves from third place to an optional last one; its default of 1 switches the
  // correction on.
  return st::CalculateK_Corr(flux, base, mode, fluid, s.lngErr, s.sErrMsg);
}

TEST(CalculateK_Corr, FollowsTheCurveOfSetThree) {
  struct Case { vb::Single flux; double expected, tolerance; };
  const Case cases[] = {{3, 0.68810119, 1e-8},  {11.8f, 1.13, 0},       {15, 1.13, 0},
                        {17.4f, 1.13, 0},      {20, 1.0769987, 1e-7},  {30, 0.8731477, 1e-7}};
  for (const Case& c : cases) {
    Status s;
    EXPECT_NEAR(KCorr(c.flux, 1.13, 5000, s), c.expected, c.tolerance) << c.flux;
    EXPECT_EQ(s.lngErr, 0);
    // The base factor only scales the curve: 0.8731477 at a flux of 30 with base 1.13 becomes
    // 0.77270 with base 1.
    EXPECT_NEAR(KCorr(c.flux, 1.0, 5000, s), c.expected / 1.13, c.tolerance + 1e-12) << c.flux;
  }
}

// Relative to the base factor each set starts at its own value at a flux of 3, meets 1 at 11.8 and
// stays there up to 17.4, then falls.
TEST(CalculateK_Corr, EachCoefficientSetMeetsItsPlateau) {
  struct Case { vb::Long fluid; double start; };
  // Code 1234 starts where 5000 does in the test above, 0.68810 / 1.13 = 0.6089, while 5023 and
  // 5145 have starts of their own.
  const Case cases[] = {{5023, 0.824}, {5145, 0.708}, {1234, 0.609}};
  for (const Case& c : cases) {
    Status s;
    EXPECT_NEAR(KCorr(3, 1.0, c.fluid, s), c.start, 0.0005) << c.fluid;
    // The largest Single below 11.8 still lies on the rising curve, so this checks that the curve
    // joins the plateau with a step of at most 0.0005; at 11.8 itself the result is exactly 1.
    EXPECT_NEAR(KCorr(std::nextafter(11.8f, 0.0f), 1.0, c.fluid, s), 1.0, 0.0005) << c.fluid;
    EXPECT_EQ(KCorr(11.8f, 1.0, c.fluid, s), 1.0);
    EXPECT_EQ(KCorr(17.4f, 1.0, c.fluid, s), 1.0);
    EXPECT_LT(KCorr(17.5f, 1.0, c.fluid, s), 1.0);
    EXPECT_EQ(s.lngErr, 0);
  }
}

TEST(CalculateK_Corr, FluxOutsideThreeToThirtyBlocks) {
  Status s;
  s.sErrMsg = "W0017_1.0_2.0_25/";
  // A blocking message replaces the earlier list instead of being appended to it. It carries the
  // value and the limit passed, both with two decimals.
  EXPECT_EQ(KCorr(2.99f, 1.13, 5000, s), 0);
  EXPECT_EQ(s.lngErr, 500000);
  EXPECT_EQ(s.sErrMsg, "W5578_2.99_3.00_46/");
  EXPECT_EQ(KCorr(30.01f, 1.13, 5023, s), 0);
  EXPECT_EQ(s.lngErr, 500000);
  EXPECT_EQ(s.sErrMsg, "W5579_30.01_30.00_46/");

  const char before = vb::DecimalSeparator();
  // The separator is shared state that outlives the call. It is put back before the comparison,
  // since the message is already formed and later tests expect the old one.
  vb::SetDecimalSeparator(',');
  KCorr(2.99f, 1.13, 5000, s);
  vb::SetDecimalSeparator(before);
  EXPECT_EQ(s.sErrMsg, "W5578_2,99_3,00_46/");
}

TEST(CalculateK_Corr, NoCorrectionModeAndFluxIndependentFluids) {
  Status s;
  EXPECT_EQ(KCorr(2.99f, 1.13, 5000, s, 0), 1);  // mode below 1: no correction, no range check
  EXPECT_EQ(KCorr(50, 0.7, 5000, s, 0.99f), 1);
  EXPECT_EQ(s.lngErr, 0);
  // These codes return the base factor unchanged and skip the range check: 2.99, which blocks for
  // code 5000, passes here.
  for (vb::Long fluid : {52, 81, 5117, 5158}) {
    EXPECT_EQ(KCorr(2.99f, 0.93, fluid, s), 0.93) << fluid;
    EXPECT_EQ(s.lngErr, 0);
  }
  EXPECT_EQ(KCorr(15, 0, 5000, s), 0);  // a base factor of 0 scales the curve to 0
}

// ---- Tube layout ---------------------------------------------------------------------------------

TEST(TubeLayout, AreaPerTubeByLayout) {
  struct Case { double layout, area; };
  // A layout is matched with a small tolerance: 2.0004 counts as 2, while 1.5 matches none and
  // yields an area of 0 without an error.
  const Case cases[] = {{1, 90.7}, {4, 90.7}, {2, 78.5}, {3, 78.5}, {2.0004, 78.5}, {0, 0}, {5, 0}, {1.5, 0}};
  for (const Case& c : cases) EXPECT_NEAR(st::Get_LayoutArea(10, c.layout), c.area, 1e-12) << c.layout;
}

TEST(TubeLayout, PitchesByLayout) {
  struct Case { double layout, v, h, eff; };
  // Layout 1 uses 25 x 0.866 = 21.65, layout 4 uses 25 x 1.732 = 43.3. For layout 3 the pitches
  // come from the rounded 1.414 and 0.707 (35.35 and 17.675), but the effective pitch from the
  // exact root, 17.6777; at a tolerance of 1e-12 the two may not be interchanged.
  const Case cases[] = {{1, 25, 21.65, 25},       {2, 25, 25, 25},     {2.0004, 25, 25, 25},
                        {3, 35.35, 17.675, 25 / std::sqrt(2.0)}, {4, 43.3, 12.5, 21.65}};
  for (const Case& c : cases) {
    Status s;
    double v = -1, h = -1;
    st::Get_VHpitch(c.layout, 25, v, h, s.lngErr, s.sErrMsg);
    EXPECT_EQ(s.lngErr, 0);
    EXPECT_NEAR(v, c.v, 1e-12) << c.layout;
    EXPECT_NEAR(h, c.h, 1e-12) << c.layout;
    EXPECT_NEAR(st::Get_LTPeff(c.layout, 25, s.lngErr, s.sErrMsg), c.eff, 1e-12) << c.layout;
    EXPECT_EQ(s.lngErr, 0);
  }
}

TEST(TubeLayout, UnknownLayoutBlocks) {
  Status s;
  s.sErrMsg = "W0017_1.0_2.0_25/";
  // Starting values that a failing call must leave alone: an unknown layout sets the error and
  // writes neither pitch.
  double v = 7, h = 8;
  st::Get_VHpitch(5, 25, v, h, s.lngErr, s.sErrMsg);
  EXPECT_EQ(s.lngErr, 500000);
  EXPECT_EQ(s.sErrMsg, "W5524_5.0_-1E+35_18/");
  EXPECT_EQ(v, 7);
  EXPECT_EQ(h, 8);
  s.sErrMsg = "W0017_1.0_2.0_25/";
  EXPECT_EQ(st::Get_LTPeff(5, 25, s.lngErr, s.sErrMsg), 0);
  EXPECT_EQ(s.lngErr, 500000);
  EXPECT_EQ(s.sErrMsg, "W5024_5.0_-1E+35_18/");
}

// ---- Table search --------------------------------------------------------------------------------

TEST(FindTableInterval, FindsTheEntriesAroundAValue) {
  const com::Array<double> table = com::Array<double>::Of(1, {1, 2, 3});
  struct Case { double x; vb::Integer nearest, low, high; };
  // The table starts at index 1, so index and entry agree and the expected columns can be read as
  // values. A tie such as 2.5 goes to the upper entry, and 2.00004 is close enough to count as the
  // entry 2.
  const Case cases[] = {{2, 2, 2, 2}, {2.6, 3, 2, 3}, {2.5, 3, 2, 3}, {2.4, 2, 2, 3},
                        {2.00004, 2, 2, 2}, {1, 1, 1, 1}, {3, 3, 3, 3},
                      // Just below an entry the interval test comes first; just above the last, equality.
                      {2.99996, 3, 2, 3}, {3.00004, 3, 3, 3}};
  for (const Case& c : cases) {
    vb::Integer nearest = -1, low = -1, high = -1;
    st::FindTableInterval(c.x, table, nearest, low, high);
    EXPECT_EQ(low, c.low) << c.x;
    EXPECT_EQ(high, c.high) << c.x;
    EXPECT_EQ(nearest, c.nearest) << c.x;
  }
  // A table of variants with its own lower bound.
  const com::Array<com::Variant> mixed = com::Array<com::Variant>::Of(-2, {vb::Integer{10}, 20.5f, 40.0});
  vb::Integer nearest = 0, low = 0, high = 0;
  // 25 lies between 20.5 at index -1 and 40 at index 0; 20.5 is nearer (4.5 against 15). The
  // results are indices in the table's own bounds, not positions from 0.
  st::FindTableInterval(25, mixed, nearest, low, high);
  EXPECT_EQ(low, -1);
  EXPECT_EQ(high, 0);
  EXPECT_EQ(nearest, -1);
}

TEST(FindTableInterval, ValueOutsideTheTableIsASubscriptError) {
  const com::Array<double> table = com::Array<double>::Of(0, {1, 2, 3});
  for (double x : {3.1, 0.5, -10.0}) {
    vb::Integer nearest = 0, low = 0, high = 0;
    EXPECT_EQ(ErrorNumberOf([&] { st::FindTableInterval(x, table, nearest, low, high); }),
              vb::err::SubscriptOutOfRange)
        << x;
  }
}

TEST(InterpolateVar, StraightLineThroughTwoPoints) {
  EXPECT_DOUBLE_EQ(st::InterpolateVar(1.5, 1, 10, 2, 20), 15);
  EXPECT_DOUBLE_EQ(st::InterpolateVar(3, 1, 10, 2, 20), 30);  // extrapolates
  // Points 0.0004 apart count as one; without that rule the slope of 25000 would carry the result
  // to 100010.
  EXPECT_EQ(st::InterpolateVar(5, 1, 10, 1.0004, 20), 10);    // coincident points give y1
}

// ---- Checks --------------------------------------------------------------------------------------

TEST(CheckTubeCount, BlocksWhenTheShellHoldsFewerTubes) {
  // The capacity is the circle over the cell, 500 x 500 x pi / 4 / (25 x 25) = 314.16. A pitch of
  // 0, as in the last check, makes the cell vanish and divides by zero.
  const st::TubePitchData pitch{500, 25, 25, 25};  // holds 314.16 tubes
  Status s;
  s.lngErr = 0;
  s.sErrMsg = "W0017_1.0_2.0_25/";
  st::CheckTubeCount(314.9, pitch, s.lngErr, s.sErrMsg);  // integer parts 314 and 314
  EXPECT_EQ(s.lngErr, 0);
  EXPECT_EQ(s.sErrMsg, "W0017_1.0_2.0_25/");
  st::CheckTubeCount(315, pitch, s.lngErr, s.sErrMsg);
  EXPECT_EQ(s.lngErr, 500000);
  EXPECT_EQ(s.sErrMsg, "W5013_315_314_18/");
  EXPECT_EQ(ErrorNumberOf([&] { st::CheckTubeCount(10, st::TubePitchData{500, 0, 25, 25}, s.lngErr, s.sErrMsg); }),
            vb::err::DivisionByZero);
}

TEST(CheckLimitsMinMax, ChecksTheRangeInOrder) {
  // The cases fix the order: a negative value blocks first, then a value under 0.997 x minimum
  // only adds a warning, then one above the maximum blocks. Warnings are appended to the list,
  // blocking messages replace it. The display flag changes the closing number from 22 to 25 and
  // the zero limit from 0 to 0.0.
  struct Case { double value; bool display; vb::Long lngErr; std::string list; };
  const Case cases[] = {
      {0.9975e-5, false, 0, "W0001_1_1_18/"},  // above 0.997 x minimum: passes
      {0.99e-5, false, 0, "W0001_1_1_18/W0017_9.9E-06_1E-05_22/"},
      {-1e-5, false, 500000, "W5517_-1E-05_0_22/"},
      {6e-4, false, 500000, "W5518_0.0006_0.0005_22/"},
      {5e-4, false, 0, "W0001_1_1_18/"},  // equal to the maximum: passes
      {-0.5, true, 500000, "W5517_-0.5_0.0_25/"},
      {0.5e-5, true, 0, "W0001_1_1_18/W0017_5E-06_1E-05_25/"},
  };
  for (const Case& c : cases) {
    Status s;
    s.lngErr = 0;
    s.sErrMsg = "W0001_1_1_18/";
    st::CheckLimitsMinMax(c.value, 1e-5, 5e-4, s.lngErr, s.sErrMsg, c.display);
    EXPECT_EQ(s.lngErr, c.lngErr) << c.value;
    EXPECT_EQ(s.sErrMsg, c.list) << c.value;
  }
}

}  // namespace
