/*
 * Fills a list with the platform's printers and makes the one picked there the current printer.
 * Form_Load reads the printers into printers_ and adds them to CboPrinter in the same order, so a
 * list index is also an index into printers_; both handlers rely on this. SelectedPrinter is not a
 * member of the form, so the choice carries over from one dialog to the next.
 */
#include "FPrnSetup.h"

#include <memory>

#include "mFormResolution.h"
#include "mGenericUtility_Forms.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"

namespace trelm {

namespace {
constexpr double kTw = forms::kTwipsPerPixel;  // the layout below is drawn in pixels of the design screen
constexpr vb::Long kLightYellow = 0x00C0FFFF;
}  // namespace

FPrnSetup::FPrnSetup() : Form("FPrnSetup", forms::FormKind::Window) {
  SetCaption("Set a printer");
  Frame1.Move(8 * kTw, 4 * kTw, 397 * kTw, 142 * kTw);
  LabPrinter.SetCaption("Lab_Select_Printer");
  LabPrinter.Move(12 * kTw, 18 * kTw, 372 * kTw, 18 * kTw);
  CboPrinter.Move(12 * kTw, 38 * kTw, 372 * kTw, 24 * kTw);
  LabDriver.SetCaption("LabDriver");
  LabDriver.Move(12 * kTw, 74 * kTw, 84 * kTw, 18 * kTw);
  Label1.Move(100 * kTw, 74 * kTw, 284 * kTw, 18 * kTw);
  CmdOK.SetCaption("OK");
  CmdOK.Move(196 * kTw, 104 * kTw, 90 * kTw, 26 * kTw);
  CmdCanc.SetCaption("Cancel");
  CmdCanc.Move(294 * kTw, 104 * kTw, 90 * kTw, 26 * kTw);
  TxtMsg.Move(8 * kTw, 154 * kTw, 397 * kTw, 28 * kTw);
  TxtMsg.SetLocked(true);
  TxtMsg.SetAlignment(2);
  TxtMsg.SetBackColor(kLightYellow);
  // Stays hidden unless Form_Load finds no printer to list.
  TxtMsg.SetVisible(false);

  CboPrinter.Click = [this] { CboPrinter_Click(); };
  CmdOK.Click = [this] { CmdOK_Click(); };
  CmdCanc.Click = [this] { Unload(); };
}

void FPrnSetup::Form_Load() {
  try {
    SetFormFontName(*this, "Arial");
    Move(Left(), Top(), 6320, 3650);
    try {
      SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
    } catch (const vb::Error&) {
      // a missing icon leaves the desktop's; the printers are what the dialog is for
    }
    // Scaling follows the Move that sets the design size, and centring comes last because it
    // depends on the final size.
    ScaleFormToScreen(*this, "");
    CenterFormOnScreen(*this);

    printers_ = CurrentPrinterPlatform().Printers();
    if (printers_.empty()) {
      TxtMsg.SetText("No printer has been installed on this PC!");
      TxtMsg.SetVisible(true);
      CboPrinter.SetEnabled(false);
      Label1.SetCaption("");
      return;
    }
    DefaultPrinterInfo defaultPrinter;
    GetDefaultPrinter(defaultPrinter);
    // Set on loading, not on OK, so the default printer's name stays noted even after Cancel.
    if (SelectedPrinter.empty()) SelectedPrinter = defaultPrinter.DeviceName;
    CboPrinter.Clear();
    // Index 0 stands when no name matches, for instance when the noted printer has been removed;
    // of equal names the last one wins.
    vb::Integer noted = 0;
    for (size_t i = 0; i < printers_.size(); ++i) {
      CboPrinter.AddItem(printers_[i].DeviceName);
      if (printers_[i].DeviceName == SelectedPrinter) noted = static_cast<vb::Integer>(i);
    }
    CboPrinter.SetListIndex(noted);
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Critical, "Unexpected Error " + std::to_string(e.Number()) + "\r\n" + e.Description(),
                       "Warning!", "FPrnSetup_Load");
  }
}

void FPrnSetup::CboPrinter_Click() {
  const vb::Integer i = CboPrinter.ListIndex();
  // The index is negative when nothing is selected, so both bounds are checked before printers_ is
  // read.
  if (i >= 0 && i < static_cast<vb::Integer>(printers_.size())) Label1.SetCaption(printers_[i].DriverName);
}

void FPrnSetup::CmdOK_Click() {
  // With no printer installed, or none selected, the dialog closes and nothing changes.
  const vb::Integer i = CboPrinter.ListIndex();
  if (i >= 0 && i < static_cast<vb::Integer>(printers_.size())) {
    SetCurrentPrinter(printers_[i]);
    // The name is read back from the current printer after the change, not copied from the list
    // entry.
    SelectedPrinter = CurrentPrinter().DeviceName;
  }
  Unload();
}

void ShowPrinterSelection() {
  auto dialog = std::make_shared<FPrnSetup>();
  dialog->Show(true);
  // OK and Cancel have already unloaded the form; this covers a return from Show with it still
  // loaded.
  if (dialog->IsLoaded()) dialog->Unload();
}

}  // namespace trelm
