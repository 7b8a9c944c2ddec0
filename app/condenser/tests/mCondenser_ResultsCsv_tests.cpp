// The result file of the condenser form: its head lines, one line per record, the degree sign as
// one byte, and a target that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "forms/scripted_presenter.h"
#include "mCondenser_ResultsCsv.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/types.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> v;
  std::string field;
  std::istringstream in(s);
  while (std::getline(in, field, sep)) v.push_back(field);
  // getline reports no field after a closing separator, so "a,b," would give two fields. The push
  // makes it three, and the counts of 236 below depend on that.
  if (!s.empty() && s.back() == sep) v.push_back("");
  return v;
}

// Binary mode keeps the line ends and the degree byte as they stand on disk. A file that does not
// open gives an empty string.
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

trelm::ModelResults TwoRecords() {
  trelm::ModelResults results(0, 1);
  for (int i = 0; i <= 1; ++i) {
    trelm::ModelResult& r = results(i);
    r.Model = i == 0 ? "MJX263-10" : "MJX217-10";
    r.CFG = "2P";
    r.ErrLevel = i == 0 ? -1 : 1;
    r.MarginText = i == 0 ? "+8.1" : "-999";
    r.Out = com::Array<vb::Single>(0, 201);
    // In the first record each slot holds its own index plus 0.5, so a printed value tells its
    // slot: 7.5 can only come from slot 7. The second record has no computed value at all.
    for (int k = 0; k <= 201; ++k) r.Out(k) = i == 0 ? vb::Single(k) + 0.5f : vb::NotAvailable;
    r.MsgCodes = i == 0 ? "" : "W5549_0.0096_0.0082_40/";
  }
  return results;
}

class CondenserResultsCsv : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("trelm_condcsv_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    vb::SetDecimalSeparator('.');
    trelm::ProgramGlobals.PgmName = "TRELM";
    trelm::ProgramGlobals.PgmVersion = "4.2";
    trelm::ProgramGlobals.PgmDate = "2026-12-01";
  }
  // The program globals are shared by the whole process, so they go back to their defaults for the
  // next test.
  void TearDown() override {
    fs::remove_all(dir);
    trelm::ProgramGlobals = trelm::ProgramGlobalsData{};
  }
  fs::path dir;
  forms::ScriptedPresenter::Scope messages;
};

TEST_F(CondenserResultsCsv, HeadLinesAndOneLinePerRecordWithEveryOutputSlot) {
  const fs::path file = dir / "results";  // no extension is added
  // The old text ends in a bare \n. If it were kept, it would stick to the front of lines[0] and
  // the title check would fail.
  std::ofstream(file) << "an older and much longer file that must be replaced whole\n";
  ASSERT_TRUE(trelm::SaveResultsToCSV_C(TwoRecords(), file.string()));
  const std::string bytes = Bytes(file);
  std::vector<std::string> lines;
  // Text after the last \r\n is not collected, so the count of five needs the check of the final
  // two bytes to show that the last record is terminated too.
  for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(lines[0], "TRELM 4.2 - 2026-12-01");

  const auto names = Split(lines[1], ',');
  ASSERT_EQ(names.size(), 236u) << "235 names, then the empty field after the closing comma";
  EXPECT_EQ(names[0], "N");
  EXPECT_EQ(names[19], "Margin");
  // The 34 named columns are 0 to 33, so slot n stands in column 33 + n: slot 1 in 34, slot 201 in
  // 234.
  EXPECT_EQ(names[34], "1");
  EXPECT_EQ(names[234], "201");
  EXPECT_EQ(names[235], "");

  const auto units = Split(lines[2], ',');
  // The units line is shorter than the names line: it ends with column 233, slot 200, and has no
  // closing comma.
  ASSERT_EQ(units.size(), 234u);
  EXPECT_NE(lines[2].back(), ',');
  // The literal is split because C is a hex digit and would otherwise be read as part of the \xB0
  // escape.
  EXPECT_EQ(units[7], "\xB0" "C") << "the degree sign is one byte";
  EXPECT_EQ(units[34 + 187], "deg \xB0");
  EXPECT_EQ(units[34 + 48], "kg/s") << "slot 49";
  // 0xC2 is the lead byte of the degree sign in UTF-8.
  EXPECT_EQ(bytes.find("\xC2"), std::string::npos);

  struct Row {
    int line;
    std::string first5, slot7, slot201, codes;
  };
  for (const Row& r : {Row{3, "0,MJX263-10,2P,-1,+8.1", "7.5", "201.5", ""},
                       Row{4, "1,MJX217-10,2P,1,-999", "-1E+35", "-1E+35", "W5549_0.0096_0.0082_40/"}}) {
    const auto f = Split(lines[r.line], ',');
    ASSERT_EQ(f.size(), 236u) << r.line;
    EXPECT_EQ(f[0] + "," + f[1] + "," + f[2] + "," + f[3] + "," + f[4], r.first5);
    EXPECT_EQ(f[8], r.slot7) << "Stot";
    EXPECT_EQ(f[23], f[8]) << "Stot of both ratings is slot 7";
    // Read by the index rule of TwoRecords, 67.5 means that this column takes slot 67, and 94.5
    // below means slot 94.
    EXPECT_EQ(f[5], r.line == 3 ? "67.5" : "-1E+35") << "Qcalc";
    EXPECT_EQ(f[33], r.line == 3 ? "94.5" : "-1E+35") << "wVel at the found dew temperature";
    EXPECT_EQ(f[34], r.line == 3 ? "1.5" : "-1E+35") << "slot 1";
    EXPECT_EQ(f[234], r.slot201);
    EXPECT_EQ(f[235], r.codes);
  }
  EXPECT_TRUE(messages->Messages.empty());
}

TEST_F(CondenserResultsCsv, ATargetThatCannotBeWrittenGivesAMessageAndNoFile) {
  const fs::path file = dir / "missing folder" / "results.csv";
  EXPECT_FALSE(trelm::SaveResultsToCSV_C(TwoRecords(), file.string()));
  EXPECT_FALSE(fs::exists(file.parent_path()));
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "The file " + file.string() + " has not been written.\r\nThe folder " + file.parent_path().string() +
                " does not exist. Choose an existing folder and save again.")
      << "no earlier file is said to be kept where none stood";

  // A target that is a folder: nothing is left beside it and the folder stays.
  const fs::path folder = dir / "taken.csv";
  // The subfolder would be lost if the save removed the target and made it anew.
  fs::create_directories(folder / "inside");
  EXPECT_FALSE(trelm::SaveResultsToCSV_C(TwoRecords(), folder.string()));
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  // The one entry is taken.csv itself, so neither a temporary file nor the missing folder of the
  // first save was left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
