// The evaporator batch form on the assembled program folder: opened from the main window's
// evaporator menu in R&D mode, the application choice and its exclusion list, runs of the real
// evaporator engine as evaporator and as heat-pump condenser, the result file read back and checked
// as physics, against the catalogue it was made from and against direct engine ratings; the series
// rules; the fitting loop's ratings counted on an engine that forwards to the real one; bad input.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QWidget>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FContainer.h"
#include "FCondNerio.h"
#include "FEvapNerio.h"
#include "FSaveOpen.h"
#include "MenuWindowsSupport.h"
#include "ProgramSessionSupport.h"
#include "com/server.h"
#include "db/db.h"
#include "engine_common/ST_mObjectLoader.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mBatchFile.h"
#include "mEvaporator.h"
#include "mEvaporatorBatch.h"
#include "mGenericUtility.h"
#include "mSaveOpen.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/filewrite.h"

namespace {

namespace fs = std::filesystem;
namespace in = morvi::EvapRatingIn;
namespace chk = morvi::EvapRatingCheck;
namespace out = morvi::EvapRatingOut;
using trelm::FEvapNerio;
using trelm::ProgramGlobals;

std::string ReadAll(const fs::path& p) {
  std::ifstream i(p, std::ios::binary);
  std::stringstream s;
  s << i.rdbuf();
  return s.str();
}

// The result file as lines (CR LF), and the result lines split into fields (field n is element
// n - 1, as the file's columns are counted from 1).
struct ResultFile {
  std::vector<std::string> lines;
  std::vector<std::vector<std::string>> cases;
  double Number(size_t row, int field) const { return std::stod(cases.at(row).at(field - 1)); }
  const std::string& Text(size_t row, int field) const { return cases.at(row).at(field - 1); }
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

std::string WithField(const std::string& line, int index, const std::string& value) {
  std::vector<std::string> fields = trelm::SplitText(line, ",");
  fields.at(index) = value;
  std::string joined;
  for (size_t k = 0; k < fields.size(); ++k) joined += (k ? "," : "") + fields[k];
  return joined;
}

// The evaporator engine as the run reaches it, every call forwarded to a real engine: it counts the
// ratings by driver, keeps the input and check arrays of the last rating, and can fail the rating
// of a given number with status 1 after the real engine rated it.
class ForwardingEngine : public com::Dispatch<ForwardingEngine> {
 public:
  static constexpr std::string_view kClassName = "ForwardingEngine";
  static const com::MethodTable<ForwardingEngine>& Methods() {
    static const com::MethodTable<ForwardingEngine> t = [] {
      com::MethodTable<ForwardingEngine> m;
      m.Add("SetFluid_CAS", &ForwardingEngine::SetFluid_CAS)
          .Add("CalculateMeanRefTemperature", &ForwardingEngine::CalculateMeanRefTemperature)
          .Add("BalanceBrineSide", &ForwardingEngine::BalanceBrineSide)
          .Add("MakeEvapRatingNEW", &ForwardingEngine::MakeEvapRatingNEW)
          .Add("MakeCondRatingNEW", &ForwardingEngine::MakeCondRatingNEW);
      return m;
    }();
    return t;
  }
  explicit ForwardingEngine(com::ObjectPtr real) : real_(std::move(real)) {}
  void SetFluid_CAS(vb::Long code, vb::Single conc, vb::Integer& side, vb::Long& e, std::string& m) {
    com::Call(real_, "SetFluid_CAS", code, conc, side, e, m);
  }
  void CalculateMeanRefTemperature(bool& evap, vb::Single& tdew, vb::Single& tmean, vb::Single& tx, vb::Single& poly,
                                   vb::Long& code, vb::Long& e, std::string& m, std::optional<vb::Single> tc,
                                   std::optional<vb::Single> subc) {
    ++meanPasses;
    if (stuckMean) {
      tmean = *stuckMean;
      e = 0;
      return;
    }
    vb::Single c = tc.value_or(vb::NotAvailable), s = subc.value_or(vb::NotAvailable);
    com::Call(real_, "CalculateMeanRefTemperature", evap, tdew, tmean, tx, poly, code, e, m, c, s);
  }
  double BalanceBrineSide(vb::Integer& kase, vb::Single& ro, vb::Single& cp, vb::Long code, vb::Single ti,
                          vb::Single tu, vb::Single mv, vb::Single q, vb::Integer& side, bool& evap, vb::Long& e,
                          std::string& m) {
    const double v = com::Call(real_, "BalanceBrineSide", kase, ro, cp, code, ti, tu, mv, q, side, evap, e, m).ToDouble();
    if (failBalance) {
      e = 5566;
      m = "[E5566]Secondary-fluid balance without a solution";
    }
    return v;
  }
  void MakeEvapRatingNEW(com::Array<vb::Single>& i, com::Array<vb::Single>& c, com::Array<vb::Single>& o,
                         vb::Long& e, std::string& m) {
    Rate("MakeEvapRatingNEW", i, c, o, e, m);
  }
  void MakeCondRatingNEW(com::Array<vb::Single>& i, com::Array<vb::Single>& c, com::Array<vb::Single>& o,
                         vb::Long& e, std::string& m) {
    Rate("MakeCondRatingNEW", i, c, o, e, m);
  }

  std::map<std::string, int> ratings;
  int failAt = 0;  // the rating (counted from 1) that fails; 0: none
  std::optional<vb::Single> stuckMean;  // the mean temperature answered whatever the dew temperature
  int meanPasses = 0;
  bool failBalance = false;
  com::Array<vb::Single> lastIn, lastCheck;
  std::vector<vb::Single> findTdew;  // slot 25 of every rating

 private:
  void Rate(const char* driver, com::Array<vb::Single>& i, com::Array<vb::Single>& c, com::Array<vb::Single>& o,
            vb::Long& e, std::string& m) {
    ++ratings[driver];
    lastIn = i;
    lastCheck = c;
    findTdew.push_back(i(in::FindTdew));
    com::Call(real_, driver, i, c, o, e, m);
    int n = 0;
    for (const auto& [name, count] : ratings) n += count;
    if (n == failAt) {
      e = 1;
      m = "rating refused";
    }
  }
  com::ObjectPtr real_;
};

class FEvapNerioTest : public ::testing::Test {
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
    ecat = root / "jobs" / "e_cat";
    hcat = root / "jobs" / "h_cat";
    for (const auto& [folder, files] :
         {std::pair{ecat, std::vector<std::string>{"FENWAX3_fit_IN.csv", "FENWAX_E_R134a_rating_IN.csv",
                                                   "FENWAX2_CS_rating_IN.csv", "QN_glycol_rating_IN.csv",
                                                   "ZEPHALOR_R134a_rating_IN.csv"}},
          std::pair{hcat, std::vector<std::string>{"FENWAX3_hp_IN.csv"}}}) {
      fs::create_directories(folder);
      const fs::path from = fs::path(TRELM_BATCH_DATA) / folder.filename();
      for (const std::string& f : files) fs::copy_file(from / f, folder / f, fs::copy_options::overwrite_existing);
    }
    setenv("TRELM_BATCH_THREADS", "4", 1);
  }
  void TearDown() override {
    unsetenv("TRELM_BATCH_THREADS");
    if (form && form->IsLoaded()) form->UnloadSilently();
    form.reset();
    // Other windows a test opened (the condenser catalogue window) go with the main window.
    for (const auto& f : forms::LoadedForms())
      if (f != main) f->UnloadSilently();
    if (main) main->UnloadSilently();
    trelm::FContainer::Instance().reset();
    if (!root.empty()) condtest::EndProgramSession(root);
  }

  // The form as the user opens it: the main window's evaporator entry "Ca&talogue".
  FEvapNerio& OpenFromMenu() {
    main = std::make_shared<trelm::FContainer>();
    trelm::FContainer::Instance() = main;
    main->Load();
    trelm::AttachBatchForms(*main);
    EXPECT_TRUE(main->mnuAppEvapNerioCalculation.Visible());
    main->mnuAppEvapNerioCalculation.DoClick();
    form = std::dynamic_pointer_cast<FEvapNerio>(forms::FindLoadedForm("FEvapNerio"));
    EXPECT_TRUE(form);
    return *form;
  }
  // "Select input file", a click on the listed file and OK; the folder the dialog started in.
  std::string Pick(FEvapNerio& f, const std::string& name) {
    std::string started;
    forms::SetModalHook([&](forms::Form& dialog) {
      started = trelm::SaveOpenParams.StartFolder;
      auto& d = static_cast<trelm::FSaveOpen&>(dialog);
      for (vb::Integer i = 0; i < d.filList.ListCount(); ++i)
        if (d.filList.List(i) == name) d.filList.SetListIndex(i);
      d.filList.DblClick();
      d.CmdOK.DoClick();
    });
    f.cmdSelect.DoClick();
    forms::SetModalHook(nullptr);
    return started;
  }
  enum class Mode { Fitting, Rating, Match };
  void Calculate(FEvapNerio& f, Mode mode, const char* threads = "4") {
    setenv("TRELM_BATCH_THREADS", threads, 1);
    if (mode == Mode::Fitting) f.optCalculate.SetValue(true);
    else {
      f.optInclude.SetValue(true);
      (mode == Mode::Match ? f.optMatchInp : f.optRating).SetValue(true);
    }
    f.cmdCalculate.DoClick();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> m;
    for (const auto& s : presenter->Messages) m.push_back(s.Prompt);
    return m;
  }
  com::ObjectPtr RealEngine() {
    vb::Long e = 0;
    std::string m;
    std::string folder = ProgramGlobals.AppPath;
    folder.pop_back();
    com::ObjectPtr engine = trelm::CreateBatchEngine(folder, trelm::kEvaporatorBatchEngine, e, m);
    EXPECT_EQ(e, 0) << m;
    return engine;
  }
  std::vector<std::string> Lines(const fs::path& p) { return trelm::ReadBatchInputFile(p).Lines; }

