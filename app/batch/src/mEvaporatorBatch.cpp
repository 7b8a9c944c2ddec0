// The evaporator catalogue run: the preparation of each model, the rating step (rating, matching
// or fitting with the application's driver), the ordered merge into the result records, the result
// file's 73 fields and its trailer, the report.
#include "mEvaporatorBatch.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "db/db.h"
#include "forms/controls.h"
#include "mCondenser.h"
#include "mDatabase_Corrections.h"
#include "mEvaporator.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/math.h"
#include "vb/text.h"

namespace trelm {

namespace {

namespace in = morvi::EvapRatingIn;
namespace chk = morvi::EvapRatingCheck;
namespace out = morvi::EvapRatingOut;
namespace F = EvapBatchField;
namespace H = EvapBatchHeader;
namespace I = EvapInitialRating;
using vb::kCrLf;

constexpr vb::Single NA = vb::NotAvailable;
// The fluid sides of the evaporator engine: the refrigerant in the tubes (2), the secondary fluid
// on the shell side (1).
constexpr vb::Integer kRefrigerantSide = 2;
constexpr vb::Integer kSecondaryFluidSide = 1;
// The matching rates at most 22 times after the first rating and stops within 0.05 % of the duty;
// the fitting at most 32 times, then once more with the last factors.
constexpr int kMatchPasses = 22;
constexpr vb::Single kMatchTolerance = 0.05f;
constexpr int kFitPasses = 32;
// The hole diameter of the baffles of the carbon-steel-tube models ("CS"), m.
constexpr vb::Single kCarbonSteelHole = 0.0102f;
// The lowest vapour velocity of the QN series, m/s.
constexpr vb::Single kQNMinVapVel = 6.0f;

}  // namespace

const BatchLayout& EvaporatorBatchLayout(bool evaporator) {
  static const BatchLayout layout{
      4,
      {H::RecalcProperties},
      {{"model", false, false, false, kBatchNameLength},
       {"refrigerant code", true, false},
       {"capacity", true, true},
       {"secondary-fluid inlet temperature", true, false, true},
       {"secondary-fluid outlet temperature", true, true, true},
       {"not read", false, false},
       {"secondary-fluid flow", true, true},
       {"catalogue pressure drop", true, false},
       {"condensing dew temperature of the liquid", true, false, true},
       {"subcooling", true, false},
       {"dew temperature", true, true, true},
       {"mean refrigerant temperature", true, true, true},
       {"superheat", true, false},
       {"tube-side fouling factor", true, false},
       {"secondary-fluid code", true, false},
       {"secondary-fluid concentration", true, true},
       {"shell-side fouling factor", true, false}},
      {F::Capacity, F::BrineIn, F::BrineOut, -1, F::Flow, F::DewTemp, F::MeanTemp, false, F::Subcooling,
       F::CondOrVapourIn},
      {F::RefCode, F::BrineCode, F::BrineConc, []() -> const std::vector<FluidListEntry>& {
         return ProgramGlobals.EvapRefrigerants;
       },
       []() -> const std::vector<FluidListEntry>& { return ProgramGlobals.EvapBrines; }, "evaporator",
       EvaporatorSecondaryFluidKnownAt, EvaporatorRefrigerantKnownAt}};
  // The same shells as heat-pump condensers: the vapour's inlet temperature in field 8, no superheat
  // read, the secondary fluid heated.
  static const BatchLayout heatPump = [] {
    BatchLayout l = layout;
    l.Columns[F::CondOrVapourIn] = {"vapour inlet temperature", true, false, true};
    l.Columns[F::Superheat] = {"not read", false, false};
    l.Duty.BrineHeated = true;
    l.Duty.LiquidDewTemp = -1;  // the liquid leaves the condensing refrigerant
    l.Fluids.Application = "heat-pump";
    return l;
  }();
  return evaporator ? layout : heatPump;
}

bool EvaporatorRefrigerantKnownAt(com::ObjectPtr& engine, vb::Long code, vb::Single t) {
  return EngineRefrigerantKnownAt(engine, kRefrigerantSide, code, t);
}

bool EvaporatorSecondaryFluidKnownAt(com::ObjectPtr& engine, vb::Long code, vb::Single conc, vb::Single t,
                                     bool select) {
  return EngineSecondaryFluidKnownAt(engine, kSecondaryFluidSide, true, code, conc, t, select);
}

bool EvapBatchSettings::Ticked(int item) const {
  if (!Exclusions || item < 0 || item >= Exclusions->ListCount()) return false;
  if (!Evaporator && item >= EvapExclusion::XiCorrR134a) return false;
  return Exclusions->Selected(static_cast<vb::Integer>(item));
}

// ---- Rating step --------------------------------------------------------------------------------

namespace evapbatch {

vb::Single CalculateNewCorrFactorQ(bool, vb::Single targetDuty, const com::Array<vb::Single>& o) {
  const double zone = static_cast<double>(o(out::QCalc)) - o(out::Res14);
  return vb::CSng(o(out::CorrFactor) * vb::Div(static_cast<double>(targetDuty) - o(out::Res14), zone));
}

vb::Single CalculateNewCorrFactorDP(vb::Single targetDP, const com::Array<vb::Single>& o) {
  return vb::CSng(vb::Div(static_cast<double>(targetDP) * o(out::CorrDPBRINE), o(out::wDP)));
}

bool CheckSeriesVSTMin(const std::string& series, vb::Single& minVapVel) {
  if (vb::UCase(series) == "QN") minVapVel = kQNMinVapVel;
  return true;
}

namespace {

// One rating with the application's driver.
void Rate(bool evaporator, com::ObjectPtr& engine, com::Array<vb::Single>& i, com::Array<vb::Single>& c,
          com::Array<vb::Single>& o, vb::Long& lngErr, std::string& sErrMsg) {
  com::Call(engine, evaporator ? "MakeEvapRatingNEW" : "MakeCondRatingNEW", i, c, o, lngErr, sErrMsg);
}

void FillInitialRating(const com::Array<vb::Single>& o, vb::Single targetDP, com::Array<vb::Single>& initial) {
  initial(I::Qcalc) = o(out::QCalc);
  initial(I::Margin) = o(out::Res63);
  initial(I::wDP) = o(out::wDP);
  initial(I::DPDeviation) = PercentDeviation(o(out::wDP), targetDP);
  initial(I::wTuCalc) = o(out::wTuCalc);
  initial(I::rDP) = o(out::rDP);
  initial(I::rVel) = o(out::rVel);
  initial(I::QPerTubeLength) = CalculateBrineFlow_C(o(out::QCalc), o(out::NT), o(out::LT), o(out::DL));
  initial(I::rTdewMatch) = o(out::rTdewMatch);
  initial(I::MarginMatch) = o(out::Res63Match);
}

// Duty and flow scaled together until the calculated duty meets the duty within 0.05 %, the flow
// held just below the model's largest flow where the model has one.
void MatchInput(bool evaporator, com::ObjectPtr& engine, com::Array<vb::Single>& i, com::Array<vb::Single>& c,
                com::Array<vb::Single>& o, vb::Long& lngErr, std::string& sErrMsg, std::string& disagreement) {
  for (int n = 0; n < kMatchPasses; ++n) {
    const vb::Single q = i(in::Q);
    const vb::Single margin = o(out::Res63);
    if (std::abs(margin) <= kMatchTolerance) return;
    const double step = std::abs(margin) < 1 ? 1.0 : 2.0;
    i(in::Q) = vb::CSng(q + step * (static_cast<double>(o(out::QCalc)) - q));
    i(in::wMV) = vb::CSng(vb::Div(i(in::Q), q) * i(in::wMV));
    // A model without a largest flow (0) is not capped.
    if (c(chk::WMAX) > 0 && i(in::wMV) > c(chk::WMAX)) {
      i(in::Q) = vb::CSng(i(in::Q) * 0.9999 * vb::Div(c(chk::WMAX), i(in::wMV)));
      i(in::wMV) = vb::CSng(c(chk::WMAX) * 0.9999);
    }
    Rate(evaporator, engine, i, c, o, lngErr, sErrMsg);
    if (lngErr > 0) return;
  }
  if (std::abs(o(out::Res63)) > kMatchTolerance) disagreement = BatchMatchDisagreement(kMatchPasses, o(out::Res63));
}

// Both factors fitted together from each rating until the rating reproduces the catalogue duty and
// pressure drop within the tolerances. A rating that fails ends the fit with that rating.
void FitFactors(bool evaporator, vb::Single tolQ, vb::Single tolDP, vb::Single targetDP, com::ObjectPtr& engine,
                com::Array<vb::Single>& i, com::Array<vb::Single>& c, com::Array<vb::Single>& o,
                com::Array<vb::Single>& initial, vb::Long& lngErr, std::string& sErrMsg, std::string& disagreement) {
  const vb::Single targetDuty = i(in::Q);
  const auto within = [&] {
    return std::abs(o(out::Res63)) <= tolQ && std::abs(PercentDeviation(o(out::wDP), targetDP)) <= tolDP;
  };
  FillInitialRating(o, targetDP, initial);
  if (within()) return;
  i(in::CorrFactor) = CalculateNewCorrFactorQ(evaporator, targetDuty, o);
  i(in::CorrDPBRINE) = CalculateNewCorrFactorDP(targetDP, o);
  for (int n = 0; n < kFitPasses; ++n) {
    i(in::FindTdew) = 0;
    Rate(evaporator, engine, i, c, o, lngErr, sErrMsg);
    if (lngErr > 0) return;
    if (within()) break;
    if (n == kFitPasses - 1)
      disagreement = BatchFitDisagreement(kFitPasses, o(out::Res63), PercentDeviation(o(out::wDP), targetDP));
    i(in::CorrFactor) = CalculateNewCorrFactorQ(evaporator, targetDuty, o);
    i(in::CorrDPBRINE) = CalculateNewCorrFactorDP(targetDP, o);
  }
  i(in::FindTdew) = 1;
  Rate(evaporator, engine, i, c, o, lngErr, sErrMsg);
}

}  // namespace

void MakeCalculation(const EvapBatchSettings& settings, vb::Single targetDP, com::ObjectPtr& engine,
                     com::Array<vb::Single>& i, com::Array<vb::Single>& c, com::Array<vb::Single>& o,
                     com::Array<vb::Single>& initial, vb::Long& lngErr, std::string& sErrMsg,
                     std::vector<BatchMessage>& messages, std::string* disagreement) {
  std::string why;
  try {
    initial = com::Array<vb::Single>(0, I::kUpper);
    for (int k = 0; k <= I::kUpper; ++k) initial(k) = kBatchNotGiven;
    i(in::FindTdew) = 1;
    Rate(settings.Evaporator, engine, i, c, o, lngErr, sErrMsg);
    if (lngErr > 0) return;
    if (i(in::ReusePhysProp) == 0) i(in::ReusePhysProp) = 1;
    if (settings.Mode == BatchMode::Rating) return;
    // Matching and fitting scale the capacity at the entered evaporating temperature; a model
    // without a balanced state there (W0557, block A not available) has none to scale.
    if (o(out::QCalc) == NA) return;
    if (settings.Mode == BatchMode::MatchInput) {
      MatchInput(settings.Evaporator, engine, i, c, o, lngErr, sErrMsg, why);
    } else {
      if (!settings.TolQ || !settings.TolDP) vb::Raise(vb::err::TypeMismatch);
      FitFactors(settings.Evaporator, *settings.TolQ, *settings.TolDP, targetDP, engine, i, c, o, initial, lngErr,
                 sErrMsg, why);
    }
  } catch (const vb::Error& e) {
    messages.push_back(BatchErrorMessage(e.Number(), e.Description(), "MakeCalculation"));
  }
  if (disagreement) *disagreement = why;
}

}  // namespace evapbatch

// ---- The run ------------------------------------------------------------------------------------

namespace {

// A record's line of the result file, with the catalogue pressure drop of its input line (bar).
// A record's line of the result file, from the record and its own input line, for the evaporator
// and for the heat-pump application.
std::string EvaporatorResultLine(const ModelResult& r, const std::string& inputLine);
std::string HeatPumpResultLine(const ModelResult& r, const std::string& inputLine);
BatchLineFormat ResultLineWriter(const std::vector<std::string>& lines, bool evaporator) {
  return BatchLineWriter(lines, evaporator ? EvaporatorResultLine : HeatPumpResultLine);
}

// The model's method flags and geometry from its row (the shell-side pressure-drop method as the
// form chose it).
void AssignInputData(const EvapBatchSettings& settings, bool evap, db::Recordset& records, com::Array<vb::Single>& i,
                     vb::Long& lngErr, std::string& sErrMsg) {
  lngErr = 0;
  try {
    i(in::FlagALFAE) = records.Field("FlagALFAE").ToSingle();
    switch (settings.DPModel) {
      case 0: i(in::FlagDPE) = records.Field("FlagDPE").ToSingle(); break;
      case 1: i(in::FlagDPE) = 0; break;  // Bell-Delaware
      case 2: i(in::FlagDPE) = 1; break;  // Wills-Johnston
      default: break;
    }
    i(in::FlagALFAI) = records.Field(evap ? "FlagALFAIvap" : "FlagALFAIcon").ToSingle();
    i(in::FlagDPI) = records.Field(evap ? "FlagDPIvap" : "FlagDPIcon").ToSingle();
    i(in::FlagALFAIgas) = records.Field("FlagALFAIgas").ToSingle();
    i(in::FlagDPIgas) = records.Field("FlagDPIgas").ToSingle();
    AssignGeometricInputData_E(records, i, lngErr, sErrMsg);
  } catch (const vb::Error& e) {
    lngErr = e.Number();
    sErrMsg = e.Description();
    ShowBatchError(lngErr, sErrMsg, "AssignInputData");
  }
}

// A model ready for its rating step, and what the step gives back.
struct EvapRatingJob : BatchModelJob {
  com::Array<vb::Single> In{0, in::kUpper};
  com::Array<vb::Single> Check{0, chk::kUpper};
  vb::Single TargetDP = 0;
  BatchFluidSelection Fluids;
  com::Array<vb::Single> Out{0, out::kUpper};  // the last rating
  const EvapBatchSettings* Settings = nullptr;
  // What the record needs of the run: the application, the low-temperature wall limit, the series.
  bool Evaporator = true;
  vb::Single WallTemp = -999;
  const std::string* Series = nullptr;
  // What the worker's share of the preparation needs: the model's row among the run's rows, the
  // tube material's baffle holes, and the correction factors the preparation chose (none: the
  // neutral factors of the geometry stand).
  const db::Recordset* Rows = nullptr;
  long RowIndex = 0;
  bool CarbonSteel = false;
  std::optional<std::pair<vb::Single, vb::Single>> Factors;

