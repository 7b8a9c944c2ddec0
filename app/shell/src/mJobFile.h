#pragma once
// The job files of the rating forms (*.cal) and their defaults files: one value a line, the values in
// calculation units, so that a file reads back under any unit system and in any locale.
//
// Line kinds:
// - text: written as it stands and read back whole (a comma is part of the text, so a user fluid
//   named "Glycol, 30 %" reads back as it was written);
// - integer: the list-print form of a 16-bit integer, a blank or the minus sign before the digits
//   and a blank after them (" 1 ", "-1 ");
// - number: the general text of a Single (at most seven significant digits, "4.3E-05" for small
//   magnitudes) with "." as decimal separator whatever the locale; an optional number is an empty
//   line when its box is empty.
//
// Heading: the first line is the program's "name/version/date", the second the form's tag. A file
// of another program or of a version that version.dat does not list, and a file of another form,
// are refused before anything of them is read.
//
// Writing goes through vb::ReplaceFile: the lines go to a file beside the target, which replaces the
// target only once complete, so a failed export never leaves a half-written job or defaults file.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/controls.h"
#include "mGenericUtility_Forms.h"
#include "shell/SharedRecords.h"
#include "vb/error.h"
#include "vb/readfile.h"
#include "vb/types.h"

namespace trelm {

// The heading's first line: ProgramGlobals.PgmName & "/" & PgmVersion & "/" & PgmDate.
std::string JobFileHeader();

// One line of each kind as written.
std::string JobIntegerLine(vb::Long value);
std::string JobNumberLine(vb::Single value);

// The lines of a job file being written, in order.
class JobFileWriter {
 public:
  explicit JobFileWriter(vb::Integer fileNumber) : file_(fileNumber) {}
  void Text(const std::string& text);
  void Integer(vb::Long value);
  void Number(vb::Single value);
  // The number, or an empty line when the box it comes from is empty.
  void OptionalNumber(bool given, vb::Single value);
  // A number as the user typed it (a concentration), with the user's decimal separator turned into ".".
  void TypedNumber(const std::string& typed);
  // A number typed in a box without a unit (a nozzle bore, a number of connections), or the integer
  // -1 when the box is empty. A text that is no number is error 13.
  void BoxNumberOrNone(const std::string& boxText);
  // The user-defined secondary fluid: in use (integer), name (text), density, specific heat,
  // conductivity, viscosity and freezing point (numbers).
  void OtherFluid(const OtherFluidData& fluid);

 private:
  vb::Integer file_;
};

// Writes the job file at path as a whole: the heading with tag, then what body writes. A failure
// (vb::Error) goes on to the caller with the old file, if any, as it was.
void WriteJobFile(const std::string& path, const std::string& tag, const std::function<void(JobFileWriter&)>& body);

// A job file refused in the user's words: the file, what is wrong with it (the line, where one line
// is the cause) and that nothing was imported. kind is the message kind it is shown with.
class JobFileProblem : public vb::Error {
 public:
  JobFileProblem(int32_t number, const std::string& message, vb::Integer kind);
  vb::Integer Kind() const { return kind_; }

 private:
  vb::Integer kind_;
};

// A job file that cannot be read to its end as its form wrote it: a line that does not hold what
// its place in the file asks for (error 13, or 6 for a number beyond its kind's range, 380 for a
// value its list or box does not take), or a file that ends early (error 62). The description is
// the user's message: the file, the line, what was expected there and what was found, and that
// nothing was imported (every form reads and checks the whole file before it changes).
class JobFileDamage : public JobFileProblem {
 public:
  JobFileDamage(int32_t number, const std::string& file, vb::Long line, const std::string& expected,
                const std::optional<std::string>& found);
  vb::Long Line() const { return line_; }

