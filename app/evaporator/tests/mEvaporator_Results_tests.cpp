// The result record of a rated evaporator or heat-pump condenser model from hand-made engine output
// arrays: margin texts, configuration, connections, messages and error levels, a record that cannot
// be written, and the design version a duty's pressure needs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EvaporatorTestSupport.h"
#include "mEvaporator.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mInitSession.h"
#include "mPropertyDataRange.h"
#include "morvi/EvapSlots.h"

namespace {

namespace out = morvi::EvapRatingOut;
constexpr vb::Single kNA = vb::NotAvailable;
// A message entry without value and limit, as the engine writes it.
const std::string kUneven = "W0650_-1E+35_-1E+35_18/";
const std::string kStopped = "W5830_-1E+35_-1E+35_18/";

class EvaporatorResults : public evaptest::EvaporatorDatabaseTest {
 protected:
  void SetUp() override {
    evaptest::EvaporatorDatabaseTest::SetUp();
    trelm::ProgramGlobals.EvaporatorWarnings = {"W0508", "W0510"};
  }
  // An engine output with a rated duty: margin 12.34 %, dew temperatures 2.75 degC entered and
  // 3.1 degC found, evaporation starting 1.5 K below each, the connections as the engine used them.
  static com::Array<vb::Single> RatedOutput() {
    com::Array<vb::Single> o(0, out::kUpper);
    for (auto& v : o.Elements()) v = kNA;
    o(out::Res63) = 12.34f;
    o(out::rTdew) = 2.75f;
    o(out::rTstart) = 1.25f;
    o(out::rTdewMatch) = 3.1f;
    o(out::rTstartMatch) = 1.6f;
    o(out::RefConnIn) = 0.0166f;
    o(out::RefConnOut) = 0.0324f;
    o(out::BRINEIN) = 0.0545f;
    o(out::BRINEOUT) = 0.0546f;
    return o;
  }
  trelm::ModelResults results;
};

TEST_F(EvaporatorResults, TheRecordOfARatedModel) {
  trelm::ProgramGlobals.ProductsVersion = trelm::kProductsVersionASME;
  trelm::CloseDatabaseConnection();
  Connect();
  db::Recordset rs = ModelRecord("VQ", "VQ16_-10");
  vb::Long err = 0;
  std::string list = kUneven;
  trelm::SaveResultNEW_E(true, "HP", rs, 1, RatedOutput(), -5.0f, "VQ", err, list, results);
  ASSERT_EQ(results.UBound(), 1) << "the list grows to the model's index";
  const trelm::ModelResult& r = results(1);
  EXPECT_EQ(r.Series, "VQ");
  EXPECT_EQ(r.Model, "VQ16_-10");
  EXPECT_EQ(r.ASME, rs.Field("ASME").ToString());
  EXPECT_NE(r.ASME, "NA") << "the ASME products carry their approval text";
  EXPECT_EQ(r.MarginText, "+12.3");
  EXPECT_EQ(r.MarginOK, -1);
  EXPECT_FLOAT_EQ(r.VolumeB, 13.4f);
  EXPECT_FLOAT_EQ(r.VolumeR, 6.0f);
  EXPECT_EQ(r.Length, 1250.0f);
  EXPECT_FLOAT_EQ(r.DEXT, 0.168f);
  EXPECT_EQ(r.CFG, "STD");
  EXPECT_EQ(r.Version, "HP");
  EXPECT_EQ(r.EngineErr, 0);
  EXPECT_EQ(r.MsgCodes, kUneven);
  EXPECT_EQ(r.Out(out::Res63), 12.34f);
  EXPECT_EQ(r.Conn.RefIn.Text, "ODF 5/8\"");
  EXPECT_EQ(r.Conn.RefOut.Text, "ODF 1 3/8\"");
  EXPECT_FLOAT_EQ(r.Conn.BrineOut.Size, 0.0546f) << "sizes as the engine used them";
  EXPECT_EQ(r.Conn.BrineIn.Text, "DN50");
  ASSERT_EQ(r.Messages.UBound(), 0);
  EXPECT_EQ(r.Messages(0).rfind("[W0650]", 0), 0u) << r.Messages(0);
  EXPECT_EQ(r.ErrLevel, trelm::ErrLevel::Warning);
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(EvaporatorResults, MarginTextsOfBothWriters) {
  struct Case {
    vb::Single res63, tdewMatch;
    const char* rating;  // the rating form's writer
    const char* batch;   // the batch writer, which does not look at the found dew temperature
  };
  const Case cases[] = {
      {12.34f, 3.1f, "+12.3", "+12.3"}, {0.0f, 3.1f, "0.0", "0.0"},     {0.04f, 3.1f, "0.0", "0.0"},
      {-7.26f, 3.1f, "-7.3", "-7.3"},   {kNA, 3.1f, "-999", "-999"},    {5.0f, -300.0f, "-999", "+5.0"},
  };
  db::Recordset rs = ModelRecord("FENWAX3", "FX327_-20");
  for (const Case& c : cases) {
    com::Array<vb::Single> o = RatedOutput();
    o(out::Res63) = c.res63;
    o(out::rTdewMatch) = c.tdewMatch;
    vb::Long err = 0;
    std::string list;
    trelm::SaveResultNEW_E(true, "", rs, 0, o, -5.0f, "FENWAX3", err, list, results);
    EXPECT_EQ(results(0).MarginText, c.rating) << c.res63 << " " << c.tdewMatch;
    EXPECT_EQ(results(0).MarginOK, std::string(c.rating) == "-999" ? 0 : -1);
    trelm::SaveResult_E(true, rs, 0, o, -5.0f, "FENWAX3", 0, "", results);
    EXPECT_EQ(results(0).MarginText, c.batch) << c.res63 << " " << c.tdewMatch;
  }
}

TEST_F(EvaporatorResults, ErrorLevelsOfTheStatusPair) {
  struct Case {
    vb::Long err;
    std::string list;
    vb::Integer level;
  };
  const Case cases[] = {
      {0, "", trelm::ErrLevel::Clean},
      {0, kUneven, trelm::ErrLevel::Warning},                           // one of the engine's informational codes
      {0, "W0508_1_2_0/", trelm::ErrLevel::Warning},                    // one of the program's evaporator warnings
      {500000, kUneven, trelm::ErrLevel::Blocked},                      // informational codes count only when rated
      {500000, kUneven + kStopped, trelm::ErrLevel::Fatal},
      {500000, "W5010_1_2_0/", trelm::ErrLevel::Fatal},
  };
  for (const Case& c : cases) EXPECT_EQ(trelm::GetErrorLevel_E(true, c.err, c.list), c.level) << c.err << " " << c.list;

  // An engine run-time error is fatal whatever its text; its one message says it in words (here the
  // property data file the component could not open).
  db::Recordset rs = ModelRecord("FENWAX3", "FX327_-20");
  vb::Long err = 1010;
  std::string text = "Property component: fluid not set\r\nMakeEvapRating";
  trelm::SaveResultNEW_E(true, "", rs, 0, RatedOutput(), -5.0f, "FENWAX3", err, text, results);
  EXPECT_EQ(results(0).ErrLevel, trelm::ErrLevel::Fatal);
  EXPECT_EQ(results(0).Messages(0), trelm::PropertyDataFileText());
  EXPECT_TRUE(trelm::IsFatalResult(results(0)));
  // An empty list: one empty message.
  err = 0;
  text.clear();
  trelm::SaveResultNEW_E(true, "", rs, 0, RatedOutput(), -5.0f, "FENWAX3", err, text, results);
  EXPECT_EQ(results(0).ErrLevel, trelm::ErrLevel::Clean);
  ASSERT_EQ(results(0).Messages.UBound(), 0);
  EXPECT_EQ(results(0).Messages(0), "");
}

// The heat-pump condenser's rows count the codes they carry and the warnings button shows (design
// version, connection velocities) as warnings; the evaporator's levels stay as they are. Both
// count every freezing warning.
TEST_F(EvaporatorResults, HeatPumpRowsCountTheirShownCodesAsWarnings) {
  struct Case {
    std::string list;
    vb::Integer evaporator, heatPump;
  };
  const Case cases[] = {
      {"", trelm::ErrLevel::Clean, trelm::ErrLevel::Clean},
      {"W0820_2.25_1.85_16/W0821_2.25_1.85_16/", trelm::ErrLevel::Clean, trelm::ErrLevel::Warning},
      {"W0821_2.25_1.85_16/", trelm::ErrLevel::Clean, trelm::ErrLevel::Warning},
      {"W0045_-1E+35_-1E+35_18/", trelm::ErrLevel::Clean, trelm::ErrLevel::Warning},
      {"W0046_-1E+35_-1E+35_18/", trelm::ErrLevel::Clean, trelm::ErrLevel::Warning},
      {"W0508_1_2_0/", trelm::ErrLevel::Warning, trelm::ErrLevel::Warning},
      {kUneven, trelm::ErrLevel::Warning, trelm::ErrLevel::Warning},
      {"W0590_1_2_1/", trelm::ErrLevel::Clean, trelm::ErrLevel::Clean},  // a condenser code neither counts
      // The secondary fluid close to or at its freezing point, at the wall or at the outlet: every
      // one is a warned row (an outlet that has reached freezing was shown clean).
      {"W0570_0.50_1.00_1/", trelm::ErrLevel::Warning, trelm::ErrLevel::Warning},
      {"W0571_-0.52_0.00_1/", trelm::ErrLevel::Warning, trelm::ErrLevel::Warning},
      {"W0573_0.40_1.00_1/", trelm::ErrLevel::Warning, trelm::ErrLevel::Warning},
      {"W0574_-1.66_0.00_1/", trelm::ErrLevel::Warning, trelm::ErrLevel::Warning},
      // ... and at the dew search's estimate of the fluid's temperature at the tube wall.
      {"W0568_0.42_1.00_1/", trelm::ErrLevel::Warning, trelm::ErrLevel::Warning},
      {"W0569_-0.37_0.00_1/", trelm::ErrLevel::Warning, trelm::ErrLevel::Warning},
      // The dew search ended on a jump of the model's capacity: the row reports the side above the
      // required capacity, with the warning.
      {"W0559_102301_78498_41/", trelm::ErrLevel::Warning, trelm::ErrLevel::Warning},
      // The required capacity is met at more than one dew temperature: the row reports the highest.
      {"W0560_-2.984375_-5.75_1/", trelm::ErrLevel::Warning, trelm::ErrLevel::Warning},
  };
  trelm::SetWarnings();  // the program's own warning lists
  db::Recordset rs = ModelRecord("FENWAX3", "FX327_-20");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(trelm::GetErrorLevel_E(true, 0, c.list), c.evaporator);
    EXPECT_EQ(trelm::GetErrorLevel_E(false, 0, c.list), c.heatPump);
    for (const bool evap : {true, false}) {
      vb::Long err = 0;
      std::string list = c.list;
      trelm::SaveResultNEW_E(evap, "", rs, 0, RatedOutput(), -5.0f, "FENWAX3", err, list, results);
      EXPECT_EQ(results(0).ErrLevel, evap ? c.evaporator : c.heatPump) << (evap ? "evaporator" : "heat pump");
      trelm::SaveResult_E(evap, rs, 0, RatedOutput(), -5.0f, "FENWAX3", 0, c.list, results);
      EXPECT_EQ(results(0).ErrLevel, evap ? c.evaporator : c.heatPump) << (evap ? "evaporator" : "heat pump");
    }
  }
}

// Each freezing warning of the evaporator names the temperature it quotes: the outlet of block A
// (W0573, W0574), a temperature of the secondary fluid at the wall (W0570, W0571), and the dew
// search's estimate of its temperature at the tube wall (W0568, W0569), which is no outlet.
TEST_F(EvaporatorResults, EachFreezingWarningNamesWhatItQuotes) {
  struct Case {
    const char* entry;
    const char* opens;
    bool outlet;
  };
  const Case cases[] = {
      {"W0573_0.42_1.00_1/", "[W0573]Secondary-fluid outlet temperature 0.42", true},
      {"W0574_-0.37_0.00_1/", "[W0574]Secondary-fluid outlet temperature -0.37", true},
      {"W0570_0.42_1.00_1/", "[W0570]Secondary-fluid temperature 0.42", false},
      {"W0571_-0.37_0.00_1/", "[W0571]Secondary-fluid temperature -0.37", false},
      {"W0568_0.42_1.00_1/", "[W0568]Estimated secondary-fluid temperature at the tube wall 0.42", false},
      {"W0569_-0.37_0.00_1/", "[W0569]Estimated secondary-fluid temperature at the tube wall -0.37", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    com::Array<std::string> messages;
    std::string list = c.entry;
    trelm::GetMessage(list, messages);
    ASSERT_TRUE(messages.IsAllocated());
    const std::string text = messages.Elements().at(0);
    EXPECT_EQ(text.rfind(c.opens, 0), 0u) << text;
    EXPECT_EQ(text.find("outlet") != std::string::npos, c.outlet) << text;
    EXPECT_NE(text.find("freezing point"), std::string::npos) << text;
  }
}

// A condensing- or evaporating-temperature limit of the series: where the engine stopped before
// rating the model (the entered temperatures, block A not written) the run stops (fatal); where a
// limit code comes after the model was rated (the heat pump's W5015/W5016/W5021, the evaporator's
// W5560/W5561), only that model is blocked, as by the searches' own stops at a limit. The
// evaporator's other fatal codes stay fatal.
TEST_F(EvaporatorResults, ASearchStoppedAtALimitBlocksOnlyItsModel) {
  struct Case {
    bool evap;
    bool blockA;
    const char* list;
    vb::Integer level;
  };
  const Case cases[] = {
      {false, true, "W5016_65.00_65.00_1/", trelm::ErrLevel::Blocked},
      {false, true, "W5021_75.00_75.00_1/", trelm::ErrLevel::Blocked},
      {false, true, "W5015_20.00_20.00_1/", trelm::ErrLevel::Blocked},
      {false, false, "W5016_70.00_65.00_1/", trelm::ErrLevel::Fatal},
      {true, true, "W5016_65.00_65.00_1/", trelm::ErrLevel::Fatal},
      {true, false, "W5016_70.00_65.00_1/", trelm::ErrLevel::Fatal},
      {true, true, "W5561_3.00_3.00_1/", trelm::ErrLevel::Blocked},
      {true, true, "W5560_-30.00_-30.00_1/", trelm::ErrLevel::Blocked},
      {true, false, "W5561_5.00_3.00_1/", trelm::ErrLevel::Fatal},
      {true, false, "W5560_-35.00_-30.00_1/", trelm::ErrLevel::Fatal},
      {true, true, "W5566_1.00_2.00_3/", trelm::ErrLevel::Fatal},
      // The heat pump's bubble temperature not above the secondary inlet: an entered temperature.
      {false, false, "W5548_39.61_40.00_1/", trelm::ErrLevel::Fatal},
      // The searches' own stops, at a limit they rated (the capacity there and the duty), or where
      // the tubes cannot pass the required capacity's flow, block their model alone.
      {true, true, "W5552_501194_164611_41/", trelm::ErrLevel::Blocked},
      {true, true, "W5538_61000_80000_41/", trelm::ErrLevel::Blocked},
      {true, true, "W5539_99000_80000_41/", trelm::ErrLevel::Blocked},
      {false, true, "W5541_610000_700000_41/", trelm::ErrLevel::Blocked},
      {false, true, "W5543_130000_100000_41/", trelm::ErrLevel::Blocked},
      {false, true, "W5544_610000_700000_41/", trelm::ErrLevel::Blocked},
      {false, true, "W5546_130000_100000_41/", trelm::ErrLevel::Blocked},
      {false, true, "W5547_130000_100000_41/", trelm::ErrLevel::Blocked},
      {false, true, "W5553_848_642_41/", trelm::ErrLevel::Blocked},
  };
  db::Recordset rs = ModelRecord("FENWAX3", "FX327_-20");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.evap ? "evaporator " : "heat pump ") + (c.blockA ? "rated " : "not rated ") + c.list);
    com::Array<vb::Single> o = RatedOutput();
    o(out::QCalc) = c.blockA ? 512000.0f : kNA;
    vb::Long err = 500000;
    std::string list = c.list;
    trelm::SaveResultNEW_E(c.evap, "", rs, 0, o, -5.0f, "FENWAX3", err, list, results);
    EXPECT_EQ(results(0).ErrLevel, c.level);
    trelm::SaveResult_E(c.evap, rs, 0, o, -5.0f, "FENWAX3", 500000, c.list, results);
    EXPECT_EQ(results(0).ErrLevel, c.level);
  }
  // A run-time error of the engine stays fatal after block A.
  com::Array<vb::Single> o = RatedOutput();
  o(out::QCalc) = 512000.0f;
  vb::Long err = 6;
  std::string text = "Overflow";
  trelm::SaveResultNEW_E(false, "", rs, 0, o, -5.0f, "FENWAX3", err, text, results);
  EXPECT_EQ(results(0).ErrLevel, trelm::ErrLevel::Fatal);
}

