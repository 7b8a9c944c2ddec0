/*
 * Reads, writes, checks and resets the check-value files, and defines the editor pages for
 * condenser, evaporator and heat pump. A page ties each box to a file slot, a display factor and a
 * range, and names the pairs of boxes that must be in order. The same page judges values from a
 * file (CheckValueFault) and text typed in an editor (RefusedCheckValueBox), so a changed range
 * applies to both. File values are multiplied by the display factor before they are judged, while
 * typed values are in display units already.
 */
#include "mCheckValueFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "mDataCrpt.h"
#include "mGenericUtility.h"
#include "mMsgFixed.h"
#include "mProgramDataFile.h"
#include "forms/application.h"
#include "vb/text.h"
#include "forms/controls.h"
#include "mStartupData.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {
namespace fs = std::filesystem;

// Strips blanks and tabs at both ends; a line break stays and makes the number check refuse the
// text.
std::string Trimmed(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return text.substr(b, e - b);
}

// The value of one file line; error 13 (or 9 without a comma) naming the line.
vb::Single LineValue(const std::string& line, std::size_t position, const std::string& path) {
  // The value is the part between the first and the second comma: "3,0.5" gives 0.5, but "3,0,5"
  // gives 0. A decimal comma would therefore cut a value short without an error, which is why the
  // file text has to use a point.
  const std::vector<std::string> parts = SplitText(line, ",");
  try {
    if (parts.size() < 2) vb::Raise(vb::err::SubscriptOutOfRange);
    return vb::CSng(ReadDataNumber(parts[1]));
  } catch (const vb::Error& e) {
    vb::Raise(e.Number(), e.Description() + ": line " + std::to_string(position + 1) + " of " + path);
  }
}
}  // namespace

// Walks once over sign, digits, one separator, more digits and an exponent, and accepts the text
// if the walk ends exactly at its end. "5." and ",5" pass. "1,234.5" fails because the walk stops
// at the second separator, so thousands separators are refused.
bool IsCheckValueNumber(const std::string& raw) {
  const std::string text = Trimmed(raw);
  size_t i = 0, digits = 0;
  const auto isDigit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (isDigit(i)) ++i, ++digits;
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    ++i;
    while (isDigit(i)) ++i, ++digits;
  }
  // A sign or separator alone has no digit and is refused, as is an empty text.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // An exponent letter needs at least one digit after it: "1e" and "1e+" are refused.
    if (!isDigit(i)) return false;
    while (isDigit(i)) ++i;
  }
  return i == text.size();
}

vb::Single CheckValueBoxNumber(const std::string& text) {
  if (!IsCheckValueNumber(text)) vb::Raise(vb::err::TypeMismatch);
  // Either separator, as the run time's conversion reads the locale's.
  const std::string separator(1, vb::DecimalSeparator());
  // The check above lets through one separator at most, so turning both kinds into the locale's
  // cannot leave two in the text. The check covers the form of the number, not its size.
  return vb::CSng(vb::CDbl(ReplaceAll(ReplaceAll(Trimmed(text), ",", separator), ".", separator)));
}

// Turns the locale's separator back into a point, since a comma would end the value when the line
// is split again.
std::string CheckValueFileText(vb::Single value) {
  return ReplaceAll(vb::CStr(value), std::string(1, vb::DecimalSeparator()), ".");
}

bool ReadCheckValueFile(const std::string& path, std::vector<vb::Single>& values) {
  std::vector<std::string> lines;
  vb::Integer failed = 0;
  ReadCrptDataFile(path, lines, failed);
  if (failed != 0) return false;
  // The values are collected apart and moved out only after the last line has parsed, so the
  // caller's vector is unchanged when this returns false.
  std::vector<vb::Single> read(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    try {
      read[i] = LineValue(lines[i], i, path);
    } catch (const vb::Error&) {
      // The error of LineValue ends here: the damaged line is reported and the caller gets false.
      // Line count and ranges are not judged in this function; that is the work of
      // CheckValueFault.
      ReportProgramDataFile(path, "line " + std::to_string(i + 1) + " holds no number");
      return false;
    }
  }
  values = std::move(read);
  return true;
}

bool WriteCheckValueFile(const std::string& path, const std::vector<std::string>& valueTexts) {
  std::vector<std::string> lines(valueTexts.size());
  // The texts go in as they are, without a check. They should come from CheckValueFileText or have
  // the same form, as a decimal comma would be read back as the end of the value.
  for (size_t k = 0; k < valueTexts.size(); ++k) lines[k] = std::to_string(k) + "," + valueTexts[k];
  vb::Integer failed = 0;
  WriteCrptDataFile(path, lines, failed);
  return failed == 0;
}

