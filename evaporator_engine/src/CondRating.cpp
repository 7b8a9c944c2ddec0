// The heat-pump condenser rating's driver and its steps before and after the outer passes: the
// inputs, the refrigerant property set, the input checks, the model, the checks of the search's
// result with block B, and the shell-side step.
#include "CondRating.h"

#include <algorithm>
#include <cmath>

#include "RefrigerantSets.h"
#include "cSTEvapInside.h"
#include "engine_common/MORVI_mCheck.h"
#include "engine_common/MORVI_mCheckRating.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mUtility.h"
#include "morvi/EvapSlots.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace morvi {

namespace {
constexpr double NA = vb::NotAvailableDbl;
namespace I = EvapRatingIn;
namespace K = EvapRatingCheck;
namespace O = EvapRatingOut;
constexpr vb::Long kNoUnit = 18;
// Refrigerants rated with a reduced property model in this build: the rating warns with W0045.
constexpr vb::Long kReducedModelCodes[] = {145, 1005, 5131, 5143, 5145};
}  // namespace

CondRating::CondRating(cSTEvapInside& engine, bool newer, const st::RatingArrays& arrays,
                       const st::EngineStatus& status)
    : InsideRating(engine, arrays, status),
      newer(newer),
      DZ(DesupZoneResult()),
      sTdew(1, kMaxCondOuterPasses + 1),
      sDev(1, kMaxCondOuterPasses + 1),
      sEst(1, kMaxCondOuterPasses + 1),
      sQ(1, kMaxCondOuterPasses + 1) {}

void CondRating::Run() {
  status.lngErr = 0;
  st::FillSingleArray(a.sngOUT, NA);
  st::InitBrineProperties(sec);
  ReadInputs();
  TakePropertySet();
  CheckInputs();
  PrepareModel();
  OuterPasses();
  AfterOuterPasses();
  ShellSideStep();
  CheckBlockB();
  engine.CopyInputsToOutput(false, a.sngIN, a.sngOUT);
}

void CondRating::ReadInputs() {
  ReadOperatingPoint();
  if (newer)
    for (vb::Long code : kReducedModelCodes)
      if (refCode == code) Warn("W0045", kNoUnit);
  rTdew = a.In(I::rTdew);
  rDTsuph = a.In(I::rDTsuph);
  rDTsubc = a.In(I::rDTsubc);
  searchMode = vb::CInt(a.In(I::Mode35));
  if (G.dblReuseRPP < 0) searchMode = 1;
}

// The condensing set at the entered dew temperature: the kept set of the previous rating when the
// caller asks for reuse and the set holds this refrigerant at these states, computed otherwise.
void CondRating::TakePropertySet() {
  const auto request =
      st::CondensingSetRecord(refCode, G.boCASFluid, rTdew, rDTsuph, rDTsubc, kCondReferencePressure, 0, 0, 1);
  st::TakeKeptRefrigerantSet(G, request, G.dblReuseRPP, status.lngErr, [&](st::FluidProperties& rec) {
    rec.lngCode = refCode;
    CondensingSetAt(rTdew, rDTsuph, rDTsubc, kCondReferencePressure, 0, 0, rec, status.lngErr, status.sErrMsg, 1);
  });
  if (status.lngErr > 0 && status.lngErr != st::kBlockingCheck) EnteredTemperaturesBlocked();
  if (status.lngErr == st::kPhysPropInvalidProperty) BeyondTheTables();
  Check();
  ref = G.FluidProperties;
  TakeRefrigerantValues();
  PutDutyHeader();
}

// A property set the component refused (a temperature outside its tables) may come from entered
// temperatures that the input checks refuse: those checks are run then, with the dew temperature for
// the bubble temperature the set did not give (never below it, so that what they refuse they refuse
// at the true one too), and their message replaces the component's refusal.
void CondRating::EnteredTemperaturesBlocked() {
  vb::Long lngErr = 0;
  std::string sErrMsg;
  const vb::Integer flow = st::Get_FlowArrangement(a.In(I::NPBRINE), a.In(I::NPRef));
  if (flow < 0) return;  // the checks' own order tells this one
  const bool cc = st::IsCounterCurrent(flow, a.In(I::FlowArrangement));
  st::CheckCondTemperatures(wTi, wTu, rTdew, rTdew, rDTsuph, rDTsubc, a.sngCheckValue, cc ? -1 : 0, lngErr, sErrMsg);
  if (lngErr != st::kBlockingCheck) return;
  status.lngErr = lngErr;
  status.sErrMsg = sErrMsg;
}

