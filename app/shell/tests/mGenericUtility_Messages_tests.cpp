// Message texts of warning lists from the product database, with values in the active unit system.
#include "mGenericUtility_Messages.h"

#include <gtest/gtest.h>

#include "ProductDatabaseSupport.h"
#include "db/db.h"
#include "mDatabase.h"
#include "mGenericUtility_Results.h"
#include "vb/convert.h"

namespace {

using shelltest::ProductDatabaseTest;
using trelm::ProgramGlobals;

class MessagesTest : public ProductDatabaseTest {
 protected:
  void SetUp() override {
    ProductDatabaseTest::SetUp();
    Connect();
  }
  std::vector<std::string> Resolve(std::string list) {
    com::Array<std::string> messages;
    trelm::GetMessage(list, messages);
    if (!messages.IsAllocated()) return {};
    return messages.Elements();
  }
};

// An engine's list: a velocity warning, a blocking temperature check, an iteration warning without
// values and a count, as the engine writes them (general text of Singles, -1E+35 for none).
const char* kEngineList = "W0037_0.45_0.9_16/W5016_58.00_55.00_1/W0036_-1E+35_-1E+35_18/W5014_12.6_10.0_18/";

TEST_F(MessagesTest, EngineListInTwoUnitSystems) {
  const std::vector<std::string> si = Resolve(kEngineList);
  ASSERT_EQ(si.size(), 4u);
  EXPECT_EQ(si[0],
            "[W0037]Secondary-fluid velocity 0.45 m/s (in the tubes of a condenser, desuperheater or flooded "
            "evaporator; across the shell of a dry-expansion evaporator or heat-pump condenser) is below the "
            "recommended minimum of 0.9 m/s: risk of fouling and of a low heat-transfer coefficient.");
  EXPECT_EQ(si[1], "[W5016]Condensing temperature 58 °C is above the maximum of 55 °C allowed for this series.");
  EXPECT_EQ(si[2].rfind("[W0036]Search of the condensing temperature", 0), 0u) << si[2];
  EXPECT_EQ(si[2].find("%V"), std::string::npos);
  // The empty label of a plain number leaves a double blank, which goes.
  EXPECT_EQ(si[3],
            "[W5014]The subcooling zone needs 12.6 tubes; the tube rows flooded by the condensate hold only 10 tubes.");

  ProgramGlobals.ActiveUnitSystem = 1;
  const std::vector<std::string> imperial = Resolve(kEngineList);
  ASSERT_EQ(imperial.size(), 4u);
  EXPECT_NE(imperial[0].find("velocity 1.48 ft/s (in the tubes"), std::string::npos) << imperial[0];
  EXPECT_NE(imperial[0].find("recommended minimum of 2.95 ft/s:"), std::string::npos) << imperial[0];
  EXPECT_EQ(imperial[1], "[W5016]Condensing temperature 136.4 °F is above the maximum of 131 °F allowed for this series.");
  EXPECT_TRUE(presenter->messages.empty());
}

// The searches' own ends say what happened and quote the two capacities that show why, in the
// user's units: at a limit of the series the capacity rated there and the required one; within a
// jump of the model's capacity the two sides of the jump; where the tubes cannot pass the flow the
// required capacity and the capacity where they still pass it.
TEST_F(MessagesTest, TheEngineSearchesOwnEndsSayWhatHappenedAndQuoteTheCapacities) {
  struct Case {
    const char* entry;
    const char* says;
  };
  const Case cases[] = {
      {"W0559_102301_78498_41/", "jumps from 102.3 kW to 78.5 kW"},
      {"W0560_-2.984375_-5.75_1/", "more than one evaporating temperature meets the required capacity"},
      {"W0560_-2.984375_-5.75_1/", "given at the highest, -2.98"},
      {"W0560_-2.984375_-5.75_1/", "also met near -5.75"},
      {"W5538_61000_80000_41/", "below the minimum of this series: rated at the minimum, the model gives 61 kW, less"},
      {"W5539_99000_80000_41/", "above the maximum of this series: rated at the maximum, the model gives 99 kW, more"},
      {"W5541_610000_700000_41/", "above the maximum allowed for this series: rated at the maximum, the model gives 610 kW"},
      {"W5543_130000_100000_41/", "below the minimum of this series: rated at the minimum, the model gives 130 kW"},
      {"W5544_610000_700000_41/", "the vapour would enter above the highest inlet temperature"},
      {"W5546_130000_100000_41/", "closer to the secondary-fluid outlet temperature than the minimum difference"},
      {"W5547_130000_100000_41/", "Co-current flow"},
      {"W5553_848_642_41/", "the subcooled liquid would leave colder than the secondary-fluid inlet temperature"},
      {"W5552_501194_164611_41/", "The required capacity 501.2 kW needs an evaporating temperature at which the tubes"},
      {"W5548_39.61_40.00_1/", "is not above the secondary-fluid inlet temperature"},
      {"W5568_343849_-1E+35_41/", "The required capacity 343.8 kW cannot be carried by this model"},
      // (after the velocity's or the approach's check that ended the search, or alone after its passes)
      {"W5545_-1E+35_-1E+35_18/", "the search of the evaporating temperature ended at the limit the message before"},
      {"W5583_501194_628190_41/", "The required capacity 501.2 kW needs an evaporating temperature at which the superheating"},
      {"W5584_2011_-1E+35_41/", "is too small for this model"},
      {"W5585_41.53_41.94_1/", "the refrigerant at 41.5"},
      {"W5586_130000_112480_41/", "the required capacity 130 kW needs a condensing temperature at which the dry "
                                  "zone of the entering vapour would need more than a whole tube length, so that "
                                  "its superheat cannot be taken off: where it still can, the model gives 112.5 kW"},
      {"W5037_61168.92_48846.21_41/", "no longer allows the entered subcooling: rated at the lowest condensing "
                                      "temperature that allows it, the model gives 61.2 kW, more than the required 48.8 kW"},
      {"W5839_43.17_48.42_1/", "below its dew temperature"},
      {"W5038_236365_218090_41/", "the model transfers 236.4 kW, but the secondary fluid takes 218.1 kW between the "
                                  "entered inlet and outlet temperatures"},
      {"W5039_96100_120000_41/", "rated there, the model gives 96.1 kW, less than the required 120 kW"},
      {"W0562_130210_128050_41/", "the duty of the model jumps from 130.2 kW to 128.1 kW across one secondary-fluid "
                                  "outlet temperature"},
      {"W5587_52310_48000_41/", "the model gives 52.3 kW, more than the required 48 kW, already at the highest "
                                "evaporating temperature at which the liquid"},
      {"W0587_13.31_13.29_1/", "at 13.31 °C, flashes as it expands only up to the evaporating temperature 13.29 °C"},
      {"W5832_13.31_13.70_1/", "The liquid before the expansion valve, at 13.31 °C (its condensing temperature less "
                               "the subcooling), is colder than the evaporating refrigerant at its bubble point, 13.7 °C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::vector<std::string> texts = Resolve(c.entry);
    ASSERT_EQ(texts.size(), 1u);
    const std::string& text = texts[0];
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(text.find("%V"), std::string::npos) << text;
    EXPECT_EQ(text.find("converge"), std::string::npos) << text;
  }
  ProgramGlobals.ActiveUnitSystem = 1;
  const std::vector<std::string> imperial = Resolve("W5541_610000_700000_41/");
  ASSERT_EQ(imperial.size(), 1u);
  EXPECT_NE(imperial[0].find("the model gives 173.5 tons, less than the required 199 tons"), std::string::npos)
      << imperial[0];
  ProgramGlobals.ActiveUnitSystem = 0;
}

// The last check of the tube-side ratings: a result that is not a state of the exchanger stops with
// both figures that disagree in the user's units (the capacity and the heat one fluid carries, or a
// refrigerant temperature and the secondary-fluid temperature beside it) and what to change.
TEST_F(MessagesTest, AResultThatIsNotAStateQuotesBothFiguresAndWhatToChange) {
  struct Case {
    const char* entry;
    const char* says;
    const char* advice;
  };
  const Case cases[] = {
      {"W5590_51834_40068_41/", "the model transfers 51.8 kW, but the secondary fluid at the entered flow carries 40.1 kW",
       "Enter the secondary-fluid flow and temperatures"},
      {"W5591_12374_12003_41/", "the model transfers 12.4 kW, but the refrigerant flow of the result carries 12 kW",
       "Change the evaporating or condensing temperature"},
      {"W5592_-6.95_-7.13_1/", "the refrigerant at -6.95 °C and the secondary fluid at -7.13 °C beside it",
       "Change the evaporating or condensing temperature or the secondary-fluid temperatures"},
      {"W5593_39.59_33.21_1/", "the end of condensation lies at 39.59 °C at the outlet pressure",
       "Enter less subcooling, a higher condensing temperature or a lower secondary-fluid inlet temperature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::vector<std::string> texts = Resolve(c.entry);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(c.says), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find(c.advice), std::string::npos) << texts[0];
    EXPECT_EQ(texts[0].find("%V"), std::string::npos) << texts[0];
  }
}

// The desuperheaters' stops on states no rating can hold say what is wrong, with the temperatures
// or pressures that show it in the user's units, and what to enter instead: vapour beyond the
// property tables (W5612), a pressure drop that leaves the outlet vapour the inlet's heat (W5613), a
// duty that would heat the secondary fluid beyond its data (W5614), a balance no state closes
// (W5615); and the warning of a secondary fluid heated to the pass arrangement's limit (W0591).
TEST_F(MessagesTest, TheDesuperheatersStopsSayWhatIsWrongAndWhatToEnter) {
  struct Case {
    const char* entry;
    const char* says;
    const char* advice;
  };
  const Case cases[] = {
      {"W5612_80.96184_30.19977_1/", "refrigerant at 80.96 °C at a pressure whose dew temperature is 30.2 °C",
       "Enter a lower inlet pressure or vapour temperature."},
      {"W5613_206107_753999_17/", "pressure drop 2.06 bar from the inlet pressure 7.54 bar",
       "Lower the secondary-fluid flow or enter a lower vapour outlet temperature."},
      {"W5614_145.2_100.00_1/", "heat the secondary fluid to 145.2 °C, above 100 °C", "Raise the secondary-fluid flow"},
      {"W5615_10412.2_6600.0_41/", "the model transfers 10.4 kW, but the secondary fluid takes 6.6 kW",
       "Change the secondary-fluid flow or the vapour temperatures."},
      {"W0591_103.31_103.33_1/", "the secondary fluid leaves at 103.31 °C, as close to the vapour inlet temperature 103.33 °C",
       "More secondary-fluid flow takes more."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::vector<std::string> texts = Resolve(c.entry);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(c.says), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find(c.advice), std::string::npos) << texts[0];
    EXPECT_EQ(texts[0].find("%V"), std::string::npos) << texts[0];
  }
}

TEST_F(MessagesTest, DecimalCommaInValuesAndTexts) {
  vb::SetDecimalSeparator(',');
  ProgramGlobals.DecimalSeparator = ",";
  const std::vector<std::string> m = Resolve("W0037_0,45_0,9_16/");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(m[0].find("velocity 0,45 m/s (in the tubes"), std::string::npos) << m[0];
  EXPECT_NE(m[0].find("recommended minimum of 0,9 m/s:"), std::string::npos) << m[0];
}

TEST_F(MessagesTest, EmptyListAndClosingSlash) {
  EXPECT_EQ(Resolve(""), std::vector<std::string>{""});
  std::string list = "W0035_-1E+35_-1E+35_18/W0036_-1E+35_-1E+35_18/";
  com::Array<std::string> messages;
  trelm::GetMessage(list, messages);
  EXPECT_EQ(messages.UBound(), 1);
  EXPECT_EQ(list, "W0035_-1E+35_-1E+35_18/W0036_-1E+35_-1E+35_18") << "the caller's list loses its closing /";
}

TEST_F(MessagesTest, MissingCodeKeepsEarlierTextsAndIsReported) {
  const std::vector<std::string> m = Resolve("W0035_-1E+35_-1E+35_18/W9999_1_2_18/W0036_-1E+35_-1E+35_18/");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].rfind("[W0035]", 0), 0u);
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].title, "Warning!");
  EXPECT_EQ(presenter->messages[0].prompt.rfind("Error 3021\r\n", 0), 0u) << presenter->messages[0].prompt;
  EXPECT_NE(presenter->messages[0].prompt.find("\r\nROUTINE: GetMessage"), std::string::npos);
}

