#pragma once
// Test support of the shell modules: a presenter that records every message and answers input boxes
// from a script, and a fresh program folder in a temporary directory with ProgramGlobals reset to it.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "mDataCrpt.h"
#include "mProgramDataFile.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/msgbox.h"
#include "vb/textfile.h"

namespace shelltest {

namespace fs = std::filesystem;

// A program data or settings file the start reads, relative to the program folder.
struct StartDataFile {
  const char* relative;
  bool setting;  // a settings file: the start takes its default with a notice
};
// Every data and settings file the start reads: the check values, the fluids, the unit tables, the
// program information, the printout languages, the product database and the settings.
inline constexpr StartDataFile kStartDataFiles[] = {
    {"data/cchk.dat", false},       {"data/echk.dat", false},     {"data/hchk.dat", false},
    {"data/dchk.dat", false},       {"data/cchkdef.dat", false},  {"data/echkdef.dat", false},
    {"data/hchkdef.dat", false},    {"data/r_con.dat", false},    {"data/b_con.dat", false},
    {"data/r_eva.dat", false},      {"data/b_eva.dat", false},    {"data/r_des.dat", false},
    {"data/b_des.dat", false},      {"data/UnitSystems.dat", false}, {"data/dll.dat", false},
    {"data/SI.dat", false},         {"data/Metric.dat", false},   {"data/US.dat", false},
    {"data/trelm_rel.dat", false},  {"data/version.dat", false},  {"language/stprnlan.txt", false},
    {"data/stgen.db", false},       {"data/pver.dat", true},      {"data/smu.dat", true},
    {"language/prndef.txt", true},
};

struct ShownMessage {
  std::string prompt;
  int buttons = 0;
  std::string title;
};

class ScriptedPresenter : public vb::MessagePresenter {
 public:
  std::vector<ShownMessage> messages;
  std::vector<std::string> questions;  // prompts of the input boxes asked
  std::deque<std::string> answers;     // answers of the input boxes; the default text when empty

  int ShowMessage(const std::string& prompt, int buttons, const std::string& title) override {
    messages.push_back({prompt, buttons, title});
    return vb::DefaultAnswer(buttons);
  }
  std::string AskText(const std::string& prompt, const std::string&, const std::string& defaultText,
                      bool& cancelled) override {
    questions.push_back(prompt);
    cancelled = false;
    if (answers.empty()) return defaultText;
    std::string a = answers.front();
    answers.pop_front();
    return a;
  }
};

// A program folder of its own for each test, with data/ and language/; ProgramGlobals starts
// zero-filled with AppPath on it, and the run-time settings are restored afterwards.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() /
           ("trelm_shell_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "language");
    trelm::ProgramGlobals = trelm::ProgramGlobalsData{};
    trelm::ProgramGlobals.AppPath = root.string() + "/";
    trelm::ProgramGlobals.DecimalSeparator = ".";
    trelm::ProgramGlobals.OtherSeparator = ",";
    presenter = std::make_shared<ScriptedPresenter>();
    previous = vb::SetMessagePresenter(presenter);
    trelm::ForgetProgramDataFileReports();  // another test's refused files are not this folder's
  }
  void TearDown() override {
    vb::SetMessagePresenter(previous);
    vb::CloseAll();
    vb::SetDecimalSeparator('.');
    trelm::ProgramGlobals = trelm::ProgramGlobalsData{};
    fs::remove_all(root);
  }

  // A plain data file from lines (written Latin-1 with CR LF, as the program's files are).
  void WritePlain(const std::string& relative, const std::vector<std::string>& lines) {
    vb::ScopedFile f(root / relative, vb::OpenMode::Output);
    for (const std::string& line : lines) vb::PrintLine(f.Number(), line);
    f.Close();
  }
  void WriteBytes(const std::string& relative, const std::string& bytes) {
    std::ofstream(root / relative, std::ios::binary) << bytes;
  }
  std::string ReadBytes(const std::string& relative) {
    std::ifstream in(root / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A data-scrambled file written by the program's own writer.
  void WriteScrambled(const std::string& relative, const std::vector<std::string>& lines) {
    vb::Integer failed = 0;
    trelm::WriteCrptDataFile((root / relative).string(), lines, failed);
    ASSERT_EQ(failed, 0);
  }
  // Copies the data and language folders of the program folder the build assembled.
  void CopyAssembledProgramFolder() {
    const fs::path program(TRELM_PROGRAM_DIR);
    for (const char* sub : {"data", "language"}) {
      fs::copy(program / sub, root / sub, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> p;
    for (const auto& m : presenter->messages) p.push_back(m.prompt);
    return p;
  }

  fs::path root;
  std::shared_ptr<ScriptedPresenter> presenter;
  std::shared_ptr<vb::MessagePresenter> previous;
};

}  // namespace shelltest
