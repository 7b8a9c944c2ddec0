#pragma once
// The evaporator engine's module state: the fluid record every correlation reads and the objects
// every instance of the engine on a thread shares.
//
// Units of the fluid record: temperatures in degC, temperature differences in K, pressures in Pa
// (the property component's unit), densities kg/m3, enthalpies J/kg, specific heats J/(kg K),
// conductivities W/(m K), dynamic viscosities Pa s (the component's mPa s divided by 1000),
// surface tension N/m.
#include <array>
#include <string>

#include "com/interface.h"
#include "com/object.h"
#include "vb/types.h"

namespace vortax {
class IPhysPropCalculator;
}
namespace quorval {
class IQuorvalrary;
}

namespace st {

// The fluid record: the fluid code and 75 properties, numbered 1 to 75 in this order.
struct FluidProperties {
  vb::Long lngCode = 0;  // fluid code; 9999 marks a secondary fluid whose properties the user gives
  double TemperatureGlide = 0;  // 1
  double Tfreeze = 0;  // 2
  double MolarMass = 0;  // 3
  double CriticalPressure = 0;  // 4
  double CriticalTemperature = 0;  // 5
  double TdewPmax = 0;  // 6
  double Tdew = 0;  // 7
  double RhoVap = 0;  // 8
  double CpVap = 0;  // 9
  double LambdaVap = 0;  // 10
  double MuVap = 0;  // 11
  double Hvap = 0;  // 12
  double Tbub = 0;  // 13
  double RhoLiq = 0;  // 14
  double CpLiq = 0;  // 15
  double LambdaLiq = 0;  // 16
  double MuLiq = 0;  // 17
  double Hliq = 0;  // 18
  double Sigma = 0;  // 19
  double Pcond = 0;  // 20
  double PinVap = 0;  // 21
  double Pdew = 0;  // 22
  double Xi = 0;  // 23
  double Pin = 0;  // 24
  double HliqRef = 0;  // 25
  double TinP = 0;  // 26
  double XinP = 0;  // 27
  double Hin = 0;  // 28
  double Tin = 0;  // 29
  double Pout = 0;  // 30
  double Tout = 0;  // 31
  double RhoVapIn = 0;  // 32
  double MuVapIn = 0;  // 33
  double CpVapIn = 0;  // 34
  double LambdaVapIn = 0;  // 35
  double HVapIn = 0;  // 36
  double RhoLiqIn = 0;  // 37
  double MuLiqIn = 0;  // 38
  double CpLiqIn = 0;  // 39
  double LambdaLiqIn = 0;  // 40
  double SigmaIn = 0;  // 41
  double RhoSuph1 = 0;  // 42
  double MuSuph1 = 0;  // 43
  double CpSuph1 = 0;  // 44
  double LambdaSuph1 = 0;  // 45
  double HSuph1 = 0;  // 46
  double RhoSuph2 = 0;  // 47
  double MuSuph2 = 0;  // 48
  double CpSuph2 = 0;  // 49
  double LambdaSuph2 = 0;  // 50
  double HSuph2 = 0;  // 51
  double TbubOut = 0;  // 52
  double RhoLiqOut = 0;  // 53
  double CpLiqOut = 0;  // 54
  double LambdaLiqOut = 0;  // 55
  double MuLiqOut = 0;  // 56
  double HLiqOut = 0;  // 57
  double SigmaOut = 0;  // 58
  double Tsubc = 0;  // 59
  double RhoSubc = 0;  // 60
  double CpSubc = 0;  // 61
  double LambdaSubc = 0;  // 62
  double MuSubc = 0;  // 63
  double HSubc = 0;  // 64
  double SigmaSubc = 0;  // 65
  double Hlv = 0;  // 66
  double RhoSec = 0;  // 67
  double MuSec = 0;  // 68
  double CpSec = 0;  // 69
  double LambdaSec = 0;  // 70
  double SpareValue = 0;  // 71
  double RhoVap1ph = 0;  // 72
  double MuVap1ph = 0;  // 73
  double CpVap1ph = 0;  // 74
  double LambdaVap1ph = 0;  // 75

