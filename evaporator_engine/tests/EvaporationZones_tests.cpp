// The two zones of the refrigerant path, called directly on a dry-expansion model a maker could
// build (205 mm shell, 100 plain copper tubes of 12.7 mm on a 16 mm triangular pitch, 2.5 m, two
// refrigerant passes, 15 baffles) with water 12 -> 7 degC cooled by R134a evaporating at 2 degC,
// from the property component of the program folder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "../../engine_common/tests/shell_side_fixture.h"
#include "EvapTestSupport.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mPhysProp.h"

namespace {

using namespace morvi_test;
using morvi::suph::Asuph;
using morvi::suph::DPsuph;
using morvi::suph::DTML;
using morvi::suph::Hsuph;
using morvi::suph::Ki;
using morvi::suph::Lsuph;
using morvi::suph::mRef;
using morvi::suph::Qsuph;
using morvi::suph::tDewP;
using morvi::suph::tSecDew;

class EvaporationZones : public EngineTest {
 protected:
  void SetUp() override {
    UseComponent(kR134a, kWater);
    tube.Droot = tube.Do = 0.0127;
    tube.SextM = 0.0399;
    tube.SintM = 0.03487;
    tube.LT = 2.5;
    tube.DL = 0.1;
    tube.Conductivity = 380;
    tube.IntFin[0] = tube.IntFin[1] = 0.0111;  // smooth bore
    baffles.Db = 0.2015;
    baffles.Dhole = 0.0131;
    baffles.Hw = 0.05;
    baffles.Nb = 15;
    baffles.L1 = 0.12, baffles.L2 = 0.10, baffles.L3 = 0.14, baffles.L4 = 0.10, baffles.L5 = 0.12;
    baffles.Lpl = 0.016 / 2;  // the pass lane counts half for heat transfer
    baffles.Tb = 0.005;
    shell.Nt = 100, shell.Ntw = 22, shell.Nss = 1, shell.Spare3 = 1, shell.Dotl = 0.195, shell.PassLanes = 1;
    vb::Long e = 0;
    std::string m;
    st::Get_GeometricDataShellSide(shellside::MathObject(), 0, 1, tube, baffles, shell, pitch, e, m);
    ASSERT_EQ(e, 0) << m;
    sw.Layout = 1;
    sw.FlowArrangement = 1;
    sw.FlagALFAIgas = 1;
    sec.wTi = 12, sec.wTu = 7, sec.wMV = 0.00477, sec.BrineCode = kWater, sec.NPBRINE = 1;
    ref.NPRef = 2;
    Evaporate(5);
  }

  // The refrigerant set at 2 degC dew with `superheat`, liquid condensed at 40 degC subcooled 3 K.
  void Evaporate(double superheat) {
    double tdew = 2, dts = superheat, tc = 40, dtsc = 3, xi = -1, dp1 = 0, dp2 = 0;
    vb::Integer mode = 1;
    refProps = st::FluidProperties{};
    refProps.lngCode = kR134a;
    vb::Long e = 0;
    std::string m;
    st::CalculateRPP(tdew, dts, tc, dtsc, xi, dp1, dp2, refProps, e, m, mode);
    ASSERT_EQ(e, 0) << m;
    ref.rTdew = tdew;
    ref.rDTsuph = superheat;
    ref.Hin = refProps.Hin;
    ref.RefCode = kR134a;
  }

  com::Array<double> Superheat(double Q = 100000, double wTuCur = 7) {
    auto r = morvi::SuphZoneResult();
    sErrMsg.clear();
    engine->Calculate_Superheating(0.5, 0.054, ref, sec, sw, shell, tube, pitch, baffles, secProps, refProps, true,
                                   false, Q, 2.0, wTuCur, 0, 0, r, lngErr, sErrMsg);
    return r;
  }

  double SatVapourEnthalpy(double p) {
    return st::GetPhysProp(st::MorviGlobals(), st::PhysPropCode::EnthalpyVap, vb::NotAvailableDbl, vb::CSng(p),
                           st::kVapourState, kRefSide);
  }

