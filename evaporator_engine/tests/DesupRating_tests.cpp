// The desuperheater rating with the vapour in the tubes (MakeDesupRating by name) on the small
// desuperheater and on the two dry-expansion shells: R134a at 1.2 MPa, R407C at 1.9 MPa and R410A at
// 2.7 MPa cooled from 90 to 55 degC by water or a 30 % propylene glycol entering at 40 degC. The
// secondary fluid carries the duty the model transfers, the duty is K A F LMTD, temperatures are
// ordered, and the duty rises with flow and surface. The outlet search gives the same duty from every
// start, and a flow the vapour connections cannot pass at the balance stops with its own warning.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../../engine_common/tests/RatingFixtures.h"
#include "DesupRating.h"
#include "EvapTestSupport.h"
#include "engine_common/MORVI_mALFAE.h"
#include "engine_common/ST_mPhysProp.h"
#include "morvi/HeaterSlots.h"

namespace {

using namespace morvi_test;
namespace I = morvi::EvapRatingIn;
namespace K = morvi::EvapRatingCheck;
namespace O = morvi::EvapRatingOut;


struct Vapour {
  const char* name;
  vb::Long code;
  double PvapIn;  // Pa
};
const Vapour kVapours[] = {{"R134a", kR134a, 1.2e6}, {"R407C", kR407C, 1.9e6}, {"R410A", kR410A, 2.7e6}};
struct Secondary {
  const char* name;
  vb::Long code;
  vb::Single concentration;
};
const Secondary kWaterIn{"water", kWater, 0};
const Secondary kGlycolIn{"30 % propylene glycol", kPropyleneGlycol, 30};
struct Model {
  const char* file;
  const char* name;
  vb::Single wMV;            // secondary-fluid flow of the rating, m3/s
  vb::Single flows[3];       // rising flows around it, m3/s
  vb::Single tubes[3];       // rising tube counts up to the model's own
};
// The small desuperheater at the 3 m3/h its shell is sized for.
const Model kDesuperheater{"desuperheater_model.csv", "DSH-100-30P", 0.00083f, {0.0005f, 0.00083f, 0.0011f},
                           {26, 28, 30}};
// The dry-expansion shells leave the vapour by their 28 mm refrigerant inlet connection. At their
// 17 m3/h of chilled water they would take some 190 kW, about 5 kg/s of vapour, which that
// connection cannot pass (the loss would take more than the inlet pressure: W5610). Rated as a
// maker would rate them for desuperheating, the water flow is the one that keeps the vapour in the
// 28 mm connection below the 35 m/s of a discharge nozzle: 1.44 m3/h (0.0004 m3/s) gives 32 to
// 37 kW, with R134a, the lightest vapour, at 27 to 28 m/s and a 22 to 24 kPa loss in that
// connection; the flows of the rising-flow check stay below 35 m/s.
const Model kPlainShell{"evaporator_models.csv", "EVP-205-100P", 0.0004f, {0.0003f, 0.0004f, 0.0005f},
                        {90, 95, 100}};
const Model kMicrofinShell{"evaporator_models.csv", "EVP-205-100M", 0.0004f, {0.0003f, 0.0004f, 0.0005f},
                           {90, 95, 100}};
const Model* const kModels[] = {&kDesuperheater, &kPlainShell, &kMicrofinShell};

bool IsNA(vb::Single v) { return v == vb::NotAvailable; }
bool HasCode(const std::string& list, const std::string& code) { return list.find(code + "_") != std::string::npos; }
// The value field `field` (1 or 2) of the first entry of a list.
double QuotedField(const std::string& list, int field) {
  auto from = list.find('_');
  for (int k = 1; k < field; ++k) from = list.find('_', from + 1);
  return std::stod(list.substr(from + 1, list.find('_', from + 1) - from - 1));
}

class DesupRating : public EngineTest {
 protected:
  void Fluids(const Vapour& v, const Secondary& s) { UseComponent(v.code, s.code, s.concentration); }
  com::Array<vb::Single> Inputs(const Model& m, const Vapour& v, const Secondary& s) {
    const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, m.file);
    com::Array<vb::Single> in(0, I::kUpper);
    for (const auto& [slot, value] : models.at(m.name)) in(slot) = static_cast<vb::Single>(value);
    in(I::BrineCode) = static_cast<vb::Single>(s.code);
    in(I::BrineConc) = s.concentration;
    in(I::RefCode) = static_cast<vb::Single>(v.code);
    in(I::Q) = 5000;
    in(I::wTi) = 40;
    in(I::wTu) = 46;  // a start near the outlet the desuperheater gives
    in(I::wMV) = m.wMV;
    in(I::FoulingExt) = 0.000017f;
    in(I::FoulingInt) = 0;
    in(I::TvapIn) = 90;
    in(I::TvapOut) = 55;
    in(I::PvapIn) = static_cast<vb::Single>(v.PvapIn);
    in(I::FlowArrangement) = 1;
    in(I::ReusePhysProp) = 0;
    return in;
  }
  com::Array<vb::Single> Checks() {
    return rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "check_values.csv", K::kUpper);
  }
  void Rate(com::Array<vb::Single>& in, com::Array<vb::Single> check) {
    out = com::Array<vb::Single>(0, O::kUpper);
    sErrMsg.clear();
    lngErr = -1;
    com::Call(*engine, "MakeDesupRating", in, check, out, lngErr, sErrMsg);
  }
  void Rate(com::Array<vb::Single>& in) { Rate(in, Checks()); }
  // Density times specific heat of the secondary fluid at t, J/(m3 K).
  double RhoCp(double t) {
    com::Array<vb::Single> p;
    vb::Integer side = kBrineSide;
    vb::Long e = 0;
    std::string m;
    engine->CalculateBrineProperties(static_cast<vb::Single>(t), p, side, e, m);
    EXPECT_EQ(e, 0) << m;
    return static_cast<double>(p(0)) * p(1);
  }

  com::Array<vb::Single> out;
};

