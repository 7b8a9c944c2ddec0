// The condenser datasheet of the condenser rating form: the frame with the rows of a model rated by
// the condenser engine (slots of CondRatingOut, values in calculation units).
#include <string>
#include <vector>

#include "pelna/CondSlots.h"
#include "mGenericUtility.h"
#include "mPrintRoutine_Frame.h"
#include "mPrintRoutine_Rows.h"
#include "vb/convert.h"

namespace trelm {

namespace {

namespace slot = pelna::CondRatingOut;
namespace q = UnitQuantity;
using Cells = SheetCells;

// The order of the calls is the order of the rows. The tube side and the refrigerant's flow and
// pressure drop read mostly the Match slots, while DewCondT and DewCondP read rTdew and rPcond;
// DewTemperatureForDutyRow adds the dew temperature that belongs to the Match values. Keep the two
// sets apart when adding a row.
void CondenserRows(DatasheetRun& run) {
  ModelResult& r = run.args.DocResult;
  // One builder serves both Temperature_Req and FluidTemperature, so the two rows cannot show
  // different temperatures.
  const auto secondaryTemperatures = [&] { return TemperaturePairCells(r, slot::wTi, slot::wTuCalcMatch); };

  run.LabelRow("Series", [&] { return Cells{r.Series}; });
  run.LabelRow(
      "Model",
      [&] {
        // An approved name replaces the built designation altogether. BuildDesignation_Cond is
        // then not called, so DesigOption2 and DesigOption3 of the record keep their values;
        // otherwise the call overwrites DesigOption3 and may set DesigOption2.
        const std::string approved = ApprovedModelName(r);
        if (!approved.empty()) return Cells{approved};
        return Cells{BuildDesignation_Cond(r.Model, r.Refrigerant, r.Brine, r.DesigOption1, r.Version, r.DesigOption2,
                                           r.DesigOption3, r.DesigOption4, r.CFG)};
      },
      RowMark::Key);
  run.LabelRow("NPshell", [&] { return Cells{FormatForDisplay(r.Out(slot::NPASSES), "0")}; });
  run.LabelRow("TubeMaterial", [&] { return Cells{r.TubeMaterial}; }, RowMark::Key);
  run.BlankRow();
  run.LabelRow("Capacity_Req", [&] { return RequiredCapacityCells(r, slot::Qcalc, slot::Margin); });
  run.LabelRow("Temperature_Req", secondaryTemperatures);
  run.LabelRow("Margin", [&] { return Cells{r.MarginText, "%"}; }, RowMark::Key);
  ApprovalRows(run);
  SlotRows(run, {{"Surface", slot::Sext, q::Area}});
  run.BlankRow();

  run.Heading("TubeSide");
  SecondaryFluidRow(run);
  run.LabelRow("FluidTemperature", secondaryTemperatures);
  SlotRows(run, {{"FluidFlow", slot::wMV, q::VolumeFlowRate},
                 {"FluidDP", slot::wDPTotMatch, q::PressureDrop},
                 {"VelocityTube", slot::wVelTubeMatch, q::Velocity},
                 {"Fouling", slot::InFoulingInt, q::FoulingFactor}});
  // These four slots must come from the same rating as the pressure drop and velocity above, or
  // the sheet would mix properties of one outlet temperature with results of another.
  MeanPropertyRows(run, slot::wDensityMatch, slot::wCpMatch, slot::wConductivityMatch, slot::wViscosityMatch);
  run.BlankRow();

  run.Heading("ShellSide");
  run.LabelRow("Fluid", [&] { return Cells{r.Refrigerant}; }, RowMark::Key);
  // FluidFlow and FluidDP appear under both side headings with the same label keys. Here they are
  // a mass flow and a shell-side pressure drop, so the quantity decides the unit and format, not
  // the label.
  SlotRows(run, {{"InVapT", slot::Res43, q::Temperature},
                 {"DTsuph", slot::rDTsuph, q::TemperatureDifference},
                 {"DewCondT", slot::rTdew, q::Temperature},
                 {"DewCondP", slot::rPcond, q::Pressure},
                 {"DTsubc", slot::rDTsubc, q::TemperatureDifference},
                 {"FluidFlow", slot::rMFRMatch, q::MassFlowRate},
                 {"FluidDP", slot::rDPTotMatch, q::ShellSidePressureDrop}});
  DewTemperatureForDutyRow(run, slot::rTdewMatch);
  run.BlankRow();

  // The fixed "0.0" pattern overrides the unit table's format for both flow limits. A limit the
  // engine did not give prints the no-value text, but its unit still stands beside it.
  run.LabelRow("BrineMaxFlowRate", [&] {
    return Cells{ValueCell(Available(r.Out(slot::wWMAX)), q::VolumeFlowRate, "0.0"), UnitCell(q::VolumeFlowRate)};
  });
  run.LabelRow("BrineMinFlowRate", [&] {
    return Cells{ValueCell(Available(r.Out(slot::wWMIN)), q::VolumeFlowRate, "0.0"), UnitCell(q::VolumeFlowRate)};
  });
  run.BlankRow();
  VolumeAndConnectionRows(run);
}

}  // namespace

// Holds the label keys that CondenserRows uses, each once even where two rows share it, and those
// of the shared row builders. The pass texts are the keys GetPassText looks up, and the numbers at
// the end are fluid codes in the decimal form that GetFluidDisplayName uses as a key. The list is
// built on the first call and returned by reference afterwards.
const std::vector<std::string>& CondOutKeys() {
  // The secondary fluids as the condenser engine's output holds them: sea water reaches it as 1.
  static const std::vector<std::string> keys = {
      "Series", "Model", "NPshell", "TubeMaterial", "Capacity_Req", "Temperature_Req", "Margin", "PedCategory",
      "AsmeApproval", "Surface", "TubeSide", "Fluid", "FluidTemperature", "FluidFlow", "FluidDP", "VelocityTube",
      "Fouling", "MeanDensity", "MeanSpecificHeat", "MeanConductivity", "MeanViscosity", "ShellSide", "InVapT",
      "DTsuph", "DewCondT", "DewCondP", "DTsubc", "DewCondTNew", "BrineMaxFlowRate", "BrineMinFlowRate", "RefVolume",
      "BrineVolume", "RefReserve", "Dimensions", "BrineConn", "RefConn", "1 pass", "2 passes", "4 passes", "1", "14",
      "15", "16", "17", "18", "19", "46", "9999"};
  return keys;
}

void GenerateDoc_CondOutNEW(DatasheetArgs& args) {
  RunDatasheetFrame(args, FamilyMember("GenerateDoc_CondOutNEW"), CondenserRows);
}

}  // namespace trelm
