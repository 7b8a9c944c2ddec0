// The database layer: opening files, saved queries with bound parameters, forward recordsets,
// editable recordsets with batch update.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "db/db.h"

namespace {

namespace fs = std::filesystem;

// Parts declares Code and Name as NOCASE, so equality on them and ORDER BY Code ignore letter
// case: the codes sort A1, b2, C3, X%. The doubled quotes are SQL escapes, so C3's name is stored
// as x' OR '1'='1. The tests count on these exact rows, and on the NOT NULL columns of Limits to
// make an update fail.
const char* kSchema = R"(
CREATE TABLE Parts (Code TEXT PRIMARY KEY COLLATE NOCASE, Name TEXT COLLATE NOCASE, Size REAL, Count INTEGER,
                    Note TEXT);
INSERT INTO Parts VALUES ('A1', 'Flange', 0.05, 4, NULL);
INSERT INTO Parts VALUES ('b2', 'O''Ring "seal"', 0.012, 12, 'spare');
INSERT INTO Parts VALUES ('X%', '50% glycol', 1.5, 1, NULL);
INSERT INTO Parts VALUES ('C3', 'x'' OR ''1''=''1', 2.0, 2, NULL);
CREATE TABLE Limits (Name TEXT PRIMARY KEY, Low REAL NOT NULL, High REAL NOT NULL);
INSERT INTO Limits VALUES ('speed', 0.5, 2.5);
INSERT INTO Limits VALUES ('temp', -10, 60);
)";

// Builds a new database file for each test, so a test may write to the tables or close the
// connection without affecting the next one.
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name keeps test processes that run side by side out of each other's
    // directories.
    dir = fs::temp_directory_path() / ("trelmdb_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    file = dir / "parts.db";
    db::BuildDatabase(file, {kSchema});
    // The text in the second braces is the name a caller binds by; the SQL itself refers to the
    // value as :NAME. Registration takes no connection, and SetUp repeats it under the same names
    // for each test.
    db::RegisterSavedQuery({"T_PartByName", "SELECT Code, Name, Size, Count, Note FROM Parts WHERE Name = :NAME;",
                            {"[Name?]"}});
    db::RegisterSavedQuery({"T_PartsAbove", "SELECT Code FROM Parts WHERE Size > :SIZE ORDER BY Code;", {"[Size?]"}});
    // Registering does not check the SQL against a database, so this query is accepted here and
    // fails only when it is opened.
    db::RegisterSavedQuery({"T_Missing", "SELECT * FROM NoSuchTable;", {}});
    db::RegisterSavedQuery({"T_SameNames", "SELECT Code AS Tag, Name AS TAG FROM Parts WHERE Code = 'A1';", {}});
    db::RegisterSavedQuery({"T_PartsLike", "SELECT Code FROM Parts WHERE Name LIKE :PATTERN ORDER BY Code;",
                            {"[Pattern?]"}});
    cn = std::make_shared<db::Connection>();
    cn->Open(file);
  }
  void TearDown() override {
    // The fixture gives up its connection before the directory is deleted, because some platforms
    // refuse to remove a file that is still open. Recordsets and commands local to a test are
    // already gone by then.
    cn.reset();
    fs::remove_all(dir);
  }
  // The returned recordset outlives the command that opened it. The default keyset cursor gives a
  // real RecordCount; a forward-only one reports -1.
  db::Recordset ByName(const com::Variant& name, db::CursorType cursor = db::CursorType::Keyset) {
    db::Command cmd(cn, "T_PartByName");
    cmd.Append({"[Name?]", db::ParamType::Char, 250, name});
    db::Recordset rs;
    rs.Open(cmd, cursor);
    return rs;
  }
  // Returns the number of the vb::Error that f throws, or 0 if f completes, so comparing with 0
  // asserts success. An exception of another type passes through and fails the test.
  template <class F>
  static vb::Long ErrorOf(F&& f) {
    try {
      f();
    } catch (const vb::Error& e) {
      return e.Number();
    }
    return 0;
  }
  fs::path dir, file;
  db::ConnectionPtr cn;
};

