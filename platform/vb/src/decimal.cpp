#include "decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <cstdio>
#include <cstdlib>

namespace vb::detail {

static void TrimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) {
    d.exponent = 0;
    d.negative = false;
  }
}

Decimal ToDecimal(double value, int significant) {
  Decimal d;
  if (value == 0.0 || !std::isfinite(value)) return d;
  d.negative = value < 0;
  // The exact decimal expansion rounded to `significant` digits, as printf's "%.*e" gives it
  // (to_chars promises the same text, at a fraction of the cost): "d.ddddde+XX".
  char buf[64];
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1);
  const char* const e = std::find(static_cast<const char*>(buf), static_cast<const char*>(r.ptr), 'e');
  // The exponent after "e": a sign, then two digits or more.
  int exp10 = 0;
  for (const char* p = e + 2; p < r.ptr; ++p) exp10 = exp10 * 10 + (*p - '0');
  if (e[1] == '-') exp10 = -exp10;
  d.digits.push_back(buf[0]);
  if (e - buf > 2) d.digits.append(buf + 2, static_cast<size_t>(e - (buf + 2)));  // the digits after the point
  d.exponent = exp10 + 1;
  TrimTrailingZeros(d);
  return d;
}

// Keeps the first `keep` digits (keep may be <= 0), rounding half away from zero.
static void KeepDigits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    TrimTrailingZeros(d);
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') {
      d.digits[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  TrimTrailingZeros(d);
}

void RoundAt(Decimal& d, int decimals) {
  if (d.digits.empty()) return;
  const int keep = d.exponent + decimals;
  if (keep == 0) {
    // Only the rounding digit is left: 0.5 and more round to one unit of the last place.
    if (d.digits[0] >= '5') {
      d.digits = "1";
      d.exponent = 1 - decimals;
    } else {
      d.digits.clear();
      TrimTrailingZeros(d);
    }
    return;
  }
  KeepDigits(d, keep);
}

void RoundSignificant(Decimal& d, int count) { KeepDigits(d, count); }

}  // namespace vb::detail