  forms::ScriptedPresenter::Scope presenter;
  fs::path root, ecat, hcat;
  std::shared_ptr<trelm::FContainer> main;
  std::shared_ptr<FEvapNerio> form;
};

// The exclusion items of a list box, and whether any is ticked.
std::vector<std::string> Items(const forms::ListBox& l) {
  std::vector<std::string> items;
  for (vb::Integer k = 0; k < l.ListCount(); ++k) items.push_back(l.List(k));
  return items;
}
bool AnyTicked(const forms::ListBox& l) {
  for (vb::Integer k = 0; k < l.ListCount(); ++k)
    if (l.Selected(k)) return true;
  return false;
}

TEST_F(FEvapNerioTest, TheApplicationRebuildsTheExclusionListAndAChangeAfterTheFileIsRefusedAtCalculate) {
  FEvapNerio& f = OpenFromMenu();
  EXPECT_EQ(f.Caption(), "Evaporator performance calculations");
  EXPECT_EQ(f.cboApp.Text(), "Evaporator");
  EXPECT_EQ(f.cboDPModel.Text(), "-");
  EXPECT_EQ(f.cboDPModel.ListCount(), 3);
  EXPECT_EQ(f.chkPoly.Value(), forms::CheckBox::Unchecked);
  EXPECT_EQ(f.RefrigerantSide, 2);
  EXPECT_EQ(f.SecondaryFluidSide, 1);
  const std::vector<std::string> four{"Exclude size corr.", "Exclude LowT corr.", "Exclude XiCorr/R134a",
                                      "Exclude commercial corr."};
  EXPECT_EQ(Items(f.lstICorr), four);
  EXPECT_TRUE(f.lstICorr.Visible());
  f.lstICorr.SetSelected(1, true);
  f.lstICorr.SetSelected(3, true);

  f.cboApp.SetListIndex(1);
  EXPECT_FALSE(f.IsEvaporatorApp);
  EXPECT_EQ(f.Caption(), "Heat-pump condenser performance calculations") << "the window names its application";
  EXPECT_FALSE(f.lstICorr.Visible());
  EXPECT_EQ(Items(f.lstICorr), (std::vector<std::string>{"Exclude size corr.", "Exclude commercial corr."}));
  EXPECT_FALSE(AnyTicked(f.lstICorr));
  EXPECT_EQ(fs::path(Pick(f, "FENWAX3_hp_IN.csv")), fs::path(hcat));
  EXPECT_EQ(f.txtFileOut.Text(), (hcat / "FENWAX3_hp_OUT.csv").string());
  EXPECT_EQ(f.txtGen.Text(), "Input file: " + (hcat / "FENWAX3_hp_IN.csv").string() +
                                 "\r\nSeries: FENWAX3\r\nNC: %\r\nTube material: Cu   Phys Prop recalculation: 1"
                                 "  (0=No/1=Yes)\r\n");

  f.lstICorr.SetSelected(0, true);
  f.cboApp.SetListIndex(0);
  EXPECT_TRUE(f.IsEvaporatorApp);
  EXPECT_EQ(f.Caption(), "Evaporator performance calculations");
  EXPECT_EQ(Items(f.lstICorr), four);
  EXPECT_FALSE(AnyTicked(f.lstICorr));
  EXPECT_TRUE(f.lstICorr.Visible());
  // The change emptied the summary and the result path; the file's lines stay, and Calculate
  // refuses to run without a result path.
  EXPECT_EQ(f.txtFileOut.Text(), "");
  EXPECT_EQ(f.txtGen.Text(), "");
  EXPECT_EQ(f.InputLines.size(), 13u);
  presenter->Messages.clear();
  Calculate(f, Mode::Rating);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].rfind("No output file is given", 0), 0u) << Messages()[0];
  EXPECT_FALSE(f.Results.IsAllocated());
  EXPECT_FALSE(fs::exists(hcat / "FENWAX3_hp_OUT.csv"));
  // Choosing the file again gives the result path back, and the dialog starts in e_cat again.
  EXPECT_EQ(fs::path(Pick(f, "FENWAX3_fit_IN.csv")), fs::path(ecat));
  EXPECT_EQ(f.txtFileOut.Text(), (ecat / "FENWAX3_fit_OUT.csv").string());

  f.chkPoly.SetValue(forms::CheckBox::Checked);
  EXPECT_EQ(f.PolyValue, 1);
  f.chkPoly.SetValue(forms::CheckBox::Unchecked);
  EXPECT_EQ(f.PolyValue, 0);
}

// Each choice of either catalogue entry opens a window of its own: its file, application and
// tolerances stay its own.
TEST_F(FEvapNerioTest, EachMenuChoiceOpensACatalogueWindowOfItsOwn) {
  main = menutest::MainWindow(&trelm::AttachBatchForms);
  for (int k = 0; k < 2; ++k) {
    main->mnuApplicationNerioCalculation.DoClick();
    main->mnuAppEvapNerioCalculation.DoClick();
  }
  const auto cond = menutest::OpenWindows<trelm::FCondNerio>();
  const auto evap = menutest::OpenWindows<FEvapNerio>();
  ASSERT_EQ(cond.size(), 2u);
  ASSERT_EQ(evap.size(), 2u);
  EXPECT_EQ(evap[1]->WindowTitle(), evap[1]->Caption() + " :2");
  EXPECT_EQ(cond[1]->WindowTitle(), cond[1]->Caption() + " :2");
  evap[1]->cboApp.SetListIndex(1);
  EXPECT_EQ(evap[1]->WindowTitle(), "Heat-pump condenser performance calculations :2");
  Pick(*evap[1], "FENWAX3_hp_IN.csv");
  EXPECT_EQ(evap[0]->cboApp.ListIndex(), 0) << "the other window keeps its application";
  EXPECT_TRUE(evap[0]->InputFilePath.empty()) << "and has no file chosen";
  EXPECT_FALSE(evap[1]->InputFilePath.empty());
  cond[0]->txtTolQ.SetText("0.5");
  EXPECT_EQ(cond[1]->txtTolQ.Text(), "0.1");
  menutest::ExpectCloseAllClosesThem<trelm::BatchForm>(*main);
}

// The catalogue values were made with the factors 0.95 and 1.08: the fit finds them again, and
// the first rating of each model (factors of 1) is kept in fields 34 to 43.
TEST_F(FEvapNerioTest, TheFitFindsTheFactorsTheCatalogueWasMadeWith) {
  FEvapNerio& f = OpenFromMenu();
  Pick(f, "FENWAX3_fit_IN.csv");
  Calculate(f, Mode::Fitting);
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  const ResultFile r = ReadResult(ecat / "FENWAX3_fit_OUT.csv");
  ASSERT_EQ(r.cases.size(), 14u) << f.txtReport.Text();
  ASSERT_EQ(r.lines.size(), 1 + 9 + 14 + 6u);
  EXPECT_EQ(r.lines[0], ProgramGlobals.PgmName + " " + ProgramGlobals.PgmVersion + " - " + ProgramGlobals.PgmDate);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(r.lines[1 + k], f.InputLines[k]);
  const std::vector<std::string> trailer(r.lines.end() - 6, r.lines.end());
  EXPECT_EQ(trailer, (std::vector<std::string>{"", "Tolerance on capacity (%) = 0.1", "Tolerance on brine DP (%) = 0.1",
                                               "Used polynomia = 0", "Included corr. factor vs. size (default)",
                                               "Included corr. factor vs. Te at low temperature (default)"}));

  // The first ratings on their own: a fit whose tolerances every first rating meets.
  trelm::EvapBatchSettings wide;
  wide.TolQ = 1000;
  wide.TolDP = 1000;
  com::ObjectPtr engine = RealEngine();
  const trelm::BatchRun first = trelm::RunEvaporatorBatch(f.InputLines, wide, engine, nullptr);
  ASSERT_EQ(first.Count(), 14);
  for (size_t k = 0; k < r.cases.size(); ++k) {
    SCOPED_TRACE(r.cases[k][0] + " line " + std::to_string(k + 10));
    EXPECT_EQ(r.Text(k, 1), trelm::SplitText(f.InputLines[9 + k], ",")[0]) << "one result per line, in order";
    // Rated; at most with notes (a low vapour velocity for oil return, for one).
    EXPECT_LE(f.Results(static_cast<int>(k)).ErrLevel, 0) << r.lines[10 + k];
    EXPECT_EQ(r.Number(k, 18), f.Results(static_cast<int>(k)).ErrLevel);
    EXPECT_NEAR(r.Number(k, 44), 0.95, 0.95 * 0.003);
    EXPECT_NEAR(r.Number(k, 45), 1.08, 1.08 * 0.003);
    EXPECT_LE(std::abs(r.Number(k, 47)), 0.1);
    EXPECT_LE(std::abs(r.Number(k, 49)), 0.1);
    EXPECT_NEAR(r.Number(k, 8), std::stod(trelm::SplitText(f.InputLines[9 + k], ",")[7]), 0.0005);
    // Fields 34 to 43: the rating with factors of 1 (more duty than the catalogue, less pressure
    // drop), the same as that rating made on its own.
    const com::Array<vb::Single>& o = first.Results(static_cast<int>(k)).Out;
    const com::Array<vb::Single>& kept = f.Results(static_cast<int>(k)).In;
    EXPECT_EQ(kept(trelm::EvapInitialRating::Qcalc), o(out::QCalc));
    EXPECT_EQ(kept(trelm::EvapInitialRating::wDP), o(out::wDP));
    EXPECT_EQ(kept(trelm::EvapInitialRating::rTdewMatch), o(out::rTdewMatch));
    EXPECT_NEAR(r.Number(k, 34), o(out::QCalc) / 1000, 0.006);
    EXPECT_NEAR(r.Number(k, 36), o(out::wDP) / 1e5, 0.0006);
    EXPECT_NEAR(r.Number(k, 42), o(out::rTdewMatch), 0.006);
    EXPECT_GT(r.Number(k, 35), 0);
    EXPECT_LT(r.Number(k, 37), 0);
    EXPECT_GT(r.Number(k, 34), r.Number(k, 46));
  }
  // The report names every model rated with notes, by the note it has: the fit agreed everywhere,
  // so no line speaks of convergence.
  const std::string report = f.txtReport.Text();
  EXPECT_EQ(report.rfind("Calculation Report:\r\n", 0), 0u);
  EXPECT_EQ(report.find("convergence"), std::string::npos) << report;
  EXPECT_EQ(report.find("check this model"), std::string::npos) << report;
  for (size_t k = 0; k < r.cases.size(); ++k) {
    const trelm::ModelResult& result = f.Results(static_cast<int>(k));
    if (result.ErrLevel == 0) {
      EXPECT_NE(report.find(r.Text(k, 1) + " - Warning (iErrLevel=0): " + trelm::FirstMessage(result)),
                std::string::npos)
          << report;
    }
  }
}

