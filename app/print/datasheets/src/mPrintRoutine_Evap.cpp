// The evaporator datasheets: a model rated by the evaporator engine (slots of EvapRatingOut, values in
// calculation units) as a dry-expansion evaporator, the refrigerant evaporating in the tubes and the
// secondary fluid cooled on the shell side, or as a heat-pump condenser, the refrigerant condensing in
// the tubes and the secondary fluid heated. The view selects the title and the refrigerant rows.
//
// The engine rates the model twice: block A at the dew temperature entered, block B at the dew
// temperature it found for the entered duty. The sheet of the evaporator form prints the flows,
// pressure drops, outlet temperature and properties of block B; the calculated-capacity sheet prints
// those of block A with the capacity reached there.
#include <functional>
#include <string>
#include <vector>

#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "mPrintRoutine_Frame.h"
#include "mPrintRoutine_Rows.h"
#include "morvi/EvapSlots.h"
#include "pelna/CondSlots.h"

namespace trelm {

namespace {

namespace out = morvi::EvapRatingOut;
namespace q = UnitQuantity;
using Cells = SheetCells;

// The secondary-fluid row shared with the condenser sheets reads the fluid code and concentration
// from the same two slots in both engines' arrays.
static_assert(out::Result1 == pelna::CondRatingOut::BrineCode && out::Result2 == pelna::CondRatingOut::BrineConc);

// Where the two sheets differ: which rating their shell-side and tube-side rows print, the model
// text, and the rows only one of them has.
struct EvapSheet {
  const char* Generator;
  std::string (*Designation)(ModelResult& r);
  bool CalculatedCapacityRow;  // the capacity reached at the entered dew temperature
  int Outlet;                  // secondary-fluid outlet temperature of the shell-side rows
  int ShellDP;                 // secondary-fluid pressure drop
  int Density, SpecificHeat, Conductivity, Viscosity;  // the secondary fluid's mean properties
  int VapourVelocity, RefrigerantFlow, RefrigerantDP;
  int InletQuality;    // the flash-gas quality after the valve
  bool StartOrEndRow;  // where evaporation starts, or condensation ends
  bool MaxFlowRow;     // the largest secondary-fluid flow the model takes
};

// The evaporator form's sheet: the designation with the letters of the rated case (what the builder
// writes back stays in the printed record); an approved model of the ASME products shows its
// approved name in brackets and the configuration instead.
std::string RatedCaseDesignation(ModelResult& r) {
  std::string text = BuildDesignation_Evap(r.Series, r.Model, r.Refrigerant, r.Brine, r.DesigOption1, r.Version,
                                           r.DesigOption2, r.DesigOption4, r.CFG, r.Out(out::NPRef));
  if (AsmeApproved(r)) text = WithAsmeName(r, BuildModelDesignation(r.Series, r.Model, r.DesigOption4)) + " / " + r.CFG;
  return text;
}

// The calculated-capacity sheet: the catalogue name with its circuit character, the configuration,
// and the refrigerant passes when there are more than two.
std::string CatalogueDesignation(ModelResult& r) { return EvapCatalogueDesignation(r); }

const EvapSheet kFoundDewSheet = {"GenerateDoc_EvapNEW", &RatedCaseDesignation, false, out::wTuCalcMatch,
                                  out::wDPMatch, out::UserFluidDensity2, out::UserFluidCp2,
                                  out::UserFluidConductivity2, out::UserFluidViscosity2, out::rVelMatch,
                                  out::rMFRMatch, out::rDPMatch, out::rXiMatch, false, true};
const EvapSheet kEnteredDewSheet = {"GenerateDoc_Evap", &CatalogueDesignation, true, out::wTuCalc, out::wDP,
                                    out::UserFluidDensity, out::UserFluidCp, out::UserFluidConductivity,
                                    out::UserFluidViscosity, out::rVel, out::rMFR, out::rDP, out::rXi, true, false};

void EvaporatorRows(DatasheetRun& run, const EvapSheet& sheet) {
  ModelResult& r = run.args.DocResult;
  LabelDictionary& labels = run.args.Labels;

  run.LabelRow("Series", [&] { return Cells{r.Series}; });
  run.Row([&] { return Cells{"", labels.Item("Model") + " / " + labels.Item("Configuration"), sheet.Designation(r)}; },
          RowMark::Key);
  run.LabelRow("NCircuit", [&] { return Cells{r.DesigOption4}; });
  run.LabelRow("TubeMaterial", [&] { return Cells{r.TubeMaterial}; }, RowMark::Key);
  run.BlankRow();
  // The duty asked for, with the secondary-fluid outlet at the dew temperature that gives it.
  run.LabelRow("Capacity_Req", [&] { return RequiredCapacityCells(r, out::QCalc, out::Res63); });
  run.LabelRow("Temperature_Req", [&] { return TemperaturePairCells(r, out::wTi, out::wTuCalcMatch); });
  if (sheet.CalculatedCapacityRow) SlotRows(run, {{"Capacity_Cal", out::QCalc, q::Capacity, RowMark::Key}});
  run.LabelRow("Margin", [&] { return Cells{r.MarginText, "%"}; }, RowMark::Key);
  ApprovalRows(run);
  // The outside surface: the engine's inside surface scaled by the outside to inside surface per
  // metre of tube.
  run.LabelRow("Surface", [&] { return Cells{ValueCell(EvapOutsideSurface(r), q::Area), UnitCell(q::Area)}; });
  run.BlankRow();

  run.Heading("ShellSide");
  SecondaryFluidRow(run);
  run.LabelRow("FluidTemperature", [&] { return TemperaturePairCells(r, out::wTi, sheet.Outlet); });
  SlotRows(run, {{"FluidFlow", out::wMV, q::VolumeFlowRate},
                 {"FluidDP", sheet.ShellDP, q::PressureDrop},
                 {"Fouling", out::FoulingExt, q::FoulingFactor}});
  MeanPropertyRows(run, sheet.Density, sheet.SpecificHeat, sheet.Conductivity, sheet.Viscosity);
  // A user-defined fluid's own freezing point decides, also when it has none; else the engine's.
  TemperatureRowWhenComputed(run, "FreezingPoint", [&] { return EvapFreezingPoint(r); });
  run.BlankRow();

  run.Heading("TubeSide");
  run.LabelRow("Fluid", [&] { return Cells{r.Refrigerant}; }, RowMark::Key);
  if (run.args.EvaporatorView) {
    // The liquid fed to the valve, the dew point at the outlet and the flash-gas quality after the valve.
    SlotRows(run, {{"BubCondT", out::rTCbub, q::Temperature},
                   {"DTsubc", out::rDTsubc, q::TemperatureDifference},
                   {"DewEvapT", out::rTdew, q::Temperature, RowMark::Key},
                   {"DewEvapP", out::Pdew, q::Pressure},
                   {"InVapX", sheet.InletQuality, q::VapourQuality}});
    if (sheet.StartOrEndRow) SlotRows(run, {{"StartEvapT", out::rTstart, q::Temperature}});
    SlotRows(run, {{"DTsuph", out::rDTsuph, q::TemperatureDifference}});
  } else {
    // The vapour enters superheated above its dew point.
    run.LabelRow("InVapT", [&] {
      const CellValue inlet = Sum({Available(r.Out(out::rTdew)), Available(r.Out(out::rDTsuph))});
      return Cells{ValueCell(inlet, q::Temperature), UnitCell(q::Temperature)};
    });
    SlotRows(run, {{"DewCondT", out::rTdew, q::Temperature, RowMark::Key}, {"DewCondP", out::Pdew, q::Pressure}});
    if (sheet.StartOrEndRow) SlotRows(run, {{"EndCondT", out::rTstart, q::Temperature}});
  }
  SlotRows(run, {{"VaporVelocity", sheet.VapourVelocity, q::Velocity},
                 {"FluidFlow", sheet.RefrigerantFlow, q::MassFlowRate},
                 {"FluidDP", sheet.RefrigerantDP, q::PressureDrop}});
  TemperatureRowWhenComputed(run, run.args.EvaporatorView ? "DewEvapTNew" : "DewCondTNew",
                             [&] { return r.Out(out::rTdewMatch); });
  run.BlankRow();

  if (sheet.MaxFlowRow) {
    run.LabelRow("BrineMaxFlowRate", [&] {
      return Cells{ValueCell(Available(r.Out(out::BrineMaxFlowRate)), q::VolumeFlowRate, kMaxFlowFormat),
                   UnitCell(q::VolumeFlowRate)};
    });
    run.BlankRow();
  }
  VolumeAndConnectionRows(run, {.RefrigerantReserve = false});
}

void GenerateEvapSheet(DatasheetArgs& args, const EvapSheet& sheet) {
  RunDatasheetFrame(args, FamilyMember(sheet.Generator), [&](DatasheetRun& run) { EvaporatorRows(run, sheet); });
}

}  // namespace

const std::vector<std::string>& EvapSheetKeys() {
  // The secondary fluids of the evaporator application's list.
  static const std::vector<std::string> keys = {
      "Series", "Model", "Configuration", "NCircuit", "TubeMaterial", "Capacity_Req", "Temperature_Req",
      "Capacity_Cal", "Margin", "PedCategory", "AsmeApproval", "Surface", "ShellSide", "Fluid", "FluidTemperature",
      "FluidFlow", "FluidDP", "Fouling", "MeanDensity", "MeanSpecificHeat", "MeanConductivity", "MeanViscosity",
      "FreezingPoint", "TubeSide", "BubCondT", "DTsubc", "DewEvapT", "DewEvapP", "InVapX", "StartEvapT", "DTsuph",
      "VaporVelocity", "DewEvapTNew", "InVapT", "DewCondT", "DewCondP", "EndCondT", "DewCondTNew", "BrineMaxFlowRate",
      "RefVolume", "BrineVolume", "Dimensions", "BrineConn", "RefConn", "46", "14", "15", "16", "17", "18", "19",
      "9999"};
  return keys;
}

void GenerateDoc_EvapNEW(DatasheetArgs& args) { GenerateEvapSheet(args, kFoundDewSheet); }

void GenerateDoc_Evap(DatasheetArgs& args) { GenerateEvapSheet(args, kEnteredDewSheet); }

}  // namespace trelm
