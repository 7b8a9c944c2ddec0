// The condenser form's selection run (the Calculate button) and its result list.
#include <string>
#include <vector>

#include "FCond.h"
#include "FSaveOpen.h"
#include "mCondenser_ResultsCsv.h"
#include "mSaveOpen.h"
#include "PELNA_mArrays.h"
#include "mCondenser.h"
#include "mCondenser_CheckValues.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {
constexpr const char* kCrLf = "\r\n";
constexpr vb::Integer kMarginSlot = pelna::CondRatingOut::Margin2;
// Colours of the result marks (RGB, red in the low byte).
constexpr vb::Long kGreen = 0x00FF00, kOrange = 255 + 128 * 256, kRed = 0x0000FF;
namespace chk = pelna::CondRatingCheck;
namespace out = pelna::CondRatingOut;

void Warn(vb::Integer kind, const std::string& text) { ShowProgramMessage(kind, text, "Warning!", "", "", "", ""); }

// The rated models of a run: those the rating blocked or failed, and those rated whose coefficient
// margin lies outside the margin window.
struct RunCounts {
  int Rated = 0, Blocked = 0, OutsideWindow = 0;
};
RunCounts CountRatedModels(const ModelResults& results, vb::Single minMargin, vb::Single maxMargin) {
  RunCounts c;
  if (results(0).CFG.empty()) return c;
  for (const ModelResult& r : results.Elements()) {
    ++c.Rated;
    const vb::Single m = r.Out(kMarginSlot);
    if (r.ErrLevel >= 1) ++c.Blocked;
    else if (!(minMargin <= m && m <= maxMargin)) ++c.OutsideWindow;
  }
  return c;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The result table: caption, unit quantity, and whether the column shows only in R&D mode.
struct ResultColumn {
  const char* Caption;
  vb::Integer Tag;
  bool RD;
};
constexpr ResultColumn kColumns[22] = {
    {"Model", 18, false},   {"---", 18, false},  {"  Margin  ", 25, false}, {"wDP", 30, false},
    {"wVel", 16, false},    {"rTdew", 1, false}, {"Kmean", 10, true},       {"DTML", 0, true},
    {"Sext", 9, false},     {"wNP", 18, false},  {"ODshell", 11, false},    {"LTot", 11, false},
    {"LT", 11, true},       {"NT", 18, true},    {"rVol", 34, false},       {"wVol", 42, false},
    {"wWMIN", 40, false},   {"wWMAX", 40, false}, {"rMFR", 6, true},        {"rDP", 30, true},
    {"rVel_IN", 16, true},  {"rVel_OUT", 16, true}};
}  // namespace

// ---- Result list ---------------------------------------------------------------------------------

void FCond::InitListHeaderNEW() {
  const bool rd = ProgramGlobals.RDVersion;
  for (forms::ListView* l : {&lstHeader, &lstResult})
    if (l->ColumnCount() == 0)
      for (const ResultColumn& c : kColumns) l->AddColumn(c.Caption);
  lstHeader.ClearItems();
  HeaderUnitTags.clear();
  auto addRow = [&](bool captions) {
    // The unit row has no unit under "Model": a blank there, where the other columns get theirs.
    const vb::Long row = lstHeader.AddItem(captions ? kColumns[0].Caption : " ");
    for (vb::Integer i = 1; i < 22; ++i)
      lstHeader.SetSubItem(row, i, kColumns[i].RD && !rd ? " " : (captions ? kColumns[i].Caption : "_"));
  };
  addRow(true);
  for (const ResultColumn& c : kColumns) HeaderUnitTags.push_back(c.Tag);
  addRow(false);
  AutoSizeListViewColumns(lstHeader);
  lstHeader.SetSelectedItem(0);
}

