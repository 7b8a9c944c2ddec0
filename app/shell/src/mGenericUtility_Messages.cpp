#include "mGenericUtility_Messages.h"

#include <filesystem>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "db/db.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mWriteFailure.h"
#include "mGenericUtility.h"
#include "mPropertyDataRange.h"
#include "mRunLog.h"
#include "mMsgFileWrite.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "shell/SharedRecords.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
constexpr const char* kPlaceholder = "%V";

const std::string& Part(const std::vector<std::string>& parts, size_t i) {
  if (i >= parts.size()) vb::Raise(vb::err::SubscriptOutOfRange);
  return parts[i];
}

// Replaces every run of two blanks by one, in one pass from left to right (three blanks leave two).
std::string CollapseDoubleBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "  ") == 0) {
      out += ' ';
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}
}  // namespace

namespace {
// A number as a message shows it: formatted by the pattern, then through Single and back to general
// text ("12.50" is shown as "12.5").
std::string Shown(vb::Single value, const std::string& pattern) {
  return vb::CStr(vb::CSng(vb::CDbl(FormatForDisplay(value, pattern))));
}

// The decimals a fixed display pattern shows ("0.00": 2; the automatic pattern, empty, as few as 0);
// -1 for a pattern with an exponent, whose digits a fixed number of decimals does not widen.
int PatternDecimals(const std::string& pattern) {
  if (pattern.find_first_of("Ee") != std::string::npos) return -1;
  const size_t point = pattern.find('.');
  if (point == std::string::npos) return 0;
  int n = 0;
  for (size_t i = point + 1; i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#'); ++i) ++n;
  return n;
}

// The most decimals a quote is given to tell a value from its limit: beyond them a Single's digits
// are no longer the value's.
constexpr int kMostQuotedDecimals = 7;
}  // namespace

std::string FillMessageValues(std::string text, const std::vector<std::string>& parts) {
  const vb::Integer quantity = vb::CInt(vb::CDbl(Part(parts, 3)));
  const UnitTableEntry& unit = ProgramGlobals.UnitTable(ProgramGlobals.ActiveUnitSystem, quantity);
  vb::Single converted[2] = {0, 0};
  std::string shown[2];
  bool given = true;
  // A pure number (a correction factor, a count of tubes) has no unit to convert: it is quoted with
  // the digits its check wrote ("0.45", not the table's whole number "0"), and without the "-" the
  // unit tables give it for a label.
  const bool pure = quantity == UnitQuantity::PureNumber;
  for (size_t k = 1; k <= 2; ++k) {
    const vb::Single value = vb::CSng(vb::CDbl(Part(parts, k)));
    given = given && value != vb::NotAvailable;
    vb::Integer flag = 0;
    converted[k - 1] = UnitCoversion(value, -1, ProgramGlobals.ActiveUnitSystem, quantity, flag);
    shown[k - 1] = pure ? vb::CStr(converted[k - 1]) : Shown(converted[k - 1], unit.DisplayFormat);
  }
  const std::string label = unit.Label == "-" ? std::string() : unit.Label;
  // A message that quotes a value and its limit says how they differ (above, below): where the display
  // format rounds them alike ("Condensing temperature 65 °C is above the maximum of 65 °C" for 65.04
  // against 65), both are shown with as many more decimals as tell them apart. A value or a limit
  // not given (NotAvailable) is shown as it stands.
  const size_t first = text.find(kPlaceholder);
  const bool quotesBoth = first != std::string::npos && text.find(kPlaceholder, first + 2) != std::string::npos;
  const int decimals = PatternDecimals(unit.DisplayFormat);
  // Values a few units of a Single's last digit apart are one figure (a check that quotes a value
  // held at its limit): more decimals would only show the rounding of the figures.
  const double apart = std::abs(static_cast<double>(converted[0]) - static_cast<double>(converted[1]));
  const double noise = 4.0 * std::numeric_limits<float>::epsilon() *
                       std::max(std::abs(static_cast<double>(converted[0])), std::abs(static_cast<double>(converted[1])));
  if (!pure && quotesBoth && given && decimals >= 0 && shown[0] == shown[1] && apart > noise) {
    for (int d = decimals + 1; d <= kMostQuotedDecimals; ++d) {
      const std::string pattern = "0." + std::string(static_cast<size_t>(d), '0');
      const std::string value = Shown(converted[0], pattern), limit = Shown(converted[1], pattern);
      if (value == limit) continue;
      shown[0] = value;
      shown[1] = limit;
      break;
    }
  }
  for (const std::string& replacement : shown) {
    const size_t at = text.find(kPlaceholder);
    if (at != std::string::npos) text.replace(at, 2, label.empty() ? replacement : replacement + " " + label);
  }
  return "[" + Part(parts, 0) + "]" + CollapseDoubleBlanks(text);
}

namespace {
thread_local const MessageTextMemo* activeMemo = nullptr;
thread_local bool keptOnly = false;  // no database on this thread: the memo alone answers
}  // namespace

MessageTextMemo::MessageTextMemo() : outer_(activeMemo) { activeMemo = this; }
MessageTextMemo::~MessageTextMemo() { activeMemo = outer_; }

std::optional<std::string> MessageTextMemo::Find(const std::string& code) const {
  const std::string key = vb::UCase(code);
  const std::lock_guard lock(mutex_);
  const auto found = texts_.find(key);
  if (found != texts_.end()) return found->second;
  if (all_) {
    const auto kept = all_->find(key);
    if (kept != all_->end()) return kept->second;
  }
  return std::nullopt;
}

void MessageTextMemo::Keep(const std::string& code, const std::string& text) const {
  std::string key = vb::UCase(code);
  const std::lock_guard lock(mutex_);
  texts_[std::move(key)] = text;
}

void MessageTextMemo::KeepAll() const {
  const std::optional<db::ContentStamp> stamp = db::ContentStamp::Of(ProgramGlobals.DbConnection);
  KeepAll(stamp ? &*stamp : nullptr);
}

void MessageTextMemo::KeepAll(const db::ContentStamp* stamp) const {
  if (!stamp) return;
  const db::ConnectionPtr connection = ProgramGlobals.DbConnection;
  // The table read last, with the stamp of the connection it was read from.
  struct Read {
    std::optional<db::ContentStamp> Stamp;
    std::shared_ptr<const std::map<std::string, std::string>> Texts;
  };
  static std::mutex readMutex;
  static Read last;
  try {
    {
      const std::lock_guard lock(readMutex);
      if (last.Texts && last.Stamp && last.Stamp->Matches(*stamp)) {
        const std::lock_guard own(mutex_);
        all_ = last.Texts;
        return;
      }
    }
    const db::Command command(connection, "Get_AllMessages");
    db::Recordset rs;
    rs.Open(command, db::CursorType::ForwardOnly);
    auto texts = std::make_shared<std::map<std::string, std::string>>();
    for (; !rs.Eof(); rs.MoveNext())
      (*texts)[vb::UCase(rs.Field("Code").ToString())] = rs.Field("Message").ToString();
    {
      const std::lock_guard own(mutex_);
      all_ = texts;
    }
    const std::lock_guard lock(readMutex);
    last = Read{*stamp, std::move(texts)};
  } catch (const vb::Error&) {
    // Left to the lookups of the codes one by one (see the declaration).
  }
}

MessageTextMemo::KeptOnly::KeptOnly(const MessageTextMemo& memo) : outerMemo_(activeMemo), outerKeptOnly_(keptOnly) {
  activeMemo = &memo;
  keptOnly = true;
}
MessageTextMemo::KeptOnly::~KeptOnly() {
  activeMemo = outerMemo_;
  keptOnly = outerKeptOnly_;
}

void GetMessage(std::string& codeList, com::Array<std::string>& messages) {
  if (codeList.empty()) {
    messages = com::Array<std::string>(0, 0);
    return;
  }
  try {
    if (!ProgramGlobals.DbConnection) {
      vb::Raise(db::errnum::ObjectClosed, "Operation is not allowed when the object is closed.");
    }
    db::Command command(ProgramGlobals.DbConnection, "Get_Message");
    if (codeList.back() == '/') codeList.pop_back();
    const std::vector<std::string> entries = SplitText(codeList, "/");
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::vector<std::string> parts = SplitText(entries[i], "_");
      std::optional<std::string> stored = activeMemo ? activeMemo->Find(parts[0]) : std::nullopt;
      if (!stored) {
        if (keptOnly) throw MessageTextNotKept{};
        command.Append({"[CODE?]", db::ParamType::Char, 250, com::Variant(parts[0])});
        db::Recordset rs;
        rs.Open(command, db::CursorType::ForwardOnly);
        rs.MoveFirst();
        stored = rs.Field("Message").ToString();
        command.DeleteParameter(0);
        if (activeMemo) activeMemo->Keep(parts[0], *stored);
      }
      // The text is complete before the list grows: a damaged entry leaves no blank line behind.
      std::string text = FillMessageValues(*stored, parts);
      if (i == 0) {
        messages = com::Array<std::string>(0, 0);
      } else {
        messages.ReDimPreserve(static_cast<int32_t>(i));
      }
      messages(static_cast<int32_t>(i)) = std::move(text);
    }
  } catch (const vb::Error& e) {
    ShowErrorReport(e.Number(), e.Description(), "GetMessage");
  } catch (const std::exception& e) {
    ShowErrorReport(51, e.what(), "GetMessage");
  }
}

