// The evaporator engine's property sets against a small analytic fluid standing in for the property
// component, so that every field can be checked against the formula that produced it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <cmath>
#include <vector>

#include "com/object.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/format.h"

namespace {

using st::FluidProperties;
using st::PhysPropCode;

// A zeotropic model fluid: dew line ln p = 21 - 2400 / (t + 273.15) (p in Pa), bubble line `glide` K
// below the dew line at the same pressure; liquid enthalpy 1400 t + 200000 J/kg, vapour enthalpy
// 400000 + 600 t J/kg; linear properties in t so that every value identifies its state.
class ModelFluid : public com::Dispatch<ModelFluid> {
 public:
  static constexpr std::string_view kClassName = "ModelFluid";
  static const com::MethodTable<ModelFluid>& Methods() {
    static const com::MethodTable<ModelFluid> t = [] {
      com::MethodTable<ModelFluid> m;
      m.Add("GetPhysProp", &ModelFluid::GetPhysProp).Add("Get2phData", &ModelFluid::Get2phData);
      return m;
    }();
    return t;
  }

  double glide = 0;
  double tcrit = 101.0;
  int32_t raiseOnCall = -1;  // the call number that raises "fluid not set"
  bool noLineAboveCritical = false;  // a saturation pressure above tcrit is refused, as the component does
  // The top of the saturated table of a blend whose critical point lies beyond it: the saturation
  // pressure above it is refused, and so is the saturation temperature of a pressure beyond it;
  // the highest saturation temperature (code 21) is tSatMax.
  double tSatMax = std::numeric_limits<double>::infinity();
  std::vector<vb::Integer> sides;
  int calls = 0;

  static double DewT(double p) { return 2400 / (21 - std::log(p)) - 273.15; }
  static double DewP(double t) { return std::exp(21 - 2400 / (t + 273.15)); }
  double BubT(double p) const { return DewT(p) - glide; }
  double BubP(double t) const { return DewP(t + glide); }
  static double Hl(double t) { return 1400 * t + 200000; }
  static double Hv(double t) { return 400000 + 600 * t; }

  double GetPhysProp(vb::Long code, vb::Single& t, vb::Single& p, vb::Single& state, vb::Integer& side,
                     std::string& err) {
    if (++calls == raiseOnCall) vb::Raise(static_cast<int32_t>(0x80040406u), "Fluid not set");
    sides.push_back(side);
    const bool hasT = t != vb::NotAvailable, hasP = p != vb::NotAvailable;
    const bool vapour = state == 1;
    const bool twoPhase = state > 0 && state < 1;
    // The temperature of the phase asked for.
    auto phaseT = [&](bool vap) { return hasT ? double(t) : (vap ? DewT(p) : BubT(p)); };
    switch (static_cast<PhysPropCode>(code)) {
      case PhysPropCode::SatPressure:
        if (noLineAboveCritical && t > tcrit) vb::Raise(static_cast<int32_t>(0x800403FCu), "invalid property");
        if (t > tSatMax + 1e-4) vb::Raise(static_cast<int32_t>(0x800403FCu), "invalid property");
        return vapour ? DewP(t) : BubP(t);
      case PhysPropCode::SatTemperature: {
        const double ts = twoPhase ? BubT(p) + state * glide : (vapour ? DewT(p) : BubT(p));  // linear glide
        if (ts > tSatMax + 1e-4) vb::Raise(static_cast<int32_t>(0x800403FCu), "invalid property");
        return ts;
      }
      case PhysPropCode::HighestSatTemperature: return std::min(tSatMax, tcrit);
      case PhysPropCode::DensityLiq: return 1300 - 3 * phaseT(false);
      case PhysPropCode::DensityVap: return 10 + 0.5 * phaseT(true) + (hasP && hasT ? p / 1e5 : 0);
      case PhysPropCode::ConductivityLiq: return 0.09;
      case PhysPropCode::ConductivityVap: return 0.012;
      case PhysPropCode::CpLiq: return 1400;
      case PhysPropCode::CpVap: return 900 + phaseT(true);
      case PhysPropCode::ViscosityLiq: return 0.25;
      case PhysPropCode::ViscosityVap: return 0.012;
      case PhysPropCode::SurfaceTension: return 0.011;
      case PhysPropCode::EnthalpyLiq: return Hl(phaseT(false));
      case PhysPropCode::EnthalpyVap: return hasT && hasP ? Hv(DewT(p)) + 900 * (t - DewT(p)) : Hv(phaseT(true));
      case PhysPropCode::MolarMass: return 102.03;
      case PhysPropCode::CriticalPressure: return 4.06e6;
      case PhysPropCode::CriticalTemperature: return tcrit;
      case PhysPropCode::TemperatureGlide: return glide;
      case PhysPropCode::FreezingTemperature: return -103.3;
      default: vb::Raise(static_cast<int32_t>(0x800403FCu));
    }
  }

