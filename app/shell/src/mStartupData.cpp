#include "mStartupData.h"

#include <cmath>
#include <filesystem>
#include <cctype>
#include <optional>
#include <system_error>

#include "mCheckValueFile.h"
#include "mDataCrpt.h"
#include "mProgramDataFile.h"
#include "mGenericUtility.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/readfile.h"
#include "vb/textfile.h"

namespace trelm {

namespace {

void Report(const vb::Error& e, const char* routine, const char* prefix = "Error ") {
  ShowErrorReport(e.Number(), e.Description(), routine, prefix);
}

vb::Integer ReadOneInteger(const std::string& path) {
  vb::ScopedFile file(path, vb::OpenMode::Input);
  const vb::Integer value = vb::InputInteger(file.Number());
  file.Close();
  return value;
}

// A number field of a data file, or nothing when it is none (or not finite).
std::optional<double> DataNumber(const std::string& field) {
  try {
    const double v = ReadDataNumber(field);
    if (std::isfinite(v)) return v;
  } catch (const vb::Error&) {
  }
  return std::nullopt;
}

// The values of a check-value file's lines, each "slot,number" (a number a Single holds); the first
// line that is not, in words, or empty.
std::string CheckValueLinesFault(const std::vector<std::string>& lines, std::vector<vb::Single>& values) {
  values.assign(lines.size(), 0.0f);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> f = SplitText(lines[i], ",");
    const auto v = f.size() == 2 ? DataNumber(f[1]) : std::nullopt;
    if (!v || std::abs(*v) > 3.4e38) return "line " + std::to_string(i + 1) + " holds no number";
    values[i] = vb::CSng(*v);
  }
  return {};
}

// The line's fluid, or why it is none.
std::string FluidLineFault(const std::string& line, FluidListEntry& entry) {
  const std::vector<std::string> f = SplitText(line, ",");
  if (f.size() != 5) return "it has " + std::to_string(f.size()) + " fields, not 5";
  if (f[0].empty() || !IsPlainDataText(f[0])) return "the fluid name is not a name";
  const auto code = DataNumber(f[1]);
  const auto flag = DataNumber(f[2]);
  const auto low = DataNumber(f[3]);
  const auto high = DataNumber(f[4]);
  if (!code || *code != std::floor(*code) || *code <= 0 || *code > 99999) return "the fluid code is not a fluid code";
  if (!flag || (*flag != 0 && *flag != 1)) return "the concentration switch is neither 0 nor 1";
  if (!low || !high || *low < 0 || *high > 100 || *low > *high) return "the concentration range is not one from 0 to 100 %";
  entry.Name = f[0];
  entry.FluidCode = vb::CSng(*code);
  entry.ConcentrationFlag = vb::CInt(*flag);
  entry.ConcMin = vb::CSng(*low);
  entry.ConcMax = vb::CSng(*high);
  return {};
}

// A fluid list fills `list` only when every line of it is a fluid: otherwise the file is reported
// and the list stays as it was.
void ReadFluidList(const std::string& path, std::vector<FluidListEntry>& list, const char*) {
  std::vector<std::string> lines;
  vb::Integer failed = 0;
  ReadCrptDataFile(path, lines, failed);
  if (failed != 0) return;  // reported by the reader
  std::vector<FluidListEntry> read;
  for (size_t i = 0; i < lines.size(); ++i) {
    FluidListEntry entry;
    const std::string fault = FluidLineFault(lines[i], entry);
    if (!fault.empty()) {
      ReportProgramDataFile(path, "line " + std::to_string(i + 1) + ": " + fault);
      return;
    }
    read.push_back(std::move(entry));
  }
  list = std::move(read);
}

}  // namespace

double ReadDataNumber(std::string field) {
  const std::string& other = ProgramGlobals.OtherSeparator;
  const std::string& decimal = ProgramGlobals.DecimalSeparator;
  if (!other.empty()) field = ReplaceAll(std::move(field), other, decimal);
  return vb::CDbl(field);
}

namespace {
// What is wrong with a settings file that could not be read, in the user's words.
std::string SettingFileFault(const std::string& path, const vb::Error& e) {
  const vb::FileKind kind = vb::KindOfFile(path);
  if (kind == vb::FileKind::Missing) return "is missing";
  if (kind != vb::FileKind::Regular) return "is " + vb::FileKindInWords(kind) + ", not a file";
  if (const std::string refused = vb::ReadRefusalSaid(e); !refused.empty()) return refused;
  if (e.Number() == vb::err::InputPastEnd) return "is empty";
  return "is damaged";
}

// A settings file that cannot be read leaves the setting at its default: a plain notice says which
// file, what the program starts with, and that the file is written again at exit (where something
// other than a file stands under its name, that it must be taken away for the setting to be saved).
void ReportSettingFile(const std::string& fileName, const vb::Error& e, const std::string& what,
                       const std::string& fallback) {
  const vb::FileKind kind = vb::KindOfFile(DataPath(fileName));
  const bool saved = kind == vb::FileKind::Missing || kind == vb::FileKind::Regular;
  ShowProgramMessage(msgkind::Notice,
                     "The settings file " + fileName + " (" + what + ") " + SettingFileFault(DataPath(fileName), e) +
                         ". The program starts with " + fallback +
                         (saved ? "; the setting is saved again when the program ends."
                                : "; remove what stands under that name in the folder " + DataPath("") +
                                      " so that the setting can be saved when the program ends."),
                     "Warning!");
}
}  // namespace

