/*
 * Sends message boxes and text prompts to a replaceable presenter. A presenter set for the calling
 * thread comes first, then the one installed for the whole process, which starts as a fallback
 * that writes to standard error and answers at once with the defaults. The mutex guards the
 * installed pointer; the thread's own needs no lock.
 */
#include "vb/msgbox.h"
#include "vb/msgbox_thread.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace vb {

namespace {

class StandardErrorPresenter final : public MessagePresenter {
 public:
  int ShowMessage(const std::string& prompt, int buttons, const std::string& title) override {
    std::cerr << (title.empty() ? "" : title + ": ") << prompt << '\n';
    return DefaultAnswer(buttons);
  }
  std::string AskText(const std::string& prompt, const std::string&, const std::string& defaultText,
                      bool& cancelled) override {
    std::cerr << prompt << '\n';
    cancelled = false;
    return defaultText;
  }
};

std::mutex& PresenterMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<MessagePresenter>& Installed() {
  static std::shared_ptr<MessagePresenter> p = std::make_shared<StandardErrorPresenter>();
  return p;
}

thread_local constinit MessagePresenter* tThreadPresenter = nullptr;

}  // namespace

// The pointer is not owned, so the presenter must outlive its use here. Passing the returned one
// back restores the earlier state; null returns the thread to the installed presenter.
MessagePresenter* SetThreadMessagePresenter(MessagePresenter* presenter) {
  return std::exchange(tThreadPresenter, presenter);
}

std::shared_ptr<MessagePresenter> SetMessagePresenter(std::shared_ptr<MessagePresenter> presenter) {
  std::lock_guard lock(PresenterMutex());
  auto previous = Installed();
  // Null brings back the fallback, so Installed() always holds a presenter to dereference.
  Installed() = presenter ? std::move(presenter) : std::make_shared<StandardErrorPresenter>();
  return previous;
}

MessagePresenter& CurrentMessagePresenter() {
  if (tThreadPresenter) return *tThreadPresenter;
  std::lock_guard lock(PresenterMutex());
  return *Installed();
}

int DefaultAnswer(int buttons) {
  const int set = buttons & 7;
  const int which = (buttons & 768) / 256;  // 0, 1 or 2: the default button's position
  // Sets with fewer than three buttons repeat an answer to fill the row. For example, 260 is set 4
  // with position 1, which gives No.
  static constexpr int answers[6][3] = {{answer::OK, answer::OK, answer::OK},
                                        {answer::OK, answer::Cancel, answer::Cancel},
                                        {answer::Abort, answer::Retry, answer::Ignore},
                                        {answer::Yes, answer::No, answer::Cancel},
                                        {answer::Yes, answer::No, answer::No},
                                        {answer::Retry, answer::Cancel, answer::Cancel}};
  return set < 6 ? answers[set][which] : answer::OK;
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  return CurrentMessagePresenter().ShowMessage(prompt, buttons, title);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  bool cancelled = false;
  std::string text = CurrentMessagePresenter().AskText(prompt, title, defaultText, cancelled);
  // Cancelling gives an empty string, which the caller cannot tell from an empty answer.
  return cancelled ? std::string() : text;
}

}  // namespace vb
