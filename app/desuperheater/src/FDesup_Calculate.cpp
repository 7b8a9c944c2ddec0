// The desuperheater form's selection run (the Calculate button): the entries checked, the series'
// approval for the refrigerant and the temperatures, the heat balance, every candidate model rated by
// the condenser engine's effectiveness method, the models within the margin window listed by
// calculated capacity; and the actions on the list: a model's warnings, its print, the CSV export.
#include <string>
#include <vector>

#include "FCond.h"
#include "FDesup.h"
#include "FPrint.h"
#include "FSaveOpen.h"
#include "mCondenser.h"
#include "mCondenser_CheckValues.h"
#include "mCondenser_Selection.h"
#include "mDatabase_Corrections.h"
#include "mDesuperheater.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "mSaveOpen.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
namespace in = pelna::CondRatingIn;
namespace chk = pelna::CondRatingCheck;
namespace out = pelna::CondRatingOut;
namespace dout = pelna::DesupRatingOut;

// The list is filtered and the best row chosen on the margin of the calculated capacity, and sorted
// by that capacity (the slot before it).
constexpr vb::Integer kMarginSlot = dout::Margin;
constexpr vb::Integer kCapacitySlot = dout::Result;

void Warn(vb::Integer kind, const std::string& text) { ShowProgramMessage(kind, text, "Warning!", "", "", "", ""); }

// The columns of the result list, as the header names them (FDesup_Display.cpp).
constexpr vb::Integer kColumnCount = 25;

// A model of the list is "offered" (can be chosen, printed) when its rating was neither blocked nor
// failed.
bool Offered(const ModelResult& r) { return r.ErrLevel == -1 || r.ErrLevel == 0; }
}  // namespace

// ---- Input checks --------------------------------------------------------------------------------

bool FDesup::CheckInputData(vb::Single& maxVapourInlet) {
  auto stop = [](const std::string& text, forms::TextBox* focus) {
    Warn(msgkind::Notice, text);
    if (focus) focus->SetFocus();
    return false;
  };
  auto given = [](const forms::TextBox& b) { return !b.Text().empty(); };
  auto boxValue = [](const forms::TextBox& b) { return vb::CSng(vb::CDbl(b.Text())); };
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  // A limit in calculation units as the boxes show it: in the active system, two decimals.
  auto shownLimit = [&](vb::Single value, vb::Integer quantity) {
    return vb::CSng(vb::Round(static_cast<double>(UnitCoversion(value, -1, active, quantity, UnitError)), 2));
  };

  if (FluidAt(ProgramGlobals.DesupBrines, cboBrine.ListIndex()).FluidCode == kSeaWaterCode &&
      !IsMarineSeries(cboSeries.Text(), CfgCode))
    return stop("You can't use the selected series with sea water!" + std::string(kCrLf) +
                    "Select a marine series or change the brine",
                nullptr);
  if (txtBrine(1).Enabled() && !given(txtBrine(1))) return stop("You must enter the brine concentration!", &txtBrine(1));
  if (!given(txtBrine(5))) return stop("You must enter the fouling factor!", &txtBrine(5));
  if (txtRef(5).Enabled() && !given(txtRef(5))) return stop("You must enter the fouling factor!", &txtRef(5));
  if (!given(txtRef(0))) return stop("You must enter the condensing pressure!", &txtRef(0));

  // The admitted patterns: the capacity with two values of each side, or five of the six values
  // without it; the balance computes the rest.
  const bool capacity = given(txtBrine(0));
  const bool brineSide = given(txtBrine(2)) && given(txtBrine(3)) && given(txtBrine(4));
  const bool refSide = given(txtRef(2)) && given(txtRef(3)) && given(txtRef(4));
  int count = capacity ? 1 : 0;
  for (vb::Integer i : {2, 3, 4}) count += (given(txtBrine(i)) ? 1 : 0) + (given(txtRef(i)) ? 1 : 0);
  if (count < 5) return stop("Some thermal data is missing: check brine and refrigerant side data!", nullptr);
  if (capacity && brineSide)
    return stop("If you enter the capacity, you can't enter the brine temperatures and the flow rate!", &txtBrine(3));
  if (capacity && refSide)
    return stop("If you enter the capacity, you can't enter the refrigerant temperatures and the flow rate!",
                &txtRef(4));
  if (!capacity && brineSide && refSide)
    return stop("Too many input data: delete one input data on refrigerant side or on brine side !", nullptr);

  // The suggested least tube-side fouling only warns; the box shows fouling x 10000.
  if (ProgramGlobals.DesupCheckValues.size() <= 5) vb::Raise(vb::err::SubscriptOutOfRange);
  const vb::Single suggested = vb::CSng(vb::Round(
      UnitCoversion(ProgramGlobals.DesupCheckValues[5], -1, active, UnitQuantity::FoulingFactor, UnitError) * 10000.0,
      2));
  if (boxValue(txtBrine(5)) < suggested)
    Warn(msgkind::Notice, "The entered tube side fouling factor is lower than the minimum suggested " +
                              FormatForDisplay(suggested, "0.00") + " " +
                              ProgramGlobals.UnitTable(active, UnitQuantity::FoulingFactor).Label);

  if (given(txtRef(2))) {
    const vb::Single limit = shownLimit(maxVapourInlet, UnitQuantity::Temperature);
    if (boxValue(txtRef(2)) > limit)
      return stop("Vapor inlet temperature must be lower than " + vb::CStr(limit) + "!", &txtRef(2));
  }
  if (given(txtRef(3))) {
    // The vapour must leave the desuperheater still superheated.
    const vb::Single limit = shownLimit(CalcValues.Tdew, UnitQuantity::Temperature);
    if (boxValue(txtRef(3)) <= limit)
      return stop("Vapor outlet temperature must be higher than " + vb::CStr(limit) + "!", &txtRef(3));
  }
  return true;
}

