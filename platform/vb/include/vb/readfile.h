#pragma once
// Reading a file: the one way every reader of the program opens a file by name.
//
// Only a regular file is read. The name is opened without waiting for anything (O_NONBLOCK: a pipe
// under the name never holds the program until something writes into it), a link is followed to
// what it names, and the descriptor opened is looked at (fstat) before one byte is read: a folder,
// a pipe, a device or a socket is refused in words. A reader that takes a file whole states how
// much it can hold (ReadLimit); a larger file is refused from its size before anything of it is
// loaded, so that a file of gigabytes picked by mistake costs neither the time nor the memory of
// loading it.
//
// Errors raised: 76 the folder is missing, 53 the file is missing, 75 it cannot be opened (no
// permission) or is not a regular file (FileReadError, NotAFile), 7 it is larger than the reader's
// limit (FileReadError, TooLarge), 57 the disk failed while reading.
#include <cstdint>
#include <filesystem>
#include <string>

#include "vb/error.h"

namespace vb {

// The most bytes a reader takes of one kind of file, and that kind in words, as the refusal says
// it: "... is larger than 4 MB, the most this program reads as a data file".
struct ReadLimit {
  std::uintmax_t Bytes;
  const char* Kind;
};

inline constexpr std::uintmax_t kMegabyte = std::uintmax_t{1} << 20;

// The program's own data, settings and language files and the printout header: the largest that
// is shipped (a language file, the unit tables) holds some 20 KB, a fluid list a few hundred lines.
// 4 MB is two hundred times that, and still loads in a moment.
inline constexpr ReadLimit kDataFileLimit{4 * kMegabyte, "data file"};

// The pictures of the program folder and of the datasheets (the splash, the logo, the drawings of
// the models): the largest shipped is a few hundred KB; 32 MB holds a photograph of 8000 x 6000
// pixels as a JPEG, more than any window or sheet shows.
inline constexpr ReadLimit kPictureFileLimit{32 * kMegabyte, "picture file"};

// What is wrong with a file beyond a limit, as it follows the file's name: "is larger than 4 MB, the
// most this program reads as a data file".
std::string LargerThanLimitText(const ReadLimit& limit);

// What stands under a name, a link followed to what it names.
enum class FileKind { Missing, Regular, Folder, Pipe, Device, Socket, Other };
FileKind KindOfFile(const std::filesystem::path& path);
// The kind in words, as a sentence takes it: "a folder", "a pipe", "a device", "a socket",
// "no plain file"; empty for a regular file and for nothing.
std::string FileKindInWords(FileKind kind);

// A file that a reader refused before reading it: not a regular file, or larger than the reader's
// limit. Description() names the file ("The file <path> is a pipe, not a file"); Said() says the
// same after a name that a message gives itself ("is a pipe, not a file").
class __attribute__((visibility("default"))) FileReadError : public Error {
 public:
  enum class Reason { NotAFile, TooLarge };
  FileReadError(int32_t number, Reason reason, const std::string& path, std::string said)
      : Error(number, "The file " + path + " " + said), reason_(reason), said_(std::move(said)) {}
  Reason Why() const noexcept { return reason_; }
  const std::string& Said() const noexcept { return said_; }

 private:
  Reason reason_;
  std::string said_;
};
// What a read refusal says after the file's name, or empty when e is not one.
std::string ReadRefusalSaid(const Error& e);

// An open regular file for reading, closed with the object. Opening raises as the header says;
// nothing is read here but the file's status.
class RegularFile {
 public:
  explicit RegularFile(const std::filesystem::path& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  int Descriptor() const noexcept { return fd_; }
  std::uintmax_t Size() const noexcept { return size_; }
  // Refuses the file (error 7) when it holds more than `limit` allows.
  void CheckSize(const ReadLimit& limit) const;
  // The rest of the file from where the descriptor stands.
  std::string ReadAll() const;

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
};

// The whole content of a regular file no larger than `limit`, as stored.
std::string ReadRegularFile(const std::filesystem::path& path, const ReadLimit& limit);

}  // namespace vb