TEST_F(DbTest, OpenFailuresNameTheFileAndKeepTheEngineMessage) {
  db::Connection missing;
  try {
    missing.Open(dir / "none.db");
    // FAIL() records the failure and returns from the test; it does not throw, so the handler
    // below cannot mistake it for the expected error.
    FAIL() << "opened a missing file";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), db::errnum::ProviderFailure);
    EXPECT_EQ(e.Description(), "Could not find file '" + (dir / "none.db").string() + "'.");
  }
  EXPECT_FALSE(missing.IsOpen());
  ASSERT_EQ(missing.Errors().size(), 2u);
  // The second entry carries a number other than the one thrown, so the cause stays readable
  // beside the general provider failure.
  EXPECT_NE(missing.Errors()[1].Number, db::errnum::ProviderFailure);
  EXPECT_FALSE(fs::exists(dir / "none.db")) << "opening must not create a database";

  const fs::path text = dir / "notes.db";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Open reads it. SQLite does not look at a file's header until the first access, so
  // Open has to read something to refuse this file at once.
  std::ofstream(text) << "Standard Jet DB, or rather just some text that is no database at all";
  db::Connection bad;
  try {
    bad.Open(text);
    FAIL() << "opened a text file";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), db::errnum::ProviderFailure);
    EXPECT_EQ(e.Description(), "Unrecognized database format '" + text.string() + "'.");
  }
  EXPECT_FALSE(bad.IsOpen());
}

TEST_F(DbTest, ClosedObjectsRefuseWork) {
  cn->Close();
  EXPECT_EQ(ErrorOf([&] { ByName("Flange"); }), db::errnum::ObjectClosed);
  // Closing a second time is an error, not a silent no-op.
  EXPECT_EQ(ErrorOf([&] { cn->Close(); }), db::errnum::ObjectClosed);
  db::Recordset rs;
  EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }), db::errnum::ObjectClosed);
  // The connection was closed above, so the first Open succeeds and it is the second that raises
  // ObjectOpen.
  EXPECT_EQ(ErrorOf([&] { cn->Open(file); cn->Open(file); }), db::errnum::ObjectOpen);
}

TEST_F(DbTest, ParametersAreMatchedLiterallyAndWithoutCase) {
  struct Case {
    const char* value;
    const char* code;  // "" = no row
  };
  const Case cases[] = {
      {"flange", "A1"},                 // case-insensitive
      {"O'Ring \"seal\"", "b2"},        // quotes
      {"50% glycol", "X%"},             // a percent sign is no pattern
      {"%", ""},                        // nor is it a wildcard on its own
      {"x' OR '1'='1", "C3"},           // SQL text is just text
      {"Flange' OR '1'='1", ""},
      {"Flange; DROP TABLE Parts; --", ""},
  };
  for (const auto& c : cases) {
    db::Recordset rs = ByName(c.value);
    if (*c.code == 0) {
      EXPECT_EQ(rs.RecordCount(), 0) << c.value;
    } else {
      ASSERT_EQ(rs.RecordCount(), 1) << c.value;
      EXPECT_EQ(rs.Field("CODE").ToString(), c.code);
    }
  }
  // Counts the rows afterwards, since a value run as SQL could have dropped or changed the table
  // without upsetting the checks in the loop.
  db::Recordset all;
  all.OpenTable(cn, "Parts");
  EXPECT_EQ(all.RecordCount(), 4) << "the table is intact";
}

TEST_F(DbTest, ForwardRecordsetFieldsNullAndEmptyResult) {
  db::Recordset rs = ByName("Flange", db::CursorType::ForwardOnly);
  // A forward-only cursor does not know its row count in advance, and -1 says so. Code that tests
  // for an empty result must use Eof instead.
  EXPECT_EQ(rs.RecordCount(), -1);
  rs.MoveFirst();
  EXPECT_EQ(rs.Field("Count").ToLong(), 4);
  EXPECT_FLOAT_EQ(rs.Field("size").ToSingle(), 0.05f);
  EXPECT_TRUE(rs.Field("Note").IsNull());
  EXPECT_EQ(ErrorOf([&] { rs.Field("Colour"); }), db::errnum::ItemNotFound);
  // Stepping off the last row is allowed and sets Eof. Reading a field or stepping again from
  // there raises NoCurrentRecord.
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_EQ(ErrorOf([&] { rs.Field("Count"); }), db::errnum::NoCurrentRecord);
  EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), db::errnum::NoCurrentRecord);

  db::Recordset none = ByName("Gasket", db::CursorType::ForwardOnly);
  // Eof and Bof both true mark an empty result, where even MoveFirst is an error.
  EXPECT_TRUE(none.Eof());
  EXPECT_TRUE(none.Bof());
  EXPECT_EQ(ErrorOf([&] { none.MoveFirst(); }), db::errnum::NoCurrentRecord);
}

