// The condenser rating's dew-temperature search and the blocks it writes: block A at the entered dew
// temperature (first pass), block B at the dew temperature that transfers the entered capacity, and
// the coefficient margin of the newer policy.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "CondenserRating.h"
#include "pelna/CondSlots.h"
#include "PELNA_mDP.h"
#include "ST_mUtility_cond.h"
#include "cSTCondOutside.h"
#include "engine_common/ST_mBrineBalance.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mUtility.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {
constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;
namespace K = CondRatingCheck;
namespace O = CondRatingOut;
// A pass within this of the subcooling's limit of the dew temperature was rated at that limit, K.
constexpr double kDewAtLimit = 1e-3;
// Unit code of a capacity in a warning-list entry (W, shown in the capacity unit).
constexpr vb::Long kCapacityUnit = 41;
// Share of block B's capacity by which the fluid's heat to the entered outlet may differ from it
// (see CheckBlockBBalance).
constexpr double kFluidHeatShare = 0.005;
// A pass within this of its set's dew temperature (K) is rated with that set: the same state to the
// digits the inputs carry.
constexpr double kSameDew = 1e-6;
}  // namespace

// Passes of the search: the refrigerant states of the pass's dew temperature, the zones rated at it
// (block A written in the first pass), then the next estimate until the capacity is met.
void CondenserRating::SearchDewTemperature() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  const double Q = x.Q, wTi = x.wTi, wTu = x.wTu;
  const std::string preLoop = sErrMsg;
  // The set of the entered dew temperature, which the next rating on this thread may reuse: a pass
  // at another dew temperature rates with a set of its own (see OwnSetWanted), and the entered one
  // is put back after the search.
  struct PutBack {
    CondFluidProperties& set;
    const CondFluidProperties entered;
    bool own = false;
    ~PutBack() {
      if (own) set = entered;
    }
  } putBack{G.CondPhysProp, G.CondPhysProp};
  bool exhausted = false;
  double lastDev = 0;
  for (;;) {
    ++i;
    if (G.dblReuseRPP < 0 && i > 1) {
      CalculateCondRPP(Tdew, rDTsubc, rDTsuph, x.limits.Pmax, G.CondPhysProp, lngErr, sErrMsg);
      status.Check();
    } else if (i > 1 && OwnSetWanted(Tdew)) {
      // Every pass is rated with the refrigerant states of its own dew temperature: its pressure
      // (which the condensing coefficient and the shell side read), its enthalpies (the flow), the
      // condensate's properties and, with a blend, its glide. With the set of the entered dew
      // temperature the model's capacity at one dew temperature depended on the entry, and so did
      // the dew temperature found (R143a: 2.5 % of capacity and 0.39 K between entries 4 K apart;
      // R455A: 0.6 K). Where the component refuses a state of it, the pass keeps the set it has.
      const std::string kept = sErrMsg;
      try {
        if (const CondFluidProperties* own = PassSet(Tdew)) {
          G.CondPhysProp = *own;
          putBack.own = true;
        }
      } catch (const vb::Error& e) {
        if (!st::IsPropertyRefusal(e)) throw;
      }
      lngErr = 0;
      sErrMsg = kept;
    }
    // (the superheat factor of the mean difference belongs to the pass's set too)
    if (i > 1 && SuphTreated) {
      FDTMLsuph = engine.CalculateFDTML(lngErr, sErrMsg);
      status.Check();
    }
    if (newer && i > 1) {
      lngErr = 0;
      sErrMsg.clear();
    }
    engine.AssignPP_1(x.refCode, Tdew, rDTsuph, rDTsubc, Tin, Pin, Hin, Tbub, Tliq, Hout, lngErr, sErrMsg);
    status.Check();
    mRef = vb::Div(Q, Hin - Hout);
    if (engine.IsDewSearchBlocked(i, BrineAtSubcEnd, Tdew, wTu, Tbub)) break;
    if (x.brineCode == kUserFluidCode) {
      rhoSc = x.brine.RhoLiq;
      cpSc = x.brine.CpLiq;
    } else {
      // (co-current the brine leaves through the zone: at the entered outlet in the passes of the
      // search, at the first pass's start in the first, which rates the model alone)
      const double tOut = i == 1 ? FirstPassStart() : wTu;
      const double t = vb::CSng(BrineAtSubcEnd ? wTi : tOut);
      rhoSc = GetProp(C::DensityLiq, t, NA, 0, st::kTubeSide);
      cpSc = GetProp(C::CpLiq, t, NA, 0, st::kTubeSide);
    }
    RateZones();
    if (i == 1) WriteBlockA();
    if (RateOnly) break;

    const double dev = std::abs(Qcond + Qsc - Q) * 100 / Q;
    lastDev = dev;
    // The first pass rated the model at the outlet it balances (block A), not at the entered one
    // block B reports: where it meets the capacity, the next pass rates the same dew temperature at
    // the entered outlet, so that block B's mean differences and its temperatures are one pass's.
    const bool met = !(dev > TolTdew);
    if (met && i > 1) {
      foundTdew = Tdew;
      break;
    }
    double ta = BrineAtSubcEnd ? Tdew - wTu : Tdew - wTi, tb = BrineAtSubcEnd ? Tbub - wTi : Tbub - wTu;
    const double DTMLq = engine.CalculateDTML(ta, tb, lngErr, sErrMsg);
    status.Check();
    const double Kq = vb::Div(Qcond + Qsc, (Scon + Ssc) * DTMLq);
    const double flux = vb::Div(Q, Scon + Ssc);
    const double estimate = st::Get_TcondFromLMTD(flux, Kq, wTi, wTu, Tdew, Tbub, BrineAtSubcEnd);
    hDew(i) = Tdew;
    hDewDev(i) = (Qcond + Qsc - Q) * 100 / Q;
    hDewEstimate(i) = estimate;
    const double next = met ? Tdew : NextDewTemperature(estimate);
    if (SubcoolingLimitReached(next) || HighestDewReached(next)) break;
    const double lowest = LowestDewForSubcooling();
    Tdew = std::min(std::max(next, lowest), HighestDewForSearch());
    // (a blend's glide at the limit is not the pass's: the limit is taken again with its own)
    if (next < lowest) Tdew = std::min(std::max(Tdew, LowestDewWithItsGlide(Tdew)), HighestDewForSearch());
    foundTdew = Tdew;
    if (i >= kMaxDewIterations) {
      exhausted = true;
      break;
    }
  }
  if (exhausted) {
    // The search ends without meeting its tolerance: the dew temperature found is the last one rated,
    // whose zones, capacities and checks block B reports, not the estimate after it, which no pass
    // has rated.
    Tdew = foundTdew = hDew(i);
    if (lastDev > 2 * TolTdew) {
      if (newer) status.Block(st::AddWarning("", "W5036", vb::NotAvailable, vb::NotAvailable, 18));
      // The older policy completes block A but keeps the result marked as blocked (see Run).
      Warn("W5036", 18);
      searchFailed = true;
      skipBlockB = true;
      lngErr = 0;
    } else {
      Warn("W0036", 18);
    }
  }
  if (putBack.own) {
    G.CondPhysProp = putBack.entered;
    putBack.own = false;
  }
  if (newer) sErrMsg = st::MergeWarnings(sErrMsg, preLoop);
  noBlockB = RateOnly || skipBlockB;
}

