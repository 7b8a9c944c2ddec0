// The program's file dialog: names formed from the folder and the pattern, the overwrite question,
// the open mode's message, refused characters, names that would leave the folder, navigation.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "DialogTestSupport.h"
#include "FSaveOpen.h"
#include "mJobFile.h"
#include "mSaveOpen.h"
#include "shell/ProgramGlobals.h"
#include "vb/msgbox.h"

namespace {

namespace fs = std::filesystem;
using trelm::FSaveOpen;
using trelm::SaveOpenParams;

class SaveOpenTest : public dialogtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    jobs = root / "jobs";
    fs::create_directories(jobs / "sub");
    fs::create_directories(jobs / "Archive");
    for (const char* name : {"RESULT.CSV", "plant_IN.csv", "notes.txt", ".hidden.csv"}) std::ofstream(jobs / name) << "x";
    std::ofstream(jobs / "sub" / "inner.csv") << "x";
  }
  void TearDown() override {
    SaveOpenParams = {};
    DialogTest::TearDown();
  }

  // A dialog for the request, shown (not modally) so that the test can drive it.
  std::shared_ptr<FSaveOpen> Open(bool save, const std::string& pattern, const fs::path& start) {
    SaveOpenParams.SaveMode = save ? 1 : 0;
    SaveOpenParams.FilePattern = pattern;
    SaveOpenParams.FileTypeText = "Comma Sep. Value (*.CSV)";
    SaveOpenParams.StartFolder = start.string();
    SaveOpenParams.SelectedFile = "left over";
    auto f = std::make_shared<FSaveOpen>();
    f->Show();
    f->Activate();
    forms::DoEvents();
    return f;
  }
  static std::vector<std::string> Files(const FSaveOpen& f) {
    std::vector<std::string> names;
    for (vb::Integer i = 0; i < f.filList.ListCount(); ++i) names.push_back(f.filList.List(i));
    return names;
  }
  // Highlights a folder-list entry by its shown name (without the indentation).
  static void Highlight(FSaveOpen& f, const std::string& name) {
    for (vb::Integer i = 0; i < f.dirList.ListCount(); ++i) {
      std::string entry = f.dirList.List(i);
      entry.erase(0, entry.find_first_not_of(' '));
      if (entry == name) {
        f.dirList.SetListIndex(i);
        return;
      }
    }
    FAIL() << "no folder entry " << name;
  }

  fs::path jobs;
};

TEST(SaveOpenParams, StripTrailingBackslashRemovesOneSeparatorOnly) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : std::vector<Case>{{"/work/data/", "/work/data"},
                                         {"/work/data//", "/work/data/"},
                                         {"/work/data", "/work/data"},
                                         {"", ""},
                                         {"/", "/"}}) {
    std::string path = c.in;
    EXPECT_EQ(trelm::StripTrailingBackslash(path), c.out) << c.in;
    EXPECT_EQ(path, c.in) << "the argument is left as it was";
  }
}

TEST_F(SaveOpenTest, LoadShowsTheStartFolderWithTheMatchingFilesOnly) {
  auto f = Open(true, "*.csv", jobs.string() + "/");
  EXPECT_EQ(f->Caption(), "Save File");
  EXPECT_EQ(f->LblType.Caption(), "Save File as Type:");
  EXPECT_FALSE(f->txtSearchSpec.Locked());
  EXPECT_EQ(f->CurrentFolder(), jobs.string());
  EXPECT_EQ(f->LblDirSel.Caption(), jobs.string());
  EXPECT_EQ(f->LblComment.Caption(), "Comma Sep. Value (*.CSV)");
  EXPECT_EQ(Files(*f), (std::vector<std::string>{"plant_IN.csv", "RESULT.CSV"}))
      << "the pattern matches either letter case; hidden files and other types are not listed";
  EXPECT_EQ(SaveOpenParams.SelectedFile, "");
  // The folder list: the chain down to the folder, the current one highlighted, then its subfolders.
  const vb::Integer current = f->dirList.ListIndex();
  EXPECT_EQ(f->dirList.List(0), "/");
  EXPECT_EQ(f->dirList.ListCount(), current + 3);
  EXPECT_NE(f->dirList.List(current + 1).find("Archive"), std::string::npos);
  EXPECT_NE(f->dirList.List(current + 2).find("sub"), std::string::npos);

  auto o = Open(false, "*.csv", jobs);
  EXPECT_EQ(o->Caption(), "Open File");
  EXPECT_EQ(o->LblType.Caption(), "Files of Type:");
  EXPECT_FALSE(o->txtSearchSpec.Locked()) << "a file to open can be named by typing it";
}

