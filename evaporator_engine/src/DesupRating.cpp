// The desuperheater rating in the tubes.
#include "DesupRating.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <functional>
#include <limits>

#include "OutletIteration.h"
#include "cSTEvapInside.h"
#include "engine_common/MORVI_mALFAE.h"
#include "engine_common/MORVI_mCheckRating.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mBrineBalance.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mPhysProp.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mUtility.h"
#include "morvi/HeaterSlots.h"
#include "vb/convert.h"
#include "vb/math.h"

namespace morvi {

namespace {

namespace I = EvapRatingIn;
namespace O = EvapRatingOut;
namespace R = TotalDesupResult;

constexpr double NA = vb::NotAvailableDbl;
constexpr double kTwoPi = 6.2831852;  // the product's rounded 2 pi of the wall resistance

}  // namespace

void DesupRating::Run() {
  status.lngErr = st::kEngineOk;
  st::FillSingleArray(a.sngOUT, NA);
  st::InitBrineProperties(sec);
  ReadInputs();
  PrepareModel();
  PropertySet();
  CheckInputs();
  FindSecondaryTop();
  OutletIteration();
  WriteResults();
  ShellSidePressureDrop();
  engine.CopyInputsToOutput(false, a.sngIN, a.sngOUT);
}

void DesupRating::ReadInputs() {
  ReadOperatingPoint();
  TvapIn = a.In(I::TvapIn);
  TvapOut = a.In(I::TvapOut);
  PvapIn = a.In(I::PvapIn);
}

// The secondary fluid's data may end below the vapour inlet (30 % glycol at 100 degC against
// vapour entering at 145 degC): the outlet search would try outlets, and the shell-side coefficient
// walls, where the component refuses the fluid. The last temperature the data hold between the
// inlet and the vapour inlet (to 0.005 K) bounds both; the user's own fluid has no such end.
void DesupRating::FindSecondaryTop() {
  secondaryTop = std::numeric_limits<double>::infinity();
  if (brineCode == 9999) return;
  // (A secondary fluid's properties at a concentration are one table over one range of
  // temperatures: one of them tells where the data end.)
  const auto holds = [&](double t) {
    try {
      st::GetPhysProp(G, st::PhysPropCode::DensityLiq, vb::CSng(t), NA, st::kLiquidState, st::kShellSide);
      return true;
    } catch (const vb::Error& e) {
      if (st::IsPropertyRefusal(e)) return false;
      throw;
    }
  };
  if (holds(TvapIn) || !holds(wTi)) return;
  secondaryTop = st::BrinePropertyDataEdge(wTi, TvapIn, holds);
}

// The model, the header of the output, the tube count and the pass arrangement.
void DesupRating::PrepareModel() {
  ReadModel(a.In(I::FlagALFAE), "W0540");
  sw.FlowArrangement = a.In(I::FlowArrangement);
  PutModelHeader(TvapIn, TvapOut);
  a.Put(O::Q, Q);
  a.Put(O::wMV, wMV);
  Aint = st::Get_QfromDT(shell.Nt, tube, tube.SintM);
  st::CheckTubeCount(shell.Nt, pitch, status.lngErr, status.sErrMsg);
  Check();
  arrangement = st::Get_FlowArrangement(NPBRINE, NPRef);
  sw.iFlowArrangement = arrangement;
  counterCurrent = st::IsCounterCurrent(arrangement, a.In(I::FlowArrangement));
}

// The desuperheating set of the vapour: the kept set when the caller asks for reuse and it holds
// this vapour at these states, computed otherwise.
void DesupRating::PropertySet() {
  const st::KeptSetRecord request{
      st::KeptSetKind::Desuperheating, refCode, G.boCASFluid, {TvapIn, TvapOut, PvapIn, 0, 1, 0, 0, 0}};
  st::TakeKeptRefrigerantSet(G, request, G.dblReuseRPP, status.lngErr, [&](st::FluidProperties& rec) {
    rec.lngCode = refCode;
    double tin = TvapIn, tout = TvapOut, pin = PvapIn, dp = 0;
    vb::Integer mode = 1;
    st::CalculateRPP_DESUP(tin, tout, pin, dp, rec, status.lngErr, status.sErrMsg, mode);
  });
  Check();
  ref = G.FluidProperties;
  refData.rTdew = ref.Tdew;
  refData.RefCode = refCode;
  refData.PvapIn = ref.PinVap;
  refData.TinVap = ref.Tin;
  refData.PvapOut = ref.Pout;
  refData.TvapOut = ref.Tout;
  refData.NPRef = NPRef;
}

void DesupRating::CheckInputs() {
  st::CheckDesuperheaterData(wTi, wTu, ref.Tdew, TvapIn, TvapOut, a.sngCheckValue, counterCurrent ? -1 : 0,
                             status.lngErr, status.sErrMsg);
  Check();
  st::CheckLimitsMinMax(FoulingExt, FoulingExtMin, FoulingExtMax, status.lngErr, status.sErrMsg, false);
  Check();
  // A fouling below the clean minimum (warned as W0017) rates as the minimum.
  foulingExcess = std::max(0.0, FoulingExt - FoulingExtMin);
  baffles.Lpl /= 2;  // the heat transfer sees the pass lanes at half their width
  ShellGeometryFor(sw.FlagALFAE);
}

// One pass at the assumed outlet wTuCur: shell side, the vapour in the tubes, the corrected mean
// difference and the duty the model transfers. The vapour's mass flow, and with it the tube-side
// coefficient, follows from the duty the zone is rated for: the duty the secondary fluid carries to
// the assumed outlet, so that the pass's duty depends on the assumed outlet alone (the required duty
// has nothing to do with it, and the duty rescaled from the pass before would carry that pass's
// history into this one). For the same reason the wall of the shell-side coefficient is found within
// the pass (WallAndCoefficient), from a first wall midway between the two streams' mean
// temperatures: the coefficient reported is that of the wall reported.
double DesupRating::Evaluate(double wTuCur) {
  const double Tm = (wTi + wTuCur) / 2;
  st::ShellSideBulk bulk;  // the secondary fluid at Tm, read once for the wall loop
  // (The fluid's viscosity at a wall beyond its data is taken at their end.)
  const auto shellSide = [&](double wall) {
    const double alpha =
        st::Get_ALFAE(G, sw.FlagALFAE, wMV, static_cast<double>(brineCode), sec, Tm, std::min(wall, secondaryTop),
                      1.0, NPBRINE, sw.Layout,
                      finned, tube, pitch, shell, baffles, factors, status.lngErr, status.sErrMsg, &bulk);
    Check();
    return alpha;
  };
  const double vapourMean = (TvapIn + TvapOut) / 2;
  const double firstWall = (vapourMean + Tm) / 2;
  const double firstAlpha = shellSide(firstWall);
  const double wallResistance =
      vb::Div(tube.SextM, kTwoPi * tube.Conductivity) * vb::Log(vb::Div(tube.Do, fin.DItip)) + foulingExcess;
  // The outer conductance per outer surface: wall, shell-side film and fouling above the clean minimum.
  const auto conductance = [&](double alpha) { return vb::Div(1, wallResistance + vb::Div(1, alpha)); };
  alfaEw = conductance(firstAlpha);
  const double Qcur = sec.RhoSec * wMV * sec.CpSec * (wTuCur - wTi);
  // Every pass rates the zone from the inlet pressure, so that its duty is that of the assumed
  // outlet alone and not of the pass before (an outlet pressure left by a far trial would make a
  // second trial at the same outlet answer otherwise, and the loop's bracketing would keep both).
  refData.PvapOut = refData.PvapIn;
  // The vapour enters where the evaporator's gas leaves: the outlet connection first. The zone's
  // coefficient and drops follow from the duty alone; the outer conductance enters only its wall at
  // the vapour outlet end, which the wall below takes again at its own conductance.
  engine.Calculate_TotalDesuperheating(Qcur, wTuCur, wTi, shell, NCREF, alfaEw, sRatio, pitch.Pitch, counterCurrent,
                                       FFenhI, refData, ref, tube, refout, refin, sw, TD, status.lngErr,
                                       status.sErrMsg);
  Check();
  double DT1 = counterCurrent ? TvapIn - wTuCur : TvapIn - wTi;
  double DT2 = counterCurrent ? TvapOut - wTi : TvapOut - wTuCur;
  LMTD = engine.CalculateDTML(DT1, DT2, status.lngErr, status.sErrMsg);
  Check();
  F = st::Get_TFactor(arrangement, wTi, wTuCur, TvapIn, TvapOut, status.lngErr, status.sErrMsg);
  Check();
  dT = F * LMTD;
  const double alfaI = TD(R::AlfaI);
  const double tSecOutletEnd = counterCurrent ? wTi : wTuCur;  // the secondary fluid at the vapour outlet
  // K and the wall that a shell-side coefficient gives (alfaE, alfaEw and K become this coefficient's).
  // The wall is never colder than at the vapour outlet end, between the vapour and the secondary
  // fluid there (the zone's wall at that end, at this conductance).
  const auto wallWith = [&](double alpha) {
    alfaE = alpha;
    alfaEw = conductance(alpha);
    K = vb::Div(a.In(I::CorrFactor), vb::Div(1, alfaI) + FoulingInt + vb::Div(SiSe, alfaEw));
    const double outletEnd = vb::Div(alfaEw * tube.SextM * tSecOutletEnd + alfaI * tube.SintM * TvapOut,
                                     alfaEw * tube.SextM + alfaI * tube.SintM);
    return std::max(vapourMean - vb::Div(dT * K, alfaI), outletEnd);
  };
  tWall = WallAndCoefficient(firstWall, firstAlpha, shellSide, wallWith);
  return K * Aint * dT;
}

// The wall at which the shell-side coefficient there (`at`, from the property component) and the
// wall that coefficient gives (`wallWith`, which leaves the coefficient, the conductance and K set)
// agree. The wall moves the coefficient only through the secondary fluid's viscosity at the wall, a
// few tenths of a percent per kelvin and smoothly: from the first wall the coefficient there gives a
// second wall, and the coefficients at the two walls a straight line, on which the wall where line
// and wall equation agree is found without the property component (on a few kelvin of wall the line
// lies a few parts in a million off the coefficient, far below what TolWallT of wall changes). That
// wall is taken when it lies no farther from the second wall than the second from the first;
// otherwise the coefficient is asked at it and the line drawn again, up to kMaxWallPasses times. A
// first wall that gives itself within TolWallT ends the loop at once.
double DesupRating::WallAndCoefficient(double firstWall, double firstAlpha,
                                       const std::function<double(double)>& at,
                                       const std::function<double(double)>& wallWith) {
  constexpr int kMaxWallPasses = 20;
  constexpr int kMaxLineSteps = 50;
  double w0 = firstWall, a0 = firstAlpha;
  double w1 = wallWith(a0);
  for (int n = 1; n < kMaxWallPasses && w1 != w0 && !(std::abs(w1 - w0) < TolWallT); ++n) {
    const double a1 = at(w1);
    const double slope = (a1 - a0) / (w1 - w0);
    // Plain substitution on the line: the wall equation contracts it some twentyfold a step.
    double w = wallWith(a1);
    for (int m = 1; m <= kMaxLineSteps; ++m) {
      const double next = wallWith(a1 + slope * (w - w1));
      const bool settled = std::abs(next - w) < TolWallT / 100;
      w = next;
      if (settled) break;
    }
    const bool near = std::abs(w - w1) <= std::abs(w1 - w0);
    w0 = w1, a0 = a1, w1 = w;
    if (near) break;
  }
  return w1;
}

// The search of the secondary outlet temperature at which the model's duty and the secondary
// fluid's balance agree (OutletIteration.h). A trial outlet whose zones stop with a check (a vapour
// flow the tubes and connections cannot pass, W5610) is refused: the search looks below it, and the
// rating stops with that check only where the balance lies beyond it. The last evaluation is
// written as a settled pass is: the duty it computed and the mean of its assumed and balanced outlet.
void DesupRating::OutletIteration() {
  OutletIterationInput in;
  in.Q = Q;
  in.wTi = wTi;
  in.wTu = wTu;
  in.wMV = wMV;
  in.brineCode = brineCode;
  in.TolwTu = TolwTu;
  in.endRule = OutletEndRule::WarnAtLimit;
  // The duty grows with the outlet (the vapour flow it carries raises the tube-side coefficient):
  // the balanced outlet moves some half as fast as the assumed one.
  in.firstSlope = 0.5;
  // Counter-current the secondary fluid leaves against the entering vapour, co-current beside the
  // cooled one.
  in.wTuMax = std::min(counterCurrent ? TvapIn : TvapOut, secondaryTop);
  // The entered outlet is no part of the duty: the search starts from the middle of the range the
  // outlet can take. Where the model's duty steps with the outlet (the shell-side coefficient
  // changing its regime as the fluid's viscosity falls with its mean temperature), two outlets may
  // balance; a search from the entered outlet found the one its start lay nearer, so that another
  // start rated another state. From one start it finds one of them for every entry.
  in.wTu = (wTi + in.wTuMax) / 2;
  const OutletLimit belowVapourOutlet = [&](double computed, double assumed) {
    // Co-current, the secondary fluid leaves beside the cooled vapour and cannot reach it.
    if (!counterCurrent && computed >= TvapOut) return TvapOut - std::abs(TvapOut - assumed) / 4;
    return computed;
  };
  const OutletEvaluation evaluate = [&](int, double wTuCur) -> std::optional<double> { return Evaluate(wTuCur); };
  const auto r = IterateOutletTemperature(engine, in, sec, status, evaluate, belowVapourOutlet);
  // Where the fluid's data end below the balance, the search ends at their end (its balance of a
  // trial is held below the highest outlet it may assume) with a duty the fluid could carry only
  // beyond them: no state of the model. The rating stops with W5614, quoting the outlet that duty
  // would heat the fluid to (with the fluid's heat capacity at the reported mean) and the end of
  // the data.
  if (std::isfinite(secondaryTop)) {
    const vb::Single tm = vb::CSng((wTi + r.assumed) / 2);
    const double ro = st::GetPhysProp(G, st::PhysPropCode::DensityLiq, tm, NA, st::kLiquidState, st::kShellSide);
    const double cp = st::GetPhysProp(G, st::PhysPropCode::CpLiq, tm, NA, st::kLiquidState, st::kShellSide);
    // (A settled balance carries the duty within the fluid's heat of the tolerance.)
    const double carried = ro * cp * wMV * (r.assumed - wTi);
    if (r.duty - carried > 2 * TolwTu * ro * cp * wMV + 1e-3 * carried) {
      const double beyond = st::BrineEndEstimate(false, st::BrineFlow::Heated, vb::CSng(wTi), vb::CSng(r.duty),
                                                 vb::CSng(wMV), vb::CSng(ro), vb::CSng(cp));
      status.Block(st::AddWarning("", "W5614", st::Figure(beyond), st::Figure(vb::Round(secondaryTop, 2)), 1));
    }
  }
  QEnd = r.duty;
  wTuEnd = r.assumed;
  const bool atLimit = !Balanced() && AtEffectivenessLimit();
  // The correction factor is checked at the outlet reported.
  st::CheckTFactor(1, arrangement, wTi, wTuEnd, TvapIn, TvapOut, status.lngErr, status.sErrMsg);
  Check();
  if (atLimit)
    status.sErrMsg = st::AddWarning(status.sErrMsg, "W0591", st::Figure(wTuEnd), st::Figure(TvapIn), 1);
  FinalBalance();
}

// The secondary fluid's heat to the outlet reported, with its density and heat capacity at the
// reported mean temperature, W.
double DesupRating::SecondaryHeat() {
  const vb::Single tm = vb::CSng((wTi + wTuEnd) / 2);
  if (brineCode == 9999) return sec.RhoSec * sec.CpSec * wMV * (wTuEnd - wTi);
  if (keptHeat.held && std::bit_cast<uint64_t>(keptHeat.wTuEnd) == std::bit_cast<uint64_t>(wTuEnd))
    return keptHeat.heat;
  const double ro = st::GetPhysProp(G, st::PhysPropCode::DensityLiq, tm, NA, st::kLiquidState, st::kShellSide);
  const double cp = st::GetPhysProp(G, st::PhysPropCode::CpLiq, tm, NA, st::kLiquidState, st::kShellSide);
  const double heat = ro * cp * wMV * (wTuEnd - wTi);
  keptHeat = {true, wTuEnd, heat};
  return heat;
}

// What a settled balance leaves between the duty and the secondary fluid's heat: the fluid's heat of
// twice the outlet tolerance (the reported outlet is the mean of an assumed and a computed one within
// it) and a thousandth of the heat for the fluid's properties taken at another mean, W.
double DesupRating::BalanceTolerance(double heat) const {
  return 2 * std::max(TolwTu, 0.0) * sec.RhoSec * sec.CpSec * wMV + 1e-3 * std::abs(heat);
}

bool DesupRating::Balanced() { return std::abs(QEnd - SecondaryHeat()) <= BalanceTolerance(QEnd); }

// The outlet at which the secondary fluid's effectiveness P = (t - wTi) / (TvapIn - wTi) reaches the
// largest value a shell with more tube passes than shell passes allows at the ratio of the
// temperature changes R = (TvapIn - TvapOut) / (t - wTi), less the margin at which the correction
// factor is held (Get_TFactor_RP writes that P back): infinity for the arrangements without a limit
// below the vapour inlet. R falls as t rises and the largest P rises with it, by less than P itself:
// the substitution contracts (by a half at R = 1, far more at small R).
double DesupRating::EffectivenessLimitOutlet() {
  if (arrangement != st::kArrangementOneShell2N && arrangement != st::kArrangementTwoShell2N)
    return std::numeric_limits<double>::infinity();
  double t = wTi + 0.5 * (TvapIn - wTi);
  for (int n = 0; n < 200; ++n) {
    double P = 1.0;
    st::Get_TFactor_RP(arrangement, vb::Div(TvapIn - TvapOut, t - wTi), P, status.lngErr, status.sErrMsg);
    Check();
    const double next = wTi + P * (TvapIn - wTi);
    const bool settled = std::abs(next - t) < 1e-9;
    t = next;
    if (settled) break;
  }
  return t;
}

// A small secondary-fluid flow heated by a vapour that barely cools (a pass arrangement with more
// tube passes than shell passes): the balance lies within the last ten-thousandth of the largest
// effectiveness the arrangement reaches, where the correction factor falls from the value at which
// it is held to zero and the model's duty with it. The search sees the held factor there and a duty
// above the fluid's heat at every outlet up to the vapour inlet, and ended on a state whose
// balance was open by up to 58 %. The state at the limit is the balance within the outlet tolerance
// (the limit lies within 1e-4 of the vapour inlet's difference, at most a few hundredths of a
// kelvin, below the outlet of the balance): the duty is the fluid's heat to that outlet, and the
// correction factor the one that gives the model that duty, between zero and the held one. False
// where the arrangement has no limit, the search did not end at it, or the model's duty at the limit
// falls short of the fluid's heat (the balance lies below: no state of this kind).
bool DesupRating::AtEffectivenessLimit() {
  const double tLimit = EffectivenessLimitOutlet();
  if (!std::isfinite(tLimit) || tLimit >= TvapIn || wTuEnd < tLimit - std::max(TolwTu, 0.0)) return false;
  const double capacity = Evaluate(tLimit);
  const double heat = sec.RhoSec * wMV * sec.CpSec * (tLimit - wTi);  // the zone's duty at this outlet
  if (!(capacity >= heat) || !(heat > 0)) return false;
  const double heldF = F;
  F = vb::Div(heat, K * Aint * LMTD);
  F = std::min(F, heldF);
  dT = F * LMTD;
  QEnd = heat;
  wTuEnd = tLimit;
  return true;
}

// A rating leaves only as a state of the exchanger: the duty reported is the model's (K A F LMTD of
// the pass reported), the secondary fluid's heat to the outlet reported and the vapour's heat
// (its mass flow times the enthalpy it gives up) within the balance's tolerance, and the
// temperatures in order (the secondary fluid leaves above its inlet and below the vapour inlet,
// co-current below the vapour outlet). Otherwise the rating stops with W5615, quoting the model's
// duty and the secondary fluid's heat.
void DesupRating::FinalBalance() {
  const double heat = SecondaryHeat();
  const double capacity = K * Aint * dT;
  // The vapour's flow is that of the enthalpy before the zone's last pass on the outlet pressure,
  // which settles to 1 % of the outlet enthalpy: the vapour's heat agrees to that.
  const double mRef = TD(R::mRef);
  const double vapour = mRef * (ref.HSuph1 - TD(R::HvapOut));
  const double tolerance = BalanceTolerance(heat);
  const double vapourTolerance = tolerance + 0.01 * std::abs(mRef * TD(R::HvapOut));
  const double top = counterCurrent ? TvapIn : TvapOut;
  const bool ordered = wTuEnd > wTi && wTuEnd < top && TvapOut < TvapIn;
  if (ordered && std::abs(QEnd - heat) <= tolerance && std::abs(capacity - QEnd) <= tolerance &&
      std::abs(vapour - QEnd) <= vapourTolerance)
    return;
  status.Block(st::AddWarning("", "W5615", st::Figure(vb::Round(QEnd, 1), 1), st::Figure(vb::Round(heat, 1), 1), 41));
}

void DesupRating::WriteResults() {
  for (int s : {O::Res14, O::Res17, O::Res39, O::Res43, O::Res44, O::Res46, O::Res47, O::Res48, O::Res49, O::Res50,
                O::Res51, O::Res57, O::Res58})
    a.Put(s, 0);
  a.Put(O::Res15, TD(R::DPtubeIn));
  a.Put(O::Res16, TD(R::DPfric));
  a.Put(O::Res18, TD(R::DPconnOut));
  a.Put(O::Res20, alfaE);
  a.Put(O::Res21, TD(12));
  a.Put(O::wTuCalc, wTuEnd);
  a.Put(O::Res23, (wTi + wTuEnd) / 2);
  a.Put(O::Res24, dT);
  a.Put(O::TFactor, F);
  a.Put(O::Res26, tWall);
  a.Put(O::Res40, TD(R::GconnOut));
  a.Put(O::Res41, TD(R::vConnOut));
  a.Put(O::Res42, TD(R::ReConnOut));
  a.Put(O::ALFAE, alfaE);
  a.Put(O::ALFAI, TD(R::AlfaI));
  a.Put(O::Res56, K);
  a.Put(O::rTdew, ref.Tdew);
  a.Put(O::QCalc, QEnd);
  a.Put(O::Res63, vb::Div((a.Out(O::QCalc) - Q) * 100, Q));
}

void DesupRating::ShellSidePressureDrop() {
  ShellSideGeometry();
  // (the fluid's viscosity at a wall beyond its data taken at their end, as for the coefficient)
  ShellPressureDrop(a.Out(O::Res23), std::min<double>(a.Out(O::Res26), secondaryTop));
  PutShellPressureDrop(0);
}

}  // namespace morvi