  st::ExtTubeGeometry tube;
  st::BaffleGeometry baffles;
  st::ShellGeometry shell;
  st::TubePitchData pitch{0.205, 0.016, 0.866 * 0.016, 0.016};
  morvi::ModelSwitches sw;
  morvi::RefRatingData ref;
  morvi::SecRatingData sec;
  st::FluidProperties secProps, refProps;
};

// A rating keeps the secondary fluid at the zone's end, with its Bell-Delaware terms, over all its
// passes and the probes of its scan: a zone with the kept record gives what one without it gives,
// whatever the duty, the inlet or the flow of the calls before.
TEST_F(EvaporationZones, AKeptShellSideAtTheZonesEndGivesTheFreshZone) {
  struct Case {
    double Q, wTi, wMV;
  };
  const Case cases[] = {
      {100000, 12, 0.00477}, {80000, 12, 0.00477},  // another duty: the same end, kept
      {100000, 14, 0.00477},                        // another inlet
      {100000, 14, 0.006},                          // another flow
      {100000, 12, 0.00477},
  };
  st::ShellSideBulk kept;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Q << " " << c.wTi << " " << c.wMV);
    sec.wTi = c.wTi, sec.wMV = c.wMV;
    const auto zone = [&](st::ShellSideBulk* with) {
      auto r = morvi::SuphZoneResult();
      sErrMsg.clear();
      secProps = st::FluidProperties{};
      engine->Calculate_Superheating(0.5, 0.054, ref, sec, sw, shell, tube, pitch, baffles, secProps, refProps, true,
                                     false, c.Q, 2.0, 7, 0, 0, r, lngErr, sErrMsg, with);
      EXPECT_EQ(lngErr, 0) << sErrMsg;
      return std::make_tuple(r, secProps.RhoSec, secProps.CpSec, secProps.MuSec, sErrMsg);
    };
    const auto [withKept, rho1, cp1, mu1, list1] = zone(&kept);
    const auto [fresh, rho2, cp2, mu2, list2] = zone(nullptr);
    for (int i = withKept.LBound(); i <= withKept.UBound(); ++i) EXPECT_EQ(withKept(i), fresh(i)) << i;
    EXPECT_EQ(rho1, rho2);
    EXPECT_EQ(cp1, cp2);
    EXPECT_EQ(mu1, mu2);
    EXPECT_EQ(list1, list2);
  }
}

TEST_F(EvaporationZones, SuperheatingZoneIsABalancedHeatExchanger) {
  const auto r = Superheat();
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  // The refrigerant flow carries the whole duty from the valve to the superheated outlet.
  EXPECT_NEAR(r(mRef) * (r(Hsuph) - ref.Hin), 100000, 1e-6);
  EXPECT_GT(r(mRef), 0.4);  // about 0.6 kg/s of R134a for 100 kW
  EXPECT_LT(r(mRef), 0.9);
  // The zone's duty is the flow times the rise from saturated vapour at the dew point (whose
  // pressure the zone converges to 0.015 %, a few parts in ten thousand of the duty).
  const double hV = SatVapourEnthalpy(refProps.Pdew + r(DPsuph));
  EXPECT_NEAR(r(Qsuph), r(mRef) * (r(Hsuph) - hV), 1e-3 * r(Qsuph));
  EXPECT_GT(r(Qsuph), 0.01 * 100000);
  EXPECT_LT(r(Qsuph), 0.1 * 100000);
  // The water gives it up between its inlet and the dew point.
  EXPECT_NEAR(r(tSecDew), sec.wTi - r(Qsuph) / (secProps.RhoSec * sec.wMV * secProps.CpSec), 1e-9);
  EXPECT_LT(r(tSecDew), sec.wTi);
  EXPECT_GT(r(tSecDew), sec.wTu);
  // The dew point lies at a higher pressure than the outlet, so its temperature is above 2 degC.
  EXPECT_GT(r(DPsuph), 0);
  EXPECT_GT(r(tDewP), 2.0);
  EXPECT_LT(r(tDewP), 2.5);
  // The mean difference lies between the end differences; area and length follow from Q = K A DTML.
  const double dtOut = sec.wTi - 7.0, dtDew = r(tSecDew) - r(tDewP);
  EXPECT_GT(r(DTML), std::min(dtOut, dtDew));
  EXPECT_LT(r(DTML), std::max(dtOut, dtDew));
  EXPECT_NEAR(r(Qsuph), r(Ki) * r(Asuph) * r(DTML), 1e-6 * r(Qsuph));
  EXPECT_NEAR(r(Lsuph), r(Asuph) / tube.SintM / (shell.Nt / ref.NPRef), 1e-12);
  EXPECT_GT(r(Lsuph), 0);
  EXPECT_LT(r(Lsuph), tube.LT);
  // The overall coefficient is below the smaller of the two film coefficients.
  EXPECT_LT(r(Ki), std::min(r(morvi::suph::AlphaTube), r(morvi::suph::AlphaShell) * tube.SextM / tube.SintM));
  EXPECT_EQ(r(morvi::suph::kUpper), 0);
}

