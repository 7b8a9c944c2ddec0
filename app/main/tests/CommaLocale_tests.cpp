// The program on a machine whose locale writes numbers with a decimal comma, against the same on
// one in "C". Each runs in a process of its own, started as a user's session starts the program:
// the locale in the environment (LC_ALL, LANG; the comma locale compiled by the test where the
// machine has none), and the windowing library's start, which calls setlocale(LC_ALL, "") and so
// switches the C library's numbers into that locale. Each process goes through the start (the data
// files and check values), a rating in each of the three rating forms (some boxes typed anew, with
// the user's separator and with the point), the job files and result lists they write, a job file
// read back, a property calculator's table, a catalogue run and the desuperheater validation, and
// records what it read, rated, showed, said and wrote. Under the comma locale every number is read
// and every result rated to the same bit as under C, every file is written byte for byte as under
// C (with the point), and what the windows show and say is what they show under C with the comma
// as the decimal separator.
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CommaLocale.h"
#include "FCond.h"
#include "FCondBrineDP.h"
#include "FCondNerio.h"
#include "FCondRPP.h"
#include "FContainer.h"
#include "FDesup.h"
#include "FDesupValidation.h"
#include "FEvap.h"
#include "FSaveOpen.h"
#include "ProgramSessionSupport.h"
#include "RatingFormSupport.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mCondenser_ResultsCsv.h"
#include "mDesuperheater.h"
#include "mEvaporator.h"
#include "mGenericUtility_Forms.h"
#include "mInitSession.h"
#include "mProgramDataFile.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"

namespace {

namespace fs = std::filesystem;
using trelm::ProgramGlobals;

// The folder a scenario process records into; without it the scenario test does nothing.
constexpr const char* kScenarioFolder = "TRELM_LOCALE_SCENARIO";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Bits(float v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<uint32_t>(v));
  return buf;
}

// What one process read, rated, showed, said and wrote.
class Record {
 public:
  explicit Record(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder / "files");
    values_.open(folder / "values.txt", std::ios::binary);
    shown_.open(folder / "shown.txt", std::ios::binary);
  }
  // Numbers as their bits: equal only when they are the same number.
  void Value(const std::string& what, float v) { values_ << what << "=" << Bits(v) << "\n"; }
  void Text(const std::string& what, const std::string& text) { values_ << what << "=" << text << "\n"; }
  // The session's folder (each process has its own) as it is named in what is shown.
  void Session(const fs::path& root) { session_ = root.string(); }
  // What a window shows or the program says: the user's separator.
  void Shown(const std::string& what, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) shown_ << what << ": " << Named(l) << "\n";
  }
  void Said(const std::string& what, forms::ScriptedPresenter& presenter) {
    for (const auto& m : presenter.Messages) shown_ << what << " says: " << m.Title << " | " << Named(m.Prompt) << "\n";
    presenter.Messages.clear();
  }
  // A file the program wrote, kept as it is.
  void File(const std::string& name, const fs::path& written) {
    if (!fs::exists(written)) {
      values_ << name << " was not written\n";
      return;
    }
    fs::copy_file(written, folder_ / "files" / name, fs::copy_options::overwrite_existing);
  }
  void Results(const std::string& what, const trelm::ModelResults& results) {
    if (!results.IsAllocated()) return;
    for (vb::Integer i = results.LBound(); i <= results.UBound(); ++i) {
      const trelm::ModelResult& r = results(i);
      const std::string row = what + " " + std::to_string(i);
      Text(row + " model", r.Model + " level " + std::to_string(r.ErrLevel));
      if (r.Out.IsAllocated())
        for (int k = r.Out.LBound(); k <= r.Out.UBound(); ++k) Value(row + " out " + std::to_string(k), r.Out(k));
      shown_ << row << " margin: " << r.MarginText << " / " << r.Margin2Text << "\n";
      shown_ << row << " codes: " << r.MsgCodes << "\n";
      if (r.Messages.IsAllocated())
        for (int m = r.Messages.LBound(); m <= r.Messages.UBound(); ++m) shown_ << row << " message: " << r.Messages(m) << "\n";
    }
  }

 private:
  std::string Named(std::string text) const {
    if (session_.empty()) return text;
    for (size_t at; (at = text.find(session_)) != std::string::npos;) text.replace(at, session_.size(), "<session>");
    return text;
  }
  fs::path folder_;
  std::string session_;
  std::ofstream values_, shown_;
};

