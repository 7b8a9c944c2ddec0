// Catalogue lines whose values lie outside what the engines and the catalogue can take, run through
// the condenser and the evaporator batch forms (as evaporator and as heat-pump condenser) on the
// assembled program folder: each is refused by the check before the run with its line and field, or
// rated and blocked with the engine's own check; no message, report or result line carries the
// property component's or the database's internal text. Blank lines among the data lines are
// skipped and the lines after them keep their numbers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FCondNerio.h"
#include "FContainer.h"
#include "FEvapNerio.h"
#include "ProgramSessionSupport.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mBatchFile.h"
#include "mGenericUtility.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;
using trelm::ProgramGlobals;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WithField(const std::string& line, int index, const std::string& value) {
  std::vector<std::string> fields = trelm::SplitText(line, ",");
  fields.at(index) = value;
  std::string joined;
  for (size_t k = 0; k < fields.size(); ++k) joined += (k ? "," : "") + fields[k];
  return joined;
}

// What the program's own words never hold: the property component's or the database's text, a
// routine's name, an error number.
void ExpectNoInternalText(const std::string& text, const std::string& where) {
  for (const char* internal : {"VORTAX.DLL", "ROUTINE", "GetModelData", "BalanceBrineSide", "CalculateTPref",
                               "MakeRatingNEW", "CalculateRPP"})
    EXPECT_EQ(text.find(internal), std::string::npos) << where << ": " << text.substr(0, 2000);
  EXPECT_FALSE(std::regex_search(text, std::regex("Error -?[0-9]"))) << where << ": " << text.substr(0, 2000);
}

enum class App { Condenser, Evaporator, HeatPump };

class BatchLineLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!condtest::ProgramFolderAssembled(program) || !fs::exists(program / "libMorvi.so"))
      GTEST_SKIP() << "the program folder is not assembled";
    // The folder of every batch test of the process (the engine libraries find their property
    // component beside the path they were first loaded from).
    root = fs::temp_directory_path() / ("trelm_fcondnerio_" + std::to_string(::getpid()));
    ASSERT_TRUE(condtest::StartProgramSession(program, root));
    ProgramGlobals.RDVersion = true;
    setenv("TRELM_BATCH_THREADS", "2", 1);
    main = std::make_shared<trelm::FContainer>();
    trelm::FContainer::Instance() = main;
    main->Load();
    trelm::AttachBatchForms(*main);
  }
  void TearDown() override {
    unsetenv("TRELM_BATCH_THREADS");
    if (form && form->IsLoaded()) form->UnloadSilently();
    form.reset();
    if (main) main->UnloadSilently();
    trelm::FContainer::Instance().reset();
    if (!root.empty()) condtest::EndProgramSession(root);
  }

  // The form of the application, opened from the main window's menu, and its sample file.
  trelm::BatchForm& Open(App app) {
    if (form && form->IsLoaded()) form->UnloadSilently();
    if (app == App::Condenser) {
      main->mnuApplicationNerioCalculation.DoClick();
      form = std::dynamic_pointer_cast<trelm::BatchForm>(forms::FindLoadedForm("FCondNerio"));
      sample = fs::path(TRELM_BATCH_SAMPLES) / "TQ_2P_rating_IN.csv";
    } else {
      main->mnuAppEvapNerioCalculation.DoClick();
      auto evap = std::dynamic_pointer_cast<trelm::FEvapNerio>(forms::FindLoadedForm("FEvapNerio"));
      if (app == App::HeatPump) evap->cboApp.SetListIndex(1);
      form = evap;
      sample = fs::path(TRELM_BATCH_DATA) / (app == App::HeatPump ? "h_cat/FENWAX3_hp_IN.csv" : "e_cat/FENWAX3_fit_IN.csv");
    }
    EXPECT_TRUE(form);
    return *form;
  }
  // The sample's lines, written as input (CR LF) to a file of the test folder, and chosen.
  fs::path Choose(const std::vector<std::string>& lines) {
    const fs::path p = root / "case_IN.csv";
    {
      std::ofstream o(p, std::ios::binary);
      for (const std::string& l : lines) o << l << "\r\n";
    }
    fs::remove(root / "case_OUT.csv");
    form->ChooseInputFile(p.string());
    return root / "case_OUT.csv";
  }
  // "Calculate" in Rating mode, or with fitting in "Find new corr. factors".
  void Rate(bool fitting = false) {
    presenter->Messages.clear();
    if (fitting) {
      form->optCalculate.SetValue(true);
    } else {
      form->optInclude.SetValue(true);
      form->optRating.SetValue(true);
    }
    form->cmdCalculate.DoClick();
  }
  std::string Messages() const {
    std::string all;
    for (const auto& m : presenter->Messages) all += m.Prompt + "\n";
    return all;
  }
  std::vector<std::string> SampleLines() const { return trelm::ReadBatchInputFile(sample).Lines; }

  forms::ScriptedPresenter::Scope presenter;
  fs::path root, sample;
  std::shared_ptr<trelm::FContainer> main;
  std::shared_ptr<trelm::BatchForm> form;
};

