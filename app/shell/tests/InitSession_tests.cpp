// The start-up of the program's state on a copy of the program folder the build assembled: the run
// log, every field InitSession fills, and the start-up on a damaged folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ShellTestSupport.h"
#include "mGenericUtility.h"
#include "mInitSession.h"
#include "mRunLog.h"
#include "vb/textfile.h"

namespace {

using shelltest::ProgramFolderTest;
namespace fs = std::filesystem;
using trelm::ProgramGlobals;

// A time limit for a start that meets a pipe under a file's name: past the limit, the watchdog
// opens the pipe's other end, which lets a start that waits on it go on, so that the test fails
// (Fired) instead of hanging. Its end of the pipe stays open until it is destroyed, after the start
// has closed its own: nothing written meanwhile is lost on a closed pipe.
class PipeWatchdog {
 public:
  PipeWatchdog(const fs::path& pipe, std::chrono::seconds limit)
      : thread_([this, pipe, limit] {
          std::unique_lock lock(mutex_);
          if (wake_.wait_for(lock, limit, [this] { return stopped_; })) return;
          fd_ = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
          fired_ = true;
        }) {}
  ~PipeWatchdog() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  // True when the limit passed with the start still waiting.
  bool Fired() {
    const std::lock_guard lock(mutex_);
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false, fired_ = false;
  int fd_ = -1;
  std::thread thread_;  // last: it starts once the fields above are made
};

class InitSessionTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    CopyAssembledProgramFolder();
    ProgramGlobals.AppPath.clear();
    trelm::SetProgramFolder(root);
  }
  void TearDown() override {
    trelm::OpenCloseLogFile("close");
    trelm::SetProgramFolder({});
    ProgramFolderTest::TearDown();
  }
  std::string RunLog() {
    trelm::OpenCloseLogFile("close");
    return ReadBytes("errlog.csv");
  }
  static bool Has(const std::vector<trelm::FluidListEntry>& list, vb::Single code) {
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.FluidCode == code; });
  }
};

const char* const kLogLines[] = {
    "InitSession,start InitSession",
    nullptr,  // ExePath,<program folder>
    "InitSession,done GetProductVersion",
    "InitSession,done GetAvailableUnitSystems",
    "InitSession,done GetActualUnitSystem",
    "InitSession,done GetPrintoutLanguage",
    "InitSession,done GetVersionType",
    "InitSession,done GetDecimalSeparator",
    "InitSession,done SetApplicationCode",
    "InitSession,done GetFluids",
    "InitSession,done GetCheckValues",
    "InitSession,done SetCalculationParameters_Condenser",
    "InitSession,done SetCalculationParameters_Evaporator",
    "InitSession,done SetCalculationParameters_Desuperheater",
    "InitSession,done SetWarnings",
    "InitSession,done SetStringsForUnits",
    "InitSession,End InitSession",
};

std::string ExpectedLog(const std::string& appPath) {
  std::string log;
  for (const char* line : kLogLines) log += std::string(line ? line : ("ExePath," + appPath).c_str()) + "\r\n";
  return log;
}

TEST_F(InitSessionTest, RunLogHoldsEveryStepInOrder) {
  trelm::GetExePath();
  EXPECT_EQ(ProgramGlobals.AppPath, root.string() + "/");
  trelm::InitSession();
  EXPECT_EQ(RunLog(), ExpectedLog(ProgramGlobals.AppPath));
  EXPECT_TRUE(presenter->messages.empty());
  EXPECT_TRUE(presenter->questions.empty());
}

// A second start goes on after the lines of the first: the log holds both runs, each from its
// first line.
TEST_F(InitSessionTest, SecondStartContinuesTheRunLog) {
  WriteBytes("errlog.csv", "old,line\r\nold,line\r\n");
  trelm::InitSession();
  trelm::OpenCloseLogFile("close");
  trelm::InitSession();
  const std::string run = ExpectedLog(ProgramGlobals.AppPath);
  EXPECT_EQ(RunLog(), "old,line\r\nold,line\r\n" + run + run);
}

