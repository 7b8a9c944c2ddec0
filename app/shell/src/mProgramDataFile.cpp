/*
 * Finds out what is wrong with a file the program depends on, words it for the user and keeps
 * windows that need the file from opening. Data files are judged by their readers, which call
 * ReportProgramDataFile; the refusal is remembered, and RefusedForDataFiles checks it when a
 * window opens. Libraries and property data take the other path: RefusedForProgramFiles looks at
 * the disk on each call and remembers nothing. Both paths build their message with
 * ProgramDataFileText. The refusals last until ForgetProgramDataFileReports clears them.
 */
#include "mProgramDataFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "com/module.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/readfile.h"
#include "vb/text.h"

namespace trelm {

namespace {
namespace fs = std::filesystem;

// One refused file. The path is the normalised form and serves for comparison only; the path as it
// was reported, which the messages show, is in RefusedPaths at the same index.
struct Refused {
  std::string path;
  bool everyWindow;
  std::string detail;
};
std::vector<Refused>& RefusedFiles() {
  static std::vector<Refused> files;
  return files;
}
// Entry i belongs to entry i of RefusedFiles. The two lists must grow and be cleared together,
// because RefusedForDataFiles uses one index for both.
std::vector<std::string>& RefusedPaths() {
  static std::vector<std::string> paths;
  return paths;
}

// The same file whichever way its path was written.
std::string Normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// The texts are fragments of the sentence ProgramDataFileText builds: `what` goes in brackets and
// `effect` follows ", so ", hence the small first letter and no full stop.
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
    // The libraries and the property data the rating and calculation windows work with.
    {"libPelna.so", "engine of the condenser and desuperheater ratings", "no condenser or desuperheater can be rated"},
    {"libMorvi.so", "engine of the evaporator and heat-pump ratings", "no evaporator or heat-pump condenser can be rated"},
    {"libVortaxn.so", "property component of the refrigerants and secondary fluids",
     "no rating or fluid property can be computed"},
    {"libQUORVAL.so", "mathematics library of the engines", "no rating can be computed"},
    {"Fl_data.bnr", "property data of the refrigerants and secondary fluids", "no rating or fluid property can be computed"},
};

// A library of the program (not a data file): looked at each time a window that needs it opens.
bool IsProgramLibrary(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  // The length test comes first because size() - 3 would wrap round for a shorter name.
  // "libPelna.so" has 11 characters and is compared from position 8; a file named just ".so" does
  // not count.
  return name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0;
}

// Files the program's lists name (the label file of each printout language): what the list says.
struct Named {
  // Owns its texts, unlike Described, since they come from lists read at run time.
  std::string what, effect;
};
// Keyed by the bare file name, without folder. ForgetProgramDataFileReports leaves these
// descriptions in place.
std::map<std::string, Named>& NamedFiles() {
  static std::map<std::string, Named> files;
  return files;
}

// Only the file name counts, in its exact letter case, so the same name in two folders gets the
// same description. An empty result leaves the fallback words to the caller.
std::optional<Named> Find(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  for (const Described& d : kFiles)
    if (name == d.name) return Named{d.what, d.effect};
  if (const auto it = NamedFiles().find(name); it != NamedFiles().end()) return it->second;
  return std::nullopt;
}
}  // namespace

// The content is not read: "is damaged" is what remains when no other fault is found, and an
// intact file would get it too. Call this only for a file that has already been refused.
std::string ProgramDataFileFault(const std::string& path) {
  const vb::FileKind kind = vb::KindOfFile(path);
  if (kind == vb::FileKind::Missing) return "is missing";
  if (kind != vb::FileKind::Regular) return "is " + vb::FileKindInWords(kind) + ", not a file";
  std::error_code ec;
  // On failure the size comes back as the largest possible number; without the tests of `ec`
  // below, such a file would be reported as too large.
  const std::uintmax_t size = fs::file_size(path, ec);
  if (size == 0 && !ec) return "is empty";
  // The product database is read by the page, not whole: only the data files have the limit.
  if (!ec && size > vb::kDataFileLimit.Bytes && fs::path(path).extension() != ".db")
    return vb::LargerThanLimitText(vb::kDataFileLimit);
  return "is damaged";
}

std::string ProgramDataFileWhat(const std::string& path) {
  if (const std::optional<Named> d = Find(path)) return d->what;
  // The unit tables are named after their unit systems.
  const std::string stem = fs::path(path).stem().string();
  // "data/SI.dat" has the stem "SI" and matches a unit system of that name. Until the unit systems
  // are loaded, a unit table gets the general words below.
  for (const UnitSystemEntry& s : ProgramGlobals.UnitSystems)
    if (s.Name == stem) return "unit table of the " + stem + " units";
  return "a data file of the program";
}

