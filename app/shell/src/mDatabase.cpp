#include "mDatabase.h"

#include <sqlite3.h>

#include <exception>
#include <iterator>
#include <filesystem>
#include <utility>

#include "db/db.h"
#include "mMsgFileWrite.h"
#include "mMsgFixed.h"
#include "mProgramDataFile.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"
#include "vb/msgbox.h"
#include "vb/textfile.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
// The database engine as the connection settings name it.
constexpr const char* kProvider = "SQLite";
}  // namespace

namespace {
// The tables every window of the program reads: a product database without one of them, or whose
// pages do not pass the engine's own check, is a damaged copy.
constexpr const char* kProductTables[] = {"Messages",    "PED_FLUIDS", "C_SERIES",         "C_TUBES",
                                          "C_Models",    "C_PMAX",     "C_VELOCITY_RANGE", "E_SERIES",
                                          "E_Models",    "E_CHK_VALUES"};

bool IsWholeProductDatabase(const db::Connection& cn) {
  sqlite3* handle = cn.Handle();
  std::string check;
  int tables = 0;
  sqlite3_exec(
      handle, "PRAGMA quick_check;",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "";
        return 0;
      },
      &check, nullptr);
  if (check != "ok") return false;
  for (const char* table : kProductTables) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1;", -1, &statement,
                           nullptr) != SQLITE_OK)
      return false;
    sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
    if (sqlite3_step(statement) == SQLITE_ROW) ++tables;
    sqlite3_finalize(statement);
  }
  return tables == static_cast<int>(std::size(kProductTables));
}
}  // namespace

namespace {
// No path, or the database of either products version in the data folder.
bool IsOwnDatabase(const std::string& path) {
  return path.empty() || path == DataPath(kDatabaseFileCE) || path == DataPath(kDatabaseFileASME);
}
}  // namespace

std::string ProductDatabasePath(vb::Integer productsVersion) {
  return DataPath(productsVersion != 0 ? kDatabaseFileASME : kDatabaseFileCE);
}

void OpenDatabaseConnection(std::shared_ptr<db::Connection>& cn, bool& failed, const std::string& path) {
  failed = false;
  // Without a workgroup there is no user, no password and no system database to name.
  ProgramGlobals.DbPassword.clear();
  ProgramGlobals.DbUserId.clear();
  ProgramGlobals.DbWorkgroupPath.clear();
  ProgramGlobals.DbPath = path.empty() ? ProductDatabasePath(ProgramGlobals.ProductsVersion) : path;
  ProgramGlobals.DbProvider = kProvider;
  if (!cn) cn = std::make_shared<db::Connection>();
  // The program's own database (no path given) is one of its data files: missing, empty or damaged,
  // it is named with what to do, in one message.
  const bool own = IsOwnDatabase(path);
  try {
    cn->Open(ProgramGlobals.DbPath);
    if (own && !IsWholeProductDatabase(*cn)) {
      cn->Close();
      ReportProgramDataFile(ProgramGlobals.DbPath, "it does not hold the product tables");
    }
  } catch (const vb::Error& e) {
    if (own) {
      ReportProgramDataFile(ProgramGlobals.DbPath);
      failed = true;
      return;
    }
    ShowProgramMessage(msgkind::Critical, std::to_string(e.Number()) + " : " + e.Description(),
                       "Error in OpenDBConnection");
    for (const db::ProviderError& pe : cn->Errors()) {
      if (pe.Number == e.Number()) continue;
      ShowProgramMessage(msgkind::Critical, std::to_string(pe.Number) + " : " + pe.Description, "ADO ERROR");
    }
  } catch (const std::exception& e) {
    ShowProgramMessage(msgkind::Critical, std::string("51 : ") + e.what(), "Error in OpenDBConnection");
  }
  if (!cn->IsOpen()) failed = true;
}

