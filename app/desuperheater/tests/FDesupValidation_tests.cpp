// The validation run over the shipped files and over small fixture files, on a program folder of
// its own with the real condenser engine: the result file's layout, the deviations against the
// measured values, the shipped sample's own consistency, the tests that cannot be rated (an unknown
// item, no saturation pressure, a measured 0, a failed fluid selection) and what the end of the run
// says of them, files with the heading of earlier versions, the names that are refused, and the
// run's own messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QWidget>
#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <map>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "FDesupValidation.h"
#include "com/object.h"
#include "ProgramSessionSupport.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mGenericUtility.h"
#include "mStartupData.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/msgbox.h"

namespace {

namespace fs = std::filesystem;
using trelm::FDesupValidation;

std::vector<std::string> Lines(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> out;
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}
// The test lines of a tests file: those after its comment lines ("#" first) and its heading.
std::vector<std::string> TestLines(const fs::path& p) {
  std::vector<std::string> lines = Lines(p);
  size_t first = 0;
  while (first < lines.size() && !lines[first].empty() && lines[first][0] == '#') ++first;
  return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(first + 1, lines.size())), lines.end()};
}
bool Done(const std::string& prompt) { return prompt.rfind("done!", 0) == 0; }
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FDesupValidationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!condtest::ProgramFolderAssembled(program) || !fs::exists(program / "desuph" / trelm::ValidationTestsFile))
      GTEST_SKIP() << "the program folder is not assembled";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / ("trelm_fdesupval_" + std::to_string(::getpid()) + "_" + info->name());
    ASSERT_TRUE(condtest::StartProgramSession(program, root));
    // The run writes beside its inputs: a folder of this test's own.
    fs::remove(root / "desuph");
    fs::copy(program / "desuph", root / "desuph", fs::copy_options::recursive);
    trelm::GetCheckValues();
    presenter = std::make_shared<forms::ScriptedPresenter>();
    previous = vb::SetMessagePresenter(presenter);
  }
  void TearDown() override {
    if (form && form->IsLoaded()) form->UnloadSilently();
    form.reset();
    if (previous) vb::SetMessagePresenter(previous);
    condtest::EndProgramSession(root);
  }
  FDesupValidation& Open() {
    form = FDesupValidation::ShowDefault();
    return *form;
  }
  void Run(const std::string& name) {
    form->txtFile.SetText(name);
    form->cmdCalculate.DoClick();
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> p;
    for (const auto& m : presenter->Messages) p.push_back(m.Prompt);
    return p;
  }
  void WriteTests(const std::vector<std::string>& tests, const std::string& heading = "heading") {
    std::ofstream f(root / "desuph" / trelm::ValidationTestsFile, std::ios::binary);
    f << heading << "\r\n";
    for (const auto& t : tests) f << t << "\r\n";
  }
  // The k-th shipped test line, to change fields by position.
  std::vector<std::string> ShippedTest(size_t k = 0) {
    return trelm::SplitText(TestLines(fs::path(TRELM_PROGRAM_DIR) / "desuph" / trelm::ValidationTestsFile).at(k), ",");
  }
  fs::path ResultFile(const std::string& name) const { return root / "desuph" / (name + ".csv"); }
  static std::string Join(const std::vector<std::string>& f) {
    std::string s;
    for (size_t i = 0; i < f.size(); ++i) s += (i ? "," : "") + f[i];
    return s;
  }
  fs::path root;
  std::shared_ptr<FDesupValidation> form;
  std::shared_ptr<forms::ScriptedPresenter> presenter;
  std::shared_ptr<vb::MessagePresenter> previous;
};

