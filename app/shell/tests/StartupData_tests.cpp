// The start-up readers on small program folders: what each file fills, and each file missing or
// damaged with its message and its fallback.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "mStartupData.h"

namespace {

using shelltest::ProgramFolderTest;
namespace fs = std::filesystem;
using trelm::ProgramGlobals;

class StartupDataTest : public ProgramFolderTest {
 protected:
  // A unit table of n lines: quantity i labelled "u<i>" with factor i + 1.
  void WriteUnitTable(const std::string& name, int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back(std::to_string(i) + ",\"u" + std::to_string(i) + "\"," + std::to_string(i + 1) + ",\"0.0\"");
    WritePlain("data/" + name, lines);
  }
  void WriteThreeSystems() {
    WritePlain("data/UnitSystems.dat", {"0,\"SI\"", "1,\"Metric\"", "2,\"US\""});
    for (const char* name : {"dll.dat", "SI.dat", "Metric.dat", "US.dat"}) WriteUnitTable(name, 47);
  }
};

TEST_F(StartupDataTest, ProductsVersionAndUnitSystemReadOneInteger) {
  WritePlain("data/pver.dat", {" 1 "});
  WritePlain("data/UnitSystems.dat", {"0,\"SI\"", "1,\"Metric\"", "2,\"US\""});
  WritePlain("data/smu.dat", {" 2"});
  trelm::GetProductVersion();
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
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "is missing"},
      {"empty", std::string(), "is empty"},
      {"letters", std::string("metric\r\n"), "is damaged"},
      {"out of the integer range", std::string("40000\r\n"), "is damaged"},
      {"a second value in place of the first", std::string("\"x\",1\r\n"), "is damaged"},
  };
  WritePlain("data/UnitSystems.dat", {"0,\"SI\"", "1,\"Metric\"", "2,\"US\""});
  trelm::GetAvailableUnitSystems();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"pver.dat", "smu.dat"}) {
      fs::remove(root / "data" / name);
      if (c.bytes) WriteBytes(std::string("data/") + name, *c.bytes);
    }
    ProgramGlobals.ProductsVersion = trelm::kProductsVersionASME;
    ProgramGlobals.ActiveUnitSystem = 2;
    presenter->messages.clear();
    trelm::GetProductVersion();
    trelm::GetSystemOfUnits();
    EXPECT_EQ(ProgramGlobals.ProductsVersion, trelm::kProductsVersionCE);
    EXPECT_EQ(ProgramGlobals.ActiveUnitSystem, 0);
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
  WriteUnitTable("US.dat", 40);  // a shorter table leaves its later quantities empty
  trelm::GetAvailableUnitSystems();
  trelm::SetStringsForUnits();
  const auto& t = ProgramGlobals.UnitTable;
  EXPECT_EQ(t.LBound(1), -1);
  EXPECT_EQ(t.UBound(1), 2);
  EXPECT_EQ(t.LBound(2), 0);
  EXPECT_EQ(t.UBound(2), 46);
  EXPECT_EQ(t(-1, 46), (trelm::UnitTableEntry{"u46", 47, "0.0"}));
  EXPECT_EQ(t(2, 39).Label, "u39");
  EXPECT_EQ(t(2, 40), trelm::UnitTableEntry{});
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(StartupDataTest, ShortLastUnitLineIsReportedAndTheNextTableRead) {
  WriteThreeSystems();
  WriteBytes("data/dll.dat", "0,\"K\",1,\"0.0\"\r\n1,\"°C\"\r\n");
  trelm::GetAvailableUnitSystems();
  trelm::SetStringsForUnits();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"File dll.dat: error 62\r\nROUTINE: SetStringsForUnits"});
  EXPECT_EQ(ProgramGlobals.UnitTable(-1, 0).Label, "K");
  EXPECT_EQ(ProgramGlobals.UnitTable(2, 46).Label, "u46");
}

TEST_F(StartupDataTest, MissingOrOverlongUnitTableStopsTheReading) {
  WriteThreeSystems();
  fs::remove(root / "data" / "Metric.dat");
  trelm::GetAvailableUnitSystems();
  trelm::SetStringsForUnits();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Error 53\r\nFile not found\r\nROUTINE: SetStringsForUnits"});
  EXPECT_EQ(ProgramGlobals.UnitTable(0, 3).Label, "u3");
  EXPECT_EQ(ProgramGlobals.UnitTable(2, 3).Label, "");  // after the missing table nothing is read

  presenter->messages.clear();
  WriteUnitTable("Metric.dat", 48);
  trelm::SetStringsForUnits();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Error 9\r\nSubscript out of range\r\nROUTINE: SetStringsForUnits"});
  EXPECT_EQ(ProgramGlobals.UnitTable(1, 46).Label, "u46");
  EXPECT_EQ(ProgramGlobals.UnitTable(2, 3).Label, "");
}