// What decided a series version that is not the standard one: the entry beyond the standard
// version's design limit, with both values, and the limit of the version it then needs.
std::string FDesup::VersionReason(vb::Single vapourInlet, vb::Single pressure, vb::Single brineOutlet) {
  SeriesDesignLimits l;
  GetMaxPressure_C(cboSeries.Text(), CheckValues(chk::PdesignReduction), l);
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  const auto shown = [&](vb::Single value, vb::Integer q) {
    return FormatForDisplay(UnitCoversion(value, -1, active, q, UnitError), "0.00") + " " +
           ProgramGlobals.UnitTable(active, q).Label;
  };
  // Beyond a limit as the series version judges it: by more than 0.005 after rounding to 2 decimals.
  const auto beyond = [](vb::Single value, vb::Single limit) {
    return vb::Round(static_cast<double>(static_cast<vb::Single>(value - limit)), 2) > 0.0;
  };
  const std::string series = cboSeries.Text();
  std::string reason;
  if (vapourInlet != vb::NotAvailable && beyond(vapourInlet, l.DesignTempShell)) {
    reason = "The vapour inlet temperature " + shown(vapourInlet, UnitQuantity::Temperature) + " is above " +
             shown(l.DesignTempShell, UnitQuantity::Temperature) + ", the shell design temperature of the standard " +
             "version of the series " + series;
    reason += beyond(vapourInlet, l.HighTempTempShell)
                  ? ", and above " + shown(l.HighTempTempShell, UnitQuantity::Temperature) +
                        ", that of its High Temperature version."
                  : " (the High Temperature version takes up to " +
                        shown(l.HighTempTempShell, UnitQuantity::Temperature) + ").";
  } else if (pressure > 0 && beyond(pressure, l.DesignPressure)) {
    reason = "The refrigerant pressure at the approval temperature, " + shown(pressure, UnitQuantity::Pressure) +
             ", is above " + shown(l.DesignPressure, UnitQuantity::Pressure) +
             ", the design pressure of the standard version of the series " + series + ".";
  }
  if (brineOutlet != vb::NotAvailable && beyond(brineOutlet, CheckValues(chk::TtubeMax)))
    reason += std::string(reason.empty() ? "" : kCrLf) + "The secondary-fluid outlet temperature " +
              shown(brineOutlet, UnitQuantity::Temperature) + " is above " +
              shown(CheckValues(chk::TtubeMax), UnitQuantity::Temperature) + ", the tube side design temperature.";
  return reason;
}