// The dew temperature of the next pass, degC: the interpolation to the capacity once the passes from
// the second on bracket it (NextDewTemperatureEstimate). Before, every pass from the second on lies
// on one side of it, and halving the step to the estimate (the dew temperature whose mean difference
// gives the capacity with the last pass's coefficient) crept up on the capacity from that side, a
// third nearer each pass: 12-13 passes, each with a refrigerant set of its own, for a dew
// temperature 15-18 K from the entered one. The estimate of a pass is off the dew temperature that
// meets the capacity only by the change of the coefficient between them, which is smooth: its
// distance to the pass that gave it, against that pass's dew temperature, is nearly a straight line,
// whose zero (the secant through the last two passes) is the next dew temperature; with one pass,
// or where that line does not fall, the estimate itself. (A secant through the capacities instead
// overshoots near the approach, where the mean difference falls steeply.)
double CondenserRating::NextDewTemperature(double estimate) {
  const double next = engine.NextDewTemperatureEstimate(static_cast<vb::Integer>(i), hDew, hDewDev, estimate);
  if (i < 2) return next;
  for (int k = 3; k <= i; ++k)
    if ((hDewDev(k) < 0) != (hDewDev(2) < 0)) return next;  // bracketed
  if (i >= 3) {
    const double run = hDew(i) - hDew(i - 1);
    const double gap = estimate - hDew(i), gapBefore = hDewEstimate(i - 1) - hDew(i - 1);
    if (run != 0) {
      const double slope = (gap - gapBefore) / run;
      if (slope < 0) return hDew(i) - gap / slope;
    }
  }
  return estimate;
}

