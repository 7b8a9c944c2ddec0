// Tube-side condensation coefficient: Cavallini smooth tube (three regimes), Cavallini microfin,
// Kedzierski microfin, and the mean over a quality span.
#include <gtest/gtest.h>

#include <cmath>

#include "TubeSideFixtures.h"
#include "TubeSideReference.h"
#include "engine_common/MORVI_mALFAIcon.h"

namespace {

using namespace tubetest;
using st::FluidProperties;
using st::ModelFlags;
using st::TubeGeometry;

constexpr double kPi = 3.1415926;

class Condensation : public WithMathObject {
 protected:
  double Smooth(const FluidProperties& f, double x, double G, double d, double dT = 5) {
    return st::Get_ALFAIcon_Smooth_Cavallini(x, G, d, dT, f, lngErr, sErrMsg);
  }
  // G at which the dimensionless gas velocity at x is JG.
  static double GforJG(const FluidProperties& f, double JG, double x, double d) {
    return JG * std::sqrt(9.81 * d * f.RhoVap * (f.RhoLiqOut - f.RhoVap)) / x;
  }
};

TEST_F(Condensation, SmoothTubeModelMatchesItsFormulasInEveryRegime) {
  for (const Saturated* s : {&kR134a_40, &kR410A_40}) {
    const FluidProperties f = Condensing(*s);
    for (double x : {0.1, 0.3, 0.5, 0.7, 0.9}) {
      double previous = 0;
      for (double G : {100.0, 200.0, 400.0, 800.0}) {
        sErrMsg.clear();
        const double a = Smooth(f, x, G, 0.008);
        ASSERT_EQ(lngErr, 0) << sErrMsg;
        EXPECT_EQ(sErrMsg, "");
        EXPECT_NEAR(a, RefSmooth(f, x, G, 0.008, 5), 1e-9 * a) << s->name << " x " << x << " G " << G;
        EXPECT_GT(a, 300) << s->name << " x " << x << " G " << G;
        EXPECT_LT(a, 20000);
        EXPECT_GE(a, previous * (1 - 1e-12)) << s->name << " x " << x << " G " << G;  // not falling with G
        previous = a;
      }
    }
  }
}

TEST_F(Condensation, SmoothTubeRegimesMeetAtTheirBoundaries) {
  const FluidProperties f = Condensing(kR134a_40);
  const double d = 0.008, x = 0.6;
  // JG = 2.5 exactly is not annular, and the stratified blend reaches the annular value there.
  const double G25 = GforJG(f, 2.5, x, d);
  const Props p = Of(f);
  EXPECT_NEAR(Smooth(f, x, G25, d), RefAnnular(p, x, G25, d), 1e-9 * Smooth(f, x, G25, d));
  EXPECT_NEAR(Smooth(f, x, G25 * (1 + 1e-9), d) / Smooth(f, x, G25 * (1 - 1e-9), d), 1, 1e-6);

  // Xtt = 1.6: slug flow on the low-quality side meets the stratified-flow value.
  const double P = std::pow(p.rv / p.rl, 0.5556) * std::pow(p.ml / p.mv, 0.1111);
  const double x16 = P / (P + 1.686);
  const double G = 150;  // JG below 2.5 at x16
  ASSERT_LT(x16 * G / std::sqrt(9.81 * d * p.rv * (p.rl - p.rv)), 2.5);
  EXPECT_NEAR(Smooth(f, x16 * (1 - 1e-9), G, d) / Smooth(f, x16 * (1 + 1e-9), G, d), 1, 1e-6);
  // Below it, linear in x from the liquid-only value.
  const double aLO = 0.023 * std::pow(G * d / p.ml, 0.8) * p.ll / d * std::pow(p.cl * p.ml / p.ll, 0.4);
  const double a1 = Smooth(f, x16 / 4, G, d), a2 = Smooth(f, x16 / 2, G, d);
  EXPECT_NEAR(a2 - aLO, 2 * (a1 - aLO), 1e-9 * a2);
}

TEST_F(Condensation, AnnularFilmBoundaries) {
  const Props p = Of(Condensing(kR134a_40));
  auto annular = [&](double x, double G, double d) {
    return st::Get_ALFAIcon_Smooth_Cavallini_Annular(x, G, d, p.rv, p.mv, p.rl, p.ml, p.ll, p.cl, p.s, lngErr, sErrMsg);
  };
  const double d = 0.008;
  // ReLO = 2000 takes the laminar friction factor, Rel = 1145 the laminar film thickness; both pieces
  // of the film law are written out in the reference and agree there.
  for (double G : {2000 * p.ml / d, 1145 * p.ml / d / 0.5, 300.0}) {
    EXPECT_NEAR(annular(0.5, G, d), RefAnnular(p, 0.5, G, d), 1e-9 * annular(0.5, G, d)) << G;
    EXPECT_EQ(lngErr, 0);
  }
  // Thicker film (lower quality at the same flux) conducts worse.
  EXPECT_GT(annular(0.9, 400, d), annular(0.3, 400, d));
}

TEST_F(Condensation, RangeWarningsOfTheSmoothTubeModel) {
  FluidProperties f = Condensing(kR134a_40);
  sErrMsg.clear();
  Smooth(f, 0.5, 300, 0.0025);
  // The diameter and its limit in metres, as a diameter: 2.5 mm below 3 mm, not 2500 below 3000.
  EXPECT_EQ(sErrMsg, "W0547_0.0025_0.0030_12/");
  f.CriticalPressure = f.Pcond / 0.745;
  sErrMsg.clear();
  Smooth(f, 0.5, 300, 0.008);
  EXPECT_EQ(sErrMsg, "W0548_0.745_0.75_18/");
  f = Condensing(kR134a_40);
  f.RhoVap = f.RhoLiqOut / 3.5;
  sErrMsg.clear();
  Smooth(f, 0.5, 300, 0.008);
  EXPECT_EQ(sErrMsg, "W0549_3.50_4_18/");
  EXPECT_EQ(lngErr, 0);
  // x = 0 and a zero wall difference are faults of the formulas, reported through the handler.
  f = Condensing(kR134a_40);
  Smooth(f, 0, 300, 0.008);
  EXPECT_GT(lngErr, 0);
  EXPECT_NE(sErrMsg.find("\r\nGet_ALFAIcon_Smooth_Cavallini"), std::string::npos);
  Smooth(f, 0.5, 100, 0.008, 0);
  EXPECT_EQ(lngErr, 11);
}

// ---- Microfin tubes --------------------------------------------------------------------------------

double RefMicrofinCavallini(const FluidProperties& f, const TubeGeometry& t, double x, double G, double s, double tt) {
  const Props p = Of(f);
  const double d = t.DItip, Dm = (t.DIbase + t.DItip) / 2;
  const double m = Dm * Dm * kPi * G / 4;
  const double Reeq = (std::sqrt(p.rl / p.rv) * x + 1 - x) * 4 * m / (d * kPi * p.ml);
  const double Frv = std::pow(G / p.rv, 2) / (d * 9.81);
  const double Bo = p.rl * 9.81 * t.FinHI * kPi * d / (p.s * 8 * t.NstartI);
  const double Rx = (2 * t.FinHI * t.NstartI * (1 - std::sin(t.ThetaI)) / (kPi * d * std::cos(t.ThetaI)) + 1) /
                    std::cos(t.AlfaI * kPi / 180);
  return 0.05 * std::pow(Reeq, 0.8) * p.ll / d * std::pow(p.cl * p.ml / p.ll, 0.333) * std::pow(Rx, s) *
         std::pow(Bo * Frv, tt);
}

TEST_F(Condensation, MicrofinCavalliniByFinKind) {
  const FluidProperties f = Condensing(kR134a_40);
  TubeGeometry t = MicrofinTube();  // h/d = 0.0225
  struct Case { double flag, h; double s, t; };
  for (const Case& c : {Case{1, 0.0002, 2.0, -0.26}, Case{1, 0.04 * 0.0089, 1.4, -0.08}, Case{3, 0.0002, 2.1, -0.26},
                        Case{1.0004, 0.0002, 2.0, -0.26}}) {
    t.FinHI = c.h;
    double previous = 0;
    for (double G : {100.0, 200.0, 400.0}) {
      const double a = st::Get_ALFAIcon_Rippled_Cavallini(0.5, G, f, t, c.flag, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_NEAR(a, RefMicrofinCavallini(f, t, 0.5, G, c.s, c.t), 1e-9 * a) << c.flag << " h " << c.h;
      EXPECT_GT(a, previous);
      previous = a;
    }
  }
  sErrMsg = "W0100_1_1_18/";
  EXPECT_EQ(st::Get_ALFAIcon_Rippled_Cavallini(0.5, 200, f, t, 2, lngErr, sErrMsg), 0);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5532_2_-1E+35_18/");
}

TEST_F(Condensation, MicrofinCavalliniRangeWarnings) {
  const FluidProperties f = Condensing(kR134a_40);
  TubeGeometry t = MicrofinTube();
  auto warnings = [&](double G, double beta) {
    t.AlfaI = beta;
    sErrMsg.clear();
    st::Get_ALFAIcon_Rippled_Cavallini(0.5, G, f, t, 1, lngErr, sErrMsg);
    return sErrMsg;
  };
  // R134a's liquid Prandtl number 3.24 lies in range; low flux gives a low Reeq and Bo Frv.
  const std::string low = warnings(50, 18);
  EXPECT_NE(low.find("W0551_"), std::string::npos) << low;
  EXPECT_EQ(low.find("W0552"), std::string::npos) << low;
  EXPECT_EQ(low.find("W0554"), std::string::npos) << low;
  // Helix angles 7 and 30 are inside, 6.9 and 30.1 outside.
  EXPECT_EQ(warnings(400, 7).find("W0554"), std::string::npos);
  EXPECT_EQ(warnings(400, 30).find("W0554"), std::string::npos);
  EXPECT_NE(warnings(400, 30.1).find("W0554_30.1_-1E+35_37/"), std::string::npos);
  EXPECT_NE(warnings(400, 6.9).find("W0554_6.9_-1E+35_37/"), std::string::npos);
}

TEST_F(Condensation, KedzierskiMatchesItsFormula) {
  const TubeGeometry t = MicrofinTube();
  const double S = 1.8 * kPi * t.DItip;
  for (const Saturated* s : {&kR134a_40, &kR410A_40}) {
    const FluidProperties f = Condensing(*s);
    const Props p = Of(f);
    const double pr = f.Pcond / f.CriticalPressure;
    double previous = 0;
    for (double G : {100.0, 200.0, 400.0}) {
      const double x = 0.6, dT = 4;
      const double a = st::Get_ALFAIcon_Rippled_Kedzierski(x, G, pr, dT, f, t, t.DItip, S, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      const double Dm = (t.DIbase + t.DItip) / 2, Dh = Dm * Dm * kPi / S;
      const double r = p.rl / p.rv;
      const double Nu = 2.256 * std::pow(Dh * G / p.ml, 0.303) * std::pow(p.cl * dT / p.hlv, -0.232 * x) *
                        std::pow(p.cl * p.ml / p.ll, 0.393) * std::pow(pr, -0.578 * x * x) *
                        std::pow(-std::log10(pr), -0.474 * x * x) * std::pow((r - 1) / (1 + x * r - x), 2.531 * x);
      const double ref = S / (t.DItip * kPi) * p.ll / Dh * Nu;
      EXPECT_NEAR(a, ref, 1e-9 * ref) << s->name << " G " << G;
      // Referred to S by the mean, the coefficient on the internal surface lies in the thousands.
      EXPECT_GT(a * t.DItip * kPi / S, 1000);
      EXPECT_GT(a, previous);
      previous = a;
    }
  }
  const FluidProperties f = Condensing(kR134a_40);
  sErrMsg.clear();
  st::Get_ALFAIcon_Rippled_Kedzierski(0, 200, 0, 4, f, t, t.DItip, S, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "Get_ALFAIcon_Rippled_Kedzierski\r\nError: log not defined for X = 0");
}

// ---- The mean -----------------------------------------------------------------------------------

TEST_F(Condensation, MeanIsThePlainMeanOfTheMidpointValues) {
  const FluidProperties f = Condensing(kR410A_40);
  const TubeGeometry t = SmoothTube(0.008);
  ModelFlags m;
  const double S = 1.1 * kPi * t.DItip, L = 200 * t.DIbase;
  auto local = [&](double x) {
    return st::Calculate_ALFAIcon(300, 0, 0, x, 1, 0, 5, S, t, m, f, L, lngErr, sErrMsg);
  };
  const double mean = st::Calculate_ALFAIcon(300, 1, 0, -1, 4, 0, 5, S, t, m, f, L, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(mean, (local(0.875) + local(0.625) + local(0.375) + local(0.125)) / 4, 1e-9 * mean);
  // The local value at 0.5: the smooth-tube coefficient with R410A's 0.1 K glide (no Bell resistance),
  // referred to S.
  EXPECT_NEAR(local(0.5), Smooth(f, 0.5, 300, 0.008) / 1.1, 1e-9 * local(0.5));
}

// The mean over ten steps is, to the bit, the mean of the smooth-tube coefficient at the same
// qualities (no glide: no Bell resistance), referred to S, for means that follow one another at other
// mass fluxes, temperature differences and property sets: what a mean keeps of its terms, and of the
// values of earlier means, belongs to its own arguments alone.
TEST_F(Condensation, MeanIsExactlyTheMeanOfItsPointValuesFromMeanToMean) {
  struct Case {
    const Saturated* fluid;
    double G, dT;
  };
  const Case cases[] = {{&kR134a_40, 300, 5}, {&kR134a_40, 300, 8}, {&kR134a_40, 120, 5},
                        {&kR410A_40, 120, 5}, {&kR134a_40, 700, 3}, {&kR134a_40, 300, 5}};
  const TubeGeometry t = SmoothTube(0.008);
  const ModelFlags m;
  const double S = 1.1 * kPi * t.DItip, L = 2;
  for (const Case& c : cases) {
    const FluidProperties f = Condensing(*c.fluid);
    const double mean = st::Calculate_ALFAIcon(c.G, 1, 0, -1, 10, 0, c.dT, S, t, m, f, L, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    double x = 1 + 0.1 / 2, sum = 0;
    for (int i = 1; i <= 10; ++i) {
      x -= 0.1;
      const double alpha = Smooth(f, x, c.G, t.DItip, c.dT);
      sum += t.DItip * kPi / S * (1 / (1 / alpha)) / 10;
    }
    EXPECT_EQ(mean, sum) << c.fluid->name << " G " << c.G << " dT " << c.dT;
  }
}

TEST_F(Condensation, BellResistanceAndReferralInTheMean) {
  FluidProperties f = Condensing(kR134a_40);
  f.TemperatureGlide = 4;
  const TubeGeometry t = MicrofinTube();
  ModelFlags m;
  m.FlagALFAI = 2;
  m.IntSurfaceFlag = 1;
  const double S = 1.6 * kPi * t.DItip;
  const double a = st::Calculate_ALFAIcon(200, 0, 0, 0.5, 1, 0, 5, S, t, m, f, 2, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double Re = t.DItip * 200 / f.MuVap, Pr = f.MuVap * f.CpVap / f.LambdaVap;
  const double aDB = 0.023 * std::pow(Re, 0.8) * std::pow(Pr, 0.4) * f.LambdaVap / t.DItip;
  const double Rb = 0.5 * f.CpVap * (4 / f.Hlv) / (std::pow(0.5, 0.8) * aDB);
  const double tp = RefMicrofinCavallini(f, t, 0.5, 200, 2.0, -0.26);
  EXPECT_NEAR(a, 1 / (1 / tp + Rb) / 1.6, 1e-9 * a);
}

TEST_F(Condensation, UnknownCorrelationAndStepCount) {
  const FluidProperties f = Condensing(kR134a_40);
  const TubeGeometry t = SmoothTube(0.008);
  ModelFlags m;
  m.FlagALFAI = 3;
  sErrMsg = "W0100_1_1_18/";
  EXPECT_EQ(st::Calculate_ALFAIcon(300, 1, 0, -1, 4, 0, 5, kPi * 0.008, t, m, f, 2, lngErr, sErrMsg),
            vb::NotAvailableDbl);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5505_3.0_-1E+35_18/");

  m.FlagALFAI = 0;
  st::Calculate_ALFAIcon(300, 1, 0.1, -1, 3.5, 0, 5, kPi * 0.008, t, m, f, 2, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 5);
  EXPECT_NE(sErrMsg.find("whole number"), std::string::npos) << sErrMsg;
  st::Calculate_ALFAIcon(300, 1, 0.1, -1, 0, 0, 5, kPi * 0.008, t, m, f, 2, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 11);
}

}  // namespace
