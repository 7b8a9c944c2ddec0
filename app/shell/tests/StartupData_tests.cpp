// The start-up readers on small program folders: what each file fills, and each file missing or
// damaged with its message and its fallback.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "mProgramDataFile.h"
#include "mStartupData.h"

namespace {

using shelltest::ProgramFolderTest;
namespace fs = std::filesystem;
using trelm::ProgramGlobals;

// Runs the start-up readers against small folders and checks what they leave in ProgramGlobals and
// which messages they show. A test writes its files under root, calls the readers, then compares
// the globals with the prompts the presenter recorded. The list of the unit systems is read before
// the active system and the unit tables, since both depend on it. Prompts add up until the test
// clears them, so a test with several rounds clears them before the next reading. The globals also
// live on between rounds, which the tests use to tell a value that was reset from one that was
// left alone.
class StartupDataTest : public ProgramFolderTest {
 protected:
  // A unit table of n lines: quantity i labelled "u<i>" with factor i + 1.
  void WriteUnitTable(const std::string& name, int n) {
    std::vector<std::string> lines;
    // Quantity 1, the temperature, in a unit of a scale the conversion knows.
    for (int i = 0; i < n; ++i)
      lines.push_back(std::to_string(i) + ",\"" + (i == 1 ? std::string("K") : "u" + std::to_string(i)) + "\"," +
                      std::to_string(i + 1) + ",\"0.0\"");
    // The name is joined to data/ unchecked, so a name beginning with ../ puts the table outside
    // the data folder.
    WritePlain("data/" + name, lines);
  }
  // A full set for SetStringsForUnits: dll.dat fills row -1 of the unit table, and the three named
  // systems fill rows 0 to 2 in list order. 47 lines is the length the reader accepts; tests spoil
  // one file afterwards to get a single fault.
  void WriteThreeSystems() {
    WritePlain("data/UnitSystems.dat", {"0,\"SI\"", "1,\"Metric\"", "2,\"US\""});
    for (const char* name : {"dll.dat", "SI.dat", "Metric.dat", "US.dat"}) WriteUnitTable(name, 47);
  }
};

TEST_F(StartupDataTest, ProductsVersionAndUnitSystemReadOneInteger) {
  // The blanks around the number are part of the test: the value must still read as 1, without a
  // notice.
  WritePlain("data/pver.dat", {" 1 "});
  WritePlain("data/UnitSystems.dat", {"0,\"SI\"", "1,\"Metric\"", "2,\"US\""});
  WritePlain("data/smu.dat", {" 2"});
  trelm::GetProductVersion();
  // The list has to be there before GetSystemOfUnits, which checks the saved index against it.
  trelm::GetAvailableUnitSystems();
  trelm::GetSystemOfUnits();
  EXPECT_EQ(ProgramGlobals.ProductsVersion, 1);
  EXPECT_EQ(ProgramGlobals.ActiveUnitSystem, 2);
  ASSERT_EQ(ProgramGlobals.UnitSystems.size(), 3u);
  EXPECT_EQ(ProgramGlobals.UnitSystems[2], (trelm::UnitSystemEntry{"US", 2}));
  EXPECT_TRUE(presenter->messages.empty());
}

// A settings file that is missing, empty (a save that was killed half way in an earlier version)
// or damaged: the start takes the default (the CE code, the first unit system) and says in plain
// words which file and what it starts with; no error number, no routine.
TEST_F(StartupDataTest, MissingEmptyOrDamagedSettingFilesGiveTheDefaultWithANotice) {
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // none: the file is missing
    const char* fault;
  };
  // 40000 is a whole number but lies above 32767, the top of a 16-bit integer. In the last case a
  // readable 1 stands on the line, but only the first field counts, and that is text.
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "is missing"},
      {"empty", std::string(), "is empty"},
      {"letters", std::string("metric\r\n"), "is damaged"},
      {"out of the integer range", std::string("40000\r\n"), "is damaged"},
      {"a second value in place of the first", std::string("\"x\",1\r\n"), "is damaged"},
  };
  // The list is read once and stays good through the cases, because the smu.dat notice names its
  // first system, SI, as the fallback.
  WritePlain("data/UnitSystems.dat", {"0,\"SI\"", "1,\"Metric\"", "2,\"US\""});
  trelm::GetAvailableUnitSystems();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"pver.dat", "smu.dat"}) {
      fs::remove(root / "data" / name);
      if (c.bytes) WriteBytes(std::string("data/") + name, *c.bytes);
    }
    // Both globals start each round on something other than the default. Without this, a reader
    // that left them untouched would pass, as zero-filled globals or the round before could
    // already hold the expected values.
    ProgramGlobals.ProductsVersion = trelm::kProductsVersionASME;
    ProgramGlobals.ActiveUnitSystem = 2;
    presenter->messages.clear();
    trelm::GetProductVersion();
    trelm::GetSystemOfUnits();
    EXPECT_EQ(ProgramGlobals.ProductsVersion, trelm::kProductsVersionCE);
    EXPECT_EQ(ProgramGlobals.ActiveUnitSystem, 0);
    // The whole list is compared, so this also checks the order of the two notices and that no
    // third message is shown.
    EXPECT_EQ(Prompts(), (std::vector<std::string>{
                             "The settings file pver.dat (products version) " + std::string(c.fault) +
                                 ". The program starts with the CE code (European products); the setting is saved "
                                 "again when the program ends.",
                             "The settings file smu.dat (units) " + std::string(c.fault) +
                                 ". The program starts with the units SI (choose yours again under Settings > System "
                                 "of Measurements); the setting is saved again when the program ends."}));
    for (const auto& m : presenter->messages) {
      EXPECT_EQ(m.title, "Warning!");
      EXPECT_EQ(m.buttons, vb::mb::Information);
    }
  }
}

