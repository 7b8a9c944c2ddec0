// Batch input files on their own: the path rules, the reading of a whole file, the numbers with
// "." whatever the user's separator, and the checks a file passes before a run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mBatchFile.h"
#include "mCondenserBatch.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "mGenericUtility.h"
#include "mEvaporatorBatch.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;
using trelm::BatchInputPath;
using trelm::BatchOutputPath;

class BatchFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("trelm_batchfile_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "plant_IN");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  fs::path dir;
};

TEST_F(BatchFileTest, ThePathRulesTouchTheFileNameOnly) {
  Write(dir / "a_IN.csv", "x");
  Write(dir / "plant_IN" / "b_IN.csv", "x");
  Write(dir / "c_IN_IN.csv", "x");  // a file whose own name holds "_IN" twice
  struct Case {
    const char* what;
    fs::path picked, input, output;
  };
  const Case cases[] = {
      {"double-clicked (the dialog doubles _IN)", dir / "a_IN_IN.csv", dir / "a_IN.csv", dir / "a_OUT.csv"},
      {"typed name", dir / "a_IN.csv", dir / "a_IN.csv", dir / "a_OUT.csv"},
      {"in a folder named X_IN", dir / "plant_IN" / "b_IN_IN.csv", dir / "plant_IN" / "b_IN.csv",
       dir / "plant_IN" / "b_OUT.csv"},
      {"a real doubled name", dir / "c_IN_IN.csv", dir / "c_IN_IN.csv", dir / "c_IN_OUT.csv"},
      {"a name without _IN", dir / "plain.csv", dir / "plain.csv", dir / "plain.csv"},
      {"lower-case _in", dir / "d_in.csv", dir / "d_in.csv", dir / "d_in.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string input = BatchInputPath(c.picked.string());
    EXPECT_EQ(input, c.input.string());
    EXPECT_EQ(BatchOutputPath(input), c.output.string());
    EXPECT_EQ(trelm::IsSameFile(BatchOutputPath(input), input), c.input == c.output);
  }
}

TEST_F(BatchFileTest, AResultPathThatReachesTheInputIsTheInput) {
  const fs::path input = Write(dir / "e_IN.csv", "x");
  Write(dir / "e_OUT.csv", "y");
  fs::create_symlink(input, dir / "link_OUT.csv");
  fs::create_hard_link(input, dir / "hard_OUT.csv");
  struct Case {
    const char* what;
    fs::path output;
    bool same;
  };
  const Case cases[] = {
      {"another file", dir / "e_OUT.csv", false},
      {"not written yet", dir / "new_OUT.csv", false},
      {"a symbolic link to the input", dir / "link_OUT.csv", true},
      {"a hard link to the input", dir / "hard_OUT.csv", true},
      {"the input through a folder and back", dir / "plant_IN" / ".." / "e_IN.csv", true},
      {"in a folder that is not there", dir / "none" / "e_OUT.csv", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(trelm::IsSameFile(c.output.string(), input.string()), c.same);
  }
}

TEST_F(BatchFileTest, AFileIsReadWholeOrRefusedWhole) {
  const auto lines = trelm::ReadBatchInputFile(Write(dir / "a_IN.csv", "h0,MJX\r\nh1,2P\nlast,line")).Lines;
  EXPECT_EQ(lines, (std::vector<std::string>{"h0,MJX", "h1,2P", "last,line"}));
  EXPECT_EQ(trelm::ReadBatchInputFile(Write(dir / "b_IN.csv", "a\r\nb\r\n")).Lines.size(), 2u)
      << "a final line break adds no line";


  std::string big;
  for (int i = 0; i < 40000; ++i) big += "x\r\n";
  const trelm::BatchInputFile longFile = trelm::ReadBatchInputFile(Write(dir / "big_IN.csv", big));
  EXPECT_FALSE(longFile.Read());
  EXPECT_TRUE(longFile.Lines.empty()) << "nothing of a refused file is kept";
  EXPECT_NE(longFile.Refusal.find("Line 32769"), std::string::npos) << longFile.Refusal;
}

// A file that is not there is named, with what to do, never by an error number: a name without a
// file, a file in a folder that is not there, a link to a file that is gone (named with its target)
// and a link to such a link.
TEST_F(BatchFileTest, AFileThatIsNotThereIsNamedWithWhatToDo) {
  fs::create_symlink(dir / "gone_IN.csv", dir / "dangling_IN.csv");
  fs::create_symlink(dir / "dangling_IN.csv", dir / "twice_IN.csv");
  const std::string what = ": it may have been moved, renamed or deleted. Choose the batch file (*_IN.csv) again "
                           "where it is now. Nothing has been read.";
  struct Case {
    fs::path path;
    std::string refusal;
  };
  const Case cases[] = {
      {dir / "none_IN.csv", "The input file " + (dir / "none_IN.csv").string() + " cannot be found" + what},
      {dir / "no_folder" / "a_IN.csv",
       "The input file " + (dir / "no_folder" / "a_IN.csv").string() + " cannot be found" + what},
      {dir / "dangling_IN.csv", "The input file " + (dir / "dangling_IN.csv").string() + " cannot be found (it is a link to " +
                                    (dir / "gone_IN.csv").string() + ", which leads to no file)" + what},
      {dir / "twice_IN.csv", "The input file " + (dir / "twice_IN.csv").string() + " cannot be found (it is a link to " +
                                 (dir / "dangling_IN.csv").string() + ", which leads to no file)" + what},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const trelm::BatchInputFile file = trelm::ReadBatchInputFile(c.path);
    EXPECT_FALSE(file.Read());
    EXPECT_TRUE(file.Lines.empty());
    EXPECT_EQ(file.Refusal, c.refusal);
  }
}

// Only a regular file is read: a pipe (which would hold the window until something writes to it), a
// folder or a device is refused without being opened; a link to a regular file is read.
TEST_F(BatchFileTest, OnlyARegularFileIsRead) {
  const fs::path fifo = dir / "pipe_IN.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(dir / "folder_IN.csv");
  for (const fs::path& p : {fifo, dir / "folder_IN.csv", fs::path("/dev/null")}) {
    SCOPED_TRACE(p.string());
    const trelm::BatchInputFile file = trelm::ReadBatchInputFile(p);
    EXPECT_FALSE(file.Read());
    EXPECT_TRUE(file.Lines.empty());
    EXPECT_EQ(file.Refusal, "The input file " + p.string() +
                                " is not a regular file (it is a folder, a pipe or a device): choose a batch file "
                                "(*_IN.csv). Nothing has been read.");
  }
  const fs::path target = Write(dir / "real_IN.csv", "a\r\nb\r\n");
  fs::create_symlink(target, dir / "link_IN.csv");
  EXPECT_EQ(trelm::ReadBatchInputFile(dir / "link_IN.csv").Lines, (std::vector<std::string>{"a", "b"}));
}

// A catalogue file larger than a batch form reads is refused from its size with the limit in words,
// before it is loaded (sparse files: a gigabyte that takes no room on the disk); the largest a batch
// form holds passes the size check and is refused or read by its lines.
TEST_F(BatchFileTest, ACatalogueLargerThanTheReaderHoldsIsRefusedBeforeItIsLoaded) {
  const std::string refused = " is larger than 64 MB, the most this program reads as a catalogue file: choose a "
                              "batch file (*_IN.csv). Nothing has been read.";
  struct Case {
    std::uintmax_t size;
    bool refusedBySize;
  };
  for (const Case& c : {Case{std::uintmax_t{1} << 30, true}, Case{trelm::kBatchFileLimit.Bytes + 1, true},
                        Case{trelm::kBatchFileLimit.Bytes, false}}) {
    SCOPED_TRACE(c.size);
    const fs::path p = dir / "huge_IN.csv";
    {
      std::ofstream(p, std::ios::binary) << "a\r\nb\r\n";
    }
    fs::resize_file(p, c.size);
    const trelm::BatchInputFile file = trelm::ReadBatchInputFile(p);
    if (c.refusedBySize) {
      EXPECT_TRUE(file.Lines.empty());
      EXPECT_EQ(file.Refusal, "The input file " + p.string() + refused);
    } else {
      // Two short lines and a hole of zero bytes to the limit: read, not refused by its size.
      EXPECT_EQ(file.Refusal, "");
      ASSERT_EQ(file.Lines.size(), 3u);
      EXPECT_EQ(file.Lines[0], "a");
    }
  }
}

TEST(BatchNumbers, OnlyWholeNumbersWithAPointAreNumbers) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {{"1.25", 1.25},   {"-999", -999.0}, {"-999.00", -999.0}, {"+3", 3.0}, {"4.3E-05", 4.3e-5},
                        {".5", 0.5},      {"12.", 12.0},    {"", std::nullopt},  {"1,2", std::nullopt},
                        {"1,2x", std::nullopt}, {" 1", std::nullopt}, {"abc", std::nullopt}, {"1e", std::nullopt},
                        {"inf", std::nullopt},  {"0x10", std::nullopt}, {"-", std::nullopt}, {"1.2.3", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(trelm::ParseBatchNumber(c.text), c.value) << '"' << c.text << '"';

  // Under a decimal comma the file still reads and writes ".".
  vb::SetDecimalSeparator(',');
  EXPECT_EQ(trelm::BatchNumber("TQ21-9,81,150.5", 2), 150.5f);
  {
    const trelm::BatchDecimalPoint point;
    EXPECT_EQ(vb::Format(1.5, "0.00"), "1.50");
  }
  EXPECT_EQ(vb::Format(1.5, "0.00"), "1,50") << "the user's separator is back";
  vb::SetDecimalSeparator('.');

  EXPECT_TRUE(trelm::IsNotGivenRounded(-999.004f));
  EXPECT_FALSE(trelm::IsNotGivenRounded(-998.99f));
  EXPECT_EQ(trelm::AsOneLine("Error 5\r\nInvalid call\nend\r"), "Error 5 Invalid call end ");
}

TEST(BatchFields, BlankLinesAndTheQuotedPartOfAField) {
  for (const char* blank : {"", " ", "\t", "  \t  "}) EXPECT_TRUE(trelm::IsBlankBatchLine(blank)) << '"' << blank << '"';
  for (const char* data : {",", " x", "0,81", "\x01"}) EXPECT_FALSE(trelm::IsBlankBatchLine(data)) << '"' << data << '"';

  const std::string forty(40, 'a');
  EXPECT_EQ(trelm::QuotedBatchField(""), "\"\"");
  EXPECT_EQ(trelm::QuotedBatchField(forty), "\"" + forty + "\"");
  EXPECT_EQ(trelm::QuotedBatchField(forty + "b"), "\"" + forty + "...\" (41 characters)");
  EXPECT_EQ(trelm::QuotedBatchField(std::string(1 << 20, 'c')),
            "\"" + std::string(40, 'c') + "...\" (1048576 characters)");
  EXPECT_EQ(trelm::ShownBatchField(forty), forty);
  EXPECT_EQ(trelm::ShownBatchField(forty + "b"), forty + "... (41 characters)");
}

// A condenser file of nine header lines and the given data lines.
std::vector<std::string> CondenserFile(std::vector<std::string> data) {
  std::vector<std::string> lines = {"Series,MJX", "Configuration,2P", "Suph,1", "Subc,1", "Recalc,0",
                                    "Tube,CU",   "free",             "free",   "free"};
  lines.insert(lines.end(), data.begin(), data.end());
  return lines;
}
const std::string kGood = "0,81,300,30,-999,2.2,-999,0.45,65,3,40,-999,0,46,-999,0.000043";

// The fluid lists the program reads at start-up, a few fluids of each application, for the life of
// a test.
class BatchChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = {g.CondRefrigerants, g.CondBrines, g.EvapRefrigerants, g.EvapBrines};
    const std::vector<trelm::FluidListEntry> brines = {
        {"Water", 46, 0, 0, 0}, {"Ethylene glycol", 14, 1, 0, 60}, {"User-defined fluid", 9999, 0, 0, 0}};
    g.CondRefrigerants = {{"R134a", 81, 0, 0, 0}, {"R407C", 1004, 0, 0, 0}};
    g.CondBrines = brines;
    g.EvapRefrigerants = {{"R407C", 1004, 0, 0, 0}};
    g.EvapBrines = brines;
  }
  void TearDown() override {
    g.CondRefrigerants = saved[0];
    g.CondBrines = saved[1];
    g.EvapRefrigerants = saved[2];
    g.EvapBrines = saved[3];
  }
  trelm::ProgramGlobalsData& g = trelm::ProgramGlobals;
  std::vector<std::vector<trelm::FluidListEntry>> saved;
};

TEST_F(BatchChecks, EveryBadLineIsNamedWithItsFieldAndText) {
  const trelm::BatchLayout& layout = trelm::CondenserBatchLayout();
  EXPECT_TRUE(trelm::CheckBatchInput(CondenserFile({kGood, kGood}), layout).empty());

  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> faults;
  };
  std::vector<std::string> eight = CondenserFile({});
  eight.pop_back();
  std::vector<std::string> noValue = CondenserFile({kGood});
  noValue[3] = "Subc";
  const std::string fifteen = kGood.substr(0, kGood.rfind(','));
  const Case cases[] = {
      {"eight lines only", eight, {"Line 9: the file ends after 8 lines; a batch file begins with 9 header lines"}},
      // A file that gives nothing to rate says so (the run would rate nothing and write nothing).
      {"nine header lines alone", CondenserFile({}),
       {"The file holds no data line: nothing follows its 9 header lines. Add one line per duty point after line 9, "
        "or choose another batch file."}},
      {"one blank line after the header", CondenserFile({" "}),
       {"The file holds no data line: line 10 after its 9 header lines is blank (a blank line is no duty). Add one "
        "line per duty point after line 9, or choose another batch file."}},
      {"blank lines only after the header", CondenserFile({"", "\t", "  "}),
       {"The file holds no data line: lines 10 to 12 after its 9 header lines are blank (a blank line is no duty). "
        "Add one line per duty point after line 9, or choose another batch file."}},
      {"a header without its value", noValue, {"Line 4: the header line has no value (field 1)"}},
      {"a line of 15 fields", CondenserFile({kGood, fifteen}), {"Line 11: 15 fields, a data line has 16"}},
      {"abc in field 7",
       CondenserFile({"0,81,300,30,-999,2.2,-999,abc,65,3,40,-999,0,46,-999,0.000043"}),
       {"Line 10, field 7 (catalogue pressure drop): \"abc\" is not a number"}},
      {"a decimal comma",
       CondenserFile({"0,81,300,30,-999,2.2,-999,1,2x,65,3,40,-999,0,46,-999,0.000043"}),
       {"Line 10: 17 fields, a data line has 16"}},
      {"an empty concentration",
       CondenserFile({"0,81,300,30,-999,2.2,-999,0.45,65,3,40,-999,0,14,,0.000043"}),
       {"Line 10, field 14 (secondary-fluid concentration): \"\" is not a number"}},
      {"-999 in field 1",
       CondenserFile({kGood, "0,-999,300,30,-999,2.2,-999,0.45,65,3,40,-999,0,46,-999,0.000043"}),
       {"Line 11, field 1 (refrigerant code): -999 (not given) is not allowed in this column"}},
      {"two faults of one line, in field order",
       CondenserFile({"TQ21-9,81,x,30,-999,2.2,-999,0.45,65,3,40,-999,0,-999,-999,0.000043"}),
       {"Line 10, field 2 (capacity): \"x\" is not a number",
        "Line 10, field 13 (secondary-fluid code): -999 (not given) is not allowed in this column"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(trelm::CheckBatchInput(c.lines, layout), c.faults);
  }
}

// Blank data lines are no duty and no fault; the lines after them keep their numbers. A field of any
// size is quoted by its beginning only, so that the check's report stays short.
TEST_F(BatchChecks, BlankLinesAreSkippedAndAFieldIsQuotedByItsBeginning) {
  const trelm::BatchLayout& layout = trelm::CondenserBatchLayout();
  const std::string bad = "0,81,x,30,-999,2.2,-999,0.45,65,3,40,-999,0,46,-999,0.000043";
  EXPECT_TRUE(trelm::CheckBatchInput(CondenserFile({kGood, "", "  ", kGood, "\t", ""}), layout).empty());
  EXPECT_EQ(trelm::CheckBatchInput(CondenserFile({"", " ", bad}), layout),
            (std::vector<std::string>{"Line 12, field 2 (capacity): \"x\" is not a number"}));
  EXPECT_EQ(trelm::CheckBatchInput(CondenserFile({kGood, ".", kGood}), layout),
            (std::vector<std::string>{"Line 11: 1 field, a data line has 16"}))
      << "a line that holds anything is a data line";

  const std::string mega(1 << 20, '7');
  const std::string megaText(1 << 20, 'M');
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string fault;
  };
  std::vector<std::string> longSeries = CondenserFile({kGood});
  longSeries[0] = "Series," + megaText;
  const Case cases[] = {
      {"a model of 1 MB", CondenserFile({megaText + kGood.substr(1)}),
       "Line 10, field 0 (model): \"" + std::string(40, 'M') +
           "...\" (1048576 characters) is longer than 50 characters, the longest model name the catalogue holds"},
      {"a model of 51 characters", CondenserFile({std::string(51, 'M') + kGood.substr(1)}),
       "Line 10, field 0 (model): \"" + std::string(40, 'M') +
           "...\" (51 characters) is longer than 50 characters, the longest model name the catalogue holds"},
      {"a series of 1 MB", longSeries,
       "Line 1, field 1: \"" + std::string(40, 'M') +
           "...\" (1048576 characters) is longer than 50 characters, the longest name the catalogue holds"},
      {"a number of 1 MB of digits", CondenserFile({"0,81," + mega + kGood.substr(kGood.find(",30,"))}),
       "Line 10, field 2 (capacity): \"" + std::string(40, '7') + "...\" (1048576 characters) is not a number"},
      {"a text of 1 MB in a number field", CondenserFile({"0,81," + megaText + kGood.substr(kGood.find(",30,"))}),
       "Line 10, field 2 (capacity): \"" + std::string(40, 'M') + "...\" (1048576 characters) is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(trelm::CheckBatchInput(c.lines, layout), std::vector<std::string>{c.fault});
  }
  EXPECT_TRUE(trelm::CheckBatchInput(CondenserFile({std::string(50, 'M') + kGood.substr(1)}), layout).empty())
      << "50 characters pass";
}

// A line whose fields are all numbers may still give nothing to rate: no duty, no refrigerant
// temperature, a fluid the application does not know. Each is named with its line and field.
TEST_F(BatchChecks, ALineWithoutADutyOrWithAnUnknownFluidIsRefused) {
  // Fields 2 to 6 and 10, 11 of a condenser line changed, the rest as kGood.
  const auto cond = [](const std::string& duty, const std::string& temperatures = "40,-999",
                       const std::string& fluids = "81", const std::string& brine = "46,-999") {
    return "0," + fluids + "," + duty + ",0.45,65,3," + temperatures + ",0," + brine + ",0.000043";
  };
  const trelm::BatchLayout& condenser = trelm::CondenserBatchLayout();
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> faults;
  };
  const Case condenserCases[] = {
      {"the five ways of giving the duty", cond("300,30,35,-999,-999"), {}},
      {"capacity and velocity", cond("300,30,-999,2.2,-999"), {}},
      {"capacity and flow", cond("300,30,-999,-999,40"), {}},
      {"outlet and velocity", cond("-999,30,35,2.2,-999"), {}},
      {"outlet and flow", cond("-999,30,35,-999,40"), {}},
      {"capacity, velocity and flow all -999", cond("-999,30,35,-999,-999"),
       {"Line 10, field 6 (secondary-fluid flow): -999 (not given), and neither the capacity (field 2) nor the "
        "secondary-fluid velocity (field 5) is given: the line gives no duty"}},
      {"a capacity alone", cond("300,30,-999,-999,-999"),
       {"Line 10, field 6 (secondary-fluid flow): -999 (not given), and neither the secondary-fluid outlet "
        "temperature (field 4) nor the secondary-fluid velocity (field 5) is given: the line gives no duty"}},
      {"a velocity alone", cond("-999,30,-999,2.2,-999"),
       {"Line 10, field 4 (secondary-fluid outlet temperature): -999 (not given), and the capacity (field 2) is not "
        "given either: the line gives no duty"}},
      {"no capacity", cond("0,30,35,-999,-999"), {"Line 10, field 2 (capacity): 0 is no duty: a capacity is above 0"}},
      // The limits of what the run takes, quoted as typed with the limit they miss: a flow to three
      // decimals of m3/h, a capacity that the result file shows to two decimals of kW.
      {"a flow that rounds to nothing", cond("300,30,-999,-999,0.0004"),
       {"Line 10, field 6 (secondary-fluid flow): 0.0004 is below 0.0005, the smallest flow a line rates: the run "
        "takes the flow to three decimals (m3/h), and 0.0004 gives 0.000"}},
      {"a flow of 1e-6 m3/h", cond("-999,30,35,-999,1e-6"),
       {"Line 10, field 6 (secondary-fluid flow): 1e-6 is below 0.0005, the smallest flow a line rates: the run "
        "takes the flow to three decimals (m3/h), and 1e-6 gives 0.000"}},
      {"the smallest flow", cond("300,30,-999,-999,0.0005"), {}},
      {"a flow below zero", cond("300,30,-999,-999,-1e-6"),
       {"Line 10, field 6 (secondary-fluid flow): -1e-6 is not above 0"}},
      {"a capacity of 1e-30 kW", cond("1e-30,30,35,-999,-999"),
       {"Line 10, field 2 (capacity): 1e-30 is below 0.005, the smallest capacity a line rates: the result file "
        "gives capacities to two decimals (kW)"}},
      {"the smallest capacity", cond("0.005,30,35,-999,-999"), {}},
      {"a velocity below zero", cond("-999,30,35,-2,-999"),
       {"Line 10, field 5 (secondary-fluid velocity): -2 is not above 0"}},
      {"a condenser cooling its water", cond("300,30,25,-999,-999"),
       {"Line 10, field 4 (secondary-fluid outlet temperature): 25 is not above the inlet temperature 30: the "
        "secondary fluid is heated"}},
      {"neither dew nor mean temperature", cond("300,30,35,-999,-999", "-999,-999.00"),
       {"Line 10, field 10 (dew temperature): -999 (not given), and the mean condensing temperature (field 11) is "
        "not given either: the line gives no refrigerant temperature"}},
      {"the mean temperature alone", cond("300,30,35,-999,-999", "-999,42"), {}},
      {"a dew temperature below absolute zero", cond("300,30,35,-999,-999", "-300,-999"),
       {"Line 10, field 10 (dew temperature): -300 is below absolute zero"}},
      {"an unknown refrigerant", cond("300,30,35,-999,-999", "40,-999", "9999"),
       {"Line 10, field 1 (refrigerant code): 9999 is not the code of a refrigerant of the condenser application's "
        "list"}},
      {"the user-defined secondary fluid", cond("300,30,35,-999,-999", "40,-999", "81", "9999,-999"),
       {"Line 10, field 13 (secondary-fluid code): 9999 is the user-defined fluid, whose properties a batch line "
        "cannot give"}},
      {"an unknown secondary fluid", cond("300,30,35,-999,-999", "40,-999", "81", "77,-999"),
       {"Line 10, field 13 (secondary-fluid code): 77 is not the code of a secondary fluid of the condenser "
        "application's list"}},
      {"glycol without its concentration", cond("300,30,35,-999,-999", "40,-999", "81", "14,-999"),
       {"Line 10, field 14 (secondary-fluid concentration): -999 (not given), but Ethylene glycol needs a "
        "concentration (0 to 60 %)"}},
      {"glycol beyond its range", cond("300,30,35,-999,-999", "40,-999", "81", "14,75"),
       {"Line 10, field 14 (secondary-fluid concentration): 75 is outside the concentrations of Ethylene glycol (0 "
        "to 60 %)"}},
      {"glycol at 30 %", cond("300,30,35,-999,-999", "40,-999", "81", "14,30"), {}},
      // A subcooling that would take the liquid below absolute zero, from the dew or the mean
      // temperature the line gives.
      {"a subcooling of 1000 K", "0,81,300,30,35,-999,-999,0.45,65,1000,40,-999,0,46,-999,0.000043",
       {"Line 10, field 9 (subcooling): 1000 K below the dew temperature (field 10) 40 would cool the liquid below "
        "absolute zero"}},
      {"a subcooling of 1000 K below the mean temperature", "0,81,300,30,35,-999,-999,0.45,65,1000,-999,42,0,46,-999,0.000043",
       {"Line 10, field 9 (subcooling): 1000 K below the mean condensing temperature (field 11) 42 would cool the "
        "liquid below absolute zero"}},
      {"a subcooling of 300 K", "0,81,300,30,35,-999,-999,0.45,65,300,40,-999,0,46,-999,0.000043", {}},
  };
  for (const Case& c : condenserCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(trelm::CheckBatchInput(CondenserFile({c.line}), condenser), c.faults);
  }
  // A file with both lines that carry nothing to rate among good ones: both named, in line order.
  const std::vector<std::string> both =
      trelm::CheckBatchInput(CondenserFile({kGood, cond("-999,30,35,-999,-999"), kGood,
                                            cond("300,30,35,-999,-999", "-999,-999")}),
                             condenser);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].rfind("Line 11, field 6 (secondary-fluid flow): -999 (not given)", 0), 0u) << both[0];
  EXPECT_EQ(both[1].rfind("Line 13, field 10 (dew temperature): -999 (not given)", 0), 0u) << both[1];

  // The evaporator's line has no velocity and cools its fluid; the heat pump's heats it.
  const auto evap = [](const std::string& duty, const std::string& fluid = "1004", const std::string& flow = "-999") {
    return "0," + fluid + "," + duty + ",-999," + flow + ",0.1,45,3,2,-999,5,0,46,-999,0.000043";
  };
  struct EvapCase {
    const char* what;
    bool evaporator;
    std::string line;
    std::vector<std::string> faults;
  };
  const EvapCase evapCases[] = {
      {"capacity and outlet", true, evap("90,12,7"), {}},
      {"outlet and flow", true, evap("-999,12,7", "1004", "25"), {}},
      {"capacity and flow all -999", true, evap("-999,12,7"),
       {"Line 10, field 6 (secondary-fluid flow): -999 (not given), and the capacity (field 2) is not given: the "
        "line gives no duty"}},
      {"an evaporator heating its water", true, evap("90,7,12"),
       {"Line 10, field 4 (secondary-fluid outlet temperature): 12 is not below the inlet temperature 7: the "
        "secondary fluid is cooled"}},
      {"a heat pump heating its water", false, evap("90,30,40"), {}},
      {"a heat pump cooling its water", false, evap("90,40,30"),
       {"Line 10, field 4 (secondary-fluid outlet temperature): 30 is not above the inlet temperature 40: the "
        "secondary fluid is heated"}},
      {"a refrigerant of the condenser list only", false, evap("90,30,40", "81"),
       {"Line 10, field 1 (refrigerant code): 81 is not the code of a refrigerant of the heat-pump application's "
        "list"}},
      // The evaporator's liquid comes subcooled from the condensing dew temperature of field 8; the
      // heat pump's leaves its own condensing temperature (field 10).
      {"an evaporator's liquid subcooled by 1000 K", true,
       "0,1004,90,12,7,-999,-999,0.1,45,1000,2,-999,5,0,46,-999,0.000043",
       {"Line 10, field 9 (subcooling): 1000 K below the condensing dew temperature of the liquid (field 8) 45 would "
        "cool the liquid below absolute zero"}},
      {"a heat pump's liquid subcooled by 1000 K", false,
       "0,1004,90,30,40,-999,-999,0.1,75,1000,50,-999,-999,0,46,-999,0.000043",
       {"Line 10, field 9 (subcooling): 1000 K below the dew temperature (field 10) 50 would cool the liquid below "
        "absolute zero"}},
  };
  for (const EvapCase& c : evapCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = CondenserFile({c.line});
    EXPECT_EQ(trelm::CheckBatchInput(lines, trelm::EvaporatorBatchLayout(c.evaporator)), c.faults);
  }
}

}  // namespace

