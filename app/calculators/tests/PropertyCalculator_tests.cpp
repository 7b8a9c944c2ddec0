// What the three property calculators share, checked on each of them: a unit switch shows the same
// physical values without clearing them, an edit clears them, a file that cannot be written, the
// print of the window's image, an engine that cannot be created, an empty fluid list, an entry
// beyond the range of a Single, the keys, and the main window's menu entries.
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdlib>

#include "CalculatorTestSupport.h"
#include "DialogTestSupport.h"
#include "FBrinePP.h"
#include "FCondRPP.h"
#include "FContainer.h"
#include "FEvapRPP.h"
#include "MenuWindowsSupport.h"
#include "print/print_target.h"

#include <QPdfWriter>

namespace {

using calctest::CalculatorTest;
using trelm::FBrinePP;
using trelm::FCondRPP;
using trelm::FEvapRPP;
using trelm::ProgramGlobals;
using trelm::PropertyCalculator;
namespace fs = std::filesystem;

// One calculator: how to open it, fill it with a valid case and read one temperature it shows.
struct Calculator {
  const char* name;
  const char* library;  // its engine's file in the program folder
  std::function<PropertyCalculator&(CalculatorTest&)> open;
  std::function<void(PropertyCalculator&)> fill;
  std::function<forms::TextBox&(PropertyCalculator&)> input;        // an input box
  std::function<forms::TextBox&(PropertyCalculator&)> temperature;  // a result temperature box
  double celsius;                                                   // what it shows, in degC
};

class PropertyCalculatorTest : public CalculatorTest {
 protected:
  template <class F>
  PropertyCalculator& OpenAs() {
    return Open<F>();
  }
  std::vector<Calculator> Calculators() {
    return {
        {"FCondRPP", "libPelna.so", [](CalculatorTest& t) -> PropertyCalculator& {
           return static_cast<PropertyCalculatorTest&>(t).OpenAs<FCondRPP>();
         },
         [](PropertyCalculator& p) {
           auto& f = static_cast<FCondRPP&>(p);
           Type(f.txtIN(0), "70");
           Type(f.txtIN(1), "45");
           Type(f.txtIN(2), "5");
         },
         [](PropertyCalculator& p) -> forms::TextBox& { return static_cast<FCondRPP&>(p).txtIN(1); },
         [](PropertyCalculator& p) -> forms::TextBox& { return static_cast<FCondRPP&>(p).txtDew(0); }, 45},
        {"FEvapRPP", "libMorvi.so", [](CalculatorTest& t) -> PropertyCalculator& {
           return static_cast<PropertyCalculatorTest&>(t).OpenAs<FEvapRPP>();
         },
         [](PropertyCalculator& p) {
           auto& f = static_cast<FEvapRPP&>(p);
           const char* in[] = {"40", "5", "0", "5", "20"};
           for (int i = 0; i < 5; ++i) Type(f.txtIN(i), in[i]);
         },
         [](PropertyCalculator& p) -> forms::TextBox& { return static_cast<FEvapRPP&>(p).txtIN(2); },
         [](PropertyCalculator& p) -> forms::TextBox& { return static_cast<FEvapRPP&>(p).txtVap(0); }, 5},
        {"FBrinePP", "libPelna.so", [](CalculatorTest& t) -> PropertyCalculator& {
           return static_cast<PropertyCalculatorTest&>(t).OpenAs<FBrinePP>();
         },
         [](PropertyCalculator& p) { Type(static_cast<FBrinePP&>(p).txtIN(2), "15"); },
         [](PropertyCalculator& p) -> forms::TextBox& { return static_cast<FBrinePP&>(p).txtIN(2); },
         [](PropertyCalculator& p) -> forms::TextBox& { return static_cast<FBrinePP&>(p).txtRes(5); }, 15},
    };
  }
  // The result boxes that hold text.
  static int FilledBoxes(const PropertyCalculator& f) {
    int n = 0;
    for (forms::Control* c : f.Controls()) {
      auto* box = dynamic_cast<forms::TextBox*>(c);
      if (box && box->Locked() && !box->Text().empty()) ++n;
    }
    return n;
  }
};

TEST_F(PropertyCalculatorTest, AUnitSwitchShowsTheSameValuesAndAnEditClearsThem) {
  const vb::Integer us = UnitSystem("US"), metric = UnitSystem("Metric");
  for (const Calculator& c : Calculators()) {
    SCOPED_TRACE(c.name);
    PropertyCalculator& f = c.open(*this);
    c.fill(f);
    f.cmdCalculate_Click();
    for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
    ASSERT_TRUE(f.boResultsValid);
    const int filled = FilledBoxes(f);
    ASSERT_GT(filled, 5);
    for (vb::Integer s : {us, metric, vb::Integer(0)}) {
      vb::Integer from = ProgramGlobals.ActiveUnitSystem, to = s;
      ProgramGlobals.ActiveUnitSystem = s;
      com::Call(f, "UpdateUnits", from, to);  // as the main window's broadcast does
      EXPECT_NEAR(Celsius(Shown(c.temperature(f)), s), c.celsius, 0.06) << s;
      EXPECT_EQ(FilledBoxes(f), filled) << "nothing is cleared";
      EXPECT_TRUE(f.boResultsValid);
    }
    Type(c.input(f), "1");
    EXPECT_FALSE(f.boResultsValid);
    EXPECT_EQ(FilledBoxes(f), 0);
    EXPECT_TRUE(messages->Messages.empty());
    f.UnloadSilently();
  }
}

// Results belong to the entries shown beside them: an entry that changed by any way, also one that
// ran no Change handler, takes the results away before they are shown again or saved.
TEST_F(PropertyCalculatorTest, ResultsOfOtherEntriesAreNeitherShownNorSaved) {
  for (const Calculator& c : Calculators()) {
    SCOPED_TRACE(c.name);
    PropertyCalculator& f = c.open(*this);
    c.fill(f);
    c.input(f).SetFocus();  // where the user edits below (leaving another box would rewrite its text)
    forms::DoEvents();
    f.cmdCalculate_Click();
    ASSERT_TRUE(f.boResultsValid);
    const fs::path target = root / "jobs" / (std::string(c.name) + ".csv");
    AnswerSaveDialog(target);
    f.cmdSave_Click();
    const std::vector<std::string> withResults = FileLines(target);
    // An entry rewritten without its Change handler (as a unit update rewrites the boxes).
    f.boUpdatingUnits = true;
    c.input(f).SetText("1");
    f.boUpdatingUnits = false;
    ASSERT_TRUE(f.boResultsValid) << "nothing has cleared them yet";
    f.cmdSave_Click();
    const std::vector<std::string> saved = FileLines(target);
    EXPECT_FALSE(f.boResultsValid);
    EXPECT_EQ(FilledBoxes(f), 0);
    EXPECT_NE(saved, withResults);
    // The same file as after the user's own edit of that box: the entry, and no results.
    Type(c.input(f), "1");
    f.cmdSave_Click();
    EXPECT_EQ(FileLines(target), saved);
    // And a unit switch after such a change shows none.
    c.fill(f);
    f.cmdCalculate_Click();
    ASSERT_TRUE(f.boResultsValid);
    f.boUpdatingUnits = true;
    c.input(f).SetText("2");
    f.boUpdatingUnits = false;
    vb::Integer from = 0, to = 0;
    com::Call(f, "UpdateUnits", from, to);
    EXPECT_FALSE(f.boResultsValid);
    EXPECT_EQ(FilledBoxes(f), 0);
    f.UnloadSilently();
    for (const auto& m : messages->Messages)
      EXPECT_EQ(m.Prompt, "The properties file " + target.string() + " has been written.") << "only the confirmations";
    messages->Messages.clear();
  }
}

TEST_F(PropertyCalculatorTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  FEvapRPP& f = Open<FEvapRPP>();
  fs::path target;
  forms::SetModalHook([&](forms::Form& shown) {
    if (dynamic_cast<trelm::FSaveOpen*>(&shown) == nullptr) return;
    trelm::SaveOpenParams.SelectedFile = target.string();
    trelm::SaveOpenParams.StartFolder = target.parent_path().string();
  });
  // Cancelled: nothing written, the folder offered next time unchanged.
  const std::string first = f.sLastFolder;
  EXPECT_EQ(first, (root / "jobs").string() + "/");
  f.cmdSave_Click();
  EXPECT_EQ(f.sLastFolder, first);
  // A folder that is gone, and a target that is a folder.
  for (const fs::path& bad : {root / "gone" / "evap.csv", root / "jobs"}) {
    SCOPED_TRACE(bad.string());
    messages->Messages.clear();
    target = bad;
    f.cmdSave_Click();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_NE(messages->Messages[0].Prompt.find(bad.string()), std::string::npos);
    EXPECT_EQ(f.MousePointer(), forms::pointer::Default);
    EXPECT_TRUE(f.IsLoaded());
  }
  EXPECT_FALSE(fs::exists(root / "gone"));
  EXPECT_TRUE(fs::is_empty(root / "jobs")) << "no partial file is left";
  // The window goes on working.
  target = root / "jobs" / "evap.csv";
  messages->Messages.clear();
  f.cmdSave_Click();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt, "The properties file " + target.string() + " has been written.");
  EXPECT_EQ(FileLines(target).size(), 21u);
}

