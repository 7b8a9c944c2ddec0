#pragma once
// Monotone piecewise-cubic Hermite interpolation (Fritsch and Carlson 1980, with the weighted
// harmonic-mean slopes of Fritsch and Butland 1984): between two data points the curve stays
// within their values, so a property table interpolated this way never overshoots, and a monotone
// table gives a monotone (hence invertible) curve.
#include <cstddef>
#include <span>
#include <vector>

namespace vortax {

// Slopes dy/dx at the points of (x, y); x strictly ascending, at least two points.
std::vector<double> PchipSlopes(std::span<const double> x, std::span<const double> y);

// The index i of the interval [x(i), x(i+1)] that holds v (x ascending, at least two points);
// values outside the range give the first or last interval.
size_t FindInterval(std::span<const double> x, double v);

// The Hermite cubic of interval i at v.
inline double HermiteAt(std::span<const double> x, std::span<const double> y, std::span<const double> m,
                        size_t i, double v) {
  const double h = x[i + 1] - x[i];
  const double t = (v - x[i]) / h;
  const double t2 = t * t, t3 = t2 * t;
  const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * y[i] + h10 * h * m[i] + h01 * y[i + 1] + h11 * h * m[i + 1];
}

// A tabulated curve y(x) with its slopes.
struct Curve {
  std::vector<double> x, y, m;

  void Build() { m = PchipSlopes(x, y); }
  bool Empty() const { return x.size() < 2; }
  double Front() const { return x.front(); }
  double Back() const { return x.back(); }
  double At(double v) const { return HermiteAt(x, y, m, FindInterval(x, v), v); }
  // The x at which the (ascending) curve takes the value yv, inside [x.front(), x.back()].
  double Inverse(double yv) const;
};

// Monotone cubic through up to four points (xs ascending, n = 2..4) evaluated at v, where v lies
// between the two middle points (or between the only two): the same curve a full table would give
// on that interval.
double LocalPchip(const double* xs, const double* ys, size_t n, double v);

}  // namespace vortax
