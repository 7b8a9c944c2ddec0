#include "vb/convert.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <atomic>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// The significant digits of a nonzero finite magnitude and its decimal exponent:
// value = d1.d2d3... * 10^exp10, trailing zeros removed.
struct Digits {
  char text[32];
  int count = 0;
  int exp10 = 0;
};

// Reads to_chars' scientific text "d.ddddde+XX" (or "de+XX" for one digit).
void ReadScientific(const char* begin, const char* end, Digits& d) {
  const char* const e = std::find(begin, end, 'e');
  d.exp10 = 0;
  for (const char* p = e + 2; p < end; ++p) d.exp10 = d.exp10 * 10 + (*p - '0');
  if (e[1] == '-') d.exp10 = -d.exp10;
  d.count = 0;
  d.text[d.count++] = begin[0];
  for (const char* p = begin + 2; p < e; ++p) d.text[d.count++] = *p;
  while (d.count > 1 && d.text[d.count - 1] == '0') --d.count;
}

// |value| rounded to `significant` digits (1 to 17) as printf's "%.*e" rounds its exact binary
// value (to_chars promises the same text).
void RoundedDigits(double value, int significant, Digits& d) {
  char buf[64];
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1);
  ReadScientific(buf, r.ptr, d);
}

// 10^0 to 10^(N-1) in type T, each the product of the one before and 10.
template <class T, size_t N>
constexpr std::array<T, N> PowersOfTen() {
  std::array<T, N> t{};
  T p = 1;
  for (T& v : t) {
    v = p;
    p *= 10;
  }
  return t;
}

// 10^n for n = 0 to 32 as 128-bit integers (10^32 < 2^107).
using Wide = unsigned __int128;
constexpr std::array<Wide, 33> kWidePowersOfTen = PowersOfTen<Wide, 33>();

// A Single's seven rounded digits by exact integer arithmetic: the Single is m * 2^e (m below 2^24),
// and m * 2^e / 10^(E-6), E its decimal exponent, is worked out in 128 bits and rounded half to
// even, as the exact rounding does. Every normal Single of at least 1E-25 fits (m * 10^(6-E) below
// 2^128 for small values, m * 2^e below 2^128 for large ones); false for the others (tiny and
// subnormal values): use RoundedDigits.
bool ExactSingleDigits(float x, Digits& d) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  if (biased == 0 || biased == 0xFF) return false;
  const Wide m = (bits & 0x7FFFFF) | 0x800000;
  const int e = biased - 150;  // |x| = m * 2^e, 2^23 <= m < 2^24
  // floor(log10(2^(e+23))): the decimal exponent of |x| or one below it.
  int exp10 = ((e + 23) * 78913) >> 18;
  if (exp10 < -25) return false;
  // The quotient |x| / 10^(exp10-6) truncated, and the rounding it needs: the remainder against half
  // the divisor (-1 below, 0 at, 1 above).
  auto divide = [&](int p10, uint64_t& q, int& half) {
    Wide num, den;
    if (e < 0) {  // |x| < 2^23, so p10 <= 6
      num = m * kWidePowersOfTen[static_cast<size_t>(6 - p10)];
      den = Wide(1) << -e;
    } else {      // |x| >= 2^23, so p10 >= 6
      num = m << e;
      den = kWidePowersOfTen[static_cast<size_t>(p10 - 6)];
    }
    const Wide quotient = num / den;
    const Wide twice = (num - quotient * den) * 2;
    q = static_cast<uint64_t>(quotient);
    half = twice < den ? -1 : twice == den ? 0 : 1;
  };
  uint64_t q;
  int half;
  divide(exp10, q, half);
  if (q >= 10000000) divide(++exp10, q, half);
  if (half > 0 || (half == 0 && (q & 1))) ++q;
  if (q == 10000000) {  // rounded up into the next decade
    q = 1000000;
    ++exp10;
  }
  for (int i = 6; i >= 0; --i, q /= 10) d.text[i] = static_cast<char>('0' + q % 10);
  d.count = 7;
  d.exp10 = exp10;
  while (d.count > 1 && d.text[d.count - 1] == '0') --d.count;
  return true;
}

