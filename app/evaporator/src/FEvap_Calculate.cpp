// The evaporator form's selection run (the Calculate button) and its result list: the entries
// checked, the secondary-fluid balance, the engine input common to every model, the models of the
// series read and approved for the refrigerant's pressure, each model rated by the evaporator engine
// as a dry-expansion evaporator or as a heat-pump condenser, and the models that meet the duty listed
// by calculated capacity with the one that meets the duty with the least surplus selected.
#include <string>
#include <vector>

#include "FEvap.h"
#include "mDatabase_Corrections.h"
#include "mEvaporator.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
constexpr vb::Single NA = vb::NotAvailable;
namespace in = morvi::EvapRatingIn;
namespace chk = morvi::EvapRatingCheck;
namespace out = morvi::EvapRatingOut;

// The margin of the duty (%, required against calculated capacity) filters the list and chooses
// the row; the calculated capacity orders it.
constexpr vb::Integer kMarginSlot = out::Res63;
constexpr vb::Integer kCapacitySlot = out::QCalc;
// At most this many models after the first are listed outside R&D mode.
constexpr vb::Long kListLimit = 5;

void Notice(const std::string& text) { ShowProgramMessage(msgkind::Notice, text, "Warning!"); }

// Concentration of a secondary fluid, % (the unit quantity of the margin column as well).
constexpr vb::Integer kPercentage = 25;

// The result table: caption, unit quantity, and whether the column shows only in R&D mode.
struct ResultColumn {
  const char* Caption;
  vb::Integer Tag;
  bool RD;
};
constexpr ResultColumn kColumns[] = {
    {"Model", 18, false}, {"---", 18, false},   {"  Margin  ", kPercentage, false},
    {"wVel", 16, true},   {"wDP", 30, false},   {"rVel", 16, false},
    {"rMFR", 6, true},    {"rG", 39, true},     {"rDP", 30, false},
    {"CFG", 18, false},   {"rTdew", 1, false},  {"  x  ", 44, true},
    {"Kmean", 10, true},  {"DTml", 0, true},    {"Sext", 9, false},
    {"ODshell", 11, false}, {"Ltot", 11, false}, {"NT", 18, true},
    {"LT", 11, true},     {"wVol", 42, false},  {"rVol", 34, false},
    {"wWMAX", 40, false}};
constexpr vb::Integer kColumnCount = static_cast<vb::Integer>(std::size(kColumns));
static_assert(kColumnCount == 22);

// The heat-pump condenser writes temperatures of its own into two of the slots the evaporator
// columns read: slot 120 is the condensing dew temperature found for the duty, slot 118 the dew
// temperature where condensation starts, after the pressure drop of the desuperheating zone.
constexpr ResultColumn kHeatPumpColumn10 = {"rTcdew", 1, false};
constexpr ResultColumn kHeatPumpColumn11 = {"rTcStart", 1, true};

const ResultColumn& ColumnOf(bool evaporator, vb::Integer column) {
  if (!evaporator && column == 10) return kHeatPumpColumn10;
  if (!evaporator && column == 11) return kHeatPumpColumn11;
  return kColumns[column];
}

bool Rateable(const ModelResult& r) { return r.ErrLevel == -1 || r.ErrLevel == 0; }

}  // namespace

vb::Integer FEvap::ResultColumnQuantity(vb::Integer column) const { return ColumnOf(IsEvaporator, column).Tag; }
bool FEvap::IsRDResultColumn(vb::Integer column) { return column >= 0 && column < kColumnCount && kColumns[column].RD; }

// ---- Selection run -------------------------------------------------------------------------------

