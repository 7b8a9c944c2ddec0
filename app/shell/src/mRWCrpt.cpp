#include "mRWCrpt.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <chrono>
#include <ctime>

#include "CrptCodec.h"
#include "mGenericUtility.h"
#include "mMsgFixed.h"
#include "mProgramDataFile.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/msgbox.h"
#include "vb/textfile.h"

namespace trelm {

namespace {

// The reader proper: the lines, or the error that stopped it.
std::vector<std::string> ReadLines(const std::string& path, const std::string& key1, const std::string& key2) {
  std::vector<std::string> raw;
  {
    vb::ScopedFile file(path, vb::OpenMode::Input, vb::Encoding::Bytes);
    while (!vb::Eof(file.Number())) raw.push_back(vb::LineInput(file.Number()));
    file.Close();
  }
  if (raw.empty()) vb::Raise(vb::err::SubscriptOutOfRange);  // an empty file has no line to return
  std::vector<std::string> lines = CrptLineTransform(raw, key1, key2);
  for (std::string& line : lines) line = vb::Latin1ToUtf8(line);
  return lines;
}

std::string CurrentYear() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year + 1900);
}

// CBool of an answer: a number (0 is False) or the words True / False; anything else is error 13.
bool AnswerAsBoolean(const std::string& answer) {
  std::string word;
  for (char c : answer) {
    if (c != ' ') word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (word == "true") return true;
  if (word == "false") return false;
  return vb::CDbl(answer) != 0.0;
}

}  // namespace

void ReadCrptLineFile(const std::string& path, const std::string& key1, const std::string& key2,
                      std::vector<std::string>& lines, std::string& errorCode) {
  errorCode.clear();
  try {
    lines = ReadLines(path, key1, key2);
  } catch (const vb::Error& e) {
    FileErrorToMessageCode(e.Number(), errorCode);
  }
}

namespace {
// The versions whose job files the program reads (data/version.dat, "version;year" per line), or
// nothing after the file has been reported.
std::optional<std::vector<std::string>> ReadVersionList() {
  const std::string path = DataPath("version.dat");
  std::vector<std::string> versions;
  std::string fault;
  try {
    vb::ScopedFile file(path, vb::OpenMode::Input);
    while (!vb::Eof(file.Number()) && fault.empty()) {
      const std::string line = vb::LineInput(file.Number());
      const std::vector<std::string> f = SplitText(line, ";");
      const bool year = f.size() == 2 && f[1].size() == 4 &&
                        std::all_of(f[1].begin(), f[1].end(), [](unsigned char c) { return std::isdigit(c); });
      if (!year || f[0].empty() || !IsPlainDataText(f[0]))
        fault = "line " + std::to_string(versions.size() + 1) + " is no version and year";
      versions.push_back(line);
    }
    file.Close();
  } catch (const vb::Error&) {
    fault = "";
    versions.clear();
  }
  if (fault.empty() && !versions.empty() && !EndsWithLineBreak(path)) fault = "its last line is cut short";
  if (!fault.empty() || versions.empty()) {
    ReportProgramDataFile(path, fault);
    return std::nullopt;
  }
  return versions;
}

// What is wrong with the program information, read: three lines, a name, a version and a year.
std::string ProgramInfoFault(const std::vector<std::string>& lines) {
  if (lines.size() < 3) return "it has " + std::to_string(lines.size()) + " lines, not 3";
  for (size_t i = 0; i < 3; ++i)
    if (lines[i].empty() || !IsPlainDataText(lines[i])) return "line " + std::to_string(i + 1) + " cannot be read";
  if (lines[2].size() != 4 || !std::all_of(lines[2].begin(), lines[2].end(), [](unsigned char c) { return std::isdigit(c); }))
    return "line 3 is no year";
  return {};
}
}  // namespace

void GetPgmInfo() {
  const ScrambleSettings& s = CurrentScrambleSettings();
  const std::string path = DataPath("trelm_rel.dat");
  std::vector<std::string> lines;
  std::string fault;
  try {
    lines = ReadLines(path, s.ProgramInfoKey1, s.ProgramInfoKey2);
    fault = ProgramInfoFault(lines);
  } catch (const vb::Error&) {
    lines.clear();
    fault = " ";
  }
  // The program's own version is one whose job files it reads: a list without it is damaged (or
  // the program information is; reinstalling mends either).
  const auto versions = fault.empty() ? ReadVersionList() : std::nullopt;
  if (fault.empty() && versions &&
      std::find(versions->begin(), versions->end(), lines[1] + ";" + lines[2]) == versions->end())
    ReportProgramDataFile(DataPath("version.dat"), "it does not list this program's version " + lines[1] + " of " +
                                                       lines[2] + ", which trelm_rel.dat names");
  if (!fault.empty()) {
    ReportProgramDataFile(path, fault == " " ? "" : fault);
    lines.clear();
  }
  const std::string defaults[3] = {"PGM XXX", "VER XXX", CurrentYear()};
  for (size_t i = lines.size(); i < 3; ++i) lines.push_back(defaults[i]);
  ProgramGlobals.PgmName = lines[0];
  ProgramGlobals.PgmVersion = lines[1];
  ProgramGlobals.PgmDate = lines[2];
}

void GetVersionType() {
  ProgramGlobals.RDVersion = false;
  const ScrambleSettings& s = CurrentScrambleSettings();
  std::vector<std::string> lines;
  std::string errorCode;
  ReadCrptLineFile(DataPath("trelm_rd.dat"), s.RDSwitchKey1, s.RDSwitchKey2, lines, errorCode);
  if (!errorCode.empty()) return;  // no switch installed: a normal run, nothing shown
  if (lines.empty() || lines[0] != s.RDAccessWord) return;
  const std::string answer = vb::InputBox("R&D Version (0=NO ; 1=YES)?", "Choose version", "1");
  try {
    ProgramGlobals.RDVersion = AnswerAsBoolean(answer);
  } catch (const vb::Error& e) {
    ShowErrorReport(e.Number(), e.Description(), "GetVersionType");
    ProgramGlobals.RDVersion = false;
  }
}

}  // namespace trelm