TEST_F(MessagesTest, DamagedEntryAndNoConnectionAreReported) {
  EXPECT_TRUE(Resolve("W0037_0.45/").empty());
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt.rfind("Error 9\r\n", 0), 0u);

  trelm::CloseDatabaseConnection();
  EXPECT_TRUE(Resolve("W0037_0.45_0.9_16/").empty());
  ASSERT_EQ(presenter->messages.size(), 2u);
  EXPECT_NE(presenter->messages[1].prompt.find("ROUTINE: GetMessage"), std::string::npos);
}

// A remembered code keeps its text, not one model's values: each entry gets its own values in the
// unit system of the moment, and a code the database does not hold is reported every time.
TEST_F(MessagesTest, RememberedTextsTakeEachEntrysValues) {
  const trelm::MessageTextMemo memo;
  const std::vector<std::string> first = Resolve("W0037_0.45_0.9_16/");
  const std::vector<std::string> again = Resolve("W0037_0.6_0.9_16/W0037_0.45_0.9_16/");
  ASSERT_EQ(again.size(), 2u);
  EXPECT_NE(again[0].find("velocity 0.6 m/s"), std::string::npos) << again[0];
  EXPECT_EQ(again[1], first.at(0));
  ProgramGlobals.ActiveUnitSystem = 1;
  EXPECT_NE(Resolve("W0037_0.45_0.9_16/").at(0).find("velocity 1.48 ft/s"), std::string::npos);
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(Resolve("W9999_1_2_18/").empty());
  EXPECT_EQ(presenter->messages.size(), 2u);
}