TEST_F(SaveOpenTest, SaveFormsThePathFromTheFolderTheNameAndTheSuffix) {
  auto f = Open(true, "*.csv", jobs);
  f->txtSearchSpec.SetText("summary");
  f->CmdOK.DoClick();
  forms::DoEvents();
  EXPECT_EQ(SaveOpenParams.SelectedFile, (jobs / "summary.csv").string());
  EXPECT_EQ(SaveOpenParams.StartFolder, jobs.string());
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(f->IsLoaded());
  EXPECT_EQ(SaveOpenParams.SaveMode, 0) << "every close leaves the open mode for the next caller";

  // In the root folder the separator is not doubled.
  auto r = Open(true, "*.csv", "/");
  EXPECT_EQ(r->CurrentFolder(), "/");
  r->txtSearchSpec.SetText("zz_not_there");
  r->CmdOK.DoClick();
  EXPECT_EQ(SaveOpenParams.SelectedFile, "/zz_not_there.csv");
}

TEST_F(SaveOpenTest, AnExistingFileIsOverwrittenOnlyAfterYes) {
  auto f = Open(true, "*.csv", jobs);
  Presenter().Answers = {vb::answer::No};
  f->txtSearchSpec.SetText("result");  // RESULT.CSV exists: the names are compared without case
  f->CmdOK.DoClick();
  forms::DoEvents();
  ASSERT_EQ(Messages(), (std::vector<std::string>{"The file already exists. Are you sure you want to overwrite it?"}));
  EXPECT_EQ(Presenter().Messages[0].Title, "Warning!");
  EXPECT_EQ(Presenter().Messages[0].Buttons & 7, vb::mb::YesNo);
  EXPECT_TRUE(f->IsLoaded()) << "No keeps the dialog open";
  EXPECT_TRUE(f->txtSearchSpec.HasFocus());
  EXPECT_EQ(SaveOpenParams.SelectedFile, "");
  f->CmdCanc.DoClick();
  forms::DoEvents();
  EXPECT_FALSE(f->IsLoaded());
  EXPECT_EQ(SaveOpenParams.SelectedFile, "") << "Cancel after a refused overwrite answers nothing";

  auto g = Open(true, "*.csv", jobs);
  Presenter().Answers = {vb::answer::Yes};
  g->txtSearchSpec.SetText("result");
  g->CmdOK.DoClick();
  EXPECT_EQ(SaveOpenParams.SelectedFile, (jobs / "result.csv").string());

  // A file written after the folder was opened is asked about too.
  auto h = Open(true, "*.csv", jobs);
  std::ofstream(jobs / "late.csv") << "x";
  Presenter().Answers = {vb::answer::No};
  h->txtSearchSpec.SetText("LATE");
  h->CmdOK.DoClick();
  EXPECT_EQ(Messages().size(), 3u);
  EXPECT_TRUE(h->IsLoaded());
}

