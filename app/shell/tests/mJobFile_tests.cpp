// The job files' line kinds, heading check and whole-file replacement.
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "mJobFile.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace {

using shelltest::fs::path;
using trelm::ProgramGlobals;

class JobFile : public shelltest::ProgramFolderTest {
 protected:
  // The three globals make up the heading TRELM/3.0.1/2026, and version.dat has to list the same
  // version and date; without that line a file written by a test would be refused as another
  // version when read back.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    ProgramGlobals.PgmName = "TRELM";
    ProgramGlobals.PgmVersion = "3.0.1";
    ProgramGlobals.PgmDate = "2026";
    WritePlain("data/version.dat", {"3.0.1;2026"});
    file = (root / "duty.cal").string();
  }
  // The conversion library and the two globals hold separators of their own, so they are switched
  // together. Nothing here switches back, which is why the locale loop takes the point first.
  void UseDecimalComma() {
    vb::SetDecimalSeparator(',');
    ProgramGlobals.DecimalSeparator = ",";
    ProgramGlobals.OtherSeparator = ".";
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    const std::string bytes = ReadBytes("duty.cal");
    size_t start = 0;
    // Collects the text before each CR LF. A last piece without a line end is not collected but
    // leaves start short of the size: for a, CR, LF, b it stops at 3 of 4 bytes, and the check
    // below fails.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
    return lines;
  }
  std::string file;
};

