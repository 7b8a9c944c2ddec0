#pragma once
// The condenser engine's module state and the records its rating methods fill once per call and hand
// to the correlation procedures.
//
// Units throughout the engine: temperatures degC, temperature differences K, pressures Pa, mass flows
// kg/s, volume flows m3/s, lengths and diameters m, heat flows W, coefficients W/(m2 K), thermal
// resistances m2 K/W, enthalpies J/kg, densities kg/m3, specific heats J/(kg K), conductivities
// W/(m K), dynamic viscosities Pa s (the property component's mPa s divided by 1000), surface
// tension N/m.
#include <array>
#include <string>

#include "engine_common/MORVI_mDeclare.h"
#include "vb/convert.h"
#include "vb/types.h"

namespace pelna {

// pi as the engine's geometry uses it everywhere (tube areas, segment angles, nozzle areas).
inline constexpr double kPi = 3.1415926;

// Fluid code of a secondary fluid whose properties the user gives.
inline constexpr vb::Long kUserFluidCode = 9999;

// A switch or code travelling as a number counts as k when its difference to k rounds to 0 at three
// decimals (0.9996 is 1).
inline bool SwitchIs(double value, double k) { return vb::Round(value - k, 3) == 0; }

// A fluid code travelling as a Single, rounded to the nearest whole number.
inline vb::Long FluidCode(double value) { return vb::CLng(value); }

// The refrigerant property record of a condensing or desuperheating duty. The module keeps one for
// the condensing refrigerant; the rating methods keep further local ones (the brine uses only
// Tfreeze and the four saturated-liquid fields, with RefCode holding the brine code).
struct CondFluidProperties {
  double TemperatureGlide = 0;  // dew minus bubble temperature at Pdew, K
  double Tfreeze = 0;           // freezing temperature, degC
  vb::Long RefCode = 0;         // fluid code, written by the rating drivers
  double MolarMass = 0;
  double CriticalPressure = 0;  // Pa
  double Code18Value = 0;       // the fluid's limit temperature, degC
  double Tdew = 0;
  double Tbub = 0;
  double Pdew = 0;              // condensing (inlet) pressure
  double Pout = 0;
  double Psat = 0;
  double Hin = 0;               // inlet vapour
  double HvapDew = 0;           // saturated vapour at Pdew
  double HliqBub = 0;           // saturated liquid at Pdew
  double Hout = 0;              // outlet liquid (condenser) or outlet vapour (desuperheater)
  double TdewPmax = 0;          // dew temperature at the maximum pressure
  double RhoVapIn = 0;          // inlet vapour
  double MuVapIn = 0;
  double CpVapIn = 0;
  double LambdaVapIn = 0;
  double RhoVap = 0;            // saturated vapour (condenser) or outlet vapour (desuperheater)
  double MuVap = 0;
  double CpVap = 0;
  double LambdaVap = 0;
  double Hlv = 0;               // latent heat at Tbub (condenser), Hin - Hout (desuperheater)
  double RhoLiq = 0;            // saturated liquid at the bubble point
  double MuLiq = 0;
  double LambdaLiq = 0;
  double CpLiq = 0;
  double Sigma = 0;             // surface tension at the bubble point
  double RhoLiqOut = 0;         // subcooled outlet liquid
  double MuLiqOut = 0;
  double CpLiqOut = 0;
  double LambdaLiqOut = 0;
};

// One surface of the tube: the outside (fins) or the inside (ribs).
struct TubeGeometry {
  double Dbase = 0;         // fin-root / rib-root diameter
  double Dtip = 0;          // fin-tip / rib-tip diameter
  double FinHeight = 0;     // fin / rib height
  double FinThickness = 0;  // outside only
  double NStart = 0;        // number of rib starts, inside only
  double Reserved5 = 0;
  double FinPitch = 0;      // outside only
  double HelixAngle = 0;    // rib helix angle, degrees, inside only
  double Theta = 0;         // fin flank half-angle, radians, outside only
};

// The method switches of a rating (values as in the rating input array).
struct CondMethodFlags {
  double FlowArrangement = 0;
  double TubeDisposition = 0;
  double ExtSurfaceFlag = 0;
  vb::Integer FlowCode = 0;  // flow-arrangement code from the tube and refrigerant passes
  double RefNozzleCfg = 0;
  double FlagALFAI = 0;
  double FlagALFAE = 0;
  double FlagBell = 0;
  double FlagDPI = 0;
  double FlagDPE = 0;
  double SubcTreated = 0;
};

struct CondShellGeometry {
  double DIshell = 0;
  double HTubePitch = 0;  // distance between neighbouring tubes of one horizontal row
  double VTubePitch = 0;  // distance between rows
  double TubePitch = 0;
  double NTUBES = 0;
  double NTALIGNED = 0;
  double RowFactor = 0;
  double BaffleNumber = 0;
  double FAreaBaffle = 0;
  double RefNozzleDistance = 0;
  double BaffleSpacing = 0;  // written by the desuperheater drivers only
  double NTTxP1 = 0;
  double NTTxP2 = 0;
  double NTTxP3 = 0;
  double NTTxP4 = 0;
};

struct CondTubeData {
  double SextM = 0;  // outside surface per metre of tube, m2/m
  double SintM = 0;  // inside surface per metre, m2/m
  double LTUBE = 0;
  double DLTUBE = 0;  // tube length not available for heat transfer
  double CONDUCTIVITY = 0;  // wall, W/(m K)
  TubeGeometry Outside;
  TubeGeometry Inside;

  // The five leading Doubles in their order, as the shared surface procedure reads a tube record.
  std::array<double, 5> LeadingDoubles() const { return {SextM, SintM, LTUBE, DLTUBE, CONDUCTIVITY}; }
};

// The nozzles of one fluid.
struct NozzleData {
  double Din = 0;
  double Dout = 0;
  double VelIn = 0;
  double VelOut = 0;
  double ReyIn = 0;
  double ReyOut = 0;
};

// A pressure-drop breakdown, Pa, with its inputs.
struct DPResults {
  double DPNozzleIn = 0;
  double DPNozzleOut = 0;
  double DPShell = 0;
  double DPTubeDistributed = 0;
  double DPTubeConcentrated = 0;
  double DPBend = 0;
  double DPTot = 0;
  double FFenh = 0;  // in: friction enhancement factor
  double sRatio = 0;  // in
  double FBEND = 0;  // in: loss coefficient of one return bend
  double FF = 0;  // out: friction factor
  double DPCorrFactor = 0;  // in: factor on the total
};

// The condenser engine's per-thread module state: the property component's objects, the math object
// and the error text of the property calls (st::EngineObjects), and the condensing refrigerant's
// property set that ratings on the thread may reuse.
struct PelnaGlobalsBlock : st::EngineObjects {
  CondFluidProperties CondPhysProp;
  double dblReuseRPP = 0;  // copy of the rating input ReusePhysProp
  vb::Long lngModuleErr = 0;  // written by the return-bend pressure drop only
  std::string sModuleErrMsg;
};

// This thread's block.
PelnaGlobalsBlock& PelnaGlobals();

}  // namespace pelna
