#pragma once
// A program session on a program folder of its own, for the forms' tests and benchmarks: the
// libraries, engines and property data linked to the assembled program folder, its data folder
// copied (the forms write their defaults, check values and database rows there), the run log the
// folder's own (a link to the assembled folder's log would be shared by tests running in parallel).
// Without test-framework dependencies, so that the benchmarks use it too.
#include <filesystem>
#include <string>
#include <system_error>

#include "forms/application.h"
#include "mDatabase.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mInitSession.h"
#include "mRWCrpt.h"
#include "mRunLog.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"

namespace programtest {

// True when the assembled program folder holds the condenser engine, the property data and the database.
inline bool ProgramFolderAssembled(const std::filesystem::path& program) {
  return std::filesystem::exists(program / "libPelna.so") &&
         std::filesystem::exists(program / "tavrin" / "Fl_data.bnr") &&
         std::filesystem::exists(program / "data" / "stgen.db");
}

// Makes root a program folder copied from program and starts the program's session on it: the
// start-up settings, the program information, the screen, the product database connection, "." as
// the decimal separator and the SI unit system. False when the database does not open. Without
// windows the desktop session is not started and the screen is not read: what a run of the modules
// alone needs (the selection module's tests and benchmark).
inline bool StartProgramSession(const std::filesystem::path& program, const std::filesystem::path& root,
                                bool windows = true) {
  namespace fs = std::filesystem;
  if (windows) forms::StartSession();
  fs::remove_all(root);
  fs::create_directories(root / "jobs");
  for (const auto& entry : fs::directory_iterator(program)) {
    const fs::path name = entry.path().filename();
    if (name == "data") fs::copy(entry.path(), root / name, fs::copy_options::recursive);
    else if (name != "jobs" && name != "errlog.csv") fs::create_symlink(entry.path(), root / name);
  }
  trelm::SetProgramFolder(root);
  trelm::InitSession();
  trelm::GetPgmInfo();
  if (windows)
    trelm::GetScreenResolution({forms::ScreenWidthTwips(), forms::ScreenHeightTwips(), forms::TwipsPerPixelX(),
                                forms::TwipsPerPixelY()});
  if (!trelm::OpenStartUpConnection("")) return false;
  vb::SetDecimalSeparator('.');
  trelm::ProgramGlobals.DecimalSeparator = ".";
  trelm::ProgramGlobals.OtherSeparator = ",";
  trelm::ProgramGlobals.ActiveUnitSystem = 0;  // SI
  return true;
}

// Ends the session: the connection and run log closed, the settings back to their start, the
// folder removed (made writable first, for tests that take the write permission away).
inline void EndProgramSession(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  forms::SetModalHook(nullptr);
  trelm::CloseDatabaseConnection();
  trelm::OpenCloseLogFile("close");
  trelm::SetProgramFolder({});
  vb::SetDecimalSeparator('.');
  trelm::ProgramGlobals = trelm::ProgramGlobalsData{};
  if (root.empty()) return;
  std::error_code ec;
  fs::permissions(root / "data", fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root, ec);
}

}  // namespace programtest

// The names under which the condenser tests, where the session began, and the tests built on them
// call these routines.
namespace condtest {
using programtest::EndProgramSession;
using programtest::ProgramFolderAssembled;
using programtest::StartProgramSession;
}  // namespace condtest
