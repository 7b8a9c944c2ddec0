// Main-table rows shared by the datasheets of the condenser engine's results.
#include "mPrintRoutine_Rows.h"

#include <cmath>

#include "morvi/EvapSlots.h"
#include "pelna/CondSlots.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "vb/convert.h"

namespace trelm {

namespace {

namespace slot = pelna::CondRatingOut;
namespace q = UnitQuantity;

namespace evap = morvi::EvapRatingOut;

// Fluid codes are 16-bit; a slot beyond that holds no code.
constexpr vb::Single kLargestFluidCode = 32767.5f;

}  // namespace

// Volumes are held in thousandths of the calculation unit (dm3), the overall length in mm.
CellValue Thousandth(vb::Single v) { return Ratio(1, Available(v), 1000); }

// Only the length goes through Thousandth: 2500 mm becomes 2.5 before ValueCell converts it, while
// DEXT goes in as it stands. Each side is tested by itself, so a missing diameter still leaves the
// length readable after "- x ".
std::string DimensionsText(const ModelResult& r) {
  return ValueCell(Available(r.DEXT), q::Length) + " x " + ValueCell(Thousandth(r.Length), q::Length);
}

bool AsmeApproved(const ModelResult& r) {
  return ProgramGlobals.ProductsVersion == kProductsVersionASME && r.ASME != "NA";
}

// Puts ASME where the catalogue designation has the model, so both names carry the same series and
// option character. Nothing is tested here: callers ask AsmeApproved first, or "NA" would be built
// into the name.
std::string WithAsmeName(const ModelResult& r, const std::string& designation) {
  return designation + " (" + BuildModelDesignation(r.Series, r.ASME, r.DesigOption4) + ")";
}

std::string EvapCatalogueDesignation(const ModelResult& r) {
  // A count of 1 adds no "1 x " prefix, so the name stays bare.
  const std::string name = AppendCount(BuildModelDesignation(r.Series, r.Model, r.DesigOption4), 1);
  std::string text = (AsmeApproved(r) ? WithAsmeName(r, name) : name) + " / " + r.CFG;
  const vb::Single passes = r.Out(evap::NPRef);
  if (passes > 2) text += " / " + FormatForDisplay(passes, "0") + " P REF";
  return text;
}

void RowWhen(DatasheetRun& run, const std::function<bool()>& shown, const char* key,
             const std::function<SheetCells()>& cells) {
  // Starts as false so that a test which fails inside the step, before it assigns, leaves the row
  // out.
  bool show = false;
  run.Step([&] { show = shown(); });
  if (show) run.LabelRow(key, cells);
}

// The function is called twice, once to decide on the row and once for its cell, so it must give
// the same value both times and have no side effects. Exactly -300 gives no row.
void TemperatureRowWhenComputed(DatasheetRun& run, const char* key, const std::function<vb::Single()>& value) {
  RowWhen(
      run, [&] { return value() > kNoTemperature; }, key,
      [&] { return SheetCells{ValueCell(Available(value()), q::Temperature), UnitCell(q::Temperature)}; });
}

vb::Single EvapFreezingPoint(const ModelResult& r) {
  return r.OtherFluid.InUse != 0 ? r.OtherFluid.FreezingPoint : r.Out(evap::UserFluidFreezing);
}

CellValue EvapOutsideSurface(const ModelResult& r) {
  const CellValue inside = Available(r.Out(evap::Result7));
  // The inside surface is tested first because it is dereferenced as the plain factor of Ratio;
  // the two surfaces per metre may stay empty, which Ratio handles itself. With 20 inside, 0.06
  // outside and 0.05 inside per metre, the result is 24.
  return inside ? Ratio(*inside, Available(r.Out(evap::SextM)), Available(r.Out(evap::SintM))) : std::nullopt;
}

SheetCells SlotCells(const ModelResult& r, int s, vb::Integer quantity) {
  return {ValueCell(Available(r.Out(s)), quantity), UnitCell(quantity)};
}

// The two temperatures are judged separately: a rating without an outlet still prints its inlet,
// as in "30.0 / -".
SheetCells TemperaturePairCells(const ModelResult& r, int inlet, int outlet) {
  return {ValueCell(Available(r.Out(inlet)), q::Temperature) + " / " +
              ValueCell(Available(r.Out(outlet)), q::Temperature),
          UnitCell(q::Temperature)};
}

SheetCells RequiredCapacityCells(const ModelResult& r, int calculated, int margin) {
  const CellValue m = Available(r.Out(margin));
  // A margin of 25 gives the divisor 1.25, so 125000 calculated comes back as 100000, printed as
  // 100.0 kW. A margin of -100 gives 0, which Ratio answers with an empty value.
  const CellValue divisor = m ? CellValue(*m / 100 + 1) : std::nullopt;
  return {ValueCell(Ratio(1, Available(r.Out(calculated)), divisor), q::Capacity), UnitCell(q::Capacity)};
}

void SlotRows(DatasheetRun& run, std::initializer_list<SlotRow> rows) {
  const ModelResult& r = run.args.DocResult;
  // The cell function holds the loop's row by reference, and the rows live in the caller's list,
  // so the cells have to be built before this call returns.
  for (const SlotRow& row : rows) run.LabelRow(row.Key, [&] { return SlotCells(r, row.Slot, row.Quantity); }, row.Mark);
}

std::string ApprovedModelName(const ModelResult& r) {
  if (ProgramGlobals.ProductsVersion == kProductsVersionASME && r.ASME != "NA") return r.Model + " (" + r.ASME + ")";
  return "";
}

void ApprovalRows(DatasheetRun& run) {
  const ModelResult& r = run.args.DocResult;
  LabelDictionary& labels = run.args.Labels;
  // This one option governs the ASME row as well as the PED row. An approved ASME model gets
  // neither, since its approval is already shown with the model name.
  if (!ProgramGlobals.PrintPED) return;
  if (ProgramGlobals.ProductsVersion == kProductsVersionCE) {
    run.LabelRow("PedCategory", [&] { return SheetCells{GetPEDText(r.PEDCategory, labels.Item("PedExempt")), "-"}; },
                 RowMark::Key);
  } else if (r.ASME == "NA") {
    run.LabelRow("AsmeApproval",
                 [&] { return SheetCells{GetAsmeText(r.Series, r.ASME, labels.Item("AsmeNA"), ""), "-"}; },
                 RowMark::Key);
  }
}

void SecondaryFluidRow(DatasheetRun& run, const char* key) {
  const ModelResult& r = run.args.DocResult;
  run.LabelRow(
      key,
      [&] {
        const CellValue code = Available(r.Out(slot::BrineCode));
        // The limit is tested before CInt, which rounds: 32767.4 still becomes 32767, but 32767.5
        // would round to 32768 and overflow a 16-bit integer.
        const bool fits = code && std::abs(*code) < kLargestFluidCode;
        if (r.OtherFluid.InUse == 0 && !fits) return SheetCells{kNoValueCell};
        // Code 0 is only a filler for a user's own fluid, whose name is taken without looking at
        // the code.
        return SheetCells{GetFluidDisplayName(fits ? vb::CInt(*code) : vb::Integer(0), r.Out(slot::BrineConc),
                                              r.OtherFluid, run.args.Labels)};
      },
      RowMark::Key);
}

void MeanPropertyRows(DatasheetRun& run, int density, int specificHeat, int conductivity, int viscosity) {
  const ModelResult& r = run.args.DocResult;
  const bool own = r.OtherFluid.InUse != 0;
  // The parameters are captured by reference and last only as long as one call of this helper, so
  // LabelRow must not keep the cell function for later.
  const auto row = [&](const char* key, vb::Single user, int engineSlot, vb::Integer quantity) {
    run.LabelRow(key, [&] {
      return SheetCells{FormatValueCell(own, user, r.Out(engineSlot), quantity), UnitCell(quantity)};
    });
  };
  row("MeanDensity", r.OtherFluid.Density, density, q::Density);
  row("MeanSpecificHeat", r.OtherFluid.SpecificHeat, specificHeat, q::SpecificHeat);
  row("MeanConductivity", r.OtherFluid.Conductivity, conductivity, q::ThermalConductivity);
  row("MeanViscosity", r.OtherFluid.Viscosity, viscosity, q::DynamicViscosity);
}

void DewTemperatureForDutyRow(DatasheetRun& run, int s) {
  const ModelResult& r = run.args.DocResult;
  run.LabelRow("DewCondTNew", [&] {
    const vb::Single found = r.Out(s);
    // The raw slot is compared without Available: a not-available value lies far below -300 and
    // ends in the same dash, while a true -5 prints as -5.0. Unlike TemperatureRowWhenComputed,
    // the row itself stays.
    return SheetCells{found > kNoTemperature ? ValueCell(found, q::Temperature) : kNoValueCell, UnitCell(q::Temperature)};
  });
}

void VolumeAndConnectionRows(DatasheetRun& run, const VolumeRowsLayout& layout) {
  const ModelResult& r = run.args.DocResult;
  run.LabelRow("RefVolume", [&] {
    return SheetCells{ValueCell(Thousandth(r.VolumeR), q::RefrigerantVolume), UnitCell(q::RefrigerantVolume)};
  });
  run.LabelRow("BrineVolume",
               [&] { return SheetCells{ValueCell(Thousandth(r.VolumeB), q::BrineVolume), UnitCell(q::BrineVolume)}; });
  // A layout without the reserve drops the whole row; a dash would instead say that the value is
  // missing.
  if (layout.RefrigerantReserve)
    run.LabelRow("RefReserve", [&] {
      return SheetCells{ValueCell(Thousandth(r.ReserveR), q::RefrigerantVolume), UnitCell(q::RefrigerantVolume)};
    });
  run.LabelRow("Dimensions", [&] { return SheetCells{DimensionsText(r), UnitCell(q::Length)}; });
  run.LabelRow("BrineConn", [&] { return SheetCells{ConnectionPairText(r.Conn.BrineIn.Text, r.Conn.BrineOut.Text)}; });
  if (layout.RefrigerantConnections)
    run.LabelRow("RefConn", [&] { return SheetCells{ConnectionPairText(r.Conn.RefIn.Text, r.Conn.RefOut.Text)}; });
}

// The texts are joined unchecked, so two empty ones still give " - ".
std::string ConnectionPairText(const std::string& in, const std::string& out) { return in + " - " + out; }


}  // namespace trelm
