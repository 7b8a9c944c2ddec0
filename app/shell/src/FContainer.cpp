/*
 * Runs the main window from start to exit. The constructor wires menu entries to actions, and
 * GuardEntriesByDataFiles then wraps the handlers of the entries that need data files or engine
 * libraries. Form_Load opens the start-up connection before it fills in caption, menus, unit
 * systems and date. The active unit system, the products version and the database path live in
 * ProgramGlobals, and a change of units is passed on to the other loaded forms by method name. A
 * change of database or products version first unloads the open windows, and a connection that
 * fails there or at start ends the program through CloseTheProgram.
 */
#include "FContainer.h"

#include "mProgramDataFile.h"

#include "FLegend.h"
#include "FPrnSetup.h"
#include "FSaveOpen.h"
#include "mUserInfo.h"

#include <ctime>

#include "forms/application.h"
#include "mDatabase.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mMsgFixed.h"
#include "mRunLog.h"
#include "mShellExecute.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/msgbox.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
constexpr const char* kTag = "FContainer";

// The handlers below catch vb::Error themselves and end here, so a failed menu action shows a
// notice and leaves the window running. The routine name tells the reader of the notice where the
// error arose.
void ShowLoadError(const vb::Error& e, const std::string& routine, const std::string& form = "") {
  ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!", form,
                     "", "", routine);
}

// Today's date as the status bar shows it.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own struct, so no static buffer is shared with other time
  // calls.
  localtime_r(&now, &local);
  // Two digits, two digits and four digits with two dots make 10 characters, 11 with the
  // terminator, which fits the 16 bytes.
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%Y", &local);
  return text;
}
}  // namespace

// The list is a static inside the function, built at the first call. A module can therefore add
// its attacher during static initialisation, whatever order the translation units are initialised
// in.
std::vector<std::function<void(FContainer&)>>& FContainer::ApplicationAttachers() {
  static std::vector<std::function<void(FContainer&)>> attachers;
  return attachers;
}

// Returns the pointer by reference, so the caller that creates the window can store it here. It is
// empty until then, so test it before use.
std::shared_ptr<FContainer>& FContainer::Instance() {
  static std::shared_ptr<FContainer> main;
  return main;
}

FContainer::FContainer() : MDIForm("FContainer") {
  // Builds one entry of the unit-system list when Load asks for it. The new entry goes behind the
  // one with the highest index, so menu order follows load order; the first has nothing to follow
  // and gets nullptr. The caption is a placeholder until SetMenuForUnits writes the name of the
  // system.
  mnuSetUnitsItem.SetMaker([this](vb::Integer index) -> forms::Menu& {
    forms::Menu* after = mnuSetUnitsItem.Count() > 0 ? &mnuSetUnitsItem(mnuSetUnitsItem.UBound()) : nullptr;
    return mnuSetUnits.Add("mnuSetUnitsItem", "empty", after);
  });
  // Element 0 must exist from the start: SetMenuForUnits writes to it without asking Exists, and
  // loads just the entries from 1 upwards.
  mnuSetUnitsItem.Load(0);
  mnuApplicationOil.SetVisible(false);  // designed hidden and disabled
  mnuApplicationOil.SetEnabled(false);
  mnuWindow.SetWindowList(true);

  // The first argument is the key a panel is found by later: Form_Load fills the Date panel
  // through SetPanelText with the same word, so the two must stay equal.
  AddPanel("Time", forms::PanelStyle::Time);
  AddPanel("Date", forms::PanelStyle::Text);
  AddPanel("Caps", forms::PanelStyle::Caps);
  AddPanel("Num", forms::PanelStyle::Num);
  AddPanel("Ins", forms::PanelStyle::Ins);
  AddPanel("Message", forms::PanelStyle::Text);

  SelectDatabaseFile = [](const std::string& startFolder) { return SelectProductDatabaseFile(startFolder); };
  mnuFileConnect.Click = [this] { mnuFileConnect_Click(); };
  // Exit unloads the window instead of ending the program outright, so that the question in
  // Form_QueryUnload comes first and the user can still stay.
  mnuFileExit.Click = [this] { Unload(forms::unload::FormCode); };
  // The application modules attach their entries (ApplicationAttachers): each choice of a rating,
  // property, pressure-drop or catalogue entry opens a new window of its form, and a check-value
  // editor or the desuperheater validation its one window. The entries without a form (the RD
  // variants, the old catalogues, the shell side pressure drop and the oil heaters) do nothing.
  mnuSetUnitsItem.Click = [this](vb::Integer index) { mnuSetUnitsItem_Click(index); };
  // Both entries sit in the mnuSetProducts submenu, which ApplyMenuRules hides in every mode.
  mnuSetProductsStandard.Click = [this] { SetProductsVersion(kProductsVersionCE); };
  mnuSetProductsAmerican.Click = [this] { SetProductsVersion(kProductsVersionASME); };
  mnuApplicationCondDBtest.Click = [] { TestDatabaseConnection(); };
  mnuApplicationCondDBModels.Click = [] { vb::MsgBox("Not yet implemented!", vb::mb::OKOnly, "Models"); };
  mnuWinCascade.Click = [this] { Arrange(Cascade); };
  mnuWinTileHor.Click = [this] { Arrange(TileHorizontal); };
  mnuWinTileVer.Click = [this] { Arrange(TileVertical); };
  mnuWinArrange.Click = [this] { Arrange(ArrangeIcons); };
  // Tag is read at the click, not while wiring: it gets its value in Form_Load, after this
  // constructor has finished.
  mnuWinCloseAll.Click = [this] { CloseAllWindowsByUser(Tag); };
  mnuHelpUserManual.Click = [this] { OpenHelpDocument("kelVanto_UserManual.pdf", "mnuHelpUserManual"); };
  mnuHelpUserGuidLines.Click = [this] { OpenHelpDocument("kelVanto_UserGuideLines.pdf", "mnuLowTGuidLines"); };
  mnuHelpEULA.Click = [this] { OpenHelpDocument("kelVanto_EULA.pdf", "mnuHelpEULA"); };
  mnuHelpAbout.Click = [this] { mnuHelpAbout_Click(); };
  // The shared dialogs: the header form of the products version and the printer selection (modal),
  // and the legend of the result lists (a new window at each choice).
  mnuSetHeader.Click = [] { ShowPrintoutHeaderSettings(); };
  mnuSetPrinter.Click = [] { ShowPrinterSelection(); };
  mnuHelpCondLegend.Click = [] { ShowLegend(); };
}

