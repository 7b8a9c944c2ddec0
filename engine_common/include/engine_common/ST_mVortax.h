#pragma once
// The outside property component VORTAX as the engines see it: the property codes, states and
// exchanger sides of its calls, and the creation of its two classes from the component's library
// in a program folder.
//
// GetPhysProp(code, temperature degC, pressure Pa, state, side, error text) answers in SI units:
// kg/m3, J/kg, J/(kg K), W/(m K), N/m, K for the glide, degC for temperatures, kg/kmol for the
// molar mass, and the dynamic viscosity in mPa s (callers divide it by 1000 to get Pa s).
// NotAvailable (-1E35) stands for a temperature or pressure not given and, as the state, for a
// fluid constant.
#include <filesystem>
#include <string_view>

#include "com/object.h"
#include "vb/types.h"

namespace st {

// First argument of GetPhysProp.
enum class PhysPropCode : vb::Long {
  SatPressure = 0,          // saturation pressure at a temperature (bubble or dew line by state), Pa
  SatTemperature = 1,       // saturation temperature at a pressure (and at a quality), degC
  DensityLiq = 2,           // kg/m3, liquid or secondary fluid
  DensityVap = 3,
  ConductivityLiq = 4,      // W/(m K)
  ConductivityVap = 5,
  CpLiq = 6,                // J/(kg K)
  CpVap = 7,
  ViscosityLiq = 8,         // mPa s
  ViscosityVap = 9,
  Code10 = 10,              // latent heat at a temperature, J/kg
  SurfaceTension = 11,      // N/m
  EnthalpyLiq = 12,         // J/kg; at a quality, of that phase
  EnthalpyVap = 13,
  MolarMass = 16,           // kg/kmol
  CriticalPressure = 17,    // Pa
  CriticalTemperature = 18, // degC; also the fluid's upper limit temperature
  TemperatureGlide = 19,    // K, dew minus bubble temperature at a pressure
  FreezingTemperature = 20, // degC
  // degC: the highest saturation temperature the component answers on the line of the state (dew
  // line without one): the critical temperature, or the last temperature of the table of a blend
  // whose table ends short of its estimated critical point; a pressure beyond the saturation
  // pressure there has no saturation temperature.
  HighestSatTemperature = 21,
};

// Fourth argument of GetPhysProp when it names a phase (otherwise a vapour quality 0..1, or
// NotAvailable for a fluid constant).
enum class PhysPropState : vb::Integer {
  Liquid = 0,  // bubble line, liquid, secondary fluids
  Vapour = 1,  // dew line, vapour
};

// The exchanger side whose fluid a call is about; each side has its own selected fluid.
enum class FluidSide : vb::Integer {
  ShellSide = 1,
  TubeSide = 2,
};

inline constexpr std::string_view kVortaxCalculatorClass = "CLVortax.CPhysPropCalculator";
inline constexpr std::string_view kVortaxSettingClass = "CLVortax.CPhysPropGlobalSetting";
inline constexpr std::string_view kVortaxLibrary = "Vortaxn.dll";

struct VortaxObjects {
  com::ObjectPtr calculator;  // CLVortax.CPhysPropCalculator
  com::ObjectPtr setting;     // CLVortax.CPhysPropGlobalSetting
};

// Creates one of the component's classes from Vortaxn.dll (libVortaxn.so) in programFolder.
com::ObjectPtr CreateVortaxObject(const std::filesystem::path& programFolder, std::string_view className);

// Creates both classes from Vortaxn.dll (libVortaxn.so) in programFolder through
// CreateObjectFromDll; the loader's errors pass to the caller unchanged.
VortaxObjects CreateVortaxObjects(const std::filesystem::path& programFolder);

// The component's data folder below a program folder, as the program hands it over
// (SetPhysPropWorkingFolder).
std::filesystem::path VortaxWorkingFolder(const std::filesystem::path& programFolder);

}  // namespace st
