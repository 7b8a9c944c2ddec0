#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "db/db.h"
#include "vb/readfile.h"

namespace db {

namespace {
// The first bytes of every SQLite database file.
constexpr char kSqliteHeader[] = "SQLite format 3";

// The file is opened as every reader opens one (only a regular file, without waiting); SQLite
// reads it by the page, so no limit of size applies.
bool HasDatabaseHeader(const std::filesystem::path& file) {
  char header[16] = {};
  ssize_t got = 0;
  try {
    const vb::RegularFile opened(file);
    got = ::read(opened.Descriptor(), header, 16);
  } catch (const vb::Error&) {
    return false;
  }
  if (got == 0) return true;  // an empty file is an empty database to SQLite
  return got == 16 && std::string_view(header, 15) == kSqliteHeader && header[15] == '\0';
}
}  // namespace

Connection::Connection() = default;

Connection::~Connection() {
  FinalizeCompiled();
  if (handle_) sqlite3_close_v2(handle_);
}

void Connection::FinalizeCompiled() {
  for (auto& [sql, statement] : compiled_) sqlite3_finalize(statement);
  compiled_.clear();
  for (auto& [sql, statement] : kept_) sqlite3_finalize(statement);
  kept_.clear();
}

int Connection::RunKept(const char* sql, long long* row) const {
  sqlite3* handle = Handle();
  sqlite3_stmt*& st = kept_[sql];
  if (!st) {
    const int rc = sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
      kept_.erase(sql);
      return rc;
    }
  }
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    if (row) *row = sqlite3_column_int64(st, 0);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
  }
  // Reset at once: a statement left stepping would hold the database's read lock.
  sqlite3_reset(st);
  return rc;
}

sqlite3* Connection::Handle() const {
  if (!handle_) vb::Raise(errnum::ObjectClosed, "Operation is not allowed when the object is closed.");
  return handle_;
}

void Connection::Fail(vb::Long number, const std::string& description, int engineCode, const std::string& engineText) {
  errors_.clear();
  errors_.push_back({number, description});
  if (engineCode != 0) errors_.push_back({engineCode, engineText});
  vb::Raise(number, description, "db");
}

namespace {
std::atomic<unsigned long long> openings{0};
std::atomic<long long> unknownVersions{0};
}  // namespace

Connection::Version Connection::ContentVersion() const {
  sqlite3* handle = Handle();
  Version v;
  v.Opening = opening_;
  v.Changes = sqlite3_total_changes64(handle);
  static constexpr char kDataVersion[] = "PRAGMA data_version;";
  long long data = 0;
  if (RunKept(kDataVersion, &data) == SQLITE_DONE) v.Data = data;
  else v.Data = -1 - unknownVersions.fetch_add(1);  // unknown: never equal to an earlier version
  return v;
}

std::optional<ContentStamp> ContentStamp::Of(const ConnectionPtr& connection) {
  if (!connection || !connection->IsOpen()) return std::nullopt;
  ContentStamp stamp;
  stamp.connection_ = connection;
  stamp.version_ = connection->ContentVersion();
  return stamp;
}

bool ContentStamp::Matches(const ContentStamp& other) const {
  const ConnectionPtr mine = connection_.lock();
  return mine && mine == other.connection_.lock() && version_ == other.version_;
}

void Connection::Open(const std::filesystem::path& file) {
  if (handle_) vb::Raise(errnum::ObjectOpen, "Operation is not allowed when the object is open.");
  errors_.clear();
  const std::string shown = file.string();
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
    Fail(errnum::ProviderFailure, "Could not find file '" + shown + "'.", SQLITE_CANTOPEN,
         "unable to open database file");
  }
  // SQLite would take any file and fail only at the first read; look at the header first so that
  // the message names the real cause.
  if (!HasDatabaseHeader(file)) {
    Fail(errnum::ProviderFailure, "Unrecognized database format '" + shown + "'.", SQLITE_NOTADB,
         "file is not a database");
  }
  sqlite3* handle = nullptr;
  bool readOnly = false;
  int rc = sqlite3_open_v2(shown.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    if (handle) sqlite3_close_v2(handle);
    handle = nullptr;
    readOnly = true;
    rc = sqlite3_open_v2(shown.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  if (rc != SQLITE_OK) {
    const std::string text = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    if (handle) sqlite3_close_v2(handle);
    Fail(errnum::ProviderFailure, "Could not open file '" + shown + "'.", rc, text);
  }
  // Read the schema once: a damaged file fails here and not at the first query.
  rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const std::string text = sqlite3_errmsg(handle);
    sqlite3_close_v2(handle);
    Fail(errnum::ProviderFailure, "Unrecognized database format '" + shown + "'.", rc, text);
  }
  sqlite3_busy_timeout(handle, 2000);
  // A saved query keeps the plan it was compiled with. Without this, a statement whose LIKE pattern
  // is a parameter is compiled again at every run (the pattern could change the plan), which made
  // the evaporator model query cost a hundred times its search of a few dozen rows.
  sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
  handle_ = handle;
  opening_ = ++openings;
  path_ = file;
  readOnly_ = readOnly || sqlite3_db_readonly(handle, "main") == 1;
}

void Connection::Close() {
  if (!handle_) vb::Raise(errnum::ObjectClosed, "Operation is not allowed when the object is closed.");
  FinalizeCompiled();
  sqlite3_close_v2(handle_);
  handle_ = nullptr;
  readOnly_ = false;
}

namespace {
constexpr char kBegin[] = "BEGIN;";
constexpr char kCommit[] = "COMMIT;";
}  // namespace

ReadTransaction::ReadTransaction(const ConnectionPtr& connection) {
  if (!connection || !connection->IsOpen() || !sqlite3_get_autocommit(connection->Handle())) return;
  if (connection->RunKept(kBegin) == SQLITE_DONE) connection_ = connection;
}

ReadTransaction::~ReadTransaction() {
  if (!connection_ || !connection_->IsOpen()) return;
  if (!sqlite3_get_autocommit(connection_->Handle())) connection_->RunKept(kCommit);
}

void ExecuteScript(Connection& connection, const std::string& script) {
  sqlite3* h = connection.Handle();
  char* message = nullptr;
  std::string wrapped = "BEGIN;\n" + script + "\nCOMMIT;";
  const int rc = sqlite3_exec(h, wrapped.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    const std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    if (!sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK;", nullptr, nullptr, nullptr);
    connection.Fail(errnum::CommandFailed, "The database script failed: " + text, rc, text);
  }
}

void BuildDatabase(const std::filesystem::path& file, const std::vector<std::string>& scripts) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  {
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::string text = h ? sqlite3_errmsg(h) : sqlite3_errstr(rc);
    if (h) sqlite3_close_v2(h);
    if (rc != SQLITE_OK) vb::Raise(errnum::ProviderFailure, "Could not create file '" + file.string() + "': " + text);
  }
  Connection cn;
  cn.Open(file);
  std::string all;
  for (const auto& s : scripts) all += s + "\n";
  try {
    ExecuteScript(cn, all);
  } catch (...) {
    cn.Close();
    std::filesystem::remove(file, ec);  // no half-built database is left behind
    throw;
  }
  cn.Close();
}

}  // namespace db
