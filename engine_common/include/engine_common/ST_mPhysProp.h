#pragma once
// Calls of the engines into the property component: object creation and the property queries.
#include <filesystem>
#include <string_view>

#include "com/array.h"
#include "com/object.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mVortax.h"
#include "vb/types.h"

namespace st {

// Side numbers as the calls pass them.
inline constexpr vb::Integer kShellSide = static_cast<vb::Integer>(FluidSide::ShellSide);
inline constexpr vb::Integer kTubeSide = static_cast<vb::Integer>(FluidSide::TubeSide);
// Phase states as the calls pass them.
inline constexpr double kLiquidState = static_cast<double>(PhysPropState::Liquid);
inline constexpr double kVapourState = static_cast<double>(PhysPropState::Vapour);

// A temperature or pressure below NotAvailable / 2 (-5E34, the quotient a Single) counts as not given;
// -5E34 itself and every larger value are values.
inline bool IsGiven(vb::Single v) { return !(v < vb::Single(vb::NotAvailable / 2)); }

// What a saturation look-up of (t, p) asks for: the saturation pressure when p is not given, else
// the saturation temperature when t is not given, else nothing.
enum class SaturationQuery { Pressure, Temperature, None };
inline SaturationQuery SaturationQueryOf(vb::Single t, vb::Single p) {
  if (!IsGiven(p)) return SaturationQuery::Pressure;
  if (!IsGiven(t)) return SaturationQuery::Temperature;
  return SaturationQuery::None;
}

// One property at (t degC, p Pa, state); t and p are passed as Singles, NotAvailable for the one not
// given. Errors of the component are raised.
double GetPhysProp(EngineObjects& g, PhysPropCode code, double t, double p, double state, vb::Integer side);

// Several properties at one two-phase state.
void Get2phData(EngineObjects& g, double t, double p, double x, vb::Integer side, com::Array<vb::Long>& codes,
                com::Array<double>& values);

}  // namespace st
