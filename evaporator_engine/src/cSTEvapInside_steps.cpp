// The small steps that steer the evaporator rating's iterations: trial values of the secondary
// outlet temperature, the next dew temperature of the search, and the limits on both.
#include <cmath>

#include "cSTEvapInside.h"
#include "engine_common/ST_mERROR.h"
#include "vb/format.h"
#include "vb/math.h"

namespace morvi {

namespace {
// Below this residual (K) the inner loop creeps towards the computed value instead of extrapolating.
constexpr double kSecantResidual = 0.1;
// Share of the way from the assumed to the computed value in the damped step.
constexpr double kDampedShare = 0.25;
}  // namespace

void cSTEvapInside::NextTrialValue(int count, const com::Array<double>& a, const com::Array<double>& b,
                                   const com::Array<double>& c, double& outA, double& outB, bool boFirstBlend,
                                   double glide) {
  if (count == 1) {
    // A gliding refrigerant shifts the balance more than the mean assumes: go three quarters.
    outB = boFirstBlend && glide > 1 ? b(1) + 0.75 * (a(1) - b(1)) : (a(1) + b(1)) / 2;
    return;
  }
  double pos = 1E35, neg = -1E35;
  int d = 0, n = 0;
  for (int i = 1; i <= count; ++i) {
    if (c(i) >= 0) {
      if (c(i) < pos) pos = c(i), d = i;
    } else if (c(i) > neg) {
      neg = c(i), n = i;
    }
  }
  if (n != 0 && d != 0) {
    const double wd = std::abs(c(d)), wn = std::abs(c(n));
    outA = vb::Div(wd * a(n) + wn * a(d), wd + wn);
    outB = vb::Div(wd * b(n) + wn * b(d), wd + wn);
    return;
  }
  const double damped = b(count) + kDampedShare * (a(count) - b(count));
  if (std::abs(c(count)) > kSecantResidual) {
    const double db = b(count - 1) - b(count), dc = c(count - 1) - c(count);
    if (db == 0 || dc == 0) {
      outB = damped;  // no line through two equal points
      return;
    }
    const double t = vb::Div(dc, db);
    outB = vb::Checked(-vb::Div(c(count) - t * b(count), t));
  } else {
    outB = damped;
  }
}

double cSTEvapInside::InterpolateZeroCrossing(int count, const com::Array<double>& x, const com::Array<double>& y,
                                              double fallback) {
  if (count < 2) return fallback;
  double yp = 1E35, yn = -1E35, xp = 0, xn = 0;
  bool hasP = false, hasN = false;
  for (int i = 2; i <= count; ++i) {
    if (y(i) >= 0) {
      if (y(i) < yp) yp = y(i), xp = x(i), hasP = true;
    } else if (y(i) > yn) {
      yn = y(i), xn = x(i), hasN = true;
    }
  }
  if (!hasP || !hasN) return fallback;
  return vb::Div(std::abs(yn) * xp + yp * xn, std::abs(yn) + yp);
}

double cSTEvapInside::LimitStep(bool boCounterCurrent, double x, double a, double b) {
  const double bound = boCounterCurrent ? a : b;
  if (x > bound) return x;
  return bound + std::abs(x - bound) / 20;
}

double cSTEvapInside::AdjustTdewAtInlet(bool boCounterCurrent, double Tdew, double tIn, double wTi, double wTu,
                                        bool& boAccepted) {
  boAccepted = true;
  const double bound = boCounterCurrent ? wTu : wTi;
  if (tIn >= bound) {
    boAccepted = false;
    return Tdew - 2 * std::abs(tIn - bound);
  }
  return Tdew;
}

bool cSTEvapInside::CheckApproachLimit(bool boCounterCurrent, double tRef, double t1, double t2, double dblValue,
                                       double dblFactor, vb::Long& /*lngErr*/, std::string& sErrMsg) {
  const double limit = dblFactor * ((boCounterCurrent ? t1 : t2) - tRef);
  if (dblValue > limit) {
    sErrMsg = st::AddWarning(sErrMsg, "W0539", st::Figure(dblValue), st::Figure(limit), 0);
    return true;
  }
  return false;
}

}  // namespace morvi
