/*
 * Runs the window from which a finished calculation is previewed, printed or saved as a Word or
 * PDF datasheet. Loading fills the controls from ProgramGlobals, with the print types and
 * languages chosen by the code of the printed result. Preview, print and PDF saving then follow
 * one path: check the label file, store the typed texts, hand the settings to a new FPrintout and
 * let that window do the output. The texts and the language go back to ProgramGlobals at unload,
 * so the next opening starts from them. ShowPrintDialog is the entry point.
 */
#include "FPrint.h"

#include <memory>

#include "FPrintout.h"
#include "FSaveOpen.h"
#include "mGenericUtility_Forms.h"
#include "mMsgFileWrite.h"
#include "mMsgFixed.h"
#include "mProgramDataFile.h"
#include "mPrintRoutine_Frame.h"
#include "mPrnSetup.h"
#include "mSaveOpen.h"
#include "mStartupData.h"
#include "mUserInfo.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"
#include "vb/msgbox.h"
#include "vb/textfile.h"

namespace trelm {

namespace {

constexpr double kTw = forms::kTwipsPerPixel;  // the layout below is drawn in pixels of the design screen
constexpr vb::Long kRed = 0x000000FF;          // RGB(255, 0, 0): the button whose action runs
constexpr vb::Integer kNoteLength = 80;         // the note lines and the permanent note
// Indexes into optExtension; the same numbers are used to create, place and read the two option
// buttons.
constexpr vb::Integer kWordOption = 0, kPdfOption = 1;
// Minus one is the Visual Basic True, with all bits set.
constexpr vb::Integer kTrue = -1;  // a Boolean flag set

// The label file every oil-heater datasheet is printed with (it has no language choice).
constexpr const char* kOilHeaterLanguageFile = "steng.txt";
// The two languages of the flooded-evaporator datasheet.
constexpr const char* kFloodedLanguages[] = {"Italiano", "English"};

// Every choice by product goes through this code of the stored result, so the print types, the
// language list and the label file agree with one another.
vb::Integer PrintedCode() { return ProgramGlobals.PrintResult.AppCode; }

}  // namespace

// Place addresses Text1 0 to 4 and both file types by index, so these controls must exist before
// the body runs.
FPrint::FPrint() : Form("FPrint", forms::FormKind::Window) {
  SetCaption("Print calculation");
  // Only the size matters here, as Form_Load centres the window. The frame takes 8 + 440 = 448 of
  // the 456 pixels, which leaves the same 8 pixel margin at the right.
  Move(Left(), Top(), 456 * kTw, 344 * kTw);
  Place();

  // One handler serves all the text fields, so the index that comes first is ignored.
  Text1.KeyPress = [](vb::Integer, vb::Integer& k) { KeyPressNextField(k); };
  Text1.KeyUp = [](vb::Integer, vb::Integer& code, vb::Integer) { KeyUpMoveField(code); };
  cboLanguage.KeyPress = [](vb::Integer& k) { KeyPressNextField(k); };
  CmdPreview.Click = [this] { CmdPreview_Click(); };
  cmdPrint.Click = [this] { cmdPrint_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdSaveLanguage.Click = [this] { cmdSaveLanguage_Click(); };
  cmdClose.Click = [this] { Unload(); };
  // The two check boxes write their flag at the click itself, which is why Form_Unload has nothing
  // to store for them.
  chkPED.Click = [this] { ProgramGlobals.PrintPED = chkPED.Value() != forms::CheckBox::Unchecked; };
  ChkDraw.Click = [this] { ProgramGlobals.PrintDrawing = ChkDraw.Value() != forms::CheckBox::Unchecked; };
}

// Creates the fields first to last, both included. The maker has to be set before the first Load,
// because Load gets its control from it; the new box is handed to the form through Own, and the
// array receives a reference.
bool FPrint::MakeTextFields(vb::Integer first, vb::Integer last) {
  Text1.SetMaker([this](vb::Integer) -> forms::TextBox& {
    return Own(std::make_unique<forms::TextBox>(*this, "Text1", Frame1.Inside()));
  });
  for (vb::Integer i = first; i <= last; ++i) Text1.Load(i);
  return true;
}

bool FPrint::MakeFileTypes() {
  optExtension.SetMaker([this](vb::Integer) -> forms::OptionButton& {
    return Own(std::make_unique<forms::OptionButton>(*this, "optExtension", Frame1.Inside()));
  });
  optExtension.Load(kPdfOption);
  optExtension.Load(kWordOption);
  return true;
}

void FPrint::Place() {
  Frame1.Move(8 * kTw, 2 * kTw, 440 * kTw, 334 * kTw);
  // The five text fields one under another, each right of its label.
  const double fieldLeft = 122, fieldWidth = 306;
  const struct {
    forms::Label* label;
    const char* caption;
    vb::Integer field;
    double top;
  } rows[] = {{&lblReference, "Reference", 0, 16},
              {&lblCustomer, "Customer", 1, 44},
              {&lblNotes, "Notes", 2, 72},
              {nullptr, nullptr, 3, 98},
              {&lblPermanentNote, "Permanent note", 4, 126}};
  // The row without a label is the second note line, which continues "Notes". Labels sit 3 pixels
  // lower than their field to line up with the text inside it.
  for (const auto& r : rows) {
    if (r.label) {
      r.label->SetCaption(r.caption);
      r.label->Move(12 * kTw, (r.top + 3) * kTw, 106 * kTw, 18 * kTw);
    }
    Text1(r.field).Move(fieldLeft * kTw, r.top * kTw, fieldWidth * kTw, 22 * kTw);
  }
  // The limit covers the two note lines and the permanent note; the reference and the customer get
  // none here.
  for (vb::Integer i : {2, 3, 4}) Text1(i).SetMaxLength(kNoteLength);

  // The language list with "Save as default" under it; the print types with the approval box.
  lblLanguage.SetCaption("Printout language");
  lblLanguage.Move(12 * kTw, 162 * kTw, 200 * kTw, 18 * kTw);
  // The two columns span 12 to 212 and 228 to 428. The right edge of 428 is also that of the text
  // fields (122 + 306) and of Close (338 + 90), so a change of one width calls for the others.
  cboLanguage.Move(12 * kTw, 182 * kTw, 200 * kTw, 24 * kTw);
  cmdSaveLanguage.SetCaption("Save as default");
  cmdSaveLanguage.Move(12 * kTw, 214 * kTw, 120 * kTw, 26 * kTw);
  lblPrintType.SetCaption("Printout type");
  lblPrintType.Move(228 * kTw, 162 * kTw, 200 * kTw, 18 * kTw);
  cboPrintType.Move(228 * kTw, 182 * kTw, 200 * kTw, 24 * kTw);
  chkPED.Move(228 * kTw, 216 * kTw, 200 * kTw, 22 * kTw);
  ChkDraw.SetCaption("Add drawing");
  ChkDraw.Move(228 * kTw, 240 * kTw, 200 * kTw, 22 * kTw);
  ChkDraw.SetVisible(false);

  // The picture buttons side by side, the file types beside the save button, Close at the right.
  const double buttonsTop = 276, size = 44;
  CmdPreview.SetToolTipText("Print preview");
  CmdPreview.Move(12 * kTw, buttonsTop * kTw, size * kTw, size * kTw);
  cmdPrint.SetToolTipText("Print");
  cmdPrint.Move(62 * kTw, buttonsTop * kTw, size * kTw, size * kTw);
  cmdSave.SetToolTipText("Save to file");
  cmdSave.Move(112 * kTw, buttonsTop * kTw, size * kTw, size * kTw);
  optExtension(kWordOption).SetCaption("MS Word");
  // The two options stack within the height of the save button: 277 to 297 and 299 to 319, against
  // 276 to 320.
  optExtension(kWordOption).Move(164 * kTw, (buttonsTop + 1) * kTw, 90 * kTw, 20 * kTw);
  optExtension(kPdfOption).SetCaption("PDF");
  optExtension(kPdfOption).Move(164 * kTw, (buttonsTop + 23) * kTw, 90 * kTw, 20 * kTw);
  cmdClose.SetCaption("Close");
  cmdClose.Move(338 * kTw, (buttonsTop + 9) * kTw, 90 * kTw, 26 * kTw);
}

void FPrint::Form_Load() {
  const std::string draw = ProgramGlobals.AppPath + "draw/";
  // Each picture is loaded under its own ResumeNext, so a missing file costs that picture alone
  // and the rest of the load goes on.
  vb::ResumeNext([&] { SetIcon(draw + "logo.ico"); });
  vb::ResumeNext([&] { cmdPrint.LoadPicture(draw + "print.bmp"); });
  vb::ResumeNext([&] { CmdPreview.LoadPicture(draw + "preview.bmp"); });
  vb::ResumeNext([&] { cmdSave.LoadPicture(draw + "save.bmp"); });
  SetCaption("Print calculation");
  vb::ResumeNext([&] { CenterFormOverMainWindow(*this); });

  chkPED.SetCaption(ProgramGlobals.ProductsVersion == kProductsVersionASME ? "Show ASME/UL approval"
                                                                          : "Show PED category");
  FillPrintTypes();
  GetLanguage();
  ChkDraw.SetVisible(false);
  // The box is hidden but its value still counts: SetDataForPrintout reads it, so PrintDrawing
  // decides whether a drawing is added.
  ChkDraw.SetValue(ProgramGlobals.PrintDrawing ? forms::CheckBox::Checked : forms::CheckBox::Unchecked);
  chkPED.SetValue(ProgramGlobals.PrintPED ? forms::CheckBox::Checked : forms::CheckBox::Unchecked);
  const ApplicationCodeSet& codes = ProgramGlobals.ApplicationCodes;
  // The language list is hidden here, yet GetLanguage has filled it, so Form_Unload can still read
  // a record from it and the stored language index survives.
  if (PrintedCode() == codes.OilHeater) {
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&cboLanguage, &lblLanguage, &cmdSaveLanguage, &chkPED})
      c->SetVisible(false);
  } else if (PrintedCode() == codes.FloodedEvaporator) {
    chkPED.SetVisible(false);
  }
  optExtension(kPdfOption).SetValue(true);
  // Saving starts in the jobs folder after each load; cmdSave_Click then moves it to the folder
  // last used.
  LastSaveFolder = ProgramGlobals.AppPath + "jobs";
  LoadUserInfo();
  Text1(0).SetText(ProgramGlobals.CustomerReference);
  Text1(1).SetText(ProgramGlobals.CustomerName);
  // The two note lines come back as the reference and the customer do: a user printing a second
  // model for the same customer finds the notes typed for the first.
  Text1(2).SetText(ProgramGlobals.PrintNotes[0]);
  Text1(3).SetText(ProgramGlobals.PrintNotes[1]);
  Text1(4).SetText(ProgramGlobals.PermanentNote);
}

