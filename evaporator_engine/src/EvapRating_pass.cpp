// The outer passes of the dry-expansion evaporator rating: at one dew temperature the balance steps
// of the secondary outlet temperature (zone sweeps, the evaporation zone with its wall iteration,
// the secondary fluid's balance), block A after the first pass, and the search of the dew
// temperature that meets the required duty.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "DewSearch.h"
#include "RefrigerantSets.h"
#include "EvapRating.h"
#include "OutletBalance.h"
#include "cSTEvapInside.h"
#include "engine_common/MORVI_mCheckRating.h"
#include "engine_common/MORVI_mCorrection.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mPhysProp.h"
#include "engine_common/ST_mUtility.h"
#include "morvi/EvapSlots.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace morvi {

namespace {
constexpr double NA = vb::NotAvailableDbl;
namespace K = EvapRatingCheck;
namespace O = EvapRatingOut;
constexpr double kPi = 3.1415926;
constexpr double kTwoPi = 6.2831852;
constexpr vb::Long kNoUnit = 18;
constexpr vb::Integer kRefSide = 2;
// The code of a secondary fluid whose properties the user gives.
constexpr vb::Long kUserFluid = 9999;
// A trial outlet temperature that moves more than this (K) in a zone sweep asks for another sweep.
constexpr double kSweepMove = 0.2;
// The first pass scans the outlet's range when a trial on a positive residual share would go within
// this share of the range (refrigerant start to secondary inlet) of the inlet, when a positive share
// rises with the trial, or when this many steps have closed no bracket. The scan rates kScanPoints
// outlets evenly spread from the refrigerant temperature the outlet faces up to the inlet, and then
// kRefineSteps trials at the vertex of the parabola through the smallest share and its neighbours: a
// balance that the steps missed (a share that dips below 0 only between two trials) shows as a
// negative share, and the bracket it closes is then balanced.
constexpr double kRunUpShare = 0.1;
constexpr int kScanAfterSteps = 12;
// A search pass within this of the liquid's dew limit was rated at the limit, K.
constexpr double kDewAtLimit = 1e-3;
constexpr int kScanPoints = 8;
constexpr int kRefineSteps = 3;
// Further trials of the refinement where its smallest residual lies within the tolerance.
constexpr int kNearRefineSteps = 10;
// The first pass takes a balance whose residual falls by less than kFlatResidual K per K of trial,
// measured over kFlatBaseline to kFlatWindow of trial (K), as flat: it settles there on a bracket
// about the sign change, and probes it kBandProbe colder (K) for a band of outlets the zones take
// more of than the fluid gives (OnAFlatBalance).
constexpr double kFlatResidual = -0.5;
constexpr double kFlatBaseline = 0.1;
constexpr double kFlatWindow = 2.0;
constexpr double kBandProbe = 0.25;
// The line through two trials far apart has put a curving balance five times as far as it said
// (NearTheCapacityBalance): where the trials show its bend, the line's distance is taken as known
// where ten times it stays within the distance allowed (CurvatureConfirmsTheLine).
constexpr double kLineMargin = 10;

// The zones of a trial (the first pass's balance) or of a search pass cannot pass the refrigerant
// flow of the duty they carry: the pressure drop of that flow takes the dew point
// (superheating zone) or the start of evaporation (evaporation zone) to or past the secondary fluid
// it faces, so that the zone has no mean temperature difference (W5577), or the refrigerant's
// temperature, falling along the zone, reaches the secondary outlet (W5533); or the superheating
// zone would need a whole tube length (W5509): it grows with the flow of the duty carried and with
// the cooling of the fluid it faces, so that it belongs to the trial's duty and outlet (or the
// pass's dew temperature), not to the model.
bool IsRefusal(const std::string& list) {
  for (const char* code : {"W5577", "W5533", "W5509"})
    if (list.rfind(code, 0) == 0) return true;
  return false;
}
}  // namespace

void EvapRating::SearchDewTemperature() {
  const TubeSideFluidHeld fluid;  // (no pass and no probe selects a fluid)
  for (pass = 1;; ++pass) {
    StartPass();
    if (pass > 1 && !RateSearchPass()) {
      if (RefusedSearchPass()) break;
      continue;
    }
    bool leave = false;
    if (pass == 1)
      for (int i = 1; i <= kMaxBalanceSteps && !leave; ++i) BalanceStep(i, leave);
    if (pass == 1) {
      if (unbalanced)
        NoBalancedStateA();
      else
        WriteBlockA();
    }
    if (EndOfSearchPass()) break;
  }
}

// A search pass: its one balance step at the entered outlet with the required duty. False when the
// zones refuse the required duty's refrigerant flow at the pass's dew temperature (IsRefusal): the
// pass is no state of the model, and its stop is undone.
bool EvapRating::RateSearchPass() {
  const vb::Long errBefore = status.lngErr;
  const std::string before = status.sErrMsg;
  try {
    bool leave = false;
    BalanceStep(1, leave);
  } catch (const st::StatusStop&) {
    if (!IsRefusal(status.sErrMsg)) throw;
    superheatRefusal = status.sErrMsg.rfind("W5509", 0) == 0;
    status.lngErr = errBefore;
    status.sErrMsg = before;
    return false;
  }
  // The zones rated, but the whole model has no mean temperature difference: the pressure drop of
  // the pass's flow takes the start of evaporation to or above the secondary outlet it faces (a
  // low-pressure refrigerant such as R245fa, or R507 on glycol, 3 to 5 K above it). That is the
  // zones' own refusal (W5577) seen over the model, and the pass is no state either: before, its
  // W5503 stopped the rating from the search's freezing estimate (newer policy) or from block B's
  // mean difference (older). A pass outside the velocity range short of the duty is kept: the
  // velocity rule ends the search on it (EndOfSearchPass), and its velocity check stops the rating.
  // The older policy's freezing estimate takes no mean of the pass: there a pass short of the duty
  // whose estimate of the next dew temperature forms its own mean (EstimateFormsAMean) steers the
  // search, as it did; one that meets the duty (block B's) or whose estimate has no mean either (its
  // W5577 stopped the rating) is refused.
  const bool met = !(std::abs(Qcur - Q) * 100 / Q > TolTdew);
  if (NoMeanDifference(Tdew) && !(OutsideTheVelocityRange() && !met) &&
      (newer || met || !EstimateFormsAMean())) {
    superheatRefusal = false;
    status.lngErr = errBefore;
    status.sErrMsg = before;
    return false;
  }
  lastRatedDew = Tdew;
  lastRatedPass = pass;
  lastPassRefused = false;
  return true;
}

// A search pass the zones refused: at its dew temperature the tubes cannot pass the refrigerant
// flow of the required duty (lighter vapour than at the dew temperature the search came from). Its
// deviation counts as infinitely far, so that the interpolation of later passes reads the rated
// passes alone, and the next pass rates halfway back to the dew temperature last rated. Where that
// lies within kDewResolution of it, the duty needs a dew temperature at which the tubes cannot pass
// its flow: the search ends on the pass last rated, rated once more (flowRerate), or, where only the
// first pass rated the entered dew temperature (at an outlet of its own), with that dew temperature
// rated once as a search pass first. True when the search ends here.
bool EvapRating::RefusedSearchPass() {
  sTdew(pass) = Tdew;
  sDev(pass) = std::numeric_limits<double>::infinity();
  sEst(pass) = lastRatedDew;
  sQ(pass) = NA;
  lastPassRefused = true;
  if (flowRerate && flowRerateEntered) {
    // The entered dew temperature is refused as a search pass too: no pass of the search is a state.
    flowLimitReached = true;
    return true;
  }
  // (A pass rated again was rated before, and the pass beyond the count rates the crossing the scan
  // found where the passes ran out: its refusal ends the search as an exhausted one.)
  if (jumpRerate || flowRerate || pass > kMaxOuterPasses) return true;
  const double back = (Tdew + lastRatedDew) / 2;
  if (std::abs(back - lastRatedDew) <= kDewResolution) {
    Tdew = lastRatedDew;
    flowRerate = true;
    flowRerateEntered = lastRatedPass == 1;
  } else {
    Tdew = back;
  }
  return pass >= kMaxOuterPasses && !flowRerate;
}

// The refrigerant set of a search pass at the current dew temperature; the duty and the outlet
// temperature start from the entered ones.
void EvapRating::StartPass() {
  // (A pass rated again starts the count again too, so that it rates as the pass it repeats did:
  // the count only decides where a pass stops.)
  if (pass <= 2 || jumpRerate || flowRerate) fallingRetries = 0;
  Qcur = Q;
  Ttrial = Tbal = wTu;
  // The first pass's balance rates every trial outlet with the duty the secondary fluid gives down
  // to it, the entered outlet first; a fixed outlet and the search carry the required duty.
  if (pass == 1 && !fixedOutlet) Qcur = SecondaryDutyAt(Ttrial);
  if (pass > 1) {
    // A dew temperature whose set lies beyond the refrigerant's tables (the older policy's search
    // keeps to no limit of its own, and its estimate may go down to -50 degC), or at which the
    // liquid before the valve would stay liquid (W5832: its bubble point above the liquid), is no
    // pass of the model: the search rates halfway back to the dew temperature last rated until the
    // set holds.
    const vb::Long errBefore = status.lngErr;
    const std::string listBefore = status.sErrMsg;
    // (the set for the zones: neither they nor what the rating reports read the two phases at the
    // inlet state, the one call of the component a full set makes that they do not need)
    const auto setAt = [&](double tdew) {
      EvaporatingSetAt(tdew, rDTsuph, rTcdew, rDTsubc, Input22, 0, 0, ref, status.lngErr, status.sErrMsg, searchMode,
                       st::InletPhases::Left);
      const bool liquidStaysLiquid = status.lngErr == st::kBlockingCheck && status.sErrMsg.rfind("W5832_", 0) == 0;
      if (status.lngErr != st::kPhysPropInvalidProperty && !liquidStaysLiquid) return true;
      status.lngErr = errBefore;
      status.sErrMsg = listBefore;
      return false;
    };
    constexpr int kMaxHalvings = 20;
    bool held = setAt(Tdew);
    for (int k = 0; k < kMaxHalvings && !held; ++k) {
      Tdew = (Tdew + lastRatedDew) / 2;
      held = setAt(Tdew);
    }
    if (!held)  // (the dew temperature last rated was held: not reached)
      EvaporatingSetAt(Tdew, rDTsuph, rTcdew, rDTsubc, Input22, 0, 0, ref, status.lngErr, status.sErrMsg, searchMode,
                       st::InletPhases::Left);
    Check();
    TakeRefrigerantValues();
    vb::Single unusedFactor = 1;
    // The low-temperature factor belongs to the dew temperature this pass rates, not to the one
    // entered: taken at the entry, the model's capacity at one dew temperature would depend on where
    // the search started, and two entries below -5 C would find two answers for one duty.
    lowTCorr = st::Get_CorrLowTemp(shell.Nt, tube.LT, pitch.Ds, Tdew, vb::CSng(a.Limit(K::ExclLowTCorr)),
                                   unusedFactor);
    if (newer) {  // the warnings of the first pass give way to those of the search
      status.lngErr = 0;
      status.sErrMsg.clear();
    } else {  // those of the pass before give way to this pass's, behind block A's
      status.sErrMsg = blockAWarnings;
    }
  }
  stepConverged = fixedOutlet;
  // Refrigerant enthalpy rise over that of the reference liquid: the mass-flux scale of the
  // heat-flux correction.
  enthalpyRatio = vb::Div(ref.HSuph1 - ref.Hin, ref.HSuph1 - ref.HliqRef);
}

void EvapRating::BalanceStep(int i, bool& leave) {
  if (pass == 1 && !fixedOutlet && i == probeStep) {
    // (rated on a copy, whose step this rating takes over where the steps go on from it)
    if (!ProbeFromACopy(i)) EndOfStep(i, leave);
    return;
  } else if (pass == 1 && !fixedOutlet && i == servedStep) {
    ServeTheProbedBalance(i);
  } else if (pass == 1 && !fixedOutlet) {
    BalancingTrial(i);
  } else {
    ZoneSweeps();
    EvaporationZone();
    if (pass == 1) BalanceSecondaryFluid(i);
  }
  if (pass == 1) firstPassSteps = i;
  hDiff(i) = Tbal - Ttrial;
  if (pass > 1) {
    // The search passes hold the outlet temperature: their one balance step is the pass.
    leave = true;
    return;
  }
  NextTrial(i);
  EndOfStep(i, leave);
}

// After a step of pass 1 and its next trial: the pass ends where no balance exists, where the step
// settled, or at the last step allowed.
void EvapRating::EndOfStep(int i, bool& leave) {
  if (unbalanced) {
    leave = true;
    return;
  }
  if (stepConverged && i < kMaxBalanceSteps) {
    leave = true;
    return;
  }
  if (i < kMaxBalanceSteps) return;
  if (std::abs(hDiff(i)) > 2 * TolwTu)
    BlockWith(st::AddWarning("", "W5537", vb::NotAvailable, vb::NotAvailable, kNoUnit));
  if (hDev(i) * hDev(1) >= 0) {
    Warn("W0537", kNoUnit);
    leave = true;
    return;
  }
  BlockWith(st::AddWarning("", "W5537", vb::NotAvailable, vb::NotAvailable, kNoUnit));
}

