#pragma once
// Inside the run time: the kind of a file's mode as the system gives it (st_mode), for the readers'
// and the writers' refusals of what is not a regular file.
#include "vb/readfile.h"

namespace vb {
FileKind KindOfMode(unsigned mode);
// What is wrong with a name that is no regular file, as it follows the name ("is a folder, not a
// file", "is not a plain file").
std::string NotAFileSaid(FileKind kind);
}  // namespace vb
