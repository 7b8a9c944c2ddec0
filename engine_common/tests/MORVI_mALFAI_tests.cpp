// Tube-side evaporation and single-phase coefficients, rippled diameter and dry-out qualities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "TubeSideFixtures.h"
#include "TubeSideReference.h"
#include "engine_common/MORVI_mALFAI.h"
#include "vb/format.h"

namespace {

using namespace tubetest;
using st::FluidProperties;
using st::ModelFlags;
using st::TubeGeometry;

constexpr double kPi = 3.1415926;

// ---- Evaporation ----------------------------------------------------------------------------------

class Evaporation : public WithMathObject {
 protected:
  double Local(const FluidProperties& f, const TubeGeometry& t, const ModelFlags& m, double G, double x,
               double S, double w = 0, double k = 1) {
    return st::Calculate_ALFAIvap(G, 0, x, 10, q, S, t, m, f, w, 0.05, 200 * t.DIbase, k, lngErr, sErrMsg);
  }
  double Mean(const FluidProperties& f, const TubeGeometry& t, const ModelFlags& m, double G, double xin, double N) {
    double k = 1;
    return st::Calculate_ALFAIvap(G, xin, -1, N, q, kPi * t.DItip, t, m, f, 0, 0, 200 * t.DIbase, k, lngErr,
                                  sErrMsg);
  }
  double q = 10000;  // W/m2
};

TEST_F(Evaporation, GungorWintertonMatchesItsFormulaAndRisesWithMassFlux) {
  for (const Saturated* s : {&kR134a_0, &kR410A_0}) {
    const FluidProperties f = Evaporating(*s);
    for (double x : {0.1, 0.5, 0.9}) {
      double previous = 0;
      for (double G : {100.0, 200.0, 400.0}) {
        const double a = st::Get_ALFAI_Smooth_GungorWinterton(G, f.RhoVap, f.RhoLiq, f.CpLiq, f.LambdaLiq, f.MuLiq,
                                                              f.Hlv, 0.010, q, x, lngErr, sErrMsg);
        ASSERT_EQ(lngErr, 0) << sErrMsg;
        EXPECT_NEAR(a, RefGungorWinterton(f, G, 0.010, q, x, f.MuLiq), 1e-9 * a) << s->name << " G " << G << " x " << x;
        EXPECT_GT(a, 1000) << s->name;
        EXPECT_LT(a, 30000) << s->name;
        EXPECT_GT(a, previous) << s->name << " G " << G << " x " << x;
        previous = a;
      }
    }
  }
  // Worked value: R134a at 0 degC, G 200, x 0.5, d 10 mm, q 10 kW/m2 (Frl 0.2432 so E2 = 1, Bo 2.518E-4,
  // E 10.488, alpha_l 263.46 W/(m2 K)).
  const FluidProperties f = Evaporating(kR134a_0);
  EXPECT_NEAR(st::Get_ALFAI_Smooth_GungorWinterton(200, f.RhoVap, f.RhoLiq, f.CpLiq, f.LambdaLiq, f.MuLiq, f.Hlv, 0.010,
                                                   q, 0.5, lngErr, sErrMsg),
              2763.2, 0.1);
}

TEST_F(Evaporation, GungorWintertonFroudeCorrectionMeetsOneAtItsLimit) {
  const FluidProperties f = Evaporating(kR134a_0);
  auto at = [&](double Frl) {
    const double G = std::sqrt(Frl * f.RhoLiq * f.RhoLiq * 9.81 * 0.010);
    const double a = st::Get_ALFAI_Smooth_GungorWinterton(G, f.RhoVap, f.RhoLiq, f.CpLiq, f.LambdaLiq, f.MuLiq, f.Hlv,
                                                          0.010, q, 0.5, lngErr, sErrMsg);
    // The same coefficient without the Froude factor: E2 = a / (E alpha_l).
    return a / RefGungorWinterton(f, G, 0.010, q, 0.5, f.MuLiq) *
           (Frl >= 0.05 ? 1 : std::pow(Frl, 0.1 - 2 * Frl));
  };
  EXPECT_NEAR(at(0.05), 1.0, 1e-12);
  EXPECT_NEAR(at(0.04), std::pow(0.04, 0.02), 1e-12);
  // The two sides of the limit meet: E2 -> 1 as Frl -> 0.05.
  const double below = st::Get_ALFAI_Smooth_GungorWinterton(std::sqrt(0.049999 * f.RhoLiq * f.RhoLiq * 9.81 * 0.01),
                                                            f.RhoVap, f.RhoLiq, f.CpLiq, f.LambdaLiq, f.MuLiq, f.Hlv,
                                                            0.010, q, 0.5, lngErr, sErrMsg);
  const double at05 = st::Get_ALFAI_Smooth_GungorWinterton(std::sqrt(0.05 * f.RhoLiq * f.RhoLiq * 9.81 * 0.01),
                                                           f.RhoVap, f.RhoLiq, f.CpLiq, f.LambdaLiq, f.MuLiq, f.Hlv,
                                                           0.010, q, 0.5, lngErr, sErrMsg);
  EXPECT_NEAR(below / at05, 1.0, 1e-4);
}

TEST_F(Evaporation, MicrofinModelMatchesItsFormulaAndRisesWithMassFlux) {
  const TubeGeometry t = MicrofinTube();
  for (const Saturated* s : {&kR134a_0, &kR410A_0}) {
    const FluidProperties f = Evaporating(*s);
    const double pr = f.Pdew / f.CriticalPressure;
    for (double x : {0.1, 0.5, 0.9}) {
      double previous = 0;
      for (double G : {100.0, 200.0, 400.0}) {
        const double a = st::Get_ALFAI_Rippled_Cavallini(G, x, q, pr, f.MolarMass, f.RhoVap, f.MuVap, f.RhoLiq, f.CpLiq,
                                                         f.LambdaLiq, f.MuLiq, f.Sigma, f.TemperatureGlide, t.DItip,
                                                         t.FinHI, t.NstartI, t.ThetaI, t.AlfaI, lngErr, sErrMsg);
        ASSERT_EQ(lngErr, 0) << sErrMsg;
        EXPECT_NEAR(a, RefMicrofinEvaporation(f, t, G, q, x, f.MuLiq), 1e-9 * a) << s->name << " G " << G;
        EXPECT_GT(a, 1000) << s->name;
        EXPECT_LT(a, 40000) << s->name;
        EXPECT_GT(a, previous) << s->name << " G " << G << " x " << x;
        previous = a;
      }
    }
  }
}

TEST_F(Evaporation, MicrofinModelSwitchesAndLimits) {
  const TubeGeometry t = MicrofinTube();
  const FluidProperties f = Evaporating(kR134a_0);
  auto cv = [&](double G) {
    return st::Get_AlfaCV_Rippled_Cavallini(G, 0.5, f.RhoVap, f.RhoLiq, f.CpLiq, f.LambdaLiq, f.MuLiq, f.Sigma, t.DItip,
                                            t.FinHI, t.NstartI, t.ThetaI, t.AlfaI, lngErr, sErrMsg);
  };
  // The (Bo Frv)^n exponent changes from -0.15 to -0.21 at G = 500: a jump, whose size the exponents fix.
  const double Frv500 = std::pow(500 / f.RhoVap, 2) / (9.81 * t.DItip);
  const double Bo = f.RhoLiq * 9.81 * t.FinHI * kPi * t.DItip / (8 * f.Sigma * t.NstartI);
  EXPECT_NEAR(cv(500) / (cv(499.9999999) * std::pow(Bo * Frv500, -0.06)), 1.0, 1e-6);

  // Glide factor on the nucleate part: exp(-0.027 glide), not below 0.1.
  const double pr = f.Pdew / f.CriticalPressure;
  auto total = [&](double glide) {
    return st::Get_ALFAI_Rippled_Cavallini(200, 0.5, q, pr, f.MolarMass, f.RhoVap, f.MuVap, f.RhoLiq, f.CpLiq,
                                           f.LambdaLiq, f.MuLiq, f.Sigma, glide, t.DItip, t.FinHI, t.NstartI, t.ThetaI,
                                           t.AlfaI, lngErr, sErrMsg);
  };
  const double nb = st::Get_AlfaNB_Rippled_Cavallini(q, 200, 0.5, f.RhoVap, f.MuVap, f.RhoLiq, f.MuLiq, pr, f.MolarMass,
                                                     t.DItip, lngErr, sErrMsg);
  const double conv = total(0) - nb;
  EXPECT_NEAR(total(50), nb * std::exp(-1.35) + conv, 1e-9 * conv);
  EXPECT_NEAR(total(100), nb * 0.1 + conv, 1e-9 * conv);
  EXPECT_NEAR(total(-50), total(50), 1e-9 * conv);

  // Xtt above 1 is used as 1.
  EXPECT_DOUBLE_EQ(st::Get_Xtt(0.02, f.RhoVap, f.MuVap, f.RhoLiq, f.MuLiq, lngErr, sErrMsg), 1.0);
  const double xtt = st::Get_Xtt(0.5, f.RhoVap, f.MuVap, f.RhoLiq, f.MuLiq, lngErr, sErrMsg);
  EXPECT_NEAR(xtt, std::sqrt(f.RhoVap / f.RhoLiq) * std::pow(f.MuLiq / f.MuVap, 0.1), 1e-12);
}

TEST_F(Evaporation, NucleatePartOutsideTheReducedPressureRangeFails) {
  const FluidProperties f = Evaporating(kR134a_0);
  // pr = 0: the math object's logarithm refuses, and the block names the procedure first.
  st::Get_AlfaNB_Rippled_Cavallini(q, 200, 0.5, f.RhoVap, f.MuVap, f.RhoLiq, f.MuLiq, 0, f.MolarMass, 0.009, lngErr,
                                   sErrMsg);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "Get_AlfaNB_Rippled_Cavallini\r\nError: log not defined for X = 0");
  // pr < 0: an invalid power, reported as a run-time error.
  st::Get_AlfaNB_Rippled_Cavallini(q, 200, 0.5, f.RhoVap, f.MuVap, f.RhoLiq, f.MuLiq, -0.1, f.MolarMass, 0.009, lngErr,
                                   sErrMsg);
  EXPECT_EQ(lngErr, 5);
  EXPECT_NE(sErrMsg.find("\r\nGet_AlfaNB_Rippled_Cavallini"), std::string::npos);
  // pr = 1: -log10 pr = 0 to a negative power.
  st::Get_AlfaNB_Rippled_Cavallini(q, 200, 0.5, f.RhoVap, f.MuVap, f.RhoLiq, f.MuLiq, 1, f.MolarMass, 0.009, lngErr,
                                   sErrMsg);
  EXPECT_EQ(lngErr, 5);
}

