// The preview window: which record reaches which datasheet, the codes without one, the zoom box,
// printing and the printer set-up, the layout on resize, and the datasheets that were not
// completed, which are shown but neither printed nor saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FPrintout.h"
#include "PreviewTestSupport.h"
#include "mPrintRoutine_Frame.h"
#include "shell/ProgramGlobals.h"

namespace {

using namespace trelm;
using previewtest::GeneratorCall;
using previewtest::GeneratorScope;
using previewtest::Recording;
namespace fs = std::filesystem;

ModelResult Record(const std::string& model, vb::Integer code, const std::string& version) {
  ModelResult r;
  r.Model = model;
  r.Series = model.substr(0, 2);
  r.AppCode = code;
  r.Version = version;
  return r;
}

class PreviewTest : public previewtest::PrintSessionTest {
 protected:
  void SetUp() override {
    PrintSessionTest::SetUp();
    if (IsSkipped()) return;
    ProgramGlobals.PrintNotes = {"first note", "", "permanent note"};
    ProgramGlobals.CustomerName = "Nordic Cold Storage AB";
    ProgramGlobals.CustomerReference = "Offer 2026-0117";
    for (const char* name : {"GenerateDoc_CondOut", "GenerateDoc_CondOutNEW", "GenerateDoc_Evap", "GenerateDoc_EvapNEW",
                             "GenerateDoc_Evap_HP", "GenerateDoc_Evap_HPNEW", "GenerateDoc_DesupOut",
                             "GenerateDoc_OilHeater", "GenerateDoc_FloodedEv"})
      scopes.push_back(std::make_unique<GeneratorScope>(name, Recording(name, calls)));
  }
  // A new window loaded (built) as the print dialog loads it.
  std::shared_ptr<FPrintout> Loaded(vb::Integer printType = 0, const std::string& language = "steng.txt") {
    auto w = std::make_shared<FPrintout>();
    w->LanguageFileName = language;
    w->PrintType = printType;
    w->Load();
    windows.push_back(w);
    return w;
  }
  void TearDown() override {
    for (auto& w : windows)
      if (w->IsLoaded()) w->UnloadSilently();
    windows.clear();
    scopes.clear();
    PrintSessionTest::TearDown();
  }

