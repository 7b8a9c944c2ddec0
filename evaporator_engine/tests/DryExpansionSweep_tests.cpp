// The dry-expansion evaporator rating (MakeEvapRatingNEW by name) over a grid of duties on both
// fixture models and every refrigerant of the evaporator's list: every rating either rates, with its balances closed against the property
// component asked directly and its temperatures ordered, or ends in a check message of its own
// (velocity, approach, dew-temperature limits, superheat length), never in a run-time error, a
// property error, a balance or a search that did not settle (a duty within a jump of the model's
// capacity ends on the jump's side above it) or a mean temperature difference with a negative end.
// A stop quotes a value of the state whose slots it leaves (a velocity, or the capacity rated at a
// limit of the search), in both drivers, and a duty the dew search meets inside the velocity range
// rates. Where the first pass has no balanced state at the entered dew temperature
// it says so, and the search goes on from the entered dew temperature. And the first pass's
// balance of the outlet temperature ends at its stable balance, whatever its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DewSearch.h"
#include "EvapRating.h"
#include "OutletBalance.h"
#include "RatingSweep.h"
#include "engine_common/ST_mERROR.h"

namespace {

using namespace morvi_test;
using namespace morvi_test::sweep;
namespace I = morvi::EvapRatingIn;
namespace K = morvi::EvapRatingCheck;
namespace O = morvi::EvapRatingOut;
constexpr vb::Long kR32 = 62;
constexpr vb::Long kR448A = 5131;

// The low-pressure refrigerants the catalogue's single-pass chillers are built for and the
// evaporator form offers for them beyond the application's list (its notice names them): R600 and
// R245fa, whose reduced pressure at -10 degC is 0.01 to 0.02, so that a large duty's vapour runs
// fast and its pressure drop raises the start of evaporation far above the dew point. The list's
// refrigerants and these.
constexpr vb::Long kR600 = 63, kR245fa = 5075;
const std::vector<vb::Long>& ChillerRefrigerants() {
  static const std::vector<vb::Long> codes = [] {
    std::vector<vb::Long> list = EvaporatorRefrigerants();
    for (vb::Long code : {kR600, kR245fa})
      if (std::find(list.begin(), list.end(), code) == list.end()) list.push_back(code);
    return list;
  }();
  return codes;
}

// A secondary fluid of the grid at its fixture temperatures and flow.
struct Stream {
  vb::Long brine;
  vb::Single concentration;
  double wTi, wTu, wMV;
};
constexpr Stream kWaterStream{kWater, 0, 12, 7, 0.00477};
constexpr Stream kGlycolStream{kEthyleneGlycol, 30, 0, -4, 0.005247};

SweepDuty DutyOf(const char* model, vb::Long refrigerant, const Stream& s, double wTu, double flow, double approach,
                 double fouling) {
  SweepDuty d;
  d.model = model;
  d.refrigerant = refrigerant;
  d.brine = s.brine;
  d.concentration = s.concentration;
  d.wTi = s.wTi;
  d.wTu = wTu;
  d.wMV = s.wMV * flow;
  d.tdew = wTu - approach;
  d.fouling = fouling;
  return d;
}

// Both models, every refrigerant of the evaporator's list, water and 30 % glycol, approaches of 3 to
// 8 K, half to twice the fixture's flow, two foulings.
std::vector<SweepDuty> Grid() {
  std::vector<SweepDuty> duties;
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : EvaporatorRefrigerants())
      for (const Stream& s : {kWaterStream, kGlycolStream})
        for (double approach : {3.0, 5.0, 8.0})
          for (double flow : {0.5, 1.0, 2.0})
            for (double fouling : {0.000017, 0.000117})
              duties.push_back(DutyOf(model, refrigerant, s, s.wTu, flow, approach, fouling));
  return duties;
}

// The glycol duties where the smooth bore and small approaches leave the first pass without a
// balanced state: approaches of 1.5 to 10 K (1.5 K is below the entered minimum of 2 K) and 0.3 to
// 3 times the fixture's flow (3 times is above the shell's maximum).
std::vector<SweepDuty> GlycolGrid() {
  std::vector<SweepDuty> duties;
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : EvaporatorRefrigerants())
      for (double approach : {1.5, 3.0, 5.0, 8.0, 10.0})
        for (double flow : {0.3, 0.5, 1.0, 2.0, 3.0})
          duties.push_back(DutyOf(model, refrigerant, kGlycolStream, kGlycolStream.wTu, flow, approach, 0.000017));
  return duties;
}

// The plain tube on glycol at the entered dew temperatures where its first pass has no balanced
// state: the trials ran up to the secondary inlet, and the velocity check stopped on one of them
// (0.03 m/s, 0.18 K below the inlet); or the steps cycled 41 times on a residual of +0.06 to
// +0.11 K (W5537).
SweepDuty WithoutBalanceAtTheInlet() {
  SweepDuty d = DutyOf(kPlainModel, kR410A, kGlycolStream, -4, 2, 3, 0.000017);
  d.Q = 160272.6;
  return d;
}
SweepDuty WithoutBalanceCycling() {
  const Stream warmer{kEthyleneGlycol, 30, 2.2, -2.8, 0.005369};
  SweepDuty d = DutyOf(kPlainModel, kR410A, warmer, -2.8, 1, 7.9, 0.00004);
  d.Q = 107638.9;
  return d;
}

// The smooth bore on 30 % glycol with R32: the model takes more than the glycol gives only over the
// outlets from -0.99 to -0.46 degC, a band whose colder end is the balance. The first pass, started
// below it at the entered outlet, interpolated between its first trial and its trials inside the
// band, whose residual is flat, and crept 0.01 K a step towards the balance until it gave up after
// 41 steps (W5537).
SweepDuty TwoCrossingsOnGlycol() {
  SweepDuty d;
  d.model = kPlainModel;
  d.refrigerant = kR32;
  d.brine = kEthyleneGlycol;
  d.concentration = 30;
  d.wTi = 3.05359233;
  d.wTu = -1.16141107;
  d.wMV = 0.00657450514;
  d.Q = 89608.7705;
  d.tdew = -12.260542;
  d.superheat = 4.34495745;
  d.tLiquid = 33.8225383;
  d.subcooling = 1.43650137;
  d.fouling = 6.75583073e-05;
  return d;
}
// The smooth bore with R448A on water whose entered duty is 14 % above what the water gives between
// the entered temperatures: the first pass rated its first trial with the entered duty, a trial of
// another function than the rest, and its negative residual closed a bracket short of the balance
// (W5537).
SweepDuty EnteredDutyOffTheFluids() {
  SweepDuty d;
  d.model = kPlainModel;
  d.refrigerant = kR448A;
  d.brine = kWater;
  d.wTi = 12.1841877;
  d.wTu = 6.61038704;
  d.wMV = 0.0015896908;
  d.Q = 42256.1176;
  d.tdew = 0.921101421;
  d.superheat = 3.60936798;
  d.tLiquid = 31.111785;
  d.subcooling = 4.350656;
  d.fouling = 7.29161345e-05;
  return d;
}

// Duties that ended in an overflow, a balance that did not settle, a negative end of a mean
// temperature difference or a velocity stop on a trial, with the duties they were reported with.
std::vector<SweepDuty> Repros() {
  const auto at = [](SweepDuty d, double Q) {
    d.Q = Q;
    return d;
  };
  return {
      WithoutBalanceAtTheInlet(),
      WithoutBalanceCycling(),
      TwoCrossingsOnGlycol(),
      EnteredDutyOffTheFluids(),
      at(DutyOf(kPlainModel, kR410A, kGlycolStream, -4, 2, 3, 0.000117), 160272.6),
      at(DutyOf(kPlainModel, kR134a, kWaterStream, 5.5, 1, 3.5, 0.000017), 130057.7),
      at(DutyOf(kPlainModel, kR134a, kWaterStream, 5.5, 1, 3.5, 0.000117), 130057.7),
      at(DutyOf(kPlainModel, kR407C, kWaterStream, 7, 2, 3, 0.000017), 200088.8),
      at(DutyOf(kMicrofinModel, kR134a, kWaterStream, 7, 2, 3, 0.000017), 200088.8),
      at(DutyOf(kMicrofinModel, kR134a, kGlycolStream, -5.2, 1, 2.8, 0.000017), 104177.2),
      at(DutyOf(kMicrofinModel, kR407C, kGlycolStream, -4, 2, 3, 0.000017), 160272.6),
  };
}

// The check messages a rating may end in on a duty the model cannot meet.
const char* const kChecks[] = {"W5534", "W5535", "W5574", "W5575", "W0577", "W0578", "W0539",
                               "W5560", "W5561", "W5538", "W5539", "W5509", "W5566", "W5550", "W5565",
                               "W5567", "W5552", "W5568", "W5583", "W5590", "W5591", "W5592"};
// What no rating may report (W5557 belongs to a rating without the search, or to the older
// driver, which reports block A always).
const char* const kFaults[] = {"W5537", "W5503", "W5504", "W5577", "W5533", "W5536"};
// The velocity stops and the first field of their entry, the velocity they quote.
const char* const kVelocityStops[] = {"W5534", "W5535", "W5574", "W5575", "W0577", "W0578"};
// The value field `field` (1 or 2) of the first entry of a warning list.
double QuotedValue(const std::string& list, int field = 1) {
  auto from = list.find('_');
  for (int k = 1; k < field; ++k) from = list.find('_', from + 1);
  return std::stod(list.substr(from + 1, list.find('_', from + 1) - from - 1));
}
bool IsNA(vb::Single v) { return v == vb::NotAvailable; }
// The inputs with an oil mass share (percent) of viscosity 0.03 Pa s in the refrigerant.
com::Array<vb::Single> WithOil(com::Array<vb::Single> in, double pct) {
  in(I::OilMassPct) = static_cast<vb::Single>(pct);
  in(I::OilViscosity) = pct > 0 ? 0.03f : 0;
  return in;
}

