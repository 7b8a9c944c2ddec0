// The condenser datasheet of the calculated-capacity variant: a model rated by the condenser engine
// at the entered dew temperature (block A of CondRatingOut) for its calculated capacity, with the
// duty asked for, and the dew temperature at which the model gives that duty (block B).
#include <string>
#include <vector>

#include "pelna/CondSlots.h"
#include "mGenericUtility.h"
#include "mPrintRoutine_Frame.h"
#include "mPrintRoutine_Rows.h"

namespace trelm {

namespace {

namespace slot = pelna::CondRatingOut;
namespace q = UnitQuantity;
using Cells = SheetCells;

void CalculatedCapacityRows(DatasheetRun& run) {
  ModelResult& r = run.args.DocResult;
  LabelDictionary& labels = run.args.Labels;

  run.LabelRow("Series", [&] { return Cells{r.Series}; });
  // The catalogue name; under ASME products an approved model carries its approval.
  run.LabelRow(
      "Model",
      [&] {
        const std::string approved = ApprovedModelName(r);
        return Cells{approved.empty() ? r.Model : approved};
      },
      RowMark::Key);
  run.LabelRow("Configuration", [&] { return Cells{GetPassText(r.CFG, labels)}; }, RowMark::Key);
  run.LabelRow("NPshell", [&] { return Cells{FormatForDisplay(r.Out(slot::NPASSES), "0")}; });
  run.LabelRow("TubeMaterial", [&] { return Cells{r.TubeMaterial}; }, RowMark::Key);
  run.BlankRow();
  // The duty asked for, with the secondary-fluid outlet at the dew temperature that gives it.
  run.LabelRow("Capacity_Req", [&] { return RequiredCapacityCells(r, slot::Qcalc, slot::Margin); });
  run.LabelRow("Temperature_Req", [&] { return TemperaturePairCells(r, slot::wTi, slot::wTuCalcMatch); });
  SlotRows(run, {{"Capacity_Cal", slot::Qcalc, q::Capacity, RowMark::Key}});
  run.LabelRow("Margin", [&] { return Cells{r.MarginText, "%"}; }, RowMark::Key);
  ApprovalRows(run);
  SlotRows(run, {{"Surface", slot::Sext, q::Area}});
  run.BlankRow();

  // Both sides as rated at the entered dew temperature.
  run.Heading("TubeSide");
  SecondaryFluidRow(run);
  run.LabelRow("FluidTemperature", [&] { return TemperaturePairCells(r, slot::wTi, slot::wTuCalc); });
  SlotRows(run, {{"FluidFlow", slot::wMV, q::VolumeFlowRate},
                 {"FluidDP", slot::wDPTot, q::PressureDrop},
                 {"VelocityTube", slot::wVelTube, q::Velocity},
                 {"Fouling", slot::InFoulingInt, q::FoulingFactor}});
  MeanPropertyRows(run, slot::wDensity, slot::wCp, slot::wConductivity, slot::wViscosity);
  run.BlankRow();

  run.Heading("ShellSide");
  run.LabelRow("Fluid", [&] { return Cells{r.Refrigerant}; }, RowMark::Key);
  SlotRows(run, {{"InVapT", slot::Res43, q::Temperature},
                 {"DTsuph", slot::rDTsuph, q::TemperatureDifference},
                 {"DewCondT", slot::rTdew, q::Temperature},
                 {"DewCondP", slot::rPcond, q::Pressure},
                 {"BubT", slot::Res46, q::Temperature},
                 {"DTsubc", slot::rDTsubc, q::TemperatureDifference},
                 {"FluidFlow", slot::rMFR, q::MassFlowRate},
                 {"FluidDP", slot::rDPTot, q::ShellSidePressureDrop}});
  DewTemperatureForDutyRow(run, slot::rTdewMatch);
  run.BlankRow();
  VolumeAndConnectionRows(run);
}

}  // namespace

const std::vector<std::string>& CondOutCalcKeys() {
  static const std::vector<std::string> keys = {
      "Series", "Model", "Configuration", "NPshell", "TubeMaterial", "Capacity_Req", "Temperature_Req",
      "Capacity_Cal", "Margin", "PedCategory", "AsmeApproval", "Surface", "TubeSide", "Fluid", "FluidTemperature",
      "FluidFlow", "FluidDP", "VelocityTube", "Fouling", "MeanDensity", "MeanSpecificHeat", "MeanConductivity",
      "MeanViscosity", "ShellSide", "InVapT", "DTsuph", "DewCondT", "DewCondP", "BubT", "DTsubc", "DewCondTNew",
      "RefVolume", "BrineVolume", "RefReserve", "Dimensions", "BrineConn", "RefConn", "1 pass", "2 passes",
      "4 passes", "1", "14", "15", "16", "17", "18", "19", "46", "9999"};
  return keys;
}

void GenerateDoc_CondOut(DatasheetArgs& args) {
  RunDatasheetFrame(args, FamilyMember("GenerateDoc_CondOut"), CalculatedCapacityRows);
}

}  // namespace trelm
