// The condenser batch form on the assembled program folder: opened from the main window's menu in
// R&D mode, a sample file picked in the scripted file dialog, runs of the real engine in the three
// modes, the result file read back and checked as physics and against the catalogue it was made
// from, bad files and paths refused without a file written, and the same file and messages for one
// thread and for many.
#include <gtest/gtest.h>

#include <QWidget>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FCondNerio.h"
#include "FContainer.h"
#include "FSaveOpen.h"
#include "ProgramSessionSupport.h"
#include "db/db.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mBatchFile.h"
#include "mCondenserBatch.h"
#include "mGenericUtility.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/filewrite.h"

namespace {

namespace fs = std::filesystem;
namespace out = pelna::CondRatingOut;
using trelm::FCondNerio;
using trelm::ProgramGlobals;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The result file as lines (CR LF), and the case lines split into fields (numbered from 1 as the
// file's columns are counted: field n is element n - 1).
struct ResultFile {
  std::vector<std::string> lines;
  std::vector<std::vector<std::string>> cases;
  double Number(size_t row, int field) const { return std::stod(cases.at(row).at(field - 1)); }
};
ResultFile ReadResult(const fs::path& p) {
  ResultFile r;
  const std::string text = ReadAll(p);
  size_t start = 0;
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    r.lines.push_back(text.substr(start, at - start));
  for (size_t k = 10; k < r.lines.size() && !r.lines[k].empty(); ++k) r.cases.push_back(trelm::SplitText(r.lines[k], ","));
  return r;
}

class FCondNerioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!condtest::ProgramFolderAssembled(program)) GTEST_SKIP() << "the program folder is not assembled";
    // One folder for every test of the process: the engine library, loaded once, finds its
    // property component and math library beside the path it was first loaded from, so that path
    // must stay valid for the engines the runs' worker threads create later.
    root = fs::temp_directory_path() / ("trelm_fcondnerio_" + std::to_string(::getpid()));
    ASSERT_TRUE(condtest::StartProgramSession(program, root));
    ProgramGlobals.RDVersion = true;
    samples = root / "jobs" / "c_cat";
    fs::create_directories(samples);
    for (const char* f : {"MJX_2P_fit_IN.csv", "TQ_2P_rating_IN.csv"}) fs::copy_file(fs::path(TRELM_BATCH_SAMPLES) / f, samples / f);
    setenv("TRELM_BATCH_THREADS", "4", 1);
  }
  void TearDown() override {
    unsetenv("TRELM_BATCH_THREADS");
    if (form && form->IsLoaded()) form->UnloadSilently();
    form.reset();
    if (main) main->UnloadSilently();
    trelm::FContainer::Instance().reset();
    condtest::EndProgramSession(root);
  }

  // The form as the user opens it: the main window's condenser entry "Ca&talogue".
  FCondNerio& OpenFromMenu() {
    main = std::make_shared<trelm::FContainer>();
    trelm::FContainer::Instance() = main;
    main->Load();
    trelm::AttachBatchForms(*main);
    EXPECT_TRUE(main->mnuApplicationNerioCalculation.Visible());
    main->mnuApplicationNerioCalculation.DoClick();
    form = std::dynamic_pointer_cast<FCondNerio>(forms::FindLoadedForm("FCondNerio"));
    EXPECT_TRUE(form);
    return *form;
  }
  // "Select input file", then a click on the listed file and OK in the file dialog.
  void Pick(FCondNerio& f, const std::string& name) {
    forms::SetModalHook([&](forms::Form& dialog) {
      auto& d = static_cast<trelm::FSaveOpen&>(dialog);
      for (vb::Integer i = 0; i < d.filList.ListCount(); ++i)
        if (d.filList.List(i) == name) d.filList.SetListIndex(i);
      d.filList.DblClick();
      d.CmdOK.DoClick();
    });
    f.cmdSelect.DoClick();
    forms::SetModalHook(nullptr);
  }
  enum class Mode { Fitting, Rating, Match };
  void Calculate(FCondNerio& f, Mode mode, const char* threads = "4") {
    setenv("TRELM_BATCH_THREADS", threads, 1);
    if (mode == Mode::Fitting) f.optCalculate.SetValue(true);
    else {
      f.optInclude.SetValue(true);
      (mode == Mode::Match ? f.optMatchInp : f.optRating).SetValue(true);
    }
    f.cmdCalculate.DoClick();
  }
  // A copy of a sample with its data lines changed.
  fs::path Variant(const std::string& sample, const std::string& name,
                   const std::function<std::string(const std::string&)>& change) {
    const std::vector<std::string> lines = trelm::ReadBatchInputFile(samples / sample).Lines;
    std::ofstream o(samples / name, std::ios::binary);
    for (size_t k = 0; k < lines.size(); ++k) o << (k >= 9 ? change(lines[k]) : lines[k]) << "\r\n";
    return samples / name;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> m;
    for (const auto& s : presenter->Messages) m.push_back(s.Prompt);
    return m;
  }

  forms::ScriptedPresenter::Scope presenter;
  fs::path root, samples;
  std::shared_ptr<trelm::FContainer> main;
  std::shared_ptr<FCondNerio> form;
};

std::string WithField(const std::string& line, int index, const std::string& value) {
  std::vector<std::string> fields = trelm::SplitText(line, ",");
  fields.at(index) = value;
  std::string joined;
  for (size_t k = 0; k < fields.size(); ++k) joined += (k ? "," : "") + fields[k];
  return joined;
}
std::string ScaledField(const std::string& line, int index, double factor) {
  std::ostringstream s;
  s.precision(9);
  s << std::stod(trelm::SplitText(line, ",").at(index)) * factor;
  return WithField(line, index, s.str());
}

