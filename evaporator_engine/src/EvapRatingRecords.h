#pragma once
// The records the dry-expansion evaporator rating passes whole to its zone procedures, and the
// result arrays in which the zones return their values. Temperatures degC, differences K, pressures
// Pa, enthalpies J/kg, flows m3/s (secondary) and kg/s (refrigerant).
#include "com/array.h"
#include "engine_common/MORVI_mALFAI.h"
#include "engine_common/MORVI_mDPShell.h"
#include "engine_common/MORVI_mGeometry.h"
#include "vb/types.h"

namespace morvi {

// The refrigerant record, one type for every tube-side driver; each driver fills the fields it
// needs and leaves the others 0. The evaporator fills rTdew to RefCode, Pdew, Hin, Hlv, Hvap, Hliq
// and NPRef; the heat-pump condenser rTdew to RefCode, both dew pressures, TinVap, Hlv, Hvap, Hliq
// and NPRef, and its desuperheating zone writes Pout and ToutLiq back.
struct RefRatingData {
  double rTdew = 0;     // dew temperature rated
  double rTbub = 0;     // bubble temperature at the dew pressure
  double rDTsuph = 0;   // outlet superheat
  double rDTsubc = 0;   // subcooling of the liquid before the valve
  double rTcdew = 0;    // condensing (dew) temperature of the liquid before the valve
  double Xi = 0;        // quality after the valve
  vb::Long RefCode = 0;
  double Spare1 = 0;    // filled by no driver yet
  double Pdew = 0;      // dew pressure
  double Pdew2 = 0;     // second dew pressure: the zone inlet pressure of the heat-pump condenser
  double TinVap = 0;    // inlet vapour temperature
  double Pout = 0;      // outlet pressure
  double DPvap = 0;     // the two pressure drops passed to the property set
  double DPsuph = 0;
  double Spare2 = 0;
  double Spare3 = 0;
  double ToutLiq = 0;   // outlet liquid temperature
  double Hin = 0;       // inlet enthalpy
  double Hlv = 0;       // latent heat
  double Hvap = 0;      // saturated-vapour enthalpy
  double Hliq = 0;      // saturated-liquid enthalpy
  double Spare4 = 0;
  double NPRef = 0;     // refrigerant passes
  // The desuperheater's vapour: inlet pressure, outlet temperature, and the outlet pressure and
  // enthalpy its zone leaves for the next call.
  double PvapIn = 0;
  double TvapOut = 0;
  double PvapOut = 0;
  double HvapOut = 0;
  // The vapour's enthalpy at the outlet temperature and the pressure a zone call starts from, kept
  // for the rating: every trial outlet of the desuperheater starts its zone from the inlet
  // pressure, so each asks the property component for the same state again. Held for the Single
  // temperature and pressure it was asked at.
  struct KeptVapourState {
    bool held = false;
    vb::Single T = 0, P = 0;
    double H = 0;
  } keptStartEnthalpy;
};

// The secondary-fluid record.
struct SecRatingData {
  double wTi = 0;        // inlet temperature
  double wTu = 0;        // outlet temperature
  double wMV = 0;        // volume flow, m3/s
  vb::Long BrineCode = 0;
  vb::Single BrineConc = 0;
  double Spare1 = 0;
  double Spare2 = 0;
  double NPBRINE = 0;    // secondary passes
};

// The internal finning of a tube as the tube-side routines read it, from the tube record's group.
inline st::TubeGeometry InternalFinning(const st::ExtTubeGeometry& tube) {
  const double* f = tube.IntFin;
  return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
}

// The shared model switches and nozzle record under the names the rating uses.
using ModelSwitches = st::ModelFlags;
using ShellNozzleData = st::NozzleFlowData;

// Result of the superheating zone, slots 0..20 (slot 20 stays 0).
namespace suph {
inline constexpr int mRef = 0, G = 1, Qsuph = 2, Asuph = 3, Lsuph = 4, DPsuph = 5, Pdew = 6, tSecDew = 7, Ki = 8,
                     DTML = 9, AlphaTube = 10, AlphaShell = 11, Hsuph = 12, DPentrance = 13, DPoutlet = 14,
                     DPfriction = 15, VelOutlet = 16, ReOutlet = 17, GOutlet = 18, tDewP = 19;
inline constexpr int kUpper = 20;
}  // namespace suph
// Breakdown of the two-phase pressure drop of the evaporation zone, slots 0..15 (0..12 written).
inline constexpr int kDP2phUpper = 15;
// Breakdown of the vapour pressure drop of the superheating zone, slots 0..10.
inline constexpr int kDPshUpper = 10;

// Result of the desuperheating zone of a heat-pump condenser (the refrigerant condensing in the
// tubes), slots 0..40 (35..40 stay 0). Pressures Pa, temperatures degC, surfaces m2 of the internal
// surface, lengths m along the refrigerant path; 16..21 the vapour drop's breakdown (its slots 1..6),
// 23..34 the two-phase drop's breakdown (its slots 1..12).
namespace desup {
inline constexpr int mRef = 0, G = 1, Pdry = 2, TdewDry = 3, TbubOut = 4, Tx = 5, tSecBoundary = 6, DTML = 7, Kd = 8,
                     Qd = 9, Ad = 10, Ld = 11, AlphaVap = 12, Ac = 13, Lc = 14, DPd = 15, DPshFirst = 16,
                     DPc = 22, DP2phFirst = 23;
inline constexpr int kDPshParts = 6, kDP2phParts = 12;
inline constexpr int kUpper = 40;
}  // namespace desup

inline com::Array<double> SuphZoneResult() { return com::Array<double>(0, suph::kUpper); }
inline com::Array<double> DesupZoneResult() { return com::Array<double>(0, desup::kUpper); }
inline com::Array<double> DP2phResult() { return com::Array<double>(0, kDP2phUpper); }
inline com::Array<double> DPshResult() { return com::Array<double>(0, kDPshUpper); }

}  // namespace morvi
