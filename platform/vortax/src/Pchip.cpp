#include "vortax/Pchip.h"

#include <algorithm>
#include <atomic>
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

// The slopes of PchipSlopes into m (n values), with h and d room for the n - 1 steps and divided
// differences: one arithmetic for the table's curves and the local cubic across rows.
void PchipSlopesInto(const double* x, const double* y, size_t n, double* h, double* d, double* m) {
  for (size_t i = 0; i < n; ++i) m[i] = 0.0;
  if (n < 2) return;
  for (size_t i = 0; i + 1 < n; ++i) {
    h[i] = x[i + 1] - x[i];
    d[i] = (y[i + 1] - y[i]) / h[i];
  }
  if (n == 2) {
    m[0] = m[1] = d[0];
    return;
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
}
}  // namespace

std::vector<double> PchipSlopes(std::span<const double> x, std::span<const double> y) {
  const size_t n = x.size();
  std::vector<double> m(n, 0.0);
  if (n < 2) return m;
  std::vector<double> h(n - 1), d(n - 1);
  PchipSlopesInto(x.data(), y.data(), n, h.data(), d.data(), m.data());
  return m;
}

size_t FindInterval(std::span<const double> x, double v) {
  const size_t n = x.size();
  if (v <= x[1]) return 0;
  if (v >= x[n - 2]) return n - 2;
  const auto it = std::upper_bound(x.begin() + 1, x.end() - 1, v);
  return static_cast<size_t>(it - x.begin()) - 1;
}

void KnotIndex::Build(std::span<const double> knots) {
  below.clear();
  origin = scale = 0;
  const size_t n = knots.size();
  if (n < 2) return;
  double narrowest = knots[1] - knots[0];
  for (size_t k = 1; k < n; ++k) {
    if (!(knots[k] > knots[k - 1])) return;
    narrowest = std::min(narrowest, knots[k] - knots[k - 1]);
  }
  // Two buckets to the narrowest interval, but at most 64 to an average one: a table with one very
  // close pair of knots then takes a step more near it.
  const double range = knots[n - 1] - knots[0];
  const size_t count = static_cast<size_t>(std::ceil(std::min(2 * range / narrowest, 64.0 * static_cast<double>(n - 1))));
  origin = knots[0];
  scale = static_cast<double>(count) / range;
  below.assign(count, 0);
  // below(b) = the knots whose bucket (by Find's own arithmetic) is lower than b; the last knot is
  // never counted, so that Find may look at the knot after them.
  auto bucketOf = [&](double v) {
    const double pos = (v - origin) * scale;
    return pos >= static_cast<double>(count) ? count : static_cast<size_t>(pos);
  };
  size_t k = 0;
  for (size_t b = 0; b < count; ++b) {
    while (k + 1 < n && bucketOf(knots[k]) < b) ++k;
    below[b] = static_cast<uint32_t>(k);
  }
}

uint64_t NewCurveSerial() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Curve::BuildInverse() {
  serial = NewCurveSerial();
  inverse.clear();
  yIndex.Build(y);
  const size_t n = y.size();
  if (yIndex.Empty() || x.size() != n || m.size() != n) {
    yIndex = KnotIndex{};
    return;
  }
  // The Hermite cubic of x(y) with the monotone slopes of x against y, in w = (y - y(i)) / dy:
  // s = a w + (3 - 2 a - b) w^2 + (a + b - 2) w^3, a and b its end slopes ds/dw.
  const std::vector<double> slopes = PchipSlopes(y, x);
  inverse.resize(3 * (n - 1));
  for (size_t i = 0; i + 1 < n; ++i) {
    const double h = x[i + 1] - x[i], dy = y[i + 1] - y[i];
    const double a = slopes[i] * dy / h, b = slopes[i + 1] * dy / h;
    inverse[3 * i] = a / dy;
    inverse[3 * i + 1] = (3 - 2 * a - b) / (dy * dy);
    inverse[3 * i + 2] = (a + b - 2) / (dy * dy * dy);
  }
}

namespace {
// Newton's error after a step is about |y''/(2 y')| step^2 (in the interval's own coordinate, 0 to
// 1): the root is taken once that is below this, some ten times the rounding of the cubic's value
// near the root.
constexpr double kSettled = 1e-13;
}  // namespace

void Curve::Root(double yv, double& num, double& den, size_t& interval) const {
  const size_t i = yIndex.Empty() ? FindInterval(y, yv) : yIndex.Find(y, yv);
  interval = i;
  // The interval's cubic in s = (x - x0) / h: y = y0 + b s + c s^2 + d s^3.
  const double x0 = x[i], h = x[i + 1] - x0, y0 = y[i], dy = y[i + 1] - y0;
  const double b = h * m[i], e = h * m[i + 1];
  const double c = 3 * dy - 2 * b - e, d = b + e - 2 * dy;
  const double offset = y0 - yv;
  auto value = [&](double s) { return (offset + s * b) + (s * s) * (c + s * d); };  // y(s) - yv
  auto slope = [&](double s) { return b + s * (2 * c + 3 * d * s); };
  // Start on the inverse line (or on the chord).
  double s;
  if (inverse.empty()) {
    s = -offset / dy;
  } else {
    const double w = -offset;
    const double* k = &inverse[3 * i];
    s = w * k[0] + (w * w) * (k[1] + w * k[2]);
  }
  s = std::clamp(s, 0.0, 1.0);
  // From the inverse line one Newton step reaches the root: the step s - f/f' is kept as the
  // quotient (s f' - f) / f', whose division is the only one (and x = x0 + h s follows as
  // (x0 f' + h (s f' - f)) / f'). Taken when it stays inside the interval and the error it leaves,
  // f'' f^2 / (2 f'^3), is settled.
  {
    const double f = value(s), df = slope(s);
    const double q = s * df - f;
    if (df > 0 && q >= 0 && q <= df &&
        0.5 * std::fabs(2 * c + 6 * d * s) * (f * f) <= kSettled * (df * df * df)) {
      num = x0 * df + h * q;
      den = df;
      return;
    }
  }
  // Otherwise Newton steps kept inside the interval by bisection.
  double lo = 0, hi = 1;
  for (int k = 0; k < 60; ++k) {
    const double f = value(s);
    if (f > 0) hi = s; else lo = s;
    const double df = slope(s);
    double next = s - f / df;
    const bool newton = df > 0 && next >= lo && next <= hi;
    if (!newton) next = 0.5 * (lo + hi);
    const double step = next - s;
    s = next;
    if (newton ? 0.5 * std::fabs(2 * c + 6 * d * s) * step * step <= kSettled * df : std::fabs(step) <= kSettled) break;
  }
  num = x0 + h * s;
  den = 1;
}

double LocalPchip(const double* xs, const double* ys, size_t n, double v) {
  // (at most four points: the slopes on the stack, as PchipSlopes gives them)
  double h[3], d[3], slopes[4];
  PchipSlopesInto(xs, ys, n, h, d, slopes);
  const std::span<const double> x(xs, n), y(ys, n), m(slopes, n);
  const size_t i = (n == 4) ? 1 : FindInterval(x, v);
  return HermiteAt(x, y, m, i, v);
}

}  // namespace vortax
