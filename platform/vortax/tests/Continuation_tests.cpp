// Where the component answers beyond a table's own rows: secondary fluids below the first state of
// a concentration row (liquid for the asked concentration, supercooled for the row), and the
// refrigerants' saturation line closed from the table's end to the critical point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "VortaxTestSupport.h"
#include "vortax/Errors.h"
#include "vortax/PropertyModel.h"

using namespace vortax_test;
using vortax::Evaluate;

namespace {

constexpr double NAd = vb::NotAvailableDbl;

const vortax::Database& Data() {
  static const vortax::Database db = vortax::BuildDatabase(SourceDir());
  return db;
}
const vortax::Fluid& FluidOf(int32_t code) {
  const vortax::Fluid* f = Data().Find(code);
  EXPECT_NE(f, nullptr) << code;
  return *f;
}

bool Refused(const vortax::Fluid& f, double conc, int code, double t, double p, double state) {
  try {
    Evaluate(f, conc, code, t, p, state);
  } catch (const vortax::VortaxError&) {
    return true;
  }
  return false;
}

// The liquid codes of a secondary fluid: density, conductivity, specific heat, viscosity.
const int kLiquidCodes[] = {2, 4, 6, 8};

}  // namespace

// The two states of a brine refused before: liquid at their concentration, below the first state of
// the weaker concentration row. Their values lie between those of neighbouring concentrations at
// the same temperature that are liquid there, in the direction the table runs.
TEST(VortaxSecondaryBelowRows, LiquidStatesBelowTheWeakerRowAreAnswered) {
  const struct {
    int32_t code;
    double conc, t, stronger;
  } cases[] = {{16, 24.65, -20.24, 30.0}, {19, 38.17, -30.23, 45.0}};
  for (const auto& k : cases) {
    const vortax::Fluid& f = FluidOf(k.code);
    SCOPED_TRACE(f.name);
    ASSERT_GT(k.t, Evaluate(f, k.conc, 20, NAd, NAd, 0));  // liquid at its concentration
    for (int code : kLiquidCodes) {
      const double v = Evaluate(f, k.conc, code, k.t, NAd, 0);
      EXPECT_GT(v, 0) << code;
      // Against the stronger solution at the same temperature and the same concentration 1 K warmer
      // (inside the answered range): close to both, the trend of the table kept.
      const double warmer = Evaluate(f, k.conc, code, k.t + 1, NAd, 0);
      EXPECT_NEAR(v / warmer, 1.0, code == 8 ? 0.08 : 0.01) << code;
      const double strong = Evaluate(f, k.stronger, code, k.t, NAd, 0);
      if (code == 2) { EXPECT_LT(v, strong); }  // salt solutions grow denser with concentration
      if (code == 6) { EXPECT_GT(v, strong); }  // and their specific heat falls
    }
  }
}

// Between every pair of concentration rows, at a quarter, half and three quarters of the way, from
// the freezing point of that concentration up to 0 degC: every state is answered, the properties
// change smoothly with temperature (no step where a row's table begins), and viscosity rises as the
// liquid cools. A degree below the freezing point the state is frozen and refused. Where no row of
// the table reaches that cold (methanol's tables stop at -50 degC, far above the freezing points of
// its strong solutions) the states below the tables stay refused.
TEST(VortaxSecondaryBelowRows, EveryConcentrationDownToItsFreezingPoint) {
  int answered = 0;
  for (const auto& fp : Data().fluids) {
    const vortax::Fluid& f = *fp;
    if (f.kind != vortax::FluidKind::Secondary || f.sec.rows.size() < 2) continue;
    SCOPED_TRACE(f.name);
    const auto& rows = f.sec.rows;
    double coldest = 1e9;
    for (const auto& r : rows) coldest = std::min(coldest, r.col[0].x.front());
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
      for (double frac : {0.0, 0.25, 0.5, 0.75}) {
        const double conc = rows[i].conc + frac * (rows[i + 1].conc - rows[i].conc);
        const double tf = Evaluate(f, conc, 20, NAd, NAd, 0);
        SCOPED_TRACE(conc);
        const double floor = std::max(tf, coldest - 4.0) + 1e-3;
        for (int code : kLiquidCodes) {
          double prev = NAN;
          for (double t = floor; t <= 0.0; t += 0.5) {
            ASSERT_FALSE(Refused(f, conc, code, t, NAd, 0)) << "code " << code << " at " << t;
            const double v = Evaluate(f, conc, code, t, NAd, 0);
            ASSERT_TRUE(std::isfinite(v) && v > 0);
            if (!std::isnan(prev)) {
              EXPECT_NEAR(v / prev, 1.0, code == 8 ? 0.1 : 0.006) << "code " << code << " at " << t;
              if (code == 8) { EXPECT_LT(v, prev) << "viscosity at " << t; }
            }
            prev = v;
            ++answered;
          }
        }
        EXPECT_TRUE(Refused(f, conc, 2, tf - 1.0, NAd, 0)) << "frozen at " << tf - 1.0;
        if (tf < coldest - 4.0) { EXPECT_TRUE(Refused(f, conc, 2, coldest - 5.0, NAd, 0)); }
      }
    }
  }
  EXPECT_GT(answered, 1000);
}

