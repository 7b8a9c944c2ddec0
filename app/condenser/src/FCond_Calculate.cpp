// The condenser form's selection run (the Calculate button) and its result list.
#include <string>
#include <vector>

#include "FCond.h"
#include "FSaveOpen.h"
#include "mCondenser_ResultsCsv.h"
#include "mSaveOpen.h"
#include "mCondenser.h"
#include "mCondenser_CheckValues.h"
#include "mCondenser_Selection.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
// The rating output slot that ShowResult hands to FindCoveringResultIndex to choose a row; the
// text of the Margin column comes from MarginText instead.
constexpr vb::Integer kMarginSlot = pelna::CondRatingOut::Margin2;
namespace chk = pelna::CondRatingCheck;
namespace out = pelna::CondRatingOut;

// Returns void, so a refusal in cmdCalculate_Click can show its message and leave in one
// statement, "return Warn(...)".
void Warn(vb::Integer kind, const std::string& text) { ShowProgramMessage(kind, text, "Warning!", "", "", "", ""); }

// The result table: caption, unit quantity, and whether the column shows only in R&D mode.
struct ResultColumn {
  const char* Caption;
  // The quantity code that selects the unit. ShowResult repeats it as the literal second argument
  // of Shown, so a code changed here must be changed there too, or the header unit and the figures
  // disagree.
  vb::Integer Tag;
  bool RD;
};
// The position in this table is the column number: ShowResult fills t[0] to t[21] in the same
// order, and the loops of both methods count to 22. Inserting a column means shifting those
// indices and raising every 22.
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
  // Columns are added only while a list has none, so this can be called again, for instance after
  // a change of mode; only the header rows and the unit tags are rebuilt.
  const bool rd = ProgramGlobals.RDVersion;
  for (forms::ListView* l : {&lstHeader, &lstResult})
    if (l->ColumnCount() == 0)
      for (const ResultColumn& c : kColumns) l->AddColumn(c.Caption);
  lstHeader.ClearItems();
  // Cleared together with the rows: the loop below appends 22 tags per call, and a second call
  // would otherwise leave 44.
  HeaderUnitTags.clear();
  auto addRow = [&](bool captions) {
    // The unit row has no unit under "Model": a blank there, where the other columns get theirs.
    const vb::Long row = lstHeader.AddItem(captions ? kColumns[0].Caption : " ");
    // An R&D column is blank in both rows outside R&D mode. Otherwise the unit row gets "_" as a
    // placeholder: wDP starts as "_", while Kmean starts as " " for a normal user.
    for (vb::Integer i = 1; i < 22; ++i)
      lstHeader.SetSubItem(row, i, kColumns[i].RD && !rd ? " " : (captions ? kColumns[i].Caption : "_"));
  };
  // Row 0 holds the captions and row 1 the units. The tags cover every column, blank ones and
  // "Model" included, so that a tag's index equals its column number.
  addRow(true);
  for (const ResultColumn& c : kColumns) HeaderUnitTags.push_back(c.Tag);
  addRow(false);
  AutoSizeListViewColumns(lstHeader);
  lstHeader.SetSelectedItem(0);
}

// Rebuilds the whole list from Results, converting each figure to the active units, so it serves
// both a new run and a unit switch.
void FCond::ShowResult() {
  try {
    // Kept because a unit switch shows the same results again and must leave the user's row chosen
    // rather than pick one anew.
    const vb::Integer remembered = SelectedResult;
    const bool rd = ProgramGlobals.RDVersion;
    lstResult.SetVisible(false);
    lstResult.ClearItems();
    for (vb::Integer i = 0; i <= Results.UBound(); ++i) {
      const ModelResult& r = Results(i);
      // Every cell starts as "-", so a rating whose ErrLevel is neither -1 nor 0 shows its model
      // name and dashes instead of figures.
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
        // Length is divided by 1000 before it is shown as quantity 11, as are the two volumes
        // below for theirs; DEXT and LTUBE share quantity 11 but go in undivided.
        t[11] = Shown(r.Length / 1000, 11);
        t[12] = Shown(o(out::LTUBE), 11);
        t[13] = fixed(o(out::NTUBES), "0");
        t[14] = Shown(r.VolumeR / 1000, 34);
        t[15] = Shown(r.VolumeB / 1000, 42);
        const vb::Integer to = ProgramGlobals.ActiveUnitSystem;
        // The two flow limits are converted directly and then fixed to one decimal, instead of
        // going through Shown as the other converted figures do.
        t[16] = fixed(UnitCoversion(o(out::wWMIN), -1, to, 40), "0.0");
        t[17] = fixed(UnitCoversion(o(out::wWMAX), -1, to, 40), "0.0");
        t[18] = Shown(o(out::rMFRMatch), 6);
        t[19] = Shown(o(out::rDPTotMatch), 30);
        t[20] = Shown(o(out::rVelNozzleInMatch), 16);
        t[21] = Shown(o(out::rVelNozzleOutMatch), 16);
      }
      // Outside R&D mode the R&D columns stay empty on every row, a blocked one's included (its
      // "-" would otherwise open those columns, and they would stay open for the next list).
      if (!rd)
        for (int c = 0; c < 22; ++c)
          if (kColumns[c].RD) t[c] = " ";
      const vb::Long row = lstResult.AddItem(t[0]);
      // Starts at 1 because t[0] is already the text of the item itself.
      for (vb::Integer c = 1; c < 22; ++c) lstResult.SetSubItem(row, c, t[c]);
    }
    // A new list chooses the model that meets the duty with the least surplus (the nearest one
    // only when none meets it); a blocked rating is never chosen, so a list of blocked models only
    // starts with no row chosen.
    SelectedResult = UpdatingUnits ? remembered : FindCoveringResultIndex(Results, kMarginSlot);
    FinishResultList(lstHeader, lstResult, Results, SelectedResult, labCounter);
    UpdateWarningsButton();
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!",
                       "", "", "", "ShowResult");
  }
}

