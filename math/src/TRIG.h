#pragma once
// Hyperbolic and inverse trigonometric functions in Double precision. A function with a domain
// check writes its message into the module error text and returns kNotAvailable when x lies
// outside its domain. Floating-point faults (division by zero, overflow, the logarithm of zero)
// are raised as run-time errors.

namespace quorval {

double Cosh(double x);
double ACosech(double x);
double ACos(double x);
double Coth(double x);
double Sech(double x);
double Tanh(double x);
double ASinh(double x);
double ACot(double x);
double ASin(double x);
double ACosh(double x);
double ATanh(double x);
double Cosech(double x);
double ASech(double x);
double Sinh(double x);
double ACoth(double x);

}  // namespace quorval