// The general text of the digits of `value` with at most `significant` of them appended to `out`,
// in the scientific form when the decimal exponent is below -4 or reaches `significant`. Works in a
// buffer on the stack: the text of a file's many numbers costs no allocation.
void AppendGeneralText(std::string& out, double value, const Digits& digits, int significant, char sep) {
  const int n = digits.count;
  const int exp10 = digits.exp10;
  const std::string_view d(digits.text, static_cast<size_t>(n));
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

// The general text of a number (CStr, Str): `value` rounded to `significant` digits (1 to 17),
// trailing zeros removed, "0" for zero.
void AppendGeneralText(std::string& out, double value, int significant, char sep) {
  if (value == 0.0 || !std::isfinite(value)) {
    out += '0';
    return;
  }
  Digits d;
  RoundedDigits(value, significant, d);
  AppendGeneralText(out, value, d, significant, sep);
}

void AppendSingleText(std::string& out, Single x, char sep) {
  if (x == 0.0f || !std::isfinite(x)) {
    out += '0';
    return;
  }
  Digits d;
  if (!ExactSingleDigits(x, d)) RoundedDigits(x, 7, d);
  AppendGeneralText(out, x, d, 7, sep);
}

std::string GeneralText(double value, int significant, char sep) {
  std::string out;
  AppendGeneralText(out, value, significant, sep);
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What a decimal text in the C notation ([sign] digits [. digits] [e [sign] digits], "." as the
// decimal point) reads as.
enum class Decimal { Number, TooLarge, NotANumber };

// Reads the whole of `text` in that notation into `value`, whatever the C library's numeric locale
// (which the windowing library sets from the user's environment): std::from_chars knows no locale.
// A magnitude beyond the Double range is TooLarge; one below its smallest subnormal reads as zero of
// its sign, as the run time reads it.
Decimal ReadDecimal(std::string_view text, double& value) {
  std::string_view t = text;
  if (t.size() > 1 && t[0] == '+' && t[1] != '+' && t[1] != '-') t.remove_prefix(1);
  const char* const end = t.data() + t.size();
  const std::from_chars_result r = std::from_chars(t.data(), end, value, std::chars_format::general);
  if (r.ptr != end || t.empty()) return Decimal::NotANumber;
  if (r.ec == std::errc()) return std::isfinite(value) ? Decimal::Number : Decimal::NotANumber;
  if (r.ec != std::errc::result_out_of_range) return Decimal::NotANumber;
  // Out of range: too large when the first significant digit stands at 10^0 or above.
  const bool negative = t[0] == '-';
  size_t i = negative ? 1 : 0;
  long long place = 0;  // the power of ten of the first significant digit, before the exponent
  bool seenPoint = false, significant = false;
  for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
    if (t[i] == '.') {
      seenPoint = true;
      continue;
    }
    if (!significant && t[i] == '0') {
      if (seenPoint) --place;
      continue;
    }
    if (!significant) {
      significant = true;
      if (seenPoint) --place;
    } else if (!seenPoint) {
      ++place;
    }
  }
  long long exponent = 0;
  if (i < t.size()) {
    size_t j = i + 1;
    const bool down = j < t.size() && t[j] == '-';
    if (j < t.size() && (t[j] == '-' || t[j] == '+')) ++j;
    for (; j < t.size(); ++j) exponent = std::min(exponent * 10 + (t[j] - '0'), 1'000'000'000LL);
    if (down) exponent = -exponent;
  }
  if (significant && place + exponent >= 0) return Decimal::TooLarge;
  value = negative ? -0.0 : 0.0;
  return Decimal::Number;
}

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
  // Only digits, one point, a sign and an exponent are numbers; "inf", "nan" and hex forms are
  // not.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' || c == 'E' ||
          c == 'e'))
      Raise(err::TypeMismatch);
  double v = 0;
  const Decimal read = ReadDecimal(s, v);
  if (read == Decimal::TooLarge) Raise(err::Overflow);
  if (read != Decimal::Number) Raise(err::TypeMismatch);
  return v;
}

std::optional<double> ReadPointNumber(std::string_view text) {
  double v = 0;
  if (ReadDecimal(text, v) != Decimal::Number) return std::nullopt;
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
  double v = 0;
  if (ReadDecimal(num, v) == Decimal::TooLarge) Raise(err::Overflow);
  return v;
}

std::string CStr(Single x) {
  std::string out;
  AppendSingleText(out, x, DecimalSeparator());
  return out;
}
void AppendCStr(std::string& out, Single x) { AppendSingleText(out, x, DecimalSeparator()); }
void AppendFileText(std::string& out, Single x) { AppendSingleText(out, x, '.'); }
std::string CStr(double x) { return GeneralText(x, 15, DecimalSeparator()); }
std::string CStr(Integer x) { return std::to_string(x); }
std::string CStr(Long x) { return std::to_string(x); }
std::string CStr(bool x) { return x ? "True" : "False"; }

std::string Str(Single x) {
  std::string out = x >= 0 ? " " : "";
  AppendSingleText(out, x, '.');
  return out;
}
std::string Str(double x) { return (x >= 0 ? " " : "") + GeneralText(x, 15, '.'); }

}  // namespace vb
