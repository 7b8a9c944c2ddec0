// Shell-side coefficients of the condenser engine with a condensing set of R134a-like properties at
// 40 degC, and the real math library.
#include <gtest/gtest.h>

#include <cmath>

#include "CondModelFluid.h"
#include "PELNA_mALFAE.h"

namespace {

using namespace pelna;
using pelna_test::CondFixture;
constexpr double NA = vb::NotAvailableDbl;

class ShellSide : public CondFixture {
 protected:
  void SetUp() override {
    CondFixture::SetUp();
    auto& p = PelnaGlobals().CondPhysProp;
    p.RefCode = 81;
    p.TemperatureGlide = 0;
    p.Tdew = p.Tbub = 40;
    p.RhoVap = 50;
    p.MuVap = 1.2e-5;
    p.CpVap = 1100;
    p.LambdaVap = 0.015;
    p.Hlv = 163000;
    p.HvapDew = 420000;
    p.HliqBub = 257000;
    p.RhoLiq = 1147;
    p.MuLiq = 1.6e-4;
    p.LambdaLiq = 0.075;
    p.CpLiq = 1500;
    p.Sigma = 0.006;
    p.RhoLiqOut = 1160;
    p.MuLiqOut = 1.7e-4;
    p.CpLiqOut = 1480;
    p.LambdaLiqOut = 0.077;
    // A 26 fins-per-inch low-finned copper tube, 19 mm over the fins.
    fins.Dtip = 0.0187;
    fins.Dbase = 0.0159;
    fins.FinHeight = 0.0014;
    fins.FinThickness = 0.0003;
    fins.FinPitch = 0.000977;
    fins.Theta = 5.0 / 180 * kPi;
    flags.FlagALFAE = 1;
    flags.FlagBell = 0;
  }
  double Condensing(double dT = 3, double* rbell = nullptr) {
    double R = -1;
    const double a = CalculateALFAE(flags, 1e6, 0.5, dT, fins, 390, 0.4, 150, sext, 11000, R, lngErr, sErrMsg);
    if (rbell) *rbell = R;
    return a;
  }
  TubeGeometry fins;
  CondMethodFlags flags;
  double sext = 0.1;  // m2/m, about twice the root cylinder
};

TEST_F(ShellSide, FinnedAndPlainTubeCondensationInThePhysicalRange) {
  double phi = 0;
  const double onRoot = Get_ALFAE_FF(3, fins.FinHeight, fins.FinThickness, fins.Theta, fins.FinPitch, fins.Dtip,
                                     fins.Dbase, 390, phi, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(sErrMsg, "");
  EXPECT_GT(phi, 1.5);  // a flooded arc at the bottom, the upper part free
  EXPECT_LT(phi, kPi);
  // Referred to the root cylinder a low-finned tube condenses halocarbons at some 10 to 30 kW/(m2 K).
  EXPECT_GT(onRoot, 8000);
  EXPECT_LT(onRoot, 40000);
  // On the external surface: several thousand W/(m2 K).
  const double onSext = Condensing();
  EXPECT_NEAR(onSext, onRoot * kPi * fins.Dbase / sext, 1e-9 * onSext);
  EXPECT_GT(onSext, 2000);
  EXPECT_LT(onSext, 20000);
  // A larger film temperature difference thickens the film.
  EXPECT_LT(Condensing(8), onSext);

  // Plain tube by Nusselt: 0.725 (k^3 rho (rho - rho_v) g r / (mu dT D))^0.25 = 2252 W/(m2 K) at 3 K.
  const double plain = Get_ALFAE_XT(3, 0.019, kPi * 0.019, 0, lngErr, sErrMsg);
  const double nusselt =
      0.725 * std::pow(std::pow(0.075, 3) * 1147 * (1147 - 50) * 9.81 * 163000 / (1.6e-4 * 3 * 0.019), 0.25);
  EXPECT_NEAR(plain, nusselt, 1e-9 * plain);
  EXPECT_NEAR(plain, 2252, 2);
  EXPECT_NEAR(Get_ALFAE_XT(3, 0.019, kPi * 0.019, 11000, lngErr, sErrMsg), plain + 11000, 1e-9);
  EXPECT_GT(onRoot, plain);  // the fins drain and enlarge the surface
}

TEST_F(ShellSide, MoreTubeRowsLowerTheMeanCoefficient) {
  double factor = 0, last = 1e9;
  for (double rows : {1.0, 4.0, 9.0, 16.0}) {
    const double mean = Get_ALFAE_MeanOnTubes(5000, rows, -1.0 / 6, factor, lngErr, sErrMsg);
    EXPECT_NEAR(factor, std::pow(rows, -1.0 / 6), 1e-15);
    EXPECT_LE(mean, last) << rows;
    last = mean;
  }
  EXPECT_EQ(Get_ALFAE_MeanOnTubes(5000, 1, -1.0 / 6, factor, lngErr, sErrMsg), 5000);
}

TEST_F(ShellSide, GlideAddsTheMixtureResistance) {
  double rPure = -1;
  const double pure = Condensing(3, &rPure);
  EXPECT_EQ(rPure, 0);
  auto& p = PelnaGlobals().CondPhysProp;
  p.TemperatureGlide = 5;
  p.Tbub = 35;
  double rMix = 0;
  const double mixture = Condensing(3, &rMix);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(rMix, 0);
  EXPECT_LT(mixture, pure);
  const double root = kPi * fins.Dbase / sext;
  EXPECT_NEAR(mixture, root / (root / pure + rMix * root), 1e-9 * mixture);
  // Bell-Ghaly's Z of this set.
  double Z = 0, av = 0;
  Get_TResistance_BELL(0.5, 0.4, 150, fins.Dtip, fins.FinPitch, fins.FinHeight, fins.FinThickness, 0, Z, av, lngErr,
                       sErrMsg);
  EXPECT_NEAR(Z, 5 * 0.5 * 1100 / 163000, 1e-12);
  EXPECT_GT(av, 0);
  // The other vapour-side coefficient gives a resistance too.
  flags.FlagBell = 1;
  double rRohsenow = 0;
  Condensing(3, &rRohsenow);
  EXPECT_GT(rRohsenow, 0);
  // Codes with the reduced coefficient: 0.6 of the method's, the resistance still reported.
  flags.FlagBell = 0;
  p.RefCode = 5130;
  double rReduced = 0;
  EXPECT_NEAR(Condensing(3, &rReduced), 0.6 * pure, 1e-9 * pure);
  EXPECT_NEAR(rReduced, rMix, 1e-15);
}

TEST_F(ShellSide, MethodSwitches) {
  flags.FlagALFAE = 1.0004;
  EXPECT_GT(Condensing(), 0);
  flags.FlagALFAE = 1.0006;
  sErrMsg = "W0001_1_1_18/";
  EXPECT_EQ(Condensing(), NA);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5007_1.0_-1E+35_18/");
  flags.FlagALFAE = 2;
  EXPECT_GT(Condensing(), 0);
  // An unknown vapour method matters only for a mixture.
  flags.FlagBell = 2;
  double r = -1;
  EXPECT_GT(Condensing(3, &r), 0);
  EXPECT_EQ(r, 0);
  PelnaGlobals().CondPhysProp.TemperatureGlide = 1;
  EXPECT_EQ(Condensing(3, &r), NA);
  EXPECT_EQ(sErrMsg, "W5003_2.0_-1E+35_18/");
}

TEST_F(ShellSide, FullyFloodedFinsGiveTheirLimitInsteadOfAFault) {
  double phi2 = 0;
  const double drained = Get_ALFAE_FF(3, fins.FinHeight, fins.FinThickness, fins.Theta, fins.FinPitch, fins.Dtip,
                                      fins.Dbase, 390, phi2, lngErr, sErrMsg);
  // A condensate of high surface tension (water-like) between fins 0.42 mm apart is held all round:
  // the capillary term is 2.7.
  PelnaGlobals().CondPhysProp.Sigma = 0.06;
  const double p = 0.0006;
  const double st = p - (fins.FinThickness - fins.FinHeight * std::tan(fins.Theta));
  EXPECT_EQ(Get_FloodingAngle(st, fins.Theta, fins.FinHeight, fins.Dtip, 0.06, 1147, lngErr, sErrMsg), 0);
  double phi = -1;
  const double flooded =
      Get_ALFAE_FF(3, fins.FinHeight, fins.FinThickness, fins.Theta, p, fins.Dtip, fins.Dbase, 390, phi, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(phi, 0);
  EXPECT_GT(flooded, 0);
  // Only the fin tips conduct through the film: below the drained tube.
  EXPECT_LT(flooded, drained);
}

TEST_F(ShellSide, FloodingAngleFromTheCapillaryTerm) {
  // B = 4 sigma cos(theta) / (rho g Do s): arccos(B - 1) through the math library.
  const double st = 0.0007, theta = 0.05;
  const double B = 4 * 0.006 * std::cos(theta) / (1147 * 9.81 * fins.Dtip * st);
  EXPECT_NEAR(Get_FloodingAngle(st, theta, fins.FinHeight, fins.Dtip, 0.006, 1147, lngErr, sErrMsg), std::acos(B - 1),
              1e-9);
  // Exactly B = 2: arccos(1) = 0.
  const double sigmaAt2 = 2 * 1147 * 9.81 * fins.Dtip * st / (4 * std::cos(theta));
  EXPECT_NEAR(Get_FloodingAngle(st, theta, fins.FinHeight, fins.Dtip, sigmaAt2, 1147, lngErr, sErrMsg), 0, 1e-6);
}

TEST(BellAreaFactor, ByTheTubesShareOfTheShell) {
  // (Do / Ds)^2 N = 0.1, 0.2, 0.4, 0.6.
  EXPECT_DOUBLE_EQ(Get_BellAreaFactor(1, 1, 0.1, 1), 0.55);
  EXPECT_DOUBLE_EQ(Get_BellAreaFactor(1, 1, 0.2, 1), 2.3529 * 0.2 + 0.15);
  EXPECT_DOUBLE_EQ(Get_BellAreaFactor(2, 1, 0.4, 1), 2 * (0.4545 * 0.4 + 0.7955));
  EXPECT_DOUBLE_EQ(Get_BellAreaFactor(1, 1, 0.6, 1), 1);
}

TEST_F(ShellSide, SubcooledPool) {
  double v = 0;
  const double poolArea = 0.01, ntsc = 10;
  const double a = CalculateALFAEsubc(0.5, 1.5, poolArea, ntsc, fins, 0.4, v, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double free = poolArea - ntsc * kPi * fins.Dtip * fins.Dtip / 4;
  EXPECT_NEAR(v, 0.5 / free / 1160, 1e-12);
  EXPECT_GT(a, 50);
  EXPECT_LT(a, 5000);  // a slow liquid flow: far below condensation
  EXPECT_GT(CalculateALFAEsubc(1.0, 1.5, poolArea, ntsc, fins, 0.4, v, lngErr, sErrMsg), a);

  // A plain tube has no fin terms: a finite coefficient of the same order, not an overflow.
  TubeGeometry plain = fins;
  plain.FinHeight = 0;
  plain.FinThickness = 0;
  plain.FinPitch = 0;
  const double ap = CalculateALFAEsubc(0.5, 1.5, poolArea, ntsc, plain, 0.4, v, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(ap, 10);
  EXPECT_LT(ap, 5000);
}

TEST_F(ShellSide, DesuperheatingVapourByKern) {
  CondFluidProperties vap;
  vap.MuVapIn = 1.4e-5;
  vap.MuVap = 1.3e-5;
  vap.LambdaVapIn = 0.018;
  vap.LambdaVap = 0.016;
  vap.CpVapIn = 1050;
  vap.CpVap = 1150;
  CondTubeData tube;
  tube.SextM = sext;
  tube.LTUBE = 2;
  tube.Outside = fins;
  CondShellGeometry shell;
  shell.DIshell = 0.3;
  shell.TubePitch = 0.025;
  shell.NTUBES = 100;
  shell.BaffleSpacing = 0.4;
  flags.TubeDisposition = 1;
  const double a = CalculateALFAEdesup(flags, vap, 1.0, 0, tube, shell, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(a, 50);
  EXPECT_LT(a, 3000);
  EXPECT_GT(CalculateALFAEdesup(flags, vap, 2.0, 0, tube, shell, lngErr, sErrMsg), a);  // more flow
  // The tube-length factor: 4.3 up to 16.8 tube metres, 1.99 above 295.2.
  double work = 0;
  shell.NTUBES = 8;
  const double short8 = Get_ALFAEdesup_KERN(2, flags, shell, 1.0, vap, fins.Dtip, fins.Dbase, work, lngErr, sErrMsg);
  shell.NTUBES = 200;
  const double long200 = Get_ALFAEdesup_KERN(2, flags, shell, 1.0, vap, fins.Dtip, fins.Dbase, work, lngErr, sErrMsg);
  EXPECT_NEAR(short8 / long200, 4.3 / 1.99, 1e-12);
  EXPECT_EQ(work, fins.Dtip);
  // Low Reynolds number: a warning, the value still computed.
  sErrMsg.clear();
  EXPECT_GT(Get_ALFAEdesup_KERN(2, flags, shell, 0.001, vap, fins.Dtip, fins.Dbase, work, lngErr, sErrMsg), 0);
  EXPECT_EQ(sErrMsg.substr(0, 6), "W0100_");
  EXPECT_NE(sErrMsg.find("_2000_18/"), std::string::npos);
  // Only the first method applies to vapour.
  flags.FlagALFAE = 2;
  EXPECT_EQ(CalculateALFAEdesup(flags, vap, 1.0, 0, tube, shell, lngErr, sErrMsg), NA);
  EXPECT_EQ(sErrMsg, "W5007_2.0_-1E+35_18/");
}

}  // namespace
