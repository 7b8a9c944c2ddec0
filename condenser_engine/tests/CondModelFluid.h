#pragma once
// A small analytic stand-in for the property component, so that the condenser engine's procedures can
// be checked against the formulas that produced every value.
//
// Side 1, a zeotropic model refrigerant: dew line ln p = 21 - 2400 / (t + 273.15) (p in Pa), bubble
// line `glide` K below the dew line at the same pressure (at a quality x the saturation temperature is
// bubble + x glide); saturated liquid enthalpy 1400 t + 200000, saturated vapour 400000 + 600 t J/kg,
// superheated vapour 900 J/(kg K) plus a small quadratic term above the dew point (so that inverting
// it takes more than one secant step).
// Side 2, a model brine: density 1000 - 0.2 t, specific heat `brineCp(t)` (4180 + 2 t by default),
// conductivity 0.6, viscosity 1.0 mPa s, freezing point `brineFreeze`, boiling point `brineBoil`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PELNA_mDeclare.h"
#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"
#include "engine_common/ST_mVortax.h"
#include "vb/error.h"
#include "vb/types.h"

namespace pelna_test {

using st::PhysPropCode;

struct PropCall {
  vb::Long code;
  vb::Single t, p, state;
  vb::Integer side;
};

class CondModelFluid : public com::Dispatch<CondModelFluid> {
 public:
  static constexpr std::string_view kClassName = "CondModelFluid";
  static const com::MethodTable<CondModelFluid>& Methods() {
    static const com::MethodTable<CondModelFluid> t = [] {
      com::MethodTable<CondModelFluid> m;
      m.Add("GetPhysProp", &CondModelFluid::GetPhysProp);
      return m;
    }();
    return t;
  }

  double glide = 0;
  double tLimit = 101.0;   // property 18
  double pCrit = 4.06e6;   // property 17
  double refFreeze = -103.3;
  double brineFreeze = 0;
  double brineBoil = 100;
  std::function<double(double)> brineCp = [](double t) { return 4180 + 2 * t; };
  // The brine's table: liquid states outside it are refused (invalid property).
  double brineLowest = -std::numeric_limits<double>::infinity();
  double brineHighest = std::numeric_limits<double>::infinity();
  int raiseOnCall = -1;  // the call number that raises the component's "fluid not set"
  // The top of the superheated table: vapour states above it are refused (invalid property).
  double tVapourMax = std::numeric_limits<double>::infinity();
  // The top of the saturated table of a blend whose critical point lies beyond it: the saturation
  // pressure above it is refused, and so is the saturation temperature of a pressure beyond the
  // table; the highest saturation temperature (code 21) is the table's last one.
  double tSatMax = std::numeric_limits<double>::infinity();
  std::vector<PropCall> calls;

  static double DewT(double p) { return 2400 / (21 - std::log(p)) - 273.15; }
  static double DewP(double t) { return std::exp(21 - 2400 / (t + 273.15)); }
  double BubT(double p) const { return DewT(p) - glide; }
  static double Hl(double t) { return 1400 * t + 200000; }
  static double HvSat(double t) { return 400000 + 600 * t; }
  // Superheated vapour at (t, p).
  static double Hv(double t, double p) {
    const double td = DewT(p), d = t - td;
    return HvSat(td) + 900 * d + 2 * d * d;
  }
  static double BrineRho(double t) { return 1000 - 0.2 * t; }

  double GetPhysProp(vb::Long code, vb::Single& t, vb::Single& p, vb::Single& state, vb::Integer& side,
                     std::string& err) {
    calls.push_back({code, t, p, state, side});
    if (static_cast<int>(calls.size()) == raiseOnCall) vb::Raise(static_cast<int32_t>(0x80040406u), "Fluid not set");
    return side == 2 ? Brine(code, t) : Refrigerant(code, t, p, state);
  }

 private:
  double Brine(vb::Long code, double t) const {
    const auto c = static_cast<PhysPropCode>(code);
    if ((c == PhysPropCode::DensityLiq || c == PhysPropCode::CpLiq) && !(t >= brineLowest && t <= brineHighest))
      vb::Raise(static_cast<int32_t>(0x800403FCu));
    switch (c) {
      case PhysPropCode::DensityLiq: return BrineRho(t);
      case PhysPropCode::CpLiq: return brineCp(t);
      case PhysPropCode::ConductivityLiq: return 0.6;
      case PhysPropCode::ViscosityLiq: return 1.0;
      case PhysPropCode::FreezingTemperature: return brineFreeze;
      case PhysPropCode::SatTemperature: return brineBoil;
      default: vb::Raise(static_cast<int32_t>(0x800403FCu));
    }
  }

