// The outer passes of the heat-pump condenser rating: at one dew temperature the outlet-temperature
// iteration over the desuperheating zone and the condensing zone with its wall iteration, block A
// after the first pass, and the search of the dew temperature that meets the required duty.
#include <algorithm>
#include <cmath>
#include <optional>

#include "CondRating.h"
#include "DewSearch.h"
#include "RefrigerantSets.h"
#include "cSTEvapInside.h"
#include "engine_common/MORVI_mALFAE.h"
#include "engine_common/MORVI_mALFAIcon.h"
#include "engine_common/MORVI_mCheckRating.h"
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
namespace O = EvapRatingOut;
constexpr double kTwoPi = 6.2831852;  // the product's rounded 2 pi of the wall resistance
constexpr vb::Long kNoUnit = 18;
namespace K = EvapRatingCheck;
// A pass within this of a limit of the dew temperature was rated at that limit, K.
constexpr double kDewAtLimit = 1e-3;
}  // namespace

void CondRating::OuterPasses() {
  for (pass = 1;; ++pass) {
    if (!StartPass()) {
      --pass;  // the search ended on the pass before, the state block B reports
      break;
    }
    OutletIterationInput in;
    in.Q = Q;
    in.wTi = wTi;
    in.wTu = wTu;
    in.wMV = wMV;
    in.brineCode = brineCode;
    in.TolwTu = TolwTu;
    in.balance = pass == 1;  // the search passes hold the entered outlet temperature
    in.endRule = OutletEndRule::StopUnlessSettled;
    in.wTuMax = refData.TinVap;  // the secondary fluid leaves below the entering vapour
    const OutletLimit belowLiquid = [&](double computed, double assumed) {
      // Co-current, the secondary fluid leaves beside the liquid: it cannot leave hotter than the end
      // of condensation.
      const double tEnd = DZ(desup::TbubOut);
      if (!counterCurrent && computed >= tEnd) return tEnd - std::abs(tEnd - assumed) / 2;
      return computed;
    };
    // A trial outlet whose zones stop with a check lies above the balance (its duty would heat the
    // secondary fluid past the dew temperature by the latent heat alone, W5531, or leave no dry zone
    // more than 1 K above the dew temperature, W5551): the search refuses it and looks below it.
    const OutletEvaluation evaluate = [&](int, double assumed) -> std::optional<double> { return Evaluate(assumed); };
    // Where the model's duty jumps across the balance, block A reports the side of the jump nearer
    // its balance (W0562) and its final check judges it. Where no outlet balances otherwise (the
    // evaluations run out) the rating stops; block A reports the last evaluation first, and the
    // checks of that state (its vapour velocity) stop it before W5555 does.
    in.reportUnsettled = [&](const OutletIterationResult& r) {
      if (pass != 1) return;
      EndPass(r);
      CheckVelocityOf(O::rVel);
    };
    const vb::Long errBefore = status.lngErr;
    const std::string listBefore = status.sErrMsg;
    try {
      EndPass(IterateOutletTemperature(engine, in, sec, status, evaluate, belowLiquid));
    } catch (const st::StatusStop&) {
      if (pass == 1) StopWhereNoOutletIsAState();
      if (!IsDryZoneRefusal(status.sErrMsg)) throw;
      // The pass is no state of the model: its stop and its warnings are undone.
      status.lngErr = errBefore;
      status.sErrMsg = listBefore;
      if (RefusedSearchPass()) break;
      continue;
    }
    lastRatedDew = Tdew;
    if (EndOfSearchPass()) break;
  }
}

// The first pass's outlet iteration found no outlet the model rates: every trial the zones refused
// ended with the dry zone's refusal, the wall still dry within 1 K of the dew temperature (W5551)
// or a dry zone longer than one tube (W5530). On a flow far below the shell's the vapour's
// coefficient is so small that the superheat cannot be taken off in a dry zone the tubes hold,
// whatever outlet is assumed: the duty is too small for the model. W5584 says so, quoting the
// entered duty (the output's duty slot); the trial's own figures belong to no block. Any other stop
// stands as it is.
void CondRating::StopWhereNoOutletIsAState() const {
  const std::string& list = status.sErrMsg;
  if (list.rfind("W5551_", 0) != 0 && list.rfind("W5530_", 0) != 0) return;
  constexpr vb::Long kCapacity = 41;
  BlockWith(st::AddWarning("", "W5584", st::Figure(Q, 0), vb::NotAvailable, kCapacity));
}

