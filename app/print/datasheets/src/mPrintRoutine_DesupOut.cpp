// The desuperheater datasheet: a model rated by the condenser engine's desuperheater method
// (DesupRatingOut), refrigerant vapour cooled towards its dew point on the shell side by a
// secondary fluid in the tubes. The sheet shows the duty and the temperatures as entered, and the
// pressure drops, velocities and properties of the rating.
#include <string>
#include <vector>

#include "pelna/CondSlots.h"
#include "mGenericUtility.h"
#include "mPrintRoutine_Frame.h"
#include "mPrintRoutine_Rows.h"

namespace trelm {

namespace {

namespace cond = pelna::CondRatingOut;
namespace desup = pelna::DesupRatingOut;
namespace q = UnitQuantity;
using Cells = SheetCells;

// The option letter of every desuperheater designation.
const std::string kDesuperheaterOption = "R";

void DesuperheaterRows(DatasheetRun& run) {
  ModelResult& r = run.args.DocResult;

  run.LabelRow("Series", [&] { return Cells{r.Series}; });
  run.LabelRow(
      "Model",
      [&] {
        r.DesigOption1 = kDesuperheaterOption;
        return Cells{BuildDesignation_Cond(r.Model, r.Refrigerant, r.Brine, r.DesigOption1, r.Version, r.DesigOption2,
                                           r.DesigOption3, r.DesigOption4, r.CFG)};
      },
      RowMark::Key);
  run.LabelRow("NPshell", [&] { return Cells{FormatForDisplay(r.Out(cond::NPASSES), "0")}; });
  run.LabelRow("TubeMaterial", [&] { return Cells{r.TubeMaterial}; }, RowMark::Key);
  run.BlankRow();
  SlotRows(run, {{"Capacity_Req", cond::Q, q::Capacity}});
  run.LabelRow("Margin", [&] { return Cells{r.MarginText, "%"}; }, RowMark::Key);
  ApprovalRows(run);
  SlotRows(run, {{"Surface", cond::Sext, q::Area}});
  run.BlankRow();

  // The temperatures as entered, on both sides.
  run.Heading("TubeSide");
  SecondaryFluidRow(run);
  run.LabelRow("Temperature2_Req", [&] { return TemperaturePairCells(r, cond::wTi, desup::wTu); });
  SlotRows(run, {{"FluidFlow", cond::wMV, q::VolumeFlowRate},
                 {"FluidDP", cond::wDPTot, q::PressureDrop},
                 {"VelocityTube", desup::wVelTube, q::Velocity},
                 {"Fouling", cond::InFoulingInt, q::FoulingFactor}});
  MeanPropertyRows(run, cond::wDensity, cond::wCp, cond::wConductivity, cond::wViscosity);
  run.BlankRow();

  run.Heading("ShellSide");
  run.LabelRow("Fluid", [&] { return Cells{r.Refrigerant}; }, RowMark::Key);
  run.LabelRow("Temperature2_Req", [&] { return TemperaturePairCells(r, desup::rTi, desup::rTu); });
  SlotRows(run, {{"InletPressure", desup::rPin, q::Pressure},
                 {"DewCondT", desup::rTdew, q::Temperature},
                 {"FluidFlow", desup::rMFR, q::MassFlowRate},
                 {"FluidDP", cond::rDPTot, q::PressureDrop},
                 {"VelNozzleIn", cond::rVelNozzleIn, q::Velocity},
                 {"VelNozzleOut", cond::rVelNozzleOut, q::Velocity}});
  run.BlankRow();
  VolumeAndConnectionRows(run);
}

}  // namespace

const std::vector<std::string>& DesupOutKeys() {
  static const std::vector<std::string> keys = {
      "Series", "Model", "NPshell", "TubeMaterial", "Capacity_Req", "Margin", "PedCategory", "AsmeApproval",
      "Surface", "TubeSide", "Fluid", "Temperature2_Req", "FluidFlow", "FluidDP", "VelocityTube", "Fouling",
      "MeanDensity", "MeanSpecificHeat", "MeanConductivity", "MeanViscosity", "ShellSide", "InletPressure",
      "DewCondT", "VelNozzleIn", "VelNozzleOut", "RefVolume", "BrineVolume", "RefReserve", "Dimensions", "BrineConn",
      "RefConn", "1", "14", "15", "16", "17", "18", "19", "46", "9999"};
  return keys;
}

void GenerateDoc_DesupOut(DatasheetArgs& args) {
  RunDatasheetFrame(args, FamilyMember("GenerateDoc_DesupOut"), DesuperheaterRows);
}

}  // namespace trelm
