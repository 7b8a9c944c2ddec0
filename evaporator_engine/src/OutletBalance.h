#pragma once
// The balance of the secondary-fluid outlet temperature in the first pass of the dry-expansion
// evaporator rating. At a trial outlet temperature T the zones give a duty, and the secondary fluid's
// heat balance on that duty gives the balanced outlet temperature Tbal(T); the pass looks for the
// outlet at which the two agree, the zero of the residual r(T) = Tbal(T) - T. A positive residual
// says the balance lies above the trial (the zones take less than the secondary fluid gives at T),
// a negative one below it. Temperatures degC, residuals K.
//
// These pieces read the pass's history of trials and residuals (arrays from 1, `count` steps filled):
// the slope of the residual through the last two steps, the bracket the history holds, the distance
// from the last trial to the balance, and the rule that keeps a proposed trial inside the range the
// outlet can take.
#include <limits>

#include "com/array.h"

namespace morvi {

struct OutletHistory {
  const com::Array<double>& trial;     // trial outlet temperatures
  const com::Array<double>& residual;  // balanced minus trial
  int count = 0;                       // steps made
};

// The trials that enclose the balance: the lowest trial with a negative residual and the highest
// below it with a positive one (the balance lies above it; trials nearer the inlet whose residual is
// positive again lie beyond the balance). Without both, the missing side is infinite.
struct OutletBracket {
  double below = -std::numeric_limits<double>::infinity();
  double above = std::numeric_limits<double>::infinity();
  bool Closed() const {
    return below > -std::numeric_limits<double>::infinity() && above < std::numeric_limits<double>::infinity();
  }
  bool Holds(double t) const { return t > below && t < above; }
};
OutletBracket BracketOf(const OutletHistory& h);

// dr/dT through the last two steps; 0 when there are fewer than two, they share a trial, or the
// line is not finite.
double ResidualSlope(const OutletHistory& h);

// Distance from the last trial to the balance estimated on the line through the last two steps,
// |r| / |slope|, when the residual falls as the trial rises (slope below 0: the side on which the
// balance is a stable point of the secondary fluid's balance); within a closed bracket it is at most
// the bracket's width. Infinite when neither tells.
double DistanceToBalance(const OutletHistory& h, double slope);

// The balance on the line through the last two steps, T - r / slope, kept inside the bracket (its
// middle when the line leaves it). slope must not be 0.
double BalanceOnSlope(const OutletHistory& h, double slope);

// A proposed trial kept inside the range of the outlet. Inside a closed bracket a proposal outside it
// takes the bracket's middle. Otherwise a proposal at or below `lowest` (the refrigerant temperature
// the outlet faces) goes halfway from the last trial to it, and one above `highest` is held there.
double KeepTrialInside(double proposal, double last, double lowest, double highest, const OutletBracket& bracket);

}  // namespace morvi