TEST_F(EvaporatorResults, LowTemperatureConfigurationBySeries) {
  struct Case {
    const char* series;
    const char* model;
    bool evap;
    vb::Single tdew, tstart, tstartMatch, tdewMatch;
    const char* rating;
    const char* batch;
  };
  // Wall-temperature limit -5 degC.
  const Case cases[] = {
      {"FENWAX3", "FX327_-20", true, -3.0f, -4.0f, -4.0f, -2.0f, "STD", "STD"},
      // the found start temperature moved to the entered dew temperature: -3 + (-9 + 2) = -10
      {"FENWAX3", "FX327_-20", true, -3.0f, -4.0f, -9.0f, -2.0f, "LT", "STD"},
      {"FENWAX3", "FX327_-20", true, -3.0f, -6.0f, -4.0f, -2.0f, "STD", "LT"},  // the batch looks at the start
      {"ZEPHALOR", "ZE27_-20", true, -6.0f, -7.0f, -7.0f, -6.0f, "LT", "LT"},
      {"VQ", "VQ16_-10", true, -7.0f, -8.0f, -8.0f, -7.0f, "LT", "LT"},
      {"VQ", "VQ16_-10", true, -5.0f, -6.0f, -6.0f, -5.0f, "STD", "LT"},        // on the limit: not below it
      {"QN", "QN27_-20", true, -12.0f, -13.0f, -13.0f, -12.0f, "STD", "LT"},   // QN has no LT build of its own
      {"VQ", "VQ16_-10", false, -7.0f, -8.0f, -8.0f, -7.0f, "STD", "STD"},     // heat pump: always standard
  };
  for (const Case& c : cases) {
    db::Recordset rs = ModelRecord(c.series, c.model, "Cu", 0);
    com::Array<vb::Single> o = RatedOutput();
    o(out::rTdew) = c.tdew;
    o(out::rTstart) = c.tstart;
    o(out::rTstartMatch) = c.tstartMatch;
    o(out::rTdewMatch) = c.tdewMatch;
    vb::Long err = 0;
    std::string list;
    trelm::SaveResultNEW_E(c.evap, "", rs, 0, o, -5.0f, c.series, err, list, results);
    EXPECT_EQ(results(0).CFG, c.rating) << c.series << " " << c.tdew << " evap " << c.evap;
    trelm::SaveResult_E(c.evap, rs, 0, o, -5.0f, c.series, 0, "", results);
    EXPECT_EQ(results(0).CFG, c.batch) << c.series << " " << c.tdew << " evap " << c.evap;
  }
  // No margin: standard whatever the temperatures.
  db::Recordset rs = ModelRecord("VQ", "VQ16_-10");
  com::Array<vb::Single> o = RatedOutput();
  o(out::Res63) = kNA;
  o(out::rTdew) = -20.0f;
  vb::Long err = 0;
  std::string list;
  trelm::SaveResultNEW_E(true, "", rs, 0, o, -5.0f, "VQ", err, list, results);
  EXPECT_EQ(results(0).CFG, "STD");
}

