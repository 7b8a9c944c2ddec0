/*
 * Carries out the shared steps of a shell rating: reading the input slots into one record, forming
 * the tube pitches, checking layout and brine flow, and writing values to the output slots. The
 * steps work on the record x, which ReadShellInputs empties and refills, so that call comes first.
 * SetTubePitches must precede CheckTubeLayout, whose tube count test divides by the pitches.
 * Findings travel through the error number and message in status, and status.Check() follows the
 * calls that may set them. The writing methods only copy from x and the input slots, so velocities
 * and pressure drops must be in x before they run.
 */
#include "ShellRating.h"

#include "pelna/CondSlots.h"
#include "ST_mUtility_cond.h"
#include "cSTCondOutside.h"
#include "engine_common/ST_mUtility.h"

namespace pelna {

// Needs the tube data already read into x. WriteDutyEcho calls it with the full tube count for the
// Sext slot.
double ShellRatingInputs::Surface(double nt) const { return st::Get_QfromDT(nt, tube.LeadingDoubles(), tube.SextM); }

ShellRating::ShellRating(cSTCondOutside& engine, const st::RatingArrays& arrays, const st::EngineStatus& status)
    : st::RatingRecord{arrays, status}, engine(engine), G(PelnaGlobals()) {}

// laterChecks also reads the nozzle limits, the maximum flow and the tube counts per pass. Without
// it those fields keep the values the reset gives them, so CheckBrineFlow should get the same
// flag.
void ShellRating::ReadShellInputs(bool laterChecks) {
  namespace I = CondRatingIn;
  namespace K = CondRatingCheck;
  const auto in = [&](int s) { return a.In(s); };
  // Starts from a fresh record so that nothing from an earlier rating survives in fields this call
  // does not read.
  x = ShellRatingInputs{};
  // Has to come after the reset, which would wipe it, and before the user fluid entries, which
  // replace some of these properties.
  engine.InitTubeSideProperties(x.brine);

  ShellRatingLimits& lim = x.limits;
  lim.ReMin = a.Limit(K::ReMin);
  lim.Vmin1 = a.Limit(K::Vmin1);
  lim.Vmin2 = a.Limit(K::Vmin2);
  lim.Vmax1 = a.Limit(K::Vmax1);
  lim.Vmax2 = a.Limit(K::Vmax2);
  lim.FoulingIntMin = a.Limit(K::FoulingIntMin);
  lim.FoulingIntMax = a.Limit(K::FoulingIntMax);
  lim.Pmax = a.Limit(K::Pmax);
  lim.TolWallT = a.Limit(K::TolWallT);
  // These three limits are used only in the parts of CheckBrineFlow that run under the same flag.
  if (laterChecks) {
    lim.VnozMax1 = a.Limit(K::VnozMax1);
    lim.VnozMax2 = a.Limit(K::VnozMax2);
    lim.WMAX = a.Limit(K::WMAX);
  }

  // Fluids: a user-defined brine brings its own properties.
  x.brineCode = FluidCode(in(I::BrineCode));
  x.conc = in(I::BrineConc);
  x.brine.RefCode = x.brineCode;
  // For other brine codes the property slots are ignored and the record keeps what
  // InitTubeSideProperties set.
  if (x.brineCode == kUserFluidCode) {
    x.brine.CpLiq = in(I::UserFluidCp);
    x.brine.LambdaLiq = in(I::UserFluidConductivity);
    x.brine.RhoLiq = in(I::UserFluidDensity);
    x.brine.MuLiq = in(I::UserFluidViscosity);
    x.brine.Tfreeze = in(I::UserFluidFreezing);
  }
  x.refCode = FluidCode(in(I::RefCode));

  // Brine duty and switches.
  x.Q = in(I::Q);
  x.wTi = in(I::wTi);
  x.wTu = in(I::wTu);
  x.wMV = in(I::wMV);
  x.FoulingInt = in(I::FoulingInt);
  x.FoulingExt = in(I::FoulingExt);
  CondMethodFlags& flags = x.flags;
  flags.FlowArrangement = in(I::FlowArrangement);
  flags.FlagDPI = in(I::FlagDPI);
  flags.FlagDPE = in(I::FlagDPE);
  flags.FlagALFAI = in(I::FlagALFAI);
  flags.FlagALFAE = in(I::FlagALFAE);
  x.NPRef = in(I::NPRef);
  x.NPASSES = in(I::NPASSES);

  // Shell, tubes and nozzles.
  CondShellGeometry& shell = x.shell;
  CondTubeData& tube = x.tube;
  TubeGeometry& outside = tube.Outside;
  TubeGeometry& inside = tube.Inside;
  shell.NTUBES = in(I::NTUBES);
  shell.NTALIGNED = in(I::NTALIGNED);
  tube.LTUBE = in(I::LTUBE);
  tube.DLTUBE = in(I::DLTUBE);
  shell.DIshell = in(I::DIshell);
  flags.RefNozzleCfg = in(I::RefNozzleCfg);
  shell.FAreaBaffle = in(I::FAreaBaffle);
  shell.BaffleNumber = in(I::BaffleNumber);
  tube.CONDUCTIVITY = in(I::CONDUCTIVITY);
  x.refNoz.Din = in(I::refin);
  x.refNoz.Dout = in(I::refout);
  x.brineNoz.Din = in(I::BRINEIN);
  x.brineNoz.Dout = in(I::BRINEOUT);
  x.dpTube.sRatio = in(I::sRatio);
  shell.TubePitch = in(I::TubePitch);
  flags.TubeDisposition = in(I::TubeDisposition);
  tube.SextM = in(I::SextM);
  outside.Dbase = in(I::DEbase);
  outside.Dtip = in(I::DEtip);
  outside.FinHeight = in(I::FinHE);
  outside.FinThickness = in(I::FinThE);
  // Entered in degrees and kept in radians: 30 becomes 0.5236. WriteTubeEcho writes the converted
  // angle to ThetaRad.
  outside.Theta = in(I::Theta) / 180 * kPi;
  outside.FinPitch = in(I::FinPitch);
  flags.ExtSurfaceFlag = in(I::ExtSurfaceFlag);
  tube.SintM = in(I::SintM);
  inside.Dbase = in(I::DIbase);
  inside.Dtip = in(I::DItip);
  inside.NStart = in(I::NSTART);
  inside.FinHeight = in(I::FinHI);
  inside.HelixAngle = in(I::Alfa);
  x.dpTube.FFenh = in(I::FFenh);
  x.dpTube.FBEND = in(I::Factor83);
  x.CorrFactorQ = in(I::CorrFactorQ);
  x.dpTube.DPCorrFactor = in(I::CorrFactorDP);
  // The counts per pass decide the fastest and slowest pass in the velocity, maximum flow and
  // minimum flow calculations.
  if (laterChecks) {
    shell.NTTxP1 = in(I::NTTxP1);
    shell.NTTxP2 = in(I::NTTxP2);
    shell.NTTxP3 = in(I::NTTxP3);
    shell.NTTxP4 = in(I::NTTxP4);
  }
  // The tube length less its deduction: 3.0 with 0.1 taken off leaves 2.9.
  x.L = tube.LTUBE - tube.DLTUBE;
  // Depends on the nozzle configuration read above, so it cannot move ahead of the slot reads.
  x.nozzleFactor = Get_NozzleCfgFactor(flags.RefNozzleCfg);
}

void ShellRating::SetTubePitches() {
  // Both pitches follow from the tube disposition and the one entered pitch. The two calls report
  // through the same error fields, so the first is checked before the second can write to them.
  x.shell.HTubePitch = Get_HTubePitch(x.flags.TubeDisposition, x.shell.TubePitch, status.lngErr, status.sErrMsg);
  status.Check();
  x.shell.VTubePitch = Get_VTubePitch(x.flags.TubeDisposition, x.shell.TubePitch, status.lngErr, status.sErrMsg);
  status.Check();
}

void ShellRating::WriteDutyEcho() const {
  namespace O = CondRatingOut;
  a.Put(O::BrineCode, x.brineCode);
  a.Put(O::BrineConc, x.conc);
  a.Put(O::RefCode, x.refCode);
  a.Put(O::Q, x.Q);
  a.Put(O::wMV, x.wMV);
  a.Put(O::wTi, x.wTi);
  // The surface is that of the whole bundle, not of one pass.
  a.Put(O::Sext, x.Surface(x.shell.NTUBES));
}

void ShellRating::CheckTubeLayout() {
  // Compares the entered tubes with the number the shell cross-section holds at the current
  // pitches.
  CheckShellTubeCount(x.shell, status.lngErr, status.sErrMsg);
  status.Check();
  // Derived from the brine and refrigerant pass counts, and set only after the layout has been
  // checked.
  x.flags.FlowCode = Get_FlowArrangementCode(x.NPASSES, x.NPRef);
}

// Tests fouling, then flow and velocity. The method is const for x, yet it still writes output
// slots and sets the error fields in status. The result carries the fouling above the minimum and
// the tube velocity.
BrineFlowCheck ShellRating::CheckBrineFlow(bool laterChecks, const BrineFlowSlots& slots) const {
  const ShellRatingLimits& lim = x.limits;
  const CondShellGeometry& shell = x.shell;
  const double Di = x.tube.Inside.Dbase;
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  BrineFlowCheck r;
  CheckFoulingInt(x.FoulingInt, lim.FoulingIntMin, lim.FoulingIntMax, lngErr, sErrMsg);
  status.Check();
  // Only the part above the minimum is handed on: an entry of 60 with a minimum of 50 gives 10.
  r.Rfi = x.FoulingInt - lim.FoulingIntMin;
  if (laterChecks) {
    double wmax = 0;
    // Fills wmax with the given limit or, when that is negative, with one calculated from Vmax2
    // and VnozMax2. The value goes to its slot only after the status check.
    CheckMaxBrineFlow(x.wMV, lim.WMAX, wmax, lim.Vmax2, lim.VnozMax2, shell.NTUBES, shell.NTTxP1, shell.NTTxP2,
                      shell.NTTxP3, shell.NTTxP4, x.NPASSES, Di, x.brineNoz.Din, lngErr, sErrMsg);
    status.Check();
    a.Put(slots.wWMAX, wmax);
  }
  // Runs with or without laterChecks because the caller needs the velocity in either case.
  CheckTubeVelocity(x.wMV, r.velocity, shell.NTUBES, shell.NTTxP1, shell.NTTxP2, shell.NTTxP3, shell.NTTxP4,
                    x.NPASSES, Di, lim.Vmin1, lim.Vmin2, lim.Vmax1, lim.Vmax2, lngErr, sErrMsg);
  status.Check();
  if (laterChecks) {
    a.Put(slots.wVelTube, r.velocity);
    double wmin = 0;
    // Based on Vmin1, the limit below which CheckTubeVelocity blocks, and not on the higher
    // warning limit.
    Get_MinBrineFlow(wmin, lim.Vmin1, shell.NTUBES, shell.NTTxP1, shell.NTTxP2, shell.NTTxP3, shell.NTTxP4,
                     x.NPASSES, Di, lngErr, sErrMsg);
    status.Check();
    a.Put(slots.wWMIN, wmin);
    CheckBrineNozzleVelocity(x.wMV, x.brineNoz.Din, lim.VnozMax1, lim.VnozMax2, lngErr, sErrMsg);
    status.Check();
  }
  return r;
}

void ShellRating::PutShellSideDrops(int off) const {
  namespace O = CondRatingOut;
  // The offset moves the whole group of slots by the same amount, so one method can fill several
  // blocks laid out alike; 0 writes to the named slots themselves.
  const auto put = [&](int s, double v) { a.Put(s + off, v); };
  put(O::rVelNozzleIn, x.refNoz.VelIn);
  put(O::rReyNozzleIn, x.refNoz.ReyIn);
  put(O::rVelNozzleOut, x.refNoz.VelOut);
  put(O::rReyNozzleOut, x.refNoz.ReyOut);
  put(O::rDPNozzleIn, x.dpShell.DPNozzleIn);
  put(O::rDPNozzleOut, x.dpShell.DPNozzleOut);
  put(O::rDPShell, x.dpShell.DPShell);
  put(O::rDPTot, x.dpShell.DPTot);
}

void ShellRating::PutTubeSideDrops(int off) const {
  namespace O = CondRatingOut;
  // Shifted in the same way as the shell-side group, so the two offsets have to follow the same
  // block layout.
  const auto put = [&](int s, double v) { a.Put(s + off, v); };
  put(O::FFtube, x.dpTube.FF);
  put(O::wVelNozzleIn, x.brineNoz.VelIn);
  put(O::wReyNozzleIn, x.brineNoz.ReyIn);
  put(O::wVelNozzleOut, x.brineNoz.VelOut);
  put(O::wReyNozzleOut, x.brineNoz.ReyOut);
  put(O::wDPNozzleIn, x.dpTube.DPNozzleIn);
  put(O::wDPNozzleOut, x.dpTube.DPNozzleOut);
  put(O::wDPTubeDistributed, x.dpTube.DPTubeDistributed);
  put(O::wDPTubeConcentrated, x.dpTube.DPTubeConcentrated);
  put(O::wDPBend, x.dpTube.DPBend);
  put(O::wDPTot, x.dpTube.DPTot);
}

// The entries are echoed from the input slots as they were given, while pitches, angle and fouling
// come from x. gamma is supplied by the caller.
void ShellRating::WriteTubeEcho(double gamma) const {
  namespace I = CondRatingIn;
  namespace O = CondRatingOut;
  const auto in = [&](int s) { return a.In(s); };
  const auto put = [&](int s, double v) { a.Put(s, v); };
  put(O::HTubePitch, x.shell.HTubePitch);
  put(O::TubeDisposition, in(I::TubeDisposition));
  put(O::VTubePitch, x.shell.VTubePitch);
  // Copies a run of neighbouring slots by distance from its start: the input two places after
  // SextM lands two places after the output SextM. Both slot lists must keep the same order over
  // this run, or values end up under the wrong name.
  for (int s = I::SextM; s <= I::FinThE; ++s) put(O::SextM + (s - I::SextM), in(s));
  put(O::ThetaRad, x.tube.Outside.Theta);
  put(O::FinPitch, in(I::FinPitch));
  put(O::Gamma, gamma);
  put(O::ExtSurfaceFlag, in(I::ExtSurfaceFlag));
  put(O::InFoulingExt, x.FoulingExt);
  put(O::TubePitch, x.shell.TubePitch);
  // The same copy for the inner surface, with the same need for matching order from SintM to
  // IntSurfaceFlag.
  for (int s = I::SintM; s <= I::IntSurfaceFlag; ++s) put(O::SintM + (s - I::SintM), in(s));
  put(O::InFoulingInt, x.FoulingInt);
}

}  // namespace pelna