  double Refrigerant(vb::Long code, vb::Single t, vb::Single p, vb::Single state) const {
    const bool hasT = t != vb::NotAvailable, hasP = p != vb::NotAvailable;
    // Phase state: 1 dew line / vapour, 0 bubble line / liquid, between: a quality.
    const double x = state == vb::NotAvailable ? 1.0 : state;
    const bool vapour = x == 1;
    const auto phaseT = [&](bool vap) { return hasT ? double(t) : (vap ? DewT(p) : BubT(p)); };
    switch (static_cast<PhysPropCode>(code)) {
      case PhysPropCode::SatPressure:
        if (hasT && t > tSatMax + 1e-4) vb::Raise(static_cast<int32_t>(0x800403FCu));
        return DewP(t + (1 - x) * glide);
      case PhysPropCode::SatTemperature: {
        const double ts = DewT(p) - (1 - x) * glide;
        if (ts > tSatMax + 1e-4) vb::Raise(static_cast<int32_t>(0x800403FCu));
        return ts;
      }
      case PhysPropCode::HighestSatTemperature: return std::min(tSatMax, tLimit);
      case PhysPropCode::DensityLiq: return 1300 - 3 * phaseT(false);
      case PhysPropCode::DensityVap: return 10 + 0.5 * phaseT(true) + (hasP ? p / 1e5 : 0);
      case PhysPropCode::ConductivityLiq: return 0.09 - 0.0002 * phaseT(false);
      case PhysPropCode::ConductivityVap: return 0.012;
      case PhysPropCode::CpLiq: return 1400 + phaseT(false);
      case PhysPropCode::CpVap: return 900 + phaseT(true);
      case PhysPropCode::ViscosityLiq: return 0.25 - 0.001 * phaseT(false);
      case PhysPropCode::ViscosityVap: return 0.012;
      case PhysPropCode::Code10: return HvSat(t) - Hl(t);
      case PhysPropCode::SurfaceTension: return 0.011;
      case PhysPropCode::EnthalpyLiq: return Hl(phaseT(false));
      case PhysPropCode::EnthalpyVap:
        if (hasT && hasP && t > tVapourMax) vb::Raise(static_cast<int32_t>(0x800403FCu));
        if (hasT && hasP) return Hv(t, p);
        return HvSat(phaseT(vapour));
      case PhysPropCode::MolarMass: return 102.03;
      case PhysPropCode::CriticalPressure: return pCrit;
      case PhysPropCode::CriticalTemperature: return tLimit;
      case PhysPropCode::TemperatureGlide: return glide;
      case PhysPropCode::FreezingTemperature: return refFreeze;
      default: vb::Raise(static_cast<int32_t>(0x800403FCu));
    }
  }
};

// The property component's settings object: records what the engine selects.
class ModelSetting : public com::Dispatch<ModelSetting> {
 public:
  static constexpr std::string_view kClassName = "ModelSetting";
  static const com::MethodTable<ModelSetting>& Methods() {
    static const com::MethodTable<ModelSetting> t = [] {
      com::MethodTable<ModelSetting> m;
      m.Add("SetPhysPropFluid", &ModelSetting::SetPhysPropFluid)
          .Add("SetPhysPropWorkingFolder", &ModelSetting::SetPhysPropWorkingFolder)
          .Add("SetPhysPropWorkingDrive", &ModelSetting::SetPhysPropWorkingDrive);
      return m;
    }();
    return t;
  }
  std::vector<std::string> log;
  void SetPhysPropFluid(vb::Integer& side, vb::Long& code, vb::Single& conc) {
    log.push_back("fluid " + std::to_string(side) + " " + std::to_string(code));
  }
  void SetPhysPropWorkingFolder(std::string& folder) { log.push_back("folder " + folder); }
  void SetPhysPropWorkingDrive(std::string& drive) { log.push_back("drive " + drive); }
};

// Puts the stand-in into this thread's module state, with the real math library, and takes it out
// again afterwards.
class CondFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fluid = std::make_shared<CondModelFluid>();
    setting = std::make_shared<ModelSetting>();
    auto& g = pelna::PelnaGlobals();
    g.oPhysPropCalculator = fluid;
    g.oPhysPropSetting = setting;
    if (!MathObject()) MathObject() = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "/QUORVAL.dll", "cQuorvalrary");
    g.oMathObject = MathObject();
    g.CondPhysProp = pelna::CondFluidProperties{};
  }
  void TearDown() override {
    auto& g = pelna::PelnaGlobals();
    g.oPhysPropCalculator.reset();
    g.oPhysPropSetting.reset();
    g.oMathObject.reset();
  }
  static com::ObjectPtr& MathObject() {
    static com::ObjectPtr math;
    return math;
  }

  std::shared_ptr<CondModelFluid> fluid;
  std::shared_ptr<ModelSetting> setting;
  vb::Long lngErr = -1;
  std::string sErrMsg;
};

}  // namespace pelna_test
