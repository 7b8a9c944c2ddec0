// The rating forms' job files: line kinds, heading check, whole-file replacement.
#include "mJobFile.h"

#include <filesystem>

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

std::string TrimBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string JobFileHeader() {
  return ProgramGlobals.PgmName + "/" + ProgramGlobals.PgmVersion + "/" + ProgramGlobals.PgmDate;
}

std::string JobIntegerLine(vb::Long value) { return (value < 0 ? "" : " ") + std::to_string(value) + " "; }

std::string JobNumberLine(vb::Single value) { return ReplaceAll(vb::CStr(value), Separator(), "."); }

void JobFileWriter::Text(const std::string& text) { vb::PrintLine(file_, text); }
void JobFileWriter::Integer(vb::Long value) { Text(JobIntegerLine(value)); }
void JobFileWriter::Number(vb::Single value) { Text(JobNumberLine(value)); }
void JobFileWriter::OptionalNumber(bool given, vb::Single value) { Text(given ? JobNumberLine(value) : ""); }

void JobFileWriter::TypedNumber(const std::string& typed) { Text(ReplaceAll(typed, Separator(), ".")); }

void JobFileWriter::BoxNumberOrNone(const std::string& boxText) {
  if (boxText.empty()) Integer(-1);
  else Number(vb::CSng(vb::CDbl(boxText)));
}

void JobFileWriter::OtherFluid(const OtherFluidData& fluid) {
  Integer(fluid.InUse ? -1 : 0);
  Text(fluid.Name);
  for (vb::Single v : {fluid.Density, fluid.SpecificHeat, fluid.Conductivity, fluid.Viscosity, fluid.FreezingPoint})
    Number(v);
}

void WriteJobFile(const std::string& path, const std::string& tag, const std::function<void(JobFileWriter&)>& body) {
  vb::ReplaceFile(path, [&](const std::filesystem::path& temp) {
    vb::ScopedFile file(temp, vb::OpenMode::Output);
    JobFileWriter writer(file.Number());
    writer.Text(JobFileHeader());
    writer.Text(tag);
    body(writer);
    file.Close();
  });
}

namespace {
constexpr const char* kNumber = "a number";
constexpr const char* kWholeNumber = "a whole number from -32768 to 32767";
constexpr const char* kOptionalNumber = "a number or nothing";
constexpr const char* kText = "a text";
// The run time's "Invalid property value": a position a list does not offer.
constexpr int32_t kInvalidPropertyValue = 380;
}  // namespace

JobFileDamage::JobFileDamage(int32_t number, const std::string& file, vb::Long line, const std::string& expected,
                             const std::optional<std::string>& found)
    : vb::Error(number,
                "The file " + (file.empty() ? std::string() : file + " ") + "cannot be imported: " +
                    (found        ? "line " + std::to_string(line) + " should hold " + expected +
                                        ", but it holds \"" + *found + "\"."
                     : line <= 1 ? std::string("it is empty.")
                                 : "it ends after line " + std::to_string(line - 1) + ", where line " +
                                       std::to_string(line) + " should hold " + expected + ".") +
                    vb::kCrLf + "Nothing has been imported: the entries stay as they were.",
                "ImportFromFile"),
      line_(line) {}

std::string JobFileReader::Next(const char* expected) {
  ++line_;
  try {
    return vb::LineInput(file_);
  } catch (const vb::Error& e) {
    if (e.Number() != vb::err::InputPastEnd) throw;
    throw JobFileDamage(e.Number(), fileName_, line_, expected, std::nullopt);
  }
}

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
  return ReplaceAll(TrimBlanks(Next(expected)), ".", Separator());
}

std::string JobFileReader::Text(const char* expected) { return Next(expected == nullptr ? kText : expected); }

std::string JobFileReader::NumberText() { return NumberLine(kNumber); }

vb::Single JobFileReader::Single() { return NumberOf(NumberLine(kNumber), kNumber); }

vb::Integer JobFileReader::Integer() { return IntegerOf(NumberLine(kWholeNumber), kWholeNumber); }

vb::Integer JobFileReader::Choice(vb::Integer count, const std::string& what) {
  const std::string expected = "the position of " + what + " in its list, a whole number from 0 to " +
                               std::to_string(count - 1);
  const std::string text = NumberLine(expected.c_str());
  const vb::Integer position = IntegerOf(text, expected.c_str());
  if (position < 0 || position >= count)
    throw JobFileDamage(kInvalidPropertyValue, fileName_, line_, expected, text);
  return position;
}

