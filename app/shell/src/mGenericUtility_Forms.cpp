/*
 * Judges typed and computed numbers against the limits of entry boxes, words the refusals and
 * holds behaviour the forms share, from fouling suggestions and key moves to result lists, CSV
 * saving and closing windows. A typed text passes IsTypedNumber and TypedValue, is converted to
 * the box's number type and meets RefusedLimit. IsWithinBoxLimits and BrokenLimit do this
 * silently, while CheckBoxText also rewrites the box and shows the message. Limits travel as
 * BoxLimits, where mode "S" excludes the limit itself, "L" admits it and other modes switch that
 * side off. InstallFormEventServices connects error reports and the close question to the forms
 * library.
 */
#include "mGenericUtility_Forms.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "FContainer.h"
#include "FSaveOpen.h"
#include "forms/application.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
#include "mMsgFixed.h"
#include "mSaveOpen.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/math.h"
#include "vb/msgbox.h"
#include "vb/text.h"

namespace trelm {

namespace {

// Removes blanks and tabs at both ends; a text of nothing else becomes empty, which IsTypedNumber
// then refuses for want of a digit.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// A number as it may be typed: optional sign, digits with at most one decimal separator ("." or ","),
// at least one digit, an optional exponent; blanks around it.
bool IsTypedNumber(const std::string& text) {
  const std::string t = Trim(text);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false, separator = false;
  // Stops at the first character that is neither a digit nor the first separator. "1.234,5" stops
  // at the comma and is refused below, so grouped thousands are not accepted; ".5" and "5." are.
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (std::isdigit(static_cast<unsigned char>(c))) digits = true;
    else if ((c == '.' || c == ',') && !separator) separator = true;
    else break;
  }
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool expDigits = false;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) expDigits = true;
    // An exponent sign without digits ("1e", "1e+") is not a number.
    if (!expDigits) return false;
  }
  // Anything left over, as in "12 kW", makes the text no number.
  return i == t.size();
}

// The typed number's value; both separators are read as the decimal point.
double TypedValue(const std::string& text) {
  std::string t = Trim(text);
  std::replace(t.begin(), t.end(), ',', '.');
  // std::from_chars reads a leading minus but not a plus.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The text has to be consumed to its end. A magnitude from_chars cannot represent, such as
  // 1E999, also ends here as a type mismatch.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) vb::Raise(vb::err::TypeMismatch);
  // from_chars reads "inf" and "nan" as well; they matter for callers that have not asked
  // IsTypedNumber first, such as SuggestFoulingByOutletTemp.
  if (!std::isfinite(v)) vb::Raise(vb::err::Overflow);
  return v;
}

// A number's general text with the user's decimal separator.
std::string WithUserSeparator(std::string text) {
  // Until ProgramGlobals has a separator, the one of the vb library is used.
  const char sep = ProgramGlobals.DecimalSeparator.empty() ? vb::DecimalSeparator() : ProgramGlobals.DecimalSeparator[0];
  // Both characters are replaced, so the text must not contain thousands separators: they would
  // become decimal separators too.
  for (char& c : text)
    if (c == '.' || c == ',') c = sep;
  return text;
}

std::string LimitText(double limit) { return WithUserSeparator(vb::CStr(limit)); }

// Which limit a value of the box's type breaks. Whole numbers are compared as they are; for "single"
// and "double" the difference to the limit is rounded to 3 decimals first, so that a value shown
// with the limit's digits is not refused for a trace below them. An exact limit (one the property
// data set, already rounded to what is shown) is compared as a Single, as the box holds its value.
enum class Limit { None, Minimum, Maximum };
// The minimum is tested first, so a value that breaks both limits is reported against the minimum.
Limit RefusedLimit(double v, bool whole, const BoxLimits& l) {
  auto beyond = [&](double limit, const std::string& mode, bool exact, int side) {
    // side -1: a lower limit, +1: an upper one; d > 0 lies beyond the limit.
    double d;
    // The side turns both limits into one test: with minimum 5 the value 4 gives d = 1 and is
    // refused, and 5 gives d = 0, refused in mode "S" alone. With maximum 100 in mode "L",
    // 100.0004 in a "single" box rounds to d = 0 and passes.
    if (whole) d = side * (v - limit);
    else if (exact) d = side * (static_cast<double>(static_cast<vb::Single>(v)) - static_cast<double>(static_cast<vb::Single>(limit)));
    else d = side * vb::Round(v - limit, 3);
    return mode == "S" ? d >= 0 : d > 0;
  };
  if (l.Minimum && (l.MinMode == "S" || l.MinMode == "L") && beyond(*l.Minimum, l.MinMode, l.MinExact, -1))
    return Limit::Minimum;
  if (l.Maximum && (l.MaxMode == "S" || l.MaxMode == "L") && beyond(*l.Maximum, l.MaxMode, l.MaxExact, +1))
    return Limit::Maximum;
  return Limit::None;
}

BoxLimits LimitsOf(const std::string& numberType, std::optional<double> minimum, const std::string& minMode,
                   std::optional<double> maximum, const std::string& maxMode) {
  return BoxLimits(minimum, minMode, maximum, maxMode, numberType);
}

// The typed number converted to the box's number type (error 6 beyond a whole type's range).
double AsNumberType(double typed, const std::string& type) {
  // The type name is expected in lower case; a name not listed leaves the number unchanged. Limits
  // are compared with the converted value, not with the typed one.
  if (type == "integer") return vb::CInt(typed);
  if (type == "long") return vb::CLng(typed);
  if (type == "single") return vb::CSng(typed);
  return typed;
}

}  // namespace

bool IsAcceptedNumberText(const std::string& text, const std::string& numberType, std::optional<double> minimum,
                          const std::string& minMode, std::optional<double> maximum, const std::string& maxMode) {
  return IsWithinBoxLimits(text, LimitsOf(numberType, minimum, minMode, maximum, maxMode));
}

