#include "vb/convert.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <atomic>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

#include "vb/error.h"

namespace vb {

namespace {

// The user's decimal separator: the numeric locale of the environment, like the user's regional
// setting, until the program sets it.
char LocaleSeparator() {
  char sep = '.';
  if (locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    if (radix && radix[0] && !radix[1]) sep = radix[0];
    freelocale(loc);
  }
  return sep;
}

std::atomic<char>& SeparatorSetting() {
  static std::atomic<char> sep{LocaleSeparator()};
  return sep;
}

// Rounds to an integer with ties to the even integer, whatever the current rounding mode.
double RoundHalfEven(double x) {
  const double f = std::floor(x);
  const double diff = x - f;
  if (diff > 0.5) return f + 1.0;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

// The general text of `value` with at most `significant` digits (1 to 17) appended to `out`: the
// value rounded to those digits as printf's "%.*e" rounds it (to_chars promises the same text),
// trailing zeros removed, in the scientific form when the decimal exponent is below -4 or reaches
// `significant`. Works in a buffer on the stack: the text of a file's many numbers costs no allocation.
void AppendGeneralText(std::string& out, double value, int significant, char sep) {
  if (value == 0.0 || !std::isfinite(value)) {
    out += '0';
    return;
  }
  // "d.ddddde+XX" (or "de+XX" for one digit): the significant digits and the decimal exponent.
  char buf[64];
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1);
  const char* const e = std::find(static_cast<const char*>(buf), static_cast<const char*>(r.ptr), 'e');
  int exp10 = 0;  // value = d1.d2d3... * 10^exp10
  for (const char* p = e + 2; p < r.ptr; ++p) exp10 = exp10 * 10 + (*p - '0');
  if (e[1] == '-') exp10 = -exp10;
  char digits[32];
  int n = 0;
  digits[n++] = buf[0];
  for (const char* p = buf + 2; p < e; ++p) digits[n++] = *p;
  while (n > 1 && digits[n - 1] == '0') --n;
  const std::string_view d(digits, static_cast<size_t>(n));
  const int exponent = exp10 + 1;  // value = 0.d1d2d3... * 10^exponent
  if (value < 0) out += '-';
  if (exp10 < -4 || exp10 >= significant) {
    out += d[0];
    if (n > 1) {
      out += sep;
      out += d.substr(1);
    }
    out += 'E';
    out += exp10 < 0 ? '-' : '+';
    const int a = std::abs(exp10);
    if (a < 10) out += '0';
    char exp[8];
    out.append(exp, std::to_chars(exp, exp + sizeof exp, a).ptr);
    return;
  }
  if (exponent <= 0) {
    out += '0';
    out += sep;
    out.append(static_cast<size_t>(-exponent), '0');
    out += d;
    return;
  }
  if (n <= exponent) {
    out += d;
    out.append(static_cast<size_t>(exponent - n), '0');
    return;
  }
  out += d.substr(0, static_cast<size_t>(exponent));
  out += sep;
  out += d.substr(static_cast<size_t>(exponent));
}

std::string GeneralText(double value, int significant, char sep) {
  std::string out;
  AppendGeneralText(out, value, significant, sep);
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

namespace {
thread_local char threadSeparator = 0;  // none: the setting
}  // namespace

void SetDecimalSeparator(char separator) { SeparatorSetting().store(separator); }
char DecimalSeparator() { return threadSeparator ? threadSeparator : SeparatorSetting().load(); }

ThreadDecimalSeparator::ThreadDecimalSeparator(char separator) : previous_(threadSeparator) {
  threadSeparator = separator;
}
ThreadDecimalSeparator::~ThreadDecimalSeparator() { threadSeparator = previous_; }

// 10^n for n = 0 to 22, the powers of ten that a double holds exactly (5^22 < 2^53): each product of
// the table's build is exact, so an entry has the very bits std::pow(10, n) gives.
constexpr std::array<double, 23> kPowersOfTen = [] {
  std::array<double, 23> t{};
  double p = 1;
  for (double& v : t) {
    v = p;
    p *= 10;
  }
  return t;
}();

double Round(double x, int digits) {
  if (digits < 0) Raise(err::InvalidCall);
  if (!std::isfinite(x)) Raise(err::Overflow);
  if (digits == 0) return RoundHalfEven(x);
  const double scale = digits < static_cast<int>(kPowersOfTen.size()) ? kPowersOfTen[static_cast<size_t>(digits)]
                                                                      : std::pow(10.0, digits);
  const double scaled = x * scale;
  if (!std::isfinite(scaled)) return x;  // too large to carry decimals: already whole
  return RoundHalfEven(scaled) / scale;
}

Integer CInt(double x) {
  if (std::isnan(x)) Raise(err::Overflow);
  const double r = RoundHalfEven(x);
  if (r < -32768.0 || r > 32767.0) Raise(err::Overflow);
  return static_cast<Integer>(r);
}

Long CLng(double x) {
  if (std::isnan(x)) Raise(err::Overflow);
  const double r = RoundHalfEven(x);
  if (r < -2147483648.0 || r > 2147483647.0) Raise(err::Overflow);
  return static_cast<Long>(r);
}

Single CSng(double x) {
  if (std::isnan(x)) Raise(err::Overflow);
  const float f = static_cast<float>(x);
  if (std::isinf(f)) Raise(err::Overflow);
  return f;
}

double CDbl(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  std::string s(text.substr(b, e - b));
  if (s.empty()) Raise(err::TypeMismatch);
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str() + 2, &end, 16);
    if (*end) Raise(err::TypeMismatch);
    return static_cast<double>(v);
  }
  const char sep = DecimalSeparator();
  for (char& c : s) {
    if (c == sep) c = '.';
    else if (c == 'D' || c == 'd') c = 'E';
  }
  // Only digits, one point, a sign and an exponent are numbers; strtod's "inf", "nan" and hex
  // forms are not.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' || c == 'E' ||
          c == 'e'))
      Raise(err::TypeMismatch);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end) Raise(err::TypeMismatch);
  if (errno == ERANGE && std::isinf(v)) Raise(err::Overflow);
  return v;
}

