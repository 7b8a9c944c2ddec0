#pragma once
// The fixture ratings of both engines, every rating driver, as one table of cases: the engine and
// method called by name, the fluids of its two sides, its input and check arrays. The rating digest
// prints every output slot of each case to compare builds bit for bit; the ratio benchmark times
// each case against one fixed cheap reference.
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "RatingFixtures.h"
#include "com/array.h"
#include "com/object.h"
#include "morvi/EvapSlots.h"
#include "morvi/FloodSlots.h"
#include "morvi/HeaterSlots.h"
#include "pelna/CondSlots.h"

namespace rating_cases {

using Singles = com::Array<vb::Single>;

enum class Engine { Pelna, Morvi };

// The fluid of one side: its code and concentration (percent).
struct SideFluid {
  vb::Long code = 0;
  vb::Single concentration = 0;
};

struct Case {
  std::string name;
  Engine engine;
  std::string method;
  SideFluid side1, side2;
  std::function<Singles()> inputs;
  std::function<Singles()> checks;
  int outUpper;
  // The flooded rating's performance table (rows named so in flood_tables.csv); empty for the
  // drivers that take none.
  std::string floodTable;
  // The ReusePhysProp slot of a case that reuses the refrigerant set: a rating with 0 in that slot
  // goes first and leaves the set (-1: the case computes its own).
  int reuseSlot = -1;
  // The side of the secondary fluid whose heat the required duty is made, as the rating forms make it
  // from the fluid's flow and both temperatures (0: the duty is rated as entered), and whether that
  // fluid is cooled (the evaporator) or heated (the condenser and the heat pump).
  vb::Integer balanceSide = 0;
  bool cooled = false;
};

// A rating's status pair and output array.
struct Result {
  vb::Long lngErr = -1;
  std::string sErrMsg;
  Singles out;
};

// The fixture duties: the input and check arrays of each driver's fixture rating, for the cases below
// and for the benchmarks of one engine.
namespace duties {

constexpr vb::Long kR134a = 81, kR407C = 1004, kWater = 46, kEthyleneGlycol = 14, kUserFluid = 9999;

// The model files are read once and kept; benchmark threads build their cases at the same time, so
// the cache is filled and read under one lock (a model's row is copied out before it is released).
inline Singles ModelInputs(const std::string& dir, const std::string& file, const std::string& model, int upper) {
  static std::mutex lock;
  static std::map<std::string, std::map<std::string, std::map<int, double>>> files;
  std::map<int, double> row;
  {
    std::lock_guard<std::mutex> hold(lock);
    auto& models = files[dir + "/" + file];
    if (models.empty()) models = rating_fixtures::LoadModels(dir, file);
    row = models.at(model);
  }
  Singles in(0, upper);
  for (const auto& [slot, value] : row) in(slot) = static_cast<vb::Single>(value);
  return in;
}

// The condenser: R134a condensing at 40 degC, water 30 to 35 degC (wMV m3/s), dew search on. The
// 120 kW entered is not what the water carries at every flow: the cases rate the water's heat
// (BalanceRequiredDuty).
// The water flow of the plain-tube model PLOR-E27-3 2P's cases, m3/s: the 200 kW it carries from 30 to
// 35 degC the model condenses at 58.2 degC, inside the series' 60 degC (at 0.0105 m3/s its 218 kW
// needed 62 degC, and the rating ended on that limit, W5805).
inline constexpr vb::Single kPlorFlow = 0.0096f;
inline Singles CondenserInputs(const std::string& model, float reuse, vb::Single wMV = 0.0105f) {
  namespace I = pelna::CondRatingIn;
  Singles in = ModelInputs(PELNA_FIXTURES_DIR, "condenser_models.csv", model, I::kUpper);
  in(I::BrineCode) = kWater;
  in(I::RefCode) = kR134a;
  in(I::Q) = 120000;
  in(I::wTi) = 30;
  in(I::wTu) = 35;
  in(I::wMV) = wMV;
  in(I::rTdew) = 40;
  in(I::rDTsuph) = 5;
  in(I::rDTsubc) = 3;
  in(I::FindTdew) = 1;
  in(I::FlowArrangement) = 1;
  in(I::SuphTreated) = 1;
  in(I::ReusePhysProp) = reuse;
  return in;
}

// The condenser engine's desuperheater: 2 kg/s of R134a vapour from 80 to 50 degC at about 1.02 MPa
// (the dew pressure of 40 degC), water 0.0015 m3/s from 30 to 38 degC.
inline Singles PelnaDesuperheaterInputs() {
  namespace I = pelna::CondRatingIn;
  namespace D = pelna::DesupRatingIn;
  Singles in = ModelInputs(PELNA_FIXTURES_DIR, "desuperheater_models.csv", "DS154-2 2P", D::kUpper);
  in(I::BrineCode) = kWater;
  in(I::RefCode) = kR134a;
  in(I::Q) = 55000;
  in(I::wTi) = 30;
  in(I::wTu) = 38;
  in(I::wMV) = 0.0015f;
  in(D::rMFR) = 2;
  in(D::rTi) = 80;
  in(D::rTu) = 50;
  in(D::rPin) = 1016600;
  in(I::FlowArrangement) = 1;
  in(D::ConvTol1) = 0.01f;
  in(D::ConvTol2) = 0.01f;
  return in;
}

// An evaporating duty of the dry-expansion shells: water (or glycol) 12 to 7 degC, 100 kW, the
// refrigerant at a dew temperature of 2 degC with 5 K superheat, dew search on.
struct EvapDuty {
  vb::Long refrigerant = kR134a;
  SideFluid brine{kWater, 0};
  vb::Single oilPct = 0;
  vb::Single reuse = 0;
};
inline Singles EvaporatorInputs(const std::string& model, const EvapDuty& d) {
  namespace I = morvi::EvapRatingIn;
  Singles in = ModelInputs(MORVI_FIXTURES_DIR, "evaporator_models.csv", model, I::kUpper);
  in(I::BrineCode) = static_cast<vb::Single>(d.brine.code);
  in(I::BrineConc) = d.brine.concentration;
  in(I::RefCode) = static_cast<vb::Single>(d.refrigerant);
  in(I::Q) = 100000;
  in(I::wTi) = 12;
  in(I::wTu) = 7;
  in(I::wMV) = 0.00477f;
  in(I::FoulingExt) = 0.000017f;
  in(I::OilMassPct) = d.oilPct;
  in(I::OilViscosity) = d.oilPct > 0 ? 0.03f : 0;
  in(I::rTdew) = 2;
  in(I::rDTsuph) = 5;
  in(I::rTcdew) = 40;
  in(I::rDTsubc) = 3;
  in(I::Input22) = -1;
  in(I::FindTdew) = 1;
  in(I::FlowArrangement) = 1;
  in(I::Mode35) = 1;
  in(I::ReusePhysProp) = d.reuse;
  return in;
}

// A heating duty of the same shells as heat-pump condensers: water 30 to 40 degC, 130 kW, the
// refrigerant condensing at 45 degC entering 25 K superheated, leaving 3 K subcooled. The water
// carries 128.8 kW at this flow: the cases rate that heat (BalanceRequiredDuty).
inline Singles HeatPumpInputs(const std::string& model, vb::Long refrigerant) {
  namespace I = morvi::EvapRatingIn;
  Singles in = ModelInputs(MORVI_FIXTURES_DIR, "evaporator_models.csv", model, I::kUpper);
  in(I::BrineCode) = kWater;
  in(I::RefCode) = static_cast<vb::Single>(refrigerant);
  in(I::Q) = 130000;
  in(I::wTi) = 30;
  in(I::wTu) = 40;
  in(I::wMV) = 0.0031f;
  in(I::FoulingExt) = 0.000017f;
  in(I::rTdew) = 45;
  in(I::rDTsuph) = 25;
  in(I::rDTsubc) = 3;
  in(I::FindTdew) = 1;
  in(I::FlowArrangement) = 1;
  in(I::Mode35) = 1;
  return in;
}
inline Singles HeatPumpChecks() {
  Singles check(0, morvi::EvapRatingCheck::kUpper);
  for (const auto& line : rating_fixtures::DataLines(std::string(MORVI_FIXTURES_DIR) + "/hchk.txt")) {
    const auto cells = rating_fixtures::SplitCsv(line);
    check(std::stoi(cells.at(0))) = static_cast<vb::Single>(std::stod(cells.at(1)));
  }
  check(morvi::EvapRatingCheck::WMAX) = 0.012f;  // the highest water flow of the fixtures' shell
  return check;
}

// R134a vapour at 1.2 MPa cooled from 90 to 55 degC by water entering at 40 degC.
inline Singles MorviDesuperheaterInputs(const std::string& file, const std::string& model, vb::Single wMV) {
  namespace I = morvi::EvapRatingIn;
  Singles in = ModelInputs(MORVI_FIXTURES_DIR, file, model, I::kUpper);
  in(I::BrineCode) = kWater;
  in(I::RefCode) = kR134a;
  in(I::Q) = 5000;
  in(I::wTi) = 40;
  in(I::wTu) = 46;
  in(I::wMV) = wMV;
  in(I::FoulingExt) = 0.000017f;
  in(I::TvapIn) = 90;
  in(I::TvapOut) = 55;
  in(I::PvapIn) = 1.2e6f;
  in(I::FlowArrangement) = 1;
  return in;
}

// R134a at about 2 degC in the shell, water 12 to 7 degC at 14.3 l/s in the tubes, 300 kW.
inline Singles FloodInputs() {
  namespace I = morvi::FloodRatingIn;
  Singles in = ModelInputs(MORVI_FIXTURES_DIR, "flood_models.csv", "FLD-410-100", I::kUpper);
  in(I::BrineCode) = kWater;
  in(I::RefCode) = kR134a;
  in(I::Q) = 300000;
  in(I::wTi) = 12;
  in(I::wTu) = 7;
  in(I::wMV) = 0.0143f;
  in(I::rTdew) = 2;
  in(I::rTCbub) = 40;
  in(I::rDTsubc) = 3;
  in(I::Xi) = -1;
  return in;
}

// Oil (a user fluid, 40 to 50 degC, 0.0015 m3/s) heated by steam at 120 degC or by hot water.
inline Singles OilHeaterInputs(bool steam) {
  namespace I = morvi::OilHeaterRatingIn;
  Singles in = ModelInputs(MORVI_FIXTURES_DIR, "oil_heaters.csv", "OH-205-100P-2", I::kUpper);
  in(I::OilCode) = kUserFluid;
  in(I::UserFluidCp) = 2000;
  in(I::UserFluidConductivity) = 0.13f;
  in(I::UserFluidDensity) = 870;
  in(I::UserFluidViscosity) = 0.05f;
  in(I::UserFluidFreezing) = -30;
  in(I::Q) = 26100;
  in(I::wTi) = 40;
  in(I::wTu) = 50;
  in(I::wMV) = 0.0015f;
  in(I::FoulingPct) = 5;
  in(I::FlowArrangement) = 1;
  in(I::TolwTu) = 0.05f;
  in(I::TolTtOut) = 0.05f;
  if (steam) {
    in(I::TubeFluidCode) = kWater;
    in(I::Tsat) = 120;
    in(I::TubeFlow) = 0.0119f;
  } else {
    in(I::TubeFluidCode) = kUserFluid;
    in(I::TtIn) = 80;
    in(I::TtOut) = 75;
    in(I::TubeUserCp) = 4195;
    in(I::TubeUserConductivity) = 0.668f;
    in(I::TubeUserDensity) = 973;
    in(I::TubeUserViscosity) = 3.6e-4f;
    in(I::TubeFlow) = 0.00128f;
  }
  return in;
}

// The required duty a rating form enters with the secondary fluid's flow and both its temperatures:
// the fluid's heat, flow x density x cp (at the mean temperature) x its rise or fall, from the
// engine's own BalanceBrineSide (its case 4, the duty from the other three), so that the duty rated
// is one the fluid carries and the rating can close its balance. The slots Q, wTi, wTu, wMV and
// BrineCode are the same in both engines' inputs; the fluid must be selected on `side` first.
// False with the engine's text in `why` where the balance fails.
inline bool BalanceRequiredDuty(const com::ObjectPtr& engine, bool morviEngine, vb::Integer side, bool cooled,
                                Singles& in, std::string& why) {
  namespace I = morvi::EvapRatingIn;
  static_assert(I::Q == pelna::CondRatingIn::Q && I::wTi == pelna::CondRatingIn::wTi &&
                I::wTu == pelna::CondRatingIn::wTu && I::wMV == pelna::CondRatingIn::wMV &&
                I::BrineCode == pelna::CondRatingIn::BrineCode);
  vb::Integer heatCase = 4;  // the duty from the flow and both temperatures
  vb::Single ro = vb::NotAvailable, cp = vb::NotAvailable;
  const vb::Long code = static_cast<vb::Long>(in(I::BrineCode));
  vb::Long err = 0;
  why.clear();
  double q = 0;
  if (morviEngine)
    q = com::Call(engine, "BalanceBrineSide", heatCase, ro, cp, code, in(I::wTi), in(I::wTu), in(I::wMV), in(I::Q),
                  side, cooled, err, why)
            .ToDouble();
  else
    q = com::Call(engine, "BalanceBrineSide", heatCase, ro, cp, code, in(I::wTi), in(I::wTu), in(I::wMV), in(I::Q),
                  side, err, why)
            .ToDouble();
  if (err != 0 || !(q > 0)) return false;
  in(I::Q) = static_cast<vb::Single>(q);
  return true;
}

inline std::function<Singles()> Checks(const char* dir, const char* file, int upper) {
  return [=] { return rating_fixtures::LoadChecks(dir, file, upper); };
}

}  // namespace duties

// A case without a performance table that computes its own refrigerant set.
inline Case Plain(std::string name, Engine engine, std::string method, SideFluid side1, SideFluid side2,
                  std::function<Singles()> inputs, std::function<Singles()> checks, int outUpper) {
  Case c{
      std::move(name), engine, std::move(method), side1, side2, std::move(inputs), std::move(checks), outUpper, "", -1};
  return c;
}

// Every case, in the order the digest rates them.
inline std::vector<Case> AllCases() {
  using namespace duties;
  namespace MO = morvi;
  const SideFluid r134a{kR134a, 0}, r407c{kR407C, 0}, water{kWater, 0}, glycol{kEthyleneGlycol, 30};
  const auto condChecks = Checks(PELNA_FIXTURES_DIR, "check_values.csv", pelna::CondRatingCheck::kUpper);
  const auto evapChecks = Checks(MORVI_FIXTURES_DIR, "check_values.csv", MO::EvapRatingCheck::kUpper);
  const int condOut = pelna::CondRatingOut::kUpper, evapOut = MO::EvapRatingOut::kUpper;
  // The secondary fluid's side of each engine (the fluids of side1 and side2 below): the condenser's
  // water is its side 2, the shells' water or glycol their side 1, as evaporators and heat pumps.
  constexpr vb::Integer kCondenserBrineSide = 2, kEvaporatorBrineSide = 1;
  std::vector<Case> cases;

  // The multi-pass models at a flow their tube velocity allows, each at the duty its water carries.
  const std::pair<const char*, vb::Single> condensers[] = {{"PLOR-E27-3 2P", kPlorFlow},
                                                           {"MJX263-4 1P", 0.0105f},
                                                           {"MJX263-4 2P", 0.006f},
                                                           {"MJX263-4 4P", 0.0045f},
                                                           {"MJX217-3 4P", 0.0035f}};
  for (const auto& [model, wMV] : condensers)
    cases.push_back(Plain(
        std::string("condenser MakeRatingNEW ") + model, Engine::Pelna, "MakeRatingNEW", r134a, water,
        [=] { return CondenserInputs(model, 0, wMV); }, condChecks, condOut));
  for (Case& c : cases) c.balanceSide = kCondenserBrineSide;
  cases.push_back(Plain(
      "condenser MakeRatingNEW PLOR-E27-3 2P reused properties", Engine::Pelna, "MakeRatingNEW", r134a, water,
      [] { return CondenserInputs("PLOR-E27-3 2P", 1, kPlorFlow); }, condChecks, condOut));
  cases.back().reuseSlot = pelna::CondRatingIn::ReusePhysProp;
  cases.back().balanceSide = kCondenserBrineSide;
  cases.push_back(Plain(
      "condenser MakeRating PLOR-E27-3 2P", Engine::Pelna, "MakeRating", r134a, water,
      [] { return CondenserInputs("PLOR-E27-3 2P", 0, kPlorFlow); }, condChecks, condOut));
  cases.back().balanceSide = kCondenserBrineSide;
  for (const char* method : {"MakeRatingDesuperheater", "MakeRatingDesuperheater_NTU"})
    cases.push_back(Plain(std::string("condenser ") + method + " DS154-2 2P", Engine::Pelna, method, r134a, water,
                          PelnaDesuperheaterInputs, condChecks, pelna::DesupRatingOut::kUpper));

  // The evaporator duty of 100 kW is the heat of its water (100,044 W: within the balance's
  // tolerance) and is rated as entered, so that the water cases stay comparable with earlier builds;
  // 30 % glycol carries 91.6 kW between the same temperatures at the same flow, and its duty is made
  // that heat.
  struct EvapVariant {
    const char* label;
    SideFluid refrigerant;
    EvapDuty duty;
    bool balanced = false;
  };
  const EvapVariant evapVariants[] = {{"R134a water", r134a, {}},
                                      {"R407C water", r407c, {kR407C, water, 0, 0}},
                                      {"R134a glycol", r134a, {kR134a, glycol, 0, 0}, true},
                                      {"R134a water 1 % oil", r134a, {kR134a, water, 1, 0}}};
  for (const char* method : {"MakeEvapRatingNEW", "MakeEvapRating"})
    for (const char* model : {"EVP-205-100P", "EVP-205-100M"})
      for (const EvapVariant& v : evapVariants) {
        const EvapDuty duty = v.duty;
        const SideFluid brine = duty.brine;
        cases.push_back(Plain(
            std::string("evaporator ") + method + " " + model + " " + v.label, Engine::Morvi, method, brine,
            v.refrigerant, [=] { return EvaporatorInputs(model, duty); }, evapChecks, evapOut));
        if (!v.balanced) continue;
        cases.back().balanceSide = kEvaporatorBrineSide;
        cases.back().cooled = true;
      }
  for (const char* model : {"EVP-205-100P", "EVP-205-100M"}) {
    EvapDuty reuse;
    reuse.reuse = 1;
    cases.push_back(Plain(
        std::string("evaporator MakeEvapRatingNEW ") + model + " reused properties", Engine::Morvi, "MakeEvapRatingNEW",
        water, r134a, [=] { return EvaporatorInputs(model, reuse); }, evapChecks, evapOut));
    cases.back().reuseSlot = MO::EvapRatingIn::ReusePhysProp;
  }

  for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"})
    for (const char* model : {"EVP-205-100P", "EVP-205-100M"})
      for (const SideFluid& r : {r134a, r407c}) {
        cases.push_back(Plain(
            std::string("heat pump ") + method + " " + model + (r.code == kR134a ? " R134a" : " R407C"), Engine::Morvi,
            method, water, r, [=] { return HeatPumpInputs(model, r.code); }, HeatPumpChecks, evapOut));
        cases.back().balanceSide = kEvaporatorBrineSide;
      }

  cases.push_back(Plain(
      "evaporator MakeDesupRating DSH-100-30P", Engine::Morvi, "MakeDesupRating", water, r134a,
      [] { return MorviDesuperheaterInputs("desuperheater_model.csv", "DSH-100-30P", 0.00083f); }, evapChecks,
      evapOut));
  cases.push_back(Plain(
      "evaporator MakeDesupRating EVP-205-100P", Engine::Morvi, "MakeDesupRating", water, r134a,
      [] { return MorviDesuperheaterInputs("evaporator_models.csv", "EVP-205-100P", 0.0004f); }, evapChecks, evapOut));

  for (const char* table : {"R134a water", "R134a water four rows"}) {
    cases.push_back(Plain(std::string("flooded MakeFloodRating ") + table, Engine::Morvi, "MakeFloodRating", r134a,
                          water, FloodInputs,
                          Checks(MORVI_FIXTURES_DIR, "flood_check_values.csv", MO::FloodRatingCheck::kUpper),
                          MO::FloodRatingOut::kUpper));
    cases.back().floodTable = table;
  }

  for (const char* method : {"MakeOilHeaterRating", "MakeOilHeaterRating_NTU"})
    for (bool steam : {true, false})
      cases.push_back(Plain(
          std::string("oil heater ") + method + (steam ? " steam" : " hot water"), Engine::Morvi, method, water, water,
          [=] { return OilHeaterInputs(steam); }, Checks(MORVI_FIXTURES_DIR, "oil_heater_check_values.csv", 25),
          MO::OilHeaterRatingOut::kUpper));
  return cases;
}

// The engines of the program folder, one per library, created once on the calling thread.
class Engines {
 public:
  // Empty when both engines are ready, else why not.
  std::string error;