TEST_F(FCondNerioTest, TheMenuOpensTheFormAndADoubleClickedFileIsChosen) {
  FCondNerio& f = OpenFromMenu();
  EXPECT_EQ(f.Caption(), "Condenser: catalogue performance calculations");
  EXPECT_TRUE(f.optCalculate.Value());
  EXPECT_FALSE(f.frmOCFOptions.Visible());
  EXPECT_EQ(f.txtTolQ.Text(), "0.1");
  Pick(f, "MJX_2P_fit_IN.csv");
  EXPECT_EQ(f.InputFilePath, (samples / "MJX_2P_fit_IN.csv").string());
  EXPECT_EQ(f.txtFileOut.Text(), (samples / "MJX_2P_fit_OUT.csv").string());
  EXPECT_EQ(f.InputLines.size(), 33u);
  EXPECT_EQ(f.txtGen.Text(), "Input file: " + f.InputFilePath +
                                 "\r\nSeries: MJX\r\nConfiguration: 2P\r\nTube material: CU\r\n"
                                 "Suph treated: 1   Subc treated: 1   Phys Prop recalculation: 0  (0=No/1=Yes)\r\n");

  struct Case {
    forms::TextBox* box;
    const char* text;
    bool accepted;
    const char* message;
  };
  const Case cases[] = {{&f.txtTolQ, "0.05", true, nullptr},
                        {&f.txtTolQ, "0.049", false, "Input value must be higher than or equal to "},
                        {&f.txtTolQ, "5.0001", true, nullptr},
                        {&f.txtTolQ, "5.001", false, "Input value must be lower than or equal to "},
                        {&f.txtTolDP, "0.01", true, nullptr},
                        {&f.txtTolDP, "5", true, nullptr},
                        {&f.txtTolDP, "", true, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    presenter->Messages.clear();
    c.box->SetText(c.text);
    bool cancel = false;
    c.box->Validate(cancel);
    EXPECT_EQ(cancel, !c.accepted);
    // The bound follows the message in the program's display format ("5.00E-02", "5.00").
    if (c.message) {
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_EQ(Messages()[0].rfind(c.message, 0), 0u) << Messages()[0];
      EXPECT_EQ(std::stod(Messages()[0].substr(std::string(c.message).size())), c.text[0] == '0' ? 0.05 : 5.0);
    }
    else EXPECT_TRUE(Messages().empty());
  }
  f.optInclude.SetValue(true);
  EXPECT_EQ(f.txtTolQ.Text(), "");
  EXPECT_FALSE(f.txtTolDP.Enabled());
  EXPECT_TRUE(f.frmOCFOptions.Visible());
  EXPECT_TRUE(f.optRating.Value());
  f.optCalculate.SetValue(true);
  EXPECT_EQ(f.txtTolQ.Text(), "0.1");
  EXPECT_EQ(f.txtTolDP.Text(), "0.1");
}

// The sample's catalogue values were made with the factors 1.05 and 0.92: the fit finds them again.
TEST_F(FCondNerioTest, TheFitFindsTheFactorsTheCatalogueWasMadeWith) {
  FCondNerio& f = OpenFromMenu();
  Pick(f, "MJX_2P_fit_IN.csv");
  Calculate(f, Mode::Fitting);
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  const ResultFile r = ReadResult(samples / "MJX_2P_fit_OUT.csv");
  ASSERT_EQ(r.cases.size(), 24u) << f.txtReport.Text();
  ASSERT_EQ(r.lines.size(), 1 + 9 + 24 + 3u);
  EXPECT_EQ(r.lines[0], ProgramGlobals.PgmName + " " + ProgramGlobals.PgmVersion + " - " + ProgramGlobals.PgmDate);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(r.lines[1 + k], f.InputLines[k]);
  EXPECT_EQ(r.lines[34], "");
  EXPECT_EQ(r.lines[35], "Tolerance on capacity (%) = 0.1");
  EXPECT_EQ(r.lines[36], "Tolerance on brine DP (%) = 0.1");
  for (size_t k = 0; k < r.cases.size(); ++k) {
    SCOPED_TRACE(r.cases[k][0] + " line " + std::to_string(k + 10));
    EXPECT_EQ(r.cases[k][0], trelm::SplitText(f.InputLines[9 + k], ",")[0]) << "one result per line, in order";
    EXPECT_NEAR(r.Number(k, 48), 1.05, 1.05 * 0.002);
    EXPECT_NEAR(r.Number(k, 49), 0.92, 0.92 * 0.002);
    EXPECT_LE(std::abs(r.Number(k, 51)), 0.1);
    EXPECT_LE(std::abs(r.Number(k, 53)), 0.1);
    EXPECT_NEAR(r.Number(k, 8), std::stod(trelm::SplitText(f.InputLines[9 + k], ",")[7]), 0.0005)
        << "its own catalogue DP";
    // The first rating, with factors of 1: less capacity than the catalogue, more pressure drop.
    EXPECT_LT(r.Number(k, 40), 0);
    EXPECT_LT(r.Number(k, 39), r.Number(k, 50));
    EXPECT_GT(r.Number(k, 42), 0);
    EXPECT_GT(r.Number(k, 44), 0);
    EXPECT_GT(r.Number(k, 45), -300);
  }
  // Every fit agreed: the report speaks of no convergence problem, and names a model with a warning
  // by that warning.
  const std::string report = f.txtReport.Text();
  EXPECT_EQ(report.rfind("Calculation Report:\r\n", 0), 0u);
  EXPECT_EQ(report.find("convergence"), std::string::npos) << report;
  for (int k = 0; k <= f.Results.UBound(); ++k)
    if (f.Results(k).ErrLevel == 0) {
      EXPECT_NE(report.find(f.Results(k).Model + " - Warning (iErrLevel=0): " + trelm::FirstMessage(f.Results(k))),
                std::string::npos)
          << report;
    }
}

// A fit whose tolerances no rating meets: its 22 passes end without agreement, which the record,
// the result line and the report say.
TEST_F(FCondNerioTest, AFitThatDoesNotAgreeSaysSo) {
  FCondNerio& f = OpenFromMenu();
  Pick(f, "MJX_2P_fit_IN.csv");
  f.optCalculate.SetValue(true);
  f.txtTolQ.SetText("0");
  f.txtTolDP.SetText("0");
  f.cmdCalculate.DoClick();
  const ResultFile r = ReadResult(samples / "MJX_2P_fit_OUT.csv");
  ASSERT_EQ(r.cases.size(), 24u) << f.txtReport.Text();
  int disagreeing = 0;
  for (size_t k = 0; k < r.cases.size(); ++k) {
    const trelm::ModelResult& result = f.Results(static_cast<int>(k));
    if (trelm::FirstMessage(result).find("did not reach its tolerances within 22 passes") == std::string::npos) continue;
    ++disagreeing;
    EXPECT_EQ(result.ErrLevel, 0);
    EXPECT_EQ(r.Number(k, 17), 0);
    EXPECT_NE(r.lines[10 + k].find(",Possible convergence problems, check this model"), std::string::npos);
    EXPECT_NE(f.txtReport.Text().find(result.Model + " - Warning (iErrLevel=0): Possible convergence problems"),
              std::string::npos);
  }
  EXPECT_GT(disagreeing, 0) << f.txtReport.Text();
}

TEST_F(FCondNerioTest, TheFittedFactorsFollowTheCatalogue) {
  FCondNerio& f = OpenFromMenu();
  const auto fitted = [&](const std::string& name) {
    Pick(f, name);
    Calculate(f, Mode::Fitting);
    return ReadResult(samples / (name.substr(0, name.size() - 7) + "_OUT.csv"));
  };
  const ResultFile base = fitted("MJX_2P_fit_IN.csv");
  Variant("MJX_2P_fit_IN.csv", "dp2_IN.csv", [](const std::string& l) { return ScaledField(l, 7, 2.0); });
  Variant("MJX_2P_fit_IN.csv", "q5_IN.csv", [](const std::string& l) { return ScaledField(l, 2, 1.05); });
  const ResultFile dp2 = fitted("dp2_IN.csv"), q5 = fitted("q5_IN.csv");
  ASSERT_EQ(dp2.cases.size(), base.cases.size());
  ASSERT_EQ(q5.cases.size(), base.cases.size());
  for (size_t k = 0; k < base.cases.size(); ++k) {
    SCOPED_TRACE(base.cases[k][0]);
    EXPECT_NEAR(dp2.Number(k, 49), 2 * base.Number(k, 49), 2 * base.Number(k, 49) * 0.003);
    EXPECT_NEAR(dp2.Number(k, 48), base.Number(k, 48), 0.003) << "the capacity factor does not move";
    EXPECT_GT(q5.Number(k, 48), base.Number(k, 48) * 1.03);
  }
}

// A rating of the duty cases: the secondary fluid's balance closes and the temperatures are ordered.
TEST_F(FCondNerioTest, ARatingRunClosesTheWaterSideOfEveryLine) {
  FCondNerio& f = OpenFromMenu();
  Pick(f, "TQ_2P_rating_IN.csv");
  Calculate(f, Mode::Rating);
  const ResultFile r = ReadResult(samples / "TQ_2P_rating_OUT.csv");
  ASSERT_GE(r.cases.size(), 8u) << f.txtReport.Text();
  ASSERT_EQ(static_cast<size_t>(f.Results.UBound() + 1), r.cases.size());
  EXPECT_NE(f.txtReport.Text().find("TQ16-9 - [W5549]"), std::string::npos) << "a stopped model is reported";
  // Every number is one a user can read: nothing not computed is written as a number, and every
  // model, the stopped ones too, echoes the inputs of its own line in their own fields (the first
  // seven lines name one model each, the last one every model of the series).
  for (size_t k = 0; k < r.cases.size(); ++k) {
    SCOPED_TRACE(r.lines[10 + k]);
    EXPECT_EQ(r.lines[10 + k].find("E+3"), std::string::npos);
    EXPECT_EQ(r.lines[10 + k].find("-1000000000"), std::string::npos);
    const std::vector<std::string> in = trelm::SplitText(f.InputLines[k < 7 ? 9 + k : 16], ",");
    namespace F = trelm::CondBatchField;
    const auto two = [](const std::string& v) { return vb::Format(std::stod(v), "0.00"); };
    EXPECT_EQ(r.cases[k][1], in[F::RefCode]);
    EXPECT_EQ(r.cases[k][3], two(in[F::BrineIn]));
    EXPECT_EQ(r.cases[k][8], two(in[F::VapourIn]));
    EXPECT_EQ(r.cases[k][9], two(in[F::Subcooling]));
    if (in[F::MeanTemp] == "-999") {
      EXPECT_EQ(r.cases[k][10], two(in[F::DewTemp]));
    }
    EXPECT_EQ(r.cases[k][12], vb::Format(std::stod(in[F::RefFouling]), "0.000000"));
    EXPECT_EQ(r.cases[k][13], in[F::BrineCode]);
    EXPECT_EQ(r.cases[k][14], std::stod(in[F::BrineConc]) == -999 ? "" : in[F::BrineConc]);
    EXPECT_EQ(r.cases[k][15], vb::Format(std::stod(in[F::BrineFouling]), "0.000000"));
  }
  for (size_t k = 0; k < r.cases.size(); ++k) {
    SCOPED_TRACE(r.cases[k][0] + " " + r.cases[k][1]);
    // The named models are rated; of the whole series (the last line) those the rating's checks
    // stopped keep what was not computed, and are reported.
    if (k >= 7 && r.Number(k, 17) >= 1) continue;
    EXPECT_LE(r.Number(k, 17), 0);
    const auto& o = f.Results(static_cast<int>(k)).Out;
    const double q = r.Number(k, 3), flow = r.Number(k, 7) / 3600, tin = r.Number(k, 4), tout = r.Number(k, 5);
    EXPECT_NEAR(q * 1000, flow * o(out::wDensity) * o(out::wCp) * (tout - tin), q * 1000 * 0.005);
    EXPECT_LT(tin, tout);
    EXPECT_LT(tout, r.Number(k, 11));
    EXPECT_NEAR(r.Number(k, 48), o(out::InCorrFactorQ), 5e-5) << "the database factors";
    EXPECT_EQ(r.cases[k][39], "") << "no first rating outside the fit";
  }
}

TEST_F(FCondNerioTest, MatchingScalesDutyAndFlowTogetherUntilTheMarginIsWithinTolerance) {
  FCondNerio& f = OpenFromMenu();
  Pick(f, "TQ_2P_rating_IN.csv");
  Calculate(f, Mode::Rating);
  const ResultFile rating = ReadResult(samples / "TQ_2P_rating_OUT.csv");
  Calculate(f, Mode::Match);
  const ResultFile match = ReadResult(samples / "TQ_2P_rating_OUT.csv");
  ASSERT_EQ(match.cases.size(), rating.cases.size());
  int matched = 0;
  for (size_t k = 0; k < match.cases.size(); ++k) {
    SCOPED_TRACE(match.cases[k][0]);
    if (match.Number(k, 17) >= 1) continue;  // stopped by a check of the rating
    const double ratio = match.Number(k, 3) / match.Number(k, 7), ratio0 = rating.Number(k, 3) / rating.Number(k, 7);
    EXPECT_NEAR(ratio, ratio0, ratio0 * 0.005) << "duty and flow scaled together";
    if (std::abs(match.Number(k, 51)) > 0.1) {
      EXPECT_GE(match.Number(k, 6), 0.99 * f.Results(static_cast<int>(k)).Out(out::wVelTubeMatch))
          << "only a model held at its velocity limit misses the tolerance";
      continue;
    }
    ++matched;
  }
  EXPECT_GT(matched, 4);
}

TEST_F(FCondNerioTest, OneThreadAndManyGiveTheSameFileReportAndMessages) {
  FCondNerio& f = OpenFromMenu();
  // With the user's decimal comma: the result lines written on the workers have points as well.
  struct UserComma {
    char before = vb::DecimalSeparator();
    UserComma() { vb::SetDecimalSeparator(','); }
    ~UserComma() { vb::SetDecimalSeparator(before); }
  } comma;
  // Four lines that fit every model of the series: a run long enough that its result lines are
  // formatted on several threads.
  {
    std::vector<std::string> lines = trelm::ReadBatchInputFile(samples / "MJX_2P_fit_IN.csv").Lines;
    lines.resize(9 + 4);
    std::ofstream o(samples / "MJX_all_IN.csv", std::ios::binary);
    for (size_t k = 0; k < lines.size(); ++k)
      o << (k >= 9 ? WithField(lines[k], trelm::CondBatchField::Model, "0") : lines[k]) << "\r\n";
  }
  for (const char* sample : {"MJX_2P_fit_IN.csv", "TQ_2P_rating_IN.csv", "MJX_all_IN.csv"}) {
    SCOPED_TRACE(sample);
    const std::string name(sample);
    const fs::path output = samples / (name.substr(0, name.size() - 7) + "_OUT.csv");
    Pick(f, sample);
    std::vector<std::string> files, reports;
    std::vector<std::vector<std::string>> messages;
    for (const char* threads : {"1", "8", "3"}) {
      presenter->Messages.clear();
      Calculate(f, name[0] == 'M' ? Mode::Fitting : Mode::Match, threads);
      if (name == "MJX_all_IN.csv") {
        EXPECT_EQ(f.Results.UBound(), 47) << "four lines of twelve models";
      }
      files.push_back(ReadAll(output));
      reports.push_back(f.txtReport.Text());
      messages.push_back(Messages());
      // The report, added to the box as the models were merged, is the one the results give.
      std::string body;
      for (int k = 0; k <= f.Results.UBound(); ++k)
        if (const auto line = trelm::BatchReportLine(f.Results(k), trelm::kBatchWarningLead)) body += *line;
      EXPECT_EQ(reports.back(), "Calculation Report:\r\n" + (body.empty() ? "0 errors - 0 warnings" : body));
    }
    EXPECT_FALSE(files[0].empty());
    EXPECT_NE(files[0].find(",1.0"), std::string::npos) << "a point in the result lines";
    for (size_t k = 1; k < files.size(); ++k) {
      EXPECT_EQ(files[k], files[0]);
      EXPECT_EQ(reports[k], reports[0]);
      EXPECT_EQ(messages[k], messages[0]);
    }
  }
}

// A model whose row cannot be read stops the run at that model, whichever thread reads the row and
// whether its line gives a velocity (the flow then needs the model's tubes before it is handed over)
// or not: the models before it are rated, nothing after it is shown, no result file is written, and
// the messages are the same on one thread and on several.
TEST_F(FCondNerioTest, AModelRowThatCannotBeReadStopsTheRunThereOnAnyNumberOfThreads) {
  struct Case {
    const char* sample;
    Mode mode;
    const char* field;  // of C_Models, made no number for two models
  };
  const Case cases[] = {{"MJX_2P_fit_IN.csv", Mode::Fitting, "LTUBE"},
                        {"MJX_2P_fit_IN.csv", Mode::Fitting, "NTUBES"},
                        {"TQ_2P_rating_IN.csv", Mode::Match, "LTUBE"}};
  FCondNerio& f = OpenFromMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sample) + " " + c.field);
    Pick(f, c.sample);
    const std::string broken = trelm::SplitText(f.InputLines.at(10), ",")[0];
    const std::string later = trelm::SplitText(f.InputLines.back(), ",")[0];
    ASSERT_NE(broken, later);
    const std::string models = "Model IN ('" + broken + "', '" + later + "')";
    db::ExecuteScript(*ProgramGlobals.DbConnection, std::string("CREATE TEMP TABLE Kept AS SELECT Model, ") + c.field +
                                                        " AS v FROM C_Models WHERE " + models + "; UPDATE C_Models SET " +
                                                        c.field + " = 'x' WHERE " + models + ";");
    const std::string name(c.sample);
    const fs::path output = samples / (name.substr(0, name.size() - 7) + "_OUT.csv");
    std::vector<std::vector<std::string>> messages;
    for (const char* threads : {"1", "4", "8"}) {
      SCOPED_TRACE(threads);
      fs::remove(output);
      presenter->Messages.clear();
      Calculate(f, c.mode, threads);
      EXPECT_FALSE(fs::exists(output));
      EXPECT_EQ(trelm::BatchRatingPoolJobsInHand(f.RatingPool.get()), 0) << "the jobs after the stop are cancelled";
      messages.push_back(Messages());
      ASSERT_FALSE(messages.back().empty());
      const auto failures = std::count_if(messages.back().begin(), messages.back().end(), [](const std::string& m) {
        return m.find("Type mismatch") != std::string::npos;
      });
      EXPECT_GE(failures, 1) << messages.back().back();
      EXPECT_EQ(messages.back(), messages.front());
    }
    db::ExecuteScript(*ProgramGlobals.DbConnection, std::string("UPDATE C_Models SET ") + c.field +
                                                        " = (SELECT v FROM Kept WHERE Kept.Model = C_Models.Model) WHERE " +
                                                        models + "; DROP TABLE Kept;");
  }
}

