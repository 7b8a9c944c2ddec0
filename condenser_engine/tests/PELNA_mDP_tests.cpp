// Pressure drops of the condenser engine: the tube-side breakdown by name against a hand calculation,
// and the shell-side procedures.
#include <gtest/gtest.h>

#include <cmath>

#include "CondModelFluid.h"
#include "PELNA_mDP.h"
#include "cSTCondOutside.h"

namespace {

using namespace pelna;
using pelna_test::CondFixture;
using pelna_test::CondModelFluid;
constexpr double NA = vb::NotAvailableDbl;

// The 33 parameters of CalculateDPTUBE: water at 20 degC in 100 smooth tubes of 16 mm, 3 m long,
// triangular layout at 20 mm pitch, 100 mm nozzles.
struct DPTubeCall {
  double V = 0.01, Nt = 100, Np = 2, T = 20, layout = 1, flag = 0, Di = 0.016, Ns = 0, e = 0, helix = 0, L = 3,
         dOverPitch = 0.8, Din = 0.1, Dout = 0.1, rho = 998, mu = 0.001, FFenh = 1, sRatio = 0.3, FBEND = 1.5,
         corr = 1;
  double wTube = -1, reTube = -1, ff = -1, vIn = -1, reIn = -1, vOut = -1, reOut = -1, dpIn = -1, dpOut = -1,
         dpFriction = -1, dpConcentrated = -1, dpBend = -1, dpTot = -1;
  vb::Long lngErr = -1;
  std::string sErrMsg;

