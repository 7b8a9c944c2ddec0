// The condenser engine as the program reaches it: created by name from the built library in the
// program folder, with the real property component and its data, and called by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pelna/CondSlots.h"
#include "com/array.h"
#include "com/object.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mObjectLoader.h"
#include "engine_common/ST_mPhysProp.h"
#include "engine_common/ST_mVortax.h"
#include "vb/format.h"

namespace {

namespace fs = std::filesystem;
using namespace pelna;
constexpr vb::Single NA = vb::NotAvailable;
constexpr vb::Long kR134a = 81, kR407C = 1004, kWater = 46, kEthyleneGlycol = 14;

class PelnaByName : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program = TRELM_PROGRAM_DIR;
    if (!fs::exists(program / "libVortaxn.so") || !fs::exists(program / "tavrin" / "Fl_data.bnr"))
      GTEST_SKIP() << "the property component is not in the program folder";
    engine = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\Pelna.dll", "cSTCondOutside");
    std::string tavrin = (program / "tavrin").string();
    com::Call(engine, "SetWorkingFolder_CAS", tavrin, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    // The component's own objects, to compare the engine's answers with.
    const st::VortaxObjects v = st::CreateVortaxObjects(program);
    direct.oPhysPropCalculator = v.calculator;
    direct.oPhysPropSetting = v.setting;
  }