// Every result line as physics: the water cooled by the evaporator and heated by the heat-pump
// condenser, the duty carried by the water's flow and temperature change, the dew temperature on
// the right side of the water; and the file's numbers those of the engine's own rating.
TEST_F(FEvapNerioTest, EveryResultLineClosesTheWaterBalanceInBothApplications) {
  FEvapNerio& f = OpenFromMenu();
  struct Case {
    int app;
    const char* file;
    fs::path folder;
    double density, cp;  // water at the mean of the line's temperatures, kg/m3 and J/(kg K)
  };
  // Water at 9.5 degC and at 35 degC (IAPWS values).
  const Case cases[] = {{0, "FENWAX3_fit_IN.csv", ecat, 999.75, 4192.0}, {1, "FENWAX3_hp_IN.csv", hcat, 994.0, 4178.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    f.cboApp.SetListIndex(static_cast<vb::Integer>(c.app));
    Pick(f, c.file);
    Calculate(f, Mode::Rating);
    const std::string name(c.file);
    const ResultFile r = ReadResult(c.folder / (name.substr(0, name.size() - 7) + "_OUT.csv"));
    ASSERT_EQ(static_cast<int>(r.cases.size()), static_cast<int>(f.InputLines.size()) - 9) << f.txtReport.Text();
    EXPECT_EQ(r.lines.back(), c.app == 0 ? "Included corr. factor vs. Te at low temperature (default)"
                                         : "Used polynomia = 0");
    com::ObjectPtr engine = RealEngine();
    trelm::EvapBatchSettings direct;
    direct.Mode = trelm::BatchMode::Rating;
    direct.Evaporator = c.app == 0;
    const trelm::BatchRun again = trelm::RunEvaporatorBatch(f.InputLines, direct, engine, nullptr);
    ASSERT_EQ(again.Count(), static_cast<int>(r.cases.size()));
    for (size_t k = 0; k < r.cases.size(); ++k) {
      SCOPED_TRACE(r.cases[k][0]);
      EXPECT_LE(f.Results(static_cast<int>(k)).ErrLevel, 0) << r.lines[10 + k];
      const double duty = r.Number(k, 3) * 1000, ti = r.Number(k, 4), tu = r.Number(k, 5), flow = r.Number(k, 7) / 3600;
      if (c.app == 0) {
        EXPECT_LT(tu, ti) << "cooled";
        EXPECT_LT(r.Number(k, 11), tu) << "evaporating below the water outlet";
        EXPECT_LT(r.Number(k, 20), tu);
      } else {
        EXPECT_GT(tu, ti) << "heated";
        EXPECT_GT(r.Number(k, 11), tu) << "condensing above the water outlet";
        EXPECT_GT(r.Number(k, 20), tu);
        // The vapour inlet temperature the line gives (field 8), and no superheat (field 12 is not read).
        EXPECT_NEAR(r.Number(k, 9), std::stod(trelm::SplitText(f.InputLines[9 + k], ",")[8]), 0.005);
        EXPECT_EQ(r.Text(k, 13), "");
      }
      EXPECT_NEAR(duty, flow * c.density * c.cp * std::abs(ti - tu), duty * 0.005);
      // Block B meets the duty; block A is the rating at the line's own dew temperature.
      EXPECT_NEAR(r.Number(k, 19), r.Number(k, 3), r.Number(k, 3) * 0.01);
      const com::Array<vb::Single>& o = again.Results(static_cast<int>(k)).Out;
      EXPECT_NEAR(r.Number(k, 46), o(out::QCalc) / 1000, 0.006);
      EXPECT_NEAR(r.Number(k, 48), o(out::wDP) / 1e5, 0.0006);
      EXPECT_NEAR(r.Number(k, 61), o(out::K), 0.6);
      EXPECT_NEAR(r.Number(k, 70), o(out::NT), 0);
      EXPECT_EQ(r.Text(k, 73), o(out::FlagDPE) == 0 ? "Bell-Delaware" : "Wills-Johnston");
      // Without fitting there is no first rating: its fields are empty.
      EXPECT_EQ(std::vector<std::string>(r.cases[k].begin() + 33, r.cases[k].begin() + 43),
                std::vector<std::string>(10, ""));
    }
  }
}

// A heat-pump run rates with the condenser driver only, and a fit that never agrees rates once,
// 32 times and once more; a rating that fails ends the fit with that rating.
TEST_F(FEvapNerioTest, TheFitRatesWithTheApplicationsDriverAndStopsAtAFailedRating) {
  std::vector<std::string> lines = Lines(hcat / "FENWAX3_hp_IN.csv");
  lines.resize(10);
  trelm::EvapBatchSettings never;
  never.Evaporator = false;
  never.TolQ = 0;
  never.TolDP = 0;
  {
    auto fwd = std::make_shared<ForwardingEngine>(RealEngine());
    com::ObjectPtr engine = fwd;
    const trelm::BatchRun run = trelm::RunEvaporatorBatch(lines, never, engine, nullptr);
    ASSERT_EQ(run.Count(), 1);
    EXPECT_EQ(fwd->ratings["MakeCondRatingNEW"], 1 + 32 + 1);
    EXPECT_EQ(fwd->ratings.count("MakeEvapRatingNEW"), 0u);
    EXPECT_EQ(fwd->findTdew.front(), 1);
    EXPECT_EQ(fwd->findTdew.back(), 1) << "the final rating finds the dew temperature again";
    EXPECT_EQ(fwd->findTdew[1], 0);
    EXPECT_EQ(run.Results(0).Out(out::CorrFactor), fwd->lastIn(in::CorrFactor));
    // A fit that never agrees says so, first, in its record, its result line and the report, and
    // counts as a result with a warning.
    const trelm::ModelResult& r = run.Results(0);
    EXPECT_EQ(r.ErrLevel, 0);
    EXPECT_EQ(trelm::FirstMessage(r).rfind("Possible convergence problems, check this model: the fit of the "
                                           "correction factors did not reach its tolerances within 32 passes",
                                           0),
              0u)
        << trelm::FirstMessage(r);
    const std::string report = trelm::EvaporatorBatchReport(run);
    EXPECT_EQ(report.rfind(r.Model + " - Warning (iErrLevel=0): Possible convergence problems", 0), 0u) << report;
    const std::vector<std::string> file = trelm::EvaporatorBatchResultLines(lines, run, "0", "0", never);
    EXPECT_NE(file.at(10).find(",Possible convergence problems"), std::string::npos) << file.at(10);
  }
  // Match mode, also on the heat pump's driver; a duty that the matching meets says nothing of it.
  {
    auto fwd = std::make_shared<ForwardingEngine>(RealEngine());
    com::ObjectPtr engine = fwd;
    trelm::EvapBatchSettings match = never;
    match.Mode = trelm::BatchMode::MatchInput;
    const trelm::BatchRun run = trelm::RunEvaporatorBatch(lines, match, engine, nullptr);
    EXPECT_GE(fwd->ratings["MakeCondRatingNEW"], 1);
    EXPECT_EQ(fwd->ratings.count("MakeEvapRatingNEW"), 0u);
    ASSERT_EQ(run.Count(), 1);
    EXPECT_LE(std::abs(run.Results(0).Out(out::Res63)), 0.05f);
    EXPECT_EQ(trelm::EvaporatorBatchReport(run).find("convergence"), std::string::npos);
  }
  // The third rating fails: the fit ends there and the model keeps that rating's status.
  {
    auto fwd = std::make_shared<ForwardingEngine>(RealEngine());
    fwd->failAt = 3;
    com::ObjectPtr engine = fwd;
    const trelm::BatchRun run = trelm::RunEvaporatorBatch(lines, never, engine, nullptr);
    ASSERT_EQ(run.Count(), 1);
    EXPECT_EQ(fwd->ratings["MakeCondRatingNEW"], 3);
    EXPECT_EQ(run.Results(0).ErrLevel, 2);
    EXPECT_EQ(run.Results(0).Messages(0).rfind("The rating could not be completed", 0), 0u) << run.Results(0).Messages(0);
  }
}

// The series rules, each seen in what the engine is given.
TEST_F(FEvapNerioTest, TheSeriesRulesReachTheEngine) {
  const auto lastRating = [&](const fs::path& file, bool excludeXi,
                              const std::function<std::string(const std::string&)>& header2 = nullptr) {
    std::vector<std::string> lines = Lines(file);
    lines.resize(10);
    if (header2) lines[2] = header2(lines[2]);
    auto fwd = std::make_shared<ForwardingEngine>(RealEngine());
    com::ObjectPtr engine = fwd;
    trelm::EvapBatchSettings s;
    s.Mode = trelm::BatchMode::Rating;
    trelm::FEvapNerio list;  // only its exclusion list
    list.lstICorr.SetStyle(forms::ListBox::CheckBoxStyle);
    for (const char* item : {"Exclude size corr.", "Exclude LowT corr.", "Exclude XiCorr/R134a", "Exclude commercial corr."})
      list.lstICorr.AddItem(item);
    list.lstICorr.SetSelected(2, excludeXi);
    s.Exclusions = &list.lstICorr;
    trelm::RunEvaporatorBatch(lines, s, engine, nullptr);
    EXPECT_GE(fwd->ratings["MakeEvapRatingNEW"], 1) << file;
    return std::pair{fwd->lastIn, fwd->lastCheck};
  };
  // The carbon-steel models' own hole diameter and the program's check values set apart from what
  // the rules give, so that each rule shows.
  db::ExecuteScript(*ProgramGlobals.DbConnection, "UPDATE E_Models SET DHOLE = 0.011 WHERE TubeMaterial = 'CS';");
  ProgramGlobals.EvapCheckValues.at(chk::FactorMaxDTsuph) = 0.5f;
  ProgramGlobals.EvapCheckValues.at(chk::MaxDiffTu) = 3.0f;
  // The check values of the file's series as the program has them.
  com::Array<vb::Single> plain(0, chk::kUpper);
  for (auto& v : plain.Elements()) v = vb::NotAvailable;
  trelm::CopyCheckValues_E(true, plain);

  struct Case {
    const char* what;
    fs::path file;
    const char* tube;  // nullptr: the file's own
    bool excludeXi;
    vb::Single dhole;      // slot 79
    vb::Single flag77;     // slot 77
    bool ownCheckValues;   // slots 8 and 12 from the series' own check values
    vb::Single minVapVel;  // slot 6; 0: the program's value
  };
  const Case cases[] = {
      {"CS tubes", ecat / "FENWAX2_CS_rating_IN.csv", nullptr, false, 0.0102f, vb::NotAvailable, false, 0},
      {"cs in lower case", ecat / "FENWAX2_CS_rating_IN.csv", "cs", false, 0.011f, vb::NotAvailable, false, 0},
      {"R134a in FENWAX-E", ecat / "FENWAX_E_R134a_rating_IN.csv", nullptr, false, 0.0133f, 1.0f, false, 0},
      {"R134a in FENWAX-E, excluded", ecat / "FENWAX_E_R134a_rating_IN.csv", nullptr, true, 0.0133f, vb::NotAvailable,
       false, 0},
      {"qn in lower case", ecat / "QN_glycol_rating_IN.csv", nullptr, false, 0.0133f, vb::NotAvailable, true, 6.0f},
      {"zephalor in lower case", ecat / "ZEPHALOR_R134a_rating_IN.csv", nullptr, false, 0.0133f, vb::NotAvailable, true,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [i, check] = lastRating(c.file, c.excludeXi, c.tube ? std::function<std::string(const std::string&)>(
                                                                             [&](const std::string& l) {
                                                                               return WithField(l, 1, c.tube);
                                                                             })
                                                                       : nullptr);
    EXPECT_NEAR(i(in::DHOLE), c.dhole, 1e-6);
    EXPECT_EQ(i(in::SeriesFlag77), c.flag77);
    if (c.ownCheckValues) {
      EXPECT_TRUE(check(chk::FactorMaxDTsuph) != plain(chk::FactorMaxDTsuph) ||
                  check(chk::MaxDiffTu) != plain(chk::MaxDiffTu));
    } else {
      EXPECT_EQ(check(chk::FactorMaxDTsuph), plain(chk::FactorMaxDTsuph));
      EXPECT_EQ(check(chk::MaxDiffTu), plain(chk::MaxDiffTu));
    }
    EXPECT_EQ(check(chk::MinVapVel), c.minVapVel > 0 ? c.minVapVel : plain(chk::MinVapVel));
    EXPECT_GT(check(chk::WMAX), 0) << "every model has its largest flow";
  }
}

// Bad input: each fault is named with its line and field, nothing is rated and an earlier result
// file stays; the run's own stops (a dew temperature never found, a secondary-fluid balance that
// fails) say why and write nothing.
TEST_F(FEvapNerioTest, BadInputIsRefusedOrStopsTheRunWithItsReason) {
  FEvapNerio& f = OpenFromMenu();
  const std::vector<std::string> fit = Lines(ecat / "FENWAX3_fit_IN.csv");
  struct Case {
    const char* what;
    std::function<std::vector<std::string>()> lines;
    const char* fault;
  };
  const auto changed = [&](int line, int field, const std::string& value) {
    std::vector<std::string> l = fit;
    l[line] = WithField(l[line], field, value);
    return l;
  };
  const Case cases[] = {
      {"three lines only", [&] { return std::vector<std::string>(fit.begin(), fit.begin() + 3); }, "Line 4: "},
      {"a line of 16 fields",
       [&] {
         std::vector<std::string> l = fit;
         l[12] = l[12].substr(0, l[12].rfind(','));
         return l;
       },
       "Line 13: 16 fields, a data line has 17"},
      {"abc in field 7", [&] { return changed(11, 7, "abc"); }, "Line 12, field 7 (catalogue pressure drop): \"abc\""},
      {"an empty concentration", [&] { return changed(15, 15, ""); }, "Line 16, field 15"},
      {"-999 as superheat", [&] { return changed(9, 12, "-999"); }, "Line 10, field 12 (superheat): -999"},
      {"a comma as decimal point", [&] { return changed(10, 3, "12,5"); }, "Line 11: 18 fields"},
      {"a recalculation switch that is no number", [&] { return changed(3, 1, "yes"); }, "Line 4, field 1"},
      // Lines that carry no duty, no refrigerant temperature or a fluid the program does not know.
      {"capacity and flow both -999", [&] { return changed(12, trelm::EvapBatchField::Capacity, "-999"); },
       "Line 13, field 6 (secondary-fluid flow): -999 (not given), and the capacity (field 2) is not given: the line "
       "gives no duty"},
      {"dew and mean temperature both -999", [&] { return changed(13, trelm::EvapBatchField::DewTemp, "-999"); },
       "Line 14, field 10 (dew temperature): -999 (not given), and the mean refrigerant temperature (field 11) is "
       "not given either"},
      {"an unknown refrigerant code", [&] { return changed(9, trelm::EvapBatchField::RefCode, "9999"); },
       "Line 10, field 1 (refrigerant code): 9999 is not the code of a refrigerant of the evaporator application's "
       "list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::ofstream o(ecat / "bad_IN.csv", std::ios::binary);
      for (const std::string& l : c.lines()) o << l << "\r\n";
    }
    std::ofstream(ecat / "bad_OUT.csv", std::ios::binary) << "an earlier result";
    Pick(f, "bad_IN.csv");
    Calculate(f, Mode::Fitting);
    EXPECT_NE(f.txtReport.Text().find(c.fault), std::string::npos) << f.txtReport.Text();
    EXPECT_EQ(f.txtReport.Text().rfind("The input file cannot be rated", 0), 0u);
    EXPECT_FALSE(f.Results.IsAllocated()) << "nothing rated";
    EXPECT_EQ(ReadAll(ecat / "bad_OUT.csv"), "an earlier result");
  }

  // A line given by its mean temperature whose dew temperature the search never finds.
  trelm::EvapBatchSettings rating;
  rating.Mode = trelm::BatchMode::Rating;
  std::vector<std::string> lines = fit;
  lines[11] = WithField(WithField(lines[11], trelm::EvapBatchField::DewTemp, "-999"), trelm::EvapBatchField::MeanTemp, "1.5");
  {
    auto fwd = std::make_shared<ForwardingEngine>(RealEngine());
    fwd->stuckMean = -30;
    com::ObjectPtr engine = fwd;
    presenter->Messages.clear();
    const trelm::BatchRun run = trelm::RunEvaporatorBatch(lines, rating, engine, nullptr);
    EXPECT_EQ(fwd->meanPasses, 101);
    EXPECT_TRUE(run.Stopped);
    EXPECT_EQ(run.Count(), 2) << "the two lines before it";
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Line 12: no dew temperature gives the mean refrigerant temperature 1.50"),
              std::string::npos)
        << Messages()[0];
  }
  // The same line found by the real search: the dew temperature whose mean is 1.5 degC, so the
  // zeotropic R407C evaporates at a dew temperature above its mean.
  {
    com::ObjectPtr engine = RealEngine();
    const trelm::BatchRun run = trelm::RunEvaporatorBatch(lines, rating, engine, nullptr);
    ASSERT_FALSE(run.Stopped);
    EXPECT_GT(run.Results(2).Out(out::rTdew), 1.5f);
  }
  // A secondary-fluid balance that fails: the stop is shown in words and the run stops.
  {
    auto fwd = std::make_shared<ForwardingEngine>(RealEngine());
    fwd->failBalance = true;
    com::ObjectPtr engine = fwd;
    presenter->Messages.clear();
    const trelm::BatchRun run = trelm::RunEvaporatorBatch(fit, rating, engine, nullptr);
    EXPECT_TRUE(run.Stopped);
    EXPECT_EQ(run.Count(), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("The calculation could not be completed", 0), 0u) << Messages()[0];
    EXPECT_EQ(fwd->ratings.size(), 0u);
  }
  // A result path equal to the input path is refused before anything is rated.
  Pick(f, "FENWAX3_fit_IN.csv");
  f.txtFileOut.SetText((ecat / "FENWAX3_fit_IN.csv").string());
  const std::string before = ReadAll(ecat / "FENWAX3_fit_IN.csv");
  Calculate(f, Mode::Rating);
  EXPECT_NE(f.txtReport.Text().find("would replace the input file"), std::string::npos);
  EXPECT_FALSE(f.Results.IsAllocated());
  EXPECT_EQ(ReadAll(ecat / "FENWAX3_fit_IN.csv"), before);
}

// One thread or many: the same file, report and messages, in each mode and application.
TEST_F(FEvapNerioTest, OneThreadAndManyGiveTheSameFileReportAndMessages) {
  FEvapNerio& f = OpenFromMenu();
  struct Case {
    int app;
    const char* file;
    fs::path folder;
    Mode mode;
  };
  const Case cases[] = {{0, "FENWAX3_fit_IN.csv", ecat, Mode::Fitting},
                        {0, "FENWAX_E_R134a_rating_IN.csv", ecat, Mode::Match},
                        {1, "FENWAX3_hp_IN.csv", hcat, Mode::Fitting}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    f.cboApp.SetListIndex(static_cast<vb::Integer>(c.app));
    Pick(f, c.file);
    const std::string name(c.file);
    const fs::path output = c.folder / (name.substr(0, name.size() - 7) + "_OUT.csv");
    std::vector<std::string> files, reports;
    std::vector<std::vector<std::string>> messages;
    for (const char* threads : {"1", "3", "8"}) {
      presenter->Messages.clear();
      Calculate(f, c.mode, threads);
      EXPECT_TRUE(fs::exists(output)) << f.txtReport.Text();
      files.push_back(ReadAll(output));
      reports.push_back(f.txtReport.Text());
      messages.push_back(Messages());
    }
    EXPECT_FALSE(files[0].empty());
    for (size_t k = 1; k < files.size(); ++k) {
      EXPECT_EQ(files[k], files[0]);
      EXPECT_EQ(reports[k], reports[0]);
      EXPECT_EQ(messages[k], messages[0]);
    }
  }
}

// A model whose row cannot be read (a geometric value that is no number) stops the run at that
// model, whichever thread reads the row: the models before it are rated, nothing after it is
// shown, and no result file is written.
TEST_F(FEvapNerioTest, AModelRowThatCannotBeReadStopsTheRunThereOnAnyNumberOfThreads) {
  FEvapNerio& f = OpenFromMenu();
  f.cboApp.SetListIndex(0);
  Pick(f, "FENWAX3_fit_IN.csv");
  // Two broken models: the run stops at the first and never reaches the second.
  const std::string broken = trelm::SplitText(f.InputLines.at(11), ",")[0];
  const std::string later = trelm::SplitText(f.InputLines.at(15), ",")[0];
  ASSERT_NE(broken, later);
  db::ExecuteScript(*ProgramGlobals.DbConnection,
                    "UPDATE E_Models SET DINT = 'x' WHERE Model IN ('" + broken + "', '" + later + "');");
  const fs::path output = ecat / "FENWAX3_fit_OUT.csv";
  std::vector<std::vector<std::string>> messages;
  for (const char* threads : {"1", "4", "8"}) {
    SCOPED_TRACE(threads);
    fs::remove(output);
    presenter->Messages.clear();
    Calculate(f, Mode::Fitting, threads);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(trelm::BatchRatingPoolJobsInHand(f.RatingPool.get()), 0) << "the jobs after the stop are cancelled";
    messages.push_back(Messages());
    ASSERT_FALSE(messages.back().empty());
    EXPECT_NE(messages.back().back().find("AssignGeometricInputData_E"), std::string::npos) << messages.back().back();
    EXPECT_EQ(std::count_if(messages.back().begin(), messages.back().end(),
                            [](const std::string& m) { return m.find("AssignGeometricInputData_E") != std::string::npos; }),
              1);
  }
  EXPECT_EQ(messages[1], messages[0]);
  EXPECT_EQ(messages[2], messages[0]);
}

// The report box of a run that stops stays empty, also when the run has begun to fill it with the
// report lines of the models merged while it waited for the last ones.
TEST_F(FEvapNerioTest, ARunThatStopsNearItsEndShowsNoReport) {
  FEvapNerio& f = OpenFromMenu();
  f.cboApp.SetListIndex(0);
  Pick(f, "FENWAX3_fit_IN.csv");
  const std::string last = trelm::SplitText(f.InputLines.back(), ",")[0];
  for (size_t k = trelm::kBatchHeaderLines; k + 2 < f.InputLines.size(); ++k)
    ASSERT_NE(trelm::SplitText(f.InputLines[k], ",")[0], last) << "the model is named in the last lines alone";
  db::ExecuteScript(*ProgramGlobals.DbConnection, "UPDATE E_Models SET DINT = 'x' WHERE Model = '" + last + "';");
  const fs::path output = ecat / "FENWAX3_fit_OUT.csv";
  for (const char* threads : {"1", "8"}) {
    SCOPED_TRACE(threads);
    fs::remove(output);
    Calculate(f, Mode::Fitting, threads);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(f.txtReport.Text(), "");
  }
}

// The match mode moves duty and flow together until the calculated duty meets the duty within
// 0.05 %, and keeps the flow below the model's largest flow; a model without a largest flow (0)
// is not held at 0.
TEST_F(FEvapNerioTest, MatchingMeetsTheDutyAndHoldsTheFlowBelowTheModelsLargest) {
  const std::vector<std::string> lines = Lines(ecat / "FENWAX_E_R134a_rating_IN.csv");
  trelm::EvapBatchSettings match;
  match.Mode = trelm::BatchMode::MatchInput;
  com::ObjectPtr engine = RealEngine();
  const trelm::BatchRun run = trelm::RunEvaporatorBatch(lines, match, engine, nullptr);
  ASSERT_GT(run.Count(), 5);
  for (int k = 0; k < run.Count(); ++k) {
    const trelm::ModelResult& r = run.Results(k);
    SCOPED_TRACE(r.Model);
    if (r.ErrLevel > 0) continue;
    EXPECT_LE(std::abs(r.Out(out::Res63)), 0.05f);
    // The duty and the flow moved together: the water's temperature change is the line's.
    const double dt = 5, duty = r.Out(out::Q), flow = r.Out(out::wMV);
    EXPECT_NEAR(duty / flow, duty / (duty / (999.75 * 4192.0 * dt)), duty / flow * 0.01);
  }
  // A model asked for less than it gives, its water flow (13.7 m3/h) close to its largest flow: the
  // match raises duty and flow up to just below that largest flow, and not at all where the
  // catalogue gives the model no largest flow (0).
  std::vector<std::string> big = lines;
  big.resize(10);
  big[9] = WithField(big[9], trelm::EvapBatchField::Capacity, "80");
  db::ExecuteScript(*ProgramGlobals.DbConnection, "UPDATE E_Models SET WMAX = 15 WHERE Model = 'FXE27_-24';");
  const trelm::BatchRun capped = trelm::RunEvaporatorBatch(big, match, engine, nullptr);
  ASSERT_EQ(capped.Count(), 1);
  EXPECT_LE(capped.Results(0).ErrLevel, 0) << capped.Results(0).Messages(0);
  EXPECT_NEAR(capped.Results(0).Out(out::wMV), 15 / 3600.0 * 0.9999, 1e-6) << "just below the largest flow";
  EXPECT_GT(capped.Results(0).Out(out::Res63), 0.05f) << "the capacity left over at the largest flow";
}

// An evaporator whose capacity grows with the square root of the secondary-fluid flow (W, flow in
// m3/s), to follow the match loop on its own: the duty it is asked for against the one it gives.
class RootFlowEvaporator : public com::Dispatch<RootFlowEvaporator> {
 public:
  static constexpr std::string_view kClassName = "RootFlowEvaporator";
  static const com::MethodTable<RootFlowEvaporator>& Methods() {
    static const com::MethodTable<RootFlowEvaporator> t = [] {
      com::MethodTable<RootFlowEvaporator> m;
      m.Add("MakeEvapRatingNEW", &RootFlowEvaporator::MakeEvapRatingNEW);
      return m;
    }();
    return t;
  }
  void MakeEvapRatingNEW(com::Array<vb::Single>& i, com::Array<vb::Single>&, com::Array<vb::Single>& o, vb::Long& e,
                         std::string&) {
    ++ratings;
    for (auto& v : o.Elements()) v = vb::NotAvailable;
    o(out::Res14) = 0;
    o(out::QCalc) = static_cast<vb::Single>(2.0e6 * std::sqrt(i(in::wMV)));
    o(out::Res63) = static_cast<vb::Single>((o(out::QCalc) - i(in::Q)) * 100.0 / i(in::Q));
    e = 0;
  }
  int ratings = 0;
};

TEST(EvaporatorMatch, TheFlowIsCappedOnlyBelowALargestFlowAboveZero) {
  struct Case {
    vb::Single wmax;  // m3/s
    bool capped;
  };
  for (const Case& c : {Case{0.0f, false}, Case{0.002f, true}, Case{0.05f, false}}) {
    SCOPED_TRACE(c.wmax);
    auto fake = std::make_shared<RootFlowEvaporator>();
    com::ObjectPtr engine = fake;
    com::Array<vb::Single> i(0, in::kUpper), check(0, chk::kUpper), o(0, out::kUpper), initial;
    for (auto& v : i.Elements()) v = vb::NotAvailable;
    for (auto& v : check.Elements()) v = vb::NotAvailable;
    // 60 kW asked with 1.5 l/s, where the model gives 77 kW: duty and flow in that ratio meet the
    // model's capacity at 2.5 l/s and 100 kW.
    i(in::Q) = 60000;
    i(in::wMV) = 0.0015f;
    i(in::ReusePhysProp) = 0;
    check(chk::WMAX) = c.wmax;
    trelm::EvapBatchSettings match;
    match.Mode = trelm::BatchMode::MatchInput;
    vb::Long e = 0;
    std::string m;
    std::vector<trelm::BatchMessage> messages;
    trelm::evapbatch::MakeCalculation(match, 1e4f, engine, i, check, o, initial, e, m, messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(i(in::ReusePhysProp), 1) << "later ratings reuse the property set";
    if (c.capped) {
      EXPECT_FLOAT_EQ(i(in::wMV), c.wmax * 0.9999f);
      EXPECT_GT(o(out::Res63), 0.05f) << "capacity left over at the largest flow";
      EXPECT_EQ(fake->ratings, 1 + 22) << "no agreement: every pass rates";
    } else {
      EXPECT_LE(std::abs(o(out::Res63)), 0.05f);
      EXPECT_NEAR(i(in::wMV), 0.0025, 0.0025 * 0.002);
      EXPECT_NEAR(i(in::Q) / i(in::wMV), 60000 / 0.0015, 60000 / 0.0015 * 1e-4) << "duty and flow move together";
    }
  }
}

// A model without a balanced state at the entered evaporating temperature (W0557: block A not
// available, block B rated) has no capacity there to match or fit: the line keeps that rating, its
// duty and flow as entered.
class UnbalancedEvaporator : public com::Dispatch<UnbalancedEvaporator> {
 public:
  static constexpr std::string_view kClassName = "UnbalancedEvaporator";
  static const com::MethodTable<UnbalancedEvaporator>& Methods() {
    static const com::MethodTable<UnbalancedEvaporator> t = [] {
      com::MethodTable<UnbalancedEvaporator> m;
      m.Add("MakeEvapRatingNEW", &UnbalancedEvaporator::MakeEvapRatingNEW);
      return m;
    }();
    return t;
  }
  void MakeEvapRatingNEW(com::Array<vb::Single>& i, com::Array<vb::Single>&, com::Array<vb::Single>& o,
                         vb::Long& e, std::string& m) {
    ++ratings;
    for (auto& v : o.Elements()) v = vb::NotAvailable;
    o(out::rTdew) = i(in::rTdew);
    o(out::QCalcMatch) = i(in::Q);
    o(out::Res63Match) = 0;
    e = 0;
    m = "W0557_-7.00_-1E+35_1/";
  }
  int ratings = 0;
};

TEST(EvaporatorMatch, AModelWithoutACapacityAtTheEnteredTemperatureIsNotScaled) {
  for (trelm::BatchMode mode : {trelm::BatchMode::MatchInput, trelm::BatchMode::Fitting}) {
    auto fake = std::make_shared<UnbalancedEvaporator>();
    com::ObjectPtr engine = fake;
    com::Array<vb::Single> i(0, in::kUpper), check(0, chk::kUpper), o(0, out::kUpper), initial;
    for (auto& v : i.Elements()) v = vb::NotAvailable;
    for (auto& v : check.Elements()) v = vb::NotAvailable;
    i(in::Q) = 160000;
    i(in::wMV) = 0.0105f;
    i(in::rTdew) = -7;
    i(in::ReusePhysProp) = 0;
    trelm::EvapBatchSettings settings;
    settings.Mode = mode;
    settings.TolQ = 0.5f;
    settings.TolDP = 5;
    vb::Long e = 0;
    std::string m;
    std::vector<trelm::BatchMessage> messages;
    trelm::evapbatch::MakeCalculation(settings, 1e4f, engine, i, check, o, initial, e, m, messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(fake->ratings, 1);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(m.rfind("W0557_", 0), 0u) << m;
    EXPECT_EQ(i(in::Q), 160000);
    EXPECT_EQ(i(in::wMV), 0.0105f);
  }
}

// A result line of a rating stopped early: the slots the engine did not reach are written as
// NotAvailable through their patterns (a scaled one too), the line keeps its 73 fields, a message
// with a line break stays on the line, and the numbers carry "." whatever the user's separator.
TEST(EvaporatorBatchResultFile, AStoppedRatingKeepsItsFieldsAndItsMessagesStayOnTheLine) {
  trelm::BatchRun run;
  run.Results = trelm::ModelResults(0, 0);
  trelm::ModelResult& r = run.Results(0);
  r.Model = "FX327_-20";
  r.ErrLevel = 2;
  r.Out = com::Array<vb::Single>(0, out::kUpper);
  for (auto& v : r.Out.Elements()) v = vb::NotAvailable;
  r.Out(out::wTi) = 12.5f;
  r.Out(out::FlagDPE) = 2;
  r.Messages = com::Array<std::string>(0, 1);
  r.Messages(0) = "Error 11\r\nDivision by zero";
  r.Messages(1) = "";
  run.ResultLines = {9};
  std::vector<std::string> input(9, "Header,x");
  input[0] = "Series,FENWAX3";
  input.push_back("FX327_-20,1004,89,12.5,7,-999,-999,0.066,45,3,2,-999,5,0,46,-999,0.000043");
  trelm::EvapBatchSettings settings;
  settings.Evaporator = false;
  const std::vector<std::string> lines = trelm::EvaporatorBatchResultLines(input, run, "0.1", "0.1", settings);
  ASSERT_EQ(lines.size(), 1 + 9 + 1 + 4u);
  EXPECT_EQ(lines.back(), "Used polynomia = 0") << "no correction lines for the heat pump";
  const std::vector<std::string> fields = trelm::SplitText(lines[10], ",");
  ASSERT_EQ(fields.size(), 73u + 2) << lines[10];
  // The inputs stand in their own fields, the engine's echo or the line's value: the heat pump's
  // vapour inlet temperature in field 9, no superheat in field 13 (the line's field 12 is not read).
  const std::vector<std::string> echoed(fields.begin() + 1, fields.begin() + 17);
  EXPECT_EQ(echoed, (std::vector<std::string>{"1004", "89.00", "12.50", "", " ", "", "0.066", "45.00", "3.00", "2.00",
                                              "", "", "0.000000", "46", "", "0.000043"}));
  EXPECT_EQ(fields[17], "2");
  EXPECT_EQ(fields[45], "") << "a value not computed is the empty field";
  EXPECT_EQ(fields[72], "not known!");
  EXPECT_EQ(fields[73], "Error 11 Division by zero");
  EXPECT_EQ(fields[74], "");
  for (const std::string& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos);
}

// A catalogue longer than a 16-bit result index reaches: header lines 1-9 of the FENWAX-E sample,
// then 8,000 copies of its last line, which rates every FENWAX-E model (more than 32,767 rows). On
// several threads every row's result line and report line is the one its line gets rated alone.
TEST_F(FEvapNerioTest, ACatalogueOfMoreRowsThanASixteenBitIndexRatesEveryRowAsItsLineAlone) {
  FEvapNerio& f = OpenFromMenu();
  f.cboApp.SetListIndex(0);
  const std::vector<std::string> sample = Lines(ecat / "FENWAX_E_R134a_rating_IN.csv");
  const auto write = [&](const std::string& name, int copies) {
    std::ofstream o(ecat / name, std::ios::binary);
    for (int k = 0; k < trelm::kBatchHeaderLines; ++k) o << sample[static_cast<size_t>(k)] << "\r\n";
    for (int k = 0; k < copies; ++k) o << sample.back() << "\r\n";
  };
  constexpr int kCopies = 8000;
  write("FENWAX_E_alone_IN.csv", 1);
  write("FENWAX_E_long_IN.csv", kCopies);
  Pick(f, "FENWAX_E_alone_IN.csv");
  Calculate(f, Mode::Rating, "1");
  const ResultFile alone = ReadResult(ecat / "FENWAX_E_alone_OUT.csv");
  const size_t models = alone.cases.size();
  ASSERT_GE(models * kCopies, 32768u);
  const std::string heading = "Calculation Report:\r\n";
  const std::string aloneReport = f.txtReport.Text();
  ASSERT_EQ(aloneReport.rfind(heading, 0), 0u);
  const std::string aloneBody = aloneReport.substr(heading.size());

  Pick(f, "FENWAX_E_long_IN.csv");
  const fs::path output = ecat / "FENWAX_E_long_OUT.csv";
  {
    // One run on six threads: that results do not depend on the number of threads is shown on
    // shorter files; this one shows that every row of a long file is rated and kept.
    const char* threads = "6";
    fs::remove(output);
    Calculate(f, Mode::Rating, threads);
    EXPECT_EQ(trelm::BatchRatingPoolJobsInHand(f.RatingPool.get()), 0);
    ASSERT_TRUE(f.Results.IsAllocated()) << f.txtReport.Text().substr(0, 500);
    EXPECT_EQ(f.Results.UBound() + 1u, models * kCopies);
    const ResultFile rated = ReadResult(output);
    ASSERT_EQ(rated.cases.size(), models * kCopies);
    size_t different = 0;
    for (size_t k = 0; k < rated.cases.size(); ++k)
      if (rated.lines[10 + k] != alone.lines[10 + k % models] && different++ == 0)
        ADD_FAILURE() << "row " << k << ": " << rated.lines[10 + k] << "\nalone: " << alone.lines[10 + k % models];
    EXPECT_EQ(different, 0u);
    EXPECT_EQ(std::vector<std::string>(rated.lines.begin() + 10 + static_cast<std::ptrdiff_t>(rated.cases.size()),
                                       rated.lines.end()),
              std::vector<std::string>(alone.lines.begin() + 10 + static_cast<std::ptrdiff_t>(models),
                                       alone.lines.end()));
    std::string body;
    if (aloneBody != "0 errors - 0 warnings")
      for (int k = 0; k < kCopies; ++k) body += aloneBody;
    else
      body = aloneBody;
    EXPECT_TRUE(f.txtReport.Text() == heading + body) << "the report is the line's own report, once for each line";
  }
}

// A run that fails part-way inside a merge (a probe raises at a chosen result) ends with the error's
// message, no result file and no report, with none of its jobs left with a worker, in both
// applications and on one thread as on several; the window goes on, and the next run rates the
// whole file again.
TEST_F(FEvapNerioTest, ARunThatFailsInAMergeEndsWithItsMessageAndLeavesNoJobBehind) {
  FEvapNerio& f = OpenFromMenu();
  struct Case {
    int app;
    const char* file;
    fs::path folder;
    const char* threads;
    int at;  // the result whose merge fails
  };
  const Case cases[] = {{0, "FENWAX3_fit_IN.csv", ecat, "1", 5}, {0, "FENWAX3_fit_IN.csv", ecat, "4", 5},
                        {0, "FENWAX3_fit_IN.csv", ecat, "8", 0}, {1, "FENWAX3_hp_IN.csv", hcat, "4", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ", " + c.threads + " threads, result " + std::to_string(c.at));
    f.cboApp.SetListIndex(static_cast<vb::Integer>(c.app));
    Pick(f, c.file);
    const std::string name(c.file);
    const fs::path output = c.folder / (name.substr(0, name.size() - 7) + "_OUT.csv");
    Calculate(f, Mode::Fitting, "1");
    const std::string whole = ReadAll(output);
    const std::string report = f.txtReport.Text();
    ASSERT_GT(f.Results.UBound(), c.at);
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
    Calculate(f, Mode::Fitting, c.threads);
    EXPECT_EQ(ReadAll(output), whole);
    EXPECT_EQ(f.txtReport.Text(), report);
  }
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_TRUE(main->IsLoaded());
}

// Lines the engine blocks before it rates (the water leaving too close to the evaporating
// temperature, W5566; a flow above the model's largest, W5550) echo every field the line gives, as
// the rated lines do: the condensing dew temperature before the valve in field 9, and the shell-side
// method the model was rated with in field 73 (the model's own, or the one chosen in "DPw model").
TEST_F(FEvapNerioTest, ALineBlockedBeforeRatingEchoesEveryFieldItGives) {
  FEvapNerio& f = OpenFromMenu();
  f.cboApp.SetListIndex(0);
  const std::vector<std::string> sample = Lines(ecat / "FENWAX3_fit_IN.csv");
  namespace F = trelm::EvapBatchField;
  const std::string& given = sample.at(9);
  struct Blocked {
    const char* code;
    std::string line;
  };
  const Blocked blocked[] = {{"W5566", WithField(given, F::BrineOut, "3.5")},
                             {"W5550", WithField(WithField(given, F::Capacity, "-999"), F::Flow, "500")}};
  {
    std::ofstream o(ecat / "FENWAX3_blocked_IN.csv", std::ios::binary);
    for (int k = 0; k < trelm::kBatchHeaderLines; ++k) o << sample[static_cast<size_t>(k)] << "\r\n";
    o << given << "\r\n";
    for (const Blocked& b : blocked) o << b.line << "\r\n";
  }
  Pick(f, "FENWAX3_blocked_IN.csv");
  struct Method {
    vb::Integer dpModel;
    const char* text;  // field 73 of every line; nullptr: the rated line's
  };
  for (const Method& m : {Method{0, nullptr}, Method{2, "Wills-Johnston"}}) {
    SCOPED_TRACE(m.dpModel);
    f.cboDPModel.SetListIndex(m.dpModel);
    Calculate(f, Mode::Rating);
    const ResultFile r = ReadResult(ecat / "FENWAX3_blocked_OUT.csv");
    ASSERT_EQ(r.cases.size(), 3u) << f.txtReport.Text();
    EXPECT_LE(std::stoi(r.Text(0, 17 + 1)), 0) << "the line as given is rated";
    const std::string method = m.text ? m.text : r.Text(0, 73);
    EXPECT_TRUE(method == "Bell-Delaware" || method == "Wills-Johnston") << method;
    for (size_t k = 0; k < std::size(blocked); ++k) {
      SCOPED_TRACE(blocked[k].code);
      const size_t row = k + 1;
      EXPECT_NE(r.lines[10 + row].find(blocked[k].code), std::string::npos) << r.lines[10 + row];
      EXPECT_EQ(r.Text(row, 73), method);
      EXPECT_EQ(r.Text(0, 73), method);
      // Every field the line gives stands in its field (the line's field n in field n + 1).
      const std::vector<std::string> fields = trelm::SplitText(blocked[k].line, ",");
      for (int n : {F::RefCode, F::Capacity, F::BrineIn, F::Flow, F::CatalogueDP, F::CondOrVapourIn, F::Subcooling,
                    F::DewTemp, F::Superheat, F::RefFouling, F::BrineCode, F::BrineFouling}) {
        SCOPED_TRACE(n);
        const double value = std::stod(fields.at(static_cast<size_t>(n)));
        if (value == -999) continue;
        ASSERT_FALSE(r.Text(row, n + 1).empty()) << r.lines[10 + row];
        EXPECT_NEAR(r.Number(row, n + 1), value, 0.006);
      }
    }
  }
}

// The report box of both catalogue windows takes the window's free height: at the size they open
// with and in a window made taller, the boxes under it keep to the window's bottom edge, and none
// of them moves above its place in the layout or over the report box.
TEST_F(FEvapNerioTest, TheReportBoxTakesTheWindowsFreeHeight) {
  FEvapNerio& evap = OpenFromMenu();
  main->Show();  // the windows inside the main window are laid out as the user sees them
  main->mnuApplicationNerioCalculation.DoClick();
  const auto cond = std::dynamic_pointer_cast<trelm::FCondNerio>(forms::FindLoadedForm("FCondNerio"));
  ASSERT_TRUE(cond);
  forms::ProcessEventsFor(100);
  for (trelm::BatchForm* f : {static_cast<trelm::BatchForm*>(&evap), static_cast<trelm::BatchForm*>(cond.get())}) {
    SCOPED_TRACE(f->Name());
    // The layout's boxes: the report box's top, the summary boxes under it, the window's margin.
    const double top = f->txtReport.Top(), margin = f->txtReport.Left();
    const auto lowest = [&] {
      double bottom = 0;
      for (const forms::Control* c : f->Controls())
        if (c->Visible() && c != &f->txtReport && c->Top() > top) bottom = std::max(bottom, c->Top() + c->Height());
      return bottom;
    };
    const auto gapUnder = [&] { return f->txtSummaryRef.Top() - (f->txtReport.Top() + f->txtReport.Height()); };
    const double opening = f->txtReport.Height(), gap = gapUnder(), openingBottom = lowest();
    EXPECT_GT(gap, 0) << "the summary boxes stay under the report box";
    EXPECT_LE(f->ScaleHeight() - openingBottom, margin + 1) << "the free height went to the report box";
    f->Move(f->Left(), f->Top(), f->Width(), f->Height() + 3000);
    forms::ProcessEventsFor(100);
    EXPECT_NEAR(f->ScaleHeight() - lowest(), margin, 1) << "the lowest boxes keep to the window's edge";
    EXPECT_GT(lowest() - openingBottom, 2500);
    EXPECT_NEAR(f->txtReport.Height() - opening, lowest() - openingBottom, 1) << "the report box took the height";
    EXPECT_EQ(f->txtReport.Top(), top);
    EXPECT_NEAR(gapUnder(), gap, 1);
    // Made smaller than the layout, the window keeps the layout (the user scrolls).
    f->Move(f->Left(), f->Top(), f->Width(), f->Height() - 5000);
    forms::ProcessEventsFor(100);
    EXPECT_LE(f->txtReport.Height(), opening);
    EXPECT_GT(f->txtReport.Height(), 0.6 * opening);
    EXPECT_NEAR(gapUnder(), gap, 1);
  }
}

// The report box of both catalogue windows takes the window's free width too: in a window made
// wider, the report box and the boxes of its column widen by what the window gained, the controls
// to the right of them keep to the window's right edge, and none of them moves over another; a
// report's warning then takes fewer lines.
TEST_F(FEvapNerioTest, TheReportBoxTakesTheWindowsFreeWidth) {
  FEvapNerio& evap = OpenFromMenu();
  main->Show();
  main->Body()->window()->resize(1600, 1000);
  main->mnuApplicationNerioCalculation.DoClick();
  const auto cond = std::dynamic_pointer_cast<trelm::FCondNerio>(forms::FindLoadedForm("FCondNerio"));
  ASSERT_TRUE(cond);
  forms::ProcessEventsFor(100);
  for (trelm::BatchForm* f : {static_cast<trelm::BatchForm*>(&evap), static_cast<trelm::BatchForm*>(cond.get())}) {
    SCOPED_TRACE(f->Name());
    const double margin = f->txtReport.Left();
    const auto rightmost = [&] {
      double right = 0;
      for (const forms::Control* c : f->Controls())
        if (c->Widget() && c->Widget()->parentWidget() == f->txtReport.Widget()->parentWidget() && c->Visible())
          right = std::max(right, c->Left() + c->Width());
      return right;
    };
    // The lines the report shows: its text lines as they wrap at the box's width.
    const auto shownLines = [&] {
      auto* edit = qobject_cast<QPlainTextEdit*>(f->txtReport.Widget());
      int n = 0;
      for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) n += b.layout()->lineCount();
      return n;
    };
    f->txtReport.SetText(
        "FX327_-20 - Warning (iErrLevel=0): [W0575]Refrigerant vapour velocity 3.72 m/s is below the recommended 8 "
        "m/s: oil return may be poor.");
    forms::ProcessEventsFor(100);
    const double reportWidth = f->txtReport.Width(), gap = f->cmdCalculate.Left() - (f->txtReport.Left() + reportWidth);
    const double calculateLeft = f->cmdCalculate.Left(), frameLeft = f->Frame1.Left(), genWidth = f->txtGen.Width();
    const int lines = shownLines();
    EXPECT_LE(f->ScaleWidth() - rightmost(), margin + 1) << "the free width went to the report box";
    f->Move(f->Left(), f->Top(), f->Width() + 6000, f->Height());
    forms::ProcessEventsFor(100);
    const double grown = f->txtReport.Width() - reportWidth;
    EXPECT_GT(grown, 5000);
    EXPECT_NEAR(f->ScaleWidth() - rightmost(), margin, 1) << "the rightmost controls keep to the window's edge";
    EXPECT_NEAR(f->cmdCalculate.Left() - calculateLeft, grown, 1) << "the buttons beside the report move with it";
    EXPECT_NEAR(f->Frame1.Left() - frameLeft, grown, 1);
    EXPECT_NEAR(f->txtGen.Width() - genWidth, grown, 1) << "the boxes of the report's column widen with it";
    EXPECT_NEAR(f->cmdCalculate.Left() - (f->txtReport.Left() + f->txtReport.Width()), gap, 1);
    EXPECT_GE(lines, 3);
    EXPECT_LT(shownLines(), lines) << "a warning takes fewer lines";
    // Made narrower than the layout, the window keeps the layout's widths (the user scrolls).
    f->Move(f->Left(), f->Top(), f->Width() - 9000, f->Height());
    forms::ProcessEventsFor(100);
    EXPECT_NEAR(f->txtReport.Width(), reportWidth, 1);
    EXPECT_NEAR(f->cmdCalculate.Left(), calculateLeft, 1);
  }
}

// The form after a run, inside the main window, saved as a picture when TRELM_FEVAPNERIO_SCREENSHOT
// names a file (and made taller, and wider, and switched to the heat pump, beside it).
TEST_F(FEvapNerioTest, Screenshot) {
  const char* file = std::getenv("TRELM_FEVAPNERIO_SCREENSHOT");
  if (file == nullptr) GTEST_SKIP() << "TRELM_FEVAPNERIO_SCREENSHOT not set";
  FEvapNerio& f = OpenFromMenu();
  main->Show();  // laid out inside the main window as the user sees it
  Pick(f, "FENWAX3_fit_IN.csv");
  Calculate(f, Mode::Fitting);
  forms::ProcessEventsFor(300);
  QWidget* window = f.Body()->window();
  ASSERT_TRUE(window->grab().save(QString::fromUtf8(file)));
  // The window made taller, beside it as "<name>-enlarged.png".
  f.Move(f.Left(), f.Top(), f.Width(), f.Height() + 3000);
  forms::ProcessEventsFor(300);
  const fs::path enlarged = fs::path(file).replace_extension().string() + "-enlarged.png";
  ASSERT_TRUE(window->grab().save(QString::fromStdString(enlarged.string())));
  // The main window and the form made wider, as "<name>-wider.png".
  main->Body()->window()->resize(1500, window->height());
  f.Move(f.Left(), f.Top(), f.Width() + 6000, f.Height());
  forms::ProcessEventsFor(300);
  const fs::path wider = fs::path(file).replace_extension().string() + "-wider.png";
  ASSERT_TRUE(window->grab().save(QString::fromStdString(wider.string())));
  // The heat-pump application, as "<name>-heatpump.png".
  f.cboApp.SetListIndex(1);
  forms::ProcessEventsFor(300);
  const fs::path heatPump = fs::path(file).replace_extension().string() + "-heatpump.png";
  ASSERT_TRUE(window->grab().save(QString::fromStdString(heatPump.string())));
}

}  // namespace

// The evaporator window writes its result as the condenser's does: a bare output name beside the
// input, named once written; a line with an unknown model gets its row with its reason; a result
// file the disk refuses is said in words, first in the report, and the earlier one stays.
TEST_F(FEvapNerioTest, ABareNameUnknownModelAndRefusedResultAreHandledAsInTheCondenserWindow) {
  FEvapNerio& f = OpenFromMenu();
  f.cboApp.SetListIndex(0);
  const std::vector<std::string> sample = Lines(ecat / "FENWAX_E_R134a_rating_IN.csv");
  {
    std::ofstream o(ecat / "mixed_IN.csv", std::ios::binary);
    for (int k = 0; k < trelm::kBatchHeaderLines; ++k) o << sample[static_cast<size_t>(k)] << "\r\n";
    o << sample.back() << "\r\n" << WithField(sample.back(), 0, "NOSUCH-1") << "\r\n" << sample.back() << "\r\n";
  }
  Pick(f, "mixed_IN.csv");
  f.txtFileOut.SetText("result");
  Calculate(f, Mode::Rating);
  const fs::path written = ecat / "result.csv";
  EXPECT_EQ(f.txtFileOut.Text(), written.string());
  const std::string last = "The result file " + written.string() + " has been written.";
  ASSERT_GE(f.txtReport.Text().size(), last.size());
  EXPECT_EQ(f.txtReport.Text().substr(f.txtReport.Text().size() - last.size()), last);
  const ResultFile r = ReadResult(written);
  ASSERT_TRUE(f.Results.IsAllocated());
  const size_t perLine = static_cast<size_t>(f.Results.UBound() + 1) / 2;
  ASSERT_EQ(r.cases.size(), 2 * perLine + 1);
  EXPECT_EQ(r.cases[perLine].at(0), "NOSUCH-1");
  EXPECT_NE(r.lines[10 + perLine].find("Line 11: "), std::string::npos) << r.lines[10 + perLine];
  EXPECT_EQ(r.cases[0], r.cases[perLine + 1]);

  const std::string earlier = ReadAll(written);
  presenter->Messages.clear();
  vb::SetWriteFaultInjector([&](const fs::path& path) { return path == written ? ENOSPC : 0; });
  Calculate(f, Mode::Rating);
  vb::SetWriteFaultInjector({});
  ASSERT_EQ(Messages().size(), 1u);
  const std::string head = "The file " + written.string() + " has not been written.\r\nThere is no space left";
  EXPECT_EQ(Messages()[0].rfind(head, 0), 0u) << Messages()[0];
  EXPECT_EQ(f.txtReport.Text().rfind(head, 0), 0u);
  EXPECT_EQ(ReadAll(written), earlier);
}