TEST_F(StartupDataTest, ActiveUnitSystemBeyondTheSystemsIsRefused) {
  WritePlain("data/UnitSystems.dat", {"0,\"SI\"", "1,\"US\""});
  // 5 is a sound integer, but the list holds only indices 0 and 1. An index outside the list is
  // treated like a damaged file and falls back to 0.
  WritePlain("data/smu.dat", {"5"});
  trelm::GetAvailableUnitSystems();
  trelm::GetSystemOfUnits();
  EXPECT_EQ(ProgramGlobals.ActiveUnitSystem, 0);
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].rfind("The settings file smu.dat (units) is damaged. The program starts with the units SI", 0), 0u)
      << Prompts()[0];
}

TEST_F(StartupDataTest, UnitTablesFillEveryRowInFileOrder) {
  WriteThreeSystems();
  trelm::GetAvailableUnitSystems();
  trelm::SetStringsForUnits();
  // A reference to the global itself, so the checks after the second reading below see the new
  // state of the table.
  const auto& t = ProgramGlobals.UnitTable;
  EXPECT_EQ(t.LBound(1), -1);
  EXPECT_EQ(t.UBound(1), 2);
  EXPECT_EQ(t.LBound(2), 0);
  EXPECT_EQ(t.UBound(2), 46);
  // The last line of dll.dat: quantity 46 with label u46 and factor 46 + 1 = 47.
  EXPECT_EQ(t(-1, 46), (trelm::UnitTableEntry{"u46", 47, "0.0"}));
  EXPECT_EQ(t(2, 39).Label, "u39");
  EXPECT_TRUE(presenter->messages.empty());

  // A shorter table would leave quantities without a unit: it is refused whole.
  WriteUnitTable("US.dat", 40);
  // This second reading runs over a table the first one filled, so the reader must also clear the
  // row of a refused file.
  trelm::SetStringsForUnits();
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_NE(Prompts()[0].find("The program data file " + (root / "data" / "US.dat").string() +
                              " (unit table of the US units) is damaged (it has 40 quantities, not 47)"),
            std::string::npos)
      << Prompts()[0];
  // Quantity 39 is in the 40-line file and was filled by the first reading, yet it is blank now:
  // neither the new part nor the old row is kept. Row 1, from Metric.dat, is unaffected.
  EXPECT_EQ(t(2, 39), trelm::UnitTableEntry{});
  EXPECT_EQ(t(1, 39).Label, "u39");
}

