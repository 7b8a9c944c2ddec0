// The result record of a rated condenser model, from the model record and output arrays and status
// pairs as the engine returns them.
#include <gtest/gtest.h>

#include "CondenserTestSupport.h"
#include "pelna/CondSlots.h"
#include "mCondenser.h"
#include "mDatabase.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "vb/convert.h"

namespace {

using condtest::CondenserDatabaseTest;
using trelm::ModelResult;
using trelm::ModelResults;
namespace out = pelna::CondRatingOut;
constexpr vb::Single kNA = vb::NotAvailable;
// The entries that AddVersionWarnings_C adds, W0045 for version HP and W0046 for version T.
const std::string kW0045 = "W0045_-1E+35_-1E+35_18";
const std::string kW0046 = "W0046_-1E+35_-1E+35_18";

// Save writes record 0 of the shared results array and returns a copy of it, so a later Save in
// the same test replaces the record but not the copies already taken.
class ResultRecords : public CondenserDatabaseTest {
 protected:
  // An engine output as a rating at the duty writes it: margins, the dew temperature found and the
  // nozzle bores used.
  static com::Array<vb::Single> Output(vb::Single margin, vb::Single tdewFound = 40.3f, vb::Single margin2 = 4.2f) {
    // Slots not set here stay NotAvailable, as in a rating that did not compute them.
    com::Array<vb::Single> o = NotAvailableArray(trelm::kCondRatingOutUpper);
    o(out::Qcalc) = 104000.0f;
    o(out::Margin) = margin;
    o(out::rTdewMatch) = tdewFound;
    o(out::Margin2) = margin2;
    o(out::refin) = 0.05f;
    o(out::refout) = 0.025f;
    return o;
  }
  // The code list is taken by value because the routine may append a version entry to it. lastList
  // keeps what the caller's variable holds after the call.
  ModelResult Save(db::Recordset& rs, const com::Array<vb::Single>& o, vb::Long lngErr = 0, std::string list = "",
                   const std::string& version = "", vb::Integer ownNozzles = 0) {
    trelm::SaveResultNEW_C("2P", version, rs, 0, o, "VS", ownNozzles, lngErr, list, results);
    lastList = list;
    return results(0);
  }
  ModelResults results;
  std::string lastList;
};

TEST_F(ResultRecords, CarriesTheRecordAndTheEngineOutput) {
  db::Recordset rs = Models("MJX", "2P", "CU", "MJX417-11");
  const com::Array<vb::Single> o = Output(12.34f);
  const ModelResult r = Save(rs, o);
  EXPECT_EQ(r.Series, "MJX");
  EXPECT_EQ(r.Model, "MJX417-11");
  EXPECT_EQ(r.CFG, "2P");
  EXPECT_EQ(r.Version, "");
  EXPECT_EQ(r.DesigOption2, "VS");
  EXPECT_EQ(r.Out, o);
  EXPECT_EQ(r.MarginText, "+12.3");
  EXPECT_EQ(r.Margin2Text, "+4.2");
  EXPECT_EQ(r.MarginOK, -1);
  EXPECT_FLOAT_EQ(r.VolumeR, 82.5f);
  EXPECT_FLOAT_EQ(r.VolumeB, 45.8f);
  EXPECT_FLOAT_EQ(r.ReserveR, 3.9f);
  EXPECT_FLOAT_EQ(r.DEXT, 0.406f);
  EXPECT_FLOAT_EQ(r.Length, 1350.0f) << "the overall length in mm";
  EXPECT_EQ(r.Conn.RefIn.Text, "DN100");
  EXPECT_FLOAT_EQ(r.Conn.RefIn.Size, 0.1071f);
  EXPECT_EQ(r.Conn.RefOut.Text, "DN40");
  EXPECT_EQ(r.Conn.BrineIn.Text, "DN125");
  EXPECT_FLOAT_EQ(r.Conn.BrineOut.Size, 0.1317f);
  EXPECT_EQ(r.ASME, "NA");
  EXPECT_EQ(r.EngineErr, 0);
  EXPECT_EQ(r.MsgCodes, "");
  // An empty code list still gives one message element, with an empty text, so Messages(0) can be
  // read for a sound rating as well.
  ASSERT_EQ(r.Messages.UBound(), 0);
  EXPECT_EQ(r.Messages(0), "");
  EXPECT_EQ(r.ErrLevel, trelm::ErrLevel::Clean);
  EXPECT_EQ(r.PEDCategory, "") << "the rating loop writes the PED category";
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ResultRecords, MarginTexts) {
  // m is the margin, d the dew temperature found and s the second margin, in the order Output
  // takes them.
  struct Case {
    vb::Single m, d, s;
    std::string margin, margin2;
    bool ok;
  };
  // The sign is chosen after rounding: 12.34 becomes "+12.3", while 0.04 and -0.04 both become
  // "0.0". A negative margin still counts as computed. A missing margin or dew temperature voids
  // both texts, but a missing second margin leaves the first one valid.
  const std::vector<Case> cases = {
      {12.34f, 40.3f, 4.2f, "+12.3", "+4.2", true},
      {0.04f, 40.3f, -0.04f, "0.0", "0.0", true},  // rounds to 0.0: no sign
      {-3.0f, 40.3f, -7.24f, "-3.0", "-7.2", true},
      {kNA, 40.3f, 4.2f, "-999", "-999", false},
      {-5.1E34f, 40.3f, 4.2f, "-999", "-999", false},  // below half of NotAvailable: not computed
      {5.0f, -300.0f, 4.2f, "-999", "-999", false},    // no dew temperature for the capacity
      {5.0f, 40.3f, kNA, "+5.0", trelm::FormatForDisplay(kNA, "0.0"), true},
  };
  db::Recordset rs = Models("MJX", "2P", "CU", "MJX417-11");
  for (const Case& c : cases) {
    const ModelResult r = Save(rs, Output(c.m, c.d, c.s));
    EXPECT_EQ(r.MarginText, c.margin) << c.m << " " << c.d;
    EXPECT_EQ(r.Margin2Text, c.margin2) << c.m << " " << c.d;
    // MarginOK is an integer flag that holds -1 for true, so it is compared with zero and not with
    // 1.
    EXPECT_EQ(r.MarginOK != 0, c.ok) << c.m << " " << c.d;
  }
  // The batch writer looks at the margin alone.
  std::string list;
  // The same output, margin 5.0 with a dew temperature of -300, gave "-999" in the table above.
  ModelResults batch;
  trelm::SaveResult_C("2P", rs, 0, Output(5.0f, -300.0f), 0, list, batch);
  EXPECT_EQ(batch(0).MarginText, "+5.0");
  EXPECT_EQ(batch(0).Margin2Text, "");
  // Margins and nozzle texts follow the user's decimal separator.
  vb::SetDecimalSeparator(',');
  const ModelResult comma = Save(rs, Output(12.34f), 0, "", "", 1);
  EXPECT_EQ(comma.MarginText, "+12,3");
  EXPECT_EQ(comma.Conn.RefIn.Text, "Din_i_0,05");
  EXPECT_EQ(comma.Conn.RefOut.Text, "Dout_i_0,025");
  // The separator changes the texts only. The volume from the database must still be read as 45.8
  // and not be cut at the point.
  EXPECT_FLOAT_EQ(comma.VolumeB, 45.8f);
}

TEST_F(ResultRecords, OwnNozzlesComeFromTheEngine) {
  db::Recordset rs = Models("MJX", "2P", "CU", "MJX417-11");
  const ModelResult r = Save(rs, Output(3.0f), 0, "", "", 1);
  // The text is built from the bore in the engine's refin slot, 0.05, in place of the DN100 that
  // the model record carries.
  EXPECT_EQ(r.Conn.RefIn.Text, "Din_i_0.05");
  EXPECT_FLOAT_EQ(r.Conn.RefIn.Size, 0.05f);
  EXPECT_EQ(r.Conn.RefOut.Text, "Dout_i_0.025");
  EXPECT_EQ(r.Conn.BrineIn.Text, "DN125") << "the water nozzles stay the model's";
}

// The function works on the strings alone, so no database fixture is needed. A "/" goes between
// the old entries and the new one, and an empty list gets no leading separator.
TEST(VersionWarnings, AppendedOnce) {
  struct Case {
    const char* version;
    std::string before, after;
  };
  const std::string w17 = "W0017_3E-05_4.3E-05_22";
  const std::vector<Case> cases = {
      {"HP", "", kW0045},
      {"T", w17, w17 + "/" + kW0046},
      {"HP", kW0045, kW0045 + "/"},  // already there: only the separator
      {"N/A", w17, w17},
      {"", w17, w17},
  };
  for (const Case& c : cases) {
    std::string list = c.before;
    trelm::AddVersionWarnings_C(c.version, list);
    EXPECT_EQ(list, c.after) << c.version << " " << c.before;
  }
}

TEST_F(ResultRecords, ErrorLevelsAndMessages) {
  struct Case {
    vb::Long err;
    std::string list;
    vb::Integer level;
  };
  // The levels rise from -1 for nothing to report, through 0 for a warning and 1 for a blocked
  // rating, to 2 for a fatal one. The same error number 500000 gives 2 or 1 depending on the code
  // in the list, so the number alone does not decide.
  const std::vector<Case> cases = {
      {500000, "W5017_-1E-05_0_22", 2},  // a fatal code
      {500000, "W5549_0.02_0.015_40", 1},  // blocking, not fatal
      {0, "W0017_3E-05_4.3E-05_22", 0},
      {0, kW0045, -1},  // the version warning is not one of the condenser's warnings
      {0, "", -1},
      {1010, "W5017", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(trelm::GetErrorLevel_C(c.err, c.list), c.level) << c.err << " " << c.list;

  db::Recordset rs = Models("MJX", "2P", "CU", "MJX417-11");
  ModelResult r = Save(rs, Output(1.0f), 0, "W0017_3E-05_4.3E-05_22");
  EXPECT_EQ(r.ErrLevel, 0);
  // rfind with position 0 tests only whether the text starts with the code, so the wording that
  // follows may change.
  EXPECT_EQ(r.Messages(0).rfind("[W0017]", 0), 0u) << r.Messages(0);

  r = Save(rs, Output(1.0f), 500000, "W5549_0.02_0.015_40", "HP");
  EXPECT_EQ(r.ErrLevel, 1);
  EXPECT_EQ(r.EngineErr, 500000);
  EXPECT_EQ(r.MsgCodes, "W5549_0.02_0.015_40/" + kW0045);
  EXPECT_EQ(lastList, r.MsgCodes) << "the caller sees the version entry";
  // Two entries in the list give messages 0 and 1 in list order, with the version warning last.
  ASSERT_EQ(r.Messages.UBound(), 1);
  EXPECT_EQ(r.Messages(1).rfind("[W0045]", 0), 0u);

  // A run-time error of the engine: fatal, no lookup, said in words (the engine's number and text
  // stay in the record's status).
  r = Save(rs, Output(kNA), 91, "Object variable not set\r\nMakeRatingNEW", "T");
  EXPECT_EQ(r.ErrLevel, 2);
  // The list holds the error's text here and not codes. Version T would otherwise add W0046, but a
  // run-time error leaves a single message.
  ASSERT_EQ(r.Messages.UBound(), 0);
  EXPECT_EQ(r.Messages(0), "The rating could not be completed with the entries given. Check the entries.");
  EXPECT_TRUE(Shown().empty());
}

// Each save cuts the array at its own index: writing record 3 into 0 to 7 leaves 0 to 3 and keeps
// the earlier records. Records must therefore be saved in ascending order, because a save at a
// lower index drops those above it.
TEST_F(ResultRecords, ArrayEndsAtTheNewRecord) {
  results = ModelResults(0, 7);
  results(0).Model = "first";
  db::Recordset rs = Models("MJX", "2P", "CU", "MJX417-11");
  std::string list;
  trelm::SaveResultNEW_C("2P", "", rs, 3, Output(1.0f), "", 0, 0, list, results);
  EXPECT_EQ(results.UBound(), 3);
  EXPECT_EQ(results(0).Model, "first");
  EXPECT_EQ(results(3).Model, "MJX417-11");
  ModelResults fresh;
  trelm::SaveResultNEW_C("2P", "", rs, 0, Output(1.0f), "", 0, 0, list, fresh);
  EXPECT_EQ(fresh.UBound(), 0);
}

TEST_F(ResultRecords, AsmeApprovalOnlyInTheAsmeVersion) {
  db::Recordset stamped = EditableRecord("MJX417-11", "2P", "CU");
  // The record does carry an approval, so "NA" can only come from the program version and not from
  // an empty field.
  stamped.SetField("ASME", "ASME VIII-1 U");
  EXPECT_EQ(Save(stamped, Output(1.0f)).ASME, "NA");

  // The connection is opened anew after the version is switched, so that the model is read through
  // one made under the ASME version.
  trelm::CloseDatabaseConnection();
  trelm::ProgramGlobals.ProductsVersion = trelm::kProductsVersionASME;
  ASSERT_TRUE(trelm::OpenStartUpConnection(""));
  db::Recordset rs = Models("MJX", "2P", "CU", "MJX417-11");
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(Save(rs, Output(1.0f)).ASME, rs.Field("ASME").ToString());
  // Without this check the comparison above would also pass if the field itself held "NA".
  EXPECT_NE(results(0).ASME, "NA");
}

TEST_F(ResultRecords, ModelWithANullFieldIsNotReportedAsRated) {
  db::Recordset good = Models("MJX", "2P", "CU", "MJX417-11");
  db::Recordset broken = EditableRecord("MJX517-11", "2P", "CU");
  // A Null cannot be converted to a number, which raises run-time error 94 while the record is
  // being filled.
  broken.SetField("VolumeB", com::Null{});
  std::string list;
  trelm::SaveResultNEW_C("2P", "", good, 0, Output(3.0f), "", 0, 0, list, results);
  // The routine can add to the list, so the second record starts from an empty one.
  list.clear();
  trelm::SaveResultNEW_C("2P", "", broken, 1, Output(2.0f), "", 0, 0, list, results);
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt.rfind("Error 94\r\n", 0), 0u);
  EXPECT_NE(presenter->messages[0].prompt.find("ROUTINE: SaveResultNEW_C"), std::string::npos);
  const ModelResult& r = results(1);
  // The model name is already in the record when the error strikes, so the half-filled record must
  // be marked as blocked and without a margin.
  EXPECT_EQ(r.Model, "MJX517-11");
  EXPECT_GE(r.ErrLevel, trelm::ErrLevel::Blocked);
  EXPECT_EQ(r.MarginOK, 0);
  EXPECT_EQ(r.MarginText, "-999");
  EXPECT_EQ(r.Messages(0).rfind("Error 94", 0), 0u);
  // The result list offers the sound model alone, and a run of the broken one alone offers none.
  trelm::FilterResults(results, -1.0f, 75.0f, out::Margin2, -999);
  // Both outputs carry a second margin of 4.2, inside the window of -1 to 75, so the window alone
  // would not have kept the broken model out.
  ASSERT_EQ(results.UBound(), 0);
  EXPECT_EQ(results(0).Model, "MJX417-11");
  ModelResults alone;
  trelm::SaveResultNEW_C("2P", "", broken, 0, Output(2.0f), "", 0, 0, list, alone);
  trelm::FilterResults(alone, -1.0f, 75.0f, out::Margin2, -999);
  // A filter that leaves no model still leaves element 0, blank, so an empty CFG is the sign of an
  // empty result list.
  EXPECT_EQ(alone(0).CFG, "");
}

}  // namespace
