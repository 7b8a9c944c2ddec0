// The model of a rating with the refrigerant in the tubes, read from the input array, and the
// shell-side pressure-drop stage.
#include "InsideRating.h"

#include "cSTEvapInside.h"
#include <algorithm>

#include "engine_common/MORVI_mCheck.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mUtility.h"
#include "morvi/EvapSlots.h"
#include "vb/convert.h"
#include "vb/math.h"

namespace morvi {

namespace {
namespace I = EvapRatingIn;
namespace K = EvapRatingCheck;
namespace O = EvapRatingOut;
// The code of a secondary fluid whose properties the caller gives (input slots 3 to 7).
constexpr vb::Long kUserFluidCode = 9999;

// Rounding to three decimals absorbs the small error a code picks up when stored in single
// precision: 2.0004 matches code 2, while 2.001 does not.
bool IsCode(double value, double code) { return vb::Round(value - code, 3) == 0; }
}  // namespace

// The engine and G are held as references, so the engine has to outlive the rating, and what a
// step writes to G stays in the thread's state after it.
InsideRating::InsideRating(cSTEvapInside& engine, const st::RatingArrays& arrays, const st::EngineStatus& status)
    : st::RatingRecord{arrays, status}, engine(engine), G(st::MorviGlobals()) {}

void InsideRating::ReadOperatingPoint() {
  const auto in = [&](int s) { return a.In(s); };
  const auto lim = [&](int s) { return a.Limit(s); };
  FoulingExtMin = lim(K::FoulingExtMin);
  FoulingExtMax = lim(K::FoulingExtMax);
  TolTdew = lim(K::TolTdew);
  TolwTu = lim(K::TolwTu);
  TolWallT = lim(K::TolWallT);
  NIntervalsAlfaI = lim(K::NIntervalsAlfaI);
  MinVapVel = lim(K::MinVapVel);
  MaxVapVel = lim(K::MaxVapVel);
  WMAX = lim(K::WMAX);

  brineCode = vb::CLng(in(I::BrineCode));
  brineConc = a.sngIN(I::BrineConc);
  // For a listed fluid the record sec is left as it stands here; the five property slots are read
  // for the user's code alone.
  if (brineCode == kUserFluidCode) {
    sec.CpSec = in(I::UserFluidCp);
    sec.LambdaSec = in(I::UserFluidConductivity);
    sec.RhoSec = in(I::UserFluidDensity);
    sec.MuSec = in(I::UserFluidViscosity);
    sec.Tfreeze = in(I::UserFluidFreezing);
  }
  refCode = vb::CLng(in(I::RefCode));
  Q = in(I::Q);
  wTi = in(I::wTi);
  wTu = in(I::wTu);
  wMV = in(I::wMV);
  FoulingExt = in(I::FoulingExt);
  FoulingInt = in(I::FoulingInt);
  // These two go to the shared G, not to this object, so they have to be set before a step asks
  // for refrigerant properties.
  G.boCASFluid = st::IsCASFluid(a.sngIN(I::Poly), refCode);
  G.dblReuseRPP = in(I::ReusePhysProp);
}

void InsideRating::PutDutyHeader() {
  a.Put(O::Q, Q);
  a.sngOUT(O::wMV) = a.sngIN(I::wMV);
  // The entered outlet fills block B's outlet slot, from which CheckReportedBlock takes that
  // block's outlet temperature.
  a.Put(O::wTuCalcMatch, wTu);
}

void InsideRating::PutModelHeader(double rDTsuph, double rDTsubc) {
  a.Put(O::Result1, static_cast<double>(brineCode));
  a.sngOUT(O::Result2) = a.sngIN(I::BrineConc);
  a.Put(O::Result3, static_cast<double>(refCode));
  a.Put(O::wTi, wTi);
  // Despite its name the call yields a surface here, from the tube count and the internal surface
  // per metre, so ReadModel has to run first.
  a.Put(O::Result7, st::Get_QfromDT(shell.Nt, tube, tube.SintM));
  a.Put(O::rDTsuph, rDTsuph);
  a.Put(O::rDTsubc, rDTsubc);
  a.Put(O::FoulingExt, FoulingExt);
  a.Put(O::FoulingInt, FoulingInt);
}

void InsideRating::CheckTubesAndFouling() {
  // Needs the tube count and shell diameter from ReadModel and the fouling range from
  // ReadOperatingPoint. Check follows each call so that a failure ends the rating before the next
  // call can write the same status pair.
  st::CheckTubeCount(shell.Nt, pitch, status.lngErr, status.sErrMsg);
  Check();
  st::CheckLimitsMinMax(FoulingExt, FoulingExtMin, FoulingExtMax, status.lngErr, status.sErrMsg, false);
  Check();
  // A fouling below the clean minimum (warned as W0017) rates as the minimum: no negative resistance.
  foulingExcess = std::max(0.0, FoulingExt - FoulingExtMin);
}

void InsideRating::ReadModel(double method, const std::string& angleCode) {
  const auto in = [&](int s) { return a.In(s); };
  sw.FlagALFAE = in(I::FlagALFAE);
  sw.FlagDPE = in(I::FlagDPE);
  sw.FlagALFAI = in(I::FlagALFAI);
  sw.FlagDPI = in(I::FlagDPI);
  sw.FlagALFAIgas = in(I::FlagALFAIgas);
  sw.FlagDPIgas = in(I::FlagDPIgas);
  TubeDisposition = in(I::TubeDisposition);
  // sw.Layout may differ from the entered code when the method rates it as another;
  // TubeDisposition keeps the entry so that ShellSideGeometry can start from it again.
  sw.Layout = engine.Check_Geometry_Angle(method, TubeDisposition, angleCode, status.lngErr, status.sErrMsg);
  Check();

  sw.UTUBE = in(I::UTUBE);
  sw.ExtSurfaceFlag = in(I::ExtSurfaceFlag);
  sw.IntSurfaceFlag = in(I::IntSurfaceFlag);
  shell.Nt = in(I::NT);
  shell.Ntw = in(I::NTW);
  shell.Nss = in(I::NSS);
  NCREF = in(I::NCREF);
  shell.Spare3 = NCREF;  // the zones read the refrigerant circuits here
  shell.Dotl = in(I::DOTL);
  shell.PassLanes = in(I::NPASSLANE);
  refin = in(I::refin);
  refout = in(I::refout);
  nozzles.Din = in(I::BRINEIN);
  nozzles.Dout = in(I::BRINEOUT);
  pitch.Ds = in(I::DINT);
  pitch.Pitch = in(I::TubePitch);
  // The vertical and horizontal pitches follow from the layout just settled, so this cannot move
  // above the angle check.
  st::Get_VHpitch(sw.Layout, pitch.Pitch, pitch.PitchV, pitch.PitchH, status.lngErr, status.sErrMsg);
  Check();

  tube.SextM = in(I::SextM);
  tube.SintM = in(I::SintM);
  tube.LT = in(I::LT);
  tube.DL = in(I::DL);
  tube.Conductivity = in(I::CONDUCTIVITY);
  // External fin group: base and tip diameter, fin height and thickness, starts, fins, pitch, helix
  // and fin angle; the internal group in the same order.
  tube.Droot = in(I::DEbase);
  tube.Do = in(I::DEtip);
  tube.FinHeight = in(I::FinHE);
  tube.FinThickness = in(I::FinThE);
  tube.ExtFin9 = in(I::NstartE);
  tube.FinsPerLength = in(I::NFinE);
  tube.ExtFin11 = in(I::FinPitchE);
  tube.ExtFin12 = in(I::AlfaE);
  tube.ExtFin13 = in(I::ThetaE);
  // The position in this list is the index in tube.IntFin, so reordering it would hand the
  // tube-side routines the wrong dimension.
  const int internal[9] = {I::DIbase, I::DItip, I::FinHI, I::FinThI, I::NstartI, I::NFinI, I::FinPitchI, I::AlfaI,
                           I::ThetaI};
  for (int k = 0; k < 9; ++k) tube.IntFin[k] = in(internal[k]);
  tube.DEend = in(I::DEend);
  tube.DIend = in(I::DIend);
  // Derived from tube, hence after the internal fin group and the end diameters are filled.
  fin = InternalFinning(tube);

  baffles.Db = in(I::DBAFFLE);
  baffles.Dhole = in(I::DHOLE);
  baffles.Hw = in(I::HW);
  baffles.Nb = in(I::NBAFFLE);
  baffles.L1 = in(I::L1);
  baffles.L2 = in(I::L2);
  baffles.L3 = in(I::L3);
  baffles.L4 = in(I::L4);
  baffles.L5 = in(I::L5);
  // Read at its whole width; the driver halves it before the heat-transfer geometry, and
  // ShellSideGeometry doubles it back.
  baffles.Lpl = in(I::LPASSLANE);
  baffles.Tb = in(I::THBAFFLE);

  sRatio = in(I::sRatio);
  FFenhI = in(I::FFenhI);
  EvapCalcParam2 = in(I::EvapCalcParam2);
  NPRef = in(I::NPRef);
  NPBRINE = in(I::NPBRINE);
  // The slot names mislead here: FFenhI2 carries the shell-side friction multiplier and
  // EvapCalcParam1 the turnaround coefficient.
  dpShell.FrictionMult = in(I::FFenhI2);
  dpShell.TurnaroundK = in(I::EvapCalcParam1);
  dpShell.NozzleBeta = 0.1;
  dpShell.DPFactor = in(I::CorrDPBRINE);
  // A baffle diameter of 0.4 and a tip diameter of 0.016 give 0.1 / 0.016 = 6.25.
  bendRatio = vb::Div(vb::Div(baffles.Db, 4), tube.Do);
  SiSe = vb::Div(tube.SintM, tube.SextM);
  // By the rounding in IsCode, a fin height of 0.0004 still counts as a plain tube.
  finned = !IsCode(tube.FinHeight, 0);
}

void InsideRating::ShellGeometryFor(double method) {
  st::Get_GeometricDataShellSide(G.oMathObject, method, sw.Layout, tube, baffles, shell, pitch, status.lngErr,
                                 status.sErrMsg);
  Check();
}

void InsideRating::ShellSideGeometry() {
  // Relies on the driver having halved the width once, for example 0.02 to 0.01 and back to 0.02.
  // A second call would double it again, so this step runs once per rating, after the
  // heat-transfer coefficients are done.
  baffles.Lpl *= 2;
  sw.Layout = engine.Check_Geometry_Angle(sw.FlagDPE, TubeDisposition, "W0541", status.lngErr, status.sErrMsg);
  Check();
  // The pitches are taken again because the pressure-drop method may have settled on another
  // layout than the heat transfer.
  st::Get_VHpitch(sw.Layout, pitch.Pitch, pitch.PitchV, pitch.PitchH, status.lngErr, status.sErrMsg);
  Check();
  ShellGeometryFor(sw.FlagDPE);
}

void InsideRating::ShellPressureDrop(double tMean, double tWall) {
  // The fin flag is passed as -1 for true and 0 for false, the Visual Basic convention. Results
  // land in dpShell and nozzles, from which PutShellPressureDrop writes them.
  st::Get_DPSHELL(G, sw.FlagDPE, wMV, static_cast<double>(brineCode), sec, tMean, tWall, 1.0, NPBRINE, sw.Layout,
                  finned ? -1 : 0, tube, pitch, shell, baffles, nozzles, dpShell, status.lngErr, status.sErrMsg);
  Check();
}

void InsideRating::PutShellPressureDrop(int off) {
  const st::ShellDPResult& r = dpShell;
  // The two methods leave velocity, Reynolds number and factor in different fields of the result;
  // the nozzle and drop figures below are shared.
  if (IsCode(sw.FlagDPE, 0)) {  // Bell-Delaware
    a.Put(O::wVel + off, r.Velocity);
    a.Put(O::Res28 + off, r.Re);
    a.Put(O::Res37 + off, r.ResFactor);
  } else {  // Wills-Johnston
    a.Put(O::wVel + off, r.pressureDrops.VelWJ);
    a.Put(O::Res28 + off, r.pressureDrops.ReWJ);
    a.Put(O::Res37 + off, r.pressureDrops.RecFactor);
  }
  a.Put(O::Res29 + off, nozzles.VelIn);
  a.Put(O::Res30 + off, nozzles.ReIn);
  a.Put(O::Res31 + off, nozzles.VelOut);
  a.Put(O::Res32 + off, nozzles.ReOut);
  a.Put(O::Res33 + off, r.DPNozzleIn);
  a.Put(O::Res34 + off, r.DPNozzleOut);
  a.Put(O::Res35 + off, r.DPTurnaround);
  a.Put(O::Res36 + off, r.DPBundle);
  a.Put(O::wDP + off, r.DPTotal);
}

double InsideRating::HeatPerKelvin(bool blockB) const {
  // Reads density and specific heat back from the output, so the block's property slots must be
  // written first. A flow of 0.01 m3/s at 1000 kg/m3 and 4000 J/(kg K) gives 40000 W/K.
  return wMV * a.Out(blockB ? O::UserFluidDensity2 : O::UserFluidDensity) *
         a.Out(blockB ? O::UserFluidCp2 : O::UserFluidCp);
}

void InsideRating::CheckReportedBlock(bool blockB, bool cooled, double enthalpyChange,
                                      const BlockTolerances& tolerances, const std::vector<FacingTemperatures>& ends,
                                      const std::string& cause) {
  ReportedBlockFigures figures;
  figures.capacity = a.Out(blockB ? O::QCalcMatch : O::QCalc);
  const double rise = a.Out(blockB ? O::wTuCalcMatch : O::wTuCalc) - wTi;
  // The sign is turned for a cooled fluid so that heat in the expected direction is positive: from
  // 12 to 7 degC the rise is -5 K, and at 40000 W/K the heat is +200000 W.
  figures.secondaryHeat = HeatPerKelvin(blockB) * (cooled ? -rise : rise);
  figures.refrigerantHeat = a.Out(blockB ? O::rMFRMatch : O::rMFR) * enthalpyChange;
  figures.secondaryTolerance = tolerances.secondary;
  figures.refrigerantTolerance = tolerances.refrigerant;
  // With a zero duty tolerance the three duty figures keep their defaults.
  if (tolerances.duty > 0) {
    figures.duty = Q;
    figures.enteredHeat = HeatPerKelvin(blockB) * (cooled ? wTi - wTu : wTu - wTi);
    figures.dutyTolerance = tolerances.duty;
  }
  const std::string stop = ReportedBlockStop(figures, ends);
  // An empty text means the block holds together, and the status is left as it was.
  if (!stop.empty()) status.Block(st::MergeWarnings(stop, cause));
}

}  // namespace morvi
