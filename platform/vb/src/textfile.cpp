#include "vb/textfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "vb/convert.h"
#include "vb/error.h"
#include "vb/filewrite.h"
#include "vb/format.h"

#include "filemode.h"

namespace vb {

namespace {

constexpr int32_t kDeviceIOError = 57;
constexpr int32_t kTooManyFiles = 67;
constexpr int32_t kPathFileAccessError = 75;
constexpr Integer kMaxFileNumber = 511;

struct OpenFile {
  OpenMode mode = OpenMode::Input;
  Encoding encoding = Encoding::Latin1;
  std::string content;  // input: the whole file as stored
  size_t pos = 0;
  std::ofstream out;    // output and append
};

std::mutex& TableMutex() {
  static std::mutex m;
  return m;
}
std::map<Integer, OpenFile>& Table() {
  static std::map<Integer, OpenFile> t;
  return t;
}

// A run-time error of the given number with the system's reason kept (0: none known).
[[noreturn]] void RaiseWithSystemError(int32_t number, int systemError, std::string description = {}) {
  throw FileWriteError(number, description.empty() ? ErrorText(number) : std::move(description), systemError);
}

OpenFile& Find(Integer fileNumber) {
  auto it = Table().find(fileNumber);
  if (it == Table().end()) Raise(err::BadFileNameOrNumber);
  return it->second;
}

OpenFile& FindInput(Integer fileNumber) {
  OpenFile& f = Find(fileNumber);
  if (f.mode != OpenMode::Input) Raise(err::BadFileMode);
  return f;
}

// The length of the leading run of bytes below 0x80 (tested eight at a time).
size_t AsciiPrefix(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

void AppendLatin1(std::string& out, std::string_view utf8);

OpenFile& FindOutput(Integer fileNumber) {
  OpenFile& f = Find(fileNumber);
  if (f.mode == OpenMode::Input) Raise(err::BadFileMode);
  return f;
}

std::string Decode(const OpenFile& f, std::string_view raw) {
  return f.encoding == Encoding::Latin1 ? Latin1ToUtf8(raw) : std::string(raw);
}

// The text and its line break, in the file's encoding, appended to `into`.
void AppendLine(const OpenFile& f, std::string_view text, std::string& into) {
  if (f.encoding == Encoding::Latin1) AppendLatin1(into, text);
  else into += text;
  into += "\r\n";
}

void Write(OpenFile& f, const std::string& bytes) {
  f.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.out.flush();
  if (!f.out) RaiseWithSystemError(kDeviceIOError, errno);
}

void Emit(OpenFile& f, std::string_view text) {
  std::string bytes;
  AppendLine(f, text, bytes);
  Write(f, bytes);
}

bool AtLineBreak(const OpenFile& f) { return f.content[f.pos] == '\n' || f.content[f.pos] == '\r'; }

// Consumes one line break (CR LF, LF or CR) at the current position.
void SkipLineBreak(OpenFile& f) {
  if (f.pos < f.content.size() && f.content[f.pos] == '\r') ++f.pos;
  if (f.pos < f.content.size() && f.content[f.pos] == '\n') ++f.pos;
}

// Consumes the delimiter after a field: a comma or a line break.
void SkipDelimiter(OpenFile& f) {
  if (f.pos >= f.content.size()) return;
  if (f.content[f.pos] == ',') {
    ++f.pos;
  } else {
    SkipLineBreak(f);
  }
}

std::string ReadField(OpenFile& f) {
  const std::string& c = f.content;
  while (f.pos < c.size() && (c[f.pos] == ' ' || c[f.pos] == '\t')) ++f.pos;
  if (f.pos >= c.size()) Raise(err::InputPastEnd);
  std::string field;
  if (c[f.pos] == '"') {
    ++f.pos;
    const size_t close = c.find('"', f.pos);
    const size_t end = close == std::string::npos ? c.size() : close;
    field = c.substr(f.pos, end - f.pos);
    f.pos = close == std::string::npos ? c.size() : close + 1;
    // Whatever follows the closing quote up to the delimiter is not part of the field.
    while (f.pos < c.size() && c[f.pos] != ',' && !AtLineBreak(f)) ++f.pos;
  } else {
    const size_t start = f.pos;
    while (f.pos < c.size() && c[f.pos] != ',' && !AtLineBreak(f)) ++f.pos;
    field = c.substr(start, f.pos - start);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
  }
  SkipDelimiter(f);
  return Decode(f, field);
}

double ParseNumber(const std::string& field) {
  if (field.empty()) return 0.0;
  std::string_view s = field;
  if (s.front() == '+') s.remove_prefix(1);
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) Raise(err::Overflow);
  if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) Raise(err::TypeMismatch);
  return value;
}

}  // namespace

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (unsigned char ch : latin1) {
    if (ch < 0x80) {
      out.push_back(static_cast<char>(ch));
    } else {
      out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
      out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
  }
  return out;
}

