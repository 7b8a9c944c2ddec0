#pragma once
// The balance of the secondary-fluid outlet temperature of a tube-side rating in which the secondary
// fluid is heated (the heat-pump condenser, the desuperheater): at an assumed outlet temperature the
// caller rates its zones for a duty estimate and returns the duty they give; the secondary fluid's
// heat balance on that duty gives the computed outlet temperature; the next assumed one follows from
// the history of the evaluations (NextTrialValue) until the two agree within the tolerance, in at
// most kMaxOutletEvaluations evaluations. Temperatures degC, duties W, flow m3/s.
//
// The evaluation and the balance report through the status pair; a failure ends the iteration
// (StatusStop) with the pair as it was set. The end rule decides what the last evaluation means.
#include <functional>
#include <limits>

#include "com/array.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mERROR.h"
#include "vb/types.h"

namespace morvi {

class cSTEvapInside;

inline constexpr int kMaxOutletEvaluations = 51;

// What the evaluation limit means.
enum class OutletEndRule {
  // The last evaluation appends W0545 and the rating goes on with it.
  WarnAtLimit,
  // The last evaluation stops the rating with W5555 (one-entry list) when its residual is above twice
  // the tolerance or its duty deviates from the required one with the other sign than the first
  // evaluation's; otherwise it appends W0545 and the rating goes on.
  StopUnlessSettled,
};

struct OutletIterationInput {
  double Q = 0;            // required duty, the reference of the deviations
  double wTi = 0;          // secondary-fluid inlet temperature
  double wTu = 0;          // entered outlet temperature: the first assumed and computed one
  // The hottest temperature of the other stream (its inlet): the heated fluid leaves below it. Every
  // assumed outlet lies between wTi and wTuMax, both excluded (see KeepTrialInRange).
  double wTuMax = std::numeric_limits<double>::infinity();
  double wMV = 0;          // secondary-fluid volume flow
  vb::Long brineCode = 0;  // the secondary fluid, for its balance
  double TolwTu = 0;       // tolerance of the residual, K
  double glide = 0;        // refrigerant temperature glide, for the first trial step, K
  bool balance = true;     // false: the computed outlet temperature stays wTu (the duty is not balanced)
  OutletEndRule endRule = OutletEndRule::WarnAtLimit;
};

struct OutletIterationResult {
  int evaluations = 0;  // evaluations made
  double assumed = 0;   // the assumed outlet temperature after the last evaluation
  double computed = 0;  // the computed (balanced) outlet temperature of the last evaluation
  double duty = 0;      // the duty of the last evaluation
};

// The zones at the duty estimate and the assumed outlet temperature; returns the duty they give.
using OutletEvaluation = std::function<double(int k, double dutyEstimate, double assumed)>;
// The computed outlet temperature after the balance, given the assumed one (for a limit the zones
// set on it); identity where there is none.
using OutletLimit = std::function<double(double computed, double assumed)>;

// An assumed outlet temperature of the heated fluid inside the range it can take, above its inlet
// wTi and below the other stream's inlet wTuMax: a trial outside it takes the balanced outlet of the
// last evaluation, or where that lies outside too, the point halfway from the last assumed outlet
// to the bound the trial crossed (the middle of the range when there is no last one inside it). A
// zone rated at an outlet outside the range would ask the property component for a state no
// exchanger reaches, or find no mean temperature difference.
double KeepTrialInRange(double trial, double balanced, double last, double wTi, double wTuMax);

// The iteration on the secondary set `sec` (its density and specific heat are those of the balance).
OutletIterationResult IterateOutletTemperature(cSTEvapInside& engine, const OutletIterationInput& in,
                                               st::FluidProperties& sec, const st::EngineStatus& status,
                                               const OutletEvaluation& evaluate, const OutletLimit& limit = {});

}  // namespace morvi