TEST_F(StartupDataTest, ShortLastUnitLineIsReportedAndTheNextTableRead) {
  WriteThreeSystems();
  // The second line stops after two of its four fields. The file is also far short of 47 lines,
  // but the message must name the cut line and not the count.
  WriteBytes("data/dll.dat", "0,\"K\",1,\"0.0\"\r\n1,\"°C\"\r\n");
  trelm::GetAvailableUnitSystems();
  trelm::SetStringsForUnits();
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_NE(Prompts()[0].find("dll.dat (table of the calculation units) is damaged (line 2 is cut short)"),
            std::string::npos)
      << Prompts()[0];
  EXPECT_EQ(ProgramGlobals.UnitTable(-1, 0).Label, "") << "nothing of a refused table is used";
  // US.dat is the last table, so its last quantity shows that reading went on to the end after
  // dll.dat was refused.
  EXPECT_EQ(ProgramGlobals.UnitTable(2, 46).Label, "u46");
}

TEST_F(StartupDataTest, MissingOrOverlongUnitTableIsRefusedAndTheOthersRead) {
  WriteThreeSystems();
  fs::remove(root / "data" / "Metric.dat");
  trelm::GetAvailableUnitSystems();
  trelm::SetStringsForUnits();
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_NE(Prompts()[0].find("Metric.dat (unit table of the Metric units) is missing, so no window can show its values."),
            std::string::npos)
      << Prompts()[0];
  // Metric is row 1 of the table; the rows on both sides of it, SI and US, must be filled.
  EXPECT_EQ(ProgramGlobals.UnitTable(0, 3).Label, "u3");
  EXPECT_EQ(ProgramGlobals.UnitTable(2, 3).Label, "u3");
  EXPECT_TRUE(trelm::RefusedForDataFiles({}));  // every window needs the unit tables

  presenter->messages.clear();
  // One line too many. The first 47 lines are good, but the file is refused as a whole, so
  // quantity 46 stays blank below.
  WriteUnitTable("Metric.dat", 48);
  trelm::SetStringsForUnits();
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_NE(Prompts()[0].find("Metric.dat (unit table of the Metric units) is damaged (it has more than 47 quantities)"),
            std::string::npos)
      << Prompts()[0];
  EXPECT_EQ(ProgramGlobals.UnitTable(1, 46).Label, "");
  EXPECT_EQ(ProgramGlobals.UnitTable(2, 3).Label, "u3");
}

