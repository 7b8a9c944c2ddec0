// The outlet-temperature iteration of the heated-side tube ratings, driven with zone models of its
// own on a secondary fluid whose properties the user gives (1000 kg/m3, 4000 J/(kg K), 0.002 m3/s:
// 8 kW/K): it settles where the zones' duty and the fluid's heat balance agree, keeps every trial
// above the inlet and below the other stream's inlet, and ends at its bound by its rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EvapTestSupport.h"
#include "OutletIteration.h"

namespace {

using namespace morvi_test;
using morvi::IterateOutletTemperature;
using morvi::OutletEndRule;
using morvi::OutletIterationInput;

constexpr double kCapacityRate = 1000 * 4000 * 0.002;  // W/K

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
    in.wTi = 30;
    in.wTu = 40;
    in.wMV = 0.002;
    in.brineCode = 9999;
    in.TolwTu = 0.01;
    in.endRule = OutletEndRule::StopUnlessSettled;
  }

  morvi::OutletIterationResult Iterate(const morvi::OutletEvaluation& evaluate) {
    lngErr = 0;
    sErrMsg.clear();
    try {
      return IterateOutletTemperature(*engine, in, sec, {lngErr, sErrMsg}, evaluate);
    } catch (const st::StatusStop&) {
      stopped = true;
      return {};
    }
  }

  st::FluidProperties sec;
  OutletIterationInput in;
  bool stopped = false;
};

TEST_F(OutletIteration, SettlesWhereTheZonesAndTheHeatBalanceAgree) {
  // A condenser at 45 degC with UA 10 kW/K on the mean water temperature: the balance gives
  // Q = UA (45 - (30 + t)/2) = C (t - 30), so t = 30 + UA 15 / (C + UA / 2).
  constexpr double UA = 10000;
  std::vector<double> assumedSeen;
  const auto r = Iterate([&](int, double, double assumed) {
    assumedSeen.push_back(assumed);
    return UA * (45 - (30 + assumed) / 2);
  });
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double t = 30 + UA * 15 / (kCapacityRate + UA / 2);
  EXPECT_NEAR(r.computed, t, in.TolwTu);
  EXPECT_NEAR(r.assumed, t, in.TolwTu);
  EXPECT_NEAR(r.duty, kCapacityRate * (r.computed - 30), 1e-3 * r.duty);
  EXPECT_LT(r.evaluations, 10);
  EXPECT_EQ(sErrMsg, "");
  for (double a : assumedSeen) EXPECT_GT(a, in.wTi);
}

TEST_F(OutletIteration, WithoutTheBalanceTheEnteredOutletIsHeld) {
  in.balance = false;
  int calls = 0;
  const auto r = Iterate([&](int, double estimate, double assumed) {
    ++calls;
    EXPECT_EQ(estimate, in.Q);
    EXPECT_EQ(assumed, in.wTu);
    return 70000.0;
  });
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.computed, in.wTu);
  EXPECT_EQ(r.assumed, in.wTu);
  EXPECT_EQ(r.duty, 70000);
}

// Zones whose duty hardly moves with the outlet: the secant through the first two evaluations
// points far below the inlet. The next trial takes the balanced outlet instead.
TEST_F(OutletIteration, ATrialAtOrBelowTheInletTakesTheBalancedOutlet) {
  std::vector<double> assumedSeen;
  const auto r = Iterate([&](int k, double, double assumed) {
    assumedSeen.push_back(assumed);
    // 45 degC computed at the first evaluation, 47.6 at the second (residuals 5 and 5.1), then a
    // duty that falls with the outlet like a real condenser's.
    if (k == 1) return kCapacityRate * 15;
    if (k == 2) return kCapacityRate * 17.6;
    return 10000 * (50 - (30 + assumed) / 2);
  });
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  ASSERT_GE(assumedSeen.size(), 3u);
  EXPECT_NEAR(assumedSeen[2], 47.6, 1e-3);
  for (double a : assumedSeen) EXPECT_GT(a, in.wTi);
  EXPECT_NEAR(r.computed, 30 + 10000 * 20.0 / (kCapacityRate + 5000), 2 * in.TolwTu);
}