  void SelectFluids(vb::Long refrigerant, vb::Long brine, vb::Single concentration = 0) {
    vb::Integer side = 1;
    com::Call(engine, "SetFluid_CAS", refrigerant, vb::Single(0), side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    side = 2;
    com::Call(engine, "SetFluid_CAS", brine, concentration, side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
  }

  double Component(st::PhysPropCode code, double t, double p, double state, vb::Integer side) {
    return st::GetPhysProp(direct, code, t, p, state, side);
  }

  com::ObjectPtr engine;
  st::EngineObjects direct;
  vb::Long lngErr = -1;
  std::string sErrMsg;
};

void ExpectCondensingTable(const com::Array<vb::Single>& res, double minGlide) {
  namespace R = CondFluidPropRes;
  const vb::Single tIn = res(R::VapIn), tDew = res(R::VapDew), tBub = res(R::LiqBubble), tOut = res(R::LiqOut);
  EXPECT_EQ(tDew, 40);
  EXPECT_EQ(tIn, 45);
  EXPECT_LE(tBub, tDew);
  EXPECT_GE(tDew - tBub, minGlide);
  EXPECT_NEAR(res(R::TemperatureGlide), tDew - tBub, 0.05);
  EXPECT_FLOAT_EQ(tOut, tBub - 3);  // subcooled liquid colder than the bubble point
  // Enthalpies fall from the superheated inlet to the subcooled outlet; the latent heat spans them.
  EXPECT_GT(res(R::VapIn + R::kEnthalpy), res(R::VapDew + R::kEnthalpy));
  EXPECT_GT(res(R::VapDew + R::kEnthalpy), res(R::LiqBubble + R::kEnthalpy));
  EXPECT_GT(res(R::LiqBubble + R::kEnthalpy), res(R::LiqOut + R::kEnthalpy));
  EXPECT_NEAR(res(R::Hlv), res(R::VapDew + R::kEnthalpy) - res(R::LiqBubble + R::kEnthalpy), 0.05 * res(R::Hlv));
  EXPECT_GT(res(R::LiqBubble + R::kDensity), 10 * res(R::VapDew + R::kDensity));
  EXPECT_GE(res(R::LiqOut + R::kDensity), res(R::LiqBubble + R::kDensity));
  EXPECT_GT(res(R::TdewPmax), tDew);
}

TEST_F(PelnaByName, CondensingTableOfAPureRefrigerantAndABlend) {
  for (vb::Long ref : {kR134a, kR407C}) {
    SCOPED_TRACE(ref);
    SelectFluids(ref, kWater);
    com::Array<vb::Single> res;
    vb::Single tdew = 40, subc = 3, suph = 5, pmax = 3.1e6f;
    com::Call(engine, "CalculateCondensingFluidProperties", tdew, subc, suph, pmax, res, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    ExpectCondensingTable(res, ref == kR407C ? 3.0 : 0.0);
    if (ref == kR134a) { EXPECT_NEAR(res(CondFluidPropRes::TemperatureGlide), 0, 0.01); }
    // The slots are the component's values.
    namespace R = CondFluidPropRes;
    const double pdew = Component(st::PhysPropCode::SatPressure, 40, NA, st::kVapourState, 1);
    EXPECT_FLOAT_EQ(res(R::Pdew), vb::Single(pdew));
    EXPECT_FLOAT_EQ(res(R::LiqBubble),
                    vb::Single(Component(st::PhysPropCode::SatTemperature, NA, pdew, st::kLiquidState, 1)));
    EXPECT_NEAR(res(R::LiqOut + R::kEnthalpy),
                Component(st::PhysPropCode::EnthalpyLiq, res(R::LiqOut), pdew, st::kLiquidState, 1),
                1e-5 * res(R::LiqOut + R::kEnthalpy));
    EXPECT_FLOAT_EQ(res(R::CriticalPressure),
                    vb::Single(Component(st::PhysPropCode::CriticalPressure, NA, NA, NA, 1)));
  }
}

TEST_F(PelnaByName, SaturationPressureInvertsTheMeanCondensingTemperature) {
  for (vb::Long ref : {kR134a, kR407C}) {
    SCOPED_TRACE(ref);
    SelectFluids(ref, kWater);
    vb::Single tdew = 40, p = NA, tmean = 0, tbub = 0;
    com::Call(engine, "CalculateMeanCondensingTemperature", tdew, p, tmean, tbub, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_LE(tbub, tdew);
    EXPECT_FLOAT_EQ(tmean, (tdew + tbub) / 2);
    // Dew line (quality 1) both ways, bubble line (quality 0) from the pressure.
    vb::Single t = 0, pBack = 0, tBubBack = 0;
    com::Call(engine, "CalculateTPref", NA, p, vb::Single(1), t, lngErr, sErrMsg);
    EXPECT_NEAR(t, 40, 0.01);
    com::Call(engine, "CalculateTPref", vb::Single(40), NA, vb::Single(1), pBack, lngErr, sErrMsg);
    EXPECT_NEAR(pBack, p, 1e-5 * p);
    com::Call(engine, "CalculateTPref", NA, p, vb::Single(0), tBubBack, lngErr, sErrMsg);
    EXPECT_NEAR(tBubBack, tbub, 0.01);
    EXPECT_EQ(lngErr, 0);
    // And back from the pressure: the same dew temperature.
    vb::Single tdew2 = NA, p2 = p, tmean2 = 0, tbub2 = 0;
    com::Call(engine, "CalculateMeanCondensingTemperature", tdew2, p2, tmean2, tbub2, lngErr, sErrMsg);
    EXPECT_NEAR(tdew2, 40, 0.01);
    EXPECT_NEAR(tmean2, tmean, 0.01);
  }
}

// The eleven blends of the mixture model end their saturation lines with their tables, short of
// their estimated critical points. The plain saturation temperature of a pressure beyond a table's
// last dew pressure, just beyond it or far beyond (above the estimated critical pressure too), is
// refused in words: W5831 with the last dew pressure as the limit, from the saturation method and
// from the mean condensing temperature alike. The maximum operating pressure asks what it means,
// the highest dew temperature it allows: the table's last temperature, in the condensing table.
TEST_F(PelnaByName, APressureBeyondABlendsTableIsRefusedInWordsAndLimitsTheDewTemperatureToTheTable) {
  struct Blend {
    const char* name;
    vb::Long code;
    double tEnd;  // degC, the last temperature of the saturated table
  };
  const Blend blends[] = {{"R407A", 5133, 77}, {"R407F", 5137, 77}, {"R448A", 5131, 72},  {"R449A", 5134, 74},
                          {"R450A", 5118, 102}, {"R452B", 5150, 68}, {"R454B", 5152, 70}, {"R454C", 5143, 79},
                          {"R455A", 5145, 72}, {"R513A", 5117, 90}, {"R515B", 5127, 107}};
  for (const Blend& b : blends) {
    SCOPED_TRACE(b.name);
    SelectFluids(b.code, kWater);
    vb::Integer side = 1;
    com::Call(direct.oPhysPropSetting, "SetPhysPropFluid", side, b.code, vb::Single(0));
    const double pEnd = Component(st::PhysPropCode::SatPressure, b.tEnd, NA, st::kVapourState, 1);
    EXPECT_EQ(Component(st::PhysPropCode::HighestSatTemperature, NA, NA, st::kVapourState, 1), b.tEnd);
    const std::string limit = "_" + vb::Format(pEnd, "0.00") + "_17/";
    for (const double p : {pEnd * 1.0001, 1.5 * Component(st::PhysPropCode::CriticalPressure, NA, NA, NA, 1)}) {
      SCOPED_TRACE(p);
      vb::Single t = 7;
      com::Call(engine, "CalculateTPref", NA, vb::Single(p), vb::Single(1), t, lngErr, sErrMsg);
      EXPECT_EQ(lngErr, 500000);
      EXPECT_EQ(sErrMsg, "W5831_" + vb::Format(vb::Single(p), "0.00") + limit);
      EXPECT_EQ(t, 7) << "no value";
      if (p < Component(st::PhysPropCode::CriticalPressure, NA, NA, NA, 1)) {
        vb::Single tdew = NA, pc = vb::Single(p), tmean = 7, tbub = 7;
        com::Call(engine, "CalculateMeanCondensingTemperature", tdew, pc, tmean, tbub, lngErr, sErrMsg);
        EXPECT_EQ(lngErr, 500000);
        EXPECT_EQ(sErrMsg, "W5831_" + vb::Format(vb::Single(p), "0.00") + limit);
      }
      com::Array<vb::Single> res;
      com::Call(engine, "CalculateCondensingFluidProperties", vb::Single(40), vb::Single(3), vb::Single(5),
                vb::Single(p), res, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_EQ(res(CondFluidPropRes::TdewPmax), vb::Single(b.tEnd));
    }
    // A pressure on the table still answers its own temperature.
    vb::Single t = 0;
    com::Call(engine, "CalculateTPref", NA, vb::Single(0.999 * pEnd), vb::Single(1), t, lngErr, sErrMsg);
    EXPECT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_LT(t, b.tEnd);
    EXPECT_GT(t, b.tEnd - 0.2);
  }
}

TEST_F(PelnaByName, BrinePropertiesOfWaterAndAGlycol) {
  struct Case {
    vb::Long code;
    vb::Single conc, t;
  };
  for (const Case& c : {Case{kWater, 0, 20}, Case{kEthyleneGlycol, 30, 0}}) {
    SCOPED_TRACE(c.code);
    SelectFluids(kR134a, c.code, c.conc);
    com::Array<vb::Single> res;
    com::Call(engine, "CalculateBrineProperties", c.t, res, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    using P = st::PhysPropCode;
    EXPECT_FLOAT_EQ(res(BrinePropRes::Density), vb::Single(Component(P::DensityLiq, c.t, NA, 0, 2)));
    EXPECT_FLOAT_EQ(res(BrinePropRes::Cp), vb::Single(Component(P::CpLiq, c.t, NA, 0, 2)));
    EXPECT_FLOAT_EQ(res(BrinePropRes::Conductivity), vb::Single(Component(P::ConductivityLiq, c.t, NA, 0, 2)));
    EXPECT_FLOAT_EQ(res(BrinePropRes::Viscosity), vb::Single(Component(P::ViscosityLiq, c.t, NA, 0, 2) / 1000));
    EXPECT_FLOAT_EQ(res(BrinePropRes::Freezing), vb::Single(Component(P::FreezingTemperature, c.t, NA, 0, 2)));
    if (c.code == kWater) {
      EXPECT_NEAR(res(BrinePropRes::Density), 998.2, 1.0);
      EXPECT_NEAR(res(BrinePropRes::Cp), 4182, 10);
      EXPECT_NEAR(res(BrinePropRes::Viscosity), 1.0e-3, 0.05e-3);
    } else {
      EXPECT_LT(res(BrinePropRes::Freezing), -10);  // a 30 % glycol protects to about -15 degC
      EXPECT_GT(res(BrinePropRes::Density), 1030);
      EXPECT_LT(res(BrinePropRes::Cp), 4000);
    }
  }
}

TEST_F(PelnaByName, BrineBalanceWithTheComponent) {
  SelectFluids(kR134a, kWater);
  vb::Integer iCase = 2, side = 2;
  vb::Single ro = 0, cp = 0;
  const vb::Single ti = 25, mv = 0.004f, q = 500000;
  const double tu = com::Call(engine, "BalanceBrineSide", iCase, ro, cp, kWater, ti, NA, mv, q, side, lngErr, sErrMsg)
                        .ToDouble();
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(q, mv * ro * cp * (tu - ti), 1e-5 * q);
  EXPECT_NEAR(tu, 25 + 500000 / (0.004 * 995 * 4180), 0.2);
}

TEST_F(PelnaByName, TubeSidePressureDropWithTheComponentsWater) {
  SelectFluids(kR134a, kWater);
  double V = 0.01, Nt = 100, Np = 2, T = 20, layout = 1, flag = 0, Di = 0.016, Ns = 0, e = 0, helix = 0, L = 3,
         dOverPitch = 0.8, Din = 0.1, Dout = 0.1, rho = vb::NotAvailableDbl, mu = vb::NotAvailableDbl, FFenh = 1,
         sRatio = 0.3, FBEND = 1.5, corr = 1;
  double out[13] = {};
  com::Call(engine, "CalculateDPTUBE", V, Nt, Np, T, layout, flag, Di, Ns, e, helix, L, dOverPitch, Din, Dout, rho, mu,
            FFenh, sRatio, FBEND, corr, out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], out[8],
            out[9], out[10], out[11], out[12], lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(rho, 998.2, 1.0);  // fetched at 20 degC and handed back
  EXPECT_NEAR(mu, 1.0e-3, 0.05e-3);
  EXPECT_NEAR(out[12], 7172, 400);  // the breakdown of the water model with the component's properties
  EXPECT_NEAR(out[12], out[7] + out[8] + out[9] + out[10] + out[11], 1e-6);
}

}  // namespace