TEST_F(JobFile, EveryLineKindIsWrittenInItsFormAndReadsBackInAnyLocale) {
  trelm::OtherFluidData fluid;
  fluid.InUse = -1;
  fluid.Name = "Glycol, 30 %";  // a comma in a text line
  fluid.Density = 1050;
  fluid.SpecificHeat = 3600.5f;
  fluid.Conductivity = 0.45f;
  fluid.Viscosity = 0.004f;
  fluid.FreezingPoint = -1000;
  for (const char separator : {'.', ','}) {
    SCOPED_TRACE(separator);
    if (separator == ',') UseDecimalComma();
    trelm::WriteJobFile(file, "Desup", [&](trelm::JobFileWriter& out) {
      out.Text("-- ALL --");
      // Whole numbers keep a place for the sign in front and a blank behind, as in " 1 " and "-1
      // "; Number writes neither, so 2.5 stands bare.
      out.Integer(1);
      out.Integer(-1);
      out.Integer(0);
      out.Number(4.3E-05f);
      out.Number(2.5f);
      // False stands for an empty box: the line is left empty and the 7 is dropped. The line
      // itself must still be written, since lines are told apart by their position alone.
      out.OptionalNumber(false, 7);
      out.OptionalNumber(true, 1e6f);
      out.TypedNumber(separator == ',' ? "12,5" : "12.5");
      // An empty box becomes the whole number -1 here, unlike the empty line of OptionalNumber.
      // The reader below takes it back with Integer, and the filled box with Single.
      out.BoxNumberOrNone("");
      out.BoxNumberOrNone(separator == ',' ? "70,711" : "70.711");
      out.OtherFluid(fluid);
    });
    const std::vector<std::string> expected = {"TRELM/3.0.1/2026", "Desup", "-- ALL --", " 1 ", "-1 ", " 0 ",
                                               "4.3E-05", "2.5", "", "1000000", "12.5", "-1 ", "70.711",
                                               "-1 ", "Glycol, 30 %", "1050", "3600.5", "0.45", "0.004", "-1000"};
    EXPECT_EQ(Lines(), expected) << "numbers are written with a point whatever the locale";

    std::optional<trelm::OtherFluidData> read;
    // Lines carry no names, so the body has to read the same kinds in the same order as they were
    // written. The two heading lines are already taken when it starts, so -- ALL -- comes first.
    const auto refusal = trelm::ReadJobFile(file, "DESUP", [&](trelm::JobFileReader& in) {
      EXPECT_EQ(in.Text(), "-- ALL --");
      EXPECT_EQ(in.Integer(), 1);
      EXPECT_EQ(in.Integer(), -1);
      EXPECT_EQ(in.Integer(), 0);
      EXPECT_FLOAT_EQ(in.Single(), 4.3E-05f);
      EXPECT_EQ(in.NumberText(), std::string("2") + separator + "5") << "as the boxes show numbers";
      EXPECT_FALSE(in.OptionalNumber().has_value()) << "an empty line is an empty box";
      EXPECT_EQ(in.OptionalNumber(), std::optional<vb::Single>(1e6f));
      EXPECT_FLOAT_EQ(in.Single(), 12.5f);
      EXPECT_EQ(in.Integer(), -1);
      EXPECT_FLOAT_EQ(in.Single(), 70.711f);
      read = in.OtherFluid();
    });
    EXPECT_EQ(refusal, trelm::JobFileRefusal::None) << "the tag's letter case does not count";
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Name, "Glycol, 30 %") << "a text line is read whole";
    EXPECT_TRUE(read->InUse);
    EXPECT_FLOAT_EQ(read->SpecificHeat, 3600.5f);
    EXPECT_FLOAT_EQ(read->Viscosity, 0.004f);
    EXPECT_FLOAT_EQ(read->FreezingPoint, -1000);
  }
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(JobFile, AFileOfAnotherVersionOrFormIsRefusedBeforeItsBodyAndBadLinesAreErrors) {
  struct Case {
    std::vector<std::string> lines;
    trelm::JobFileRefusal refusal;
  };
  const Case cases[] = {
      {{"TRELM/3.0.1/2026", "desup"}, trelm::JobFileRefusal::None},
      {{"TRELM/3.0.1/2026", "CondOut"}, trelm::JobFileRefusal::OtherApplication},
      {{"TRELM/2.9/2020", "Desup"}, trelm::JobFileRefusal::OtherVersion},
      {{"OTHER/3.0.1/2026", "Desup"}, trelm::JobFileRefusal::OtherVersion},
      // A first line that is no heading at all: a file of the data folder, a text, a number.
      {{")%,)))", "*%)'."}, trelm::JobFileRefusal::NotAJobFile},
      {{"# Unit table of the unit system SI", "Desup"}, trelm::JobFileRefusal::NotAJobFile},
      {{"", "Desup"}, trelm::JobFileRefusal::NotAJobFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0] + " " + c.lines[1]);
    WritePlain("duty.cal", c.lines);
    // The flag shows that the body does not run on a refusal, so code that fills a form from
    // inside the body has changed nothing by then.
    bool bodyRead = false;
    std::string refused;
    EXPECT_EQ(trelm::ReadJobFile(file, "Desup", [&](trelm::JobFileReader&) { bodyRead = true; }, &refused), c.refusal);
    EXPECT_EQ(bodyRead, c.refusal == trelm::JobFileRefusal::None);
    if (c.refusal == trelm::JobFileRefusal::None) continue;
    // The message says which line of which file holds what, and that nothing was imported.
    const size_t line = c.refusal == trelm::JobFileRefusal::OtherApplication ? 1 : 0;
    EXPECT_EQ(refused, c.lines[line]);
    const std::string text = trelm::JobFileRefusalText(c.refusal, "duty.cal", refused);
    EXPECT_NE(text.find("ine " + std::to_string(line + 1) + " "), std::string::npos) << text;
    EXPECT_NE(text.find("duty.cal"), std::string::npos) << text;
    EXPECT_NE(text.find("\"" + c.lines[line] + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("Nothing has been imported"), std::string::npos) << text;
  }
  EXPECT_EQ(trelm::JobFileRefusalText(trelm::JobFileRefusal::NotAJobFile, "cchk.dat", ")%,)))"),
            "The file cchk.dat is not a job file: line 1 holds \")%,)))\" where a job file names the program, its "
            "version and date (TRELM/3.0.1/2026).\r\nNothing has been imported: the entries stay as they were.");
  // Called without a file name and a refused line, the function falls back to a short text that
  // names neither.
  EXPECT_EQ(trelm::JobFileRefusalText(trelm::JobFileRefusal::OtherApplication),
            "The imported file is not compatible with the current application!");
  EXPECT_EQ(trelm::JobFileRefusalText(trelm::JobFileRefusal::OtherVersion),
            "The imported file is not compatible with the current program version!");

  // A file that ends early, and a text where a number belongs.
  WritePlain("duty.cal", {"TRELM/3.0.1/2026", "Desup", "abc"});
  // Turns the outcome of a read into a number: that of the error raised, or 0 when the body ran
  // through. 13 is VB's type mismatch and 62 its input past the end of the file.
  auto errorOf = [&](const std::function<void(trelm::JobFileReader&)>& body) {
    try {
      trelm::ReadJobFile(file, "Desup", body);
    } catch (const vb::Error& e) {
      return e.Number();
    }
    return 0;
  };
  EXPECT_EQ(errorOf([](trelm::JobFileReader& in) { in.Single(); }), 13);
  EXPECT_EQ(errorOf([](trelm::JobFileReader& in) { in.Text(), in.Text(); }), 62);
  EXPECT_EQ(errorOf([](trelm::JobFileReader& in) { in.Text(); }), 0);
  EXPECT_EQ(errorOf([](trelm::JobFileReader& in) { in.Text(); }), 0) << "a refused or failed read leaves no file open";
}

