/*
 * Computes exchanger effectiveness from the ratio C and NTU with a closed formula for each flow
 * arrangement. Get_ThermalEfficiencyOfShells works out two shells with 2N tube passes itself, from
 * the one-shell formula, and hands other arrangements to Get_ThermalEfficiency, which picks the
 * formula. Results start at 0, so a calculation that stops early yields 0 and lngErr has to be
 * checked.
 */
#include "engine_common/ST_mEffectiveness.h"

#include <cmath>

#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mFTE.h"
#include "vb/convert.h"
#include "vb/math.h"

namespace st {

double Get_ThermalEfficiency_1_2N(double C, double NTU, std::string& sErrMsg, vb::Long& lngErr) {
  double eps = 0;
  ErrorFrame("Get_ThermalEfficiency_1_2N", lngErr, sErrMsg, [&] {
    const double S = vb::Sqr(C * C + 1.0);
    const double e = vb::Exp(-NTU * S);
    eps = vb::Div(2.0, vb::Div((1.0 + e) * S, 1.0 - e) + C + 1.0);
  });
  return eps;
}

double Get_ThermalEfficiency_CC(double C, double NTU, std::string& sErrMsg, vb::Long& lngErr) {
  double eps = 0;
  ErrorFrame("Get_ThermalEfficiency_CC", lngErr, sErrMsg, [&] {
    // At C = 1 the general formula becomes 0/0, so a C that rounds to 1 at two decimals, such as
    // 0.996, takes the limit instead: NTU = 2 gives 0.667.
    if (vb::Round(C - 1.0, 2) == 0) {
      eps = vb::Div(NTU, NTU + 1.0);
      return;
    }
    const double e = vb::Exp(-(1.0 - C) * NTU);
    eps = vb::Div(1.0 - e, 1.0 - C * e);
  });
  return eps;
}

double Get_ThermalEfficiency_EC(double C, double NTU, std::string& sErrMsg, vb::Long& lngErr) {
  double eps = 0;
  ErrorFrame("Get_ThermalEfficiency_EC", lngErr, sErrMsg, [&] {
    eps = vb::Div(1.0 - vb::Exp(-(C + 1.0) * NTU), C + 1.0);
  });
  return eps;
}

double Get_ThermalEfficiency(double C, double NTU, vb::Integer arrangement, bool counterCurrent,
                             std::string& sErrMsg, vb::Long& lngErr) {
  double eps = 0;
  ErrorFrame("Get_ThermalEfficiency", lngErr, sErrMsg, [&] {
    switch (arrangement) {
      case kArrangementSinglePass:
      case kArrangementTwoShellTwoTube:
        eps = counterCurrent ? Get_ThermalEfficiency_CC(C, NTU, sErrMsg, lngErr)
                             : Get_ThermalEfficiency_EC(C, NTU, sErrMsg, lngErr);
        break;
      case kArrangementOneShell2N:
        eps = Get_ThermalEfficiency_1_2N(C, NTU, sErrMsg, lngErr);
        break;
      default:
        // The two-shell 2N arrangement also ends here, so it must be requested through
        // Get_ThermalEfficiencyOfShells.
        lngErr = kBlockingCheck;
        sErrMsg = AddWarning("", "W5001", com::Variant(arrangement), com::Variant(vb::NotAvailable), 18);
        break;
    }
  });
  return eps;
}

double Get_ThermalEfficiencyOfShells(double C, double NTU, vb::Integer arrangement, bool counterCurrent,
                                     std::string& sErrMsg, vb::Long& lngErr) {
  if (arrangement != kArrangementTwoShell2N)
    return Get_ThermalEfficiency(C, NTU, arrangement, counterCurrent, sErrMsg, lngErr);
  double eps = 0;
  ErrorFrame("Get_ThermalEfficiencyOfShells", lngErr, sErrMsg, [&] {
    // Each of the two shells in series gets half of the total NTU.
    const double e1 = Get_ThermalEfficiency_1_2N(C, NTU / 2, sErrMsg, lngErr);
    if (lngErr > 0) return;
    if (std::abs(C - 1) < 1e-6) {
      eps = vb::Div(2 * e1, 1 + e1);
      return;
    }
    // Combines two equal shells: C = 0.5 and e1 = 0.5 give X = 2.25 and an effectiveness of 1.25 /
    // 1.75 = 0.714. At C = 1, X is 1 and the quotient 0/0, hence the separate branch above.
    const double X = std::pow(vb::Div(1 - e1 * C, 1 - e1), 2);
    eps = vb::Div(X - 1, X - C);
  });
  return eps;
}

}  // namespace st
