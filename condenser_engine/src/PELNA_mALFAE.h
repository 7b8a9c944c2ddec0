#pragma once
// Shell-side heat-transfer coefficients of the condenser engine, W/(m2 K): condensation on low-finned
// or plain horizontal tube bundles, the vapour-phase resistance of a mixture that condenses over a
// glide, the subcooled condensate pool, superheated vapour in a desuperheater and the row correction
// of a bundle. The condensing properties come from the module's set (PelnaGlobals().CondPhysProp).
// Each procedure with a status pair sets lngErr to 0 and reports a run-time error under its own name.
#include <string>

#include "PELNA_mDeclare.h"
#include "vb/types.h"

namespace pelna {

// Condensation coefficient referred to the external surface SextM (m2/m) by the method FlagALFAE
// (1 finned tubes, 2 Nusselt plus a constant), with the mixture resistance of a glide in series
// (RBell, m2 K/W, referred to the fin-tip surface). dT film temperature difference (K), mRef
// refrigerant flow (kg/s), kw wall conductivity (W/(m K)), NTcond tubes of the condensing zone,
// XTCoefficient (W/(m2 K)). Refrigerant codes 1002, 1004, 5009, 5010 and 5130 take 0.6 times the
// method's coefficient instead of the resistance. NotAvailable on failure. Frame "CalculateALFAE".
double CalculateALFAE(const CondMethodFlags& flags, double Pdew, double mRef, double dT, const TubeGeometry& outside,
                      double kw, double DIshell, double NTcond, double SextM, double XTCoefficient, double& RBell,
                      vb::Long& lngErr, std::string& sErrMsg);

// Condensation on a low-finned tube with condensate retention between the fins, after the
// simplified model of Honda and Nozu (1987, J. Heat Transfer 109): fin tips, flanks and roots in
// the unflooded arc, tips conducting through the retained film in the flooded arc, fin efficiency by
// a fixed-point iteration of at most 51 passes (W0010). h fin height, t fin thickness, theta flank
// half-angle (rad), p fin pitch, Do tip and Dr root diameter (m). Referred to pi Dr per metre.
// phi receives the flooding angle. A fully flooded circumference (phi 0) gives its limit: only the
// fin tips through the retained film. Frame "Get_ALFAE_FF".
double Get_ALFAE_FF(double dT, double h, double t, double theta, double p, double Do, double Dr, double kw,
                    double& phi, vb::Long& lngErr, std::string& sErrMsg);

// Flooding angle of a finned tube, rad, measured from the top (Honda, Nozu and Mitsumori 1983):
// arccos(4 sigma cos(theta) / (rho_l g Do s_t) - 1), with a correction for gaps wider than twice the
// fin height; 0 when the capillary term exceeds 2 (the whole circumference is flooded).
// Frame "Get_FloodingAngle".
double Get_FloodingAngle(double s_t, double theta, double h, double Do, double sigma, double rho_l, vb::Long& lngErr,
                         std::string& sErrMsg);

// Nusselt film condensation on a horizontal tube, 0.725 (k^3 rho (rho - rho_v) g r / (mu dT Dr))^0.25,
// scaled to pi Dr and raised by the constant XTCoefficient. Frame "Get_ALFAE_XT".
double Get_ALFAE_XT(double dT, double Dr, double SextM, double XTCoefficient, vb::Long& lngErr, std::string& sErrMsg);

// Vapour-phase resistance of a condensing mixture, m2 K/W (Bell and Ghaly 1973): Z / alpha_v with
// Z = 0.5 (Tdew - Tbub) cp_v / (h_v - h_l) and the vapour coefficient by FlagBell (0 Dittus-Boelter,
// 1 the finned-tube cross-flow form), times the bundle's area factor. 0 for a glide below 1 K.
// Frame "Get_TResistance_BELL".
double Get_TResistance_BELL(double mRef, double DIshell, double NTcond, double Do, double p, double h, double t,
                            double FlagBell, double& Z, double& alpha_v, vb::Long& lngErr, std::string& sErrMsg);

// The condensing properties the two condensation methods read, copied out of the module's set:
// vapour density, latent heat, liquid density, conductivity, surface tension and viscosity (and, for
// the finned-tube method, the vapour viscosity and liquid specific heat it does not use).
// Frames "Get_ALFAE_FF_PhysProp", "Get_ALFAE_XT_PhysProp".
void Get_ALFAE_FF_PhysProp(double& rhoV, double& r, double& rhoL, double& kL, double& sigma, double& muL,
                           double& muV, double& cpL, vb::Long& lngErr, std::string& sErrMsg);
void Get_ALFAE_XT_PhysProp(double& rhoV, double& r, double& rhoL, double& kL, double& muL, vb::Long& lngErr,
                           std::string& sErrMsg);

// Dittus-Boelter, 0.023 (k / D) Re^0.8 Pr^0.4 (Dittus and Boelter 1930). Frame "Get_ALFA_DittusBoelter".
double Get_ALFA_DittusBoelter(double k, double D, double Re, double Pr, vb::Long& lngErr, std::string& sErrMsg);

// Gas in cross flow over finned tubes, Briggs and Young (1963) form: 0.134 (k / Dr) Re^0.68 Pr^0.33
// (fin height / gap)^-0.2 (t / gap)^-0.12, Re on Dr with half the flow m over the area A.
// Frame "Get_ALFA_Rohsenow".
double Get_ALFA_Rohsenow(double Do, double Dr, double m, double A, double k, double mu, double Pr, double p, double t,
                         vb::Long& lngErr, std::string& sErrMsg);

// The share of the bundle's area the vapour resistance acts on, by the tubes' share of the shell
// cross-section (Do / Ds)^2 N: from 0.55 up to 1; returns factor x R.
double Get_BellAreaFactor(double R, double Ds, double N, double Do);

// Mean coefficient of N tube rows in a column, alpha N^e (e = Gamma - 1 of the model);
// factor receives N^e. Frame "Get_ALFAE_MeanOnTubes".
double Get_ALFAE_MeanOnTubes(double alpha, double N, double e, double& factor, vb::Long& lngErr, std::string& sErrMsg);

// Subcooled condensate flowing through the pool in the bottom of the shell, across the NTsc flooded
// tubes: the finned-tube form at the Reynolds number of the pool's free area (0.2 of it, the maker's
// factor for the slow pool flow); velocity receives the pool velocity (m/s). Frame "CalculateALFAEsubc".
double CalculateALFAEsubc(double mRef, double poolAngle, double poolArea, double NTsc, const TubeGeometry& outside,
                          double DIshell, double& velocity, vb::Long& lngErr, std::string& sErrMsg);

// Superheated vapour of a desuperheater, referred to SextM; FlagALFAE must be 1 (W5007).
// Frame "CalculateALFAEdesup".
double CalculateALFAEdesup(const CondMethodFlags& flags, const CondFluidProperties& vapour, double mRef, double unused,
                           const CondTubeData& tube, const CondShellGeometry& shell, vb::Long& lngErr,
                           std::string& sErrMsg);

// Kern's shell-side coefficient (Process Heat Transfer, 1950), 0.36 (k / De) Re^0.55 Pr^(1/3) times a
// tube-length factor, on the tube's outer cylinder; W0100 / W0101 outside Re 2000..1e6.
// Frame "Get_ALFAEdesup_KERN".
double Get_ALFAEdesup_KERN(double L, const CondMethodFlags& flags, const CondShellGeometry& shell, double mRef,
                           const CondFluidProperties& vapour, double Do, double Dr, double& DoWork, vb::Long& lngErr,
                           std::string& sErrMsg);

}  // namespace pelna