// The version message with what decided it.
std::string FDesup::WithVersionReason(const std::string& message, vb::Single vapourInlet, vb::Single pressure,
                                      vb::Single brineOutlet) {
  const std::string reason = VersionReason(vapourInlet, pressure, brineOutlet);
  return reason.empty() ? message : message + kCrLf + reason;
}

// ---- Selection run -------------------------------------------------------------------------------

void FDesup::cmdCalculate_Click() {
  const PropertyDataFileRun lookups;  // the property data file is looked at once for the run's limits
  const SelectionRunEnd done(*this, Busy, labCounter);  // every way out ends the run's state
  try {
    Busy = true;
    ResetResults();
    const bool rd = ProgramGlobals.RDVersion;
    if (cboModel.ListCount() == 0)
      return Warn(msgkind::Notice, "No model is available! Select a series or check the database.");
    // What the boxes show is what is rated: an entry left without its check is checked now.
    if (!CheckEveryBox()) return;
    // The outlet bore of the model's nozzles is the bore of each of its connections: a bore without
    // their number cannot be rated.
    if (cboModel.ListIndex() > 0 && rd && !txtDout.Text().empty() && txtNConn.Text().empty()) {
      Warn(msgkind::Notice, MissingInputText(txtNConn));
      txtNConn.SetFocus();
      return;
    }
    const vb::Single refCode = FluidAt(ProgramGlobals.DesupRefrigerants, cboRef.ListIndex()).FluidCode;
    if (!IsMaterialCompatible(cboTubeMat.Text(), refCode))
      return Warn(msgkind::Notice,
                  "The selected refrigerant is not compatible with the selected tube material: change your input data!");
    // Without a pressure there is no dew temperature to approve the series at: the pressure check's
    // own message, before the approval reads the empty box.
    if (txtRef(1).Text().empty()) {
      Warn(msgkind::Notice, "You must enter the condensing pressure!");
      txtRef(0).SetFocus();
      return;
    }
    lngErr = 0;
    sErrMsg.clear();
    const vb::Single tApproval = GetApprovalTemperature_D(txtRef(1).Text(), lngErr, sErrMsg);
    // The saturation pressure reports its own engine error.
    const vb::Single pApproval = GetAppPresRef(tApproval, 1.0f, lngErr, sErrMsg);
    if (lngErr != 0) return;
    if (pApproval < 0) {
      Warn(msgkind::Notice, "Please, contact DARVEK for checking the approval limits of the series " + cboSeries.Text() +
                                " with " + cboRef.Text() + " in the required Application conditions!");
      if (!rd) return;
    }
    CopyCheckValues_D(CheckValues);
    const vb::Single brineCode = FluidAt(ProgramGlobals.DesupBrines, cboBrine.ListIndex()).FluidCode;
    DerateBrineNozzleVelocities(CheckValues, brineCode);
    // The series version follows the vapour inlet temperature of this duty. A typed one sets the
    // limit the input check holds it to; the version is then decided on the temperature the balance
    // settled, so that what the box held before never decides it.
    const vb::Single typedInlet = txtRef(2).Text().empty() ? vb::NotAvailable : CalcValues.VapourTin;
    GetSeriesVersion_C(CheckValues, cboSeries.Text(), typedInlet, pApproval, VersionText, VersionMessage);
    if (!CheckInputData(CheckValues(chk::TvapInMax))) return;
    if (!CalculateThermalBalance()) return;
    GetSeriesVersion_C(CheckValues, cboSeries.Text(), CalcValues.VapourTin, pApproval, VersionText, VersionMessage);
    if (!CheckBalanceInputData()) return;
    if (!CheckBalancedBoxes()) return;
    if (!CheckSecondaryTemps_C(CheckValues, cboSeries.Text(), CalcValues.BrineTout, pApproval, VersionText,
                               VersionMessage)) {
      Warn(msgkind::Notice, WithVersionReason(VersionMessage, CalcValues.VapourTin, pApproval, CalcValues.BrineTout));
      if (!rd) return;
    } else if (!VersionMessage.empty()) {
      if (VersionText == kVersionHighPressure || VersionText == kVersionHighTemperature) {
        Warn(msgkind::Notice, WithVersionReason(VersionMessage, CalcValues.VapourTin, pApproval, vb::NotAvailable));
      } else {
        Warn(msgkind::Notice, WithVersionReason(VersionMessage + cboRef.Text() + "!", CalcValues.VapourTin, pApproval,
                                                vb::NotAvailable));
        if (!rd) return;
      }
    }

    SetMousePointer(forms::pointer::Hourglass);
    labCounter.SetVisible(true);
    if (!RateModels()) return;
    ListResults();
  } catch (const vb::Error& e) {
    RatingDone = false;
    Results = ModelResults(0, 0);
    lstResult.ClearItems();
    SetMousePointer(forms::pointer::Default);
    Warn(msgkind::Notice, vb::ErrorText(e));
  }
}