namespace {
// The character that starts at byte i (not ASCII): its code point, U+FFFD for a byte that begins
// no valid sequence (a stray continuation byte, a sequence cut short), and its length in bytes.
std::pair<uint32_t, size_t> DecodeAt(std::string_view utf8, size_t i) {
  const unsigned char ch = static_cast<unsigned char>(utf8[i]);
  size_t len = 1;
  uint32_t cp = 0xFFFD;
  if ((ch & 0xE0) == 0xC0) len = 2, cp = ch & 0x1F;
  else if ((ch & 0xF0) == 0xE0) len = 3, cp = ch & 0x0F;
  else if ((ch & 0xF8) == 0xF0) len = 4, cp = ch & 0x07;
  bool valid = len > 1 && i + len <= utf8.size();
  for (size_t k = 1; valid && k < len; ++k) {
    const unsigned char cont = static_cast<unsigned char>(utf8[i + k]);
    if ((cont & 0xC0) != 0x80) valid = false;
    else cp = (cp << 6) | (cont & 0x3F);
  }
  if (!valid) return {0xFFFD, 1};
  return {cp, len};
}

void AppendLatin1(std::string& out, std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    // A run of plain ASCII, the same in both, is copied whole.
    const size_t ascii = AsciiPrefix(utf8.substr(i));
    out.append(utf8.data() + i, ascii);
    i += ascii;
    if (i >= utf8.size()) break;
    const auto [cp, len] = DecodeAt(utf8, i);
    out.push_back(cp <= 0xFF ? static_cast<char>(cp) : '?');
    i += len;
  }
}

}  // namespace

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendLatin1(out, utf8);
  return out;
}

std::optional<NonLatin1Character> FirstNonLatin1Character(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    i += AsciiPrefix(utf8.substr(i));
    if (i >= utf8.size()) break;
    const auto [cp, len] = DecodeAt(utf8, i);
    if (cp > 0xFF) return NonLatin1Character{std::string(utf8.substr(i, len)), cp, i, len};
    i += len;
  }
  return std::nullopt;
}

Integer FreeFile() {
  std::lock_guard lock(TableMutex());
  for (Integer n = 1; n <= kMaxFileNumber; ++n) {
    if (!Table().contains(n)) return n;
  }
  Raise(kTooManyFiles);
}

namespace {
// Opens `out` on path for Output (emptied) or Append, only when path is a regular file or nothing:
// the name is opened first without waiting (O_NONBLOCK; a pipe without a reader is refused rather
// than waited for), the descriptor looked at, and only a regular file emptied and written.
void OpenForWriting(const std::filesystem::path& path, OpenMode mode, std::ofstream& out);
}  // namespace

