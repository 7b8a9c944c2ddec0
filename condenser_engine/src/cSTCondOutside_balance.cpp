// Heat balances of the brine side and of a desuperheater, in single precision. The brine's density
// and specific heat are taken at its mean temperature; where that depends on the unknown
// temperature, a fixed-point iteration on the mean temperature runs until it moves less than 0.1 K.
#include <cmath>

#include "ST_mUtility_cond.h"
#include "cSTCondOutside.h"
#include "engine_common/ST_mBrineBalance.h"
#include "engine_common/ST_mERROR.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace pelna {

namespace {

constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;

// Single-precision arithmetic with the run time's checks: a division by zero is error 11 (0/0 is 6),
// a result beyond the Single range error 6.
vb::Single Checked(vb::Single x) {
  if (!std::isfinite(x)) vb::Raise(vb::err::Overflow);
  return x;
}
vb::Single Div(vb::Single a, vb::Single b) {
  if (b == 0) vb::Raise(a == 0 || std::isnan(a) ? vb::err::Overflow : vb::err::DivisionByZero);
  return Checked(a / b);
}

// Density and specific heat of the brine at tm on `side`, written into ro and cp.
void BrineDensityCp(vb::Single tm, vb::Integer side, vb::Single& ro, vb::Single& cp) {
  ro = vb::CSng(GetProp(C::DensityLiq, tm, NA, st::kLiquidState, side));
  cp = vb::CSng(GetProp(C::CpLiq, tm, NA, st::kLiquidState, side));
}

// The unknown brine temperature of a balance: the inlet (inlet = true) from the outlet, or the outlet
// from the inlet, for the heat flow q and the volume flow mv; ro and cp at the mean temperature. The
// condenser heats its brine.
vb::Single BrineTemperature(bool inlet, vb::Single known, vb::Single q, vb::Single mv, vb::Single ro, vb::Single cp) {
  return st::BrineEndTemperature(inlet, st::BrineFlow::Heated, known, q, mv, ro, cp);
}

// Iterates the brine's mean temperature for an unknown inlet or outlet temperature. Calls `onPass`
// with each pass's result; returns true when a 51st pass was made.
template <class OnPass>
bool IterateMeanTemperature(bool inlet, vb::Single known, vb::Single q, vb::Single mv, vb::Integer side,
                            vb::Single& ro, vb::Single& cp, OnPass onPass) {
  return st::IterateBrineMeanTemperature(
      inlet, st::BrineFlow::Heated, known, q, mv, ro, cp,
      [side](vb::Single tm, vb::Single& r, vb::Single& c) { BrineDensityCp(tm, side, r, c); }, onPass);
}

}  // namespace

double cSTCondOutside::BalanceBrineSide(vb::Integer& iCase, vb::Single& sngRO, vb::Single& sngCP, vb::Long lngCode,
                                        vb::Single sngTi, vb::Single sngTu, vb::Single sngMV, vb::Single sngQ,
                                        vb::Integer& iSide, vb::Long& lngErr, std::string& sErrMsg) {
  vb::Single result = 0;
  if (!st::ErrorFrame("BalanceBrineSide", lngErr, sErrMsg, [&] {
        if (iCase < 1 || iCase > 4) return;
        const auto formula = [&](vb::Single ro, vb::Single cp) -> vb::Single {
          switch (iCase) {
            case 1: return BrineTemperature(true, sngTu, sngQ, sngMV, ro, cp);
            case 2: return BrineTemperature(false, sngTi, sngQ, sngMV, ro, cp);
            case 3: return Div(sngQ, Checked(Checked(sngTu - sngTi) * ro * cp));
            default: return Checked(sngMV * ro * cp * (sngTu - sngTi));
          }
        };
        if (lngCode == kUserFluidCode) {
          result = formula(sngRO, sngCP);
        } else if (iCase >= 3) {
          BrineDensityCp((sngTi + sngTu) / 2, iSide, sngRO, sngCP);
          result = formula(sngRO, sngCP);
        } else {
          const bool inlet = iCase == 1;
          const bool exhausted = IterateMeanTemperature(inlet, inlet ? sngTu : sngTi, sngQ, sngMV, iSide, sngRO, sngCP,
                                                        [&](vb::Single t) { result = t; });
          if (exhausted) sErrMsg = st::AddWarning(sErrMsg, "W0032", vb::NotAvailable, vb::NotAvailable, 18);
        }
      }))
    return 0;
  return result;
}

