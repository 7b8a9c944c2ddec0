// Every save of the program that the disk refuses, each kind of refusal: a full disk (or quota), a
// folder that cannot be written (read-only, no permission, a read-only disk), a name too long, a
// failure the disk reports. The failure is met where the system would answer it (an injected
// answer of the write layer, so that no disk needs to be filled and no folder locked, which the
// tests' own user could write anyway), and each save says it in words: the file, what happened and
// what to do, with no error number or routine; nothing is said to be written; the earlier file stays
// as it was and nothing is left beside it. The engine's result file (the oil heater's) is said the
// same way wherever the program shows the engine's failure.
#include <gtest/gtest.h>

#include <dlfcn.h>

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
#include "FDesupValidation.h"
#include "FEvap.h"
#include "ProgramSessionSupport.h"
#include "ProgramSessionTest.h"
#include "RatingFixtures.h"
#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mDataCrpt.h"
#include "mDatabase.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mStartupData.h"
#include "morvi/HeaterSlots.h"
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

// The engine library carries a write layer of its own: its injector, as the library exports it.
void SetEngineWriteFaultInjector(vb::WriteFaultInjector injector) {
  void* library = ::dlopen((fs::path(TRELM_PROGRAM_DIR) / "libMorvi.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!library) return;  // not loaded: nothing of it writes
  using Set = void (*)(vb::WriteFaultInjector);
  if (auto set = reinterpret_cast<Set>(::dlsym(library, "_ZN2vb21SetWriteFaultInjectorESt8functionIFiRKNSt10filesystem7__cxx114pathEEE")))
    set(std::move(injector));
  ::dlclose(library);
}

// The system answers the saves of one file with `systemError` while it lives; other files are saved.
struct RefusedFile {
  RefusedFile(const fs::path& target, int systemError) {
    const vb::WriteFaultInjector refuse = [target, systemError](const fs::path& path) {
      return fs::weakly_canonical(path) == fs::weakly_canonical(target) ? systemError : 0;
    };
    vb::SetWriteFaultInjector(refuse);
    SetEngineWriteFaultInjector(refuse);
  }
  ~RefusedFile() {
    vb::SetWriteFaultInjector({});
    SetEngineWriteFaultInjector({});
  }
};

class FailedWritesTest : public programtest::ProgramSessionTest {
 protected:
  FailedWritesTest() : ProgramSessionTest("failed_writes") {}
  void TearDown() override {
    vb::SetWriteFaultInjector({});
    SetEngineWriteFaultInjector({});
    UnloadAll();
    programtest::EndProgramSession(root);
  }
};

struct Writer {
  const char* what;
  fs::path target;
  std::function<void()> save;  // the save as the program makes it
  const char* savedSays = nullptr;  // the one message of a save that goes through, if it says one
};

// The desuperheater validation run on the first shipped test, in a desuph folder of the session's
// own (the run writes its result beside its inputs): its result file is `name`.csv there.
fs::path ValidationFolder(const fs::path& root) {
  const fs::path folder = root / "desuph";
  fs::remove(folder);  // the session's link to the program's folder
  fs::copy(fs::path(TRELM_PROGRAM_DIR) / "desuph", folder, fs::copy_options::recursive);
  std::ifstream shipped(folder / trelm::ValidationTestsFile, std::ios::binary);
  std::string line, kept;
  for (int tests = -1; tests < 1 && std::getline(shipped, line);) {
    kept += line + "\n";
    if (line.empty() || line[0] != '#') ++tests;  // the heading, then the first test
  }
  shipped.close();
  std::ofstream(folder / trelm::ValidationTestsFile, std::ios::binary) << kept;
  trelm::GetCheckValues();
  return folder;
}

// The oil heater of the engine's fixtures heating 0.0015 m3/s of an oil from 40 to 50 degC with hot
// water from 80 to 75 degC, rated by the logarithmic mean, which writes its result file; a failure
// is shown as the program shows an engine's (ReportEngineError).
void RateOilHeater(const com::ObjectPtr& engine) {
  namespace I = morvi::OilHeaterRatingIn;
  static const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "oil_heaters.csv");
  const double duty = 870.0 * 2000 * 0.0015 * 10;
  com::Array<vb::Single> in(0, I::kUpper);
  for (const auto& [slot, value] : models.at("OH-205-100P-2")) in(slot) = static_cast<vb::Single>(value);
  in(I::OilCode) = 9999;
  in(I::UserFluidCp) = 2000;
  in(I::UserFluidConductivity) = 0.13f;
  in(I::UserFluidDensity) = 870;
  in(I::UserFluidViscosity) = 0.05f;
  in(I::UserFluidFreezing) = -30;
  in(I::Q) = static_cast<vb::Single>(duty);
  in(I::wTi) = 40;
  in(I::wTu) = 50;
  in(I::wMV) = 0.0015f;
  in(I::FoulingPct) = 5;
  in(I::FlowArrangement) = 1;
  in(I::ReusePhysProp) = 0;
  in(I::Carried10) = 300000;
  in(I::Carried18) = 200000;
  in(I::TubeFluidCode) = 9999;
  in(I::TtIn) = 80;
  in(I::TtOut) = 75;
  in(I::TubeUserCp) = 4195;
  in(I::TubeUserConductivity) = 0.668f;
  in(I::TubeUserDensity) = 973;
  in(I::TubeUserViscosity) = 3.6e-4f;
  in(I::TubeUserFreezing) = 0;
  in(I::TubeFlow) = static_cast<vb::Single>(duty / (973.0 * 4195 * 5));
  auto check = rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "oil_heater_check_values.csv", 25);
  com::Array<vb::Single> out(0, morvi::OilHeaterRatingOut::kUpper);
  vb::Long e = -1;
  std::string m;
  com::Call(engine, "MakeOilHeaterRating", in, check, out, e, m);
  trelm::ReportEngineError(e, m, true);
}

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
  const fs::path validation = ValidationFolder(root);
  // The engine writes its result beside its own library, the program's (the session's folder only
  // links to it); a first rating writes the earlier file.
  const com::ObjectPtr oilHeater = st::CreateObjectFromDll((root / "Morvi.dll").string(), "cSTEvapInside");
  {
    vb::Long e = -1;
    std::string m;
    com::Call(oilHeater, "SetWorkingFolder_CAS", (root / "tavrin").string(), e, m);
    ASSERT_EQ(e, 0) << m;
  }
  messages.presenter->Messages.clear();  // what the windows said as they opened
  RateOilHeater(oilHeater);
  ASSERT_TRUE(messages.presenter->Messages.empty()) << messages.presenter->Messages[0].Prompt;
  const fs::path oilHeaterResult = fs::canonical(fs::path(TRELM_PROGRAM_DIR)) / "oilh_dati.csv";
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
      {"desuperheater validation result", validation / "validated.csv",
       [&] {
         auto run = trelm::FDesupValidation::ShowDefault();
         run->txtFile.SetText("validated");
         run->cmdCalculate.DoClick();
       },
       "done!"},
      {"oil-heater result file", oilHeaterResult, [&] { RateOilHeater(oilHeater); }},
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
    if (w.savedSays) {
      ASSERT_EQ(messages.presenter->Messages.size(), 1u);
      EXPECT_EQ(messages.presenter->Messages[0].Prompt.rfind(w.savedSays, 0), 0u) << messages.presenter->Messages[0].Prompt;
    } else {
      EXPECT_TRUE(messages.presenter->Messages.empty()) << messages.presenter->Messages[0].Prompt;
    }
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
