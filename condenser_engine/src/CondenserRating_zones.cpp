// The condenser rating's zones at one dew temperature: the brine-outlet iteration, and in each of its
// passes the subcooling zone (the flooded tubes), the condensing zone (with its tube-wall iteration)
// and, in the first pass of the dew search, the brine balance that gives the calculated outlet.
#include <cmath>
#include <string>

#include "CondenserRating.h"
#include "PELNA_mALFAE.h"
#include "PELNA_mALFAI.h"
#include "pelna/CondSlots.h"
#include "ST_mUtility_cond.h"
#include "cSTCondOutside.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mUtility.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

constexpr double NA = vb::NotAvailableDbl;
// Passes of the tube-wall iteration of the condensing zone.
constexpr int kMaxWallIterations = 26;
// Passes of the search for the number of flooded tubes; the damped substitution halves the error
// at every pass, so 41 passes mean the zone has no consistent size.
constexpr int kMaxSubcIterations = 41;
// Run-time error reported when the flooded-tube search does not settle.
constexpr vb::Long kErrSubcNotConverged = 17;
// Starts of the brine-outlet iteration again from the outlet met, with the subcooling zone rated at
// its flow (see RateZones).
constexpr int kMaxOutletRestarts = 2;
// Trials of the brine-outlet iteration the zones may refuse before the refusal stands as the
// rating's stop: each one halves the distance from the last trial rated (or the inlet), so 20 of
// them leave a millionth of the span.
constexpr int kMaxOutletRefusals = 20;

}  // namespace

double CondenserRating::Overall(double alfaI, double alfaE) const {
  return vb::Div(1, flow.Rfi * SR + vb::Div(SR, alfaI) + Rw + x.FoulingExt + vb::Div(1, alfaE));
}