void FCond::ShowResult() {
  try {
    const vb::Integer remembered = SelectedResult;
    const bool rd = ProgramGlobals.RDVersion;
    lstResult.SetVisible(false);
    lstResult.ClearItems();
    for (vb::Integer i = 0; i <= Results.UBound(); ++i) {
      const ModelResult& r = Results(i);
      std::vector<std::string> t(22, "-");
      t[0] = r.Model;
      t[1] = " ";
      if (r.ErrLevel == -1 || r.ErrLevel == 0) {
        auto o = [&](int slot) { return r.Out(slot); };
        auto fixed = [](vb::Single v, const char* f) { return FormatForDisplay(v, f); };
        t[2] = r.MarginText;
        t[3] = Shown(o(out::wDPTotMatch), 30);
        t[4] = Shown(o(out::wVelTubeMatch), 16);
        t[5] = Shown(o(out::rTdewMatch), 1);
        t[6] = Shown(o(out::KMatch), 10);
        t[7] = Shown(o(out::DTMLMatch), 0);
        t[8] = Shown(o(out::Sext), 9);
        t[9] = fixed(o(out::NPASSES), "0");
        t[10] = Shown(r.DEXT, 11);
        t[11] = Shown(r.Length / 1000, 11);
        t[12] = Shown(o(out::LTUBE), 11);
        t[13] = fixed(o(out::NTUBES), "0");
        t[14] = Shown(r.VolumeR / 1000, 34);
        t[15] = Shown(r.VolumeB / 1000, 42);
        const vb::Integer to = ProgramGlobals.ActiveUnitSystem;
        t[16] = fixed(UnitCoversion(o(out::wWMIN), -1, to, 40), "0.0");
        t[17] = fixed(UnitCoversion(o(out::wWMAX), -1, to, 40), "0.0");
        t[18] = Shown(o(out::rMFRMatch), 6);
        t[19] = Shown(o(out::rDPTotMatch), 30);
        t[20] = Shown(o(out::rVelNozzleInMatch), 16);
        t[21] = Shown(o(out::rVelNozzleOutMatch), 16);
        if (!rd)
          for (int c = 0; c < 22; ++c)
            if (kColumns[c].RD) t[c] = " ";
      }
      const vb::Long row = lstResult.AddItem(t[0]);
      for (vb::Integer c = 1; c < 22; ++c) lstResult.SetSubItem(row, c, t[c]);
    }
    // The status mark of each row: green "-" without warnings, orange "!!" with warnings, red "?"
    // for a blocked or failed rating; the margin cell bold, red when negative or not computed.
    for (vb::Long row = 1; row <= lstResult.ItemCount(); ++row) {
      const vb::Integer level = Results(static_cast<vb::Integer>(row - 1)).ErrLevel;
      lstResult.SetSubItem(row, 1, level == -1 ? "-" : level == 0 ? "!!" : "?");
      lstResult.SetSubItemForeColor(row, 1, level == -1 ? kGreen : level == 0 ? kOrange : kRed);
      lstResult.SetSubItemBold(row, 1, true);
      lstResult.SetSubItemBold(row, 2, true);
      if (lstResult.SubItem(row, 2).rfind('-', 0) == 0) lstResult.SetSubItemForeColor(row, 2, kRed);
    }
    AutoSizeListViewColumns(lstResult);
    AlignListViewColumns(lstHeader, lstResult);
    lstResult.SetVisible(true);
    // A new list chooses the model closest to the duty; a blocked rating is never chosen, so a
    // list of blocked models only starts with no row chosen.
    SelectedResult = UpdatingUnits ? remembered : FindBestResultIndex(Results, kMarginSlot, false);
    if (HasSelectedResult()) {
      lstResult.SetSelectedItem(SelectedResult + 1);
      labCounter.SetCaption(Results(SelectedResult).Model);
    } else {
      SelectedResult = -1;
      lstResult.SetSelectedItem(0);
      labCounter.SetCaption("");
    }
    UpdateWarningsButton();
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, "Error " + std::to_string(e.Number()) + kCrLf + e.Description(), "Warning!",
                       "", "", "", "ShowResult");
  }
}

void FCond::lstResult_ItemClick(vb::Long item) {
  SelectedResult = static_cast<vb::Integer>(item - 1);
  UpdateWarningsButton();
  labCounter.SetCaption(Results(SelectedResult).Model);
}