TEST_F(EvaporationZones, SuperheatingZoneGrowsWithSuperheat) {
  double previous = 0, previousQ = 0;
  for (double superheat : {2.0, 4.0, 6.0, 8.0}) {
    Evaporate(superheat);
    const auto r = Superheat();
    ASSERT_EQ(lngErr, 0) << superheat << " " << sErrMsg;
    EXPECT_GT(r(Lsuph), previous) << superheat;
    EXPECT_GT(r(Qsuph), previousQ) << superheat;
    previous = r(Lsuph), previousQ = r(Qsuph);
  }
}

TEST_F(EvaporationZones, SuperheatingZoneEdges) {
  // No superheat to speak of: no duty, a stub of 1 mm with its pressure drop still computed.
  Evaporate(0.05);
  auto r = Superheat();
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(r(Qsuph), 0);
  EXPECT_EQ(r(Lsuph), 0.001);
  EXPECT_GT(r(DTML), 0);
  EXPECT_GT(r(Ki), 0);
  EXPECT_GT(r(DPsuph), 0);  // the entrance and outlet connection remain

  // A zone that needs a whole tube blocks with W5509 and returns nothing.
  Evaporate(5);
  const double lsuph = Superheat()(Lsuph);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  tube.LT = lsuph * 0.999;  // the found length no longer fits in one tube
  r = Superheat();
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg.rfind("W5509_", 0), 0u) << sErrMsg;
  EXPECT_EQ(std::count(sErrMsg.begin(), sErrMsg.end(), '/'), 1) << sErrMsg;  // the list holds only it
  for (int k = 0; k <= morvi::suph::kUpper; ++k) EXPECT_EQ(r(k), 0) << k;

  // A callee's failure ends the zone with its status: a shell-side method that does not exist.
  tube.LT = 2.5;
  sw.FlagALFAE = 7;
  r = Superheat();
  EXPECT_EQ(lngErr, 500000);
  EXPECT_NE(sErrMsg.find("W5501"), std::string::npos) << sErrMsg;
  for (int k = 0; k <= morvi::suph::kUpper; ++k) EXPECT_EQ(r(k), 0) << k;
}

TEST_F(EvaporationZones, EvaporationStartsAboveTheOutletPressure) {
  const auto s = Superheat();
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  st::TubeGeometry fin;
  fin.DIbase = fin.DItip = 0.0111;
  const double Levap = tube.LT * ref.NPRef - s(Lsuph);
  const double bend = baffles.Db / 4 / tube.Do;
  auto evap = [&](const st::FluidProperties& props, double& x, double& t) {
    auto dp = morvi::DP2phResult();
    sErrMsg.clear();
    engine->Calculate_EvapStarting(s(DPsuph), Levap, 1, ref.NPRef, bend, s(mRef), s(morvi::suph::G), props, fin,
                                   0.028, 0.5, 0, sw, 1, pitch.Pitch, 1, 0, dp, x, t, lngErr, sErrMsg);
    return dp;
  };
  double x = -1, t = -99;
  const auto dp = evap(refProps, x, t);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(dp(0), 0);
  // A pure refrigerant evaporates at a higher temperature where the pressure is higher.
  EXPECT_GT(t, 2.0);
  EXPECT_LT(t, 6.0);
  // More pressure at the start: more of the liquid stays liquid after the valve.
  EXPECT_GT(x, 0);
  EXPECT_LT(x, refProps.Xi);
  EXPECT_GT(x, 0.5 * refProps.Xi);

  // An inlet enthalpy below saturated liquid cannot give a negative quality: 0.01.
  st::FluidProperties cold = refProps;
  cold.Hin = refProps.Hliq - 30000;
  double x2 = -1, t2 = -99;
  evap(cold, x2, t2);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(x2, 0.01);
  EXPECT_GT(t2, 2.0);
}

}  // namespace
