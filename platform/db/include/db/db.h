#pragma once
// The database layer of the program over SQLite: one connection to a product database file, saved
// queries run by name with named parameters, read-only recordsets with Null fields, and client-side
// recordsets over one table that collect edits and write them back in one batch.
//
// Failures are run-time errors (vb::Error) with the numbers and texts the program's error reports
// show; the provider's own messages of the last failure stay on the connection (Errors()).
// Values reach SQL only as bound parameters, never as part of the statement text, and text
// comparisons of the product queries ignore letter case.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "com/variant.h"
#include "vb/error.h"
#include "vb/types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// Error numbers raised by this layer (the numbers the program's reports show).
namespace errnum {
// Unspecified provider failure: the database file cannot be found or is not a database.
inline constexpr vb::Long ProviderFailure = static_cast<vb::Long>(0x80004005u);
// A saved query or table that the database does not hold.
inline constexpr vb::Long QueryNotFound = static_cast<vb::Long>(0x80040E37u);
// A saved query run without a value for one of its parameters, or with a parameter it lacks.
inline constexpr vb::Long MissingParameter = static_cast<vb::Long>(0x80040E10u);
// A statement the database engine refuses (constraint, locked file, read-only file).
inline constexpr vb::Long CommandFailed = static_cast<vb::Long>(0x80040E14u);
// A parameter value that cannot be converted to its type or exceeds its size.
inline constexpr vb::Long ParameterValue = static_cast<vb::Long>(0x80040E21u);
inline constexpr vb::Long NoCurrentRecord = 3021;  // BOF or EOF, or the record was deleted
inline constexpr vb::Long ItemNotFound = 3265;     // no field of that name or position
inline constexpr vb::Long ObjectClosed = 3704;     // operation on a closed connection or recordset
inline constexpr vb::Long ObjectOpen = 3705;       // operation not allowed on an open object
inline constexpr vb::Long NotUpdatable = 3251;     // the recordset does not accept changes
}  // namespace errnum

// One message of the database engine about the last failure of a connection.
struct ProviderError {
  vb::Long Number = 0;  // the engine's own result code
  std::string Description;
};

// A connection to one database file.
class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens the database file. The file must exist and be a database: a missing file raises
  // ProviderFailure "Could not find file '<path>'.", a file that is no database raises
  // ProviderFailure "Unrecognized database format '<path>'."; an open connection raises ObjectOpen.
  // A file that cannot be written is opened read-only.
  void Open(const std::filesystem::path& file);
  // Closes the connection; closing a closed connection raises ObjectClosed.
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  // 0 closed, 1 open.
  int State() const { return IsOpen() ? 1 : 0; }
  bool ReadOnly() const { return readOnly_; }
  const std::filesystem::path& Path() const { return path_; }

  // The engine's messages about the last failed operation (empty after a success).
  const std::vector<ProviderError>& Errors() const { return errors_; }

  // The engine handle, for this layer; raises ObjectClosed when the connection is closed.
  sqlite3* Handle() const;
  // Records the engine's message for a failure and raises `number` with `description`.
  [[noreturn]] void Fail(vb::Long number, const std::string& description, int engineCode, const std::string& engineText);
  void ClearErrors() { errors_.clear(); }

  // What changes whenever the content of the database may have changed: another open of this
  // connection, a commit by another connection (PRAGMA data_version) or a change made through this
  // one (its total changes). Equal versions mean the same content, so what was read from it may be
  // kept. Raises ObjectClosed when the connection is closed.
  struct Version {
    unsigned long long Opening = 0;
    long long Data = 0, Changes = 0;
    bool operator==(const Version&) const = default;
  };
  Version ContentVersion() const;

  // The compiled statement of a saved query's text on this connection: compiled at its first use
  // and kept until the connection closes, so that a query run for every model of a selection is
  // compiled once and only re-bound. The caller resets it after each use. A text that does not
  // compile raises as it would every time (what names the query in the message).
  sqlite3_stmt* CompiledStatement(const std::string& sql, const std::string& what);
  // Runs one of the connection's own short statements (a text with static storage: it is kept by
  // its address) from its kept compiled form; returns the engine's result code (SQLITE_DONE when it
  // ran through). `row`, when given, receives the first column of the statement's first row.
  int RunKept(const char* sql, long long* row = nullptr) const;

 private:
  void FinalizeCompiled();

  mutable std::unordered_map<const char*, sqlite3_stmt*> kept_;  // by the text's address

  std::unordered_map<std::string, sqlite3_stmt*> compiled_;
  sqlite3* handle_ = nullptr;
  unsigned long long opening_ = 0;  // how many times any connection of the program was opened, at this one's open
  std::filesystem::path path_;
  bool readOnly_ = false;
  std::vector<ProviderError> errors_;
};
using ConnectionPtr = std::shared_ptr<Connection>;

