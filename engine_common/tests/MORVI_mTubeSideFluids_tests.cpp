// The tube-side correlations on the property component's own R134a and R410A states: evaporating at
// 0 degC and condensing at 40 degC, through the engine's property sets, against the formulas written
// out in TubeSideReference.h and the physically expected ranges.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "TubeSideFixtures.h"
#include "TubeSideReference.h"
#include "com/object.h"
#include "engine_common/MORVI_mALFAI.h"
#include "engine_common/MORVI_mALFAIcon.h"
#include "engine_common/MORVI_mDPI.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mVortax.h"

namespace {

using namespace tubetest;

constexpr vb::Long kR134a = 81, kR410A = 80;  // the component's fluid codes

// Gives each test the live property component, held both in the member and in the engine's shared
// globals. The helpers keep one order: select the fluid, compute the state, then return it by
// value. A test can therefore hold the evaporating and condensing states side by side while later
// selections go on.
class ComponentFluids : public WithMathObject {
 protected:
  void SetUp() override {
    WithMathObject::SetUp();
    const std::filesystem::path program = TRELM_PROGRAM_DIR;
    // Both the library and its data file must exist before the objects are created. GTEST_SKIP
    // returns from SetUp at once, so the test body does not run, but GoogleTest still calls
    // TearDown.
    if (!std::filesystem::exists(program / "libVortaxn.so") ||
        !std::filesystem::exists(st::VortaxWorkingFolder(program) / "Fl_data.bnr"))
      GTEST_SKIP() << "the property component is not built in " << program;
    objects = st::CreateVortaxObjects(program);
    auto& g = st::MorviGlobals();
    // CalculateRPP and CalculateRPP_CO are handed no component object in their arguments, so the
    // globals are filled here, before a helper can call them.
    g.oPhysPropCalculator = objects.calculator;
    g.oPhysPropSetting = objects.setting;
    g.boCASFluid = true;
    std::string folder = st::VortaxWorkingFolder(program).string();
    com::Call(objects.setting, "SetPhysPropWorkingFolder", folder);
  }
  // The globals outlive the fixture object, so their references are dropped after every test,
  // including a skipped one.
  void TearDown() override {
    auto& g = st::MorviGlobals();
    g.oPhysPropCalculator.reset();
    g.oPhysPropSetting.reset();
  }
  // The selection is made on the setting object, not in the result, so it stays until the next
  // call. Each state helper therefore selects its own fluid first instead of relying on what an
  // earlier one left.
  void Select(vb::Long code) {
    vb::Integer side = 2;
    vb::Single conc = 0;
    com::Call(objects.setting, "SetPhysPropFluid", side, code, conc);
  }
  // Evaporating at 0 degC (liquid line 40 degC, 5 K subcooling, 5 K superheat).
  st::FluidProperties Evaporating(vb::Long code) {
    Select(code);
    st::FluidProperties r;
    r.lngCode = code;
    double tdew = 0, suph = 5, tc = 40, subc = 5, xi = -1, dpv = 0, dps = 0;
    vb::Integer mode = 1;
    st::CalculateRPP(tdew, suph, tc, subc, xi, dpv, dps, r, lngErr, sErrMsg, mode);
    // This has to be EXPECT: the ASSERT macros return without a value and cannot be used in a
    // function that returns one. After a failure the test goes on with whatever r holds.
    EXPECT_EQ(lngErr, 0) << sErrMsg;
    return r;
  }
  // Condensing at 40 degC (20 K superheat, 5 K subcooling).
  st::FluidProperties Condensing(vb::Long code) {
    Select(code);
    st::FluidProperties r;
    r.lngCode = code;
    double tdew = 40, suph = 20, subc = 5, pmax = 4e6, dps = 0, dpc = 0;
    vb::Integer mode = 1;
    st::CalculateRPP_CO(tdew, suph, subc, pmax, dps, dpc, r, lngErr, sErrMsg, mode);
    EXPECT_EQ(lngErr, 0) << sErrMsg;
    return r;
  }
  st::VortaxObjects objects;
};

TEST_F(ComponentFluids, StatesAgreeWithTheSaturationTables) {
  struct Case { vb::Long code; const Saturated* evap; const Saturated* cond; };
  for (const Case& c : {Case{kR134a, &kR134a_0, &kR134a_40}, Case{kR410A, &kR410A_0, &kR410A_40}}) {
    const st::FluidProperties e = Evaporating(c.code), k = Condensing(c.code);
    // Dividing by the table value makes the tolerance relative, so 0.03 means 3 % for a dense
    // liquid and a thin vapour alike. Viscosity is given the widest band, 15 %.
    EXPECT_NEAR(e.RhoLiq / c.evap->rhoL, 1, 0.03) << c.evap->name;
    EXPECT_NEAR(e.RhoVap / c.evap->rhoV, 1, 0.05) << c.evap->name;
    EXPECT_NEAR(e.Hlv / c.evap->hlv, 1, 0.03) << c.evap->name;
    EXPECT_NEAR(e.MuLiq / c.evap->muL, 1, 0.15) << c.evap->name;
    EXPECT_NEAR(k.RhoVap / c.cond->rhoV, 1, 0.05) << c.cond->name;
    EXPECT_NEAR(k.RhoLiqOut / c.cond->rhoL, 1, 0.03) << c.cond->name;
  }
}

TEST_F(ComponentFluids, BoilingCoefficientsMatchTheirFormulasAndRiseWithMassFlux) {
  const TubeGeometry micro = MicrofinTube();
  const double q = 10000;
  for (vb::Long code : {kR134a, kR410A}) {
    const st::FluidProperties f = Evaporating(code);
    const double pr = f.Pdew / f.CriticalPressure;
    for (double x : {0.1, 0.5, 0.9}) {
      // Restarted for each quality, so the rise is checked along the mass flux only; the first
      // flux just has to give more than zero.
      double prevGW = 0, prevCav = 0;
      for (double G : {100.0, 200.0, 300.0, 400.0}) {
        const double gw = st::Get_ALFAI_Smooth_GungorWinterton(G, f.RhoVap, f.RhoLiq, f.CpLiq, f.LambdaLiq, f.MuLiq,
                                                               f.Hlv, 0.01, q, x, lngErr, sErrMsg);
        ASSERT_EQ(lngErr, 0) << sErrMsg;
        // The tolerance scales with the result: a coefficient of 5000 may differ from the
        // reference by 5e-6, which leaves room for rounding but not for a changed constant.
        EXPECT_NEAR(gw, RefGungorWinterton(f, G, 0.01, q, x, f.MuLiq), 1e-9 * gw) << code << " G " << G << " x " << x;
        const double cav = st::Get_ALFAI_Rippled_Cavallini(
            G, x, q, pr, f.MolarMass, f.RhoVap, f.MuVap, f.RhoLiq, f.CpLiq, f.LambdaLiq, f.MuLiq, f.Sigma,
            f.TemperatureGlide, micro.DItip, micro.FinHI, micro.NstartI, micro.ThetaI, micro.AlfaI, lngErr, sErrMsg);
        ASSERT_EQ(lngErr, 0) << sErrMsg;
        EXPECT_NEAR(cav, RefMicrofinEvaporation(f, micro, G, q, x, f.MuLiq), 1e-9 * cav) << code << " G " << G;
        for (double a : {gw, cav}) {
          EXPECT_GT(a, 1000) << code << " G " << G << " x " << x;
          EXPECT_LT(a, 30000) << code << " G " << G << " x " << x;
        }
        EXPECT_GT(gw, prevGW);
        EXPECT_GT(cav, prevCav);
        prevGW = gw, prevCav = cav;
      }
    }
    // The zone mean through dry-out lies between the vapour's coefficient and some thousands.
    st::ModelFlags m;
    // The 0.01 m diameter appears again below as the perimeter, pi * 0.01 or about 0.0314 m, and
    // in the Dittus-Boelter bound. All three must change together.
    const TubeGeometry smooth = SmoothTube(0.01);
    double k = 1, previous = 0;
    for (double G : {100.0, 200.0, 400.0}) {
      const double mean = st::Calculate_ALFAIvap(G, 0.2, -1, 10, q, kRefPi * 0.01, smooth, m, f, 0, 0, 2, k, lngErr,
                                                 sErrMsg);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_GT(mean, RefDittusBoelter(f, G, 0.01)) << code;
      EXPECT_GT(mean, previous) << code << " G " << G;
      previous = mean;
    }
  }
}

TEST_F(ComponentFluids, CondensingCoefficientsMatchTheirFormulasAndRiseWithMassFlux) {
  for (vb::Long code : {kR134a, kR410A}) {
    const st::FluidProperties f = Condensing(code);
    for (double x : {0.1, 0.5, 0.9}) {
      double previous = 0;
      for (double G : {100.0, 200.0, 300.0, 400.0}) {
        const double a = st::Get_ALFAIcon_Smooth_Cavallini(x, G, 0.008, 5, f, lngErr, sErrMsg);
        ASSERT_EQ(lngErr, 0) << sErrMsg;
        EXPECT_NEAR(a, RefSmooth(f, x, G, 0.008, 5), 1e-9 * a) << code << " G " << G << " x " << x;
        EXPECT_GT(a, 500);
        EXPECT_LT(a, 20000);
        // Unlike the boiling test, equal neighbours pass here. The factor also forgives rounding:
        // after 3000, a drop of up to 3e-9 is accepted.
        EXPECT_GE(a, previous * (1 - 1e-12));
        previous = a;
      }
    }
  }
}

TEST_F(ComponentFluids, TwoPhasePressureGradientRisesWithFluxAndFallsWithDiameter) {
  for (vb::Long code : {kR134a, kR410A}) {
    // Both states are computed before the first pass, and the list keeps them alive for the whole
    // loop, so f stays valid inside the lambda that captures it by reference.
    for (const st::FluidProperties& f : {Evaporating(code), Condensing(code)}) {
      for (double x : {0.1, 0.5, 0.9}) {
        double previous = 0;
        for (double G : {100.0, 200.0, 300.0, 400.0}) {
          // Evaluates the gradient at one diameter for the current flux, quality and state. Both
          // friction factors take the whole flux G, not the share of their phase, and are
          // recomputed for each D: at G = 300 the Reynolds number goes from 2.4/mu at 8 mm to
          // 3.6/mu at 12 mm.
          auto gradient = [&](double D) {
            const double fLO = Fanning(D * G / f.MuLiq), fGO = Fanning(D * G / f.MuVap);
            const double g = st::Get_FX_Cavallini(G, x, f.RhoVap, f.MuVap, f.RhoLiq, f.MuLiq, f.Sigma, D, fGO, fLO,
                                                  lngErr, sErrMsg);
            EXPECT_NEAR(g, RefFriedelGradient(G, x, f.RhoVap, f.MuVap, f.RhoLiq, f.MuLiq, f.Sigma, D, fGO, fLO),
                        1e-9 * g);
            return g;
          };
          const double g8 = gradient(0.008);
          ASSERT_EQ(lngErr, 0) << sErrMsg;
          EXPECT_GT(g8, previous) << code << " G " << G << " x " << x;
          EXPECT_LT(gradient(0.012), g8);
          previous = g8;
        }
      }
    }
  }
}

}  // namespace