// A damaged file says where it is damaged and what belongs there, for every line kind; the message
// is shown as the user's own notice (no error number, no routine).
TEST_F(JobFile, ADamagedFileNamesTheLineAndWhatItShouldHold) {
  // The cases hold just the middle of each message. The file is named without its folder here,
  // unlike the full path in the message for a file that cannot be read.
  const std::string head = "The file duty.cal cannot be imported: ";
  const std::string tail = "\r\nNothing has been imported: the entries stay as they were.";
  struct Case {
    std::vector<std::string> lines;
    std::function<void(trelm::JobFileReader&)> body;
    int number;
    std::string message;
  };
  const auto numbers = [](trelm::JobFileReader& in) {
    in.Integer();
    in.Single();
    in.OptionalNumber();
  };
  const std::vector<Case> cases = {
      {{}, numbers, 62, "it is empty."},
      {{"TRELM/3.0.1/2026"}, numbers, 62,
       "it ends after line 1, where line 2 should hold the name of the form the file is for."},
      {{"TRELM/3.0.1/2026", "Desup"}, numbers, 62,
       "it ends after line 2, where line 3 should hold a whole number from -32768 to 32767."},
      {{"TRELM/3.0.1/2026", "Desup", "yes"}, numbers, 13,
       "line 3 should hold a whole number from -32768 to 32767, but it holds \"yes\"."},
      {{"TRELM/3.0.1/2026", "Desup", "99999"}, numbers, 6,
       "line 3 should hold a whole number from -32768 to 32767, but it holds \"99999\"."},
      {{"TRELM/3.0.1/2026", "Desup", " 1 ", "4x"}, numbers, 13, "line 4 should hold a number, but it holds \"4x\"."},
      {{"TRELM/3.0.1/2026", "Desup", " 1 ", "1E39"}, numbers, 6, "line 4 should hold a number, but it holds \"1E39\"."},
      {{"TRELM/3.0.1/2026", "Desup", " 1 ", "2.5", "abc"}, numbers, 13,
       "line 5 should hold a number or nothing, but it holds \"abc\"."},
      {{"TRELM/3.0.1/2026", "Desup", "MJX"}, [](trelm::JobFileReader& in) { in.Text(), in.Text(); }, 62,
       "it ends after line 3, where line 4 should hold a text."},
      {{"TRELM/3.0.1/2026", "Desup", "R12"},
       [](trelm::JobFileReader& in) {
         std::string brine, ref;
         vb::Single b, r;
         std::optional<trelm::OtherFluidData> other;
         in.FluidCodes(brine, b, other, ref, r);
       },
       13, "line 3 should hold a secondary-fluid code, but it holds \"R12\"."},
      // A user-defined fluid in use whose value its dialog would refuse; one not in use is kept as written.
      {{"TRELM/3.0.1/2026", "Desup", "-1 ", "Glycol", "1050", "-999", "0.45", "0.004", "-1000"},
       [](trelm::JobFileReader& in) { in.OtherFluid(); }, 380,
       "line 6 should hold a value of the user-defined fluid above 0 to 5000, but it holds \"-999\"."},
      {{"TRELM/3.0.1/2026", "Desup", "-1 ", "Glycol", "1050", "3600", "0.45", "0.004", "-60"},
       [](trelm::JobFileReader& in) { in.OtherFluid(); }, 380,
       "line 9 should hold a value of the user-defined fluid from -50 to 50 (or -1000, not given), but it holds \"-60\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    WritePlain("duty.cal", c.lines);
    try {
      trelm::ReadJobFile(file, "Desup", c.body);
      ADD_FAILURE() << "the file is read";
    } catch (const trelm::JobFileDamage& e) {
      EXPECT_EQ(e.Number(), c.number);
      EXPECT_EQ(e.Description(), head + c.message + tail);
      // Emptied so that the one message counted below comes from ShowImportFailure and not from an
      // earlier case.
      presenter->messages.clear();
      trelm::ShowImportFailure(e);
      ASSERT_EQ(presenter->messages.size(), 1u);
      EXPECT_EQ(presenter->messages[0].prompt, e.Description());
      EXPECT_EQ(presenter->messages[0].title, "Warning!");
    }
  }
  // With 0 as the in-use mark, an empty name and zeros are read without an error, though a
  // specific heat of 0 would be refused for a fluid in use.
  WritePlain("duty.cal", {"TRELM/3.0.1/2026", "Desup", " 0 ", "", "0", "0", "0", "0", "0"});
  EXPECT_NO_THROW(trelm::ReadJobFile(file, "Desup", [](trelm::JobFileReader& in) { in.OtherFluid(); }));
  // Any other failure keeps its number and the routine.
  presenter->messages.clear();
  trelm::ShowImportFailure(vb::Error(53));
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt.rfind("Error 53", 0), 0u);
  EXPECT_NE(presenter->messages[0].prompt.find("ROUTINE: ImportFromFile"), std::string::npos);
}

