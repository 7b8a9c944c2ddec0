// Building blocks of the solvers: the bracketed root search and the quality interpolation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "solvers.hpp"

using namespace TAVRIN;

TEST(BracketedSearch, FindsRootsAndReportsFailures) {
    double out = 0;
    EXPECT_EQ(bracketed_search([](double x) { return x * x * x - 8.0; }, 0.0, 5.0, out), 0);
    EXPECT_NEAR(out, 2.0, 1e-8);
    EXPECT_EQ(bracketed_search([](double x) { return std::exp(x) - 3.0; }, -4.0, 4.0, out), 0);
    EXPECT_NEAR(out, std::log(3.0), 1e-8);
    // No sign change between the bounds.
    EXPECT_EQ(bracketed_search([](double x) { return x * x + 1.0; }, -1.0, 1.0, out), errNoRoot);
    EXPECT_TRUE(std::isnan(out));
    // A jump without a root: the bracket closes on the jump.
    EXPECT_EQ(bracketed_search([](double x) { return x < 0.3 ? -1.0 : 1.0; }, 0.0, 1.0, out), 0);
    EXPECT_NEAR(out, 0.3, 1e-6);
}

// Bounds that hold no root are refused, never answered with an end of the interval: an upper
// bound at or below the lower one (the root of each function lies beyond), bounds that are not
// numbers, and a function that is not a number at the ends or between two points of opposite
// sign. Each with and without a slope rule.
TEST(BracketedSearch, RefusesBoundsThatHoldNoRoot) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto line = [](double x) { return x - 5.0; };
    auto nan_above_one = [nan](double x) { return x > 1.0 ? nan : x - 0.5; };
    auto nan_inside = [nan](double x) { return std::fabs(x - 2.1) < 0.4 ? nan : x - 2.1; };
    struct Case {
        const char* what;
        std::function<double(double)> f;
        double lo, hi;
    };
    const Case cases[] = {
        {"upper bound below the lower one", line, 7.0, 3.0},
        {"upper bound below the lower one, root between", line, 6.0, 4.0},
        {"empty interval", line, 5.0, 5.0},
        {"lower bound not a number", line, nan, 6.0},
        {"upper bound not a number", line, 4.0, nan},
        {"not a number at the upper end", nan_above_one, 0.0, 2.0},
        {"not a number between opposite signs", nan_inside, 0.0, 4.0},
    };
    for (const auto& c : cases) {
        for (const RootSlope slope : {RootSlope::any, RootSlope::rising}) {
            double out = 0;
            const int status = bracketed_search(c.f, c.lo, c.hi, out, slope);
            EXPECT_EQ(status, errNoRoot) << c.what;
            EXPECT_TRUE(std::isnan(out)) << c.what << " answers " << out;
        }
    }
    // A root at a sample or at the upper end is one.
    double out = 0;
    EXPECT_EQ(bracketed_search(line, 0.0, 5.0, out), 0);
    EXPECT_EQ(out, 5.0);
    EXPECT_EQ(bracketed_search(line, 0.0, 10.0, out), 0);
    EXPECT_NEAR(out, 5.0, 1e-9);
}

