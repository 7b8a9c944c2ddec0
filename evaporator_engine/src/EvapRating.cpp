// The dry-expansion evaporator rating's driver and its steps before and after the dew-temperature
// search: the inputs, the refrigerant property set, the input checks, the model with its corrections
// and limits, the checks of the search's result with block B, and the shell-side pressure drops.
#include "EvapRating.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "RefrigerantSets.h"
#include "cSTEvapInside.h"
#include "engine_common/MORVI_mCheck.h"
#include "engine_common/MORVI_mCheckRating.h"
#include "engine_common/MORVI_mCorrection.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mPhysProp.h"
#include "engine_common/ST_mUtility.h"
#include "morvi/EvapSlots.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/math.h"

namespace morvi {

namespace {
constexpr double NA = vb::NotAvailableDbl;
constexpr vb::Integer kRefSide = 2;
namespace I = EvapRatingIn;
namespace K = EvapRatingCheck;
namespace O = EvapRatingOut;
// Ethylene and propylene glycol: their pressure-drop factor is corrected for concentration.
constexpr vb::Long kGlycolCodes[] = {14, 15};
constexpr vb::Long kNoUnit = 18;
// The warnings of the older policy that drop block B.
constexpr const char* kDropCodes[] = {"W0539", "W5545", "W5552", "W5583", "W0577", "W0578", "W0587"};
}  // namespace

EvapRating::EvapRating(cSTEvapInside& engine, bool newer, const st::RatingArrays& arrays,
                       const st::EngineStatus& status)
    : InsideRating(engine, arrays, status),
      newer(newer),
      SH(SuphZoneResult()),
      EV(DP2phResult()),
      hTrial(1, kMaxBalanceSteps),
      hBal(1, kMaxBalanceSteps),
      hQ(1, kMaxBalanceSteps),
      hDev(1, kMaxBalanceSteps),
      hDiff(1, kMaxBalanceSteps),
      hShare(1, kMaxBalanceSteps),
      sTdew(1, kMaxOuterPasses + 1),
      sDev(1, kMaxOuterPasses + 1),
      sEst(1, kMaxOuterPasses + 1),
      sQ(1, kMaxOuterPasses + 1) {}

void EvapRating::Run() {
  status.lngErr = 0;
  st::FillSingleArray(a.sngOUT, NA);
  st::InitBrineProperties(sec);
  ReadInputs();
  TakePropertySet();
  CheckInputs();
  PrepareModel();
  SearchDewTemperature();
  AfterSearch();
  ShellSidePressureDrops();
  CheckBlockB();
  engine.CopyInputsToOutput(true, a.sngIN, a.sngOUT);
}

void EvapRating::WarnValues(const char* code, double v1, double v2, vb::Long quantity) const {
  status.sErrMsg = st::AddWarning(status.sErrMsg, code, st::Figure(v1), st::Figure(v2), quantity);
}

// The duty, the fluids, the refrigerant states entered and the check values.
void EvapRating::ReadInputs() {
  const auto in = [&](int s) { return a.In(s); };
  ReadOperatingPoint();
  oilFraction = in(I::OilMassPct) / 100;
  if (!(oilFraction >= 0)) oilFraction = 0;
  OilViscosity = in(I::OilViscosity);
  rTdew = in(I::rTdew);
  rDTsuph = in(I::rDTsuph);
  rTcdew = in(I::rTcdew);
  rDTsubc = in(I::rDTsubc);
  Input22 = in(I::Input22);
  searchMode = vb::CInt(in(I::Mode35));
  if (G.dblReuseRPP < 0) searchMode = 1;
  FactorMaxDTsuph = a.Limit(K::FactorMaxDTsuph);
}

// The refrigerant set at the entered dew temperature: the kept set of the previous rating when the
// caller asks for reuse and the set holds this refrigerant at these states, computed otherwise.
void EvapRating::TakePropertySet() {
  const auto request = st::EvaporatingSetRecord(refCode, G.boCASFluid, rTdew, rDTsuph, rTcdew, rDTsubc, Input22, 0,
                                                0, 1);
  st::TakeKeptRefrigerantSet(G, request, G.dblReuseRPP, status.lngErr, [&](st::FluidProperties& rec) {
    rec.lngCode = refCode;
    EvaporatingSetAt(rTdew, rDTsuph, rTcdew, rDTsubc, Input22, 0, 0, rec, status.lngErr, status.sErrMsg, 1);
  });
  if (status.lngErr > 0 && status.lngErr != st::kBlockingCheck) EnteredTemperaturesBlocked();
  Check();
  ref = G.FluidProperties;
  TakeRefrigerantValues();
  PutDutyHeader();
}

// A property set the component refused (a temperature outside its tables) may come from entered
// temperatures that the input checks refuse: those checks are run then, with the dew temperature for
// the bubble temperature the set did not give (never below it, so that what they refuse they refuse
// at the true one too), and their message replaces the component's refusal.
void EvapRating::EnteredTemperaturesBlocked() {
  vb::Long lngErr = 0;
  std::string sErrMsg;
  const vb::Integer flow = st::Get_FlowArrangement(a.In(I::NPBRINE), a.In(I::NPRef));
  if (flow < 0) return;  // the checks' own order tells this one
  const bool cc = st::IsCounterCurrent(flow, a.In(I::FlowArrangement));
  st::CheckEvapTemperatures(wTi, wTu, rTdew, rTdew, rDTsubc, rDTsuph, rTcdew, a.sngCheckValue, cc ? -1 : 0, lngErr,
                            sErrMsg);
  if (lngErr != st::kBlockingCheck) return;
  status.lngErr = lngErr;
  status.sErrMsg = sErrMsg;
}

void EvapRating::TakeRefrigerantValues() {
  refData.rTdew = ref.Tdew;
  refData.rTbub = ref.Tbub;
  refData.rDTsuph = rDTsuph;
  refData.rDTsubc = rDTsubc;
  refData.rTcdew = rTcdew;
  refData.Xi = ref.Xi;
  refData.RefCode = refCode;
  refData.Pdew = ref.Pdew;
  refData.Hin = ref.Hin;
  refData.Hlv = ref.Hlv;
  refData.Hvap = ref.Hvap;
  refData.Hliq = ref.Hliq;
}

// The pass arrangement, the entered temperatures, freezing, the mean wall temperature and the flow.
void EvapRating::CheckInputs() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  const double passesRef = a.In(I::NPRef), passesBrine = a.In(I::NPBRINE);
  arrangement = st::Get_FlowArrangement(passesBrine, passesRef);
  if (arrangement < 0) BlockWith(st::AddWarning("", "W5526", vb::NotAvailable, vb::NotAvailable, kNoUnit));
  counterCurrent = st::IsCounterCurrent(arrangement, a.In(I::FlowArrangement));
  st::CheckEvapTemperatures(wTi, wTu, rTdew, ref.Tbub, rDTsubc, rDTsuph, rTcdew, a.sngCheckValue,
                            counterCurrent ? -1 : 0, lngErr, sErrMsg);
  Check();
  st::CheckFreezingPoint(((wTi + wTu) / 2 + rTdew) / 2, brineCode, brineConc, sec.Tfreeze, -1, lngErr, sErrMsg, 0, 0);
  Check();
  st::CheckMeanTemperature(wTu, rTdew, a.Limit(K::MinWallTemp), lngErr, sErrMsg);
  Check();
  // Oil return in a single pass is harder below 0 degC: a higher velocity is wanted there.
  if (newer && (rTdew + wTu) / 2 < 0 && passesRef == 1) lowVelLimit = 10;
  st::CheckMaxValue(wMV, WMAX, lngErr, sErrMsg);
  Check();
  if (newer) a.sngOUT(O::BrineMaxFlowRate) = a.sngCheckValue(K::WMAX);
  const double find = a.In(I::FindTdew);
  fixedOutlet = find < 0;
  noSearch = fixedOutlet || vb::Round(find, 3) == 0;
  searchAsked = !noSearch;
}

