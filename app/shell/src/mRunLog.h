#pragma once
// The run log errlog.csv in the program folder: created anew at every start, open until exit, one
// line per event: a context word, a comma and a text, ended by CR LF, written as they stand.
#include <string>

namespace trelm {

// "OPEN" (any letter case) creates or empties ProgramGlobals.AppPath + "errlog.csv" under
// ProgramGlobals.LogFileNumber; "CLOSE" closes it; any other mode does nothing. Errors are passed
// over: a program folder where the log cannot be created runs without a log.
void OpenCloseLogFile(const std::string& mode);

// Writes context, ",", text and CR LF to the run log. Nothing is written while the log is not open
// (before start-up, after exit, or when it could not be created); a failed write is an error for the
// caller.
void WriteLogLine(const std::string& context, const std::string& text);

}  // namespace trelm