namespace {

// A result of a model the engine stopped early: every slot NotAvailable, an engine error text with
// a line break, a message with a comma.
TEST(BatchResultFile, NotAvailableKeepsItsColumnFormAndMessagesStayOnTheirLine) {
  trelm::CondBatchRun run;
  run.Results = trelm::ModelResults(0, 0);
  trelm::ModelResult& r = run.Results(0);
  r.Model = "MJX217-10";
  r.ErrLevel = 2;
  r.Out = com::Array<vb::Single>(0, 201);
  for (int k = 0; k <= 201; ++k) r.Out(k) = vb::NotAvailable;
  r.Messages = com::Array<std::string>::Of(0, {"", "Error 6\r\nOverflow", "[W0031]Velocity 0,8 m/s"});
  run.ResultLines = {9};
  std::vector<std::string> input = CondenserFile({kGood});
  // The user's decimal comma, in the message and the typed tolerance.
  vb::SetDecimalSeparator(',');
  trelm::ProgramGlobals.DecimalSeparator = ",";
  const std::vector<std::string> lines = trelm::CondenserBatchResultLines(input, run, "0,1", "0.2");
  vb::SetDecimalSeparator('.');
  trelm::ProgramGlobals.DecimalSeparator = ".";
  ASSERT_EQ(lines.size(), 1u + 9 + 1 + 3);
  const std::vector<std::string> fields = trelm::SplitText(lines[10], ",");
  // The inputs the engine did not echo stand in their own fields as the line gives them, with the
  // file's number forms; what the line leaves to the rating (the flow) and what the engine did not
  // compute are empty.
  const std::vector<std::string> echoed(fields.begin() + 1, fields.begin() + 16);
  EXPECT_EQ(echoed, (std::vector<std::string>{"81", "300.00", "30.00", "", "", "", "0.450", "65.00", "3.00", "40.00",
                                              "", "0.000000", "46", "", "0.000043"}));
  EXPECT_EQ(fields[16], "2") << "the error level";
  // The ratings' values, the first rating's (-999: not set) and the connections the record lacks.
  for (int k = 17; k < 71; ++k) EXPECT_EQ(fields[k], "") << "field " << k + 1;
  EXPECT_EQ(std::vector<std::string>(fields.begin() + 71, fields.begin() + 75),
            (std::vector<std::string>{"0.00", "0.00", "0.00", "0"}))
      << "the record's volumes and shell";
  for (int k = 75; k < 79; ++k) EXPECT_EQ(fields[k], "") << "field " << k + 1;
  // The empty field 79, the empty first message, the error text on one line, the message with the
  // point in its number (the file's "," separates fields only).
  EXPECT_TRUE(lines[10].ends_with(",,,Error 6 Overflow,[W0031]Velocity 0.8 m/s")) << lines[10];
  EXPECT_EQ(lines[12], "Tolerance on capacity (%) = 0.1") << "the boxes' values, with the point";
}

}  // namespace