// A thread without the database answers from a memo that holds the whole table; a code the table
// does not hold is left to a thread that can report it.
TEST_F(MessagesTest, AWholeTableMemoAnswersWithoutTheDatabase) {
  const std::vector<std::string> looked = Resolve("W0037_0.45_0.9_16/W5016_58.00_55.00_1/");
  const trelm::MessageTextMemo memo;
  memo.KeepAll();
  const trelm::MessageTextMemo::KeptOnly kept(memo);
  EXPECT_EQ(Resolve("W0037_0.45_0.9_16/W5016_58.00_55.00_1/"), looked);
  EXPECT_EQ(Resolve("w0037_0.45_0.9_16/").at(0), "[w0037]" + looked.at(0).substr(7)) << "any letter case";
  EXPECT_THROW(Resolve("W9999_1_2_18/"), trelm::MessageTextNotKept);
  EXPECT_TRUE(presenter->messages.empty());
}

// The whole table is taken again from the run before only while the database holds the same
// texts: a text changed in between is read anew.
TEST_F(MessagesTest, AWholeTableMemoReadsAChangedTableAgain) {
  const auto keptText = [](const char* code) {
    const trelm::MessageTextMemo memo;
    memo.KeepAll();
    return memo.Find(code).value_or("(none)");
  };
  const std::string before = keptText("W0037");
  EXPECT_EQ(keptText("W0037"), before);
  db::ExecuteScript(*ProgramGlobals.DbConnection, "UPDATE Messages SET Message = 'Changed %V' WHERE Code = 'W0037';");
  EXPECT_EQ(keptText("W0037"), "Changed %V");
  EXPECT_NE(before, "Changed %V");
}

