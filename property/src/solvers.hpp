// Inverse functions of the fluid equations (saturation and single-phase solvers, flash
// inversions) and the properties derived from the others by difference quotients.
// All values are in the units of the fluid document; statuses are ErrorCode values.
#pragma once

#include <functional>

#include "equations_record.hpp"

namespace TAVRIN {

enum class Line { bubble, critical, dew };
enum class FlashKind { hp, hs, ps };

// Temperature on a line at pressure p (damped Newton on the line's pressure equation).
int line_temperature(const Equations* record, Line line, double p, double& out);
// Temperature and specific volume of the liquid from the fitted liquid pressure equation.
int liquid_temperature(const Equations* record, double p, double v, double& out);
int liquid_volume(const Equations* record, double T, double p, double& out);
// Temperature of the vapour at (p, v) from the record's equation of state, found inside the
// equation's temperature range from the dew temperature at p.
int vapour_temperature(const Equations* record, double p, double v, double& out);
// Specific volume of the vapour at (T, p) from the equation of state.
int vapour_volume(const EquationOfState* eos, double T, double p, double& out);
// Root of f in [lo, hi]: a scan for a sign change from hi downwards, then the Illinois method.
// With `rising` (or `falling`) only a root where f rises (falls) with x counts: the scan passes
// over a sign change of the other direction.
enum class RootSlope { any, rising, falling };
int bracketed_search(const std::function<double(double)>& f, double lo, double hi, double& out,
                     RootSlope slope = RootSlope::any);

// T and v of a single-phase state from (h, p), (h, s) or (p, s), inputs in that order.
int vapour_flash(const EquationOfState* eos, FlashKind kind, double first, double second,
                 double& T_out, double& v_out);
int liquid_flash(const Equations* record, FlashKind kind, double first, double second,
                 double& T_out, double& v_out);

// Heat capacities, isentropic exponent and speed of sound at (T, v).
int liquid_cp(const Equations* record, double T, double v, double& out);
int liquid_cv(const Equations* record, double T, double v, double& out);
int liquid_kappa(const Equations* record, double T, double v, double& out);
int liquid_sound_speed(const Equations* record, double T, double v, double& out);
int vapour_cp(const EquationOfState* eos, double T, double v, double& out);
int vapour_cv(const EquationOfState* eos, double T, double v, double& out);
int vapour_kappa(const EquationOfState* eos, double T, double v, double& out);
int vapour_sound_speed(const EquationOfState* eos, double T, double v, double& out);

// Isochoric heat capacity, isentropic exponent and speed of sound at temperature T on the
// critical isochore, from the isochore's own fitted pressure, enthalpy and heat capacity.
enum class IsochoreProperty { cv, kappa, sound_speed };
int critical_isochore_property(const Equations* record, IsochoreProperty property, double T, double& out);
// The critical isochore is fitted over a bounded range of temperature, from just above the
// critical temperature up to 100 K above it (the T_min and T_max of its pressure equation):
// outside that range its equations say nothing of the fluid and its queries are refused. A
// record whose critical pressure equation has no finite range is not checked.
bool outside_critical_range(const Equations& record, double T);
// The bubble and dew lines are fitted to a table of saturated states that ends at or short of
// the critical point (the blends mixed from their components 5 to 13 K short of it); they answer
// from the record's T_min, the first temperature of that table, up to its T_max, the last one.
// Outside that range every query on them, by temperature or through a line temperature, is
// refused: the fitted series run on past their data and give values that belong to no state
// (below the first row a bubble pressure of a few pascals, or none). A limit that is not finite
// is not checked.
bool outside_saturation_range(const Equations& record, double T);
// Only the upper end of that range: the compressed liquid is answered below the first row of the
// table (its volume solve takes the bubble volume at the dew line's first state as its bound).
bool above_saturation_range(const Equations& record, double T);
// The vapour equations are fitted to the superheated table's isobars, up to the highest of them
// (the pressure equation's p_max), and to the dew line up to the table's last row (the record's
// T_max and p_max), over the pressure equation's temperature range. That is their range, and every
// vapour query, by (T, p), by (T, v), by (p, v) and by flash, is judged against it by the state's
// temperature and pressure: beyond it the equations only extrapolate (carbon dioxide at its p_max
// 1.4 % off, R455A above its table's end 0.35 %, R410A 0.45 % at 2 K above its dew line over the
// highest isobar), and such a state is refused.
//
// The range's edges are known only as far as the tables and the fit tell them, which is the margin
// vapour_range_margin, relative in pressure: the tables give pressures to 7 significant digits (a
// rounding of up to 5e-7), and the equation of state meets the states it was fitted to within
// vapour_fit_error in pressure. So a state of the highest isobar, whether given by the table's
// pressure, by the file's own dew pressure of that isobar (up to 1.4e-7 above the table's) or by
// the pressure the equation gives at the table's volume (a fit error above it), is inside.
//  - On or below the highest isobar to the margin: every temperature of the equation's range.
//  - Above it, only the dew line the equations were fitted to, to the same margin: the state's
//    pressure no further below the dew pressure at its temperature than the margin (a vapour
//    warmer than the line by some m / (d ln p / dT), 0.01 to 0.02 K there), up to the line's top
//    (the record's p_max, to the margin, and its T_max).
//  - Outside the equation's temperature range, or at a pressure that is not positive: refused.
// A limit that is not finite is not checked.
inline constexpr double vapour_table_rounding = 5e-7;  // relative, half a unit of the 7th digit
// The largest miss of the shipped files is 2.7e-4, on R245fa's isobars at 100 K of superheat
// (R600 2.5e-4, R717 2.1e-4; most files below 1.5e-4).
inline constexpr double vapour_fit_error = 3e-4;       // relative, in pressure
inline constexpr double vapour_range_margin = vapour_table_rounding + vapour_fit_error;
bool outside_vapour_range(const Equations& record, double T, double p);
// Linear interpolation in vapour quality with the edge rules of the two-phase exports.
int interpolate_in_quality(double x0, double x1, double y0, double y1, double x, double& out);
// Pressure of a two-phase state at temperature T and quality x.
int two_phase_pressure(const Equations* record, double T, double x, double& out);

}  // namespace TAVRIN