// The refrigerant set of a pass at `tdew` (degC), made once in the rating: a pass, and block B at
// the dew temperature found, ask the set of the dew temperature they have exactly and get the one
// made first. Its constants come from the set the rating made at the entered dew temperature (the
// first one made here where the rating reuses an earlier one). Null, with the status pair set,
// where the set blocks (W5830); a refusal of the component is raised.
const CondFluidProperties* CondenserRating::PassSet(double tdew) {
  for (const CondFluidProperties& set : passSets)
    if (set.Tdew == tdew) return &set;
  CondFluidProperties set;
  set.RefCode = x.refCode;
  if (ownFluidSet)
    CalculateCondPassRPP(tdew, rDTsubc, rDTsuph, *ownFluidSet, set, status.lngErr, status.sErrMsg);
  else
    CalculateCondRPP(tdew, rDTsubc, rDTsuph, x.limits.Pmax, set, status.lngErr, status.sErrMsg);
  if (status.lngErr != 0) return nullptr;
  if (!ownFluidSet) ownFluidSet = set;
  passSets.push_back(set);
  return &passSets.back();
}

// Whether a pass at `tdew` (degC) wants a set of its own: the set's dew temperature is another one,
// and `tdew` lies below the highest dew temperature the fluid allows.
bool CondenserRating::OwnSetWanted(double tdew) const {
  const CondFluidProperties& set = G.CondPhysProp;
  return std::abs(tdew - set.Tdew) > kSameDew && tdew <= HighestDewForSearch();
}

// The lowest dew temperature at which the approach at the subcooling end still allows the entered
// subcooling: the subcooling may be at most DTsubcMaxFactor (check slot 11) times the difference of
// the bubble temperature and the brine at that end (the inlet counter-current, the outlet
// co-current), the rule the entered temperatures are checked against (W5022) and the found one
// again in block B. With the glide of the pass's set and a kelvin thousandth above it, so that the
// limit itself passes that check. degC; no limit without a positive factor.
double CondenserRating::LowestDewForSubcooling() const { return LowestDewForGlide(Tdew - Tbub); }

// The same limit for a set of glide `glide` (its dew less its bubble temperature, K).
double CondenserRating::LowestDewForGlide(double glide) const {
  const double factor = a.Limit(K::DTsubcMaxFactor);
  if (!(factor > 0)) return -std::numeric_limits<double>::infinity();
  return (BrineAtSubcEnd ? x.wTi : x.wTu) + rDTsubc / factor + glide + kDewAtLimit;
}

