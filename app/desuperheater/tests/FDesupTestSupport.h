#pragma once
// The desuperheater form on a program folder of its own, for the form's tests: the real condenser
// engine, its property data, the product database and the defaults files, the form driven through
// its controls as a user drives it, with scripted message boxes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FDesup.h"
#include "ProgramSessionSupport.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mStartupData.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/textfile.h"

namespace desuptest {

namespace fs = std::filesystem;
using trelm::FDesup;
using trelm::ProgramGlobals;
constexpr vb::Integer kSI = 0, kUS = 2;
constexpr vb::Single NA = vb::NotAvailable;

inline std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  vb::ScopedFile out(file, vb::OpenMode::Output);
  for (const std::string& l : lines) vb::PrintLine(out.Number(), l);
}

class FDesupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!condtest::ProgramFolderAssembled(program) || !fs::exists(program / "data" / "d_default.dat"))
      GTEST_SKIP() << "the program folder is not assembled";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / ("trelm_fdesup_" + std::to_string(::getpid()) + "_" + info->name());
    ASSERT_TRUE(condtest::StartProgramSession(program, root));
    trelm::GetCheckValues();
    ProgramGlobals.RDVersion = true;  // the form belongs to R&D mode
  }
  void TearDown() override {
    if (form && form->IsLoaded()) form->UnloadSilently();
    form.reset();
    condtest::EndProgramSession(root);
  }
  // The form as it loads without a defaults file: the start entries of the load itself.
  FDesup& OpenWithoutDefaults() {
    fs::remove(FDesup::DefaultsFile());
    return Open();
  }
  FDesup& Open() {
    form = FDesup::ShowNew();
    messages->Messages.clear();
    return *form;
  }
  // Typing into a box and leaving it, as the user does.
  void Type(forms::TextBox& box, const std::string& text) {
    box.SetText(text);
    bool cancel = false;
    if (&box == &form->txtDin || &box == &form->txtDout || &box == &form->txtNConn) {
      form->txtNozzle_Validate(box, cancel);
      ASSERT_FALSE(cancel) << text;
      return;
    }
    const bool brine = &box == &form->txtBrine(box.Index());
    if (brine) form->txtBrine_Validate(box.Index(), cancel);
    else form->txtRef_Validate(box.Index(), cancel);
    ASSERT_FALSE(cancel) << text;
    if (brine) form->txtBrine_LostFocus(box.Index());
    else form->txtRef_LostFocus(box.Index());
  }
  static double Num(const forms::TextBox& b) { return vb::CDbl(b.Text()); }
  std::vector<std::string> Items(const forms::ComboBox& c) {
    std::vector<std::string> v;
    for (vb::Integer i = 0; i < c.ListCount(); ++i) v.push_back(c.List(i));
    return v;
  }
  // A result list as a run would leave it, to see it go.
  void FakeResult() {
    form->lstResult.AddItem("DSR16-9");
    form->RatingDone = true;
  }

  fs::path root;
  std::shared_ptr<FDesup> form;
  forms::ScriptedPresenter::Scope messages;
};

}  // namespace desuptest
