// The print dialog: the print types of each application code, the language list and its default,
// the fields and what the program keeps of them, the keyboard, and the print and save actions.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FPrint.h"
#include "FPrintout.h"
#include "FSaveOpen.h"
#include "PreviewTestSupport.h"
#include "mPrnSetup.h"
#include "mSaveOpen.h"
#include "shell/ProgramGlobals.h"
#include "vb/filewrite.h"

namespace {

using namespace trelm;
using previewtest::GeneratorCall;
using previewtest::GeneratorScope;
using previewtest::Recording;
namespace fs = std::filesystem;

// An installed printer, or none, for the print button's question.
class TestPrinters : public PrinterPlatform {
 public:
  explicit TestPrinters(bool any) : any_(any) {}
  std::vector<PrinterEntry> Printers() override {
    if (!any_) return {};
    return {{"Test Printer", "pdf"}};
  }
  std::string DefaultDeviceProfile() override { return any_ ? "Test Printer,pdf,FILE:" : ""; }

 private:
  bool any_;
};

class PrintDialogTest : public previewtest::PrintSessionTest {
 protected:
  void SetUp() override {
    PrintSessionTest::SetUp();
    if (IsSkipped()) return;
    previousPrinters = SetPrinterPlatform(std::make_shared<TestPrinters>(true));
  }
  void TearDown() override {
    for (auto& d : dialogs)
      if (d->IsLoaded()) d->UnloadSilently();
    dialogs.clear();
    SetPrinterPlatform(previousPrinters);
    PrintSessionTest::TearDown();
  }
  // A new dialog for a record of that code, loaded as the rating form's Print button loads it.
  FPrint& Open(vb::Integer code, bool heatPumpPrintable = false) {
    ProgramGlobals.PrintResult.Model = "MJX217-10";
    ProgramGlobals.PrintResult.AppCode = code;
    ProgramGlobals.HeatPumpPrintable = heatPumpPrintable;
    auto d = std::make_shared<FPrint>();
    d->Load();
    dialogs.push_back(d);
    return *d;
  }
  static std::vector<std::string> Entries(const forms::ComboBox& combo) {
    std::vector<std::string> e;
    for (vb::Integer i = 0; i < combo.ListCount(); ++i) e.push_back(combo.List(i));
    return e;
  }
  // The settings a new preview window receives.
  static std::shared_ptr<FPrintout> HandedOver(FPrint& d) {
    auto w = std::make_shared<FPrintout>();
    d.SetDataForPrintout(*w, false);
    return w;
  }
  void WriteLanguageList(const std::string& text) { Write(root / "language" / "stprnlan.txt", text); }