// List items count from 1 and Results from 0: a click on item 1 selects Results(0).
void FCond::lstResult_ItemClick(vb::Long item) {
  SelectedResult = static_cast<vb::Integer>(item - 1);
  UpdateWarningsButton();
  labCounter.SetCaption(Results(SelectedResult).Model);
}

bool FCond::HasSelectedResult() const { return IsListedResult(lstResult, Results, SelectedResult); }

// ---- Selection run -------------------------------------------------------------------------------

void FCond::cmdCalculate_Click() {
  const PropertyDataFileRun lookups;  // the property data file is looked at once for the run's limits
  // Declared outside the try block, so it is still alive while the catch block shows its message
  // and ends the run only afterwards.
  const SelectionRunEnd done(*this, Calculating, labCounter);  // every way out ends the run's state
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
    // The approval temperature below reads the dew temperature's box: no box may be empty first.
    if (!CheckMissingBoxes()) return;
    if (!IsMaterialCompatible(cboTubeMat.Text(), FluidAt(ProgramGlobals.CondRefrigerants, cboRef.ListIndex()).FluidCode))
      return Warn(msgkind::Notice,
                  "The selected refrigerant is not compatible with the selected tube material: change your input data!");
    // Here and at the approval checks below, a normal user is stopped after the message, while R&D
    // mode goes on with the run.
    if (const std::string notice = CatalogueRefrigerantNotice(cboSeries.Text(), cboRef.Text()); !notice.empty()) {
      Warn(msgkind::Notice, notice);
      if (!rd) return;
    }
    const vb::Single tApproval = GetApprovalTemperature(txtRef(1).Text());
    const vb::Single pApproval = GetAppPresRef(tApproval, 1.0f, lngErr, sErrMsg);
    if (ReportEngineError(lngErr, sErrMsg, false)) return;
    // A negative pressure marks a condition outside the approval limits. In R&D mode this same
    // negative value is passed on to the version and secondary temperature checks.
    if (pApproval < 0) {
      Warn(msgkind::Notice, "Please, contact DARVEK for checking the approval limits of the series " + cboSeries.Text() +
                                " with " + cboRef.Text() + " in the required Application conditions!");
      if (!rd) return;
    }
    // The order matters: the check values are copied first, then adjusted for the series version
    // and the brine, and only then read as limits by CheckInputData and copied into the run by
    // GatherChoice.
    CopyCheckValues_C(CondRatingCheck);
    GetSeriesVersion_C(CondRatingCheck, cboSeries.Text(), VapourInletTemp, pApproval, SeriesVersion, VersionMessage);
    DerateBrineNozzleVelocities(CondRatingCheck, cboBrine.Text());
    if (chkResult.Value() != 1)
      return Warn(msgkind::Notice, "Nothing to calculate. Please check that the \"Find Tdew to get the entered capacity\" "
                                   "check-box is ticked!");
    if (!CheckInputData(CondRatingCheck(chk::TvapInMax), CondRatingCheck(chk::Check21))) return;
    // The balance has to come before the two checks after it, which test the balanced values.
    if (!CalculateThermalBalance()) return;
    if (!CheckBalanceInputData()) return;
    if (!CheckBalancedBoxes()) return;
    vb::Long refCode = 0;
    vb::Single refConc = 0;
    SetRefrigerant(refCode, refConc, lngErr, sErrMsg);
    if (ReportEngineError(lngErr, sErrMsg, true)) return;
    // Becomes false when the temperature check has already shown VersionMessage and R&D mode
    // continues, so the same message does not appear twice.
    bool versionChecked = true;
    if (!CheckSecondaryTemps_C(CondRatingCheck, cboSeries.Text(), BrineOutletTemp, pApproval, SeriesVersion,
                               VersionMessage)) {
      Warn(msgkind::Notice, VersionMessage);
      if (!rd) return;
      versionChecked = false;
    }
    if (versionChecked && !VersionMessage.empty()) {
      // For the high pressure and high temperature versions the message only informs and the run
      // continues. For any other version the refrigerant's name is appended and a normal user is
      // stopped.
      if (SeriesVersion != kVersionHighPressure && SeriesVersion != kVersionHighTemperature) {
        Warn(msgkind::Notice, VersionMessage + cboRef.Text() + "!");
        if (!rd) return;
      } else {
        Warn(msgkind::Notice, VersionMessage);
      }
    }

    SetMousePointer(forms::pointer::Hourglass);
    labCounter.SetVisible(true);
    SelectionEvents events;
    events.Message = [](const SelectionMessage& m) { Warn(m.Kind, m.Text); };
    events.Progress = [this](const std::string& model) {
      labCounter.SetCaption(model);
      // Redraws the label at once, so that the current model is visible while the selection is
      // still running.
      labCounter.Refresh();
    };
    SelectionResult run = RunSelection_C(GatherDuty(), GatherChoice(), Engine, events);
    // The run's data are moved into the form before ShowResult, which reads Results; run must not
    // be used for these members afterwards. Listed and Failed are not moved and stay valid below.
    Results = std::move(run.Results);
    CondRatingCheck = std::move(run.Check);
    CondRatingIn = std::move(run.In);
    CondRatingOut = std::move(run.Out);
    SeriesVersion = std::move(run.SeriesVersion);
    DesigOption = std::move(run.DesigOption);
    OwnNozzles = run.OwnNozzles;
    // A run that lists nothing leaves no list to re-show on a unit switch and no work to lose.
    if (run.Listed) ShowResult();
    ResultShown = run.Listed && !run.Failed && lstResult.ItemCount() > 0;
  } catch (const vb::Error& e) {
    ResultShown = false;
    Warn(msgkind::Notice, vb::ErrorText(e));
  }
}

