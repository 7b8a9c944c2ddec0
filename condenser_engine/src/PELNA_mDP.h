#pragma once
// Pressure drops of a condenser or desuperheater, Pa. Tube side (the brine): friction in the tubes,
// tube entrance and exit losses, return bends and the two nozzles. Shell side (the refrigerant):
// the two-phase drop of condensation across the bundle with baffle windows, inlet region, nozzles and
// momentum recovery; for the desuperheater the single-phase drop of Kern's method. Velocity heads are
// rho w^2 / 2. Each procedure sets lngErr to 0 and reports a run-time error under its own name.
#include <string>

#include "PELNA_mDeclare.h"
#include "vb/types.h"

namespace pelna {

// Tube side of one operating point: V flow (m3/s), Nt tubes, Np passes, T brine temperature (degC),
// L tube length (m), dOverPitch the tube's inside diameter over the tube pitch (the area ratio of the
// tube sheet), rho and mu given or (rho negative) fetched at T and written back. Fills the nozzle
// velocities and Reynolds numbers and the breakdown; w and Re of the tubes. Frame "Get_DPTUBE".
void Get_DPTUBE(double V, double Nt, double Np, double T, const CondMethodFlags& flags, const TubeGeometry& inside,
                double L, double dOverPitch, NozzleData& nozzles, double& rho, double& mu, double& w, double& Re,
                DPResults& dp, vb::Long& lngErr, std::string& sErrMsg);

// Reynolds number and velocity of a flow V shared by Nt / Np pipes of diameter D. Frame
// "CalculateLiquidDynamicData".
void CalculateLiquidDynamicData(double V, double T, double D, double Nt, double Np, double& rho, double& mu,
                                double& Re, double& w, vb::Long& lngErr, std::string& sErrMsg);

// Friction in the tubes, 4 f (L / D) rho w^2 / 2 per pass, with the friction factor of the method
// FlagDPI (0 smooth, 1..3 ribbed) times FFenh, returned in FF. Another method blocks with W5002.
// Frame "Get_DPTUBE_Distributed".
double Get_DPTUBE_Distributed(double Re, double w, double rho, double Np, double FlagDPI, double D, double NStart,
                              double FinHeight, double HelixAngle, double L, double FFenh, double& FF,
                              vb::Long& lngErr, std::string& sErrMsg);

// Entrance (contraction) and exit (expansion) losses of the tubes of every pass, with the area ratio
// of the tube sheet of layout TubeDisposition. Frame "Get_DPTUBE_Concentrated".
double Get_DPTUBE_Concentrated(double Re, double w, double rho, double Np, double D, double dOverPitch,
                               double TubeDisposition, double& entrance, double& exit, vb::Long& lngErr,
                               std::string& sErrMsg);

// Return bends: FBEND velocity heads per bend, Np - 1 bends. Errors go to the module's own pair.
double Get_DPbend(double w, double rho, double FBEND, double Np);

// Loss coefficients of a sudden expansion and a sudden contraction (the tables shared with the
// evaporator engine); an area ratio clamped by the table appends W0028 / W0029 with the ratio as a
// plain number. Both report as "Get_KE".
double Get_KE(double Re, double sigma, vb::Long& lngErr, std::string& sErrMsg);
double Get_KE_OUT(double Re, double sigma, vb::Long& lngErr, std::string& sErrMsg);

// Static pressure drop of a nozzle entry (sudden expansion, K = sigma^2 + Ke - 1) and exit (sudden
// contraction, K = Kc + 1 - sigma^2) with this engine's loss coefficients. NotAvailable when the
// coefficient fails. Frames "Get_DPnozzle_IN", "Get_DPnozzle_OUT".
double Get_DPnozzle_IN(double Re, double w, double rho, double sigma, double& K, vb::Long& lngErr,
                       std::string& sErrMsg);
double Get_DPnozzle_OUT(double Re, double w, double rho, double sigma, double& K, vb::Long& lngErr,
                        std::string& sErrMsg);

// Shell side of a condenser: refrigerant flow mRef (kg/s), tube outside diameter Do (m), the
// condensate pool's area (m2, 0 or less without a pool); the properties from the module's condensing
// set. Lockhart-Martinelli type two-phase multiplier on the all-liquid drop. Frame "Get_DPSHELL".
void Get_DPSHELL(double mRef, double Pdew, double Do, const CondShellGeometry& shell, double LTUBE, double DLTUBE,
                 double ExtSurfaceFlag, double RefNozzleCfg, double poolArea, NozzleData& nozzles, DPResults& dp,
                 vb::Long& lngErr, std::string& sErrMsg);

// Shell side of a desuperheater (Kern, Process Heat Transfer, 1950): Do, Dr the fin-tip and root
// diameters (m), the inlet and outlet vapour of `vapour`. Nozzle velocities of 35 m/s or more block
// (W5608 outlet, W5609 inlet); baffles need FlagDPE 1 (W5101). Frame "Get_DPSHELL_1PH".
void Get_DPSHELL_1PH(double mRef, double unused, double Do, double Dr, const CondShellGeometry& shell, double LTUBE,
                     double DLTUBE, double ExtSurfaceFlag, NozzleData& nozzles, DPResults& dp,
                     const CondFluidProperties& vapour, double TubeDisposition, double FlagDPE, vb::Long& lngErr,
                     std::string& sErrMsg);

}  // namespace pelna