// Entered temperatures the input checks accept whose superheated vapour lies beyond the refrigerant's
// tables (a refrigerant whose critical point lies near the series' highest condensing temperature):
// the rating stops with W5559, the entered dew temperature and the highest one, down to the series'
// lowest, at which the tables hold the vapour with the entered superheat (found by halving to a
// millikelvin), instead of the component's refusal with a routine's name.
void CondRating::BeyondTheTables() {
  const auto held = [&](double tdew) {
    st::FluidProperties probe;
    probe.lngCode = refCode;
    double t = tdew, dts = rDTsuph, dtsc = rDTsubc, pmax = kCondReferencePressure, dpSuph = 0, dpCon = 0;
    vb::Integer mode = 1;
    vb::Long lngErr = 0;
    std::string sErrMsg;
    st::CalculateRPP_CO(t, dts, dtsc, pmax, dpSuph, dpCon, probe, lngErr, sErrMsg, mode);
    return lngErr == 0;
  };
  constexpr double kResolution = 1e-3;  // K
  double lo = a.sngCheckValue(K::TdewMin), hi = rTdew;
  if (!(lo < hi) || !held(lo)) return;  // nothing below the entry to name: the refusal stands
  while (hi - lo > kResolution) {
    const double mid = (lo + hi) / 2;
    (held(mid) ? lo : hi) = mid;
  }
  BlockWith(st::AddWarning("", "W5559", st::Figure(rTdew), st::Figure(lo), 1));
}

void CondRating::TakeRefrigerantValues() {
  refData.rTdew = ref.Tdew;
  refData.rTbub = ref.Tbub;
  refData.rDTsuph = rDTsuph;
  refData.rDTsubc = rDTsubc;
  refData.RefCode = refCode;
  refData.Pdew = ref.Pcond;
  refData.Pdew2 = ref.Pcond;
  refData.DPvap = refData.DPsuph = 0;
  refData.Hlv = ref.Hlv;
  refData.Hvap = ref.Hvap;
  refData.Hliq = ref.Hliq;
}

// The pass arrangement, the entered temperatures and the flow.
void CondRating::CheckInputs() {
  arrangement = st::Get_FlowArrangement(a.In(I::NPBRINE), a.In(I::NPRef));
  if (arrangement < 0) BlockWith(st::AddWarning("", "W5526", vb::NotAvailable, vb::NotAvailable, kNoUnit));
  counterCurrent = st::IsCounterCurrent(arrangement, a.In(I::FlowArrangement));
  st::CheckCondTemperatures(wTi, wTu, rTdew, ref.Tbub, rDTsuph, rDTsubc, a.sngCheckValue, counterCurrent ? -1 : 0,
                            status.lngErr, status.sErrMsg);
  Check();
  st::CheckMaxValue(wMV, WMAX, status.lngErr, status.sErrMsg);
  Check();
  if (newer) a.sngOUT(O::BrineMaxFlowRate) = a.sngCheckValue(K::WMAX);
  noSearch = vb::Round(a.In(I::FindTdew), 3) == 0;
  searchAsked = !noSearch;
}

// The model, the header of the output, the geometry and velocity checks and the shell-side geometry
// of the heat transfer.
void CondRating::PrepareModel() {
  ReadModel(a.In(I::FlagALFAE), "W0540");
  sw.FlowArrangement = a.In(I::FlowArrangement);
  sw.iFlowArrangement = arrangement;
  CorrFactor = a.In(I::CorrFactor);

  PutModelHeader(rDTsuph, rDTsubc);
  CheckTubesAndFouling();

  // The older driver checks the vapour that carries the required duty at the entered dew
  // temperature, between the entered velocity limits. The newer one checks only the state it
  // reports (AfterOuterPasses): the entered dew temperature's state is no state the search ends at,
  // and a list row must not be blocked by a velocity other than the one it shows.
  if (!newer) {
    vb::Integer atOnce = 3;  // the third offence blocks: a velocity outside the range stops here
    st::CheckRefrigerantVelocity(vb::Div(Q, ref.HVapIn - ref.HSubc), shell.Nt, NPRef, fin.DItip, fin.DIbase,
                                 ref.RhoVap, MinVapVel, MaxVapVel, status.lngErr, status.sErrMsg, -1, atOnce);
    Check();
  }

  baffles.Lpl /= 2;  // the heat transfer sees the pass lanes at half their width
  ShellGeometryFor(sw.FlagALFAE);

  refData.NPRef = NPRef;
  Tdew = rTdew;
  setupWarnings = status.sErrMsg;
}