// What the checks of a rating quote, as the user reads it in the shipped unit tables (a pure number
// labelled "-" and shown as a whole number): a correction factor with the digits its check wrote
// and no "-" after it; a superheat held at its limit quoted as one figure, with words that fit a
// value equal to its limit; the stop of the evaporating temperature's search saying which way to
// change the model after the limit before it.
TEST_F(MessagesTest, ChecksQuoteTheirFiguresAsTheyStandInTheUsersUnits) {
  ProgramGlobals.UnitTable(0, trelm::UnitQuantity::PureNumber) = {"-", 1, "0"};
  ProgramGlobals.UnitTable(1, trelm::UnitQuantity::PureNumber) = {"-", 1, "0"};
  struct Case {
    vb::Integer system;
    const char* entry;
    const char* expected;  // the whole text, or its beginning where it ends with "..."
  };
  const Case cases[] = {
      {0, "W0504_0.45_0.5_18/",
       "[W0504]The combined Bell-Delaware correction 0.45 is below 0.5: the shell-side coefficient is uncertain."},
      {1, "W0504_0.45_0.5_18/",
       "[W0504]The combined Bell-Delaware correction 0.45 is below 0.5: the shell-side coefficient is uncertain."},
      {0, "W0501_0.31_0.6_18/",
       "[W0501]Bell-Delaware leakage correction 0.31 is below 0.6: the baffle clearances are large for this model."},
      {0, "W5014_12.6_10.0_18/",
       "[W5014]The subcooling zone needs 12.6 tubes; the tube rows flooded by the condensate hold only 10 tubes."},
      {0, "W0539_5.00_5.00_0/",
       "[W0539]Superheat 5 K is not below the share of the temperature approach the model can provide (5 K): at a "
       "higher evaporating temperature the model could not superheat the vapour as entered."},
      // The same superheat and a limit one digit of a Single above it: one figure.
      {0, "W0539_5_5.0000005_0/", "[W0539]Superheat 5 K is not below the share of the temperature approach the "
                                  "model can provide (5 K)..."},
      {1, "W0539_5_5.0000005_0/", "[W0539]Superheat 9 \u00B0F is not below the share of the temperature approach "
                                  "the model can provide (9 \u00B0F)..."},
      // Above the limit: both figures as they differ.
      {0, "W0539_5.5_5.00_0/", "[W0539]Superheat 5.5 K is not below the share of the temperature approach the model "
                               "can provide (5 K)..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " in system " + std::to_string(c.system));
    ProgramGlobals.ActiveUnitSystem = c.system;
    const std::vector<std::string> texts = Resolve(c.entry);
    ASSERT_EQ(texts.size(), 1u);
    std::string expected = c.expected;
    if (expected.size() > 3 && expected.substr(expected.size() - 3) == "...") {
      expected.resize(expected.size() - 3);
      EXPECT_EQ(texts[0].substr(0, expected.size()), expected);
    } else {
      EXPECT_EQ(texts[0], expected);
    }
    EXPECT_EQ(texts[0].find(" -"), std::string::npos) << texts[0];
  }
  ProgramGlobals.ActiveUnitSystem = 0;
  // The search's stop says what to change after each limit that can end it.
  const std::vector<std::string> stop = Resolve("W5545_-1E+35_-1E+35_18/");
  ASSERT_EQ(stop.size(), 1u);
  for (const char* says : {"After a vapour velocity below its lower limit or the temperature approach, the model is too "
                           "large for the duty: choose a smaller model or fewer circuits",
                           "After a vapour velocity above its upper limit, the model is too small: choose a larger model.",
                           "Where no limit is named, check the entries or choose another model."})
    EXPECT_NE(stop[0].find(says), std::string::npos) << stop[0];
}

TEST_F(MessagesTest, FillMessageValuesPlaceholders) {
  struct Case {
    const char* text;
    std::vector<std::string> parts;
    const char* expected;
  };
  const Case cases[] = {
      {"Velocity %V too low.", {"W1", "2.5", "1", "16"}, "[W1]Velocity 2.5 m/s too low."},  // limit unused
      {"No value here.", {"W2", "1", "2", "16"}, "[W2]No value here."},
      {"A   B", {"W3", "1", "2", "18"}, "[W3]A  B"},  // three blanks come out as two
      {"%V and %V", {"W4", "-1E+35", "250000", "17"}, "[W4]-1E+30 bar and 2.5 bar"},  // -1E35 Pa like any value
      {"%V", {"W5", "1.25", "0", "17"}, "[W5]0 bar"},  // 1.25 Pa shown as 0.00 bar
  };
  for (const auto& c : cases) EXPECT_EQ(trelm::FillMessageValues(c.text, c.parts), c.expected) << c.text;
  EXPECT_THROW(trelm::FillMessageValues("%V", {"W6", "1", "2"}), vb::Error);
  EXPECT_THROW(trelm::FillMessageValues("%V", {"W7", "high", "2", "16"}), vb::Error);
}

// A message that quotes a value and its limit shows them apart: where the display format rounds both
// alike (and the numbers differ), both get as many more decimals as tell them apart, in the unit
// system shown; equal numbers, a text with one value and a value not given stay as ever. (The
// fixture's unit table formats temperatures and velocities automatically: two decimals below 100.)
TEST_F(MessagesTest, AValueAndItsLimitThatRoundAlikeShowTheDigitsThatTellThemApart) {
  struct Case {
    const char* what;
    vb::Integer system;  // 0 SI, 1 US
    std::vector<std::string> parts;
    const char* expected;
  };
  const char* twice = "%V is above %V.";
  const Case cases[] = {
      {"a temperature 0.04 K above its limit", 0, {"W1", "65.04", "65.00", "1"}, "[W1]65.04 °C is above 65 °C."},
      {"a velocity 0.004 m/s above, in ft/s", 1, {"W2", "2.2013", "2.2", "16"}, "[W2]7.222 ft/s is above 7.218 ft/s."},
      {"a temperature 0.004 K above", 0, {"W1", "65.004", "65", "1"}, "[W1]65.004 °C is above 65 °C."},
      {"a velocity 0.005 m/s above", 0, {"W2", "2.2049", "2.2", "16"}, "[W2]2.205 m/s is above 2.2 m/s."},
      {"below its limit", 0, {"W3", "0.8951", "0.9", "16"}, "[W3]0.895 m/s is above 0.9 m/s."},
      {"a pressure of 0.04 Pa above 1 kPa", 0, {"W4", "1000.04", "1000", "17"}, "[W4]0.0100004 bar is above 0.01 bar."},
      {"in °F", 1, {"W1", "65.01", "65", "1"}, "[W1]149.02 °F is above 149 °F."},
      {"apart in °F already", 1, {"W1", "65.04", "65", "1"}, "[W1]149.1 °F is above 149 °F."},
      {"apart as they stand", 0, {"W2", "2.34", "2.2", "16"}, "[W2]2.34 m/s is above 2.2 m/s."},
      {"the same number", 0, {"W1", "65.00", "65", "1"}, "[W1]65 °C is above 65 °C."},
      {"no limit given", 0, {"W5", "65.004", "-1E+35", "1"}, "[W5]65 °C is above -1E+35 °C."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramGlobals.ActiveUnitSystem = c.system;
    EXPECT_EQ(trelm::FillMessageValues(twice, c.parts), c.expected);
  }
  // One value quoted: nothing to tell apart.
  ProgramGlobals.ActiveUnitSystem = 0;
  EXPECT_EQ(trelm::FillMessageValues("Velocity %V.", {"W6", "2.2049", "2.2", "16"}), "[W6]Velocity 2.2 m/s.");
  // The engine's own list, as the report shows it.
  const std::vector<std::string> m = Resolve("W5016_65.004_65.00_1/W0038_2.2049_2.2_16/");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], "[W5016]Condensing temperature 65.004 °C is above the maximum of 65 °C allowed for this series.");
  EXPECT_NE(m[1].find("velocity 2.205 m/s (in the tubes"), std::string::npos) << m[1];
  EXPECT_NE(m[1].find("recommended maximum of 2.2 m/s:"), std::string::npos) << m[1];
}