bool IsWithinBoxLimits(const std::string& text, const BoxLimits& limits) {
  // An empty box passes; missing input is a separate matter with its own text, MissingInputText.
  if (text.empty()) return true;
  if (!IsTypedNumber(text)) return false;
  const std::string type = vb::LCase(limits.Type);
  const bool whole = type == "integer" || type == "long";
  // For a type other than the four known ones a number is enough and the limits are not looked at.
  if (!whole && type != "single" && type != "double") return true;
  try {
    const double v = AsNumberType(TypedValue(text), type);
    return RefusedLimit(v, whole, limits) == Limit::None;
  } catch (const vb::Error&) {
    // A value its type cannot hold counts as refused, although it breaks no limit of the box;
    // BrokenLimit gives 0 for it.
    return false;
  }
}

std::optional<double> AcceptedFoulingNumber(const forms::TextBox& box, const BoxLimits& limits) {
  const std::string text = box.Text();
  // An empty box means fouling 0, whereas nullopt means the entry is not usable; callers have to
  // keep the two apart.
  if (text.empty()) return 0.0;
  double entered = 0;
  try {
    entered = vb::CDbl(text);
  } catch (const vb::Error&) {
    return std::nullopt;
  }
  // CDbl supplies the number and the limit check reads the text on its own, so both have to accept
  // it. The number returned is as entered, not divided by 10000.
  if (!IsWithinBoxLimits(text, limits)) return std::nullopt;
  return entered;
}

// Gives -1 for the minimum and 1 for the maximum. 0 does not mean accepted: it also stands for an
// empty text, a text that is no number and a value beyond its type, so IsWithinBoxLimits has to be
// asked first.
int BrokenLimit(const std::string& text, const BoxLimits& limits) {
  if (text.empty() || !IsTypedNumber(text)) return 0;
  const std::string type = vb::LCase(limits.Type);
  const bool whole = type == "integer" || type == "long";
  if (!whole && type != "single" && type != "double") return 0;
  try {
    switch (RefusedLimit(AsNumberType(TypedValue(text), type), whole, limits)) {
      case Limit::Minimum: return -1;
      case Limit::Maximum: return 1;
      case Limit::None: return 0;
    }
  } catch (const vb::Error&) {
    // beyond its type's range: no limit of the box is the one it breaks
  }
  return 0;
}

void TightenMaximum(BoxLimits& limits, double maximum, const std::string& reason) {
  // Cut downwards to two decimals, so the quoted limit stays inside: 12.347 becomes 12.34. The
  // small addition absorbs binary error: 0.29 * 100 comes out just below 29 and would otherwise be
  // cut to 0.28.
  const double m = std::floor(maximum * 100 + 1e-9) / 100;
  // The box's own limit stays only when it is the tighter one.
  if (limits.Maximum && (limits.MaxMode == "S" || limits.MaxMode == "L") &&
      (*limits.Maximum < m || (*limits.Maximum == m && limits.MaxMode == "S")))
    return;
  // An equal limit in mode "L" is replaced as well, so that the message carries the new reason.
  // MaxExact makes RefusedLimit compare Singles without the rounding to three decimals.
  limits.Maximum = m;
  limits.MaxMode = "L";
  limits.MaxExact = true;
  limits.MaxReason = reason;
}

void TightenMinimum(BoxLimits& limits, double minimum, const std::string& mode, const std::string& reason) {
  // The mirror of TightenMaximum: cut upwards, 3.141 becomes 3.15. The small subtraction keeps
  // 0.07 * 100, which comes out just above 7, from becoming 0.08.
  const double m = std::ceil(minimum * 100 - 1e-9) / 100;
  // At equal values the present limit stays if it is the stricter one, "S" against a new "L". The
  // mode comes from the caller here, while TightenMaximum sets "L".
  if (limits.Minimum && (limits.MinMode == "S" || limits.MinMode == "L") &&
      (*limits.Minimum > m || (*limits.Minimum == m && limits.MinMode == "S" && mode == "L")))
    return;
  limits.Minimum = m;
  limits.MinMode = mode;
  limits.MinExact = true;
  limits.MinReason = reason;
}

namespace {
// A limit's text rounded inwards: when the text, read back as the box reads a typed value, lies
// beyond the limit (5500 kW is 1563.94 tons, which the general form shows as 1564, a value the box
// refuses), the limit is quoted with one decimal more than the text had, cut towards the inside
// (1563.9), and so on, so that the value quoted is one the box takes in every unit system.
std::string InwardLimitText(std::string text, double limit, bool lower) {
  const auto beyond = [&](const std::string& t) {
    try {
      // The same rounding to three decimals as in RefusedLimit, so a quoted text is judged as the
      // box would judge it.
      const double d = vb::Round(TypedValue(t) - limit, 3);
      return lower ? d < 0 : d > 0;
    } catch (const vb::Error&) {
      return false;  // a text the box would not read: quoted as it stands
    }
  };
  if (!beyond(text)) return text;
  if (text.find_first_of("Ee") != std::string::npos) {
    // The scientific form: one significant digit more at each step, cut towards the inside.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(limit))));
    const std::string mantissa = text.substr(0, text.find_first_of("Ee"));
    const int shown = static_cast<int>(std::count_if(mantissa.begin(), mantissa.end(),
                                                     [](unsigned char c) { return std::isdigit(c) != 0; }));
    for (int digits = shown + 1; digits <= shown + 6; ++digits) {
      const double scale = std::pow(10.0, digits - 1 - exponent);
      const double cut = (lower ? std::ceil(limit * scale - 1e-6) : std::floor(limit * scale + 1e-6)) / scale;
      const std::string inward = LimitText(cut);
      if (!beyond(inward)) return inward;
    }
    // After six tries without a text inside the limit, the first text is quoted after all.
    return text;
  }
  const size_t separator = text.find_first_of(".,");
  const int decimals = separator == std::string::npos ? 0 : static_cast<int>(text.size() - separator - 1);
  // For a minimum of 1.2341 shown as "1.23", the first step has three decimals: 1234.1 is raised
  // to 1235 and "1.235" is quoted. The 1e-6 keeps a limit that already ends at this decimal from
  // being moved by one step through binary error.
  for (int k = decimals + 1; k <= decimals + 6; ++k) {
    const double scale = std::pow(10.0, k);
    const double cut = (lower ? std::ceil(limit * scale - 1e-6) : std::floor(limit * scale + 1e-6)) / scale;
    // The pattern has k fixed zeros, so the text keeps the decimals it was cut to.
    const std::string inward = WithUserSeparator(vb::Format(cut, "0." + std::string(static_cast<size_t>(k), '0')));
    if (!beyond(inward)) return inward;
  }
  return text;
}
}  // namespace