// Two programs running at once on one program folder: the second start neither empties nor cuts
// into the log of the first, and the lines the first writes after it still land in the log, whole.
TEST_F(InitSessionTest, TwoProgramsRunningAtOnceBothKeepTheirLogLines) {
  trelm::InitSession();
  trelm::WriteLogLine("First", "before the second start");
  const pid_t second = ::fork();
  if (second == 0) {
    // The second program: its own start, a line of its own, its exit.
    vb::CloseAll();
    trelm::ProgramGlobals.LogFileNumber = 0;
    trelm::InitSession();
    for (int i = 0; i < 50; ++i) trelm::WriteLogLine("Second", "line " + std::to_string(i));
    trelm::OpenCloseLogFile("close");
    std::_Exit(0);
  }
  for (int i = 0; i < 50; ++i) trelm::WriteLogLine("First", "line " + std::to_string(i));
  int status = 0;
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  trelm::WriteLogLine("First", "after the second exit");
  const std::string log = RunLog();
  std::vector<std::string> lines;
  for (size_t at = 0; at < log.size();) {
    const size_t end = log.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a line without its end";
    lines.push_back(log.substr(at, end - at));
    at = end + 2;
  }
  const auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
  EXPECT_EQ(count("InitSession,start InitSession"), 2);
  EXPECT_EQ(count("First,before the second start"), 1);
  EXPECT_EQ(count("First,after the second exit"), 1);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(count("First,line " + std::to_string(i)), 1) << i;
    EXPECT_EQ(count("Second,line " + std::to_string(i)), 1) << i;
  }
  EXPECT_EQ(lines.size(), 2 * std::size(kLogLines) + 102) << "every line whole, none mixed";
}

// A log past its limit is kept as errlog.old.csv (replacing an older one) and the start begins a
// new errlog.csv; a program that still has the log open goes on writing into the old one.
TEST_F(InitSessionTest, ALogPastItsLimitIsKeptAsTheOldLogAndANewOneBegun) {
  const std::string earlier(trelm::kRunLogLimit + 1, 'x');
  WriteBytes("errlog.csv", earlier);
  WriteBytes("errlog.old.csv", "an older log\r\n");
  const vb::Integer running = vb::FreeFile();
  vb::Open(root / "errlog.csv", vb::OpenMode::Append, running);  // a program still running
  trelm::InitSession();
  vb::PrintLine(running, "still running,line");
  vb::Close(running);
  EXPECT_EQ(RunLog(), ExpectedLog(ProgramGlobals.AppPath));
  EXPECT_EQ(ReadBytes("errlog.old.csv"), earlier + "still running,line\r\n");

  // Below the limit, the log goes on.
  trelm::InitSession();
  EXPECT_EQ(RunLog(), ExpectedLog(ProgramGlobals.AppPath) + ExpectedLog(ProgramGlobals.AppPath));
}

