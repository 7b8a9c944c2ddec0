#include "vortax/PropertyModel.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "vortax/Errors.h"

namespace vortax {

namespace {

constexpr double kKelvin = 273.15;
// Temperatures passed as Singles may sit a little beside a table end.
constexpr double kTempTolerance = 1e-4;  // K
constexpr double kLnPTolerance = 1e-6;
// A dew temperature found from a Single pressure lies within about 1e-6 K of the grid row it means.
constexpr double kSnap = 2e-5;  // K
// Standard atmosphere: the pressure of the normal boiling point, for a boiling temperature asked
// without a pressure.
constexpr double kStandardAtmosphere = 101325.0;

std::string Num(double v) {
  // Six significant digits and "." whatever the C library's numeric locale.
  char buf[32];
  return {buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6).ptr};
}

[[noreturn]] void Invalid(const Fluid& f, const std::string& what) {
  Fail(Fault::InvalidProperty, f.name + ": " + what);
}

double U(double tC) { return -1.0 / (tC + kKelvin); }
double TFromU(double u) { return -1.0 / u - kKelvin; }

// Monotone cubic across the table rows next to x: rows i and i + 1 around it, and the row before and
// the row after them where those cover the state. key(k) is row k's coordinate (a dew temperature,
// a concentration), value(k) the row's value at the state.
template <class Covers, class Key, class Value>
double PchipAcrossRows(size_t i, size_t rowCount, Covers covers, Key key, Value value, double x) {
  double xs[4], ys[4];
  size_t n = 0;
  const size_t first = (i > 0 && covers(i - 1)) ? i - 1 : i;
  const size_t last = (i + 2 < rowCount && covers(i + 2)) ? i + 2 : i + 1;
  for (size_t k = first; k <= last; ++k) {
    xs[n] = key(k);
    ys[n] = value(k);
    ++n;
  }
  return LocalPchip(xs, ys, n, x);
}

// ---------------------------------------------------------------- refrigerants

// The saturation temperatures this thread last took from a line's pressure: the properties of one
// state are asked one by one, each at the same pressure, and each would invert the line again. An
// inversion is a pure function of the line's build (its serial) and the pressure, so a kept one is
// what the inversion gives again, to the bit. A pressure the line refuses is never kept, nor the
// inversion of a line never built.
struct LineInversion {
  uint64_t line = 0;  // the line's serial
  uint64_t p = 0;     // the pressure's bits
  double t = 0;
  size_t interval = 0;
};
class LastInversions {
 public:
  const LineInversion* Find(const Curve& line, double p) const {
    const uint64_t bits = std::bit_cast<uint64_t>(p);
    for (const LineInversion& e : kept_)
      if (e.line == line.serial && e.p == bits && e.line != 0) return &e;
    return nullptr;
  }
  void Keep(const Curve& line, double p, double t, size_t interval) {
    if (line.serial == 0) return;
    kept_[next_] = LineInversion{line.serial, std::bit_cast<uint64_t>(p), t, interval};
    next_ = (next_ + 1) % kKept;
  }

 private:
  // (a state's bubble and dew lines, and the next state's, before the first comes round again)
  static constexpr size_t kKept = 4;
  LineInversion kept_[kKept] = {};
  size_t next_ = 0;
};
thread_local constinit LastInversions tLastInversions;

struct RefEval {
  const Fluid& f;
  const Refrigerant& r;

  double Tmin() const { return r.t.front(); }
  double Tmax() const { return r.t.back(); }

  double CheckT(double t) const {
    if (t < Tmin() - kTempTolerance || t > Tmax() + kTempTolerance)
      Invalid(f, "temperature " + Num(t) + " degC outside the saturated table (" + Num(Tmin()) + " to " +
                     Num(Tmax()) + " degC)");
    return std::clamp(t, Tmin(), Tmax());
  }

  const Curve& Line(bool dew) const { return dew || !r.zeotropic ? r.lnPDew : r.lnPBub; }

  // Saturation pressure on the bubble (dew = false) or dew line at t.
  double P(double t, bool dew) const { return std::exp(Line(dew).At(U(CheckT(t)))); }

  // Saturation temperature on a line at p.
  double T(double p, bool dew) const {
    size_t interval;
    return T(p, dew, interval);
  }
  // The same, with the interval of the saturated table that holds it (the lines and the columns
  // are tabulated on the same temperatures).
  double T(double p, bool dew, size_t& interval) const {
    const Curve& c = Line(dew);
    if (const LineInversion* kept = tLastInversions.Find(c, p)) {
      interval = kept->interval;
      return kept->t;
    }
    if (!(p > 0)) Invalid(f, "pressure " + Num(p) + " Pa not positive");
    const double lp = std::log(p);
    if (lp < c.y.front() - kLnPTolerance || lp > c.y.back() + kLnPTolerance)
      Invalid(f, "pressure " + Num(p) + " Pa outside the saturated table (" + Num(std::exp(c.y.front())) + " to " +
                     Num(std::exp(c.y.back())) + " Pa)");
    // T = -1/u - 273.15 K with 1/u taken with the inversion's own division.
    const double t = -c.InverseReciprocal(std::clamp(lp, c.y.front(), c.y.back()), interval) - kKelvin;
    tLastInversions.Keep(c, p, t, interval);
    return t;
  }

