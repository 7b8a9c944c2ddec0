// The saturation temperature of a pressure, found from the inverse line and one Newton step, against
// a plain safeguarded Newton solution of the same cubic, kept here as the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "VortaxTestSupport.h"
#include "engine_common/ST_mVortax.h"
#include "vortax/FluidData.h"
#include "vortax/Pchip.h"
#include "vortax/PropertyModel.h"

using namespace vortax_test;

namespace {

constexpr double NAd = vb::NotAvailableDbl;

// Newton steps on the interval's Hermite cubic from the chord, kept inside the interval by
// bisection, until a step is below 1e-15; a root hit exactly stays where it is.
double ReferenceInverse(const vortax::Curve& c, double yv) {
  const auto &x = c.x, &y = c.y, &m = c.m;
  const size_t i = vortax::FindInterval(y, yv);
  double lo = x[i], hi = x[i + 1];
  double t = lo + (hi - lo) * (yv - y[i]) / (y[i + 1] - y[i]);
  for (int k = 0; k < 200; ++k) {
    const double f = vortax::HermiteAt(x, y, m, i, t) - yv;
    if (f == 0) return t;
    if (f > 0) hi = t; else lo = t;
    const double h = x[i + 1] - x[i];
    const double s = (t - x[i]) / h;
    const double df = (6 * s * s - 6 * s) / h * (y[i] - y[i + 1]) + (3 * s * s - 4 * s + 1) * m[i] +
                      (3 * s * s - 2 * s) * m[i + 1];
    double next = (df > 0) ? t - f / df : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - t) <= 1e-15 * std::max(1.0, std::fabs(t))) return next;
    t = next;
  }
  return t;
}

double RelDiff(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

}  // namespace

// Every refrigerant of the shipped data file, both saturation lines, 4000 pressures across each
// table: the saturation temperature agrees with the reference within 1e-9 K, and the saturated
// properties asked by pressure equal those asked at the reference temperature within one rounding
// of a Single.
TEST(VortaxInverseLine, ByPressureLookUpsMatchTheReferenceInversion) {
  const vortax::Database db = vortax::ReadDataFile(st::VortaxWorkingFolder(ProgramDir()) / "Fl_data.bnr");
  const double single = std::numeric_limits<float>::epsilon();
  double worstT = 0, worstRel = 0;
  int fluids = 0;
  for (const auto& fp : db.fluids) {
    const vortax::Fluid& f = *fp;
    if (f.kind != vortax::FluidKind::Refrigerant) continue;
    ++fluids;
    SCOPED_TRACE(f.name);
    struct Line {
      const vortax::Curve* curve;
      double state;
      int props[4];
    };
    const Line lines[] = {{&f.ref.lnPBub, 0.0, {2, 12, 6, 8}}, {&f.ref.lnPDew, 1.0, {3, 13, 7, 9}}};
    for (const Line& line : lines) {
      const vortax::Curve& c = *line.curve;
      ASSERT_FALSE(c.inverse.empty()) << "the pressure lines are built with their inverse line";
      const int n = 4000;
      for (int k = 0; k <= n; ++k) {
        const double lp = c.y.front() + (c.y.back() - c.y.front()) * k / n;
        const double p = std::exp(lp);
        const double lpIn = std::clamp(std::log(p), c.y.front(), c.y.back());
        const double tRef = -1.0 / ReferenceInverse(c, lpIn) - 273.15;
        const double t = vortax::Evaluate(f, 0, 1, NAd, p, line.state);
        EXPECT_NEAR(t, tRef, 1e-9) << "p = " << p;
        worstT = std::max(worstT, std::fabs(t - tRef));
        for (int code : line.props) {
          const double byP = vortax::Evaluate(f, 0, code, NAd, p, line.state);
          const double atT = vortax::Evaluate(f, 0, code, tRef, NAd, line.state);
          EXPECT_LE(RelDiff(byP, atT), single) << "code " << code << " at p = " << p;
          worstRel = std::max(worstRel, RelDiff(byP, atT));
        }
      }
    }
  }
  EXPECT_GE(fluids, 20);
  std::printf("largest difference: %.3g K in the saturation temperature, %.3g relative in a property\n", worstT,
              worstRel);
}

