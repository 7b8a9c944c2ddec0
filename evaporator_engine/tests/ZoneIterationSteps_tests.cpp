// The steps that steer the evaporator rating's iterations, called directly: trial values of the
// secondary outlet temperature, the interpolated dew temperature of the search, and the two limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cSTEvapInside.h"
#include "com/array.h"

namespace {

using morvi::cSTEvapInside;

com::Array<double> History(const std::vector<double>& v) {
  com::Array<double> a(1, static_cast<int32_t>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) a(static_cast<int32_t>(i + 1)) = v[i];
  return a;
}

TEST(ZoneIterationSteps, NextTrialValue) {
  struct Case {
    const char* what;
    std::vector<double> a, b;  // computed and assumed outlet temperatures; residual a - b
    bool blend;
    double glide;
    double outB, outA;  // outA stays at its sentinel unless the history brackets zero
  };
  constexpr double kUntouched = -99;
  const Case cases[] = {
      {"one pass, glide exactly 1: the mean", {9.0}, {7.0}, true, 1.0, 8.0, kUntouched},
      {"one pass, glide above 1: three quarters", {9.0}, {7.0}, true, 1.01, 8.5, kUntouched},
      {"one pass, no blend: the mean whatever the glide", {9.0}, {7.0}, false, 6.0, 8.0, kUntouched},
      // Residuals 0.3 and -0.2: the zero on the line through both passes.
      {"bracket", {8.3, 7.8}, {8.0, 8.0}, true, 0, 8.0, (0.3 * 7.8 + 0.2 * 8.3) / 0.5},
      {"bracket, assumed values differ", {8.3, 8.8}, {8.0, 9.0}, true, 0, (0.3 * 9.0 + 0.2 * 8.0) / 0.5,
       (0.3 * 8.8 + 0.2 * 8.3) / 0.5},
      // A residual of exactly 0 is the non-negative side and closes the bracket with weight 0 on it.
      {"zero residual brackets", {8.0, 8.6}, {8.0, 9.0}, true, 0, 8.0, 8.0},
      // The closest of each side wins: passes 2 (+0.1) and 3 (-0.4), not 1 (+1) or 4 (-0.5).
      {"closest of each side", {9.0, 8.1, 8.6, 8.5}, {8.0, 8.0, 9.0, 9.0}, true, 0, (0.1 * 9.0 + 0.4 * 8.0) / 0.5,
       (0.1 * 8.6 + 0.4 * 8.1) / 0.5},
      // All positive, last residual 0.1: the damped step a quarter of the way towards a.
      {"small residual: damped", {8.5, 8.1}, {8.0, 8.0}, true, 0, 8.025, kUntouched},
      // All positive, residuals 1.0 and 0.5 at b 8 and 9: the secant reaches zero at b = 10.
      {"secant", {9.0, 9.5}, {8.0, 9.0}, true, 0, 10.0, kUntouched},
      // Equal assumed values in the last two passes: no secant, the damped step.
      {"secant with equal assumed values", {9.0, 9.4}, {8.0, 8.0}, true, 0, 8.0 + 0.25 * 1.4, kUntouched},
      // Equal residuals: a flat line has no zero, the damped step.
      {"secant with equal residuals", {9.0, 10.0}, {8.0, 9.0}, true, 0, 9.25, kUntouched},
  };
  for (const Case& c : cases) {
    const auto a = History(c.a), b = History(c.b);
    std::vector<double> res;
    for (size_t i = 0; i < c.a.size(); ++i) res.push_back(c.a[i] - c.b[i]);
    const auto r = History(res);
    double outA = kUntouched, outB = kUntouched;
    cSTEvapInside::NextTrialValue(static_cast<int>(c.a.size()), a, b, r, outA, outB, c.blend, c.glide);
    EXPECT_NEAR(outB, c.outB, 1e-12) << c.what;
    EXPECT_NEAR(outA, c.outA, 1e-12) << c.what;
  }
}

TEST(ZoneIterationSteps, InterpolateZeroCrossing) {
  struct Case {
    const char* what;
    std::vector<double> x, y;
    double expected;
  };
  const double fallback = -3.25;
  const Case cases[] = {
      {"one pass", {2.0}, {-5.0}, fallback},
      // Deviation +4 % at 0 degC and -2 % at -1 degC: zero at -2/3.
      {"bracket in passes 2 and 3", {2.0, 0.0, -1.0}, {10.0, 4.0, -2.0}, (2.0 * 0.0 + 4.0 * -1.0) / 6.0},
      // Pass 1 is the only negative one: it does not count, no bracket.
      {"entry 1 ignored", {-4.0, 0.0, 1.0}, {-3.0, 4.0, 6.0}, fallback},
      {"one side only", {2.0, 1.0, 0.5}, {6.0, 4.0, 1.0}, fallback},
      // A deviation of exactly 0 is on the positive side and is the answer.
      {"zero deviation", {2.0, 1.5, 1.0}, {6.0, 0.0, -2.0}, 1.5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(cSTEvapInside::InterpolateZeroCrossing(static_cast<int>(c.x.size()), History(c.x), History(c.y),
                                                       fallback),
                c.expected, 1e-12)
        << c.what;
  }
}

TEST(ZoneIterationSteps, LimitsOnTemperatures) {
  struct Limit {
    bool counter;
    double x, a, b, expected;
  };
  const Limit limits[] = {
      {true, 5, 6, 0, 6.05},  // below the bound: one twentieth of the overshoot beyond it
      {true, 7, 6, 0, 7},
      {false, 5, 0, 5, 5.0},  // at the bound: not above it, so it moves by 0
      {false, 4, 9, 5, 5.05},
  };
  for (const Limit& c : limits)
    EXPECT_NEAR(cSTEvapInside::LimitStep(c.counter, c.x, c.a, c.b), c.expected, 1e-12) << c.x;

  struct Adjust {
    bool counter;
    double Tdew, tIn, wTi, wTu, expected;
    bool accepted;
  };
  const Adjust adjusts[] = {
      {true, -5, 3, 12, 2, -7, false},
      {true, -5, 1, 12, 2, -5, true},
      {true, -5, 2, 12, 2, -5, false},   // reaching the outlet is already too far
      {false, -5, 11, 12, 2, -5, true},  // co-current: the inlet temperature is the bound
      {false, -5, 13, 12, 2, -7, false},
  };
  for (const Adjust& c : adjusts) {
    bool accepted = !c.accepted;
    EXPECT_NEAR(cSTEvapInside::AdjustTdewAtInlet(c.counter, c.Tdew, c.tIn, c.wTi, c.wTu, accepted), c.expected,
                1e-12)
        << c.tIn;
    EXPECT_EQ(accepted, c.accepted) << c.tIn;
  }
}

TEST(ZoneIterationSteps, CheckApproachLimit) {
  struct Case {
    bool counter;
    double tRef, t1, t2, value, factor;
    bool exceeded;
    const char* list;
  };
  const Case cases[] = {
      // Approach 12 - 2 = 10 K, limit 0.5 x 10 = 5 K.
      {true, 2, 12, 7, 5.0, 0.5, false, "W0001_1_1_18/"},  // at the limit: not exceeded
      {true, 2, 12, 7, 5.5, 0.5, true, "W0001_1_1_18/W0539_5.50_5.00_0/"},
      {false, 2, 12, 7, 3.0, 0.5, true, "W0001_1_1_18/W0539_3.00_2.50_0/"},  // co-current: t2
  };
  for (const Case& c : cases) {
    vb::Long lngErr = 7;
    std::string list = "W0001_1_1_18/";
    EXPECT_EQ(cSTEvapInside::CheckApproachLimit(c.counter, c.tRef, c.t1, c.t2, c.value, c.factor, lngErr, list),
              c.exceeded)
        << c.value;
    EXPECT_EQ(list, c.list) << c.value;
    EXPECT_EQ(lngErr, 7);  // not touched
  }
}

}  // namespace