TEST_F(DbTest, NumericParameterAndKeysetOrder) {
  db::Command cmd(cn, "t_partsabove");  // query names ignore case
  // The bare name Size is accepted for the parameter registered as [Size?]. With 0.04 the sizes
  // 0.05, 2.0 and 1.5 pass and 0.012 does not, which leaves A1, C3, X% in that order.
  cmd.Append({"Size", db::ParamType::Single, 0, com::Variant(0.04f)});
  db::Recordset rs;
  rs.Open(cmd, db::CursorType::Keyset);
  ASSERT_EQ(rs.RecordCount(), 3);
  rs.MoveLast();
  EXPECT_EQ(rs.Field(0).ToString(), "X%");
  // AbsolutePosition counts from 1, so the last of three rows is 3 and setting it to 1 returns to
  // A1.
  EXPECT_EQ(rs.AbsolutePosition(), 3);
  rs.SetAbsolutePosition(1);
  EXPECT_EQ(rs.Field(0).ToString(), "A1");
}

// The row a caller keeps stays the row it was when the recordset moves on or closes.
TEST_F(DbTest, AKeptRowIsTheCurrentRowAlone) {
  db::Command cmd(cn, "T_PartsAbove");
  cmd.Append({"Size", db::ParamType::Single, 0, com::Variant(0.04f)});
  db::Recordset rs;
  rs.Open(cmd, db::CursorType::ForwardOnly);
  rs.MoveFirst();
  rs.MoveNext();
  const std::string second = rs.Field(0).ToString();
  // Taken on the second row, C3. The recordset then moves to X% and is closed, so the later checks
  // on kept pass only if it holds its own data.
  db::Recordset kept = rs.CurrentRow();
  rs.MoveNext();
  EXPECT_NE(rs.Field(0).ToString(), second);
  // A row by its position, wherever the recordset stands.
  EXPECT_EQ(rs.RowAt(1).Field(0).ToString(), second);
  // Position and RowAt count from 0, unlike AbsolutePosition: the third row is 2, and RowAt(1) was
  // C3. RowAt does not move the recordset, even a forward-only one.
  EXPECT_EQ(rs.Position(), 2);
  EXPECT_EQ(ErrorOf([&] { rs.RowAt(-1); }), db::errnum::NoCurrentRecord);
  EXPECT_EQ(ErrorOf([&] { rs.RowAt(1000); }), db::errnum::NoCurrentRecord);
  rs.Close();
  ASSERT_EQ(kept.RecordCount(), 1);
  EXPECT_EQ(kept.Field("code").ToString(), second);  // names still ignore case
  EXPECT_EQ(kept.FieldCount(), 1);
  kept.MoveNext();
  EXPECT_TRUE(kept.Eof());
  EXPECT_EQ(ErrorOf([&] { kept.CurrentRow(); }), db::errnum::NoCurrentRecord);
  // The kept row already stands at Eof here, so being read-only is reported ahead of having no
  // current record.
  EXPECT_EQ(ErrorOf([&] { kept.SetField("Code", "Z9"); }), db::errnum::NotUpdatable);
}

// Of two columns whose names differ in letter case only, a name reads the first.
TEST_F(DbTest, ANameReadsTheFirstColumnOfThatName) {
  db::Command cmd(cn, "T_SameNames");
  db::Recordset rs;
  rs.Open(cmd, db::CursorType::ForwardOnly);
  rs.MoveFirst();
  EXPECT_EQ(rs.Field("tAG").ToString(), "A1");
  EXPECT_EQ(rs.Field(1).ToString(), "Flange");
  EXPECT_EQ(rs.CurrentRow().Field("TAG").ToString(), "A1");
}