TEST_F(EvaporatorResults, ABlockedVQModelBuiltForLowTemperatureStaysBlocked) {
  db::Recordset rs = ModelRecord("VQ", "VQ16_-10");
  com::Array<vb::Single> o = RatedOutput();
  o(out::rTdew) = -7.0f;  // 2 K below the wall-temperature limit
  vb::Long err = 500000;
  std::string list = "W0650_-1E+35_-1E+35_18";  // informational entries only, no closing "/"
  trelm::SaveResultNEW_E(true, "", rs, 0, o, -5.0f, "VQ", err, list, results);
  const trelm::ModelResult& r = results(0);
  EXPECT_EQ(r.CFG, "LT");
  EXPECT_EQ(r.MsgCodes, "W0650_-1E+35_-1E+35_18/") << "the list is closed";
  EXPECT_EQ(r.EngineErr, 500000) << "the engine stopped the rating";
  EXPECT_EQ(err, 500000);
  EXPECT_EQ(r.ErrLevel, trelm::ErrLevel::Blocked);
  // It is not offered among the rated models.
  trelm::ModelResults two = results;
  two.ReDimPreserve(1);
  two(1) = r;
  two(1).ErrLevel = trelm::ErrLevel::Clean;
  two(1).Out(out::Res63) = 1.0f;
  two(0).Out(out::Res63) = 1.0f;
  trelm::FilterResults(two, -1.0f, 75.0f, out::Res63, -999);
  EXPECT_EQ(two.UBound(), 0);
  EXPECT_EQ(two(0).ErrLevel, trelm::ErrLevel::Clean);
}