// Iterates the brine outlet (in the first pass of the dew search only; later the entered outlet
// holds) until the calculated outlet meets the assumed one.
void CondenserRating::RateZones() {
  const double wTi = x.wTi, Q = x.Q;
  // The first pass starts from a state of the model alone (see StartFirstPass): the outlet met
  // depends on neither the entered outlet nor the entered capacity. Started from the outlet the
  // entered capacity gives the fluid, a start past the liquid leaving co-current stopped the
  // rating on that trial's negative temperature difference, and the outlet met (with the flooded
  // tubes rated at the flows of the first passes) moved with the capacity entered.
  if (i == 1)
    StartFirstPass();
  else
    ToutA = ToutC = x.wTu;
  int j = 0;
  bool converged = false;
  // The refrigerant flow the subcooling zone was last rated with, and whether the next pass rates it
  // again (see below).
  double mSc = 0;
  int restarts = 0, refusals = 0;
  do {
    ++j;
    const std::string listBefore = status.sErrMsg;
    try {
      if (SubcTreated && (G.dblReuseRPP < 0 || j <= 2)) {
        RateSubcoolingZone();
        mSc = mRef;
      } else if (!BrineAtSubcEnd) {
        // Co-current the brine leaves through the subcooling zone: the zone boundary lies the zone's
        // rise below the assumed outlet (at it without the zone). The zone kept from an earlier pass
        // keeps its rise, not its boundary; with the boundary held the condensing zone's difference
        // and heat would not follow the assumed outlet, and the calculated outlet would stay the same
        // distance from every assumed one.
        Tz = ToutA - riseSc;
      }
      RateCondensingZone();
      if (i == 1) BalanceBrine();
    } catch (const st::StatusStop&) {
      // A trial the zones refuse is no state: the iteration goes on from a trial nearer the inlet.
      if (i != 1 || ++refusals > kMaxOutletRefusals || !IsTrialRefusal(status.sErrMsg)) throw;
      status.lngErr = 0;
      status.sErrMsg = listBefore;
      --j;
      RefuseTrial(j);
      continue;
    }
    const double Qc = QcondK + Qsc;
    if (i == 1) {
      hAssumed(j) = ToutA;
      hQ(j) = Qc;
      hCalc(j) = ToutC;
      hDev(j) = (Qc - Q) * 100 / Q;
    }
    hDiff(j) = ToutC - ToutA;
    // The subcooling zone is rated in the first two passes only, with the flow of their assumed
    // outlets; where the flow of the outlet met differs so much that the zone's heat at it would
    // move the outlet by more than the tolerance, the zone belongs to the path from the start, not
    // to this state: the iteration starts again from the outlet met, with the flow there (its
    // first two passes rating the zone again). Twice at most: a third start would begin where the
    // second ended.
    const double scShift = SubcTreated && mSc > 0
                               ? vb::Div(std::abs((G.CondPhysProp.HliqBub - Hout) * (mRef - mSc)), rhoSc * x.wMV * cpSc)
                               : 0;
    const bool met = std::abs(hDiff(j)) < vb::Round(TolwTu, 3);
    if (met && scShift > TolwTu && restarts < kMaxOutletRestarts) {
      ++restarts;
      ToutA = (ToutA + ToutC) / 2;
      mRef = vb::Div((ToutA - wTi) * (Qcond + Qsc), ToutC - wTi) / (Hin - Hout);
      j = 0;
    } else if (met) {
      ToutA = (ToutA + ToutC) / 2;
      converged = true;
    } else {
      // The next assumed outlet is held below the refrigerant as the calculated one is: on an
      // oversized bundle the outlet approaches the condensing temperature, and a secant through
      // two iterations on the same side of the answer can reach past it, which would leave the
      // next mean temperature difference with a negative end.
      const double lastAssumed = ToutA;
      ToutA = engine.LimitBrineOutletTemperature(
          BrineAtSubcEnd, engine.NextBrineOutletEstimate(j, hCalc, hAssumed, hDiff, ToutC), ToutA, Tdew, Tbub);
      // It is held above the inlet too: where the calculated outlet rises faster than the assumed
      // one (a large bundle on a small flow), the secant reaches below the inlet, where the next
      // duty, and with it the refrigerant flow the zones are rated with, would be negative. It goes
      // halfway from the last assumed outlet to the inlet instead.
      if (!(ToutA > wTi)) ToutA = wTi + (lastAssumed - wTi) / 2;
      const double Qnext = vb::Div((ToutA - wTi) * (Qcond + Qsc), hCalc(j) - wTi);
      mRef = vb::Div(Qnext, Hin - Hout);
    }
  } while (!converged && j < kMaxOutletIterations);
  if (!converged) {
    if (std::abs(hDiff(kMaxOutletIterations)) > 2 * TolwTu || hDev(kMaxOutletIterations) * hDev(1) < 0)
      status.Block(st::AddWarning("", "W5034", vb::NotAvailable, vb::NotAvailable, 18));
    Warn("W0034", 18);
  }
}

// The subcooling zone: the heat the liquid gives from the bubble point to its outlet, and the
// number of flooded tubes that transfers it (damped substitution, the pool height following).
void CondenserRating::RateSubcoolingZone() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  const double wTi = x.wTi, wMV = x.wMV, L = x.L;
  const CondTubeData& tube = x.tube;
  Qsc = (G.CondPhysProp.HliqBub - Hout) * mRef;
  const double rise = vb::Div(Qsc, rhoSc * wMV * cpSc);
  riseSc = rise;
  if (BrineAtSubcEnd) {
    Tz = rise + wTi;
    TmSc = (wTi + Tz) / 2;
    double ta = Tbub - Tz, tb = Tliq - wTi;
    DTMLsc = engine.CalculateDTML(ta, tb, lngErr, sErrMsg);
  } else {
    Tz = ToutA - rise;
    TmSc = (ToutA + Tz) / 2;
    double ta = Tbub - Tz, tb = Tliq - ToutA;
    DTMLsc = engine.CalculateDTML(ta, tb, lngErr, sErrMsg);
  }
  status.Check();
  NTsc = NTsc0;
  poolAngle = angle0;
  poolArea = area0;
  for (int n = 1;; ++n) {
    if (n > kMaxSubcIterations)
      vb::Raise(kErrSubcNotConverged, "Flooded tube count of the subcooling zone not converged after " +
                                          std::to_string(kMaxSubcIterations) + " iterations");
    alfaEsc = CalculateALFAEsubc(mRef, poolAngle, poolArea, NTsc, x.tube.Outside, x.shell.DIshell, vLiq, lngErr,
                                 sErrMsg);
    status.Check();
    double vel = 0;
    alfaIsc = CalculateALFAI(x.flags.FlagALFAI, tube.SintM, wMV, x.shell.NTUBES, x.NPASSES, TmSc, TmSc, x.tube.Inside,
                             L, x.brine, vel, lngErr, sErrMsg);
    status.Check();
    Ksc = Overall(alfaIsc, alfaEsc);
    const double NTreq = vb::Div(vb::Div(Qsc, Ksc * DTMLsc), L * tube.SextM);
    if (NTreq > NTavail)
      status.Block(st::AddWarning("", "W5014", vb::Format(NTreq, "0.0"), vb::Format(NTavail, "0.0"), 18));
    if (std::abs(NTsc - NTreq) / NTreq < 0.05) {
      NTsc = NTreq;
      Ssc = x.Surface(NTsc);
      break;
    }
    NTsc = (NTsc + NTreq) / 2;
    poolH = CalculateLiquidHeight(lines, NTsc, x.tube.Outside.Dtip, HL1, x.shell.VTubePitch, lngErr, sErrMsg);
    status.Check();
    InitializeSubcParameters(poolH, x.shell.DIshell, poolAngle, poolArea, lngErr, sErrMsg);
    status.Check();
  }
}

