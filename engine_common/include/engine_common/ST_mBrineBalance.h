#pragma once
// The heat balance of a single-phase secondary fluid, Q = V rho cp |t_out - t_in|, in single
// precision as both engines compute it. Density and specific heat belong at the fluid's mean
// temperature; when one end temperature is the unknown, the mean depends on it, and a fixed-point
// iteration on the mean temperature settles both.
//
// Units: temperatures degC, volume flow m3/s, duty W, density kg/m3, specific heat J/(kg K).
#include <cmath>

#include "vb/convert.h"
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

}  // namespace st
