#pragma once
// Test support of the program's dialogs: keys typed into the focus widget, and a fixture with a
// program folder, a scripted message presenter (answers queued per test) and a count of beeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <string>

#include "ShellTestSupport.h"
#include "forms/application.h"
#include "forms/form.h"
#include "forms/scripted_presenter.h"

namespace dialogtest {

// One key press and release at the focus widget, as the keyboard delivers it.
inline void PressKey(int qtKey, const QString& text) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr) << "no control has the focus";
  QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
  // The press may have closed the window (Enter on OK): nothing has the focus then.
  if (QWidget* now = QApplication::focusWidget()) QApplication::sendEvent(now, &release);
  forms::DoEvents();
}

// Types a text character by character.
inline void Type(const std::string& text) {
  for (char c : text) {
    const QString s = QString::fromLatin1(&c, 1);
    const int key = (c >= 'a' && c <= 'z') ? c - 'a' + Qt::Key_A : static_cast<unsigned char>(c);
    PressKey(key, s);
  }
}
inline void PressEnter() { PressKey(Qt::Key_Return, "\r"); }

class DialogTest : public shelltest::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    scripted = std::make_unique<forms::ScriptedPresenter::Scope>();
    forms::SetBeepHandler([this] { ++beeps; });
  }
  void TearDown() override {
    forms::SetBeepHandler(nullptr);
    forms::SetModalHook(nullptr);
    for (const auto& f : forms::LoadedForms()) f->UnloadSilently();
    forms::DoEvents();
    scripted.reset();
    ProgramFolderTest::TearDown();
  }
  forms::ScriptedPresenter& Presenter() { return *scripted->presenter; }
  // Prompts of the message boxes shown so far.
  std::vector<std::string> Messages() const {
    std::vector<std::string> p;
    for (const auto& m : scripted->presenter->Messages) p.push_back(m.Prompt);
    return p;
  }

  std::unique_ptr<forms::ScriptedPresenter::Scope> scripted;
  int beeps = 0;
};

}  // namespace dialogtest
