/*
 * Fills the print preview window with a datasheet and prints it or writes it as a PDF. Loading
 * copies the program's result into the window, reads the label texts and runs the generator that
 * the dispatch table gives for the application code and print type; the generator draws into the
 * preview control. Printing and saving reuse that drawn document and refuse when loading failed or
 * the document is not finished. The print type, language file, drawing and export settings must
 * therefore be set before the window loads.
 */
#include "FPrintout.h"

#include <algorithm>
#include <cctype>

#include "forms/application.h"
#include "mDatasheetDispatch.h"
#include "mGenericUtility_Forms.h"
#include "mMsgFixed.h"
#include "mPrintRoutine.h"
#include "mPrintRoutine_Frame.h"
#include "mPrnSetup.h"
#include "print/document.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/msgbox.h"
#include "vb/text.h"

namespace trelm {

namespace {

// The inside of the window as designed, in twips.
constexpr double kDesignWidth = 7575, kDesignHeight = 7695;
// The print preview is printed at this zoom: it is the zoom the pages are laid out for.
constexpr double kPrintZoom = 150;
// The zoom at the end of loading; PrintDocument leaves it for kPrintZoom only while it prints.
constexpr double kShownZoom = 100;
// Gaps of the bottom row (twips): below the preview, after the magnifier, after the zoom box,
// between the push buttons.
constexpr double kRowGap = 200, kAfterMagnifier = 100, kAfterZoom = 250, kBetweenButtons = 500;

constexpr const char* kNotPrinted = "The datasheet could not be completed: nothing was printed.";
constexpr const char* kNotWritten = "The datasheet could not be completed: no file was written.";

// The cast to unsigned char matters: std::toupper is undefined for negative char values other than
// EOF, which accented letters can give.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The designed window shows less than half of an A4 page at zoom 100: the window opens as wide as
// the page at that zoom (with the preview's margins and scroll bar) and nearly as high as the
// screen, as far as the screen allows, never smaller than designed. The layout follows on resize.
constexpr double kA4WidthTwips = 11906;       // 210 mm
// 56 pixels at 15 twips each, 840 twips.
constexpr double kPreviewFrameTwips = 56 * 15;  // the grey ground beside the page and the scroll bar
void OpenWideEnoughForAPage(FPrintout& w) {
  // With the preview 1050 twips from the left this is 11906 + 840 + 2100 = 14846 twips. A screen
  // 28800 wide allows 27360, so 14846 is used; one 12000 wide limits the window to 11400.
  const double wanted = kA4WidthTwips + kPreviewFrameTwips + 2 * w.vp.Left();
  const double width = std::max(kDesignWidth, std::min(wanted, 0.95 * forms::ScreenWidthTwips()));
  const double height = std::max(kDesignHeight, 0.9 * forms::ScreenHeightTwips());
  w.Move(w.Left(), w.Top(), width, height);
}

}  // namespace

// The left edge of 1050 given to the preview here is kept by Arrange, which also uses it as the
// gap on the right and below.
FPrintout::FPrintout() : Form("FPrintout", forms::FormKind::Window) {
  SetCaption("Print Preview");
  Move(Left(), Top(), kDesignWidth, kDesignHeight);
  vp.Move(1050, 90, 6375, 6585);
  Command1.Move(1050, 6875, 345, 285);
  Command1.SetPicture(forms::CommandButton::DrawnPicture::Magnifier);
  TxtZoom.Move(1495, 6875, 495, 285);
  CmdPrintSetup.SetToolTipText("Print Setup");
  CmdPrintSetup.Move(2240, 6875, 795, 405);
  cmdPrint.SetToolTipText("Print");
  cmdPrint.Move(3535, 6875, 795, 405);
  cmdClose.SetCaption("Close");
  cmdClose.SetFontName("MS Sans Serif");
  cmdClose.SetFontBold(true);
  cmdClose.Move(4830, 6875, 795, 405);
  imaDraw.SetVisible(false);

  TxtZoom.KeyPress = [this](vb::Integer& k) { TxtZoom_KeyPress(k); };
  cmdPrint.Click = [this] { cmdPrint_Click(); };
  CmdPrintSetup.Click = [this] { CmdPrintSetup_Click(); };
  cmdClose.Click = [this] { Unload(); };
}

void FPrintout::Form_Load() {
  // The window's pictures and place: a picture that cannot be read stays empty.
  const std::string draw = ProgramGlobals.AppPath + "draw/";
  vb::ResumeNext([&] { SetIcon(draw + "logo.ico"); });
  // The drawing is not loaded for an export to Word.
  if (!ExportToWord && !DrawingFile.empty()) vb::ResumeNext([&] { imaDraw.LoadPicture(DrawingFile); });
  // The image box stays hidden because it only holds the picture that the generator receives in
  // its arguments.
  imaDraw.SetVisible(false);
  vb::ResumeNext([&] { cmdPrint.LoadPicture(draw + "print.bmp"); });
  vb::ResumeNext([&] { CmdPrintSetup.LoadPicture(draw + "prnset.bmp"); });
  vb::ResumeNext([&] { OpenWideEnoughForAPage(*this); });
  vb::ResumeNext([&] { CenterFormOverMainWindow(*this); });

  try {
    vp.VpStartSwitch(false);
    ProgramGlobals.DocumentPageCount = 1;
    // The record, the labels and the margins must be ready before ShowDocument, as the generator
    // draws from them. A vb::Error in one of these steps ends the load before anything is drawn.
    GetResult();
    labels_.RemoveAll();
    LoadHeaderStrings(labels_, ProgramGlobals.AppPath + "language/" + LanguageFileName);
    SetPageMargins(vp);
    ShowDocument();
    vp.VpZoom(kShownZoom);
  } catch (const vb::Error& e) {
    // Makes DocumentComplete false, so a half-built datasheet is neither printed nor saved.
    loadFailed_ = true;
    ShowProgramMessage(msgkind::Critical, std::to_string(e.Number()) + " - " + e.Description(), "ERROR", "", "", "",
                       "FPrintout_Load");
  }
}

void FPrintout::GetResult() {
  DocResult = ProgramGlobals.PrintResult;
  const ApplicationCodeSet& codes = ProgramGlobals.ApplicationCodes;
  if (DocResult.AppCode == codes.EvapHPCalc || DocResult.AppCode == codes.HeatPump) {
    // For print type 1 the evaporator record replaces the main one, and ShowDocument then looks up
    // the generator by its application code. For the other types it becomes the second record
    // beside the main one.
    ModelResult& evaporator = PrintType == 1 ? DocResult : DocResult2;
    evaporator = ProgramGlobals.PrintResultEvap;
    evaporator.Version = ProgramGlobals.PrintResult.Version;
  }
  const auto& notes = ProgramGlobals.PrintNotes;
  // Notes and customer data are filled in after the evaporator copy, which would otherwise
  // overwrite them. Three notes give the bounds 0 to 2.
  DocResult.SpareList = com::Array<std::string>(0, static_cast<vb::Long>(notes.size()) - 1);
  for (vb::Integer i = 0; i < static_cast<vb::Integer>(notes.size()); ++i) DocResult.SpareList(i) = notes[i];
  DocResult.CustomerName = ProgramGlobals.CustomerName;
  DocResult.CustomerReference = ProgramGlobals.CustomerReference;
}

void FPrintout::ShowDocument() {
  if (ExportToWord) {
    vp.VpExportFormat(4);
    // Swaps the extension for .rtf. Only a dot after the last slash counts: "jobs/sheet3.doc"
    // becomes "jobs/sheet3.rtf", while "jobs.v2/sheet" keeps its folder name and becomes
    // "jobs.v2/sheet.rtf".
    std::string work = ExportFileName;
    const std::size_t dot = work.rfind('.');
    const std::size_t slash = work.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) work.erase(dot);
    vp.VpExportFile(work + ".rtf");
  }
  const DatasheetDispatchEntry* entry = FindDatasheetEntry(DocResult.AppCode, PrintType);
  const auto& generators = DatasheetGenerators();
  const auto generator = entry ? generators.find(entry->Generator) : generators.end();
  // Catches a missing table entry, a name without a generator and an empty generator alike; past
  // this point entry is not null.
  if (generator == generators.end() || !generator->second) {
    ShowProgramMessage(msgkind::Notice,
                       "The application flag " + std::to_string(DocResult.AppCode) +
                           " is not valid. No document available to print!",
                       "WARNING");
    return;
  }
  DatasheetArgs args{vp, labels_, AddDrawing, DocResult, imaDraw, ExportToWord};
  args.EvaporatorView = entry->EvaporatorView.value_or(false);
  if (entry->BothRecords) args.DocResult2 = &DocResult2;
  generator->second(args);
}

