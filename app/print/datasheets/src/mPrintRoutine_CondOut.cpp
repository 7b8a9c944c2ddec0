// The condenser datasheet of the condenser rating form: the frame with the rows of a model rated by
// the condenser engine (slots of CondRatingOut, values in calculation units).
#include <cmath>
#include <string>
#include <vector>

#include "pelna/CondSlots.h"
#include "mGenericUtility.h"
#include "mPrintRoutine_Frame.h"
#include "vb/convert.h"

namespace trelm {

namespace {

namespace slot = pelna::CondRatingOut;
namespace q = UnitQuantity;
using Cells = std::vector<std::string>;

// A found condensing temperature at or below this marks a search that was not made.
constexpr vb::Single kNotSearched = -300;

// Rows 9 and 10: the PED category under CE products, the approval of an unapproved model under
// ASME products.
bool PrintsPedRow() { return ProgramGlobals.PrintPED && ProgramGlobals.ProductsVersion == kProductsVersionCE; }
bool PrintsAsmeRow(const ModelResult& r) {
  return ProgramGlobals.PrintPED && ProgramGlobals.ProductsVersion != kProductsVersionCE && r.ASME == "NA";
}

void CondenserRows(DatasheetRun& run) {
  ModelResult& r = run.args.DocResult;
  LabelDictionary& labels = run.args.Labels;
  const auto out = [&r](int s) { return r.Out(s); };
  const auto value = [&out](int s, vb::Integer quantity) { return ValueCell(Available(out(s)), quantity); };
  const auto withUnit = [&value](int s, vb::Integer quantity) { return Cells{value(s, quantity), UnitCell(quantity)}; };
  const auto secondaryTemperatures = [&] {
    return Cells{value(slot::wTi, q::Temperature) + " / " + value(slot::wTuCalcMatch, q::Temperature),
                 UnitCell(q::Temperature)};
  };

  run.LabelRow("Series", [&] { return Cells{r.Series}; });
  run.LabelRow(
      "Model",
      [&] {
        if (ProgramGlobals.ProductsVersion == kProductsVersionASME && r.ASME != "NA")
          return Cells{r.Model + " (" + r.ASME + ")"};
        return Cells{BuildDesignation_Cond(r.Model, r.Refrigerant, r.Brine, r.DesigOption1, r.Version, r.DesigOption2,
                                           r.DesigOption3, r.DesigOption4, r.CFG)};
      },
      RowMark::Key);
  run.LabelRow("NPshell", [&] { return Cells{FormatForDisplay(out(slot::NPASSES), "0")}; });
  run.LabelRow("TubeMaterial", [&] { return Cells{r.TubeMaterial}; }, RowMark::Key);
  run.BlankRow();
  // The margin is (Qcalc - Q) * 100 / Q, so Qcalc / (margin / 100 + 1) is the duty entered.
  run.LabelRow("Capacity_Req", [&] {
    const CellValue margin = Available(out(slot::Margin));
    const CellValue divisor = margin ? CellValue(*margin / 100 + 1) : std::nullopt;
    return Cells{ValueCell(Ratio(1, Available(out(slot::Qcalc)), divisor), q::Capacity), UnitCell(q::Capacity)};
  });
  run.LabelRow("Temperature_Req", secondaryTemperatures);
  run.LabelRow("Margin", [&] { return Cells{r.MarginText, "%"}; }, RowMark::Key);
  if (PrintsPedRow())
    run.LabelRow("PedCategory", [&] { return Cells{GetPEDText(r.PEDCategory, labels.Item("PedExempt")), "-"}; },
                 RowMark::Key);
  if (PrintsAsmeRow(r))
    run.LabelRow("AsmeApproval", [&] { return Cells{GetAsmeText(r.Series, r.ASME, labels.Item("AsmeNA"), ""), "-"}; },
                 RowMark::Key);
  run.LabelRow("Surface", [&] { return withUnit(slot::Sext, q::Area); });
  run.BlankRow();

  run.Heading("TubeSide");
  run.LabelRow(
      "Fluid",
      [&] {
        return Cells{GetFluidDisplayName(vb::CInt(out(slot::BrineCode)), out(slot::BrineConc), r.OtherFluid, labels)};
      },
      RowMark::Key);
  run.LabelRow("FluidTemperature", secondaryTemperatures);
  run.LabelRow("FluidFlow", [&] { return withUnit(slot::wMV, q::VolumeFlowRate); });
  run.LabelRow("FluidDP", [&] { return withUnit(slot::wDPTotMatch, q::PressureDrop); });
  run.LabelRow("VelocityTube", [&] { return withUnit(slot::wVelTubeMatch, q::Velocity); });
  run.LabelRow("Fouling", [&] { return withUnit(slot::InFoulingInt, q::FoulingFactor); });
  const bool own = r.OtherFluid.InUse != 0;
  run.LabelRow("MeanDensity", [&] {
    return Cells{FormatValueCell(own, r.OtherFluid.Density, out(slot::wDensityMatch), q::Density), UnitCell(q::Density)};
  });
  run.LabelRow("MeanSpecificHeat", [&] {
    return Cells{FormatValueCell(own, r.OtherFluid.SpecificHeat, out(slot::wCpMatch), q::SpecificHeat),
                 UnitCell(q::SpecificHeat)};
  });
  run.LabelRow("MeanConductivity", [&] {
    return Cells{FormatValueCell(own, r.OtherFluid.Conductivity, out(slot::wConductivityMatch), q::ThermalConductivity),
                 UnitCell(q::ThermalConductivity)};
  });
  run.LabelRow("MeanViscosity", [&] {
    return Cells{FormatValueCell(own, r.OtherFluid.Viscosity, out(slot::wViscosityMatch), q::DynamicViscosity),
                 UnitCell(q::DynamicViscosity)};
  });
  run.BlankRow();

  run.Heading("ShellSide");
  run.LabelRow("Fluid", [&] { return Cells{r.Refrigerant}; }, RowMark::Key);
  run.LabelRow("InVapT", [&] { return withUnit(slot::Res43, q::Temperature); });
  run.LabelRow("DTsuph", [&] { return withUnit(slot::rDTsuph, q::TemperatureDifference); });
  run.LabelRow("DewCondT", [&] { return withUnit(slot::rTdew, q::Temperature); });
  run.LabelRow("DewCondP", [&] { return withUnit(slot::rPcond, q::Pressure); });
  run.LabelRow("DTsubc", [&] { return withUnit(slot::rDTsubc, q::TemperatureDifference); });
  run.LabelRow("FluidFlow", [&] { return withUnit(slot::rMFRMatch, q::MassFlowRate); });
  run.LabelRow("FluidDP", [&] { return withUnit(slot::rDPTotMatch, q::ShellSidePressureDrop); });
  // A found temperature of -300 or below: no search was made.
  run.LabelRow("DewCondTNew", [&] {
    const vb::Single found = out(slot::rTdewMatch);
    return Cells{found > kNotSearched ? ValueCell(found, q::Temperature) : kNoValueCell, UnitCell(q::Temperature)};
  });
  run.BlankRow();

  run.LabelRow("BrineMaxFlowRate", [&] {
    return Cells{ValueCell(Available(out(slot::wWMAX)), q::VolumeFlowRate, "0.0"), UnitCell(q::VolumeFlowRate)};
  });
  run.LabelRow("BrineMinFlowRate", [&] {
    return Cells{ValueCell(Available(out(slot::wWMIN)), q::VolumeFlowRate, "0.0"), UnitCell(q::VolumeFlowRate)};
  });
  run.BlankRow();

  // Volumes are held in thousandths of the calculation unit, the length in millimetres.
  const auto thousandth = [](vb::Single v) { return Ratio(1, Available(v), 1000); };
  run.LabelRow("RefVolume", [&] {
    return Cells{ValueCell(thousandth(r.VolumeR), q::RefrigerantVolume), UnitCell(q::RefrigerantVolume)};
  });
  run.LabelRow("BrineVolume",
               [&] { return Cells{ValueCell(thousandth(r.VolumeB), q::BrineVolume), UnitCell(q::BrineVolume)}; });
  run.LabelRow("RefReserve", [&] {
    return Cells{ValueCell(thousandth(r.ReserveR), q::RefrigerantVolume), UnitCell(q::RefrigerantVolume)};
  });
  run.LabelRow("Dimensions", [&] {
    return Cells{ValueCell(Available(r.DEXT), q::Length) + " x " + ValueCell(thousandth(r.Length), q::Length),
                 UnitCell(q::Length)};
  });
  run.LabelRow("BrineConn", [&] { return Cells{r.Conn.BrineIn.Text + " - " + r.Conn.BrineOut.Text}; });
  run.LabelRow("RefConn", [&] { return Cells{r.Conn.RefIn.Text + " - " + r.Conn.RefOut.Text}; });
}

}  // namespace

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
