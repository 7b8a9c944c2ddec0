// The secondary-fluid outlet-temperature balance of the heated-side tube ratings.
#include "OutletIteration.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cSTEvapInside.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace morvi {

namespace {

constexpr vb::Long kNoUnit = 18;
constexpr vb::Long kCapacity = 41;

bool Inside(double t, double lo, double hi) { return t > lo && t < hi; }

// One evaluation that gave a duty: assumed outlet, computed outlet, residual computed - assumed.
struct OutletPoint {
  double t = 0, c = 0, r = 0;
};

// The root of the residual lies between lo and hi: r > 0 at lo (or lo is the inlet), r < 0 at hi (or
// hi is the other stream's inlet, or a refused trial).
struct OutletBracket {
  double lo = 0, hi = 0;
  bool hiRefused = false;  // hi is a trial the model refused

  // Closed: narrower than a hundredth of the tolerance (a microkelvin at least, for a tolerance of
  // zero or below), where a residual still beyond the tolerance is a jump, not a slope.
  bool Closed(double tol) const { return hi - lo <= std::max(tol / 100, 1e-6); }
  double Middle(double last) const {
    if (std::isfinite(hi)) return (lo + hi) / 2;
    return lo + 2 * std::max(1.0, last - lo);  // no upper end yet: look further up
  }
  void Take(const OutletPoint& p) {
    if (p.r > 0 && p.t > lo) lo = p.t;
    if (p.r < 0 && p.t < hi) hi = p.t, hiRefused = false;
  }
  void Refuse(double t) {
    if (t < hi) hi = t, hiRefused = true;
  }
};

// Settled: the residual within the tolerance, and the outlet reported for this evaluation, the mean
// of its assumed and computed outlet, within the tolerance of the root. With b the slope of the
// computed outlet (secant to the evaluation before), the root lies r / (1 - b) above the assumed
// outlet and the mean |r| |1 + b| / (2 (1 - b)) from it; that distance is asked to be within 0.9 of
// the tolerance, the rest left for the curvature of c between the two evaluations the slope is
// taken from (a secant over a tenth of a kelvin misses the root by some 1 % of a 0.01 K tolerance).
// A residual of 0 is settled at once (unless the tolerance is negative: none is met).
bool Settled(const OutletPoint& p, const OutletPoint* before, double tol) {
  if (std::abs(p.r) > tol) return false;
  if (p.r == 0) return true;
  if (before == nullptr || before->t == p.t) return false;
  const double b = (p.c - before->c) / (p.t - before->t);
  if (!(b < 0.95)) return false;  // a computed outlet that rises as fast as the assumed one: no estimate
  constexpr double kShareForTheSlope = 0.9;
  return std::abs(p.r) * std::abs(1 + b) / (2 * (1 - b)) <= kShareForTheSlope * tol;
}

// The next assumed outlet: the secant through the last two evaluations (after the first one, the
// step to where the residual vanishes on the first slope b0), where that lies strictly inside the
// bracket and the residual has not grown twice running; the bracket's middle otherwise.
double NextTrial(const std::vector<OutletPoint>& seen, const OutletBracket& br, double b0) {
  const OutletPoint& p = seen.back();
  double t = p.t + p.r / (1 - b0);
  if (seen.size() >= 2) {
    const OutletPoint& q = seen[seen.size() - 2];
    t = p.r != q.r ? p.t - p.r * (p.t - q.t) / (p.r - q.r) : br.Middle(p.t);
  }
  const size_t n = seen.size();
  const bool growing = n >= 3 && std::abs(seen[n - 1].r) >= std::abs(seen[n - 2].r) &&
                       std::abs(seen[n - 2].r) >= std::abs(seen[n - 3].r);
  if (Inside(t, br.lo, br.hi) && std::isfinite(t) && !growing) return t;
  return br.Middle(p.t);
}

// The duty a trial's balance heats the secondary fluid with: the zones' duty, or, where that is more
// than the flow can take before it reaches the other stream's inlet wTuMax (a large model on a small
// flow), just less than that, so that the fluid is balanced just below wTuMax and never past its
// property data. Such a trial's computed outlet lies above every outlet it can assume: the search
// looks above it, as it would with the whole duty. ro and cp: the fluid's properties of the trial.
double BalancedDuty(const OutletIterationInput& in, double duty, vb::Single ro, vb::Single cp) {
  if (!std::isfinite(in.wTuMax) || !(in.wTuMax > in.wTi)) return duty;
  const double most = 0.999 * static_cast<double>(ro) * cp * in.wMV * (in.wTuMax - in.wTi);
  return duty > most ? most : duty;
}

}  // namespace