TEST_F(Evaporation, OilAndGlideCorrections) {
  struct Case { double w; bool mixed; };
  for (const Case& c : {Case{0.0004, false}, Case{0.0006, true}, Case{0.05, true}}) {
    const double mu = st::Get_VDmixture(0.5, c.w, 0.05, 2e-4, lngErr, sErrMsg);
    const double z = c.w / 0.5;
    EXPECT_NEAR(mu, c.mixed ? std::pow(2e-4, 1 - z) * std::pow(0.05, z) : 2e-4, 1e-15) << c.w;
  }
  EXPECT_GT(st::Get_VDmixture(0.5, 0.05, 0.05, 2e-4, lngErr, sErrMsg), 2e-4);  // oil thickens the liquid

  // Bell resistance from a glide of 1 K on, x cpV (glide / hlv) / alphaV.
  EXPECT_EQ(st::Get_BellResistance(0.99, 100, 1000, 0.5, 0.99 / 2e5, lngErr, sErrMsg), 0);
  EXPECT_DOUBLE_EQ(st::Get_BellResistance(1, 100, 1000, 0.5, 1 / 2e5, lngErr, sErrMsg), 0.5 * 1000 * (1 / 2e5) / 100);
}

TEST_F(Evaporation, LocalCoefficientIsTheSinglePointOfTheMean) {
  const FluidProperties f = Evaporating(kR134a_0);
  const TubeGeometry t = SmoothTube(0.010);
  ModelFlags m;
  m.FlagALFAIgas = 7;  // would block if the vapour coefficient of the mean were asked for
  const double S = 1.2 * kPi * t.DItip;
  const double w = 0.02;
  const double a = Local(f, t, m, 200, 0.5, S, w);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double xq = 0.5 / (1 + w);
  const double muMix = std::pow(f.MuLiq, 1 - w / (1 - xq)) * std::pow(0.05, w / (1 - xq));
  EXPECT_NEAR(a, RefGungorWinterton(f, 200, t.DItip, q, xq, muMix) / 1.2, 1e-9 * a);

  // With a glide the Bell resistance joins in series, referred to the vapour's Dittus-Boelter value.
  FluidProperties z = f;
  z.TemperatureGlide = 5;
  const double az = Local(z, t, m, 200, 0.5, kPi * t.DItip);
  const double Rb = 0.5 * z.CpVap * (5 / z.Hlv) / (std::pow(0.5, 0.8) * RefDittusBoelter(z, 200, t.DItip));
  EXPECT_NEAR(az, 1 / (1 / RefGungorWinterton(z, 200, t.DItip, q, 0.5, z.MuLiq) + Rb), 1e-9 * az);
  EXPECT_LT(az, Local(f, t, m, 200, 0.5, kPi * t.DItip));
}