  std::shared_ptr<PrinterPlatform> previousPrinters;
  std::vector<std::shared_ptr<FPrint>> dialogs;
};

constexpr const char* kThreeLanguages =
    "\"English\",\"steng.txt\"\r\n\"Deutsch\",\"stger.txt\"\r\n\"Italiano\",\"stita.txt\"\r\n";

TEST_F(PrintDialogTest, ThePrintTypesFollowTheApplicationCode) {
  struct Case {
    vb::Integer code;
    bool heatPump;
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {1, false, {"Condenser"}},
      {8, false, {"Condenser"}},
      {2, false, {"Evaporator"}},
      {7, false, {"Evaporator"}},
      {4, false, {"Desuperheater"}},
      {5, false, {"Oil Heater"}},
      {6, false, {"Flooded Evaporator"}},
      {3, false, {"HP evaporator"}},
      {9, false, {"HP evaporator"}},
      {9, true, {"HP evaporator", "Evaporator", "Combined Evap/HP"}},
      {3, true, {"HP evaporator", "Evaporator", "Combined Evap/HP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.heatPump ? " with" : " without") + " the evaporator record");
    FPrint& d = Open(c.code, c.heatPump);
    EXPECT_EQ(Entries(d.cboPrintType), c.entries);
    EXPECT_EQ(d.cboPrintType.Enabled(), c.entries.size() == 3);
    EXPECT_EQ(d.cboPrintType.ListIndex(), 0);
    EXPECT_EQ(HandedOver(d)->PrintType, 0);
    if (c.entries.size() == 3) {
      d.cboPrintType.SetListIndex(2);
      EXPECT_EQ(HandedOver(d)->PrintType, 2);
    }
    d.Unload();
  }
}

// The oil heater prints in English without a language choice or an approval row; the flooded
// evaporator has no approval row and is printed in Italian or English only.
TEST_F(PrintDialogTest, OilHeaterAndFloodedEvaporatorHaveTheirOwnLanguageRules) {
  WriteLanguageList(kThreeLanguages);
  ProgramGlobals.PrintoutLanguageIndex = 2;
  FPrint& oil = Open(5);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&oil.cboLanguage, &oil.lblLanguage,
                                                                  &oil.cmdSaveLanguage, &oil.chkPED})
    EXPECT_FALSE(c->Visible()) << c->Name();
  EXPECT_TRUE(oil.cboPrintType.Visible());
  EXPECT_EQ(oil.cboLanguage.Text(), "Italiano");
  EXPECT_EQ(HandedOver(oil)->LanguageFileName, "steng.txt");

  struct Case {
    vb::Integer defaultRecord;
    std::string selected, file;
  };
  for (const Case& c : std::vector<Case>{{2, "Italiano", "stita.txt"}, {0, "English", "steng.txt"},
                                         {1, "English", "steng.txt"}}) {
    SCOPED_TRACE(c.defaultRecord);
    ProgramGlobals.PrintoutLanguageIndex = c.defaultRecord;
    FPrint& flooded = Open(6);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(flooded.chkPED.Visible());
    EXPECT_TRUE(flooded.cboLanguage.Visible());
    EXPECT_EQ(Entries(flooded.cboLanguage), (std::vector<std::string>{"English", "Italiano"}));
    EXPECT_EQ(flooded.LanguageNames, (std::vector<std::string>{"English", "Deutsch", "Italiano"}));
    EXPECT_EQ(flooded.cboLanguage.Text(), c.selected);
    EXPECT_EQ(HandedOver(flooded)->LanguageFileName, c.file);
    flooded.Unload();
  }
  // The position kept at closing is the record's in the whole list.
  FPrint& flooded = Open(6);
  flooded.cboLanguage.SetText("Italiano");
  flooded.cmdClose.DoClick();
  EXPECT_EQ(ProgramGlobals.PrintoutLanguageIndex, 2);
}

TEST_F(PrintDialogTest, TheDefaultLanguageIsChosenAndTheChoiceKeptForTheNextDialog) {
  WriteLanguageList(kThreeLanguages);
  ProgramGlobals.PrintoutLanguageIndex = 2;
  FPrint& d = Open(8);
  EXPECT_EQ(Entries(d.cboLanguage), (std::vector<std::string>{"English", "Deutsch", "Italiano"}));
  EXPECT_EQ(d.LanguageFiles, (std::vector<std::string>{"steng.txt", "stger.txt", "stita.txt"}));
  EXPECT_EQ(d.cboLanguage.ListIndex(), 2);
  d.cboLanguage.SetListIndex(0);
  d.cmdClose.DoClick();
  EXPECT_EQ(ProgramGlobals.PrintoutLanguageIndex, 0);
  EXPECT_EQ(Open(8).cboLanguage.ListIndex(), 0);

  // A default beyond the list: reported, no language chosen, and a preview refused without harm.
  ProgramGlobals.PrintoutLanguageIndex = 5;
  messages->Messages.clear();
  FPrint& beyond = Open(8);
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Title, "ERROR");
  EXPECT_NE(messages->Messages[0].Prompt.find("is not in the list of language/stprnlan.txt: choose a language"),
            std::string::npos)
      << messages->Messages[0].Prompt;
  EXPECT_EQ(beyond.cboLanguage.ListIndex(), -1);
  EXPECT_EQ(beyond.cboLanguage.ListCount(), 3);
  messages->Messages.clear();
  beyond.CmdPreview.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find("No printout language is chosen"), std::string::npos);
  beyond.cmdClose.DoClick();
  EXPECT_EQ(ProgramGlobals.PrintoutLanguageIndex, -1);

  // No list file: named as the start names it, an empty list, and nothing to preview.
  fs::remove(root / "language" / "stprnlan.txt");
  messages->Messages.clear();
  FPrint& none = Open(8);
  ASSERT_EQ(messages->Messages.size(), 1u);
  const std::string missing = "The program data file " + (root / "language" / "stprnlan.txt").string() +
                              " (list of the printout languages) is missing, so nothing can be printed.";
  EXPECT_EQ(messages->Messages[0].Prompt.rfind(missing, 0), 0u) << messages->Messages[0].Prompt;
  EXPECT_EQ(none.cboLanguage.ListCount(), 0);
  messages->Messages.clear();
  none.CmdPreview.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt.rfind(missing, 0), 0u) << messages->Messages[0].Prompt;
}