// A search pass whose dry zone would need a whole tube length (W5530) at the entered outlet: the
// dry zone grows with the refrigerant flow of the required duty and with the approach of the
// secondary fluid to the dew temperature, so that the refusal belongs to the pass's dew temperature,
// not to the model. (The first pass's trials have their own refusals inside the outlet iteration.)
bool CondRating::IsDryZoneRefusal(const std::string& list) const {
  return pass > 1 && list.rfind("W5530_", 0) == 0;
}

// A search pass the dry zone refused. Its deviation counts as infinitely far, so that the
// interpolation of later passes reads the rated passes alone, and the next pass rates halfway back
// to the dew temperature last rated. Where that lies within kDewResolution of it, or no pass is left,
// the duty needs a dew temperature at which the dry zone does not fit in the tubes: the search rates
// the pass last rated once more (dryRerate) and ends on it, block B reporting it with W5586 quoting
// the duty and that block's capacity (EndOfSearchPass). Where that pass is refused too (the entered
// dew temperature, which the first pass rated at its balanced outlet, not the entered one), no pass of
// the search is a state: the rating stops with W5586 quoting block A's capacity, block B not written.
// True when the search ends here.
bool CondRating::RefusedSearchPass() {
  sTdew(pass) = Tdew;
  sDev(pass) = std::numeric_limits<double>::infinity();
  sEst(pass) = lastRatedDew;
  sQ(pass) = NA;
  constexpr vb::Long kCapacity = 41;
  if (dryRerate) BlockWith(st::AddWarning("", "W5586", st::Figure(Q, 0), st::Figure(a.Out(O::QCalc), 0), kCapacity));
  const double back = (Tdew + lastRatedDew) / 2;
  if (std::abs(back - lastRatedDew) <= kDewResolution || pass >= kMaxCondOuterPasses) {
    Tdew = lastRatedDew;
    dryRerate = true;
  } else {
    Tdew = back;
  }
  return false;
}

// The pass's state from the last evaluation of its outlet iteration; block A after the first pass.
void CondRating::EndPass(const OutletIterationResult& r) {
  tOut = r.computed;
  passDuty = Qk;
  if (pass == 1) WriteBlockA();
}

// The refrigerant set of a search pass at its dew temperature; the inlet vapour of the pass. False
// when the search ends on the pass before instead (its state is block B's, its stop pending).
bool CondRating::StartPass() {
  refData.TinVap = Tdew + rDTsuph;
  if (pass == 1) return true;
  // A dew temperature whose set lies beyond the refrigerant's tables (the component refuses it) is
  // not rated: the highest dew temperature below it that the tables hold is found by halving from
  // the pass before, and the model is rated there once. A pass already there ends the search with
  // W5556 on itself.
  const std::string before = status.sErrMsg;
  const st::FluidProperties ratedSet = ref;
  const auto setAt = [&](double tdew) {
    CondensingSetAt(tdew, rDTsuph, rDTsubc, kCondReferencePressure, 0, 0, ref, status.lngErr, status.sErrMsg,
                    searchMode);
    if (status.lngErr != st::kPhysPropInvalidProperty) return true;
    status.lngErr = 0;
    status.sErrMsg = before;
    return false;
  };
  if (!setAt(Tdew)) {
    const double rated = sTdew(pass - 1);
    double held = rated;
    fluidTop = std::min(fluidTop, Tdew);
    while (fluidTop - held > kDewAtLimit) {
      const double mid = (held + fluidTop) / 2;
      (setAt(mid) ? held : fluidTop) = mid;
    }
    if (held - rated <= kDewAtLimit) {
      ref = ratedSet;
      Tdew = rated;
      limitStop = FluidTopStop(rated);
      return false;
    }
    Tdew = held;
    setAt(Tdew);
  }
  Check();
  KeepLiquidBesideTheSecondary(setAt);
  TakeRefrigerantValues();
  refData.TinVap = Tdew + rDTsuph;
  if (newer) {  // the warnings of the first pass give way to those of the search
    status.lngErr = 0;
    status.sErrMsg.clear();
  }
  return true;
}