 private:
  vb::Long line_;
};

// The closing sentence of every refusal.
inline constexpr const char* kNothingImported = "Nothing has been imported: the entries stay as they were.";

// A job file the forms write holds some two hundred lines of a few characters each (under 8 KB);
// 1 MB takes any job file an editor could make of them and refuses, before it is loaded, a file
// picked by mistake that is something else.
inline constexpr vb::ReadLimit kJobFileLimit{1 * vb::kMegabyte, "job file"};

// A line that names what this program cannot calculate with (a fluid, a series, a model):
// NotAvailableToImportText(what, value), then which line of file names it and that nothing was
// imported.
JobFileProblem NameNotAvailable(const std::string& what, const std::string& value, const std::string& file,
                                vb::Long line);

// A number of line `line` that its box does not take: the message names the line, the range the box
// takes as the box shows it (minimum and maximum with their modes, "L" the limit included, "S"
// excluded, as the box's own check takes them) and the value found.
JobFileDamage ValueOutsideBox(const std::string& file, vb::Long line, std::optional<double> minimum,
                              const std::string& minMode, std::optional<double> maximum, const std::string& maxMode,
                              const std::string& found);
// The same, the box named by its caption, its range and the value found quoted as the box shows
// them (shown: the line's number as the box would show it), with what the limit broken is.
JobFileDamage ValueOutsideBox(const std::string& file, vb::Long line, const std::string& caption,
                              const BoxLimits& limits, const std::string& shown);

// The number of items of each list a form's job file names by position, as the form offers them
// when the file is read (a form fills those it has).
struct JobFileLists {
  vb::Integer Application = 0, Configuration = 0, Flow = 0, Corrections = 0;
};

// The lines of a job file being read, in order, counted from the heading's first line. A line that
// cannot be read as the kind asked for, and the end of the file before the last line, raise
// JobFileDamage naming the line.
class JobFileReader {
 public:
  // fileName names the file in the messages of a damaged file.
  explicit JobFileReader(vb::Integer fileNumber, std::string fileName = {})
      : file_(fileNumber), fileName_(std::move(fileName)) {}
  // The next line whole, as written; expected says what the line holds when the file ends before
  // it ("a text" when not given).
  std::string Text(const char* expected = nullptr);
  // The lines read so far: after a read, the number of the line just read (counted from 1).
  vb::Long Line() const { return line_; }
  const std::string& FileName() const { return fileName_; }
  // The next line as a number's text: blanks around it dropped, "." turned into the user's decimal
  // separator (as the boxes show numbers); empty for an empty line.
  std::string NumberText();
  vb::Single Single();
  vb::Integer Integer();
  // The next line as the position of an item in a list of `count` items (0 to count - 1), `what`
  // naming the item ("a configuration"). A position the list does not offer is JobFileDamage
  // (error 380) naming the line and the range, found while the file is read, before any of it
  // reaches the form.
  vb::Integer Choice(vb::Integer count, const std::string& what);
  // The next line as a check box's value (0 clear, 1 checked, 2 grey); anything else is JobFileDamage.
  vb::Integer CheckBoxValue();
  // Nothing for an empty line (a box that was empty).
  std::optional<vb::Single> OptionalNumber();
  // The seven lines of the user-defined secondary fluid (see JobFileWriter::OtherFluid).
  OtherFluidData OtherFluid();
  // The fluid section every form writes: the secondary-fluid code line (its text and value), the
  // user-defined fluid's seven lines when that code is the user-defined one, then the refrigerant
  // code line.
  void FluidCodes(std::string& brineLine, vb::Single& brineCode, std::optional<OtherFluidData>& otherFluid,
                  std::string& refLine, vb::Single& refCode);

 private:
  // The next line; the end of the file is JobFileDamage (what the line should have held).
  std::string Next(const char* expected);
  // The next line as NumberText reads it.
  std::string NumberLine(const char* expected);
  // The number of a line's text as kind (the user's separator already in it); a text that is no
  // such number is JobFileDamage for the current line.
  vb::Single NumberOf(const std::string& text, const char* expected);
  vb::Integer IntegerOf(const std::string& text, const char* expected);
  vb::Integer file_;
  std::string fileName_;
  vb::Long line_ = 0;  // lines read so far
};

// Shows why an import failed: a refused or damaged file with its own message (which file, which
// line, what was expected), any other error as "Error" number and description with the routine
// "ImportFromFile".
void ShowImportFailure(const vb::Error& e);

// Why a job file is refused before its body is read: a first line that is no job-file heading
// (no "name/version/date"), a program or version that version.dat does not list, another form's tag.
enum class JobFileRefusal { None, NotAJobFile, OtherVersion, OtherApplication };

// Opens path, checks its heading against tag (letter case ignored) and, when it is accepted, hands
// the rest of the file to body. A heading that is refused is given in refusedLine (when not null).
// A path that is no readable file (missing, a folder, not readable) is JobFileProblem naming the
// file and what is wrong; a file that begins with the UTF-8 byte-order mark is read as UTF-8, past
// the mark. Other errors of reading go on to the caller.
JobFileRefusal ReadJobFile(const std::string& path, const std::string& tag,
                           const std::function<void(JobFileReader&)>& body, std::string* refusedLine = nullptr);

// ReadJobFile with a body that returns the file's values (read(JobFileReader&) -> Values): values is
// replaced only by a file that was accepted and read to its end, so that a refused or damaged file
// leaves it as it was.
template <class Values, class Read>
JobFileRefusal ReadJobFileValues(const std::string& path, const std::string& tag, Values& values, Read read,
                                 std::string* refusedLine = nullptr) {
  Values got;
  const JobFileRefusal refusal = ReadJobFile(path, tag, [&](JobFileReader& in) { got = read(in); }, refusedLine);
  if (refusal == JobFileRefusal::None) values = std::move(got);
  return refusal;
}

// The program's file dialog for job files ("*.cal", "Text file (*.CAL)"), in save or open mode,
// opening in startFolder. An open dialog lists the form's own defaults file (defaultsFile, a file
// name) beside the job files, and no other file of the data folder. The chosen file, empty when
// the user cancelled; endFolder receives the folder the user ended in (with its separator) when a
// file was chosen.
std::string ChooseJobFile(bool save, const std::string& startFolder, std::string& endFolder,
                          const std::string& defaultsFile = {});

// The position in list of the first fluid with that code, -1 when none has it.
vb::Integer FindFluidByCode(const std::vector<FluidListEntry>& list, vb::Single code);

// The position of the first item of combo that is exactly text (letter case counts), -1 when none is.
vb::Integer FindExactItem(const forms::ComboBox& combo, const std::string& text);

// Copies the seven fields of the user-defined fluid that a job file holds (in use, name and the five
// values) into the form's record; its other fields (the texts of the dialog) stay.
void ApplyJobFileFluid(const OtherFluidData& read, OtherFluidData& fluid);

// The messages of the refusals. Given the file's name and the refused heading line, the message
// goes on to say which line of which file holds what, and that nothing was imported.
std::string JobFileRefusalText(JobFileRefusal refusal, const std::string& file = {}, const std::string& line = {});

// The message of a file line that names something this program cannot calculate with:
// what & value & " is not available to calculate. Importing data is not possible!"
std::string NotAvailableToImportText(const std::string& what, const std::string& value);

}  // namespace trelm
