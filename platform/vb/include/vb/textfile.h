#pragma once
// Sequential text files by file number, as the run time's Open/Input #/Line Input/Print #/Write #/
// Close statements work them.
//
// Files are single-byte Latin-1 on disk; the program keeps text as UTF-8, so reading converts
// Latin-1 to UTF-8 and writing converts back (a character outside Latin-1 is written as "?").
// A file opened with Encoding::Bytes passes every byte through unchanged (scrambled files).
// Lines are written with CR LF; a reader accepts CR LF and LF alike.
//
// Errors raised (vb::Error): 52 bad file number, 53 file not found, 54 bad file mode, 55 file already
// open, 62 input past end of file, 75 path/file access error, 76 path not found.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vb/readfile.h"
#include "vb/types.h"

namespace vb {

enum class OpenMode { Input, Output, Append };
enum class Encoding { Latin1, Bytes };

// Latin-1 bytes to UTF-8 and back; characters without a Latin-1 code become "?".
std::string Latin1ToUtf8(std::string_view latin1);
std::string Utf8ToLatin1(std::string_view utf8);

// The first character of a UTF-8 text that Utf8ToLatin1 would write as "?": a character above
// U+00FF, or a byte that is not part of a UTF-8 character (its code point then U+FFFD). Text is the
// character as it stands in the text, Offset and Length its place in bytes. Nothing when the whole
// text has Latin-1 codes, so that a file keeps it exactly.
struct NonLatin1Character {
  std::string Text;
  uint32_t CodePoint = 0;
  size_t Offset = 0, Length = 0;
};
std::optional<NonLatin1Character> FirstNonLatin1Character(std::string_view utf8);

// The lowest file number not in use (1 to 511); error 67 ("Too many files") when none is free.
Integer FreeFile();

// Opens path under fileNumber. Input needs an existing regular file (53, or 76 when the folder is
// missing) no larger than `limit`, and reads it whole at once (readfile.h: a folder, pipe or device
// is refused without waiting, 75; a larger file before it is loaded, 7). Output creates or empties
// it; Append creates it or writes after its end; either refuses a name under which a folder, pipe
// or device stands (75, a FileWriteError of fault NotAFile) without waiting for its other side.
void Open(const std::filesystem::path& path, OpenMode mode, Integer fileNumber,
          Encoding encoding = Encoding::Latin1, const ReadLimit& limit = kDataFileLimit);
// Closes one file (a number not open is passed over, as Close does); CloseAll closes every file.
void Close(Integer fileNumber);
void CloseAll();
bool IsOpen(Integer fileNumber);

// True when nothing is left to read in an input file.
bool Eof(Integer fileNumber);

// Line Input #: the next line without its line break; error 62 at the end of the file.
std::string LineInput(Integer fileNumber);

// Input # into a text variable: spaces and tabs before the field are skipped; a field in double
// quotes ends at the closing quote (commas inside are kept) and the rest up to the next comma or
// line break is dropped; an unquoted field ends at the next comma or line break and loses its
// trailing blanks. The comma or line break after the field is consumed. Error 62 at the end.
std::string InputText(Integer fileNumber);
// Input # into numeric variables: the field read as InputText reads it and converted with "." as the
// decimal point whatever the locale (signs and exponents accepted); an empty field is 0; a field that
// is not a number is error 13. The integer forms round half to even and raise 6 out of range.
double InputDouble(Integer fileNumber);
Single InputSingle(Integer fileNumber);
Integer InputInteger(Integer fileNumber);
Long InputLong(Integer fileNumber);

// A number as Print # writes it among the items of a line: a blank before it when it is not
// negative, its general text (CStr, but with "." whatever the decimal separator setting: a file reads
// the same in every locale, and its "," separates items) and one blank after.
std::string PrintNumber(Single x);
std::string PrintNumber(Integer x);
// The same text appended to `out`, for lines of many numbers built without a text for each.
void AppendPrintNumber(std::string& out, Single x);
void AppendPrintNumber(std::string& out, Integer x);

// Print #: text followed by CR LF.
void PrintLine(Integer fileNumber, std::string_view text);
// PrintLine of each text in order, handed to the file in one piece (a file of many lines is not
// written line by line); a failure raises as PrintLine's does.
void PrintLines(Integer fileNumber, const std::vector<std::string>& texts);
// PrintLines of the lines of one text, each ended by a line feed ("\n") in `lines` (a last line
// without one is printed too): for a file of many lines built in one buffer.
void PrintText(Integer fileNumber, std::string_view lines);

// Write #: the items separated by commas, texts in double quotes, numbers with "." as decimal
// point, booleans as #TRUE# / #FALSE#, followed by CR LF.
using WriteItem = std::variant<std::string, double, bool>;
void WriteLine(Integer fileNumber, const std::vector<WriteItem>& items);

// A file opened under a free file number and closed when the object goes out of scope, so that an
// error between Open and Close never leaves the file open. Close() closes it early and reports a
// failed close (error 57) to the caller; the destructor passes over errors.
class ScopedFile {
 public:
  ScopedFile(const std::filesystem::path& path, OpenMode mode, Encoding encoding = Encoding::Latin1,
             const ReadLimit& limit = kDataFileLimit);
  ~ScopedFile();
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;
  Integer Number() const { return number_; }
  void Close();

 private:
  Integer number_ = 0;
  bool open_ = false;
};

// Replaces the file at `path` as a whole or not at all: `write` writes the new content to the
// temporary path it is given, and only once it has returned is that file renamed over the target
// (a rename within one folder is atomic, so a reader sees the old file or the new one, never a
// part). The temporary is the target's path with ".new" appended, created anew for each save:
// whatever stands under that name (the temporary of a save that was killed, or a link put there)
// is removed first, and the file is created only where nothing is, without following a link; the
// path handed to `write` reaches that very file. A folder under that name is error 75.
// When `write` raises, writes nothing (a file is never replaced by an empty one), or the rename
// fails, the temporary file is removed, the old file stays as it was and the error goes on to the
// caller: 76 when the target's folder does not exist, 75 when the target is a folder, a pipe, a
// device or a socket (only a file, or a link, is replaced: a special file under the name is not
// the program's to take away) or cannot be replaced, else what `write` raised. Writers of one
// folder take turns (an exclusive lock on the folder, in this process and across processes), so
// that two replacements of one file at once each swap in their whole content and the later one
// stays. Every file of the program that is rewritten in place goes through here.
void ReplaceFile(const std::filesystem::path& path, const std::function<void(const std::filesystem::path& temp)>& write);

// A file that only grows (a log): when it holds more than `limit` bytes it is renamed to `older`
// (an earlier `older` is replaced), so that the next writer starts a new file. The rename is made
// under the folder's lock that ReplaceFile takes, so that two programs starting at once retire the
// file once. A writer that has the file open goes on writing into it under its new name. Returns
// true when the file was retired; errors are not raised (the file then stays as it is).
bool RetireFileOver(const std::filesystem::path& path, std::uintmax_t limit, const std::filesystem::path& older);

}  // namespace vb
