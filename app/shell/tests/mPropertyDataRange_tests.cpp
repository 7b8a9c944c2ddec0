// The property data's ranges are kept while the data file is the same one; within a run of
// look-ups (a window's CALCULATE) the file is looked at once, at the run's first look-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramSessionSupport.h"
#include "mPropertyDataRange.h"

namespace {

namespace fs = std::filesystem;
constexpr vb::Long kR134a = 81;

class PropertyDataRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!programtest::ProgramFolderAssembled(program)) GTEST_SKIP() << "the program folder is not assembled";
    root = fs::temp_directory_path() / ("trelm_datarange_" + std::to_string(::getpid()));
    ASSERT_TRUE(programtest::StartProgramSession(program, root, false));
    // A data file of the session's own, to be damaged.
    fs::remove(root / "tavrin");
    fs::create_directories(root / "tavrin");
    fs::copy_file(program / "tavrin" / "Fl_data.bnr", root / "tavrin" / "Fl_data.bnr");
  }
  void TearDown() override { programtest::EndProgramSession(root); }
  void Damage() {
    std::ofstream damaged(root / "tavrin" / "Fl_data.bnr", std::ios::binary | std::ios::trunc);
    damaged << "not the property data";
  }
  fs::path root;
};

TEST_F(PropertyDataRangeTest, ARunLooksAtTheDataFileOnceAndTheNextRunSeesItChanged) {
  ASSERT_TRUE(trelm::RefrigerantDataRange(kR134a).Known());
  {
    const trelm::PropertyDataFileRun run;
    const trelm::PropertyDataRange first = trelm::RefrigerantDataRange(kR134a);
    ASSERT_TRUE(first.Known());
    Damage();
    // Within the run the file's state of its first look-up holds: the kept answers serve it, also
    // in a run opened inside it.
    const trelm::PropertyDataFileRun inner;
    const trelm::PropertyDataRange again = trelm::RefrigerantDataRange(kR134a);
    EXPECT_TRUE(again.Known());
    EXPECT_EQ(again.Highest, first.Highest);
  }
  // The next look-up, outside any run, sees the damaged file and says so in words.
  const trelm::PropertyDataRange after = trelm::RefrigerantDataRange(kR134a);
  EXPECT_FALSE(after.Known());
  EXPECT_NE(after.Problem.find("Fl_data.bnr"), std::string::npos) << after.Problem;
  // Mended again, the next run sees that too.
  fs::copy_file(fs::path(TRELM_PROGRAM_DIR) / "tavrin" / "Fl_data.bnr", root / "tavrin" / "Fl_data.bnr",
                fs::copy_options::overwrite_existing);
  const trelm::PropertyDataFileRun run;
  EXPECT_TRUE(trelm::RefrigerantDataRange(kR134a).Known());
}

}  // namespace
