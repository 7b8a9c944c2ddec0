#pragma once
// The balance of the secondary-fluid outlet temperature of a tube-side rating in which the secondary
// fluid is heated (the heat-pump condenser, the desuperheater): at an assumed outlet temperature t
// the caller rates its zones and returns the duty they give; the secondary fluid's heat balance on
// that duty gives the computed outlet temperature c(t). The search finds the outlet at which the two
// agree, the root of the residual r(t) = c(t) - t between the secondary inlet wTi and the other
// stream's inlet wTuMax. Temperatures degC, duties W, flow m3/s.
//
// What it converges to: the root t* of r. Just above the inlet the zones give a duty, so r > 0; near
// the other stream's inlet they give little, so r < 0: the range itself brackets the root, and every
// evaluation narrows the bracket (r > 0 raises its lower end, r < 0 or a refused trial lowers its
// upper end). A trial is the secant through the last two evaluations (after the first one, the step
// on the caller's first slope) where that lies strictly inside the bracket, and the bracket's middle
// otherwise, so every trial is an outlet the secondary fluid can reach and the answer does not
// depend on the start. The evaluation must be a function of the assumed outlet alone (no state
// carried from one trial to the next), or the answer would depend on the trials made.
//
// When it stops: a settled evaluation reports the mean of its assumed and computed outlet, as a
// rating always has. The search stops when that mean lies within the tolerance of t* (from the
// residual and the slope of c between the last two evaluations), so that a rating started anywhere
// reports the balance within the tolerance; and in any case not before the residual itself is
// within the tolerance. It gives up where no outlet balances: a bracket closed to a hundredth of the
// tolerance around a jump of the residual, or kMaxOutletEvaluations evaluations; the end rule
// decides what that means.
//
// A refused trial: an evaluation that returns no duty or stops with a check (the zones cannot carry
// the duty the secondary fluid would take to that outlet, e.g. a vapour flow the connections cannot
// pass, or a secondary fluid heated to the dew temperature), or whose duty is not positive (W5558:
// the secondary fluid is heated, a duty of zero or less is no state of the model), lowers the upper
// end of the bracket; its status is undone so that a trial's stop never reaches the user. Where the
// bracket closes on a refused trial the balance lies beyond what the model can pass: the rating
// stops with that trial's status. A fault (a run-time or property error) ends the rating at once, as
// does a check where the outlet is held (balance false).
//
// The evaluation and the balance report through the status pair; a failure ends the search
// (StatusStop) with the pair as it was set. The warnings the search leaves in the list are those of
// the evaluation it reports (and its own W0545): a trial's warnings describe a state no one rates.
#include <functional>
#include <limits>
#include <optional>

#include "com/array.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mERROR.h"
#include "vb/types.h"

namespace morvi {

class cSTEvapInside;

inline constexpr int kMaxOutletEvaluations = 51;

// What giving up means.
enum class OutletEndRule {
  // The last evaluation appends W0545 and the rating goes on with it.
  WarnAtLimit,
  // Where the bracket closed between two evaluations (a jump of the model's duty across one outlet),
  // the side nearer its balance is the result, with W0562 quoting the duties of both sides (rated
  // again where it was not the last evaluation): the caller's final check of the block decides
  // whether that is a state. Otherwise the last evaluation stops the rating with W5555 (one-entry
  // list) when its residual is above twice the tolerance or its duty deviates from the required one
  // with the other sign than the first evaluation's; else it appends W0545 and the rating goes on.
  // Before that stop the caller's reportUnsettled receives the last evaluation: the rating reports
  // that state, and a check of its own on it (a velocity out of range) stops the rating first.
  StopUnlessSettled,
};

struct OutletIterationResult {
  int evaluations = 0;  // evaluations made
  double assumed = 0;   // the outlet reported: the mean of the last evaluation's assumed and computed
  double computed = 0;  // the computed (balanced) outlet temperature of the last evaluation
  double duty = 0;      // the duty of the last evaluation
};

struct OutletIterationInput {
  double Q = 0;            // required duty, the reference of the deviations
  double wTi = 0;          // secondary-fluid inlet temperature
  double wTu = 0;          // entered outlet temperature: the first assumed one
  // The hottest temperature of the other stream (its inlet): the heated fluid leaves below it. Every
  // assumed outlet lies between wTi and wTuMax, both excluded.
  double wTuMax = std::numeric_limits<double>::infinity();
  double wMV = 0;          // secondary-fluid volume flow
  vb::Long brineCode = 0;  // the secondary fluid, for its balance
  double TolwTu = 0;       // tolerance of the outlet temperature, K
  bool balance = true;     // false: the computed outlet temperature stays wTu (the duty is not balanced)
  // The slope of the computed outlet against the assumed one that the first step assumes (it has no
  // secant yet): the step goes to where the residual would vanish on that slope. 0 takes the balanced
  // outlet of the first evaluation; a zone whose duty grows with the outlet has a positive slope.
  double firstSlope = 0;
  OutletEndRule endRule = OutletEndRule::WarnAtLimit;
  // Called with the last evaluation before StopUnlessSettled's W5555 (none: the stop alone).
  std::function<void(const OutletIterationResult&)> reportUnsettled;
};

// The zones at the assumed outlet temperature (evaluation k); the duty they give, or nothing (or a
// thrown st::StatusStop with a blocking check) when the model refuses that outlet (the status pair
// then holds the refusal).
using OutletEvaluation = std::function<std::optional<double>(int k, double assumed)>;
// The computed outlet temperature after the balance, given the assumed one (for a limit the zones
// set on it); identity where there is none.
using OutletLimit = std::function<double(double computed, double assumed)>;

// An entered start inside the range the outlet can take, above the inlet wTi and below the other
// stream's inlet wTuMax: kept when inside, else the middle of the range (or 1 K above the inlet, or
// as far above it as the start lay below, when the range has no upper end).
double KeepStartInRange(double start, double wTi, double wTuMax);

// The search on the secondary set `sec` (its density and specific heat are those of the balance).
OutletIterationResult IterateOutletTemperature(cSTEvapInside& engine, const OutletIterationInput& in,
                                               st::FluidProperties& sec, const st::EngineStatus& status,
                                               const OutletEvaluation& evaluate, const OutletLimit& limit = {});

}  // namespace morvi
