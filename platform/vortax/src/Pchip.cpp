#include "vortax/Pchip.h"

#include <algorithm>
#include <cmath>

namespace vortax {

namespace {
// End slope by the three-point formula, limited so that the end stays monotone.
double EndSlope(double h0, double h1, double d0, double d1) {
  double m = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
  if (m * d0 <= 0) return 0;
  if (d0 * d1 <= 0 && std::fabs(m) > std::fabs(3 * d0)) return 3 * d0;
  return m;
}
}  // namespace

std::vector<double> PchipSlopes(std::span<const double> x, std::span<const double> y) {
  const size_t n = x.size();
  std::vector<double> m(n, 0.0);
  if (n < 2) return m;
  std::vector<double> h(n - 1), d(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) {
    h[i] = x[i + 1] - x[i];
    d[i] = (y[i + 1] - y[i]) / h[i];
  }
  if (n == 2) {
    m[0] = m[1] = d[0];
    return m;
  }
  for (size_t k = 1; k + 1 < n; ++k) {
    if (d[k - 1] * d[k] <= 0) {
      m[k] = 0;
    } else {
      const double w1 = 2 * h[k] + h[k - 1], w2 = h[k] + 2 * h[k - 1];
      m[k] = (w1 + w2) / (w1 / d[k - 1] + w2 / d[k]);
    }
  }
  m[0] = EndSlope(h[0], h[1], d[0], d[1]);
  m[n - 1] = EndSlope(h[n - 2], h[n - 3], d[n - 2], d[n - 3]);
  return m;
}

size_t FindInterval(std::span<const double> x, double v) {
  const size_t n = x.size();
  if (v <= x[1]) return 0;
  if (v >= x[n - 2]) return n - 2;
  const auto it = std::upper_bound(x.begin() + 1, x.end() - 1, v);
  return static_cast<size_t>(it - x.begin()) - 1;
}

double Curve::Inverse(double yv) const {
  // The data are ascending in y too; find the interval, then solve the cubic by Newton steps kept
  // inside the interval by bisection.
  const size_t i = FindInterval(y, yv);
  double lo = x[i], hi = x[i + 1];
  double t = lo + (hi - lo) * (yv - y[i]) / (y[i + 1] - y[i]);
  for (int k = 0; k < 60; ++k) {
    const double f = HermiteAt(x, y, m, i, t) - yv;
    if (f > 0) hi = t; else lo = t;
    const double h = x[i + 1] - x[i];
    const double s = (t - x[i]) / h;
    // derivative of the Hermite cubic
    const double dh00 = (6 * s * s - 6 * s) / h, dh10 = 3 * s * s - 4 * s + 1, dh01 = (-6 * s * s + 6 * s) / h,
                 dh11 = 3 * s * s - 2 * s;
    const double df = dh00 * y[i] + dh10 * m[i] + dh01 * y[i + 1] + dh11 * m[i + 1];
    double next = (df > 0) ? t - f / df : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - t) <= 1e-15 * std::max(1.0, std::fabs(t))) return next;
    t = next;
  }
  return t;
}

double LocalPchip(const double* xs, const double* ys, size_t n, double v) {
  const std::span<const double> x(xs, n), y(ys, n);
  const std::vector<double> m = PchipSlopes(x, y);
  const size_t i = (n == 4) ? 1 : FindInterval(x, v);
  return HermiteAt(x, y, m, i, v);
}

}  // namespace vortax
