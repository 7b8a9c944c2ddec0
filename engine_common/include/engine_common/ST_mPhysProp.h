#pragma once
// Calls of the engines into the property component: object creation and the property query.
#include <filesystem>
#include <string_view>

#include "com/array.h"
#include "com/object.h"
#include "engine_common/MORVI_mDeclare.h"
#include "vb/types.h"

namespace st {

// Property codes of a query.
enum class PhysPropCode : vb::Long {
  SatPressure = 0,
  SatTemperature = 1,
  DensityLiq = 2,
  DensityVap = 3,
  ConductivityLiq = 4,
  ConductivityVap = 5,
  CpLiq = 6,
  CpVap = 7,
  ViscosityLiq = 8,  // mPa s: every caller divides by 1000
  ViscosityVap = 9,
  Code10 = 10,       // latent heat
  SurfaceTension = 11,
  EnthalpyLiq = 12,
  EnthalpyVap = 13,
  MolarMass = 16,
  CriticalPressure = 17,
  CriticalTemperature = 18,
  TemperatureGlide = 19,
  FreezingTemperature = 20,
};

// The state argument: a phase, or a vapour quality 0..1 for a two-phase point.
namespace PhysPropState {
inline constexpr vb::Single Liquid = 0;  // bubble line, liquid, secondary fluids
inline constexpr vb::Single Vapour = 1;  // dew line, vapour
}  // namespace PhysPropState

// The exchanger side whose fluid a query asks for.
namespace FluidSide {
inline constexpr vb::Integer ShellSide = 1;
inline constexpr vb::Integer TubeSide = 2;
}  // namespace FluidSide

inline constexpr std::string_view kPhysPropCalculatorClass = "CLVortax.CPhysPropCalculator";
inline constexpr std::string_view kPhysPropSettingClass = "CLVortax.CPhysPropGlobalSetting";

// Creates one of the property component's classes from its library in `folder`.
com::ObjectPtr CreatePhysPropObject(const std::filesystem::path& folder, std::string_view className);

// One property at (t degC, p Pa, state); t and p are passed as Singles, NotAvailable for the one not
// given. Errors of the component are raised.
double GetPhysProp(EngineObjects& g, PhysPropCode code, double t, double p, double state, vb::Integer side);

// Several properties at one two-phase state.
void Get2phData(EngineObjects& g, double t, double p, double x, vb::Integer side, com::Array<vb::Long>& codes,
                com::Array<double>& values);

}  // namespace st
