#pragma once
// The limits of the calculators' entry boxes: where the property data and the engines serve an
// entry, for the fluid chosen and the other entries as they stand, so that a value the box takes is
// one the calculation computes and a value at a quoted limit computes too.
//
// A box has its own range (what the fluid's data serve whatever the other boxes hold) and, while
// another box holds a value that its own range takes, the range that value leaves (the superheat a
// dew temperature allows, the subcooling that keeps the liquid inside the data). The forms check a
// box against both, when it is left and again at Calculate; a job or another window that put a
// value into a box is judged the same way.
//
// Every value here is in calculation units (degC, K, Pa, m/s, m3/h for the tube-side flow);
// TightenBoxLimits turns a range into the box's limits in the units the box shows. The reasons name
// the fluid and the entries as the boxes show them, so that a message says which limit applies.
//
// The relations between entries that the forms check at Calculate with messages of their own (the
// vapour inlet above the dew temperature, the liquid 5 K above the dew temperature) are not
// repeated here: a form moves a limit of the data that such a relation leaves out of reach to where
// the relation leaves it, from the other boxes' limits as they are quoted, so that a limit quoted can
// be met.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "mGenericUtility_Forms.h"
#include "vb/types.h"

namespace trelm {

// One bound in calculation units, and what it is.
struct EntryBound {
  double Value = vb::NotAvailableDbl;  // at or below -5E34: no bound
  std::string Reason;
  bool Strict = false;  // the bound itself is not served: the limit quoted lies inside it
  bool Given() const { return Value > -5e34; }
};
struct EntryRange {
  EntryBound Minimum, Maximum;
  // Each bound replaced by other's where other's is the tighter one.
  void Tighten(const EntryRange& other);
};

// The box's limits tightened to range (quantity: the box's UnitQuantity, shown in the active unit
// system). Each bound is rounded inwards to the digits the box's quantity is shown with (at least
// 0.01), so that a value at the limit stays at it when the window shows it again; a strict bound
// is quoted one such step inside. A quantity below 0: the box shows calculation units, to 0.01 (the
// tube-side pressure-drop window, in fixed units).
// inDisplayUnits: the range is in the units the box shows already (a bound made of the other boxes'
// limits as they are quoted).
void TightenBoxLimits(BoxLimits& limits, const EntryRange& range, vb::Integer quantity, bool inDisplayUnits = false);

// The entries of a calculator: a value (calculation units) for each box that holds one its own range
// takes, and the value as the box shows it with its unit ("45 °C"), for the reasons.
struct CalculatorEntries {
  std::vector<std::optional<double>> Value;
  std::vector<std::string> Shown;
  explicit CalculatorEntries(size_t boxes) : Value(boxes), Shown(boxes) {}
};

// ---- Refrigerants ------------------------------------------------------------------------------------

// What the property data serve of a refrigerant, for the calculators (calculation units). Computed
// once per fluid and data file.
struct RefrigerantServed {
  std::string Problem;  // not empty: the data could not be asked; nothing below is known
  std::string Name;
  double Lowest = vb::NotAvailableDbl, Highest = vb::NotAvailableDbl;  // the saturated table
  double CriticalPressure = vb::NotAvailableDbl;
  // The lowest dew temperature whose bubble temperature (at the dew pressure) is in the data: the
  // table's first for a pure fluid, higher by about the glide for a blend.
  double LowestDew = vb::NotAvailableDbl;
  double LowestDewPressure = vb::NotAvailableDbl;     // the dew pressure at the table's first temperature
  double LowestDewSetPressure = vb::NotAvailableDbl;  // the dew pressure at LowestDew
  // The bubble pressure 5 K above LowestDew: the lowest at which the evaporating calculator's liquid
  // can stand 5 K above a dew temperature of the data.
  double LowestLiquidPressure = vb::NotAvailableDbl;
  // The highest dew temperature a calculator takes: the end of the saturated table or of the
  // superheated vapour, whichever comes first.
  double HighestDew = vb::NotAvailableDbl;
  double BubbleAtHighestDew = vb::NotAvailableDbl;  // the bubble temperature at the dew pressure of HighestDew
  // The highest bubble temperature whose liquid is in the data and whose pressure has a dew
  // temperature (for a blend whose dew line ends first, below the table's end), and its pressure.
  double HighestBubble = vb::NotAvailableDbl, HighestBubblePressure = vb::NotAvailableDbl;
  // The highest pressure at which both saturation lines are in the data.
  double HighestTwoPhasePressure = vb::NotAvailableDbl;
  // The largest superheat anywhere in the data, and the highest temperature of superheated vapour.
  double HighestSuperheat = vb::NotAvailableDbl, HighestVapour = vb::NotAvailableDbl;
  bool Known() const { return Problem.empty(); }
};
const RefrigerantServed& RefrigerantServedOf(vb::Long fluidCode, const std::string& name);

// The condensing calculator: 0 vapour inlet temperature, 1 dew temperature, 2 subcooling, 3 maximum
// operating pressure.
std::array<EntryRange, 4> CondensingOwnRanges(const RefrigerantServed& fluid);
std::array<EntryRange, 4> CondensingRanges(vb::Long fluidCode, const RefrigerantServed& fluid,
                                           const CalculatorEntries& entries);

// The evaporating calculator: 0 bubble temperature or condensing pressure (pcond), 1 subcooling or
// liquid temperature, 2 dew temperature, 3 superheat, 4 refrigerant pressure drop.
std::array<EntryRange, 5> EvaporatingOwnRanges(const RefrigerantServed& fluid, bool pcond);
std::array<EntryRange, 5> EvaporatingRanges(vb::Long fluidCode, const RefrigerantServed& fluid, bool pcond,
                                            const CalculatorEntries& entries);
// The bubble pressure of a refrigerant at t, where the data hold one.
std::optional<double> BubblePressureAt(vb::Long fluidCode, double t);
// The bubble temperature of a refrigerant at p, where the data hold one.
std::optional<double> BubbleTemperatureAt(vb::Long fluidCode, double p);

// ---- Secondary fluids --------------------------------------------------------------------------------

// The temperatures at which the data serve every property of a secondary fluid at a concentration
// (NotAvailable for a fluid without one) that the engines ask. Problem not empty: the fluid or the
// concentration is not held. Computed once per fluid, concentration and data file.
struct SecondaryServed {
  std::string Problem;
  double Lowest = vb::NotAvailableDbl, Highest = vb::NotAvailableDbl;
  bool Known() const { return Problem.empty(); }
};
const SecondaryServed& SecondaryServedOf(vb::Long fluidCode, vb::Single concentration);
// The range of a temperature of the fluid named name.
EntryRange SecondaryTemperatureRange(const SecondaryServed& fluid, const std::string& name);
// The concentrations the fluid's list entry offers (percent), tightened to those its data hold.
EntryRange ConcentrationRange(vb::Long fluidCode, const std::string& name, double listMinimum, double listMaximum);

}  // namespace trelm
