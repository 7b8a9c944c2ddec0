/*
 * Runs saved queries and table reads against SQLite and holds the result in memory as rows of
 * variants with a cursor position. Open binds a command's parameters by name and gives a read-only
 * set that can be filtered. OpenTable also reads each row's rowid and gives an editable set, whose
 * changes stay in memory until UpdateBatch writes them in one transaction. Both collect names and
 * rows in locals and assign the members last, so an open that fails while reading leaves the
 * recordset closed. The column names sit in a shared block, which the single-row copies made by
 * RowAt use too.
 */
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "db/db.h"
#include "vb/text.h"

namespace db {

namespace {

using vb::EqualNoCase;

[[noreturn]] void RaiseNoCurrentRecord() {
  vb::Raise(errnum::NoCurrentRecord,
            "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
            "current record.");
}

// Compiles a statement; a text the engine refuses raises QueryNotFound (a missing table or column)
// or CommandFailed.
sqlite3_stmt* Compile(Connection& cn, const std::string& sql, const std::string& what) {
  // Fail raises, so the return below is reached only with a compiled statement. After a refused
  // text stmt is null, and finalising null does nothing.
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(cn.Handle(), sql.c_str(), -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    const std::string text = sqlite3_errmsg(cn.Handle());
    // rfind from position 0 tests for a prefix: "no such column: x" raises QueryNotFound, while a
    // syntax error goes on to CommandFailed.
    if (text.rfind("no such table", 0) == 0 || text.rfind("no such column", 0) == 0) {
      cn.Fail(errnum::QueryNotFound,
              "The database engine cannot find the input table or query '" + what +
                  "'. Make sure it exists and that its name is spelled correctly.",
              rc, text);
    }
    cn.Fail(errnum::CommandFailed, "The database engine could not run '" + what + "': " + text, rc, text);
  }
  return stmt;
}

// A compiled statement for one run: finalised afterwards when compiled for this run alone, reset
// and unbound for the next run when it is the connection's kept statement of a saved query.
class Statement {
 public:
  Statement(Connection& cn, const std::string& sql, const std::string& what)
      : cn_(cn), stmt_(Compile(cn, sql, what)), kept_(false) {}
  // An empty tag that picks the second constructor, whose statement belongs to the connection and
  // must not be finalised here.
  struct Kept {};
  Statement(Connection& cn, const std::string& sql, const std::string& what, Kept)
      : cn_(cn), stmt_(cn.CompiledStatement(sql, what)), kept_(true) {}
  ~Statement() {
    if (!kept_) {
      sqlite3_finalize(stmt_);
      return;
    }
    // The reset ends the read and its lock on the database, also when an exception leaves the run
    // halfway. It keeps the bound values, so these are cleared separately and cannot leak into the
    // next run.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  // A copy would finalise or reset the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  Connection& connection() const { return cn_; }

 private:
  Connection& cn_;
  sqlite3_stmt* stmt_ = nullptr;
  bool kept_ = false;
};

// The type has to be asked before the value is read, because SQLite leaves it undefined after a
// conversion. A blob takes the default branch and comes back as a string of its bytes.
com::Variant ColumnValue(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(st, i);
      // An integer outside the range of vb::Long becomes a Double, which is exact up to 2^53 in
      // magnitude and rounded beyond that.
      if (v >= std::numeric_limits<vb::Long>::min() && v <= std::numeric_limits<vb::Long>::max())
        return com::Variant(static_cast<vb::Long>(v));
      return com::Variant(static_cast<double>(v));
    }
    case SQLITE_FLOAT:
      return com::Variant(sqlite3_column_double(st, i));
    case SQLITE_NULL:
      return com::Variant(com::Null{});
    default: {
      // Text is fetched before its byte count, since the fetch may convert the value and change
      // the count. The explicit length keeps zero bytes inside the text.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      return com::Variant(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, i))));
    }
  }
}

// Index counts from 1, as SQLite numbers its parameters. Null and Empty both bind as NULL; a type
// that is neither text, Integer, Long nor Boolean is bound as a Double.
void BindValue(Statement& st, int index, const com::Variant& value, const std::string& name) {
  sqlite3_stmt* s = st.get();
  int rc = SQLITE_OK;
  if (value.IsNull() || value.IsEmpty()) {
    rc = sqlite3_bind_null(s, index);
  } else if (value.Type() == com::VarType::String) {
    const std::string& t = *value.Get<std::string>();
    // SQLITE_TRANSIENT makes SQLite copy the text at once. Recordset::Open passes a temporary that
    // is gone before the first step.
    rc = sqlite3_bind_text(s, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  } else if (value.Type() == com::VarType::Integer || value.Type() == com::VarType::Long ||
             value.Type() == com::VarType::Boolean) {
    rc = sqlite3_bind_int64(s, index, value.ToLong());
  } else {
    rc = sqlite3_bind_double(s, index, value.ToDouble());
  }
  if (rc != SQLITE_OK) {
    st.connection().Fail(errnum::ParameterValue, "The value of parameter " + name + " could not be bound.", rc,
                         sqlite3_errstr(rc));
  }
}

// The value of a parameter as its declared type, ready to bind: a conversion that fails or a text
// longer than the parameter's size is an error, never a silently changed value.
com::Variant ConvertParameter(Connection& cn, const Parameter& p) {
  // A missing value is NULL whatever the declared type, so no conversion is tried on it.
  if (p.Value.IsNull() || p.Value.IsEmpty()) return com::Variant(com::Null{});
  try {
    switch (p.Type) {
      case ParamType::Char:
      case ParamType::VarChar: {
        std::string text = p.Value.ToString();
        // Size counts bytes of the string, and 0 sets no limit: with a size of 5, a text of 6
        // bytes is refused and not cut.
        if (p.Size > 0 && static_cast<int>(text.size()) > p.Size) {
          cn.Fail(errnum::ParameterValue,
                  "The value of parameter " + p.Name + " is longer than its size of " + std::to_string(p.Size) + ".",
                  0, "");
        }
        return com::Variant(std::move(text));
      }
      case ParamType::Integer:
        return com::Variant(static_cast<vb::Long>(p.Value.ToInteger()));
      case ParamType::BigInt:
        return com::Variant(static_cast<vb::Long>(p.Value.ToLong()));
      case ParamType::Boolean:
        // True is stored as -1, the Visual Basic value, so a query that compares with 1 does not
        // match it.
        return com::Variant(static_cast<vb::Long>(p.Value.ToBool() ? -1 : 0));
      case ParamType::Single:
        return com::Variant(static_cast<double>(p.Value.ToSingle()));
      case ParamType::Double:
        return com::Variant(p.Value.ToDouble());
    }
  } catch (const vb::Error& e) {
    // The size error above is raised inside this try block; it passes on with its own message and
    // is not wrapped as a failed conversion.
    if (e.Number() == errnum::ParameterValue) throw;
    cn.Fail(errnum::ParameterValue, "The value of parameter " + p.Name + " does not fit its type: " + e.Description(),
            0, "");
  }
  // Reached for a type the switch does not list; the value is then bound as it came.
  return p.Value;
}

// Quotes an identifier for SQL; only names checked against the database reach here.
std::string QuoteIdentifier(std::string_view name) {
  // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// The columns of a table as the database spells them; empty when there is no such table.
std::vector<std::string> TableColumns(Connection& cn, std::string_view table) {
  Statement st(cn, "SELECT name FROM pragma_table_info(?1);", "pragma_table_info");
  sqlite3_bind_text(st.get(), 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
  std::vector<std::string> names;
  while (sqlite3_step(st.get()) == SQLITE_ROW) {
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
  }
  return names;
}

}  // namespace

// The statement stays owned by compiled_ until FinalizeCompiled, so callers reset it and never
// finalise it. The key is the whole SQL text: C_CollectModelData and C_GetDataBrineDP have equal
// texts and share one statement. A text that fails to compile raises before anything is stored.
sqlite3_stmt* Connection::CompiledStatement(const std::string& sql, const std::string& what) {
  Handle();  // a closed connection fails here
  if (const auto it = compiled_.find(sql); it != compiled_.end()) return it->second;
  sqlite3_stmt* stmt = Compile(*this, sql, what);
  compiled_.emplace(sql, stmt);
  return stmt;
}

void Recordset::RequireOpen() const {
  if (!open_) vb::Raise(errnum::ObjectClosed, "Operation is not allowed when the object is closed.");
}

// The position runs from -1 (before the first row) to the row count (after the last); both ends,
// and an empty set, have no current record.
void Recordset::RequireCurrent() const {
  RequireOpen();
  if (position_ < 0 || position_ >= static_cast<long>(rows_.size())) RaiseNoCurrentRecord();
}

// Editing is possible after OpenTable alone, because Open keeps neither a table name nor rowids to
// write back to.
void Recordset::RequireEditable() const {
  RequireOpen();
  if (!editable_) vb::Raise(errnum::NotUpdatable, "The recordset does not accept changes.");
}

void Recordset::Open(const Command& command, CursorType cursor) {
  if (open_) vb::Raise(errnum::ObjectOpen, "Operation is not allowed when the object is open.");
  if (!command.ActiveConnection()) vb::Raise(errnum::ObjectClosed, "Operation is not allowed when the object is closed.");
  Connection& cn = *command.ActiveConnection();
  cn.Handle();  // a closed connection fails here
  // The connection's error list then describes this call and not an earlier one.
  cn.ClearErrors();
  const SavedQuery* query = FindSavedQuery(command.QueryName());
  if (!query) {
    cn.Fail(errnum::QueryNotFound,
            "The database engine cannot find the input table or query '" + command.QueryName() +
                "'. Make sure it exists and that its name is spelled correctly.",
            0, "");
  }
  // Match the caller's parameters with the query's by name; each query parameter needs a value.
  std::vector<const Parameter*> bound(query->Parameters.size(), nullptr);
  // Names are compared in normalised form, so a caller's "Model" fills the slot of "[Model?]". A
  // name the query lacks is an error, and when a name is given twice the later value wins.
  for (const Parameter& p : command.Parameters()) {
    const std::string key = NormalizeParameterName(p.Name);
    size_t k = 0;
    while (k < query->Parameters.size() && NormalizeParameterName(query->Parameters[k]) != key) ++k;
    if (k == query->Parameters.size()) {
      cn.Fail(errnum::MissingParameter,
              "The query '" + query->Name + "' has no parameter " + p.Name + ".", 0, "");
    }
    bound[k] = &p;
  }
  // A slot still empty was never supplied. A parameter supplied with a Null value has its slot
  // filled and passes.
  for (size_t k = 0; k < bound.size(); ++k) {
    if (!bound[k]) {
      cn.Fail(errnum::MissingParameter,
              "No value given for one or more required parameters (" + query->Parameters[k] + " of '" + query->Name +
                  "').",
              0, "");
    }
  }
  Statement st(cn, query->Sql, query->Name, Statement::Kept{});
  for (size_t k = 0; k < bound.size(); ++k) {
    // SQLite compares placeholder names exactly, so the SQL must write them in capitals:
    // "[TubeMaterial?]" looks for ":TUBEMATERIAL". A placeholder used twice, such as :MODEL in the
    // model queries, has one index and is bound once.
    const std::string placeholder = ":" + NormalizeParameterName(query->Parameters[k]);
    const int index = sqlite3_bind_parameter_index(st.get(), placeholder.c_str());
    if (index == 0) continue;  // a parameter the statement does not use
    BindValue(st, index, ConvertParameter(cn, *bound[k]), bound[k]->Name);
  }
  std::vector<std::string> names;
  const int columns = sqlite3_column_count(st.get());
  for (int i = 0; i < columns; ++i) names.emplace_back(sqlite3_column_name(st.get(), i));
  std::vector<Row> rows;
  // Every row is read before returning, so that the kept statement is free again for the next
  // recordset that runs the same query.
  for (;;) {
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      const std::string text = sqlite3_errmsg(cn.Handle());
      cn.Fail(errnum::CommandFailed, "The database engine could not run '" + query->Name + "': " + text, rc, text);
    }
    Row row;
    for (int i = 0; i < columns; ++i) row.values.push_back(ColumnValue(st.get(), i));
    rows.push_back(std::move(row));
  }
  connection_ = command.ActiveConnection();
  SetColumns(std::move(names));
  rows_ = std::move(rows);
  cursor_ = cursor;
  editable_ = false;
  filtered_ = false;
  unfiltered_.clear();
  table_.clear();
  // With no rows, position 0 counts as both Bof and Eof.
  position_ = 0;
  open_ = true;
}

void Recordset::OpenTable(ConnectionPtr connection, std::string_view table, const std::vector<std::string>& columns,
                          const std::vector<std::string>& orderBy) {
  if (open_) vb::Raise(errnum::ObjectOpen, "Operation is not allowed when the object is open.");
  if (!connection) vb::Raise(errnum::ObjectClosed, "Operation is not allowed when the object is closed.");
  Connection& cn = *connection;
  cn.Handle();
  cn.ClearErrors();
  const std::vector<std::string> known = TableColumns(cn, table);
  if (known.empty()) {
    cn.Fail(errnum::QueryNotFound,
            "The database engine cannot find the input table or query '" + std::string(table) +
                "'. Make sure it exists and that its name is spelled correctly.",
            0, "");
  }
  // Translates a caller's column name, in any letter case, into the database's own spelling, or
  // raises. Column names reach the SQL through this check only, in the select list as well as in
  // the sort order.
  auto resolve = [&](const std::string& name) -> std::string {
    for (const auto& k : known)
      if (EqualNoCase(k, name)) return k;
    vb::Raise(errnum::ItemNotFound, "Item cannot be found in the collection corresponding to the requested name or "
                                    "ordinal (" + name + " of " + std::string(table) + ").");
  };
  std::vector<std::string> selected;
  for (const auto& c : columns) selected.push_back(resolve(c));
  // An empty list of columns asks for the whole table.
  if (selected.empty()) selected = known;
  // The rowid comes first and identifies the row for UpdateBatch. It shifts the requested columns
  // by one: selected[0] is result column 1. A table declared WITHOUT ROWID fails to compile here.
  std::string sql = "SELECT rowid";
  for (const auto& c : selected) sql += ", " + QuoteIdentifier(c);
  sql += " FROM " + QuoteIdentifier(table);
  for (size_t i = 0; i < orderBy.size(); ++i) sql += (i == 0 ? " ORDER BY " : ", ") + QuoteIdentifier(resolve(orderBy[i]));
  sql += ";";
  // Compiled for this run alone, since the text varies with the columns and the order asked for.
  Statement st(cn, sql, std::string(table));
  std::vector<Row> rows;
  for (;;) {
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      const std::string text = sqlite3_errmsg(cn.Handle());
      cn.Fail(errnum::CommandFailed, "The database engine could not read '" + std::string(table) + "': " + text, rc,
              text);
    }
    Row row;
    row.rowid = sqlite3_column_int64(st.get(), 0);
    for (size_t i = 0; i < selected.size(); ++i) row.values.push_back(ColumnValue(st.get(), static_cast<int>(i) + 1));
    // The copy as read is what SetField compares with and what the cancel methods restore.
    row.original = row.values;
    rows.push_back(std::move(row));
  }
  // The reference cn stays good after the move, because connection_ now holds the same object.
  connection_ = std::move(connection);
  SetColumns(std::move(selected));
  rows_ = std::move(rows);
  cursor_ = CursorType::Static;
  editable_ = true;
  filtered_ = false;
  unfiltered_.clear();
  table_ = std::string(table);
  position_ = 0;
  open_ = true;
}

// Changes not yet written by UpdateBatch are dropped without an error; callers who care ask
// HasPendingChanges first. Rows taken with RowAt keep their own share of the columns and the
// connection.
void Recordset::Close() {
  RequireOpen();
  open_ = false;
  rows_.clear();
  unfiltered_.clear();
  filtered_ = false;
  columns_.reset();
  connection_.reset();
  position_ = 0;
}

vb::Long Recordset::RecordCount() const {
  RequireOpen();
  // A forward-only cursor reports -1, as ADO does, although the rows are in memory and could be
  // counted.
  if (cursor_ == CursorType::ForwardOnly) return -1;
  return static_cast<vb::Long>(rows_.size());
}

bool Recordset::Eof() const {
  RequireOpen();
  // The test for no rows comes first because an empty set stands at position 0, where Bof would
  // otherwise be false.
  return rows_.empty() || position_ >= static_cast<long>(rows_.size());
}

bool Recordset::Bof() const {
  RequireOpen();
  return rows_.empty() || position_ < 0;
}

void Recordset::MoveFirst() {
  RequireOpen();
  if (rows_.empty()) RaiseNoCurrentRecord();
  position_ = 0;
}

void Recordset::MoveLast() {
  RequireOpen();
  if (rows_.empty()) RaiseNoCurrentRecord();
  position_ = static_cast<long>(rows_.size()) - 1;
}

// From the last row this moves past the end and makes Eof true, which ends the usual loop; one
// more call raises. With 3 rows the position goes 0, 1, 2, 3, and the call at 3 fails.
void Recordset::MoveNext() {
  RequireOpen();
  if (Eof()) RaiseNoCurrentRecord();
  ++position_;
}

// Mirrors MoveNext: from the first row the position becomes -1 and Bof true, and the next call
// raises.
void Recordset::MovePrevious() {
  RequireOpen();
  if (Bof()) RaiseNoCurrentRecord();
  --position_;
}

// Counts from 1 for the caller while position_ counts from 0; off either end the answer is -1.
vb::Long Recordset::AbsolutePosition() const {
  RequireOpen();
  if (position_ < 0 || position_ >= static_cast<long>(rows_.size())) return -1;
  return static_cast<vb::Long>(position_ + 1);
}

void Recordset::SetAbsolutePosition(vb::Long position) {
  RequireOpen();
  // The value -1 that AbsolutePosition gives off a row is refused here, so a saved position must
  // be checked before it is restored.
  if (position < 1 || position > static_cast<vb::Long>(rows_.size())) RaiseNoCurrentRecord();
  position_ = position - 1;
}

Recordset Recordset::CurrentRow() const {
  RequireOpen();
  RequireCurrent();
  return RowAt(position_);
}

// The index counts from 0, unlike AbsolutePosition. The result is an open recordset of one row
// with its own copy of the values, so moving, filtering or closing the source does not disturb it.
// It carries no original values and no rowid.
Recordset Recordset::RowAt(long index) const {
  RequireOpen();
  if (index < 0 || index >= static_cast<long>(rows_.size())) RaiseNoCurrentRecord();
  Recordset row;
  row.connection_ = connection_;
  row.columns_ = columns_;
  row.rows_.push_back(Row{rows_[static_cast<size_t>(index)].values, {}, 0, false});
  row.cursor_ = CursorType::Static;
  row.open_ = true;
  return row;
}

namespace {
// Folds the letters a to z and leaves other bytes alone, so accented letters in UTF-8 stay
// distinct by case and the locale has no influence.
char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// Hash and equality of names folded to ASCII capitals (as EqualNoCase compares them), without a
// folded copy of the name looked up.
struct FoldedHash {
  using is_transparent = void;
  // Names that FoldedEqual calls equal must hash alike, so "DEXT" and "dext" are folded before
  // they enter the hash. A change to the folding has to reach both structs.
  size_t operator()(std::string_view name) const {
    size_t h = 1469598103934665603ull;  // FNV-1a
    // The cast stops a negative char from being sign-extended over the upper bits of the hash.
    for (char c : name) h = (h ^ static_cast<unsigned char>(FoldAscii(c))) * 1099511628211ull;
    return h;
  }
};
struct FoldedEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
  }
};
}  // namespace