TEST_F(DbTest, ParameterErrors) {
  {
    db::Command cmd(cn, "T_PartByName");
    db::Recordset rs;
    EXPECT_EQ(ErrorOf([&] { rs.Open(cmd); }), db::errnum::MissingParameter) << "no value";
  }
  {
    db::Command cmd(cn, "T_PartByName");
    cmd.Append({"[Nmae?]", db::ParamType::Char, 50, "Flange"});
    db::Recordset rs;
    EXPECT_EQ(ErrorOf([&] { rs.Open(cmd); }), db::errnum::MissingParameter) << "misspelt name";
  }
  {
    db::Command cmd(cn, "T_PartByName");
    // Flange has six characters and the declared size is five: the value is refused, not cut to
    // fit.
    cmd.Append({"[Name?]", db::ParamType::Char, 5, "Flange"});
    db::Recordset rs;
    EXPECT_EQ(ErrorOf([&] { rs.Open(cmd); }), db::errnum::ParameterValue) << "longer than its size";
  }
  {
    db::Command cmd(cn, "T_PartsAbove");
    cmd.Append({"[Size?]", db::ParamType::Single, 0, "large"});
    db::Recordset rs;
    EXPECT_EQ(ErrorOf([&] { rs.Open(cmd); }), db::errnum::ParameterValue) << "text for a number";
  }
  db::Command unknown(cn, "No_Such_Query");
  db::Recordset rs;
  EXPECT_EQ(ErrorOf([&] { rs.Open(unknown); }), db::errnum::QueryNotFound);
  db::Command missingTable(cn, "T_Missing");
  // A registered query whose table does not exist gives the same number as an unregistered name,
  // so callers handle both alike.
  EXPECT_EQ(ErrorOf([&] { rs.Open(missingTable); }), db::errnum::QueryNotFound);
  EXPECT_FALSE(cn->Errors().empty());
}

TEST_F(DbTest, BatchUpdateWritesAllChangesOrNone) {
  db::Recordset rs;
  // Ordered by Name, the rows are speed, then temp. The tests below rely on that order when they
  // step from one to the other.
  rs.OpenTable(cn, "Limits", {"Name", "Low", "High"}, {"Name"});
  ASSERT_EQ(rs.RecordCount(), 2);
  rs.MoveFirst();
  rs.SetField("High", 3.0);
  rs.MoveNext();
  rs.SetField(2, 80.0);
  // Only the current row's edit is dropped: temp keeps High 60, while the pending 3.0 for speed
  // survives and is written by UpdateBatch.
  rs.CancelUpdate();  // the second row's change is dropped
  rs.SetField("Low", -20.0);
  EXPECT_TRUE(rs.HasPendingChanges());
  rs.UpdateBatch();
  EXPECT_FALSE(rs.HasPendingChanges());

  db::Recordset check;
  // An empty column list opens the table with its full set of columns, and table and column names
  // ignore letter case.
  check.OpenTable(cn, "limits", {}, {"name"});
  check.MoveFirst();
  EXPECT_DOUBLE_EQ(check.Field("High").ToDouble(), 3.0);
  check.MoveNext();
  EXPECT_DOUBLE_EQ(check.Field("Low").ToDouble(), -20.0);
  EXPECT_DOUBLE_EQ(check.Field("High").ToDouble(), 60.0);

  // A change the table refuses (NOT NULL) fails the whole batch: the good row is not written either.
  check.MoveFirst();
  // This valid change is on the row before the refused one, so a batch that stopped at the error
  // without undoing earlier writes would leave 0.1 in the table.
  check.SetField("Low", 0.1);
  check.MoveNext();
  check.SetField("High", com::Variant(com::Null{}));
  EXPECT_EQ(ErrorOf([&] { check.UpdateBatch(); }), db::errnum::CommandFailed);
  // The edits stay pending after a failed batch, so the caller can correct or cancel them.
  EXPECT_TRUE(check.HasPendingChanges());
  db::Recordset after;
  after.OpenTable(cn, "Limits", {"Low"}, {"Name"});
  after.MoveFirst();
  EXPECT_DOUBLE_EQ(after.Field("Low").ToDouble(), 0.5);

  db::Recordset readOnly = ByName("Flange");
  readOnly.MoveFirst();
  EXPECT_EQ(ErrorOf([&] { readOnly.SetField("Count", 5); }), db::errnum::NotUpdatable);
  db::Recordset wrong;
  // SQL cannot bind a table name as a parameter, so this text has to be refused as a name that
  // does not exist.
  EXPECT_EQ(ErrorOf([&] { wrong.OpenTable(cn, "Limits\"; DROP TABLE Parts; --"); }), db::errnum::QueryNotFound);
  EXPECT_EQ(ErrorOf([&] { wrong.OpenTable(cn, "Limits", {"Low", "Colour"}); }), db::errnum::ItemNotFound);
}

