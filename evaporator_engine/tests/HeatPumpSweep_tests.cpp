// The heat-pump condenser rating (MakeCondRatingNEW by name) over a grid of duties on both fixture
// shells: R134a, R407C and R410A condensing at 45 degC, water or 30 % propylene glycol heated from
// 30 degC to 3, 5 or 8 K below the dew temperature, at half, once and twice the fixtures' flow, with
// a clean and a fouled shell, the dew-temperature search on and the duty the secondary fluid
// carries to the entered outlet as the required one; then the R410A duties whose search used to run
// past the fluid's tables. Every rating either rates or ends in a check of its own (a velocity, an
// approach, a condensing temperature beyond what the series allows, the search's stop at a limit
// quoting the capacity it rated there and the duty); none ends in a run-time or
// property error or in a search that did not settle. Where it rates, both blocks close against
// balances computed here from the property component: the secondary fluid carries the duty, the
// refrigerant flow carries it between the entering vapour and the leaving liquid, and block B meets
// the required duty within the search's tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "HeatPumpSupport.h"
#include "RatingSweep.h"
#include "engine_common/ST_mERROR.h"

namespace {

using namespace morvi_test;
using sweep::SecondaryDuty;

class HeatPumpSweep : public HeatPumpTest {
 protected:
  // The condensing set of the duty's refrigerant at its entered dew temperature.
  static st::FluidProperties EnteredSet(const CondDuty& d) {
    st::FluidProperties r;
    r.lngCode = d.refrigerant;
    double t = d.tdew, ds = d.superheat, dsc = d.subcooling, pmax = 100000, p1 = 0, p2 = 0;
    vb::Integer mode = 1;
    vb::Long e = 0;
    std::string m;
    st::CalculateRPP_CO(t, ds, dsc, pmax, p1, p2, r, e, m, mode);
    EXPECT_EQ(e, 0) << m;
    return r;
  }
  // Velocity of the saturated vapour that carries the required duty at the entered dew temperature
  // in the tubes of the input array's model, m/s.
  static double EnteredVelocity(const com::Array<vb::Single>& in, const CondDuty& d) {
    const st::FluidProperties r = EnteredSet(d);
    const double dMean = (in(CI::DItip) + in(CI::DIbase)) / 2.0;
    const double G = d.Q / (r.HVapIn - r.HSubc) * in(CI::NPRef) / in(CI::NT) / (dMean * dMean * 3.1415926 / 4);
    return G / r.RhoVap;
  }

  // One rating: its way out is a rating or a check, and a rating closes its balances.
  void RateAndCheck(const CondDuty& d, const char* model, vb::Single fouling, vb::Single tdewMax = 0) {
    Fluids(d);
    auto in = Inputs(model, d);
    in(CI::FoulingExt) = fouling;
    auto check = Checks();
    if (tdewMax > 0) check(CK::TdewMax) = tdewMax;
    Rate(in, check);
    ++ratings;
    ASSERT_TRUE(lngErr == 0 || lngErr == st::kBlockingCheck) << lngErr << ": " << sErrMsg;
    for (const char* code : {"W5537", "W5503", "W5555", "W0545", "W5554"})
      EXPECT_FALSE(CondHas(sErrMsg, code)) << sErrMsg;
    if (lngErr != 0) {
      ++checks;
      // A vapour velocity outside the range (the duty too small or too large for the tubes), the
      // approach of the entered outlet, a condensing temperature beyond the series' limits, or the
      // search's stop at a limit it rated (quoting block B's capacity there and the duty).
      const std::string code = sErrMsg.substr(0, 5);
      EXPECT_TRUE(code == "W5534" || code == "W5535" || code == "W5011" || code == "W5570" || code == "W5016" ||
                  code == "W5021" || code == "W5015" || code == "W5556" || IsSearchLimitStop(code) ||
                  code == "W5590" || code == "W5591" || code == "W5592")
          << sErrMsg;
      EXPECT_EQ(sErrMsg.find('/'), sErrMsg.size() - 1) << "one entry: " << sErrMsg;
      if (IsSearchLimitStop(code)) ExpectSearchLimitStop(d, check);
      if (code == "W5590" || code == "W5591" || code == "W5592") ExpectBalanceStop(d, check);
      return;
    }
    // Block A at the entered dew temperature, its outlet balanced.
    const double qA = out(CO::QCalc), tOut = out(CO::wTuCalc);
    EXPECT_NEAR(SecondaryDuty(d.wMV, tOut, d.wTi), qA, 0.005 * qA);
    // (the liquid leaves below the bubble temperature of the outlet pressure, lowered by the
    // condensing zone's pressure drop: for R245fa by 2 K, 1.5 % of the enthalpy drop)
    EXPECT_NEAR(out(CO::rMFR) * CondOutletEnthalpyDrop(d.refrigerant, d.tdew, d.superheat, d.subcooling,
                                                       out(CO::Pdew), out(CO::rDP)),
                qA, 0.01 * qA);
    EXPECT_GT(tOut, d.wTi);
    EXPECT_LT(tOut, out(CO::rXi));
    EXPECT_LE(out(CO::rTstart), out(CO::rXi));
    // Block B at the dew temperature found, its outlet the entered one.
    const double qB = out(CO::QCalcMatch), tdewB = out(CO::rTdewMatch);
    const double tolTdew = check(CK::TolTdew) * (CondHas(sErrMsg, "W0544") ? 2 : 1);
    EXPECT_LE(std::abs(out(CO::Res63Match)), tolTdew);
    EXPECT_NEAR(SecondaryDuty(d.wMV, d.wTu, d.wTi), qB, 0.005 * qB);
    EXPECT_NEAR(out(CO::rMFRMatch) * CondOutletEnthalpyDrop(d.refrigerant, tdewB, d.superheat, d.subcooling,
                                                            out(CO::PdewMatch), out(CO::rDPMatch)),
                qB, 0.01 * qB);
    EXPECT_GT(tdewB, d.wTu);
    EXPECT_LE(tdewB, check(CK::TdewMax));
  }

  // The search's stops at a limit of the condensing temperature it rated: the series' highest
  // (W5541) or lowest (W5543), the highest inlet vapour (W5544), counter-current the smallest
  // approach to the outlet (W5546), counter-current the subcooled liquid beside the inlet (W5553),
  // co-current the liquid beside the outlet (W5547).
  static bool IsSearchLimitStop(const std::string& code) {
    return code == "W5541" || code == "W5543" || code == "W5544" || code == "W5546" || code == "W5547" ||
           code == "W5553";
  }
  // Such a stop comes after block B, the pass rated at the limit: it quotes block B's capacity and
  // the duty, block B lies at the limit its code names, the model there gives less than the duty
  // above the highest limits and more below the lowest, and block B's refrigerant carries the duty.
  void ExpectSearchLimitStop(const CondDuty& d, const com::Array<vb::Single>& check) {
    const std::string code = sErrMsg.substr(0, 5);
    const auto field = [&](int k) {
      size_t from = sErrMsg.find('_');
      for (int j = 1; j < k; ++j) from = sErrMsg.find('_', from + 1);
      return std::stod(sErrMsg.substr(from + 1, sErrMsg.find('_', from + 1) - from - 1));
    };
    ASSERT_FALSE(CondIsNA(out(CO::QCalcMatch))) << "the stop quotes a state no block reports: " << sErrMsg;
    const double qB = out(CO::QCalcMatch), tdewB = out(CO::rTdewMatch);
    EXPECT_NEAR(field(1), qB, 0.6) << sErrMsg;
    EXPECT_NEAR(field(2), d.Q, 0.6) << sErrMsg;
    EXPECT_NE(sErrMsg.find("_41/"), std::string::npos) << "quoted as capacities: " << sErrMsg;
    const bool upper = code == "W5541" || code == "W5544";
    if (upper) {
      EXPECT_LT(qB, d.Q) << sErrMsg;
    } else {
      EXPECT_GT(qB, d.Q) << sErrMsg;
    }
    if (code == "W5541") { EXPECT_NEAR(tdewB, check(CK::TdewMax), 0.002) << sErrMsg; }
    if (code == "W5543") { EXPECT_NEAR(tdewB, check(CK::TdewMin), 0.002) << sErrMsg; }
    if (code == "W5544") { EXPECT_NEAR(tdewB + d.superheat, check(CK::WallTempLT), 0.002) << sErrMsg; }
    if (code == "W5546") { EXPECT_NEAR(tdewB - d.wTu, check(CK::MaxDiffTu), 0.002) << sErrMsg; }
    if (code == "W5547") { EXPECT_GT(tdewB - d.subcooling, d.wTu) << sErrMsg; }
    if (code == "W5553") {
      // The subcooled liquid of block B's set leaves just above the secondary inlet.
      CondDuty atB = d;
      atB.tdew = tdewB;
      const double liquid = EnteredSet(atB).Tbub - d.subcooling;
      EXPECT_GT(liquid, d.wTi - 0.002) << sErrMsg;
      EXPECT_LT(liquid, d.wTi + 0.05) << sErrMsg;
    }
    EXPECT_NEAR(out(CO::rMFRMatch) * CondEnthalpyDrop(d.refrigerant, tdewB, d.superheat, d.subcooling), d.Q,
                0.01 * d.Q);
  }