// The window as a picture in the folder TRELM_LOCALE_SCREENSHOT_DIR names, when it names one (to
// look at the windows in a locale: run the scenario test under xvfb-run with the locale set).
void Screenshot(forms::Form& f, const std::string& name) {
  const char* folder = std::getenv("TRELM_LOCALE_SCREENSHOT_DIR");
  if (!folder) return;
  forms::ProcessEventsFor(300);
  f.Body()->window()->grab().save(QString::fromStdString((fs::path(folder) / (name + ".png")).string()));
}

// A box typed anew as the user types it: the focus in it, its text deleted and the new one typed,
// the focus on to `next` (which runs the box's checks and its LostFocus).
void Retype(forms::TextBox& box, const std::string& text, forms::Control& next) {
  box.SetFocus();
  box.SetText("");  // what was there deleted first: a change even where the text comes out the same
  box.SetText(text);
  next.SetFocus();
  forms::DoEvents();
}

// Every box of the form the user can type into whose text is a number with decimals typed anew
// with the point in place of the user's separator: the same number in every locale.
void RetypeWithThePoint(forms::Form& form, forms::Control& next) {
  const char sep = ProgramGlobals.DecimalSeparator.at(0);
  for (forms::Control* c : form.Controls()) {
    auto* box = dynamic_cast<forms::TextBox*>(c);
    if (!box || !box->Enabled() || box->Locked() || !box->Visible()) continue;
    std::string text = box->Text();
    const size_t at = text.find(sep);
    if (at == std::string::npos || at == 0 || at + 1 >= text.size()) continue;
    text[at] = '.';
    Retype(*box, text, next);
  }
}

// The user's decimal separator in a number typed anew.
std::string Typed(const std::string& whole, const std::string& decimals) {
  return whole + ProgramGlobals.DecimalSeparator + decimals;
}

// The program's session on a folder of its own, started as the program starts it: the start-up
// data files read with the decimal separator of the environment's locale, which the program keeps.
bool StartSession(const fs::path& program, const fs::path& root) {
  const char users = vb::DecimalSeparator();
  if (!programtest::StartProgramSession(program, root)) return false;
  vb::SetDecimalSeparator(users);
  trelm::GetDecimalSeparator();
  ProgramGlobals.RDVersion = true;
  return true;
}

void RecordStart(Record& record) {
  for (const std::string& refused : trelm::RefusedProgramDataFiles()) record.Text("refused data file", refused);
  const std::pair<const char*, const std::vector<vb::Single>*> checks[] = {
      {"condenser check value", &ProgramGlobals.CondCheckValues},
      {"evaporator check value", &ProgramGlobals.EvapCheckValues},
      {"heat-pump check value", &ProgramGlobals.HeatPumpCheckValues},
      {"desuperheater check value", &ProgramGlobals.DesupCheckValues}};
  for (const auto& [what, values] : checks) {
    record.Text(std::string(what) + "s", std::to_string(values->size()));
    for (size_t k = 0; k < values->size(); ++k) record.Value(what + std::string(" ") + std::to_string(k), (*values)[k]);
  }
  const std::pair<const char*, const std::vector<trelm::FluidListEntry>*> lists[] = {
      {"condenser refrigerant", &ProgramGlobals.CondRefrigerants}, {"condenser brine", &ProgramGlobals.CondBrines},
      {"evaporator refrigerant", &ProgramGlobals.EvapRefrigerants}, {"evaporator brine", &ProgramGlobals.EvapBrines},
      {"desuperheater refrigerant", &ProgramGlobals.DesupRefrigerants},
      {"desuperheater brine", &ProgramGlobals.DesupBrines}};
  for (const auto& [what, list] : lists) {
    for (const trelm::FluidListEntry& e : *list) {
      const std::string name = what + std::string(" ") + e.Name;
      record.Value(name + " code", e.FluidCode);
      record.Value(name + " lowest concentration", e.ConcMin);
      record.Value(name + " highest concentration", e.ConcMax);
    }
  }
  const auto& units = ProgramGlobals.UnitTable;
  for (vb::Long s = units.LBound(1); s <= units.UBound(1); ++s)
    for (vb::Long q = units.LBound(2); q <= units.UBound(2); ++q)
      record.Value("unit " + std::to_string(s) + "/" + std::to_string(q) + " " + units(s, q).Label, units(s, q).Factor);
}

