#pragma once
// Empirical correction factors of the dry-expansion evaporator rating: the maker's fits to its test
// data by bundle size, evaporating temperature, refrigerant, mass velocity and secondary fluid.
// Each returns a dimensionless factor (1: no correction). S, the size product, is the tube inner
// diameter squared times the number of tubes times the tube length, in the units of the model data.
// A switch (a check value) enables its factor only when negative. No error handlers: a
// floating-point fault passes to the caller's.
#include <string>

#include "vb/types.h"

namespace st {

// The straight line through (x1, y1) and (x2, y2) at x, without clamping: y1 + (y1 - y2)(x - x1)/(x1 - x2).
double InterpolateLinear(double x1, double x2, double y1, double y2, double x);

// The four low-temperature fits by size product (at -10, -20, -30 and -40 degC); S capped at 1200
// in the power laws and the polynomial.
double Get_LowTempFit1(double S);
double Get_LowTempFit2(double S);
double Get_LowTempFit3(double S);
double Get_LowTempFit4(double S);

// Low-temperature factor: 1 from -5 degC up, the fits in between linear in t (degC), fit 4 from -40
// down. a number of tubes, b tube length, d tube inner diameter. factorOut is always set to 1.
double Get_CorrLowTemp(double a, double b, double d, double t, vb::Single switchValue, vb::Single& factorOut);

// Size factor for 34 < S < 1200: linear up to S 38, a quartic above (the two do not meet).
double Get_CorrProduct(double a, double b, double d, vb::Single switchValue);

// Fluid-quality factor of the listed refrigerants for x above 0.25, by the fixed table over x
// (0.25, 0.30, 0.35) and tube length L (2.4, 2.9, 3.4), linear in between and constant outside.
// flag rounded to 2 decimals must be above 0.
double Get_CorrFluidQuality(vb::Single flag, vb::Long refrigerantCode, double x, double unused, double L);

// Heat-flux factor by refrigerant and temperature t (degC): for refrigerant 48 a function of t
// alone; for the others a factor of the product G r below -3.5 degC times a factor falling from 1
// at -10 to 0.9 at -20 degC.
double Get_CorrHeatFlux(double G, double r, double t, vb::Long refrigerantCode);

// Mass-velocity factor at low temperature (t at or below 0 degC), for 35 <= G <= 250 kg/(m2 s):
// outside it blocks (W5800, W5801) and gives NotAvailable; below 80 it warns W0800, above 165 W0801
// (each replacing the list, lngErr unchanged). Linear in t from 1 at 0 degC to the band value at
// -10.5 degC.
double Get_CorrMassFlux(double G, double t, double unused, vb::Single switchValue, vb::Long& lngErr,
                        std::string& sErrMsg);

// Concentration correction of the secondary fluid's pressure-drop factor: value x 0.82 from a
// concentration c of 38 up, linear from value at c = 0.
double Get_CorrTemperature38(double value, vb::Single c, double unused1, double unused2);

}  // namespace st