// A line's result is its own: the design version, velocity range and limits of each line's duty,
// whatever lines come before it. The sample's duties and a hot-gas line of TQ21-9 (vapour at 140 degC,
// which the series' high-temperature version takes) in the file's order and reversed give the same
// result line for every duty, on one thread and on several.
TEST_F(FCondNerioTest, EveryDutyGetsTheSameResultLineInAnyOrder) {
  FCondNerio& f = OpenFromMenu();
  std::vector<std::string> lines = trelm::ReadBatchInputFile(samples / "TQ_2P_rating_IN.csv").Lines;
  const std::string hot = WithField(lines[9], trelm::CondBatchField::VapourIn, "140");
  lines.push_back(hot);
  std::vector<std::string> reversed(lines.begin(), lines.begin() + 9);
  reversed.insert(reversed.end(), lines.rbegin(), lines.rend() - 9);
  trelm::CondBatchSettings rating;
  rating.Mode = trelm::CondBatchMode::Rating;
  // Each result line by its input line and model.
  const auto resultLines = [&](const std::vector<std::string>& file, int threads) {
    const auto pool = trelm::MakeBatchRatingPool(threads, (fs::path(TRELM_PROGRAM_DIR)).string());
    const trelm::CondBatchRun run = trelm::RunCondenserBatch(file, rating, f.Engine, pool.get());
    EXPECT_FALSE(run.Stopped);
    const std::vector<std::string> out = trelm::CondenserBatchResultLines(file, run, "0.1", "0.1");
    std::map<std::string, std::string> byDuty;
    for (int k = 0; k < run.Count(); ++k)
      byDuty[file[static_cast<size_t>(run.ResultLines[static_cast<size_t>(k)])] + " " + run.Results(k).Model] =
          out.at(10 + static_cast<size_t>(k));
    return byDuty;
  };
  const std::map<std::string, std::string> forward = resultLines(lines, 1);
  ASSERT_GT(forward.size(), lines.size() - 9);
  // The hot-gas line is rated, not stopped by the standard version's vapour-temperature limit.
  const std::string hotResult = forward.at(hot + " TQ21-9");
  EXPECT_EQ(hotResult.find("W5021"), std::string::npos) << hotResult;
  EXPECT_LE(std::stoi(trelm::SplitText(hotResult, ",").at(16)), 0) << hotResult;
  EXPECT_EQ(trelm::SplitText(hotResult, ",").at(8), "140.00");
  for (const int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(resultLines(reversed, threads), forward);
  }
}

