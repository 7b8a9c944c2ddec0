#pragma once
// The program's one message routine and the message codes of file errors.
//
// Every error handler, input warning and engine warning of the program shows its message through
// ShowProgramMessage; confirmations and a few notices use vb::MsgBox directly.
#include <string>

#include "vb/types.h"

namespace vb {
class Error;
}

namespace trelm {

// Message kinds and the message-box style each one gets.
namespace msgkind {
inline constexpr vb::Integer Notice = 0;       // information icon, OK
inline constexpr vb::Integer Critical = 1;     // stop icon, OK
inline constexpr vb::Integer CriticalAsk = 2;  // stop icon, Yes / No / Cancel
}  // namespace msgkind

// The message-box style (buttons + icon) of a message kind; an unknown kind is shown as a notice.
int MessageStyle(vb::Integer kind);

// Shows `text` in a modal message box of the given kind under `title`. Each non-empty context
// name is appended on a line of its own, in this order: "FORM: ", "TABLE: ", "QUERY: ", "ROUTINE: ".
// `text` comes back with those lines appended. Returns the button pressed (1 OK, 2 Cancel, 6 Yes,
// 7 No). Raises nothing of its own.
vb::Long ShowProgramMessage(vb::Integer kind, std::string& text, const std::string& title,
                            const std::string& form = "", const std::string& table = "",
                            const std::string& query = "", const std::string& routine = "");
// The same for a text the caller does not need back.
vb::Long ShowProgramMessage(vb::Integer kind, const std::string& text, const std::string& title,
                            const std::string& form = "", const std::string& table = "",
                            const std::string& query = "", const std::string& routine = "");

// The error-report form of an error handler: prefix, error number, CR LF, description, shown as a
// notice titled "Warning!" with only the routine line. The prefix is "Error " unless the routine
// uses "Err " or "Error: ".
vb::Long ShowErrorReport(vb::Long number, const std::string& description, const std::string& routine,
                         const std::string& prefix = "Error ");

// The report of a module procedure's error handler: "Error <n>" CR LF description, of the given
// kind, titled "Warning!", with the procedure's name on the routine line.
void ReportError(vb::Integer kind, const vb::Error& e, const std::string& routine);

// The confirmation of a save the user asked for, as job Export gives it: "The <what> <file> has been
// written." (what: "job file", "datasheet", "pressure drop curves", ...), a notice under `title`.
void ShowFileWritten(const std::string& what, const std::string& file, const std::string& title);

// The confirmation of Set as default: "Default values have been set for the <application> (CE
// code | ASME code): every new <window> window opens on them from now on." CR LF "File: <file>",
// a notice titled "Set as default". `window` is the menu entry that opens the form.
void ShowDefaultsWritten(const std::string& application, const std::string& window, const std::string& file);

// The message code of a file error: 53 (file not found) "ME53", 76 (path not found) "ME76", any
// other number n "ME0" followed by n (7 gives "ME07", 61 gives "ME061").
void FileErrorToMessageCode(vb::Long errorNumber, std::string& code);
std::string FileErrorToMessageCode(vb::Long errorNumber);

}  // namespace trelm