// A print target that writes the printout into a PDF file.
class PdfPrintout : public print::PrintTarget {
 public:
  explicit PdfPrintout(const fs::path& path) : writer_(QString::fromStdString(path.string())) {}
  QPagedPaintDevice& Begin(const std::string&) override { return writer_; }

 private:
  QPdfWriter writer_;
};

TEST_F(PropertyCalculatorTest, PrintDrawsTheWindowOnOnePageAndWithoutAPrinterOnlyTellsSo) {
  // TRELM_CALC_PRINT_DIR: a folder that keeps each printout and its page as a picture.
  const char* keep = std::getenv("TRELM_CALC_PRINT_DIR");
  for (const Calculator& c : Calculators()) {
    SCOPED_TRACE(c.name);
    PropertyCalculator& f = c.open(*this);
    c.fill(f);
    f.cmdCalculate_Click();
    forms::ProcessEventsFor(100);
    const fs::path pdf = (keep ? fs::path(keep) : root) / (std::string(c.name) + ".pdf");
    const auto previous = print::SetPrintTargetFactory([&] { return std::make_unique<PdfPrintout>(pdf); });
    f.cmdPrint_Click();
    print::SetPrintTargetFactory(previous);
    for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
    ASSERT_TRUE(fs::exists(pdf));
    const fs::path page = pdf.parent_path() / c.name;
    ASSERT_EQ(std::system(("pdftoppm -r 50 -png -singlefile '" + pdf.string() + "' '" + page.string() + "'").c_str()),
              0);
    const QImage image(QString::fromStdString(page.string() + ".png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_LT(image.width(), image.height()) << "an A4 portrait page";
    // The window's image lies in the top part of the page; the bottom stays white.
    auto dark = [&](int y0, int y1) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
      return n;
    };
    EXPECT_GT(dark(0, image.height() / 3), 200);
    EXPECT_EQ(dark(image.height() * 3 / 4, image.height()), 0);

    // No printer to print on: a message, nothing else.
    const auto none = print::SetPrintTargetFactory([] { return print::MakePrinterTarget("No such printer"); });
    f.cmdPrint_Click();
    print::SetPrintTargetFactory(none);
    ASSERT_EQ(messages->Messages.size(), 1u);
    // Said in words (the test session has no printer installed or one that cannot be reached),
    // with what the user can do instead.
    EXPECT_EQ(messages->Messages[0].Prompt.find("Error 482"), std::string::npos) << messages->Messages[0].Prompt;
    EXPECT_NE(messages->Messages[0].Prompt.find("Its values can be saved as a file with \"Save to file\"."),
              std::string::npos)
        << messages->Messages[0].Prompt;
    EXPECT_TRUE(f.boResultsValid);
    messages->Messages.clear();
    f.UnloadSilently();
  }
}

TEST_F(PropertyCalculatorTest, WithoutAnEngineOrAFluidListTheWindowOpensAndCalculateRefuses) {
  for (const Calculator& c : Calculators()) {
    SCOPED_TRACE(c.name);
    fs::rename(root / c.library, root / "moved.so");
    messages->Messages.clear();
    PropertyCalculator& f = c.open(*this);
    ASSERT_EQ(messages->Messages.size(), 1u);
    const std::string reported = messages->Messages[0].Prompt;
    EXPECT_EQ(reported.rfind(std::string("The calculation engine "), 0), 0u) << reported;
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.oEngine, nullptr);
    c.fill(f);
    messages->Messages.clear();
    f.cmdCalculate_Click();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(reported.rfind(messages->Messages[0].Prompt, 0), 0u) << "the same message";
    EXPECT_FALSE(f.boResultsValid);
    f.UnloadSilently();
    fs::rename(root / "moved.so", root / c.library);
  }
  // Empty refrigerant lists.
  ProgramGlobals.CondRefrigerants.clear();
  ProgramGlobals.EvapRefrigerants.clear();
  for (const Calculator& c : Calculators()) {
    if (std::string(c.name) == "FBrinePP") continue;
    SCOPED_TRACE(c.name);
    messages->Messages.clear();
    PropertyCalculator& f = c.open(*this);
    ASSERT_EQ(messages->Messages.size(), 1u);
    const std::string reported = messages->Messages[0].Prompt;
    EXPECT_NE(reported.find("No refrigerant is available"), std::string::npos) << reported;
    c.fill(f);
    messages->Messages.clear();
    f.cmdCalculate_Click();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(reported.rfind(messages->Messages[0].Prompt, 0), 0u);
    EXPECT_EQ(probe->Calls("SetFluid_CAS"), 0);
    f.UnloadSilently();
  }
}

