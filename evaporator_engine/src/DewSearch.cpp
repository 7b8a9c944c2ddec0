#include "DewSearch.h"

#include <algorithm>
#include <cmath>

namespace morvi {

DewBracket BracketOfSearch(int first, int count, const com::Array<double>& deviation) {
  DewBracket b;
  for (int k = first; k <= count; ++k) {
    const double d = deviation(k);
    if (!std::isfinite(d)) continue;
    if (d >= 0) {
      if (b.above == 0 || d < deviation(b.above)) b.above = k;
    } else if (b.below == 0 || d > deviation(b.below)) {
      b.below = k;
    }
  }
  return b;
}

namespace {

// The pass nearest bracket end `end` in dew temperature on the end's own side of the duty (above:
// deviation 0 or more), at another dew temperature; 0 when there is none.
int NearestBeside(int end, bool above, int first, int count, const com::Array<double>& dew,
                  const com::Array<double>& deviation) {
  int nearest = 0;
  for (int k = first; k <= count; ++k) {
    const double d = deviation(k);
    if (k == end || !std::isfinite(d) || (d >= 0) != above || dew(k) == dew(end)) continue;
    if (nearest == 0 || std::abs(dew(k) - dew(end)) < std::abs(dew(nearest) - dew(end))) nearest = k;
  }
  return nearest;
}

// The slope of the deviation between bracket end `end` and the pass beside it, %/K (its size);
// negative when there is no pass beside it.
double SlopeBeside(int end, bool above, int first, int count, const com::Array<double>& dew,
                   const com::Array<double>& deviation) {
  const int beside = NearestBeside(end, above, first, count, dew, deviation);
  if (beside == 0) return -1;
  return std::abs(deviation(beside) - deviation(end)) / std::abs(dew(beside) - dew(end));
}

// The line of bracket end `end` and the pass beside it reaches zero deviation outside the bracket
// (or not at all); false where the end has no pass beside it.
bool LineMisses(int end, bool above, const DewBracket& b, int first, int count, const com::Array<double>& dew,
                const com::Array<double>& deviation) {
  const int beside = NearestBeside(end, above, first, count, dew, deviation);
  if (beside == 0) return false;
  const double slope = (deviation(beside) - deviation(end)) / (dew(beside) - dew(end));
  const double zero = dew(end) - deviation(end) / slope;
  const double lo = std::min(dew(b.above), dew(b.below)), hi = std::max(dew(b.above), dew(b.below));
  return !(zero > lo && zero < hi);
}

double Width(const DewBracket& b, const com::Array<double>& dew) { return std::abs(dew(b.above) - dew(b.below)); }

}  // namespace

double KeepClosingTheBracket(int first, int count, const com::Array<double>& dew, const com::Array<double>& deviation,
                             double next) {
  const DewBracket now = BracketOfSearch(first, count, deviation);
  if (!now.Closed()) return next;
  const double middle = (dew(now.above) + dew(now.below)) / 2;
  if (LineMisses(now.above, true, now, first, count, dew, deviation) &&
      LineMisses(now.below, false, now, first, count, dew, deviation))
    return middle;
  const DewBracket before = BracketOfSearch(first, count - 2, deviation);
  if (before.Closed() && Width(now, dew) > Width(before, dew) / 2) return middle;
  return next;
}

bool ClosedOnAJump(const DewBracket& bracket, int first, int count, const com::Array<double>& dew,
                   const com::Array<double>& deviation) {
  if (!bracket.Closed()) return false;
  const double width = Width(bracket, dew);
  if (!(width <= kDewResolution)) return false;
  const double beside = std::max(SlopeBeside(bracket.above, true, first, count, dew, deviation),
                                 SlopeBeside(bracket.below, false, first, count, dew, deviation));
  if (beside < 0) return false;
  // (Two passes at one dew temperature on either side of the duty: a step no width resolves.)
  const double change = deviation(bracket.above) - deviation(bracket.below);
  return change >= kSmallestJump && change > kJumpSteepness * beside * width;
}

}  // namespace morvi

namespace morvi {

int PassesOnOneSide(int first, int count, const com::Array<double>& deviation) {
  const DewBracket b = BracketOfSearch(first, count, deviation);
  if (!b.Closed() || !std::isfinite(deviation(count))) return 0;
  const bool lastAbove = deviation(count) >= 0;
  const int other = lastAbove ? b.below : b.above;
  int m = 0;
  for (int k = count; k > other; --k) {
    if (!std::isfinite(deviation(k)) || (deviation(k) >= 0) != lastAbove) return 0;
    ++m;
  }
  return m;
}

}  // namespace morvi