// The probe of a flat balance (OnAFlatBalance), kBandProbe colder than it, rated on a copy of the
// rating, which starts from the state the balance left as a trial rated in place does. Where the
// steps after it go straight back to the balance (no scan of the outlet's range begun, the next
// trial, on the line or inside a bracket, within a hundredth of the outlet's tolerance of the
// balance's, the scale of a balance the residual touches; a band the probe finds puts it between the
// two) the probe's step is recorded from the copy and the next step reports the balance again as its
// zones rated it (ServeTheProbedBalance): the balance stands as rated, and its zones are not rated a
// second time at an outlet that close to it. Where the next trial lies further (a band found, or a
// residual so flat that the line through the probe puts the balance thousandths of a kelvin on:
// R515B on 39 % propylene glycol touched 5E-5 K at 0.562 degC, the line through its probe put the
// balance 0.0026 K warmer and the steps went on to 0.583 degC, where another start settled) this
// rating takes the copy's state and the steps go on from the probe as they always did. True where
// the balance is to be served.
bool EvapRating::ProbeFromACopy(int i) {
  EvapRating probe(*this);
  probe.BalancingTrial(i);
  probe.firstPassSteps = i;
  probe.hDiff(i) = probe.Tbal - probe.Ttrial;
  probe.NextTrial(i);
  const bool backToTheBalance = std::abs(probe.Ttrial - hTrial(probedFrom)) < vb::Round(TolwTu, 3) / 100;
  if (!probe.hRefused[i] && !probe.unbalanced && !probe.stepConverged && probe.scanFrom == scanFrom &&
      backToTheBalance && i < kMaxBalanceSteps) {
    hTrial(i) = probe.hTrial(i), hQ(i) = probe.hQ(i), hBal(i) = probe.hBal(i), hDev(i) = probe.hDev(i);
    hDiff(i) = probe.hDiff(i), hShare(i) = probe.hShare(i);
    hRefused[i] = false;
    ratedTrials = probe.ratedTrials;
    fallingRetries = probe.fallingRetries;
    firstPassSteps = i;
    servedStep = i + 1;
    return true;
  }
  TakeTheStateOf(std::move(probe));
  return false;
}

// This rating becomes the one `other` is: a copy of it that rated on, so that the rating goes on as
// if it had rated those steps itself. (A rating refers to its engine, arrays and status, and so is
// not assignable: it is replaced in place by one moved from `other`, which refers to the same.)
void EvapRating::TakeTheStateOf(EvapRating&& other) noexcept {
  static_assert(std::is_nothrow_move_constructible_v<EvapRating>);
  std::destroy_at(this);
  std::construct_at(this, std::move(other));
}

// The step after a probe that found no band: the probed balance again, as its zones rated it (the
// state of the rating is still that balance's; ProbeFromACopy rated the probe on a copy).
void EvapRating::ServeTheProbedBalance(int i) {
  Ttrial = hTrial(probedFrom), Tbal = hBal(probedFrom), Qcur = hQ(probedFrom);
  hTrial(i) = Ttrial, hQ(i) = Qcur, hBal(i) = Tbal, hDev(i) = hDev(probedFrom);
  hRefused[i] = false;
}

// One trial of the first pass's balance. A trial the zones refuse (IsRefusal) is no state of the
// model; its stop is undone, so that it never reaches the user, and the trial counts as refused
// (RefusedTrial). Any other stop ends the rating.
//
// Once the shares of two trials enclose a balance, a trial inside that bracket whose refrigerant
// would start evaporating warmer than the trial outlet (the pressure drop of the flow it carries:
// a low-pressure refrigerant such as R245fa on a large duty) is refused too: the zone sweeps would
// move it out of the bracket, to an outlet already known to lie beyond the balance, and the steps
// would rate that one outlet again and again (W5537). The trial counts as refused at the outlet it
// was proposed at, as one whose zones cannot pass its flow.
void EvapRating::BalancingTrial(int i) {
  const std::string before = status.sErrMsg;
  const double proposed = Ttrial, proposedDuty = Qcur;
  const OutletBracket bracket = i > 1 ? BracketOf(OutletHistory{hTrial, hShare, i - 1}) : OutletBracket{};
  hRefused[i] = false;
  try {
    ZoneSweeps();
    if (bracket.Closed() && bracket.Holds(proposed) && !bracket.Holds(Ttrial)) {
      Ttrial = proposed;
      Qcur = proposedDuty;
      hRefused[i] = true;
      RefusedTrial(i);
      return;
    }
    EvaporationZone();
    BalanceSecondaryFluid(i);
    ++ratedTrials;
  } catch (const st::StatusStop&) {
    if (!IsRefusal(status.sErrMsg)) throw;
    superheatRefusal = status.sErrMsg.rfind("W5509", 0) == 0;
    status.lngErr = 0;
    status.sErrMsg = before;
    hRefused[i] = true;
    RefusedTrial(i);
  }
}

// The superheating zone and the start of evaporation, swept until the trial outlet temperature (the
// first pass) or the dew temperature (the search) no longer has to move.
void EvapRating::ZoneSweeps() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  int sweeps = 0;
  bool accepted = true;
  do {
    const double remembered = Ttrial;
    accepted = true;
    ++sweeps;
    engine.Calculate_Superheating(sRatio, refout, refData, secData, sw, shell, tube, pitch, baffles, sec, ref,
                                  counterCurrent, finned, Qcur, Tdew, Ttrial, FoulingInt, foulingExcess, SH, lngErr,
                                  sErrMsg, &superheatEndShellSide);
    Check();
    Levap = tube.LT * NPRef - SH(suph::Lsuph);
    Aevap = tube.SintM * Levap * shell.Nt / NPRef;
    engine.Calculate_EvapStarting(SH(suph::DPsuph), Levap, NCREF, NPRef, bendRatio, SH(suph::mRef), SH(suph::G), ref,
                                  fin, refin, sRatio, sw.FlagDPI, sw, sw.Layout, pitch.Pitch, FFenhI, EvapCalcParam2,
                                  EV, xStart, tStart, lngErr, sErrMsg);
    Check();
    const double tDewP = SH(suph::tDewP);
    falling = (arrangement == 1 || arrangement == 3) && tStart >= tDewP;
    if (pass == 1) {
      if (falling) {
        Ttrial = cSTEvapInside::LimitStep(counterCurrent, Ttrial, (tStart + tDewP) / 2, Tdew);
      } else {
        if (fixedOutlet) break;
        Ttrial = cSTEvapInside::LimitStep(counterCurrent, Ttrial, tStart, Tdew);
      }
      // A start temperature at or above the secondary inlet (the pressure drop of a duty far above
      // the model's) would take the trial past the inlet, to a duty below 0: the trial goes at most
      // halfway to the inlet, at half the duty, and the sweep rates that.
      Ttrial = std::min(Ttrial, (wTi + remembered) / 2);
      if (std::abs(Ttrial - remembered) > kSweepMove) {
        accepted = false;
        // The balance's trial carries the fluid's duty down to its outlet; a fixed outlet's duty
        // scales with the cooling.
        Qcur = fixedOutlet ? vb::Div((wTi - Ttrial) * Qcur, wTi - remembered) : SecondaryDutyAt(Ttrial);
      }
    } else {
      if (falling) break;
      Tdew = cSTEvapInside::AdjustTdewAtInlet(counterCurrent, Tdew, tStart, wTi, Ttrial, accepted);
      ref.Tdew = Tdew;
      ref.Pdew = st::GetPhysProp(G, st::PhysPropCode::SatPressure, vb::CSng(Tdew), NA, st::kVapourState, kRefSide);
    }
  } while (!accepted && sweeps < kMaxZoneSweeps);
  if (sweeps == kMaxZoneSweeps) Warn("W0535", kNoUnit);
}

// A trial of the first pass that the zones refuse asks more duty than the model can pass, and every
// balance lies warmer: it counts as a trial whose zones take none of the secondary fluid's duty (the
// balanced outlet is the inlet, the residual share 1).
void EvapRating::RefusedTrial(int i) {
  Tbal = wTi;
  hTrial(i) = Ttrial;
  hQ(i) = Qcur;
  hBal(i) = Tbal;
  hDev(i) = (Qcur - Q) * 100 / Q;
}

// The evaporation zone: its mean temperature difference and F, the tube-side coefficient and the
// wall iteration, and the duty.
void EvapRating::EvaporationZone() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  const double tSecDew = SH(suph::tSecDew), tDewP = SH(suph::tDewP);
  double DTML = 0;
  if (counterCurrent && falling) {
    // The refrigerant falls from tStart to tDewP: rate on its mean, kept below the outlet.
    double T = (tStart + tDewP) / 2;
    if (T >= Ttrial) {
      if (++fallingRetries >= 3)
        BlockWith(st::AddWarning("", "W5533", st::Figure(T), st::Figure(Ttrial), 1));
      T = Ttrial - std::abs(T - Ttrial - 0.05);
    }
    double d1 = tSecDew - T, d2 = Ttrial - T;
    DTML = engine.CalculateDTML(d1, d2, lngErr, sErrMsg);
    Check();
    F = vb::Round(NPRef - 2, 3) > 0 ? 0.85 : 1.0;
  } else if (counterCurrent) {
    double d1 = tSecDew - tDewP, d2 = Ttrial - tStart;
    DTML = engine.CalculateDTML(d1, d2, lngErr, sErrMsg);
    Check();
    F = st::Get_TFactor(arrangement, tSecDew, Ttrial, tStart, tDewP, lngErr, sErrMsg);
    Check();
  } else {
    double d1 = wTi - tStart, d2 = tSecDew - tDewP;
    DTML = engine.CalculateDTML(d1, d2, lngErr, sErrMsg);
    Check();
    F = st::Get_TFactor(arrangement, wTi, tSecDew, tStart, tDewP, lngErr, sErrMsg);
    Check();
  }
  Deff = F * DTML;
  TmSec = counterCurrent ? (tSecDew + Ttrial) / 2 : (wTi + tSecDew) / 2;
  heatFlux = vb::Div(Qcur - SH(suph::Qsuph), Levap * kPi * fin.DIbase * shell.Nt / NPRef);
  double factor = RefCorrFactor;
  alfaI = st::Calculate_ALFAIvap(SH(suph::G), xStart, NA, NIntervalsAlfaI, heatFlux, tube.SintM, fin, sw, ref,
                                 oilFraction, OilViscosity, SH(suph::Lsuph), factor, lngErr, sErrMsg);
  Check();
  corrFQ = st::Get_CorrFluidQuality(vb::CSng(SeriesFlag77), refCode, xStart, tDewP, tube.LT);
  WallIteration();
  Qzone = K * Aevap * Deff;
  Qcur = Qzone + SH(suph::Qsuph);
}

// The wall temperature between the secondary fluid and the boiling refrigerant, iterated on the
// tube-side share of the temperature difference; K referred to the internal surface.
void EvapRating::WallIteration() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  const bool onePass = NPRef == 1;
  const double wall = tube.SintM * vb::Log(vb::Div(tube.Do, fin.DItip)) / (kTwoPi * tube.Conductivity);
  double dTi = Deff / 2;
  int it = 0;
  bool converged = false;
  st::ShellSideBulk bulk;  // the secondary fluid at TmSec, read once for the loop
  // The fluid's bulk properties are read at TmSec, held at its freezing point where TmSec lies
  // colder (as its balance holds them, BalanceSecondaryFluid): a trial outlet of the first pass may
  // lie below freezing (FluidBound keeps the mean of inlet and outlet above it, for the fluid's duty,
  // but the zone's mean starts from the fluid at the dew point, colder than the inlet), and there the
  // fluid has no liquid properties. Such a trial is a step of the balance, not a state reported; a
  // state reported below freezing carries its freezing warnings (W0573/W0574, W0570/W0571).
  const double tBulk = sec.Tfreeze < -275 ? TmSec : std::max(TmSec, sec.Tfreeze);
  do {
    ++it;
    if (newer && onePass) {
      const double tMean = (Tdew + wTu) / 2;  // the pass's own dew temperature, as the factor above
      KeepingEarlierWarnings([&] {
        corr = st::Get_CorrMassFlux(SH(suph::G), tMean, 0, vb::CSng(a.Limit(K::ExclLowTCorr)), lngErr, sErrMsg);
      });
    } else {
      corr = st::Get_CorrHeatFlux(SH(suph::G), enthalpyRatio, ref.Tdew, refCode);
    }
    Twall = TmSec - (Deff - dTi);
    alfaE = st::Get_ALFAE(G, sw.FlagALFAE, wMV, static_cast<double>(brineCode), sec, tBulk, Twall, 1.0, NPBRINE,
                          sw.Layout, finned, tube, pitch, shell, baffles, factors, lngErr, sErrMsg, &bulk);
    Check();
    double k = vb::Div(1, vb::Div(1, alfaI) + FoulingInt + vb::Div(SiSe, alfaE) + SiSe * foulingExcess + wall);
    if (newer && onePass) {
      const vb::Single fluxKW =
          vb::CSng(vb::Div(Qcur / 1000, tube.LT * kPi * tube.Droot * shell.Nt / NPRef));
      CorrFactor = st::CalculateK_Corr(fluxKW, CorrFactorEntered, vb::CSng(a.Limit(K::CorrMode)), refCode, lngErr,
                                       sErrMsg);
      Check();
    }
    K = vb::Checked(corr * k * CorrFactor * sizeCorr * lowTCorr * corrFQ);
    const double dTnew = vb::Div(Deff * K, alfaI);
    converged = std::abs(dTnew - dTi) < TolWallT;
    dTi = dTnew;
  } while (!converged && it < kMaxWallIterations);
  if (it == kMaxWallIterations) Warn("W0535", kNoUnit);
}

