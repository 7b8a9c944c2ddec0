#include "engine_common/MORVI_mRPP.h"

#include <array>
#include <exception>
#include <tuple>

#include "engine_common/ST_mBrineBalance.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace st {

namespace {

constexpr double NA = vb::NotAvailableDbl;
using C = PhysPropCode;
constexpr double kLiquid = kLiquidState;
constexpr double kVapour = kVapourState;

// The property queries of one set: one side, one module state.
struct Query {
  EngineObjects& g;
  vb::Integer side;
  double operator()(C code, double t, double p, double state) const { return GetPhysProp(g, code, t, p, state, side); }
  // Dynamic viscosity in Pa s (the component answers in mPa s).
  double Mu(C code, double t, double p, double state) const { return (*this)(code, t, p, state) / 1000; }
};

// Whether a pressure p (Pa) the dew line has refused lies below the line: it is not above the line's
// pressure at its highest saturation temperature (the refusal beyond that end is the other one).
bool BelowTheSaturationLine(const Query& P, double p) {
  try {
    const double highest = P(C::HighestSatTemperature, NA, NA, kVapour);
    return p < P(C::SatPressure, highest, NA, kVapour);
  } catch (const vb::Error&) {
    return false;
  }
}

// x > 0 after rounding to four decimals: the strict comparison of a temperature against a limit.
bool AboveAfterRounding(double x) { return vb::Round(x, 4) > 0; }

// W5830: a temperature of the set (the condensing dew or bubble temperature, the evaporating dew
// temperature) lies above the critical temperature (blocking).
void ReportAboveCritical(double tdew, double tcrit, vb::Long& lngErr, std::string& sErrMsg) {
  lngErr = kBlockingCheck;
  sErrMsg = AddWarning("", "W5830", st::Figure(tdew), st::Figure(tcrit), 1);
}

// The saturation pressure at temperature t on the line of `state`. The property component refuses a
// temperature above the critical one, where no saturation line exists, and above the table of a
// blend whose critical point is an estimate beyond it; that refusal becomes W5830 (value t, limit
// the critical temperature, or below it the highest saturation temperature the component has),
// which tells the user why, and the result is NotAvailable with lngErr set. Any other failure goes
// on to the caller's frame.
double SatPressureBelowCritical(const Query& P, double t, double state, vb::Long& lngErr, std::string& sErrMsg) {
  try {
    return P(C::SatPressure, t, NA, state);
  } catch (const vb::Error&) {
    const std::exception_ptr refusal = std::current_exception();
    double tcrit = NA;
    try {
      tcrit = P(C::CriticalTemperature, t, NA, state);
    } catch (const vb::Error&) {
      std::rethrow_exception(refusal);
    }
    double limit = tcrit;
    if (!AboveAfterRounding(t - tcrit)) {
      // Below the critical temperature: a blend's table that ends short of it.
      try {
        limit = P(C::HighestSatTemperature, NA, NA, state);
      } catch (const vb::Error&) {
        std::rethrow_exception(refusal);
      }
      if (!AboveAfterRounding(t - limit)) std::rethrow_exception(refusal);
    }
    ReportAboveCritical(t, limit, lngErr, sErrMsg);
    return NA;
  }
}

// W5830 for the liquid before the expansion valve: its condensing (bubble) temperature t lies beyond
// the saturated liquid the property data hold, where a line closed towards the critical point still
// gives a saturation pressure (carbon dioxide condensed at 29.3 degC against its table's end at
// 29 degC and its critical point at 31 degC), but the liquid at that pressure is refused: the
// component's own refusal reached the user. The limit quoted is the highest temperature of the
// saturated liquid, the one the entry forms limit the liquid's bubble temperature to, found between
// the dew temperature (whose set has been computed) and t. True when the set stops.
bool LiquidBeyondTheData(const Query& P, double t, double tdew, vb::Long& lngErr, std::string& sErrMsg,
                         bool* answeredAtT = nullptr) {
  const auto answers = [&](double tl) {
    try {
      P(C::EnthalpyLiq, tl, NA, kLiquid);
      return true;
    } catch (const vb::Error& e) {
      if (!IsPropertyRefusal(e)) throw;
      return false;
    }
  };
  if (answers(t)) {
    if (answeredAtT) *answeredAtT = true;
    return false;
  }
  double good = std::min(tdew, t), bad = t;
  if (!answers(good)) return false;  // no saturated liquid at all: the component's refusal stands
  for (int n = 0; n < 40 && bad - good > 1e-5; ++n) (answers(0.5 * (good + bad)) ? good : bad) = 0.5 * (good + bad);
  ReportAboveCritical(t, vb::Round(good, 2), lngErr, sErrMsg);
  return true;
}

// The evaporating sets, in the tubes (side 2) or, for the flooded evaporator, on the shell side.
void EvaporatingSet(bool flooded, double dblTdew, double dblDTsuph, double dblTCbub, double dblDTsubc, double dblXi,
                    double dblDPvap, double dblDPsuph, FluidProperties& r, vb::Long& lngErr, std::string& sErrMsg,
                    vb::Integer iMode, InletPhases inletPhases, LiquidLine* liquid) {
  MorviGlobalsBlock& g = MorviGlobals();
  const vb::Integer side = flooded ? kShellSide : kTubeSide;
  const Query P{g, side};
  const bool full = iMode == 1;
  // A one-value wrapper's failure ends the set.
  const auto failed = [&] { return lngErr > 0; };

  r.Tdew = dblTdew;
  r.Pdew = SatPressureBelowCritical(P, r.Tdew, kVapour, lngErr, sErrMsg);
  if (failed()) return;
  if (full) r.TemperatureGlide = P(C::TemperatureGlide, NA, r.Pdew, NA);
  if (g.boCASFluid) {
    r.Tbub = P(C::SatTemperature, NA, r.Pdew, kLiquid);
    r.Hvap = P(C::EnthalpyVap, NA, r.Pdew, kVapour);
    r.Hliq = P(C::EnthalpyLiq, NA, r.Pdew, kLiquid);
  } else {
    if (r.TemperatureGlide > 0) {
      r.Tbub = TBUB_P(r.lngCode, r.Pdew, lngErr, sErrMsg, side);
      if (failed()) return;
    } else {
      r.Tbub = dblTdew;
    }
    r.Hvap = HVAP_P(r.lngCode, r.Pdew, lngErr, sErrMsg, side);
    if (failed()) return;
    r.Hliq = HLIQ_P(r.lngCode, r.Pdew, lngErr, sErrMsg, side);
    if (failed()) return;
  }
  r.Hlv = r.Hvap - r.Hliq;

  r.RhoVap = P(C::DensityVap, NA, r.Pdew, kVapour);
  r.MuVap = P.Mu(C::ViscosityVap, NA, r.Pdew, kVapour);
  r.CpVap = P(C::CpVap, NA, r.Pdew, kVapour);
  r.LambdaVap = P(C::ConductivityVap, NA, r.Pdew, kVapour);

  if (full && liquid && liquid->known && !flooded) {
    const LiquidLine& l = *liquid;
    std::tie(r.Tfreeze, r.CriticalPressure, r.CriticalTemperature, r.MolarMass, r.HliqRef, r.Hin) =
        std::tie(l.Tfreeze, l.CriticalPressure, l.CriticalTemperature, l.MolarMass, l.HliqRef, l.Hin);
  } else if (full) {
    const double pc = SatPressureBelowCritical(P, dblTCbub, kLiquid, lngErr, sErrMsg);
    bool answeredAtT = false;
    if (failed() || LiquidBeyondTheData(P, dblTCbub, dblTdew, lngErr, sErrMsg, &answeredAtT)) return;
    const auto constants = [&](double state) {
      r.Tfreeze = P(C::FreezingTemperature, r.Tdew, NA, state);
      r.CriticalPressure = P(C::CriticalPressure, r.Tdew, NA, state);
      r.CriticalTemperature = P(C::CriticalTemperature, r.Tdew, NA, state);
      r.MolarMass = P(C::MolarMass, r.Tdew, NA, state);
    };
    const auto referenceLiquid = [&](double tr) {
      double pr = P(C::SatPressure, tr, NA, kLiquid);
      if (g.boCASFluid) {
        r.HliqRef = P(C::EnthalpyLiq, NA, pr, kLiquid);
      } else {
        r.HliqRef = HLIQ_P(r.lngCode, pr, lngErr, sErrMsg, side);
      }
    };
    const auto aboveCritical = [&] {
      const double tcd = P(C::SatTemperature, NA, pc, kVapour);
      if (!AboveAfterRounding(tcd - r.CriticalTemperature)) return false;
      ReportAboveCritical(tcd, r.CriticalTemperature, lngErr, sErrMsg);
      return true;
    };
    if (flooded) {
      // The flooded evaporator takes its reference liquid always at 35 degC, before the constants.
      referenceLiquid(35);
      if (failed()) return;
      r.Hin = P(C::EnthalpyLiq, dblTCbub - dblDTsubc, pc, kLiquid);
      constants(NA);
      if (aboveCritical()) return;
    } else {
      constants(kLiquid);
      // Reference temperature 35 degC, 10 K below the critical point for fluids critical below 35 degC.
      const double tr = AboveAfterRounding(35 - r.CriticalTemperature) ? r.CriticalTemperature - 10 : 35.0;
      if (aboveCritical()) return;
      referenceLiquid(tr);
      if (failed()) return;
      // The subcooled liquid before the valve; the expansion keeps its enthalpy.
      r.Hin = P(C::EnthalpyLiq, dblTCbub - dblDTsubc, pc, kLiquid);
      if (liquid && answeredAtT && !failed())
        *liquid = LiquidLine{true, r.Tfreeze, r.CriticalPressure, r.CriticalTemperature, r.MolarMass, r.HliqRef, r.Hin};
    }
  }
  if (full) {
    r.RhoLiq = P(C::DensityLiq, NA, r.Pdew, kLiquid);
    r.MuLiq = P.Mu(C::ViscosityLiq, NA, r.Pdew, kLiquid);
    r.LambdaLiq = P(C::ConductivityLiq, NA, r.Pdew, kLiquid);
    r.CpLiq = P(C::CpLiq, NA, r.Pdew, kLiquid);
    r.Sigma = P(C::SurfaceTension, NA, r.Pdew, kLiquid);
  }

  // Inlet quality: given, or from the enthalpy balance of the expansion.
  if (dblXi >= 0) {
    r.Hin = (1 - dblXi) * P(C::EnthalpyLiq, NA, r.Pdew, dblXi) + dblXi * P(C::EnthalpyVap, NA, r.Pdew, dblXi);
    r.Xi = dblXi;
  } else {
    r.Xi = vb::Div(r.Hin - r.Hliq, r.Hvap - r.Hliq);
    // The liquid before the valve colder than the evaporating refrigerant's bubble point (a
    // subcooling that takes it below the evaporating temperature): the expansion would leave it
    // liquid, no evaporator state, and the component refuses the saturation temperature of a
    // negative quality. W5832 quotes the liquid's temperature and the bubble point.
    if (r.Xi < 0) {
      lngErr = kBlockingCheck;
      sErrMsg = AddWarning("", "W5832", st::Figure(dblTCbub - dblDTsubc), st::Figure(r.Tbub), 1);
      return;
    }
  }
  r.Tin = P(C::SatTemperature, NA, r.Pdew, r.Xi);

  // The inlet state raised by the pressure drop of the evaporating zone.
  if (dblDPvap > 0) {
    r.Pin = r.Pdew + dblDPvap;
    double hl, hv;
    if (g.boCASFluid) {
      hl = P(C::EnthalpyLiq, NA, r.Pin, kLiquid);
      hv = P(C::EnthalpyVap, NA, r.Pin, kVapour);
    } else {
      hl = HLIQ_P(r.lngCode, r.Pin, lngErr, sErrMsg, side);
      if (failed()) return;
      hv = HVAP_P(r.lngCode, r.Pin, lngErr, sErrMsg, side);
      if (failed()) return;
    }
    r.XinP = vb::Div(r.Hin - hl, hv - hl);
    r.TinP = P(C::SatTemperature, NA, r.Pin, r.XinP);
  } else {
    r.Pin = r.Pdew;
    r.TinP = r.Tin;
    r.XinP = r.Xi;
  }
  r.Pout = r.Pdew - dblDPsuph;
  r.Tout = r.Tdew + dblDTsuph;

  if (full) {
    if (flooded) {
      r.RhoLiqIn = P(C::DensityLiq, NA, r.Pin, r.XinP);
      r.MuLiqIn = P.Mu(C::ViscosityLiq, NA, r.Pin, r.XinP);
      r.LambdaLiqIn = P(C::ConductivityLiq, NA, r.Pin, r.XinP);
      r.CpLiqIn = P(C::CpLiq, NA, r.Pin, r.XinP);
      r.SigmaIn = P(C::SurfaceTension, NA, r.Pin, r.XinP);
      r.RhoVapIn = P(C::DensityVap, NA, r.Pin, r.XinP);
      r.MuVapIn = P.Mu(C::ViscosityVap, NA, r.Pin, r.XinP);
      r.LambdaVapIn = P(C::ConductivityVap, NA, r.Pin, r.XinP);
      r.CpVapIn = P(C::CpVap, NA, r.Pin, r.XinP);
    } else if (inletPhases == InletPhases::Taken) {
      com::Array<vb::Long> codes = com::Array<vb::Long>::Of(0, {2, 8, 4, 6, 11, 3, 9, 5, 7});
      com::Array<double> values(0, 8);
      Get2phData(g, r.TinP, r.Pin, r.XinP, side, codes, values);
      r.RhoLiqIn = values(0);
      r.MuLiqIn = values(1) / 1000;
      r.LambdaLiqIn = values(2);
      r.CpLiqIn = values(3);
      r.SigmaIn = values(4);
      r.RhoVapIn = values(5);
      r.MuVapIn = values(6) / 1000;
      r.LambdaVapIn = values(7);
      r.CpVapIn = values(8);
    }
  }

  if (!flooded) {
    const auto superheated = [&](double t, double p, double& rho, double& mu, double& lambda, double& cp, double& h) {
      rho = P(C::DensityVap, t, p, kVapour);
      mu = P.Mu(C::ViscosityVap, t, p, kVapour);
      lambda = P(C::ConductivityVap, t, p, kVapour);
      cp = P(C::CpVap, t, p, kVapour);
      h = P(C::EnthalpyVap, t, p, kVapour);
    };
    superheated(r.Tout, r.Pdew, r.RhoSuph1, r.MuSuph1, r.LambdaSuph1, r.CpSuph1, r.HSuph1);
    if (full) {
      if (dblDPsuph > 0) {
        superheated(r.Tout, r.Pout, r.RhoSuph2, r.MuSuph2, r.LambdaSuph2, r.CpSuph2, r.HSuph2);
      } else {
        r.RhoSuph2 = r.RhoSuph1;
        r.MuSuph2 = r.MuSuph1;
        r.LambdaSuph2 = r.LambdaSuph1;
        r.CpSuph2 = r.CpSuph1;
        r.HSuph2 = r.HSuph1;
      }
    }
  }
  if (r.TemperatureGlide > 0) r.TemperatureGlide = r.Tdew - r.Tbub;
}

}  // namespace

