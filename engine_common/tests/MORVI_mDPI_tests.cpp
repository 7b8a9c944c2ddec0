// Tube-side pressure drops: single-phase friction factors and zones, two-phase friction, acceleration,
// header and bend losses, fittings.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>
#include <cstdint>
#include <bit>
#include <cmath>

#include "TubeSideFixtures.h"
#include "TubeSideReference.h"
#include "engine_common/MORVI_mDPI.h"
#include "com/object.h"
#include "engine_common/ST_mNozzle.h"
#include "engine_common/ST_mVortax.h"

namespace {

using namespace tubetest;
using st::FluidProperties;
using st::TubeGeometry;

constexpr double kPi = 3.1415926;

class TubeDP : public WithMathObject {
 protected:
  static com::Array<double> Out(int32_t upper) {
    com::Array<double> a(0, upper);
    for (int32_t i = 0; i <= upper; ++i) a(i) = -7;
    return a;
  }
};

// ---- Single phase ---------------------------------------------------------------------------------

TEST_F(TubeDP, SmoothFrictionFactorByRegime) {
  struct Case { double Re, darcy; };
  const Case cases[] = {
      {1000, 64.0 / 1000},
      {2320, 64.0 / 2320},
      {2321, 0.3164 / std::pow(2321, 0.25)},
      {20000, 0.3164 / std::pow(20000, 0.25)},
      {20001, 0.3964 / std::pow(20001, 0.3) + 0.0054},
      {1e6, 0.3964 / std::pow(1e6, 0.3) + 0.0054},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(st::Get_FF_Smooth_Blasius(c.Re, lngErr, sErrMsg), c.darcy / 4, 1e-15) << c.Re;
    EXPECT_EQ(lngErr, 0);
  }
  // The laws do not meet: a jump at both switch points (up at 2320, down at 20000).
  auto f = [&](double Re) { return st::Get_FF_Smooth_Blasius(Re, lngErr, sErrMsg); };
  EXPECT_GT(f(2320.0001) / f(2320), 1.5);
  EXPECT_LT(f(20000.0001) / f(20000), 0.98);
  EXPECT_NEAR(st::Get_FF_Rippled_Mori(10000, lngErr, sErrMsg), 0.308 * std::pow(10000, -0.33), 1e-15);
  st::Get_FF_Smooth_Blasius(0, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 11);
  EXPECT_NE(sErrMsg.find("\r\nGet_FF_Smooth_Blasius"), std::string::npos);
}

TEST_F(TubeDP, VapourFrictionRisesWithFluxAndFallsWithDiameter) {
  const double rho = 14.43, mu = 10.69e-6;  // R134a vapour at 0 degC
  double f = 0, Re = 0;
  // Worked value: smooth, G 50, d 10 mm, L 3 m: Re 46773, Hermann lambda 0.021145, f 0.0052862,
  // dp = 50^2 * (300 * 4 f) / (2 rho) = 549.50 Pa.
  EXPECT_NEAR(st::Get_DPTubeSuph(0, 3, 0.010, 0.010, 50, rho, mu, f, Re, lngErr, sErrMsg), 549.50, 0.01);
  EXPECT_NEAR(Re, 0.01 * 50 / mu, 1e-6);
  EXPECT_NEAR(f, (0.3964 / std::pow(Re, 0.3) + 0.0054) / 4, 1e-15);
  for (double tube : {0.0, 1.0}) {
    double prevG = 0;
    for (double G : {20.0, 50.0, 100.0, 200.0}) {
      const double dp = st::Get_DPTubeSuph(tube, 3, 0.010, 0.0105, G, rho, mu, f, Re, lngErr, sErrMsg);
      EXPECT_GT(dp, prevG) << tube << " " << G;
      prevG = dp;
      EXPECT_LT(st::Get_DPTubeSuph(tube, 3, 0.012, 0.0125, G, rho, mu, f, Re, lngErr, sErrMsg), dp);
    }
  }
  // A rippled tube of 10 and 13 mm runs on 12 mm.
  st::Get_DPTubeSuph(1, 3, 0.010, 0.013, 50, rho, mu, f, Re, lngErr, sErrMsg);
  EXPECT_NEAR(Re, 0.012 * 50 / mu, 1e-6);
  EXPECT_NEAR(f, 0.308 * std::pow(Re, -0.33), 1e-15);
}

TEST_F(TubeDP, VapourFrictionLengthAndTubeType) {
  double f = -1, Re = -1;
  EXPECT_EQ(st::Get_DPTubeSuph(0, 0.0004, 0.01, 0.01, 50, 14, 1e-5, f, Re, lngErr, sErrMsg), 0);
  EXPECT_EQ(f, -1);  // nothing computed
  EXPECT_EQ(lngErr, 0);
  sErrMsg = "W0100_1_1_18/";
  EXPECT_EQ(st::Get_DPTubeSuph(2, 3, 0.01, 0.01, 50, 14, 1e-5, f, Re, lngErr, sErrMsg), 0);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5507_2.0_-1E+35_18/");
}

TEST_F(TubeDP, VapourZoneAddsTheFittings) {
  const double rho = 14.43, mu = 10.69e-6, G = 60, m = 0.4, n = 2, D1 = 0.03, L = 2.5;
  const std::array<double, 2> second = {0.04, 0};
  auto zone = [&](vb::Integer orientation, double length, com::Array<double>& out) {
    return st::Get_DPsh(orientation, G, m, n, D1, second, 0.010, 0.010, length, rho, mu, 0, 0.3, 0.4, out, lngErr,
                        sErrMsg);
  };
  com::Array<double> out = Out(6);
  const double total = zone(-1, L, out);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  double f = 0, Re = 0, zeta = 0;
  std::string s;
  vb::Long e = 0;
  const double friction = st::Get_DPTubeSuph(0, L, 0.010, 0.010, G, rho, mu, f, Re, e, s);
  const double G2 = m / n / (kPi / 4 * 0.04 * 0.04);
  const double in1 = st::Get_DPnozzle_IN(D1 * G / mu, G / rho, rho, 0.3, zeta, e, s);
  const double out2 = st::Get_DPnozzle_OUT(G2 * 0.04 / mu, G2 / rho, rho, 0.4, zeta, e, s);
  EXPECT_NEAR(total, friction + in1 + out2, 1e-9);
  const std::array<double, 7> expected = {total, friction, in1, out2, G2, G2 * 0.04 / mu, G2 / rho};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(out(i), expected[i], 1e-9 * std::abs(expected[i]) + 1e-12) << i;

  // The other orientation swaps the kinds of the two fittings.
  const double swapped = zone(0, L, out);
  EXPECT_NEAR(swapped, friction + st::Get_DPnozzle_OUT(D1 * G / mu, G / rho, rho, 0.3, zeta, e, s) +
                           st::Get_DPnozzle_IN(G2 * 0.04 / mu, G2 / rho, rho, 0.4, zeta, e, s),
              1e-9);
  // A zero length leaves the fittings.
  EXPECT_NEAR(zone(-1, 0, out), in1 + out2, 1e-9);
  EXPECT_EQ(out(1), 0);

  // A blocked friction stops the zone and leaves the output alone.
  com::Array<double> untouched = Out(6);
  EXPECT_EQ(st::Get_DPsh(-1, G, m, n, D1, second, 0.01, 0.01, L, rho, mu, 5, 0.3, 0.4, untouched, lngErr, sErrMsg), 0);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(untouched(0), -7);
}

// ---- Two phase: fittings, headers, bends ------------------------------------------------------------

TEST_F(TubeDP, ExpansionAndContractionLosses) {
  const double rhoG = 14.43, rhoL = 1294.8, G = 300;
  // Worked values at x 0.3, sigma 0.5: psi = 1 + 88.73 * (0.09 + 0.0525) = 13.644;
  // dp = 300^2 / 1294.8 * psi * 0.5 * (-0.5) = -237.09 Pa (a recovery).
  EXPECT_NEAR(st::Get_DP2ph_Expansion(0.3, rhoG, rhoL, 0.5, G, lngErr, sErrMsg), -237.09, 0.01);
  // Cc = 1 / (1 + 0.639 sqrt 0.5) = 0.68878; rho_h = 46.881; dp = 300^2 (0.45184^2 + 0.75) / (2 rho_h) = 915.88 Pa.
  EXPECT_NEAR(st::Get_DP2ph_Contraction(0.3, rhoG, rhoL, 0.5, G, lngErr, sErrMsg), 915.88, 0.01);
  // Liquid alone: psi = 1, the Borda-Carnot recovery of the liquid.
  EXPECT_NEAR(st::Get_DP2ph_Expansion(0, rhoG, rhoL, 0.5, G, lngErr, sErrMsg), G * G / rhoL * 0.5 * -0.5, 1e-9);
  // No change of area, no contraction loss.
  EXPECT_NEAR(st::Get_DP2ph_Contraction(0.3, rhoG, rhoL, 1, G, lngErr, sErrMsg), 0, 1e-12);
  // More vapour, larger losses.
  EXPECT_GT(st::Get_DP2ph_Contraction(0.8, rhoG, rhoL, 0.5, G, lngErr, sErrMsg),
            st::Get_DP2ph_Contraction(0.3, rhoG, rhoL, 0.5, G, lngErr, sErrMsg));
}

TEST_F(TubeDP, HeaderAndBendCountsFollowThePasses) {
  const FluidProperties f = Evaporating(kR134a_0);
  const double G = 250, sigma = 0.4, Kt = 1.2, Rb = 3, xi = 0.2, xo = 0.8, xm = 0.5;
  std::string s;
  vb::Long e = 0;
  const double c = st::Get_DP2ph_Contraction(xm, f.RhoVap, f.RhoLiq, sigma, G, e, s);
  const double x = st::Get_DP2ph_Expansion(xm, f.RhoVap, f.RhoLiq, sigma, G, e, s);
  const double rhoH = 1 / ((1 - xm) / f.RhoLiq + xm / f.RhoVap);
  const double turn = Kt * G * G / (2 * rhoH);
  const double r = f.RhoVap / f.RhoLiq;
  const double bend = G * G / (2 * f.RhoVap) * (std::pow(xm, 2.276) + std::pow(1 - xm, 0.333) * (r + 3 * (1 - r) * xm)) *
                      0.25 * std::pow(Rb, -0.55);
  struct Case { double Np; bool u; double headers, turns, ubends; };
  const Case cases[] = {
      {1, false, 0, 0, 0}, {1, true, 0, 0, 0.5}, {2, true, 0, 0, 1}, {2, false, 1, 1, 0},
      {4, false, 3, 3, 0}, {4, true, 1, 1, 2}, {1.0004, false, 0, 0, 0},
  };
  for (const Case& k : cases) {
    EXPECT_NEAR(st::Get_DPtube_InOut(true, k.u, f, xi, xo, sigma, G, k.Np, lngErr, sErrMsg), k.headers * c, 1e-9)
        << k.Np << " " << k.u;
    EXPECT_NEAR(st::Get_DPtube_InOut(false, k.u, f, xi, xo, sigma, G, k.Np, lngErr, sErrMsg), k.headers * x, 1e-9);
    EXPECT_NEAR(st::Get_DPtube_Bend(k.u, f, xi, xo, G, k.Np, Kt, lngErr, sErrMsg), k.turns * turn, 1e-9);
    EXPECT_NEAR(st::Get_DPtube_BendU(k.u, f, xi, xo, G, k.Np, Rb, lngErr, sErrMsg), k.ubends * bend, 1e-9);
  }
  // Tighter bends lose more.
  EXPECT_GT(st::Get_DPtube_BendU(true, f, xi, xo, G, 2, 1.5, lngErr, sErrMsg),
            st::Get_DPtube_BendU(true, f, xi, xo, G, 2, 3, lngErr, sErrMsg));
}

// ---- Two phase: void fraction and acceleration ------------------------------------------------------

double RefVoid(double x, double G, double D, double rg, double rl, double s) {
  const double Vd = 1.18 * (1 - x) * std::pow(9.81 * s * (rl - rg) / (rl * rl), 0.25);
  const double C0 = 1 + 0.2 * (1 - x) * std::pow(9.81 * D * rl * rl / (G * G), 0.25);
  auto alpha = [&](double C) { return x / rg / (C * (x / rg + (1 - x) / rl) + Vd / G); };
  if (alpha(C0) > 0.1) return alpha(C0);
  // Where Rouhani-Axelsson gives 0.1 or less, the distribution parameter is halfway to that of 0.1.
  const double C01 = (rl * x / 0.1 - rg * rl * Vd / G) / ((1 - x) * rg + x * rl);
  return alpha((C0 + C01) / 2);
}

TEST_F(TubeDP, VoidFractionFollowsRouhaniAxelsson) {
  for (const Saturated* s : {&kR134a_0, &kR410A_0, &kR134a_40}) {
    double previous = 0;
    for (double x : {0.0005, 0.005, 0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99}) {
      const double a = st::Get_VoidFraction(x, 200, 0.01, s->rhoV, s->rhoL, s->sigma, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_NEAR(a, RefVoid(x, 200, 0.01, s->rhoV, s->rhoL, s->sigma), 1e-12) << s->name << " x " << x;
      const double homogeneous = x / s->rhoV / (x / s->rhoV + (1 - x) / s->rhoL);
      // Slip: the vapour runs faster than the liquid (where the blend below 0.1 does not lift the value).
      if (a > 0.1) {
        EXPECT_LE(a, homogeneous) << s->name << " x " << x;
      }
      EXPECT_GT(a, previous);
      previous = a;
    }
  }
  EXPECT_EQ(st::Get_VoidFraction(0, 200, 0.01, 14, 1300, 0.01, lngErr, sErrMsg), 0);
  EXPECT_EQ(st::Get_VoidFraction(1, 200, 0.01, 14, 1300, 0.01, lngErr, sErrMsg), 1);
}

// The terms a thread keeps from its last computation (the friction factors and the two-phase
// multiplier's property powers, the void fraction's powers, the contraction's root) answer only the
// arguments they were computed for: after a call that differs in one argument, and before it, each
// call gives the bits it gives on a thread that has computed nothing else.
TEST_F(TubeDP, TermsKeptFromTheLastCallAnswerOnlyTheirOwnArguments) {
  const Saturated& s = kR134a_0;
  struct Args {
    double evaporating = -1, kind = 1, G = 250, rhoV = s.rhoV, muV = s.muV, rhoL = s.rhoL, muL = s.muL,
           sigma = s.sigma, D = 0.009, h = 0.0002, beta = 18, mult = 1, layout = 0.5;
  };
  using Figures = std::array<uint64_t, 3>;
  const auto rate = [](const Args& a) {
    vb::Long err = 0;
    std::string list;
    const double dp = st::Get_DP2ph_Cavallini(static_cast<vb::Integer>(a.evaporating), a.kind, 0.3, 1.0, 4, a.G,
                                              a.rhoV, a.muV, a.rhoL, a.muL, a.sigma, 2.4, a.D, a.h, a.beta, a.mult,
                                              err, list);
    FluidProperties f = Evaporating(kR134a_0);
    f.RhoVap = a.rhoV, f.RhoLiq = a.rhoL, f.Sigma = a.sigma;
    const double accel = st::Get_DPtube_A(0.3, 0.9, a.G, f, SmoothTube(a.D), err, list);
    const double contraction = st::Get_DP2ph_Contraction(0.5, a.rhoV, a.rhoL, a.layout, a.G, err, list);
    EXPECT_EQ(err, 0) << list;
    return Figures{std::bit_cast<uint64_t>(dp), std::bit_cast<uint64_t>(accel), std::bit_cast<uint64_t>(contraction)};
  };
  // On a thread of its own, with its own math object: nothing kept from another call.
  const auto alone = [&](const Args& a) {
    Figures f{};
    std::thread([&] {
      auto& g = st::MorviGlobals();
      g.oMathObject = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\QUORVAL.dll", "cQuorvalrary");
      f = rate(a);
    }).join();
    return f;
  };
  std::vector<Args> variants(13);
  variants[0].evaporating = 0, variants[1].kind = 0, variants[2].G = 260, variants[3].rhoV *= 1.05;
  variants[4].muV *= 1.05, variants[5].rhoL *= 0.97, variants[6].muL *= 1.05, variants[7].sigma *= 1.1;
  variants[8].D = 0.0095, variants[9].h = 0.00025, variants[10].beta = 30, variants[11].mult = 1.1;
  variants[12].layout = 0.45;
  const Args base;
  const Figures baseAlone = alone(base);
  for (size_t i = 0; i < variants.size(); ++i) {
    const Figures variantAlone = alone(variants[i]);
    EXPECT_NE(variantAlone, baseAlone) << "variant " << i << " changes nothing";
    rate(base);
    EXPECT_EQ(rate(variants[i]), variantAlone) << "variant " << i << " after the base";
    EXPECT_EQ(rate(base), baseAlone) << "the base after variant " << i;
  }
}

TEST_F(TubeDP, AccelerationOfTheEvaporatingFlow) {
  const FluidProperties f = Evaporating(kR134a_0);
  const TubeGeometry t = SmoothTube(0.01);
  const double G = 200;
  auto accel = [&](double xi, double xo) { return st::Get_DPtube_A(xi, xo, G, f, t, lngErr, sErrMsg); };
  auto momentum = [&](double x) {
    const double a = RefVoid(x, G, 0.01, f.RhoVap, f.RhoLiq, f.Sigma);
    return G * G * (x * x / (a * f.RhoVap) + (1 - x) * (1 - x) / ((1 - a) * f.RhoLiq));
  };
  EXPECT_NEAR(accel(0.2, 0.8), momentum(0.8) - momentum(0.2), 1e-9);
  // The ends are taken at 0.01 and 0.99.
  EXPECT_NEAR(accel(0, 1), momentum(0.99) - momentum(0.01), 1e-9);
  EXPECT_NEAR(accel(0.0004, 0.9996), momentum(0.99) - momentum(0.01), 1e-9);
  EXPECT_GT(accel(0.2, 0.8), 0);  // evaporation accelerates the flow
  EXPECT_NEAR(accel(0.8, 0.2), -accel(0.2, 0.8), 1e-9);  // condensation recovers it
}

// ---- Two phase: friction ------------------------------------------------------------------------

TEST_F(TubeDP, FrictionGradientMatchesItsFormula) {
  for (const Saturated* s : {&kR134a_0, &kR410A_0, &kR134a_40, &kR410A_40}) {
    for (double G : {100.0, 200.0, 400.0}) {
      const double D = 0.01, fLO = Fanning(D * G / s->muL), fGO = Fanning(D * G / s->muV);
      for (double x : {0.1, 0.5, 0.9}) {
        const double g = st::Get_FX_Cavallini(G, x, s->rhoV, s->muV, s->rhoL, s->muL, s->sigma, D, fGO, fLO, lngErr,
                                              sErrMsg);
        ASSERT_EQ(lngErr, 0) << sErrMsg;
        const double ref = RefFriedelGradient(G, x, s->rhoV, s->muV, s->rhoL, s->muL, s->sigma, D, fGO, fLO);
        EXPECT_NEAR(g, ref, 1e-9 * ref) << s->name << " G " << G << " x " << x;
      }
    }
  }
}

TEST_F(TubeDP, WhereTheRulesDepartFromThePublications) {
  const Saturated& s = kR134a_0;
  const double G = 300, D = 0.01, x = 0.5;
  const double fLO = Fanning(D * G / s.muL), fGO = Fanning(D * G / s.muV);
  // Friedel's multiplier with 3.23 where the publication has 3.24: the two-phase term is 3.23/3.24 of it.
  const double ours = st::Get_FX_Cavallini(G, x, s.rhoV, s.muV, s.rhoL, s.muL, s.sigma, D, fGO, fLO, lngErr, sErrMsg);
  const double rh = 1 / ((1 - x) / s.rhoL + x / s.rhoV);
  const double E = (1 - x) * (1 - x) + x * x * s.rhoL * fGO / (s.rhoV * fLO);
  const double lo = G * G * 4 * fLO / (2 * s.rhoL * D);
  const double F = std::pow(x, 0.78) * std::pow(1 - x, 0.224);
  const double H = std::pow(s.rhoL / s.rhoV, 0.91) * std::pow(s.muV / s.muL, 0.19) * std::pow(1 - s.muV / s.muL, 0.7);
  const double We = G * G * D / (rh * s.sigma), Fr = G * G / (rh * rh * 9.81 * D);
  EXPECT_NEAR(ours / lo - E, 3.23 / 3.24 * (3.24 * F * H / (std::pow(Fr, 0.045) * std::pow(We, 0.035))), 1e-9);

  // Rouhani-Axelsson below a void fraction of 0.1 is lifted halfway towards 0.1.
  const double xl = 0.0005;
  const double Vd = 1.18 * (1 - xl) * std::pow(9.81 * s.sigma * (s.rhoL - s.rhoV) / (s.rhoL * s.rhoL), 0.25);
  const double C0 = 1 + 0.2 * (1 - xl) * std::pow(9.81 * D * s.rhoL * s.rhoL / (G * G), 0.25);
  const double plain = xl / s.rhoV / (C0 * (xl / s.rhoV + (1 - xl) / s.rhoL) + Vd / G);
  ASSERT_LT(plain, 0.1);
  const double lifted = st::Get_VoidFraction(xl, G, D, s.rhoV, s.rhoL, s.sigma, lngErr, sErrMsg);
  EXPECT_GT(lifted, plain);
  EXPECT_LT(lifted, 0.1);
}

TEST_F(TubeDP, FrictionRisesWithFluxAndFallsWithDiameter) {
  const TubeGeometry micro = MicrofinTube();
  for (const Saturated* s : {&kR134a_0, &kR410A_0, &kR134a_40, &kR410A_40}) {
    for (double kind : {0.0, 1.0}) {
      auto dp = [&](double G, double D, double xi, double xo) {
        return st::Get_DP2ph_Cavallini(-1, kind, xi, xo, 10, G, s->rhoV, s->muV, s->rhoL, s->muL, s->sigma, 2, D,
                                       micro.FinHI, micro.AlfaI, 1, lngErr, sErrMsg);
      };
      for (double x : {0.1, 0.5, 0.9}) {
        double previous = 0;
        for (double G : {100.0, 200.0, 300.0, 400.0}) {
          const double a = dp(G, 0.008, x - 0.05, x + 0.05);
          ASSERT_EQ(lngErr, 0) << sErrMsg;
          EXPECT_GT(a, previous) << s->name << " kind " << kind << " G " << G << " x " << x;
          EXPECT_LT(dp(G, 0.012, x - 0.05, x + 0.05), a) << s->name << " G " << G << " x " << x;
          previous = a;
        }
      }
      // Gradients of a few hundred Pa/m to some tens of kPa/m at these fluxes.
      const double perMetre = dp(300, 0.008, 0.1, 0.9) / 2;
      EXPECT_GT(perMetre, 200) << s->name;
      EXPECT_LT(perMetre, 50000) << s->name;
    }
  }
}

TEST_F(TubeDP, FrictionIntegrationAndRoughness) {
  const Saturated& s = kR134a_0;
  const double G = 250, D = 0.009, L = 2.4;
  auto cav = [&](double kind, double xi, double xo, double N, double h, double mult = 1) {
    return st::Get_DP2ph_Cavallini(-1, kind, xi, xo, N, G, s.rhoV, s.muV, s.rhoL, s.muL, s.sigma, L, D, h, 18, mult,
                                   lngErr, sErrMsg);
  };
  const double fLO = Fanning(D * G / s.muL), fGO = Fanning(D * G / s.muV);
  // One step: the gradient at the mean quality times the length.
  EXPECT_NEAR(cav(0, 0.2, 0.6, 1, 0), L * RefFriedelGradient(G, 0.4, s.rhoV, s.muV, s.rhoL, s.muL, s.sigma, D, fGO, fLO),
              1e-9);
  // Four steps: the midpoints 0.25, 0.35, 0.45, 0.55.
  double sum = 0;
  for (double x : {0.25, 0.35, 0.45, 0.55})
    sum += L / 4 * RefFriedelGradient(G, x, s.rhoV, s.muV, s.rhoL, s.muL, s.sigma, D, fGO, fLO);
  EXPECT_NEAR(cav(0, 0.2, 0.6, 4, 0), sum, 1e-9 * sum);
  // The multiplier scales both factors, so the whole friction.
  EXPECT_NEAR(cav(0, 0.2, 0.6, 4, 0, 1.3), 1.3 * sum, 1e-9 * sum);

  // Fins too low to matter leave the smooth factors; high fins raise both to the rough value.
  EXPECT_NEAR(cav(1, 0.2, 0.6, 4, 1e-7), sum, 1e-9 * sum);
  const double Rx = 0.0004 / D * 1.65 / (std::cos(18 * kPi / 180) + 0.1);
  const double fr = 1 / (4 * std::pow(1.74 - 2 * std::log10(2 * Rx), 2));
  ASSERT_GT(fr, std::max(fLO, fGO));
  double rough = 0;
  for (double x : {0.25, 0.35, 0.45, 0.55})
    rough += L / 4 * RefFriedelGradient(G, x, s.rhoV, s.muV, s.rhoL, s.muL, s.sigma, D, fr, fr);
  EXPECT_NEAR(cav(1, 0.2, 0.6, 4, 0.0004), rough, 1e-9 * rough);
  EXPECT_GT(rough, sum);

  // Fins of no height: the logarithm of 0 blocks with the math object's message.
  cav(1, 0.2, 0.6, 4, 0);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "Error: log not defined for X = 0");
}

// The friction integral is, to the bit, the sum of the gradients at its step midpoints, for
// integrals that follow one another at other mass fluxes and property sets (the terms an integral
// keeps over its steps belong to it alone).
TEST_F(TubeDP, FrictionIntegralIsExactlyTheSumOfItsStepGradients) {
  const double D = 0.009, L = 2.4, xi = 0.1, xo = 0.9, N = 8;
  const auto fanning = [](double Re) { return Re < 2300 ? 16 / Re : 0.079 * std::pow(Re, -0.25); };
  for (const Saturated* s : {&kR134a_0, &kR410A_0, &kR134a_40})
    for (double G : {40.0, 250.0, 600.0}) {
      const double dp = st::Get_DP2ph_Cavallini(-1, 0, xi, xo, N, G, s->rhoV, s->muV, s->rhoL, s->muL, s->sigma, L, D,
                                                0, 18, 1, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      const double fLO = fanning(D * G / s->muL), fGO = fanning(D * G / s->muV);
      const double dx = (xo - xi) / N;
      double x = xi - dx / 2, sum = 0;
      for (int i = 1; i <= N; ++i) {
        x += dx;
        sum += L / N * st::Get_FX_Cavallini(G, x, s->rhoV, s->muV, s->rhoL, s->muL, s->sigma, D, fGO, fLO, lngErr,
                                            sErrMsg);
      }
      EXPECT_EQ(dp, sum) << s->name << " G " << G;
    }
}

TEST_F(TubeDP, FrictionStepCountAndMethod) {
  const FluidProperties f = Evaporating(kR134a_0);
  const TubeGeometry t = SmoothTube(0.01);
  // A fractional or negative count fails at once instead of running the 16-bit counter to 32767.
  for (double N : {2.5, -4.0, 40000.0}) {
    st::Get_DPtube2ph(-1, 0, 0.2, 0.8, N, 200, 2, f, t, 1, lngErr, sErrMsg);
    EXPECT_EQ(lngErr, 5) << N;
    EXPECT_NE(sErrMsg.find("whole number"), std::string::npos) << sErrMsg;
    EXPECT_NE(sErrMsg.find("\r\nGet_DP2ph_Cavallini"), std::string::npos) << sErrMsg;
  }
  st::Get_DPtube2ph(-1, 0, 0.2, 0.8, 0, 200, 2, f, t, 1, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 11);
  sErrMsg = "W0100_1_1_18/";
  EXPECT_EQ(st::Get_DPtube2ph(-1, 2, 0.2, 0.8, 4, 200, 2, f, t, 1, lngErr, sErrMsg), 0);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5508_2.0_-1E+35_18/");
  // Method 1.0004 is the rippled method, on the tube's fins.
  TubeGeometry m = MicrofinTube();
  const double a = st::Get_DPtube2ph(-1, 1.0004, 0.2, 0.8, 4, 200, 2, f, m, 1, lngErr, sErrMsg);
  EXPECT_NEAR(a, st::Get_DP2ph_Cavallini(-1, 1, 0.2, 0.8, 4, 200, f.RhoVap, f.MuVap, f.RhoLiq, f.MuLiq, f.Sigma, 2,
                                         m.DItip, m.FinHI, m.AlfaI, 1, lngErr, sErrMsg),
              1e-9);
}

// ---- Two phase: the zone ------------------------------------------------------------------------------

TEST_F(TubeDP, ZoneSumsItsParts) {
  FluidProperties f = Evaporating(kR134a_0);
  f.RhoLiqOut = 1200, f.MuLiqOut = 200e-6;
  const TubeGeometry t = SmoothTube(0.01);
  const std::array<double, 1> straight = {0}, uTubes = {1};
  const double G = 200, mn = 0.3, n = 1, D1 = 0.02, D2 = 0.035;
  auto zone = [&](vb::Integer evaporating, double Np, std::span<const double> config, com::Array<double>& out,
                  double method = 0) {
    return st::Get_DP2ph(evaporating, 0.2, 0.9, 3, G, mn, n, Np, 6, 2.5, D1, D2, 0.3, 0.4, method, config, f, t, out,
                         1, 1.1, lngErr, sErrMsg);
  };
  com::Array<double> out = Out(12);
  const double total = zone(-1, 4, straight, out);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(out(0), total);
  double sum = 0;
  for (int i : {1, 5, 6, 7, 8, 9, 10, 11, 12}) sum += out(i);
  EXPECT_NEAR(total, sum, 1e-9);
  const double Gn = mn / n / (kPi / 4 * D2 * D2);
  EXPECT_NEAR(out(4), Gn, 1e-9);
  const double rhoH = 1 / (0.8 / f.RhoLiq + 0.2 / f.RhoVap), muH = 1 / (0.8 / f.MuLiq + 0.2 / f.MuVap);
  EXPECT_NEAR(out(2), Gn / rhoH, 1e-9);
  EXPECT_NEAR(out(3), Gn * D2 / muH, 1e-6);
  EXPECT_NE(out(5), 0);
  EXPECT_EQ(out(12), 0);  // two-phase fittings
  EXPECT_EQ(out(8), 0);   // straight tubes: no U-bends
  EXPECT_GT(out(10), 0);
  EXPECT_GT(out(11), 0);
  std::string s;
  vb::Long e = 0;
  EXPECT_NEAR(out(10), st::Get_DPtube2ph(-1, 0, 0.2, 0.9, 6, G, 3, f, t, 1, e, s), 1e-9);

  // Condensing: the fittings see the liquid.
  zone(0, 4, straight, out);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(out(5), 0);
  double zeta = 0;
  EXPECT_NEAR(out(12), st::Get_DPnozzle_IN(D1 * G / 200e-6, G / 1200, 1200, 0.3, zeta, e, s), 1e-9);
  EXPECT_NEAR(out(2), Gn / 1200, 1e-12);

  // U-tubes with two passes: one U-bend, no header losses.
  zone(-1, 2, uTubes, out);
  EXPECT_EQ(out(6), 0);
  EXPECT_EQ(out(7), 0);
  EXPECT_EQ(out(9), 0);
  EXPECT_GT(out(8), 0);

  // A blocked part stops the zone; the output stays as it was.
  com::Array<double> untouched = Out(12);
  EXPECT_EQ(zone(-1, 4, straight, untouched, 3), 0);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(untouched(0), -7);
}

TEST_F(TubeDP, ZoneRisesWithFluxAndFallsWithDiameter) {
  for (const Saturated* s : {&kR134a_0, &kR410A_0}) {
    const FluidProperties f = Evaporating(*s);
    const std::array<double, 1> straight = {0};
    auto zone = [&](double G, double d) {
      com::Array<double> out(0, 12);
      const TubeGeometry t = SmoothTube(d);
      return st::Get_DP2ph(-1, 0.2, 0.9, 3, G, 0.0, 1, 2, 8, 2, 0.02, 0.03, 0.3, 0.3, 0, straight, f, t, out, 1, 1,
                           lngErr, sErrMsg) -
             out(1) - out(5);  // the fittings depend on the headers, not on the tubes
    };
    double previous = 0;
    for (double G : {100.0, 200.0, 300.0, 400.0}) {
      const double a = zone(G, 0.008);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_GT(a, previous) << s->name << " G " << G;
      EXPECT_LT(zone(G, 0.012), a) << s->name << " G " << G;
      previous = a;
    }
  }
}

// ---- Flooded evaporator: secondary fluid in the tubes ------------------------------------------------

// A brine whose density and viscosity fall linearly with temperature, standing in for the property
// component; it records the states it was asked about.
class LinearBrine : public com::Dispatch<LinearBrine> {
 public:
  static constexpr std::string_view kClassName = "LinearBrine";
  static const com::MethodTable<LinearBrine>& Methods() {
    static const com::MethodTable<LinearBrine> t = [] {
      com::MethodTable<LinearBrine> m;
      m.Add("GetPhysProp", &LinearBrine::GetPhysProp);
      return m;
    }();
    return t;
  }
  static double Rho(double t) { return 1100 - 0.5 * t; }
  static double MuMilli(double t) { return 4 - 0.1 * t; }  // mPa s, as the component answers
  bool fail = false;
  int calls = 0;
  double GetPhysProp(vb::Long code, vb::Single& t, vb::Single& p, vb::Single& state, vb::Integer& side,
                     std::string& err) {
    ++calls;
    if (fail) vb::Raise(static_cast<int32_t>(0x80040406u));
    EXPECT_EQ(side, 2);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(p, vb::NotAvailable);
    if (code == static_cast<vb::Long>(st::PhysPropCode::DensityLiq)) return Rho(t);
    if (code == static_cast<vb::Long>(st::PhysPropCode::ViscosityLiq)) return MuMilli(t);
    vb::Raise(static_cast<int32_t>(0x800403FCu));
  }
};

class FloodedBrine : public WithMathObject {
 protected:
  void SetUp() override {
    WithMathObject::SetUp();
    brine = std::make_shared<LinearBrine>();
    st::MorviGlobals().oPhysPropCalculator = brine;
  }
  void TearDown() override { st::MorviGlobals().oPhysPropCalculator.reset(); }
  std::shared_ptr<LinearBrine> brine;
};

TEST_F(FloodedBrine, CurveScaledToTheFluidState) {
  const std::array<double, 4> curve = {10, 2.0, 3.0, 1.0};  // at 10 degC: dp = 2 V^2 + 3 V + 1 kPa
  FluidProperties f;
  f.RhoSec = LinearBrine::Rho(-5);
  f.MuSec = LinearBrine::MuMilli(-5) / 1000;
  st::ShellDPResult r;
  r.DPFactor = 1.1;
  st::Get_DPBrine_Flooded(2, 5, -5, f, curve, r, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double rhoRef = LinearBrine::Rho(10), muRef = LinearBrine::MuMilli(10) / 1000;
  const double expected = 15 * (f.RhoSec / rhoRef) * std::pow(f.MuSec / muRef * rhoRef / f.RhoSec, 0.24) * 1000 * 1.1;
  EXPECT_NEAR(r.DPTotal, expected, 1e-9 * expected);
  EXPECT_GT(r.DPTotal, 15 * 1000 * 1.1);  // colder brine is thicker: more pressure drop

  // At the curve's temperature, or for a user-defined fluid, the curve is used as it stands.
  for (auto [code, t] : {std::pair{5.0, 10.0}, std::pair{9999.0, -5.0}, std::pair{9999.0004, -5.0}}) {
    brine->calls = 0;
    st::Get_DPBrine_Flooded(2, code, t, f, curve, r, lngErr, sErrMsg);
    EXPECT_NEAR(r.DPTotal, 15 * 1000 * 1.1, 1e-9) << code;
    EXPECT_EQ(brine->calls, 0);
  }
}

TEST_F(FloodedBrine, ComponentErrorKeepsThePreviousTotal) {
  const std::array<double, 4> curve = {10, 2.0, 3.0, 1.0};
  FluidProperties f;
  f.RhoSec = 1100, f.MuSec = 0.004;
  st::ShellDPResult r;
  r.DPFactor = 1;
  r.DPTotal = 1234;
  brine->fail = true;
  st::Get_DPBrine_Flooded(2, 5, -5, f, curve, r, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 1030);
  EXPECT_EQ(sErrMsg, "[VORTAX.DLL] Fluid not set!\r\nGet_DPBrine_Flooded");
  EXPECT_EQ(r.DPTotal, 1234);
}

}  // namespace