// The same limit with the glide of the set at `near` (degC), a first value of it: a blend's glide
// changes with its pressure, and the limit taken with the glide of a pass kelvins away let the
// search rate, and report, a dew temperature a few hundredths of a kelvin below it (R407A, R407F,
// W5022 after block B). The limit itself where that set cannot be made.
double CondenserRating::LowestDewWithItsGlide(double near) {
  if (!(a.Limit(K::DTsubcMaxFactor) > 0)) return -std::numeric_limits<double>::infinity();  // (no set made)
  const vb::Long err = status.lngErr;
  const std::string list = status.sErrMsg;
  const CondFluidProperties* set = nullptr;
  try {
    set = PassSet(near);
  } catch (const vb::Error& e) {
    if (!st::IsPropertyRefusal(e)) throw;
  }
  status.lngErr = err;
  status.sErrMsg = list;
  if (!set) return near;
  return LowestDewForGlide(set->Tdew - set->Tbub);
}

// A search that wants a dew temperature below the subcooling's limit (next, degC) rates the model
// at the limit once. Where the model gives more than the required capacity there too, the search
// ends on that pass: the capacity block B reports at the limit and the required one are quoted by
// W5037 (the newer driver stops with it after block B; the older one lists it and, as with the
// subcooling warning it gave before, rates without block B). The first pass rated the balanced
// outlet, not the entered one the search holds, and is never that pass.
bool CondenserRating::SubcoolingLimitReached(double next) {
  const double lowest = LowestDewForSubcooling();
  if (!(next < lowest) || i == 1 || std::abs(Tdew - lowest) > kDewAtLimit || !(Qcond + Qsc > x.Q)) return false;
  EndOnTheLimitPass("W5037");
  return true;
}

// The highest dew temperature a pass of the search rates: a thousandth of a kelvin below the one the
// fluid allows (its critical temperature, or its dew temperature at the maximum pressure), where its
// property set still exists. degC.
double CondenserRating::HighestDewForSearch() const { return G.CondPhysProp.TdewPmax - kDewAtLimit; }

// A search that wants a dew temperature above the highest the fluid allows (next, degC) rates the
// model there once. Where it gives less than the required capacity there too, no dew temperature
// carries the duty: the search ends on that pass, and W5039 quotes the capacity block B reports at
// the limit and the required one (the newer driver stops with it after block B; the older one lists
// it and rates without block B, as with W5037). Before, the search rated dew temperatures beyond
// the fluid, with the set of the last one it had: the wall reached the secondary fluid's boiling
// point, and the component's refusal ("invalid property") ended the older driver (R455A on glycol
// at 1.5-1.7 times the model's size).
bool CondenserRating::HighestDewReached(double next) {
  const double highest = HighestDewForSearch();
  if (!(next > highest) || i == 1 || std::abs(Tdew - highest) > kDewAtLimit || !(Qcond + Qsc < x.Q)) return false;
  EndOnTheLimitPass("W5039");
  return true;
}

// The search ends on this pass, rated at one of its limits: `code` quotes the capacity the pass gives
// (block B reports it) and the required one. The newer driver stops with it once block B is written
// (limitStop); the older one lists it and rates without block B.
void CondenserRating::EndOnTheLimitPass(const char* code) {
  const double rated = Qcond + Qsc;
  limitStop = st::AddWarning("", code, st::Figure(rated, 0), st::Figure(x.Q, 0), kCapacityUnit);
  foundTdew = Tdew;
  if (!newer) {
    status.sErrMsg = st::AddWarning(status.sErrMsg, code, st::Figure(rated, 0), st::Figure(x.Q, 0), kCapacityUnit);
    skipBlockB = true;
  }
}

// The T-factor check of the current pass's zone temperatures.
void CondenserRating::CheckTFactor() {
  if (BrineAtSubcEnd)
    st::CheckTFactor(static_cast<vb::Integer>(i), x.flags.FlowCode, Tz, ToutA, Tdew, Tbub, status.lngErr,
                     status.sErrMsg);
  else
    st::CheckTFactor(static_cast<vb::Integer>(i), x.flags.FlowCode, x.wTi, Tz, Tdew, Tbub, status.lngErr,
                     status.sErrMsg);
  status.Check();
}