// One field of a data line of the sample changed (the first data line, line 10, unless the case
// names another, with the further fields it changes with it); `expected` is the start of the refusal
// (the check before the run) or the engine's check code on that line's results ("W": any code of
// the engine's, where the rating's own search decides which check ends it). A blocked line
// leaves every other result line as the unchanged sample rates it.
TEST_F(BatchLineLimits, AValueNoEngineCanRunIsRefusedWithItsFieldOrBlockedWithTheEnginesCheck) {
  const std::string longModel(60, 'M');
  struct Case {
    App app;
    int field;
    std::string value;
    bool refused;          // by the check before the run; otherwise rated and blocked
    std::string expected;  // the refusal's beginning, or the check code
    int line = 9;          // the data line changed (index from 0)
    std::vector<std::pair<int, std::string>> also = {};  // further fields of that line changed with it
  };
  // The condenser sample's lines by the way they give the duty (index from 0): 10 the capacity with
  // a velocity, 11 with a flow, 12 the outlet temperature with a velocity, 13 with a flow, 15 the
  // capacity with the outlet of 30 % ethylene glycol (code 14). The evaporator and heat-pump
  // samples' first line gives the capacity with the outlet; without it, the flow completes the duty.
  const std::vector<std::pair<int, std::string>> noOutlet{{4, "-999"}};
  const std::vector<std::pair<int, std::string>> glycolNoOutlet{{4, "-999"}, {14, "14"}, {15, "30"}};
  const Case cases[] = {
      // Condenser: dew temperature (10), subcooling (9), water inlet (3), model (0).
      {App::Condenser, 10, "500", false, "W5830"},
      {App::Condenser, 10, "-150", false, "W5015"},
      {App::Condenser, 9, "1000", true, "Line 10, field 9 (subcooling): 1000 K below the dew temperature"},
      {App::Condenser, 9, "200", true,
       "Line 10, field 9 (subcooling): 200 K below the dew temperature (field 10) 40 leaves the liquid below the "
       "saturation temperatures of R134a"},
      {App::Condenser, 9, "20", false, "W5022"},
      {App::Condenser, 3, "1e6", true, "Line 10, field 3 (secondary-fluid inlet temperature): 1e6 is outside"},
      {App::Condenser, 0, longModel, true, "Line 10, field 0 (model): \"MMMM"},
      // The mean temperature, from which the run searches the dew temperature before any rating.
      {App::Condenser, 11, "500", true,
       "Line 10, field 11 (mean condensing temperature): 500 is outside the saturation temperatures of R134a"},
      {App::Condenser, 11, "-150", true,
       "Line 10, field 11 (mean condensing temperature): -150 is outside the saturation temperatures of R134a"},
      // Evaporator: the same, and the condensing dew temperature of the liquid (8) and superheat (12).
      {App::Evaporator, 10, "500", false, "W5830"},
      {App::Evaporator, 10, "-150", false, "W5560"},
      {App::Evaporator, 9, "1000", true, "Line 10, field 9 (subcooling): 1000 K below the condensing dew"},
      {App::Evaporator, 8, "500", false, "W5830"},
      {App::Evaporator, 9, "200", true,
       "Line 10, field 9 (subcooling): 200 K below the condensing dew temperature of the liquid (field 8) 45 leaves "
       "the liquid below the saturation temperatures of R407C"},
      {App::Evaporator, 12, "1000", false, "W5565"},
      {App::Evaporator, 3, "1e6", true, "Line 10, field 3 (secondary-fluid inlet temperature): 1e6 is outside"},
      {App::Evaporator, 0, longModel, true, "Line 10, field 0 (model): \"MMMM"},
      {App::Evaporator, 11, "-150", true,
       "Line 10, field 11 (mean refrigerant temperature): -150 is outside the saturation temperatures of R407C"},
      // The secondary fluid's balance beyond the fluid's property data: a capacity far too large for
      // the velocity or flow, or a velocity or flow far too small for the capacity (W5836 above the
      // data, W5837 below), or a duty or flow beyond any number the rating computes with (W5838).
      {App::Condenser, 2, "1e9", false, "W5836", 10},
      {App::Condenser, 5, "0.0001", false, "W5836", 10},
      {App::Condenser, 5, "1e37", false, "W5838", 12},
      {App::Condenser, 2, "1e9", false, "W5836", 11},
      {App::Condenser, 6, "0.001", false, "W5836", 11},
      {App::Condenser, 6, "1e38", false, "W5838", 13},
      {App::Condenser, 2, "1e9", false, "W5836", 15, {{4, "-999"}, {5, "2.2"}}},
      {App::Condenser, 6, "0.001", false, "W5836", 15, noOutlet},
      {App::Condenser, 2, "1e36", true, "Line 10, field 2 (capacity): 1e36 is too large"},
      {App::Evaporator, 6, "0.001", false, "W5837", 9, noOutlet},
      {App::Evaporator, 2, "1e9", false, "W5837", 9, {{4, "-999"}, {6, "10"}}},
      // Cooled from 12 to -7.9 degC: the mean temperature within the data, the outlet below them.
      {App::Evaporator, 2, "233", false, "W5837", 9, {{4, "-999"}, {6, "10"}}},
      {App::Evaporator, 6, "1e38", false, "W5838", 9, {{2, "-999"}}},
      {App::Evaporator, 6, "0.001", false, "W5837", 9, glycolNoOutlet},
      {App::Evaporator, 2, "1e36", true, "Line 10, field 2 (capacity): 1e36 is too large"},
      // Heat pump.
      {App::HeatPump, 10, "500", false, "W5830"},
      {App::HeatPump, 10, "-150", false, "W5015"},
      {App::HeatPump, 9, "1000", true, "Line 10, field 9 (subcooling): 1000 K below the dew temperature"},
      {App::HeatPump, 9, "200", true,
       "Line 10, field 9 (subcooling): 200 K below the dew temperature (field 10) 50 leaves the liquid below the "
       "saturation temperatures of R407C"},
      {App::HeatPump, 3, "1e6", true, "Line 10, field 3 (secondary-fluid inlet temperature): 1e6 is outside"},
      {App::HeatPump, 0, longModel, true, "Line 10, field 0 (model): \"MMMM"},
      {App::HeatPump, 11, "500", true,
       "Line 10, field 11 (mean refrigerant temperature): 500 is outside the saturation temperatures of R407C"},
      {App::HeatPump, 6, "0.001", false, "W5836", 9, noOutlet},
      {App::HeatPump, 2, "1e9", false, "W5836", 9, {{4, "-999"}, {6, "10"}}},
      {App::HeatPump, 6, "1e38", false, "W5838", 9, {{2, "-999"}}},
      {App::HeatPump, 6, "0.001", false, "W5836", 9, glycolNoOutlet},
      // A capacity or a flow smaller than the run takes: refused with the limit, the value as typed.
      {App::Condenser, 2, "1e-30", true, "Line 10, field 2 (capacity): 1e-30 is below 0.005, the smallest capacity"},
      {App::Evaporator, 2, "1e-30", true, "Line 10, field 2 (capacity): 1e-30 is below 0.005, the smallest capacity"},
      {App::HeatPump, 2, "1e-30", true, "Line 10, field 2 (capacity): 1e-30 is below 0.005, the smallest capacity"},
      {App::Condenser, 6, "1e-6", true, "Line 12, field 6 (secondary-fluid flow): 1e-6 is below 0.0005, the smallest "
                                        "flow a line rates: the run takes the flow to three decimals (m3/h), and 1e-6 "
                                        "gives 0.000", 11},
      {App::Evaporator, 6, "1e-6", true, "Line 10, field 6 (secondary-fluid flow): 1e-6 is below 0.0005", 9, noOutlet},
      {App::HeatPump, 6, "1e-6", true, "Line 10, field 6 (secondary-fluid flow): 1e-6 is below 0.0005", 9,
       {{2, "-999"}}},
      // A duty of a few watts, or a flow of 0.001 m3/h, on a shell made for a hundred kilowatts: the
      // rating ends in the engine's own check ("W": any of its codes), in the heat pump as in the others.
      {App::Condenser, 2, "0.01", false, "W", 9},
      {App::Evaporator, 2, "0.01", false, "W", 9},
      {App::HeatPump, 2, "0.01", false, "W", 9},
      {App::Evaporator, 6, "0.001", false, "W", 9, {{2, "-999"}}},
      {App::HeatPump, 6, "0.001", false, "W", 9, {{2, "-999"}}},
      // A negative subcooling: blocked by each application's check of its entered temperatures.
      {App::Condenser, 9, "-5", false, "W5009"},
      {App::Evaporator, 9, "-5", false, "W5562"},
      {App::HeatPump, 9, "-5", false, "W5562"},
  };
  // The result lines of each application's unchanged sample, in each mode.
  std::map<std::pair<App, bool>, std::vector<std::string>> unchanged;
  const auto resultLines = [](const std::string& file) { return trelm::SplitText(file, "\r\n"); };
  for (const Case& c : cases) for (bool fitting : {false, true}) {
    if (c.refused && fitting) continue;  // refused before any mode counts
    SCOPED_TRACE(std::to_string(static_cast<int>(c.app)) + " field " + std::to_string(c.field) + " = " +
                 c.value.substr(0, 10) + (fitting ? ", fitting" : ", rating"));
    Open(c.app);
    std::vector<std::string> lines = SampleLines();
    if (!c.refused && !unchanged.count({c.app, fitting})) {
      const fs::path out = Choose(lines);
      Rate(fitting);
      ASSERT_TRUE(fs::exists(out)) << form->txtReport.Text();
      unchanged[{c.app, fitting}] = resultLines(ReadAll(out));
    }
    lines[c.line] = WithField(lines[c.line], c.field, c.value);
    for (const auto& [field, value] : c.also) lines[c.line] = WithField(lines[c.line], field, value);
    const fs::path out = Choose(lines);
    Rate(fitting);
    const std::string report = form->txtReport.Text();
    ExpectNoInternalText(report, "report");
    ExpectNoInternalText(Messages(), "messages");
    if (c.refused) {
      EXPECT_EQ(report.rfind("The input file cannot be rated", 0), 0u) << report;
      EXPECT_NE(report.find(c.expected), std::string::npos) << report;
      EXPECT_FALSE(fs::exists(out)) << "nothing written";
      continue;
    }
    // Rated: the line's models carry the check; the other lines are rated as ever.
    const std::string code = c.expected == "W" ? "[W" : "[" + c.expected + "]";
    EXPECT_EQ(Messages(), "") << "no message box";
    EXPECT_NE(report.find(code), std::string::npos) << report;
    ASSERT_TRUE(fs::exists(out));
    const std::string file = ReadAll(out);
    ExpectNoInternalText(file, "result file");
    const std::string model = trelm::SplitText(lines[c.line], ",")[0];
    const size_t row = file.find("\r\n" + model + ",");
    ASSERT_NE(row, std::string::npos) << file.substr(0, 3000);
    const std::string resultLine = file.substr(row + 2, file.find("\r\n", row + 2) - row - 2);
    EXPECT_NE(resultLine.find(code), std::string::npos) << resultLine;
    ASSERT_TRUE(form->Results.IsAllocated());
    EXPECT_GE(form->Results.UBound(), 1) << "the other lines rated";
    // Every other line rated as in the unchanged sample: the result lines differ only where the
    // changed line's model carries the check.
    const std::vector<std::string> before = unchanged[{c.app, fitting}], after = resultLines(file);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (size_t k = 0; k < after.size(); ++k) {
      if (after[k] == before[k]) continue;
      ++changed;
      EXPECT_EQ(after[k].rfind(model + ",", 0), 0u) << after[k];
      EXPECT_NE(after[k].find(code), std::string::npos) << after[k];
    }
    EXPECT_GE(changed, 1);
  }
}