// One evaluation at the assumed outlet temperature: the shell side at the mean secondary
// temperature, the desuperheating zone, the condensing zone; returns the duty of both zones. The
// refrigerant flow, and with it the coefficients in the tubes, follows from the duty estimate: in the
// first pass the duty the secondary fluid carries to the assumed outlet, so that the evaluation's
// duty depends on the assumed outlet alone; in the search, whose outlet is the entered one, the
// required duty.
double CondRating::Evaluate(double assumed) {
  lastAssumed = assumed;
  const double Tm = (wTi + assumed) / 2;
  alfaE = st::Get_ALFAE(G, sw.FlagALFAE, wMV, static_cast<double>(brineCode), sec, Tm, Tm, 1.0, NPBRINE, sw.Layout,
                        finned, tube, pitch, shell, baffles, factors, status.lngErr, status.sErrMsg);
  Check();
  const double dutyEstimate = pass == 1 ? sec.RhoSec * wMV * sec.CpSec * (assumed - wTi) : Q;
  lastDutyEstimate = dutyEstimate;
  // Wall, shell-side film and the fouling above the clean minimum, per external surface.
  Ke = vb::Div(1, vb::Div(tube.SextM, kTwoPi * tube.Conductivity) * vb::Log(vb::Div(tube.Do, fin.DItip)) +
                      vb::Div(1, alfaE) + foulingExcess);
  const double connections[2] = {refout, refin};  // the vapour enters where the evaporator's gas leaves
  engine.Calculate_Desuperheating(dutyEstimate, assumed, wTi, wMV, sec, alfaE, foulingExcess, refData, bendRatio, Ke,
                                  FoulingInt, sRatio, pitch.Pitch, counterCurrent, FFenhI, EvapCalcParam2, ref, tube,
                                  shell, connections, sw, DZ, status.lngErr, status.sErrMsg);
  Check();
  CondensingZone(assumed);
  WallIteration();
  Qc = K * DZ(desup::Ac) * dT;
  Qk = Qc + DZ(desup::Qd);
  return Qk;
}

void CondRating::CondensingEnds(double assumed, double& t1, double& t2) const {
  t1 = counterCurrent ? wTi : DZ(desup::tSecBoundary);
  t2 = counterCurrent ? DZ(desup::tSecBoundary) : assumed;
}

// The condensing zone between the start (DZ 3) and the end of condensation (DZ 4): its logarithmic
// mean difference against the secondary fluid, F, and the effective difference.
void CondRating::CondensingZone(double assumed) {
  const double tStart = DZ(desup::TdewDry), tEnd = DZ(desup::TbubOut);
  double d1 = tStart - DZ(desup::tSecBoundary);
  double d2 = tEnd - (counterCurrent ? wTi : assumed);
  LMTD = engine.CalculateDTML(d1, d2, status.lngErr, status.sErrMsg);
  Check();
  double t1 = 0, t2 = 0;
  CondensingEnds(assumed, t1, t2);
  F = st::Get_TFactor(arrangement, t1, t2, tStart, tEnd, status.lngErr, status.sErrMsg);
  Check();
  dT = F * LMTD;
}

// The wall between the condensing film and the secondary fluid, iterated on the film's share of
// the effective difference; K referred to the internal surface.
void CondRating::WallIteration() {
  film = dT / 2;
  int j = 0;
  bool converged = false;
  do {
    ++j;
    alfaI = st::Calculate_ALFAIcon(DZ(desup::G), 1.0, 0.0, NA, NIntervalsAlfaI, NA, film, tube.SintM, fin, sw, ref,
                                   DZ(desup::Lc), status.lngErr, status.sErrMsg);
    Check();
    K = vb::Div(CorrFactor, vb::Div(1, alfaI) + FoulingInt + vb::Div(SiSe, Ke));
    const double next = vb::Div(dT * K, alfaI);
    converged = std::abs(next - film) < TolWallT;
    film = next;
  } while (!converged && j < kMaxCondWallIterations);
  if (j == kMaxCondWallIterations) Warn("W0542", kNoUnit);
}

