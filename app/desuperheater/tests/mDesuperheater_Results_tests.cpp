// The result record of a rated desuperheater model, from a model record of the condenser catalogue
// and output arrays and status pairs as the engine returns them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProductDatabaseSupport.h"
#include "db/db.h"
#include "mDesuperheater.h"
#include "mGenericUtility_Results.h"
#include "mInitSession.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"

namespace {

namespace fs = std::filesystem;
using trelm::ModelResult;
using trelm::ModelResults;
namespace ErrLevel = trelm::ErrLevel;
// Output() writes the margin to this slot and FilterResults is told to filter on it, so both have
// to use the same number.
constexpr int kMarginSlot = 68;

// Ties a catalogue record to the result list: Record() gives a recordset on a fixture table,
// Output() an engine output array, and Save() passes both to SaveResult_D and hands back the entry
// it wrote. ProductsVersion is a program global, so a test that changes it after SetUp still reads
// rows of the CE catalogue connected here.
class DesupResultRecords : public shelltest::ProductDatabaseTest {
 protected:
  void SetUp() override {
    ProductDatabaseTest::SetUp();
    trelm::ProgramGlobals.ProductsVersion = trelm::kProductsVersionCE;
    Connect();
    trelm::SetWarnings();
  }
  // The model record of MJX417-11 in two passes, as a table of its own whose fields a test may
  // change (`change` is an UPDATE's SET part).
  db::Recordset Record(const std::string& change = "") {
    // Dropping the table first lets one test call Record() several times. The table name is fixed,
    // so a new call takes away the table that an earlier recordset was opened on; finish with the
    // old one before asking for the next.
    std::string script =
        "DROP TABLE IF EXISTS FixtureDesupModel;"
        "CREATE TABLE FixtureDesupModel AS SELECT * FROM C_Models WHERE Model = 'MJX417-11' AND CFG = '2P';";
    // The text goes into the SQL as it stands, so string values need their own quotes and several
    // fields are parted by commas. There is no WHERE: the change applies to whatever rows were
    // copied.
    if (!change.empty()) script += "UPDATE FixtureDesupModel SET " + change + ";";
    db::ExecuteScript(*trelm::ProgramGlobals.DbConnection, script);
    db::Recordset rs;
    rs.OpenTable(trelm::ProgramGlobals.DbConnection, "FixtureDesupModel");
    rs.MoveFirst();
    return rs;
  }
  // Starts with all slots 0 to 200 not available, then fills slot 67 and the margin. Two calls
  // with the same margin give equal arrays, which lets a test compare a stored Out with a fresh
  // one.
  static com::Array<vb::Single> Output(vb::Single margin) {
    com::Array<vb::Single> o(0, 200);
    for (auto& v : o.Elements()) v = vb::NotAvailable;
    o(67) = 71000.0f;
    o(kMarginSlot) = margin;
    return o;
  }
  // Stores at `index` of the shared list and returns a copy, so a later change to results(index)
  // does not show in the returned record. The recordset must stand on a record; tests that save
  // again from the same one call MoveFirst() before it.
  ModelResult Save(db::Recordset& rs, vb::Single margin, vb::Long lngErr = 0, std::string list = "",
                   vb::Integer index = 0) {
    trelm::SaveResult_D("2P", "HP", rs, index, Output(margin), lngErr, list, results);
    return results(index);
  }
  // Kept across the Save() calls of a test: index 0 starts the list again, the next free index
  // adds a record behind the others.
  ModelResults results;
};

TEST_F(DesupResultRecords, CarriesTheModelRecordAndTheEngineOutput) {
  db::Recordset rs = Record();
  const ModelResult r = Save(rs, 12.34f);
  EXPECT_EQ(r.Series, "MJX");
  EXPECT_EQ(r.Model, "MJX417-11");
  EXPECT_EQ(r.ASME, "NA");
  EXPECT_EQ(r.CFG, "2P");
  EXPECT_EQ(r.Version, "HP");
  // Compares the whole array, so a slot lost or altered on the way into the record fails here.
  EXPECT_EQ(r.Out, Output(12.34f));
  EXPECT_FLOAT_EQ(r.VolumeR, 82.5f);
  EXPECT_FLOAT_EQ(r.VolumeB, 45.8f);
  EXPECT_FLOAT_EQ(r.ReserveR, 3.9f);
  EXPECT_FLOAT_EQ(r.DEXT, 0.406f);
  EXPECT_FLOAT_EQ(r.Length, 1350.0f);
  EXPECT_EQ(r.Conn.RefIn.Text, "DN100");
  EXPECT_FLOAT_EQ(r.Conn.RefIn.Size, 0.1071f);
  EXPECT_EQ(r.Conn.RefOut.Text, "DN40");
  EXPECT_EQ(r.Conn.BrineIn.Text, "DN125");
  EXPECT_FLOAT_EQ(r.Conn.BrineOut.Size, 0.1317f);
  // Not written here: the print context, the PED category and the designation parts.
  EXPECT_EQ(r.AppCode, 0);
  EXPECT_EQ(r.PEDCategory, "");
  EXPECT_EQ(r.DesigOption1, "");
  EXPECT_TRUE(presenter->messages.empty());

  // A second record keeps the first.
  rs.MoveFirst();
  // Index 1 extends the list. The texts below show both records intact, each margin rounded to one
  // decimal with its sign: 12.34 gives "+12.3" and -3.21 gives "-3.2".
  Save(rs, -3.21f, 0, "", 1);
  ASSERT_EQ(results.UBound(), 1);
  EXPECT_EQ(results(0).MarginText, "+12.3");
  EXPECT_EQ(results(1).MarginText, "-3.2");

  // Under ASME products the approval comes from the record.
  trelm::ProgramGlobals.ProductsVersion = trelm::kProductsVersionASME;
  rs.MoveFirst();
  EXPECT_EQ(Save(rs, 1).ASME, "NA") << "the CE catalogue's field";
}

TEST_F(DesupResultRecords, MarginTexts) {
  struct Case {
    vb::Single margin;
    std::string text;
    vb::Integer ok;
  };
  // 0.01 rounds to zero and then carries no plus sign. -5E34 is not the exact not-available value,
  // yet it is treated as such, so the test for a missing margin is a limit and not an equality.
  // MarginOK is -1, the VB True, for a negative margin too: it tells that there is a margin, not
  // that it is large enough.
  const std::vector<Case> cases = {{12.34f, "+12.3", -1}, {-3.21f, "-3.2", -1}, {0.01f, "0.0", -1},
                                   {-5E34f, "-999", 0},   {vb::NotAvailable, "-999", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.margin);
    db::Recordset rs = Record();
    const ModelResult r = Save(rs, c.margin);
    EXPECT_EQ(r.MarginText, c.text);
    EXPECT_EQ(r.MarginOK, c.ok);
  }
}

TEST_F(DesupResultRecords, TheStatusPairGivesTheMessagesAndTheErrorLevel) {
  struct Case {
    std::string name;
    vb::Long lngErr;
    std::string list;
    vb::Integer level;
    std::vector<std::string> messages;  // as their code prefix; "" an empty text
  };
  // List entries are parted by "/", and within an entry "_" parts the code from its values.
  // Showing a message and raising the level are separate matters: W0010 gives a message but stays
  // Clean, while W0038 gives a Warning. One fatal code decides the level of a list; W5608 alone
  // only blocks. With error 13 the list holds the error's own text instead of codes.
  const std::vector<Case> cases = {
      {"a desuperheater warning", 0, "W0038_2.6_2.5_16", ErrLevel::Warning, {"[W0038]"}},
      {"a condenser warning only", 0, "W0010_-1E+35_-1E+35_18", ErrLevel::Clean, {"[W0010]"}},
      {"no list", 0, "", ErrLevel::Clean, {""}},
      {"a fatal code", 500000, "W5600_-1E+35_-1E+35_18/W5606_-1E+35_-1E+35_18", ErrLevel::Fatal,
       {"[W5600]", "[W5606]"}},
      {"blocking codes only", 500000, "W5608_43.90_-1E+35_16", ErrLevel::Blocked, {"[W5608]"}},
      {"an engine run-time error", 13, "Type mismatch", ErrLevel::Fatal, {"The rating could not be completed with the entries given."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db::Recordset rs = Record();
    const ModelResult r = Save(rs, 5, c.lngErr, c.list);
    EXPECT_EQ(r.ErrLevel, c.level);
    EXPECT_EQ(r.EngineErr, c.lngErr);
    EXPECT_EQ(r.MsgCodes, c.list);
    // An empty list still yields one message, an empty one, so Messages(0) can be read without a
    // check.
    ASSERT_EQ(r.Messages.Size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
      const std::string& text = r.Messages(static_cast<int32_t>(i));
      // The empty text needs its own branch: a prefix of length zero would match any message and
      // prove nothing.
      if (c.messages[i].empty()) EXPECT_EQ(text, "");
      else EXPECT_EQ(text.substr(0, c.messages[i].size()), c.messages[i]) << text;
    }
    // The level taken from the pair directly must agree with the saved one. For error 13 the call
    // is made with 500000 instead: the same text then gives Blocked, which shows that the Fatal
    // above comes from the error number and not from the text.
    EXPECT_EQ(trelm::GetWarningCodes_D(c.lngErr == 13 ? 500000 : c.lngErr, c.list),
              c.lngErr == 13 ? ErrLevel::Blocked : c.level);
  }
}

// A record with a Null field is reported and never offered as a rated model, whatever its margin.
TEST_F(DesupResultRecords, ARecordThatCannotBeWrittenIsNotRated) {
  // REFOUT_String is read after the model name, so the error strikes a half-written record; the
  // good margin of 12.34 must not survive in it.
  db::Recordset rs = Record("REFOUT_String = NULL");
  const ModelResult r = Save(rs, 12.34f);
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_NE(presenter->messages[0].prompt.find("ROUTINE: SaveResult_D"), std::string::npos)
      << presenter->messages[0].prompt;
  EXPECT_EQ(presenter->messages[0].title, "Warning!");
  EXPECT_EQ(r.Model, "MJX417-11") << "what was written before stays";
  EXPECT_EQ(r.MarginText, "-999");
  EXPECT_EQ(r.MarginOK, 0);
  EXPECT_EQ(r.ErrLevel, ErrLevel::Blocked);
  // rfind with position 0 tests for the start of the text. Error 94 is the VB error for an invalid
  // use of Null.
  EXPECT_EQ(r.Messages(0).rfind("Error 94", 0), 0u) << "the error as its message: " << r.Messages(0);

  // Beside a rated record it is not offered: the margin filter keeps the rated one only.
  db::Recordset good = Record();
  Save(good, 5, 0, "", 1);
  ASSERT_EQ(results.UBound(), 1);
  // The list shrinks to one entry and the rated record moves from index 1 to index 0, so an index
  // kept from before the filter no longer fits.
  trelm::FilterResults(results, -50, 75, kMarginSlot, -999);
  ASSERT_EQ(results.UBound(), 0);
  EXPECT_EQ(results(0).MarginText, "+5.0");
}

TEST_F(DesupResultRecords, VolumesAreRoundedToOneDecimalAndTheListFollowsTheIndex) {
  // 12.36 must become 12.4, and 0.04 must become 0 and not stay a small remainder.
  db::Recordset rs = Record("VolumeR = 12.36, VolumeB = 0.04");
  for (vb::Integer i = 0; i < 5; ++i) {
    rs.MoveFirst();
    Save(rs, 1, 0, "", i);
  }
  // UBound is the highest index, not the count: 4 stands for five records.
  ASSERT_EQ(results.UBound(), 4);
  EXPECT_FLOAT_EQ(results(4).VolumeR, 12.4f);
  EXPECT_FLOAT_EQ(results(4).VolumeB, 0.0f);
  rs.MoveFirst();
  Save(rs, 1, 0, "", 0);
  EXPECT_EQ(results.UBound(), 0) << "index 0 starts the list again";
}

// The CSV of the listed records: the program line, the column numbers, the captions of the header
// file, one line per record with every output slot.
class DesupResultCsv : public DesupResultRecords {
 protected:
  // Fixes the program name, version and date that make up the first CSV line, and puts a copy of
  // the shipped header file under the test's root, where tests may overwrite or delete it.
  void SetUp() override {
    DesupResultRecords::SetUp();
    trelm::ProgramGlobals.PgmName = "TRELM";
    trelm::ProgramGlobals.PgmVersion = "3.0.1";
    trelm::ProgramGlobals.PgmDate = "2026";
    header = root / "data" / "d_head.dat";
    fs::copy_file(fs::path(TRELM_PROGRAM_DIR) / "data" / "d_head.dat", header, fs::copy_options::overwrite_existing);
  }
  // Cuts at every comma and knows no quoting, so it suits only lines whose fields hold no comma
  // themselves.
  static std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) f.push_back(field);
    // getline gives no field after a closing comma, so "a,b," would come back as two. The empty
    // third is added here; without it a record with an empty message list would count 204 fields
    // instead of 205.
    if (!line.empty() && line.back() == ',') f.push_back("");
    return f;
  }
  // Binary mode keeps CR LF as written, which Lines() and the comparison with the old contents
  // depend on.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::string all = Read(file);
    for (size_t at = 0; at < all.size();) {
      const size_t end = all.find("\r\n", at);
      // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
      // function that returns one. A tail without CR LF is reported and left out of the result.
      EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
      if (end == std::string::npos) break;
      lines.push_back(all.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  bool Write(const fs::path& target) { return trelm::WriteResultHeader_D("Water", "R407C", results, target.string()); }
  fs::path header;
};

// The 205 fields are four leading ones (N, Model, iErr, Margin), the 200 output slots and the
// message list. Slot n therefore stands in field n + 3, counted from 0: slot 5 in field 8, slot 67
// in field 70.
TEST_F(DesupResultCsv, OneRecordGivesFourLinesOf205Fields) {
  db::Recordset rs = Record();
  Save(rs, 12.34f);
  // Changed in the stored record itself, since the array that Save() passes in is built inside it.
  results(0).Out(5) = 0.5f;
  const fs::path target = root / "one.csv";
  ASSERT_TRUE(Write(target));
  const std::vector<std::string> lines = Lines(target);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "TRELM 3.0.1 - 2026");
  const std::vector<std::string> numbers = Split(lines[1]), captions = Split(lines[2]), record = Split(lines[3]);
  EXPECT_EQ(numbers.size(), 205u);
  EXPECT_EQ(lines[1].substr(0, 22), "N,Model,iErr,Margin,1,");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 8), "199,200,");
  EXPECT_EQ(captions.size(), 205u) << "a caption for every slot";
  EXPECT_EQ(lines[2].substr(0, 8), "-,-,-,%,");
  ASSERT_EQ(record.size(), 205u);
  EXPECT_EQ(record[0], "0");
  EXPECT_EQ(record[1], "MJX417-11");
  EXPECT_EQ(record[2], "-1");
  EXPECT_EQ(record[3], "+12.3");
  EXPECT_EQ(record[4 + 4], "0.5") << "slot 5";
  EXPECT_EQ(record[4 + 66], "71000") << "slot 67";
  EXPECT_EQ(record[4], "-1E+35") << "slot 1 not available";
  EXPECT_EQ(record[204], "") << "an empty message list";
  EXPECT_EQ(lines[3].back(), ',');