// A name longer than the catalogue's names in a header line, and the longest model name that
// still passes to the catalogue's query.
TEST_F(BatchLineLimits, ANameLongerThanTheCatalogueHoldsIsRefusedBeforeTheQuery) {
  Open(App::Condenser);
  std::vector<std::string> lines = SampleLines();
  lines[0] = "Series," + std::string(51, 'S');
  Choose(lines);
  Rate();
  EXPECT_EQ(form->txtReport.Text(),
            "The input file cannot be rated; nothing has been calculated or written:\r\nLine 1, field 1: \"" +
                std::string(40, 'S') + "...\" (51 characters) is longer than 50 characters, the longest name the "
                                       "catalogue holds");
  // The file's summary shows a long value by its beginning too.
  lines[0] = "Series," + std::string(1 << 20, 'S');
  Choose(lines);
  EXPECT_NE(form->txtGen.Text().find("Series: " + std::string(40, 'S') + "... (1048576 characters)\r\n"),
            std::string::npos);
  EXPECT_LT(form->txtGen.Text().size(), 1000u);
  lines = SampleLines();
  lines[9] = WithField(lines[9], 0, std::string(50, 'M'));
  Choose(lines);
  Rate();
  const std::string report = form->txtReport.Text();
  EXPECT_NE(report.find("Line 10: no model of the series TQ (2P, CU) matches \"" + std::string(40, 'M') +
                        "...\" (50 characters)"),
            std::string::npos)
      << report;
  ExpectNoInternalText(report + Messages(), "report");
}