// The first pass's balance: the refrigerant velocity and the outlet temperature at which the
// secondary fluid gives up the duty found.
void EvapRating::BalanceSecondaryFluid(int i) {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  // The velocity is that of the state the pass reports (block A), checked once its slots are
  // written, not of a trial on the way to it.
  vb::Integer outletCase = 2, side = 1;
  bool cooled = true;
  vb::Single ro = vb::CSng(sec.RhoSec), cp = vb::CSng(sec.CpSec);
  const double tSecDew = SH(suph::tSecDew);
  const double tIn = counterCurrent ? tSecDew : wTi;
  // Counter-current the secondary fluid leaves facing the refrigerant temperature of the model's
  // cold end (FaceTemperature). A zone that would take more than the fluid gives down to there (a
  // large model on a small flow) is balanced with its properties no further than there, and no
  // colder than where its mean temperature is its freezing point, not past the fluid's property
  // range (in both policies: the older's trials on a small flow at a low dew temperature otherwise
  // asked the water's properties below 0 degC); the outlet of the rest of the zone's duty is the
  // straight continuation of that balance. The residual so keeps its sign where the zones take more
  // than the fluid gives (a balanced outlet held at the refrigerant temperature would make that
  // outlet a false balance).
  double taken = Qzone;
  const double floor = std::max(FaceTemperature(), sec.Tfreeze < -275 ? -1e30 : 2 * sec.Tfreeze - tIn);
  // (a zone's duty within a per cent below the share: the stale heat capacity can hold it short of
  // the share while the fluid's own takes the mean past the freezing point)
  bool nearTheShare = false;
  if (counterCurrent && tIn > floor) {
    const double most = 0.999 * static_cast<double>(ro) * cp * wMV * (tIn - floor);
    if (taken > most) taken = most;
    nearTheShare = taken > 0.99 * most;
  }
  const std::string before = sErrMsg;
  double t = engine.BalanceBrineSide(outletCase, ro, cp, brineCode, vb::CSng(tIn), vb::NotAvailable,
                                     vb::CSng(wMV), vb::CSng(taken), side, cooled, lngErr, sErrMsg);
  // The share is held with the fluid's properties of the last balance: its heat capacity rises
  // towards its freezing point (water's by 0.4 % from 4 to 0 degC), so that 0.999 of that share can
  // still take the mean past it, where the component refuses the fluid (a blend at 1 to 2 % of the
  // shell's duty on water). A refused balance of a held share, or of a zone's duty that lies within
  // a per cent of the share (R407A on water at 1.2 % of the shell: 4,914 W against a share of
  // 4,915 W), is made again a per cent lower each time; the continuation below carries the rest of
  // the zone's duty either way.
  for (int n = 0; n < 5 && lngErr == st::kPhysPropInvalidProperty && (taken < Qzone || nearTheShare); ++n) {
    lngErr = st::kEngineOk;
    sErrMsg = before;
    taken *= 0.99;
    ro = vb::CSng(sec.RhoSec), cp = vb::CSng(sec.CpSec);
    t = engine.BalanceBrineSide(outletCase, ro, cp, brineCode, vb::CSng(tIn), vb::NotAvailable, vb::CSng(wMV),
                                vb::CSng(taken), side, cooled, lngErr, sErrMsg);
  }
  Check();
  if (taken < Qzone) t -= vb::Div(Qzone - taken, static_cast<double>(ro) * cp * wMV);
  Tbal = counterCurrent ? t : t - (tSecDew - Ttrial);
  if (!tStartRemembered) tStartFirst = tStart, tStartRemembered = true;
  hTrial(i) = Ttrial;
  hQ(i) = Qcur;
  hBal(i) = Tbal;
  hDev(i) = (Qcur - Q) * 100 / Q;
}

// The next trial outlet temperature of the first pass and the duty it is rated with, the duty the
// secondary fluid gives down to it (OutletBalance.h: every trial is a function of the outlet
// alone). The pass has settled when the distance from the trial to the balance of the residual share
// is within TolwTu (a small residual alone is not enough: where the balanced outlet follows the trial
// closely, it is still far from the balance) and so is the residual; the outlet reported is then the
// balance on the line through the last two steps. Once the shares of two trials enclose a balance, every trial stays
// inside that bracket and the bracket halves at least every third step (NextInBracket). Before that
// the trial goes along the line of the last two steps' residuals where the residual falls as the
// trial rises, and halfway to the balanced outlet otherwise, above the refrigerant's start temperature and below the
// secondary inlet at a duty at least half the last one (a trial pushed to the inlet would rate a
// zone with no temperature change). Trials that run up to the inlet on a positive share, a positive
// share that rises with the trial (its balance, if any, lies colder), or steps that close no bracket
// give way to the scan of the outlet's range.
void EvapRating::NextTrial(int i) {
  if (fixedOutlet) return;
  hShare(i) = vb::Div(hDiff(i), wTi - hTrial(i));
  const OutletHistory history{hTrial, hShare, i};
  // The steps go along the line of the residual itself, closer to straight than the share's (which
  // divides by the cooling); the share decides the bracket (the same signs), the stop and the scan.
  const OutletHistory residuals{hTrial, hDiff, i};
  // A refused trial's share stands for the side of the balance it lies on, not for a line.
  const bool lineless = hRefused[i] || (i > 1 && hRefused[i - 1]);
  const double slope = lineless ? 0 : ResidualSlope(history);
  const double residualSlope = lineless ? 0 : ResidualSlope(residuals);
  // Settled: the balance within TolwTu of the trial, and the trial's own residual within it too (its
  // zones' duty then balances the fluid within TolwTu of the outlet reported, however steeply the
  // duty moves with the outlet), or a bracket closed to a hundredth of TolwTu about a step of the
  // duty, where no outlet balances closer.
  const double tolerance = vb::Round(TolwTu, 3);
  const OutletBracket closing = BracketOf(history);
  const bool onAStep = closing.Closed() && closing.above - closing.below < tolerance / 100;
  // (The probe of a flat balance is no trial of it: where the probe finds no band, the steps rate the
  // balance again.)
  const bool probe = probeStep == i;
  if (!probe && !hRefused[i] && DistanceToBalance(history, slope) < tolerance &&
      (std::abs(hDiff(i)) < tolerance || onAStep) && NearTheCapacityBalance(i, history, slope, closing)) {
    const FlatBalance flat = OnAFlatBalance(i, closing, tolerance);
    if (flat == FlatBalance::Touched && scanFrom == 0) {
      scanFrom = i;
      NextScanTrial(i);
      Qcur = SecondaryDutyAt(Ttrial);
      return;
    }
    if (flat == FlatBalance::Settled || flat == FlatBalance::Touched) {
      stepConverged = true;
      Ttrial = slope < 0 ? BalanceOnSlope(history, slope) : (Ttrial + Tbal) / 2;
      return;
    }
    if (flat == FlatBalance::Probe) {
      probedFrom = i;
      probeStep = i + 1;
      Ttrial = hTrial(i) - kBandProbe;
      Qcur = SecondaryDutyAt(Ttrial);
      return;
    }
    // (not settled yet: the steps go on)
  }
  const OutletBracket& bracket = closing;
  if (bracket.Closed()) {
    Ttrial = NextInBracket(residuals, residualSlope, bracket);
  } else if (scanFrom > 0) {
    NextScanTrial(i);
    if (unbalanced) return;
  } else {
    const double last = Ttrial;
    if (i == 1) {
      cSTEvapInside::NextTrialValue(i, hBal, hTrial, hDiff, Tbal, Ttrial, true, ref.TemperatureGlide);
    } else {
      Ttrial = residualSlope < 0 ? last - hDiff(i) / residualSlope : (last + Tbal) / 2;
    }
    if (Ttrial >= wTi) Ttrial = Tbal;
    Ttrial = KeepTrialInside(Ttrial, last, RefrigerantBound(), (wTi + hBal(i)) / 2, bracket);
    const bool risingShare = i > 1 && !hRefused[i] && !hRefused[i - 1] && hShare(i) > 0 && !(slope < 0);
    if (RunningUpToTheInlet(i) || risingShare || i >= kScanAfterSteps) {
      scanFrom = i;
      NextScanTrial(i);
    }
  }
  Qcur = SecondaryDutyAt(Ttrial);
}

// The pass converges to the outlet at which the zones' duty equals the duty the secondary fluid
// gives down to it; the capacity reported is the fluid's at the outlet reported. That capacity lies
// within half the rating's capacity tolerance (TolTdew, per cent) of the one at the balance, so that
// two starts report one capacity within the tolerance: the share of the residual is the balance's
// capacity residual as a share of the trial's duty, and the distance to the balance on its line, as a
// share of the trial's cooling (wTi - trial), is the share of the duty that the reported capacity
// may miss. That distance is only known where the line is local: where the residual curves (the
// zones' duty flattening towards the balance, R290 on water settled 0.037 K short of a balance the
// line through a trial 0.06 K away put 0.007 K off, and reported 2.5 % more than another start), the
// line through two trials far apart misses the balance by more than it says. The distance is taken
// as known where the trial the line comes from lies within twice the distance allowed, or a bracket
// about the balance closes within it. A residual within a hundredth of the outlet's tolerance is a
// balance the residual touches (OnAFlatBalance): every outlet of that band is as balanced as any
// other, and where the band is wide the scan of the outlet's range picks the one every start
// reports. A capacity tolerance of zero or below asks nothing more than the outlet's tolerance.
bool EvapRating::NearTheCapacityBalance(int i, const OutletHistory& history, double slope,
                                        const OutletBracket& bracket) const {
  if (!(TolTdew > 0)) return true;
  const double cooling = wTi - hTrial(i);
  const double allowed = 0.5 * TolTdew / 100 * cooling;
  // A residual below a hundredth of the outlet's tolerance is a balance the residual touches,
  // except on the negative side of a bracket wider than the outlets the capacity tolerance allows
  // where the residual rises with the trial about it: it turns positive again colder than the
  // trial, which is then the warmer, unstable end of a band over which the zones take more than the
  // fluid gives, and the stable balance, the band's colder end, lies inside the bracket (R515B on
  // 31.7 % ethylene glycol: the residual within 1E-4 K of 0 from -1.28 to -1.13 degC; a start from
  // above settled at the warmer end after its probe 0.25 K colder, beyond the band, came back
  // positive; the fluid's duty 3.6 % apart over the band). There the steps go on inside the bracket.
  const bool unstableEnd = hDiff(i) < 0 && bracket.Closed() && bracket.above - bracket.below > allowed &&
                           ResidualSlopeAbout(i).value_or(0) > 0;
  if (std::abs(hDiff(i)) < vb::Round(TolwTu, 3) / 100 && !unstableEnd) return true;
  if (!(cooling > 0)) return true;
  if (bracket.Closed() && bracket.above - bracket.below <= allowed) return true;
  if (!(DistanceToBalance(history, slope) <= allowed)) return false;
  if (i > 1 && !hRefused[i - 1] && std::abs(hTrial(i) - hTrial(i - 1)) <= 2 * allowed) return true;
  return CurvatureConfirmsTheLine(i, slope, allowed);
}

// The line through the last two trials puts the balance within `allowed` of trial i, its curvature
// taken into account: the parabola through the last three trials rated (within kFlatWindow of each
// other) bends the line's residual at the line's balance by c (t - t_i)(t - t_i-1), c the second
// divided difference of the shares, and the balance on it lies that residual over the slope further
// on. Twice that bend added to the line's distance stays within `allowed`. The trial the line comes
// from may then lie further than twice `allowed` away: the three trials show how straight the
// residual runs between them (R134a on water, microfin shell: shares falling by 0.306 and 0.310 per
// kelvin over the last two steps, 0.1 K of trial in all; the line's balance 1.3E-4 K from the
// trial, the bend a few millionths of a kelvin).
bool EvapRating::CurvatureConfirmsTheLine(int i, double slope, double allowed) const {
  if (i < 3 || hRefused[i] || hRefused[i - 1] || hRefused[i - 2] || !(slope < 0)) return false;
  const double t0 = hTrial(i - 2), t1 = hTrial(i - 1), t2 = hTrial(i);
  if (!(std::max({t0, t1, t2}) - std::min({t0, t1, t2}) <= kFlatWindow) || t0 == t1 || t1 == t2 || t0 == t2)
    return false;
  const double s0 = hShare(i - 2), s1 = hShare(i - 1), s2 = hShare(i);
  const double c = ((s2 - s1) / (t2 - t1) - (s1 - s0) / (t1 - t0)) / (t2 - t0);
  const double line = t2 - s2 / slope;
  const double bend = std::abs(c * (line - t2) * (line - t1) / slope);
  return std::isfinite(bend) && kLineMargin * (std::abs(line - t2) + 2 * bend) <= allowed;
}

// The slope of the residual about trial i (K per K of trial), through the nearest other trial the
// zones rated between kFlatBaseline and kFlatWindow away from it: far enough that the residual's
// scatter at the thousandth of a kelvin does not make it, near enough that its curvature does not.
// Nothing where no trial lies there.
std::optional<double> EvapRating::ResidualSlopeAbout(int i) const {
  int nearest = 0;
  double distance = std::numeric_limits<double>::infinity();
  for (int k = 1; k < i; ++k) {
    const double d = std::abs(hTrial(k) - hTrial(i));
    if (!hRefused[k] && d >= kFlatBaseline && d <= kFlatWindow && d < distance) nearest = k, distance = d;
  }
  if (nearest == 0) return std::nullopt;
  return (hDiff(i) - hDiff(nearest)) / (hTrial(i) - hTrial(nearest));
}

