#pragma once
// The decimal digits of a binary value, as the run time's text conversions see them: the value is
// first rounded to the significant digits of its type (7 for a Single, 15 for a Double).
#include <string>

namespace vb::detail {

struct Decimal {
  bool negative = false;
  std::string digits;  // significant digits without leading zeros; empty for zero
  int exponent = 0;    // value = 0.d1d2d3... * 10^exponent
};

// The value with at most `significant` digits, rounded to nearest; trailing zeros are removed.
Decimal ToDecimal(double value, int significant);

// Rounds half away from zero so that `decimals` digits stay after the decimal point.
void RoundAt(Decimal& d, int decimals);
// Rounds half away from zero to `count` significant digits.
void RoundSignificant(Decimal& d, int count);

}  // namespace vb::detail