  // The last check of the rating: a block the rating writes that is no state of the exchanger stops
  // it, quoting the block's capacity and the heat the secondary fluid (W5590) or the refrigerant
  // (W5591) carries, worked out here apart from the engine, off the capacity by more than the
  // rating's tolerances (block A's TolwTu, block B's the search's and the entries' agreement); or a
  // refrigerant temperature of the
  // block not above the secondary-fluid temperature beside it (W5592).
  void ExpectBalanceStop(const CondDuty& d, const com::Array<vb::Single>& check) {
    const std::string code = sErrMsg.substr(0, 5);
    const auto field = [&](int k) {
      size_t from = sErrMsg.find('_');
      for (int j = 1; j < k; ++j) from = sErrMsg.find('_', from + 1);
      return std::stod(sErrMsg.substr(from + 1, sErrMsg.find('_', from + 1) - from - 1));
    };
    const bool blockB = !CondIsNA(out(CO::QCalcMatch)) &&
                        (CondIsNA(out(CO::QCalc)) || std::abs(field(1) - out(CO::QCalcMatch)) < std::abs(field(1) - out(CO::QCalc)));
    ASSERT_FALSE(CondIsNA(out(blockB ? CO::QCalcMatch : CO::QCalc))) << "a stop on no block: " << sErrMsg;
    const double capacity = out(blockB ? CO::QCalcMatch : CO::QCalc);
    const double outlet = out(blockB ? CO::wTuCalcMatch : CO::wTuCalc);
    if (code == "W5592") {
      EXPECT_NE(sErrMsg.find("_1/"), std::string::npos) << "quoted as temperatures: " << sErrMsg;
      EXPECT_LE(field(1), field(2)) << sErrMsg;
      return;
    }
    EXPECT_NE(sErrMsg.find("_41/"), std::string::npos) << "quoted as capacities: " << sErrMsg;
    EXPECT_NEAR(field(1), capacity, 0.6) << sErrMsg;
    const double heat = field(2);
    const double perKelvin = std::abs(SecondaryDuty(d.wMV, d.wTi + 1, d.wTi));
    if (code == "W5590") {
      EXPECT_NEAR(heat, SecondaryDuty(d.wMV, outlet, d.wTi), 0.005 * std::abs(heat) + 1) << sErrMsg;
      const double apart = blockB ? (check(CK::TolTdew) / 100 + 0.001) * d.Q : perKelvin * check(CK::TolwTu);
      EXPECT_GT(std::abs(heat - capacity), apart) << "a balance within its tolerances: " << sErrMsg;
    } else {
      const double tdew = out(blockB ? CO::rTdewMatch : CO::rTdew);
      const double flow = out(blockB ? CO::rMFRMatch : CO::rMFR);
      EXPECT_NEAR(heat, flow * CondEnthalpyDrop(d.refrigerant, tdew, d.superheat, d.subcooling), 0.01 * std::abs(heat))
          << sErrMsg;
      EXPECT_GT(std::abs(heat - capacity), 0.002 * capacity) << "a balance within its tolerances: " << sErrMsg;
    }
  }

