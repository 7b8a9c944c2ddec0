// Accuracy between grid points: tables with every other point left out predict the points left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "VortaxTestSupport.h"
#include "vortax/Errors.h"
#include "vortax/Pchip.h"
#include "vortax/PropertyModel.h"

using namespace vortax_test;
using vortax::Evaluate;

namespace {

constexpr double NAd = vb::NotAvailableDbl;

vortax::SourceTable KeepEven(const vortax::SourceTable& t) {
  vortax::SourceTable out = t;
  out.rows.clear();
  for (size_t i = 0; i < t.rows.size(); i += 2) out.rows.push_back(t.rows[i]);
  if (t.rows.size() % 2 == 0) out.rows.push_back(t.rows.back());  // keep the table's end
  return out;
}

struct Check {
  const char* column;
  int code;
  double state;
  double scale;
  double limit;  // relative
};
// Densities, enthalpies and the saturation pressure within 0.05 %, transport properties within
// 0.5 %. Enthalpy errors are relative to the larger of the value and the latent heat, since the
// origin of enthalpy is arbitrary (ammonia's liquid enthalpy passes through zero).
const Check kChecks[] = {
    {"P_bubble_Pa", 0, 0, 1, 5e-4},     {"P_dew_Pa", 0, 1, 1, 5e-4},        {"rho_liq_kg_m3", 2, 0, 1, 5e-4},
    {"rho_vap_kg_m3", 3, 1, 1, 5e-4},   {"h_liq_J_kg", 12, 0, 1, 5e-4},     {"h_vap_J_kg", 13, 1, 1, 5e-4},
    {"cp_liq_J_kgK", 6, 0, 1, 5e-3},    {"cp_vap_J_kgK", 7, 1, 1, 5e-3},    {"mu_liq_Pa_s", 8, 0, 1000, 5e-3},
    {"mu_vap_Pa_s", 9, 1, 1000, 5e-3},  {"k_liq_W_mK", 4, 0, 1, 5e-3},      {"k_vap_W_mK", 5, 1, 1, 5e-3},
    {"sigma_N_m", 11, 0, 1, 5e-3},
};

}  // namespace

// Every refrigerant, every second saturated state left out, from its lowest temperature to 10 K
// below its critical point, and for blends whose table stops short of it (the mixture model fails
// there) 15 K below the table's end: closer, the properties diverge and the 1 K table is what holds.
// The blends of the mixture model carry their source's seams (transport properties mixed from
// components whose models change at some temperature, states where the flash failed and the source
// interpolated), where a point cannot be predicted from its neighbours: for them up to three points
// per column may miss the limit, by less than ten times. Pure and pseudo-pure fluids get no such
// allowance.
TEST(VortaxInterpolation, SaturatedLinesBetweenGridPoints) {
  for (const auto& e : vortax::ReadFluidCodes(SourceDir() / "fluid_codes.csv")) {
    if (e.kind != vortax::FluidKind::Refrigerant) continue;
    SCOPED_TRACE(e.name);
    const auto full = Source(e.source);
    const vortax::Fluid f = vortax::BuildRefrigerant(e, KeepEven(full), {}, std::nan(""));
    const int cT = full.Column("T_C");
    bool mixed = true;
    for (const auto& line : full.comments)
      if (line.find("composition=pure or pseudo-pure") != std::string::npos) mixed = false;
    const double tEnd = std::min(f.ref.tCrit - 10, f.ref.t.back() + 1 - 15);
    for (const Check& ch : kChecks) {
      std::vector<double> misses;
      for (size_t i = 1; i + 1 < full.rows.size(); i += 2) {
        const double T = full.Number(i, cT);
        if (T > tEnd) break;
        if (FilledColumn(ch.column) && FilledIn(full, i, ch.state == 1)) continue;  // not on the line
        const double expected = full.Number(i, full.Column(ch.column)) * ch.scale;
        const double got = Evaluate(f, 0, ch.code, T, NAd, ch.state);
        double ref = std::fabs(expected);
        if (ch.code == 12 || ch.code == 13)
          ref = std::max(ref, full.Number(i, full.Column("h_vap_J_kg")) - full.Number(i, full.Column("h_liq_J_kg")));
        const double err = std::fabs(got - expected) / ref;
        if (err >= ch.limit) {
          misses.push_back(err);
          std::printf("%-10s %-14s %.2e at %g degC\n", e.name.c_str(), ch.column, err, T);
        }
      }
      if (!mixed) {
        EXPECT_TRUE(misses.empty()) << ch.column;
      } else {
        EXPECT_LE(misses.size(), 3u) << ch.column;
        for (double m : misses) EXPECT_LT(m, 10 * ch.limit) << ch.column;
      }
    }
  }
}