  std::vector<GeneratorCall> calls;
  std::vector<std::unique_ptr<GeneratorScope>> scopes;
  std::vector<std::shared_ptr<FPrintout>> windows;
};

// The heat-pump codes 3 and 9 keep an evaporator record beside the heat-pump one: print type 1
// prints the evaporator record, 2 the combined sheet of both, any other the heat-pump record.
TEST_F(PreviewTest, HeatPumpCodesPrintTheRecordAndSheetOfTheirPrintType) {
  struct Case {
    vb::Integer code, printType;
    std::string generator;
    bool evaporatorView;
    std::string first;
    bool second;  // the combined sheet gets the evaporator record as its second
  };
  const std::vector<Case> cases = {
      {3, 0, "GenerateDoc_Evap", false, "HP-1", false},
      {3, 1, "GenerateDoc_Evap", false, "EV-1", false},
      {3, 2, "GenerateDoc_Evap_HP", false, "HP-1", true},
      {9, 0, "GenerateDoc_EvapNEW", false, "HP-1", false},
      {9, 1, "GenerateDoc_EvapNEW", false, "EV-1", false},
      {9, 2, "GenerateDoc_Evap_HPNEW", false, "HP-1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " / print type " + std::to_string(c.printType));
    ProgramGlobals.PrintResult = Record("HP-1", c.code, "HP");
    ProgramGlobals.PrintResultEvap = Record("EV-1", c.code, "T");
    calls.clear();
    auto w = Loaded(c.printType);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    ASSERT_EQ(calls.size(), 1u);
    const GeneratorCall& call = calls[0];
    EXPECT_EQ(call.Generator, c.generator);
    EXPECT_EQ(call.EvaporatorView, c.evaporatorView);
    EXPECT_EQ(call.First.Model, c.first);
    EXPECT_EQ(call.First.Version, "HP") << "the evaporator record carries the heat-pump record's version";
    // The notes and the customer go into the first record only.
    EXPECT_EQ(call.First.SpareList.Elements(), (std::vector<std::string>{"first note", "", "permanent note"}));
    EXPECT_EQ(call.First.SpareList.LBound(), 0);
    EXPECT_EQ(call.First.CustomerName, "Nordic Cold Storage AB");
    EXPECT_EQ(call.First.CustomerReference, "Offer 2026-0117");
    ASSERT_EQ(call.Second.has_value(), c.second);
    if (c.second) {
      EXPECT_EQ(call.Second->Model, "EV-1");
      EXPECT_EQ(call.Second->Version, "HP");
      EXPECT_FALSE(call.Second->SpareList.IsAllocated());
      EXPECT_EQ(call.Second->CustomerName, "");
    }
    if (c.printType == 1) { EXPECT_EQ(w->DocResult2, ModelResult{}) << "the second record stays empty"; }
    EXPECT_EQ(w->vp.VpZoom(), 100);
    EXPECT_TRUE(w->DocumentComplete());
  }
  // The evaporator record of print type 1 is dispatched by its own code: an evaporator's sheet
  // in its evaporator view.
  ProgramGlobals.PrintResult = Record("HP-1", 9, "HP");
  ProgramGlobals.PrintResultEvap = Record("EV-1", 7, "");
  calls.clear();
  Loaded(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Generator, "GenerateDoc_EvapNEW");
  EXPECT_TRUE(calls[0].EvaporatorView);
}

// Every code reaches its own sheet; the evaporator sheets of codes 2 and 7 in their evaporator view.
TEST_F(PreviewTest, EachCodeReachesItsSheet) {
  const std::vector<std::pair<vb::Integer, std::string>> cases = {
      {1, "GenerateDoc_CondOut"}, {2, "GenerateDoc_Evap"},      {4, "GenerateDoc_DesupOut"},
      {5, "GenerateDoc_OilHeater"}, {6, "GenerateDoc_FloodedEv"}, {7, "GenerateDoc_EvapNEW"},
      {8, "GenerateDoc_CondOutNEW"}};
  for (const auto& [code, generator] : cases) {
    SCOPED_TRACE(code);
    ProgramGlobals.PrintResult = Record("MJ-1", code, "");
    calls.clear();
    Loaded(0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Generator, generator);
    EXPECT_EQ(calls[0].EvaporatorView, code == 2 || code == 7);
    EXPECT_FALSE(calls[0].Second.has_value());
  }
}

// The flooded evaporator's and the oil heater's codes build the program's own sheets, complete
// (also on an output array of zeros), with the print notes the preview window copied into its record.
TEST_F(PreviewTest, TheFloodedEvaporatorAndOilHeaterCodesBuildTheirOwnSheets) {
  GeneratorScope flooded("GenerateDoc_FloodedEv", &GenerateDoc_FloodedEv);
  GeneratorScope oilHeater("GenerateDoc_OilHeater", &GenerateDoc_OilHeater);
  const std::vector<std::pair<vb::Integer, std::string>> cases = {{6, "FLOODED EVAPORATOR"}, {5, "OIL HEATER"}};
  for (const auto& [code, title] : cases) {
    SCOPED_TRACE(title);
    ModelResult r = Record("ZWT418", code, "");
    r.Out = com::Array<vb::Single>(0, 220);
    ProgramGlobals.PrintResult = r;
    messages->Messages.clear();
    calls.clear();
    auto w = Loaded(0);
    EXPECT_TRUE(messages->Messages.empty()) << messages->Messages[0].Prompt;
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(w->DocumentComplete());
    std::vector<std::string> paragraphs;
    const print::Document& d = w->vp.Model();
    for (const auto& b : d.Blocks)
      if (b.What == print::Block::Kind::Paragraph) paragraphs.push_back(d.Paragraphs[b.Index].Text);
    for (const std::string& text : {title, std::string("first note"), std::string("permanent note")})
      EXPECT_EQ(std::count(paragraphs.begin(), paragraphs.end(), text), 1) << text;
  }
}

// A code without a datasheet, and a code whose datasheet the program does not hold yet: the
// warning naming the code, an empty preview at zoom 100, the page count still 1.
TEST_F(PreviewTest, ACodeWithoutADatasheetWarnsAndShowsNothing) {
  GeneratorScope absent("GenerateDoc_DesupOut", nullptr);
  for (const vb::Integer code : {0, 10, 4}) {
    SCOPED_TRACE(code);
    ProgramGlobals.PrintResult = Record("MJ-1", code, "");
    ProgramGlobals.DocumentPageCount = 7;
    messages->Messages.clear();
    calls.clear();
    auto w = Loaded(0);
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt,
              "The application flag " + std::to_string(code) + " is not valid. No document available to print!");
    EXPECT_EQ(messages->Messages[0].Title, "WARNING");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(w->vp.HasDocument());
    EXPECT_EQ(w->vp.VpPageTotal(), 0);
    EXPECT_EQ(w->vp.VpZoom(), 100);
    EXPECT_EQ(ProgramGlobals.DocumentPageCount, 1);
  }
}

// Enter applies a number typed in the zoom box and is consumed; other keys, and Enter in an
// empty box, go through.
TEST_F(PreviewTest, TheZoomBoxAppliesANumberOnEnter) {
  ProgramGlobals.PrintResult = Record("MJ-1", 8, "");
  auto w = Loaded();
  struct Case {
    std::string text;
    vb::Integer key;
    bool consumed;
    double zoom;
  };
  const std::vector<Case> cases = {
      {"75", 13, true, 75}, {"abc", 13, true, 100}, {"", 13, false, 100}, {"75", 'a', false, 100},
      {"62.5", 13, true, 62.5}, {"5", 13, true, 100},  // 5 % is below what the preview shows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " + " + std::to_string(c.key));
    w->vp.VpZoom(100);
    w->TxtZoom.SetText(c.text);
    vb::Integer key = c.key;
    w->TxtZoom.KeyPress(key);
    EXPECT_EQ(key == 0, c.consumed);
    EXPECT_EQ(w->vp.VpZoom(), c.zoom);
  }
}

// Printing prints at zoom 150 with the preview hidden and shows it again at its zoom, also when
// the printer fails; the failure goes on to the caller.
TEST_F(PreviewTest, PrintingPrintsAt150AndLeavesThePreviewAsItWas) {
  ProgramGlobals.PrintResult = Record("MJ-1", 8, "");
  auto w = Loaded();
  w->vp.VpZoom(80);
  previewtest::PdfPrinter::Log log;
  const fs::path printed = root / "printed.pdf";
  {
    previewtest::PrintTargetScope printer(
        [&] { return std::make_unique<previewtest::PdfPrinter>(printed.string(), log, &w->vp); });
    w->PrintDocument();
  }
  EXPECT_EQ(log.Jobs, 1);
  EXPECT_EQ(log.Zooms, std::vector<double>{150});
  EXPECT_EQ(log.PreviewShown, std::vector<bool>{false});
  EXPECT_EQ(w->vp.VpZoom(), 80);
  EXPECT_TRUE(w->vp.Visible());
  EXPECT_TRUE(fs::exists(printed));

  {
    previewtest::PrintTargetScope printer([] { return std::make_unique<previewtest::BrokenPrinter>(); });
    try {
      w->PrintDocument();
      ADD_FAILURE() << "the printer's error reaches the caller";
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.Number(), 482);
    }
    EXPECT_EQ(w->vp.VpZoom(), 80);
    EXPECT_TRUE(w->vp.Visible());
    // The window's own Print button reports it as the print dialog does.
    messages->Messages.clear();
    w->cmdPrint.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u);
    // In words, whether this machine has printers installed or none, with the way to a PDF file.
    EXPECT_TRUE(messages->Messages[0].Prompt.ends_with(
        "saved as a PDF file from the print dialog: choose \"PDF\" and click \"Save to file\"."))
        << messages->Messages[0].Prompt;
    EXPECT_EQ(messages->Messages[0].Title, "WARNING!");
    EXPECT_EQ(w->MousePointer(), forms::pointer::Default);
  }
}