// A rating form: opened on its defaults, boxes typed anew, CALCULATE, its job file and result list
// written, the window changed and the job file read back.
template <class Form, class Save>
void RateThroughTheForm(Record& record, forms::ScriptedPresenter& presenter, const std::string& name, Form& f,
                        forms::TextBox& dew, const std::string& typedDew, const fs::path& jobs, Save saveResults) {
  record.Shown(name + " opened", formtest::FormState(f));
  record.Said(name + " opened", presenter);
  RetypeWithThePoint(f, f.cmdCalculate);
  if (!typedDew.empty()) Retype(dew, typedDew, f.cmdCalculate);
  record.Shown(name + " typed", formtest::FormState(f));
  record.Said(name + " typed", presenter);
  f.cmdCalculate.DoClick();
  forms::DoEvents();
  record.Said(name + " rated", presenter);
  record.Results(name, f.Results);
  record.Shown(name + " rated", formtest::FormState(f));
  Screenshot(f, name);
  std::string job = (jobs / (name + ".cal")).string();
  f.Export2File(job);
  record.Said(name + " exported", presenter);
  record.File(name + ".cal", job);
  const fs::path results = jobs / (name + "_results.csv");
  saveResults(f.Results, results.string());
  record.Said(name + " saved its results", presenter);
  record.File(name + "_results.csv", results);
  // Another dew temperature typed, then the job file read back: the exported entries again.
  Retype(dew, "3", f.cmdCalculate);
  f.ImportFromFile(job);
  forms::DoEvents();
  record.Said(name + " imported", presenter);
  record.Shown(name + " imported", formtest::FormState(f));
  f.UnloadSilently();
}