// The duty the model transfers is K A F LMTD and the secondary fluid carries it; it leaves below the
// vapour inlet, and the wall lies between the two streams. The zone's slots without a meaning here
// read 0, the slots the rating does not write NotAvailable.
TEST_F(DesupRating, BalancesCloseAndTemperaturesAreOrdered) {
  std::set<int> written = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13};
  for (int s = 14; s <= 44; ++s) written.insert(s);
  for (int s : {46, 47, 48, 49, 50, 51, 53, 54, 56, 57, 58, 61, 62, 63}) written.insert(s);
  for (int s = 131; s <= 202; ++s) written.insert(s);
  for (const Model* model : kModels) {
    const Model& m = *model;
    for (const Vapour& v : kVapours) {
      for (const Secondary& s : {kWaterIn, kGlycolIn}) {
        SCOPED_TRACE(std::string(m.name) + ", " + v.name + ", " + s.name);
        Fluids(v, s);
        auto in = Inputs(m, v, s);
        Rate(in);
        ASSERT_EQ(lngErr, 0) << sErrMsg;
        const double Q = out(O::QCalc), wTu = out(O::wTuCalc);
        EXPECT_GT(Q, 0);
        EXPECT_NEAR(RhoCp((40 + wTu) / 2) * in(I::wMV) * (wTu - 40), Q, 0.01 * Q);
        EXPECT_NEAR(Q, out(O::Res56) * out(O::Result7) * out(O::Res24), 1e-5 * Q);
        EXPECT_GT(wTu, 40);
        EXPECT_LT(wTu, 90);
        EXPECT_GT(out(O::Res26), out(O::Res23));
        EXPECT_LT(out(O::Res26), (90 + 55) / 2.0);
        EXPECT_GT(out(O::rTdew), 40);
        EXPECT_LT(out(O::rTdew), 50);  // dew point near 46 degC at these pressures
        EXPECT_NEAR(out(O::Res63), (Q - 5000) * 100 / 5000, 1e-3);
        for (int slot : {14, 17, 21, 39, 43, 44, 46, 47, 48, 49, 50, 51, 57, 58}) EXPECT_EQ(out(slot), 0) << slot;
        for (int slot = 0; slot <= O::kUpper; ++slot)
          if (!written.count(slot)) { EXPECT_TRUE(IsNA(out(slot))) << slot; }
        EXPECT_EQ(out(144), in(I::refout));  // the echo with the connections exchanged
      }
    }
  }
}

// More water, more duty; more tubes, more duty.
TEST_F(DesupRating, DutyRisesWithTheWaterFlowAndTheTubeCount) {
  for (const Model* model : kModels)
  for (const Vapour& v : kVapours) {
    const Model& m = *model;
    SCOPED_TRACE(std::string(m.name) + ", " + v.name);
    Fluids(v, kWaterIn);
    auto in = Inputs(m, v, kWaterIn);
    double previous = 0;
    for (vb::Single flow : m.flows) {
      in(I::wMV) = flow;
      Rate(in);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_GT(out(O::QCalc), previous) << flow;
      previous = out(O::QCalc);
    }
    in(I::wMV) = m.wMV;
    previous = 0;
    for (vb::Single tubes : m.tubes) {
      in(90) = tubes;
      Rate(in);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_GT(out(O::QCalc), previous) << tubes;
      previous = out(O::QCalc);
    }
  }
}

// The vapour must leave at least 5 K above its dew point: 5.0 K rates, 4.99 K stops with W5540.
TEST_F(DesupRating, VapourOutletAtFiveKelvinAboveTheDewPointRates) {
  Fluids(kVapours[0], kWaterIn);
  auto in = Inputs(kDesuperheater, kVapours[0], kWaterIn);
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double tdew = out(O::rTdew);
  // The smallest Single outlet temperature at least 5 K above the dew point.
  vb::Single atFive = static_cast<vb::Single>(tdew + 5);
  if (atFive - tdew < 5) atFive = std::nextafter(atFive, 1000.0f);
  in(I::TvapOut) = atFive;
  Rate(in);
  EXPECT_EQ(lngErr, 0) << sErrMsg;
  in(I::TvapOut) = static_cast<vb::Single>(tdew + 4.99);
  Rate(in);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg.rfind("W5540_4.990002_5.00_", 0), 0u) << sErrMsg;
  EXPECT_EQ(out(O::Result1), kWater);  // the header only
  EXPECT_TRUE(IsNA(out(O::QCalc)));
}