// A balance is flat where the residual about it falls by less than kFlatResidual per kelvin of trial
// (or its slope is not known yet): the zones' duty falls with the outlet nearly as steeply as the
// fluid's, and the residual stays within the tolerance over a span of outlets wider than it. The
// line through the last two steps, bent by the residual's curvature there or made by its scatter,
// misses the balance by more than the tolerance (R449A on 14 % glycol settled at 2.61 degC from one
// start and at 2.78 degC from another, the residual between them +0.003 K falling to 0, the duties
// 8 % apart), and the balance may be the warmer, unstable end of a band of outlets over which the
// zones take more than the fluid gives, whose residual is as small as at a stable one (R134a on 28 %
// glycol settled at -0.89 degC from an entered -0.87 degC, at -1.92 degC from -3.33 degC, the band
// lying between). There the pass settles only on a bracket closed to within the tolerance about the
// sign change, or on a residual below a hundredth of the tolerance (a balance the residual touches);
// and once a pass it first probes the balance kBandProbe colder: a negative share there closes the
// bracket on the band's colder end, the stable balance, which the steps then find; a positive one
// leaves the balance as it was, which the steps settle on again. A balance whose residual falls
// steeply is settled on as before. A residual below a hundredth of the tolerance with no bracket
// closed is a balance the residual touches and does not cross (Touched): the residual stays that
// close to 0 over a band of outlets whose duties can lie further apart than the capacity
// tolerance (R1270 on 11.5 % propylene glycol: between +4E-5 and +1E-4 K from 5.68 to 5.76 degC,
// the fluid's duty 4 % apart over the band), and the steps came into it wherever their start led
// them (capacities 0.57 % apart). Where the residual about it (ResidualSlopeAbout) is so flat that
// the band is wider than the outlets the capacity tolerance allows, the pass hands over to the scan
// of the outlet's range, whose trials and refinement towards the residual's least share are the same
// from every start.
EvapRating::FlatBalance EvapRating::OnAFlatBalance(int i, const OutletBracket& bracket, double tolerance) const {
  const std::optional<double> about = ResidualSlopeAbout(i);
  if (about && *about < kFlatResidual) return FlatBalance::Settled;
  if (std::abs(hDiff(i)) >= tolerance / 100 && !(bracket.Closed() && bracket.above - bracket.below < tolerance))
    return FlatBalance::NotYet;
  if (probeStep == 0 && hTrial(i) - kBandProbe > RefrigerantBound()) return FlatBalance::Probe;
  // (a touch whose residual leaves the hundredth of the tolerance within the outlets the capacity
  // tolerance allows, NearTheCapacityBalance, is settled on: every outlet of it gives one capacity)
  const double touch = tolerance / 100, allowed = 0.5 * TolTdew / 100 * (wTi - hTrial(i));
  const bool wideTouch = about && std::abs(*about) * allowed < touch;
  return std::abs(hDiff(i)) < touch && !bracket.Closed() && wideTouch ? FlatBalance::Touched : FlatBalance::Settled;
}

// The coldest outlet a trial may take: the refrigerant temperature the secondary outlet faces and
// cannot be cooled to (FaceTemperature), and no colder than FluidBound.
double EvapRating::RefrigerantBound() const { return std::max(FaceTemperature(), FluidBound()); }

// The refrigerant temperature the secondary outlet faces in the model: counter-current the start
// of evaporation, or where the refrigerant's temperature falls along the zone (its pressure drop
// raising the start above the dew point) the mean of the two on which the zone is rated; co-current
// the dew temperature. LimitStep keeps the trials above it.
double EvapRating::FaceTemperature() const {
  if (!counterCurrent) return Tdew;
  return falling ? (tStart + SH(suph::tDewP)) / 2 : tStart;
}

// The same without the refrigerant's pressure drop, which only raises the start of evaporation: the
// colder end of the outlet's range whatever the trial (counter-current the start temperature at the
// dew pressure, co-current the dew temperature), and no colder than FluidBound.
double EvapRating::ColdestOutlet() const { return std::max(counterCurrent ? ref.Tin : Tdew, FluidBound()); }

// The outlet whose mean with the secondary inlet is the fluid's freezing point: colder, the duty the
// fluid gives down to the outlet (at its mean temperature) would ask a frozen fluid's properties
// (water below 0 degC before a blend whose start of evaporation lies 15 K below its dew point).
// No bound where the freezing point is unknown.
double EvapRating::FluidBound() const {
  if (sec.Tfreeze < -275) return -std::numeric_limits<double>::infinity();
  return 2 * sec.Tfreeze - wTi;
}

// The duty the secondary fluid gives as it cools from its inlet down to outlet t, W, with its density
// and specific heat at the mean temperature (a user-defined fluid's as entered). rho cp is taken
// along the straight line through its values at the inlet and at the entered temperatures' mean,
// looked up once a rating: over the few kelvin of a cooling the line meets the fluid's own within a few parts in a
// million, and a trial asks no property.
double EvapRating::SecondaryDutyAt(double t) {
  if (!secHeatKnown) {
    const auto rhoCp = [&](double temperature) {
      if (brineCode == kUserFluid) return sec.RhoSec * sec.CpSec;
      const vb::Single at = vb::CSng(temperature);
      const double rho = vb::CSng(st::GetPhysProp(G, st::PhysPropCode::DensityLiq, at, NA, st::kLiquidState,
                                                  st::kShellSide));
      const double cp = vb::CSng(st::GetPhysProp(G, st::PhysPropCode::CpLiq, at, NA, st::kLiquidState,
                                                 st::kShellSide));
      return rho * cp;
    };
    // (The entered temperatures' mean lies above the freezing point, as the set-up checks.)
    const double mid = (wTi + wTu) / 2;
    secHeatAtInlet = rhoCp(wTi);
    secHeatSlope = vb::Div(secHeatAtInlet - rhoCp(mid), wTi - mid);
    secHeatKnown = true;
  }
  const double mean = (wTi + t) / 2;
  return (secHeatAtInlet + secHeatSlope * (mean - wTi)) * wMV * (wTi - t);
}

// The next trial runs up towards the secondary inlet on a positive share and would come within
// kRunUpShare of the outlet's range of it. Near the inlet the duty a trial carries, and with it the
// refrigerant flow, goes to nothing: the steps would follow the balanced outlet there whether or not
// a balance lies below.
bool EvapRating::RunningUpToTheInlet(int i) const {
  return hShare(i) > 0 && Ttrial > hTrial(i) && wTi - Ttrial < kRunUpShare * (wTi - ColdestOutlet());
}

// The scan of the outlet's whole range, from the refrigerant temperature it faces up to the inlet
// (the same range whatever the start): first kScanPoints outlets evenly spread over it, then trials
// at the vertex of the parabola through the smallest share the scan met and the scan's trials on
// either side of it (or halfway to the nearer trial where it has none), kNearRefineSteps more where
// the smallest residual is within the tolerance. A scan that closes no bracket and settles nowhere
// leaves pass 1 without a balanced state.
void EvapRating::NextScanTrial(int i) {
  if (scanCount == 0) {
    scanLow = ColdestOutlet();
    scanHigh = wTi;
  }
  if (scanCount < kScanPoints) {
    ++scanCount;
    Ttrial = scanLow + (scanHigh - scanLow) * scanCount / (kScanPoints + 1);
    return;
  }
  const auto share = [&](int k) { return hShare(k); };
  int best = scanFrom + 1;
  for (int k = scanFrom + 1; k <= i; ++k)
    if (share(k) < share(best)) best = k;
  // A smallest residual within the tolerance is a balance the residual touches or dips below over a
  // few hundredths of a kelvin (R449A and R1234yf on glycol: +0.009 K after the refinement, 0 at
  // the balance 0.17 K away that every other start settled on): the refinement goes on to it.
  const bool nearABalance = std::abs(hDiff(best)) < vb::Round(TolwTu, 3);
  if (scanCount >= kScanPoints + kRefineSteps + (nearABalance ? kNearRefineSteps : 0)) {
    unbalanced = true;
    return;
  }
  ++scanCount;
  const double tb = hTrial(best), rb = share(best);
  double left = scanLow, right = scanHigh, rl = 0, rr = 0;
  bool hasLeft = false, hasRight = false;
  for (int k = scanFrom + 1; k <= i; ++k) {
    const double t = hTrial(k);
    if (t < tb && t > left) left = t, rl = share(k), hasLeft = true;
    if (t > tb && t < right) right = t, rr = share(k), hasRight = true;
  }
  const double wider = tb - left > right - tb ? (left + tb) / 2 : (tb + right) / 2;
  double t = wider;
  if (hasLeft && hasRight) {
    const double a = tb - left, b = tb - right;
    const double den = a * (rb - rr) - b * (rb - rl);
    if (den != 0) t = tb - 0.5 * (a * a * (rb - rr) - b * b * (rb - rl)) / den;
    if (!(t > left && t < right) || std::abs(t - tb) < 0.01 * (right - left)) t = wider;
  }
  Ttrial = t;
}

// The zone quantities of one block (offset 0 block A, kMatchOffset block B).
void EvapRating::PutZones(int off) {
  const auto put = [&](int slot, double v) { a.Put(slot + off, v); };
  using namespace suph;
  put(O::Res14, SH(Qsuph));
  put(O::Res15, SH(Ki));
  put(O::Res16, SH(suph::DTML));
  put(O::Res17, SH(Asuph));
  put(O::Res18, SH(Lsuph));
  put(O::Res19, SH(tSecDew));
  put(O::Res20, SH(AlphaShell));
  put(O::Res21, SH(AlphaTube));
  put(O::wTuCalc, Ttrial);
  put(O::Res23, (wTi + Ttrial) / 2);
  put(O::Res24, Deff);
  put(O::TFactor, F);
  put(O::Res26, Twall);
  put(O::Res39, SH(DPsuph));
  put(O::Res40, SH(DPfriction));
  put(O::Res41, SH(DPentrance));
  put(O::Res42, SH(DPoutlet));
  put(O::Res43, SH(VelOutlet));
  put(O::Res44, SH(ReOutlet));
  put(O::Res45, EV(0));
  put(O::Res46, EV(5) + EV(6) + EV(7) + EV(8) + EV(9));
  put(O::Res47, EV(10));
  put(O::Res48, EV(11));
  put(O::Res49, EV(1));
  put(O::Res50, EV(2));
  put(O::Res51, EV(3));
  put(O::rDP, SH(DPsuph) + EV(0));
  put(O::ALFAE, alfaE);
  put(O::ALFAI, alfaI);
  put(O::CorrHeatFlux, corr);
  put(O::Res56, K);
  put(O::Res57, Aevap);
  put(O::Res58, Qzone);
  put(O::rXi, xStart);
  put(O::rTstart, tStart);
  put(O::QCalc, Qcur);
  put(O::Res63, (Qcur - Q) * 100 / Q);
}

// Logarithmic mean difference of the whole model between the secondary fluid and the refrigerant
// temperatures at the dew and the start side.
double EvapRating::ModelDTML(double dewSide, double startSide) {
  double dt1 = 0, dt2 = 0, t = Ttrial, ti = wTi;
  engine.CalculateDT(counterCurrent, dewSide, t, startSide, ti, dt1, dt2, status.lngErr, status.sErrMsg);
  Check();
  const double dtml = engine.CalculateDTML(dt1, dt2, status.lngErr, status.sErrMsg);
  Check();
  return dtml;
}

double EvapRating::PassDTML(double dew) {
  const double mean = (dew + tStart) / 2;
  return falling ? ModelDTML(mean, mean) : ModelDTML(dew, tStart);
}

// A vapour velocity or a velocity limit as the velocity checks compare it: to two decimals, half to
// even (the rounding of vb::Round). The list quotes a limit so and the velocity with its own digits
// (st::Figure), which a message converts to the user's units before it rounds them.
double EvapRating::ListedVelocity(double v) { return vb::Round(v, 2); }

// The one rule of every velocity check of both blocks and both policies, the warnings as the stops:
// v lies below (above) a limit when v as listed lies below (above) the limit as listed. A check fails
// exactly when its quote shows the velocity beyond the limit (17.004 m/s, listed 17.00, is not
// above 17; 17.0051, listed 17.01, is, and lies 0.005 or more beyond the listed limit, which every
// unit system's message shows).
bool EvapRating::VelocityBelow(double v, double limit) { return ListedVelocity(v) < ListedVelocity(limit); }
bool EvapRating::VelocityAbove(double v, double limit) { return ListedVelocity(v) > ListedVelocity(limit); }

// Vapour velocity against the oil-return minimum and the low limit, and against the high limits,
// each entry quoting the velocity and the listed limit.
void EvapRating::VelocityWarnings(double v) {
  constexpr vb::Long kVelocity = 16;
  const auto warn = [&](const char* code, double limit) {
    WarnValues(code, v, ListedVelocity(limit), kVelocity);
  };
  if (!newer) {
    if (VelocityBelow(v, lowVelLimit)) warn("W0575", lowVelLimit);
    if (VelocityAbove(v, kHighVelLimit)) warn("W0576", kHighVelLimit);
    return;
  }
  if (VelocityBelow(v, lowestVel))
    warn("W0577", lowestVel);
  else if (VelocityBelow(v, lowVelLimit))
    warn("W0575", lowVelLimit);
  if (VelocityAbove(v, kHighVelLimit))
    warn("W0576", kHighVelLimit);
  else if (VelocityAbove(v, 1.25 * MaxVapVel))
    warn("W0578", 1.25 * MaxVapVel);
}