// The model, its corrections, the header of the output, the geometry checks and the shell-side
// geometry of the heat transfer.
void EvapRating::PrepareModel() {
  ReadModel(a.In(I::FlagALFAE), "W0540");
  sw.FlowArrangement = a.In(I::FlowArrangement);
  sw.iFlowArrangement = arrangement;
  SeriesFlag77 = a.In(I::SeriesFlag77);
  CorrFactor = CorrFactorEntered = a.In(I::CorrFactor);
  RefCorrFactor = newer ? a.In(I::RefCorrFactor) : 0;  // 0: the evaporation coefficient takes no factor
  if (newer && NPRef == 1 && (brineCode == kGlycolCodes[0] || brineCode == kGlycolCodes[1]))
    dpShell.DPFactor = st::Get_CorrTemperature38(dpShell.DPFactor, brineConc, 0, 0);

  const double nt = shell.Nt, ds = pitch.Ds;
  sizeCorr = st::Get_CorrProduct(nt, tube.LT, ds, vb::CSng(a.Limit(K::ExclSizeCorr)));
  vb::Single unusedFactor = 1;
  lowTCorr = st::Get_CorrLowTemp(nt, tube.LT, ds, rTdew, vb::CSng(a.Limit(K::ExclLowTCorr)), unusedFactor);

  PutModelHeader(rDTsuph, rDTsubc);
  a.Put(O::rTCbub, rTcdew);
  a.Put(O::InInput22, ref.Xi);
  a.Put(O::OilMass, oilFraction * 100);
  a.Put(O::OilViscosity, OilViscosity);

  CheckTubesAndFouling();

  // Small shells run slower vapour: the lowest velocity falls by 2 m/s, not below 0.25 m/s.
  lowestVel = MinVapVel;
  if (ds < 0.14) {
    lowestVel = MinVapVel - 2;
    if (lowestVel <= 0.25) lowestVel = 0.25;
    lowVelLimit = 4;
  }
  // The vapour velocity is checked on the states the rating reports, once their slots are written:
  // block A's (W5574/W5575, CheckVelocityOfBlockA) and block B's (W0577/W0578 with W5545,
  // AfterSearch). The required duty's vapour at the entered dew temperature is the state of no
  // block (block A carries its own duty, block B runs at another dew temperature): a duty whose
  // block B meets it inside the range is not stopped on it, and a search pass at the required duty
  // whose velocity only moves further out of the range ends the search on that pass.

  baffles.Lpl /= 2;  // the heat transfer sees the pass lanes at half their width
  ShellGeometryFor(sw.FlagALFAE);

  refData.NPRef = NPRef;
  secData = {wTi, wTu, wMV, brineCode, brineConc, 0, 0, NPBRINE};
  Tdew = lastRatedDew = rTdew;
  liquidDewLimit = LiquidDewLimit();
  setupWarnings = status.sErrMsg;
}