void GetProductVersion() {
  try {
    ProgramGlobals.ProductsVersion = ReadOneInteger(DataPath("pver.dat"));
  } catch (const vb::Error& e) {
    ProgramGlobals.ProductsVersion = kProductsVersionCE;
    ReportSettingFile("pver.dat", e, "products version", "the CE code (European products)");
  }
}

void GetSystemOfUnits() {
  try {
    const vb::Integer active = ReadOneInteger(DataPath("smu.dat"));
    // An index beyond the unit systems read would make every conversion fail.
    const size_t systems = ProgramGlobals.UnitSystems.size();
    if (systems > 0 && (active < 0 || static_cast<size_t>(active) >= systems))
      vb::Raise(vb::err::SubscriptOutOfRange);
    ProgramGlobals.ActiveUnitSystem = active;
  } catch (const vb::Error& e) {
    ProgramGlobals.ActiveUnitSystem = 0;
    const auto& systems = ProgramGlobals.UnitSystems;
    ReportSettingFile("smu.dat", e, "units",
                      systems.empty() ? std::string("the first unit system")
                                      : "the units " + systems.front().Name + " (choose yours again under Settings > System of Measurements)");
  }
}

namespace {
// A name of a data file's line: printable characters only (a damaged file shows control characters).
bool IsUnitSystemName(const std::string& name) {
  if (name.empty() || name.size() > 32) return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == ' ')) return false;
  return true;
}

// The rows of one unit table, every row checked: 47 quantities in order, each with a label, a
// factor above zero and a display format. An empty string when the table passes, else why not.
std::string ReadUnitTable(const std::string& path, std::vector<UnitTableEntry>& rows) {
  rows.clear();
  try {
    vb::ScopedFile file(path, vb::OpenMode::Input);
    while (!vb::Eof(file.Number())) {
      const size_t q = rows.size();
      if (q > static_cast<size_t>(UnitQuantity::kLast)) return "it has more than " + std::to_string(UnitQuantity::kLast + 1) + " quantities";
      const std::string index = vb::InputText(file.Number());
      UnitTableEntry entry;
      entry.Label = vb::InputText(file.Number());
      const std::string factor = vb::InputText(file.Number());
      entry.DisplayFormat = vb::InputText(file.Number());
      const auto f = [&]() -> std::optional<double> {
        try {
          const double v = vb::CDbl(factor);
          if (std::isfinite(v)) return v;
        } catch (const vb::Error&) {
        }
        return std::nullopt;
      }();
      const std::string line = "line " + std::to_string(q + 1);
      if (index != std::to_string(q)) return line + " is not the line of quantity " + std::to_string(q);
      if (entry.Label.empty() || !IsPlainDataText(entry.Label)) return line + " has no unit label";
      if (!f || *f <= 0 || *f > 1e12) return line + " has no factor above zero";
      // The temperatures convert through the scale their label names: a label that names none
      // would leave every temperature of every window without a value.
      if (q == static_cast<size_t>(UnitQuantity::Temperature) && !IsTemperatureUnitLabel(entry.Label))
        return line + " has no temperature unit (°C, K or °F)";
      if (!IsPlainDataText(entry.DisplayFormat)) return line + " has no display format";
      entry.Factor = vb::CSng(*f);
      rows.push_back(std::move(entry));
    }
    file.Close();
  } catch (const vb::Error&) {
    return rows.empty() ? std::string() : "line " + std::to_string(rows.size() + 1) + " is cut short";
  }
  if (!EndsWithLineBreak(path)) return "its last line is cut short";
  if (rows.size() != static_cast<size_t>(UnitQuantity::kLast) + 1)
    return "it has " + std::to_string(rows.size()) + " quantities, not " + std::to_string(UnitQuantity::kLast + 1);
  return {};
}
}  // namespace