  void Get2phData(double& t, double& p, double& x, vb::Integer& side, com::Array<vb::Long>& codes,
                  com::Array<double>& values) {
    for (int32_t i = codes.LBound(); i <= codes.UBound(); ++i) {
      vb::Single tt = static_cast<vb::Single>(t), pp = vb::NotAvailable;
      vb::Single state = codes(i) == 3 || codes(i) == 5 || codes(i) == 7 || codes(i) == 9 ? 1.0f : 0.0f;
      std::string e;
      values(i) = GetPhysProp(codes(i), tt, pp, state, side, e);
    }
  }
};

class PropertySets : public ::testing::Test {
 protected:
  void SetUp() override {
    fluid = std::make_shared<ModelFluid>();
    auto& g = st::MorviGlobals();
    g.oPhysPropCalculator = fluid;
    g.boCASFluid = true;
    g.FluidProperties = FluidProperties{};
  }
  void TearDown() override { st::MorviGlobals().oPhysPropCalculator.reset(); }

  // CalculateRPP with an evaporating duty at tdew, liquid line at 40 degC with 5 K subcooling.
  void Evaporate(FluidProperties& r, double tdew, vb::Integer mode, double xi = -1, double dpvap = 0,
                 double dpsuph = 0) {
    double dt = 5, tc = 40, sub = 5;
    vb::Integer m = mode;
    st::CalculateRPP(tdew, dt, tc, sub, xi, dpvap, dpsuph, r, lngErr, sErrMsg, m);
  }

