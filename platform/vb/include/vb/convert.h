#pragma once
// Rounding and conversions with the run time's rules: ties go to the even integer, and a value
// outside the target type's range is error 6.
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "vb/error.h"
#include "vb/types.h"

namespace vb {

namespace detail {
// Rounds to an integer with ties to the even integer. A zero is its own rounding, sign and all (the
// most frequent argument: flags and shares of 0). Below 2^52 in magnitude, adding and taking away
// 2^52 rounds to a whole number in the default rounding mode, ties to even, as the floor and the
// tie test below do, and a negative fraction that rounds to zero gives +0 as they do (the program
// never leaves the default mode); whole numbers from 2^52 on, infinities and NaN take the floor's
// way.
inline double RoundHalfEven(double x) {
  constexpr double kWhole = 4503599627370496.0;  // 2^52: from here on every double is whole
  if (x == 0) return x;
  if (x > 0 && x < kWhole) return (x + kWhole) - kWhole;
  if (x < 0 && x > -kWhole) return (x - kWhole) + kWhole;
  const double f = std::floor(x);
  const double diff = x - f;
  if (diff > 0.5) return f + 1.0;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}
// 10^n for n = 0 to 22, the powers of ten that a double holds exactly (5^22 < 2^53): each literal
// has the very bits std::pow(10, n) gives.
inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}  // namespace detail

// Round(x, digits): rounds to the given number of decimals, a tie going to the even digit. (These
// conversions are defined here: the engines call them in their innermost loops.)
inline double Round(double x, int digits = 0) {
  if (digits < 0) Raise(err::InvalidCall);
  if (!std::isfinite(x)) Raise(err::Overflow);
  if (digits == 0) return detail::RoundHalfEven(x);
  constexpr int kExact = static_cast<int>(std::size(detail::kPowersOfTen));
  const double scale = digits < kExact ? detail::kPowersOfTen[digits] : std::pow(10.0, digits);
  const double scaled = x * scale;
  if (!std::isfinite(scaled)) return x;  // too large to carry decimals: already whole
  return detail::RoundHalfEven(scaled) / scale;
}

// Conversions to 16-bit and 32-bit integers, ties to even, error 6 outside the range.
inline Integer CInt(double x) {
  if (std::isnan(x)) Raise(err::Overflow);
  const double r = detail::RoundHalfEven(x);
  if (r < -32768.0 || r > 32767.0) Raise(err::Overflow);
  return static_cast<Integer>(r);
}
inline Long CLng(double x) {
  if (std::isnan(x)) Raise(err::Overflow);
  const double r = detail::RoundHalfEven(x);
  if (r < -2147483648.0 || r > 2147483647.0) Raise(err::Overflow);
  return static_cast<Long>(r);
}
// Conversion to a Single; error 6 when the value lies beyond the Single range.
inline Single CSng(double x) {
  if (std::isnan(x)) Raise(err::Overflow);
  const float f = static_cast<float>(x);
  if (std::isinf(f)) Raise(err::Overflow);
  return f;
}
// Conversion of text to numbers as CDbl does: leading and trailing blanks allowed, the decimal
// separator of the user's setting or "."; anything else is error 13.
double CDbl(std::string_view text);

// The whole of a text as a number in the notation of data files ([sign] digits [. digits]
// [e [sign] digits], "." as the decimal point), whatever the C library's numeric locale; nothing
// for any other text, for "inf" and "nan", and for a magnitude beyond the Double range. CDbl and Val
// read through it.
std::optional<double> ReadPointNumber(std::string_view text);

// Truncation toward minus infinity (Int) and toward zero (Fix).
double Int(double x);
double Fix(double x);

// Val: the number at the start of a text (blanks ignored, "." as decimal point always, "&H"/"&O"
// prefixes), 0 when there is none. Never fails.
double Val(std::string_view text);

// The general text of a number, as the run time shows it: Single with at most 7 significant digits,
// Double with at most 15, trailing zeros removed, the scientific form ("1E+35", "4.3E-05") when the
// decimal exponent is below -4 or reaches the number of significant digits. The decimal separator
// is the user's setting (see SetDecimalSeparator).
std::string CStr(Single x);
std::string CStr(double x);
std::string CStr(Integer x);
std::string CStr(Long x);
std::string CStr(bool x);  // "True" / "False"
// CStr of a Single appended to `out` (no text of its own is made: for files of many numbers).
void AppendCStr(std::string& out, Single x);
// The same text with "." whatever the setting: a number as the program's files hold it.
void AppendFileText(std::string& out, Single x);

// Str: as CStr but with "." always and a leading blank for values that are not negative.
std::string Str(Single x);
std::string Str(double x);

// The decimal separator the user has chosen, for every thread ("." or the locale's until set);
// DecimalSeparator answers a thread's own separator while a ThreadDecimalSeparator lives on it.
void SetDecimalSeparator(char separator);
char DecimalSeparator();
// While one lives, the calling thread writes numbers with `separator` whatever the setting (lines
// of a result file formatted on a worker thread while the user's setting holds everywhere else).
class ThreadDecimalSeparator {
 public:
  explicit ThreadDecimalSeparator(char separator);
  ~ThreadDecimalSeparator();
  ThreadDecimalSeparator(const ThreadDecimalSeparator&) = delete;
  ThreadDecimalSeparator& operator=(const ThreadDecimalSeparator&) = delete;

 private:
  char previous_;
};

}  // namespace vb