void Open(const std::filesystem::path& path, OpenMode mode, Integer fileNumber, Encoding encoding,
          const ReadLimit& limit) {
  std::lock_guard lock(TableMutex());
  if (fileNumber < 1 || fileNumber > kMaxFileNumber) Raise(err::BadFileNameOrNumber);
  if (Table().contains(fileNumber)) Raise(err::FileAlreadyOpen);
  std::error_code ec;
  const std::filesystem::path parent = path.parent_path();
  if (path.empty() || (!parent.empty() && !std::filesystem::is_directory(parent, ec))) Raise(err::PathNotFound);
  OpenFile f;
  f.mode = mode;
  f.encoding = encoding;
  if (mode == OpenMode::Input) {
    f.content = ReadRegularFile(path, limit);
  } else {
    OpenForWriting(path, mode, f.out);
  }
  Table().emplace(fileNumber, std::move(f));
}

void Close(Integer fileNumber) {
  std::lock_guard lock(TableMutex());
  auto it = Table().find(fileNumber);
  if (it == Table().end()) return;
  OpenFile f = std::move(it->second);
  Table().erase(it);
  if (f.mode != OpenMode::Input) {
    f.out.close();
    if (f.out.fail()) RaiseWithSystemError(kDeviceIOError, errno);
  }
}

void CloseAll() {
  std::lock_guard lock(TableMutex());
  Table().clear();
}

bool IsOpen(Integer fileNumber) {
  std::lock_guard lock(TableMutex());
  return Table().contains(fileNumber);
}

bool Eof(Integer fileNumber) {
  std::lock_guard lock(TableMutex());
  OpenFile& f = FindInput(fileNumber);
  return f.pos >= f.content.size();
}

std::string LineInput(Integer fileNumber) {
  std::lock_guard lock(TableMutex());
  OpenFile& f = FindInput(fileNumber);
  if (f.pos >= f.content.size()) Raise(err::InputPastEnd);
  const size_t start = f.pos;
  while (f.pos < f.content.size() && !AtLineBreak(f)) ++f.pos;
  const std::string line = f.content.substr(start, f.pos - start);
  SkipLineBreak(f);
  return Decode(f, line);
}

std::string InputText(Integer fileNumber) {
  std::lock_guard lock(TableMutex());
  return ReadField(FindInput(fileNumber));
}

double InputDouble(Integer fileNumber) {
  std::string field;
  {
    std::lock_guard lock(TableMutex());
    field = ReadField(FindInput(fileNumber));
  }
  return ParseNumber(field);
}

Single InputSingle(Integer fileNumber) { return CSng(InputDouble(fileNumber)); }
Integer InputInteger(Integer fileNumber) { return CInt(InputDouble(fileNumber)); }
Long InputLong(Integer fileNumber) { return CLng(InputDouble(fileNumber)); }

void PrintLine(Integer fileNumber, std::string_view text) {
  std::lock_guard lock(TableMutex());
  Emit(FindOutput(fileNumber), text);
}

void PrintLines(Integer fileNumber, const std::vector<std::string>& texts) {
  std::lock_guard lock(TableMutex());
  OpenFile& f = FindOutput(fileNumber);
  std::string bytes;
  size_t size = 0;
  for (const std::string& text : texts) size += text.size() + 2;
  bytes.reserve(size);
  for (const std::string& text : texts) AppendLine(f, text, bytes);
  Write(f, bytes);
}

void PrintText(Integer fileNumber, std::string_view lines) {
  std::lock_guard lock(TableMutex());
  OpenFile& f = FindOutput(fileNumber);
  std::string bytes;
  bytes.reserve(lines.size() + lines.size() / 16 + 2);
  while (!lines.empty()) {
    const size_t end = std::min(lines.find('\n'), lines.size());
    AppendLine(f, lines.substr(0, end), bytes);
    lines.remove_prefix(std::min(end + 1, lines.size()));
  }
  Write(f, bytes);
}

void WriteLine(Integer fileNumber, const std::vector<WriteItem>& items) {
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    if (const auto* s = std::get_if<std::string>(&items[i])) {
      line += '"' + *s + '"';
    } else if (const auto* b = std::get_if<bool>(&items[i])) {
      line += *b ? "#TRUE#" : "#FALSE#";
    } else {
      // Write # always uses "." whatever the user's decimal separator.
      std::string number = Str(std::get<double>(items[i]));
      if (!number.empty() && number.front() == ' ') number.erase(0, 1);
      line += number;
    }
  }
  std::lock_guard lock(TableMutex());
  Emit(FindOutput(fileNumber), line);
}