bool FEvap::CheckRunEntries(vb::Long& refCode) {
  ResetResult();
  if (cboModel.ListCount() == 0) {
    Notice("No model is available: change your input!");
    return false;
  }
  // What the boxes show is what is rated: an entry is checked against its box's limits first,
  // whatever put it there.
  if (!CheckEveryBox()) return false;
  CopyCheckValues_E(IsEvaporator, CheckValues);
  AssignCorrExclusions_E(IsEvaporator, lstICorr, CheckValues);
  if (!CheckInputData(IsEvaporator)) return false;
  if (!CheckLiquidFlash()) return false;
  if (chkResult.Value() != forms::CheckBox::Checked) {
    Notice("Nothing to calculated. Please check that the \"Find Tdew to get the entered capacity\" check-box is "
           "ticked!");
    return false;
  }
  if (!CalculateThermalBalance()) return false;
  vb::Single conc = 0;
  SetRefrigerant(refCode, conc, lngErr, sErrMsg);
  if (ReportEngineError(lngErr, sErrMsg, true)) return false;
  const std::string series = vb::UCase(cboSeries.Text());
  if (series == "ZEPHALOR" || series == "QN")
    AssignSeriesChkVal_E(series, CheckValues(chk::FactorMaxDTsuph), CheckValues(chk::MaxDiffTu));
  if (!CheckBalanceInputData(CheckValues)) return false;
  if (!CheckBalancedBoxes()) return false;
  CheckInletQuality(IsEvaporator, refCode, lngErr, sErrMsg);
  return !ReportEngineError(lngErr, sErrMsg, true);
}

void FEvap::AssignRunInput(vb::Long refCode, std::string& circuitsForQuery) {
  for (vb::Long i = RatingIn.LBound(); i <= RatingIn.UBound(); ++i) RatingIn(i) = NA;
  RatingIn(in::ReusePhysProp) = 0;
  AssignThermalInputData(IsEvaporator, RatingIn, lngErr, sErrMsg);
  CheckValues(chk::CorrMode) = static_cast<vb::Single>(cboCorr.ListIndex());
  if (cboCorr.ListIndex() > 0)
    SetSeriesRefFactor_E(IsEvaporator, vb::UCase(cboSeries.Text()), refCode, RatingIn(in::SeriesFlag77));
  std::string message;
  if (!CheckSeriesPasses(cboSeries.Text(), cboNC.Text(), circuitsForQuery, cboNPref.Text(), message) ||
      !message.empty())
    Notice(message);
}

bool FEvap::QueryModels(const std::string& circuitsForQuery, vb::Long refCode, db::Recordset& records,
                        vb::Single& approvalPressure, vb::Single& designPressure) {
  const std::string series = cboSeries.Text();
  const std::string modelFilter = cboModel.ListIndex() <= 0 ? "%" : cboModel.Text();
  const vb::Integer app = cboApp.ListIndex();
  GetModelData_E(series, modelFilter, circuitsForQuery, cboTubeMat.Text(), app, records);
  auto stop = [this] {
    RatingDone = false;
    return false;
  };
  if (lngErr == 0 && cboCorr.ListIndex() > 0 &&
      !AssignRefCorrectiveFactors_E(IsEvaporator, refCode, RatingIn(in::RefCorrFactor), RefCorrRefCode))
    return stop();
  if (!records.IsOpen() || records.RecordCount() == 0) {
    GetModelData_E(series, modelFilter, cboNC.Text(), cboTubeMat.Text(), app, records);
    if (!records.IsOpen() || records.RecordCount() == 0) {
      ShowProgramMessage(msgkind::Critical, "No model has been found: check your input data", "Warning!");
      return stop();
    }
  }
  // The pressure the approval of the series is judged at.
  const vb::Single tApproval = GetApprovalTemperature(cboRef.Text(), RatingIn(in::rTdew), lngErr, sErrMsg);
  if (!Busy) return stop();
  approvalPressure = GetAppPresRef(tApproval, 1.0f, lngErr, sErrMsg);
  if (approvalPressure < 0) {
    Notice("Please, contact DARVEK for checking the approval limits of the series " + series + " with " +
           cboRef.Text() + " in the required Application conditions!");
    if (!ProgramGlobals.RDVersion) return stop();
  }
  records.MoveFirst();
  VersionNotices.clear();
  return GetSeriesVersion_E(records.Field("PSMAX").ToSingle(), records.Field("PSMAXHP").ToSingle(), designPressure,
                            approvalPressure, series, cboRef.Text(), VersionText, &VersionNotices);
}