class DryExpansionSweep : public EngineTest {
 protected:
  com::Array<vb::Single> Checks() {
    return rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "check_values.csv", K::kUpper);
  }
  // Selects the duty's fluids; a duty without one of its own takes the secondary fluid's balance.
  // The liquid before the valve condenses at least 8 K below the refrigerant's highest saturation
  // temperature (R744's critical point is 31 degC: its liquid is taken at 23 degC, not 40 degC).
  SweepDuty Prepared(SweepDuty d) {
    UseComponent(d.refrigerant, d.brine, d.concentration);
    if (d.Q == 0) d.Q = SecondaryDuty(d.wMV, d.wTi, d.wTu);
    const double highest = st::GetPhysProp(st::MorviGlobals(), st::PhysPropCode::HighestSatTemperature, 0,
                                           vb::NotAvailableDbl, st::kLiquidState, kRefSide);
    d.tLiquid = std::min(d.tLiquid, std::floor(highest - 8));
    return d;
  }
  Outcome Rate(com::Array<vb::Single>& in, com::Array<vb::Single> check, const char* method = kNewer) {
    out = com::Array<vb::Single>(0, O::kUpper);
    return RateByName(*engine, method, in, std::move(check), out);
  }

  // How a duty is rated: the driver, the dew-temperature search on or off, the check values.
  static constexpr const char* kNewer = "MakeEvapRatingNEW";
  static constexpr const char* kOlder = "MakeEvapRating";
  struct Driver {
    const char* method = kNewer;
    bool search = true;
    std::optional<com::Array<vb::Single>> check;  // the shipped ones when not given
    bool Newer() const { return std::string(method) == kNewer; }
  };

  // The way the rating of `d` ended, and on a rating its balances and temperatures.
  void Expect(const SweepDuty& d) { Expect(d, Driver{}); }
  void Expect(const SweepDuty& d, const Driver& how) {
    SCOPED_TRACE(d.Describe() + (how.Newer() ? ", newer" : ", older") + (how.search ? ", search" : ", no search"));
    auto in = SweepInputs(d);
    in(I::FindTdew) = how.search ? 1.0f : 0.0f;
    const auto check = how.check ? *how.check : Checks();
    const Outcome r = Rate(in, check, how.method);
    last = r;
    ASSERT_FALSE(r.runTimeError) << r.Describe();
    ASSERT_TRUE(r.lngErr == 0 || r.lngErr == st::kBlockingCheck) << r.Describe();
    for (const char* fault : kFaults) EXPECT_FALSE(r.Has(fault)) << r.Describe();
    if (how.Newer() && how.search) {
      EXPECT_FALSE(r.Has("W5557")) << r.Describe();
    }
    // No search ends without meeting the duty where the model has a state that meets it, or where
    // the duty lies within a jump of the model's capacity (it ends on the jump's side at or above
    // the duty, W0559): W5545 only follows the velocity's or the approach's check of block B.
    if (r.Has("W5545")) {
      const bool after = r.lngErr != 0 && std::count(r.sErrMsg.begin(), r.sErrMsg.end(), '/') == 2 &&
                         (r.sErrMsg.rfind("W0577", 0) == 0 || r.sErrMsg.rfind("W0578", 0) == 0 ||
                          r.sErrMsg.rfind("W0539", 0) == 0);
      EXPECT_TRUE(after) << "a search that did not converge: " << r.Describe();
      if (!after) ++stopped["W5545"];
    }
    if (r.lngErr != 0) {
      bool known = r.sErrMsg.rfind("W5557", 0) == 0;
      for (const char* code : kChecks) known = known || r.sErrMsg.rfind(code, 0) == 0;
      EXPECT_TRUE(known) << "a check of its own stands first: " << r.Describe();
      ++stopped[r.sErrMsg.substr(0, 5)];
      ExpectVelocityStopOfTheReportedState(d, r, how, check);
      ExpectDewLimitStopOfTheReportedState(d, r, check);
      ExpectApproachStopOfTheReportedState(d, r, check);
      ExpectFlowLimitStopOfTheReportedState(d, r);
      ExpectBalanceStopOfTheReportedState(d, r, check);
      return;
    }
    ++rated;
    ExpectApproachStopOfTheReportedState(d, r, check);
    if (!how.Newer() || !how.search) {
      // Block A is the state reported (the older driver drops block B where its search fails).
      ExpectBlockA(d);
      if (how.search && !IsNA(out(O::QCalcMatch))) ExpectBlockB(d, r, check);
      return;
    }
    if (r.Has("W0557")) {
      // No balanced state at the entered dew temperature: block A reports none, the entered dew
      // temperature stands in its slot, and block B below carries the duty.
      ++unbalanced;
      EXPECT_NE(r.sErrMsg.find("W0557_" + st::Figure(d.tdew) + "_"), std::string::npos) << r.Describe();
      for (int s : {O::QCalc, O::wTuCalc, O::rVel, O::rMFR, O::Res63, O::wDP}) EXPECT_TRUE(IsNA(out(s))) << s;
      EXPECT_FLOAT_EQ(out(O::rTdew), static_cast<vb::Single>(d.tdew));
    } else {
      ExpectBlockA(d);
    }
    ExpectBlockB(d, r, check);
  }

  // Block A: the secondary fluid gives up what the zones take, and the refrigerant carries it from
  // the liquid before the valve to the superheated outlet.
  void ExpectBlockA(const SweepDuty& d) {
    // The outlet is balanced to TolwTu, the duty to what the secondary fluid gives over it.
    const double qA = out(O::QCalc);
    // (the fluid's heat per kelvin at its mean temperature: an outlet below the freezing point has
    // no liquid properties)
    const double perKelvin = VolumetricHeat((d.wTi + out(O::wTuCalc)) / 2) * d.wMV;
    EXPECT_NEAR(SecondaryDuty(d.wMV, d.wTi, out(O::wTuCalc)), qA, 0.005 * qA + perKelvin * Checks()(K::TolwTu));
    // (The refrigerant flow carries the duty the fluid gives at the last trial, within TolwTu of
    // the balance: on a small duty that is more than 1 %.)
    EXPECT_NEAR(out(O::rMFR) * EvaporatorEnthalpyRise(d.tdew, d.superheat, d.tLiquid, d.subcooling), qA,
                0.01 * qA + perKelvin * Checks()(K::TolwTu));
    // Counter-current: the secondary fluid cools past the dew point to its outlet, above the
    // refrigerant entering below it (also where the refrigerant's pressure drop raises its start of
    // evaporation above its dew point, so that its temperature falls along the zone) and above the
    // refrigerant's dew point where the two zones meet; the vapour leaves below the secondary inlet.
    EXPECT_GT(d.wTi, out(O::Res19));
    EXPECT_GT(out(O::Res19), out(O::wTuCalc));
    EXPECT_GT(out(O::wTuCalc), out(O::rTstart));
    EXPECT_GT(out(O::Res19), out(O::Result204));
    EXPECT_LT(d.tdew + d.superheat, d.wTi);
  }

  // Block B: the required duty within the search tolerance at the entered outlet, carried by the
  // refrigerant at the dew temperature found, below the outlet.
  void ExpectBlockB(const SweepDuty& d, const Outcome& r, const com::Array<vb::Single>& check) {
    const double qB = out(O::QCalcMatch);
    if (r.Has("W0559")) {
      ExpectEndOnAJump(d, r, check);
    } else {
      const double tol = check(K::TolTdew) / 100 * (r.Has("W0536") ? 2 : 1);
      EXPECT_NEAR(qB, d.Q, tol * d.Q);
    }
    ExpectRefrigerantOfBlockB(d);
    EXPECT_GT(d.wTu, out(O::rTstartMatch));
    EXPECT_GT(out(O::Res19Match), out(O::Result205));
    EXPECT_LT(out(O::rTdewMatch) + d.superheat, d.wTi);
  }

  // The search's bracket closed on a jump of the model's capacity (W0559): block B reports the side
  // at or above the duty, beyond the search's tolerance, and the warning quotes its capacity and the
  // capacity across the jump, below the duty.
  void ExpectEndOnAJump(const SweepDuty& d, const Outcome& r, const com::Array<vb::Single>& check) {
    ++jumps;
    const double qB = out(O::QCalcMatch);
    EXPECT_GT(qB, d.Q * (1 + check(K::TolTdew) / 100)) << r.Describe();
    const auto at = r.sErrMsg.find("W0559_");
    ASSERT_NE(at, std::string::npos);
    const std::string entry = r.sErrMsg.substr(at);
    EXPECT_NEAR(QuotedValue(entry), qB, 0.6) << r.Describe();
    const double across = QuotedValue(entry, 2);
    EXPECT_LT(across, d.Q * (1 - check(K::TolTdew) / 100)) << r.Describe();
    EXPECT_NE(entry.find("_41/"), std::string::npos) << "quoted as capacities: " << r.Describe();
  }

  // A search pass holds the entered outlet, where the secondary fluid gives the required duty: block
  // B's refrigerant carries that duty from the liquid before the valve to the superheated outlet at
  // the dew temperature block B reports, and its zones take the duty its deviation says (to the
  // digits of the deviation's Single, of the larger of the two: a vanishing duty's deviation is
  // astronomical).
  void ExpectRefrigerantOfBlockB(const SweepDuty& d) {
    const double tdewB = out(O::rTdewMatch);
    EXPECT_NEAR(out(O::rMFRMatch) * EvaporatorEnthalpyRise(tdewB, d.superheat, d.tLiquid, d.subcooling), d.Q,
                0.01 * d.Q);
    EXPECT_NEAR(out(O::QCalcMatch), d.Q * (1 + out(O::Res63Match) / 100),
                0.001 * std::max<double>(d.Q, out(O::QCalcMatch)));
    EXPECT_NEAR(out(O::Res58Match) + out(O::Res14Match), out(O::QCalcMatch), 0.001 * d.Q);
  }

  // A velocity stop quotes the velocity of the state whose slots it leaves (block A without the
  // search and in the older driver, block B after the newer's search); block B's refrigerant
  // carries the duty. Block A's velocity is judged before its balance (the range judges the duty the
  // entries ask of the tubes). The newer's search could not have met the duty inside the velocity
  // range: with the range opened the same duty rates with block B outside the entered one.
  void ExpectVelocityStopOfTheReportedState(const SweepDuty& d, const Outcome& r, const Driver& how,
                                            const com::Array<vb::Single>& check) {
    const std::string code = r.sErrMsg.substr(0, 5);
    if (std::find(std::begin(kVelocityStops), std::end(kVelocityStops), code) == std::end(kVelocityStops)) return;
    const double quoted = QuotedValue(r.sErrMsg);
    const bool afterSearch = code == "W0577" || code == "W0578";
    const vb::Single slot = out(afterSearch ? O::rVelMatch : O::rVel);
    ASSERT_FALSE(IsNA(slot)) << "the stop quotes a velocity no block reports: " << r.Describe();
    EXPECT_NEAR(quoted, slot, 0.01 * slot + 0.005) << r.Describe();
    if (afterSearch) ExpectRefrigerantOfBlockB(d);
    if (!how.Newer() || !how.search) return;
    auto open = check;
    open(K::MinVapVel) = 0.01f;
    open(K::MaxVapVel) = 1000;
    auto in = SweepInputs(d);
    const Outcome wide = Rate(in, open);
    if (!wide.Rated() || IsNA(out(O::rVelMatch))) return;
    const double v = out(O::rVelMatch);
    EXPECT_TRUE(vb::Round(v, 2) < check(K::MinVapVel) || vb::Round(v, 2) > 1.25 * check(K::MaxVapVel))
        << "block B meets the duty at " << v << " m/s, inside the range, and " << r.Describe();
  }

  // The search's stop at a limit of the dew temperature (W5538 below TdewMin, W5539 above TdewMax)
  // comes after block B, the state rated at the limit: it quotes block B's capacity and the required
  // duty, the model falling short of the duty there (or exceeding it) the way the stop says, and block
  // B's refrigerant carries the duty. A dew-temperature check after the search (W5560, W5561, the
  // entered one inside the limits) quotes a dew temperature block B reports outside the range.
  void ExpectDewLimitStopOfTheReportedState(const SweepDuty& d, const Outcome& r, const com::Array<vb::Single>& check) {
    const std::string code = r.sErrMsg.substr(0, 5);
    if (code == "W5538" || code == "W5539") {
      const bool below = code == "W5538";
      const vb::Single limit = check(below ? K::TdewMin : K::TdewMax);
      ASSERT_FALSE(IsNA(out(O::rTdewMatch))) << "the stop quotes a state no block reports: " << r.Describe();
      EXPECT_NEAR(out(O::rTdewMatch), limit, 0.005) << r.Describe();
      EXPECT_NEAR(QuotedValue(r.sErrMsg), out(O::QCalcMatch), 0.6) << r.Describe();
      EXPECT_NEAR(QuotedValue(r.sErrMsg, 2), d.Q, 0.6) << r.Describe();
      EXPECT_NE(r.sErrMsg.find("_41/"), std::string::npos) << "quoted as capacities: " << r.Describe();
      ExpectRefrigerantOfBlockB(d);
      if (below) {
        EXPECT_LT(out(O::QCalcMatch), d.Q) << r.Describe();
      } else {
        EXPECT_GT(out(O::QCalcMatch), d.Q) << r.Describe();
      }
      return;
    }
    if (code != "W5560" && code != "W5561") return;
    const bool below = code == "W5560";
    const vb::Single limit = check(below ? K::TdewMin : K::TdewMax);
    if (below ? d.tdew < limit : d.tdew > limit) return;  // the entered dew temperature's input check
    ASSERT_FALSE(IsNA(out(O::rTdewMatch))) << "the stop quotes a dew temperature no block reports: " << r.Describe();
    EXPECT_NEAR(QuotedValue(r.sErrMsg), out(O::rTdewMatch), 0.01) << r.Describe();
    EXPECT_NEAR(QuotedValue(r.sErrMsg, 2), limit, 0.005) << r.Describe();
    EXPECT_TRUE(below ? out(O::rTdewMatch) < limit : out(O::rTdewMatch) > limit) << r.Describe();
  }
  // The approach check after the search (W0539, then W5545 in the newer driver; a warning of the
  // older, which drops block B) quotes the entered superheat and the share of the approach the model
  // can superheat by at a dew temperature the search rated: the superheat is above it (or at it,
  // for a pass rated at the approach's highest dew temperature), and in the newer driver it is the
  // share at block B's dew temperature, where the model still exceeds the duty.
  void ExpectApproachStopOfTheReportedState(const SweepDuty& d, const Outcome& r, const com::Array<vb::Single>& check) {
    const auto at = r.sErrMsg.find("W0539_");
    if (at == std::string::npos) return;
    ++stopped["W0539"];
    const std::string entry = r.sErrMsg.substr(at);
    EXPECT_NEAR(QuotedValue(entry), d.superheat, 0.005) << r.Describe();
    EXPECT_GE(QuotedValue(entry) + 0.005, QuotedValue(entry, 2)) << r.Describe();
    if (r.lngErr == 0) {
      EXPECT_TRUE(IsNA(out(O::QCalcMatch))) << "the older driver drops block B: " << r.Describe();
      return;
    }
    EXPECT_EQ(at, 0u) << r.Describe();
    ASSERT_FALSE(IsNA(out(O::rTdewMatch))) << "the stop quotes an approach no block reports: " << r.Describe();
    EXPECT_NEAR(QuotedValue(entry, 2), check(K::FactorMaxDTsuph) * (d.wTi - out(O::rTdewMatch)), 0.01) << r.Describe();
    ExpectRefrigerantOfBlockB(d);
    EXPECT_GT(out(O::QCalcMatch), d.Q) << r.Describe();
  }
  // The search ended where the tubes cannot pass the refrigerant flow of the required duty at the
  // dew temperature it needs (W5552): the stop quotes the duty and the capacity of the state the
  // rating reports, block B (the last pass the zones rated, carrying the duty) or, where the zones
  // rated no search pass, block A; the model gives less than the duty there.
  void ExpectFlowLimitStopOfTheReportedState(const SweepDuty& d, const Outcome& r) {
    if (r.sErrMsg.rfind("W5583_", 0) == 0) {
      // The superheat's limit: the quotes are the duty and the capacity of the state reported.
      EXPECT_NEAR(QuotedValue(r.sErrMsg), d.Q, 0.6) << r.Describe();
      const bool blockB = !IsNA(out(O::QCalcMatch));
      const double reported = out(blockB ? O::QCalcMatch : O::QCalc);
      ASSERT_FALSE(IsNA(static_cast<vb::Single>(reported))) << "the stop quotes a capacity no block reports";
      EXPECT_NEAR(QuotedValue(r.sErrMsg, 2), reported, 0.6) << r.Describe();
      if (blockB) ExpectRefrigerantOfBlockB(d);
      return;
    }
    if (r.sErrMsg.rfind("W5552_", 0) != 0) return;
    EXPECT_NEAR(QuotedValue(r.sErrMsg), d.Q, 0.6) << r.Describe();
    const bool blockB = !IsNA(out(O::QCalcMatch));
    const double reported = out(blockB ? O::QCalcMatch : O::QCalc);
    ASSERT_FALSE(IsNA(static_cast<vb::Single>(reported))) << "the stop quotes a capacity no block reports";
    EXPECT_NEAR(QuotedValue(r.sErrMsg, 2), reported, 0.6) << r.Describe();
    // (Where the passes above it were refused, the model gives more than the duty there: the duty
    // needs a higher dew temperature, at which the tubes cannot pass its flow.)
    if (blockB) ExpectRefrigerantOfBlockB(d);
  }
  // The last check of the rating (W5590 the secondary fluid's heat, W5591 the refrigerant's, W5592
  // the temperatures) quotes a block the rating writes: its capacity and the heat that fluid carries
  // over the block's own temperatures, worked out here apart from the engine, which lies off the
  // capacity by more than the rating's tolerances; or a
  // refrigerant temperature of the block on the wrong side of the secondary-fluid temperature beside
  // it. A block in the middle of a step of the model's capacity (W0559) is such a block: the
  // capacities of both sides follow the stop.
  void ExpectBalanceStopOfTheReportedState(const SweepDuty& d, const Outcome& r, const com::Array<vb::Single>& check) {
    const std::string code = r.sErrMsg.substr(0, 5);
    if (code != "W5590" && code != "W5591" && code != "W5592") return;
    ++stopped[code];
    const bool blockB = !IsNA(out(O::QCalcMatch)) && (IsNA(out(O::QCalc)) ||
                        std::abs(QuotedValue(r.sErrMsg) - out(O::QCalcMatch)) < std::abs(QuotedValue(r.sErrMsg) - out(O::QCalc)));
    const double capacity = out(blockB ? O::QCalcMatch : O::QCalc);
    const double outlet = out(blockB ? O::wTuCalcMatch : O::wTuCalc);
    ASSERT_FALSE(IsNA(static_cast<vb::Single>(capacity))) << "the stop quotes a block no slot reports: " << r.Describe();
    if (code == "W5592") {
      EXPECT_NE(r.sErrMsg.find("_1/"), std::string::npos) << "quoted as temperatures: " << r.Describe();
      const double refrigerant = QuotedValue(r.sErrMsg), secondary = QuotedValue(r.sErrMsg, 2);
      EXPECT_GE(refrigerant, secondary) << r.Describe();
      const double atDewPoint = out(blockB ? O::Res19Match : O::Res19);
      EXPECT_TRUE(std::abs(secondary - outlet) < 1e-3 || std::abs(secondary - d.wTi) < 1e-3 ||
                  std::abs(secondary - atDewPoint) < 1e-3)
          << r.Describe();
      return;
    }
    EXPECT_NE(r.sErrMsg.find("_41/"), std::string::npos) << "quoted as capacities: " << r.Describe();
    EXPECT_NEAR(QuotedValue(r.sErrMsg), capacity, 0.6) << r.Describe();
    const double quoted = QuotedValue(r.sErrMsg, 2);
    const double perKelvin = VolumetricHeat((d.wTi + outlet) / 2) * d.wMV;
    // (block A's within twice TolwTu of its outlet; block B's entered duty off the fluid's heat over the
    // entered temperatures by more than the search's tolerance and the agreement of the entries, a
    // tenth of a per cent, or its capacity by more than that and the share it met the duty to)
    const double entries = check(K::TolTdew) / 100 + 0.001;
    const double apart = blockB ? (entries + check(K::TolTdew) / 100) * d.Q : 2 * perKelvin * check(K::TolwTu);
    if (code == "W5590") {
      EXPECT_NEAR(quoted, SecondaryDuty(d.wMV, d.wTi, outlet), 0.005 * quoted) << r.Describe();
      if (blockB && std::abs(SecondaryDuty(d.wMV, d.wTi, d.wTu) - d.Q) > entries * d.Q) return;
    } else {
      const double dew = out(blockB ? O::rTdewMatch : O::rTdew);
      const double rise = EvaporatorEnthalpyRise(dew, d.superheat, d.tLiquid, d.subcooling);
      EXPECT_NEAR(quoted, out(blockB ? O::rMFRMatch : O::rMFR) * rise, 0.01 * quoted) << r.Describe();
    }
    EXPECT_GT(std::abs(quoted - capacity), apart) << "a balance within its tolerances: " << r.Describe();
  }
  // The dew temperatures block B reports for duty d entered at each of `starts` by `method` with the
  // search on (every rating checked by Expect); look() sees each rating that reports one, in `last`
  // and `out`.
  template <class Look>
  std::vector<double> DewsFoundFrom(const SweepDuty& d, const char* method, const std::vector<double>& starts,
                                    Look look) {
    std::vector<double> found;
    for (double start : starts) {
      SweepDuty entered = d;
      entered.tdew = start;
      Expect(entered, {method, true, std::nullopt});
      if (last.Has("W5545") || last.Has("W0536")) ++searchesRanOut;
      if (!last.Rated() || IsNA(out(O::rTdewMatch))) continue;
      found.push_back(out(O::rTdewMatch));
      look();
    }
    return found;
  }
  int rated = 0, unbalanced = 0, jumps = 0;
  int searchesRanOut = 0;  // ratings of DewsFoundFrom whose search ran out of passes (W5545, W0536)
  std::map<std::string, int> stopped;  // the stops met, by code
  com::Array<vb::Single> out;
  Outcome last;  // how the last rating of Expect ended
};

TEST_F(DryExpansionSweep, EveryDutyRatesOrEndsInACheckOfItsOwn) {
  const auto grid = Grid();
  for (const SweepDuty& d : grid) Expect(Prepared(d));
  // Most of the grid rates; the rest are duties the models cannot meet at the dew temperature
  // entered (velocity) or at all.
  EXPECT_GT(rated, static_cast<int>(grid.size()) / 3);
}

TEST_F(DryExpansionSweep, GlycolAtSmallApproachesAndFlowsRatesOrEndsInACheckOfItsOwn) {
  const auto grid = GlycolGrid();
  for (const SweepDuty& d : grid) Expect(Prepared(d));
  EXPECT_GT(rated, static_cast<int>(grid.size()) / 3);
  // Some of them on the smooth bore have no balanced state at the entered dew temperature.
  EXPECT_GT(unbalanced, 0);
}

// Duties drawn over the whole range the grids span and beyond (a fixed sequence): secondary fluid
// 3 to 7 K of cooling, approaches of 2 to 10 K, 0.3 to 2.5 times the fixture's flow, fouling up to
// 0.0002, the required duty what the secondary fluid gives (the forms compute the flow from it).
std::vector<SweepDuty> DrawnDuties(int count) {
  uint32_t state = 20261216;
  const auto next = [&](double lo, double hi) {
    state = state * 1664525u + 1013904223u;  // the linear congruential sequence of Numerical Recipes
    return lo + (hi - lo) * (state >> 8) / double(1u << 24);
  };
  std::vector<SweepDuty> duties;
  const std::vector<vb::Long>& refrigerants = EvaporatorRefrigerants();
  const double last = static_cast<double>(refrigerants.size()) - 0.001;
  for (int k = 0; k < count; ++k) {
    const bool glycol = next(0, 1) < 0.5;
    const Stream& s = glycol ? kGlycolStream : kWaterStream;
    const double wTi = glycol ? next(-1, 3) : next(8, 16);
    const Stream shifted{s.brine, s.concentration, wTi, wTi - next(3, 7), s.wMV};
    SweepDuty d = DutyOf(next(0, 1) < 0.5 ? kPlainModel : kMicrofinModel, refrigerants[size_t(next(0, last))], shifted,
                         shifted.wTu, next(0.3, 2.5), next(2, 10), next(0.000017, 0.0002));
    duties.push_back(d);
  }
  return duties;
}

TEST_F(DryExpansionSweep, DrawnDutiesRateOrEndInACheckOfTheirOwn) {
  for (const SweepDuty& d : DrawnDuties(400)) Expect(Prepared(d));
  EXPECT_GT(rated, 100);
}

TEST_F(DryExpansionSweep, TheDutiesOnceReportedWithAFaultRateOrEndInACheck) {
  for (const SweepDuty& d : Repros()) Expect(Prepared(d));
  EXPECT_GT(rated, 0);
}

// Small duties on both shells whose search passes run down through the dew temperatures of -3.5 to
// -7 degC, over which the boiling heat-flux factor falls from 1 to 0.275 + 0.0055 G r at a small
// mass flux (the factor of ammonia's steps apart): the model's capacity there falls as the dew
// temperature falls, and the search's interpolation named a dew temperature it had rated already.
// The older driver rated it again on every pass up to the 26th and ended with W5545 after block A's
// velocity warning (W0575), dropping block B; the newer halved the way to the nearest rated pass on
// the other side of the duty and rated. The four duties of each fluid drawn so, and the family:
// every refrigerant, water and 30 % glycol on small flows at dew temperatures of -2 to -4 degC, the
// required duty what the fluid gives and 10 to 30 % more.
SweepDuty SmallDutyOf(const char* model, vb::Long refrigerant, vb::Long brine, double wTi, double wTu, double wMV,
                      double tdew, double fouling, double Q, double superheat, double tLiquid, double subcooling) {
  SweepDuty d;
  d.model = model;
  d.refrigerant = refrigerant;
  d.brine = brine;
  d.concentration = brine == kEthyleneGlycol ? 30 : 0;
  d.wTi = wTi;
  d.wTu = wTu;
  d.wMV = wMV;
  d.tdew = tdew;
  d.fouling = fouling;
  d.Q = Q;
  d.superheat = superheat;
  d.tLiquid = tLiquid;
  d.subcooling = subcooling;
  return d;
}
std::vector<SweepDuty> SearchesThroughAFallingHeatFluxFactor() {
  constexpr vb::Long kR450A = 5118, kR515B = 5127, kR455A = 5145, kR5143 = 5143;
  std::vector<SweepDuty> duties = {
      SmallDutyOf(kPlainModel, kR5143, kEthyleneGlycol, 9.35442354, 3.5529736, 0.00110906385, -2.42802734,
                  3.99204573e-05, 28144.3323, 7.68937687, 46.9098316, 0.68346963),
      SmallDutyOf(kPlainModel, kR455A, kEthyleneGlycol, 5.53947138, 2.15121119, 0.0102252835, -4.12568538,
                  0.000126477784, 43916.5846, 4.61481671, 36.0282126, 0.394329181),
      SmallDutyOf(kPlainModel, kR450A, kWater, 7.8470354, 2.8321439, 0.00631529263, -2.39600398, 0.000161944763,
                  43771.9659, 6.38155608, 35.1379992, 2.59077961),
      SmallDutyOf(kPlainModel, kR515B, kEthyleneGlycol, 8.49924045, 6.26860929, 0.00261518325, -2.01837407,
                  6.61318447e-05, 26121.2399, 7.80841538, 44.8438501, 1.71332111),
  };
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : EvaporatorRefrigerants())
      for (vb::Long brine : {kWater, kEthyleneGlycol})
        for (double tdew : {-2.0, -4.0}) {
          const bool water = brine == kWater;
          duties.push_back(SmallDutyOf(model, refrigerant, brine, water ? 9.4 : 8.5, water ? 3.6 : 6.3,
                                       water ? 0.0011 : 0.0026, tdew, 0.00004, 0, 7.7, 45, 1));
        }
  return duties;
}

