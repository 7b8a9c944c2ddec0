// The validation run of the desuperheater rating: load, the run over the models and tests files,
// and the result line of each test.
#include "FDesupValidation.h"

#include "FDesup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "FContainer.h"
#include "pelna/CondSlots.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mCondenser.h"
#include "mDesuperheater.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Messages.h"
#include "mMsgFileWrite.h"
#include "mMsgFixed.h"
#include "mPropertyDataRange.h"
#include "mRunLog.h"
#include "shell/ProgramGlobals.h"
#include "shell/SharedRecords.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/msgbox.h"
#include "vb/textfile.h"

namespace trelm {

namespace {

namespace fs = std::filesystem;
namespace I = pelna::CondRatingIn;
namespace D = pelna::DesupRatingIn;
namespace K = pelna::CondRatingCheck;
namespace O = pelna::CondRatingOut;
namespace DO = pelna::DesupRatingOut;

constexpr const char* kCrLf = "\r\n";
// "Path/File access error": the result file cannot be created.
constexpr int32_t kPathFileAccess = 75;
constexpr const char* kCaption = "Desuperheater - validation";
// The window holds the description of the input files and of the result's columns above the output
// name and the buttons (twips).
constexpr vb::Single kFormWidth = 9600, kFormHeight = 5900;

// What the window says of its files: what the inputs hold and in which units, that the tests file
// shipped is a sample, and what the calculated columns of the result mean.
std::string Description() {
  const std::string n = kCrLf;
  return "Input files in \\desuph:" + n +
         "DesupPrestazioni_test.csv = the tests: measured duty Qwds, temperatures and flows, in the units its "
         "heading gives (the pressure drop dprds in bar). The file shipped is a sample computed by this program, "
         "not measurements." + n +
         "DesupDatiModelli_test.csv = the models (their rating input)." + n + n +
         "Each test is rated at its measured duty and temperatures. The result repeats the test's columns, then:" + n +
         "Ww, mR = the water and refrigerant flows the duty needs at those temperatures; DPw, DPr = the calculated "
         "pressure drops (kPa); Ww dev%, mR dev%, DPr dev% = calculated minus measured, in % of the measured." + n +
         "margin(%) = the model's surface above (+) or below (-) the surface the duty needs with the calculated "
         "coefficient Kglob (W/m²K, outside surface): +10 means the calculation finds 10 % more heat transfer "
         "than the test. Kds = the test's own coefficient, copied from its file (the sample's is Qwds / (outside "
         "surface x DTeff): then Kglob = Kds x (1 + margin / 100)). DTML, DTeff = the log-mean and the corrected temperature difference (K)." +
         n + "A test that cannot be rated keeps its line, with the reason in ErrCode and ErrMsg." + n + n +
         "Enter the output file name (without extension) to be saved in \\desuph (fixed extension: csv)";
}

// Fields of a test line.
namespace test {
constexpr size_t NPbrine = 1, TestNo = 2, Item = 3, Brine = 6, Conc = 7, Refr = 8, Twie = 9, Twoe = 10, Tri = 11,
                 Tro = 12, Wwds = 13, dprds = 14, Kds = 15, Qwds = 16, Tc = 17, Wrm = 18;
constexpr size_t kFields = 19;
}  // namespace test
// The short names of the test fields (as the tests file's heading names them), for the messages.
constexpr const char* kFieldNames[test::kFields] = {"NOTE", "NPbrine", "Test n.", "Item", "Code", "Oil separator",
                                                    "Brine", "Conc", "Refr", "Twie", "Twoe", "Tri", "Tro", "Wwds",
                                                    "dprds", "Kds", "Qwds", "Tc", "Wrm"};
// The fields that hold numbers, each with the range a bench test of a desuperheater can measure or
// set, in the unit of its column (Kds is copied only, but a value no test can have is no measurement
// to compare with). A measured reference of 0 stays a number: its line has no deviation. The unit
// is written as the result file holds text (Latin-1).
struct NumberColumn {
  size_t field;
  double minimum, maximum;
  const char* unit;
  bool whole;  // a count or a code
};
constexpr NumberColumn kNumberFields[] = {
    {test::NPbrine, 1, 20, "", true},         {test::Brine, 1, 99999, "", true},
    {test::Conc, 0, 100, "%", false},         {test::Refr, 1, 99999, "", true},
    {test::Twie, -100, 300, "\xB0" "C", false},  {test::Twoe, -100, 300, "\xB0" "C", false},
    {test::Tri, -100, 300, "\xB0" "C", false},   {test::Tro, -100, 300, "\xB0" "C", false},
    {test::Wwds, 0, 10000, "m\xB3/h", false}, {test::dprds, 0, 20, "bar", false},
    {test::Kds, 0, 100000, "W/m\xB2K", false}, {test::Qwds, 0, 1e8, "W", false},
    {test::Tc, -100, 300, "\xB0" "C", false},    {test::Wrm, 0, 1000, "kg/s", false}};
// The tests file may open with comment lines ("#" first), before its heading line.
constexpr char kCommentMark = '#';
// A model line: its item and the input slots 1 to 100.
constexpr size_t kModelFields = 101;
constexpr int kInputUpper = 100;
constexpr int kOutputUpper = 200;

// Balance case codes: the duty is given, the water flow (sngY) and the vapour flow (sngZ) follow.
constexpr vb::Integer kBalanceJT = 0, kBalanceJB = 2, kBalanceJR = 4;

// A test whose item has no model line: "subscript out of range" in the models file.
constexpr vb::Long kItemNotFound = vb::err::SubscriptOutOfRange;

constexpr const char* kCaptions[] = {
    "NOTE", "NPbrine", "Test n.", "Item", "Code", "Oil separator", "Brine", "Conc", "Refr", "Twie", "Twoe", "Tri",
    "Tro", "Wwds[m3/h]", "dprds[kPa]", "Kds[W/m\xB2K]", "Qwds[W]", "Tc", "Wrm[kg/s]", "Ww(m3/h)", "Ww dev%",
    "DPw(kPa)", "mR(kg/s)", "mR dev%", "margin(%)", "DPr(kPa)", "DPr dev%", "DPrNozzleIn(kPa)", "DprNozzleOut(kPa)",
    "DPrShell(kPa)", "AlfaE", "AlfaI", "Kglob", "DTML", "DTeff", "Pin(bar)", "ErrCode", "ErrMsg"};
static_assert(std::size(kCaptions) == 38);

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// A line of a text file without its line end (CR LF or LF).
bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The whole input file, read as every reader reads one: only a regular file, without waiting, and
// none larger than a validation file is.
std::istringstream OpenInput(const fs::path& path) {
  try {
    return std::istringstream(vb::ReadRegularFile(path, kValidationFileLimit));
  } catch (const vb::Error& e) {
    const std::string said = vb::ReadRefusalSaid(e);
    if (!said.empty()) vb::Raise(e.Number(), "the input file " + path.string() + " " + said);
    vb::Raise(vb::err::FileNotFound,
              "the input file " + path.string() + " cannot be read (it is missing or cannot be opened)");
  }
}

vb::Single FieldSingle(const std::vector<std::string>& f, size_t i) { return vb::CSng(vb::CDbl(f.at(i))); }

// A text as a number of single precision (what the rating slots hold), or why it is not one:
// empty when it is a number, else "is not a number" / "is too large a number".
std::string NotANumber(const std::string& text) {
  try {
    (void)vb::CSng(vb::CDbl(text));
    return {};
  } catch (const vb::Error& e) {
    if (text.find_first_not_of(" \t") == std::string::npos) return "is empty";
    return e.Number() == vb::err::Overflow ? "is too large a number" : "is not a number";
  }
}

// A field of the file as a number when it is one.
std::optional<double> Number(const std::string& text) {
  if (!NotANumber(text).empty()) return std::nullopt;
  return vb::CDbl(text);
}

// Why a number of a column is no value a test can have: empty when it lies in the column's range
// (and is whole where the column counts or codes), else the range in words.
std::string OutsideColumn(double value, const NumberColumn& c) {
  const bool inside = value >= c.minimum && value <= c.maximum && (!c.whole || value == std::floor(value));
  if (inside) return {};
  return std::string("is outside the range of the column: ") + (c.whole ? "a whole number " : "") + "from " +
         vb::CStr(c.minimum) + " to " + vb::CStr(c.maximum) + (*c.unit ? std::string(" ") + c.unit : std::string());
}

// Why a test line cannot be rated as it stands: too few fields, or the first field that holds no
// number, or a number outside its column's range, named by the line of the file, its heading and
// its column (from 1); empty when it can.
std::string TestLineFault(const std::vector<std::string>& t, vb::Long fileLine) {
  const std::string where = "line " + vb::CStr(fileLine) + ": ";
  if (t.size() < test::kFields)
    return where + "the line holds " + vb::CStr(static_cast<vb::Long>(t.size())) + " fields where " +
           vb::CStr(static_cast<vb::Long>(test::kFields)) + " are needed";
  for (const NumberColumn& c : kNumberFields) {
    const size_t i = c.field;
    std::string why = NotANumber(t[i]);
    if (why.empty()) why = OutsideColumn(vb::CDbl(t[i]), c);
    if (!why.empty())
      return where + kFieldNames[i] + " (column " + vb::CStr(static_cast<vb::Long>(i + 1)) + ") \"" + t[i] + "\" " +
             why;
  }
  return {};
}

// A calculated slot as text: empty while the engine has not calculated it.
std::string Calculated(vb::Single value, double factor = 1.0) {
  if (value == vb::NotAvailable) return {};
  return vb::CStr(vb::CSng(static_cast<double>(value) * factor));
}

// 100 x (calculated - measured) / measured, stored as Single; empty without a calculated value or
// with a measured 0 (no reference to deviate from).
std::string Deviation(vb::Single calculated, double measured) {
  if (calculated == vb::NotAvailable || measured == 0.0) return {};
  return vb::CStr(vb::CSng(100.0 * (static_cast<double>(calculated) - measured) / measured));
}

// What stopped an engine call of one test, in words: the texts of the checks of the warning list
// (500000), or the run-time stop (EngineStopText); subject names the call and the test.
std::string StopText(vb::Long lngErr, const std::string& sErrMsg, const std::string& subject) {
  if (lngErr != kWarningListError) return EngineStopText(lngErr, sErrMsg, subject);
  std::string list = sErrMsg;
  com::Array<std::string> texts;
  GetMessage(list, texts);
  std::string text = subject + " was stopped by a check:";
  if (texts.IsAllocated())
    for (const std::string& t : texts.Elements())
      if (!t.empty()) text += kCrLf + t;
  return text;
}

fs::path DesuphFolder() { return fs::path(ProgramGlobals.AppPath) / "desuph"; }

// What the end of a run says: how many tests were rated, which were stopped by a check of the
// rating and which could not be rated at all, and why.
struct RunSummary {
  struct Test {
    vb::Long counter;
    std::string number;  // the test's own "Test n."
  };
  vb::Long tests = 0;
  std::vector<Test> stopped;      // rated, but the rating ended on a blocking check or an error
  std::vector<Test> unknownItem;  // no model line of the test's item
  std::vector<Test> noPressure;   // no saturation pressure at the test's Tc
  std::vector<Test> badValue;     // a field (or its model line) that is not a number, or too few fields
  std::vector<Test> unknownFluid; // a fluid code that the property data do not hold
  bool pressureHeadedKPa = false;  // the heading names dprds in kPa, which the run reads in bar