ScopedFile::ScopedFile(const std::filesystem::path& path, OpenMode mode, Encoding encoding, const ReadLimit& limit)
    : number_(FreeFile()) {
  Open(path, mode, number_, encoding, limit);
  open_ = true;
}

ScopedFile::~ScopedFile() {
  if (!open_) return;
  try {
    vb::Close(number_);
  } catch (const Error&) {
    // The error that unwinds this scope is the one to report.
  }
}

void ScopedFile::Close() {
  if (!open_) return;
  open_ = false;
  vb::Close(number_);
}

namespace {
// An exclusive advisory lock on a folder (flock on the folder itself), held for the life of the
// object. Each holder opens the folder anew, so threads of one process exclude each other as other
// processes do. A folder that cannot be opened for reading is not locked.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};
}  // namespace

// A blank unless the value is negative, its text, a blank.
void AppendPrintNumber(std::string& out, Single x) {
  if (!(x < 0)) out += ' ';
  AppendFileText(out, x);
  out += ' ';
}

void AppendPrintNumber(std::string& out, Integer x) {
  if (!(x < 0)) out += ' ';
  char text[8];
  out.append(text, std::to_chars(text, text + sizeof text, x).ptr);
  out += ' ';
}

std::string PrintNumber(Single x) {
  std::string item;
  AppendPrintNumber(item, x);
  return item;
}

std::string PrintNumber(Integer x) {
  std::string item;
  AppendPrintNumber(item, x);
  return item;
}

namespace {
// The temporary beside a target: whatever a killed save left under its name (a file, or a link
// someone put there) is removed first (removing a link never touches what it points to), then the
// temporary is created anew, only if nothing is there and without following a link. A folder in
// its place is not ours to remove: error 75.
int CreateTemporary(const std::filesystem::path& temp) {
  struct stat st {};
  if (::lstat(temp.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) RaiseWithSystemError(kPathFileAccessError, EEXIST, temp.string() + " is a folder in the way");
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
      RaiseWithSystemError(kPathFileAccessError, errno, "Path/File access error (" + std::string(std::strerror(errno)) + ")");
  }
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int reason = errno;
    RaiseWithSystemError(kPathFileAccessError, reason, "Path/File access error (" + std::string(std::strerror(reason)) + ")");
  }
  return fd;
}

// The name under which the writer opens the temporary: the descriptor's own entry in /proc, which
// reaches the very file created whatever is put under the temporary's name meanwhile; the name
// itself where /proc is not there.
std::filesystem::path WriterPath(int fd, const std::filesystem::path& temp) {
  const std::filesystem::path self = "/proc/self/fd/" + std::to_string(fd);
  struct stat viaProc {}, viaFd {};
  if (::stat(self.c_str(), &viaProc) == 0 && ::fstat(fd, &viaFd) == 0 && viaProc.st_ino == viaFd.st_ino &&
      viaProc.st_dev == viaFd.st_dev)
    return self;
  return temp;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};
}  // namespace

namespace {
// What is wrong with a name that holds no regular file, as a write refusal says it.
[[noreturn]] void RefuseNotAFile(const std::filesystem::path& path, mode_t mode) {
  const FileKind kind = KindOfMode(mode);
  if (kind == FileKind::Folder) RaiseWithSystemError(kPathFileAccessError, EISDIR, path.string() + " is a folder");
  throw FileWriteError(kPathFileAccessError, path.string() + " " + NotAFileSaid(kind), WriteFault::NotAFile);
}

void OpenForWriting(const std::filesystem::path& path, OpenMode mode, std::ofstream& out) {
  const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (mode == OpenMode::Append ? O_APPEND : 0);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    const int reason = errno;
    struct stat st {};
    // A pipe without a reader (ENXIO), a socket, a folder: said as what stands there.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) RefuseNotAFile(path, st.st_mode);
    RaiseWithSystemError(kPathFileAccessError, reason);
  }
  const Descriptor opened(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) RaiseWithSystemError(kPathFileAccessError, errno);
  if (!S_ISREG(st.st_mode)) RefuseNotAFile(path, st.st_mode);
  if (mode == OpenMode::Output && ::ftruncate(fd, 0) != 0) RaiseWithSystemError(kPathFileAccessError, errno);
  // Written through the descriptor's own name, which reaches the very file looked at.
  out.open(WriterPath(fd, path), std::ios::binary | std::ios::app);
  if (!out) RaiseWithSystemError(kPathFileAccessError, errno);
}
}  // namespace

