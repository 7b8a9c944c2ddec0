#pragma once
// The message of a file the program could not write, said the same way by every writer.
#include <string>

namespace vb {
class Error;
}

namespace trelm {

// The text of an error that stopped a file from being written, in words: "The file <file> has not
// been written.", CR LF and what happened (no space left on its disk, its folder cannot be written,
// its name too long for the disk with the longest name it takes, its folder missing, a folder, pipe
// or device under its name, or a failure the disk reported), then what to do; where a file of that
// name stands, CR LF and that it is kept as it was (every save replaces a file whole or not at all).
// It never carries the error's number or a routine.
std::string FileWriteErrorText(const vb::Error& e, const std::string& file);
// FileWriteErrorText shown as a notice titled "Warning!", with `after` (if any) on a line of its own.
void ShowFileNotWritten(const vb::Error& e, const std::string& file, const std::string& after = "");

}  // namespace trelm
