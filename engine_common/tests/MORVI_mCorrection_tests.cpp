// Correction factors of the evaporator rating: sample values of the fits and their seams.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_common/MORVI_mCorrection.h"
#include "vb/error.h"
#include "vb/types.h"

namespace {

using st::InterpolateLinear;

// The arguments are x1, x2, y1, y2 and then x. The line runs from 1 at 0 to 0.8 at -10.5, so
// halfway, at -5.25, it gives 0.9.
TEST(InterpolateLinear, StraightLineWithoutClamping) {
  EXPECT_NEAR(InterpolateLinear(0, -10.5, 1, 0.8, -5.25), 0.9, 1e-15);
  EXPECT_NEAR(InterpolateLinear(0, -10.5, 1, 0.8, -21), 0.6, 1e-15);  // extrapolates
  EXPECT_NEAR(InterpolateLinear(0, -10.5, 1, 0.8, 0), 1, 1e-15);
  EXPECT_THROW(InterpolateLinear(2, 2, 1, 0.8, 3), vb::Error);  // x1 = x2: a division fault for the caller
}

// Each fit has its own band and returns a constant outside it, so the samples sit on both sides of
// the switch points 39, 58 and 530. The value of the first fit at 0.5 is what its power law gives
// at 1.
TEST(LowTemperatureFits, BandsAndSampleValues) {
  EXPECT_EQ(st::Get_LowTempFit1(0.5), 1.2833);
  EXPECT_NEAR(st::Get_LowTempFit1(100), 1.2833 * std::pow(100, -0.0639), 1e-15);
  EXPECT_NEAR(st::Get_LowTempFit1(5000), 1.2833 * std::pow(1200, -0.0639), 1e-15);  // capped at 1200
  EXPECT_NEAR(st::Get_LowTempFit2(38.9), 1.2434 - 0.24507, 1e-12);
  EXPECT_EQ(st::Get_LowTempFit2(39), 1);
  // The expected value is rounded to four decimals, hence the wider tolerance.
  EXPECT_NEAR(st::Get_LowTempFit2(530), 0.9629, 5e-5);
  EXPECT_EQ(st::Get_LowTempFit3(529.99), 1);
  EXPECT_NEAR(st::Get_LowTempFit3(530), 14.101 * std::pow(530, -0.425), 1e-15);
  EXPECT_DOUBLE_EQ(st::Get_LowTempFit4(39), 1.1631999999999998);
  EXPECT_DOUBLE_EQ(st::Get_LowTempFit4(57.9), 1.1631999999999998);
  const double m = 58;
  EXPECT_NEAR(st::Get_LowTempFit4(58), -1.3626e-9 * m * m * m + 1.8126e-6 * m * m - 0.00097208 * m + 1.1808, 1e-15);
  EXPECT_EQ(st::Get_LowTempFit4(2000), st::Get_LowTempFit4(1200));
}

// The factor is 1 at -5, the first fit at -10, the second at -20, the third at -30 and the fourth
// at -40 and below, with straight lines in between. The fifth argument switches it: -999 is on, 0
// is off.
TEST(CorrLowTemp, LinearInTemperatureBetweenTheFits) {
  // The value -3 is no plausible result, so the later check for 1 proves that the call wrote the
  // argument.
  vb::Single out = -3;
  // Off: 1, and the sixth argument is 1 all the same.
  EXPECT_EQ(st::Get_CorrLowTemp(100, 3, 1, -30, 0, out), 1);
  EXPECT_EQ(out, 1);
  // S = 1^2 x (100 x 3) = 300.
  const double S = 300;
  out = -3;
  EXPECT_EQ(st::Get_CorrLowTemp(100, 3, 1, -5, -999, out), 1);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(st::Get_CorrLowTemp(100, 3, 1, -40, -999, out), st::Get_LowTempFit4(S));
  EXPECT_EQ(st::Get_CorrLowTemp(100, 3, 1, -60, -999, out), st::Get_LowTempFit4(S));
  struct Case { double t, expected; };
  const Case cases[] = {
      {-10, st::Get_LowTempFit1(S)},
      {-15, (st::Get_LowTempFit1(S) + st::Get_LowTempFit2(S)) / 2},
      {-20, st::Get_LowTempFit2(S)},
      {-25, (st::Get_LowTempFit2(S) + st::Get_LowTempFit3(S)) / 2},
      {-30, st::Get_LowTempFit3(S)},
      {-35, (st::Get_LowTempFit3(S) + st::Get_LowTempFit4(S)) / 2},
      {-39.9999999, st::Get_LowTempFit4(S)},
  };
  // The last case lies just above -40, where the interpolated value must run into the fourth fit
  // without a jump; the tolerance of 1e-7 covers that small distance.
  for (const Case& c : cases) EXPECT_NEAR(st::Get_CorrLowTemp(100, 3, 1, c.t, -999, out), c.expected, 1e-7) << c.t;
  // At -7.5 halfway between 1 and a first fit of 0.9.
  const double S09 = std::pow(1.2833 / 0.9, 1 / 0.0639);
  // S09 is the first fit solved for S: 1.2833 S^-0.0639 = 0.9 gives S of about 258, below the cap
  // of 1200. With the other two factors at 1 it is passed on unchanged, and halfway from -5 to -10
  // the result is (1 + 0.9) / 2 = 0.95.
  EXPECT_NEAR(st::Get_CorrLowTemp(S09, 1, 1, -7.5, -999, out), 0.95, 1e-12);
}

TEST(CorrProduct, SizeBandsAndTheirSeam) {
  auto at = [](double S) { return st::Get_CorrProduct(S, 1, 1, -999); };
  EXPECT_EQ(at(34), 1);
  EXPECT_EQ(at(1200), 1);
  // The line starts at 1, since 1.425 - 0.0125 x 34 = 1, so there is no jump at 34.
  EXPECT_NEAR(at(34.0001), 1.425 - 0.0125 * 34.0001, 1e-12);
  EXPECT_NEAR(at(38), 0.95, 1e-12);
  EXPECT_NEAR(at(38.0001), 0.883, 5e-4);  // the quartic does not meet the line at 38
  EXPECT_EQ(st::Get_CorrProduct(38, 1, 1, 0), 1);  // off
  // A flag of 5 gives 1 where the active correction gives 0.95, so being nonzero does not switch
  // it on.
  EXPECT_EQ(st::Get_CorrProduct(38, 1, 1, 5), 1);
}

// The table is interpolated in quality and in length, and codes or qualities it does not correct
// give 1. The helper fixes the fourth argument at 0 and switches the correction on unless a flag
// is given.
TEST(CorrFluidQuality, TableByQualityAndLength) {
  auto f = [](vb::Long code, double x, double L, vb::Single flag = 1) {
    return st::Get_CorrFluidQuality(flag, code, x, 0, L);
  };
  EXPECT_NEAR(f(5118, 0.40, 2.65), 0.76, 1e-12);
  EXPECT_EQ(f(5118, 0.25, 2.65), 1);
  EXPECT_EQ(f(54, 0.40, 2.65), 1);
  EXPECT_EQ(f(5118, 0.40, 2.65, 0.004f), 1);  // flag rounds to 0
  EXPECT_NEAR(f(52, 0.30, 2.0), 0.84, 1e-12);
  // Quality 0.325 lies midway between the table rows 0.30 and 0.35, which hold 0.89 and 0.78 at
  // length 2.9.
  EXPECT_NEAR(f(52, 0.325, 2.9), (0.89 + 0.78) / 2, 1e-12);
  // Both directions are interpolated here. Row 0.30 gives (0.89 + 1.0) / 2 = 0.945 at length 3.15,
  // row 0.25 gives 1, and the midpoint is 0.9725.
  EXPECT_NEAR(f(52, 0.275, 3.15), (1 + (0.89 + 1.0) / 2) / 2, 1e-12);
  EXPECT_EQ(f(5158, 0.9, 4), 1);
}

TEST(CorrHeatFlux, Refrigerant48AndItsSeams) {
  auto f = [](double t) { return st::Get_CorrHeatFlux(100, 1, t, 48); };
  EXPECT_NEAR(f(-10), 0.909, 1e-12);
  EXPECT_NEAR(f(0), 0.7787, 1e-12);
  EXPECT_DOUBLE_EQ(f(-50), 0.7186999999999999);
  // The quadratic between -20 and -7 meets neither neighbour.
  EXPECT_NEAR(f(-7), 0.0015 * -7 + 0.7787, 1e-12);
  // Just below -7 the factor jumps up from 0.7682 to about 1.0026.
  EXPECT_NEAR(f(-7.0000001), 1.0026, 1e-4);
  EXPECT_NEAR(f(-20), 0.766, 1e-12);
  EXPECT_NEAR(f(-20.0000001), 0.7487, 1e-4);
  EXPECT_NEAR(f(-40), f(-40.0000001), 1e-9);  // continuous at -40
}

// The product p = G r selects y, which is 1 above 165. Temperature then blends from 1 at -3.5 to y
// at -7, and below -10 y is multiplied by z, which stays at 0.9 beyond -20. For p 50 at -5, y is
// 0.55 and the result is 1 - 0.45 x 1.5 / 3.5 = 0.807.
TEST(CorrHeatFlux, OtherRefrigerantsByProductAndTemperature) {
  struct Case { double G, r, t, expected; };
  const Case cases[] = {
      {50, 1, -3.5, 1},
      {50, 1, -8, 0.55},                                 // p 50: y = 0.0055 p + 0.275
      {50, 1, -5, 1 - 0.45 * 1.5 / 3.5},                 // halfway-ish between 1 at -3.5 and y at -7
      {100, 1, -8, 0.003472 * 100 + 0.42708},
      {200, 1, -8, 1},
      {200, 1, -15, 0.95},                               // z falls from 1 at -10 to 0.9 at -20
      {50, 2, -25, 0.9 * (0.003472 * 100 + 0.42708)},  // p = G r = 100
  };
  for (const Case& c : cases)
    EXPECT_NEAR(st::Get_CorrHeatFlux(c.G, c.r, c.t, 12), c.expected, 1e-12) << c.G << " " << c.t;
  // The product bands almost meet at 75 and 165.
  EXPECT_NEAR(st::Get_CorrHeatFlux(75, 1, -8, 12), st::Get_CorrHeatFlux(75.0001, 1, -8, 12), 1e-4);
  // Just below 165 the second band gives 0.003472 x 165 + 0.42708 = 0.99996, which nearly meets
  // the 1 above it.
  EXPECT_NEAR(st::Get_CorrHeatFlux(164.9999, 1, -8, 12), 1, 1e-4);
}

// Fluxes from 80 to 165 pass silently. From 35 up to 80, and above 165 up to 250, a fit value
// still comes back with a warning. Below 35 or above 250 the result is NotAvailableDbl with lngErr
// 500000.
TEST(CorrMassFlux, BandsEntriesAndBlocks) {
  struct Case {
    double G;
    double expected;
    const char* list;
    vb::Long lngErr;
  };
  // The three fits give about 1.200 at 35, 0.956 at 120 and 0.815 at 200.
  const double f35 = -1.992393e-05 * 35 * 35 - 0.0002602004 * 35 + 1.233514;
  const double f120 = 1.380873e-05 * 120 * 120 - 0.005994753 * 120 + 1.476389;
  const double f200 = 5.37669e-06 * 200 * 200 - 0.003338661 * 200 + 1.267696;
  const Case cases[] = {
      {34.99, vb::NotAvailableDbl, "W5800_34.99_35_39/", 500000},
      {35, f35, "W0800_35.0_80_39/", 0},
      {80, 1.380873e-05 * 6400 - 0.005994753 * 80 + 1.476389, "W0100_1_1_18/", 0},
      {120, f120, "W0100_1_1_18/", 0},
      {165, 1.380873e-05 * 165 * 165 - 0.005994753 * 165 + 1.476389, "W0100_1_1_18/", 0},
      {230, f200, "W0801_230.0_165_39/", 0},  // G capped at 200 in the fit
      {250, f200, "W0801_250.0_165_39/", 0},
      {300, vb::NotAvailableDbl, "W5801_300.0_250_39/", 500000},
  };
  for (const Case& c : cases) {
    vb::Long lngErr = 0;
    // The entry put in beforehand survives only in the silent band; here a warning replaces the
    // list as an error does.
    std::string sErrMsg = "W0100_1_1_18/";
    EXPECT_NEAR(st::Get_CorrMassFlux(c.G, -12, 0, -999, lngErr, sErrMsg), c.expected, 1e-12) << c.G;
    EXPECT_EQ(sErrMsg, c.list) << c.G;
    EXPECT_EQ(lngErr, c.lngErr) << c.G;
  }
  // Linear in temperature from 1 at 0 degC to the band value at -10.5 degC.
  vb::Long lngErr = 0;
  std::string sErrMsg;
  // Halfway to -10.5 the result is (1 + 0.956) / 2, about 0.978.
  EXPECT_NEAR(st::Get_CorrMassFlux(120, -5.25, 0, -999, lngErr, sErrMsg), (1 + f120) / 2, 1e-12);
  // A flux of 10 would block at low temperature, so the result 1 and the untouched lngErr show
  // that the temperature is tested before the flux.
  EXPECT_EQ(st::Get_CorrMassFlux(10, 0.5, 0, -999, lngErr, sErrMsg), 1);  // above 0 degC: nothing checked
  EXPECT_EQ(st::Get_CorrMassFlux(10, -20, 0, 0, lngErr, sErrMsg), 1);    // off
  EXPECT_EQ(lngErr, 0);
}

// The first argument is scaled by a factor that falls to 0.82 at 38 and stays there. At 19, half
// of the reduction applies, which is 0.91. There is no clamp at 1 on the low side, so -5 raises
// the value above 2.
TEST(CorrTemperature38, ConcentrationFactor) {
  EXPECT_NEAR(st::Get_CorrTemperature38(2, 19, 0, 0), 2 * 0.91, 1e-12);
  EXPECT_NEAR(st::Get_CorrTemperature38(2, 38, 0, 0), 2 * 0.82, 1e-15);
  EXPECT_NEAR(st::Get_CorrTemperature38(2, 60, 0, 0), 2 * 0.82, 1e-15);
  EXPECT_GT(st::Get_CorrTemperature38(2, -5, 0, 0), 2);
  EXPECT_NEAR(st::Get_CorrTemperature38(2, 37.99999f, 0, 0), 2 * 0.82, 1e-6);  // meets at 38
}

}  // namespace