FContainer::~FContainer() = default;

// Replaces the Click handler of the listed entries by one that checks files first and then calls
// the old handler. It has to run after the attachers, because an entry without a handler at this
// moment is left unguarded. Call it once: a second call would wrap the guard in another guard and
// repeat the checks.
void FContainer::GuardEntriesByDataFiles() {
  // The program information and the version list go with every window that saves or opens a job file.
  const std::vector<std::string> jobs = {"data/trelm_rel.dat", "data/version.dat"};
  // Takes its list by value, so the named lists stay as they are and can be used for several
  // entries. The condenser list, for example, goes in with 3 names and comes out with 5.
  const auto with = [&](std::vector<std::string> files) {
    files.insert(files.end(), jobs.begin(), jobs.end());
    return files;
  };
  const std::vector<std::string> condenser = {"data/cchk.dat", "data/r_con.dat", "data/b_con.dat"};
  const std::vector<std::string> evaporator = {"data/echk.dat", "data/hchk.dat", "data/r_eva.dat", "data/b_eva.dat"};
  const std::vector<std::string> desuperheater = {"data/dchk.dat", "data/r_des.dat", "data/b_des.dat"};
  // The engine a window rates or computes with, its property component, their mathematics and the
  // property data: looked at each time the window opens (the libraries are loaded then).
  const std::vector<std::string> pelna = {"libPelna.so", "libQUORVAL.so", "libVortaxn.so", "tavrin/Fl_data.bnr"};
  const std::vector<std::string> morvi = {"libMorvi.so", "libQUORVAL.so", "libVortaxn.so", "tavrin/Fl_data.bnr"};
  const std::vector<std::string> none;
  struct Entry {
    forms::Menu* menu;
    std::vector<std::string> dataFiles, programFiles;
  };
  const Entry entries[] = {
      {&mnuApplicationCondRating, with(condenser), pelna},
      {&mnuApplicationNerioCalculation, with(condenser), pelna},
      {&mnuApplicationCondWDP, {"data/b_con.dat"}, pelna},
      {&mnuApplicationCondChk, {"data/cchk.dat", "data/cchkdef.dat"}, none},
      {&mnuApplicationDesupRating, with(desuperheater), pelna},
      {&mnuApplicationDesupValidation, with(desuperheater), pelna},
      {&mnuApplicationEvapRating, with(evaporator), morvi},
      {&mnuAppEvapNerioCalculation, with(evaporator), morvi},
      {&mnuApplicationEvapWDP, {"data/b_eva.dat"}, morvi},
      {&mnuApplicationEvapChk, {"data/echk.dat", "data/hchk.dat", "data/echkdef.dat", "data/hchkdef.dat"}, none},
      {&mnuApplicationBrinePP, {"data/b_con.dat", "data/b_eva.dat", "data/b_des.dat"}, pelna},
      {&mnuApplicationCondPP, {"data/r_con.dat"}, pelna},
      {&mnuApplicationEvapPP, {"data/r_eva.dat"}, morvi},
      {&mnuSetHeader, {}, none},
      {&mnuHelpCondLegend, {}, none},
  };
  for (const Entry& e : entries) {
    // An entry nobody attached to keeps its empty handler. Wrapped, it would look attached, and
    // choosing it would call an empty std::function, which throws.
    if (!e.menu->Click) continue;
    // The captures are copies. The old handler must be copied before the assignment replaces it,
    // and the file lists must outlive the local table they come from.
    e.menu->Click = [open = e.menu->Click, files = e.dataFiles, libraries = e.programFiles] {
      // The data files are asked about first. When they are refused, the libraries are not looked
      // at, so one choice runs into one refusal.
      if (!RefusedForDataFiles(files) && !RefusedForProgramFiles(libraries)) open();
    };
  }
}