TEST_F(EvaporatorResults, TheHeatPumpSwapsTheRefrigerantConnectionTexts) {
  db::Recordset rs = ModelRecord("VQ", "VQ16_-10", "Cu", 1);
  com::Array<vb::Single> o = RatedOutput();
  // The engine echoes the connections swapped: the vapour enters through the evaporator's outlet.
  o(out::RefConnIn) = 0.0324f;
  o(out::RefConnOut) = 0.0166f;
  for (bool batch : {false, true}) {
    vb::Long err = 0;
    std::string list;
    if (batch) {
      trelm::SaveResult_E(false, rs, 0, o, -999.0f, "VQ", 0, "", results);
    } else {
      trelm::SaveResultNEW_E(false, "", rs, 0, o, -999.0f, "VQ", err, list, results);
    }
    const trelm::Connections& c = results(0).Conn;
    EXPECT_EQ(c.RefIn.Text, "ODF 1 3/8\"") << batch;
    EXPECT_FLOAT_EQ(c.RefIn.Size, 0.0324f);
    EXPECT_EQ(c.RefOut.Text, "ODF 5/8\"");
    EXPECT_FLOAT_EQ(c.RefOut.Size, 0.0166f);
    EXPECT_EQ(c.BrineIn.Text, "DN50");
    EXPECT_EQ(results(0).CFG, "STD");
  }
}