std::string QuotedLimitText(const BoxLimits& limits, bool lower) {
  const std::optional<double>& limit = lower ? limits.Minimum : limits.Maximum;
  if (!limit) return {};
  // A limit of the property data is quoted with the two decimals it was cut to, so that the value
  // quoted is one the box takes.
  if (lower ? limits.MinExact : limits.MaxExact) return WithUserSeparator(vb::Format(*limit, "0.00"));
  // A "single" limit starts from the automatic display pattern, the other types from the general
  // text. Both may round outwards, which InwardLimitText corrects.
  if (vb::LCase(limits.Type) == "single")
    return InwardLimitText(FormatForDisplay(static_cast<vb::Single>(*limit), ""), *limit, lower);
  return InwardLimitText(LimitText(*limit), *limit, lower);
}

std::string BoxRangeText(const BoxLimits& limits) {
  const bool lower = limits.Minimum && (limits.MinMode == "S" || limits.MinMode == "L");
  const bool upper = limits.Maximum && (limits.MaxMode == "S" || limits.MaxMode == "L");
  std::string range;
  // Minimum 5 and maximum 10 read "from 5 to 10" in mode "L" on both sides, "above 5 up to 10"
  // with an excluded minimum and "from 5 below 10" with an excluded maximum.
  if (lower) range = (limits.MinMode == "S" ? "above " : "from ") + QuotedLimitText(limits, true);
  if (upper)
    range += std::string(range.empty() ? "" : " ") +
             (limits.MaxMode == "S" ? "below " : (lower && limits.MinMode == "L" ? "to " : "up to ")) +
             QuotedLimitText(limits, false);
  // OutOfTypeRangeText compares with this very text to leave out its second sentence; the two have
  // to be changed together.
  if (range.empty()) return "any number";
  if (!limits.Unit.empty()) range += " " + limits.Unit;
  return range;
}

std::string MissingInputText(const std::string& caption) {
  if (caption.empty()) return "Some input data is missing!";
  return "Some input data is missing: the box \"" + caption + "\" is empty!";
}

std::string MissingInputText(const forms::Control& box) { return MissingInputText(forms::NamingCaption(box)); }

