#pragma once
// Tube-side pressure drops of the evaporator engine: a single-phase stream (superheated vapour zones:
// friction plus the two fittings at the zone's ends; smooth and rippled friction factors) and the
// refrigerant while it evaporates or condenses (friction integrated over the quality change,
// acceleration, header losses between passes, U-bends and the two fittings).
//
// Units: pressures Pa, mass velocities kg/(m2 s), mass flows kg/s, lengths m, densities kg/m3,
// dynamic viscosities Pa s, surface tension N/m. Every procedure with a status pair sets lngErr to 0
// on entry and reports a run-time error under its own name.
#include <span>
#include <string>

#include "com/array.h"
#include "engine_common/MORVI_mALFAI.h"
#include "engine_common/MORVI_mDPShell.h"
#include "engine_common/MORVI_mDeclare.h"
#include "vb/types.h"

namespace st {

// ---- Single phase ---------------------------------------------------------------------------------

// Pressure drop of a superheated-vapour zone: friction along the tubes plus the first fitting
// (diameter D1, area ratio beta1, tube mass velocity G) and the second fitting (diameter
// secondFitting[0], the mass flow m / n, area ratio beta2). orientation True (non-zero): the flow
// enters the first fitting from the header (expansion) and leaves through the second (contraction);
// False the reverse. out (from index 0): total, friction, first fitting, second fitting, mass
// velocity, Reynolds number and velocity at the second fitting; written only on success. Returns
// the total. Frame "Get_DPsh".
double Get_DPsh(vb::Integer orientation, double G, double m, double n, double D1, std::span<const double> secondFitting,
                double dInside, double dSecond, double L, double rho, double mu, double tubeType, double beta1,
                double beta2, com::Array<double>& out, vb::Long& lngErr, std::string& sErrMsg);

// Friction pressure drop G^2 (4 f L / Dh) / (2 rho) of single-phase flow along a tube of length L;
// tubeType 0 smooth (Dh = dInside, Blasius), 1 rippled (Dh the rippled diameter of dInside and
// dSecond, Mori); any other blocks with W5507 and gives 0. f (Fanning) and Re are written out. A
// length that rounds to 0 gives 0. Frame "Get_DPTubeSuph".
double Get_DPTubeSuph(double tubeType, double L, double dInside, double dSecond, double G, double rho, double mu,
                      double& f, double& Re, vb::Long& lngErr, std::string& sErrMsg);

// Fanning friction factor of a smooth tube: Hagen-Poiseuille 64/Re up to Re 2320, Blasius
// 0.3164 Re^-0.25 up to 20000, Hermann's 0.3964 Re^-0.3 + 0.0054 above (Darcy values divided by 4).
// The law jumps at both switch points. Frame "Get_FF_Smooth_Blasius".
double Get_FF_Smooth_Blasius(double Re, vb::Long& lngErr, std::string& sErrMsg);

// Fanning friction factor of a rippled (internally enhanced) tube after Mori: 0.308 Re^-0.33.
// Frame "Get_FF_Rippled_Mori".
double Get_FF_Rippled_Mori(double Re, vb::Long& lngErr, std::string& sErrMsg);

// Pressure drop of the secondary fluid in the tubes of a flooded evaporator from the maker's curve
// dp = a V^2 + b V + c (kPa; curve = {reference temperature degC, a, b, c}, V the curve's flow
// variable). Away from the curve's temperature (and for any fluid but 9999) it is scaled to the
// fluid's state rho = RhoSec, mu = MuSec: dp (rho/rho_ref) ((mu/mu_ref)(rho_ref/rho))^0.24, the
// similarity of a friction factor in Re^-0.24 at the same volume flow; the reference state comes from the
// property component (tube side). result.DPTotal = 1000 dp DPFactor, in Pa; unchanged after an error.
// Frame "Get_DPBrine_Flooded".
void Get_DPBrine_Flooded(double V, double fluidCode, double T, const FluidProperties& fp,
                         std::span<const double> curve, ShellDPResult& result, vb::Long& lngErr, std::string& sErrMsg);

// ---- Two phase ------------------------------------------------------------------------------------

// Two-phase pressure drop of one zone from quality xIn to xOut. evaporating True (non-zero): fittings
// in two-phase flow at xIn; False: liquid (RhoLiqOut, MuLiqOut) at the fittings. mn / n the mass flow
// through the second fitting (diameter D2, area ratio sigma2), D1 / sigma1 the first fitting; Np tube
// passes; N integration steps; Rb bend-radius ratio of U-bends; frictionMethod 0 smooth, 1 rippled;
// tubeConfig[0] 1 for a U-tube bundle; frictionMult multiplies the single-phase friction factors; Kt
// loss coefficient of a header turn. out (from index 0): 0 total; 1 second fitting; 2 velocity and
// 3 Reynolds number at the second fitting; 4 its mass velocity; 5 first fitting in two-phase flow;
// 6 header contractions; 7 header expansions; 8 U-bends; 9 header turns; 10 friction;
// 11 acceleration; 12 first fitting in liquid flow. Written only on success. Frame "Get_DP2ph".
double Get_DP2ph(vb::Integer evaporating, double xIn, double xOut, double L, double G, double mn, double n, double Np,
                 double N, double Rb, double D1, double D2, double sigma1, double sigma2, double frictionMethod,
                 std::span<const double> tubeConfig, const FluidProperties& fp, const TubeGeometry& tube,
                 com::Array<double>& out, double frictionMult, double Kt, vb::Long& lngErr, std::string& sErrMsg);

// Static pressure change of a sudden expansion in two-phase flow (area ratio sigma = narrow / wide):
// G^2 / rhoL psi sigma (sigma - 1), with Chisholm's separated-flow multiplier
// psi = 1 + (rhoL/rhoG - 1)(x^2 + 0.25 x (1 - x)). Negative: a pressure rise. Frame "Get_DP2ph_Expansion".
double Get_DP2ph_Expansion(double x, double rhoG, double rhoL, double sigma, double G, vb::Long& lngErr,
                           std::string& sErrMsg);

// Homogeneous-flow loss of a sudden contraction with the vena-contracta coefficient
// Cc = 1 / (1 + 0.639 (1 - sigma)^0.5): G^2 ((1/Cc - 1)^2 + 1 - sigma^2) / (2 rho_h).
// Frame "Get_DP2ph_Contraction".
double Get_DP2ph_Contraction(double x, double rhoG, double rhoL, double sigma, double G, vb::Long& lngErr,
                             std::string& sErrMsg);

// Contractions (contraction True) or expansions of the headers between passes, at the mean quality:
// Np - 1 of them, Np/2 - 1 in a U-tube bundle; 0 for one pass. Frame "Get_DPtube_InOut".
double Get_DPtube_InOut(bool contraction, bool uTube, const FluidProperties& fp, double xIn, double xOut, double sigma,
                        double G, double Np, vb::Long& lngErr, std::string& sErrMsg);

// Turns in the headers, Kt G^2 / (2 rho_h) each at the mean quality: Np - 1 of them (Np/2 - 1 in a
// U-tube bundle); 0 for one pass. Frame "Get_DPtube_Bend".
double Get_DPtube_Bend(bool uTube, const FluidProperties& fp, double xIn, double xOut, double G, double Np, double Kt,
                       vb::Long& lngErr, std::string& sErrMsg);

// U-bends of a U-tube bundle (0 otherwise): Np/2 bends, each the gas-only dynamic pressure
// G^2 / (2 rhoG) times the two-phase multiplier x^2.276 + (1 - x)^0.333 (r + 3 (1 - r) x), r = rhoG/rhoL,
// and the bend coefficient 0.25 Rb^-0.55 (an empirical fit). Frame "Get_DPtube_BendU".
double Get_DPtube_BendU(bool uTube, const FluidProperties& fp, double xIn, double xOut, double G, double Np, double Rb,
                        vb::Long& lngErr, std::string& sErrMsg);

// Acceleration pressure drop from the change of momentum flux between xIn and xOut (separated flow,
// void fraction of Get_VoidFraction on tube.DItip); qualities that round to 0 or 1 are taken as 0.01
// and 0.99. Frame "Get_DPtube_A".
double Get_DPtube_A(double xIn, double xOut, double G, const FluidProperties& fp, const TubeGeometry& tube,
                    vb::Long& lngErr, std::string& sErrMsg);

// Rouhani-Axelsson drift-flux void fraction in Steiner's form for horizontal tubes (VDI Heat Atlas).
// Departs from the publication: where the distribution parameter C0 would give a void fraction of
// 0.1 or less, the mean of C0 and the value giving 0.1 is used. Exactly 0 and 1 at x = 0 and 1.
// D m. Frame "Get_VoidFraction".
double Get_VoidFraction(double x, double G, double D, double rhoG, double rhoL, double sigma, vb::Long& lngErr,
                        std::string& sErrMsg);

// Two-phase friction along the tube: frictionMethod 0 smooth, 1 rippled (Get_DP2ph_Cavallini on
// tube.DItip, FinHI and AlfaI); any other blocks with W5508. Frame "Get_DPtube2ph".
double Get_DPtube2ph(vb::Integer evaporating, double frictionMethod, double xIn, double xOut, double N, double G,
                     double L, const FluidProperties& fp, const TubeGeometry& tube, double frictionMult,
                     vb::Long& lngErr, std::string& sErrMsg);

// Friction pressure drop integrated over N equal quality steps (midpoints) of Get_FX_Cavallini. The
// single-phase Fanning factors are 16/Re below Re 2300 and 0.079 Re^-0.25 above; in a rippled tube
// (tubeKind not 0) neither is taken below the fully rough value 1 / (4 (1.74 - 2 log10(2 Rx))^2) of
// the fins' equivalent roughness Rx = (h/D) k / (cos beta + 0.1), k 1.65 evaporating and 1.555
// condensing. Both are multiplied by frictionMult. h fin height m, beta helix angle deg.
// Frame "Get_DP2ph_Cavallini".
double Get_DP2ph_Cavallini(vb::Integer evaporating, double tubeKind, double xIn, double xOut, double N, double G,
                           double rhoG, double muG, double rhoL, double muL, double sigma, double L, double D,
                           double h, double beta, double frictionMult, vb::Long& lngErr, std::string& sErrMsg);

// Two-phase friction gradient (Pa/m) at quality x by Friedel's (1979) liquid-only multiplier on
// homogeneous Froude and Weber numbers, recommended for muL/muG below 1000, 0 < x < 1; departs
// from the publication with 3.23 in place of 3.24.
// fGO, fLO Fanning factors of the gas and liquid flowing alone. Frame "Get_FX_Cavallini".
double Get_FX_Cavallini(double G, double x, double rhoG, double muG, double rhoL, double muL, double sigma, double D,
                        double fGO, double fLO, vb::Long& lngErr, std::string& sErrMsg);

}  // namespace st
