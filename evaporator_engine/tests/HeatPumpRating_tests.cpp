// The heat-pump condenser rating by name (MakeCondRatingNEW and the older MakeCondRating) on the two
// fixture shells of the evaporator tests (plain and microfin tubes), rated with the property
// component of the program folder and the heat-pump check values the program ships: the balances
// close, the temperatures are ordered, the rating moves the right way with duty, flow, surface and
// fouling, every way out leaves the slots and the list it should, and the older policy differs
// from the newer one only where it is meant to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "HeatPumpSupport.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/format.h"

namespace {

using namespace morvi_test;
namespace I = morvi::EvapRatingIn;
namespace K = morvi::EvapRatingCheck;
namespace O = morvi::EvapRatingOut;

constexpr auto Has = CondHas;
int Entries(const std::string& list) { return static_cast<int>(std::count(list.begin(), list.end(), '/')); }

class HeatPumpRating : public HeatPumpTest {};

// ---- The duties on both models ---------------------------------------------------------------------

TEST_F(HeatPumpRating, BalancesCloseAndTemperaturesAreOrdered) {
  const auto single = [](double x) { return 2e-6 * std::abs(x) + 1e-3; };
  for (const char* model : {kCondPlain, kCondMicrofin}) {
    for (const CondDuty& d : {kCondR134aWater, kCondR407CWater, kCondR410AWater, kCondR134aGlycol}) {
      SCOPED_TRACE(std::string(model) + ", " + d.name);
      Fluids(d);
      auto in = Inputs(model, d);
      const auto check = Checks();
      Rate(in, check);
      ASSERT_EQ(lngErr, 0) << sErrMsg;

      // Energy: the secondary fluid takes what both zones give, and the refrigerant flow carries it.
      const double q = out(O::QCalc);
      const double secondary = out(O::UserFluidDensity) * out(O::UserFluidCp) * d.wMV * (out(O::wTuCalc) - d.wTi);
      EXPECT_NEAR(secondary, q, 0.01 * q);
      EXPECT_NEAR(out(O::rMFR) * CondEnthalpyDrop(d.refrigerant, d.tdew, d.superheat, d.subcooling), q, 0.02 * q);
      EXPECT_NEAR(q, out(O::Res58) + out(O::Res14), single(q));
      EXPECT_NEAR(out(O::rDP), out(O::Res39) + out(O::Res45), single(out(O::rDP)));
      EXPECT_NEAR(out(O::K), q / ((out(O::Res17) + out(O::Res57)) * out(O::DTML)), single(out(O::K)));

      // Temperatures: the water is heated and leaves below the start of condensation, which is not
      // above the pass's dew temperature (a few mK of the pressure drop's saturation shift allowed);
      // condensation ends below its start, by about the glide for the zeotrope; the liquid leaves
      // subcooled, above the water inlet; the boundary water lies between inlet and outlet.
      const double tOut = out(O::wTuCalc), tStart = out(O::rXi), tEnd = out(O::rTstart);
      EXPECT_GT(tOut, d.wTi);
      EXPECT_LT(tOut, tStart);
      EXPECT_LE(tStart, out(O::rTdew) + 0.05);
      EXPECT_LE(tEnd, tStart);
      if (d.refrigerant == kR407C) {
        EXPECT_GT(tStart - tEnd, 3.5);
        EXPECT_LT(tStart - tEnd, 6.5);
      } else {
        EXPECT_LT(tStart - tEnd, 1.0);
      }
      EXPECT_GT(tEnd - d.subcooling, d.wTi);
      const double tol = check(K::TolwTu);
      EXPECT_GE(out(O::Res19), d.wTi - tol);
      EXPECT_LE(out(O::Res19), tOut + tol);

      // Water 10 K below the dew temperature: no dry zone, condensation over the whole path, the
      // boundary water the one at the refrigerant inlet end (the outlet, within the tolerance).
      for (int s = O::Res14; s <= O::Res18; ++s) EXPECT_EQ(out(s), 0) << "slot " << s;
      EXPECT_NEAR(out(O::Res57), in(I::NT) * in(I::LT) * in(I::SintM), single(out(O::Res57)));
      EXPECT_NEAR(out(O::Res19), tOut, tol);

      // Block B meets the duty within the search tolerance (twice it after W0544).
      const double tolTdew = check(K::TolTdew) * (Has(sErrMsg, "W0544") ? 2 : 1);
      EXPECT_LE(std::abs(out(O::Res63Match)), tolTdew);
      EXPECT_NEAR(out(O::QCalcMatch), d.Q, 0.01 * tolTdew * d.Q + 1);
      EXPECT_EQ(out(O::wTuCalcMatch), in(I::wTu)) << "the search holds the entered outlet";

      // Magnitudes of a 130 kW class model.
      EXPECT_GT(out(O::K), 400);
      EXPECT_LT(out(O::K), 4000);
      EXPECT_GT(out(O::rVel), 0.5);
      EXPECT_LT(out(O::rVel), 15);

      // The echo slots hold the inputs, the refrigerant connections in reverse order.
      EXPECT_TRUE(CondSameBits(out(O::RefConnIn), in(I::refout)));
      EXPECT_TRUE(CondSameBits(out(O::RefConnOut), in(I::refin)));
      struct Run {
        int outFirst, outLast, inFirst;
      };
      for (const Run& r : {Run{131, 132, 99}, Run{134, 142, 25}, Run{143, 143, 35}, Run{146, 148, 39},
                           Run{149, 152, 43}, Run{153, 181, 48}, Run{182, 202, 78}})
        for (int s = r.outFirst; s <= r.outLast; ++s)
          EXPECT_TRUE(CondSameBits(out(s), in(s - r.outFirst + r.inFirst))) << "echo slot " << s;
      EXPECT_TRUE(CondSameBits(out(O::BrineMaxFlowRate), check(K::WMAX)));
      for (int s : {0, 9, 11, 133, 203, 204, 205, 206, 207, 212, 215}) EXPECT_TRUE(CondIsNA(out(s))) << "slot " << s;
      for (int s : {27, 38, 86, 97, 213, 214}) EXPECT_FALSE(CondIsNA(out(s))) << "slot " << s;
    }
  }
}

// Water heated to within 2 K of the dew temperature by vapour entering 40 K superheated: the
// microfin bore's vapour film keeps the wall dry for the first part of a tube.
TEST_F(HeatPumpRating, HotVapourAgainstWarmWaterCoolsDryFirst) {
  Fluids(kCondDryZone);
  auto in = Inputs(kCondMicrofin, kCondDryZone);
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(out(O::Res18), 0);
  EXPECT_LT(out(O::Res18), in(I::LT));
  EXPECT_GT(out(O::Res14), 0);
  EXPECT_GT(out(O::CorrHeatFlux), out(O::rXi));  // the dry zone ends above the start of condensation
  EXPECT_LT(out(O::CorrHeatFlux), kCondDryZone.tdew + kCondDryZone.superheat);
  // Counter-current, the water passes the boundary before it leaves the dry zone's end.
  EXPECT_LT(out(O::Res19), out(O::wTuCalc));
  EXPECT_NEAR(out(O::QCalc), out(O::Res58) + out(O::Res14), 1);
  EXPECT_NEAR(out(O::Res57) + out(O::Res17), in(I::NT) * in(I::LT) * in(I::SintM), 1e-3);
}

// ---- Trends ------------------------------------------------------------------------------------------

TEST_F(HeatPumpRating, CondensingTemperatureFoundRisesWithTheRequiredDuty) {
  Fluids(kCondR134aWater);
  double previous = -1e9;
  for (double q : {110000.0, 130000.0, 150000.0}) {
    auto in = Inputs(kCondMicrofin, kCondR134aWater);
    in(I::Q) = static_cast<vb::Single>(q);
    in(I::wMV) = static_cast<vb::Single>(q / 130000 * kCondR134aWater.wMV);
    Rate(in);
    ASSERT_EQ(lngErr, 0) << q << ": " << sErrMsg;
    EXPECT_GT(out(O::rTdewMatch), previous) << q;
    previous = out(O::rTdewMatch);
  }
}

TEST_F(HeatPumpRating, CapacityAtTheEnteredTemperatureMovesTheRightWay) {
  Fluids(kCondR134aWater);
  const auto rate = [&](const char* model, auto change) {
    auto in = Inputs(model, kCondR134aWater);
    in(I::FindTdew) = 0;
    change(in);
    Rate(in);
    EXPECT_EQ(lngErr, 0) << sErrMsg;
    return static_cast<double>(out(O::QCalc));
  };
  const auto none = [](com::Array<vb::Single>&) {};
  const double base = rate(kCondPlain, none);
  EXPECT_GT(rate(kCondPlain, [](auto& in) { in(I::wMV) = 0.0045f; }), base);
  EXPECT_GT(rate(kCondPlain, [](auto& in) { in(I::NT) = 120; }), base);
  EXPECT_LT(rate(kCondPlain, [](auto& in) { in(I::FoulingExt) = 0.0002f; }), base);
  EXPECT_LT(rate(kCondPlain, [](auto& in) { in(I::FoulingInt) = 0.0001f; }), base);
  EXPECT_GT(rate(kCondMicrofin, none), base);
}

// ---- Ways out and the cases of the search ------------------------------------------------------------

// Slots of the header, block A, its shell side, block B and the echo.
const std::vector<int> kHeader = {1, 2, 3, 6, 7, 8, 10, 12, 13, 216};
const std::vector<int> kBlockA = {14, 18, 22, 26, 39, 52, 59, 62, 65, 72, 208, 210};
const std::vector<int> kShellA = {27, 38, 214};
const std::vector<int> kBlockB = {73, 77, 85, 98, 111, 120, 121, 124, 130, 209, 211};
const std::vector<int> kShellB = {86, 97, 213};
const std::vector<int> kEcho = {131, 144, 150, 202};

TEST_F(HeatPumpRating, EachWayOutWithItsSlotsAndList) {
  using A = com::Array<vb::Single>;
  struct Case {
    const char* name;
    const char* model;
    const CondDuty* duty;
    void (*change)(A& in, A& check);
    vb::Long err;
    std::vector<const char*> codes;  // in the list, in this order
    bool header, blockA, shellA, blockB, echo;
    std::vector<const char*> absent = {};  // not in the list
  };
  // Co-current flow needs a single refrigerant pass; its vapour runs slower than the shipped lowest
  // velocity, which these cases lower.
  const Case cases[] = {
      {"three shell passes", kCondPlain, &kCondR134aWater, [](A& in, A&) { in(I::NPBRINE) = 3; }, 500000, {"W5526"},
       false, false, false, false, false},
      // The search rates the model at the lowest dew temperature whose liquid leaves warmer than the
      // outlet beside it, where it still exceeds the duty: it stops there, block B reporting that
      // pass.
      {"co-current, a required duty the model meets far below", kCondMicrofin, &kCondR134aWater,
       [](A& in, A& c) {
         in(I::NPRef) = 1, in(I::FlowArrangement) = 0, in(I::Q) = 60000, in(I::rTdew) = 50, c(K::MinVapVel) = 0.2f;
       },
       500000, {"W5547"}, true, true, false, true, false},
      {"co-current, water leaving beside the subcooled liquid", kCondMicrofin, &kCondR134aWater,
       [](A& in, A& c) {
         in(I::NPRef) = 1, in(I::FlowArrangement) = 0, in(I::FindTdew) = 0, in(I::wMV) = 0.0015f,
         c(K::MinVapVel) = 0.2f;
       },
       0, {"W0546"}, true, true, true, false, true},
      // The shell side of the fixture runs below the pressure-drop range: block B's check warns W0802;
      // without block B there is no such check.
      {"no search", kCondPlain, &kCondR134aWater, [](A& in, A&) { in(I::FindTdew) = 0; }, 0, {}, true, true, true,
       false, true, {"W0802"}},
      {"a negative search switch searches", kCondPlain, &kCondR134aWater, [](A& in, A&) { in(I::FindTdew) = -1; }, 0,
       {"W0802"}, true, true, true, true, true},
      // A duty the model meets only where the water held at its outlet comes so close to the start of
      // condensation that no F exists for the zeotrope's glide: found after several passes, a stop.
      {"a search ending beyond the reach of F", kCondPlain, &kCondR407CWater,
       [](A& in, A& c) { in(I::Q) = 5000, c(K::MinVapVel) = 0.01f; }, 500000, {"W5802"}, true, true, false, true,
       false},
      {"a wall tolerance too small to meet", kCondMicrofin, &kCondR134aWater,
       [](A& in, A& c) { in(I::FindTdew) = 0, c(K::TolWallT) = 1e-12f; }, 0, {"W0542"}, true, true, true, false,
       true},
      {"R448A", kCondPlain, &kCondR134aWater, [](A& in, A&) { in(I::RefCode) = kR448A; }, 0, {"W0045"}, true, true,
       true, true, true},
      // No evaluation meets a negative tolerance: the outlet search closes its bracket on the balance
      // and gives up with W5555, block A reporting the last evaluation; a velocity of that state
      // outside the range stops the rating first, quoting it.
      {"an outlet tolerance no evaluation meets", kCondPlain, &kCondR134aWater,
       [](A& in, A& c) { in(I::FindTdew) = 0, c(K::TolwTu) = -1; }, 500000, {"W5555"}, true, true, false, false,
       false},
      // No pass meets a duty tolerance of a billionth of a per cent: the search gives up after eleven
      // passes with W5554, block B reporting the last pass; a velocity of that state outside the
      // range stops the rating first, quoting it.
      {"a duty tolerance no pass meets", kCondPlain, &kCondR134aWater, [](A&, A& c) { c(K::TolTdew) = 1e-9f; },
       500000, {"W5554"}, true, true, false, true, false},
      {"a duty tolerance no pass meets, and a velocity above the range", kCondPlain, &kCondR134aWater,
       [](A&, A& c) { c(K::TolTdew) = 1e-9f, c(K::MaxVapVel) = 1; }, 500000, {"W5535"}, true, true, false, true,
       false},
      {"an outlet tolerance no evaluation meets, and a velocity below the range", kCondPlain, &kCondR134aWater,
       [](A& in, A& c) { in(I::FindTdew) = 0, c(K::TolwTu) = -1, c(K::MinVapVel) = 14; }, 500000, {"W5534"}, true,
       true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CondDuty d = *c.duty;
    if (std::string(c.name) == "R448A") d.refrigerant = kR448A;
    Fluids(d);
    auto in = Inputs(c.model, d);
    auto check = Checks();
    c.change(in, check);
    Rate(in, check);
    EXPECT_EQ(lngErr, c.err) << sErrMsg;
    size_t at = 0;
    for (const char* code : c.codes) {
      const size_t found = sErrMsg.find(std::string(code) + "_", at);
      EXPECT_NE(found, std::string::npos) << code << " in order: " << sErrMsg;
      if (found != std::string::npos) at = found;
    }
    for (const char* code : c.absent) EXPECT_FALSE(Has(sErrMsg, code)) << code << ": " << sErrMsg;
    if (c.err == 500000) { EXPECT_EQ(Entries(sErrMsg), static_cast<int>(c.codes.size())) << sErrMsg; }
    // A velocity stop quotes the velocity of the block the rating reports.
    for (const char* code : {"W5534", "W5535"})
      if (Has(sErrMsg, code)) {
        EXPECT_EQ(sErrMsg.rfind(code + ("_" + st::Figure(out(c.blockB ? O::rVelMatch : O::rVel))) + "_", 0),
                  0u)
            << sErrMsg;
      }
    for (int s : {4, 5, 81}) EXPECT_FALSE(CondIsNA(out(s))) << "slot " << s;
    const auto written = [&](const std::vector<int>& slots, bool expected) {
      for (int s : slots) EXPECT_EQ(!CondIsNA(out(s)), expected) << "slot " << s;
    };
    written(kHeader, c.header);
    written(kBlockA, c.blockA);
    written(kShellA, c.shellA);
    written(kBlockB, c.blockB);
    written(kShellB, c.blockB && c.shellA);
    written(kEcho, c.echo);
    if (!c.header) {
      for (int s = 0; s <= O::kUpper; ++s)
        if (s != 4 && s != 5 && s != 81) { EXPECT_TRUE(CondIsNA(out(s))) << "slot " << s; }
    }
  }
}

// A small water flow entered to leave within 1 K of the dew temperature: at that outlet the dry zone
// has no boundary more than 1 K above the dew temperature (W5551), so the outlet search looks below
// it, and balances where the desuperheating heats the water 1 K above the start of condensation.
// There the mean difference of the whole model has a negative end: from every start the rating stops
// with W5585 quoting that end of the state reported (its start of condensation, slot 59, and its
// outlet, slot 22) and the entries to change, not with the check of a trial (which it did from a
// start of 44 degC).
TEST_F(HeatPumpRating, ABalanceAboveTheStartOfCondensationStopsWithItsOwnEnd) {
  Fluids(kCondR134aWater);
  auto in = Inputs(kCondMicrofin, kCondR134aWater);
  auto check = Checks();
  in(I::FindTdew) = 0, in(I::wMV) = 0.0005f, in(I::Q) = 30000, check(K::MaxDiffTu) = 0.5f;
  check(K::MinVapVel) = 0.05f;
  double first = 0;
  for (vb::Single start : {30.001f, 33.0f, 38.0f, 42.0f, 44.0f}) {
    SCOPED_TRACE(start);
    in(I::wTu) = start;
    Rate(in, check);
    EXPECT_EQ(lngErr, 500000) << sErrMsg;
    ASSERT_EQ(sErrMsg.rfind("W5585_", 0), 0u) << sErrMsg;
    EXPECT_EQ(Entries(sErrMsg), 1) << sErrMsg;
    const double condensing = std::stod(sErrMsg.substr(6));
    const double outlet = std::stod(sErrMsg.substr(sErrMsg.find('_', 6) + 1));
    EXPECT_NEAR(condensing, out(O::rXi), 0.006) << sErrMsg;
    EXPECT_NEAR(outlet, out(O::wTuCalc), 0.006) << sErrMsg;
    const double end = condensing - outlet;
    EXPECT_LE(end, 0) << sErrMsg;
    // One state from every start, to the outlet search's tolerance (and the list's two decimals).
    if (first == 0) first = end;
    EXPECT_NEAR(end, first, check(K::TolwTu) + 0.005);
  }
}

// The velocity range holds for the state the rating reports, not only for the vapour of the set-up
// (the required duty at the entered dew temperature): block B at the dew temperature found, or block
// A without a search. A search that condenses higher finds a denser vapour, slower than the set-up's,
// so the minimum binds there; one that condenses lower, the maximum. Each duty is rated once with a
// wide range, then with the binding limit at its listed velocity (two decimals: passes, the
// list consistent with the check) and one hundredth beyond it (a stop carrying that velocity).
TEST_F(HeatPumpRating, TheReportedVapourVelocityKeepsToTheRange) {
  struct Case {
    const char* name;
    double Q, tdew;
    bool search;
  };
  const Case cases[] = {
      {"110 kW, the search condensing higher", 110000, 42, true},
      {"130 kW, the search condensing higher", 130000, 42, true},
      {"150 kW, the search condensing higher", 150000, 42, true},
      {"110 kW, the search condensing lower", 110000, 55, true},
      {"150 kW, the search condensing lower", 150000, 55, true},
      {"130 kW without a search", 130000, 45, false},
  };
  Fluids(kCondR134aWater);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CondDuty d = kCondR134aWater;
    d.Q = c.Q;
    d.wMV = c.Q / 130000 * kCondR134aWater.wMV;
    d.tdew = c.tdew;
    auto in = Inputs(kCondMicrofin, d);
    in(I::FindTdew) = c.search ? 1.0f : 0.0f;
    auto wide = Checks();
    wide(K::MinVapVel) = 0.01f;
    wide(K::MaxVapVel) = 100;
    Rate(in, wide);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    const double v = out(c.search ? O::rVelMatch : O::rVel);
    const double listed = std::round(v * 100) / 100;
    const auto reference = out;
    // With a search the side the found dew temperature moves the velocity towards binds. Without
    // one, the model at the entered dew temperature gives more than the required duty here: its
    // vapour runs faster than the set-up's, and the maximum binds.
    if (c.search) {
      ASSERT_GT(std::abs(out(O::rTdewMatch) - c.tdew), 0.5) << "the search moved";
    } else {
      ASSERT_GT(out(O::QCalc), c.Q);
    }
    const bool minimumBinds = c.search && out(O::rTdewMatch) > c.tdew;
    const vb::Long limitSlot = minimumBinds ? K::MinVapVel : K::MaxVapVel;
    const double step = minimumBinds ? 0.01 : -0.01;

    auto atLimit = wide;
    atLimit(limitSlot) = static_cast<vb::Single>(listed);
    Rate(in, atLimit);
    EXPECT_EQ(lngErr, 0) << "limit " << listed << ": " << sErrMsg;
    for (int s : {O::QCalc, O::rVel, O::QCalcMatch, O::rVelMatch, O::rTdewMatch})
      EXPECT_TRUE(CondSameBits(out(s), reference(s))) << "slot " << s << ": the check changes no result";

    auto beyond = wide;
    beyond(limitSlot) = static_cast<vb::Single>(listed + step);
    Rate(in, beyond);
    EXPECT_EQ(lngErr, st::kBlockingCheck) << "limit " << listed + step;
    const std::string code = minimumBinds ? "W5534_" : "W5535_";
    EXPECT_EQ(sErrMsg.rfind(code + st::Figure(v) + "_", 0), 0u) << sErrMsg;
    EXPECT_EQ(Entries(sErrMsg), 1) << sErrMsg;
  }
}

// ---- The older policy ------------------------------------------------------------------------------

// Both methods on the same inputs: the older one differs only where it is meant to.
TEST_F(HeatPumpRating, TheOlderMethodDiffersOnlyByItsOwnPoints) {
  using A = com::Array<vb::Single>;
  struct Case {
    const char* name;
    const char* model;
    const CondDuty* duty;
    void (*change)(A& in, A& check);
    vb::Long errNew, errOld;
    std::vector<const char*> onlyNew, onlyOld;  // codes in one list and not in the other
    bool blockBOld;                            // block B in the older result
  };
  const Case cases[] = {
      {"a search that meets the duty", kCondPlain, &kCondR134aWater, [](A&, A&) {}, 0, 0, {"W0802"}, {}, true},
      {"R448A", kCondMicrofin, &kCondR134aWater, [](A& in, A&) { in(I::RefCode) = kR448A; }, 0, 0,
       {"W0045", "W0802"}, {}, true},
      // The older method lists the same stop of the search as a warning and rates without block B
      // (the newer stops).
      {"co-current, the next dew temperature at the subcooled outlet", kCondMicrofin, &kCondR134aWater,
       [](A& in, A& c) {
         in(I::NPRef) = 1, in(I::FlowArrangement) = 0, in(I::Q) = 60000, in(I::rTdew) = 50, c(K::MinVapVel) = 0.2f;
       },
       500000, 0, {}, {}, false},
      {"a search that misses its tolerance beyond twice it", kCondPlain, &kCondR134aWater,
       [](A&, A& c) { c(K::TolTdew) = 1e-6f; }, 500000, 0, {}, {"W0544"}, false},
      // The co-current subcooling warning of block A, on a small flow with the duty it carries: the
      // search runs into the liquid beside the outlet, where the newer method stops with its own
      // one-entry list and the older lists the warning of its first pass beside the search's end.
      {"a warning of the first pass and a search", kCondMicrofin, &kCondR134aWater,
       [](A& in, A& c) {
         in(I::NPRef) = 1, in(I::FlowArrangement) = 0, c(K::MinVapVel) = 0.2f;
         in(I::Q) *= 0.0015f / in(I::wMV), in(I::wMV) = 0.0015f;
       },
       500000, 0, {}, {"W0546"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CondDuty d = *c.duty;
    if (std::string(c.name) == "R448A") d.refrigerant = kR448A;
    Fluids(d);
    auto in = Inputs(c.model, d);
    auto check = Checks();
    c.change(in, check);
    Rate(in, check, "MakeCondRatingNEW");
    const vb::Long errNew = lngErr;
    const std::string listNew = sErrMsg;
    const com::Array<vb::Single> outNew = out;
    Rate(in, check, "MakeCondRating");
    EXPECT_EQ(errNew, c.errNew) << listNew;
    EXPECT_EQ(lngErr, c.errOld) << sErrMsg;
    for (const char* code : c.onlyNew) {
      EXPECT_TRUE(Has(listNew, code)) << code << ": " << listNew;
      EXPECT_FALSE(Has(sErrMsg, code)) << code << ": " << sErrMsg;
    }
    for (const char* code : c.onlyOld) {
      EXPECT_TRUE(Has(sErrMsg, code)) << code << ": " << sErrMsg;
      EXPECT_FALSE(Has(listNew, code)) << code << ": " << listNew;
    }
    // The older method never writes the Bell-Delaware velocities and the maximum flow.
    for (int s : {213, 214, 216}) EXPECT_TRUE(CondIsNA(out(s))) << "slot " << s;
    // Block A and the header are the same rating.
    for (int s = 1; s <= 72; ++s)
      if (!(s >= 27 && s <= 38)) { EXPECT_TRUE(CondSameBits(out(s), outNew(s))) << "slot " << s; }
    // The older method goes on to the shell side of block A in every case here.
    EXPECT_FALSE(CondIsNA(out(O::wDP)));
    EXPECT_EQ(!CondIsNA(out(O::rTdewMatch)), c.blockBOld);
    EXPECT_EQ(!CondIsNA(out(O::wDPMatch)), c.blockBOld);
    if (c.errNew == 0 && c.blockBOld) {
      for (int s = 0; s <= O::kUpper; ++s)
        if (s != 213 && s != 214 && s != 216) { EXPECT_TRUE(CondSameBits(out(s), outNew(s))) << "slot " << s; }
    } else if (c.errNew == 0) {
      EXPECT_FALSE(CondIsNA(outNew(O::rTdewMatch)));
    }
  }
}

// ---- Faults mended -----------------------------------------------------------------------------------

// The set kept from an evaporator rating is not a condensing set: a condenser rating asked to reuse
// it computes its own, and reuses that only for the same states.
TEST_F(HeatPumpRating, TheKeptSetIsReusedOnlyForTheSameCondensingStates) {
  Fluids(kCondR134aWater);
  auto in = Inputs(kCondPlain, kCondR134aWater);
  in(I::FindTdew) = 0;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const com::Array<vb::Single> fresh = out;

  // An evaporator rating of the same refrigerant leaves its evaporating set.
  auto evap = Inputs(kCondPlain, kCondR134aWater);
  evap(I::wTi) = 12, evap(I::wTu) = 7, evap(I::wMV) = 0.00477f, evap(I::Q) = 100000;
  evap(I::rTdew) = 2, evap(I::rDTsuph) = 5, evap(I::rTcdew) = 40, evap(I::Input22) = -1, evap(I::FindTdew) = 0;
  Rate(evap, rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "check_values.csv", K::kUpper), "MakeEvapRatingNEW");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  in(I::ReusePhysProp) = 1;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  for (int s = 0; s <= O::kUpper; ++s)
    if (s != O::ReusePhysProp) { EXPECT_TRUE(CondSameBits(out(s), fresh(s))) << "slot " << s; }

  // Another dew temperature with reuse on rates as a fresh rating there.
  in(I::rTdew) = 47;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const com::Array<vb::Single> reused = out;
  in(I::ReusePhysProp) = 0;
  Rate(in);
  for (int s = 0; s <= O::kUpper; ++s)
    if (s != O::ReusePhysProp) { EXPECT_TRUE(CondSameBits(reused(s), out(s))) << "slot " << s; }
  EXPECT_GT(out(O::QCalc), fresh(O::QCalc));  // a hotter condenser heats more
}

TEST_F(HeatPumpRating, FoulingBelowTheMinimumRatesAsTheMinimum) {
  Fluids(kCondR134aWater);
  auto in = Inputs(kCondPlain, kCondR134aWater);
  in(I::FindTdew) = 0;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const vb::Single atMinimum = out(O::QCalc);
  in(I::FoulingExt) = 0.000001f;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_TRUE(Has(sErrMsg, "W0017")) << sErrMsg;
  EXPECT_EQ(out(O::QCalc), atMinimum);
}

// With the polynomial option on, R134a takes its saturation values from the one-value routines; in
// this build they answer from the same component, so the rating is the same within Single rounding.
TEST_F(HeatPumpRating, ThePolynomialOptionRatesWithTheOneValueRoutines) {
  Fluids(kCondR134aWater);
  auto in = Inputs(kCondPlain, kCondR134aWater);
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const com::Array<vb::Single> direct = out;
  in(I::Poly) = 1;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  for (int s : {O::QCalc, O::rMFR, O::rXi, O::rTstart, O::rDP, O::rTdewMatch, O::QCalcMatch})
    EXPECT_NEAR(out(s), direct(s), 1e-5 * std::abs(direct(s)) + 1e-4) << "slot " << s;
}

// Condensing temperatures the property tables hold no state for: the rating blocks with the input
// check that refuses them, in both drivers, before any result of the model is written. Where the
// checks accept the entries but the tables hold no superheated vapour at them (R507, critical at
// 71 degC, 29.6 K above a dew temperature of 61.5 degC), the stop names the highest dew temperature
// they hold it at (W5559) instead of the component's error number with a routine's name.
TEST_F(HeatPumpRating, TemperaturesBeyondThePropertyTablesBlockWithTheirInputCheck) {
  constexpr vb::Long kR507 = 1007;
  struct Case {
    const char* what;
    vb::Long refrigerant;
    vb::Single tdew, superheat;
    const char* code;
  };
  const Case cases[] = {{"a dew temperature below the tables", kR134a, -150, 25, "W5015_-150.00_"},
                        {"a dew temperature above the critical one", kR134a, 500, 25, "W5830_500.00_"},
                        {"superheated vapour beyond the tables", kR507, 61.5f, 29.6f, "W5559_61.50_"}};
  for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(method) + ": " + c.what);
      CondDuty d = kCondR134aWater;
      d.refrigerant = c.refrigerant;
      d.superheat = c.superheat;
      Fluids(d);
      auto in = Inputs(kCondPlain, d);
      in(I::rTdew) = c.tdew;
      Rate(in, method);
      EXPECT_EQ(lngErr, 500000) << sErrMsg;
      EXPECT_EQ(sErrMsg.rfind(c.code, 0), 0u) << sErrMsg;
      // The highest dew temperature the tables hold the vapour at, as the search found it: 60 degC
      // as the message rounds it.
      if (c.refrigerant == kR507) {
        EXPECT_EQ(vb::Format(std::stod(sErrMsg.substr(sErrMsg.find('_', 6) + 1)), "0.00"), "60.00") << sErrMsg;
      }
      EXPECT_TRUE(CondIsNA(out(O::QCalc)));
    }
  }
}

// A run-time fault inside either method (here an output array too short for the slots it writes)
// comes back as the run time's error number with the method's name.
TEST_F(HeatPumpRating, ARunTimeFaultIsReportedUnderTheMethodsName) {
  Fluids(kCondR134aWater);
  for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"}) {
    SCOPED_TRACE(method);
    auto in = Inputs(kCondPlain, kCondR134aWater);
    auto check = Checks();
    com::Array<vb::Single> shortOut(0, 100);
    lngErr = -1;
    sErrMsg.clear();
    com::Call(*engine, method, in, check, shortOut, lngErr, sErrMsg);
    EXPECT_EQ(lngErr, 9) << sErrMsg;
    const std::string tail = "\r\nMakeCondRating";
    ASSERT_GE(sErrMsg.size(), tail.size()) << sErrMsg;
    EXPECT_EQ(sErrMsg.substr(sErrMsg.size() - tail.size()), tail) << sErrMsg;
  }
}

}  // namespace