std::string ProgramDataFileEffect(const std::string& path) {
  if (const std::optional<Named> d = Find(path)) return d->effect;
  // This also serves the unit tables, which Find knows only if they have been described by name.
  return "no window can show its values";
}

std::string ProgramDataFileText(const std::string& path, const std::string& what, const std::string& effect,
                                const std::string& detail) {
  const std::string name = fs::path(path).filename().string();
  std::string fault = ProgramDataFileFault(path);
  if (!detail.empty() && fault == "is damaged") fault += " (" + detail + ")";
  // The start reads the data files; a library and the property data are looked at as a window opens.
  const bool library = IsProgramLibrary(path);
  const bool atOpen = library || name == "Fl_data.bnr";
  return std::string(library ? "The program file " : "The program data file ") + path + " (" + what + ") " + fault +
         ", so " + effect + "." + vb::kCrLf + "Reinstall the program (or copy an intact " + name +
         " into that folder) and " + (atOpen ? "open the window again." : "start it again.");
}

void DescribeProgramDataFile(const std::string& name, const std::string& what, const std::string& effect) {
  // A second description of the same name replaces the first.
  NamedFiles()[name] = Named{what, effect};
}

void ReportProgramDataFile(const std::string& path, const std::string& detail, bool everyWindow) {
  // Comparing normalised paths makes "data/./cchk.dat" and "data/cchk.dat" one entry. The path is
  // only rewritten as text, so links on the disk are not followed.
  const std::string key = Normal(path);
  auto& files = RefusedFiles();
  const auto known = std::find_if(files.begin(), files.end(), [&](const Refused& r) { return r.path == key; });
  if (known == files.end()) {
    // Both lists are extended here, one right after the other, which keeps their indexes in step.
    files.push_back({key, everyWindow, detail});
    RefusedPaths().push_back(path);
  } else {
    // Read again and refused again: what was found last is what the windows say.
    known->detail = detail;
    // Once a file counts for every window, a later report without the flag does not lift that.
    known->everyWindow = known->everyWindow || everyWindow;
  }
  // The message appears on each report, also for a file already known.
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
  // The refused files form the outer loop, so the message names the one reported first, whatever
  // the order of `files`. Only one message is shown per attempt to open a window.
  for (size_t i = 0; i < refused.size(); ++i) {
    // A file that every window needs refuses even a window that passes an empty list.
    bool needed = refused[i].everyWindow;
    // The names are joined to AppPath without a separator, so AppPath has to end with one.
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

std::string ProgramFileProblem(const std::string& path) {
  std::error_code ec;
  // `ec` is tested last because file_size sets it: a failed size query returns a huge number, not
  // 0, and would otherwise pass as a usable file.
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec) return ProgramDataFileFault(path);
  // A library of the program carries the table of its classes; a file without one is not the
  // library the window needs (cut short, or another file under its name).
  if (IsProgramLibrary(path) && !com::ReadExportedText(path, "ComTypeLibrary")) return "is damaged";
  // For a file that is not a library, this means only that it exists and is not empty; its content
  // has not been looked at.
  return {};
}

// Each call checks the disk anew, so a library copied back into place is accepted the next time a
// window opens. The check stops at the first file with a problem.
bool RefusedForProgramFiles(const std::vector<std::string>& files) {
  for (const std::string& f : files) {
    const std::string path = ProgramGlobals.AppPath + f;
    const std::string problem = ProgramFileProblem(path);
    if (problem.empty()) continue;
    // The comparison relies on the exact words "is damaged", which ProgramFileProblem returns and
    // ProgramDataFileText tests as well; a new wording must be changed in all of them.
    const std::string detail = problem == "is damaged" && IsProgramLibrary(path) ? "it is no library of this program" : "";
    ShowProgramMessage(msgkind::Critical,
                       ProgramDataFileText(path, ProgramDataFileWhat(path), ProgramDataFileEffect(path), detail),
                       "Warning!");
    return true;
  }
  return false;
}

// An empty text passes, while a tab or line break inside a field does not.
bool IsPlainDataText(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, bytes above 0x7F would be negative without the cast and fail the test
    // below, refusing every accented letter.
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
    // The size test must come first, since an empty file would give the offset -1. Only one byte
    // is read, so the length of the file does not matter, and a CR LF ending passes too.
    return file.Size() > 0 &&
           ::pread(file.Descriptor(), &last, 1, static_cast<off_t>(file.Size() - 1)) == 1 && last == '\n';
  } catch (const vb::Error&) {
    return false;
  }
}

void ForgetProgramDataFileReports() {
  // Both lists are emptied together so that their indexes match again from the next report on.
  // Until then a refused file stays refused, even if an intact copy has replaced it.
  RefusedFiles().clear();
  RefusedPaths().clear();
}

}  // namespace trelm
