// The check-value files of the rating applications: the number test of the editors' boxes, the file
// read by line position, the write of "slot,value" lines, and the reset that takes a factory copy
// only once it reads as a check-value file.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "mCheckValueFile.h"
#include "mDataCrpt.h"
#include "vb/error.h"

namespace {

using shelltest::ProgramFolderTest;

class CheckValueFileTest : public ProgramFolderTest {
 protected:
  std::string Path(const std::string& relative) { return (root / relative).string(); }
  void TearDown() override {
    vb::SetDecimalSeparator('.');
    ProgramFolderTest::TearDown();
  }
};

TEST(CheckValueNumber, APlainDecimalNumberWithEitherSeparator) {
  struct Case {
    const char* text;
    bool number;
    float value;
  };
  for (const Case& c : {Case{"0.5", true, 0.5f}, Case{"0,5", true, 0.5f}, Case{" -12 ", true, -12}, Case{"1E-05", true, 1e-5f},
                        Case{"+3.", true, 3}, Case{".25", true, 0.25f}, Case{"", false, 0}, Case{"abc", false, 0},
                        Case{"1.2.3", false, 0}, Case{"0x10", false, 0}, Case{"1e", false, 0}, Case{"-", false, 0},
                        Case{"1,5,0", false, 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trelm::IsCheckValueNumber(c.text), c.number);
    if (c.number) {
      EXPECT_FLOAT_EQ(trelm::CheckValueBoxNumber(c.text), c.value);
    } else {
      EXPECT_THROW(trelm::CheckValueBoxNumber(c.text), vb::Error);
    }
  }
  // The file's text has "." whatever the locale.
  vb::SetDecimalSeparator(',');
  EXPECT_EQ(trelm::CheckValueFileText(0.00005f), "5E-05");
  EXPECT_EQ(trelm::CheckValueFileText(1.5f), "1.5");
  EXPECT_FLOAT_EQ(trelm::CheckValueBoxNumber("1,5"), 1.5f);
  vb::SetDecimalSeparator('.');
}

TEST_F(CheckValueFileTest, WrittenAsSlotLinesAndReadByLinePosition) {
  ASSERT_TRUE(trelm::WriteCheckValueFile(Path("data/x.dat"), {"0.5", "-999", "12"}));
  std::vector<std::string> lines;
  vb::Integer failed = 0;
  trelm::ReadCrptDataFile(Path("data/x.dat"), lines, failed);
  EXPECT_EQ(lines, (std::vector<std::string>{"0,0.5", "1,-999", "2,12"}));
  // The index before the comma is not read: the line's position is the slot.
  trelm::WriteCrptDataFile(Path("data/y.dat"), {"7,1.5", "7,2.5"}, failed);
  std::vector<vb::Single> values;
  ASSERT_TRUE(trelm::ReadCheckValueFile(Path("data/y.dat"), values));
  EXPECT_EQ(values, (std::vector<vb::Single>{1.5f, 2.5f}));
  // A line without a number: the file is named with the line, as a damaged file of the program;
  // a missing file likewise. The values of before stay.
  trelm::WriteCrptDataFile(Path("data/z.dat"), {"0,1", "1,abc"}, failed);
  EXPECT_FALSE(trelm::ReadCheckValueFile(Path("data/z.dat"), values));
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_NE(Prompts()[0].find(Path("data/z.dat") + " (a data file of the program) is damaged (line 2 holds no number)"),
            std::string::npos)
      << Prompts()[0];
  EXPECT_EQ(values, (std::vector<vb::Single>{1.5f, 2.5f})) << "the values of before";
  EXPECT_FALSE(trelm::ReadCheckValueFile(Path("data/none.dat"), values));
  EXPECT_EQ(Prompts().size(), 2u);
}

TEST_F(CheckValueFileTest, AResetTakesOnlyAFactoryCopyThatReadsWhole) {
  vb::Integer failed = 0;
  trelm::WriteCrptDataFile(Path("data/w.dat"), {"0,1", "1,2", "2,3"}, failed);
  const std::string working = ReadBytes("data/w.dat");
  // Too short, a value that is no number, not there: the working file stays.
  trelm::WriteCrptDataFile(Path("data/short.dat"), {"0,4", "1,5"}, failed);
  EXPECT_FALSE(trelm::ResetCheckValueFile(Path("data/short.dat"), Path("data/w.dat"), 3));
  trelm::WriteCrptDataFile(Path("data/bad.dat"), {"0,4", "1,x", "2,6"}, failed);
  EXPECT_FALSE(trelm::ResetCheckValueFile(Path("data/bad.dat"), Path("data/w.dat"), 3));
  EXPECT_FALSE(trelm::ResetCheckValueFile(Path("data/none.dat"), Path("data/w.dat"), 3));
  // Each named as a damaged or missing file of the program, in words.
  ASSERT_EQ(Prompts().size(), 3u);
  EXPECT_NE(Prompts()[0].find("short.dat (a data file of the program) is damaged (it has 2 lines, not 3)"), std::string::npos)
      << Prompts()[0];
  EXPECT_NE(Prompts()[1].find("bad.dat (a data file of the program) is damaged (line 2 holds no number)"), std::string::npos)
      << Prompts()[1];
  EXPECT_NE(Prompts()[2].find("none.dat (a data file of the program) is missing"), std::string::npos) << Prompts()[2];
  WriteBytes("data/plain.dat", "0,4\r\n1,5\r\n2,6\r\n");  // not scrambled: refused by the reader
  EXPECT_FALSE(trelm::ResetCheckValueFile(Path("data/plain.dat"), Path("data/w.dat"), 3));
  EXPECT_EQ(ReadBytes("data/w.dat"), working);
  // A sound copy replaces it whole.
  trelm::WriteCrptDataFile(Path("data/def.dat"), {"0,4", "1,5", "2,6"}, failed);
  EXPECT_TRUE(trelm::ResetCheckValueFile(Path("data/def.dat"), Path("data/w.dat"), 3));
  EXPECT_EQ(ReadBytes("data/w.dat"), ReadBytes("data/def.dat"));
}

}  // namespace