// F of the evaporation zone checked against its reachable range; in the first pass a warning.
void EvapRating::CheckTFactorAt(vb::Integer level) {
  const double tSecDew = SH(suph::tSecDew);
  const double t1 = counterCurrent ? tSecDew : wTi, t2 = counterCurrent ? Ttrial : tSecDew;
  KeepingEarlierWarnings([&] {
    st::CheckTFactor(level, arrangement, t1, t2, tStart, SH(suph::tDewP), status.lngErr, status.sErrMsg);
  });
}

// Block A: the rating at the entered dew temperature. Where the newer policy searches the dew
// temperature and the state the first pass ended on is no state of the exchanger (its final check,
// CheckBlockA: the pass settled on a step of the model's duty across the outlet, reporting the
// step's outlet with the capacity of one side, R507 on the microfin shell at twice the flow 6 %
// open; or its refrigerant starts evaporating above the outlet it faces), block A reports none, as
// where the pass finds no balance (NoBalancedStateA, W0557), and the search goes on to block B: the
// state at the entered dew temperature does not stop a rating whose search reports another.
void EvapRating::WriteBlockA() {
  const com::Array<vb::Single> unwritten = a.sngOUT;
  const vb::Long errBefore = status.lngErr;
  const std::string listBefore = status.sErrMsg;
  if (!(counterCurrent && falling)) CheckTFactorAt(1);
  Qcur = Qzone + SH(suph::Qsuph);
  PutZones(0);
  a.Put(O::rTdew, rTdew);
  const double dtml = PassDTML(rTdew);
  a.Put(O::DTML, dtml);
  a.Put(O::K, st::CalculateKmean(Qcur, SH(suph::Asuph) + Aevap, dtml, status.lngErr, status.sErrMsg));
  Check();
  a.Put(O::UserFluidCp, sec.CpSec);
  a.Put(O::UserFluidConductivity, sec.LambdaSec);
  a.Put(O::UserFluidDensity, sec.RhoSec);
  a.Put(O::UserFluidViscosity, sec.MuSec);
  a.Put(O::UserFluidFreezing, sec.Tfreeze);
  a.Put(O::rMFR, SH(suph::mRef));
  a.Put(O::rG, SH(suph::G));
  a.Put(O::Result204, SH(suph::tDewP));
  const double v = vb::Div(SH(suph::G), ref.RhoVap);
  a.Put(O::rVel, v);
  VelocityWarnings(v);
  a.Put(O::Pdew, ref.Pdew);
  blockARise = ref.HSuph1 - ref.Hin;
  // The vapour velocity's range comes first: it judges the duty the entries ask of the tubes (a small
  // duty's vapour too slow to carry the oil back) whatever the balance that state closes to.
  if (noSearch || !newer) CheckVelocityOfBlockA(v);
  if (newer && !noSearch) {
    try {
      CheckBlockA();
    } catch (const st::StatusStop&) {
      a.sngOUT = unwritten;
      status.lngErr = errBefore;
      status.sErrMsg = listBefore;
      unbalanced = true;
      NoBalancedStateA();
      return;
    }
  } else {
    CheckBlockA();
  }
  st::CheckRefrigerantMassVelocity(SH(suph::G), kMassVelLimit, refCode, status.lngErr, status.sErrMsg);
  Check();
  FreezingChecksOfBlockA();
  blockAWarnings = status.sErrMsg;
}

// The secondary fluid's freezing margin at block A's own outlet (slot 22) and wall (slot 26), the
// temperatures block A reports: the set-up's check takes the entered temperatures, and on a small
// flow at a low entered dew temperature the first pass balances the outlet well below the entered
// one. The outlet within 1 K of the freezing point warns W0573, at or below it W0574; the wall
// W0570 and W0571. Warnings, as those of the search passes: block A reported beside a block B that
// meets the duty at the entered outlet does not stop the rating, and without a search the rating
// reports block A with the warning. A failure here is the property component's.
void EvapRating::FreezingChecksOfBlockA() {
  std::string found;
  st::CheckFreezingPoint(Ttrial, brineCode, brineConc, sec.Tfreeze, 0, status.lngErr, found, 0, -1);
  if (status.lngErr > 0) status.sErrMsg = found;
  Check();
  st::CheckFreezingPoint(Twall, brineCode, brineConc, sec.Tfreeze, 0, status.lngErr, found, 0, 0);
  if (status.lngErr > 0) status.sErrMsg = found;
  Check();
  blockAFreezing = found;
  status.sErrMsg = st::MergeWarnings(status.sErrMsg, found);
}

// Block A's vapour velocity v (slot 208) kept to the range of the first pass, compared as the list
// shows it (two decimals, VelocityBelow): the state the newer policy reports without a search, and
// the one the older reports always (its block B is dropped where the search fails).
void EvapRating::CheckVelocityOfBlockA(double v) {
  constexpr vb::Long kVelocity = 16;
  const double upper = 1.25 * MaxVapVel;
  if (VelocityBelow(v, lowestVel))
    BlockWith(st::AddWarning("", "W5574", st::Figure(v), ListedVelocity(lowestVel), kVelocity));
  if (VelocityAbove(v, upper)) BlockWith(st::AddWarning("", "W5575", st::Figure(v), ListedVelocity(upper), kVelocity));
}

// Pass 1 found no balanced state at the entered dew temperature: block A has nothing to report but
// the dew temperature. Without a search (and in the older policy) the rating stops here, saying so;
// with one, the search starts at the entered dew temperature from a state of its own (the outlet
// held at the entered one, the required duty), and the rating reports block B.
void EvapRating::NoBalancedStateA() {
  a.Put(O::rTdew, rTdew);
  if ((noSearch || !newer) && ratedTrials == 0 && superheatRefusal) StopWhereTheTubesCannotSuperheat();
  if (noSearch || !newer)
    BlockWith(st::AddWarning("", "W5557", st::Figure(rTdew), vb::NotAvailable, 1));
}

// The end of an outer pass in the search: the freezing checks of a search pass, the test of the
// duty, the next dew temperature and the approach limit. True when the search ends here.
bool EvapRating::EndOfSearchPass() {
  if (noSearch) return true;
  if (pass == 1 && unbalanced) return false;  // pass 2 rates the entered dew temperature
  const bool met = !(std::abs(Qcur - Q) * 100 / Q > TolTdew);
  const bool velocityEnds =
      VelocityOnlyMovesFurtherOut() || (OutsideTheVelocityRange() && NoMeanDifference(Tdew));
  if (pass > 1 && !met && velocityEnds) {
    // Block B reports this pass and its velocity check stops the rating (the older drops block B).
    // Its freezing checks are not run: at such a flow the refrigerant can enter the zone above the
    // secondary outlet, where the pass has no mean temperature difference. A pass outside the range
    // whose refrigerant does so ends the search too, whichever way the duty asks it to go: there is
    // no estimate of the next dew temperature from a pass without a mean difference.
    velocityEnded = true;
    foundTdew = Tdew;
    return true;
  }
  if (pass > 1) FreezingChecks();
  if (pass == 1) tStart = tStartFirst;
  if (met && !jumpRerate && !highestChecked) {
    highestChecked = true;
    if (PickTheHighestDew(Tdew)) return false;
  }
  if (met || jumpRerate) {
    // (jumpRerate: the side of a jump that meets the duty, rated again: the state block B reports.)
    jumpEnded = jumpRerate;
    foundTdew = Tdew;
    return true;
  }
  if (flowRerate) {
    // The last pass the zones rated, rated again: the search ends on it, short of the duty. (The
    // entered dew temperature rated as a search pass is an ordinary pass of the search.)
    flowRerate = false;
    if (!flowRerateEntered) {
      flowLimitReached = flowLimitRated = true;
      foundTdew = Tdew;
      return true;
    }
  }
  EstimateDewTemperature();
  sTdew(pass) = Tdew;
  sDev(pass) = (Qcur - Q) * 100 / Q;
  sEst(pass) = estimate;
  sQ(pass) = Qcur;
  Tdew = KeepClosingTheBracket(2, pass, sTdew, sDev, cSTEvapInside::InterpolateZeroCrossing(pass, sTdew, sDev, estimate));
  // Without a pass on the other side of the duty the next dew temperature is the pass's estimate;
  // the model's capacity falls as the dew temperature rises, so an estimate on the wrong side of the
  // pass (colder where the capacity exceeds the duty: the estimate's shift for a falling
  // refrigerant temperature can outweigh its step) goes as far the other way.
  if (!BracketOfSearch(2, pass, sDev).Closed() && (sDev(pass) > 0 ? Tdew < sTdew(pass) : Tdew > sTdew(pass)))
    Tdew = 2 * sTdew(pass) - Tdew;
  BisectWhereTheSearchStalls();
  // The found dew temperature is the last one rated: a search that ends here (the pass limit, a
  // limit of the dew temperature or of the approach) reports this pass, not the estimate after it.
  foundTdew = sTdew(pass);
  if (EndsOnAJump()) return true;
  if (jumpRerate) return false;
  if (KeepDewInApproach()) {
    if (!newer) {  // the older policy keeps W0539 as a warning and rates block A only
      status.sErrMsg = st::AddWarning(status.sErrMsg, "W0539", st::Figure(rDTsuph),
                                      st::Figure(ApproachLimitAt(foundTdew)), 0);
      dropBlockB = true;
    }
    return true;
  }
  if (newer && KeepDewInLimits()) return true;
  if (!newer && KeepDewBelowTheLiquidsLimit()) return true;
  if (pass < kMaxOuterPasses) return false;
  return !ScanAtThePassLimit();
}

// The search ran out of passes short of the duty: the scan of the model's capacity decides where
// it is met, as it decides for a pass that met it (PickTheHighestDew), so that the answer is not the
// pass the count ended on. On a plateau that stays just outside the tolerance under the duty the
// search creeps a few hundredths of a kelvin a pass along it and never meets the duty (R22 on 31.4 %
// propylene glycol on the microfin shell, 0.50 to 0.56 % short from -3.5 to -5.4 degC: from
// -3.5 degC the passes ended at -5.42 degC within twice the tolerance, W0536, from -4.6 degC at
// -6.26 degC 2.8 % short, W5545, and a start below the plateau met its crossing at -7.60 degC). True
// when the search goes on at the crossing the scan found: one pass more, the one the arrays keep for
// a pass rated again.
bool EvapRating::ScanAtThePassLimit() {
  if (highestChecked || jumpRerate || !std::isfinite(sDev(pass))) return false;
  highestChecked = true;
  return PickTheHighestDew(sTdew(pass));
}

// The older policy keeps to no limit of the check values, but a dew temperature above the liquid's
// limit (LiquidDewLimit) has no evaporator state: the search rates the limit once, and where the pass
// rated there still asks for more it ends on block A alone with W0587 quoting the liquid's
// temperature and the limit (block B, which the older drops, would have been the pass there), as it
// keeps the approach's W0539 (true). Without it the passes above the limit were refused down to the
// last one rated and the rating stopped on the refusal of a pass no block reports.
bool EvapRating::KeepDewBelowTheLiquidsLimit() {
  if (!(Tdew > liquidDewLimit)) return false;
  if (sTdew(pass) >= liquidDewLimit - kDewAtLimit) {
    constexpr vb::Long kTemperature = 1;
    status.sErrMsg = st::AddWarning(status.sErrMsg, "W0587", st::Figure(rTcdew - rDTsubc),
                                    st::Figure(liquidDewLimit), kTemperature);
    dropBlockB = true;
    return true;
  }
  Tdew = liquidDewLimit;
  return false;
}

// The search's bracket closed on a jump of the model's capacity (DewSearch.h): no dew temperature
// meets the duty, and the search ends on the bracket's side whose capacity is at or above it, a state
// the model gives the duty in. True when that side is this pass; otherwise the next pass rates it
// again (jumpRerate), Tdew set to it.
bool EvapRating::EndsOnAJump() {
  const DewBracket bracket = BracketOfSearch(2, pass, sDev);
  if (!ClosedOnAJump(bracket, 2, pass, sTdew, sDev)) return false;
  jumpOtherQ = sQ(bracket.below);
  if (bracket.above == pass) {
    jumpEnded = true;
    Tdew = sTdew(pass);
    return true;
  }
  Tdew = sTdew(bracket.above);
  jumpRerate = true;
  return false;
}

// The share of the approach (secondary inlet counter-current, outlet co-current, to dew temperature
// `dew`) the model can superheat the vapour by, K.
double EvapRating::ApproachLimitAt(double dew) const {
  return FactorMaxDTsuph * ((counterCurrent ? wTi : wTu) - dew);
}

// The next dew temperature of the search kept where the entered superheat fits the approach: the
// highest such dew temperature is where the superheat equals FactorMaxDTsuph times the approach. A
// next dew temperature beyond it is rated there; a pass rated there (or beyond) that still asks for
// one beyond ends the search on itself (true), and the approach's check quotes the limit at the dew
// temperature that pass rated (block B's), never at the estimate after it, which no pass rated. A
// pass AdjustTdewAtInlet lowered below the limit is an ordinary pass of the search.
bool EvapRating::KeepDewInApproach() {
  vb::Long unusedErr = 0;
  std::string unusedList;
  if (!cSTEvapInside::CheckApproachLimit(counterCurrent, Tdew, wTi, wTu, rDTsuph, FactorMaxDTsuph, unusedErr,
                                         unusedList))
    return false;
  const double highest = (counterCurrent ? wTi : wTu) - vb::Div(rDTsuph, FactorMaxDTsuph);
  if (!(highest > sTdew(pass))) {
    approachLimitReached = true;
    Tdew = sTdew(pass);
    return true;
  }
  Tdew = highest;
  return false;
}

