// Every window the program opens shows every text of its controls whole: each caption, label,
// option, check box, list entry, column caption and shown result is measured with the font its
// control draws it in (forms::CutTexts) against the room the control, its frame and its window give
// it. The windows are opened as the user opens them (the main window's menus, the windows' own
// lists and buttons, the print dialog for each kind of datasheet), in the standard and the R&D
// mode, in each unit system, for each products version where it changes a caption, on every screen
// the windows are scaled to: the design screen, smaller and larger ones, 4:3, 5:4, wide ones, and
// the square screen of the tests' own offscreen session.
//
// With TRELM_WINDOW_TEXTS_SCREENSHOTS naming a folder, each window measured is kept there as a
// picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FBrinePP.h"
#include "FCond.h"
#include "FCondBrineDP.h"
#include "FCondChk.h"
#include "FCondNerio.h"
#include "FCondRPP.h"
#include "FContainer.h"
#include "FDesup.h"
#include "FDesupValidation.h"
#include "FEvap.h"
#include "FEvapChk.h"
#include "FEvapNerio.h"
#include "FEvapRPP.h"
#include "FLegend.h"
#include "FPrint.h"
#include "FStartup.h"
#include "MenuWindowsSupport.h"
#include "ProgramSessionSupport.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "forms/text_fit.h"
#include "mGenericUtility_Forms.h"
#include "mPrnSetup.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;
using trelm::ProgramGlobals;

const char* const kUnitSystems[] = {"SI", "Metric", "US"};
const std::pair<int, int> kScreens[] = {{800, 600},  {800, 800},   {1024, 768},  {1280, 1024},
                                        {1366, 768}, {1920, 1080}, {2560, 1440}};

// Printers as a desktop lists them, with names as long as printers are given.
class DesktopPrinters : public trelm::PrinterPlatform {
 public:
  std::vector<trelm::PrinterEntry> Printers() override {
    return {{"Microsoft Print to PDF", "winspool"},
            {"HP LaserJet Pro MFP M428fdw (Office)", "winspool"},
            {"Brother HL-L2350DW series", "winspool"}};
  }
  std::string DefaultDeviceProfile() override { return "Brother HL-L2350DW series,winspool,USB001"; }
};

class WindowTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!programtest::ProgramFolderAssembled(program) || !fs::exists(program / "libMorvi.so"))
      GTEST_SKIP() << "the program folder is not assembled";
    root = fs::temp_directory_path() / ("trelm_window_texts_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(programtest::StartProgramSession(program, root));
    previousPrinters = trelm::SetPrinterPlatform(std::make_shared<DesktopPrinters>());
    const char* dir = std::getenv("TRELM_WINDOW_TEXTS_SCREENSHOTS");
    if (dir && *dir) shots = dir;
  }
  void TearDown() override {
    forms::SetModalHook(nullptr);
    for (const auto& f : forms::LoadedForms()) f->UnloadSilently();
    forms::DoEvents();
    trelm::FContainer::Instance().reset();
    if (previousPrinters) trelm::SetPrinterPlatform(previousPrinters);
    programtest::EndProgramSession(root);
  }

  // The program's main window in the mode, with every application's entries, as the splash makes it.
  std::shared_ptr<trelm::FContainer> MainWindow(bool rd) {
    ProgramGlobals.RDVersion = rd;
    auto main = std::make_shared<trelm::FContainer>();
    trelm::FContainer::Instance() = main;
    for (auto attach : {&trelm::AttachCondenserForms, &trelm::AttachCalculatorForms, &trelm::AttachDesuperheaterForms,
                        &trelm::AttachBatchForms, &trelm::AttachEvaporatorForms})
      attach(*main);
    main->Show();
    return main;
  }

  // Measures the form as it stands; what does not show whole is kept with where it was found.
  void Measure(forms::Form& form, const std::string& state = "") {
    forms::DoEvents();
    const std::string where = context + " " + form.Name() + (state.empty() ? "" : " (" + state + ")");
    for (const forms::CutText& cut : forms::CutTexts(form)) found.push_back(where + ": " + forms::Describe(cut));
    if (!shots.empty()) {
      // An MDI child as its frame shows it, a window of its own whole.
      QWidget* window = form.Body();
      while (window->parentWidget() && !qobject_cast<QMdiSubWindow*>(window)) window = window->parentWidget();
      Save(*window, where);
    }
  }
  void Save(QWidget& window, const std::string& where) {
    std::string file = where;
    for (char& c : file)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    window.grab().save(QString::fromStdString((shots / (file + ".png")).string()));
  }
  // Every window of the program but the main window, each in the state it stands in.
  void MeasureOpenWindows(const trelm::FContainer& main) {
    for (const auto& f : forms::LoadedForms())
      if (f.get() != &main) Measure(*f);
  }
  template <class F>
  std::shared_ptr<F> Opened() {
    auto open = menutest::OpenWindows<F>();
    return open.empty() ? nullptr : open.back();
  }
  static void Choose(forms::ComboBox& combo, const std::string& item) {
    const vb::Integer i = trelm::FindComboIndex(combo, item);
    ASSERT_EQ(combo.List(i), item);
    combo.SetListIndex(i);
  }

  // The windows' states that show other texts: results in the calculators, the heat-pump
  // application, the other option of a window, the flow rate instead of the velocity.
  void ShowResultsAndOtherStates() {
    if (auto f = Opened<trelm::FCondBrineDP>()) {
      Choose(f->cboConfiguration, "2");
      Choose(f->cboTubeMat, "CU");
      Choose(f->cboSeries, "MJX");
      Choose(f->cboModel, f->cboModel.List(1));
      f->Text1(0).SetText("30");
      f->Text2(0).SetText("1");
      f->Text2(1).SetText("2.5");
      f->Text2(2).SetText("0.25");
      f->cmdCalculate.DoClick();
      if (f->lstResult.ItemCount() >= 3) {
        f->lstResult.SetSelectedItem(3);
        f->lstResult_ItemClick(3);
      }
    }
    if (auto f = Opened<trelm::FCondRPP>()) {
      for (int i = 0; i < 3; ++i) f->txtIN(i).SetText(std::vector<const char*>{"70", "45", "5"}[i]);
      f->cmdCalculate.DoClick();
    }
    if (auto f = Opened<trelm::FEvapRPP>()) {
      for (int i = 0; i < 5; ++i) f->txtIN(i).SetText(std::vector<const char*>{"40", "5", "0", "5", "20"}[i]);
      f->cmdCalculate.DoClick();
    }
    if (auto f = Opened<trelm::FBrinePP>()) {
      f->txtIN(2).SetText("15");
      f->cmdCalculate.DoClick();
    }
  }
  void ShowSecondStates() {
    if (auto f = Opened<trelm::FEvap>()) f->cboApp.SetListIndex(1);
    if (auto f = Opened<trelm::FEvapNerio>()) f->cboApp.SetListIndex(1);
    if (auto f = Opened<trelm::FEvapChk>()) f->optApp(1).SetValue(true);
    if (auto f = Opened<trelm::FLegend>()) f->optApp(1).SetValue(true);
    if (auto f = Opened<trelm::FCondBrineDP>()) {
      f->cboIN.SetListIndex(f->cboIN.ListIndex() == 0 ? 1 : 0);
      Choose(f->cboBrine, "User-defined fluid");
    }
  }

  // The dialogs the windows open, each measured while it is shown: the user's own fluid (from a
  // rating form's fluid list), the file dialog (a catalogue window's input file), the printout
  // header and the printer of the main window's Settings, the print dialog of every kind of
  // datasheet in each products version, and the print preview.
  void MeasureDialogs(trelm::FContainer& main) {
    bool preview = true;
    forms::SetModalHook([&](forms::Form& f) {
      Measure(f);
      if (auto* print = dynamic_cast<trelm::FPrint*>(&f); print && preview) {
        preview = false;
        print->CmdPreview.DoClick();
      }
      f.Unload();
    });
    if (auto f = Opened<trelm::FCond>()) {
      const vb::Integer was = f->cboBrine.ListIndex();
      Choose(f->cboBrine, "User-defined fluid");
      f->cboBrine.SetListIndex(was);
    }
    if (auto f = Opened<trelm::FCondNerio>()) f->cmdSelect.DoClick();
    for (vb::Integer version : {trelm::kProductsVersionCE, trelm::kProductsVersionASME}) {
      ProgramGlobals.ProductsVersion = version;
      main.mnuSetHeader.DoClick();
      for (int code = 0; code < 9; ++code)
        for (bool heatPump : {false, true}) {
          ProgramGlobals.PrintResult = {};
          ProgramGlobals.PrintResult.Model = "MJX217-10";
          ProgramGlobals.PrintResult.AppCode = ProgramGlobals.ApplicationCodes[code];
          ProgramGlobals.HeatPumpPrintable = heatPump;
          trelm::ShowPrintDialog();
        }
    }
    ProgramGlobals.ProductsVersion = trelm::kProductsVersionCE;
    main.mnuSetPrinter.DoClick();
    forms::SetModalHook(nullptr);
  }

  fs::path root, shots;
  std::shared_ptr<trelm::PrinterPlatform> previousPrinters;
  std::string context;
  std::vector<std::string> found;
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST_F(WindowTextsTest, EveryWindowShowsItsTextsWhole) {
  forms::ScriptedPresenter::Scope answers;
  for (const auto& [width, height] : kScreens)
    for (bool rd : {false, true}) {
      ProgramGlobals.ScreenWidthPx = static_cast<vb::Integer>(width);
      ProgramGlobals.ScreenHeightPx = static_cast<vb::Integer>(height);
      const std::string screen = std::to_string(width) + "x" + std::to_string(height) + (rd ? " R&D" : "");
      auto main = MainWindow(rd);
      menutest::ChooseUnitSystem(*main, "SI");
      // Every window of a menu entry the mode shows, each opened as the user opens it.
      for (forms::Menu* entry :
           {&main->mnuApplicationCondRating, &main->mnuApplicationEvapRating, &main->mnuApplicationDesupRating,
            &main->mnuApplicationCondChk, &main->mnuApplicationEvapChk, &main->mnuApplicationCondWDP,
            &main->mnuApplicationCondPP, &main->mnuApplicationEvapPP, &main->mnuApplicationBrinePP,
            &main->mnuApplicationNerioCalculation, &main->mnuAppEvapNerioCalculation,
            &main->mnuApplicationDesupValidation, &main->mnuHelpCondLegend})
        entry->DoClick();
      ShowResultsAndOtherStates();
      for (int state = 0; state < 2; ++state) {
        for (const char* units : kUnitSystems) {
          context = screen + " " + units + (state == 0 ? "" : " other state");
          menutest::ChooseUnitSystem(*main, units);
          MeasureOpenWindows(*main);
          if (state == 0) MeasureDialogs(*main);
        }
        ShowSecondStates();
      }
      for (const auto& f : forms::LoadedForms())
        if (f.get() != main.get()) f->UnloadSilently();
      main->UnloadSilently();
      trelm::FContainer::Instance().reset();
    }
  EXPECT_TRUE(found.empty()) << found.size() << " texts do not show whole:\n" << Lines(found);
}

}  // namespace
