#pragma once
// Tube-side heat-transfer coefficients of a single-phase secondary fluid (water or brine) in smooth
// and internally ribbed tubes, W/(m2 K).
//
// Common arguments: V volume flow (m3/s), Nt tubes, Np passes (the tubes of one pass share the flow),
// Tb bulk and Tw wall temperature (degC), Di root diameter (m), rho (kg/m3), cp (J/(kg K)), k
// (W/(m K)), mu (Pa s). A negative rho means "not given": the properties are fetched from the
// property component (side 2) at Tb, and at Tw for the wall corrections. velocity receives the mean
// tube velocity (m/s). Each procedure sets lngErr to 0, appends its range warnings and reports a
// run-time error under its own name with the result 0.
#include <array>
#include <string>

#include "PELNA_mDeclare.h"
#include "vb/types.h"

namespace pelna {

// The tube-side fluid's properties at the bulk temperature as a coefficient procedure fetched them,
// kept by a caller that rates the tube side several times at one bulk temperature (a wall loop,
// where only the wall moves): a call at the same bulk temperature takes them from here instead of
// asking the property component again for the values it would give again. A record serves one
// rating: the sides' fluid selections do not change within one.
struct TubeSideBulk {
  bool held = false;
  double Tb = 0;
  double rho = 0, cp = 0, k = 0, mu = 0;
  // The part of the last coefficient that does not depend on the wall, with what it was computed
  // from (the correlation, the flow, the tube and the bulk properties).
  bool bulkPartHeld = false;
  std::array<double, 12> bulkPartOf{};
  double bulkPart = 0;
};

// The coefficient of the method FlagALFAI (0 smooth, 1 ribbed, 2 and 3 the ribbed power laws),
// referred to the real internal surface per metre SintM (m2/m). Another code blocks with W5006.
// NotAvailable when lngErr > 0. `kept`, when given, holds the bulk properties over the calls of one
// wall loop (here and in the procedures below). Frame "CalculateALFAI".
double CalculateALFAI(double FlagALFAI, double SintM, double V, double Nt, double Np, double Tb, double Tw,
                      const TubeGeometry& inside, double L, const CondFluidProperties& fluid, double& velocity,
                      vb::Long& lngErr, std::string& sErrMsg, TubeSideBulk* kept = nullptr);

// Smooth tube: laminar Nusselt number of thermally developing flow below Re 2000 (Gnielinski's
// superposition 3.66^3 + 0.7^3 + (1.615 (Re Pr Di/L)^(1/3) - 0.7)^3, VDI Heat Atlas G1), Gnielinski's
// turbulent form with Filonenko's friction factor above Re 3000 (Gnielinski 1976, Int. Chem. Eng. 16),
// a straight line between them; the wall correction (Pr/Prw)^0.11. L the tube length (m). W0030 when
// Pr/Prw lies outside 0.1..10.
double Get_ALFAI_S(double V, double Nt, double Np, double Tb, double Tw, double Di, double L, double rho, double cp,
                   double k, double mu, double& velocity, vb::Long& lngErr, std::string& sErrMsg,
                   TubeSideBulk* kept = nullptr);

// Helically ribbed tube, j factor of Webb, Narayanamurthy and Thors (2000, J. Heat Transfer 122):
// j = 0.00933 Re^-0.181 Ns^0.285
// (e/Di)^0.323 alpha^0.505, Nu = j Re Pr^n (n 0.35 up to Re 10000, 0.4 above), wall correction
// (mu/mu_w)^0.14. Ns rib starts, e rib height (m), alpha helix angle (degrees). Fitted for alpha
// 25..45 deg (W0020) and e/Di 0.024..0.041 (W0021).
double Get_ALFAI_R(double V, double Nt, double Np, double Tb, double Tw, double Di, double Ns, double e, double alpha,
                   double rho, double cp, double k, double mu, double& velocity, vb::Long& lngErr,
                   std::string& sErrMsg, TubeSideBulk* kept = nullptr);

// Ribbed tube, Sieder-Tate form with the maker's constant: Nu = 0.07 Re^0.8 Pr^(1/3) (mu/mu_w)^0.14.
// Ns, e and alpha are not used.
double Get_ALFAI_RW(double V, double Nt, double Np, double Tb, double Tw, double Di, double Ns, double e,
                    double alpha, double rho, double cp, double k, double mu, double& velocity, vb::Long& lngErr,
                    std::string& sErrMsg, TubeSideBulk* kept = nullptr);

// Ribbed tube, second Sieder-Tate fit: Nu = 0.1 Re^0.76 Pr^0.35 (mu/mu_w)^0.14.
double Get_ALFAI_R_C6(double V, double Nt, double Np, double Tb, double Tw, double Di, double rho, double cp,
                      double k, double mu, double& velocity, vb::Long& lngErr, std::string& sErrMsg,
                      TubeSideBulk* kept = nullptr);

}  // namespace pelna