// The highest dew temperature at which the liquid before the valve still flashes as it expands: the
// evaporating refrigerant's bubble point there is the liquid's temperature (its condensing
// temperature less the subcooling), less kLiquidMargin, which keeps the set of a pass rated at the
// limit clear of the property data's rounding at a quality of 0. Above it the liquid would stay
// liquid (W5832), no state of the evaporator: the search holds below it as below TdewMax. No limit
// where the inlet quality is entered, or where the data hold no saturated liquid at that temperature
// (the entered set refuses such a liquid first).
double EvapRating::LiquidDewLimit() const {
  constexpr double kLiquidMargin = 0.02;  // K
  if (Input22 >= 0) return std::numeric_limits<double>::infinity();
  const double liquid = rTcdew - rDTsubc;
  try {
    const double p = st::GetPhysProp(G, st::PhysPropCode::SatPressure, vb::CSng(liquid), NA, st::kLiquidState,
                                     kRefSide);
    const double dew = st::GetPhysProp(G, st::PhysPropCode::SatTemperature, NA, p, st::kVapourState, kRefSide);
    return std::isfinite(dew) ? dew - kLiquidMargin : std::numeric_limits<double>::infinity();
  } catch (const vb::Error&) {
    return std::numeric_limits<double>::infinity();
  }
}

