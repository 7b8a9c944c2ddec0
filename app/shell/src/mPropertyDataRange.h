#pragma once
// What the property data of the program folder (tavrin/Fl_data.bnr) hold of one fluid: the
// temperatures between which the property component answers, so that an input box can refuse a
// value the component would refuse later, with the limit in the user's terms, before anything is
// computed.
//
// The ranges are asked of the component itself, not of a list of our own: a refrigerant's saturated
// table may end below its critical point (R134a: 100 degC, critical 101.06 degC) and its superheated
// table below that (R134a: dew 95 degC), a secondary fluid's table starts above its freezing point
// (water: 1 degC). The component is asked on a thread of its own, whose fluid selections are its own
// (the component keeps them per thread), so the engines' selections on the caller's thread stay as
// they are. An answer is kept for the rest of the session while the data file is the same one
// (same size and time of change).
//
// Temperatures in degC, pressures in Pa (calculation units).
#include <optional>
#include <string>

#include "mGenericUtility_Forms.h"
#include "vb/types.h"

namespace trelm {

struct PropertyDataRange {
  // Not empty: the data could not be asked (file damaged or missing, fluid not held); the text
  // says so in the program's words, and no limit below is known.
  std::string Problem;
  // Saturated liquid and vapour (refrigerants) or the liquid (secondary fluids) are answered from
  // Lowest to Highest; a refrigerant's Highest is never above its critical temperature.
  double Lowest = vb::NotAvailableDbl;
  double Highest = vb::NotAvailableDbl;
  // Refrigerants: the highest dew temperature at which superheated vapour is answered (the inlet
  // vapour of a condenser, the outlet vapour of an evaporator).
  double HighestSuperheated = vb::NotAvailableDbl;
  double CriticalTemperature = vb::NotAvailableDbl;
  double CriticalPressure = vb::NotAvailableDbl;
  // Refrigerants: the saturation (bubble-line) pressure at Highest.
  double PressureAtHighest = vb::NotAvailableDbl;
  // Secondary fluids: the freezing temperature at the concentration, NotAvailable when none.
  double FreezingTemperature = vb::NotAvailableDbl;

  bool Known() const { return Problem.empty(); }
};

// The ranges of a refrigerant and of a secondary fluid at a concentration (% by mass,
// NotAvailable for a fluid without one).
PropertyDataRange RefrigerantDataRange(vb::Long fluidCode);
PropertyDataRange SecondaryDataRange(vb::Long fluidCode, vb::Single concentration);

// The dew temperature of a refrigerant at a pressure (Pa) as the component answers it; nullopt
// when it does not.
std::optional<double> DewTemperatureAt(vb::Long fluidCode, double pressure);

// The limits of a temperature box (display units of the active system) tightened to a temperature
// range of the property data (degC), each end quoted with what it is; an end at or below -5E34 is
// left as the box has it.
void TightenTemperatureLimits(BoxLimits& limits, double lowest, const std::string& lowestReason, double highest,
                              const std::string& highestReason);
// The same for a temperature of a secondary fluid (named name in the messages): its table, and,
// with refuseFreezing, its freezing point itself refused. A fluid the data do not answer (the
// user-defined one, a damaged file) leaves the limits as they are.
void TightenToSecondaryFluid(BoxLimits& limits, vb::Long fluidCode, vb::Single concentration, const std::string& name,
                             bool refuseFreezing);
// A pressure box's upper limit (display units) tightened to a pressure in Pa.
void TightenPressureMaximum(BoxLimits& limits, double pressure, const std::string& reason);

// The property data file of the program folder.
std::string PropertyDataFile();
// "The property data file <path> is damaged or missing ..." with what to do.
std::string PropertyDataFileText();
// True for the status numbers engines give when the component cannot read or open its data file.
bool IsPropertyDataFileError(vb::Long errorNumber);

}  // namespace trelm
