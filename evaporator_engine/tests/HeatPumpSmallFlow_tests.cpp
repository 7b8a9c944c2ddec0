// The heat-pump condenser rating on secondary-fluid flows far too small for the shell (a duty of a few
// watts on a 100 kW shell, or a thousandth of a cubic metre an hour): the zones of an assumed outlet
// give more duty than the flow can take up to the entering vapour's temperature, and the balance of
// such a trial must not heat the fluid past its property data. Every such rating ends in a state the
// rating reports or in a check of its own, never in a property or run-time error.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HeatPumpSupport.h"

namespace {

using namespace morvi_test;
namespace I = morvi::EvapRatingIn;
namespace O = morvi::EvapRatingOut;

class HeatPumpSmallFlow : public HeatPumpTest {};

// Water 30 -> 35 degC against vapour entering at 75 degC, condensing at 50 degC: the duty with the
// flow from the balance (0.01 kW and 1 kW), or the flow of 0.001 m3/h with its duty (and 130 kW, a
// flow the shell is made for); both shells, three refrigerants, water and 30 % propylene glycol,
// both drivers.
TEST_F(HeatPumpSmallFlow, ATrialsBalanceStaysInsideThePropertyDataAndTheRatingEndsInItsOwnWords) {
  struct Fluid {
    const char* name;
    vb::Long code;
    vb::Single concentration;
    double rhoCp;  // J/(m3 K) near 32 degC, for the flow of the duty
  };
  const Fluid fluids[] = {{"water", kWater, 0, 995.0 * 4179.0}, {"30 % propylene glycol", kPropyleneGlycol, 30, 1020.0 * 3800.0}};
  struct Duty {
    const char* name;
    double Q;    // W; 0: from the flow
    double wMV;  // m3/s; 0: from the duty
  };
  // 130 kW: a flow the shell is made for, which rates.
  const Duty duties[] = {{"0.01 kW", 10, 0}, {"1 kW", 1000, 0}, {"0.001 m3/h", 0, 0.001 / 3600}, {"130 kW", 130000, 0}};
  int rated = 0, blocked = 0;
  for (const char* model : {kCondPlain, kCondMicrofin})
    for (vb::Long refrigerant : {kR134a, kR407C, kR410A})
      for (const Fluid& f : fluids)
        for (const Duty& duty : duties)
          for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"}) {
            const double dT = 5;
            const double q = duty.Q > 0 ? duty.Q : duty.wMV * f.rhoCp * dT;
            const double mv = duty.wMV > 0 ? duty.wMV : duty.Q / (f.rhoCp * dT);
            const CondDuty d{"small flow", refrigerant, f.code, f.concentration, q, 30, 35, mv, 50, 25, 3};
            SCOPED_TRACE(std::string(model) + ", refrigerant " + std::to_string(refrigerant) + ", " + f.name + ", " +
                         duty.name + ", " + method);
            Fluids(d);
            auto in = Inputs(model, d);
            Rate(in, method);
            ASSERT_TRUE(lngErr == 0 || lngErr == 500000) << lngErr << " " << sErrMsg;
            for (const char* internal : {"BalanceBrineSide", "VORTAX", "invalid property"})
              EXPECT_EQ(sErrMsg.find(internal), std::string::npos) << sErrMsg;
            if (lngErr != 0) {
              ++blocked;
              continue;
            }
            // A state the rating reports: heated below the entering vapour, its balance closed.
            ++rated;
            const double tOut = out(O::wTuCalc);
            EXPECT_GT(tOut, d.wTi);
            EXPECT_LT(tOut, d.tdew + d.superheat);
            const double secondary = out(O::UserFluidDensity) * out(O::UserFluidCp) * mv * (tOut - d.wTi);
            EXPECT_NEAR(secondary, out(O::QCalc), 0.01 * out(O::QCalc) + 1e-3);
          }
  // Both ways out are met: the small flows end in a check of the rating, the shell's own flow rates.
  EXPECT_GE(blocked, 2 * 3 * 2 * 3 * 2);
  EXPECT_GT(rated, 0);
}

}  // namespace
