#pragma once
// Main-table rows that the datasheets of the condenser engine's results share: the value and unit
// cells of an output slot, the approval rows, the secondary fluid with its mean properties, the
// dew temperature found for the duty, and the volumes, dimensions and connections of the model.
// The desuperheater's output array keeps the condenser's slot numbers for the quantities both
// hold (fluid code and concentration, properties, pressure drops, fouling), so one set of rows
// serves both. Values are read in calculation units; a value that is not available prints "-".
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "mPrintRoutine_Frame.h"

namespace trelm {

using SheetCells = std::vector<std::string>;

// The engines leave a temperature at or below -300 degC where they computed none: a dew-temperature
// search that was not made, a secondary fluid without a freezing point.
inline constexpr vb::Single kNoTemperature = -300;

// The value cell of output slot `slot` in `quantity`, and the unit cell of that quantity.
SheetCells SlotCells(const ModelResult& r, int slot, vb::Integer quantity);
// "in / out" of two temperature slots, and the temperature unit.
SheetCells TemperaturePairCells(const ModelResult& r, int inlet, int outlet);
// The duty the rating was asked for, computed back from the calculated capacity and the margin
// in % (margin = (Qcalc - Q) * 100 / Q, so Q = Qcalc / (1 + margin / 100)): "-" when either is
// not available or the margin is -100 % (no capacity calculated).
SheetCells RequiredCapacityCells(const ModelResult& r, int calculated, int margin);

// A row of one output slot: the label of the key, the slot's value in the quantity and its unit.
struct SlotRow {
  const char* Key;
  int Slot;
  vb::Integer Quantity;
  RowMark Mark = RowMark::None;
};
// The rows in their order.
void SlotRows(DatasheetRun& run, std::initializer_list<SlotRow> rows);

// The catalogue name of the model, with its approval in brackets under ASME products when it has
// one; empty for a model of CE products or without approval.
std::string ApprovedModelName(const ModelResult& r);

// True for a model of the ASME products with an approved name (ModelResult.ASME not "NA").
bool AsmeApproved(const ModelResult& r);
// The designation of an approved model with, in brackets, the approved name with the model's
// circuit character: "designation (approved name)".
std::string WithAsmeName(const ModelResult& r, const std::string& designation);
// The catalogue name of an evaporator model with its circuit character (and, approved, its approved
// name in brackets), " / " and the configuration, and the refrigerant passes when there are more
// than two: the model text of the calculated-capacity evaporator sheets.
std::string EvapCatalogueDesignation(const ModelResult& r);

// A row printed only when `shown` holds; the test runs under the handler like every step.
void RowWhen(DatasheetRun& run, const std::function<bool()>& shown, const char* key,
             const std::function<SheetCells()>& cells);
// A temperature the engine may not have computed: the row only when it did (above -300 degC).
void TemperatureRowWhenComputed(DatasheetRun& run, const char* key, const std::function<vb::Single()>& value);
// The freezing point a sheet prints: a user-defined fluid's own (also when it has none), else the
// engine's (the evaporator engine's slot 70).
vb::Single EvapFreezingPoint(const ModelResult& r);

// The outside surface of an evaporator model: the engine's inside surface (slot 7) scaled by the
// outside to inside surface per metre of tube (slots 159 and 171); empty when one is not available
// or the inside surface per metre is 0.
CellValue EvapOutsideSurface(const ModelResult& r);
// A volume of the record (held in thousandths of its calculation unit) in calculation units.
CellValue Thousandth(vb::Single v);
// "diameter x length" of the shell in the length unit (the length held in mm).
std::string DimensionsText(const ModelResult& r);

// The PED category (CE products) or, for a model without approval, the approval row (ASME
// products), each only when the print dialog asks for it; both marked.
void ApprovalRows(DatasheetRun& run);
// The secondary fluid: the user's own fluid, or the name of the fluid code of slot 1 with the
// concentration of slot 2 (the two slots of both engines' output arrays); marked. A code that is
// not available (a rating that stopped before it wrote its results) or fits no 16-bit code prints
// "-" unless the user's fluid is in use.
void SecondaryFluidRow(DatasheetRun& run, const char* key = "Fluid");
// The four mean properties of the secondary fluid: the user's values when the user-defined fluid is
// in use, the engine's (these slots) otherwise.
void MeanPropertyRows(DatasheetRun& run, int density, int specificHeat, int conductivity, int viscosity);
// The dew temperature found for the entered capacity; "-" when no search was made (the engine
// leaves -300 or less there), still with the temperature unit.
void DewTemperatureForDutyRow(DatasheetRun& run, int slot);
// A connection pair as every sheet prints it: "in - out", as its label reads.
std::string ConnectionPairText(const std::string& in, const std::string& out);
// The format of the model's largest secondary-fluid flow on the evaporator sheets.
inline constexpr const char* kMaxFlowFormat = "0.0";
// What the volume and connection rows of a sheet hold: the condenser sheets print the refrigerant
// reserve, the evaporator sheets have none; the flooded evaporator's refrigerant connections have
// rows of their own.
struct VolumeRowsLayout {
  bool RefrigerantReserve = true;
  bool RefrigerantConnections = true;
};
// Refrigerant and secondary-fluid volumes, the refrigerant reserve (when the layout has it), shell
// diameter x length, and the connections of both fluids, in and out.
void VolumeAndConnectionRows(DatasheetRun& run, const VolumeRowsLayout& layout = {});

}  // namespace trelm