// The zone quantities of one block (offset 0 block A, kMatchOffset block B) from the last evaluation.
void CondRating::PutZones(int off) {
  const auto put = [&](int slot, double v) { a.Put(slot + off, v); };
  using namespace desup;
  put(O::Res14, DZ(Qd));
  put(O::Res15, DZ(desup::Kd));
  put(O::Res16, DZ(desup::DTML));
  put(O::Res17, DZ(Ad));
  put(O::Res18, DZ(Ld));
  put(O::Res19, DZ(tSecBoundary));
  put(O::Res20, alfaE);
  put(O::Res21, DZ(AlphaVap));
  put(O::wTuCalc, tOut);
  put(O::Res23, (wTi + a.Out(O::wTuCalc + off)) / 2);
  put(O::Res24, dT);
  put(O::TFactor, F);
  put(O::Res26, a.Out(O::Res23 + off) + a.Out(O::Res24 + off) - film);
  put(O::Res39, DZ(DPd));
  put(O::Res40, DZ(DPshFirst + 0));  // friction
  put(O::Res41, DZ(DPshFirst + 1));  // entrance
  put(O::Res42, DZ(DPshFirst + 2));  // inlet connection
  put(O::Res43, DZ(DPshFirst + 5));  // its velocity
  put(O::Res44, DZ(DPshFirst + 4));  // its Reynolds number
  put(O::Res45, DZ(DPc));
  // Inlet and outlet losses, U-bends, header turns and the inlet-nozzle loss of the two-phase drop.
  put(O::Res46, DZ(DP2phFirst + 5) + DZ(DP2phFirst + 6) + DZ(DP2phFirst + 7) + DZ(DP2phFirst + 8) +
                    DZ(DP2phFirst + 11));
  put(O::Res47, DZ(DP2phFirst + 9));   // friction
  put(O::Res48, DZ(DP2phFirst + 10));  // acceleration
  put(O::Res49, DZ(DP2phFirst + 0));
  put(O::Res50, DZ(DP2phFirst + 1));
  put(O::Res51, DZ(DP2phFirst + 2));
  put(O::rDP, DZ(DPd) + DZ(DPc));
  put(O::ALFAE, alfaE);
  put(O::ALFAI, alfaI);
  put(O::CorrHeatFlux, DZ(desup::Tx));
  put(O::Res56, K);
  put(O::Res57, DZ(Ac));
  put(O::Res58, Qc);
  put(O::rXi, DZ(TdewDry));
  put(O::rTstart, off == 0 ? std::min(DZ(TbubOut), Tdew) : DZ(TbubOut));
  put(O::rTdew, Tdew);
  put(O::QCalc, Qc + DZ(Qd));
  put(O::Res63, (Qc + DZ(Qd) - Q) * 100 / Q);
}

CondRating::ModelEnds CondRating::EndsAt(double outlet) const {
  return ModelEnds{DZ(desup::TdewDry), outlet, DZ(desup::TbubOut)};
}

// Counter-current the start of condensation lies beside the outlet and its end beside the inlet;
// co-current the other way round.
bool CondRating::MeanFormed(const ModelEnds& e) const {
  const double beside = counterCurrent ? e.tStart - e.outlet : e.tEnd - e.outlet;
  const double other = counterCurrent ? e.tEnd - wTi : e.tStart - wTi;
  return beside > 0 && other > 0;
}

// Block A, the state reported, has no mean difference: at one end of the model the refrigerant
// does not lie above the secondary fluid it faces (a small flow heated above the start of
// condensation by the dry zone alone, or the end of condensation not above the inlet). W5585 quotes
// the refrigerant's and the secondary fluid's temperature at that end, both block A's slots (the
// start of condensation and the outlet, or the end of condensation and the inlet), and says which
// entry to change.
void CondRating::StopWithoutMean(const ModelEnds& e) const {
  const double refBeside = counterCurrent ? e.tStart : e.tEnd;
  const double refOther = counterCurrent ? e.tEnd : e.tStart;
  const bool besideFails = !(refBeside - e.outlet > 0);
  constexpr vb::Long kTemperature = 1;
  BlockWith(st::AddWarning("", "W5585", st::Figure(besideFails ? refBeside : refOther),
                           st::Figure(besideFails ? e.outlet : wTi), kTemperature));
}

// Logarithmic mean difference of the whole model between the refrigerant's start and end of
// condensation and the secondary fluid's inlet and outlet.
double CondRating::ModelDTML(const ModelEnds& ends) {
  double dt1 = 0, dt2 = 0, ti = wTi, tStart = ends.tStart, tOutlet = ends.outlet, tEnd = ends.tEnd;
  bool cc = counterCurrent;
  engine.CalculateDT(cc, ti, tStart, tOutlet, tEnd, dt1, dt2, status.lngErr, status.sErrMsg);
  Check();
  const double dtml = engine.CalculateDTML(dt1, dt2, status.lngErr, status.sErrMsg);
  Check();
  return dtml;
}