// Takes a snapshot of the inputs for the selection. The temperatures, flow and capacity come from
// the form's numeric members, not from the boxes, so the checks and the thermal balance must have
// run first.
CondenserDuty FCond::GatherDuty() const {
  CondenserDuty d;
  d.BrineIndex = cboBrine.ListIndex();
  d.BrineFluidCode = FluidAt(ProgramGlobals.CondBrines, cboBrine.ListIndex()).FluidCode;
  d.BrineConcText = txtBrine(1).Text();
  d.OtherFluid = OtherFluid;
  d.RefCode = FluidAt(ProgramGlobals.CondRefrigerants, cboRef.ListIndex()).FluidCode;
  d.Refrigerant = cboRef.Text();
  d.Capacity = Capacity;
  d.BrineInletTemp = BrineInletTemp;
  d.BrineOutletTemp = BrineOutletTemp;
  d.BrineFlow = BrineFlow;
  d.BrineFouling = BrineFouling;
  d.DewTemp = DewTemp;
  d.VapourInletTemp = VapourInletTemp;
  d.Subcooling = Subcooling;
  d.RefFouling = RefFouling;
  d.FindTdew = chkResult.Value() != 0;
  d.CounterCurrent = cboFlow.ListIndex() == 0;
  d.SuphTreated = chkSuph.Value() != 0;
  d.SubcTreated = chkSubc.Value() != 0;
  d.RecomputeProperties = chkPhysProp.Value() != 0;
  // Nozzles are offered only in R&D mode and for one particular model; list index 0 stands for all
  // models and gives False.
  d.NozzlesOffered = cboModel.ListIndex() > 0 && ProgramGlobals.RDVersion;
  d.OwnNozzles = chkRefNoz.Value() == forms::CheckBox::Checked;
  d.NozzleInText = txtDin.Text();
  d.NozzleInCountText = txtNConnIn.Text();
  d.NozzleOutText = txtDout.Text();
  d.NozzleOutCountText = txtNConnOut.Text();
  return d;
}

CondenserChoice FCond::GatherChoice() const {
  CondenserChoice c;
  c.Series = cboSeries.Text();
  // The first entry of the model list is passed as the pattern "%", meaning every model of the
  // series; any other entry is passed by its own name.
  c.Model = cboModel.ListIndex() == 0 ? "%" : cboModel.Text();
  c.PassCode = PassCode;
  c.TubeMaterial = cboTubeMat.Text();
  c.Correction = cboCorr.ListIndex();
  c.CorrRefCode = CorrRefCode;
  // SeriesVersion and the check values below are those prepared earlier in the same press of
  // Calculate, so this must not be called before GetSeriesVersion_C and the derating.
  c.SeriesVersion = SeriesVersion;
  c.Check = CondRatingCheck;
  c.MarginMin = MarginMin;
  c.MarginMax = MarginMax;
  c.RDVersion = ProgramGlobals.RDVersion;
  return c;
}

// ---- Result file ---------------------------------------------------------------------------------

void FCond::cmdSave_Click() {
  // Without rows there is nothing to write. The file is made from Results, not from the texts in
  // the list, so the blanks and dashes of the cells play no part in it.
  if (lstResult.ItemCount() == 0) return;
  SaveResultsCsvFile(*this, cmdSave, LastJobFolder,
                     [&](const std::string& target) { return SaveResultsToCSV_C(Results, target); });
}

}  // namespace trelm