class ScriptedPrinterSetup : public print::PrinterSetupPresenter {
 public:
  explicit ScriptedPrinterSetup(bool confirm) : confirm_(confirm) {}
  bool ShowPrinterSetup(std::string& name) override {
    if (confirm_) name = "Office Printer";
    return confirm_;
  }

 private:
  bool confirm_;
};

// A confirmed printer set-up builds the datasheet again, once, at the zoom the user chose; a
// cancelled one changes nothing.
TEST_F(PreviewTest, AConfirmedPrinterSetupRebuildsTheDatasheetOnce) {
  ProgramGlobals.PrintResult = Record("MJ-1", 8, "");
  auto w = Loaded();
  w->vp.VpZoom(120);
  ASSERT_EQ(calls.size(), 1u);
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    auto previous = print::SetPrinterSetupPresenter(std::make_shared<ScriptedPrinterSetup>(confirm));
    w->CmdPrintSetup.DoClick();
    print::SetPrinterSetupPresenter(previous);
    EXPECT_EQ(calls.size(), confirm ? 2u : 1u);
    EXPECT_EQ(w->vp.VpZoom(), 120);
    EXPECT_TRUE(w->DocumentComplete());
  }
}

// The layout follows the window: the preview fills it with its left margin at the sides and
// below, the buttons in one row under it.
TEST_F(PreviewTest, ResizingPlacesThePreviewAndTheButtonRow) {
  ProgramGlobals.PrintResult = Record("MJ-1", 8, "");
  auto w = Loaded();
  w->Arrange(9000, 8000);
  EXPECT_EQ(w->vp.Left(), 1050);
  EXPECT_EQ(w->vp.Top(), 90);
  EXPECT_EQ(w->vp.Width(), 6900);
  EXPECT_EQ(w->vp.Height(), 6860);
  EXPECT_EQ(w->Command1.Top(), 7150);
  EXPECT_EQ(w->Command1.Left(), 1050);
  EXPECT_EQ(w->TxtZoom.Left(), 1495);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&w->TxtZoom, &w->CmdPrintSetup, &w->cmdPrint, &w->cmdClose})
    EXPECT_EQ(c->Top(), 7150) << c->Name();
  EXPECT_EQ(w->CmdPrintSetup.Left(), 2240);
  EXPECT_EQ(w->cmdPrint.Left(), 3535);
  EXPECT_EQ(w->cmdClose.Left(), 4830);
  // Too small for a preview: its size stays, the buttons still follow it.
  w->Arrange(1500, 900);
  EXPECT_EQ(w->vp.Width(), 6900);
  EXPECT_EQ(w->vp.Height(), 6860);
  EXPECT_EQ(w->Command1.Top(), 7150);
}

