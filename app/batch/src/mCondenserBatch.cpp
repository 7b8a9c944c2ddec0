// The condenser catalogue run: the preparation of each model, the rating step on worker threads,
// the ordered merge into the result records, the report.
#include "mCondenserBatch.h"

#include <map>
#include <memory>

#include "db/db.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mCondenser.h"
#include "mCondenser_CheckValues.h"
#include "mCondenser_Selection.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "mRunLog.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/math.h"
#include "vb/msgbox.h"
#include "vb/text.h"
#include "vb/textfile.h"

namespace trelm {

namespace {

namespace in = pelna::CondRatingIn;
namespace chk = pelna::CondRatingCheck;
namespace out = pelna::CondRatingOut;
namespace F = CondBatchField;
namespace H = CondBatchHeader;
using vb::kCrLf;

constexpr vb::Single NA = vb::NotAvailable;
constexpr const char* kWarning = "Warning!";
// The fluid sides of the condenser engine: the refrigerant condenses on the shell side (1), the
// secondary fluid flows in the tubes (2).
constexpr vb::Integer kRefrigerantSide = 1;
constexpr vb::Integer kSecondaryFluidSide = 2;
// The approval pressure is the saturation pressure at the dew temperature, at least at 55 degC.
constexpr vb::Single kLowestApprovalTemperature = 55;
// The matching and the fitting make at most 22 ratings after the first one.
constexpr int kIterations = 22;

}  // namespace

const BatchLayout& CondenserBatchLayout() {
  static const BatchLayout layout{
      6,
      {H::SuphTreated, H::SubcTreated, H::RecalcProperties},
      {{"model", false, false, false, kBatchNameLength},
       {"refrigerant code", true, false},
       {"capacity", true, true},
       {"secondary-fluid inlet temperature", true, false, true},
       {"secondary-fluid outlet temperature", true, true, true},
       {"secondary-fluid velocity", true, true},
       {"secondary-fluid flow", true, true},
       {"catalogue pressure drop", true, false},
       {"vapour inlet temperature", true, false, true},
       {"subcooling", true, false},
       {"dew temperature", true, true, true},
       {"mean condensing temperature", true, true, true},
       {"shell-side fouling factor", true, false},
       {"secondary-fluid code", true, false},
       {"secondary-fluid concentration", true, true},
       {"tube-side fouling factor", true, false}},
      {F::Capacity, F::BrineIn, F::BrineOut, F::Velocity, F::Flow, F::DewTemp, F::MeanTemp, true, F::Subcooling},
      {F::RefCode, F::BrineCode, F::BrineConc, []() -> const std::vector<FluidListEntry>& {
         return ProgramGlobals.CondRefrigerants;
       },
       []() -> const std::vector<FluidListEntry>& { return ProgramGlobals.CondBrines; }, "condenser",
       CondenserSecondaryFluidKnownAt, CondenserRefrigerantKnownAt}};
  return layout;
}

bool CondenserRefrigerantKnownAt(com::ObjectPtr& engine, vb::Long code, vb::Single t) {
  return EngineRefrigerantKnownAt(engine, kRefrigerantSide, code, t);
}

bool CondenserSecondaryFluidKnownAt(com::ObjectPtr& engine, vb::Long code, vb::Single conc, vb::Single t,
                                    bool select) {
  return EngineSecondaryFluidKnownAt(engine, kSecondaryFluidSide, false, code, conc, t, select);
}

// ---- Rating step --------------------------------------------------------------------------------

vb::Single CalculateNewCorrFactorQ(vb::Single target, const com::Array<vb::Single>& o) {
  const double condensingZone = static_cast<double>(o(out::Qcalc)) - o(out::Qsc);
  return vb::CSng((static_cast<double>(target) - o(out::Qsc)) / vb::Div(condensingZone, o(out::InCorrFactorQ)));
}

vb::Single CalculateNewCorrFactorDP(vb::Single target, const com::Array<vb::Single>& o) {
  return vb::CSng(vb::Div(target, vb::Div(o(out::wDPTot), o(out::InCorrFactorDP))));
}

namespace {

void Rate(com::ObjectPtr& engine, com::Array<vb::Single>& i, com::Array<vb::Single>& c, com::Array<vb::Single>& o,
          vb::Long& lngErr, std::string& sErrMsg) {
  com::Call(engine, "MakeRatingNEW", i, c, o, lngErr, sErrMsg);
}

void FillInitialRating(const com::Array<vb::Single>& o, vb::Single targetDP, com::Array<vb::Single>& initial) {
  namespace I = CondInitialRating;
  initial(I::Qcalc) = o(out::Qcalc);
  initial(I::Margin) = o(out::Margin);
  initial(I::wDPTot) = o(out::wDPTot);
  initial(I::DPDeviation) = PercentDeviation(o(out::wDPTot), targetDP);
  initial(I::wTuCalc) = o(out::wTuCalc);
  initial(I::QPerTubeLength) = CalculateBrineFlow_C(o(out::Qcalc), o(out::NTUBES), o(out::LTUBE), o(out::DLTUBE));
  initial(I::rTdewMatch) = o(out::rTdewMatch);
  initial(I::MarginMatch) = o(out::MarginMatch);
}

// Required capacity and flow scaled together until the calculated capacity meets the capacity within
// the tolerance, the tube velocity held below its limit.
void MatchInput(vb::Single tolQ, com::ObjectPtr& engine, com::Array<vb::Single>& i, com::Array<vb::Single>& c,
                com::Array<vb::Single>& o, vb::Long& lngErr, std::string& sErrMsg, std::string& disagreement) {
  for (int n = 0; n < kIterations; ++n) {
    const vb::Single q0 = i(in::Q);
    const vb::Single margin = o(out::Margin);
    if (std::abs(margin) <= tolQ) return;
    const double step = std::abs(margin) >= 1 ? 2.0 : 1.0;
    i(in::Q) = vb::CSng((static_cast<double>(o(out::Qcalc)) - q0) * step + q0);
    const double scale = vb::Div(i(in::Q), q0);
    i(in::wMV) = vb::CSng(scale * i(in::wMV));
    const double v = scale * o(out::wVelTubeMatch);
    if (v > c(chk::Vmax2)) {
      const double limit = 0.9999 * c(chk::Vmax2) / v;
      i(in::Q) = vb::CSng(i(in::Q) * limit);
      i(in::wMV) = vb::CSng(i(in::wMV) * limit);
    }
    Rate(engine, i, c, o, lngErr, sErrMsg);
    if (lngErr > 0) return;
  }
  if (std::abs(o(out::Margin)) > tolQ) disagreement = BatchMatchDisagreement(kIterations, o(out::Margin));
}

// The two factors fitted until the rating reproduces the catalogue capacity and pressure drop.
void FitFactors(vb::Single tolQ, vb::Single tolDP, vb::Single targetDP, com::ObjectPtr& engine,
                com::Array<vb::Single>& i, com::Array<vb::Single>& c, com::Array<vb::Single>& o,
                com::Array<vb::Single>& initial, vb::Long& lngErr, std::string& sErrMsg,
                std::vector<BatchMessage>& messages, std::string& disagreement) {
  const vb::Single q0 = i(in::Q);
  const auto within = [&] {
    return std::abs(o(out::Margin)) <= tolQ && std::abs(PercentDeviation(o(out::wDPTot), targetDP)) <= tolDP;
  };
  FillInitialRating(o, targetDP, initial);
  if (within()) return;
  i(in::CorrFactorQ) = CalculateNewCorrFactorQ(q0, o);
  i(in::CorrFactorDP) = CalculateNewCorrFactorDP(targetDP, o);
  for (int n = 0; n < kIterations; ++n) {
    i(in::FindTdew) = 0;
    Rate(engine, i, c, o, lngErr, sErrMsg);
    if (lngErr != 0) {
      messages.push_back({BatchMessage::Kind::EngineStatus, sErrMsg, kWarning, 0, 0, "", lngErr});
      return;
    }
    if (within()) break;
    if (n == kIterations - 1)
      disagreement = BatchFitDisagreement(kIterations, o(out::Margin), PercentDeviation(o(out::wDPTot), targetDP));
    i(in::CorrFactorQ) = CalculateNewCorrFactorQ(q0, o);
    i(in::CorrFactorDP) = CalculateNewCorrFactorDP(targetDP, o);
  }
  i(in::FindTdew) = 1;
  Rate(engine, i, c, o, lngErr, sErrMsg);
}

}  // namespace

void MakeCalculation(const CondBatchSettings& settings, vb::Single targetDP, com::ObjectPtr& engine,
                     com::Array<vb::Single>& i, com::Array<vb::Single>& c, com::Array<vb::Single>& o,
                     com::Array<vb::Single>& initial, vb::Long& lngErr, std::string& sErrMsg,
                     std::vector<BatchMessage>& messages, std::string* disagreement) {
  std::string why;
  try {
    initial = com::Array<vb::Single>(0, CondInitialRating::kUpper);
    for (int k = 0; k <= CondInitialRating::kUpper; ++k) initial(k) = kBatchNotGiven;
    i(in::FindTdew) = 1;
    Rate(engine, i, c, o, lngErr, sErrMsg);
    if (lngErr > 0) return;
    if (i(in::ReusePhysProp) == 0) i(in::ReusePhysProp) = 1;
    if (settings.Mode == CondBatchMode::Rating) return;
    if (!settings.TolQ || (settings.Mode == CondBatchMode::Fitting && !settings.TolDP))
      vb::Raise(vb::err::TypeMismatch);
    if (settings.Mode == CondBatchMode::MatchInput) MatchInput(*settings.TolQ, engine, i, c, o, lngErr, sErrMsg, why);
    else
      FitFactors(*settings.TolQ, *settings.TolDP, targetDP, engine, i, c, o, initial, lngErr, sErrMsg, messages, why);
  } catch (const vb::Error& e) {
    messages.push_back(BatchErrorMessage(e.Number(), e.Description(), "MakeCalculation"));
  }
  if (disagreement) *disagreement = why;
}

// ---- The run ------------------------------------------------------------------------------------

namespace {

// The model's method flags and geometry from its row.
void AssignModelData(db::Recordset& records, com::Array<vb::Single>& i, vb::Long& lngErr, std::string& sErrMsg) {
  lngErr = 0;
  try {
    constexpr std::pair<int, const char*> kMethodFlags[] = {{in::FlagDPI, "FlagDPI"},
                                                            {in::FlagDPE, "FlagDPE"},
                                                            {in::FlagALFAI, "FlagALFAI"},
                                                            {in::FlagALFAE, "FlagALFAE"},
                                                            {in::FlagBell, "FlagBell"}};
    for (const auto& [slot, field] : kMethodFlags) i(slot) = records.Field(field).ToSingle();
    AssignGeometricInputData_C(records, i, lngErr, sErrMsg);
  } catch (const vb::Error& e) {
    lngErr = e.Number();
    sErrMsg = e.Description();
    ShowBatchError(lngErr, sErrMsg, "AssignInputData");
  }
}

// A model ready for its rating step, and what the step gives back.
struct RatingJob : BatchModelJob {
  com::Array<vb::Single> In{0, kCondRatingInUpper};
  com::Array<vb::Single> Check{0, kCondRatingCheckUpper};
  vb::Single TargetDP = 0;
  vb::Long RefCode = 0;
  vb::Long BrineCode = 0;
  vb::Single BrineConc = NA;
  com::Array<vb::Single> Out{0, kCondRatingOutUpper};  // the last rating
  const CondBatchSettings* Settings = nullptr;
  const void* Run = nullptr;  // the run the job belongs to
  const std::string* Cfg = nullptr;
  // What the worker's share of the preparation needs: the model's row among the run's rows (none:
  // the preparation read the row itself) and the correction factors the preparation chose, which
  // replace the neutral factors of the geometry.
  const db::Recordset* Rows = nullptr;
  long RowIndex = 0;
  std::pair<vb::Single, vb::Single> Factors{1.0f, 1.0f};