// Every secondary fluid, every second temperature of each concentration left out.
TEST(VortaxInterpolation, SecondaryFluidsBetweenGridPoints) {
  for (const auto& e : vortax::ReadFluidCodes(SourceDir() / "fluid_codes.csv")) {
    if (e.kind != vortax::FluidKind::Secondary || e.source.empty()) continue;
    SCOPED_TRACE(e.name);
    const auto colon = e.source.find(':');
    const std::string subset = colon == std::string::npos ? "" : e.source.substr(colon + 1);
    const auto full = Source(e.source.substr(0, colon));
    const int cConc = full.Column("conc_pct"), cFluid = full.Column("fluid"), cT = full.Column("T_C");
    auto group = [&](size_t i) { return cConc >= 0 ? full.rows[i][size_t(cConc)] : full.rows[i][size_t(cFluid)]; };
    vortax::SourceTable thin = full;
    thin.rows.clear();
    std::vector<size_t> left;
    for (size_t i = 0, k = 0; i < full.rows.size(); ++i) {
      k = (i > 0 && group(i) == group(i - 1)) ? k + 1 : 0;
      const bool last = i + 1 == full.rows.size() || group(i + 1) != group(i);
      if (k % 2 == 0 || last) thin.rows.push_back(full.rows[i]);
      else left.push_back(i);
    }
    const vortax::Fluid f = vortax::BuildSecondary(e, thin, subset);
    const struct {
      const char* column;
      int code;
      double scale, limit;
    } checks[] = {{"rho_kg_m3", 2, 1, 5e-4}, {"cp_J_kgK", 6, 1, 5e-3}, {"mu_Pa_s", 8, 1000, 5e-3}, {"k_W_mK", 4, 1, 5e-3}};
    for (const auto& ch : checks) {
      double worst = 0;
      for (size_t i : left) {
        if (!subset.empty() && full.rows[i][size_t(cFluid)] != subset) continue;
        const double conc = cConc >= 0 ? full.Number(i, cConc) : 0;
        const double expected = full.Number(i, full.Column(ch.column)) * ch.scale;
        const double got = Evaluate(f, conc, ch.code, full.Number(i, cT), NAd, 0);
        worst = std::max(worst, std::fabs(got - expected) / expected);
      }
      EXPECT_LT(worst, ch.limit) << ch.column;
    }
  }
}

// The monotone cubic never leaves the range of its two data points, and inverts exactly.
TEST(VortaxInterpolation, MonotoneCubicKeepsWithinItsDataAndInverts) {
  vortax::Curve c;
  c.x = {0, 1, 2, 3, 4, 10};
  c.y = {0, 0.1, 5, 5.1, 5.2, 30};  // a step that an ordinary cubic spline would overshoot
  c.Build();
  for (double v = 0; v <= 10; v += 0.01) {
    const size_t i = vortax::FindInterval(c.x, v);
    const double y = c.At(v);
    EXPECT_GE(y, c.y[i] - 1e-12);
    EXPECT_LE(y, c.y[i + 1] + 1e-12);
    EXPECT_NEAR(c.Inverse(y), v, 1e-9) << v;
  }
  EXPECT_EQ(c.At(2), 5);  // data points are reproduced
}