std::string BoxUnitLabel(const forms::Control& box) {
  const std::string& tag = box.Tag;
  // The tag is read as a quantity number of the unit table when it consists of one or two digits.
  // Other tags give no unit, and the length limit keeps std::stoi from overflowing.
  if (tag.empty() || tag.size() > 2 || !std::all_of(tag.begin(), tag.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return {};
  try {
    return ProgramGlobals.UnitTable(ProgramGlobals.ActiveUnitSystem, static_cast<vb::Integer>(std::stoi(tag))).Label;
  } catch (...) {
    return {};  // a quantity the unit tables do not hold
  }
}

std::string FoulingBoxUnit() {
  try {
    // Fouling boxes show the value times 10000, so the unit in front of the label carries the
    // factor 10 to the power -4.
    return "\u00D7 10\u207B\u2074 " + ProgramGlobals.UnitTable(ProgramGlobals.ActiveUnitSystem, UnitQuantity::FoulingFactor).Label;
  } catch (...) {
    return {};  // no unit tables
  }
}

std::string NotANumberText(const std::string& caption, const std::string& text) {
  // With the caption "Flow" and the text 12a the message reads: Flow: "12a" is not a number!
  const std::string what = "\"" + text + "\" is not a number";
  return (caption.empty() ? "The input value " + what : caption + ": " + what) + "!" + vb::kCrLf +
         "Enter a number, or empty the box.";
}

std::string OutOfTypeRangeText(const std::string& caption, const std::string& text, const std::string& numberType,
                               const std::string& boxRange) {
  const std::string type = vb::LCase(numberType);
  // This wording remains for types other than "integer" and "long", whose ranges are not quoted.
  std::string range = "out of range";
  if (type == "integer") range = "not a whole number from -32768 to 32767";
  else if (type == "long") range = "not a whole number from -2147483648 to 2147483647";
  std::string said = (caption.empty() ? "The input value " + text : caption + ": " + text) + " is " + range + "!";
  if (!boxRange.empty() && boxRange != "any number")
    said += std::string(vb::kCrLf) + "The box takes " + boxRange + ": enter a value in that range.";
  return said;
}

std::string RangeMessageText(const std::string& mode, const std::string& bound, const std::string& limit,
                             const std::string& caption, const std::string& unit, const std::string& reason) {
  // Lower-casing lets the modes "S" and "L" of BoxLimits pass straight through; "str" is the
  // length check. For an unknown mode the text is empty, and ShowRangeMessage then beeps without a
  // message.
  const std::string m = vb::LCase(mode);
  const bool lower = vb::LCase(bound) == "min";
  std::string text;
  if (m == "str") text = "You can enter not more than " + limit + " characters";
  else if (m == "s") text = (lower ? "Input value must be higher than " : "Input value must be lower than ") + limit;
  else if (m == "l")
    text = (lower ? "Input value must be higher than or equal to " : "Input value must be lower than or equal to ") + limit;
  else return {};
  // A length counts characters, so a unit would make no sense there.
  if (!unit.empty() && m != "str") text += " " + unit;
  if (!caption.empty()) text += " in the box \"" + caption + "\"";
  if (!reason.empty()) text += " (" + reason + ")";
  if (!caption.empty() || !reason.empty()) text += "!";
  return text;
}

// Gives two texts for one value: Judged, precise enough to be held against the limits, and Shown,
// which the box displays. They differ where the display format rounds.
BoxValueText BoxValueTextOf(vb::Single value, vb::Integer toSystem, vb::Integer quantity, const BoxLimits& limits) {
  vb::Integer flag = 0;
  double shown = UnitCoversion(value, -1, toSystem, quantity, flag);
  const bool fouling = quantity == UnitQuantity::FoulingFactor;
  if (fouling) shown *= 10000.0;
  // Two decimals more than the box shows (the traces of a conversion are absolute: 0.0100037 for
  // 0.01 degC, which offsets temperatures by 273.15 in a Single); six significant digits for a
  // quantity shown in the automatic format.
  const std::string format = fouling ? "0.00" : ProgramGlobals.UnitTable(toSystem, quantity).DisplayFormat;
  const auto point = format.find('.');
  // -1 stands for the automatic format and for patterns with characters other than "0", "." and
  // "#". The pattern "0.0" has one decimal and is judged with three.
  int decimals = -1;
  if (!format.empty() && format.find_first_not_of("0.#") == std::string::npos)
    decimals = (point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1)) + 2;
  double judged = shown;
  // Zero and non-finite values skip the rounding, as they have no usable logarithm. With six
  // significant digits, 1234.567 has the exponent 3, so 5 - 3 = 2 decimals remain and 1234.57 is
  // judged.
  if (std::isfinite(shown) && shown != 0) {
    const int digits =
        decimals >= 0 ? decimals : 5 - static_cast<int>(std::floor(std::log10(std::fabs(shown))));
    const double scale = std::pow(10.0, digits);
    // Very large or very small values can push the scale or the product beyond a double; the value
    // then stays unrounded.
    if (std::isfinite(scale) && std::isfinite(shown * scale)) judged = std::round(shown * scale) / scale;
  }
  BoxValueText t;
  try {
    t.Judged = WithUserSeparator(vb::CStr(vb::CSng(judged)));
  } catch (const vb::Error&) {
    t.Judged = WithUserSeparator(vb::CStr(judged));  // beyond a Single
  }
  try {
    t.Shown = FormatBoxValue(value, toSystem, quantity);
  } catch (const vb::Error&) {
    t.Shown = t.Judged;
  }
  // A display text must not be refused by its own box. With a maximum of 1563.94 and the format
  // "0", the value 1563.9 would show as 1564, which is beyond it, so the more precise text is
  // shown instead.
  if (!IsWithinBoxLimits(t.Shown, limits)) t.Shown = t.Judged;
  return t;
}

bool CheckComputedBoxValue(const forms::TextBox& box, double value, const BoxLimits& limits) {
  // The value itself is judged, not the rounded text the box shows (a capacity of 5 W shows as
  // "0.0" kW), and quoted in its general form.
  std::string shown;
  try {
    shown = WithUserSeparator(vb::CStr(vb::CSng(value)));
  } catch (const vb::Error&) {
    shown = WithUserSeparator(vb::CStr(value));  // beyond a Single
  }
  if (IsWithinBoxLimits(shown, limits)) return true;
  // 0 is possible here when the value is beyond its type; the message then names the range without
  // a reason.
  const int broken = BrokenLimit(shown, limits);
  // Mixing the members with a new empty string makes the conditional yield a temporary, whose life
  // the const reference extends to the end of the function.
  const std::string& reason = broken < 0 ? limits.MinReason : broken > 0 ? limits.MaxReason : std::string();
  const std::string caption = limits.Caption.empty() ? forms::NamingCaption(box) : limits.Caption;
  forms::Beep();
  ShowProgramMessage(msgkind::Notice,
                     "The heat balance of the entries gives " + shown + (limits.Unit.empty() ? "" : " " + limits.Unit) +
                         " in the box \"" + caption + "\", which takes " + BoxRangeText(limits) +
                         (reason.empty() ? "" : " (" + reason + ")") + ": change the entries!",
                     "Warning!");
  return false;
}

bool ShowRangeMessage(const std::string& mode, const std::string& bound, const std::string& limit,
                      const std::string& caption, const std::string& unit, const std::string& reason) {
  forms::Beep();
  const std::string text = RangeMessageText(mode, bound, limit, caption, unit, reason);
  if (!text.empty()) ShowProgramMessage(msgkind::Notice, text, "Warning!");
  // The constant false lets a check return this call directly as its refusal.
  return false;
}

namespace {
// The box's name in its messages: the limits' caption where they give one (a box named by a list
// beside it), else the caption beside the box.
std::string NameOf(const forms::TextBox& box, const BoxLimits& limits) {
  return limits.Caption.empty() ? forms::NamingCaption(box) : limits.Caption;
}

// The common body of CheckTextBoxValue and CheckBoxLimits. True means the focus may leave the box;
// false means a refusal the user has already been told about, so the caller need not add a
// message.
bool CheckBoxText(forms::TextBox& box, const std::string& dataKind, std::optional<double> maxLength,
                  const BoxLimits& limits) {
  const std::string& numberType = limits.Type;
  std::string text;
  try {
    text = box.Text();
  } catch (const vb::Error&) {
    return true;  // a control without text has nothing to refuse
  }
  if (text.empty()) return true;

  const std::string kind = vb::LCase(dataKind);
  if (kind == "numeric") {
    if (!IsTypedNumber(text)) {
      forms::Beep();
      ShowProgramMessage(msgkind::Notice, NotANumberText(NameOf(box, limits), text), "Warning!");
      return false;
    }
    const std::string type = vb::LCase(numberType);
    const bool whole = type == "integer" || type == "long";
    const bool real = type == "single" || type == "double";
    // Without a known number type the text is accepted as typed and is not rewritten.
    if (!whole && !real) return true;

    // The value in the box's type, written back as the program writes numbers.
    double v = 0;
    // The box is rewritten before its limits are judged, so a refused value also appears in the
    // program's notation. The variable text keeps what was typed for the type range message.
    try {
      const double typed = TypedValue(text);
      if (type == "integer") {
        const vb::Integer i = vb::CInt(typed);
        v = i;
        box.SetText(vb::CStr(i));
      } else if (type == "long") {
        const vb::Long l = vb::CLng(typed);
        v = l;
        box.SetText(vb::CStr(l));
      } else if (type == "single") {
        const vb::Single s = vb::CSng(typed);
        v = s;
        box.SetText(WithUserSeparator(vb::CStr(s)));
      } else {
        v = typed;
        box.SetText(WithUserSeparator(vb::CStr(typed)));
      }
    } catch (const vb::Error&) {
      // Beyond the range of its type (more than 32767 for "integer", 3.4E38 for "single").
      forms::Beep();
      ShowProgramMessage(msgkind::Notice, OutOfTypeRangeText(NameOf(box, limits), text, type, BoxRangeText(limits)),
                         "Warning!");
      return false;
    }

    // The box is named only in a refusal: an accepted value costs no search for its caption.
    switch (RefusedLimit(v, whole, limits)) {
      // The limit quoted comes from QuotedLimitText, which rounds inwards; quoting the plain limit
      // could offer a value the box refuses.
      case Limit::Minimum:
        return ShowRangeMessage(limits.MinMode, "min", QuotedLimitText(limits, true), NameOf(box, limits), limits.Unit,
                                limits.MinReason);
      case Limit::Maximum:
        return ShowRangeMessage(limits.MaxMode, "max", QuotedLimitText(limits, false), NameOf(box, limits), limits.Unit,
                                limits.MaxReason);
      case Limit::None: break;
    }
    return true;
  }
  if (kind == "string" && maxLength) {
    // Characters, not bytes: the program keeps text as UTF-8.
    size_t chars = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped: "°C" takes three bytes and
    // counts as two characters.
    for (unsigned char c : text)
      if ((c & 0xC0) != 0x80) ++chars;
    if (static_cast<double>(chars) > *maxLength)
      return ShowRangeMessage("str", "", LimitText(*maxLength), forms::NamingCaption(box));
  }
  return true;
}
}  // namespace

bool CheckTextBoxValue(forms::TextBox& box, const std::string& dataKind, const std::string& numberType,
                       std::optional<double> maxLength, std::optional<double> minimum, const std::string& minMode,
                       std::optional<double> maximum, const std::string& maxMode) {
  return CheckBoxText(box, dataKind, maxLength, LimitsOf(numberType, minimum, minMode, maximum, maxMode));
}

bool CheckBoxLimits(forms::TextBox& box, const BoxLimits& limits) {
  return CheckBoxText(box, "numeric", std::nullopt, limits);
}

bool RecheckSwitchedBoxes(const std::vector<std::pair<forms::TextBox*, BoxLimits>>& boxes) {
  bool all = true;
  for (const auto& [box, limits] : boxes) {
    // The silent test comes first, so accepted boxes are neither rewritten nor reported. A null
    // entry is skipped before its text is read.
    if (box == nullptr || box->Text().empty() || IsWithinBoxLimits(box->Text(), limits)) continue;
    // The loop goes on after a refusal, so the user gets a message for each refused box in one
    // pass.
    CheckBoxLimits(*box, limits);
    all = false;
  }
  return all;
}

bool RecheckTypableBoxes(const forms::ControlArray<forms::TextBox>& boxes,
                         const std::function<BoxLimits(vb::Integer)>& limits) {
  std::vector<std::pair<forms::TextBox*, BoxLimits>> typable;
  // Disabled and locked boxes are left out, because the user could not correct them. The limits
  // are asked for by the control's own index, which need not be its position in the array.
  for (forms::TextBox* b : boxes.Elements())
    if (b->Enabled() && !b->Locked()) typable.emplace_back(b, limits(b->Index()));
  return RecheckSwitchedBoxes(typable);
}

void ReachableWithoutValidation(std::initializer_list<forms::Control*> controls) {
  // Moving the focus to such a control does not raise Validate in the box being left, so it can be
  // reached while that box holds a text it refuses.
  for (forms::Control* c : controls)
    if (c != nullptr) c->CausesValidation = false;
}

bool SuggestFoulingByOutletTemp(vb::Integer boxIndex, const std::string& outletTemperatureText, vb::Single shownFouling,
                                vb::Single temperatureLimit, vb::Single normalFouling, vb::Single raisedFouling,
                                vb::Single& newFouling) {
  // Index 4 is the one box that takes part; the others get no suggestion.
  if (boxIndex != 4) return false;
  try {
    const double t = TypedValue(outletTemperatureText);
    // The box shows the fouling factor times 10000, while both comparison values and newFouling
    // are unscaled: 0.44 shown means 0.000044.
    const double f = static_cast<double>(shownFouling) / 10000.0;
    // With limit 50 and a raised factor of 0.0002, an outlet of 52 and a shown 1.00 (0.0001) lead
    // to the message and newFouling 0.0002. A factor already at or above the raised one is left
    // alone. Rounding keeps Single traces from deciding at the limit.
    if (vb::Round(t - temperatureLimit, 4) >= 0) {
      if (vb::Round(f - raisedFouling, 6) < 0) {
        newFouling = raisedFouling;
        ShowProgramMessage(msgkind::Notice,
                           "If the secondary fluid outlet temperature is higher than " +
                               vb::CStr(vb::Round(temperatureLimit, 2)) + " a fouling factor of " +
                               vb::CStr(vb::Round(newFouling, 6)) + " is suggested!",
                           "Warning!");
        return true;
      }
      return false;
    }
    // Below the limit, a factor equal to the raised one is taken for an earlier suggestion and
    // goes back to the normal one, without a message. Any other value counts as the user's own and
    // stays.
    if (vb::Round(f - raisedFouling, 6) == 0) {
      newFouling = normalFouling;
      return true;
    }
  } catch (const vb::Error&) {
    // An outlet temperature that is not (yet) a number suggests nothing.
  }
  return false;
}

bool CheckFoulingFactor(vb::Single fluidCode, vb::Single fouling, vb::Single suggestedFouling,
                        vb::Single seaWaterFouling, vb::Single& newFouling) {
  try {
    // The exact comparison works because a whole number of this size has an exact Single value.
    if (fluidCode == 10001.0f) {
      // Sea water has a lower bound: a smaller factor is replaced through newFouling and true
      // tells the caller to take it over.
      if (vb::Round(static_cast<double>(fouling) - seaWaterFouling, 10) < 0) {
        newFouling = seaWaterFouling;
        ShowProgramMessage(msgkind::Notice,
                           std::string("By chosing sea water as secondary fluid") + " a fouling factor of " +
                               vb::CStr(vb::Round(newFouling, 6)) + " is suggested!",
                           "Warning!");
        return true;
      }
      return false;
    }
    // Other fluids get a notice about a high factor and nothing more: newFouling stays untouched
    // and the result is false.
    if (vb::Round(static_cast<double>(fouling) - suggestedFouling, 10) > 0)
      ShowProgramMessage(msgkind::Notice,
                         "The secondary fluid fouling factor " + vb::CStr(vb::Round(fouling, 6)) +
                             " is higher than the suggested one " + vb::CStr(vb::Round(suggestedFouling, 6)) +
                             ". Please, be sure that's the correct value!",
                         "Warning!");
  } catch (const vb::Error&) {
  }
  return false;
}

void MarkComputedBox(const forms::ControlArray<forms::TextBox>& boxes, vb::Integer index, vb::Integer concentrationIndex) {
  // The boxes are first opened again, so that the one computed before becomes typable; the new one
  // is closed after the loop, which would otherwise reopen it. The concentration box is left out
  // because SetConcentrationBox decides its state from the fluid.
  for (forms::TextBox* b : boxes.Elements()) {
    if (b->Index() == concentrationIndex) continue;
    b->SetEnabled(true);
    b->SetBackColor(forms::color::WindowBackground);
  }
  boxes(index).SetText("");
  boxes(index).SetEnabled(false);
  boxes(index).SetBackColor(forms::color::ButtonFace);
}

void SetConcentrationBox(const FluidListEntry& fluid, forms::TextBox& box) {
  if (fluid.ConcentrationFlag > 0) {
    box.SetBackColor(forms::color::WindowBackground);
    box.SetEnabled(true);
    // A concentration outside the fluid's range is emptied; a text that is no number stays for the
    // box's own check to name (the fluid list is reached past a box that refuses its text).
    const std::string text = box.Text();
    if (!text.empty() && IsTypedNumber(text)) {
      // If TypedValue fails, v stays infinite, lies above ConcMax and empties the box like other
      // values out of range.
      double v = std::numeric_limits<double>::infinity();  // beyond any number: outside the range
      try {
        v = TypedValue(text);
      } catch (const vb::Error&) {
      }
      if (v < fluid.ConcMin || v > fluid.ConcMax) box.SetText("");
    }
  } else {
    // A fluid without concentration clears the box as well, so no value of the previous fluid
    // stays behind in a closed box.
    box.SetText("");
    box.SetBackColor(forms::color::ButtonFace);
    box.SetEnabled(false);
  }
}

void KeyPressNextField(vb::Integer& keyAscii) {
  if (keyAscii == 13) {
    // The key is consumed before Tab is sent, so Enter has no further effect in the box.
    keyAscii = 0;
    forms::SendKeys("{tab}");
  }
}

void KeyUpMoveField(vb::Integer keyCode) {
  // "+" is Shift in SendKeys notation, so Up goes back one field and Down goes forward. The key
  // code is passed by value and is not consumed here.
  if (keyCode == forms::key::Up) forms::SendKeys("+{tab}");
  else if (keyCode == forms::key::Down) forms::SendKeys("{tab}");
}

void ArrowKeyMovesFromTextBox(const forms::Form& form, vb::Integer& keyCode) {
  if (keyCode != forms::key::Up && keyCode != forms::key::Down) return;
  for (forms::Control* c : form.Controls()) {
    // The arrow is taken over when a text box has the focus; lists and combo boxes keep it for
    // moving through their own entries.
    if (c->TypeName() == "TextBox" && c->HasFocus()) {
      // The direction is read before keyCode is cleared, because the reference is the sole record
      // of the key.
      const bool up = keyCode == forms::key::Up;
      keyCode = 0;
      if (up) SendShiftTab();
      else SendTab();
      return;
    }
  }
}

void SendTab() { forms::SendTab(); }
void SendShiftTab() { forms::SendShiftTab(); }

void SelectAllText(forms::TextBox& box) {
  try {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<vb::Long>(box.Text().size()));
  } catch (const vb::Error&) {
  }
}