// "PDF" in any letter case writes the file, any other type nothing.
TEST_F(PreviewTest, SaveWritesAPdfForThePdfTypeOnly) {
  ProgramGlobals.PrintResult = Record("MJ-1", 8, "");
  auto w = Loaded();
  for (const auto& [type, written] : std::vector<std::pair<std::string, bool>>{
           {"pdf", true}, {"PDF", true}, {"Pdf", true}, {"doc", false}, {"", false}}) {
    SCOPED_TRACE(type);
    std::string path = (root / "jobs" / ("sheet_" + type + ".pdf")).string(), t = type;
    w->SaveDocument(path, t);
    EXPECT_EQ(fs::exists(path), written);
    if (written) { EXPECT_EQ(Read(path).rfind("%PDF", 0), 0u); }
  }
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  // A folder that does not exist: the error goes to the caller, nothing is written.
  std::string missing = (root / "nofolder" / "x.pdf").string(), pdf = "pdf";
  try {
    w->SaveDocument(missing, pdf);
    ADD_FAILURE() << "no error";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), 76);
  }
  EXPECT_FALSE(fs::exists(root / "nofolder"));
}

// The Word export's work file is the document's path with only its extension changed.
TEST_F(PreviewTest, TheWordExportWritesItsRtfWorkFileBesideTheDocument) {
  ProgramGlobals.PrintResult = Record("MJ-1", 8, "");
  const fs::path folder = root / "jobs" / "docs.doc";
  fs::create_directories(folder);
  auto w = std::make_shared<FPrintout>();
  windows.push_back(w);
  w->LanguageFileName = "steng.txt";
  w->ExportToWord = -1;
  w->ExportFileName = (folder / "offer.doc").string();
  w->Load();
  EXPECT_EQ(w->vp.VpExportFile(), (folder / "offer.rtf").string());
  EXPECT_EQ(w->vp.VpExportFormat(), 4);
  EXPECT_TRUE(fs::exists(folder / "offer.rtf"));
}