void GetAvailableUnitSystems() {
  const std::string path = DataPath("UnitSystems.dat");
  std::vector<UnitSystemEntry> systems;
  std::string fault;
  try {
    vb::ScopedFile file(path, vb::OpenMode::Input);
    while (!vb::Eof(file.Number()) && fault.empty()) {
      UnitSystemEntry entry;
      const std::string id = vb::InputText(file.Number());
      entry.Name = vb::InputText(file.Number());
      const std::string line = "line " + std::to_string(systems.size() + 1);
      // A unit system's name is the stem of a file in the data folder: a name with a folder in it
      // ("../x", "sub\\x") would read outside it and names no unit table.
      if (id != std::to_string(systems.size())) fault = line + " is not the line of unit system " + std::to_string(systems.size());
      else if (!IsUnitSystemName(entry.Name)) fault = line + " names no unit table";
      entry.Id = static_cast<vb::Integer>(systems.size());
      systems.push_back(std::move(entry));
    }
    file.Close();
  } catch (const vb::Error&) {
    if (fault.empty()) fault = systems.empty() ? "" : "line " + std::to_string(systems.size() + 1) + " is cut short";
  }
  if (fault.empty() && systems.empty()) fault = "it names no unit system";
  if (fault.empty() && !EndsWithLineBreak(path)) fault = "its last line is cut short";
  if (!fault.empty()) {
    ReportProgramDataFile(path, ProgramDataFileFault(path) == "is damaged" ? fault : "", true);
    return;
  }
  ProgramGlobals.UnitSystems = std::move(systems);
}

void SetStringsForUnits() {
  const auto last = static_cast<int32_t>(ProgramGlobals.UnitSystems.size()) - 1;
  com::Array<UnitTableEntry>& table = ProgramGlobals.UnitTable;
  table.ReDim({{-1, last}, {0, UnitQuantity::kLast}});
  // Every table is read and checked whole before any row of it is used: a table that does not pass
  // is reported, and its unit system keeps empty rows (every window then refuses to open).
  for (int32_t s = -1; s <= last; ++s) {
    const std::string name = s < 0 ? "dll.dat" : ProgramGlobals.UnitSystems[static_cast<size_t>(s)].Name + ".dat";
    const std::string path = DataPath(name);
    std::vector<UnitTableEntry> rows;
    const std::string fault = ReadUnitTable(path, rows);
    if (!fault.empty() || rows.empty()) {
      ReportProgramDataFile(path, fault, true);
      continue;
    }
    for (size_t q = 0; q < rows.size(); ++q) table(s, static_cast<int32_t>(q)) = rows[q];
  }
}

std::string ReadPrintoutLanguageList(std::vector<std::pair<std::string, std::string>>& pairs) {
  // The list is the program's: each pair a language name and the name of a file of the language
  // folder. Whether that file is there is the file's own matter (it is named when it is missing).
  const std::string listPath = LanguagePath("stprnlan.txt");
  pairs.clear();
  std::string fault;
  try {
    vb::ScopedFile file(listPath, vb::OpenMode::Input);
    while (!vb::Eof(file.Number()) && fault.empty()) {
      std::string language = vb::InputText(file.Number());
      std::string languageFile = vb::InputText(file.Number());
      const std::string line = "line " + std::to_string(pairs.size() + 1);
      if (language.empty() || !IsPlainDataText(language)) fault = line + " names no language";
      else if (languageFile.empty() || languageFile.find_first_of("/\\") != std::string::npos ||
               languageFile == "." || languageFile == ".." || !IsPlainDataText(languageFile))
        fault = line + " names no label file of the language folder";
      pairs.emplace_back(std::move(language), std::move(languageFile));
    }
    file.Close();
  } catch (const vb::Error&) {
    if (fault.empty() && !pairs.empty()) fault = "line " + std::to_string(pairs.size()) + " is cut short";
  }
  if (pairs.empty()) return "none";
  if (fault.empty() && !EndsWithLineBreak(listPath)) fault = "its last line is cut short";
  return fault;
}

void DescribeLabelFiles(const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (const auto& [language, labels] : pairs)
    DescribeProgramDataFile(labels, language + " texts of the printouts", "nothing can be printed in " + language);
}

bool LoadPrintoutLanguageList(std::vector<std::pair<std::string, std::string>>& pairs) {
  const std::string listPath = LanguagePath("stprnlan.txt");
  if (const std::string fault = ReadPrintoutLanguageList(pairs); !fault.empty()) {
    ReportProgramDataFile(listPath, fault == "none" ? "" : fault);
    return false;
  }
  DescribeLabelFiles(pairs);
  return true;
}