void FContainer::Form_Load() {
  WriteLogLine("MDIForm", "start Load");
  // While this is set, BroadcastUpdateUnits returns at once and SetProductsVersion neither asks
  // nor reconnects. It is cleared at the end of the load, after the menus have their first state.
  IsLoading = true;
  // The Tag marks this window as the one to keep when forms are unloaded by Tag, and the one to
  // skip in the unit broadcast. It is set before the connection is tried, because
  // EndWithoutConnection already passes it on.
  Tag = kTag;
  // Comes before the rest of the load. The return after a failure is needed because ending the
  // program does not by itself leave this method.
  if (!OpenStartUpConnection("")) {
    EndWithoutConnection();
    return;
  }
  try {
    WriteLogLine("MDIForm", "(Load) done OpenStartUpConnection");
    Move(0, 0, forms::ScreenWidthTwips(), forms::ScreenHeightTwips());
    SetFormFontName(*this, "Arial");
    SetMainCaption();
    SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
    // AppPath is joined to the folder name without a separator, here and in the other paths of
    // this class, so it has to end with a slash.
    JobFolder = ProgramGlobals.AppPath + "jobs/";
    WriteLogLine("MDIForm", "JobFolder_" + JobFolder);
    ApplyMenuRules();
    SetMenuForUnits();
    WriteLogLine("MDIForm", "(Load) done SetMenuForUnits");
    SetPanelText("Date", Today());
    IsLoading = false;
    WriteLogLine("MDIForm", "End Load");
  } catch (const vb::Error& e) {
    ShowLoadError(e, "Load", "MDIForm");
    // Whatever failed, no entry that the mode hides may become reachable.
    ApplyMenuRules();
  }
}

// Goes straight to CloseTheProgram, so the user is not asked whether to quit. The two locals are
// there because that method takes its arguments by reference.
void FContainer::EndWithoutConnection() {
  vb::Integer mode = 1;
  std::string keepTag = Tag;
  CloseTheProgram(mode, keepTag);
  forms::End();
}

// Sets the visibility of every entry it deals with outright, from the two mode flags, and does not
// build on the earlier state. It can therefore be run again at any time with the same result,
// which the error path of Form_Load relies on.
void FContainer::ApplyMenuRules() {
  const bool rd = ProgramGlobals.RDVersion;
  const bool dev = ProgramGlobals.DeveloperMode;
  mnuSetProducts.SetVisible(false);
  mnuApplicationCondRatingRD.SetVisible(dev);
  mnuApplicationNerioCalculation.SetVisible(rd);
  mnuApplicationCondCatalogue.SetVisible(dev);
  mnuApplicationCondWDP.SetVisible(rd);
  mnuApplicationCondSep1.SetVisible(rd);
  mnuApplicationCondChk.SetVisible(rd);
  mnuApplicationCondDB.SetVisible(dev);
  mnuApplicationCondDBModels.SetVisible(false);
  mnuApplicationDesup.SetVisible(rd);
  mnuApplicationDesupValidation.SetVisible(rd);
  mnuApplicationEvapRatingRD.SetVisible(dev);
  mnuAppEvapNerioCalculation.SetVisible(rd);
  mnuApplicationEvapCatalogue.SetVisible(dev);
  // Needs both flags: with RDVersion on and DeveloperMode off the entry stays hidden. The
  // catalogue entry above asks for DeveloperMode alone.
  mnuApplicationEvapWDP.SetVisible(rd ? dev : false);
  mnuApplicationEvapSep1.SetVisible(rd);
  mnuApplicationEvapChk.SetVisible(rd);
}

