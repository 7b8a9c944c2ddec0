// The shell-side coefficient and pressure drop of a bundle as single quantities: each method copies
// its array of Doubles into the shell-side records, runs the shell-side routines the ratings run,
// stopping at the first blocking finding, and copies the results out. Nothing is written to the
// output array unless the whole sequence succeeds.
#include <string>

#include "cSTEvapInside.h"
#include "engine_common/MORVI_mALFAE.h"
#include "engine_common/MORVI_mDPShell.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/MORVI_mGeometry.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mUtility.h"
#include "morvi/EvapSlots.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace morvi {

namespace {

// Slots first..last must lie within the array: checked before any is read or written, so that a
// short array leaves the caller's output as it was (error 9, subscript out of range).
void RequireSlots(const com::Array<double>& a, int first, int last) {
  if (a.LBound() > first || a.UBound() < last) vb::Raise(vb::err::SubscriptOutOfRange);
}

// A fin height that rounds to 0 mm at 3 decimals of a metre is a plain tube.
bool IsFinned(const st::ExtTubeGeometry& tube) { return vb::Round(tube.FinHeight, 3) != 0; }

bool IsMethod(double method, double code) { return vb::Round(method - code, 3) == 0; }

}  // namespace

void cSTEvapInside::CalculateALFAE(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                                   std::string& sErrMsg) {
  namespace I = ALFAEInput;
  namespace O = ALFAEOutput;
  st::ErrorFrame("CalculateALFAE", lngErr, sErrMsg, [&] {
    RequireSlots(dblIN, 0, I::kUpper);
    const double method = dblIN(I::Method);
    RequireSlots(dblOUT, 0, IsMethod(method, 0) ? O::kUpper : O::Alpha);
    auto& g = st::MorviGlobals();
    st::FluidProperties fluid;
    st::ExtTubeGeometry tube;
    st::TubePitchData pitch;
    st::ShellGeometry shell;
    st::BaffleGeometry baffles;
    st::BellDelawareFactors factors;
    fluid.RhoSec = dblIN(I::RhoSec);
    fluid.CpSec = dblIN(I::CpSec);
    fluid.LambdaSec = dblIN(I::LambdaSec);
    fluid.MuSec = dblIN(I::MuSec);
    const double layout = dblIN(I::Layout);
    tube.Droot = dblIN(I::Droot);
    tube.Do = dblIN(I::Do);
    tube.FinThickness = dblIN(I::FinThickness);
    tube.FinsPerLength = dblIN(I::FinsPerLength);
    tube.FinHeight = (tube.Do - tube.Droot) / 2;
    pitch.Ds = dblIN(I::Ds);
    pitch.Pitch = dblIN(I::Pitch);
    st::Get_VHpitch(layout, pitch.Pitch, pitch.PitchV, pitch.PitchH, lngErr, sErrMsg);
    if (lngErr > 0) return;
    shell.Dotl = dblIN(I::Dotl);
    shell.Nt = dblIN(I::Nt);
    shell.Ntw = dblIN(I::Ntw);
    shell.Nss = dblIN(I::Nss);
    baffles.Db = dblIN(I::Db);
    baffles.Dhole = dblIN(I::Dhole);
    baffles.Hw = dblIN(I::Hw);
    baffles.Nb = dblIN(I::Nb);
    baffles.L1 = dblIN(I::L1);
    baffles.L2 = dblIN(I::L2);
    baffles.L3 = dblIN(I::L3);
    baffles.L4 = dblIN(I::L4);
    baffles.L5 = dblIN(I::L5);
    // The heat transfer sees the bypass lanes of the pass partitions at half their width.
    baffles.Lpl = dblIN(I::PassLaneWidth) / 2;
    const double code = dblIN(I::FluidCode);
    tube.SextM = dblIN(I::SextM);
    st::Get_GeometricDataShellSide(g.oMathObject, method, layout, tube, baffles, shell, pitch, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const double alpha =
        st::Get_ALFAE(g, method, dblIN(I::VolumeFlow), code, fluid, dblIN(I::BulkTemperature),
                      dblIN(I::WallTemperature), dblIN(I::ViscositySelector), dblIN(I::ShellPasses), layout,
                      IsFinned(tube), tube, pitch, shell, baffles, factors, lngErr, sErrMsg);
    if (lngErr > 0) return;
    dblOUT(O::Alpha) = alpha;
    if (IsMethod(method, 0)) {
      dblOUT(O::Ji) = factors.Ji;
      dblOUT(O::JB) = factors.JB;
      dblOUT(O::JC) = factors.JC;
      dblOUT(O::JL) = factors.JL;
      dblOUT(O::JR) = factors.JR;
      dblOUT(O::JS) = factors.JS;
    }
  });
}

void cSTEvapInside::CalculateDPSHELL(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                                     std::string& sErrMsg) {
  namespace I = DPShellInput;
  namespace O = DPShellOutput;
  namespace BD = DPShellOutputBD;
  namespace WJ = DPShellOutputWJ;
  st::ErrorFrame("CalculateDPSHELL", lngErr, sErrMsg, [&] {
    RequireSlots(dblIN, 0, I::kUpper);
    const double method = dblIN(I::Method);
    RequireSlots(dblOUT, 0, IsMethod(method, 0) ? BD::ReFactor : (IsMethod(method, 1) ? O::kUpper : O::VelNozzleOut));
    auto& g = st::MorviGlobals();
    st::FluidProperties fluid;
    st::ExtTubeGeometry tube;
    st::TubePitchData pitch;
    st::ShellGeometry shell;
    st::BaffleGeometry baffles;
    st::NozzleFlowData nozzles;
    st::ShellDPResult result;
    fluid.RhoSec = dblIN(I::RhoSec);
    fluid.MuSec = dblIN(I::MuSec);
    // Bell-Delaware knows the rotated triangular layout only as the triangular one; the caller's
    // slot keeps its code.
    const double layout = Check_Geometry_Angle(method, dblIN(I::Layout), "W0541", lngErr, sErrMsg);
    if (lngErr > 0) return;
    tube.Droot = dblIN(I::Droot);
    tube.Do = dblIN(I::Do);
    tube.FinThickness = dblIN(I::FinThickness);
    tube.FinsPerLength = dblIN(I::FinsPerLength);
    tube.FinHeight = (tube.Do - tube.Droot) / 2;
    pitch.Ds = dblIN(I::Ds);
    pitch.Pitch = dblIN(I::Pitch);
    st::Get_VHpitch(layout, pitch.Pitch, pitch.PitchV, pitch.PitchH, lngErr, sErrMsg);
    if (lngErr > 0) return;
    shell.Dotl = dblIN(I::Dotl);
    shell.Nt = dblIN(I::Nt);
    shell.Ntw = dblIN(I::Ntw);
    shell.Nss = dblIN(I::Nss);
    shell.PassLanes = dblIN(I::NPassLanes);
    baffles.Db = dblIN(I::Db);
    baffles.Dhole = dblIN(I::Dhole);
    baffles.Hw = dblIN(I::Hw);
    baffles.Nb = dblIN(I::Nb);
    baffles.L1 = dblIN(I::L1);
    baffles.L2 = dblIN(I::L2);
    baffles.L3 = dblIN(I::L3);
    baffles.L4 = dblIN(I::L4);
    baffles.L5 = dblIN(I::L5);
    baffles.Lpl = dblIN(I::Lpl);  // the pressure drop takes the lanes at their whole width
    baffles.Tb = dblIN(I::Thickness);
    nozzles.Din = dblIN(I::DiameterIn);
    nozzles.Dout = dblIN(I::DiameterOut);
    result.DPFactor = dblIN(I::CorrectionFactor);
    result.NozzleBeta = dblIN(I::NozzleParameter);
    result.TurnaroundK = dblIN(I::TurnLossCoefficient);
    result.FrictionMult = dblIN(I::FrictionMultiplier);
    const double code = dblIN(I::FluidCode);
    // The cross-flow velocity check of every method sees the Bell-Delaware velocity: the
    // Wills-Johnston fields come on top of the Bell-Delaware ones, as the ratings derive them.
    if (IsMethod(method, 1)) {
      st::Get_GeometricDataShellSide(g.oMathObject, 0, layout, tube, baffles, shell, pitch, lngErr, sErrMsg);
      if (lngErr > 0) return;
    }
    st::Get_GeometricDataShellSide(g.oMathObject, method, layout, tube, baffles, shell, pitch, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const vb::Integer finned = IsFinned(tube) ? -1 : 0;
    st::Get_DPSHELL(g, method, dblIN(I::VolumeFlow), code, fluid, dblIN(I::BulkTemperature), dblIN(I::WallTemperature),
                    dblIN(I::ViscositySelector), dblIN(I::ShellPasses), layout, finned, tube, pitch, shell, baffles,
                    nozzles, result, lngErr, sErrMsg);
    if (lngErr > 0) return;
    dblOUT(O::DPTotal) = result.DPTotal;
    dblOUT(O::CorrectionFactor) = result.DPFactor;
    dblOUT(O::DPNozzleIn) = result.DPNozzleIn;
    dblOUT(O::ReNozzleIn) = nozzles.ReIn;
    dblOUT(O::VelNozzleIn) = nozzles.VelIn;
    dblOUT(O::DPNozzleOut) = result.DPNozzleOut;
    dblOUT(O::ReNozzleOut) = nozzles.ReOut;
    dblOUT(O::VelNozzleOut) = nozzles.VelOut;
    if (IsMethod(method, 0)) {
      dblOUT(BD::DPIdealSpace) = result.DPbi;
      dblOUT(BD::DPCross) = result.DPc;
      dblOUT(BD::DPWindow) = result.DPw;
      dblOUT(BD::DPEnds) = result.DPe;
      dblOUT(BD::DPBundle) = result.DPBundle;
      dblOUT(BD::DPTurnaround) = result.DPTurnaround;
      dblOUT(BD::RB) = result.RB;
      dblOUT(BD::RL) = result.RL;
      dblOUT(BD::RS) = result.RS;
      dblOUT(BD::Friction) = result.FiCorrected;
      dblOUT(BD::Re) = result.Re;
      dblOUT(BD::Velocity) = result.Velocity;
      dblOUT(BD::ReFactor) = result.ResFactor;
    } else if (IsMethod(method, 1)) {
      const st::WJPressureDrops& dp = result.pressureDrops;
      dblOUT(WJ::DPInletEnd) = dp.DPinEnd;
      dblOUT(WJ::DPOutletEnd) = dp.DPoutEnd;
      dblOUT(WJ::DPSpace) = dp.DPspace;
      dblOUT(WJ::DPSeries) = dp.DPwindowWJ;
      dblOUT(WJ::DPCrossBypass) = dp.DPcrossBypass;
      dblOUT(WJ::LowReFactor) = dp.FlamFactor;
      dblOUT(WJ::DPBundle) = result.DPBundle;
      dblOUT(WJ::Re) = dp.ReWJ;
      dblOUT(WJ::Velocity) = dp.VelWJ;
      dblOUT(WJ::ReFactor) = dp.RecFactor;
      dblOUT(WJ::MassMain) = result.massFlows.MassMain;
      dblOUT(WJ::MassCross) = result.massFlows.MassCross;
      dblOUT(WJ::Spare23) = result.massFlows.Unused[0];
      dblOUT(WJ::Spare24) = result.massFlows.Unused[1];
      dblOUT(WJ::Spare25) = result.massFlows.Unused[2];
    }
  });
}

}  // namespace morvi