// The scenario, in the locale of this process's environment.
void RunScenario(const fs::path& out) {
  // The windowing library's start: setlocale(LC_ALL, "") from the environment.
  forms::StartSession();
  Record record(out);
  record.Text("the C library's decimal point", std::localeconv()->decimal_point);
  const fs::path program(TRELM_PROGRAM_DIR);
  ASSERT_TRUE(programtest::ProgramFolderAssembled(program)) << "the program folder is not assembled";
  const fs::path root = fs::temp_directory_path() / ("trelm_locale_" + std::to_string(::getpid()));
  record.Session(root);
  forms::ScriptedPresenter::Scope messages;
  ASSERT_TRUE(StartSession(program, root));
  record.Said("start", *messages.presenter);
  RecordStart(record);
  const fs::path jobs = root / "jobs";

  {
    auto f = trelm::FCond::ShowNew();
    RateThroughTheForm(record, *messages.presenter, "condenser", *f, f->txtRef(1), Typed("41", "5"), jobs,
                       [](const trelm::ModelResults& r, const std::string& p) { trelm::SaveResultsToCSV_C(r, p); });
  }
  {
    auto f = trelm::FEvap::ShowNew();
    RateThroughTheForm(record, *messages.presenter, "evaporator", *f, f->txtRef(2), Typed("2", "5"), jobs,
                       [](const trelm::ModelResults& r, const std::string& p) { trelm::WriteResultHeader_E(true, "", "", r, p); });
  }
  {
    auto f = trelm::FDesup::ShowNew();
    RateThroughTheForm(record, *messages.presenter, "desuperheater", *f, f->txtRef(1), "", jobs,
                       [](const trelm::ModelResults& r, const std::string& p) { trelm::WriteResultHeader_D("", "", r, p); });
  }
  {
    // A property calculator: the condensing refrigerant at a typed state, its table saved.
    auto f = trelm::FCondRPP::ShowNew();
    Retype(f->txtIN(0), Typed("70", "5"), f->cmdCalculate);
    Retype(f->txtIN(1), Typed("45", "25"), f->cmdCalculate);
    Retype(f->txtIN(2), "5", f->cmdCalculate);
    f->cmdCalculate.DoClick();
    record.Said("condensing properties", *messages.presenter);
    record.Shown("condensing properties", formtest::FormState(*f));
    Screenshot(*f, "properties");
    f->SavePropertiesToCSV("R407C", (jobs / "properties.csv").string());
    record.Said("condensing properties saved", *messages.presenter);
    record.File("properties.csv", jobs / "properties.csv");
    f->UnloadSilently();
  }
  {
    // The tube-side pressure-drop curve of a model over a velocity typed with the user's separator,
    // its points saved.
    auto f = trelm::FCondBrineDP::ShowNew();
    for (const auto& [combo, item] : {std::pair<forms::ComboBox*, const char*>{&f->cboConfiguration, "2"},
                                      {&f->cboTubeMat, "SS"}, {&f->cboSeries, "MJZ"}, {&f->cboModel, "MJZ418-19"}})
      combo->SetListIndex(trelm::FindComboIndex(*combo, item));
    f->Text1(0).SetText(Typed("20", "5"));
    f->Text2(0).SetText(Typed("1", "5"));
    f->cmdCalculate.DoClick();
    record.Said("pressure-drop curve", *messages.presenter);
    record.Shown("pressure-drop curve", formtest::FormState(*f));
    f->SaveCurvesToCSV((jobs / "curves.csv").string());
    record.Said("pressure-drop curve saved", *messages.presenter);
    record.File("curves.csv", jobs / "curves.csv");
    f->UnloadSilently();
  }
  {
    // A catalogue run as the user starts it: the main window's condenser entry, a sample picked in
    // the file dialog, CALCULATE in rating mode on two threads.
    const fs::path samples = jobs / "c_cat";
    fs::create_directories(samples);
    fs::copy_file(program / "jobs" / "c_cat" / "TQ_2P_rating_IN.csv", samples / "TQ_2P_rating_IN.csv");
    auto main = std::make_shared<trelm::FContainer>();
    trelm::FContainer::Instance() = main;
    main->Load();
    trelm::AttachBatchForms(*main);
    main->mnuApplicationNerioCalculation.DoClick();
    auto form = std::dynamic_pointer_cast<trelm::FCondNerio>(forms::FindLoadedForm("FCondNerio"));
    ASSERT_TRUE(form);
    forms::SetModalHook([](forms::Form& dialog) {
      auto& d = static_cast<trelm::FSaveOpen&>(dialog);
      for (vb::Integer i = 0; i < d.filList.ListCount(); ++i)
        if (d.filList.List(i) == "TQ_2P_rating_IN.csv") d.filList.SetListIndex(i);
      d.filList.DblClick();
      d.CmdOK.DoClick();
    });
    form->cmdSelect.DoClick();
    forms::SetModalHook(nullptr);
    ::setenv("TRELM_BATCH_THREADS", "2", 1);
    form->optInclude.SetValue(true);
    form->optRating.SetValue(true);
    form->cmdCalculate.DoClick();
    ::unsetenv("TRELM_BATCH_THREADS");
    record.Said("catalogue run", *messages.presenter);
    record.Results("catalogue", form->Results);
    record.Shown("catalogue run", {form->txtReport.Text()});
    Screenshot(*form, "catalogue");
    record.File("TQ_2P_rating_OUT.csv", samples / "TQ_2P_rating_OUT.csv");
    form->UnloadSilently();
    main->UnloadSilently();
    trelm::FContainer::Instance().reset();
  }
  {
    // The desuperheater validation on the shipped tests, in a desuph folder of the session's own.
    const fs::path folder = root / "desuph";
    fs::remove(folder);
    fs::copy(program / "desuph", folder, fs::copy_options::recursive);
    auto run = trelm::FDesupValidation::ShowDefault();
    run->txtFile.SetText("validated");
    run->cmdCalculate.DoClick();
    record.Said("validation", *messages.presenter);
    record.File("validated.csv", folder / "validated.csv");
    if (run->IsLoaded()) run->UnloadSilently();
  }
  for (const auto& f : forms::LoadedForms()) f->UnloadSilently();
  forms::DoEvents();
  record.File("errlog.csv", root / "errlog.csv");
  programtest::EndProgramSession(root);
}