TEST_F(DryExpansionSweep, ASearchThroughAFallingHeatFluxFactorRatesInBothDrivers) {
  int bothRated = 0;
  for (const SweepDuty& duty : SearchesThroughAFallingHeatFluxFactor()) {
    for (double more : duty.Q > 0 ? std::vector<double>{1} : std::vector<double>{1, 1.1, 1.3}) {
      SweepDuty d = Prepared(duty);
      // (a larger duty of the fluid at the same temperatures: its flow grows with it)
      d.Q *= more;
      d.wMV *= more;
      std::optional<double> dewOfNewer;
      for (const char* method : {kNewer, kOlder})
        for (bool search : {true, false}) {
          Expect(d, {method, search, std::nullopt});
          if (!search || !last.Rated() || IsNA(out(O::rTdewMatch))) continue;
          // The older driver's search ends where the newer's does: the drivers rate the same
          // zones here (two refrigerant passes, no factor of the evaporation coefficient).
          if (std::string(method) == kNewer) {
            dewOfNewer = out(O::rTdewMatch);
          } else if (dewOfNewer) {
            ++bothRated;
            EXPECT_NEAR(out(O::rTdewMatch), *dewOfNewer, 0.01) << d.Describe();
          }
        }
    }
  }
  EXPECT_GT(bothRated, 100);
}

// Drawn duties once reported as ratings with a balance open: R717 within the heat-flux step of its
// boiling correlation at -7 degC (block B written on the step's upper side at the outlet of the
// required duty, its capacity 4 to 29 % off the secondary fluid's heat and the refrigerant's), and
// R455A's block A closed on a step of the model's duty (open by 25 %). In both drivers, with the
// search and without it, each rates with every reported balance closed or stops with a check of its
// own quoting the figures of the block it writes.
TEST_F(DryExpansionSweep, DrawnDutiesOnceReportedWithABalanceOpenRateBalancedOrStop) {
  constexpr vb::Long kR717 = 48, kR455A = 5145;
  constexpr vb::Long kPG = 15;
  std::vector<SweepDuty> duties = {
      SmallDutyOf(kMicrofinModel, kR717, kEthyleneGlycol, 0, -4, 0.002623, -10.5, 0.0001, 40068.1, 5, 40, 3),
      SmallDutyOf(kPlainModel, kR455A, kEthyleneGlycol, -2.58915134, -12.5049552, 0.00028381388, -21.1995554,
                  0.000136348822, 12374.1214, 5.80080971, 54.5679313, 0.871893419),
      SmallDutyOf(kPlainModel, kR717, kEthyleneGlycol, 7.74028126, 3.09310593, 0.00501691932, -8.59700116,
                  9.96912123e-05, 90230.9072, 6.15125008, 39.7644111, 7.13692692),
      SmallDutyOf(kPlainModel, kR717, kWater, 9.16844201, 4.32688919, 0.00849600977, -2.08653045, 0.000139778418,
                  172786.662, 4.42812298, 28.0053015, 5.19165062),
      SmallDutyOf(kPlainModel, kR717, kWater, 11.7135251, 5.04645322, 0.0069252589, -3.28337184, 0.00017166224,
                  193782.514, 4.53128206, 30.8510658, 6.49724612),
      SmallDutyOf(kPlainModel, kR717, kPG, 13.1714994, 5.24282997, 0.00476826013, -2.79214169, 3.48892221e-05,
                  153050.123, 3.33752061, 22.2411791, 4.95979818),
  };
  const vb::Single concentrations[] = {30, 36, 27.7f, 0, 0, 17};
  for (size_t k = 0; k < duties.size(); ++k) {
    duties[k].concentration = concentrations[k];
    const SweepDuty d = Prepared(duties[k]);
    for (const char* method : {kNewer, kOlder})
      for (bool search : {true, false}) Expect(d, {method, search, std::nullopt});
  }
  EXPECT_GT(stopped["W5590"] + stopped["W5591"] + stopped["W5592"], 0);
}

// A small flow of glycol on the smooth bore with the liquid before the valve hot (54.6 degC, so that
// evaporation starts at a quality near 0.58 at -21 degC) and a refrigerant mass flux of 7 kg/(m2 s),
// whose dry-out inception lies a few thousandths of quality above that start. The evaporation
// coefficient of such a zone was taken at a single point of the two-phase correlation, without the
// post-dry-out part of the zone's mean, wherever the inception lay within 0.005 of the start: the
// coefficient jumped by half (59 -> 90 W/(m2 K)) and the model's duty by 1,150 W between trial
// outlets 0.004 K apart (R455A, 36 % ethylene glycol -2.59 -> -12.50 degC at 0.000284 m3/s, dew
// -21.2 degC), and the first pass closed block A on that jump, open by 25 %. For every refrigerant of
// the list on both glycols, the model's duty at the entered dew temperature, rated at outlets 0.01 K
// apart from the inlet down to the entered outlet, moves from one outlet to the next by less than 1 %
// and the fluid's own change over that step; and each duty, at the heat its fluid carries, rates with its balances closed or stops with a
// check of its own, in both drivers, with the search and without.
TEST_F(DryExpansionSweep, TheModelsDutyIsContinuousWhereEvaporationStartsAtTheDryOutInception) {
  constexpr vb::Long kR455A = 5145, kPG = 15;
  const SweepDuty drawn = SmallDutyOf(kPlainModel, kR455A, kEthyleneGlycol, -2.58915134, -12.5049552, 0.00028381388,
                                      -21.1995554, 0.000136348822, 0, 5.80080971, 54.5679313, 0.871893419);
  const auto check = Checks();
  int scanned = 0, compared = 0;
  for (vb::Long refrigerant : EvaporatorRefrigerants())
    for (const auto& [brine, concentration] : {std::pair<vb::Long, vb::Single>{kEthyleneGlycol, 36}, {kPG, 30}}) {
      SweepDuty d = drawn;
      d.refrigerant = refrigerant;
      d.brine = brine;
      d.concentration = concentration;
      d = Prepared(d);
      SCOPED_TRACE(d.Describe());
      // The model's duty at each outlet held (FindTdew < 0), with the refrigerant flow of the heat
      // the fluid gives down to it: the duty of the first pass's trial at that outlet.
      // (NaN: no duty at the outlet before)
      double before = std::numeric_limits<double>::quiet_NaN();
      double tBefore = 0;
      for (int k = 1; d.wTi - 0.01 * k >= d.wTu; ++k) {
        SweepDuty at = d;
        at.wTu = d.wTi - 0.01 * k;
        at.Q = SecondaryDuty(at.wMV, at.wTi, at.wTu);
        auto in = SweepInputs(at);
        in(I::FindTdew) = -1;
        const Outcome r = Rate(in, check);
        ASSERT_FALSE(r.runTimeError) << r.Describe();
        const double duty = out(O::QCalc);
        if (IsNA(duty) || !(duty > 0)) {
          before = std::numeric_limits<double>::quiet_NaN();
          continue;
        }
        if (!std::isnan(before)) {
          // (next to the inlet a duty of a few hundred watts moves by a per cent in 0.01 K with the
          // fluid's heat itself: the step allowed is a per cent of the duty and the fluid's change)
          ++compared;
          const double fluidStep = SecondaryDuty(at.wMV, tBefore, at.wTu);
          EXPECT_LT(std::abs(duty - before), 0.01 * std::max(duty, before) + fluidStep)
              << "the model's duty moves from " << before << " W at " << tBefore << " degC to " << duty << " W at "
              << at.wTu << " degC";
        }
        before = duty;
        tBefore = at.wTu;
      }
      ++scanned;
      d.Q = SecondaryDuty(d.wMV, d.wTi, d.wTu);
      for (const char* method : {kNewer, kOlder})
        for (bool search : {true, false}) Expect(d, {method, search, std::nullopt});
    }
  EXPECT_GT(scanned, 20);
  EXPECT_GT(compared, 10000);
}

// Water on a small flow at dew temperatures down to the lowest its entry check takes (the mean of
// the water's and the dew temperature above 0 degC), on the microfin shell, whose model takes far
// more than the water gives: the first pass's line of residuals sent a trial outlet to -7.5 degC,
// inside the range the water's duty is taken over (the mean of inlet and outlet above 0 degC), but
// the evaporation zone's mean starts from the water at the dew point, 1 K below the inlet, and lay
// at -0.13 degC, where the water has no liquid properties: the rating ended in the property
// component's error 1020 from the shell-side coefficient (R407A, 8.2 -> 5.9 degC at 0.00137 m3/s,
// dew -5.6 degC). The duty drawn so, and the family: every refrigerant, both shells, flows of 0.0008
// to 0.002 m3/s, dew temperatures of -5.6 and -6.8 degC, in both drivers with the search and without.
// Every rating rates or ends in a check of its own, its balances closed; a block A balanced at or
// below the freezing point says so (W0574).
SweepDuty WaterTrialBelowFreezing() {
  constexpr vb::Long kR407A = 5133;
  return SmallDutyOf(kMicrofinModel, kR407A, kWater, 8.18127235, 5.94439081, 0.00137206956, -5.6426051,
                     4.29042875e-05, 12258.5625, 9.13460357, 49.4157045, 2.9525274);
}
TEST_F(DryExpansionSweep, WaterOnASmallFlowAtTheLowestDewTemperaturesRatesOrEndsInACheck) {
  std::vector<SweepDuty> duties = {WaterTrialBelowFreezing()};
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : EvaporatorRefrigerants())
      for (double wMV : {0.0008, 0.00137, 0.002})
        for (double tdew : {-5.6, -6.8})
          duties.push_back(SmallDutyOf(model, refrigerant, kWater, 8.2, 5.9, wMV, tdew, 0.00004, 0, 9, 49, 3));
  int belowFreezing = 0;
  for (const SweepDuty& duty : duties) {
    const SweepDuty d = Prepared(duty);
    for (const char* method : {kNewer, kOlder})
      for (bool search : {true, false}) {
        Expect(d, {method, search, std::nullopt});
        if (!last.Rated() || IsNA(out(O::wTuCalc)) || out(O::wTuCalc) > 0) continue;
        ++belowFreezing;
        EXPECT_TRUE(last.Has("W0574")) << "block A's outlet at or below freezing: " << last.Describe();
      }
  }
  EXPECT_GT(belowFreezing, 0) << "the table reaches block A below the freezing point";
}

// Large duties of 30 % glycol on the smooth bore at low dew temperatures: at the entered dew
// temperature the model has no balanced state, and the tubes cannot pass the refrigerant flow of
// the duty at any dew temperature the search tries. No state carries the duty, and the newer driver
// with the search stopped with the entered dew temperature's W5557, which advises the search just
// made; it now stops with W5568 quoting the required capacity (the three duties drawn so, and the
// family at 10 % more and less). Every rating goes through the sweep's checks in both drivers, with
// the search and without.
TEST_F(DryExpansionSweep, ADutyNoEvaporatingTemperatureCarriesStopsWithItsOwnCheck) {
  constexpr vb::Long kR53 = 53, kR58 = 58;
  const SweepDuty drawn[] = {
      SmallDutyOf(kPlainModel, kR58, kEthyleneGlycol, 1.09777538, -6.30789446, 0.00777087546, -12.4708101,
                  7.54134346e-05, 343849.289, 3.20076225, 47.6409588, 5.71970131),
      SmallDutyOf(kPlainModel, kR58, kEthyleneGlycol, -0.982879981, -8.9790038, 0.0116109297, -16.1900316,
                  0.000104057809, 421875.151, 7.89375288, 40.9157897, 0.743058334),
      SmallDutyOf(kPlainModel, kR53, kEthyleneGlycol, -2.92413076, -9.61197425, 0.00657159985, -13.663766,
                  0.000172565873, 265034.327, 2.59674647, 49.0416079, 4.71891426)};
  int noState = 0;
  for (const SweepDuty& duty : drawn)
    for (double share : {0.9, 1.0, 1.1}) {
      SweepDuty d = Prepared(duty);
      d.Q *= share;
      for (const char* method : {kNewer, kOlder})
        for (bool search : {true, false}) {
          Expect(d, {method, search, std::nullopt});
          if (!last.Has("W5568")) continue;
          ++noState;
          EXPECT_TRUE(std::string(method) == kNewer && search) << last.Describe();
          EXPECT_EQ(last.sErrMsg, "W5568_" + st::Figure(d.Q, 0) + "_-1E+35_41/") << d.Describe();
          EXPECT_TRUE(IsNA(out(O::QCalc)) && IsNA(out(O::QCalcMatch))) << "no state is reported";
        }
    }
  EXPECT_GT(noState, 0) << "the table reaches a duty no evaporating temperature carries";
}

// R717's boiling heat-flux factor steps from 1.0026 just below a dew temperature of -7 degC to 0.768
// at and above it (the correlation's two forms do not meet), and the model's capacity with it: a
// duty that falls inside that step has no dew temperature that meets it. 30 % glycol cooled by 4 K
// at the fixture's flow on both shells, inlets from where the search meets the duty below -7 degC,
// through the step, to where it meets it above -7 degC, both drivers. Every rating rates: either
// block B meets the duty within the tolerance, or the search ends on the step (W0559) with block B
// the pass within kDewResolution below -7 degC, the side whose capacity exceeds the duty, its
// balances closed, and the capacity the warning quotes across the step is what the model gives just
// above -7 degC (rated there with the outlet held at the entered one and the required duty), below
// the duty. (They ended after 26 passes with W5545, the search creeping on the step.)
TEST_F(DryExpansionSweep, ADutyWithinAStepOfTheCapacityEndsOnTheStepsSideAboveTheDuty) {
  constexpr vb::Long kR717 = 48;
  constexpr double kStep = -7;
  struct Family {
    const char* model;
    double firstInlet, lastInlet;  // degC, the glycol cooled by 4 K
  };
  const Family families[] = {{kMicrofinModel, -0.5, 1.5}, {kPlainModel, 4, 10}};
  for (const Family& f : families)
    for (const char* method : {kNewer, kOlder}) {
      int jumped = 0, below = 0, above = 0;
      constexpr int kInlets = 16;
      for (int k = 0; k <= kInlets; ++k) {
        const double wTi = f.firstInlet + (f.lastInlet - f.firstInlet) * k / kInlets;
        const Stream s{kEthyleneGlycol, 30, wTi, wTi - 4, kGlycolStream.wMV};
        SweepDuty d = DutyOf(f.model, kR717, s, s.wTu, 1, 0, 0.000017);
        d.tdew = -8;
        d = Prepared(d);
        SCOPED_TRACE(d.Describe() + ", " + method);
        auto in = SweepInputs(d);
        // (Without the low-temperature factor, which every pass takes at the entered dew temperature:
        // the rating at a fixed dew temperature below then rates as the search's passes do.)
        auto check = Checks();
        check(K::ExclLowTCorr) = 0;
        const Outcome r = Rate(in, check, method);
        EXPECT_FALSE(r.Has("W5545")) << r.Describe();
        ExpectBlockA(d);
        ExpectRefrigerantOfBlockB(d);
        const double dewB = out(O::rTdewMatch), qB = out(O::QCalcMatch);
        // Within the step no dew temperature meets the duty: block B, the step's side above the
        // duty at the entered outlet, is no state of the exchanger, and the rating stops on it
        // quoting its capacity and the secondary fluid's heat, then both sides of the step.
        ASSERT_EQ(r.lngErr, r.Has("W0559") ? st::kBlockingCheck : 0) << r.Describe();
        if (r.Has("W0559")) {
          EXPECT_EQ(r.sErrMsg.rfind("W5590_", 0), 0u) << r.Describe();
          EXPECT_NEAR(QuotedValue(r.sErrMsg), qB, 0.6) << r.Describe();
          EXPECT_NEAR(QuotedValue(r.sErrMsg, 2), d.Q, 0.005 * d.Q) << r.Describe();
        }
        if (!r.Has("W0559")) {
          EXPECT_NEAR(qB, d.Q, check(K::TolTdew) / 100 * d.Q) << r.Describe();
          (dewB < kStep ? below : above) += 1;
          continue;
        }
        ++jumped;
        ExpectEndOnAJump(d, r, check);
        EXPECT_LT(dewB, kStep);
        EXPECT_GE(dewB, kStep - morvi::kDewResolution);
        // Just above the step, where the search's other side lay.
        auto fixed = SweepInputs(d);
        fixed(I::FindTdew) = -1;
        fixed(I::rTdew) = static_cast<vb::Single>(kStep + morvi::kDewResolution);
        const double across = QuotedValue(r.sErrMsg.substr(r.sErrMsg.find("W0559_")), 2);
        const Outcome there = Rate(fixed, check, method);
        ASSERT_TRUE(there.Rated()) << there.Describe();
        EXPECT_NEAR(out(O::QCalc), across, 0.005 * across) << there.Describe();
      }
      EXPECT_GT(jumped, 0) << f.model << " " << method;
      EXPECT_GT(below, 0) << f.model << " " << method;
      EXPECT_GT(above, 0) << f.model << " " << method;
    }
}

