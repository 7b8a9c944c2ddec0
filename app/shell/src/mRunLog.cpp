#include "mRunLog.h"

#include <algorithm>
#include <cctype>

#include "shell/ProgramGlobals.h"
#include "vb/error.h"
#include "vb/textfile.h"

namespace trelm {

namespace {
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}
}  // namespace

void OpenCloseLogFile(const std::string& mode) {
  const std::string m = Upper(mode);
  try {
    if (m == "OPEN") {
      vb::Close(ProgramGlobals.LogFileNumber);
      vb::Open(ProgramGlobals.AppPath + "errlog.csv", vb::OpenMode::Output, ProgramGlobals.LogFileNumber);
    } else if (m == "CLOSE") {
      vb::Close(ProgramGlobals.LogFileNumber);
    }
  } catch (const vb::Error&) {
    // The log is a diagnostic aid; the program runs on without it.
  }
}

void WriteLogLine(const std::string& context, const std::string& text) {
  if (ProgramGlobals.LogFileNumber <= 0 || !vb::IsOpen(ProgramGlobals.LogFileNumber)) return;
  vb::PrintLine(ProgramGlobals.LogFileNumber, context + "," + text);
}

}  // namespace trelm