void FPrint::Form_Unload(bool&) {
  ProgramGlobals.CustomerReference = Text1(0).Text();
  ProgramGlobals.CustomerName = Text1(1).Text();
  // The note lines are kept at every close as well; the third line, the permanent note a printout
  // took, stays as that printout left it.
  ProgramGlobals.PrintNotes[0] = Text1(2).Text();
  ProgramGlobals.PrintNotes[1] = Text1(3).Text();
  // The record is stored, not the list entry, because the two differ when the list is filtered.
  ProgramGlobals.PrintoutLanguageIndex = ChosenLanguageRecord();
}

// The position in the list is what FPrintout receives as PrintType, so the order of the names
// matters: for a heat pump 0 is "HP evaporator", 1 "Evaporator" and 2 "Combined Evap/HP". A code
// that matches no branch leaves the list empty.
void FPrint::FillPrintTypes() {
  const ApplicationCodeSet& codes = ProgramGlobals.ApplicationCodes;
  const vb::Integer code = PrintedCode();
  std::vector<std::string> types;
  if (code == codes.CondenserCalc || code == codes.Condenser) types = {"Condenser"};
  else if (code == codes.EvaporatorCalc || code == codes.Evaporator) types = {"Evaporator"};
  else if (code == codes.EvapHPCalc || code == codes.HeatPump)
    types = ProgramGlobals.HeatPumpPrintable
                ? std::vector<std::string>{"HP evaporator", "Evaporator", "Combined Evap/HP"}
                : std::vector<std::string>{"HP evaporator"};
  else if (code == codes.Desuperheater) types = {"Desuperheater"};
  else if (code == codes.OilHeater) types = {"Oil Heater"};
  else if (code == codes.FloodedEvaporator) types = {"Flooded Evaporator"};
  cboPrintType.Clear();
  for (const std::string& t : types) cboPrintType.AddItem(t);
  // Only the list of three offers a real choice; a single type is shown but cannot be changed.
  cboPrintType.SetEnabled(types.size() == 3);
  if (!types.empty()) cboPrintType.SetListIndex(0);
}

