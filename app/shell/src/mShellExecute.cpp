/*
 * Has the desktop open a document and, when the code that comes back means failure, shows its text
 * in a message box.
 */
#include "mShellExecute.h"

#include "forms/application.h"
#include "vb/msgbox.h"

namespace trelm {

vb::Long ShellOpenFile(std::string& file) { return forms::OpenWithDesktop(file); }

std::string ShellErrorText(vb::Long code, const std::string& file) {
  switch (code) {
    case 2: return "File not found (" + file + ")";
    case 3: return "Path not found (" + file + ")";
    case 5: return "Access denied";
    case 8: return "Out of memory";
    case 11: return "Invalid EXE file or error in EXE image";
    case 26: return "A sharing violation occurred";
    case 27: return "Incomplete or invalid file association (" + file + ")";
    case 28: return "DDE Time out";
    case 29: return "DDE transaction failed";
    case 30: return "DDE busy";
    case 31: return "No association for file extension (" + file + ")";
    case 32: return "DLL not found";
    // Codes without a case, such as 0, 4 or a negative one, still give the user a text.
    default: return "Unknown error";
  }
}

bool OpenDocument(std::string& file) {
  const vb::Long code = ShellOpenFile(file);
  // 32 is still a failure (DLL not found), so the comparison must stay strict.
  if (code > 32) return true;
  vb::MsgBox(ShellErrorText(code, file), vb::mb::Information | vb::mb::OKOnly, "Warning");
  return false;
}

}  // namespace trelm