  // A second export replaces the file; a record not rated shows -999 and its codes last.
  rs.MoveFirst();
  Save(rs, vb::NotAvailable, 500000, "W5023_0.11_0.50_16", 1);
  ASSERT_TRUE(Write(target));
  const std::vector<std::string> again = Lines(target);
  // Three head lines and two records. Had the export been appended to the first file, there would
  // be nine.
  ASSERT_EQ(again.size(), 5u);
  const std::vector<std::string> second = Split(again[4]);
  EXPECT_EQ(second[0], "1");
  EXPECT_EQ(second[2], "1");
  EXPECT_EQ(second[3], "-999");
  EXPECT_EQ(second.back(), "W5023_0.11_0.50_16");
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(DesupResultCsv, OnlyTheHeaderFilesFirstLineIsCopied) {
  db::Recordset rs = Record();
  Save(rs, 1);
  struct Case {
    std::string file, line3;
  };
  // The line ends at LF and a CR before it is dropped. An empty first line leaves just the four
  // fixed captions, and no comma is added where the header file has none at its end.
  for (const Case& c : {Case{"a,b,\r\nsecond line\r\n", "-,-,-,%,a,b,"}, Case{"\r\nsecond\r\n", "-,-,-,%,"},
                        Case{"only,LF\nsecond\n", "-,-,-,%,only,LF"}}) {
    // The temporary stream closes at the end of the statement, so the contents are on disk before
    // Write() reads them.
    std::ofstream(header, std::ios::binary | std::ios::trunc) << c.file;
    const fs::path target = root / "h.csv";
    ASSERT_TRUE(Write(target));
    EXPECT_EQ(Lines(target)[2], c.line3);
  }
}

// An export that cannot be completed says so and leaves no file, or the file that was there.
TEST_F(DesupResultCsv, AFailedExportLeavesNoPartialFileAndTheOldOneAsItWas) {
  db::Recordset rs = Record();
  Save(rs, 1);
  const fs::path target = root / "old.csv";
  std::ofstream(target, std::ios::binary) << "old contents\r\n";
  // Without the caption file the export fails although the target could be written, which is the
  // case where an existing file is at risk.
  fs::remove(header);
  EXPECT_FALSE(Write(target));
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_NE(presenter->messages[0].prompt.find("d_head.dat"), std::string::npos) << presenter->messages[0].prompt;
  // A file problem is told as a plain message, without the ROUTINE line that an unexpected
  // run-time error carries.
  EXPECT_EQ(presenter->messages[0].prompt.find("ROUTINE"), std::string::npos);
  EXPECT_EQ(Read(target), "old contents\r\n");
  std::vector<std::string> left;
  // Looks for any name that contains "old.csv", so a work file named after the target with
  // something before or behind it is found as well.
  for (const auto& e : fs::directory_iterator(root))
    if (e.path().filename().string().find("old.csv") != std::string::npos) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"old.csv"}) << "no work file left beside it";

  // Copied without the overwrite option, which works because the header was removed above. The
  // second failure is then due to the missing target folder alone.
  fs::copy_file(fs::path(TRELM_PROGRAM_DIR) / "data" / "d_head.dat", header);
  presenter->messages.clear();
  const fs::path nowhere = root / "no such folder" / "new.csv";
  EXPECT_FALSE(Write(nowhere));
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_NE(presenter->messages[0].prompt.find("new.csv"), std::string::npos) << presenter->messages[0].prompt;
  EXPECT_FALSE(fs::exists(nowhere));
}

