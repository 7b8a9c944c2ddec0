// The program from its start (offscreen) on a copy of the assembled program folder: the splash runs
// the start-up and hands over to the main window, whose menus follow the run's mode; the unit-system
// switch reaches the open forms; the help entries, Close All and the exit path; and a start without
// a product database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "FContainer.h"
#include "FStartup.h"
#include "com/object.h"
#include "db/db.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mGenericUtility_Forms.h"
#include "mInitSession.h"
#include "shell/ProgramGlobals.h"
#include "vb/textfile.h"

namespace {

namespace fs = std::filesystem;
using namespace trelm;

// An open form with a unit conversion of its own, and one without.
class Converting : public forms::DispatchForm<Converting> {
 public:
  Converting() : DispatchForm("FConverting") {}
  // The table makes the method callable by its name, which is how the main window's unit switch
  // reaches this form; a plain form has no such entry and is passed over. It is built once, at the
  // first call.
  static const com::MethodTable<Converting>& Methods() {
    static const auto table = com::MethodTable<Converting>().Add("UpdateUnits", &Converting::UpdateUnits);
    return table;
  }
  // Records the pair instead of converting anything, so a test can check how often the switch
  // called and in which order the two systems were passed.
  void UpdateUnits(vb::Integer& from, vb::Integer& to) { calls.emplace_back(from, to); }
  std::vector<std::pair<int, int>> calls;
};

// An open form that says whether it holds the user's work.
// A window holding nothing, entered data, or entered data and results.
enum class Work { None, Data, Results };
// Stands for an open window in the Close All tests. Results counts as work and as results, Data as
// work only, and None as neither, so a window with results is always among those with work.
class Working : public forms::Form {
 public:
  // Here true means results, not merely entered data: the list true, false, true gives two windows
  // that show results.
  explicit Working(bool work) : Working(work ? Work::Results : Work::None) {}
  explicit Working(Work work) : Form("FWorking"), work_(work) {}
  bool HoldsUserWork() const override { return work_ != Work::None; }
  bool ShowsResults() const override { return work_ == Work::Results; }

 private:
  Work work_;
};

// Each test runs the real start on a folder of its own. Start brings up the splash and waits for
// the main window, which the tests then reach through FContainer::Instance(); messages are
// recorded and answered by the scripted presenter, and the end of the program is only counted.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name together keep tests that run in parallel apart. What an
    // earlier run with the same id left behind is removed before the folder is made.
    root = fs::temp_directory_path() / ("trelm_program_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path program(TRELM_PROGRAM_DIR);
    // These folders are copied rather than linked because the tests delete, add and overwrite
    // files in them, which must not reach the assembled program folder.
    for (const char* sub : {"data", "language", "draw"})
      fs::copy(program / sub, root / sub, fs::copy_options::recursive);
    for (const char* doc : {"kelVanto_UserManual.pdf", "kelVanto_UserGuideLines.pdf", "kelVanto_EULA.pdf"})
      fs::copy_file(program / doc, root / doc);
    // The engines' libraries and property data, which a window is not opened without.
    for (const char* part : {"libPelna.so", "libMorvi.so", "libQUORVAL.so", "libVortaxn.so", "tavrin"})
      if (fs::exists(program / part)) fs::create_symlink(program / part, root / part);
    // The globals belong to the process, not to the test, so they are set back to their defaults
    // as in a newly started program.
    ProgramGlobals = ProgramGlobalsData{};
    SetProgramFolder(root);
    forms::ResetProgramEnded();
    // The handler only counts, so the test goes on after the program has ended and can check that
    // this happened exactly once.
    forms::SetEndHandler([this] { ++ends; });
  }
  void TearDown() override {
    // The windows go first and in silence, so that none asks a question. The main window is
    // released next, then the events they left are run, and the folder is removed last, once every
    // open file is closed.
    for (const auto& f : forms::LoadedForms()) f->UnloadSilently();
    FContainer::Instance().reset();
    forms::DoEvents();
    forms::SetEndHandler(nullptr);
    forms::SetDocumentOpener(nullptr);
    forms::ResetProgramEnded();
    SetProgramFolder({});
    vb::CloseAll();
    ProgramGlobals = ProgramGlobalsData{};
    fs::remove_all(root);
  }