TEST_F(Evaporation, CorrectionFactorAndUnknownCorrelation) {
  const FluidProperties f = Evaporating(kR134a_0);
  const TubeGeometry t = SmoothTube();
  ModelFlags m;
  const double S = kPi * t.DItip;
  const double base = Local(f, t, m, 200, 0.5, S);
  for (double k : {-1.0, 0.0}) {
    double kk = k;
    EXPECT_NEAR(st::Calculate_ALFAIvap(200, 0, 0.5, 10, q, S, t, m, f, 0, 0, 2, kk, lngErr, sErrMsg), base, 1e-9);
    EXPECT_EQ(kk, 1) << k;
  }
  EXPECT_NEAR(Local(f, t, m, 200, 0.5, S, 0, 0.8), 0.8 * base, 1e-9);

  m.FlagALFAI = 2;
  sErrMsg = "W0505_1_1_18/";
  double k = 1;
  const double a = st::Calculate_ALFAIvap(200, 0, 0.5, 10, q, S, t, m, f, 0, 0, 2, k, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5505_2.0_-1E+35_18/");
  EXPECT_EQ(a, vb::NotAvailableDbl);
}

TEST_F(Evaporation, ZoneMeanIntegratesToDryOutAndFallsToTheVapour) {
  for (const Saturated* s : {&kR134a_0, &kR410A_0}) {
    const FluidProperties f = Evaporating(*s);
    const TubeGeometry t = SmoothTube(0.010);
    ModelFlags m;  // Gungor-Winterton, vapour by Dittus-Boelter
    double previous = 0;
    for (double G : {100.0, 200.0, 400.0}) {
      const double mean = Mean(f, t, m, G, 0.2, 8);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      // The same mean written out: right ends of 8 steps from 0.2 to xdi, then the post-dry-out part.
      const DryOut dry = RefMoriYoshidaSmooth(f, G, q, t.DItip);
      const double xde = std::min(dry.xde, 1.0), step = (dry.xdi - 0.2) / 8;
      double sum = 0, last = 0;
      for (int i = 1; i <= 8; ++i) {
        last = RefGungorWinterton(f, G, t.DItip, q, 0.2 + i * step, f.MuLiq);
        sum += last / 8;
      }
      const double ag = RefDittusBoelter(f, G, t.DItip);
      const double post = (xde - dry.xdi) / (1 - dry.xdi) * (last + ag) / 2 + (1 - xde) / (1 - dry.xdi) * ag;
      const double ref = ((dry.xdi - 0.2) * sum + (1 - dry.xdi) * post) / 0.8;
      EXPECT_NEAR(mean, ref, 1e-9 * ref) << s->name << " G " << G;
      EXPECT_GT(mean, ag);
      EXPECT_GT(mean, 1000);
      EXPECT_GT(mean, previous) << s->name << " G " << G;
      previous = mean;
    }
  }
}

// A zone whose evaporation starts just below the dry-out inception is still a mean over the rest of
// the evaporation: as its start rises to the inception the two-phase part shrinks to nothing and
// the mean goes over into the post-dry-out part, continuously. (The mean was taken as the
// two-phase correlation's local value wherever the start lay within N x 0.0005 of the inception,
// half as large again as the mean just outside that band.) Both correlations, two fluids, starts
// from 0.02 below the inception to 0.01 above it in steps of 0.0002.
TEST_F(Evaporation, ZoneMeanIsContinuousAsItsStartReachesTheDryOutInception) {
  for (double correlation : {0.0, 1.0})
    for (const Saturated* s : {&kR134a_0, &kR410A_0}) {
      const FluidProperties f = Evaporating(*s);
      const TubeGeometry t = correlation == 0 ? SmoothTube(0.010) : MicrofinTube();
      ModelFlags m;
      m.FlagALFAI = correlation;
      m.IntSurfaceFlag = correlation;
      const double G = 100, N = 10;
      double xdi = 0, xde = 0, Rev = 0, Bo = 0, We = 0, Fr = 0;
      const double d0 = st::Get_RippledTubeDiameter(2, m.IntSurfaceFlag, t.DItip, t.DIbase);
      st::Get_DryOutQuality_MoriYoshida(G, f.MuVap, f.RhoVap, f.RhoLiq, f.Sigma, f.Hlv, q, d0, m.IntSurfaceFlag, xdi,
                                        xde, Rev, Bo, We, Fr, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      double previous = 0;
      for (int k = -100; k <= 50; ++k) {
        const double xin = xdi + 0.0002 * k;
        const double mean = Mean(f, t, m, G, xin, N);
        ASSERT_EQ(lngErr, 0) << sErrMsg;
        if (k > -100) {
          EXPECT_NEAR(mean, previous, 0.01 * previous)
              << s->name << " correlation " << correlation << ": the zone starting at " << xin
              << " with the inception at " << xdi;
        }
        previous = mean;
      }
      // Starting at the inception the zone is all post-dry-out: below the two-phase value there.
      EXPECT_LT(Mean(f, t, m, G, xdi, N), 0.9 * Local(f, t, m, G, xdi, kPi * t.DItip)) << s->name;
    }
}

// The zone mean is, to the bit, the mean written out from the values the single-point coefficient gives
// at the same qualities, for both correlations and for means that follow one another at other mass
// fluxes and property sets: what a mean keeps of its terms belongs to it and to its own arguments.
TEST_F(Evaporation, MeanIsExactlyTheMeanOfItsPointValuesFromMeanToMean) {
  struct Case {
    const Saturated* fluid;
    double correlation, G;
  };
  const Case cases[] = {{&kR134a_0, 0, 200}, {&kR134a_0, 0, 350}, {&kR410A_0, 0, 350},
                        {&kR134a_0, 1, 200}, {&kR410A_0, 1, 200}, {&kR410A_0, 1, 120}};
  for (const Case& c : cases) {
    const FluidProperties f = Evaporating(*c.fluid);
    const TubeGeometry t = c.correlation == 0 ? SmoothTube(0.010) : MicrofinTube();
    ModelFlags m;
    m.FlagALFAI = c.correlation;
    m.IntSurfaceFlag = c.correlation;
    const double S = 1.2 * kPi * t.DItip, L = 2, xin = 0.2, xout = 0.8, xde = 0.9, N = 6;
    const double mean = st::Get_AverageAlfaVap(c.G, xin, xout, xde, N, q, S, m, f, t, 0, 0, L, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    const double step = (xout - xin) / N / 1;
    double x = xin, sum = 0, last = 0;
    for (int i = 1; i <= N; ++i) {
      x += step;
      last = st::Get_AverageAlfaVap(c.G, x, x, 0, N, q, S, m, f, t, 0, 0, L, lngErr, sErrMsg);
      sum += last / N;
    }
    const double gas = st::Calculate_ALFAIsuph(m.FlagALFAIgas, c.G, f.RhoVap, f.CpVap, f.LambdaVap, f.MuVap, t.DItip,
                                               t, S, L, lngErr, sErrMsg);
    const double post = (xde - xout) / (1 - xout) * (last + gas) / 2 + (1 - xde) / (1 - xout) * gas;
    EXPECT_EQ(mean, ((xout - xin) * sum + (1 - xout) * post) / (1 - xin))
        << c.fluid->name << " correlation " << c.correlation << " G " << c.G;
  }
}

TEST_F(Evaporation, StepCountMustBeAWholeNumber) {
  const FluidProperties f = Evaporating(kR134a_0);
  const TubeGeometry t = SmoothTube();
  ModelFlags m;
  // A fractional or negative count fails at once instead of running the 16-bit counter to 32767.
  for (double N : {2.5, -3.0}) {
    sErrMsg.clear();
    const double a = Mean(f, t, m, 200, 0.2, N);
    EXPECT_EQ(lngErr, 5) << N;
    EXPECT_NE(sErrMsg.find("whole number"), std::string::npos) << sErrMsg;
    EXPECT_NE(sErrMsg.find("\r\nGet_AverageAlfaVap"), std::string::npos) << sErrMsg;
    EXPECT_EQ(a, vb::NotAvailableDbl);
  }
  Mean(f, t, m, 200, 0.2, 0);  // zero steps: the step itself divides by zero
  EXPECT_EQ(lngErr, 11);
  // The local value needs no steps at all.
  Local(f, t, m, 200, 0.5, kPi * t.DItip);
  double k = 1;
  st::Calculate_ALFAIvap(200, 0, 0.5, 2.5, q, kPi * t.DItip, t, m, f, 0, 0, 2, k, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0);
}

TEST_F(Evaporation, DryOutInceptionAtQualityOneFails) {
  // xout = 1 leaves no post-dry-out span to weight: a division by zero through the handler.
  // The microfin model is defined at x = 1 (Gungor-Winterton is not), so the loop reaches the weights.
  const FluidProperties f = Evaporating(kR134a_0);
  const TubeGeometry t = MicrofinTube();
  ModelFlags m;
  m.FlagALFAI = 1;
  m.IntSurfaceFlag = 1;
  st::Get_AverageAlfaVap(200, 0.2, 1.0, 1.0, 4, q, kPi * t.DItip, m, f, t, 0, 0, 2, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 6);  // 0/0 in the post-dry-out weights
  EXPECT_NE(sErrMsg.find("Get_AverageAlfaVap"), std::string::npos);
}

// The zone mean a thread has computed is kept and given again for the same arguments: a call asked
// again, or one that differs from a kept call in a single argument, a field of the property set,
// the tube or the flags, or in the status pair it is handed, gives what a thread that never computed
// anything gives, to the bit: the coefficient, the factor k and the status pair.
TEST_F(Evaporation, AZoneMeanAskedAgainIsTheOneItsArgumentsGive) {
  struct Call {
    double G = 200, xin = 0.2, x = -1, N = 10, S = 0;
    FluidProperties f;
    TubeGeometry t = MicrofinTube();
    ModelFlags m;
    double k = 1;
    vb::Long lngErr = 0;
    std::string sErrMsg;
  };
  struct Outcome {
    double alpha, k;
    vb::Long lngErr;
    std::string sErrMsg;
    bool operator==(const Outcome& o) const {
      return std::memcmp(&alpha, &o.alpha, sizeof alpha) == 0 && std::memcmp(&k, &o.k, sizeof k) == 0 &&
             lngErr == o.lngErr && sErrMsg == o.sErrMsg;
    }
  };
  const auto rate = [this](Call c) {
    const double a = st::Calculate_ALFAIvap(c.G, c.xin, c.x, c.N, q, c.S, c.t, c.m, c.f, 0, 0, 2, c.k, c.lngErr,
                                            c.sErrMsg);
    return Outcome{a, c.k, c.lngErr, c.sErrMsg};
  };
  // (a thread of its own: nothing kept, its own math object)
  const auto fresh = [&](const Call& c) {
    Outcome o{};
    std::thread([&] {
      SetUp();
      o = rate(c);
    }).join();
    return o;
  };
  Call base;
  base.f = Evaporating(kR134a_0);
  base.m.FlagALFAI = 1;
  base.m.IntSurfaceFlag = 1;
  base.S = kPi * base.t.DItip;
  struct Row {
    const char* what;
    void (*vary)(Call&);
    bool sameOutcome;  // the variation gives the kept call's outcome (its factor set to 1, its code reset)
  };
  const Row rows[] = {
      {"the same call", [](Call&) {}, true},
      {"mass velocity", [](Call& c) { c.G = 201; }, false},
      {"start quality", [](Call& c) { c.xin = 0.25; }, false},
      {"liquid viscosity", [](Call& c) { c.f.MuLiq *= 1.01; }, false},
      {"surface tension", [](Call& c) { c.f.Sigma *= 1.01; }, false},
      {"fin height", [](Call& c) { c.t.FinHI *= 1.1; }, false},
      {"correlation", [](Call& c) { c.m.FlagALFAI = 0; }, false},
      {"factor", [](Call& c) { c.k = 0.8; }, false},
      {"factor to be set", [](Call& c) { c.k = -1; }, true},
      {"unknown correlation", [](Call& c) { c.m.FlagALFAI = 2; }, false},
      {"earlier warnings", [](Call& c) { c.sErrMsg = "W0800_60.0_80.0_3/"; }, false},
      {"earlier blocking code", [](Call& c) { c.lngErr = 500000; }, true},
  };
  const Outcome kept = fresh(base);
  ASSERT_EQ(kept.lngErr, 0) << kept.sErrMsg;
  for (const Row& row : rows) {
    Call varied = base;
    row.vary(varied);
    const Outcome expected = fresh(varied);
    rate(base);  // kept on this thread
    EXPECT_TRUE(rate(varied) == expected) << row.what;
    EXPECT_TRUE(rate(varied) == expected) << row.what << ", asked again";
    EXPECT_EQ(expected == kept, row.sameOutcome) << row.what;
  }
}

// ---- Single phase ---------------------------------------------------------------------------------

class SinglePhase : public WithMathObject {};

double NuLam(double Re, double Pr, double d, double L) {
  return std::cbrt(std::pow(3.66, 3) + std::pow(0.7, 3) + std::pow(1.615 * std::cbrt(Re * Pr * d / L) - 0.7, 3));
}
double NuTurb(double Re, double Pr, double d, double L) {
  const double f = std::pow(1.82 * std::log10(Re) - 1.64, -2);
  return f / 8 * (Re - 1000) * Pr * (1 + std::pow(d / L, 2.0 / 3)) /
         (1 + 12.7 * std::sqrt(f / 8) * (std::pow(Pr, 2.0 / 3) - 1));
}

TEST_F(SinglePhase, GnielinskiRegimesMeetAtTheirBoundaries) {
  const double lambda = 0.012, d = 0.01, L = 2, Pr = 0.8;
  auto alpha = [&](double Re) { return st::Get_ALFAIG_Smooth_Gnielinski(lambda, d, Re, Pr, L, lngErr, sErrMsg); };
  const double k = lambda / d;
  EXPECT_NEAR(alpha(2000), NuLam(2000, Pr, d, L) * k, 1e-9);
  EXPECT_NEAR(alpha(3000), NuTurb(3000, Pr, d, L) * k, 1e-9);
  EXPECT_NEAR(alpha(1999), NuLam(1999, Pr, d, L) * k, 1e-9);
  EXPECT_NEAR(alpha(3001), NuTurb(3001, Pr, d, L) * k, 1e-9);
  EXPECT_NEAR(alpha(2500), (NuLam(2000, Pr, d, L) + NuTurb(3000, Pr, d, L)) / 2 * k, 1e-9);
  // Continuous on both sides of each boundary.
  EXPECT_NEAR(alpha(1999.999) / alpha(2000), 1, 1e-5);
  EXPECT_NEAR(alpha(3000.001) / alpha(3000), 1, 1e-5);
  // Worked value: Re 10000, Pr 0.8, d/L 0.005 -> f 0.031437, Nu 32.721.
  EXPECT_NEAR(alpha(10000) / k, 32.721, 0.001);
  EXPECT_EQ(lngErr, 0);
}

TEST_F(SinglePhase, DittusBoelterWarnsBelowItsRange) {
  EXPECT_NEAR(st::Get_ALFAIG_Smooth_DittusBoelter(0.012, 0.01, 10000, 0.8, lngErr, sErrMsg),
              0.023 * std::pow(10000, 0.8) * std::pow(0.8, 0.4) * 1.2, 1e-9);
  EXPECT_EQ(sErrMsg, "");
  sErrMsg = "W0100_1_1_18/";
  st::Get_ALFAIG_Smooth_DittusBoelter(0.012, 0.01, 9999, 0.8, lngErr, sErrMsg);
  EXPECT_EQ(sErrMsg, "W0100_1_1_18/W0505_9999.0_10000_18/");
  EXPECT_EQ(lngErr, 0);
}

TEST_F(SinglePhase, RippledGnielinski) {
  sErrMsg.clear();
  const double f2 = 0.308 * std::pow(5000, -0.33) / 2;
  EXPECT_NEAR(st::Get_ALFAIG_Rippled_Gnielinski(0.012, 0.01, 5000, 0.8, lngErr, sErrMsg),
              1.2 * f2 * 4000 * 0.8 / (1 + 12.7 * std::sqrt(f2) * (std::pow(0.8, 0.666) - 1)), 1e-9);
  EXPECT_EQ(sErrMsg, "");
  // Below Re 2300 it warns and still returns its value where that is above the laminar one; at Re
  // 1000 and below, where the form gives zero or less, the laminar value Nu 3.66 (lambda/de 1.2).
  const double f2At2000 = 0.308 * std::pow(2000, -0.33) / 2;
  EXPECT_NEAR(st::Get_ALFAIG_Rippled_Gnielinski(0.012, 0.01, 2000, 0.8, lngErr, sErrMsg),
              1.2 * f2At2000 * 1000 * 0.8 / (1 + 12.7 * std::sqrt(f2At2000) * (std::pow(0.8, 0.666) - 1)), 1e-9);
  for (double Re : {1000.0, 900.0, 346.0, 10.0}) {
    SCOPED_TRACE(Re);
    sErrMsg.clear();
    EXPECT_NEAR(st::Get_ALFAIG_Rippled_Gnielinski(0.012, 0.01, Re, 0.8, lngErr, sErrMsg), 1.2 * 3.66, 1e-12);
    EXPECT_EQ(sErrMsg, "W0507_" + vb::Format(Re, "0.0") + "_2300_18/");
    EXPECT_EQ(lngErr, 0);
  }
}

// Every form of the vapour's coefficient, from Re 100 to 20,000 on a fine grid, for a vapour (Pr 0.7
// to 0.9) in a smooth and a rippled tube: the coefficient is positive, it never falls as the flow
// rises, and it never jumps (a step of 1 % in Re moves it by less than 10 %: the forms meet).
// The Gnielinski forms never fall below the laminar value of a developed flow, Nu 3.66.
TEST_F(SinglePhase, NoVapourFormGivesANegativeOrFallingCoefficient) {
  TubeGeometry t = MicrofinTube();
  const double d = t.DItip, L = 2.5, lambda = 0.015, cp = 1000;
  const double de = d + (t.DIbase - d) * 2 / 3;
  for (double selector : {0.0, 1.0, 2.0})
  for (double Pr : {0.7, 0.8, 0.9}) {
    SCOPED_TRACE("form " + std::to_string(selector) + ", Pr " + std::to_string(Pr));
    const double mu = Pr * lambda / cp;
    const double dRe = selector == 2 ? de : d;  // the diameter of the form's Reynolds number
    double before = 0;
    for (double Re = 100; Re <= 20000; Re *= 1.01) {
      const double G = Re * mu / dRe;
      sErrMsg.clear();
      const double alpha = st::Calculate_ALFAIsuph(selector, G, 0, cp, lambda, mu, d, t, 0, L, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << Re << ": " << sErrMsg;
      ASSERT_GT(alpha, 0) << Re;
      if (selector != 0) { EXPECT_GE(alpha, 3.66 * lambda / d * (1 - 1e-12)) << Re; }
      if (before > 0) {
        EXPECT_GE(alpha, before * (1 - 1e-12)) << Re;
        EXPECT_LT(alpha, before * 1.1) << Re;
      }
      before = alpha;
    }
  }
}

TEST_F(SinglePhase, SelectorAndSurfaceReferral) {
  const FluidProperties f = Evaporating(kR134a_0);
  TubeGeometry t = MicrofinTube();
  const double d = t.DItip, G = 150, L = 2;
  auto suph = [&](double sel, double S) {
    return st::Calculate_ALFAIsuph(sel, G, f.RhoVap, f.CpVap, f.LambdaVap, f.MuVap, d, t, S, L, lngErr, sErrMsg);
  };
  const double Pr = f.MuVap * f.CpVap / f.LambdaVap, Re = d * G / f.MuVap;
  const double db = 0.023 * std::pow(Re, 0.8) * std::pow(Pr, 0.4) * f.LambdaVap / d;
  EXPECT_NEAR(suph(0, 0), db, 1e-9);
  EXPECT_NEAR(suph(0, 0.0004), db, 1e-9);  // rounds to 0: not referred
  EXPECT_NEAR(suph(0, 0.05), d * kPi * db / 0.05, 1e-9);
  EXPECT_NEAR(suph(1.0004, 0), NuTurb(Re, Pr, d, L) * f.LambdaVap / d, 1e-9);

  const double de = d + (t.DIbase - d) * 2 / 3;
  const double rip = [&] {
    std::string s;
    vb::Long e = 0;
    return st::Get_ALFAIG_Rippled_Gnielinski(f.LambdaVap, de, de * G / f.MuVap, Pr, e, s);
  }();
  EXPECT_NEAR(suph(2, 0), de / d * rip, 1e-9);
  EXPECT_NEAR(suph(2, 0.05), de * kPi * rip / 0.05, 1e-9);

  sErrMsg = "W0100_1_1_18/";
  EXPECT_EQ(suph(3, 0.05), 0);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5506_3.0_-1E+35_18/");
}

TEST(RippledDiameter, ByModeAndFlag) {
  EXPECT_EQ(st::Get_RippledTubeDiameter(2, 0, 0.010, 0.012), 0.010);
  EXPECT_NEAR(st::Get_RippledTubeDiameter(2, 1, 0.010, 0.012), 0.0113333333, 1e-10);
  EXPECT_NEAR(st::Get_RippledTubeDiameter(2, 1, 0.010, 0.013), 0.012, 1e-15);
  EXPECT_EQ(st::Get_RippledTubeDiameter(0, 1, 0.010, 0.012), 0.010);
  EXPECT_EQ(st::Get_RippledTubeDiameter(1, 1, 0.010, 0.012), 0.012);
  EXPECT_EQ(st::Get_RippledTubeDiameter(5, 1, 0.010, 0.012), 0);
  EXPECT_EQ(st::Get_RippledTubeDiameter(1, 0.0004, 0.010, 0.012), 0.010);
}

// ---- Dry-out ----------------------------------------------------------------------------------------

class DryOutQuality : public WithMathObject {
 protected:
  DryOut Run(const FluidProperties& f, double G, double q, double d, double flag) {
    DryOut r{};
    double Rev = 0, Bo = 0, We = 0, Fr = 0;
    st::Get_DryOutQuality_MoriYoshida(G, f.MuVap, f.RhoVap, f.RhoLiq, f.Sigma, f.Hlv, q, d, flag, r.xdi, r.xde, Rev, Bo,
                                      We, Fr, lngErr, sErrMsg);
    groups = {Rev, Bo, We, Fr};
    return r;
  }
  std::array<double, 4> groups{};
};

TEST_F(DryOutQuality, SmoothTubeMatchesTheCorrelation) {
  for (const Saturated* s : {&kR134a_0, &kR410A_0}) {
    const FluidProperties f = Evaporating(*s);
    for (double G : {100.0, 200.0, 400.0}) {
      for (double q : {5000.0, 20000.0}) {
        const DryOut r = Run(f, G, q, 0.010, 0);
        ASSERT_EQ(lngErr, 0) << sErrMsg;
        const DryOut ref = RefMoriYoshidaSmooth(f, G, q, 0.010);
        EXPECT_NEAR(r.xdi, ref.xdi, 1e-12) << s->name << " G " << G << " q " << q;
        EXPECT_NEAR(r.xde, ref.xde, 1e-12);
        EXPECT_GT(r.xdi, 0.4);
        EXPECT_LT(r.xdi, r.xde);
        EXPECT_LE(r.xde, 1.02);  // above 1 only by the smooth-tube forms; the zone mean clamps it
      }
    }
  }
  const FluidProperties f = Evaporating(kR134a_0);
  Run(f, 200, 10000, 0.01, 0);
  EXPECT_NEAR(groups[0], 0.01 * 200 / f.MuVap, 1e-9);
  EXPECT_NEAR(groups[1], 10000 / (f.Hlv * 200), 1e-15);
  EXPECT_NEAR(groups[2], 200.0 * 200 * 0.01 / (f.RhoVap * f.Sigma), 1e-9);
  EXPECT_NEAR(groups[3], 200.0 * 200 / (0.01 * 9.81 * f.RhoVap * (f.RhoLiq - f.RhoVap)), 1e-12);
}

TEST_F(DryOutQuality, MicrofinTubeStaysBelowItsCaps) {
  const FluidProperties f = Evaporating(kR410A_0);
  for (double G : {50.0, 100.0, 200.0, 400.0, 800.0}) {
    for (double q : {1000.0, 5000.0, 20000.0, 50000.0}) {
      const DryOut r = Run(f, G, q, 0.009, 1);
      ASSERT_EQ(lngErr, 0);
      EXPECT_LE(r.xdi, 0.92);
      EXPECT_LE(r.xde, 1.0);
      const double Bo = q / (f.Hlv * G), Fr = groups[3];
      EXPECT_DOUBLE_EQ(r.xdi, std::min({0.92, 0.44 * std::pow(Fr, 0.04) * std::pow(Bo, -0.07),
                                        0.063 * std::pow(Fr, 0.02) * std::pow(Bo, -0.33)}));
    }
  }
  // A liquid lighter than its vapour is no state: the Froude number's root fails through the handler.
  FluidProperties bad = f;
  bad.RhoLiq = bad.RhoVap / 2;
  Run(bad, 200, 10000, 0.009, 0);
  EXPECT_EQ(lngErr, 5);
}

}  // namespace
