#pragma once
// Rounding and conversions with the run time's rules: ties go to the even integer, and a value
// outside the target type's range is error 6.
#include <optional>
#include <string>
#include <string_view>

#include "vb/types.h"

namespace vb {

// Round(x, digits): rounds to the given number of decimals, a tie going to the even digit.
double Round(double x, int digits = 0);

// Conversions to 16-bit and 32-bit integers, ties to even, error 6 outside the range.
Integer CInt(double x);
Long CLng(double x);
// Conversion to a Single; error 6 when the value lies beyond the Single range.
Single CSng(double x);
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