  // The public saturation line: above the last tabulated state the line is closed towards the
  // critical point, so that the saturation temperature of a pressure near or above the critical one
  // is the critical temperature rather than a refusal. Below the table it is refused. The closure
  // is the parabola in ln p against -1/T that leaves the table's end with the curve's own value and
  // slope and ends at the critical point: a straight chord would bend the line there. It is made
  // only to a fluid's own critical point, which its tables approach within 2 K. The blends of the
  // mixture model carry a pseudo-critical point (Kay's rule) 3 to 13 K beyond their tables' end, not
  // on their lines (a parabola to it misses their bubble pressure by 1 %): their lines end with the
  // table, and above it both the saturation pressure and the saturation temperature of a pressure
  // beyond the table's last one are refused, as every other property there is. The highest
  // saturation temperature a line answers (HighestT: the critical temperature of a closed line, else
  // the table's last) is a property of its own, for a caller that means "the dew temperature of this
  // pressure, or the highest one there is beyond it" (a maximum operating pressure that limits the
  // dew temperature). Closure: y(u) = y0 + s0 d + c d^2 with d = u - u0.
  struct Closure {
    double u0, y0, s0, c, u1, y1;
    double Y(double u) const {
      const double d = u - u0;
      return y0 + (s0 + c * d) * d;
    }
    // The u of a ln p between y0 and y1 (the parabola rises over [u0, u1]).
    double U(double y) const {
      const double dy = y - y0;
      return u0 + 2 * dy / (s0 + std::sqrt(std::max(0.0, s0 * s0 + 4 * c * dy)));
    }
  };
  bool CanClose(bool dew) const {
    const Curve& c = Line(dew);
    return r.ownCritical && r.tCrit > Tmax() && std::log(r.pCrit) > c.y.back();
  }
  Closure Close(bool dew) const {
    const Curve& c = Line(dew);
    Closure k{c.x.back(), c.y.back(), c.m.back(), 0, U(r.tCrit), std::log(r.pCrit)};
    const double d = k.u1 - k.u0;
    k.c = (k.y1 - k.y0 - k.s0 * d) / (d * d);
    // A parabola that would turn back before the critical point (not met by the tables) gives way
    // to the chord.
    if (!(k.s0 > 0) || !(k.s0 + 2 * k.c * d > 0)) {
      k.s0 = (k.y1 - k.y0) / d;
      k.c = 0;
    }
    return k;
  }
  double PublicP(double t, bool dew) const {
    if (t > Tmax() + kTempTolerance && t <= r.tCrit + kTempTolerance && CanClose(dew))
      return std::exp(Close(dew).Y(U(std::min(t, r.tCrit))));
    return P(t, dew);
  }
  double PublicT(double p, bool dew) const {
    const Curve& c = Line(dew);
    if (p > 0 && std::log(p) > c.y.back() + kLnPTolerance) {
      if (CanClose(dew)) {
        if (p >= r.pCrit) return r.tCrit;
        return TFromU(Close(dew).U(std::log(p)));
      }
    }
    return T(p, dew);
  }
  // The highest saturation temperature the line answers: its critical temperature where it is
  // closed to it, else its table's last temperature.
  double HighestT(bool dew) const { return CanClose(dew) ? r.tCrit : Tmax(); }

  // Saturation temperature at p and vapour quality q: between bubble (q = 0) and dew (q = 1).
  double TAtQuality(double p, double q, bool closed) const {
    if (!r.zeotropic || q >= 1) return closed ? PublicT(p, true) : T(p, true);
    if (q <= 0) return closed ? PublicT(p, false) : T(p, false);
    const double tb = closed ? PublicT(p, false) : T(p, false);
    const double td = closed ? PublicT(p, true) : T(p, true);
    return tb + q * (td - tb);
  }
  // Saturation pressure at t and quality q: the pressure whose temperature at quality q is t.
  double PAtQuality(double t, double q, bool closed) const {
    if (!r.zeotropic || q >= 1) return closed ? PublicP(t, true) : P(t, true);
    if (q <= 0) return closed ? PublicP(t, false) : P(t, false);
    // Between the dew pressure (the lowest) and the bubble pressure at t, where both lines have a
    // temperature for the pressure.
    double lo = std::max(std::log(closed ? PublicP(t, true) : P(t, true)), r.lnPBub.y.front());
    double hi = std::log(closed ? PublicP(t, false) : P(t, false));
    if (!closed || !CanClose(true)) hi = std::min(hi, r.lnPDew.y.back());
    if (TAtQuality(std::exp(lo), q, closed) > t || TAtQuality(std::exp(hi), q, closed) < t)
      Invalid(f, "temperature " + Num(t) + " degC at quality " + Num(q) + " outside the saturated table");
    for (int k = 0; k < 100 && hi - lo > 1e-13; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (TAtQuality(std::exp(mid), q, closed) > t) hi = mid; else lo = mid;
    }
    return std::exp(0.5 * (lo + hi));
  }

