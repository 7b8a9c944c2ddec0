/*
 * Checks that message and input boxes go to the installed presenter, and that the default answer
 * follows the button flags. The scripted presenter records messages and returns a preset reply. A
 * presenter set for one thread takes precedence there over the process-wide one, which each test
 * using it puts back at its end.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "vb/msgbox.h"
#include "vb/msgbox_thread.h"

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
    // The text returned beside the cancel flag is deliberately not empty, so InputBox passes only
    // if it discards it.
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

// A thread's own presenter takes that thread's messages alone, until it is taken away.
TEST(MsgBox, AThreadsOwnPresenterTakesOnlyThatThreadsMessages) {
  auto process = std::make_shared<Scripted>();
  auto previous = vb::SetMessagePresenter(process);
  // Registered by raw pointer, so it must outlive the worker's use of it.
  Scripted own;
  own.reply = vb::answer::OK;
  std::thread worker([&] {
    EXPECT_EQ(vb::SetThreadMessagePresenter(&own), nullptr);
    EXPECT_EQ(vb::MsgBox("from the worker", vb::mb::OKOnly, "W"), vb::answer::OK);
    EXPECT_EQ(vb::SetThreadMessagePresenter(nullptr), &own);
    // With its own presenter gone, the worker falls back to the process-wide one, which records
    // "W|after".
    vb::MsgBox("after", vb::mb::OKOnly, "W");
  });
  // Joining first fixes the order of the recorded messages and lets the vectors be read without a
  // lock.
  worker.join();
  vb::MsgBox("from the main thread", vb::mb::OKOnly, "M");
  EXPECT_EQ(own.shown, (std::vector<std::string>{"W|from the worker"}));
  EXPECT_EQ(process->shown, (std::vector<std::string>{"W|after", "M|from the main thread"}));
  vb::SetMessagePresenter(previous);
}

TEST(MsgBox, DefaultAnswerIsTheDefaultButton) {
  EXPECT_EQ(vb::DefaultAnswer(vb::mb::OKOnly), vb::answer::OK);
  // The icon flag added to the buttons must not change the answer.
  EXPECT_EQ(vb::DefaultAnswer(vb::mb::YesNoCancel + vb::mb::Critical), vb::answer::Yes);
  EXPECT_EQ(vb::DefaultAnswer(vb::mb::YesNo + vb::mb::DefaultButton2), vb::answer::No);
  EXPECT_EQ(vb::DefaultAnswer(vb::mb::OKCancel + vb::mb::DefaultButton2), vb::answer::Cancel);
}

}  // namespace
