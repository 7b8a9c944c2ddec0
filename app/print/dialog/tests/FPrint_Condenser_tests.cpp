// From the condenser form to paper and PDF: a duty rated in the form, its Print button, the print
// dialog, the preview window with the condenser datasheet, the PDF saved through the file dialog
// and the printout on a test printer.
//
// With TRELM_PRINT_SCREENSHOTS naming a folder, the dialog and the preview window are kept there as
// pictures (print_dialog.png, print_preview.png), with the PDF and its pages (datasheet-1.png); run the test
// under Xvfb with QT_QPA_PLATFORM=xcb to see them as the desktop draws them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <memory>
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

  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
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

}  // namespace
