#include "FStartup.h"

#include "FContainer.h"
#include "forms/application.h"
#include "mFormResolution.h"
#include "mGenericUtility_Forms.h"
#include "mInitSession.h"
#include "mRWCrpt.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"

namespace trelm {

FStartup::FStartup() : Form("FStartup", forms::FormKind::Window) {
  // The splash's design on the 1024 x 768 screen (twips).
  Move(0, 0, 7200, 4800);
  Image1.Stretch = true;
  Image1.Move(0, 0, 7200, 3900);
  Label1.Move(120, 3960, 6960, 600);
  Label1.SetAlignment(2);
  Picture1.SetVisible(false);
  Image2.SetVisible(false);
  Timer1.Tick = [this] { Timer1_Timer(); };
}

void FStartup::Form_Load() {
  SetFormFontName(*this, "Arial");
  SetCaption("SHELL & TUBE CALCULATION PROGRAM");
  GetExePath();
  GetPgmInfo();
  Label1.SetCaption(ProgramGlobals.PgmName + " " + ProgramGlobals.PgmVersion);
  Label1.SetFontSize(18);
  // A missing icon or picture leaves the splash as designed.
  try {
    SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
  } catch (const vb::Error&) {
  }
  try {
    Image1.LoadPicture(ProgramGlobals.AppPath + "draw/trelm.jpg");
  } catch (const vb::Error&) {
  }
  try {
    GetScreenResolution({forms::ScreenWidthTwips(), forms::ScreenHeightTwips(), forms::TwipsPerPixelX(),
                         forms::TwipsPerPixelY()});
    ScaleFormToScreen(*this, "P");
  } catch (const vb::Error&) {
  }
  CenterFormOnScreen(*this);
  Show();
  Timer1.SetInterval(3000);
  InitSession();
  sessionReady_ = true;
}

void FStartup::Form_QueryUnload(bool& cancel, vb::Integer unloadMode) {
  if (unloadMode == forms::unload::FormControlMenu && !handedOver_) cancel = true;
}

void FStartup::Timer1_Timer() {
  // A message of InitSession can let the timer tick before the session is ready: the main window
  // waits for the session.
  if (!sessionReady_ || handedOver_) return;
  handedOver_ = true;
  Timer1.SetEnabled(false);
  auto& main = FContainer::Instance();
  if (!main) {
    main = std::make_shared<FContainer>();
    for (const auto& attach : FContainer::ApplicationAttachers()) attach(*main);
    main->GuardEntriesByDataFiles();
  }
  main->Show();
  Unload();
}

}  // namespace trelm