// The model rows a run read are taken again by the next run only while the database is unchanged:
// a model removed between two runs is missing from the second.
TEST_F(FCondNerioTest, ARunAfterAChangedDatabaseReadsTheModelsAgain) {
  FCondNerio& f = OpenFromMenu();
  Pick(f, "MJX_2P_fit_IN.csv");
  Calculate(f, Mode::Fitting);
  ASSERT_TRUE(f.Results.IsAllocated());
  const int before = f.Results.UBound() + 1;
  const std::string removed = trelm::SplitText(f.InputLines[9], ",")[0];
  int lines = 0;
  for (size_t k = 9; k < f.InputLines.size(); ++k) lines += trelm::SplitText(f.InputLines[k], ",")[0] == removed;
  Calculate(f, Mode::Fitting);
  EXPECT_EQ(f.Results.UBound() + 1, before) << "the same database gives the same models";
  db::ExecuteScript(*ProgramGlobals.DbConnection, "DELETE FROM C_Models WHERE Model = '" + removed + "';");
  Calculate(f, Mode::Fitting);
  ASSERT_GT(lines, 0);
  EXPECT_EQ(f.Results.UBound() + 1, before - lines) << removed;
  EXPECT_NE(f.txtReport.Text().find("Line 10: no model of the series MJX"), std::string::npos) << f.txtReport.Text();
}

