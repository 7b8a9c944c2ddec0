// The outlet-temperature search of the heated-side tube ratings, driven with zone models of its own
// on a secondary fluid whose properties the user gives (1000 kg/m3, 4000 J/(kg K), 0.002 m3/s:
// 8 kW/K) between an inlet at 30 degC and a vapour inlet at 60 degC: it settles where the zones'
// duty and the fluid's heat balance agree from every start, keeps every trial inside the range,
// looks below a trial the model refuses, reports the warnings of the evaluation it settles on, and
// gives up by its rule where no outlet balances.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "EvapTestSupport.h"
#include "OutletIteration.h"
#include "engine_common/ST_mERROR.h"

namespace {

using namespace morvi_test;
using morvi::IterateOutletTemperature;
using morvi::OutletEndRule;
using morvi::OutletIterationInput;

constexpr double kCapacityRate = 1000 * 4000 * 0.002;  // W/K
constexpr double kInlet = 30, kVapourInlet = 60;

// A condenser at 45 degC with UA 10 kW/K on the mean water temperature: Q = UA (45 - (30 + t) / 2),
// balanced where Q = C (t - 30).
constexpr double kUA = 10000;
double Condenser(double t) { return kUA * (45 - (kInlet + t) / 2); }
const double kCondenserRoot = kInlet + kUA * 15 / (kCapacityRate + kUA / 2);

// A desuperheater whose coefficient grows with the vapour flow that the duty carried to t needs:
// UA = 2 kW/K + 60 W/K per kW carried, against a logarithmic mean between vapour 60 -> 45 degC
// and the water. Its computed outlet first rises with t (the flow grows faster than the mean
// difference falls), then falls: the residual peaks a few K above the inlet.
double Desuperheater(double t) {
  const double carried = kCapacityRate * (t - kInlet);
  const double d1 = kVapourInlet - t, d2 = 45 - kInlet;
  const double lmtd = std::abs(d1 - d2) < 1e-9 ? d1 : (d1 - d2) / std::log(d1 / d2);
  return (2000 + 0.06 * carried) * lmtd;
}

class OutletIteration : public EngineTest {
 protected:
  void SetUp() override {
    UseStandIn([](st::PhysPropCode, vb::Single, vb::Single, vb::Single, vb::Integer) {
      ADD_FAILURE() << "a user fluid needs no property component";
      return 0.0;
    });
    sec.RhoSec = 1000;
    sec.CpSec = 4000;
    in.Q = 100000;
    in.wTi = kInlet;
    in.wTu = 40;
    in.wTuMax = kVapourInlet;
    in.wMV = 0.002;
    in.brineCode = 9999;
    in.TolwTu = 0.01;
    in.endRule = OutletEndRule::StopUnlessSettled;
  }

  // The search with `duty` as the zones; every trial is recorded and must lie inside the range.
  morvi::OutletIterationResult Iterate(const std::function<std::optional<double>(double)>& duty) {
    lngErr = 0;
    sErrMsg.clear();
    stopped = false;
    trials.clear();
    const morvi::OutletEvaluation evaluate = [&](int, double t) {
      trials.push_back(t);
      EXPECT_GT(t, in.wTi);
      EXPECT_LT(t, in.wTuMax);
      return duty(t);
    };
    try {
      return IterateOutletTemperature(*engine, in, sec, {lngErr, sErrMsg}, evaluate);
    } catch (const st::StatusStop&) {
      stopped = true;
      return {};
    }
  }
  // The reported outlet lies within the tolerance of the root, and the duty is the one the secondary
  // fluid carries to the computed outlet.
  void ExpectSettledAt(const morvi::OutletIterationResult& r, double root) {
    ASSERT_FALSE(stopped) << sErrMsg;
    EXPECT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_NEAR(r.assumed, root, in.TolwTu);
    EXPECT_NEAR(r.duty, kCapacityRate * (r.computed - kInlet), 1e-3 * r.duty);
    EXPECT_EQ(sErrMsg.find("W0545"), std::string::npos) << sErrMsg;
  }

