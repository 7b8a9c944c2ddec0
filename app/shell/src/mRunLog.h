#pragma once
// The run log errlog.csv in the program folder: continued by every start (a run's lines begin with
// "InitSession,start InitSession"), open until exit, one line per event: a context word, a comma
// and a text, ended by CR LF, written as they stand. Two programs running at once both keep their
// lines (each line goes to the end of the file in one write).
//
// Its size is bounded: a start that finds the log past kRunLogLimit renames it to errlog.old.csv
// (replacing an older one) and begins a new errlog.csv, so the two hold at most about twice the
// limit. A program still running with the log open goes on writing into it under its new name.
#include <cstdint>
#include <string>

namespace trelm {

inline constexpr std::uintmax_t kRunLogLimit = 1024 * 1024;  // bytes: some thousands of runs

// "OPEN" (any letter case) opens ProgramGlobals.AppPath + "errlog.csv" to write after its end (a
// missing log is created, one past the limit retired first) under ProgramGlobals.LogFileNumber;
// "CLOSE" closes it; any other mode does nothing. The log is opened only as a regular file of that
// name: a link, a pipe, a device or a folder there is left alone, and the program runs without a
// log, as it does where the log cannot be created.
void OpenCloseLogFile(const std::string& mode);

// Writes context, ",", text and CR LF to the run log. Nothing is written while the log is not open
// (before start-up, after exit, or when it could not be created); a failed write is an error for the
// caller.
void WriteLogLine(const std::string& context, const std::string& text);

}  // namespace trelm