// Something other than a regular file under the log's name: a link (to another file, or to nothing),
// a pipe or a folder. The start runs to its end at once without a log, and leaves what stands there
// and what a link names as they were.
TEST_F(InitSessionTest, ALogNameHoldingALinkPipeOrFolderIsLeftAloneAndTheStartRunsWithoutALog) {
  const fs::path log = root / "errlog.csv";
  const fs::path other = root / "someone_elses.txt";
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"a link to another file", [&] { WriteBytes("someone_elses.txt", "theirs\r\n"); fs::create_symlink(other, log); },
       [&] {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(log)));
         EXPECT_EQ(ReadBytes("someone_elses.txt"), "theirs\r\n");
       }},
      {"a link to nothing", [&] { fs::create_symlink(root / "nothing.csv", log); },
       [&] { EXPECT_FALSE(fs::exists(root / "nothing.csv")) << "no file is made where the link points"; }},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); },
       [&] { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(log))); }},
      {"a folder", [&] { fs::create_directories(log); }, [&] { EXPECT_TRUE(fs::is_directory(log)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(log);
    fs::remove(other);
    c.plant();
    ProgramGlobals.PgmName.clear();
    {
      // A start that waited for a reader of the pipe would hang the test: it has 20 s.
      PipeWatchdog watchdog(log, std::chrono::seconds(20));
      trelm::InitSession();
      EXPECT_FALSE(watchdog.Fired()) << "the start waited for the other end of the pipe";
      EXPECT_FALSE(vb::IsOpen(ProgramGlobals.LogFileNumber)) << "no log is open";
      EXPECT_EQ(ProgramGlobals.UnitSystems.size(), 3u) << "the start ran to its end";
      trelm::WriteLogLine("FCond", "a line with nowhere to go");
      trelm::OpenCloseLogFile("close");
    }
    c.check();
  }
  // A regular file back under the name is the log again.
  fs::remove_all(log);
  trelm::InitSession();
  EXPECT_EQ(RunLog(), ExpectedLog(ProgramGlobals.AppPath));
}

TEST_F(InitSessionTest, ProgramGlobalsHoldWhatTheFilesSay) {
  trelm::InitSession();
  const trelm::ProgramGlobalsData& g = ProgramGlobals;
  EXPECT_EQ(g.ProductsVersion, trelm::kProductsVersionCE);
  ASSERT_EQ(g.UnitSystems.size(), 3u);
  for (size_t k = 0; k < g.UnitSystems.size(); ++k) EXPECT_EQ(g.UnitSystems[k].Id, static_cast<vb::Integer>(k));
  EXPECT_EQ(g.UnitSystems[2].Name, "US");
  EXPECT_EQ(g.ActiveUnitSystem, 0);
  EXPECT_EQ(g.UnitTable.LBound(1), -1);
  EXPECT_EQ(g.UnitTable.UBound(1), 2);
  EXPECT_EQ(g.UnitTable.UBound(2), 46);
  EXPECT_EQ(g.UnitTable(-1, trelm::UnitQuantity::Pressure).Label, "Pa");
  EXPECT_EQ(g.UnitTable(2, trelm::UnitQuantity::Temperature).Label, "°F");
  EXPECT_EQ(g.UnitTable(2, trelm::UnitQuantity::VolumeFlowRate).Label, "gpm");
  EXPECT_EQ(g.PrintoutLanguageName, "steng.txt");
  EXPECT_EQ(g.PrintoutLanguageIndex, 0);
  EXPECT_FALSE(g.RDVersion);
  EXPECT_EQ(g.DecimalSeparator, ".");
  EXPECT_EQ(g.OtherSeparator, ",");
  for (int i = 0; i < 9; ++i) EXPECT_EQ(g.ApplicationCodes[i], i + 1);
  EXPECT_EQ(g.ApplicationCodes.HeatPump, static_cast<vb::Integer>(trelm::ApplicationCode::HeatPump));
  EXPECT_FALSE(g.DeveloperMode);

  // Fluid lists: sea water without code in the condenser and desuperheater lists only, the
  // user-defined fluid in every secondary-fluid list, the oil-heater lists empty.
  for (const auto* list : {&g.CondRefrigerants, &g.CondBrines, &g.EvapRefrigerants, &g.EvapBrines,
                           &g.DesupRefrigerants, &g.DesupBrines}) {
    EXPECT_FALSE(list->empty());
  }
  EXPECT_TRUE(Has(g.CondBrines, trelm::kNoFluidCode));
  EXPECT_TRUE(Has(g.DesupBrines, trelm::kNoFluidCode));
  EXPECT_FALSE(Has(g.EvapBrines, trelm::kNoFluidCode));
  for (const auto* list : {&g.CondBrines, &g.EvapBrines, &g.DesupBrines}) EXPECT_TRUE(Has(*list, trelm::kUserDefinedFluidCode));
  EXPECT_TRUE(Has(g.EvapRefrigerants, 48));  // ammonia
  EXPECT_TRUE(g.OilHeaterTubeBrines.empty());
  EXPECT_TRUE(g.OilHeaterShellBrines.empty());
  const auto glycol = std::find_if(g.EvapBrines.begin(), g.EvapBrines.end(), [](const auto& e) { return e.FluidCode == 14; });
  ASSERT_NE(glycol, g.EvapBrines.end());
  EXPECT_EQ(glycol->Name, "Ethylene glycol");
  EXPECT_EQ(glycol->ConcentrationFlag, 1);
  EXPECT_EQ(glycol->ConcMax, 60.0f);
  EXPECT_EQ(trelm::GetCondenserBrineCode(1), 1.0f);  // sea water, second in the condenser list

  // Check values: 22 for the condenser layout, 26 for the evaporator layout.
  EXPECT_EQ(g.CondCheckValues.size(), 22u);
  EXPECT_EQ(g.DesupCheckValues.size(), 22u);
  EXPECT_EQ(g.EvapCheckValues.size(), 26u);
  EXPECT_EQ(g.HeatPumpCheckValues.size(), 26u);
  EXPECT_FLOAT_EQ(g.CondCheckValues[5], 0.000043f);
  EXPECT_EQ(g.CondCheckValues[18], -999.0f);
  EXPECT_EQ(g.EvapCheckValues[10], -40.0f);

  EXPECT_EQ(g.CondCalcParam1, 11000.0f);
  EXPECT_EQ(g.CondCalcParam2, 1.5f);
  EXPECT_EQ(g.EvapCalcParam1, 3.0f);
  EXPECT_EQ(g.EvapCalcParam2, 1.5f);
  EXPECT_EQ(g.DesupCalcParam, 1.5f);

  EXPECT_EQ(g.CondenserWarnings.size(), 24u);
  EXPECT_EQ(g.CondenserWarnings[9], "W0017");
  EXPECT_EQ(g.DesuperheaterWarnings.size(), 7u);
  EXPECT_EQ(g.EvaporatorWarnings.size(), 22u);
  // A rating whose block A has no balanced state at the entered dew temperature is marked.
  EXPECT_NE(std::find(g.EvaporatorWarnings.begin(), g.EvaporatorWarnings.end(), "W0557"), g.EvaporatorWarnings.end());
  EXPECT_EQ(g.WarningList4, std::vector<std::string>{"W0017"});
  EXPECT_EQ(g.WarningList5.size(), 6u);
  EXPECT_FALSE(g.PrintDrawing);
  EXPECT_TRUE(g.PrintPED);
}

TEST_F(InitSessionTest, DamagedFolderStillStartsAndLogsEveryStep) {
  fs::remove(root / "data" / "pver.dat");
  fs::remove(root / "data" / "UnitSystems.dat");
  fs::remove(root / "data" / "r_con.dat");
  fs::remove(root / "data" / "dchk.dat");
  WriteBytes("data/echk.dat", "garbage without a marker\r\n");
  trelm::InitSession();
  EXPECT_EQ(RunLog(), ExpectedLog(ProgramGlobals.AppPath));
  EXPECT_EQ(ProgramGlobals.ProductsVersion, 0);
  EXPECT_TRUE(ProgramGlobals.UnitSystems.empty());
  EXPECT_EQ(ProgramGlobals.UnitTable.UBound(1), -1);  // only the calculation units
  EXPECT_EQ(ProgramGlobals.UnitTable(-1, 1).Label, "°C");
  EXPECT_TRUE(ProgramGlobals.CondRefrigerants.empty());
  EXPECT_FALSE(ProgramGlobals.CondBrines.empty());
  EXPECT_TRUE(ProgramGlobals.DesupCheckValues.empty());
  EXPECT_TRUE(ProgramGlobals.EvapCheckValues.empty());
  EXPECT_EQ(ProgramGlobals.CondCheckValues.size(), 22u);
  EXPECT_EQ(ProgramGlobals.HeatPumpCheckValues.size(), 26u);
  // One message for each file, in the order the start reads them, each naming its file.
  const std::vector<std::string> prompts = Prompts();
  ASSERT_EQ(prompts.size(), 5u);
  EXPECT_EQ(prompts[0], "The settings file pver.dat (products version) is missing. The program starts with the "
                        "CE code (European products); the setting is saved again when the program ends.");
  const std::pair<const char*, const char*> named[] = {{"UnitSystems.dat", "is missing"},
                                                       {"r_con.dat", "is missing"},
                                                       {"dchk.dat", "is missing"},
                                                       {"echk.dat", "is damaged"}};
  for (size_t i = 0; i < 4; ++i) {
    const std::string path = (root / "data" / named[i].first).string();
    EXPECT_EQ(prompts[i + 1].rfind("The program data file " + path + " (", 0), 0u) << prompts[i + 1];
    EXPECT_NE(prompts[i + 1].find(std::string(") ") + named[i].second + ", so "), std::string::npos) << prompts[i + 1];
    EXPECT_EQ(prompts[i + 1].find("ROUTINE"), std::string::npos);
  }
}

TEST_F(InitSessionTest, RDSwitchAsksOnceDuringTheStart) {
  fs::copy_file(fs::path(TRELM_TEST_BIN_DIR).parent_path() / "rdswitch" / "trelm_rd.dat", root / "data" / "trelm_rd.dat");
  trelm::InitSession();
  EXPECT_TRUE(ProgramGlobals.RDVersion);
  EXPECT_EQ(presenter->questions.size(), 1u);
}

TEST_F(InitSessionTest, WriteProtectedFolderRunsWithoutALog) {
  ProgramGlobals.AppPath = (root / "missing-folder").string() + "/";
  trelm::InitSession();  // nothing can be logged, and nothing stops the start
  EXPECT_EQ(ProgramGlobals.CondenserWarnings.size(), 24u);
  EXPECT_FALSE(vb::IsOpen(ProgramGlobals.LogFileNumber));
}

TEST(StartupFixedValues, DecimalSeparatorFollowsTheUserSetting) {
  vb::SetDecimalSeparator(',');
  trelm::GetDecimalSeparator();
  EXPECT_EQ(ProgramGlobals.DecimalSeparator, ",");
  EXPECT_EQ(ProgramGlobals.DecimalSeparatorCode, 44);
  EXPECT_EQ(ProgramGlobals.OtherSeparator, ".");
  vb::SetDecimalSeparator('.');
  trelm::GetDecimalSeparator();
  EXPECT_EQ(ProgramGlobals.DecimalSeparatorCode, 46);
  EXPECT_EQ(ProgramGlobals.OtherSeparator, ",");
}

TEST(StartupFixedValues, ScreenSizeInPixelsAndProgramFolderPath) {
  trelm::GetScreenResolution({1280 * 15, 1024 * 15, 15.2, 14.8});
  EXPECT_EQ(ProgramGlobals.ScreenWidthPx, 1280);
  EXPECT_EQ(ProgramGlobals.ScreenHeightPx, 1024);
  trelm::SetProgramFolder("/");
  trelm::GetExePath();
  EXPECT_EQ(ProgramGlobals.AppPath, "/");  // a folder ending in the separator gets no second one
  trelm::SetProgramFolder({});
  trelm::GetExePath();
  EXPECT_EQ(ProgramGlobals.AppPath.back(), '/');
  ProgramGlobals = trelm::ProgramGlobalsData{};
}

}  // namespace
