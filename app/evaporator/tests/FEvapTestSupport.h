#pragma once
// Test support of the evaporator form: a program session on a copy of the assembled program folder,
// the form opened from it, typing into its boxes as a user does, and the property component's own
// answers to compare with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "FEvap.h"
#include "ProgramSessionSupport.h"
#include "engine_common/ST_mPhysProp.h"
#include "engine_common/ST_mVortax.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"

namespace evaptest {

namespace fs = std::filesystem;
namespace in = morvi::EvapRatingIn;
namespace chk = morvi::EvapRatingCheck;
using trelm::FEvap;
using trelm::ProgramGlobals;

constexpr vb::Integer kSI = 0, kUS = 2;
constexpr vb::Long kRed = 0x0000FF, kBlue = 0xC00000, kNavy = 0x800000;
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

inline double Num(const forms::TextBox& b) { return vb::CDbl(b.Text()); }

class FEvapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!programtest::ProgramFolderAssembled(program) || !fs::exists(program / "libMorvi.so"))
      GTEST_SKIP() << "the program folder is not assembled";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / ("trelm_fevap_" + std::to_string(::getpid()) + "_" + info->name());
    ASSERT_TRUE(programtest::StartProgramSession(program, root));
  }
  void TearDown() override {
    if (form && form->IsLoaded()) form->UnloadSilently();
    form.reset();
    programtest::EndProgramSession(root);
  }

  FEvap& Open() {
    form = FEvap::ShowNew();
    messages->Messages.clear();
    return *form;
  }
  // Typing into a box and leaving it (the Validate check first, as the focus move runs it).
  bool Type(forms::TextBox& box, const std::string& text) {
    box.SetText(text);
    bool cancel = false;
    FEvap& f = *form;
    if (&box.Parent() != &f) return false;
    const vb::Integer i = box.Index();
    if (box.Name() == "txtBrine") {
      f.txtBrine_Validate(i, cancel);
      if (!cancel) f.txtBrine_LostFocus(i);
    } else if (box.Name() == "txtRef") {
      f.txtRef_Validate(i, cancel);
      if (!cancel) f.txtRef_LostFocus(i);
    } else {
      f.txtOil_Validate(i, cancel);
      if (!cancel) f.txtOil_LostFocus(i);
    }
    return !cancel;
  }
  std::vector<std::string> Items(const forms::ComboBox& c) {
    std::vector<std::string> v;
    for (vb::Integer i = 0; i < c.ListCount(); ++i) v.push_back(c.List(i));
    return v;
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> v;
    for (const auto& m : messages->Messages) v.push_back(m.Prompt);
    return v;
  }
  // The property component's own answer for the secondary fluid (side 1) the engine selected last.
  double BrineProperty(st::PhysPropCode code, double t) {
    st::EngineObjects direct;
    const st::VortaxObjects v = st::CreateVortaxObjects(fs::path(TRELM_PROGRAM_DIR));
    direct.oPhysPropCalculator = v.calculator;
    direct.oPhysPropSetting = v.setting;
    return st::GetPhysProp(direct, code, t, vb::NotAvailableDbl, st::kLiquidState, 1);
  }

  fs::path root;
  std::shared_ptr<FEvap> form;
  forms::ScriptedPresenter::Scope messages;
};

}  // namespace evaptest
