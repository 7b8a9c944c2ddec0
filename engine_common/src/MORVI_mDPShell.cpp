/*
 * Computes the pressure drop on the shell side of a baffled heat exchanger, covering the tube
 * bundle and both nozzles. Get_DPSHELL fills in the fluid properties, runs either the
 * Bell-Delaware or the Wills-Johnston bundle calculation, has the cross-flow velocity checked,
 * then adds the nozzle losses. Bell-Delaware multiplies an ideal-bank drop by correction factors,
 * while Wills-Johnston iterates a split of the flow over parallel paths. Results travel in the
 * caller's ShellDPResult, which is also input: FrictionMult, DPFactor and TurnaroundK are read
 * from it. Errors travel in lngErr and sErrMsg, and a positive lngErr ends the calculation.
 */
#include "engine_common/MORVI_mDPShell.h"

#include <array>
#include <cmath>

#include "engine_common/MORVI_mCheck.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mNozzle.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace st {

namespace {

constexpr double kPi = 3.1415926;

// Codes arrive as doubles, so two match when their difference rounds to zero at three decimals:
// 1.0004 counts as code 1, 1.001 does not.
bool SameCode(double a, double b) { return vb::Round(a - b, 3) == 0; }

// The result is used as a divisor, so a wall more viscous than the bulk raises the drop. With mu
// 1, muWall 2 and mode 1 it is 0.5^0.14 = 0.907, which adds about 10%. Modes other than 1 and 2
// leave the drop uncorrected.
double WallCorrection(double mu, double muWall, double mode) {
  if (SameCode(mode, 1)) return vb::Pow(vb::Div(mu, muWall), 0.14);
  if (SameCode(mode, 2)) return vb::Pow(vb::Div(mu, muWall), 0.25);
  return 1.0;
}

// Ideal-bank friction factor by Reynolds range (from Re, inclusive): b1, b2 and, in the top range,
// b3, b4.
struct FrictionRow {
  // The factor is b1 Re^b2 times a pitch term whose exponent is b3 / (1 + 0.14 Re^b4). A row with
  // b3 = 0 gets exponent 0, so its pitch term is 1.
  double ReFrom, b1, b2, b3, b4;
};
using FrictionTable = std::array<FrictionRow, 5>;
// Get_FFi takes the first row whose ReFrom is not above Re, so the rows of all three tables must
// stay in descending order.
constexpr FrictionTable kFiTriangular30 = {{{10000, 0.372, -0.123, 7, 0.5},
                                            {1000, 0.486, -0.152, 0, 0},
                                            {100, 4.57, -0.476, 0, 0},
                                            {10, 45.1, -0.973, 0, 0},
                                            {0, 48, -1, 0, 0}}};
constexpr FrictionTable kFiSquare90 = {{{10000, 0.391, -0.148, 6.3, 0.378},
                                        {1000, 0.0815, 0.022, 0, 0},
                                        {100, 6.09, -0.602, 0, 0},
                                        {10, 32.1, -0.963, 0, 0},
                                        {0, 35, -1, 0, 0}}};
constexpr FrictionTable kFiRotated45 = {{{10000, 0.303, -0.126, 6.59, 0.52},
                                         {1000, 0.333, -0.136, 0, 0},
                                         {100, 3.5, -0.476, 0, 0},
                                         {10, 26.2, -0.913, 0, 0},
                                         {0, 32, -1, 0, 0}}};

// The cross-flow, window and Reynolds quantities of the Bell-Delaware method for the areas Sm, Sw.
void CrossFlow(double m, double rho, double mu, double Sm, double Sw, double Deq, ShellDPResult& r) {
  r.Gc = vb::Div(m, Sm);
  // The window flux uses the geometric mean of both areas: Sm 0.04 and Sw 0.01 give 0.02, so a
  // flow of 10 yields Gw 500 against Gc 250.
  r.Gw = vb::Div(m, vb::Sqr(Sm * Sw));
  r.Re = vb::Div(r.Gc * Deq, mu);
  r.Velocity = vb::Div(r.Gc, rho);
}

// Parallel combination of two resistances of the form dp = n m^2.
double Parallel(double n1, double n2) { return vb::Pow(vb::Pow(n1, -0.5) + vb::Pow(n2, -0.5), -2.0); }

}  // namespace

