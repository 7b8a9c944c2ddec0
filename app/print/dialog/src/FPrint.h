#pragma once
// The print dialog "Print calculation": the user's way from a model chosen in a rating form to its
// datasheet. It collects the print type, the printout language, the customer reference and name,
// two note lines, a permanent note and whether the approval row is printed, and offers preview,
// print, save as PDF or as a Word document, "Save as default" for the language, and close. Every
// preview, print and save creates a new preview window (FPrintout), hands it the dialog's settings
// and lets its load build the datasheet; the dialog draws nothing itself.
//
// The rating form copies the chosen model into ProgramGlobals.PrintResult (its AppCode names the
// datasheet) and sets ProgramGlobals.HeatPumpPrintable before it shows a new dialog modally
// (ShowPrintDialog).
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "vb/types.h"

namespace trelm {

class FPrintout;

class FPrint : public forms::Form {
 public:
  FPrint();

  // The records of the language list file: name as listed, label file (from 0, file order).
  std::vector<std::string> LanguageNames;
  std::vector<std::string> LanguageFiles;
  // The folder the save action offers first: the jobs folder, then the folder of the last save.
  std::string LastSaveFolder;

  // Fills the language list from language/stprnlan.txt and selects the default language.
  void GetLanguage();
  // The five text fields into ProgramGlobals (customer reference and name, permanent note, and
  // the note lines with the permanent note as the third).
  void SaveInfo();
  // The dialog's choices on a preview window that is created but not loaded. Error 9 when no
  // language is chosen (the list could not be read).
  void SetDataForPrintout(FPrintout& window, bool exportToWord);
  // The datasheet as a PDF file at path, written whole or not at all; reports its own failures.
  void SaveToPDF(const std::string& path);
  // The datasheet as a Word document at path: a hidden preview window renders it into a work file
  // in a folder of the export's own under the system's temporary folder (removed, with the work
  // file, however the export ends: the user's folders get the document alone), and the document
  // is written at path under the name chosen (its content
  // RTF, which Word and LibreOffice open) with the draw folder's logo floating at the top right of
  // the first page and, when the datasheet has more pages, of the second. Written whole or not at
  // all; reports its own failures. A logo that cannot be read is reported and the document is
  // written without logos.
  void SaveToDOC(const std::string& path);

  // The list-file record of the chosen language; -1 when none is chosen.
  vb::Integer ChosenLanguageRecord() const;
  // Before a datasheet is built: True, after a message naming the file and what to do, when the
  // label file of the chosen language (English for the oil heater) cannot be read, or when no
  // language is chosen.
  bool LanguageFileRefused();

  // In tab order, all in one captionless frame.
  forms::Frame& Frame1 = Add<forms::Frame>("Frame1");
  forms::ControlArray<forms::TextBox> Text1;

 private:
  bool MakeTextFields(vb::Integer first, vb::Integer last);
  bool notesMade_ = MakeTextFields(0, 3);

 public:
  forms::ComboBox& cboLanguage = AddTo<forms::ComboBox>(Frame1, "cboLanguage", forms::ComboBox::DropdownList);
  forms::CommandButton& cmdPrint = AddTo<forms::CommandButton>(Frame1, "cmdPrint");
  forms::CommandButton& cmdClose = AddTo<forms::CommandButton>(Frame1, "cmdClose");
  forms::CommandButton& CmdPreview = AddTo<forms::CommandButton>(Frame1, "CmdPreview");
  forms::CheckBox& ChkDraw = AddTo<forms::CheckBox>(Frame1, "ChkDraw");
  forms::ControlArray<forms::OptionButton> optExtension;

 private:
  bool MakeFileTypes();
  bool fileTypesMade_ = MakeFileTypes();

 public:
  forms::CommandButton& cmdSave = AddTo<forms::CommandButton>(Frame1, "cmdSave");
  forms::CommandButton& cmdSaveLanguage = AddTo<forms::CommandButton>(Frame1, "cmdSaveLanguage");
  forms::CheckBox& chkPED = AddTo<forms::CheckBox>(Frame1, "chkPED");
  forms::ComboBox& cboPrintType = AddTo<forms::ComboBox>(Frame1, "cboPrintType", forms::ComboBox::DropdownList);

 private:
  bool permanentNoteMade_ = MakeTextFields(4, 4);

 public:
  // The labels beside the fields and lists.
  forms::Label& lblReference = AddTo<forms::Label>(Frame1, "lblReference");
  forms::Label& lblCustomer = AddTo<forms::Label>(Frame1, "lblCustomer");
  forms::Label& lblNotes = AddTo<forms::Label>(Frame1, "lblNotes");
  forms::Label& lblPermanentNote = AddTo<forms::Label>(Frame1, "lblPermanentNote");
  forms::Label& lblLanguage = AddTo<forms::Label>(Frame1, "lblLanguage");
  forms::Label& lblPrintType = AddTo<forms::Label>(Frame1, "lblPrintType");

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

 private:
  void FillPrintTypes();
  void CmdPreview_Click();
  void cmdPrint_Click();
  void cmdSave_Click();
  void cmdSaveLanguage_Click();
  void Place();

  // The list-file record of each entry of cboLanguage.
  std::vector<vb::Integer> languageRecords_;
};

// A rating form's Print button: a new print dialog, shown modally, released when it closes.
void ShowPrintDialog();

}  // namespace trelm