  void SaveRecord(ModelResults& results, vb::Integer index) override {
    std::string codes = sErrMsg;
    RemoveDuplicateCodes(codes);
    // The engine copies the shell-side method it rates with into its output; a rating it stopped
    // before that (at its input checks) keeps the method the model was given.
    if (Out.IsAllocated() && In.IsAllocated() && Out(out::FlagDPE) == NA) Out(out::FlagDPE) = In(in::FlagDPE);
    SaveResult_E(Evaporator, Record, index, Out, WallTemp, *Series, lngErr, codes, results);
  }

  void ReleaseRating() override {
    In = com::Array<vb::Single>();
    Check = com::Array<vb::Single>();
    Out = com::Array<vb::Single>();
  }

 protected:
  bool PrepareOnWorker() override {
    Record = Rows->RowAt(RowIndex);
    vb::Long err = 0;
    std::string text;
    AssignInputData(*Settings, Evaporator, Record, In, err, text);
    if (err > 0) return false;
    if (CarbonSteel) In(in::DHOLE) = kCarbonSteelHole;
    if (Factors) {
      In(in::CorrFactor) = Factors->first;
      In(in::CorrDPBRINE) = Factors->second;
    }
    AssignMaxBrineFlow_E(Evaporator, Record, Check);
    return evapbatch::CheckSeriesVSTMin(*Series, Check(chk::MinVapVel));
  }
  void Rate(com::ObjectPtr& engine, BatchFluidSelection* selected) override {
    if (RatingBlocked(Out)) return;
    if (SelectBatchFluids(engine, Fluids, kRefrigerantSide, kSecondaryFluidSide, selected, lngErr, sErrMsg))
      evapbatch::MakeCalculation(*Settings, TargetDP, engine, In, Check, Out, Initial, lngErr, sErrMsg, Messages,
                                 &Disagreement);
  }
};

class EvaporatorBatch {
 public:
  EvaporatorBatch(const std::vector<std::string>& lines, const EvapBatchSettings& settings, com::ObjectPtr& engine,
                  BatchRatingPool* pool, const BatchEvents& events)
      : lines_(lines),
        settings_(settings),
        engine_(engine),
        pool_(pool),
        events_(events),
        evap_(settings.Evaporator),
        queue_(
            engine, pool, [this](BatchJob& job) { static_cast<EvapRatingJob&>(job).MergeInto(run_, events_); },
            events.MergedBatch, events.Waiting) {}