// F of the condensing zone checked against its reachable range: in the first pass a warning, in the
// search a stop. The warnings gathered before stay in front of a W0803.
void CondRating::CheckTFactorAt(vb::Integer level) {
  double t1 = 0, t2 = 0;
  CondensingEnds(lastAssumed, t1, t2);
  KeepingEarlierWarnings([&] {
    st::CheckTFactor(level, arrangement, t1, t2, DZ(desup::TdewDry), DZ(desup::TbubOut), status.lngErr,
                     status.sErrMsg);
  });
}

// Block A: the rating at the entered dew temperature.
// A small secondary flow can balance above the start of condensation, heated there by the dry zone
// alone: the whole model's mean difference has a negative end and does not exist. Where block A is
// the state reported (no search) the rating stops with W5503 quoting that end; where the search goes
// on, block A is the state at the entered dew temperature, not the one the rating ends on (block B
// at the entered outlet, which the search keeps an approach below the dew temperature): its mean
// difference and mean coefficient are left not available, and the rating ends on block B's state
// (AfterOuterPasses stops with W5503 after all where the search is given up without block B).
void CondRating::WriteBlockA() {
  PutZones(0);
  const ModelEnds ends = EndsAt(a.Out(O::wTuCalc));
  blockAWithoutMean.reset();
  if (!noSearch && !MeanFormed(ends)) {
    blockAWithoutMean = ends;
  } else {
    if (!MeanFormed(ends)) StopWithoutMean(ends);
    const double dtml = ModelDTML(ends);
    a.Put(O::DTML, dtml);
    a.Put(O::K, st::CalculateKmean(a.Out(O::QCalc), DZ(desup::Ad) + DZ(desup::Ac), a.Out(O::DTML), status.lngErr,
                                   status.sErrMsg));
    Check();
  }
  a.Put(O::UserFluidCp, sec.CpSec);
  a.Put(O::UserFluidConductivity, sec.LambdaSec);
  a.Put(O::UserFluidDensity, sec.RhoSec);
  a.Put(O::UserFluidViscosity, sec.MuSec);
  a.Put(O::UserFluidFreezing, sec.Tfreeze);
  a.Put(O::rMFR, DZ(desup::mRef));
  a.Put(O::rG, DZ(desup::G));
  a.Put(O::rVel, vb::Div(DZ(desup::G), ref.RhoVap));
  a.Put(O::Pdew, ref.Pcond);
  blockADrop = RefrigerantDrop();
  blockAFlowGap = FlowGap(a.Out(O::wTuCalc), blockADrop, false);
  blockALiquid = refData.ToutLiq;
  // Co-current, the secondary fluid leaves beside the subcooled liquid: warn when it is not colder.
  const double liquid = DZ(desup::TbubOut) - rDTsubc;
  if (!counterCurrent && !(liquid > a.Out(O::wTuCalc))) {
    status.sErrMsg = st::AddWarning(status.sErrMsg, "W0546", st::Figure(rDTsubc),
                                    st::Figure(DZ(desup::TbubOut) - a.Out(O::wTuCalc)), 0);
  }
  CheckBlockA();
}

