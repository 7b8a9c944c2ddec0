#pragma once
// Shell-side pressure drop of the secondary fluid: the bundle by the Bell-Delaware method (Taborek,
// in Heat Exchanger Design Handbook, 1983) or by the Wills-Johnston stream analysis (Wills and
// Johnston, 1984), the nozzle losses and the turnaround of a two-pass shell. Pa, kg/s, kg/(m2 s),
// m/s, m, m2, Pa s.
//
// Departures from the handbook Bell-Delaware method that are this engine's rule: the window drop
// is sqrt(turbulent^2 + laminar^2) with the laminar term at every Reynolds number, the bypass
// correction uses the exponent 0.333, the bundle drop is multiplied by a low-Reynolds correction
// (Get_Correction_REs), and a two-pass shell is rated on half areas times Get_ReFactor and the passes.
#include <string>

#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/MORVI_mGeometry.h"
#include "engine_common/TubePitchData.h"
#include "vb/types.h"

namespace st {

// Stream resistances of the Wills-Johnston network, dp = n m^2 (Pa per (kg/s)^2).
struct WJResistances {
  double Nbypass = 0, Nwindow = 0, NshellLeak = 0, NtubeLeak = 0;
  double Ncross = 0;         // cross flow at the converged cross-flow fraction
  double NcrossRef = 0;      // cross flow for the whole mass flow
  double CrossFraction = 0;  // converged fraction of the mass flow in cross flow
  double NleakPar = 0;       // both leakages in parallel
  double NcrossBypass = 0;   // cross flow and bypass in parallel
  double NinEndCB = 0, NinEndW = 0, NoutEndCB = 0, NoutEndW = 0;  // end zones
};
// Mass flows of the network, kg/s.
struct WJMassFlows {
  double MassMain = 0;     // through cross flow with bypass and the window
  double MassCross = 0;    // of the cross-flow stream
  double MassEndMean = 0;  // (MassMain + total) / 2
  double Unused[4] = {};
};
// Pressure drops and factors of the network.
struct WJPressureDrops {
  double DPcrossBypass = 0, DPwindowWJ = 0, DPspace = 0;  // Pa, per central baffle space
  double DPinEnd = 0, DPoutEnd = 0;                       // Pa, end zones
  double FlamFactor = 0;                                  // low-Reynolds factor of the inlet zone
  double ReWJ = 0;                                        // Reynolds number of the cross-flow stream
  double RecFactor = 0;                                   // Reynolds correction of the result
  double VelWJ = 0;                                       // m/s, cross-flow stream
};

// The shell-side pressure-drop record (51 Doubles). NozzleBeta, TurnaroundK, FrictionMult and
// DPFactor are inputs; everything else is written by the pressure drop.
struct ShellDPResult {
  WJResistances resistances;
  WJMassFlows massFlows;
  WJPressureDrops pressureDrops;
  double DPbi = 0;        // ideal cross-flow drop of one baffle space
  double DPc = 0;         // cross flow between the baffle tips
  double DPw = 0;         // all windows
  double DPe = 0;         // both end zones
  double Re = 0;          // Gc Deq / mu
  double ResFactor = 0;   // Reynolds correction of the Bell-Delaware result
  double Velocity = 0;    // cross-flow velocity Gc / rho
  double Gc = 0;          // cross-flow mass velocity
  double Gw = 0;          // window mass velocity
  double RS = 0, RB = 0, RL = 0;  // end-zone, bypass and leakage corrections
  double DPBundle = 0;
  double DPNozzleIn = 0, DPNozzleOut = 0;
  double DPTurnaround = 0;
  double DPTotal = 0;
  double NozzleBeta = 0;    // input: area ratio of the nozzles
  double TurnaroundK = 0;   // input: loss coefficient of the turnaround
  double FrictionMult = 0;  // input: multiplier of the friction factors
  double FiCorrected = 0;   // ideal friction factor times FrictionMult
  double DPFactor = 0;      // input: multiplier of the total
};

// Nozzles of the shell (8 Doubles).
struct NozzleFlowData {
  double Din = 0, Dout = 0;  // inside diameters of the inlet and outlet nozzle
  double Unused2 = 0, Unused3 = 0;
  double VelIn = 0, VelOut = 0;  // m/s
  double ReIn = 0, ReOut = 0;
};

// The total shell-side pressure drop into result.DPTotal (and its parts). method 0 Bell-Delaware,
// 1 Wills-Johnston (another code blocks with W5500); fluidCode 9999 takes RhoSec and MuSec from
// `fluid` (no wall correction), another code reads them from the property component at the bulk
// temperature and the wall viscosity at the wall temperature (Tfreeze + 0.2 below freezing).
// The cross-flow velocity and both nozzle velocities are checked. Frame "Get_DPSHELL".
void Get_DPSHELL(EngineObjects& g, double method, double volumeFlow, double fluidCode, FluidProperties& fluid,
                 double tBulk, double tWall, double viscMode, double passes, double layout, vb::Integer finned,
                 const ExtTubeGeometry& tube, const TubePitchData& pitch, ShellGeometry& shell,
                 const BaffleGeometry& baffles, NozzleFlowData& nozzles, ShellDPResult& result, vb::Long& lngErr,
                 std::string& sErrMsg);

// Bundle drop by Bell-Delaware; writes shell.Dw. Frame "CalculateDPSHELL_BellDelaware".
void CalculateDPSHELL_BellDelaware(vb::Integer finned, double volumeFlow, const FluidProperties& fluid, double muWall,
                                   double viscMode, double passes, double layout, const ExtTubeGeometry& tube,
                                   const TubePitchData& pitch, ShellGeometry& shell, const BaffleGeometry& baffles,
                                   NozzleFlowData& nozzles, ShellDPResult& result, vb::Long& lngErr,
                                   std::string& sErrMsg);

// Bundle drop by the Wills-Johnston stream analysis (plain tubes, one shell pass; more passes block
// with W5525). Frame "CalculateDPSHELL_WillsJohnston".
void CalculateDPSHELL_WillsJohnston(vb::Integer finned, double volumeFlow, const FluidProperties& fluid,
                                    double muWall, double viscMode, double passes, double layout,
                                    const ExtTubeGeometry& tube, const TubePitchData& pitch, ShellGeometry& shell,
                                    const BaffleGeometry& baffles, NozzleFlowData& nozzles, ShellDPResult& result,
                                    vb::Long& lngErr, std::string& sErrMsg);

// Cross-flow quantities for method 1 (from the Bell-Delaware fields of an earlier geometry call) and
// the velocity check for every method. Frame "Get_VShCrBD".
void Get_VShCrBD(double method, double volumeFlow, const FluidProperties& fluid, double passes,
                 const ShellGeometry& shell, ShellDPResult& result, vb::Long& lngErr, std::string& sErrMsg);

// ---- Bell-Delaware friction and corrections -------------------------------------------------------

// Ideal-bank friction factor b1 (1.33 / (Ltp/Deq))^a Re^b2 g, a = b3 / (1 + 0.14 Re^b4), g = 1.4 for
// finned tubes; layouts 1..3 (another code is error 13). Frame "Get_FFi".
double Get_FFi(double pitch, double Deq, double Re, vb::Integer finned, double layout, vb::Long& lngErr,
               std::string& sErrMsg);
// End-zone correction (Lbc/Lbo)^(2-n) + (Lbc/Lbi)^(2-n), n = 0.2 from Re 100, else 1. Frame "Get_RS".
double Get_RS(double L3, double Linlet, double Loutlet, double Re, vb::Long& lngErr, std::string& sErrMsg);
// Bypass correction exp(-C Sb/Sm (1 - (2 Nss/Ntcc)^0.333)), C = 3.7 above Re 100, else 4.5; 1 from
// Nss/Ntcc = 0.5. Frame "Get_RB".
double Get_RB(double Sb, double Sm, double Re, double Nss, double Ntcc, vb::Long& lngErr, std::string& sErrMsg);
// Leakage correction exp(-1.33 (1 + rs) rlm^p), p = 0.8 - 0.15 (1 + rs). Frame "Get_RL".
double Get_RL(double Ssb, double Stb, double Sm, vb::Long& lngErr, std::string& sErrMsg);
// Low-Reynolds multiplier of the Bell-Delaware bundle drop: 2 - 0.00125 Re up to 400, a cubic to
// 4000, 1 above. Frame "Get_Correction_REs".
double Get_Correction_REs(double Re, vb::Long& lngErr, std::string& sErrMsg);
// Multiplier of a two-pass shell's bundle drop by Reynolds number.
double Get_ReFactor(double Re);

// ---- Wills-Johnston network -------------------------------------------------------------------------

// The four fixed resistances (bypass, window, shell and tube leakage). Frame "Get_Enne".
void Get_Enne(double massFlow, double rho, double mu, double frictionMult, const ShellGeometry& shell,
              const TubePitchData& pitch, const ExtTubeGeometry& tube, const BaffleGeometry& baffles,
              WJResistances& n, vb::Long& lngErr, std::string& sErrMsg);
// Resistance of a leakage gap of radial width c and area A through a baffle of thickness Tb.
// Frame "Get_EnneST".
double Get_EnneST(double Re, double frictionMult, double Tb, double c, double rho, double A, vb::Long& lngErr,
                  std::string& sErrMsg);
// Window resistance 1.9 exp(0.6856 (Aw/Ac)(La/Lb)) / (2 rho Aw^2). Frame "Get_Enne2".
double Get_Enne2(double Aw, double Ac, double La, double Lb, double rho, vb::Long& lngErr, std::string& sErrMsg);

// Most fixed-point steps of the cross-flow split; the split converges in a handful.
inline constexpr int kWJMaxSteps = 100;
// Solves one central baffle space by iterating on the cross-flow fraction until it changes by at
// most 1 %; a split that has not settled within maxSteps is reported as error 5 ("did not converge").
// Frame "Get_WJlocal".
void Get_WJlocal(double massFlow, double frictionMult, double layout, double rho, double mu, double pitch,
                 const ShellGeometry& shell, WJResistances& n, WJMassFlows& m, WJPressureDrops& dp, vb::Long& lngErr,
                 std::string& sErrMsg, int maxSteps = kWJMaxSteps);
// One step of the split; x (the cross-flow fraction) is read and replaced. Frame "Get_WJlocal2".
void Get_WJlocal2(double NcrossRef, double b, double massFlow, double& x, WJResistances& n, WJMassFlows& m,
                  WJPressureDrops& dp, vb::Long& lngErr, std::string& sErrMsg);
// End-zone drop of spacing Lend; the zone's two resistances into nEndCB and nEndW. Frame "Get_DPestr".
double Get_DPestr(double NcrossBypass, double meanChord, double chord, double L3, double Lend, double windowArea,
                  double crossArea, double rho, double massEndMean, double massMain, double& nEndCB, double& nEndW,
                  vb::Long& lngErr, std::string& sErrMsg);
// Low-Reynolds factor of the inlet end zone, 3.646 Re^-0.1934 below Re 1000; warning W0550 below
// Re 300. Frame "Get_WJft".
double Get_WJft(double massCross, double segArea, double Deq, double rho, double mu, double& ReWJ, double& VelWJ,
                vb::Long& lngErr, std::string& sErrMsg);
// Reynolds correction of the Wills-Johnston result. Frame "Get_Correction_REc".
double Get_Correction_REc(double Re, vb::Long& lngErr, std::string& sErrMsg);

}  // namespace st
