// The refrigerant property sets of the condenser engine, the brine freezing check and the height of
// the condensate pool.
#include <algorithm>
#include <cmath>

#include "ST_mUtility_cond.h"
#include "engine_common/ST_mBrineBalance.h"
#include "engine_common/ST_mERROR.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;
constexpr double kLiquid = st::kLiquidState;
constexpr double kVapour = st::kVapourState;
constexpr vb::Integer kRefrigerant = st::kShellSide;

// A property of the refrigerant (side 1).
st::EngineObjects& Engine() { return PelnaGlobals(); }
double Ref(C code, double t, double p, double state) { return GetProp(code, t, p, state, kRefrigerant); }
// Dynamic viscosity in Pa s (the component answers in mPa s).
double RefMu(C code, double t, double p, double state) { return Ref(code, t, p, state) / 1000; }

// W5830 of the condensing set: the dew temperature lies above the highest one the refrigerant
// condenses at (its critical temperature, or the dew temperature of the maximum pressure); value and
// limit formatted "0.00".
void ReportAboveLimit(double tdew, double limit, vb::Long& lngErr, std::string& sErrMsg) {
  lngErr = st::kBlockingCheck;
  sErrMsg = st::AddWarning("", "W5830", st::Figure(tdew), st::Figure(limit), 1);
}

}  // namespace

namespace {

// The vapour's density, viscosity, heat capacity and conductivity at t degC (NA: the saturated
// vapour) and p Pa, asked in that order.
void VapourTransport(double t, double p, double& rho, double& mu, double& cp, double& lambda) {
  rho = Ref(C::DensityVap, t, p, kVapour);
  mu = RefMu(C::ViscosityVap, t, p, kVapour);
  cp = Ref(C::CpVap, t, p, kVapour);
  lambda = Ref(C::ConductivityVap, t, p, kVapour);
}

// The states of the condensing set at dblTdew, its dew pressure already in rec.Pdew: the inlet
// vapour (its transport properties only `withInletVapour`), the saturated vapour and liquid and the
// outlet liquid.
void CondensingStates(double dblTdew, double dblDTsubc, double dblDTsuph, bool withInletVapour,
                      CondFluidProperties& rec) {
  rec.Pout = rec.Pdew;
  rec.Psat = rec.Pdew;
  const double tIn = dblTdew + dblDTsuph;
  rec.Hin = Ref(C::EnthalpyVap, tIn, rec.Pdew, kVapour);
  rec.Tbub = Ref(C::SatTemperature, NA, rec.Pdew, kLiquid);
  const double tOut = rec.Tbub - dblDTsubc;
  rec.Hout = Ref(C::EnthalpyLiq, tOut, rec.Pdew, kLiquid);
  rec.HvapDew = Ref(C::EnthalpyVap, NA, rec.Pdew, kVapour);
  rec.HliqBub = Ref(C::EnthalpyLiq, NA, rec.Pdew, kLiquid);
  rec.Hlv = Ref(C::Code10, rec.Tbub, NA, NA);
  // An inlet enthalpy below saturation (no superheat, or a component answering on the wet side)
  // would make the superheat share negative; take a vapour clearly superheated instead.
  if (rec.Hin < rec.HvapDew) rec.Hin = 1.2 * rec.HvapDew;

  if (withInletVapour) {
    VapourTransport(tIn, rec.Pdew, rec.RhoVapIn, rec.MuVapIn, rec.CpVapIn, rec.LambdaVapIn);
  } else {
    rec.RhoVapIn = rec.MuVapIn = rec.CpVapIn = rec.LambdaVapIn = NA;
  }

  VapourTransport(NA, rec.Psat, rec.RhoVap, rec.MuVap, rec.CpVap, rec.LambdaVap);

  rec.RhoLiq = Ref(C::DensityLiq, NA, rec.Psat, kLiquid);
  rec.MuLiq = RefMu(C::ViscosityLiq, NA, rec.Psat, kLiquid);
  rec.LambdaLiq = Ref(C::ConductivityLiq, NA, rec.Psat, kLiquid);
  rec.CpLiq = Ref(C::CpLiq, NA, rec.Psat, kLiquid);
  rec.Sigma = Ref(C::SurfaceTension, NA, rec.Psat, kLiquid);

  rec.RhoLiqOut = Ref(C::DensityLiq, tOut, rec.Psat, kLiquid);
  rec.MuLiqOut = RefMu(C::ViscosityLiq, tOut, rec.Psat, kLiquid);
  rec.LambdaLiqOut = Ref(C::ConductivityLiq, tOut, rec.Psat, kLiquid);
  rec.CpLiqOut = Ref(C::CpLiq, tOut, rec.Psat, kLiquid);
}

}  // namespace

