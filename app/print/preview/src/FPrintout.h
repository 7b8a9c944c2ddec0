#pragma once
// The preview window "Print Preview": it turns the model chosen for printing into a datasheet. The
// print dialog creates a new window for every action, sets its public fields and loads it; the load
// copies the records to print (GetResult), fills the label dictionary of the printout language,
// sets the page margins and builds the datasheet of the record's application code (ShowDocument)
// on the print-preview control vp. The window is then shown modally (zoom, printer set-up, print,
// close), or stays hidden while it prints (PrintDocument) or saves a PDF file (SaveDocument), and
// is unloaded.
//
// A datasheet that was not completed (the load failed, or the generator stopped with its document
// open) is shown as far as it was built, but never printed or saved: Print and Save say so after
// the messages the load showed, and print or write nothing.
#include <memory>
#include <string>

#include "LabelDictionary.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "print/print_preview.h"
#include "shell/SharedRecords.h"
#include "vb/error.h"
#include "vb/types.h"

namespace trelm {

class FPrintout : public forms::Form {
 public:
  FPrintout();

  // Set by the caller before the window loads.
  vb::Integer AddDrawing = 0;    // non-zero: the drawing page ends the datasheet
  std::string DrawingFile;       // the drawing picture's path; empty: none
  std::string LanguageFileName;  // the label file in the language folder ("steng.txt")
  vb::Integer ExportToWord = 0;  // non-zero: the RTF work file of the Word export is written too
  std::string ExportFileName;    // the export's ".doc" name; the RTF work file is written beside it as ".rtf"
  vb::Integer PrintType = 0;     // the print dialog's print type (1 and 2 matter for codes 3 and 9)
  // Filled by the load (GetResult).
  ModelResult DocResult;   // the record the datasheet prints
  ModelResult DocResult2;  // the second record of the combined evaporator and heat-pump sheets

  // In tab order.
  print::PrintPreview& vp = Add<print::PrintPreview>("vp");
  forms::CommandButton& cmdPrint = Add<forms::CommandButton>("cmdPrint");
  forms::CommandButton& CmdPrintSetup = Add<forms::CommandButton>("CmdPrintSetup");
  forms::CommandButton& cmdClose = Add<forms::CommandButton>("cmdClose");
  forms::CommandButton& Command1 = Add<forms::CommandButton>("Command1");
  forms::TextBox& TxtZoom = Add<forms::TextBox>("TxtZoom");
  forms::Image& imaDraw = Add<forms::Image>("imaDraw");
  print::PdfControl VSPDF;

  // Copies ProgramGlobals.PrintResult (and PrintResultEvap for codes 3 and 9) into DocResult and
  // DocResult2, with the print dialog's note lines and customer fields in DocResult.
  void GetResult();
  // Builds the datasheet of DocResult's application code on vp; a code without a datasheet is
  // reported and builds nothing.
  void ShowDocument();
  // Prints the document at zoom 150 and shows it again at its zoom, also when printing fails (the
  // error then goes on to the caller). Nothing without a page; a datasheet not completed is
  // refused with a message.
  void PrintDocument();
  // With DocType "PDF" in any letter case: the document as a PDF file at FileName, written whole
  // or not at all (an error goes on to the caller); any other type does nothing. A datasheet not
  // completed is refused with a message.
  void SaveDocument(std::string& FileName, std::string& DocType);

  // True when the load ran to its end and the generator ended the document it built.
  bool DocumentComplete() const;
  // The window's label dictionary (empty before the load).
  LabelDictionary& Labels() { return labels_; }
  // The layout of an inside of the window of that size (twips): vp fills it with its left margin
  // all round but at the top, the buttons in a row below it.
  void Arrange(double innerWidth, double innerHeight);

 protected:
  void Form_Load() override;
  void Form_Resize() override;

 private:
  void TxtZoom_KeyPress(vb::Integer& keyAscii);
  void cmdPrint_Click();
  void CmdPrintSetup_Click();

  LabelDictionary labels_;
  bool loadFailed_ = false;
};

// The page margins of every datasheet: 1.5 cm at the top and the bottom, 2 cm at the sides.
void SetPageMargins(print::PrintPreview& vp);

// What a user is told when there is no printer to print on, and what he can do instead.
inline constexpr const char* kNoPrinterText =
    "No printer is installed on this computer, so the datasheet cannot be printed.\r\n"
    "It can be saved as a PDF file from the print dialog: choose \"PDF\" and click \"Save to file\".";
// The report of a failed print, as the print dialog and the preview window give it: "Error ",
// number, " : ", description, titled "ERROR!", information icon. A printer that cannot be reached
// (no printer installed, or the chosen one gone) is said so in words, with the way to a PDF file.
void ShowPrintError(const vb::Error& e);

}  // namespace trelm