// Zones whose duty jumps with every evaluation never let the outlet settle: 51 evaluations, then
// the end rule.
TEST_F(OutletIteration, TheLastEvaluationEndsByTheRule) {
  struct Case {
    const char* name;
    OutletEndRule rule;
    double jump;  // W, alternately added and taken
    bool stop;
  };
  const Case cases[] = {
      {"a residual beyond twice the tolerance stops", OutletEndRule::StopUnlessSettled, 20000, true},
      {"within twice the tolerance the rating goes on", OutletEndRule::StopUnlessSettled, 120, false},
      {"the warning rule always goes on", OutletEndRule::WarnAtLimit, 20000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    in.endRule = c.rule;
    stopped = false;
    int calls = 0;
    const auto r = Iterate([&](int k, double, double) { return (++calls, 80000 + (k % 2 ? c.jump : -c.jump)); });
    EXPECT_EQ(calls, morvi::kMaxOutletEvaluations);
    EXPECT_EQ(stopped, c.stop);
    if (c.stop) {
      EXPECT_EQ(lngErr, 500000);
      EXPECT_EQ(sErrMsg, "W5555_-1E+35_-1E+35_18/");
    } else {
      EXPECT_EQ(lngErr, 0);
      EXPECT_EQ(sErrMsg, "W0545_-1E+35_-1E+35_18/");
      EXPECT_EQ(r.evaluations, morvi::kMaxOutletEvaluations);
    }
  }
}

// The same flat zones, now below a vapour entering at 50 degC: the residuals 5 and 4.95 send the
// secant far above the vapour inlet. The next trial takes the balanced outlet, and no evaluation
// sees an outlet the secondary fluid cannot reach.
TEST_F(OutletIteration, ATrialAtOrAboveTheOtherStreamsInletTakesTheBalancedOutlet) {
  in.wTuMax = 50;
  std::vector<double> assumedSeen;
  const auto r = Iterate([&](int k, double, double assumed) {
    assumedSeen.push_back(assumed);
    if (k == 1) return kCapacityRate * 15;    // computed 45 at 40
    if (k == 2) return kCapacityRate * 17.45;  // computed 47.45 at 42.5
    return 10000 * (50 - (30 + assumed) / 2);
  });
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  ASSERT_GE(assumedSeen.size(), 3u);
  EXPECT_NEAR(assumedSeen[2], 47.45, 1e-3);
  for (double a : assumedSeen) {
    EXPECT_GT(a, in.wTi);
    EXPECT_LT(a, in.wTuMax);
  }
  EXPECT_NEAR(r.computed, 30 + 10000 * 20.0 / (kCapacityRate + 5000), 2 * in.TolwTu);
}

// An entered start outside the range: the first evaluation is made inside it, and the iteration
// settles where the start inside would.
TEST_F(OutletIteration, AStartOutsideTheRangeIsNotEvaluated) {
  in.wTuMax = 50;
  const double t = 30 + 10000 * 20.0 / (kCapacityRate + 5000);
  for (double start : {20.0, 30.0, 50.0, 80.0}) {
    SCOPED_TRACE(start);
    in.wTu = start;
    double first = 0;
    const auto r = Iterate([&](int k, double, double assumed) {
      if (k == 1) first = assumed;
      EXPECT_GT(assumed, in.wTi);
      EXPECT_LT(assumed, in.wTuMax);
      return 10000 * (50 - (30 + assumed) / 2);
    });
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_EQ(first, 40);  // the middle of the range
    EXPECT_NEAR(r.computed, t, 2 * in.TolwTu);
  }
}

// The rule for one trial, between an inlet at 30 and a bound at 50 (or none).
TEST(OutletTrialRange, ATrialOutsideTakesTheNearestSoundPoint) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double trial, balanced, last, bound, expected;
  };
  const Case cases[] = {
      {"inside: kept", 44, 47, 42, 50, 44},
      {"below the inlet: the balanced outlet", 12, 47, 42, 50, 47},
      {"at the inlet: the balanced outlet", 30, 47, 42, 50, 47},
      {"above the bound: the balanced outlet", 290, 47, 42, 50, 47},
      {"at the bound, balanced above it: halfway from the last to the bound", 50, 55, 46, 50, 48},
      {"below, balanced below: halfway from the last to the inlet", 10, 25, 34, 50, 32},
      {"no point inside: the middle of the range", 60, 55, 52, 50, 40},
      {"no bound, balanced below: halfway to the inlet", 10, 25, 34, kNone, 32},
      {"no bound, no point inside: above the inlet", 25, 28, 29, kNone, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(morvi::KeepTrialInRange(c.trial, c.balanced, c.last, 30, c.bound), c.expected);
  }
}

}  // namespace