TEST_F(FDesupValidationTest, ShippedFilesGiveOneLinePerTestWithSmallDeviations) {
  FDesupValidation& f = Open();
  ASSERT_TRUE(f.Engine);
  Run("result");
  ASSERT_FALSE(presenter->Messages.empty());
  const auto tests = TestLines(root / "desuph" / trelm::ValidationTestsFile);
  EXPECT_EQ(presenter->Messages.back().Prompt,
            "done!\r\n" + std::to_string(tests.size()) + " tests in DesupPrestazioni_test.csv: " +
                std::to_string(tests.size()) + " rated.\r\nResults: " + ResultFile("result").string());
  EXPECT_EQ(f.Label2.Caption(), "");
  const auto out = Lines(ResultFile("result"));
  ASSERT_EQ(out.size(), tests.size() + 1);
  const auto captions = trelm::SplitText(out[0], ",");
  ASSERT_EQ(captions.size(), 38u);
  EXPECT_EQ(captions[0], "NOTE");
  EXPECT_EQ(captions[14], "dprds[kPa]");
  EXPECT_EQ(captions[37], "ErrMsg");
  EXPECT_NE(Bytes(ResultFile("result")).find("\r\n"), std::string::npos);
  for (size_t k = 1; k < out.size(); ++k) {
    const auto t = trelm::SplitText(tests[k - 1], ",");
    const auto c = trelm::SplitText(out[k], ",");
    ASSERT_EQ(c.size(), 38u) << out[k];
    for (size_t i = 0; i <= 13; ++i) EXPECT_EQ(c[i], t[i]) << k;
    EXPECT_NEAR(vb::CDbl(c[14]), vb::CDbl(t[14]) * 100, 1e-9);
    EXPECT_EQ(c[36], "0") << out[k];
    const double ww = vb::CDbl(c[19]), mr = vb::CDbl(c[22]);
    // The deviations follow from the calculated and measured values ...
    EXPECT_NEAR(vb::CDbl(c[20]), 100 * (ww - vb::CDbl(t[13])) / vb::CDbl(t[13]), 1e-3) << k;
    EXPECT_NEAR(vb::CDbl(c[23]), 100 * (mr - vb::CDbl(t[18])) / vb::CDbl(t[18]), 1e-3) << k;
    EXPECT_NEAR(vb::CDbl(c[26]), 100 * (vb::CDbl(c[25]) / 100 - vb::CDbl(t[14])) / vb::CDbl(t[14]), 1e-2) << k;
    // ... and are small: the tests close their own balances (a water flow, a vapour flow and a
    // shell-side pressure drop that go with the duty and the temperatures).
    for (size_t dev : {20u, 23u, 26u}) EXPECT_LT(std::abs(vb::CDbl(c[dev])), 5.0) << " column " << dev << ": " << out[k];
    // The inlet pressure is the saturation pressure at Tc plus the measured drop (bar).
    EXPECT_GT(vb::CDbl(c[35]), vb::CDbl(t[14]));
    EXPECT_GT(vb::CDbl(c[32]), 0) << k;
  }
}

// The shipped tests are a sample the program computed, and say so; each row's figures go together:
// its Kds is its duty over the model's external surface and the corrected mean difference of its
// four temperatures, so that the calculated coefficient is Kds x (1 + margin / 100), the margin
// being the surface above what the duty needs. The sample was made by the effectiveness rating of
// each model at its row's flows: the rating of its duty finds the model's own surface (margin near
// 0) and the coefficient near Kds. Each heading names the unit its column is read in.
TEST_F(FDesupValidationTest, TheShippedSampleSaysSoAndItsRowsAgreeWithThemselves) {
  const fs::path file = fs::path(TRELM_PROGRAM_DIR) / "desuph" / trelm::ValidationTestsFile;
  const auto lines = Lines(file);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("SAMPLE COMPUTED BY THIS PROGRAM, NOT MEASUREMENTS"), std::string::npos) << lines[0];
  const auto tests = TestLines(file);
  const auto heading = trelm::SplitText(lines[lines.size() - tests.size() - 1], ",");
  ASSERT_EQ(heading.size(), 19u);
  EXPECT_EQ(heading[14], "dprds[bar]");
  for (size_t i : {1u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 15u, 16u, 17u, 18u})
    EXPECT_NE(heading[i].find('['), std::string::npos) << "column " << i << " names its unit: " << heading[i];
  // Units of different surfaces at the same flows do not share one duty.
  std::map<std::string, std::string> dutyByFlows;
  for (const auto& line : tests) {
    const auto t = trelm::SplitText(line, ",");
    EXPECT_EQ(t[0].rfind("sample", 0), 0u) << line;
    const std::string flows = t[13] + "/" + t[18] + "/" + t[16];
    EXPECT_TRUE(dutyByFlows.emplace(flows, t[3]).second || t[6] == "10001") << t[3] << " and " << dutyByFlows[flows];
  }

  Open();
  Run("sample");
  const auto out = Lines(ResultFile("sample"));
  ASSERT_EQ(out.size(), tests.size() + 1);
  for (size_t k = 1; k < out.size(); ++k) {
    const auto c = trelm::SplitText(out[k], ",");
    ASSERT_EQ(c.size(), 38u) << out[k];
    const double kds = vb::CDbl(c[15]), margin = vb::CDbl(c[24]), kglob = vb::CDbl(c[32]);
    EXPECT_NEAR(kds * (1 + margin / 100), kglob, 0.001 * kglob) << out[k];
    EXPECT_LT(std::abs(margin), 2.0) << out[k];
    EXPECT_GT(kds, 100) << out[k];
    EXPECT_LT(kds, 1000) << out[k];
  }
}