  // "3 (T03), 5 (T05)", the first ten and how many more.
  static std::string List(const std::vector<Test>& list) {
    constexpr size_t kShown = 10;
    std::string text;
    for (size_t i = 0; i < list.size() && i < kShown; ++i)
      text += (i ? ", " : "") + vb::CStr(list[i].counter) + (list[i].number.empty() ? "" : " (" + list[i].number + ")");
    if (list.size() > kShown) text += " and " + vb::CStr(static_cast<vb::Long>(list.size() - kShown)) + " more";
    return text;
  }
  static std::string Tests(const std::vector<Test>& list) { return list.size() == 1 ? "test " : "tests "; }

  std::string Text(const std::string& resultPath) const {
    std::string text = "done!";
    const vb::Long notRated =
        static_cast<vb::Long>(unknownItem.size() + noPressure.size() + badValue.size() + unknownFluid.size());
    const vb::Long stoppedCount = static_cast<vb::Long>(stopped.size());
    if (tests == 0) {
      text += kCrLf + std::string(ValidationTestsFile) + " holds no test: the result file holds its heading alone.";
    } else {
      text += kCrLf + vb::CStr(tests) + (tests == 1 ? " test" : " tests") + " in " + ValidationTestsFile + ": " +
              vb::CStr(tests - notRated - stoppedCount) + " rated";
      if (stoppedCount > 0) text += ", " + vb::CStr(stoppedCount) + " stopped by a check of the rating";
      if (notRated > 0) text += ", " + vb::CStr(notRated) + " not rated";
      text += ".";
      if (stoppedCount > 0)
        text += std::string(kCrLf) + "Stopped: " + Tests(stopped) + List(stopped) + " (their ErrCode and ErrMsg columns say why).";
      if (!unknownItem.empty())
        text += std::string(kCrLf) + "Not rated: " + Tests(unknownItem) + List(unknownItem) + ", whose item is not in " +
                ValidationModelsFile + ".";
      if (!noPressure.empty())
        text += std::string(kCrLf) + "Not rated: " + Tests(noPressure) + List(noPressure) +
                ", with no saturation pressure of the refrigerant at their Tc.";
      if (!badValue.empty())
        text += std::string(kCrLf) + "Not rated: " + Tests(badValue) + List(badValue) +
                ", with a value that is no number or lies outside its column's range (their ErrMsg column names it).";
      if (!unknownFluid.empty())
        text += std::string(kCrLf) + "Not rated: " + Tests(unknownFluid) + List(unknownFluid) +
                ", whose refrigerant or secondary-fluid code the property data do not hold (their ErrMsg column names it).";
    }
    if (pressureHeadedKPa)
      text += std::string(kCrLf) + "The heading of " + std::string(ValidationTestsFile) +
              " names the pressure drop dprds in kPa: the run reads it in bar (0.25 is 25 kPa). Check the values.";
    return text + kCrLf + "Results: " + resultPath;
  }
};

// True when the heading names the pressure drop (column dprds) in kPa, as files made before the
// heading said bar do: their values are bar all the same.
bool PressureHeadedKPa(const std::string& heading) {
  const std::vector<std::string> captions = SplitText(heading, ",");
  return captions.size() > test::dprds && Upper(captions[test::dprds]).find("KPA") != std::string::npos;
}

}  // namespace

FDesupValidation::FDesupValidation() : DispatchForm("FDesupValidation") {
  LayOut();
  cmdCalculate.Click = [this] { cmdCalculate_Click(); };
  cmdClose.Click = [this] { cmdClose_Click(); };
}

FDesupValidation::~FDesupValidation() = default;

const com::MethodTable<FDesupValidation>& FDesupValidation::Methods() {
  static const com::MethodTable<FDesupValidation> table = [] {
    com::MethodTable<FDesupValidation> t;
    t.Add("cmdCalculate_Click", &FDesupValidation::cmdCalculate_Click);
    t.Add("cmdClose_Click", &FDesupValidation::cmdClose_Click);
    return t;
  }();
  return table;
}

std::shared_ptr<FDesupValidation> FDesupValidation::ShowDefault() {
  auto f = forms::DefaultInstance<FDesupValidation>();
  f->Show();
  f->Activate();
  return f;
}

void AttachDesuperheaterForms(FContainer& main) {
  main.mnuApplicationDesupRating.Click = [] { FDesup::ShowNew(); };
  main.mnuApplicationDesupValidation.Click = [] { FDesupValidation::ShowDefault(); };
}

void FDesupValidation::LayOut() {
  SetCaption(kCaption);
  labDescription.Move(120, 120, kFormWidth - 360, 3700);
  labDescription.SetWordWrap(true);
  Label1.SetCaption("Output file");
  Label1.Move(120, 3980, 1200, 285);
  txtFile.Move(1400, 3950, 3000, 315);
  Label2.Move(120, 4430, kFormWidth - 360, 285);
  cmdCalculate.SetCaption("Calculate");
  cmdCalculate.SetFontBold(true);
  cmdCalculate.Move(1400, 4850, 1500, 420);
  cmdClose.SetCaption("Close");
  cmdClose.Move(3100, 4850, 1300, 420);
}

void FDesupValidation::Form_Load() {
  SetFormFontName(*this, "Arial");
  Move(Left(), Top(), kFormWidth, kFormHeight);
  ScaleFormToScreen(*this, "");
  try {
    SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
  } catch (const vb::Error&) {
    // a program folder without the icon keeps the window's default one
  }
  labDescription.SetCaption(Description());
  txtFile.SetText("");
  Label2.SetCaption("");
  iSideR = 1;
  iSideB = 2;
  try {
    Engine = st::CreateObjectFromDll(ProgramGlobals.AppPath + "Pelna.dll", "cSTCondOutside");
  } catch (const vb::Error& e) {
    // The window stays: Calculate says that the engine is missing.
    Engine.reset();
    ShowProgramMessage(msgkind::Critical,
                       "The condenser engine cannot be created:" + std::string(kCrLf) + "Error " +
                           vb::CStr(static_cast<vb::Long>(e.Number())) + kCrLf + e.Description(),
                       "Error", Name());
    return;
  }
  lngErr = 0;
  sErrMsg.clear();
  const std::string folder = GetFluidDataFolder();
  com::Call(Engine, "SetWorkingFolder_CAS", folder, lngErr, sErrMsg);
  if (lngErr > 0) ShowProgramMessage(msgkind::Critical, "Error " + vb::CStr(lngErr) + kCrLf + sErrMsg, "Error", Name());
}

void FDesupValidation::cmdClose_Click() { Unload(); }

std::optional<std::string> FDesupValidation::ResultFileName(const std::string& typed) {
  const bool separator = typed.find_first_of("/\\") != std::string::npos;
  const bool parent = typed.find("..") != std::string::npos;
  const bool badChar = std::any_of(typed.begin(), typed.end(), [](unsigned char c) {
    return c < 32 || std::string_view(":*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
  });
  if (separator || parent || badChar) {
    vb::MsgBox("The output file name \"" + typed +
                   "\" cannot be used: enter a name without a folder, \"..\" or any of the characters \\ / : * ? \" < > |",
               vb::mb::Exclamation, "Warning");
    return std::nullopt;
  }
  const std::string file = typed + ".csv";
  for (const char* input : {ValidationModelsFile, ValidationTestsFile}) {
    const std::string in = Upper(input);
    if (Upper(file) == in || Upper(typed) == in) {
      vb::MsgBox("The output file cannot replace the input file " + std::string(input) + ": enter another name",
                 vb::mb::Exclamation, "Warning");
      return std::nullopt;
    }
  }
  return (DesuphFolder() / file).string();
}

void FDesupValidation::cmdCalculate_Click() {
  const std::string typed = txtFile.Text();
  if (typed.empty()) {
    vb::MsgBox("Enter the file name to save results!", vb::mb::Information, "Warning");
    txtFile.SetFocus();
    return;
  }
  const std::optional<std::string> result = ResultFileName(typed);
  if (!result) {
    txtFile.SetFocus();
    return;
  }
  if (!Engine) {
    vb::MsgBox("The condenser engine (Pelna) is missing: the validation cannot run.", vb::mb::Critical, "Error");
    return;
  }
  Run(*result);
}

std::optional<size_t> FDesupValidation::FindModelRow(const std::string& item, const std::vector<Fields>& models) {
  const std::string wanted = Upper(item);
  for (size_t r = 0; r < models.size(); ++r)
    if (Upper(models[r].at(0)) == wanted) return r;
  return std::nullopt;
}

std::string FDesupValidation::ValidationHeading() {
  std::string line;
  for (size_t c = 0; c < std::size(kCaptions); ++c) line += (c ? "," : "") + std::string(kCaptions[c]);
  return line;
}

void FDesupValidation::WriteValidationLine(std::ostream& file, const Fields& t, const com::Array<vb::Single>& out,
                                           bool rated, vb::Long err, const std::string& msg) {
  // The result's numbers with "." whatever the user's separator: its fields are separated by ",".
  const vb::ThreadDecimalSeparator point('.');
  std::vector<std::string> col;
  col.reserve(38);
  for (size_t i = 0; i <= test::Wwds; ++i) col.push_back(t.at(i));
  // The file's pressure drop is in bar; the result shows kPa (a field that is no number as read).
  const std::optional<double> dprds = Number(t.at(test::dprds));
  col.push_back(dprds ? vb::CStr(*dprds * 100.0) : t.at(test::dprds));
  for (size_t i = 15; i <= test::Wrm; ++i) col.push_back(t.at(i));
  const auto slot = [&](int s) { return rated ? out(s) : vb::NotAvailable; };
  // A measured value that is no number has no deviation, as a measured 0.
  const double wMeasured = Number(t.at(test::Wwds)).value_or(0.0), mMeasured = Number(t.at(test::Wrm)).value_or(0.0),
               dpMeasured = dprds.value_or(0.0);
  const vb::Single wCalc = slot(O::wMV) == vb::NotAvailable ? vb::NotAvailable : vb::CSng(slot(O::wMV) * 3600.0);
  const vb::Single dpBar =
      slot(O::rDPTot) == vb::NotAvailable ? vb::NotAvailable : vb::CSng(slot(O::rDPTot) / 100000.0);
  col.push_back(Calculated(wCalc));
  col.push_back(Deviation(wCalc, wMeasured));
  col.push_back(Calculated(slot(O::wDPTot), 1e-3));
  col.push_back(Calculated(slot(DO::rMFR)));
  col.push_back(Deviation(slot(DO::rMFR), mMeasured));
  col.push_back(Calculated(slot(O::Margin)));
  col.push_back(Calculated(slot(O::rDPTot), 1e-3));
  col.push_back(Deviation(dpBar, dpMeasured));
  col.push_back(Calculated(slot(O::rDPNozzleIn), 1e-3));
  col.push_back(Calculated(slot(O::rDPNozzleOut), 1e-3));
  col.push_back(Calculated(slot(O::rDPShell), 1e-3));
  col.push_back(Calculated(slot(O::rAlfa)));
  col.push_back(Calculated(slot(O::wAlfa)));
  col.push_back(Calculated(slot(O::Kcond)));
  col.push_back(Calculated(slot(DO::DTML)));
  col.push_back(Calculated(slot(DO::DTeff)));
  col.push_back(slot(DO::rPin) == vb::NotAvailable ? std::string() : vb::CStr(static_cast<double>(slot(DO::rPin)) / 100000.0));
  col.push_back(vb::CStr(err));
  // The line is never quoted: a "," of the message would open a column of its own.
  std::string said = WithFilePoint(msg);
  std::replace(said.begin(), said.end(), ',', ';');
  col.push_back(said);
  std::string line;
  for (size_t c = 0; c < col.size(); ++c) line += (c ? "," : "") + col[c];
  file << line << kCrLf;
}

void FDesupValidation::Run(const std::string& resultPath) {
  std::istringstream models, tests;
  // The result's lines gather here and go to the file in one piece when the run ends (or stops),
  // written beside an earlier result and put in its place: a run that is killed leaves the earlier
  // result whole.
  std::ostringstream result;
  bool resultStarted = false;
  const auto saveResult = [&] {
    if (!resultStarted) return;
    resultStarted = false;
    const std::string text = result.str();
    vb::ReplaceFile(resultPath, [&](const std::filesystem::path& temp) {
      std::ofstream file(temp, std::ios::binary | std::ios::trunc);
      file << text;
      file.close();
      if (!file) vb::Raise(kPathFileAccess, "Path/File access error: " + resultPath);
    });
  };
  const auto closeAll = [&] {
    models.str({});
    tests.str({});
  };
  try {
    com::Array<vb::Single> check(0, K::kUpper);
    CopyCheckValues_D(check);
    // The validation's own limits: every measured velocity and pressure is accepted.
    check(K::Vmin1) = 0.0f;
    check(K::Vmin2) = 1.2f;
    check(K::Vmax1) = 3.0f;
    check(K::Vmax2) = 20.0f;
    check(K::Pmax) = 5e6f;

    models = OpenInput(DesuphFolder() / ValidationModelsFile);
    result << ValidationHeading() << kCrLf;
    resultStarted = true;

    std::vector<Fields> table;
    std::string line;
    for (int skip = 0; skip < 3 && ReadLine(models, line); ++skip) {
    }
    while (ReadLine(models, line)) {
      if (line.empty()) continue;
      Fields f = SplitText(line, ",");
      if (f.size() < kModelFields)
        vb::Raise(vb::err::SubscriptOutOfRange, "the line of item " + f.at(0) + " in " + ValidationModelsFile +
                                                    " holds " + vb::CStr(static_cast<vb::Long>(f.size())) +
                                                    " fields, not " + vb::CStr(static_cast<vb::Long>(kModelFields)) +
                                                    ": mend that line");
      f.resize(kModelFields);
      table.push_back(std::move(f));
    }
    models.str({});

    tests = OpenInput(DesuphFolder() / ValidationTestsFile);
    RunSummary summary;
    // The line of the file each test stands on, for its messages: the heading's, after the comments.
    vb::Long headingLine = 0;
    while (ReadLine(tests, line)) {
      ++headingLine;
      if (line.empty() || line[0] != kCommentMark) break;
    }
    summary.pressureHeadedKPa = PressureHeadedKPa(line);
    com::Array<vb::Single> in(0, kInputUpper);
    com::Array<vb::Single> out(0, kOutputUpper);
    vb::Long counter = 0;
    vb::Long fileLine = headingLine;
    while (ReadLine(tests, line)) {
      ++fileLine;
      if (line.empty() || line[0] == kCommentMark) continue;
      ++counter;
      summary.tests = counter;
      sErrMsg.clear();
      Fields t = SplitText(line, ",");
      // A line that cannot be rated keeps its line (with the fields it has) and says why.
      const std::string lineFault = TestLineFault(t, fileLine);
      if (t.size() < test::kFields) t.resize(test::kFields);
      Label2.SetCaption(vb::CStr(counter) + " - " + t[test::Item]);
      Label2.Refresh();
      const RunSummary::Test which{counter, t[test::TestNo]};
      if (!lineFault.empty()) {
        summary.badValue.push_back(which);
        WriteValidationLine(result, t, out, false, vb::err::TypeMismatch, "Not rated: " + lineFault);
        continue;
      }

      const std::optional<size_t> row = FindModelRow(t[test::Item], table);
      if (!row) {
        summary.unknownItem.push_back(which);
        WriteValidationLine(result, t, out, false, kItemNotFound,
                            "Item " + t[test::Item] + " is not in the models file " + ValidationModelsFile);
        continue;
      }
      std::string modelFault;
      for (size_t s = 1; s <= static_cast<size_t>(kInputUpper) && modelFault.empty(); ++s) {
        const std::string why = NotANumber(table[*row][s]);
        if (!why.empty())
          modelFault = "the line of item " + table[*row][0] + " in " + ValidationModelsFile + " holds \"" +
                       table[*row][s] + "\" in field " + vb::CStr(static_cast<vb::Long>(s + 1)) + ": it " + why;
      }
      if (!modelFault.empty()) {
        summary.badValue.push_back(which);
        WriteValidationLine(result, t, out, false, vb::err::TypeMismatch, "Not rated: " + modelFault);
        continue;
      }
      for (int s = 1; s <= kInputUpper; ++s) in(s) = vb::CSng(vb::CDbl(table[*row][static_cast<size_t>(s)]));
      in(I::BrineCode) = FieldSingle(t, test::Brine);
      in(I::BrineConc) = FieldSingle(t, test::Conc);
      in(I::RefCode) = FieldSingle(t, test::Refr);
      in(I::Q) = FieldSingle(t, test::Qwds);
      in(I::wTi) = FieldSingle(t, test::Twie);
      in(I::wTu) = FieldSingle(t, test::Twoe);
      in(D::rTi) = FieldSingle(t, test::Tri);
      in(D::rTu) = FieldSingle(t, test::Tro);
      in(I::NPASSES) = FieldSingle(t, test::NPbrine);
      in(D::ConvTol1) = 0.01f;
      in(D::ConvTol2) = 0.01f;
      // Sea water is the engine's code 1; a user-defined fluid (9999) selects nothing, its
      // properties stand in slots 3 to 7 of the model line.
      if (in(I::BrineCode) == kSeaWaterCode) in(I::BrineCode) = 1.0f;
      lngErr = 0;
      sErrMsg.clear();
      std::string fluidFault;
      if (in(I::BrineCode) != kUserDefinedFluidCode) {
        vb::Long code = static_cast<vb::Long>(in(I::BrineCode));
        com::Call(Engine, "SetFluid_CAS", code, in(I::BrineConc), iSideB, lngErr, sErrMsg);
        if (lngErr != 0)
          fluidFault = "the secondary-fluid code " + t[test::Brine] + " (Brine: column 7) at a concentration of " +
                       t[test::Conc] + " % is not a fluid of the property data";
      }
      if (lngErr == 0) {
        vb::Long code = static_cast<vb::Long>(in(I::RefCode));
        com::Call(Engine, "SetFluid_CAS", code, vb::NotAvailable, iSideR, lngErr, sErrMsg);
        if (lngErr != 0)
          fluidFault = "the refrigerant code " + t[test::Refr] + " (Refr: column 9) is not a refrigerant of the "
                       "property data";
      }
      if (lngErr != 0 && IsPropertyDataFileError(lngErr)) {
        // No test can be rated without the property data: the run ends and the earlier result stays.
        ReportEngineError(lngErr, sErrMsg, true);
        closeAll();
        Label2.SetCaption("");
        return;
      }
      if (lngErr != 0) {
        // The component's own text goes to the run log; the test's line says it in words.
        std::string logged = sErrMsg;
        std::replace(logged.begin(), logged.end(), '\r', ' ');
        std::replace(logged.begin(), logged.end(), '\n', ' ');
        WriteLogLine("FDesupValidation", "test " + vb::CStr(counter) + ": " + vb::CStr(lngErr) + " " + logged);
        summary.unknownFluid.push_back(which);
        WriteValidationLine(result, t, out, false, lngErr, "Not rated: " + fluidFault);
        continue;
      }
      // The inlet pressure: saturation at the condensing temperature plus the measured drop.
      vb::Single psat = vb::NotAvailable;
      com::Call(Engine, "CalculateTPref", FieldSingle(t, test::Tc), vb::NotAvailable, vb::Single(0), psat, lngErr,
                sErrMsg);
      if (lngErr != 0 || psat == vb::NotAvailable) {
        if (sErrMsg.empty()) sErrMsg = "No saturation pressure at Tc = " + t[test::Tc];
        summary.noPressure.push_back(which);
        WriteValidationLine(result, t, out, false, lngErr, sErrMsg);
        continue;
      }
      in(D::rPin) = vb::CSng(static_cast<double>(psat) + vb::CDbl(t[test::dprds]) * 100000.0);

      vb::Integer jt = kBalanceJT, jb = kBalanceJB, jr = kBalanceJR;
      vb::Single ro = vb::NotAvailable, cp = vb::NotAvailable, mv = vb::NotAvailable, rm = vb::NotAvailable;
      vb::Single x = 0, y = 0, z = 0;
      vb::Single rti = in(D::rTi), rtu = in(D::rTu), pin = in(D::rPin);
      vb::Long code = static_cast<vb::Long>(in(I::RefCode));
      com::Call(Engine, "BalanceBrineSideDesup", jt, jb, jr, ro, cp, code, in(I::wTi), in(I::wTu), mv, in(I::Q), rti,
                rtu, rm, pin, x, y, z, iSideB, iSideR, lngErr, sErrMsg);
      if (lngErr > 0)
        vb::MsgBox(StopText(lngErr, sErrMsg, "The secondary-fluid balance of test " + RunSummary::List({which})),
                   vb::mb::OKOnly);
      in(I::wMV) = y;
      in(D::rMFR) = z;

      // The rating appends its warnings to the balance's, so that both reach the test's line.
      com::Call(Engine, "MakeRatingDesuperheater", in, check, out, lngErr, sErrMsg);
      if (lngErr > 0) {
        vb::MsgBox(StopText(lngErr, sErrMsg, "The rating of test " + RunSummary::List({which})), vb::mb::OKOnly);
        summary.stopped.push_back(which);
      }
      WriteValidationLine(result, t, out, true, lngErr, sErrMsg);
    }
    closeAll();
    try {
      saveResult();
    } catch (const vb::Error& e) {
      // The tests were rated but their result could not be saved: said as every save of the
      // program says it (the file, why, what to do; the earlier result kept), never as written.
      Label2.SetCaption("");
      ShowFileNotWritten(e, resultPath);
      return;
    }
    vb::MsgBox(summary.Text(resultPath), vb::mb::OKOnly);
    Label2.SetCaption("");
  } catch (const vb::Error& e) {
    // An input file that cannot be read or a result that cannot be written: the result file of
    // that name is left as it was, and the message says what stopped the run.
    closeAll();
    Label2.SetCaption("");
    vb::MsgBox("The validation run stopped: " + e.Description() + kCrLf + "The result file " + resultPath +
                   " was not changed.",
               vb::mb::Critical, "Error");
  }
}

}  // namespace trelm
