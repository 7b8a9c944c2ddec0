// The rating forms' job files: line kinds, heading check, whole-file replacement.
#include "mJobFile.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include <unistd.h>

#include "FOtherFluid.h"
#include "FSaveOpen.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "mSaveOpen.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/textfile.h"
#include "vb/text.h"

namespace trelm {

namespace {

// The user's decimal separator, "." while none is set.
std::string Separator() {
  return ProgramGlobals.DecimalSeparator.empty() ? std::string(".") : ProgramGlobals.DecimalSeparator;
}

// Returns early for a blank text, since the second search needs a character to find. Only blanks
// and tabs are cut, at both ends: "  12 " gives "12".
std::string TrimBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// BadImportedFile splits this line at "/" and compares the parts by position, so the name, version
// and date must not contain a "/" themselves.
std::string JobFileHeader() {
  return ProgramGlobals.PgmName + "/" + ProgramGlobals.PgmVersion + "/" + ProgramGlobals.PgmDate;
}

// A number that is not negative gets a blank in the sign's place, and a blank follows in either
// case: 5 gives " 5 " and -1 gives "-1 ". The reader trims these blanks.
std::string JobIntegerLine(vb::Long value) { return (value < 0 ? "" : " ") + std::to_string(value) + " "; }

// Files hold "." whatever the user's separator, so a file saved with "2,5" on screen can be read
// under another setting. NumberLine does the reverse.
std::string JobNumberLine(vb::Single value) { return ReplaceAll(vb::CStr(value), Separator(), "."); }

void JobFileWriter::Text(const std::string& text) { vb::PrintLine(file_, text); }
void JobFileWriter::Integer(vb::Long value) { Text(JobIntegerLine(value)); }
void JobFileWriter::Number(vb::Single value) { Text(JobNumberLine(value)); }
// A value not given still writes an empty line. Readers go by position, so leaving the line out
// would shift everything after it.
void JobFileWriter::OptionalNumber(bool given, vb::Single value) { Text(given ? JobNumberLine(value) : ""); }

// The typed text is stored as it stands apart from the separator. It is not converted, so it is
// neither checked nor rounded here.
void JobFileWriter::TypedNumber(const std::string& typed) { Text(ReplaceAll(typed, Separator(), ".")); }

// An empty box is stored as -1, which a reader cannot tell from a typed -1. A text that is no
// number raises out of the conversion.
void JobFileWriter::BoxNumberOrNone(const std::string& boxText) {
  if (boxText.empty()) Integer(-1);
  else Number(vb::CSng(vb::CDbl(boxText)));
}

// Writes seven lines: the use flag as -1 or 0, the name, and five values.
// JobFileReader::OtherFluid reads them in this order, so the two must change together.
void JobFileWriter::OtherFluid(const OtherFluidData& fluid) {
  Integer(fluid.InUse ? -1 : 0);
  Text(fluid.Name);
  for (vb::Single v : {fluid.Density, fluid.SpecificHeat, fluid.Conductivity, fluid.Viscosity, fluid.FreezingPoint})
    Number(v);
}

// Writes the two heading lines that ReadJobFile checks and then lets body add the form's own
// lines. An error raised by body leaves the callback before the new file can take the target's
// place; reporting it is left to the caller.
void WriteJobFile(const std::string& path, const std::string& tag, const std::function<void(JobFileWriter&)>& body) {
  vb::ReplaceFile(path, [&](const std::filesystem::path& temp) {
    vb::ScopedFile file(temp, vb::OpenMode::Output);
    JobFileWriter writer(file.Number());
    writer.Text(JobFileHeader());
    writer.Text(tag);
    body(writer);
    // Closed inside the callback, so that the lines are written out before the finished file
    // replaces the target.
    file.Close();
  });
}

namespace {
// These phrases complete the sentence "line N should hold ..." in JobFileDamage, so they must read
// well after those words.
constexpr const char* kNumber = "a number";
constexpr const char* kWholeNumber = "a whole number from -32768 to 32767";
constexpr const char* kOptionalNumber = "a number or nothing";
constexpr const char* kText = "a text";
// The run time's "Invalid property value": a position a list does not offer.
constexpr int32_t kInvalidPropertyValue = 380;
// The run time's "Path/File access error": a folder or a file that cannot be opened.
constexpr int32_t kPathFileAccess = 75;
}  // namespace

// Carries the message kind along with the error, so that ShowImportFailure can show the text as it
// is. ReadJobFile lets this type through without rewording it.
JobFileProblem::JobFileProblem(int32_t number, const std::string& message, vb::Integer kind)
    : vb::Error(number, message, "ImportFromFile"), kind_(kind) {}

JobFileDamage::JobFileDamage(int32_t number, const std::string& file, vb::Long line, const std::string& expected,
                             const std::optional<std::string>& found)
    : JobFileProblem(number,
                     "The file " + (file.empty() ? std::string() : file + " ") + "cannot be imported: " +
                         (found        ? "line " + std::to_string(line) + " should hold " + expected +
                                             ", but it holds \"" + *found + "\"."
                          : line <= 1 ? std::string("it is empty.")
                                      : "it ends after line " + std::to_string(line - 1) + ", where line " +
                                            std::to_string(line) + " should hold " + expected + ".") +
                         vb::kCrLf + kNothingImported,
                     msgkind::Critical),
      line_(line) {}

// Builds the problem and returns it; throwing is left to the caller.
JobFileProblem NameNotAvailable(const std::string& what, const std::string& value, const std::string& file,
                                vb::Long line) {
  return JobFileProblem(kInvalidPropertyValue,
                        NotAvailableToImportText(what, value) + vb::kCrLf + "Line " + std::to_string(line) + " of " +
                            file + " names it. " + kNothingImported,
                        msgkind::Critical);
}

// Mode "S" marks a limit that is itself excluded. Minimum 0 with "S" and maximum 10 without it
// read "above 0 to 10"; a maximum of 10 alone reads "up to 10". A missing limit is left out of the
// text.
JobFileDamage ValueOutsideBox(const std::string& file, vb::Long line, std::optional<double> minimum,
                              const std::string& minMode, std::optional<double> maximum, const std::string& maxMode,
                              const std::string& found) {
  auto limit = [](double v) { return vb::CStr(v); };
  std::string range;
  if (minimum) range = (minMode == "S" ? "above " : "from ") + limit(*minimum);
  if (maximum)
    range += std::string(range.empty() ? "" : " ") + (maxMode == "S" ? "below " : (minimum ? "to " : "up to ")) +
             limit(*maximum);
  return JobFileDamage(kInvalidPropertyValue, file, line,
                       "a value that its box takes (" + range + " as the box shows it)", found);
}

JobFileDamage ValueOutsideBox(const std::string& file, vb::Long line, const std::string& caption,
                              const BoxLimits& limits, const std::string& shown) {
  std::string range = BoxRangeText(limits);
  // The sign tells which limit the value breaks: negative the minimum, positive the maximum, 0
  // neither. Only the reason for that limit is added to the range.
  const int broken = BrokenLimit(shown, limits);
  // The conditional yields a temporary string, because its last branch is one. Binding it to a
  // const reference keeps it alive to the end of the function.
  const std::string& reason = broken < 0 ? limits.MinReason : broken > 0 ? limits.MaxReason : std::string();
  if (!reason.empty()) range += ", " + reason;
  const std::string box = caption.empty() ? std::string("its box") : "the box \"" + caption + "\"";
  return JobFileDamage(kInvalidPropertyValue, file, line, "a value that " + box + " takes (" + range + ")", shown);
}

std::string JobFileReader::Next(const char* expected) {
  ++line_;
  try {
    return vb::LineInput(file_);
  } catch (const vb::Error& e) {
    // Only the end of the file is damage to the job file. Other read errors go on unchanged, and
    // ReadJobFile words them as a file that cannot be read to its end.
    if (e.Number() != vb::err::InputPastEnd) throw;
    throw JobFileDamage(e.Number(), fileName_, line_, expected, std::nullopt);
  }
}

// Expects text that already has the user's separator, as NumberLine delivers it. A failure of
// either conversion becomes a JobFileDamage that keeps the error number and quotes the text.
vb::Single JobFileReader::NumberOf(const std::string& text, const char* expected) {
  try {
    return vb::CSng(vb::CDbl(text));
  } catch (const vb::Error& e) {
    throw JobFileDamage(e.Number(), fileName_, line_, expected, text);
  }
}

vb::Integer JobFileReader::IntegerOf(const std::string& text, const char* expected) {
  try {
    return vb::CInt(vb::CDbl(text));
  } catch (const vb::Error& e) {
    throw JobFileDamage(e.Number(), fileName_, line_, expected, text);
  }
}

std::string JobFileReader::NumberLine(const char* expected) {
  // The conversions read numbers in the user's format, so the file's "." is changed back to the
  // user's separator. Messages about the line therefore quote it with that separator.
  return ReplaceAll(TrimBlanks(Next(expected)), ".", Separator());
}

// The line is returned untrimmed, because blanks may belong to a name.
std::string JobFileReader::Text(const char* expected) { return Next(expected == nullptr ? kText : expected); }

// Returns the text of the line without testing that it is a number; the caller does that, as
// FluidCodes does with NumberOf.
std::string JobFileReader::NumberText() { return NumberLine(kNumber); }

vb::Single JobFileReader::Single() { return NumberOf(NumberLine(kNumber), kNumber); }

vb::Integer JobFileReader::Integer() { return IntegerOf(NumberLine(kWholeNumber), kWholeNumber); }

// With a count of 4 the positions 0 to 3 are accepted, and 4 is refused with "a whole number from
// 0 to 3" in the message. An empty list has no valid position, so whatever the line holds is
// refused.
vb::Integer JobFileReader::Choice(vb::Integer count, const std::string& what) {
  const std::string expected = "the position of " + what + " in its list, a whole number from 0 to " +
                               std::to_string(count - 1);
  const std::string text = NumberLine(expected.c_str());
  const vb::Integer position = IntegerOf(text, expected.c_str());
  if (position < 0 || position >= count)
    throw JobFileDamage(kInvalidPropertyValue, fileName_, line_, expected, text);
  return position;
}

// Refuses a number outside 0 to 2 here, with its line, instead of leaving the failure to the
// moment the check box is set.
vb::Integer JobFileReader::CheckBoxValue() {
  constexpr const char* kCheckBox = "a check box's value, 0, 1 or 2";
  const std::string text = NumberLine(kCheckBox);
  const vb::Integer value = IntegerOf(text, kCheckBox);
  if (value < 0 || value > 2) throw JobFileDamage(kInvalidPropertyValue, fileName_, line_, kCheckBox, text);
  return value;
}

std::optional<vb::Single> JobFileReader::OptionalNumber() {
  const std::string text = NumberLine(kOptionalNumber);
  // The text is already trimmed, so a line of blanks counts as not given, just like the empty line
  // OptionalNumber of the writer leaves.
  if (text.empty()) return std::nullopt;
  return NumberOf(text, kOptionalNumber);
}

OtherFluidData JobFileReader::OtherFluid() {
  OtherFluidData fluid;
  // Any number other than 0 counts as in use and is stored as -1, the value the writer uses.
  fluid.InUse = Integer() != 0 ? -1 : 0;
  fluid.Name = Text();
  // Each value of a fluid in use inside the limits the fluid's dialog takes (calculation units).
  vb::Integer field = 0;
  // field counts along with the pointers, so this order must match both the numbering of
  // OtherFluidLimits and the order of the lines in the file.
  for (vb::Single* v : {&fluid.Density, &fluid.SpecificHeat, &fluid.Conductivity, &fluid.Viscosity, &fluid.FreezingPoint}) {
    *v = Single();
    // The limits are judged only for a fluid in use. The values of an unused one are still read,
    // because its lines have to be passed to reach what follows.
    if (fluid.InUse != 0 && !IsAcceptedOtherFluidValue(field, *v)) {
      const OtherFluidValueLimits& l = OtherFluidLimits(field);
      throw JobFileDamage(kInvalidPropertyValue, fileName_, line_,
                          std::string("a value of the user-defined fluid ") +
                              (std::string_view(l.LowerMode) == "S" ? "above " : "from ") + vb::CStr(l.Lower) + " to " +
                              vb::CStr(l.Upper) + (field == 4 ? " (or -1000, not given)" : ""),
                          vb::CStr(*v));
    }
    ++field;
  }
  return fluid;
}

// The seven fluid lines stand between the two codes, and only when the first code is the
// user-defined one; reading them otherwise would consume the refrigerant line. otherFluid is left
// untouched in the other case, so it should arrive empty. The texts are returned beside the
// numbers, with the user's separator.
void JobFileReader::FluidCodes(std::string& brineLine, vb::Single& brineCode, std::optional<OtherFluidData>& otherFluid,
                               std::string& refLine, vb::Single& refCode) {
  brineLine = NumberText();
  brineCode = NumberOf(brineLine, "a secondary-fluid code");
  if (brineCode == kUserDefinedFluidCode) otherFluid = OtherFluid();
  refLine = NumberText();
  refCode = NumberOf(refLine, "a refrigerant code");
}

namespace {

// The UTF-8 byte-order mark that editors put at the head of a file.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A line of a refused file as a message quotes it: its first 60 characters, control characters
// (of a file that is no text at all) shown as "?".
std::string Quoted(const std::string& line) {
  std::string shown = line.size() > 60 ? line.substr(0, 60) + "..." : line;
  // The cast to unsigned char matters: letters above 127 would be negative as plain char on many
  // platforms and would be replaced like control characters. A tab is shown as "?" too.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return shown;
}

// Why path cannot be read as a job file, in the user's words; empty when it can be. The file is
// opened as every reader opens one (only a regular file, without waiting) and its size judged.
std::string UnreadableReason(const std::filesystem::path& path) {
  try {
    const vb::RegularFile file(path);
    file.CheckSize(kJobFileLimit);
  } catch (const vb::Error& e) {
    // The caller compares this sentence to choose the error number, so it must be changed in both
    // places.
    if (e.Number() == vb::err::FileNotFound || e.Number() == vb::err::PathNotFound) return "it does not exist.";
    if (const std::string said = vb::ReadRefusalSaid(e); !said.empty()) return "it " + said + ".";
    return "it cannot be read (no permission to read it, or it is in use).";
  }
  return {};
}

bool BeginsWithUtf8Mark(const std::filesystem::path& path) {
  try {
    const vb::RegularFile file(path);
    char head[3] = {};
    // The raw descriptor gives the bytes before any decoding. A file shorter than three bytes has
    // no mark.
    return ::read(file.Descriptor(), head, 3) == 3 && std::string_view(head, 3) == kUtf8Mark;
  } catch (const vb::Error&) {
    // A failure counts as no mark; the opening that follows in ReadJobFile meets the same problem
    // and reports it.
    return false;
  }
}

// The job-file heading's first line: the program's name, its version and date, separated by "/".
bool IsJobFileHeading(const std::string& line) { return SplitText(line, "/").size() >= 3; }

}  // namespace

// A file of the wrong kind, version or form is a return value, with the offending line in
// refusedLine; a file that cannot be read or is damaged is a thrown JobFileProblem. body runs only
// after both heading lines are accepted, and it can still fail at a later line. The messages then
// say that nothing was imported, so body should collect the values and leave applying them until
// this function has returned None.
JobFileRefusal ReadJobFile(const std::string& path, const std::string& tag,
                           const std::function<void(JobFileReader&)>& body, std::string* refusedLine) {
  auto cannotRead = [&](int32_t number, const std::string& reason) {
    return JobFileProblem(number, "The file " + path + " cannot be imported: " + reason + vb::kCrLf + kNothingImported,
                          msgkind::Critical);
  };
  // The number depends on the exact sentence from UnreadableReason; other reasons are reported as
  // an access error.
  if (const std::string reason = UnreadableReason(path); !reason.empty())
    throw cannotRead(reason == "it does not exist." ? vb::err::FileNotFound : kPathFileAccess, reason);
  // A file that begins with the mark is UTF-8 text: its bytes are this program's own text.
  const bool utf8 = BeginsWithUtf8Mark(path);
  // The optional lets the file be opened inside the try block and used after it, so an opening
  // error is worded apart from a reading error.
  std::optional<vb::ScopedFile> file;
  try {
    file.emplace(path, vb::OpenMode::Input, utf8 ? vb::Encoding::Bytes : vb::Encoding::Latin1, kJobFileLimit);
  } catch (const vb::Error& e) {
    throw cannotRead(e.Number(), "it cannot be opened (" + e.Description() + ").");
  }
  JobFileReader reader(file->Number(), std::filesystem::path(path).filename().string());
  try {
    std::string heading = reader.Text("the program's name, version and date");
    // Read as bytes, the first line still starts with the three bytes of the mark. Left in place,
    // they would make the program name differ in BadImportedFile.
    if (utf8) heading.erase(0, kUtf8Mark.size());
    // The shape of the line is tested first. BadImportedFile would also refuse a line with fewer
    // than three parts, and an ordinary text file would then be reported as another version.
    const JobFileRefusal refusal = !IsJobFileHeading(heading) ? JobFileRefusal::NotAJobFile
                                   : BadImportedFile(heading) ? JobFileRefusal::OtherVersion
                                                              : JobFileRefusal::None;
    if (refusal != JobFileRefusal::None) {
      if (refusedLine) *refusedLine = heading;
      return refusal;
    }
    const std::string form = reader.Text("the name of the form the file is for");
    // The form name is compared without outer blanks and without regard to letter case, while
    // refusedLine gets the line as it stands.
    if (vb::UCase(TrimBlanks(form)) != vb::UCase(tag)) {
      if (refusedLine) *refusedLine = form;
      return JobFileRefusal::OtherApplication;
    }
    body(reader);
  } catch (const JobFileProblem&) {
    // This handler must stand before the one for vb::Error, its base class. Otherwise a message
    // that already names the line would be wrapped as a failure to read to the end.
    throw;
  } catch (const vb::Error& e) {
    // A failure of the disk or of the file system while the lines are read.
    throw cannotRead(e.Number(), "it cannot be read to its end (" + e.Description() + ").");
  }
  file->Close();
  return JobFileRefusal::None;
}

void ShowImportFailure(const vb::Error& e) {
  // A JobFileProblem is worded for the user and brings its own message kind. Another error is
  // shown as critical through ErrorText, with the routine's name. The cast needs the error by
  // reference; a copy would have lost its type.
  if (const auto* problem = dynamic_cast<const JobFileProblem*>(&e))
    ShowProgramMessage(problem->Kind(), e.Description(), "Warning!");
  else
    ShowProgramMessage(msgkind::Critical, vb::ErrorText(e), "Warning!", "", "", "", "ImportFromFile");
}

// Talks to the dialog through the shared SaveOpenParams, so the fields must be set before it is
// shown. An empty result leaves endFolder as it was.
std::string ChooseJobFile(bool save, const std::string& startFolder, std::string& endFolder,
                          const std::string& defaultsFile) {
  SaveOpenParams.SaveMode = save ? 1 : 0;
  // A job file is opened from the job files and the form's own defaults file alike; the other files
  // of the data folder (units, fluid lists, check values) are none.
  const bool withDefaults = !save && !defaultsFile.empty();
  // When opening with the defaults file "x.dat" the pattern is "*.cal;x.dat". When saving,
  // defaultsFile is ignored, so the dialog does not list it.
  SaveOpenParams.FilePattern = withDefaults ? "*.cal;" + defaultsFile : "*.cal";
  SaveOpenParams.FileTypeText = withDefaults ? "Text file (*.CAL), defaults file (" + defaultsFile + ")" : "Text file (*.CAL)";
  std::string start = startFolder;
  SaveOpenParams.StartFolder = StripTrailingBackslash(start);
  const std::string chosen = ShowSaveOpenDialog();
  // StartFolder is read again after the dialog, to take the folder as the dialog left it.
  if (!chosen.empty()) endFolder = WithTrailingSeparator(SaveOpenParams.StartFolder);
  return chosen;
}

// Compares the codes exactly and returns the first match. -1 means the code is not in the list, so
// the result must be tested before it is used as an index.
vb::Integer FindFluidByCode(const std::vector<FluidListEntry>& list, vb::Single code) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].FluidCode == code) return static_cast<vb::Integer>(i);
  return -1;
}

