// Tube-side coefficients and friction factors of the condenser engine.
#include <gtest/gtest.h>

#include <cmath>

#include "CondModelFluid.h"
#include "PELNA_mALFAI.h"
#include "PELNA_mFRICTION.h"

namespace {

using namespace pelna;
using pelna_test::CondFixture;
constexpr double NA = vb::NotAvailableDbl;

// Water-like fluid with Pr = 7 in one 16 mm tube.
constexpr double kRho = 1000, kMu = 0.001, kK = 0.6, kCp = 4200, kDi = 0.016;
double FlowFor(double re) { return re * kMu / kDi / kRho * kPi / 4 * kDi * kDi; }

// Gnielinski's correlation for fully developed turbulent flow, written out independently.
double GnielinskiNu(double re, double pr, double dOverL) {
  const double f = 1 / std::pow(1.82 * std::log10(re) - 1.64, 2);
  return (f / 8) * (re - 1000) * pr / (1 + 12.7 * std::sqrt(f / 8) * (std::pow(pr, 2.0 / 3) - 1)) *
         (1 + std::pow(dOverL, 2.0 / 3));
}
double LaminarNu(double re, double pr, double dOverL) {
  return std::cbrt(std::pow(3.66, 3) + std::pow(0.7, 3) + std::pow(1.615 * std::cbrt(re * pr * dOverL) - 0.7, 3));
}

class TubeSide : public CondFixture {
 protected:
  // A 16 mm tube with 45 ribs of 0.4 mm at 45 degrees.
  static TubeGeometry RibbedTube() {
    TubeGeometry inside;
    inside.Dbase = kDi;
    inside.NStart = 45;
    inside.FinHeight = 0.0004;
    inside.HelixAngle = 45;
    return inside;
  }
  double Smooth(double re, double L = 1e6) {
    double w = 0;
    return Get_ALFAI_S(FlowFor(re), 1, 1, 30, 30, kDi, L, kRho, kCp, kK, kMu, w, lngErr, sErrMsg);
  }
};

TEST_F(TubeSide, SmoothTubeWorkedValue) {
  // Re 10000, Pr 7, a long tube: f = (1.82 x 4 - 1.64)^-2 = 0.031437, Nu = 79.42, alpha = 2978 W/(m2 K).
  double w = 0;
  const double alpha = Get_ALFAI_S(FlowFor(10000), 1, 1, 30, 30, kDi, 1e6, kRho, kCp, kK, kMu, w, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0);
  EXPECT_NEAR(alpha * kDi / kK, 79.42, 0.02);
  EXPECT_NEAR(w, 0.625, 1e-12);
  EXPECT_EQ(fluid->calls.size(), 0u);  // properties given: no query
  for (double re : {4000.0, 25000.0, 80000.0})
    EXPECT_NEAR(Smooth(re, 2.0) * kDi / kK, GnielinskiNu(re, 7, kDi / 2.0), 1e-9) << re;
  EXPECT_NEAR(Smooth(800, 2.0) * kDi / kK, LaminarNu(800, 7, kDi / 2.0), 1e-9);
}

TEST_F(TubeSide, SmoothTubeBranchesMeetAtTheirBoundaries) {
  const double L = 2.0, dl = kDi / L;
  const double nuLam = LaminarNu(2000, 7, dl), nuTurb = GnielinskiNu(3000, 7, dl);
  EXPECT_NEAR(Smooth(2000, L) * kDi / kK, nuLam, 1e-9);
  EXPECT_NEAR(Smooth(1999.999, L) * kDi / kK, nuLam, 1e-4);
  EXPECT_NEAR(Smooth(3000, L) * kDi / kK, nuTurb, 1e-9);
  EXPECT_NEAR(Smooth(3000.001, L) * kDi / kK, nuTurb, 1e-4);
  EXPECT_NEAR(Smooth(2500, L) * kDi / kK, (nuLam + nuTurb) / 2, 1e-9);
  // The coefficient rises with the flow across all three regimes.
  double last = 0;
  for (double re : {500.0, 1500.0, 2000.0, 2600.0, 3000.0, 5000.0, 20000.0}) {
    const double a = Smooth(re, L);
    EXPECT_GT(a, last) << re;
    last = a;
  }
}

TEST_F(TubeSide, PropertiesNotGivenAreFetchedAtBulkAndWall) {
  double w = 0;
  const double a = Get_ALFAI_S(0.0002, 1, 1, 30, 40, kDi, 2, NA, NA, NA, NA, w, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  ASSERT_EQ(fluid->calls.size(), 7u);  // three at the wall, four at the bulk temperature
  EXPECT_FLOAT_EQ(fluid->calls[0].t, 40);
  EXPECT_FLOAT_EQ(fluid->calls[3].t, 30);
  for (const auto& c : fluid->calls) EXPECT_EQ(c.side, 2);
  EXPECT_GT(a, 0);
  fluid->calls.clear();
  Get_ALFAI_R(0.0002, 1, 1, 30, 40, kDi, 45, 0.0004, 45, NA, NA, NA, NA, w, lngErr, sErrMsg);
  EXPECT_EQ(fluid->calls.size(), 5u);
}

// A wall loop keeps the bulk properties and the wall-independent part of the coefficient: after its
// first iteration only the wall is asked for, and every iteration gives the very coefficient a call
// without the record gives; a record met with another bulk temperature or flow asks afresh.
TEST_F(TubeSide, KeptBulkRecordGivesTheSameCoefficientsWithFewerQueries) {
  struct Call {
    double flag, V, Tb, Tw;
    size_t queries;  // asked of the component with the record
  };
  const Call loop[] = {{0, 0.0002, 30, 40, 7}, {0, 0.0002, 30, 38.5, 3}, {0, 0.0002, 30, 38.7, 3},
                       {0, 0.0002, 31, 38.7, 7}, {0, 0.0003, 31, 38.7, 3}, {1, 0.0003, 31, 39, 1},
                       {1, 0.0003, 31, 39.2, 1}, {2, 0.0003, 31, 39.2, 1}, {3, 0.0003, 32, 39.2, 5}};
  const TubeGeometry inside = RibbedTube();
  CondFluidProperties notGiven;
  notGiven.RhoLiq = notGiven.MuLiq = notGiven.LambdaLiq = notGiven.CpLiq = NA;
  TubeSideBulk kept;
  for (const Call& c : loop) {
    double wFresh = 0, wKept = 0;
    const double fresh =
        CalculateALFAI(c.flag, 0.06, c.V, 10, 2, c.Tb, c.Tw, inside, 2, notGiven, wFresh, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    fluid->calls.clear();
    const double again =
        CalculateALFAI(c.flag, 0.06, c.V, 10, 2, c.Tb, c.Tw, inside, 2, notGiven, wKept, lngErr, sErrMsg, &kept);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_EQ(again, fresh) << "method " << c.flag << " Tb " << c.Tb << " Tw " << c.Tw;
    EXPECT_EQ(wKept, wFresh);
    EXPECT_EQ(fluid->calls.size(), c.queries) << "method " << c.flag << " Tb " << c.Tb << " Tw " << c.Tw;
  }
}

TEST_F(TubeSide, WallPrandtlFarFromTheBulkWarns) {
  // A fluid whose specific heat falls tenfold between bulk and wall: Pr / Prw = 4000 / 300.
  fluid->brineCp = [](double t) { return t < 35 ? 4000.0 : 300.0; };
  double w = 0;
  Get_ALFAI_S(0.0002, 1, 1, 30, 40, kDi, 2, NA, NA, NA, NA, w, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(sErrMsg, "W0030_13.333_-1E+35_18/");
}

TEST_F(TubeSide, RibbedTubeCorrelations) {
  const double ns = 45, e = 0.0004, alpha = 45;  // e/Di = 0.025
  for (double re : {8000.0, 10000.0, 10000.001, 40000.0}) {
    double w = 0;
    sErrMsg.clear();
    const double a = Get_ALFAI_R(FlowFor(re), 1, 1, 30, 30, kDi, ns, e, alpha, kRho, kCp, kK, kMu, w, lngErr, sErrMsg);
    const double j = 0.00933 * std::pow(re, -0.181) * std::pow(ns, 0.285) * std::pow(e / kDi, 0.323) * std::pow(alpha, 0.505);
    const double n = re <= 10000 ? 0.35 : 0.4;
    EXPECT_NEAR(a, j * re * std::pow(7.0, n) * kK / kDi, 1e-6 * a) << re;
    EXPECT_EQ(sErrMsg, "");  // alpha 45 and e/Di within the fitted range
  }
  double w = 0;
  const double rw = Get_ALFAI_RW(FlowFor(20000), 1, 1, 30, 30, kDi, ns, e, alpha, kRho, kCp, kK, kMu, w, lngErr, sErrMsg);
  EXPECT_NEAR(rw, 0.07 * std::pow(20000, 0.8) * std::cbrt(7.0) * kK / kDi, 1e-6 * rw);
  const double c6 = Get_ALFAI_R_C6(FlowFor(20000), 1, 1, 30, 30, kDi, kRho, kCp, kK, kMu, w, lngErr, sErrMsg);
  EXPECT_NEAR(c6, 0.1 * std::pow(20000, 0.76) * std::pow(7.0, 0.35) * kK / kDi, 1e-6 * c6);
  // Ribs raise the coefficient above the smooth tube's.
  EXPECT_GT(rw, Smooth(20000));
}

TEST_F(TubeSide, RibbedTubeRangeWarnings) {
  struct Case {
    double alpha, e;
    const char* msg;
  };
  const Case cases[] = {{25, 0.0004, ""},
                        {45, 0.00064, ""},
                        {24.9, 0.0004, "W0020_24.9_-1E+35_37/"},
                        {45.1, 0.0004, "W0020_45.1_-1E+35_37/"},
                        {30, 0.00038, "W0021_0.024_-1E+35_18/"},  // e/Di 0.02375
                        {30, 0.00067, "W0021_0.042_-1E+35_18/"}};  // 0.041875
  for (const Case& c : cases) {
    double w = 0;
    sErrMsg.clear();
    Get_ALFAI_R(FlowFor(20000), 1, 1, 30, 30, kDi, 45, c.e, c.alpha, kRho, kCp, kK, kMu, w, lngErr, sErrMsg);
    EXPECT_EQ(sErrMsg, c.msg) << c.alpha << " " << c.e;
    EXPECT_EQ(lngErr, 0);
  }
}

TEST_F(TubeSide, DispatcherRefersTheCoefficientToTheInternalSurface) {
  const TubeGeometry inside = RibbedTube();
  CondFluidProperties water;
  water.RhoLiq = kRho;
  water.MuLiq = kMu;
  water.LambdaLiq = kK;
  water.CpLiq = kCp;
  const double sint = 0.07;  // m2/m, more than the root surface pi Di = 0.0503
  double w = 0, w2 = 0;
  const double smooth = Smooth(20000, 2);
  const double a0 = CalculateALFAI(0, sint, FlowFor(20000), 1, 1, 30, 30, inside, 2, water, w, lngErr, sErrMsg);
  EXPECT_NEAR(a0, smooth * kPi * kDi / sint, 1e-9 * a0);
  EXPECT_NEAR(w, 1.25, 1e-12);
  const double r = Get_ALFAI_R(FlowFor(20000), 1, 1, 30, 30, kDi, 45, 0.0004, 45, kRho, kCp, kK, kMu, w2, lngErr, sErrMsg);
  EXPECT_NEAR(CalculateALFAI(1.0004, sint, FlowFor(20000), 1, 1, 30, 30, inside, 2, water, w, lngErr, sErrMsg),
              r * kPi * kDi / sint, 1e-9 * r);
  for (double code : {1.5, 4.0}) {
    sErrMsg = "W0001_1_1_18/";
    EXPECT_EQ(CalculateALFAI(code, sint, FlowFor(20000), 1, 1, 30, 30, inside, 2, water, w, lngErr, sErrMsg), NA);
    EXPECT_EQ(lngErr, 500000);
    EXPECT_EQ(sErrMsg, std::string("W5006_") + (code == 1.5 ? "1.5" : "4.0") + "_-1E+35_18/");
  }
  // No tubes: a run-time fault of the correlation, reported under its name.
  EXPECT_EQ(CalculateALFAI(0, sint, FlowFor(20000), 0, 1, 30, 30, inside, 2, water, w, lngErr, sErrMsg), NA);
  EXPECT_EQ(lngErr, 11);
  EXPECT_EQ(sErrMsg, "Division by zero\r\nGet_ALFAI_S");
}

// Every form of the water's coefficient in the tubes (smooth, ribbed and the two ribbed power laws),
// from Re 100 to 20,000 on a fine grid: the coefficient is positive and never falls as the flow rises.
TEST_F(TubeSide, NoFormGivesANegativeOrFallingCoefficient) {
  const TubeGeometry inside = RibbedTube();
  CondFluidProperties water;
  water.RhoLiq = kRho;
  water.MuLiq = kMu;
  water.LambdaLiq = kK;
  water.CpLiq = kCp;
  for (double flag : {0.0, 1.0, 2.0, 3.0}) {
    SCOPED_TRACE(flag);
    double before = 0;
    for (double re = 100; re <= 20000; re *= 1.01) {
      double w = 0;
      sErrMsg.clear();
      const double alpha =
          CalculateALFAI(flag, 0.07, FlowFor(re), 1, 1, 30, 30, inside, 2, water, w, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << re << ": " << sErrMsg;
      ASSERT_GT(alpha, 0) << re;
      EXPECT_GE(alpha, before * (1 - 1e-12)) << re;
      before = alpha;
    }
  }
}

TEST(FrictionFactors, SmoothTubeRegimes) {
  vb::Long err = -1;
  std::string msg;
  EXPECT_DOUBLE_EQ(Get_FF_SMOOTH(2320, err, msg), 64.0 / 2320 / 4);
  EXPECT_DOUBLE_EQ(Get_FF_SMOOTH(20000, err, msg), 0.3164 / std::pow(20000, 0.25) / 4);
  EXPECT_DOUBLE_EQ(Get_FF_SMOOTH(20001, err, msg), (0.3964 / std::pow(20001, 0.3) + 0.0054) / 4);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(Get_FF_SMOOTH(0, err, msg), 0);
  EXPECT_EQ(err, 11);
  EXPECT_EQ(msg, "Division by zero\r\nGet_FF_SMOOTH");
}

TEST(FrictionFactors, RibbedTubes) {
  vb::Long err = -1;
  std::string msg;
  const double re = 30000, ns = 45, e = 0.0004, alpha = 45, r = e / kDi;
  const double f6 = Get_FF_RIPPLED_Webb6(re, ns, e, kDi, alpha, err, msg);
  EXPECT_NEAR(f6, 0.108 * std::pow(re, -0.283) * std::pow(ns, 0.221) * std::pow(r, 0.785) * std::pow(alpha, 0.78), 1e-15);
  // The roughness-function form: its m = sqrt(2 f) satisfies 1 / m = C m^0.2138 + B within the 1 % step.
  const double f9 = Get_FF_RIPPLED_Webb9(re, ns, e, kDi, alpha, err, msg);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(msg, "");
  const double m = std::sqrt(2 * f9);
  const double C = 4.762 * std::pow(r * re, 0.2138) * std::pow(ns, -0.1096) * std::pow(alpha, -0.297);
  const double B = -2.5 * std::log(2 * r) - 3.75;
  EXPECT_NEAR(1 / m, C * std::pow(m, 0.2138) + B, 0.01 / m);
  // Ribs raise the friction above the smooth tube's.
  EXPECT_GT(f9, Get_FF_SMOOTH(re, err, msg));
  EXPECT_NEAR(Get_FF_RIPPLED_CSL(re, err, msg), 2.662 * std::pow(re, -0.375) / 4, 1e-15);
  const double l = std::log(re);
  EXPECT_NEAR(Get_FF_RIPPLED_C6(re, err, msg), std::exp(-30.216294 + 6.566 * l - 0.5398 * l * l + 0.014513 * l * l * l),
              1e-15);
  EXPECT_EQ(msg, "");
}

TEST(FrictionFactors, RangeWarningsAreListedOnce) {
  vb::Long err = -1;
  std::string msg;
  Get_FF_RIPPLED_Webb9(4000, 45, 0.0007, kDi, 50, err, msg);
  EXPECT_EQ(msg, "W0025_50.0_-1E+35_37/W0026_0.044_-1E+35_18/W0027_4000.0_5000_18/");
  msg.clear();
  Get_FF_RIPPLED_CSL(19999, err, msg);
  EXPECT_EQ(msg, "W0027_19999.0_20000_18/");
  msg.clear();
  Get_FF_RIPPLED_CSL(20000, err, msg);
  EXPECT_EQ(msg, "");
}

}  // namespace