// The search ended on the pass rated at the approach limit that still asks for a higher dew
// temperature: W0539 with the entered superheat and the limit at block B's dew temperature, then
// W5545, replacing the list.
void EvapRating::StopAtApproachLimit() const {
  const std::string approach = st::AddWarning("", "W0539", st::Figure(rDTsuph),
                                              st::Figure(ApproachLimitAt(foundTdew)), 0);
  BlockWith(st::AddWarning(approach, "W5545", vb::NotAvailable, vb::NotAvailable, kNoUnit));
}

// The next dew temperature of the search kept inside the check values' range (below it the
// property tables end): a dew temperature beyond a limit is rated at the limit. A pass rated there
// that still asks for one beyond it ends the search on itself (true): block B reports the state
// rated at the limit, and the rating stops with the search's own stop for the limit quoting its
// capacity (StopAtDewLimit), never with the temperature the search would have gone on to, which no
// pass rated.
bool EvapRating::KeepDewInLimits() {
  const double lowest = a.Limit(K::TdewMin), highest = std::min<double>(a.Limit(K::TdewMax), liquidDewLimit);
  // (a liquid limit below the lowest dew temperature leaves the range to TdewMin)
  if (highest < lowest) return false;
  const double kept = std::clamp(Tdew, lowest, highest);
  if (kept == Tdew) {
    atDewLimit = false;
    return false;
  }
  // The pass rated the limit only where its own dew temperature lies there: AdjustTdewAtInlet can
  // lower the one a pass was set to (the refrigerant would enter warmer than the secondary outlet),
  // and a pass rated below the upper limit is an ordinary pass of the search, whose stop would quote
  // a dew temperature inside the range.
  const double rated = sTdew(pass);
  const bool ratedAtLimit = Tdew < lowest ? !(rated > lowest) : !(rated < highest);
  if (atDewLimit && ratedAtLimit) {
    dewLimitReached = Tdew < lowest ? -1 : 1;
    liquidLimitReached = dewLimitReached > 0 && liquidDewLimit < a.Limit(K::TdewMax);
    Tdew = rated;
    return true;
  }
  atDewLimit = true;
  Tdew = kept;
  return false;
}

// The search ended where the tubes cannot pass the refrigerant flow of the required duty at the dew
// temperature it needs (flowLimitReached): W5552 with the required duty and the capacity of the
// state reported, block B's (the pass last rated) or, where no search pass was rated, block A's.
// Where the passes refused last needed a whole tube length to superheat the vapour (W5509: at a
// higher dew temperature the approach left to the superheat shrinks), the limit is the superheat's:
// W5583 with the same two capacities.
void EvapRating::StopAtFlowLimit() const {
  constexpr vb::Long kCapacity = 41;
  const double rated = flowLimitRated ? Qcur : a.Out(O::QCalc);
  BlockWith(st::AddWarning("", FlowLimitCode(), st::Figure(Q, 0), st::Figure(rated, 0), kCapacity));
}

const char* EvapRating::FlowLimitCode() const { return superheatRefusal ? "W5583" : "W5552"; }

// No trial of the first pass and no pass of the search was a state: the last the zones refused
// needed a whole tube length to superheat the vapour, at the entered dew temperature and at every
// one the search tried. W5509 says that the superheat cannot be reached in this model; it quotes no
// length, since no block reports one.
void EvapRating::StopWhereTheTubesCannotSuperheat() const {
  BlockWith(st::AddWarning("", "W5509", vb::NotAvailable, vb::NotAvailable, kNoUnit));
}

// The search ended on the pass rated at a dew-temperature limit that still misses the duty: W5538
// (the duty asks for a dew temperature below TdewMin, the model giving less there) or W5539 (above
// TdewMax, the model giving more), quoting the capacity block B reports and the duty: the two that
// show why. (W5560 and W5561 stay the entered dew temperature's: outside the range, quoted with it.)
// Above, the limit may be the liquid's (LiquidDewLimit): W5587, with the same two capacities.
void EvapRating::StopAtDewLimit() const {
  const bool below = dewLimitReached < 0;
  constexpr vb::Long kCapacity = 41;
  const char* code = below ? "W5538" : liquidLimitReached ? "W5587" : "W5539";
  BlockWith(st::AddWarning("", code, st::Figure(Qcur, 0), st::Figure(Q, 0), kCapacity));
}

// With the search ended on a pass whose velocity only moves further out of the range, block B can
// be a pass whose refrigerant enters the zone above the secondary outlet (the pressure drop of a
// flow beyond the range): at dew temperature `dew` the model's ends cross, and it has no mean
// temperature difference.
bool EvapRating::NoMeanDifference(double dew) const {
  const double mean = (dew + tStart) / 2;
  const double dewSide = falling ? mean : dew, startSide = falling ? mean : tStart;
  const double dt1 = counterCurrent ? wTi - dewSide : wTi - startSide;
  const double dt2 = counterCurrent ? Ttrial - startSide : Ttrial - dewSide;
  return !(dt1 * dt2 > 0);
}

// The interpolation takes the passes closest to the duty on either side; where the capacity does not
// rise steadily as the dew temperature falls it can name a dew temperature already rated, and would
// name it again on every pass. The search then halves the way from this pass to the nearest rated
// dew temperature on the other side of the duty. Both policies: the boiling heat-flux factor falls
// from 1 at a dew temperature of -3.5 degC to as little as 0.28 at -7 degC on a small mass flux, and
// a small duty's capacity with it, whichever driver rates it.
void EvapRating::BisectWhereTheSearchStalls() {
  bool rated = false;
  for (int k = 2; k <= pass; ++k) rated = rated || std::abs(sTdew(k) - Tdew) < 1e-9;
  if (!rated) return;
  double nearest = NA;
  for (int k = 2; k < pass; ++k) {
    if (!std::isfinite(sDev(k)) || !(sDev(k) * sDev(pass) < 0)) continue;  // refused, or the same side
    if (nearest == NA || std::abs(sTdew(k) - sTdew(pass)) < std::abs(nearest - sTdew(pass))) nearest = sTdew(k);
  }
  if (nearest != NA) Tdew = (sTdew(pass) + nearest) / 2;
}

// The pass's vapour velocity lies outside the range of the check after the search (by that check's
// rule, CheckNominalVelocity).
bool EvapRating::OutsideTheVelocityRange() const {
  const double v = vb::Div(SH(suph::G), ref.RhoVap);
  return VelocityAbove(v, 1.25 * MaxVapVel) || VelocityBelow(v, lowestVel / 1.25);
}

// A search pass carries the required duty: its vapour velocity rises as the dew temperature falls
// (the vapour is lighter). A pass short of the duty above the velocity range, or over it below the
// range, would send the search further out of the range: the search ends on it.

bool EvapRating::VelocityOnlyMovesFurtherOut() const {
  const double v = vb::Div(SH(suph::G), ref.RhoVap);
  return (Qcur < Q && VelocityAbove(v, 1.25 * MaxVapVel)) || (Qcur > Q && VelocityBelow(v, lowestVel / 1.25));
}

// The secondary fluid's freezing margin at the estimated wall and at the last wall iteration's wall
// temperature. A failure here is the property component's or a run-time error: it ends the rating.
void EvapRating::FreezingChecks() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  double dtml = 0;
  if (newer) {
    // The pass's own refrigerant temperatures: the start temperature shifted to the entered dew
    // temperature is no state of the model, and after a search that lowered the dew temperature
    // it can lie above the secondary outlet.
    dtml = PassDTML(Tdew);
  } else {
    dtml = vb::Div(wTi - wTu, vb::Log(vb::Div(wTi - rTdew, wTu - rTdew)));
  }
  // The estimate is neither outlet the rating reports: its warnings (W0568, W0569) say what they
  // quote, and W0573/W0574 stay block A's outlet's.
  const double T = (wTu + wTi) / 2 - F * 0.5 * dtml;
  st::WarnFreezingPoint(T, brineCode, sec.Tfreeze, st::kEstimatedWallFreezing, sErrMsg);
  Check();
  st::CheckFreezingPoint(Twall, brineCode, brineConc, sec.Tfreeze, 0, lngErr, sErrMsg, 0, 0);
  Check();
}

// Whether EstimateDewTemperature forms its mean difference on this pass, with the ends it takes
// (CalculateDTML refuses ends of opposite signs with W5577).
bool EvapRating::EstimateFormsAMean() const {
  double dewSide = Tdew, startSide = tStart;
  if (counterCurrent) {
    if (falling || tStart >= Ttrial) dewSide = startSide = (tStart + Tdew) / 2;
    const double d1 = wTi - dewSide;
    double d2 = wTu - startSide;
    if (!(d1 > 0 && d2 > 0)) d2 = Ttrial - startSide;
    return !(d1 * d2 < 0);
  }
  if (tStart >= wTi) dewSide = startSide = (tStart + Tdew) / 2;
  const double d1 = wTi - startSide;
  double d2 = wTu - dewSide;
  if (!(d1 > 0 && d2 > 0)) d2 = Ttrial - dewSide;
  return !(d1 * d2 < 0);
}

// The dew temperature at which the model's K A of this pass would give the required duty.
void EvapRating::EstimateDewTemperature() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  const double A = SH(suph::Asuph) + Aevap;
  double dewSide = Tdew, startSide = tStart;
  if (counterCurrent) {
    const bool averaged = falling || tStart >= Ttrial;
    if (averaged) dewSide = startSide = (tStart + Tdew) / 2;
    double d1 = wTi - dewSide, d2 = wTu - startSide;
    // K of the pass against the entered outlet. Where the pass's refrigerant enters at or above the
    // entered outlet (the first pass balances its own outlet above it: a large flow at a dew
    // temperature close to the outlet, or the pressure drop raising the start temperature) that
    // difference does not exist: K is then the pass's own, against the outlet it rated (block A's).
    if (!(d1 > 0 && d2 > 0)) d2 = Ttrial - startSide;
    const double dtml = engine.CalculateDTML(d1, d2, lngErr, sErrMsg);
    Check();
    const double k = vb::Div(Qcur, A * dtml);
    estimate = st::Get_TevapFromLMTD(Q / A, k, wTi, wTu, dewSide, startSide, true);
    if (averaged) estimate -= (tStart - Tdew) / (Qcur >= Q ? 2 : 1.9);
    return;
  }
  if (tStart >= wTi) {
    dewSide = startSide = (tStart + Tdew) / 2;
    const double tSecDew = SH(suph::tSecDew);
    if (dewSide >= tSecDew)
      BlockWith(st::AddWarning("", "W5536", dewSide, tSecDew, 1));
  }
  double d1 = wTi - startSide, d2 = wTu - dewSide;
  if (!(d1 > 0 && d2 > 0)) d2 = Ttrial - dewSide;  // the pass's own K, as counter-current
  const double dtml = engine.CalculateDTML(d1, d2, lngErr, sErrMsg);
  Check();
  const double k = vb::Div(Qcur, A * dtml);
  estimate = st::Get_TevapFromLMTD(Q / A, k, wTi, wTu, dewSide, startSide, false);
}

}  // namespace morvi