void OpenRegularForAppend(const std::filesystem::path& path, Integer fileNumber) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int reason = errno;
    RaiseWithSystemError(kPathFileAccessError, reason, path.string() + " cannot be opened (" + std::strerror(reason) + ")");
  }
  const Descriptor opened(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    RaiseWithSystemError(kPathFileAccessError, 0, path.string() + " is not a regular file");
  if (st.st_nlink > 1)
    RaiseWithSystemError(kPathFileAccessError, 0, path.string() + " has another name as well (a hard link)");
  // The file is written through its descriptor's own name, which reaches the very file opened.
  const std::filesystem::path self = WriterPath(fd, path);
  if (self == path) {
    // Without /proc: the name again, once more looked at without following a link.
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_ino != st.st_ino)
      RaiseWithSystemError(kPathFileAccessError, 0, path.string() + " is not a regular file");
  }
  Open(self, OpenMode::Append, fileNumber);
}

bool RetireFileOver(const std::filesystem::path& path, std::uintmax_t limit, const std::filesystem::path& older) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const FolderLock lock(folder);
  // Looked at under the lock: a program that started a moment earlier may have retired it already.
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size <= limit) return false;
  fs::rename(path, older, ec);
  return !ec;
}

namespace {
std::mutex& InjectorMutex() {
  static std::mutex m;
  return m;
}
WriteFaultInjector& Injector() {
  static WriteFaultInjector injector;
  return injector;
}
int InjectedFault(const std::filesystem::path& target) {
  std::lock_guard lock(InjectorMutex());
  return Injector() ? Injector()(target) : 0;
}
bool FailsOnceWritten(int systemError) { return systemError == ENOSPC || systemError == EDQUOT || systemError == EIO; }

// The temporary beside a target: its name with ".new" after it, or a short hidden name of its own
// when that would be longer than the folder takes (the folder's lock keeps two writers of one
// folder from sharing it).
std::filesystem::path TemporaryFor(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::string name = path.filename().string();
  if (name.size() + 4 <= LongestFileName(folder)) return path.string() + ".new";
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(std::hash<std::string>{}(name)));
  return folder / (std::string(".trelm-") + hash + ".new");
}

// The system's reason of a failed write when the error raised does not carry one: the disk being
// full is seen on the folder itself.
int ReasonOfFailedWrite(const Error& e, int errnoAtFailure, const std::filesystem::path& folder) {
  if (SystemErrorOf(e) != 0) return SystemErrorOf(e);
  // Only a failure of the file itself has a reason on the disk; an error in making the content
  // (a value that cannot be had) has none, whatever errno an earlier call left.
  const bool ofTheFile = e.Number() == kDeviceIOError || e.Number() == 61 || e.Number() == 70 ||
                         e.Number() == kPathFileAccessError;
  if (!ofTheFile) return 0;
  if (WriteFaultOfSystemError(errnoAtFailure) != WriteFault::Other) return errnoAtFailure;
  struct statvfs disk {};
  if (::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0) return ENOSPC;
  return errnoAtFailure == EIO ? EIO : 0;
}
}  // namespace

void SetWriteFaultInjector(WriteFaultInjector injector) {
  std::lock_guard lock(InjectorMutex());
  Injector() = std::move(injector);
}

