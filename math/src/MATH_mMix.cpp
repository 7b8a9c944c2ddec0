/*
 * Evaluates the logarithm and polynomial behind two of cQuorvalrary's methods.
 */
#include "MATH_mMix.h"

#include "MATH_mDeclare.h"
#include "vb/convert.h"
#include "vb/math.h"

namespace quorval {

double Log10(double x) {
  if (x < 0) {
    ModuleErrorText() = "Error: log not defined for X < 0";
    return kNotAvailable;
  }
  if (x == 0) {
    ModuleErrorText() = "Error: log not defined for X = 0";
    return kNotAvailable;
  }
  return vb::Log(x) / std::log(10.0);
}

double PolynomialSum(double x, const com::Array<double>& c) {
  const int32_t k = c.LBound() == 1 ? 1 : 0;
  // Bounds 1..3 give k = 1 and n = 2, reading c(1) to c(3). A lower bound of 2 keeps k = 0, so
  // c(0) raises error 9.
  const vb::Integer n = vb::CInt(static_cast<double>(c.UBound()) - k);
  double sum = 0;
  for (int32_t i = 0; i <= n; ++i) {
    const double power = i == 0 ? 1.0 : vb::Pow(x, i);
    sum = vb::Checked(sum + power * c(i + k));
  }
  return sum;
}

}  // namespace quorval