  void Run(com::Object& engine) {
    com::Call(engine, "CalculateDPTUBE", V, Nt, Np, T, layout, flag, Di, Ns, e, helix, L, dOverPitch, Din, Dout, rho,
              mu, FFenh, sRatio, FBEND, corr, wTube, reTube, ff, vIn, reIn, vOut, reOut, dpIn, dpOut, dpFriction,
              dpConcentrated, dpBend, dpTot, lngErr, sErrMsg);
  }
};

class PressureDrop : public CondFixture {
 protected:
  void SetUp() override {
    CondFixture::SetUp();
    engine = std::make_shared<cSTCondOutside>();
  }
  std::shared_ptr<cSTCondOutside> engine;
};

TEST_F(PressureDrop, TubeSideBreakdownMatchesAHandCalculation) {
  DPTubeCall c;
  c.Run(*engine);
  ASSERT_EQ(c.lngErr, 0) << c.sErrMsg;
  EXPECT_EQ(fluid->calls.size(), 0u);  // properties given

  const double pi = 3.1415926, rho = 998, mu = 0.001;
  // Tubes: 50 per pass of 2.0106e-4 m2 each; w = 0.99472 m/s, Re = 15884.
  const double w = 0.01 / (50 * pi / 4 * 0.016 * 0.016);
  const double re = rho * w * 0.016 / mu;
  const double head = rho * w * w / 2;
  EXPECT_NEAR(c.wTube, w, 1e-12);
  EXPECT_NEAR(c.reTube, re, 1e-8);
  EXPECT_NEAR(w, 0.99472, 1e-5);
  // Friction: Blasius (Re below 20000) in the Fanning form, 4 f (L / D) per pass, two passes.
  const double f = 0.3164 / std::pow(re, 0.25) / 4;
  EXPECT_NEAR(c.ff, f, 1e-15);
  EXPECT_NEAR(c.dpFriction, head * 4 * f * (3 / 0.016) * 2, 1e-9);
  // Tube ends: area ratio 0.907 x 0.8^2; turbulent contraction polynomial and Borda-Carnot expansion.
  const double s = 0.907 * 0.64;
  const double kc = 1.888 * std::pow(s, 4) - 2.868 * std::pow(s, 3) + 0.812 * s * s - 0.412 * s + 0.58;
  const double entrance = kc + 1 - s * s, exit = s * s + (1 - s) * (1 - s) - 1;
  EXPECT_LT(exit, 0);  // the expansion recovers pressure
  EXPECT_NEAR(c.dpConcentrated, head * (entrance + exit) * 2, 1e-9);
  // One return bend of 1.5 velocity heads.
  EXPECT_NEAR(c.dpBend, head * 1.5, 1e-9);
  // Nozzles: 1.27324 m/s, Re 127070; inlet expansion with ratio 0.3, outlet contraction.
  const double wn = 0.01 / (pi / 4 * 0.01);
  const double headN = rho * wn * wn / 2;
  EXPECT_NEAR(c.vIn, wn, 1e-12);
  EXPECT_NEAR(c.reOut, rho * wn * 0.1 / mu, 1e-7);
  EXPECT_NEAR(c.dpIn, headN * (0.09 + 0.49 - 1), 1e-9);
  const double kcN = 1.888 * 0.0081 - 2.868 * 0.027 + 0.812 * 0.09 - 0.412 * 0.3 + 0.58;
  EXPECT_NEAR(c.dpOut, headN * (kcN + 1 - 0.09), 1e-9);
  EXPECT_NEAR(c.dpTot, c.dpFriction + c.dpConcentrated + c.dpBend + c.dpIn + c.dpOut, 1e-9);
  // Friction 5218 Pa, tube ends 438, bend 741, inlet nozzle -340 (recovery), outlet nozzle 1114.
  EXPECT_NEAR(c.dpTot, 7171.7, 0.1);

  // The correction factor scales the total only.
  DPTubeCall scaled;
  scaled.corr = 1.2;
  scaled.Run(*engine);
  EXPECT_NEAR(scaled.dpTot, 1.2 * c.dpTot, 1e-9);
  EXPECT_EQ(scaled.dpFriction, c.dpFriction);
}

TEST_F(PressureDrop, RisesWithVelocityAndPasses) {
  DPTubeCall base, faster, morePasses;
  faster.V = 0.015;
  morePasses.Np = 4;
  base.Run(*engine);
  faster.Run(*engine);
  morePasses.Run(*engine);
  EXPECT_GT(faster.dpTot, base.dpTot);
  EXPECT_GT(faster.dpFriction, base.dpFriction);
  EXPECT_GT(morePasses.dpTot, 2 * base.dpTot);  // twice the velocity over twice the path
  EXPECT_NEAR(morePasses.wTube, 2 * base.wTube, 1e-12);
  EXPECT_GT(morePasses.dpBend, base.dpBend);
  DPTubeCall onePass;
  onePass.Np = 1;
  onePass.Run(*engine);
  EXPECT_EQ(onePass.dpBend, 0);
}

TEST_F(PressureDrop, PropertiesFetchedWhenNotGiven) {
  DPTubeCall c;
  c.rho = NA;
  c.mu = NA;
  c.Run(*engine);
  ASSERT_EQ(c.lngErr, 0) << c.sErrMsg;
  EXPECT_DOUBLE_EQ(c.rho, CondModelFluid::BrineRho(20));
  EXPECT_DOUBLE_EQ(c.mu, 0.001);
  EXPECT_EQ(fluid->calls.size(), 2u);
}

TEST_F(PressureDrop, UnknownFrictionMethodKeepsTheFlowQuantitiesOnly) {
  DPTubeCall c;
  c.flag = 4;
  c.sErrMsg = "W0001_1_1_18/";
  c.Run(*engine);
  EXPECT_EQ(c.lngErr, 500000);
  EXPECT_EQ(c.sErrMsg, "W5002_4.0_-1E+35_18/");
  EXPECT_NEAR(c.wTube, 0.99472, 1e-5);
  EXPECT_GT(c.reTube, 0);
  EXPECT_EQ(c.ff, -1);
  EXPECT_EQ(c.dpTot, -1);
  EXPECT_EQ(c.vIn, -1);
}

TEST(LossCoefficients, ClampedAreaRatioIsReportedAsAPlainNumber) {
  vb::Long err = -1;
  std::string msg;
  const double ke = Get_KE(1000, 0.7, err, msg);
  vb::Long err2 = -1;
  std::string msg2;
  EXPECT_EQ(ke, Get_KE(1000, 0.6, err2, msg2));
  EXPECT_EQ(msg, "W0028_0.7_0.6_18/");
  msg.clear();
  Get_KE_OUT(1000, 0.97, err, msg);
  EXPECT_EQ(msg, "W0029_0.97_0.95_18/");
  EXPECT_EQ(err, 0);
  // Turbulent: no table, no clamp.
  msg.clear();
  EXPECT_DOUBLE_EQ(Get_KE(5000, 0.7, err, msg), 0.09);
  EXPECT_EQ(msg, "");
}

// A condensing set filled by hand: vapour 60 kg/m3, liquid 1100 kg/m3.
void FillCondensingSet() {
  auto& p = PelnaGlobals().CondPhysProp;
  p.RhoVap = 60;
  p.RhoVapIn = 56;
  p.MuVap = 1.3e-5;
  p.MuVapIn = 1.35e-5;
  p.RhoLiq = 1100;
  p.MuLiq = 1.6e-4;
}

CondShellGeometry Shell() {
  CondShellGeometry s;
  s.DIshell = 0.4;
  s.NTUBES = 150;
  s.TubePitch = 0.025;
  s.FAreaBaffle = 0.2;
  s.RefNozzleDistance = 0.1;
  return s;
}

TEST_F(PressureDrop, CondensingShellSide) {
  FillCondensingSet();
  NozzleData nz;
  nz.Din = 0.08;
  nz.Dout = 0.04;
  DPResults dp;
  CondShellGeometry shell = Shell();
  Get_DPSHELL(0.5, 1e6, 0.019, shell, 3, 0.1, 1, 1, 0, nz, dp, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(dp.DPShell, 0);  // no baffles
  EXPECT_NEAR(nz.VelIn, 0.5 / (3.1415926 / 4 * 0.0064 * 56), 1e-12);
  EXPECT_NEAR(nz.VelOut, 0.5 / (3.1415926 / 4 * 0.0016 * 1100), 1e-12);
  // Without a pool the liquid leaves through an area ratio of 0.25.
  double K = 0;
  vb::Long e = 0;
  std::string m;
  EXPECT_NEAR(dp.DPNozzleOut, Get_DPnozzle_OUT(nz.ReyOut, nz.VelOut, 1100, 0.25, K, e, m), 1e-9);
  EXPECT_GT(dp.DPTot, 0);
  const double withoutBaffles = dp.DPTot;
  // Baffles add their windows; more refrigerant, more pressure drop.
  shell.BaffleNumber = 3;
  Get_DPSHELL(0.5, 1e6, 0.019, shell, 3, 0.1, 1, 1, 0, nz, dp, lngErr, sErrMsg);
  EXPECT_GT(dp.DPShell, 0);
  EXPECT_NEAR(dp.DPTot, withoutBaffles + dp.DPShell, 1e-9);
  const double atHalf = dp.DPTot;
  Get_DPSHELL(0.8, 1e6, 0.019, shell, 3, 0.1, 1, 1, 0, nz, dp, lngErr, sErrMsg);
  EXPECT_GT(dp.DPTot, atHalf);
}

TEST_F(PressureDrop, DesuperheaterShellSide) {
  CondFluidProperties vap;
  vap.RhoVapIn = 50;
  vap.RhoVap = 56;
  vap.MuVapIn = 1.4e-5;
  vap.MuVap = 1.35e-5;
  NozzleData nz;
  nz.Din = 0.05;
  nz.Dout = 0.05;
  DPResults dp;
  CondShellGeometry shell = Shell();
  shell.BaffleNumber = 4;
  shell.BaffleSpacing = 0.5;
  Get_DPSHELL_1PH(0.5, 0, 0.019, 0.016, shell, 3, 0.1, 1, nz, dp, vap, 1, 1, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(dp.DPShell, 0);
  EXPECT_NEAR(dp.DPTot, dp.DPNozzleIn + dp.DPShell + dp.DPNozzleOut, 1e-9);
  // Baffles need the Kern method.
  sErrMsg = "W0001_1_1_18/";
  Get_DPSHELL_1PH(0.5, 0, 0.019, 0.016, shell, 3, 0.1, 1, nz, dp, vap, 1, 2, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5101_2.0_-1E+35_18/");
  // Without baffles the method is not asked.
  shell.BaffleNumber = 0;
  Get_DPSHELL_1PH(0.5, 0, 0.019, 0.016, shell, 3, 0.1, 1, nz, dp, vap, 1, 2, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(dp.DPShell, 0);
  // Exactly 35 m/s in the outlet nozzle blocks.
  const double mAt35 = 35 * 56 * 3.1415926 / 4 * 0.0025;
  Get_DPSHELL_1PH(mAt35, 0, 0.019, 0.016, shell, 3, 0.1, 1, nz, dp, vap, 1, 1, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5608_35.00_-1E+35_16/");
}

}  // namespace