  Engines() {
    const std::filesystem::path program = TRELM_PROGRAM_DIR;
    if (!std::filesystem::exists(program / "libVortaxn.so")) {
      error = "the property component is not in the program folder";
      return;
    }
    for (Engine e : {Engine::Pelna, Engine::Morvi}) {
      auto p = rating_fixtures::PrepareEngine(TRELM_PROGRAM_DIR, e == Engine::Pelna ? "Pelna.dll" : "Morvi.dll",
                                              e == Engine::Pelna ? "cSTCondOutside" : "cSTEvapInside",
                                              e == Engine::Pelna ? 81 : 46, e == Engine::Pelna ? 46 : 81);
      if (!p.error.empty()) {
        error = p.error;
        return;
      }
      (e == Engine::Pelna ? pelna_ : morvi_) = p.engine;
    }
  }

  const com::ObjectPtr& Of(Engine e) const { return e == Engine::Pelna ? pelna_ : morvi_; }

  // Selects the case's fluids on its engine; false with the engine's text in `why` on failure.
  bool Select(const Case& c, std::string& why) const {
    for (vb::Integer side : {vb::Integer(1), vb::Integer(2)}) {
      const SideFluid& f = side == 1 ? c.side1 : c.side2;
      vb::Long err = 0;
      com::Call(Of(c.engine), "SetFluid_CAS", f.code, f.concentration, side, err, why);
      if (err != 0) return false;
    }
    return true;
  }