// Works in a fixed order: read the factory copy, parse it, judge it by the page, offer it to
// accept, count its lines, and write last. Each step before the write can stop the reset, and the
// working file has not been touched by then.
bool ResetCheckValueFile(const std::string& defaultPath, const std::string& workingPath, std::size_t minLines,
                         const std::function<void(std::size_t, vb::Single)>& accept, const CheckValuePage* page) {
  const fs::path source = defaultPath;
  const fs::path target = workingPath;
  std::error_code ec;
  // The form with an error code does not throw: a path that cannot be queried counts as no regular
  // file and is reported like a missing one.
  if (!fs::is_regular_file(source, ec)) {
    ReportProgramDataFile(source.string());
    return false;
  }
  // The factory copy must read as a check-value file before it replaces the working one.
  std::vector<std::string> lines;
  vb::Integer failed = 0;
  ReadCrptDataFile(source.string(), lines, failed);
  if (failed != 0) return false;  // reported by the reader
  std::vector<vb::Single> values(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    try {
      values[i] = LineValue(lines[i], i, source.string());
    } catch (const vb::Error&) {
      ReportProgramDataFile(source.string(), "line " + std::to_string(i + 1) + " holds no number");
      return false;
    }
  }
  // Without a page the ranges and pairs are not judged, and just the parse, accept and the minimum
  // line count decide.
  if (page) {
    const std::string fault = CheckValueFault(*page, values);
    if (!fault.empty()) {
      ReportProgramDataFile(source.string(), fault);
      return false;
    }
  }
  // An empty accept ends the loop at once. The line count is checked after this loop, so accept
  // can have seen all values of a copy that is then refused as too short; it should judge a value,
  // not store it for good.
  for (size_t i = 0; i < lines.size() && accept; ++i) {
    try {
      accept(i, values[i]);
    } catch (const vb::Error& e) {
      vb::Raise(e.Number(), e.Description() + ": line " + std::to_string(i + 1) + " of " + source.string());
    }
  }
  if (lines.size() < minLines) {
    ReportProgramDataFile(source.string(), "it has " + std::to_string(lines.size()) + " lines, not " +
                                               std::to_string(minLines));
    return false;
  }
  // The lines read and judged above are what takes the working file's place, written as Save writes
  // it: through the one replace routine (whole or not at all, never through a link or into another
  // file), a failure said by the writer in the words of every failed save.
  WriteCrptDataFile(target.string(), lines, failed);
  return failed == 0;
}

}  // namespace trelm