bool FCond::HasSelectedResult() const {
  return SelectedResult >= 0 && SelectedResult <= Results.UBound() && lstResult.ItemCount() > SelectedResult;
}

// ---- Selection run -------------------------------------------------------------------------------

void FCond::cmdCalculate_Click() {
  db::Recordset rs;
  struct Done {  // every way out clears the run's state
    FCond& f;
    ~Done() {
      f.SetMousePointer(forms::pointer::Default);
      f.Calculating = false;
      f.labCounter.SetVisible(false);
    }
  } done{*this};
  try {
    Calculating = true;
    lngErr = 0;
    sErrMsg.clear();
    ResetResult();
    const bool rd = ProgramGlobals.RDVersion;
    if (cboModel.ListCount() == 0)
      return Warn(msgkind::Notice, "No model is available! Select a series or check the database.");
    // What the boxes show is what is rated: an entry left without its check is checked now.
    if (!CheckEveryBox()) return;
    if (!IsMaterialCompatible(cboTubeMat.Text(), FluidAt(ProgramGlobals.CondRefrigerants, cboRef.ListIndex()).FluidCode))
      return Warn(msgkind::Notice,
                  "The selected refrigerant is not compatible with the selected tube material: change your input data!");
    if (Upper(cboSeries.Text()) == "PLOR-E" && Upper(cboRef.Text()) != "R134A") {
      Warn(msgkind::Notice, "The selected series is optimized for R134a: use another series with " + cboRef.Text() + " !");
      if (!rd) return;
    }
    const vb::Single tApproval = GetApprovalTemperature(txtRef(1).Text());
    const vb::Single pApproval = GetAppPresRef(tApproval, 1.0f, lngErr, sErrMsg);
    if (ReportEngineError(lngErr, sErrMsg, false)) return;
    if (pApproval < 0) {
      Warn(msgkind::Notice, "Please, contact DARVEK for checking the approval limits of the series " + cboSeries.Text() +
                                " with " + cboRef.Text() + " in the required Application conditions!");
      if (!rd) return;
    }
    CopyCheckValues_C(CondRatingCheck);
    GetSeriesVersion_C(CondRatingCheck, cboSeries.Text(), VapourInletTemp, pApproval, SeriesVersion, VersionMessage);
    if (Upper(cboBrine.Text()) == "SEA WATER") {
      CondRatingCheck(chk::VnozMax1) *= 0.8f;
      CondRatingCheck(chk::VnozMax2) *= 0.8f;
    }
    if (chkResult.Value() != 1)
      return Warn(msgkind::Notice, "Nothing to calculate. Please check that the \"Find Tdew to get the entered capacity\" "
                                   "check-box is ticked!");
    if (!CheckInputData(CondRatingCheck(chk::TvapInMax), CondRatingCheck(chk::Check21))) return;
    if (!CalculateThermalBalance()) return;
    if (!CheckBalanceInputData()) return;
    vb::Long refCode = 0;
    vb::Single refConc = 0;
    SetRefrigerant(refCode, refConc, lngErr, sErrMsg);
    if (ReportEngineError(lngErr, sErrMsg, true)) return;
    bool versionChecked = true;
    if (!CheckSecondaryTemps_C(CondRatingCheck, cboSeries.Text(), BrineOutletTemp, pApproval, SeriesVersion,
                               VersionMessage)) {
      Warn(msgkind::Notice, VersionMessage);
      if (!rd) return;
      versionChecked = false;
    }
    if (versionChecked && !VersionMessage.empty()) {
      if (SeriesVersion != kVersionHighPressure && SeriesVersion != kVersionHighTemperature) {
        Warn(msgkind::Notice, VersionMessage + cboRef.Text() + "!");
        if (!rd) return;
      } else {
        Warn(msgkind::Notice, VersionMessage);
      }
    }

    SetMousePointer(forms::pointer::Hourglass);
    labCounter.SetVisible(true);
    const std::string modelFilter = cboModel.ListIndex() == 0 ? "%" : cboModel.Text();
    for (int i = 0; i <= kCondRatingInUpper; ++i) CondRatingIn(i) = vb::NotAvailable;
    CondRatingIn(pelna::CondRatingIn::ReusePhysProp) = chkPhysProp.Value() != 0 ? -1.0f : 0.0f;
    const std::string series = cboSeries.Text();
    GetPassFactors_C(series, PassCode, Subcooling, BrineInletTemp, CondRatingIn(pelna::CondRatingIn::SeriesFactor1),
                     CondRatingIn(pelna::CondRatingIn::SeriesFactor2));
    const std::string tubeMaterial = cboTubeMat.Text();
    std::string prevSeries, prevModel, prevDext;
    vb::Integer prevTube = -1;
    vb::Integer index = -1;
    // The run reads the same tables for every model: one read lock for the whole run.
    const db::ReadTransaction reading(ProgramGlobals.DbConnection);
    GetModelData_C(series, modelFilter, PassCode, tubeMaterial, rs);
    if (!rs.IsOpen()) return;
    const vb::Integer brineFluid = cboBrine.ListIndex();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      lngErr = 0;
      sErrMsg.clear();
      const std::string model = rs.Field("Model").ToString();
      labCounter.SetCaption(model);
      labCounter.Refresh();
      if (cboFlow.ListIndex() == 1 && rs.Field("NPASSES").ToDouble() > 1) continue;
      AssignInputData(rs, CondRatingIn, lngErr, sErrMsg);
      if (lngErr != 0) continue;
      const std::string recSeries = rs.Field("Series").ToString();
      if (cboCorr.ListIndex() >= 1) {
        vb::Single corrDP = rs.Field("CorrDP").ToSingle(), commCorrDP = rs.Field("CommCorrDP").ToSingle();
        if (!AssignCorrectiveFactors_C(recSeries, model, rs.Field("TubeMaterial").ToString(), corrDP, commCorrDP,
                                       PassCode, vb::CLng(CondRatingIn(pelna::CondRatingIn::RefCode)),
                                       CondRatingIn(pelna::CondRatingIn::CorrFactorQ),
                                       CondRatingIn(pelna::CondRatingIn::CorrFactorDP), cboCorr.ListIndex(), CorrRefCode))
          return;
      }
      const vb::Integer idTube = vb::CInt(rs.Field("ID_TUBE").ToDouble());
      const std::string dext = rs.Field("DEXT").ToString();
      const bool tubeChanged = recSeries != prevSeries || idTube != prevTube;
      if (tubeChanged) AssignVelocityRange_C(CondRatingCheck, idTube, rs.Field("CFG").ToString(), tubeMaterial);
      bool endLoop = false;
      if (recSeries == "TQ" || recSeries == "TW") {
      } else if (recSeries == "MJX" || recSeries == "MJZ") {
        if ((dext != prevDext || idTube != prevTube) && rs.Field("DEXT").ToDouble() > 0.458 &&
            SeriesVersion == kVersionHighPressure) {
          CondRatingCheck(chk::Pmax) = 3.1e6f;
          SeriesVersion.clear();
          const std::string text = recSeries + " series: shell diameters 508, 559 and 610" +
                                   " mm are not availble in the high pressure version!";
          Warn(rd ? msgkind::Notice : msgkind::Critical, text);
          endLoop = !rd;
        }
      } else if (tubeChanged) {
        const std::string ref = cboRef.Text();
        const bool blocked = (recSeries == "MQV" || recSeries == "MQVB")
                                 ? ref == "R32"
                                 : ref == "R410A" || ref == "R452B" || ref == "R454B" || ref == "DR5" || ref == "R32";
        if (blocked) {
          Warn(msgkind::Notice, "This series is not approved with " + ref + "!");
          SeriesVersion.clear();
          endLoop = !rd;
        }
      }
      if (endLoop) break;
      ConvertFlowPerHour_C(CondRatingCheck(chk::WMAX), rs.Field("WMAX").ToSingle());
      com::Call(Engine, "MakeRatingNEW", CondRatingIn, CondRatingCheck, CondRatingOut, lngErr, sErrMsg);
      ResultShown = true;
      if (FluidAt(ProgramGlobals.CondBrines, brineFluid).FluidCode == kSeaWaterCode)
        CondRatingOut(out::BrineCode) = kSeaWaterCode;
      RemoveDuplicateCodes(sErrMsg);  // each entry once, no closing "/"
      ++index;
      SaveResultNEW_C(PassCode, SeriesVersion, rs, index, CondRatingOut, DesigOption, OwnNozzles, lngErr, sErrMsg,
                      Results);
      const vb::Single ps = (CondRatingCheck(chk::Pmax) / 100000 - 1) / CondRatingCheck(chk::PdesignReduction);
      Results(index).PEDCategory = GetPEDcategory(rs.Field("VolumeR"), com::Variant(CondRatingIn(pelna::CondRatingIn::RefCode)),
                                                  com::Variant(ps), 1.0f);
      if (IsFatalResult(Results(index))) {
        const ModelResult& r = Results(index);
        const std::string first = r.Messages.IsAllocated() && r.Messages.Size() > 0 ? r.Messages(r.Messages.LBound()) : std::string();
        Warn(msgkind::Critical, first + kCrLf + "End of calculation");
        break;
      }
      if (CondRatingIn(pelna::CondRatingIn::ReusePhysProp) == 0) CondRatingIn(pelna::CondRatingIn::ReusePhysProp) = 1;
      prevTube = idTube;
      prevSeries = recSeries;
      prevModel = model;
      prevDext = dext;
    }
    if (CondRatingIn(pelna::CondRatingIn::ReusePhysProp) > 0) CondRatingIn(pelna::CondRatingIn::ReusePhysProp) = 0;

    const RunCounts counts = CountRatedModels(Results, MarginMin, MarginMax);
    if (!rd) FilterResults(Results, MarginMin, MarginMax, kMarginSlot, -999);
    bool found = false;
    for (vb::Integer i = 0; i <= Results.UBound(); ++i)
      if (Results(i).MarginOK) found = true;
    if ((Results(0).CFG.empty() || Results.UBound() > 0) && !found) {
      // What became of the rated models tells the user which input to change.
      std::string text = "No model has been calculated: check your input data";
      if (counts.Rated > 0)
        text += kCrLf + std::to_string(counts.Rated) + " models rated: " + std::to_string(counts.Blocked) +
                " blocked by the checks of the rating, " + std::to_string(counts.OutsideWindow) +
                " with a coefficient margin outside " + FormatForDisplay(MarginMin, "0") + " % to +" +
                FormatForDisplay(MarginMax, "0") + " %.";
      Warn(msgkind::Notice, text);
    } else {
      SortResult(kMarginSlot, Results);
      if (!rd) FilterResults(Results, MarginMin, MarginMax, kMarginSlot, 5);
      ShowResult();
    }
    rs.Close();
  } catch (const vb::Error& e) {
    ResultShown = false;
    Warn(msgkind::Notice, "Error " + std::to_string(e.Number()) + kCrLf + e.Description());
  }
}

// ---- Result file ---------------------------------------------------------------------------------

void FCond::cmdSave_Click() {
  if (lstResult.ItemCount() == 0) return;
  SaveOpenParams.SaveMode = 1;
  SaveOpenParams.FilePattern = "*.csv";
  SaveOpenParams.FileTypeText = "Comma Sep. Value (*.CSV)";
  SaveOpenParams.StartFolder = StripTrailingBackslash(LastJobFolder);
  const std::string target = ShowSaveOpenDialog();
  if (target.empty()) return;
  // The hourglass and a red button while the file is written.
  SetMousePointer(forms::pointer::Hourglass);
  LastJobFolder = SaveOpenParams.StartFolder;
  if (!LastJobFolder.empty() && LastJobFolder.back() != '/') LastJobFolder += '/';
  cmdSave.SetBackColor(0x0000FF);
  cmdSave.Refresh();
  SaveResultsToCSV_C(Results, target);
  cmdSave.SetBackColor(forms::color::ButtonFace);
  cmdSave.Refresh();
  SetMousePointer(forms::pointer::Default);
}

}  // namespace trelm