// Bulk properties are written back into fluid, and bore velocities and Reynolds numbers into
// nozzles, so both are outputs as well as inputs. The bundle calculation must precede the velocity
// check, which reads result.Velocity.
void Get_DPSHELL(EngineObjects& g, double method, double volumeFlow, double fluidCode, FluidProperties& fluid,
                 double tBulk, double tWall, double viscMode, double passes, double layout, vb::Integer finned,
                 const ExtTubeGeometry& tube, const TubePitchData& pitch, ShellGeometry& shell,
                 const BaffleGeometry& baffles, NozzleFlowData& nozzles, ShellDPResult& result, vb::Long& lngErr,
                 std::string& sErrMsg) {
  ErrorFrame("Get_DPSHELL", lngErr, sErrMsg, [&] {
    double muWall;
    // Code 9999 keeps the caller's density and viscosity. Setting muWall to MuSec makes
    // WallCorrection return 1 in each mode.
    if (SameCode(fluidCode, 9999)) {
      muWall = fluid.MuSec;
    } else {
      auto liquid = [&](PhysPropCode code, double t) {
        return GetPhysProp(g, code, t, vb::NotAvailableDbl, kLiquidState, kShellSide);
      };
      fluid.RhoSec = liquid(PhysPropCode::DensityLiq, tBulk);
      fluid.MuSec = liquid(PhysPropCode::ViscosityLiq, tBulk) / 1000.0;
      // Liquid viscosity is wanted, so a wall below freezing is moved to 0.2 above Tfreeze: with
      // Tfreeze -10, a wall at -12 is evaluated at -9.8.
      const double tw = tWall < fluid.Tfreeze ? fluid.Tfreeze + 0.2 : tWall;
      muWall = liquid(PhysPropCode::ViscosityLiq, tw) / 1000.0;
    }
    const double rho = fluid.RhoSec, mu = fluid.MuSec;

    if (SameCode(method, 0)) {
      CalculateDPSHELL_BellDelaware(finned, volumeFlow, fluid, muWall, viscMode, passes, layout, tube, pitch, shell,
                                    baffles, nozzles, result, lngErr, sErrMsg);
    } else if (SameCode(method, 1)) {
      CalculateDPSHELL_WillsJohnston(finned, volumeFlow, fluid, muWall, viscMode, passes, layout, tube, pitch, shell,
                                     baffles, nozzles, result, lngErr, sErrMsg);
    } else {
      lngErr = kBlockingCheck;
      sErrMsg = AddWarning("", "W5500", vb::Format(method, "0.0"), com::Variant(vb::NotAvailable), 18);
      return;
    }
    if (lngErr > 0) return;
    // For Bell-Delaware the velocity exists only after the calculation above; for Wills-Johnston
    // this call computes it.
    Get_VShCrBD(method, volumeFlow, fluid, passes, shell, result, lngErr, sErrMsg);
    if (lngErr > 0) return;

    // Nozzles: velocity and Reynolds number in the nozzle bore.
    const double m = rho * volumeFlow;
    double zeta = 0, ignored = 0;
    const double areaIn = kPi / 4.0 * nozzles.Din * nozzles.Din;
    nozzles.ReIn = vb::Div(vb::Div(m, areaIn) * nozzles.Din, mu);
    nozzles.VelIn = vb::Div(vb::Div(m, areaIn), rho);
    result.DPNozzleIn = Get_DPnozzle_IN(nozzles.ReIn, nozzles.VelIn, rho, result.NozzleBeta, zeta, lngErr, sErrMsg);
    if (lngErr > 0) return;
    double warnIn = 0, maxIn = 0;  // zero limits: the check's defaults apply
    CheckNozzleIn(nozzles.VelIn, lngErr, sErrMsg, ignored, ignored, warnIn, maxIn);
    if (lngErr > 0) return;

    const double areaOut = kPi / 4.0 * nozzles.Dout * nozzles.Dout;
    nozzles.ReOut = vb::Div(vb::Div(m, areaOut) * nozzles.Dout, mu);
    nozzles.VelOut = vb::Div(vb::Div(m, areaOut), rho);
    result.DPNozzleOut =
        Get_DPnozzle_OUT(nozzles.ReOut, nozzles.VelOut, rho, result.NozzleBeta, zeta, lngErr, sErrMsg);
    if (lngErr > 0) return;
    double warnOut = 0, maxOut = 0;
    CheckNozzleOut(nozzles.VelOut, lngErr, sErrMsg, ignored, ignored, warnOut, maxOut);
    if (lngErr > 0) return;

    // DPFactor scales the nozzle losses along with the rest: parts of 0, 800, 100 and 100 with a
    // factor of 1.1 total 1100.
    result.DPTotal =
        vb::Checked((result.DPTurnaround + result.DPBundle + result.DPNozzleIn + result.DPNozzleOut) * result.DPFactor);
  });
}