// Started by the test below in a process of its own, with the locale in its environment.
TEST(CommaLocaleScenario, DISABLED_RunsInTheLocaleOfItsEnvironment) {
  const char* out = std::getenv(kScenarioFolder);
  if (!out) GTEST_SKIP() << "started by CommaLocale tests only";
  RunScenario(out);
}

// This test program run on the scenario alone, in the environment `env` adds to this one; its
// record in `out`. The output of the run when it fails.
std::string RunScenarioProcess(const fs::path& out, const std::vector<std::pair<std::string, std::string>>& env) {
  fs::remove_all(out);
  fs::create_directories(out);
  std::string command = "env -u LANGUAGE -u LC_NUMERIC -u LC_MESSAGES";
  for (const auto& [name, value] : env) command += " " + name + "='" + value + "'";
  command += " " + std::string(kScenarioFolder) + "='" + out.string() + "' '" + fs::read_symlink("/proc/self/exe").string() +
             "' --gtest_also_run_disabled_tests --gtest_filter=CommaLocaleScenario.* >'" + (out / "run.log").string() +
             "' 2>&1";
  const int status = std::system(command.c_str());
  if (status == 0) return {};
  return "the scenario ended with status " + std::to_string(status) + ":\n" + ReadAll(out / "run.log");
}

// The first line where two texts differ, both ways; "" when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return {};
  const std::vector<std::string> la = LinesOf(a), lb = LinesOf(b);
  for (size_t k = 0; k < std::max(la.size(), lb.size()); ++k) {
    const std::string x = k < la.size() ? la[k] : "(no line)", y = k < lb.size() ? lb[k] : "(no line)";
    if (x != y) return "line " + std::to_string(k + 1) + ":\n  " + x + "\n  " + y;
  }
  return "the line ends differ";
}

// C's text with each "." between two digits written as a comma: what a window shows under the comma locale.
std::string WithComma(std::string text) {
  for (size_t i = 1; i + 1 < text.size(); ++i)
    if (text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
        std::isdigit(static_cast<unsigned char>(text[i + 1])))
      text[i] = ',';
  return text;
}