namespace trelm {

namespace {
// A range in the units the box shows: "L" takes the limit itself, "S" refuses it.
BoxLimits Range(double minimum, const char* minMode, double maximum, const char* maxMode, const char* unit,
                const char* type = "single") {
  // The limits are in display units, not in those of the file. A fouling limit of 50 stands for a
  // slot value of 0.005, because the box shows the slot times 10000.
  BoxLimits l(minimum, minMode, maximum, maxMode, type);
  l.Unit = unit;
  return l;
}

// The default factor of 1 means that the box shows the slot value unchanged.
CheckValueBox Box(int slot, const char* caption, BoxLimits limits, double shown = 1.0) {
  return {slot, caption, shown, std::move(limits)};
}

// The ranges are those in which the ratings still mean something: a fouling factor up to
// 0.005 m2K/W (shown times 10000), tolerances above 0 and at most a tenth of what they measure, the
// condensing temperatures of the fluid lists (-20 to 100 degC), the evaporating ones (-60 to 30 degC),
// vapour velocities up to 50 m/s, factors of a difference above 0 and at most 1.
const BoxLimits kFouling = Range(0, "L", 50, "L", "m2K/W * 10000");
// "S" at 0 and "L" at 10 mean that 0 is refused and 10 accepted. A tolerance of 0 would ask an
// iteration for an exact match.
const BoxLimits kTolerancePercent = Range(0, "S", 10, "L", "%");
const BoxLimits kToleranceK = Range(0, "S", 1, "L", "K");
const BoxLimits kFactor = Range(0, "S", 1, "L", "");
const BoxLimits kCondensingDew = Range(-20, "L", 100, "L", "\u00B0C");
const BoxLimits kEvaporatingDew = Range(-60, "L", 30, "L", "\u00B0C");
const BoxLimits kVapourInlet = Range(0, "L", 200, "L", "\u00B0C");
const BoxLimits kVelocity = Range(0, "L", 50, "L", "m/s");
const BoxLimits kDifference = Range(0, "S", 100, "L", "K");
// The type "integer" makes Within refuse a fraction such as 5.5, even inside 1 to 100.
const BoxLimits kIntervals = Range(1, "L", 100, "L", "", "integer");

// The condensers' vapour inlet against their dew temperature.
constexpr const char* kVapourEntersAboveDew =
    "the vapour enters at its dew temperature or above it, so that with the highest inlet temperature below the "
    "lowest dew temperature no entry could be rated";

// Judges one value in display units. A limit that is not set is skipped.
bool Within(double v, const BoxLimits& l) {
  // A trace of the Single a value went through (0.000043 * 10000) is no step beyond a limit.
  const double eps = 1e-6 * std::max(1.0, std::abs(v));
  // The allowance grows with the value: against a maximum of 50 it is about 0.00005, so 50.00004
  // passes and 50.0001 does not. For values below 1 in size it stays at 0.000001.
  if (l.Minimum && l.MinMode == "L" && v < *l.Minimum - eps) return false;
  if (l.Minimum && l.MinMode == "S" && v <= *l.Minimum + eps * 0) return false;
  if (l.Maximum && l.MaxMode == "L" && v > *l.Maximum + eps) return false;
  if (l.Maximum && l.MaxMode == "S" && v >= *l.Maximum) return false;
  if (l.Type == "integer" && v != std::floor(v)) return false;
  // NaN makes each limit comparison false and would slip past them, so the last test has to refuse
  // it. The same test stops an infinite value where a side has no limit.
  return std::isfinite(v);
}

std::string Quoted(const std::string& caption) { return "\"" + caption + "\""; }

// The refusal of an ordered pair: both boxes with their values, and why they cannot stand together.
std::string OutOfOrderText(const CheckValuePage& page, const OrderedCheckValues& o, double low, double high) {
  const CheckValueBox& l = page.Boxes[static_cast<size_t>(o.Low)];
  const CheckValueBox& h = page.Boxes[static_cast<size_t>(o.High)];
  const auto value = [](double v, const BoxLimits& limits) {
    // Going back to Single keeps the digits that appear when a Single is widened to double out of
    // the message: 0.1 reads as 0.1, not as 0.10000000149.
    return vb::CStr(vb::CSng(v)) + (limits.Unit.empty() ? "" : " " + limits.Unit);
  };
  return "The value in the box " + Quoted(h.Caption) + " (" + value(high, h.Limits) + ") is below the value in the box " +
         Quoted(l.Caption) + " (" + value(low, l.Limits) + "): " + o.Why + "!";
}

// The same of a file's values, as the start names a damaged file: the boxes by their lines.
std::string OutOfOrderFileText(const CheckValuePage& page, const OrderedCheckValues& o, double low, double high) {
  const CheckValueBox& l = page.Boxes[static_cast<size_t>(o.Low)];
  const CheckValueBox& h = page.Boxes[static_cast<size_t>(o.High)];
  return Quoted(h.Caption) + " (line " + std::to_string(h.Slot + 1) + ", " + vb::CStr(vb::CSng(high)) + ") is below " +
         Quoted(l.Caption) + " (line " + std::to_string(l.Slot + 1) + ", " + vb::CStr(vb::CSng(low)) + "): " + o.Why;
}
}  // namespace

// Built at the first call and shared afterwards. The pairs are positions in the box list, not
// slots: here position 3 is slot 7 and position 5 is slot 10. Adding or removing a box in the
// middle shifts the positions after it, and the pairs must be changed with it.
const CheckValuePage& CondenserCheckValuePage() {
  static const CheckValuePage page{
      "cchk.dat",
      {Box(0, "Min brine Reynolds", Range(0, "L", 1000000, "L", "")),
       Box(5, "Min internal fouling * 10000 (m2K/W)", kFouling, 10000.0),
       Box(6, "Max internal fouling * 10000 (m2K/W)", kFouling, 10000.0),
       Box(7, "Min dew condensing temp. (\u00B0C)", kCondensingDew),
       Box(8, "Max dew condensing temp. (\u00B0C)", kCondensingDew),
       Box(10, "Max inlet vapor temperature (\u00B0C)", kVapourInlet),
       Box(11, "Factor to set max DTsubc", kFactor),
       Box(12, "Tol. on cycle for get rTdew (%)", kTolerancePercent),
       Box(13, "Tol. on calculated wTu (\u00B0C)", kToleranceK),
       Box(14, "Tol. on cycle on wall temp. (\u00B0C)", kToleranceK),
       Box(15, "Reduction factor of Pdesign", kFactor)},
      {{1, 2}, {3, 4}},
      22,
      {{3, 5, kVapourEntersAboveDew}}};
  return page;
}

// Slot 9 has no box, so from position 9 on the slot is one higher than the position: the pair {9,
// 10} is slots 10 and 11, the dew temperatures.
const CheckValuePage& EvaporatorCheckValuePage() {
  static const CheckValuePage page{
      "echk.dat",
      {Box(0, "Min ext. fouling * 10000 (m2K/W)", kFouling, 10000.0),
       Box(1, "Max ext. fouling * 10000 (m2K/W)", kFouling, 10000.0),
       Box(2, "Tol. on cycle for get rTdew (%)", kTolerancePercent),
       Box(3, "Tol. on calculated wTu (\u00B0C)", kToleranceK),
       Box(4, "Tol. on cycle on wall temp. (\u00B0C)", kToleranceK),
       Box(5, "N. intervals to calc. mean alfaI", kIntervals),
       Box(6, "Min vapor velocity inside tubes (m/s)", kVelocity),
       Box(7, "Max vapor velocity inside tubes (m/s)", Range(0, "S", 50, "L", "m/s")),
       Box(8, "Factor to set max DTsuph", kFactor),
       Box(10, "Min dew evap. temperature (\u00B0C)", kEvaporatingDew),
       Box(11, "Max dew evap. temperature (\u00B0C)", kEvaporatingDew),
       Box(12, "Max difference wTu-Tedew (\u00B0C)", kDifference),
       Box(13, "Wall temp. for LT config. (\u00B0C)", kEvaporatingDew),
       Box(14, "Min wall temperature (\u00B0C)", kEvaporatingDew),
       Box(15, "Max difference wTi-Tedew (\u00B0C)", kDifference),
       Box(16, "Max superheating DT (\u00B0C)", kDifference)},
      {{0, 1}, {6, 7}, {9, 10}},
      20};
  return page;
}

// Slots 8 and 9 have no box, so position 8 is slot 10 and position 11 is slot 13. The ordered pair
// therefore compares the highest inlet temperature with the lowest dew temperature, as on the
// condenser page.
const CheckValuePage& HeatPumpCheckValuePage() {
  static const CheckValuePage page{
      "hchk.dat",
      {Box(0, "Min ext. fouling * 10000 (m2K/W)", kFouling, 10000.0),
       Box(1, "Max ext. fouling * 10000 (m2K/W)", kFouling, 10000.0),
       Box(2, "Tol. on cycle for get rTdew (%)", kTolerancePercent),
       Box(3, "Tol. on calculated wTu (\u00B0C)", kToleranceK),
       Box(4, "Tol. on cycle on wall temp. (\u00B0C)", kToleranceK),
       Box(5, "N. intervals to calc. mean alfaI", kIntervals),
       Box(6, "Min vapor velocity inside tubes (m/s)", kVelocity),
       Box(7, "Max vapor velocity inside tubes (m/s)", Range(0, "S", 50, "L", "m/s")),
       Box(10, "Min dew cond. temperature (\u00B0C)", kCondensingDew),
       Box(11, "Max dew cond. temperature (\u00B0C)", kCondensingDew),
       Box(12, "Max difference Tcdew-wTu (\u00B0C)", kDifference),
       Box(13, "Max inlet vapor temp. (\u00B0C)", kVapourInlet),
       Box(14, "Max difference Tcdew-wTi (\u00B0C)", kDifference)},
      {{0, 1}, {6, 7}, {8, 9}},
      20,
      {{8, 11, kVapourEntersAboveDew}}};
  return page;
}

// The pointer leads into the page's own list and is valid as long as that list is unchanged. On
// the condenser page slot 5 gives the box at position 1 and slot 1 gives nullptr.
const CheckValueBox* CheckValueBoxOfSlot(const CheckValuePage& page, int slot) {
  for (const CheckValueBox& b : page.Boxes)
    if (b.Slot == slot) return &b;
  return nullptr;
}

// Returns the first fault found, in the order line count, ranges, minimum and maximum, ordered
// pairs. Slots without a box are not judged, and extra lines are no fault.
std::string CheckValueFault(const CheckValuePage& page, const std::vector<vb::Single>& values) {
  // This must come first: the slots index the values below without a further check, so Lines has
  // to be greater than the highest slot of the page.
  if (values.size() < page.Lines)
    return "it has " + std::to_string(values.size()) + " lines, not " + std::to_string(page.Lines);
  std::vector<double> shown(page.Boxes.size());
  for (size_t i = 0; i < page.Boxes.size(); ++i) {
    const CheckValueBox& b = page.Boxes[i];
    // The pairs below compare these display values, so a fouling pair is compared after both sides
    // were multiplied by 10000.
    shown[i] = static_cast<double>(values[static_cast<size_t>(b.Slot)]) * b.Shown;
    if (!Within(shown[i], b.Limits))
      return Quoted(b.Caption) + " (line " + std::to_string(b.Slot + 1) + ") is not " + BoxRangeText(b.Limits);
  }
  for (const auto& [lo, hi] : page.MinMax)
    if (shown[static_cast<size_t>(lo)] > shown[static_cast<size_t>(hi)] + 1e-9)
      return Quoted(page.Boxes[static_cast<size_t>(lo)].Caption) + " is above " +
             Quoted(page.Boxes[static_cast<size_t>(hi)].Caption);
  for (const OrderedCheckValues& o : page.Ordered) {
    const double low = shown[static_cast<size_t>(o.Low)], high = shown[static_cast<size_t>(o.High)];
    if (high < low - 1e-9) return OutOfOrderFileText(page, o, low, high);
  }
  return {};
}

// Checks the boxes one by one first and the pairs afterwards, and stops at the first refusal, so
// the user gets one message at a time.
int RefusedCheckValueBox(const CheckValuePage& page, const std::function<forms::TextBox*(int)>& boxOf) {
  std::vector<std::optional<double>> typed(page.Boxes.size());
  for (size_t i = 0; i < page.Boxes.size(); ++i) {
    forms::TextBox* box = boxOf(static_cast<int>(i));
    // A box that is not shown leaves its entry in typed empty, and the pairs it belongs to are
    // then skipped.
    if (box == nullptr) continue;
    BoxLimits limits = page.Boxes[i].Limits;
    // The caption is set on a copy, because the page is shared and constant.
    limits.Caption = page.Boxes[i].Caption;
    // An empty box is caught before the range check so that the user is told of missing input.
    if (Trimmed(box->Text()).empty()) {
      forms::Beep();
      ShowProgramMessage(msgkind::Notice, MissingInputText(limits.Caption), "Warning!");
      return static_cast<int>(i);
    }
    // The forms' own path: the not-a-number sentence, a number beyond its type, the range quoted.
    if (!CheckBoxLimits(*box, limits)) return static_cast<int>(i);
    // The number is kept as shown, without dividing by the display factor. The pairs are compared
    // in these units; a caller that stores the value in its slot has to undo the factor.
    typed[i] = CheckValueBoxNumber(box->Text());
  }
  for (const auto& [lo, hi] : page.MinMax) {
    const auto& a = typed[static_cast<size_t>(lo)];
    const auto& b = typed[static_cast<size_t>(hi)];
    // Equal minimum and maximum are accepted.
    if (!a || !b || *a <= *b) continue;
    forms::Beep();
    const std::string& minimum = page.Boxes[static_cast<size_t>(lo)].Caption;
    const std::string& maximum = page.Boxes[static_cast<size_t>(hi)].Caption;
    ShowProgramMessage(msgkind::Notice,
                       "The minimum in the box " + Quoted(minimum) + " (" + vb::CStr(vb::CSng(*a)) + ") is above the maximum in the box " +
                           Quoted(maximum) + " (" + vb::CStr(vb::CSng(*b)) + ")!" + vb::kCrLf +
                           "Enter a minimum not above its maximum.",
                       "Warning!");
    // For a minimum above its maximum the position returned is that of the minimum box, which the
    // message names first.
    return lo;
  }
  for (const OrderedCheckValues& o : page.Ordered) {
    const auto& low = typed[static_cast<size_t>(o.Low)];
    const auto& high = typed[static_cast<size_t>(o.High)];
    if (!low || !high || *high >= *low) continue;
    forms::Beep();
    ShowProgramMessage(msgkind::Notice,
                       OutOfOrderText(page, o, *low, *high) + vb::kCrLf + "Enter a value in the box " +
                           Quoted(page.Boxes[static_cast<size_t>(o.High)].Caption) + " not below the one in the box " +
                           Quoted(page.Boxes[static_cast<size_t>(o.Low)].Caption) + ".",
                       "Warning!");
    // Here the position of the higher box is returned, since the message asks the user to change
    // that one.
    return o.High;
  }
  return -1;
}

}  // namespace trelm
