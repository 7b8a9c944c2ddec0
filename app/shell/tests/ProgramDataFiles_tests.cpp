// The program's own data files damaged at start, on copies of the assembled program folder: every
// file that the start reads, missing, empty, cut, overwritten with random bytes or with four bytes
// flipped. Each is named in one message with what to do, in words (no error number, no routine),
// the windows that need it are refused, and no file of the folder is written over.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "mCheckValueFile.h"
#include "mDatabase.h"
#include "mGenericUtility.h"
#include "mInitSession.h"
#include "mProgramDataFile.h"
#include "mRWCrpt.h"
#include "mRunLog.h"
#include "shell/ProgramGlobals.h"

namespace {

using shelltest::ProgramFolderTest;
namespace fs = std::filesystem;
using trelm::ProgramGlobals;

enum class Damage { Missing, Empty, Cut, Random, Flipped };
const char* Name(Damage d) {
  switch (d) {
    case Damage::Missing: return "missing";
    case Damage::Empty: return "empty";
    case Damage::Cut: return "cut";
    case Damage::Random: return "random bytes";
    case Damage::Flipped: return "four flipped bytes";
  }
  return "";
}

// Texts of the run time and the program's internals that a message in words never holds.
const char* const kInternal[] = {"Error ",           "Err ",           "ROUTINE",
                                 "FORM:",            "ReadCrptDataFile", "GetPgmInfo",
                                 "SetStringsForUnits", "GetAvailableUnitSystems", "ReadFluids",
                                 "GetPrintoutLanguage", "OpenDBConnection", "GetTubeMaterials_C",
                                 "Unexpected",       "PGM XXX",        "-2147"};

class ProgramDataFilesTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    if (!fs::exists(fs::path(TRELM_PROGRAM_DIR) / "data" / "stgen.db")) GTEST_SKIP() << "no assembled program folder";
  }
  void TearDown() override {
    trelm::CloseDatabaseConnection();
    trelm::OpenCloseLogFile("close");
    trelm::SetProgramFolder({});
    ProgramFolderTest::TearDown();
  }

  void FreshFolder() {
    fs::remove_all(root / "data");
    fs::remove_all(root / "language");
    CopyAssembledProgramFolder();
  }

  void Apply(const std::string& relative, Damage damage, unsigned seed) {
    const fs::path file = root / relative;
    std::string bytes = ReadBytes(relative);
    ASSERT_GT(bytes.size(), 0u) << relative;
    std::mt19937 random(seed);
    switch (damage) {
      case Damage::Missing: fs::remove(file); return;
      case Damage::Empty: bytes.clear(); break;
      case Damage::Cut: {
        // Inside a line: a file cut right after a line break is a shorter file of whole lines.
        size_t at = bytes.size() / 2;
        while (at > 1 && (bytes[at - 1] == '\n' || bytes[at - 1] == '\r')) --at;
        bytes.resize(at);
        break;
      }
      case Damage::Random:
        for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
        break;
      case Damage::Flipped:
        for (int k = 0; k < 4; ++k) bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
        break;
    }
    WriteBytes(relative, bytes);
  }

  std::map<std::string, std::string> FolderBytes() {
    std::map<std::string, std::string> all;
    for (const char* sub : {"data", "language"})
      for (const auto& e : fs::recursive_directory_iterator(root / sub))
        if (e.is_regular_file()) all[fs::relative(e.path(), root).string()] = ReadBytes(fs::relative(e.path(), root).string());
    return all;
  }

  // The start as the splash and the main window run it: the program information, the session, the
  // product database.
  void Start() {
    presenter->messages.clear();
    ProgramGlobals = trelm::ProgramGlobalsData{};
    trelm::SetProgramFolder(root);
    trelm::GetExePath();
    trelm::GetPgmInfo();
    trelm::InitSession();
    trelm::OpenStartUpConnection("");
    trelm::CloseDatabaseConnection();
    trelm::OpenCloseLogFile("close");
  }
};

TEST_F(ProgramDataFilesTest, AnIntactFolderStartsWithoutAMessage) {
  FreshFolder();
  Start();
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_TRUE(trelm::RefusedProgramDataFiles().empty());
  EXPECT_FALSE(trelm::RefusedForDataFiles({"data/cchk.dat", "data/r_con.dat", "data/echk.dat"}));
  EXPECT_EQ(ProgramGlobals.PgmName, "TRELM");
}