// Empty lines and lines of blanks among the data lines, and at the end: skipped, the other lines
// rated as without them, and a later line named by its own number in the file.
TEST_F(BatchLineLimits, BlankLinesAreSkippedAndLaterLinesKeepTheirNumbers) {
  for (App app : {App::Condenser, App::Evaporator}) {
    SCOPED_TRACE(static_cast<int>(app));
    Open(app);
    const std::vector<std::string> plain = SampleLines();
    const fs::path out = Choose(plain);
    Rate();
    ASSERT_TRUE(fs::exists(out)) << form->txtReport.Text();
    const std::string expected = ReadAll(out);
    const std::string expectedReport = form->txtReport.Text();

    std::vector<std::string> blank = plain;
    blank.insert(blank.begin() + 11, "");
    blank.insert(blank.begin() + 13, "   \t ");
    blank.push_back("");
    blank.push_back(" ");
    Choose(blank);
    Rate();
    ASSERT_TRUE(fs::exists(out)) << form->txtReport.Text();
    EXPECT_EQ(Messages(), "");
    // The result lines are those of the file without blank lines; the header the file's own.
    EXPECT_EQ(ReadAll(out), expected);
    EXPECT_EQ(form->txtReport.Text(), expectedReport);

    // A bad line after the blank ones is named by its line in the file.
    blank[14] = WithField(blank[14], 2, "x");
    Choose(blank);
    Rate();
    EXPECT_EQ(form->txtReport.Text(),
              "The input file cannot be rated; nothing has been calculated or written:\r\nLine 15, field 2 (capacity): "
              "\"x\" is not a number");
    // A line that is not blank but holds no data is refused as before.
    blank[14] = plain[12];
    blank[11] = " x ";
    Choose(blank);
    Rate();
    EXPECT_NE(form->txtReport.Text().find("Line 12: 1 field, a data line has"), std::string::npos)
        << form->txtReport.Text();
  }
}