TEST(CommaLocale, StartFormsJobFilesCatalogueAndValidationGiveUnderACommaLocaleWhatTheyGiveUnderC) {
  if (!programtest::ProgramFolderAssembled(TRELM_PROGRAM_DIR)) GTEST_SKIP() << "the program folder is not assembled";
  std::string why;
  const auto comma = localetest::CommaLocaleEnvironment(why);
  ASSERT_FALSE(comma.empty()) << why;
  const fs::path base = fs::temp_directory_path() / ("trelm_locale_record_" + std::to_string(::getpid()));
  const fs::path c = base / "C", de = base / localetest::kCommaLocale;
  ASSERT_EQ(RunScenarioProcess(c, {{"LC_ALL", "C"}, {"LANG", "C"}}), "");
  ASSERT_EQ(RunScenarioProcess(de, comma), "");

  // Every number read and rated is the same number.
  const std::vector<std::string> valuesC = LinesOf(ReadAll(c / "values.txt")), valuesDe = LinesOf(ReadAll(de / "values.txt"));
  ASSERT_FALSE(valuesC.empty());
  EXPECT_EQ(valuesC.front(), "the C library's decimal point=.");
  EXPECT_EQ(valuesDe.front(), "the C library's decimal point=,") << "the scenario ran in the comma locale";
  for (const auto* values : {&valuesC, &valuesDe})
    for (const std::string& line : *values) EXPECT_EQ(line.find("refused data file"), std::string::npos) << line;
  EXPECT_GT(valuesC.size(), 1000u) << "check values, fluid lists, unit tables and results recorded";
  size_t differ = 0;
  for (size_t k = 1; k < std::min(valuesC.size(), valuesDe.size()); ++k)
    if (valuesDe[k] != valuesC[k] && ++differ <= 20) ADD_FAILURE() << valuesDe[k] << "\nunder C: " << valuesC[k];
  EXPECT_EQ(differ, 0u) << "values read or rated otherwise than under C";
  EXPECT_EQ(valuesDe.size(), valuesC.size());

  // Every file written is the same, byte for byte.
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(c / "files")) {
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    const fs::path other = de / "files" / entry.path().filename();
    ASSERT_TRUE(fs::exists(other));
    const std::string written = ReadAll(entry.path());
    EXPECT_FALSE(written.empty());
    if (entry.path().filename() == "errlog.csv") continue;  // compared line by line below
    EXPECT_EQ(FirstDifference(ReadAll(other), written), "");
  }
  EXPECT_EQ(files, 11u)
      << "three job files and result lists, the properties, the curve, the catalogue, the validation, the log";
  {
    // The run log, its lines of what the start reads and the windows do; the lines naming the
    // session's folder (the processes' own) aside.
    std::vector<std::string> logC, logDe;
    for (const std::string& l : LinesOf(ReadAll(c / "files" / "errlog.csv")))
      if (l.find("trelm_locale_") == std::string::npos) logC.push_back(l);
    for (const std::string& l : LinesOf(ReadAll(de / "files" / "errlog.csv")))
      if (l.find("trelm_locale_") == std::string::npos) logDe.push_back(l);
    EXPECT_EQ(logDe, logC);
  }

  // What is shown and said: C's texts with the decimal comma.
  const std::vector<std::string> shownC = LinesOf(ReadAll(c / "shown.txt")), shownDe = LinesOf(ReadAll(de / "shown.txt"));
  ASSERT_EQ(shownDe.size(), shownC.size());
  size_t withDecimals = 0;
  for (size_t k = 0; k < shownC.size(); ++k) {
    EXPECT_EQ(shownDe[k], WithComma(shownC[k]));
    if (WithComma(shownC[k]) != shownC[k]) ++withDecimals;
  }
  EXPECT_GT(withDecimals, 100u) << "numbers with decimals shown";
  // Nothing said is an internal text or calls a file damaged.
  for (const std::string& line : shownDe) {
    if (line.find(" says: ") == std::string::npos) continue;
    for (const char* internal : {"ROUTINE", "Error ", "Type mismatch", "damaged", "-1E+35"})
      EXPECT_EQ(line.find(internal), std::string::npos) << line;
  }
  // Kept to be looked at when something differs.
  if (!::testing::Test::HasFailure()) fs::remove_all(base);
  else std::cerr << "the records: " << base << "\n";
}

}  // namespace