void FContainer::SetMainCaption() {
  SetCaption(ProgramGlobals.PgmName + " " + ProgramGlobals.PgmVersion + " - " + ProgramGlobals.PgmDate);
}

// Gives one menu entry to each unit system. The entry's index is the position in the list, and its
// Tag carries the system's Id as text, which the click handler reads back.
void FContainer::SetMenuForUnits() {
  const auto& systems = ProgramGlobals.UnitSystems;
  // Without a list of unit systems (refused at start, and said so) the menu has no system to offer.
  if (systems.empty()) {
    mnuSetUnits.SetEnabled(false);
    return;
  }
  mnuSetUnitsItem(0).SetCaption(systems[0].Name);
  mnuSetUnitsItem(0).Tag = vb::CStr(systems[0].Id);
  for (size_t i = 1; i < systems.size(); ++i) {
    const auto index = static_cast<vb::Integer>(i);
    // Uses an entry that is already there and loads one otherwise. With three systems on the first
    // run, entry 0 comes from the constructor and entries 1 and 2 are loaded here.
    forms::Menu& item = mnuSetUnitsItem.Exists(index) ? mnuSetUnitsItem(index) : mnuSetUnitsItem.Load(index);
    item.SetCaption(systems[i].Name);
    item.Tag = vb::CStr(systems[i].Id);
    item.SetVisible(true);
  }
  // Runs the click handler itself, so the check mark and the active system are set in one place.
  // During Form_Load the IsLoading flag keeps this first choice from being broadcast.
  mnuSetUnitsItem_Click(ProgramGlobals.ActiveUnitSystem);
}

// Keeps one entry checked at a time. It finds the checked one, clears the others, checks the
// chosen one and stores its system, then tells the open forms.
void FContainer::mnuSetUnitsItem_Click(vb::Integer index) {
  try {
    // Stands for no entry checked yet, as on the first call. It matches no menu index, so that
    // call goes on past the comparison below.
    vb::Integer old = -999;
    for (forms::Menu* item : mnuSetUnitsItem.Elements())
      if (item->Checked()) {
        old = item->Index();
        break;
      }
    // Choosing the entry that is already checked changes nothing, so the open forms are spared a
    // needless rewrite.
    if (index == old) return;
    for (forms::Menu* item : mnuSetUnitsItem.Elements())
      if (item->Index() != index) item->SetChecked(false);
    forms::Menu& chosen = mnuSetUnitsItem(index);
    const vb::Integer system = vb::CInt(vb::Val(chosen.Tag));
    chosen.SetChecked(true);
    // Must be stored before the broadcast, which takes the new system from here and not from an
    // argument.
    ProgramGlobals.ActiveUnitSystem = system;
    BroadcastUpdateUnits(old);
  } catch (const vb::Error& e) {
    ShowLoadError(e, "mnuSetUnitsItem_Click");
  }
}

void FContainer::BroadcastUpdateUnits(vb::Integer& oldUnitSystem) {
  if (IsLoading) return;
  for (const auto& form : forms::LoadedForms()) {
    // Leaves out this window, known by its Tag, and a form that is in the list but no longer
    // loaded.
    if (!form->IsLoaded() || form->Tag == Tag) continue;
    try {
      // Fresh copies for each form: UpdateUnits may take its arguments by reference, as
      // FOtherFluid's does, and a form that changed them would otherwise mislead the next one.
      vb::Integer from = oldUnitSystem;
      vb::Integer to = ProgramGlobals.ActiveUnitSystem;
      com::Call(*form, "UpdateUnits", from, to);
    } catch (...) {
      // A form without UpdateUnits, or one that fails halfway, is passed over.
    }
  }
}

// Cancel is the default button, so pressing Enter keeps the program open. Just the OK answer runs
// the exit path; any other answer sets cancel, which stops the unload.
void FContainer::Form_QueryUnload(bool& cancel, vb::Integer unloadMode) {
  const int answer = vb::MsgBox("Are you sure you want to quit the program?",
                                vb::mb::OKCancel | vb::mb::DefaultButton2, "Quitting the program");
  if (answer == vb::answer::OK) {
    vb::Integer mode = unloadMode;
    std::string keepTag = Tag;
    CloseTheProgram(mode, keepTag);
  } else {
    cancel = true;
  }
}

void FContainer::Form_Terminate() { forms::End(); }

