#include "mMsgFixed.h"

#include <exception>

#include "shell/ProgramGlobals.h"
#include "vb/error.h"
#include "vb/msgbox.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;

void AppendContextLine(std::string& text, const char* label, const std::string& value) {
  if (value.empty()) return;
  text += kCrLf;
  text += label;
  text += value;
}
}  // namespace

int MessageStyle(vb::Integer kind) {
  switch (kind) {
    case msgkind::Critical:
      return vb::mb::Critical + vb::mb::OKOnly;  // 16
    case msgkind::CriticalAsk:
      return vb::mb::Critical + vb::mb::YesNoCancel;  // 19
    default:
      return vb::mb::Information + vb::mb::OKOnly;  // 64
  }
}

vb::Long ShowProgramMessage(vb::Integer kind, std::string& text, const std::string& title, const std::string& form,
                            const std::string& table, const std::string& query, const std::string& routine) {
  AppendContextLine(text, "FORM: ", form);
  AppendContextLine(text, "TABLE: ", table);
  AppendContextLine(text, "QUERY: ", query);
  AppendContextLine(text, "ROUTINE: ", routine);
  // The message routine is the last resort of every error handler: a presenter that fails must
  // not turn a report into a new error.
  try {
    return vb::MsgBox(text, MessageStyle(kind), title);
  } catch (const std::exception&) {
    return vb::DefaultAnswer(MessageStyle(kind));
  }
}

vb::Long ShowProgramMessage(vb::Integer kind, const std::string& text, const std::string& title,
                            const std::string& form, const std::string& table, const std::string& query,
                            const std::string& routine) {
  std::string copy = text;
  return ShowProgramMessage(kind, copy, title, form, table, query, routine);
}

vb::Long ShowErrorReport(vb::Long number, const std::string& description, const std::string& routine,
                         const std::string& prefix) {
  std::string text = prefix + std::to_string(number) + kCrLf + description;
  return ShowProgramMessage(msgkind::Notice, text, "Warning!", "", "", "", routine);
}

void ReportError(vb::Integer kind, const vb::Error& e, const std::string& routine) {
  ShowProgramMessage(kind, vb::ErrorText(e), "Warning!", "", "", "", routine);
}

void FileErrorToMessageCode(vb::Long errorNumber, std::string& code) {
  switch (errorNumber) {
    case 53:
      code = "ME53";
      break;
    case 76:
      code = "ME76";
      break;
    default:
      code = "ME0" + std::to_string(errorNumber);
      break;
  }
}

std::string FileErrorToMessageCode(vb::Long errorNumber) {
  std::string code;
  FileErrorToMessageCode(errorNumber, code);
  return code;
}

std::string FileWriteErrorText(vb::Long number, const std::string& description, const std::string& file) {
  return "Error " + std::to_string(number) + kCrLf + description + kCrLf + "The file " + file + " has not been written.";
}

void ShowFileWritten(const std::string& what, const std::string& file, const std::string& title) {
  ShowProgramMessage(msgkind::Notice, "The " + what + " " + file + " has been written.", title);
}

void ShowDefaultsWritten(const std::string& application, const std::string& window, const std::string& file) {
  const std::string code = ProgramGlobals.ProductsVersion == kProductsVersionASME ? "ASME code" : "CE code";
  ShowProgramMessage(msgkind::Notice,
                     "Default values have been set for the " + application + " (" + code + "): every new " + window +
                         " window opens on them from now on." + kCrLf + "File: " + file,
                     "Set as default");
}

}  // namespace trelm