// The next dew temperature of the search inside the condensing temperatures the series allows (check
// slots 10 and 11, an inlet vapour not above slot 13, counter-current a dew temperature at least slot
// 12 above the secondary outlet, co-current one whose liquid leaves warmer than the secondary outlet:
// the subcooled liquid, and the bubble point at least slot 12 above it; counter-current also one
// whose subcooled liquid leaves warmer than the secondary inlet): beyond a limit the search
// rates the model at the limit once. Where the duty needs more (or less) than the model gives there,
// the search ends on that pass: block B reports it, and the rating stops with a code of the search's
// own for the limit (W5541, W5544, W5543, W5546, W5553, W5547), quoting the capacity block B reports and the
// duty, the two that show the shortfall. (The checks of the entered temperatures, W5016, W5021,
// W5015, W5011, W5570, quote an entered temperature outside the range; the limit rated is no such
// temperature.) The superheated vapour above the highest condensing temperature lies beyond the
// fluid tables too, so no search asks the property component for a state it has not. Returns
// nothing when the search ends here (limitStop holds the stop).
std::optional<double> CondRating::KeepDewInLimits(double next) {
  if (next >= fluidTop) {
    if (fluidTop - Tdew <= 2 * kDewAtLimit) {
      limitStop = FluidTopStop(Tdew);
      return std::nullopt;
    }
    return fluidTop - kDewAtLimit;  // the highest the tables hold, as found before
  }
  const double upper = std::min<double>(a.sngCheckValue(K::TdewMax), a.sngCheckValue(K::WallTempLT) - rDTsuph);
  bool liquid = false;
  const double lower = std::max<double>(a.sngCheckValue(K::TdewMin), LowestDewBesideTheOutlet(&liquid));
  if (next <= upper && next >= lower) return next;
  const double bound = next > upper ? upper : lower;
  // The first pass rated the balanced outlet, not the entered one the search holds: a dew temperature
  // entered at the limit is rated there once more as a pass of the search.
  if (pass == 1 || std::abs(Tdew - bound) > kDewAtLimit) return bound;
  const char* code = nullptr;
  if (next < lower && lower > a.sngCheckValue(K::TdewMin)) {
    code = !counterCurrent ? "W5547" : liquid ? "W5553" : "W5546";
  } else if (next < lower) {
    code = "W5543";
  } else if (upper < a.sngCheckValue(K::TdewMax)) {
    code = "W5544";
  } else {
    code = "W5541";
  }
  constexpr vb::Long kCapacity = 41;
  limitStop = st::AddWarning("", code, st::Figure(passDuty, 0), st::Figure(Q, 0), kCapacity);
  return std::nullopt;
}

// The lowest dew temperature the search may rate beside the secondary fluid's ends, with the glide
// of the pass's set. Counter-current: the smallest approach (check slot 12) above the outlet, the
// limit the entered temperatures are checked against (W5011), and, where the liquid leaves beside
// the inlet, a kelvin thousandth above the dew temperature whose subcooled liquid (the bubble point
// less the subcooling) reaches the inlet: a zeotrope of large glide at a small duty would otherwise
// be searched down to where its liquid leaves colder than the fluid that cools it, and the
// condensing zone's ends cross (W5577). Co-current, where the liquid leaves beside the outlet, a
// kelvin thousandth above the dew temperature whose subcooled liquid (the dew temperature less the
// subcooling) or whose bubble point less the smallest approach (the entered temperatures' W5570)
// reaches it. `liquid` tells whether the limit is the liquid's.
double CondRating::LowestDewBesideTheOutlet(bool* liquid) const {
  const double approach = a.sngCheckValue(K::MaxDiffTu);
  const double glide = ref.Tdew - ref.Tbub;
  if (counterCurrent) {
    const double beside = wTi + glide + rDTsubc + kDewAtLimit, close = wTu + approach;
    if (liquid) *liquid = beside > close;
    return std::max(beside, close);
  }
  if (liquid) *liquid = true;
  return wTu + std::max(rDTsubc, approach + glide) + kDewAtLimit;
}

