// The tube-side zones of the desuperheater and of the oil heater, called directly on the fixture
// models: the desuperheating zone's outlet-pressure iteration, the condensation zone of steam and
// the single-phase zone of a liquid, with what each adds to the single-phase tube side they share.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../engine_common/tests/RatingFixtures.h"
#include "EvapTestSupport.h"
#include "InsideRating.h"
#include "engine_common/MORVI_mRPP.h"
#include "morvi/HeaterSlots.h"

namespace {

using namespace morvi_test;
namespace TD = morvi::TotalDesupResult;
namespace SP = morvi::SinglePhaseZoneResult;
namespace CZ = morvi::CondensationZoneResult;

// A model of a fixture file read into the records the zones take.
struct Model {
  com::Array<vb::Single> in{0, morvi::OilHeaterRatingIn::kUpper};
  com::Array<vb::Single> check{0, 25};
  com::Array<vb::Single> out{0, 220};
  vb::Long lngErr = 0;
  std::string sErrMsg;
  std::unique_ptr<morvi::InsideRating> r;

  Model(morvi::cSTEvapInside& engine, const std::string& file, const std::string& name) {
    const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, file);
    for (const auto& [slot, value] : models.at(name)) in(slot) = static_cast<vb::Single>(value);
    r = std::make_unique<morvi::InsideRating>(engine, st::RatingArrays{in, check, out},
                                              st::EngineStatus{lngErr, sErrMsg});
    r->ReadModel(0, "W0540");
  }
};

bool HasCode(const std::string& list, const std::string& code) { return list.find(code + "_") != std::string::npos; }

// ---- Desuperheating zone --------------------------------------------------------------------------

// A superheated vapour whose enthalpy the stand-in component answers: the record holds the inlet
// (90 degC) and outlet (55 degC) sets of an R134a-like vapour at 1.2 MPa.
class TotalDesuperheatingZone : public EngineTest {
 protected:
  void SetUp() override {
    UseStandIn([this](st::PhysPropCode, vb::Single t, vb::Single p, vb::Single, vb::Integer) {
      return enthalpy(t, p);
    });
    model = std::make_unique<Model>(*engine, "desuperheater_model.csv", "DSH-100-30P");
    props.RhoSuph1 = 50, props.MuSuph1 = 1.4e-5, props.CpSuph1 = 1150, props.LambdaSuph1 = 0.018,
    props.HSuph1 = 460e3;
    props.RhoSuph2 = 62, props.MuSuph2 = 1.3e-5, props.CpSuph2 = 1250, props.LambdaSuph2 = 0.016,
    props.HSuph2 = 425e3;
    ref.NPRef = model->r->NPRef;
    ref.PvapIn = ref.PvapOut = 1.2e6;
    ref.TvapOut = 55;
  }
  // One call with the duty Q (W), secondary fluid 40 degC in and wTu out, counter-current.
  void Rate(double Q, double wTu = 45, bool counter = true) {
    auto& m = *model->r;
    standIn->calls.clear();
    sErrMsg.clear();
    engine->Calculate_TotalDesuperheating(Q, wTu, 40, m.shell, m.NCREF, 2500, m.sRatio, m.pitch.Pitch, counter,
                                          m.FFenhI, ref, props, m.tube, m.refout, m.refin, m.sw, result, lngErr,
                                          sErrMsg);
  }
  std::function<double(vb::Single, vb::Single)> enthalpy = [](vb::Single t, vb::Single p) {
    return 425e3 + 1200.0 * (t - 55) - 0.004 * (p - 1.2e6);  // J/kg, falling slightly with pressure
  };
  std::unique_ptr<Model> model;
  st::FluidProperties props;
  morvi::RefRatingData ref;
  com::Array<double> result{0, 40};
};

