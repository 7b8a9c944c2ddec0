#pragma once
// What the property data of the program folder answer at the states of one fluid: a saturation
// pressure or temperature on either line, the superheated vapour at a dew temperature, a liquid or
// secondary-fluid property at a temperature. A box whose limit depends on the other entries (the
// superheat a dew temperature allows, the subcooling that keeps the liquid inside the data) takes
// that limit from these answers, so that it is the limit the engines meet when they compute.
//
// The component is asked on a thread of its own, as mPropertyDataRange asks it for a fluid's ranges:
// its fluid selections are kept per thread, so the engines' selections on the caller's thread stay as
// they are. That thread and its component live from the first question to the end of the program;
// one call of AskRefrigerantStates or AskSecondaryStates is one trip to it, and a caller asks
// everything it needs in one trip.
//
// Every temperature and pressure goes to the component as a Single, as the engines hand them over.
// Units: degC, Pa, K (superheat), percent by mass (concentration).
#include <functional>
#include <optional>

#include "engine_common/ST_mVortax.h"
#include "vb/types.h"

namespace trelm {

// The questions about the fluid selected on the probing thread.
class PropertyStates {
 public:
  virtual ~PropertyStates() = default;

  // The component's value, or nullopt where it refuses (a state outside its data).
  virtual std::optional<double> Value(st::PhysPropCode code, double t, double p, double state) = 0;
  bool Answers(st::PhysPropCode code, double t, double p, double state) { return Value(code, t, p, state).has_value(); }

  // ---- Refrigerants ------------------------------------------------------------------------------
  // The saturation pressure at t on the dew line (dewLine) or the bubble line.
  std::optional<double> SaturationPressure(double t, bool dewLine);
  // The saturation temperature at p on the dew line or the bubble line.
  std::optional<double> SaturationTemperature(double p, bool dewLine);
  // True when every property of the vapour that the engines ask (enthalpy, density, specific heat,
  // conductivity, viscosity) is answered at the temperature tdew + superheat and the dew pressure of
  // tdew.
  bool SuperheatedAnswered(double tdew, double superheat);
  // The largest superheat answered at the dew temperature tdew (within 1E-4 K); 0 where the data
  // hold no superheated vapour at that dew temperature.
  double HighestSuperheat(double tdew);
  // True when every property of the liquid that the engines ask (enthalpy, density, specific heat,
  // conductivity, viscosity) is answered at the temperature t and the pressure p (the subcooled
  // liquid is the saturated liquid at its temperature).
  bool LiquidAnswered(double t, double p);

  // ---- Secondary fluids --------------------------------------------------------------------------
  // True when density, specific heat, conductivity and viscosity of the liquid are answered at t.
  bool SecondaryAnswered(double t);
};

// The edge between good (answered) and bad (refused) of a range that is answered without a gap: the
// last answered value, within resolution.
double AnsweredEdge(double good, double bad, const std::function<bool(double)>& answers, double resolution = 1e-7);

// Runs ask on the probing thread with the refrigerant fluidCode selected (side 1), or the secondary
// fluid at concentration (NotAvailable for a fluid without one). False when the component could not
// be asked at all (its library or data file unusable, the fluid not held): ask did not run to its end.
bool AskRefrigerantStates(vb::Long fluidCode, const std::function<void(PropertyStates&)>& ask);
bool AskSecondaryStates(vb::Long fluidCode, vb::Single concentration, const std::function<void(PropertyStates&)>& ask);

}  // namespace trelm