void FillCorrectionCombo(forms::ComboBox& combo) {
  // The items are appended without clearing, so a second call on the same combo would list them
  // twice. The list index follows the order written here.
  for (const char* item : {"No corr. (Q/DP)", "Customer setting", "No comm. corr. (Q/DP)", "Gen. corr. on Q"})
    combo.AddItem(item);
}
void FillRefPassesCombo(forms::ComboBox& combo) {
  for (const char* item : {"-", "2", "4", "8"}) combo.AddItem(item);
}
void FillFlowArrangementCombo(forms::ComboBox& combo) {
  for (const char* item : {"Counter-current", "Co-current"}) combo.AddItem(item);
}

void FillComboFromArray(forms::ComboBox& combo, const std::vector<FluidListEntry>& fluids, vb::Integer selectIndex) {
  combo.Clear();
  // The combo is filled in the order of the list, so a combo position is also the index FluidAt
  // and FluidCodeAt expect. Reordering or filtering here would pair names with the wrong codes.
  for (const FluidListEntry& f : fluids) combo.AddItem(f.Name);
  // A negative index leaves the cleared combo without a selection being made here.
  if (selectIndex >= 0) combo.SetListIndex(selectIndex);
}

vb::Integer FindComboIndex(const forms::ComboBox& combo, const std::string& text) {
  if (combo.ListCount() == 0 || text.empty()) return 0;
  const std::string wanted = vb::LCase(text);
  for (vb::Integer i = 0; i < combo.ListCount(); ++i)
    if (vb::LCase(combo.List(i)) == wanted) return i;
  // 0 is also the position of the first item, so the caller cannot tell a match there from no
  // match.
  return 0;
}