// The list and each language's label file go through the program's data-file checks: a list that
// is missing, empty or damaged, and a label file that is missing or empty, is named (that file, not
// another) with what to do, in words; nothing is built from a label file that cannot be read.
TEST_F(PrintDialogTest, EachLanguageFileThatCannotBeReadIsNamedAndNothingIsBuiltFromIt) {
  const fs::path language = root / "language";
  struct Case {
    const char* name;
    std::function<void()> damage;
    vb::Integer chosen;     // the language chosen before the preview (-1: none can be)
    const char* named;      // the file the message names
    const char* fault;      // what it says of it
    bool atOpen;            // said as the dialog opens (else at the preview)
  };
  const Case cases[] = {
      {"English label file missing", [&] { fs::remove(language / "steng.txt"); }, 0, "steng.txt",
       " (English texts of the printouts) is missing, so nothing can be printed in English.", false},
      {"Italian label file missing", [&] { fs::remove(language / "stita.txt"); }, 2, "stita.txt",
       " (Italian texts of the printouts) is missing, so nothing can be printed in Italian.", false},
      {"Italian label file empty", [&] { Write(language / "stita.txt", ""); }, 2, "stita.txt",
       " (Italian texts of the printouts) is empty, so nothing can be printed in Italian.", false},
      {"German label file a folder", [&] {
         fs::remove(language / "stger.txt");
         fs::create_directories(language / "stger.txt");
       }, 1, "stger.txt",
       " (Deutsch texts of the printouts) is a folder, not a file, so nothing can be printed in Deutsch.", false},
      {"list empty", [&] { Write(language / "stprnlan.txt", ""); }, -1, "stprnlan.txt",
       " (list of the printout languages) is empty, so nothing can be printed.", true},
      {"list damaged", [&] { Write(language / "stprnlan.txt", "\"English\",\"steng.txt\"\r\n\"Deutsch\",\"../x\"\r\n"); }, -1,
       "stprnlan.txt", " (list of the printout languages) is damaged (line 2 names no label file of the language folder)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLanguageList(kThreeLanguages);
    for (const char* f : {"steng.txt", "stger.txt", "stita.txt"}) {
      fs::remove_all(language / f);
      Write(language / f, "Series,Series\r\n");
    }
    c.damage();
    ProgramGlobals.PrintoutLanguageIndex = 0;
    messages->Messages.clear();
    FPrint& d = Open(8);
    if (!c.atOpen) {
      EXPECT_TRUE(messages->Messages.empty()) << messages->Messages[0].Prompt;
      d.cboLanguage.SetListIndex(c.chosen);
      messages->Messages.clear();
    }
    int previews = 0;
    forms::SetModalHook([&](forms::Form& f) {
      if (dynamic_cast<FPrintout*>(&f) != nullptr) ++previews;
      f.Hide();
    });
    d.CmdPreview.DoClick();
    forms::SetModalHook(nullptr);
    EXPECT_EQ(previews, 0) << "a datasheet was built without its texts";
    ASSERT_GE(messages->Messages.size(), 1u);
    for (const auto& m : messages->Messages) {
      SCOPED_TRACE(m.Prompt);
      EXPECT_EQ(m.Prompt.rfind("The program data file " + (language / c.named).string() + c.fault, 0), 0u);
      EXPECT_NE(m.Prompt.find(std::string("Reinstall the program (or copy an intact ") + c.named + " into that folder)"),
                std::string::npos);
      for (const char* internal : {"Error ", "ROUTINE", "QUERY", "53 - ", "File not found"})
        EXPECT_EQ(m.Prompt.find(internal), std::string::npos) << internal;
    }
    d.cmdClose.DoClick();
  }
}

// "Save as default" replaces the default file by one line; a failure leaves the old default.
TEST_F(PrintDialogTest, SaveAsDefaultWritesOneLineOrKeepsTheOldFile) {
  const fs::path def = root / "language" / "prndef.txt";
  Write(def, "\"steng.txt\"\r\n\"an old second line\"\r\n");
  FPrint& d = Open(8);
  ASSERT_EQ(Entries(d.cboLanguage), (std::vector<std::string>{"English", "Italiano"}));
  d.cboLanguage.SetListIndex(1);
  d.cmdSaveLanguage.DoClick();
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_EQ(Read(def), "stita.txt\r\n");
  EXPECT_EQ(ProgramGlobals.PrintoutLanguageIndex, 0) << "the next start-up reads it";

  // The new file cannot be written beside the old one.
  fs::create_directories(root / "language" / "prndef.txt.new" / "in the way");
  d.cboLanguage.SetListIndex(0);
  d.cmdSaveLanguage.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Title, "Warning!");
  EXPECT_EQ(messages->Messages[0].Prompt.rfind("The file " + def.string() + " has not been written.\r\n", 0), 0u)
      << messages->Messages[0].Prompt;
  EXPECT_EQ(messages->Messages[0].Prompt.find("ROUTINE"), std::string::npos);
  EXPECT_EQ(Read(def), "stita.txt\r\n");
}