void CalculateRPP(double& dblTdew, double& dblDTsuph, double& dblTCbub, double& dblDTsubc, double& dblXi,
                  double& dblDPvap, double& dblDPsuph, FluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg,
                  vb::Integer& iMode, InletPhases inletPhases, LiquidLine* liquid) {
  ErrorFrame("CalculateRPP", lngErr, sErrMsg, [&] {
    EvaporatingSet(false, dblTdew, dblDTsuph, dblTCbub, dblDTsubc, dblXi, dblDPvap, dblDPsuph, rec, lngErr, sErrMsg,
                   iMode, inletPhases, liquid);
  });
}

void CalculateRPP_FLOOD(double& dblTdew, double& dblDTsuph, double& dblTCbub, double& dblDTsubc, double& dblXi,
                        double& dblDPvap, double& dblDPsuph, FluidProperties& rec, vb::Long& lngErr,
                        std::string& sErrMsg, vb::Integer& iMode) {
  ErrorFrame("CalculateRPP", lngErr, sErrMsg, [&] {
    EvaporatingSet(true, dblTdew, dblDTsuph, dblTCbub, dblDTsubc, dblXi, dblDPvap, dblDPsuph, rec, lngErr, sErrMsg,
                   iMode, InletPhases::Taken, nullptr);
  });
}