// Block A, at the entered dew temperature: the approach of the brine outlet, the brine's Reynolds
// number, the T factor and the wall boiling (later checks), then the zones and the shell side.
void CondenserRating::WriteBlockA() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  const double wTi = x.wTi;
  const double approach = BrineAtSubcEnd ? rTdew - ToutC : Tliq - ToutC;
  if (vb::Round(approach, 2) < 0.5)
    status.Block(st::AddWarning("", "W5025", st::Figure(0.5), vb::NotAvailable, 0));
  CheckBrineReynolds(x.wMV, x.shell.NTUBES, x.NPASSES, x.tube.Inside.Dbase, (wTi + ToutC) / 2, x.brine.RhoLiq,
                     x.brine.MuLiq, x.limits.ReMin, lngErr, sErrMsg);
  status.Check();
  CheckTFactor();
  if (newer) {
    CheckTubeWallBoiling(wTi, ToutC, rTdew + rDTsuph, x.brineCode, vb::CSng(x.conc), NA, x.NPASSES, -1, lngErr,
                         sErrMsg, -1, 0);
    status.Check();
  }
  if (SubcTreated) PutSubcooling(0);
  const double mFlowA = vb::Div(Qcond + Qsc, Hin - Hout);
  ShellSide(mFlowA, "W0590", "W0595", "W0596");
  a.Put(O::wTuCalc, ToutC);
  a.Put(O::wTmean, (wTi + ToutC) / 2);
  a.Put(O::DTMLcond, DTMLcond);
  a.Put(O::TFactorDTML, FDTMLsuph);  // (block B's, where it follows)
  a.Put(O::TFactor, F);
  a.Put(O::Res26, dTe);
  a.Put(O::Res27, dTi);
  a.Put(O::Res43, Tdew + rDTsuph);
  a.Put(O::rTdew, rTdew);
  PutShellSide(0, mFlowA);
  PutOverall(0, rTdew, ToutC);
}

// Block B: the dew temperature that transfers the entered capacity, written with the zones and the
// shell side of the search's last pass, then checked (later checks), so that a check of the dew
// temperature found quotes a block the user sees. Its refrigerant side is the state of that dew
// temperature: the dew pressure there, and the flow that carries the entered capacity between the
// vapour entering and the liquid leaving at it (the passes of the search rate the zones with the
// set of the entered dew temperature; its enthalpies belong to that one). Last, the block's balance:
// the capacity it reports must be what the secondary fluid takes between its entered temperatures.
void CondenserRating::WriteBlockB() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  const double wTi = x.wTi, wTu = x.wTu;
  const double highest = G.CondPhysProp.TdewPmax;
  bool beyondFluid = vb::Round(foundTdew - highest, 4) > 0;
  const CondFluidProperties* found = nullptr;
  if (!beyondFluid && foundTdew != G.CondPhysProp.Tdew) {
    try {
      // (the set of the search's pass at the dew temperature found, kept from it)
      found = PassSet(foundTdew);
    } catch (const vb::Error& e) {
      // (a saturation state the component's tables refuse just below the fluid's limit)
      if (!st::IsPropertyRefusal(e)) throw;
      beyondFluid = true;
    }
    status.Check();
  }
  if (!newer && beyondFluid) {
    // The older driver has no check of the dew temperature found: above the highest the fluid
    // allows (its critical temperature, or its dew temperature at the maximum pressure) no state
    // exists, and the search's end is listed in place of block B.
    sErrMsg = st::AddWarning(sErrMsg, "W5805", st::Figure(foundTdew), st::Figure(highest), 1);
    noBlockB = true;
    return;
  }
  if (found) {
    Pin = found->Pdew;
    Hin = found->Hin;
    Hout = found->Hout;
  }
  constexpr int off = O::kMatchOffset;
  if (SubcTreated) PutSubcooling(off);
  const double mFlowB = vb::Div(x.Q, Hin - Hout);
  ShellSide(mFlowB, "W0600", "W0601", "W0602");
  a.Put(O::wTmeanMatch, (wTi + wTu) / 2);
  a.Put(O::DTMLcondMatch, DTMLcond);
  a.Put(O::TFactorDTML, FDTMLsuph);  // the superheat factor of the mean differences written here
  a.Put(O::TFactorMatch, F);
  a.Put(O::Res26Match, dTe);
  a.Put(O::Res27Match, dTi);
  a.Put(O::Res43Match, Tin);
  a.Put(O::rTdewMatch, foundTdew);
  PutShellSide(off, mFlowB);
  PutOverall(off, foundTdew, wTu);
  // (the T factor's check quotes the effectiveness of the temperatures just written)
  CheckTFactor();
  if (newer) {
    CheckCondTdewFound(wTi, wTu, foundTdew, Tbub, rDTsubc, rDTsuph, TdewMin, upper, a.sngCheckValue,
                       BrineAtSubcEnd, lngErr, sErrMsg);
    status.Check();
    CheckTdewFoundMax(rTdew, foundTdew, rDTsuph, lngErr, sErrMsg);
    status.Check();
    CheckTubeWallBoiling(wTi, wTu, foundTdew + rDTsuph, x.brineCode, vb::CSng(x.conc), NA, x.NPASSES, -1, lngErr,
                         sErrMsg, 0, 0);
    status.Check();
  }
  // (a search ended at the subcooling's limit stops with its own words, quoting this block)
  if (limitStop.empty()) CheckBlockBBalance();
}