TEST_F(EvaporatorResults, ARecordThatCannotBeWrittenIsNotOffered) {
  db::Recordset good = ModelRecord("FENWAX3", "FX327_-20");
  db::Recordset next = ModelRecord("FENWAX3", "FX327_-25");
  // An output array that ends before the connections the writers read.
  com::Array<vb::Single> shortOutput(0, 100);
  for (auto& v : shortOutput.Elements()) v = 1.0f;
  for (const std::string routine : {"SaveResultNEW_E", "SaveResult_E"}) {
    presenter->messages.clear();
    results = trelm::ModelResults();
    vb::Long err = 0;
    std::string list;
    trelm::SaveResultNEW_E(true, "", good, 0, RatedOutput(), -5.0f, "FENWAX3", err, list, results);
    if (routine == "SaveResult_E") {
      trelm::SaveResult_E(true, next, 1, shortOutput, -5.0f, "FENWAX3", 0, "", results);
    } else {
      trelm::SaveResultNEW_E(true, "", next, 1, shortOutput, -5.0f, "FENWAX3", err, list, results);
    }
    const trelm::ModelResult& r = results(1);
    EXPECT_EQ(r.Model, "FX327_-25");
    EXPECT_EQ(r.MarginText, "-999") << routine;
    EXPECT_EQ(r.MarginOK, 0);
    EXPECT_EQ(r.ErrLevel, trelm::ErrLevel::Blocked) << routine << ": a record not written is no rated model";
    ASSERT_EQ(r.Messages.UBound(), 0);
    EXPECT_EQ(r.Messages(0).rfind("Error 9\r\n", 0), 0u) << r.Messages(0);
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_NE(Prompts()[0].find("ROUTINE: " + routine), std::string::npos) << Prompts()[0];

    trelm::ModelResults offered = results;
    trelm::FilterResults(offered, -1.0f, 75.0f, out::Res63, -999);
    ASSERT_EQ(offered.UBound(), 0) << routine;
    EXPECT_EQ(offered(0).Model, "FX327_-20");
  }
}

