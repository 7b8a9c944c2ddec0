/*
 * Queries the property calculator held in g and turns some of its refusals into usable answers.
 * GetPhysProp is the common path for single values; the saturation functions call it and, when it
 * throws, use HighestPressureBelow to tell a pressure beyond the end of the saturation line from
 * other failures. The desuperheater check builds on both to word a warning. Get2phData goes to the
 * calculator on its own.
 */
#include "engine_common/ST_mPhysProp.h"

#include <exception>

#include "engine_common/ST_mBrineBalance.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mObjectLoader.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vortax/IPhysPropCalculator.h"

namespace st {

// The calculator's declared interface when it has one (the component's own calculator); a stand-in
// that answers by name only is called by name. Both reach the same evaluation.
double GetPhysProp(EngineObjects& g, PhysPropCode code, double t, double p, double state, vb::Integer side) {
  // Both routes get the same Single values, so the answer does not depend on which one is taken.
  vb::Single st = vb::CSng(t);
  vb::Single sp = vb::CSng(p);
  vb::Single ss = vb::CSng(state);
  if (auto* calculator = g.physPropEarly.Of(g.oPhysPropCalculator))
    return calculator->GetPhysProp(static_cast<vb::Long>(code), st, sp, ss, side, g.sPhysPropErr);
  return com::Call(g.oPhysPropCalculator, "GetPhysProp", static_cast<vb::Long>(code), st, sp, ss, side,
                   g.sPhysPropErr)
      .ToDouble();
}

namespace {

// Where the component refused the saturation temperature of p on the line of `state`: the highest
// saturation pressure it answers on that line when p lies above it, else nothing (-1). A failure to
// ask is none either: the caller raises its own refusal.
double HighestPressureBelow(EngineObjects& g, double p, double state, vb::Integer side) {
  try {
    // Two queries find the end of the line: its highest temperature, then the saturation pressure
    // there. p is narrowed to Single below because that is the value the calculator was asked
    // about.
    const double highest = GetPhysProp(g, PhysPropCode::HighestSatTemperature, vb::NotAvailableDbl,
                                       vb::NotAvailableDbl, state, side);
    const double pHighest = GetPhysProp(g, PhysPropCode::SatPressure, highest, vb::NotAvailableDbl, state, side);
    return vb::CSng(p) > pHighest ? pHighest : -1;
  } catch (const vb::Error&) {
    return -1;
  }
}

}  // namespace

// Above the highest saturation pressure the highest saturation temperature stands in for the dew
// point; for other refusals the first error goes on to the caller.
double DewTemperatureAtMaximumPressure(EngineObjects& g, double p, vb::Integer side) {
  try {
    return GetPhysProp(g, PhysPropCode::SatTemperature, vb::NotAvailableDbl, p, kVapourState, side);
  } catch (const vb::Error&) {
    // Held so that the caller gets this first error, whatever the follow-up queries throw and
    // catch.
    const std::exception_ptr refusal = std::current_exception();
    if (HighestPressureBelow(g, p, kVapourState, side) < 0) std::rethrow_exception(refusal);
    return GetPhysProp(g, PhysPropCode::HighestSatTemperature, vb::NotAvailableDbl, vb::NotAvailableDbl,
                       kVapourState, side);
  }
}

// Beyond the line's end this reports through lngErr and sErrMsg and returns NotAvailableDbl; other
// refusals are thrown. Success leaves lngErr as it was, so the caller must set it to 0 first.
double SatTemperatureOfGivenPressure(EngineObjects& g, double p, double state, vb::Integer side, vb::Long& lngErr,
                                     std::string& sErrMsg) {
  try {
    return GetPhysProp(g, PhysPropCode::SatTemperature, vb::NotAvailableDbl, p, state, side);
  } catch (const vb::Error&) {
    const std::exception_ptr refusal = std::current_exception();
    const double limit = HighestPressureBelow(g, p, state, side);
    if (limit < 0) std::rethrow_exception(refusal);
    lngErr = kBlockingCheck;
    sErrMsg = AddWarning("", "W5831", st::Figure(vb::CSng(p)), st::Figure(limit), 17);
    return vb::NotAvailableDbl;
  }
}

std::string DesuperheaterVapourBeyondTheTables(EngineObjects& g, vb::Integer side, double tdewIn, double pin,
                                               double tin, double tout, double pout) {
  const auto held = [&](double t, double p) {
    try {
      GetPhysProp(g, PhysPropCode::EnthalpyVap, t, p, kVapourState, side);
      return true;
    } catch (const vb::Error& e) {
      // Only a property refusal means that the state is not held; other errors must not pass for
      // one.
      if (IsPropertyRefusal(e)) return false;
      throw;
    }
  };
  // Checked in this order, and the first state refused decides the warning. An empty result means
  // that all three were answered.
  const double states[][2] = {{vb::NotAvailableDbl, pin}, {tin, pin}, {tout, pout}};
  for (const auto& [t, p] : states) {
    if (held(t, p)) continue;
    double dew = tdewIn;
    // tdewIn belongs to pin, so another pressure needs its own dew temperature; if that lies
    // beyond the line's end, tdewIn stays in the text.
    if (p != pin) {
      vb::Long refused = 0;
      std::string ignored;
      const double atP = SatTemperatureOfGivenPressure(g, p, kVapourState, side, refused, ignored);
      if (refused == 0) dew = atP;
    }
    return AddWarning("", "W5612", Figure(t == vb::NotAvailableDbl ? tin : t), Figure(dew), 1);
  }
  return "";
}

// Unlike GetPhysProp, this hands t, p and x over as Double, without narrowing.
void Get2phData(EngineObjects& g, double t, double p, double x, vb::Integer side, com::Array<vb::Long>& codes,
                com::Array<double>& values) {
  if (auto* calculator = g.physPropEarly.Of(g.oPhysPropCalculator))
    return calculator->Get2phData(t, p, x, side, codes, values);
  com::Call(g.oPhysPropCalculator, "Get2phData", t, p, x, side, codes, values);
}

}  // namespace st