// What reads kept from a connection depend on: the connection itself and its content version. A
// cache of such reads stays good while the stamp of the connection matches the stamp it was read at.
class ContentStamp {
 public:
  // The connection's stamp as it is now; nullopt without a connection or when it is closed.
  static std::optional<ContentStamp> Of(const ConnectionPtr& connection);
  // The same connection, still alive, with the same content.
  bool Matches(const ContentStamp& other) const;

 private:
  std::weak_ptr<Connection> connection_;
  Connection::Version version_;
};

// One read transaction over many queries (a selection run reads the same tables once per model):
// the database file is locked for reading once instead of at every query. Nothing is written
// inside it; within a transaction already open, or on a closed connection, it does nothing.
class ReadTransaction {
 public:
  explicit ReadTransaction(const ConnectionPtr& connection);
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  ConnectionPtr connection_;  // set while this transaction is open
};

// Parameter types, numbered as the program names them.
enum class ParamType : int {
  Integer = 3,   // 16-bit whole number
  Single = 4,
  Double = 5,
  Boolean = 11,
  BigInt = 20,   // 64-bit whole number
  Char = 129,    // text of at most Size characters
  VarChar = 200  // text of at most Size characters
};

// One input parameter of a saved query. The name is written as the program writes it, "[CODE?]"
// or "CODE"; names are matched without the brackets, the question mark and letter case.
struct Parameter {
  std::string Name;
  ParamType Type = ParamType::Char;
  int Size = 0;  // for text: the largest accepted length; 0 = no limit
  com::Variant Value;
};

// A saved query: its name, its statement with placeholders ":NAME" and its parameter names in the
// order in which callers append them.
struct SavedQuery {
  std::string Name;
  std::string Sql;
  std::vector<std::string> Parameters;
};

// The one registry of saved queries. It holds the product database's queries from the start;
// further queries may be registered (a query of the same name is replaced). Names are matched
// without regard to letter case.
void RegisterSavedQuery(SavedQuery query);
const SavedQuery* FindSavedQuery(std::string_view name);
std::vector<std::string> SavedQueryNames();
// The parameter name as matched: without "[", "]" and "?", in capitals ("[Code?]" -> "CODE").
std::string NormalizeParameterName(std::string_view name);

// The equality of a recordset filter: texts compared without regard to letter case, numbers by
// value, Null matching nothing.
bool FilterMatch(const com::Variant& field, const com::Variant& value);

class Recordset;

// A saved query to run on a connection, with the parameters appended so far.
class Command {
 public:
  Command(ConnectionPtr connection, std::string queryName);
  void Append(Parameter parameter);
  // Removes the parameter at a position (0 = the first appended); raises ItemNotFound outside.
  void DeleteParameter(int index);
  const std::vector<Parameter>& Parameters() const { return parameters_; }
  const std::string& QueryName() const { return queryName_; }
  const ConnectionPtr& ActiveConnection() const { return connection_; }

 private:
  ConnectionPtr connection_;
  std::string queryName_;
  std::vector<Parameter> parameters_;
};

enum class CursorType : int { ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };

// The rows of a query. Read-only recordsets come from saved queries; an editable one from
// OpenTable. Rows are read whole when the recordset opens.
class Recordset {
 public:
  Recordset() = default;

  // Runs a saved query with the command's parameters. Raises ObjectOpen when this recordset is
  // open, QueryNotFound for an unknown query or a missing table, MissingParameter when a
  // parameter of the query has no value or a parameter is not one of the query's, ParameterValue
  // when a value does not fit its type or size.
  void Open(const Command& command, CursorType cursor = CursorType::ForwardOnly);