TEST_F(StartupDataTest, PrintoutLanguageIndexIsThePositionOfTheDefault) {
  // The reader also looks at the label files the list names and reports one that is missing or
  // empty. One line in each keeps them out of the messages.
  for (const char* file : {"steng.txt", "stdeu.txt", "stita.txt", "stfra.txt"}) WritePlain(std::string("language/") + file, {"x"});
  const std::vector<std::string> four = {"\"English\",\"steng.txt\"", "\"Deutsch\",\"stdeu.txt\"",
                                         "\"Italiano\",\"stita.txt\"", "\"Français\",\"stfra.txt\""};
  // The expected index counts from 0: English 0, Deutsch 1, Italiano 2.
  WritePlain("language/prndef.txt", {"\"stita.txt\""});
  WritePlain("language/stprnlan.txt", four);
  trelm::GetPrintoutLanguage();
  EXPECT_EQ(ProgramGlobals.PrintoutLanguageName, "stita.txt");
  EXPECT_EQ(ProgramGlobals.PrintoutLanguageIndex, 2);
  EXPECT_TRUE(presenter->messages.empty());

  // The default is the user's setting: one the list does not hold, or a file that cannot be read,
  // gives the first language with a notice; the file is not written.
  struct Setting {
    std::optional<std::string> bytes;
    const char* state;
  };
  // The first case is a well-formed file whose value is not in the list; the others have no value
  // to read.
  const Setting settings[] = {{std::string("\"stpol.txt\"\r\n"), "names no language of the list"},
                              {std::nullopt, "is missing"},
                              {std::string(), "is empty"}};
  for (const Setting& c : settings) {
    presenter->messages.clear();
    if (c.bytes) WriteBytes("language/prndef.txt", *c.bytes);
    else fs::remove(root / "language" / "prndef.txt");
    trelm::GetPrintoutLanguage();
    EXPECT_EQ(ProgramGlobals.PrintoutLanguageIndex, 0) << c.state;
    EXPECT_EQ(ProgramGlobals.PrintoutLanguageName, "steng.txt");
    EXPECT_EQ(Prompts(), std::vector<std::string>{std::string("The settings file prndef.txt (default printout language) ") +
                                                  c.state + ". The printouts are in English; choose another language in the print window."});
    // The bytes must be the same after reading, so the user's setting survives until it is changed
    // on purpose. The missing case has nothing to compare.
    if (c.bytes) { EXPECT_EQ(ReadBytes("language/prndef.txt"), *c.bytes); }
  }

  // The list is the program's: empty, missing, or naming a label file outside the language folder.
  WritePlain("language/prndef.txt", {"\"stita.txt\""});
  struct List {
    std::optional<std::vector<std::string>> lines;
    const char* fault;
  };
  const List lists[] = {{std::vector<std::string>{}, ") is empty, so nothing can be printed."},
                        {std::nullopt, ") is missing, so nothing can be printed."},
                        {std::vector<std::string>{four[0], "\"Polski\",\"../stpol.txt\""},
                         ") is damaged (line 2 names no label file of the language folder)"}};
  for (const List& c : lists) {
    presenter->messages.clear();
    if (c.lines) WritePlain("language/stprnlan.txt", *c.lines);
    else fs::remove(root / "language" / "stprnlan.txt");
    // 7 is no position in the four-language list, so finding it again afterwards proves that a
    // refused list leaves the index alone instead of setting it to 0.
    ProgramGlobals.PrintoutLanguageIndex = 7;
    trelm::GetPrintoutLanguage();
    EXPECT_EQ(ProgramGlobals.PrintoutLanguageIndex, 7);
    ASSERT_EQ(Prompts().size(), 1u);
    // The fault texts start with the bracket that closes the file's description, so this match
    // covers the description and the fault in one piece.
    EXPECT_NE(Prompts()[0].find("stprnlan.txt (list of the printout languages" + std::string(c.fault)), std::string::npos)
        << Prompts()[0];
  }

  // A label file of the list that is not there (or empty) is named itself, not the list: the other
  // languages keep their places and the default stays chosen.
  for (const char* missing : {"stdeu.txt", "steng.txt"}) {
    SCOPED_TRACE(missing);
    // All four are written again because the round before removed one of them.
    for (const char* file : {"steng.txt", "stdeu.txt", "stita.txt", "stfra.txt"}) WritePlain(std::string("language/") + file, {"x"});
    WritePlain("language/stprnlan.txt", four);
    fs::remove(root / "language" / missing);
    presenter->messages.clear();
    trelm::GetPrintoutLanguage();
    // The missing file stands before stita.txt in the list, at position 1 or 0. If the reader
    // dropped its entry, Italiano would move up to 1.
    EXPECT_EQ(ProgramGlobals.PrintoutLanguageIndex, 2);
    ASSERT_EQ(Prompts().size(), 1u);
    const std::string what = std::string(missing) == "steng.txt" ? "English texts of the printouts) is missing, so nothing can be printed in English."
                                                                 : "Deutsch texts of the printouts) is missing, so nothing can be printed in Deutsch.";
    EXPECT_NE(Prompts()[0].find("language/" + std::string(missing) + " (" + what), std::string::npos) << Prompts()[0];
    EXPECT_EQ(Prompts()[0].find("stprnlan.txt"), std::string::npos) << Prompts()[0];
  }
  // Puts back the file the last round removed, so that the empty stfra.txt is the only fault left.
  WritePlain("language/steng.txt", {"x"});
  WriteBytes("language/stfra.txt", "");
  presenter->messages.clear();
  trelm::GetPrintoutLanguage();
  ASSERT_EQ(Prompts().size(), 1u);
  // The match stops before the first letter outside ASCII, so it does not depend on how the
  // message encodes the name.
  EXPECT_NE(Prompts()[0].find("stfra.txt (Fran"), std::string::npos) << Prompts()[0];
  EXPECT_NE(Prompts()[0].find(" is empty, so nothing can be printed in Fran"), std::string::npos) << Prompts()[0];
}

