// Something other than a file where the start expects one: every file the start reads, replaced by a
// pipe (with nothing at its other end), a folder or a device. The start never waits on it, runs to
// its end, and says it as it says a damaged file of that kind, in words naming the file; nothing
// under a special name is written over, and a save to such a name at the exit is refused in words.
// These cases would wait for ever if a pipe were opened as a file again: they have a time limit of
// their own (the test names hold "NeverWait").
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "FStartup.h"
#include "ShellTestSupport.h"
#include "forms/application.h"
#include "mDatabase.h"
#include "mInitSession.h"
#include "mProgramDataFile.h"
#include "mRunLog.h"
#include "shell/ProgramGlobals.h"

namespace {

using shelltest::ProgramFolderTest;
namespace fs = std::filesystem;
using trelm::ProgramGlobals;

// How the start says a file it could not read.
enum class Said {
  DataFile,  // "The program data file <path> (<what>) is a pipe, not a file, so ..."
  Setting,   // "The settings file <name> (<what>) is a pipe, not a file. The program starts with ..."
  Nothing,   // a file the start does without in silence (the R&D switch, the splash's pictures)
};
struct StartFile {
  const char* relative;
  Said said;
};
// The files the start does without in silence: the splash's pictures and the R&D switch.
const StartFile kSilentStartFiles[] = {
    {"draw/logo.ico", Said::Nothing}, {"draw/trelm.jpg", Said::Nothing}, {"data/trelm_rd.dat", Said::Nothing}};
// Every file the start reads: those it does without in silence, then the program information, the
// session's data and settings files, and the product database.
std::vector<StartFile> StartFiles() {
  std::vector<StartFile> all(std::begin(kSilentStartFiles), std::end(kSilentStartFiles));
  for (const shelltest::StartDataFile& f : shelltest::kStartDataFiles)
    all.push_back({f.relative, f.setting ? Said::Setting : Said::DataFile});
  return all;
}

enum class Special { Pipe, Folder, Device };
const char* Name(Special s) {
  switch (s) {
    case Special::Pipe: return "a pipe";
    case Special::Folder: return "a folder";
    case Special::Device: return "a device";
  }
  return "";
}

// Texts of the run time and of the program's internals that a message in words never holds.
const char* const kInternal[] = {"Error ", "Err ", "ROUTINE", "FORM:", "Unexpected", "-2147", "Path/File access"};

class SpecialFilesTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    if (!fs::exists(fs::path(TRELM_PROGRAM_DIR) / "data" / "stgen.db")) GTEST_SKIP() << "no assembled program folder";
  }
  void TearDown() override {
    for (const auto& f : forms::LoadedForms()) f->UnloadSilently();
    trelm::CloseDatabaseConnection();
    trelm::OpenCloseLogFile("close");
    trelm::SetProgramFolder({});
    ProgramFolderTest::TearDown();
  }

  void FreshFolder() {
    fs::remove(root / "errlog.csv");
    for (const char* sub : {"data", "language", "draw"}) {
      fs::remove_all(root / sub);
      fs::copy(fs::path(TRELM_PROGRAM_DIR) / sub, root / sub, fs::copy_options::recursive);
    }
  }

  void Plant(const std::string& relative, Special s) {
    const fs::path file = root / relative;
    fs::remove_all(file);
    switch (s) {
      case Special::Pipe: ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); break;
      case Special::Folder: fs::create_directories(file); break;
      case Special::Device:
        // A device node as root can make one (the null device's numbers), else a link to it.
        if (::geteuid() == 0) ASSERT_EQ(::mknod(file.c_str(), S_IFCHR | 0600, ::makedev(1, 3)), 0);
        else fs::create_symlink("/dev/null", file);
        break;
    }
  }

  // The regular files of the folder and their bytes, and what stands under every other name.
  std::map<std::string, std::string> FolderState() {
    std::map<std::string, std::string> all;
    for (const char* sub : {"data", "language", "draw"})
      for (auto it = fs::recursive_directory_iterator(root / sub); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), root).string();
        const fs::file_status st = fs::symlink_status(it->path());
        all[name] = fs::is_regular_file(st) ? ReadBytes(name) : "type " + std::to_string(static_cast<int>(st.type()));
        if (fs::is_directory(st) && fs::path(name).filename().has_extension()) it.disable_recursion_pending();
      }
    return all;
  }

  // The start as the program runs it: the splash's load (its pictures, the program information,
  // the session) and the main window's connection to the product database.
  void Start() {
    presenter->messages.clear();
    ProgramGlobals = trelm::ProgramGlobalsData{};
    trelm::ForgetProgramDataFileReports();
    trelm::SetProgramFolder(root);
    {
      auto splash = std::make_shared<trelm::FStartup>();
      splash->Load();
      ASSERT_TRUE(splash->SessionReady());
      splashHadPicture = splash->Image1.HasPicture();
      splash->UnloadSilently();
    }
    trelm::OpenStartUpConnection("");
    trelm::CloseDatabaseConnection();
    trelm::OpenCloseLogFile("close");
  }
  bool splashHadPicture = false;
};