void GetPrintoutLanguage() {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!LoadPrintoutLanguageList(pairs)) return;
  // Each label file that cannot be read is named itself: the other languages still print.
  for (const auto& pair : pairs) {
    const std::string labels = LanguagePath(pair.second);
    if (!ProgramFileProblem(labels).empty()) ReportProgramDataFile(labels);
  }
  // The default language is the user's choice (the print window rewrites it): one that cannot be
  // read, or that the list does not hold, gives the first language with a notice.
  const std::string defaultPath = LanguagePath("prndef.txt");
  std::string chosen;
  bool read = false;
  try {
    vb::ScopedFile file(defaultPath, vb::OpenMode::Input);
    chosen = vb::InputText(file.Number());
    file.Close();
    read = true;
  } catch (const vb::Error&) {
  }
  vb::Integer index = -1;
  for (size_t i = 0; i < pairs.size(); ++i)
    if (pairs[i].second == chosen) index = static_cast<vb::Integer>(i);
  if (index < 0 && !pairs.empty()) {
    const std::string state = !read ? ProgramDataFileFault(defaultPath) : "names no language of the list";
    ShowProgramMessage(msgkind::Notice,
                       "The settings file prndef.txt (default printout language) " + state +
                           ". The printouts are in " + pairs.front().first +
                           "; choose another language in the print window.",
                       "Warning!");
    index = 0;
    chosen = pairs.front().second;
  }
  ProgramGlobals.PrintoutLanguageName = chosen;
  ProgramGlobals.PrintoutLanguageIndex = index;
}

void ReadFluids(const std::string& path, std::vector<FluidListEntry>& list) { ReadFluidList(path, list, "ReadFluids"); }
void ReadFluidsEvap(const std::string& path, std::vector<FluidListEntry>& list) {
  ReadFluidList(path, list, "ReadFluidsEvap");
}

void GetFluids() {
  try {
    ProgramGlobalsData& g = ProgramGlobals;
    ReadFluids(DataPath("r_con.dat"), g.CondRefrigerants);
    ReadFluids(DataPath("b_con.dat"), g.CondBrines);
    ReadFluidsEvap(DataPath("r_eva.dat"), g.EvapRefrigerants);
    ReadFluids(DataPath("b_eva.dat"), g.EvapBrines);
    ReadFluids(DataPath("r_des.dat"), g.DesupRefrigerants);
    ReadFluids(DataPath("b_des.dat"), g.DesupBrines);
  } catch (const vb::Error& e) {
    Report(e, "GetFluids");
  }
}

void GetCheckValues() {
  struct Source {
    const char* file;
    std::vector<vb::Single>* values;
    const CheckValuePage* page;  // the editor's rules; none for the desuperheater
  };
  ProgramGlobalsData& g = ProgramGlobals;
  const Source sources[] = {{"dchk.dat", &g.DesupCheckValues, nullptr},
                            {"cchk.dat", &g.CondCheckValues, &CondenserCheckValuePage()},
                            {"echk.dat", &g.EvapCheckValues, &EvaporatorCheckValuePage()},
                            {"hchk.dat", &g.HeatPumpCheckValues, &HeatPumpCheckValuePage()}};
  constexpr size_t kDesupLines = 22;
  for (const Source& source : sources) {
    const std::string path = DataPath(source.file);
    std::vector<std::string> lines;
    vb::Integer failed = 0;
    ReadCrptDataFile(path, lines, failed);
    // A file that cannot be read has been reported; its list keeps its content and the other
    // applications' files are still read.
    if (failed != 0) continue;
    // Every line a slot with a number, and the values by the rules the editor keeps: a file that
    // does not pass fills nothing (its application's windows refuse to open).
    std::vector<vb::Single> values;
    std::string fault = CheckValueLinesFault(lines, values);
    if (fault.empty() && source.page) fault = CheckValueFault(*source.page, values);
    if (fault.empty() && !source.page && values.size() < kDesupLines)
      fault = "it has " + std::to_string(values.size()) + " lines, not " + std::to_string(kDesupLines);
    if (!fault.empty()) {
      ReportProgramDataFile(path, fault);
      continue;
    }
    *source.values = std::move(values);
  }
  // The factory copies the editors restore are judged by the same rules now, so that a damaged copy
  // is said at the start and not when a reset is asked for; nothing of them is kept.
  const std::pair<const char*, const CheckValuePage*> copies[] = {{"cchkdef.dat", &CondenserCheckValuePage()},
                                                                  {"echkdef.dat", &EvaporatorCheckValuePage()},
                                                                  {"hchkdef.dat", &HeatPumpCheckValuePage()}};
  for (const auto& [file, page] : copies) {
    const std::string path = DataPath(file);
    std::vector<std::string> lines;
    vb::Integer failed = 0;
    ReadCrptDataFile(path, lines, failed);
    if (failed != 0) continue;
    std::vector<vb::Single> values;
    std::string fault = CheckValueLinesFault(lines, values);
    if (fault.empty()) fault = CheckValueFault(*page, values);
    if (!fault.empty()) ReportProgramDataFile(path, fault);
  }
}

}  // namespace trelm
