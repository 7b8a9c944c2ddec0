#pragma once
// A message presenter for tests: it records every message box and input box and answers them from a
// script (queued answers, else the default button / "" for input boxes). Install it with Scope.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "vb/msgbox.h"

namespace forms {

class ScriptedPresenter : public vb::MessagePresenter {
 public:
  struct Shown {
    std::string Prompt;
    int Buttons = 0;
    std::string Title;
  };
  std::vector<Shown> Messages;
  std::vector<Shown> Inputs;
  std::deque<int> Answers;            // answers of the next message boxes
  std::deque<std::string> TextAnswers;  // answers of the next input boxes

  int ShowMessage(const std::string& prompt, int buttons, const std::string& title) override {
    Messages.push_back({prompt, buttons, title});
    if (Answers.empty()) return vb::DefaultAnswer(buttons);
    const int a = Answers.front();
    Answers.pop_front();
    return a;
  }
  std::string AskText(const std::string& prompt, const std::string& title, const std::string& defaultText,
                      bool& cancelled) override {
    Inputs.push_back({prompt, 0, title});
    cancelled = false;
    if (TextAnswers.empty()) return defaultText;
    std::string a = TextAnswers.front();
    TextAnswers.pop_front();
    return a;
  }
  bool Saw(const std::string& prompt) const {
    for (const auto& m : Messages)
      if (m.Prompt == prompt) return true;
    return false;
  }

  // Installs a presenter for the lifetime of the scope and restores the previous one.
  class Scope {
   public:
    Scope() : presenter(std::make_shared<ScriptedPresenter>()), previous_(vb::SetMessagePresenter(presenter)) {}
    ~Scope() { vb::SetMessagePresenter(previous_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ScriptedPresenter* operator->() const { return presenter.get(); }
    std::shared_ptr<ScriptedPresenter> presenter;

   private:
    std::shared_ptr<vb::MessagePresenter> previous_;
  };
};

}  // namespace forms
