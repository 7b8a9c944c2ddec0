#pragma once
// MsgBox and InputBox behind an injectable presenter: the desktop program installs one that shows
// real dialogs; tests install one that answers from a script; without one, messages go to standard
// error and the default button answers.
#include <functional>
#include <memory>
#include <string>

namespace vb {

// Button sets, icons and default-button flags of a message box (combined by adding them).
namespace mb {
inline constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
inline constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
inline constexpr int DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512;
}  // namespace mb

// Answers of a message box.
namespace answer {
inline constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}  // namespace answer

class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  // Shows a message box; returns one of the answer:: values.
  virtual int ShowMessage(const std::string& prompt, int buttons, const std::string& title) = 0;
  // Asks for a line of text; nullopt-like cancel is reported as `cancelled` = true and "" returned.
  virtual std::string AskText(const std::string& prompt, const std::string& title, const std::string& defaultText,
                              bool& cancelled) = 0;
};

// Installs a presenter for the whole process (nullptr restores the standard-error presenter) and
// returns the previous one.
std::shared_ptr<MessagePresenter> SetMessagePresenter(std::shared_ptr<MessagePresenter> presenter);
MessagePresenter& CurrentMessagePresenter();

// The first button of a button set: what a message box answers when nobody is there to press one.
int DefaultAnswer(int buttons);

int MsgBox(const std::string& prompt, int buttons = mb::OKOnly, const std::string& title = "");
// Returns the text entered, or "" when the user cancels (as the run time's InputBox does).
std::string InputBox(const std::string& prompt, const std::string& title = "", const std::string& defaultText = "");

}  // namespace vb