TEST_F(PrintDialogTest, TheNoteFieldsTakeEightyCharactersTheCustomerFieldsAny) {
  FPrint& d = Open(8);
  d.Show(false);
  const std::string typed(100, 'x');
  for (vb::Integer i = 0; i <= 4; ++i) {
    SCOPED_TRACE(i);
    d.Text1(i).SetText("");
    QTest::keyClicks(d.Text1(i).Widget(), QString::fromStdString(typed));
    EXPECT_EQ(d.Text1(i).Text().size(), i >= 2 ? 80u : 100u);
  }
}

// Enter and the arrow keys move the focus through the fields in the keyboard's order.
TEST_F(PrintDialogTest, EnterAndTheArrowKeysMoveTheFocus) {
  FPrint& d = Open(8);
  d.Show(false);
  QApplication::setActiveWindow(d.Body());
  // A key pressed and released where the focus is, as the keyboard delivers it.
  const auto press = [](int key, const char*) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, static_cast<Qt::Key>(key));
    forms::DoEvents();
  };
  struct Step {
    forms::Control* from;
    int key;
    const char* text;
    forms::Control* to;
  };
  const std::vector<Step> steps = {
      {&d.Text1(0), Qt::Key_Return, "\r", &d.Text1(1)},    {&d.Text1(1), Qt::Key_Up, "", &d.Text1(0)},
      {&d.Text1(0), Qt::Key_Down, "", &d.Text1(1)},        {&d.Text1(2), Qt::Key_Return, "\r", &d.Text1(3)},
      {&d.Text1(3), Qt::Key_Return, "\r", &d.cboLanguage}, {&d.cboLanguage, Qt::Key_Return, "\r", &d.cmdPrint},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.from->Name() + std::to_string(s.from->Index()) + " key " + std::to_string(s.key));
    s.from->SetFocus();
    forms::DoEvents();
    ASSERT_TRUE(s.from->HasFocus());
    press(s.key, s.text);
    EXPECT_TRUE(s.to->HasFocus());
  }
}