// Every stop of the rating quotes a value of the state it reports, in both drivers, with the search
// and without it: a velocity stop the velocity of the block it leaves (W5574/W5575 block A's,
// W0577/W0578 block B's), the search's stop at a dew-temperature limit block B's capacity, rated at
// the limit, and the duty; the reported state's balances close. The duties run from a
// fifth to 2.2 times the fixture's flow at approaches of 2 to 12 K, which takes the vapour below
// and above the velocity range; with the dew-temperature range narrowed to 1 K either side of the
// entered one, the searches run past both of its ends (the stops at a limit quote the capacity rated
// there and the duty); with the share of the approach the model may superheat by lowered to 0.55,
// they run into the approach limit (W0539).
TEST_F(DryExpansionSweep, EveryStopQuotesTheStateTheRatingReports) {
  std::vector<SweepDuty> duties = Repros();
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : EvaporatorRefrigerants())
      for (const Stream& s : {kWaterStream, kGlycolStream})
        for (double flow : {0.2, 0.5, 1.0, 2.2})
          // Water is not taken to a dew temperature below 0 degC (block A would cool it below its
          // freezing point on the small flows); the glycol's 5 K superheat needs 7 K below its inlet.
          for (double approach : s.brine == kWater ? std::vector<double>{2, 4, 6} : std::vector<double>{3, 6, 12})
            duties.push_back(DutyOf(model, refrigerant, s, s.wTu, flow, approach, 0.000017));
  for (const SweepDuty& duty : duties) {
    const SweepDuty d = Prepared(duty);
    for (const char* method : {kNewer, kOlder})
      for (bool search : {true, false})
        for (const char* variant : {"shipped", "dew range", "approach"}) {
          auto check = Checks();
          if (variant == std::string("dew range")) {
            check(K::TdewMin) = static_cast<vb::Single>(d.tdew - 1);
            check(K::TdewMax) = static_cast<vb::Single>(d.tdew + 1);
          }
          if (variant == std::string("approach")) {
            if (!search) continue;
            check(K::FactorMaxDTsuph) = 0.55f;
          }
          Expect(d, {method, search, check});
        }
  }
  for (const char* code : {"W5574", "W5575", "W0577", "W0578", "W5538", "W5539", "W5557", "W0539"})
    EXPECT_GT(stopped[code], 0) << code << ": the table reaches every stop";
  for (const char* code : {"W5534", "W5535"}) EXPECT_EQ(stopped[code], 0) << code;
  EXPECT_GT(rated, static_cast<int>(duties.size()));
}

// Both limits of the dew temperature the newer driver's search keeps to, on both shells: R134a on
// water 12 -> 7 degC, whose search finds the dew temperature T of the duty; a limit 0.3 K short of
// T, the entered dew temperature 1 K short of it. The search rates the model at the limit and stops
// with its own code (W5538 at TdewMin, W5539 at TdewMax), quoting the capacity block B reports there
// and the duty; the older driver's search keeps to no limit and reports T. An entered dew
// temperature outside a limit keeps its check, quoting it (W5560, W5561), in both drivers, before
// the model is rated.
TEST_F(DryExpansionSweep, ASearchStoppedAtADewLimitSaysSoAndQuotesTheCapacityThere) {
  struct Case {
    const char* name;
    double limitFromT, enteredFromT;  // K from T
    bool lower;                       // the limit moved is TdewMin
    const char* code;                 // the newer driver's stop
    bool entered;                     // the entered dew temperature's check
  };
  const Case cases[] = {
      {"a duty that needs a dew temperature below the lowest", 0.3, 1, true, "W5538", false},
      {"a duty that needs a dew temperature above the highest", -0.3, -1, false, "W5539", false},
      {"an entered dew temperature below the lowest", -0.5, -1, true, "W5560", true},
      {"an entered dew temperature above the highest", 0.5, 1, false, "W5561", true},
  };
  for (const char* model : {kPlainModel, kMicrofinModel}) {
    const SweepDuty duty = Prepared(DutyOf(model, kR134a, kWaterStream, 7, 1, 5, 0.000017));
    auto free = SweepInputs(duty);
    ASSERT_TRUE(Rate(free, Checks()).Rated());
    const double T = out(O::rTdewMatch);
    for (const Case& c : cases) {
      SweepDuty d = duty;
      d.tdew = T + c.enteredFromT;
      auto check = Checks();
      const vb::Single limit = static_cast<vb::Single>(T + c.limitFromT);
      check(c.lower ? K::TdewMin : K::TdewMax) = limit;
      for (const char* method : {kNewer, kOlder}) {
        SCOPED_TRACE(std::string(model) + " " + method + ", " + c.name);
        Expect(d, {method, true, check});
        if (!c.entered && std::string(method) == kOlder) {
          EXPECT_TRUE(last.Rated()) << last.Describe();
          EXPECT_TRUE(c.lower ? out(O::rTdewMatch) < limit : out(O::rTdewMatch) > limit) << out(O::rTdewMatch);
          continue;
        }
        EXPECT_EQ(last.lngErr, st::kBlockingCheck) << last.Describe();
        EXPECT_EQ(last.sErrMsg.rfind(std::string(c.code) + "_", 0), 0u) << last.Describe();
        if (c.entered) {
          EXPECT_EQ(last.sErrMsg, std::string(c.code) + "_" + st::Figure(static_cast<vb::Single>(d.tdew)) + "_" +
                                      st::Figure(limit) + "_1/");
          EXPECT_TRUE(IsNA(out(O::QCalc))) << "the model is not rated";
        }
      }
    }
  }
}

// A duty vanishing against the model (1E-27 W, the catalogue's 1E-30 kW, up to a watt, the flow of
// the secondary fluid that carries it) on both shells and both drivers, with the search and without,
// with the shipped velocity range and one that stops nothing: every rating ends in a check of its
// own (the vapour's velocity, the approach, no balanced state at the entered dew temperature) or
// rates, never in a run-time error. The search's estimate of the dew temperature for such a duty
// overflowed a Double (exp(c / L) with the log-mean difference L tending to 0): "Overflow".
TEST_F(DryExpansionSweep, AVanishingDutyEndsInACheckOfItsOwn) {
  auto wide = Checks();
  wide(K::MinVapVel) = 0, wide(K::MaxVapVel) = 1000;
  const com::Array<vb::Single> ranges[] = {Checks(), wide};
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (double q : {1e-27, 1e-10, 1e-3, 1.0}) {
      SweepDuty d = DutyOf(model, kR134a, kWaterStream, kWaterStream.wTu, 1, 5, 0.000017);
      UseComponent(d.refrigerant, d.brine, d.concentration);
      d.wMV = q / SecondaryDuty(1.0, d.wTi, d.wTu);
      d.Q = q;
      d = Prepared(d);
      for (const char* method : {kNewer, kOlder})
        for (bool search : {true, false})
          for (const auto& check : ranges) Expect(d, {method, search, check});
    }
}

// A search that reaches its last pass without meeting the tolerance (W0536, within twice it) reports
// that pass: block B's dew temperature is the one the 26th pass rated, as its zones and duty are,
// not the next estimate the interpolation gave after it, which no pass rated. The case is built
// from the search itself: with a tolerance far below what the property figures let it reach, the
// plain tube's R410A search runs all 26 passes (and stops beyond twice the tolerance, W5545); the
// tolerance only decides where it ends, so a tolerance below every pass's deviation and at least
// half the last one's makes the same passes end in W0536 (the newer driver's; the older's stalls on
// one dew temperature and drops block B with W5545).
TEST_F(DryExpansionSweep, AnExhaustedSearchReportsTheDewTemperatureItLastRated) {
  constexpr int kLast = morvi::kMaxOuterPasses;
  int exhausted = 0;
  for (const double tdew : {0.0, -1.0, 1.0, 0.5, 1.5, -2.0}) {
    SweepDuty duty = DutyOf(kPlainModel, kR410A, kWaterStream, 7, 1, 0, 0.000017);
    duty.tdew = tdew;
    const SweepDuty d = Prepared(duty);
    SCOPED_TRACE(d.Describe());
    // Each run's inputs and check values outlive it: the rating refers to them.
    auto in = SweepInputs(d);
    auto probeChecks = Checks(), checks = Checks();
    const auto run = [&](com::Array<vb::Single>& check, vb::Single tolerance, vb::Long& err, std::string& msg) {
      check(K::TolTdew) = tolerance;
      out = com::Array<vb::Single>(0, O::kUpper);
      auto rating = std::make_unique<morvi::EvapRating>(*engine, true, st::RatingArrays{in, check, out},
                                                        st::EngineStatus{err, msg});
      try {
        rating->Run();
      } catch (const st::StatusStop&) {
      }
      return rating;
    };
    vb::Long err = 0;
    std::string msg;
    const auto probe = run(probeChecks, 1e-12f, err, msg);
    if (probe->pass != kLast) continue;  // this duty's search met even that
    double lowest = std::abs(probe->sDev(1));
    for (int p = 2; p < kLast; ++p) lowest = std::min(lowest, std::abs(probe->sDev(p)));
    const double last = std::abs(probe->sDev(kLast));
    const vb::Single tolerance = vb::CSng(0.5 * (0.5 * last + lowest));
    if (!(tolerance < lowest && 2.0 * tolerance >= last)) continue;  // no tolerance ends it within twice
    err = 0;
    msg.clear();
    const auto rating = run(checks, tolerance, err, msg);
    ASSERT_EQ(err, 0) << msg;
    ASSERT_EQ(rating->pass, kLast);
    ++exhausted;
    EXPECT_NE(msg.find("W0536_"), std::string::npos) << msg;
    const double rated = rating->sTdew(kLast);
    EXPECT_EQ(rating->sTdew(kLast), probe->sTdew(kLast)) << "the same passes as with the smaller tolerance";
    EXPECT_EQ(rating->foundTdew, rated);
    EXPECT_EQ(out(O::rTdewMatch), static_cast<vb::Single>(rated));
    EXPECT_EQ(out(O::QCalcMatch), static_cast<vb::Single>(rating->sQ(kLast)));
    ExpectRefrigerantOfBlockB(d);
  }
  EXPECT_GT(exhausted, 0) << "no search of the table reached its last pass within twice its tolerance";
}

// A pass the search set to the upper dew-temperature limit rated there only where AdjustTdewAtInlet
// left its dew temperature there: lowered below the limit (the refrigerant would have entered warmer
// than the secondary outlet), it is an ordinary pass, and a next estimate beyond the limit rates the
// limit again instead of stopping with a W5561 that would quote a dew temperature inside the range.
// At the limit, and at or below the lower limit, the search ends on the pass (the sweep's tables
// meet no lowered pass at a limit: near the secondary outlet the model's duty falls short of the
// required one and the search turns down).
TEST_F(DryExpansionSweep, ADewLimitStopsOnlyAPassRatedAtTheLimit) {
  struct Row {
    double rated, next;      // the dew temperature the pass rated, the search's next estimate
    bool ends;               // the search ends on the pass
    int reached;             // the limit it ends at
  };
  const Row rows[] = {{3.0, 3.4, true, 1}, {2.9, 3.4, false, 0}, {2.999, 3.01, false, 0},
                      {-3.0, -3.5, true, -1}, {-3.2, -3.5, true, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE("rated " + vb::Format(row.rated, "0.000") + ", next " + vb::Format(row.next, "0.000"));
    auto in = SweepInputs(Prepared(DutyOf(kPlainModel, kR134a, kWaterStream, 7, 1, 5, 0.000017)));
    auto check = Checks();
    check(K::TdewMin) = -3;
    check(K::TdewMax) = 3;
    out = com::Array<vb::Single>(0, O::kUpper);
    vb::Long err = 0;
    std::string msg;
    morvi::EvapRating rating(*engine, true, {in, check, out}, {err, msg});
    rating.pass = 3;
    rating.sTdew(3) = row.rated;
    rating.atDewLimit = true;  // pass 3 was set to the limit
    rating.Tdew = row.next;
    EXPECT_EQ(rating.KeepDewInLimits(), row.ends);
    EXPECT_EQ(rating.dewLimitReached, row.reached);
    EXPECT_EQ(rating.Tdew, row.ends ? row.rated : (row.next > 0 ? 3.0 : -3.0));
  }
}

// The freezing temperature of the secondary fluid selected, degC, as the property component gives it.
vb::Single FreezingPoint() {
  return static_cast<vb::Single>(st::GetPhysProp(st::MorviGlobals(), st::PhysPropCode::FreezingTemperature, 0,
                                                 vb::NotAvailableDbl, st::kLiquidState, kBrineSide));
}
// The value (field 1) or the limit (field 2) of the entry of `code` in a warning list, if it holds one.
std::optional<double> EntryValue(const std::string& list, const std::string& code, int field = 1) {
  const auto at = list.find(code + "_");
  if (at == std::string::npos) return std::nullopt;
  return QuotedValue(list.substr(at), field);
}

// The freezing warnings of a rating against the temperatures of the blocks it reports: block A's
// outlet (W0573 within 1 K of the freezing point, W0574 at or below it), a wall (W0570, W0571), and
// the search's estimate of the fluid's temperature at the tube wall (W0568, W0569), each under the
// codes that name it. Block A's outlet and wall are checked on their own slots, and every freezing
// entry of the list stands on the side of the freezing point its code says and quotes the
// temperature its code names: W0573/W0574 block A's outlet, W0570/W0571 block A's or block B's wall,
// W0568/W0569 the estimate the search passes check, (wTi + wTu) / 2 - F x DTML / 2 with block B's F
// and its own mean difference (the older driver's: that of the entered temperatures). The older
// driver keeps one warning list, but every search pass starts it again from block A's: the passes
// before the last, states no block reports, and the last where block B is dropped, do not warn in it.
struct FreezingCount {
  int outletA = 0;          // ratings whose block A outlet lies at or below the freezing point
  int outletAWithB = 0;     // ... of them rated with block B beside
  int warned = 0;           // ratings with a freezing warning
  int estimated = 0;        // ratings with a warning of the estimate
};
void ExpectFreezingOfTheReportedStates(const SweepDuty& d, const Outcome& r, const com::Array<vb::Single>& out,
                                       bool newer, bool search, FreezingCount& count) {
  if (!r.Rated()) return;
  const double tF = FreezingPoint();
  const std::string codes[] = {"W0568", "W0569", "W0570", "W0571", "W0573", "W0574"};
  bool any = false;
  for (const auto& c : codes) any = any || r.Has(c.c_str());
  count.warned += any;
  count.estimated += r.Has("W0568") || r.Has("W0569");
  const bool blockA = !IsNA(out(O::wTuCalc)), blockB = !IsNA(out(O::QCalcMatch));
  // A temperature within 0.01 K of the freezing point or of the end of the margin may round either way.
  const auto unsure = [&](double t) { return std::abs(t - tF) < 0.01 || std::abs(t - tF - 1) < 0.01; };
  const auto expectQuoted = [&](double t, const char* close, const char* reached) {
    if (unsure(t) || t >= tF + 1) return;
    const std::string code = t <= tF ? reached : close;
    const auto v = EntryValue(r.sErrMsg, code);
    ASSERT_TRUE(v) << "the temperature " << t << " is not warned of (" << code << "): " << r.Describe();
    EXPECT_NEAR(*v, t, 0.01) << code << ": " << r.Describe();
    EXPECT_NEAR(*EntryValue(r.sErrMsg, code, 2), t <= tF ? tF : tF + 1, 0.005) << r.Describe();
  };
  if (blockA) {
    const double outlet = out(O::wTuCalc);
    expectQuoted(outlet, "W0573", "W0574");
    expectQuoted(out(O::Res26), "W0570", "W0571");
    if (outlet <= tF) {
      ++count.outletA;
      count.outletAWithB += blockB;
    }
  }
  // The temperatures a freezing entry may quote, by the codes that name them.
  std::vector<double> outlets, walls, estimates;
  if (blockA) outlets.push_back(out(O::wTuCalc)), walls.push_back(out(O::Res26));
  if (blockB) {
    // The newer's search passes take block B's own mean difference, the older's that of the entered
    // temperatures at the entered dew temperature.
    const double entered = (d.wTi - d.wTu) / std::log((d.wTi - d.tdew) / (d.wTu - d.tdew));
    estimates.push_back((d.wTi + d.wTu) / 2 - out(O::TFactorMatch) * 0.5 * (newer ? out(O::DTMLMatch) : entered));
    walls.push_back(out(O::Res26Match));
  }
  for (const auto& code : codes) {
    const auto v = EntryValue(r.sErrMsg, code);
    if (!v) continue;
    const bool reached = code == "W0569" || code == "W0571" || code == "W0574";
    EXPECT_TRUE(reached ? *v <= tF + 0.005 : *v > tF - 0.005 && *v < tF + 1.005) << code << ": " << r.Describe();
    const auto& quoted = code == "W0573" || code == "W0574" ? outlets : code == "W0570" || code == "W0571" ? walls
                                                                                                          : estimates;
    EXPECT_TRUE(std::any_of(quoted.begin(), quoted.end(), [&](double t) { return std::abs(t - *v) < 0.01; }))
        << code << " quotes a temperature its code does not name: " << r.Describe();
  }
}

// Every state the rating reports is checked for the secondary fluid's freezing on its own
// temperatures: block A, rated at the entered dew temperature, on a small flow balances its outlet
// below the fluid's freezing point (water at -0.1 to -2.3 degC on the microfin tube at a fifth to a
// half of the fixture's flow and -5 degC), where the entered temperatures pass the set-up's check.
// Such a rating warns quoting block A's outlet (W0574) and wall (W0571, or W0570 within 1 K); with
// the search on, block B at the duty's dew temperature still rates beside it, its balances closed.
// (The older driver's trials there balanced the water past the refrigerant's start temperature,
// and ended in the property component's refusal of water below 0 degC.) Both models, water and 30 %
// glycol (on the glycol also at dew temperatures that take it below its freezing point), water
// entered to leave at or just below its freezing point, both drivers, the search on and off.
TEST_F(DryExpansionSweep, EveryReportedStateIsCheckedForFreezingOnItsOwnTemperatures) {
  // R134a and R410A at every flow and dew temperature, the other refrigerants at a sample of them.
  std::vector<SweepDuty> duties;
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : EvaporatorRefrigerants())
      for (const Stream& s : {kWaterStream, kGlycolStream})
        for (double flow : {0.2, 0.35, 0.5, 0.75, 1.0}) {
          const bool every = refrigerant == kR134a || refrigerant == kR410A;
          if (!every && (flow == 0.35 || flow == 0.75)) continue;
          std::vector<double> dews = every ? std::vector<double>{-8, -6, -5, -4, -2, 0, 2}
                                           : std::vector<double>{-8, -5, -2, 2};
          if (s.brine == kEthyleneGlycol) dews.insert(dews.end(), {-14, -18, -22});
          for (double tdew : dews) {
            SweepDuty d = DutyOf(model, refrigerant, s, s.wTu, flow, 0, 0.000017);
            d.tdew = tdew;
            duties.push_back(d);
          }
        }
  // Water entered to leave at or just below its freezing point (12 -> 0 degC at a dew temperature
  // of -2 degC, 12 -> -0.5 degC at -3 degC): the first pass balances its own outlet well above it,
  // and the search's estimate after it took the pass's refrigerant, entering above the entered
  // outlet, against that outlet (W5577, the mean difference that does not exist). The search goes
  // on from the pass's own K: such a duty rates with its freezing warnings, or stops with a check
  // quoting block B. At twice the flow (480-500 kW) the first pass's trials at the required duty
  // took the refrigerant's start temperature above the secondary inlet (a run-time error of the
  // superheating zone at a duty below 0), and search passes far above the velocity range with the
  // refrigerant entering above the outlet had no mean difference (W5503, W5577): they stop on the
  // velocity of the block they report.
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : EvaporatorRefrigerants())
      for (double flow : {0.5, 0.75, 1.0, 2.0})
        for (auto [wTu, tdew] : {std::pair{0.0, -2.0}, std::pair{-0.5, -3.0}}) {
          SweepDuty d = DutyOf(model, refrigerant, kWaterStream, wTu, flow, 0, 0.000017);
          d.tdew = tdew;
          duties.push_back(d);
        }
  std::map<std::string, FreezingCount> counts;
  for (const SweepDuty& duty : duties) {
    const SweepDuty d = Prepared(duty);
    for (const char* method : {kNewer, kOlder})
      for (bool search : {true, false}) {
        SCOPED_TRACE(d.Describe() + ", " + method + (search ? ", search" : ", no search"));
        Expect(d, {method, search, std::nullopt});
        const std::string key = std::string(method) + (search ? " search" : "") +
                                (d.brine == kWater ? " water" : " glycol");
        ExpectFreezingOfTheReportedStates(d, last, out, std::string(method) == kNewer, search, counts[key]);
      }
  }
  // The table reaches block A below the freezing point in every driver and mode on water, and on
  // glycol without the search; on water block B rates beside it after the newer's search, and the
  // search's estimates warn in both drivers.
  for (const char* method : {kNewer, kOlder})
    for (const char* mode : {" search", ""})
      for (const char* fluid : {" water", " glycol"}) {
        const std::string key = std::string(method) + mode + fluid;
        if (std::string(mode).empty() || std::string(fluid) == " water") {
          EXPECT_GT(counts[key].outletA, 0) << key;
        }
        EXPECT_GT(counts[key].warned, counts[key].outletA) << key << ": margins and walls warn too";
      }
  for (const char* method : {kNewer, kOlder})
    EXPECT_GT(counts[std::string(method) + " search water"].estimated, 0) << method;
  EXPECT_GT(counts[std::string(kNewer) + " search water"].outletAWithB, 0);
}

