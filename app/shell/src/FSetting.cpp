#include "FSetting.h"

#include "mGenericUtility_Forms.h"
#include "mUserInfo.h"
#include "mUserInfo_Forms.h"
#include "shell/ProgramGlobals.h"

namespace trelm {

namespace {
// Company; Address; Zip Code and City; Country; Contact Person; Phone and Fax; E-mail.
constexpr HeaderField kFields[9] = {
    {"Company", 12, 100, 116, 296, 12},       {"Address", 12, 100, 116, 296, 42},
    {"Zip Code", 12, 100, 116, 80, 72},       {"City", 206, 40, 250, 162, 72},
    {"Country", 12, 100, 116, 296, 102},      {"Contact Person", 12, 100, 116, 296, 132},
    {"Phone", 12, 100, 116, 120, 162},        {"Fax", 246, 34, 284, 128, 162},
    {"E-mail", 12, 100, 116, 296, 192},
};
}  // namespace

bool FSetting::MakeRows() {
  MakeHeaderFields(*this, Label1, Text1, kFields);
  return true;
}

FSetting::FSetting() : Form("FSetting", forms::FormKind::Window) {
  SetCaption("Printout header");
  // The outer size: the rows and buttons and the window frame around them.
  Move(0, 0, (424 + 8) * forms::kTwipsPerPixel, (272 + 32) * forms::kTwipsPerPixel);
  SetFormFontName(*this, "Arial");
  WireHeaderForm(Text1, cmdSave, cmdClose, 232, 412);
  cmdSave.Click = [this] { SaveHeaderBoxesByUser(Text1, Label1, FilePath()); };
  cmdClose.Click = [this] { Unload(); };
}

std::string FSetting::FilePath() { return DataPath(kUserInfoFileCE); }

void FSetting::Form_Load() {
  PlaceHeaderForm(*this);
  ReadMyInfo();
}

void FSetting::ReadMyInfo() { ReadHeaderBoxes(Text1, FilePath()); }
bool FSetting::SaveMyInfo() { return SaveHeaderBoxes(Text1, Label1, FilePath()); }

}  // namespace trelm
