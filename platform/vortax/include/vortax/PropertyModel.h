#pragma once
// Evaluation of one property of one fluid at a state, in the units of the component's calls:
// degC, Pa, kg/m3, J/kg, J/(kg K), W/(m K), mPa s, N/m, K, kg/kmol.
//
// A temperature, pressure or state at or below -5E34 (half the NotAvailable marker) counts as not
// given. The state is 0 (liquid, bubble line), 1 (vapour, dew line) or a vapour quality between.
// Failures are raised as VortaxError (InvalidProperty with a detail).
#include <cstdint>

#include "vortax/FluidData.h"

namespace vortax {

// A value the fluid does not have (vapour of a liquid-only fluid, freezing temperature of a
// refrigerant blend): the NotAvailable marker widened to double.
inline constexpr double kNotAvailable = static_cast<double>(-1e35f);
inline bool Given(double v) { return v > -5e34; }

// code: the property code; conc: the selected concentration (percent; secondary fluids only).
double Evaluate(const Fluid& fluid, double conc, int32_t code, double t, double p, double state);

// Range of concentrations a secondary fluid accepts (rows of its table).
bool AcceptsConcentration(const Fluid& fluid, double conc);

// The saturation line of water (Wagner and Pruss, J. Phys. Chem. Ref. Data 22 (1993) 783, the
// IAPWS saturation-pressure equation), from 0.01 degC to the critical point.
double WaterSaturationPressure(double tC);
double WaterSaturationTemperature(double p);

}  // namespace vortax
