// Every save of the program that the disk refuses, each kind of refusal: a full disk (or quota), a
// folder that cannot be written (read-only, no permission, a read-only disk), a name too long, a
// failure the disk reports. The failure is met where the system would answer it (an injected
// answer of the write layer, so that no disk needs to be filled and no folder locked, which the
// tests' own user could write anyway), and each save says it in words: the file, what happened and
// what to do, with no error number or routine; nothing is said to be written; the earlier file stays
// as it was and nothing is left beside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "FCond.h"
#include "FDesup.h"
#include "FEvap.h"
#include "ProgramSessionSupport.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mDataCrpt.h"
#include "mDatabase.h"
#include "mGenericUtility_Results.h"
#include "mUserInfo.h"
#include "shell/ProgramGlobals.h"
#include "vb/filewrite.h"

namespace {

namespace fs = std::filesystem;
using trelm::ProgramGlobals;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// The system answers the saves of one file with `systemError` while it lives; other files are saved.
struct RefusedFile {
  RefusedFile(const fs::path& target, int systemError) {
    vb::SetWriteFaultInjector([target, systemError](const fs::path& path) {
      return fs::weakly_canonical(path) == fs::weakly_canonical(target) ? systemError : 0;
    });
  }
  ~RefusedFile() { vb::SetWriteFaultInjector({}); }
};

class FailedWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!programtest::ProgramFolderAssembled(program) || !fs::exists(program / "libMorvi.so"))
      GTEST_SKIP() << "the program folder is not assembled";
    root = fs::temp_directory_path() / ("trelm_failed_writes_" + std::to_string(::getpid()));
    ASSERT_TRUE(programtest::StartProgramSession(program, root));
  }
  void TearDown() override {
    vb::SetWriteFaultInjector({});
    for (const auto& f : forms::LoadedForms()) f->UnloadSilently();
    forms::DoEvents();
    programtest::EndProgramSession(root);
  }
  fs::path root;
  forms::ScriptedPresenter::Scope messages;
};

struct Writer {
  const char* what;
  fs::path target;
  std::function<void()> save;  // the save as the program makes it
};

struct Refusal {
  int systemError;
  const char* words;  // what the message says happened
};

TEST_F(FailedWritesTest, EverySaveTheDiskRefusesSaysWhichFileWhyAndWhatToDoAndKeepsTheEarlierFile) {
  const fs::path jobs = root / "jobs";
  const fs::path data = root / "data";
  auto cond = trelm::FCond::ShowNew();
  auto evap = trelm::FEvap::ShowNew();
  auto desup = trelm::FDesup::ShowNew();
  const std::vector<Writer> writers = {
      {"condenser job file", jobs / "duty.cal",
       [&] {
         std::string path = (jobs / "duty.cal").string();
         cond->Export2File(path);
       }},
      {"evaporator job file", jobs / "duty.eva", [&] { evap->Export2File((jobs / "duty.eva").string()); }},
      {"desuperheater job file", jobs / "duty.des",
       [&] {
         std::string path = (jobs / "duty.des").string();
         desup->Export2File(path);
       }},
      {"result file", jobs / "results.csv",
       [&] { trelm::WriteResultFile((jobs / "results.csv").string(), "Save", [](std::ostream& f) { f << "rows\r\n"; }); }},
      {"products-version setting", data / "pver.dat", [] { trelm::SaveProductVersion(); }},
      {"check values", data / "cchk.dat",
       [&] {
         vb::Integer failed = 0;
         trelm::WriteCrptDataFile((data / "cchk.dat").string(), {"0,1", "1,2"}, failed);
       }},
      {"printout header", data / "myinfo.dat",
       [&] { trelm::WriteMyInfo((data / "myinfo.dat").string(), {"Company", "Street"}); }},
  };
  const std::vector<Refusal> refusals = {
      {ENOSPC, "There is no space left on the disk that holds it."},
      {EDQUOT, "There is no space left on the disk that holds it."},
      {EACCES, " cannot be written (it is read-only, or you have no permission to write there)."},
      {EROFS, " cannot be written (it is read-only, or you have no permission to write there)."},
      {ENAMETOOLONG, "too long"},
      {EIO, "It could not be completed on the disk."},
  };
  const std::regex errorNumber("Error \\d|Err \\d|ROUTINE|FORM:");
  for (const Writer& w : writers) {
    if (!fs::exists(w.target)) std::ofstream(w.target, std::ios::binary) << "an earlier file\r\n";
    const std::string earlier = ReadAll(w.target);
    const std::set<std::string> folder = Listing(w.target.parent_path());
    for (const Refusal& r : refusals) {
      SCOPED_TRACE(std::string(w.what) + ", " + std::strerror(r.systemError));
      messages.presenter->Messages.clear();
      {
        const RefusedFile refused(w.target, r.systemError);
        w.save();
      }
      ASSERT_FALSE(messages.presenter->Messages.empty()) << "the failure is said";
      const std::string& text = messages.presenter->Messages[0].Prompt;
      EXPECT_EQ(text.rfind("The file " + w.target.string() + " has not been written.\r\n", 0), 0u) << text;
      EXPECT_NE(text.find(r.words), std::string::npos) << text;
      EXPECT_NE(text.find("An earlier file of that name is kept as it was."), std::string::npos) << text;
      EXPECT_FALSE(std::regex_search(text, errorNumber)) << text;
      for (const auto& m : messages.presenter->Messages)
        EXPECT_EQ(m.Prompt.find("has been written"), std::string::npos) << "nothing is said to be written: " << m.Prompt;
      EXPECT_EQ(ReadAll(w.target), earlier);
      EXPECT_EQ(Listing(w.target.parent_path()), folder) << "nothing is left beside it";
    }
    // The same save goes through once the disk takes it again.
    messages.presenter->Messages.clear();
    w.save();
    EXPECT_TRUE(messages.presenter->Messages.empty()) << messages.presenter->Messages[0].Prompt;
  }
}

// A name the folder takes is saved however long, up to the longest one: the job file of a name of
// 251 to 255 bytes is written, and a longer one is refused before anything is written, with the
// longest name the disk takes.
TEST_F(FailedWritesTest, AJobFileOfEveryNameTheFolderTakesIsSavedAndALongerOneRefusedWithTheLongest) {
  auto cond = trelm::FCond::ShowNew();
  const size_t longest = vb::LongestFileName(root / "jobs");
  const std::set<std::string> before = Listing(root / "jobs");
  for (size_t length = longest - 4; length <= longest + 1; ++length) {
    SCOPED_TRACE(length);
    messages.presenter->Messages.clear();
    std::string path = (root / "jobs" / (std::string(length - 4, 'j') + ".cal")).string();
    const bool saved = cond->Export2File(path);
    if (length <= longest) {
      EXPECT_TRUE(saved);
      EXPECT_TRUE(messages.presenter->Messages.empty()) << messages.presenter->Messages[0].Prompt;
      EXPECT_TRUE(fs::exists(path));
      fs::remove(path);
    } else {
      EXPECT_FALSE(saved);
      ASSERT_EQ(messages.presenter->Messages.size(), 1u);
      EXPECT_NE(messages.presenter->Messages[0].Prompt.find("Its name is too long: it has " + std::to_string(length) +
                                                            " characters (bytes), and the disk takes names of at most " +
                                                            std::to_string(longest) + "."),
                std::string::npos)
          << messages.presenter->Messages[0].Prompt;
    }
    EXPECT_EQ(Listing(root / "jobs"), before) << "nothing left in the jobs folder";
  }
}

}  // namespace