namespace {
// The property data file as last reported damaged or missing (its path, size and time of change):
// a window's every engine call then fails the same way, and the user is told once.
std::string gReportedDataFileState;

std::string DataFileState() {
  const std::string path = PropertyDataFile();
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  const auto time = std::filesystem::last_write_time(path, ec);
  return path + '|' + (ec ? std::string("-") : std::to_string(size) + '|' + std::to_string(time.time_since_epoch().count()));
}
}  // namespace

namespace {
// The engine's text with its line ends as blanks, for one line of the run log.
std::string OnOneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}
}  // namespace

std::string EngineStopText(vb::Long errorNumber, const std::string& errorText, const std::string& subject) {
  if (IsPropertyDataFileError(errorNumber)) return PropertyDataFileText();
  st::EngineWriteFailure failure;
  // A result file the engine could not write: said as every save of the program says it.
  if (st::EngineWriteFailureOf(errorNumber, errorText, failure))
    return FileWriteErrorText(failure.error, failure.file);
  if (errorNumber == st::kPhysPropFluidNotSet)
    return subject +
           " stopped: the property data were asked before a refrigerant or secondary fluid was chosen. Choose the "
           "fluids again and repeat the calculation.";
  if (errorNumber == st::kPhysPropInvalidProperty || errorText.find("[VORTAX") != std::string::npos)
    return subject +
           " stopped: the refrigerant or the secondary fluid reached a state beyond the property data (as a pressure "
           "drop far too large for the nozzles or the flow entered takes it there). Check the entries.";
  if (errorNumber == vb::err::Overflow || errorNumber == vb::err::DivisionByZero)
    return subject +
           " stopped: with the entries given a quantity of the calculation became too large or undefined (as with a "
           "flow, a capacity or a fouling factor far from any plant's). Check the entries.";
  return subject + " could not be completed with the entries given. Check the entries.";
}