// The checks of the search's result and block B.
void EvapRating::AfterSearch() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  if (newer) sErrMsg = st::MergeWarnings(sErrMsg, setupWarnings);
  // Block A's freezing warnings head the list after a search, as they stand before the search's in
  // the older policy's single list: where the last pass warns with the same code (one entry a
  // code), the entry kept quotes block A's own temperature.
  if (newer && pass > 1 && !blockAFreezing.empty()) sErrMsg = st::MergeWarnings(blockAFreezing, sErrMsg);
  // Block A found no balanced state; the search went on from the entered dew temperature.
  if (unbalanced) sErrMsg = st::AddWarning(sErrMsg, "W0557", st::Figure(rTdew), vb::NotAvailable, 1);
  if (jumpEnded) {
    // The duty lies within a jump of the model's capacity: block B reports the side at or above it;
    // the warning quotes its capacity and the capacity across the jump.
    constexpr vb::Long kCapacity = 41;
    sErrMsg = st::AddWarning(sErrMsg, "W0559", st::Figure(Qcur, 0), st::Figure(jumpOtherQ, 0), kCapacity);
  }
  if (severalDewsMet && !noSearch) {
    // The duty is met at more than one dew temperature: the highest is reported (PickTheHighestDew);
    // the warning quotes it and a dew temperature, within a quarter kelvin, of another that meets it.
    constexpr vb::Long kTemperature = 1;
    sErrMsg = st::AddWarning(sErrMsg, "W0560", st::Figure(foundTdew), st::Figure(otherDewMet), kTemperature);
  }
  // A search that ran its passes without meeting the duty (the last one may be a pass rated again,
  // the 27th); or (never met: a search pass is a function of its dew temperature) whose pass rated
  // again was refused.
  const bool ratedAgainRefused = (jumpRerate || (flowRerate && !flowRerateEntered)) && lastPassRefused;
  // (A pass beyond the count that meets the duty is the crossing the scan found at the pass limit,
  // ScanAtThePassLimit: the search met the duty there.)
  const bool metBeyondTheCount =
      pass > kMaxOuterPasses && !lastPassRefused && !(std::abs(Qcur - Q) * 100 / Q > TolTdew);
  const bool exhausted =
      pass >= kMaxOuterPasses && !jumpEnded && !flowLimitReached && !ratedAgainRefused && !metBeyondTheCount;
  if (searchAsked && !noSearch && (exhausted || ratedAgainRefused)) {
    if (!exhausted || std::abs(sDev(pass)) > 2 * TolTdew) {
      // The newer policy stops without block B, on W5545 alone (the passes came to an end; no
      // limit is named before it): the list of the last pass would quote a trial no block reports
      // (its tube-side Reynolds number, W0505, or its estimated wall, W0569), and block A's
      // warnings before it would read as the limit that ended the search.
      if (newer) BlockWith(st::AddWarning("", "W5545", vb::NotAvailable, vb::NotAvailable, kNoUnit));
      Warn("W5545", kNoUnit);
      dropBlockB = true;
    } else {
      Warn("W0536", kNoUnit);
    }
  }
  if (searchAsked && !noSearch && flowLimitReached && !newer) {
    // The older policy reports block A with the reason of the drop.
    constexpr vb::Long kCapacity = 41;
    const double ratedQ = flowLimitRated ? Qcur : a.Out(O::QCalc);
    sErrMsg = st::AddWarning(sErrMsg, FlowLimitCode(), st::Figure(Q, 0), st::Figure(ratedQ, 0), kCapacity);
    dropBlockB = true;
  }
  const double v = vb::Div(SH(suph::G), ref.RhoVap);
  if (newer) {
    if (searchAsked && !noSearch && flowLimitReached && !flowLimitRated) {
      // No pass of the search is a state: block B is not written. Block A without a balanced state
      // has no capacity to quote either: the model carries the duty at no evaporating temperature,
      // W5568 with the required capacity (the entered dew temperature's W5557 would advise the
      // search that has just been made).
      if (unbalanced && ratedTrials == 0 && superheatRefusal) StopWhereTheTubesCannotSuperheat();
      if (unbalanced) {
        constexpr vb::Long kCapacity = 41;
        BlockWith(st::AddWarning("", "W5568", st::Figure(Q, 0), vb::NotAvailable, kCapacity));
      }
      StopAtFlowLimit();
    }
    // Block B is the state the search reports: written before its dew temperature and velocity are
    // checked, so that a stop quotes the values its slots show.
    writeBlockB = !noSearch;
    if (writeBlockB) WriteBlockB();
    if (searchAsked) {
      if (flowLimitReached) StopAtFlowLimit();
      if (approachLimitReached) StopAtApproachLimit();
      if (dewLimitReached != 0) StopAtDewLimit();
      st::CheckTevapLimits(foundTdew, vb::CSng(a.Limit(K::TdewMin)), vb::CSng(a.Limit(K::TdewMax)), lngErr,
                           sErrMsg);
      Check();
    }
    if (CheckNominalVelocity(v)) {
      noSearch = true;
      BlockWith(st::AddWarning(sErrMsg, "W5545", vb::NotAvailable, vb::NotAvailable, kNoUnit));
    }
    return;
  }
  // (A search that ended on a refused pass has no velocity of its last pass; it drops block B.)
  if (!lastPassRefused && CheckNominalVelocity(v)) dropBlockB = true;
  writeBlockB = !noSearch && !dropBlockB;
  // A search whose block B is dropped reports block A alone: its list keeps block A's warnings and
  // the reasons of the drop (the approach's W0539, the pass limit's W5545, the velocity's W0577/
  // W0578), not the warnings of the last pass, a state the rating does not report.
  if (!noSearch && dropBlockB) sErrMsg = st::MergeWarnings(blockAWarnings, EntriesOf(sErrMsg, kDropCodes));
  if (!writeBlockB) return;
  // The older policy checks F of the final state before it writes anything of block B.
  if (!newer && !(counterCurrent && falling)) CheckTFactorAt(static_cast<vb::Integer>(pass));
  WriteBlockB();
}