  int ratings = 0, checks = 0;
};

TEST_F(HeatPumpSweep, EveryDutyRatesOrEndsInItsCheck) {
  struct Secondary {
    vb::Long code;
    vb::Single concentration;
  };
  const vb::Long refrigerants[] = {kR134a, kR407C, kR410A};
  const Secondary secondaries[] = {{kWater, 0}, {kPropyleneGlycol, 30}};
  for (const char* model : {kCondPlain, kCondMicrofin})
  for (vb::Long refrigerant : refrigerants)
  for (const Secondary& s : secondaries)
  for (double approach : {3.0, 5.0, 8.0})
  for (double flow : {0.5, 1.0, 2.0})
  for (vb::Single fouling : {0.000017f, 0.000117f}) {
    CondDuty d{"sweep", refrigerant, s.code, s.concentration, 0, 30, 45 - approach, 0.0031 * flow, 45, 25, 3};
    Fluids(d);
    d.Q = SecondaryDuty(d.wMV, d.wTu, d.wTi);
    SCOPED_TRACE(std::string(model) + ", refrigerant " + std::to_string(refrigerant) + ", secondary " +
                 std::to_string(s.code) + ", approach " + std::to_string(approach) + ", flow x" +
                 std::to_string(flow) + ", fouling " + std::to_string(fouling));
    RateAndCheck(d, model, fouling);
  }
  // Most of the grid rates (the checks are mostly the small duties of half the flow, whose vapour
  // runs below 1 m/s in these tubes).
  EXPECT_GT(ratings - checks, 2 * ratings / 3) << checks << " checks of " << ratings;
}

// Drawn duties whose blocks were reported with the refrigerant's heat (its flow times the enthalpy
// drop from the entering vapour to the leaving liquid) 1.1 to 1.8 % off their capacity: R245fa on
// glycol and water, the microfin shell. Each rates with every balance closed, or stops with the last
// check quoting the figures of the block it writes.
TEST_F(HeatPumpSweep, DrawnDutiesWithTheRefrigerantsHeatOffTheCapacityRateBalancedOrStop) {
  constexpr vb::Long kR245fa = 5075, kEG = 14;
  struct Drawn {
    vb::Long brine;
    vb::Single concentration;
    double wTi, wTu, wMV, Q, tdew, superheat, subcooling, fouling;
  };
  const Drawn drawn[] = {
      {kPropyleneGlycol, 23, 24.8139387, 32.9506495, 0.00767296104, 250910.175, 43.3174122, 11.8879337, 3.4075157,
       0.000172295696},
      {kPropyleneGlycol, 17.6f, 21.8266392, 30.9482026, 0.00521576832, 192957.467, 38.1349711, 19.1906849, 3.25062547,
       0.000126138517},
      {kPropyleneGlycol, 38, 15.0362828, 25.1737328, 0.00330878444, 129205.764, 36.9967273, 17.9680244, 3.81408131,
       2.81092382e-05},
      {kWater, 0, 27.8483418, 36.5983121, 0.00393592427, 0, 46.8567007, 8.2003066, 1.36290465, 0.000175021837},
      {kEG, 20.3f, 24.3356603, 30.1519724, 0.00880574537, 0, 41.7059911, 31.993042, 7.63441739, 0.00014096569},
  };
  for (const Drawn& x : drawn) {
    CondDuty d{"drawn", kR245fa, x.brine, x.concentration, x.Q, x.wTi, x.wTu, x.wMV, x.tdew, x.superheat, x.subcooling};
    Fluids(d);
    if (d.Q == 0) d.Q = SecondaryDuty(d.wMV, d.wTu, d.wTi);
    SCOPED_TRACE("R245fa, fluid " + std::to_string(x.brine) + ", Q " + std::to_string(d.Q));
    RateAndCheck(d, kCondMicrofin, static_cast<vb::Single>(x.fouling));
  }
}

// The outlet search of block A from a table of starts across the range the checks let the entered
// outlet take, from a ten-thousandth of a kelvin above the water inlet to 1.5 K below the dew
// temperature (closer, W5011 refuses the entry): among them the R407C start of 36 degC that once
// ended in W5555, and starts of 30.2 to 30.4 degC whose second trial lay above the dew temperature
// and stopped in its dry zone (W5551). Every one rates at the outlet and duty of the balance found
// with a tolerance a hundred times finer, within the tolerance (and the duty the water carries
// across it).
TEST_F(HeatPumpSweep, EveryStartOutletRatesTheSameBlockA) {
  const vb::Single starts[] = {30.0001f, 30.001f, 30.01f, 30.05f, 30.2f, 30.3f, 30.4f,
                               30.5f,    31,      33,     36,     38,    40,    43.4f};
  for (const char* model : {kCondPlain, kCondMicrofin})
  for (const CondDuty* d : {&kCondR134aWater, &kCondR407CWater, &kCondR410AWater, &kCondR134aGlycol}) {
    SCOPED_TRACE(std::string(model) + ", " + d->name);
    Fluids(*d);
    auto in = Inputs(model, *d);
    in(CI::FindTdew) = 0;
    // Block A is the state reported: at the entered dew temperature R407C's vapour runs at 0.99 m/s
    // in the plain shell, below the shipped 1 m/s that this test of the outlet search lowers.
    auto checks = Checks();
    checks(CK::MinVapVel) = 0.5f;
    auto fine = checks;
    const double tol = fine(CK::TolwTu);
    fine(CK::TolwTu) = static_cast<vb::Single>(tol / 100);
    Rate(in, fine);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    const double wTu = out(CO::wTuCalc), Q = out(CO::QCalc);
    const double perKelvin = sweep::VolumetricHeat((d->wTi + wTu) / 2) * d->wMV;
    for (vb::Single start : starts) {
      SCOPED_TRACE(start);
      in(CI::wTu) = start;
      Rate(in, checks);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_FALSE(CondHas(sErrMsg, "W0545")) << sErrMsg;
      EXPECT_NEAR(out(CO::wTuCalc), wTu, tol);
      EXPECT_NEAR(out(CO::QCalc), Q, perKelvin * tol);
      EXPECT_NEAR(perKelvin * (out(CO::wTuCalc) - d->wTi), out(CO::QCalc), perKelvin * tol);
    }
  }
}

// The starts that stopped on a trial's W5551, with the shipped check values: R134a on the microfin
// shell from 30.3 degC, R410A from 30.2 degC, R407C on the plain shell from 30.4 degC. Each ends as
// the same duty does from 36 degC: with the same status and first entry, and where it rates, with
// block A's outlet within the tolerance.
TEST_F(HeatPumpSweep, StartsWhoseTrialStoppedEndAsFromAnyOtherStart) {
  struct Case {
    const char* model;
    const CondDuty& duty;
    vb::Single start;
  };
  const Case cases[] = {{kCondMicrofin, kCondR134aWater, 30.3f},
                        {kCondMicrofin, kCondR410AWater, 30.2f},
                        {kCondPlain, kCondR407CWater, 30.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + ", " + c.duty.name + " from " + std::to_string(c.start));
    Fluids(c.duty);
    auto in = Inputs(c.model, c.duty);
    in(CI::FindTdew) = 0;
    in(CI::wTu) = 36;
    Rate(in);
    const vb::Long err = lngErr;
    const std::string first = sErrMsg.substr(0, 5);
    const double wTu = out(CO::wTuCalc);
    in(CI::wTu) = c.start;
    Rate(in);
    EXPECT_FALSE(CondHas(sErrMsg, "W5551")) << sErrMsg;
    EXPECT_EQ(lngErr, err) << sErrMsg;
    EXPECT_EQ(sErrMsg.substr(0, 5), first) << sErrMsg;
    if (err == 0) { EXPECT_NEAR(out(CO::wTuCalc), wTu, Checks()(CK::TolwTu)); }
  }
}

// Every limit of the condensing temperature the search keeps to, on both shells and in both
// drivers: R134a heating water 30 -> 40 degC from an entered 45 degC, the limit moved close to it and
// the duty beyond what the model gives there. The search rates the model at the limit and stops
// with its own code, quoting the capacity rated there and the duty (ExpectSearchLimitStop): the
// series' highest condensing temperature (W5541), its lowest (W5543), the highest inlet vapour
// (W5544), counter-current the smallest approach to the outlet (W5546), co-current the liquid beside
// the outlet (W5547; the older driver lists it and rates without block B). An entered temperature
// outside a limit keeps the check of the entered temperatures, quoting it (W5016, W5015, W5021,
// W5011), before the model is rated.
TEST_F(HeatPumpSweep, ASearchStoppedAtALimitSaysSoAndQuotesTheCapacityThere) {
  using A = com::Array<vb::Single>;
  struct Case {
    const char* name;
    double dutyFactor;  // the duty of kCondR134aWater times this
    void (*change)(A& in, A& check);
    const char* code;
    const char* entry;  // the entry an entered temperature's check writes ("" for a search stop)
  };
  const Case cases[] = {
      {"the highest condensing temperature", 2, [](A&, A& c) { c(CK::TdewMax) = 46; }, "W5541", ""},
      {"the lowest condensing temperature", 0.5, [](A&, A& c) { c(CK::TdewMin) = 44; }, "W5543", ""},
      {"the highest inlet vapour", 2, [](A&, A& c) { c(CK::WallTempLT) = 71; }, "W5544", ""},
      {"the smallest approach, counter-current", 0.3,
       [](A&, A& c) { c(CK::MaxDiffTu) = 4, c(CK::MinVapVel) = 0.05f; }, "W5546", ""},
      {"the liquid beside the outlet, co-current", 0.3,
       [](A& in, A& c) { in(CI::NPRef) = 1, in(CI::FlowArrangement) = 0, c(CK::MinVapVel) = 0.05f; }, "W5547", ""},
      {"an entered dew temperature above the highest", 1, [](A&, A& c) { c(CK::TdewMax) = 44; }, "W5016",
       "W5016_45.00_44.00_1/"},
      {"an entered dew temperature below the lowest", 1, [](A&, A& c) { c(CK::TdewMin) = 46; }, "W5015",
       "W5015_45.00_46.00_1/"},
      {"an entered inlet vapour above the highest", 1, [](A&, A& c) { c(CK::WallTempLT) = 69; }, "W5021",
       "W5021_70.00_69.00_1/"},
      {"an entered approach below the smallest", 1, [](A&, A& c) { c(CK::MaxDiffTu) = 6; }, "W5011",
       "W5011_5.00_6.00_0/"},
  };
  for (const char* model : {kCondPlain, kCondMicrofin})
    for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"})
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(model) + " " + method + ", " + c.name);
        CondDuty d = kCondR134aWater;
        d.Q *= c.dutyFactor;
        Fluids(d);
        auto in = Inputs(model, d);
        auto check = Checks();
        c.change(in, check);
        Rate(in, check, method);
        const bool older = std::string(method) == "MakeCondRating";
        if (std::string(c.entry).empty() && older && std::string(c.code) == "W5547") {
          // Listed, and the rating goes on with block A.
          EXPECT_EQ(lngErr, 0) << sErrMsg;
          EXPECT_TRUE(CondHas(sErrMsg, c.code)) << sErrMsg;
          EXPECT_TRUE(CondIsNA(out(CO::QCalcMatch)));
          EXPECT_FALSE(CondIsNA(out(CO::wDP)));
          continue;
        }
        EXPECT_EQ(lngErr, st::kBlockingCheck) << sErrMsg;
        ASSERT_EQ(sErrMsg.rfind(std::string(c.code) + "_", 0), 0u) << sErrMsg;
        EXPECT_EQ(std::count(sErrMsg.begin(), sErrMsg.end(), '/'), 1) << sErrMsg;
        if (std::string(c.entry).empty()) {
          EXPECT_FALSE(CondIsNA(out(CO::QCalc))) << "block A stays";
          ExpectSearchLimitStop(d, check);
        } else {
          EXPECT_EQ(sErrMsg, c.entry);
          EXPECT_TRUE(CondIsNA(out(CO::QCalc))) << "the model is not rated";
        }
      }
}