// A curve that rises through a root at 1 and falls through a second one at 3 (the shape of a
// liquid isochore that turns over): without a rule the scan from the top finds the falling root,
// with one the root of the asked direction; a curve that only falls has no rising root.
TEST(BracketedSearch, KeepsToTheRootOfTheAskedSlope) {
    auto hump = [](double x) { return -(x - 1.0) * (x - 3.0); };
    struct Case {
        RootSlope slope;
        double expected;
    };
    for (const Case c : {Case{RootSlope::any, 3.0}, Case{RootSlope::falling, 3.0}, Case{RootSlope::rising, 1.0}}) {
        double out = 0;
        EXPECT_EQ(bracketed_search(hump, 0.0, 4.0, out, c.slope), 0) << c.expected;
        EXPECT_NEAR(out, c.expected, 1e-8);
    }
    double out = 0;
    EXPECT_EQ(bracketed_search([](double x) { return 2.0 - x; }, 0.0, 4.0, out, RootSlope::rising), errNoRoot);
    EXPECT_TRUE(std::isnan(out));
    // Two roots 0.06 apart between the samples at 2.0 and 2.2 (the scan's step is 0.2), every
    // sample below zero: the plain scan sees no root, a slope rule finds the asked one at the peak,
    // and so does a valley of a curve above zero.
    auto narrow_peak = [](double x) { return 0.0009 - (x - 2.05) * (x - 2.05); };
    auto narrow_valley = [&](double x) { return -narrow_peak(x); };
    EXPECT_EQ(bracketed_search(narrow_peak, 0.0, 4.0, out), errNoRoot);
    struct Narrow {
        bool peak;
        RootSlope slope;
        double expected;
    };
    for (const Narrow c : {Narrow{true, RootSlope::rising, 2.02}, Narrow{true, RootSlope::falling, 2.08},
                           Narrow{false, RootSlope::rising, 2.08}, Narrow{false, RootSlope::falling, 2.02}}) {
        out = 0;
        const std::function<double(double)> f = c.peak ? std::function<double(double)>(narrow_peak) : narrow_valley;
        EXPECT_EQ(bracketed_search(f, 0.0, 4.0, out, c.slope), 0) << c.peak << " " << c.expected;
        EXPECT_NEAR(out, c.expected, 1e-8);
    }
}

TEST(QualityInterpolation, EdgeRules) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x0, x1, y0, y1, x;
        double expected;
        int status;
    };
    const Case cases[] = {
        {0, 1, 10, 20, 0.25, 12.5, 0}, {0, 1, 10, 20, -0.1, 10, 1}, {0, 1, 10, 20, 1.2, 20, 1},
        {0, 1, 10, inf, 0.5, 10, 1},   {0, 1, inf, 20, 0.5, 20, 1}, {2, 2, 10, 20, 2.0, 15, 0},
    };
    for (const auto& c : cases) {
        double out = 0;
        EXPECT_EQ(interpolate_in_quality(c.x0, c.x1, c.y0, c.y1, c.x, out), c.status) << c.x;
        EXPECT_DOUBLE_EQ(out, c.expected) << c.x;
    }
    double out = 0;
    EXPECT_EQ(interpolate_in_quality(0, 1, 10, 20, std::nan(""), out), 0);
    EXPECT_TRUE(std::isnan(out));
}

TEST(SolverInputs, MissingPartsWriteNothing) {
    double out = 42.0;
    EXPECT_EQ(line_temperature(nullptr, Line::bubble, 1e5, out), 1);
    Equations empty;
    EXPECT_EQ(line_temperature(&empty, Line::dew, 1e5, out), 1);
    EXPECT_EQ(liquid_volume(&empty, 300.0, 1e5, out), 1);
    EXPECT_EQ(liquid_temperature(&empty, 1e5, 1e-3, out), 1);
    EXPECT_EQ(vapour_volume(nullptr, 300.0, 1e5, out), 1);
    EXPECT_EQ(vapour_temperature(nullptr, 1e5, 0.1, out), 1);
    EXPECT_EQ(vapour_temperature(&empty, 1e5, 0.1, out), 1);
    EXPECT_EQ(two_phase_pressure(&empty, 300.0, 0.5, out), 1);
    EXPECT_EQ(liquid_cp(&empty, 300.0, 1e-3, out), 1);
    double T = 1.0, v = 2.0;
    EXPECT_EQ(liquid_flash(&empty, FlashKind::hp, 2e5, 1e6, T, v), 1);
    EXPECT_EQ(out, 42.0);
    EXPECT_EQ(T, 1.0);
    EXPECT_EQ(v, 2.0);
}