  // Starts the program as main() does and waits for the splash to hand over (at most 6 s).
  void Start() {
    {
      // The block drops the test's pointer at its end, so during the wait below the test itself
      // has no share in the splash.
      auto splash = std::make_shared<FStartup>();
      splash->Load();
      ASSERT_TRUE(splash->SessionReady());
      EXPECT_FALSE(splash->Unload(forms::unload::FormControlMenu)) << "the splash stays until it hands over";
    }
    // Events are run in slices of 50 ms so that the splash's timer can tick. The loop ends as soon
    // as the splash is gone; the six seconds are spent only when the hand-over fails.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (std::chrono::steady_clock::now() < until && forms::FindLoadedForm("FStartup"))
      forms::ProcessEventsFor(50);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test still runs
    // on to its own checks.
    ASSERT_EQ(forms::FindLoadedForm("FStartup"), nullptr) << "the splash hands over at its first tick";
  }

  // Looks at the direct entries only, in menu order. Captions keep their "&" marks, and a visible
  // separator is listed as "-".
  static std::vector<std::string> VisibleEntries(const forms::Menu& menu) {
    std::vector<std::string> shown;
    for (const forms::Menu* m : menu.Items())
      if (m->Visible()) shown.push_back(m->Caption());
    return shown;
  }
  // Binary mode keeps each CR LF as it was written, so line ends can be compared too. A file that
  // cannot be opened gives an empty string.
  std::string Read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A line counts only once its line feed has been read: "a\r\nb" gives just "a". Carriage returns
  // are dropped.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::string text = Read(root / "errlog.csv"), line;
    for (char c : text) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
    return lines;
  }

  fs::path root;
  // As a member it is in place before SetUp and until after TearDown, so messages shown during the
  // start and the clean-up are caught as well.
  forms::ScriptedPresenter::Scope scripted;
  int ends = 0;
};