TEST_F(SaveOpenTest, OpenNeedsANameAndTakesAChosenFile) {
  auto f = Open(false, "*_IN.csv", jobs);
  EXPECT_EQ(Files(*f), (std::vector<std::string>{"plant_IN.csv"}));
  f->CmdOK.DoClick();
  ASSERT_EQ(Messages(), (std::vector<std::string>{"You must select a file!"}));
  EXPECT_EQ(Presenter().Messages[0].Title, "Warning!");
  EXPECT_TRUE(f->IsLoaded());
  EXPECT_EQ(SaveOpenParams.SelectedFile, "");

  // Choosing the file puts its name without the last four characters in the box; the suffix of
  // the pattern is added again (the batch forms take the doubled "_IN" off themselves).
  // A single click chooses the file, as a double click does.
  f->filList.SetListIndex(0);
  EXPECT_EQ(f->txtSearchSpec.Text(), "plant_IN");
  f->txtSearchSpec.SetText("");
  f->filList.DblClick();
  EXPECT_EQ(f->txtSearchSpec.Text(), "plant_IN");
  f->CmdOK.DoClick();
  EXPECT_EQ(SaveOpenParams.SelectedFile, (jobs / "plant_IN_IN.csv").string());
  EXPECT_EQ(SaveOpenParams.StartFolder, jobs.string());
  EXPECT_EQ(Messages().size(), 1u) << "opening asks nothing";
}

// An open request of several patterns (the job files and the forms' defaults files): the list
// shows the files of each, a chosen file keeps its own suffix, a typed name takes the first one's.
TEST_F(SaveOpenTest, OpenOfSeveralPatternsListsEachAndKeepsTheChosenSuffix) {
  for (const char* name : {"duty.cal", "e_default.dat", "same.cal", "same.dat"}) std::ofstream(jobs / name) << "x";
  auto f = Open(false, "*.cal;*.dat", jobs);
  EXPECT_EQ(Files(*f), (std::vector<std::string>{"duty.cal", "e_default.dat", "same.cal", "same.dat"}));
  struct Case {
    const char* chosen;  // in the list, or nullptr: typed
    const char* typed;
    const char* selected;
  };
  for (const Case& c : {Case{"e_default.dat", nullptr, "e_default.dat"}, Case{"duty.cal", nullptr, "duty.cal"},
                        Case{"same.dat", nullptr, "same.dat"}, Case{"same.cal", nullptr, "same.cal"},
                        Case{"same.dat", "duty", "duty.cal"}, Case{nullptr, "e_default", "e_default.cal"}}) {
    SCOPED_TRACE(std::string(c.chosen ? c.chosen : "-") + " " + (c.typed ? c.typed : "-"));
    if (c.chosen) {
      const auto files = Files(*f);
      f->filList.SetListIndex(static_cast<vb::Integer>(std::find(files.begin(), files.end(), c.chosen) - files.begin()));
    }
    if (c.typed) f->txtSearchSpec.SetText(c.typed);
    f->CmdOK.DoClick();
    EXPECT_EQ(SaveOpenParams.SelectedFile, (jobs / c.selected).string());
    if (!f->IsLoaded()) f = Open(false, "*.cal;*.dat", jobs);
  }
}

TEST_F(SaveOpenTest, TheNameBoxRefusesWhatAFileNameCannotHold) {
  auto f = Open(true, "*.csv", jobs);
  f->txtSearchSpec.SetFocus();
  forms::DoEvents();
  ASSERT_TRUE(f->txtSearchSpec.HasFocus());
  dialogtest::Type("a-b.c d/e\\f:g*_1");
  EXPECT_EQ(f->txtSearchSpec.Text(), "abcdefg_1");
  EXPECT_EQ(beeps, 7);
  dialogtest::PressEnter();
  EXPECT_TRUE(f->CmdOK.HasFocus()) << "Enter goes to OK";
  EXPECT_TRUE(f->IsLoaded());
  // A second Enter presses OK: the named file is chosen.
  dialogtest::PressEnter();
  EXPECT_EQ(SaveOpenParams.SelectedFile, (jobs / "abcdefg_1.csv").string());
  f = Open(true, "*.csv", jobs);

  // A name that reaches the box otherwise (pasted) cannot leave the folder either.
  for (const std::string name : {"../escaped", "sub/inner", "/tmp/abs", "..", "tab\there"}) {
    SaveOpenParams.SelectedFile.clear();
    const size_t before = Messages().size();
    f->txtSearchSpec.SetText(name);
    f->CmdOK.DoClick();
    EXPECT_EQ(SaveOpenParams.SelectedFile, "") << name;
    EXPECT_TRUE(f->IsLoaded()) << name;
    ASSERT_EQ(Messages().size(), before + 1) << name;
    EXPECT_NE(Messages().back().find("A file name cannot hold"), std::string::npos) << name;
  }
  EXPECT_FALSE(fs::exists(root / "escaped.csv"));
}