void CalculateRPP_CO(double& dblTdew, double& dblDTsuph, double& dblDTsubc, double& dblPmax, double& dblDPsuph,
                     double& dblDPcon, FluidProperties& r, vb::Long& lngErr, std::string& sErrMsg,
                     vb::Integer& iMode) {
  ErrorFrame("CalculateRPP_CO", lngErr, sErrMsg, [&] {
    MorviGlobalsBlock& g = MorviGlobals();
    const vb::Integer side = kTubeSide;
    const Query P{g, side};
    const bool full = iMode == 1;
    const auto failed = [&] { return lngErr > 0; };

    r.Tdew = dblTdew;
    r.Pcond = SatPressureBelowCritical(P, r.Tdew, kVapour, lngErr, sErrMsg);
    if (failed()) return;
    if (g.boCASFluid) {
      r.Tbub = P(C::SatTemperature, NA, r.Pcond, kLiquid);
      r.Hvap = P(C::EnthalpyVap, NA, r.Pcond, kVapour);
      r.Hliq = P(C::EnthalpyLiq, NA, r.Pcond, kLiquid);
    } else {
      r.Tbub = TBUB_P(r.lngCode, r.Pcond, lngErr, sErrMsg, side);
      if (failed()) return;
      r.Hvap = HVAP_P(r.lngCode, r.Pcond, lngErr, sErrMsg, side);
      if (failed()) return;
      r.Hliq = HLIQ_P(r.lngCode, r.Pcond, lngErr, sErrMsg, side);
      if (failed()) return;
    }
    r.Hlv = r.Hvap - r.Hliq;
    r.RhoVap = P(C::DensityVap, NA, r.Pcond, kVapour);
    r.MuVap = P.Mu(C::ViscosityVap, NA, r.Pcond, kVapour);
    r.CpVap = P(C::CpVap, NA, r.Pcond, kVapour);
    r.LambdaVap = P(C::ConductivityVap, NA, r.Pcond, kVapour);
    r.Pout = r.Pcond - dblDPcon;
    // The dew temperature at the maximum pressure. A maximum below the fluid's whole saturation line
    // (the heat pump's reference of 1 bar against R744, whose line starts at its triple point, 5.2
    // bar) has none: no dew temperature is allowed by it, and the set is still the set.
    try {
      r.TdewPmax = DewTemperatureAtMaximumPressure(g, dblPmax, side);
    } catch (const vb::Error&) {
      if (!BelowTheSaturationLine(P, dblPmax)) throw;
      r.TdewPmax = NA;
    }

    if (full) {
      r.TemperatureGlide = P(C::TemperatureGlide, NA, r.Pcond, NA);
      r.Tfreeze = P(C::FreezingTemperature, NA, r.Pcond, NA);
      r.CriticalPressure = P(C::CriticalPressure, NA, r.Pcond, NA);
      r.CriticalTemperature = P(C::CriticalTemperature, NA, r.Pcond, NA);
      r.MolarMass = P(C::MolarMass, NA, r.Pcond, NA);
      if (AboveAfterRounding(r.Tdew - r.CriticalTemperature)) {
        ReportAboveCritical(r.Tdew, r.CriticalTemperature, lngErr, sErrMsg);
        return;
      }
      r.RhoLiq = P(C::DensityLiq, NA, r.Pcond, kLiquid);
      r.MuLiq = P.Mu(C::ViscosityLiq, NA, r.Pcond, kLiquid);
      r.LambdaLiq = P(C::ConductivityLiq, NA, r.Pcond, kLiquid);
      r.CpLiq = P(C::CpLiq, NA, r.Pcond, kLiquid);
      r.Sigma = P(C::SurfaceTension, NA, r.Pcond, kLiquid);
      // The liquid at the end of condensation, below the condensing pressure by the zone's drop.
      if (dblDPcon > 0) {
        r.TbubOut = P(C::SatTemperature, NA, r.Pout, kLiquid);
        r.RhoLiqOut = P(C::DensityLiq, NA, r.Pout, kLiquid);
        r.MuLiqOut = P.Mu(C::ViscosityLiq, NA, r.Pout, kLiquid);
        r.LambdaLiqOut = P(C::ConductivityLiq, NA, r.Pout, kLiquid);
        r.CpLiqOut = P(C::CpLiq, NA, r.Pout, kLiquid);
        r.SigmaOut = P(C::SurfaceTension, NA, r.Pout, kLiquid);
        if (g.boCASFluid) {
          r.HLiqOut = P(C::EnthalpyLiq, NA, r.Pout, kLiquid);
        } else {
          r.HLiqOut = HLIQ_P(r.lngCode, r.Pout, lngErr, sErrMsg, side);
          if (failed()) return;
        }
      } else {
        r.TbubOut = r.Tbub;
        r.RhoLiqOut = r.RhoLiq;
        r.MuLiqOut = r.MuLiq;
        r.LambdaLiqOut = r.LambdaLiq;
        r.CpLiqOut = r.CpLiq;
        r.SigmaOut = r.Sigma;
        r.HLiqOut = r.Hliq;
      }
      r.Tsubc = r.TbubOut - dblDTsubc;
      if (g.boCASFluid) {
        r.HSubc = P(C::EnthalpyLiq, r.Tsubc, r.Pout, kLiquid);
      } else {
        r.HSubc = HLIQ_T(r.lngCode, r.Tsubc, lngErr, sErrMsg, side);
        if (failed()) return;
      }
      r.RhoSubc = P(C::DensityLiq, r.Tsubc, r.Pout, kLiquid);
      r.MuSubc = P.Mu(C::ViscosityLiq, r.Tsubc, r.Pout, kLiquid);
      r.LambdaSubc = P(C::ConductivityLiq, r.Tsubc, r.Pout, kLiquid);
      r.CpSubc = P(C::CpLiq, r.Tsubc, r.Pout, kLiquid);
      r.SigmaSubc = P(C::SurfaceTension, r.Tsubc, r.Pout, kLiquid);
    }
    r.Tin = r.Tdew + dblDTsuph;
    r.PinVap = r.Pcond + dblDPsuph;
    if (full) {
      r.RhoVapIn = P(C::DensityVap, r.Tin, r.Pcond, kVapour);
      r.MuVapIn = P.Mu(C::ViscosityVap, r.Tin, r.Pcond, kVapour);
      r.LambdaVapIn = P(C::ConductivityVap, r.Tin, r.Pcond, kVapour);
      r.CpVapIn = P(C::CpVap, r.Tin, r.Pcond, kVapour);
      r.HVapIn = P(C::EnthalpyVap, r.Tin, r.Pcond, kVapour);
      if (dblDPsuph > 0) {
        r.RhoSuph1 = P(C::DensityVap, r.Tin, r.PinVap, kVapour);
        r.MuSuph1 = P.Mu(C::ViscosityVap, r.Tin, r.PinVap, kVapour);
        r.LambdaSuph1 = P(C::ConductivityVap, r.Tin, r.PinVap, kVapour);
        r.CpSuph1 = P(C::CpVap, r.Tin, r.PinVap, kVapour);
        r.HSuph1 = P(C::EnthalpyVap, r.Tin, r.PinVap, kVapour);
      } else {
        r.RhoSuph1 = r.RhoVapIn;
        r.MuSuph1 = r.MuVapIn;
        r.LambdaSuph1 = r.LambdaVapIn;
        r.CpSuph1 = r.CpVapIn;
        r.HSuph1 = r.HVapIn;
      }
    }
    // Water condensing (code 46): its surface tension by a linear fit, N/m.
    if (r.lngCode == 46) r.Sigma = r.SigmaOut = 0.081 - 0.0002 * dblTdew;
  });
}