 private:
  com::ObjectPtr pelna_, morvi_;
};

// The arguments of one case, built once, and its rating by name.
class Rating {
 public:
  explicit Rating(const Case& c) : case_(c), in_(c.inputs()), check_(c.checks()) {
    if (c.floodTable.empty()) return;
    const auto rows = rating_fixtures::LoadNamedRows(MORVI_FIXTURES_DIR, "flood_tables.csv", c.floodTable);
    const int upper = static_cast<int>(rows.size()) - 1;
    Dtl_ = tlie_ = m_ = q_ = Singles(0, upper);
    for (int i = 0; i <= upper; ++i) {
      Dtl_(i) = static_cast<vb::Single>(rows[i].at(0));
      tlie_(i) = static_cast<vb::Single>(rows[i].at(1));
      m_(i) = static_cast<vb::Single>(rows[i].at(2));
      q_(i) = static_cast<vb::Single>(rows[i].at(3));
    }
  }

  // Before the first rating, with the case's fluids selected on `engine`: the required duty made the
  // secondary fluid's heat where the case asks for it, then the rating that leaves the refrigerant set
  // a reusing case takes (nothing for the others). False with the engine's text in `why` where the
  // duty cannot be balanced.
  bool Prime(const com::ObjectPtr& engine, std::string& why) {
    if (case_.balanceSide != 0 &&
        !duties::BalanceRequiredDuty(engine, case_.engine == Engine::Morvi, case_.balanceSide, case_.cooled, in_, why))
      return false;
    if (case_.reuseSlot < 0) return true;
    Result r;
    Rate(engine, r, 0);
    return true;
  }

  // One rating on `engine` (its fluids already selected) into `r`.
  void Rate(const com::ObjectPtr& engine, Result& r) { Rate(engine, r, -1); }

 private:
  // reuse >= 0 replaces the input's ReusePhysProp.
  void Rate(const com::ObjectPtr& engine, Result& r, float reuse) {
    auto in = in_;  // a driver may write into its inputs
    if (reuse >= 0) in(case_.reuseSlot) = reuse;
    r.out = Singles(0, case_.outUpper);
    r.sErrMsg.clear();
    r.lngErr = -1;
    if (case_.floodTable.empty())
      com::Call(engine, case_.method, in, check_, r.out, r.lngErr, r.sErrMsg);
    else
      com::Call(engine, case_.method, in, check_, Dtl_, tlie_, m_, q_, r.out, r.lngErr, r.sErrMsg);
  }

  const Case& case_;
  Singles in_, check_;
  Singles Dtl_, tlie_, m_, q_;
};

}  // namespace rating_cases