// Where the first pass has no balanced state: at every outlet from the entered one up to the inlet
// the model, rated at that outlet with the duty the glycol gives there (a fixed-outlet rating),
// takes less than the glycol gives. Without the search the rating stops saying so, with the entered
// dew temperature; with it, block B is the state reported (the sweep's repros above).
TEST_F(DryExpansionSweep, WithoutABalancedStateTheFirstPassSaysSo) {
  for (const SweepDuty& repro : {WithoutBalanceAtTheInlet(), WithoutBalanceCycling()}) {
    const SweepDuty d = Prepared(repro);
    SCOPED_TRACE(d.Describe());
    auto open = Checks();
    open(K::MinVapVel) = 0.01f;
    for (double share = 0.05; share < 1; share += 0.1) {
      const double t = d.wTu + share * (d.wTi - d.wTu);
      auto fixed = SweepInputs(d);
      fixed(I::FindTdew) = -1;
      fixed(I::wTu) = static_cast<vb::Single>(t);
      const double given = SecondaryDuty(d.wMV, d.wTi, t);
      fixed(I::Q) = static_cast<vb::Single>(given);
      const Outcome r = Rate(fixed, open);
      ASSERT_TRUE(r.Rated()) << t << ": " << r.Describe();
      EXPECT_LT(out(O::QCalc), given) << "outlet " << t;
    }
    auto in = SweepInputs(d);
    in(I::FindTdew) = 0;
    const Outcome r = Rate(in, Checks());
    EXPECT_EQ(r.lngErr, st::kBlockingCheck);
    EXPECT_EQ(r.sErrMsg.rfind("W5557_" + st::Figure(d.tdew) + "_", 0), 0u) << r.Describe();
    EXPECT_TRUE(IsNA(out(O::QCalc)));
  }
}

// The first pass's balance of the outlet temperature at the entered dew temperature (block A), held
// against the balance found apart from the engine's loop: at outlet t the model, rated with the
// duty the secondary fluid gives down to t (a fixed-outlet rating), takes a duty of its own, and the
// excess of the fluid's duty over it falls through zero at the balance. Where the excess falls through
// zero and rises through it again (a band of outlets over which the model takes more than the fluid
// gives), the balance is the band's colder end: there an outlet a little warmer has the model taking
// more than the fluid gives, which cools it back (a stable balance); at the warmer end the fluid's
// balance leads away. With 1 % oil the boiling coefficient falls, and the balance with it (the plain
// tube's fell 5.7 % in duty when the pass stopped creeping 0.01-0.05 K short of it).
TEST_F(DryExpansionSweep, TheFirstPassEndsAtItsStableBalance) {
  struct Row {
    SweepDuty duty;
    double oil;
  };
  std::vector<Row> rows;
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : EvaporatorRefrigerants()) {
      rows.push_back({DutyOf(model, refrigerant, kWaterStream, 7, 1, 5, 0.000017), 0});
      rows.push_back({DutyOf(model, refrigerant, kGlycolStream, -4, 1, 5, 0.000017), 0});
      if (refrigerant == kR134a) rows.push_back({DutyOf(model, refrigerant, kWaterStream, 7, 1, 5, 0.000017), 1});
    }
  for (const SweepDuty& d : {TwoCrossingsOnGlycol(), EnteredDutyOffTheFluids()}) rows.push_back({d, 0});
  // R455A on twice the fixture's water flow on the smooth bore: its lines through two steps on one
  // side of the balance approach it from that side for 15 steps, the bracket's far end left where
  // it is, unless the bracket is halved.
  constexpr vb::Long kR455A = 5145;
  rows.push_back({DutyOf(kPlainModel, kR455A, kWaterStream, 7, 2, 3, 0.000117), 0});
  int twoCrossings = 0;
  for (const Row& row : rows) {
    const SweepDuty d = Prepared(row.duty);
    SCOPED_TRACE(d.Describe() + ", oil " + vb::Format(row.oil, "0") + " %");
    // The velocity range and the approach of the outlet opened: this is the balance, not its checks.
    auto open = Checks();
    open(K::MinVapVel) = 0.01f;
    open(K::MaxVapVel) = 1000;
    open(K::MaxDiffTu) = -100;
    const auto inputs = [&] { return WithOil(SweepInputs(d), row.oil); };

    // The engine's first pass.
    auto in = inputs();
    in(I::FindTdew) = 0;
    out = com::Array<vb::Single>(0, O::kUpper);
    vb::Long err = 0;
    std::string msg;
    auto checks = open;
    morvi::EvapRating rating(*engine, true, {in, checks, out}, {err, msg});
    try {
      rating.Run();
    } catch (const st::StatusStop&) {
    }
    const bool balanced = err == 0;
    // Without the scan of the outlet's range the pass settles in a few steps.
    // (A flat balance is probed once colder and rated again: two steps more.)
    if (rating.scanFrom == 0) {
      EXPECT_LE(rating.firstPassSteps, rating.probeStep > 0 ? 12 : 10);
    }
    // Once two trials enclose the balance, the bracket of the steps rated halves at least every third
    // step: a line through two steps on one side of the balance approaches it from that side, and
    // the far end would stay where it is (the steps settle on the line's distance, not on the
    // bracket's, and the bracket about a step of the duty would never close).
    {
      const auto width = [&](int k) {
        const morvi::OutletBracket b = morvi::BracketOf(morvi::OutletHistory{rating.hTrial, rating.hDiff, k});
        return b.Closed() ? b.above - b.below : std::numeric_limits<double>::infinity();
      };
      // (the probe of a flat balance lies outside the bracket by design, and the steps after it rate
      // the balance again)
      const auto aroundTheProbe = [&](int k) {
        return rating.probeStep > 0 && k <= rating.probeStep && rating.probeStep <= k + 3;
      };
      for (int k = 1; k + 3 <= rating.firstPassSteps; ++k)
        if (std::isfinite(width(k)) && !aroundTheProbe(k)) {
          EXPECT_LE(width(k + 3), 0.5 * width(k) + 1e-9) << "steps " << k << " to " << k + 3 << " of "
                                                         << rating.firstPassSteps;
        }
    }
    if (!balanced) {
      ASSERT_EQ(msg.rfind("W5557_", 0), 0u) << msg;
    }
    const double engineOutlet = out(O::wTuCalc), lowest = rating.tStart;

    // The excess at outlet t, apart. A rating the zones refuse (the flow is more than the tubes pass)
    // is one at which the model takes none of what the fluid gives.
    const auto excess = [&](double t) {
      auto fixed = inputs();
      fixed(I::FindTdew) = -1;
      fixed(I::wTu) = static_cast<vb::Single>(t);
      const double given = SecondaryDuty(d.wMV, d.wTi, t);
      fixed(I::Q) = static_cast<vb::Single>(given);
      const Outcome r = Rate(fixed, open);
      if (r.Rated()) return given - out(O::QCalc);
      // (or the outlet lies below the refrigerant's start of evaporation, which its pressure drop
      // raises above its dew point: no state, W5592)
      const bool belowTheStart = r.sErrMsg.rfind("W5592_", 0) == 0 && out(O::rTstart) >= t - 1e-4;
      EXPECT_TRUE(r.Has("W5577") || r.Has("W5533") || belowTheStart) << t << ": " << r.Describe();
      return given;
    };
    // The excess over the outlet's range, from the refrigerant's start temperature to the inlet.
    constexpr int kPoints = 24;
    std::vector<std::pair<double, double>> scan;
    for (int k = 1; k <= kPoints; ++k) {
      const double t = lowest + (d.wTi - lowest) * k / (kPoints + 1);
      scan.push_back({t, excess(t)});
    }
    bool band = false;
    for (size_t k = 1; k < scan.size(); ++k) band = band || (scan[k - 1].second < 0 && scan[k].second > 0);
    twoCrossings += band;
    if (!balanced) {
      for (const auto& [t, e] : scan) EXPECT_GT(e, 0) << "the model balances the fluid at " << t;
      continue;
    }
    // The balance apart, within a few tolerances of the engine's outlet, and no balance colder.
    const double tol = open(K::TolwTu);
    double lo = engineOutlet - 3 * tol, hi = engineOutlet + 3 * tol;
    ASSERT_GT(excess(lo), 0);
    ASSERT_LT(excess(hi), 0);
    while (hi - lo > 1e-4) {
      const double mid = (lo + hi) / 2;
      (excess(mid) > 0 ? lo : hi) = mid;
    }
    EXPECT_NEAR(engineOutlet, (lo + hi) / 2, tol);
    // Colder, the fluid gives more than the model takes, or so little less that the outlet there is
    // balanced within the tolerance too (near the inlet the two duties can agree to a fraction of a
    // per cent over a range of outlets: R717 on glycol).
    for (const auto& [t, e] : scan) {
      if (t < lo - 3 * tol) {
        EXPECT_GT(e, -VolumetricHeat((d.wTi + t) / 2) * d.wMV * tol)
            << "a colder balance near " << t << " than the engine's " << engineOutlet;
      }
    }
  }
  EXPECT_GT(twoCrossings, 0) << "the table reaches a band of outlets the model takes more than the fluid gives";
}

// The oil case of the older driver, which keeps one warning list over all passes: block A closes
// its balances, and the mass-velocity warning it carries (W0555) is that of block A's refrigerant
// at the balance, below the 50 kg/(m2 s) of the warning.
TEST_F(DryExpansionSweep, TheOilCasesMassVelocityWarningIsThatOfItsBalance) {
  const SweepDuty d = Prepared(DutyOf(kPlainModel, kR134a, kWaterStream, 7, 1, 5, 0.000017));
  auto in = WithOil(SweepInputs(d), 1);
  in(I::rTdew) = 2;
  out = com::Array<vb::Single>(0, O::kUpper);
  const Outcome r = RateByName(*engine, "MakeEvapRating", in, Checks(), out);
  ASSERT_TRUE(r.Rated()) << r.Describe();
  const double q = out(O::QCalc), perKelvin = VolumetricHeat(out(O::wTuCalc)) * d.wMV;
  EXPECT_NEAR(SecondaryDuty(d.wMV, d.wTi, out(O::wTuCalc)), q, 0.005 * q + perKelvin * Checks()(K::TolwTu));
  EXPECT_NEAR(out(O::rMFR) * EvaporatorEnthalpyRise(2, d.superheat, d.tLiquid, d.subcooling), q, 0.01 * q);
  EXPECT_LT(out(O::rG), 50);
  EXPECT_NE(r.sErrMsg.find("W0555_" + st::Figure(out(O::rG), 1) + "_50.0_"), std::string::npos) << r.Describe();
}

// Block A's outlet does not depend on where the first pass starts: the entered outlet temperature
// and the duty the secondary fluid gives down to it are the pass's first trial and first duty
// estimate, nothing else of block A reads them on a model with two refrigerant passes.
TEST_F(DryExpansionSweep, TheFirstPassEndsAtTheSameOutletFromEveryStart) {
  struct Family {
    const char* model;
    const Stream& stream;
    double tdew;
  };
  const Family families[] = {{kPlainModel, kWaterStream, 2}, {kMicrofinModel, kWaterStream, 2},
                             {kMicrofinModel, kGlycolStream, -9}};
  // The velocity range opened: at these duties some refrigerants' vapour leaves it (R32 below,
  // R1234ze(E) and R515B above), and this is the balance, not its checks.
  auto open = Checks();
  open(K::MinVapVel) = 0.01f;
  open(K::MaxVapVel) = 1000;
  // The outlet block A reports, or NotAvailable where the first pass has no balanced state (R717 on
  // water: the model takes less than the water gives down to 0.06 K from the inlet).
  const auto outletFrom = [&](SweepDuty d) {
    d = Prepared(d);
    SCOPED_TRACE(d.Describe());
    auto in = SweepInputs(d);
    in(I::FindTdew) = 0;
    const Outcome r = Rate(in, open);
    EXPECT_TRUE(r.Rated() || r.sErrMsg.rfind("W5557_", 0) == 0) << r.Describe();
    return static_cast<double>(out(O::wTuCalc));
  };
  for (const Family& f : families) {
    for (vb::Long refrigerant : EvaporatorRefrigerants()) {
      std::vector<double> outlets;
      for (double start : {-2.0, -1.0, 0.0, 1.0, 2.0}) {
        SweepDuty d = DutyOf(f.model, refrigerant, f.stream, f.stream.wTu + start * (f.stream.wTi - f.stream.wTu) / 5, 1,
                             0, 0.000017);
        d.tdew = f.tdew;
        outlets.push_back(outletFrom(d));
      }
      const auto [lowest, highest] = std::minmax_element(outlets.begin(), outlets.end());
      EXPECT_LT(*highest - *lowest, Checks()(K::TolwTu)) << f.model << ", refrigerant " << refrigerant;
    }
  }
  // Two crossings: started below the band of outlets the model takes more than the glycol gives
  // (the balance at its colder end, -0.99 degC), inside it, and above its warmer end (-0.46 degC),
  // where the fluid's own balance leads up to the inlet, the first pass ends at the colder end.
  for (double start : {-3.0, -1.16141107, -0.8, -0.6, -0.3, 0.5, 1.5, 2.5}) {
    SweepDuty d = TwoCrossingsOnGlycol();
    d.wTu = start;
    SCOPED_TRACE("start " + vb::Format(start, "0.00"));
    EXPECT_NEAR(outletFrom(d), -0.994, 0.01);
  }
}