// R410A heating water (or 30 % propylene glycol) from 30 to 43 degC at 0.0062 m3/s, 334.7 kW (319.3
// kW), entered dew temperatures 46, 48 and 51 degC: on the plain shell the search finds the dew
// temperature below the series' 65 degC, on the microfin shell the duty needs more than the model
// gives at 65 degC and the rating stops with W5541, the limit the fluid's tables share. With the
// series' limit raised to 70 degC the search meets the tables' own end (R410A's superheated vapour
// is tabulated up to a dew temperature of 65 degC) and stops with W5556 instead of a property error.
TEST_F(HeatPumpSweep, DutiesBeyondTheHighestCondensingTemperatureEndInItsCheck) {
  for (const char* model : {kCondPlain, kCondMicrofin})
  for (vb::Long brine : {kWater, kPropyleneGlycol})
  for (double tdew : {46.0, 48.0, 51.0}) {
    const bool water = brine == kWater;
    const CondDuty d{"R410A", kR410A, brine, water ? 0.0f : 30.0f, water ? 334654.7 : 319276.6, 30, 43, 0.0062,
                     tdew, 25, 3};
    SCOPED_TRACE(std::string(model) + ", " + (water ? "water" : "glycol") + ", dew " + std::to_string(tdew));
    RateAndCheck(d, model, 0.000117f);
    if (std::string(model) == kCondMicrofin) {
      EXPECT_EQ(lngErr, st::kBlockingCheck);
      // The search's own stop at the limit, after block B, the pass rated there: it quotes the
      // capacity rated at the limit and the duty, not a temperature the limit check of the entered
      // temperatures would quote (nor the temperature the search would have gone on to).
      EXPECT_EQ(sErrMsg.rfind("W5541_", 0), 0u) << sErrMsg;
      EXPECT_FALSE(CondIsNA(out(CO::QCalc)));  // block A stays
      EXPECT_EQ(vb::Format(out(CO::rTdewMatch), "0.00"), "65.00");
      EXPECT_LT(out(CO::QCalcMatch), d.Q);
    } else {
      EXPECT_EQ(lngErr, 0) << sErrMsg;
    }
    if (std::string(model) != kCondMicrofin) continue;
    RateAndCheck(d, model, 0.000117f, 70);
    EXPECT_EQ(lngErr, st::kBlockingCheck);
    ASSERT_EQ(sErrMsg.rfind("W5556_", 0), 0u) << sErrMsg;
    EXPECT_NEAR(std::stod(sErrMsg.substr(6)), 65, 0.01) << sErrMsg;
    EXPECT_FALSE(CondIsNA(out(CO::QCalc)));
    EXPECT_EQ(sErrMsg.rfind("W5556_" + st::Figure(out(CO::rTdewMatch)) + "_", 0), 0u) << sErrMsg;
    EXPECT_LT(out(CO::QCalcMatch), d.Q);
  }
}