  BatchRun Execute();

 private:
  const std::vector<std::string>& lines_;
  const EvapBatchSettings& settings_;
  com::ObjectPtr& engine_;
  BatchRatingPool* pool_;
  const BatchEvents& events_;
  const bool evap_;
  BatchRun run_;
  // The message texts of the run (the message table cannot change while it runs).
  const MessageTextMemo messageTexts_;
  com::Array<vb::Single> check_{0, chk::kUpper};
  CorrectiveFactorRows factors_;
  std::string series_, nc_, tubeMaterial_;
  vb::Single recalc_ = 0, wallTemp_ = -999;
  // What a line gives every model it rates, found with its first model: the dew temperature, the
  // refrigerant factor and the duty, outlet temperature and flow of the secondary-fluid balance,
  // each with the messages its calculation raised (shown again for every model, in place).
  struct LineData {
    int Line = -1;
    vb::Single Tdew = 0;
    std::vector<BatchMessage> TdewMessages;
    BatchLineBalance Nominal;
  };
  LineData lineData_;
  const BatchLineFormat lineFormat_ = ResultLineWriter(lines_, settings_.Evaporator);
  // The refrigerant factor of each refrigerant the run has met, with the messages its look-up
  // raised (the database cannot change while the run reads it; most files hold one refrigerant).
  struct RefFactor {
    bool Known = false;
    vb::Single Factor = NA;
    std::vector<BatchMessage> Messages;
  };
  std::map<vb::Long, RefFactor> refFactors_;
  // The jobs of the run, declared last: destroyed first, they are joined or cancelled while all
  // they point to (the run's texts, settings, lines and result writer) still lives.
  BatchJobQueue queue_;