// The shipped captions: one field per output slot 1 to 200, each closed by ",", naming the slot as
// the engine's slot tables do, with its unit.
TEST_F(DesupResultCsv, TheShippedCaptionsNameEverySlotInItsPlace) {
  std::ifstream in(header, std::ios::binary);
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ASSERT_EQ(line.back(), ',');
  // The closing comma is cut off first; otherwise Split() would add an empty field and count 201.
  const std::vector<std::string> fields = Split(line.substr(0, line.size() - 1));
  ASSERT_EQ(fields.size(), 200u);
  namespace DO = pelna::DesupRatingOut;
  namespace O = pelna::CondRatingOut;
  struct Case {
    int slot;
    std::string caption;
  };
  // The degree sign is the single byte B0. Its literal is broken before "C" because C is a hex
  // digit and would be read as part of the escape.
  for (const Case& c : {Case{1, "BrineCode [-]"}, Case{DO::rPin, "rPin [Pa]"}, Case{O::wDPTot, "wDPTot [Pa]"},
                        Case{DO::Result, "Qcalc [W]"}, Case{DO::Margin, "Margin [%]"},
                        Case{DO::rTuCalc, "rTuCalc [\xB0" "C]"}, Case{O::NPASSES, "NPASSES [-]"},
                        Case{DO::wWMIN, "wWMIN [m3/s]"}, Case{13, "-"}, Case{198, "-"}})
    EXPECT_EQ(fields[static_cast<size_t>(c.slot - 1)], c.caption) << "slot " << c.slot;
  // The Result slot is left out because its caption is "Qcalc", checked above. The others must
  // start with the slot's name followed by " [", so a caption that merely begins with the same
  // letters does not pass.
  for (const st::SlotInfo& row : DO::kSlots)
    if (row.index != DO::Result) {
      EXPECT_EQ(fields[static_cast<size_t>(row.index - 1)].rfind(std::string(row.name) + " [", 0), 0u)
          << "slot " << row.index << ": " << fields[static_cast<size_t>(row.index - 1)];
    }
}

}  // namespace
