#pragma once
// Why a file could not be written, as the system answered it, and the two ways of opening files
// that must never write into another file or hold the program: the replace routine's (ReplaceFile,
// textfile.h) and a log's.
//
// Every write failure of ReplaceFile and of the sequential files (Open for Output or Append, Print #,
// Close) is raised as a FileWriteError: the run-time number the program has always seen (57, 61,
// 75, 76) and the system's reason (an errno value) with it, so that the message routine can say in
// words what happened. Names: a target whose name, with ".new" after it, would be longer than the
// folder's file system takes is saved through a temporary of a short hidden name of its own
// (".trelm-" and a hash of the name), so that every name the folder takes can be saved; a name the
// folder does not take at all is refused (75, ENAMETOOLONG) before anything is written.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "vb/error.h"
#include "vb/types.h"

namespace vb {

// Why a file could not be written, in the terms a user can act on: no space left on its disk (or
// the user's quota), a folder that cannot be written (read-only, or no permission), a name longer
// than the folder's file system takes, a folder that does not exist, a folder standing under the
// file's name, a folder standing where the new content is written first (the file's name with ".new"
// after it; system reason EEXIST), a pipe, device or socket under the file's name (no system reason
// says it: the error carries the fault itself), or something else.
enum class WriteFault {
  Other,
  NoSpace,
  NotWritable,
  NameTooLong,
  FolderMissing,
  FolderInTheWay,
  TemporaryInTheWay,
  NotAFile
};

// A run-time error of writing a file, with the system's reason (0 when it is not known), or with
// the fault itself where no system reason names it.
class __attribute__((visibility("default"))) FileWriteError : public Error {
 public:
  FileWriteError(int32_t number, std::string description, int systemError)
      : Error(number, std::move(description)), systemError_(systemError) {}
  FileWriteError(int32_t number, std::string description, WriteFault fault)
      : Error(number, std::move(description)), systemError_(0), fault_(fault) {}
  int SystemError() const noexcept { return systemError_; }
  WriteFault Fault() const noexcept { return fault_; }

 private:
  int systemError_;
  WriteFault fault_ = WriteFault::Other;
};
// The fault of a system reason (errno).
WriteFault WriteFaultOfSystemError(int systemError);
// The system's reason an error carries (a FileWriteError's), else 0.
int SystemErrorOf(const Error& e);
// The fault of an error raised while writing: by its system reason when it carries one, else by
// its number (61 disk full, 70 permission denied, 76 path not found; anything else Other).
WriteFault WriteFaultOf(const Error& e);

// The longest file name (in bytes) the file system of `folder` takes; 255 when it cannot be told.
std::size_t LongestFileName(const std::filesystem::path& folder);

// For tests: a failure ReplaceFile meets as if the system had answered it. The injector is asked
// with each target; a non-zero errno makes that save fail: ENOSPC, EDQUOT and EIO once the new
// content has been written (the temporary is removed again), any other before anything is written.
// An empty function ends the injection.
using WriteFaultInjector = std::function<int(const std::filesystem::path& target)>;
void SetWriteFaultInjector(WriteFaultInjector injector);

// Opens path as Open does in Append mode, but only when the name itself is a regular file, or
// nothing (a file is then created): a link is not followed, a pipe, device or folder under the
// name is refused (error 75) without waiting for anything on its other side (the open does not
// block), and so is a file with more than one name (a hard link: what is written would land in the
// file of its other name as well). For a log that must never write into another file nor hold the
// program at its start.
void OpenRegularForAppend(const std::filesystem::path& path, Integer fileNumber);

}  // namespace vb
