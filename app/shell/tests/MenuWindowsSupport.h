#pragma once
// For the tests of the forms that the main window's menu entries open anew at each choice: the open
// windows of one form class, a choice of the unit-system menu, and the main window made for a test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FContainer.h"
#include "forms/form.h"
#include "forms/scripted_presenter.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"

namespace menutest {

// The loaded windows of form class F, in the order they were opened.
template <class F>
std::vector<std::shared_ptr<F>> OpenWindows() {
  std::vector<std::shared_ptr<F>> open;
  for (const auto& form : forms::LoadedForms())
    if (auto f = std::dynamic_pointer_cast<F>(form); f && f->IsLoaded()) open.push_back(f);
  return open;
}

// The program's main window, shown, with the given application's entries attached.
inline std::shared_ptr<trelm::FContainer> MainWindow(void (*attach)(trelm::FContainer&)) {
  auto main = std::make_shared<trelm::FContainer>();
  trelm::FContainer::Instance() = main;
  main->Show();
  attach(*main);
  return main;
}

// Chooses the unit system of that name in the main window's menu, as the user does; its index.
inline vb::Integer ChooseUnitSystem(trelm::FContainer& main, const std::string& name) {
  const auto& systems = trelm::ProgramGlobals.UnitSystems;
  for (size_t i = 0; i < systems.size(); ++i)
    if (systems[i].Name == name)
      for (forms::Menu* item : main.mnuSetUnitsItem.Elements())
        if (vb::CInt(vb::Val(item->Tag)) == systems[i].Id) {
          item->DoClick();
          return static_cast<vb::Integer>(i);
        }
  ADD_FAILURE() << "no unit system " << name;
  return 0;
}

// Window > Close All closes every window of form class F, once the user agrees to lose the work
// in them when it asks (its question, if any, answered Yes).
template <class F>
void ExpectCloseAllClosesThem(trelm::FContainer& main) {
  forms::ScriptedPresenter::Scope answers;
  answers->Answers = {vb::answer::Yes};
  main.mnuWinCloseAll.DoClick();
  EXPECT_TRUE(OpenWindows<F>().empty()) << "Close All leaves a window open";
}

}  // namespace menutest