  void SaveRecord(ModelResults& results, vb::Integer index) override {
    std::string codes = sErrMsg;
    RemoveDuplicateCodes(codes);
    SaveResult_C(*Cfg, Record, index, Out, lngErr, codes, results);
  }

  void ReleaseRating() override {
    In = com::Array<vb::Single>();
    Check = com::Array<vb::Single>();
    Out = com::Array<vb::Single>();
  }

 protected:
  bool PrepareOnWorker() override {
    if (!Rows) return true;
    Record = Rows->RowAt(RowIndex);
    vb::Long err = 0;
    std::string text;
    AssignModelData(Record, In, err, text);
    if (err > 0) return false;
    In(in::CorrFactorQ) = Factors.first;
    In(in::CorrFactorDP) = Factors.second;
    return true;
  }
  // Rates the prepared model with an engine of the calling thread, the model's fluids selected
  // first unless the worker's record shows them selected already.
  void Rate(com::ObjectPtr& engine, BatchFluidSelection* selected) override {
    if (RatingBlocked(Out)) return;
    if (SelectBatchFluids(engine, {Run, RefCode, BrineCode, BrineConc}, kRefrigerantSide, kSecondaryFluidSide,
                          selected, lngErr, sErrMsg))
      MakeCalculation(*Settings, TargetDP, engine, In, Check, Out, Initial, lngErr, sErrMsg, Messages, &Disagreement);
  }
};

}  // namespace

namespace {

// A record's line of the result file, from the record and its own input line.
std::string ResultLine(const ModelResult& r, const std::string& inputLine);

// The check values of a model for a line's duty: the program's condenser check values with the
// velocity range of the model's tube and the design limits of the version its series needs for the
// line's vapour inlet temperature and approval pressure. Kept by what decides them, so that every
// line gets the limits of its own duty whatever lines came before it, and the database is read
// once for each.
struct SeriesLimits {
  com::Array<vb::Single> Check{0, kCondRatingCheckUpper};
  std::string Version;
};
struct VelocityRangeKey {
  std::string Series, Cfg;
  vb::Integer TubeId = 0;
  auto operator<=>(const VelocityRangeKey&) const = default;
};
struct SeriesLimitsKey {
  VelocityRangeKey Tube;
  vb::Single VapourIn = 0, RefPressure = 0;
  auto operator<=>(const SeriesLimitsKey&) const = default;
};

class CondenserBatch {
 public:
  CondenserBatch(const std::vector<std::string>& lines, const CondBatchSettings& settings, com::ObjectPtr& engine,
                 BatchRatingPool* pool, const CondBatchEvents& events)
      : lines_(lines),
        settings_(settings),
        engine_(engine),
        pool_(pool),
        events_(events),
        queue_(
            engine, pool, [this](BatchJob& job) { static_cast<RatingJob&>(job).MergeInto(run_, events_); },
            events.MergedBatch, events.Waiting) {}