// The final balance of block B: the capacity it reports (the zones of the last pass, within the
// search's tolerance of the entered one) against the heat the secondary fluid takes from its inlet to
// its entered outlet at its flow. An entered capacity the fluid does not carry between the entered
// temperatures cannot be met at them, whatever the dew temperature: the rating stops with W5038,
// quoting both. Tolerance: twice the search's (what it accepts after its last pass, W0036), the
// outlet iteration's tolerance at the fluid's heat per kelvin, and half a per cent of the capacity
// for the fluid's properties (the form balances the entered duty with the fluid's properties of its
// own temperatures, rounded to Singles).
void CondenserRating::CheckBlockBBalance() {
  const double wTi = x.wTi, wTu = x.wTu;
  const double perK = engine.GetBrineCapacityRate(st::kTubeSide, x.wMV, (wTi + wTu) / 2, x.brine);
  const double fluid = perK * (wTu - wTi);
  const double capacity = Qcond + Qsc;
  if (!(std::abs(capacity - fluid) > 2 * TolTdew / 100 * x.Q + kFluidHeatShare * capacity + perK * TolwTu)) return;
  status.Block(st::AddWarning("", "W5038", st::Figure(capacity, 0), st::Figure(fluid, 0), kCapacityUnit));
}

// Coefficient margin: the available mean coefficient against the one the duty needs at the entered
// temperatures.
void CondenserRating::WriteCoefficientMargin() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  bool cc = BrineAtSubcEnd;
  double ta = Tbub0, tb = Tz, tc = Tbub0 - rDTsubc, td = x.wTi, dt1 = 0, dt2 = 0;
  engine.CalculateDT(cc, ta, tb, tc, td, dt1, dt2, lngErr, sErrMsg);
  status.Check();
  const double DTMLsc0 = engine.CalculateDTML(dt1, dt2, lngErr, sErrMsg);
  status.Check();
  ta = rTdew, tb = x.wTu, tc = Tbub0, td = Tz;
  engine.CalculateDT(cc, ta, tb, tc, td, dt1, dt2, lngErr, sErrMsg);
  status.Check();
  const double DTMLcond0 = engine.CalculateDTML(dt1, dt2, lngErr, sErrMsg) * FDTMLsuph * F;
  status.Check();
  const double EMTD = engine.CalculateEMTD(DTMLsc0, DTMLcond0, Qsc, Qcond, lngErr, sErrMsg);
  status.Check();
  const double Kreq = st::CalculateKmean(x.Q, Scon + Ssc, EMTD, lngErr, sErrMsg);
  status.Check();
  double Kavail = Kcond;
  if (!(Ssc == 0 && Ksc == 0)) {
    Kavail = vb::Div(1, engine.CalculateEMTD(vb::Div(1, Ksc), vb::Div(1, Kcond), Ssc, Scon, lngErr, sErrMsg));
    status.Check();
  }
  a.Put(O::Margin2, (vb::Div(Kavail, Kreq) - 1) * 100);
}

