/*
 * Computes the static pressure change at a sudden widening or narrowing from the area ratio beta
 * and the Reynolds number Re. Get_DPnozzle_IN takes its loss coefficient K from the expansion data
 * through Get_KE, Get_DPnozzle_OUT from the contraction data through Get_KE_OUT. Both combine K
 * with the change in velocity head to get zeta, then scale it by v^2 rho / 2. High Re uses a
 * closed formula in beta, lower Re the tables.
 */
#include "engine_common/ST_mNozzle.h"

#include <array>

#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mUtility.h"
#include "vb/format.h"
#include "vb/math.h"

namespace st {

namespace {

// ---- Sudden expansion: K by area ratio (rows) and Reynolds number (columns). The last column is
// the Borda-Carnot value (1 - beta)^2 that holds from Re 4000 on.
constexpr std::array<double, 17> kExpansionRe = {20,   30,   50,   100,  200,  400,  500,  600, 800,
                                                 1000, 1141, 1203, 1303, 1500, 2000, 3000, 4000};
constexpr std::array<double, 6> kExpansionBeta = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
constexpr std::array<std::array<double, 17>, 6> kExpansionK = {{
    {3, 2.396, 1.958, 1.708, 1.646, 1.688, 1.708, 1.771, 1.958, 2, 1.979, 1.958, 1.938, 1.854, 1.604, 1, 0.81},
    {2.771, 2.188, 1.688, 1.396, 1.292, 1.271, 1.313, 1.354, 1.521, 1.604, 1.583, 1.563, 1.542, 1.479, 1.25, 0.708,
     0.64},
    {2.563, 1.958, 1.438, 1.188, 1.083, 1.063, 1.104, 1.146, 1.25, 1.292, 1.292, 1.27, 1.25, 1.167, 0.938, 0.563,
     0.49},
    {2.396, 1.813, 1.313, 1.042, 0.938, 0.854, 0.875, 0.896, 1, 1.042, 1.063, 1.063, 1.04, 1, 0.771, 0.417, 0.36},
    {2.229, 1.667, 1.167, 0.917, 0.792, 0.667, 0.688, 0.708, 0.813, 0.875, 0.896, 0.896, 0.885, 0.833, 0.646, 0.292,
     0.25},
    {2.125, 1.583, 1.083, 0.792, 0.604, 0.438, 0.396, 0.417, 0.542, 0.625, 0.646, 0.646, 0.667, 0.625, 0.5, 0.188,
     0.16},
}};
constexpr double kExpansionTurbulentRe = 4000;
constexpr double kExpansionReMin = 20, kExpansionBetaMin = 0.1, kExpansionBetaMax = 0.6;

// ---- Sudden contraction: per area ratio a power law K + 0.1 = A Re^B for Re up to 100 and the
// values of K + 0.1 at Re 100, 200, 300, 1000 and 2000 (those at 2000 meet the turbulent polynomial).
struct ContractionRow {
  double A, B;
  std::array<double, 5> atRe;
};
constexpr std::array<double, 5> kContractionRe = {100, 200, 300, 1000, 2000};
constexpr std::array<double, 6> kContractionBeta = {0, 0.3, 0.6, 0.8, 0.9, 0.95};
constexpr std::array<ContractionRow, 6> kContraction = {{
    {134.7, -0.9036, {2.1, 1.297, 1.17, 1.16, 0.68}},
    {108.87, -0.9034, {1.699, 1.049, 0.913, 0.867, 0.567}},
    {83.04, -0.9032, {1.297, 0.8, 0.665, 0.573, 0.35}},
    {41.027, -0.855, {0.8, 0.494, 0.41, 0.305, 0.175}},
    {21.005, -0.8224, {0.476, 0.305, 0.263, 0.195, 0.115}},
    {9.9969, -0.774, {0.283, 0.203, 0.181, 0.145, 0.1}},
}};
constexpr double kContractionTurbulentRe = 2000, kContractionReMin = 10, kContractionBetaMax = 0.95;
constexpr double kContractionPowerLawRe = 100;

template <size_t N>
TableView View(const std::array<double, N>& a) {
  return TableView{std::span<const double>(a)};
}

// The value of one table row at x, interpolated linearly between the grid points around x.
template <size_t N>
double RowAt(double x, const std::array<double, N>& grid, const std::array<double, N>& row) {
  vb::Integer nearest = 0, low = 0, high = 0;
  FindTableInterval(x, View(grid), nearest, low, high);
  return InterpolateVar(x, grid[low], row[low], grid[high], row[high]);
}

// Beta selects a whole row and is not interpolated, so K steps where the chosen row changes. The
// index goes unchecked into a std::array and must therefore be zero-based and within the grid.
template <size_t N>
vb::Integer NearestRow(double x, const std::array<double, N>& grid) {
  vb::Integer nearest = 0, low = 0, high = 0;
  FindTableInterval(x, View(grid), nearest, low, high);
  return nearest;
}

// v^2 rho zeta / 2, the static pressure change for a loss coefficient zeta referred to v.
double DynamicPressureTimes(double v, double rho, double zeta) { return vb::Checked(v * v * rho * zeta / 2.0); }

}  // namespace

// When lngErr is above 0 after Get_KE, zeta keeps the caller's value and the result is
// NotAvailableDbl.
double Get_DPnozzle_IN(double Re, double v, double rho, double beta, double& zeta, vb::Long& lngErr,
                       std::string& sErrMsg) {
  double dp = vb::NotAvailableDbl;
  ErrorFrame("Get_DPnozzle_IN", lngErr, sErrMsg, [&] {
    const double K = Get_KE(Re, beta, lngErr, sErrMsg);
    if (lngErr > 0) return;
    // Negative when the slowing flow regains more pressure than it loses: beta 0.5 at Re 4000
    // gives K = 0.25, zeta = -0.5 and dp = -0.25 rho v^2.
    zeta = beta * beta + K - 1.0;
    dp = DynamicPressureTimes(v, rho, zeta);
  });
  return dp;
}

double Get_DPnozzle_OUT(double Re, double v, double rho, double beta, double& zeta, vb::Long& lngErr,
                        std::string& sErrMsg) {
  double dp = vb::NotAvailableDbl;
  ErrorFrame("Get_DPnozzle_OUT", lngErr, sErrMsg, [&] {
    const double K = Get_KE_OUT(Re, beta, lngErr, sErrMsg);
    if (lngErr > 0) return;
    // Here the flow speeds up, so the velocity head adds to the loss: beta 0.5 at Re 2000 gives K
    // = 0.3365 and zeta = 1.0865.
    zeta = 1.0 - beta * beta + K;
    dp = DynamicPressureTimes(v, rho, zeta);
  });
  return dp;
}

double Get_KE(double Re, double beta, vb::Long& lngErr, std::string& sErrMsg) {
  double K = 0;
  ErrorFrame("Get_KE", lngErr, sErrMsg, [&] {
    if (Re >= kExpansionTurbulentRe) {
      K = (1.0 - beta) * (1.0 - beta);
      return;
    }
    // The limits change only this function's copies of Re and beta; the caller still forms zeta
    // with its own beta. Low values are raised silently, a beta above 0.6 adds a warning.
    if (Re < kExpansionReMin) Re = kExpansionReMin;
    if (beta < kExpansionBetaMin) beta = kExpansionBetaMin;
    if (beta > kExpansionBetaMax) {
      sErrMsg = AddWarning(sErrMsg, "W0028", vb::Format(beta, "0.00"), kExpansionBetaMax, 18);
      beta = kExpansionBetaMax;
    }
    // At beta 0.1 and Re 2500 the row holds 1.604 at 2000 and 1 at 3000, so K = 1.302.
    K = RowAt(Re, kExpansionRe, kExpansionK[static_cast<size_t>(NearestRow(beta, kExpansionBeta))]);
  });
  return K;
}

double Get_KE_OUT(double Re, double beta, vb::Long& lngErr, std::string& sErrMsg) {
  double K = 0;
  ErrorFrame("Get_KE_OUT", lngErr, sErrMsg, [&] {
    if (Re >= kContractionTurbulentRe) {
      K = beta != 1.0 ? Get_KE_OutletPolynomial(beta) : 0.0;
      return;
    }
    if (Re < kContractionReMin) Re = kContractionReMin;
    if (beta > kContractionBetaMax) {
      sErrMsg = AddWarning(sErrMsg, "W0029", vb::Format(beta, "0.00"), kContractionBetaMax, 18);
      beta = kContractionBetaMax;
    }
    const ContractionRow& row = kContraction[static_cast<size_t>(NearestRow(beta, kContractionBeta))];
    // The power law and the row both hold K + 0.1, hence the subtraction in each branch. At beta 0
    // and Re 100 the law gives about 2.1, the row's first value, so K stays near 2.0 across the
    // switch.
    if (Re <= kContractionPowerLawRe) {
      K = row.A * vb::Pow(Re, row.B) - 0.1;
      return;
    }
    K = RowAt(Re, kContractionRe, row.atRe) - 0.1;
    if (K < 0.0001) K = 0;
  });
  return K;
}

// The terms cancel at beta 1 and dip just below zero before it, about -0.0017 at beta 0.97; the
// cut-off turns such values into no loss.
double Get_KE_OutletPolynomial(double beta) {
  const double b = beta;
  const double K = 1.888 * b * b * b * b - 2.868 * b * b * b + 0.812 * b * b - 0.412 * b + 0.58;
  return K < 0.0001 ? 0.0 : K;
}

}  // namespace st