  // Opens the rows of one table for editing: the named columns (all when empty) in the order of
  // orderBy. Table and column names must be those of the database (QueryNotFound / ItemNotFound
  // otherwise); edits collect in the recordset until UpdateBatch writes them.
  void OpenTable(ConnectionPtr connection, std::string_view table, const std::vector<std::string>& columns = {},
                 const std::vector<std::string>& orderBy = {});

  void Close();  // raises ObjectClosed when closed
  bool IsOpen() const { return open_; }
  int State() const { return open_ ? 1 : 0; }

  // Number of rows; -1 for a forward-only recordset (its count is not known in advance).
  vb::Long RecordCount() const;
  // End and start markers (EOF / BOF).
  bool Eof() const;
  bool Bof() const;
  // Moving on a recordset without rows, or beyond EOF/BOF, raises NoCurrentRecord.
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  // One-based position of the current row; setting it moves there (NoCurrentRecord outside 1..n).
  vb::Long AbsolutePosition() const;
  void SetAbsolutePosition(vb::Long position);

  // A read-only recordset holding a copy of the current row alone, positioned on it: what a caller
  // keeps of one row while this recordset moves on. Raises NoCurrentRecord without a current row.
  Recordset CurrentRow() const;
  // The same for the row at a 0-based position whatever the current row, without reading or
  // moving the position: one thread may copy rows while another moves through them. Raises
  // NoCurrentRecord outside the rows.
  Recordset RowAt(long index) const;
  // The 0-based position of the current row (-1 before the first, RecordCount at the end).
  long Position() const { return position_; }

  int FieldCount() const;
  std::string FieldName(int index) const;
  // The value of a field of the current row (Null for a missing value). Raises NoCurrentRecord
  // without a current row, ItemNotFound for an unknown name or position. Field names ignore case.
  const com::Variant& Field(std::string_view name) const;
  const com::Variant& Field(int index) const;

  // Read-only recordsets: shows only the rows whose field equals value (texts compared without
  // regard to letter case, numbers by value, Null matching nothing) and moves to the first of them;
  // ClearFilter shows every row again. Filters do not combine: a new one applies to all rows.
  // Raises ItemNotFound for an unknown field, NotUpdatable on an editable recordset.
  void Filter(std::string_view field, const com::Variant& value);
  void ClearFilter();

  // Editable recordsets only (NotUpdatable otherwise): changes a field of the current row.
  void SetField(std::string_view name, const com::Variant& value);
  void SetField(int index, const com::Variant& value);
  // Drops the changes of the current row.
  void CancelUpdate();
  // Drops every pending change.
  void CancelBatch();
  // True when some row has a change not yet written.
  bool HasPendingChanges() const;
  // Writes every pending change to the table in one transaction; on failure nothing is written
  // and the changes stay pending.
  void UpdateBatch();

 private:
  struct Row {
    std::vector<com::Variant> values;
    std::vector<com::Variant> original;
    long long rowid = 0;
    bool changed = false;
  };
  void RequireOpen() const;
  void RequireCurrent() const;
  int FieldIndex(std::string_view name) const;
  void RequireEditable() const;

  ConnectionPtr connection_;
  bool open_ = false;
  bool editable_ = false;
  CursorType cursor_ = CursorType::ForwardOnly;
  std::string table_;
  // The field names, and each name with the position of its first column found without regard to
  // (ASCII) letter case: a model row is read by name some sixty times per rating, and a search of a
  // hundred names each time showed. Shared by the rows a recordset hands out (CurrentRow).
  struct Columns;
  std::shared_ptr<const Columns> columns_;
  void SetColumns(std::vector<std::string> names);
  const std::vector<std::string>& Names() const;
  std::vector<Row> rows_;
  std::vector<Row> unfiltered_;  // every row while a filter is set
  bool filtered_ = false;
  long position_ = 0;  // 0-based; -1 = BOF, rows_.size() = EOF
};

// Runs a script of SQL statements (the product database's sources) on a connection in one
// transaction; raises CommandFailed with the engine's message and nothing is kept on failure.
void ExecuteScript(Connection& connection, const std::string& script);
// Creates (or empties) a database file and runs the scripts on it in order.
void BuildDatabase(const std::filesystem::path& file, const std::vector<std::string>& scripts);

}  // namespace db