bool FEvap::RateModels(db::Recordset& records, vb::Long refCode, vb::Single approvalPressure,
                       vb::Single designPressure) {
  const std::string series = cboSeries.Text();
  const std::string seriesUpper = vb::UCase(series);
  const std::string circuits = cboNC.Text();
  const std::string tube = cboTubeMat.Text();
  const bool coCurrent = cboFlow.ListIndex() == 1;
  const vb::Integer corrMode = cboCorr.ListIndex();
  const vb::Single wallTemperature = IsEvaporator ? CheckValues(chk::WallTempLT) : -999.0f;
  // The PED volume of the series built of several circuits counts per circuit.
  const bool perCircuit = seriesUpper == "FENWAX2" || seriesUpper == "FENWAX3" || seriesUpper == "FENWAX-E";
  const vb::Single pedDivisor = perCircuit ? vb::CSng(vb::CDbl(circuits)) : 1.0f;
  CorrectiveFactorRows factors;
  vb::Integer index = -1;
  // The first record decided the run's design pressure and version (designPressure, VersionText);
  // a ZEPHALOR model decides its own from its record, whatever the models before it needed, and
  // each notice of the run is shown once.
  for (records.MoveFirst(); !records.Eof(); records.MoveNext()) {
    lngErr = 0;
    sErrMsg.clear();
    const std::string model = records.Field("Model").ToString();
    labCounter.SetCaption(model);
    labCounter.Refresh();
    vb::Single ps = designPressure;
    std::string version = VersionText;
    if (!RecheckModelVersion_E(records.Field("PSMAX").ToSingle(), records.Field("PSMAXHP").ToSingle(), ps,
                               approvalPressure, series, cboRef.Text(), version, &VersionNotices))
      continue;
    std::string message;
    if (!CheckModelCircuits(series, records.Field("DEXT").ToSingle(), circuits, cboNPref.Text(), message))
      Notice(message);
    // Co-current flow needs as many refrigerant as secondary-fluid passes.
    if (coCurrent && records.Field("NPRef").ToDouble() != records.Field("NPBRINE").ToDouble()) continue;
    AssignInputData(IsEvaporator, records, RatingIn, lngErr, sErrMsg);
    // Carbon-steel tubes sit in wider baffle holes.
    if (tube == "CS") RatingIn(in::DHOLE) = 0.0102f;
    if (lngErr != 0) continue;
    if (corrMode > 0) {
      vb::Single commercial = 1.0f;
      if (!AssignCorrectiveFactors_E(series, model, records.Field("CorrDPBRINE").ToSingle(), IsEvaporator, refCode,
                                     RatingIn(in::CorrFactor), RatingIn(in::CorrDPBRINE), commercial, GenCorrRefCode,
                                     &factors))
        return false;
      if (corrMode == 2) commercial = 1.0f;  // "No comm. corr. (Q/DP)"
      RatingIn(in::CorrFactor) = RatingIn(in::CorrFactor) * commercial;
    }
    AssignMaxBrineFlow_E(IsEvaporator, records, CheckValues);
    com::Call(Engine, IsEvaporator ? "MakeEvapRatingNEW" : "MakeCondRatingNEW", RatingIn, CheckValues, RatingOut, lngErr,
              sErrMsg);
    RatingDone = true;
    RemoveDuplicateCodes(sErrMsg);
    ++index;
    // The record keeps the engine's output, from which every margin, column and datasheet is read.
    SaveResultNEW_E(IsEvaporator, version, records, index, RatingOut, wallTemperature, series, lngErr, sErrMsg,
                    Results);
    ModelResult& r = Results(index);
    r.DesigOption4 = circuits;
    r.PEDCategory = GetPEDcategory(records.Field("VREF"), com::Variant(RatingIn(in::RefCode)), com::Variant(ps),
                                   pedDivisor);
    if (IsFatalResult(r)) {
      Notice(StoppedRatingText(r));
      break;
    }
    if (RatingIn(in::ReusePhysProp) == 0) RatingIn(in::ReusePhysProp) = 1.0f;
  }
  return true;
}

