// The evaporator check-values editor on a program folder of its own: the rows of each application
// read by line position, the save that the next rating run uses at once, the reset from the factory
// copy, and what a box that is no number or a damaged factory copy leaves alone.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FContainer.h"
#include "FEvapChk.h"
#include "RefusalPictureSupport.h"
#include "mCheckValueFile.h"
#include "FEvapTestSupport.h"
#include "mDataCrpt.h"
#include "vb/filewrite.h"

namespace {

using namespace evaptest;
using trelm::FEvapChk;

class FEvapChkTest : public FEvapTest {
 protected:
  void TearDown() override {
    if (editor && editor->IsLoaded()) editor->UnloadSilently();
    editor.reset();
    vb::SetDecimalSeparator('.');
    ProgramGlobals.DecimalSeparator = ".";
    ProgramGlobals.OtherSeparator = ",";
    FEvapTest::TearDown();
  }
  FEvapChk& OpenEditor() {
    editor = FEvapChk::ShowDefault();
    return *editor;
  }
  std::vector<std::string> CheckFile(const std::string& name) {
    std::vector<std::string> lines;
    vb::Integer failed = 0;
    trelm::ReadCrptDataFile((root / "data" / name).string(), lines, failed);
    EXPECT_EQ(failed, 0);
    return lines;
  }
  void WriteCheckFile(const std::vector<std::string>& lines, const std::string& name) {
    vb::Integer failed = 0;
    trelm::WriteCrptDataFile((root / "data" / name).string(), lines, failed);
    ASSERT_EQ(failed, 0);
  }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool SawRoutine(const std::string& routine) const {
    for (const auto& m : messages->Messages)
      if (m.Prompt.find("ROUTINE: " + routine) != std::string::npos) return true;
    return false;
  }
  std::shared_ptr<FEvapChk> editor;
};

TEST_F(FEvapChkTest, TheRowsOfEachApplicationWithTheirCaptionsAndHiddenSlots) {
  // The main window's R&D entry opens the editor on the evaporator set.
  ProgramGlobals.RDVersion = true;
  auto main = std::make_shared<trelm::FContainer>();
  trelm::FContainer::Instance() = main;
  main->Load();
  trelm::AttachEvaporatorForms(*main);
  EXPECT_TRUE(main->mnuApplicationEvapChk.Visible());
  main->mnuApplicationEvapChk.DoClick();
  editor = std::dynamic_pointer_cast<FEvapChk>(forms::FindLoadedForm("FEvapChk"));
  ASSERT_TRUE(editor);
  FEvapChk& f = *editor;
  EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  EXPECT_EQ(f.Caption(), "Evaporator/HP check values");
  EXPECT_TRUE(f.optApp(0).Value());
  EXPECT_TRUE(f.IsEvaporator);
  // Slot by slot: the shown text (fouling times 10000), the caption, and whether the row shows.
  struct Row {
    vb::Integer slot;
    const char* text;
    const char* evaporator;
    const char* heatPump;
  };
  const Row rows[] = {
      {0, "0.17", "Min ext. fouling * 10000 (m2K/W)", "Min ext. fouling * 10000 (m2K/W)"},
      {1, "3.5", "Max ext. fouling * 10000 (m2K/W)", "Max ext. fouling * 10000 (m2K/W)"},
      {8, "0.8", "Factor to set max DTsuph", ""},
      {9, nullptr, "", ""},
      {10, "-40", "Min dew evap. temperature (\u00B0C)", "Min dew cond. temperature (\u00B0C)"},
      {13, "-5", "Wall temp. for LT config. (\u00B0C)", "Max inlet vapor temp. (\u00B0C)"},
      {14, "-30", "Min wall temperature (\u00B0C)", "Max difference Tcdew-wTi (\u00B0C)"},
      {16, "10", "Max superheating DT (\u00B0C)", ""},
      {17, nullptr, "", ""},
      {19, nullptr, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.slot);
    EXPECT_EQ(f.Text2(r.slot).Visible(), r.text != nullptr);
    EXPECT_EQ(f.Label2(r.slot).Visible(), r.text != nullptr);
    if (r.text) { EXPECT_EQ(f.Text2(r.slot).Text(), r.text); }
    EXPECT_EQ(f.Label2(r.slot).Caption(), r.evaporator);
  }
  // The heat-pump set: its own file, the condensing captions, its unused rows hidden.
  f.optApp(1).SetValue(true);
  EXPECT_FALSE(f.IsEvaporator);
  for (const Row& r : rows) EXPECT_EQ(f.Label2(r.slot).Caption(), r.heatPump) << r.slot;
  for (vb::Integer slot : {8, 9, 15, 16, 17, 18, 19}) EXPECT_FALSE(f.Text2(slot).Visible()) << slot;
  EXPECT_EQ(f.Text2(13).Text(), "130");
  EXPECT_EQ(f.Text2(10).Text(), "20");
  f.optApp(0).SetValue(true);
  EXPECT_EQ(f.Text2(13).Text(), "-5");
  f.UnloadSilently();
  main->UnloadSilently();
  trelm::FContainer::Instance().reset();
}

TEST_F(FEvapChkTest, ASavedLimitIsUsedByTheNextRunAndResetDefaultRestoresIt) {
  // 8 K of superheat: more than 0.8 times the 9.25 K between the water inlet and the dew point.
  FEvap& run = Open();
  ASSERT_TRUE(Type(run.txtRef(5), "8"));
  messages->Messages.clear();
  run.cmdCalculate.DoClick();
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].rfind("The entered superheating level (8.0 K) is higher than the maximum permitted 7.4 K", 0),
            0u)
      << Prompts()[0];
  EXPECT_FALSE(run.RatingDone);

  FEvapChk& f = OpenEditor();
  const std::string shipped = Bytes(root / "data" / "echk.dat");
  f.Text2(8).SetText("1");
  f.Text2(0).SetText("0.5");
  messages->Messages.clear();
  f.cmdSave.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u) << messages->Messages.front().Prompt;
  EXPECT_EQ(messages->Messages[0].Prompt, "The check values file " + (root / "data" / "echk.dat").string() + " has been written.");
  EXPECT_EQ(messages->Messages[0].Title, "Save");
  EXPECT_FLOAT_EQ(ProgramGlobals.EvapCheckValues[8], 1);
  EXPECT_FLOAT_EQ(ProgramGlobals.EvapCheckValues[0], 0.00005f);
  // Every slot of the file: the rows from their boxes, the hidden ones as -999, the slots beyond the
  // rows with the values in use.
  const std::vector<std::string> lines = CheckFile("echk.dat");
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[0], "0,5E-05");
  EXPECT_EQ(lines[8], "8,1");
  EXPECT_EQ(lines[9], "9,-999");
  EXPECT_EQ(lines[17], "17,-999");
  EXPECT_EQ(lines[21], "21,1");
  EXPECT_EQ(lines[25], "25,-999");
  for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k].rfind(std::to_string(k) + ",", 0), 0u) << lines[k];
  // Read again: 0.00005 shows as 0.5.
  f.optApp(1).SetValue(true);
  f.optApp(0).SetValue(true);
  EXPECT_EQ(f.Text2(0).Text(), "0.5");

  // The open form's next run takes the larger limit.
  messages->Messages.clear();
  run.cmdCalculate.DoClick();
  EXPECT_TRUE(run.RatingDone) << (Prompts().empty() ? "" : Prompts().front());

  // Reset default: the factory file back, the old limit in force again.
  f.cmdSetDefaultFixed.DoClick();
  EXPECT_EQ(Bytes(root / "data" / "echk.dat"), Bytes(root / "data" / "echkdef.dat"));
  EXPECT_EQ(Bytes(root / "data" / "echk.dat"), shipped);
  EXPECT_EQ(f.Text2(8).Text(), "0.8");
  EXPECT_FLOAT_EQ(ProgramGlobals.EvapCheckValues[8], 0.8f);
  messages->Messages.clear();
  run.cmdCalculate.DoClick();
  EXPECT_FALSE(run.RatingDone);
  EXPECT_EQ(Prompts().size(), 1u);

  // The heat-pump set is saved in its own file and array.
  f.optApp(1).SetValue(true);
  f.Text2(12).SetText("2.5");
  f.cmdSave.DoClick();
  EXPECT_FLOAT_EQ(ProgramGlobals.HeatPumpCheckValues[12], 2.5f);
  EXPECT_FLOAT_EQ(ProgramGlobals.HeatPumpCheckValues[8], -999);
  EXPECT_EQ(CheckFile("hchk.dat")[12], "12,2.5");
  EXPECT_EQ(CheckFile("echk.dat")[12], "12,2");
}

