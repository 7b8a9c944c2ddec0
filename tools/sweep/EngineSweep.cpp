// The sweep of the rating engines: draws, ratings by name and the checks of every result.
#include "EngineSweep.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>

#include "RatingCases.h"
#include "RatingFixtures.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mObjectLoader.h"
#include "engine_common/ST_mPhysProp.h"
#include "morvi/EvapSlots.h"
#include "pelna/CondSlots.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace engine_sweep {

namespace fs = std::filesystem;
namespace EI = morvi::EvapRatingIn;
namespace EK = morvi::EvapRatingCheck;
namespace EO = morvi::EvapRatingOut;
namespace CI = pelna::CondRatingIn;
namespace CK = pelna::CondRatingCheck;
namespace CO = pelna::CondRatingOut;
namespace DI = pelna::DesupRatingIn;
namespace DO = pelna::DesupRatingOut;
using Singles = com::Array<vb::Single>;

namespace {

constexpr double NA = vb::NotAvailableDbl;
constexpr vb::Long kBlocked = 500000;
constexpr vb::Long kWater = 46, kEthyleneGlycol = 14, kPropyleneGlycol = 15;

bool IsNA(double v) { return !(v > -1e34); }

std::string G9(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.9g", v);
  return b;
}
std::string G4(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.4g", v);
  return b;
}

// ---- the draw ------------------------------------------------------------------------------------

// The duty's own sequence of numbers: SplitMix64 from (family, seed, index), so that duty k of a seed
// is drawn the same alone as in its sweep, on every machine.
class Draws {
 public:
  Draws(Family f, uint64_t seed, int index)
      : state_(seed * 0x9E3779B97F4A7C15ull ^ (uint64_t(index) + 1) * 0xBF58476D1CE4E5B9ull ^
               (uint64_t(f) + 1) * 0x94D049BB133111EBull) {}
  double Uniform(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 11) / double(1ull << 53); }
  // Evenly over the logarithms: sizes from 1 % to 200 % as often small as large.
  double LogUniform(double lo, double hi) { return std::exp(Uniform(std::log(lo), std::log(hi))); }
  // A duty's size over the model's: 1 % to 200 %, half of the draws evenly over the logarithms (as
  // many small duties as large), half evenly from 25 % (where most duties rate).
  double Size() { return Chance(0.5) ? LogUniform(0.01, 2) : Uniform(0.25, 2); }
  bool Chance(double p) { return Uniform(0, 1) < p; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[std::min<size_t>(v.size() - 1, size_t(Uniform(0, double(v.size()))))];
  }

