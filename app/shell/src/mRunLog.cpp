#include "mRunLog.h"

#include <algorithm>
#include <cctype>

#include "mGenericUtility.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"
#include "vb/filewrite.h"
#include "vb/textfile.h"
#include "vb/text.h"

namespace trelm {

void OpenCloseLogFile(const std::string& mode) {
  const std::string m = vb::UCase(mode);
  try {
    if (m == "OPEN") {
      vb::Close(ProgramGlobals.LogFileNumber);
      const std::string log = ProgramGlobals.AppPath + "errlog.csv";
      vb::RetireFileOver(log, kRunLogLimit, ProgramGlobals.AppPath + "errlog.old.csv");
      // A regular file alone: a link is not followed (the log never writes into another file) and a
      // pipe put in its place is refused without waiting on it.
      vb::OpenRegularForAppend(log, ProgramGlobals.LogFileNumber);
    } else if (m == "CLOSE") {
      vb::Close(ProgramGlobals.LogFileNumber);
    }
  } catch (const vb::Error&) {
    // The log is a diagnostic aid; the program runs on without it.
  }
}

void WriteLogLine(const std::string& context, const std::string& text) {
  if (ProgramGlobals.LogFileNumber <= 0 || !vb::IsOpen(ProgramGlobals.LogFileNumber)) return;
  // The log reads the same whatever the user's decimal separator.
  vb::PrintLine(ProgramGlobals.LogFileNumber, context + "," + WithFilePoint(text));
}

}  // namespace trelm
