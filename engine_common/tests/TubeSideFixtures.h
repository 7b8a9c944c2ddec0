#pragma once
// Shared by the tube-side tests: saturated states of R134a and R410A (evaporating at 0 degC and
// condensing at 40 degC, values of the published saturation tables rounded to four digits; SI units,
// viscosities in Pa s), a microfin tube, and the thread's math object.
#include <gtest/gtest.h>

#include <string>

#include "engine_common/MORVI_mALFAI.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mObjectLoader.h"

namespace tubetest {

struct Saturated {
  const char* name;
  double t, p, pc, M, glide;
  double rhoL, rhoV, cpL, cpV, lambdaL, lambdaV, muL, muV, sigma, hlv;
};

inline constexpr Saturated kR134a_0 = {"R134a 0 degC", 0, 292.8e3, 4059.3e3, 102.03, 0,
                                       1294.8, 14.43, 1341, 897.2, 0.09201, 0.01151, 266.5e-6, 10.73e-6,
                                       0.01143, 198.6e3};
inline constexpr Saturated kR410A_0 = {"R410A 0 degC", 0, 798.1e3, 4901.2e3, 72.59, 0.1,
                                       1170.4, 30.57, 1517, 1130, 0.1035, 0.01245, 164.9e-6, 12.03e-6,
                                       0.00879, 221.5e3};
inline constexpr Saturated kR134a_40 = {"R134a 40 degC", 40, 1016.6e3, 4059.3e3, 102.03, 0,
                                        1146.7, 50.08, 1498, 1145, 0.07475, 0.01450, 161.5e-6, 12.37e-6,
                                        0.00608, 163.0e3};
inline constexpr Saturated kR410A_40 = {"R410A 40 degC", 40, 2418.6e3, 4901.2e3, 72.59, 0.1,
                                        976.5, 103.2, 1939, 1845, 0.07768, 0.01798, 96.95e-6, 15.20e-6,
                                        0.00317, 159.3e3};

// The record as the evaporating set fills it (saturated liquid and vapour at the dew pressure).
inline st::FluidProperties Evaporating(const Saturated& s) {
  st::FluidProperties fp;
  fp.TemperatureGlide = s.glide;
  fp.MolarMass = s.M;
  fp.CriticalPressure = s.pc;
  fp.Pdew = s.p;
  fp.RhoVap = s.rhoV, fp.CpVap = s.cpV, fp.LambdaVap = s.lambdaV, fp.MuVap = s.muV;
  fp.RhoLiq = s.rhoL, fp.CpLiq = s.cpL, fp.LambdaLiq = s.lambdaL, fp.MuLiq = s.muL;
  fp.Sigma = s.sigma;
  fp.Hlv = s.hlv;
  return fp;
}

// The record as the condensing set fills it (liquid at the outlet, condensing pressure).
inline st::FluidProperties Condensing(const Saturated& s) {
  st::FluidProperties fp = Evaporating(s);
  fp.Pcond = s.p;
  fp.RhoLiqOut = s.rhoL, fp.CpLiqOut = s.cpL, fp.LambdaLiqOut = s.lambdaL, fp.MuLiqOut = s.muL;
  fp.SigmaOut = s.sigma;
  return fp;
}

inline st::TubeGeometry SmoothTube(double d = 0.010) {
  st::TubeGeometry t;
  t.DIbase = d;
  t.DItip = d;
  return t;
}

// A microfin tube: 8.9 mm at the fin tip, 9.3 mm at the root, 0.2 mm fins, 60 starts, helix 18 deg,
// apex angle 0.7 rad.
inline st::TubeGeometry MicrofinTube() {
  st::TubeGeometry t;
  t.DIbase = 0.0093;
  t.DItip = 0.0089;
  t.FinHI = 0.0002;
  t.NstartI = 60;
  t.AlfaI = 18;
  t.ThetaI = 0.7;
  return t;
}

// Installs the math object for this thread's engine state.
class WithMathObject : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& g = st::MorviGlobals();
    if (!g.oMathObject)
      g.oMathObject = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\QUORVAL.dll", "cQuorvalrary");
  }
  vb::Long lngErr = -7;
  std::string sErrMsg;
};

}  // namespace tubetest