bool ReportEngineError(vb::Long errorNumber, const std::string& errorText, bool show) {
  if (errorNumber == 0) return false;
  if (!show) return true;
  std::vector<std::string> lines;
  if (IsPropertyDataFileError(errorNumber)) {
    // Said once in words for the file as it is; repeats go to the run log only.
    const std::string state = DataFileState();
    if (state == gReportedDataFileState) {
      WriteLogLine("ReportEngineError", std::to_string(errorNumber) + "_" + errorText);
      return true;
    }
    gReportedDataFileState = state;
    ShowProgramMessage(msgkind::Critical, PropertyDataFileText(), "Warning!");
    return true;
  }
  if (errorNumber == kWarningListError) {
    std::string list = errorText;
    com::Array<std::string> messages;
    GetMessage(list, messages);
    if (messages.IsAllocated())
      for (const std::string& m : messages.Elements()) lines.push_back(m);
  } else {
    WriteLogLine("ReportEngineError", std::to_string(errorNumber) + "_" + OnOneLine(errorText));
    lines.push_back(EngineStopText(errorNumber, errorText, "The calculation"));
  }
  std::string text;
  for (const std::string& l : lines) text += l + kCrLf;
  ShowProgramMessage(msgkind::Critical, text, "Warning!");
  return true;
}

std::string GetTranslatedMessage(const std::vector<std::string>& entries, const LabelLookup& dictionary,
                                 const std::string& code) {
  try {
    if (entries.empty()) vb::Raise(vb::err::SubscriptOutOfRange);
    size_t chosen = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].find(code) != std::string::npos) {
        chosen = i;
        break;
      }
    }
    const std::vector<std::string> parts = SplitText(entries[chosen], "_");
    const std::string text = dictionary ? dictionary(code).value_or("") : "";
    return FillMessageValues(text, parts);
  } catch (const vb::Error& e) {
    ShowErrorReport(e.Number(), e.Description(), "GetTranslatedMessage", "Error: ");
  } catch (const std::exception& e) {
    ShowErrorReport(51, e.what(), "GetTranslatedMessage", "Error: ");
  }
  return "";
}

std::string GetTranslatedMessage(const std::vector<std::string>& entries,
                                 const std::map<std::string, std::string>& dictionary, const std::string& code) {
  return GetTranslatedMessage(
      entries,
      [&dictionary](const std::string& key) -> std::optional<std::string> {
        const auto it = dictionary.find(key);
        if (it == dictionary.end()) return std::nullopt;
        return it->second;
      },
      code);
}

}  // namespace trelm