// Layout 4 with Bell-Delaware warns and rates as layout 1; three shell passes stop in the first pass
// with W5001 from the correction factor, the header alone written.
TEST_F(DesupRating, LayoutAndPassArrangementEdges) {
  Fluids(kVapours[0], kWaterIn);
  auto in = Inputs(kDesuperheater, kVapours[0], kWaterIn);
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const vb::Single layout1 = out(O::QCalc);
  in(I::TubeDisposition) = 4;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_TRUE(HasCode(sErrMsg, "W0540")) << sErrMsg;
  EXPECT_EQ(out(O::QCalc), layout1);

  in(I::TubeDisposition) = 1;
  in(I::NPBRINE) = 3;
  Rate(in);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg.rfind("W5001_", 0), 0u) << sErrMsg;
  EXPECT_EQ(out(O::Result1), kWater);
  EXPECT_TRUE(IsNA(out(O::wTuCalc)));
  EXPECT_TRUE(IsNA(out(O::QCalc)));
}

// A tolerance no pass meets: the search closes its bracket on the balance and gives up with W0545;
// the last pass is written as a settled pass is, with the duty it computed (K A F LMTD of that pass)
// and the outlet temperature that carries it.
TEST_F(DesupRating, AnUnmetToleranceWritesTheLastPassAsComputed) {
  Fluids(kVapours[0], kWaterIn);
  auto in = Inputs(kDesuperheater, kVapours[0], kWaterIn);
  in(I::wTu) = 75;  // a start far from the result
  auto check = Checks();
  check(K::TolwTu) = -1;
  Rate(in, check);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_TRUE(HasCode(sErrMsg, "W0545")) << sErrMsg;
  const double Q = out(O::QCalc), wTu = out(O::wTuCalc);
  EXPECT_NEAR(Q, out(O::Res56) * out(O::Result7) * out(O::Res24), 1e-5 * Q);
  EXPECT_NEAR(RhoCp((40 + wTu) / 2) * in(I::wMV) * (wTu - 40), Q, 0.01 * Q);
}

// A reuse request after another driver's rating computes the desuperheating set: the dew point is
// that of the vapour at its inlet pressure, not the evaporator's.
TEST_F(DesupRating, AReuseAfterAnotherDriversRatingComputesTheDesuperheatingSet) {
  Fluids(kVapours[0], kWaterIn);
  auto in = Inputs(kDesuperheater, kVapours[0], kWaterIn);
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const vb::Single tdew = out(O::rTdew), Q = out(O::QCalc);

  // A dry-expansion rating leaves its evaporating set at 2 degC in the thread's record.
  auto evap = Inputs({"evaporator_models.csv", "EVP-205-100P", 0.00477f, {}, {}}, kVapours[0], kWaterIn);
  evap(I::Q) = 100000, evap(I::wTi) = 12, evap(I::wTu) = 7, evap(I::wMV) = 0.00477f;
  evap(I::rTdew) = 2, evap(I::rDTsuph) = 5, evap(I::rTcdew) = 40, evap(I::rDTsubc) = 3, evap(I::Input22) = -1;
  evap(I::FindTdew) = 0, evap(I::Mode35) = 1;
  auto check = Checks();
  com::Array<vb::Single> evapOut(0, O::kUpper);
  vb::Long e = -1;
  std::string m;
  com::Call(*engine, "MakeEvapRatingNEW", evap, check, evapOut, e, m);
  ASSERT_EQ(e, 0) << m;

  in(I::ReusePhysProp) = 1;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(out(O::rTdew), tdew);
  EXPECT_EQ(out(O::QCalc), Q);
}

// The outlet search from a table of starts across the range the secondary fluid can take and
// outside it (at and below its inlet, at and above the vapour inlet), among them starts whose first
// trials carry a vapour flow the connections cannot pass (R134a from 80 degC) and starts from a
// ten-thousandth of a kelvin to half a kelvin above the inlet, where the first trial rates a vapour
// flow of a few watts in laminar flow: every one rates the model with its balances closed, at the
// outlet and duty of the balance found with a tolerance a hundred times finer, within the tolerance
// (and the duty the secondary fluid carries across it). On the small desuperheater with its 30 tubes
// and with 26, and on both dry-expansion shells, with water and with glycol.
TEST_F(DesupRating, EveryStartOutletRatesTheSameDuty) {
  const vb::Single starts[] = {40.0001f, 40.001f, 40.01f, 40.05f, 40.2f, 40.5f, 41, 42, 44, 46, 48, 50,
                               55,       60,      70,     80,     85,    89,    89.99f, 90, 120, 30};
  struct Bundle {
    const Model* model;
    vb::Single tubes;  // 0: the model's own
  };
  const Bundle bundles[] = {{&kDesuperheater, 0}, {&kDesuperheater, 26}, {&kPlainShell, 0}, {&kMicrofinShell, 0}};
  for (const Bundle& b : bundles)
  for (const Vapour& v : kVapours)
  for (const Secondary& s : {kWaterIn, kGlycolIn}) {
    SCOPED_TRACE(std::string(b.model->name) + ", " + std::to_string(b.tubes) + " tubes, " + v.name + ", " + s.name);
    Fluids(v, s);
    auto in = Inputs(*b.model, v, s);
    if (b.tubes > 0) in(90) = b.tubes;
    auto fine = Checks();
    const double tol = fine(K::TolwTu);
    fine(K::TolwTu) = static_cast<vb::Single>(tol / 100);
    Rate(in, fine);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    const double wTu = out(O::wTuCalc), Q = out(O::QCalc);
    const double perKelvin = RhoCp((40 + wTu) / 2) * in(I::wMV);
    for (vb::Single start : starts) {
      SCOPED_TRACE(start);
      in(I::wTu) = start;
      Rate(in);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_FALSE(HasCode(sErrMsg, "W0545")) << sErrMsg;
      EXPECT_NEAR(out(O::wTuCalc), wTu, tol);
      EXPECT_NEAR(out(O::QCalc), Q, perKelvin * tol);
      EXPECT_NEAR(out(O::QCalc), out(O::Res56) * out(O::Result7) * out(O::Res24), 1e-5 * Q);
      EXPECT_NEAR(perKelvin * (out(O::wTuCalc) - 40), out(O::QCalc), perKelvin * tol);
    }
  }
}

