// Heat balances: the secondary fluid on the shell side (Q = V rho cp |dT|, properties at the mean
// temperature) and the refrigerant condensing fully at a pressure (m = Q / latent heat). Every
// intermediate value is a Single; the result is that Single widened.
#include <bit>
#include <cmath>
#include <cstdint>

#include "cSTEvapInside.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mBrineBalance.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/convert.h"
#include "vb/math.h"

namespace morvi {

namespace {

// Solves steady heat balances for one unknown from the values given. BalanceBrineSide picks the
// unknown by iCase and takes density and specific heat either from the caller or from the thread's
// property objects through DensityAndCp. BalanceEnteredBrineSide runs that same balance first and
// then passes its result through a range check. BalanceCondSide divides the duty by an enthalpy
// difference read at one pressure. The property calls receive a side but no fluid code, so the
// fluid must already be set on that side.
constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;

// The code of a secondary fluid whose density and specific heat the caller gives.
constexpr vb::Long kUserFluidCode = 9999;

// Density and specific heat of the fluid of `side` at tm, into ro and cp.
void DensityAndCp(vb::Single tm, vb::Integer side, vb::Single& ro, vb::Single& cp) {
  auto& g = st::MorviGlobals();
  ro = vb::CSng(st::GetPhysProp(g, C::DensityLiq, tm, NA, st::kLiquidState, side));
  cp = vb::CSng(st::GetPhysProp(g, C::CpLiq, tm, NA, st::kLiquidState, side));
}

// Single-precision product with the run time's overflow check.
vb::Single Times(vb::Single a, vb::Single b) { return vb::CSng(double(a) * b); }

}  // namespace

double cSTEvapInside::BalanceBrineSide(vb::Integer& iCase, vb::Single& sngRO, vb::Single& sngCP, vb::Long lngCode,
                                       vb::Single sngTi, vb::Single sngTu, vb::Single sngMV, vb::Single sngQ,
                                       vb::Integer& iSide, bool& boEvap, vb::Long& lngErr, std::string& sErrMsg,
                                       KeptBrineEnd* kept) {
  vb::Single result = 0;
  // On a trapped fault the frame yields False and the method returns 0, dropping a temperature the
  // iteration may already have stored in result.
  if (!st::ErrorFrame("BalanceBrineSide", lngErr, sErrMsg, [&] {
        const st::BrineFlow flow = boEvap ? st::BrineFlow::Cooled : st::BrineFlow::Heated;
        const bool userFluid = lngCode == kUserFluidCode;
        const auto atMean = [&] {
          // Overwrites the caller's sngRO and sngCP; for code 9999 they stay as given and serve as
          // inputs.
          if (!userFluid) DensityAndCp((sngTi + sngTu) / 2, iSide, sngRO, sngCP);
        };
        const vb::Single dT = std::abs(vb::Single(sngTi - sngTu));
        switch (iCase) {
          case 1:
          case 2: {
            const bool inlet = iCase == 1;
            // The end opposite the one sought: case 1 starts from the outlet, case 2 from the
            // inlet. The value passed for the sought end is not used.
            const vb::Single known = inlet ? sngTu : sngTi;
            if (userFluid) {
              // Given properties do not vary with temperature, so one step is enough and no
              // iteration runs.
              result = st::BrineEndTemperature(inlet, flow, known, sngQ, sngMV, sngRO, sngCP);
            } else if (st::IterateBrineMeanTemperature(
                           inlet, flow, known, sngQ, sngMV, sngRO, sngCP,
                           [&](vb::Single tm, vb::Single& ro, vb::Single& cp) {
                             // Compares bit patterns, so kept values are reused only for exactly
                             // the temperature they were read at; a tolerance would let the
                             // results depend on earlier calls.
                             const auto same = [](vb::Single x, vb::Single y) {
                               return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y);
                             };
                             if (kept && kept->held && kept->code == lngCode && kept->side == iSide &&
                                 same(kept->t, tm)) {
                               ro = kept->ro, cp = kept->cp;
                               return;
                             }
                             DensityAndCp(tm, iSide, ro, cp);
                             // Stores only the pass at the known end. Later mean temperatures
                             // shift with duty and flow, and keeping them would displace the entry
                             // the next trial can reuse.
                             if (kept && same(tm, known)) *kept = {true, lngCode, iSide, tm, ro, cp};
                           },
                           [&](vb::Single t) { result = t; })) {
              // The warning leaves lngErr alone, and the last temperature handed to the callback
              // is still returned.
              sErrMsg = st::AddWarning(sErrMsg, "W0032", vb::NotAvailable, vb::NotAvailable, 18);
            }
            break;
          }
          case 3:  // volume flow; positive whichever way the temperature changes
            atMean();
            // Example: duty 41800, difference 5, density 1000 and specific heat 4180 give 41800 /
            // 20900000 = 0.002.
            result = vb::CSng(vb::Div(sngQ, Times(Times(dT, sngRO), sngCP)));
            break;
          case 4:  // duty
            atMean();
            // The absolute difference keeps the duty's sign independent of the direction of heat
            // flow; with 5, 0.002, 1000 and 4180 it is 41800.
            result = Times(Times(Times(dT, sngMV), sngRO), sngCP);
            break;
          default: break;  // nothing sought
        }
      }))
    return 0;
  return result;
}

