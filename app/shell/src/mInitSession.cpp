/*
 * Fills ProgramGlobals with the state that the rest of the program reads, one step after the
 * other. InitSession is the entry: it settles the program folder, opens the run log, and then
 * calls the loaders and the setters of fixed values, with a log line after each. The setters here
 * take no input from one another and write to ProgramGlobals, so one can be called again alone.
 * GetScreenResolution is not part of that run, because it needs metrics from its caller.
 */
#include "mInitSession.h"

#include <string>
#include <system_error>

#include "mGenericUtility_Forms.h"
#include "mProgramDataFile.h"
#include "mRWCrpt.h"
#include "mRunLog.h"
#include "mStartupData.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/math.h"
#include "vb/textfile.h"

namespace trelm {

namespace {

// The static is built on the first call, so it exists whenever it is asked for. Returning a
// reference lets SetProgramFolder assign through it.
std::filesystem::path& ProgramFolderOverride() {
  static std::filesystem::path folder;
  return folder;
}

std::filesystem::path RunningProgramFolder() {
  std::error_code ec;
  // On Linux this link points at the running executable. The error_code form keeps a failed lookup
  // from throwing, and the current directory is used instead.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

// A log line that cannot be written is passed over: the start-up runs to its end in any case.
void Log(const std::string& context, const std::string& text) {
  try {
    WriteLogLine(context, text);
  } catch (const vb::Error&) {
  }
}
void Log(const std::string& text) { Log("InitSession", text); }

}  // namespace

// Stores the folder but leaves AppPath alone. InitSession computes AppPath only while it is empty,
// so once it is set GetExePath must be called for the new folder to take effect.
void SetProgramFolder(const std::filesystem::path& folder) {
  ProgramFolderOverride() = folder;
  ForgetProgramDataFileReports();
}

void GetExePath() {
  const std::filesystem::path folder =
      ProgramFolderOverride().empty() ? RunningProgramFolder() : ProgramFolderOverride();
  std::string path = folder.string();
  // File names can be appended to AppPath directly: "/opt/app" becomes "/opt/app/", and a path
  // that already ends in "/" is kept.
  if (path.empty() || path.back() != '/') path += '/';
  ProgramGlobals.AppPath = path;
  // A new start: the data files are judged again.
  ForgetProgramDataFileReports();
}

// The screen's 28800 twips at 14.98 twips per pixel are divided by the rounded 15, which gives
// 1920 pixels. A twips-per-pixel value that rounds to 0 makes the division raise, and the error
// goes to the caller.
void GetScreenResolution(const ScreenMetrics& screen) {
  const double perPixelX = vb::Round(screen.TwipsPerPixelX);
  const double perPixelY = vb::Round(screen.TwipsPerPixelY);
  ProgramGlobals.ScreenHeightPx = vb::CInt(vb::Div(screen.HeightTwips, perPixelY));
  ProgramGlobals.ScreenWidthPx = vb::CInt(vb::Div(screen.WidthTwips, perPixelX));
}

void GetDecimalSeparator() {
  // The format "." is meant to yield the separator of the user's number format; its first
  // character is taken, or "." when the text is empty.
  const std::string zero = vb::Format(0.0, ".");
  const std::string separator = zero.empty() ? std::string(".") : zero.substr(0, 1);
  ProgramGlobals.DecimalSeparator = separator;
  // The cast through unsigned char keeps a character above 127 from becoming a negative code. For
  // "," the code is 44 and OtherSeparator becomes ".".
  ProgramGlobals.DecimalSeparatorCode = static_cast<vb::Integer>(static_cast<unsigned char>(separator[0]));
  ProgramGlobals.OtherSeparator = std::string(1, separator[0] != '.' ? '.' : ',');
}

void SetApplicationCode() {
  // Index 0 holds code 1 and index 8 holds code 9, so a code is its index plus one.
  for (int i = 0; i < 9; ++i) ProgramGlobals.ApplicationCodes[i] = static_cast<vb::Integer>(i + 1);
}

// The calculation parameters the rating forms copy into the engines' input arrays.
void SetCalculationParameters_Condenser() {
  ProgramGlobals.CondCalcParam1 = 11000.0f;  // slot 81 of the condenser input
  ProgramGlobals.CondCalcParam2 = 1.5f;      // slot 83 of the condenser input
}

void SetCalculationParameters_Evaporator() {
  ProgramGlobals.EvapCalcParam1 = 3.0f;  // slot 97 of the evaporator input
  ProgramGlobals.EvapCalcParam2 = 1.5f;  // slot 98 of the evaporator input
}

void SetCalculationParameters_Desuperheater() {
  ProgramGlobals.DesupCalcParam = 1.5f;  // slot 83 of the desuperheater input
}

// The warning codes each application looks for in a model's message list: a result carrying one of
// them is shown as a warned result.
void SetWarnings() {
  // W0017 stands in all five lists; a change to it has to be made in each.
  ProgramGlobals.CondenserWarnings = {"W0010", "W0031", "W0032", "W0033", "W0034", "W0035", "W0036", "W0037",
                                      "W0038", "W0017", "W0590", "W0595", "W0596", "W0600", "W0601", "W0602",
                                      "W0810", "W0811", "W0812", "W0813", "W0814", "W0815", "W0830", "W0835"};
  ProgramGlobals.DesuperheaterWarnings = {"W0035", "W0037", "W0038", "W0017", "W0040", "W0041", "W0042"};
  ProgramGlobals.EvaporatorWarnings = {"W0508", "W0510", "W0535", "W0536", "W0537", "W0538", "W0539",
                                       "W0542", "W0543", "W0544", "W0545", "W0546", "W0555", "W0556", "W0557",
                                       "W0017", "W0572", "W0573", "W0577", "W0578", "W0802", "W0825"};
  ProgramGlobals.WarningList4 = {"W0017"};
  ProgramGlobals.WarningList5 = {"W0037", "W0038", "W0017", "W0710", "W0711", "W0712"};
}

void InitSession() {
  ProgramGlobalsData& g = ProgramGlobals;
  // An AppPath that is already set is kept, so a folder chosen through SetProgramFolder and
  // GetExePath survives this start.
  if (g.AppPath.empty()) GetExePath();
  // The file number is reserved before the log is opened, and both come before the first Log call,
  // whose errors are swallowed and would go unnoticed.
  g.LogFileNumber = vb::FreeFile();
  OpenCloseLogFile("open");
  Log("start InitSession");
  InstallFormEventServices();
  Log("ExePath", g.AppPath);
  GetProductVersion();
  Log("done GetProductVersion");
  GetAvailableUnitSystems();
  Log("done GetAvailableUnitSystems");
  GetSystemOfUnits();
  Log("done GetActualUnitSystem");
  GetPrintoutLanguage();
  Log("done GetPrintoutLanguage");
  GetVersionType();
  Log("done GetVersionType");
  GetDecimalSeparator();
  Log("done GetDecimalSeparator");
  SetApplicationCode();
  Log("done SetApplicationCode");
  g.DeveloperMode = false;
  GetFluids();
  Log("done GetFluids");
  GetCheckValues();
  Log("done GetCheckValues");
  SetCalculationParameters_Condenser();
  Log("done SetCalculationParameters_Condenser");
  SetCalculationParameters_Evaporator();
  Log("done SetCalculationParameters_Evaporator");
  SetCalculationParameters_Desuperheater();
  Log("done SetCalculationParameters_Desuperheater");
  SetWarnings();
  Log("done SetWarnings");
  SetStringsForUnits();
  Log("done SetStringsForUnits");
  // These are start values: a choice left in ProgramGlobals by an earlier start in the same
  // process is overwritten.
  g.PrintDrawing = false;
  g.PrintPED = true;
  Log("End InitSession");
}

}  // namespace trelm