bool FDesup::RateModels() {
  const std::string modelFilter = cboModel.ListIndex() <= 0 ? "%" : cboModel.Text();
  for (vb::Long i = 0; i <= kDesupRatingInUpper; ++i) RatingIn(i) = vb::NotAvailable;
  RatingIn(in::ReusePhysProp) = 0;
  std::string prevSeries;
  vb::Integer prevTube = -1;
  vb::Integer index = -1;
  // The run reads the same tables for every model: one read lock for the whole run, and the
  // correction factors read once per series.
  const db::ReadTransaction reading(ProgramGlobals.DbConnection);
  CorrectiveFactorRows factors;
  db::Recordset rs;
  GetModelData_C(cboSeries.Text(), modelFilter, CfgCode, cboTubeMat.Text(), rs);
  if (!rs.IsOpen() || rs.RecordCount() == 0) {
    Warn(msgkind::Notice, "No model has been calculated: check your input data");
    return false;
  }
  const bool coCurrent = cboFlow.ListIndex() == 1;
  const bool seaWater = FluidAt(ProgramGlobals.DesupBrines, cboBrine.ListIndex()).FluidCode == kSeaWaterCode;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    lngErr = 0;
    sErrMsg.clear();
    const std::string model = rs.Field("Model").ToString();
    labCounter.SetCaption(model);
    labCounter.Refresh();
    if (coCurrent && rs.Field("NPASSES").ToDouble() > 1) continue;  // co-current flow: one pass only
    AssignInputData(rs, RatingIn, lngErr, sErrMsg);
    if (lngErr != 0) continue;
    const std::string series = rs.Field("Series").ToString();
    if (cboCorr.ListIndex() > 0) {
      vb::Single corrDP = rs.Field("CorrDP").ToSingle(), commCorrDP = rs.Field("CommCorrDP").ToSingle();
      if (!AssignCorrectiveFactors_C(series, model, rs.Field("TubeMaterial").ToString(), corrDP, commCorrDP, CfgCode,
                                     vb::CLng(RatingIn(in::RefCode)), RatingIn(in::CorrFactorQ),
                                     RatingIn(in::CorrFactorDP), cboCorr.ListIndex(),
                                     CorrectionIndex, &factors)) {
        rs.Close();
        return false;
      }
      // Of the two factors only the pressure-drop one applies to a desuperheater.
      RatingIn(in::CorrFactorQ) = 1;
    }
    const vb::Integer idTube = vb::CInt(rs.Field("ID_TUBE").ToDouble());
    if (series != prevSeries || idTube != prevTube)
      AssignVelocityRange_C(CheckValues, idTube, rs.Field("CFG").ToString(), cboTubeMat.Text());
    com::Call(Engine, "MakeRatingDesuperheater_NTU", RatingIn, CheckValues, RatingOut, lngErr, sErrMsg);
    RatingDone = true;
    // The engine rated sea water as water; the record names the fluid of the list.
    if (seaWater) RatingOut(out::BrineCode) = kSeaWaterCode;
    RemoveDuplicateCodes(sErrMsg);  // each entry once, no closing "/"
    ++index;
    SaveResult_D(CfgCode, VersionText, rs, index, RatingOut, lngErr, sErrMsg, Results);
    const vb::Single ps = (CheckValues(chk::Pmax) / 100000 - 1) / CheckValues(chk::PdesignReduction);
    Results(index).PEDCategory =
        GetPEDcategory(rs.Field("VolumeR"), com::Variant(RatingIn(in::RefCode)), com::Variant(ps), 1.0f);
    if (IsFatalResult(Results(index))) {
      Warn(msgkind::Critical, StoppedRatingText(Results(index)));
      break;
    }
    if (RatingIn(in::ReusePhysProp) == 0) RatingIn(in::ReusePhysProp) = 1;
    prevTube = idTube;
    prevSeries = series;
  }
  rs.Close();
  return true;
}