// The rating's steps on its own record, so that the shell side can be asked again on the geometry
// the heat transfer used: the coefficient reported (slot 53) is the one the shell side gives at the
// mean secondary temperature and the wall reported (slots 23 and 26), to what TolWallT of wall and
// half of TolwTu of mean temperature change in it (the mean reported lies between the last
// evaluation's assumed and balanced outlet), and the wall lies between the vapour and the secondary
// fluid. On the three models,
// with water and glycol, from a start near the balance and from far ones.
TEST_F(DesupRating, TheShellSideCoefficientIsThatOfTheWallReported) {
  for (const Model* m : kModels)
  for (const Secondary& s : {kWaterIn, kGlycolIn})
  for (vb::Single start : {40.05f, 46.0f, 80.0f}) {
    SCOPED_TRACE(std::string(m->name) + ", " + s.name + ", from " + std::to_string(start));
    Fluids(kVapours[0], s);
    auto in = Inputs(*m, kVapours[0], s);
    in(I::wTu) = start;
    auto check = Checks();
    out = com::Array<vb::Single>(0, O::kUpper);
    lngErr = 0;
    sErrMsg.clear();
    morvi::DesupRating r(*engine, st::RatingArrays{in, check, out}, st::EngineStatus{lngErr, sErrMsg});
    try {
      r.ReadInputs();
      r.PrepareModel();
      r.PropertySet();
      r.CheckInputs();
      r.FindSecondaryTop();
      r.OutletIteration();
      r.WriteResults();
    } catch (const st::StatusStop&) {
      FAIL() << sErrMsg;
    }
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    const double Tm = out(O::Res23), wall = out(O::Res26);
    const auto shellSide = [&](double tBulk, double tWall) {
      vb::Long e = 0;
      std::string msg;
      const double alpha = st::Get_ALFAE(r.G, r.sw.FlagALFAE, r.wMV, static_cast<double>(r.brineCode), r.sec,
                                         tBulk, tWall, 1.0, r.NPBRINE, r.sw.Layout, r.finned, r.tube, r.pitch,
                                         r.shell, r.baffles, r.factors, e, msg);
      EXPECT_EQ(e, 0) << msg;
      return alpha;
    };
    const double perKelvinOfWall = std::abs(shellSide(Tm, wall + 1) - shellSide(Tm, wall - 1)) / 2;
    const double perKelvinOfMean = std::abs(shellSide(Tm + 1, wall) - shellSide(Tm - 1, wall)) / 2;
    EXPECT_GT(perKelvinOfWall, 0);  // the wall viscosity moves the coefficient
    EXPECT_NEAR(out(O::ALFAE), shellSide(Tm, wall),
                perKelvinOfWall * check(K::TolWallT) + perKelvinOfMean * check(K::TolwTu) / 2 +
                    1e-6 * out(O::ALFAE));
    EXPECT_GT(wall, Tm);
    EXPECT_LT(wall, (90 + 55) / 2.0);
  }
}

// The final check of a rating: a settled state passes it as it is; a state whose duty and the
// secondary fluid's heat disagree beyond the tolerance (a duty 3 % off), whose secondary fluid leaves
// above the vapour inlet or below its own inlet, or whose vapour gives another heat than the duty
// beyond the zone's own tolerance (1 % of the outlet enthalpy, some tenth of the heat here: its flow
// 30 % off), stops with W5615 quoting the duty and the secondary fluid's heat, in W.
TEST_F(DesupRating, TheFinalCheckStopsAStateThatIsNoBalance) {
  enum class Fault { None, Duty, AboveTheVapour, BelowTheInlet, VapourFlow };
  for (const Model* m : kModels)
    for (Fault fault : {Fault::None, Fault::Duty, Fault::AboveTheVapour, Fault::BelowTheInlet, Fault::VapourFlow}) {
      SCOPED_TRACE(std::string(m->name) + ", fault " + std::to_string(static_cast<int>(fault)));
      Fluids(kVapours[0], kWaterIn);
      auto in = Inputs(*m, kVapours[0], kWaterIn);
      auto check = Checks();
      out = com::Array<vb::Single>(0, O::kUpper);
      lngErr = 0;
      sErrMsg.clear();
      morvi::DesupRating r(*engine, st::RatingArrays{in, check, out}, st::EngineStatus{lngErr, sErrMsg});
      try {
        r.ReadInputs();
        r.PrepareModel();
        r.PropertySet();
        r.CheckInputs();
        r.FindSecondaryTop();
        r.OutletIteration();
      } catch (const st::StatusStop&) {
        FAIL() << sErrMsg;
      }
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      switch (fault) {
        case Fault::None: break;
        case Fault::Duty: r.QEnd *= 1.03, r.dT *= 1.03; break;
        case Fault::AboveTheVapour: r.wTuEnd = r.TvapIn + 0.5; break;
        case Fault::BelowTheInlet: r.wTuEnd = r.wTi - 0.5; break;
        case Fault::VapourFlow: r.TD(morvi::TotalDesupResult::mRef) *= 1.3; break;
      }
      const std::string before = sErrMsg;
      bool stopped = false;
      try {
        r.FinalBalance();
      } catch (const st::StatusStop&) {
        stopped = true;
      }
      EXPECT_EQ(stopped, fault != Fault::None) << sErrMsg;
      if (!stopped) {
        EXPECT_EQ(sErrMsg, before);
        continue;
      }
      EXPECT_EQ(lngErr, st::kBlockingCheck);
      ASSERT_EQ(sErrMsg.rfind("W5615_", 0), 0u) << sErrMsg;
      EXPECT_EQ(sErrMsg.substr(sErrMsg.size() - 4), "_41/") << sErrMsg;
      EXPECT_NEAR(QuotedField(sErrMsg, 1), r.QEnd, 0.06) << sErrMsg;
      EXPECT_NEAR(QuotedField(sErrMsg, 2), r.SecondaryHeat(), 0.06) << sErrMsg;
    }
}