// Closing keeps the reference, the customer and the two note lines for the next dialog, not the
// permanent note; an action keeps the permanent note as well.
TEST_F(PrintDialogTest, CustomerFieldsAndNotesAreKeptAtCloseThePermanentNoteOnlyByAnAction) {
  std::vector<GeneratorCall> calls;
  GeneratorScope sheet("GenerateDoc_CondOutNEW", Recording("GenerateDoc_CondOutNEW", calls));
  FPrint& d = Open(8);
  d.Text1(0).SetText("Offer 2026-0117");
  d.Text1(1).SetText("Nordic Cold Storage AB");
  d.Text1(2).SetText("one");
  d.Text1(4).SetText("Prices ex works.");
  d.cmdClose.DoClick();
  FPrint& again = Open(8);
  EXPECT_EQ(again.Text1(0).Text(), "Offer 2026-0117");
  EXPECT_EQ(again.Text1(1).Text(), "Nordic Cold Storage AB");
  EXPECT_EQ(again.Text1(2).Text(), "one");
  EXPECT_EQ(again.Text1(3).Text(), "");
  EXPECT_EQ(again.Text1(4).Text(), "");

  again.Text1(2).SetText("first");
  again.Text1(3).SetText("second");
  again.Text1(4).SetText("Prices ex works.");
  forms::SetModalHook([](forms::Form& f) { f.Unload(); });
  again.CmdPreview.DoClick();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].First.SpareList.Elements(), (std::vector<std::string>{"first", "second", "Prices ex works."}));
  EXPECT_EQ(calls[0].First.CustomerName, "Nordic Cold Storage AB");
  EXPECT_EQ(again.CmdPreview.BackColor(), forms::color::ButtonFace);
  again.cmdClose.DoClick();
  FPrint& third = Open(8);
  EXPECT_EQ(third.Text1(4).Text(), "Prices ex works.");
  EXPECT_EQ(third.Text1(2).Text(), "first");
  EXPECT_EQ(third.Text1(3).Text(), "second");
  // Notes emptied and the dialog closed: the next dialog opens without them, and its printout has
  // only the permanent note.
  third.Text1(2).SetText("");
  third.Text1(3).SetText("");
  third.cmdClose.DoClick();
  FPrint& fourth = Open(8);
  EXPECT_EQ(fourth.Text1(2).Text(), "");
  fourth.CmdPreview.DoClick();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].First.SpareList.Elements(), (std::vector<std::string>{"", "", "Prices ex works."}));
}

TEST_F(PrintDialogTest, TheApprovalBoxFollowsAndSetsTheProgramOption) {
  ProgramGlobals.PrintPED = true;
  FPrint& d = Open(8);
  EXPECT_EQ(d.chkPED.Caption(), "Show PED category");
  EXPECT_EQ(d.chkPED.Value(), forms::CheckBox::Checked);
  EXPECT_FALSE(d.ChkDraw.Visible());
  d.chkPED.SetValue(forms::CheckBox::Unchecked);
  EXPECT_FALSE(ProgramGlobals.PrintPED);
  d.cmdClose.DoClick();
  EXPECT_EQ(Open(8).chkPED.Value(), forms::CheckBox::Unchecked);
  ProgramGlobals.ProductsVersion = kProductsVersionASME;
  EXPECT_EQ(Open(8).chkPED.Caption(), "Show ASME/UL approval");
}