// The end of a run counts the tests and says which could not be rated, and why; a file with the
// heading of earlier versions (dprds headed kPa, read in bar) rates as the new heading, and the run
// says that its values are read in bar. Every test keeps its line.
TEST_F(FDesupValidationTest, TheEndOfTheRunSaysWhatWasRatedAndWhatNot) {
  const std::string oldHeading =
      "NOTE,NPbrine,Test n.,Item,Code,Oil separator,Brine,Conc,Refr,Twie,Twoe,Tri,Tro,Wwds[m3/h],dprds[kPa],"
      "Kds[W/m\xB2K],Qwds[W],Tc,Wrm[kg/s]";
  const fs::path shipped = fs::path(TRELM_PROGRAM_DIR) / "desuph" / trelm::ValidationTestsFile;
  const std::string newHeading = Lines(shipped).at(Lines(shipped).size() - TestLines(shipped).size() - 1);
  auto good = ShippedTest(0);
  auto unknown = ShippedTest(1);
  unknown[3] = "NOSUCH-1";
  auto noPressure = ShippedTest(2);
  noPressure[17] = "150";  // above the critical temperature: no saturated liquid
  auto stopped = ShippedTest(3);
  stopped[12] = "44";  // the vapour leaves below its dew point
  const std::string kpaNote =
      "The heading of DesupPrestazioni_test.csv names the pressure drop dprds in kPa: the run reads it in bar (0.25 "
      "is 25 kPa). Check the values.";
  struct Case {
    const char* name;
    std::string heading;
    std::vector<std::vector<std::string>> tests;
    std::vector<std::string> lines;  // of the end message, between "done!" and the result file
    std::vector<std::string> errCodes;
  };
  const std::vector<Case> cases = {
      {"good", newHeading, {good}, {"1 test in DesupPrestazioni_test.csv: 1 rated."}, {"0"}},
      {"unknown item", newHeading, {unknown},
       {"1 test in DesupPrestazioni_test.csv: 0 rated, 1 not rated.",
        "Not rated: test 1 (" + unknown[2] + "), whose item is not in DesupDatiModelli_test.csv."},
       {"9"}},
      {"no saturation pressure", newHeading, {good, noPressure},
       {"2 tests in DesupPrestazioni_test.csv: 1 rated, 1 not rated.",
        "Not rated: test 2 (" + noPressure[2] + "), with no saturation pressure of the refrigerant at their Tc."},
       {"0", "*"}},
      {"each kind", newHeading, {unknown, good, stopped, noPressure, unknown},
       {"5 tests in DesupPrestazioni_test.csv: 1 rated, 1 stopped by a check of the rating, 3 not rated.",
        "Stopped: test 3 (" + stopped[2] + ") (their ErrCode and ErrMsg columns say why).",
        "Not rated: tests 1 (" + unknown[2] + "), 5 (" + unknown[2] + "), whose item is not in DesupDatiModelli_test.csv.",
        "Not rated: test 4 (" + noPressure[2] + "), with no saturation pressure of the refrigerant at their Tc."},
       {"9", "0", "500000", "*", "9"}},
      {"old heading", oldHeading, {good}, {"1 test in DesupPrestazioni_test.csv: 1 rated.", kpaNote}, {"0"}},
      {"no test", oldHeading, {}, {"DesupPrestazioni_test.csv holds no test: the result file holds its heading alone.", kpaNote}, {}},
  };
  Open();
  std::string goodLine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> joined;
    for (const auto& t : c.tests) joined.push_back(Join(t));
    WriteTests(joined, c.heading);
    presenter->Messages.clear();
    Run("end");
    ASSERT_FALSE(presenter->Messages.empty());
    std::string expected = "done!";
    for (const auto& l : c.lines) expected += "\r\n" + l;
    expected += "\r\nResults: " + ResultFile("end").string();
    EXPECT_EQ(presenter->Messages.back().Prompt, expected);
    // One message box for the stopped test, none for the others.
    EXPECT_EQ(presenter->Messages.size(), c.name == std::string("each kind") ? 2u : 1u);
    if (presenter->Messages.size() == 2u) {
      // It names the test and says the checks in words, not the engine's status and codes.
      const std::string& box = presenter->Messages[0].Prompt;
      EXPECT_EQ(box.rfind("The rating of test 3 (" + stopped[2] + ") was stopped by a check:\r\n[W", 0), 0u) << box;
      EXPECT_EQ(box.find("500000"), std::string::npos) << box;
    }
    const auto out = Lines(ResultFile("end"));
    ASSERT_EQ(out.size(), c.tests.size() + 1) << "every test keeps its line";
    for (size_t k = 0; k < c.tests.size(); ++k) {
      const auto cols = trelm::SplitText(out[k + 1], ",");
      ASSERT_EQ(cols.size(), 38u) << out[k + 1];
      EXPECT_EQ(cols[3], c.tests[k][3]);
      if (c.errCodes[k] != "*") EXPECT_EQ(cols[36], c.errCodes[k]) << out[k + 1];
      else EXPECT_NE(cols[36] + cols[37], "0") << "the missing pressure is said: " << out[k + 1];
      const bool rated = c.errCodes[k] == "0";
      EXPECT_EQ(cols[19].empty(), !rated && c.errCodes[k] != "500000") << out[k + 1];
      if (rated && c.tests[k] == good) {
        // The same test rates the same under either heading.
        if (goodLine.empty()) goodLine = out[k + 1];
        EXPECT_EQ(out[k + 1], goodLine);
      }
    }
  }
}