TEST_F(Program, NormalRunMenusUnitsHelpAndExit) {
  Start();
  // This is a copy of the shared pointer, so the window can still be asked whether it is loaded
  // after the exit at the end of the test.
  auto main = FContainer::Instance();
  ASSERT_TRUE(main && main->IsLoaded());
  // The text after << is evaluated only when the expectation fails, so Messages[0] is not read
  // while the list is empty.
  EXPECT_TRUE(scripted->Messages.empty()) << scripted->Messages[0].Prompt;
  EXPECT_EQ(main->Tag, "FContainer");
  EXPECT_FALSE(ProgramGlobals.PgmName.empty());
  EXPECT_NE(ProgramGlobals.PgmName, "PGM XXX") << "program information read from trelm_rel.dat";
  EXPECT_EQ(main->Caption(), ProgramGlobals.PgmName + " " + ProgramGlobals.PgmVersion + " - " + ProgramGlobals.PgmDate);
  ASSERT_TRUE(ProgramGlobals.DbConnection && ProgramGlobals.DbConnection->IsOpen());

  // The menus of a normal run.
  EXPECT_EQ(VisibleEntries(main->mnuApplicationCond), std::vector<std::string>{"&Calculate"});
  EXPECT_EQ(VisibleEntries(main->mnuApplicationEvap), std::vector<std::string>{"&Calculate"});
  EXPECT_FALSE(main->mnuApplicationDesup.Visible());
  EXPECT_FALSE(main->mnuApplicationOil.Visible());
  EXPECT_EQ(VisibleEntries(main->mnuSettings),
            (std::vector<std::string>{"&Printout header...", "&Select printer...", "S&ystem of Measurements"}));

  // One unit-system item per system, tagged with its Id, the active one checked.
  const auto& systems = ProgramGlobals.UnitSystems;
  // The switch below goes to system 0 or 1, so both must exist.
  ASSERT_GE(systems.size(), 2u);
  ASSERT_EQ(main->mnuSetUnitsItem.Count(), static_cast<vb::Integer>(systems.size()));
  // Menu items follow the order of the systems. The check mark goes by this position, while the
  // tag holds the system's Id.
  for (size_t i = 0; i < systems.size(); ++i) {
    const auto& item = main->mnuSetUnitsItem(static_cast<vb::Integer>(i));
    EXPECT_EQ(item.Caption(), systems[i].Name);
    EXPECT_EQ(item.Tag, std::to_string(systems[i].Id));
    EXPECT_EQ(item.Checked(), static_cast<vb::Integer>(i) == ProgramGlobals.ActiveUnitSystem);
  }
  const auto log = LogLines();
  // Only the last five lines belong to the main window's load; what the session logged before them
  // is left out of the comparison.
  const std::vector<std::string> load(log.end() - 5, log.end());
  EXPECT_EQ(load, (std::vector<std::string>{"MDIForm,start Load", "MDIForm,(Load) done OpenStartUpConnection",
                                            "MDIForm,JobFolder_" + root.string() + "/jobs/",
                                            "MDIForm,(Load) done SetMenuForUnits", "MDIForm,End Load"}));
  EXPECT_EQ(main->PanelCount(), 6);
  EXPECT_EQ(main->PanelText("Date").size(), 10u);

  // Switching the unit system converts the open forms that can; the others are passed over.
  auto converting = std::make_shared<Converting>();
  auto plain = std::make_shared<forms::Form>("FPlain");
  converting->Show();
  plain->Show();
  const vb::Integer before = ProgramGlobals.ActiveUnitSystem;
  // Picks a system that is surely not the active one: 1 when 0 is active, otherwise 0. The exit
  // check further down expects this number in the settings file.
  const vb::Integer other = before == 0 ? 1 : 0;
  main->mnuSetUnitsItem(other).DoClick();
  EXPECT_EQ(ProgramGlobals.ActiveUnitSystem, other);
  // One call, with the old system first: from 0 to 1 the form receives 0, 1. Swapped arguments
  // would convert the wrong way.
  EXPECT_EQ(converting->calls, (std::vector<std::pair<int, int>>{{before, other}}));
  main->mnuSetUnitsItem(other).DoClick();  // the checked one again: nothing
  EXPECT_EQ(converting->calls.size(), 1u);
  EXPECT_TRUE(main->mnuSetUnitsItem(other).Checked());
  EXPECT_FALSE(main->mnuSetUnitsItem(before).Checked());
  EXPECT_TRUE(scripted->Messages.empty());

  // Help documents: opened by the desktop without a word; a missing one named in full.
  std::vector<std::string> opened;
  // Takes the place of the desktop's viewer, so no document is really opened, and the recorded
  // path shows which file the entry asked for.
  forms::SetDocumentOpener([&](const std::string& path) {
    opened.push_back(path);
    return fs::exists(path) ? 42 : 2;
  });
  main->mnuHelpUserManual.DoClick();
  EXPECT_EQ(opened, std::vector<std::string>{root.string() + "/kelVanto_UserManual.pdf"});
  EXPECT_TRUE(scripted->Messages.empty());
  forms::SetDocumentOpener(nullptr);
  fs::remove(root / "kelVanto_UserGuideLines.pdf");
  main->mnuHelpUserGuidLines.DoClick();
  ASSERT_EQ(scripted->Messages.size(), 1u);
  EXPECT_EQ(scripted->Messages[0].Prompt, "File not found (" + root.string() + "/kelVanto_UserGuideLines.pdf)");
  EXPECT_EQ(scripted->Messages[0].Title, "Warning");
  main->mnuHelpAbout.DoClick();
  ASSERT_EQ(scripted->Messages.size(), 2u);
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // text begins with the name and version.
  EXPECT_EQ(scripted->Messages[1].Prompt.rfind(ProgramGlobals.PgmName + " " + ProgramGlobals.PgmVersion, 0), 0u);

  // A right click on the window background opens the Application menu.
  auto* area = static_cast<QMdiArea*>(static_cast<QMainWindow*>(main->Body())->centralWidget());
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(200, 200), QPointF(200, 200), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  // The event goes to the viewport because a QMdiArea receives its mouse events there. sendEvent
  // returns only after delivery, so the menu can be checked at once.
  QApplication::sendEvent(area->viewport(), &right);
  EXPECT_TRUE(main->mnuApplication.PopupShown());
  static_cast<QMenu*>(main->mnuApplication.SubMenu())->hide();

  // Connecting to another database: Cancel closes nothing; OK closes every other window, and a
  // cancelled file choice keeps the old connection.
  scripted->Messages.clear();
  // One answer for one question: this click uses it up, and the second click below finds none left
  // and gets the default.
  scripted->Answers = {vb::answer::Cancel};
  main->mnuFileConnect.DoClick();
  EXPECT_TRUE(converting->IsLoaded());
  ASSERT_EQ(scripted->Messages.size(), 1u);
  EXPECT_EQ(scripted->Messages[0].Title, "Selecting a new database");
  // A copy of the pointer, kept so that the old connection can be compared with the new one and
  // asked whether it is open after the program has let go of it.
  const auto connection = ProgramGlobals.DbConnection;
  std::string offeredFolder;
  // Takes the place of the file dialog; the empty string it returns means that the user chose no
  // file.
  main->SelectDatabaseFile = [&](const std::string& folder) {
    offeredFolder = folder;
    return std::string();
  };
  main->mnuFileConnect.DoClick();  // OK by default
  // The windows are closed before the file is chosen, so they stay closed although the choice is
  // then cancelled.
  EXPECT_FALSE(converting->IsLoaded());
  EXPECT_EQ(offeredFolder, root.string() + "/data");
  EXPECT_EQ(ProgramGlobals.DbConnection, connection);
  EXPECT_TRUE(connection->IsOpen());
  // Choosing a valid file: the program works on that database from now on.
  const std::string otherDatabase = (root / "data" / "stgena.db").string();
  main->SelectDatabaseFile = [&](const std::string&) { return otherDatabase; };
  main->mnuFileConnect.DoClick();
  EXPECT_EQ(ProgramGlobals.DbPath, otherDatabase);
  ASSERT_TRUE(ProgramGlobals.DbConnection && ProgramGlobals.DbConnection->IsOpen());
  EXPECT_NE(ProgramGlobals.DbConnection, connection);
  EXPECT_FALSE(connection->IsOpen()) << "never more than one open connection";
  EXPECT_TRUE(main->IsLoaded());
  // Connecting closed the earlier two windows, so Close All needs new ones to act on.
  converting = std::make_shared<Converting>();
  converting->Show();
  plain = std::make_shared<forms::Form>("FPlain");
  plain->Show();
  scripted->Messages.clear();

  // Close All keeps the main window only.
  main->mnuWinCloseAll.DoClick();
  EXPECT_FALSE(converting->IsLoaded());
  EXPECT_FALSE(plain->IsLoaded());
  EXPECT_TRUE(main->IsLoaded());

  // Exit: Cancel keeps everything open, the run log included; OK saves the settings and ends.
  auto another = std::make_shared<Converting>();
  another->Show();
  auto second = std::make_shared<Converting>();  // a second window of the same form
  second->Show();
  EXPECT_EQ(second->WindowTitle(), second->Caption() + " :2");
  scripted->Messages.clear();
  // Used in this order: Cancel for the unload from the control menu, OK for the Exit entry after
  // it.
  scripted->Answers = {vb::answer::Cancel, vb::answer::OK};
  // Both settings files are removed first, so what is read after the exit must have been written
  // by it.
  fs::remove(root / "data" / "smu.dat");
  fs::remove(root / "data" / "pver.dat");
  EXPECT_FALSE(main->Unload(forms::unload::FormControlMenu));
  ASSERT_EQ(scripted->Messages.size(), 1u);
  EXPECT_EQ(scripted->Messages[0].Prompt, "Are you sure you want to quit the program?");
  EXPECT_EQ(scripted->Messages[0].Title, "Quitting the program");
  EXPECT_EQ(scripted->Messages[0].Buttons, vb::mb::OKCancel | vb::mb::DefaultButton2);
  EXPECT_TRUE(main->IsLoaded());
  EXPECT_TRUE(vb::IsOpen(ProgramGlobals.LogFileNumber));
  EXPECT_EQ(ends, 0);
  main->mnuFileExit.DoClick();
  EXPECT_FALSE(main->IsLoaded());
  EXPECT_FALSE(another->IsLoaded());
  EXPECT_FALSE(second->IsLoaded());
  EXPECT_FALSE(vb::IsOpen(ProgramGlobals.LogFileNumber));
  EXPECT_EQ(ends, 1);
  // The number is written with a leading blank in the place of a sign and ends with CR LF: system
  // 1 gives " 1\r\n".
  EXPECT_EQ(Read(root / "data" / "smu.dat"), " " + std::to_string(other) + "\r\n");
  EXPECT_EQ(Read(root / "data" / "pver.dat"), " " + std::to_string(ProgramGlobals.ProductsVersion) + "\r\n");
  EXPECT_EQ(ProgramGlobals.DbConnection, nullptr);
}

