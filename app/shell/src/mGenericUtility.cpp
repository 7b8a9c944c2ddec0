/*
 * Converts values between rows of the unit table, turns numbers into display text and handles
 * "/"-separated lists and fluid list positions. FormatBoxValue chains both main paths:
 * UnitCoversion from row -1, then FormatForDisplay, which picks a pattern from the number's own
 * digits when none is given. The list procedures share SplitText and Join. Unit table, decimal
 * separator, program folder and fluid lists are read from ProgramGlobals at the time of the call,
 * so they have to be filled first. Conversion and formatting errors end in a message and a
 * fallback value, while FluidAt and FlowFromVelocity leave theirs to the caller.
 */
#include "mGenericUtility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/math.h"
#include "vb/text.h"

namespace trelm {

namespace {

constexpr double kZeroCelsius = 273.15;  // K
constexpr double kFahrenheitPerKelvin = 1.8;
constexpr double kFahrenheitOffset = 32.0;
using vb::kCrLf;

enum class TemperatureScale { Celsius, Kelvin, Fahrenheit, Unknown };

// The scale of a temperature unit from a capital letter in its label ("°C", "K", "°F").
TemperatureScale ScaleOfLabel(const std::string& label) {
  // The search is case-sensitive and the order decides: a label holding both "C" and "F" counts as
  // Celsius.
  if (label.find('C') != std::string::npos) return TemperatureScale::Celsius;
  if (label.find('K') != std::string::npos) return TemperatureScale::Kelvin;
  if (label.find('F') != std::string::npos) return TemperatureScale::Fahrenheit;
  return TemperatureScale::Unknown;
}

// Not derived from vb::Error, so UnitCoversion can tell an unrecognised label (flag set,
// NotAvailable) from a failing table access or division (0, flag untouched).
struct UnknownTemperatureUnit {};

double ToKelvin(double value, TemperatureScale scale) {
  switch (scale) {
    case TemperatureScale::Celsius: return value + kZeroCelsius;
    case TemperatureScale::Kelvin: return value;
    // 212 °F gives (212 - 32) / 1.8 + 273.15 = 373.15 K.
    case TemperatureScale::Fahrenheit: return (value - kFahrenheitOffset) / kFahrenheitPerKelvin + kZeroCelsius;
    default: throw UnknownTemperatureUnit{};
  }
}

double FromKelvin(double kelvin, TemperatureScale scale) {
  switch (scale) {
    case TemperatureScale::Celsius: return kelvin - kZeroCelsius;
    case TemperatureScale::Kelvin: return kelvin;
    case TemperatureScale::Fahrenheit: return (kelvin - kZeroCelsius) * kFahrenheitPerKelvin + kFahrenheitOffset;
    default: throw UnknownTemperatureUnit{};
  }
}

// Joins at most count entries, which lets RemoveDuplicateCodes leave off the empty tail
// RemoveDuplicates produces. The separator stands between entries, not after the last.
std::string Join(const std::vector<std::string>& entries, size_t count, const char* separator) {
  std::string out;
  for (size_t i = 0; i < count && i < entries.size(); ++i) {
    if (i > 0) out += separator;
    out += entries[i];
  }
  return out;
}

// The automatic pattern for a number whose general text is t.
std::string AutomaticPattern(const std::string& t) {
  // Tested before the split: "1.5E+10" would otherwise pass as a number with one integer digit and
  // get "0.00".
  if (t.find('E') != std::string::npos) return "0.00E+00";
  // A general text has no thousands separator: its one "." or "," is the decimal separator, the
  // user's or, in a file's line, the point.
  const size_t at = t.find_first_of(".,");
  std::string integerPart = t.substr(0, at);
  const std::string fraction = at == std::string::npos ? std::string() : t.substr(at + 1);
  // A general text may lack the zero before its separator (".5", "-.5"); CDbl below needs a digit
  // to read.
  if (integerPart.empty()) integerPart = "0";
  if (integerPart == "-") integerPart = "-0";
  // The integer part read as a whole number; too many digits for a Long is an overflow.
  const vb::Long whole = vb::CLng(vb::CDbl(integerPart));
  // Widened to 64 bits before the sign is dropped, because -2147483648 has no positive counterpart
  // in a Long. Without the sign, -1234 counts four digits.
  const std::string digits = std::to_string(whole < 0 ? -static_cast<int64_t>(whole) : whole);
  const size_t d = digits.size();
  // 0.05 has the fraction "05", one leading zero, and is shown as 5.00E-02; 0.5 has none and is
  // shown as 0.500. Zero itself has an empty fraction and takes "0.000".
  if (whole == 0) return CountLeadingZeros(fraction) >= 1 ? "0.00E+00" : "0.000";
  if (d >= 4) return "0";
  if (d == 3) return "0.0";
  return "0.00";
}

template <class T>
std::string FormatWith(T value, const std::string& pattern) {
  try {
    if (!pattern.empty()) return vb::Format(value, pattern);
    return vb::Format(value, AutomaticPattern(vb::CStr(value)));
  } catch (const vb::Error& e) {
    // An integer part beyond a Long, raised in AutomaticPattern, ends here too. The message quotes
    // the pattern as passed in, so it is empty when the automatic one was in use.
    std::string text = std::to_string(e.Number()) + " - " + e.Description() + kCrLf + "vIn=" + vb::CStr(value) +
                       " ; sFormat=" + pattern;
    ShowProgramMessage(msgkind::Critical, text, "ERROR", "", "", "", "FormatForDisplay");
    return {};
  }
}

}  // namespace

vb::Single UnitCoversion(vb::Single value, vb::Integer fromSystem, vb::Integer toSystem, vb::Integer quantity,
                         vb::Integer& errorFlag) {
  try {
    const com::Array<UnitTableEntry>& table = ProgramGlobals.UnitTable;
    if (quantity != UnitQuantity::Temperature) {
      // The source factor leads to a common base and the target factor leads out of it: with
      // factors 1000 and 10, the value 2 becomes 2000 and then 200. The product is formed in
      // double so that it cannot overflow a Single halfway.
      const double base = static_cast<double>(table(fromSystem, quantity).Factor) * value;
      return vb::CSng(vb::Div(base, table(toSystem, quantity).Factor));
    }
    try {
      // The kelvin value is narrowed to a Single between the two steps. Near 298 K neighbouring
      // Singles lie about 0.00003 apart, so a converted temperature can carry a trace in the fifth
      // decimal.
      const vb::Single kelvin = vb::CSng(ToKelvin(value, ScaleOfLabel(table(fromSystem, quantity).Label)));
      return vb::CSng(FromKelvin(kelvin, ScaleOfLabel(table(toSystem, quantity).Label)));
    } catch (const UnknownTemperatureUnit&) {
      errorFlag = 1;
      ShowProgramMessage(msgkind::Notice, "Temperature conversion: quantity " + std::to_string(quantity) + " not known!",
                         "Warning!", "", "", "", "UnitCoversion");
      return vb::NotAvailable;
    }
  } catch (const vb::Error&) {
    ShowProgramMessage(msgkind::Notice, "Error in units conversion - quantity " + std::to_string(quantity), "Warning!",
                       "", "", "", "UnitCoversion");
    return 0;
  }
}

bool IsTemperatureUnitLabel(const std::string& label) { return ScaleOfLabel(label) != TemperatureScale::Unknown; }

vb::Single UnitCoversion(vb::Single value, vb::Integer fromSystem, vb::Integer toSystem, vb::Integer quantity) {
  vb::Integer flag = 0;
  // The flag is dropped here; a caller of this overload recognises an unknown temperature label by
  // the returned vb::NotAvailable.
  return UnitCoversion(value, fromSystem, toSystem, quantity, flag);
}

std::string FormatForDisplay(vb::Single value, const std::string& pattern) { return FormatWith(value, pattern); }
std::string FormatForDisplay(double value, const std::string& pattern) { return FormatWith(value, pattern); }

vb::Integer CountLeadingZeros(std::string_view digits) {
  size_t n = 0;
  while (n < digits.size() && digits[n] == '0') ++n;
  // "007" gives 2, but "000" gives 0, so AutomaticPattern treats a fraction of zeros like one
  // without leading zeros.
  if (n == digits.size()) return 0;  // empty, or zeros only
  return static_cast<vb::Integer>(n);
}

std::string WithFilePoint(std::string shown) {
  // A separator setting that is empty or longer than one character counts as the point and leaves
  // the text as it is.
  const char sep = ProgramGlobals.DecimalSeparator.size() == 1 ? ProgramGlobals.DecimalSeparator[0] : '.';
  if (sep == '.') return shown;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Both neighbours are read, hence the bounds; i + 1 < size also holds for an empty text, where
  // size - 1 would wrap. With "," as separator, "1,5, 2,25" becomes "1.5, 2.25": the comma before
  // the blank stays.
  for (size_t i = 1; i + 1 < shown.size(); ++i)
    if (shown[i] == sep && digit(shown[i - 1]) && digit(shown[i + 1])) shown[i] = '.';
  return shown;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty search text is found at any position, so the loop below would not end.
  if (from.empty() || from == to) return text;
  // The search resumes behind the inserted text, so a replacement containing the search text is
  // not replaced again: "a" to "aa" turns "aba" into "aabaa".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> fields;
  if (separator.empty()) {
    fields.emplace_back(text);
    return fields;
  }
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // The rest after the last separator is a field even when empty: "A/B/" gives "A", "B" and
      // "". The list procedures therefore strip a closing "/" first.
      fields.emplace_back(text.substr(start));
      return fields;
    }
    fields.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

vb::Long RemoveDuplicates(std::vector<std::string>& entries) {
  vb::Long repeats = 0;
  std::set<std::string> seen;
  for (size_t i = 0; i < entries.size(); ++i) {
    // The set holds lower-case keys while the entries keep their case. {"A", "b", "a", "C"}
    // becomes {"A", "b", "C", ""} and returns 1.
    if (!seen.insert(vb::LCase(entries[i])).second) {
      entries[i].clear();
      ++repeats;
    } else if (repeats > 0) {
      // The shift equals the repeats so far. It is at least 1 here, so no entry is moved onto
      // itself; the source is cleared because a moved-from string has unspecified content.
      entries[i - static_cast<size_t>(repeats)] = std::move(entries[i]);
      entries[i].clear();
    }
  }
  return repeats;
}

void RemoveDuplicateCodes(std::string& list) {
  // back() on an empty string is undefined.
  if (list.empty()) return;
  if (list.back() == '/') list.pop_back();
  std::vector<std::string> entries = SplitText(list, "/");
  const vb::Long repeats = RemoveDuplicates(entries);
  if (repeats == 0) return;
  list = Join(entries, entries.size() - static_cast<size_t>(repeats), "/");
}

void RemoveEntriesContaining(std::string& list, const std::string& text) {
  // Leaving here keeps a closing "/" in an unaffected list. Past this line the list holds a
  // non-empty text, so back() is valid.
  if (text.empty() || list.find(text) == std::string::npos) return;
  if (list.back() == '/') list.pop_back();
  std::vector<std::string> kept;
  for (std::string& entry : SplitText(list, "/")) {
    if (entry.find(text) == std::string::npos) kept.push_back(std::move(entry));
  }
  list = Join(kept, kept.size(), "/");
}

std::string GetComponent(std::string_view value, vb::Integer index, const std::string& separator) {
  const std::vector<std::string> fields = SplitText(value, separator);
  // The negative test comes first, since the cast would turn -1 into a huge position.
  if (index < 0 || static_cast<size_t>(index) >= fields.size()) {
    ShowProgramMessage(msgkind::Notice,
                       "Error: " + std::to_string(vb::err::SubscriptOutOfRange) + kCrLf +
                           vb::ErrorText(vb::err::SubscriptOutOfRange),
                       "Warning!", "", "", "", "GetComponent");
    return {};
  }
  return fields[static_cast<size_t>(index)];
}

// No separator is inserted, so AppPath has to end in one for this to name a folder inside it.
std::string GetFluidDataFolder() { return ProgramGlobals.AppPath + "tavrin"; }

std::string ProgramLibraryPath(const std::string& libraryFile) {
  std::string folder = ProgramGlobals.AppPath;
  // One closing separator is removed, so AppPath may come with or without it.
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder + "\\" + libraryFile;
}

std::string FormatBoxValue(vb::Single value, vb::Integer toSystem, vb::Integer quantity) {
  vb::Integer flag = 0;
  const vb::Single shown = UnitCoversion(value, -1, toSystem, quantity, flag);
  if (quantity == UnitQuantity::FoulingFactor) return FormatForDisplay(vb::CSng(shown * 10000.0), "0.00");
  // UnitCoversion handles its own errors, but this second table access does not: an index outside
  // the table reaches the caller as an error.
  return FormatForDisplay(shown, ProgramGlobals.UnitTable(toSystem, quantity).DisplayFormat);
}

const FluidListEntry& FluidAt(const std::vector<FluidListEntry>& list, vb::Integer index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) vb::Raise(vb::err::SubscriptOutOfRange);
  // The reference points into the caller's list and is valid as long as that list is not changed.
  return list[static_cast<size_t>(index)];
}

vb::Single FluidCodeAt(const std::vector<FluidListEntry>& fluids, vb::Integer index) {
  return FluidAt(fluids, index).FluidCode;
}

vb::Single GetCondenserBrineCode(vb::Integer index) {
  const vb::Single code = FluidCodeAt(ProgramGlobals.CondBrines, index);
  return code == kNoFluidCode ? 1.0f : code;
}

vb::Single FlowFromVelocity(vb::Single velocity, vb::Single diameter, vb::Single multiplier, vb::Single divisor) {
  constexpr long double kPi = 3.1415925L;  // the value the program's flow conversions have always used
  const long double ratio = static_cast<long double>(vb::Div(multiplier, divisor));
  // Velocity 2, diameter 0.02 and ratio 3600 give 2 * 0.785398 * 0.0004 * 3600 = 2.262. The
  // product is narrowed to a Single once, at the end.
  const long double flow = static_cast<long double>(velocity) * (kPi / 4) * diameter * diameter * ratio;
  return vb::CSng(static_cast<double>(flow));
}

}  // namespace trelm