TEST_F(MessagesTest, ReportEngineError) {
  EXPECT_FALSE(trelm::ReportEngineError(0, "W0037_0.45_0.9_16/", true));
  EXPECT_TRUE(trelm::ReportEngineError(500000, "W5016_58_55_1/", false));
  EXPECT_TRUE(presenter->messages.empty());

  EXPECT_TRUE(trelm::ReportEngineError(500000, "W5016_58_55_1/W0036_-1E+35_-1E+35_18/", true));
  ASSERT_EQ(presenter->messages.size(), 1u);
  const auto& shown = presenter->messages[0];
  EXPECT_EQ(shown.title, "Warning!");
  EXPECT_EQ(shown.buttons, 16);
  EXPECT_EQ(shown.prompt.rfind("[W5016]Condensing temperature 58 °C", 0), 0u);
  EXPECT_NE(shown.prompt.find("\r\n[W0036]"), std::string::npos);
  EXPECT_EQ(shown.prompt.substr(shown.prompt.size() - 2), "\r\n");

}

// Every run-time stop an engine or the property component reports (the number and text with its
// routine, as the engines write them) reaches the user in words that say what happened and what to
// do, in the window's message, in the record of a rating and in the message a run stopped by it
// shows: never the number, the component's text or the routine.
TEST_F(MessagesTest, AnEnginesRunTimeStopIsSaidInWordsWhereverItIsShown) {
  struct Case {
    vb::Long number;
    std::string text;
    std::string says;  // what the words must hold
  };
  const std::vector<Case> cases = {
      {1020, "[VORTAX.DLL] You try to get an invalid property!\r\nCalculateTPref", "beyond the property data"},
      {1020, "Property out of range\r\nBalanceBrineSide", "beyond the property data"},
      {1030, "[VORTAX.DLL] Fluid not set!\r\nCalculateCondRPP", "before a refrigerant or secondary fluid was chosen"},
      {6, "Overflow\r\nROUTINE: FDesup/txtBrine_Validate", "too large or undefined"},
      {11, "Division by zero\r\nGet_ThermalEfficiency_1_2N", "too large or undefined"},
      {13, "Type mismatch\r\nCalculateRPP", "could not be completed with the entries given"},
      {263145, "Automation error (&H800403E9)\r\nCalculateDPTUBE", "could not be completed with the entries given"},
  };
  const auto internal = [](const std::string& words, const Case& c) {
    for (const std::string& part : {std::string("Error "), std::to_string(c.number), std::string("VORTAX"),
                                    std::string("ROUTINE"), c.text.substr(c.text.find("\r\n") + 2)})
      if (words.find(part) != std::string::npos) return part;
    return std::string();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    presenter->messages.clear();
    EXPECT_TRUE(trelm::ReportEngineError(c.number, c.text, true));
    ASSERT_EQ(presenter->messages.size(), 1u);
    const std::string& shown = presenter->messages[0].prompt;
    EXPECT_EQ(shown.rfind("The calculation ", 0), 0u) << shown;
    EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
    EXPECT_EQ(internal(shown, c), "") << shown;

    trelm::ModelResult r;
    r.Model = "EVP-205-100P";
    std::string list = c.text;
    trelm::RecordMessages(r, c.number, list, [](vb::Long, const std::string&) -> vb::Integer { return 0; });
    EXPECT_TRUE(trelm::IsFatalResult(r));
    ASSERT_EQ(r.Messages.Size(), 1);
    EXPECT_EQ(trelm::FirstMessage(r).rfind("The rating ", 0), 0u) << trelm::FirstMessage(r);
    EXPECT_NE(trelm::FirstMessage(r).find(c.says), std::string::npos);
    EXPECT_EQ(internal(trelm::FirstMessage(r), c), "");
    const std::string stopped = trelm::StoppedRatingText(r);
    EXPECT_EQ(stopped.rfind("The rating of the model EVP-205-100P ", 0), 0u) << stopped;
    EXPECT_EQ(stopped.substr(stopped.size() - 20), "\r\nEnd of calculation");
    EXPECT_EQ(internal(stopped, c), "");
  }
}