// Filled by SetColumns and not changed afterwards, which is what lets several recordsets share it
// through one pointer.
struct Recordset::Columns {
  std::vector<std::string> Names;
  std::unordered_map<std::string, int, FoldedHash, FoldedEqual> Index;
};

void Recordset::SetColumns(std::vector<std::string> names) {
  auto columns = std::make_shared<Columns>();
  columns->Names = std::move(names);
  // emplace keeps the first entry of a repeated name: with columns ID, Name and id, a lookup of
  // "id" gives 0, and the third column can be reached by its index 2 only.
  for (size_t i = 0; i < columns->Names.size(); ++i) columns->Index.emplace(columns->Names[i], static_cast<int>(i));
  columns_ = std::move(columns);
}

const std::vector<std::string>& Recordset::Names() const {
  // Gives callers a reference that stays valid when no columns are set.
  static const std::vector<std::string> none;
  return columns_ ? columns_->Names : none;
}

int Recordset::FieldCount() const {
  RequireOpen();
  return static_cast<int>(Names().size());
}

std::string Recordset::FieldName(int index) const {
  RequireOpen();
  if (index < 0 || index >= static_cast<int>(Names().size()))
    vb::Raise(errnum::ItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
  return Names()[static_cast<size_t>(index)];
}

// Raises for an unknown name and so never returns a marker value. The transparent hash lets the
// view be looked up without building a string.
int Recordset::FieldIndex(std::string_view name) const {
  if (columns_) {
    const auto found = columns_->Index.find(name);
    if (found != columns_->Index.end()) return found->second;
  }
  vb::Raise(errnum::ItemNotFound, "Item cannot be found in the collection corresponding to the requested name or "
                                  "ordinal (" + std::string(name) + ").");
}

// The name is checked before the position, so a misspelt field is reported even when there is no
// current row. The reference points into rows_ and ends when the rows are replaced, for example by
// Filter or Close.
const com::Variant& Recordset::Field(std::string_view name) const {
  RequireOpen();
  const int index = FieldIndex(name);
  RequireCurrent();
  return rows_[static_cast<size_t>(position_)].values[static_cast<size_t>(index)];
}

const com::Variant& Recordset::Field(int index) const {
  RequireOpen();
  // Called for its range check; the name itself is not used.
  FieldName(index);
  RequireCurrent();
  return rows_[static_cast<size_t>(position_)].values[static_cast<size_t>(index)];
}

// Null matches nothing, not even another Null. Two numeric values are compared as Doubles, so an
// integer 2 matches 2.0; otherwise both sides are compared as text without regard to case.
bool FilterMatch(const com::Variant& field, const com::Variant& value) {
  if (field.IsNull() || value.IsNull()) return false;
  if (field.IsNumeric() && value.IsNumeric()) return field.ToDouble() == value.ToDouble();
  return EqualNoCase(field.ToString(), value.ToString());
}

void Recordset::Filter(std::string_view field, const com::Variant& value) {
  RequireOpen();
  // UpdateBatch and CancelBatch walk rows_ alone, so a changed row hidden by a filter would be
  // passed over.
  if (editable_) vb::Raise(errnum::NotUpdatable, "A filter is not available on a recordset open for editing.");
  const int index = FieldIndex(field);
  // The full set is saved by the first filter only. A second filter starts again from that set and
  // replaces the first instead of narrowing it: filtering on Series and then on Model gives the
  // rows of that Model in every Series.
  if (!filtered_) {
    unfiltered_ = rows_;
    filtered_ = true;
  }
  rows_.clear();
  for (const Row& row : unfiltered_) {
    if (FilterMatch(row.values[static_cast<size_t>(index)], value)) rows_.push_back(row);
  }
  position_ = 0;
}

void Recordset::ClearFilter() {
  RequireOpen();
  // Without a filter the position is kept; when one is removed, the cursor goes back to the first
  // row.
  if (!filtered_) return;
  rows_ = std::move(unfiltered_);
  unfiltered_.clear();
  filtered_ = false;
  position_ = 0;
}

void Recordset::SetField(std::string_view name, const com::Variant& value) {
  RequireEditable();
  SetField(FieldIndex(name), value);
}

void Recordset::SetField(int index, const com::Variant& value) {
  RequireEditable();
  FieldName(index);
  RequireCurrent();
  Row& row = rows_[static_cast<size_t>(position_)];
  row.values[static_cast<size_t>(index)] = value.Value();
  // Compared with the values as read, so setting a field back to its old value takes the row out
  // of the pending changes.
  row.changed = row.values != row.original;
}

// Off a row there is nothing to restore, and the call returns quietly where SetField would raise.
void Recordset::CancelUpdate() {
  RequireEditable();
  if (position_ < 0 || position_ >= static_cast<long>(rows_.size())) return;
  Row& row = rows_[static_cast<size_t>(position_)];
  row.values = row.original;
  row.changed = false;
}

void Recordset::CancelBatch() {
  RequireEditable();
  for (Row& row : rows_) {
    row.values = row.original;
    row.changed = false;
  }
}

bool Recordset::HasPendingChanges() const {
  RequireOpen();
  return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.changed; });
}