TEST_F(StartupDataTest, AUnitSystemNameWithAFolderReadsNothingOutsideTheDataFolder) {
  // A unit table beside the program folder that a damaged list would reach through "..".
  WriteUnitTable("../outside.dat", 47);
  // The table outside is complete with 47 lines. A reader that followed the path would load it
  // without a message, so the checks below would notice.
  for (const char* name : {"dll.dat", "SI.dat"}) WriteUnitTable(name, 47);
  // Both kinds of slash are tried, since a check for only one of them would let the other through.
  for (const char* stem : {"../outside", "..\\outside"}) {
    presenter->messages.clear();
    ProgramGlobals.UnitSystems.clear();
    WritePlain("data/UnitSystems.dat", {"0,\"SI\"", std::string("1,\"") + stem + "\""});
    trelm::GetAvailableUnitSystems();
    trelm::SetStringsForUnits();
    ASSERT_EQ(Prompts().size(), 1u) << stem;
    EXPECT_NE(Prompts()[0].find("UnitSystems.dat (list of the unit systems) is damaged (line 2 names no unit table)"),
              std::string::npos)
        << Prompts()[0];
    // The sound first line, SI, is not kept either: a list with one bad line counts as no list.
    EXPECT_TRUE(ProgramGlobals.UnitSystems.empty()) << stem;
    // With no systems, only row -1 for the calculation units remains, so the upper bound equals
    // the lower one.
    EXPECT_EQ(ProgramGlobals.UnitTable.UBound(1), -1);
  }
}

TEST_F(StartupDataTest, FluidListsReadFiveFieldsWithEitherDecimalPoint) {
  // Under a locale with "," the field "0.5" still reads as 0.5.
  vb::SetDecimalSeparator(',');
  // The program's own separators are set along with the run time's, so both agree on the comma.
  // TearDown puts the run time back to a point.
  ProgramGlobals.DecimalSeparator = ",";
  ProgramGlobals.OtherSeparator = ".";
  // Covers a plain fluid, one whose code 10001 is expected as kNoFluidCode, and one with the
  // concentration switch on and a range from 0.5 to 60.
  WriteScrambled("data/b_con.dat", {"Water,46,0,0,0", "Sea water,10001,0,0,0", "Glycol,14,1,0.5,60"});
  trelm::GetFluids();
  const auto& list = ProgramGlobals.CondBrines;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1], (trelm::FluidListEntry{"Sea water", trelm::kNoFluidCode, 0, 0, 0}));
  EXPECT_EQ(list[2], (trelm::FluidListEntry{"Glycol", 14, 1, 0.5f, 60}));
  // A missing list is a file of the program that is not there: named, and its list empty.
  EXPECT_TRUE(ProgramGlobals.CondRefrigerants.empty());
  // Six fluid lists are read and only b_con.dat was written, which leaves five to report.
  // r_con.dat comes first in the reading order.
  ASSERT_EQ(Prompts().size(), 5u);
  EXPECT_EQ(Prompts()[0].rfind("The program data file " + (root / "data" / "r_con.dat").string() +
                                   " (refrigerants of the condenser application) is missing, so no condenser can be rated.",
                               0),
            0u)
      << Prompts()[0];
}

