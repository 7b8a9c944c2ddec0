#pragma once
// The connection to the product database: opening it at start-up, opening another database file,
// the products version's database file, the connection test and closing at exit.
//
// The product databases are stgen.db (products version 0, CE code) and stgena.db (products version
// 1, ASME code) in the data folder. They are plain SQLite files: there is no workgroup file and no
// user name or password (the fields of ProgramGlobals stay empty).
#include <memory>
#include <string>

#include "vb/types.h"

namespace db {
class Connection;
}

namespace trelm {

inline constexpr const char* kDatabaseFileCE = "stgen.db";
inline constexpr const char* kDatabaseFileASME = "stgena.db";

// The product database of a products version: data folder & "stgena.db" for any version other
// than 0, else data folder & "stgen.db".
std::string ProductDatabasePath(vb::Integer productsVersion);

// Opens cn on the file at path (the products version's database when path is empty) and records
// the connection settings in ProgramGlobals (DbProvider, DbPath). Every error is shown (kind 1,
// "Error in OpenDBConnection", number " : " description, then each further message of the database
// engine as "ADO ERROR"); failed is True when the connection is not open afterwards. cn is
// created when it is empty.
void OpenDatabaseConnection(std::shared_ptr<db::Connection>& cn, bool& failed, const std::string& path);

// Opens a new connection at path and publishes it as ProgramGlobals.DbConnection. When it cannot
// be opened it shows "No connection to database has been established." / "End of the program"
// (kind 1, "Critical Error") and returns false: the caller then ends the program.
bool OpenStartUpConnection(const std::string& path);

// Replaces the program's connection by one to another database file: the old connection is closed
// and the new one opened as at start-up. Returns false when the new file could not be opened
// (the message has been shown; the program then ends as at start-up).
bool ChangeDatabaseConnection(const std::string& path);

// Closes and releases the program's connection; errors are passed over (exit path).
void CloseDatabaseConnection();

// The exit path's settings: pver.dat (ProductsVersion) and smu.dat (ActiveUnitSystem) in the data
// folder, each rewritten with its value as a formatted integer on one line (" 1" for 1). A file
// that cannot be written is reported (kind 0, "Warning!", routine "SaveProductVersion" or
// "SaveUnitSystem") and the exit goes on.
void SaveProductVersion();
void SaveUnitSystem();

// Saves both settings and closes the database connection, passing over every error (exit path).
void ManageExitProgram();

// The database test of the condenser menu: reads the first model of C_Models (by Index) and
// shows "Database successfully open (get model = <Model>)!"; an error (closed connection, missing
// table, empty table) is shown as kind 1, "Critical Error", "Err <n>" CR LF description.
void TestDatabaseConnection();

}  // namespace trelm