// LanguageNames and LanguageFiles run in parallel, and a record is an index into both.
// languageRecords_ gives the record behind each visible entry. With English as record 1 and
// Italiano as record 4, the flooded list could show entries 0 and 1 while languageRecords_ holds 1
// and 4.
void FPrint::GetLanguage() {
  LanguageNames.clear();
  LanguageFiles.clear();
  languageRecords_.clear();
  cboLanguage.Clear();
  const bool flooded = PrintedCode() == ProgramGlobals.ApplicationCodes.FloodedEvaporator;
  // The list is read as the start reads it: a list that does not pass is named with what to do,
  // and the window offers no language.
  std::vector<std::pair<std::string, std::string>> pairs;
  // Everything was cleared before this return, and LanguageFileRefused relies on that: an empty
  // LanguageFiles tells it that the list itself failed.
  if (!LoadPrintoutLanguageList(pairs)) return;
  for (const auto& [name, labels] : pairs) {
    LanguageNames.push_back(name);
    LanguageFiles.push_back(labels);
    // Skipped only after the record was added above, so record numbers stay the same whether or
    // not the list is filtered.
    if (flooded && name != kFloodedLanguages[0] && name != kFloodedLanguages[1]) continue;
    cboLanguage.AddItem(name);
    languageRecords_.push_back(static_cast<vb::Integer>(LanguageNames.size()) - 1);
  }
  const vb::Integer wanted = ProgramGlobals.PrintoutLanguageIndex;
  if (flooded) {
    // The filtered list: the default's own entry when it is listed, else the first listed one.
    vb::Integer entry = languageRecords_.empty() ? -1 : 0;
    // The default is a record number, so it has to be searched for among the records; its value
    // cannot serve as a position in the shorter list.
    for (std::size_t i = 0; i < languageRecords_.size(); ++i)
      if (languageRecords_[i] == wanted) entry = static_cast<vb::Integer>(i);
    cboLanguage.SetListIndex(entry);
  } else if (wanted >= -1 && wanted < cboLanguage.ListCount()) {
    // Without the filter, entry and record are the same number, so the default is used directly. A
    // default of -1 is accepted too and leaves no language chosen, without a message.
    cboLanguage.SetListIndex(wanted);
  } else {
    // A default beyond the list (the list changed since the start): no language is chosen.
    ShowProgramMessage(msgkind::Critical,
                       "The default printout language (entry " + std::to_string(wanted + 1) +
                           ") is not in the list of language/stprnlan.txt: choose a language in the list \"Printout "
                           "language\".",
                       "ERROR");
  }
}