double KeepStartInRange(double start, double wTi, double wTuMax) {
  if (Inside(start, wTi, wTuMax)) return start;
  if (std::isfinite(wTuMax)) return (wTi + wTuMax) / 2;
  return wTi + std::max(1.0, std::abs(start - wTi));
}

OutletIterationResult IterateOutletTemperature(cSTEvapInside& engine, const OutletIterationInput& in,
                                               st::FluidProperties& sec, const st::EngineStatus& status,
                                               const OutletEvaluation& evaluate, const OutletLimit& limit) {
  OutletBracket br{in.wTi, in.wTuMax};
  std::vector<OutletPoint> seen;  // the evaluations that gave a duty
  seen.reserve(kMaxOutletEvaluations);
  double firstDev = 0, lastDev = 0;
  bool lastRefused = false;
  vb::Long refusedErr = 0;
  std::string refusedList;
  double assumed = KeepStartInRange(in.wTu, in.wTi, in.wTuMax);
  OutletIterationResult r;
  bool settled = false;
  int k = 0;
  // The list holds the warnings of the evaluation reported, not those of every trial.
  const vb::Long errBefore = status.lngErr;
  const std::string listBefore = status.sErrMsg;
  // The zones at one assumed outlet: the duty they give, or nothing where the model refuses it (its
  // stop left in the status pair).
  const auto dutyAt = [&](int evaluation, double t) -> std::optional<double> {
    status.sErrMsg = listBefore;
    std::optional<double> duty;
    try {
      duty = evaluate(evaluation, t);
    } catch (const st::StatusStop&) {
      // A check that stops the trial refuses its outlet; a fault, or a stop where the outlet is held,
      // ends the rating.
      if (!in.balance || status.lngErr != st::kBlockingCheck) throw;
    }
    if (duty && !(*duty > 0)) {
      // The secondary fluid is heated: a duty that is not positive is no state of the model.
      status.lngErr = st::kBlockingCheck;
      status.sErrMsg = st::AddWarning("", "W5558", st::Figure(t), vb::NotAvailable, 1);
      duty.reset();
    }
    return duty;
  };
  // The computed outlet of a duty at the assumed outlet t.
  cSTEvapInside::KeptBrineEnd inletProperties;  // every trial balances from the inlet
  const auto computedAt = [&](double duty, double t) {
    double computed = in.wTu;
    if (in.balance) {
      vb::Integer outletCase = 2, side = 1;
      bool cooled = false;
      vb::Single ro = vb::CSng(sec.RhoSec), cp = vb::CSng(sec.CpSec);
      computed = engine.BalanceBrineSide(outletCase, ro, cp, in.brineCode, vb::CSng(in.wTi), vb::NotAvailable,
                                         vb::CSng(in.wMV), vb::CSng(BalancedDuty(in, duty, ro, cp)), side, cooled,
                                         status.lngErr, status.sErrMsg, &inletProperties);
      status.Check();
      if (limit) computed = limit(computed, t);
    }
    return computed;
  };
  // The evaluations at the ends of the bracket, where they are evaluations (not the range's ends or
  // a refused trial), with their duties.
  std::optional<std::pair<OutletPoint, double>> atLo, atHi;
  while (k < kMaxOutletEvaluations) {
    ++k;
    std::optional<double> duty = dutyAt(k, assumed);
    if (!duty) {
      // The trial's stop is kept for the case the bracket closes on it, and undone.
      refusedErr = status.lngErr;
      refusedList = std::move(status.sErrMsg);
      status.lngErr = errBefore;
      status.sErrMsg = listBefore;
      lastRefused = true;
      br.Refuse(assumed);
      if (br.Closed(in.TolwTu)) break;
      assumed = br.Middle(assumed);
      continue;
    }
    lastRefused = false;
    const double computed = computedAt(*duty, assumed);
    const OutletPoint p{assumed, computed, computed - assumed};
    lastDev = (*duty - in.Q) * 100 / in.Q;
    if (seen.empty()) firstDev = lastDev;
    seen.push_back(p);
    if (p.r > 0 && p.t > br.lo) atLo = {p, *duty};
    if (p.r < 0 && p.t < br.hi) atHi = {p, *duty};
    br.Take(p);
    r.duty = *duty;
    r.computed = computed;
    r.assumed = (p.t + p.c) / 2;
    if (Settled(p, seen.size() >= 2 ? &seen[seen.size() - 2] : nullptr, in.TolwTu)) {
      settled = true;
      break;
    }
    if (br.Closed(in.TolwTu)) {
      // A bracket this narrow holds the root: a residual within the tolerance is settled there.
      settled = std::abs(p.r) <= in.TolwTu;
      break;
    }
    assumed = NextTrial(seen, br, in.firstSlope);
  }
  r.evaluations = k;
  if (settled) return r;
  // The bracket closed between two evaluations whose residuals have opposite signs: the model's duty
  // jumps across one outlet (a step of a correlation, such as the friction law of the condensing
  // drop between laminar and turbulent liquid), and the balance lies within the jump. Of the two
  // sides the one nearer its balance is reported (rated again where it was not the last
  // evaluation), with W0562 quoting the duties on both sides. Its outlet, the mean of the assumed
  // and the computed one, lies within half its residual of the balance: the final check of the
  // block rates it where that is within the tolerance, and stops on the open balance where not.
  // (A tolerance of zero or below is met nowhere: no side is a state, and the end rule stops.)
  if (in.endRule == OutletEndRule::StopUnlessSettled && in.TolwTu > 0 && br.Closed(in.TolwTu) && !br.hiRefused &&
      atLo && atHi && atLo->first.t == br.lo && atHi->first.t == br.hi) {
    const bool loNearer = atLo->first.r <= -atHi->first.r;
    const auto& [side, sideDuty] = loNearer ? *atLo : *atHi;
    const double otherDuty = loNearer ? atHi->second : atLo->second;
    if (side.t != seen.back().t) {
      const std::optional<double> again = dutyAt(++k, side.t);
      if (!again) throw st::StatusStop{};  // the model refused an outlet it rated: no state to report
      r.duty = *again;
      r.computed = computedAt(*again, side.t);
      r.assumed = (side.t + r.computed) / 2;
    }
    r.evaluations = k;
    status.sErrMsg = st::AddWarning(status.sErrMsg, "W0562", st::Figure(sideDuty, 0), st::Figure(otherDuty, 0),
                                    kCapacity);
    return r;
  }
  // No outlet balances. Where the model refuses every outlet at and above the bracket's upper end,
  // the balance lies beyond what it can pass: that refusal is the rating's answer.
  if (lastRefused || br.hiRefused || seen.empty()) {
    status.lngErr = refusedErr;
    status.sErrMsg = refusedList;
    throw st::StatusStop{};
  }
  const bool stop = in.endRule == OutletEndRule::StopUnlessSettled &&
                    (std::abs(seen.back().r) > 2 * in.TolwTu || lastDev * firstDev < 0);
  if (stop) {
    if (in.reportUnsettled) in.reportUnsettled(r);
    status.Block(st::AddWarning("", "W5555", vb::NotAvailable, vb::NotAvailable, kNoUnit));
  }
  status.sErrMsg = st::AddWarning(status.sErrMsg, "W0545", vb::NotAvailable, vb::NotAvailable, kNoUnit);
  return r;
}

}  // namespace morvi