TEST_F(StartupDataTest, ADamagedFluidLineRefusesTheWholeList) {
  struct Case {
    const char* line;
    const char* detail;
  };
  // Each line breaks one rule. The fourth differs from a good line only in its switch of 2, and in
  // the fifth both limits lie within 0 to 100 but the lower one, 60, is above the upper one, 10.
  const Case cases[] = {
      {"R404A,x,0,0,0", "line 2: the fluid code is not a fluid code"},
      {"R404A,70.5,0,0,0", "line 2: the fluid code is not a fluid code"},
      {"R404A,70,0,0", "line 2: it has 4 fields, not 5"},
      {"R404A,70,2,0,0", "line 2: the concentration switch is neither 0 nor 1"},
      {"Glycol,14,1,60,10", "line 2: the concentration range is not one from 0 to 100 %"},
      {",70,0,0,0", "line 2: the fluid name is not a name"},
  };
  for (const Case& c : cases) {
    presenter->messages.clear();
    ProgramGlobals.EvapRefrigerants.clear();
    // The bad line stands between two good ones, so a reader that kept the lines before it or
    // skipped over it would leave entries in the list.
    WriteScrambled("data/r_eva.dat", {"R134a,81,0,0,0", c.line, "R407C,1004,0,0,0"});
    // Called directly for one file, so the lists this folder lacks add no messages and exactly one
    // prompt is expected.
    trelm::ReadFluidsEvap((root / "data" / "r_eva.dat").string(), ProgramGlobals.EvapRefrigerants);
    EXPECT_TRUE(ProgramGlobals.EvapRefrigerants.empty()) << c.line;
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_NE(Prompts()[0].find("r_eva.dat (refrigerants of the evaporator application) is damaged (" +
                                std::string(c.detail) + "), so no evaporator can be rated."),
              std::string::npos)
        << Prompts()[0];
  }
}

TEST_F(StartupDataTest, CheckValuesFollowTheLineOrderWhateverTheIndex) {
  std::vector<std::string> lines;
  // The index runs against the line order: the first line is 21,0.5 and the last 0,21.5. Placing
  // values by index would put 21.5 into d[0], where 0.5 is expected.
  for (int i = 0; i < 22; ++i) lines.push_back(std::to_string(21 - i) + "," + std::to_string(i) + ".5");
  WriteScrambled("data/dchk.dat", lines);
  trelm::GetCheckValues();
  const auto& d = ProgramGlobals.DesupCheckValues;
  ASSERT_EQ(d.size(), 22u);
  EXPECT_FLOAT_EQ(d[0], 0.5f);
  EXPECT_FLOAT_EQ(d[21], 21.5f);
  EXPECT_EQ(Prompts().size(), 6u) << "the three other files and the three factory copies are missing";
}

TEST_F(StartupDataTest, MissingDesuperheaterChecksLeaveTheOtherApplicationsFilled) {
  // Real files are needed for the other three applications. The copy comes before the removal, as
  // it would bring dchk.dat back, and fs::copy throws if the build has not assembled the folder.
  CopyAssembledProgramFolder();
  fs::remove(root / "data" / "dchk.dat");
  trelm::GetCheckValues();
  EXPECT_TRUE(ProgramGlobals.DesupCheckValues.empty());
  EXPECT_EQ(ProgramGlobals.CondCheckValues.size(), 22u);
  EXPECT_EQ(ProgramGlobals.EvapCheckValues.size(), 26u);
  EXPECT_EQ(ProgramGlobals.HeatPumpCheckValues.size(), 26u);
  // Comparing the whole list proves that the missing file is the only one reported and that the
  // other check files were accepted without a message.
  EXPECT_EQ(Prompts(), (std::vector<std::string>{
                           "The program data file " + (root / "data" / "dchk.dat").string() +
                           " (check values of the desuperheater rating) is missing, so no desuperheater can be rated.\r\n"
                           "Reinstall the program (or copy an intact dchk.dat into that folder) and start it again."}));
}

}  // namespace