  std::string Header(int line) const { return BatchField(lines_.at(line), 1).value_or(""); }
  vb::Single Number(int line, int field) const { return BatchNumber(lines_[line], field); }

  bool Prepare(EvapRatingJob& job, db::Recordset& records);
  vb::Single GetTdew(int line, vb::Long& lngErr, std::string& sErrMsg);
  void AssignThermalInputData(int line, com::Array<vb::Single>& i, vb::Long& lngErr, std::string& sErrMsg);
  void CalculateNominalData(int line, com::Array<vb::Single>& i, vb::Long& lngErr, std::string& sErrMsg);
};

vb::Single EvaporatorBatch::GetTdew(int line, vb::Long& lngErr, std::string& sErrMsg) {
  try {
    vb::Long code = vb::CLng(Number(line, F::RefCode));
    vb::Single none = NA;
    vb::Integer side = kRefrigerantSide;
    com::Call(engine_, "SetFluid_CAS", code, none, side, lngErr, sErrMsg);
    if (ReportEngineError(lngErr, sErrMsg, true)) return 0;
    const vb::Single mean = Number(line, F::MeanTemp);
    if (IsNotGivenRounded(mean)) return Number(line, F::DewTemp);
    vb::Single tc = NA, subc = NA;
    if (evap_) {
      tc = Number(line, F::CondOrVapourIn);
      subc = Number(line, F::Subcooling);
    }
    bool boEvap = evap_;
    vb::Single poly = settings_.Poly;
    return SearchBatchTdew(
        line, mean, "mean refrigerant temperature",
        [&](vb::Single t, vb::Single& tm) {
          vb::Single tx = 0;
          com::Call(engine_, "CalculateMeanRefTemperature", boEvap, t, tm, tx, poly, code, lngErr, sErrMsg, tc,
                    subc);
          return !ReportEngineError(lngErr, sErrMsg, true);
        },
        lngErr, sErrMsg);
  } catch (const vb::Error& e) {
    ShowBatchError(e.Number(), e.Description(), "GetTdew");
  }
  return 0;
}

void EvaporatorBatch::AssignThermalInputData(int line, com::Array<vb::Single>& i, vb::Long& lngErr,
                                             std::string& sErrMsg) {
  lngErr = 0;
  try {
    i(in::BrineCode) = Number(line, F::BrineCode);
    const vb::Single conc = Number(line, F::BrineConc);
    i(in::BrineConc) = conc == kBatchNotGiven ? NA : conc;
    for (int k = in::UserFluidCp; k <= in::UserFluidFreezing; ++k) i(k) = NA;
    i(in::RefCode) = Number(line, F::RefCode);
    if (evap_) {
      i(in::OilMassPct) = 0;
      i(in::OilViscosity) = 0.001f;
    }
    i(in::wTi) = Number(line, F::BrineIn);
    i(in::FoulingExt) = Number(line, F::BrineFouling);
    i(in::Poly) = settings_.Poly;
    i(in::FlowArrangement) = 1;  // counter-current
  } catch (const vb::Error& e) {
    lngErr = e.Number();
    sErrMsg = e.Description();
    ShowBatchError(lngErr, sErrMsg, "AssignThermalInputData");
  }
}

void EvaporatorBatch::CalculateNominalData(int line, com::Array<vb::Single>& i, vb::Long& lngErr,
                                           std::string& sErrMsg) {
  lngErr = 0;
  try {
    const vb::Single capacity = Number(line, F::Capacity), outlet = Number(line, F::BrineOut);
    const auto flowFromFile = [&] { return vb::CSng(vb::Round(Number(line, F::Flow), 3) / 3600.0); };
    vb::Integer balanceCase = 0;
    vb::Single q = NA, tu = NA, flow = NA;
    if (!IsNotGivenExact(capacity)) {
      q = vb::CSng(static_cast<double>(capacity) * 1000.0);
      if (!IsNotGivenExact(outlet)) {
        balanceCase = 3;
        tu = outlet;
      } else {
        balanceCase = 2;
        flow = flowFromFile();
      }
    } else {
      balanceCase = 4;
      tu = outlet;
      flow = flowFromFile();
    }
    vb::Long brineCode = vb::CLng(i(in::BrineCode));
    vb::Single conc = i(in::BrineConc);
    vb::Integer side = kSecondaryFluidSide;
    com::Call(engine_, "SetFluid_CAS", brineCode, conc, side, lngErr, sErrMsg);
    if (ReportEngineError(lngErr, sErrMsg, true)) return;
    vb::Single ro = NA, cp = NA, ti = i(in::wTi);
    bool boEvap = evap_;
    const double found = com::Call(engine_, "BalanceBrineSide", balanceCase, ro, cp, brineCode, ti, tu, flow, q, side,
                                   boEvap, lngErr, sErrMsg)
                             .ToDouble();
    // A balance beyond the fluid's property data is the engine's check: it blocks the line's models
    // (the caller's part). Any other balance that failed stops the run: say why.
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

bool EvaporatorBatch::Prepare(EvapRatingJob& job, db::Recordset& records) {
  const BatchCaptureScope capture(job.Messages);
  vb::Long lngErr = 0;
  std::string sErrMsg;
  const int line = job.Line;
  com::Array<vb::Single>& i = job.In;
  for (int k = 0; k <= in::kUpper; ++k) i(k) = NA;
  i(in::ReusePhysProp) = recalc_;
  if (lineData_.Line != line) {
    lineData_ = LineData{};
    lineData_.Tdew = GetTdew(line, lngErr, sErrMsg);
    if (lngErr > 0) return false;
    lineData_.TdewMessages = job.Messages;
    lineData_.Line = line;
  } else {
    job.Messages = lineData_.TdewMessages;
  }
  i(in::rTdew) = vb::CSng(vb::Round(lineData_.Tdew, 2));
  if (evap_) {
    i(in::rDTsuph) = Number(line, F::Superheat);
    i(in::rTcdew) = Number(line, F::CondOrVapourIn);
  } else {
    i(in::rDTsuph) = vb::CSng(static_cast<double>(Number(line, F::CondOrVapourIn)) - i(in::rTdew));
  }
  i(in::rDTsubc) = Number(line, F::Subcooling);
  i(in::FoulingInt) = Number(line, F::RefFouling);
  AssignThermalInputData(line, i, lngErr, sErrMsg);
  if (lngErr > 0) return false;
  const vb::Long refCode = vb::CLng(i(in::RefCode));
  if (lngErr == 0 && check_(chk::CorrMode) > 0) {
    RefFactor& ref = refFactors_[refCode];
    if (!BatchOnce(ref.Known, ref.Messages, job.Messages,
              [&] { return AssignRefCorrectiveFactors_E(evap_, refCode, ref.Factor, -1); }))
      return false;
    i(in::RefCorrFactor) = ref.Factor;
  }
  if (!settings_.Ticked(EvapExclusion::XiCorrR134a))
    SetSeriesRefFactor_E(evap_, vb::UCase(series_), refCode, i(in::SeriesFlag77));
  // The model's flags and geometry come next, from its row: the thread that rates the model reads
  // them (PrepareOnWorker), and their messages go in here.
  job.WorkerMessagesAt = job.Messages.size();
  job.Rows = &records;
  job.RowIndex = records.Position();
  job.CarbonSteel = tubeMaterial_ == "CS";
  // The balance needs the line's values only (the model's geometry does not enter it); one the
  // engine blocks (its outlet beyond the secondary fluid's property data) blocks every model of the
  // line with that check.
  if (!BatchBalanceOnce(lineData_.Nominal, job.Messages, i(in::Q), i(in::wTu), i(in::wMV), [&] {
        CalculateNominalData(line, i, lngErr, sErrMsg);
        if (lngErr == kWarningListError) lineData_.Nominal.Blocked = sErrMsg;
        return lngErr <= 0 || lngErr == kWarningListError;
      }))
    return false;
  lngErr = 0;
  sErrMsg.clear();
  job.BlockedBy = lineData_.Nominal.Blocked;
  const std::string model = records.Field("Model").ToString();
  if (settings_.Mode != BatchMode::Fitting && check_(chk::CorrMode) > 0) {
    vb::Single commCF = 1;
    if (!AssignCorrectiveFactors_E(series_, model, records.Field("CorrDPBRINE").ToSingle(), evap_, refCode,
                                   i(in::CorrFactor), i(in::CorrDPBRINE), commCF, -1, &factors_))
      return false;
    if (check_(chk::CorrMode) == 2) commCF = 1;
    i(in::CorrFactor) = vb::CSng(static_cast<double>(commCF) * i(in::CorrFactor));
    job.Factors = std::make_pair(i(in::CorrFactor), i(in::CorrDPBRINE));
  } else if (settings_.Mode == BatchMode::Fitting) {
    job.Factors = std::make_pair(1.0f, 1.0f);
  }
  job.Check = check_;
  job.TargetDP = vb::CSng(static_cast<double>(Number(line, F::CatalogueDP)) * 100000.0);
  job.Fluids = {this, refCode, vb::CLng(i(in::BrineCode)), i(in::BrineConc)};
  job.Model = model;
  job.Settings = &settings_;
  job.Evaporator = evap_;
  job.WallTemp = wallTemp_;
  job.Series = &series_;
  job.Format = &lineFormat_;
  return true;
}

BatchRun EvaporatorBatch::Execute() {
  try {
    StandByBatchRatingPool(pool_);  // the workers wait awake while the run reads the database
    for (auto& v : check_.Elements()) v = NA;
    CopyCheckValues_E(evap_, check_);
    if (settings_.Exclusions) {
      AssignCorrExclusions_E(evap_, *settings_.Exclusions, check_);
    } else {
      check_(chk::ExclSizeCorr) = -999;
      check_(chk::ExclLowTCorr) = -999;
    }
    check_(chk::CorrMode) = settings_.Ticked(EvapExclusion::Commercial) ? 2 : 1;
    wallTemp_ = evap_ ? check_(chk::WallTempLT) : -999;
    recalc_ = BatchNumber(lines_.at(H::RecalcProperties), 1) == 1 ? -1.0f : 0.0f;
    series_ = Header(H::Series);
    nc_ = Header(H::Circuits);
    tubeMaterial_ = Header(H::TubeMaterial);
    const vb::Integer hp = evap_ ? 0 : 1;
    const std::string upper = vb::UCase(series_);
    if (upper == "ZEPHALOR" || upper == "QN")
      AssignSeriesChkVal_E(series_, check_(chk::FactorMaxDTsuph), check_(chk::MaxDiffTu));
    const BatchLineSteps steps{
        "GetModelData_E\x1f" + series_ + "\x1f" + nc_ + "\x1f" + tubeMaterial_ + "\x1f" + std::to_string(hp),
        [&](const std::string& model, db::Recordset& r) { GetModelData_E(series_, model, nc_, tubeMaterial_, hp, r); },
        [] { return std::make_unique<EvapRatingJob>(); },
        [this](BatchModelJob& job, db::Recordset& records) { return Prepare(static_cast<EvapRatingJob&>(job), records); },
        [this](int line, const std::string& modelField) {
          return "Line " + std::to_string(line + 1) + ": no model of the series " + series_ + " (NC " + nc_ + ", " +
                 tubeMaterial_ + ") matches " + QuotedBatchField(modelField);
        }};
    RateBatchLines(lines_, steps, pool_ ? &messageTexts_ : nullptr, queue_, run_);
  } catch (const vb::Error& e) {
    StopBatchRun(queue_, run_, e);
  }
  return std::move(run_);
}

}  // namespace

BatchRun RunEvaporatorBatch(const std::vector<std::string>& lines, const EvapBatchSettings& settings,
                            com::ObjectPtr& engine, BatchRatingPool* pool, const BatchEvents& events) {
  return EvaporatorBatch(lines, settings, engine, pool, events).Execute();
}

// ---- Result file --------------------------------------------------------------------------------

namespace {

std::string ShellSideMethod(vb::Single flag) {
  if (flag == 0) return "Bell-Delaware";
  if (flag == 1) return "Wills-Johnston";
  return "not known!";
}

// Fields 1 to 17 echo the line's fields 0 to 16 as the rating took them (the duty completed by the
// balance): field 9 is the liquid's bubble temperature before the valve for the evaporator (the
// line's condensing dew temperature when the rating stopped before it found the bubble
// temperature), the vapour's inlet temperature for the heat pump (the line's field 8 in both);
// field 13 the superheat the evaporator line gives, empty for the heat pump, whose line gives none
// (its field 12 is not read).
std::string ResultLine(const ModelResult& r, const std::string& inputLine, bool evaporator) {
  const com::Array<vb::Single>& o = r.Out;
  const vb::Single referenceDP = BatchNumber(inputLine, F::CatalogueDP);
  const auto initial = [&](int slot) { return BatchInitialValue(r, slot); };
  const auto echo = [&](vb::Single v, int field) { return EchoedInput(v, inputLine, field); };
  // The dew temperature the line gives is the one rated only when it gives no mean temperature.
  const bool dewGiven = IsNotGivenRounded(BatchNumber(inputLine, F::MeanTemp));
  // The heat pump's vapour enters superheated above its dew point.
  const vb::Single vapourIn = IsNotComputed(o(out::rTdew)) || IsNotComputed(o(out::rDTsuph))
                                  ? NA
                                  : vb::CSng(static_cast<double>(o(out::rTdew)) + o(out::rDTsuph));
  BatchResultLine l;
  l.Text(r.Model);                                          // 1
  l.Plain(echo(o(out::Result3), F::RefCode));               // 2
  l.Pattern(echo(Scaled(o(out::Q), 0.001), F::Capacity), "0.00");  // 3
  l.Pattern(echo(o(out::wTi), F::BrineIn), "0.00");         // 4
  l.Pattern(o(out::wTuCalcMatch), "0.00");                  // 5
  l.Text(" ");                                              // 6
  l.Pattern(echo(Scaled(o(out::wMV), 3600), F::Flow), "0.00");  // 7
  l.Pattern(referenceDP, "0.000");                          // 8
  l.Pattern(echo(evaporator ? o(out::rTCbub) : vapourIn, F::CondOrVapourIn), "0.00");  // 9
  l.Pattern(echo(o(out::rDTsubc), F::Subcooling), "0.00");  // 10
  l.Pattern(dewGiven ? echo(o(out::rTdew), F::DewTemp) : o(out::rTdew), "0.00");  // 11
  l.Pattern(echo(MeanOf(o(out::rTdew), o(out::rTstart)), F::MeanTemp), "0.00");  // 12
  l.Pattern(evaporator ? echo(o(out::rDTsuph), F::Superheat) : NA, "0.00");  // 13
  l.Pattern(echo(o(out::FoulingInt), F::RefFouling), "0.000000");  // 14
  l.Plain(echo(o(out::Result1), F::BrineCode));             // 15
  l.Pattern(echo(o(out::Result2), F::BrineConc), "0");      // 16
  l.Pattern(echo(o(out::FoulingExt), F::BrineFouling), "0.000000");  // 17
  l.Plain(r.ErrLevel);                                      // 18
  l.Pattern(Scaled(o(out::QCalcMatch), 0.001), "0.00");     // 19
  l.Pattern(o(out::rTdewMatch), "0.00");                    // 20
  l.Computed(                                               // 21
      [&] {
        if (o(out::Result7) == NA) return NA;
        return ScaledRatio(o(out::Result7), o(out::SextM), o(out::SintM));
      },
      "0.00");
  l.Pattern(Scaled(o(out::wDPMatch), 0.001), "0.00");       // 22
  l.Pattern(Scaled(o(out::rDPMatch), 0.001), "0.00");       // 23
  for (int slot : {out::Res21Match, out::Res20Match, out::ALFAIMatch, out::ALFAEMatch, out::Res15Match,
                   out::Res56Match, out::KMatch})
    l.Pattern(o(slot), "0.0");                              // 24 to 30
  for (int slot : {out::rXiMatch, out::rMFRMatch, out::rGMatch}) l.Pattern(o(slot), "0.0000");  // 31 to 33
  namespace I = EvapInitialRating;
  l.Pattern(Scaled(initial(I::Qcalc), 0.001), "0.00");      // 34
  l.Pattern(initial(I::Margin), "0.00");                    // 35
  l.Pattern(ScaledDouble(initial(I::wDP), 1e-5), "0.000");  // 36
  l.Pattern(initial(I::DPDeviation), "0.00");               // 37
  l.Pattern(initial(I::wTuCalc), "0.00");                   // 38
  l.Pattern(ScaledDouble(initial(I::rDP), 1e-5), "0.000");  // 39
  l.Pattern(initial(I::rVel), "0.00");                      // 40
  l.Pattern(Scaled(initial(I::QPerTubeLength), 0.001), "0.00");  // 41
  l.Pattern(initial(I::rTdewMatch), "0.00");                // 42
  l.Pattern(initial(I::MarginMatch), "0.00");               // 43
  l.Pattern(o(out::CorrFactor), "0.0000");                  // 44
  l.Pattern(o(out::CorrDPBRINE), "0.0000");                 // 45
  l.Pattern(Scaled(o(out::QCalc), 0.001), "0.00");          // 46
  l.Pattern(o(out::Res63), "0.00");                         // 47
  l.Pattern(ScaledDouble(o(out::wDP), 1e-5), "0.000");      // 48
  l.Computed(                                               // 49
      [&] {
        if (o(out::wDP) == NA) return NA;
        return vb::CSng(vb::Div((static_cast<double>(vb::CSng(o(out::wDP) / 100000.0)) - referenceDP) * 100.0,
                                referenceDP));
      },
      "0.00");
  l.Pattern(ScaledDouble(o(out::rDP), 1e-5), "0.000");      // 50
  l.Pattern(o(out::rVel), "0.00");                          // 51
  l.Pattern(o(out::rTdewMatch), "0.00");                    // 52
  l.Pattern(o(out::Res63Match), "0.00");                    // 53
  l.Computed(                                               // 54
      [&] {
        if (o(out::QCalc) == NA) return NA;
        return Scaled(BatchCapacityPerTubeLength(o(out::QCalc), o(out::NT), o(out::LT), o(out::DL)), 0.001);
      },
      "0.00");
  for (int slot : {out::Res20, out::Res21, out::Res15, out::ALFAE, out::ALFAI, out::Res56, out::K})
    l.Pattern(o(slot), "0");                                // 55 to 61
  l.Text(r.Conn.BrineIn.Text);                              // 62
  l.Text(r.Conn.BrineOut.Text);                             // 63
  l.Text(r.Conn.RefIn.Text);                                // 64
  l.Text(r.Conn.RefOut.Text);                               // 65
  l.Pattern(r.VolumeR, "0.00#");                            // 66
  l.Text(" ");                                              // 67
  l.Pattern(r.VolumeB, "0.00#");                            // 68
  l.Plain(Scaled(r.DEXT, 1000));                            // 69
  l.Plain(o(out::NT));                                      // 70
  l.Plain(Scaled(o(out::LT), 1000));                        // 71
  l.Plain(r.Length);                                        // 72
  l.Text(ShellSideMethod(o(out::FlagDPE)));                 // 73
  return l.Finish(r.Messages, false);
}

std::string EvaporatorResultLine(const ModelResult& r, const std::string& inputLine) {
  return ResultLine(r, inputLine, true);
}
std::string HeatPumpResultLine(const ModelResult& r, const std::string& inputLine) {
  return ResultLine(r, inputLine, false);
}

}  // namespace

std::vector<std::string> EvaporatorBatchResultLines(const std::vector<std::string>& inputLines, const BatchRun& run,
                                                    const std::string& tolQText, const std::string& tolDPText,
                                                    const EvapBatchSettings& settings, BatchRatingPool* pool) {
  const BatchDecimalPoint point;
  // Each result is paired with the line that produced it.
  std::vector<std::string> cases = BatchResultLines(run, ResultLineWriter(inputLines, settings.Evaporator), pool);
  std::vector<std::string> lines = BatchResultFrame(inputLines, std::move(cases), tolQText, tolDPText);
  lines.push_back("Used polynomia = " + vb::CStr(settings.Poly));
  if (settings.Evaporator) {
    lines.push_back(settings.Ticked(EvapExclusion::Size) ? "Excluded corr. factor vs. size"
                                                         : "Included corr. factor vs. size (default)");
    lines.push_back(settings.Ticked(EvapExclusion::LowT) ? "Excluded corr. factor vs. Te at low temperature"
                                                         : "Included corr. factor vs. Te at low temperature (default)");
  }
  return lines;
}

std::string EvaporatorBatchReport(const BatchRun& run) {
  return BatchReport(run, kBatchWarningLead);
}

}  // namespace trelm
