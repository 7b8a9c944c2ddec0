/*
 * Evaluates a flooded performance table of one, two or four linear laws and supplies related
 * brine, temperature and shell geometry calculations. CheckFloodTableArrays must pass before
 * LoadFloodTable, which indexes all four columns by the bounds of the first. CheckFloodTable then
 * ensures that the rows can be interpolated, and Get_FloodTableValue interpolates by inlet
 * temperature and then by temperature difference. Brine properties and arc cosines go through the
 * calling thread's MorviGlobals block.
 */
#include "engine_common/MORVI_mFlood.h"

#include <cmath>

#include "MORVI_mCheckEntries.h"
#include "engine_common/ST_mMathObject.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/convert.h"
#include "vb/math.h"

namespace st {

using namespace checks;

namespace {
constexpr double kPi = 3.1415926;
}

void LoadFloodTable(const com::Array<vb::Single>& Dtl, const com::Array<vb::Single>& tlie,
                    const com::Array<vb::Single>& m, const com::Array<vb::Single>& q, com::Array<FloodTableRow>& table,
                    vb::Long& lngErr, std::string& sErrMsg) {
  const vb::Integer n = vb::CInt(Dtl.UBound());
  // The table grows or shrinks to i + 1 rows on each turn, so a table left from an earlier load
  // ends at the new size with its rows overwritten.
  for (vb::Integer i = 0; i <= n; ++i) {
    if (table.IsAllocated() && table.Dimensions() == 1) {
      table.ReDimPreserve(i);
    } else {
      table.ReDim({{0, i}});
    }
    table(i) = FloodTableRow{Dtl(i), tlie(i), m(i), q(i)};
  }
  const FloodTableRow& first = table(0);
  if (vb::CSng(first.m) == vb::NotAvailable || vb::CSng(first.q) == vb::NotAvailable)
    Block("W5700", NotGiven(), NotGiven(), kQTempDiff, lngErr, sErrMsg);
}

// Finds the row that shares row 0's Dtl and returns it with row 0 as pair a, the other two as pair
// b. Dtl values 5, 8, 5, 8 give a = 0, 2 and b = 1, 3. Needs four rows.
bool FloodTablePairs(const com::Array<FloodTableRow>& table, int32_t& a1, int32_t& a2, int32_t& b1, int32_t& b2) {
  if (vb::Round(table(0).Dtl - table(1).Dtl, 3) == 0) {
    a1 = 0, a2 = 1, b1 = 2, b2 = 3;
  } else if (vb::Round(table(0).Dtl - table(2).Dtl, 0) == 0) {
    a1 = 0, a2 = 2, b1 = 1, b2 = 3;
  } else if (vb::Round(table(0).Dtl - table(3).Dtl, 0) == 0) {
    a1 = 0, a2 = 3, b1 = 1, b2 = 2;
  } else {
    return false;
  }
  return true;
}

namespace {

void TableIncomplete(vb::Long& lngErr, std::string& sErrMsg) {
  Block("W5700", NotGiven(), NotGiven(), kQTempDiff, lngErr, sErrMsg);
}

bool Same(double x, double y) { return vb::Round(x - y, 3) == 0; }

}  // namespace

void CheckFloodTableArrays(const com::Array<vb::Single>& Dtl, const com::Array<vb::Single>& tlie,
                           const com::Array<vb::Single>& m, const com::Array<vb::Single>& q, vb::Long& lngErr,
                           std::string& sErrMsg) {
  for (const com::Array<vb::Single>* other : {&tlie, &m, &q}) {
    if (other->LBound() != Dtl.LBound() || other->UBound() != Dtl.UBound()) return TableIncomplete(lngErr, sErrMsg);
  }
}

// Accepts one row, two rows with different inlet temperatures, or four rows forming two such pairs
// at different Dtl. These differences are the divisors in InterpolateTwoPoints, so equal values
// would divide by zero.
void CheckFloodTable(const com::Array<FloodTableRow>& table, vb::Long& lngErr, std::string& sErrMsg) {
  const auto spansInlet = [&](int32_t i, int32_t j) { return !Same(table(i).tlie, table(j).tlie); };
  bool complete = false;
  switch (table.UBound()) {
    case 0:
      complete = true;
      break;
    case 1:
      complete = spansInlet(0, 1);
      break;
    case 3: {
      int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
      complete = FloodTablePairs(table, a1, a2, b1, b2) && Same(table(a1).Dtl, table(a2).Dtl) &&
                 Same(table(b1).Dtl, table(b2).Dtl) && !Same(table(a1).Dtl, table(b1).Dtl) && spansInlet(a1, a2) &&
                 spansInlet(b1, b2);
      break;
    }
    default:
      break;
  }
  if (!complete) TableIncomplete(lngErr, sErrMsg);
}

// The slope applies per thousand of x: x 2000, m 3 and q 1 give 7.
double Get_LinearLawValue(double x, double m, double q) { return x * m / 1000 + q; }

// Does not clamp: values 10 and 20 at 0 and 5 give 24 at x = 7. x1 and x2 must differ.
double InterpolateTwoPoints(double y1, double y2, double x1, double x2, double x) {
  return y1 + vb::Div(y2 - y1, x2 - x1) * (x - x1);
}

// Four rows are first reduced to one value per pair at tlieIn, then interpolated over Dtl: 10 at
// Dtl 4 and 16 at Dtl 6 give 13 for DtlIn 5. With an upper bound other than 0, 1 or 3, result
// stays unchanged.
void Get_FloodTableValue(double x, const com::Array<FloodTableRow>& table, double DtlIn, double tlieIn, double& result,
                         double, double) {
  auto E = [&](int32_t r) { return Get_LinearLawValue(x, table(r).m, table(r).q); };
  // The low and high rows of a pair by inlet temperature.
  auto order = [&](int32_t i, int32_t j, int32_t& low, int32_t& high) {
    if (table(i).tlie >= table(j).tlie) {
      low = j, high = i;
    } else {
      low = i, high = j;
    }
  };
  const int32_t upper = table.UBound();
  if (upper == 0) {
    result = E(0);
  } else if (upper == 1) {
    int32_t lo = 0, hi = 0;
    order(0, 1, lo, hi);
    result = InterpolateTwoPoints(E(lo), E(hi), table(lo).tlie, table(hi).tlie, tlieIn);
  } else if (upper == 3) {
    int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    if (!FloodTablePairs(table, a1, a2, b1, b2)) {
      // No two rows share the first row's temperature difference: there is nothing to interpolate
      // between (the rows would all collapse onto row 0 and divide by zero).
      vb::Raise(vb::err::InvalidCall,
                "Flooded performance table: the four rows do not pair by temperature difference");
    }
    int32_t lowA = 0, highA = 0, lowB = 0, highB = 0;
    order(a1, a2, lowA, highA);
    order(b1, b2, lowB, highB);
    const double EA = InterpolateTwoPoints(E(lowA), E(highA), table(lowA).tlie, table(highA).tlie, tlieIn);
    const double EB = InterpolateTwoPoints(E(lowB), E(highB), table(lowB).tlie, table(highB).tlie, tlieIn);
    // Both branches keep each value with its own pair's Dtl; they differ only in which row of the
    // pair supplies it.
    if (EA >= EB) {
      result = InterpolateTwoPoints(EB, EA, table(highB).Dtl, table(highA).Dtl, DtlIn);
    } else {
      result = InterpolateTwoPoints(EB, EA, table(lowB).Dtl, table(lowA).Dtl, DtlIn);
    }
  }
}

// Expects x1 not above x2. If they are equal, one of the first two branches applies, so the
// division is not reached.
void InterpolateClamped(double x, double x1, double x2, double y1, double y2, double& result, double, double) {
  if (x <= x1) {
    result = y1;
  } else if (x >= x2) {
    result = y2;
  } else {
    result = y1 + vb::Div((y2 - y1) * (x - x1), x2 - x1);
  }
}

void CalculateTdiff(double t1, double t2, double& result, double, double) { result = t1 - t2; }

// Solves the LMTD definition for the constant saturation temperature, where e is the ratio of
// inlet to outlet difference. For 12 in, 7 out and LMTD 7.213, e is 2 and the result is (14 - 12)
// / 1 = 2. Equal inlet and outlet make e - 1 zero.
void Get_TsatFromLMTD(double& result, double LMTD, double tIn, double tOut, double, double) {
  const double e = vb::Exp(vb::Div(tIn - tOut, LMTD));
  result = vb::Div(e * tOut - tIn, e - 1);
}

void CalculateFloodBrineProperties(double t, FluidProperties& fp, double, double) {
  if (vb::Round(fp.lngCode - 9999.0, 3) == 0) return;  // the user's own fluid keeps its values
  auto& g = MorviGlobals();
  const double ts = vb::CSng(t);
  auto prop = [&](PhysPropCode code) { return GetPhysProp(g, code, ts, vb::NotAvailableDbl, kLiquidState, kTubeSide); };
  fp.RhoSec = prop(PhysPropCode::DensityLiq);
  fp.MuSec = prop(PhysPropCode::ViscosityLiq) / 1000;
  fp.CpSec = prop(PhysPropCode::CpLiq);
  fp.LambdaSec = prop(PhysPropCode::ConductivityLiq);
  fp.Tfreeze = prop(PhysPropCode::FreezingTemperature);
}

void CalculateFloodVelocities(double V, FloodBrineConnections& c, const FluidProperties& fp) {
  c.v1 = vb::Div(V, c.d1 * c.d1 * kPi / 4);
  c.Re1 = vb::Div(c.v1 * fp.RhoSec * c.d1, fp.MuSec);
  // With equal diameters the first velocity is reused instead of being computed again.
  c.v2 = c.d1 != c.d2 ? vb::Div(V, c.d2 * c.d2 * kPi / 4) : c.v1;
  c.Re2 = vb::Div(fp.RhoSec * c.v2 * c.d2, fp.MuSec);
}

namespace {

// Arc cosine from the thread's math object. Outside -1..1 the math object answers its marker, which
// is no angle: a chord outside the shell is raised as an invalid argument instead.
double ACos(double x) {
  const double a = MathACos(MorviGlobals(), x);
  // A real arc cosine lies between 0 and pi, so a magnitude above 1e30 can only be the marker.
  if (std::abs(a) > 1e30) vb::Raise(vb::err::InvalidCall, "Chord distance outside the shell: 2h/D = " + vb::CStr(x));
  return a;
}

}  // namespace

void CalculateShellSegmentAreas(double D, std::span<const double> lengths, FloodShellGeometry& shell,
                                FloodDistributor& distributor, double, double) {
  if (lengths.size() < 2) vb::Raise(vb::err::SubscriptOutOfRange);
  const double L = lengths[0] - lengths[1];
  const double AD = L * D;
  // Central angle of the chord at distance h1 from the axis. At h1 = 0 it is pi and the chord is
  // as wide as D; at D / 2 both angle and width are zero.
  const double theta1 = 2 * ACos(vb::Div(2 * shell.h1, D));
  const double w1 = std::sin(theta1 / 2) * D;
  const double theta2 = 2 * ACos(vb::Div(2 * shell.h2, D));
  const double w2 = std::sin(theta2 / 2) * D;
  // Area between the shell axis and a chord at distance h (half the circle less the segment beyond it).
  const double A1 = D * D * 0.5 / 4 * (kPi - theta1 + std::sin(theta1));
  const double A2 = D * D * 0.5 / 4 * (kPi - theta2 + std::sin(theta2));
  shell.theta1 = theta1;
  shell.theta2 = theta2;
  shell.w1 = w1;
  shell.As1 = w1 * L;
  shell.AD = AD;
  shell.As2 = w2 * L;
  // The sign of s decides whether the second area adds to the first or is taken from it.
  shell.Aseg = A2 * shell.s + A1;
  shell.At = shell.c * shell.c * kPi / 4 * shell.n;
  // The half circle less A1 leaves the segment beyond the first chord.
  shell.Aup = D * D * 0.5 * kPi / 4 - A1;
  distributor.Ad = distributor.d * distributor.d * kPi / 4 * distributor.k;
}

}  // namespace st