  double Sat(int column, double t) const {
    return SatColumnIsLog(column) ? std::exp(SatLog(column, t)) : SatLog(column, t);
  }
  // The column at t as stored: its logarithm for log columns, the vapour density's relative to the
  // dew pressure made absolute.
  double SatLog(int column, double t) const {
    const double tt = CheckT(t);
    double v = r.sat[column].At(tt);
    if (column == kRhoVap) v += r.lnPDew.At(U(tt));
    return v;
  }
  // Sat at the temperature of a saturation line's inversion, whose interval is tried first.
  double SatNear(int column, double t, size_t interval) const {
    const double tt = CheckT(t);
    double v = r.sat[column].AtNear(tt, interval);
    if (column == kRhoVap) v += r.lnPDew.AtNear(U(tt), interval);
    return SatColumnIsLog(column) ? std::exp(v) : v;
  }

  // Superheated vapour at p and superheat sh > 0, column of the superheated grid.
  double Superheated(int vcol, int scol, double tDew, double sh) const {
    const auto& rows = r.superheat;
    if (rows.empty()) Invalid(f, "no superheated data");
    if (tDew < rows.front().tDew - kTempTolerance || tDew > rows.back().tDew + kTempTolerance)
      Invalid(f, "dew temperature " + Num(tDew) + " degC outside the superheated table (" + Num(rows.front().tDew) +
                     " to " + Num(rows.back().tDew) + " degC)");
    const double td = std::clamp(tDew, rows.front().tDew, rows.back().tDew);
    size_t i = 0;
    while (i + 2 < rows.size() && rows[i + 1].tDew <= td) ++i;
    auto covers = [&](size_t k) { return sh <= rows[k].dep[vcol].x.back() + kTempTolerance; };
    double dep;
    if (rows.size() == 1 || std::fabs(td - rows[i].tDew) < kSnap) {
      if (!covers(i)) Invalid(f, "superheat " + Num(sh) + " K beyond the table");
      dep = rows[i].dep[vcol].At(std::min(sh, rows[i].dep[vcol].x.back()));
    } else if (std::fabs(td - rows[i + 1].tDew) < kSnap) {
      if (!covers(i + 1)) Invalid(f, "superheat " + Num(sh) + " K beyond the table");
      dep = rows[i + 1].dep[vcol].At(std::min(sh, rows[i + 1].dep[vcol].x.back()));
    } else {
      if (!covers(i) || !covers(i + 1)) Invalid(f, "superheat " + Num(sh) + " K beyond the table");
      dep = PchipAcrossRows(
          i, rows.size(), covers, [&](size_t k) { return rows[k].tDew; },
          [&](size_t k) { return rows[k].dep[vcol].At(std::min(sh, rows[k].dep[vcol].x.back())); }, td);
    }
    const double base = SatLog(scol, td);
    return VapColumnIsLog(vcol) ? std::exp(base + dep) : base + dep;
  }
};

int LiquidColumn(int32_t code) {
  switch (code) {
    case 2: return kRhoLiq;
    case 4: return kKLiq;
    case 6: return kCpLiq;
    case 8: return kMuLiq;
    case 11: return kSigma;
    case 12: return kHLiq;
    default: return -1;
  }
}
int VapourColumn(int32_t code) {
  switch (code) {
    case 3: return kRhoVap;
    case 5: return kKVap;
    case 7: return kCpVap;
    case 9: return kMuVap;
    case 13: return kHVap;
    default: return -1;
  }
}
int SuperheatColumn(int32_t code) {
  switch (code) {
    case 3: return kVRho;
    case 5: return kVK;
    case 7: return kVCp;
    case 9: return kVMu;
    case 13: return kVH;
    default: return -1;
  }
}
// Viscosities are tabulated in Pa s and given in mPa s.
double Scale(int32_t code) { return (code == 8 || code == 9) ? 1000.0 : 1.0; }

// The state argument as a quality 0..1; not given: the phase of the property asked.
double Quality(const Fluid& f, double state, bool vapourCode) {
  if (!Given(state)) return vapourCode ? 1.0 : 0.0;
  if (state < -1e-6 || state > 1 + 1e-6 || std::isnan(state))
    Invalid(f, "state " + Num(state) + " is neither 0, 1 nor a vapour quality");
  return std::clamp(state, 0.0, 1.0);
}

double EvaluateRefrigerant(const Fluid& f, int32_t code, double t, double p, double state) {
  const RefEval e{f, f.ref};
  const Refrigerant& r = f.ref;
  const bool hasT = Given(t), hasP = Given(p);
  switch (code) {
    case 0: {
      if (!hasT) Invalid(f, "saturation pressure asked without a temperature");
      return e.PAtQuality(t, Quality(f, state, false), true);
    }
    case 1: {
      if (!hasP) Invalid(f, "saturation temperature asked without a pressure");
      return e.TAtQuality(p, Quality(f, state, false), true);
    }
    case 10: {
      // Latent heat: the enthalpy of condensing completely at one pressure, that of the bubble
      // point at the temperature given (or the pressure given).
      if (!hasT && !hasP) Invalid(f, "latent heat asked without a temperature or pressure");
      if (!r.zeotropic && hasT) return e.Sat(kHVap, t) - e.Sat(kHLiq, t);
      const double pp = hasT ? e.P(t, false) : p;
      return e.Sat(kHVap, e.T(pp, true)) - e.Sat(kHLiq, e.T(pp, false));
    }
    case 16: return r.molarMass;
    case 17: return r.pCrit;
    case 18: return r.tCrit;
    case 19: {
      if (!r.zeotropic) return 0.0;
      if (hasP) return e.T(p, true) - e.T(p, false);
      if (hasT) return t - e.T(e.P(t, true), false);
      Invalid(f, "temperature glide asked without a temperature or pressure");
    }
    case 20: return std::isnan(r.tFreeze) ? kNotAvailable : r.tFreeze;
    case 21: {
      // The highest saturation temperature on the line of the state (the dew line when none is
      // given; between the lines, the lower of the two).
      const double q = Quality(f, state, true);
      if (!r.zeotropic || q >= 1) return e.HighestT(true);
      if (q <= 0) return e.HighestT(false);
      return std::min(e.HighestT(false), e.HighestT(true));
    }
    default: break;
  }
  const int lc = LiquidColumn(code), vc = VapourColumn(code);
  if (lc < 0 && vc < 0) Invalid(f, "property code " + std::to_string(code) + " unknown");
  const bool vapour = vc >= 0;
  const int column = vapour ? vc : lc;
  const double q = Quality(f, state, vapour);
  double value;
  if (hasT && hasP && !vapour && q == 0.0) {
    // Subcooled liquid: the saturated liquid at its temperature (never above its bubble point).
    value = e.Sat(column, std::min(t, e.T(p, false)));
  } else if (hasT && hasP && vapour && q == 1.0) {
    // Superheated vapour; at or below its dew temperature, the saturated vapour at that pressure.
    // A superheat within the temperatures' tolerance is none: a vapour entered at its dew
    // temperature comes back from its Single pressure a trace above the line, which below the
    // superheated table's first dew temperature would be refused.
    const double td = e.T(p, true);
    const double sh = t - td;
    value = sh <= kTempTolerance ? e.Sat(column, td) : e.Superheated(SuperheatColumn(code), column, td, sh);
  } else if (hasP) {
    // A phase at a saturated or two-phase state of pressure p: on its own saturation line.
    size_t interval;
    const double ts = e.T(p, vapour, interval);
    value = e.SatNear(column, ts, interval);
  } else if (hasT) {
    if ((!vapour && q == 0.0) || (vapour && q == 1.0) || !r.zeotropic) {
      value = e.Sat(column, t);
    } else {
      value = e.Sat(column, e.T(e.PAtQuality(t, q, false), vapour));
    }
  } else {
    Invalid(f, "property " + std::to_string(code) + " asked without a temperature or pressure");
  }
  return value * Scale(code);
}

// ---------------------------------------------------------------- secondary fluids

double FreezingOf(const Fluid& f, double conc);

// How far the strongest row of a secondary fluid is continued below its first tabulated state
// along its end slope: two steps of the 2 K tables, which reaches the row's own freezing point
// (a row starts at the first even degree above it).
constexpr double kOwnSlopeReach = 4.0;  // K

// A row of a secondary fluid continued below its first tabulated temperature into the
// supercooled liquid, where a more concentrated solution is still liquid: along the curve of the
// next stronger row (continued in turn), shifted to meet this row at its first state, so that the
// row keeps its offset to its neighbour where it has no data of its own. The strongest row runs
// on along its end slope, at most kOwnSlopeReach. Returns false below what can be reached.
bool ExtendedRow(const Fluid& f, size_t k, int column, double t, double& out) {
  const auto& rows = f.sec.rows;
  const Curve& c = rows[k].col[column];
  if (t >= c.x.front() - kTempTolerance) {
    out = c.At(std::clamp(t, c.x.front(), c.x.back()));
    return true;
  }
  if (k + 1 < rows.size()) {
    double there = 0, joint = 0;
    if (!ExtendedRow(f, k + 1, column, t, there) || !ExtendedRow(f, k + 1, column, c.x.front(), joint)) return false;
    out = there + (c.y.front() - joint);
    return true;
  }
  if (t < c.x.front() - kOwnSlopeReach - kTempTolerance) return false;
  out = c.y.front() + c.m.front() * (t - c.x.front());
  return true;
}

// A state between (or on) concentration rows that is liquid for its own concentration but lies
// below the first tabulated temperature of a row it needs: interpolated across the rows continued
// by ExtendedRow. A state below its concentration's freezing point is frozen and refused.
double SecondaryBelowRows(const Fluid& f, int column, double t, double conc, size_t i, bool onRow) {
  const auto& rows = f.sec.rows;
  const double tf = FreezingOf(f, conc);
  if (t < tf - kTempTolerance)
    Invalid(f, "temperature " + Num(t) + " degC below the freezing point at " + Num(conc) + " % (" + Num(tf) +
                   " degC)");
  auto beyond = [&] {
    Invalid(f, "temperature " + Num(t) + " degC below the table at " + Num(conc) + " % (the tables of its " +
                   "concentrations do not reach it)");
  };
  double v = 0;
  if (onRow) {
    if (!ExtendedRow(f, i, column, t, v)) beyond();
    return v;
  }
  auto covers = [&](size_t k) { return t >= rows[k].col[column].x.front() - kTempTolerance; };
  return PchipAcrossRows(
      i, rows.size(), covers, [&](size_t k) { return rows[k].conc; },
      [&](size_t k) {
        double y = 0;
        if (!ExtendedRow(f, k, column, t, y)) beyond();
        return y;
      },
      conc);
}

double SecondaryColumn(const Fluid& f, int column, double t, double conc) {
  const auto& rows = f.sec.rows;
  auto covers = [&](size_t k) {
    const Curve& c = rows[k].col[column];
    return t >= c.x.front() - kTempTolerance && t <= c.x.back() + kTempTolerance;
  };
  auto at = [&](size_t k) {
    const Curve& c = rows[k].col[column];
    return c.At(std::clamp(t, c.x.front(), c.x.back()));
  };
  auto refuse = [&](size_t k) {
    const Curve& c = rows[k].col[column];
    Invalid(f, "temperature " + Num(t) + " degC outside the table at " + Num(rows[k].conc) + " % (" +
                   Num(c.x.front()) + " to " + Num(c.x.back()) + " degC)");
  };
  // Below a row's first state (but not above its last): the rows continued into the supercooled
  // liquid, for a state that is liquid at its own concentration.
  auto below = [&](size_t k) { return t < rows[k].col[column].x.front() - kTempTolerance; };
  double v;
  size_t i = 0;
  while (i + 2 < rows.size() && rows[i + 1].conc <= conc) ++i;
  if (rows.size() == 1 || std::fabs(conc - rows[i].conc) < 1e-9) {
    if (!covers(i)) {
      // A fluid of one row (water, sea water) is its own strongest row: between its freezing point
      // and the row's first state it runs on along the row's end slope.
      if (!below(i)) refuse(i);
      v = SecondaryBelowRows(f, column, t, conc, i, true);
    } else {
      v = at(i);
    }
  } else if (std::fabs(conc - rows[i + 1].conc) < 1e-9) {
    if (!covers(i + 1)) {
      if (!below(i + 1)) refuse(i + 1);
      v = SecondaryBelowRows(f, column, t, conc, i + 1, true);
    } else {
      v = at(i + 1);
    }
  } else if (!covers(i) || !covers(i + 1)) {
    if (!covers(i) && !below(i)) refuse(i);
    if (!covers(i + 1) && !below(i + 1)) refuse(i + 1);
    v = SecondaryBelowRows(f, column, t, conc, i, false);
  } else {
    v = PchipAcrossRows(i, rows.size(), covers, [&](size_t k) { return rows[k].conc; }, at, conc);
  }
  return LiqColumnIsLog(column) ? std::exp(v) : v;
}

double FreezingOf(const Fluid& f, double conc) {
  const auto& rows = f.sec.rows;
  if (rows.size() == 1) return rows[0].tFreeze;
  return f.sec.freezing.At(std::clamp(conc, rows.front().conc, rows.back().conc));
}

// Water: critical point and molar mass (IAPWS-95).
constexpr double kWaterTc = 647.096;  // K
constexpr double kWaterPc = 22.064e6; // Pa
constexpr double kWaterMolarMass = 18.015268;
constexpr int32_t kWaterCode = 46;

// Surface tension of water against its vapour (IAPWS 2014 release), N/m.
double WaterSurfaceTension(double tC) {
  const double tau = 1.0 - (tC + kKelvin) / kWaterTc;
  return 0.2358 * std::pow(tau, 1.256) * (1.0 - 0.625 * tau);
}

// Saturated water and steam by the auxiliary equations of Wagner and Pruss (1993) for the densities
// and (through the Clapeyron equation) the enthalpies on the saturation line, with the IAPWS origin
// (internal energy and entropy of the liquid zero at the triple point). T in K.
double WaterLiquidDensity(double T) {
  const double tau = 1.0 - T / kWaterTc;
  return 322.0 * (1 + 1.99274064 * std::cbrt(tau) + 1.09965342 * std::pow(tau, 2.0 / 3) -
                  0.510839303 * std::pow(tau, 5.0 / 3) - 1.75493479 * std::pow(tau, 16.0 / 3) -
                  45.5170352 * std::pow(tau, 43.0 / 3) - 6.74694450e5 * std::pow(tau, 110.0 / 3));
}
double WaterVapourDensity(double T) {
  const double tau = 1.0 - T / kWaterTc;
  return 322.0 * std::exp(-2.03150240 * std::pow(tau, 2.0 / 6) - 2.68302940 * std::pow(tau, 4.0 / 6) -
                          5.38626492 * std::pow(tau, 8.0 / 6) - 17.2991605 * std::pow(tau, 18.0 / 6) -
                          44.7586581 * std::pow(tau, 37.0 / 6) - 63.9201063 * std::pow(tau, 71.0 / 6));
}
double WaterAlpha(double T) {  // the auxiliary quantity alpha, J/kg
  const double th = T / kWaterTc;
  return 1000.0 * (-1135.905627715 - 5.65134998e-8 * std::pow(th, -19) + 2690.66631 * th +
                   127.287297 * std::pow(th, 4.5) - 135.003439 * std::pow(th, 5) + 0.981825814 * std::pow(th, 54.5));
}
double WaterDpDT(double T) {
  const double h = 1e-4;
  return (WaterSaturationPressure(T + h - kKelvin) - WaterSaturationPressure(T - h - kKelvin)) / (2 * h);
}
// Steam at low density: the dilute-gas terms of the IAPWS 2008 viscosity (Pa s) and 2011 thermal
// conductivity (W/(m K)) formulations. Near the saturation line up to about 100 degC they lie within
// 1 % (viscosity) and 5 % (conductivity) of the full formulations.
double SteamViscosity(double T) {
  const double tr = T / kWaterTc;
  const double s = 1.67752 + 2.20462 / tr + 0.6366564 / (tr * tr) - 0.241605 / (tr * tr * tr);
  return 1e-6 * 100.0 * std::sqrt(tr) / s;
}
double SteamConductivity(double T) {
  const double tr = T / kWaterTc;
  const double s = 2.443221e-3 + 1.323095e-2 / tr + 6.770357e-3 / (tr * tr) - 3.454586e-3 / (tr * tr * tr) +
                   4.096266e-4 / (tr * tr * tr * tr);
  return 1e-3 * std::sqrt(tr) / s;
}

// Specific heat of steam as an ideal gas, J/(kg K): cp = a + b T + c T^2 + d T^3 kJ/(kmol K) with
// a = 32.24, b = 1.923E-3, c = 1.055E-5, d = -3.595E-9 (T in K, 273 to 1800 K, within 0.53 %;
// Cengel and Boles, Thermodynamics, Table A-2c). Saturated steam at the pressures of an oil heater
// lies some 5 to 15 % above it; the condensing coefficient reads it only through the glide
// correction, which a pure fluid does not have.
double SteamIdealGasCp(double T) {
  return (32.24 + 1.923e-3 * T + 1.055e-5 * T * T - 3.595e-9 * T * T * T) * 1000.0 / kWaterMolarMass;
}

// Water as a two-phase fluid (the oil heater's condensing steam): its saturation line, with the
// ideal-gas specific heat of steam; superheated steam is refused.
double EvaluateSteam(const Fluid& f, int32_t code, double t, double p) {
  const bool hasT = Given(t), hasP = Given(p);
  if (hasT && hasP && t > WaterSaturationTemperature(p) + 1e-3) Invalid(f, "no superheated steam data");
  double tc;
  if (hasP) tc = WaterSaturationTemperature(p);
  else if (hasT) tc = t;
  else Invalid(f, "property " + std::to_string(code) + " asked without a temperature or pressure");
  WaterSaturationPressure(tc);  // refuses a temperature off the saturation line
  const double T = tc + kKelvin;
  switch (code) {
    case 3: return WaterVapourDensity(T);
    case 5: return SteamConductivity(T);
    case 7: return SteamIdealGasCp(T);
    case 9: return SteamViscosity(T) * 1000.0;
    case 10: return T * WaterDpDT(T) * (1.0 / WaterVapourDensity(T) - 1.0 / WaterLiquidDensity(T));
    case 12: return WaterAlpha(T) + T / WaterLiquidDensity(T) * WaterDpDT(T);
    case 13: return WaterAlpha(T) + T / WaterVapourDensity(T) * WaterDpDT(T);
    default: Invalid(f, "property code " + std::to_string(code) + " not available for water");
  }
}

// Liquid water above its table (the condensate of steam at up to 200 degC), continued from the
// table's last state (100 degC) so that it meets the table there: the density along the saturated
// liquid density of Wagner and Pruss; the viscosity along Vogel's equation
// mu = 2.414E-5 Pa s x 10^(247.8 K / (T - 140 K)) (within 1 % of IAPWS 2008 from 100 to 200 degC);
// the specific heat along the table's end slope (within 1 % of IAPWS-95 up to 150 degC, 4 % low at
// 200 degC); the conductivity held at its last value (saturated liquid water has a flat maximum of
// 0.684 W/(m K) near 130 degC: within 2 % up to 200 degC). Codes 2, 4, 6, 8 as the component
// answers them (viscosity in mPa s).
constexpr double kWaterTableTop = 100;  // degC
constexpr double kHotWaterLimit = 200;  // degC
double VogelWaterViscosity(double T) { return 2.414e-5 * std::pow(10.0, 247.8 / (T - 140.0)); }
double HotLiquidWater(const Fluid& f, int32_t code, double t) {
  if (t > kHotWaterLimit + kTempTolerance)
    Invalid(f, "liquid water at " + Num(t) + " degC above " + Num(kHotWaterLimit) + " degC");
  const double top = kWaterTableTop, T = t + kKelvin, Ttop = top + kKelvin;
  switch (code) {
    case 2: return SecondaryColumn(f, kLRho, top, 0) * WaterLiquidDensity(T) / WaterLiquidDensity(Ttop);
    case 4: return SecondaryColumn(f, kLK, top, 0);
    case 6: {
      const double cpTop = SecondaryColumn(f, kLCp, top, 0);
      return cpTop + (cpTop - SecondaryColumn(f, kLCp, top - 1, 0)) * (t - top);
    }
    default: return SecondaryColumn(f, kLMu, top, 0) * VogelWaterViscosity(T) / VogelWaterViscosity(Ttop) * 1000.0;
  }
}

double EvaluateSecondary(const Fluid& f, double conc, int32_t code, double t, double p, double state) {
  const bool hasT = Given(t), hasP = Given(p);
  const bool water = f.code == kWaterCode;
  if (water && (code == 3 || code == 5 || code == 7 || code == 9 || code == 10 || code == 12 || code == 13))
    return EvaluateSteam(f, code, t, p);
  // Liquid water at a pressure alone: at its boiling temperature.
  if (water && !hasT && hasP && (code == 2 || code == 4 || code == 6 || code == 8 || code == 11))
    t = WaterSaturationTemperature(p);
  auto needT = [&] {
    if (!Given(t)) Invalid(f, "property " + std::to_string(code) + " asked without a temperature");
  };
  if (water && Given(t) && t > kWaterTableTop + kTempTolerance && (code == 2 || code == 4 || code == 6 || code == 8))
    return HotLiquidWater(f, code, t);
  switch (code) {
    case 2: needT(); return SecondaryColumn(f, kLRho, t, conc);
    case 4: needT(); return SecondaryColumn(f, kLK, t, conc);
    case 6: needT(); return SecondaryColumn(f, kLCp, t, conc);
    case 8: needT(); return SecondaryColumn(f, kLMu, t, conc) * 1000.0;
    case 3: case 5: case 7: case 9: case 13:
      return kNotAvailable;  // the fluid is known as a liquid only
    case 20: return FreezingOf(f, conc);
    case 0:
      if (!f.sec.waterBased) break;
      needT();
      return WaterSaturationPressure(t);
    case 1:
      // Boiling temperature of the water of the solution: at the pressure given, at the normal
      // boiling pressure without one.
      if (!f.sec.waterBased) break;
      return WaterSaturationTemperature(hasP ? p : kStandardAtmosphere);
    case 11:
      if (!water) break;
      needT();
      return WaterSurfaceTension(t);
    case 16: return water ? kWaterMolarMass : kNotAvailable;
    case 17: return water ? kWaterPc : kNotAvailable;
    case 18: return water ? kWaterTc - kKelvin : kNotAvailable;
    case 19: return kNotAvailable;
    case 21:
      // The highest boiling temperature of the water of the solution: the critical one.
      if (!f.sec.waterBased) break;
      return kWaterTc - kKelvin;
    default: break;
  }
  (void)state;
  Invalid(f, "property code " + std::to_string(code) + " not available for a secondary fluid");
}

}  // namespace