// Small secondary flows, 0.9 to 1.3 l/s, on both shells, for every refrigerant of the heat-pump
// list, both drivers, the search on and off: the secondary streams of five random duties that ended in W5555
// or W5554 ("did not converge"), among them EVP-205-100M with R134a and water 33.26 -> 40.51 degC at
// 1.33 l/s, 34.6 kW, dew 45.07 degC, whose model duty stepped by 443 W between assumed outlets 0.0001
// K apart where the search of the dry zone's end changed its path; the other four streams condense
// 4.55 K above their outlet with the same superheat, subcooling and fouling, at the duty the stream
// carries; and water heated to 60 degC, whose search rises to the series' highest condensing
// temperature. Each with the shipped check values and with a velocity range that stops nothing. Every
// rating either rates, its balances closed, or stops with a check that quotes a state
// the output reports: a velocity stop the reported block's velocity, a stop of the dew search at a
// limit block B's capacity and the duty (at the end of the tables block B's dew temperature), a check
// of the entered temperatures the entered ones (a bubble temperature not above the secondary inlet among
// them, W5548), the mean difference of block A balanced above its start of condensation its
// negative end (W5585) where block A is the state reported, without a search; a search goes on from
// such a block A. None ends in W5555, W5554 or W5577, a run-time or a property error.
TEST_F(HeatPumpSweep, SmallFlowsOfEveryRefrigerantRateOrStopOnTheStateTheyReport) {
  struct Stream {
    const char* name;
    vb::Long brine;
    vb::Single concentration;
    double wTi, wTu, wMV, Q;  // Q 0: the duty the stream carries
    double share = 1;         // of that duty, where Q is 0
    double tdew = 0;          // 0: 4.55 K above the outlet (1.5 K from 55 degC)
    double superheat = 0, subcooling = 0;  // 0: those of the random duties
    double fouling = 0;                    // shell side, m2 K/W; 0: that of the random duties
  };
  const Stream streams[] = {
      {"water 33.26 -> 40.51 degC, 34.6 kW", kWater, 0, 33.262296, 40.5149071, 0.00133122226, 34588.9551},
      {"30 % propylene glycol 44.45 -> 49.20 degC", kPropyleneGlycol, 30, 44.45, 49.20, 0.000949, 0},
      {"water 41.90 -> 47.71 degC", kWater, 0, 41.90, 47.71, 0.000947, 0},
      {"water 39.60 -> 43.89 degC", kWater, 0, 39.60, 43.89, 0.000942, 0},
      {"water 38.46 -> 42.79 degC", kWater, 0, 38.46, 42.79, 0.00127, 0},
      // Water heated to 60 degC from a dew temperature entered 1.5 K above the outlet: the search
      // rises to the series' highest condensing temperature, 65 degC, where many refrigerants still
      // give less than the duty (W5541); for some the tables end below the entry (W5559).
      {"water 52.00 -> 60.00 degC", kWater, 0, 52.00, 60.00, 0.00133, 0},
      // Water 40 -> 45 degC at 3.1 l/s with a small share of the duty it carries, from a dew
      // temperature of 50 or 55 degC, 25 K superheat, 3 K subcooling. The zeotropes of large glide
      // (R454C, R455A) were searched down to where the bubble point less the subcooling reached the
      // inlet, and the condensing zone's ends crossed (W5577): the search now stops at the lowest
      // dew temperature whose liquid leaves warmer than the inlet (W5553) or meets the duty above
      // it. R407C, R448A, R407A, R449A and R407F at 5 % ended in W5554: near 48.3 degC F of the
      // condensing zone falls steeply to its limit, the capacity rises tenfold within a few tenths of
      // a kelvin, and the interpolation crept from below through every pass. At 2 % the duty lies
      // below the capacity at that limit (W5802 on block B), at 1 % below the liquid's (W5553).
      {"water 40 -> 45 degC, 1 % of its duty, dew 55 degC", kWater, 0, 40, 45, 0.0031, 0, 0.01, 55, 25, 3},
      {"water 40 -> 45 degC, 2 % of its duty, dew 50 degC", kWater, 0, 40, 45, 0.0031, 0, 0.02, 50, 25, 3},
      {"water 40 -> 45 degC, 5 % of its duty, dew 50 degC", kWater, 0, 40, 45, 0.0031, 0, 0.05, 50, 25, 3},
      {"water 40 -> 45 degC, 5 % of its duty, dew 55 degC", kWater, 0, 40, 45, 0.0031, 0, 0.05, 55, 25, 3},
      {"water 40 -> 45 degC, 15 % of its duty, dew 55 degC", kWater, 0, 40, 45, 0.0031, 0, 0.15, 55, 25, 3},
      // Random small duties on 0.5 to 0.8 l/s of water (and 30 % propylene glycol) with a hot inlet
      // vapour: at the entered dew temperature the balanced outlet lies above the start of
      // condensation, heated there by the dry zone alone, so the whole model's mean difference has
      // a negative end. The search stopped on block A's W5503 before it began (the duty's own state
      // is block B, at the entered outlet an approach below the dew temperature); it now goes on
      // and ends on block B's state. Without a search block A is the state reported: W5585 quotes
      // its end.
      {"water 21.03 -> 28.73 degC, 5.5 kW, R1234ze(E)'s random duty", kWater, 0, 21.030010, 28.732025, 0.000620335173,
       5470.4244, 1, 36.300693, 32.313214, 5.414092, 8.30508507e-05},
      {"water 50.33 -> 57.84 degC, 2.6 kW, R32's random duty", kWater, 0, 50.327724, 57.835880, 0.000594475647,
       2565.2118, 1, 60.700616, 29.172236, 4.281695, 0.000111417241},
      {"water 32.78 -> 41.43 degC, 2.4 kW", kWater, 0, 32.777813, 41.430057, 0.00050896131, 2381.6845, 1, 43.064288,
       19.990454, 0.727928, 9.49218374e-05},
      {"water 50.57 -> 56.90 degC, 10.6 kW", kWater, 0, 50.572926, 56.896824, 0.000513797671, 10623.2039, 1,
       61.081032, 18.529021, 6.730150, 3.73591538e-05},
      {"water 28.77 -> 36.67 degC, 25.3 kW", kWater, 0, 28.770518, 36.672409, 0.000724975127, 25305.6442, 1,
       44.279071, 31.833656, 6.497859, 0.000148485269},
      {"water 48.11 -> 54.44 degC, 16.6 kW", kWater, 0, 48.111003, 54.442422, 0.000566781061, 16576.4758, 1,
       57.427636, 14.006494, 6.446289, 5.80679152e-05},
      {"water 32.99 -> 41.86 degC, 12.4 kW", kWater, 0, 32.985920, 41.855456, 0.000771876204, 12413.8766, 1,
       47.095052, 23.147648, 2.448642, 9.29870876e-05},
      {"water 35.32 -> 39.74 degC, 13.3 kW", kWater, 0, 35.315458, 39.741424, 0.000512832167, 13297.5923, 1,
       46.183969, 23.778356, 7.426576, 4.73110822e-06},
      {"30 % propylene glycol 51.96 -> 54.32 degC, 0.7 kW", kPropyleneGlycol, 30, 51.959684, 54.319821,
       0.000636116216, 732.8210, 1, 58.387739, 24.772945, 1.609331, 5.30629814e-06},
      // R455A's random duty whose search stepped from its entered 57.70 degC down to the liquid's
      // limit of that dew temperature's set, 53.26 degC, where the larger glide of its own set put the
      // bubble point below the inlet and the condensing zone's ends crossed (W5577): each pass now
      // keeps to the limit of its own set. The same stream at 1.6 kW (where the search meets F's limit,
      // W5802, and ended in W5577 as well), and with 3 K subcooling, whose liquid's limit lies higher
      // (on the plain shell the search stops there, W5553).
      {"water 43.32 -> 50.10 degC at 5.4 l/s, 11.3 kW, R455A's random duty", kWater, 0, 43.317534, 50.101432,
       0.00542183031, 11339.2233, 1, 57.695573, 4.735906, 0.327435, 5.11696962e-05},
      {"water 43.32 -> 50.10 degC at 5.4 l/s, 1.6 kW", kWater, 0, 43.317534, 50.101432, 0.00542183031, 1620, 1,
       57.695573, 4.735906, 0.327435, 5.11696962e-05},
      {"water 43.32 -> 50.10 degC at 5.4 l/s, 1.6 kW, 3 K subcooling", kWater, 0, 43.317534, 50.101432,
       0.00542183031, 1620, 1, 57.695573, 4.735906, 3, 5.11696962e-05},
  };
  constexpr double kApproach = 45.068566 - 40.5149071, kSuperheat = 29.6335816, kSubcooling = 3.55660174;
  constexpr vb::Single kFouling = 0.000161804142f;
  // The checks of the entered temperatures, which stop the rating before the model is rated.
  const char* const kEntryChecks[] = {"W5830", "W5011", "W5570", "W5015", "W5016", "W5021", "W5559"};
  // An entry carries its value unrounded (st::Figure): a message converts it before it rounds it.
  const auto figure = [](double v) { return st::Figure(v); };
  const auto quoted = [](const std::string& list) { return list.substr(6, list.find('_', 6) - 6); };
  int bubbleChecks = 0, liquidStops = 0, fLimitStops = 0, outletAboveStarts = 0, searchesPastBlockA = 0;
  for (vb::Long refrigerant : HeatPumpRefrigerants())
  for (const Stream& s : streams)
  for (const char* model : {kCondPlain, kCondMicrofin})
  for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"})
  for (bool search : {true, false})
  for (bool shipped : {true, false}) {
    SCOPED_TRACE(std::string(model) + " " + method + ", refrigerant " + std::to_string(refrigerant) + ", " + s.name +
                 (search ? ", search" : ", no search") + (shipped ? "" : ", wide velocity range"));
    const double approach = s.wTu < 55 ? kApproach : 1.5;
    const double superheat = s.superheat > 0 ? s.superheat : kSuperheat;
    const double subcooling = s.subcooling > 0 ? s.subcooling : kSubcooling;
    // The temperatures as the engine receives them (Singles), so that the balances worked out here
    // start from the entered state to its last digit.
    const auto entered = [](double v) { return static_cast<double>(static_cast<vb::Single>(v)); };
    CondDuty d{"small flow", refrigerant, s.brine, s.concentration, s.Q, s.wTi, s.wTu, s.wMV,
               entered(s.tdew > 0 ? s.tdew : s.wTu + approach), entered(superheat), entered(subcooling)};
    Fluids(d);
    if (d.Q == 0) d.Q = s.share * SecondaryDuty(d.wMV, d.wTu, d.wTi);
    auto in = Inputs(model, d);
    in(CI::FoulingExt) = s.fouling > 0 ? static_cast<vb::Single>(s.fouling) : kFouling;
    in(CI::FindTdew) = search ? 1.0f : 0.0f;
    // The shipped check values, and a velocity range wide enough that no velocity check hides how
    // the model's own searches end.
    auto check = Checks();
    if (!shipped) check(CK::MinVapVel) = 0.01f, check(CK::MaxVapVel) = 100;
    Rate(in, check, method);
    ASSERT_TRUE(lngErr == 0 || lngErr == st::kBlockingCheck) << lngErr << ": " << sErrMsg;
    EXPECT_FALSE(CondHas(sErrMsg, "W5555")) << sErrMsg;
    EXPECT_FALSE(CondHas(sErrMsg, "W5554")) << sErrMsg;
    EXPECT_FALSE(CondHas(sErrMsg, "W5577")) << "a mean temperature difference that does not exist: " << sErrMsg;
    const bool blockA = !CondIsNA(out(CO::QCalc)), blockB = !CondIsNA(out(CO::QCalcMatch));
    if (blockA && blockB && CondIsNA(out(CO::DTML))) {
      // Block A's mean difference is left out only where it has a negative end: its outlet above
      // the start of condensation (or its end of condensation not above the inlet).
      EXPECT_TRUE(out(CO::wTuCalc) >= out(CO::rXi) || out(CO::rTstart) <= d.wTi) << sErrMsg;
      EXPECT_TRUE(CondIsNA(out(CO::K))) << "no mean coefficient without the mean difference";
      ++searchesPastBlockA;
    }
    if (lngErr == 0) {
      // Block A balances the stream at its outlet, block B meets the duty at the entered outlet; the
      // refrigerant flow carries each block's duty from the entering vapour to the leaving liquid.
      ASSERT_TRUE(blockA);
      const double qA = out(CO::QCalc);
      EXPECT_NEAR(SecondaryDuty(d.wMV, out(CO::wTuCalc), d.wTi), qA, 0.005 * qA);
      EXPECT_NEAR(out(CO::rMFR) * CondEnthalpyDrop(refrigerant, d.tdew, superheat, subcooling), qA, 0.01 * qA);
      EXPECT_GT(out(CO::wTuCalc), d.wTi);
      EXPECT_LE(out(CO::rTstart), out(CO::rXi));
      EXPECT_EQ(blockB, search);
      if (!blockB) continue;
      const double qB = out(CO::QCalcMatch), tolTdew = check(CK::TolTdew) * (CondHas(sErrMsg, "W0544") ? 2 : 1);
      EXPECT_LE(std::abs(qB - d.Q) * 100 / d.Q, tolTdew + 1e-4);
      EXPECT_NEAR(out(CO::rMFRMatch) * CondEnthalpyDrop(refrigerant, out(CO::rTdewMatch), superheat, subcooling),
                  qB, 0.01 * qB);
      EXPECT_GT(out(CO::rTdewMatch), d.wTu);
      continue;
    }
    EXPECT_EQ(std::count(sErrMsg.begin(), sErrMsg.end(), '/'), 1) << "one entry: " << sErrMsg;
    const std::string code = sErrMsg.substr(0, 5);
    if ((code == "W5534" || code == "W5535") && !blockA) {
      // The older driver checks the vapour of the required duty at the entered dew temperature first.
      EXPECT_EQ(std::string(method), "MakeCondRating") << sErrMsg;
      // (Its velocity as this test works it out, to the last digit of a Single.)
      const double entered = EnteredVelocity(in, d);
      EXPECT_NEAR(std::stod(quoted(sErrMsg)), entered, 1e-6 * entered) << sErrMsg;
    } else if (code == "W5534" || code == "W5535") {
      // The velocity of the block the rating reports: block B after a search, block A otherwise.
      EXPECT_EQ(quoted(sErrMsg), figure(out(blockB ? CO::rVelMatch : CO::rVel))) << sErrMsg;
    } else if (code == "W5590" || code == "W5591" || code == "W5592") {
      ExpectBalanceStop(d, check);
    } else if (blockB) {
      // The dew search ended at a limit: the stop quotes the pass block B reports, its capacity or
      // (at the end of the refrigerant's tables) its dew temperature.
      if (code == "W5556") {
        EXPECT_EQ(quoted(sErrMsg), figure(out(CO::rTdewMatch))) << sErrMsg;
      } else if (IsSearchLimitStop(code)) {
        ExpectSearchLimitStop(d, check);
        EXPECT_NEAR(out(CO::wTuCalcMatch), d.wTu, 1e-4) << "the search's outlet";
        if (code == "W5553") ++liquidStops;
      } else if (code == "W5802") {
        // The duty needs a dew temperature at which the condensing zone's effectiveness P lies
        // beyond what a shell with two or more tube passes reaches: the stop quotes block B's P
        // (the secondary fluid's rise over the condensing zone against the difference at its start)
        // and the largest (to three decimals, or as many more as tell them apart).
        const double t1 = d.wTi, t2 = out(CO::Res19Match), start = out(CO::rXiMatch);
        const double P = (t2 - t1) / (start - t1);
        EXPECT_NEAR(std::stod(quoted(sErrMsg)), P, 0.0015) << sErrMsg;
        EXPECT_GT(std::stod(quoted(sErrMsg)), std::stod(sErrMsg.substr(sErrMsg.find('_', 6) + 1))) << sErrMsg;
        ++fLimitStops;
      } else {
        ADD_FAILURE() << "a stop after block B: " << sErrMsg;
      }
    } else if (code == "W5585") {
      // The balanced outlet of the state reported lies above its start of condensation (heated there
      // by the dry zone alone): its whole mean difference has a negative end, and the stop quotes
      // the two temperatures of that end, its start of condensation and its outlet (and says which
      // entry to change). Block A is that state only without a search, or where the older driver
      // gave its search up without block B; a search that goes on never stops on block A's mean
      // difference.
      EXPECT_TRUE(blockA) << sErrMsg;
      EXPECT_TRUE(!search || std::string(method) == "MakeCondRating") << sErrMsg;
      const double start = std::stod(quoted(sErrMsg)), outlet = std::stod(sErrMsg.substr(sErrMsg.find('_', 6) + 1));
      EXPECT_NEAR(start, out(CO::rXi), 0.006) << sErrMsg;
      EXPECT_NEAR(outlet, out(CO::wTuCalc), 0.006) << sErrMsg;
      EXPECT_LE(start, outlet) << sErrMsg;
      ++outletAboveStarts;
    } else if (code == "W5548") {
      // A zeotrope whose subcooled liquid (the bubble temperature less the subcooling) would leave
      // at or below the secondary inlet cannot be condensed as entered counter-current: the check of
      // the entered temperatures says so, quoting that liquid temperature and the inlet, before the
      // model is rated (the zones' ends would cross at every outlet).
      EXPECT_FALSE(blockA) << sErrMsg;
      const double liquid = EnteredSet(d).Tbub - d.subcooling;
      EXPECT_EQ(quoted(sErrMsg), figure(liquid)) << sErrMsg;
      EXPECT_NE(sErrMsg.find("_" + figure(d.wTi) + "_1/"), std::string::npos) << sErrMsg;
      EXPECT_LE(liquid, d.wTi + 1e-4) << sErrMsg;
      ++bubbleChecks;
    } else if (code == "W5559") {
      // The vapour entering at the entered dew temperature lies beyond the refrigerant's tables: the
      // stop names the highest dew temperature they hold it at, whose set the component gives.
      EXPECT_FALSE(blockA) << sErrMsg;
      EXPECT_EQ(quoted(sErrMsg), figure(d.tdew)) << sErrMsg;
      CondDuty highest = d;
      highest.tdew = std::stod(sErrMsg.substr(sErrMsg.find('_', 6) + 1)) - 0.01;
      EXPECT_LT(highest.tdew, d.tdew) << sErrMsg;
      EnteredSet(highest);
    } else {
      // A check of the entered temperatures, before block A.
      EXPECT_FALSE(blockA) << sErrMsg;
      EXPECT_NE(std::find(std::begin(kEntryChecks), std::end(kEntryChecks), code), std::end(kEntryChecks)) << sErrMsg;
    }
  }
  EXPECT_GT(bubbleChecks, 0) << "the table reaches the zeotropes whose bubble temperature lies below the inlet";
  EXPECT_GT(outletAboveStarts, 0) << "the table reaches block A balanced above its start of condensation";
  EXPECT_GT(searchesPastBlockA, 0) << "and searches that go on from such a block A to block B";
  EXPECT_GT(liquidStops, 0) << "the table reaches duties below the capacity where the liquid leaves beside the inlet";
  EXPECT_GT(fLimitStops, 0) << "the table reaches duties below the capacity at the limit of F";
}


