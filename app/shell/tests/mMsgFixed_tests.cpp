// The message routine: styles by kind, context lines, the answer passed back, file-error codes.
#include "mMsgFixed.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "mMsgFileWrite.h"
#include "vb/filewrite.h"
#include "vb/msgbox.h"

namespace {

// Runs the message routines against a presenter that records each message instead of displaying
// it, then compares the recorded prompt, button value and title with literal values. The fixture
// installs that presenter before each of its tests and puts the previous one back afterwards, so
// one test's recordings and answer cannot reach the next. The file-error tests use no presenter:
// they compare returned text, the last of them with real entries in a temporary folder.
struct Shown {
  std::string prompt;
  int buttons;
  std::string title;
};

class RecordingPresenter : public vb::MessagePresenter {
 public:
  std::vector<Shown> shown;
  int answer = vb::answer::OK;
  int ShowMessage(const std::string& prompt, int buttons, const std::string& title) override {
    shown.push_back({prompt, buttons, title});
    return answer;
  }
  std::string AskText(const std::string&, const std::string&, const std::string& d, bool& cancelled) override {
    cancelled = false;
    return d;
  }
};

class MsgFixedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    presenter = std::make_shared<RecordingPresenter>();
    // The call hands back the presenter it replaces, which TearDown needs to restore it.
    previous = vb::SetMessagePresenter(presenter);
  }
  void TearDown() override { vb::SetMessagePresenter(previous); }
  std::shared_ptr<RecordingPresenter> presenter;
  std::shared_ptr<vb::MessagePresenter> previous;
};

TEST_F(MsgFixedTest, KindGivesIconAndButtons) {
  EXPECT_EQ(trelm::MessageStyle(0), 64);
  EXPECT_EQ(trelm::MessageStyle(1), 16);
  // 19 is 16 + 3, the critical icon with Yes, No and Cancel; 64 and 16 alone are an icon with just
  // OK.
  EXPECT_EQ(trelm::MessageStyle(2), 19);
  presenter->answer = vb::answer::No;
  EXPECT_EQ(trelm::ShowProgramMessage(2, "Overwrite?", "Question"), vb::answer::No);
  // Stops the test here if nothing was recorded, since indexing an empty vector below would be
  // undefined.
  ASSERT_EQ(presenter->shown.size(), 1u);
  EXPECT_EQ(presenter->shown[0].buttons, 19);
  EXPECT_EQ(presenter->shown[0].title, "Question");
}

TEST_F(MsgFixedTest, ContextLinesInFixedOrderAndTextComesBack) {
  std::string text = "Error 13\r\nType mismatch";
  trelm::ShowProgramMessage(0, text, "Warning!");
  EXPECT_EQ(presenter->shown.back().prompt, "Error 13\r\nType mismatch");
  EXPECT_EQ(text, "Error 13\r\nType mismatch");

  // The text is changed in place: empty form, table and query arguments add no line, and only
  // ROUTINE is appended.
  trelm::ShowProgramMessage(0, text, "Warning!", "", "", "", "SortResult");
  EXPECT_EQ(text, "Error 13\r\nType mismatch\r\nROUTINE: SortResult");

  // A fresh string, because text already carries the ROUTINE line of the call before.
  std::string all = "x";
  trelm::ShowProgramMessage(1, all, "T", "FCond", "C_Models", "C_GetModels", "LoadModels");
  EXPECT_EQ(all, "x\r\nFORM: FCond\r\nTABLE: C_Models\r\nQUERY: C_GetModels\r\nROUTINE: LoadModels");
  EXPECT_EQ(presenter->shown.back().prompt, all);
}

TEST_F(MsgFixedTest, ErrorReportForm) {
  trelm::ShowErrorReport(11, "Division by zero", "GetPEDcategory", "Err ");
  EXPECT_EQ(presenter->shown.back().prompt, "Err 11\r\nDivision by zero\r\nROUTINE: GetPEDcategory");
  EXPECT_EQ(presenter->shown.back().title, "Warning!");
  EXPECT_EQ(presenter->shown.back().buttons, 64);
}

TEST(FileErrorToMessageCode, CodesOfFileErrors) {
  // Not plain zero padding: 7 gives ME07 and 53 gives ME53, yet 61 gives ME061.
  const std::vector<std::pair<vb::Long, std::string>> cases = {
      {53, "ME53"}, {76, "ME76"}, {61, "ME061"}, {7, "ME07"}, {62, "ME062"}, {0, "ME00"}};
  for (const auto& [number, expected] : cases) {
    // A non-empty start shows that the code replaces the old content and is not appended to it.
    std::string code = "old";
    trelm::FileErrorToMessageCode(number, code);
    EXPECT_EQ(code, expected) << number;
    EXPECT_EQ(trelm::FileErrorToMessageCode(number), expected) << number;
  }
}

}  // namespace

namespace {

// A failed write keeps the file of that name as it was: the message says so where one stands, and
// not where none did (a first save into a full disk), nor for a folder or a link to nothing under
// the name.
TEST(FileWriteErrorText, SaysAnEarlierFileIsKeptOnlyWhereOneStands) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("trelm_filewrite_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path target = folder / "result.csv";
  const std::string kept = "An earlier file of that name is kept as it was.";
  const struct {
    const char* what;
    std::function<void()> plant;
    bool said;
  } cases[] = {
      {"an earlier file", [&] { std::ofstream(target, std::ios::binary) << "earlier\r\n"; }, true},
      {"no file", [] {}, false},
      {"a folder under the name", [&] { fs::create_directory(target); }, false},
      {"a link to nothing", [&] { fs::create_symlink(folder / "nothing.csv", target); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears a file, a folder or the link itself, so that each case plants its entry under a free
    // name.
    fs::remove_all(target);
    c.plant();
    // The error is built by hand, so no disk has to be full.
    const std::string text = trelm::FileWriteErrorText(vb::FileWriteError(61, "Disk full", ENOSPC), target.string());
    // Searching backwards from position 0 can match only at the start, making this a prefix check.
    EXPECT_EQ(text.rfind("The file " + target.string() + " has not been written.\r\nThere is no space left", 0), 0u)
        << text;
    EXPECT_EQ(text.find(kept) != std::string::npos, c.said) << text;
    if (c.said) { EXPECT_EQ(text.substr(text.size() - kept.size()), kept); }
  }
  fs::remove_all(folder);
}

}  // namespace
