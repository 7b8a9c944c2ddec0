// The desuperheating zone of a heat-pump condenser called directly, on the plain-tube fixture shell
// (205 mm, 100 tubes of 12.7 mm, 2.5 m, two refrigerant passes) set up by the rating's own steps,
// with R134a condensing at 45 degC and water heated, from the property component of the program
// folder: where the wall stays above the dew temperature the vapour cools dry, the refrigerant flow
// carries the duty, the pressures fall along the path, and each stop leaves its one entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CondRating.h"
#include "HeatPumpSupport.h"
#include "engine_common/ST_mPhysProp.h"

namespace {

using namespace morvi_test;
namespace D = morvi::desup;

class DesuperheatingZone : public HeatPumpTest {
 protected:
  // The rating's set-up for `duty` on the plain model; the zone is then called on its records.
  void Prepare(const CondDuty& duty, const char* model = kCondPlain, vb::Single fouling = 0.000017f) {
    Fluids(duty);
    in = Inputs(model, duty);
    in(CI::FoulingExt) = fouling;
    check = Checks();
    check(CK::MinVapVel) = 0.2f;  // some cases run slower vapour than the rating accepts
    out = com::Array<vb::Single>(0, CO::kUpper);
    lngErr = 0;
    sErrMsg.clear();
    rating = std::make_unique<morvi::CondRating>(*engine, true, st::RatingArrays{in, check, out},
                                                 st::EngineStatus{lngErr, sErrMsg});
    try {
      rating->ReadInputs();
      rating->TakePropertySet();
      rating->CheckInputs();
      rating->PrepareModel();
    } catch (const st::StatusStop&) {
      FAIL() << "the set-up stopped: " << sErrMsg;
    }
    rating->refData.TinVap = rating->Tdew + rating->rDTsuph;
    // The shell side at the mean secondary temperature, as an evaluation takes it.
    auto& r = *rating;
    const double Tm = (r.wTi + r.wTu) / 2;
    alfaE = st::Get_ALFAE(r.G, r.sw.FlagALFAE, r.wMV, static_cast<double>(r.brineCode), r.sec, Tm, Tm, 1.0,
                          r.NPBRINE, r.sw.Layout, r.finned, r.tube, r.pitch, r.shell, r.baffles, r.factors, lngErr,
                          sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    Ke = 1 / (r.tube.SextM / (6.2831852 * r.tube.Conductivity) * std::log(r.tube.Do / r.fin.DItip) + 1 / alfaE +
              r.foulingExcess);
  }

  // One call of the zone for `duty` W at the assumed outlet `wTu`, with the external conductance Ke.
  com::Array<double> Zone(double duty, double wTu, double ke, bool counterCurrent = true) {
    auto& r = *rating;
    auto result = morvi::DesupZoneResult();
    const double connections[2] = {r.refout, r.refin};
    lngErr = -1;
    sErrMsg.clear();
    engine->Calculate_Desuperheating(duty, wTu, r.wTi, r.wMV, r.sec, alfaE, r.foulingExcess, r.refData, r.bendRatio,
                                     ke, r.FoulingInt, r.sRatio, r.pitch.Pitch, counterCurrent, r.FFenhI,
                                     r.EvapCalcParam2, r.ref, r.tube, r.shell, connections, r.sw, result, lngErr,
                                     sErrMsg);
    return result;
  }

  // One evaluation of the first pass at the assumed outlet `t` (the duty the water carries to it):
  // the duty of both zones, the dry zone's in qd.
  double Evaluation(double t, double& qd) {
    auto& r = *rating;
    r.pass = 1;
    r.StartPass();
    const double q = r.Evaluate(t);
    qd = r.DZ(D::Qd);
    return q;
  }

  static bool AllZero(const com::Array<double>& z) {
    for (int i = z.LBound(); i <= z.UBound(); ++i)
      if (z(i) != 0) return false;
    return true;
  }

  com::Array<vb::Single> in, check;
  std::unique_ptr<morvi::CondRating> rating;
  double alfaE = 0, Ke = 0;
};

TEST_F(DesuperheatingZone, WaterFarBelowTheDewTemperatureCondensesFromTheInlet) {
  Prepare(kCondR134aWater);
  const auto& r = *rating;
  const auto z = Zone(130000, 40, Ke);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(sErrMsg.find("W0556"), std::string::npos) << "the outlet pressure settles: " << sErrMsg;
  // No dry zone: the condensing zone is the whole path, the boundary the water at the inlet end.
  EXPECT_EQ(z(D::Qd), 0);
  EXPECT_EQ(z(D::Ad), 0);
  EXPECT_EQ(z(D::Ld), 0);
  EXPECT_EQ(z(D::Tx), 0);
  EXPECT_DOUBLE_EQ(z(D::Lc), r.tube.LT * r.NPRef);
  EXPECT_NEAR(z(D::Ac), r.tube.LT * r.NPRef * r.tube.SintM * r.shell.Nt / r.NPRef, 1e-9);
  EXPECT_EQ(z(D::tSecBoundary), 40);
  // The refrigerant flow carries the duty from the inlet vapour to the subcooled liquid.
  const double hOut = st::GetPhysProp(st::MorviGlobals(), st::PhysPropCode::EnthalpyLiq,
                                      vb::CSng(r.refData.ToutLiq), vb::CSng(r.refData.Pout), 0, kRefSide);
  EXPECT_NEAR(z(D::mRef) * (r.ref.HVapIn - hOut), 130000, 0.005 * 130000);
  // Pressures along the path: before condensation starts the inlet connection alone, whose expansion
  // into the header recovers more than the contraction into the tubes costs; the two-phase drop.
  EXPECT_NEAR(z(D::DPd), z(D::DPshFirst + 1) + z(D::DPshFirst + 2), 1e-6 * std::abs(z(D::DPd)) + 1e-9);
  EXPECT_NEAR(z(D::Pdry), r.refData.Pdew2 - z(D::DPd), 1e-6);
  EXPECT_GT(z(D::DPc), 0);
  EXPECT_NEAR(r.refData.Pout, z(D::Pdry) - z(D::DPc), 1e-6);
  // Condensation starts at the dew temperature of that pressure and ends at the bubble temperature of
  // the outlet; the liquid leaves subcooled below it.
  // (The pressure recovered at the inlet may lift it a few mK above the entered dew temperature.)
  EXPECT_LE(z(D::TdewDry), 45 + 0.05);
  EXPECT_GT(z(D::TdewDry), 44);
  EXPECT_LT(z(D::TbubOut), z(D::TdewDry));
  EXPECT_NEAR(r.refData.ToutLiq, z(D::TbubOut) - 3, 1e-9);
  // The parts of the pressure drops are those of the routines' breakdowns.
  EXPECT_GT(z(D::DP2phFirst + 9), 0);  // two-phase friction
  EXPECT_GT(z(D::G), 100);
  EXPECT_LT(z(D::G), 600);
}

TEST_F(DesuperheatingZone, HotVapourAndWaterNearTheDewTemperatureGiveAShortDryZone) {
  // The microfin bore's vapour film holds the wall above the dew temperature at the inlet.
  Prepare(kCondDryZone, kCondMicrofin);
  const auto& r = *rating;
  const auto z = Zone(70000, 43.5, Ke);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(z(D::Ld), 0);
  EXPECT_LT(z(D::Ld), r.tube.LT);
  // The vapour at the end of the dry zone lies between the dew and the inlet temperature.
  const double Tin = r.Tdew + r.rDTsuph;
  EXPECT_GT(z(D::Tx), z(D::TdewDry) + 1);
  EXPECT_LT(z(D::Tx), Tin);
  // The dry zone's duty is what the water takes between the inlet end and the boundary, and what the
  // vapour gives up cooling from Tin to Tx.
  EXPECT_NEAR(z(D::Qd), (43.5 - z(D::tSecBoundary)) * r.sec.RhoSec * r.wMV * r.sec.CpSec, 1e-6 * z(D::Qd));
  const double hX = st::GetPhysProp(st::MorviGlobals(), st::PhysPropCode::EnthalpyVap, vb::CSng(z(D::Tx)),
                                    vb::CSng(z(D::Pdry)), 1, kRefSide);
  EXPECT_NEAR(z(D::mRef) * (r.ref.HVapIn - hX), z(D::Qd), 0.1 * z(D::Qd));
  EXPECT_NEAR(z(D::Ad), z(D::Qd) / (z(D::DTML) * z(D::Kd)), 1e-6 * z(D::Ad));
  EXPECT_NEAR(z(D::Lc), r.tube.LT * r.NPRef - z(D::Ld), 1e-9);
  // The boundary water is colder than at the inlet end; the wall there is at the dew temperature.
  EXPECT_LT(z(D::tSecBoundary), 43.5);
  EXPECT_GT(z(D::Kd), 50);
  EXPECT_LT(z(D::Kd), z(D::AlphaVap));
}

TEST_F(DesuperheatingZone, EachStopLeavesItsOneEntryAndZeros) {
  struct Case {
    const char* name;
    double duty, wTu, keFactor, superheat, length;
    bool counterCurrent;
    const char* code;
  };
  const Case cases[] = {
      // Little water for the duty: the latent heat alone would heat it past the dew temperature.
      {"latent heat heats the water to the dew temperature", 70000, 44, 1, 40, 2.5, true, "W5531"},
      // Tubes of 0.3 m cannot cool 60 K of superheat before the wall reaches the dew temperature.
      {"a dry zone of one tube length", 70000, 43.5, 1, 60, 0.3, true, "W5530"},
      // 2 K of superheat against a poor shell side: the wall stays hot to within 1 K of the dew point.
      {"no boundary more than 1 K above the dew temperature", 70000, 44, 0.1, 2, 2.5, true, "W5551"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CondDuty d = kCondDryZone;
    d.superheat = c.superheat;
    if (std::string(c.code) == "W5531") d.wMV = 0.0005;
    Prepare(d, kCondMicrofin);
    if (HasFatalFailure()) return;
    rating->tube.LT = c.length;
    const auto z = Zone(c.duty, c.wTu, Ke * c.keFactor, c.counterCurrent);
    EXPECT_EQ(lngErr, 500000) << sErrMsg;
    EXPECT_EQ(sErrMsg.rfind(c.code, 0), 0u) << sErrMsg;
    EXPECT_EQ(std::count(sErrMsg.begin(), sErrMsg.end(), '/'), 1) << sErrMsg;
    EXPECT_TRUE(AllZero(z)) << "dry length " << z(D::Ld) << ", Tx " << z(D::Tx);
  }
}

TEST_F(DesuperheatingZone, AWallBarelyAboveTheDewTemperatureHasNoDryZone) {
  // A shell side far better than the vapour's film holds the wall at the water's temperature.
  Prepare(kCondDryZone, kCondMicrofin);
  const auto z = Zone(70000, 43.5, Ke * 1000);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(z(D::Ld), 0);
  EXPECT_EQ(z(D::tSecBoundary), 43.5);
  EXPECT_DOUBLE_EQ(z(D::Lc), rating->tube.LT * rating->NPRef);
  // The vapour drop is that of the inlet connection alone.
  EXPECT_NEAR(z(D::DPd), z(D::DPshFirst + 1) + z(D::DPshFirst + 2), 1e-6 * std::abs(z(D::DPd)) + 1e-9);
  EXPECT_EQ(z(D::DPshFirst), 0);
}

// A trial without dry zone leaves no dry length; the next trial takes the vapour's coefficient (with
// its entry term, Gnielinski on the smooth bore) over one tube, as the first did.
TEST_F(DesuperheatingZone, ATrialAfterOneWithoutDryZoneRatesTheVapourOverOneTube) {
  Prepare(kCondR134aWater, kCondPlain);
  rating->FFenhI = 20;  // pressure drops of some per cent: the outlet pressure is tried again
  const auto z = Zone(130000, 40, Ke);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(z(D::Ld), 0);
  EXPECT_GT((rating->refData.Pdew - rating->refData.Pout) * 100 / rating->refData.Pdew, 0.5);
  auto& r = *rating;
  vb::Long e = 0;
  std::string m;
  const double overOneTube = st::Calculate_ALFAIsuph(r.sw.FlagALFAIgas, z(D::G), r.ref.RhoVapIn, r.ref.CpVapIn,
                                                     r.ref.LambdaVapIn, r.ref.MuVapIn, r.fin.DItip, r.fin,
                                                     r.tube.SintM, r.tube.LT, e, m);
  EXPECT_NEAR(z(D::AlphaVap), overOneTube, 1e-9 * overOneTube);
}

// Two states that never settle, from a stand-in component answering the zone's three questions: a
// dew temperature that jumps by 0.3 K at every call (the dry zone's repetition on it), and a liquid
// enthalpy that jumps by 60 kJ/kg (the refrigerant flow, hence the outlet pressure). Each loop ends
// at its bound with W0556 and the zone completes with the last values.
TEST_F(DesuperheatingZone, StatesThatNeverSettleEndAtTheBoundWithW0556) {
  struct Case {
    const char* name;
    bool jumpingDew, jumpingLiquid;
  };
  for (const Case& c : {Case{"the dry zone's dew temperature", true, false},
                        Case{"the outlet pressure", false, true}}) {
    SCOPED_TRACE(c.name);
    Prepare(kCondDryZone, kCondMicrofin);
    // Tube-side friction twenty times the plain tube's: pressure drops of a few per cent of the dew
    // pressure, so that the outlet pressure is tried again.
    rating->FFenhI = 20;
    const double hIn = rating->ref.HVapIn, Tin = rating->refData.TinVap;
    int dewCalls = 0, liquidCalls = 0;
    auto standInComponent = std::make_shared<StandInComponent>();
    standInComponent->answer = [&](st::PhysPropCode code, vb::Single t, vb::Single, vb::Single state, vb::Integer) {
      switch (code) {
        case st::PhysPropCode::EnthalpyLiq:
          return 260000.0 + (c.jumpingLiquid && ++liquidCalls % 2 == 0 ? 60000.0 : 0.0);
        case st::PhysPropCode::EnthalpyVap:
          return hIn - 1100.0 * (Tin - t);  // cp of the vapour about 1.1 kJ/(kg K)
        case st::PhysPropCode::SatTemperature:
          if (state == 0) return 44.9;
          return 45.0 - (c.jumpingDew && ++dewCalls % 2 == 1 ? 0.3 : 0.0);
        default:
          ADD_FAILURE() << "the zone asked for property " << static_cast<int>(code);
          return 0.0;
      }
    };
    st::MorviGlobals().oPhysPropCalculator = standInComponent;
    const auto z = Zone(50000, 43.5, Ke);
    EXPECT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_TRUE(sErrMsg.find("W0556_") != std::string::npos) << sErrMsg << " condensing-zone drop " << z(D::DPc);
    EXPECT_GT(z(D::mRef), 0);
    EXPECT_GT(z(D::Lc), 0);
    if (c.jumpingDew) { EXPECT_GE(dewCalls, 10); }
    if (c.jumpingLiquid) { EXPECT_EQ(liquidCalls, 10); }  // one outlet enthalpy per trial
  }
}

// The dry zone moves continuously with the assumed outlet, and with it the evaluation's duty: a
// balance of the outlet temperature can settle only on a duty without steps. Once the search of the
// zone's end stopped at its first trial within 0.15 K, so that the end, the zone's duty and the
// evaluation's jumped where the trials' path changed (443 W between the assumed outlets 43.44631 and
// 43.44639 degC of R134a against water at 1.33 l/s on the microfin shell); the zone began only with
// the wall 0.1 K above the dew temperature, and never with the water more than 2 K below it, already
// some hundred watts strong (on the plain shell 6 kW, 11 % of the duty); and a second trial took the
// vapour's coefficient with the entry term of the first trial's dry length, without bound as that
// length vanishes. Each case scans the assumed outlet across the zone's start and through it: the
// largest step of the zone's duty and of the evaluation's between neighbours 5 mK apart stays within
// a few times the typical step, and where the zone starts its duty rises from nothing.
TEST_F(DesuperheatingZone, TheDryZoneMovesContinuouslyWithTheOutlet) {
  struct Case {
    const char* name;
    const char* model;
    CondDuty duty;
    vb::Single fouling;
    double frictionFactor;  // FFenhI: 20 gives drops that take a second trial of the outlet pressure
    double from, to;        // assumed outlets scanned, degC
  };
  const Case cases[] = {
      {"R134a, water 33.26 -> 40.51 degC at 1.33 l/s, microfin", kCondMicrofin,
       {"", kR134a, kWater, 0, 34588.9551, 33.262296, 40.5149071, 0.00133122226, 45.068566, 29.6335816, 3.55660174},
       0.000161804142f, 1, 40.6, 44.0},
      {"R134a, water 33.26 -> 40.51 degC at 1.33 l/s, plain", kCondPlain,
       {"", kR134a, kWater, 0, 34588.9551, 33.262296, 40.5149071, 0.00133122226, 45.068566, 29.6335816, 3.55660174},
       0.000161804142f, 1, 41.8, 43.6},
      {"R410A, water 35 -> 43.5 degC at 7.5 l/s, plain, two trials", kCondPlain,
       {"", kR410A, kWater, 0, 0, 35, 43.5, 0.0075, 46.5, 30, 3}, 0.000017f, 20, 43.0, 44.6},
  };
  constexpr int kSteps = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(c.duty, c.model, c.fouling);
    if (HasFatalFailure()) return;
    rating->FFenhI = c.frictionFactor;
    std::vector<double> q, qd;
    try {
      for (int k = 0; k <= kSteps; ++k) {
        double zone = 0;
        q.push_back(Evaluation(c.from + (c.to - c.from) * k / kSteps, zone));
        qd.push_back(zone);
      }
    } catch (const st::StatusStop&) {
      FAIL() << "an evaluation stopped at " << c.from + (c.to - c.from) * q.size() / kSteps << ": " << sErrMsg;
    }
    // The zone starts inside the scan, from nothing.
    const auto start = std::find_if(qd.begin(), qd.end(), [](double v) { return v > 0; });
    ASSERT_NE(start, qd.begin()) << "dry from the first outlet scanned";
    ASSERT_NE(start, qd.end()) << "no dry zone";
    const size_t k0 = start - qd.begin();
    ASSERT_LT(k0 + 3, qd.size());
    EXPECT_LT(qd[k0], qd[k0 + 3] - qd[k0]) << "the zone's duty where it starts";
    // No step much larger than the steps around it.
    for (const std::vector<double>* series : {&q, &qd}) {
      std::vector<double> steps;
      for (size_t k = 1; k < series->size(); ++k) steps.push_back(std::abs((*series)[k] - (*series)[k - 1]));
      for (size_t k = 2; k + 2 < steps.size(); ++k) {
        const double around = std::max({steps[k - 2], steps[k - 1], steps[k + 1], steps[k + 2]});
        EXPECT_LE(steps[k], 3 * around + 2) << (series == &q ? "duty" : "dry zone's duty") << " at "
                                            << c.from + (c.to - c.from) * k / kSteps;
      }
    }
  }
  // The two outlets of the reported step, 0.00008 K apart.
  Prepare(cases[0].duty, cases[0].model, cases[0].fouling);
  double zoneBelow = 0, zoneAbove = 0;
  const double below = Evaluation(43.44631, zoneBelow), above = Evaluation(43.44639, zoneAbove);
  EXPECT_LT(std::abs(above - below), 1.0);
  EXPECT_LT(std::abs(zoneAbove - zoneBelow), 1.0);
}

}  // namespace
