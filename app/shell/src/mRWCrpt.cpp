#include "mRWCrpt.h"

#include <cctype>
#include <chrono>
#include <ctime>

#include "CrptCodec.h"
#include "mMsgFixed.h"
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

void GetPgmInfo() {
  const ScrambleSettings& s = CurrentScrambleSettings();
  std::vector<std::string> lines;
  try {
    lines = ReadLines(DataPath("trelm_rel.dat"), s.ProgramInfoKey1, s.ProgramInfoKey2);
  } catch (const vb::Error& e) {
    const std::string n = std::to_string(e.Number());
    ShowProgramMessage(msgkind::Critical, "Unexpected Error " + n + " - " + "Error " + n, "ERROR!", "", "", "",
                       "GetPgmInfo");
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