// Between the window and the condenser engine: the balance of every test answers with its warning
// of an unsettled mean temperature (W0040), as a brine whose properties change steeply can make it.
class BalanceWarningProbe : public com::Object {
 public:
  explicit BalanceWarningProbe(com::ObjectPtr inner) : inner_(std::move(inner)) {}
  com::Variant Invoke(std::string_view name, std::span<com::Variant> args) override {
    com::Variant result = inner_->Invoke(name, args);
    if (com::LowerName(name) == "balancebrinesidedesup") *args[20].Get<std::string>() += kWarning;
    return result;
  }
  std::string_view ClassName() const override { return inner_->ClassName(); }
  static constexpr const char* kWarning = "W0040_-1E+35_-1E+35_18/";

 private:
  com::ObjectPtr inner_;
};

// A warning of the balance reaches the test's ErrMsg column beside the rating's own, without a
// message box; the line is rated as without it.
TEST_F(FDesupValidationTest, ABalanceWarningReachesTheErrMsgColumn) {
  WriteTests({Join(ShippedTest())});
  FDesupValidation& f = Open();
  ASSERT_TRUE(f.Engine);
  Run("plain");
  f.Engine = std::make_shared<BalanceWarningProbe>(f.Engine);
  presenter->Messages.clear();
  Run("warned");
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_TRUE(Done(Prompts()[0])) << Prompts()[0];
  const auto plain = trelm::SplitText(Lines(root / "desuph" / "plain.csv").at(1), ",");
  const auto warned = trelm::SplitText(Lines(root / "desuph" / "warned.csv").at(1), ",");
  ASSERT_EQ(warned.size(), 38u);
  EXPECT_EQ(warned[36], "0");
  EXPECT_EQ(warned[37].rfind(BalanceWarningProbe::kWarning, 0), 0u) << warned[37];
  EXPECT_EQ(warned[37].substr(std::string(BalanceWarningProbe::kWarning).size()), plain[37])
      << "the rating's own warnings follow";
  for (size_t i = 19; i <= 35; ++i) EXPECT_EQ(warned[i], plain[i]) << "column " << i;
}

TEST_F(FDesupValidationTest, TestsThatCannotBeRatedKeepTheirLineAndTheRunGoesOn) {
  auto unknown = ShippedTest();
  unknown[3] = "NOSUCH-1";
  auto zeroFlow = ShippedTest();
  zeroFlow[13] = "0";
  auto lowerCase = ShippedTest();
  for (char& ch : lowerCase[3]) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  WriteTests({Join(unknown), Join(zeroFlow), Join(lowerCase)});
  Open();
  Run("cases");
  EXPECT_TRUE(Done(presenter->Messages.back().Prompt));
  const auto out = Lines(root / "desuph" / "cases.csv");
  ASSERT_EQ(out.size(), 4u);
  const auto u = trelm::SplitText(out[1], ",");
  ASSERT_EQ(u.size(), 38u);
  for (size_t i = 19; i <= 35; ++i) EXPECT_EQ(u[i], "") << i;
  EXPECT_EQ(u[36], "9");
  EXPECT_NE(u[37].find("NOSUCH-1 is not in the models file"), std::string::npos);
  const auto z = trelm::SplitText(out[2], ",");
  EXPECT_NE(z[19], "");
  EXPECT_EQ(z[20], "") << "no deviation from a measured 0";
  EXPECT_NE(z[23], "");
  const auto l = trelm::SplitText(out[3], ",");
  EXPECT_EQ(l[36], "0") << "items match without regard to case";
  EXPECT_NE(l[19], "");
}

