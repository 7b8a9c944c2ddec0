// A program folder without a library or the property data of the engines (removed, emptied or
// replaced by a file that is no library), as a user's copy of the folder may be: each window that
// rates or computes with that engine refuses to open with one message in words, naming the file,
// what it is and what to do, and no window opens without its engine; the other windows open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FBrinePP.h"
#include "FCond.h"
#include "FCondBrineDP.h"
#include "FCondChk.h"
#include "FCondRPP.h"
#include "FContainer.h"
#include "FDesup.h"
#include "FDesupValidation.h"
#include "FEvap.h"
#include "FEvapRPP.h"
#include "MenuWindowsSupport.h"
#include "RefusalPictureSupport.h"
#include "ProgramSessionSupport.h"
#include "ProgramSessionTest.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mProgramDataFile.h"
#include "mStartupData.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;
using trelm::ProgramGlobals;

// Texts of the run time and the program's internals that a message in words never holds.
const char* const kInternal[] = {"Error ", "Automation error", "ROUTINE", "FORM:", "-2147", "File not found"};

class ProgramFilesTest : public programtest::ProgramSessionTest {
 protected:
  ProgramFilesTest() : ProgramSessionTest("program_files") {}
  void SetUp() override {
    ProgramSessionTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    trelm::GetCheckValues();
    ProgramGlobals.RDVersion = true;  // the pressure drop and desuperheater entries are R&D ones
    main = std::make_shared<trelm::FContainer>();
    trelm::FContainer::Instance() = main;
    main->Show();
    for (auto attach : {&trelm::AttachCondenserForms, &trelm::AttachEvaporatorForms, &trelm::AttachDesuperheaterForms,
                        &trelm::AttachCalculatorForms})
      attach(*main);
    main->GuardEntriesByDataFiles();
  }
  void TearDown() override {
    UnloadAll();
    trelm::FContainer::Instance().reset();
    main.reset();
    programtest::EndProgramSession(root);
  }
  // The session's folder links each library to the assembled one: the link is replaced.
  void Damage(const std::string& relative, const std::string& how) {
    const fs::path file = root / relative;
    if (relative.rfind("tavrin/", 0) == 0) {
      fs::remove(root / "tavrin");  // the folder is a link too: made a folder of its own
      if (how == "folder missing") return;
      fs::create_directories(root / "tavrin");
      if (how == "missing") return;
    } else {
      fs::remove(file);
      if (how == "missing") return;
    }
    std::ofstream out(file, std::ios::binary);
    if (how == "not a library") out << "\x7f" "ELF but cut short after its first bytes";
  }
  // The link of the session's start again.
  void Restore(const std::string& relative) {
    const fs::path program(TRELM_PROGRAM_DIR);
    const std::string top = relative.rfind("tavrin/", 0) == 0 ? "tavrin" : relative;
    fs::remove_all(root / top);
    fs::create_symlink(program / top, root / top);
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> v;
    for (const auto& m : messages->Messages) v.push_back(m.Prompt);
    return v;
  }

  std::shared_ptr<trelm::FContainer> main;
};

struct Window {
  const char* name;
  std::function<forms::Menu&(trelm::FContainer&)> entry;
  std::function<size_t()> open;  // the number of its windows open
  bool pelna;                    // rates or computes with the condenser engine, else the evaporator's
};

template <class F>
size_t Count() { return menutest::OpenWindows<F>().size(); }

const std::vector<Window>& Windows() {
  static const std::vector<Window> w = {
      {"condenser rating", [](trelm::FContainer& m) -> forms::Menu& { return m.mnuApplicationCondRating; }, Count<trelm::FCond>, true},
      {"desuperheater rating", [](trelm::FContainer& m) -> forms::Menu& { return m.mnuApplicationDesupRating; }, Count<trelm::FDesup>, true},
      {"condensing fluid", [](trelm::FContainer& m) -> forms::Menu& { return m.mnuApplicationCondPP; }, Count<trelm::FCondRPP>, true},
      {"secondary fluid", [](trelm::FContainer& m) -> forms::Menu& { return m.mnuApplicationBrinePP; }, Count<trelm::FBrinePP>, true},
      {"tube side pressure drop", [](trelm::FContainer& m) -> forms::Menu& { return m.mnuApplicationCondWDP; }, Count<trelm::FCondBrineDP>, true},
      {"evaporator rating", [](trelm::FContainer& m) -> forms::Menu& { return m.mnuApplicationEvapRating; }, Count<trelm::FEvap>, false},
      {"evaporating fluid", [](trelm::FContainer& m) -> forms::Menu& { return m.mnuApplicationEvapPP; }, Count<trelm::FEvapRPP>, false},
  };
  return w;
}

