#pragma once
// Checked arithmetic: the floating-point faults of the run time become run-time errors instead of
// passing on silently as inf or NaN.
#include <cmath>
#include <limits>

#include "vb/error.h"

namespace vb {

// a / b. Division of a non-zero value by zero is error 11, 0/0 is error 6 (overflow), and a finite
// quotient too large for a Double is error 6.
inline double Div(double a, double b) {
  if (b == 0.0) Raise(a == 0.0 || std::isnan(a) ? err::Overflow : err::DivisionByZero);
  const double q = a / b;
  if (!std::isfinite(q)) Raise(err::Overflow);
  return q;
}

// Any value that has become inf or NaN is an overflow.
inline double Checked(double x) {
  if (!std::isfinite(x)) Raise(err::Overflow);
  return x;
}

// Square root; a negative argument is error 5.
inline double Sqr(double x) {
  if (!(x >= 0.0)) Raise(err::InvalidCall);
  return std::sqrt(x);
}

// Natural logarithm; an argument of zero or below is error 5.
inline double Log(double x) {
  if (!(x > 0.0)) Raise(err::InvalidCall);
  return Checked(std::log(x));
}

// Exponential; a result beyond the Double range is error 6.
inline double Exp(double x) {
  if (std::isnan(x)) Raise(err::InvalidCall);
  const double r = std::exp(x);
  if (std::isinf(r)) Raise(err::Overflow);
  return r;
}

namespace detail {
// The C library's power function without its error-number wrapper: the same IEEE computation, to
// the bit, for a fifth fewer instructions (the correlations take several powers per quality point
// of every zone). Resolved once; std::pow where the library offers no such entry.
using PowFunction = double (*)(double, double);
PowFunction ResolveIeeePow() noexcept;
inline double IeeePow(double x, double y) {
  static const PowFunction f = ResolveIeeePow();
  return f(x, y);
}
}  // namespace detail

// x ^ y as the run time's power operator: a negative base with a non-integer exponent is error 5,
// 0 ^ negative is error 5 as well, an overflowing result is error 6. (The faults are the run time's
// own checks: the C library's error number is never read.)
inline double Pow(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) Raise(err::InvalidCall);
  if (x == 0.0 && y < 0.0) Raise(err::InvalidCall);
  if (x < 0.0 && y != std::floor(y)) Raise(err::InvalidCall);
  const double r = detail::IeeePow(x, y);
  if (std::isinf(r)) Raise(err::Overflow);
  return r;
}

// Arc tangent (never fails on a finite argument).
inline double Atn(double x) { return std::atan(Checked(x)); }

}  // namespace vb
