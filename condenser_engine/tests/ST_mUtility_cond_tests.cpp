// Geometry, wall-temperature and flow helpers of the condenser engine.
#include <gtest/gtest.h>

#include <cmath>

#include "CondModelFluid.h"
#include "ST_mUtility_cond.h"
#include "engine_common/ST_mFTE.h"

namespace {

using namespace pelna;
using pelna_test::CondFixture;
using pelna_test::CondModelFluid;
constexpr double NA = vb::NotAvailableDbl;

TEST(TubePitches, FollowTheLayoutCode) {
  struct Case {
    double layout, horizontal, vertical;
  };
  const Case cases[] = {{1, 0.025, 0.02165}, {2, 0.025, 0.025}, {3, 0.03535, 0.017675},
                        {2.9996, 0.03535, 0.017675}, {4, 0.0433, 0.0125}};
  for (const Case& c : cases) {
    vb::Long err = -1;
    std::string msg;
    EXPECT_NEAR(Get_HTubePitch(c.layout, 0.025, err, msg), c.horizontal, 1e-12) << c.layout;
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(Get_VTubePitch(c.layout, 0.025, err, msg), c.vertical, 1e-12) << c.layout;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(msg, "");
  }
}

TEST(TubePitches, AnUnknownLayoutBlocksOnlyThroughTheHorizontalPitch) {
  vb::Long err = -1;
  std::string msg = "W0001_1_2_18/";
  EXPECT_EQ(Get_HTubePitch(2.5, 0.025, err, msg), -1);
  EXPECT_EQ(err, 500000);
  EXPECT_EQ(msg, "W5024_2.5_-1E+35_18/");
  msg = "W0001_1_2_18/";
  EXPECT_EQ(Get_VTubePitch(7, 0.025, err, msg), -1);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(msg, "W0001_1_2_18/");
}

TEST(KernShellSide, MassVelocityAndEquivalentDiameter) {
  vb::Long err = -1;
  std::string msg;
  CondShellGeometry shell;
  shell.DIshell = 0.4;
  // Cross-flow area (0.025 - 0.019) 0.4 0.3 / 0.025 = 0.0288 m2.
  EXPECT_NEAR(Get_Gs_KERN(2.88, 0.025, 0.019, shell, 0.3, err, msg), 100, 1e-9);
  EXPECT_EQ(err, 0);
  // A zero baffle spacing divides by zero.
  EXPECT_EQ(Get_Gs_KERN(2.88, 0.025, 0.019, shell, 0, err, msg), 0);
  EXPECT_EQ(err, 11);
  EXPECT_EQ(msg, "Division by zero\r\nGet_Gs_KERN");

  // Square pitch 0.025, tube 0.019: 4 (0.000625 - pi/4 0.000361) / (pi 0.019).
  const double square = 4 * (0.000625 - kPi * 0.000361 / 4) / (kPi * 0.019);
  const double triangle = 4 * (std::sqrt(3.0) * 0.000625 / 4 - kPi * 0.000361 / 8) / (kPi * 0.019 / 2);
  EXPECT_NEAR(Get_DE_KERN(2, 0.025, 0.019, err, msg), square, 1e-15);
  EXPECT_NEAR(Get_DE_KERN(3.004, 0.025, 0.019, err, msg), square, 1e-15);
  EXPECT_NEAR(Get_DE_KERN(1, 0.025, 0.019, err, msg), triangle, 1e-15);
  EXPECT_NEAR(square, 0.022883, 1e-6);
  EXPECT_LT(triangle, square);         // a triangular cell is tighter
  EXPECT_EQ(err, 0);
  EXPECT_EQ(Get_DE_KERN(5, 0.025, 0.019, err, msg), 0);
  EXPECT_EQ(err, 500000);
  EXPECT_EQ(msg, "W5100_5_-1E+35_18/");
}

TEST(TubeWall, LastPassEntryTemperature) {
  vb::Long err = 0;
  std::string msg;
  EXPECT_FLOAT_EQ(GetTubeTempBoil(30, 35, 1, err, msg), 35);
  EXPECT_FLOAT_EQ(GetTubeTempBoil(30, 35, 2, err, msg), 32.5);
  EXPECT_FLOAT_EQ(GetTubeTempBoil(30, 35, 4, err, msg), 33.75);
  EXPECT_FLOAT_EQ(GetTubeTempBoil(30, 35, 0.5, err, msg), 0);
}

class BrineBoiling : public CondFixture {};

TEST_F(BrineBoiling, WallNearOrAtTheBoilingTemperature) {
  struct Case {
    vb::Single wall;
    vb::Integer flagA, flagB;
    const char* expected;
  };
  const Case cases[] = {
      {98.9f, 0, 1, ""},                              // more than 1 K below: nothing
      {99.3f, 0, 1, "W0813_99.30_99.00_1/"},          // input checks
      {99.3f, 1, 0, "W0812_99.30_99.00_1/"},          // block A
      {99.3f, 0, 0, "W0810_99.30_99.00_1/"},          // wall iteration, block B
      {100.0f, 0, 1, "W0814_100.00_100.00_1/"},
      {101.5f, 1, 1, "W0815_101.50_100.00_1/"},       // flag A wins
      {101.5f, 0, 0, "W0811_101.50_100.00_1/"},
  };
  for (const Case& c : cases) {
    vb::Long err = 0;
    std::string msg;
    CheckBrineBoiling(c.wall, 1, 0, NA, 2, 1, err, msg, c.flagA, c.flagB);
    EXPECT_EQ(msg, c.expected) << c.wall << " " << c.flagA << c.flagB;
    EXPECT_EQ(err, 0);
  }
}

TEST_F(BrineBoiling, UnknownOrUserBoilingTemperatureIsTakenAs100) {
  fluid->brineBoil = -1e35;  // the component knows no boiling point
  std::string msg;
  vb::Long err = 0;
  CheckBrineBoiling(99.5f, 1, 0, NA, 2, 1, err, msg, 0, 0);
  EXPECT_EQ(msg, "W0810_99.50_99.00_1/");
  // A user fluid: the caller's limit, which the drivers leave not given.
  msg.clear();
  const size_t before = fluid->calls.size();
  CheckBrineBoiling(99.5f, kUserFluidCode, 0, NA, 2, 1, err, msg, 0, 0);
  EXPECT_EQ(msg, "W0810_99.50_99.00_1/");
  EXPECT_EQ(fluid->calls.size(), before);  // no property asked
  msg.clear();
  CheckBrineBoiling(69.5f, kUserFluidCode, 0, 70, 2, 1, err, msg, 0, 0);
  EXPECT_EQ(msg, "W0810_69.50_69.00_1/");
}

TEST_F(BrineBoiling, ARatingScopeAsksTheComponentOncePerFluid) {
  const auto check = [](vb::Single wall, vb::Long code, vb::Single conc) {
    vb::Long err = 0;
    std::string msg;
    CheckBrineBoiling(wall, code, conc, NA, 2, 1, err, msg, 0, 0);
    return msg;
  };
  size_t before = fluid->calls.size();
  check(99.3f, 1, 0);
  check(99.3f, 1, 0);
  EXPECT_EQ(fluid->calls.size(), before + 2);  // outside a rating every check asks
  {
    const BrineBoilingScope rating;
    before = fluid->calls.size();
    EXPECT_EQ(check(99.3f, 1, 0), "W0810_99.30_99.00_1/");
    EXPECT_EQ(check(101.5f, 1, 0), "W0811_101.50_100.00_1/");
    EXPECT_EQ(check(98.0f, 1, 0), "");
    EXPECT_EQ(fluid->calls.size(), before + 1);
    check(99.3f, 1, 20);  // another concentration is asked again
    EXPECT_EQ(fluid->calls.size(), before + 2);
    {
      const BrineBoilingScope inner;  // a nested rating starts without a known value
      check(99.3f, 1, 20);
      EXPECT_EQ(fluid->calls.size(), before + 3);
    }
    check(99.3f, 1, 20);
    EXPECT_EQ(fluid->calls.size(), before + 3);
  }
  // A value the component changes after the rating is seen by the next check.
  fluid->brineBoil = 80;
  EXPECT_EQ(check(79.5f, 1, 0), "W0810_79.50_79.00_1/");
}

TEST_F(BrineBoiling, TubeWallIsTheMeanOfLastPassBrineAndVapour) {
  fluid->brineBoil = 60;
  std::string msg;
  vb::Long err = 0;
  // Last pass enters at 32.5 degC; with vapour at 87 degC the wall is at 59.75 degC.
  CheckTubeWallBoiling(30, 35, 87, 1, 0, NA, 2, 1, err, msg, 0, 1);
  EXPECT_EQ(msg, "W0813_59.75_59.00_1/");
  ASSERT_EQ(fluid->calls.size(), 1u);
  EXPECT_EQ(fluid->calls[0].code, 1);
  EXPECT_EQ(fluid->calls[0].side, 2);
}

TEST(BrineFlow, TubesPerPass) {
  EXPECT_EQ(Get_TubesPerPassMin(22, 2, 12, 10, NA, NA), 10);
  EXPECT_EQ(Get_TubesPerPassMax(22, 2, 12, 10, NA, NA), 12);
  EXPECT_EQ(Get_TubesPerPassMin(22, 2, 12, NA, NA, NA), 12);
  EXPECT_EQ(Get_TubesPerPassMax(22, 2, 12, NA, NA, NA), 12);
  EXPECT_EQ(Get_TubesPerPassMin(22, 1, 3, 4, 5, 6), 22);
  EXPECT_EQ(Get_TubesPerPassMax(22, 2, 0, 0, 0, 0), 11);
}

TEST(BrineFlow, VelocityAndFlowLimits) {
  const double di = 0.016, area = kPi / 4 * di * di;
  // Equal passes: the mean velocity of 50 tubes per pass.
  EXPECT_NEAR(Get_TubeVelocityInterp(0.01, 100, 50, 50, 2, di, 1, 2), 0.01 / (area * 50), 1e-12);
  // Unequal passes: the largest pass at Vmin2 maps to Vmin2, the smallest at Vmax1 to Vmax1.
  const double atVmin2 = 60 * area * 0.8, atVmax1 = 40 * area * 2.5;
  EXPECT_NEAR(Get_TubeVelocityInterp(atVmin2, 100, 40, 60, 2, di, 0.8, 2.5), 0.8, 1e-12);
  EXPECT_NEAR(Get_TubeVelocityInterp(atVmax1, 100, 40, 60, 2, di, 0.8, 2.5), 2.5, 1e-12);

  double wmin = 0;
  vb::Long err = 0;
  std::string msg;
  Get_MinBrineFlow(wmin, 0.5, 100, 60, 40, NA, NA, 2, di, err, msg);
  EXPECT_NEAR(wmin, area * 60 * 0.5, 1e-15);  // the largest pass at Vmin1
  // Tubes: the smaller of the mean pass and the smallest pass at Vmax2.
  EXPECT_NEAR(Get_MaxBrineFlowTubes(di, 100, 2, 3, 60, 40, NA, NA), area * 40 * 3, 1e-15);
  EXPECT_NEAR(Get_MaxBrineFlowTubes(di, 100, 2, 3, NA, NA, NA, NA), area * 50 * 3, 1e-15);
  // A small inlet nozzle limits the flow below what the tubes allow.
  const double nozzle = kPi * 0.05 * 0.05 * 0.25 * 3.6;
  EXPECT_NEAR(Get_MaxBrineFlow(3, 3.6, 100, NA, NA, NA, NA, 2, di, 0.05), nozzle, 1e-15);
  EXPECT_NEAR(Get_MaxBrineFlow(3, 3.6, 100, NA, NA, NA, NA, 2, di, 0.2), area * 50 * 3, 1e-15);
}

TEST(Arrangement, NozzleFactorFlowCodeAndCounterCurrent) {
  EXPECT_EQ(Get_NozzleCfgFactor(2.004), 0.85);
  EXPECT_EQ(Get_NozzleCfgFactor(4), 0.85);
  EXPECT_EQ(Get_NozzleCfgFactor(2.006), 1);
  EXPECT_EQ(Get_NozzleCfgFactor(1), 1);

  struct Code {
    double tubePasses, refPasses;
    vb::Integer code;
  };
  const Code codes[] = {{1, 1, 0}, {4, 1, 1}, {0.5, 1, 0}, {2, 2, 2}, {4, 2, 3}, {1, 2, 0}, {1, 3, -1}, {2.0004, 2, 2}};
  for (const Code& c : codes) EXPECT_EQ(Get_FlowArrangementCode(c.tubePasses, c.refPasses), c.code) << c.tubePasses << "/" << c.refPasses;

  EXPECT_FALSE(IsCounterCurrentFlow(1, 0));
  EXPECT_FALSE(IsCounterCurrentFlow(1.0004, 0.0004));
  EXPECT_TRUE(IsCounterCurrentFlow(1, 1));
  EXPECT_TRUE(IsCounterCurrentFlow(2, 0));
  EXPECT_TRUE(IsCounterCurrentFlow(4, 1));
}

TEST(CorrectionFactor, CondensingPureRefrigerantNeedsNone) {
  // Dew and bubble temperature equal (no glide): R = 0, and a shell side at one temperature makes the
  // pass arrangement irrelevant.
  vb::Long err = -1;
  std::string msg;
  const vb::Integer code = Get_FlowArrangementCode(4, 1);
  EXPECT_NEAR(st::Get_TFactor(code, 30, 35, 40, 40, err, msg), 1, 1e-12);
  EXPECT_EQ(err, 0);
  // A glide lowers F below 1.
  const double f = st::Get_TFactor(code, 30, 35, 40, 36, err, msg);
  EXPECT_LT(f, 1);
  EXPECT_GT(f, 0.8);
}

class VapourTemperature : public CondFixture {};

TEST_F(VapourTemperature, OutletFromInletAndEnthalpy) {
  const double p = CondModelFluid::DewP(40);
  const double h1 = CondModelFluid::Hv(80, p), target = CondModelFluid::Hv(55, p);
  const double t = CalculateTfromHandP(p, h1, target, 80, NA, 1, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(sErrMsg, "");
  EXPECT_NEAR(CondModelFluid::Hv(t, p), target, 0.001 * target);
  EXPECT_GT(t, 40);
  EXPECT_LT(t, 80);
}

TEST_F(VapourTemperature, SaturatedTargetConvergesOnTheDewPoint) {
  const double p = CondModelFluid::DewP(40);
  const double t = CalculateTfromHandP(p, CondModelFluid::Hv(80, p), CondModelFluid::HvSat(40), 80, NA, 1, lngErr, sErrMsg);
  EXPECT_NEAR(t, 40, 1e-3);
  EXPECT_EQ(fluid->calls.size(), 3u);  // dew point, its enthalpy, one step
}

TEST_F(VapourTemperature, InletFromOutletSearchesUpwards) {
  const double p = CondModelFluid::DewP(40);
  const double h2 = CondModelFluid::Hv(50, p), target = CondModelFluid::Hv(190, p);
  const double t = CalculateTfromHandP(p, target, h2, NA, 50, 1, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(sErrMsg, "");
  EXPECT_NEAR(CondModelFluid::Hv(t, p), target, 0.001 * target);
}

TEST_F(VapourTemperature, TargetOutOfReachWarnsAndReturnsZero) {
  const double p = CondModelFluid::DewP(40);
  // Beyond dblT2 + 525 K: twenty probes, one more step, which does not meet the tolerance.
  const double t = CalculateTfromHandP(p, CondModelFluid::Hv(5000, p), CondModelFluid::Hv(50, p), NA, 50, 1, lngErr,
                                       sErrMsg);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(sErrMsg, "W0041_-1E+35_-1E+35_18/");
  EXPECT_EQ(fluid->calls.size(), 21u);
}

// A superheated table that ends between the probes (or below the first one): the search steps back
// and halves inside the table and finds a target below its top; a target above it blocks with W5611
// and the table's last temperature, where the component would otherwise have raised its error.
TEST_F(VapourTemperature, TheUpwardSearchStaysInsideTheTable) {
  const double p = CondModelFluid::DewP(40);
  struct Case {
    const char* name;
    double tableTop, inlet;
    bool found;
  };
  const Case cases[] = {
      {"top between the third and fourth probe", 130, 128, true},
      {"top below the first probe", 70, 65, true},
      {"target just below the top", 70, 69.9, true},
      {"target beyond the top", 70, 90, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fluid->tVapourMax = c.tableTop;
    fluid->calls.clear();
    lngErr = -1;
    sErrMsg.clear();
    const double target = CondModelFluid::Hv(c.inlet, p);
    const double t = CalculateTfromHandP(p, target, CondModelFluid::Hv(50, p), NA, 50, 1, lngErr, sErrMsg);
    for (const pelna_test::PropCall& call : fluid->calls) EXPECT_LE(call.t, c.tableTop + 100) << "probe far above the table";
    if (c.found) {
      EXPECT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_EQ(sErrMsg, "");
      EXPECT_NEAR(CondModelFluid::Hv(t, p), target, 0.001 * target);
      EXPECT_LE(t, c.tableTop);
    } else {
      EXPECT_EQ(lngErr, 500000);
      EXPECT_EQ(t, 0);
      ASSERT_EQ(sErrMsg.rfind("W5611_", 0), 0u) << sErrMsg;
      EXPECT_NEAR(std::stod(sErrMsg.substr(6)), c.tableTop, 0.011) << sErrMsg;
      EXPECT_EQ(sErrMsg.substr(sErrMsg.size() - 10), "_-1E+35_1/") << sErrMsg;
    }
  }
}

TEST_F(VapourTemperature, ComponentErrorIsReportedUnderItsName) {
  fluid->raiseOnCall = 1;
  EXPECT_EQ(CalculateTfromHandP(1e6, 430000, 420000, 80, NA, 1, lngErr, sErrMsg), 0);
  EXPECT_EQ(lngErr, 1030);
  EXPECT_EQ(sErrMsg, "[VORTAX.DLL] Fluid not set!\r\nCalculateTfromHandP");
}

class CondensatePool : public CondFixture {};

TEST_F(CondensatePool, SegmentOfTheShell) {
  double theta = 0, area = 0;
  InitializeSubcParameters(0.2, 0.4, theta, area, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(theta, M_PI, 1e-9);
  EXPECT_NEAR(area, M_PI * 0.04 / 2, 1e-9);  // half the cross-section
  InitializeSubcParameters(0.05, 0.4, theta, area, lngErr, sErrMsg);
  const double expected = 2 * std::acos(1 - 0.05 / 0.2);
  EXPECT_NEAR(theta, expected, 1e-9);
  EXPECT_NEAR(area, 0.04 / 2 * (expected - std::sin(expected)), 1e-12);
}

TEST_F(CondensatePool, PoolAboveTheShellIsAnError) {
  double theta = -1, area = -1;
  InitializeSubcParameters(0.5, 0.4, theta, area, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 5);
  EXPECT_NE(sErrMsg.find("\r\nInitializeSubcParameters"), std::string::npos);
  EXPECT_EQ(theta, -1);
}

TEST(SegmentAngle, BisectionOfThetaMinusSine) {
  vb::Long err = -1;
  std::string msg;
  const double d = 0.02;
  // Half the circle at once.
  EXPECT_EQ(CalculateAngleFl(kPi * d * d / 8, d, err, msg), kPi);
  // A quarter-circle area: theta - sin(theta) = pi / 2 within 1 % of sin(theta).
  const double theta = CalculateAngleFl(kPi * d * d / 16, d, err, msg);
  EXPECT_EQ(err, 0);
  EXPECT_LT(std::abs(std::sin(theta) - (theta - kPi / 2)), 0.01 * std::abs(std::sin(theta)));
  // An empty segment: four halvings from pi reach 0.196.
  EXPECT_NEAR(CalculateAngleFl(0, d, err, msg), kPi / 16, 1e-12);
  EXPECT_EQ(CalculateAngleFl(1, 0, err, msg), 0);
  EXPECT_EQ(err, 11);
  EXPECT_EQ(msg, "Division by zero\r\nCalculateAngleFl");
}

TEST(LiquidHeight, LevelWithinTheFloodedLine) {
  vb::Long err = -1;
  std::string msg;
  com::Array<double> lines(0, 2);
  lines(0) = 4;
  lines(1) = 6;
  lines(2) = 6;
  const double d = 0.02, hl1 = 0.05, pitch = 0.03;
  // Half of the second line: the level at its tube axes.
  EXPECT_NEAR(CalculateLiquidHeight(lines, 7, d, hl1, pitch, err, msg), hl1 + pitch, 1e-9);
  EXPECT_EQ(err, 0);
  // Exactly two whole lines: the level near the top of the second line's tubes.
  const double full = CalculateLiquidHeight(lines, 10, d, hl1, pitch, err, msg);
  EXPECT_GT(full, hl1 + pitch + 0.49 * d);
  EXPECT_LE(full, hl1 + pitch + 0.5 * d);
  // More tubes flooded rise the level.
  EXPECT_LT(CalculateLiquidHeight(lines, 5, d, hl1, pitch, err, msg), CalculateLiquidHeight(lines, 8, d, hl1, pitch, err, msg));
  // More than all lines hold: the bottom line with an empty segment.
  const double beyond = CalculateLiquidHeight(lines, 30, d, hl1, pitch, err, msg);
  EXPECT_NEAR(beyond, hl1 - d / 2 + (1 - std::cos(kPi / 32)) * d / 2, 1e-12);
}

TEST(LiquidHeight, SingleLineAndEmptyList) {
  vb::Long err = -1;
  std::string msg;
  com::Array<double> one(0, 0);
  one(0) = 8;
  // One line: the flooded count is the remainder, here half the line.
  EXPECT_NEAR(CalculateLiquidHeight(one, 4, 0.02, 0.05, 0.03, err, msg), 0.05, 1e-9);
  com::Array<double> none;
  EXPECT_EQ(CalculateLiquidHeight(none, 4, 0.02, 0.05, 0.03, err, msg), NA);
  EXPECT_EQ(err, 9);
  EXPECT_NE(msg.find("\r\nCalculateLiquidHeight"), std::string::npos);
}

}  // namespace