// Where the zones' duty falls with the outlet nearly as steeply as the fluid's (glycol on a model
// whose boiling gains with the mass flux), the residual stays within the tolerance over a span of
// outlets wider than it: the line through two steps missed the balance by up to 0.2 K, or the pass
// settled at the warmer, unstable end of a band of outlets over which the zones take more than the
// fluid gives, and the outlet and duty block A reported depended on the outlet entered (up to 1 K and
// 28 % apart); from a start near the inlet the scan of the outlet's range ended its refinement short
// of a balance the residual only touches, and reported none (W5557). The sweep's duties of that kind,
// each from five entered outlets across the range and in both drivers without the search: one block
// A within the tolerance, balanced against the fluid and the refrigerant.
TEST_F(DryExpansionSweep, AFlatBalanceIsTheSameFromEveryStart) {
  struct Row {
    SweepDuty duty;
    const char* method;
  };
  const Row rows[] = {
      {{kPlainModel, kR134a, kEthyleneGlycol, 28.3f, 2.80833915, -3.32836393, 0.00336498344, -13.1372376,
        5.63629343e-05, 5.82204626, 34.4044842, 2.50761445, 79502.9515},
       kOlder},
      {{kPlainModel, 52, kPropyleneGlycol, 32.3f, -1.47209814, -8.5542138, 0.00537735001, -14.4085813, 9.68617961e-05,
        4.60781788, 20.3425444, 3.58885921, 148074.356},
       kNewer},
      {{kPlainModel, 5134, kEthyleneGlycol, 13.8f, 4.87525671, 0.418285956, 0.00658446458, -5.28024804, 1.8434018e-05,
        6.20702523, 43.6611375, 1.36157597, 118876.685},
       kOlder},
      {{kPlainModel, 80, kPropyleneGlycol, 36, 2.64752044, -2.59097095, 0.00590319385, -10.9696489, 9.4687412e-06,
        2.24921894, 26.5943334, 1.23951697, 98360.5672},
       kNewer},
      {{kPlainModel, 5152, kPropyleneGlycol, 23.6f, 8.5163199, 2.50398279, 0.00440153397, -7.72062702, 0.000150798441,
        4.30370028, 42.5591504, 5.41449464, 105649.807},
       kOlder},
      {{kPlainModel, 66, kEthyleneGlycol, 15.1f, 8.86776824, 2.04484124, 0.00334714847, -8.69348656, 6.04860191e-06,
        3.85803311, 21.4497493, 5.1607213, 107633.415},
       kNewer},
      {{kPlainModel, 5145, kPropyleneGlycol, 29.4f, 0.0112515549, -3.15737772, 0.00726676407, -11.2598127,
        0.000179838489, 2.45699576, 28.9516888, 6.41800503, 90409.0307},
       kOlder},
  };
  const auto check = Checks();
  const double tol = check(K::TolwTu);
  for (const Row& row : rows)
    for (const char* method : {row.method, std::string(row.method) == kNewer ? kOlder : kNewer}) {
      const SweepDuty entered = Prepared(row.duty);
      std::optional<double> outlet, capacity;
      for (double share : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        // (entered outlets from the inlet down to 3 K above the dew temperature, which the entries allow)
        SweepDuty d = entered;
        d.wTu = d.wTi - share * (entered.wTi - entered.tdew - 3);
        SCOPED_TRACE(d.Describe() + ", " + method);
        auto in = SweepInputs(d);
        in(I::FindTdew) = 0;
        const Outcome r = Rate(in, check, method);
        ASSERT_TRUE(r.Rated()) << r.Describe();
        const double q = out(O::QCalc), t = out(O::wTuCalc);
        const double perKelvin = VolumetricHeat((d.wTi + t) / 2) * d.wMV;
        EXPECT_NEAR(SecondaryDuty(d.wMV, d.wTi, t), q, 0.002 * q + perKelvin * tol);
        EXPECT_NEAR(out(O::rMFR) * EvaporatorEnthalpyRise(d.tdew, d.superheat, d.tLiquid, d.subcooling), q, 0.01 * q);
        if (!outlet) outlet = t, capacity = q;
        EXPECT_NEAR(t, *outlet, 2 * tol) << "one block A from every start";
        EXPECT_NEAR(q, *capacity, 2 * tol * perKelvin + 0.002 * q) << "one block A from every start";
      }
    }
}

// Where the zones' duty flattens towards the balance (the residual curving to 0 over a few hundredths
// of a kelvin), the line through two steps far apart put the balance within the outlet's tolerance
// of a trial that lay 0.03 K short of it: each start reported a balanced block A, but their
// capacities lay 2.5 % apart, beyond the rating's capacity tolerance (R290 on water, 50,263 W and
// 49,018 W). Where the residual only touches 0 and never crosses it, it stays within a hundredth of
// the outlet's tolerance over a band of outlets whose duties lie 4 % apart, and the steps settled
// wherever their start brought them into it (R1270 on 11.5 % propylene glycol, capacities 0.57 %
// apart). The line is not taken as known either where only trials kelvins away show its bend (R600a
// on 38.2 % propylene glycol: the residual's slope there lay 10 % off its slope at the balance,
// whose last hundredths of a kelvin the line missed by 0.014 K, capacities 0.5 % apart), nor does
// the first pass settle on a touch its probe leaves behind: where the line through the probe of a
// balance the residual touches (OnAFlatBalance) goes on to a balance further along, so do the
// steps (R515B on 39.1 % propylene glycol touched 5E-5 K at 0.562 degC, the balance lay at
// 0.583 degC; a pass that settled on the touch reported 0.5 % more than another start). The
// sweep's duties of these kinds, from five entered outlets across the range and from the one the
// sweep entered, in both drivers without the search: one capacity within the capacity tolerance,
// each balanced against the fluid.
TEST_F(DryExpansionSweep, OneDutyGivesOneCapacityWithinTheCapacityToleranceFromEveryStart) {
  constexpr vb::Long kR290 = 66, kR1270 = 67, kR600a = 58, kR515B = 5127, kPropyleneGlycol = 15;
  struct Row {
    SweepDuty duty;
    bool acrossTheRange;          // from five entered outlets across the range
    std::vector<double> entered;  // and from these, degC
  };
  const Row rows[] = {
      {{kPlainModel, kR290, kWater, 0, 10.1464597, 6.6992198, 0.00893711725, 1.10961387, 0.000112902072, 6.8831532,
        47.4327314, 2.90748047, 129301.352},
       true, {}},
      {{kPlainModel, kR1270, kPropyleneGlycol, 11.5f, 7.70575931, 5.71611132, 0.00406240338, -5.90837526,
        0.000167350021, 3.07317903, 39.5400595, 1.00958659, 55056.8396},
       true, {}},
      {{kPlainModel, kR600a, kPropyleneGlycol, 38.2f, 10.7071376, 5.93595508, 0.0048491316, -5.88188144,
        0.000117558451, 3.70910565, 32.9943769, 6.99871545, 147796.112},
       true, {5.93595508, 2.75516676}},
      // (from the sweep's two starts: across the range this duty's first pass settles 1.8 % apart,
      // a flat band no search of the model's yet resolves)
      {{kPlainModel, kR515B, kPropyleneGlycol, 39.1f, 4.63804488, 0.118437429, 0.00249852778, -12.3017848,
        0.000122156826, 6.43132568, 49.3573794, 3.7916554, 69705.7174},
       false, {0.118437429, -2.8946342}},
  };
  const auto check = Checks();
  const double tol = check(K::TolwTu), capacityTolerance = check(K::TolTdew) / 100;
  for (const Row& row : rows)
    for (const char* method : {kOlder, kNewer}) {
      const SweepDuty entered = Prepared(row.duty);
      std::vector<double> outlets = row.entered;
      if (row.acrossTheRange)
        for (double share : {0.1, 0.3, 0.5, 0.7, 0.9}) outlets.push_back(entered.wTi - share * (entered.wTi - entered.tdew - 3));
      std::vector<double> capacities;
      for (double outlet : outlets) {
        SweepDuty d = entered;
        d.wTu = outlet;
        SCOPED_TRACE(d.Describe() + ", " + method);
        auto in = SweepInputs(d);
        in(I::FindTdew) = 0;
        const Outcome r = Rate(in, check, method);
        ASSERT_TRUE(r.Rated()) << r.Describe();
        const double q = out(O::QCalc), t = out(O::wTuCalc);
        const double perKelvin = VolumetricHeat((d.wTi + t) / 2) * d.wMV;
        EXPECT_NEAR(SecondaryDuty(d.wMV, d.wTi, t), q, 0.002 * q + perKelvin * tol);
        EXPECT_LT(t, d.wTi);
        EXPECT_GT(t, d.tdew);
        capacities.push_back(q);
      }
      const auto [lowest, highest] = std::minmax_element(capacities.begin(), capacities.end());
      EXPECT_LE(*highest - *lowest, capacityTolerance * *highest)
          << method << ": capacities " << *lowest << " to " << *highest << " W";
    }
}

// A trial of the first pass (or a pass of the search) whose superheating zone would need the whole
// tube length asks more duty than the tubes can superheat (the zone grows with the refrigerant flow
// and with the cooling of the fluid it faces): it is refused like a trial whose zones cannot pass
// the flow, and the balance or the search goes on. It ended the rating with W5509 quoting a length
// no block reports (R32 on the smooth bore's glycol at 155 kW; R448A at 80 kW, which rated before).
// The duties drawn so, and the family: every refrigerant, both shells, glycol and water at 1.5 to 3
// times the fixture's flow at small approaches, both drivers, with the search and without: no
// rating stops on a trial's superheating length.
std::vector<SweepDuty> TrialsTheTubesCannotSuperheat() {
  SweepDuty r32;
  r32.model = kPlainModel;
  r32.refrigerant = kR32;
  r32.brine = kEthyleneGlycol;
  r32.concentration = 30;
  r32.wTi = 3.75105415;
  r32.wTu = 0.298802338;
  r32.wMV = 0.0103598018;
  r32.Q = 155006.725;
  r32.tdew = -4.10373184;
  r32.superheat = 5.87400589;
  r32.tLiquid = 48.7221364;
  r32.subcooling = 4.6606359;
  r32.fouling = 0.00015018979;
  SweepDuty r448a = DutyOf(kPlainModel, kR448A, kGlycolStream, -4, 1, 2.5, 0);
  r448a.Q = 80136.3;
  return {r32, r448a};
}
// Duties of a random sweep that stopped so in either driver, with and without the search.
std::vector<SweepDuty> DrawnTrialsTheTubesCannotSuperheat() {
  struct Drawn {
    vb::Long refrigerant, brine;
    vb::Single concentration;
    double wTi, wTu, wMV, Q, tdew, superheat, tLiquid, subcooling, fouling;
  };
  const Drawn drawn[] = {
      {63, 14, 32.4f, -5.77111188, -13.1863268, 0.00509535679, 141944.912, -17.1766797, 9.11242175, 23.1418736,
       7.48307269, 0.000175948465},
      {80, 15, 19.7f, 3.99670207, 0.255773032, 0.011284281, 169705.715, -8.45848609, 9.40190563, 23.4583776,
       1.76460636, 0.000161184291},
      {1004, 14, 15, 11.9758703, 7.42462916, 0.00762474352, 125429.298, 4.28258911, 5.54075379, 32.9968969,
       3.80614888, 0.000190493809},
      {5138, 14, 36.9f, -4.71596124, -11.4261553, 0.00803967538, 198266.466, -19.6779481, 9.80939627, 28.8690255,
       3.95187239, 0.000126381883},
      {62, 14, 20.6f, -0.610753824, -7.91002472, 0.00608776515, 165278.151, -10.0541056, 7.43508598, 45.9397222,
       6.20398151, 9.46853639e-05},
      {5134, 15, 16.8f, 5.87709116, -1.5686923, 0.00557735877, 167891.02, -4.9828046, 8.55453823, 41.3154927,
       2.33124913, 0.000116434779},
  };
  std::vector<SweepDuty> duties;
  for (const Drawn& x : drawn) {
    SweepDuty d;
    d.model = kPlainModel;
    d.refrigerant = x.refrigerant;
    d.brine = x.brine;
    d.concentration = x.concentration;
    d.wTi = x.wTi, d.wTu = x.wTu, d.wMV = x.wMV, d.Q = x.Q, d.tdew = x.tdew;
    d.superheat = x.superheat, d.tLiquid = x.tLiquid, d.subcooling = x.subcooling, d.fouling = x.fouling;
    duties.push_back(d);
  }
  return duties;
}

TEST_F(DryExpansionSweep, ATrialTheTubesCannotSuperheatIsRefused) {
  std::vector<SweepDuty> duties = TrialsTheTubesCannotSuperheat();
  for (const SweepDuty& d : DrawnTrialsTheTubesCannotSuperheat()) duties.push_back(d);
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : EvaporatorRefrigerants())
      for (const Stream& s : {kWaterStream, kGlycolStream})
        for (double flow : {1.5, 2.2, 3.0})
          for (double approach : {2.0, 3.0})
            duties.push_back(DutyOf(model, refrigerant, s, s.wTu, flow, approach, 0.00015));
  for (const SweepDuty& duty : duties) {
    const SweepDuty d = Prepared(duty);
    for (const char* method : {kNewer, kOlder})
      for (bool search : {true, false}) {
        Expect(d, {method, search, std::nullopt});
        EXPECT_FALSE(last.Has("W5509")) << d.Describe() << ": " << last.Describe();
      }
  }
  // The two drawn duties rate with the search at the flow that carries them between the entered
  // temperatures, as the form balances its entries: block B meets the duty. (As drawn, the first
  // asks 13 % more than its fluid carries, a duty with no state: the rating ends on the final
  // balance check, W5590, not on the trial's W5509.)
  for (const SweepDuty& duty : TrialsTheTubesCannotSuperheat()) {
    SweepDuty d = Prepared(duty);
    d.wMV *= d.Q / SecondaryDuty(d.wMV, d.wTi, d.wTu);
    Expect(d);
    EXPECT_TRUE(last.Rated()) << d.Describe() << ": " << last.Describe();
  }
}

// R245fa on water, 12 -> 5.5 degC at 9.5 l/s, dew -7.5 degC, on the smooth bore: the first pass's
// trials inside the bracket that encloses the balance carried so large a flow that the refrigerant
// would start evaporating warmer than the trial outlet (its pressure drop), and the zone sweeps moved
// each of them to the same outlet above the bracket: the steps rated that outlet 41 times and the
// rating stopped with W5537, which says the iteration did not converge. Such a trial is refused
// now, and the balance settles inside the bracket. The duty, and the family: every refrigerant of
// the evaporator's list and the chillers' low-pressure ones, both shells, water and 30 % glycol,
// half to three times the fixture's flow, approaches of 3 to 13 K, both drivers, with the search
// and without. No rating says that a balance or a search did not converge where it ended on a
// rule; a block A reported balances the fluid's heat.
TEST_F(DryExpansionSweep, TheFirstPassSettlesForEveryRefrigerantOfTheChillers) {
  SweepDuty repro = DutyOf(kPlainModel, kR245fa, kWaterStream, 5.5, 2, 13, 0.000017);
  repro.wMV = 0.00954;
  repro.Q = 260115.5;
  std::vector<SweepDuty> duties{repro};
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : ChillerRefrigerants())
      for (const Stream& s : {kWaterStream, kGlycolStream})
        for (double flow : {0.5, 1.0, 2.0, 3.0})
          for (double approach : {3.0, 8.0, 13.0})
            duties.push_back(DutyOf(model, refrigerant, s, s.wTu, flow, approach, 0.000017));
  int balanced = 0;
  for (const SweepDuty& duty : duties) {
    const SweepDuty d = Prepared(duty);
    for (const char* method : {kNewer, kOlder})
      for (bool search : {true, false}) {
        SCOPED_TRACE(d.Describe() + ", " + method + (search ? ", search" : ", no search"));
        auto in = SweepInputs(d);
        in(I::FindTdew) = search ? 1.0f : 0.0f;
        const Outcome r = Rate(in, Checks(), method);
        EXPECT_FALSE(r.Has("W5537")) << r.Describe();
        if (r.Has("W5545")) {
          const bool afterALimit = r.sErrMsg.rfind("W0577", 0) == 0 || r.sErrMsg.rfind("W0578", 0) == 0 ||
                                   r.sErrMsg.rfind("W0539", 0) == 0;
          EXPECT_TRUE(afterALimit) << r.Describe();
        }
        if (r.runTimeError || IsNA(out(O::QCalc)) || IsNA(out(O::wTuCalc))) continue;
        ++balanced;
        const double qA = out(O::QCalc);
        const double perKelvin = VolumetricHeat((d.wTi + out(O::wTuCalc)) / 2) * d.wMV;
        EXPECT_NEAR(SecondaryDuty(d.wMV, d.wTi, out(O::wTuCalc)), qA, 0.005 * qA + perKelvin * Checks()(K::TolwTu))
            << r.Describe();
      }
  }
  EXPECT_GT(balanced, static_cast<int>(duties.size()));
  // The drawn duty's first pass balances; the velocity of that state is far above the range.
  const SweepDuty d = Prepared(repro);
  auto in = SweepInputs(d);
  in(I::FindTdew) = 0;
  const Outcome r = Rate(in, Checks());
  EXPECT_EQ(r.sErrMsg.rfind("W5575_", 0), 0u) << r.Describe();
  EXPECT_NEAR(QuotedValue(r.sErrMsg), out(O::rVel), 0.01 * out(O::rVel)) << r.Describe();
}

}  // namespace

// One answer per duty. Where the boiling heat-flux factor rises with the dew temperature (from -7 to
// -3.5 degC on a small mass flux) faster than the approach shrinks, the model's capacity rises and
// falls with the dew temperature, and a duty is met at two or three of them: the search met the one
// nearest its start. R32 on water, 8.72 -> 5.36 degC at 5.19 l/s, 81,753.7 W, on the smooth bore:
// the capacity rises from 79 kW at -7 degC to 86 kW at -3.5 degC and falls above; starts at -6.1 to
// -3 degC met the duty at -3.0 degC, starts at -7, -2 and -1 degC at -7.5 to -8.0 degC. The random
// sweep's duties that met it 4 to 11 K apart from another start, and the family: every refrigerant
// of the evaporator's list on both shells, water and 30 % glycol, dew temperatures 2 to 4 K below
// the band's top, the secondary fluid's duty. Every start of -8 to -1 degC and the entered one,
// both drivers: the dew temperature reported is the same, the highest that meets the duty, and
// where another dew temperature meets it too, W0560 says so on every rating that reports it.
std::vector<SweepDuty> DutiesMetAtSeveralDewTemperatures() {
  constexpr vb::Long kR515B = 5127, kR454B = 5152, kPropyleneGlycol = 15;
  std::vector<SweepDuty> duties = {
      SmallDutyOf(kPlainModel, kR32, kWater, 8.71664917, 5.36251359, 0.00519018206, -6.12380154, 0.000143469771,
                  81753.6507, 3.93665689, 30.508467, 4.06259303),
      SmallDutyOf(kPlainModel, kR407C, kWater, 10.4532386, 3, 0.00127317052, -0.483645495, 0.000170649595,
                  34811.1692, 2.66203472, 28.8331532, 5.65192969),
      SmallDutyOf(kPlainModel, kR515B, kWater, 15.0137613, 10.0268547, 0.000961888561, 4.6988028, 0.000109552284,
                  17109.8145, 6.33988635, 20.3629748, 4.49641187),
  };
  SweepDuty pg = SmallDutyOf(kPlainModel, kR32, kPropyleneGlycol, 10.8487651, 6.13305669, 0.00556387171, 1.68030009,
                             7.26914988e-05, 113258.724, 2.66879195, 39.3300465, 3.30487632);
  pg.concentration = 31.4f;
  duties.push_back(pg);
  SweepDuty pg2 = SmallDutyOf(kPlainModel, kR454B, kPropyleneGlycol, 13.4170702, 7.37562463, 0.00524101655,
                              -0.553102994, 6.68551226e-05, 120825.992, 7.73727062, 27.7769604, 7.33160739);
  pg2.concentration = 39.8f;
  duties.push_back(pg2);
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : EvaporatorRefrigerants())
      for (const Stream& s : {kWaterStream, kGlycolStream}) {
        const bool water = s.brine == kWater;
        duties.push_back(DutyOf(model, refrigerant, s, water ? 5.5 : -2, 1.1, water ? 11.5 : 4, 0.00014));
      }
  return duties;
}