// Returns true when the output must not start, and the user has then already been told why. The
// preview, print and save handlers ask it before SaveInfo, so a refusal leaves the stored texts as
// they were.
bool FPrint::LanguageFileRefused() {
  std::string labels;
  if (PrintedCode() == ProgramGlobals.ApplicationCodes.OilHeater) {
    labels = kOilHeaterLanguageFile;
  } else {
    const vb::Integer record = ChosenLanguageRecord();
    if (record < 0) {
      // Without a list there is nothing to choose: the list is named; else the user chooses.
      if (LanguageFiles.empty()) {
        if (!RefusedForDataFiles({"language/stprnlan.txt"})) ReportProgramDataFile(LanguagePath("stprnlan.txt"));
      } else {
        ShowProgramMessage(msgkind::Notice,
                           "No printout language is chosen: choose one in the list \"Printout language\".",
                           "Warning!");
      }
      return true;
    }
    labels = LanguageFiles[record];
  }
  // The texts of the datasheet are read from the language's label file: one that cannot be read is
  // named with what to do, and nothing is built.
  const std::string path = LanguagePath(labels);
  if (ProgramFileProblem(path).empty()) return false;
  ReportProgramDataFile(path);
  return true;
}

// Turns the visible entry into its record, or -1 when nothing is chosen. Callers must test for a
// negative result before they index LanguageFiles.
vb::Integer FPrint::ChosenLanguageRecord() const {
  const vb::Integer entry = cboLanguage.ListIndex();
  if (entry < 0 || entry >= static_cast<vb::Integer>(languageRecords_.size())) return -1;
  return languageRecords_[entry];
}