TEST_F(EvaporatorResults, TheVersionADutysPressureNeeds) {
  struct Case {
    const char* series;
    const char* refrigerant;
    vb::Single psMax, psMaxHP, pReq;
    bool rd;
    bool result;
    const char* version;
    vb::Single ps;
    const char* message;  // "" none
  };
  const char* kHP = "It is needed the High Pressure version with the selected refrigerant!";
  const Case cases[] = {
      {"FENWAX3", "R407C", 25, 42, 2.4E6f, false, true, "", 25, ""},
      {"FENWAX3", "R407C", 25, 42, 2.5E6f, false, true, "", 25, ""},  // on the design pressure
      {"FENWAX3", "R410A", 25, 42, 3.1E6f, false, true, "HP", 42, kHP},
      {"VQ", "R32", 30, 45, 3.1E6f, false, true, "ZQ", 45, kHP},
      {"VQ", "R32", 30, 45, 2.9E6f, false, true, "", 30, ""},
      {"FENWAX3", "R744", 25, 42, 5.0E6f, false, false, "", 42, "This series is not approved with R744!"},
      {"FENWAX3", "R744", 25, 42, 5.0E6f, true, true, "N/A", 42, "This series is not approved with R744!"},
      {"QN", "R410A", 28, 28, 3.1E6f, false, false, "", 28, "This series is not approved with R410A!"},
      {"qn", "R410A", 28, 28, 3.1E6f, true, true, "", 28, "This series is not approved with R410A!"},
  };
  for (const Case& c : cases) {
    presenter->messages.clear();
    trelm::ProgramGlobals.RDVersion = c.rd;
    vb::Single ps = -1;
    std::string version = "old";
    EXPECT_EQ(trelm::GetSeriesVersion_E(c.psMax, c.psMaxHP, ps, c.pReq, c.series, c.refrigerant, version), c.result)
        << c.series << " " << c.pReq << " rd " << c.rd;
    EXPECT_EQ(version, c.version) << c.series << " " << c.pReq;
    EXPECT_EQ(ps, c.ps) << c.series << " " << c.pReq;
    if (*c.message) {
      ASSERT_EQ(Prompts().size(), 1u);
      EXPECT_EQ(Prompts()[0], c.message);
      EXPECT_EQ(presenter->messages[0].title, "Warning!");
    } else {
      EXPECT_TRUE(Prompts().empty()) << c.series << " " << c.pReq;
    }
  }
}

