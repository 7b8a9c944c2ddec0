/*
 * Words the program's error reports and confirmations and shows them in modal boxes. The functions
 * that show something build their text first and pass it to ShowProgramMessage, where the context
 * lines are added and the box is opened, so a change there reaches them all. FileWriteErrorText
 * and FileErrorToMessageCode only return text and leave the showing to their caller.
 * FileWriteErrorText looks at the disk as it is at the moment of the call, so it belongs right
 * after the failed write. Nothing is remembered between calls.
 */
#include "mMsgFixed.h"
#include "mMsgFileWrite.h"

#include <exception>
#include <filesystem>

#include "shell/ProgramGlobals.h"
#include "vb/error.h"
#include "vb/msgbox.h"
#include "vb/text.h"
#include "vb/filewrite.h"
#include "vb/readfile.h"

namespace trelm {

namespace {
using vb::kCrLf;

// An empty value adds neither label nor line break, so a message without context stays exactly as
// the caller wrote it.
void AppendContextLine(std::string& text, const char* label, const std::string& value) {
  if (value.empty()) return;
  text += kCrLf;
  text += label;
  text += value;
}
}  // namespace

// The style also decides the answer when no box can be shown, because ShowProgramMessage passes
// the same value to vb::DefaultAnswer. A kind without a case, such as 3, gets the information icon
// with OK.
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

// The context lines go into the caller's own string before the box is opened, so they are there
// even when showing it fails. Passing the same string a second time would append them again.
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
    // The caller still gets an answer that fits the buttons of this kind, so code that branches on
    // the result needs no case for a failed box.
    return vb::DefaultAnswer(MessageStyle(kind));
  }
}

vb::Long ShowProgramMessage(vb::Integer kind, const std::string& text, const std::string& title,
                            const std::string& form, const std::string& table, const std::string& query,
                            const std::string& routine) {
  // The copy takes the context lines in place of the caller's text. Being a non-const string, it
  // also selects the overload above; passing `text` itself would call this function again without
  // end.
  std::string copy = text;
  return ShowProgramMessage(kind, copy, title, form, table, query, routine);
}

vb::Long ShowErrorReport(vb::Long number, const std::string& description, const std::string& routine,
                         const std::string& prefix) {
  // Number 53 with description "File not found" and routine "Load" shows "Error 53", "File not
  // found" and "ROUTINE: Load" on three lines. The prefix must bring its own trailing space.
  std::string text = prefix + std::to_string(number) + kCrLf + description;
  return ShowProgramMessage(msgkind::Notice, text, "Warning!", "", "", "", routine);
}

void ReportError(vb::Integer kind, const vb::Error& e, const std::string& routine) {
  ShowProgramMessage(kind, vb::ErrorText(e), "Warning!", "", "", "", routine);
}

// The 0 of the default case is fixed text, not padding: 321 gives "ME0321". Only 53 and 76 go
// without it.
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

// Joins up to three parts: the file that was not written, the reason with its remedy, and a note
// about an earlier file.
std::string FileWriteErrorText(const vb::Error& e, const std::string& file) {
  namespace fs = std::filesystem;
  const fs::path path(file);
  std::string folder = path.parent_path().string();
  // A bare name such as "job.dat" has no parent path; the current folder stands in, so that the
  // message names a real folder and LongestFileName has one to ask about.
  if (folder.empty()) folder = fs::current_path().string();
  // The switch has no default: a WriteFault value without a case would leave this empty and the
  // message without a reason, so a new value needs its own case here.
  std::string why;
  switch (vb::WriteFaultOf(e)) {
    case vb::WriteFault::NoSpace:
      why = "There is no space left on the disk that holds it. Free some space on that disk (or save to another "
            "disk) and save again.";
      break;
    case vb::WriteFault::NotWritable:
      why = "The folder " + folder + " cannot be written (it is read-only, or you have no permission to write "
            "there). Save into a folder you can write to, or ask for permission to write there.";
      break;
    case vb::WriteFault::NameTooLong: {
      const size_t length = path.filename().string().size();
      std::error_code ec;
      // The disk can only be asked through a folder that exists; otherwise 255 is taken as the
      // limit.
      const size_t longest = fs::is_directory(folder, ec) ? vb::LongestFileName(folder) : 255;
      // With a limit of 255, a name of 300 bytes is itself at fault. A name of 20 bytes is not, so
      // the whole path must be too long, and the advice changes to a higher folder.
      why = length > longest ? "Its name is too long: it has " + std::to_string(length) +
                                   " characters (bytes), and the disk takes names of at most " +
                                   std::to_string(longest) + ". Choose a shorter name and save again."
                             : "Its full name with its folders is too long for the disk (" +
                                   std::to_string(file.size()) + " characters). Save it in a folder nearer the top of "
                                   "the disk, or under a shorter name.";
      break;
    }
    case vb::WriteFault::FolderMissing:
      why = "The folder " + folder + " does not exist. Choose an existing folder and save again.";
      break;
    case vb::WriteFault::FolderInTheWay:
      why = "A folder of that name stands in its place. Choose another name and save again.";
      break;
    case vb::WriteFault::NotAFile: {
      // The kind is looked up again now, after the failure, and may come back without words; the
      // general phrase then keeps the sentence whole.
      const std::string kind = vb::FileKindInWords(vb::KindOfFile(path));
      why = "What stands under that name is " + (kind.empty() ? std::string("no plain file") : kind) +
            ", not a file, and is not the program's to replace. Choose another name and save again.";
      break;
    }
    case vb::WriteFault::TemporaryInTheWay:
      why = "A folder " + file + ".new stands beside it, where the new content is written first. Remove or rename "
            "that folder and save again.";
      break;
    // A description equal to the standard text of its number tells the user nothing specific, so
    // it gets the general advice as well.
    case vb::WriteFault::Other:
      // A content that could not be made says why in its own words; the disk's failure in general ones.
      if (vb::SystemErrorOf(e) == 0 && !e.Description().empty() && e.Description() != vb::ErrorText(e.Number()))
        why = "Its content could not be completed: " + e.Description() + ".";
      else
        why = "It could not be completed on the disk. Check the disk (or save to another one) and save again.";
      break;
  }
  // A failed write leaves the file of that name as it was: the message says so only where there is one.
  std::error_code ec;
  // The error code form does not throw: a missing file, a folder or a failed look all give false,
  // and the note is left out.
  const bool earlier = fs::is_regular_file(path, ec);
  return "The file " + file + " has not been written." + kCrLf + why +
         (earlier ? std::string(kCrLf) + "An earlier file of that name is kept as it was." : std::string());
}

void ShowFileNotWritten(const vb::Error& e, const std::string& file, const std::string& after) {
  ShowProgramMessage(msgkind::Notice, FileWriteErrorText(e, file) + (after.empty() ? "" : kCrLf + after), "Warning!");
}

void ShowFileWritten(const std::string& what, const std::string& file, const std::string& title) {
  ShowProgramMessage(msgkind::Notice, "The " + what + " " + file + " has been written.", title);
}

void ShowDefaultsWritten(const std::string& application, const std::string& window, const std::string& file) {
  // Any version other than the ASME one is named as CE code.
  const std::string code = ProgramGlobals.ProductsVersion == kProductsVersionASME ? "ASME code" : "CE code";
  ShowProgramMessage(msgkind::Notice,
                     "Default values have been set for the " + application + " (" + code + "): every new " + window +
                         " window opens on them from now on." + kCrLf + "File: " + file,
                     "Set as default");
}

}  // namespace trelm