// The duty is what the mass flow gives up between the inlet and the outlet state; the outlet
// pressure is the inlet pressure less the parts of the drop, the wall lies between the streams at
// the vapour outlet, and the slots without a meaning stay 0.
TEST_F(TotalDesuperheatingZone, SettlesOnABalancedMassFlowAndClosesThePressureDrop) {
  result(12) = 7;
  result(30) = 7;
  Rate(6000);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_FALSE(HasCode(sErrMsg, "W0558"));
  // Within the 1 % by which the last pass may still change the outlet enthalpy.
  EXPECT_NEAR(result(TD::mRef) * (props.HSuph1 - result(TD::HvapOut)), 6000, 6000 * 0.01);
  EXPECT_EQ(result(TD::HvapOut), ref.HvapOut);
  EXPECT_EQ(result(TD::PvapOut), ref.PvapOut);
  const double parts = result(TD::DPfric) + result(TD::DPtubeIn) + result(TD::DPtubeOut) + result(TD::DPconnIn) +
                       result(TD::DPconnOut);
  EXPECT_DOUBLE_EQ(result(TD::DPtot), parts);
  EXPECT_NEAR(ref.PvapOut, ref.PvapIn - parts, 1e-6);
  EXPECT_GT(result(TD::DPfric), 0);
  EXPECT_GT(result(TD::AlfaI), 0);
  EXPECT_GT(result(TD::tWallOut), 40);  // counter-current: the secondary inlet meets the vapour outlet
  EXPECT_LT(result(TD::tWallOut), 55);
  // Equal connections: equal mass velocities, different states at the two ends.
  EXPECT_DOUBLE_EQ(result(TD::GconnIn), result(TD::GconnOut));
  EXPECT_NE(result(TD::vConnIn), result(TD::vConnOut));
  EXPECT_NEAR(result(TD::vConnIn), result(TD::GconnIn) / props.RhoSuph1, 1e-12);
  for (int i : {12, 19, 30, 40}) EXPECT_EQ(result(i), 0) << i;
  // Co-current, the wall sees the secondary outlet: warmer wall.
  const double wallCounter = result(TD::tWallOut);
  Rate(6000, 45, false);
  EXPECT_GT(result(TD::tWallOut), wallCounter);
}

// The first pass starts from the outlet pressure the record holds: the driver's value at the first
// call, the previous call's result afterwards; a second call at the same duty settles at once.
TEST_F(TotalDesuperheatingZone, StartsFromTheOutletPressureOfItsPreviousCall) {
  Rate(6000);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  ASSERT_GE(standIn->calls.size(), 2u);
  EXPECT_EQ(standIn->calls[0].p, vb::CSng(1.2e6));
  EXPECT_EQ(standIn->calls[0].t, 55);
  EXPECT_EQ(standIn->calls[0].code, static_cast<vb::Long>(st::PhysPropCode::EnthalpyVap));
  EXPECT_EQ(standIn->calls[0].side, 2);
  const double settled = ref.PvapOut;
  EXPECT_LT(settled, 1.2e6);
  Rate(6000);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(standIn->calls[0].p, vb::CSng(settled));
  EXPECT_EQ(standIn->calls.size(), 2u);  // one pass
}

// Every trial outlet of a rating starts the zone from the same vapour state: its enthalpy is asked
// once and kept in the record; a record that starts from another temperature or pressure asks the
// component again. Each call answers as a fresh record at its start does.
TEST_F(TotalDesuperheatingZone, KeepsTheEnthalpyOfTheStateItStartsFrom) {
  struct Case {
    double TvapOut, PvapStart;
    bool kept;  // the first enthalpy is the kept one
  };
  const Case cases[] = {
      {55, 1.2e6, false},  // the first call asks
      {55, 1.2e6, true},   // the same start again
      {57, 1.2e6, false},  // another outlet temperature
      {57, 1.19e6, false},  // another start pressure
      {57, 1.19e6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.TvapOut << " " << c.PvapStart);
    ref.TvapOut = c.TvapOut;
    ref.PvapOut = c.PvapStart;
    Rate(6000);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    ASSERT_FALSE(standIn->calls.empty());
    const bool asked = standIn->calls[0].t == vb::CSng(c.TvapOut) && standIn->calls[0].p == vb::CSng(c.PvapStart);
    EXPECT_EQ(asked, !c.kept);
    const com::Array<double> kept = result;
    morvi::RefRatingData fresh = ref;
    fresh.keptStartEnthalpy = {};
    fresh.PvapOut = c.PvapStart;
    std::swap(ref, fresh);
    Rate(6000);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    for (int i = 0; i <= 40; ++i) EXPECT_EQ(result(i), kept(i)) << i;
    std::swap(ref, fresh);
  }
}

// An outlet enthalpy that jumps between two values never settles: ten passes, then W0558 with the
// tenth pass's values and lngErr 0. One that settles adds no warning.
TEST_F(TotalDesuperheatingZone, WarnsOnlyAfterTenUnsettledPasses) {
  int n = 0;
  enthalpy = [&n](vb::Single, vb::Single) { return n++ % 2 == 0 ? 425e3 : 440e3; };
  Rate(6000);
  EXPECT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(standIn->calls.size(), 20u);
  EXPECT_TRUE(HasCode(sErrMsg, "W0558")) << sErrMsg;
  EXPECT_GT(result(TD::mRef), 0);
  enthalpy = [](vb::Single, vb::Single) { return 425e3; };
  Rate(6000);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(standIn->calls.size(), 2u);
  EXPECT_FALSE(HasCode(sErrMsg, "W0558"));
}