// Superheated vapour: every second row of dew temperature left out (10 K between the rows kept),
// its states predicted at their own superheats. Densities and enthalpies within 0.05 %, specific
// heat and transport properties within 0.5 %, for the pure and pseudo-pure fluids at dew
// temperatures 40 K or more below the critical point (closer, the vapour's conductivity rises
// steeply towards it, ammonia's most, and 10 K rows no longer predict the middle one; the data file
// keeps 5 K rows).
// A state for which a neighbouring row lacks the superheat is refused, not predicted.
TEST(VortaxInterpolation, SuperheatedBetweenRowsOfDewTemperature) {
  for (const auto& e : vortax::ReadFluidCodes(SourceDir() / "fluid_codes.csv")) {
    if (e.kind != vortax::FluidKind::Refrigerant) continue;
    const auto sat = Source(e.source);
    bool mixed = true;
    for (const auto& line : sat.comments)
      if (line.find("composition=pure or pseudo-pure") != std::string::npos) mixed = false;
    if (mixed) continue;
    SCOPED_TRACE(e.name);
    std::string stem = e.source;
    stem.replace(0, 12, "superheated_");
    const auto full = Source(stem);
    const int cTd = full.Column("T_dew_C");
    vortax::SourceTable thin = full;
    thin.rows.clear();
    std::vector<size_t> left;
    std::vector<double> rowsT;
    for (size_t i = 0; i < full.rows.size(); ++i) {
      const double td = full.Number(i, cTd);
      if (rowsT.empty() || rowsT.back() != td) rowsT.push_back(td);
    }
    for (size_t i = 0; i < full.rows.size(); ++i) {
      const double td = full.Number(i, cTd);
      const size_t k = static_cast<size_t>(std::find(rowsT.begin(), rowsT.end(), td) - rowsT.begin());
      if (k % 2 == 0 || k + 1 == rowsT.size()) thin.rows.push_back(full.rows[i]);
      else left.push_back(i);
    }
    const vortax::Fluid f = vortax::BuildRefrigerant(e, sat, thin, std::nan(""));
    const struct {
      const char* column;
      int code;
      double scale, limit;
    } checks[] = {{"rho_kg_m3", 3, 1, 5e-4}, {"h_J_kg", 13, 1, 5e-4}, {"cp_J_kgK", 7, 1, 5e-3},
                  {"mu_Pa_s", 9, 1000, 5e-3}, {"k_W_mK", 5, 1, 5e-3}};
    for (const auto& ch : checks) {
      double worst = 0, at = 0;
      for (size_t i : left) {
        const double td = full.Number(i, cTd), sh = full.Number(i, full.Column("superheat_K"));
        if (td > f.ref.tCrit - 40 || sh == 0) continue;
        const double expected = full.Number(i, full.Column(ch.column)) * ch.scale;
        double got;
        try {
          got = Evaluate(f, 0, ch.code, full.Number(i, full.Column("T_C")), full.Number(i, full.Column("P_Pa")), 1);
        } catch (const vortax::VortaxError&) {
          continue;  // a neighbouring row lacks this superheat: refused, not predicted
        }
        const double err = std::fabs(got - expected) / std::fabs(expected);
        if (err > worst) worst = err, at = td;
      }
      std::printf("%-8s %-10s %.2e at %g\n", e.name.c_str(), ch.column, worst, at);
      EXPECT_LT(worst, ch.limit) << ch.column << " at " << at;
    }
  }
}

namespace {

// The slope at x of the polynomial through the points (xs, ys).
double PolynomialSlope(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
  double slope = 0;
  for (size_t j = 0; j < xs.size(); ++j) {
    double basisSlope = 0;
    for (size_t m = 0; m < xs.size(); ++m) {
      if (m == j) continue;
      double term = 1 / (xs[j] - xs[m]);
      for (size_t q = 0; q < xs.size(); ++q)
        if (q != j && q != m) term *= (x - xs[q]) / (xs[j] - xs[q]);
      basisSlope += term;
    }
    slope += basisSlope * ys[j];
  }
  return slope;
}

// The Clapeyron residual T (vV - vL) (dp/dT) / (hV - hL) - 1 of the saturated table at its computed
// rows (both lines computed), the slope of ln p against -1/T from the polynomial through the
// `rows` computed rows nearest.
struct TableClapeyron {
  std::vector<double> T, r, u;  // degC, residual, its spread with four and six rows
};
TableClapeyron ClapeyronOfTable(const vortax::SourceTable& t, const char* pressure) {
  const int cT = t.Column("T_C"), cp = t.Column(pressure);
  std::vector<size_t> computed;
  for (size_t i = 0; i < t.rows.size(); ++i)
    if (!FilledIn(t, i, false) && !FilledIn(t, i, true)) computed.push_back(i);
  TableClapeyron out;
  for (size_t i : computed) {
    const double T = t.Number(i, cT) + 273.15;
    std::vector<size_t> near = computed;
    std::sort(near.begin(), near.end(), [&](size_t a, size_t b) {
      return std::fabs(t.Number(a, cT) - t.Number(i, cT)) < std::fabs(t.Number(b, cT) - t.Number(i, cT));
    });
    const double dv = 1 / t.Number(i, t.Column("rho_vap_kg_m3")) - 1 / t.Number(i, t.Column("rho_liq_kg_m3"));
    const double L = t.Number(i, t.Column("h_vap_J_kg")) - t.Number(i, t.Column("h_liq_J_kg"));
    auto withRows = [&](size_t rows) {
      std::vector<double> x, y;
      for (size_t j = 0; j < rows; ++j) {
        x.push_back(-1 / (t.Number(near[j], cT) + 273.15));
        y.push_back(std::log(t.Number(near[j], cp)));
      }
      return T * dv * PolynomialSlope(x, y, -1 / T) * t.Number(i, cp) / (T * T) / L - 1;
    };
    out.T.push_back(t.Number(i, cT));
    out.r.push_back(withRows(5));
    out.u.push_back(std::max(std::fabs(withRows(4) - out.r.back()), std::fabs(withRows(6) - out.r.back())));
  }
  return out;
}

}  // namespace