// Window > Close All asks once when windows hold entered data or results, naming how many; No keeps
// every window, Yes closes them all without a question for each; windows without work close at once.
TEST_F(Program, CloseAllAsksOnceForTheWindowsThatHoldWork) {
  Start();
  auto main = FContainer::Instance();
  ASSERT_TRUE(main && main->IsLoaded());
  std::vector<std::shared_ptr<Working>> open;
  // Three windows, the first and third with results, which gives the "3 windows" and "2 of them"
  // of the question. The main window is not counted.
  for (bool work : {true, false, true}) {
    open.push_back(std::make_shared<Working>(work));
    open.back()->Show();
  }
  // Each loaded window adds 1. The pointers in the list keep closed windows alive, so they can
  // still be asked.
  const auto loaded = [&] {
    size_t n = 0;
    for (const auto& f : open) n += f->IsLoaded();
    return n;
  };
  scripted->Messages.clear();
  scripted->Answers = {vb::answer::No};
  main->mnuWinCloseAll.DoClick();
  ASSERT_EQ(scripted->Messages.size(), 1u);
  EXPECT_EQ(scripted->Messages[0].Prompt,
            "Close all 3 windows? The entered data and the results shown in 2 of them will be lost.");
  EXPECT_EQ(scripted->Messages[0].Buttons, vb::mb::YesNo | vb::mb::Question | vb::mb::DefaultButton2);
  EXPECT_EQ(loaded(), 3u) << "No keeps every window";
  scripted->Answers = {vb::answer::Yes};
  main->mnuWinCloseAll.DoClick();
  // The messages were not cleared after No, so the total of two means that Yes brought exactly one
  // more question and none for each window.
  EXPECT_EQ(scripted->Messages.size(), 2u) << "one question for all";
  EXPECT_EQ(loaded(), 0u);
  EXPECT_TRUE(main->IsLoaded());

  // The assignment lets go of the three closed windows; the two new ones hold no work.
  open = {std::make_shared<Working>(false), std::make_shared<Working>(false)};
  for (const auto& f : open) f->Show();
  scripted->Messages.clear();
  main->mnuWinCloseAll.DoClick();
  EXPECT_TRUE(scripted->Messages.empty()) << "nothing to lose, nothing asked";
  EXPECT_EQ(loaded(), 0u);
}

