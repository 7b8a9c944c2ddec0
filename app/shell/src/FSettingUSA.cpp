/*
 * Shows the printout header of the ASME version in nine boxes and keeps it in that version's own
 * data file. Loading places the form and fills the boxes; the save button writes them back, and
 * closing unloads without a write, so unsaved edits are gone.
 */
#include "FSettingUSA.h"

#include "mGenericUtility_Forms.h"
#include "mUserInfo.h"
#include "mUserInfo_Forms.h"
#include "shell/ProgramGlobals.h"

namespace trelm {

namespace {
// Company; Address; City, State and ZIP; Contact Person; Phone and Fax; E-mail.
constexpr HeaderField kFields[9] = {
    {"Company", 12, 100, 116, 332, 12},       {"Address", 12, 100, 116, 332, 42},
    {"ZIP", 356, 30, 388, 60, 72},            {"City", 12, 100, 116, 130, 72},
    {"State", 254, 40, 296, 50, 72},          {"Contact Person", 12, 100, 116, 332, 102},
    {"Phone", 12, 100, 116, 130, 132},        {"Fax", 254, 34, 296, 152, 132},
    {"E-mail", 12, 100, 116, 332, 162},
};
}  // namespace

// The position in kFields is the box index, not the order on the screen: ZIP is index 2 and City
// index 3, though ZIP stands to the right of City. Reordering the rows changes which box holds
// which field.
bool FSettingUSA::MakeRows() {
  MakeHeaderFields(*this, Label1, Text1, kFields);
  return true;
}

FSettingUSA::FSettingUSA() : Form("FSettingUSA", forms::FormKind::Window) {
  SetCaption("Printout header");
  // The outer size: the rows and buttons and the window frame around them.
  Move(0, 0, (460 + 8) * forms::kTwipsPerPixel, (242 + 32) * forms::kTwipsPerPixel);
  SetFormFontName(*this, "Arial");
  WireHeaderForm(Text1, cmdSave, cmdClose, 202, 448);
  cmdSave.Click = [this] { SaveHeaderBoxesByUser(Text1, Label1, FilePath()); };
  cmdClose.Click = [this] { Unload(); };
}

std::string FSettingUSA::FilePath() { return DataPath(kUserInfoFileASME); }

void FSettingUSA::Form_Load() {
  PlaceHeaderForm(*this);
  ReadMyInfo();
}

void FSettingUSA::ReadMyInfo() { ReadHeaderBoxes(Text1, FilePath()); }
bool FSettingUSA::SaveMyInfo() { return SaveHeaderBoxes(Text1, Label1, FilePath()); }

}  // namespace trelm
