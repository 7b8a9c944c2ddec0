#pragma once
// Shell-side heat-transfer coefficient of the secondary fluid by the Bell-Delaware method (Taborek,
// in Heat Exchanger Design Handbook, 1983): the ideal tube-bank coefficient from the Colburn factor
// Ji, times the baffle-cut (JC), leakage (JL), bypass (JB), laminar (JR) and end-spacing (JS)
// factors. SI units: m, m2, m3/s, kg/m3, Pa s, J/(kg K), W/(m K), W/(m2 K), degC.
//
// Departures from the handbook that are this engine's rule: Ji takes the pitch correction only from
// Re 10000 on; the exponent of the bypass factor is 0.333 and the laminar end-spacing exponent 0.33;
// JR uses 1.51 / Nc^0.18 for (10 / Nc)^0.18.
#include <array>
#include <string>

#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/MORVI_mGeometry.h"
#include "engine_common/TubePitchData.h"
#include "vb/types.h"

namespace st {

// The coefficient and its factors (7 Doubles, in this order).
struct BellDelawareFactors {
  double Alpha = 0;  // coefficient on the equivalent tube surface, W/(m2 K)
  double JC = 0;     // baffle cut
  double JR = 0;     // laminar flow (adverse temperature gradient)
  double JS = 0;     // unequal end spacings
  double JL = 0;     // baffle leakage
  double JB = 0;     // bundle bypass
  double Ji = 0;     // Colburn factor of the ideal tube bank
};

// The secondary fluid's bulk properties as Get_ALFAE read them from the property component, kept by
// a caller that rates the shell side several times at one bulk temperature (a wall-temperature
// loop, where only the wall moves): a call with the same fluid code and bulk temperature takes them
// from here instead of asking the component again for the values it would give again. A record
// serves one rating: the sides' fluid selections do not change within one.
struct ShellSideBulk {
  bool held = false;
  double fluidCode = 0, tBulk = 0;
  double rho = 0, cp = 0, lambda = 0, mu = 0, tFreeze = 0;
  // The Bell-Delaware terms of the bulk state (all but the wall correction) with what they were
  // computed from (finned flag, volume flow, density, specific heat, conductivity, viscosity, passes,
  // layout; the bundle is the loop's), and the warnings they gave, as a list of their own.
  bool bellHeld = false;
  std::array<double, 8> bellOf{};
  BellDelawareFactors bell;      // Ji to JS; Alpha not yet
  double idealWithoutWall = 0;  // Pr^-2/3 Ji cp Gs
  double J = 0;                 // JC JL JB JR JS
  std::string bellWarnings;
};

// The shell-side coefficient referred to the outer tube surface, W/(m2 K): Alpha Deq pi / SextM.
// method 0 is Bell-Delaware (another code blocks with W5501, result NotAvailable); fluidCode 9999
// takes the secondary fluid's properties as the caller left them in `fluid` (no wall correction),
// any other code reads them from the property component at the bulk temperature, the wall viscosity
// at the wall temperature (at Tfreeze + 0.2 when the wall is below freezing). viscSelector 1 or 2
// selects the wall-viscosity exponent 0.14 or 0.25. The cross-flow area is divided by `passes`.
// `kept`, when given, holds the bulk properties over the calls of one wall loop. Frame "Get_ALFAE".
double Get_ALFAE(EngineObjects& g, double method, double volumeFlow, double fluidCode, FluidProperties& fluid,
                 double tBulk, double tWall, double viscSelector, double passes, double layout, bool finned,
                 const ExtTubeGeometry& tube, const TubePitchData& pitch, const ShellGeometry& shell,
                 const BaffleGeometry& baffles, BellDelawareFactors& factors, vb::Long& lngErr, std::string& sErrMsg,
                 ShellSideBulk* kept = nullptr);

// The Bell-Delaware coefficient and factors into `factors` (written only on success). W0504 when the
// product of the five factors is below 0.5. `kept`, when given, holds the terms of the bulk state over
// the calls of one wall loop. Frame "CalculateALFAE_BellDelaware".
void CalculateALFAE_BellDelaware(bool finned, double volumeFlow, const FluidProperties& fluid, double muWall,
                                 double viscSelector, double passes, double layout, const ExtTubeGeometry& tube,
                                 const TubePitchData& pitch, const ShellGeometry& shell, const BaffleGeometry& baffles,
                                 BellDelawareFactors& factors, vb::Long& lngErr, std::string& sErrMsg,
                                 ShellSideBulk* kept = nullptr);

// Colburn factor of an ideal tube bank, a1 (1.33 / (Ltp/Deq))^a Re^a2 fR with a = a3 / (1 + 0.14 Re^a4),
// by layout (1 triangular 30 deg, 2 square 90 deg, 3 rotated square 45 deg) and Reynolds range; fR is
// the low-Reynolds factor of finned tubes below Re 1000. Layouts other than 1..3 have no coefficients
// (error 13). Frame "Get_Ji".
double Get_Ji(double pitch, double Deq, double Re, bool finned, double layout, vb::Long& lngErr, std::string& sErrMsg);

// JC = 0.55 + 0.72 Fc; warning W0500 for a baffle cut outside 15..45 %. Frame "Get_JC".
double Get_JC(double Fc, double BcPct, vb::Long& lngErr, std::string& sErrMsg);
// JL = 0.44 (1 - rs) + (1 - 0.44 (1 - rs)) exp(-2.2 rlm); warning W0501 below 0.6. Frame "Get_JL".
double Get_JL(double Ssb, double Stb, double Sm, vb::Long& lngErr, std::string& sErrMsg);
// JB = exp(-Cbh Fsbp (1 - (2 rss)^0.333)), 1 from rss = 0.5; warning W0502 below
// 0.3333 Fsbp^2 + 0.1457 Fsbp + 0.6327. Frame "Get_JB".
double Get_JB(double Sb, double Sm, double Re, double Nss, double Ntcc, vb::Long& lngErr, std::string& sErrMsg);
// JR from the rows crossed, 1 above Re 100; below 0.4 warning W0503 and 0.4. Frame "Get_JR".
double Get_JR(double Ntcc, double Ntcw, double Nb, double Re, vb::Long& lngErr, std::string& sErrMsg);
// JS of the inlet and outlet spacings. Frame "Get_JS".
double Get_JS(double Nb, double L3, double Linlet, double Loutlet, double Re, vb::Long& lngErr, std::string& sErrMsg);

}  // namespace st