TEST_F(DryExpansionSweep, OneDutyGivesOneDewTemperatureFromEveryStartInBothDrivers) {
  // The crossings of the duty lie 4 to 11 K apart. The capacity's scan picks the highest on a grid
  // of 0.5 K; where the capacity near it lies within the search's tolerance of the duty at a point of
  // the grid, the starts can take the cell on either side of that point, so one crossing is
  // reported within two cells.
  constexpr double kSameCrossing = 1.0;  // K
  const std::vector<SweepDuty> duties = DutiesMetAtSeveralDewTemperatures();
  int several = 0;
  for (std::size_t n = 0; n < duties.size(); ++n) {
    SweepDuty prepared = Prepared(duties[n]);
    // The flow that carries the duty between the entered temperatures, as the form balances its
    // entries: a duty the fluid does not carry has no state, and the rating stops (W5590).
    prepared.wMV *= prepared.Q / SecondaryDuty(prepared.wMV, prepared.wTi, prepared.wTu);
    const bool drawn = n < 4;  // the repro and the sweep's duties met 4 to 11 K apart
    std::vector<double> starts = {-8, -7, -6, -5, -4, -3, -2, -1, prepared.tdew};
    std::vector<double> ofBoth;  // the dew temperatures both drivers reported
    for (const char* method : {kNewer, kOlder}) {
      int warned = 0;
      const std::vector<double> found = DewsFoundFrom(prepared, method, starts, [&] {
        if (!last.Has("W0560")) return;
        ++warned;
        // The warning quotes the dew temperature reported and another that meets the duty, below it.
        const std::size_t at = last.sErrMsg.find("W0560_");
        ASSERT_NE(at, std::string::npos);
        const double reported = std::stod(last.sErrMsg.substr(at + 6));
        const std::size_t second = last.sErrMsg.find('_', at + 6);
        const double other = std::stod(last.sErrMsg.substr(second + 1));
        EXPECT_NEAR(reported, out(O::rTdewMatch), 1e-4) << last.Describe();
        EXPECT_LT(other, reported) << last.Describe();
      });
      if (warned > 0) ++several;
      if (!drawn || found.empty()) continue;
      const auto [lo, hi] = std::minmax_element(found.begin(), found.end());
      EXPECT_LE(*hi - *lo, kSameCrossing) << prepared.Describe() << ", " << method << ": from " << *lo << " to "
                                          << *hi << " degC";
      // Each of the first three meets the duty at several dew temperatures at the flow that carries it:
      // the ratings say so (the repro's every one: its crossings lie far from the grid's points). The
      // fourth, at that flow, meets it once.
      if (n < 3) {
        EXPECT_GT(warned, 0) << prepared.Describe() << ", " << method;
      }
      if (n == 0) {
        EXPECT_EQ(warned, static_cast<int>(found.size())) << prepared.Describe() << ", " << method;
      }
      ofBoth.insert(ofBoth.end(), found.begin(), found.end());
    }
    if (!drawn || ofBoth.empty()) continue;
    // ... and the two drivers report the same crossing.
    const auto [lo, hi] = std::minmax_element(ofBoth.begin(), ofBoth.end());
    EXPECT_LE(*hi - *lo, kSameCrossing) << prepared.Describe() << ", both drivers: from " << *lo << " to " << *hi;
  }
  EXPECT_GE(several, 4);
}

// The capacity's scan for the highest crossing took two starts to two crossings. R600 on glycol: the
// capacity at the grid's top (0 degC) and at the approach limit above it lies at or above the duty,
// and the scan gave up there, keeping whichever crossing the search met (-8.93 or -3.24 degC); it now
// goes on down the grid to the first point below the duty. R290 on water: the search met the duty at
// -3.499 degC, and the grid's -3.5 degC, 0.42 % above the duty, was passed over as the search's own
// point, so that -4 degC below the duty walked the grid down to a crossing at -11.75 degC, where a
// start that met that one kept -3.47 degC. Both drivers from starts across both crossings: one dew
// temperature, the highest crossing.
TEST_F(DryExpansionSweep, TheScanForTheHighestCrossingFindsItFromEveryStart) {
  constexpr vb::Long kR600 = 63, kR290 = 66;
  struct Row {
    SweepDuty duty;
    double highest;  // the highest crossing, degC
  };
  SweepDuty r600 = SmallDutyOf(kMicrofinModel, kR600, kEthyleneGlycol, 5.97721232, -1.62479509, 0.000746386,
                               -5.93105793, 0.000187602283, 22607.8601, 4.69996187, 37.5673559, 1.24776604);
  r600.concentration = 19.3f;
  const SweepDuty r290 = SmallDutyOf(kPlainModel, kR290, kWater, 10.1828603, 4.01097475, 0.00172473133, -3.43303678,
                                     0.000139385234, 44706.361, 7.13818075, 30.6157689, 7.64053552);
  // R600a on ethylene glycol: its capacity crosses the duty rising with the dew temperature between
  // -5.5 and -5 degC, and lies at or above it from there to the approach limit (-4.54 degC); a start
  // that met -5.05 degC kept it, one that met -8.94 degC kept that. R448A on propylene glycol: the
  // capacity lies within the tolerance below the duty at the approach limit (-5.24 degC), over the
  // grid's top point, and 1 to 10 % below it down to -7.5 degC; a start that met the limit kept it.
  constexpr vb::Long kR600a = 58, kR448A = 5131;
  SweepDuty r600a = SmallDutyOf(kMicrofinModel, kR600a, kEthyleneGlycol, 3.42664436, -1.64067607, 0.000993507604,
                                -9.05285004, 0.000163839198, 19252.2261, 6.37525803, 40.3967981, 4.70678791);
  r600a.concentration = 31.2f;
  SweepDuty r448a = SmallDutyOf(kMicrofinModel, kR448A, kPropyleneGlycol, 3.84104319, 0.381790422, 0.00263953608,
                                -5.91417496, 0.000106735525, 35592.9113, 7.26569118, 23.1924548, 4.91084846);
  r448a.concentration = 32.5f;
  // R1234ze(E) on propylene glycol: the capacity lies 0.38 % over the duty at the approach limit
  // (-4.61 degC), 3 to 5 % over it down to -6 degC, crosses it rising with the dew temperature above
  // -6.5 degC and crosses it again, falling, at -7.41 degC; a start that met the limit kept it.
  constexpr vb::Long kR1234zeE = 53;
  SweepDuty r1234ze = SmallDutyOf(kMicrofinModel, kR1234zeE, kPropyleneGlycol, 2.60111077, -0.985045446,
                                  0.00166373198, -6.5, 7.69940111e-05, 23931.7956, 5.76845537, 26.4214396, 3.21515351);
  r1234ze.concentration = 20.6f;
  const Row rows[] = {{r600, -3.22}, {r290, -3.48}, {r600a, -8.94}, {r448a, -7.82}, {r1234ze, -7.41}};
  // (the sweep's own bound on two starts' crossings: a duty met within its tolerance fixes the dew
  // temperature no closer than that)
  constexpr double kSameCrossing = 0.3;  // K
  for (const Row& row : rows) {
    const SweepDuty prepared = Prepared(row.duty);
    const std::vector<double> starts = {-12, -11.75, -9, -8.93, -8.75, -6, -5.93, -5.05, -4, -3.5, -3, -2, prepared.tdew};
    for (const char* method : {kNewer, kOlder}) {
      const std::vector<double> found = DewsFoundFrom(prepared, method, starts, [] {});
      ASSERT_FALSE(found.empty()) << prepared.Describe() << ", " << method;
      for (double dew : found)
        EXPECT_NEAR(dew, row.highest, kSameCrossing) << prepared.Describe() << ", " << method;
    }
  }
}

// Below -5 degC the overall coefficient takes a low-temperature factor of the dew temperature (and,
// on one refrigerant pass, a mass-flux factor of the mean of dew and outlet). Each search pass takes
// them at the dew temperature it rates: taken at the entered one, the model's capacity at one dew
// temperature moved with the entry, and entries 3 K apart found dew temperatures up to 0.4 K apart
// for one duty. Every refrigerant of the list, both shells, glycol at two flows and two approaches,
// entered from four dew temperatures below -5 degC: one answer to the search's tolerance, in both
// drivers.
TEST_F(DryExpansionSweep, EntriesBelowTheLowTemperatureLimitFindOneDewTemperature) {
  const std::vector<double> starts = {-14, -11, -8, -5.5};
  int compared = 0;
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : EvaporatorRefrigerants())
      for (double flow : {0.6, 1.2})
        for (double approach : {4.5, 7.0}) {
          const SweepDuty prepared = Prepared(DutyOf(model, refrigerant, kGlycolStream, -4, flow, approach, 0.00014));
          for (const char* method : {kNewer, kOlder}) {
            const std::vector<double> found = DewsFoundFrom(prepared, method, starts, [] {});
            if (found.size() < 2) continue;
            ++compared;
            const auto [lo, hi] = std::minmax_element(found.begin(), found.end());
            // The search ends within TolTdew (0.5 %) of the duty, and the capacity moves 4 to 8 %
            // per kelvin here: the answers of one duty lie within 0.15 K (0.7 to 1.2 K apart when
            // the factors were taken at the entry).
            EXPECT_LE(*hi - *lo, 0.15) << prepared.Describe() << ", " << method << ": from " << *lo << " to " << *hi
                                       << " degC";
          }
        }
  EXPECT_GT(compared, 40);
}

// A stop's figures are figures of what the rating wrote: a slot of the output, an entry or a check
// value, or a velocity limit at nominal conditions (a check value over or times 1.25), matched to
// the digits a figure is written with (the whole watts of a capacity).
bool WrittenFigure(double figure, const com::Array<vb::Single>& out, const com::Array<vb::Single>& in,
                   const com::Array<vb::Single>& check) {
  const auto near = [&](double v) {
    return std::abs(figure - v) <= std::max({0.011, 2e-3 * std::abs(v), std::abs(v) >= 100 ? 0.6 : 0.0});
  };
  for (const auto* a : {&out, &in})
    for (int k = a->LBound(); k <= a->UBound(); ++k)
      if (!IsNA((*a)(k)) && near((*a)(k))) return true;
  for (int k = check.LBound(); k <= check.UBound(); ++k)
    if (near(check(k)) || near(check(k) / 1.25) || near(check(k) * 1.25)) return true;
  return false;
}

// Duties of the wider random sweep that reported what is no state of the exchanger, each family at
// its cause:
//  - a search pass whose pressure drop takes the start of evaporation 3 to 5 K above the secondary
//    outlet (R507 and R245fa on glycol on the microfin shell, R513A and R1234yf on water): the zones
//    rated it, so it was taken for a state, and its W5503 (a mean difference with a negative end)
//    stopped the rating from the newer driver's freezing estimate or the older's block B; such a
//    pass is refused like the zones' own W5577;
//  - the newer driver's search that ran its passes out at 1.4 % of the shell (R245fa, R452B on
//    water): its W5545 followed the warnings of the last pass, a trial no block reports (W0505 its
//    tube-side Reynolds number, W0569 its estimated wall); it now stands alone;
//  - R407A on water at 1.2 % of the shell: the first pass's zone duty lay just short of the share
//    the water gives down to where its mean freezes, with a stale heat capacity, and the component
//    refused the water (its text and error 1020 reached the user);
//  - R717 on glycol inside its heat-flux step: block B on the step's upper side, 0.54 % above the
//    duty, was reported as met.
// Every one of them, in both drivers with the search and without, rates with its balances closed
// and its temperatures ordered (Expect's block checks) or stops with a check of its own whose
// figures are written ones; none reports a failed iteration, the component's text or an error
// number, and where block B on a step is reported it meets the duty to the search's tolerance.
TEST_F(DryExpansionSweep, DutiesOfTheWiderSweepRateAsStatesOrStopQuotingThem) {
  constexpr vb::Long kR507 = 1007, kR513A = 5117, kR1234yf = 52, kR452B = 5150, kR407A = 5133, kR717 = 48;
  constexpr vb::Long kPG = 15;
  const auto duty = [](const char* model, vb::Long refrigerant, vb::Long brine, vb::Single concentration, double wTi,
                       double wTu, double wMV, double Q, double tdew, double superheat, double tLiquid,
                       double subcooling, double fouling) {
    SweepDuty d;
    d.model = model;
    d.refrigerant = refrigerant;
    d.brine = brine;
    d.concentration = concentration;
    d.wTi = wTi, d.wTu = wTu, d.wMV = wMV, d.Q = Q, d.tdew = tdew;
    d.superheat = superheat, d.tLiquid = tLiquid, d.subcooling = subcooling, d.fouling = fouling;
    return d;
  };
  const SweepDuty duties[] = {
      // the start of evaporation above the outlet
      duty(kMicrofinModel, kR507, kEthyleneGlycol, 19.8f, 5.247724, -2.42148161, 0.00218016518, 66499.2706,
           -10.7719283, 2.00217058, 46.940404, 7.37472704, 7.08956123e-05),
      duty(kMicrofinModel, kR245fa, kEthyleneGlycol, 29.4f, -2.54699185, -10.4691469, 0.00179022273, 59440.0108,
           -15.09037, 3.69972958, 41.6919188, 5.56327027, 0.000166472455),
      duty(kMicrofinModel, kR245fa, kEthyleneGlycol, 17.4f, 12.8279902, 9.08435283, 0.00810214306, 141478.841,
           -1.85799492, 3.57985109, 38.5248317, 5.00498526, 0.00012366997),
      duty(kMicrofinModel, kR245fa, kEthyleneGlycol, 29.9f, 10.368543, 2.45876797, 0.00303087251, 105343.179,
           -1.55537113, 5.02650764, 43.2803833, 0.945273242, 9.03163611e-05),
      duty(kMicrofinModel, kR513A, kWater, 0, 11.2514916, 3.34989972, 0.00281733572, 93483.8781, -0.245010061,
           2.12663915, 44.1662211, 5.2989058, 1.82374778e-05),
      duty(kMicrofinModel, kR1234yf, kWater, 0, 11.1604814, 3.54435949, 0.00208674796, 66738.3798, 0.368084369,
           2.43034743, 28.1235114, 6.67769799, 4.55816786e-05),
      // the newer driver's search run out on a small duty
      duty(kPlainModel, kR245fa, kWater, 0, 7.7712907, 4.3082306, 9.62336472e-05, 1400.44073, -3.81284042,
           7.63226418, 41.9436745, 0.702767531, 0.00010972894),
      duty(kPlainModel, kR452B, kWater, 0, 7.71862882, 3.22954387, 0.00405076883, 73822.2372, -3.88573575,
           2.90040992, 26.9975056, 4.37485182, 0.000105983313),
      // the water's share at 1.2 % of the shell
      duty(kMicrofinModel, kR407A, kWater, 0, 7.02932886, 3.95707611, 9.17933738e-05, 1185.43733, -5.14973707,
           9.52570675, 23.2855206, 1.79387201, 0.000157020792),
      // R717's heat-flux step on glycol
      duty(kMicrofinModel, kR717, kEthyleneGlycol, 19.3f, 1.59000934, -3.56331817, 0.00459139223, 94200.706,
           -6.1317921, 3.36515416, 28.3575141, 2.0604905, 8.8833327e-05),
      // the same families on the other shell and fluids
      duty(kPlainModel, kR245fa, kPG, 30, -2.54699185, -10.4691469, 0.00179022273, 0, -15.09037, 3.69972958,
           41.6919188, 5.56327027, 0.000166472455),
      duty(kPlainModel, kR507, kEthyleneGlycol, 19.8f, 5.247724, -2.42148161, 0.00218016518, 0, -10.7719283,
           2.00217058, 46.940404, 7.37472704, 7.08956123e-05),
      duty(kPlainModel, kR407A, kWater, 0, 7.02932886, 3.95707611, 9.17933738e-05, 0, -5.14973707, 9.52570675,
           23.2855206, 1.79387201, 0.000157020792),
  };
  int stops = 0, ratings = 0;
  for (const SweepDuty& raw : duties) {
    const SweepDuty d = Prepared(raw);
    for (const char* method : {kNewer, kOlder})
      for (bool search : {true, false}) {
        SCOPED_TRACE(d.Describe() + ", " + method + (search ? ", search" : ", no search"));
        auto in = SweepInputs(d);
        in(I::FindTdew) = search ? 1.0f : 0.0f;
        const auto check = Checks();
        const Outcome r = Rate(in, check, method);
        ASSERT_FALSE(r.runTimeError) << r.Describe();
        ASSERT_TRUE(r.lngErr == 0 || r.lngErr == st::kBlockingCheck) << r.Describe();
        EXPECT_EQ(r.sErrMsg.find('['), std::string::npos) << "the component's text: " << r.Describe();
        for (const char* fault : kFaults) EXPECT_FALSE(r.Has(fault)) << r.Describe();
        if (r.lngErr != 0) {
          ++stops;
          // The check's entry stands first; its figures are written ones (W5545 alone quotes none),
          // or, for the final balance checks, a written capacity and the heat of the block's fluids.
          const std::string first = r.sErrMsg.substr(0, r.sErrMsg.find('/') + 1);
          const std::string code = first.substr(0, 5);
          const bool balance = code == "W5590" || code == "W5591" || code == "W5592";
          if (balance) ExpectBalanceStopOfTheReportedState(d, r, check);
          for (int field : {1, 2}) {
            const double figure = QuotedValue(first, field);
            if (balance || figure <= -1e34) continue;
            EXPECT_TRUE(WrittenFigure(figure, out, in, check)) << "figure " << field << ": " << r.Describe();
          }
          if (r.Has("W5545") && !r.Has("W0577") && !r.Has("W0578") && !r.Has("W0539")) {
            EXPECT_EQ(r.sErrMsg, "W5545_-1E+35_-1E+35_18/") << "the passes ran out: W5545 alone";
          }
          if (r.Has("W0559")) {
            EXPECT_EQ(r.sErrMsg.rfind("W5590_", 0), 0u) << r.Describe();
          }
          continue;
        }
        ++ratings;
        if (!r.Has("W0557")) ExpectBlockA(d);
        if (!search || IsNA(out(O::QCalcMatch))) continue;
        // Block B at the entered outlet carries the duty to the search's tolerance (twice it after
        // W0536), on a step as anywhere, and its refrigerant enters below that outlet.
        const double tol = check(K::TolTdew) / 100 * (r.Has("W0536") ? 2 : 1);
        EXPECT_NEAR(out(O::QCalcMatch), d.Q, tol * d.Q) << r.Describe();
        ExpectRefrigerantOfBlockB(d);
        EXPECT_GT(d.wTu, out(O::rTstartMatch)) << r.Describe();
        EXPECT_LT(out(O::rTdewMatch) + d.superheat, d.wTi) << r.Describe();
      }
  }
  EXPECT_GT(ratings, 0);
  EXPECT_GT(stops, 0);
}

