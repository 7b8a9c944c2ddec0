#pragma once
// The heat balance of a single-phase secondary fluid, Q = V rho cp |t_out - t_in|, in single
// precision as both engines compute it. Density and specific heat belong at the fluid's mean
// temperature; when one end temperature is the unknown, the mean depends on it, and a fixed-point
// iteration on the mean temperature settles both.
//
// Units: temperatures degC, volume flow m3/s, duty W, density kg/m3, specific heat J/(kg K).
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine_common/ST_mERROR.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/math.h"
#include "vb/types.h"

namespace st {

// Which way the fluid's temperature changes through the exchanger: an evaporator cools it, a
// condenser heats it.
enum class BrineFlow { Cooled, Heated };

// The iteration's limits: it stops when the mean temperature moves less than kBrineMeanTolerance,
// or after the pass that follows kBrineMeanPassLimit passes (so at most 51 passes).
inline constexpr int kBrineMeanPassLimit = 50;
inline constexpr vb::Single kBrineMeanTolerance = 0.1f;  // K

// The unknown end temperature from the known one: the inlet (inlet true) from the outlet, or the
// outlet from the inlet, for duty q, volume flow mv, density ro and specific heat cp. A zero heat
// capacity is a division fault (error 11, 6 for 0/0); a result beyond the Single range error 6.
inline vb::Single BrineEndTemperature(bool inlet, BrineFlow flow, vb::Single known, vb::Single q, vb::Single mv,
                                      vb::Single ro, vb::Single cp) {
  const vb::Single change = vb::CSng(vb::Div(q, vb::CSng(vb::Single(mv * ro) * cp)));
  // The cooled fluid enters warmer than it leaves; the heated one colder.
  const bool addToKnown = (flow == BrineFlow::Cooled) == inlet;
  return vb::CSng(addToKnown ? double(known) + change : double(known) - change);
}

// Iterates the mean temperature for an unknown inlet or outlet temperature: starting at the known
// end temperature, each pass calls properties(tm, ro, cp) to take density and specific heat at the
// mean tm, computes the unknown end and hands it to onPass, then moves tm to the mean of the two
// ends. Returns true when the pass limit was reached (a 51st pass was needed, converged or not): the
// caller then appends its own warning. ro and cp keep the values of the last pass.
template <class Properties, class OnPass>
bool IterateBrineMeanTemperature(bool inlet, BrineFlow flow, vb::Single known, vb::Single q, vb::Single mv,
                                 vb::Single& ro, vb::Single& cp, Properties&& properties, OnPass&& onPass) {
  vb::Single tm = known;
  int pass = 0;
  bool converged = false;
  do {
    ++pass;
    properties(tm, ro, cp);
    const vb::Single unknown = BrineEndTemperature(inlet, flow, known, q, mv, ro, cp);
    onPass(unknown);
    const vb::Single next = (unknown + known) / 2;
    converged = std::abs(vb::Single(next - tm)) < kBrineMeanTolerance;
    tm = next;
  } while (!converged && pass <= kBrineMeanPassLimit);
  return pass > kBrineMeanPassLimit;
}

// ---- A balance of entered values ----------------------------------------------------------------
//
// The end temperature a balance of entered values gives (the secondary fluid's outlet from the
// capacity and the flow, or its inlet from the outlet) is where the rating after it takes the fluid's
// properties, so it must lie where the property data hold the fluid. A duty far too large for its
// flow (or a flow far too small for its duty) puts it, or a mean temperature of the iteration on the
// way, beyond the data: the component then refuses the state. Such a balance is blocked with its own
// check, which says which end of the data it passed:
//   W5836 the balance heats the fluid to the value, above the limit, the highest temperature at
//         which the data hold the fluid;
//   W5837 it cools the fluid to the value, below the limit, the lowest such temperature;
//   W5838 the duty or the flow it gives lies beyond the Single range (no value quoted).
// Temperatures in degC (quantity 1).

// True for the property component's refusal of a state ("invalid property", status 1020).
inline bool IsPropertyRefusal(const vb::Error& e) {
  return static_cast<uint32_t>(e.Number()) == static_cast<uint32_t>(vb::err::ObjectErrorBase) + 1020u;
}

// The last temperature the data hold between `held` (held) and `beyond` (not held), degC, found by
// bisection to within 0.005 K (the limit is quoted to 0.01 K): the data hold a liquid over one
// interval of temperatures.
template <class Holds>
double BrinePropertyDataEdge(double held, double beyond, Holds&& holds) {
  while (std::abs(beyond - held) > 0.005) {
    const double mid = 0.5 * (held + beyond);
    if (holds(mid)) held = mid;
    else beyond = mid;
  }
  return held;
}

// The end temperature of an outlet (inlet = false) or inlet balance from the known end, with the
// density and specific heat at the known end, in double precision and held to the Single range: the
// estimate a check quotes when the iteration itself could not finish.
inline double BrineEndEstimate(bool inlet, BrineFlow flow, vb::Single known, vb::Single q, vb::Single mv,
                               vb::Single ro, vb::Single cp) {
  const double change = static_cast<double>(q) / (static_cast<double>(mv) * ro * cp);
  const bool addToKnown = (flow == BrineFlow::Cooled) == inlet;
  const double end = addToKnown ? known + change : known - change;
  constexpr double kLargest = std::numeric_limits<vb::Single>::max();
  if (std::isnan(end)) return known;
  return end > kLargest ? kLargest : end < -kLargest ? -kLargest : end;
}

// The check of an entered balance for iCase (1 inlet, 2 outlet, 3 flow, 4 duty) once the balance has
// run and left its status in lngErr and sErrMsg (result: what it returned): nothing when the
// balance stands as it is; otherwise the blocking list that replaces its status. The known end
// temperature of cases 1 and 2 is `known` (an entered temperature: one the data do not hold is the
// entry's fault, and the balance's status stands); propertiesAt(t, ro, cp) gives the fluid's density
// and specific heat at t or raises the component's refusal.
template <class PropertiesAt>
std::optional<std::string> EnteredBrineBalanceCheck(vb::Integer iCase, BrineFlow flow, vb::Single known, vb::Single q,
                                                    vb::Single mv, double result, vb::Long lngErr,
                                                    PropertiesAt&& propertiesAt) {
  const bool overflow = lngErr == vb::err::Overflow;
  if (lngErr != kEngineOk && lngErr != kPhysPropInvalidProperty && !overflow) return std::nullopt;
  if (iCase == 3 || iCase == 4)
    return overflow ? std::optional<std::string>(AddWarning("", "W5838", vb::NotAvailable, vb::NotAvailable, 18))
                    : std::nullopt;
  if (iCase != 1 && iCase != 2) return std::nullopt;
  const auto holds = [&](double t) {
    vb::Single ro = 0, cp = 0;
    try {
      propertiesAt(vb::CSng(t), ro, cp);
      return std::isfinite(ro) && std::isfinite(cp);
    } catch (const vb::Error& e) {
      if (IsPropertyRefusal(e) || e.Number() == vb::err::Overflow) return false;
      throw;
    }
  };
  double end = result;
  if (lngErr != kEngineOk) {
    vb::Single ro = 0, cp = 0;
    if (!holds(known)) return std::nullopt;
    propertiesAt(known, ro, cp);
    end = BrineEndEstimate(iCase == 1, flow, known, q, mv, ro, cp);
  }
  if (holds(end)) return std::nullopt;
  const double edge = BrinePropertyDataEdge(known, end, holds);
  return AddWarning("", end > known ? "W5836" : "W5837", vb::CSng(end), vb::CSng(vb::Round(edge, 2)), 1);
}

// A balance of entered values that returned `result` with its status in lngErr and sErrMsg, checked
// with EnteredBrineBalanceCheck (the known end: the outlet tu for an inlet balance, else the inlet
// ti): the result as it stands, or 0 with the status replaced by the blocking check. Where the data
// cannot be asked at all, the balance's own status stands.
template <class PropertiesAt>
double CheckEnteredBrineBalance(double result, vb::Integer iCase, BrineFlow flow, vb::Single ti, vb::Single tu,
                                vb::Single q, vb::Single mv, vb::Long& lngErr, std::string& sErrMsg,
                                PropertiesAt&& propertiesAt) {
  std::optional<std::string> blocked;
  try {
    blocked = EnteredBrineBalanceCheck(iCase, flow, iCase == 1 ? tu : ti, q, mv, result, lngErr, propertiesAt);
  } catch (const vb::Error&) {
    return result;
  }
  if (!blocked) return result;
  lngErr = kBlockingCheck;
  sErrMsg = *blocked;
  return 0;
}

}  // namespace st