// The component's saturation pressure, densities and enthalpies meet the Clapeyron relation as the
// tables they come from do, along the bubble and the dew pressure line at every computed row and
// between the rows (four points an interval), from the table's first temperature to its last: within
// 0.005 % of the tables' own residual, as the property library's lines are. The pure fluids meet
// the relation itself there (their tables within 0.003 %). For a zeotropic blend the bubble and the
// dew state at one temperature are not in equilibrium with each other, so the relation misses by
// what the glide makes of it (0.01 % to 90 %); there the component is held to its tables' residual.
// (The component's latent heat of a blend, code 10, is the isobaric one from the bubble to the dew
// state of one pressure, for which no Clapeyron relation holds; it is checked against the tables in
// the latent-heat tests.)
TEST(VortaxInterpolation, SaturationLinesMeetTheClapeyronRelationAsTheTablesDo) {
  const vortax::Database db = vortax::BuildDatabase(SourceDir());
  constexpr double tolerance = 5e-5;
  for (const auto& e : vortax::ReadFluidCodes(SourceDir() / "fluid_codes.csv")) {
    if (e.kind != vortax::FluidKind::Refrigerant || e.source.empty()) continue;
    SCOPED_TRACE(e.name);
    const vortax::Fluid* f = db.Find(e.code);
    ASSERT_NE(f, nullptr);
    const auto t = Source(e.source);
    const double first = f->ref.t.front(), last = f->ref.t.back();
    auto residual = [&](double T, double state) {
      // dp/dT from the polynomial through five points 0.01 K apart inside the table.
      constexpr double h = 0.01;
      const double start = std::clamp(T - 2 * h, first, last - 4 * h);
      std::vector<double> x, y;
      for (int k = 0; k < 5; ++k) {
        x.push_back(start + k * h);
        y.push_back(Evaluate(*f, 0, 0, x.back(), NAd, state));
      }
      const double dv = 1 / Evaluate(*f, 0, 3, T, NAd, 1) - 1 / Evaluate(*f, 0, 2, T, NAd, 0);
      const double L = Evaluate(*f, 0, 13, T, NAd, 1) - Evaluate(*f, 0, 12, T, NAd, 0);
      return (T + 273.15) * dv * PolynomialSlope(x, y, T) / L - 1;
    };
    for (const auto& [column, state] : {std::pair{"P_bubble_Pa", 0.0}, std::pair{"P_dew_Pa", 1.0}}) {
      SCOPED_TRACE(column);
      const TableClapeyron c = ClapeyronOfTable(t, column);
      double rows = 0, between = 0, rowsAt = 0, betweenAt = 0;
      for (size_t i = 0; i < c.T.size(); ++i) {
        const double err = std::fabs(residual(c.T[i], state) - c.r[i]) - c.u[i];
        if (err > rows) rows = err, rowsAt = c.T[i];
        if (i + 1 == c.T.size()) break;
        if (c.T[i + 1] - c.T[i] > 1.5) continue;  // a gap of filled-in rows: no state to compare with
        for (double fr : {0.1, 0.35, 0.65, 0.9}) {
          const double T = c.T[i] + fr * (c.T[i + 1] - c.T[i]);
          // The tables' residual there: the cubic through the four computed rows nearest, within
          // the largest of those rows' spread and of the cubic's from the line, the parabola and
          // the quartic through the two, three and five rows nearest (the blends' residual bends
          // towards their tables' end).
          std::vector<size_t> near(c.T.size());
          for (size_t k = 0; k < near.size(); ++k) near[k] = k;
          std::sort(near.begin(), near.end(),
                    [&](size_t a, size_t b) { return std::fabs(c.T[a] - T) < std::fabs(c.T[b] - T); });
          auto through = [&](size_t points) {
            double sum = 0;
            for (size_t j = 0; j < points; ++j) {
              double w = 1;
              for (size_t k = 0; k < points; ++k)
                if (k != j) w *= (T - c.T[near[k]]) / (c.T[near[j]] - c.T[near[k]]);
              sum += w * c.r[near[j]];
            }
            return sum;
          };
          const double cubic = through(4);
          const double spread = std::max({c.u[near[0]], c.u[near[1]], c.u[near[2]], c.u[near[3]],
                                          std::fabs(cubic - through(2)), std::fabs(cubic - through(3)),
                                          std::fabs(cubic - through(5))});
          const double err = std::fabs(residual(T, state) - cubic) - spread;
          if (err > between) between = err, betweenAt = T;
        }
      }
      EXPECT_LT(rows, tolerance) << "at the row of " << rowsAt << " degC";
      EXPECT_LT(between, tolerance) << "between the rows at " << betweenAt << " degC";
    }
  }
}