// A fluid of a single row (water, sea water) between its freezing point and the first state of
// its table: liquid, so answered along the row's end slope, meeting the table at its first state
// with the viscosity still rising as it cools; below the freezing point the state is frozen.
TEST(VortaxSecondaryBelowRows, ASingleRowFluidIsLiquidDownToItsFreezingPoint) {
  for (int32_t code : {46, 10001}) {
    const vortax::Fluid& f = FluidOf(code);
    SCOPED_TRACE(f.name);
    ASSERT_EQ(f.sec.rows.size(), 1u);
    const double first = f.sec.rows[0].col[0].x.front();
    const double tf = Evaluate(f, 0, 20, NAd, NAd, 0);
    ASSERT_LT(tf, first);
    for (int c : kLiquidCodes) {
      const double atFirst = Evaluate(f, 0, c, first, NAd, 0);
      const double justBelow = Evaluate(f, 0, c, first - 1e-3, NAd, 0);
      EXPECT_NEAR(justBelow / atFirst, 1.0, 1e-4) << "code " << c;
      // Liquid water's properties change by at most about 0.6 % per kelvin near 0 degC, its
      // viscosity by about 6 %.
      const double nearFreezing = Evaluate(f, 0, c, tf + 0.2, NAd, 0);
      const double span = first - (tf + 0.2);
      EXPECT_NEAR(nearFreezing / atFirst, 1.0, span * (c == 8 ? 0.06 : 0.006)) << "code " << c;
      if (c == 8) { EXPECT_GT(nearFreezing, atFirst); }
    }
    EXPECT_TRUE(Refused(f, 0, 8, tf - 1.0, NAd, 0));
  }
}

// States inside the tables keep the values of the rows: on a row, and between two rows that both
// reach the temperature, the continuation plays no part.
TEST(VortaxSecondaryBelowRows, StatesInsideTheTablesAreUnchanged) {
  const vortax::Fluid& f = FluidOf(16);  // calcium chloride
  const auto& r25 = f.sec.rows[5];
  ASSERT_EQ(r25.conc, 25);
  for (double t : {-28.0, -20.0, 0.0, 40.0})
    EXPECT_DOUBLE_EQ(Evaluate(f, 25, 2, t, NAd, 0), r25.col[0].At(t)) << t;
  // Between 25 and 30 % at -28 degC both rows hold the temperature.
  const double mid = Evaluate(f, 27.5, 2, -28, NAd, 0);
  EXPECT_GT(mid, r25.col[0].At(-28));
  EXPECT_LT(mid, f.sec.rows[6].col[0].At(-28));
}

// The saturation line above the table's last state, for every refrigerant whose table stops short
// of its own critical point: the closure leaves the table with the same pressure and the same slope
// of ln p against 1/T, keeps rising to the critical pressure, inverts to its temperature, and a
// pressure at or above the critical one gives the critical temperature (the condenser's cap at its
// maximum pressure).
TEST(VortaxSaturationClosure, ContinuousInValueAndSlopeAtTheTableEnd) {
  int closed = 0;
  for (const auto& fp : Data().fluids) {
    const vortax::Fluid& f = *fp;
    if (f.kind != vortax::FluidKind::Refrigerant) continue;
    const vortax::Refrigerant& r = f.ref;
    SCOPED_TRACE(f.name);
    const double tEnd = r.t.back();
    if (!r.ownCritical || !(r.tCrit > tEnd + 0.5)) continue;
    for (double state : {0.0, 1.0}) {
      auto lnp = [&](double t) { return std::log(Evaluate(f, 0, 0, t, NAd, state)); };
      auto u = [](double t) { return -1.0 / (t + 273.15); };
      const double d = 0.002;
      const double below = (lnp(tEnd) - lnp(tEnd - d)) / (u(tEnd) - u(tEnd - d));
      const double above = (lnp(tEnd + d) - lnp(tEnd)) / (u(tEnd + d) - u(tEnd));
      EXPECT_NEAR(above / below, 1.0, 5e-3) << "slope at the table end, state " << state;
      EXPECT_NEAR(lnp(tEnd + 1e-3), lnp(tEnd), 1e-4);
      double prev = lnp(tEnd);
      for (double t = tEnd + 0.25; t <= r.tCrit; t += 0.25) {
        const double y = lnp(t);
        EXPECT_GT(y, prev) << t;
        prev = y;
        const double back = Evaluate(f, 0, 1, NAd, std::exp(y), state);
        EXPECT_NEAR(back, t, 1e-6) << "inverse at " << t;
      }
      EXPECT_NEAR(Evaluate(f, 0, 0, r.tCrit, NAd, state), r.pCrit, 1e-6 * r.pCrit);
      EXPECT_EQ(Evaluate(f, 0, 1, NAd, r.pCrit, state), r.tCrit);
      EXPECT_EQ(Evaluate(f, 0, 1, NAd, 1.2 * r.pCrit, state), r.tCrit);
      EXPECT_EQ(Evaluate(f, 0, 21, NAd, NAd, state), r.tCrit);  // the highest saturation temperature
      ++closed;
    }
  }
  EXPECT_GE(closed, 30);  // the pure and pseudo-pure fluids, bubble and dew line
}