// The liquid's limit of LowestDewBesideTheOutlet is taken with the glide of the pass before, but the
// glide of a zeotrope grows as it condenses lower (R455A's by some 0.1 K per kelvin of dew
// temperature): a search that steps several kelvin down to the limit of a set at a higher dew
// temperature lands below the limit of its own set, where the subcooled liquid leaves colder than
// the secondary inlet, the bubble point of the zones' outlet pressure below it, and the condensing
// zone's ends cross (W5577; R455A stepping from 57.70 to 53.26 degC, its bubble point 43.18 degC
// against an inlet of 43.32 degC). A pass whose own set lies below its limit is moved up to the
// limit: between this dew temperature and the pass before (which kept to its own limit), the one
// that lies at most kDewAtLimit above the limit of its own set, found by regula falsi (Illinois) on
// that excess, which rises with the dew temperature as the liquid does (about 0.9 K per kelvin).
// From there the search goes on, or stops with W5553 when the duty needs a lower dew temperature
// still. Only a pass below its limit asks for more sets; the set at Tdew is the last one taken.
void CondRating::KeepLiquidBesideTheSecondary(const std::function<bool(double)>& setAt) {
  bool liquid = false;
  const auto excess = [&](double t) {  // of the dew temperature t over the limit of its own set, K
    if (!setAt(t)) return -std::numeric_limits<double>::infinity();
    return t - LowestDewBesideTheOutlet(&liquid);
  };
  double lo = Tdew, eLo = Tdew - LowestDewBesideTheOutlet(&liquid);
  if (!(eLo < 0) || !liquid || pass < 2) return;
  double hi = sTdew(pass - 1), eHi = excess(hi);
  if (!(hi > lo) || !(eHi >= 0)) {
    setAt(Tdew);  // no bracket of the limit: the pass stays where the search put it
    return;
  }
  double t = hi, e = eHi;
  int kept = 0;  // which end stayed at the last step: -1 the lower, +1 the upper
  constexpr int kMaxSteps = 40;
  for (int step = 1; step <= kMaxSteps && !(e >= 0 && e <= kDewAtLimit); ++step) {
    t = (lo * eHi - hi * eLo) / (eHi - eLo);
    if (!(t > lo && t < hi)) t = (lo + hi) / 2;
    e = excess(t);
    if (e >= 0) {
      hi = t, eHi = e;
      if (kept == 1) eLo /= 2;
      kept = 1;
    } else {
      lo = t, eLo = e;
      if (kept == -1) eHi /= 2;
      kept = -1;
    }
  }
  Tdew = hi;
  if (t != hi) setAt(Tdew);
}

// The model rated at the highest dew temperature the refrigerant's tables hold (`rated`) still gives
// less than the duty: W5556 with that dew temperature.
std::string CondRating::FluidTopStop(double rated) const {
  return st::AddWarning("", "W5556", st::Figure(rated), vb::NotAvailable, 1);
}

// The next dew temperature where the interpolation creeps (the last passes fell on one side of the
// duty, PassesOnOneSide): the one inside the bracket at which the whole model meets the duty on the
// conductance of the last pass, the capacity taken as that conductance times F and the logarithmic
// mean difference of the refrigerant's dew and bubble temperatures (the pass's glide) against the
// secondary fluid's inlet and outlet. The capacity bends with those two: close to the outlet F of a
// shell with two or more tube passes falls towards its limit with an infinite slope, and across a
// bracket there the capacity can change tenfold, while the conductance changes by a few per cent;
// an interpolation of the deviations keeps one end and creeps from the other, and halving the
// bracket narrows it too slowly for the passes there are. The middle of the bracket where that
// capacity does not cross the duty inside it. degC.
double CondRating::DewOnThePassConductance() const {
  const DewBracket b = BracketOfSearch(2, pass, sDev);
  const double glide = ref.Tdew - ref.Tbub;
  const auto shape = [&](double t) {  // F x the logarithmic mean at dew temperature t, K
    const double d1 = counterCurrent ? t - wTu : t - wTi, d2 = counterCurrent ? t - glide - wTi : t - glide - wTu;
    if (!(d1 > 0 && d2 > 0)) return 0.0;
    const double mean = std::abs(d1 - d2) < 1e-9 ? d1 : (d1 - d2) / std::log(d1 / d2);
    vb::Long err = 0;
    std::string list;
    const double f = st::Get_TFactor(arrangement, wTi, wTu, t, t - glide, err, list);
    return err == 0 ? f * mean : 0.0;
  };
  double lo = std::min(sTdew(b.above), sTdew(b.below)), hi = std::max(sTdew(b.above), sTdew(b.below));
  const double middle = (lo + hi) / 2;
  const double passShape = shape(Tdew);
  if (!(passShape > 0)) return middle;
  const double conductance = passDuty / passShape;  // W/K
  const auto excess = [&](double t) { return conductance * shape(t) - Q; };
  double eLo = excess(lo), eHi = excess(hi);
  if (!(eLo < 0 && eHi > 0)) return middle;
  for (int k = 0; k < 60 && hi - lo > 1e-7; ++k) {
    const double t = (lo + hi) / 2;
    (excess(t) < 0 ? lo : hi) = t;
  }
  return (lo + hi) / 2;
}