TEST_F(FDesupValidationTest, SeaWaterIsRatedAsSeaWaterNotAsThePreviousFluid) {
  auto glycol = ShippedTest();
  glycol[6] = "14";
  glycol[7] = "30";
  auto sea = ShippedTest();
  sea[6] = "10001";
  auto water = ShippedTest();
  WriteTests({Join(water), Join(glycol), Join(sea), Join(glycol), Join(water)});
  Open();
  Run("sea");
  const auto out = Lines(root / "desuph" / "sea.csv");
  ASSERT_EQ(out.size(), 6u);
  std::vector<double> flow;
  for (size_t k = 1; k < out.size(); ++k) {
    const auto c = trelm::SplitText(out[k], ",");
    EXPECT_EQ(c[36], "0") << out[k];
    flow.push_back(vb::CDbl(c[19]));
  }
  // The same duty and temperatures: sea water (a little lower heat capacity per volume than
  // fresh water) needs a slightly larger flow than fresh water, whatever was rated before it.
  EXPECT_GT(flow[2], flow[0]);
  EXPECT_LT(flow[2], flow[0] * 1.05);
  EXPECT_NEAR(flow[4], flow[0], 1e-4 * flow[0]) << "water after glycol is water again";
  EXPECT_NEAR(flow[3], flow[1], 1e-4 * flow[1]);
  EXPECT_GT(std::abs(flow[2] - flow[1]), 1e-4 * flow[1]) << "sea water is not the glycol rated before it";
}

// A fluid code that the property data do not hold, on either side, costs its own test only: the
// line says which code in words (not the component's text), the run goes on and the end counts it.
TEST_F(FDesupValidationTest, AnUnknownFluidCodeIsNotRatedAndTheRunGoesOn) {
  struct Case {
    const char* name;
    size_t field;
    const char* code;
    const char* said;
  };
  const Case cases[] = {
      {"refrigerant", 8, "777", "the refrigerant code 777 (Refr: column 9) is not a refrigerant of the property data"},
      {"secondary fluid", 6, "777", "the secondary-fluid code 777 (Brine: column 7)"},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bad = ShippedTest();
    bad[c.field] = c.code;
    WriteTests({Join(ShippedTest()), Join(bad), Join(ShippedTest())});
    presenter->Messages.clear();
    Run("fluid");
    ASSERT_EQ(Prompts().size(), 1u) << testing::PrintToString(Prompts());
    const std::string done = Prompts()[0];
    EXPECT_TRUE(Done(done)) << done;
    EXPECT_NE(done.find("3 tests in DesupPrestazioni_test.csv: 2 rated, 1 not rated."), std::string::npos) << done;
    EXPECT_NE(done.find("Not rated: test 2 (" + bad[2] + "), whose refrigerant or secondary-fluid code the property "
                        "data do not hold"),
              std::string::npos)
        << done;
    const auto out = Lines(ResultFile("fluid"));
    ASSERT_EQ(out.size(), 4u) << "the heading and every test";
    const auto first = trelm::SplitText(out[1], ","), badLine = trelm::SplitText(out[2], ","),
               last = trelm::SplitText(out[3], ",");
    ASSERT_EQ(badLine.size(), 38u);
    EXPECT_EQ(badLine[19], "");
    EXPECT_NE(badLine[37].find(c.said), std::string::npos) << badLine[37];
    EXPECT_EQ(badLine[37].find("VORTAX"), std::string::npos) << badLine[37];
    EXPECT_EQ(first[36], "0");
    EXPECT_EQ(last, first) << "the test after it is rated on its own fluids";
  }
}