// The condensing zone on the tubes the pool leaves free: its mean difference with the T factor and
// the superheat factor, the coefficient from the tube-wall iteration, and the heat it transfers
// (in the first pass at most just below what the brine can take).
void CondenserRating::RateCondensingZone() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  const double wTi = x.wTi;
  NTcond = x.shell.NTUBES - NTsc;
  Scon = x.Surface(NTcond);
  if (BrineAtSubcEnd) {
    double ta = Tbub - Tz, tb = Tdew - ToutA;
    DTML = engine.CalculateDTML(ta, tb, lngErr, sErrMsg);
    status.Check();
    F = st::Get_TFactor(x.flags.FlowCode, Tz, ToutA, Tdew, Tbub, lngErr, sErrMsg);
  } else {
    double ta = Tbub - Tz, tb = Tdew - wTi;
    DTML = engine.CalculateDTML(ta, tb, lngErr, sErrMsg);
    status.Check();
    F = st::Get_TFactor(x.flags.FlowCode, wTi, Tz, Tdew, Tbub, lngErr, sErrMsg);
  }
  status.Check();
  // (the brine's properties at the mean to the entered outlet in the passes of the search; in the
  // first, which rates the model alone, at the mean to its start: with the entered one's they moved
  // block A within a flat balance co-current by 0.07 K)
  const double tProp = (wTi + (i == 1 ? FirstPassStart() : x.wTu)) / 2;
  const double QCmax = engine.GetQCmax(BrineAtSubcEnd, x.wMV, Tliq, Tdew, Tz, wTi, tProp, x.brineCode, x.brine,
                                       lngErr, sErrMsg);
  status.Check();
  DTMLcond = F * DTML * FDTMLsuph;
  dTe = dTi = DTMLcond / 2;
  CondensingWall(BrineAtSubcEnd ? (ToutA + Tz) / 2 : (wTi + Tz) / 2);
  QcondK = vb::Checked(Kcond * Scon * DTMLcond);
  Qcond = (i == 1 && !(QcondK < QCmax)) ? 0.999 * QCmax : QcondK;
}