// Vapour connections too small for the flow: before the tube side's loss reaches 40 % of the inlet
// pressure (beyond which a vapour's loss cannot be taken on its mean density, and the whole inlet
// pressure would be lost soon after) the rating stops with W5610 naming the loss and the inlet
// pressure, the header alone written; a connection that still passes the flow rates.
TEST_F(DesupRating, AFlowTheConnectionsCannotPassStopsWithItsOwnWarning) {
  struct Case {
    const Vapour& vapour;
    vb::Single connection;  // the vapour outlet connection, m
    bool rates;
  };
  const Case cases[] = {
      {kVapours[0], 0.028f, true},  {kVapours[0], 0.012f, false}, {kVapours[0], 0.010f, false},
      {kVapours[2], 0.012f, true},  {kVapours[2], 0.008f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.vapour.name) + ", " + std::to_string(c.connection));
    Fluids(c.vapour, kWaterIn);
    auto in = Inputs(kDesuperheater, c.vapour, kWaterIn);
    in(I::refin) = c.connection;
    Rate(in);
    if (c.rates) {
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_LT(out(O::Res15) + out(O::Res16) + out(O::Res18), 0.4 * c.vapour.PvapIn);
      continue;
    }
    EXPECT_EQ(lngErr, 500000) << sErrMsg;
    ASSERT_EQ(sErrMsg.rfind("W5610_", 0), 0u) << sErrMsg;
    const auto pin = sErrMsg.find("_" + std::to_string(static_cast<long>(c.vapour.PvapIn)) + "_17/");
    ASSERT_NE(pin, std::string::npos) << sErrMsg;
    EXPECT_GE(std::stod(sErrMsg.substr(6, pin - 6)), 0.4 * c.vapour.PvapIn) << sErrMsg;
    EXPECT_EQ(out(O::Result1), kWater);
    EXPECT_TRUE(IsNA(out(O::QCalc)));
    EXPECT_TRUE(IsNA(out(O::wTuCalc)));
  }
  // The dry-expansion shells at their chilled-water flow: the vapour of some 190 kW through 28 mm.
  for (const Model* m : {&kPlainShell, &kMicrofinShell}) {
    SCOPED_TRACE(m->name);
    Fluids(kVapours[0], kWaterIn);
    auto in = Inputs(*m, kVapours[0], kWaterIn);
    in(I::wMV) = 0.00477f;
    Rate(in);
    EXPECT_EQ(lngErr, 500000) << sErrMsg;
    EXPECT_EQ(sErrMsg.rfind("W5610_", 0), 0u) << sErrMsg;
  }
}