// An engine whose mean condensing temperature stays at one value whatever the dew temperature it is
// given: the dew-temperature search of a line given by its mean temperature cannot agree.
class StuckMeanTemperature : public com::Dispatch<StuckMeanTemperature> {
 public:
  static constexpr std::string_view kClassName = "StuckMeanTemperature";
  static const com::MethodTable<StuckMeanTemperature>& Methods() {
    static const com::MethodTable<StuckMeanTemperature> t = [] {
      com::MethodTable<StuckMeanTemperature> m;
      m.Add("SetFluid_CAS", &StuckMeanTemperature::SetFluid_CAS)
          .Add("CalculateMeanCondensingTemperature", &StuckMeanTemperature::CalculateMeanCondensingTemperature);
      return m;
    }();
    return t;
  }
  void SetFluid_CAS(vb::Long, vb::Single, vb::Integer&, vb::Long& lngErr, std::string&) { lngErr = 0; }
  void CalculateMeanCondensingTemperature(vb::Single& tdew, vb::Single& pcond, vb::Single& tmean, vb::Single& tbubble,
                                          vb::Long& lngErr, std::string&) {
    ++passes;
    pcond = 1.2e6f;
    tmean = 47.5f;
    tbubble = tdew - 5;
    lngErr = 0;
  }
  int passes = 0;
};

// The search stops after its 101 passes and the run stops with a message naming the line: nothing
// is rated, whatever the number of threads.
TEST_F(FCondNerioTest, ADewTemperatureSearchThatDoesNotAgreeStopsTheRunNamingItsLine) {
  std::vector<std::string> lines = trelm::ReadBatchInputFile(samples / "MJX_2P_fit_IN.csv").Lines;
  lines[9] = WithField(WithField(lines[9], trelm::CondBatchField::DewTemp, "-999"), trelm::CondBatchField::MeanTemp,
                       "45");
  for (const int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    auto stuck = std::make_shared<StuckMeanTemperature>();
    com::ObjectPtr engine = stuck;
    const auto pool = trelm::MakeBatchRatingPool(threads, root.string());
    presenter->Messages.clear();
    const trelm::CondBatchRun run =
        trelm::RunCondenserBatch(lines, trelm::CondBatchSettings{}, engine, pool.get());
    EXPECT_EQ(stuck->passes, 101);
    EXPECT_TRUE(run.Stopped);
    EXPECT_EQ(run.Count(), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Line 10: no dew temperature gives the mean condensing temperature 45.00"),
              std::string::npos)
        << Messages()[0];
    EXPECT_NE(Messages()[0].find("within 101 passes"), std::string::npos) << Messages()[0];
  }
}

// Bad files: each is named with its line, nothing is rated and an earlier result file stays.
TEST_F(FCondNerioTest, ABadFileIsRefusedAndAnEarlierResultStays) {
  FCondNerio& f = OpenFromMenu();
  const std::vector<std::string> mjx = trelm::ReadBatchInputFile(samples / "MJX_2P_fit_IN.csv").Lines;
  struct Case {
    const char* what;
    std::function<std::vector<std::string>()> lines;
    const char* fault;
  };
  const auto changed = [&](int line, int field, const std::string& value) {
    std::vector<std::string> l = mjx;
    l[line] = WithField(l[line], field, value);
    return l;
  };
  const Case cases[] = {
      {"eight lines only", [&] { return std::vector<std::string>(mjx.begin(), mjx.begin() + 8); }, "Line 9: "},
      {"a line of 15 fields",
       [&] {
         std::vector<std::string> l = mjx;
         l[14] = l[14].substr(0, l[14].rfind(','));
         return l;
       },
       "Line 15: 15 fields, a data line has 16"},
      {"abc in field 7", [&] { return changed(13, 7, "abc"); }, "Line 14, field 7 (catalogue pressure drop): \"abc\""},
      {"an empty concentration", [&] { return changed(20, 14, ""); }, "Line 21, field 14"},
      {"-999 in field 1", [&] { return changed(9, 1, "-999"); }, "Line 10, field 1 (refrigerant code): -999"},
      // Lines that carry no duty, no refrigerant temperature or a fluid the program does not know.
      {"capacity, velocity and flow all -999",
       [&] {
         std::vector<std::string> l = changed(11, trelm::CondBatchField::Capacity, "-999");
         l[11] = WithField(WithField(l[11], trelm::CondBatchField::Velocity, "-999"), trelm::CondBatchField::BrineOut,
                           "35");
         return l;
       },
       "Line 12, field 6 (secondary-fluid flow): -999 (not given), and neither the capacity (field 2) nor the "
       "secondary-fluid velocity (field 5) is given: the line gives no duty"},
      {"dew and mean temperature both -999", [&] { return changed(12, trelm::CondBatchField::DewTemp, "-999"); },
       "Line 13, field 10 (dew temperature): -999 (not given), and the mean condensing temperature (field 11) is not "
       "given either"},
      {"an unknown refrigerant code", [&] { return changed(9, trelm::CondBatchField::RefCode, "9999"); },
       "Line 10, field 1 (refrigerant code): 9999 is not the code of a refrigerant of the condenser application's "
       "list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::ofstream o(samples / "bad_IN.csv", std::ios::binary);
      for (const std::string& l : c.lines()) o << l << "\r\n";
    }
    std::ofstream(samples / "bad_OUT.csv", std::ios::binary) << "an earlier result";
    Pick(f, "bad_IN.csv");
    Calculate(f, Mode::Fitting);
    EXPECT_NE(f.txtReport.Text().find(c.fault), std::string::npos) << f.txtReport.Text();
    EXPECT_EQ(f.txtReport.Text().rfind("The input file cannot be rated", 0), 0u);
    EXPECT_EQ(f.Results.IsAllocated(), false) << "nothing rated";
    EXPECT_EQ(ReadAll(samples / "bad_OUT.csv"), "an earlier result");
  }

  // A file too long to hold is refused when it is chosen: no file stays chosen.
  {
    std::ofstream o(samples / "long_IN.csv", std::ios::binary);
    for (int k = 0; k < 40000; ++k) o << (k < 33 ? mjx[k] : mjx[20]) << "\r\n";
  }
  presenter->Messages.clear();
  Pick(f, "long_IN.csv");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("Line 32769"), std::string::npos);
  EXPECT_EQ(f.InputFilePath, "");
  EXPECT_EQ(f.txtFileOut.Text(), "");
  Calculate(f, Mode::Fitting);
  EXPECT_EQ(f.txtReport.Text(), "No input file has been chosen: select an input file (*_IN.csv) first.");
  EXPECT_FALSE(fs::exists(samples / "long_OUT.csv"));
}