// Every refrigerant of the heat-pump list at the series' lowest condensing temperature, 20 degC,
// heating water from 10 to 15 degC. The condensing set carries the dew temperature at a reference
// pressure of 1 bar, below the saturation line of R744 (its line starts at the triple point, 5.2
// bar): the set was refused there, and every R744 rating ended in the property component's error
// with a routine's name. Each rates, its balances closed, or stops with a check of its own; R744,
// whose superheated tables end at a dew temperature of 20 degC, rates at it and stops with W5559
// naming 20 degC above it (the older driver may stop it first on the entered vapour's velocity).
TEST_F(HeatPumpSweep, EveryRefrigerantRatesAtTheLowestCondensingTemperature) {
  constexpr vb::Long kR744 = 5138;
  int ratedR744 = 0;
  for (vb::Long refrigerant : HeatPumpRefrigerants())
  for (const char* model : {kCondPlain, kCondMicrofin})
  for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"})
  for (bool search : {true, false})
  for (double tdew : {20.0, 25.0}) {
    SCOPED_TRACE(std::string(model) + " " + method + ", refrigerant " + std::to_string(refrigerant) +
                 (search ? ", search" : ", no search") + ", dew " + std::to_string(tdew));
    CondDuty d{"lowest", refrigerant, kWater, 0, 0, 10, 15, 0.0031, tdew, 5, 2};
    Fluids(d);
    d.Q = SecondaryDuty(d.wMV, d.wTu, d.wTi);
    auto in = Inputs(model, d);
    in(CI::FindTdew) = search ? 1.0f : 0.0f;
    Rate(in, Checks(), method);
    ASSERT_TRUE(lngErr == 0 || lngErr == st::kBlockingCheck) << lngErr << ": " << sErrMsg;
    for (const char* code : {"W5555", "W5554", "W5577", "W5503"}) EXPECT_FALSE(CondHas(sErrMsg, code)) << sErrMsg;
    if (refrigerant == kR744 && tdew > 20) {
      EXPECT_EQ(sErrMsg, "W5559_" + st::Figure(d.tdew) + "_" + st::Figure(20.0) + "_1/");
      continue;
    }
    if (CondIsNA(out(CO::QCalc))) {
      // (The older driver's set-up check of the entered vapour's velocity may stop R744, whose
      // vapour at 57 bar is dense and slow, before the model is rated.)
      if (refrigerant == kR744) {
        EXPECT_TRUE(std::string(method) == "MakeCondRating" && sErrMsg.rfind("W5534_", 0) == 0) << sErrMsg;
      }
      continue;
    }
    // Block A balances the water at its outlet, and the refrigerant flow carries that duty from
    // the entering vapour to the leaving liquid.
    const double qA = out(CO::QCalc);
    EXPECT_NEAR(SecondaryDuty(d.wMV, out(CO::wTuCalc), d.wTi), qA, 0.005 * qA);
    EXPECT_NEAR(out(CO::rMFR) * CondEnthalpyDrop(refrigerant, d.tdew, d.superheat, d.subcooling), qA, 0.01 * qA);
    EXPECT_GT(out(CO::wTuCalc), d.wTi);
    EXPECT_LT(out(CO::wTuCalc), d.tdew);
    if (refrigerant == kR744) ++ratedR744;
  }
  EXPECT_GE(ratedR744, 4) << "R744 rates at 20 degC on both shells, the search on and off";
}