void AlignListViewColumns(forms::ListView& listA, forms::ListView& listB) {
  // Columns count from 1, and listA sets how many are visited, so listB needs at least as many.
  // The narrower column takes the wider one's width: 40 and 55 both end at 55.
  for (vb::Integer i = 1; i <= listA.ColumnCount(); ++i) {
    const double a = listA.ColumnWidth(i), b = listB.ColumnWidth(i);
    if (a < b) listA.SetColumnWidth(i, b);
    else if (b < a) listB.SetColumnWidth(i, a);
  }
  listA.Refresh();
  listB.Refresh();
}

// Records the laid-out size, which Fit uses as the lower bound; it has to run before the first Fit
// that is meant to have an effect.
void ResultListSizer::Remember(const forms::ListView& list) {
  width_ = list.Width();
  height_ = list.Height();
}

void ResultListSizer::Fit(const forms::Form& form, forms::ListView& header, forms::ListView& list) const {
  if (width_ <= 0) return;  // not laid out yet
  const double margin = list.Left();
  // The left edge serves as margin on both sides. With left 100 and a remembered width of 5000, a
  // form 8000 wide gives 7800, while one 4000 wide leaves 5000.
  const double width = std::max(width_, form.ScaleWidth() - 2 * margin);
  const double height = std::max(height_, form.ScaleHeight() - list.Top() - margin);
  // The header follows in width alone; position and height stay as they are.
  header.SetWidth(width);
  list.Move(list.Left(), list.Top(), width, height);
}

