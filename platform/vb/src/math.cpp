#include "vb/math.h"

namespace vb {

double Pow(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) Raise(err::InvalidCall);
  if (x == 0.0 && y < 0.0) Raise(err::InvalidCall);
  if (x < 0.0 && y != std::floor(y)) Raise(err::InvalidCall);
  const double r = std::pow(x, y);
  if (std::isinf(r)) Raise(err::Overflow);
  return r;
}

}  // namespace vb