TEST_F(StartupDataTest, PrintoutLanguageIndexIsThePositionOfTheDefault) {
  struct Case {
    std::vector<std::string> pairs;
    vb::Integer index;
  };
  const Case cases[] = {
      {{"\"English\",\"steng.txt\"", "\"Deutsch\",\"stdeu.txt\"", "\"Italiano\",\"stita.txt\"", "\"Français\",\"stfra.txt\""}, 2},
      {{"\"English\",\"steng.txt\"", "\"Deutsch\",\"stdeu.txt\""}, 1},  // no pair names it: the last one
      {{}, -1},
  };
  for (const Case& c : cases) {
    WritePlain("language/prndef.txt", {"\"stita.txt\""});
    WritePlain("language/stprnlan.txt", c.pairs);
    trelm::GetPrintoutLanguage();
    EXPECT_EQ(ProgramGlobals.PrintoutLanguageName, "stita.txt");
    EXPECT_EQ(ProgramGlobals.PrintoutLanguageIndex, c.index) << c.pairs.size();
  }
  EXPECT_TRUE(presenter->messages.empty());
  fs::remove(root / "language" / "stprnlan.txt");
  ProgramGlobals.PrintoutLanguageIndex = 7;
  trelm::GetPrintoutLanguage();
  EXPECT_EQ(ProgramGlobals.PrintoutLanguageIndex, 7);
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Error 53\r\nFile not found\r\nROUTINE: GetPrintoutLanguage"});
}

TEST_F(StartupDataTest, AUnitSystemNameWithAFolderReadsNothingOutsideTheDataFolder) {
  // A unit table beside the program folder that a damaged list would reach through "..".
  WriteUnitTable("../outside.dat", 47);
  for (const char* name : {"dll.dat", "SI.dat"}) WriteUnitTable(name, 47);
  for (const char* stem : {"../outside", "..\\outside"}) {
    presenter->messages.clear();
    WritePlain("data/UnitSystems.dat", {"0,\"SI\"", std::string("1,\"") + stem + "\""});
    trelm::GetAvailableUnitSystems();
    trelm::SetStringsForUnits();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Error 52\r\nBad file name or number\r\nROUTINE: SetStringsForUnits"})
        << stem;
    EXPECT_EQ(ProgramGlobals.UnitTable(0, 3).Label, "u3");
    EXPECT_EQ(ProgramGlobals.UnitTable(1, 3).Label, "") << stem;
  }
}

TEST_F(StartupDataTest, FluidListsReadFiveFieldsWithEitherDecimalPoint) {
  // Under a locale with "," the field "0.5" still reads as 0.5.
  vb::SetDecimalSeparator(',');
  ProgramGlobals.DecimalSeparator = ",";
  ProgramGlobals.OtherSeparator = ".";
  WriteScrambled("data/b_con.dat", {"Water,46,0,0,0", "Sea water,10001,0,0,0", "Glycol,14,1,0.5,60"});
  trelm::GetFluids();
  const auto& list = ProgramGlobals.CondBrines;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1], (trelm::FluidListEntry{"Sea water", trelm::kNoFluidCode, 0, 0, 0}));
  EXPECT_EQ(list[2], (trelm::FluidListEntry{"Glycol", 14, 1, 0.5f, 60}));
  EXPECT_TRUE(ProgramGlobals.CondRefrigerants.empty());  // a missing list: empty, and no message
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(StartupDataTest, DamagedFluidLineKeepsTheLinesBeforeIt) {
  WriteScrambled("data/r_eva.dat", {"R134a,81,0,0,0", "R404A,x,0,0,0", "R407C,1004,0,0,0"});
  WriteScrambled("data/r_con.dat", {"R134a,81,0,0"});
  trelm::GetFluids();
  ASSERT_EQ(ProgramGlobals.EvapRefrigerants.size(), 1u);
  EXPECT_EQ(ProgramGlobals.EvapRefrigerants[0].Name, "R134a");
  EXPECT_TRUE(ProgramGlobals.CondRefrigerants.empty());
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"Err 9\r\nSubscript out of range\r\nROUTINE: ReadFluids",
                                                 "Err 13\r\nType mismatch\r\nROUTINE: ReadFluidsEvap"}));
}

TEST_F(StartupDataTest, CheckValuesFollowTheLineOrderWhateverTheIndex) {
  std::vector<std::string> lines;
  for (int i = 0; i < 22; ++i) lines.push_back(std::to_string(21 - i) + "," + std::to_string(i) + ".5");
  lines[3] = "3";       // no value
  lines[4] = "4,abc";   // not a number
  WriteScrambled("data/dchk.dat", lines);
  for (const char* f : {"cchk.dat", "echk.dat", "hchk.dat"}) WriteScrambled(std::string("data/") + f, {"0,1.5", "1,-999"});
  trelm::GetCheckValues();
  const auto& d = ProgramGlobals.DesupCheckValues;
  ASSERT_EQ(d.size(), 22u);
  EXPECT_FLOAT_EQ(d[0], 0.5f);
  EXPECT_FLOAT_EQ(d[21], 21.5f);
  EXPECT_EQ(d[3], 0.0f);
  EXPECT_EQ(d[4], 0.0f);
  EXPECT_EQ(ProgramGlobals.HeatPumpCheckValues, (std::vector<vb::Single>{1.5f, -999.0f}));
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(StartupDataTest, MissingDesuperheaterChecksLeaveTheOtherApplicationsFilled) {
  WriteScrambled("data/cchk.dat", {"0,3000", "1,0.5"});
  WriteScrambled("data/hchk.dat", {"0,0.000017"});
  trelm::GetCheckValues();
  EXPECT_TRUE(ProgramGlobals.DesupCheckValues.empty());
  EXPECT_EQ(ProgramGlobals.CondCheckValues, (std::vector<vb::Single>{3000.0f, 0.5f}));
  EXPECT_TRUE(ProgramGlobals.EvapCheckValues.empty());
  EXPECT_EQ(ProgramGlobals.HeatPumpCheckValues, (std::vector<vb::Single>{0.000017f}));
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"Error 53\r\nFile not found\r\nROUTINE: ReadCrptDataFile",
                                                 "Error 53\r\nFile not found\r\nROUTINE: ReadCrptDataFile"}));
}

}  // namespace
