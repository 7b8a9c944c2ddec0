// The elementary methods of cSTCondOutside, called by name as the program calls them, on an instance
// whose thread state holds the analytic stand-in of the property component.
#include <gtest/gtest.h>

#include <cmath>

#include "CondModelFluid.h"
#include "engine_common/ST_mERROR.h"
#include "pelna/CondSlots.h"
#include "cSTCondOutside.h"

namespace {

using namespace pelna;
using pelna_test::CondFixture;
using pelna_test::CondModelFluid;
// Single precision, because the result arrays and the optional arguments here are vb::Single and
// are compared with this value exactly; double fields are compared with vb::NotAvailableDbl
// instead.
constexpr vb::Single NA = vb::NotAvailable;

// Runs each method against the fixture's fluid model. The base SetUp comes first so that the
// thread's shared objects are in place before the engine is constructed; the members fluid,
// setting, lngErr and sErrMsg used below come from that base.
class CondMethods : public CondFixture {
 protected:
  void SetUp() override {
    CondFixture::SetUp();
    engine = std::make_shared<cSTCondOutside>();
  }
  std::shared_ptr<cSTCondOutside> engine;
};

// The calculator and math object belong to the thread, not to an instance. A second instance must
// keep the existing pointers, otherwise it would replace objects the first one is still working
// with.
TEST_F(CondMethods, InstancesShareTheThreadsObjects) {
  auto& g = PelnaGlobals();
  const auto calculator = g.oPhysPropCalculator, math = g.oMathObject;
  cSTCondOutside second;
  EXPECT_EQ(g.oPhysPropCalculator, calculator);  // nothing created anew
  EXPECT_EQ(g.oMathObject, math);
  // The set-up members reach the shared settings object.
  vb::Integer side = 2;
  // One set-up call goes through the first instance and one through the second; finding both in
  // the same log proves that they reach one settings object.
  com::Call(*engine, "SetFluid_CAS", vb::Long(1004), vb::Single(0), side, lngErr, sErrMsg);
  std::string folder = "tavrin";
  com::Call(second, "SetWorkingFolder_CAS", folder, lngErr, sErrMsg, std::string("C:"));
  EXPECT_EQ(lngErr, 0);
  // The log lists side before fluid code, and the drive before the folder although the folder is
  // the first argument and the drive the last.
  EXPECT_EQ(setting->log, (std::vector<std::string>{"fluid 2 1004", "drive C:", "folder tavrin"}));
}

// Dew temperature and pressure are both passed by reference, and the one given as not available is
// computed and written back. With a glide of 4 K, a dew point of 40 gives a bubble point of 36 and
// a mean of 38.
TEST_F(CondMethods, MeanCondensingTemperatureFromDewTemperatureOrPressure) {
  fluid->glide = 4;
  vb::Single tdew = 40, p = NA, tmean = 0, tbub = 0;
  com::Call(*engine, "CalculateMeanCondensingTemperature", tdew, p, tmean, tbub, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(p, CondModelFluid::DewP(40), 1e-6 * p);
  EXPECT_NEAR(tbub, 36, 1e-3);
  EXPECT_FLOAT_EQ(tmean, (tdew + tbub) / 2);

  // The pressure given: the dew temperature comes back.
  vb::Single tdew2 = NA, p2 = p, tmean2 = 0, tbub2 = 0;
  // Feeding the computed pressure back closes the loop: the dew temperature must return within
  // 1e-3 K, the loss allowed for single precision and the saturation inversion.
  com::Call(*engine, "CalculateMeanCondensingTemperature", tdew2, p2, tmean2, tbub2, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0);
  EXPECT_NEAR(tdew2, 40, 1e-3);
  EXPECT_NEAR(tbub2, tbub, 1e-4);
  EXPECT_LE(tbub2, tdew2);
}

// The excess over the limit is judged after rounding to four decimals: 0.00004 K counts as none,
// while 0.001 K blocks.
TEST_F(CondMethods, MeanCondensingTemperatureLimits) {
  struct Case {
    vb::Single tdew, p;
    const char* expected;
  };
  const Case cases[] = {
      {101.00004f, NA, ""},                           // rounds to 0 at four decimals
      {101.001f, NA, "W5830_101.001_101.00_1/"},      // above the fluid's limit temperature
      {NA, 4.07e6f, "W5831_4070000.00_4060000.00_17/"},  // above the critical pressure
  };
  for (const Case& c : cases) {
    vb::Single tdew = c.tdew, p = c.p, tmean = 7, tbub = 7;
    // The earlier warning is planted to show that a blocking message replaces the text collected
    // so far instead of being appended to it.
    sErrMsg = "W0001_1_1_18/";
    com::Call(*engine, "CalculateMeanCondensingTemperature", tdew, p, tmean, tbub, lngErr, sErrMsg);
    if (*c.expected) {
      EXPECT_EQ(lngErr, 500000) << c.tdew;
      EXPECT_EQ(sErrMsg, c.expected);
      // The 7 put in before the call must survive, because a blocked call leaves its output
      // arguments unwritten.
      EXPECT_EQ(tmean, 7);
    } else {
      EXPECT_EQ(lngErr, 0) << c.tdew;
      EXPECT_NE(tmean, 7);
    }
  }
  // -300 counts as a given dew temperature: the saturation pressure is asked at it.
  fluid->calls.clear();
  // Both inputs are given here, and the dew temperature takes precedence over the pressure. Only
  // -1E+35 means not given, so an absurdly low value is still used as it stands.
  vb::Single tdew = -300, p = 1e6, tmean = 0, tbub = 0;
  com::Call(*engine, "CalculateMeanCondensingTemperature", tdew, p, tmean, tbub, lngErr, sErrMsg);
  // Stops the test here if fewer than two calls were recorded, since index 1 is read next.
  ASSERT_GE(fluid->calls.size(), 2u);
  EXPECT_EQ(fluid->calls[1].code, 0);
  EXPECT_EQ(fluid->calls[1].t, -300);
}

// CalculateTPref converts in either direction, depending on which of its first two arguments is
// not available. The third runs from 0 on the bubble line to 1 on the dew line, so with a glide of
// 6 K each x has its own pressure at 35 degC.
TEST_F(CondMethods, SaturationPressureAndTemperatureInvertEachOther) {
  fluid->glide = 6;
  for (vb::Single x : {0.0f, 0.5f, 1.0f}) {
    vb::Single p = 0, t = 0;
    com::Call(*engine, "CalculateTPref", vb::Single(35), NA, x, p, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0);
    com::Call(*engine, "CalculateTPref", NA, p, x, t, lngErr, sErrMsg);
    EXPECT_NEAR(t, 35, 1e-3) << x;
  }
  // Both given: nothing computed.
  vb::Single value = 123;
  com::Call(*engine, "CalculateTPref", vb::Single(35), vb::Single(1e6), vb::Single(1), value, lngErr, sErrMsg);
  EXPECT_EQ(value, 123);
  // Three values of x times two directions make six component calls; the call with both values
  // given must add none.
  EXPECT_EQ(fluid->calls.size(), 6u);
}

// Above the fluid's limit temperature the component has no saturation line: the pressure is refused
// with W5830 and the limit; a refusal below the limit stays the component's error.
TEST_F(CondMethods, SaturationPressureAboveTheLimitTemperatureBlocks) {
  // The model now refuses saturation requests above 101, which is also the limit quoted in the
  // message, so 105 fails on both counts and is reported as a block with both temperatures.
  fluid->tSatMax = 101;
  vb::Single value = 7;
  com::Call(*engine, "CalculateTPref", vb::Single(105), NA, vb::Single(1), value, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5830_105.00_101.00_1/");
  EXPECT_EQ(value, 7) << "no value";
  com::Call(*engine, "CalculateTPref", vb::Single(100), NA, vb::Single(1), value, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(value, CondModelFluid::DewP(100), 1e-6 * value);

  // The model now refuses above 90 while the fluid's limit stays at 101. A request at 95 therefore
  // fails below the limit and must keep the component's own error, with the method name added,
  // rather than turn into W5830.
  fluid->tSatMax = 90;
  com::Call(*engine, "CalculateTPref", vb::Single(95), NA, vb::Single(1), value, lngErr, sErrMsg);
  EXPECT_NE(lngErr, 0);
  EXPECT_NE(lngErr, 500000) << "below the limit the refusal is the component's";
  EXPECT_NE(sErrMsg.find("CalculateTPref"), std::string::npos) << sErrMsg;
}

TEST_F(CondMethods, BrineProperties) {
  // Passed without dimensions; the method itself sizes it to the slots 0 to 4.
  com::Array<vb::Single> res;
  com::Call(*engine, "CalculateBrineProperties", vb::Single(20), res, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0);
  ASSERT_EQ(res.UBound(), 4);
  EXPECT_FLOAT_EQ(res(BrinePropRes::Density), 996);
  EXPECT_FLOAT_EQ(res(BrinePropRes::Cp), 4220);
  EXPECT_FLOAT_EQ(res(BrinePropRes::Conductivity), 0.6f);
  EXPECT_FLOAT_EQ(res(BrinePropRes::Viscosity), 0.001f);
  EXPECT_FLOAT_EQ(res(BrinePropRes::Freezing), 0);
  // Side 2 is the brine side. A request on another side would read the properties of the wrong
  // fluid.
  for (const auto& c : fluid->calls) EXPECT_EQ(c.side, 2);
}

// With a dew point of 40, a glide of 5, 10 K superheat and 3 K subcooling the four states lie at
// 50, 40, 35 and 32 degC. The tests below read each state's group of slots against these
// temperatures.
TEST_F(CondMethods, CondensingFluidPropertiesTable) {
  namespace R = CondFluidPropRes;
  fluid->glide = 5;
  com::Array<vb::Single> res;
  vb::Single tdew = 40, subc = 3, suph = 10, pmax = 3e6;
  // A marker value in the thread's shared property set. The method has to work on a set of its
  // own, since a rating in progress reads this one.
  PelnaGlobals().CondPhysProp.Pdew = 777;
  com::Call(*engine, "CalculateCondensingFluidProperties", tdew, subc, suph, pmax, res, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  ASSERT_EQ(res.UBound(), 34);
  EXPECT_EQ(PelnaGlobals().CondPhysProp.Pdew, 777);  // the module's set is not touched
  // A slot index is the base of a state's group plus the offset of the property, so the same
  // offsets serve all four states.
  const vb::Single tIn = res(R::VapIn + R::kTemperature), tDew = res(R::VapDew + R::kTemperature);
  const vb::Single tBub = res(R::LiqBubble + R::kTemperature), tOut = res(R::LiqOut + R::kTemperature);
  EXPECT_EQ(res(R::DTsubc), 3);
  EXPECT_EQ(res(R::DTsuph), 10);
  EXPECT_EQ(tIn, 50);
  EXPECT_EQ(tDew, 40);
  EXPECT_NEAR(tBub, 35, 1e-3);
  EXPECT_FLOAT_EQ(tOut, tBub - 3);
  // Ordered states and enthalpies: superheated vapour, saturated vapour, bubble liquid, subcooled liquid.
  EXPECT_GT(tIn, tDew);
  EXPECT_GE(tDew, tBub);
  EXPECT_LT(tOut, tBub);
  EXPECT_GT(res(R::VapIn + R::kEnthalpy), res(R::VapDew + R::kEnthalpy));
  EXPECT_GT(res(R::VapDew + R::kEnthalpy), res(R::LiqBubble + R::kEnthalpy));
  EXPECT_GT(res(R::LiqBubble + R::kEnthalpy), res(R::LiqOut + R::kEnthalpy));
  EXPECT_FLOAT_EQ(res(R::TemperatureGlide), 5);
  // Specific heat before conductivity in every group.
  EXPECT_NEAR(res(R::LiqBubble + R::kSpecificHeat), 1400 + tBub, 1e-3);
  // At 35 degC the specific heat is 1435 and the conductivity 0.083, so an exchange of the two
  // slots cannot pass unnoticed.
  EXPECT_NEAR(res(R::LiqBubble + R::kConductivity), 0.09 - 0.0002 * tBub, 1e-7);
  EXPECT_NEAR(res(R::LiqOut + R::kSpecificHeat), 1400 + tOut, 1e-3);
  EXPECT_FLOAT_EQ(res(R::VapIn + R::kSpecificHeat), 950);
  EXPECT_FLOAT_EQ(res(R::VapIn + R::kConductivity), 0.012f);
  EXPECT_NEAR(res(R::LiqOut + R::kViscosity), (0.25 - 0.001 * tOut) / 1000, 1e-9);
  EXPECT_FLOAT_EQ(res(R::Code18Value), 101);
  EXPECT_FLOAT_EQ(res(R::CriticalPressure), 4.06e6f);
  EXPECT_FLOAT_EQ(res(R::MolarMass), 102.03f);
  EXPECT_NEAR(res(R::Pdew), CondModelFluid::DewP(40), 1);
}

// A dew temperature of 110 lies above the limit of 101, so the call blocks with W5830. All slots 0
// to 34 must then read not available, so that no partly filled table reaches the caller.
TEST_F(CondMethods, CondensingFluidPropertiesStoppedByTheMaximumPressure) {
  com::Array<vb::Single> res;
  vb::Single tdew = 110, subc = 3, suph = 10, pmax = 3e6;
  com::Call(*engine, "CalculateCondensingFluidProperties", tdew, subc, suph, pmax, res, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5830_110.00_101.00_1/");
  for (int k = 0; k <= 34; ++k) EXPECT_EQ(res(k), NA) << k;
}

TEST_F(CondMethods, RunTimeErrorEndsWithTheMethodName) {
  // The third component call raises, so the failure comes in the middle of the work. The error
  // number is passed on, the method name is added on a new line, and the slot read below stays not
  // available.
  fluid->raiseOnCall = 3;
  com::Array<vb::Single> res;
  vb::Single tdew = 40, subc = 3, suph = 10, pmax = 3e6;
  com::Call(*engine, "CalculateCondensingFluidProperties", tdew, subc, suph, pmax, res, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 1030);
  EXPECT_EQ(sErrMsg, "[VORTAX.DLL] Fluid not set!\r\nCalculateCondensingFluidProperties");
  EXPECT_EQ(res(2), NA);
}

TEST_F(CondMethods, TerminalDifferencesAndLogMean) {
  bool counter = true;
  double tdew = 40, wtu = 35, tbub = 38, wti = 30, dt1 = 0, dt2 = 0;
  // In counter-current flow the dew point faces the brine outlet, 40 - 35 = 5, and the bubble
  // point faces the brine inlet, 38 - 30 = 8.
  com::Call(*engine, "CalculateDT", counter, tdew, wtu, tbub, wti, dt1, dt2, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(dt1, 5);
  EXPECT_EQ(dt2, 8);
  // In co-current flow the brine ends change places: 40 - 30 = 10 and 38 - 35 = 3.
  counter = false;
  com::Call(*engine, "CalculateDT", counter, tdew, wtu, tbub, wti, dt1, dt2, lngErr, sErrMsg);
  EXPECT_EQ(dt1, 10);
  EXPECT_EQ(dt2, 3);
  counter = true;
  // A dew point of 34 under a brine outlet of 35 gives -1 K, which blocks. W5004 names the first
  // difference and W5005 the second.
  tdew = 34;
  sErrMsg = "W0001_1_1_18/";
  com::Call(*engine, "CalculateDT", counter, tdew, wtu, tbub, wti, dt1, dt2, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5004_-1.00_-1E+35_18/");

  struct Case {
    double dt1, dt2, expected;
    vb::Long err;
    const char* msg;
  };
  // Nearly equal differences return the first one, because the logarithm in the denominator goes
  // to zero there. Otherwise the order does not matter: 10 and 5 give 5 / ln 2 = 7.2135 either way
  // round. Only opposite signs block, and the message names the negative one; a zero gets past
  // that check and ends as a division error.
  const Case cases[] = {
      {10, 10.005, 10, 0, ""},
      {10, 5, 5 / std::log(2.0), 0, ""},
      {5, 10, 5 / std::log(2.0), 0, ""},
      {-2, 5, 0, 500000, "W5004_-2.00_-1E+35_18/"},
      {5, -3, 0, 500000, "W5005_-3.00_-1E+35_18/"},
      {-4, -2, -2 / std::log(2.0), 0, ""},  // both negative: a product of 0 or more passes
      {5, 0, 0, 11, "Division by zero\r\nCalculateDTML"},
  };
  for (const Case& c : cases) {
    double a = c.dt1, b = c.dt2;
    // Only the message is cleared between cases. lngErr still holds the previous result, so a 0
    // after a blocked case shows that the method resets it.
    sErrMsg.clear();
    const double r = com::Call(*engine, "CalculateDTML", a, b, lngErr, sErrMsg).ToDouble();
    EXPECT_NEAR(r, c.expected, 1e-12) << c.dt1 << "/" << c.dt2;
    EXPECT_EQ(lngErr, c.err);
    EXPECT_EQ(sErrMsg, c.msg);
  }
  EXPECT_NEAR(5 / std::log(2.0), 7.2135, 1e-4);
}

TEST_F(CondMethods, EffectiveMeanOfTwoZones) {
  // Two zones of 1000 W at 5 K and 3000 W at 10 K need 200 + 300 W/K: the mean difference is 8 K.
  EXPECT_NEAR(engine->CalculateEMTD(5, 10, 1000, 3000, lngErr, sErrMsg), 8, 1e-12);
  // Differences this close are treated as equal and the first is returned exactly, where the
  // weighted formula would give about 5.002.
  EXPECT_EQ(engine->CalculateEMTD(5, 5.004, 1, 1, lngErr, sErrMsg), 5);
  EXPECT_EQ(engine->CalculateEMTD(5, -1, 1, 1, lngErr, sErrMsg), 0);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5005_-1.00_-1E+35_18/");
  EXPECT_EQ(engine->CalculateEMTD(-2, 10, 1, 1, lngErr, sErrMsg), 0);  // opposite signs, A the negative one
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5004_-2.00_-1E+35_18/");
  // Zero is not an opposite sign, so it passes the sign check and fails in the division, as in
  // CalculateDTML.
  EXPECT_EQ(engine->CalculateEMTD(0, 1, 1, 1, lngErr, sErrMsg), 0);
  EXPECT_EQ(lngErr, 11);
  EXPECT_EQ(sErrMsg, "Division by zero\r\nCalculateEMTD");
}

// Both checks only warn: they append to the text already collected and leave lngErr at 0, unlike
// the blocking checks, which replace it.
TEST_F(CondMethods, SaturationDropAndNozzleVelocityWarnings) {
  const double p1 = CondModelFluid::DewP(40);
  // CheckTdrop receives pressures but judges the fall in dew temperature: from 40 to 38.5 is 1.5 K
  // and warns, while the 0.5 K further down does not.
  double pin = p1, pout = CondModelFluid::DewP(38.5);
  std::string code = "W0590";
  sErrMsg = "W0001_1_1_18/";
  com::Call(*engine, "CheckTdrop", pin, pout, code, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0);
  // The drop is written with all its digits, so the small error of the saturation inversion shows
  // in the text.
  EXPECT_EQ(sErrMsg, "W0001_1_1_18/W0590_1.500004_-1E+35_0/");
  pout = CondModelFluid::DewP(39.5);
  sErrMsg.clear();
  com::Call(*engine, "CheckTdrop", pin, pout, code, lngErr, sErrMsg);
  EXPECT_EQ(sErrMsg, "");

  std::string win = "W0595", wout = "W0596";
  // The limits are 35 at the inlet and 10 at the outlet, and only a velocity above its limit
  // warns. Each side has its own message code, and the inlet's text comes first.
  double vin = 35, vout = 10;
  sErrMsg.clear();
  com::Call(*engine, "CheckVelocityInOut", vin, vout, win, wout, lngErr, sErrMsg);
  EXPECT_EQ(sErrMsg, "");  // at the limits
  vin = 36.5;
  vout = 12.25;
  com::Call(*engine, "CheckVelocityInOut", vin, vout, win, wout, lngErr, sErrMsg);
  EXPECT_EQ(sErrMsg, "W0595_36.5_-1E+35_16/W0596_12.25_-1E+35_16/");
  EXPECT_EQ(lngErr, 0);
}

TEST_F(CondMethods, PropertyProbe) {
  com::Array<vb::Single> res;
  vb::Single t = 20, x = 1;
  com::Call(*engine, "Test_CAS", t, x, res, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0);
  ASSERT_EQ(res.UBound(), 2);
  // The same molar mass that the condensing fluid table holds in its MolarMass slot.
  EXPECT_FLOAT_EQ(res(0), 102.03f);
  EXPECT_FLOAT_EQ(res(1), 1240);
  EXPECT_FLOAT_EQ(res(2), 20);
}

TEST_F(CondMethods, RatingOfAnEmptyInputBlocksAtTheTubeLayout) {
  // Every slot 0: no tube layout is known, so the rating stops before any property is asked for and
  // leaves the whole output not available.
  for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
    // Both entry points must stop in the same way, with the same message.
    SCOPED_TRACE(method);
    com::Array<vb::Single> in(0, 108), check(0, 21), out(0, 201);
    sErrMsg.clear();
    com::Call(*engine, method, in, check, out, lngErr, sErrMsg);
    EXPECT_EQ(lngErr, st::kBlockingCheck);
    // Layout 0 is none of the codes 1 to 4 that Get_HTubePitch accepts, and W5024 is the block it
    // raises for an unknown layout.
    EXPECT_EQ(sErrMsg, "W5024_0.0_-1E+35_18/");
    for (int s = 0; s <= 201; ++s) EXPECT_EQ(out(s), vb::NotAvailable) << s;
  }
}

// ---- Procedures of the rating drivers --------------------------------------------------------------

TEST_F(CondMethods, RefrigerantStatesOfADewTemperatureKeepTheGlide) {
  // A reference into the thread's shared property set, which the procedure reads; the values put
  // here are its real input.
  auto& set = PelnaGlobals().CondPhysProp;
  set.Tdew = 40;
  set.Tbub = 35;
  set.Pdew = 1.2e6;
  set.Hin = 430000;
  set.Hout = 240000;
  double tin, pin, hin, tbub, tliq, hout;
  // Moves the stored states to a new dew point of 44. The stored glide of 40 - 35 = 5 K gives a
  // bubble point of 39, 3 K subcooling gives 36, and 10 K superheat gives 54. Pressure and
  // enthalpies are passed on unchanged, not recomputed at the new temperature.
  engine->AssignPP_1(1, 44, 10, 3, tin, pin, hin, tbub, tliq, hout, lngErr, sErrMsg);
  EXPECT_EQ(tin, 54);
  EXPECT_EQ(pin, 1.2e6);
  EXPECT_EQ(hin, 430000);
  EXPECT_EQ(tbub, 39);
  EXPECT_EQ(tliq, 36);
  EXPECT_EQ(hout, 240000);
}

TEST_F(CondMethods, SuperheatFactor) {
  auto& set = PelnaGlobals().CondPhysProp;
  // The factor depends on s, the superheat enthalpy Hin - HvapDew divided by the whole change Hin
  // - Hout. With s = 0.15 it comes to about 0.9454.
  set.Hin = 450000;
  set.HvapDew = 420000;
  set.Hout = 250000;
  // s = 30000 / 200000 = 0.15.
  EXPECT_NEAR(engine->CalculateFDTML(lngErr, sErrMsg), 1.5723 * 0.0225 + 0.0665 * 0.15 + 0.9, 1e-12);
  // Equal inlet and outlet enthalpies make the denominator of s zero.
  set.Hout = set.Hin;
  EXPECT_EQ(engine->CalculateFDTML(lngErr, sErrMsg), 0);
  EXPECT_EQ(lngErr, 11);
  EXPECT_EQ(sErrMsg, "Division by zero\r\nCalculateFDTML");
}

// Builds an array that starts at 1, so that the index is the iteration number the estimators work
// with.
com::Array<double> History(std::initializer_list<double> values) {
  com::Array<double> a(1, static_cast<int32_t>(values.size()));
  int32_t i = 1;
  for (double v : values) a(i++) = v;
  return a;
}

// The next assumed outlet of the outlet iteration. The difference (calculated less assumed outlet)
// falls as the assumed outlet rises; a balanced outlet lies between a positive difference and a
// negative one above it. The first iteration, at the entered capacity's refrigerant flow, is no
// point of that curve and brackets nothing; two iterations that straddle a step up of the zones'
// capacity (a negative difference below a positive one) bracket no balanced outlet either.
TEST_F(CondMethods, BrineOutletEstimates) {
  double toutC = -1;
  // First iteration: the mean of calculated and assumed outlet.
  EXPECT_EQ(engine->NextBrineOutletEstimate(1, History({36}), History({34}), History({2}), toutC), 35);
  struct Case {
    const char* what;
    std::initializer_list<double> calc, assumed;
    double next, toutC;  // toutC -1: left as it was
  };
  // Pairs the two lists by position, so both must have the same length.
  const auto diffOf = [](const Case& c) {
    std::vector<double> d;
    auto a = c.assumed.begin();
    for (double v : c.calc) d.push_back(v - *a++);
    return d;
  };
  // Differences per case. First: 0.7 at 34.5 and -0.4 at 35.5 bracket, middle 35. Second: 1.1 at
  // 34 and 0.6 at 34.5 fall by 1 per K, zero at 35.1. Third: -0.078 at 41.690 pairs with 0.380 at
  // 41.524, nearer than 0.323 at 41.357. Fourth: -0.1 lies below 0.2, so no bracket. Fifth: equal
  // assumed outlets leave the secant no slope. Sixth: 2 and 0.6 fall by 1.4 per K, zero near
  // 35.43.
  const Case cases[] = {
      {"a falling difference: the middle of the bracket", {35, 35.2, 35.1}, {34, 34.5, 35.5}, 35.0, (35.2 + 35.1) / 2},
      {"the first iteration (negative) left out: the secant of the two after it",
       {33.1, 35.1, 35.1}, {35, 34, 34.5}, 34.5 + 0.6 / 1.0, -1},
      {"the narrowest bracket, not the two smallest differences (iterations 4 and 2)",
       {43.1, 41.68, 41.612, 41.904}, {37.54, 41.357, 41.690, 41.524}, (41.690 + 41.524) / 2, (41.612 + 41.904) / 2},
      {"a negative difference below a positive one: the mean of the last outlets",
       {36, 34.5, 35.1}, {34, 34.6, 34.9}, (35.1 + 34.9) / 2, -1},
      {"two iterations at one assumed outlet: the mean of the last outlets", {35.5, 35.5, 35.5}, {35, 35.2, 35.2},
       (35.5 + 35.2) / 2, -1},
      {"all differences positive at iteration 2: the zero of the secant through iterations 1 and 2",
       {36, 35.6}, {34, 35}, 35 + 0.6 / 1.4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> d = diffOf(c);
    com::Array<double> diff(1, static_cast<int32_t>(d.size()));
    for (size_t k = 0; k < d.size(); ++k) diff(static_cast<int32_t>(k + 1)) = d[k];
    // Reset for each case, because toutC is written only when a bracket is found; it then holds
    // the mean of the two calculated outlets.
    toutC = -1;
    const vb::Integer j = static_cast<vb::Integer>(d.size());
    EXPECT_NEAR(engine->NextBrineOutletEstimate(j, History(c.calc), History(c.assumed), diff, toutC), c.next, 1e-9);
    EXPECT_NEAR(toutC, c.toutC, 1e-9);
  }
}

TEST_F(CondMethods, DewTemperatureEstimates) {
  // The first estimate is the mean of the assumed 40 and the calculated 44. Once a bracket exists,
  // each temperature is weighted with the size of the other's deviation: 42 with 1 and 41.5 with 3
  // give 41.625, closer to the smaller deviation, and the last argument no longer counts.
  EXPECT_EQ(engine->NextDewTemperatureEstimate(1, History({40}), History({-5}), 44), 42);
  // Iteration 2: a bracket needs both signs among iterations 2 to i, so the mean again.
  EXPECT_EQ(engine->NextDewTemperatureEstimate(2, History({40, 42}), History({-5, 3}), 41), 41.5);
  // Iteration 3: deviations +3 at 42 and -1 at 41.5 bracket zero; interpolate.
  EXPECT_NEAR(engine->NextDewTemperatureEstimate(3, History({40, 42, 41.5}), History({5, 3, -1}), 0),
              (1 * 42 + 3 * 41.5) / 4, 1e-12);
}

TEST_F(CondMethods, SearchGuardsAndLimiters) {
  // The guard never blocks in this first iteration, even with 30 below 35. From the second on,
  // equality already blocks, and 36 passes with the flag true but not with it false.
  EXPECT_FALSE(engine->IsDewSearchBlocked(1, true, 30, 35, 28));
  EXPECT_TRUE(engine->IsDewSearchBlocked(2, true, 35, 35, 33));
  EXPECT_FALSE(engine->IsDewSearchBlocked(2, true, 36, 35, 33));
  EXPECT_TRUE(engine->IsDewSearchBlocked(2, false, 36, 35, 33));
  // An outlet above its limit is moved halfway between the limit and the last argument: 42 over 40
  // gives 39. With the flag false the limit is the third argument, so 38 over 34 gives 36.
  EXPECT_EQ(engine->LimitBrineOutletTemperature(true, 42, 0, 40, 38), 39);
  EXPECT_EQ(engine->LimitBrineOutletTemperature(true, 39, 0, 40, 38), 39);
  EXPECT_EQ(engine->LimitBrineOutletTemperature(false, 38, 34, 40, 38), 36);

  sErrMsg = "";
  // The limit is the factor 0.5 times the gap between 40 and a brine temperature, which is 30 with
  // the flag true and 35 with it false. That allows 5 K and 2.5 K, so 5 passes and 3 warns.
  EXPECT_FALSE(engine->CheckSubcoolingLimit(true, 40, 30, 35, 5, 0.5, lngErr, sErrMsg));  // at the limit
  EXPECT_EQ(sErrMsg, "");
  EXPECT_TRUE(engine->CheckSubcoolingLimit(false, 40, 30, 35, 3, 0.5, lngErr, sErrMsg));
  EXPECT_EQ(sErrMsg, "W0039_3.00_2.50_0/");
}

TEST_F(CondMethods, BrineCapacityFigures) {
  CondFluidProperties brine;
  engine->InitTubeSideProperties(brine);
  EXPECT_EQ(brine.RhoLiq, vb::NotAvailableDbl);
  EXPECT_EQ(brine.Tfreeze, vb::NotAvailableDbl);
  // GetBrineCapacityRate has no argument for the fluid code and takes it from this field, whereas
  // GetQCmax is also given the code directly.
  brine.RefCode = 1;
  const double c = engine->GetBrineCapacityRate(2, 0.002, 30, brine);
  // Density times specific heat times volume flow at 30 degC: 994 x 4240 x 0.002 = 8429.12 W/K.
  EXPECT_NEAR(c, CondModelFluid::BrineRho(30) * 4240 * 0.002, 1e-6);
  // Counter-current: the brine can warm up to the dew temperature from the subcooling-zone boundary.
  EXPECT_NEAR(engine->GetQCmax(true, 0.002, 30, 40, 31, 28, 30, 1, brine, lngErr, sErrMsg), c * 9, 1e-6);
  // With the flag false the usable rise is 33 - 28 = 5 K; the 40 and 31 that set the 9 K above
  // play no part.
  EXPECT_NEAR(engine->GetQCmax(false, 0.002, 33, 40, 31, 28, 30, 1, brine, lngErr, sErrMsg), c * 5, 1e-6);
  // A user fluid takes density and specific heat from the structure, 1100 x 3500 x 0.002 = 7700
  // W/K, and must not ask the component at all, which the unchanged call count confirms.
  brine.RefCode = kUserFluidCode;
  brine.RhoLiq = 1100;
  brine.CpLiq = 3500;
  const size_t before = fluid->calls.size();
  EXPECT_NEAR(engine->GetBrineCapacityRate(2, 0.002, 30, brine), 7700, 1e-9);
  EXPECT_NEAR(engine->GetQCmax(true, 0.002, 30, 40, 31, 28, 30, kUserFluidCode, brine, lngErr, sErrMsg), 7700 * 9, 1e-9);
  EXPECT_EQ(fluid->calls.size(), before);
}

TEST_F(CondMethods, BrinePropertiesIntoTheOutputArray) {
  namespace O = CondRatingOut;
  com::Array<vb::Single> out(0, 201);
  // Filled with not available first, so that a slot the method leaves alone can be told from one
  // it wrote.
  for (vb::Single& v : out.Elements()) v = NA;
  // The two mean temperatures are inputs read from the output array, so they must be set before
  // the call: rate properties are taken at 30, match properties at 40.
  out(O::wTmean) = 30;
  out(O::wTmeanMatch) = 40;
  CondFluidProperties brine;
  engine->AssignPhysPropBrine(1, brine, out, true, lngErr, sErrMsg);
  EXPECT_FLOAT_EQ(out(O::wDensity), 994);
  EXPECT_FLOAT_EQ(out(O::wCp), 4240);
  EXPECT_FLOAT_EQ(out(O::wViscosity), 0.001f);
  EXPECT_FLOAT_EQ(out(O::wTfreeze), 0);
  EXPECT_EQ(out(O::wCpMatch), NA);  // rate only
  engine->AssignPhysPropBrine(1, brine, out, false, lngErr, sErrMsg);
  EXPECT_FLOAT_EQ(out(O::wDensityMatch), 992);
  EXPECT_FLOAT_EQ(out(O::wCpMatch), 4260);

  brine.CpLiq = 3500;
  brine.LambdaLiq = 0.5;
  brine.RhoLiq = 1100;
  brine.MuLiq = 0.002;
  brine.Tfreeze = -1000;
  // The user's values go unchanged into both the rate and the match slots, whatever the mean
  // temperatures are.
  engine->AssignPhysPropBrine(kUserFluidCode, brine, out, false, lngErr, sErrMsg);
  EXPECT_FLOAT_EQ(out(O::wCp), 3500);
  EXPECT_FLOAT_EQ(out(O::wTfreeze), -1000);
  EXPECT_FLOAT_EQ(out(O::wViscosityMatch), 0.002f);
  EXPECT_FLOAT_EQ(out(O::wConductivityMatch), 0.5f);
}

}  // namespace