void CalculateRPP_DESUP(double& dblTin, double& dblTout, double& dblPin, double& dblDP, FluidProperties& r,
                        vb::Long& lngErr, std::string& sErrMsg, vb::Integer& iMode) {
  ErrorFrame("CalculateRPP_DESUP", lngErr, sErrMsg, [&] {
    const Query P{MorviGlobals(), kTubeSide};
    r.Tin = dblTin;
    r.Tout = dblTout;
    r.PinVap = dblPin;
    r.Pout = dblPin - dblDP;
    // An inlet pressure beyond the dew line the component has (the end of a blend's table) stops
    // the set with W5831.
    r.Tdew = SatTemperatureOfGivenPressure(P.g, r.PinVap, kVapour, kTubeSide, lngErr, sErrMsg);
    if (lngErr > 0) return;
    // A vapour state of the entries that the superheated tables do not hold blocks with W5612 (see
    // DesuperheaterVapourBeyondTheTables) instead of the component's refusal; the states are asked
    // again only after a refusal, since the set asks each of them anyway.
    try {
      if (iMode == 1) {
        r.TemperatureGlide = P(C::TemperatureGlide, r.Tdew, NA, NA);
        r.Tfreeze = P(C::FreezingTemperature, r.Tdew, NA, NA);
        r.CriticalPressure = P(C::CriticalPressure, r.Tdew, NA, NA);
        r.CriticalTemperature = P(C::CriticalTemperature, r.Tdew, NA, NA);
        r.MolarMass = P(C::MolarMass, r.Tdew, NA, NA);
      }
      r.RhoSuph1 = P(C::DensityVap, r.Tin, r.PinVap, kVapour);
      r.MuSuph1 = P.Mu(C::ViscosityVap, r.Tin, r.PinVap, kVapour);
      r.LambdaSuph1 = P(C::ConductivityVap, r.Tin, r.PinVap, kVapour);
      r.CpSuph1 = P(C::CpVap, r.Tin, r.PinVap, kVapour);
      r.HSuph1 = P(C::EnthalpyVap, r.Tin, r.PinVap, kVapour);
      r.RhoSuph2 = P(C::DensityVap, r.Tout, r.Pout, kVapour);
      r.MuSuph2 = P.Mu(C::ViscosityVap, r.Tout, r.Pout, kVapour);
      r.LambdaSuph2 = P(C::ConductivityVap, r.Tout, r.Pout, kVapour);
      r.CpSuph2 = P(C::CpVap, r.Tout, r.Pout, kVapour);
      r.HSuph2 = P(C::EnthalpyVap, r.Tout, r.Pout, kVapour);
      // The heat the vapour gives up per kilogram.
      r.Hlv = r.HSuph1 - r.HSuph2;
    } catch (const vb::Error& e) {
      if (!IsPropertyRefusal(e)) throw;
      const std::string beyond =
          DesuperheaterVapourBeyondTheTables(P.g, kTubeSide, r.Tdew, r.PinVap, r.Tin, r.Tout, r.Pout);
      if (beyond.empty()) throw;
      lngErr = kBlockingCheck;
      sErrMsg = beyond;
    }
  });
}