namespace {

// ln of the saturation pressure of Wagner and Pruss (below) at T (K) and its derivative d ln p / dT,
// 1/K: ln p = ln pc + Tc/T s(tau), tau = 1 - T/Tc, so d ln p/dT = -(s'(tau) + Tc/T s(tau)) / T.
void WaterLnSaturationPressure(double T, double& lnP, double& slope) {
  const double tau = 1.0 - T / kWaterTc;
  const double s = -7.85951783 * tau + 1.84408259 * std::pow(tau, 1.5) - 11.7866497 * std::pow(tau, 3) +
                   22.6807411 * std::pow(tau, 3.5) - 15.9618719 * std::pow(tau, 4) + 1.80122502 * std::pow(tau, 7.5);
  const double ds = -7.85951783 + 1.5 * 1.84408259 * std::sqrt(tau) - 3 * 11.7866497 * tau * tau +
                    3.5 * 22.6807411 * std::pow(tau, 2.5) - 4 * 15.9618719 * tau * tau * tau +
                    7.5 * 1.80122502 * std::pow(tau, 6.5);
  lnP = std::log(kWaterPc) + kWaterTc / T * s;
  slope = -(ds + kWaterTc / T * s) / T;
}

}  // namespace

double WaterSaturationPressure(double tC) {
  const double T = tC + kKelvin;
  if (!(T >= 273.16 - 1e-6 && T <= kWaterTc))
    Fail(Fault::InvalidProperty, "water: temperature " + Num(tC) + " degC outside its saturation line");
  const double tau = 1.0 - T / kWaterTc;
  const double s = -7.85951783 * tau + 1.84408259 * std::pow(tau, 1.5) - 11.7866497 * std::pow(tau, 3) +
                   22.6807411 * std::pow(tau, 3.5) - 15.9618719 * std::pow(tau, 4) + 1.80122502 * std::pow(tau, 7.5);
  return kWaterPc * std::exp(kWaterTc / T * s);
}

