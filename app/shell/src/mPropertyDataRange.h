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
#include "shell/SharedRecords.h"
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
  // Refrigerants: the highest and the lowest dew temperature at which superheated vapour is
  // answered (the inlet vapour of a condenser, the outlet vapour of an evaporator): the tables of
  // superheated vapour may start above the saturated table's first temperature (R407C: -50 degC,
  // the saturated table -60 degC).
  double HighestSuperheated = vb::NotAvailableDbl;
  double LowestSuperheated = vb::NotAvailableDbl;
  double CriticalTemperature = vb::NotAvailableDbl;
  double CriticalPressure = vb::NotAvailableDbl;
  // Refrigerants: the saturation (bubble-line) pressure at Highest.
  double PressureAtHighest = vb::NotAvailableDbl;
  // Refrigerants: the dew-line pressures at the lowest and the highest dew temperature of condensing
  // vapour (within both Lowest to Highest and the superheated range): the range of pressures at which
  // saturated vapour, and superheated vapour above it, are answered.
  double LowestDewPressure = vb::NotAvailableDbl;
  double HighestDewPressure = vb::NotAvailableDbl;
  // Secondary fluids: the freezing temperature at the concentration, NotAvailable when none.
  double FreezingTemperature = vb::NotAvailableDbl;

  bool Known() const { return Problem.empty(); }
};

// The ranges of a refrigerant and of a secondary fluid at a concentration (% by mass,
// NotAvailable for a fluid without one).
PropertyDataRange RefrigerantDataRange(vb::Long fluidCode);
PropertyDataRange SecondaryDataRange(vb::Long fluidCode, vb::Single concentration);

// True when a refrigerant has no saturation pressure at t (degC) in the property data: t lies above
// the highest temperature of its saturated table, which is never above its critical point (carbon
// dioxide at the 45 or 55 degC a series' approval is judged at). False when the data cannot be
// asked; their problem is said where they are used.
bool NoSaturationPressureAt(vb::Long fluidCode, double t);

// The dew temperature of a refrigerant at a pressure (Pa) as the component answers it; nullopt
// when it does not.
std::optional<double> DewTemperatureAt(vb::Long fluidCode, double pressure);

// The highest temperature (degC) at which the component answers superheated vapour of a
// refrigerant at the dew pressure of dewTemperature (degC): the tables of superheated vapour reach
// a given superheat above the dew line, not the same at every dew temperature. nullopt when no
// vapour is answered there.
std::optional<double> HighestVapourTemperature(vb::Long fluidCode, double dewTemperature);

// The fluids the limits of a form's boxes follow: those the window shows, or those a job file
// names, so that a file is judged by its own fluids before any of them is selected.
struct FluidSelection {
  // The refrigerant's code in the fluid lists and its name for the messages; 0: none chosen.
  vb::Long RefrigerantCode = 0;
  std::string Refrigerant;
  // The secondary fluid: its entry of the form's list (empty: none chosen), the code the property
  // data know it by (a form may rate sea water as water), and whether the user's own fluid is in
  // use (the program holds no data of it).
  std::optional<FluidListEntry> Secondary;
  vb::Long SecondaryDataCode = 0;
  bool UserDefinedSecondary = false;
  // The concentration (% by mass) of a fluid that takes one, when it is a number inside the
  // fluid's range; nullopt for a fluid without one and for a concentration still to be mended.
  std::optional<vb::Single> Concentration;

  // True when a fluid that needs a concentration has none that can be used.
  bool ConcentrationMissing() const { return Secondary && Secondary->ConcentrationFlag > 0 && !Concentration; }
};

// The concentration of a fluid as it will be used, from the number in its box or its job-file
// line: the number when the fluid takes a concentration and the number lies within the fluid's
// range, else nullopt.
std::optional<vb::Single> UsableConcentration(const FluidListEntry& fluid, std::optional<double> entered);

// What a refrigerant temperature box holds: the liquid's saturation (bubble) temperature, or the
// dew temperature of vapour that condenses or evaporates, with superheated vapour above it.
enum class RefrigerantTemperature { Bubble, Dew };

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

// The same rules for the fluids of a selection. The secondary fluid's temperatures: nothing for the
// user's own fluid, for no fluid chosen and for a concentration still to be mended (its box says
// what is wrong).
void TightenToSecondaryFluid(BoxLimits& limits, const FluidSelection& fluids, bool refuseFreezing);
// A refrigerant temperature box (what: "bubble temperature", "dew temperature", named in the
// reasons) within the refrigerant's saturated data, a dew temperature also within its superheated
// data.
void TightenToRefrigerant(BoxLimits& limits, const FluidSelection& fluids, RefrigerantTemperature kind,
                          const std::string& what);
// A box of the pressure of condensing vapour within the dew pressures the refrigerant's data answer.
void TightenToDewPressure(BoxLimits& limits, const FluidSelection& fluids);
// A box of the temperature of superheated vapour at the dew temperature dew (degC): at most the
// highest temperature the refrigerant's superheated data answer there (reason names the dew
// temperature as the user reads it, dewShown).
void TightenToSuperheatedVapour(BoxLimits& limits, const FluidSelection& fluids, double dew, const std::string& dewShown);
// Why the refrigerant data of a selection cannot be asked (the file damaged or missing, a fluid it
// does not hold), in the program's words; empty when they answer.
std::string RefrigerantDataProblem(const FluidSelection& fluids);

// A run of look-ups (a window's CALCULATE, which checks every box): while one is open on a thread,
// the data file's state (size, time of change) that decides whether a kept answer still holds is
// read once, at the first look-up, and serves every look-up of the thread until the outermost run
// ends; a file replaced during the run is judged at the next one. Runs may nest.
class PropertyDataFileRun {
 public:
  PropertyDataFileRun();
  ~PropertyDataFileRun();
  PropertyDataFileRun(const PropertyDataFileRun&) = delete;
  PropertyDataFileRun& operator=(const PropertyDataFileRun&) = delete;
};

// The property data file of the program folder.
std::string PropertyDataFile();
// "The property data file <path> is damaged or missing ..." with what to do.
std::string PropertyDataFileText();
// True for the status numbers engines give when the component cannot read or open its data file.
bool IsPropertyDataFileError(vb::Long errorNumber);

}  // namespace trelm
