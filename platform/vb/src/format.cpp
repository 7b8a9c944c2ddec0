/*
 * Formats a number by a text pattern, working on its decimal digits rather than on the binary
 * value. FormatDigits first settles empty and named patterns, then cuts the pattern into sections
 * at the semicolons, turns the value into a Decimal of 15 or 7 significant digits and picks a
 * section by its sign or by its being zero. Parse takes that section apart into literal text and
 * placeholder counts, and Render rounds the digits and puts the result together.
 */
#include "vb/format.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "decimal.h"
#include "vb/convert.h"

namespace vb {

namespace {

// One section of a numeric pattern, taken apart.
struct Section {
  std::string prefix, suffix;  // literal text around the number
  int intZeros = 0;            // "0" placeholders before the decimal point
  int intPlaces = 0;           // all placeholders before the decimal point
  bool point = false;
  int fracZeros = 0;   // "0" placeholders after the point
  int fracPlaces = 0;  // all placeholders after the point
  bool thousands = false;
  bool percent = false;
  bool scientific = false;
  char expChar = 'E';
  bool expPlus = false;  // "E+" shows the sign always, "E-" only when negative
  // The least number of exponent digits; Parse counts "#" here as well as "0".
  int expZeros = 0;
};

// Quotes and backslashes stay in the pieces because Parse still needs them to tell literal text
// from placeholders. Even an empty pattern gives one section, so sections[0] can be relied on.
std::vector<std::string> SplitSections(std::string_view pattern) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '"') quoted = !quoted;
    // The escaped character is copied here and skipped, so that \; does not split the pattern and
    // \" does not open a quotation.
    if (!quoted && c == '\\' && i + 1 < pattern.size()) {
      out.back() += c;
      out.back() += pattern[++i];
      continue;
    }
    if (!quoted && c == ';') {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

Section Parse(const std::string& p) {
  Section s;
  bool seenDigit = false;
  bool inExp = false;
  for (size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    std::string& lit = seenDigit ? s.suffix : s.prefix;
    if (c == '"') {
      // A quotation that is not closed runs to the end of the section.
      const size_t end = p.find('"', i + 1);
      lit += p.substr(i + 1, (end == std::string::npos ? p.size() : end) - i - 1);
      i = end == std::string::npos ? p.size() : end;
      continue;
    }
    if (c == '\\' && i + 1 < p.size()) {
      lit += p[++i];
      continue;
    }
    if (inExp) {
      if (c == '0' || c == '#') {
        ++s.expZeros;
        continue;
      }
      inExp = false;
    }
    if ((c == '0' || c == '#') && s.suffix.empty()) {
      seenDigit = true;
      if (s.point) {
        ++s.fracPlaces;
        // This is the place of the last "0", so a "#" before it counts too: ".#0" demands two
        // decimals.
        if (c == '0') s.fracZeros = s.fracPlaces;
      } else {
        ++s.intPlaces;
        if (c == '0') ++s.intZeros;
      }
      continue;
    }
    if (c == '.' && !s.point && s.suffix.empty()) {
      s.point = true;
      seenDigit = true;
      continue;
    }
    if (c == ',' && seenDigit && !s.point && s.suffix.empty()) {
      s.thousands = true;
      continue;
    }
    if ((c == 'E' || c == 'e') && seenDigit && i + 1 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-') &&
        s.suffix.empty()) {
      s.scientific = true;
      s.expChar = c;
      s.expPlus = p[i + 1] == '+';
      ++i;
      inExp = true;
      continue;
    }
    // The sign sets the scaling and is still shown as literal text; a quoted or escaped one was
    // consumed above and does not scale.
    if (c == '%') s.percent = true;
    lit += c;
  }
  return s;
}

char ThousandsSeparator(char decimal) { return decimal == ',' ? '.' : ','; }

// Digits "12" with exponent 4 stand for 1200, so two zeros are appended.
std::string DigitsOfInteger(const detail::Decimal& d) {
  // The integer part's digits (no leading zeros), "" for values below 1.
  if (d.exponent <= 0) return {};
  std::string out = d.digits.substr(0, std::min<size_t>(d.digits.size(), d.exponent));
  out.append(static_cast<size_t>(std::max(0, d.exponent - static_cast<int>(d.digits.size()))), '0');
  return out;
}

// Places outside the stored digits read as zero: 0.05 is "5" with exponent -1, so two places give
// "05".
std::string DigitsOfFraction(const detail::Decimal& d, int places) {
  std::string out;
  for (int k = 0; k < places; ++k) {
    const int idx = d.exponent + k;  // index into digits of the (k+1)-th decimal
    out += (idx >= 0 && idx < static_cast<int>(d.digits.size())) ? d.digits[idx] : '0';
  }
  return out;
}

std::string Render(detail::Decimal d, const Section& s, bool showMinus) {
  const char sep = DecimalSeparator();
  // Moving the exponent by two multiplies by 100 without a binary rounding error. Zero is left
  // alone, as its exponent must stay 0.
  if (s.percent && !d.digits.empty()) d.exponent += 2;
  std::string body;
  if (s.scientific) {
    const int intDigits = std::max(1, s.intPlaces);
    int exp10 = 0;
    if (!d.digits.empty()) {
      // Rounding comes before the exponent is taken, since a carry can raise it: 9.999 under
      // "0.00E+00" becomes "1" with exponent 2, which gives 1.00E+01.
      detail::RoundSignificant(d, intDigits + s.fracPlaces);
      exp10 = d.exponent - intDigits;
      d.exponent = intDigits;
    }
    std::string ip = DigitsOfInteger(d);
    if (ip.size() < static_cast<size_t>(std::max(1, s.intZeros)))
      ip.insert(0, std::max(1, s.intZeros) - ip.size(), '0');
    std::string fp = DigitsOfFraction(d, s.fracPlaces);
    while (static_cast<int>(fp.size()) > s.fracZeros && fp.back() == '0') fp.pop_back();
    body = ip;
    if (s.point) body += sep;
    body += fp;
    body += s.expChar;
    if (exp10 < 0) body += '-';
    else if (s.expPlus) body += '+';
    std::string ed = std::to_string(std::abs(exp10));
    if (ed.size() < static_cast<size_t>(s.expZeros)) ed.insert(0, s.expZeros - ed.size(), '0');
    body += ed;
  } else {
    // The digits are rounded, not the double: 1.005 is held as "1005" and gives 1.01 at two
    // places, although the binary value lies slightly below 1.005.
    detail::RoundAt(d, s.fracPlaces);
    std::string ip = DigitsOfInteger(d);
    if (ip.size() < static_cast<size_t>(s.intZeros)) ip.insert(0, s.intZeros - ip.size(), '0');
    if (s.thousands && ip.size() > 3) {
      const char ts = ThousandsSeparator(sep);
      std::string grouped;
      const int n = static_cast<int>(ip.size());
      for (int i = 0; i < n; ++i) {
        // A separator goes in wherever a multiple of three digits remains: with seven digits,
        // before i = 1 and i = 4, as in 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) grouped += ts;
        grouped += ip[i];
      }
      ip = grouped;
    }
    // Zeros beyond the demanded places are dropped: 1.5 under "0.0##" gives "500", then "5".
    std::string fp = DigitsOfFraction(d, s.fracPlaces);
    while (static_cast<int>(fp.size()) > s.fracZeros && fp.back() == '0') fp.pop_back();
    body = ip;
    if (s.point) body += sep;
    body += fp;
    // A pattern of "#" placeholders only shows nothing for zero; keep the decimal point out then.
    if (body.size() == 1 && body[0] == sep && !s.point) body.clear();
  }
  std::string out;
  // Rounding to zero clears the negative flag, so -0.001 under "0.00" shows no minus. The minus
  // stands before the prefix.
  if (showMinus && d.negative) out += '-';
  return out + s.prefix + body + s.suffix;
}

// Returns the pattern a name stands for, or an empty string if it is no name. "general number" is
// the exception: it yields the finished text, so FormatDigits must return it directly and not
// parse it.
std::string Named(std::string_view pattern, double value, int significant) {
  std::string p(pattern);
  std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return std::tolower(c); });
  if (p == "general number") return significant == 7 ? CStr(static_cast<Single>(value)) : CStr(value);
  if (p == "fixed") return "0.00";
  if (p == "standard") return "#,##0.00";
  if (p == "percent") return "0.00%";
  if (p == "scientific") return "0.00E+00";
  return {};
}

