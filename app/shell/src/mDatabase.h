#pragma once
// The connection to the product database: opening it at start-up, opening another database file,
// the products version's database file, the connection test and closing at exit.
//
// The product databases are stgen.db (products version 0, CE code) and stgena.db (products version
// 1, ASME code) in the data folder. They are plain SQLite files: there is no workgroup file and no
// user name or password (the fields of ProgramGlobals stay empty).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"
#include "vb/types.h"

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

// ---- Saved queries of the rating modules
//
// Every query of the database modules runs on ProgramGlobals.DbConnection with its parameters bound
// by name, never pasted into the statement: texts as fixed-size character fields, the
// secondary-fluid code as a Single, identifiers and switches as 16-bit integers.

// The error number the database procedures pass over (a parameter the provider could not check):
// they go on with their next step. This database layer never raises it.
inline constexpr vb::Long kPassedOverDbError = -2147217890;

// Text parameters of the saved queries are character fields of at most 50 characters.
inline constexpr int kTextParamSize = 50;

db::Parameter TextParam(const char* name, const std::string& value);
db::Parameter SingleParam(const char* name, vb::Single value);
db::Parameter IntegerParam(const char* name, vb::Integer value);

// Runs a saved query on the program's connection into records (closed first when open), as a
// read-only keyset whose record count is exact. No connection is error 3704; the query's own
// errors (unknown query, missing parameter, a value too long) are raised to the caller.
void OpenSavedQuery(db::Recordset& records, const std::string& query, std::vector<db::Parameter> params);

// A field of the current row as text (Null is error 94).
inline std::string FieldText(const db::Recordset& records, std::string_view field) {
  return records.Field(field).ToString();
}

// Closes and releases the program's connection; errors are passed over (exit path).
void CloseDatabaseConnection();

// The exit path's settings: pver.dat (ProductsVersion) and smu.dat (ActiveUnitSystem) in the data
// folder, each replaced whole (vb::ReplaceFile) by its value as a formatted integer on one line
// (" 1" for 1): a program ended while it saves leaves the old file or the new one. A file that
// cannot be written is reported (a notice "Warning!" naming the file, which keeps its old content)
// and the exit goes on.
void SaveProductVersion();
void SaveUnitSystem();

// Saves both settings and closes the database connection, passing over every error (exit path).
void ManageExitProgram();

// The database test of the condenser menu: reads the first model of C_Models (by Index) and
// shows "Database successfully open (get model = <Model>)!"; an error (closed connection, missing
// table, empty table) is shown as kind 1, "Critical Error", "Err <n>" CR LF description.
void TestDatabaseConnection();

}  // namespace trelm