TEST_F(EvaporatorResults, EachZephalorModelTakesTheVersionOfItsOwnDesignPressures) {
  // Whatever the model before it left in force (ps, version), a ZEPHALOR model gets the version and
  // design pressure it gets alone; the high-pressure notice is shown once for the run.
  struct Case {
    vb::Single psMax, psMaxHP, pReq;
    vb::Single psBefore;
    const char* versionBefore;
    bool offered;
    const char* version;
    vb::Single ps;
  };
  const Case cases[] = {
      {16, 25, 1.5E6f, 25, "HP", true, "", 16},     // standard holds: the earlier model's HP is not carried
      {18, 25, 1.7E6f, 25, "HP", true, "", 18},     // PSMAXHP equal to the pressure in force changes nothing
      {16, 25, 1.7E6f, 18, "", true, "HP", 25},     // this model needs the high-pressure version
      {16.001f, 25, 1.7E6f, 16, "", true, "HP", 25},  // equal to the pressure in force to two decimals
      {18, 25, 2.7E6f, 16, "", false, "", 25},      // no version holds: skipped outside R&D mode
  };
  std::set<std::string> shown;
  for (const Case& c : cases) {
    vb::Single ps = c.psBefore;
    std::string version = c.versionBefore;
    EXPECT_EQ(trelm::RecheckModelVersion_E(c.psMax, c.psMaxHP, ps, c.pReq, "ZEPHALOR", "R1234ze(E)", version, &shown),
              c.offered)
        << c.psMax << " at " << c.pReq << " after " << c.psBefore << c.versionBefore;
    if (!c.offered) continue;
    EXPECT_EQ(version, c.version) << c.psMax << " at " << c.pReq << " after " << c.psBefore << c.versionBefore;
    EXPECT_EQ(ps, c.ps) << c.psMax << " at " << c.pReq << " after " << c.psBefore << c.versionBefore;
  }
  // Two models needed the high-pressure version and one is not approved: each notice once.
  ASSERT_EQ(Prompts().size(), 2u);
  EXPECT_EQ(Prompts()[0], "It is needed the High Pressure version with the selected refrigerant!");
  EXPECT_EQ(Prompts()[1], "This series is not approved with R1234ze(E)!");
  // Other series keep the version decided for the first model.
  vb::Single ps = 25;
  std::string version;
  EXPECT_TRUE(trelm::RecheckModelVersion_E(16, 25, ps, 9E6f, "FENWAX3", "R1234ze(E)", version, &shown));
  EXPECT_EQ(ps, 25);
}

}  // namespace
