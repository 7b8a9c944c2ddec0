#pragma once
// What the dew-temperature searches of the dry-expansion evaporator and of the heat-pump condenser
// share about their passes: the bracket they hold, and whether it has closed on a jump of the model's
// capacity. A search pass rates the model at one dew temperature with the entered secondary-fluid
// temperatures and gives its capacity's deviation from the required duty, (capacity - duty) x 100 /
// duty in %. The next dew temperature is interpolated to zero deviation between the passes closest
// to it on either side (InterpolateZeroCrossing), so that, where the capacity moves continuously
// with the dew temperature, the bracket of those two passes closes on the dew temperature that meets
// the duty and the deviations at its ends fall with its width.
//
// Where the model's capacity jumps (a correlation of the model that steps at one temperature: the
// heat-flux factor of ammonia's boiling steps from 1.0026 to 0.768 at a dew temperature of -7 degC), a duty that
// falls inside the jump has no dew temperature that meets it: the bracket closes on the jump, and the
// deviations at its ends stay where they are. That is told by the bracket's slope, the change of the
// deviation across it over its width: across a jump it grows without bound as the bracket closes,
// while the slope on either side (between a bracket end and the pass beside it on the same side)
// stays the model's own. A bracket narrower than kDewResolution whose slope is more than
// kJumpSteepness times the steeper of the slopes beside it has closed on a jump; a steeper
// continuous slope than that does not occur in the models (their capacity moves by some tens of per
// cent a kelvin), whatever the search's tolerance. Temperatures degC, deviations %.
#include "com/array.h"

namespace morvi {

// The width of a bracket of dew temperatures below which the search has located a crossing of the
// duty as far as it needs to, K (the ratings report the dew temperature to a hundredth of a kelvin).
inline constexpr double kDewResolution = 1e-3;
// How much steeper than beside it the bracket's slope is where it has closed on a jump.
inline constexpr double kJumpSteepness = 100;
// The smallest change of the deviation across a bracket that counts as a jump, %: below it the
// change is the precision of the model's figures (held as Singles, they scatter by some 1E-5 %
// between dew temperatures a millionth of a kelvin apart), which only a search tolerance far below
// any the ratings are given with cannot meet.
inline constexpr double kSmallestJump = 0.01;

// The passes first..count that enclose the required duty, as the interpolation takes them: the one
// whose capacity lies least above the duty (deviation 0 or more) and the one whose capacity lies
// least below it. A pass whose deviation is not finite (one the zones refused) is neither.
struct DewBracket {
  int above = 0;  // the pass with the capacity at or above the duty; 0: none
  int below = 0;  // the pass with the capacity below the duty; 0: none
  bool Closed() const { return above > 0 && below > 0; }
};
DewBracket BracketOfSearch(int first, int count, const com::Array<double>& deviation);

// The next dew temperature `next` (the interpolated one) kept closing the bracket of passes
// first..count. The bracket's middle where the line of each end and the pass beside it on its own
// side reaches zero deviation outside the bracket: where the capacity moves continuously, at least
// one of them reaches it inside (the steeper side's line, for a capacity that bends either way),
// and where both miss, the bracket holds a jump, on which interpolation creeps from the side
// nearer the duty. The middle also where the bracket is not at most half as wide as that of passes
// first..count - 2 (the interpolation creeping from one side, as regula falsi creeps where the
// deviations at the ends differ much): once closed, the bracket halves at least every third pass.
// `next` otherwise.
double KeepClosingTheBracket(int first, int count, const com::Array<double>& dew, const com::Array<double>& deviation,
                             double next);

// True when the closed bracket of passes first..count has closed on a jump of the model's capacity:
// narrower than kDewResolution, a change of the deviation across it of at least kSmallestJump, and
// steeper than kJumpSteepness times the slope beside it (at least one end needs a pass beside it on
// its own side, or nothing tells the model's own slope).
bool ClosedOnAJump(const DewBracket& bracket, int first, int count, const com::Array<double>& dew,
                   const com::Array<double>& deviation);

}  // namespace morvi

namespace morvi {

// How many passes in a row, up to pass count, fell on the side of the duty that pass count lies on
// since the bracket's end on the other side was rated: 1 where the last pass moved the bracket's
// other end, 2 or more where interpolation keeps one end (it creeps from the other side, as regula
// falsi does where the capacity bends); 0 where the bracket of passes first..count is not closed or
// a pass after that end is not finite.
int PassesOnOneSide(int first, int count, const com::Array<double>& deviation);

}  // namespace morvi