namespace {

// Plateaus and crossings of the highest-crossing rule, drawn by the random sweep: where the model's
// capacity stays within the search's tolerance of the duty over a span wider than the scan's cell
// (the heat-flux factor's rise nearly makes up for the shrinking approach), the search met the duty
// at either end of the span, 0.3 to 0.5 K apart, from two starts. R448A on 21.3 % propylene glycol
// (met at -6.02 and -6.52 degC, the crossing at -6.24 degC) and R454B on 39.8 % (met at -6.67 and
// -6.99 degC, the crossing at -7.01 degC), R455A on 39.2 % propylene glycol, whose capacity comes
// within 0.22 % of the duty between -4.3 and -3.5 degC and crosses it only at -7.3 degC, 1 to 2 %
// below it between (met at -4.21 degC from one start, at -7.33 degC from another), the R32
// repro whose duty is met at three dew temperatures, and R22 on 31.4 % propylene glycol on the
// microfin shell, whose capacity stays 0.50 to 0.56 % short of the duty from -4.6 to -5.4 degC and
// crosses it at -7.6 degC: searches started on the plateau crept down it a few hundredths of a
// kelvin a pass and ran out of passes before the capacity scan, ending at -5.42 degC (W0536) from
// -3.5 degC and 2.8 % short (W5545, block B dropped or the rating stopped) from -4.6 degC.
struct CrossingCase {
  SweepDuty duty;
  bool severalCrossings;  // W0560 on every rating
  std::vector<double> moreStarts = {};  // entered dew temperatures besides -5 to 0 degC, degC
};

std::vector<CrossingCase> CrossingCases() {
  constexpr vb::Long kR454B = 5152, kPropyleneGlycol = 15;
  SweepDuty r448a = SmallDutyOf(kPlainModel, kR448A, kPropyleneGlycol, 9.76409834, 3.12645968, 0.00307615176,
                                -0.595414251, 0.000159442841, 81929.0649, 2.19384214, 40.3982877, 7.01256664);
  r448a.concentration = 21.3f;
  SweepDuty r454b = SmallDutyOf(kPlainModel, kR454B, kPropyleneGlycol, 13.4170702, 7.37562463, 0.00524101655,
                                -0.553102994, 6.68551226e-05, 120825.992, 7.73727062, 27.7769604, 7.33160739);
  r454b.concentration = 39.8f;
  constexpr vb::Long kR455A = 5145;
  SweepDuty r455a = SmallDutyOf(kPlainModel, kR455A, kPropyleneGlycol, 11.8950813, 4.2577119, 0.00220914723,
                                -0.120991898, 0.000175875367, 64467.5605, 4.34338404, 32.3512119, 3.22946838);
  r455a.concentration = 39.2f;
  const SweepDuty r32 = SmallDutyOf(kPlainModel, kR32, kWater, 8.71664917, 5.36251359, 0.00519018206, -6.12380154,
                                    0.000143469771, 81753.6507, 3.93665689, 30.508467, 4.06259303);
  constexpr vb::Long kR22 = 79;
  SweepDuty r22 = SmallDutyOf(kMicrofinModel, kR22, kPropyleneGlycol, 5.24759417, 1.31187802, 0.00302892272,
                              -7.50476409, 0.000194993527, 46640.8011, 5.69382358, 42.8211825, 1.74680143);
  r22.concentration = 31.4f;
  return {{r448a, false}, {r454b, false}, {r455a, false}, {r32, true}, {r22, false, {-3.50476409, -4.625}}};
}

}  // namespace

TEST_F(DryExpansionSweep, APlateauOfTheCapacityGivesOneDewTemperatureFromEveryStart) {
  // Starts from either end of each plateau report the crossing of its grid cell, or an answer
  // within 0.1 K of it (the search's own, kept): within 0.2 K of one another, where before they
  // lay 0.3 to 0.5 K apart. (The
  // starts are entered dew temperatures of -5 degC and above: below it the low-temperature factor,
  // taken at the entered dew temperature, makes another model, whose crossings lie elsewhere.)
  constexpr double kSameDewFound = 0.2;  // K
  for (const CrossingCase& c : CrossingCases()) {
    SweepDuty prepared = Prepared(c.duty);
    // The flow that carries the duty between the entered temperatures.
    prepared.wMV *= prepared.Q / SecondaryDuty(prepared.wMV, prepared.wTi, prepared.wTu);
    for (const char* method : {kNewer, kOlder}) {
      std::vector<double> starts = {-5.0, -4.0, -3.0, -2.0, -1.0, 0.0};
      if (!(prepared.tdew < -5)) starts.push_back(prepared.tdew);
      starts.insert(starts.end(), c.moreStarts.begin(), c.moreStarts.end());
      // (the balances of the blocks reported, the order of their temperatures)
      const std::vector<double> found = DewsFoundFrom(prepared, method, starts, [&] {
        EXPECT_EQ(last.Has("W0560"), c.severalCrossings) << last.Describe();
      });
      // No start runs out of passes short of the duty (W5545, W0536).
      EXPECT_EQ(searchesRanOut, 0) << prepared.Describe() << ", " << method;
      searchesRanOut = 0;
      ASSERT_GE(found.size(), 3u) << prepared.Describe() << ", " << method;
      const auto [lo, hi] = std::minmax_element(found.begin(), found.end());
      EXPECT_LE(*hi - *lo, kSameDewFound) << prepared.Describe() << ", " << method << ": from " << *lo << " to "
                                          << *hi << " degC";
    }
  }
}

// Where the state the first pass ends on at the entered dew temperature is no state of the
// exchanger, the final check of block A judges it: R507 on the microfin shell at twice the water
// flow, whose duty steps by 6.5 % across one outlet (the pass settled on the step and reported its
// outlet with the capacity of one side: 272,163 W where the water gives 289,295 W); R227ea at the
// fixture's flow, whose pressure drop starts its evaporation at 5.76 degC, above the 5.62 degC the
// water leaves at (the zone is rated on the mean of the start and the dew point, and only the mean
// was held below the outlet). With the newer driver's search the rating goes on to block B, which
// meets the duty at one dew temperature from every start, and block A reports none (W0557 quoting
// the entered dew temperature). Without the search and in the older driver, block A is the state
// reported: its vapour velocity's range, the check of what the entries ask of the tubes, stops it
// first (the balance after it would quote a state that no velocity check judged).
TEST_F(DryExpansionSweep, ABlockAThatIsNoStateGivesWayToTheSearchsBlockB) {
  constexpr vb::Long kR507 = 1007, kR227ea = 55;
  struct Row {
    const char* why;
    vb::Long refrigerant;
    double flow, tdew;
  };
  const Row rows[] = {{"a step of the duty across the outlet", kR507, 2, -7.5},
                      {"evaporation starting above the outlet", kR227ea, 1, -8.5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    const SweepDuty entered = Prepared(DutyOf(kMicrofinModel, row.refrigerant, kWaterStream, 7, row.flow,
                                              7 - row.tdew, 0.000017));
    std::vector<double> dews;
    for (double start : {row.tdew, -3.0, 2.0}) {
      SweepDuty d = entered;
      d.tdew = start;
      Expect(d);
      ASSERT_TRUE(last.Rated()) << last.Describe();
      dews.push_back(out(O::rTdewMatch));
      if (start != row.tdew) continue;
      EXPECT_EQ(last.sErrMsg.rfind("W0557_" + st::Figure(row.tdew) + "_", 0), 0u) << last.Describe();
      EXPECT_TRUE(IsNA(out(O::QCalc)));
    }
    EXPECT_LE(*std::max_element(dews.begin(), dews.end()) - *std::min_element(dews.begin(), dews.end()), 0.05);
    for (const char* method : {kNewer, kOlder})
      for (bool search : {false, true}) {
        if (std::string(method) == kNewer && search) continue;
        Expect(entered, {method, search, std::nullopt});
        EXPECT_EQ(last.sErrMsg.rfind("W5575_", 0), 0u) << method << (search ? ", search: " : ": ") << last.Describe();
      }
  }
}

// Block B holds the entered outlet and meets the required duty to the search's tolerance; the
// secondary fluid carries the entered duty over the entered temperatures, a duty the form balanced
// or one that is itself a rating's result, to the search's tolerance and a tenth of a per cent
// (EnteredDutyShare). The final check decides on those entries, not on where in its band the search
// ended: a duty entered 0.5 % off the water's heat rates from every start (the check at the search's
// tolerance and a tenth of a per cent on the capacity stopped it from a start whose block B landed
// on the far side of the duty), one entered 0.7 % off stops on W5590 from every start, quoting
// block B's capacity and the water's heat to its outlet.
TEST_F(DryExpansionSweep, BlockBsFinalCheckDecidesOnTheEnteredDutyFromEveryStart) {
  const double search = Checks()(K::TolTdew) / 100;
  for (const char* method : {kNewer, kOlder})
    for (double share : {-0.007, -0.005, 0.0, 0.005, 0.007}) {
      SweepDuty base = Prepared(DutyOf(kMicrofinModel, kR134a, kWaterStream, 7, 1, 5, 0.000017));
      const double fluid = base.Q;
      base.Q = fluid * (1 + share);
      const bool carried = std::abs(share) < search + 0.001;
      for (double start : {-3.0, 0.0, 1.0, 2.0, 4.0}) {
        SweepDuty d = base;
        d.tdew = start;
        SCOPED_TRACE(std::string(method) + ", entered " + vb::Format(share * 100, "0.0") + " % off the water's heat, from " +
                     vb::Format(start, "0.0") + " degC");
        Expect(d, {method, true, std::nullopt});
        if (carried) {
          ASSERT_TRUE(last.Rated()) << last.Describe();
          EXPECT_NEAR(out(O::QCalcMatch), d.Q, search * d.Q);
        } else {
          ASSERT_EQ(last.sErrMsg.rfind("W5590_", 0), 0u) << last.Describe();
          EXPECT_NEAR(QuotedValue(last.sErrMsg), out(O::QCalcMatch), 0.6);
        }
      }
    }
}

// The vapour velocity's range judges block A before its balance does: small duties whose vapour is
// too slow to carry the oil back stop on W5574 quoting block A's velocity, whatever their balance
// closes to (the microfin shell with R449A at 4 % of its water flow: its balance 8.2 W open
// against 8.0 W, and the final check stopped it first with W5590).
TEST_F(DryExpansionSweep, ASmallDutysVelocityStopsBeforeItsBalanceIsJudged) {
  constexpr vb::Long kR449A = 5134;
  const SweepDuty d = Prepared(DutyOf(kMicrofinModel, kR449A, kWaterStream, 7, 0.04, 6, 0.000017));
  for (const char* method : {kNewer, kOlder})
    for (bool search : {false, true}) {
      if (std::string(method) == kNewer && search) continue;
      SCOPED_TRACE(std::string(method) + (search ? ", search" : ", no search"));
      Expect(d, {method, search, std::nullopt});
      ASSERT_EQ(last.sErrMsg.rfind("W5574_", 0), 0u) << last.Describe();
      EXPECT_NEAR(QuotedValue(last.sErrMsg), out(O::rVel), 1e-3);
    }
}

// R600 on glycol: its capacity falls through the duty, rises with the boiling's heat-flux factor
// from -7 degC and falls through it again higher up. On 17 % propylene glycol at 40 % of the
// microfin shell's size the higher crossing, -1.30 degC, lies 0.17 K under the approach limit
// (-1.13 degC) and above the top point of the capacity scan's grid (-1.5 degC): a start below
// -7 degC met -7.39 degC and kept it, as the scan's top point already exceeded the duty and the cell
// above it was not rated. On 37 % at 7 % of the size the capacity at the approach limit (-1.70 degC)
// lies above the duty again, and the crossing under the grid's top, -3.53 degC, is the one to report
// (taken as a crossing beyond the scan, the limit's point lost it). Every start reports the highest
// crossing with W0560 naming a dew temperature near the other.
TEST_F(DryExpansionSweep, TheHighestCrossingUnderTheApproachLimitIsMetFromEveryStart) {
  struct Row {
    vb::Single concentration;
    double wTi, wTu, wMV, Q, superheat, tLiquid, subcooling, fouling;
    std::vector<double> starts;
    double highest;
    bool older;  // the older driver too (it keeps block A, at the entered dew temperature, to the velocity range)
  };
  const Row rows[] = {
      {17.3f, 9.87527351, 2.29471509, 0.00134405519, 41324.0174, 8.80092559, 49.8089787, 4.57625521, 4.11602659e-05,
       {-8.32926887, -6.0, -4.32926887, -2.0}, -1.30, true},
      {36.9f, 4.27406044, -2.69490352, 0.000278082685, 7443.32674, 4.77811334, 26.1726131, 4.1910401, 0.000166962013,
       {-8.95281887, -6.92752364, -5.95281887}, -3.53, false},
  };
  for (const Row& row : rows) {
    SweepDuty d;
    d.model = kMicrofinModel;
    d.refrigerant = kR600;
    d.brine = kPropyleneGlycol;
    d.concentration = row.concentration;
    d.wTi = row.wTi;
    d.wTu = row.wTu;
    d.wMV = row.wMV;
    d.Q = row.Q;
    d.superheat = row.superheat;
    d.tLiquid = row.tLiquid;
    d.subcooling = row.subcooling;
    d.fouling = row.fouling;
    UseComponent(d.refrigerant, d.brine, d.concentration);
    for (const char* method : {kNewer, kOlder})
      for (double start : row.starts) {
        if (std::string(method) == kOlder && !row.older) continue;
        SweepDuty entered = d;
        entered.tdew = start;
        Expect(entered, {method, true, std::nullopt});
        ASSERT_TRUE(last.Rated()) << method << " from " << start << ": " << last.Describe();
        EXPECT_NEAR(out(O::rTdewMatch), row.highest, 0.02) << method << " from " << start;
        EXPECT_TRUE(last.Has("W0560_")) << last.Describe();
      }
  }
}

// The older driver drops block B where the search's last pass breaks a limit of the state it would
// report (the approach, W0539; the vapour velocity at nominal conditions, W0577/W0578) and reports
// block A with the reason, the status 0: the final check of block B, which that block never reaches,
// must not stop the rating, and block A is the state the first pass balanced. The limits are
// narrowed in the check values so that the search runs into each of them: every refrigerant, both
// shells, water and 30 % glycol, half to twice the fixture's flow, approaches of 3 to 12 K. A
// rating that stops on a final balance or order check (W5590-W5593) here would have lost a block A
// that the older policy reports.
TEST_F(DryExpansionSweep, TheOlderDriverReportsBlockAWithTheReasonBlockBWasDropped) {
  struct Reason {
    const char* code;
    int slot;
    double factor;  // of the shipped check value
  };
  const Reason reasons[] = {{"W0539", K::FactorMaxDTsuph, 0.75}, {"W0539", K::FactorMaxDTsuph, 0.375},
                            {"W0578", K::MaxVapVel, 0.6}};
  std::map<std::string, int> dropped;
  for (const Reason& reason : reasons)
    for (const char* model : {kPlainModel, kMicrofinModel})
      for (vb::Long refrigerant : EvaporatorRefrigerants())
        for (const Stream& s : {kWaterStream, kGlycolStream})
          for (double flow : {0.5, 1.0, 2.0})
            for (double approach : {3.0, 5.0, 8.0, 12.0}) {
              const SweepDuty d = Prepared(DutyOf(model, refrigerant, s, s.wTu, flow, approach, 0.000017));
              SCOPED_TRACE(d.Describe() + ", " + reason.code + " at x" + vb::Format(reason.factor, "0.00"));
              auto in = SweepInputs(d);
              in(I::FindTdew) = 1.0f;
              auto check = Checks();
              check(reason.slot) = static_cast<vb::Single>(Checks()(reason.slot) * reason.factor);
              const Outcome r = Rate(in, check, kOlder);
              ASSERT_FALSE(r.runTimeError) << r.Describe();
              for (const char* final : {"W5590", "W5591", "W5592", "W5593"})
                EXPECT_NE(r.sErrMsg.rfind(final, 0), 0u) << r.Describe();
              if (r.lngErr != 0 || !r.Has(reason.code)) continue;
              ++dropped[reason.code];
              // Block A alone, a state of the exchanger: the water gives what the zones transfer,
              // and leaves between its inlet and the evaporating refrigerant.
              EXPECT_TRUE(IsNA(out(O::QCalcMatch))) << r.Describe();
              EXPECT_TRUE(IsNA(out(O::rTdewMatch))) << r.Describe();
              ASSERT_FALSE(IsNA(out(O::QCalc))) << r.Describe();
              const double qA = out(O::QCalc), tOut = out(O::wTuCalc);
              EXPECT_NEAR(SecondaryDuty(d.wMV, d.wTi, tOut), qA, 0.01 * qA) << r.Describe();
              EXPECT_LT(tOut, d.wTi) << r.Describe();
              EXPECT_GT(tOut, d.tdew) << r.Describe();
              EXPECT_NEAR(out(O::rTdew), d.tdew, 1e-4) << r.Describe();
            }
  // Each reason is reached on the table (the narrowed limits drive the search into it).
  EXPECT_GE(dropped["W0539"], 20);
  EXPECT_GE(dropped["W0578"], 20);
}