void MarkResultRows(forms::ListView& list, const ModelResults& results) {
  // Colours as RGB values, red in the low byte.
  constexpr vb::Long kGreen = 0x00FF00, kOrange = 255 + 128 * 256, kRed = 0x0000FF;
  constexpr vb::Integer kMark = 1, kMargin = 2;
  for (vb::Long row = 1; row <= list.ItemCount(); ++row) {
    // List rows count from 1 and are paired with the results from their lower bound on, so the
    // list has to be filled in result order with no more rows than results.
    const vb::Integer level = results(static_cast<vb::Integer>(results.LBound() + row - 1)).ErrLevel;
    // Level -1 gives a green "-", 0 an orange "!!" and other levels a red "?".
    list.SetSubItem(row, kMark, level == -1 ? "-" : level == 0 ? "!!" : "?");
    list.SetSubItemForeColor(row, kMark, level == -1 ? kGreen : level == 0 ? kOrange : kRed);
    list.SetSubItemBold(row, kMark, true);
    list.SetSubItemBold(row, kMargin, true);
    // rfind with position 0 tests the start of the text alone, so a negative margin turns red and
    // a minus further in does not.
    if (list.SubItem(row, kMargin).rfind('-', 0) == 0) list.SetSubItemForeColor(row, kMargin, kRed);
  }
}

bool IsListedResult(const forms::ListView& list, const ModelResults& results, vb::Integer selected) {
  // The selection counts from 0, so position 2 needs at least three rows. Results and list are
  // both tested, since either may be the shorter one.
  return selected >= 0 && selected <= results.UBound() && list.ItemCount() > selected;
}

void FinishResultList(forms::ListView& header, forms::ListView& list, const ModelResults& results,
                      vb::Integer& selected, forms::Label& label) {
  // The order matters: the marks have to be in place before the columns are sized to their texts,
  // and the alignment with the header has to follow the sizing, which would otherwise undo it. The
  // list becomes visible when its layout is done.
  MarkResultRows(list, results);
  AutoSizeListViewColumns(list);
  AlignListViewColumns(header, list);
  list.SetVisible(true);
  if (IsListedResult(list, results, selected)) {
    // List rows count from 1, the selection from 0.
    list.SetSelectedItem(selected + 1);
    label.SetCaption(results(selected).Model);
  } else {
    // A selection left from an earlier, longer result is reset in the caller's variable too, so
    // that IsResultPrintable does not find a stale row.
    selected = -1;
    list.SetSelectedItem(0);
    label.SetCaption("");
  }
}

bool IsResultPrintable(const forms::ListView& list, const ModelResults& results, vb::Integer selected) {
  // The empty list is tested first, so the user is told to calculate rather than to choose from
  // nothing.
  if (list.ItemCount() == 0) {
    ShowProgramMessage(msgkind::Notice, "You must do a calculation before printing!", "WARNING");
    return false;
  }
  if (!IsListedResult(list, results, selected)) {
    ShowProgramMessage(msgkind::Notice, "Choose the model to print in the result list!", "WARNING");
    return false;
  }
  const vb::Integer level = results(selected).ErrLevel;
  // Level 1 is refused in either program version; higher levels are refused unless RDVersion is
  // set. Levels 0 and -1 can be printed.
  if (level == 1 || (level >= 1 && !ProgramGlobals.RDVersion)) {
    ShowProgramMessage(msgkind::Notice, "This result can't be printed: click on the Warning button to see why!",
                       "WARNING");
    return false;
  }
  return true;
}

void ShowResultWarnings(ModelResult& r, const std::function<bool(const std::string&)>& shown) {
  // The codes are turned into texts for these two engine states; with another error, r.Messages is
  // shown as it already stands.
  if (r.EngineErr == 0 || r.EngineErr == kWarningListError) GetMessage(r.MsgCodes, r.Messages);
  // An empty first entry counts as no messages. The allocation test has to come before the size
  // and bounds are read.
  if (!r.Messages.IsAllocated() || r.Messages.Size() == 0 || r.Messages(r.Messages.LBound()).empty()) return;
  std::string text;
  for (vb::Long i = r.Messages.LBound(); i <= r.Messages.UBound(); ++i)
    if (shown(r.Messages(i))) text += r.Messages(i) + vb::kCrLf;
  // The filter may have dropped all the texts, in which case no empty window appears.
  if (!text.empty()) ShowProgramMessage(msgkind::Notice, text, "Warnings about model " + r.Model, "", "", "", "");
}