TEST_F(ProgramDataFilesTest, EveryFileDamagedAtStartIsNamedOnceWithWhatToDo) {
  unsigned seed = 1;
  // Every file the start reads: each damage draws its bytes from the next seed, so that the files' order
  // fixes the seeds.
  for (const shelltest::StartDataFile& f : shelltest::kStartDataFiles) {
    for (Damage damage : {Damage::Missing, Damage::Empty, Damage::Cut, Damage::Random, Damage::Flipped}) {
      const std::string name = fs::path(f.relative).filename().string();
      SCOPED_TRACE(std::string(f.relative) + ", " + Name(damage));
      FreshFolder();
      Apply(f.relative, damage, ++seed);
      const auto before = FolderBytes();
      Start();
      const std::vector<std::string> prompts = Prompts();
      // Four flipped bytes can leave a file that still reads as one the program wrote (a digit for
      // another in a tolerance): then nothing is said, and what was read passed every check.
      // A settings file of one digit cut before its line break still holds its whole value.
      if (f.setting && damage == Damage::Cut && prompts.empty()) continue;
      if (damage == Damage::Flipped && prompts.empty()) {
        EXPECT_TRUE(trelm::RefusedProgramDataFiles().empty());
        continue;
      }
      ASSERT_EQ(prompts.size(), 1u) << (prompts.empty() ? std::string("no message") : prompts[0] + " | " + prompts.back());
      const std::string& text = prompts[0];
      EXPECT_NE(text.find(name), std::string::npos) << text;
      for (const char* internal : kInternal) EXPECT_EQ(text.find(internal), std::string::npos) << internal << ": " << text;
      if (f.setting) {
        EXPECT_EQ(text.rfind("The settings file " + name, 0), 0u) << text;
      } else {
        EXPECT_NE(text.find("The program data file " + (root / f.relative).string()), std::string::npos) << text;
        EXPECT_NE(text.find("Reinstall the program (or copy an intact " + name + " into that folder)"), std::string::npos)
            << text;
        if (damage == Damage::Missing) { EXPECT_NE(text.find(") is missing, so "), std::string::npos) << text; }
        if (damage == Damage::Empty) { EXPECT_NE(text.find(") is empty, so "), std::string::npos) << text; }
        EXPECT_TRUE(trelm::IsRefusedProgramDataFile((root / f.relative).string()));
        EXPECT_EQ(trelm::RefusedProgramDataFiles().size(), 1u);
      }
      // Nothing is written over at start: the damaged file and every other stay as they were.
      EXPECT_EQ(FolderBytes(), before);
    }
  }
}

