#pragma once
// The property calculators' tests: a program session on a program folder of its own (the real
// engines and property data), boxes typed and left as the user does, the file dialog answered, a
// probe between a window and its engine, and reading back what a window wrote.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FSaveOpen.h"
#include "ProgramSessionSupport.h"
#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mSaveOpen.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/textfile.h"

namespace calctest {

namespace fs = std::filesystem;

// Between a window and its engine: counts the calls of one method and lets a test change what the
// engine answered (after) or answer in its place (instead, which returns True when it did).
class EngineProbe : public com::Object {
 public:
  explicit EngineProbe(com::ObjectPtr inner) : inner_(std::move(inner)) {}
  com::Variant Invoke(std::string_view name, std::span<com::Variant> args) override {
    ++calls[com::LowerName(name)];
    if (instead && instead(name, args)) return {};
    com::Variant result = inner_->Invoke(name, args);
    if (after) after(name, args);
    return result;
  }
  std::string_view ClassName() const override { return inner_->ClassName(); }
  int Calls(const std::string& name) { return calls[com::LowerName(name)]; }

  std::map<std::string, int> calls;
  std::function<bool(std::string_view, std::span<com::Variant>)> instead;
  std::function<void(std::string_view, std::span<com::Variant>)> after;

 private:
  com::ObjectPtr inner_;
};

// The status pair of an engine call: its last two arguments.
inline void FailCall(std::span<com::Variant> args, vb::Long number, const std::string& text) {
  *args[args.size() - 2].Get<vb::Long>() = number;
  *args[args.size() - 1].Get<std::string>() = text;
}

class CalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!condtest::ProgramFolderAssembled(program) || !fs::exists(program / "libMorvi.so"))
      GTEST_SKIP() << "the program folder is not assembled";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() /
           ("trelm_calc_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    ASSERT_TRUE(condtest::StartProgramSession(program, root));
  }
  void TearDown() override {
    forms::SetModalHook(nullptr);
    for (auto& f : opened)
      if (f && f->IsLoaded()) f->UnloadSilently();
    opened.clear();
    condtest::EndProgramSession(root);
  }

  // Opens a new window of the calculator, as its menu entry does, and puts a probe before its engine.
  template <class F>
  F& Open() {
    auto f = F::ShowNew();
    opened.push_back(f);
    if (f->oEngine) {
      probe = std::make_shared<EngineProbe>(f->oEngine);
      f->oEngine = probe;
    }
    return *f;
  }

  // Types text into box and leaves it with Tab, as the user does.
  static void Type(forms::TextBox& box, const std::string& text) {
    box.SetFocus();
    forms::DoEvents();
    box.SetText(text);
    forms::SendTab();
    forms::DoEvents();
  }
  static void Select(forms::ComboBox& combo, const std::string& item) {
    const vb::Integer i = trelm::FindComboIndex(combo, item);
    ASSERT_EQ(combo.List(i), item);
    combo.SetListIndex(i);
  }
  // The number a box shows, in display units.
  static double Shown(const forms::TextBox& box) { return vb::CDbl(box.Text()); }

  // The file dialog answers with target; returns the lines of what was written there (CR LF ends).
  void AnswerSaveDialog(const fs::path& target) {
    forms::SetModalHook([target](forms::Form& shown) {
      if (dynamic_cast<trelm::FSaveOpen*>(&shown) == nullptr) return;
      trelm::SaveOpenParams.SelectedFile = target.string();
      trelm::SaveOpenParams.StartFolder = target.parent_path().string();
    });
  }
  static std::vector<std::string> FileLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is Latin-1, as every text file of the program; the tests compare in UTF-8.
    std::vector<std::string> lines = trelm::SplitText(vb::Latin1ToUtf8(text), "\r\n");
    EXPECT_EQ(lines.back(), "") << "every line is closed by CR LF";
    lines.pop_back();
    return lines;
  }
  static std::vector<std::string> Fields(const std::string& line) { return trelm::SplitText(line, ","); }

  // A second engine of the program folder, to compare a window's values with the engine's own.
  static com::ObjectPtr Engine(const std::string& library, const std::string& className) {
    com::ObjectPtr e = st::CreateObjectFromDll(trelm::ProgramGlobals.AppPath + library, className);
    vb::Long err = 0;
    std::string text;
    com::Call(e, "SetWorkingFolder_CAS", trelm::GetFluidDataFolder(), err, text);
    EXPECT_EQ(err, 0) << text;
    return e;
  }
  static vb::Long CodeOf(const std::vector<trelm::FluidListEntry>& list, const std::string& name) {
    for (const auto& e : list)
      if (e.Name == name) return vb::CLng(e.FluidCode);
    ADD_FAILURE() << name << " is not listed";
    return 0;
  }
  // The index of a unit system by name.
  static vb::Integer UnitSystem(const std::string& name) {
    const auto& systems = trelm::ProgramGlobals.UnitSystems;
    for (size_t i = 0; i < systems.size(); ++i)
      if (systems[i].Name == name) return static_cast<vb::Integer>(i);
    ADD_FAILURE() << "no unit system " << name;
    return 0;
  }
  // A displayed temperature of system s in degC.
  static double Celsius(double shown, vb::Integer s) {
    return trelm::UnitCoversion(static_cast<vb::Single>(shown), s, 0, trelm::UnitQuantity::Temperature);
  }

  fs::path root;
  std::vector<std::shared_ptr<forms::Form>> opened;
  std::shared_ptr<EngineProbe> probe;
  forms::ScriptedPresenter::Scope messages;
};

}  // namespace calctest