// The search finds the dew temperature at which the model meets the required duty with the
// secondary fluid leaving at the entered outlet. A first pass whose duty met the required one at the
// outlet its own balance gave (not the entered one) ended the search there, a state another entered
// dew temperature does not reach: the same duty rated with dew temperatures up to 1.2 K apart (the
// random sweep's R600a, R32, R515B and R22 duties, the duty entered 0.8 to 1.07 times what the fluid
// carries to the entered outlet). Every entered dew temperature, 3 to 12 K above the outlet, finds
// the same one in both drivers, block B at the entered outlet meeting the duty and its refrigerant
// carrying it: the sweep's duties with their own figures, and a table of refrigerants on both
// shells with water and glycol, the duty 0.85 to 1.15 of what the fluid carries to the outlet.
TEST_F(HeatPumpSweep, EveryEnteredDewTemperatureFindsOneAtTheEnteredOutlet) {
  constexpr vb::Long kR600a = 58, kR32 = 62, kR515B = 5127, kR22 = 79;
  struct Case {
    CondDuty duty;
    const char* model;
    vb::Single fouling;
  };
  std::vector<Case> cases{
      {{"R600a, water", kR600a, kWater, 0, 134778.069, 34.3545242, 44.0507199, 0.00393255473, 50.4997701,
        19.7682568, 3.02556892},
       kCondPlain, 2.79640491e-05f},
      {{"R32, water", kR32, kWater, 0, 226653.415, 21.411374, 32.4155097, 0.00466959877, 37.8676029, 31.1973469,
        2.52987738},
       kCondMicrofin, 0.000119634579f},
      {{"R515B, water", kR515B, kWater, 0, 105714.076, 41.6477809, 52.1827981, 0.00301373003, 62.7541052,
        9.76928467, 5.12940031},
       kCondPlain, 0.000178465563f},
      {{"R22, 19.7 % propylene glycol", kR22, kPropyleneGlycol, 19.7f, 101922.546, 37.0517069, 48.0585364,
        0.00213872121, 55.127724, 13.1082529, 3.95472667},
       kCondMicrofin, 0.00019209853f}};
  for (const CondDuty& base : {kCondR134aWater, kCondR407CWater, kCondR410AWater, kCondR134aGlycol})
    for (const char* model : {kCondPlain, kCondMicrofin})
      for (double share : {0.85, 1.0, 1.15}) {
        CondDuty d = base;
        Fluids(d);
        d.Q = share * SecondaryDuty(d.wMV, d.wTu, d.wTi);
        cases.push_back({d, model, 0.00005f});
      }
  const double approaches[] = {3, 5, 7, 9, 12};  // entered dew temperature above the outlet, K
  const auto check = Checks();
  const double tol = check(CK::TolTdew) / 100;
  int compared = 0;
  for (const Case& c : cases)
    for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"}) {
      SCOPED_TRACE(std::string(c.duty.name) + ", " + c.model + ", " + method + ", Q " + std::to_string(c.duty.Q));
      bool first = true;
      double dew0 = 0;
      for (double approach : approaches) {
        SCOPED_TRACE("entered dew temperature " + std::to_string(approach) + " K above the outlet");
        CondDuty d = c.duty;
        d.tdew = d.wTu + approach;
        Fluids(d);
        auto in = Inputs(c.model, d);
        in(CI::FoulingExt) = c.fouling;
        Rate(in, check, method);
        ASSERT_TRUE(lngErr == 0 || lngErr == st::kBlockingCheck) << lngErr << ": " << sErrMsg;
        if (lngErr != 0 || CondIsNA(out(CO::QCalcMatch)) || CondHas(sErrMsg, "W0544")) continue;
        const double qB = out(CO::QCalcMatch), dew = out(CO::rTdewMatch);
        EXPECT_NEAR(out(CO::wTuCalcMatch), d.wTu, 1e-4);
        EXPECT_NEAR(qB, d.Q, tol * d.Q);
        EXPECT_NEAR(out(CO::rMFRMatch) * CondEnthalpyDrop(d.refrigerant, dew, d.superheat, d.subcooling), qB,
                    0.01 * qB);
        if (first) {
          dew0 = dew;
          first = false;
          continue;
        }
        // (two passes each within the tolerance of the duty: a share of the driving difference apart)
        EXPECT_NEAR(dew, dew0, std::max(0.05, 2 * tol * (dew0 - d.wTi)));
        ++compared;
      }
    }
  EXPECT_GT(compared, 0);
}

