#pragma once
// What the sweeps of the tube-side ratings share: a duty of the sweep on one fixture model, the
// input array of the two fixture shells (evaporator_models.csv) for it, the independent balances a
// rating is checked against (the property component asked directly, not the engine's property
// sets), and the outcome of one rating called by name with the run-time errors it may raise caught.
// Temperatures degC, flows m3/s, duties W, enthalpies J/kg.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../../engine_common/tests/RatingFixtures.h"
#include "EvapTestSupport.h"
#include "com/object.h"
#include "engine_common/ST_mPhysProp.h"
#include "morvi/EvapSlots.h"
#include "vb/error.h"
#include "vb/format.h"

namespace morvi_test::sweep {

namespace SI = morvi::EvapRatingIn;

inline constexpr const char* kPlainModel = "EVP-205-100P";
inline constexpr const char* kMicrofinModel = "EVP-205-100M";

// The refrigerants of the evaporator's selection list (the program's fluid list of the dry-expansion
// and heat-pump applications), by fluid code, in the order of the list.
inline const std::vector<vb::Long>& EvaporatorRefrigerants() {
  static const std::vector<vb::Long> codes = [] {
    std::vector<vb::Long> list;
    std::ifstream f(EVAPORATOR_REFRIGERANT_LIST);
    std::string line;
    while (std::getline(f, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      list.push_back(std::stol(line));
    }
    return list;
  }();
  return codes;
}

// One duty of a sweep: the model and fluids, the secondary fluid's temperatures and flow, the
// entered dew temperature, the shell-side fouling, and the refrigerant states around it.
struct SweepDuty {
  std::string model;
  vb::Long refrigerant = 0;
  vb::Long brine = 0;
  vb::Single concentration = 0;
  double wTi = 0, wTu = 0, wMV = 0, tdew = 0;
  double fouling = 0.000017;
  double superheat = 5;    // at the evaporator outlet, or of the entering vapour
  double tLiquid = 40;     // bubble temperature of the liquid before the valve (evaporator)
  double subcooling = 3;
  double Q = 0;            // the secondary fluid's duty at these temperatures (SecondaryDuty)

  std::string Describe() const {
    return model + ", refrigerant " + std::to_string(refrigerant) + ", fluid " + std::to_string(brine) + " " +
           vb::Format(wTi, "0.0") + " -> " + vb::Format(wTu, "0.0") + " degC at " + vb::Format(wMV, "0.000000") +
           " m3/s, dew " + vb::Format(tdew, "0.0") + " degC, fouling " + vb::Format(fouling, "0.000000") + ", Q " +
           vb::Format(Q, "0.0") + " W";
  }
};

// Density times specific heat of the secondary fluid selected on the shell side at t, J/(m3 K).
inline double VolumetricHeat(double t) {
  auto& g = st::MorviGlobals();
  const double rho = st::GetPhysProp(g, st::PhysPropCode::DensityLiq, t, vb::NotAvailableDbl, st::kLiquidState,
                                     kBrineSide);
  const double cp = st::GetPhysProp(g, st::PhysPropCode::CpLiq, t, vb::NotAvailableDbl, st::kLiquidState, kBrineSide);
  return rho * cp;
}

// Heat the secondary fluid gives up (or takes) between tIn and tOut at volume flow wMV, with its
// properties at the mean temperature, W (positive when it cools).
inline double SecondaryDuty(double wMV, double tIn, double tOut) {
  return VolumetricHeat((tIn + tOut) / 2) * wMV * (tIn - tOut);
}

// Enthalpy rise of the evaporating refrigerant selected on the tube side: from the subcooled liquid
// before the valve (tLiquid - subcooling, at the bubble pressure of tLiquid) to the vapour leaving
// superheated at the dew pressure of tdew.
inline double EvaporatorEnthalpyRise(double tdew, double superheat, double tLiquid, double subcooling) {
  auto& g = st::MorviGlobals();
  using C = st::PhysPropCode;
  const double NA = vb::NotAvailableDbl;
  const double pLiquid = st::GetPhysProp(g, C::SatPressure, tLiquid, NA, st::kLiquidState, kRefSide);
  const double hIn = st::GetPhysProp(g, C::EnthalpyLiq, tLiquid - subcooling, pLiquid, st::kLiquidState, kRefSide);
  const double pDew = st::GetPhysProp(g, C::SatPressure, tdew, NA, st::kVapourState, kRefSide);
  const double hOut = st::GetPhysProp(g, C::EnthalpyVap, tdew + superheat, pDew, st::kVapourState, kRefSide);
  return hOut - hIn;
}

// The input array of the fixture model `d.model` for the duty: counter-current, the dew-temperature
// search on, the refrigerant set computed in every call.
inline com::Array<vb::Single> SweepInputs(const SweepDuty& d) {
  static const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "evaporator_models.csv");
  com::Array<vb::Single> in(0, SI::kUpper);
  for (const auto& [slot, value] : models.at(d.model)) in(slot) = static_cast<vb::Single>(value);
  in(SI::BrineCode) = static_cast<vb::Single>(d.brine);
  in(SI::BrineConc) = d.concentration;
  in(SI::RefCode) = static_cast<vb::Single>(d.refrigerant);
  in(SI::Q) = static_cast<vb::Single>(d.Q);
  in(SI::wTi) = static_cast<vb::Single>(d.wTi);
  in(SI::wTu) = static_cast<vb::Single>(d.wTu);
  in(SI::wMV) = static_cast<vb::Single>(d.wMV);
  in(SI::FoulingExt) = static_cast<vb::Single>(d.fouling);
  in(SI::rTdew) = static_cast<vb::Single>(d.tdew);
  in(SI::rDTsuph) = static_cast<vb::Single>(d.superheat);
  in(SI::rTcdew) = static_cast<vb::Single>(d.tLiquid);
  in(SI::rDTsubc) = static_cast<vb::Single>(d.subcooling);
  in(SI::Input22) = -1;
  in(SI::FindTdew) = 1;
  in(SI::FlowArrangement) = 1;
  in(SI::ReusePhysProp) = 0;
  in(SI::Mode35) = 1;
  return in;
}

// How one rating by name ended: the status pair, or the run-time error that left the call.
struct Outcome {
  vb::Long lngErr = -1;
  std::string sErrMsg;
  std::optional<int32_t> runTimeError;  // the error number when the call raised one
  std::string runTimeText;

  bool Rated() const { return !runTimeError && lngErr == 0; }
  bool Has(const char* code) const { return sErrMsg.find(code) != std::string::npos; }
  std::string Describe() const {
    if (runTimeError) return "run-time error " + std::to_string(*runTimeError) + " " + runTimeText;
    return "lngErr " + std::to_string(lngErr) + " " + sErrMsg;
  }
};

// One rating of `method` by name on `engine`; out receives the output array.
inline Outcome RateByName(com::Object& engine, const char* method, com::Array<vb::Single>& in,
                          com::Array<vb::Single> check, com::Array<vb::Single>& out) {
  Outcome r;
  try {
    com::Call(engine, method, in, check, out, r.lngErr, r.sErrMsg);
  } catch (const vb::Error& e) {
    r.runTimeError = e.Number();
    r.runTimeText = e.what();
  }
  return r;
}

}  // namespace morvi_test::sweep
