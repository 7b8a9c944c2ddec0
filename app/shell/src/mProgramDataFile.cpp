#include "mProgramDataFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/readfile.h"
#include "vb/text.h"

namespace trelm {

namespace {
namespace fs = std::filesystem;

struct Refused {
  std::string path;
  bool everyWindow;
  std::string detail;
};
std::vector<Refused>& RefusedFiles() {
  static std::vector<Refused> files;
  return files;
}
std::vector<std::string>& RefusedPaths() {
  static std::vector<std::string> paths;
  return paths;
}

// The same file whichever way its path was written.
std::string Normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

struct Described {
  const char* name;
  const char* what;
  const char* effect;
};
// What each file of the program is, and what cannot be done without it.
constexpr Described kFiles[] = {
    {"cchk.dat", "check values of the condenser rating", "no condenser can be rated"},
    {"echk.dat", "check values of the evaporator rating", "no evaporator can be rated"},
    {"hchk.dat", "check values of the heat-pump rating", "no heat-pump evaporator can be rated"},
    {"dchk.dat", "check values of the desuperheater rating", "no desuperheater can be rated"},
    {"cchkdef.dat", "default check values of the condenser rating", "the defaults cannot be restored"},
    {"echkdef.dat", "default check values of the evaporator rating", "the defaults cannot be restored"},
    {"hchkdef.dat", "default check values of the heat-pump rating", "the defaults cannot be restored"},
    {"r_con.dat", "refrigerants of the condenser application", "no condenser can be rated"},
    {"b_con.dat", "secondary fluids of the condenser application", "no condenser can be rated"},
    {"r_eva.dat", "refrigerants of the evaporator application", "no evaporator can be rated"},
    {"b_eva.dat", "secondary fluids of the evaporator application", "no evaporator can be rated"},
    {"r_des.dat", "refrigerants of the desuperheater application", "no desuperheater can be rated"},
    {"b_des.dat", "secondary fluids of the desuperheater application", "no desuperheater can be rated"},
    {"UnitSystems.dat", "list of the unit systems", "no window can show its values"},
    {"dll.dat", "table of the calculation units", "no window can show its values"},
    {"trelm_rel.dat", "program name and version", "no job file can be saved or opened"},
    {"version.dat", "program versions whose job files are read", "no job file can be opened"},
    {"stprnlan.txt", "list of the printout languages", "nothing can be printed"},
    {"steng.txt", "English texts of the printouts", "nothing can be printed in English"},
    {"stita.txt", "Italian texts of the printouts", "nothing can be printed in Italian"},
    {"stgen.db", "product database of the CE code", "the program cannot start"},
    {"stgena.db", "product database of the ASME code", "the program cannot start"},
};

const Described* Find(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  for (const Described& d : kFiles)
    if (name == d.name) return &d;
  return nullptr;
}
}  // namespace

std::string ProgramDataFileFault(const std::string& path) {
  const vb::FileKind kind = vb::KindOfFile(path);
  if (kind == vb::FileKind::Missing) return "is missing";
  if (kind != vb::FileKind::Regular) return "is " + vb::FileKindInWords(kind) + ", not a file";
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (size == 0 && !ec) return "is empty";
  // The product database is read by the page, not whole: only the data files have the limit.
  if (!ec && size > vb::kDataFileLimit.Bytes && fs::path(path).extension() != ".db")
    return vb::LargerThanLimitText(vb::kDataFileLimit);
  return "is damaged";
}

std::string ProgramDataFileWhat(const std::string& path) {
  if (const Described* d = Find(path)) return d->what;
  // The unit tables are named after their unit systems.
  const std::string stem = fs::path(path).stem().string();
  for (const UnitSystemEntry& s : ProgramGlobals.UnitSystems)
    if (s.Name == stem) return "unit table of the " + stem + " units";
  return "a data file of the program";
}

std::string ProgramDataFileEffect(const std::string& path) {
  if (const Described* d = Find(path)) return d->effect;
  return "no window can show its values";
}

std::string ProgramDataFileText(const std::string& path, const std::string& what, const std::string& effect,
                                const std::string& detail) {
  const std::string name = fs::path(path).filename().string();
  std::string fault = ProgramDataFileFault(path);
  if (!detail.empty() && fault == "is damaged") fault += " (" + detail + ")";
  return "The program data file " + path + " (" + what + ") " + fault + ", so " + effect + "." +
         vb::kCrLf + "Reinstall the program (or copy an intact " + name + " into that folder) and start it again.";
}

void ReportProgramDataFile(const std::string& path, const std::string& detail, bool everyWindow) {
  const std::string key = Normal(path);
  if (!IsRefusedProgramDataFile(key)) {
    RefusedFiles().push_back({key, everyWindow, detail});
    RefusedPaths().push_back(path);
  }
  ShowProgramMessage(msgkind::Critical,
                     ProgramDataFileText(path, ProgramDataFileWhat(path), ProgramDataFileEffect(path), detail), "Warning!");
}

bool IsRefusedProgramDataFile(const std::string& path) {
  const std::string key = Normal(path);
  const auto& files = RefusedFiles();
  return std::any_of(files.begin(), files.end(), [&](const Refused& r) { return r.path == key; });
}

const std::vector<std::string>& RefusedProgramDataFiles() { return RefusedPaths(); }

bool RefusedForDataFiles(const std::vector<std::string>& files) {
  const auto& refused = RefusedFiles();
  for (size_t i = 0; i < refused.size(); ++i) {
    bool needed = refused[i].everyWindow;
    for (const std::string& f : files)
      needed = needed || Normal(ProgramGlobals.AppPath + f) == refused[i].path;
    if (!needed) continue;
    const std::string& path = RefusedPaths()[i];
    ShowProgramMessage(msgkind::Critical,
                       ProgramDataFileText(path, ProgramDataFileWhat(path), ProgramDataFileEffect(path), refused[i].detail),
                       "Warning!");
    return true;
  }
  return false;
}

bool IsPlainDataText(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return false;
    // U+0080 to U+009F, the Latin-1 control characters, in UTF-8.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;
  }
  return true;
}

bool EndsWithLineBreak(const std::string& path) {
  try {
    const vb::RegularFile file(path);
    char last = 0;
    return file.Size() > 0 &&
           ::pread(file.Descriptor(), &last, 1, static_cast<off_t>(file.Size() - 1)) == 1 && last == '\n';
  } catch (const vb::Error&) {
    return false;
  }
}

void ForgetProgramDataFileReports() {
  RefusedFiles().clear();
  RefusedPaths().clear();
}

}  // namespace trelm