void FEvap::ListResults() {
  const bool rd = ProgramGlobals.RDVersion;
  if (Results.UBound() >= 0 && !rd) FilterResults(Results, MarginMin, MarginMax, kMarginSlot, -999);
  bool calculated = false;
  for (const ModelResult& r : Results.Elements()) calculated = calculated || r.MarginOK != 0;
  // R&D mode lists every rated model, the blocked ones with their marks; outside it, the models the
  // filter kept (a single rated model whatever it holds).
  const bool rated = !Results(Results.LBound()).CFG.empty();
  if ((rd && rated) || (Results.UBound() == 0 && rated) || calculated) {
    SortResult(kCapacitySlot, Results);
    if (!rd) FilterResults(Results, MarginMin, MarginMax, kMarginSlot, kListLimit);
    ShowResult();
  } else {
    Notice("No model has been calculated: check your input data");
  }
}

void FEvap::cmdCalculate_Click() {
  const PropertyDataFileRun lookups;  // the property data file is looked at once for the run's limits
  const SelectionRunEnd done(*this, Busy, labCounter);  // every way out ends the run's state
  db::Recordset records;
  try {
    Busy = true;
    vb::Long refCode = 0;
    if (!CheckRunEntries(refCode)) return;
    SetMousePointer(forms::pointer::Hourglass);
    labCounter.SetVisible(true);
    std::string circuitsForQuery;
    AssignRunInput(refCode, circuitsForQuery);
    if (lngErr != 0) return;  // shown by the assignment
    // The run reads the same tables for every model: one read lock for the whole run.
    const db::ReadTransaction reading(ProgramGlobals.DbConnection);
    vb::Single designPressure = 0, approvalPressure = NA;
    if (!QueryModels(circuitsForQuery, refCode, records, approvalPressure, designPressure)) {
      if (records.IsOpen()) records.Close();
      return;
    }
    const bool completed = RateModels(records, refCode, approvalPressure, designPressure);
    records.Close();
    if (!completed) {
      // Stopped inside the loop: nothing is listed.
      RatingDone = false;
      Results = ModelResults(0, 0);
      return;
    }
    ListResults();
  } catch (const vb::Error& e) {
    if (records.IsOpen()) records.Close();
    RatingDone = false;
    Results = ModelResults(0, 0);
    lstResult.ClearItems();
    SetMousePointer(forms::pointer::Default);
    Notice(vb::ErrorText(e));
  }
}

// ---- Result list ---------------------------------------------------------------------------------

void FEvap::InitListHeaderNEW() {
  const bool rd = ProgramGlobals.RDVersion;
  for (forms::ListView* l : {&lstHeader, &lstResult})
    if (l->ColumnCount() == 0)
      for (const ResultColumn& c : kColumns) l->AddColumn(c.RD && !rd ? " " : c.Caption);
  lstHeader.ClearItems();
  // Captions of the application, then the units ("_" until UpdateUnits writes them); the R&D
  // columns blank outside it.
  for (const bool captions : {true, false}) {
    const vb::Long row = lstHeader.AddItem(captions ? kColumns[0].Caption : " ");
    for (vb::Integer i = 1; i < kColumnCount; ++i) {
      const ResultColumn& c = ColumnOf(IsEvaporator, i);
      lstHeader.SetSubItem(row, i, c.RD && !rd ? " " : (captions ? c.Caption : "_"));
    }
  }
  AutoSizeListViewColumns(lstHeader);
  lstHeader.SetSelectedItem(0);
}

