// Batch input files on their own: the path rules, the reading of a whole file, the numbers with
// "." whatever the user's separator, and the checks a file passes before a run.
#include <gtest/gtest.h>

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

  const trelm::BatchInputFile missing = trelm::ReadBatchInputFile(dir / "none_IN.csv");
  EXPECT_FALSE(missing.Read());
  EXPECT_EQ(missing.Refusal.rfind("Error 53\r\n", 0), 0u) << missing.Refusal;

  std::string big;
  for (int i = 0; i < 40000; ++i) big += "x\r\n";
  const trelm::BatchInputFile longFile = trelm::ReadBatchInputFile(Write(dir / "big_IN.csv", big));
  EXPECT_FALSE(longFile.Read());
  EXPECT_TRUE(longFile.Lines.empty()) << "nothing of a refused file is kept";
  EXPECT_NE(longFile.Refusal.find("Line 32769"), std::string::npos) << longFile.Refusal;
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

// A condenser file of nine header lines and the given data lines.
std::vector<std::string> CondenserFile(std::vector<std::string> data) {
  std::vector<std::string> lines = {"Series,MJX", "Configuration,2P", "Suph,1", "Subc,1", "Recalc,0",
                                    "Tube,CU",   "free",             "free",   "free"};
  lines.insert(lines.end(), data.begin(), data.end());
  return lines;
}
const std::string kGood = "0,81,300,30,-999,2.2,-999,0.45,65,3,40,-999,0,46,-999,0.000043";

TEST(BatchChecks, EveryBadLineIsNamedWithItsFieldAndText) {
  const trelm::BatchLayout& layout = trelm::CondenserBatchLayout();
  EXPECT_TRUE(trelm::CheckBatchInput(CondenserFile({kGood, kGood}), layout).empty());
  EXPECT_TRUE(trelm::CheckBatchInput(CondenserFile({}), layout).empty()) << "nine header lines alone rate nothing";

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
  vb::SetDecimalSeparator(',');
  const std::vector<std::string> lines = trelm::CondenserBatchResultLines(input, run, "0,1", "0.2");
  vb::SetDecimalSeparator('.');
  ASSERT_EQ(lines.size(), 1u + 9 + 1 + 3);
  const std::vector<std::string> fields = trelm::SplitText(lines[10], ",");
  EXPECT_EQ(fields[6], "-100000000000000000000000000000000000.00") << "the flow in m3/h, as NotAvailable";
  EXPECT_EQ(fields[2], fields[6]) << "the capacity in kW alike";
  EXPECT_EQ(fields[7], "0.450") << "the catalogue DP of its own line, with a point";
  EXPECT_EQ(fields[78], "") << "field 79 is empty";
  // Field 78, the empty field 79, the empty first message, the error text on one line, the message
  // with its comma as it stands.
  EXPECT_TRUE(lines[10].ends_with(",-1E+35,,,Error 6 Overflow,[W0031]Velocity 0,8 m/s")) << lines[10];
  EXPECT_EQ(lines[12], "Tolerance on capacity (%) = 0,1") << "the boxes as typed";
}

}  // namespace