TEST_F(MessagesTest, TranslatedMessage) {
  const std::map<std::string, std::string> labels = {{"W0037", "Vitesse %V inférieure à %V"}};
  const std::vector<std::string> entries = {"W0017_0.0001_0.0002_22", "W0037_0.45_0.9_16", ""};
  EXPECT_EQ(trelm::GetTranslatedMessage(entries, labels, "W0037"), "[W0037]Vitesse 0.45 m/s inférieure à 0.9 m/s");
  // A code the dictionary lacks: only the code; a code no entry holds: entry 0's values.
  EXPECT_EQ(trelm::GetTranslatedMessage(entries, labels, "W0038"), "[W0017]");
  EXPECT_TRUE(presenter->messages.empty());
  EXPECT_EQ(trelm::GetTranslatedMessage({}, labels, "W0037"), "");
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt.rfind("Error: 9\r\n", 0), 0u);
  EXPECT_NE(presenter->messages[0].prompt.find("ROUTINE: GetTranslatedMessage"), std::string::npos);
}

// Every message code the engines and the program emit has a text, and a text never asks for more
// values than an entry carries.
TEST_F(MessagesTest, EveryTextHasAtMostTwoPlaceholders) {
  db::Recordset rs;
  rs.OpenTable(ProgramGlobals.DbConnection, "Messages");
  ASSERT_GT(rs.RecordCount(), 200);
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    const std::string text = rs.Field("Message").ToString();
    size_t n = 0;
    for (size_t at = text.find("%V"); at != std::string::npos; at = text.find("%V", at + 2)) ++n;
    EXPECT_LE(n, 2u) << rs.Field("Code").ToString();
    EXPECT_FALSE(text.empty());
  }
}

