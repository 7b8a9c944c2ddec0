// The bracket of a dew-temperature search and its two rules: the bracket closed on a jump of the
// model's capacity (no dew temperature meets the duty), and the next dew temperature kept closing the
// bracket. Passes from 2 (the first pass rates another outlet), dew temperatures degC, deviations of
// the capacity from the duty %.
#include "DewSearch.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using morvi::BracketOfSearch;
using morvi::ClosedOnAJump;
using morvi::KeepClosingTheBracket;
using morvi::PassesOnOneSide;

struct Passes {
  com::Array<double> dew, dev;
  int count = 1;
  explicit Passes(const std::vector<std::pair<double, double>>& passes)
      : dew(1, static_cast<int>(passes.size()) + 1), dev(1, static_cast<int>(passes.size()) + 1) {
    for (const auto& [t, d] : passes) {
      ++count;
      dew(count) = t;
      dev(count) = d;
    }
  }
};

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(DewSearch, TheBracketIsThePairTheInterpolationTakes) {
  // Closest to the duty on either side; a refused pass (infinite) is neither.
  const Passes p({{-9, 12}, {-6, -20}, {-7.5, 3}, {-6.5, -1}, {-12, kInf}});
  const auto b = BracketOfSearch(2, p.count, p.dev);
  ASSERT_TRUE(b.Closed());
  EXPECT_EQ(b.above, 4);
  EXPECT_EQ(b.below, 5);
  EXPECT_TRUE(BracketOfSearch(2, 3, p.dev).Closed());
  EXPECT_FALSE(BracketOfSearch(2, 2, p.dev).Closed());
}

// A bracket has closed on a jump where it is narrower than the resolution and much steeper than the
// model beside it: a capacity stepping by 27 % across -7 degC (R717's boiling factor) with a slope of
// 25 %/K on either side. Not where the capacity moves continuously, however narrow the bracket and
// however tight the search's tolerance, nor where the change is the Singles' scatter, nor while the
// bracket is still wider than the resolution, nor without a pass beside either end.
TEST(DewSearch, ABracketHasClosedOnAJumpOnlyWhereTheCapacitySteps) {
  const auto stepped = [](double t) { return (t < -7 ? 17.0 : -10.0) - 25 * (t + 7); };
  const auto smooth = [](double t) { return -25 * (t + 7.0003); };
  struct Case {
    std::string name;
    std::vector<std::pair<double, double>> passes;
    bool jump;
  };
  const Case cases[] = {
      {"a step, the bracket 0.0009 K wide",
       {{-7.2, stepped(-7.2)}, {-6.4, stepped(-6.4)}, {-7.0003, stepped(-7.0003)}, {-6.9994, stepped(-6.9994)}},
       true},
      {"a step, the bracket 0.01 K wide",
       {{-7.2, stepped(-7.2)}, {-6.4, stepped(-6.4)}, {-7.005, stepped(-7.005)}, {-6.995, stepped(-6.995)}},
       false},
      {"a step, no pass beside either end", {{-7.0003, stepped(-7.0003)}, {-6.9994, stepped(-6.9994)}}, false},
      {"a continuous capacity, the bracket a millionth of a kelvin wide",
       {{-7.2, smooth(-7.2)}, {-6.4, smooth(-6.4)}, {-7.0003005, smooth(-7.0003005)}, {-7.0002995, smooth(-7.0002995)}},
       false},
      // Deviations 1E-5 % apart at dew temperatures 1E-7 K apart: the figures' precision.
      {"the scatter of the figures",
       {{-7.2, 5.0}, {-6.4, -15.0}, {-7.0000001, 1.2e-5}, {-7.0000000, -1.3e-5}, {-7.0000003, 1.1e-5}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Passes p(c.passes);
    const auto b = BracketOfSearch(2, p.count, p.dev);
    ASSERT_TRUE(b.Closed());
    EXPECT_EQ(ClosedOnAJump(b, 2, p.count, p.dew, p.dev), c.jump);
  }
}

// Once the bracket is closed the next dew temperature is the interpolated one, unless both ends' own
// lines (with the pass beside each on its side) reach zero outside the bracket, as across a step, or
// the bracket has not halved in two passes (the interpolation creeping from one side): the middle.
TEST(DewSearch, TheNextDewTemperatureKeepsClosingTheBracket) {
  struct Case {
    std::string name;
    std::vector<std::pair<double, double>> passes;
    bool middle;
  };
  const Case cases[] = {
      {"no bracket yet", {{-8, 10}, {-7.5, 4}}, false},
      {"a continuous capacity: the steeper side's line reaches zero inside", {{-8, 20}, {-7.6, 8}, {-6, -10}, {-6.5, -6}},
       false},
      {"a step: both lines reach zero beyond the other end", {{-8, 30}, {-7.1, 28}, {-6, -1.5}, {-6.9, -1.4}}, true},
      {"creeping from one side", {{-8, 1}, {-5, -30}, {-7.6, 0.8}, {-7.5, 0.78}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Passes p(c.passes);
    const double next = -7.123;
    const auto b = BracketOfSearch(2, p.count, p.dev);
    const double got = KeepClosingTheBracket(2, p.count, p.dew, p.dev, next);
    if (c.middle) {
      EXPECT_DOUBLE_EQ(got, (p.dew(b.above) + p.dew(b.below)) / 2);
    } else {
      EXPECT_EQ(got, next);
    }
  }
}

// The passes in a row on the last pass's side since the bracket's other end: the heat-pump search
// of R407C at 5 % of the stream's duty (passes 2 to 8 as they were rated), whose interpolation
// crept up from below after pass 3; 1 where the passes alternate, 0 without a closed bracket or
// with a refused pass after the other end.
TEST(DewSearch, PassesOnOneSideCountTheCreepOfTheInterpolation) {
  const Passes creep({{46.5, -58.31}, {48.716, 138.86}, {47.155, -41.86}, {47.517, -32.95}, {47.746, -27.34},
                      {47.906, -23.47}, {48.023, -20.64}});
  struct Case {
    int count, expected;
  };
  for (const Case& c : {Case{2, 0}, Case{3, 1}, Case{4, 1}, Case{5, 2}, Case{8, 5}}) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(PassesOnOneSide(2, c.count, creep.dev), c.expected);
  }
  const Passes alternate({{46.5, -58}, {48.7, 139}, {47.9, -20}, {48.4, 10}, {48.2, -3}});
  EXPECT_EQ(PassesOnOneSide(2, alternate.count, alternate.dev), 1);
  const Passes refused({{46.5, -58}, {48.7, 139}, {47.9, kInf}, {48.2, -3}});
  EXPECT_EQ(PassesOnOneSide(2, refused.count, refused.dev), 0);
}

}  // namespace
