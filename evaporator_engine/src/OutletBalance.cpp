// The pieces of the first pass's outlet-temperature balance of the dry-expansion evaporator rating.
#include "OutletBalance.h"

#include <algorithm>
#include <cmath>

namespace morvi {

OutletBracket BracketOf(const OutletHistory& h) {
  OutletBracket b;
  for (int k = 1; k <= h.count; ++k)
    if (h.residual(k) < 0 && h.trial(k) < b.above) b.above = h.trial(k);
  // The positive side below the lowest negative residual: trials nearer the inlet whose residual is
  // positive again (the duty they carry too small for the boiling to take it) lie beyond the balance.
  for (int k = 1; k <= h.count; ++k) {
    const double t = h.trial(k);
    if (h.residual(k) > 0 && t > b.below && t < b.above) b.below = t;
  }
  // A residual that does not fall across the trials encloses nothing.
  if (b.above < std::numeric_limits<double>::infinity() && !b.Closed()) return {};
  return b;
}

double ResidualSlope(const OutletHistory& h) {
  if (h.count < 2) return 0;
  const double dt = h.trial(h.count) - h.trial(h.count - 1);
  if (dt == 0) return 0;
  const double slope = (h.residual(h.count) - h.residual(h.count - 1)) / dt;
  return std::isfinite(slope) ? slope : 0;
}

double DistanceToBalance(const OutletHistory& h, double slope) {
  double d = std::numeric_limits<double>::infinity();
  if (slope < 0) d = std::abs(h.residual(h.count) / slope);
  const OutletBracket b = BracketOf(h);
  if (b.Closed()) d = std::min(d, b.above - b.below);
  return d;
}

double BalanceOnSlope(const OutletHistory& h, double slope) {
  const double t = h.trial(h.count) - h.residual(h.count) / slope;
  const OutletBracket b = BracketOf(h);
  if (b.Closed() && !b.Holds(t)) return (b.below + b.above) / 2;
  return t;
}

double NextInBracket(const OutletHistory& h, double slope, const OutletBracket& bracket) {
  const double middle = (bracket.below + bracket.above) / 2;
  if (h.count > 2) {
    const OutletBracket before = BracketOf({h.trial, h.residual, h.count - 2});
    if (before.Closed() && bracket.above - bracket.below > 0.5 * (before.above - before.below)) return middle;
  }
  if (!(slope < 0)) return middle;
  const double t = h.trial(h.count) - h.residual(h.count) / slope;
  return bracket.Holds(t) ? t : middle;
}

double KeepTrialInside(double proposal, double last, double lowest, double highest, const OutletBracket& bracket) {
  if (bracket.Closed()) return bracket.Holds(proposal) ? proposal : (bracket.below + bracket.above) / 2;
  if (proposal <= lowest) return (last + lowest) / 2;
  if (proposal > highest) return highest;
  return proposal;
}

}  // namespace morvi
