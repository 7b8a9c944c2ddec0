#pragma once
// The example bundle of the shell-side tests and a water model standing in for the property
// component.
#include <string>
#include <vector>

#include "com/object.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/MORVI_mGeometry.h"
#include "engine_common/ST_mObjectLoader.h"
#include "engine_common/ST_mVortax.h"
#include "vb/error.h"

namespace shellside {

inline com::ObjectPtr MathObject() {
  static const com::ObjectPtr math =
      st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\QUORVAL.dll", "cQuorvalrary");
  return math;
}

// The example bundle: shell 500 mm, 300 plain tubes of 19 mm on a 25 mm triangular (30 deg) pitch,
// outer tube limit 480 mm, 9 baffles of 496 mm with a 25 % cut (window height 123 mm), 19.8 mm tube
// holes, central spacing 300 mm, inlet and outlet spacings 350 mm, one pair of sealing strips, no
// pass lanes, 52 tubes in each window.
struct Bundle {
  st::ExtTubeGeometry tube;
  st::BaffleGeometry baffles;
  st::ShellGeometry shell;
  st::TubePitchData pitch{0.5, 0.025, 0.866 * 0.025, 0.025};
  Bundle() {
    tube.Droot = tube.Do = 0.019;
    tube.SextM = 3.1415926 * 0.019;
    baffles.Db = 0.496;
    baffles.Dhole = 0.0198;
    baffles.Hw = 0.123;
    baffles.Nb = 9;
    baffles.L1 = 0.2, baffles.L2 = 0.15, baffles.L3 = 0.3, baffles.L4 = 0.15, baffles.L5 = 0.2;
    baffles.Tb = 0.006;
    shell.Nt = 300, shell.Ntw = 52, shell.Nss = 1, shell.Dotl = 0.48;
  }
  // Derives the fields of a method (0 Bell-Delaware, 1 Wills-Johnston) for layout 1.
  void Derive(double method, vb::Long& lngErr, std::string& sErrMsg, double layout = 1) {
    st::Get_GeometricDataShellSide(MathObject(), method, layout, tube, baffles, shell, pitch, lngErr, sErrMsg);
  }
};

// Water near 10 degC: density 999.7 kg/m3, cp 4192 J/(kg K), conductivity 0.58 W/(m K), viscosity
// 1.306 mPa s at 10 degC and 1.518 mPa s at 5 degC (linear in t between), freezing at 0 degC.
class Water : public com::Dispatch<Water> {
 public:
  static constexpr std::string_view kClassName = "Water";
  static const com::MethodTable<Water>& Methods() {
    static const com::MethodTable<Water> t = [] {
      com::MethodTable<Water> m;
      m.Add("GetPhysProp", &Water::GetPhysProp);
      return m;
    }();
    return t;
  }
  static double Viscosity(double t) { return 1.73 - 0.0424 * t; }  // mPa s

  std::vector<double> viscosityAt;  // temperatures the viscosity was asked for
  int calls = 0;
  bool fail = false;

  double GetPhysProp(vb::Long code, vb::Single& t, vb::Single& p, vb::Single& state, vb::Integer& side,
                     std::string& err) {
    ++calls;
    if (fail) vb::Raise(static_cast<int32_t>(0x80040406u), "Fluid not set");
    switch (static_cast<st::PhysPropCode>(code)) {
      case st::PhysPropCode::DensityLiq: return 999.7;
      case st::PhysPropCode::CpLiq: return 4192;
      case st::PhysPropCode::ConductivityLiq: return 0.58;
      case st::PhysPropCode::ViscosityLiq: viscosityAt.push_back(t); return Viscosity(t);
      case st::PhysPropCode::FreezingTemperature: return 0;
      default: vb::Raise(static_cast<int32_t>(0x800403FCu));
    }
  }
};

// The water's properties as a caller would put them in for a user-defined fluid (code 9999).
inline st::FluidProperties UserWater() {
  st::FluidProperties f;
  f.lngCode = 9999;
  f.RhoSec = 999.7, f.CpSec = 4192, f.LambdaSec = 0.58, f.MuSec = 1.306e-3, f.Tfreeze = 0;
  return f;
}

}  // namespace shellside
