// The result record of a rated desuperheater model, from a model record of the condenser catalogue
// and output arrays and status pairs as the engine returns them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProductDatabaseSupport.h"
#include "db/db.h"
#include "mDesuperheater.h"
#include "mInitSession.h"

namespace {

using trelm::ModelResult;
using trelm::ModelResults;
namespace ErrLevel = trelm::ErrLevel;
constexpr int kMarginSlot = 68;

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
    std::string script =
        "DROP TABLE IF EXISTS FixtureDesupModel;"
        "CREATE TABLE FixtureDesupModel AS SELECT * FROM C_Models WHERE Model = 'MJX417-11' AND CFG = '2P';";
    if (!change.empty()) script += "UPDATE FixtureDesupModel SET " + change + ";";
    db::ExecuteScript(*trelm::ProgramGlobals.DbConnection, script);
    db::Recordset rs;
    rs.OpenTable(trelm::ProgramGlobals.DbConnection, "FixtureDesupModel");
    rs.MoveFirst();
    return rs;
  }
  static com::Array<vb::Single> Output(vb::Single margin) {
    com::Array<vb::Single> o(0, 200);
    for (auto& v : o.Elements()) v = vb::NotAvailable;
    o(67) = 71000.0f;
    o(kMarginSlot) = margin;
    return o;
  }
  ModelResult Save(db::Recordset& rs, vb::Single margin, vb::Long lngErr = 0, std::string list = "",
                   vb::Integer index = 0) {
    trelm::SaveResult_D("2P", "HP", rs, index, Output(margin), lngErr, list, results);
    return results(index);
  }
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
  const std::vector<Case> cases = {
      {"a desuperheater warning", 0, "W0038_2.6_2.5_16", ErrLevel::Warning, {"[W0038]"}},
      {"a condenser warning only", 0, "W0010_-1E+35_-1E+35_18", ErrLevel::Clean, {"[W0010]"}},
      {"no list", 0, "", ErrLevel::Clean, {""}},
      {"a fatal code", 500000, "W5600_-1E+35_-1E+35_18/W5606_-1E+35_-1E+35_18", ErrLevel::Fatal,
       {"[W5600]", "[W5606]"}},
      {"blocking codes only", 500000, "W5608_43.90_-1E+35_16", ErrLevel::Blocked, {"[W5608]"}},
      {"an engine run-time error", 13, "Type mismatch", ErrLevel::Fatal, {"Error 13\r\nType mismatch"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db::Recordset rs = Record();
    const ModelResult r = Save(rs, 5, c.lngErr, c.list);
    EXPECT_EQ(r.ErrLevel, c.level);
    EXPECT_EQ(r.EngineErr, c.lngErr);
    EXPECT_EQ(r.MsgCodes, c.list);
    ASSERT_EQ(r.Messages.Size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
      const std::string& text = r.Messages(static_cast<int32_t>(i));
      if (c.messages[i].empty()) EXPECT_EQ(text, "");
      else EXPECT_EQ(text.substr(0, c.messages[i].size()), c.messages[i]) << text;
    }
    EXPECT_EQ(trelm::GetWarningCodes_D(c.lngErr == 13 ? 500000 : c.lngErr, c.list),
              c.lngErr == 13 ? ErrLevel::Blocked : c.level);
  }
}

// A record with a Null field is reported and never offered as a rated model, whatever its margin.
TEST_F(DesupResultRecords, ARecordThatCannotBeWrittenIsNotRated) {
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
}

}  // namespace
