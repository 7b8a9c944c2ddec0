// The property tables of the refrigerant-property calculator by name: the evaporating and the
// condensing refrigerant and a secondary fluid, each consistent in itself and with the fluid.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "EvapTestSupport.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mPhysProp.h"
#include "morvi/EvapSlots.h"

namespace {

using namespace morvi_test;
using C = st::PhysPropCode;
namespace E = morvi::EvapFluidPropRes;
namespace K = morvi::InsideCondFluidPropRes;
namespace B = morvi::BrinePropRes;

class PropertySets : public EngineTest {
 protected:
  com::Array<vb::Single> Evaporating(vb::Long code, vb::Single tdew, vb::Single dtsuph, vb::Single tcbub,
                                     vb::Single dtsubc, vb::Single xi, vb::Single dpvap, vb::Single dpsuph) {
    com::Array<vb::Single> res(1, 3);  // resized by the method
    vb::Single poly = 0;
    com::Call(*engine, "CalculateEvaporatingFluidProperties", tdew, dtsuph, tcbub, dtsubc, xi, dpvap, dpsuph, poly,
              code, res, lngErr, sErrMsg);
    return res;
  }
  com::Array<vb::Single> Condensing(vb::Long code, vb::Single tdew, vb::Single dtsubc, vb::Single dtsuph,
                                    vb::Single dpsuph, vb::Single dpcon) {
    com::Array<vb::Single> res;
    vb::Single poly = 0, pmax = 2e6f;
    com::Call(*engine, "CalculateCondensingFluidProperties", tdew, dtsubc, dtsuph, pmax, dpsuph, dpcon, poly, code,
              res, lngErr, sErrMsg);
    return res;
  }
  // A kept set and its record, as a rating driver would have left them.
  void KeepASet() {
    auto& g = st::MorviGlobals();
    g.FluidProperties = st::FluidProperties{};
    g.FluidProperties.lngCode = 4711;
    g.FluidProperties.Pdew = 123;
    g.keptSet = {st::KeptSetKind::Evaporating, 4711, true, {1, 2, 3}};
  }
  void ExpectTheKeptSetUntouched() {
    const auto& g = st::MorviGlobals();
    EXPECT_EQ(g.FluidProperties.lngCode, 4711);
    EXPECT_EQ(g.FluidProperties.Pdew, 123);
    EXPECT_EQ(g.FluidProperties.Hvap, 0);
    const st::KeptSetRecord kept{st::KeptSetKind::Evaporating, 4711, true, {1, 2, 3}};
    EXPECT_EQ(g.keptSet, kept);
  }
};

class EvaporatingTable : public PropertySets, public ::testing::WithParamInterface<vb::Long> {};

TEST_P(EvaporatingTable, SlotsAgreeWithEachOtherAndWithTheFluid) {
  const vb::Long code = GetParam();
  UseComponent(code);
  KeepASet();
  const auto r = Evaporating(code, -5, 6, 40, 3, NA, 0, 0);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  ASSERT_EQ(r.LBound(), 0);
  ASSERT_EQ(r.UBound(), 70);
  // The inputs as passed.
  EXPECT_EQ(r(E::Res0), 6);
  EXPECT_EQ(r(E::TCbubInput), 40);
  EXPECT_EQ(r(E::Res2), 3);
  EXPECT_EQ(r(E::Res3), NA);  // the quality was not given ...
  // ... and comes from the enthalpy balance of the valve.
  EXPECT_NEAR(r(E::Xi), (r(E::Hin) - r(E::Hliq)) / (r(E::Hvap) - r(E::Hliq)), 1e-5);
  EXPECT_GT(r(E::Xi), 0.1);
  EXPECT_LT(r(E::Xi), 0.5);
  // Saturation at the dew pressure.
  EXPECT_EQ(r(E::Tdew), -5);
  EXPECT_NEAR(r(E::Hlv), r(E::Hvap) - r(E::Hliq), 1e-3 * r(E::Hlv));
  EXPECT_LE(r(E::Tbub), r(E::Tdew) + 1e-3);
  EXPECT_NEAR(r(E::Glide), r(E::Tdew) - r(E::Tbub), 0.01);
  if (code == kR134a) EXPECT_EQ(r(E::Glide), 0);
  else EXPECT_GT(r(E::Glide), 3);
  EXPECT_GT(r(E::RhoLiq), 10 * r(E::RhoVap));
  // Evaporation starts between bubble and dew temperature.
  EXPECT_GE(r(E::Tin), r(E::Tbub) - 0.01);
  EXPECT_LE(r(E::Tin), r(E::Tdew) + 0.01);
  // The outlet: superheated by 6 K, lighter and of higher enthalpy than the saturated vapour.
  EXPECT_FLOAT_EQ(r(E::Tout), -5 + 6);
  EXPECT_LT(r(E::VapOutRho), r(E::RhoVap));
  EXPECT_GT(r(E::VapOutH), r(E::Hvap));
  EXPECT_NEAR(r(E::VapOutH) - r(E::Hvap), 6 * r(E::CpVap), 0.1 * 6 * r(E::CpVap));
  // Fluid constants.
  EXPECT_GT(r(E::Tcr), 60);
  EXPECT_GT(r(E::Pcr), 3e6);
  EXPECT_GT(r(E::MolarMass), 70);
  // No pressure drops: the inlet is at the dew pressure, the outlet vapour repeats itself.
  EXPECT_EQ(r(E::InletP), r(E::Pdew));
  EXPECT_EQ(r(E::InletT), r(E::Tin));
  EXPECT_EQ(r(E::Res33), r(E::Xi));
  EXPECT_EQ(r(E::Pout), r(E::Pdew));
  for (int k = 0; k < 5; ++k) EXPECT_EQ(r(E::Res48 + k), r(E::VapOutRho + k)) << k;
  // The two phases at the inlet.
  EXPECT_GT(r(E::LiqInRho), r(E::Res34));
  EXPECT_GT(r(E::LiqInMu), r(E::Res35));
  for (int k = E::RhoSec; k <= E::Res61; ++k) EXPECT_EQ(r(k), 0) << k;
  for (int k = E::Res61 + 1; k <= E::kUpper; ++k) EXPECT_EQ(r(k), NA) << k;
  ExpectTheKeptSetUntouched();
}

TEST_P(EvaporatingTable, PressureDropsOfTheTwoZones) {
  const vb::Long code = GetParam();
  UseComponent(code);
  const auto none = Evaporating(code, -5, 6, 40, 3, NA, 0, 0);
  const auto drops = Evaporating(code, -5, 6, 40, 3, NA, 20e3f, 10e3f);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  // The inlet lies above the dew pressure by the evaporating zone's drop: warmer, less flash gas.
  EXPECT_FLOAT_EQ(drops(E::InletP), drops(E::Pdew) + 20e3f);
  EXPECT_GT(drops(E::InletT), none(E::InletT));
  EXPECT_LT(drops(E::Res33), none(E::Res33));
  EXPECT_EQ(drops(E::Xi), none(E::Xi));  // the quality at the dew pressure stays
  // The outlet lies below it by the superheating zone's drop: lighter vapour.
  EXPECT_FLOAT_EQ(drops(E::Pout), drops(E::Pdew) - 10e3f);
  EXPECT_LT(drops(E::Res48), drops(E::VapOutRho));
  EXPECT_EQ(drops(E::VapOutRho), none(E::VapOutRho));
  // A negative drop counts as none at the inlet.
  const auto negative = Evaporating(code, -5, 6, 40, 3, NA, -5e3f, 0);
  EXPECT_EQ(negative(E::InletP), negative(E::Pdew));
  EXPECT_EQ(negative(E::Res4), -5e3f);
  // A given quality is used as it is.
  const auto given = Evaporating(code, -5, 6, 40, 3, 0.3f, 0, 0);
  EXPECT_FLOAT_EQ(given(E::Xi), 0.3f);
  EXPECT_FLOAT_EQ(given(E::Res3), 0.3f);
  EXPECT_NEAR(given(E::Hin), 0.7 * given(E::Hliq) + 0.3 * given(E::Hvap), 1e-4 * given(E::Hin));
}

INSTANTIATE_TEST_SUITE_P(Refrigerants, EvaporatingTable, ::testing::Values(kR134a, kR407C));

// A liquid condensed above the critical temperature has no saturation state: the set stops with
// W5830 and the table stays empty. Shown on a stand-in whose saturation line runs past its critical
// point, as the real component refuses such states.
TEST_F(PropertySets, LiquidCondensedAboveTheCriticalPointLeavesTheTableEmpty) {
  UseStandIn([](C code, vb::Single t, vb::Single p, vb::Single, vb::Integer) -> double {
    switch (code) {
      case C::SatPressure: return 1e5 * std::exp((t - 0) / 30.0);
      case C::SatTemperature: return 30.0 * std::log(p / 1e5);
      case C::CriticalTemperature: return 100;
      case C::CriticalPressure: return 4e6;
      case C::TemperatureGlide: return 0;
      case C::EnthalpyLiq: return 2e5;
      case C::EnthalpyVap: return 4e5;
      default: return 1;
    }
  });
  KeepASet();
  sErrMsg = "W0001_1_1_18/";
  const auto r = Evaporating(kR134a, -5, 6, 110, 3, NA, 0, 0);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5830_110.00_100.00_1/");
  ASSERT_EQ(r.UBound(), 70);
  for (int k = 0; k <= 70; ++k) EXPECT_EQ(r(k), NA) << k;
  ExpectTheKeptSetUntouched();
}

TEST_F(PropertySets, CondensingTableFromInletVapourToSubcooledLiquid) {
  UseComponent(kR134a);
  KeepASet();
  const auto r = Condensing(kR134a, 45, 3, 25, 0, 0);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  ASSERT_EQ(r.LBound(), 0);
  ASSERT_EQ(r.UBound(), 50);
  // The refrigerant gives up heat all along: inlet vapour, saturated vapour, bubble liquid, outlet.
  EXPECT_GT(r(K::VapInH), r(K::VapDewH));
  EXPECT_GT(r(K::VapDewH), r(K::LiqBubbleH));
  EXPECT_GT(r(K::LiqBubbleH), r(K::LiqOutH));
  EXPECT_NEAR(r(K::Hlv), r(K::VapDewH) - r(K::LiqBubbleH), 1e-3 * r(K::Hlv));
  EXPECT_NEAR(r(K::VapInH) - r(K::VapDewH), 25 * r(K::VapDewCp), 0.15 * 25 * r(K::VapDewCp));
  // Temperatures.
  EXPECT_FLOAT_EQ(r(K::VapInT), 45 + 25);
  EXPECT_EQ(r(K::VapDewT), 45);
  EXPECT_NEAR(r(K::LiqBubbleT), 45, 0.02);
  EXPECT_FLOAT_EQ(r(K::LiqOutT), r(K::LiqOutSatT) - 3);
  EXPECT_NEAR(r(K::VapDewP), 1.16e6, 0.03e6);  // R134a at 45 degC
  EXPECT_NEAR(r(K::TdewPmax), 67.5, 1.5);      // R134a at 2 MPa
  EXPECT_EQ(r(K::DTsuph), 25);
  EXPECT_EQ(r(K::DTsubc), 3);
  // The superheated vapour is lighter than the saturated one.
  EXPECT_LT(r(K::VapInRho), r(K::VapDewRho));
  // No condensing drop: the outlet's saturated liquid repeats the one at Psat.
  EXPECT_EQ(r(K::LiqOutSatP), r(K::VapDewP));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(r(K::LiqOutSatT + k), r(K::LiqBubbleT + k)) << k;
  EXPECT_EQ(r(K::LiqOutSatSigma), r(K::LiqBubbleSigma));
  // No desuperheating drop: the inlet vapour is the one at Psat.
  EXPECT_EQ(r(K::VapInP), r(K::VapDewP));
  for (int k = 0; k < 5; ++k) EXPECT_EQ(r(K::VapInH + k), r(K::VapSuphSatH + k)) << k;
  ExpectTheKeptSetUntouched();

  // A condensing drop lowers the outlet's bubble temperature; no subcooling leaves it saturated.
  const auto dropped = Condensing(kR134a, 45, 0, 25, 0, 50e3f);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_FLOAT_EQ(dropped(K::LiqOutSatP), dropped(K::VapDewP) - 50e3f);
  EXPECT_LT(dropped(K::LiqOutSatT), dropped(K::LiqBubbleT));
  EXPECT_EQ(dropped(K::LiqOutT), dropped(K::LiqOutSatT));
}

TEST_F(PropertySets, BrineTableIsTheComponentsValues) {
  for (auto [code, conc] : {std::pair<vb::Long, vb::Single>{kWater, 0}, {kEthyleneGlycol, 30}}) {
    UseComponent(kR134a, code, conc);
    com::Array<vb::Single> res;
    vb::Single t = 5;
    vb::Integer side = kBrineSide;
    com::Call(*engine, "CalculateBrineProperties", t, res, side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    ASSERT_EQ(res.UBound(), 4);
    const auto raw = [&](C c) { return st::GetPhysProp(st::MorviGlobals(), c, 5, vb::NotAvailableDbl, 0, kBrineSide); };
    const auto prop = [&](C c) { return vb::CSng(raw(c)); };
    EXPECT_EQ(res(B::Density), prop(C::DensityLiq));
    EXPECT_EQ(res(B::Cp), prop(C::CpLiq));
    EXPECT_EQ(res(B::Conductivity), prop(C::ConductivityLiq));
    EXPECT_EQ(res(B::Viscosity), vb::CSng(raw(C::ViscosityLiq) / 1000));  // Pa s
    EXPECT_EQ(res(B::Freezing), prop(C::FreezingTemperature));
    EXPECT_NEAR(res(B::Density), code == kWater ? 1000 : 1045, 10);
    EXPECT_LT(res(B::Freezing), code == kWater ? 0.5 : -10);
  }
}

TEST_F(PropertySets, BrineTableOfASideNeverSelected) {
  // A thread of its own, where only the refrigerant is chosen.
  vb::Long err = -1;
  std::string msg;
  com::Array<vb::Single> res;
  std::thread worker([&] {
    UseComponent(kR134a);
    vb::Single t = 5;
    vb::Integer side = kBrineSide;
    com::Call(*engine, "CalculateBrineProperties", t, res, side, err, msg);
    TearDown();
  });
  worker.join();
  EXPECT_EQ(err, 1030);
  EXPECT_EQ(msg, "[VORTAX.DLL] Fluid not set!\r\nCalculateBrineProperties");
  ASSERT_EQ(res.UBound(), 4);
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(res(k), 0) << k;
}

}  // namespace
