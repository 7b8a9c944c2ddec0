#pragma once
// A test in a program session of its own (ProgramSessionSupport.h): a program folder under the
// temporary directory named trelm_<name>_<process id>, started on the assembled program folder, and
// the messages the windows show recorded. The test is skipped where the program folder or the
// evaporator engine's library is not assembled. At its end every window still loaded is unloaded
// and the session ended. A fixture that starts more (the main window, its check values) calls
// SetUp first and returns when it skipped or failed; one that ends more in between overrides
// TearDown with UnloadAll.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "ProgramSessionSupport.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"

namespace programtest {

class ProgramSessionTest : public ::testing::Test {
 protected:
  explicit ProgramSessionTest(std::string name) : name_(std::move(name)) {}

  void SetUp() override {
    const std::filesystem::path program(TRELM_PROGRAM_DIR);
    if (!ProgramFolderAssembled(program) || !std::filesystem::exists(program / "libMorvi.so"))
      GTEST_SKIP() << "the program folder is not assembled";
    root = std::filesystem::temp_directory_path() / ("trelm_" + name_ + "_" + std::to_string(::getpid()));
    ASSERT_TRUE(StartProgramSession(program, root));
  }
  void TearDown() override {
    UnloadAll();
    EndProgramSession(root);
  }
  // Every window still loaded unloaded in silence, and the events their unloading left run.
  void UnloadAll() {
    for (const auto& f : forms::LoadedForms()) f->UnloadSilently();
    forms::DoEvents();
  }

  std::filesystem::path root;
  forms::ScriptedPresenter::Scope messages;

 private:
  std::string name_;
};

}  // namespace programtest
