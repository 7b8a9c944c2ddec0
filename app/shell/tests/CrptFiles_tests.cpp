// Scrambled program files: the data-scrambled reader and writer, the line-scrambled reader, the
// program information and the R&D switch, on fixtures and on the files the build wrote.
#include <gtest/gtest.h>

#include "CrptCodec.h"
#include "ShellTestSupport.h"
#include "mDataCrpt.h"
#include "mGenericUtility.h"
#include "mRWCrpt.h"

namespace {

using shelltest::ProgramFolderTest;
namespace fs = std::filesystem;
using trelm::ProgramGlobals;

// Drives the scrambled-file readers and writer against fixture files under a program folder,
// checking what they return, what the globals hold afterwards and what the message presenter
// recorded. The tests build their input with the program's own scrambling functions and current
// settings, so offset, marker and keys match those the readers use. Data files end in a marker
// line and report faults as messages, while line-scrambled files depend on two keys and report
// faults as a code. The program information and the R&D switch are line-scrambled files read into
// ProgramGlobals.
class CrptFilesTest : public ProgramFolderTest {
 protected:
  std::string Path(const std::string& relative) { return (root / relative).string(); }
  // A line-scrambled file written with the given keys.
  void WriteLineScrambled(const std::string& relative, const std::vector<std::string>& plain, const std::string& key1,
                          const std::string& key2) {
    // Each line is transformed with both keys and then ended with CR LF, so a reader given the
    // same pair gets the plain text back and one given another pair does not.
    std::string bytes;
    for (const std::string& line : trelm::CrptLineTransform(plain, key1, key2)) bytes += line + "\r\n";
    WriteBytes(relative, bytes);
  }
  // Marker, offset and keys are taken from here instead of being written out in the tests, so the
  // tests still hold when the build uses other settings.
  const trelm::ScrambleSettings& settings = trelm::CurrentScrambleSettings();
};

TEST_F(CrptFilesTest, DataFileRoundTripsAndEndsWithTheMarkerLine) {
  // Starts at a value that is neither result, so the 0 expected below must have been set by the
  // writer.
  vb::Integer failed = 1;
  trelm::WriteCrptDataFile(Path("data/x.dat"), {"a", "b"}, failed);
  EXPECT_EQ(failed, 0);
  const std::string stored = ReadBytes("data/x.dat");
  const std::vector<std::string> storedLines = trelm::SplitText(stored, "\r\n");
  ASSERT_EQ(storedLines.size(), 4u);  // three lines and the empty rest after the last CR LF
  EXPECT_NE(storedLines[0], "a");     // not readable as it stands
  // Index 2 follows the two data lines, so this is the marker line; it is scrambled with the same
  // offset as the data.
  EXPECT_EQ(trelm::CrptDataUnscramble(storedLines[2], settings.DataOffset), settings.DataMarker);

  std::vector<std::string> lines;
  trelm::ReadCrptDataFile(Path("data/x.dat"), lines, failed);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(CrptFilesTest, DataFileKeepsLatin1TextAndCommas) {
  // The lines hold commas, a negative number and characters beyond ASCII; each must come back as
  // one whole line, not split into fields.
  const std::vector<std::string> written = {"Ethylene glycol,14,1,0,60", "0,-999", "Kältemittel · 20 °C"};
  WriteScrambled("data/f.dat", written);
  std::vector<std::string> lines;
  vb::Integer failed = 0;
  trelm::ReadCrptDataFile(Path("data/f.dat"), lines, failed);
  EXPECT_EQ(lines, written);
}

TEST_F(CrptFilesTest, LinesAfterTheMarkerAreIgnored) {
  WriteScrambled("data/m.dat", {"kept"});
  // The extra line is validly scrambled and would read as "after", so only its place behind the
  // marker keeps it out of the result.
  WriteBytes("data/m.dat", ReadBytes("data/m.dat") + trelm::CrptDataScramble("after", settings.DataOffset) + "\r\n");
  std::vector<std::string> lines;
  vb::Integer failed = 0;
  trelm::ReadCrptDataFile(Path("data/m.dat"), lines, failed);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

TEST_F(CrptFilesTest, DamagedDataFilesAreReportedAndLeaveTheLinesAlone) {
  const std::string marker = trelm::CrptDataScramble(settings.DataMarker, settings.DataOffset);
  const std::string line = trelm::CrptDataScramble("x", settings.DataOffset);
  // Each fixture has one fault: two good lines with no marker, an empty line before the marker, or
  // a marker with no data before it.
  WriteBytes("data/nomarker.dat", line + "\r\n" + line + "\r\n");
  WriteBytes("data/emptyline.dat", line + "\r\n\r\n" + marker + "\r\n");
  WriteBytes("data/onlymarker.dat", marker + "\r\n");
  struct Case {
    const char* file;
    int number;
  };
  // The numbers are Visual Basic run-time errors: 53 file not found, 62 input past end of file, 5
  // invalid procedure call, 9 subscript out of range, 76 path not found. Here they only choose
  // between the "missing" and "damaged" wording expected below.
  const Case cases[] = {{"data/missing.dat", 53}, {"data/nomarker.dat", 62}, {"data/emptyline.dat", 5},
                        {"data/onlymarker.dat", 9}, {"nofolder/x.dat", 76}};
  for (const Case& c : cases) {
    presenter->messages.clear();
    // The sentinel shows that a failing read neither clears the caller's list nor leaves part of
    // the file in it.
    std::vector<std::string> lines = {"untouched"};
    vb::Integer failed = 0;
    trelm::ReadCrptDataFile(Path(c.file), lines, failed);
    EXPECT_EQ(failed, -1) << c.file;
    EXPECT_EQ(lines, std::vector<std::string>{"untouched"}) << c.file;
    ASSERT_EQ(presenter->messages.size(), 1u) << c.file;
    const auto& m = presenter->messages[0];
    EXPECT_EQ(m.title, "Warning!");
    EXPECT_EQ(m.buttons, vb::mb::Critical);
    // Named as a file of the program, with what to do; no error number, no routine.
    const std::string fault = c.number == 53 || c.number == 76 ? ") is missing, so " : ") is damaged, so ";
    // rfind with position 0 matches only at the start, so this is a prefix test: the message must
    // open with the full path.
    EXPECT_EQ(m.prompt.rfind("The program data file " + Path(c.file) + " (", 0), 0u) << m.prompt;
    EXPECT_NE(m.prompt.find(fault), std::string::npos) << m.prompt;
    EXPECT_NE(m.prompt.find("Reinstall the program (or copy an intact " + fs::path(c.file).filename().string() +
                            " into that folder) and start it again."),
              std::string::npos)
        << m.prompt;
    EXPECT_EQ(m.prompt.find("ROUTINE"), std::string::npos) << m.prompt;
  }
  EXPECT_FALSE(vb::IsOpen(1));  // every failing read closed its file
}

TEST_F(CrptFilesTest, WriterRefusesWhatCouldNotBeReadBackAndKeepsTheOldFile) {
  WriteScrambled("data/c.dat", {"0,1"});
  const std::string before = ReadBytes("data/c.dat");
  // A line beginning with the marker character would end the file early when read back.
  vb::Integer failed = 0;
  // The first line is acceptable and the second is not, which shows that one bad line refuses the
  // whole write: the stored bytes must stay those of "0,1".
  trelm::WriteCrptDataFile(Path("data/c.dat"), {"0,2", settings.DataMarker.substr(0, 1) + "x"}, failed);
  EXPECT_EQ(failed, -1);
  EXPECT_EQ(ReadBytes("data/c.dat"), before);
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt, "Error 5\r\nInvalid procedure call or argument\r\nROUTINE: WriteCrptDataFile");

  trelm::WriteCrptDataFile(Path("nofolder/c.dat"), {"0,2"}, failed);
  EXPECT_EQ(failed, -1);
  // The messages are not cleared after the first refusal, so back() picks the one for the missing
  // folder.
  EXPECT_EQ(presenter->messages.back().prompt.rfind("The file " + Path("nofolder/c.dat") + " has not been written.\r\nThe folder ", 0), 0u)
      << presenter->messages.back().prompt;
  // Neither refused write may leave a .new file beside the data file.
  EXPECT_FALSE(fs::exists(root / "data" / "c.dat.new"));
}

TEST_F(CrptFilesTest, LineFileReadsTheSameTextEveryTime) {
  const std::vector<std::string> plain = {"TRELM", "3.0.1", "2026"};
  WriteLineScrambled("data/r.dat", plain, "12345", "8");
  EXPECT_NE(ReadBytes("data/r.dat"), "TRELM\r\n3.0.1\r\n2026\r\n");
  // The second pass must give the same text as the first, so no state of the unscrambling may
  // carry over from one read to the next.
  for (int read = 0; read < 2; ++read) {
    std::vector<std::string> lines;
    // Filled beforehand so that the empty code, which means success, must come from the reader.
    std::string code = "x";
    trelm::ReadCrptLineFile(Path("data/r.dat"), "12345", "8", lines, code);
    EXPECT_EQ(code, "");
    EXPECT_EQ(lines, plain);
  }
  // Other keys give other text.
  std::vector<std::string> lines;
  std::string code;
  // Only the first key differs, which is enough to change the text.
  trelm::ReadCrptLineFile(Path("data/r.dat"), "54321", "8", lines, code);
  EXPECT_NE(lines, plain);
}

TEST_F(CrptFilesTest, LineFileErrorsBecomeMessageCodesWithoutMessages) {
  WriteBytes("data/empty.dat", "");
  struct Case {
    const char* file;
    const char* code;
  };
  // The code is "ME" and the error number in two digits, so error 9 for the empty file becomes
  // ME09. Unlike the data-file reader, this one leaves showing a message to its caller.
  for (const Case& c : {Case{"data/missing.dat", "ME53"}, Case{"nofolder/x.dat", "ME76"}, Case{"data/empty.dat", "ME09"}}) {
    std::vector<std::string> lines;
    std::string code;
    trelm::ReadCrptLineFile(Path(c.file), "12345", "8", lines, code);
    EXPECT_EQ(code, c.code) << c.file;
  }
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(CrptFilesTest, BuildWrittenProgramInformationReads) {
  // Must come before GetPgmInfo, which reads the files from the program folder.
  CopyAssembledProgramFolder();
  trelm::GetPgmInfo();
  EXPECT_EQ(ProgramGlobals.PgmName, "TRELM");
  EXPECT_EQ(ProgramGlobals.PgmVersion, "3.0.1");
  EXPECT_EQ(ProgramGlobals.PgmDate, "2026");
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(CrptFilesTest, MissingProgramInformationIsNamedWithWhatToDoAndGivesTheDefaults) {
  trelm::GetPgmInfo();
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt,
            "The program data file " + Path("data/trelm_rel.dat") +
                " (program name and version) is missing, so no job file can be saved or opened.\r\n"
                "Reinstall the program (or copy an intact trelm_rel.dat into that folder) and start it again.");
  EXPECT_EQ(presenter->messages[0].title, "Warning!");
  EXPECT_EQ(presenter->messages[0].buttons, vb::mb::Critical);
  EXPECT_EQ(ProgramGlobals.PgmName + " " + ProgramGlobals.PgmVersion, "PGM XXX VER XXX");
  // The default date is not a fixed text, so it is checked as four characters and a year no
  // earlier than 2024.
  EXPECT_EQ(ProgramGlobals.PgmDate.size(), 4u);
  EXPECT_GE(std::stoi(ProgramGlobals.PgmDate), 2024);
}

// Program information that is not three lines of name, version and year, or whose version the
// version list does not hold, is refused whole.
TEST_F(CrptFilesTest, ShortOrUnlistedProgramInformationIsRefusedWhole) {
  // The list holds only 3.0.1, so the third case below, with 3.0.2, is well formed but unlisted.
  WritePlain("data/version.dat", {"3.0.1;2026"});
  struct Case {
    std::vector<std::string> lines;
    const char* file;
    const char* detail;
  };
  // The first two cases blame trelm_rel.dat itself, and the third blames version.dat. "20x6" has
  // the length of a year but is not a number. The last detail has no closing bracket because only
  // the start of that text is compared.
  const Case cases[] = {
      {{"TRELM"}, "trelm_rel.dat", "(it has 1 lines, not 3)"},
      {{"TRELM", "3.0.1", "20x6"}, "trelm_rel.dat", "(line 3 is no year)"},
      {{"TRELM", "3.0.2", "2026"}, "version.dat", "(it does not list this program's version 3.0.2 of 2026"},
  };
  for (const Case& c : cases) {
    presenter->messages.clear();
    // GetPgmInfo takes no keys, so the fixture must be written with the program information keys
    // from the settings.
    WriteLineScrambled("data/trelm_rel.dat", c.lines, settings.ProgramInfoKey1, settings.ProgramInfoKey2);
    trelm::GetPgmInfo();
    ASSERT_EQ(presenter->messages.size(), 1u) << c.detail;
    EXPECT_NE(presenter->messages[0].prompt.find(Path(std::string("data/") + c.file)), std::string::npos);
    EXPECT_NE(presenter->messages[0].prompt.find(c.detail), std::string::npos) << presenter->messages[0].prompt;
  }
  // Sees the globals as the last case left them, so the unlisted version must stay the last entry
  // of the table.
  EXPECT_EQ(ProgramGlobals.PgmName, "TRELM") << "a version the list lacks: the list is the damaged file";
  presenter->messages.clear();
  // A correct file after three refusals must be accepted without a message: an earlier refusal
  // does not stick.
  WriteLineScrambled("data/trelm_rel.dat", {"TRELM", "3.0.1", "2026"}, settings.ProgramInfoKey1, settings.ProgramInfoKey2);
  trelm::GetPgmInfo();
  EXPECT_TRUE(presenter->messages.empty());
  EXPECT_EQ(ProgramGlobals.PgmVersion, "3.0.1");
}

TEST_F(CrptFilesTest, RDModeNeedsTheSwitchFileAndTheAnswer) {
  // Without a switch: no question, no message.
  trelm::GetVersionType();
  EXPECT_FALSE(ProgramGlobals.RDVersion);
  EXPECT_TRUE(presenter->questions.empty());

  // A switch with another word: still no question.
  WriteLineScrambled("data/trelm_rd.dat", {"NOTTHIS"}, settings.RDSwitchKey1, settings.RDSwitchKey2);
  trelm::GetVersionType();
  EXPECT_FALSE(ProgramGlobals.RDVersion);
  EXPECT_TRUE(presenter->questions.empty());

  // The switch the build writes, with the default answer, then "0", then an answer that is no number.
  fs::copy_file(fs::path(TRELM_TEST_BIN_DIR).parent_path() / "rdswitch" / "trelm_rd.dat", root / "data" / "trelm_rd.dat",
                fs::copy_options::overwrite_existing);
  // No answer is queued yet, so the question gets its default, which turns the R&D mode on.
  trelm::GetVersionType();
  EXPECT_TRUE(ProgramGlobals.RDVersion);
  ASSERT_EQ(presenter->questions.size(), 1u);
  EXPECT_EQ(presenter->questions[0], "R&D Version (0=NO ; 1=YES)?");

  presenter->answers = {"0"};
  trelm::GetVersionType();
  // The mode was on after the previous call, so this also shows that a new call resets it.
  EXPECT_FALSE(ProgramGlobals.RDVersion);

  presenter->answers = {""};
  trelm::GetVersionType();
  EXPECT_FALSE(ProgramGlobals.RDVersion);
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt, "Error 13\r\nType mismatch\r\nROUTINE: GetVersionType");
}

TEST_F(CrptFilesTest, SettingsComeFromTheEnvironmentWhenValid) {
  ::setenv("TRELM_DATA_OFFSET", "9", 1);
  ::setenv("TRELM_RD_ACCESS_WORD", "short", 1);
  std::vector<std::string> problems;
  // The variables are removed right after this call and before the checks, so a failing assertion
  // cannot leave them set for later tests in the process.
  const trelm::ScrambleSettings s = trelm::ScrambleSettingsFromEnvironment(&problems);
  ::unsetenv("TRELM_DATA_OFFSET");
  ::unsetenv("TRELM_RD_ACCESS_WORD");
  EXPECT_EQ(s.DataOffset, 9);
  // A refused value falls back to the built-in default and adds one problem naming its variable;
  // the valid offset beside it is still taken.
  EXPECT_EQ(s.RDAccessWord, trelm::ScrambleSettings{}.RDAccessWord);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("TRELM_RD_ACCESS_WORD"), std::string::npos);
}

}  // namespace
