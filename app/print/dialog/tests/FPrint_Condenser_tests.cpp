// From the condenser form to paper, PDF and Word: a duty rated in the form, its Print button, the
// print dialog, the preview window with the condenser datasheet, the PDF and the Word document saved
// through the file dialog and the printout on a test printer.
//
// With TRELM_PRINT_SCREENSHOTS naming a folder, the dialog and the preview window are kept there as
// pictures (print_dialog.png, print_preview.png), with the PDF and its pages (datasheet-1.png) and
// the Word documents (export.doc, export_drawing.doc); run the test under Xvfb with
// QT_QPA_PLATFORM=xcb to see them as the desktop draws them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DatasheetTestSupport.h"
#include "FCond.h"
#include "FPrint.h"
#include "FPrintout.h"
#include "FSaveOpen.h"
#include "PreviewTestSupport.h"
#include "mPrnSetup.h"
#include "mSaveOpen.h"

namespace {

using namespace trelm;
namespace fs = std::filesystem;

class OnePrinter : public PrinterPlatform {
 public:
  std::vector<PrinterEntry> Printers() override { return {{"Test Printer", "pdf"}}; }
  std::string DefaultDeviceProfile() override { return "Test Printer,pdf,FILE:"; }
};

std::string ScreenshotFolder() {
  const char* dir = std::getenv("TRELM_PRINT_SCREENSHOTS");
  return dir && *dir ? dir : "";
}

void Keep(forms::Form& form, const std::string& name) {
  const std::string dir = ScreenshotFolder();
  if (dir.empty()) return;
  forms::ProcessEventsFor(300);
  form.Body()->grab().save(QString::fromStdString(dir + "/" + name));
}

class CondenserPrintTest : public previewtest::PrintSessionTest {};

TEST_F(CondenserPrintTest, ARatedCondenserReachesThePreviewThePdfAndThePrinter) {
  if (!previewtest::PopplerInstalled()) GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
  auto previousPrinters = SetPrinterPlatform(std::make_shared<OnePrinter>());
  ProgramGlobals.PrintPED = true;
  ProgramGlobals.ActiveUnitSystem = 0;

  auto form = FCond::ShowNew();
  FCond& f = *form;
  for (const auto& [box, text] : std::vector<std::pair<vb::Integer, std::string>>{{3, "30"}, {4, "36"}, {0, "250"}}) {
    f.txtBrine(box).SetText(text);
    f.txtBrine_LostFocus(box);
  }
  f.cmdCalculate.DoClick();
  ASSERT_GE(f.lstResult.ItemCount(), 1);
  f.lstResult_ItemClick(1);
  ASSERT_TRUE(Prompts().empty()) << Prompts().front();

  const fs::path pdf = root / "jobs" / "offer_2026_0117.pdf";
  const fs::path printed = root / "printed.pdf";
  std::vector<std::string> shown;  // the windows shown modally, in order
  std::vector<std::vector<std::string>> previewRows;
  std::string designation;
  previewtest::PdfPrinter::Log printLog;
  previewtest::PrintTargetScope printer(
      [&] { return std::make_unique<previewtest::PdfPrinter>(printed.string(), printLog, nullptr); });

  forms::SetModalHook([&](forms::Form& window) {
    shown.push_back(window.Name());
    if (window.Name() == "FPrint") {
      auto& d = static_cast<FPrint&>(window);
      EXPECT_EQ(d.Caption(), "Print calculation");
      ASSERT_EQ(d.cboPrintType.ListCount(), 1);
      EXPECT_EQ(d.cboPrintType.List(0), "Condenser");
      EXPECT_FALSE(d.cboPrintType.Enabled());
      EXPECT_EQ(d.LanguageNames, (std::vector<std::string>{"English", "Italiano"}));
      EXPECT_EQ(d.cboLanguage.Text(), "English");
      EXPECT_EQ(d.chkPED.Caption(), "Show PED category");
      EXPECT_EQ(d.chkPED.Value(), forms::CheckBox::Checked);
      EXPECT_TRUE(d.cmdPrint.HasPicture() && d.CmdPreview.HasPicture() && d.cmdSave.HasPicture());
      d.Text1(0).SetText("Offer 2026-0117");
      d.Text1(1).SetText("Nordic Cold Storage AB");
      d.Text1(2).SetText("Rated with the fouling factor of the enquiry.");
      d.Text1(3).SetText("Delivery 6 weeks from order.");
      d.Text1(4).SetText("Prices ex works, valid 30 days.");
      Keep(d, "print_dialog.png");
      d.CmdPreview.DoClick();
      d.cmdSave.DoClick();
      d.cmdPrint.DoClick();
      d.cmdClose.DoClick();
    } else if (window.Name() == "FPrintout") {
      auto& w = static_cast<FPrintout&>(window);
      EXPECT_EQ(w.Caption(), "Print Preview");
      EXPECT_TRUE(w.DocumentComplete());
      EXPECT_EQ(w.vp.VpZoom(), 100);
      EXPECT_EQ(w.vp.VpPageTotal(), 1);
      EXPECT_TRUE(w.Command1.HasPicture() && w.cmdPrint.HasPicture() && w.CmdPrintSetup.HasPicture());
      previewRows.clear();
      for (std::size_t t = 0; t < w.vp.Model().Tables.size(); ++t)
        for (const auto& row : sheettest::TableCells(w.vp.Model(), t)) previewRows.push_back(row);
      for (const auto& row : previewRows)
        if (row.size() > 2 && row[1] == "Model") designation = row[2];
      Keep(w, "print_preview.png");
      w.cmdClose.DoClick();
    } else if (window.Name() == "FSaveOpen") {
      auto& s = static_cast<FSaveOpen&>(window);
      EXPECT_EQ(s.CurrentFolder(), (root / "jobs").string());
      s.txtSearchSpec.SetText("offer_2026_0117");
      s.CmdOK.DoClick();
    }
  });
  f.cmdPrint.DoClick();
  form->UnloadSilently();
  SetPrinterPlatform(previousPrinters);

  EXPECT_EQ(Prompts(), std::vector<std::string>{"The datasheet " + pdf.string() + " has been written."});
  EXPECT_EQ(shown, (std::vector<std::string>{"FPrint", "FPrintout", "FSaveOpen"}));
  const ModelResult& chosen = ProgramGlobals.PrintResult;
  // The preview's document: the customer table and the condenser's rows.
  const auto has = [&](const std::vector<std::string>& cells) {
    for (const auto& row : previewRows)
      if (row.size() >= cells.size() && std::equal(cells.begin(), cells.end(), row.begin())) return true;
    return false;
  };
  EXPECT_TRUE(has({"Customer", "Nordic Cold Storage AB"}));
  EXPECT_TRUE(has({"Reference", "Offer 2026-0117"}));
  EXPECT_TRUE(has({"", "Series", chosen.Series}));
  EXPECT_TRUE(has({"", "Required capacity", "250.0", "kW"}));
  ASSERT_FALSE(designation.empty());
  EXPECT_EQ(designation.rfind(chosen.Model.substr(0, chosen.Model.find('-')), 0), 0u) << designation;

  // The PDF: one page with the designation, the customer, the reference and all three notes.
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(previewtest::PdfPages(pdf), 1);
  const std::string text = previewtest::PdfText(pdf);
  for (const std::string& part : {designation, std::string("Nordic Cold Storage AB"), std::string("Offer 2026-0117"),
                                  std::string("Rated with the fouling factor of the enquiry."),
                                  std::string("Delivery 6 weeks from order."),
                                  std::string("Prices ex works, valid 30 days.")})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  // The printer got the same page.
  EXPECT_EQ(printLog.Jobs, 1);
  ASSERT_TRUE(fs::exists(printed));
  EXPECT_EQ(previewtest::PdfPages(printed), 1);
  EXPECT_EQ(previewtest::PdfText(printed), text);
  // What the program keeps of the dialog.
  EXPECT_EQ(ProgramGlobals.CustomerReference, "Offer 2026-0117");
  EXPECT_EQ(ProgramGlobals.PermanentNote, "Prices ex works, valid 30 days.");

  if (const std::string dir = ScreenshotFolder(); !dir.empty()) {
    fs::copy_file(pdf, fs::path(dir) / "datasheet.pdf", fs::copy_options::overwrite_existing);
    std::system(("pdftoppm -r 70 -png '" + pdf.string() + "' '" + dir + "/datasheet'").c_str());
  }
}

// The texts of a document in the order written: each paragraph's lines, each row's cells.
std::vector<std::string> TextsInOrder(const print::Document& d) {
  std::vector<std::string> texts;
  const auto add = [&](const std::string& t) {
    // Plain texts only: how a converter spells other characters is its own affair.
    if (t.find_first_not_of(' ') == std::string::npos) return;
    for (unsigned char ch : t)
      if (ch >= 0x80) return;
    texts.push_back(t);
  };
  for (const print::Block& b : d.Blocks) {
    if (b.What == print::Block::Kind::Paragraph) {
      std::istringstream lines(d.Paragraphs[b.Index].Text);
      for (std::string l; std::getline(lines, l);) add(l.substr(0, l.find('\r')));
    } else if (b.What == print::Block::Kind::TableRow) {
      for (const print::Cell& c : d.RowOf(b).Cells)
        if (!c.Covered) add(c.Text);
    }
  }
  return texts;
}

// Each text found after the one before it; the first that is not, or "".
std::string MissingInOrder(const std::string& text, const std::vector<std::string>& wanted) {
  std::size_t at = 0;
  for (const std::string& w : wanted) {
    const std::size_t found = text.find(w, at);
    if (found == std::string::npos) return w;
    at = found + w.size();
  }
  return "";
}

int Logos(const std::string& rtf) {
  int n = 0;
  for (std::size_t at = rtf.find("{\\shp{"); at != std::string::npos; at = rtf.find("{\\shp{", at + 1)) ++n;
  return n;
}

TEST_F(CondenserPrintTest, ARatedCondenserIsSavedAsAWordDocumentWithItsLogos) {
  if (std::system("command -v unrtf >/dev/null 2>&1") != 0) GTEST_SKIP() << "unrtf is not installed (scripts/setup installs it)";
  ProgramGlobals.ActiveUnitSystem = 0;
  auto form = FCond::ShowNew();
  FCond& f = *form;
  for (const auto& [box, text] : std::vector<std::pair<vb::Integer, std::string>>{{3, "30"}, {4, "36"}, {0, "250"}}) {
    f.txtBrine(box).SetText(text);
    f.txtBrine_LostFocus(box);
  }
  f.cmdCalculate.DoClick();
  ASSERT_GE(f.lstResult.ItemCount(), 1);
  f.lstResult_ItemClick(1);

  // The datasheet as the preview shows it, then saved as a Word document without and with the
  // drawing page.
  std::vector<std::string> previewTexts;
  std::vector<std::string> names = {"export", "export_drawing"};
  std::size_t saved = 0;
  forms::SetModalHook([&](forms::Form& window) {
    if (window.Name() == "FPrint") {
      auto& d = static_cast<FPrint&>(window);
      d.Text1(0).SetText("Offer 2026-0117");
      d.Text1(1).SetText("Nordic Cold Storage AB");
      d.Text1(2).SetText("Rated with the fouling factor of the enquiry.");
      d.CmdPreview.DoClick();
      d.optExtension(0).SetValue(true);
      EXPECT_EQ(d.optExtension(0).Caption(), "MS Word");
      d.cmdSave.DoClick();
      EXPECT_EQ(ProgramGlobals.DocumentPageCount, 1);
      d.ChkDraw.SetValue(forms::CheckBox::Checked);
      d.cmdSave.DoClick();
      EXPECT_EQ(ProgramGlobals.DocumentPageCount, 2);
      d.ChkDraw.SetValue(forms::CheckBox::Unchecked);
      d.cmdClose.DoClick();
    } else if (window.Name() == "FPrintout") {
      auto& w = static_cast<FPrintout&>(window);
      previewTexts = TextsInOrder(w.vp.Model());
      w.cmdClose.DoClick();
    } else if (window.Name() == "FSaveOpen") {
      auto& s = static_cast<FSaveOpen&>(window);
      EXPECT_EQ(SaveOpenParams.FileTypeText, "MS Word 97 (*.doc)");
      s.txtSearchSpec.SetText(names.at(saved++));
      s.CmdOK.DoClick();
    }
  });
  f.cmdPrint.DoClick();
  form->UnloadSilently();
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"The datasheet " + (root / "jobs" / "export.doc").string() + " has been written.",
                                                 "The datasheet " + (root / "jobs" / "export_drawing.doc").string() +
                                                     " has been written."}));
  ASSERT_EQ(saved, 2u);
  ASSERT_GT(previewTexts.size(), 40u);

  const fs::path one = root / "jobs" / "export.doc", two = root / "jobs" / "export_drawing.doc";
  ASSERT_TRUE(fs::exists(one) && fs::exists(two));
  // The datasheet's texts in the preview's order, as a word processor reads them.
  const std::string text = previewtest::Output("unrtf --text --nopict '" + one.string() + "' 2>/dev/null");
  EXPECT_EQ(MissingInOrder(text, previewTexts), "");
  EXPECT_NE(text.find("Nordic Cold Storage AB"), std::string::npos);
  // One logo for the one page; the drawing page has a logo of its own, after the page break.
  EXPECT_EQ(Logos(Read(one)), 1);
  const std::string withDrawing = Read(two);
  EXPECT_EQ(Logos(withDrawing), 2);
  const std::size_t second = withDrawing.rfind("{\\shp{");
  EXPECT_LT(withDrawing.find("\\sect"), second) << "the second logo stands on the second page";
  // The jobs folder gets the documents alone: the work file of the render stays nowhere in it.
  EXPECT_FALSE(fs::exists(root / "jobs" / "dummy.rtf"));

  if (const std::string dir = ScreenshotFolder(); !dir.empty())
    for (const fs::path& doc : {one, two})
      fs::copy_file(doc, fs::path(dir) / doc.filename(), fs::copy_options::overwrite_existing);
}

}  // namespace