// The vapour velocity v of the last pass (block B after a search) against the range at nominal
// conditions, lowestVel / 1.25 to 1.25 MaxVapVel: W0577 below, W0578 above, each replacing the list
// (newer policy) or appended to it (older). Compared as block A's velocity is, on the velocity and
// the limit listed (two decimals, VelocityBelow), so that a velocity of 15.005 m/s, listed 15.00, is
// not above a limit of 15; the entry quotes the listed limit and the velocity's own figure, which the
// message converts before it rounds. True when an entry was written.
bool EvapRating::CheckNominalVelocity(double v) {
  const double lower = ListedVelocity(lowestVel / 1.25), upper = ListedVelocity(1.25 * MaxVapVel);
  const double listed = ListedVelocity(v);
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  if (newer) return st::CheckVrefNominalConditionsNEW(listed, lower, upper, lngErr, sErrMsg, v);
  return st::CheckVrefNominalConditions(listed, lower, upper, lngErr, sErrMsg, v);
}

// Block B: the quantities of block A's slots at the dew temperature found, from the last pass.
void EvapRating::WriteBlockB() {
  constexpr int off = O::kMatchOffset;
  PutZones(off);
  a.Put(O::rTdewMatch, foundTdew);
  // A pass the search ended on for its velocity may have no mean difference; its DTML and K stay
  // not available (its velocity check stops the rating).
  if (!(velocityEnded && NoMeanDifference(foundTdew))) {
    const double dtml = PassDTML(foundTdew);
    a.Put(O::DTMLMatch, dtml);
    a.Put(O::KMatch, st::CalculateKmean(Qcur, SH(suph::Asuph) + Aevap, dtml, status.lngErr, status.sErrMsg));
    Check();
  }
  a.Put(O::UserFluidCp2, sec.CpSec);
  a.Put(O::UserFluidConductivity2, sec.LambdaSec);
  a.Put(O::UserFluidDensity2, sec.RhoSec);
  a.Put(O::UserFluidViscosity2, sec.MuSec);
  a.Put(O::rMFRMatch, SH(suph::mRef));
  a.Put(O::rGMatch, SH(suph::G));
  a.Put(O::Result205, SH(suph::tDewP));
  const double v = vb::Div(SH(suph::G), ref.RhoVap);
  a.Put(O::rVelMatch, v);
  if (newer) VelocityWarnings(v);
  a.Put(O::PdewMatch, ref.Pdew);
  blockBRise = ref.HSuph1 - ref.Hin;
}

// The shell-side pressure drop of block A and, with block B, of block B, on the geometry of the
// pressure-drop method.
void EvapRating::ShellSidePressureDrops() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  ShellSideGeometry();
  if (!unbalanced) {  // block A without a state has no temperatures to take the drop at
    ShellPressureDrop(a.Out(O::Res23), a.Out(O::Res26));
    PutShellPressureDrop(0);
    if (newer) a.Put(O::Result214, dpShell.Velocity);
  }
  if (!writeBlockB) return;
  if (newer && !(counterCurrent && falling)) CheckTFactorAt(static_cast<vb::Integer>(pass));
  ShellPressureDrop(a.Out(O::Res23Match), a.Out(O::Res26Match));
  if (newer) {
    st::CheckDpShell(dpShell.DPTotal, a.Out(O::Res26Match), NPRef, lngErr, sErrMsg);
    Check();
  }
  PutShellPressureDrop(O::kMatchOffset);
  if (newer) a.Put(O::wVelList, dpShell.Velocity);
}