TEST_F(PrintDialogTest, WithoutAPrinterPrintSaysSoAndBuildsNothing) {
  std::vector<GeneratorCall> calls;
  GeneratorScope sheet("GenerateDoc_CondOutNEW", Recording("GenerateDoc_CondOutNEW", calls));
  SetPrinterPlatform(std::make_shared<TestPrinters>(false));
  FPrint& d = Open(8);
  d.cmdPrint.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt, kNoPrinterText);
  EXPECT_NE(std::string(kNoPrinterText).find("saved as a PDF file from the print dialog"), std::string::npos);
  EXPECT_EQ(messages->Messages[0].Title, "WARNING!");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(d.MousePointer(), forms::pointer::Default);
  EXPECT_TRUE(d.IsLoaded());
}

// A printer that fails: the dialog's print message, and the dialog as it was before.
TEST_F(PrintDialogTest, APrintThatFailsIsReported) {
  std::vector<GeneratorCall> calls;
  GeneratorScope sheet("GenerateDoc_CondOutNEW", Recording("GenerateDoc_CondOutNEW", calls));
  previewtest::PrintTargetScope printer([] { return std::make_unique<previewtest::BrokenPrinter>(); });
  FPrint& d = Open(8);
  d.cmdPrint.DoClick();
  EXPECT_EQ(calls.size(), 1u);
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "The printer is switched off.\r\nThe datasheet can be saved as a PDF file from the print dialog: choose "
            "\"PDF\" and click \"Save to file\".");
  EXPECT_EQ(messages->Messages[0].Title, "WARNING!");
  EXPECT_EQ(d.cmdPrint.BackColor(), forms::color::ButtonFace);
  EXPECT_EQ(d.MousePointer(), forms::pointer::Default);
}

// The save action: the file dialog asks for the file type chosen, starts in the jobs folder and
// then in the folder of the last save; a PDF or a Word document is written there.
TEST_F(PrintDialogTest, SaveOffersTheFileTypeAndTheLastFolder) {
  std::vector<GeneratorCall> calls;
  GeneratorScope sheet("GenerateDoc_CondOutNEW", Recording("GenerateDoc_CondOutNEW", calls));
  const fs::path offers = root / "offers";
  fs::create_directories(offers);
  struct Asked {
    std::string pattern, type, folder;
  };
  std::vector<Asked> asked;
  std::string goTo;  // the folder the user moves to; "" stays
  forms::SetModalHook([&](forms::Form& form) {
    auto& f = static_cast<FSaveOpen&>(form);
    asked.push_back({SaveOpenParams.FilePattern, SaveOpenParams.FileTypeText, f.CurrentFolder()});
    if (!goTo.empty()) {
      f.txtPath.SetText(goTo);
      f.cmdPathSet.DoClick();
    }
    f.txtSearchSpec.SetText("sheet" + std::to_string(asked.size()));
    f.CmdOK.DoClick();
  });
  FPrint& d = Open(8);
  EXPECT_TRUE(d.optExtension(1).Value()) << "PDF is the file type at every opening";
  goTo = offers.string();
  d.cmdSave.DoClick();
  goTo.clear();
  d.cmdSave.DoClick();
  const auto written = [&](const std::string& name) { return "The datasheet " + (offers / name).string() + " has been written."; };
  EXPECT_EQ(Prompts(), (std::vector<std::string>{written("sheet1.pdf"), written("sheet2.pdf")}));
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(Read(offers / "sheet1.pdf").rfind("%PDF", 0), 0u);
  EXPECT_EQ(Read(offers / "sheet2.pdf").rfind("%PDF", 0), 0u) << "the second save goes to the folder of the first";

  d.optExtension(0).SetValue(true);
  d.cmdSave.DoClick();
  EXPECT_EQ(Prompts(), (std::vector<std::string>{written("sheet1.pdf"), written("sheet2.pdf"), written("sheet3.doc")}));
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(Read(offers / "sheet3.doc").rfind("{\\rtf1", 0), 0u) << "the name chosen, a document word processors open";
  EXPECT_EQ(d.MousePointer(), forms::pointer::Default);
  d.cmdClose.DoClick();
  Open(8).cmdSave.DoClick();

  ASSERT_EQ(asked.size(), 4u);
  const std::string jobs = (root / "jobs").string();
  EXPECT_EQ(asked[0].pattern, "*.pdf");
  EXPECT_EQ(asked[0].type, "Adobe Acrobat (*.pdf)");
  EXPECT_EQ(asked[0].folder, jobs);
  EXPECT_EQ(asked[1].folder, offers.string());
  EXPECT_EQ(asked[2].pattern, "*.doc");
  EXPECT_EQ(asked[2].type, "MS Word 97 (*.doc)");
  EXPECT_EQ(asked[3].folder, jobs) << "a new dialog starts in the jobs folder again";
  EXPECT_EQ(asked[3].pattern, "*.pdf");
}