TEST_F(SpecialFilesTest, EveryFileOfTheStartAsAPipeFolderOrDeviceIsSaidAndNeverWaitedFor) {
  for (Special special : {Special::Pipe, Special::Folder, Special::Device}) {
    for (const StartFile& f : StartFiles()) {
      const std::string name = fs::path(f.relative).filename().string();
      SCOPED_TRACE(std::string(f.relative) + " as " + Name(special));
      FreshFolder();
      Plant(f.relative, special);
      const auto before = FolderState();
      Start();
      const std::vector<std::string> prompts = Prompts();
      // The start ran to its end.
      EXPECT_NE(ReadBytes("errlog.csv").find("End InitSession"), std::string::npos);
      if (f.said == Said::Nothing) {
        EXPECT_TRUE(prompts.empty()) << prompts.front();
        if (name == "trelm.jpg") {
          EXPECT_FALSE(splashHadPicture);
        }
        EXPECT_FALSE(ProgramGlobals.RDVersion);
      } else {
        ASSERT_EQ(prompts.size(), 1u) << (prompts.empty() ? std::string("no message") : prompts[0] + " | " + prompts.back());
        const std::string& text = prompts[0];
        for (const char* internal : kInternal) EXPECT_EQ(text.find(internal), std::string::npos) << internal << ": " << text;
        const std::string what = std::string(") is ") + Name(special) + ", not a file";
        if (f.said == Said::Setting) {
          EXPECT_EQ(text.rfind("The settings file " + name + " (", 0), 0u) << text;
          EXPECT_NE(text.find(what + ". The "), std::string::npos) << text;  // then what the program goes on with
        } else {
          EXPECT_EQ(text.rfind("The program data file " + (root / f.relative).string() + " (", 0), 0u) << text;
          EXPECT_NE(text.find(what + ", so "), std::string::npos) << text;
          EXPECT_TRUE(trelm::IsRefusedProgramDataFile((root / f.relative).string()));
        }
      }
      // What stands under the name is left there, and no file of the folder is written over.
      EXPECT_EQ(FolderState(), before);
    }
  }
}

// A data or settings file far larger than any the program writes (a sparse gigabyte under its name)
// is refused from its size with the limit in words, before it is loaded, as a damaged file of its
// kind; the other files of the start are read.
TEST_F(SpecialFilesTest, AStartFileLargerThanADataFileIsRefusedWithTheLimitBeforeItIsLoaded) {
  const std::string limit = "is larger than 4 MB, the most this program reads as a data file";
  for (const StartFile& f : StartFiles()) {
    if (f.said == Said::Nothing || fs::path(f.relative).extension() == ".db") continue;
    SCOPED_TRACE(f.relative);
    FreshFolder();
    fs::resize_file(root / f.relative, std::uintmax_t{1} << 30);
    Start();
    ASSERT_EQ(Prompts().size(), 1u) << (Prompts().empty() ? std::string("no message") : Prompts().back());
    const std::string text = Prompts()[0];
    EXPECT_NE(text.find(") " + limit + (f.said == Said::Setting ? ". " : ", so ")), std::string::npos) << text;
    for (const char* internal : kInternal) EXPECT_EQ(text.find(internal), std::string::npos) << internal << ": " << text;
    EXPECT_EQ(fs::file_size(root / f.relative), std::uintmax_t{1} << 30) << "nothing is written over";
  }
}

// The settings are saved at the exit: under a name where something other than a file stands, the
// save is refused in words, and the start said that it would be.
TEST_F(SpecialFilesTest, ASettingsFileThatIsAPipeIsNotSavedOverAndNeverWaitedFor) {
  for (Special special : {Special::Pipe, Special::Device}) {
    if (special == Special::Device && ::geteuid() != 0) continue;  // only root makes a device node
    SCOPED_TRACE(Name(special));
    FreshFolder();
    Plant("data/smu.dat", special);
    Start();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_NE(Prompts()[0].find("remove what stands under that name in the folder " + (root / "data").string()),
              std::string::npos)
        << Prompts()[0];
    presenter->messages.clear();
    trelm::SaveUnitSystem();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].rfind("The file " + (root / "data" / "smu.dat").string() + " has not been written.", 0), 0u)
        << Prompts()[0];
    EXPECT_NE(Prompts()[0].find(std::string("What stands under that name is ") + Name(special) + ", not a file"),
              std::string::npos)
        << Prompts()[0];
    for (const char* internal : kInternal) EXPECT_EQ(Prompts()[0].find(internal), std::string::npos) << internal;
    EXPECT_EQ(fs::symlink_status(root / "data" / "smu.dat").type(),
              special == Special::Pipe ? fs::file_type::fifo : fs::file_type::character);
  }
}

// The run log only grows: a log that is a second name (a hard link) of another file would append the
// start's lines to that file. Such a log is not written; the start runs to its end all the same.
TEST_F(SpecialFilesTest, ARunLogWithASecondNameIsNotWritten) {
  FreshFolder();
  const fs::path other = root / "someone_elses.txt";
  WriteBytes("someone_elses.txt", "theirs\r\n");
  fs::create_hard_link(other, root / "errlog.csv");
  Start();
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_EQ(ReadBytes("someone_elses.txt"), "theirs\r\n");
  EXPECT_EQ(fs::hard_link_count(other), 2u);
  EXPECT_FALSE(ProgramGlobals.UnitSystems.empty()) << "the start ran to its end";
  // A log of one name is the log again.
  fs::remove(root / "errlog.csv");
  Start();
  EXPECT_NE(ReadBytes("errlog.csv").find("End InitSession"), std::string::npos);
}

}  // namespace