// The checks of the search's result, the kept warnings of the set-up and block B.
void CondRating::AfterOuterPasses() {
  if (!limitStop.empty() && !newer && limitStop.rfind("W5547", 0) == 0) {
    // The older policy's co-current search that runs into the liquid beside the outlet: the list
    // says so, and the rating goes on without block B.
    status.sErrMsg += limitStop;
    noSearch = true;
  } else if (!limitStop.empty()) {
    // The search ended on a pass rated at a limit that still misses the duty: block B reports that
    // pass, and the stop quotes it.
    WriteBlockB();
    BlockWith(limitStop);
  }
  if (searchAsked && pass == kMaxCondOuterPasses) {
    const bool beyondTwice = std::abs(passDuty - Q) * 100 / Q > 2 * TolTdew;
    if (newer) {
      if (beyondTwice) {
        // Block B reports the last pass, and the checks of that state stop the rating first.
        WriteBlockB();
        CheckVelocityOf(O::rVelMatch);
        BlockWith(st::AddWarning("", "W5554", vb::NotAvailable, vb::NotAvailable, kNoUnit));
      }
      Warn("W0544", kNoUnit);
    } else {
      Warn("W0544", kNoUnit);
      if (beyondTwice) {
        // The rating goes on without block B: the status stays 0, the list says why.
        Warn("W5554", kNoUnit);
        noSearch = true;
      }
    }
  }
  if (newer) status.sErrMsg = st::MergeWarnings(status.sErrMsg, setupWarnings);
  // The search given up without block B (the older policy's W5547 or W5554): block A is the state
  // reported, and a mean difference it does not have stops the rating as without a search.
  if (noSearch && blockAWithoutMean) StopWithoutMean(*blockAWithoutMean);
  if (!noSearch) WriteBlockB();
  // The set-up checked the vapour of the required duty at the entered dew temperature; the state
  // reported (block B at the dew temperature found, where the vapour is denser, or block A) must
  // keep to the velocity range as well.
  CheckVelocityOf(noSearch ? O::rVel : O::rVelMatch);
}

// The vapour velocity of the state a block reports (its slot) against the entered range.
void CondRating::CheckVelocityOf(int slot) {
  st::CheckReportedVelocity(a.Out(slot), MinVapVel, MaxVapVel, status.lngErr, status.sErrMsg);
  Check();
}

// Block B: the quantities of block A's slots at the dew temperature found, from the last pass.
void CondRating::WriteBlockB() {
  constexpr int off = O::kMatchOffset;
  PutZones(off);
  const double dtml = ModelDTML(a.Out(O::wTuCalcMatch));
  a.Put(O::DTMLMatch, dtml);
  a.Put(O::KMatch, st::CalculateKmean(a.Out(O::QCalcMatch), DZ(desup::Ad) + DZ(desup::Ac), a.Out(O::DTMLMatch),
                                      status.lngErr, status.sErrMsg));
  Check();
  a.Put(O::UserFluidCp2, sec.CpSec);
  a.Put(O::UserFluidConductivity2, sec.LambdaSec);
  a.Put(O::UserFluidDensity2, sec.RhoSec);
  a.Put(O::UserFluidViscosity2, sec.MuSec);
  a.Put(O::rMFRMatch, DZ(desup::mRef));
  a.Put(O::rGMatch, DZ(desup::G));
  a.Put(O::rVelMatch, vb::Div(DZ(desup::G), ref.RhoVap));
  a.Put(O::PdewMatch, ref.Pcond);
  blockBDrop = RefrigerantDrop();
  blockBFlowGap = FlowGap(a.Out(O::wTuCalcMatch), blockBDrop, true);
  blockBLiquid = refData.ToutLiq;
}

// The shell-side pressure drop of block A and, with block B, of block B, on the geometry of the
// pressure-drop method.
void CondRating::ShellSideStep() {
  ShellSideGeometry();
  // The newer policy sets the warnings of the rating aside and rebuilds the list from them.
  const std::string kept = newer ? status.sErrMsg : std::string();
  if (newer) status.sErrMsg.clear();
  CheckTFactorAt(static_cast<vb::Integer>(pass));
  ShellPressureDrop(a.Out(O::Res23), a.Out(O::Res26));
  PutShellPressureDrop(0);
  if (newer) a.Put(O::Result214, dpShell.Velocity);
  if (!newer) CheckTFactorAt(static_cast<vb::Integer>(pass));
  if (noSearch) {
    if (newer) status.sErrMsg = st::MergeWarnings(kept, status.sErrMsg);
    return;
  }
  if (newer) {
    status.sErrMsg = kept;
    CheckTFactorAt(static_cast<vb::Integer>(pass));
  }
  ShellPressureDrop(a.Out(O::Res23Match), a.Out(O::Res26Match));
  if (newer) {
    st::CheckDpShell(dpShell.DPTotal, a.Out(O::Res26Match), NPRef, status.lngErr, status.sErrMsg);
    Check();
  }
  PutShellPressureDrop(O::kMatchOffset);
  if (newer) a.Put(O::wVelList, dpShell.Velocity);
}