  static constexpr int kFieldCount = 75;
  // Field n (1..75) by its number.
  double& Field(int n);
  double Field(int n) const;
};

// The field members in their numbered order (index 0 is field 1).
inline constexpr std::array<double FluidProperties::*, FluidProperties::kFieldCount> kFluidPropertyFields = {
      &FluidProperties::TemperatureGlide,
      &FluidProperties::Tfreeze,
      &FluidProperties::MolarMass,
      &FluidProperties::CriticalPressure,
      &FluidProperties::CriticalTemperature,
      &FluidProperties::TdewPmax,
      &FluidProperties::Tdew,
      &FluidProperties::RhoVap,
      &FluidProperties::CpVap,
      &FluidProperties::LambdaVap,
      &FluidProperties::MuVap,
      &FluidProperties::Hvap,
      &FluidProperties::Tbub,
      &FluidProperties::RhoLiq,
      &FluidProperties::CpLiq,
      &FluidProperties::LambdaLiq,
      &FluidProperties::MuLiq,
      &FluidProperties::Hliq,
      &FluidProperties::Sigma,
      &FluidProperties::Pcond,
      &FluidProperties::PinVap,
      &FluidProperties::Pdew,
      &FluidProperties::Xi,
      &FluidProperties::Pin,
      &FluidProperties::HliqRef,
      &FluidProperties::TinP,
      &FluidProperties::XinP,
      &FluidProperties::Hin,
      &FluidProperties::Tin,
      &FluidProperties::Pout,
      &FluidProperties::Tout,
      &FluidProperties::RhoVapIn,
      &FluidProperties::MuVapIn,
      &FluidProperties::CpVapIn,
      &FluidProperties::LambdaVapIn,
      &FluidProperties::HVapIn,
      &FluidProperties::RhoLiqIn,
      &FluidProperties::MuLiqIn,
      &FluidProperties::CpLiqIn,
      &FluidProperties::LambdaLiqIn,
      &FluidProperties::SigmaIn,
      &FluidProperties::RhoSuph1,
      &FluidProperties::MuSuph1,
      &FluidProperties::CpSuph1,
      &FluidProperties::LambdaSuph1,
      &FluidProperties::HSuph1,
      &FluidProperties::RhoSuph2,
      &FluidProperties::MuSuph2,
      &FluidProperties::CpSuph2,
      &FluidProperties::LambdaSuph2,
      &FluidProperties::HSuph2,
      &FluidProperties::TbubOut,
      &FluidProperties::RhoLiqOut,
      &FluidProperties::CpLiqOut,
      &FluidProperties::LambdaLiqOut,
      &FluidProperties::MuLiqOut,
      &FluidProperties::HLiqOut,
      &FluidProperties::SigmaOut,
      &FluidProperties::Tsubc,
      &FluidProperties::RhoSubc,
      &FluidProperties::CpSubc,
      &FluidProperties::LambdaSubc,
      &FluidProperties::MuSubc,
      &FluidProperties::HSubc,
      &FluidProperties::SigmaSubc,
      &FluidProperties::Hlv,
      &FluidProperties::RhoSec,
      &FluidProperties::MuSec,
      &FluidProperties::CpSec,
      &FluidProperties::LambdaSec,
      &FluidProperties::SpareValue,
      &FluidProperties::RhoVap1ph,
      &FluidProperties::MuVap1ph,
      &FluidProperties::CpVap1ph,
      &FluidProperties::LambdaVap1ph};

inline double& FluidProperties::Field(int n) { return this->*kFluidPropertyFields.at(static_cast<size_t>(n - 1)); }
inline double FluidProperties::Field(int n) const {
  return this->*kFluidPropertyFields.at(static_cast<size_t>(n - 1));
}

// The objects an engine creates once per thread and every instance on that thread shares.
struct EngineObjects {
  com::ObjectPtr oPhysPropCalculator;  // the property component's calculator
  com::ObjectPtr oPhysPropSetting;     // the property component's settings (folder, fluids)
  com::ObjectPtr oMathObject;          // cQuorvalrary of the math library
  std::string sPhysPropErr;            // error text argument of every property call; never read
  // The declared interfaces of the calculator and of the math object, through which the property
  // look-ups and the math functions are called (by name for an object without them).
  com::InterfaceOf<vortax::IPhysPropCalculator> physPropEarly;
  com::InterfaceOf<quorval::IQuorvalrary> mathEarly;
};

// What the kept refrigerant set holds: the kind of set, the fluid and the inputs it was computed
// from. Empty on a fresh thread and after a computation that failed, so that nothing is reused then.
// Flooded: the flooded evaporator's set (refrigerant on side 1), which no other driver may take.
enum class KeptSetKind { Empty, Evaporating, Condensing, Desuperheating, SinglePhase, Flooded };
struct KeptSetRecord {
  KeptSetKind kind = KeptSetKind::Empty;
  vb::Long lngCode = 0;
  bool boCASFluid = true;  // whence the saturation values came
  // The set routine's inputs in its own argument order (temperatures degC, differences K, qualities,
  // pressures and pressure drops Pa, the routine's mode); unused places stay 0.
  std::array<double, 8> inputs{};
  bool operator==(const KeptSetRecord&) const = default;
};

// The evaporator engine's per-thread module state.
struct MorviGlobalsBlock : EngineObjects {
  bool boCASFluid = true;  // saturation values from the property component (true) or the one-value wrappers
  st::FluidProperties FluidProperties;  // the kept refrigerant set of the rating drivers
  KeptSetRecord keptSet;                // what FluidProperties holds
  double dblReuseRPP = 0;  // copy of the rating input ReusePhysProp
};

// This thread's block.
MorviGlobalsBlock& MorviGlobals();

}  // namespace st