// Four windows of which two show results and two hold entered data only: the question names both
// counts, not "each of them" for the results.
TEST_F(Program, CloseAllNamesTheWindowsWithResultsApartFromThoseWithEnteredData) {
  Start();
  auto main = FContainer::Instance();
  ASSERT_TRUE(main && main->IsLoaded());
  std::vector<std::shared_ptr<Working>> open;
  // All four hold work and two of them show results, so the windows with entered data only are 4 -
  // 2 = 2, the "2 others" of the question.
  for (Work work : {Work::Results, Work::Data, Work::Results, Work::Data}) {
    open.push_back(std::make_shared<Working>(work));
    open.back()->Show();
  }
  scripted->Messages.clear();
  scripted->Answers = {vb::answer::No};
  main->mnuWinCloseAll.DoClick();
  ASSERT_EQ(scripted->Messages.size(), 1u);
  EXPECT_EQ(scripted->Messages[0].Prompt,
            "Close all 4 windows? The entered data and the results shown in 2 of them, and the data entered in 2 "
            "others, will be lost.");
  for (const auto& f : open) EXPECT_TRUE(f->IsLoaded());
  scripted->Answers = {vb::answer::Yes};
  main->mnuWinCloseAll.DoClick();
  for (const auto& f : open) EXPECT_FALSE(f->IsLoaded());
}