TEST_F(FEvapChkTest, SaveWritesAPointWhereTheLocaleUsesAComma) {
  vb::SetDecimalSeparator(',');
  ProgramGlobals.DecimalSeparator = ",";
  ProgramGlobals.OtherSeparator = ".";
  FEvapChk& f = OpenEditor();
  EXPECT_EQ(f.Text2(8).Text(), "0,8");
  f.Text2(8).SetText("0,95");
  f.cmdSave.DoClick();
  EXPECT_EQ(CheckFile("echk.dat")[8], "8,0.95");
  EXPECT_FLOAT_EQ(ProgramGlobals.EvapCheckValues[8], 0.95f);
  f.optApp(1).SetValue(true);
  f.optApp(0).SetValue(true);
  EXPECT_EQ(f.Text2(8).Text(), "0,95");
}

// Reset default is written as Save writes: on a full disk it says what Save says, and the working
// file and the values in use stay; a link planted beside the file leads nothing out of the folder.
TEST_F(FEvapChkTest, ResetDefaultFailsInSavesWordsAndFollowsNoLink) {
  FEvapChk& f = OpenEditor();
  const fs::path target = root / "data" / "echk.dat";
  f.Text2(6).SetText("3");
  f.cmdSave.DoClick();
  const std::string saved = Bytes(target);
  const std::vector<vb::Single> inUse = ProgramGlobals.EvapCheckValues;
  vb::SetWriteFaultInjector([&](const fs::path& p) { return p == target ? ENOSPC : 0; });
  messages->Messages.clear();
  f.cmdSave.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  const std::string saveSaid = messages->Messages[0].Prompt;
  messages->Messages.clear();
  f.cmdSetDefaultFixed.DoClick();
  vb::SetWriteFaultInjector({});
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt, saveSaid);
  EXPECT_NE(saveSaid.find("There is no space left on the disk"), std::string::npos) << saveSaid;
  EXPECT_EQ(Bytes(target), saved);
  EXPECT_EQ(ProgramGlobals.EvapCheckValues, inUse);

  const fs::path elsewhere = root / "someone_elses.txt";
  std::ofstream(elsewhere, std::ios::binary) << "theirs";
  fs::create_symlink(elsewhere, root / "data" / "~echk.dat.tmp");
  messages->Messages.clear();
  f.cmdSetDefaultFixed.DoClick();
  EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  EXPECT_EQ(Bytes(elsewhere), "theirs");
  EXPECT_EQ(CheckFile("echk.dat"), CheckFile("echkdef.dat"));
}