  st::FluidProperties sec;
  OutletIterationInput in;
  bool stopped = false;
  std::vector<double> trials;
};

// The root of the desuperheater, by halving the sign change of its residual.
double DesuperheaterRoot() {
  double lo = kInlet + 1e-9, hi = kVapourInlet - 1e-9;
  for (int i = 0; i < 200; ++i) {
    const double m = (lo + hi) / 2;
    (kInlet + Desuperheater(m) / kCapacityRate - m > 0 ? lo : hi) = m;
  }
  return (lo + hi) / 2;
}

// From every start, inside the range or outside it, on both sides of the balance and on the rising
// part of the desuperheater's residual, and whatever slope its first step assumes, the search settles at the same outlet, within the tolerance
// of the root, in a few evaluations.
TEST_F(OutletIteration, EveryStartSettlesAtTheSameBalance) {
  struct Zones {
    const char* name;
    double (*duty)(double);
    double root;
  };
  const Zones zones[] = {{"condenser", Condenser, kCondenserRoot}, {"desuperheater", Desuperheater, DesuperheaterRoot()}};
  for (const Zones& z : zones)
  for (double firstSlope : {0.0, 0.5}) {
    in.firstSlope = firstSlope;
    for (double start : {10.0, 30.0, 30.01, 30.5, 31.0, 33.0, 36.0, 41.0, 46.0, 55.0, 59.9, 60.0, 80.0}) {
      SCOPED_TRACE(std::string(z.name) + " from " + std::to_string(start) + ", first slope " +
                   std::to_string(firstSlope));
      in.wTu = start;
      const auto r = Iterate([&](double t) { return z.duty(t); });
      ExpectSettledAt(r, z.root);
      EXPECT_LE(r.evaluations, 15);
    }
  }
}

TEST_F(OutletIteration, WithoutTheBalanceTheEnteredOutletIsHeld) {
  in.balance = false;
  const auto r = Iterate([&](double t) {
    EXPECT_EQ(t, in.wTu);
    return 70000.0;
  });
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(trials.size(), 1u);
  EXPECT_EQ(r.computed, in.wTu);
  EXPECT_EQ(r.assumed, in.wTu);
  EXPECT_EQ(r.duty, 70000);
}

// A model that cannot pass the flow of a trial above `limit`, in each way a trial can be refused:
// no duty with its stop in the status pair, a stop thrown by a check of its zones, or a duty of zero
// or less (no state of a heated secondary fluid: the search's own W5558 at that outlet). Below the
// balance the refusals only steer the search, and nothing of them is left; above it the balance
// lies beyond what the model passes, and the rating stops with the refusal.
TEST_F(OutletIteration, ARefusedTrialSendsTheSearchBelowIt) {
  enum class Refusal { NoDuty, ThrownCheck, NoHeat, NegativeDuty };
  struct Case {
    double limit, start;
    bool rates;
  };
  for (Refusal how : {Refusal::NoDuty, Refusal::ThrownCheck, Refusal::NoHeat, Refusal::NegativeDuty})
  for (const Case& c : {Case{45, 58, true}, Case{42, 40, true}, Case{36, 55, false}, Case{36, 31, false},
                        Case{36, 30.0001, false}}) {
    SCOPED_TRACE("refusal " + std::to_string(static_cast<int>(how)) + ", limit " + std::to_string(c.limit) +
                 ", start " + std::to_string(c.start));
    in.wTu = c.start;
    const auto r = Iterate([&](double t) -> std::optional<double> {
      if (t < c.limit) return Condenser(t);
      switch (how) {
        case Refusal::NoHeat: return 0.0;
        case Refusal::NegativeDuty: return -6186.0;
        default: break;
      }
      lngErr = st::kBlockingCheck;
      sErrMsg = "W5610_" + std::to_string(static_cast<int>(t * 1000)) + "_1000_17/";
      if (how == Refusal::ThrownCheck) throw st::StatusStop();
      return std::nullopt;
    });
    if (c.rates) {
      ExpectSettledAt(r, kCondenserRoot);
      EXPECT_EQ(sErrMsg, "");
      continue;
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(lngErr, st::kBlockingCheck);
    const std::string code = how == Refusal::NoHeat || how == Refusal::NegativeDuty ? "W5558_" : "W5610_";
    ASSERT_EQ(sErrMsg.rfind(code, 0), 0u) << sErrMsg;
    // The refusal reported is that of a trial at the edge of what the model passes.
    const double at = std::stod(sErrMsg.substr(6)) / (code == "W5558_" ? 1 : 1000);
    EXPECT_NEAR(at, c.limit, 0.01);
  }
}

// A fault in a trial (a run-time or property error) is no refusal: it ends the search at once with
// its status, as does a check where the outlet is held.
TEST_F(OutletIteration, AFaultOrAStopAtAHeldOutletEndsTheSearch) {
  struct Case {
    const char* name;
    vb::Long err;
    bool balance;
  };
  const Case cases[] = {{"a run-time error", 6, true}, {"a property error", 1020, true},
                        {"a check at the held outlet", st::kBlockingCheck, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    in.balance = c.balance;
    in.wTu = 50;
    Iterate([&](double t) -> std::optional<double> {
      if (t < 45) return Condenser(t);
      lngErr = c.err;
      sErrMsg = "fault";
      throw st::StatusStop();
    });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(trials.size(), 1u);
    EXPECT_EQ(lngErr, c.err);
    EXPECT_EQ(sErrMsg, "fault");
  }
}

// Warnings that the zones raise at trials far from the balance are not the rating's: the list holds
// those of the evaluation settled on, after the ones it held before the search.
TEST_F(OutletIteration, TheListHoldsTheWarningsOfTheEvaluationReported) {
  for (double start : {30.5, 50.0}) {
    SCOPED_TRACE(start);
    in.wTu = start;
    const auto r = Iterate([&](double t) {
      if (t < 35) sErrMsg += "W0505_1_2_18/";             // a thin flow at a trial near the inlet
      if (std::abs(t - kCondenserRoot) < 1) sErrMsg += "W0542_-1E+35_-1E+35_18/";  // at the balance
      return Condenser(t);
    });
    ExpectSettledAt(r, kCondenserRoot);
    EXPECT_EQ(sErrMsg, "W0542_-1E+35_-1E+35_18/");
  }
}

// Zones whose duty jumps across the balance have no outlet that balances: the bracket closes on the
// jump (at 41 degC here), and the end rule decides. The heat-pump rule reports the side of the jump
// nearer its balance, rated again where the last evaluation lay on the other side, with W0562
// quoting the duties of that side and of the other: the same state from every start, and no stop
// (whether it is a state the caller's final check judges from its residual). The desuperheater's
// rule reports the last evaluation with W0545.
TEST_F(OutletIteration, WhereTheDutyJumpsAcrossTheBalanceTheEndRuleDecides) {
  struct Case {
    const char* name;
    OutletEndRule rule;
    double below, above;  // K of computed outlet above 41 degC below the jump, and below it above
  };
  const Case cases[] = {
      {"the side below the jump nearer its balance", OutletEndRule::StopUnlessSettled, 0.012, 0.03},
      {"the side above the jump nearer its balance", OutletEndRule::StopUnlessSettled, 0.03, 0.012},
      {"a jump of kelvins", OutletEndRule::StopUnlessSettled, 2.5, 2},
      {"the warning rule reports the last evaluation", OutletEndRule::WarnAtLimit, 2, 2},
  };
  for (const Case& c : cases) {
    in.endRule = c.rule;
    const auto duty = [&](double t) { return kCapacityRate * (11 + (t < 41 ? c.below : -c.above)); };
    std::optional<double> first;
    for (double start : {31.0, 40.99, 41.01, 47.0, 59.0}) {
      SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(start));
      in.wTu = start;
      const auto r = Iterate(duty);
      ASSERT_FALSE(stopped) << sErrMsg;
      EXPECT_EQ(lngErr, 0);
      EXPECT_LE(trials.size(), static_cast<size_t>(morvi::kMaxOutletEvaluations) + 1);
      EXPECT_EQ(r.evaluations, static_cast<int>(trials.size()));
      EXPECT_NEAR(trials.back(), 41, 1e-4);
      // The state reported is the last evaluation's: its duty carries the fluid to its computed outlet.
      EXPECT_EQ(r.duty, duty(trials.back()));
      EXPECT_NEAR(r.duty, kCapacityRate * (r.computed - kInlet), 1e-3 * r.duty);
      EXPECT_NEAR(r.assumed, (trials.back() + r.computed) / 2, 1e-9);
      if (c.rule == OutletEndRule::WarnAtLimit) {
        EXPECT_EQ(sErrMsg, "W0545_-1E+35_-1E+35_18/");
        continue;
      }
      const bool belowNearer = c.below <= c.above;
      EXPECT_EQ(trials.back() < 41, belowNearer);
      EXPECT_NEAR(r.computed, belowNearer ? 41 + c.below : 41 - c.above, 1e-3);
      const double near = kCapacityRate * (11 + (belowNearer ? c.below : -c.above));
      const double other = kCapacityRate * (11 + (belowNearer ? -c.above : c.below));
      EXPECT_EQ(sErrMsg, "W0562_" + st::Figure(near, 0) + "_" + st::Figure(other, 0) + "_41/");
      // One state from every start.
      if (!first) first = r.assumed;
      EXPECT_NEAR(r.assumed, *first, 1e-4);
    }
  }
}

// Where no side of a jump is a state (a tolerance of zero is met nowhere), the evaluations run out
// and the heat-pump rule stops with W5555. Before the stop the caller receives the last evaluation,
// the state it reports; a check of its own on that state stops the rating first, with its own entry.
TEST_F(OutletIteration, WhereNoSideIsAStateTheCallerReportsTheLastEvaluationBeforeTheStop) {
  in.TolwTu = 0;
  for (bool checkStops : {false, true}) {
    SCOPED_TRACE(checkStops ? "the caller's check stops" : "the caller's check passes");
    morvi::OutletIterationResult reported;
    in.reportUnsettled = [&](const morvi::OutletIterationResult& last) {
      reported = last;
      if (checkStops) st::EngineStatus{lngErr, sErrMsg}.Block("W5534_0.62_1_16/");
    };
    Iterate([&](double t) { return kCapacityRate * (11 + (t < 41 ? 2 : -2)); });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(sErrMsg, checkStops ? "W5534_0.62_1_16/" : "W5555_-1E+35_-1E+35_18/");
    EXPECT_NEAR(reported.assumed, (trials.back() + reported.computed) / 2, 1e-9);
    EXPECT_EQ(reported.evaluations, static_cast<int>(trials.size()));
    EXPECT_NEAR(reported.duty, kCapacityRate * (reported.computed - kInlet), 1e-3 * reported.duty);
  }
}

// The rule for an entered start, between an inlet at 30 and a bound at 50 (or none).
TEST(OutletStartRange, AStartOutsideTakesTheMiddleOfTheRange) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double start, bound, expected;
  };
  const Case cases[] = {
      {"inside: kept", 44, 50, 44},
      {"at the inlet", 30, 50, 40},
      {"below the inlet", 12, 50, 40},
      {"at the bound", 50, 50, 40},
      {"above the bound", 290, 50, 40},
      {"no bound, below the inlet: as far above it", 25, kNone, 35},
      {"no bound, at the inlet: 1 K above it", 30, kNone, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(morvi::KeepStartInRange(c.start, 30, c.bound), c.expected);
  }
}

}  // namespace
