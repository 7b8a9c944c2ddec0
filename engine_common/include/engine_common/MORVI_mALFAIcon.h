#pragma once
// Tube-side condensation coefficient of the evaporator engine (an evaporator model run as a heat-pump
// condenser, refrigerant condensing in the tubes): the local value at one quality or the mean over a
// quality span, by Cavallini's smooth-tube model, Kedzierski's microfin correlation or Cavallini's
// microfin model, each corrected for the temperature glide (Bell resistance) and referred to the
// internal surface S (m2/m).
//
// The fluid record is the condensing set: vapour RhoVap, MuVap, CpVap, LambdaVap; the liquid at the
// outlet RhoLiqOut, MuLiqOut, CpLiqOut, LambdaLiqOut, SigmaOut; Hlv; TemperatureGlide; the reduced
// pressure Pcond / CriticalPressure. Units as in MORVI_mALFAI. dT is the saturation-to-wall
// temperature difference, K.
#include <string>

#include "engine_common/MORVI_mALFAI.h"
#include "engine_common/MORVI_mDeclare.h"
#include "vb/types.h"

namespace st {

// Condensation coefficient referred to the internal surface, W/(m2 K). x >= 0: the local value at x;
// x < 0: the mean over N steps from xin to xout. `unused` is carried for the callers and not read;
// L is the length passed to the vapour coefficient. NotAvailable (widened) when the computation
// failed. Frame "Calculate_ALFAIcon".
double Calculate_ALFAIcon(double G, double xin, double xout, double x, double N, double unused, double dT, double S,
                          const TubeGeometry& tube, const ModelFlags& flags, const FluidProperties& fp, double L,
                          vb::Long& lngErr, std::string& sErrMsg);

// Mean over the midpoints of N equal steps from xin down to xout (xin = xout: the value at xin).
// FlagALFAI 0 Cavallini smooth, 1 Kedzierski, 2 Cavallini microfin; any other blocks with W5505.
// Frame "Get_AverageAlfaCon".
double Get_AverageAlfaCon(double G, double xin, double xout, double N, double unused, double dT, double S,
                          const ModelFlags& flags, const FluidProperties& fp, const TubeGeometry& tube, double L,
                          vb::Long& lngErr, std::string& sErrMsg);

// Cavallini et al. (2002) condensation in smooth horizontal tubes: annular flow above the
// dimensionless gas velocity JG = 2.5, annular-stratifying and stratified flow below it, slug flow
// from Xtt = 1.6 on (linear in x from the liquid-only value). Appends W0547 (d < 3 mm), W0548
// (pr > 0.74) and W0549 (rhoL/rhoV < 4), the correlation's range. d m. Frame
// "Get_ALFAIcon_Smooth_Cavallini".
double Get_ALFAIcon_Smooth_Cavallini(double x, double G, double d, double dT, const FluidProperties& fp,
                                     vb::Long& lngErr, std::string& sErrMsg);

// Annular (shear-controlled) film coefficient of the smooth-tube model: the wall shear from the
// two-phase multiplier E + 1.262 F H / We_GO^0.1458, the film thickness delta+ and the
// dimensionless temperature T+. Frame "Get_ALFAIcon_Smooth_Cavallini".
double Get_ALFAIcon_Smooth_Cavallini_Annular(double x, double G, double d, double rhoV, double muV, double rhoL,
                                             double muL, double lambdaL, double cpL, double sigma, vb::Long& lngErr,
                                             std::string& sErrMsg);

// Stratified-flow coefficient of the smooth-tube model (film condensation on the upper wall plus
// forced convection in the liquid pool, Zivi's void fraction with exponent 0.66 in place of 2/3),
// blended with the annular value alphaA by JG / 2.5. Frame "Get_ALFAIcon_Smooth_Cavallini".
double Get_ALFAIcon_Smooth_Cavallini_Strat(double alphaA, double alphaLO, double JG, double x, double dT, double d,
                                           double rhoV, double rhoL, double muL, double cpL, double lambdaL,
                                           double hlv, vb::Long& lngErr, std::string& sErrMsg);

// Cavallini et al. (1999) condensation in microfin tubes: 0.05 Reeq^0.8 Pr^0.333 (lambda/d) Rx^s
// (Bo Frv)^t with the exponents of the fin kind (surfaceFlag 1 or 3; another blocks with W5532).
// Appends W0551..W0554 outside the correlation's range. Frame "Get_ALFAIcon_Rippled_Cavallini".
double Get_ALFAIcon_Rippled_Cavallini(double x, double G, const FluidProperties& fp, const TubeGeometry& tube,
                                      double surfaceFlag, vb::Long& lngErr, std::string& sErrMsg);

// Kedzierski-Goncalves (1999) condensation in microfin tubes, on the hydraulic diameter of the fin
// mean diameter and the surface S; the result is divided by the referral to S that the mean applies
// afterwards. Holds for 0 <= x < 1 and 0 < pr < 1; a reduced pressure of 0 or below blocks with the math object's message (procedure name
// first). Frame "Get_ALFAIcon_Rippled_Kedzierski".
double Get_ALFAIcon_Rippled_Kedzierski(double x, double G, double pr, double dT, const FluidProperties& fp,
                                       const TubeGeometry& tube, double dItip, double S, vb::Long& lngErr,
                                       std::string& sErrMsg);

}  // namespace st