void FDesup::ListResults() {
  if (!ProgramGlobals.RDVersion)
    FilterResults(Results, MarginWindow[0], MarginWindow[1], kMarginSlot, -999);
  bool calculated = false;
  for (const ModelResult& r : Results.Elements()) calculated = calculated || r.MarginOK != 0;
  // R&D mode lists every rated model, the blocked ones with their marks; outside it, the models the
  // filter kept (a single rated model whatever it holds).
  const bool rated = !Results(Results.LBound()).CFG.empty();
  if ((ProgramGlobals.RDVersion && rated) || (Results.UBound() == 0 && rated) || calculated) {
    SortResult(kCapacitySlot, Results);
    ShowResult();
  } else {
    Warn(msgkind::Notice, "No model has been calculated: check your input data");
  }
}

// ---- Result list ---------------------------------------------------------------------------------

void FDesup::ShowResult() {
  try {
    const vb::Integer remembered = SelectedResult;
    const bool rd = ProgramGlobals.RDVersion;
    lstResult.SetVisible(false);
    lstResult.ClearItems();
    for (vb::Integer i = Results.LBound(); i <= Results.UBound(); ++i) {
      const ModelResult& r = Results(i);
      std::vector<std::string> t(kColumnCount, "-");
      t[0] = r.Model;
      t[1] = " ";
      if (Offered(r)) {
        auto o = [&](int slot) { return r.Out(slot); };
        auto count = [&](int slot) { return FormatForDisplay(o(slot), "0"); };
        const std::vector<std::string> cells = {
            r.Model,
            " ",
            r.MarginText,
            Shown(o(out::wDPTot), UnitQuantity::PressureDrop),
            Shown(o(dout::wVelTube), UnitQuantity::Velocity),
            Shown(o(out::rDPTot), UnitQuantity::PressureDrop),
            Shown(o(out::rVelNozzleIn), UnitQuantity::Velocity),
            Shown(o(out::rVelNozzleOut), UnitQuantity::Velocity),
            Shown(o(dout::K), UnitQuantity::HeatTransferCoefficient),
            Shown(o(dout::DTeff), UnitQuantity::TemperatureDifference),
            Shown(o(out::Sext), UnitQuantity::Area),
            count(out::NPASSES),
            Shown(r.DEXT, UnitQuantity::Length),
            Shown(r.Length / 1000, UnitQuantity::Length),
            Shown(o(out::LTUBE), UnitQuantity::Length),
            count(out::NTUBES),
            Shown(r.VolumeR / 1000, UnitQuantity::RefrigerantVolume),
            Shown(r.VolumeB / 1000, UnitQuantity::BrineVolume),
            count(out::BaffleNumber),
            Shown(o(dout::BaffleSpacing), UnitQuantity::Length),
            Shown(o(out::rDPNozzleIn), UnitQuantity::PressureDrop),
            Shown(o(out::rDPShell), UnitQuantity::PressureDrop),
            Shown(o(out::rDPNozzleOut), UnitQuantity::PressureDrop),
            Shown(o(dout::wAlfa), UnitQuantity::HeatTransferCoefficient),
            Shown(o(dout::rAlfa), UnitQuantity::HeatTransferCoefficient)};
        t = cells;
      }
      // A blocked or failed row shows "-" in every value column; outside R&D mode the R&D columns
      // stay empty on every row, so that no row opens them.
      if (!rd)
        for (vb::Integer c = 0; c < kColumnCount; ++c)
          if (IsRDColumn(c)) t[static_cast<size_t>(c)] = " ";
      const vb::Long row = lstResult.AddItem(t[0]);
      for (vb::Integer c = 1; c < kColumnCount; ++c) lstResult.SetSubItem(row, c, t[static_cast<size_t>(c)]);
    }
    // A new list chooses the model that meets the duty with the least surplus (the one closest to
    // it only when none meets it); a blocked or failed rating is never chosen, so a list of such
    // models only starts with no row chosen.
    SelectedResult = UpdatingUnits ? remembered : FindCoveringResultIndex(Results, kMarginSlot);
    FinishResultList(lstHeader, lstResult, Results, SelectedResult, labCounter);
    UpdateWarningsButton();
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!", "", "", "", "ShowResult");
  }
}