void CalculateCondRPP(double dblTdew, double dblDTsubc, double dblDTsuph, double dblPmax, CondFluidProperties& rec,
                      vb::Long& lngErr, std::string& sErrMsg) {
  rec.TdewPmax = st::DewTemperatureAtMaximumPressure(Engine(), dblPmax, kRefrigerant);
  rec.Tdew = dblTdew;
  try {
    rec.Pdew = Ref(C::SatPressure, dblTdew, NA, kVapour);
  } catch (const vb::Error&) {
    // No saturation line above the critical temperature, nor above the table of a blend whose
    // critical point is an estimate beyond it (the dew temperature a maximum pressure beyond the
    // table allows is the table's last): the component refuses the dew pressure, and the user is
    // told of the limit instead (the check below would tell it for a lower dew).
    const double critical = Ref(C::CriticalTemperature, NA, NA, NA);
    const double limit = vb::Round(dblTdew - critical, 4) > 0 ? critical : rec.TdewPmax;
    if (!(vb::Round(dblTdew - limit, 4) > 0)) throw;
    rec.Code18Value = critical;
    ReportAboveLimit(dblTdew, limit, lngErr, sErrMsg);
    return;
  }
  rec.TemperatureGlide = Ref(C::TemperatureGlide, NA, rec.Pdew, NA);
  rec.Tfreeze = Ref(C::FreezingTemperature, NA, rec.Pdew, NA);
  rec.MolarMass = Ref(C::MolarMass, NA, rec.Pdew, NA);
  rec.Code18Value = Ref(C::CriticalTemperature, NA, rec.Pdew, NA);
  rec.CriticalPressure = Ref(C::CriticalPressure, NA, rec.Pdew, NA);
  if (rec.TdewPmax > rec.Code18Value) rec.TdewPmax = rec.Code18Value;

  // The maximum pressure limits the dew temperature (never above the fluid's limit temperature);
  // the message names that limit, the one the dew temperature exceeds.
  if (vb::Round(dblTdew - rec.TdewPmax, 4) > 0) {
    ReportAboveLimit(rec.Tdew, rec.TdewPmax, lngErr, sErrMsg);
    return;
  }
  CondensingStates(dblTdew, dblDTsubc, dblDTsuph, true, rec);
}

void CalculateCondPassRPP(double dblTdew, double dblDTsubc, double dblDTsuph, const CondFluidProperties& fluid,
                          CondFluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg) {
  rec.RefCode = fluid.RefCode;
  rec.Tfreeze = fluid.Tfreeze;
  rec.MolarMass = fluid.MolarMass;
  rec.Code18Value = fluid.Code18Value;
  rec.CriticalPressure = fluid.CriticalPressure;
  rec.TdewPmax = fluid.TdewPmax;
  rec.Tdew = dblTdew;
  if (vb::Round(dblTdew - rec.TdewPmax, 4) > 0) {
    ReportAboveLimit(rec.Tdew, rec.TdewPmax, lngErr, sErrMsg);
    return;
  }
  rec.Pdew = Ref(C::SatPressure, dblTdew, NA, kVapour);
  rec.TemperatureGlide = Ref(C::TemperatureGlide, NA, rec.Pdew, NA);
  CondensingStates(dblTdew, dblDTsubc, dblDTsuph, false, rec);
}

