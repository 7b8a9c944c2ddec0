// The condenser form refuses every entry the property data cannot answer, with the program's own
// message naming the box and the limit, typed or left in a box without its check; a damaged property
// data file is said once, in words, with its name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "FCond.h"
#include "ProgramSessionSupport.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mGenericUtility.h"
#include "shell/ProgramGlobals.h"
#include "vb/format.h"

namespace {

namespace fs = std::filesystem;
using trelm::FCond;

class FCondEntryLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!programtest::ProgramFolderAssembled(program)) GTEST_SKIP() << "the program folder is not assembled";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / ("trelm_fcondlim_" + std::to_string(::getpid()) + "_" + info->name());
    ASSERT_TRUE(programtest::StartProgramSession(program, root));
  }
  void TearDown() override {
    if (form && form->IsLoaded()) form->UnloadSilently();
    form.reset();
    programtest::EndProgramSession(root);
  }
  FCond& Open() {
    form = FCond::ShowNew();
    return *form;
  }
  // Typing and leaving a box: its Validate, and on acceptance its LostFocus.
  bool Type(forms::TextBox& box, const std::string& text) {
    box.SetText(text);
    bool cancel = false;
    form->txtRef_Validate(box.Index(), cancel);
    if (!cancel) form->txtRef_LostFocus(box.Index());
    return !cancel;
  }
  // The one message shown: the program's own words, naming the box; the upper limit it quotes.
  double UpperLimitOf(const forms::TextBox& box) {
    EXPECT_EQ(messages->Messages.size(), 1u);
    if (messages->Messages.empty()) return 0;
    const std::string prompt = messages->Messages[0].Prompt;
    for (const char* internal : {"VORTAX", "ROUTINE", "Error ", "W5830", "Calculate"})
      EXPECT_EQ(prompt.find(internal), std::string::npos) << prompt;
    EXPECT_NE(prompt.find("in the box \"" + forms::NamingCaption(box) + "\""), std::string::npos) << prompt;
    std::smatch m;
    if (!std::regex_search(prompt, m, std::regex("must be lower than or equal to ([0-9]+\\.[0-9]+) °C"))) {
      ADD_FAILURE() << prompt;
      return 0;
    }
    return std::stod(m[1].str());
  }

  fs::path root;
  std::shared_ptr<FCond> form;
  forms::ScriptedPresenter::Scope messages;
};

// R134a's superheated-vapour table ends at a dew temperature of 95 degC (its saturated table at
// 100 degC, its critical point at 101.06 degC): the condensing dew temperature stops there.
TEST_F(FCondEntryLimitsTest, TheDewTemperatureStopsWhereTheRefrigerantsDataEnd) {
  FCond& f = Open();
  f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, "R134a"));
  ASSERT_EQ(f.cboRef.Text(), "R134a");
  for (const char* text : {"150", "105", "101", "100.5", "95.01"}) {
    SCOPED_TRACE(text);
    const vb::Single dew = f.DewTemp;
    messages->Messages.clear();
    EXPECT_FALSE(Type(f.txtRef(1), text));
    EXPECT_NEAR(UpperLimitOf(f.txtRef(1)), 95.0, 0.005);
    EXPECT_EQ(f.DewTemp, dew) << "a refused entry is not taken";
  }
  // The limit itself is taken, with the engine's bubble and mean temperatures.
  messages->Messages.clear();
  EXPECT_TRUE(Type(f.txtRef(1), "95"));
  EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  EXPECT_FLOAT_EQ(f.DewTemp, 95);
  EXPECT_FALSE(f.txtRef(4).Text().empty());

  // Left in the box without its check (a job file, another window): Calculate refuses it first.
  for (const char* text : {"150", "105"}) {
    SCOPED_TRACE(text);
    f.txtRef(1).SetText(text);
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    EXPECT_NEAR(UpperLimitOf(f.txtRef(1)), 95.0, 0.005);
    EXPECT_EQ(f.lstResult.ItemCount(), 0);
  }
}

// A damaged property data file: the window says it once, in words, with the file's name, and
// Calculate says it again instead of computing.
TEST_F(FCondEntryLimitsTest, ADamagedPropertyDataFileIsSaidOnceInWords) {
  fs::remove(root / "tavrin");
  fs::create_directories(root / "tavrin");
  {
    std::ofstream damaged(root / "tavrin" / "Fl_data.bnr", std::ios::binary);
    damaged << "not the property data";
  }
  const std::string file = (fs::path(trelm::GetFluidDataFolder()) / "Fl_data.bnr").string();
  auto saysTheFile = [&](const std::string& prompt) {
    EXPECT_NE(prompt.find("The property data file " + file + " is damaged or missing"), std::string::npos) << prompt;
    for (const char* internal : {"VORTAX", "ROUTINE", "Error ", "SetFluid_CAS"})
      EXPECT_EQ(prompt.find(internal), std::string::npos) << prompt;
  };
  FCond& f = Open();
  ASSERT_EQ(messages->Messages.size(), 1u);
  saysTheFile(messages->Messages[0].Prompt);
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  saysTheFile(messages->Messages[0].Prompt);
  EXPECT_EQ(f.lstResult.ItemCount(), 0);
}

}  // namespace
