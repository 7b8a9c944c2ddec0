// The flooded-evaporator datasheet: a model rated by the evaporator engine's flooded rating
// (FloodRatingOut), the refrigerant boiling in a pool on the shell side around tubes that carry the
// secondary fluid. Values are read in calculation units and printed in the active unit system; a
// value the rating did not compute prints "-".
//
// With ExtraContent (the development build) the sheet adds the tube count and length, the approach,
// the overall coefficient and the mean temperature difference, the refrigerant velocities along the
// shell with the entrainment figure and the shell-side fouling factor, and repeats the frame on a
// second page (with the products version in its program line) before the construction rows.
#include <string>
#include <vector>

#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "mPrintRoutine_Frame.h"
#include "mPrintRoutine_Rows.h"
#include "morvi/FloodSlots.h"
#include "pelna/CondSlots.h"
#include "print/print_preview.h"

namespace trelm {

namespace {

namespace slot = morvi::FloodRatingOut;
namespace q = UnitQuantity;
using Cells = SheetCells;

// The secondary-fluid row shared with the other sheets reads the fluid code and concentration from
// the same two slots.
static_assert(slot::BrineCode == pelna::CondRatingOut::BrineCode && slot::BrineConc == pelna::CondRatingOut::BrineConc);

// The one two-circuit model of the flooded series: its connection rows go per circuit, and the
// notes say which circuit is which.
constexpr const char* kTwoCircuitModel = "ZWT418";
const std::vector<std::string> kTwoCircuitNotes = {"Circ 1 refers to the circuit with 1 outlet connection.",
                                                   "Circ 2 refers to the circuit with 2 outlet connections."};
// The connection diameters are held in millimetres in every unit system.
constexpr const char* kConnectionUnit = "mm";

// The working values of one run of the sheet.
struct FloodedRun {
  DatasheetRun& run;
  ModelResult& r;
  std::string designation;  // the model name with its circuit character
};

CellValue Out(const ModelResult& r, int s) { return Available(r.Out(s)); }

// The model name with the circuit character in place of "_"; the plain name when the circuit text
// is no number (the type mismatch is shown and the sheet goes on).
void BuildDesignation(FloodedRun& f) {
  f.run.Step([&] { f.designation = f.r.Model; });
  f.run.Step([&] { f.designation = BuildModelDesignation(f.r.Series, f.r.Model, f.r.DesigOption4); });
}

void GeneralRows(FloodedRun& f) {
  DatasheetRun& run = f.run;
  const ModelResult& r = f.r;
  run.LabelRow("Series", [&] { return Cells{r.Series}; });
  run.LabelPairRow("Model", "Configuration", [&] { return Cells{AppendCount(f.designation, 1) + " / " + r.CFG}; },
                   RowMark::Key);
  run.LabelRow("TubeMaterial", [&] { return Cells{r.TubeMaterial}; }, RowMark::Key);
  run.LabelRow("NPtube", [&] { return Cells{CountCell(Out(r, slot::TubePasses))}; });
  run.LabelRow("NCircuit", [&] { return Cells{r.DesigOption4}; });
  if (ExtraContent)
    run.LabelPairRow("NTubes", "LTubes", [&] {
      return Cells{CountCell(Out(r, slot::TubeCount)) + " / " + ValueCell(Out(r, slot::TubeLength), q::Length),
                   "- / " + UnitCell(q::Length)};
    });
  run.BlankRow();
}

void PerformanceRows(FloodedRun& f) {
  DatasheetRun& run = f.run;
  const ModelResult& r = f.r;
  SlotRows(run, {{"Capacity_Req", slot::Q, q::Capacity}});
  run.LabelRow("Temperature_Req", [&] { return TemperaturePairCells(r, slot::wTi, slot::wTu); });
  SlotRows(run, {{"DewEvapT_Req", slot::rTdew, q::Temperature}, {"DewEvapT_Calc", slot::T0, q::Temperature, RowMark::Key}});
  if (ExtraContent) {
    // The approach at the outlet: a difference, converted without the temperature offset.
    run.LabelRow("FE_ApproachOut", [&] {
      return Cells{ValueCell(Difference(Out(r, slot::wTu), Out(r, slot::T0)), q::TemperatureDifference),
                   UnitCell(q::TemperatureDifference)};
    });
    SlotRows(run, {{"Kglobal", slot::K, q::HeatTransferCoefficient}, {"DTML", slot::DTML, q::TemperatureDifference}});
  }
  SlotRows(run, {{"Surface", slot::Surface, q::Area}});
  run.BlankRow();
}

// The secondary fluid in the tubes.
void TubeSideRows(FloodedRun& f) {
  DatasheetRun& run = f.run;
  const ModelResult& r = f.r;
  run.Heading("TubeSide");
  SecondaryFluidRow(run);
  run.LabelRow("FluidTemperature", [&] { return TemperaturePairCells(r, slot::wTi, slot::wTu); });
  SlotRows(run, {{"FluidFlow", slot::wMV, q::VolumeFlowRate},
                 {"VelocityTube", slot::TubeVelocity, q::Velocity},
                 {"FluidDP", slot::wDP, q::PressureDrop},
                 {"Fouling", slot::FoulingTube, q::FoulingFactor}});
  MeanPropertyRows(run, slot::BrineDensity, slot::BrineCp, slot::BrineConductivity, slot::BrineViscosity);
  // A user-defined fluid's own freezing point decides, also when it has none; else the engine's.
  TemperatureRowWhenComputed(run, "FreezingPoint", [&] {
    return r.OtherFluid.InUse != 0 ? r.OtherFluid.FreezingPoint : r.Out(slot::BrineFreezing);
  });
  run.BlankRow();
}

// The refrigerant in the shell: the liquid fed, the dew pressure, the inlet quality and the flow;
// with ExtraContent the velocities along its path from the distribution plate to the outlets.
void ShellSideRows(FloodedRun& f) {
  DatasheetRun& run = f.run;
  const ModelResult& r = f.r;
  run.Heading("ShellSide");
  run.LabelRow("Fluid", [&] { return Cells{r.Refrigerant}; }, RowMark::Key);
  SlotRows(run, {{"BubCondT", slot::rTCbub, q::Temperature},
                 {"DTsubc", slot::rDTsubc, q::TemperatureDifference},
                 {"DewEvapP", slot::Pdew, q::Pressure},
                 {"InVapX", slot::Xi, q::VapourQuality},
                 {"FluidFlow", slot::rMFR, q::MassFlowRate}});
  if (ExtraContent)
    SlotRows(run, {{"RefVelVert", slot::VelPlate, q::Velocity},
                   {"RefVelHBSP", slot::VelBelowPlate, q::Velocity},
                   {"RefVelAve", slot::VelMean, q::Velocity},
                   {"RefEntr", slot::Entrainment, q::Entrainment},
                   {"RefVelSH", slot::VelSepHoles, q::Velocity},
                   {"RefVelHASP", slot::VelAbovePlate, q::Velocity},
                   {"RefVelVAUTR", slot::VelTopRow, q::Velocity},
                   {"RefVelDH", slot::VelDistHoles, q::Velocity},
                   {"RefVelHBDP", slot::VelBelowDistPlate, q::Velocity}});
  if (ExtraContent) SlotRows(run, {{"Fouling", slot::FoulingShell, q::FoulingFactor}});
  run.BlankRow();
}

// The frame again on a new page, its program line naming the products version, with the general
// block; the construction rows follow in its table.
void SecondPage(FloodedRun& f) {
  DatasheetRun& run = f.run;
  DatasheetArgs& a = run.args;
  print::PrintPreview& vp = a.vp;
  run.Step([&] { vp.VpTableGroupClose(); });
  run.Step([&] { ProgramGlobals.DocumentPageCount = static_cast<vb::Integer>(vp.VpPageTotal()); });
  run.Step([&] { vp.VpPageBreak(); });
  run.Step([&] { FillHeader(vp, a.Labels, a.ExportToWord); });
  run.Step([&] { vp.VpTableOption(0); });
  run.BlankRow();
  const std::string products =
      ProgramGlobals.ProductsVersion == kProductsVersionASME ? "American Products" : "European Products";
  WriteTitleBlock(run, a.Labels.Item("FloodedEvap"), ProgramLine(a.Labels) + " - " + products);
  WriteCustomerBlock(run);
  OpenMainTable(run);
  BuildDesignation(f);
  GeneralRows(f);
}

// The two diameters (RefConnOD: Value2, RefConnODS: Value3) of an inlet group and the outlet.
void ConnectionDiameterRows(FloodedRun& f, const ConnectionGroup& inlet, const std::string& circuit) {
  const ConnectionGroup& outlet = f.r.Conn.RefOut;
  const auto row = [&](const char* key, vb::Single in, vb::Single out) {
    f.run.Row([&] {
      return Cells{"", f.run.args.Labels.Item(key) + circuit,
                   NumberText(Available(in)) + " / " + NumberText(Available(out)), kConnectionUnit};
    });
  };
  row("RefConnOD", inlet.Value2, outlet.Value2);
  row("RefConnODS", inlet.Value3, outlet.Value3);
}

void ConstructionRows(FloodedRun& f) {
  DatasheetRun& run = f.run;
  const ModelResult& r = f.r;
  VolumeAndConnectionRows(run, {.RefrigerantReserve = false, .RefrigerantConnections = false});
  if (f.designation == kTwoCircuitModel) {
    ConnectionDiameterRows(f, r.Conn.RefIn, " Circ. 1");
    ConnectionDiameterRows(f, r.Conn.RefSecond, " Circ. 2");
    run.FixedNotes = kTwoCircuitNotes;
  } else {
    ConnectionDiameterRows(f, r.Conn.RefIn, "");
  }
  // Inlet connections of both circuits, and the outlets.
  run.LabelRow("RefConnNumber", [&] {
    return Cells{NumberText(Sum({Out(r, slot::RefInCount), Out(r, slot::RefIn2Count)})) + " / " +
                 NumberText(Out(r, slot::RefOutCount))};
  });
}

void FloodedEvaporatorRows(DatasheetRun& run) {
  FloodedRun f{run, run.args.DocResult, ""};
  BuildDesignation(f);
  GeneralRows(f);
  PerformanceRows(f);
  TubeSideRows(f);
  ShellSideRows(f);
  if (ExtraContent) SecondPage(f);
  ConstructionRows(f);
}

}  // namespace

const std::vector<std::string>& FloodedEvKeys() {
  static const std::vector<std::string> keys = {
      "Series", "Model", "Configuration", "TubeMaterial", "NPtube", "NCircuit", "NTubes", "LTubes", "Capacity_Req",
      "Temperature_Req", "DewEvapT_Req", "DewEvapT_Calc", "FE_ApproachOut", "Kglobal", "DTML", "Surface", "TubeSide",
      "Fluid", "FluidTemperature", "FluidFlow", "VelocityTube", "FluidDP", "Fouling", "MeanDensity",
      "MeanSpecificHeat", "MeanConductivity", "MeanViscosity", "FreezingPoint", "ShellSide", "BubCondT", "DTsubc",
      "DewEvapP", "InVapX", "RefVelVert", "RefVelHBSP", "RefVelAve", "RefEntr", "RefVelSH", "RefVelHASP",
      "RefVelVAUTR", "RefVelDH", "RefVelHBDP", "RefVolume", "BrineVolume", "Dimensions", "BrineConn", "RefConnOD",
      "RefConnODS", "RefConnNumber", "14", "15", "16", "17", "18", "19", "46", "9999"};
  return keys;
}

void GenerateDoc_FloodedEv(DatasheetArgs& args) {
  RunDatasheetFrame(args, FamilyMember("GenerateDoc_FloodedEv"), FloodedEvaporatorRows);
}

}  // namespace trelm
