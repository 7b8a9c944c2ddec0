#pragma once
// Small numeric procedures both rating engines share: refrigerant temperatures from a log-mean
// temperature difference, the mean overall coefficient, tube surfaces and velocities, the heat-flux
// correction of the overall coefficient, the tube layout, the search in an ascending table and the
// tube-count and min/max checks.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>

#include "com/variant.h"
#include "engine_common/TubePitchData.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/types.h"

namespace st {

// ---- Temperature differences and overall coefficient -------------------------------------------

// The evaporating refrigerant temperature (degC) for which the log-mean of the two end differences
// equals Q / UA. Q heat flow (W), UA overall conductance (W/K), t1 and t2 the secondary-fluid
// temperatures at the two ends (degC), dt2 - dt1 the refrigerant's temperature change between them
// (K). Counter-current or co-current flow. Never below -50. A zero UA or equal end differences are
// division faults raised to the caller.
double Get_TevapFromLMTD(double Q, double UA, double t1, double t2, double dt1, double dt2, bool counterCurrent);

// The same for a condensing refrigerant, hotter than the secondary fluid; no limit.
double Get_TcondFromLMTD(double Q, double UA, double t1, double t2, double dt1, double dt2, bool counterCurrent);

// Mean overall coefficient a / (b c): heat flow a (W), surface b (m2), mean temperature difference
// c (K), result W/(m2 K). Status pair frame "CalculateKmean".
double CalculateKmean(double a, double b, double c, vb::Long& lngErr, std::string& sErrMsg);

// (record[2] - record[3]) x y: with x the number of tubes, a record whose third and fourth Doubles are
// the tube length and its non-exchanging part (m) and y the surface per metre of tube (m2/m), the
// exchange surface (m2). A record with fewer than four Doubles is error 9.
double Get_QfromDT(double x, std::span<const double> record, double y);

// Velocity referred to the mean of two diameters: flow / (tubes / passes) / (dMean^2 pi / 4), with
// the number of tubes the first Double of the tube record (m) and dMean = (d1 + d2) / 2 written to
// meanDiameter (m). With a mass flow (kg/s) the result is the mass velocity in one tube
// (kg/(m2 s)). Zero passes, tubes or diameter are division faults raised to the caller.
double Get_VelocityMeanDiameter(double flow, std::span<const double> tubeRecord, double passes, double d1, double d2,
                                double& meanDiameter);

// Heat-flux correction of the overall coefficient of a dry-expansion evaporator with one refrigerant
// pass (the maker's own fit to its test data): flux in kW/m2 on the refrigerant-side surface (3 to 30),
// the base factor, the correction mode (below 1: no correction, result 1) and the refrigerant code.
// A flux outside 3..30 blocks with W5578 / W5579, result 0. Status pair frame "CalculateK_Corr".
double CalculateK_Corr(vb::Single flux, double baseFactor, vb::Single mode, vb::Long fluidCode, vb::Long& lngErr,
                       std::string& sErrMsg);

// ---- Tube layout ----------------------------------------------------------------------------------
// Layout codes (Doubles, compared after rounding to 3 decimals): 1 triangular 30 deg, 2 square 90 deg,
// 3 rotated square 45 deg, 4 rotated triangular 60 deg.

// Tube-sheet area per tube: 0.907 pitch^2 for triangular layouts (sqrt(3)/2), 0.785 pitch^2 for square
// ones (the product's rounded factors); 0 for any other code.
double Get_LayoutArea(double pitch, double layout);

// Vertical and horizontal pitch of the layout. Another code blocks with W5524 and leaves both pitches.
// Status pair frame "Get_VHpitch".
void Get_VHpitch(double layout, double pitch, double& pitchV, double& pitchH, vb::Long& lngErr, std::string& sErrMsg);

// Effective pitch of the cross-flow area. Another code blocks with W5024, result 0.
// Status pair frame "Get_LTPeff".
double Get_LTPeff(double layout, double pitch, vb::Long& lngErr, std::string& sErrMsg);

// ---- Tables ---------------------------------------------------------------------------------------

// A constant table seen with a lower bound, for FindTableInterval.
struct TableView {
  std::span<const double> values;
  int32_t lower = 0;
  int32_t LBound() const { return lower; }
  int32_t UBound() const { return lower + static_cast<int32_t>(values.size()) - 1; }
  double operator()(int32_t i) const {
    if (i < LBound() || i > UBound()) vb::Raise(vb::err::SubscriptOutOfRange);
    return values[static_cast<size_t>(i - lower)];
  }
};

namespace detail {
inline double TableValue(double v) { return v; }
inline double TableValue(const com::Variant& v) { return v.ToDouble(); }
template <class T>
  requires std::is_arithmetic_v<T>
double TableValue(T v) {
  return static_cast<double>(v);
}
}  // namespace detail

template <class Table>
concept IndexedTable = requires(const Table& t, int32_t i) {
  { t.LBound() } -> std::convertible_to<int32_t>;
  { t.UBound() } -> std::convertible_to<int32_t>;
  detail::TableValue(t(i));
};

// The interval of an ascending table around x: low = high = i when x equals table(i) within 4
// decimals, else the indices of the two entries around x; nearest is the nearer of the two (high on
// a tie). x outside the table is error 9 (subscript out of range); the table is never read beyond its
// bounds. Indices are 16-bit.
template <IndexedTable Table>
void FindTableInterval(double x, const Table& table, vb::Integer& nearest, vb::Integer& low, vb::Integer& high) {
  const int32_t lb = table.LBound(), ub = table.UBound();
  if (ub < lb) vb::Raise(vb::err::SubscriptOutOfRange);
  if (lb < INT16_MIN || ub > INT16_MAX) vb::Raise(vb::err::Overflow);
  for (int32_t i = lb; i <= ub; ++i) {
    const double ti = detail::TableValue(table(i));
    if (vb::Round(x - ti, 4) == 0) {
      low = high = static_cast<vb::Integer>(i);
      break;
    }
    if (i == ub) vb::Raise(vb::err::SubscriptOutOfRange);  // no entry above the last one
    if (ti < x && x < detail::TableValue(table(i + 1))) {
      low = static_cast<vb::Integer>(i);
      high = static_cast<vb::Integer>(i + 1);
      break;
    }
  }
  const double dLow = std::abs(x - detail::TableValue(table(low)));
  const double dHigh = std::abs(x - detail::TableValue(table(high)));
  nearest = dLow < dHigh ? low : high;
}

// y1 when x2 - x1 rounds to 0 at 3 decimals; otherwise the straight line through (x1, y1) and
// (x2, y2) at x, extrapolating outside the interval.
double InterpolateVar(double x, double x1, double y1, double x2, double y2);

// ---- Checks ---------------------------------------------------------------------------------------

// Blocks with W5013 when the shell holds fewer tubes than the model has: the largest count is
// Ds^2 pi/4 / (PitchV PitchH), both counts compared by their integer parts. No handler: a zero pitch
// is a division fault raised to the caller.
void CheckTubeCount(double tubes, const TubePitchData& pitch, vb::Long& lngErr, std::string& sErrMsg);

// A value against its range: below 0 blocks (W5517), below 0.997 x minimum warns (W0017, appended),
// above the maximum blocks (W5518). The figures are written unrounded (st::Figure): with quantity 25
// and at least one decimal for displayFormat True, with quantity 22 (a fouling factor) for False.
// No handler.
void CheckLimitsMinMax(double value, double minimum, double maximum, vb::Long& lngErr, std::string& sErrMsg,
                       bool displayFormat);

}  // namespace st