TEST_F(ProgramFilesTest, AWindowWithoutItsEngineDoesNotOpenAndNamesTheFile) {
  struct Case {
    const char* file;
    const char* how;
    bool pelna, morvi;  // the windows of which engine need it
  };
  const Case cases[] = {
      {"libPelna.so", "missing", true, false},       {"libPelna.so", "empty", true, false},
      {"libPelna.so", "not a library", true, false}, {"libMorvi.so", "missing", false, true},
      {"libMorvi.so", "not a library", false, true}, {"libVortaxn.so", "missing", true, true},
      {"libQUORVAL.so", "missing", true, true},      {"tavrin/Fl_data.bnr", "folder missing", true, true},
      {"tavrin/Fl_data.bnr", "missing", true, true}, {"tavrin/Fl_data.bnr", "empty", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.how);
    Damage(c.file, c.how);
    const std::string path = (root / c.file).string();
    for (const Window& w : Windows()) {
      SCOPED_TRACE(w.name);
      const bool needed = w.pelna ? c.pelna : c.morvi;
      const size_t before = w.open();
      messages->Messages.clear();
      w.entry(*main).DoClick();
      if (!needed) {
        // The window of the other engine opens (and is closed again for the next case).
        EXPECT_EQ(w.open(), before + 1);
        for (const auto& f : forms::LoadedForms())
          if (f.get() != main.get()) f->UnloadSilently();
        continue;
      }
      EXPECT_EQ(w.open(), before) << "a window opened without its engine";
      const std::vector<std::string> prompts = Prompts();
      ASSERT_EQ(prompts.size(), 1u) << (prompts.empty() ? std::string("no message") : prompts[0] + " | " + prompts.back());
      const std::string& text = prompts[0];
      EXPECT_NE(text.find(path + " ("), std::string::npos) << text;
      const std::string how = c.how;
      const std::string fault = how == "empty"           ? "is empty"
                                : how == "not a library" ? "is damaged (it is no library of this program)"
                                                         : "is missing";
      EXPECT_NE(text.find(") " + fault + ", so "), std::string::npos) << text;
      EXPECT_NE(text.find("Reinstall the program (or copy an intact " + fs::path(c.file).filename().string() +
                          " into that folder) and open the window again."),
                std::string::npos)
          << text;
      for (const char* internal : kInternal) EXPECT_EQ(text.find(internal), std::string::npos) << internal << ": " << text;
    }
    Restore(c.file);
  }
}

// The intact folder opens every one of these windows without a message; the check-value editor,
// which needs no engine, opens whatever the libraries.
TEST_F(ProgramFilesTest, TheIntactFolderOpensEveryWindow) {
  for (const Window& w : Windows()) {
    SCOPED_TRACE(w.name);
    messages->Messages.clear();
    const size_t before = w.open();
    w.entry(*main).DoClick();
    EXPECT_EQ(w.open(), before + 1);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  }
  for (const auto& f : forms::LoadedForms())
    if (f.get() != main.get()) f->UnloadSilently();
  Damage("libPelna.so", "missing");
  messages->Messages.clear();
  main->mnuApplicationCondChk.DoClick();
  EXPECT_EQ(Count<trelm::FCondChk>(), 1u);
}

// What the user sees: the main window with the refusal over it (saved only when asked for).
TEST_F(ProgramFilesTest, RefusalPicture) {
  const char* folder = std::getenv("TRELM_REFUSAL_PICTURES");
  if (folder == nullptr) GTEST_SKIP() << "TRELM_REFUSAL_PICTURES not set";
  Damage("libPelna.so", "missing");
  main->Activate();
  forms::ProcessEventsFor(200);
  EXPECT_TRUE(formtest::SaveRefusalPicture(
      *main, [&] { main->mnuApplicationCondRating.DoClick(); },
      (fs::path(folder) / "program_files_refusal.png").string()));
  EXPECT_TRUE(menutest::OpenWindows<trelm::FCond>().empty());
}

}  // namespace
