// The secondary-fluid outlet-temperature balance of the heated-side tube ratings.
#include "OutletIteration.h"

#include <algorithm>
#include <cmath>

#include "cSTEvapInside.h"
#include "vb/convert.h"
#include "vb/math.h"

namespace morvi {

namespace {
constexpr vb::Long kNoUnit = 18;
bool InRange(double t, double lo, double hi) { return t > lo && t < hi; }
}  // namespace

double KeepTrialInRange(double trial, double balanced, double last, double wTi, double wTuMax) {
  if (InRange(trial, wTi, wTuMax)) return trial;
  if (InRange(balanced, wTi, wTuMax)) return balanced;
  if (InRange(last, wTi, wTuMax)) {
    const double crossed = trial <= wTi ? wTi : wTuMax;
    if (std::isfinite(crossed)) return (last + crossed) / 2;
  }
  // No point inside to start from: the middle of the range, or above the inlet by the distance the
  // trial lay below it when the range has no upper end.
  if (std::isfinite(wTuMax)) return (wTi + wTuMax) / 2;
  return wTi + std::max(1.0, std::abs(trial - wTi));
}

OutletIterationResult IterateOutletTemperature(cSTEvapInside& engine, const OutletIterationInput& in,
                                               st::FluidProperties& sec, const st::EngineStatus& status,
                                               const OutletEvaluation& evaluate, const OutletLimit& limit) {
  constexpr int N = kMaxOutletEvaluations;
  com::Array<double> hAssumed(1, N), hComputed(1, N), hDuty(1, N), hDev(1, N), hResidual(1, N);
  double estimate = in.Q, computed = in.wTu;
  double assumed = KeepTrialInRange(in.wTu, in.wTu, in.wTu, in.wTi, in.wTuMax);
  OutletIterationResult r;
  bool settled = false;
  int k = 0;
  while (!settled && k < N) {
    ++k;
    const double duty = evaluate(k, estimate, assumed);
    if (in.balance) {
      vb::Integer outletCase = 2, side = 1;
      bool cooled = false;
      vb::Single ro = vb::CSng(sec.RhoSec), cp = vb::CSng(sec.CpSec);
      computed = engine.BalanceBrineSide(outletCase, ro, cp, in.brineCode, vb::CSng(in.wTi), vb::NotAvailable,
                                         vb::CSng(in.wMV), vb::CSng(duty), side, cooled, status.lngErr,
                                         status.sErrMsg);
      status.Check();
      if (limit) computed = limit(computed, assumed);
    } else {
      computed = in.wTu;
    }
    hAssumed(k) = assumed;
    hDuty(k) = duty;
    hComputed(k) = computed;
    hDev(k) = (duty - in.Q) * 100 / in.Q;
    hResidual(k) = computed - assumed;
    r.duty = duty;
    r.computed = computed;
    if (std::abs(hResidual(k)) <= in.TolwTu) {
      assumed = (assumed + computed) / 2;
      settled = true;
      break;
    }
    double nextComputed = computed;
    cSTEvapInside::NextTrialValue(k, hComputed, hAssumed, hResidual, nextComputed, assumed, false, in.glide);
    assumed = KeepTrialInRange(assumed, nextComputed, hAssumed(k), in.wTi, in.wTuMax);
    // The duty the secondary fluid carries at the new assumed outlet, at the same capacity rate.
    estimate = vb::Div((assumed - in.wTi) * duty, hComputed(k) - in.wTi);
  }
  r.evaluations = k;
  r.assumed = assumed;
  if (k == N) {
    const bool stop = in.endRule == OutletEndRule::StopUnlessSettled &&
                      (std::abs(hResidual(N)) > 2 * in.TolwTu || hDev(N) * hDev(1) < 0);
    if (stop) status.Block(st::AddWarning("", "W5555", vb::NotAvailable, vb::NotAvailable, kNoUnit));
    status.sErrMsg = st::AddWarning(status.sErrMsg, "W0545", vb::NotAvailable, vb::NotAvailable, kNoUnit);
  }
  return r;
}

}  // namespace morvi