// Every field the run reads as a number, given a text that is not one (or beyond single
// precision, or empty): that test alone is not rated, its line names the field, its column and
// the text, the tests around it are rated, and the end of the run counts it. A line of too few
// fields and a model line holding a text go the same way.
TEST_F(FDesupValidationTest, AValueThatIsNotANumberCostsItsTestOnly) {
  struct Case {
    size_t field;
    const char* name;
  };
  const Case fields[] = {{1, "NPbrine"}, {6, "Brine"}, {7, "Conc"}, {8, "Refr"},  {9, "Twie"},
                         {10, "Twoe"},   {11, "Tri"},  {12, "Tro"}, {13, "Wwds"}, {14, "dprds"},
                         {15, "Kds"},    {16, "Qwds"}, {17, "Tc"},  {18, "Wrm"}};
  const struct {
    const char* text;
    const char* why;
  } values[] = {{"abc", "is not a number"}, {"1e309", "is too large a number"}, {"1e39", "is too large a number"},
                {"", "is empty"}};
  Open();
  const std::string good = Join(ShippedTest());
  for (const Case& c : fields)
    for (const auto& v : values) {
      SCOPED_TRACE(std::string(c.name) + " = " + v.text);
      auto bad = ShippedTest();
      bad[c.field] = v.text;
      WriteTests({good, good, Join(bad), good});
      presenter->Messages.clear();
      Run("values");
      ASSERT_EQ(Prompts().size(), 1u) << testing::PrintToString(Prompts());
      EXPECT_NE(Prompts()[0].find("4 tests in DesupPrestazioni_test.csv: 3 rated, 1 not rated."), std::string::npos)
          << Prompts()[0];
      EXPECT_NE(Prompts()[0].find("Not rated: test 3 (" + bad[2] + "), with a value that is no number"),
                std::string::npos)
          << Prompts()[0];
      const auto out = Lines(ResultFile("values"));
      ASSERT_EQ(out.size(), 5u);
      const auto line = trelm::SplitText(out[3], ",");
      ASSERT_EQ(line.size(), 38u) << out[3];
      EXPECT_EQ(line[c.field], v.text) << "the field as read";
      EXPECT_EQ(line[19], "");
      EXPECT_EQ(line[37], std::string("Not rated: line 4: ") + c.name + " (column " + std::to_string(c.field + 1) +
                              ") \"" + v.text + "\" " + v.why);
      EXPECT_EQ(out[4], out[1]) << "the test after it is rated as before it";
    }

  // Too few fields, and a text in the model line the test names.
  auto shortLine = ShippedTest();
  shortLine.resize(12);
  WriteTests({Join(shortLine), good});
  presenter->Messages.clear();
  Run("short");
  auto out = Lines(ResultFile("short"));
  ASSERT_EQ(out.size(), 3u);
  auto line = trelm::SplitText(out[1], ",");
  ASSERT_EQ(line.size(), 38u);
  EXPECT_EQ(line[37], "Not rated: line 2: the line holds 12 fields where 19 are needed");
  EXPECT_EQ(trelm::SplitText(out[2], ",")[36], "0");

  const fs::path modelsFile = root / "desuph" / trelm::ValidationModelsFile;
  auto models = Lines(modelsFile);
  const std::string item = ShippedTest()[3];
  for (size_t k = 3; k < models.size(); ++k) {
    auto f = trelm::SplitText(models[k], ",");
    if (f.size() > 40 && f[0] == item) {
      f[40] = "1e400";
      models[k] = Join(f);
    }
  }
  {
    std::ofstream m(modelsFile, std::ios::binary);
    for (const auto& l : models) m << l << "\r\n";
  }
  WriteTests({good});
  presenter->Messages.clear();
  Run("model");
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_NE(Prompts()[0].find("0 rated, 1 not rated"), std::string::npos) << Prompts()[0];
  out = Lines(ResultFile("model"));
  ASSERT_EQ(out.size(), 2u);
  line = trelm::SplitText(out[1], ",");
  EXPECT_EQ(line[37], "Not rated: the line of item " + item +
                          " in DesupDatiModelli_test.csv holds \"1e400\" in field 41: it is too large a number");
}

