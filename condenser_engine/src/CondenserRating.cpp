// The condenser rating's driver and its steps before and after the dew-temperature search: reading
// the inputs, the refrigerant property set, the input checks, the set-up of the zones, the tube-side
// pressure drops and the echoes of the switches and the geometry.
#include "CondenserRating.h"

#include <vector>

#include "pelna/CondSlots.h"
#include "PELNA_mDP.h"
#include "ST_mUtility_cond.h"
#include "cSTCondOutside.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mUtility.h"
#include "vb/convert.h"
#include "vb/math.h"

namespace pelna {

namespace {
constexpr double NA = vb::NotAvailableDbl;
namespace I = CondRatingIn;
namespace K = CondRatingCheck;
namespace O = CondRatingOut;
}  // namespace

CondenserRating::CondenserRating(cSTCondOutside& engine, bool newer, const st::RatingArrays& arrays,
                                 const st::EngineStatus& status)
    : ShellRating(engine, arrays, status),
      newer(newer),
      hAssumed(1, kMaxOutletIterations),
      hCalc(1, kMaxOutletIterations),
      hQ(1, kMaxOutletIterations),
      hDev(1, kMaxOutletIterations),
      hDiff(1, kMaxOutletIterations),
      hDew(1, kMaxDewIterations),
      hDewDev(1, kMaxDewIterations),
      hDewEstimate(1, kMaxDewIterations) {}

void CondenserRating::Run() {
  status.lngErr = 0;
  st::FillSingleArray(a.sngOUT, NA);
  ReadInputs();
  ComputeProperties();
  CheckInputs();
  PrepareZones();
  SearchDewTemperature();
  if (!noBlockB) WriteBlockB();
  // Block B's mean differences have the superheat factor of the dew temperature found, and the
  // factor's slot is that one where block B is reported (WriteBlockB), so that the block's mean
  // differences are the products of its own slots; the coefficient margin is of the entered dew
  // temperature.
  FDTMLsuph = FDTMLsuph0;
  if (newer) WriteCoefficientMargin();
  TubeSidePressureDrops();
  WriteEchoes();
  engine.AssignPhysPropBrine(x.brineCode, x.brine, a.sngOUT, noBlockB, status.lngErr, status.sErrMsg);
  status.Check();
  // A dew search that used up its iterations far from the entered capacity stays a blocked result
  // in the older policy too, although block A was completed.
  if (searchFailed) status.lngErr = st::kBlockingCheck;
  // A search that ended at the subcooling's limit with the model beyond the required capacity: block
  // B reports the pass rated at the limit, and its stop is the whole list.
  if (newer && !limitStop.empty()) {
    status.lngErr = st::kBlockingCheck;
    status.sErrMsg = limitStop;
  }
}

// The shared inputs, the condensing duty and the subcooling zone's tube lines; the echo of the duty;
// the tube layout.
void CondenserRating::ReadInputs() {
  const auto in = [&](int s) { return a.In(s); };
  ReadShellInputs(newer);
  ShellRatingLimits& lim = x.limits;
  TdewMin = a.Limit(K::TdewMin);
  if (newer) {
    if (!(lim.VnozMax1 > lim.Vmax1)) lim.VnozMax1 = 1.2 * lim.Vmax1;
    if (!(lim.VnozMax2 > lim.Vmax2)) lim.VnozMax2 = 1.2 * lim.Vmax2;
  }
  // Refrigerants whose property data the maker flags as less certain.
  const vb::Long refCode = x.refCode;
  const bool flagged = newer ? (refCode == 145 || refCode == 1005 || refCode == 5131 || refCode == 5143 ||
                                refCode == 5145)
                             : refCode == 1005;
  if (flagged) status.sErrMsg = st::AddWarning(status.sErrMsg, "W0045", vb::NotAvailable, vb::NotAvailable, 18);

  rTdew = in(I::rTdew);
  rDTsuph = in(I::rDTsuph);
  rDTsubc = in(I::rDTsubc);
  RateOnly = SwitchIs(in(I::FindTdew), 0);
  G.dblReuseRPP = in(I::ReusePhysProp);
  x.flags.FlagBell = in(I::FlagBell);
  SuphTreated = SwitchIs(in(I::SuphTreated), 1);
  SubcTreated = SwitchIs(in(I::SubcTreated), 1);
  x.flags.SubcTreated = in(I::SubcTreated);
  x.shell.RefNozzleDistance = in(I::RefNozzleDistance);
  Gamma = in(I::Gamma);
  XTCoefficient = in(I::XTCoefficient);
  if (newer) {
    SeriesFactor1 = in(I::SeriesFactor1);
    SeriesFactor2 = in(I::SeriesFactor2);
  }
  HL1 = in(I::HL1);
  SetTubePitches();

  // Tube lines of the subcooling zone, lowest first.
  std::vector<double> lineList{0};
  for (int slot = I::NTLINE1; slot <= I::NTLINE6; ++slot) {
    if (!(in(slot) > 0)) continue;
    const size_t pos = static_cast<size_t>(slot - I::NTLINE1);
    if (lineList.size() < pos + 1) lineList.resize(pos + 1, 0);
    lineList[pos] = in(slot);
  }
  lines = com::Array<double>(0, static_cast<int32_t>(lineList.size()) - 1);
  NTavail = 0;
  for (size_t k = 0; k < lineList.size(); ++k) {
    lines(static_cast<int32_t>(k)) = lineList[k];
    NTavail += lineList[k];
  }
  SR = vb::Div(x.tube.SextM, x.tube.SintM);
  NTsc0 = lineList[0] / 2;

  WriteDutyEcho();
  a.Put(O::rDTsuph, rDTsuph);
  a.Put(O::rDTsubc, rDTsubc);
  a.Put(O::wTuCalcMatch, x.wTu);

  CheckTubeLayout();
  TolTdew = a.Limit(K::TolTdew);
  TolwTu = a.Limit(K::TolwTu);
  BrineAtSubcEnd = IsCounterCurrentFlow(x.NPASSES, x.flags.FlowArrangement);
}

// The refrigerant property set, computed or reused from the previous rating on this thread, and the
// superheat factor of the mean temperature difference.
void CondenserRating::ComputeProperties() {
  G.CondPhysProp.RefCode = x.refCode;
  if (!(vb::Round(G.dblReuseRPP, 3) > 0)) {
    try {
      CalculateCondRPP(rTdew, rDTsubc, rDTsuph, x.limits.Pmax, G.CondPhysProp, status.lngErr, status.sErrMsg);
    } catch (const vb::Error&) {
      if (!EnteredTemperaturesBlocked()) throw;
    }
    status.Check();
    ownFluidSet = G.CondPhysProp;
  }
  Tbub0 = G.CondPhysProp.Tbub;
  FDTMLsuph = 1;
  if (SuphTreated) {
    FDTMLsuph = engine.CalculateFDTML(status.lngErr, status.sErrMsg);
    status.Check();
  }
  FDTMLsuph0 = FDTMLsuph;
}

// A property set the component refused (a temperature outside its tables) may come from entered
// temperatures that the input checks refuse: those checks are run first then, with the dew
// temperature for the bubble temperature the set did not give. The bubble temperature is never
// above the dew temperature, so what these checks refuse they refuse at the true one too; their
// message, not the component's refusal, then tells the user what is wrong.
bool CondenserRating::EnteredTemperaturesBlocked() {
  vb::Long lngErr = 0;
  std::string sErrMsg;
  CheckCondInputTemperatures(x.wTi, x.wTu, rTdew, rTdew, rDTsubc, rDTsuph, TdewMin, a.Limit(K::TdewMax),
                             a.sngCheckValue, BrineAtSubcEnd, lngErr, sErrMsg);
  if (lngErr != st::kBlockingCheck) return false;
  status.lngErr = lngErr;
  status.sErrMsg = sErrMsg;
  return true;
}

// The entered temperatures, the brine's freezing and boiling (later checks), fouling and flow.
void CondenserRating::CheckInputs() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  TdewMax = a.Limit(K::TdewMax);
  upper = vb::CSng(G.CondPhysProp.TdewPmax) < vb::CSng(TdewMax) ? G.CondPhysProp.TdewPmax : TdewMax;
  CheckCondInputTemperatures(x.wTi, x.wTu, rTdew, Tbub0, rDTsubc, rDTsuph, TdewMin, upper, a.sngCheckValue,
                             BrineAtSubcEnd, lngErr, sErrMsg);
  status.Check();
  if (newer) {
    CheckBrineFreezingPoint(x.wTi, x.brineCode, a.In(I::UserFluidFreezing), -1, lngErr, sErrMsg);
    status.Check();
    CheckTubeWallBoiling(x.wTi, x.wTu, rTdew + rDTsuph, x.brineCode, vb::CSng(x.conc), NA, x.NPASSES, -1, lngErr,
                         sErrMsg, 0, -1);
    status.Check();
  }
  flow = CheckBrineFlow(newer, {O::wWMAX, O::wVelTubeMatch, O::wWMIN});
}