  CondBatchRun Execute();

 private:
  const std::vector<std::string>& lines_;
  const CondBatchSettings& settings_;
  com::ObjectPtr& engine_;
  BatchRatingPool* pool_;
  const CondBatchEvents& events_;
  CondBatchRun run_;
  // The message texts of the run (the message table cannot change while it runs).
  const MessageTextMemo messageTexts_;
  com::Array<vb::Single> baseCheck_{0, kCondRatingCheckUpper};  // the program's check values
  std::map<VelocityRangeKey, com::Array<vb::Single>> velocityRanges_;
  std::map<SeriesLimitsKey, SeriesLimits> limits_;
  CorrectiveFactorRows factors_;
  std::string series_, cfg_, tubeMaterial_;
  // What a line gives every model it rates: its dew temperature and the refrigerant's reference
  // pressure, with the messages their calculation raised (shown again for every model, in place).
  struct LineData {
    int Line = -1;
    vb::Single Tdew = 0, RefPressure = 0;
    std::string RefPressureBlocked;  // the check that refused the approval pressure (empty: none)
    std::vector<BatchMessage> TdewMessages, PressureMessages;
    // The secondary-fluid balance of a line that gives no velocity: the same for each of its models.
    BatchLineBalance Nominal;
  };
  LineData lineData_;
  const BatchLineFormat lineFormat_ = BatchLineWriter(lines_, ResultLine);
  // The secondary fluid the calling thread's engine has selected in this run.
  std::optional<std::pair<vb::Long, vb::Single>> brineSelected_;
  // The jobs of the run, declared last: destroyed first, they are joined or cancelled while all
  // they point to (the run's texts, settings, lines and result writer) still lives.
  BatchJobQueue queue_;