TEST_F(FEvapChkTest, ABoxThatIsNoNumberOrADamagedFactoryCopyLeavesTheFilesAsTheyWere) {
  FEvapChk& f = OpenEditor();
  const std::string file = Bytes(root / "data" / "echk.dat");
  const std::vector<vb::Single> inUse = ProgramGlobals.EvapCheckValues;
  for (const char* text : {"abc", "", "1.2.3", "0x10"}) {
    SCOPED_TRACE(text);
    f.Text2(6).SetText("3");
    f.Text2(12).SetText(text);
    messages->Messages.clear();
    f.cmdSave.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_FALSE(SawRoutine("cmdSave_Click"));
    EXPECT_NE(messages->Messages[0].Prompt.find("Max difference wTu-Tedew (\u00B0C)"), std::string::npos)
        << messages->Messages[0].Prompt;
    EXPECT_EQ(Bytes(root / "data" / "echk.dat"), file);
    EXPECT_EQ(ProgramGlobals.EvapCheckValues, inUse);
  }
  f.Text2(12).SetText("2");

  // A factory copy that is missing, too short or holds a value that is no number is reported, and
  // the working file and the values in use stay.
  const std::vector<std::string> factory = CheckFile("echkdef.dat");
  f.Text2(6).SetText("3");
  f.cmdSave.DoClick();
  const std::string saved = Bytes(root / "data" / "echk.dat");
  const std::vector<vb::Single> savedValues = ProgramGlobals.EvapCheckValues;
  ASSERT_FLOAT_EQ(savedValues[6], 3);
  auto broken = factory;
  broken[7] = "7,abc";
  for (const auto& copy : {std::vector<std::string>(factory.begin(), factory.begin() + 12), broken,
                           std::vector<std::string>{}}) {
    SCOPED_TRACE(copy.size());
    if (copy.empty()) fs::remove(root / "data" / "echkdef.dat");
    else WriteCheckFile(copy, "echkdef.dat");
    messages->Messages.clear();
    f.cmdSetDefaultFixed.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt.rfind("The program data file " + (root / "data" / "echkdef.dat").string() +
                                                     " (default check values of the evaporator rating) ",
                                                 0),
              0u)
        << messages->Messages[0].Prompt;
    EXPECT_EQ(Bytes(root / "data" / "echk.dat"), saved);
    EXPECT_EQ(ProgramGlobals.EvapCheckValues, savedValues);
    EXPECT_EQ(f.Text2(6).Text(), "3");
  }
  for (const auto& e : fs::directory_iterator(root / "data"))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

  // A working file shorter than the rows: reported, the boxes as they were.
  WriteCheckFile(std::vector<std::string>(factory.begin(), factory.begin() + 15), "hchk.dat");
  messages->Messages.clear();
  f.optApp(1).SetValue(true);
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find((root / "data" / "hchk.dat").string() +
                                              " (check values of the heat-pump rating) is damaged (it has 15 lines, not 20)"),
            std::string::npos)
      << messages->Messages[0].Prompt;
  EXPECT_EQ(f.Text2(6).Text(), "3");
}