// Writes the changed rows or none of them. On failure the database is rolled back while the edited
// values and their flags stay in memory, so the caller can correct a value and try again, or
// cancel.
void Recordset::UpdateBatch() {
  RequireEditable();
  Connection& cn = *connection_;
  sqlite3* h = cn.Handle();
  cn.ClearErrors();
  if (!HasPendingChanges()) return;
  // IMMEDIATE takes the write lock at the start, so a competing writer is met here, after the busy
  // timeout, and not halfway through the rows. It also fails when a transaction is already open on
  // this connection.
  if (sqlite3_exec(h, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::string text = sqlite3_errmsg(h);
    cn.Fail(errnum::CommandFailed, "The changes to '" + table_ + "' could not be written: " + text,
            sqlite3_errcode(h), text);
  }
  try {
    // A row may take a key that another changed row gives up later in the batch (a table reset
    // row by row from its defaults): a row refused for a duplicate key is tried again after the
    // others, as long as each round writes some row. Only a conflict that stays is a failure.
    std::vector<const Row*> pending;
    // The pointers lead into rows_, which must not grow or shrink until the loop is done.
    for (const Row& row : rows_)
      if (row.changed) pending.push_back(&row);
    // Suppose row A changes its key from 1 to 2 and row B from 2 to 3. Round one refuses A and
    // writes B; round two writes A. If A and B swap keys, both are refused in round one and the
    // batch fails.
    while (!pending.empty()) {
      std::vector<const Row*> refused;
      int lastCode = 0;
      std::string lastText;
      for (const Row* row : pending) {
        std::string sql = "UPDATE " + QuoteIdentifier(table_) + " SET ";
        // The statement sets every opened column and not just the changed ones. Placeholders
        // follow the column order and the rowid comes last: with three columns they are ?1 to ?3
        // and the rowid is ?4.
        for (size_t i = 0; i < Names().size(); ++i) {
          if (i) sql += ", ";
          sql += QuoteIdentifier(Names()[i]) + " = ?" + std::to_string(i + 1);
        }
        sql += " WHERE rowid = ?" + std::to_string(Names().size() + 1) + ";";
        Statement st(cn, sql, table_);
        for (size_t i = 0; i < Names().size(); ++i) BindValue(st, static_cast<int>(i) + 1, row->values[i], Names()[i]);
        sqlite3_bind_int64(st.get(), static_cast<int>(Names().size()) + 1, row->rowid);
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE) continue;
        // The extended code tells a duplicate key from other broken constraints, such as NOT NULL,
        // which no later round could cure. Code and text are read before the statement is
        // finalised, as further calls may replace them.
        const int extended = sqlite3_extended_errcode(h);
        const std::string text = sqlite3_errmsg(h);
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) {
          refused.push_back(row);
          lastCode = rc;
          lastText = text;
          continue;
        }
        cn.Fail(errnum::CommandFailed, "The changes to '" + table_ + "' could not be written: " + text, rc, text);
      }
      // A round that wrote nothing has freed no key, so the next one would end the same way; this
      // check is what ends the loop.
      if (refused.size() == pending.size())
        cn.Fail(errnum::CommandFailed, "The changes to '" + table_ + "' could not be written: " + lastText, lastCode,
                lastText);
      pending = std::move(refused);
    }
    if (sqlite3_exec(h, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
      const std::string text = sqlite3_errmsg(h);
      cn.Fail(errnum::CommandFailed, "The changes to '" + table_ + "' could not be written: " + text,
              sqlite3_errcode(h), text);
    }
  } catch (...) {
    // SQLite rolls back by itself after some errors, such as a full disk; autocommit is then on
    // again and a ROLLBACK would itself fail.
    if (!sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK;", nullptr, nullptr, nullptr);
    throw;
  }
  // Done only after the commit, so that a failed batch keeps the values as read for CancelUpdate
  // and CancelBatch.
  for (Row& row : rows_) {
    row.original = row.values;
    row.changed = false;
  }
}

}  // namespace db