// The end of an outer pass: the test of the duty, the next dew temperature and the co-current limit.
// True when the outer passes end here.
bool CondRating::EndOfSearchPass() {
  if (noSearch) return true;
  const double dev = (passDuty - Q) * 100 / Q;
  // The search finds the dew temperature at which the model meets the duty with the secondary fluid
  // leaving at the entered outlet. The first pass rates the outlet its own duty balances: it ends
  // the search only where that outlet is the entered one within the outlet tolerance. Elsewhere its
  // duty meeting the required one is a state at another outlet, which a search entered at another
  // dew temperature would not find (it holds the entered outlet from its second pass on): the same
  // duty rated a kelvin apart from two starts.
  const bool passAtEnteredOutlet = pass > 1 || std::abs(tOut - wTu) <= std::max(TolwTu, 0.0);
  if (std::abs(dev) <= TolTdew && passAtEnteredOutlet) return true;
  if (dryRerate) {
    // The pass last rated, rated again after the dry zone refused the way on (RefusedSearchPass).
    constexpr vb::Long kCapacity = 41;
    limitStop = st::AddWarning("", "W5586", st::Figure(Q, 0), st::Figure(passDuty, 0), kCapacity);
    return true;
  }
  const double A = DZ(desup::Ad) + DZ(desup::Ac);
  const double Tbub = ref.Tbub;
  double d1 = counterCurrent ? Tdew - wTu : Tdew - wTi;
  double d2 = counterCurrent ? Tbub - wTi : Tbub - wTu;
  const double mean = engine.CalculateDTML(d1, d2, status.lngErr, status.sErrMsg);
  Check();
  const double Kx = vb::Div(passDuty, A * mean);
  const double estimate = st::Get_TcondFromLMTD(Q / A, Kx, wTi, wTu, Tdew, Tbub, counterCurrent);
  sTdew(pass) = Tdew;
  sDev(pass) = dev;
  sEst(pass) = estimate;
  sQ(pass) = passDuty;
  double interpolated = cSTEvapInside::InterpolateZeroCrossing(pass, sTdew, sDev, estimate);
  if (PassesOnOneSide(2, pass, sDev) >= 2) creeping = true;
  if (creeping && BracketOfSearch(2, pass, sDev).Closed()) interpolated = DewOnThePassConductance();
  const auto kept = KeepDewInLimits(interpolated);
  if (!kept) return true;  // the search ends on this pass, at a limit
  if (pass == kMaxCondOuterPasses) return true;
  Tdew = *kept;
  return false;
}

// The vapour entering less the liquid leaving at the outlet temperature and pressure the
// desuperheating zone of the last evaluation wrote back, J/kg: the enthalpies its refrigerant flow
// was found with (the liquid from the fluid's own fit where it has one, as the zone takes it).
// How far the refrigerant's heat of the last evaluation, its flow times the enthalpy drop `drop`
// (J/kg) at the outlet state the desuperheating zone settled on, may stand from the secondary
// fluid's heat to the block's `outlet` (degC), W. The zone found that flow for a duty estimate (the
// fluid's heat to the evaluation's assumed outlet in the first pass, the required duty in the
// search), with the liquid's enthalpy at the outlet pressure of its trial but one, and stopped once
// the pressure settled to its tolerance: near the critical point a settled pressure still moves the
// liquid's enthalpy by some tenths of a per cent of the drop (the zone's settling, measured here).
// In the first pass the estimate lies the fluid's heat between the assumed and the reported outlet
// from the heat the balance judges (within TolwTu of it where the outlet settled; on a jump of the
// model's duty, W0562, the residual of the side reported); in the search the estimate is the duty.
double CondRating::FlowGap(double outlet, double drop, bool blockB) {
  const double settling = std::abs(DZ(desup::mRef) * drop - lastDutyEstimate);
  if (pass > 1) return settling;
  return HeatPerKelvin(blockB) * std::abs(outlet - lastAssumed) + settling;
}

double CondRating::RefrigerantDrop() {
  double hLiquid = 0;
  if (G.boCASFluid) {
    hLiquid = st::GetPhysProp(G, st::PhysPropCode::EnthalpyLiq, vb::CSng(refData.ToutLiq), vb::CSng(refData.Pout),
                              st::kLiquidState, 2);
  } else {
    double t = vb::CSng(refData.ToutLiq);
    hLiquid = st::HLIQ_T(refCode, t, status.lngErr, status.sErrMsg);
    Check();
  }
  return ref.HVapIn - hLiquid;
}

}  // namespace morvi