TEST_F(SaveOpenTest, AnotherFolderIsReachedByNavigatingOnly) {
  auto f = Open(true, "*.csv", jobs);
  Highlight(*f, "sub");
  f->dirList.SetFocus();
  forms::DoEvents();
  dialogtest::PressEnter();
  EXPECT_EQ(f->CurrentFolder(), (jobs / "sub").string());
  EXPECT_EQ(f->LblDirSel.Caption(), (jobs / "sub").string());
  EXPECT_EQ(Files(*f), (std::vector<std::string>{"inner.csv"}));

  // Leaving the list opens the highlighted folder as well.
  Highlight(*f, "jobs");
  f->txtSearchSpec.SetFocus();
  forms::DoEvents();
  EXPECT_EQ(f->CurrentFolder(), jobs.string());

  // "Set Path": a missing folder is reported and changes nothing; a relative path is taken from
  // the folder shown.
  f->txtPath.SetText((root / "nowhere").string());
  f->cmdPathSet.DoClick();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("does not exist"), std::string::npos);
  EXPECT_EQ(f->CurrentFolder(), jobs.string());
  f->txtPath.SetText("../data");
  f->cmdPathSet.DoClick();
  EXPECT_EQ(f->CurrentFolder(), (root / "data").string());
  f->txtSearchSpec.SetText("out");
  f->CmdOK.DoClick();
  EXPECT_EQ(SaveOpenParams.SelectedFile, (root / "data" / "out.csv").string());
  EXPECT_EQ(SaveOpenParams.StartFolder, (root / "data").string());
}

TEST_F(SaveOpenTest, AMissingStartFolderLeavesTheListsUsable) {
  auto f = Open(true, "*.csv", root / "gone");
  EXPECT_EQ(f->CurrentFolder(), fs::current_path().string());
  EXPECT_EQ(SaveOpenParams.SelectedFile, "");
  f->txtPath.SetText(jobs.string());
  f->cmdPathSet.DoClick();
  EXPECT_EQ(f->CurrentFolder(), jobs.string());
}

TEST_F(SaveOpenTest, TheModalDialogAnswersThroughTheParameters) {
  forms::SetModalHook([&](forms::Form& form) {
    auto& f = static_cast<FSaveOpen&>(form);
    EXPECT_EQ(f.Caption(), "Open File");
    EXPECT_EQ(f.CurrentFolder(), jobs.string());
    f.txtSearchSpec.SetText("stgen");
    f.CmdOK.DoClick();
  });
  EXPECT_EQ(trelm::SelectProductDatabaseFile(jobs.string() + "/"), (jobs / "stgen.db").string());

  forms::SetModalHook([](forms::Form& form) { static_cast<FSaveOpen&>(form).CmdCanc.DoClick(); });
  SaveOpenParams.SaveMode = 1;
  EXPECT_EQ(trelm::ShowSaveOpenDialog(), "");
  EXPECT_EQ(SaveOpenParams.SaveMode, 0);

  // Closed by the window's close box, too.
  forms::SetModalHook([](forms::Form& form) { form.Unload(forms::unload::FormControlMenu); });
  SaveOpenParams.SaveMode = 1;
  EXPECT_EQ(trelm::ShowSaveOpenDialog(), "");
  EXPECT_EQ(SaveOpenParams.SaveMode, 0);
}

