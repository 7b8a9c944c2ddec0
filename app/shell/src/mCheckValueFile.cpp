#include "mCheckValueFile.h"

#include <filesystem>
#include <system_error>

#include "mDataCrpt.h"
#include "mGenericUtility.h"
#include "mStartupData.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {
namespace fs = std::filesystem;

std::string Trimmed(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return text.substr(b, e - b);
}

// The value of one file line; error 13 (or 9 without a comma) naming the line.
vb::Single LineValue(const std::string& line, std::size_t position, const std::string& path) {
  const std::vector<std::string> parts = SplitText(line, ",");
  try {
    if (parts.size() < 2) vb::Raise(vb::err::SubscriptOutOfRange);
    return vb::CSng(ReadDataNumber(parts[1]));
  } catch (const vb::Error& e) {
    vb::Raise(e.Number(), e.Description() + ": line " + std::to_string(position + 1) + " of " + path);
  }
}
}  // namespace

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
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!isDigit(i)) return false;
    while (isDigit(i)) ++i;
  }
  return i == text.size();
}

vb::Single CheckValueBoxNumber(const std::string& text) {
  if (!IsCheckValueNumber(text)) vb::Raise(vb::err::TypeMismatch);
  // Either separator, as the run time's conversion reads the locale's.
  const std::string separator(1, vb::DecimalSeparator());
  return vb::CSng(vb::CDbl(ReplaceAll(ReplaceAll(Trimmed(text), ",", separator), ".", separator)));
}

std::string CheckValueFileText(vb::Single value) {
  return ReplaceAll(vb::CStr(value), std::string(1, vb::DecimalSeparator()), ".");
}

bool ReadCheckValueFile(const std::string& path, std::vector<vb::Single>& values) {
  std::vector<std::string> lines;
  vb::Integer failed = 0;
  ReadCrptDataFile(path, lines, failed);
  if (failed != 0) return false;
  std::vector<vb::Single> read(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) read[i] = LineValue(lines[i], i, path);
  values = std::move(read);
  return true;
}

bool WriteCheckValueFile(const std::string& path, const std::vector<std::string>& valueTexts) {
  std::vector<std::string> lines(valueTexts.size());
  for (size_t k = 0; k < valueTexts.size(); ++k) lines[k] = std::to_string(k) + "," + valueTexts[k];
  vb::Integer failed = 0;
  WriteCrptDataFile(path, lines, failed);
  return failed == 0;
}

bool ResetCheckValueFile(const std::string& defaultPath, const std::string& workingPath, std::size_t minLines,
                         const std::function<void(std::size_t, vb::Single)>& accept) {
  const fs::path source = defaultPath;
  const fs::path target = workingPath;
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) vb::Raise(vb::err::FileNotFound, "File not found: " + source.string());
  // The factory copy must read as a check-value file before it replaces the working one.
  std::vector<std::string> lines;
  vb::Integer failed = 0;
  ReadCrptDataFile(source.string(), lines, failed);
  if (failed != 0) return false;  // reported by the reader
  for (size_t i = 0; i < lines.size(); ++i) {
    const vb::Single value = LineValue(lines[i], i, source.string());
    if (!accept) continue;
    try {
      accept(i, value);
    } catch (const vb::Error& e) {
      vb::Raise(e.Number(), e.Description() + ": line " + std::to_string(i + 1) + " of " + source.string());
    }
  }
  if (lines.size() < minLines)
    vb::Raise(vb::err::SubscriptOutOfRange, "Subscript out of range: " + source.string() + " has only " +
                                                std::to_string(lines.size()) + " lines");
  // Copied beside the target and moved over it whole.
  const fs::path temporary = target.parent_path() / ("~" + target.filename().string() + ".tmp");
  fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    vb::Raise(75, "Path/File access error: " + target.string() + " (" + ec.message() + ")");
  }
  return true;
}

}  // namespace trelm
