// Shell-side pressure drop: Bell-Delaware and Wills-Johnston on the example bundle, nozzles,
// two-pass shells and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine_common/MORVI_mDPShell.h"
#include "shell_side_fixture.h"

namespace {

using shellside::Bundle;
using shellside::Water;
using st::ShellDPResult;

class ShellPressureDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    water = std::make_shared<Water>();
    g.oPhysPropCalculator = water;
    // Both geometry sets on the same records, as the rating drivers leave them.
    bundle.Derive(0, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    bundle.Derive(1, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    nozzles.Din = nozzles.Dout = 0.15;
  }
  ShellDPResult Inputs() const {
    ShellDPResult r;
    r.NozzleBeta = 0.3, r.TurnaroundK = 1, r.FrictionMult = 1, r.DPFactor = 1;
    return r;
  }
  // Water at 10 degC, wall at 5 degC, wall-viscosity exponent 0.14.
  ShellDPResult Run(double method, double V, double passes = 1, double code = 1) {
    ShellDPResult r = Inputs();
    sErrMsg.clear();
    st::Get_DPSHELL(g, method, V, code, fluid, 10, 5, 1, passes, 1, 0, bundle.tube, bundle.pitch, bundle.shell,
                    bundle.baffles, nozzles, r, lngErr, sErrMsg);
    return r;
  }

  st::EngineObjects g;
  std::shared_ptr<Water> water;
  Bundle bundle;
  st::FluidProperties fluid;
  st::NozzleFlowData nozzles;
  vb::Long lngErr = -7;
  std::string sErrMsg;
};

// 0.03 m3/s of water through the example bundle, worked by hand:
//   Gc = 29.991 / 0.039192 = 765.233, Gw = 29.991 / sqrt(0.039192 x 0.023643) = 985.236 kg/(m2 s), Re = 11132.8;
//   RL = exp(-1.33 (1 + 0.25729) 0.20770^0.61141) = 0.52746, RB = exp(-3.7 x 0.15309 (1 - 0.17320^0.333)) = 0.77840,
//   RS = 2 (0.3/0.35)^1.8 = 1.51539; fi = 0.372 (1.33/(25/19))^a Re^-0.123, a = 7/(1 + 0.14 Re^0.5) = 0.118818;
//   DPbi = 2 fi Ntcc Gc^2 / rho / phi = 1641.56 Pa (phi = (1.306/1.518)^0.14), DPc = 8 DPbi RB RL = 5391.87 Pa;
//   Dw = 4 Sw / (theta_ds/2pi pi Ds + pi Do Ntw) = 0.026071 m; window laminar 4782.71 Pa, turbulent
//   10000.10 Pa, DPw = sqrt(sum of squares) = 11084.96 Pa; DPe = (1 + 3.8984/11.547) DPbi RB RS = 2590.08 Pa;
//   bundle 19066.90 Pa (ResFactor 1 from Re 4000 on).
//   Nozzles of 150 mm: 1.69765 m/s, Re 194925; inlet (1 - 0.3)^2 loss with 0.3^2 regain: zeta -0.42,
//   -605.04 Pa; outlet zeta 1 - 0.09 + 0.46734: 1984.16 Pa. Total 20446.02 Pa.
// Differences from the handbook method, all this engine's rules: the window drop combines the
// turbulent and the laminar term as sqrt(Tw^2 + Lw^2) (the handbook takes the turbulent 10000.10 Pa
// alone at this Re, which would make the bundle 17982.0 Pa), the bypass exponent is 0.333 for 1/3
// (RB 0.77840 against 0.77826), Fw comes from the tube counts, and the low-Reynolds multiplier is 1 here.
TEST_F(ShellPressureDrop, BellDelawareReproducesTheWorkedExample) {
  const ShellDPResult r = Run(0, 0.03);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(sErrMsg, "");
  struct Field { const char* name; double value, expected; };
  const Field fields[] = {
      {"Re", r.Re, 11132.788139717855},        {"Gc", r.Gc, 765.2327005511327},
      {"Gw", r.Gw, 985.2362907766677},         {"Velocity", r.Velocity, 0.7654623392529085},
      {"RL", r.RL, 0.5274582442528092},        {"RB", r.RB, 0.7784026753567607},
      {"RS", r.RS, 1.5153947360486377},        {"FiCorrected", r.FiCorrected, 0.11881772727746301},
      {"DPbi", r.DPbi, 1641.5597561446036},    {"DPc", r.DPc, 5391.865972955999},
      {"Dw", bundle.shell.Dw, 0.026070968356587686}, {"DPw", r.DPw, 11084.95746722096},
      {"DPe", r.DPe, 2590.0792398300837},      {"ResFactor", r.ResFactor, 1},
      {"DPBundle", r.DPBundle, 19066.902680007042}, {"DPNozzleIn", r.DPNozzleIn, -605.0436567043411},
      {"DPNozzleOut", r.DPNozzleOut, 1984.1640332987038}, {"DPTurnaround", r.DPTurnaround, 0},
      {"DPTotal", r.DPTotal, 20446.023056601407}, {"VelIn", nozzles.VelIn, 1.697652755272384},
      {"ReIn", nozzles.ReIn, 194924.59335135552},
  };
  for (const Field& f : fields) EXPECT_NEAR(f.value, f.expected, 1e-9 * std::max(1.0, std::abs(f.expected))) << f.name;
}

// The stream analysis on the same bundle, worked by hand with the same fluid: resistances
// (Pa per (kg/s)^2) bypass 47.268, window 2.6633, shell leak 98.667, tube leak 17.033, cross flow
// 2.1506 for the whole flow; the split settles at a cross-flow fraction of 0.47099 in two steps,
// 17.456 kg/s through cross flow with bypass and window, 1335.82 Pa per central space, 1412.61 Pa
// per end zone, Re 1500 (no low-Reynolds factors): bundle (8 x 1335.82 + 2 x 1412.61)/phi = 13799.35 Pa.
TEST_F(ShellPressureDrop, WillsJohnstonReproducesTheWorkedExample) {
  const ShellDPResult r = Run(1, 0.03);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  struct Field { const char* name; double value, expected; };
  const Field fields[] = {
      {"Nbypass", r.resistances.Nbypass, 47.26831169397335},
      {"Nwindow", r.resistances.Nwindow, 2.663319892025881},
      {"NshellLeak", r.resistances.NshellLeak, 98.66656793223},
      {"NtubeLeak", r.resistances.NtubeLeak, 17.033474783440923},
      {"NcrossRef", r.resistances.NcrossRef, 2.1505736231780674},
      {"Ncross", r.resistances.Ncross, 2.6276947678420917},
      {"CrossFraction", r.resistances.CrossFraction, 0.47098675505298154},
      {"MassMain", r.massFlows.MassMain, 17.455807144092578},
      {"MassCross", r.massFlows.MassCross, 14.12536377079397},
      {"DPspace", r.pressureDrops.DPspace, 1335.820596325275},
      {"DPinEnd", r.pressureDrops.DPinEnd, 1412.6104178011337},
      {"DPoutEnd", r.pressureDrops.DPoutEnd, 1412.6104178011337},
      {"ReWJ", r.pressureDrops.ReWJ, 1500.3829112410056},
      {"VelWJ", r.pressureDrops.VelWJ, 0.10316253202701617},
      {"FlamFactor", r.pressureDrops.FlamFactor, 1},
      {"RecFactor", r.pressureDrops.RecFactor, 1},
      {"DPBundle", r.DPBundle, 13799.353775416654},
      // The velocity checked is the Bell-Delaware cross-flow velocity.
      {"Velocity", r.Velocity, 0.7654623392529085},
  };
  for (const Field& f : fields) EXPECT_NEAR(f.value, f.expected, 1e-9 * std::max(1.0, std::abs(f.expected))) << f.name;
  EXPECT_NEAR(r.massFlows.MassEndMean, (17.455807144092578 + 0.03 * 999.7) / 2, 1e-9);
  // Equal end spacings give equal end zones.
  EXPECT_EQ(r.resistances.NinEndCB, r.resistances.NoutEndCB);
}

// In turbulent flow both bundle drops rise as flow^1.8 to flow^2 and stay within a factor 2 of each
// other on one geometry.
TEST_F(ShellPressureDrop, BothMethodsRiseWithFlowAndAgreeWithinABand) {
  for (double V : {0.02, 0.03, 0.05}) {
    const double bd1 = Run(0, V).DPBundle, bd2 = Run(0, 2 * V).DPBundle;
    const double wj1 = Run(1, V).DPBundle, wj2 = Run(1, 2 * V).DPBundle;
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    const double nBD = std::log(bd2 / bd1) / std::log(2.0), nWJ = std::log(wj2 / wj1) / std::log(2.0);
    EXPECT_GT(nBD, 1.8) << V;
    EXPECT_LT(nBD, 2.0) << V;
    EXPECT_GT(nWJ, 1.8) << V;
    EXPECT_LT(nWJ, 2.0) << V;
    EXPECT_GT(bd1 / wj1, 0.5) << V;
    EXPECT_LT(bd1 / wj1, 2.0) << V;
  }
}

TEST_F(ShellPressureDrop, TwoShellPassesUseHalfAreasAndATurnaround) {
  const ShellDPResult one = Run(0, 0.03);
  const ShellDPResult two = Run(0, 0.03, 2);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(two.Gc, 2 * one.Gc, 1e-9);
  EXPECT_NEAR(two.Gw, 2 * one.Gw, 1e-9);
  EXPECT_NEAR(two.Re, 2 * one.Re, 1e-6);
  EXPECT_NEAR(two.Velocity, 2 * one.Velocity, 1e-12);
  EXPECT_NEAR(two.DPBundle, one.DPBundle * (3.7958 + 2.0833E-06 * two.Re) * 2, 1e-6);
  const double G = 0.03 * 999.7 / (bundle.shell.Sw / 2);
  EXPECT_NEAR(two.DPTurnaround, G * G / (2 * 999.7), 1e-9);
  // The velocity check sees the half-area velocity: 1.53 m/s passes, 0.033 m3/s gives 1.68 m/s (and
  // nozzle velocities above their warning limit).
  EXPECT_EQ(sErrMsg, "");
  Run(0, 0.033, 2);
  EXPECT_EQ(sErrMsg, "W0038_1.684017_1.60_16/W0820_1.867418_1.85_16/W0821_1.867418_1.85_16/");
  EXPECT_EQ(lngErr, 0);
  // The stream analysis takes one pass only.
  Run(1, 0.03, 2);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5525_2_-1E+35_18/");
}

TEST_F(ShellPressureDrop, UserFluidWallBelowFreezingAndStatus) {
  fluid = shellside::UserWater();
  const ShellDPResult user = Run(0, 0.03, 1, 9999);
  EXPECT_EQ(water->calls, 0);
  const double phi = std::pow(1.306 / 1.518, 0.14);
  EXPECT_NEAR(user.DPbi, 1641.5597561446036 * phi, 1e-6);  // no wall correction

  fluid = st::FluidProperties{};
  fluid.Tfreeze = 6;  // the wall at 5 degC lies below it
  Run(0, 0.03);
  EXPECT_FLOAT_EQ(water->viscosityAt.back(), 6.2f);

  // Low flow: the velocity warning is appended; the nozzle checks see their default limits.
  Run(0, 0.01);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(sErrMsg, "W0037_0.2551541_0.40_16/");
  nozzles.Din = 0.1;
  Run(0, 0.03);
  EXPECT_EQ(sErrMsg, "W0820_3.819719_1.85_16/");

  Run(2, 0.03);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5500_2.0_-1E+35_18/");

  water->fail = true;
  Run(0, 0.03);
  EXPECT_EQ(lngErr, 1030);
  EXPECT_EQ(sErrMsg, "[VORTAX.DLL] Fluid not set!\r\nGet_DPSHELL");
}

TEST_F(ShellPressureDrop, WillsJohnstonNeedsTheBellDelawareFieldsForItsVelocity) {
  Bundle fresh;
  fresh.Derive(1, lngErr, sErrMsg);  // method 1 only: Sm never filled
  ShellDPResult r = Inputs();
  st::Get_DPSHELL(g, 1, 0.03, 1, fluid, 10, 5, 1, 1, 1, 0, fresh.tube, fresh.pitch, fresh.shell, fresh.baffles,
                  nozzles, r, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, vb::err::DivisionByZero);
  EXPECT_EQ(sErrMsg, "Division by zero\r\nGet_VShCrBD");
  EXPECT_NEAR(r.DPBundle, 13799.353775416654, 1e-6);  // the bundle had been computed
}

TEST_F(ShellPressureDrop, CrossFlowSplitIsBoundedAndFailuresLeaveTheBlocks) {
  const double m = 0.03 * 999.7;
  st::WJResistances n;
  st::WJMassFlows flows;
  st::WJPressureDrops dp;
  st::Get_Enne(m, 999.7, 1.306e-3, 1, bundle.shell, bundle.pitch, bundle.tube, bundle.baffles, n, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0);
  // The split needs two steps here; one allowed step is reported, not looped on.
  st::Get_WJlocal(m, 1, 1, 999.7, 1.306e-3, 0.025, bundle.shell, n, flows, dp, lngErr, sErrMsg, 1);
  EXPECT_EQ(lngErr, vb::err::InvalidCall);
  EXPECT_EQ(sErrMsg, "Wills-Johnston flow split did not converge in 1 steps\r\nGet_WJlocal");
  st::Get_WJlocal(m, 1, 1, 999.7, 1.306e-3, 0.025, bundle.shell, n, flows, dp, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0);
  EXPECT_NEAR(n.CrossFraction, 0.47098675505298154, 1e-12);
  // Square layouts start at the whole flow with their own constants.
  st::Get_WJlocal(m, 1, 2, 999.7, 1.306e-3, 0.025, bundle.shell, n, flows, dp, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0);
  EXPECT_NEAR(n.CrossFraction, 0.5186889175735027, 1e-9);

  // A fault inside the stream analysis leaves the caller's blocks as they were.
  ShellDPResult r = Inputs();
  r.resistances.Nbypass = 77;
  bundle.shell.WJBypassArea = 0;
  fluid = shellside::UserWater();
  st::CalculateDPSHELL_WillsJohnston(0, 0.03, fluid, fluid.MuSec, 1, 1, 1, bundle.tube, bundle.pitch, bundle.shell,
                                     bundle.baffles, nozzles, r, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, vb::err::DivisionByZero);
  EXPECT_EQ(sErrMsg, "Division by zero\r\nGet_Enne");
  EXPECT_EQ(r.resistances.Nbypass, 77);
  EXPECT_EQ(r.DPBundle, 0);
}

TEST_F(ShellPressureDrop, EndZonesAndBypassResistance) {
  vb::Long e = 0;
  std::string msg;
  double nCB = 0, nW = 0;
  // End spacing equal to the central one: the cross-flow resistance scaled by the chord ratio only.
  const double dp = st::Get_DPestr(3.0, 0.367, 0.254, 0.3, 0.3, 0.0228, 0.0417, 999.7, 20, 17, nCB, nW, e, msg);
  EXPECT_NEAR(nCB, 0.367 / 0.254 * 3.0, 1e-12);
  EXPECT_NEAR(nW, 1.9 * std::exp(0.6856 * 0.0228 / 0.0417) / (2 * 999.7 * 0.0228 * 0.0228), 1e-9);
  EXPECT_NEAR(dp, 400 * nCB + 289 * nW / 2, 1e-9);
  // Without sealing strips only the friction term is left in the bypass resistance.
  st::WJResistances with, without;
  st::Get_Enne(30, 999.7, 1.306e-3, 1, bundle.shell, bundle.pitch, bundle.tube, bundle.baffles, with, e, msg);
  bundle.shell.Nss = 0;
  st::Get_Enne(30, 999.7, 1.306e-3, 1, bundle.shell, bundle.pitch, bundle.tube, bundle.baffles, without, e, msg);
  const double A = bundle.shell.WJBypassArea;
  EXPECT_NEAR(with.Nbypass - without.Nbypass, 2 / (2 * 999.7 * A * A), 1e-9);
  EXPECT_EQ(with.Nwindow, without.Nwindow);
}

TEST(ShellPressureDropCorrelations, CorrectionsAtTheirBoundaries) {
  vb::Long lngErr = 0;
  std::string sErrMsg;
  EXPECT_EQ(st::Get_Correction_REs(4000, lngErr, sErrMsg), 1);
  EXPECT_NEAR(st::Get_Correction_REs(400, lngErr, sErrMsg), 1.5, 1e-15);
  EXPECT_NEAR(st::Get_Correction_REs(3999, lngErr, sErrMsg), 1, 0.01);  // the cubic meets 1 near 4000
  EXPECT_EQ(st::Get_RB(0.006, 0.04, 5000, 5, 10, lngErr, sErrMsg), 1);   // Nss/Ntcc = 0.5
  EXPECT_NEAR(st::Get_RB(0.02, 0.04, 100, 0, 10, lngErr, sErrMsg), std::exp(-4.5 * 0.5), 1e-15);
  EXPECT_NEAR(st::Get_RS(0.3, 0.6, 0.6, 100, lngErr, sErrMsg), 2 * std::pow(0.5, 1.8), 1e-15);
  EXPECT_NEAR(st::Get_RS(0.3, 0.6, 0.6, 99, lngErr, sErrMsg), 2 * 0.5, 1e-15);
  EXPECT_NEAR(st::Get_ReFactor(2000), 3.8, 1e-12);
  EXPECT_NEAR(st::Get_ReFactor(50000), 3.7958 + 2.0833E-06 * 50000, 1e-12);
  EXPECT_EQ(st::Get_ReFactor(50001), 3.9);
  EXPECT_EQ(st::Get_Correction_REc(300, lngErr, sErrMsg), 1);
  EXPECT_NEAR(st::Get_Correction_REc(299.9, lngErr, sErrMsg), 1.165 - 0.00055 * 299.9, 1e-15);
  EXPECT_NEAR(st::Get_Correction_REc(50, lngErr, sErrMsg), -6.4E-07 * 125000 + 0.00023771 * 2500 - 0.028771 * 50 + 2.2501,
              1e-15);
  // The laminar Bell-Delaware friction row and fins.
  EXPECT_NEAR(st::Get_FFi(0.025, 0.019, 5, 0, 2, lngErr, sErrMsg), 35.0 / 5, 1e-15);
  EXPECT_NEAR(st::Get_FFi(0.025, 0.019, 5, -1, 2, lngErr, sErrMsg), 1.4 * 35.0 / 5, 1e-12);
  EXPECT_EQ(st::Get_FFi(0.025, 0.019, 5, 0, 4, lngErr, sErrMsg), 0);
  EXPECT_EQ(lngErr, vb::err::TypeMismatch);

  // The low-Reynolds factor of the stream analysis and its warning.
  double Re = 0, vel = 0;
  sErrMsg.clear();
  const double segArea = 0.1, Deq = 0.019, rho = 1000, mu = 1e-3;
  auto ft = [&](double targetRe) {
    const double massCross = targetRe * mu / Deq * segArea;  // gives ReWJ = targetRe
    return st::Get_WJft(massCross, segArea, Deq, rho, mu, Re, vel, lngErr, sErrMsg);
  };
  EXPECT_EQ(ft(1000), 1);
  EXPECT_NEAR(ft(300), 3.646 * std::pow(300, -0.1934), 1e-9);
  EXPECT_EQ(sErrMsg, "");
  ft(299.9);
  EXPECT_EQ(sErrMsg, "W0550_299.9_300_18/");
}

}  // namespace
