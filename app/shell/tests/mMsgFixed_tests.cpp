// The message routine: styles by kind, context lines, the answer passed back, file-error codes.
#include "mMsgFixed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vb/msgbox.h"

namespace {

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
    previous = vb::SetMessagePresenter(presenter);
  }
  void TearDown() override { vb::SetMessagePresenter(previous); }
  std::shared_ptr<RecordingPresenter> presenter;
  std::shared_ptr<vb::MessagePresenter> previous;
};

TEST_F(MsgFixedTest, KindGivesIconAndButtons) {
  EXPECT_EQ(trelm::MessageStyle(0), 64);
  EXPECT_EQ(trelm::MessageStyle(1), 16);
  EXPECT_EQ(trelm::MessageStyle(2), 19);
  presenter->answer = vb::answer::No;
  EXPECT_EQ(trelm::ShowProgramMessage(2, "Overwrite?", "Question"), vb::answer::No);
  ASSERT_EQ(presenter->shown.size(), 1u);
  EXPECT_EQ(presenter->shown[0].buttons, 19);
  EXPECT_EQ(presenter->shown[0].title, "Question");
}

TEST_F(MsgFixedTest, ContextLinesInFixedOrderAndTextComesBack) {
  std::string text = "Error 13\r\nType mismatch";
  trelm::ShowProgramMessage(0, text, "Warning!");
  EXPECT_EQ(presenter->shown.back().prompt, "Error 13\r\nType mismatch");
  EXPECT_EQ(text, "Error 13\r\nType mismatch");

  trelm::ShowProgramMessage(0, text, "Warning!", "", "", "", "SortResult");
  EXPECT_EQ(text, "Error 13\r\nType mismatch\r\nROUTINE: SortResult");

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
  const std::vector<std::pair<vb::Long, std::string>> cases = {
      {53, "ME53"}, {76, "ME76"}, {61, "ME061"}, {7, "ME07"}, {62, "ME062"}, {0, "ME00"}};
  for (const auto& [number, expected] : cases) {
    std::string code = "old";
    trelm::FileErrorToMessageCode(number, code);
    EXPECT_EQ(code, expected) << number;
    EXPECT_EQ(trelm::FileErrorToMessageCode(number), expected) << number;
  }
}

}  // namespace