void CalculateRPP_MONOPHASE(double& dblTin, double& dblTout, FluidProperties& r, vb::Long& lngErr,
                            std::string& sErrMsg, vb::Integer& iSide, vb::Integer& /*mode*/) {
  ErrorFrame("CalculateRPP_MONOPHASE", lngErr, sErrMsg, [&] {
    if (r.lngCode == 9999) return;
    const Query P{MorviGlobals(), iSide};
    r.Tin = dblTin;
    r.Tout = dblTout;
    const double tm = vb::CSng((dblTin + dblTout) / 2);
    r.Tfreeze = P(C::FreezingTemperature, tm, NA, kLiquid);
    r.RhoVap1ph = P(C::DensityVap, tm, NA, kVapour);
    r.MuVap1ph = P.Mu(C::ViscosityVap, tm, NA, kVapour);
    r.LambdaVap1ph = P(C::ConductivityVap, tm, NA, kVapour);
    r.CpVap1ph = P(C::CpVap, tm, NA, kVapour);
    r.RhoSec = P(C::DensityLiq, tm, NA, kLiquid);
    r.MuSec = P.Mu(C::ViscosityLiq, tm, NA, kLiquid);
    r.LambdaSec = P(C::ConductivityLiq, tm, NA, kLiquid);
    r.CpSec = P(C::CpLiq, tm, NA, kLiquid);
  });
}