// Every box of both pages refuses what it cannot take, in the forms' words, before anything is
// written; a maximum vapour velocity of -5, a maximum dew below its minimum and 1e30 among them.
TEST_F(FEvapChkTest, EveryBoxOfBothPagesRefusesWhatItCannotTakeBeforeAnythingIsWritten) {
  FEvapChk& f = OpenEditor();
  for (int application : {0, 1}) {
    f.optApp(application).SetValue(true);
    const trelm::CheckValuePage& page = application == 0 ? trelm::EvaporatorCheckValuePage() : trelm::HeatPumpCheckValuePage();
    const std::string fileName = application == 0 ? "echk.dat" : "hchk.dat";
    const std::string file = Bytes(root / "data" / fileName);
    const std::vector<vb::Single> inUse = application == 0 ? ProgramGlobals.EvapCheckValues : ProgramGlobals.HeatPumpCheckValues;
    const auto values = [&] { return application == 0 ? ProgramGlobals.EvapCheckValues : ProgramGlobals.HeatPumpCheckValues; };
    std::vector<std::string> shown;
    for (vb::Integer k = 0; k < FEvapChk::kRows; ++k) shown.push_back(f.Text2(k).Text());
    const auto restore = [&] {
      for (vb::Integer k = 0; k < FEvapChk::kRows; ++k) f.Text2(k).SetText(shown[static_cast<size_t>(k)]);
    };
    for (const trelm::CheckValueBox& b : page.Boxes) {
      const vb::Integer row = static_cast<vb::Integer>(b.Slot);
      ASSERT_TRUE(f.Text2(row).Visible()) << b.Caption;
      EXPECT_EQ(f.Label2(row).Caption(), b.Caption);
      const trelm::BoxLimits& l = b.Limits;
      const std::string below = vb::CStr(l.MinMode == "S" ? *l.Minimum : *l.Minimum - 1);
      const std::string above = vb::CStr(l.MaxMode == "S" ? *l.Maximum : *l.Maximum + 1);
      std::vector<std::string> texts = {"abc", "1e39", "1e30", "-1e30", "", "1,2,3", "0x10", below, above};
      for (const std::string& text : texts) {
        SCOPED_TRACE(fileName + ", " + b.Caption + " \"" + text + "\"");
        restore();
        f.Text2(row).SetText(text);
        messages->Messages.clear();
        f.cmdSave.DoClick();
        ASSERT_EQ(messages->Messages.size(), 1u);
        const std::string& prompt = messages->Messages[0].Prompt;
        EXPECT_NE(prompt.find(b.Caption), std::string::npos) << prompt;
        for (const char* internal : {"Error", "ROUTINE", "FORM:", "cmdSave_Click", "Type mismatch", "Overflow"})
          EXPECT_EQ(prompt.find(internal), std::string::npos) << prompt;
        EXPECT_EQ(Bytes(root / "data" / fileName), file);
        EXPECT_EQ(values(), inUse);
      }
    }
    for (auto [low, high] : page.MinMax) {
      restore();
      const trelm::BoxLimits& l = page.Boxes[static_cast<size_t>(low)].Limits;
      const vb::Integer lowRow = page.Boxes[static_cast<size_t>(low)].Slot, highRow = page.Boxes[static_cast<size_t>(high)].Slot;
      f.Text2(lowRow).SetText(vb::CStr(*l.Minimum + (*l.Maximum - *l.Minimum) * 0.6));
      f.Text2(highRow).SetText(vb::CStr(*l.Minimum + (*l.Maximum - *l.Minimum) * 0.4));
      messages->Messages.clear();
      f.cmdSave.DoClick();
      ASSERT_EQ(messages->Messages.size(), 1u);
      EXPECT_EQ(messages->Messages[0].Prompt.rfind("The minimum in the box \"" + f.Label2(lowRow).Caption() + "\" (", 0), 0u)
          << messages->Messages[0].Prompt;
      EXPECT_EQ(Bytes(root / "data" / fileName), file);
      EXPECT_EQ(values(), inUse);
    }
    // The heat pump's highest vapour inlet below its lowest condensing dew temperature: each inside
    // its range, together no entry could be rated.
    for (const trelm::OrderedCheckValues& o : page.Ordered) {
      restore();
      const vb::Integer lowRow = page.Boxes[static_cast<size_t>(o.Low)].Slot;
      const vb::Integer highRow = page.Boxes[static_cast<size_t>(o.High)].Slot;
      f.Text2(lowRow).SetText("20");
      f.Text2(highRow).SetText("0");
      messages->Messages.clear();
      f.cmdSave.DoClick();
      ASSERT_EQ(messages->Messages.size(), 1u);
      EXPECT_EQ(messages->Messages[0].Prompt.rfind("The value in the box \"" + f.Label2(highRow).Caption() +
                                                       "\" (0 \u00B0C) is below the value in the box \"" +
                                                       f.Label2(lowRow).Caption() + "\" (20 \u00B0C): the vapour enters",
                                                   0),
                0u)
          << messages->Messages[0].Prompt;
      EXPECT_EQ(Bytes(root / "data" / fileName), file);
      EXPECT_EQ(values(), inUse);
    }
    EXPECT_EQ(page.Ordered.size(), application == 0 ? 0u : 1u);
    restore();
  }
}

TEST_F(FEvapChkTest, Screenshot) {
  const char* file = std::getenv("TRELM_FEVAPCHK_SCREENSHOT");
  if (file == nullptr) GTEST_SKIP() << "TRELM_FEVAPCHK_SCREENSHOT not set";
  FEvapChk& f = OpenEditor();
  forms::ProcessEventsFor(300);
  QWidget* window = f.Body()->window();
  ASSERT_GT(window->width(), 0);
  ASSERT_TRUE(window->grab().save(QString::fromUtf8(file)));
}

// What the user sees when Save refuses a maximum vapour velocity of -5 (saved only when asked for).
TEST_F(FEvapChkTest, RefusalPicture) {
  const char* file = std::getenv("TRELM_FEVAPCHK_REFUSAL_PICTURE");
  if (file == nullptr) GTEST_SKIP() << "TRELM_FEVAPCHK_REFUSAL_PICTURE not set";
  FEvapChk& f = OpenEditor();
  f.Text2(7).SetText("-5");
  forms::ProcessEventsFor(300);
  EXPECT_TRUE(formtest::SaveRefusalPicture(f, [&] { f.cmdSave.DoClick(); }, file));
}

}  // namespace
