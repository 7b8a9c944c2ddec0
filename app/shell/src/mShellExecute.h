#pragma once
// Opening a document of the program folder (the help documents) with the program the desktop
// associates with its type.
#include <string>

#include "vb/types.h"

namespace trelm {

// Asks the desktop to open the file; the result is above 32 on success, else the failure code
// (2 file not found, 3 path not found, 31 no program associated with the document's type, ...).
vb::Long ShellOpenFile(std::string& file);

// True when the document was opened; otherwise the failure is shown (information icon, OK,
// "Warning") and False returned.
bool OpenDocument(std::string& file);

// The text OpenDocument shows for a failure code.
std::string ShellErrorText(vb::Long code, const std::string& file);

}  // namespace trelm
