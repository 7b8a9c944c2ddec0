// Saturation values of the refrigerant (side 2) that the evaporator form shows while the user types:
// the dew pressure of a temperature and its inverse, the quality after the expansion valve, the
// mean refrigerant temperature and the bubble temperature of the liquid line. Every intermediate
// value is a Single, as the form displays them.
#include "cSTEvapInside.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace morvi {

namespace {

constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;

// One property of the refrigerant, rounded to a Single.
vb::Single Ref(C code, double t, double p, double state) {
  return vb::CSng(st::GetPhysProp(st::MorviGlobals(), code, t, p, state, st::kTubeSide));
}

// a / b in single precision, with the run time's division faults.
vb::Single Quotient(vb::Single a, vb::Single b) { return vb::CSng(vb::Div(a, b)); }

// A value of an optional parameter that the calculation needs: an omitted one is error 449.
vb::Single Needed(const std::optional<vb::Single>& v) {
  if (!v) vb::Raise(vb::err::ArgumentNotOptional);
  return *v;
}

}  // namespace

bool cSTEvapInside::FlashToDewPressure(vb::Single sngTdew, vb::Single sngTc, vb::Single sngDTsubc, vb::Long lngCode,
                                       vb::Single& pdew, vb::Single& x, vb::Long& lngErr, std::string& sErrMsg) {
  const bool cas = st::MorviGlobals().boCASFluid;
  pdew = Ref(C::SatPressure, sngTdew, NA, st::kVapourState);
  // The liquid before the valve: condensed at sngTc, subcooled by sngDTsubc, at the condensing pressure.
  const vb::Single pc = Ref(C::SatPressure, sngTc, NA, st::kLiquidState);
  const vb::Single tliq = sngTc - sngDTsubc;
  const vb::Single hIn = Ref(C::EnthalpyLiq, tliq, pc, st::kLiquidState);
  // The saturated liquid and vapour at the dew pressure.
  vb::Single hL, hV;
  if (cas) {
    hL = Ref(C::EnthalpyLiq, NA, pdew, st::kLiquidState);
    hV = Ref(C::EnthalpyVap, NA, pdew, st::kVapourState);
  } else {
    double p = pdew;
    hL = vb::CSng(st::HLIQ_P(lngCode, p, lngErr, sErrMsg));
    if (lngErr > 0) return false;
    hV = vb::CSng(st::HVAP_P(lngCode, p, lngErr, sErrMsg));
    if (lngErr > 0) return false;
  }
  // The expansion keeps the enthalpy: x hV + (1 - x) hL = hIn.
  x = Quotient(hIn - hL, hV - hL);
  return true;
}

void cSTEvapInside::CalculateMeanRefTemperature(bool& boEvap, vb::Single& sngTdew, vb::Single& sngTmean,
                                                vb::Single& sngTx, vb::Single& sngPoly, vb::Long& lngCode,
                                                vb::Long& lngErr, std::string& sErrMsg,
                                                std::optional<vb::Single> sngTc, std::optional<vb::Single> sngDTsubc) {
  st::ErrorFrame("CalculateMeanRefTemperature", lngErr, sErrMsg, [&] {
    auto& g = st::MorviGlobals();
    g.boCASFluid = st::IsCASFluid(sngPoly, lngCode);
    if (boEvap) {
      // Evaporation starts where the expanded liquid enters: at the dew pressure and the flash quality.
      vb::Single pdew, x;
      if (!FlashToDewPressure(sngTdew, Needed(sngTc), Needed(sngDTsubc), lngCode, pdew, x, lngErr, sErrMsg)) return;
      sngTx = Ref(C::SatTemperature, NA, pdew, x);
    } else {
      // Condensation ends at the bubble temperature of the dew pressure.
      const vb::Single pdew = Ref(C::SatPressure, sngTdew, NA, st::kVapourState);
      if (g.boCASFluid) {
        sngTx = Ref(C::SatTemperature, NA, pdew, st::kLiquidState);
      } else {
        double p = pdew;
        const double t = st::TBUB_P(lngCode, p, lngErr, sErrMsg);
        if (lngErr > 0) return;
        sngTx = vb::CSng(t);
      }
    }
    sngTmean = vb::CSng((double(sngTdew) + sngTx) / 2);
  });
}

void cSTEvapInside::CalculateInletQuality(vb::Single& sngTdew, vb::Single& sngTc, vb::Single& sngDTsubc,
                                          vb::Single& sngPoly, vb::Long& lngCode, vb::Single& sngXi,
                                          vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame("CalculateInletQuality", lngErr, sErrMsg, [&] {
    st::MorviGlobals().boCASFluid = st::IsCASFluid(sngPoly, lngCode);
    vb::Single pdew, x;
    if (FlashToDewPressure(sngTdew, sngTc, sngDTsubc, lngCode, pdew, x, lngErr, sErrMsg)) sngXi = x;
  });
}

void cSTEvapInside::CalculateTPref(vb::Single sngt, vb::Single sngP, vb::Single sngX, vb::Single& sngValue,
                                   vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame("CalculateTPref", lngErr, sErrMsg, [&] {
    vb::Single crit = 0;
    switch (st::SaturationQueryOf(sngt, sngP)) {
      case st::SaturationQuery::Pressure:
        sngValue = Ref(C::SatPressure, sngt, NA, sngX);
        crit = Ref(C::CriticalPressure, sngt, NA, sngX);
        break;
      case st::SaturationQuery::Temperature: {
        // A pressure beyond the line the component has (the end of a blend's table, below its
        // estimated critical pressure) is told as W5831 with the line's highest pressure.
        const double t =
            st::SatTemperatureOfGivenPressure(st::MorviGlobals(), sngP, sngX, st::kTubeSide, lngErr, sErrMsg);
        if (lngErr > 0) return;
        sngValue = vb::CSng(t);
        crit = Ref(C::CriticalTemperature, NA, sngP, sngX);
        break;
      }
      case st::SaturationQuery::None: break;
    }
    // Beyond the critical point there is no saturation state: no value, and no error.
    const vb::Single beyond = sngValue - crit;
    if (vb::Round(beyond, 4) > 0) sngValue = vb::NotAvailable;
  });
}

void cSTEvapInside::CalculateTCbub(vb::Single sngPcond, vb::Single sngTliq, vb::Single& sngPoly, vb::Long& lngCode,
                                   vb::Single& sngTCbub, vb::Single& sngDTsubc, vb::Long& lngErr,
                                   std::string& sErrMsg) {
  st::ErrorFrame("CalculateTCbub", lngErr, sErrMsg, [&] {
    // Kept for the rating drivers; the bubble temperature comes from the component in every case.
    st::MorviGlobals().boCASFluid = st::IsCASFluid(sngPoly, lngCode);
    // Above the critical pressure no liquid condenses: the blocking W5831 says so, where the
    // saturation line would only give the critical temperature.
    const vb::Single pCrit = Ref(C::CriticalPressure, NA, NA, NA);
    if (vb::Round(vb::Single(sngPcond - pCrit), 4) > 0) {
      lngErr = st::kBlockingCheck;
      sErrMsg = st::AddWarning("", "W5831", st::Figure(sngPcond), st::Figure(pCrit), 17);
      return;
    }
    const double tbub = st::SatTemperatureOfGivenPressure(st::MorviGlobals(), sngPcond, st::kLiquidState,
                                                          st::kTubeSide, lngErr, sErrMsg);
    if (lngErr > 0) return;
    sngTCbub = vb::CSng(tbub);
    sngDTsubc = sngTCbub - sngTliq;
  });
}

}  // namespace morvi