namespace {

// After the component refused a vapour state of a desuperheater's set: where an entered state lies
// beyond the superheated tables, the set blocks with W5612 (true); false where the refusal is of
// another kind, which the caller passes on.
bool BlockOnVapourBeyondTheTables(const vb::Error& e, double tdew, double dblPin, double dblTin, double dblTout,
                                  double dblPout, vb::Long& lngErr, std::string& sErrMsg) {
  if (!st::IsPropertyRefusal(e)) return false;
  const std::string beyond =
      st::DesuperheaterVapourBeyondTheTables(Engine(), kRefrigerant, tdew, dblPin, dblTin, dblTout, dblPout);
  if (beyond.empty()) return false;
  lngErr = st::kBlockingCheck;
  sErrMsg = beyond;
  return true;
}

}  // namespace

void CalculateDesupRPP(double dblTin, double dblTout, double dblPin, double dblPout, double dblPmax,
                       CondFluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg) {
  rec.TdewPmax = st::DewTemperatureAtMaximumPressure(Engine(), dblPmax, kRefrigerant);
  // An inlet pressure beyond the dew line the component has (the end of a blend's table) blocks
  // with W5831 and ends the set.
  vb::Long beyond = 0;
  std::string stop;
  rec.Tdew = st::SatTemperatureOfGivenPressure(Engine(), dblPin, kVapour, kRefrigerant, beyond, stop);
  if (beyond > 0) {
    lngErr = beyond;
    sErrMsg = stop;
    return;
  }
  // A vapour state of the entries that the superheated tables do not hold blocks with W5612 (see
  // st::DesuperheaterVapourBeyondTheTables) instead of the component's refusal; the states are asked
  // again only after a refusal, since the set asks each of them anyway.
  try {
    rec.Pdew = dblPin;
    rec.TemperatureGlide = Ref(C::TemperatureGlide, NA, dblPin, NA);
    rec.Tfreeze = Ref(C::FreezingTemperature, NA, rec.Pdew, NA);
    rec.MolarMass = Ref(C::MolarMass, NA, rec.Pdew, NA);
    rec.Code18Value = Ref(C::CriticalTemperature, NA, rec.Pdew, NA);
    rec.CriticalPressure = Ref(C::CriticalPressure, NA, rec.Pdew, NA);
    rec.Pout = dblPout;
    rec.Hin = Ref(C::EnthalpyVap, dblTin, rec.Pdew, kVapour);
    rec.Hout = Ref(C::EnthalpyVap, dblTout, rec.Pout, kVapour);
    rec.HvapDew = Ref(C::EnthalpyVap, NA, rec.Pdew, kVapour);
    // The heat given up by the vapour, from the enthalpies as the component gives them.
    rec.Hlv = rec.Hin - rec.Hout;
    if (rec.Hin < rec.HvapDew) rec.Hin = 1.2 * rec.HvapDew;

    VapourTransport(dblTin, rec.Pdew, rec.RhoVapIn, rec.MuVapIn, rec.CpVapIn, rec.LambdaVapIn);

    VapourTransport(dblTout, rec.Pout, rec.RhoVap, rec.MuVap, rec.CpVap, rec.LambdaVap);
  } catch (const vb::Error& e) {
    if (!BlockOnVapourBeyondTheTables(e, rec.Tdew, dblPin, dblTin, dblTout, dblPout, lngErr, sErrMsg)) throw;
  }
}

void CalculateDesupOutletRPP(double dblTin, double dblTout, double dblPin, double dblPout, double dblPmax,
                             const CondFluidProperties& inlet, CondFluidProperties& rec, vb::Long& lngErr,
                             std::string& sErrMsg) {
  // (an inlet enthalpy the set raised to 1.2 times the saturated vapour's has lost the value the
  // latent heat is formed from: the whole set is made again)
  if (inlet.Hin == 1.2 * inlet.HvapDew) {
    CalculateDesupRPP(dblTin, dblTout, dblPin, dblPout, dblPmax, rec, lngErr, sErrMsg);
    return;
  }
  rec = inlet;
  try {
    rec.Pout = dblPout;
    rec.Hout = Ref(C::EnthalpyVap, dblTout, rec.Pout, kVapour);
    rec.Hlv = rec.Hin - rec.Hout;
    VapourTransport(dblTout, rec.Pout, rec.RhoVap, rec.MuVap, rec.CpVap, rec.LambdaVap);
  } catch (const vb::Error& e) {
    if (!BlockOnVapourBeyondTheTables(e, rec.Tdew, dblPin, dblTin, dblTout, dblPout, lngErr, sErrMsg)) throw;
  }
}