// Tube wall: the film drops split the mean difference in proportion to the film resistances.
void CondenserRating::CondensingWall(double TmCond) {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  const CondTubeData& tube = x.tube;
  int k = 0;
  bool wallConverged = false;
  TubeSideBulk bulk;  // the brine at TmCond, read once for the loop
  do {
    ++k;
    const double alfaE = CalculateALFAE(x.flags, Pin, mRef, dTe, x.tube.Outside, tube.CONDUCTIVITY, x.shell.DIshell,
                                        NTcond, tube.SextM, XTCoefficient, RBell, lngErr, sErrMsg);
    status.Check();
    AlfaCond = Get_ALFAE_MeanOnTubes(alfaE, x.shell.NTALIGNED, Gamma - 1, rowFactor, lngErr, sErrMsg);
    status.Check();
    double Tw = TmCond + dTi;
    if (newer) {
      CheckBrineBoiling(vb::CSng(Tw), x.brineCode, vb::CSng(x.conc), NA, x.NPASSES, 0, lngErr, sErrMsg, 0, 0);
      status.Check();
      // The tube-side correlations hold for liquid water: the wall is taken at most at 99 degC.
      if (Tw > 99) Tw = 99;
    }
    double vel = 0;
    AlfaI = CalculateALFAI(x.flags.FlagALFAI, tube.SintM, x.wMV, x.shell.NTUBES, x.NPASSES, TmCond, Tw, x.tube.Inside,
                           x.L, x.brine, vel, lngErr, sErrMsg, &bulk);
    status.Check();
    Kcond = Overall(AlfaI, AlfaCond) * x.CorrFactorQ * x.nozzleFactor * SeriesFactor1 * SeriesFactor2;
    const double dTeNew = vb::Div(DTMLcond * Kcond, AlfaCond);
    const double dTiNew = vb::Div(DTMLcond * Kcond * SR, AlfaI);
    wallConverged = std::abs(dTeNew - dTe) < x.limits.TolWallT && std::abs(dTiNew - dTi) < x.limits.TolWallT;
    dTe = dTeNew;
    dTi = dTiNew;
  } while (!wallConverged && k < kMaxWallIterations);
  if (k >= kMaxWallIterations) Warn("W0035", 18);
}

// The first pass's assumed outlet and refrigerant flow, from the model's temperatures alone: halfway
// from the inlet to the refrigerant temperature the brine cannot pass at the end where it leaves
// (the dew point counter-current; co-current the liquid leaving the subcooling zone, or the bubble
// point without that zone), with the refrigerant flow that carries the heat the brine takes to it.
void CondenserRating::StartFirstPass() {
  const double wTi = x.wTi;
  ToutA = ToutC = FirstPassStart();
  const double perK = engine.GetBrineCapacityRate(st::kTubeSide, x.wMV, (wTi + ToutA) / 2, x.brine);
  mRef = vb::Div(perK * (ToutA - wTi), Hin - Hout);
}

// The refrigerant temperature the brine outlet stays below, degC (see StartFirstPass).
double CondenserRating::OutletCeiling() const {
  if (BrineAtSubcEnd) return Tdew;
  return SubcTreated ? Tliq : Tbub;
}

// Whether a trial's stop is one the zones give an assumed outlet beyond what the model can reach: a
// terminal temperature difference of a zone that is not positive (W5004, W5005), or more flooded
// tubes than the lines hold at the trial's refrigerant flow (W5014).
bool CondenserRating::IsTrialRefusal(const std::string& list) {
  for (const char* code : {"W5004_", "W5005_", "W5014_"})
    if (list.rfind(code, 0) == 0) return true;
  return false;
}

// The next trial after a refused one: halfway back to the last trial the zones rated (to the inlet
// before any), with the refrigerant flow scaled to the heat the brine takes to it. `rated` is the
// count of trials rated.
void CondenserRating::RefuseTrial(int rated) {
  const double wTi = x.wTi, refused = ToutA;
  const double back = rated >= 1 ? hAssumed(rated) : wTi;
  ToutA = (back + refused) / 2;
  mRef *= vb::Div(ToutA - wTi, refused - wTi);
}

void CondenserRating::BalanceBrine() {
  vb::Integer iCase = 2, iSide = 2;
  vb::Single ro = vb::CSng(x.brine.RhoLiq), cp = vb::CSng(x.brine.CpLiq);
  const double tStart = BrineAtSubcEnd ? Tz : x.wTi;
  const double tOut = engine.BalanceBrineSide(iCase, ro, cp, x.brineCode, vb::CSng(tStart), vb::NotAvailable,
                                              vb::CSng(x.wMV), vb::CSng(Qcond), iSide, status.lngErr, status.sErrMsg);
  status.Check();
  ToutC = BrineAtSubcEnd ? tOut : ToutA - Tz + tOut;
  ToutC = engine.LimitBrineOutletTemperature(BrineAtSubcEnd, ToutC, ToutA, Tdew, Tbub);
}

}  // namespace pelna