// Keys handed on within one batch: a row may take the key that a later row gives up; two rows that
// would exchange their keys stay refused, and nothing is written.
TEST_F(DbTest, BatchUpdateHandsKeysOnWithinTheBatch) {
  // Reads the names back from the table through a new recordset, so pending edits elsewhere do not
  // show. The loop needs no MoveFirst because a newly opened recordset stands on its first row.
  auto names = [&] {
    db::Recordset r;
    r.OpenTable(cn, "Limits", {"Name"}, {"Name"});
    std::vector<std::string> v;
    for (; !r.Eof(); r.MoveNext()) v.push_back(r.Field(0).ToString());
    return v;
  };
  db::Recordset rs;
  rs.OpenTable(cn, "Limits", {"Name", "Low"}, {"Name"});
  rs.MoveFirst();
  rs.SetField("Name", "temp");  // "speed" takes the key that the second row gives up
  rs.MoveNext();
  rs.SetField("Name", "torque");
  // Writing in row order would collide, as temp is still taken when speed asks for it. The second
  // row has to become torque first.
  rs.UpdateBatch();
  EXPECT_EQ(names(), (std::vector<std::string>{"temp", "torque"}));

  db::Recordset swap;
  swap.OpenTable(cn, "Limits", {"Name"}, {"Name"});
  swap.MoveFirst();
  swap.SetField("Name", "torque");
  swap.MoveNext();
  swap.SetField("Name", "temp");
  // Here each row wants the key the other still holds, so neither order of writing avoids the
  // primary key conflict.
  EXPECT_EQ(ErrorOf([&] { swap.UpdateBatch(); }), db::errnum::CommandFailed);
  EXPECT_TRUE(swap.HasPendingChanges());
  EXPECT_EQ(names(), (std::vector<std::string>{"temp", "torque"}));
}

TEST_F(DbTest, FilterShowsMatchingRowsOnly) {
  db::Command cmd(cn, "T_PartsAbove");
  cmd.Append({"[Size?]", db::ParamType::Single, 0, com::Variant(0.0f)});
  db::Recordset rs;
  rs.Open(cmd, db::CursorType::Keyset);
  ASSERT_EQ(rs.RecordCount(), 4);
  rs.Filter("Code", "B2");  // letter case ignored
  ASSERT_EQ(rs.RecordCount(), 1);
  // Filter places the recordset on the first matching row, so the field can be read without
  // MoveFirst.
  EXPECT_EQ(rs.Field("Code").ToString(), "b2");
  rs.Filter("code", "-999");
  EXPECT_EQ(rs.RecordCount(), 0);
  EXPECT_TRUE(rs.Eof());
  EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }), db::errnum::NoCurrentRecord);
  EXPECT_EQ(ErrorOf([&] { rs.Filter("Colour", "red"); }), db::errnum::ItemNotFound);
  rs.ClearFilter();
  EXPECT_EQ(rs.RecordCount(), 4);

  db::Command byName(cn, "T_PartByName");
  byName.Append({"[Name?]", db::ParamType::Char, 50, "Flange"});
  db::Recordset counts;
  counts.Open(byName, db::CursorType::Keyset);
  counts.Filter("Count", vb::Long(4));  // numbers by value, whatever their type
  EXPECT_EQ(counts.RecordCount(), 1);
  // Flange's Note is itself Null, and still the row does not match, as with = in SQL.
  counts.Filter("Note", com::Variant(com::Null{}));
  EXPECT_EQ(counts.RecordCount(), 0) << "Null matches nothing";

  db::Recordset editable;
  editable.OpenTable(cn, "Limits");
  // A recordset opened for editing cannot be filtered.
  EXPECT_EQ(ErrorOf([&] { editable.Filter("Name", "speed"); }), db::errnum::NotUpdatable);
}

