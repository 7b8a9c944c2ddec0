#pragma once
// Tube-side heat-transfer coefficients of the evaporator engine: flow boiling of the refrigerant in
// the tubes of a dry-expansion evaporator (local value or zone mean with dry-out), the single-phase
// coefficient of a fluid flowing alone in the tube, the effective diameter of an internally finned
// ("rippled") tube and the Mori-Yoshida dry-out qualities. The condensing coefficient lives in
// MORVI_mALFAIcon.
//
// Units: SI throughout. G mass flux kg/(m2 s), q heat flux W/m2, latent heat J/kg, lengths m,
// temperature differences K, dynamic viscosities Pa s, conductivities W/(m K), specific heats
// J/(kg K), surface tension N/m, coefficients W/(m2 K). S is the internal surface per metre of tube
// (m2/m); a coefficient "referred to the internal surface" is the coefficient on the plain bore
// (pi d per metre) rescaled to S.
//
// Every procedure with a status pair sets lngErr to 0 on entry and reports a run-time error under its
// own name (the engine's error frame); base-10 logarithms and arc cosines come from the thread's math
// object (MorviGlobals().oMathObject).
#include <string>

#include "engine_common/MORVI_mDeclare.h"
#include "vb/types.h"

namespace st {

// The inside of a tube (9 Doubles).
struct TubeGeometry {
  double DIbase = 0;     // inner diameter at the fin root, m
  double DItip = 0;      // inner diameter at the fin tip (the bore of a smooth tube), m: the tube diameter d
  double FinHI = 0;      // height of the internal fins, m
  double FinThI = 0;     // fin thickness, m
  double NstartI = 0;    // number of starts of the finning, used as the number of fins
  double NFinI = 0;      // number of internal fins
  double FinPitchI = 0;  // fin pitch, m
  double AlfaI = 0;      // helix angle of the fins, degrees
  double ThetaI = 0;     // fin (apex) angle, radians
};

// The model's surface and method flags (11 Doubles and one 16-bit integer). Codes are compared after
// rounding to three decimals.
struct ModelFlags {
  double UTUBE = 0;            // U-tube bundle
  double FlowArrangement = 0;  // 1 counter-current, 0 co-current
  double Layout = 0;           // tube layout code 1..4
  double ExtSurfaceFlag = 0;   // external surface type
  double IntSurfaceFlag = 0;   // internal surface: 0 smooth, otherwise rippled (1 and 3 are the microfin kinds)
  double FlagALFAE = 0;        // shell-side coefficient switch
  double FlagDPE = 0;          // shell-side pressure-drop switch
  double FlagALFAIgas = 0;     // single-phase correlation: 0 Dittus-Boelter, 1 Gnielinski smooth, 2 Gnielinski rippled
  double FlagALFAI = 0;        // two-phase correlation (evaporation: 0 Gungor-Winterton, 1 Cavallini rippled)
  double FlagDPI = 0;          // tube-side two-phase pressure-drop switch
  double FlagDPIgas = 0;       // tube-side vapour pressure-drop switch
  vb::Integer iFlowArrangement = 0;  // flow-arrangement code of the pass arrangement
};

// ---- Evaporation in the tubes ---------------------------------------------------------------------

// Evaporation coefficient referred to the internal surface, W/(m2 K). x >= 0: the local value at
// quality x (xin and N not needed); x < 0: the mean over the zone from xin to complete evaporation,
// the two-phase part integrated over N steps up to the Mori-Yoshida dry-out inception and the
// post-dry-out part falling to the vapour coefficient (a mean however close xin lies to the
// inception: the two-phase part's share shrinks with it to nothing). w oil mass fraction (0 none),
// muOil oil viscosity Pa s, L the length of the Gnielinski entry term. k is a correction factor
// applied to the result; a k not above 0 is set to 1. NotAvailable (widened) when the computation failed.
// Frame "Calculate_ALFAIvap".
double Calculate_ALFAIvap(double G, double xin, double x, double N, double q, double S, const TubeGeometry& tube,
                          const ModelFlags& flags, const FluidProperties& fp, double w, double muOil, double L,
                          double& k, vb::Long& lngErr, std::string& sErrMsg);

// Zone mean of the evaporation coefficient from xin to xout (N steps, right ends of the intervals)
// and on through dry-out, complete at xde, to quality 1. xin = xout gives the local value at
// xin / (1 + w). Blocks with W5505 for an unknown FlagALFAI. Frame "Get_AverageAlfaVap".
double Get_AverageAlfaVap(double G, double xin, double xout, double xde, double N, double q, double S,
                          const ModelFlags& flags, const FluidProperties& fp, const TubeGeometry& tube, double w,
                          double muOil, double L, vb::Long& lngErr, std::string& sErrMsg);

// Gungor-Winterton (1987) simplified flow-boiling correlation for smooth tubes, horizontal tube
// (Froude correction below Frl = 0.05): alpha = E E2 alpha_l, alpha_l the Dittus-Boelter coefficient
// of the liquid fraction. rhoV, rhoL kg/m3, cpL J/(kg K), lambdaL W/(m K), muL Pa s, hlv J/kg, d m,
// q W/m2, x 0 < x < 1. Frame "Get_ALFAI_Smooth_GungorWinterton".
double Get_ALFAI_Smooth_GungorWinterton(double G, double rhoV, double rhoL, double cpL, double lambdaL, double muL,
                                        double hlv, double d, double q, double x, vb::Long& lngErr,
                                        std::string& sErrMsg);

// Cavallini et al. (1999) vaporisation model for microfin tubes: nucleate part times the glide factor
// exp(-0.027 |glide|) (not below 0.1) plus the convective part. pr reduced pressure, M molar mass
// kg/kmol, glide K, d m, h fin height m, ng number of fins, gamma fin angle rad, beta helix angle deg.
// Holds for 0 < x below dry-out and 0 < pr < 1. Frame "Get_ALFAI_Rippled_Cavallini".
double Get_ALFAI_Rippled_Cavallini(double G, double x, double q, double pr, double M, double rhoV, double muV,
                                   double rhoL, double cpL, double lambdaL, double muL, double sigma, double glide,
                                   double d, double h, double ng, double gamma, double beta, vb::Long& lngErr,
                                   std::string& sErrMsg);

// Nucleate-boiling part of the microfin model: Cooper's pool-boiling form
// 55 pr^0.12 (-log10 pr)^-0.55 M^-0.5 q^0.67, times the suppression 1.36 Xtt^0.36 and the diameter
// factor (0.01/d)^0.38. A reduced pressure of 0 or below blocks with the math object's message
// (procedure name first). G is not read. Frame "Get_AlfaNB_Rippled_Cavallini".
double Get_AlfaNB_Rippled_Cavallini(double q, double G, double x, double rhoV, double muV, double rhoL, double muL,
                                    double pr, double M, double d, vb::Long& lngErr, std::string& sErrMsg);

// Convective part of the microfin model: the liquid-only Nusselt number (Pr exponent 0.333) enhanced
// by the two-phase factor, the fin geometry Rx^2.14 and (Bo Frv)^n with n -0.21 from G 500 on and
// -0.15 below. Frame "Get_AlfaCV_Rippled_Cavallini".
double Get_AlfaCV_Rippled_Cavallini(double G, double x, double rhoV, double rhoL, double cpL, double lambdaL,
                                    double muL, double sigma, double d, double h, double ng, double gamma, double beta,
                                    vb::Long& lngErr, std::string& sErrMsg);

// Lockhart-Martinelli parameter of turbulent-turbulent flow, limited to 1. Frame "Get_Xtt".
double Get_Xtt(double x, double rhoV, double muV, double rhoL, double muL, vb::Long& lngErr, std::string& sErrMsg);

// Viscosity of the refrigerant-oil liquid at quality x (Pa s): the logarithmic mixing rule
// muL^(1-z) muOil^z with z = w / (1 - x) the oil fraction of the liquid; muL itself when w rounds to
// 0 at three decimals. Frame "Get_VDmixture".
double Get_VDmixture(double x, double w, double muOil, double muL, vb::Long& lngErr, std::string& sErrMsg);

// Bell-Ghaly (1973) sensible-heat resistance of a zeotropic mixture, m2 K/W: x cpV (glide / hlv)
// / alphaV, alphaV the vapour coefficient W/(m2 K); 0 for a glide below 1 K. Frame "Get_BellResistance".
double Get_BellResistance(double glide, double alphaV, double cpV, double x, double glideOverHlv, vb::Long& lngErr,
                          std::string& sErrMsg);

// ---- Single phase, rippled diameter, dry-out ------------------------------------------------------

// Single-phase coefficient of a fluid flowing alone in the tube, W/(m2 K). selector 0 Dittus-Boelter,
// 1 Gnielinski smooth, 2 Gnielinski rippled (on the rippled diameter of d and tube.DIbase); any other
// blocks with W5506 and gives 0. rho is not read; cp J/(kg K), lambda W/(m K), mu Pa s, d m. S not 0
// (at three decimals) refers the result to the internal surface S; otherwise a rippled result is
// referred to the bore d. Frame "Calculate_ALFAIsuph".
double Calculate_ALFAIsuph(double selector, double G, double rho, double cp, double lambda, double mu, double d,
                           const TubeGeometry& tube, double S, double L, vb::Long& lngErr, std::string& sErrMsg);

// Dittus-Boelter, Nu = 0.023 Re^0.8 Pr^0.4 (fluid being heated); for Re >= 10000, below it warns
// W0505. Frame "Get_ALFAIG_Smooth_DittusBoelter".
double Get_ALFAIG_Smooth_DittusBoelter(double lambda, double d, double Re, double Pr, vb::Long& lngErr,
                                       std::string& sErrMsg);

// Gnielinski (1976) for smooth tubes with the entry term (1 + (d/L)^(2/3)) and the Konakov friction
// factor, Re > 3000; laminar mean Nusselt number of the VDI Heat Atlas for constant wall temperature
// below Re 2000; linear in Re in between. Departs from the publication: the laminar form drops the
// hydrodynamic-entry term and the transition runs from 2000 to 3000. Frame "Get_ALFAIG_Smooth_Gnielinski".
double Get_ALFAIG_Smooth_Gnielinski(double lambda, double d, double Re, double Pr, double L, vb::Long& lngErr,
                                    std::string& sErrMsg);

// Gnielinski form for rippled tubes with Mori's friction factor f = 0.308 Re^-0.33 (used as f/2 where
// the smooth form has f/8, Pr exponent 0.666); warns W0507 below Re 2300. de is the rippled diameter.
// No error handler: a fault reaches the caller's.
double Get_ALFAIG_Rippled_Gnielinski(double lambda, double de, double Re, double Pr, vb::Long& lngErr,
                                     std::string& sErrMsg);

// Effective diameter of a tube: d1 for a smooth tube (flag 0 at three decimals); for a rippled tube
// by mode: 0 d1, 1 d2, 2 two thirds of the way from d1 to d2, any other 0.
double Get_RippledTubeDiameter(vb::Integer mode, double flag, double d1, double d2);

// Mori-Yoshida correlation of the dry-out qualities in horizontal evaporator tubes: inception xdi and
// completion xde, for a smooth (surfaceFlag 0) or a microfin tube, with the groups it uses
// (vapour Reynolds number Rev, boiling number Bo, Weber number We, Froude number Fr). The smooth-tube
// completion quality may come out up to 1.02; the zone mean takes it as 1.
// Frame "Get_DryOutQuality_MoriYoshida".
void Get_DryOutQuality_MoriYoshida(double G, double muV, double rhoV, double rhoL, double sigma, double hlv, double q,
                                   double d, double surfaceFlag, double& xdi, double& xde, double& Rev, double& Bo,
                                   double& We, double& Fr, vb::Long& lngErr, std::string& sErrMsg);

}  // namespace st