double WaterSaturationTemperature(double p) {
  const double pLow = WaterSaturationPressure(0.01);
  if (!(p >= pLow * (1 - 1e-9) && p <= kWaterPc))
    Fail(Fault::InvalidProperty, "water: pressure " + Num(p) + " Pa outside its saturation line");
  // Newton's method on ln p(T), which rises monotonically and smoothly with T. The start takes ln p
  // as linear in 1/T through the normal boiling point (373.124 K), with the slope L/R of about
  // 4900 K that water's heat of vaporisation gives; from there four or five steps reach the last
  // digits anywhere on the line.
  const double tLow = 0.01 + kKelvin, tHigh = kWaterTc;
  const double lp = std::log(p);
  double T = std::clamp(1.0 / (1.0 / 373.124 - (lp - std::log(kStandardAtmosphere)) / 4900.0), tLow, tHigh);
  for (int k = 0; k < 30; ++k) {
    double lnPs = 0, slope = 0;
    WaterLnSaturationPressure(T, lnPs, slope);
    const double next = std::clamp(T - (lnPs - lp) / slope, tLow, tHigh);
    const bool settled = std::abs(next - T) <= 1e-12 * T;
    T = next;
    if (settled) break;
  }
  return T - kKelvin;
}

bool AcceptsConcentration(const Fluid& f, double conc) {
  if (f.kind != FluidKind::Secondary || f.sec.rows.size() == 1) return true;
  return conc >= f.sec.rows.front().conc - 1e-4 && conc <= f.sec.rows.back().conc + 1e-4;
}

double Evaluate(const Fluid& fluid, double conc, int32_t code, double t, double p, double state) {
  const double v = fluid.kind == FluidKind::Refrigerant ? EvaluateRefrigerant(fluid, code, t, p, state)
                                                        : EvaluateSecondary(fluid, conc, code, t, p, state);
  if (!std::isfinite(v)) Fail(Fault::InvalidProperty, fluid.name + ": no finite value");
  return v;
}

}  // namespace vortax