double Get_Xi_Theo_ZW(double& dblTdew, double& dblTCbub, double& dblDTsubc, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_Xi_Theo_ZW", lngErr, sErrMsg, [&] {
    const Query P{MorviGlobals(), kShellSide};
    const double p = P(C::SatPressure, dblTdew, NA, kVapour);
    const double hv = P(C::EnthalpyVap, NA, p, kVapour);
    const double hl = P(C::EnthalpyLiq, NA, p, kLiquid);
    const double pc = P(C::SatPressure, dblTCbub, NA, kLiquid);
    const double h = P(C::EnthalpyLiq, dblTCbub - dblDTsubc, pc, kLiquid);
    result = vb::Div(h - hl, hv - hl);
  });
  return result;
}

bool IsCASFluid(vb::Single sngPoly, vb::Long lngCode) {
  // The refrigerants that had saturation fits of their own, selected by the "use polynomials" option.
  static constexpr std::array<vb::Long, 10> kPolynomialFluids = {48, 79, 81, 1001, 1004, 1007, 80, 1005, 5118, 5130};
  if (!(sngPoly > 0)) return true;
  for (vb::Long code : kPolynomialFluids)
    if (code == lngCode) return false;
  return true;
}

namespace {
double OneValue(const char* name, C code, double t, double p, double state, vb::Integer side, vb::Long& lngErr,
                std::string& sErrMsg) {
  double result = 0;
  ErrorFrame(name, lngErr, sErrMsg, [&] { result = GetPhysProp(MorviGlobals(), code, t, p, state, side); });
  return result;
}
}  // namespace