// Runs before each output, and unlike Form_Unload it also stores the permanent note. A permanent
// note edited and then closed without any output is therefore not kept.
void FPrint::SaveInfo() {
  ProgramGlobals.CustomerReference = Text1(0).Text();
  ProgramGlobals.CustomerName = Text1(1).Text();
  ProgramGlobals.PermanentNote = Text1(4).Text();
  // PermanentNote has to be assigned first, since the third line is read from it.
  ProgramGlobals.PrintNotes = {Text1(2).Text(), Text1(3).Text(), ProgramGlobals.PermanentNote};
}

// Must be called before the window is shown, loaded or told to print or save, as it passes on the
// label file, the print type and the drawing. It can raise, so callers keep it inside their try.
void FPrint::SetDataForPrintout(FPrintout& window, bool exportToWord) {
  window.AddDrawing = ChkDraw.Value() == forms::CheckBox::Checked ? kTrue : 0;
  window.DrawingFile.clear();
  if (window.AddDrawing) {
    const std::string name = GetDrawingFileName();
    // With no drawing name the flag stays set and DrawingFile stays empty.
    if (!name.empty()) window.DrawingFile = ProgramGlobals.AppPath + "draw/" + name;
  }
  if (PrintedCode() == ProgramGlobals.ApplicationCodes.OilHeater) {
    window.LanguageFileName = kOilHeaterLanguageFile;
  } else {
    const vb::Integer record = ChosenLanguageRecord();
    // The handlers have already turned this case away through LanguageFileRefused; the check keeps
    // a negative record from indexing LanguageFiles.
    if (record < 0) vb::Raise(vb::err::SubscriptOutOfRange, "No printout language is chosen");
    window.LanguageFileName = LanguageFiles[record];
  }
  window.ExportToWord = exportToWord ? kTrue : 0;
  window.PrintType = cboPrintType.ListIndex();
}

void FPrint::CmdPreview_Click() {
  if (LanguageFileRefused()) return;
  CmdPreview.SetBackColor(kRed);
  CmdPreview.Refresh();
  SetMousePointer(forms::pointer::Hourglass);
  SaveInfo();
  try {
    auto window = std::make_shared<FPrintout>();
    SetDataForPrintout(*window, false);
    window->Show(true);
    // The preview may already have been unloaded when Show returns, so it is asked first.
    if (window->IsLoaded()) window->Unload();
  } catch (const vb::Error& e) {
    ShowErrorReport(e.Number(), e.Description(), "CmdPreview_Click");
  }
  CmdPreview.SetBackColor(forms::color::ButtonFace);
  SetMousePointer(forms::pointer::Default);
}

// The printer is checked before the language, and both before anything is stored or the button
// turns red. The hourglass is set first, so each early return has to put the pointer back.
void FPrint::cmdPrint_Click() {
  SetMousePointer(forms::pointer::Hourglass);
  if (CurrentPrinterPlatform().Printers().empty()) {
    vb::MsgBox(kNoPrinterText, vb::mb::Information, "WARNING!");
    SetMousePointer(forms::pointer::Default);
    return;
  }
  if (LanguageFileRefused()) {
    SetMousePointer(forms::pointer::Default);
    return;
  }
  cmdPrint.SetBackColor(kRed);
  cmdPrint.Refresh();
  SaveInfo();
  // Declared outside the try so that a print that fails halfway still reaches the Unload below; it
  // is null when the construction itself failed.
  std::shared_ptr<FPrintout> window;
  try {
    window = std::make_shared<FPrintout>();
    SetDataForPrintout(*window, false);
    window->Load();
    window->PrintDocument();
  } catch (const vb::Error& e) {
    ShowPrintError(e);
  }
  if (window && window->IsLoaded()) window->Unload();
  cmdPrint.SetBackColor(forms::color::ButtonFace);
  SetMousePointer(forms::pointer::Default);
}

