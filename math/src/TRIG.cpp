/*
 * Builds the functions from exponentials, logarithms, square roots and the arctangent. Domain
 * checks come first and answer with the marker; in what passes them, Checked and Div turn overflow
 * and division by zero into raised errors instead of infinities.
 */
#include "TRIG.h"

#include "MATH_mDeclare.h"
#include "vb/math.h"

namespace quorval {

using vb::Checked;
using vb::Div;
using vb::Exp;
using vb::Log;
using vb::Sqr;

namespace {
double DomainError(const char* message) {
  ModuleErrorText() = message;
  return kNotAvailable;
}
}  // namespace

double Cosh(double x) { return Checked((Exp(x) + Exp(-x)) / 2); }

double Sinh(double x) { return Checked((Exp(x) - Exp(-x)) / 2); }

double Sech(double x) { return Div(2, Checked(Exp(-x) + Exp(x))); }

// Dividing through by e^x leaves one exponential, e^-2x. At x = -400 that is e^800, which
// overflows and raises error 6.
double Tanh(double x) {
  const double e = Exp(-2 * x);
  return Div(1 - e, Checked(e + 1));
}

double Coth(double x) {
  const double e = Exp(-2 * x);
  return Div(Checked(e + 1), 1 - e);
}

double ACosech(double x) {
  const double r = Div(1, x);
  return Log(r + Sqr(Checked(Div(1, Checked(x * x)) + 1)));
}

double ASinh(double x) { return Log(Sqr(Checked(x * x + 1)) + x); }

double ACot(double x) { return kHalfPi - vb::Atn(x); }

double ASin(double x) {
  if (std::fabs(x) > 1) return DomainError("Error: Abs(X)>1 In Asin(X)");
  // The general formula would divide by Sqr(0) at 1 and -1, so both ends are answered directly.
  if (x == 1) return kHalfPi;
  if (x == -1) return -kHalfPi;
  return vb::Atn(Div(x, Sqr(1 - x * x)));
}

// For x = 2 ASin writes its message and returns the marker, so the result is kHalfPi minus the
// marker, about +1E35.
double ACos(double x) { return kHalfPi - ASin(x); }

double ACosh(double x) {
  if (x < 1) return DomainError("Error: X Cannot Be Less Than 1 In Acosh(X)");
  return Log(Sqr(Checked(x * x) - 1) + x);
}

double ATanh(double x) {
  // 1 and -1 pass this check: 1 then divides by zero (error 11), -1 takes the logarithm of zero
  // (error 5).
  if (std::fabs(x) > 1) return DomainError("Error: Abs(X)>1 In Atanh(X)");
  return 0.5 * Log(Div(x + 1, 1 - x));
}

double Cosech(double x) {
  if (x == 0) return DomainError("Error: X=0 In CoSecH(X)");
  return Div(1, Sinh(x));
}

double ASech(double x) {
  if (x > 1 || x <= 0) return DomainError("Error: X>1 Or  X=<0  In Asech(X)");
  const double r = Div(1, x);
  return Log(r + Sqr(Checked(Div(1, Checked(x * x))) - 1));
}

double ACoth(double x) {
  if (std::fabs(x) <= 1) return DomainError("Error: Abs(X) Must Be > 1 In Acoth(X)");
  return 0.5 * Log(Div(x + 1, x - 1));
}

}  // namespace quorval