 private:
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

// The fluid codes and names of the program's fluid table (data/fluids/fluid_codes.csv).
struct FluidTable {
  std::vector<vb::Long> refrigerants;
  std::map<vb::Long, std::string> names;
};
const FluidTable& Fluids() {
  static const FluidTable table = [] {
    FluidTable t;
    std::ifstream f(fs::path(TRELM_SOURCE_DIR) / "data" / "fluids" / "fluid_codes.csv");
    std::string line;
    bool header = true;
    while (std::getline(f, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      if (header) {
        header = false;
        continue;
      }
      const auto cells = rating_fixtures::SplitCsv(line);
      if (cells.size() < 3) continue;
      const vb::Long code = std::stol(cells[0]);
      t.names[code] = cells[1];
      if (cells[2] == "refrigerant") t.refrigerants.push_back(code);
    }
    return t;
  }();
  return table;
}
std::string FluidName(vb::Long code) {
  const auto& n = Fluids().names;
  const auto it = n.find(code);
  return (it == n.end() ? std::string("fluid") : it->second) + "(" + std::to_string(code) + ")";
}

// The refrigerants of an application's selection list (data/program/data/<file>) and every further
// refrigerant of the fluid table: the engines take each fluid the component holds.
std::vector<vb::Long> RefrigerantsOf(const std::string& file) {
  std::vector<vb::Long> codes;
  std::ifstream f(fs::path(TRELM_SOURCE_DIR) / "data" / "program" / "data" / file);
  for (std::string line; std::getline(f, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    codes.push_back(std::stol(line));
  }
  for (vb::Long c : Fluids().refrigerants)
    if (std::find(codes.begin(), codes.end(), c) == codes.end()) codes.push_back(c);
  return codes;
}

// ---- the property component of this program ------------------------------------------------------

// Properties asked of the component directly (this program's own engine state, not the engines'):
// the secondary fluid on side 1, the refrigerant on side 2.
struct Properties {
  bool Open(const std::string& programDir, std::string& why) {
    auto& g = st::MorviGlobals();
    st::InitializeEngineObjects(g, programDir);
    vb::Long e = 0;
    std::string m;
    st::SetWorkingFolder_CAS(g, (fs::path(programDir) / "tavrin").string(), e, m, std::nullopt);
    if (e != 0) why = "the property folder: " + m;
    return e == 0;
  }
  bool Select(vb::Long refrigerant, vb::Long brine, double concentration) {
    auto& g = st::MorviGlobals();
    vb::Long e = 0;
    std::string m;
    vb::Integer side = st::kTubeSide;
    st::SetFluid_CAS(g, refrigerant, 0, side, e, m);
    if (e != 0) return false;
    side = st::kShellSide;
    st::SetFluid_CAS(g, brine, static_cast<vb::Single>(concentration), side, e, m);
    g.FluidProperties = {};
    g.keptSet = {};
    return e == 0;
  }
  double Brine(st::PhysPropCode c, double t) {
    return st::GetPhysProp(st::MorviGlobals(), c, t, NA, st::kLiquidState, st::kShellSide);
  }
  // Density times specific heat of the secondary fluid at t, J/(m3 K).
  double RhoCp(double t) { return Brine(st::PhysPropCode::DensityLiq, t) * Brine(st::PhysPropCode::CpLiq, t); }
  // Heat the secondary fluid gives up between tIn and tOut (negative when it warms), its properties
  // at the mean temperature, W.
  double Heat(double wMV, double tIn, double tOut) { return RhoCp((tIn + tOut) / 2) * wMV * (tIn - tOut); }
  double Ref(st::PhysPropCode c, double t, double p, double state) {
    return st::GetPhysProp(st::MorviGlobals(), c, t, p, state, st::kTubeSide);
  }
  double Highest() { return Ref(st::PhysPropCode::HighestSatTemperature, 0, NA, st::kLiquidState); }
  double DewPressure(double t) { return Ref(st::PhysPropCode::SatPressure, t, NA, st::kVapourState); }
  double DewTemperature(double p) { return Ref(st::PhysPropCode::SatTemperature, NA, p, st::kVapourState); }
  double HVap(double t, double p) { return Ref(st::PhysPropCode::EnthalpyVap, t, p, st::kVapourState); }
  // Enthalpy rise of the evaporating refrigerant: the subcooled liquid before the valve (its bubble
  // temperature tLiquid, subcooled) to the vapour leaving superheated at the dew pressure of tdew.
  double EvaporatorRise(double tdew, double superheat, double tLiquid, double subcooling) {
    using C = st::PhysPropCode;
    const double pLiquid = Ref(C::SatPressure, tLiquid, NA, st::kLiquidState);
    const double hIn = Ref(C::EnthalpyLiq, tLiquid - subcooling, pLiquid, st::kLiquidState);
    const double pDew = DewPressure(tdew);
    return HVap(tdew + superheat, pDew) - hIn;
  }
  // Enthalpy of the vapour entering at tdew + superheat less that of the liquid leaving subcooled,
  // at the dew pressure of tdew (the condensing set, without pressure drops).
  double CondensingDrop(vb::Long refrigerant, double tdew, double superheat, double subcooling) {
    const st::FluidProperties r = CondensingSet(refrigerant, tdew, superheat, subcooling);
    return r.HVapIn - r.HSubc;
  }
  // The condensing set of the engines at tdew, asked of the property component directly.
  st::FluidProperties CondensingSet(vb::Long refrigerant, double tdew, double superheat, double subcooling) {
    st::FluidProperties r;
    r.lngCode = refrigerant;
    double t = tdew, ds = superheat, dsc = subcooling, pmax = 1e9, p1 = 0, p2 = 0;
    vb::Integer mode = 1;
    vb::Long e = 0;
    std::string m;
    st::CalculateRPP_CO(t, ds, dsc, pmax, p1, p2, r, e, m, mode);
    if (e != 0) throw std::runtime_error("the condensing set: " + m);
    return r;
  }
  // The same drop to the liquid a heat-pump block reports leaving: subcooled below the bubble
  // temperature of its outlet pressure, the inlet's (pInlet, Pa) less the block's tube-side pressure
  // drop (dp, Pa). The condensing zone's pressure drop lowers that bubble temperature (for R245fa by
  // some 2 K, 1.5 % of the enthalpy drop), so the dew pressure alone would not balance the block.
  double CondensingDropToOutlet(vb::Long refrigerant, double tdew, double superheat, double subcooling,
                                double pInlet, double dp) {
    const st::FluidProperties r = CondensingSet(refrigerant, tdew, superheat, subcooling);
    const double pOut = pInlet - dp;
    const double bubble = Ref(st::PhysPropCode::SatTemperature, NA, pOut, st::kLiquidState);
    return r.HVapIn - Ref(st::PhysPropCode::EnthalpyLiq, bubble - subcooling, pOut, st::kLiquidState);
  }
};

// ---- the engines ---------------------------------------------------------------------------------

bool IsEvaporatorEngine(Family f) { return f != Family::Condenser; }

}  // namespace

struct Sweeper::Impl {
  std::string programDir;
  std::ostream* digest = nullptr;
  com::ObjectPtr morvi, pelna;
  Properties props;
  std::map<std::string, std::map<int, double>> evapModels, desupModels, condModels, condDesupModels;
  Singles evapChecks, heatPumpChecks, condChecks;

  // ---- draws --------------------------------------------------------------------------------------

  // A secondary fluid: water, or ethylene or propylene glycol at 10 to 40 %.
  static void DrawBrine(Draws& r, Duty& d) {
    const double k = r.Uniform(0, 3);
    d.brine = k < 1 ? kWater : k < 2 ? kEthyleneGlycol : kPropyleneGlycol;
    d.concentration = d.brine == kWater ? 0 : std::round(r.Uniform(10, 40) * 10) / 10;
  }
  // The required duty: the fluid's heat between the entered temperatures, or 0.8 to 1.2 times it,
  // or (a tenth of the draws) within 1.2 % of it, about the edge of what the final checks take as
  // a duty the fluid carries (the search's tolerance and a tenth of a per cent).
  static void DrawShare(Draws& r, Duty& d, double fluidHeat) {
    const double k = r.Uniform(0, 1);
    d.fluidShare = k < 0.5 ? 1.0 : k < 0.6 ? 1 + r.Uniform(-0.012, 0.012) : r.Uniform(0.8, 1.2);
    d.Q = d.fluidShare * fluidHeat;
  }

  bool DrawDryExpansion(Draws& r, Duty& d) {
    d.method = r.Chance(0.5) ? "MakeEvapRatingNEW" : "MakeEvapRating";
    d.search = r.Chance(0.5);
    d.model = r.Chance(0.5) ? "EVP-205-100P" : "EVP-205-100M";
    static const std::vector<vb::Long> refs = RefrigerantsOf("r_eva.txt");
    d.refrigerant = r.Pick(refs);
    DrawBrine(r, d);
    const bool water = d.brine == kWater;
    const double cooling = r.Uniform(2, 8);
    d.wTi = water ? r.Uniform(7, 20) : r.Uniform(-6, 14);
    d.wTu = d.wTi - cooling;
    if (water && d.wTu < 3) d.wTu = 3, d.wTi = 3 + cooling;
    d.tdew = d.wTu - r.Uniform(1, 12);
    d.superheat = r.Uniform(2, 10);
    d.subcooling = r.Uniform(0.5, 8);
    d.tLiquid = r.Uniform(20, 50);
    d.foulingExt = r.Uniform(0, 0.0002);
    d.sizeShare = r.Size();
    if (!props.Select(d.refrigerant, d.brine, d.concentration)) return false;
    // The liquid before the valve below the fluid's highest saturation temperature (R744's critical
    // point is 31 degC: up to 1 K below it).
    d.tLiquid = std::min(d.tLiquid, props.Highest() - r.Uniform(1, 8));
    // Now and then a liquid before the valve about as cold as the evaporating refrigerant (from 3 K
    // below its dew temperature to 1 K above it): below its bubble point it stays liquid through the
    // valve, no state of an evaporator (its entry check, W5832); above it, a search that needs a
    // higher dew temperature holds below the one at which the liquid still flashes (W5587, W0587).
    if (r.Chance(0.05)) d.tLiquid = d.tdew + d.subcooling + r.Uniform(-3, 1);
    // 100 kW of water cooled 12 -> 7 degC is the fixture shells' size.
    d.wMV = d.sizeShare * 100000 / (props.RhoCp((d.wTi + d.wTu) / 2) * cooling);
    DrawShare(r, d, props.Heat(d.wMV, d.wTi, d.wTu));
    props.EvaporatorRise(d.tdew, d.superheat, d.tLiquid, d.subcooling);  // the component holds the states
    if (d.search && !water && r.Chance(0.4)) OnAPlateau(r, d);
    return true;
  }

  // A search's duty set just above the model's capacity where that capacity is flattest in the band
  // of the boiling's heat-flux factor (-7 to -3.5 degC: the factor falls from 1 at -3.5 degC towards
  // -7 degC on a small mass flux, and the capacity with it, while the growing temperature difference
  // raises it), 0.1 to 0.45 % above it, within the search's tolerance: where the two nearly make up
  // for each other the capacity stays that close under the duty over kelvins (a plateau) and crosses
  // it further down, and a start on the plateau meets the duty there. The capacity is the model's at
  // a dew temperature with the outlet held and the required duty (a fixed-outlet rating), on the
  // band's grid a half kelvin apart; the flattest point is the one whose neighbours' capacities lie
  // closest to its own. The fluid's flow is set to carry the duty between the entered temperatures,
  // and the capacity moves with flow and duty, so the duty is settled on the secant of its logarithm.
  // A duty whose ratings there stop, or that does not settle, keeps its draw (resized).
  void OnAPlateau(Draws& r, Duty& d) {
    const double below = r.Uniform(0.001, 0.0045);
    const double perFlow = props.Heat(1, d.wTi, d.wTu);
    // (a fifth of the shell's size to the whole of it: smaller duties run the vapour below the
    // velocity the oil needs, W5574; and the heat-flux factor's fall grows as the mass flux falls)
    const double size = r.Uniform(0.2, 1);
    d.Q *= size / d.sizeShare;
    d.wMV *= size / d.sizeShare;
    d.sizeShare = size;
    // The model's capacity at `dew` over the duty q the fluid carries; NaN where it stops.
    const auto share = [&](double dew, double q) {
      Duty at = d;
      at.search = false;
      at.fixedOutlet = true;
      at.tdew = dew;
      at.Q = q;
      at.wMV = q / perFlow;
      const Outcome o = RateAndReselect(at);
      if (o.runTimeError || o.lngErr != 0 || IsNA(o.out(EO::QCalc))) return std::numeric_limits<double>::quiet_NaN();
      return o.out(EO::QCalc) / q;
    };
    double dew = NA, flattest = std::numeric_limits<double>::infinity();
    {
      std::vector<double> grid;
      for (double t = -3; t >= -7.5 && t < d.wTu - 1; t -= 0.5) grid.push_back(share(t, d.Q));
      for (std::size_t k = 1; k + 1 < grid.size(); ++k) {
        const double spread = std::max({std::abs(grid[k - 1] - grid[k]), std::abs(grid[k + 1] - grid[k])});
        if (spread < flattest) flattest = spread, dew = -3 - 0.5 * k;  // (NaN spreads are never less)
      }
    }
    if (IsNA(dew)) return;
    const auto miss = [&](double q) { return share(dew, q) - (1 - below); };
    // (the secant on the logarithm of the duty, from the drawn one and 10 % more)
    double q0 = d.Q, q1 = 1.1 * d.Q, m0 = miss(q0), m1 = miss(q1);
    for (int k = 0; k < 8 && std::isfinite(m0) && std::isfinite(m1) && std::abs(m1) > 1e-4 && m1 != m0; ++k) {
      const double q2 = std::exp(std::log(q1) - m1 * (std::log(q1) - std::log(q0)) / (m1 - m0));
      if (!(q2 > 0.05 * d.Q && q2 < 20 * d.Q)) return;
      q0 = q1, m0 = m1;
      q1 = q2, m1 = miss(q2);
    }
    if (!(std::isfinite(m1) && std::abs(m1) <= 1e-4)) return;
    d.sizeShare *= q1 / d.Q;
    d.Q = q1;
    d.wMV = q1 / perFlow;
    d.fluidShare = 1;
    d.tdew = dew;  // (the search starts on the plateau; the sweep's other starts lie off it)
  }

  bool DrawHeatPump(Draws& r, Duty& d) {
    d.method = r.Chance(0.5) ? "MakeCondRatingNEW" : "MakeCondRating";
    d.search = r.Chance(0.5);
    d.model = r.Chance(0.5) ? "EVP-205-100P" : "EVP-205-100M";
    static const std::vector<vb::Long> refs = RefrigerantsOf("r_eva.txt");
    d.refrigerant = r.Pick(refs);
    DrawBrine(r, d);
    const double rise = r.Uniform(3, 12);
    d.wTi = r.Uniform(15, 45);
    d.wTu = d.wTi + rise;
    d.tdew = d.wTu + r.Uniform(1, 12);
    d.superheat = r.Uniform(3, 40);
    d.subcooling = r.Uniform(0.5, 8);
    d.foulingExt = r.Uniform(0, 0.0002);
    d.sizeShare = r.Size();
    if (!props.Select(d.refrigerant, d.brine, d.concentration)) return false;
    // The condensing temperature below the fluid's highest saturation temperature.
    const double top = props.Highest() - 3;
    if (d.tdew > top) {
      const double down = d.tdew - top;
      d.tdew -= down, d.wTu -= down, d.wTi -= down;
      if (d.wTi < 5) return false;
    }
    // 130 kW heating water 30 -> 40 degC is the shells' size as heat-pump condensers.
    d.wMV = d.sizeShare * 130000 / (props.RhoCp((d.wTi + d.wTu) / 2) * rise);
    DrawShare(r, d, -props.Heat(d.wMV, d.wTi, d.wTu));
    props.CondensingDrop(d.refrigerant, d.tdew, d.superheat, d.subcooling);
    return true;
  }

  bool DrawDesuperheater(Draws& r, Duty& d) {
    d.method = "MakeDesupRating";
    const double k = r.Uniform(0, 3);
    d.model = k < 1 ? "DSH-100-30P" : k < 2 ? "EVP-205-100P" : "EVP-205-100M";
    static const std::vector<vb::Long> refs = RefrigerantsOf("r_des.txt");
    d.refrigerant = r.Pick(refs);
    DrawBrine(r, d);
    if (!props.Select(d.refrigerant, d.brine, d.concentration)) return false;
    const double top = props.Highest();
    d.tdew = std::min(r.Uniform(25, 55), top - r.Uniform(3, 10));
    d.pVapIn = props.DewPressure(d.tdew);
    d.tVapOut = d.tdew + r.Uniform(1, 15);
    d.tVapIn = d.tVapOut + r.Uniform(3, 50);
    d.wTi = r.Uniform(10, std::max(12.0, d.tdew - 3));
    d.wTu = d.wTi + r.Uniform(0.05, 0.9) * (d.tVapOut - d.wTi);  // the start of the outlet search
    d.foulingExt = r.Uniform(0, 0.0002);
    // The desuperheater at the 3 m3/h its shell is sized for, the dry-expansion shells at 1.44 m3/h
    // (what keeps their 28 mm vapour connection below 35 m/s).
    d.sizeShare = r.Size();
    d.wMV = d.sizeShare * (d.model == "DSH-100-30P" ? 0.00083 : 0.0004);
    d.Q = r.Uniform(0.8, 1.2) * -props.Heat(d.wMV, d.wTi, d.wTu);
    props.HVap(d.tVapIn, d.pVapIn);
    props.HVap(d.tVapOut, d.pVapIn);
    return true;
  }

  // The volume flow of the secondary fluid selected whose Reynolds number in the tubes of `model`
  // (its NTUBES over NPASSES in parallel, the root diameter DIbase) is `re` at temperature t, m3/s.
  double FlowAtTubeReynolds(const std::map<int, double>& model, double re, double t) {
    const double di = model.at(CI::DIbase), inParallel = model.at(CI::NTUBES) / model.at(CI::NPASSES);
    const double rho = props.Brine(st::PhysPropCode::DensityLiq, t);
    const double mu = props.Brine(st::PhysPropCode::ViscosityLiq, t) / 1000;  // mPa s -> Pa s
    return re * mu * (std::numbers::pi / 4 * di * di * inParallel) / (rho * di);
  }

  bool DrawCondenser(Draws& r, Duty& d) {
    static const std::vector<vb::Long> refs = RefrigerantsOf("r_con.txt");
    d.refrigerant = r.Pick(refs);
    DrawBrine(r, d);
    if (!props.Select(d.refrigerant, d.brine, d.concentration)) return false;
    const double top = props.Highest() - 3;
    const double m = r.Uniform(0, 1);
    d.sizeShare = r.Size();
    d.foulingExt = r.Uniform(0, 0.0001);
    d.foulingInt = r.Uniform(0, 0.0001);
    if (m < 0.3) {
      // The desuperheater: vapour cooled towards its dew point by the fluid in the tubes, its
      // outlet the required one and the NTU method's first estimate.
      d.method = "MakeRatingDesuperheater_NTU";
      d.model = "DS154-2 2P";
      d.tdew = std::min(r.Uniform(30, 50), top - 2);
      d.pVapIn = props.DewPressure(d.tdew);
      d.tVapIn = d.tdew + r.Uniform(15, 60);
      d.tVapOut = d.tdew + r.Uniform(2, 0.7 * (d.tVapIn - d.tdew));
      d.wTi = r.Uniform(15, std::max(16.0, d.tdew - 5));
      d.wTu = d.wTi + r.Uniform(2, 10);
      // 2 kg/s of vapour and 0.0015 m3/s of water are the fixture model's size.
      d.wMV = d.sizeShare * 0.0015;
      d.rMFR = d.sizeShare * r.Uniform(0.5, 1.5) * 2;
      const double vapour = d.rMFR * (props.HVap(d.tVapIn, d.pVapIn) - props.HVap(d.tVapOut, d.pVapIn));
      d.fluidShare = r.Uniform(0.8, 1.2);
      d.Q = d.fluidShare * vapour;
      // A fifth of the draws at a flow whose Reynolds number in the tubes lies within 2 % of 10,000,
      // where the ribbed tubes' coefficient changes its Prandtl exponent (0.35 below, 0.4 above; on
      // glycol the coefficient steps by some 15 %): the model can balance on both sides of that
      // step (the warmer balance's thinner fluid runs above it), and an iteration that starts from
      // the entered outlets settles on the side its start lies nearer. The number is the rating's,
      // at the mean of the fluid's inlet and the outlet a first rating of the duty gives (the
      // viscosity of glycol moves by some 3 %/K); the vapour's flow and the duty go with the
      // fluid's, so that the duty keeps its size against the model.
      if (r.Chance(0.2)) {
        const double re = r.Uniform(9800, 10200);
        double mean = (d.wTi + d.wTu) / 2;
        for (int k = 0; k < 2; ++k) {
          const double scale = FlowAtTubeReynolds(condDesupModels.at(d.model), re, mean) / d.wMV;
          d.wMV *= scale;
          d.rMFR *= scale;
          d.Q *= scale;
          d.sizeShare *= scale;
          if (k == 1) break;
          const Outcome first = RateAndReselect(d);
          if (first.runTimeError || first.lngErr != 0 || IsNA(first.out(DO::wTuCalc))) break;
          mean = (d.wTi + first.out(DO::wTuCalc)) / 2;
        }
      }
      return true;
    }
    d.method = m < 0.65 ? "MakeRatingNEW" : "MakeRating";
    d.search = r.Chance(0.5);
    struct M {
      const char* name;
      double wMV;
      bool onePass;
    };
    static const std::vector<M> models = {{"PLOR-E27-3 2P", 0.0105, false},
                                          {"MJX263-4 1P", 0.0085, true},
                                          {"MJX263-4 2P", 0.0096, false},
                                          {"MJX263-4 4P", 0.0045, false},
                                          {"MJX217-3 4P", 0.002, false}};
    const M& model = r.Pick(models);
    d.model = model.name;
    d.flowArrangement = model.onePass && r.Chance(0.3) ? 0 : 1;
    const double rise = r.Uniform(3, 10);
    d.wTi = r.Uniform(12, 35);
    d.wTu = d.wTi + rise;
    d.tdew = d.wTu + r.Uniform(1, 12);
    if (d.tdew > top) {
      const double down = d.tdew - top;
      d.tdew -= down, d.wTu -= down, d.wTi -= down;
      if (d.wTi < 5) return false;
    }
    d.superheat = r.Uniform(2, 10);
    d.subcooling = r.Uniform(0.5, 8);
    // The model's nominal flow heated by 5 K is its size.
    d.wMV = d.sizeShare * model.wMV * 5 / rise;
    DrawShare(r, d, -props.Heat(d.wMV, d.wTi, d.wTu));
    props.CondensingDrop(d.refrigerant, d.tdew, d.superheat, d.subcooling);
    return true;
  }

  bool Draw(Family f, uint64_t seed, int index, Duty& d) {
    Draws r(f, seed, index);
    for (int attempt = 0; attempt < 20; ++attempt) {
      d = Duty{};
      d.family = f;
      d.seed = seed;
      d.index = index;
      try {
        bool ok = false;
        switch (f) {
          case Family::DryExpansion: ok = DrawDryExpansion(r, d); break;
          case Family::HeatPump: ok = DrawHeatPump(r, d); break;
          case Family::Desuperheater: ok = DrawDesuperheater(r, d); break;
          case Family::Condenser: ok = DrawCondenser(r, d); break;
        }
        if (ok && std::isfinite(d.Q) && d.Q > 0 && d.wMV > 0) return true;
      } catch (const std::exception&) {
        // a state the component does not hold: draw again
      }
    }
    return false;
  }

  // ---- the arrays ---------------------------------------------------------------------------------

  Singles Inputs(const Duty& d) {
    const auto fill = [](Singles& in, const std::map<int, double>& model) {
      for (const auto& [slot, value] : model) in(slot) = static_cast<vb::Single>(value);
    };
    const auto S = [](double v) { return static_cast<vb::Single>(v); };
    if (IsEvaporatorEngine(d.family)) {
      Singles in(0, EI::kUpper);
      fill(in, d.family == Family::Desuperheater && d.model == "DSH-100-30P" ? desupModels.at(d.model)
                                                                              : evapModels.at(d.model));
      in(EI::BrineCode) = S(d.brine);
      in(EI::BrineConc) = S(d.concentration);
      in(EI::RefCode) = S(d.refrigerant);
      in(EI::Q) = S(d.Q);
      in(EI::wTi) = S(d.wTi);
      in(EI::wTu) = S(d.wTu);
      in(EI::wMV) = S(d.wMV);
      in(EI::FoulingExt) = S(d.foulingExt);
      in(EI::FoulingInt) = S(d.foulingInt);
      in(EI::FlowArrangement) = S(d.flowArrangement);
      in(EI::ReusePhysProp) = 0;
      if (d.family == Family::Desuperheater) {
        in(EI::TvapIn) = S(d.tVapIn);
        in(EI::TvapOut) = S(d.tVapOut);
        in(EI::PvapIn) = S(d.pVapIn);
        return in;
      }
      in(EI::rTdew) = S(d.tdew);
      in(EI::rDTsuph) = S(d.superheat);
      in(EI::rDTsubc) = S(d.subcooling);
      if (d.family == Family::DryExpansion) {
        in(EI::rTcdew) = S(d.tLiquid);
        in(EI::Input22) = -1;
      }
      in(EI::FindTdew) = d.fixedOutlet ? -1 : d.search ? 1 : 0;
      in(EI::Mode35) = 1;
      return in;
    }
    Singles in(0, CI::kUpper);
    if (d.method == "MakeRatingDesuperheater_NTU") {
      fill(in, condDesupModels.at(d.model));
      in(DI::rMFR) = S(d.rMFR);
      in(DI::rTi) = S(d.tVapIn);
      in(DI::rTu) = S(d.tVapOut);
      in(DI::rPin) = S(d.pVapIn);
      in(DI::ConvTol1) = 0.01f;
      in(DI::ConvTol2) = 0.01f;
    } else {
      fill(in, condModels.at(d.model));
      in(CI::rTdew) = S(d.tdew);
      in(CI::rDTsuph) = S(d.superheat);
      in(CI::rDTsubc) = S(d.subcooling);
      in(CI::FindTdew) = d.search ? 1 : 0;
      in(CI::SuphTreated) = 1;
    }
    in(CI::BrineCode) = S(d.brine);
    in(CI::BrineConc) = S(d.concentration);
    in(CI::RefCode) = S(d.refrigerant);
    in(CI::Q) = S(d.Q);
    in(CI::wTi) = S(d.wTi);
    in(CI::wTu) = S(d.wTu);
    in(CI::wMV) = S(d.wMV);
    in(CI::FoulingInt) = S(d.foulingInt);
    in(CI::FoulingExt) = S(d.foulingExt);
    in(CI::FlowArrangement) = S(d.flowArrangement);
    in(CI::ReusePhysProp) = 0;
    return in;
  }
  const Singles& Checks(const Duty& d) const {
    switch (d.family) {
      case Family::HeatPump: return heatPumpChecks;
      case Family::Condenser: return condChecks;
      default: return evapChecks;
    }
  }
  int OutUpper(const Duty& d) const {
    if (IsEvaporatorEngine(d.family)) return EO::kUpper;
    return d.method == "MakeRatingDesuperheater_NTU" ? DO::kUpper : CO::kUpper;
  }

  Outcome Rate(const Duty& d) {
    Outcome o = RateOnce(d);
    if (digest) WriteDigestLine(d, o);
    return o;
  }
  // A rating within a draw: the rating selects fluids of its own in the property component, so the
  // duty's fluids are selected again after it for the draw's later figures.
  Outcome RateAndReselect(const Duty& d) {
    Outcome o = Rate(d);
    props.Select(d.refrigerant, d.brine, d.concentration);
    return o;
  }

  // The duty's line of the digest (Sweeper::WriteDigestTo).
  void WriteDigestLine(const Duty& d, const Outcome& o) const {
    // FNV-1a over the status text and the output's Single bits.
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* p, size_t n) {
      for (size_t k = 0; k < n; ++k) h = (h ^ static_cast<const unsigned char*>(p)[k]) * 1099511628211ull;
    };
    mix(o.sErrMsg.data(), o.sErrMsg.size());
    mix(o.runTimeText.data(), o.runTimeText.size());
    for (int i = o.out.LBound(); i <= o.out.UBound(); ++i) {
      const vb::Single v = o.out(i);
      mix(&v, sizeof v);
    }
    char line[256];
    std::snprintf(line, sizeof line, "%s %llu %d %s %d %.9g %.9g %.9g: %d %016llx\n", NameOf(d.family).c_str(),
                  static_cast<unsigned long long>(d.seed), d.index, d.method.c_str(), d.search ? 1 : 0, d.tdew, d.wTu,
                  d.Q, static_cast<int>(o.lngErr), static_cast<unsigned long long>(h));
    *digest << line;
  }

  Outcome RateOnce(const Duty& d) {
    Outcome o;
    o.out = Singles(0, OutUpper(d));
    com::ObjectPtr& engine = IsEvaporatorEngine(d.family) ? morvi : pelna;
    try {
      vb::Long e = 0;
      std::string m;
      // The evaporator engine takes the secondary fluid on side 1, the condenser engine the
      // refrigerant.
      vb::Integer side = 1;
      const bool evap = IsEvaporatorEngine(d.family);
      com::Call(engine, "SetFluid_CAS", evap ? d.brine : d.refrigerant,
                vb::Single(evap ? d.concentration : 0), side, e, m);
      side = 2;
      if (e == 0)
        com::Call(engine, "SetFluid_CAS", evap ? d.refrigerant : d.brine, vb::Single(evap ? 0 : d.concentration),
                  side, e, m);
      if (e != 0) {
        o.lngErr = e;
        o.sErrMsg = m;
        return o;
      }
      Singles in = Inputs(d);
      Singles check = Checks(d);
      com::Call(engine, d.method, in, check, o.out, o.lngErr, o.sErrMsg);
    } catch (const vb::Error& e) {
      o.runTimeError = true;
      o.runTimeText = "run-time error " + std::to_string(e.Number()) + " " + e.what();
    } catch (const std::exception& e) {
      o.runTimeError = true;
      o.runTimeText = std::string("exception ") + e.what();
    }
    return o;
  }
};

// ---- names and reports ---------------------------------------------------------------------------

std::string NameOf(Family f) {
  switch (f) {
    case Family::DryExpansion: return "dryexp";
    case Family::HeatPump: return "heatpump";
    case Family::Desuperheater: return "desup";
    case Family::Condenser: return "condenser";
  }
  return "?";
}
bool FamilyOf(const std::string& name, Family& f) {
  for (Family k : kFamilies)
    if (NameOf(k) == name) {
      f = k;
      return true;
    }
  return false;
}

std::string Duty::Repro() const {
  std::ostringstream s;
  s << "engine_sweep --family " << NameOf(family) << " --seed " << seed << " --index " << index << " # " << method;
  if (family == Family::DryExpansion || family == Family::HeatPump ||
      (family == Family::Condenser && method != "MakeRatingDesuperheater_NTU"))
    s << (search ? " search on" : " search off");
  s << ", " << model << (flowArrangement == 0 ? " co-current" : "") << ", " << FluidName(refrigerant) << ", "
    << FluidName(brine);
  if (concentration > 0) s << " " << G9(concentration) << " %";
  s << " " << G9(wTi) << " -> " << G9(wTu) << " degC at " << G9(wMV) << " m3/s, Q " << G9(Q) << " W";
  if (family != Family::Desuperheater) s << " (x" << G4(fluidShare) << (method == "MakeRatingDesuperheater_NTU" ? " of the vapour's)" : " of the fluid's)");
  s << " (size x" << G4(sizeShare) << ")";
  if (family == Family::Desuperheater || method == "MakeRatingDesuperheater_NTU") {
    s << ", vapour " << G9(tVapIn) << " -> " << G9(tVapOut) << " degC at " << G9(pVapIn) << " Pa (dew " << G9(tdew)
      << " degC)";
    if (rMFR > 0) s << ", " << G9(rMFR) << " kg/s";
  } else {
    s << ", dew " << G9(tdew) << " degC, superheat " << G9(superheat) << " K";
    if (family == Family::DryExpansion) s << ", liquid " << G9(tLiquid) << " degC";
    s << ", subcooling " << G9(subcooling) << " K";
  }
  s << ", fouling " << G9(foulingExt);
  if (foulingInt > 0) s << " / tubes " << G9(foulingInt);
  return s.str();
}

std::vector<std::pair<std::string, std::vector<const Violation*>>> Report::ByKind() const {
  std::vector<std::pair<std::string, std::vector<const Violation*>>> kinds;
  for (const Violation& v : violations) {
    auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == v.kind; });
    if (it == kinds.end()) {
      kinds.push_back({v.kind, {}});
      it = kinds.end() - 1;
    }
    it->second.push_back(&v);
  }
  std::stable_sort(kinds.begin(), kinds.end(),
                   [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
  return kinds;
}

namespace {
std::string Counts(const Report& r) {
  std::ostringstream s;
  s << r.ratings << " ratings (" << r.restarts << " of them from another start): " << r.rated << " rated, "
    << r.stopped << " stopped";
  if (!r.stops.empty()) {
    s << " (";
    bool first = true;
    for (const auto& [code, n] : r.stops) s << (first ? "" : ", ") << code << " " << n, first = false;
    s << ")";
  }
  if (r.skippedDraws > 0) s << ", " << r.skippedDraws << " draws the component could not take";
  return s.str();
}
}  // namespace

std::string Report::Text(int perKind) const {
  std::ostringstream s;
  s << "== " << NameOf(family) << ": " << Counts(*this) << "\n";
  for (const auto& [kind, list] : ByKind()) {
    s << "-- " << kind << ": " << list.size() << "\n";
    int n = 0;
    for (const Violation* v : list) {
      if (perKind >= 0 && n++ >= perKind) break;
      s << "   " << v->detail << "\n      " << v->repro << "\n";
    }
  }
  s << "== " << NameOf(family) << ": " << violations.size() << " violations of " << ByKind().size() << " kinds\n";
  return s.str();
}

std::string Report::Markdown(int perKind) const {
  std::ostringstream s;
  s << "- " << Counts(*this) << "\n- " << violations.size() << " violations of " << ByKind().size()
    << " kinds\n\n";
  for (const auto& [kind, list] : ByKind()) {
    s << "### " << kind << " — " << list.size() << "\n\n";
    int n = 0;
    for (const Violation* v : list) {
      if (n++ >= perKind) break;
      s << "- " << v->detail << "\n  `" << v->repro << "`\n";
    }
    s << "\n";
  }
  return s.str();
}

// ---- checks --------------------------------------------------------------------------------------

namespace {

// The entries of a warning list "CODE_value_limit_quantity/...".
struct Entry {
  std::string code;
  std::vector<std::string> fields;
  std::string text;
};
std::vector<Entry> Entries(const std::string& list) {
  std::vector<Entry> entries;
  size_t from = 0;
  while (from < list.size()) {
    size_t end = list.find('/', from);
    if (end == std::string::npos) end = list.size();
    Entry e;
    e.text = list.substr(from, end - from);
    std::stringstream ss(e.text);
    std::string f;
    bool first = true;
    while (std::getline(ss, f, '_')) {
      if (first)
        e.code = f, first = false;
      else
        e.fields.push_back(f);
    }
    entries.push_back(e);
    from = end + 1;
  }
  return entries;
}
bool IsWarningEntry(const Entry& e) {
  return e.code.size() == 5 && e.code[0] == 'W' && std::all_of(e.code.begin() + 1, e.code.end(), ::isdigit) &&
         e.fields.size() == 3;
}
std::optional<double> Number(const std::string& s) {
  return vb::ReadPointNumber(s);
}
bool Has(const std::string& list, const char* code) { return list.find(std::string(code) + "_") != std::string::npos; }
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A figure as quoted matches a value: to the digits a figure is written with (two decimals, or the
// whole watts of a capacity).
bool Matches(double figure, double value) {
  return std::abs(figure - value) <= std::max({0.011, 2e-3 * std::abs(value), std::abs(value) >= 100 ? 0.6 : 0.0});
}

}  // namespace

struct Checker {
  Sweeper::Impl& s;
  const Duty& d;
  Report& report;
  Outcome o;
  std::string repro;

  void Add(const std::string& kind, const std::string& detail) {
    report.violations.push_back({NameOf(d.family) + " " + d.method + ": " + kind, detail + " | " + Status(), repro});
  }
  std::string Status() const {
    if (o.runTimeError) return o.runTimeText;
    return "lngErr " + std::to_string(o.lngErr) + " \"" + o.sErrMsg + "\"";
  }
  double Out(int slot) const { return o.out(slot); }
  // The component's fluid selection is one for the whole program: the condenser engine selects the
  // refrigerant on side 1. The balances here take the secondary fluid on side 1 again.
  void Reselect() { s.props.Select(d.refrigerant, d.brine, d.concentration); }
  // Whether the rating wrote a block (a state of the exchanger) before it ended.
  bool AnyBlock() const {
    if (IsEvaporatorEngine(d.family)) return !IsNA(Out(EO::QCalc)) || !IsNA(Out(EO::QCalcMatch));
    if (d.method == "MakeRatingDesuperheater_NTU") return !IsNA(Out(DO::Result));
    return !IsNA(Out(CO::Qcalc)) || !IsNA(Out(CO::QcalcMatch));
  }

  void Run() {
    repro = d.Repro();
    o = s.Rate(d);
    Reselect();
    ++report.ratings;
    if (!StatusInWords()) return;
    const bool stopped = o.lngErr == kBlocked;
    if (stopped) {
      ++report.stopped;
      ++report.stops[o.sErrMsg.substr(0, 5)];
    } else {
      ++report.rated;
    }
    switch (d.family) {
      case Family::DryExpansion: DryExpansion(stopped); break;
      case Family::HeatPump: HeatPump(stopped); break;
      case Family::Desuperheater: Desuperheater(stopped); break;
      case Family::Condenser:
        if (d.method == "MakeRatingDesuperheater_NTU")
          CondenserDesuperheater(stopped);
        else
          Condenser(stopped);
        break;
    }
    if (stopped) StopQuotesAWrittenState(), OlderDriverKeepsBlockA();
    if (d.family == Family::Condenser && d.method != "MakeRatingDesuperheater_NTU" && !d.search) OtherCapacity();
  }

  // The status is a rating or a check of its own: no run-time error, no error number, no text of
  // the property component or of a routine, every entry a warning entry.
  bool StatusInWords() {
    if (o.runTimeError) {
      Add("run-time error out of the call", o.runTimeText);
      return false;
    }
    const std::string low = Lower(o.sErrMsg);
    if (low.find("vortax") != std::string::npos) Add("the property component's text in the status", "");
    if (o.lngErr != 0 && o.lngErr != kBlocked) {
      Add("an error number in the status (" + std::to_string(o.lngErr) + ")", "");
      return false;
    }
    for (const Entry& e : Entries(o.sErrMsg))
      if (!IsWarningEntry(e)) {
        Add("status text that is no warning entry", "\"" + e.text + "\"");
        return false;
      }
    return true;
  }

  // ---- figures a stop quotes ----

  // The values a stop may quote: every slot of the output, the entered values and the check values,
  // and what the family's checks derive from them.
  // The heats of the written blocks a stop of the final balance may quote beside their capacities:
  // the secondary fluid's to each block's outlet and the refrigerant's (computed here, so matched to
  // 1 %).
  std::vector<double> WrittenHeats() {
    std::vector<double> v;
    const auto add = [&](const std::function<double()>& f) {
      try {
        const double h = f();
        if (std::isfinite(h)) v.push_back(h);
      } catch (...) {
      }
    };
    const bool heating = d.family == Family::HeatPump || d.family == Family::Condenser;
    const double sign = heating ? -1 : 1;
    if (IsEvaporatorEngine(d.family)) {
      if (!IsNA(Out(EO::wTuCalc))) add([&] { return sign * s.props.Heat(d.wMV, d.wTi, Out(EO::wTuCalc)); });
      if (!IsNA(Out(EO::QCalcMatch))) add([&] { return sign * s.props.Heat(d.wMV, d.wTi, d.wTu); });
      if (d.family == Family::Desuperheater) return v;
      for (const auto& [flow, dew] : {std::pair{EO::rMFR, EO::rTdew}, std::pair{EO::rMFRMatch, EO::rTdewMatch}}) {
        if (IsNA(Out(flow)) || IsNA(Out(dew))) continue;
        add([&] {
          return Out(flow) * (d.family == Family::DryExpansion
                                  ? s.props.EvaporatorRise(Out(dew), d.superheat, d.tLiquid, d.subcooling)
                                  : s.props.CondensingDrop(d.refrigerant, Out(dew), d.superheat, d.subcooling));
        });
      }
      return v;
    }
    if (d.method == "MakeRatingDesuperheater_NTU") {
      if (!IsNA(Out(DO::wTuCalc))) add([&] { return -s.props.Heat(d.wMV, d.wTi, Out(DO::wTuCalc)); });
      return v;
    }
    if (!IsNA(Out(CO::wTuCalc))) add([&] { return -s.props.Heat(d.wMV, d.wTi, Out(CO::wTuCalc)); });
    if (!IsNA(Out(CO::QcalcMatch))) add([&] { return -s.props.Heat(d.wMV, d.wTi, d.wTu); });
    return v;
  }

  std::vector<double> Quotable() {
    std::vector<double> v;
    for (int k = o.out.LBound(); k <= o.out.UBound(); ++k)
      if (!IsNA(o.out(k))) v.push_back(o.out(k));
    const Singles in = s.Inputs(d);
    for (int k = in.LBound(); k <= in.UBound(); ++k)
      if (!IsNA(in(k)) && in(k) != 0) v.push_back(in(k));
    const Singles& check = s.Checks(d);
    for (int k = check.LBound(); k <= check.UBound(); ++k) {
      v.push_back(check(k));
      v.push_back(check(k) / 1.25);
      v.push_back(check(k) * 1.25);
    }
    if (d.family == Family::Condenser && d.method != "MakeRatingDesuperheater_NTU") {
      // The checks of the dew temperature found quote block B's approaches at the end where the
      // fluid leaves (its dew or its liquid temperature less the entered outlet) and, as its upper
      // limit, the dew temperature at the maximum pressure where that is below the series' maximum.
      if (!IsNA(Out(CO::rTdewMatch))) v.push_back(Out(CO::rTdewMatch) - d.wTu);
      if (!IsNA(Out(CO::Res48Match))) v.push_back(Out(CO::Res48Match) - d.wTu);
      // The T-factor check of block B (W5802) quotes the effectiveness P of its condensing zone, from
      // its written temperatures, and the largest P the pass arrangement allows at their ratio R (one
      // shell with 2N tube passes, or two in series).
      if (!IsNA(Out(CO::rTdewMatch)) && !IsNA(Out(CO::Res46Match))) {
        const double T1 = Out(CO::rTdewMatch), T2 = Out(CO::Res46Match);
        const double tz = IsNA(Out(CO::wTzoneMatch)) ? d.wTi : Out(CO::wTzoneMatch);
        for (const auto& [t1, t2] : {std::pair{tz, d.wTu}, std::pair{d.wTi, tz}}) {
          if (!(std::abs(t2 - t1) > 0) || !(std::abs(T1 - t1) > 0)) continue;
          const double P = (t2 - t1) / (T1 - t1), R = (T1 - T2) / (t2 - t1), S = std::sqrt(R * R + 1);
          const double Y = (S - R + 1) / (S + R - 1);
          v.insert(v.end(), {P, 2 / (R + 1 + S), std::abs(R - 1) < 1e-9 ? 0.7387961250362586 : (Y * Y - 1) / (Y * Y - R)});
        }
      }
      try {
        v.push_back(s.props.DewTemperature(check(CK::Pmax)));
      } catch (...) {
      }
      try {
        v.push_back(s.props.Highest());
      } catch (...) {
      }
    }
    if (IsEvaporatorEngine(d.family) && d.family != Family::Desuperheater) {
      for (int dew : {EO::rTdew, EO::rTdewMatch}) {
        if (IsNA(Out(dew))) continue;
        v.push_back(check(EK::FactorMaxDTsuph) * (d.wTi - Out(dew)));
        v.push_back(check(EK::FactorMaxDTsuph) * (d.wTu - Out(dew)));
      }
    }
    return v;
  }
  // A stop after the rating wrote a block quotes figures of what it wrote. A stop before any block
  // is an entry's check (its figures are the entries' and the limits', derived as each check
  // derives them), or one of a trial, which the families name.
  void StopQuotesAWrittenState() {
    const auto entries = Entries(o.sErrMsg);
    if (entries.empty() || !AnyBlock()) return;
    const Entry& first = entries.front();
    // (an entry of an iteration that failed is a violation of its own)
    for (const char* fault : {"W5537", "W5503", "W5504", "W5577", "W5533", "W5536", "W5555", "W5554", "W5034",
                              "W5036"})
      if (first.code == fault) return;
    const auto values = Quotable();
    const auto heats = WrittenHeats();
    Reselect();
    for (size_t k = 0; k < 2 && k < first.fields.size(); ++k) {
      const auto figure = Number(first.fields[k]);
      if (!figure || IsNA(*figure)) continue;
      const bool known =
          std::any_of(values.begin(), values.end(), [&](double v) { return Matches(*figure, v); }) ||
          std::any_of(heats.begin(), heats.end(), [&](double h) { return std::abs(*figure - h) <= 0.01 * std::abs(h); });
      if (!known)
        Add("stop " + first.code + " quotes a figure no written block holds",
            "figure " + std::to_string(k + 1) + " = " + first.fields[k]);
    }
  }

  // The older drivers end a search whose last pass breaks a limit of the state block B would report
  // (the approach, W0539; the vapour velocity at nominal conditions, W0578; the condenser's
  // subcooling, W5037) by dropping block B: block A, the state the first pass balanced, is reported
  // with that reason. A stop of such a rating loses the state the older policy reports.
  void OlderDriverKeepsBlockA() {
    if (!d.search || (d.method != "MakeEvapRating" && d.method != "MakeRating")) return;
    const bool blockA = IsEvaporatorEngine(d.family) ? !IsNA(Out(EO::QCalc)) : !IsNA(Out(CO::Qcalc));
    if (!blockA) return;
    for (const char* reason : {"W0578", "W0539", "W5037"})
      if (Has(o.sErrMsg, reason))
        Add(std::string("the older driver stopped after block A where block B was dropped (") + reason + ")", "");
  }

  // A block B whose capacity met the duty, held at an entered outlet where the fluid carries the
  // entered duty to the search's tolerance `tolTdew` (a share) and a tenth of a per cent, is a state
  // the final check passes from every start: a stop of it on the fluid's heat (W5590 quoting block
  // B's capacity) is a stop inside what the search accepts. (The engine takes the fluid's heat with
  // the properties its block reports, which lie some tenths of a per cent from those at the mean:
  // the entries judged here lie within 0.2 % less.)
  // Likewise a stop of such a block B on the refrigerant's heat (W5591) that quotes a refrigerant's
  // heat within half a per cent of the duty: the search's passes find the flow for the required duty,
  // and the settled outlet pressure of the zones moves the liquid's enthalpy by a few tenths of a per
  // cent of the drop at most.
  void CarriedDutyNotStopped(bool blockB, int capacitySlot, double tolTdew) {
    if (!blockB || Has(o.sErrMsg, "W0559") || Has(o.sErrMsg, "W0562")) return;
    const bool secondary = o.sErrMsg.rfind("W5590_", 0) == 0, refrigerant = o.sErrMsg.rfind("W5591_", 0) == 0;
    if (!secondary && !refrigerant) return;
    const auto entries = Entries(o.sErrMsg);
    if (entries.empty() || entries.front().fields.size() < 2) return;
    const auto quoted = Number(entries.front().fields[0]), other = Number(entries.front().fields[1]);
    if (!quoted || !other || std::abs(*quoted - Out(capacitySlot)) > 0.6) return;  // block A's stop
    if (std::abs(Out(capacitySlot) - d.Q) > tolTdew * d.Q) return;
    if (secondary && std::abs(d.fluidShare - 1) <= tolTdew + 0.001 - 0.002)
      Add("B: stopped on the fluid's heat where the fluid carries the entered duty",
          "entered x" + G4(d.fluidShare) + " of the fluid's heat, block B " + G9(Out(capacitySlot)) + " W, duty " +
              G9(d.Q) + " W");
    if (refrigerant && std::abs(*other - d.Q) <= 0.005 * d.Q)
      Add("B: stopped on the refrigerant's heat where its flow carries the duty",
          "block B " + G9(Out(capacitySlot)) + " W, the refrigerant's heat " + G9(*other) + " W, duty " + G9(d.Q) +
              " W");
  }

  // ---- the dry-expansion evaporator ----

  // Per kelvin of the secondary fluid's outlet, W/K, at the mean to `tOut`.
  double PerKelvin(double tOut) { return s.props.RhoCp((d.wTi + tOut) / 2) * d.wMV; }

  void Balance(const std::string& block, const std::string& what, double capacity, double other, double tol,
               const std::string& more = "") {
    if (std::abs(capacity - other) <= tol) return;
    Add(block + ": " + what + " off the capacity",
        "capacity " + G9(capacity) + " W, " + what + " " + G9(other) + " W (" +
            G4(100 * (other - capacity) / capacity) + " %, tolerance " + G4(tol) + " W)" + more);
  }
  void Order(const std::string& block, const std::string& what, double lower, double upper) {
    if (lower < upper) return;
    Add(block + ": temperatures out of order (" + what + ")", G9(lower) + " !< " + G9(upper));
  }
  // Evaluates a balance whose properties the component may refuse.
  template <class F>
  void Guard(const std::string& what, F f) {
    try {
      f();
    } catch (const std::exception& e) {
      Add(what + ": a state the component does not hold (the balance cannot be computed)", e.what());
    }
  }

  void DryExpansion(bool stopped) {
    const Singles& check = s.Checks(d);
    const double tolwTu = check(EK::TolwTu), tolTdew = check(EK::TolTdew) / 100;
    const bool newer = d.method == "MakeEvapRatingNEW";
    // Entries that mean an iteration did not converge or a temperature difference broke down.
    for (const char* fault : {"W5537", "W5503", "W5504", "W5577", "W5533", "W5536"})
      if (Has(o.sErrMsg, fault)) Add(std::string("entry ") + fault + " (an iteration that failed or a temperature cross)", "");
    const bool blockA = !IsNA(Out(EO::QCalc)), blockB = !IsNA(Out(EO::QCalcMatch));
    const bool meets = blockB && std::abs(Out(EO::QCalcMatch) - d.Q) <= tolTdew * d.Q * (Has(o.sErrMsg, "W0536") ? 2 : 1);
    // (After the velocity's or the approach's check of the search, W5545 is the entry the rule
    // orders: the search ended by that rule.)
    const bool ruleEnded = o.sErrMsg.rfind("W0577", 0) == 0 || o.sErrMsg.rfind("W0578", 0) == 0 ||
                           o.sErrMsg.rfind("W0539", 0) == 0;
    if (Has(o.sErrMsg, "W5545") && meets && !ruleEnded)
      Add("W5545 (search did not converge) where block B meets the duty", "");
    if (stopped) {
      for (const char* trial : {"W5509", "W5503", "W5551"})
        if (o.sErrMsg.rfind(trial, 0) == 0 && !blockA && !blockB)
          Add(std::string("stop ") + trial + " with no block written", "");
      CarriedDutyNotStopped(blockB, EO::QCalcMatch, tolTdew);
      return;
    }
    Guard("block A", [&] {
      if (!blockA) {
        if (!(newer && d.search && Has(o.sErrMsg, "W0557"))) Add("rated without block A", "");
        return;
      }
      const double q = Out(EO::QCalc), tOut = Out(EO::wTuCalc), perK = PerKelvin(tOut);
      Balance("A", "secondary fluid's heat", q, s.props.Heat(d.wMV, d.wTi, tOut), 0.005 * q + perK * tolwTu);
      Balance("A", "refrigerant's heat", q,
              Out(EO::rMFR) * s.props.EvaporatorRise(d.tdew, d.superheat, d.tLiquid, d.subcooling),
              0.01 * q + perK * tolwTu);
      Balance("A", "sum of the zones", q, Out(EO::Res58) + Out(EO::Res14), 0.001 * q);
      Order("A", "secondary outlet below its temperature at the dew point", tOut, Out(EO::Res19));
      Order("A", "secondary fluid at the dew point below its inlet", Out(EO::Res19), d.wTi);
      // (every boundary the block reports: the start of evaporation itself, also where the
      // refrigerant's pressure drop makes its temperature fall along the zone, and the dew point)
      Order("A", "refrigerant start of evaporation below the secondary outlet", Out(EO::rTstart), tOut);
      Order("A", "dew point below the secondary fluid there", Out(EO::Result204), Out(EO::Res19));
      Order("A", "vapour outlet below the secondary inlet", d.tdew + d.superheat, d.wTi);
    });
    if (!d.search) {
      Restart();
      return;
    }
    Guard("block B", [&] {
      if (!blockB) {
        if (newer) Add("search rated without block B", "");
        return;
      }
      const double q = Out(EO::QCalcMatch), tdewB = Out(EO::rTdewMatch), tOut = Out(EO::wTuCalcMatch);
      const double perK = PerKelvin(tOut);
      if (!meets) {
        Add(std::string("B: capacity off the required duty") + (Has(o.sErrMsg, "W0559") ? " (W0559, on a step)" : ""),
            "capacity " + G9(q) + " W, duty " + G9(d.Q) + " W (" + G4(100 * (q - d.Q) / d.Q) + " %)");
      }
      Balance(std::string("B") + (d.fluidShare == 1 ? "" : " (duty entered off the fluid's)"),
              "secondary fluid's heat to its outlet", q, s.props.Heat(d.wMV, d.wTi, tOut),
              tolTdew * d.Q + 0.005 * q + perK * tolwTu);
      Balance("B", "refrigerant's heat", q,
              Out(EO::rMFRMatch) * s.props.EvaporatorRise(tdewB, d.superheat, d.tLiquid, d.subcooling), 0.01 * q,
              ", at the dew temperature found " + G9(tdewB) + " degC");
      Balance("B", "sum of the zones", q, Out(EO::Res58Match) + Out(EO::Res14Match), 0.001 * q);
      Order("B", "start of evaporation below the secondary outlet", Out(EO::rTstartMatch), tOut);
      Order("B", "dew point below the secondary fluid there", Out(EO::Result205), Out(EO::Res19Match));
      Order("B", "vapour outlet below the secondary inlet", tdewB + d.superheat, d.wTi);
    });
    if (meets) Restart(), OtherDriver();
  }

  // ---- the heat-pump condenser ----

  void HeatPump(bool stopped) {
    const Singles& check = s.Checks(d);
    const double tolwTu = check(EK::TolwTu), tolTdew = check(EK::TolTdew);
    for (const char* fault : {"W5537", "W5503", "W5555", "W0545", "W5554"})
      if (Has(o.sErrMsg, fault)) Add(std::string("entry ") + fault + " (an iteration that failed or a temperature cross)", "");
    const bool blockA = !IsNA(Out(EO::QCalc)), blockB = !IsNA(Out(EO::QCalcMatch));
    const bool meets = blockB && std::abs(Out(EO::Res63Match)) <= tolTdew * (Has(o.sErrMsg, "W0544") ? 2 : 1);
    if (Has(o.sErrMsg, "W5545") && meets) Add("W5545 (search did not converge) where block B meets the duty", "");
    if (stopped) {
      for (const char* trial : {"W5551", "W5530", "W5503", "W5509"})
        if (o.sErrMsg.rfind(trial, 0) == 0 && !blockA && !blockB)
          Add(std::string("stop ") + trial + " with no block written", "");
      CarriedDutyNotStopped(blockB, EO::QCalcMatch, tolTdew / 100);
      return;
    }
    Guard("block A", [&] {
      if (!blockA) {
        Add("rated without block A", "");
        return;
      }
      const double q = Out(EO::QCalc), tOut = Out(EO::wTuCalc), perK = PerKelvin(tOut);
      Balance("A", "secondary fluid's heat", q, -s.props.Heat(d.wMV, d.wTi, tOut), 0.005 * q + perK * tolwTu);
      Balance("A", "refrigerant's heat", q,
              Out(EO::rMFR) * s.props.CondensingDropToOutlet(d.refrigerant, d.tdew, d.superheat, d.subcooling,
                                                             Out(EO::Pdew), Out(EO::rDP)),
              0.01 * q + perK * tolwTu);
      Order("A", "secondary inlet below its outlet", d.wTi, tOut);
      Order("A", "secondary outlet below the condensing refrigerant", tOut, d.tdew);
      // (the boundary of the desuperheating and condensing zones: the secondary fluid there, slot 19,
      // below the dew temperature where condensation starts, slot 59)
      Order("A", "secondary fluid below the start of condensation", Out(EO::Res19), Out(EO::rXi));
    });
    if (!d.search) {
      Restart();
      return;
    }
    Guard("block B", [&] {
      if (!blockB) {
        if (d.method == "MakeCondRatingNEW") Add("search rated without block B", "");
        return;
      }
      const double q = Out(EO::QCalcMatch), tdewB = Out(EO::rTdewMatch);
      if (!meets)
        Add("B: capacity off the required duty",
            "capacity " + G9(q) + " W, duty " + G9(d.Q) + " W (" + G4(Out(EO::Res63Match)) + " %)");
      Balance(std::string("B") + (d.fluidShare == 1 ? "" : " (duty entered off the fluid's)"),
              "secondary fluid's heat to its outlet", q, -s.props.Heat(d.wMV, d.wTi, d.wTu),
              tolTdew / 100 * d.Q + 0.005 * q + PerKelvin(d.wTu) * tolwTu);
      Balance("B", "refrigerant's heat", q,
              Out(EO::rMFRMatch) * s.props.CondensingDropToOutlet(d.refrigerant, tdewB, d.superheat, d.subcooling,
                                                                  Out(EO::PdewMatch), Out(EO::rDPMatch)),
              0.01 * q,
              ", at the dew temperature found " + G9(tdewB) + " degC");
      Order("B", "secondary outlet below the dew temperature found", d.wTu, tdewB);
      Order("B", "secondary fluid below the start of condensation", Out(EO::Res19Match), Out(EO::rXiMatch));
    });
    if (meets) Restart(), OtherDriver();
  }

  // ---- the desuperheater in the tubes ----

  void Desuperheater(bool stopped) {
    if (stopped) return;
    const Singles& check = s.Checks(d);
    const double tolwTu = check(EK::TolwTu);
    Guard("the rating", [&] {
      const double q = Out(EO::QCalc), tOut = Out(EO::wTuCalc);
      if (IsNA(q) || IsNA(tOut)) {
        Add("rated without a result", "");
        return;
      }
      const double perK = PerKelvin(tOut);
      Balance("rating", "secondary fluid's heat", q, -s.props.Heat(d.wMV, d.wTi, tOut), 0.005 * q + perK * tolwTu);
      Balance("rating", "K A F DTML", q, Out(EO::Res56) * Out(EO::Result7) * Out(EO::Res24), 1e-3 * q);
      Order("rating", "secondary inlet below its outlet", d.wTi, tOut);
      Order("rating", "secondary outlet below the vapour inlet", tOut,
            d.flowArrangement == 1 ? d.tVapIn : d.tVapOut);
      Order("rating", "mean secondary fluid below the wall", Out(EO::Res23), Out(EO::Res26));
      Order("rating", "wall below the vapour inlet", Out(EO::Res26), d.tVapIn);
    });
    Restart();
  }

  // ---- the condenser ----

  void Condenser(bool stopped) {
    const Singles& check = s.Checks(d);
    const double tolwTu = check(CK::TolwTu), tolTdew = check(CK::TolTdew) / 100;
    for (const char* fault : {"W5034", "W5036", "W0033"})
      if (Has(o.sErrMsg, fault)) Add(std::string("entry ") + fault + " (an iteration that failed or a temperature cross)", "");
    if (stopped) return;
    const bool blockB = !IsNA(Out(CO::QcalcMatch));
    Guard("block A", [&] {
      const double q = Out(CO::Qcalc), tOut = Out(CO::wTuCalc);
      if (IsNA(q)) {
        Add("rated without block A", "");
        return;
      }
      const double perK = PerKelvin(tOut);
      Balance("A", "secondary fluid's heat", q, -s.props.Heat(d.wMV, d.wTi, tOut), 0.005 * q + perK * tolwTu);
      Balance("A", "refrigerant's heat", q,
              Out(CO::rMFR) * s.props.CondensingDrop(d.refrigerant, d.tdew, d.superheat, d.subcooling),
              0.01 * q + perK * tolwTu);
      Order("A", "secondary inlet below its outlet", d.wTi, tOut);
      Order("A", "secondary outlet below the dew temperature", tOut, d.tdew);
    });
    if (!d.search) {
      Restart();
      return;
    }
    if (!blockB) {
      if (d.method == "MakeRatingNEW" && !Has(o.sErrMsg, "W5037")) Add("search rated without block B", "");
      return;
    }
    bool meets = false;
    Guard("block B", [&] {
      const double q = Out(CO::QcalcMatch), tdewB = Out(CO::rTdewMatch);
      meets = std::abs(q - d.Q) <= 2 * tolTdew * d.Q;
      if (!meets)
        Add("B: capacity off the required duty",
            "capacity " + G9(q) + " W, duty " + G9(d.Q) + " W (" + G4(100 * (q - d.Q) / d.Q) + " %)");
      Balance(std::string("B") + (d.fluidShare == 1 ? "" : " (duty entered off the fluid's)"),
              "secondary fluid's heat to its outlet", q, -s.props.Heat(d.wMV, d.wTi, d.wTu),
              2 * tolTdew * d.Q + 0.005 * q + PerKelvin(d.wTu) * tolwTu);
      // (block B's refrigerant flow carries the entered capacity)
      Balance("B", "refrigerant's heat", d.Q,
              Out(CO::rMFRMatch) * s.props.CondensingDrop(d.refrigerant, tdewB, d.superheat, d.subcooling),
              0.01 * d.Q, ", at the dew temperature found " + G9(tdewB) + " degC");
      Order("B", "bubble temperature found below its dew temperature", Out(CO::Res46Match), tdewB + 1e-4);
      Order("B", "secondary outlet below the dew temperature found", d.wTu, tdewB);
    });
    if (meets) Restart(), OtherDriver();
  }

  void CondenserDesuperheater(bool stopped) {
    if (stopped) return;
    Guard("the rating", [&] {
      const double q = Out(DO::Result), rOut = Out(DO::rTuCalc), wOut = Out(DO::wTuCalc);
      if (IsNA(q) || IsNA(rOut) || IsNA(wOut)) {
        Add("rated without a result", "");
        return;
      }
      const double perK = PerKelvin(wOut);
      Balance("rating", "secondary fluid's heat", q, -s.props.Heat(d.wMV, d.wTi, wOut), 0.005 * q + perK * 0.02);
      // (the vapour leaves at the outlet pressure the rating reports, below the inlet's by the shell's
      // pressure drop: its heat is the enthalpy it carries out there, not at the inlet pressure)
      const double pOut = IsNA(Out(DO::rPout)) ? d.pVapIn : Out(DO::rPout);
      const double hIn = s.props.HVap(d.tVapIn, d.pVapIn), hOut = s.props.HVap(rOut, pOut);
      Balance("rating", "vapour's heat", q, d.rMFR * (hIn - hOut), 0.01 * q + d.rMFR * 0.02 * Out(DO::VapOutCp));
      Order("rating", "vapour outlet below its inlet", rOut, d.tVapIn);
      // (a vapour leaving saturated, at its dew temperature, is the desuperheater's limit state)
      if (!(Out(DO::rTdew) <= rOut)) Order("rating", "dew temperature below the vapour outlet", Out(DO::rTdew), rOut);
      Order("rating", "secondary inlet below its outlet", d.wTi, wOut);
      Order("rating", "secondary outlet below the vapour inlet", wOut, d.tVapIn);
      Order("rating", "secondary inlet below the vapour outlet", d.wTi, rOut);
      const double eps = Out(DO::Epsilon);
      if (!(eps > 0 && eps < 1)) Add("rating: effectiveness outside 0 .. 1", G9(eps));
    });
    Restart();
  }

  // ---- the same answer from another start ----

  // A condenser rated without the search is block A, the model at the entered dew temperature: the
  // capacity entered is no part of it. Entered at another capacity (the fluid's heat a quarter above
  // or below the one drawn), it ends the same way (rated, or stopped by the same check) and rates the
  // same block A: its outlet within the outlet iteration's tolerance, its capacity within the heat
  // the fluid takes over that tolerance.
  void OtherCapacity() {
    Duty again = d;
    again.fluidShare = d.fluidShare * (d.fluidShare > 1 ? 0.75 : 1.25);
    again.Q = d.Q / d.fluidShare * again.fluidShare;
    const Outcome second = s.Rate(again);
    Reselect();
    ++report.ratings;
    ++report.restarts;
    const std::string where = "at another entered capacity (" + G9(again.Q) + " W)";
    const auto ending = [](const Outcome& x) {
      if (x.runTimeError) return std::string("a run-time error");
      return x.lngErr == 0 ? std::string("rated") : "stopped " + x.sErrMsg.substr(0, 5);
    };
    if (ending(o) != ending(second)) {
      Add("another entered capacity ends another way", ending(o) + " / " + ending(second) + " " + where);
      return;
    }
    if (o.lngErr != 0 || o.runTimeError) return;
    const double tolwTu = s.Checks(d)(CK::TolwTu);
    const double qa = o.out(CO::Qcalc), qb = second.out(CO::Qcalc);
    const double ta = o.out(CO::wTuCalc), tb = second.out(CO::wTuCalc);
    if (std::abs(ta - tb) > tolwTu + 1e-5 || std::abs(qa - qb) > PerKelvin(ta) * tolwTu + 1e-5 * qa)
      Add("another entered capacity gives another block A",
          "outlet " + G9(ta) + " / " + G9(tb) + " degC, capacity " + G9(qa) + " / " + G9(qb) + " W " + where);
  }

  // Another start: without the search (or for the desuperheaters) another start outlet, whose block A
  // (the rating) must be the same within the outlet tolerance; with the search another entered dew
  // temperature, whose block B must meet the duty at the same dew temperature.
  void Restart() {
    Duty again = d;
    const bool condenser = d.family == Family::Condenser;
    const bool ntu = d.method == "MakeRatingDesuperheater_NTU";
    const bool evaporating = d.family == Family::DryExpansion;
    if (d.family == Family::Desuperheater) {
      again.wTu = d.wTi + (d.wTu - d.wTi < 0.5 * (d.tVapOut - d.wTi) ? 0.8 : 0.2) * (d.tVapOut - d.wTi);
    } else if (ntu) {
      // (both entered outlets: the fluid's sets where in the tubes the first pass starts, its
      // Reynolds number among them)
      again.tVapOut = d.tdew + (d.tVapOut - d.tdew < 0.5 * (d.tVapIn - d.tdew) ? 0.8 : 0.3) * (d.tVapIn - d.tdew);
      const double rise = d.wTu - d.wTi;
      again.wTu = d.wTi + (rise > 6 ? rise - 4 : rise + 4);
    } else if (!d.search) {
      // (counter-current the start outlet lies between the inlet and the refrigerant)
      const double span = d.wTu - d.wTi;
      again.wTu = d.wTi + span * (std::abs(span) > 0 ? 0.6 : 1);
    } else {
      // another dew temperature 1 to 12 K from the outlet
      const double approach = std::abs(d.tdew - d.wTu);
      const double other = approach > 6.5 ? approach - 4 : approach + 4;
      again.tdew = evaporating ? d.wTu - other : d.wTu + other;
      // (Every pass of the evaporator's search takes the low-temperature factor at the dew
      // temperature it rates: below -5 degC, where the factor applies, the entered one is a start
      // like any other.)
      if (!evaporating) {
        try {
          if (again.tdew > s.props.Highest() - 3) return;
        } catch (...) {
          return;
        }
      }
    }
    const Outcome second = s.Rate(again);
    Reselect();
    ++report.ratings;
    ++report.restarts;
    if (second.runTimeError || second.lngErr != 0) return;  // the start's own checks may stop it
    const std::string where = "from another start (" + again.Repro().substr(again.Repro().find('#') + 2) + ")";
    const Singles& check = s.Checks(d);
    if (d.family == Family::Desuperheater || (!d.search && !condenser && !ntu)) {
      const int qs = EO::QCalc, ts = EO::wTuCalc;
      const double tol = check(EK::TolwTu);
      if (IsNA(second.out(qs)) || IsNA(o.out(qs))) return;
      // (each outlet settles within its tolerance of the balance, and a settled step reports the mean
      // of its trial and balanced outlet: two starts may differ by up to some 2 tolerances; the
      // evaporator's capacity settles within half the capacity tolerance of the balance's, so that
      // two starts give one capacity within that tolerance)
      const double outletShare = 3 * tol * PerKelvin(o.out(ts)) + 2e-3 * o.out(qs);
      const double capacityTolerance =
          d.family != Family::DryExpansion
              ? outletShare
              : std::min(outletShare, static_cast<double>(check(EK::TolTdew)) / 100 * std::abs(o.out(qs)) + 1);
      if (std::abs(second.out(ts) - o.out(ts)) > 3 * tol + 1e-4 ||
          std::abs(second.out(qs) - o.out(qs)) > capacityTolerance)
        Add("another start gives another answer",
            "outlet " + G9(o.out(ts)) + " / " + G9(second.out(ts)) + " degC, capacity " + G9(o.out(qs)) + " / " +
                G9(second.out(qs)) + " W " + where);
      return;
    }
    if (ntu) {
      const double a = o.out(DO::rTuCalc), b = second.out(DO::rTuCalc);
      const double wa = o.out(DO::wTuCalc), wb = second.out(DO::wTuCalc);
      if (std::abs(a - b) > 0.05 || std::abs(wa - wb) > 0.05)
        Add("another start gives another answer",
            "vapour outlet " + G9(a) + " / " + G9(b) + " degC, fluid outlet " + G9(wa) + " / " + G9(wb) + " degC " +
                where);
      return;
    }
    if (condenser && !d.search) {
      const double tol = check(CK::TolwTu);
      const double a = o.out(CO::wTuCalc), b = second.out(CO::wTuCalc);
      if (std::abs(a - b) > 3 * tol + 1e-4)
        Add("another start gives another answer",
            "outlet " + G9(a) + " / " + G9(b) + " degC, capacity " + G9(o.out(CO::Qcalc)) + " / " +
                G9(second.out(CO::Qcalc)) + " W " + where);
      return;
    }
    // The search: the dew temperature that meets the duty.
    SameDewFound(second, "another start gives another answer", where);
    // A third start 3 K above the dew temperature found below -3.5 degC, inside the band of the
    // boiling's heat-flux factor, where the capacity can stay within the tolerance below the duty over
    // kelvins (a plateau): a search met there walks down to the crossing under it.
    if (evaporating && !IsNA(o.out(EO::rTdewMatch)) && o.out(EO::rTdewMatch) < -3.5) {
      Duty third = d;
      third.tdew = o.out(EO::rTdewMatch) + 3;
      const Outcome r3 = s.Rate(third);
      Reselect();
      ++report.ratings;
      ++report.restarts;
      if (r3.runTimeError || r3.lngErr != 0) return;
      SameDewFound(r3, "another start gives another answer",
                   "from another start (" + third.Repro().substr(third.Repro().find('#') + 2) + ")");
    }
  }

  // Both searches met the duty (block B within the search's tolerance, off any step of the model's
  // capacity): at the same dew temperature.
  void SameDewFound(const Outcome& second, const std::string& kind, const std::string& where) {
    const bool condenser = d.family == Family::Condenser;
    const Singles& check = s.Checks(d);
    const int dew = condenser ? CO::rTdewMatch : EO::rTdewMatch;
    const int cap = condenser ? CO::QcalcMatch : EO::QCalcMatch;
    if (IsNA(second.out(cap)) || Has(second.sErrMsg, "W0559")) return;
    const double tolTdew = (condenser ? check(CK::TolTdew) * 2 : check(EK::TolTdew)) / 100;
    if (std::abs(second.out(cap) - d.Q) > tolTdew * d.Q * (Has(second.sErrMsg, "W0536") ? 2 : 1)) return;
    // (a duty met within its tolerance fixes the dew temperature to about that share of the
    // temperature difference that drives it)
    const double approach = std::abs(o.out(dew) - d.wTu);
    if (std::abs(second.out(dew) - o.out(dew)) <= std::max(0.3, 3 * tolTdew * approach)) return;
    // Where the capacity stays within the tolerance of the duty between the two (a plateau, where
    // the boiling correlation's rise with the evaporating temperature makes up for the shrinking
    // approach), the duty fixes its dew temperature no closer than that: both are the same crossing.
    // The model's duty at the entered outlet halfway between them tells.
    if (!condenser) {
      Duty mid = d;
      mid.search = false;
      mid.fixedOutlet = true;
      mid.tdew = (o.out(dew) + second.out(dew)) / 2;
      const Outcome m = s.Rate(mid);
      Reselect();
      ++report.ratings;
      if (!m.runTimeError && !IsNA(m.out(EO::QCalc)) && std::abs(m.out(EO::QCalc) - d.Q) <= 2 * tolTdew * d.Q) return;
      // Two crossings of a bump closer than the search's scan step.
      if (!m.runTimeError && !IsNA(m.out(EO::QCalc)) && std::abs(second.out(dew) - o.out(dew)) < 0.5) {
        Add(kNarrowBump, "dew temperature found " + G9(o.out(dew)) + " / " + G9(second.out(dew)) +
                             " degC, the model's capacity halfway " + G9(m.out(EO::QCalc)) + " W " + where);
        return;
      }
    }
    Add(kind, "dew temperature found " + G9(o.out(dew)) + " / " + G9(second.out(dew)) + " degC " + where);
  }

  // The same duty in the family's other driver, with the search: the same dew temperature.
  void OtherDriver() {
    static const std::map<std::string, std::string> other = {{"MakeEvapRatingNEW", "MakeEvapRating"},
                                                             {"MakeEvapRating", "MakeEvapRatingNEW"},
                                                             {"MakeCondRatingNEW", "MakeCondRating"},
                                                             {"MakeCondRating", "MakeCondRatingNEW"},
                                                             {"MakeRatingNEW", "MakeRating"},
                                                             {"MakeRating", "MakeRatingNEW"}};
    const auto it = other.find(d.method);
    if (!d.search || it == other.end()) return;
    Duty again = d;
    again.method = it->second;
    const Outcome second = s.Rate(again);
    Reselect();
    ++report.ratings;
    ++report.restarts;
    if (second.runTimeError || second.lngErr != 0) return;
    SameDewFound(second, "the other driver gives another answer", "in " + again.method);
  }
};

// ---- the sweeper ---------------------------------------------------------------------------------

Sweeper::Sweeper(const std::string& programDir) : impl_(std::make_unique<Impl>()) {
  impl_->programDir = programDir;
  const fs::path program = programDir;
  if (!fs::exists(program / "libVortaxn.so") || !fs::exists(program / "tavrin" / "Fl_data.bnr") ||
      !fs::exists(program / "libMorvi.so") || !fs::exists(program / "libPelna.so")) {
    unavailable_ = "the program folder " + programDir + " lacks the engines or the property component";
    return;
  }
  try {
    if (!impl_->props.Open(programDir, unavailable_)) return;
    auto morvi = rating_fixtures::PrepareEngine(programDir, "Morvi.dll", "cSTEvapInside", kWater, 81);
    auto pelna = rating_fixtures::PrepareEngine(programDir, "Pelna.dll", "cSTCondOutside", 81, kWater);
    if (!morvi.error.empty() || !pelna.error.empty()) {
      unavailable_ = morvi.error + pelna.error;
      return;
    }
    impl_->morvi = morvi.engine;
    impl_->pelna = pelna.engine;
    impl_->evapModels = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "evaporator_models.csv");
    impl_->desupModels = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "desuperheater_model.csv");
    impl_->condModels = rating_fixtures::LoadModels(PELNA_FIXTURES_DIR, "condenser_models.csv");
    impl_->condDesupModels = rating_fixtures::LoadModels(PELNA_FIXTURES_DIR, "desuperheater_models.csv");
    impl_->evapChecks = rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "check_values.csv", EK::kUpper);
    impl_->heatPumpChecks = rating_cases::duties::HeatPumpChecks();
    impl_->condChecks = rating_fixtures::LoadChecks(PELNA_FIXTURES_DIR, "check_values.csv", CK::kUpper);
  } catch (const std::exception& e) {
    unavailable_ = std::string("the engines could not be prepared: ") + e.what();
  }
}
Sweeper::~Sweeper() = default;

bool Sweeper::Draw(Family family, uint64_t seed, int index, Duty& d) { return impl_->Draw(family, seed, index, d); }
Outcome Sweeper::Rate(const Duty& d) { return impl_->Rate(d); }

void Sweeper::WriteDigestTo(std::ostream* digest) { impl_->digest = digest; }
void Sweeper::Check(const Duty& d, Report& report) {
  Checker c{*impl_, d, report, {}, {}};
  c.Run();
}

Report Sweeper::Sweep(Family family, uint64_t seed, int count, int first) {
  Report report;
  report.family = family;
  for (int k = first; k < first + count; ++k) {
    Duty d;
    if (!Draw(family, seed, k, d)) {
      ++report.skippedDraws;
      continue;
    }
    Check(d, report);
  }
  return report;
}

}  // namespace engine_sweep
