// Shell-side coefficient by the Bell-Delaware method.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine_common/MORVI_mALFAE.h"
#include "shell_side_fixture.h"
#include "vb/convert.h"
#include "vb/format.h"

namespace {

using shellside::Bundle;
using shellside::Water;
using st::BellDelawareFactors;

struct Status {
  vb::Long lngErr = -7;
  std::string sErrMsg;
};

class ShellCoefficient : public ::testing::Test {
 protected:
  void SetUp() override {
    water = std::make_shared<Water>();
    g.oPhysPropCalculator = water;
    bundle.Derive(0, s.lngErr, s.sErrMsg);
    ASSERT_EQ(s.lngErr, 0) << s.sErrMsg;
  }
  // Water through the example bundle at 10 degC with the wall at `tWall`.
  double Alpha(double V, double tWall = 5, double passes = 1, double code = 1, double selector = 1) {
    return st::Get_ALFAE(g, 0, V, code, fluid, 10, tWall, selector, passes, 1, false, bundle.tube, bundle.pitch,
                         bundle.shell, bundle.baffles, factors, s.lngErr, s.sErrMsg);
  }

  st::EngineObjects g;
  std::shared_ptr<Water> water;
  Bundle bundle;
  st::FluidProperties fluid;
  BellDelawareFactors factors;
  Status s;
};

// The example bundle with 0.03 m3/s of water at 10 degC, wall at 5 degC, worked by hand:
//   Gs = 0.03 x 999.7 / 0.039192 = 765.233 kg/(m2 s), Re = 765.233 x 0.019 / 1.306e-3 = 11132.79,
//   Pr = 1.306e-3 x 4192 / 0.58 = 9.43923, phi = (1.306/1.518)^0.14 = 0.979161;
//   Ji = 0.321 (1.33 / (25/19))^a Re^-0.388 with a = 1.45 / (1 + 0.14 Re^0.519) = 0.0086454,
//   alpha_ideal = Pr^-2/3 Ji cp Gs phi = 6079.91 W/(m2 K);
//   JC = 0.55 + 0.72 x 0.65333 = 1.0204; rlm = (0.0020944 + 0.0060459)/0.039192 = 0.20770, rs = 0.25729,
//   JL = 0.44 (1 - rs) + (1 - 0.44 (1 - rs)) e^(-2.2 rlm) = 0.75308;
//   Fsbp = 0.006/0.039192 = 0.15309, rss = 1/11.547 = 0.086600, JB = e^(-1.25 Fsbp (1 - (2 rss)^0.333)) = 0.91885;
//   JR = 1 (Re > 100); JS = (8 + 2 x 1.16667^0.4) / (8 + 2 x 1.16667) = 0.98005;
//   alpha = 0.69200 x 6079.91 = 4207.27 W/(m2 K) on the tube surface (plain tube: Deq pi = SextM).
// Against the handbook method the one difference here is Fw, taken from the tube counts (52/300)
// instead of the angle form (0.17252, JC 1.0216); at Re above 10000 Ji keeps its pitch term, JR is 1
// and the turbulent exponents of JB and JS are the handbook's, so the other rules of this engine
// (0.333 for 1/3, 1.51/Nc^0.18, no pitch term below Re 10000) do not enter.
TEST_F(ShellCoefficient, ReproducesTheWorkedExample) {
  const double alpha = Alpha(0.03);
  ASSERT_EQ(s.lngErr, 0) << s.sErrMsg;
  EXPECT_EQ(s.sErrMsg, "");
  EXPECT_NEAR(factors.Ji, 0.008645413181295488, 1e-14);
  EXPECT_NEAR(factors.JC, 1.0204, 1e-12);
  EXPECT_NEAR(factors.JL, 0.7530768229304869, 1e-12);
  EXPECT_NEAR(factors.JB, 0.9188501756267228, 1e-12);
  EXPECT_EQ(factors.JR, 1);
  EXPECT_NEAR(factors.JS, 0.9800517964348663, 1e-12);
  EXPECT_NEAR(factors.Alpha, 4207.269870156737, 1e-8);
  EXPECT_NEAR(alpha, 4207.269870156737, 1e-8);
  // The property component was asked at the bulk temperature and at the wall.
  ASSERT_EQ(water->viscosityAt.size(), 2u);
  EXPECT_EQ(water->viscosityAt[0], 10);
  EXPECT_EQ(water->viscosityAt[1], 5);
  EXPECT_DOUBLE_EQ(fluid.MuSec, 1.306e-3);
  EXPECT_EQ(fluid.RhoSec, 999.7);
  EXPECT_EQ(fluid.Tfreeze, 0);
}

TEST_F(ShellCoefficient, RisesWithFlowAndWithPasses) {
  double previous = 0;
  for (double V : {0.0005, 0.002, 0.005, 0.01, 0.02, 0.04, 0.08}) {
    const double alpha = Alpha(V);
    ASSERT_EQ(s.lngErr, 0) << s.sErrMsg;
    EXPECT_GT(alpha, previous) << V;
    previous = alpha;
  }
  // Turbulent cross flow: roughly alpha ~ Gs^0.6.
  const double a1 = Alpha(0.03), a2 = Alpha(0.06);
  EXPECT_GT(a2 / a1, std::pow(2, 0.5));
  EXPECT_LT(a2 / a1, std::pow(2, 0.75));
  // Two passes halve the cross-flow area: the same as doubling the flow through one.
  EXPECT_NEAR(Alpha(0.03, 5, 2), a2, 1e-9 * a2);
}

TEST_F(ShellCoefficient, UserFluidAndWallBelowFreezing) {
  fluid = shellside::UserWater();
  const double user = Alpha(0.03, 5, 1, 9999);
  EXPECT_EQ(water->calls, 0);  // no property call, no wall correction
  const double phi = std::pow(1.306 / 1.518, 0.14);
  EXPECT_NEAR(user, 4207.269870156737 / phi, 1e-7);

  fluid = st::FluidProperties{};
  Alpha(0.03, -3);
  ASSERT_EQ(water->viscosityAt.size(), 2u);
  EXPECT_FLOAT_EQ(water->viscosityAt[1], 0.2f);  // evaluated just above freezing
  Alpha(0.03, 0);
  EXPECT_EQ(water->viscosityAt[3], 0);  // a wall at the freezing point is used as it is
  // Selector 2 takes the exponent 0.25, other values no correction.
  const double a14 = Alpha(0.03, 5, 1, 1, 1), a25 = Alpha(0.03, 5, 1, 1, 2), a0 = Alpha(0.03, 5, 1, 1, 0);
  EXPECT_NEAR(a25 / a0, std::pow(1.306 / 1.518, 0.25), 1e-12);
  EXPECT_NEAR(a14 / a0, phi, 1e-12);
}

// A wall loop keeps the bulk properties and the Bell-Delaware terms of the bulk state: after its first
// call only the wall viscosity is asked for, and the coefficient, the factors, the fluid record and
// the warning list are those of a call without the kept record; another bulk temperature or fluid
// code asks afresh. On a poor bundle the factors' warnings join the list each time as they would.
TEST_F(ShellCoefficient, KeptBulkRecordGivesTheSameResultsWithFewerQueries) {
  struct Call {
    double code, tBulk, tWall;
    int queries;  // asked of the component with the record
  };
  const Call loop[] = {{1, 10, 5, 6}, {1, 10, 6.5, 1}, {1, 10, 6.4, 1}, {1, 12, 6.4, 6}, {2, 12, 6.4, 6}, {2, 12, 7, 1}};
  for (bool poor : {false, true}) {
    if (poor) {
      bundle.shell.Fc = 0.2;
      bundle.shell.Ssb = bundle.shell.Stb = 0.5 * bundle.shell.Sm;
      bundle.shell.Nss = 0;
    }
    st::ShellSideBulk kept;
    for (const Call& c : loop) {
      const auto rate = [&](st::ShellSideBulk* record, BellDelawareFactors& into) {
        s.sErrMsg = c.tWall > 6 ? "W0504_0.10_0.5_18/" : "W0100_1_1_18/";  // a list the loop holds already
        return st::Get_ALFAE(g, 0, 0.03, c.code, fluid, c.tBulk, c.tWall, 1, 1, 1, false, bundle.tube, bundle.pitch,
                             bundle.shell, bundle.baffles, into, s.lngErr, s.sErrMsg, record);
      };
      BellDelawareFactors freshFactors, keptFactors;
      const double fresh = rate(nullptr, freshFactors);
      ASSERT_EQ(s.lngErr, 0) << s.sErrMsg;
      const std::string freshList = s.sErrMsg;
      const st::FluidProperties freshFluid = fluid;
      fluid = st::FluidProperties{};
      const int before = water->calls;
      const double again = rate(&kept, keptFactors);
      ASSERT_EQ(s.lngErr, 0) << s.sErrMsg;
      const std::string where = std::string(poor ? "poor bundle" : "bundle") + " bulk " + std::to_string(c.tBulk) +
                                " wall " + std::to_string(c.tWall);
      EXPECT_EQ(again, fresh) << where;
      EXPECT_EQ(s.sErrMsg, freshList) << where;
      EXPECT_EQ(water->calls - before, c.queries) << where;
      for (auto field : {&BellDelawareFactors::Alpha, &BellDelawareFactors::Ji, &BellDelawareFactors::JC,
                         &BellDelawareFactors::JL, &BellDelawareFactors::JB, &BellDelawareFactors::JR,
                         &BellDelawareFactors::JS})
        EXPECT_EQ(keptFactors.*field, freshFactors.*field) << where;
      for (auto field : {&st::FluidProperties::RhoSec, &st::FluidProperties::MuSec, &st::FluidProperties::CpSec,
                         &st::FluidProperties::LambdaSec, &st::FluidProperties::Tfreeze})
        EXPECT_EQ(fluid.*field, freshFluid.*field) << where;
    }
  }
}

TEST_F(ShellCoefficient, FailuresAndOtherMethods) {
  EXPECT_EQ(st::Get_ALFAE(g, 1, 0.03, 1, fluid, 10, 5, 1, 1, 1, false, bundle.tube, bundle.pitch, bundle.shell,
                          bundle.baffles, factors, s.lngErr, s.sErrMsg),
            vb::NotAvailableDbl);
  EXPECT_EQ(s.lngErr, 500000);
  EXPECT_EQ(s.sErrMsg, "W5501_1.0_-1E+35_18/");

  water->fail = true;
  s.sErrMsg.clear();
  EXPECT_EQ(Alpha(0.03), vb::NotAvailableDbl);
  EXPECT_EQ(s.lngErr, 1030);
  EXPECT_EQ(s.sErrMsg, "[VORTAX.DLL] Fluid not set!\r\nGet_ALFAE");

  // A fault inside leaves the factors of the previous call.
  water->fail = false;
  Alpha(0.03);
  const BellDelawareFactors before = factors;
  fluid = shellside::UserWater();
  fluid.LambdaSec = 0;
  Alpha(0.03, 5, 1, 9999);
  EXPECT_EQ(s.lngErr, vb::err::DivisionByZero);
  EXPECT_EQ(s.sErrMsg, "Division by zero\r\nCalculateALFAE_BellDelaware");
  EXPECT_EQ(factors.Alpha, before.Alpha);
  EXPECT_EQ(factors.Ji, before.Ji);

  // Layout 4 has no ideal-bank coefficients.
  fluid = shellside::UserWater();
  st::CalculateALFAE_BellDelaware(false, 0.03, fluid, fluid.MuSec, 1, 1, 4, bundle.tube, bundle.pitch, bundle.shell,
                                  bundle.baffles, factors, s.lngErr, s.sErrMsg);
  EXPECT_EQ(s.lngErr, vb::err::TypeMismatch);
  EXPECT_EQ(s.sErrMsg, "Type mismatch\r\nGet_Ji");
}

// A leaky bundle with a deep cut: the factors together fall below 0.5 and each warning is appended.
TEST_F(ShellCoefficient, PoorBundleWarnsOnTheProductOfItsFactors) {
  bundle.shell.Fc = 0.2;                    // JC = 0.694
  bundle.shell.Ssb = bundle.shell.Stb = 0.5 * bundle.shell.Sm;  // leakage area equal to the cross-flow area
  bundle.shell.Nss = 0;
  fluid = shellside::UserWater();
  Alpha(0.03, 5, 1, 9999);
  ASSERT_EQ(s.lngErr, 0);
  const double J = factors.JC * factors.JL * factors.JB * factors.JR * factors.JS;
  EXPECT_LT(J, 0.5);
  EXPECT_EQ(s.sErrMsg, "W0501_" + vb::Format(factors.JL, "0.00") + "_0.6_18/W0504_" + vb::Format(J, "0.00") +
                           "_0.5_18/");
}

TEST(BellDelawareFactors, IdealBankFactorByRangeAndFins) {
  Status s;
  const double a = 1.45 / (1 + 0.14 * std::pow(10000, 0.519));
  EXPECT_NEAR(st::Get_Ji(0.025, 0.019, 10000, false, 1, s.lngErr, s.sErrMsg),
              0.321 * std::pow(1.33 / (0.025 / 0.019), a) * std::pow(10000, -0.388), 1e-15);
  EXPECT_NEAR(st::Get_Ji(0.025, 0.019, 9999.9, false, 1, s.lngErr, s.sErrMsg), 0.321 * std::pow(9999.9, -0.388),
              1e-15);
  struct Case { double Re, layout, a1, a2; };
  const Case rows[] = {{5000, 2, 0.107, -0.266}, {500, 3, 0.730, -0.500}, {50, 1, 1.360, -0.657},
                       {10, 2, 0.900, -0.631},   {9.99, 3, 1.550, -0.667}, {1000, 2, 0.107, -0.266}};
  for (const Case& c : rows)
    EXPECT_NEAR(st::Get_Ji(0.025, 0.019, c.Re, false, c.layout, s.lngErr, s.sErrMsg), c.a1 * std::pow(c.Re, c.a2),
                1e-15)
        << c.Re << " " << c.layout;
  // The low-Reynolds factor of finned tubes.
  for (auto [Re, fR] : {std::pair{999.0, 0.99997}, std::pair{1.0, 0.56762}, std::pair{1000.0, 1.0}}) {
    const double plain = st::Get_Ji(0.025, 0.019, Re, false, 1, s.lngErr, s.sErrMsg);
    EXPECT_NEAR(st::Get_Ji(0.025, 0.019, Re, true, 1, s.lngErr, s.sErrMsg) / plain, fR, 5e-6) << Re;
  }
}

TEST(BellDelawareFactors, CorrectionFactorsAndTheirWarnings) {
  Status s;
  s.sErrMsg = "";
  EXPECT_NEAR(st::Get_JC(0.6, 15, s.lngErr, s.sErrMsg), 0.982, 1e-15);
  st::Get_JC(0.6, 45, s.lngErr, s.sErrMsg);
  EXPECT_EQ(s.sErrMsg, "");
  st::Get_JC(0.6, 14.99, s.lngErr, s.sErrMsg);
  EXPECT_EQ(s.sErrMsg, "W0500_14.99_-1E+35_18/");

  s.sErrMsg.clear();
  const double JL = st::Get_JL(0.01, 0.01, 0.02, s.lngErr, s.sErrMsg);  // rlm 1, rs 0.5
  EXPECT_NEAR(JL, 0.22 + 0.78 * std::exp(-2.2), 1e-15);
  EXPECT_EQ(s.sErrMsg, "W0501_0.31_0.6_18/");

  s.sErrMsg.clear();
  EXPECT_EQ(st::Get_JB(0.006, 0.04, 5000, 5, 10, s.lngErr, s.sErrMsg), 1);  // rss 0.5
  const double Fsbp = 0.5;
  EXPECT_NEAR(st::Get_JB(0.02, 0.04, 100, 0, 10, s.lngErr, s.sErrMsg), std::exp(-1.35 * Fsbp), 1e-15);
  EXPECT_NEAR(st::Get_JB(0.02, 0.04, 101, 0, 10, s.lngErr, s.sErrMsg), std::exp(-1.25 * Fsbp), 1e-15);
  EXPECT_EQ(s.sErrMsg, "W0502_0.51_0.79_18/");

  s.sErrMsg.clear();
  EXPECT_EQ(st::Get_JR(11.5, 3.9, 9, 100, s.lngErr, s.sErrMsg), 1);
  const double JRl = 1.51 / std::pow((11.5 + 3.9) * 10, 0.18);
  EXPECT_NEAR(st::Get_JR(11.5, 3.9, 9, 20, s.lngErr, s.sErrMsg), JRl, 1e-15);
  EXPECT_NEAR(st::Get_JR(11.5, 3.9, 9, 60, s.lngErr, s.sErrMsg), JRl + (20 - 60) / 80.0 * (JRl - 1), 1e-15);
  EXPECT_EQ(s.sErrMsg, "");
  // Many rows at low Re: clamped to 0.4, the warning carries the value before clamping.
  EXPECT_EQ(st::Get_JR(40, 10, 39, 10, s.lngErr, s.sErrMsg), 0.4);
  EXPECT_EQ(s.sErrMsg, "W0503_0.38_0.4_18/");

  EXPECT_NEAR(st::Get_JS(9, 0.3, 0.3, 0.3, 5000, s.lngErr, s.sErrMsg), 1, 1e-15);
  EXPECT_NEAR(st::Get_JS(9, 0.3, 0.6, 0.6, 100, s.lngErr, s.sErrMsg), (8 + 2 * std::pow(2, 0.4)) / 12, 1e-15);
  EXPECT_NEAR(st::Get_JS(9, 0.3, 0.6, 0.6, 99, s.lngErr, s.sErrMsg), (8 + 2 * std::pow(2, 0.67)) / 12, 1e-15);
  EXPECT_EQ(s.lngErr, 0);
}

// A factor quoted again and again (every evaluation of a rating asks the same bundle) writes the
// text of the figure it holds now, in the separator the thread writes now: another bundle after
// one, or a comma after a point, never carries the text quoted before.
TEST(BellDelawareFactors, RepeatedWarningsQuoteTheirOwnFigures) {
  struct Case {
    double Sb, Sm;
    char separator;
    const char* list;
  };
  const Case cases[] = {
      {0.02, 0.04, '.', "W0502_0.54_0.79_18/"},  // Fsbp 0.5
      {0.02, 0.04, '.', "W0502_0.54_0.79_18/"},  // the same bundle again
      {0.03, 0.04, '.', "W0502_0.39_0.93_18/"},  // Fsbp 0.75: both figures move
      {0.02, 0.04, ',', "W0502_0,54_0,79_18/"},  // the first bundle, written with a comma
      {0.02, 0.04, '.', "W0502_0.54_0.79_18/"},
  };
  for (const Case& c : cases) {
    vb::ThreadDecimalSeparator separator(c.separator);
    Status s;
    s.sErrMsg.clear();
    const double JB = st::Get_JB(c.Sb, c.Sm, 5000, 0, 10, s.lngErr, s.sErrMsg);
    const double Fsbp = c.Sb / c.Sm;
    EXPECT_EQ(s.sErrMsg, "W0502_" + vb::Format(JB, "0.00") + "_" +
                             vb::Format(0.3333 * Fsbp * Fsbp + 0.1457 * Fsbp + 0.6327, "0.00") + "_18/");
    EXPECT_EQ(s.sErrMsg, c.list) << c.Sb << " " << c.separator;
  }
}

}  // namespace