// A window that needs a refused file does not open; the others do, unless the file is one every
// window needs (the unit tables).
TEST_F(ProgramDataFilesTest, OnlyTheWindowsThatNeedARefusedFileAreRefused) {
  struct Case {
    const char* damaged;
    std::vector<std::string> refused, opened;
  };
  const Case cases[] = {
      {"data/cchk.dat", {"data/cchk.dat"}, {"data/echk.dat", "data/dchk.dat"}},
      {"data/r_eva.dat", {"data/r_eva.dat"}, {"data/cchk.dat", "data/dchk.dat"}},
      {"data/SI.dat", {"data/cchk.dat", "data/echk.dat", "data/dchk.dat", "data/b_con.dat"}, {}},
      {"data/dll.dat", {"data/cchk.dat", "data/echk.dat"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damaged);
    FreshFolder();
    Apply(c.damaged, Damage::Missing, 0);
    Start();
    ASSERT_EQ(Prompts().size(), 1u);
    for (const std::string& file : c.refused) {
      presenter->messages.clear();
      EXPECT_TRUE(trelm::RefusedForDataFiles({file})) << file;
      ASSERT_EQ(Prompts().size(), 1u) << "the window says why it does not open";
      EXPECT_NE(Prompts()[0].find(fs::path(c.damaged).filename().string()), std::string::npos);
    }
    presenter->messages.clear();
    for (const std::string& file : c.opened) EXPECT_FALSE(trelm::RefusedForDataFiles({file})) << file;
    EXPECT_TRUE(Prompts().empty());
  }
}

// A unit table the start accepts converts every quantity between every unit system and shows every
// value without a message; one it cannot convert with (a temperature unit that names no scale) is
// refused at start, and then every window with it. Each unit file with its temperature label
// damaged, and with bytes flipped at many places.
TEST_F(ProgramDataFilesTest, AUnitTableTheStartAcceptsConvertsEveryQuantityWithoutAMessage) {
  const char* const unitFiles[] = {"data/dll.dat", "data/SI.dat", "data/Metric.dat", "data/US.dat", "data/UnitSystems.dat"};
  // Every quantity of every system into every other and back, and shown: the messages it gives.
  const auto conversionMessages = [&] {
    presenter->messages.clear();
    const auto last = static_cast<vb::Integer>(ProgramGlobals.UnitSystems.size()) - 1;
    for (vb::Integer from = -1; from <= last; ++from)
      for (vb::Integer to = -1; to <= last; ++to)
        for (vb::Integer q = 0; q <= trelm::UnitQuantity::kLast; ++q) {
          vb::Integer flag = 0;
          const vb::Single v = trelm::UnitCoversion(12.5f, from, to, q, flag);
          trelm::FormatForDisplay(v, ProgramGlobals.UnitTable(to, q).DisplayFormat);
          EXPECT_EQ(flag, 0) << from << " " << to << " " << q;
        }
    return Prompts();
  };
  // The temperature label replaced by one that names no scale.
  for (const char* relative : {"data/dll.dat", "data/SI.dat", "data/Metric.dat", "data/US.dat"}) {
    for (const char* label : {"\"\xb0X\"", "\"deg\"", "\"\xb0\""}) {
      SCOPED_TRACE(std::string(relative) + " " + label);
      FreshFolder();
      std::string bytes = ReadBytes(relative);
      const size_t line = bytes.find("\n1,");
      ASSERT_NE(line, std::string::npos);
      const size_t start = line + 3, end = bytes.find(',', start);
      bytes.replace(start, end - start, label);
      WriteBytes(relative, bytes);
      Start();
      ASSERT_EQ(Prompts().size(), 1u) << (Prompts().empty() ? std::string("no message") : Prompts().back());
      EXPECT_NE(Prompts()[0].find(fs::path(relative).filename().string() + " ("), std::string::npos) << Prompts()[0];
      EXPECT_NE(Prompts()[0].find("(line 2 has no temperature unit"), std::string::npos) << Prompts()[0];
      presenter->messages.clear();
      EXPECT_TRUE(trelm::RefusedForDataFiles({"data/cchk.dat"})) << "every window needs the unit tables";
    }
  }
  // Bytes flipped: what the start says nothing about converts.
  unsigned seed = 100;
  for (const char* relative : unitFiles) {
    for (int n = 0; n < 40; ++n) {
      SCOPED_TRACE(std::string(relative) + " seed " + std::to_string(seed + 1));
      FreshFolder();
      Apply(relative, Damage::Flipped, ++seed);
      Start();
      if (!Prompts().empty() || !trelm::RefusedProgramDataFiles().empty()) continue;  // named at start
      EXPECT_EQ(conversionMessages(), std::vector<std::string>{});
    }
  }
}

// A check-value file read at start goes through the editor's checks: a value beyond its box's range,
// a minimum above its maximum, values no rating can meet together, a value that is no number, a
// file too short.
TEST_F(ProgramDataFilesTest, CheckValueFilesAreJudgedByTheEditorsRules) {
  struct Case {
    const char* file;
    int line;  // from 0; -1: the file is cut to 10 lines
    const char* value;
    const char* detail;
  };
  const Case cases[] = {
      {"cchk.dat", 6, "1E+30", "\"Max internal fouling * 10000 (m2K/W)\" (line 7) is not"},
      {"cchk.dat", 8, "10", "\"Min dew condensing temp. (\u00B0C)\" is above \"Max dew condensing temp. (\u00B0C)\""},
      {"cchk.dat", 11, "abc", "line 12 holds no number"},
      {"cchk.dat", -1, "", "it has 10 lines, not 22"},
      {"echk.dat", 7, "-6.25", "\"Max vapor velocity inside tubes (m/s)\" (line 8) is not"},
      {"echk.dat", 5, "2.5", "\"N. intervals to calc. mean alfaI\" (line 6) is not"},
      {"hchk.dat", 10, "70", "\"Min dew cond. temperature (\u00B0C)\" is above \"Max dew cond. temperature (\u00B0C)\""},
      // Each in its range, together beyond any rating: no vapour inlet above the lowest dew temperature.
      {"cchk.dat", 10, "0", "\"Max inlet vapor temperature (\u00B0C)\" (line 11, 0) is below \"Min dew condensing temp. "
                            "(\u00B0C)\" (line 8, 20): the vapour enters at its dew temperature or above it"},
      {"hchk.dat", 13, "15", "\"Max inlet vapor temp. (\u00B0C)\" (line 14, 15) is below \"Min dew cond. temperature "
                             "(\u00B0C)\" (line 11, 20)"},
      {"dchk.dat", 3, "1e39", "line 4 holds no number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.value);
    FreshFolder();
    std::vector<std::string> lines;
    vb::Integer failed = 0;
    const std::string path = (root / "data" / c.file).string();
    trelm::ReadCrptDataFile(path, lines, failed);
    ASSERT_EQ(failed, 0);
    if (c.line < 0) lines.resize(10);
    else lines[static_cast<size_t>(c.line)] = std::to_string(c.line) + "," + c.value;
    WriteScrambled(std::string("data/") + c.file, lines);
    const std::string bytes = ReadBytes(std::string("data/") + c.file);
    Start();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_NE(Prompts()[0].find("The program data file " + path + " ("), std::string::npos) << Prompts()[0];
    EXPECT_NE(Prompts()[0].find(c.detail), std::string::npos) << Prompts()[0];
    EXPECT_EQ(ReadBytes(std::string("data/") + c.file), bytes);
  }
  // Nothing of a refused file reaches the program's values.
  EXPECT_TRUE(ProgramGlobals.DesupCheckValues.empty());
  EXPECT_FALSE(ProgramGlobals.CondCheckValues.empty());
}

}  // namespace
