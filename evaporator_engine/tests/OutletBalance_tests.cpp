// The pieces of the first pass's outlet balance on histories of trials and residuals written by
// hand: the bracket, the slope, the distance to the balance and the range a trial is kept in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "OutletBalance.h"

namespace {

using morvi::OutletBracket;
using morvi::OutletHistory;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Steps {
  com::Array<double> trial{1, 41}, residual{1, 41};
  int count = 0;
  Steps(std::initializer_list<std::pair<double, double>> steps) {
    for (const auto& [t, r] : steps) ++count, trial(count) = t, residual(count) = r;
  }
  OutletHistory History() const { return {trial, residual, count}; }
};

TEST(OutletBalance, TheBracketIsTheClosestTrialOnEitherSideOfAFallingResidual) {
  struct Case {
    const char* name;
    Steps steps;
    double below, above;
  };
  const Case cases[] = {
      {"one side only", Steps{{7, 1.6}, {8, 0.8}, {8.5, 0.4}}, 8.5, kInf},
      {"both sides", Steps{{7, 1.6}, {10, -0.5}, {8.5, 0.4}, {9.5, -0.1}}, 8.5, 9.5},
      {"a zero residual encloses nothing by itself", Steps{{7, 1.6}, {9, 0}}, 7, kInf},
      // A residual that rises with the trial has no balance between its two signs to keep.
      {"a rising residual", Steps{{7, -0.4}, {8, 0.3}}, -kInf, kInf},
      // Near the inlet the residual is positive again (the small duty there boils badly): those
      // trials lie beyond the balance, which stays between the colder two.
      {"positive again near the inlet", Steps{{7, 1.6}, {11.5, 0.2}, {9, -0.3}, {8, 0.5}}, 8, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutletBracket b = morvi::BracketOf(c.steps.History());
    EXPECT_EQ(b.below, c.below);
    EXPECT_EQ(b.above, c.above);
  }
}

// The creep of the damped step: the balanced outlet follows the trial with a slope of 0.82, so the
// residual falls only 0.18 K per kelvin of trial. A residual of 0.009 K (below a tolerance of 0.01 K)
// is still 0.05 K from the balance.
TEST(OutletBalance, TheDistanceToTheBalanceIsTheResidualOverItsSlope) {
  const double balance = 9.56, s = -0.18;
  const auto r = [&](double t) { return s * (t - balance); };
  const Steps creep{{9.45, r(9.45)}, {9.51, r(9.51)}};
  const double slope = morvi::ResidualSlope(creep.History());
  EXPECT_NEAR(slope, s, 1e-12);
  EXPECT_NEAR(morvi::DistanceToBalance(creep.History(), slope), 0.05, 1e-12);
  EXPECT_NEAR(morvi::BalanceOnSlope(creep.History(), slope), balance, 1e-12);

  // A bracket narrower than the line's estimate bounds the distance; a rising residual and a single
  // step tell nothing.
  const Steps bracketed{{9.55, 0.004}, {9.57, -0.003}, {9.40, 0.05}, {9.60, -0.01}};
  EXPECT_NEAR(morvi::DistanceToBalance(bracketed.History(), morvi::ResidualSlope(bracketed.History())), 0.02, 1e-12);
  const Steps rising{{9.0, -0.1}, {9.5, 0.1}};
  EXPECT_EQ(morvi::DistanceToBalance(rising.History(), morvi::ResidualSlope(rising.History())), kInf);
  const Steps one{{7, 0.005}};
  EXPECT_EQ(morvi::ResidualSlope(one.History()), 0);
  EXPECT_EQ(morvi::DistanceToBalance(one.History(), 0), kInf);
  const Steps same{{7, 0.5}, {7, 0.4}};
  EXPECT_EQ(morvi::ResidualSlope(same.History()), 0);
}

TEST(OutletBalance, ATrialStaysInsideTheBracketAndTheOutletsRange) {
  const OutletBracket open;
  OutletBracket closed;
  closed.below = 8.5;
  closed.above = 9.5;
  struct Case {
    const char* name;
    double proposal;
    const OutletBracket& bracket;
    double expected;
  };
  // The last trial 9 degC, the refrigerant entering at 3 degC, the highest outlet 11.5 degC.
  const Case cases[] = {
      {"inside", 10, open, 10},
      {"at the refrigerant's start", 3, open, 6},
      {"below it", -4, open, 6},
      {"above the highest outlet", 11.9, open, 11.5},
      {"inside the bracket", 9.2, closed, 9.2},
      {"past the bracket", 9.8, closed, 9.0},
      {"at its end", 8.5, closed, 9.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(morvi::KeepTrialInside(c.proposal, 9, 3, 11.5, c.bracket), c.expected);
  }
}

// Inside a closed bracket the next trial is the balance on the line of the last two steps, unless
// that leaves the bracket, the residual rises along the line, or the bracket has not halved over the
// last two steps (the line creeps from one side): then the bracket's middle.
TEST(OutletBalance, ATrialInsideTheBracketHalvesItAtLeastEveryThirdStep) {
  struct Case {
    const char* name;
    Steps steps;
    double expected;
  };
  const Case cases[] = {
      // Bracket 8.5 .. 9.5 from the first two steps; the line through them meets 0 at 8.9.
      {"the line's balance", Steps{{8.5, 0.4}, {9.5, -0.6}}, 8.9},
      // The line through the last two (both positive, falling) meets 0 beyond the bracket's end.
      {"past the bracket", Steps{{8.5, 0.4}, {9.5, -0.6}, {9.0, 0.3}, {9.1, 0.29}}, 9.3},
      // Four steps: the bracket 8.95 .. 9.5 is more than half of 8.5 .. 9.5 two steps before (the
      // line would creep on to 9.15).
      {"not halved", Steps{{8.5, 0.4}, {9.5, -0.6}, {8.9, 0.1}, {8.95, 0.08}}, 9.225},
      {"halved", Steps{{8.5, 0.4}, {9.5, -0.6}, {9.0, 0.1}, {9.2, -0.02}}, 9.0 + 0.2 * 0.1 / 0.12},
      {"a rising residual", Steps{{8.5, 0.4}, {9.5, -0.6}, {9.2, -0.1}, {9.1, -0.2}}, 8.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto h = c.steps.History();
    const OutletBracket b = morvi::BracketOf(h);
    ASSERT_TRUE(b.Closed());
    EXPECT_NEAR(morvi::NextInBracket(h, morvi::ResidualSlope(h), b), c.expected, 1e-12);
  }
}

}  // namespace