TEST_F(PropertyCalculatorTest, AnEntryBeyondASingleIsRefusedAndTheKeysMoveTheFocus) {
  FCondRPP& f = Open<FCondRPP>();
  Type(f.txtIN(0), "70");
  f.txtIN(1).SetFocus();
  forms::DoEvents();
  // The refusal names the box, so the user sees where the focus stays and why; a number beyond a
  // Single, with the range the box takes.
  const std::string range = "\r\nThe box takes from -30.00 to 67.30 \xC2\xB0""C: enter a value in that range.";
  const std::pair<const char*, std::string> refused[] = {
      {"1E39", "Dew Temp.: 1E39 is out of range!" + range},
      {"-4E38", "Dew Temp.: -4E38 is out of range!" + range},
      {"abc", "Dew Temp.: \"abc\" is not a number!\r\nEnter a number, or empty the box."},
  };
  for (const auto& [text, message] : refused) {
    SCOPED_TRACE(text);
    messages->Messages.clear();
    f.txtIN(1).SetText(text);
    f.txtIN(2).SetFocus();  // the user clicks into DT subc
    forms::DoEvents();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt, message);
    EXPECT_TRUE(f.txtIN(1).HasFocus()) << "the focus stays";
    EXPECT_EQ(f.sngTdew, 0.0f) << "nothing is stored";
  }
  f.txtIN(1).SetText("45");
  // Enter and the down arrow move to the next control, the up arrow to the previous one.
  dialogtest::PressEnter();
  EXPECT_TRUE(f.txtIN(2).HasFocus());
  EXPECT_FLOAT_EQ(f.sngTdew, 45.0f);
  dialogtest::PressKey(Qt::Key_Down, "");
  EXPECT_TRUE(f.txtIN(3).HasFocus());
  dialogtest::PressKey(Qt::Key_Up, "");
  EXPECT_TRUE(f.txtIN(2).HasFocus());
}