std::string FormatDigits(double value, std::string_view pattern, int significant) {
  if (pattern.empty()) return significant == 7 ? CStr(static_cast<Single>(value)) : CStr(value);
  std::string pat(pattern);
  {
    std::string lower(pat);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "general number") return Named(pattern, value, significant);
    const std::string named = Named(pattern, value, significant);
    if (!named.empty()) pat = named;
  }
  const std::vector<std::string> sections = SplitSections(pat);
  detail::Decimal d = detail::ToDecimal(value, significant);
  // ToDecimal gives zero for infinity and NaN, so this test must come before the zero section is
  // chosen.
  if (!std::isfinite(value)) return significant == 7 ? CStr(static_cast<Single>(value)) : CStr(value);
  // Only a value that is zero before rounding takes the third section; without one, zero uses the
  // first.
  if (d.digits.empty() && sections.size() >= 3 && !sections[2].empty())
    return Render(d, Parse(sections[2]), false);
  // The second section shows the sign through its own text: -5 under "0;(0)" gives "(5)". If it is
  // empty, the first is used with a minus.
  if (d.negative && sections.size() >= 2 && !sections[1].empty()) {
    d.negative = false;
    return Render(d, Parse(sections[1]), false);
  }
  return Render(d, Parse(sections[0]), true);
}

}  // namespace

std::string Format(double value, std::string_view pattern) { return FormatDigits(value, pattern, 15); }
// Seven digits hide the noise of widening a Single: 0.1 does not turn into 0.100000001.
std::string Format(Single value, std::string_view pattern) { return FormatDigits(value, pattern, 7); }

}  // namespace vb
