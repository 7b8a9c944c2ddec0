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

// One property at (t degC, p Pa, state); t and p are passed as Singles, NotAvailable for the one not
// given. Errors of the component are raised.
double GetPhysProp(EngineObjects& g, PhysPropCode code, double t, double p, double state, vb::Integer side);

// Several properties at one two-phase state.
void Get2phData(EngineObjects& g, double t, double p, double x, vb::Integer side, com::Array<vb::Long>& codes,
                com::Array<double>& values);

}  // namespace st