bool OpenStartUpConnection(const std::string& path) {
  auto cn = std::make_shared<db::Connection>();
  bool failed = false;
  OpenDatabaseConnection(cn, failed, path);
  // The program's own database has been named with what to do.
  if (failed && IsOwnDatabase(path)) return false;
  if (failed) {
    ShowProgramMessage(msgkind::Critical,
                       std::string("No connection to database has been established.") + kCrLf + "End of the program",
                       "Critical Error");
    return false;
  }
  ProgramGlobals.DbConnection = std::move(cn);
  return true;
}

bool ChangeDatabaseConnection(const std::string& path) {
  CloseDatabaseConnection();
  return OpenStartUpConnection(path);
}

void CloseDatabaseConnection() {
  if (auto& cn = ProgramGlobals.DbConnection) {
    try {
      if (cn->IsOpen()) cn->Close();
    } catch (...) {
      // exit path: nothing to report
    }
  }
  ProgramGlobals.DbConnection.reset();
}

namespace {
// A settings file that could not be written: which one, and that the next start takes the setting
// from the file as it was.
void ReportSettingNotSaved(const vb::Error& e, const std::string& fileName) {
  ShowFileNotWritten(e, DataPath(fileName), "The next start uses the setting saved before.");
}

// One setting file: the value as the run time prints an integer (a blank before a non-negative one),
// written beside the old file and put in its place, so that a program ended while it saves leaves
// the old setting or the new one, never an empty file.
void SaveSetting(const std::string& fileName, vb::Integer value) {
  try {
    vb::ReplaceFile(DataPath(fileName), [&](const std::filesystem::path& temp) {
      vb::ScopedFile file(temp, vb::OpenMode::Output);
      vb::PrintLine(file.Number(), (value >= 0 ? " " : "") + std::to_string(value));
      file.Close();
    });
  } catch (const vb::Error& e) {
    ReportSettingNotSaved(e, fileName);
  } catch (const std::exception& e) {
    ReportSettingNotSaved(vb::Error(75, e.what()), fileName);
  }
}
}  // namespace

void SaveProductVersion() { SaveSetting("pver.dat", ProgramGlobals.ProductsVersion); }

void SaveUnitSystem() { SaveSetting("smu.dat", ProgramGlobals.ActiveUnitSystem); }

void ManageExitProgram() {
  try {
    SaveProductVersion();
    SaveUnitSystem();
  } catch (...) {
    // the exit goes on
  }
  CloseDatabaseConnection();
}

void TestDatabaseConnection() {
  try {
    if (!ProgramGlobals.DbConnection) {
      vb::Raise(db::errnum::ObjectClosed, "Operation is not allowed when the object is closed.");
    }
    db::Recordset rs;
    rs.OpenTable(ProgramGlobals.DbConnection, "C_Models", {}, {"Index"});
    rs.MoveFirst();
    vb::MsgBox("Database successfully open (get model = " + rs.Field("Model").ToString() + ")!", vb::mb::OKOnly,
               "Test db connection");
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Critical, "Err " + std::to_string(e.Number()) + kCrLf + e.Description(),
                       "Critical Error");
  }
}

db::Parameter TextParam(const char* name, const std::string& value) {
  return {name, db::ParamType::Char, kTextParamSize, com::Variant(value)};
}
db::Parameter SingleParam(const char* name, vb::Single value) {
  return {name, db::ParamType::Single, 0, com::Variant(value)};
}
db::Parameter IntegerParam(const char* name, vb::Integer value) {
  return {name, db::ParamType::Integer, 0, com::Variant(value)};
}

void OpenSavedQuery(db::Recordset& records, const std::string& query, std::vector<db::Parameter> params) {
  if (!ProgramGlobals.DbConnection) {
    vb::Raise(db::errnum::ObjectClosed, "Operation is not allowed when the object is closed.");
  }
  db::Command command(ProgramGlobals.DbConnection, query);
  for (db::Parameter& p : params) command.Append(std::move(p));
  if (records.State() == 1) records.Close();
  records.Open(command, db::CursorType::Keyset);
}

}  // namespace trelm