// A datasheet that was not completed: a language file holding a header key stops the load before
// any sheet is built; a generator stopped by an error leaves its document open. The preview shows
// what was built; Print and Save refuse, after the load's own messages, and print or write nothing.
TEST_F(PreviewTest, ADatasheetNotCompletedIsNeitherPrintedNorSaved) {
  Write(root / "language" / "stbad.txt", "\"Title\",\"CONDENSER\"\r\n\"UCompany\",\"Our own company\"\r\n");
  GeneratorScope stopping("GenerateDoc_CondOut", [](DatasheetArgs& a) {
    RunDatasheetFrame(a, FamilyMember("GenerateDoc_CondOutNEW"), [](DatasheetRun& run) {
      run.Step([] { vb::Raise(vb::err::InvalidCall, "The row cannot be written"); });
    });
  });
  struct Case {
    std::string name;
    vb::Integer code;
    std::string language;
    std::string loadMessage;  // the start of what the load shows
    bool sheetShown;          // the preview holds a part of a sheet
  };
  const std::vector<Case> cases = {
      {"a header key in the language file", 8, "stbad.txt", "457 - ", false},
      {"a generator stopped by an error", 1, "steng.txt", "5 - The row cannot be written", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramGlobals.PrintResult = Record("MJ-1", c.code, "");
    const fs::path pdf = root / "jobs" / "kept.pdf";
    Write(pdf, "%PDF the old file");
    messages->Messages.clear();
    calls.clear();
    auto w = Loaded(0, c.language);
    ASSERT_GE(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt.rfind(c.loadMessage, 0), 0u) << messages->Messages[0].Prompt;
    EXPECT_FALSE(w->DocumentComplete());
    EXPECT_EQ(w->vp.HasDocument(), c.sheetShown);
    EXPECT_EQ(w->vp.IsOpen(), c.sheetShown);
    EXPECT_TRUE(calls.empty());

    previewtest::PdfPrinter::Log log;
    previewtest::PrintTargetScope printer(
        [&] { return std::make_unique<previewtest::PdfPrinter>((root / "printed.pdf").string(), log, &w->vp); });
    const size_t before = messages->Messages.size();
    w->PrintDocument();
    std::string path = pdf.string(), type = "PDF";
    w->SaveDocument(path, type);
    EXPECT_EQ(log.Jobs, 0);
    EXPECT_EQ(Read(pdf), "%PDF the old file");
    ASSERT_EQ(messages->Messages.size(), before + 2);
    EXPECT_EQ(messages->Messages[before].Prompt, "The datasheet could not be completed: nothing was printed.");
    EXPECT_EQ(messages->Messages[before + 1].Prompt, "The datasheet could not be completed: no file was written.");
  }
}

}  // namespace