TEST_F(FCondNerioTest, ARunNeverWritesOverItsInputAndSaysWhatItDidNotWrite) {
  FCondNerio& f = OpenFromMenu();
  // A name without "_IN": the result path would be the input itself.
  fs::create_directories(samples / "plant_IN");
  fs::copy_file(samples / "MJX_2P_fit_IN.csv", samples / "plant_IN" / "plain.csv");
  const std::string before = ReadAll(samples / "plant_IN" / "plain.csv");
  f.ChooseInputFile((samples / "plant_IN" / "plain.csv").string());
  Calculate(f, Mode::Rating);
  EXPECT_NE(f.txtReport.Text().find("would replace the input file"), std::string::npos);
  EXPECT_EQ(ReadAll(samples / "plant_IN" / "plain.csv"), before);

  // In a folder named X_IN the result goes beside the input, the folder's name untouched.
  fs::copy_file(samples / "TQ_2P_rating_IN.csv", samples / "plant_IN" / "tq_IN.csv");
  f.ChooseInputFile((samples / "plant_IN" / "tq_IN.csv").string());
  EXPECT_EQ(f.txtFileOut.Text(), (samples / "plant_IN" / "tq_OUT.csv").string());
  Calculate(f, Mode::Rating);
  EXPECT_TRUE(fs::exists(samples / "plant_IN" / "tq_OUT.csv"));

  // A result file that cannot be written: the message, and the report says so.
  presenter->Messages.clear();
  f.txtFileOut.SetText((samples / "missing" / "tq_OUT.csv").string());
  Calculate(f, Mode::Rating);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].rfind("The file " + (samples / "missing" / "tq_OUT.csv").string() + " has not been written.\r\nThe folder ", 0), 0u)
      << Messages()[0];
  EXPECT_NE(f.txtReport.Text().find("has not been written"), std::string::npos);

  // Lines whose model the database does not hold add nothing; a run that rates nothing writes nothing
  // and does not bring back an earlier run's results.
  Variant("TQ_2P_rating_IN.csv", "none_IN.csv", [](const std::string& l) { return WithField(l, 0, "TQ99-9"); });
  f.ChooseInputFile((samples / "none_IN.csv").string());
  Calculate(f, Mode::Rating);
  EXPECT_FALSE(fs::exists(samples / "none_OUT.csv"));
  EXPECT_FALSE(f.Results.IsAllocated());
  EXPECT_NE(f.txtReport.Text().find("No model has been rated"), std::string::npos);
  // Every such line says so, though the run asks the database for that model once.
  for (const char* line : {"Line 10", "Line 11"})
    EXPECT_NE(f.txtReport.Text().find(std::string(line) + ": no model of the series TQ (2P, CU) matches \"TQ99-9\""),
              std::string::npos)
        << f.txtReport.Text();
}

// A catalogue longer than a 16-bit result index reaches: header lines 1-9 of the TQ sample, then
// 4,000 copies of its last line, which rates every one of the twelve TQ models (48,000 rows). On
// several threads every row's result line and report line is the one its line gets rated alone.
TEST_F(FCondNerioTest, ACatalogueOfMoreRowsThanASixteenBitIndexRatesEveryRowAsItsLineAlone) {
  FCondNerio& f = OpenFromMenu();
  const std::vector<std::string> sample = trelm::ReadBatchInputFile(samples / "TQ_2P_rating_IN.csv").Lines;
  const auto write = [&](const std::string& name, int copies) {
    std::ofstream o(samples / name, std::ios::binary);
    for (int k = 0; k < trelm::kBatchHeaderLines; ++k) o << sample[static_cast<size_t>(k)] << "\r\n";
    for (int k = 0; k < copies; ++k) o << sample.back() << "\r\n";
  };
  write("TQ_alone_IN.csv", 1);
  write("TQ_long_IN.csv", 4000);
  Pick(f, "TQ_alone_IN.csv");
  Calculate(f, Mode::Rating, "1");
  const ResultFile alone = ReadResult(samples / "TQ_alone_OUT.csv");
  ASSERT_EQ(alone.cases.size(), 12u);
  const std::string heading = "Calculation Report:\r\n";
  const std::string aloneReport = f.txtReport.Text();
  ASSERT_EQ(aloneReport.rfind(heading, 0), 0u);
  const std::string aloneBody = aloneReport.substr(heading.size());

  Pick(f, "TQ_long_IN.csv");
  const fs::path output = samples / "TQ_long_OUT.csv";
  {
    // One run on six threads: that results do not depend on the number of threads is shown on
    // shorter files; this one shows that every row of a long file is rated and kept.
    const char* threads = "6";
    fs::remove(output);
    Calculate(f, Mode::Rating, threads);
    EXPECT_EQ(trelm::BatchRatingPoolJobsInHand(f.RatingPool.get()), 0);
    ASSERT_TRUE(f.Results.IsAllocated()) << f.txtReport.Text().substr(0, 500);
    EXPECT_EQ(f.Results.UBound(), 47999);
    const ResultFile rated = ReadResult(output);
    ASSERT_EQ(rated.cases.size(), 48000u);
    size_t different = 0;
    for (size_t k = 0; k < rated.cases.size(); ++k)
      if (rated.lines[10 + k] != alone.lines[10 + k % 12] && different++ == 0)
        ADD_FAILURE() << "row " << k << ": " << rated.lines[10 + k] << "\nalone: " << alone.lines[10 + k % 12];
    EXPECT_EQ(different, 0u);
    // The tolerance lines after the rows are those of the file rated alone.
    EXPECT_EQ(std::vector<std::string>(rated.lines.begin() + 10 + 48000, rated.lines.end()),
              std::vector<std::string>(alone.lines.begin() + 10 + 12, alone.lines.end()));
    std::string body;
    if (aloneBody != "0 errors - 0 warnings")
      for (int k = 0; k < 4000; ++k) body += aloneBody;
    else
      body = aloneBody;
    EXPECT_TRUE(f.txtReport.Text() == heading + body) << "the report is the line's own report, once for each line";
  }
}