// For method 0 the check sees the velocity left by CalculateDPSHELL_BellDelaware, which with two
// passes is the one through half the area. For method 1, Gc, Gw, Re and Velocity are filled here
// first.
void Get_VShCrBD(double method, double volumeFlow, const FluidProperties& fluid, double passes,
                 const ShellGeometry& shell, ShellDPResult& result, vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("Get_VShCrBD", lngErr, sErrMsg, [&] {
    if (SameCode(method, 1)) {
      // The velocity the check sees is the Bell-Delaware one, from the method-0 geometry fields.
      CrossFlow(fluid.RhoSec * volumeFlow, fluid.RhoSec, fluid.MuSec, shell.Sm, shell.Sw, shell.Deq, result);
    }
    CheckBrineVelocity(result.Velocity, lngErr, sErrMsg);
  });
}

// Adds the drops of the interior zones, the windows and the two end zones, corrects the sum for
// low Reynolds numbers and scales it for two passes. DPw, DPc and DPe are stored before those last
// two steps, so they add up to DPBundle only when no scaling applies.
void CalculateDPSHELL_BellDelaware(vb::Integer finned, double volumeFlow, const FluidProperties& fluid, double muWall,
                                   double viscMode, double passes, double layout, const ExtTubeGeometry& tube,
                                   const TubePitchData& pitch, ShellGeometry& shell, const BaffleGeometry& baffles,
                                   NozzleFlowData& nozzles, ShellDPResult& result, vb::Long& lngErr,
                                   std::string& sErrMsg) {
  ErrorFrame("CalculateDPSHELL_BellDelaware", lngErr, sErrMsg, [&] {
    const double rho = fluid.RhoSec, mu = fluid.MuSec;
    const double phi = WallCorrection(mu, muWall, viscMode);
    const double m = rho * volumeFlow;
    CrossFlow(m, rho, mu, shell.Sm, shell.Sw, shell.Deq, result);
    // These stay the full-area values even after the two-pass branch overwrites the fields in
    // result.
    const double Re = result.Re, Gc = result.Gc, Gw = result.Gw;

    const double RL = Get_RL(shell.Ssb, shell.Stb, shell.Sm, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const double RB = Get_RB(shell.Sb, shell.Sm, Re, shell.Nss, shell.Ntcc, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const double RS = Get_RS(baffles.L3, baffles.Linlet, baffles.Loutlet, Re, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const double fi = Get_FFi(pitch.Pitch, shell.Deq, Re, finned, layout, lngErr, sErrMsg) * result.FrictionMult;
    if (lngErr > 0) return;

    // Drop of one ideal cross-flow zone without leakage or bypass: fi 0.1, Ntcc 10, Gc 500, rho
    // 1000 and phi 1 give 2 * 0.1 * 10 * 250000 / 1000 = 500.
    result.DPbi = vb::Div(2.0 * fi * shell.Ntcc * Gc * Gc / rho, phi);
    // Nb baffles enclose Nb - 1 interior zones, so 10 baffles count 9 here. The end zones belong
    // to DPe because their spacing may differ.
    result.DPc = (baffles.Nb - 1.0) * result.DPbi * RB * RL;
    // Hydraulic diameter of the window: four times the flow area over the wetted perimeter. The
    // shell arc reduces to ThetaDs * Ds / 2, so ThetaDs must be in radians; the circumferences of
    // Ntw tubes are added to it.
    shell.Dw = vb::Div(4.0 * shell.Sw, shell.ThetaDs / (2.0 * kPi) * kPi * pitch.Ds + kPi * shell.Deq * shell.Ntw);
    // The first part is friction, proportional to mu and Gw. The second, Gw^2 / rho, equals two
    // velocity heads and does not depend on viscosity.
    const double laminar = (26.0 * mu * Gw / rho *
                                (vb::Div(shell.Ntcw, pitch.Pitch - shell.Deq) + vb::Div(baffles.L3, shell.Dw * shell.Dw)) +
                            2.0 * Gw * Gw / (2.0 * rho)) *
                           RL * baffles.Nb;
    // At Re 100 and below this part is zero, and the root of squares below returns the laminar
    // part alone. Above it the two are blended, with the larger dominating: 300 and 400 give 500.
    const double turbulent = Re <= 100 ? 0.0 : Gw * Gw * (2.0 + 0.6 * shell.Ntcw) / (2.0 * rho) * RL * baffles.Nb;
    result.DPw = vb::Sqr(turbulent * turbulent + laminar * laminar);
    // An end zone also crosses the tube rows of a window, hence 1 + Ntcw / Ntcc. RS already sums
    // both ends, so no factor 2 appears.
    result.DPe = (1.0 + vb::Div(shell.Ntcw, shell.Ntcc)) * result.DPbi * RB * RS;

    double bundle = result.DPw + result.DPc + result.DPe;
    result.ResFactor = Get_Correction_REs(Re, lngErr, sErrMsg);
    if (lngErr > 0) return;
    bundle *= result.ResFactor;
    // Halving both areas doubles Gc, Gw, Re and Velocity, and result keeps the doubled values. The
    // drop is scaled instead of recalculated: at a halved-area Re of 5000 the factor is 3.806,
    // times 2 passes, about 7.6 overall.
    if (SameCode(passes, 2)) {
      // Each pass sees half the cross-flow and window areas.
      CrossFlow(m, rho, mu, shell.Sm / 2.0, shell.Sw / 2.0, shell.Deq, result);
      bundle = bundle * Get_ReFactor(result.Re) * passes;
    }
    result.DPBundle = vb::Checked(bundle);
    result.RB = RB, result.RL = RL, result.RS = RS;
    result.FiCorrected = fi;
    // The flow turns through half the window area, and passes - 1 counts the turns, so a single
    // pass adds nothing.
    const double turnaroundG = vb::Div(m, shell.Sw / 2.0);
    result.DPTurnaround = vb::Checked(turnaroundG * turnaroundG * (passes - 1.0) * result.TurnaroundK / (2.0 * rho));
  });
}

// For layout 1, Re 1000 and plain tubes, the row starting at 1000 applies, the pitch exponent is 0
// and the result is 0.486 * 1000^-0.152 = 0.170. Finned tubes multiply this by 1.4.
double Get_FFi(double pitch, double Deq, double Re, vb::Integer finned, double layout, vb::Long& lngErr,
               std::string& sErrMsg) {
  double fi = 0;
  ErrorFrame("Get_FFi", lngErr, sErrMsg, [&] {
    const FrictionTable* table = SameCode(layout, 1)   ? &kFiTriangular30
                                 : SameCode(layout, 2) ? &kFiSquare90
                                 : SameCode(layout, 3) ? &kFiRotated45
                                                       : nullptr;
    if (!table) vb::Raise(vb::err::TypeMismatch);  // no coefficients for this layout
    // The last row is preset, so a Re that reaches no ReFrom still has coefficients. Re 500 skips
    // the rows from 10000 and 1000 and stops at 100.
    const FrictionRow* row = &table->back();
    for (const FrictionRow& r : *table)
      if (Re >= r.ReFrom) {
        row = &r;
        break;
      }
    const double a = vb::Div(row->b3, 1.0 + 0.14 * vb::Pow(Re, row->b4));
    const double gFin = finned != 0 ? 1.4 : 1.0;
    fi = vb::Checked(row->b1 * vb::Pow(vb::Div(1.33, vb::Div(pitch, Deq)), a) * vb::Pow(Re, row->b2) * gFin);
  });
  return fi;
}

// Sums one term per end zone, so equal spacings give 2. A wider end zone slows the flow and lowers
// its term: with L3 / Loutlet 0.5, L3 / Linlet 1 and Re 100 or more, the exponent is 1.8 and RS =
// 0.287 + 1 = 1.287.
double Get_RS(double L3, double Linlet, double Loutlet, double Re, vb::Long& lngErr, std::string& sErrMsg) {
  double RS = 0;
  ErrorFrame("Get_RS", lngErr, sErrMsg, [&] {
    const double n = Re >= 100 ? 0.2 : 1.0;
    RS = vb::Pow(vb::Div(L3, Loutlet), 2.0 - n) + vb::Pow(vb::Div(L3, Linlet), 2.0 - n);
  });
  return RS;
}

double Get_RB(double Sb, double Sm, double Re, double Nss, double Ntcc, vb::Long& lngErr, std::string& sErrMsg) {
  double RB = 0;
  ErrorFrame("Get_RB", lngErr, sErrMsg, [&] {
    const double F = vb::Div(Sb, Sm);
    const double r = vb::Div(Nss, Ntcc);
    // From r = 0.5 up the exponent below would turn zero or positive and push RB past 1, so it is
    // held at 1, meaning no bypass reduction.
    if (r >= 0.5) {
      RB = 1.0;
      return;
    }
    const double C = Re > 100 ? 3.7 : 4.5;
    // With Nss 0, F 0.2 and Re above 100 this is exp(-3.7 * 0.2) = 0.477. Raising Nss shrinks the
    // bracket and moves RB towards 1.
    RB = vb::Exp(-C * F * (1.0 - vb::Pow(2.0 * r, 0.333)));
  });
  return RB;
}

// With equal leakage areas whose sum is 0.1 Sm, rs is 0.5, p is 0.575 and RL = exp(-1.995 *
// 0.1^0.575) = 0.588. The sum is also a divisor, so the two areas must not both be zero.
double Get_RL(double Ssb, double Stb, double Sm, vb::Long& lngErr, std::string& sErrMsg) {
  double RL = 0;
  ErrorFrame("Get_RL", lngErr, sErrMsg, [&] {
    const double rlm = vb::Div(Ssb + Stb, Sm);
    const double rs = vb::Div(Ssb, Ssb + Stb);
    const double p = 0.8 - 0.15 * (1.0 + rs);
    RL = vb::Exp(-1.33 * (1.0 + rs) * vb::Pow(rlm, p));
  });
  return RL;
}

// Falls from 2 at Re 0 to 1.5 at 400, then along a cubic fit from about 1.47 to 0.994 just below
// 4000, where it becomes 1. The small steps at the limits come from the fit.
double Get_Correction_REs(double Re, vb::Long& lngErr, std::string& sErrMsg) {
  double f = 0;
  ErrorFrame("Get_Correction_REs", lngErr, sErrMsg, [&] {
    if (Re >= 4000) {
      f = 1.0;
    } else if (Re > 400) {
      f = -3.0524E-11 * Re * Re * Re + 2.3601E-07 * Re * Re - 0.00062965 * Re + 1.6896;
    } else {
      f = 2.0 - 0.00125 * Re;
    }
  });
  return f;
}

// Expects the Reynolds number of the halved areas. The pieces practically meet: 3.8 at 2000 and
// 3.9 at 50000.
double Get_ReFactor(double Re) {
  if (Re <= 2000) return 3.0 + 0.0004 * Re;
  if (Re <= 50000) return 3.7958 + 2.0833E-06 * Re;
  return 3.9;
}

// ---- Wills-Johnston -------------------------------------------------------------------------------

void CalculateDPSHELL_WillsJohnston(vb::Integer finned, double volumeFlow, const FluidProperties& fluid,
                                    double muWall, double viscMode, double passes, double layout,
                                    const ExtTubeGeometry& tube, const TubePitchData& pitch, ShellGeometry& shell,
                                    const BaffleGeometry& baffles, NozzleFlowData& nozzles, ShellDPResult& result,
                                    vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("CalculateDPSHELL_WillsJohnston", lngErr, sErrMsg, [&] {
    if (passes > 1.1) {  // the stream analysis covers one shell pass
      lngErr = kBlockingCheck;
      sErrMsg = AddWarning("", "W5525", vb::Format(passes, "0"), com::Variant(vb::NotAvailable), 18);
      return;
    }
    const double rho = fluid.RhoSec, mu = fluid.MuSec;
    const double phi = WallCorrection(mu, muWall, viscMode);
    const double m = rho * volumeFlow;

    // Work happens on copies that are stored at the end, so a step that sets lngErr leaves these
    // three groups in result as they were.
    WJResistances n = result.resistances;
    WJMassFlows flows = result.massFlows;
    WJPressureDrops dp = result.pressureDrops;
    // Must run before Get_WJlocal, which holds the bypass, window and leakage resistances fixed
    // while it iterates the split.
    Get_Enne(m, rho, mu, result.FrictionMult, shell, pitch, tube, baffles, n, lngErr, sErrMsg);
    if (lngErr > 0) return;
    Get_WJlocal(m, result.FrictionMult, layout, rho, mu, pitch.Pitch, shell, n, flows, dp, lngErr, sErrMsg);
    if (lngErr > 0) return;
    // An end zone carries the whole flow at the nozzle and only MassMain at the baffle, so the
    // mean is used: 10 in total and 6 in the main stream give 8.
    flows.MassEndMean = (flows.MassMain + m) / 2.0;
    dp.DPinEnd = Get_DPestr(n.NcrossBypass, shell.WJMeanChord, shell.WJChord, baffles.L3, baffles.Linlet,
                            shell.WJWindowArea, shell.WJCrossArea, rho, flows.MassEndMean, flows.MassMain, n.NinEndCB,
                            n.NinEndW, lngErr, sErrMsg);
    if (lngErr > 0) return;
    dp.DPoutEnd = Get_DPestr(n.NcrossBypass, shell.WJMeanChord, shell.WJChord, baffles.L3, baffles.Loutlet,
                             shell.WJWindowArea, shell.WJCrossArea, rho, flows.MassEndMean, flows.MassMain,
                             n.NoutEndCB, n.NoutEndW, lngErr, sErrMsg);
    if (lngErr > 0) return;
    // This call also fills dp.ReWJ, which Get_Correction_REc reads below, so the order matters.
    dp.FlamFactor = Get_WJft(flows.MassCross, shell.WJSegArea, shell.Deq, rho, mu, dp.ReWJ, dp.VelWJ, lngErr, sErrMsg);
    if (lngErr > 0) return;
    // The low-Reynolds factor applies to the inlet end zone only.
    double bundle = (baffles.Nb - 1.0) * dp.DPspace + dp.FlamFactor * dp.DPinEnd + dp.DPoutEnd;
    dp.RecFactor = Get_Correction_REc(dp.ReWJ, lngErr, sErrMsg);
    if (lngErr > 0) return;
    bundle = vb::Div(bundle * dp.RecFactor, phi);

    result.resistances = n;
    result.massFlows = flows;
    result.pressureDrops = dp;
    result.DPBundle = vb::Checked(bundle);
  });
}

// Each resistance n satisfies dp = n m^2 for its own path. The Reynolds numbers send the whole
// flow through each path's area, so the values do not depend on the split.
void Get_Enne(double massFlow, double rho, double mu, double frictionMult, const ShellGeometry& shell,
              const TubePitchData& pitch, const ExtTubeGeometry& tube, const BaffleGeometry& baffles,
              WJResistances& n, vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("Get_Enne", lngErr, sErrMsg, [&] {
    // Bypass channel between bundle and shell (exponent -0.025 is this engine's rule).
    const double vBypass = vb::Div(massFlow, rho * shell.WJBypassArea);
    const double ReBypass = vb::Div(vBypass * rho * shell.WJBypassDh, mu);
    const double fBypass = 0.0791 * vb::Pow(ReBypass, -0.025) * frictionMult;
    // The numerator counts velocity heads: channel friction plus 2 heads per unit of Nss. Dividing
    // by 2 rho A^2 makes it a resistance to mass flow.
    n.Nbypass = vb::Div(vb::Div(shell.WJChord, shell.WJPitchFlow) * 4.0 * fBypass + 2.0 * shell.Nss,
                        2.0 * rho * shell.WJBypassArea * shell.WJBypassArea);
    n.Nwindow = Get_Enne2(shell.WJWindowArea, shell.WJCrossArea, baffles.L3, baffles.L3, rho, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const double ReShell = vb::Div(vb::Div(massFlow, rho * shell.WJShellLeakArea) * rho * shell.WJHalfLsb, mu);
    n.NshellLeak =
        Get_EnneST(ReShell, frictionMult, baffles.Tb, shell.WJHalfLsb, rho, shell.WJShellLeakArea, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const double ReTube = vb::Div(vb::Div(massFlow, rho * shell.WJTubeLeakArea) * rho * shell.WJHalfLtb, mu);
    n.NtubeLeak =
        Get_EnneST(ReTube, frictionMult, baffles.Tb, shell.WJHalfLtb, rho, shell.WJTubeLeakArea, lngErr, sErrMsg);
  });
}

// Serves both leakage gaps. K adds a part that falls slowly with the gap's length ratio r and a
// friction part that grows with it; Tb and c must share one unit.
double Get_EnneST(double Re, double frictionMult, double Tb, double c, double rho, double A, vb::Long& lngErr,
                  std::string& sErrMsg) {
  double n = 0;
  ErrorFrame("Get_EnneST", lngErr, sErrMsg, [&] {
    const double r = vb::Div(Tb, 2.0 * c);
    const double f = (0.264 * vb::Pow(2.0 * Re, -0.42) + 0.0035) * frictionMult;
    const double K = 2.03 * vb::Pow(r, -0.177) + 4.0 * f * r;
    n = vb::Div(K, 2.0 * rho * A * A);
  });
  return n;
}

// With Aw equal to Ac and La equal to Lb, the loss is 1.9 * exp(0.6856) = 3.77 velocity heads. A
// shorter Lb raises it exponentially.
double Get_Enne2(double Aw, double Ac, double La, double Lb, double rho, vb::Long& lngErr, std::string& sErrMsg) {
  double n = 0;
  ErrorFrame("Get_Enne2", lngErr, sErrMsg, [&] {
    n = vb::Div(1.9 * vb::Exp(0.6856 * vb::Div(Aw, Ac) * vb::Div(La, Lb)), 2.0 * rho * Aw * Aw);
  });
  return n;
}

void Get_WJlocal(double massFlow, double frictionMult, double layout, double rho, double mu, double pitch,
                 const ShellGeometry& shell, WJResistances& n, WJMassFlows& m, WJPressureDrops& dp, vb::Long& lngErr,
                 std::string& sErrMsg, int maxSteps) {
  ErrorFrame("Get_WJlocal", lngErr, sErrMsg, [&] {
    // Layout 4 shares the triangular coefficients here, and other codes take the second set.
    const bool triangular = SameCode(layout, 1) || SameCode(layout, 4);
    const double a = triangular ? 0.45 : 0.061;
    const double b = triangular ? 0.267 : 0.088;
    double x = triangular ? 0.5 : 1.0;
    // Based on the whole flow; Get_WJlocal2 corrects the friction for the actual share x. The gap
    // below must be positive, as its cube is a divisor.
    const double ReCross = vb::Div(vb::Div(massFlow, rho * shell.WJSegArea) * rho * shell.Deq, mu);
    const double gap = pitch - shell.Deq;
    const double fCross = a * vb::Pow(ReCross, -b) * vb::Div(shell.Deq * shell.Deq * shell.WJDv, gap * gap * gap) *
                          frictionMult;
    const double NcrossRef = vb::Div(vb::Div(shell.WJChord, shell.Deq) * 4.0 * fCross,
                                     2.0 * rho * shell.WJSegArea * shell.WJSegArea);
    // Starting above the 1% tolerance makes the loop run at least once. It then repeats until x
    // moves by no more than 1% of itself.
    double change = 0.5;
    int steps = 0;
    while (change > 0.01) {
      // Allows maxSteps updates and raises on the next attempt, so a split that oscillates cannot
      // loop forever.
      if (steps++ == maxSteps)
        vb::Raise(vb::err::InvalidCall, "Wills-Johnston flow split did not converge in " + std::to_string(maxSteps) +
                                            " steps");
      const double previous = x;
      Get_WJlocal2(NcrossRef, b, massFlow, x, n, m, dp, lngErr, sErrMsg);
      if (lngErr > 0) return;
      change = vb::Div(std::abs(x - previous), x);
    }
    n.CrossFraction = x;
    n.NcrossRef = NcrossRef;
  });
}

// One update of the cross-flow share x, which is both input and output. Equal drops on parallel
// paths fix the split: with 4 for cross flow plus window and 1 for leakage, the root is 2 and the
// main stream gets a third of the flow.
void Get_WJlocal2(double NcrossRef, double b, double massFlow, double& x, WJResistances& n, WJMassFlows& m,
                  WJPressureDrops& dp, vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("Get_WJlocal2", lngErr, sErrMsg, [&] {
    // Friction varies as Re^-b and Re is proportional to x, so a share of 0.5 with b 0.267 raises
    // the resistance by a factor of 1.20.
    n.Ncross = NcrossRef * vb::Pow(x, -b);
    n.NleakPar = Parallel(n.NtubeLeak, n.NshellLeak);
    n.NcrossBypass = Parallel(n.Ncross, n.Nbypass);
    // The leakage path runs in parallel with cross flow plus window.
    m.MassMain = vb::Div(massFlow, vb::Sqr(vb::Div(n.NcrossBypass + n.Nwindow, n.NleakPar)) + 1.0);
    dp.DPcrossBypass = m.MassMain * m.MassMain * n.NcrossBypass;
    dp.DPwindowWJ = m.MassMain * m.MassMain * n.Nwindow;
    dp.DPspace = dp.DPcrossBypass + dp.DPwindowWJ;
    // Cross flow and bypass share the same drop, so the cross-flow rate follows from that drop and
    // Ncross alone.
    m.MassCross = vb::Sqr(vb::Div(dp.DPcrossBypass, n.Ncross));
    x = vb::Div(m.MassCross, massFlow);
  });
}

double Get_DPestr(double NcrossBypass, double meanChord, double chord, double L3, double Lend, double windowArea,
                  double crossArea, double rho, double massEndMean, double massMain, double& nEndCB, double& nEndW,
                  vb::Long& lngErr, std::string& sErrMsg) {
  double dpEnd = 0;
  ErrorFrame("Get_DPestr", lngErr, sErrMsg, [&] {
    const double spacing = vb::Div(L3, Lend);
    // Resistance goes with the square of velocity, so an end zone twice as long as L3 has a
    // quarter of it, before the chord ratio.
    nEndCB = spacing * spacing * vb::Div(meanChord, chord) * NcrossBypass;
    nEndW = Get_Enne2(windowArea, crossArea, L3, Lend, rho, lngErr, sErrMsg);
    if (lngErr > 0) return;
    // Each end takes half a window. With the Nb - 1 interior spaces, the two halves bring the
    // count to Nb windows.
    dpEnd = massEndMean * massEndMean * nEndCB + massMain * massMain * nEndW / 2.0;
  });
  return dpEnd;
}

double Get_WJft(double massCross, double segArea, double Deq, double rho, double mu, double& ReWJ, double& VelWJ,
                vb::Long& lngErr, std::string& sErrMsg) {
  double f = 0;
  ErrorFrame("Get_WJft", lngErr, sErrMsg, [&] {
    VelWJ = vb::Div(massCross, rho * segArea);
    ReWJ = vb::Div(VelWJ * rho * Deq, mu);
    // Only a warning, appended to the existing text: the calculation goes on with the factor
    // below, about 1.21 at Re 300.
    if (ReWJ < 300) sErrMsg = AddWarning(sErrMsg, "W0550", vb::Format(ReWJ, "0.0"), 300.0, 18);
    f = ReWJ >= 1000 ? 1.0 : 3.646 * vb::Pow(ReWJ, -0.1934);
  });
  return f;
}

// The pieces meet at their limits: 1.0 at Re 300 and 1.11 at 100. Below that the cubic climbs to
// 2.25 at zero flow.
double Get_Correction_REc(double Re, vb::Long& lngErr, std::string& sErrMsg) {
  double f = 0;
  ErrorFrame("Get_Correction_REc", lngErr, sErrMsg, [&] {
    if (Re >= 300) {
      f = 1.0;
    } else if (Re >= 100) {
      f = 1.165 - 0.00055 * Re;
    } else {
      f = -6.4E-07 * Re * Re * Re + 0.00023771 * Re * Re - 0.028771 * Re + 2.2501;
    }
  });
  return f;
}

}  // namespace st