// The pool of the lowest tube line and the wall resistance.
void CondenserRating::PrepareZones() {
  Tz = BrineAtSubcEnd ? x.wTi : x.wTu;
  if (SubcTreated) {
    InitializeSubcParameters(HL1, x.shell.DIshell, angle0, area0, status.lngErr, status.sErrMsg);
    status.Check();
  }
  const CondTubeData& tube = x.tube;
  Rw = tube.SextM / (6.2831852 * tube.CONDUCTIVITY) * vb::Log(vb::Div(tube.Outside.Dbase, tube.Inside.Dbase));
  Tdew = rTdew;
  poolAngle = angle0;
  poolArea = area0;
  ToutA = ToutC = x.wTu;
  foundTdew = rTdew;
}

// Tube-side pressure drops of block A and, with block B, of block B; the one of the reported block
// gives its warnings.
void CondenserRating::TubeSidePressureDrops() {
  std::string& sErrMsg = status.sErrMsg;
  const std::string saved = sErrMsg;
  if (newer) sErrMsg.clear();
  PutTubeSide(0, a.Out(O::wTmean));
  if (noBlockB) {
    if (newer) sErrMsg = st::MergeWarnings(saved, sErrMsg);
  } else {
    if (newer) sErrMsg = saved;
    if (!newer) a.Put(O::wVelTubeMatch, flow.velocity);
    PutTubeSide(O::kMatchOffset, a.Out(O::wTmeanMatch));
  }
}