// The secondary-fluid checks that run on either side (in the tubes of condensers, desuperheaters and
// flooded evaporators, across the shell of dry-expansion evaporators and heat-pump condensers) say
// which side is which; the shell-side pressure-drop checks say that they judge the secondary fluid
// on the shell side, not the refrigerant.
TEST_F(MessagesTest, SecondaryFluidChecksNameTheSideTheyJudge) {
  struct Case {
    const char* list;
    std::vector<const char*> says;
  };
  const Case cases[] = {
      {"W0037_0.30_0.40_16/", {"Secondary-fluid velocity 0.3 m/s", "in the tubes of a condenser", "across the shell"}},
      {"W0038_1.90_1.60_16/", {"Secondary-fluid velocity 1.9 m/s", "in the tubes of a condenser", "across the shell"}},
      {"W5019_1000.00_999.00_16/", {"in the tubes of a condenser", "across the shell", "maximum of 999 m/s"}},
      {"W0802_12000.0_15000.0_30/", {"Secondary-fluid pressure drop on the shell side 12000", "below the recommended minimum"}},
      {"W0825_70000.0_60000.0_30/", {"Secondary-fluid pressure drop on the shell side 70000", "above the recommended maximum"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> m = Resolve(c.list);
    ASSERT_EQ(m.size(), 1u) << c.list;
    for (const char* part : c.says) EXPECT_NE(m[0].find(part), std::string::npos) << m[0];
    EXPECT_EQ(m[0].find("refrigerant distribution"), std::string::npos) << m[0];
  }
}

}  // namespace
