#include "mStartupData.h"

#include <filesystem>
#include <system_error>

#include "mDataCrpt.h"
#include "mGenericUtility.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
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

void ReadFluidList(const std::string& path, std::vector<FluidListEntry>& list, const char* routine) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::vector<std::string> lines;
  vb::Integer failed = 0;
  ReadCrptDataFile(path, lines, failed);
  if (failed != 0) return;
  try {
    list.clear();
    for (const std::string& line : lines) {
      const std::vector<std::string> f = SplitText(line, ",");
      if (f.size() < 5) vb::Raise(vb::err::SubscriptOutOfRange);
      FluidListEntry entry;
      entry.Name = f[0];
      entry.FluidCode = vb::CSng(ReadDataNumber(f[1]));
      entry.ConcentrationFlag = vb::CInt(ReadDataNumber(f[2]));
      entry.ConcMin = vb::CSng(ReadDataNumber(f[3]));
      entry.ConcMax = vb::CSng(ReadDataNumber(f[4]));
      list.push_back(std::move(entry));
    }
  } catch (const vb::Error& e) {
    Report(e, routine, "Err ");
  }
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
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return "is missing";
  if (e.Number() == vb::err::InputPastEnd) return "is empty";
  return "is damaged";
}

// A settings file that cannot be read leaves the setting at its default: a plain notice says which
// file, what the program starts with, and that the file is written again at exit.
void ReportSettingFile(const std::string& fileName, const vb::Error& e, const std::string& what,
                       const std::string& fallback) {
  ShowProgramMessage(msgkind::Notice,
                     "The settings file " + fileName + " (" + what + ") " + SettingFileFault(DataPath(fileName), e) +
                         ". The program starts with " + fallback +
                         "; the setting is saved again when the program ends.",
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

void GetAvailableUnitSystems() {
  try {
    vb::ScopedFile file(DataPath("UnitSystems.dat"), vb::OpenMode::Input);
    ProgramGlobals.UnitSystems.clear();
    while (!vb::Eof(file.Number())) {
      UnitSystemEntry entry;
      entry.Id = vb::InputInteger(file.Number());
      entry.Name = vb::InputText(file.Number());
      ProgramGlobals.UnitSystems.push_back(std::move(entry));
    }
    file.Close();
  } catch (const vb::Error& e) {
    Report(e, "GetAvailableUnitSystems");
  }
}

void SetStringsForUnits() {
  const auto last = static_cast<int32_t>(ProgramGlobals.UnitSystems.size()) - 1;
  com::Array<UnitTableEntry>& table = ProgramGlobals.UnitTable;
  table.ReDim({{-1, last}, {0, UnitQuantity::kLast}});
  for (int32_t s = -1; s <= last; ++s) {
    const std::string name = s < 0 ? "dll.dat" : ProgramGlobals.UnitSystems[static_cast<size_t>(s)].Name + ".dat";
    try {
      // A unit system's name is the stem of a file in the data folder: a name with a folder in it
      // ("../x", "sub\\x") would read outside it and names no unit table.
      if (name.find_first_of("/\\") != std::string::npos) vb::Raise(vb::err::BadFileNameOrNumber);
      vb::ScopedFile file(DataPath(name), vb::OpenMode::Input);
      int32_t q = -1;
      try {
        while (!vb::Eof(file.Number())) {
          ++q;
          UnitTableEntry& entry = table(s, q);
          vb::InputText(file.Number());  // the quantity's index: the line's position decides
          entry.Label = vb::InputText(file.Number());
          entry.Factor = vb::InputSingle(file.Number());
          entry.DisplayFormat = vb::InputText(file.Number());
        }
      } catch (const vb::Error& e) {
        if (e.Number() != vb::err::InputPastEnd) throw;
        // A short last line: report it and go on with the next table.
        ShowProgramMessage(msgkind::Notice, "File " + name + ": error 62", "Warning!", "", "", "", "SetStringsForUnits");
      }
      file.Close();
    } catch (const vb::Error& e) {
      Report(e, "SetStringsForUnits");
      return;
    }
  }
}

void GetPrintoutLanguage() {
  try {
    {
      vb::ScopedFile file(LanguagePath("prndef.txt"), vb::OpenMode::Input);
      ProgramGlobals.PrintoutLanguageName = vb::InputText(file.Number());
      file.Close();
    }
    vb::ScopedFile file(LanguagePath("stprnlan.txt"), vb::OpenMode::Input);
    vb::Integer i = -1;
    while (!vb::Eof(file.Number())) {
      ++i;
      vb::InputText(file.Number());  // language name
      const std::string languageFile = vb::InputText(file.Number());
      if (languageFile == ProgramGlobals.PrintoutLanguageName) break;
    }
    file.Close();
    ProgramGlobals.PrintoutLanguageIndex = i;
  } catch (const vb::Error& e) {
    Report(e, "GetPrintoutLanguage");
  }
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
  };
  ProgramGlobalsData& g = ProgramGlobals;
  const Source sources[] = {{"dchk.dat", &g.DesupCheckValues},
                            {"cchk.dat", &g.CondCheckValues},
                            {"echk.dat", &g.EvapCheckValues},
                            {"hchk.dat", &g.HeatPumpCheckValues}};
  for (const Source& source : sources) {
    std::vector<std::string> lines;
    vb::Integer failed = 0;
    ReadCrptDataFile(DataPath(source.file), lines, failed);
    // A file that cannot be read has been reported; its list keeps its content and the other
    // applications' files are still read.
    if (failed != 0) continue;
    source.values->resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      // A line without a value, or with one that is not a number, keeps what its slot held.
      try {
        const std::vector<std::string> f = SplitText(lines[i], ",");
        if (f.size() < 2) continue;
        (*source.values)[i] = vb::CSng(ReadDataNumber(f[1]));
      } catch (const vb::Error&) {
      }
    }
  }
}

}  // namespace trelm