// Counter-current the subcooled liquid leaves beside the secondary inlet, at the end of
// condensation of the zones' outlet pressure less the entered subcooling. The condensing pressure
// drop lowers that end below the bubble point of the entered condensing temperature (R245fa's and
// R600's by 0.5 to 2 K), which the entries' check takes: entries whose liquid leaves a few tenths
// of a kelvin above the inlet there are accepted, and the model's liquid can leave colder than the
// fluid that cools it. Such a block is no state of the exchanger: the rating stops with W5593,
// quoting the block's end of condensation (its slot rTstart) and the secondary inlet, both written
// (W5592 quoted the liquid's temperature, which no slot holds). A table over low-pressure and
// common refrigerants, both shells, water and both glycols, two subcoolings and two margins, both
// drivers with the search and without: every rating that rates leaves its liquid above the inlet
// in every block it writes and balances block A against the secondary fluid; every W5593 quotes a
// written end of condensation whose liquid does not.
TEST_F(HeatPumpSweep, ALiquidLeavingBelowTheInletStopsQuotingTheEndOfCondensation) {
  constexpr vb::Long kR245fa = 5075, kR600 = 63, kR515B = 5127, kR513A = 5117;
  struct Secondary {
    vb::Long code;
    vb::Single concentration;
  };
  const Secondary secondaries[] = {{kWater, 0}, {kEthyleneGlycol, 30}, {kPropyleneGlycol, 30}};
  const auto check = Checks();
  int rated = 0, crossed = 0;
  for (const char* model : {kCondPlain, kCondMicrofin})
    for (vb::Long refrigerant : {kR245fa, kR600, kR515B, kR513A, kR134a})
      for (const Secondary& s : secondaries)
        for (double subcooling : {6.0, 8.0})
          for (double margin : {0.05, 0.3}) {
            CondDuty d{"liquid beside the inlet", refrigerant, s.code, s.concentration, 0, 0, 0, 0.009, 32, 20,
                       subcooling};
            Fluids(d);
            // The inlet `margin` below the entered bubble point less the subcooling; heated by 3.5 K.
            d.wTi = CondSet(refrigerant, d.tdew, d.superheat, subcooling).Tbub - subcooling - margin;
            d.wTu = d.wTi + 3.5;
            d.Q = SecondaryDuty(d.wMV, d.wTu, d.wTi);
            for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"})
              for (bool search : {true, false}) {
                SCOPED_TRACE(std::string(model) + ", refrigerant " + std::to_string(refrigerant) + ", fluid " +
                             std::to_string(s.code) + ", subcooling " + std::to_string(subcooling) + ", margin " +
                             std::to_string(margin) + ", " + method + (search ? ", search" : ", no search"));
                auto in = Inputs(model, d);
                in(CI::FindTdew) = search ? 1.0f : 0.0f;
                Rate(in, check, method);
                ASSERT_TRUE(lngErr == 0 || lngErr == st::kBlockingCheck) << lngErr << ": " << sErrMsg;
                EXPECT_EQ(sErrMsg.find('['), std::string::npos) << sErrMsg;
                if (sErrMsg.rfind("W5593_", 0) == 0) {
                  ++crossed;
                  ASSERT_EQ(lngErr, st::kBlockingCheck) << sErrMsg;
                  EXPECT_EQ(sErrMsg.find('/'), sErrMsg.size() - 1) << "one entry: " << sErrMsg;
                  EXPECT_NE(sErrMsg.find("_1/"), std::string::npos) << "quoted as temperatures: " << sErrMsg;
                  const double end = std::stod(sErrMsg.substr(6));
                  const double inlet = std::stod(sErrMsg.substr(sErrMsg.find('_', 6) + 1));
                  const bool ofA = !CondIsNA(out(CO::rTstart)) && std::abs(end - out(CO::rTstart)) < 0.006;
                  const bool ofB = !CondIsNA(out(CO::rTstartMatch)) && std::abs(end - out(CO::rTstartMatch)) < 0.006;
                  EXPECT_TRUE(ofA || ofB) << "the end of condensation of a written block: " << sErrMsg;
                  EXPECT_NEAR(inlet, d.wTi, 0.006) << sErrMsg;
                  EXPECT_LE(end - subcooling, d.wTi + 0.006) << sErrMsg;
                  // (the end of condensation itself lies above the inlet: the entries allowed it)
                  EXPECT_GT(end, d.wTi) << sErrMsg;
                  continue;
                }
                if (lngErr != 0) continue;  // another check of its own (the sweep's tables hold them)
                ++rated;
                const double qA = out(CO::QCalc), tOut = out(CO::wTuCalc);
                const double perKelvin = std::abs(SecondaryDuty(d.wMV, d.wTi + 1, d.wTi));
                EXPECT_NEAR(SecondaryDuty(d.wMV, tOut, d.wTi), qA, 0.005 * qA + perKelvin * check(CK::TolwTu));
                EXPECT_GT(tOut, d.wTi);
                EXPECT_GT(out(CO::rTstart) - subcooling, d.wTi) << "block A's liquid: " << sErrMsg;
                if (!CondIsNA(out(CO::QCalcMatch))) {
                  EXPECT_GT(out(CO::rTstartMatch) - subcooling, d.wTi) << "block B's liquid: " << sErrMsg;
                }
              }
          }
  EXPECT_GT(rated, 0);
  EXPECT_GT(crossed, 0) << "the table reaches the liquid's stop";
}

// The condensing zone's friction steps where the liquid's Reynolds number of a quality step crosses
// the laminar limit, so that the model's duty jumps across one secondary-fluid outlet (R245fa at a
// third of the shell's duty: by 0.5 %, 0.05 K of outlet, its residuals on both sides 2.1 and 2.4
// times the tolerance) and the outlet iteration's bracket closes on the jump. The rating reports the
// side of the jump nearer its balance with W0562 quoting both duties; its final check rates it
// where that side is a state within the tolerance, and stops on W5590 followed by W0562 where not
// (it stopped with W5555, "did not converge", quoting nothing). The sweep's duties that met it, in
// both drivers with the search and without, from entered outlets across the range: never W5555 or
// W0545, the same block A from every start, block A balanced where the rating goes on.
TEST_F(HeatPumpSweep, AJumpOfTheDutyAcrossTheOutletReportsTheSideNearerItsBalance) {
  constexpr vb::Long kR245fa = 5075;
  struct Case {
    CondDuty duty;
    vb::Single fouling;
  };
  const Case cases[] = {
      {{"R245fa, 13.1 % ethylene glycol", kR245fa, kEthyleneGlycol, 13.1f, 44288.8317, 20.649371, 31.5566342,
        0.00118503555, 39.9299367, 31.4831243, 2.91247201},
       0.000159381358f},
      {{"R245fa, water", kR245fa, kWater, 0, 45877.7479, 22.0158784, 27.9447269, 0.002034231, 35.5691895, 33.4216683,
        1.45432455},
       0.000106666261f},
  };
  const auto check = Checks();
  const double tol = check(CK::TolwTu);
  int jumps = 0;
  for (const Case& c : cases)
    for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"})
      for (bool search : {false, true}) {
        std::optional<double> outletA;
        for (double start : {c.duty.wTu, c.duty.wTi + 0.5, (c.duty.wTi + c.duty.tdew) / 2, c.duty.tdew + 5}) {
          SCOPED_TRACE(std::string(c.duty.name) + ", " + method + (search ? ", search" : ", no search") +
                       ", entered outlet " + std::to_string(start));
          CondDuty d = c.duty;
          d.wTu = start;
          Fluids(d);
          auto in = Inputs(kCondPlain, d);
          in(CI::FoulingExt) = c.fouling;
          in(CI::FindTdew) = search ? 1.0f : 0.0f;
          // The search holds the entered outlet in its passes: it is rated at the duty's own outlet.
          if (search) in(CI::wTu) = static_cast<vb::Single>(c.duty.wTu);
          Rate(in, check, method);
          ASSERT_TRUE(lngErr == 0 || lngErr == st::kBlockingCheck) << lngErr << ": " << sErrMsg;
          for (const char* code : {"W5555", "W0545", "W5537"}) EXPECT_FALSE(CondHas(sErrMsg, code)) << sErrMsg;
          if (!CondHas(sErrMsg, "W0562")) continue;
          ++jumps;
          ASSERT_FALSE(CondIsNA(out(CO::QCalc))) << sErrMsg;
          const double qA = out(CO::QCalc), tA = out(CO::wTuCalc);
          if (!search) {
            if (!outletA) outletA = tA;
            EXPECT_NEAR(tA, *outletA, 1e-3) << "one block A from every start";
          }
          // W0562 quotes block A's capacity as the side reported, and the other side's.
          const size_t at = sErrMsg.find("W0562_");
          const double side = std::stod(sErrMsg.substr(at + 6));
          EXPECT_NEAR(side, qA, 0.6) << sErrMsg;
          const double other = std::stod(sErrMsg.substr(sErrMsg.find('_', at + 6) + 1));
          EXPECT_GT(std::abs(other - side), 0) << sErrMsg;
          const double perKelvin = std::abs(SecondaryDuty(d.wMV, d.wTi + 1, d.wTi));
          const double heat = SecondaryDuty(d.wMV, tA, d.wTi);
          if (lngErr == 0) {
            EXPECT_NEAR(heat, qA, perKelvin * tol + 0.001 * qA) << "block A a state: " << sErrMsg;
            EXPECT_GT(tA, d.wTi);
            EXPECT_LT(tA, out(CO::rXi));
          } else {
            ASSERT_EQ(sErrMsg.rfind("W5590_", 0), 0u) << sErrMsg;
            ExpectBalanceStop(d, check);
          }
        }
      }
  EXPECT_GT(jumps, 0) << "the table reaches the jump";
}

}  // namespace
