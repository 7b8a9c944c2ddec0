#pragma once
// A file an engine procedure could not write, as the engine's status pair reports it.
#include <string>

#include "vb/filewrite.h"
#include "vb/types.h"

namespace st {

// A file an engine procedure could not write, as its status text carries it: the description is the
// write error's own, then "; file not written: ", the file and "; system reason " with the system's
// reason (an errno value, 0 when not known), so that the caller can say in words which file was not
// written and why (EngineWriteFailureOf). Raised with the error's number, it goes through the
// procedure's ErrorFrame as any run-time error does.
[[noreturn]] void RaiseFileNotWritten(const vb::FileWriteError& e, const std::string& file);

// The write failure a status pair reports: the error (its number, the description before the file,
// the system's reason) and the file; false when the text reports no file not written.
struct EngineWriteFailure {
  vb::FileWriteError error{0, "", 0};
  std::string file;
};
bool EngineWriteFailureOf(vb::Long lngErr, const std::string& sErrMsg, EngineWriteFailure& failure);

}  // namespace st
