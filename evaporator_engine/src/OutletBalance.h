#pragma once
// The balance of the secondary-fluid outlet temperature in the first pass of the dry-expansion
// evaporator rating. At a trial outlet temperature T the secondary fluid gives the duty Qsec(T) of
// its cooling from the inlet down to T; the zones, rated with the refrigerant flow that carries that
// duty, take a duty of their own, and the secondary fluid's heat balance on it gives the balanced
// outlet temperature Tbal(T). Each trial is a function of T alone, and the pass looks for the
// outlet at which the two agree. The pass measures the disagreement by the residual share
// s(T) = (Tbal(T) - T) / (wTi - T), the share of the secondary fluid's duty at T the zones do not
// take: it has the sign of the residual Tbal - T but, unlike it, does not vanish as the trial goes
// to the inlet (where both duties go to nothing), so the inlet is no balance of it. A positive share
// says the balance lies above the trial (the zones take less than the fluid gives), a negative one
// below it. Temperatures degC, residuals K, shares 1.
//
// Which balance: the secondary fluid's outlet is balanced where s falls through zero as the trial
// rises. There the balance is stable: an outlet a little warmer has the zones taking more than the
// fluid gives, which cools it back, and a colder one the reverse. Where the share rises through zero
// (a smaller duty that the boiling, at its lower mass flux, takes less of) the balance is unstable,
// the fluid's own balance leads away from it, and it is no state the evaporator settles in: on the
// glycol a model may take more than the fluid gives only over a band of outlets, with a stable
// balance at the band's colder end and an unstable one at its warmer end; the pass reports the
// stable one. Cold of every balance the share is positive (the fluid gives more than the zones can
// take down to the refrigerant's temperature).
//
// These pieces read the pass's history of trials and their residual shares (arrays from 1, `count`
// steps filled): the slope of the share through the last two steps, the bracket the history holds,
// the distance from the last trial to the balance, the next trial inside a bracket, and the rule
// that keeps a proposed trial inside the range the outlet can take.
#include <limits>

#include "com/array.h"

namespace morvi {

struct OutletHistory {
  const com::Array<double>& trial;     // trial outlet temperatures
  const com::Array<double>& residual;  // their residual shares (or any function with their sign)
  int count = 0;                       // steps made
};

// The trials that enclose the balance: the lowest trial with a negative residual and the highest
// below it with a positive one (the balance lies above it; trials nearer the inlet whose residual is
// positive again lie beyond the balance, past the unstable crossing). Without both, the missing side
// is infinite.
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

// The next trial inside a closed bracket: the balance on the line through the last two steps
// (slope as ResidualSlope gives it) where the residual falls along it and it lies inside the bracket,
// the bracket's middle otherwise, and also where the bracket is not at most half as wide as it was
// two steps before (the line's creep from one side, as regula falsi creeps): the bracket halves at
// least every third step, so the trials close on the balance whatever the start.
double NextInBracket(const OutletHistory& h, double slope, const OutletBracket& bracket);

// A proposed trial kept inside the range of the outlet. Inside a closed bracket a proposal outside it
// takes the bracket's middle. Otherwise a proposal at or below `lowest` (the refrigerant temperature
// the outlet faces) goes halfway from the last trial to it, and one above `highest` is held there.
double KeepTrialInside(double proposal, double last, double lowest, double highest, const OutletBracket& bracket);

}  // namespace morvi