// The whole text must match, letter case and blanks included; of equal entries the first is
// returned, and -1 when none matches.
vb::Integer FindExactItem(const forms::ComboBox& combo, const std::string& text) {
  for (vb::Integer i = 0; i < combo.ListCount(); ++i)
    if (combo.List(i) == text) return i;
  return -1;
}

// Copies the seven values that a job file holds; anything else the target record contains stays as
// it was.
void ApplyJobFileFluid(const OtherFluidData& read, OtherFluidData& fluid) {
  fluid.InUse = read.InUse;
  fluid.Name = read.Name;
  fluid.Density = read.Density;
  fluid.SpecificHeat = read.SpecificHeat;
  fluid.Conductivity = read.Conductivity;
  fluid.Viscosity = read.Viscosity;
  fluid.FreezingPoint = read.FreezingPoint;
}

// line is the text that ReadJobFile put into refusedLine. Without a file name the version and form
// refusals shrink to their first sentence, while the text for a file that is no job file still
// quotes the line.
std::string JobFileRefusalText(JobFileRefusal refusal, const std::string& file, const std::string& line) {
  const std::string nothing = std::string(vb::kCrLf) + kNothingImported;
  switch (refusal) {
    case JobFileRefusal::NotAJobFile:
      return "The file " + (file.empty() ? std::string() : file + " ") + "is not a job file: line 1 holds \"" +
             Quoted(line) + "\" where a job file names the program, its version and date (" + JobFileHeader() + ")." +
             nothing;
    case JobFileRefusal::OtherVersion:
      return "The imported file is not compatible with the current program version!" +
             (file.empty() ? std::string()
                           : vb::kCrLf + std::string("Line 1 of ") + file + " reads \"" + Quoted(line) +
                                 "\": this program reads the job files of " + ProgramGlobals.PgmName +
                                 " versions listed in data/version.dat." + nothing);
    case JobFileRefusal::OtherApplication:
      return "The imported file is not compatible with the current application!" +
             (file.empty() ? std::string()
                           : vb::kCrLf + std::string("Line 2 of ") + file + " reads \"" + Quoted(line) +
                                 "\": the file is not one of this form's job files." + nothing);
    // No refusal falls through to the empty text at the end.
    case JobFileRefusal::None: break;
  }
  return {};
}

// what and value are joined directly, so what must bring its own blank or colon at its end.
std::string NotAvailableToImportText(const std::string& what, const std::string& value) {
  return what + value + " is not available to calculate. Importing data is not possible!";
}

}  // namespace trelm
