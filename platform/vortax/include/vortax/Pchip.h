#pragma once
// Monotone piecewise-cubic Hermite interpolation (Fritsch and Carlson 1980, with the weighted
// harmonic-mean slopes of Fritsch and Butland 1984): between two data points the curve stays
// within their values, so a property table interpolated this way never overshoots, and a monotone
// table gives a monotone (hence invertible) curve.
#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// The interval of a value among ascending knots found in constant time: the knots' range cut into
// equal buckets half as wide as the narrowest interval, so that a bucket holds at most one knot.
// Each bucket keeps the number of knots that lie wholly below it, found with the same rounding a
// value's bucket is found with: a knot of a lower bucket lies below the value, one of a higher
// bucket above it, and only the bucket's own knot (if any) is compared.
struct KnotIndex {
  std::vector<uint32_t> below;
  double origin = 0, scale = 0;  // the first knot; buckets per unit

  // Empty when there are fewer than two knots or they do not ascend strictly.
  void Build(std::span<const double> knots);
  bool Empty() const { return below.empty(); }
  // The interval [knots(i), knots(i+1)] that holds v, as FindInterval gives it (on an inner knot, the
  // interval that starts there or the one that ends there: both give the knot's value).
  size_t Find(std::span<const double> knots, double v) const {
    const ptrdiff_t last = static_cast<ptrdiff_t>(knots.size()) - 2;
    const double pos = (v - origin) * scale;
    if (!(pos >= 0)) return 0;
    if (pos >= static_cast<double>(below.size())) return static_cast<size_t>(last);
    const ptrdiff_t k = below[static_cast<size_t>(pos)];
    ptrdiff_t i = std::clamp<ptrdiff_t>(k - 1 + (knots[static_cast<size_t>(k)] <= v), 0, last);
    // A bucket holds more than one knot only where the table has a very close pair (see Build).
    while (i < last && knots[static_cast<size_t>(i) + 1] <= v) ++i;
    return static_cast<size_t>(i);
  }
};

// A number no curve built before has had (never 0): what a build of a curve is known by.
uint64_t NewCurveSerial();

// A tabulated curve y(x) with its slopes.
struct Curve {
  std::vector<double> x, y, m;
  KnotIndex xIndex;
  // The inverse line of a curve that rises strictly (empty for any other): the monotone cubic of x
  // against y on the same knots, the start of Inverse, held per interval as the three coefficients
  // of s = (x - x(i)) / h in powers of y - y(i); with the index of the knots in y.
  std::vector<double> inverse;
  KnotIndex yIndex;
  // The build this curve's knots and slopes come from (0: never built): a copy carries it with the
  // values it stands for, and every build takes a new one, so that a result kept against it is never
  // taken for another curve, even one made later in the same memory.
  uint64_t serial = 0;

  void Build() {
    m = PchipSlopes(x, y);
    xIndex.Build(x);
    serial = NewCurveSerial();
  }
  // Builds the inverse line as well, when y rises strictly; call after Build.
  void BuildInverse();
  bool Empty() const { return x.size() < 2; }
  double Front() const { return x.front(); }
  double Back() const { return x.back(); }
  size_t Interval(double v) const { return xIndex.Empty() ? FindInterval(x, v) : xIndex.Find(x, v); }
  double At(double v) const { return HermiteAt(x, y, m, Interval(v), v); }
  // At(v), trying interval `hint` first: a curve on the same knots as another whose interval for
  // the state is known already skips the look-up. The hint is taken only when it holds v, where it
  // gives At's value exactly (on a knot both neighbouring intervals give the knot's value).
  double AtNear(double v, size_t hint) const {
    const size_t i = (hint + 1 < x.size() && x[hint] <= v && v <= x[hint + 1]) ? hint : Interval(v);
    return HermiteAt(x, y, m, i, v);
  }
  // The x at which the (ascending) curve takes the value yv, inside [x.front(), x.back()].
  double Inverse(double yv) const {
    double num, den;
    size_t interval;
    Root(yv, num, den, interval);
    return num / den;
  }
  // 1 / Inverse(yv), in the same one division (a curve against -1/T gives T by it).
  double InverseReciprocal(double yv) const {
    size_t interval;
    return InverseReciprocal(yv, interval);
  }
  // The same, with the interval of the knots that holds the root.
  double InverseReciprocal(double yv, size_t& interval) const {
    double num, den;
    Root(yv, num, den, interval);
    return den / num;
  }

 private:
  // The root as a quotient num / den, in interval [x(interval), x(interval + 1)].
  void Root(double yv, double& num, double& den, size_t& interval) const;
};

// Monotone cubic through up to four points (xs ascending, n = 2..4) evaluated at v, where v lies
// between the two middle points (or between the only two): the same curve a full table would give
// on that interval.
double LocalPchip(const double* xs, const double* ys, size_t n, double v);

}  // namespace vortax