namespace {
// The vapour end of a block and the boundary between its desuperheating and condensing zones, degC:
// counter-current the vapour enters beside the secondary outlet, co-current beside its inlet; where
// condensation starts (the dew temperature at the pressure after the desuperheating zone, slot 59)
// the secondary fluid has the boundary's temperature (slot 19). (The liquid's end has its own check,
// LiquidBesideTheInlet.)
std::vector<FacingTemperatures> CondenserEnds(bool counterCurrent, double vapour, double outlet, double inlet,
                                              double condensationStart, double secondaryAtBoundary) {
  return {{vapour, counterCurrent ? outlet : inlet, true}, {condensationStart, secondaryAtBoundary, true}};
}
}  // namespace

// Counter-current the subcooled liquid leaves beside the secondary inlet: the end of condensation at
// the zones' outlet pressure (the block's slot rTstart) less the entered subcooling must lie above
// it. The condensing zone's pressure drop lowers that end below the bubble point of the entered
// condensing temperature (R245fa's by some 0.5 to 2 K), which the entries' check (W5011) and the
// search's limit take, so an entry those accept can still leave its liquid colder than the fluid
// that cools it. The rating then stops with W5593, quoting the block's end of condensation and the
// secondary inlet, both written (the liquid's own temperature is in no slot).
void CondRating::LiquidBesideTheInlet(bool blockB, double liquid) const {
  if (!counterCurrent || liquid > wTi) return;
  constexpr vb::Long kTemperature = 1;
  const int off = blockB ? O::kMatchOffset : 0;
  BlockWith(st::AddWarning("", "W5593", st::Figure(a.Out(O::rTstart + off)), st::Figure(wTi), kTemperature));
}

// The last check of each block: every block the rating reports is a state of the exchanger
// (ReportedBalance.h), block A once its slots are written, block B at the end. Block A's outlet is
// balanced to TolwTu; its refrigerant carries the fluid's heat to the outlet of the last evaluation,
// to that outlet's distance from the one reported and the settling of the desuperheating zone
// (FlowGap): within that and TolwTu of the capacity. Block B holds the entered outlet: its capacity
// meets the required duty to the search's tolerance (twice it after W0544), its refrigerant flow
// carries that duty to its zone's settling, and the secondary fluid's heat over the entered
// temperatures is judged against the duty and the capacity to the tolerances of block B
// (HeldBlockShare).
// Counter-current the vapour enters beside the secondary outlet and the subcooled liquid leaves
// beside its inlet (LiquidBesideTheInlet); co-current the vapour enters beside the inlet (the liquid
// beside the outlet has its own warning, W0546).
void CondRating::CheckBlockA() {
  if (a.sngOUT(O::QCalc) == vb::NotAvailable) return;
  const double tol = HeatPerKelvin(false) * std::max(TolwTu, 0.0);
  // Where the outlet iteration ended on a jump of the model's duty (W0562), a stop on the open
  // balance is followed by the jump's two duties.
  const char* const step[] = {"W0562"};
  CheckReportedBlock(false, false, blockADrop, {tol, tol + blockAFlowGap},
                     CondenserEnds(counterCurrent, rTdew + rDTsuph, a.Out(O::wTuCalc), wTi, a.Out(O::rXi),
                                   a.Out(O::Res19)),
                     EntriesOf(status.sErrMsg, step));
  LiquidBesideTheInlet(false, blockALiquid);
}

void CondRating::CheckBlockB() {
  if (noSearch || a.sngOUT(O::QCalcMatch) == vb::NotAvailable) return;
  const bool twice = status.sErrMsg.find("W0544_") != std::string::npos;
  const double search = TolTdew / 100, met = search * (twice ? 2 : 1);
  BlockTolerances tolerances;
  tolerances.secondary = HeldBlockShare(search, met) * Q;
  // (A search that ended in its first pass reports that pass, whose flow carries the fluid's heat
  // to its assumed outlet, as block A's does.)
  const double flowDuty = pass > 1 ? met * Q : HeatPerKelvin(true) * std::max(TolwTu, 0.0);
  tolerances.refrigerant = flowDuty + blockBFlowGap;
  tolerances.duty = EnteredDutyShare(search) * Q;
  CheckReportedBlock(true, false, blockBDrop, tolerances,
                     CondenserEnds(counterCurrent, a.Out(O::rTdewMatch) + rDTsuph, a.Out(O::wTuCalcMatch), wTi,
                                   a.Out(O::rXiMatch), a.Out(O::Res19Match)));
  LiquidBesideTheInlet(true, blockBLiquid);
}

}  // namespace morvi