  std::string Header(int line) const { return BatchField(lines_[line], 1).value_or(""); }
  vb::Single Number(int line, int field) const { return BatchNumber(lines_[line], field); }

  // Returns False when the run stops; the job's messages then hold why.
  bool Prepare(RatingJob& job, db::Recordset& records);
  vb::Single GetTdew(int line, vb::Long& lngErr, std::string& sErrMsg);
  void AssignLineData(int line, com::Array<vb::Single>& i, vb::Long& lngErr, std::string& sErrMsg);
  bool LineGivesVelocity(int line) const;
  void CalculateNominalData(int line, com::Array<vb::Single>& i, vb::Long& lngErr, std::string& sErrMsg);
  vb::Single GetAppPresRef(vb::Long code, vb::Single t, vb::Single x, vb::Long& lngErr, std::string& sErrMsg);
  void SetRefrigerant(vb::Long code, vb::Single& conc, vb::Long& lngErr, std::string& sErrMsg);
  void ApplySeriesLimits(db::Recordset& records, int line, vb::Single refPressure, RatingJob& job);

};

vb::Single GetPresRefTemperature(vb::Single tdew) { return tdew > kLowestApprovalTemperature ? tdew : kLowestApprovalTemperature; }

vb::Single CondenserBatch::GetTdew(int line, vb::Long& lngErr, std::string& sErrMsg) {
  try {
    vb::Long code = vb::CLng(Number(line, F::RefCode));
    vb::Single none = NA;
    vb::Integer side = kRefrigerantSide;
    com::Call(engine_, "SetFluid_CAS", code, none, side, lngErr, sErrMsg);
    if (ReportEngineError(lngErr, sErrMsg, true)) return 0;
    const vb::Single mean = Number(line, F::MeanTemp);
    if (IsNotGivenRounded(mean)) return Number(line, F::DewTemp);
    return SearchBatchTdew(
        line, mean, "mean condensing temperature",
        [&](vb::Single t, vb::Single& tm) {
          vb::Single pcond = NA, tb = 0;
          com::Call(engine_, "CalculateMeanCondensingTemperature", t, pcond, tm, tb, lngErr, sErrMsg);
          return !ReportEngineError(lngErr, sErrMsg, true);
        },
        lngErr, sErrMsg);
  } catch (const vb::Error& e) {
    ShowBatchError(e.Number(), e.Description(), "GetTdew");
  }
  return 0;
}

// A line that gives a velocity needs each model's tubes for its flow; a field that is no number
// gives none here (the balance then says what is wrong).
bool CondenserBatch::LineGivesVelocity(int line) const {
  const std::optional<std::string> field = BatchField(lines_[line], F::Velocity);
  const std::optional<double> v = field ? ParseBatchNumber(*field) : std::nullopt;
  return v && !IsNotGivenExact(vb::CSng(*v));
}

void CondenserBatch::AssignLineData(int line, com::Array<vb::Single>& i, vb::Long& lngErr, std::string& sErrMsg) {
  lngErr = 0;
  try {
    i(in::BrineCode) = Number(line, F::BrineCode);
    const vb::Single conc = Number(line, F::BrineConc);
    i(in::BrineConc) = conc == kBatchNotGiven ? NA : conc;
    for (int k = in::UserFluidCp; k <= in::UserFluidFreezing; ++k) i(k) = NA;
    i(in::RefCode) = Number(line, F::RefCode);
    i(in::wTi) = Number(line, F::BrineIn);
    i(in::FoulingInt) = Number(line, F::BrineFouling);
    i(in::rDTsubc) = Number(line, F::Subcooling);
    i(in::FoulingExt) = Number(line, F::RefFouling);
    i(in::FlowArrangement) = 1;  // counter-current
  } catch (const vb::Error& e) {
    lngErr = e.Number();
    sErrMsg = e.Description();
    ShowBatchError(lngErr, sErrMsg, "AssignInputData");
  }
}

void CondenserBatch::CalculateNominalData(int line, com::Array<vb::Single>& i, vb::Long& lngErr,
                                          std::string& sErrMsg) {
  lngErr = 0;
  try {
    const vb::Single capacity = Number(line, F::Capacity), outlet = Number(line, F::BrineOut),
                     velocity = Number(line, F::Velocity);
    const auto flowFromFile = [&] {
      return vb::CSng(vb::Round(Number(line, F::Flow), 3) / 3600.0);
    };
    const auto flowFromVelocity = [&] {
      return FlowFromVelocity(velocity, i(in::DIbase), i(in::NTUBES), i(in::NPASSES));
    };
    vb::Integer balanceCase = 0;
    vb::Single q = NA, tu = NA, flow = NA;
    if (!IsNotGivenExact(capacity)) {
      q = vb::CSng(static_cast<double>(capacity) * 1000.0);
      if (!IsNotGivenExact(outlet)) {
        balanceCase = 3;
        tu = outlet;
      } else {
        balanceCase = 2;
        flow = IsNotGivenExact(velocity) ? flowFromFile() : flowFromVelocity();
      }
    } else {
      balanceCase = 4;
      tu = outlet;
      flow = IsNotGivenExact(velocity) ? flowFromFile() : flowFromVelocity();
    }
    vb::Long brineCode = vb::CLng(i(in::BrineCode));
    vb::Single conc = i(in::BrineConc);
    vb::Integer side = kSecondaryFluidSide;
    // Selecting the fluid the engine has selected already gives the same state: the models of a
    // line select it once.
    const std::pair<vb::Long, vb::Single> brine{brineCode, conc};
    if (brineSelected_ != brine) {
      brineSelected_.reset();
      com::Call(engine_, "SetFluid_CAS", brineCode, conc, side, lngErr, sErrMsg);
      if (ReportEngineError(lngErr, sErrMsg, true)) return;
      brineSelected_ = brine;
    }
    vb::Single ro = NA, cp = NA, ti = i(in::wTi);
    const double found = com::Call(engine_, "BalanceBrineSide", balanceCase, ro, cp, brineCode, ti, tu, flow, q, side,
                                   lngErr, sErrMsg)
                             .ToDouble();
    // A balance beyond the fluid's property data is the engine's check: it blocks the models it
    // stands for (the caller's part); any other failure stops the run with its reason.
    if (lngErr == kWarningListError) return;
    if (ReportEngineError(lngErr, sErrMsg, true)) return;
    if (balanceCase == 3) flow = vb::CSng(found);
    else if (balanceCase == 2) tu = vb::CSng(vb::Round(found, 2));
    else q = vb::CSng(found);
    i(in::Q) = q;
    i(in::wTu) = tu;
    i(in::wMV) = flow;
  } catch (const vb::Error& e) {
    ShowBatchError(e.Number(), e.Description(), "CalculateNominalData");
  }
}

void CondenserBatch::SetRefrigerant(vb::Long code, vb::Single& conc, vb::Long& lngErr, std::string& sErrMsg) {
  conc = NA;
  WriteLogLine("SetRefrigerant", "Code=" + vb::CStr(code) + "_Conc=" + vb::CStr(conc));
  vb::Integer side = kRefrigerantSide;
  com::Call(engine_, "SetFluid_CAS", code, conc, side, lngErr, sErrMsg);
}

vb::Single CondenserBatch::GetAppPresRef(vb::Long code, vb::Single t, vb::Single x, vb::Long& lngErr,
                                         std::string& sErrMsg) {
  vb::Single result = NA, conc = NA;
  SetRefrigerant(code, conc, lngErr, sErrMsg);
  if (ReportEngineError(lngErr, sErrMsg, true)) return result;
  vb::Single value = NA, p = NA;
  com::Call(engine_, "CalculateTPref", t, p, x, value, lngErr, sErrMsg);
  if (lngErr == kWarningListError) return result;  // a check's refusal: the model's result tells it
  if (!ReportEngineError(lngErr, sErrMsg, true)) result = value;
  return result;
}

// Each model starts from the limits of its tube and of its line's duty (SeriesLimits). The large-shell
// rule applies to the model alone: a shell the series builds without a high-pressure version is
// rated at the standard version's pressure limit when the duty needs the high-pressure version.
void CondenserBatch::ApplySeriesLimits(db::Recordset& records, int line, vb::Single refPressure, RatingJob& job) {
  const std::string recSeries = records.Field("Series").ToString();
  const VelocityRangeKey tube{recSeries, records.Field("CFG").ToString(),
                              vb::CInt(records.Field("ID_TUBE").ToDouble())};
  const SeriesLimitsKey key{tube, Number(line, F::VapourIn), refPressure};
  auto limits = limits_.find(key);
  if (limits == limits_.end()) {
    auto range = velocityRanges_.find(tube);
    if (range == velocityRanges_.end()) {
      com::Array<vb::Single> check = baseCheck_;
      AssignVelocityRange_C(check, tube.TubeId, tube.Cfg, tubeMaterial_);
      range = velocityRanges_.emplace(tube, std::move(check)).first;
    }
    SeriesLimits l{range->second, ""};
    std::string message;
    GetSeriesVersion_C(l.Check, series_, key.VapourIn, key.RefPressure, l.Version, message);
    limits = limits_.emplace(key, std::move(l)).first;
  }
  job.Check = limits->second.Check;
  if (limits->second.Version == kVersionHighPressure &&
      ShellWithoutHighPressureVersion_C(recSeries, records.Field("DEXT").ToSingle()))
    job.Check(chk::Pmax) = kStandardMaximumPressure_C;
  ConvertFlowPerHour_C(job.Check(chk::WMAX), records.Field("WMAX").ToSingle());
}

bool CondenserBatch::Prepare(RatingJob& job, db::Recordset& records) {
  const BatchCaptureScope capture(job.Messages);
  vb::Long lngErr = 0;
  std::string sErrMsg;
  const int line = job.Line;
  com::Array<vb::Single>& i = job.In;
  for (int k = 0; k <= kCondRatingInUpper; ++k) i(k) = NA;
  i(in::ReusePhysProp) = BatchNumber(lines_[H::RecalcProperties], 1) == 1 ? -1.0f : 0.0f;
  i(in::SuphTreated) = BatchNumber(lines_[H::SuphTreated], 1);
  i(in::SubcTreated) = BatchNumber(lines_[H::SubcTreated], 1);
  const bool lineKnown = lineData_.Line == line;
  if (!lineKnown) {
    lineData_ = LineData{};
    const size_t before = job.Messages.size();
    lineData_.Tdew = GetTdew(line, lngErr, sErrMsg);
    if (lngErr > 0) return false;
    lineData_.TdewMessages.assign(job.Messages.begin() + static_cast<std::ptrdiff_t>(before), job.Messages.end());
  } else {
    job.Messages.insert(job.Messages.end(), lineData_.TdewMessages.begin(), lineData_.TdewMessages.end());
  }
  const vb::Single tdew = lineData_.Tdew;
  i(in::rTdew) = vb::CSng(vb::Round(tdew, 2));
  i(in::rDTsuph) = vb::CSng(static_cast<double>(Number(line, F::VapourIn)) - tdew);
  AssignLineData(line, i, lngErr, sErrMsg);
  if (lngErr > 0) return false;
  // The model's flags and geometry come next, from its row: the thread that rates the model reads
  // them (PrepareOnWorker), and their messages go in here. The flow from a velocity needs the
  // model's tubes here; a row whose tubes cannot be read is read here whole, to say why.
  const bool velocity = LineGivesVelocity(line);
  bool rowOnWorker = true;
  if (velocity) {
    try {
      i(in::DIbase) = records.Field("DIbase").ToSingle();
      i(in::NTUBES) = records.Field("NTUBES").ToSingle();
      i(in::NPASSES) = records.Field("NPASSES").ToSingle();
    } catch (const vb::Error&) {
      rowOnWorker = false;
    }
  }
  if (rowOnWorker) {
    job.WorkerMessagesAt = job.Messages.size();
    job.Rows = &records;
    job.RowIndex = records.Position();
    // The geometry's neutral factors stand until the correction factors replace them.
    i(in::CorrFactorQ) = 1;
    i(in::CorrFactorDP) = 1;
  } else {
    AssignModelData(records, i, lngErr, sErrMsg);
    if (lngErr > 0) return false;
  }
  // A balance the engine blocks (its outlet beyond the secondary fluid's property data) blocks the
  // model with that check: with a velocity each model's own, as its tubes give its flow.
  std::string balanceBlocked;
  if (velocity) {
    CalculateNominalData(line, i, lngErr, sErrMsg);
    if (lngErr == kWarningListError) balanceBlocked = sErrMsg;
    else if (lngErr > 0) return false;
  } else {
    // Without a velocity the balance needs the line's values only: the line's models share it.
    if (!BatchBalanceOnce(lineData_.Nominal, job.Messages, i(in::Q), i(in::wTu), i(in::wMV), [&] {
          CalculateNominalData(line, i, lngErr, sErrMsg);
          if (lngErr == kWarningListError) lineData_.Nominal.Blocked = sErrMsg;
          return lngErr <= 0 || lngErr == kWarningListError;
        }))
      return false;
    balanceBlocked = lineData_.Nominal.Blocked;
  }
  lngErr = 0;
  sErrMsg.clear();
  if (settings_.Mode != CondBatchMode::Fitting) {
    vb::Single corrDP = records.Field("CorrDP").ToSingle(), commCorrDP = records.Field("CommCorrDP").ToSingle();
    AssignCorrectiveFactors_C(records.Field("Series").ToString(), records.Field("Model").ToString(),
                              records.Field("TubeMaterial").ToString(), corrDP, commCorrDP, cfg_,
                              vb::CLng(i(in::RefCode)), i(in::CorrFactorQ), i(in::CorrFactorDP),
                              CorrectionChoice::Customer, -1, &factors_);
  } else {
    i(in::CorrFactorQ) = 1;
    i(in::CorrFactorDP) = 1;
  }
  GetPassFactors_C(series_, cfg_, i(in::rDTsubc), i(in::wTi), i(in::SeriesFactor1), i(in::SeriesFactor2));
  const vb::Long refCode = vb::CLng(Number(line, F::RefCode));
  if (!lineKnown) {
    const size_t before = job.Messages.size();
    lineData_.RefPressure = GetAppPresRef(refCode, GetPresRefTemperature(tdew), 1.0f, lngErr, sErrMsg);
    if (lngErr == kWarningListError) lineData_.RefPressureBlocked = sErrMsg;
    else if (lngErr != 0) return false;
    lineData_.PressureMessages.assign(job.Messages.begin() + static_cast<std::ptrdiff_t>(before), job.Messages.end());
    lineData_.Line = line;  // both values known: the line's next models reuse them
  } else {
    job.Messages.insert(job.Messages.end(), lineData_.PressureMessages.begin(), lineData_.PressureMessages.end());
  }
  const vb::Single refPressure = lineData_.RefPressure;
  // Without an approval pressure (a dew temperature above the refrigerant's limit) no version of
  // the series can be chosen: the model is blocked by the check that refused the pressure.
  if (lineData_.RefPressureBlocked.empty()) ApplySeriesLimits(records, line, refPressure, job);
  else job.Check = baseCheck_;
  job.BlockedBy = !lineData_.RefPressureBlocked.empty() ? lineData_.RefPressureBlocked : balanceBlocked;
  job.TargetDP = vb::CSng(static_cast<double>(Number(line, F::CatalogueDP)) * 100000.0);
  job.RefCode = refCode;
  job.BrineCode = vb::CLng(i(in::BrineCode));
  job.BrineConc = i(in::BrineConc);
  job.Factors = {i(in::CorrFactorQ), i(in::CorrFactorDP)};
  if (!job.Rows) job.Record = records.CurrentRow();
  job.Model = records.Field("Model").ToString();
  job.Settings = &settings_;
  job.Run = this;
  job.Cfg = &cfg_;
  job.Format = &lineFormat_;
  return true;
}

CondBatchRun CondenserBatch::Execute() {
  try {
    StandByBatchRatingPool(pool_);  // the workers wait awake while the run reads the database
    series_ = Header(H::Series);
    cfg_ = Header(H::Configuration);
    tubeMaterial_ = Header(H::TubeMaterial);
    CopyCheckValues_C(baseCheck_);
    const BatchLineSteps steps{
        "GetModelData_C\x1f" + series_ + "\x1f" + cfg_ + "\x1f" + tubeMaterial_,
        [&](const std::string& model, db::Recordset& r) { GetModelData_C(series_, model, cfg_, tubeMaterial_, r); },
        [] { return std::make_unique<RatingJob>(); },
        [this](BatchModelJob& job, db::Recordset& records) { return Prepare(static_cast<RatingJob&>(job), records); },
        [this](int line, const std::string& modelField) {
          return "Line " + std::to_string(line + 1) + ": no model of the series " + series_ + " (" + cfg_ + ", " +
                 tubeMaterial_ + ") matches " + QuotedBatchField(modelField);
        }};
    RateBatchLines(lines_, steps, pool_ ? &messageTexts_ : nullptr, queue_, run_);
  } catch (const vb::Error& e) {
    StopBatchRun(queue_, run_, e);
  }
  return std::move(run_);
}

}  // namespace

// ---- Result file --------------------------------------------------------------------------------

namespace {

// Field 79 stays empty: every message adds "," and its text after the closing "," of field 78.
using CaseLine = BatchResultLine;

std::string ResultLine(const ModelResult& r, const std::string& inputLine) {
  const com::Array<vb::Single>& o = r.Out;
  const vb::Single catalogueDP = BatchNumber(inputLine, F::CatalogueDP);
  const auto I = [&](int slot) { return BatchInitialValue(r, slot); };
  const auto echo = [&](vb::Single v, int field) { return EchoedInput(v, inputLine, field); };
  // The dew temperature the line gives is the one rated only when it gives no mean temperature.
  const bool dewGiven = IsNotGivenRounded(BatchNumber(inputLine, F::MeanTemp));
  namespace C = CondInitialRating;
  CaseLine l;
  // 1 to 17: the inputs as the rating took them (the duty completed by the balance), and the outcome.
  l.Text(r.Model);
  l.Plain(echo(o(out::RefCode), F::RefCode));
  l.Pattern(echo(Scaled(o(out::Q), 0.001), F::Capacity), "0.00");
  l.Pattern(echo(o(out::wTi), F::BrineIn), "0.00");
  l.Pattern(o(out::wTuCalcMatch), "0.00");
  l.Pattern(o(out::wVelTubeMatch), "0.00");
  l.Pattern(echo(Scaled(o(out::wMV), 3600), F::Flow), "0.00");
  l.Pattern(catalogueDP, "0.000");
  l.Pattern(echo(o(out::Res43), F::VapourIn), "0.00");
  l.Pattern(echo(o(out::rDTsubc), F::Subcooling), "0.00");
  l.Pattern(dewGiven ? echo(o(out::rTdew), F::DewTemp) : o(out::rTdew), "0.00");
  l.Pattern(echo(MeanOf(o(out::rTdew), o(out::Res46)), F::MeanTemp), "0.00");
  l.Pattern(echo(o(out::InFoulingExt), F::RefFouling), "0.000000");
  l.Plain(echo(o(out::BrineCode), F::BrineCode));
  l.Pattern(echo(o(out::BrineConc), F::BrineConc), "0");
  l.Pattern(echo(o(out::InFoulingInt), F::BrineFouling), "0.000000");
  l.Plain(r.ErrLevel);
  // 18 to 38: the last rating, block A and block B.
  l.Pattern(Scaled(o(out::Qcalc), 0.001), "0.00");
  l.Pattern(o(out::rTdewMatch), "0.00");
  l.Pattern(MeanOf(o(out::rTdewMatch), o(out::Res46Match)), "0.00");
  l.Pattern(o(out::Sext), "0.00");
  l.Pattern(o(out::Res43Match), "0.00");
  l.Pattern(o(out::rPcondMatch), "0");
  l.Pattern(o(out::Res46Match), "0.00");
  l.Pattern(o(out::Res47Match), "0");
  l.Pattern(o(out::Res48Match), "0.00");
  l.Pattern(o(out::rMFRMatch), "0.0000");
  l.Pattern(o(out::wVelTubeMatch), "0.00");
  l.Pattern(o(out::wVelNozzleInMatch), "0.00");
  l.Pattern(o(out::wVelNozzleOutMatch), "0.00");
  l.Pattern(Scaled(o(out::wDPTotMatch), 0.001), "0.00");
  l.Pattern(Scaled(o(out::rDPTotMatch), 0.001), "0.00");
  l.Pattern(o(out::rVelNozzleInMatch), "0.00");
  l.Pattern(o(out::rVelNozzleOutMatch), "0.00");
  l.Pattern(o(out::rAlfaSc), "0.0");
  l.Pattern(o(out::wAlfaSc), "0.0");
  l.Pattern(o(out::rAlfa), "0.0");
  l.Pattern(o(out::wAlfa), "0.0");
  // 39 to 46: the first rating, before any factor was changed.
  l.Pattern(Scaled(I(C::Qcalc), 0.001), "0.00");
  l.Pattern(I(C::Margin), "0.00");
  l.Pattern(ScaledDouble(I(C::wDPTot), 1e-5), "0.000");
  l.Pattern(I(C::DPDeviation), "0.00");
  l.Pattern(I(C::wTuCalc), "0.00");
  l.Pattern(Scaled(I(C::QPerTubeLength), 0.001), "0.00");
  l.Pattern(I(C::rTdewMatch), "0.00");
  l.Pattern(I(C::MarginMatch), "0.00");
  // 47 to 56: the factors and the result against the catalogue.
  l.Pattern(o(out::Sext), "0.00");
  l.Pattern(o(out::InCorrFactorQ), "0.0000");
  l.Pattern(o(out::InCorrFactorDP), "0.0000");
  l.Pattern(Scaled(o(out::Qcalc), 0.001), "0.00");
  l.Pattern(o(out::Margin), "0.00");
  l.Pattern(ScaledDouble(o(out::wDPTot), 1e-5), "0.000");
  l.Computed(
      [&] {
        if (o(out::wDPTot) == NA) return NA;
        return vb::CSng(vb::Div((static_cast<double>(vb::CSng(o(out::wDPTot) / 100000.0)) - catalogueDP) * 100.0,
                                catalogueDP));
      },
      "0.00");
  l.Pattern(o(out::rTdewMatch), "0.00");
  l.Pattern(o(out::MarginMatch), "0.00");
  l.Computed(
      [&] {
        return Scaled(BatchCapacityPerTubeLength(o(out::Qcalc), o(out::NTUBES), o(out::LTUBE), o(out::DLTUBE)), 0.001);
      },
      "0.00");
  // 57 to 67: coefficients, temperature difference and the condensate.
  for (int slot : {out::wAlfa, out::rAlfa, out::Kcond, out::K, out::wAlfaMatch, out::rAlfaMatch, out::KcondMatch,
                   out::KMatch})
    l.Pattern(o(slot), "0");
  l.Pattern(o(out::DTMLMatch), "0.0000");
  l.Pattern(o(out::HLiquidMatch), "0.0000");
  l.Pattern(o(out::NTfloodedMatch), "0");
  // 68 to 78: the model's connections, volumes and sizes.
  l.Text(r.Conn.BrineIn.Text);
  l.Text(r.Conn.BrineOut.Text);
  l.Text(r.Conn.RefIn.Text);
  l.Text(r.Conn.RefOut.Text);
  l.Pattern(r.VolumeR, "0.00#");
  l.Pattern(r.ReserveR, "0.00#");
  l.Pattern(r.VolumeB, "0.00#");
  l.Plain(Scaled(r.DEXT, 1000));
  l.Plain(o(out::NTUBES));
  l.Plain(Scaled(o(out::LTUBE), 1000));
  l.Plain(Scaled(o(out::DLTUBE), 1000));
  return l.Finish(r.Messages, true);
}

}  // namespace

std::vector<std::string> CondenserBatchResultLines(const std::vector<std::string>& inputLines,
                                                   const CondBatchRun& run, const std::string& tolQText,
                                                   const std::string& tolDPText, BatchRatingPool* pool) {
  const BatchDecimalPoint point;
  // Each result is paired with the line that produced it.
  std::vector<std::string> cases = BatchResultLines(run, BatchLineWriter(inputLines, ResultLine), pool);
  return BatchResultFrame(inputLines, std::move(cases), tolQText, tolDPText);
}

void WriteCondenserBatchResult(const std::filesystem::path& path, const std::vector<std::string>& resultLines) {
  WriteBatchResult(path, resultLines);
}

std::string CondenserBatchReport(const CondBatchRun& run) {
  return BatchReport(run, kBatchWarningLead);
}

CondBatchRun RunCondenserBatch(const std::vector<std::string>& lines, const CondBatchSettings& settings,
                               com::ObjectPtr& engine, BatchRatingPool* pool, const CondBatchEvents& events) {
  return CondenserBatch(lines, settings, engine, pool, events).Execute();
}

}  // namespace trelm