void SaveResultsCsvFile(forms::Form& form, forms::CommandButton& button, std::string& lastFolder,
                        const std::function<bool(const std::string& target)>& write) {
  // SaveOpenParams is shared state the dialog works from, so it is filled before the call.
  SaveOpenParams.SaveMode = 1;
  SaveOpenParams.FilePattern = "*.csv";
  SaveOpenParams.FileTypeText = "Comma Sep. Value (*.CSV)";
  SaveOpenParams.StartFolder = StripTrailingBackslash(lastFolder);
  const std::string target = ShowSaveOpenDialog();
  // A cancelled dialog leaves lastFolder, the pointer and the button as they were.
  if (target.empty()) return;
  form.SetMousePointer(forms::pointer::Hourglass);
  // The folder is read back from the shared parameters after the dialog and kept with a closing
  // separator, which is stripped again for the next start folder.
  lastFolder = WithTrailingSeparator(SaveOpenParams.StartFolder);
  // A red button while the file is written.
  button.SetBackColor(0x0000FF);
  // Repainted at once, because the write below runs before control returns to the event loop.
  button.Refresh();
  // The outcome is kept so that button and pointer are restored after a failed write too; the
  // confirmation appears after a successful one.
  const bool written = write(target);
  button.SetBackColor(forms::color::ButtonFace);
  button.Refresh();
  form.SetMousePointer(forms::pointer::Default);
  if (written) ShowFileWritten("results file", target, "Save");
}

void SetFormFontName(forms::Form& form, const std::string& fontName) {
  for (forms::Control* c : form.Controls()) {
    try {
      c->SetFontName(fontName);
    } catch (const vb::Error&) {
      // menu entries and timers have no font
    }
  }
}

void UnloadFormsByTag(std::string& keepTag, std::string& keepName) {
  // Works on its own copy of the list, since unloading forms changes the set of loaded ones.
  const auto forms = forms::LoadedForms();
  for (const auto& f : forms) {
    // Tested at each step, because unloading one form may already have taken another with it.
    if (!f->IsLoaded() || f->Tag == keepTag) continue;
    // An empty keepName exempts no form by name; otherwise a form of that name stays open whatever
    // its tag.
    if (keepName.empty() || f->Name() != keepName) f->Unload(forms::unload::FormCode);
  }
}

void CenterFormOnScreen(forms::Form& form) {
  form.SetTop(std::abs(forms::ScreenHeightTwips() - form.Height()) / 2);
  form.SetLeft(std::abs(forms::ScreenWidthTwips() - form.Width()) / 2);
}

void CenterFormInMDI(forms::Form& form, const forms::Form& container) {
  // The container's own position is added, as both windows are placed in the same coordinates.
  form.SetTop(container.Top() + std::abs(container.Height() - form.Height()) / 2);
  form.SetLeft(container.Left() + std::abs(container.Width() - form.Width()) / 2);
}

void CenterFormOverMainWindow(forms::Form& form) {
  // While the main window does not exist or is not loaded, the screen serves as the frame.
  if (const auto& main = FContainer::Instance(); main && main->IsLoaded()) CenterFormInMDI(form, *main);
  else CenterFormOnScreen(form);
}

void InstallFormEventServices() {
  // Errors the forms library catches in event routines go to ShowErrorReport, and its close
  // question is answered by AskToCloseWithUserWork.
  forms::SetEventErrorReporter([](vb::Long number, const std::string& description, const std::string& routine) {
    ShowErrorReport(number, description, routine);
  });
  forms::SetCloseQuestion(AskToCloseWithUserWork);
}

namespace {
// Both parts end in a blank and are completed by "it", "each of them" or a count, in the
// single-window question as well as in the one for several windows.
constexpr const char* kResultsLost = "The entered data and the results shown in ";
constexpr const char* kDataLost = "The data entered in ";
}  // namespace

bool AskToCloseWithUserWork(forms::Form& form) {
  const std::string prompt =
      std::string("Close this window? ") + (form.ShowsResults() ? kResultsLost : kDataLost) + "it will be lost.";
  // "No" is the default button, so a hasty Enter keeps the window and its data.
  return vb::MsgBox(prompt, vb::mb::YesNo + vb::mb::Question + vb::mb::DefaultButton2, "Warning!") == vb::answer::Yes;
}

std::string CloseAllQuestion(size_t open, size_t withWork, size_t withResults) {
  // The counts are forced into the order results <= work <= open, because the unsigned subtraction
  // below would wrap to a huge number otherwise.
  withWork = std::min(withWork, open);
  withResults = std::min(withResults, withWork);
  const size_t dataOnly = withWork - withResults;
  if (open <= 1)
    return std::string("Close the open window? ") + (withResults > 0 ? kResultsLost : kDataLost) + "it will be lost.";
  // "each of them" when the windows named are all the open ones, else how many of them.
  const auto ofThem = [open](size_t n) { return n == open ? std::string("each of them") : std::to_string(n) + " of them"; };
  // Three open windows, all with work and one with results, give "The entered data and the results
  // shown in 1 of them, and the data entered in 2 others, will be lost."
  std::string lost;
  if (dataOnly == 0) lost = kResultsLost + ofThem(withResults);
  else if (withResults == 0) lost = kDataLost + ofThem(dataOnly);
  else
    lost = kResultsLost + std::to_string(withResults) + " of them, and the data entered in " +
           std::to_string(dataOnly) + (dataOnly == 1 ? " other," : " others,");
  return "Close all " + std::to_string(open) + " windows? " + lost + " will be lost.";
}

bool CloseAllWindowsByUser(const std::string& keepTag) {
  size_t open = 0, withWork = 0, withResults = 0;
  for (const auto& f : forms::LoadedForms()) {
    // The same test as in UnloadFormsByTag with an empty name, so the number in the question
    // matches the windows that are closed. A change to one has to be made in the other.
    if (!f->IsLoaded() || f->Tag == keepTag) continue;
    ++open;
    if (!f->HoldsUserWork()) continue;
    ++withWork;
    if (f->ShowsResults()) ++withResults;
  }
  // Without user work the windows close unasked; a refusal returns false before the first one is
  // unloaded.
  if (withWork > 0 && vb::MsgBox(CloseAllQuestion(open, withWork, withResults),
                                 vb::mb::YesNo + vb::mb::Question + vb::mb::DefaultButton2, "Warning!") != vb::answer::Yes)
    return false;
  // UnloadFormsByTag takes non-const references, hence the local copies; the empty name exempts no
  // further form.
  std::string tag = keepTag, name;
  UnloadFormsByTag(tag, name);
  return true;
}

}  // namespace trelm