TEST_F(PropertyCalculatorTest, EachMenuChoiceOpensAWindowOfItsOwn) {
  auto main = menutest::MainWindow(&trelm::AttachPropertyCalculators);
  for (int k = 0; k < 2; ++k) {
    main->mnuApplicationCondPP.DoClick();
    main->mnuApplicationEvapPP.DoClick();
    main->mnuApplicationBrinePP.DoClick();
  }
  const auto cond = menutest::OpenWindows<FCondRPP>();
  const auto evap = menutest::OpenWindows<FEvapRPP>();
  const auto brine = menutest::OpenWindows<FBrinePP>();
  ASSERT_EQ(cond.size(), 2u);
  ASSERT_EQ(evap.size(), 2u);
  ASSERT_EQ(brine.size(), 2u);
  for (const auto& form : menutest::OpenWindows<PropertyCalculator>()) opened.push_back(form);
  EXPECT_NE(cond[0]->oEngine.get(), cond[1]->oEngine.get());
  EXPECT_NE(evap[0]->oEngine.get(), evap[1]->oEngine.get());
  EXPECT_NE(brine[0]->oEngine.get(), brine[1]->oEngine.get());
  EXPECT_EQ(cond[1]->WindowTitle(), cond[1]->Caption() + " :2");
  // Each window keeps what is typed into it.
  cond[0]->Activate();
  Type(cond[0]->txtIN(1), "45");
  cond[1]->Activate();
  Type(cond[1]->txtIN(1), "30");
  EXPECT_FLOAT_EQ(cond[0]->sngTdew, 45.0f);
  EXPECT_FLOAT_EQ(cond[1]->sngTdew, 30.0f);
  evap[1]->Activate();
  Type(evap[1]->txtIN(1), "-5");
  EXPECT_NE(evap[0]->txtIN(1).Text(), "-5");
  // The units menu's broadcast reaches every window by name.
  const vb::Integer us = menutest::ChooseUnitSystem(*main, "US");
  ASSERT_EQ(ProgramGlobals.ActiveUnitSystem, us);
  for (const auto& f : opened) {
    auto& calc = static_cast<PropertyCalculator&>(*f);
    forms::Label& unit = *dynamic_cast<forms::Label*>(calc.FindControl("LabUMin", 0));
    EXPECT_EQ(unit.Caption(), ProgramGlobals.UnitTable(us, vb::CInt(vb::Val(unit.Tag))).Label) << f->Name();
  }
  EXPECT_EQ(brine[1]->LabUMin(0).Caption(), ProgramGlobals.UnitTable(us, 1).Label);
  EXPECT_NEAR(vb::CDbl(cond[0]->txtIN(1).Text()), 113, 0.06);
  EXPECT_NEAR(vb::CDbl(cond[1]->txtIN(1).Text()), 86, 0.06);
  menutest::ExpectCloseAllClosesThem<PropertyCalculator>(*main);
  opened.clear();
  main->UnloadSilently();
  trelm::FContainer::Instance().reset();
}

// The three windows with results, saved as pictures when TRELM_CALC_SCREENSHOT_DIR names a folder.
TEST_F(PropertyCalculatorTest, Screenshots) {
  const char* dir = std::getenv("TRELM_CALC_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "TRELM_CALC_SCREENSHOT_DIR not set";
  const char* files[] = {"calc_cond.png", "calc_evap.png", "calc_brine.png"};
  int k = 0;
  for (const Calculator& c : Calculators()) {
    PropertyCalculator& f = c.open(*this);
    if (std::string(c.name) == "FBrinePP") {
      auto& b = static_cast<FBrinePP&>(f);
      Select(b.cboBrine, "Ethylene glycol");
      b.txtConc.SetText("30");
      Type(b.txtIN(0), "10");
      Type(b.txtIN(1), "20");
    } else {
      c.fill(f);
    }
    f.cmdCalculate_Click();
    forms::ProcessEventsFor(300);
    ASSERT_TRUE(f.Body()->window()->grab().save(QString::fromStdString((fs::path(dir) / files[k++]).string())));
    f.UnloadSilently();
  }
}

}  // namespace