// The file is read and checked as it stands when Calculate is pressed, not as it was chosen: a file
// refused when chosen and mended since rates as mended; a file good when chosen and damaged since is
// refused or blocked as damaged; one deleted, or replaced by a link to nothing, is named with what
// to do. Whatever is rated, the result file beside the input is that of the input as it stands:
// its header lines are the file's now (a free header line changed since the choice shows it), and
// every result line is the one the file gets chosen afresh.
TEST_F(BatchLineLimits, AFileIsRatedAsItStandsWhenTheRunStarts) {
  struct Change {
    const char* what;
    int field;            // of the first data line; -1: the file is deleted, -2: replaced by a link to nothing
    std::string value;
    std::string outcome;  // the refusal's text, or the check code on the changed line ("": rates as the file)
    bool refused = false;
  };
  const Change changes[] = {
      {"dew temperature 500", 10, "500", "W5830"},
      {"dew temperature -150", 10, "-150", "W5015"},
      {"subcooling 1000 K", 9, "1000", "Line 10, field 9 (subcooling): 1000 K below", true},
      {"capacity not a number", 2, "x", "Line 10, field 2 (capacity): \"x\" is not a number", true},
      {"deleted", -1, "", "cannot be found: it may have been moved, renamed or deleted", true},
      {"a link to nothing", -2, "", "cannot be found (it is a link to ", true},
  };
  for (App app : {App::Condenser, App::Evaporator, App::HeatPump}) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::to_string(static_cast<int>(app)) + ": " + c.what);
      Open(app);
      const std::vector<std::string> good = SampleLines();
      std::vector<std::string> damaged = good;
      if (c.field >= 0) {
        damaged[9] = WithField(damaged[9], c.field, c.value);
        if (app == App::Evaporator && c.what == std::string("dew temperature -150")) continue;  // W5560, below
      }
      damaged[6] = "Free,changed after the choice";
      const fs::path input = root / "case_IN.csv";
      const auto write = [&](const std::vector<std::string>& lines) {
        fs::remove(input);
        std::ofstream o(input, std::ios::binary);
        for (const std::string& l : lines) o << l << "\r\n";
      };
      // What the damaged file gets when it is chosen afresh (nothing for a file that is not there).
      std::string expectedFile;
      if (c.field >= 0 && !c.refused) {
        const fs::path out = Choose(damaged);
        Rate();
        ASSERT_TRUE(fs::exists(out)) << form->txtReport.Text();
        expectedFile = ReadAll(out);
      }
      // Case B: chosen while good, damaged on disk, then Calculate.
      const fs::path out = Choose(good);
      if (c.field >= 0) write(damaged);
      else if (c.field == -1) fs::remove(input);
      else {
        fs::remove(input);
        fs::create_symlink(root / "gone_IN.csv", input);
      }
      Rate();
      const std::string report = form->txtReport.Text();
      ExpectNoInternalText(report + Messages(), "report");
      if (c.refused) {
        EXPECT_EQ(report.rfind("The input file cannot be rated; nothing has been calculated or written:", 0), 0u)
            << report;
        EXPECT_NE(report.find(c.outcome), std::string::npos) << report;
        EXPECT_FALSE(fs::exists(out)) << "no result file beside an input it does not belong to";
        EXPECT_EQ(form->txtGen.Text().rfind("Input file: " + input.string() + "\r\nSeries: ", 0), 0u)
            << form->txtGen.Text();
      } else {
        ASSERT_TRUE(fs::exists(out)) << report;
        const std::string file = ReadAll(out);
        EXPECT_EQ(file, expectedFile) << "the result file of the file as it stands";
        EXPECT_NE(file.find("\r\nFree,changed after the choice\r\n"), std::string::npos);
        EXPECT_NE(report.find("[" + c.outcome + "]"), std::string::npos) << report;
      }
      // Case A: the file mended (put back) since, and Calculate again: rated as the good file.
      fs::remove(input);
      write(good);
      Rate();
      ASSERT_TRUE(fs::exists(out)) << form->txtReport.Text();
      const std::string mended = ReadAll(out);
      const fs::path fresh = Choose(good);
      Rate();
      ASSERT_TRUE(fs::exists(fresh));
      EXPECT_EQ(mended, ReadAll(fresh)) << "rated as the mended file chosen afresh";
      EXPECT_NE(form->txtGen.Text().find("Input file: " + input.string()), std::string::npos);
    }
  }
}

