// Saturation values of the refrigerant as the evaporator form asks for them by name: dew pressure
// and its inverse, the quality after the expansion valve, the mean refrigerant temperature and the
// bubble temperature of the liquid line.
#include <gtest/gtest.h>

#include "engine_common/ST_mERROR.h"

#include <cmath>

#include "EvapTestSupport.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/format.h"

namespace {

using namespace morvi_test;
using C = st::PhysPropCode;

class Saturation : public EngineTest {
 protected:
  vb::Single TPref(vb::Single t, vb::Single p, vb::Single x, vb::Single value = NA) {
    com::Call(*engine, "CalculateTPref", t, p, x, value, lngErr, sErrMsg);
    return value;
  }
  vb::Single InletQuality(vb::Single tdew, vb::Single tc, vb::Single dtsubc, vb::Single poly, vb::Long code) {
    vb::Single xi = -99;
    com::Call(*engine, "CalculateInletQuality", tdew, tc, dtsubc, poly, code, xi, lngErr, sErrMsg);
    return xi;
  }
  struct Mean {
    vb::Single tmean, tx;
  };
  Mean MeanEvap(vb::Single tdew, vb::Single tc, vb::Single dtsubc, vb::Single poly, vb::Long code) {
    Mean m{-99, -99};
    bool evap = true;
    com::Call(*engine, "CalculateMeanRefTemperature", evap, tdew, m.tmean, m.tx, poly, code, lngErr, sErrMsg, tc,
              dtsubc);
    return m;
  }
  Mean MeanCond(vb::Single tdew, vb::Single poly, vb::Long code) {
    Mean m{-99, -99};
    bool evap = false;
    com::Call(*engine, "CalculateMeanRefTemperature", evap, tdew, m.tmean, m.tx, poly, code, lngErr, sErrMsg);
    return m;
  }
  // A property of the selected refrigerant straight from the component.
  static double Ref(C code, double t, double p, double state) {
    return st::GetPhysProp(st::MorviGlobals(), code, t, p, state, kRefSide);
  }
};

TEST_F(Saturation, DewPressureOfR134aAndItsInverse) {
  UseComponent(kR134a);
  const vb::Single p = TPref(0, NA, 1);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(p, 293e3, 3e3);  // R134a at 0 degC: 292.8 kPa
  const vb::Single t = TPref(NA, p, 1);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(t, 0, 0.01);
  // Warmer, higher pressure.
  EXPECT_GT(TPref(10, NA, 1), p);
}

// Which look-up runs for which arguments, and the critical-point test, on a stand-in whose saturation
// line runs on past its critical point (the real component refuses such states).
TEST_F(Saturation, TPrefArgumentsAndCriticalPoint) {
  constexpr double kPcrit = 4e6, kTcrit = 100;
  double satP = 0, satT = 0;  // what the stand-in answers for the saturation look-ups
  UseStandIn([&](C code, vb::Single, vb::Single, vb::Single, vb::Integer) -> double {
    switch (code) {
      case C::SatPressure: return satP;
      case C::SatTemperature: return satT;
      case C::CriticalPressure: return kPcrit;
      case C::CriticalTemperature: return kTcrit;
      default: vb::Raise(static_cast<int32_t>(0x800403FCu));  // invalid property
    }
  });
  struct Case {
    const char* name;
    vb::Single t, p, valueIn;
    double satP, satT;
    vb::Single expected;
    std::vector<vb::Long> codes;  // the look-ups made, in order
  };
  const Case cases[] = {
      {"pressure of a temperature", 20, NA, NA, 2e6, 0, 2e6f, {0, 17}},
      {"pressure beyond the critical one", 120, NA, NA, 5e6, 0, NA, {0, 17}},
      {"temperature of a pressure", NA, 2e6, NA, 0, 60, 60, {1, 18}},
      {"temperature beyond the critical one", NA, 5e6, NA, 0, 110, NA, {1, 18}},
      {"0.00004 K above critical rounds to it", NA, 4e6, NA, 0, 100.00004, 100.00004f, {1, 18}},
      {"-4E34 is a pressure", NA, -4e34f, NA, 0, 7, 7, {1, 18}},
      {"-5E34 itself is a value", NA, -5e34f, NA, 0, 8, 8, {1, 18}},
      {"below -5E34 is not given", -6e34f, -5.1e34f, NA, 9, 0, 9, {0, 17}},
      {"neither given: the pressure branch", NA, NA, NA, 3e5, 0, 3e5f, {0, 17}},
      {"both given: the value passed back", 20, 2e6, -3, 0, 0, -3, {}},
      {"both given: a value rounding to 0 kept", 20, 2e6, 0.00004f, 0, 0, 0.00004f, {}},
      {"both given: a positive value is no value", 20, 2e6, 5, 0, 0, NA, {}},
  };
  for (const Case& c : cases) {
    satP = c.satP;
    satT = c.satT;
    standIn->calls.clear();
    EXPECT_EQ(TPref(c.t, c.p, 1, c.valueIn), c.expected) << c.name;
    EXPECT_EQ(lngErr, 0) << c.name;
    std::vector<vb::Long> codes;
    for (const auto& call : standIn->calls) {
      codes.push_back(call.code);
      EXPECT_EQ(call.side, kRefSide) << c.name;
      EXPECT_EQ(call.state, 1) << c.name;  // the quality passed on
    }
    EXPECT_EQ(codes, c.codes) << c.name;
  }
  // A failing look-up is reported under the method's name.
  sErrMsg = "W0001_1_1_18/";
  satP = 0;
  UseStandIn([](C, vb::Single, vb::Single, vb::Single, vb::Integer) -> double {
    vb::Raise(static_cast<int32_t>(0x800403FCu), "invalid property");
  });
  EXPECT_EQ(TPref(20, NA, 1, 5), 5);
  EXPECT_EQ(lngErr, 1020);
  EXPECT_EQ(sErrMsg, "[VORTAX.DLL] You try to get an invalid property!\r\nCalculateTPref");
}

TEST_F(Saturation, InletQualityClosesTheEnthalpyBalanceOfTheValve) {
  UseComponent(kR134a);
  const vb::Single xi = InletQuality(0, 40, 3, 0, kR134a);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(xi, 0.26, 0.02);  // liquid at 37 degC flashed to 0 degC
  // Isenthalpic expansion: the mix at the dew pressure holds the enthalpy of the liquid before it.
  const double pdew = vb::CSng(Ref(C::SatPressure, 0, vb::NotAvailableDbl, 1));
  const double pc = vb::CSng(Ref(C::SatPressure, 40, vb::NotAvailableDbl, 0));
  const double hIn = Ref(C::EnthalpyLiq, 37, pc, 0);
  const double hL = Ref(C::EnthalpyLiq, vb::NotAvailableDbl, pdew, 0);
  const double hV = Ref(C::EnthalpyVap, vb::NotAvailableDbl, pdew, 1);
  EXPECT_NEAR(xi * hV + (1 - xi) * hL, hIn, 1e-3 * hIn);

  // Warmer liquid brings more flash gas; a liquid colder than saturated at the dew pressure gives a
  // negative quality, returned as it is.
  vb::Single previous = -1;
  for (vb::Single tc : {20.0f, 30.0f, 40.0f, 50.0f}) {
    const vb::Single x = InletQuality(0, tc, 0, 0, kR134a);
    EXPECT_GT(x, previous) << tc;
    previous = x;
  }
  const vb::Single cold = InletQuality(0, 0, 5, 0, kR134a);
  EXPECT_EQ(lngErr, 0);
  EXPECT_LT(cold, 0);
  EXPECT_GT(cold, -0.1);
}

TEST_F(Saturation, MeanTemperatureOfEvaporatorAndCondenser) {
  // R134a condenses and evaporates at one temperature.
  UseComponent(kR134a);
  Mean cond = MeanCond(40, 0, kR134a);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(cond.tx, 40, 0.02);
  EXPECT_NEAR(cond.tmean, 40, 0.02);
  Mean evap = MeanEvap(0, 40, 3, 0, kR134a);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(evap.tx, 0, 0.02);
  EXPECT_NEAR(evap.tmean, 0, 0.02);

  // R407C glides: condensation ends several K below the dew temperature, evaporation starts between
  // the bubble and the dew temperature.
  UseComponent(kR407C);
  cond = MeanCond(40, 0, kR407C);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(40 - cond.tx, 3);
  EXPECT_LT(40 - cond.tx, 8);
  EXPECT_FLOAT_EQ(cond.tmean, (40 + cond.tx) / 2);
  const vb::Single pdew = vb::CSng(Ref(C::SatPressure, 0, vb::NotAvailableDbl, 1));
  const double tbub = Ref(C::SatTemperature, vb::NotAvailableDbl, pdew, 0);
  evap = MeanEvap(0, 40, 3, 0, kR407C);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_LT(evap.tx, -0.5);
  EXPECT_GT(evap.tx, tbub);
  EXPECT_FLOAT_EQ(evap.tmean, evap.tx / 2);
}

// The option "use polynomials" (Poly above 0) for the refrigerants that had fits of their own answers
// with the same values as the property component.
TEST_F(Saturation, PolynomialOptionGivesTheComponentsValues) {
  for (vb::Long code : {kR134a, kR407C, kR410A}) {
    UseComponent(code);
    SCOPED_TRACE(code);
    const Mean cond0 = MeanCond(40, 0, code), cond1 = MeanCond(40, 1, code);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_EQ(cond0.tx, cond1.tx);
    EXPECT_EQ(cond0.tmean, cond1.tmean);
    const Mean evap0 = MeanEvap(-5, 40, 3, 0, code), evap1 = MeanEvap(-5, 40, 3, 1, code);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_EQ(evap0.tx, evap1.tx);
    EXPECT_EQ(evap0.tmean, evap1.tmean);
    EXPECT_EQ(InletQuality(-5, 40, 3, 0, code), InletQuality(-5, 40, 3, 1, code));
    EXPECT_EQ(lngErr, 0);
  }
}

TEST_F(Saturation, EvaporatorCaseWithoutTheLiquidLineIsAnError) {
  UseComponent(kR134a);
  Mean m{-99, -99};
  bool evap = true;
  vb::Single tdew = 0, poly = 0;
  vb::Long code = kR134a;
  com::Call(*engine, "CalculateMeanRefTemperature", evap, tdew, m.tmean, m.tx, poly, code, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 449);
  EXPECT_NE(sErrMsg.find("\r\nCalculateMeanRefTemperature"), std::string::npos) << sErrMsg;
  EXPECT_EQ(m.tx, -99);  // outputs untouched
  EXPECT_EQ(m.tmean, -99);
}

TEST_F(Saturation, BubbleTemperatureAndSubcoolingOfTheLiquidLine) {
  UseComponent(kR407C);
  const vb::Single pc = TPref(40, NA, 0);  // bubble pressure of 40 degC
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  vb::Single poly = 0, tcbub = 0, dtsubc = 0;
  vb::Long code = kR407C;
  for (vb::Single tliq : {35.0f, 42.0f}) {
    com::Call(*engine, "CalculateTCbub", pc, tliq, poly, code, tcbub, dtsubc, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_NEAR(tcbub, 40, 0.02);
    EXPECT_FLOAT_EQ(dtsubc, tcbub - tliq);  // negative for a liquid above its bubble temperature
  }
}

// R448A and R515B end their saturation lines with their tables (72 and 107 degC), short of their
// estimated critical points. A pressure beyond a line's last pressure, just beyond or far beyond, has
// no saturation temperature: the saturation method and the bubble temperature of a liquid line name
// it with W5831 and that line's last pressure, and give no value.
TEST_F(Saturation, APressureBeyondABlendsTableIsNamedWithTheLinesLastPressure) {
  struct Blend {
    vb::Long code;
    vb::Single tEnd;
  };
  for (const Blend& b : {Blend{5131, 72}, Blend{5127, 107}}) {
    SCOPED_TRACE(b.code);
    UseComponent(b.code);
    for (vb::Single x : {1.0f, 0.0f}) {
      const vb::Single pEnd = TPref(b.tEnd, NA, x);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      const std::string limit = "_" + st::Figure(Ref(C::SatPressure, b.tEnd, NA, x)) + "_17/";
      for (const vb::Single p : {pEnd * 1.0001f, pEnd * 3}) {
        EXPECT_EQ(TPref(NA, p, x, 7), 7) << p;
        EXPECT_EQ(lngErr, 500000);
        EXPECT_EQ(sErrMsg, "W5831_" + st::Figure(p) + limit);
        if (x == 0 && p < Ref(C::CriticalPressure, NA, NA, NA)) {
          vb::Single poly = 0, tliq = 30, tcbub = 7, dtsubc = 7;
          vb::Long code = b.code;
          vb::Single pc = p;
          com::Call(*engine, "CalculateTCbub", pc, tliq, poly, code, tcbub, dtsubc, lngErr, sErrMsg);
          EXPECT_EQ(lngErr, 500000);
          EXPECT_EQ(sErrMsg, "W5831_" + st::Figure(p) + limit);
          EXPECT_EQ(tcbub, 7);
        }
      }
      EXPECT_NEAR(TPref(NA, pEnd * 0.9999f, x), b.tEnd, 0.01);
      EXPECT_EQ(lngErr, 0) << sErrMsg;
    }
  }
}

}  // namespace