double cSTCondOutside::BalanceEnteredBrineSide(vb::Integer& iCase, vb::Single& sngRO, vb::Single& sngCP,
                                               vb::Long lngCode, vb::Single sngTi, vb::Single sngTu, vb::Single sngMV,
                                               vb::Single sngQ, vb::Integer& iSide, vb::Long& lngErr,
                                               std::string& sErrMsg) {
  const double result = BalanceBrineSide(iCase, sngRO, sngCP, lngCode, sngTi, sngTu, sngMV, sngQ, iSide, lngErr, sErrMsg);
  if (lngCode == kUserFluidCode) return result;  // no property data asked
  const vb::Integer side = iSide;
  return st::CheckEnteredBrineBalance(result, iCase, st::BrineFlow::Heated, sngTi, sngTu, sngQ, sngMV, lngErr, sErrMsg,
                                      [side](vb::Single t, vb::Single& ro, vb::Single& cp) {
                                        BrineDensityCp(t, side, ro, cp);
                                      });
}

void cSTCondOutside::BalanceBrineSideDesup(vb::Integer& JT, vb::Integer& JB, vb::Integer& JR, vb::Single& sngRO,
                                           vb::Single& sngCP, vb::Long lngCode, vb::Single sngTi, vb::Single sngTu,
                                           vb::Single sngMV, vb::Single sngQ, vb::Single& sngRTi, vb::Single& sngRTu,
                                           vb::Single& sngRM, vb::Single& sngPin, vb::Single& sngX, vb::Single& sngY,
                                           vb::Single& sngZ, vb::Integer& iSideB, vb::Integer& iSideR,
                                           vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame("BalanceBrineSideDesup", lngErr, sErrMsg, [&] {
    sngX = sngY = sngZ = vb::NotAvailable;
    const bool userFluid = lngCode == kUserFluidCode;
    // Vapour enthalpy of the refrigerant at sngPin: at a temperature, or saturated (t not given).
    const auto h = [&](double t) { return vb::CSng(GetProp(C::EnthalpyVap, t, sngPin, st::kVapourState, iSideR)); };
    const auto brineAtMean = [&] {
      if (!userFluid) BrineDensityCp((sngTi + sngTu) / 2, iSideB, sngRO, sngCP);
    };

    // Heat flow, from the brine or from the refrigerant.
    vb::Single q = sngQ;
    if (JT == 1) {
      brineAtMean();
      q = Checked(sngMV * sngRO * sngCP * (sngTu - sngTi));
      sngX = q;
    } else if (JT == 2) {
      const vb::Single h1 = h(sngRTi), h2 = h(sngRTu);
      q = Checked((h1 - h2) * sngRM);
      sngX = q;
    }

    // The brine unknown.
    if (JB == 2) {
      brineAtMean();
      sngY = Div(q, Checked(Checked(sngTu - sngTi) * sngRO * sngCP));
    } else if (JB == 3 || JB == 4) {
      const bool inlet = JB == 3;
      const vb::Single known = inlet ? sngTu : sngTi;
      if (userFluid) {
        sngY = BrineTemperature(inlet, known, q, sngMV, sngRO, sngCP);
      } else if (IterateMeanTemperature(inlet, known, q, sngMV, iSideB, sngRO, sngCP,
                                        [&](vb::Single t) { sngY = t; })) {
        sErrMsg = st::AddWarning(sErrMsg, "W0040", vb::NotAvailable, vb::NotAvailable, 18);
      }
    }

    // The refrigerant unknown.
    if (JR == 4) {
      sngZ = Div(q, h(sngRTi) - h(sngRTu));
    } else if (JR == 3) {
      const vb::Single h1 = h(sngRTi);
      const vb::Single hOut = Checked(h1 - Div(q, sngRM));
      const vb::Single hSat = h(NA);
      if (hOut < hSat) {
        // The vapour would start to condense: a desuperheater cannot take this heat flow.
        lngErr = st::kBlockingCheck;
        sErrMsg = st::AddWarning("", "W5600", vb::NotAvailable, vb::NotAvailable, 18);
        return;
      }
      sngZ = vb::CSng(CalculateTfromHandP(sngPin, h1, hOut, sngRTi, NA, iSideR, lngErr, sErrMsg));
    } else if (JR == 2) {
      const vb::Single h2 = h(sngRTu);
      const vb::Single hIn = Checked(Div(q, sngRM) + h2);
      sngZ = vb::CSng(CalculateTfromHandP(sngPin, hIn, h2, NA, sngRTu, iSideR, lngErr, sErrMsg));
    }
  });
}

}  // namespace pelna
