#pragma once
// Calls of the engines into the property component: object creation and the property queries.
#include <filesystem>
#include <string>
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

// The dew temperature (degC) that a maximum operating pressure p (Pa) allows: the dew temperature of
// p, or, for a pressure beyond the dew line as the component has it, the highest dew temperature the
// component answers (HighestSatTemperature: the critical temperature, or the end of a blend's table).
// The plain saturation temperature of such a pressure is refused; a refusal for another cause (a
// pressure below the line) is raised as it came.
double DewTemperatureAtMaximumPressure(EngineObjects& g, double p, vb::Integer side);

// The saturation temperature (degC) of a pressure p (Pa) that a user or a caller gave, on the line of
// `state`. A pressure above the highest saturation pressure the component answers on that line (the
// pressure at HighestSatTemperature) blocks with W5831, value p and limit that pressure as figures
// (st::Figure), quantity 17 (lngErr 500000, sErrMsg replaced), and gives NotAvailable; any other refusal is
// raised as it came.
double SatTemperatureOfGivenPressure(EngineObjects& g, double p, double state, vb::Integer side, vb::Long& lngErr,
                                     std::string& sErrMsg);

// A desuperheater's vapour states that the superheated tables may not hold, asked after the component
// refused one of them in the set (R744's tables hold its superheated vapour up to a dew temperature
// of 20 degC, its saturation line up to the critical point): the saturated vapour at the inlet
// pressure pin (Pa), whose dew temperature is tdewIn (degC), the inlet vapour at tin and the outlet
// vapour at tout and pout. The first not held gives the blocking entry W5612, quoting the vapour's
// temperature (the inlet's for the saturated one) and the dew temperature of its pressure, quantity
// 1; empty when the component holds them all (the refusal was another one).
std::string DesuperheaterVapourBeyondTheTables(EngineObjects& g, vb::Integer side, double tdewIn, double pin,
                                               double tin, double tout, double pout);

// Several properties at one two-phase state.
void Get2phData(EngineObjects& g, double t, double p, double x, vb::Integer side, com::Array<vb::Long>& codes,
                com::Array<double>& values);

}  // namespace st
