// The outlet-temperature iteration of the heated-side tube ratings, driven with zone models of its
// own on a secondary fluid whose properties the user gives (1000 kg/m3, 4000 J/(kg K), 0.002 m3/s:
// 8 kW/K): it settles where the zones' duty and the fluid's heat balance agree, keeps every trial
// above the inlet, and ends at its bound by its rule.
#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