double cSTEvapInside::BalanceEnteredBrineSide(vb::Integer& iCase, vb::Single& sngRO, vb::Single& sngCP,
                                              vb::Long lngCode, vb::Single sngTi, vb::Single sngTu, vb::Single sngMV,
                                              vb::Single sngQ, vb::Integer& iSide, bool& boEvap, vb::Long& lngErr,
                                              std::string& sErrMsg) {
  const double result =
      BalanceBrineSide(iCase, sngRO, sngCP, lngCode, sngTi, sngTu, sngMV, sngQ, iSide, boEvap, lngErr, sErrMsg);
  // Leaves before the check, whose callback would read the property component for a fluid that the
  // caller described only by its two values.
  if (lngCode == kUserFluidCode) return result;  // no property data asked
  const vb::Integer side = iSide;
  return st::CheckEnteredBrineBalance(result, iCase, boEvap ? st::BrineFlow::Cooled : st::BrineFlow::Heated, sngTi,
                                      sngTu, sngQ, sngMV, lngErr, sErrMsg,
                                      [side](vb::Single t, vb::Single& ro, vb::Single& cp) {
                                        DensityAndCp(t, side, ro, cp);
                                      });
}

double cSTEvapInside::BalanceCondSide(vb::Integer& iCase, vb::Long /*lngCode*/, vb::Single sngP, vb::Single sngQ,
                                      vb::Single /*sngM*/, vb::Integer& iSide, vb::Single& sngDH, vb::Long& lngErr,
                                      std::string& sErrMsg) {
  vb::Single result = 0;
  // Faults are reported under this name, which differs from the method's own.
  if (!st::ErrorFrame("BalanceRefSide", lngErr, sErrMsg, [&] {
        // Any other case returns 0 without an error and leaves sngDH untouched.
        if (iCase != 1) return;
        auto& g = st::MorviGlobals();
        const vb::Single hV = vb::CSng(st::GetPhysProp(g, C::EnthalpyVap, NA, sngP, st::kVapourState, iSide));
        const vb::Single hL = vb::CSng(st::GetPhysProp(g, C::EnthalpyLiq, NA, sngP, st::kLiquidState, iSide));
        // Both enthalpies are already rounded to Single, so the difference carries that rounding.
        // With 400000 and 200000 the latent heat is 200000, and a duty of 100000 gives 0.5 kg/s.
        sngDH = hV - hL;
        result = vb::CSng(vb::Div(sngQ, sngDH));
      }))
    return 0;
  return result;
}

}  // namespace morvi
