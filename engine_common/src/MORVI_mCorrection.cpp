/*
 * Evaluates empirical correction factors from piecewise fits and a small table, giving 1 where a
 * correction is switched off or does not apply. Values at fixed nodes are joined by
 * InterpolateLinear or the same straight line written out, and nothing is kept between calls.
 * Get_CorrMassFlux alone can block, so its caller must look at lngErr before using the number.
 */
#include "engine_common/MORVI_mCorrection.h"

#include <algorithm>
#include <array>

#include "MORVI_mCheckEntries.h"
#include "vb/math.h"

namespace st {

using namespace checks;

// The line is not limited to x1..x2, so callers pick the interval first. Between (0.25, 1.0) and
// (0.30, 0.84), x = 0.275 gives 0.92.
double InterpolateLinear(double x1, double x2, double y1, double y2, double x) {
  return y1 + vb::Div((y1 - y2) * (x - x1), x1 - x2);
}

namespace {
// Holds the argument at 1200, so the fits stay constant above it instead of extrapolating.
double Capped(double S) { return S >= 1200 ? 1200 : S; }
}  // namespace

double Get_LowTempFit1(double S) { return S < 1 ? 1.2833 : 1.2833 * vb::Pow(Capped(S), -0.0639); }

double Get_LowTempFit2(double S) {
  if (S < 39) return 1.2434 - 0.0063 * S;
  if (S < 530) return 1;
  return 4.4773 * vb::Pow(Capped(S), -0.245);
}

double Get_LowTempFit3(double S) {
  if (S < 39) return 1.3363 - 0.0087 * S;
  if (S < 530) return 1;
  return 14.101 * vb::Pow(Capped(S), -0.425);
}

double Get_LowTempFit4(double S) {
  if (S < 39) return 1.3114 - 0.0038 * S;
  if (S < 58) return 1.3114 - 0.0038 * 39;  // held at its value at 39
  const double m = Capped(S);
  return -1.3626e-9 * m * m * m + 1.8126e-6 * m * m - 0.00097208 * m + 1.1808;
}

// A negative switchValue turns the correction on. The factor runs linearly between nodes at -5
// (1), -10, -20, -30 and -40, the last four taken from fits 1 to 4 at the same S. At t = -15 and S
// = 100 it lies midway between 0.956 and 1, so 0.978.
double Get_CorrLowTemp(double a, double b, double d, double t, vb::Single switchValue, vb::Single& factorOut) {
  factorOut = 1;
  if (switchValue >= 0) return 1;
  const double S = d * d * (a * b);
  if (t >= -5) return 1;
  if (t <= -40) return Get_LowTempFit4(S);
  double l = 0, g = 0, h = 0, f = 0;
  if (t >= -10) {
    l = -5, g = 1, h = -10, f = Get_LowTempFit1(S);
  } else if (t >= -20) {
    l = -10, g = Get_LowTempFit1(S), h = -20, f = Get_LowTempFit2(S);
  } else if (t >= -30) {
    l = -20, g = Get_LowTempFit2(S), h = -30, f = Get_LowTempFit3(S);
  } else {
    l = -30, g = Get_LowTempFit3(S), h = -40, f = Get_LowTempFit4(S);
  }
  return g + (t - l) * (f - g) / (h - l);
}

double Get_CorrProduct(double a, double b, double d, vb::Single switchValue) {
  if (switchValue >= 0) return 1;
  const double S = d * d * (a * b);
  // Written as a negation so that a NaN also gives 1. The first branch starts at 1 for S = 34 and
  // falls to 0.95 at 38.
  if (!(S > 34 && S < 1200)) return 1;
  if (S <= 38) return 1.425 - 0.0125 * S;
  return 0.95 * (7.3478e-13 * S * S * S * S - 2.8109e-9 * S * S * S + 3.5855e-6 * S * S - 0.0015194 * S + 0.98252);
}

namespace {

// Refrigerants whose evaporating zones take the fluid-quality factor.
constexpr std::array<vb::Long, 15> kFluidQualityRefrigerants = {52,   53,   55,   58,   63,   81,   5075, 5117,
                                                                5118, 5127, 5132, 5136, 5140, 5141, 5158};
// Rows at x = 0.25, 0.30 and 0.35, columns at tube lengths 2.4, 2.9 and 3.4.
constexpr std::array<std::array<double, 3>, 3> kFluidQuality = {{{1.0, 1.0, 1.0}, {0.84, 0.89, 1.0}, {0.74, 0.78, 1.0}}};

double RowAtLength(const std::array<double, 3>& row, double L) {
  if (L <= 2.4) return row[0];
  if (L <= 2.9) return InterpolateLinear(2.4, 2.9, row[0], row[1], L);
  if (L <= 3.4) return InterpolateLinear(2.9, 3.4, row[1], row[2], L);
  return row[2];
}

}  // namespace

// Interpolates along the tube length within each row, then between rows in x; x above 0.35 keeps
// the last row. From a length of 3.4 on the result is 1, as the last column is 1 throughout.
double Get_CorrFluidQuality(vb::Single flag, vb::Long refrigerantCode, double x, double, double L) {
  if (vb::Round(flag, 2) <= 0) return 1;
  if (std::find(kFluidQualityRefrigerants.begin(), kFluidQualityRefrigerants.end(), refrigerantCode) ==
      kFluidQualityRefrigerants.end())
    return 1;
  if (x <= 0.25) return 1;
  const double r25 = RowAtLength(kFluidQuality[0], L), r30 = RowAtLength(kFluidQuality[1], L),
               r35 = RowAtLength(kFluidQuality[2], L);
  if (x > 0.35) return r35;
  if (x > 0.30) return InterpolateLinear(0.30, 0.35, r30, r35, x);
  return InterpolateLinear(0.25, 0.30, r25, r30, x);
}

double Get_CorrHeatFlux(double G, double r, double t, vb::Long refrigerantCode) {
  if (refrigerantCode == 48) {
    if (t >= -20 && t < -7) return 0.0013 * t * t + 0.0533 * t + 1.312;
    if (t < -40) return 0.0015 * -40 + 0.7787;  // held at its value at -40
    return 0.0015 * t + 0.7787;
  }
  const double p = G * r;
  double f = 1;
  if (t < -3.5) {
    // The pieces meet at p = 75 (about 0.6875) and near 1 at 165. With p = 100 and t = -15, y is
    // 0.774 and z is 0.95, giving 0.736.
    const double y = p <= 75 ? 0.0055 * p + 0.275 : (p < 165 ? 0.003472 * p + 0.42708 : 1.0);
    f = t < -7 ? y : InterpolateLinear(-3.5, -7, 1, y, t);
  }
  double z = 1;
  if (t <= -20) {
    z = 0.9;
  } else if (t < -10) {
    z = 1 - (1 - 0.9) * (-10 - t) / 10;
  }
  return z * f;
}

// G outside 35 to 250 blocks and returns the not-available marker, which must not be multiplied
// in. Below 80 or above 165 a factor is still given, with a warning.
double Get_CorrMassFlux(double G, double t, double, vb::Single switchValue, vb::Long& lngErr, std::string& sErrMsg) {
  if (switchValue >= 0 || t > 0) return 1;
  if (G < 35) {
    Block("W5800", st::Figure(G, 1), 35.0, kQMassVelocity, lngErr, sErrMsg);
    return vb::NotAvailableDbl;
  }
  if (G > 250) {
    Block("W5801", st::Figure(G, 1), 250.0, kQMassVelocity, lngErr, sErrMsg);
    return vb::NotAvailableDbl;
  }
  double f = 0;
  if (G < 80) {
    f = -1.992393e-05 * G * G - 0.0002602004 * G + 1.233514;
    sErrMsg = AddWarning("", "W0800", st::Figure(G, 1), 80.0, kQMassVelocity);
  } else if (G <= 165) {
    f = 1.380873e-05 * G * G - 0.005994753 * G + 1.476389;
  } else {
    // The upper fit is held at its value at 200, although G is accepted up to 250.
    const double n = std::min(G, 200.0);
    f = 5.37669e-06 * n * n - 0.003338661 * n + 1.267696;
    sErrMsg = AddWarning("", "W0801", st::Figure(G, 1), 165.0, kQMassVelocity);
  }
  return t <= -10.5 ? f : InterpolateLinear(0, -10.5, 1, f, t);
}

// Returns the scaled value, not the factor: c = 19 gives 0.91 of it, and from 38 on it stays at
// 0.82.
double Get_CorrTemperature38(double value, vb::Single c, double, double) {
  if (c >= 38.0f) return value * 0.82;
  return value * (1 - c * (1 - 0.82) / 38);
}

}  // namespace st