// Every refrigerant of the desuperheater's list on the three models, water and 30 % propylene glycol,
// a vapour cooled from 90 to 55 degC at a dew temperature of 45 degC, from 145 to 95 degC at 55 degC,
// by 2 K just above 40 degC at 30 degC and by 3 K at 125 degC at 38 degC, at the model's flow and
// three times it. Each rates, the
// secondary fluid carrying the duty below the vapour inlet and below the end of its property data, or
// stops with a check of its own, never with a run-time error or the component's refusal. Three
// families ended so:
// - a small cooling on a large vapour flow: after the pass's pressure drop the vapour at the outlet
//   temperature held more heat than the vapour entering (its enthalpy rises as its pressure falls),
//   and the flow from that difference was negative ("Error 5" of the tube-side coefficient): such a
//   trial is no state (W5613) and the outlet search looks below it;
// - vapour states the tables do not hold: R744 above a dew temperature of 20 degC, where its
//   superheated tables end, or an outlet state whose superheat the pressure drop took beyond the table
//   (W5612);
// - glycol against vapour above 100 degC, where its data end: the outlet search and the shell-side
//   wall stay within the data, and a duty that would heat it beyond them stops with W5614.
TEST_F(DesupRating, EveryRefrigerantRatesOrStopsWithItsOwnCheck) {
  std::vector<vb::Long> refrigerants;
  std::ifstream list(std::string(MORVI_FIXTURES_DIR) + "/../../../data/program/data/r_des.txt");
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') refrigerants.push_back(std::stol(line));
  }
  ASSERT_FALSE(refrigerants.empty());
  struct State {
    double tdew, tin, tout;
  };
  const State states[] = {{45, 90, 55}, {55, 145, 95}, {30, 42, 40}, {38, 128, 125}};
  constexpr vb::Long kR744 = 5138;
  int rated = 0, noState = 0, beyondTables = 0, beyondFluid = 0;
  for (vb::Long refrigerant : refrigerants)
  for (const Model* model : kModels)
  for (const Secondary& s : {kWaterIn, kGlycolIn})
  for (const State& state : states)
  for (double flow : {1.0, 3.0}) {
    const Model& m = *model;
    const Vapour v{"", refrigerant, 0};
    Fluids(v, s);
    const double highest = st::GetPhysProp(st::MorviGlobals(), st::PhysPropCode::HighestSatTemperature, 0,
                                           vb::NotAvailableDbl, st::kVapourState, kRefSide);
    if (state.tdew > highest - 1) continue;  // no vapour to cool at this dew temperature
    const double p = st::GetPhysProp(st::MorviGlobals(), st::PhysPropCode::SatPressure, state.tdew,
                                     vb::NotAvailableDbl, st::kVapourState, kRefSide);
    SCOPED_TRACE(std::string(m.name) + ", refrigerant " + std::to_string(refrigerant) + ", " + s.name + ", dew " +
                 std::to_string(state.tdew) + ", flow x" + std::to_string(flow));
    auto in = Inputs(m, v, s);
    in(I::PvapIn) = static_cast<vb::Single>(p);
    in(I::TvapIn) = static_cast<vb::Single>(state.tin);
    in(I::TvapOut) = static_cast<vb::Single>(state.tout);
    in(I::wTi) = 20;
    in(I::wTu) = 25;
    in(I::wMV) = static_cast<vb::Single>(m.wMV * flow);
    in(I::Q) = 20000;
    Rate(in);
    ASSERT_TRUE(lngErr == 0 || lngErr == st::kBlockingCheck) << lngErr << ": " << sErrMsg;
    if (refrigerant == kR744 && state.tdew > 20) {
      EXPECT_EQ(sErrMsg.rfind("W5612_", 0), 0u) << sErrMsg;
      continue;
    }
    if (lngErr != 0) {
      if (HasCode(sErrMsg, "W5613")) ++noState;
      if (HasCode(sErrMsg, "W5612")) ++beyondTables;
      if (HasCode(sErrMsg, "W5614")) {
        // The glycol's data end at 100 degC: the duty the model gives there would heat it beyond.
        ++beyondFluid;
        EXPECT_EQ(s.code, kPropyleneGlycol) << sErrMsg;
        EXPECT_NE(sErrMsg.find("_100.00_1/"), std::string::npos) << sErrMsg;
      }
      continue;
    }
    ++rated;
    const double Q = out(O::QCalc), wTu = out(O::wTuCalc);
    EXPECT_GT(Q, 0);
    EXPECT_NEAR(RhoCp((20 + wTu) / 2) * in(I::wMV) * (wTu - 20), Q, 0.01 * Q);
    EXPECT_GT(wTu, 20);
    EXPECT_LT(wTu, state.tin);
    if (s.code == kPropyleneGlycol) { EXPECT_LE(wTu, 100); }
  }
  EXPECT_GT(rated, 0);
  EXPECT_GT(noState, 0) << "the table reaches a vapour flow whose cooling the pressure drop undoes";
  EXPECT_GT(beyondTables, 0) << "the table reaches an outlet state the pressure drop takes beyond the tables";
  EXPECT_GT(beyondFluid, 0) << "the table reaches a duty that would heat the glycol beyond its data";
}