namespace morvi {

namespace {
// The scan of the model's capacity over the dew temperature, K: points on a fixed grid of this
// step (so that every start scans the same points), fine enough to part the crossings of the duty
// that the heat-flux factor's band makes (its ends 3.5 K apart).
constexpr double kScanStep = 0.5;
// How far the scan may step over its grid where the capacity lies far from the duty. The capacity
// is K A times the mean temperature difference Deff. As the dew temperature falls by h, Deff grows
// by no more than kDeffGrowth h (it grows by about 1 K per kelvin: both ends of the refrigerant
// side fall with the dew temperature) and K A by no more than the factor exp(kRiseAsDewFalls h)
// (the boiling coefficient's pressure dependence, the evaporation zone's share of the surface, the
// secondary fluid's wall viscosity: each well under 10 %/K; the heat-flux factors fall as the dew
// temperature falls). So from a point below the duty by d the capacity cannot reach the duty
// within the h where (1 + kDeffGrowth h / Deff) exp(kRiseAsDewFalls h) = 1 / (1 - d); the points
// of the grid there are not rated. The other way, where the capacity can fall as the dew
// temperature falls (the boiling heat-flux factor from 1 at -3.5 degC to as little as 0.28 at
// -7 degC, up to 75 %/K; elsewhere the pressure drop's rise of the start of evaporation on
// low-pressure fluids, and the low-temperature ramp below -10 degC), the capacity at or above the
// duty by d keeps above it within the h where exp(-kFallElsewhere h) f(g - h) / f(g) = 1 / (1 + d),
// f the heat-flux factor at its floor for this rating's mass flux (HeatFluxFactorFloor: from 1 at
// -3.5 degC linearly to y(G r) at -7 degC, a fall of up to (1 - y) / (3.5 y) per kelvin; 75 %/K at
// the smallest y, a few %/K on the mass fluxes the fixture shells run). The factor multiplies the
// overall coefficient, so the capacity falls with it by its own ratio over the step, and a factor
// whose floor lies higher falls by less over any step. The factor falls as the dew temperature
// falls, so it never speeds the capacity's rise towards the duty from below. Ammonia's factor
// steps up by 30 % as the dew temperature falls past -7 degC: for ammonia every point of the band
// and a kelvin beyond it (-8 to -2.5 degC) is rated. A point rated after a step that finds the
// other side of the duty has the points stepped over rated in order, so that the cells found are
// those of the whole grid.
// The bound upwards is not a strict one next to the approach limit: where Deff is a kelvin or less
// it grew by up to 3.6 K per kelvin, and K A by up to 25 %/K, between points of scans of drawn
// duties. Those points lie half the duty or more below it, further than any regime step of the
// model can bridge, and a crossing stepped over where the capacity stays at or above the duty is
// found when the points stepped over are rated; so no crossing is lost, but a later tightening
// belongs here.
constexpr double kDeffGrowth = 1.5;
constexpr double kRiseAsDewFalls = 0.1;       // 1/K
constexpr double kFallElsewhere = 0.2;        // 1/K
constexpr double kBandTop = -2.5, kBandFoot = -8.0;  // degC
constexpr double kFactorTop = -3.5, kFactorFoot = -7.0;  // degC, where the heat-flux factor changes
// G r at another dew temperature of the scan lies above this share of the pass's own: the mass flow
// of the duty grows as the vapour's enthalpy falls with the dew temperature, some 0.3 %/K, and G r
// with it.
constexpr double kBandMassFlux = 0.7;
constexpr vb::Long kAmmonia = 48;
// The longest step over the grid, K. The model's capacity also steps where its correlations change
// regime (one drawn duty on glycol: 25 % up at -14.1 degC and back at -15.4 degC), which no bound
// of its rate covers; a bump a kelvin wide or wider holds a point of every step of this length.
constexpr double kLongestStep = 1.0;
// Far from the duty (the capacity above it by this share, %, or below it by a third, the share the
// largest of those regime steps does not bridge) the scan above the crossing steps up to
// kLongestFarStep at a time.
constexpr double kFarFromDuty = 50, kLongestFarStep = 3.0;
// Under the crossing, a capacity kFarFromDuty above the duty or more lies beyond what a regime step
// can take back to it (a quarter or a third): there only the bound of the smooth fall limits the
// step, and outside the heat-flux factor that fall is bounded by kFarFallElsewhere, so that from a
// capacity that far above the duty the scan ends past -20 degC in one step once the band lies
// behind it. The fall of kFallElsewhere belongs to capacities near the duty: rated on every point
// of the grid (0.5 K to -7 degC, 1 K below) for the 327,000 scans of seeds 1-760 of the sweep, the
// capacity fell, outside the factor, by up to 14 %/K from 4 % over the duty (R410A at -8.5 degC)
// and 9 %/K from 15 % over it (R227ea), and from 30 % over it by 6 %/K at most (R245fa); every
// point below the duty under a point half as large again as the duty or more lay where the factor's
// own fall alone reaches it, the capacity rising outside the factor by 12.5 %/K or more on the way.
// The same held on the 712,000 distinct scans of seeds 1-760 and 40001-41520 rated on every point
// of the grid: from every point at least half as large again as the duty to the first point below
// it under it, the capacity rose by 20 %/K or more once the factor's own fall is taken out; and
// again on the 984,000 scans of seeds 1-760 and 40001-41520 rated on every point down to -30 degC:
// from no such point did the capacity reach the duty colder than the band and at or above -20 degC
// but where the factor's own fall alone reaches it. (Far above the duty the capacity does fall by
// more between some points, up to 16 %/K over 3 K at a correlation's change of regime from 175 %
// over the duty, but never far enough to reach it.) kFarFallElsewhere is the fall the model's other
// factors can make outside the band (the low-temperature ramp's 1 %/K, ammonia's 0.15 %/K) with a
// margin, the growth of the mean difference not counted (about a kelvin per kelvin on most scans;
// on some it shrinks).
constexpr double kFarFallElsewhere = 0.02;  // 1/K
// Under the crossing, between a third over the duty and kFarFromDuty over it, a step may be twice
// kLongestStep long. The largest regime step seen (a quarter up and back, the fall a fifth) takes a
// capacity a third over the duty to no less than 7 % over it, so that a dip below the duty from there
// needs the smooth fall too, which kFallElsewhere bounds as near the duty. On the 982,000 scans of
// seeds 1-760 and 40001-41520 of the sweep rated on every point of the grid down to -30 degC, every
// point below the duty under a point a third over it or more lay where the heat-flux factor's own
// fall reaches it, or (the low-temperature ramp of one blend, from 35 % over the duty at -16 degC to
// 1.5 % short of it at -21 degC) where a fall of 6 %/K outside the factor does, under a third of
// kFallElsewhere; and a scan with this step found the first point below the duty of every one.
constexpr double kAThirdOver = 100.0 / 3, kLongestStepAThirdOver = 2.0;
// A crossing within this of the search's own answer (K), or within the span the tolerance leaves
// where the capacity falls as the approach shrinks, is that answer. Where the search's
// answer lies further from the crossing of its grid cell (a plateau, where the capacity stays
// within the tolerance of the duty over a wide span of dew temperatures, so that two starts meet
// it at either end), the crossing is halved from the cell's points alone.
constexpr double kSameDew = 0.1;
}  // namespace

// Takes the histories of the first pass and of the search out of a rating for the life of the
// object, and puts them back.
struct EvapRating::HistoriesAside {
  explicit HistoriesAside(EvapRating& r) : rating(r) {
    for (std::size_t k = 0; k < kKept; ++k) kept[k] = std::exchange(rating.*kArrays[k], com::Array<double>{});
  }
  ~HistoriesAside() {
    for (std::size_t k = 0; k < kKept; ++k) rating.*kArrays[k] = std::move(kept[k]);
  }
  HistoriesAside(const HistoriesAside&) = delete;
  HistoriesAside& operator=(const HistoriesAside&) = delete;

