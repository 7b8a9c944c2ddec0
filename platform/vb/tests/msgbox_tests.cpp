#include <gtest/gtest.h>

#include <vector>

#include "vb/msgbox.h"

namespace {

class Scripted : public vb::MessagePresenter {
 public:
  std::vector<std::string> shown;
  int reply = vb::answer::Cancel;
  int ShowMessage(const std::string& prompt, int, const std::string& title) override {
    shown.push_back(title + "|" + prompt);
    return reply;
  }
  std::string AskText(const std::string&, const std::string&, const std::string&, bool& cancelled) override {
    cancelled = true;
    return "ignored";
  }
};

TEST(MsgBox, GoesThroughTheInstalledPresenter) {
  auto scripted = std::make_shared<Scripted>();
  auto previous = vb::SetMessagePresenter(scripted);
  EXPECT_EQ(vb::MsgBox("Are you sure?", vb::mb::OKCancel + vb::mb::Question, "Quit"), vb::answer::Cancel);
  ASSERT_EQ(scripted->shown.size(), 1u);
  EXPECT_EQ(scripted->shown[0], "Quit|Are you sure?");
  EXPECT_EQ(vb::InputBox("Name?"), "");  // a cancelled input box gives the empty text
  vb::SetMessagePresenter(previous);
}

TEST(MsgBox, DefaultAnswerIsTheDefaultButton) {
  EXPECT_EQ(vb::DefaultAnswer(vb::mb::OKOnly), vb::answer::OK);
  EXPECT_EQ(vb::DefaultAnswer(vb::mb::YesNoCancel + vb::mb::Critical), vb::answer::Yes);
  EXPECT_EQ(vb::DefaultAnswer(vb::mb::YesNo + vb::mb::DefaultButton2), vb::answer::No);
  EXPECT_EQ(vb::DefaultAnswer(vb::mb::OKCancel + vb::mb::DefaultButton2), vb::answer::Cancel);
}

}  // namespace