// A run that fails part-way inside a merge (a probe raises at a chosen result) ends with the error's
// message, no result file and no report, with none of its jobs left with a worker, on one thread as
// on several; the window and the program go on, and the next run rates the whole file again.
TEST_F(FCondNerioTest, ARunThatFailsInAMergeEndsWithItsMessageAndLeavesNoJobBehind) {
  FCondNerio& f = OpenFromMenu();
  Pick(f, "MJX_2P_fit_IN.csv");
  const fs::path output = samples / "MJX_2P_fit_OUT.csv";
  Calculate(f, Mode::Fitting, "1");
  const std::string whole = ReadAll(output);
  const std::string report = f.txtReport.Text();
  ASSERT_EQ(f.Results.UBound(), 23);
  struct Case {
    const char* threads;
    int at;  // the result whose merge fails
  };
  std::map<int, std::vector<std::string>> messagesAt;
  for (const Case& c : {Case{"1", 0}, Case{"4", 0}, Case{"1", 13}, Case{"4", 13}, Case{"8", 13}, Case{"8", 23}}) {
    SCOPED_TRACE(std::string(c.threads) + " threads, result " + std::to_string(c.at));
    fs::remove(output);
    presenter->Messages.clear();
    int last = -1;
    trelm::SetBatchMergeProbe([&](int index) {
      last = index;
      if (index == c.at) vb::Raise(7, "Out of memory");
    });
    Calculate(f, Mode::Fitting, c.threads);
    trelm::SetBatchMergeProbe(nullptr);
    EXPECT_EQ(last, c.at) << "no model is merged after the failure";
    EXPECT_EQ(trelm::BatchRatingPoolJobsInHand(f.RatingPool.get()), 0);
    ASSERT_FALSE(Messages().empty());
    EXPECT_NE(Messages().back().find("Out of memory"), std::string::npos) << Messages().back();
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(f.txtReport.Text(), "");
    EXPECT_FALSE(f.Results.IsAllocated());
    EXPECT_EQ(f.MousePointer(), forms::pointer::Default);
    // The same messages whichever thread rated the models.
    const auto [kept, first] = messagesAt.emplace(c.at, Messages());
    if (!first) {
      EXPECT_EQ(Messages(), kept->second);
    }
    // The window goes on: the next run rates every model.
    Calculate(f, Mode::Fitting, c.threads);
    EXPECT_EQ(ReadAll(output), whole);
    EXPECT_EQ(f.txtReport.Text(), report);
  }
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_TRUE(main->IsLoaded());
}

// The form after a run, inside the main window, saved as a picture when TRELM_FCONDNERIO_SCREENSHOT
// names a file (and made taller, beside it).
TEST_F(FCondNerioTest, Screenshot) {
  const char* file = std::getenv("TRELM_FCONDNERIO_SCREENSHOT");
  if (file == nullptr) GTEST_SKIP() << "TRELM_FCONDNERIO_SCREENSHOT not set";
  FCondNerio& f = OpenFromMenu();
  main->Show();  // laid out inside the main window as the user sees it
  Pick(f, "TQ_2P_rating_IN.csv");
  Calculate(f, Mode::Rating);
  forms::ProcessEventsFor(300);
  QWidget* window = f.Body()->window();
  ASSERT_TRUE(window->grab().save(QString::fromUtf8(file)));
  // The window made taller, beside it as "<name>-enlarged.png".
  f.Move(f.Left(), f.Top(), f.Width(), f.Height() + 3000);
  forms::ProcessEventsFor(300);
  const fs::path enlarged = fs::path(file).replace_extension().string() + "-enlarged.png";
  ASSERT_TRUE(window->grab().save(QString::fromStdString(enlarged.string())));
}

}  // namespace

namespace {
// The system answers the saves of one file with `systemError` while it lives.
struct RefusedFile {
  RefusedFile(const fs::path& target, int systemError) {
    vb::SetWriteFaultInjector([target, systemError](const fs::path& path) { return path == target ? systemError : 0; });
  }
  ~RefusedFile() { vb::SetWriteFaultInjector({}); }
};
}  // namespace

// A result file the disk refuses (full, a folder that cannot be written, a name too long, a
// failure of the disk): the message and the head of the report name the file and say why in
// words, with no number or routine; the earlier result stays. A run whose result name the disk
// cannot take is refused before anything is rated, with the longest input name whose result it
// takes; one a byte shorter is rated and saved.
TEST_F(FCondNerioTest, AResultFileTheDiskRefusesIsSaidInWordsAndALegalNameIsAlwaysSaved) {
  FCondNerio& f = OpenFromMenu();
  Pick(f, "TQ_2P_rating_IN.csv");
  const fs::path output = samples / "TQ_2P_rating_OUT.csv";
  std::ofstream(output, std::ios::binary) << "an earlier result";
  struct Refusal {
    int systemError;
    const char* words;
  };
  for (const Refusal& r : {Refusal{ENOSPC, "There is no space left on the disk"},
                           Refusal{EACCES, "cannot be written (it is read-only"},
                           Refusal{EROFS, "cannot be written (it is read-only"}, Refusal{ENAMETOOLONG, "too long"},
                           Refusal{EIO, "It could not be completed on the disk."}}) {
    SCOPED_TRACE(std::strerror(r.systemError));
    presenter->Messages.clear();
    {
      const RefusedFile refused(output, r.systemError);
      Calculate(f, Mode::Rating);
    }
    const std::string head = "The file " + output.string() + " has not been written.\r\n";
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind(head, 0), 0u) << Messages()[0];
    EXPECT_NE(Messages()[0].find(r.words), std::string::npos) << Messages()[0];
    EXPECT_EQ(Messages()[0].find("ROUTINE"), std::string::npos);
    EXPECT_EQ(Messages()[0].find("Error "), std::string::npos);
    EXPECT_EQ(f.txtReport.Text().rfind(head, 0), 0u) << "said first: " << f.txtReport.Text().substr(0, 300);
    EXPECT_NE(f.txtReport.Text().find("Calculation Report:"), std::string::npos) << "the rated models are reported";
    EXPECT_EQ(ReadAll(output), "an earlier result");
    EXPECT_FALSE(fs::exists(output.string() + ".new"));
  }

  // Input names whose result name is the longest the disk takes, and one byte longer.
  const size_t longest = vb::LongestFileName(samples);
  for (size_t length : {longest - 2, longest - 1, longest}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 7, 'c') + "_IN.csv";
    fs::copy_file(samples / "TQ_2P_rating_IN.csv", samples / name, fs::copy_options::overwrite_existing);
    const fs::path result = samples / (std::string(length - 7, 'c') + "_OUT.csv");
    presenter->Messages.clear();
    f.ChooseInputFile((samples / name).string());
    Calculate(f, Mode::Rating);
    if (length + 1 <= longest) {
      EXPECT_TRUE(Messages().empty()) << Messages()[0];
      EXPECT_TRUE(fs::exists(result));
      EXPECT_TRUE(f.Results.IsAllocated());
    } else {
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_NE(Messages()[0].find("Rename the input file to a name of at most " + std::to_string(longest - 1) +
                                   " characters (it has " + std::to_string(length) + ")"),
                std::string::npos)
          << Messages()[0];
      EXPECT_EQ(f.txtReport.Text(), Messages()[0]);
      EXPECT_FALSE(f.Results.IsAllocated()) << "nothing rated";
    }
    fs::remove(samples / name);
    std::error_code ec;
    fs::remove(result, ec);
  }
}