bool FPrintout::DocumentComplete() const { return !loadFailed_ && vp.HasDocument() && !vp.IsOpen(); }

void FPrintout::PrintDocument() {
  if (!DocumentComplete()) {
    ShowProgramMessage(msgkind::Notice, kNotPrinted, "WARNING");
    return;
  }
  if (vb::CInt(vp.VpPageTotal()) <= 0) return;
  const double zoom = vp.VpZoom();
  vp.SetVisible(false);
  // The preview comes back at its zoom whatever the printer does.
  const auto restore = [&] {
    // A zoom that fails here must not keep the preview hidden or replace the printer's error,
    // which is rethrown after the restore.
    vb::ResumeNext([&] { vp.VpZoom(zoom); });
    vp.SetVisible(true);
  };
  try {
    vp.VpZoom(kPrintZoom);
    vp.VpPrint();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void FPrintout::SaveDocument(std::string& FileName, std::string& DocType) {
  // The type is compared without regard to case; any other type returns without a message or a
  // file.
  if (Upper(DocType) != "PDF") return;
  if (!DocumentComplete()) {
    ShowProgramMessage(msgkind::Notice, kNotWritten, "WARNING");
    return;
  }
  VSPDF.PdfSetting(3);
  VSPDF.PdfWriteFromVp(vp, FileName);
}

void FPrintout::Form_Resize() { Arrange(ScaleWidth(), ScaleHeight()); }

void FPrintout::Arrange(double innerWidth, double innerHeight) {
  // A window too small for positive sizes leaves the statement that fails without effect.
  vb::ResumeNext([&] {
    vp.Move(vp.Left(), vp.Top(), innerWidth - 2 * vp.Left(), vp.Height());
  });
  vb::ResumeNext([&] { vp.Move(vp.Left(), vp.Top(), vp.Width(), innerHeight - vp.Top() - vp.Left()); });
  // Each control is placed from its left neighbour, so the order of these moves matters. An inner
  // height of 7695 gives a preview height of 6555 and a row at 90 + 6555 + 200 = 6845.
  const double row = vp.Top() + vp.Height() + kRowGap;
  vb::ResumeNext([&] { Command1.Move(vp.Left(), row, Command1.Width(), Command1.Height()); });
  vb::ResumeNext([&] {
    TxtZoom.Move(Command1.Left() + Command1.Width() + kAfterMagnifier, row, TxtZoom.Width(), TxtZoom.Height());
  });
  vb::ResumeNext([&] {
    CmdPrintSetup.Move(TxtZoom.Left() + TxtZoom.Width() + kAfterZoom, row, CmdPrintSetup.Width(),
                       CmdPrintSetup.Height());
  });
  vb::ResumeNext([&] {
    cmdPrint.Move(CmdPrintSetup.Left() + CmdPrintSetup.Width() + kBetweenButtons, row, cmdPrint.Width(),
                  cmdPrint.Height());
  });
  vb::ResumeNext([&] {
    cmdClose.Move(cmdPrint.Left() + cmdPrint.Width() + kBetweenButtons, row, cmdClose.Width(), cmdClose.Height());
  });
}

void FPrintout::TxtZoom_KeyPress(vb::Integer& keyAscii) {
  if (keyAscii != 13 || TxtZoom.Text().empty()) return;
  // Marks Enter as handled. With an empty box the key is left as it came.
  keyAscii = 0;
  try {
    vp.VpZoom(vb::CSng(vb::CDbl(TxtZoom.Text())));
  } catch (const vb::Error&) {
    // not a number, or a zoom the preview does not take: the zoom stays
  }
}

void FPrintout::cmdPrint_Click() {
  SetMousePointer(forms::pointer::Hourglass);
  try {
    PrintDocument();
  } catch (const vb::Error& e) {
    // The pointer is reset before the message box opens, so the user does not answer it under an
    // hourglass.
    SetMousePointer(forms::pointer::Default);
    ShowPrintError(e);
    return;
  }
  SetMousePointer(forms::pointer::Default);
}

void FPrintout::CmdPrintSetup_Click() {
  // A nonzero result draws the datasheet again from the records and labels already loaded;
  // GetResult is not repeated.
  if (vp.VpPrinterSetup(0) != 0) ShowDocument();
}

void SetPageMargins(print::PrintPreview& vp) {
  vp.VpMargins(50, "1.5 cm");
  vp.VpMargins(52, "1.5 cm");
  vp.VpMargins(49, "2 cm");
  vp.VpMargins(51, "2 cm");
}

void ShowPrintError(const vb::Error& e) {
  if (e.Number() == print::err::PrinterError) {
    // The printer list is read at the time of the error, to tell a missing printer from one that
    // failed. The description gets its full stop here, so it should come without one.
    const bool none = CurrentPrinterPlatform().Printers().empty();
    const std::string text = none ? std::string(kNoPrinterText)
                                  : e.Description() + "." + vb::kCrLf +
                                        "The datasheet can be saved as a PDF file from the print dialog: choose "
                                        "\"PDF\" and click \"Save to file\".";
    vb::MsgBox(text, vb::mb::Information, "WARNING!");
    return;
  }
  vb::MsgBox("Error " + std::to_string(e.Number()) + " : " + e.Description(), vb::mb::Information, "ERROR!");
}

}  // namespace trelm