// Needs no running program, since the question depends on three counts alone. Windows with results
// are included in those with work, so withResults is at most withWork, and withWork at most open.
TEST(CloseAllQuestion, NamesTheWindowsWithResultsAndThoseWithEnteredData) {
  struct Case {
    size_t open, withWork, withResults;
    const char* question;
  };
  // The wording turns on the differences: 4, 3, 2 leaves 3 - 2 = 1 window with data only, hence "1
  // other" in the singular. "each of them" appears only when the count equals all open windows, as
  // in 4, 4, 0 against 4, 2, 0.
  const std::vector<Case> cases = {
      {1, 1, 1, "Close the open window? The entered data and the results shown in it will be lost."},
      {1, 1, 0, "Close the open window? The data entered in it will be lost."},
      {2, 1, 1, "Close all 2 windows? The entered data and the results shown in 1 of them will be lost."},
      {4, 4, 4, "Close all 4 windows? The entered data and the results shown in each of them will be lost."},
      {4, 4, 0, "Close all 4 windows? The data entered in each of them will be lost."},
      {4, 2, 0, "Close all 4 windows? The data entered in 2 of them will be lost."},
      {4, 4, 2,
       "Close all 4 windows? The entered data and the results shown in 2 of them, and the data entered in 2 others, "
       "will be lost."},
      {4, 3, 2,
       "Close all 4 windows? The entered data and the results shown in 2 of them, and the data entered in 1 other, "
       "will be lost."},
      {3, 3, 1,
       "Close all 3 windows? The entered data and the results shown in 1 of them, and the data entered in 2 others, "
       "will be lost."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(trelm::CloseAllQuestion(c.open, c.withWork, c.withResults), c.question)
        << c.open << " " << c.withWork << " " << c.withResults;
}

TEST_F(Program, RDRunShowsTheDevelopmentEntries) {
  const fs::path rdSwitch = fs::path(TRELM_TEST_BIN_DIR).parent_path() / "rdswitch" / "trelm_rd.dat";
  ASSERT_TRUE(fs::exists(rdSwitch));
  fs::copy_file(rdSwitch, root / "data" / "trelm_rd.dat");
  // Without the window icon the load stops with its error report, but the mode's menu rules apply.
  fs::remove(root / "draw" / "logo.ico");
  // Queued before Start, because the text prompt comes up while the start is running.
  scripted->TextAnswers.push_back("1");
  Start();
  ASSERT_TRUE(ProgramGlobals.RDVersion);
  auto main = FContainer::Instance();
  // The missing icon is the only thing reported. The window stays loaded although its load broke
  // off, so the menus below can still be read.
  ASSERT_EQ(scripted->Messages.size(), 1u);
  EXPECT_EQ(scripted->Messages[0].Prompt, "Error 53\r\nFile not found\r\nFORM: MDIForm\r\nROUTINE: Load");
  EXPECT_EQ(scripted->Messages[0].Title, "Warning!");
  EXPECT_TRUE(main->IsLoaded());
  // The normal run shows only "&Calculate" here; the visible separator appears in the list as "-".
  EXPECT_EQ(VisibleEntries(main->mnuApplicationCond),
            (std::vector<std::string>{"&Calculate", "Ca&talogue", "&Tube side pressure drop", "-", "&Edit check values"}));
  EXPECT_EQ(VisibleEntries(main->mnuApplicationDesup), (std::vector<std::string>{"&Calculate", "&Validation"}));
  EXPECT_EQ(VisibleEntries(main->mnuApplicationEvap),
            (std::vector<std::string>{"&Calculate", "Ca&talogue", "-", "&Edit check values"}));
  EXPECT_TRUE(main->mnuApplicationDesup.Visible());
  // This entry and the products entry stay hidden even in this mode.
  EXPECT_FALSE(main->mnuApplicationOil.Visible());
  EXPECT_FALSE(main->mnuSetProducts.Visible());
}

TEST_F(Program, AMissingDatabaseEndsTheProgramAfterSavingTheSettings) {
  fs::remove(root / "data" / "stgen.db");
  fs::remove(root / "data" / "stgena.db");
  // Without the old settings file, finding one afterwards proves that the exit saved it. Its
  // absence also costs the first of the two messages expected below.
  fs::remove(root / "data" / "smu.dat");
  Start();
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(forms::ProgramEnded());
  ASSERT_EQ(scripted->Messages.size(), 2u);  // the settings file, then the database
  EXPECT_EQ(scripted->Messages[1].Prompt,
            "The program data file " + (root / "data" / "stgen.db").string() +
                " (product database of the CE code) is missing, so the program cannot start.\r\n"
                "Reinstall the program (or copy an intact stgen.db into that folder) and start it again.");
  // The main window object exists, but its load was broken off, which is also why the log ends
  // with the line that opens the load.
  EXPECT_FALSE(FContainer::Instance()->IsLoaded());
  EXPECT_TRUE(fs::exists(root / "data" / "smu.dat")) << "the exit path ran";
  const auto log = LogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "MDIForm,start Load");
  EXPECT_FALSE(vb::IsOpen(ProgramGlobals.LogFileNumber));
}

// A window whose data file was refused at start opens nothing from its menu entry, and says why; the
// windows of the other applications open.
TEST_F(Program, AnEntryWhoseWindowNeedsARefusedDataFileOpensNothing) {
  fs::remove(root / "data" / "cchk.dat");
  std::vector<std::string> opened;
  auto& attachers = FContainer::ApplicationAttachers();
  // The list of attachers is shared by the whole process. Cutting it back in a destructor also
  // works when an ASSERT leaves the test early; otherwise a later main window would call handlers
  // that refer to this test's variables.
  struct Restore {
    std::vector<std::function<void(FContainer&)>>& list;
    size_t size;
    ~Restore() { list.resize(size); }
  } restore{attachers, attachers.size()};
  // Must be added before Start, so that the main window finds it while it is being set up. The
  // handlers only note their name, so no rating window is really opened.
  attachers.push_back([&](FContainer& m) {
    m.mnuApplicationCondRating.Click = [&] { opened.push_back("condenser"); };
    m.mnuApplicationCondChk.Click = [&] { opened.push_back("condenser checks"); };
    m.mnuApplicationEvapRating.Click = [&] { opened.push_back("evaporator"); };
    m.mnuApplicationDesupRating.Click = [&] { opened.push_back("desuperheater"); };
  });
  Start();
  const std::string refusal = "The program data file " + (root / "data" / "cchk.dat").string() +
                              " (check values of the condenser rating) is missing, so no condenser can be rated.\r\n"
                              "Reinstall the program (or copy an intact cchk.dat into that folder) and start it again.";
  ASSERT_EQ(scripted->Messages.size(), 1u);
  EXPECT_EQ(scripted->Messages[0].Prompt, refusal);
  auto& main = *FContainer::Instance();
  // The first two entries need the removed file and the last two do not. Handlers of refused
  // entries must not run, so only the last two names are recorded.
  for (forms::Menu* entry : {&main.mnuApplicationCondRating, &main.mnuApplicationCondChk, &main.mnuApplicationEvapRating,
                             &main.mnuApplicationDesupRating})
    entry->Click();
  EXPECT_EQ(opened, (std::vector<std::string>{"evaporator", "desuperheater"}));
  // One message from the start and one for each of the two refused entries.
  ASSERT_EQ(scripted->Messages.size(), 3u);
  EXPECT_EQ(scripted->Messages[1].Prompt, refusal);
  EXPECT_EQ(scripted->Messages[2].Prompt, refusal);
  EXPECT_EQ(fs::exists(root / "data" / "cchk.dat"), false) << "nothing is written in its place";
}

// The whole start (splash, session, main window) with one data file damaged: one message, naming
// the file, whatever the file; the main window opens (or, without its database, the program ends).
TEST_F(Program, ADamagedDataFileGivesOneMessageForTheWholeStart) {
  const char* const files[] = {"data/SI.dat", "data/UnitSystems.dat", "data/dll.dat", "data/r_con.dat",
                               "data/cchk.dat", "data/trelm_rel.dat", "data/version.dat", "data/stgen.db"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    // Start runs several times within one test, so the steps that TearDown and SetUp take between
    // tests are repeated here for each file.
    for (const auto& f : forms::LoadedForms()) f->UnloadSilently();
    FContainer::Instance().reset();
    forms::ResetProgramEnded();
    vb::CloseAll();
    ProgramGlobals = ProgramGlobalsData{};
    SetProgramFolder(root);
    // A new copy of the data folder undoes the previous file's damage, which would otherwise add a
    // second message.
    fs::remove_all(root / "data");
    fs::copy(fs::path(TRELM_PROGRAM_DIR) / "data", root / "data", fs::copy_options::recursive);
    std::string bytes = Read(root / file);
    // The pattern is fixed, so every run damages the file alike, and its length stays the same.
    // Byte 0 becomes 13; byte 1 becomes 7932 & 0xFF = 252.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) & 0xFF);
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before Start reads them.
    std::ofstream(root / file, std::ios::binary) << bytes;
    scripted->Messages.clear();
    Start();
    ASSERT_EQ(scripted->Messages.size(), 1u) << scripted->Messages.back().Prompt;
    const std::string& prompt = scripted->Messages[0].Prompt;
    EXPECT_EQ(prompt.rfind("The program data file " + (root / file).string() + " (", 0), 0u) << prompt;
    EXPECT_EQ(prompt.find("ROUTINE"), std::string::npos) << prompt;
    // Of these files only the product database ends the program; with any of the others damaged it
    // keeps running.
    EXPECT_EQ(forms::ProgramEnded(), std::string(file) == "data/stgen.db");
  }
}

}  // namespace