// A link to nothing chosen as input is named with its target and what to do, and no file stays
// chosen; a file whose data lines are all blank says it holds no data line at Calculate.
TEST_F(BatchLineLimits, AChosenFileThatGivesNothingToRateSaysWhy) {
  for (App app : {App::Condenser, App::Evaporator, App::HeatPump}) {
    SCOPED_TRACE(static_cast<int>(app));
    Open(app);
    const fs::path link = root / "link_IN.csv";
    fs::remove(link);
    fs::create_symlink(root / "nowhere_IN.csv", link);
    presenter->Messages.clear();
    form->ChooseInputFile(link.string());
    EXPECT_EQ(Messages(), "The input file " + link.string() + " cannot be found (it is a link to " +
                              (root / "nowhere_IN.csv").string() +
                              ", which leads to no file): it may have been moved, renamed or deleted. Choose the "
                              "batch file (*_IN.csv) again where it is now. Nothing has been read.\n");
    EXPECT_EQ(form->InputFilePath, "");
    fs::remove(link);

    std::vector<std::string> blank = SampleLines();
    blank.resize(trelm::kBatchHeaderLines);
    for (const char* l : {"", "  ", "\t", ""}) blank.push_back(l);
    const fs::path out = Choose(blank);
    Rate();
    EXPECT_EQ(form->txtReport.Text(),
              "The input file cannot be rated; nothing has been calculated or written:\r\nThe file holds no data "
              "line: lines 10 to 13 after its 9 header lines are blank (a blank line is no duty). Add one line per "
              "duty point after line 9, or choose another batch file.");
    EXPECT_FALSE(fs::exists(out));
  }
}

// A pipe chosen as input file would hold the window until something writes to it: it is refused
// without being opened, and no file stays chosen; a regular file chosen after it is read.
TEST_F(BatchLineLimits, APipeChosenAsInputIsRefusedWithoutBeingOpened) {
  for (App app : {App::Condenser, App::Evaporator}) {
    SCOPED_TRACE(static_cast<int>(app));
    Open(app);
    const fs::path fifo = root / "pipe_IN.csv";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    presenter->Messages.clear();
    form->ChooseInputFile(fifo.string());
    EXPECT_EQ(Messages(), "The input file " + fifo.string() +
                              " is not a regular file (it is a folder, a pipe or a device): choose a batch file "
                              "(*_IN.csv). Nothing has been read.\n");
    EXPECT_EQ(form->InputFilePath, "");
    EXPECT_EQ(form->txtFileOut.Text(), "");
    Choose(SampleLines());
    EXPECT_EQ(form->InputLines.size(), SampleLines().size());
  }
}

}  // namespace