// The blends of the mixture model, whose critical point is a pseudo-critical estimate beyond their
// tables (R448A: table to 72 degC, Kay's point at 84.1 degC), have no saturation line above the
// table: the saturation pressure there is refused on both lines and between them, as the densities
// are, and so is the saturation temperature of a pressure beyond the table's last one, just beyond
// it and far beyond (no status-0 answer off the line). The highest saturation temperature
// (property 21) is the table's last, whose pressure still inverts to it. Inside the table the lines
// are unchanged.
TEST(VortaxSaturationClosure, PseudoCriticalBlendsStopAtTheirTable) {
  int blends = 0;
  for (const auto& fp : Data().fluids) {
    const vortax::Fluid& f = *fp;
    if (f.kind != vortax::FluidKind::Refrigerant) continue;
    const vortax::Refrigerant& r = f.ref;
    SCOPED_TRACE(f.name);
    const double tEnd = r.t.back();
    if (r.ownCritical) {
      EXPECT_LT(r.tCrit - tEnd, 2.0);  // a fluid's own critical point: its table ends close to it
      continue;
    }
    ++blends;
    for (double t : {tEnd + 0.01, tEnd + 1.0, 0.5 * (tEnd + r.tCrit), r.tCrit})
      EXPECT_TRUE(Refused(f, 0, 0, t, NAd, 0.5)) << "quality 0.5 at " << t;
    for (double state : {0.0, 1.0}) {
      SCOPED_TRACE(state);
      for (double t : {tEnd + 0.01, tEnd + 1.0, 0.5 * (tEnd + r.tCrit), r.tCrit})
        EXPECT_TRUE(Refused(f, 0, 0, t, NAd, state)) << t;
      for (int code : {2, 3}) EXPECT_TRUE(Refused(f, 0, code, tEnd + 1.0, NAd, state)) << code;
      const double pEnd = Evaluate(f, 0, 0, tEnd, NAd, state);
      EXPECT_NEAR(Evaluate(f, 0, 1, NAd, pEnd, state), tEnd, 1e-6);
      EXPECT_NEAR(Evaluate(f, 0, 1, NAd, 0.999 * pEnd, state), tEnd, 0.1);
      EXPECT_LT(Evaluate(f, 0, 1, NAd, 0.999 * pEnd, state), tEnd);
      for (double p : {pEnd * (1 + 1e-5), 1.001 * pEnd, 0.5 * (pEnd + r.pCrit), r.pCrit, 1.5 * r.pCrit, 1e9})
        EXPECT_TRUE(Refused(f, 0, 1, NAd, p, state)) << p;
      EXPECT_EQ(Evaluate(f, 0, 21, NAd, NAd, state), tEnd);
    }
    EXPECT_TRUE(Refused(f, 0, 1, NAd, 1.001 * Evaluate(f, 0, 0, tEnd, NAd, 1.0), 0.5));
    EXPECT_EQ(Evaluate(f, 0, 21, NAd, NAd, NAd), tEnd);
    // The pressure and the densities at the table's last state still answer.
    EXPECT_FALSE(Refused(f, 0, 0, tEnd, NAd, 0));
    EXPECT_FALSE(Refused(f, 0, 3, tEnd, NAd, 1));
  }
  EXPECT_GE(blends, 11);
}
