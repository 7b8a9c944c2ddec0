// The oil heater's two ratings: by the given temperatures (the surface the duty needs and the
// margin of the model) and by effectiveness (the duty and outlet temperatures the model reaches).
#include "OilHeaterRating.h"

#include <cmath>
#include <string>
#include <vector>

#include "cSTEvapInside.h"
#include "engine_common/MORVI_mALFAIcon.h"
#include "engine_common/MORVI_mCheckRating.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mEffectiveness.h"
#include "engine_common/ST_mWriteFailure.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mUtility.h"
#include "morvi/HeaterSlots.h"
#include "vb/convert.h"
#include "vb/filewrite.h"
#include "vb/math.h"
#include "vb/textfile.h"

namespace morvi {

namespace {

namespace I = OilHeaterRatingIn;
namespace O = OilHeaterRatingOut;
namespace K = EvapRatingCheck;
namespace SP = SinglePhaseZoneResult;
namespace CZ = CondensationZoneResult;

constexpr double NA = vb::NotAvailableDbl;
constexpr vb::Long kNoUnit = 18;
constexpr vb::Long kUserFluid = 9999;
constexpr double kTwoPi = 6.2831852;      // the product's rounded 2 pi of the wall resistance
constexpr double kNoCapacityChange = 1E35;  // capacity rate of condensing steam, W/K
constexpr double kSmallestRatio = 0.00001;  // a capacity ratio below it counts as 0
// The condensing set of steam: no superheat or subcooling, pressure limit 100000 Pa, no drops.
constexpr double kSteamPmax = 100000;

}  // namespace

OilHeaterRating::OilHeaterRating(cSTEvapInside& engine, bool byNTU, const st::RatingArrays& arrays,
                                 const st::EngineStatus& status)
    : InsideRating(engine, arrays, status), byNTU(byNTU) {}

void OilHeaterRating::Run() {
  status.lngErr = st::kEngineOk;
  if (byNTU) {
    TolwTu = a.In(I::TolwTu);
    TolTtOut = a.In(I::TolTtOut);
  }
  st::FillSingleArray(a.sngOUT, NA);
  st::InitBrineProperties(oil);
  ReadInputs();
  if (byNTU) TubeSidePropertySet();
  PrepareModel();
  CheckInputs();
  if (byNTU) {
    RateByEffectiveness();
    ShellSidePressureDrop(wTuK, TtOutK);
  } else {
    RateGivenTemperatures();
    ShellSidePressureDrop(wTu, TtOut);
  }
  WriteResults();
  engine.CopyInputsToOutput(true, a.sngIN, a.sngOUT);
  a.sngOUT(O::TubeDPMultiplier) = a.sngIN(I::TubeDPMultiplier);
  if (!byNTU) WriteResultFile();
}

// Both fluids, the duty and the temperatures.
void OilHeaterRating::ReadInputs() {
  oilCode = vb::CLng(a.In(I::OilCode));
  if (oilCode == kUserFluid) {
    oil.CpSec = a.In(I::UserFluidCp);
    oil.LambdaSec = a.In(I::UserFluidConductivity);
    oil.RhoSec = a.In(I::UserFluidDensity);
    oil.MuSec = a.In(I::UserFluidViscosity);
    oil.Tfreeze = a.In(I::UserFluidFreezing);
  }
  if (byNTU) oil.lngCode = oilCode;
  tubeCode = vb::CLng(a.In(I::TubeFluidCode));
  Q = a.In(I::Q);
  wTi = a.In(I::wTi);
  wTu = a.In(I::wTu);
  wMV = a.In(I::wMV);
  fouling = a.In(I::FoulingPct);
  G.boCASFluid = st::IsCASFluid(vb::CSng(a.In(I::Poly)), tubeCode);
  steam = tubeCode == kSteamCode;
  if (steam) {
    Tsat = a.In(I::Tsat);
  } else {
    TtIn = a.In(I::TtIn);
    TtOut = a.In(I::TtOut);
  }
  tubeFlow = a.In(I::TubeFlow);
  G.dblReuseRPP = a.In(I::ReusePhysProp);
  if (byNTU) G.FluidProperties.lngCode = tubeCode;
}

// The tube-side set in the thread's kept record: condensing steam at Tsat, a user's liquid from its
// slots, or a liquid of the property component at the mean of its two temperatures. A reuse request
// takes the kept set only when it is the set this rating needs. By effectiveness a user's liquid is
// taken from its slots on every call, a component's liquid in the loop.
void OilHeaterRating::TubeSidePropertySet() {
  st::KeptSetRecord request;
  if (steam) {
    request = {st::KeptSetKind::Condensing, tubeCode, G.boCASFluid, {Tsat, 0, 0, kSteamPmax, 0, 0, 1, 0}};
  } else if (tubeCode == kUserFluid) {
    request = {st::KeptSetKind::SinglePhase, tubeCode, G.boCASFluid,
               {a.In(I::TubeUserCp), a.In(I::TubeUserConductivity), a.In(I::TubeUserDensity),
                a.In(I::TubeUserViscosity), a.In(I::TubeUserFreezing), 0, 0, 0}};
  } else {
    if (byNTU) return;  // rated in the loop at each iteration's outlet temperature
    request = {st::KeptSetKind::SinglePhase, tubeCode, G.boCASFluid, {TtIn, TtOut, 2, 1, 0, 0, 0, 0}};
  }
  const double reuse = byNTU && tubeCode == kUserFluid ? 0 : G.dblReuseRPP;
  st::TakeKeptRefrigerantSet(G, request, reuse, status.lngErr, [&](st::FluidProperties& rec) {
    rec.lngCode = tubeCode;
    if (steam) {
      double t = Tsat, suph = 0, subc = 0, pmax = kSteamPmax, dp1 = 0, dp2 = 0;
      vb::Integer mode = 1;
      st::CalculateRPP_CO(t, suph, subc, pmax, dp1, dp2, rec, status.lngErr, status.sErrMsg, mode);
    } else if (tubeCode == kUserFluid) {
      rec.Tfreeze = a.In(I::TubeUserFreezing);
      rec.RhoVap1ph = rec.RhoSec = a.In(I::TubeUserDensity);
      rec.MuVap1ph = rec.MuSec = a.In(I::TubeUserViscosity);
      rec.CpVap1ph = rec.CpSec = a.In(I::TubeUserCp);
      rec.LambdaVap1ph = rec.LambdaSec = a.In(I::TubeUserConductivity);
    } else {
      double tin = TtIn, tout = TtOut;
      vb::Integer side = 2, mode = 1;
      st::CalculateRPP_MONOPHASE(tin, tout, rec, status.lngErr, status.sErrMsg, side, mode);
    }
  });
  Check();
}

// The model, the header of the output, the tube count and the pass arrangement.
void OilHeaterRating::PrepareModel() {
  ReadModel(a.In(I::FlagALFAE), "W0540");
  sw.FlowArrangement = a.In(I::FlowArrangement);
  a.Put(O::OilCode, static_cast<double>(oilCode));
  a.sngOUT(O::OilConc) = a.sngIN(I::OilConc);
  a.Put(O::TubeFluidCode, static_cast<double>(tubeCode));
  a.Put(O::Q, Q);
  a.Put(O::wMV, wMV);
  a.Put(O::wTi, wTi);
  A = st::Get_QfromDT(shell.Nt, tube, tube.SintM);
  a.Put(O::Ainst, A);
  a.Put(O::wTu, wTu);
  a.Put(O::TubeFlow, tubeFlow);
  a.sngOUT(O::Carried18) = a.sngIN(I::Carried18);
  if (steam) {
    a.Put(O::Tsat, Tsat);
  } else {
    a.Put(O::TtIn, TtIn);
    a.Put(O::TtOut, TtOut);
  }
  a.Put(O::FoulingPct, fouling);
  a.sngOUT(O::Carried10) = a.sngIN(I::Carried10);

  st::CheckTubeCount(shell.Nt, pitch, status.lngErr, status.sErrMsg);
  Check();
  FoulingMin = a.Limit(K::FoulingExtMin);
  FoulingMax = a.Limit(K::FoulingExtMax);
  NIntervals = a.Limit(K::NIntervalsAlfaI);
  arrangement = st::Get_FlowArrangement(NPBRINE, NPRef);
  if (arrangement < 0) BlockWith(st::AddWarning("", "W5526", vb::NotAvailable, vb::NotAvailable, kNoUnit));
  sw.iFlowArrangement = arrangement;
  counterCurrent = st::IsCounterCurrent(arrangement, a.In(I::FlowArrangement));
  refData.NPRef = NPRef;
}

// The tube-side set (given temperatures), the fouling allowance, the oil flow and the shell-side
// geometry of the heat transfer.
void OilHeaterRating::CheckInputs() {
  if (!byNTU) TubeSidePropertySet();
  if (steam) TtIn = TtOut = Tsat;
  props = G.FluidProperties;
  st::CheckLimitsMinMax(fouling, FoulingMin, FoulingMax, status.lngErr, status.sErrMsg, false);
  Check();
  E = std::max(0.0, fouling - FoulingMin);
  st::CheckMaxValue(wMV, a.Limit(K::WMAX), status.lngErr, status.sErrMsg);
  Check();
  baffles.Lpl /= 2;  // the heat transfer sees the pass lanes at half their width
  ShellGeometryFor(sw.FlagALFAE);
}

// Terminal differences of the oil against the tube-side fluid, their logarithmic mean and F.
void OilHeaterRating::MeanDifference(double oilOut, double tubeOut) {
  double DT1 = 0, DT2 = 0;
  if (counterCurrent) {
    DT1 = TtIn - oilOut;
    DT2 = tubeOut - wTi;
  } else {
    DT1 = TtIn - wTi;
    DT2 = tubeOut - oilOut;
  }
  DTML = engine.CalculateDTML(DT1, DT2, status.lngErr, status.sErrMsg);
  Check();
  F = st::Get_TFactor(arrangement, wTi, oilOut, TtIn, tubeOut, status.lngErr, status.sErrMsg);
  Check();
  dTm = F * DTML;
}

// The oil's coefficient at the bulk temperature Tb and the wall temperature tWall, with the tube wall
// behind it (referred to the outer surface).
void OilHeaterRating::ShellSideCoefficient(double tWall) {
  alphaE = st::Get_ALFAE(G, sw.FlagALFAE, wMV, static_cast<double>(oilCode), oil, Tb, tWall, 1.0, NPBRINE, sw.Layout,
                         finned, tube, pitch, shell, baffles, factors, status.lngErr, status.sErrMsg);
  Check();
  const double Rw = vb::Div(tube.SextM, kTwoPi * tube.Conductivity) * vb::Log(vb::Div(tube.Do, fin.DItip));
  Ue = vb::Div(1, vb::Div(1, alphaE) + Rw);
}

// The tube side: condensing steam (its zone, then the condensation coefficient over the whole path
// with the temperature difference dTcond) or a liquid in one phase.
void OilHeaterRating::TubeSide(double flow, double dTcond) {
  if (steam) {
    engine.Calculate_DPSatCond_Tube(flow, refData, bendRatio, sRatio, pitch.Pitch, FFenhI, a.In(I::TurnLossK4),
                                    props, tube, shell, refin, refout, sw, zone, status.lngErr, status.sErrMsg);
    Check();
    Gtube = zone(CZ::G);
    alphaI = st::Calculate_ALFAIcon(Gtube, 1.0, 0.0, NA, NIntervals, NA, dTcond, tube.SintM, fin, sw, props,
                                    zone(CZ::Lc), status.lngErr, status.sErrMsg);
    Check();
  } else {
    engine.Calculate_HTC_DP_1PhTube(flow, shell, NCREF, bendRatio, sRatio, pitch.Pitch, counterCurrent, FFenhI,
                                    a.In(I::TurnLossK4), refData, props, tube, refin, refout, sw,
                                    a.In(I::TubeDPMultiplier), zone, status.lngErr, status.sErrMsg);
    Check();
    Gtube = zone(SP::G);
    alphaI = zone(SP::AlphaI);
  }
}

// Overall coefficient referred to the internal surface, less the fouling allowance above the
// lowest one, times the model's factor.
void OilHeaterRating::OverallCoefficient() {
  K = vb::Div(1, vb::Div(SiSe, Ue) + vb::Div(1, alphaI));
  K = vb::Div(K, 1 + E / 100);
  K = K * a.In(I::CorrFactor);
}

void OilHeaterRating::RateGivenTemperatures() {
  MeanDifference(wTu, TtOut);
  Tb = (wTi + wTu) / 2;
  a.Put(O::wTmean, Tb);
  const double Tw0 = (Tb + (TtIn + TtOut) / 2) / 2;
  ShellSideCoefficient(Tw0);
  TubeSide(tubeFlow, dTm / 10);
  OverallCoefficient();
  Tw = (TtIn + TtOut) / 2 - dTm * K / alphaI;
  a.Put(O::Twall, Tw);
  const double Areq = vb::Div(vb::Div(Q, dTm), K);
  a.Put(O::RequiredSurface, Areq);
  a.Put(O::Margin, vb::Div((A - Areq) * 100, Areq));
}

// The effectiveness loop: from the start values of both outlet temperatures, the model's duty at
// the current properties and coefficients, and from it the next outlet temperatures, until both
// move by less than their tolerances in one iteration.
void OilHeaterRating::RateByEffectiveness() {
  wTuK = wTu;
  TtOutK = steam ? Tsat : TtOut;
  steamFlow = tubeFlow;
  double wTuNew = 0, TtOutNew = 0;
  for (k = 1;; ++k) {
    Tb = (wTi + wTuK) / 2;
    a.Put(O::wTmean, Tb);
    const double Ttm = (TtIn + TtOutK) / 2;
    double ti = wTi, to = wTuK;
    vb::Integer side = 1, mode = 1;
    st::CalculateRPP_MONOPHASE(ti, to, oil, status.lngErr, status.sErrMsg, side, mode);
    Check();
    if (!steam && tubeCode != kUserFluid) {
      const st::KeptSetRecord request{
          st::KeptSetKind::SinglePhase, tubeCode, G.boCASFluid, {TtIn, TtOutK, 2, 1, 0, 0, 0, 0}};
      st::TakeKeptRefrigerantSet(G, request, 0, status.lngErr, [&](st::FluidProperties& rec) {
        double tin = TtIn, tout = TtOutK;
        vb::Integer tubeSide = 2, tubeMode = 1;
        st::CalculateRPP_MONOPHASE(tin, tout, rec, status.lngErr, status.sErrMsg, tubeSide, tubeMode);
      });
      Check();
      props = G.FluidProperties;
    }
    Cshell = oil.RhoSec * wMV * oil.CpSec;
    Ctube = steam ? kNoCapacityChange : props.RhoSec * tubeFlow * props.CpSec;
    Cmin = std::min(Cshell, Ctube);
    Cmax = std::max(Cshell, Ctube);
    Cr = vb::Div(Cmin, Cmax);
    if (Cr < kSmallestRatio) Cr = 0;
    Qmax = std::abs(wTi - TtIn) * Cmin;

    if (k == 1) Tw = (Tb + Ttm) / 2;
    ShellSideCoefficient(Tw);
    MeanDifference(wTuK, TtOutK);
    TubeSide(steam ? steamFlow : tubeFlow, k == 1 ? dTm / 10 : Ttm - Tw);
    OverallCoefficient();
    // The wall lies on the tube fluid's side of the film, towards the oil.
    Tw = Ttm > Tb ? Ttm - dTm * K / alphaI : Ttm + dTm * K / alphaI;
    a.Put(O::Twall, Tw);

    NTU = vb::Div(K * A, Cmin);
    eps = st::Get_ThermalEfficiencyOfShells(Cr, NTU, arrangement,
                                            vb::CInt(vb::Round(a.In(I::FlowArrangement), 2)) != 0, status.sErrMsg,
                                            status.lngErr);
    Check();
    Qc = eps * Qmax;
    if (wTi <= TtIn) {  // the oil is heated
      wTuNew = wTi + vb::Div(Qc, Cshell);
      TtOutNew = TtIn - vb::Div(Qc, Ctube);
    } else {
      wTuNew = wTi - vb::Div(Qc, Cshell);
      TtOutNew = TtIn + vb::Div(Qc, Ctube);
    }
    if (steam) steamFlow = vb::Div(Qc, G.FluidProperties.Hlv);
    // Settled only when both outlets moved by less than their tolerances in this iteration.
    const bool settled = std::abs(wTuK - wTuNew) < TolwTu && std::abs(TtOutK - TtOutNew) < TolTtOut;
    if (settled || k == kMaxNtuIterations) break;
    wTuK = wTuNew;
    TtOutK = TtOutNew;
  }
  if (k >= kMaxNtuIterations) Warn("W0580", kNoUnit);
}

// The oil's pressure drop on the geometry of the pressure-drop method at the stored bulk and wall
// temperatures, after the temperature program's check.
void OilHeaterRating::ShellSidePressureDrop(double oilOut, double tubeOut) {
  ShellSideGeometry();
  st::CheckTFactor(2, arrangement, wTi, oilOut, TtIn, tubeOut, status.lngErr, status.sErrMsg);
  Check();
  ShellPressureDrop(a.Out(O::wTmean), a.Out(O::Twall));
}

void OilHeaterRating::WriteResults() {
  PutShellPressureDrop(0);
  a.Put(O::DTML, DTML);
  a.Put(O::DTeff, dTm);
  a.Put(O::TFactor, F);
  if (steam) {
    namespace S = O::Steam;
    a.Put(S::DPInlet, zone(CZ::DPinlet));
    a.Put(S::DPInletFriction, zone(CZ::DPinletFriction));
    a.Put(S::DPInletTubeEnd, zone(CZ::DPinletTubeEnd));
    a.Put(S::DPInletConn, zone(CZ::DPinletConn));
    a.Put(S::ConnInVel, zone(CZ::vConnIn));
    a.Put(S::ConnInRe, zone(CZ::ReConnIn));
    a.Put(S::DP2ph, zone(CZ::DP2ph));
    a.Put(S::DPLocal, zone(CZ::DPtubeIn) + zone(CZ::DPtubeOut) + zone(CZ::DPUbend) + zone(CZ::DPbend) +
                          zone(CZ::DPinletLoss));
    a.Put(S::DP2phFriction, zone(CZ::DPfriction));
    a.Put(S::DPAcceleration, zone(CZ::DPaccel));
    a.Put(S::DPConnOut, zone(CZ::DPconnOut));
    a.Put(S::ConnOutVel, zone(CZ::vConnOut));
    a.Put(S::ConnOutRe, zone(CZ::ReConnOut));
    a.Put(S::DPTotal, zone(CZ::DPinlet) + zone(CZ::DP2ph));
  } else {
    a.Put(O::DPPassTurns, zone(SP::DPturn));
    a.Put(O::DPFriction, zone(SP::DPf));
    a.Put(O::DPTubeExits, zone(SP::DPexit));
    a.Put(O::DPConnIn, zone(SP::DPin));
    a.Put(O::ConnInVel, zone(SP::vConnIn));
    a.Put(O::ConnInRe, zone(SP::ReConnIn));
    a.Put(O::DPTubeEntrances, zone(SP::DPentr));
    a.Put(O::DPConnOut, zone(SP::DPout));
    a.Put(O::ConnOutVel, zone(SP::vConnOut));
    a.Put(O::ConnOutRe, zone(SP::ReConnOut));
    a.Put(O::tDP, zone(SP::DPtot));
  }
  a.Put(O::AlphaE, alphaE);
  a.Put(O::AlphaI, alphaI);
  a.Put(O::K, K);
  a.Put(O::OilCp, oil.CpSec);
  a.Put(O::OilConductivity, oil.LambdaSec);
  a.Put(O::OilDensity, oil.RhoSec);
  a.Put(O::OilViscosity, oil.MuSec);
  a.Put(O::OilFreezing, oil.Tfreeze);
  a.Put(O::TubeG, Gtube);
  if (steam) {
    a.Put(O::TubeMassFlow, byNTU ? vb::Div(Qc, G.FluidProperties.Hlv) : tubeFlow);
    a.Put(O::SteamHlv, props.Hlv);
    a.Put(O::SteamVapCp, props.CpVap);
    a.Put(O::SteamVapConductivity, props.LambdaVap);
    a.Put(O::SteamVapDensity, props.RhoVap);
    a.Put(O::SteamVapViscosity, props.MuVap);
    a.Put(O::SteamLiqCp, props.CpLiq);
    a.Put(O::SteamLiqConductivity, props.LambdaLiq);
    a.Put(O::SteamLiqDensity, props.RhoLiq);
    a.Put(O::SteamLiqViscosity, props.MuLiq);
    a.Put(O::SteamLiqSigma, props.Sigma);
    a.Put(O::TubeInletVel, vb::Div(Gtube, props.RhoVap));
  } else {
    a.Put(O::TubeMassFlow, zone(SP::m));
    const auto liquidOrVapour = [](double liquid, double vapour) { return liquid > 0 ? liquid : vapour; };
    a.Put(O::TubeCp, liquidOrVapour(props.CpSec, props.CpVap1ph));
    a.Put(O::TubeConductivity, liquidOrVapour(props.LambdaSec, props.LambdaVap1ph));
    a.Put(O::TubeViscosity, liquidOrVapour(props.MuSec, props.MuVap1ph));
    a.Put(O::TubeDensity, liquidOrVapour(props.RhoSec, props.RhoVap1ph));
    a.Put(O::TubeFreezing, props.Tfreeze);
    if (byNTU) a.Put(O::TubeInletVel, vb::Div(Gtube, a.Out(O::TubeDensity)));
  }
  if (!byNTU) return;
  a.Put(O::DutyCalc, Qc);
  a.Put(O::Margin, vb::Div((Qc - Q) * 100, Q));
  a.Put(O::wTuCalc, wTuK);
  a.Put(O::TtOutCalc, TtOutK);
  a.Put(O::Epsilon, eps);
  a.Put(O::NTU, NTU);
  a.Put(O::Cmin, Cmin);
  a.Put(O::Cmax, Cmax);
  a.Put(O::CapacityRatio, Cr);
}

// "oilh_dati.csv" beside the engine library: one line per output slot, its number, the input of the
// same slot ("999" beyond the input array) and the output, as Print # writes numbers; replaced whole,
// its lines formatted first, the numbers straight into one buffer, and handed to the file in one write.
// A failed write is reported with the file and the system's reason (RaiseFileNotWritten).
void OilHeaterRating::WriteResultFile() const {
  const com::Array<vb::Single>& in = a.sngIN;
  const com::Array<vb::Single>& out = a.sngOUT;
  std::string lines;
  lines.reserve(static_cast<size_t>(out.UBound() - out.LBound() + 1) * 48);
  for (int i = out.LBound(); i <= out.UBound(); ++i) {
    vb::AppendPrintNumber(lines, static_cast<vb::Integer>(i));
    lines += ',';
    if (i <= in.UBound()) vb::AppendPrintNumber(lines, in(i));
    else lines += "999";
    lines += ',';
    vb::AppendPrintNumber(lines, out(i));
    lines += '\n';
  }
  const std::filesystem::path target = engine.ResultFolder / "oilh_dati.csv";
  try {
    vb::ReplaceFile(target, [&](const std::filesystem::path& temp) {
      vb::ScopedFile file(temp, vb::OpenMode::Output);
      vb::PrintText(file.Number(), lines);
      file.Close();
    });
  } catch (const vb::FileWriteError& e) {
    // The status text names the file and keeps the system's reason, for the caller to say in words.
    st::RaiseFileNotWritten(e, target.string());
  }
}

}  // namespace morvi