// A saved query is compiled once per connection and re-bound at every run: each run answers for
// its own parameters, sees what was written in between, and a closed and reopened connection
// compiles it anew. A read transaction spans runs and leaves the connection writable after it.
TEST_F(DbTest, RepeatedRunsOfAQueryAnswerForTheirOwnParameters) {
  // The first field of every row the query gives for one parameter, each followed by a blank.
  const auto codesOf = [&](const char* query, db::Parameter parameter) {
    // Each run makes its own Command, so a compiled query can be reused only through the
    // connection.
    db::Command cmd(cn, query);
    cmd.Append(std::move(parameter));
    db::Recordset rs;
    rs.Open(cmd, db::CursorType::Keyset);
    std::string codes;
    for (; !rs.Eof(); rs.MoveNext()) codes += rs.Field(0).ToString() + " ";
    return codes;
  };
  const auto codesAbove = [&](float size) {
    return codesOf("T_PartsAbove", {"Size", db::ParamType::Single, 0, com::Variant(size)});
  };
  // The compiled plan is kept whatever the parameters: a LIKE pattern still answers for its run.
  const auto codesLike = [&](const std::string& pattern) {
    return codesOf("T_PartsLike", {"[Pattern?]", db::ParamType::Char, 50, com::Variant(pattern)});
  };
  const std::string all = codesAbove(0.04f);
  for (int pass = 0; pass < 2; ++pass) {  // the second reading begins and ends as the first
    // The transaction ends with the scope of each pass. SQLite does not nest BEGIN, so one left
    // open would make the second pass fail.
    const db::ReadTransaction reading(cn);
    EXPECT_EQ(codesAbove(0.04f), all);
    EXPECT_EQ(codesAbove(1e9f), "");
    // Repeats the first run after one that gave no rows, to show that neither the old binding nor
    // the old end of data carries over.
    EXPECT_EQ(codesAbove(0.04f), all);
    EXPECT_EQ(codesLike("fl%"), "A1 ");
    // LIKE ignores the case of ASCII letters, so the o is found in O'Ring, in the OR of C3's name
    // and in glycol, but not in Flange.
    EXPECT_EQ(codesLike("%o%"), "b2 C3 X% ");
    EXPECT_EQ(codesLike("fl%"), "A1 ");
    // Name = NULL is never true in SQL, so a Null parameter opens an empty recordset and raises no
    // error.
    EXPECT_EQ(ErrorOf([&] { ByName(com::Variant(com::Null{})); }), 0);
  }
  db::Recordset limits;
  limits.OpenTable(cn, "Limits", {"Name", "High"}, {"Name"});
  limits.MoveFirst();
  limits.SetField("High", 7.0);
  limits.UpdateBatch();  // no transaction is left open by the reading
  db::Recordset check;
  check.OpenTable(cn, "Limits", {"High"}, {"Name"});
  check.MoveFirst();
  EXPECT_DOUBLE_EQ(check.Field("High").ToDouble(), 7.0);
  // Compiled statements belong to one SQLite handle, so those made before the close cannot serve
  // the reopened connection.
  cn->Close();
  cn->Open(file);
  {
    const db::ReadTransaction reading(cn);  // compiled anew on the reopened connection
    EXPECT_EQ(codesAbove(0.04f), all);
  }
  // SQLite reports autocommit as nonzero only outside a transaction, so this confirms that the
  // reading above has ended.
  EXPECT_TRUE(sqlite3_get_autocommit(cn->Handle()));
  EXPECT_EQ(ErrorOf([&] {
              db::Command cmd(cn, "T_Missing");
              db::Recordset rs;
              rs.Open(cmd);
            }),
            db::errnum::QueryNotFound);
}

TEST(DbBuild, FailedScriptLeavesNoFile) {
  const fs::path file = fs::temp_directory_path() / ("trelmdb_fail_" + std::to_string(::getpid()) + ".db");
  // The first script is valid and the second names a table that does not exist, so the failure
  // comes after part of the work is done and the cleanup is really tested.
  EXPECT_THROW(db::BuildDatabase(file, {"CREATE TABLE A (x);", "INSERT INTO B VALUES (1);"}), vb::Error);
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