// A PDF that cannot be written: the message of the PDF save, no file, the old one kept.
TEST_F(PrintDialogTest, APdfThatCannotBeWrittenIsReportedAndLeavesNoFile) {
  std::vector<GeneratorCall> calls;
  GeneratorScope sheet("GenerateDoc_CondOutNEW", Recording("GenerateDoc_CondOutNEW", calls));
  FPrint& d = Open(8);
  d.SaveToPDF((root / "nofolder" / "x.pdf").string());
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "The file " + (root / "nofolder" / "x.pdf").string() + " has not been written.\r\nThe folder " +
                (root / "nofolder").string() +
                " does not exist. Choose an existing folder and save again.")
      << "no earlier file is said to be kept where none stood";
  EXPECT_EQ(messages->Messages[0].Title, "Warning!");
  EXPECT_FALSE(fs::exists(root / "nofolder"));

  // The target is a folder: it cannot be replaced and stays.
  fs::create_directories(root / "jobs" / "taken.pdf");
  messages->Messages.clear();
  d.SaveToPDF((root / "jobs" / "taken.pdf").string());
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find("A folder of that name stands in its place."), std::string::npos)
      << messages->Messages[0].Prompt;
  EXPECT_TRUE(fs::is_directory(root / "jobs" / "taken.pdf"));
  for (const auto& e : fs::directory_iterator(root / "jobs"))
    EXPECT_EQ(e.path().extension(), ".pdf") << "no partial file left: " << e.path();

  // The disk refuses the save: said in words, the earlier file kept.
  const fs::path earlier = root / "jobs" / "earlier.pdf";
  Write(earlier, "an earlier datasheet");
  for (const auto& [systemError, words] : std::vector<std::pair<int, std::string>>{
           {ENOSPC, "There is no space left on the disk"},
           {EACCES, "The folder " + (root / "jobs").string() + " cannot be written"},
           {ENAMETOOLONG, "too long"},
           {EIO, "It could not be completed on the disk."}}) {
    SCOPED_TRACE(std::strerror(systemError));
    messages->Messages.clear();
    vb::SetWriteFaultInjector([&, e = systemError](const fs::path& p) { return p == earlier ? e : 0; });
    d.SaveToPDF(earlier.string());
    vb::SetWriteFaultInjector({});
    ASSERT_EQ(messages->Messages.size(), 1u);
    const std::string& text = messages->Messages[0].Prompt;
    EXPECT_EQ(text.rfind("The file " + earlier.string() + " has not been written.\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(words), std::string::npos) << text;
    EXPECT_EQ(text.find("Error "), std::string::npos) << text;
    EXPECT_EQ(Read(earlier), "an earlier datasheet");
  }
}

}  // namespace