// Shared by the confirmed quit and by a failed connection. The log is closed first, then the
// settings are saved and the connection closed, and the forms are unloaded last. The window whose
// Tag is keepTag survives this, and the caller or Form_Terminate ends the program.
void FContainer::CloseTheProgram(vb::Integer& mode, std::string& keepTag) {
  OpenCloseLogFile("close");
  try {
    ManageExitProgram(mode);
    std::string keepName;
    UnloadFormsByTag(keepTag, keepName);
  } catch (...) {
    // the exit goes on whatever fails
  }
}

// The qualified name is needed: without it the call would find this member instead of the free
// function. The mode is not passed on.
void FContainer::ManageExitProgram(vb::Integer& mode) { trelm::ManageExitProgram(); }

void FContainer::MDIForm_MouseDown(vb::Integer button, vb::Integer, double, double) {
  // Button 2 is the right mouse button, which opens the Application menu at the pointer as a
  // context menu.
  if (button == 2) PopupMenu(mnuApplication);
}

// Unloads the open windows before the file dialog appears, as the message announces, so they are
// gone even when the dialog is then cancelled. A selected database that cannot be connected ends
// the program.
void FContainer::mnuFileConnect_Click() {
  try {
    const int answer = vb::MsgBox("The current database is " + ProgramGlobals.DbPath + kCrLf +
                                      "To select a different database, press OK: all the open windows will be closed",
                                  vb::mb::OKCancel, "Selecting a new database");
    if (answer != vb::answer::OK) return;
    std::string keepTag = Tag, keepName;
    UnloadFormsByTag(keepTag, keepName);
    JobFolder = ProgramGlobals.AppPath + "data/";
    std::string startFolder = JobFolder;
    // The dialog gets the folder without its closing slash, so a path ending in data/ is passed as
    // one ending in data. The test for empty comes first because back() on an empty string is
    // undefined.
    if (!startFolder.empty() && startFolder.back() == '/') startFolder.pop_back();
    const std::string selected = SelectDatabaseFile(startFolder);
    if (selected.empty()) return;  // cancelled: the old connection stays open and in use
    if (!ChangeDatabaseConnection(selected)) EndWithoutConnection();
  } catch (const vb::Error& e) {
    ShowLoadError(e, "mnuFileConnect");
  }
}

void FContainer::ConfirmVersionChange(vb::Integer& answer) {
  answer = static_cast<vb::Integer>(vb::MsgBox(
      "To change the products version, press OK: all the open windows will be closed", vb::mb::OKCancel,
      "Selecting products version"));
}

// Returns nothing about success: after a failed connection the program has been ended, and the
// caller has to ask forms::ProgramEnded before it goes on.
void FContainer::ChangeDatabaseForVersion(vb::Integer& version) {
  std::string keepTag = Tag, keepName;
  UnloadFormsByTag(keepTag, keepName);
  if (!ChangeDatabaseConnection(ProductDatabasePath(version))) EndWithoutConnection();
}

// While the window is loading, this sets just the check marks and the stored version. Later it
// first asks, then reconnects, and changes the marks and the version last, so a cancelled choice
// leaves both as they were.
void FContainer::SetProductsVersion(vb::Integer version) {
  try {
    if (!IsLoading) {
      vb::Integer answer = 0;
      ConfirmVersionChange(answer);
      if (answer != vb::answer::OK) return;
      ChangeDatabaseForVersion(version);
      // Control comes back here even after a failed connection has ended the program, so caption,
      // marks and version must then be left alone.
      if (forms::ProgramEnded()) return;
      SetMainCaption();
    }
    mnuSetProductsStandard.SetChecked(version == kProductsVersionCE);
    // Tests against the CE version as the line above does, so exactly one of the two entries is
    // checked whatever value comes in.
    mnuSetProductsAmerican.SetChecked(version != kProductsVersionCE);
    ProgramGlobals.ProductsVersion = version;
  } catch (const vb::Error& e) {
    ShowLoadError(e, "mnuFileConnect");
  }
}

void FContainer::OpenHelpDocument(const std::string& document, const std::string& routine) {
  try {
    std::string path = ProgramGlobals.AppPath + document;
    OpenDocument(path);
  } catch (const vb::Error& e) {
    ShowLoadError(e, routine);
  }
}

void FContainer::mnuHelpAbout_Click() {
  vb::MsgBox(ProgramGlobals.PgmName + " " + ProgramGlobals.PgmVersion + kCrLf + ProgramGlobals.PgmDate,
             vb::mb::OKOnly | vb::mb::Information, "About this program");
}

}  // namespace trelm
