// The evaporator engine as the program reaches it: created by name from libMorvi.so, its fluids set
// through the property component in the program folder's tavrin folder.
#include <gtest/gtest.h>

#include <iterator>
#include <thread>

#include "com/object.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mObjectLoader.h"
#include "engine_common/ST_mPhysProp.h"

namespace {

const std::string kProgram = TRELM_PROGRAM_DIR;
constexpr vb::Long kR134a = 81;
constexpr vb::Long kR407C = 1004;

com::ObjectPtr NewEngine() { return st::CreateObjectFromDll(kProgram + "\\Morvi.dll", "cSTEvapInside"); }

struct Status {
  vb::Long lngErr = -1;
  std::string sErrMsg;
};

Status SetUpFluid(const com::ObjectPtr& engine, vb::Long code) {
  Status s;
  com::Call(engine, "SetWorkingFolder_CAS", kProgram + "/tavrin", s.lngErr, s.sErrMsg);
  if (s.lngErr != 0) return s;
  vb::Integer side = 2;
  com::Call(engine, "SetFluid_CAS", code, 0.0f, side, s.lngErr, s.sErrMsg);
  return s;
}

// Molar mass and the saturated densities at t and quality x, through the engine's probe.
com::Array<vb::Single> Probe(const com::ObjectPtr& engine, vb::Single t, vb::Single x, Status& s) {
  com::Array<vb::Single> result(1, 7);
  vb::Integer side = 2;
  com::Call(engine, "Test_CAS", t, x, result, side, s.lngErr, s.sErrMsg);
  return result;
}

TEST(EvapEngine, InstancesOnAThreadShareTheComponentAndItsFluids) {
  auto first = NewEngine();
  ASSERT_EQ(SetUpFluid(first, kR134a).lngErr, 0);
  auto second = NewEngine();  // finds the thread's objects and the fluid already set
  Status s;
  const auto r = Probe(second, 0.0f, 0.0f, s);
  ASSERT_EQ(s.lngErr, 0) << s.sErrMsg;
  EXPECT_EQ(r.LBound(), 0);
  EXPECT_EQ(r.UBound(), 2);
  EXPECT_NEAR(r(0), 102.03, 0.1);  // R134a, kg/kmol
  EXPECT_NEAR(r(1), 1295, 5);      // saturated liquid at 0 degC, kg/m3
  EXPECT_NEAR(r(2), 14.4, 0.3);    // saturated vapour at 0 degC, kg/m3

  // Another thread has a module state of its own, where no fluid has been chosen yet.
  Status other;
  std::thread t([&] {
    auto engine = NewEngine();
    vb::Long e = 0;
    std::string m;
    com::Call(engine, "SetWorkingFolder_CAS", kProgram + "/tavrin", e, m);
    Probe(engine, 0.0f, 0.0f, other);
  });
  t.join();
  EXPECT_EQ(other.lngErr, 1030);
  EXPECT_EQ(other.sErrMsg, "[VORTAX.DLL] Fluid not set!\r\nTest_CAS");
}

TEST(EvapEngine, MissingDataFolderIsReportedAsAPropertyError) {
  auto engine = NewEngine();
  Status s;
  com::Call(engine, "SetWorkingFolder_CAS", kProgram + "/no-such-folder", s.lngErr, s.sErrMsg);
  vb::Integer side = 2;
  if (s.lngErr == 0) com::Call(engine, "SetFluid_CAS", kR134a, 0.0f, side, s.lngErr, s.sErrMsg);
  if (s.lngErr == 0) Probe(engine, 0.0f, 0.0f, s);
  EXPECT_TRUE(s.lngErr == 1000 || s.lngErr == 1010) << s.lngErr << " " << s.sErrMsg;
  // Put the thread back on the real data for the tests that follow.
  ASSERT_EQ(SetUpFluid(engine, kR134a).lngErr, 0);
}

// The whole interface by name from the library: every method is there (a call without arguments
// asks for them, error 449, where an unknown name is error 438).
TEST(EvapEngine, EveryMethodOfTheInterfaceIsReachedByName) {
  auto engine = NewEngine();
  const char* const kInterface[] = {
      "CalculateMeanRefTemperature", "CalculateInletQuality", "CalculateTPref", "CalculateDTML", "CalculateOHTC",
      "CalculateDryoutQuality", "MakeEvapRating", "MakeEvapRatingNEW", "MakeFloodRating", "MakeCondRating",
      "MakeCondRatingNEW", "MakeDesupRating", "MakeOilHeaterRating", "MakeOilHeaterRating_NTU", "CalculateDT",
      "CalculateEvaporatingFluidProperties", "CalculateTCbub", "CalculateCondensingFluidProperties",
      "CalculateALFAE", "CalculateALFAIvap", "CalculateALFAIcon", "CalculateALFAIsuph", "CalculateBrineProperties",
      "CalculateDPSHELL", "CalculateDPTUBEsuph", "CalculateDPTUBE2ph", "BalanceBrineSide", "BalanceCondSide",
      "WriteArrayToCSV", "SetFluid_CAS", "SetWorkingFolder_CAS", "Test_CAS"};
  static_assert(std::size(kInterface) == 32);
  const auto errorOf = [&](const char* name) {
    try {
      com::Call(engine, name);
    } catch (const vb::Error& e) {
      return e.Number();
    }
    return 0;
  };
  for (const char* name : kInterface) EXPECT_EQ(errorOf(name), 449) << name;
  EXPECT_EQ(errorOf("MakeRatingNEW"), 438);  // the condenser engine's, not this one's

  // One built method by name from the library, with its by-value and by-reference arguments.
  ASSERT_EQ(SetUpFluid(engine, kR134a).lngErr, 0);
  vb::Long e = 0;
  std::string m;
  vb::Single value = vb::NotAvailable;
  com::Call(engine, "CalculateTPref", 0.0f, vb::NotAvailable, 1.0f, value, e, m);
  EXPECT_EQ(e, 0) << m;
  EXPECT_NEAR(value, 293e3, 3e3);
}

// The evaporating set on the real component: the fields agree with each other and with the fluid.
class EvaporatingSet : public ::testing::TestWithParam<vb::Long> {};

TEST_P(EvaporatingSet, FieldsAgreeWithEachOther) {
  auto engine = NewEngine();
  ASSERT_EQ(SetUpFluid(engine, GetParam()).lngErr, 0);
  auto& g = st::MorviGlobals();
  // This test links its own copy of the module state: give it the engine's component objects.
  st::InitializeEngineObjects(g, kProgram);
  vb::Long lngErr = -1;
  std::string sErrMsg;
  st::SetWorkingFolder_CAS(g, kProgram + "/tavrin", lngErr, sErrMsg, std::nullopt);
  vb::Integer side = 2;
  st::SetFluid_CAS(g, GetParam(), 0.0f, side, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  g.boCASFluid = true;

  st::FluidProperties r;
  r.lngCode = GetParam();
  double tdew = -5, dtsuph = 5, tcbub = 40, dtsubc = 3, xi = -1, dpvap = 0, dpsuph = 0;
  vb::Integer mode = 1;
  st::CalculateRPP(tdew, dtsuph, tcbub, dtsubc, xi, dpvap, dpsuph, r, lngErr, sErrMsg, mode);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_LE(r.Tbub, r.Tdew + 1e-3);  // equal for a pure fluid, within the Single pressure
  EXPECT_NEAR(r.Hlv, r.Hvap - r.Hliq, 1e-9);
  EXPECT_GT(r.Hlv, 100e3);  // halocarbon latent heats lie near 150-220 kJ/kg at -5 degC
  EXPECT_NEAR(r.Xi, (r.Hin - r.Hliq) / (r.Hvap - r.Hliq), 1e-12);
  EXPECT_GT(r.Xi, 0.1);  // flash gas of liquid from 37 degC
  EXPECT_LT(r.Xi, 0.5);
  EXPECT_GT(r.HSuph1, r.Hvap);  // 5 K of superheat
  EXPECT_GT(r.Tout, r.Tdew);
  EXPECT_GT(r.RhoLiq, 10 * r.RhoVap);
  EXPECT_GT(r.CriticalTemperature, 80);
  if (GetParam() == kR407C) {
    EXPECT_GT(r.TemperatureGlide, 3);  // R407C glides about 5-7 K
    EXPECT_NEAR(r.TemperatureGlide, r.Tdew - r.Tbub, 1e-9);
    EXPECT_GT(r.Tin, r.Tbub);
    EXPECT_LT(r.Tin, r.Tdew);
  } else {
    EXPECT_NEAR(r.Tdew - r.Tbub, 0, 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(Refrigerants, EvaporatingSet, ::testing::Values(kR134a, kR407C));

}  // namespace