// The refrigerant side's shell pressure drop and its checks for one mass flow.
void CondenserRating::ShellSide(double mFlow, const char* wDrop, const char* wIn, const char* wOut) {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  Get_DPSHELL(mFlow, G.CondPhysProp.Pdew, x.tube.Outside.Dtip, x.shell, x.tube.LTUBE, x.tube.DLTUBE,
              x.flags.ExtSurfaceFlag, x.flags.RefNozzleCfg, poolArea, x.refNoz, x.dpShell, lngErr, sErrMsg);
  status.Check();
  Pout = Pin - x.dpShell.DPTot;
  std::string code = wDrop;
  engine.CheckTdrop(Pin, Pout, code, lngErr, sErrMsg);
  status.Check();
  std::string cIn = wIn, cOut = wOut;
  engine.CheckVelocityInOut(x.refNoz.VelIn, x.refNoz.VelOut, cIn, cOut, lngErr, sErrMsg);
  status.Check();
}

// The refrigerant-side outputs of one block, at the offset of that block.
void CondenserRating::PutShellSide(int off, double mFlow) {
  const auto put = [&](int s, double v) { a.Put(s + off, v); };
  const double Q = x.Q;
  put(O::rPcond, Pin);
  put(O::Res46, Tbub);
  put(O::Res47, Pout);
  put(O::Res48, Tliq);
  put(O::rMFR, mFlow);
  PutShellSideDrops(off);
  put(O::rAlfa, AlfaCond);
  put(O::wAlfa, AlfaI);
  put(O::Kcond, Kcond);
  put(O::Scon, Scon);
  put(O::Qcond, Qcond);
  put(O::RBell, RBell);
  put(O::Res66, rowFactor);
  put(O::Qcalc, Qcond + Qsc);
  put(O::Margin, (Qcond + Qsc - Q) * 100 / Q);
}

void CondenserRating::PutSubcooling(int off) {
  const auto put = [&](int s, double v) { a.Put(s + off, v); };
  put(O::Qsc, Qsc);
  put(O::Ksc, Ksc);
  put(O::rAlfaSc, alfaEsc);
  put(O::wAlfaSc, alfaIsc);
  put(O::DTMLsc, DTMLsc);
  put(O::wTzone, Tz);
  put(O::HLiquid, poolH);
  put(O::NTflooded, NTsc);
  put(O::Ssc, Ssc);
  put(O::Res20, vLiq);
}

// Mean difference of the whole exchanger from its terminal differences, and the mean coefficient.
void CondenserRating::PutOverall(int off, double tDew, double tOut) {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  bool cc = BrineAtSubcEnd;
  double ta = tDew, tb = tOut, tc = Tbub, td = x.wTi, dt1 = 0, dt2 = 0;
  engine.CalculateDT(cc, ta, tb, tc, td, dt1, dt2, lngErr, sErrMsg);
  status.Check();
  const double dtml = engine.CalculateDTML(dt1, dt2, lngErr, sErrMsg) * FDTMLsuph;
  status.Check();
  a.Put(O::DTML + off, dtml);
  const double km = st::CalculateKmean(Qcond + Qsc, Scon + Ssc, dtml, lngErr, sErrMsg);
  status.Check();
  a.Put(O::K + off, km);
}

}  // namespace pelna