// The tube side's pressure drop of one block at its mean brine temperature.
void CondenserRating::PutTubeSide(int off, double tMean) {
  double rho = x.brine.RhoLiq, mu = x.brine.MuLiq, w = 0, re = 0;
  Get_DPTUBE(x.wMV, x.shell.NTUBES, x.NPASSES, tMean, x.flags, x.tube.Inside, x.tube.LTUBE,
             vb::Div(x.tube.Inside.Dbase, x.shell.TubePitch), x.brineNoz, rho, mu, w, re, x.dpTube, status.lngErr,
             status.sErrMsg);
  status.Check();
  if (off == 0) a.Put(O::wVelTube, w);
  a.Put(O::wREYtube + off, re);
  PutTubeSideDrops(off);
}

// Echoes of the switches and of the geometry as used.
void CondenserRating::WriteEchoes() {
  const auto in = [&](int s) { return a.In(s); };
  const auto put = [&](int s, double v) { a.Put(s, v); };
  put(O::FindTdew, in(I::FindTdew));
  put(O::FlowArrangement, in(I::FlowArrangement));
  put(O::ReusePhysProp, G.dblReuseRPP);
  put(O::FlagDPI, in(I::FlagDPI));
  put(O::FlagDPE, in(I::FlagDPE));
  put(O::Case147, x.flags.FlowCode);
  for (int s = 0; s < 3; ++s) put(O::FlagALFAI + s, in(I::FlagALFAI + s));
  put(O::SubcTreated, in(I::SubcTreated));
  for (int s = I::NPRef; s <= I::sRatio; ++s) put(O::NPRef + (s - I::NPRef), in(s));
  WriteTubeEcho(in(I::Gamma));
  for (int s = I::XTCoefficient; s <= I::CorrFactorDP; ++s) put(O::InXTCoefficient + (s - I::XTCoefficient), in(s));
}

}  // namespace pelna