// No enthalpy change across the zone (the vapour at the outlet holds the inlet's heat): no flow
// carries the duty, and the mass flow from the difference would be a division by zero. The zone
// stops with its own check, W5613 (no pressure drop yet, the inlet pressure), and nothing of the
// result is left.
TEST_F(TotalDesuperheatingZone, AnOutletAtTheInletEnthalpyStopsWithItsOwnCheck) {
  enthalpy = [this](vb::Single, vb::Single) { return props.HSuph1; };
  result(0) = 3;
  Rate(6000);
  EXPECT_EQ(lngErr, st::kBlockingCheck);
  EXPECT_EQ(sErrMsg, "W5613_0_" + st::Figure(ref.PvapIn, 0) + "_17/");
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(result(i), 0) << i;
}

// ---- Single-phase zone ----------------------------------------------------------------------------

class SinglePhaseZone : public EngineTest {
 protected:
  void SetUp() override {
    UseStandIn([](st::PhysPropCode, vb::Single, vb::Single, vb::Single, vb::Integer) -> double {
      ADD_FAILURE() << "the zone asks the component nothing";
      return 0;
    });
    // Hot water, 77.5 degC.
    water.RhoSec = 973, water.CpSec = 4195, water.LambdaSec = 0.668, water.MuSec = 3.6e-4;
  }
  void Rate(const std::string& model, const st::FluidProperties& p, double V, double multiplier,
            com::Array<double>& result) {
    Model m(*engine, "oil_heaters.csv", model);
    morvi::RefRatingData ref;
    ref.NPRef = m.r->NPRef;
    K4 = m.in(98);
    engine->Calculate_HTC_DP_1PhTube(V, m.r->shell, m.r->NCREF, m.r->bendRatio, m.r->sRatio, m.r->pitch.Pitch, true,
                                     m.r->FFenhI, K4, ref, p, m.r->tube, m.r->refin, m.r->refout, m.r->sw, multiplier,
                                     result, lngErr, sErrMsg);
  }
  st::FluidProperties water;
  double K4 = 0;
};

// The multiplier scales the total only; the total is the sum of the parts; the pass turns are 0.75
// velocity heads per pair of passes, and four passes add K4 heads for their extra turn.
TEST_F(SinglePhaseZone, PassTurnsAndTheTotalMultiplier) {
  struct Case {
    const char* model;
    double passes, extraHeads;
  };
  for (const Case& c : {Case{"OH-205-100P-2", 2, 0}, Case{"OH-205-100P-4", 4, 1}}) {
    SCOPED_TRACE(c.model);
    com::Array<double> one(0, 40), scaled(0, 40);
    Rate(c.model, water, 0.0013, 1, one);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    Rate(c.model, water, 0.0013, 2.5, scaled);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    for (int i = 7; i <= 12; ++i) EXPECT_EQ(scaled(i), one(i)) << i;
    EXPECT_NEAR(scaled(SP::DPtot), 2.5 * one(SP::DPtot), 1e-9 * std::abs(one(SP::DPtot)));
    double parts = 0;
    for (int i = 7; i <= 12; ++i) parts += one(i);
    // The inlet connection's widening regains static pressure (a negative part), which can outweigh
    // the losses of a short two-pass path.
    EXPECT_LT(one(SP::DPin), 0);
    EXPECT_NEAR(one(SP::DPtot), parts, 1e-9 * std::abs(parts));
    const double head = one(SP::G) * one(SP::G) / (2 * water.RhoSec);
    EXPECT_NEAR(one(SP::DPturn), head * (c.passes / 2 * 0.75 + c.extraHeads * K4), 1e-9 * head);
    // m = rho V, and G over the tubes of one pass.
    EXPECT_DOUBLE_EQ(one(SP::m), water.RhoSec * 0.0013);
    const double G = one(SP::m) * c.passes / 100 / (0.0111 * 0.0111 * 3.1415926 / 4);
    EXPECT_NEAR(one(SP::G), G, 1e-6 * G);
    EXPECT_GT(one(SP::AlphaI), 0);
    EXPECT_GT(one(SP::DPf), 0);
  }
}