// A saturation temperature this thread took from a pressure is never given for another fluid made
// later in the same memory: two refrigerants, each in turn in one place, asked the same pressure,
// give each its own temperature.
TEST(VortaxInverseLine, AFluidMadeWhereAnotherWasGivesItsOwnTemperatures) {
  const vortax::Database db = vortax::ReadDataFile(st::VortaxWorkingFolder(ProgramDir()) / "Fl_data.bnr");
  std::vector<const vortax::Fluid*> refrigerants;
  for (const auto& fp : db.fluids)
    if (fp->kind == vortax::FluidKind::Refrigerant) refrigerants.push_back(fp.get());
  ASSERT_GE(refrigerants.size(), 2u);
  const vortax::Fluid& a = *refrigerants[0];
  const vortax::Fluid& b = *refrigerants[1];
  const auto& la = a.ref.lnPDew.y;
  const auto& lb = b.ref.lnPDew.y;
  const double lo = std::max(la.front(), lb.front()), hi = std::min(la.back(), lb.back());
  ASSERT_LT(lo, hi) << a.name << " and " << b.name << " share no pressures";
  const double p = std::exp((lo + hi) / 2);
  const double tA = vortax::Evaluate(a, 0, 1, NAd, p, 1.0);
  const double tB = vortax::Evaluate(b, 0, 1, NAd, p, 1.0);
  ASSERT_NE(tA, tB);
  std::optional<vortax::Fluid> slot;
  slot.emplace(a);
  EXPECT_EQ(vortax::Evaluate(*slot, 0, 1, NAd, p, 1.0), tA) << a.name;
  slot.reset();
  slot.emplace(b);
  EXPECT_EQ(vortax::Evaluate(*slot, 0, 1, NAd, p, 1.0), tB) << b.name;
}

// The inverse line and the search-free interval on a curve made to be hard: a step between flat
// parts, a very close pair of knots, and values on, between and beyond the knots. The root comes
// back to the abscissa, with and without the inverse line, and the interval is the searched one.
TEST(VortaxInverseLine, HardCurvesInvertAndFindTheirIntervals) {
  struct Case {
    std::vector<double> x, y;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 10}, {0, 0.1, 5, 5.1, 5.2, 30}},
      {{0, 1, 1 + 1e-7, 2, 5}, {-3, -1, -0.9999, 0, 40}},
      {{-0.005, -0.004, -0.0035, -0.003}, {8, 11, 12.2, 14.9}},
  };
  for (const Case& cs : cases) {
    for (bool withInverse : {false, true}) {
      vortax::Curve c;
      c.x = cs.x;
      c.y = cs.y;
      c.Build();
      if (withInverse) c.BuildInverse();
      EXPECT_EQ(c.inverse.empty(), !withInverse);
      const double x0 = c.x.front(), x1 = c.x.back();
      const double tol = 1e-9 * (x1 - x0);
      for (int k = -20; k <= 2020; ++k) {
        const double v = x0 + (x1 - x0) * k / 2000;
        // the interval of the index gives the searched interval's value (on a knot, either side)
        const size_t i = c.Interval(v), j = vortax::FindInterval(c.x, v);
        EXPECT_EQ(vortax::HermiteAt(c.x, c.y, c.m, i, v), vortax::HermiteAt(c.x, c.y, c.m, j, v)) << v;
        if (k < 0 || k > 2000) continue;
        const double yv = c.At(v);
        EXPECT_NEAR(c.Inverse(yv), v, tol) << v;
        EXPECT_NEAR(c.Inverse(yv), ReferenceInverse(c, yv), tol) << v;
        if (v != 0) { EXPECT_NEAR(1.0 / c.InverseReciprocal(yv), c.Inverse(yv), tol); }
      }
      for (double knotY : c.y) EXPECT_NEAR(c.At(c.Inverse(knotY)), knotY, 1e-12 * (1 + std::fabs(knotY)));
    }
  }
  // a falling curve has no inverse line
  vortax::Curve down;
  down.x = {0, 1, 2};
  down.y = {3, 2, 1};
  down.Build();
  down.BuildInverse();
  EXPECT_TRUE(down.inverse.empty());
}

// A value looked up with an interval hint is the value looked up without one, bit for bit, whether
// the hint holds the point, is a neighbour (the point on their shared knot) or is wrong; and the
// interval an inversion gives holds its root.
TEST(VortaxInverseLine, IntervalHintsGiveTheLookUpsOwnValue) {
  vortax::Curve c;
  c.x = {-40, -30, -18, -5, 0, 12, 25, 40};
  for (double t : c.x) c.y.push_back(std::log(1e5) + 0.04 * t + 1e-4 * t * t);
  c.Build();
  c.BuildInverse();
  const size_t n = c.x.size();
  for (size_t k = 0; k < n; ++k) {
    const double between = k + 1 < n ? 0.5 * (c.x[k] + c.x[k + 1]) : c.x[k];
    for (double v : {c.x[k], between, std::nextafter(c.x[k], -1e9), std::nextafter(c.x[k], 1e9)}) {
      for (size_t hint : {size_t{0}, k > 0 ? k - 1 : 0, k, k + 1, n - 2, n - 1, n + 5})
        EXPECT_EQ(c.AtNear(v, hint), c.At(v)) << "v " << v << " hint " << hint;
      size_t interval = 99;
      const double root = 1.0 / c.InverseReciprocal(c.At(v), interval);
      ASSERT_LT(interval + 1, n);
      EXPECT_LE(c.x[interval], root + 1e-9);
      EXPECT_GE(c.x[interval + 1], root - 1e-9);
    }
  }
}