// A number that no bench test can have (a coefficient of 1e30 W/m2K, a negative flow, a concentration
// above 100 %, half a pass) is refused like a text: its test is not rated, its line names the file's
// line, the column and the range, and the end of the run does not count it among the rated. The
// limits themselves are values of a test. The line counts the comment lines and the heading.
TEST_F(FDesupValidationTest, AValueOutsideItsColumnsRangeCostsItsTestOnly) {
  const struct {
    size_t field;
    const char* text;
    const char* why;  // empty: rated
  } cases[] = {
      {15, "1e30", "Kds (column 16) \"1e30\" is outside the range of the column: from 0 to 100000 W/m\xB2K"},
      {15, "-5", "Kds (column 16) \"-5\" is outside the range of the column: from 0 to 100000 W/m\xB2K"},
      {15, "100000", ""},
      {15, "0", ""},
      {1, "1.5", "NPbrine (column 2) \"1.5\" is outside the range of the column: a whole number from 1 to 20"},
      {1, "0", "NPbrine (column 2) \"0\" is outside the range of the column: a whole number from 1 to 20"},
      {7, "150", "Conc (column 8) \"150\" is outside the range of the column: from 0 to 100 %"},
      {9, "1000", "Twie (column 10) \"1000\" is outside the range of the column: from -100 to 300 \xB0" "C"},
      {13, "-7.2", "Wwds (column 14) \"-7.2\" is outside the range of the column: from 0 to 10000 m\xB3/h"},
      {14, "25", "dprds (column 15) \"25\" is outside the range of the column: from 0 to 20 bar"},
      {16, "2e9", "Qwds (column 17) \"2e9\" is outside the range of the column: from 0 to 100000000 W"},
      {18, "-1", "Wrm (column 19) \"-1\" is outside the range of the column: from 0 to 1000 kg/s"},
  };
  Open();
  const std::string good = Join(ShippedTest());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.field + 1));
    auto bad = ShippedTest();
    bad[c.field] = c.text;
    {
      std::ofstream f(root / "desuph" / trelm::ValidationTestsFile, std::ios::binary);
      f << "# a comment line\r\nheading\r\n" << good << "\r\n" << Join(bad) << "\r\n";
    }
    presenter->Messages.clear();
    Run("ranges");
    ASSERT_EQ(Prompts().size(), 1u) << testing::PrintToString(Prompts());
    const auto out = Lines(ResultFile("ranges"));
    ASSERT_EQ(out.size(), 3u);
    const auto line = trelm::SplitText(out[2], ",");
    ASSERT_EQ(line.size(), 38u) << out[2];
    if (*c.why == '\0') {
      EXPECT_NE(Prompts()[0].find("2 tests in DesupPrestazioni_test.csv: 2 rated."), std::string::npos) << Prompts()[0];
      EXPECT_EQ(line[36], "0");
      EXPECT_NE(line[19], "");
      continue;
    }
    EXPECT_NE(Prompts()[0].find("2 tests in DesupPrestazioni_test.csv: 1 rated, 1 not rated."), std::string::npos)
        << Prompts()[0];
    EXPECT_NE(Prompts()[0].find("lies outside its column's range"), std::string::npos) << Prompts()[0];
    // The field as read (dprds shown in kPa).
    EXPECT_EQ(line[c.field], c.field == 14 ? std::string("2500") : std::string(c.text));
    EXPECT_EQ(line[19], "") << "nothing calculated";
    EXPECT_EQ(line[37], std::string("Not rated: line 4: ") + c.why);
  }
}

// A run that stops (an input file missing, a model line too short) leaves an earlier result of
// that name byte for byte, and says what stopped it in words.
TEST_F(FDesupValidationTest, ARunThatStopsLeavesTheEarlierResultWholeAndNeverWaitsOnAPipe) {
  WriteTests({Join(ShippedTest()), Join(ShippedTest(1))});
  Open();
  Run("kept");
  const std::string before = Bytes(ResultFile("kept"));
  ASSERT_EQ(Lines(ResultFile("kept")).size(), 3u);
  const fs::path modelsFile = root / "desuph" / trelm::ValidationModelsFile;
  const std::string models = Bytes(modelsFile);
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* said;
  };
  const Case cases[] = {
      {"no tests file", [&] { fs::remove(root / "desuph" / trelm::ValidationTestsFile); }, "DesupPrestazioni_test.csv cannot be read"},
      {"no models file", [&] { fs::remove(modelsFile); }, "DesupDatiModelli_test.csv cannot be read"},
      {"short model line", [&] { std::ofstream(modelsFile, std::ios::app | std::ios::binary) << "SHORT-1,1,2,3\r\n"; },
       "the line of item SHORT-1 in DesupDatiModelli_test.csv holds 4 fields, not 101"},
      {"the tests file a pipe",
       [&] {
         const fs::path tests = root / "desuph" / trelm::ValidationTestsFile;
         fs::remove(tests);
         ASSERT_EQ(::mkfifo(tests.c_str(), 0600), 0);
       },
       "DesupPrestazioni_test.csv is a pipe, not a file"},
      {"a models file of a gigabyte", [&] { fs::resize_file(modelsFile, std::uintmax_t{1} << 30); },
       "DesupDatiModelli_test.csv is larger than 64 MB, the most this program reads as a validation file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(root / "desuph" / trelm::ValidationTestsFile);
    WriteTests({Join(ShippedTest()), Join(ShippedTest(1))});
    { std::ofstream(modelsFile, std::ios::binary) << models; }
    c.damage();
    presenter->Messages.clear();
    Run("kept");
    ASSERT_EQ(Prompts().size(), 1u);
    const std::string said = Prompts()[0];
    EXPECT_EQ(said.rfind("The validation run stopped: ", 0), 0u) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("The result file " + ResultFile("kept").string() + " was not changed."), std::string::npos);
    EXPECT_EQ(said.find("Err "), std::string::npos) << said;
    EXPECT_EQ(Bytes(ResultFile("kept")), before);
    EXPECT_EQ(presenter->Messages[0].Title, "Error");
  }
}