double HLIQ_P(vb::Long, double& p, vb::Long& lngErr, std::string& sErrMsg, vb::Integer side) {
  return OneValue("HLIQ_P", C::EnthalpyLiq, NA, p, kLiquid, side, lngErr, sErrMsg);
}
double HLIQ_T(vb::Long, double& t, vb::Long& lngErr, std::string& sErrMsg, vb::Integer side) {
  return OneValue("HLIQ_T", C::EnthalpyLiq, t, NA, kLiquid, side, lngErr, sErrMsg);
}
double HVAP_P(vb::Long, double& p, vb::Long& lngErr, std::string& sErrMsg, vb::Integer side) {
  return OneValue("HVAP_P", C::EnthalpyVap, NA, p, kVapour, side, lngErr, sErrMsg);
}
double TDEW_P(vb::Long, double& p, vb::Long& lngErr, std::string& sErrMsg, vb::Integer side) {
  return OneValue("TDEW_P", C::SatTemperature, NA, p, kVapour, side, lngErr, sErrMsg);
}
double TBUB_P(vb::Long, double& p, vb::Long& lngErr, std::string& sErrMsg, vb::Integer side) {
  return OneValue("TBUB_P", C::SatTemperature, NA, p, kLiquid, side, lngErr, sErrMsg);
}

}  // namespace st