// A small water flow heated by vapour that barely cools, on the dry-expansion shells (one shell pass,
// two tube passes): the balance lies within the last ten-thousandth of the largest effectiveness that
// arrangement reaches, where the correction factor falls to zero. Such duties rated with the water's
// heat up to 58 % below the duty reported (ammonia at 103.3 -> 101.1 degC on 0.073 m3/h of water
// entering at 24.4 degC: 10,412 W with the water leaving at 103.25 degC, which takes 6,604 W there;
// R125 and R454C on water and 16.6 % glycol at 0.02 m3/h, 1 to 26 % open).
// Every refrigerant of the desuperheater's list, both shells, 0.07 to 0.17 m3/h, vapour cooled by 1 to
// 4 K from 50 to 60 K of superheat: each rates as a state of the exchanger (the duty is K A F LMTD,
// the water's heat and the vapour's within the tolerance, the water between its inlet and the vapour
// inlet; at the limit W0591 quoting the outlet) or stops with a check of its own.
TEST_F(DesupRating, ASmallFlowAtTheEffectivenessLimitRatesItsBalance) {
  std::vector<vb::Long> refrigerants;
  std::ifstream list(std::string(MORVI_FIXTURES_DIR) + "/../../../data/program/data/r_des.txt");
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') refrigerants.push_back(std::stol(line));
  }
  ASSERT_FALSE(refrigerants.empty());
  struct Case {
    vb::Long refrigerant;
    double tdew, tin, tout, wTi, flow;  // degC, m3/s
    vb::Single fouling;
    double PvapIn = 0;  // Pa; 0: the dew pressure of tdew
    Secondary secondary = kWaterIn;
    const Model* model = nullptr;  // both shells when none
    double wTu = 0, Q = 20000;     // the start outlet (0: 5.6 K above the inlet) and the entered duty
    bool reported = false;
  };
  std::vector<Case> cases;
  // The reported case first, with its own figures, and three more the random sweep found open.
  constexpr vb::Long kR717 = 48, kR125 = 64, kR454C = 5143;
  cases.push_back({kR717, 0, 103.332739, 101.087368, 24.3666688, 2.03795409e-05, 0.000173500404f, 1685406.31});
  cases.back().wTu = 29.9884396, cases.back().reported = true;
  cases.push_back({kR125, 0, 57.0846022, 52.8191583, 33.131702, 4.75660579e-06, 9.2883853e-05f, 2009653.12, kWaterIn,
                   &kMicrofinShell, 44.2393758, 189.178477});
  cases.push_back({kR125, 0, 63.7463746, 60.727599, 12.973135, 5.90534987e-06, 0.000104597628f, 2509090.52,
                   {"16.6 % propylene glycol", kPropyleneGlycol, 16.6f}, &kPlainShell, 35.1090609, 485.211973});
  cases.push_back({kR454C, 0, 65.0205056, 58.4579533, 10.4334888, 6.20142669e-06, 0.000103574702f, 1755694.48,
                   kWaterIn, &kMicrofinShell, 37.430428, 558.581802});
  for (vb::Long r : refrigerants)
    for (double flow : {2.0e-5, 3.3e-5, 4.7e-5})
      for (double cooling : {1.0, 2.5, 4.0}) cases.push_back({r, 15, 70, 70 - cooling, 20, flow, 0.0001f});
  int rated = 0, atLimit = 0, reported = 0;
  for (const Model* model : {&kPlainShell, &kMicrofinShell})
    for (const Case& c : cases) {
      if (c.model && c.model != model) continue;
      const Model& m = *model;
      const Vapour v{"", c.refrigerant, 0};
      Fluids(v, c.secondary);
      const double p = c.PvapIn > 0 ? c.PvapIn
                                    : st::GetPhysProp(st::MorviGlobals(), st::PhysPropCode::SatPressure, c.tdew,
                                                      vb::NotAvailableDbl, st::kVapourState, kRefSide);
      SCOPED_TRACE(std::string(m.name) + ", refrigerant " + std::to_string(c.refrigerant) + ", " + c.secondary.name +
                   ", vapour " + std::to_string(c.tin) + " -> " + std::to_string(c.tout) + ", flow " +
                   std::to_string(c.flow));
      auto in = Inputs(m, v, c.secondary);
      in(I::PvapIn) = static_cast<vb::Single>(p);
      in(I::TvapIn) = static_cast<vb::Single>(c.tin);
      in(I::TvapOut) = static_cast<vb::Single>(c.tout);
      in(I::wTi) = static_cast<vb::Single>(c.wTi);
      in(I::wTu) = static_cast<vb::Single>(c.wTu > 0 ? c.wTu : c.wTi + 5.6);
      in(I::wMV) = static_cast<vb::Single>(c.flow);
      in(I::FoulingExt) = c.fouling;
      in(I::Q) = static_cast<vb::Single>(c.Q);
      Rate(in);
      ASSERT_TRUE(lngErr == 0 || lngErr == st::kBlockingCheck) << lngErr << ": " << sErrMsg;
      if (lngErr != 0) {
        bool own = false;
        for (const char* code : {"W5610", "W5612", "W5613", "W5614", "W5615"}) own = own || HasCode(sErrMsg, code);
        EXPECT_TRUE(own) << "a stop without a check of its own: " << sErrMsg;
        EXPECT_TRUE(IsNA(out(O::QCalc))) << sErrMsg;
        continue;
      }
      ++rated;
      const double Q = out(O::QCalc), wTu = out(O::wTuCalc);
      const double heat = RhoCp((c.wTi + wTu) / 2) * in(I::wMV) * (wTu - c.wTi);
      EXPECT_NEAR(heat, Q, 0.005 * Q + 1) << sErrMsg;
      EXPECT_NEAR(Q, out(O::Res56) * out(O::Result7) * out(O::Res24), 1e-4 * Q) << sErrMsg;
      EXPECT_GT(wTu, c.wTi);
      EXPECT_LT(wTu, c.tin);
      EXPECT_GT(out(O::TFactor), 0);
      EXPECT_LE(out(O::TFactor), 1);
      // (A balance the held correction factor closes beyond the largest effectiveness keeps its W0803.)
      if (HasCode(sErrMsg, "W0591")) {
        ++atLimit;
        if (c.reported) ++reported;
        EXPECT_FALSE(HasCode(sErrMsg, "W0803")) << sErrMsg;
        EXPECT_NE(sErrMsg.find("W0591_" + st::Figure(vb::CSng(wTu)) + "_"), std::string::npos) << sErrMsg;
      }
    }
  EXPECT_GT(rated, 0);
  EXPECT_GT(atLimit, 0) << "the table reaches the effectiveness limit";
  EXPECT_EQ(reported, 2) << "the reported duty rates at the limit on both shells";
}