  static constexpr std::size_t kKept = 9;
  static constexpr com::Array<double> EvapRating::*kArrays[kKept] = {
      &EvapRating::hTrial, &EvapRating::hBal, &EvapRating::hQ,   &EvapRating::hDev, &EvapRating::hShare,
      &EvapRating::sTdew,  &EvapRating::sDev, &EvapRating::sEst, &EvapRating::sQ};
  EvapRating& rating;
  com::Array<double> kept[kKept];
};

// The capacity's deviation from the required duty, %, that a search pass at dew temperature `dew`
// gives; not finite where the zones refuse it, the property tables do not hold its set, the pass
// stops, or the model has no mean temperature difference there (NoMeanDifference: the start of
// evaporation at or above the secondary outlet it faces). Such a pass is no state of the model,
// whatever capacity its zones give: the search refuses it, and a crossing of the duty there is none
// the search can end on (the zones of R407C on water at 8 degC, 5 K above the outlet, gave 3 % over
// the duty, and the scan took the dew temperatures from 6.25 to 8.16 degC for a second crossing,
// W0560, and moved the search there, which refused it). The pass is rated on a copy of the rating:
// the search's own state, its status pair and the output are left as they were.
double EvapRating::DeviationAt(double dew, double* meanDifference) {
  const com::Array<vb::Single> out = a.sngOUT;
  const vb::Long err = status.lngErr;
  const std::string list = status.sErrMsg;
  double deviation = std::numeric_limits<double>::quiet_NaN();
  // The first pass's history and the search's, which a search pass neither reads nor writes (its
  // one balance step records only its residual, hDiff), stay with this rating while the copy is
  // made and rated: the copy holds them unallocated, so that any use of them would refuse the
  // probe rather than read another pass's figures.
  HistoriesAside aside(*this);
  try {
    EvapRating probe(*this);
    probe.pass = 2;
    probe.Tdew = probe.lastRatedDew = dew;
    probe.jumpRerate = probe.flowRerate = false;
    probe.StartPass();
    if (probe.Tdew == dew && probe.RateSearchPass() && !probe.NoMeanDifference(dew)) {
      deviation = (probe.Qcur - Q) * 100 / Q;
      if (meanDifference) *meanDifference = probe.Deff;
    }
  } catch (const st::StatusStop&) {
  } catch (const std::exception&) {
  }
  a.sngOUT = out;
  status.lngErr = err;
  status.sErrMsg = list;
  return deviation;
}

// The heat-flux factor's floor for this rating, the value y it falls to at -7 degC from 1 at
// -3.5 degC (linearly between), y from G r of the pass (kBandMassFlux of it). 1 where the rating
// takes the mass-flux factor in its place (the newer policy's single pass) or G r is 165 kg/(m2 s)
// and above; 0 where G r is not known, so that no point of the band is stepped over.
double EvapRating::HeatFluxFactorFloor() const {
  if (newer && NPRef == 1) return 1;
  const double y = st::Get_CorrHeatFlux(kBandMassFlux * SH(suph::G) * enthalpyRatio, 1, kFactorFoot, refCode);
  return y > 0 ? std::min(y, 1.0) : 0;
}

// One answer per duty. The model's capacity falls as the dew temperature rises, except where its
// boiling heat-flux factor rises with the temperature (between -7 and -3.5 degC on a small mass
// flux) faster than the approach shrinks, where the pressure drop raises the start of evaporation
// of a low-pressure fluid more the colder it is, or where a correlation changes regime: there a
// duty can be met at two or three dew temperatures, and the search, which follows its bracket,
// meets the one nearest its start. The rule: the highest dew temperature that meets the duty, the
// smallest temperature approach the model carries it with, the state the user expects (the model
// at its warmest evaporation for the duty, where its capacity falls as the dew temperature rises,
// as it does almost everywhere). `met` is the first dew temperature the search met.
//
// The capacity is scanned on a fixed grid (kScanStep) from the highest dew temperature the search
// may rate (the approach limit, TdewMax) down to `met`: the highest point at or above the duty with
// the point above it below the duty is the cell of the highest crossing (`met`'s own where no point
// above it reaches the duty; the cell under `met` where `met` lies on a plateau above the crossing,
// below the duty within its tolerance). Below that cell the grid is scanned down to TdewMin (or the
// first point below -20 degC) for a point below the duty: there the duty is met again
// (severalDewsMet, W0560). The scan steps over the points the capacity cannot cross the duty at
// (kDeffGrowth, kRiseAsDewFalls, kFallElsewhere and the heat-flux factor's own fall), at most
// kLongestStep at a time, and rates the points stepped over where the next point it rates lies on
// the other side. The crossing of the cell is then halved from the cell's points alone, the same
// from every start, and the search rates it (true), where the duty is met again, or where the
// search's answer lies further than kSameDew (and the tolerance's span) from the cell's
// crossing: a plateau, which two starts would meet at either end. Any other duty keeps the
// search's own answer.
bool EvapRating::PickTheHighestDew(double met) {
  const double highest = std::min({(counterCurrent ? wTi : wTu) - vb::Div(rDTsuph, FactorMaxDTsuph),
                                   static_cast<double>(a.Limit(K::TdewMax)), liquidDewLimit});
  const double lowest = a.Limit(K::TdewMin);
  // Each grid point is rated once (the cells share their points), with its mean difference.
  std::map<long long, std::pair<double, double>> rated;
  const auto at = [&](double g) -> const std::pair<double, double>& {
    const long long key = std::llround(g * 1000);
    auto it = rated.find(key);
    if (it == rated.end()) {
      double deff = NA;
      const double d = DeviationAt(g, &deff);
      it = rated.emplace(key, std::make_pair(d, deff)).first;
    }
    return it->second;
  };
  // (every point of the band rated: ammonia's factor steps inside it)
  const auto inBand = [&](double g) {
    return refCode == kAmmonia && g >= kBandFoot - 1e-9 && g <= kBandTop + 1e-9;
  };
  // The fall of the heat-flux factor's logarithm at its floor from dew temperature hi down to lo
  // (0 outside its band; infinite across it where the floor is not known). A step's candidates
  // share its upper end, and those colder than the band its lower factor too: the last ratio's
  // logarithm is kept for them.
  const double factorFloor = HeatFluxFactorFloor();
  auto factorFall = [factorFloor, lastLo = 0.0, lastHi = 0.0, lastFall = 0.0](double lo, double hi) mutable {
    if (!(factorFloor > 0))
      return std::min(hi, kFactorTop) > std::max(lo, kFactorFoot) ? std::numeric_limits<double>::infinity() : 0.0;
    const auto factor = [factorFloor](double t) {
      return 1 - (1 - factorFloor) * std::clamp((kFactorTop - t) / (kFactorTop - kFactorFoot), 0.0, 1.0);
    };
    const double fLo = factor(lo), fHi = factor(hi);
    if (fLo == fHi) return 0.0;
    if (fLo != lastLo || fHi != lastHi) lastLo = fLo, lastHi = fHi, lastFall = std::log(fHi / fLo);
    return lastFall;
  };
  // Above: the grid from its top down to `met`. `upper` is the lowest point rated below the duty
  // above the highest crossing, `lower` the point at or above the duty under it (NA: none).
  std::vector<double> grid;
  const double gridTop = std::floor(highest / kScanStep) * kScanStep;
  for (double g = gridTop; g > met + kDewResolution; g -= kScanStep) grid.push_back(g);
  double upper = NA, lower = NA;
  // The grid's top cell reaches up to the highest dew temperature the search may rate: where the
  // capacity there lies below the duty, a crossing between it and the grid's top point is the highest
  // crossing (R600 on propylene glycol met its duty at -1.31 degC, under an approach limit of
  // -1.13 degC and above the grid's -1.5 degC, where the capacity already exceeds the duty; a start
  // at -8.3 degC kept the crossing at -7.39 degC, one at -4.3 degC met -1.31 degC). A capacity at
  // the limit at or above the duty tells nothing of the cell: the grid decides as without it.
  // The limit is rated only where it can tell: before the first finite grid point at or above the
  // duty, or where no grid point is finite (a grid point below the duty makes itself `upper`
  // whatever the limit gives, and the scan of the far points above the duty stops paying for it).
  // That holds where the search ended at the limit itself too: a start that met the duty there and
  // one that rated the limit as the top of the grid see the same top cell (R455A on propylene glycol
  // 0.34 % short at its limit, -5.23 degC, 0.17 % over at -5.5 degC and short again at -6 degC: a
  // start at -6 degC found that crossing under the limit and the one at -5.75 degC; a start at
  // -10 degC, met at the limit, took it for a plateau and walked down to -7.44 degC).
  bool limitPending = highest > gridTop + kDewResolution;
  const auto rateTheLimit = [&] {
    if (!limitPending) return;
    limitPending = false;
    const double d = at(highest).first;
    if (std::isfinite(d) && d < 0) upper = highest;
  };
  bool above = false;  // the highest crossing lies above the cell of `met`
  bool walkedDown = false;  // the crossing lies further under a plateau than the cell under `met`
  // Warmer than kBandTop the capacity falls as the dew temperature rises (see the scan below the
  // cell; points without a mean difference are no states, DeviationAt): from a `met` there, every
  // point above the first one below the duty lies below it too, and the grid is walked up from
  // `met` to that point instead of down from the top, with the limit rated where no point reaches
  // below the duty. The cells found are those of the walk down (on all 1.26 million ratings of
  // seeds 1-760 of the sweep, to the bit).
  if (met >= kBandTop) {
    std::size_t i = grid.size();
    while (i > 0) {
      --i;
      const double d = at(grid[i]).first;
      if (!std::isfinite(d)) continue;
      if (d < 0) {
        upper = grid[i];
        break;
      }
      lower = grid[i];
    }
    if (upper == NA) rateTheLimit();
    // (no point above the duty that lies above `upper`: the walk ended where the capacity fell below)
    above = upper != NA && lower != NA;
    if (!above) lower = NA;
    grid.clear();
  }
  for (std::size_t i = 0; i < grid.size();) {
    const auto [d, deff] = at(grid[i]);
    if (!std::isfinite(d)) {
      ++i;
      continue;
    }
    if (d >= 0 && upper == NA) rateTheLimit();
    if (d >= 0) {
      if (upper == NA) {
        // The capacity at the top of the grid, and at the limit where that was rated, lies at or above
        // the duty: no crossing where it falls below the duty lies above. The grid goes on down to
        // the first point below the duty (R600 on glycol: 0.15 % above the duty at 0 degC under its
        // limit at 0.10 degC, met at -3.24 degC from one start and at -8.93 degC from another).
        ++i;
        continue;
      }
      lower = grid[i];
      above = true;
      break;
    }
    upper = grid[i];
    // The points the capacity cannot reach the duty at (the first that it can is rated, and the
    // point just above `met` always; where it meets the duty, the points stepped over above it are
    // rated downwards for the first that does).
    std::size_t next = i + 1;
    const double target = -std::log(1 + d / 100);
    const bool far = d <= -100 * kFarFromDuty / (100 + kFarFromDuty);
    const double longest = (far ? kLongestFarStep : kLongestStep) - 1e-9;
    if (std::isfinite(deff) && deff > 0)
      while (next + 1 < grid.size() && !inBand(grid[next]) && !inBand(grid[next - 1]) &&
             grid[i] - grid[next] < longest) {
        const double h = grid[i] - grid[next];
        if (std::log(1 + kDeffGrowth * h / deff) + kRiseAsDewFalls * h >= target) break;
        ++next;
      }
    if (next > i + 1 && next < grid.size()) {
      const auto [dn, unused] = at(grid[next]);
      if (std::isfinite(dn) && dn >= 0) next = i + 1;  // back-fill the skipped points
    }
    i = next;
  }
  if (upper == NA) rateTheLimit();
  // No point above `met` lies below the duty (or `met` lies in the grid's top cell, above its top
  // point): where the grid point under `met` lies below the duty, `met` is a plateau within the
  // tolerance or a crossing where the capacity rises with the dew temperature, above the highest
  // crossing where it falls, and the scan walks down to that one (R448A on propylene glycol met its
  // duty 0.49 % short at its approach limit, -5.24 degC, from one start and crossed it at -7.82 degC
  // from another; R600a on ethylene glycol met it at -5.05 degC, under a rise from -5.5 degC, and
  // crossed it at -8.94 degC).
  // The same where `met` lies at the approach limit over points at or above the duty inside the
  // heat-flux factor's band, down to one below it (R1234ze(E) on propylene glycol met its duty 0.38 %
  // over at its limit, -4.61 degC, from one start, the capacity 3 to 5 % over it down to -6 degC, and
  // from another met -6.5 degC, under which it crossed the duty at -7.41 degC): the walk starts at
  // that point. What decides is where the points under `met` lie, not `met` itself: a limit just
  // above the band's top, over a grid point at its top, is walked down from the same way (R600 on
  // ethylene glycol met its duty 0.12 % over at its limit, -2.42 degC, from one start, the capacity
  // 2 to 24 % over it down to -6 degC, and from another crossed it at -8.32 degC, under the
  // capacity's dip below the duty from -6.5 to -8 degC, which the grid walked down from the top
  // finds).
  double walkFrom = NA;
  if (upper == NA) {
    double under = std::floor((met + kDewResolution) / kScanStep) * kScanStep;
    double d = under >= lowest ? at(under).first : NA;
    while (under <= kBandTop + 1e-9 && std::isfinite(d) && d >= 0 &&
           under - kScanStep >= std::max(lowest, kFactorFoot)) {
      under -= kScanStep;
      d = at(under).first;
    }
    if (std::isfinite(d) && d < 0) upper = met, walkFrom = under;
  }
  if (upper == NA) return false;
  // Below the heat-flux factor's band (-7 degC) the grid's step is 1 K: a capacity that turns there
  // turns on the low-temperature factor's ramp (10 % over 10 K), slowly; and below -20 degC, where
  // the factors no longer change but for ammonia's 0.15 %/K, the capacity rises steadily as the dew
  // temperature falls.
  constexpr double kBandBottom = -7, kSteadyBelow = -20, kCoarseStep = 1;
  if (!above) {
    // `met` lies in the cell of the highest crossing: its lower point, at or above the duty; or,
    // where `met` lies on a plateau above the crossing (below the duty within its tolerance), the
    // points under it down to the first at or above the duty. A plateau may end kelvins above the
    // crossing: R455A on 39 % propylene glycol came within 0.22 % of the duty between -4.3 and
    // -3.5 degC, 1 to 2 % below it down to -7 degC, and crossed it at -7.3 degC; a start that met
    // the duty on the plateau within the tolerance kept -4.2 degC, one that met the crossing kept
    // -7.3 degC. Every start now reports the crossing.
    // (a grid point within the resolution of `met` is its cell's lower point where the capacity there
    // lies at or above the duty: R290 on water met its duty at -3.499 degC, 0.42 % above it at -3.5
    // degC; taking -4 degC below the duty as the cell's lower point walked the grid down to a second
    // crossing at -11.75 degC, where a start that met that one kept -3.47 degC)
    lower = walkFrom != NA ? walkFrom : std::floor((met + kDewResolution) / kScanStep) * kScanStep;
    double d = at(lower).first;
    while (std::isfinite(d) && d < 0) {
      const double step = lower > kBandBottom ? kScanStep : kCoarseStep;
      if (lower - step < lowest) return false;
      upper = lower;
      lower -= step;
      d = at(lower).first;
      walkedDown = walkedDown || met - upper > kScanStep + kDewResolution;
    }
    if (!(std::isfinite(d) && d >= 0)) return false;
  }
  // One grid cell: where `upper` lies more than a step above `lower` (a point between them not
  // rated or not finite), the point above `lower` parts it.
  if (upper - lower > kScanStep + 1e-9) {
    const double d = at(lower + kScanStep).first;
    if (std::isfinite(d)) (d < 0 ? upper : lower) = lower + kScanStep;
  }
  // Below: a point of the grid under the cell whose capacity lies below the duty: the duty is met
  // there too (below -20 degC a point above the duty ends the scan). The scan steps from the cell's
  // lower point, whose capacity lies at or above the duty. Warmer than kBandTop the capacity does
  // not fall as the dew temperature falls: the heat-flux and low-temperature factors are 1 there,
  // the mean difference grows by about a kelvin per kelvin and K A changes by a few per cent per
  // kelvin, so the capacity rises (by at least 3.8 %/K between any two points of 34,000 scans of
  // drawn duties over every refrigerant, both shells, water and glycols, where colder than -8 degC
  // it fell by up to 5.6 %/K and within the band by far more; and between every two neighbouring
  // points under the cell warmer than kBandTop, 3.3 million of them on the 984,000 scans of seeds
  // 1-760 and 40001-41520 rated on every point, by 1.7 %/K at least: no correlation's change of
  // regime takes it back there). There one step takes the scan to the first point colder than
  // kBandTop, whatever the capacity.
  std::vector<double> below{lower};
  {
    double step = kScanStep;
    for (double g = lower - kScanStep; g >= lowest; g -= step) {
      below.push_back(g);
      step = g > kBandBottom ? kScanStep : kCoarseStep;
    }
  }
  // The part of [lo, hi] colder than kBandTop, K.
  const auto colderThanTheBand = [](double lo, double hi) { return std::max(0.0, std::min(hi, kBandTop) - lo); };
  for (std::size_t i = 0; i < below.size();) {
    const double g = below[i];
    const double d = at(g).first;
    if (std::isfinite(d) && d < 0) {
      severalDewsMet = true;
      otherDewMet = (g + below[i - 1]) / 2;  // (i > 0: the cell's lower point lies at or above the duty)
      break;
    }
    if (g < kSteadyBelow && std::isfinite(d)) break;
    std::size_t next = i + 1;
    if (std::isfinite(d)) {
      const double target = std::log(1 + d / 100);
      const bool far = d >= kFarFromDuty;
      const double fall = far ? kFarFallElsewhere : kFallElsewhere;
      // (warmer than kBandTop a step has no length of its own; colder, kLongestStep near the duty,
      // twice that from a third over it, and far from it as far as the bound reaches)
      const double coldLongest = far              ? std::numeric_limits<double>::infinity()
                                 : d >= kAThirdOver ? kLongestStepAThirdOver - 1e-9
                                                    : kLongestStep - 1e-9;
      // (where the bound reaches the first point below kSteadyBelow, that point lies at or above the
      // duty and the capacity rises steadily beyond it: the scan ends there without rating it)
      bool steadyBeyond = false;
      while (next < below.size() && !inBand(below[next]) && !inBand(below[next - 1])) {
        const double h = g - below[next];
        if (below[next] < kBandTop - 1e-9 && !(h < coldLongest)) break;
        if (fall * colderThanTheBand(below[next], g) + factorFall(below[next], g) >= target)
          break;
        if (below[next] < kSteadyBelow) {
          steadyBeyond = true;
          break;
        }
        ++next;
      }
      if (steadyBeyond) break;
      if (next > i + 1 && next < below.size()) {
        const double dn = at(below[next]).first;
        if (std::isfinite(dn) && dn < 0) next = i + 1;  // back-fill the skipped points
      }
    }
    i = next;
  }
  const double dLower = at(lower).first, dUpper = at(upper).first;
  const double estimate = lower + (upper - lower) * dLower / (dLower - dUpper);
  // One crossing, and the search's answer next to it: it stands. Next to it means within the span
  // a duty met within the tolerance fixes where the capacity falls as the approach shrinks (its
  // share TolTdew of the approach), or within kSameDew.
  const double span = TolTdew / 100 * std::abs(estimate - wTu);
  // (a cell wider than the grid's step, its points between not finite, tells no plateau)
  const bool nextToIt = std::abs(met - estimate) <= std::max(kSameDew, span);
  if (!severalDewsMet && (nextToIt || upper - lower > kScanStep + 1e-9)) return false;
  // The crossing of the cell, halved down to half the search's tolerance or to its resolution from
  // the cell's points alone, so that every start reports the same dew temperature.
  double lo = lower, hi = upper, mid = lower, dMid = NA;
  constexpr int kMaxHalvings = 40;
  for (int k = 0; k < kMaxHalvings; ++k) {
    mid = (lo + hi) / 2;
    dMid = DeviationAt(mid);
    if (!std::isfinite(dMid) || std::abs(dMid) <= TolTdew / 2 || hi - lo <= kDewResolution) break;
    (dMid > 0 ? lo : hi) = mid;
  }
  const bool crossingMet = std::isfinite(dMid) && std::abs(dMid) <= TolTdew;
  // A crossing walked down to from a plateau that the halving does not meet within the tolerance
  // (a step of the capacity across it) would end the search off the duty, where the plateau meets it
  // within the tolerance: the search's own answer stands.
  if (walkedDown && !crossingMet) return false;
  const double reported = crossingMet ? mid : lo;
  if (reported == met) return false;
  movedToHighest = true;
  // The passes rated so far may lie on the far side of the capacity's turn: the search goes on from
  // the crossing found without them.
  for (int k = 2; k <= pass; ++k) sDev(k) = std::numeric_limits<double>::infinity();
  Tdew = reported;
  return true;
}

}  // namespace morvi