void FEvap::ShowResult() {
  try {
    const vb::Integer remembered = SelectedResult;
    const bool rd = ProgramGlobals.RDVersion;
    const vb::Integer to = ProgramGlobals.ActiveUnitSystem;
    lstResult.SetVisible(false);
    lstResult.ClearItems();
    for (vb::Integer i = Results.LBound(); i <= Results.UBound(); ++i) {
      const ModelResult& r = Results(i);
      std::vector<std::string> t(kColumnCount, "-");
      t[0] = r.Model;
      t[1] = " ";
      if (Rateable(r)) {
        auto o = [&](int slot) { return r.Out(slot); };
        auto fixed = [&](vb::Single v, vb::Integer quantity, const char* format) {
          return FormatForDisplay(UnitCoversion(v, -1, to, quantity, UnitError), format);
        };
        t[2] = r.MarginText;
        t[3] = Shown(o(out::wVelList), 16);
        t[4] = Shown(o(out::wDPMatch), 30);
        t[5] = Shown(o(out::rVelMatch), 16);
        t[6] = Shown(o(out::rMFRMatch), 6);
        t[7] = Shown(o(out::rGMatch), 39);
        t[8] = Shown(o(out::rDPMatch), 30);
        t[9] = r.CFG;
        t[10] = Shown(o(out::rTdewMatch), ColumnOf(IsEvaporator, 10).Tag);
        t[11] = Shown(o(out::rXiMatch), ColumnOf(IsEvaporator, 11).Tag);
        // The coefficient referred to the outer surface, the inner surface's area scaled likewise.
        t[12] = Shown(ScaledRatio(o(out::KMatch), o(out::SintM), o(out::SextM)), 10);
        t[13] = Shown(o(out::DTMLMatch), 0);
        t[14] = Shown(ScaledRatio(o(out::Result7), o(out::SextM), o(out::SintM)), 9);
        t[15] = Shown(r.DEXT, 11);
        t[16] = Shown(r.Length / 1000, 11);
        t[17] = FormatForDisplay(o(out::NT), "0");
        t[18] = Shown(o(out::LT), 11);
        t[19] = Shown(r.VolumeB / 1000, 42);
        t[20] = Shown(r.VolumeR / 1000, 34);
        t[21] = fixed(o(out::BrineMaxFlowRate), 40, "0.0");
      }
      // Outside R&D mode the R&D columns stay empty on every row, a blocked one's included (its
      // "-" would otherwise open those columns, and they would stay open for the next list).
      if (!rd)
        for (vb::Integer c = 0; c < kColumnCount; ++c)
          if (kColumns[c].RD) t[static_cast<size_t>(c)] = " ";
      const vb::Long row = lstResult.AddItem(t[0]);
      for (vb::Integer c = 1; c < kColumnCount; ++c) lstResult.SetSubItem(row, c, t[static_cast<size_t>(c)]);
    }
    SelectedResult = UpdatingUnits ? remembered : FindCoveringResultIndex(Results, kMarginSlot);
    FinishResultList(lstHeader, lstResult, Results, SelectedResult, labCounter);
    if (HasSelectedResult()) ShowDPModel(Results(SelectedResult).Out(out::FlagDPE));
    UpdateWarningsButton();
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!", "", "", "", "ShowResult");
  }
}

bool FEvap::HasSelectedResult() const { return IsListedResult(lstResult, Results, SelectedResult); }

void FEvap::UpdateWarningsButton() {
  cmdMsg.SetEnabled(HasSelectedResult() && !FirstMessage(Results(SelectedResult)).empty());
}

void FEvap::lstResult_ItemClick(vb::Long item) {
  SelectedResult = static_cast<vb::Integer>(item - 1);
  if (!HasSelectedResult()) return;
  UpdateWarningsButton();
  labCounter.SetCaption(Results(SelectedResult).Model);
  ShowDPModel(Results(SelectedResult).Out(out::FlagDPE));
}

}  // namespace trelm