WriteFault WriteFaultOfSystemError(int systemError) {
  switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return WriteFault::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return WriteFault::NotWritable;
    case ENAMETOOLONG:
      return WriteFault::NameTooLong;
    case ENOENT:
    case ENOTDIR:
      return WriteFault::FolderMissing;
    case EISDIR:
      return WriteFault::FolderInTheWay;
    case EEXIST:
      return WriteFault::TemporaryInTheWay;
    default:
      return WriteFault::Other;
  }
}

int SystemErrorOf(const Error& e) {
  const auto* written = dynamic_cast<const FileWriteError*>(&e);
  return written ? written->SystemError() : 0;
}

WriteFault WriteFaultOf(const Error& e) {
  if (const auto* written = dynamic_cast<const FileWriteError*>(&e); written && written->Fault() != WriteFault::Other)
    return written->Fault();
  if (SystemErrorOf(e) != 0) return WriteFaultOfSystemError(SystemErrorOf(e));
  switch (e.Number()) {
    case 61:
      return WriteFault::NoSpace;
    case 70:
      return WriteFault::NotWritable;
    case err::PathNotFound:
      return WriteFault::FolderMissing;
    default:
      return WriteFault::Other;
  }
}

std::size_t LongestFileName(const std::filesystem::path& folder) {
  errno = 0;
  const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

void ReplaceFile(const std::filesystem::path& path, const std::function<void(const std::filesystem::path& temp)>& write) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (path.empty() || !fs::is_directory(folder, ec)) RaiseWithSystemError(err::PathNotFound, ENOENT, ErrorText(err::PathNotFound));
  if (fs::is_directory(path, ec)) RaiseWithSystemError(kPathFileAccessError, EISDIR, path.string() + " is a folder");
  // Only a file (or a link, which the rename replaces without touching what it names) gives way to
  // the new content: a pipe, device or socket under the name is not the program's to replace.
  if (struct stat named {}; ::lstat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISLNK(named.st_mode))
    RefuseNotAFile(path, named.st_mode);
  if (path.filename().string().size() > LongestFileName(folder))
    RaiseWithSystemError(kPathFileAccessError, ENAMETOOLONG, "The name of " + path.string() + " is too long");
  const int injected = InjectedFault(path);
  if (injected != 0 && !FailsOnceWritten(injected))
    RaiseWithSystemError(kPathFileAccessError, injected, "Path/File access error (" + std::string(std::strerror(injected)) + ")");
  // The new content waits under the target's name with ".new" after it. Writers of one folder take
  // turns, in this process and in others, so that two of them never write into the same temporary.
  const FolderLock lock(folder);
  const fs::path temp = TemporaryFor(path, folder);
  const Descriptor created(CreateTemporary(temp));
  try {
    try {
      write(WriterPath(created.get(), temp));
    } catch (const Error& e) {
      const int errnoAtFailure = errno;
      throw FileWriteError(e.Number(), e.Description(), ReasonOfFailedWrite(e, errnoAtFailure, folder));
    } catch (const std::exception& e) {
      const int errnoAtFailure = errno;
      const Error raised(kDeviceIOError, e.what());
      throw FileWriteError(kDeviceIOError, e.what(), ReasonOfFailedWrite(raised, errnoAtFailure, folder));
    }
    if (injected != 0) RaiseWithSystemError(kDeviceIOError, injected);
    struct stat written {}, named {};
    if (::fstat(created.get(), &written) != 0 || written.st_size == 0)
      Raise(kPathFileAccessError, "Nothing was written for " + path.string());
    // Only the file created above takes the target's place, never something put under its name.
    if (::lstat(temp.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_ino != written.st_ino ||
        named.st_dev != written.st_dev)
      Raise(kPathFileAccessError, "The new content of " + path.string() + " was taken away before it was saved");
    fs::rename(temp, path, ec);
    if (ec) RaiseWithSystemError(kPathFileAccessError, ec.value(), "Path/File access error (" + ec.message() + ")");
  } catch (...) {
    fs::remove(temp, ec);
    throw;
  }
}

}  // namespace vb