// Each property is the liquid value when it is above 0 and the vapour value otherwise, one test per
// property: a record whose liquid density and viscosity are not given rates as the record that
// holds the vapour's density and viscosity with the liquid's specific heat and conductivity.
TEST_F(SinglePhaseZone, TakesTheVapourValueWhereTheLiquidOneIsNotAbove0) {
  st::FluidProperties mixed = water;
  mixed.RhoSec = 0, mixed.MuSec = -1;
  mixed.RhoVap1ph = 1.1, mixed.MuVap1ph = 1.3e-5, mixed.CpVap1ph = 2000, mixed.LambdaVap1ph = 0.025;
  st::FluidProperties equivalent = water;
  equivalent.RhoSec = 1.1, equivalent.MuSec = 1.3e-5;
  com::Array<double> a(0, 40), b(0, 40);
  Rate("OH-205-100P-2", mixed, 0.05, 1, a);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  Rate("OH-205-100P-2", equivalent, 0.05, 1, b);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_DOUBLE_EQ(a(SP::m), 1.1 * 0.05);
  for (int i = 0; i <= 18; ++i) EXPECT_EQ(a(i), b(i)) << i;
}

// The result array is cleared over its own bounds; a selector the coefficient does not know stops
// the zone with its code and leaves nothing.
TEST_F(SinglePhaseZone, ClearsItsArrayAndStopsOnACorrelationsCode) {
  com::Array<double> wide(-3, 50);
  for (int i = -3; i <= 50; ++i) wide(i) = 7;
  Rate("OH-205-100P-2", water, 0.0013, 1, wide);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  for (int i : {-3, -1, 2, 3, 5, 19, 34, 50}) EXPECT_EQ(wide(i), 0) << i;

  Model m(*engine, "oil_heaters.csv", "OH-205-100P-2");
  m.r->sw.FlagALFAIgas = 7;
  morvi::RefRatingData ref;
  ref.NPRef = 2;
  com::Array<double> result(0, 40);
  sErrMsg.clear();
  engine->Calculate_HTC_DP_1PhTube(0.0013, m.r->shell, 1, 0, 0.5, 0.016, true, 1, 1.5, ref, water, m.r->tube, 0.028,
                                   0.054, m.r->sw, 1, result, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_TRUE(HasCode(sErrMsg, "W5506")) << sErrMsg;
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(result(i), 0) << i;
}

// ---- Condensation zone ----------------------------------------------------------------------------

// Steam condensing at 120 degC in the four-pass oil heater: the whole tube length condenses.
TEST_F(EngineTest, CondensationZoneTakesTheWholeTubeLengthAsCondensationPath) {
  UseComponent(kWater);
  Model m(*engine, "oil_heaters.csv", "OH-205-100P-4");
  auto& g = st::MorviGlobals();
  st::FluidProperties steam;
  steam.lngCode = kWater;
  double t = 120, suph = 0, subc = 0, pmax = 100000, dp1 = 0, dp2 = 0;
  vb::Integer mode = 1;
  g.boCASFluid = true;
  st::CalculateRPP_CO(t, suph, subc, pmax, dp1, dp2, steam, lngErr, sErrMsg, mode);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  morvi::RefRatingData ref;
  ref.NPRef = 4;
  com::Array<double> result(0, 40);
  result(10) = result(11) = 5;
  engine->Calculate_DPSatCond_Tube(0.012, ref, m.r->bendRatio, m.r->sRatio, m.r->pitch.Pitch, m.r->FFenhI, 1.5, steam,
                                   m.r->tube, m.r->shell, m.r->refin, m.r->refout, m.r->sw, result, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(result(CZ::m), 0.012);
  EXPECT_EQ(result(CZ::Lvap), 0);
  EXPECT_EQ(result(CZ::Spare10), 0);
  EXPECT_DOUBLE_EQ(result(CZ::Lc), 2.5 * 4);
  EXPECT_NEAR(result(CZ::Acond), 100.0 / 4 * 10 * 0.03487, 1e-6);
  EXPECT_NEAR(result(CZ::G), 0.012 * 4 / 100 / (0.0111 * 0.0111 * 3.1415926 / 4), 1e-4);
  // No vapour zone: the inlet part has no friction, only its fittings.
  EXPECT_EQ(result(CZ::DPinletFriction), 0);
  EXPECT_NEAR(result(CZ::DPinlet), result(CZ::DPinletFriction) + result(CZ::DPinletTubeEnd) + result(CZ::DPinletConn),
              1e-9);
  EXPECT_GT(result(CZ::DPfriction), 0);
  EXPECT_GT(result(CZ::DP2ph), 0);
  for (int i = 35; i <= 40; ++i) EXPECT_EQ(result(i), 0) << i;
}

}  // namespace