bool FDesup::HasSelectedResult() const { return IsListedResult(lstResult, Results, SelectedResult); }

void FDesup::UpdateWarningsButton() {
  bool any = false;
  if (HasSelectedResult()) {
    const ModelResult& r = Results(SelectedResult);
    any = r.Messages.IsAllocated() && r.Messages.Size() > 0 && !r.Messages(r.Messages.LBound()).empty();
  }
  cmdMsg.SetEnabled(any);
}

void FDesup::lstResult_ItemClick(vb::Long item) {
  SelectedResult = static_cast<vb::Integer>(item - 1);
  if (!HasSelectedResult()) return;
  UpdateWarningsButton();
  labCounter.SetCaption(Results(SelectedResult).Model);
}

void FDesup::cmdMsg_Click() {
  if (lstResult.ItemCount() == 0 || !HasSelectedResult()) return;
  ModelResult& r = Results(SelectedResult);
  ShowResultWarnings(r, [&](const std::string& message) { return IsMessageShown(message, r); });
}

void FDesup::cmdPrint_Click() {
  // A failed rating is printed only in R&D mode, where it is listed to be looked into.
  if (!IsResultPrintable(lstResult, Results, SelectedResult)) return;
  SetPrintData();
  ProgramGlobals.HeatPumpPrintable = false;
  ShowPrintDialog();
}

void FDesup::cmdSave_Click() {
  if (lstResult.ItemCount() == 0) return;
  SaveResultsCsvFile(*this, cmdSave, LastFolder, [&](const std::string& target) {
    const std::string fluid = OtherFluid.InUse ? OtherFluid.Name : cboBrine.Text();
    return WriteResultHeader_D(fluid, cboRef.Text(), Results, target);
  });
}

}  // namespace trelm
