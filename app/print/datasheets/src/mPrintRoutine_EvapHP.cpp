// The combined evaporator and heat-pump sheets: one shell rated twice by the evaporator engine, as a
// dry-expansion evaporator (the secondary fluid cooled on the shell side, the refrigerant evaporating
// in the tubes; DatasheetArgs.DocResult2) and as a heat-pump condenser (the secondary fluid heated,
// the refrigerant condensing in the tubes; DocResult). The general data table of the model, then one
// performance table of six columns: shell side (label, value, unit) on the left, tube side on the
// right, the evaporator's section above the heat pump's, then the volumes and connections.
//
// The sheet of the evaporator form (code 9) prints the outlet temperatures, flows and pressure drops
// of block B, the rating at the dew temperature found for the required duty; the calculated-capacity
// variant (code 3) prints those of block A, the rating at the entered dew temperature, with the
// capacity reached there beside the required one. Values are in calculation units until printed; a
// value the engine did not compute prints "-".
#include <optional>
#include <string>
#include <vector>

#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "mPrintRoutine_Frame.h"
#include "mPrintRoutine_Rows.h"
#include "morvi/EvapSlots.h"
#include "print/print_preview.h"
#include "vb/error.h"

namespace trelm {

namespace {

namespace out = morvi::EvapRatingOut;
namespace q = UnitQuantity;
using Cells = SheetCells;

// Where the two sheets differ: the model text, which block the shell-side and tube-side rows read,
// and the rows only one of them has.
struct CombinedSheet {
  const char* Generator;
  std::string (*Designation)(ModelResult& r);
  bool CalculatedCapacity;  // the capacity reached at the entered dew temperature beside the required one
  int Outlet;               // secondary-fluid outlet temperature
  int ShellDP;              // secondary-fluid pressure drop
  int Density, SpecificHeat, Conductivity, Viscosity;  // the secondary fluid's mean properties, of that block
  int VapourVelocity, RefrigerantFlow, RefrigerantDP;
  bool EndOfCondensation;  // the heat pump's refrigerant temperature where condensation ends
  bool MaxFlowRow;         // the largest secondary-fluid flow the model takes, and a blank row after it
};

// The performance table: two groups of label, value and unit, 17.7 cm in all.
constexpr const char* kPerformanceTableFormat = "<+5.07 cm|<+2 cm|<+1.8 cm|<+5.07 cm|<+2 cm|<+1.8 cm";
// Span of a section title over its side's three columns, and of a connection text over the columns
// after its label.
constexpr vb::Long kSideColumns = 3;
constexpr vb::Long kRestOfRow = 5;
// The label columns of the performance table hold 5 cm where a main table's hold 7: a label that the
// language file gives a compact form for (under its key followed by this suffix) prints that form
// there, so that every row stays one line high beside the row of the other side.
constexpr const char* kCompactLabelSuffix = "_Short";
// The performance table's font: its two sections side by side, the volumes and the connections,
// with the warnings of two ratings and the notes below them, on one page.
constexpr vb::Single kPerformanceTableSize = 9;

// The evaporator form's sheet: the designation with the letters of the rated case (the builder
// writes option 2 and the version back into the printed record); an approved model of the ASME
// products adds its approved name in brackets and the configuration.
std::string RatedCaseDesignation(ModelResult& r) {
  const std::string designation = BuildDesignation_Evap(r.Series, r.Model, r.Refrigerant, r.Brine, r.DesigOption1,
                                                        r.Version, r.DesigOption2, r.DesigOption4, r.CFG,
                                                        r.Out(out::NPRef));
  if (!AsmeApproved(r)) return designation;
  return WithAsmeName(r, AppendCount(designation, 1)) + " / " + r.CFG;
}

std::string CatalogueDesignation(ModelResult& r) { return EvapCatalogueDesignation(r); }

// Each sheet prints one block throughout: the secondary fluid's properties are those of the rating
// whose outlet temperature and pressure drop it prints, as on the evaporator form's sheets.
const CombinedSheet kFoundDewSheet = {"GenerateDoc_Evap_HPNEW", &RatedCaseDesignation, false, out::wTuCalcMatch,
                                      out::wDPMatch, out::UserFluidDensity2, out::UserFluidCp2,
                                      out::UserFluidConductivity2, out::UserFluidViscosity2, out::rVelMatch,
                                      out::rMFRMatch, out::rDPMatch, false, true};
const CombinedSheet kEnteredDewSheet = {"GenerateDoc_Evap_HP", &CatalogueDesignation, true, out::wTuCalc, out::wDP,
                                        out::UserFluidDensity, out::UserFluidCp, out::UserFluidConductivity,
                                        out::UserFluidViscosity, out::rVel, out::rMFR, out::rDP, true, false};

// ---- Cells of the performance table

// The label of a key followed by its value and unit cells.
Cells Labelled(DatasheetRun& run, const char* key, Cells valueAndUnit) {
  Cells cells = {CombinedSheetLabel(run.args.Labels, key)};
  cells.insert(cells.end(), valueAndUnit.begin(), valueAndUnit.end());
  return cells;
}

// A shell-side group and a tube-side group on one row.
Cells SideBySide(Cells shell, const Cells& tube) {
  shell.insert(shell.end(), tube.begin(), tube.end());
  return shell;
}

Cells Temperature(CellValue value) { return {ValueCell(value, q::Temperature), UnitCell(q::Temperature)}; }

// "in / out" of the secondary fluid, one decimal each whatever the unit table's format.
std::string InletOutletText(const ModelResult& r, int outlet) {
  return ValueCell(Available(r.Out(out::wTi)), q::Temperature, "0.0") + " / " +
         ValueCell(Available(r.Out(outlet)), q::Temperature, "0.0");
}

// The secondary-fluid flow, as the evaporator sheets print it.
Cells SecondaryFlow(const ModelResult& r) { return SlotCells(r, out::wMV, q::VolumeFlowRate); }

// A mean property of the secondary fluid: the user's value for a user-defined fluid, else the one
// the rating used (of the sheet's block).
Cells MeanProperty(const ModelResult& r, vb::Single user, int slot, vb::Integer quantity) {
  return {FormatValueCell(r.OtherFluid.InUse != 0, user, r.Out(slot), quantity), UnitCell(quantity)};
}

// ---- Rows shared by the two sections

// Title, duty, margin, configuration and the side headings; the cell settings after each row.
void SectionHead(DatasheetRun& run, const CombinedSheet& sheet, const ModelResult& r, const char* titleKey) {
  run.Row([&] { return Cells{run.args.Labels.Item(titleKey)}; });
  run.SetCells(17, 1, std::nullopt, false, kSideColumns);
  run.SetCells(25, 1, 6, true, true);
  run.Row([&] {
    const Cells required = Labelled(run, "Capacity_Req", RequiredCapacityCells(r, out::QCalc, out::Res63));
    if (!sheet.CalculatedCapacity) return required;
    return SideBySide(Labelled(run, "Capacity_Cal", SlotCells(r, out::QCalc, q::Capacity)), required);
  });
  run.SetCells(25, 1, 3, false, true);
  run.Row([&] {
    return SideBySide(Labelled(run, "Margin", {r.MarginText, UnitCell(q::MarginPercent)}),
                      Labelled(run, "Temperature_Req", {InletOutletText(r, out::wTuCalcMatch), UnitCell(q::Temperature)}));
  });
  run.SetCells(25, 1, 3, false, true);
  run.Row([&] { return Cells{CombinedSheetLabel(run.args.Labels, "Configuration"), r.CFG}; });
  run.SetCells(25, 1, 3, false, false);
  run.Row([&] { return SideBySide(Labelled(run, "ShellSide", {"", ""}), Labelled(run, "TubeSide", {"", ""})); });
  run.SetCells(25, std::nullopt, std::nullopt, false, true);
}

Cells EmptyCells() { return Cells(6, ""); }

// ---- The evaporator section: the secondary fluid cooled, the refrigerant evaporating

void EvaporatorSection(DatasheetRun& run, const CombinedSheet& sheet, const ModelResult& e) {
  const OtherFluidData& own = e.OtherFluid;
  SectionHead(run, sheet, e, "Evaporator");
  run.Row([&] {
    return SideBySide(Labelled(run, "InletTemp", SlotCells(e, out::wTi, q::Temperature)),
                      Labelled(run, "BubCondT", SlotCells(e, out::rTCbub, q::Temperature)));
  });
  run.Row([&] {
    return SideBySide(Labelled(run, "OutletTemp", SlotCells(e, sheet.Outlet, q::Temperature)),
                      Labelled(run, "DTsubc", SlotCells(e, out::rDTsubc, q::TemperatureDifference)));
  });
  run.Row([&] {
    return SideBySide(Labelled(run, "FluidFlow", SecondaryFlow(e)),
                      Labelled(run, "DewEvapT", SlotCells(e, out::rTdew, q::Temperature)));
  });
  run.Row([&] {
    return SideBySide(Labelled(run, "FluidDP", SlotCells(e, sheet.ShellDP, q::PressureDrop)),
                      Labelled(run, "DewEvapP", SlotCells(e, out::Pdew, q::Pressure)));
  });
  run.Row([&] {
    return SideBySide(Labelled(run, "MeanDensity", MeanProperty(e, own.Density, sheet.Density, q::Density)),
                      Labelled(run, "DTsuph", SlotCells(e, out::rDTsuph, q::TemperatureDifference)));
  });
  run.Row([&] {
    return SideBySide(
        Labelled(run, "MeanSpecificHeat", MeanProperty(e, own.SpecificHeat, sheet.SpecificHeat, q::SpecificHeat)),
        Labelled(run, "VaporVelocity", SlotCells(e, sheet.VapourVelocity, q::Velocity)));
  });
  run.Row([&] {
    return SideBySide(Labelled(run, "MeanConductivity",
                               MeanProperty(e, own.Conductivity, sheet.Conductivity, q::ThermalConductivity)),
                      Labelled(run, "FluidFlow", SlotCells(e, sheet.RefrigerantFlow, q::MassFlowRate)));
  });
  run.Row([&] {
    return SideBySide(
        Labelled(run, "MeanViscosity", MeanProperty(e, own.Viscosity, sheet.Viscosity, q::DynamicViscosity)),
        Labelled(run, "FluidDP", SlotCells(e, sheet.RefrigerantDP, q::PressureDrop)));
  });
  // The dew temperature found for the duty, only when the engine found one, beside the fouling as
  // in the heat pump's section.
  run.Row([&] {
    const Cells fouling = Labelled(run, "Fouling", SlotCells(e, out::FoulingExt, q::FoulingFactor));
    if (!(e.Out(out::rTdewMatch) > kNoTemperature)) return fouling;
    return SideBySide(fouling, Labelled(run, "DewEvapTNew", SlotCells(e, out::rTdewMatch, q::Temperature)));
  });
  run.Row(EmptyCells);
}

// ---- The heat-pump section: the secondary fluid heated, the refrigerant condensing

void HeatPumpSection(DatasheetRun& run, const CombinedSheet& sheet, const ModelResult& h, const ModelResult& e) {
  const OtherFluidData& own = h.OtherFluid;
  SectionHead(run, sheet, h, "HeatPumpEvap");
  run.Row([&] {
    // The vapour enters superheated above its condensing dew point.
    const CellValue inlet = Sum({Available(h.Out(out::rTdew)), Available(h.Out(out::rDTsuph))});
    return SideBySide(Labelled(run, "InletTemp", SlotCells(h, out::wTi, q::Temperature)),
                      Labelled(run, "InVapT", Temperature(inlet)));
  });
  run.Row([&] {
    return SideBySide(Labelled(run, "OutletTemp", SlotCells(h, sheet.Outlet, q::Temperature)),
                      Labelled(run, "DewCondT", SlotCells(h, out::rTdew, q::Temperature)));
  });
  run.Row([&] {
    return SideBySide(Labelled(run, "FluidFlow", SecondaryFlow(h)),
                      Labelled(run, "DewCondP", SlotCells(h, out::Pdew, q::Pressure)));
  });
  run.Row([&] {
    const Cells drop = Labelled(run, "FluidDP", SlotCells(h, sheet.ShellDP, q::PressureDrop));
    if (!sheet.EndOfCondensation) return drop;
    return SideBySide(drop, Labelled(run, "EndCondT", SlotCells(h, out::rTstart, q::Temperature)));
  });
  run.Row([&] {
    return SideBySide(Labelled(run, "MeanDensity", MeanProperty(h, own.Density, sheet.Density, q::Density)),
                      Labelled(run, "VaporVelocity", SlotCells(h, sheet.VapourVelocity, q::Velocity)));
  });
  run.Row([&] {
    return SideBySide(
        Labelled(run, "MeanSpecificHeat", MeanProperty(h, own.SpecificHeat, sheet.SpecificHeat, q::SpecificHeat)),
        Labelled(run, "FluidFlow", SlotCells(h, sheet.RefrigerantFlow, q::MassFlowRate)));
  });
  run.Row([&] {
    return SideBySide(Labelled(run, "MeanConductivity",
                               MeanProperty(h, own.Conductivity, sheet.Conductivity, q::ThermalConductivity)),
                      Labelled(run, "FluidDP", SlotCells(h, sheet.RefrigerantDP, q::PressureDrop)));
  });
  run.Row([&] {
    return Labelled(run, "MeanViscosity", MeanProperty(h, own.Viscosity, sheet.Viscosity, q::DynamicViscosity));
  });
  run.Row([&] {
    const Cells fouling = Labelled(run, "Fouling", SlotCells(h, out::FoulingExt, q::FoulingFactor));
    if (!(h.Out(out::rTdewMatch) > kNoTemperature)) return fouling;
    return SideBySide(fouling, Labelled(run, "DewCondTNew", SlotCells(h, out::rTdewMatch, q::Temperature)));
  });
  run.Row(EmptyCells);

  // The closing rows of the table, laid out as every other row (the label in a label column) and as
  // the evaporator sheet prints them: the model's largest secondary-fluid flow, the volumes, and the
  // connections, each pair on a row of its own whose text runs over the rest of the row (the
  // secondary fluid's of the heat-pump record, the refrigerant's of the evaporator's).
  if (sheet.MaxFlowRow) {
    run.Row([&] {
      return Labelled(run, "BrineMaxFlowRate", {ValueCell(Available(h.Out(out::BrineMaxFlowRate)), q::VolumeFlowRate,
                                                          kMaxFlowFormat),
                                                UnitCell(q::VolumeFlowRate)});
    });
    run.BlankRow();
  }
  run.Row([&] {
    return SideBySide(
        Labelled(run, "BrineVolume", {ValueCell(Thousandth(h.VolumeB), q::BrineVolume), UnitCell(q::BrineVolume)}),
        Labelled(run, "RefVolume",
                 {ValueCell(Thousandth(h.VolumeR), q::RefrigerantVolume), UnitCell(q::RefrigerantVolume)}));
  });
  const auto connections = [&](const char* key, const std::string& in, const std::string& out) {
    run.Row([&] { return Cells{CombinedSheetLabel(run.args.Labels, key), ConnectionPairText(in, out)}; });
    run.SetCells(17, 2, std::nullopt, false, kRestOfRow);
  };
  connections("BrineConn", h.Conn.BrineIn.Text, h.Conn.BrineOut.Text);
  connections("RefConn", e.Conn.RefIn.Text, e.Conn.RefOut.Text);
}

// ---- The general data table, of the heat-pump record

void GeneralRows(DatasheetRun& run, const CombinedSheet& sheet) {
  ModelResult& h = run.args.DocResult;
  run.LabelRow("Series", [&] { return Cells{h.Series}; });
  run.LabelRow("Model", [&] { return Cells{sheet.Designation(h)}; }, RowMark::Key);
  run.LabelRow("NCircuit", [&] { return Cells{h.DesigOption4}; });
  run.LabelRow("TubeMaterial", [&] { return Cells{h.TubeMaterial}; }, RowMark::Key);
  ApprovalRows(run);
  SecondaryFluidRow(run, "ShellSideFluid");
  TemperatureRowWhenComputed(run, "FreezingPoint", [&] { return EvapFreezingPoint(h); });
  run.LabelRow("TubeSideFluid", [&] { return Cells{h.Refrigerant}; }, RowMark::Key);
  run.LabelRow("Surface", [&] { return Cells{ValueCell(EvapOutsideSurface(h), q::Area), UnitCell(q::Area)}; });
  run.LabelRow("Dimensions", [&] { return Cells{DimensionsText(h), UnitCell(q::Length)}; });
}

void CombinedRows(DatasheetRun& run, const CombinedSheet& sheet) {
  GeneralRows(run, sheet);
  run.NextTable(kPerformanceTableFormat, kPerformanceTableSize);
  const ModelResult* evaporator = nullptr;
  run.Step([&] {
    if (run.args.DocResult2 == nullptr) vb::Raise(vb::err::InvalidCall, "The combined sheet has no evaporator record");
    evaporator = run.args.DocResult2;
  });
  if (evaporator == nullptr) return;
  EvaporatorSection(run, sheet, *evaporator);
  HeatPumpSection(run, sheet, run.args.DocResult, *evaporator);
}

void GenerateCombinedSheet(DatasheetArgs& args, const CombinedSheet& sheet) {
  RunDatasheetFrame(args, FamilyMember(sheet.Generator), [&](DatasheetRun& run) { CombinedRows(run, sheet); });
}

}  // namespace

std::string CombinedSheetLabel(LabelDictionary& labels, const std::string& key) {
  const std::string compact = key + kCompactLabelSuffix;
  return labels.Exists(compact) ? labels.Item(compact) : labels.Item(key);
}

// The warnings of both ratings, then those of their searches that the results count as warnings
// too: the evaporator's duty met at more than one evaporating temperature (W0560) or its search
// ended where the liquid before the valve stops flashing (W0587), the heat pump's balance on a jump
// of its duty (W0562).
const std::vector<std::string>& PrintedWarningCodes() {
  static const std::vector<std::string> codes = {"W0508", "W0510", "W0535", "W0536", "W0537", "W0538",
                                                 "W0539", "W0542", "W0543", "W0544", "W0545", "W0546",
                                                 "W0555", "W0556", "W0017", "W0560", "W0562", "W0587"};
  return codes;
}

const std::vector<std::string>& EvapHPSheetKeys() {
  static const std::vector<std::string> keys = {
      "EvapAndHP", "Series", "Model", "NCircuit", "TubeMaterial", "PedCategory", "AsmeApproval", "ShellSideFluid",
      "FreezingPoint", "TubeSideFluid", "Surface", "Dimensions", "Evaporator", "HeatPumpEvap", "Capacity_Cal",
      "Capacity_Req", "Margin", "Temperature_Req", "Configuration", "ShellSide", "TubeSide", "InletTemp", "BubCondT",
      "InVapT", "OutletTemp", "DTsubc", "FluidFlow", "DewEvapT", "DewCondT", "FluidDP", "DewEvapP", "DewCondP",
      "EndCondT", "MeanDensity", "DTsuph", "MeanSpecificHeat", "VaporVelocity", "MeanConductivity", "MeanViscosity",
      "Fouling", "DewEvapTNew", "DewCondTNew", "BrineMaxFlowRate", "BrineVolume", "RefVolume", "BrineConn", "RefConn"};
  return keys;
}

void GenerateDoc_Evap_HPNEW(DatasheetArgs& args) { GenerateCombinedSheet(args, kFoundDewSheet); }

void GenerateDoc_Evap_HP(DatasheetArgs& args) { GenerateCombinedSheet(args, kEnteredDewSheet); }

}  // namespace trelm