  std::shared_ptr<ModelFluid> fluid;
  vb::Long lngErr = -1;
  std::string sErrMsg;
};

TEST_F(PropertySets, EvaporatingSetIsConsistentWithTheFluid) {
  FluidProperties r;
  r.lngCode = 1;
  fluid->glide = 4;
  Evaporate(r, -5, 1);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_DOUBLE_EQ(r.Pdew, ModelFluid::DewP(-5));
  EXPECT_LE(r.Tbub, r.Tdew);
  EXPECT_NEAR(r.TemperatureGlide, r.Tdew - r.Tbub, 1e-9);  // replaced by the difference at the end
  EXPECT_DOUBLE_EQ(r.Hlv, r.Hvap - r.Hliq);
  // The expansion keeps the enthalpy of the subcooled liquid at 35 degC.
  EXPECT_NEAR(r.Hin, ModelFluid::Hl(35), 1e-6);
  EXPECT_NEAR(r.Xi, (r.Hin - r.Hliq) / (r.Hvap - r.Hliq), 1e-12);
  EXPECT_GT(r.Xi, 0);
  EXPECT_LT(r.Xi, 1);
  EXPECT_GT(r.Tin, r.Tbub);  // a two-phase inlet lies inside the glide
  EXPECT_LT(r.Tin, r.Tdew);
  EXPECT_DOUBLE_EQ(r.Tout, r.Tdew + 5);
  EXPECT_GT(r.HSuph1, r.Hvap);  // superheated vapour holds more enthalpy than saturated
  EXPECT_DOUBLE_EQ(r.HSuph2, r.HSuph1);  // no superheating pressure drop: a copy
  EXPECT_DOUBLE_EQ(r.MuLiq, 0.25 / 1000);
  EXPECT_DOUBLE_EQ(r.MuVapIn, 0.012 / 1000);
  EXPECT_DOUBLE_EQ(r.Pin, r.Pdew);
  EXPECT_DOUBLE_EQ(r.XinP, r.Xi);
  EXPECT_DOUBLE_EQ(r.CriticalTemperature, 101.0);
  // Pressures travel as Singles, so states read back within a few mJ/kg.
  EXPECT_NEAR(r.HliqRef, ModelFluid::Hl(35), 0.01);
  for (vb::Integer side : fluid->sides) EXPECT_EQ(side, st::kTubeSide);
}

TEST_F(PropertySets, PressureDropsMoveTheInletAndOutletStates) {
  FluidProperties r;
  Evaporate(r, 0, 1, -1, 20000, 15000);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_DOUBLE_EQ(r.Pin, r.Pdew + 20000);
  EXPECT_GT(r.TinP, r.Tin);  // higher pressure, higher saturation temperature
  EXPECT_LT(r.XinP, r.Xi);   // the same enthalpy is less vapour at the higher pressure
  EXPECT_DOUBLE_EQ(r.Pout, r.Pdew - 15000);
  EXPECT_NE(r.RhoSuph2, r.RhoSuph1);
  EXPECT_LT(r.HSuph1, r.HSuph2);  // same temperature, lower pressure: further from saturation
}

TEST_F(PropertySets, GivenInletQualityMixesThePhases) {
  FluidProperties r;
  Evaporate(r, 0, 1, 0.25);
  ASSERT_EQ(lngErr, 0);
  EXPECT_DOUBLE_EQ(r.Xi, 0.25);
  EXPECT_NEAR(r.Hin, 0.75 * r.Hliq + 0.25 * r.Hvap, 1e-6);
}

TEST_F(PropertySets, ModeOtherThanOneRefreshesOnlyTheStatePart) {
  FluidProperties r;
  Evaporate(r, -5, 1);
  const FluidProperties first = r;
  fluid->tcrit = 55;  // a constant that only the full set reads
  Evaporate(r, 2, 0);
  ASSERT_EQ(lngErr, 0);
  EXPECT_DOUBLE_EQ(r.Tdew, 2);
  EXPECT_GT(r.Pdew, first.Pdew);
  EXPECT_DOUBLE_EQ(r.CriticalTemperature, first.CriticalTemperature);
  EXPECT_DOUBLE_EQ(r.RhoLiq, first.RhoLiq);
  EXPECT_DOUBLE_EQ(r.Hin, first.Hin);  // the liquid-line enthalpy stays
  EXPECT_DOUBLE_EQ(r.RhoSuph2, first.RhoSuph2);
  EXPECT_NE(r.RhoSuph1, first.RhoSuph1);
}

TEST_F(PropertySets, CondensingAboveTheCriticalPointBlocks) {
  struct Case { double tcrit; double tc; bool blocks; const char* limit; };
  // The condensing dew temperature is the liquid line's 40 degC bubble temperature raised by the glide.
  for (const Case& c : {Case{40.0, 40, false, ""}, Case{39.9999, 40, true, "39.9999"}, Case{30, 40, true, "30.00"}}) {
    fluid->tcrit = c.tcrit;
    FluidProperties r;
    sErrMsg = "W0100_1_1_18/";
    Evaporate(r, -5, 1);
    if (c.blocks) {
      EXPECT_EQ(lngErr, 500000) << c.tcrit;
      // The limit with its own digits: 39.9999 is not written as the 40.00 it is below.
      EXPECT_EQ(sErrMsg, std::string("W5830_40.00_") + c.limit + "_1/");
    } else {
      EXPECT_EQ(lngErr, 0) << c.tcrit;
    }
  }
}

// A temperature above the critical one has no saturation line, and the component refuses it: the
// set says which temperature lies above the critical one (W5830) instead of the component's error.
TEST_F(PropertySets, ATemperatureAboveTheCriticalPointIsNamedWhereTheComponentRefusesIt) {
  fluid->noLineAboveCritical = true;
  fluid->tcrit = 30;
  struct Case {
    double tdew, tcbub;
    const char* list;
  };
  for (const Case& c : {Case{-5, 40, "W5830_40.00_30.00_1/"}, Case{35, 45, "W5830_35.00_30.00_1/"}}) {
    SCOPED_TRACE(c.list);
    FluidProperties r;
    double tdew = c.tdew, dt = 5, tc = c.tcbub, sub = 5, xi = -1, dpvap = 0, dpsuph = 0;
    vb::Integer mode = 1;
    st::CalculateRPP(tdew, dt, tc, sub, xi, dpvap, dpsuph, r, lngErr, sErrMsg, mode);
    EXPECT_EQ(lngErr, 500000);
    EXPECT_EQ(sErrMsg, c.list);
  }
  // Below the critical temperature a refusal is the component's own error.
  fluid->tcrit = 101;
  fluid->raiseOnCall = fluid->calls + 1;  // the dew pressure, the set's first query
  FluidProperties r;
  Evaporate(r, -5, 1);
  EXPECT_EQ(lngErr, 1030);
}

// A blend whose saturated table ends short of its (pseudo-)critical temperature: the component
// refuses the saturation pressure above the table's last temperature (72 degC here, the critical
// temperature 84.1 degC) and the saturation temperature of any pressure beyond the table, and
// answers 72 degC as the highest saturation temperature it has. A temperature of the set above it
// is W5830 quoting that limit instead of the component's error.
TEST_F(PropertySets, ATemperatureAboveABlendsTableIsNamedWhereTheComponentRefusesIt) {
  fluid->tcrit = 84.1;
  fluid->tSatMax = 72;
  struct Case {
    double tdew, tcbub;
    const char* list;
  };
  for (const Case& c : {Case{-5, 75, "W5830_75.00_72.00_1/"}, Case{73, 80, "W5830_73.00_72.00_1/"}}) {
    SCOPED_TRACE(c.list);
    FluidProperties r;
    double tdew = c.tdew, dt = 5, tc = c.tcbub, sub = 5, xi = -1, dpvap = 0, dpsuph = 0;
    vb::Integer mode = 1;
    lngErr = 0;
    sErrMsg = "";
    st::CalculateRPP(tdew, dt, tc, sub, xi, dpvap, dpsuph, r, lngErr, sErrMsg, mode);
    EXPECT_EQ(lngErr, 500000);
    EXPECT_EQ(sErrMsg, c.list);
  }
  FluidProperties r;
  lngErr = 0;
  Evaporate(r, -5, 1);  // a liquid line at 40 degC, inside the table
  EXPECT_EQ(lngErr, 0) << sErrMsg;
}

TEST_F(PropertySets, ComponentErrorsArriveWithTheProcedureName) {
  fluid->raiseOnCall = 3;
  FluidProperties r;
  sErrMsg = "W0100_1_1_18/";
  Evaporate(r, -5, 1);
  EXPECT_EQ(lngErr, 1030);
  EXPECT_EQ(sErrMsg, "[VORTAX.DLL] Fluid not set!\r\nCalculateRPP");
  EXPECT_NE(r.Pdew, 0);  // what was written before the failure stays
}

TEST_F(PropertySets, FloodedSetUsesTheShellSideAndLeavesTheVapourStates) {
  FluidProperties r;
  r.HSuph1 = 123;
  double tdew = -5, dt = 5, tc = 40, sub = 5, xi = -1, dpv = 0, dps = 0;
  vb::Integer mode = 1;
  st::CalculateRPP_FLOOD(tdew, dt, tc, sub, xi, dpv, dps, r, lngErr, sErrMsg, mode);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_DOUBLE_EQ(r.HSuph1, 123);
  for (vb::Integer side : fluid->sides) EXPECT_EQ(side, st::kShellSide);
  EXPECT_NEAR(r.HliqRef, ModelFluid::Hl(35), 0.01);  // always at 35 degC
  EXPECT_NEAR(r.RhoVapIn, 10 + 0.5 * ModelFluid::DewT(r.Pin), 1e-5);
}

TEST_F(PropertySets, TheoreticalInletQualityIsTheFlashOfTheLiquidLine) {
  double tdew = -10, tc = 30, sub = 0;
  const double x = st::Get_Xi_Theo_ZW(tdew, tc, sub, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0);
  const double p = ModelFluid::DewP(-10);
  EXPECT_NEAR(x, (ModelFluid::Hl(30) - ModelFluid::Hl(ModelFluid::DewT(p))) / (ModelFluid::Hv(-10) - ModelFluid::Hl(-10)), 1e-7);
}

TEST_F(PropertySets, CondensingSetFollowsTheLiquidDownToTheSubcooledState) {
  FluidProperties r;
  r.lngCode = 46;
  double tdew = 40, dtsuph = 20, dtsubc = 3, pmax = 2.5e6, dpsuph = 0, dpcon = 10000;
  vb::Integer mode = 1;
  st::CalculateRPP_CO(tdew, dtsuph, dtsubc, pmax, dpsuph, dpcon, r, lngErr, sErrMsg, mode);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_DOUBLE_EQ(r.Pout, r.Pcond - 10000);
  EXPECT_LT(r.TbubOut, r.Tbub);  // lower pressure at the end of condensation
  EXPECT_DOUBLE_EQ(r.Tsubc, r.TbubOut - 3);
  EXPECT_LT(r.HSubc, r.HLiqOut);
  EXPECT_DOUBLE_EQ(r.Tin, 60);
  EXPECT_GT(r.HVapIn, r.Hvap);
  EXPECT_DOUBLE_EQ(r.HSuph1, r.HVapIn);  // no vapour pressure drop: a copy
  EXPECT_DOUBLE_EQ(r.Sigma, 0.081 - 0.0002 * 40);  // water's own surface tension fit
  EXPECT_DOUBLE_EQ(r.SigmaOut, r.Sigma);
  EXPECT_NEAR(r.TdewPmax, ModelFluid::DewT(2.5e6), 1e-3);
}

TEST_F(PropertySets, DesuperheatingAndSinglePhaseSets) {
  FluidProperties r;
  double tin = 80, tout = 50, pin = 1.6e6, dp = 0;
  vb::Integer mode = 1, side = 1, unused = 1;
  st::CalculateRPP_DESUP(tin, tout, pin, dp, r, lngErr, sErrMsg, mode);
  ASSERT_EQ(lngErr, 0);
  EXPECT_NEAR(r.Hlv, 900 * 30, 1e-6);  // the vapour's heat between the two temperatures
  EXPECT_NEAR(r.Tdew, ModelFluid::DewT(1.6e6), 1e-3);

  FluidProperties user;
  user.lngCode = 9999;
  user.RhoSec = 1.0;
  st::CalculateRPP_MONOPHASE(tin, tout, user, lngErr, sErrMsg, side, unused);
  EXPECT_DOUBLE_EQ(user.RhoSec, 1.0);  // the user's own fluid is not looked up
  st::CalculateRPP_MONOPHASE(tin, tout, r, lngErr, sErrMsg, side, unused);
  EXPECT_DOUBLE_EQ(r.RhoSec, 1300 - 3 * 65.0);
  EXPECT_EQ(fluid->sides.back(), 1);
}

TEST(IsCASFluid, OnlyListedCodesWithThePolynomialOptionLeaveTheComponent) {
  struct Case { vb::Single poly; vb::Long code; bool cas; };
  const Case cases[] = {{1, 1004, false}, {1, 100, true}, {1, 4, true}, {1, 8, true},
                        {0, 1004, true},  {-1, 48, true}, {0.5f, 5130, false}};
  for (const Case& c : cases) EXPECT_EQ(st::IsCASFluid(c.poly, c.code), c.cas) << c.poly << " " << c.code;
}

TEST_F(PropertySets, OneValueWrappersAnswerFromTheComponent) {
  st::MorviGlobals().boCASFluid = false;
  fluid->glide = 3;
  FluidProperties r;
  Evaporate(r, -5, 1);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(r.Tdew - r.Tbub, 3, 1e-3);
  EXPECT_GT(r.Hlv, 0);
  EXPECT_GT(r.Xi, 0);
}

}  // namespace