// A path that is no readable file says which file and what is wrong with it, in words: missing,
// a folder, a pipe (never waited on), a device, a file that cannot be read, a file larger than a job
// file is (refused from its size, before it is loaded).
TEST_F(JobFile, AFileThatCannotBeReadIsNamedWithWhatIsWrongAndNeverWaitedFor) {
  shelltest::fs::create_directories(root / "folder.cal");
  // Opening a pipe for reading normally waits until someone opens it for writing, and no one does
  // here, so a reader that opened it before looking at its kind would hang the test.
  ASSERT_EQ(::mkfifo((root / "pipe.cal").c_str(), 0600), 0);
  // The link is followed: the message speaks of the device it points to.
  shelltest::fs::create_symlink("/dev/null", root / "device.cal");
  WritePlain("huge.cal", {"TRELM/3.0.1/2026", "Desup"});
  // The file grows to 1 GiB behind a valid heading, so its size is what makes the read refuse it.
  shelltest::fs::resize_file(root / "huge.cal", std::uintmax_t{1} << 30);
  WritePlain("locked.cal", {"TRELM/3.0.1/2026", "Desup"});
  shelltest::fs::permissions(root / "locked.cal", shelltest::fs::perms::none);
  const bool rootUser = ::geteuid() == 0;  // reads every file whatever its permissions
  struct Case {
    path file;
    std::string reason;
  };
  for (const Case& c : {Case{root / "missing.cal", "it does not exist."},
                        Case{root / "folder.cal", "it is a folder, not a file."},
                        Case{root / "pipe.cal", "it is a pipe, not a file."},
                        Case{root / "device.cal", "it is a device, not a file."},
                        Case{root / "huge.cal", "it is larger than 1 MB, the most this program reads as a job file."},
                        Case{root / "locked.cal", "it cannot be read (no permission to read it, or it is in use)."}}) {
    SCOPED_TRACE(c.file.string());
    if (rootUser && c.file.filename() == "locked.cal") continue;
    bool bodyRead = false;
    try {
      trelm::ReadJobFile(c.file.string(), "Desup", [&](trelm::JobFileReader&) { bodyRead = true; });
      ADD_FAILURE() << "the file is read";
    } catch (const trelm::JobFileProblem& e) {
      EXPECT_EQ(e.Description(), "The file " + c.file.string() + " cannot be imported: " + c.reason +
                                     "\r\nNothing has been imported: the entries stay as they were.");
      presenter->messages.clear();
      trelm::ShowImportFailure(e);
      ASSERT_EQ(presenter->messages.size(), 1u);
      EXPECT_EQ(presenter->messages[0].prompt, e.Description()) << "no error number, no routine";
    }
    EXPECT_FALSE(bodyRead);
  }
  // An ASSERT that fails in the loop leaves the test before this line, and the file then stays
  // without permissions.
  shelltest::fs::permissions(root / "locked.cal", shelltest::fs::perms::owner_all);
}