void FPrint::cmdSave_Click() {
  if (LanguageFileRefused()) return;
  cmdSave.SetBackColor(kRed);
  cmdSave.Refresh();
  // Stored before the file dialog opens, so the texts are kept even when the user cancels it.
  SaveInfo();
  const bool word = optExtension(kWordOption).Value();
  SaveOpenParams.FilePattern = word ? "*.doc" : "*.pdf";
  SaveOpenParams.FileTypeText = word ? "MS Word 97 (*.doc)" : "Adobe Acrobat (*.pdf)";
  // SaveOpenParams carries the settings to the dialog and the folder back from it, so it must be
  // filled completely before the call.
  SaveOpenParams.StartFolder = StripTrailingBackslash(LastSaveFolder);
  SaveOpenParams.SaveMode = kTrue;
  const std::string path = ShowSaveOpenDialog();
  if (!path.empty()) {
    // Taken over only after a path was chosen; an empty path means no file, and the old folder
    // stays.
    LastSaveFolder = SaveOpenParams.StartFolder;
    SetMousePointer(forms::pointer::Hourglass);
    if (word) SaveToDOC(path);
    else SaveToPDF(path);
    SetMousePointer(forms::pointer::Default);
  }
  cmdSave.SetBackColor(forms::color::ButtonFace);
}

// Loads the window without showing it and has it write the file. Errors are reported here with the
// path, so cmdSave_Click goes on to restore the button and the pointer.
void FPrint::SaveToPDF(const std::string& path) {
  std::shared_ptr<FPrintout> window;
  try {
    window = std::make_shared<FPrintout>();
    SetDataForPrintout(*window, false);
    window->Load();
    // SaveDocument gets local copies, so the messages below name the path the user chose whatever
    // it does with its arguments.
    std::string file = path, type = "pdf";
    window->SaveDocument(file, type);
    // An incomplete datasheet is not written; the preview has said so.
    if (window->DocumentComplete()) ShowFileWritten("datasheet", path, "Save");
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, FileWriteErrorText(e, path), "Warning!");
    SetMousePointer(forms::pointer::Default);
  }
  if (window && window->IsLoaded()) window->Unload();
}

// Stores the name of the label file, not the index, so the default does not depend on the order of
// the list. The choice for the running program is kept separately, by Form_Unload.
void FPrint::cmdSaveLanguage_Click() {
  std::string labels;
  try {
    const vb::Integer record = ChosenLanguageRecord();
    if (record < 0) vb::Raise(vb::err::SubscriptOutOfRange, "No printout language is chosen");
    labels = LanguageFiles[record];
  } catch (const vb::Error& e) {
    ShowErrorReport(e.Number(), e.Description(), "cmdSaveLanguage_Click");
    return;
  }
  const std::string target = ProgramGlobals.AppPath + "language/prndef.txt";
  try {
    // Written beside the old default and renamed over it: a failure keeps the old default.
    vb::ReplaceFile(target, [&](const std::filesystem::path& temp) {
      vb::ScopedFile file(temp, vb::OpenMode::Output);
      vb::PrintLine(file.Number(), labels);
      // Closed before the lambda ends, because the rename that follows needs the finished file.
      file.Close();
    });
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, FileWriteErrorText(e, target), "Warning!");
  }
}

// The texts and the language are stored in Form_Unload, so a dialog still loaded after Show is
// unloaded here and not merely released.
void ShowPrintDialog() {
  auto dialog = std::make_shared<FPrint>();
  dialog->Show(true);
  if (dialog->IsLoaded()) dialog->Unload();
}

}  // namespace trelm