vb::Integer JobFileReader::CheckBoxValue() {
  constexpr const char* kCheckBox = "a check box's value, 0, 1 or 2";
  const std::string text = NumberLine(kCheckBox);
  const vb::Integer value = IntegerOf(text, kCheckBox);
  if (value < 0 || value > 2) throw JobFileDamage(kInvalidPropertyValue, fileName_, line_, kCheckBox, text);
  return value;
}

std::optional<vb::Single> JobFileReader::OptionalNumber() {
  const std::string text = NumberLine(kOptionalNumber);
  if (text.empty()) return std::nullopt;
  return NumberOf(text, kOptionalNumber);
}

OtherFluidData JobFileReader::OtherFluid() {
  OtherFluidData fluid;
  fluid.InUse = Integer() != 0 ? -1 : 0;
  fluid.Name = Text();
  fluid.Density = Single();
  fluid.SpecificHeat = Single();
  fluid.Conductivity = Single();
  fluid.Viscosity = Single();
  fluid.FreezingPoint = Single();
  return fluid;
}

void JobFileReader::FluidCodes(std::string& brineLine, vb::Single& brineCode, std::optional<OtherFluidData>& otherFluid,
                               std::string& refLine, vb::Single& refCode) {
  brineLine = NumberText();
  brineCode = NumberOf(brineLine, "a secondary-fluid code");
  if (brineCode == kUserDefinedFluidCode) otherFluid = OtherFluid();
  refLine = NumberText();
  refCode = NumberOf(refLine, "a refrigerant code");
}

JobFileRefusal ReadJobFile(const std::string& path, const std::string& tag,
                           const std::function<void(JobFileReader&)>& body) {
  vb::ScopedFile file(path, vb::OpenMode::Input);
  JobFileReader reader(file.Number(), std::filesystem::path(path).filename().string());
  if (BadImportedFile(reader.Text("the program's name, version and date"))) return JobFileRefusal::OtherVersion;
  if (vb::UCase(TrimBlanks(reader.Text("the name of the form the file is for"))) != vb::UCase(tag))
    return JobFileRefusal::OtherApplication;
  body(reader);
  file.Close();
  return JobFileRefusal::None;
}

void ShowImportFailure(const vb::Error& e) {
  if (dynamic_cast<const JobFileDamage*>(&e) != nullptr)
    ShowProgramMessage(msgkind::Critical, e.Description(), "Warning!");
  else
    ShowProgramMessage(msgkind::Critical, vb::ErrorText(e), "Warning!", "", "", "", "ImportFromFile");
}

std::string ChooseJobFile(bool save, const std::string& startFolder, std::string& endFolder) {
  SaveOpenParams.SaveMode = save ? 1 : 0;
  // A job file is opened from the job files and the forms' defaults files alike.
  SaveOpenParams.FilePattern = save ? "*.cal" : "*.cal;*.dat";
  SaveOpenParams.FileTypeText = save ? "Text file (*.CAL)" : "Text file (*.CAL), defaults file (*.DAT)";
  std::string start = startFolder;
  SaveOpenParams.StartFolder = StripTrailingBackslash(start);
  const std::string chosen = ShowSaveOpenDialog();
  if (!chosen.empty()) endFolder = WithTrailingSeparator(SaveOpenParams.StartFolder);
  return chosen;
}

vb::Integer FindFluidByCode(const std::vector<FluidListEntry>& list, vb::Single code) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].FluidCode == code) return static_cast<vb::Integer>(i);
  return -1;
}

vb::Integer FindExactItem(const forms::ComboBox& combo, const std::string& text) {
  for (vb::Integer i = 0; i < combo.ListCount(); ++i)
    if (combo.List(i) == text) return i;
  return -1;
}

void ApplyJobFileFluid(const OtherFluidData& read, OtherFluidData& fluid) {
  fluid.InUse = read.InUse;
  fluid.Name = read.Name;
  fluid.Density = read.Density;
  fluid.SpecificHeat = read.SpecificHeat;
  fluid.Conductivity = read.Conductivity;
  fluid.Viscosity = read.Viscosity;
  fluid.FreezingPoint = read.FreezingPoint;
}

std::string JobFileRefusalText(JobFileRefusal refusal) {
  switch (refusal) {
    case JobFileRefusal::OtherVersion: return "The imported file is not compatible with the current program version!";
    case JobFileRefusal::OtherApplication: return "The imported file is not compatible with the current application!";
    case JobFileRefusal::None: break;
  }
  return {};
}

std::string NotAvailableToImportText(const std::string& what, const std::string& value) {
  return what + value + " is not available to calculate. Importing data is not possible!";
}

}  // namespace trelm