// A bare name in the output box goes beside the input (with ".csv"), and the report names the file
// written; the folder the program runs in gets nothing.
TEST_F(FCondNerioTest, ABareOutputNameIsWrittenBesideTheInputAndNamed) {
  FCondNerio& f = OpenFromMenu();
  Pick(f, "TQ_2P_rating_IN.csv");
  const fs::path started = fs::current_path();
  const std::set<std::string> here = [&] {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(started)) names.insert(e.path().filename().string());
    return names;
  }();
  struct Case {
    const char* typed;
    fs::path written;
  };
  fs::create_directories(samples / "plant");
  for (const Case& c : {Case{"result", samples / "result.csv"}, Case{"abc.txt", samples / "abc.txt"},
                        Case{"plant/tq", samples / "plant" / "tq.csv"}}) {
    SCOPED_TRACE(c.typed);
    f.txtFileOut.SetText(c.typed);
    Calculate(f, Mode::Rating);
    EXPECT_TRUE(fs::exists(c.written));
    EXPECT_EQ(f.txtFileOut.Text(), c.written.string());
    const std::string last = "The result file " + c.written.string() + " has been written.";
    EXPECT_EQ(f.txtReport.Text().substr(f.txtReport.Text().size() - std::min(f.txtReport.Text().size(), last.size())),
              last);
  }
  std::set<std::string> after;
  for (const auto& e : fs::directory_iterator(started)) after.insert(e.path().filename().string());
  EXPECT_EQ(after, here) << "nothing written where the program was started";
}

// An input file changed, replaced or deleted while it is rated gets no result: its stamp at the end
// of the run is not the one it was read with. The message and the report say so; an earlier result
// stays.
TEST_F(FCondNerioTest, AnInputChangedReplacedOrDeletedDuringTheRunGetsNoResultAndSaysSo) {
  FCondNerio& f = OpenFromMenu();
  const fs::path input = samples / "TQ_2P_rating_IN.csv";
  const fs::path output = samples / "TQ_2P_rating_OUT.csv";
  const std::string original = ReadAll(input);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"rewritten in place", [&] { std::ofstream(input, std::ios::binary | std::ios::app) << "\r\n"; }},
      {"replaced by another file", [&] {
         std::ofstream(samples / "other.csv", std::ios::binary) << original;
         fs::rename(samples / "other.csv", input);
       }},
      {"deleted", [&] { fs::remove(input); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(input, std::ios::binary) << original;
    std::ofstream(output, std::ios::binary) << "an earlier result";
    f.ChooseInputFile(input.string());
    presenter->Messages.clear();
    bool changed = false;
    trelm::SetBatchMergeProbe([&](int) {
      if (!changed) c.change();
      changed = true;
    });
    Calculate(f, Mode::Rating);
    trelm::SetBatchMergeProbe(nullptr);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("The input file " + input.string() + " was changed, replaced or deleted while it was "
                                  "being rated",
                                  0),
              0u)
        << Messages()[0];
    EXPECT_NE(Messages()[0].find(output.string() + " has not been written"), std::string::npos);
    EXPECT_EQ(f.txtReport.Text().rfind(Messages()[0], 0), 0u);
    EXPECT_EQ(ReadAll(output), "an earlier result");
  }
  // Left alone, the file gets its result.
  std::ofstream(input, std::ios::binary) << original;
  f.ChooseInputFile(input.string());
  presenter->Messages.clear();
  Calculate(f, Mode::Rating);
  EXPECT_TRUE(Messages().empty()) << Messages()[0];
  EXPECT_NE(ReadAll(output), "an earlier result");
}

// A line whose model the database does not hold gets its row in the result file, in its place,
// with why nothing was rated: the file has a row for every line given.
TEST_F(FCondNerioTest, ALineWithAnUnknownModelGetsItsRowWithItsReason) {
  FCondNerio& f = OpenFromMenu();
  const std::vector<std::string> sample = trelm::ReadBatchInputFile(samples / "TQ_2P_rating_IN.csv").Lines;
  {
    std::ofstream o(samples / "mixed_IN.csv", std::ios::binary);
    for (int k = 0; k < trelm::kBatchHeaderLines; ++k) o << sample[static_cast<size_t>(k)] << "\r\n";
    o << sample[9] << "\r\n" << WithField(sample[9], 0, "TQ99-9") << "\r\n" << sample[9] << "\r\n";
  }
  f.ChooseInputFile((samples / "mixed_IN.csv").string());
  Calculate(f, Mode::Rating);
  const ResultFile r = ReadResult(samples / "mixed_OUT.csv");
  ASSERT_TRUE(f.Results.IsAllocated());
  const size_t perLine = static_cast<size_t>(f.Results.UBound() + 1) / 2;
  ASSERT_EQ(r.cases.size(), 2 * perLine + 1);
  const std::vector<std::string>& unknown = r.cases[perLine];
  ASSERT_GE(unknown.size(), 2u);
  EXPECT_EQ(unknown[0], "TQ99-9");
  EXPECT_NE(r.lines[10 + perLine].find("Line 11: no model of the series TQ (2P, CU) matches \"TQ99-9\""),
            std::string::npos)
      << r.lines[10 + perLine];
  EXPECT_EQ(r.cases[0], r.cases[perLine + 1]) << "the rows around it are their lines' own";
}
