#include "vb/readfile.h"

#include "filemode.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {
constexpr int32_t kPathFileAccessError = 75;
constexpr int32_t kDeviceIOError = 57;

// A size limit in the largest whole unit it is written in.
std::string LimitInWords(std::uintmax_t bytes) {
  if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
  return std::to_string(bytes) + " bytes";
}
}  // namespace

std::string NotAFileSaid(FileKind kind) {
  if (kind == FileKind::Other) return "is not a plain file";
  return "is " + FileKindInWords(kind) + ", not a file";
}

FileKind KindOfMode(unsigned mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::Pipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Other;
}

FileKind KindOfFile(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // A name that cannot be looked at for another reason (no permission on its folder) is left to
    // the reader, which says it cannot be opened.
    return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Regular;
  }
  return KindOfMode(st.st_mode);
}

std::string FileKindInWords(FileKind kind) {
  switch (kind) {
    case FileKind::Folder: return "a folder";
    case FileKind::Pipe: return "a pipe";
    case FileKind::Device: return "a device";
    case FileKind::Socket: return "a socket";
    case FileKind::Other: return "no plain file";
    case FileKind::Missing:
    case FileKind::Regular: break;
  }
  return {};
}

std::string ReadRefusalSaid(const Error& e) {
  const auto* refused = dynamic_cast<const FileReadError*>(&e);
  return refused ? refused->Said() : std::string();
}

RegularFile::RegularFile(const std::filesystem::path& path) : path_(path) {
  std::error_code ec;
  const std::filesystem::path parent = path.parent_path();
  if (path.empty() || (!parent.empty() && !std::filesystem::is_directory(parent, ec))) Raise(err::PathNotFound);
  // O_NONBLOCK: opening a pipe for reading returns at once instead of waiting for a writer.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    const int reason = errno;
    if (reason == ENOENT) Raise(err::FileNotFound);
    if (reason == ENOTDIR) Raise(err::PathNotFound);
    // A socket cannot be opened at all (ENXIO): it is said as what it is.
    const FileKind kind = KindOfFile(path);
    if (kind != FileKind::Regular && kind != FileKind::Missing)
      throw FileReadError(kPathFileAccessError, FileReadError::Reason::NotAFile, path.string(), NotAFileSaid(kind));
    Raise(kPathFileAccessError, "Path/File access error (" + std::string(std::strerror(reason)) + ")");
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int reason = errno;
    ::close(fd_);
    Raise(kDeviceIOError, "Device I/O error (" + std::string(std::strerror(reason)) + ")");
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd_);
    throw FileReadError(kPathFileAccessError, FileReadError::Reason::NotAFile, path.string(),
                        NotAFileSaid(KindOfMode(st.st_mode)));
  }
  // A regular file never waits; reading goes on as usual.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  size_ = static_cast<std::uintmax_t>(st.st_size);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RegularFile::CheckSize(const ReadLimit& limit) const {
  if (size_ <= limit.Bytes) return;
  throw FileReadError(err::OutOfMemory, FileReadError::Reason::TooLarge, path_.string(), LargerThanLimitText(limit));
}

std::string LargerThanLimitText(const ReadLimit& limit) {
  return "is larger than " + LimitInWords(limit.Bytes) + ", the most this program reads as a " + limit.Kind;
}

std::string RegularFile::ReadAll() const {
  std::string content;
  // Room for what the file holds and a little more, to see its end (or that it grew) without moving
  // what was read.
  content.resize(static_cast<size_t>(size_) + 4096);
  size_t filled = 0;
  for (;;) {
    if (content.size() - filled < 4096) content.resize(filled + 65536);
    const ssize_t n = ::read(fd_, content.data() + filled, content.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      Raise(kDeviceIOError, "Device I/O error (" + std::string(std::strerror(errno)) + ")");
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  content.resize(filled);
  return content;
}

std::string ReadRegularFile(const std::filesystem::path& path, const ReadLimit& limit) {
  const RegularFile file(path);
  file.CheckSize(limit);
  return file.ReadAll();
}

}  // namespace vb