double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }

double Val(std::string_view text) {
  std::string s;
  for (char c : text)
    if (!IsBlank(c) && c != '\n' && c != '\r') s += c;
  if (s.size() >= 2 && s[0] == '&') {
    const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : (s[1] == 'O' || s[1] == 'o') ? 8 : 0;
    if (base) return static_cast<double>(std::strtoll(s.c_str() + 2, nullptr, base));
  }
  // Longest prefix of the form [sign] digits [. digits] [(E|D) [sign] digits].
  size_t i = 0;
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) num += s[i++], digits = true;
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) num += s[i++], digits = true;
  }
  if (!digits) return 0.0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    std::string ex = "E";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex += s[j++];
    bool ed = false;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ex += s[j++], ed = true;
    if (ed) num += ex;
  }
  const double v = std::strtod(num.c_str(), nullptr);
  if (std::isinf(v)) Raise(err::Overflow);
  return v;
}

std::string CStr(Single x) { return GeneralText(x, 7, DecimalSeparator()); }
void AppendCStr(std::string& out, Single x) { AppendGeneralText(out, x, 7, DecimalSeparator()); }
std::string CStr(double x) { return GeneralText(x, 15, DecimalSeparator()); }
std::string CStr(Integer x) { return std::to_string(x); }
std::string CStr(Long x) { return std::to_string(x); }
std::string CStr(bool x) { return x ? "True" : "False"; }

std::string Str(Single x) { return (x >= 0 ? " " : "") + GeneralText(x, 7, '.'); }
std::string Str(double x) { return (x >= 0 ? " " : "") + GeneralText(x, 15, '.'); }

}  // namespace vb
