#pragma once
// What the heat-pump condenser tests share: the two fixture shells of the evaporator tests rated as
// condensers, the duties they are rated for, the check values the program ships for the heat-pump
// application, one rating by name, and the refrigerant's enthalpy drop the ratings are checked
// against.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../../engine_common/tests/RatingFixtures.h"
#include "EvapTestSupport.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mPhysProp.h"
#include "morvi/EvapSlots.h"

namespace morvi_test {

namespace CI = morvi::EvapRatingIn;
namespace CK = morvi::EvapRatingCheck;
namespace CO = morvi::EvapRatingOut;

inline constexpr const char* kCondPlain = "EVP-205-100P";
inline constexpr const char* kCondMicrofin = "EVP-205-100M";
inline constexpr vb::Long kR448A = 5131;
// The highest water flow of the fixtures' 205 mm shell, m3/s.
inline constexpr vb::Single kShellWMAX = 0.012f;

// One heating duty: the fluids, the secondary fluid's temperatures and flow, the entered dew
// temperature, the superheat of the entering vapour and the subcooling of the leaving liquid.
struct CondDuty {
  const char* name;
  vb::Long refrigerant;
  vb::Long brine;
  vb::Single concentration;
  double Q, wTi, wTu, wMV, tdew, superheat, subcooling;
};
// (Each flow carries its duty between the entered temperatures: a required duty the secondary fluid
// does not carry there is no state of the exchanger, and the rating stops on it, W5590.)
inline const CondDuty kCondR134aWater{"R134a, water", kR134a, kWater, 0, 130000, 30, 40, 0.0031293, 45, 25, 3};
inline const CondDuty kCondR407CWater{"R407C, water", kR407C, kWater, 0, 130000, 30, 40, 0.0031293, 45, 25, 3};
inline const CondDuty kCondR410AWater{"R410A, water", kR410A, kWater, 0, 130000, 30, 40, 0.0031293, 45, 25, 3};
inline const CondDuty kCondR134aGlycol{"R134a, 30 % propylene glycol", kR134a, kPropyleneGlycol, 30, 120000, 30, 40,
                                       0.0030300, 45, 25, 3};
// Water leaving within 2 K of the dew temperature, with a hot inlet vapour: a dry zone at the inlet.
inline const CondDuty kCondDryZone{"R134a, water 35 to 43.5 degC", kR134a, kWater, 0, 70000, 35, 43.5, 0.0019854, 45, 40,
                                   3};

inline bool CondIsNA(vb::Single v) { return v == vb::NotAvailable; }
// Whether the warning list holds an entry of `code`.
inline bool CondHas(const std::string& list, const char* code) {
  return list.find(std::string(code) + "_") != std::string::npos;
}

// The condensing set at tdew, asked of the property component directly.
inline st::FluidProperties CondSet(vb::Long refrigerant, double tdew, double superheat, double subcooling) {
  st::FluidProperties r;
  r.lngCode = refrigerant;
  double t = tdew, ds = superheat, dsc = subcooling, pmax = 100000, p1 = 0, p2 = 0;
  vb::Integer mode = 1;
  vb::Long e = 0;
  std::string m;
  st::CalculateRPP_CO(t, ds, dsc, pmax, p1, p2, r, e, m, mode);
  EXPECT_EQ(e, 0) << m;
  return r;
}
// Enthalpy of the vapour entering at tdew + superheat less that of the liquid leaving subcooled,
// at the dew pressure of tdew, J/kg.
inline double CondEnthalpyDrop(vb::Long refrigerant, double tdew, double superheat, double subcooling) {
  const st::FluidProperties r = CondSet(refrigerant, tdew, superheat, subcooling);
  return r.HVapIn - r.HSubc;
}
// The same drop to the liquid a block reports leaving: subcooled below the bubble temperature of
// its outlet pressure, the pressure at the inlet (pInlet, Pa) less the block's tube-side pressure
// drop (dp, Pa), as the condensing zone's pressure drop lowers it, J/kg.
inline double CondOutletEnthalpyDrop(vb::Long refrigerant, double tdew, double superheat, double subcooling,
                                     double pInlet, double dp) {
  const st::FluidProperties r = CondSet(refrigerant, tdew, superheat, subcooling);
  auto& g = st::MorviGlobals();
  const double pOut = pInlet - dp;
  const double bubble = st::GetPhysProp(g, st::PhysPropCode::SatTemperature, vb::NotAvailableDbl, pOut,
                                        st::kLiquidState, kRefSide);
  const double hLiquid = st::GetPhysProp(g, st::PhysPropCode::EnthalpyLiq, bubble - subcooling, pOut,
                                         st::kLiquidState, kRefSide);
  return r.HVapIn - hLiquid;
}
inline bool CondSameBits(vb::Single x, vb::Single y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// The refrigerants of the heat-pump application's selection list (the program data's source, one
// fluid code a line, "#" comments), in the list's order.
inline std::vector<vb::Long> HeatPumpRefrigerants() {
  std::ifstream f(std::string(MORVI_FIXTURES_DIR) + "/../../../data/program/data/r_eva.txt");
  EXPECT_TRUE(f) << "the refrigerant list of the program data";
  std::vector<vb::Long> codes;
  for (std::string line; std::getline(f, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    codes.push_back(std::stol(line));
  }
  return codes;
}

class HeatPumpTest : public EngineTest {
 protected:
  // The input array of `model` for `duty`: counter-current, the dew-temperature search on.
  com::Array<vb::Single> Inputs(const std::string& model, const CondDuty& d) {
    static const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "evaporator_models.csv");
    com::Array<vb::Single> in(0, CI::kUpper);
    for (const auto& [slot, value] : models.at(model)) in(slot) = static_cast<vb::Single>(value);
    in(CI::BrineCode) = static_cast<vb::Single>(d.brine);
    in(CI::BrineConc) = d.concentration;
    in(CI::RefCode) = static_cast<vb::Single>(d.refrigerant);
    in(CI::Q) = static_cast<vb::Single>(d.Q);
    in(CI::wTi) = static_cast<vb::Single>(d.wTi);
    in(CI::wTu) = static_cast<vb::Single>(d.wTu);
    in(CI::wMV) = static_cast<vb::Single>(d.wMV);
    in(CI::FoulingExt) = 0.000017f;
    in(CI::rTdew) = static_cast<vb::Single>(d.tdew);
    in(CI::rDTsuph) = static_cast<vb::Single>(d.superheat);
    in(CI::rDTsubc) = static_cast<vb::Single>(d.subcooling);
    in(CI::FindTdew) = 1;
    in(CI::FlowArrangement) = 1;
    in(CI::ReusePhysProp) = 0;
    in(CI::Mode35) = 1;
    return in;
  }
  // The shipped heat-pump check values ("slot,value" lines), with the shell's highest flow.
  com::Array<vb::Single> Checks() {
    com::Array<vb::Single> check(0, CK::kUpper);
    for (const auto& line : rating_fixtures::DataLines(std::string(MORVI_FIXTURES_DIR) + "/hchk.txt")) {
      const auto cells = rating_fixtures::SplitCsv(line);
      check(std::stoi(cells.at(0))) = static_cast<vb::Single>(std::stod(cells.at(1)));
    }
    check(CK::WMAX) = kShellWMAX;
    return check;
  }
  void Fluids(const CondDuty& d) { UseComponent(d.refrigerant, d.brine, d.concentration); }

  void Rate(com::Array<vb::Single>& in, com::Array<vb::Single> check, const char* method = "MakeCondRatingNEW") {
    out = com::Array<vb::Single>(0, CO::kUpper);
    sErrMsg.clear();
    lngErr = -1;
    com::Call(*engine, method, in, check, out, lngErr, sErrMsg);
  }
  void Rate(com::Array<vb::Single>& in, const char* method = "MakeCondRatingNEW") { Rate(in, Checks(), method); }

  com::Array<vb::Single> out;
};

}  // namespace morvi_test
