#pragma once
// Base-10 logarithm and polynomial sums.
#include "com/array.h"

namespace quorval {

// log10(x) as ln(x)/ln(10); x <= 0 is a domain error (kNotAvailable and a message).
double Log10(double x);

// Sum of c(i + k) * x^i for i = 0..n, where k = 1 when c's lower bound is 1 and 0 otherwise, and
// n = UBound(c) - k held as a 16-bit integer. x^0 is 1, also for x = 0.
double PolynomialSum(double x, const com::Array<double>& c);

}  // namespace quorval