namespace {
// The refrigerant temperatures and the secondary-fluid temperatures beside them at every boundary
// the block reports (degC): where evaporation starts, where it ends at the dew point (the dew
// temperature at the pressure there against the secondary fluid's temperature there), and where
// the superheated vapour leaves. Counter-current evaporation starts beside the secondary outlet and
// the vapour leaves beside its inlet; co-current the other way round. The start is judged itself,
// also where its pressure drop makes the refrigerant's temperature fall along the zone (the zone is
// rated on the mean of its start and its dew point): no refrigerant the block reports may stand
// warmer than the secondary fluid it cools.
struct EvaporatorBoundaries {
  double start, dewPoint, secondaryAtDewPoint, vapour, outlet, inlet;
};
std::vector<FacingTemperatures> EvaporatorEnds(bool counterCurrent, const EvaporatorBoundaries& b) {
  const FacingTemperatures dew{b.dewPoint, b.secondaryAtDewPoint};
  if (counterCurrent) return {{b.start, b.outlet}, dew, {b.vapour, b.inlet}};
  return {{b.start, b.inlet}, dew, {b.vapour, b.outlet}};
}
}  // namespace

// The last check of each block: every block the rating reports is a state of the exchanger
// (ReportedBalance.h). Block A's outlet is balanced to TolwTu: the first pass settles on a trial
// whose own residual (the outlet its capacity balances, less the trial) lies within TolwTu and
// reports the balance of the residual's line through it, within TolwTu of the trial, so that the
// capacity balances an outlet within twice TolwTu of the one reported; its refrigerant carries the
// duty of the last trial, within that of the capacity too. It is checked once its slots are
// written, before any check quotes them, after the velocity's range (WriteBlockA). Block B
// holds the entered outlet and its refrigerant the required duty, which its capacity meets to the
// search's tolerance (twice it after W0536); the secondary fluid's heat over the entered
// temperatures is judged against the duty and the capacity to the tolerances of block B
// (HeldBlockShare). Held at a fixed outlet, block A reports the model's duty there, not a balance:
// only its temperatures are checked. The temperatures are judged at every boundary the block
// reports (EvaporatorEnds).

void EvapRating::CheckBlockA() {
  if (a.sngOUT(O::QCalc) == vb::NotAvailable) return;
  const double held = std::numeric_limits<double>::infinity();
  const double step = HeatPerKelvin(false) * std::max(TolwTu, 0.0);
  CheckReportedBlock(false, true, blockARise, {fixedOutlet ? held : 2 * step, fixedOutlet ? held : 2 * step},
                     EvaporatorEnds(counterCurrent, {a.Out(O::rTstart), a.Out(O::Result204), a.Out(O::Res19),
                                                     rTdew + rDTsuph, a.Out(O::wTuCalc), wTi}));
}

// Block B, at the end of the rating: the search's own stops at its limits come first.
void EvapRating::CheckBlockB() {
  if (!writeBlockB || a.sngOUT(O::QCalcMatch) == vb::NotAvailable) return;
  const bool twice = status.sErrMsg.find("W0536_") != std::string::npos;
  const double search = TolTdew / 100, met = search * (twice ? 2 : 1);
  // Within a step of the model's capacity the stop is followed by the step's two capacities. Block
  // B on the step's upper side is a state only where its capacity meets the duty to the search's
  // own tolerance, as a pass that meets it does (R717's heat-flux step on glycol left it 0.54 %
  // above the duty and reported it as met): beyond that the secondary fluid at the entered outlet
  // does not carry it, and the check stops on W5590.
  const char* const step[] = {"W0559"};
  const bool offTheStep = jumpEnded && std::abs(a.Out(O::QCalcMatch) - Q) > met * Q;
  BlockTolerances tolerances;
  tolerances.secondary = offTheStep ? 0.0 : HeldBlockShare(search, met) * Q;
  tolerances.refrigerant = (met + kEntryShare) * Q;
  tolerances.duty = EnteredDutyShare(search) * Q;
  CheckReportedBlock(true, true, blockBRise, tolerances,
                     EvaporatorEnds(counterCurrent, {a.Out(O::rTstartMatch), a.Out(O::Result205),
                                                     a.Out(O::Res19Match), foundTdew + rDTsuph,
                                                     a.Out(O::wTuCalcMatch), wTi}),
                     jumpEnded ? EntriesOf(status.sErrMsg, step) : std::string());
}

}  // namespace morvi