// An editor that saves the file as UTF-8 puts a byte-order mark before the heading: the file is read
// past the mark, its texts as the editor wrote them.
TEST_F(JobFile, AFileThatBeginsWithAByteOrderMarkIsReadPastIt) {
  // The literal is split before C because a hex escape takes in as many hex digits as follow, and
  // C is one. The T after the byte-order mark is no hex digit, so no split is needed there.
  WriteBytes("duty.cal", "\xEF\xBB\xBFTRELM/3.0.1/2026\r\nDesup\r\nGlycol 30 \xC2\xB0" "C\r\n 2 \r\n");
  std::string text;
  vb::Integer number = 0;
  EXPECT_EQ(trelm::ReadJobFile(file, "Desup",
                               [&](trelm::JobFileReader& in) {
                                 text = in.Text();
                                 number = in.Integer();
                               }),
            trelm::JobFileRefusal::None);
  EXPECT_EQ(text, "Glycol 30 \xC2\xB0" "C");
  EXPECT_EQ(number, 2);
  // Without the mark the same heading is read as before, and a mark alone is no heading.
  WriteBytes("duty.cal", "\xEF\xBB\xBF\r\nDesup\r\n");
  // Once the mark is taken off, the first line is empty, and it is refused like the empty heading
  // among the cases above.
  EXPECT_EQ(trelm::ReadJobFile(file, "Desup", [](trelm::JobFileReader&) {}), trelm::JobFileRefusal::NotAJobFile);
}

TEST_F(JobFile, AFailedWriteLeavesTheOldFileWhole) {
  trelm::WriteJobFile(file, "Desup", [](trelm::JobFileWriter& out) { out.Number(1); });
  const std::vector<std::string> before = Lines();
  // The body fails on its second line, after Number(2) has been accepted, so the failure comes in
  // the middle of the writing. The old file with its 1 has to come through unchanged.
  EXPECT_THROW(trelm::WriteJobFile(file, "Desup",
                                   [](trelm::JobFileWriter& out) {
                                     out.Number(2);
                                     out.BoxNumberOrNone("not a number");
                                   }),
               vb::Error);
  EXPECT_EQ(Lines(), before);
  // A partly written file left in the folder would make the count four.
  EXPECT_EQ(std::distance(shelltest::fs::directory_iterator(root), shelltest::fs::directory_iterator{}), 3)
      << "data, language and the job file: nothing is left beside it";
  try {
    trelm::WriteJobFile((root / "no such folder" / "x.cal").string(), "Desup", [](trelm::JobFileWriter&) {});
    ADD_FAILURE() << "a missing folder is an error";
  } catch (const vb::Error& e) {
    // 76 is VB's path not found: the writer does not create a missing folder.
    EXPECT_EQ(e.Number(), 76);
  }
}

}  // namespace