// Every caption of the dialog shows whole, for every request the program makes of it and on every
// screen the dialog is scaled to: the file type beside "Files of Type:" or "Save File as Type:"
// (the widest, "Comma Sep. Value (*_IN.CSV)" of the catalogue windows' Import), the labels and the
// buttons. With TRELM_FSAVEOPEN_SCREENSHOTS naming a folder, each dialog is kept there as a picture.
TEST_F(SaveOpenTest, EveryCaptionShowsWholeForEveryRequestOnEveryScreen) {
  struct Request {
    bool save;
    std::string pattern, typeText;
  };
  std::vector<Request> requests = {
      {false, "*.db", "Product database (*.DB)"},        {true, "*.csv", "Comma Sep. Value (*.CSV)"},
      {true, "*.cal", "Text file (*.CAL)"},              {true, "*.pdf", "Adobe Acrobat (*.pdf)"},
      {true, "*.doc", "MS Word 97 (*.doc)"},             {false, "*_IN.csv", "Comma Sep. Value (*_IN.CSV)"},
  };
  // The rating forms' Import: the job files and the form's defaults file of each products version.
  for (const char* defaults : {"c_default.dat", "c_usadef.dat", "e_default.dat", "e_usadef.dat", "d_default.dat",
                               "d_usadef.dat"}) {
    std::string pattern = "*.cal", typeText, folder = jobs.string();
    trelm::SaveOpenParams.FilePattern.clear();
    std::string end;
    forms::SetModalHook([&](forms::Form& form) {
      pattern = SaveOpenParams.FilePattern;
      typeText = SaveOpenParams.FileTypeText;
      form.Unload();
    });
    trelm::ChooseJobFile(false, folder, end, defaults);
    forms::SetModalHook(nullptr);
    requests.push_back({false, pattern, typeText});
  }
  const char* dir = std::getenv("TRELM_FSAVEOPEN_SCREENSHOTS");
  for (const auto& [width, height] :
       std::vector<std::pair<int, int>>{{800, 600}, {1024, 768}, {1280, 1024}, {1366, 768}, {1920, 1080}, {2560, 1440}}) {
    trelm::ProgramGlobals.ScreenWidthPx = static_cast<vb::Integer>(width);
    trelm::ProgramGlobals.ScreenHeightPx = static_cast<vb::Integer>(height);
    for (const Request& r : requests) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + r.typeText + (r.save ? " save" : " open"));
      if (width != 1024 && r.typeText.find("_usadef") != std::string::npos) continue;  // as long as the CE ones
      SaveOpenParams.SaveMode = r.save ? 1 : 0;
      SaveOpenParams.FilePattern = r.pattern;
      SaveOpenParams.FileTypeText = r.typeText;
      SaveOpenParams.StartFolder = jobs.string();
      auto f = std::make_shared<FSaveOpen>();
      f->Show();
      forms::DoEvents();
      EXPECT_EQ(f->LblComment.Caption(), r.typeText);
      EXPECT_EQ(f->LblType.Caption(), r.save ? "Save File as Type:" : "Files of Type:");
      for (forms::Control* c : f->Controls()) {
        QWidget* w = c->Widget();
        QString text;
        int room = 0, roomHeight = 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
          text = label->text();
          room = label->contentsRect().width();
          roomHeight = label->contentsRect().height();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
          text = button->text();
          // A button draws its text inside its frame: a few pixels of it on each side.
          room = button->width() - 8;
          roomHeight = button->height() - 4;
        }
        // The folder shown over the list is a path of any length: the list below it shows the folders.
        if (text.isEmpty() || !w->isVisible() || c == &f->LblDirSel) continue;
        const QFontMetrics metrics(w->font());
        // A label that wraps its text needs the lines the text makes at its width.
        auto* label = qobject_cast<QLabel*>(w);
        const QSize needed = label && label->wordWrap()
                                 ? metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text).size()
                                 : QSize(metrics.horizontalAdvance(text), metrics.height());
        EXPECT_LE(needed.width(), room) << c->Name() << ": " << text.toStdString();
        EXPECT_LE(needed.height(), roomHeight) << c->Name() << ": " << text.toStdString();
      }
      if (dir && *dir) {
        const std::string name = std::string(dir) + "/fsaveopen_" + std::to_string(width) + "x" + std::to_string(height) +
                                 "_" + (r.save ? "save_" : "open_") + std::to_string(&r - requests.data()) + ".png";
        f->Body()->window()->grab().save(QString::fromStdString(name));
      }
      f->UnloadSilently();
    }
  }
}

}  // namespace