// A test at no duty is stopped by the rating's check of the secondary-fluid flow, said as a flow
// in its flow unit.
TEST_F(FDesupValidationTest, NoDutyIsSaidAsAFlowInItsUnit) {
  auto zero = ShippedTest();
  zero[16] = "0";
  WriteTests({Join(zero)});
  Open();
  Run("zero");
  std::string box;
  for (const std::string& p : Prompts())
    if (p.find("secondary-fluid flow") != std::string::npos) box = p;
  ASSERT_FALSE(box.empty()) << testing::PrintToString(Prompts());
  EXPECT_NE(box.find("flow 0 m\xC2\xB3/h must be positive"), std::string::npos) << box;
  EXPECT_EQ(box.find("\xC2\xB0"), std::string::npos) << box;
}

TEST_F(FDesupValidationTest, NamesOfTheRunItself) {
  WriteTests({});
  Open();
  Run("");
  EXPECT_EQ(Prompts().back(), "Enter the file name to save results!");
  Run("abc.csv");
  EXPECT_TRUE(Done(Prompts().back()));
  EXPECT_TRUE(fs::exists(root / "desuph" / "abc.csv.csv"));
  EXPECT_EQ(Lines(root / "desuph" / "abc.csv.csv").size(), 1u) << "only the heading";
}

TEST_F(FDesupValidationTest, RefusedNamesLeaveEveryFileUntouched) {
  const std::string models = Bytes(root / "desuph" / trelm::ValidationModelsFile);
  const std::string tests = Bytes(root / "desuph" / trelm::ValidationTestsFile);
  std::ofstream(root / "outside.csv") << "keep";
  Open();
  for (const char* name : {"../outside", "sub/out", "a\\b", "..", "x:y", "q?", "DesupDatiModelli_test",
                           "desupprestazioni_test.csv"}) {
    presenter->Messages.clear();
    Run(name);
    ASSERT_EQ(presenter->Messages.size(), 1u) << name;
    EXPECT_FALSE(Done(presenter->Messages[0].Prompt)) << name;
  }
  EXPECT_EQ(Bytes(root / "desuph" / trelm::ValidationModelsFile), models);
  EXPECT_EQ(Bytes(root / "desuph" / trelm::ValidationTestsFile), tests);
  EXPECT_EQ(Bytes(root / "outside.csv"), "keep");
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(root / "desuph")) ++files;
  EXPECT_EQ(files, 2u);
}

// The result is written beside the file of that name and put in its place: a link standing under
// the result's name is replaced, never written through, and nothing is left beside it.
TEST_F(FDesupValidationTest, TheResultTakesThePlaceOfTheFileOfItsName) {
  WriteTests({Join(ShippedTest())});
  std::ofstream(root / "elsewhere.csv") << "keep";
  fs::create_symlink(root / "elsewhere.csv", root / "desuph" / "linked.csv");
  Open();
  Run("linked");
  EXPECT_TRUE(Done(presenter->Messages.back().Prompt));
  EXPECT_EQ(Bytes(root / "elsewhere.csv"), "keep");
  EXPECT_FALSE(fs::is_symlink(root / "desuph" / "linked.csv"));
  EXPECT_EQ(Lines(root / "desuph" / "linked.csv").size(), 2u) << "the heading and the test";
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "desuph" / "linked.csv.new")));
}

TEST_F(FDesupValidationTest, MissingEngineIsReportedAndTheWindowStays) {
  FDesupValidation& f = Open();
  f.Engine.reset();
  presenter->Messages.clear();
  Run("x");
  ASSERT_EQ(presenter->Messages.size(), 1u);
  EXPECT_NE(presenter->Messages[0].Prompt.find("engine"), std::string::npos);
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_FALSE(fs::exists(root / "desuph" / "x.csv"));
}

}  // namespace

namespace {

// The window after a run, saved as a picture when TRELM_FDESUPVALIDATION_SCREENSHOT names a file
// (run under Xvfb with QT_QPA_PLATFORM=xcb to see it as the desktop draws it).
TEST_F(FDesupValidationTest, Screenshot) {
  const char* file = std::getenv("TRELM_FDESUPVALIDATION_SCREENSHOT");
  if (file == nullptr) GTEST_SKIP() << "TRELM_FDESUPVALIDATION_SCREENSHOT not set";
  FDesupValidation& f = Open();
  f.txtFile.SetText("bench_results");
  forms::ProcessEventsFor(300);
  QWidget* window = f.Body()->window();
  ASSERT_GT(window->width(), 0);
  ASSERT_TRUE(window->grab().save(QString::fromUtf8(file)));
}

}  // namespace