void CheckBrineFreezingPoint(double dblT, vb::Long lngBrineCode, double dblTfreezeUser, vb::Integer iCheck,
                             vb::Long& lngErr, std::string& sErrMsg) {
  const vb::Single tFreeze = lngBrineCode == kUserFluidCode
                                 ? vb::CSng(dblTfreezeUser)
                                 : vb::CSng(GetProp(C::FreezingTemperature, 0, NA, kLiquid, st::kTubeSide));
  if (tFreeze < -275) return;  // no freezing point known
  if (iCheck == 0) return;
  if (!(vb::CSng(dblT) > tFreeze)) {
    lngErr = st::kBlockingCheck;
    sErrMsg = st::AddWarning("", "W5835", st::Figure(dblT), st::Figure(tFreeze), 1);
    return;
  }
  if (vb::CSng(dblT - tFreeze) < 1)
    sErrMsg = st::AddWarning(sErrMsg, "W0835", st::Figure(dblT), st::Figure(vb::Single(tFreeze + 1)), 1);
}

double CalculateLiquidHeight(const com::Array<double>& dblNTLINE, double dblNTflooded, double dblDtube,
                             double dblHL1, double dblVTubePitch, vb::Long& lngErr, std::string& sErrMsg) {
  double result = NA;
  st::ErrorFrame("CalculateLiquidHeight", lngErr, sErrMsg, [&] {
    // The line k the level lies in and the flooded tubes r of that line.
    vb::Integer k = 0;
    double r = 0;
    if (dblNTLINE.UBound() == 0) {
      r = dblNTflooded;
    } else {
      double filled = 0;
      for (int32_t i = 0; i <= dblNTLINE.UBound(); ++i) {
        filled += dblNTLINE(i);
        if (vb::Round(std::abs(filled - dblNTflooded), 3) == 0) {
          k = static_cast<vb::Integer>(i);
          r = dblNTLINE(i);
          break;
        }
        if (filled > dblNTflooded) {
          k = static_cast<vb::Integer>(i);
          r = dblNTflooded - (filled - dblNTLINE(i));
          break;
        }
      }
    }
    // Each tube of line k is submerged by the share of the line that is flooded.
    const double segment = dblDtube * dblDtube * vb::Div(r, dblNTLINE(k)) * (kPi / 4);
    const double theta = CalculateAngleFl(segment, dblDtube, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const double R = dblDtube / 2;
    const double h = (1 - std::cos(theta / 2)) * R;
    result = k * dblVTubePitch + dblHL1 - R + h;
  });
  return lngErr > 0 ? NA : result;
}

double CalculateAngleFl(double dblArea, double dblD, vb::Long& lngErr, std::string& sErrMsg) {
  constexpr int kMaxHalvings = 26;
  double result = 0;
  if (!st::ErrorFrame("CalculateAngleFl", lngErr, sErrMsg, [&] {
        // A segment of central angle theta in a circle of diameter D has the area D^2 (theta - sin theta) / 8.
        const double x = vb::Div(8 * dblArea, dblD * dblD);
        if (std::abs(x - kPi) / kPi < 0.01) {
          result = kPi;  // half the circle
          return;
        }
        double lo = std::min(x, kPi), hi = std::max(x, kPi);
        double theta = (lo + hi) / 2;
        for (int pass = 1; pass <= kMaxHalvings; ++pass) {
          const double s = std::sin(theta), d = theta - x;
          if (std::abs(s - d) < 0.01 * std::abs(s)) break;
          if (s >= d) lo = theta;  // theta - sin(theta) still below x: the angle is larger
          else hi = theta;
          theta = (lo + hi) / 2;
        }
        result = theta;
      }))
    return 0;
  return result;
}

}  // namespace pelna