// Where the shell-side coefficient changes its regime (the secondary fluid's viscosity falling with
// its mean temperature), the model's duty steps up by some 4 % as the assumed outlet rises, and two
// outlets balance: 30 % to 40 % propylene glycol heated from 13 to 21 degC by vapour from 87 to
// 97 degC. A search from the entered outlet reached the balance its start lay nearer, so that the
// same duty rated at outlets up to 0.9 K and capacities up to 2.5 % apart (R449A on the small
// desuperheater: 49.45 or 48.57 degC, 8,482 or 8,273 W). Every start between the inlet and the
// vapour inlet rates the same outlet and capacity within the tolerance, with the balances closed:
// the two duties of the random sweep with their own figures, and a table of refrigerants, the three
// models, water and glycols, and flows from a tenth to twice a model's.
TEST_F(DesupRating, EveryStartBetweenTheInletAndTheVapourInletRatesOneState) {
  constexpr vb::Long kR449A = 5134;
  struct Case {
    const Model* model;
    vb::Long refrigerant;
    Secondary secondary;
    double wTi, flow, Q, tin, tout, PvapIn;  // degC, m3/s, W, degC, degC, Pa (0: the dew pressure at 43.5 degC)
    vb::Single fouling;
  };
  std::vector<Case> cases{
      {&kDesuperheater, kR449A, {"38.2 % propylene glycol", kPropyleneGlycol, 38.2f}, 13.4661239, 6.10164492e-05,
       3200.33083, 86.6711801, 52.9288275, 1805201.73, 5.81327408e-05f},
      {&kPlainShell, kR134a, {"34.3 % propylene glycol", kPropyleneGlycol, 34.3f}, 20.7494097, 0.000798468486,
       5195.87702, 97.2152638, 55.453058, 1173066.55, 3.26324248e-06f}};
  const Secondary secondaries[] = {kWaterIn, kGlycolIn, {"38.2 % propylene glycol", kPropyleneGlycol, 38.2f}};
  for (const Model* m : kModels)
    for (vb::Long r : {kR134a, kR407C, kR410A, kR449A})
      for (const Secondary& s : secondaries)
        for (double share : {0.07, 0.3, 1.0, 2.0})
          cases.push_back({m, r, s, 15, share * m->wMV, 5000, 90, 55, 0, 0.00005f});
  const double fractions[] = {0.02, 0.2, 0.4, 0.6, 0.8, 0.98};
  const double tol = Checks()(K::TolwTu);
  int rated = 0;
  for (const Case& c : cases) {
    const Vapour v{"", c.refrigerant, 0};
    Fluids(v, c.secondary);
    const double p = c.PvapIn > 0 ? c.PvapIn
                                  : st::GetPhysProp(st::MorviGlobals(), st::PhysPropCode::SatPressure, 43.5,
                                                    vb::NotAvailableDbl, st::kVapourState, kRefSide);
    SCOPED_TRACE(std::string(c.model->name) + ", refrigerant " + std::to_string(c.refrigerant) + ", " +
                 c.secondary.name + ", flow " + std::to_string(c.flow));
    auto in = Inputs(*c.model, v, c.secondary);
    in(I::PvapIn) = static_cast<vb::Single>(p);
    in(I::TvapIn) = static_cast<vb::Single>(c.tin);
    in(I::TvapOut) = static_cast<vb::Single>(c.tout);
    in(I::wTi) = static_cast<vb::Single>(c.wTi);
    in(I::wMV) = static_cast<vb::Single>(c.flow);
    in(I::FoulingExt) = c.fouling;
    in(I::Q) = static_cast<vb::Single>(c.Q);
    vb::Long err0 = 0;
    double wTu0 = 0, Q0 = 0;
    for (double f : fractions) {
      const bool first = f == fractions[0];
      SCOPED_TRACE("start at " + std::to_string(f) + " of the way to the vapour inlet");
      in(I::wTu) = static_cast<vb::Single>(c.wTi + f * (c.tin - c.wTi));
      Rate(in);
      ASSERT_TRUE(lngErr == 0 || lngErr == st::kBlockingCheck) << lngErr << ": " << sErrMsg;
      if (first) err0 = lngErr;
      // (a stop is the duty's, not the start's: every start stops alike)
      EXPECT_EQ(lngErr, err0) << sErrMsg;
      if (lngErr != 0) continue;
      ++rated;
      const double Q = out(O::QCalc), wTu = out(O::wTuCalc);
      const double heat = RhoCp((c.wTi + wTu) / 2) * in(I::wMV) * (wTu - c.wTi);
      EXPECT_NEAR(heat, Q, 0.005 * Q + 1) << sErrMsg;
      EXPECT_NEAR(Q, out(O::Res56) * out(O::Result7) * out(O::Res24), 1e-4 * Q) << sErrMsg;
      EXPECT_GT(wTu, c.wTi);
      EXPECT_LT(wTu, c.tin);
      if (first) {
        wTu0 = wTu, Q0 = Q;
      } else {
        // (each rating reports within its tolerance of a balance)
        EXPECT_NEAR(wTu, wTu0, 2 * tol);
        EXPECT_NEAR(Q, Q0, 2 * tol * RhoCp((c.wTi + wTu) / 2) * in(I::wMV) + 1e-3 * Q0);
      }
    }
  }
  EXPECT_GT(rated, 0);
}

}  // namespace
