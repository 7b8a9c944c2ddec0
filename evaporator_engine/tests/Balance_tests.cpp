// The heat balances by name: the secondary fluid closes Q = rho cp V |dT| with its properties at the
// mean temperature, cooled in an evaporator and heated in a condenser; the refrigerant condensing
// fully carries Q = m (hV - hL).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EvapTestSupport.h"
#include "ReportedBalance.h"
#include "engine_common/ST_mPhysProp.h"

namespace {

using namespace morvi_test;
using C = st::PhysPropCode;

// The four parts of a warning-list entry "Code_Value_Limit_Quantity/".
std::vector<std::string> EntryParts(const std::string& entry) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = entry.find('_', start)) != std::string::npos; start = at + 1)
    parts.push_back(entry.substr(start, at - start));
  parts.push_back(entry.substr(start));
  return parts;
}

class Balance : public EngineTest {
 protected:
  double Brine(vb::Integer iCase, vb::Long code, vb::Single ti, vb::Single tu, vb::Single mv, vb::Single q, bool evap) {
    vb::Integer side = kBrineSide;
    return com::Call(*engine, "BalanceBrineSide", iCase, ro, cp, code, ti, tu, mv, q, side, evap, lngErr, sErrMsg)
        .ToDouble();
  }
  static double BrineProp(C code, double t) {
    return st::GetPhysProp(st::MorviGlobals(), code, t, vb::NotAvailableDbl, 0, kBrineSide);
  }
  vb::Single ro = 0, cp = 0;
};

// The values of a fluid whose properties the user gives (code 9999): no property look-up at all.
TEST_F(Balance, UserFluidCases) {
  UseStandIn([](C, vb::Single, vb::Single, vb::Single, vb::Integer) -> double {
    ADD_FAILURE() << "no look-up expected";
    return 0;
  });
  struct Case {
    const char* name;
    vb::Integer iCase;
    vb::Single ti, tu, mv, q;
    bool evap;
    double expected;
  };
  const Case cases[] = {
      {"inlet of a cooled fluid", 1, NA, 7, 0.5f, 1e7f, true, 12},
      {"inlet of a heated fluid", 1, NA, 7, 0.5f, 1e7f, false, 2},
      {"outlet of a cooled fluid", 2, 12, NA, 0.5f, 1e7f, true, 7},
      {"outlet of a heated fluid", 2, 2, NA, 0.5f, 1e7f, false, 7},
      {"volume flow", 3, 12, 7, NA, 1e7f, true, 0.5},
      {"volume flow, temperatures exchanged", 3, 7, 12, NA, 1e7f, true, 0.5},
      {"duty", 4, 12, 7, 0.5f, NA, true, 1e7},
      {"duty, temperatures exchanged", 4, 7, 12, 0.5f, NA, false, 1e7},
      {"no quantity sought (0)", 0, 12, 7, 0.5f, 1e7f, true, 0},
      {"no quantity sought (5)", 5, 12, 7, 0.5f, 1e7f, true, 0},
  };
  for (const Case& c : cases) {
    ro = 1000;
    cp = 4000;
    sErrMsg = "W0001_1_1_18/";
    EXPECT_DOUBLE_EQ(Brine(c.iCase, 9999, c.ti, c.tu, c.mv, c.q, c.evap), c.expected) << c.name;
    EXPECT_EQ(lngErr, 0) << c.name;
    EXPECT_EQ(sErrMsg, "W0001_1_1_18/") << c.name;
    EXPECT_EQ(ro, 1000) << c.name;  // the caller's properties stay
    EXPECT_EQ(cp, 4000) << c.name;
  }
}

// Water and 30 % ethylene glycol from the property component: every case closes the balance with
// the properties at the final mean temperature, and cases 3 and 4 invert each other.
class BrineFluid : public Balance, public ::testing::WithParamInterface<std::pair<vb::Long, vb::Single>> {};

TEST_P(BrineFluid, EachCaseClosesTheBalanceAtTheMeanTemperature) {
  const auto [code, conc] = GetParam();
  UseComponent(kR134a, code, conc);
  const vb::Single q = 200e3f, mv = 0.01f;  // 200 kW on 10 l/s: about 5 K
  for (bool evap : {true, false}) {
    SCOPED_TRACE(evap ? "cooled" : "heated");
    // Outlet from the inlet.
    const vb::Single ti = 12;
    const vb::Single tu = vb::CSng(Brine(2, code, ti, NA, mv, q, evap));
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    if (evap) EXPECT_LT(tu, ti);
    else EXPECT_GT(tu, ti);
    const double tm = (ti + tu) / 2;
    const double rho = BrineProp(C::DensityLiq, tm), c = BrineProp(C::CpLiq, tm);
    EXPECT_NEAR(rho * c * mv * std::abs(tu - ti), q, 5e-3 * q);
    // The properties returned are those of the last pass, within the iteration's 0.1 K.
    EXPECT_NEAR(cp, c, 1e-3 * c);

    // Inlet from the outlet gives the inlet back.
    EXPECT_NEAR(Brine(1, code, NA, tu, mv, q, evap), ti, 0.02);
    ASSERT_EQ(lngErr, 0) << sErrMsg;

    // Flow and duty: positive either way, and each the inverse of the other.
    const double flow = Brine(3, code, ti, tu, NA, q, evap);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_NEAR(flow, mv, 5e-3 * mv);
    const double duty = Brine(4, code, ti, tu, vb::CSng(flow), NA, evap);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_NEAR(duty, q, 1e-5 * q);
    EXPECT_NEAR(rho * c * flow * std::abs(tu - ti), q, 5e-3 * q);
  }
  // More flow, smaller temperature change.
  const double small = 12 - Brine(2, code, 12, NA, 2 * mv, q, true);
  const double large = 12 - Brine(2, code, 12, NA, mv, q, true);
  EXPECT_NEAR(small, large / 2, 0.02 * large);
}

// A balance of entered values whose end temperature leaves the temperatures at which the component
// holds the fluid (a duty far too large for its flow) is blocked with the balance's own check: W5837
// cooled below the lowest, W5836 heated above the highest, quoting the end temperature the balance
// gives (with the properties at the known end when the iteration cannot go on) and the data's edge,
// which the component holds and 0.02 K beyond which it does not. A duty beyond the Single range is
// W5838.
TEST_P(BrineFluid, ABalanceBeyondThePropertyDataIsBlockedWithTheEdgeOfTheData) {
  const auto [code, conc] = GetParam();
  UseComponent(kR134a, code, conc);
  const auto holds = [](double t) {
    try {
      BrineProp(C::DensityLiq, t);
      return true;
    } catch (const vb::Error&) {
      return false;
    }
  };
  const vb::Single ti = 12;
  const double rho = BrineProp(C::DensityLiq, ti), c = BrineProp(C::CpLiq, ti);
  struct Case {
    const char* name;
    vb::Integer iCase;
    vb::Single mv, q;
    bool evap;
  };
  const Case cases[] = {
      {"outlet, tiny flow, cooled", 2, 1e-6f, 200e3f, true},
      {"outlet, huge duty, cooled", 2, 0.01f, 1e12f, true},
      {"outlet, tiny flow, heated", 2, 1e-6f, 200e3f, false},
      {"outlet, huge duty, heated", 2, 0.01f, 1e12f, false},
      {"inlet, tiny flow, heated", 1, 1e-6f, 200e3f, false},
      {"inlet, tiny flow, cooled", 1, 1e-6f, 200e3f, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const bool inlet = k.iCase == 1;
    EXPECT_EQ(Brine(k.iCase, code, inlet ? NA : ti, inlet ? ti : NA, k.mv, k.q, k.evap), 0);
    ASSERT_EQ(lngErr, 500000) << sErrMsg;
    // The fluid leaves the data on the side its balance moves it to.
    const bool above = k.evap == inlet;
    const std::vector<std::string> entry = EntryParts(sErrMsg);
    ASSERT_EQ(entry.size(), 4u) << sErrMsg;
    EXPECT_EQ(entry[0], above ? "W5836" : "W5837");
    EXPECT_EQ(entry[3], "1/");
    const double end = std::stod(entry[1]), edge = std::stod(entry[2]);
    EXPECT_NEAR(std::abs(end - ti), k.q / (k.mv * rho * c), 1e-5 * std::abs(end - ti));
    EXPECT_TRUE(holds(edge));
    EXPECT_FALSE(holds(above ? edge + 0.02 : edge - 0.02));
    EXPECT_TRUE(above ? end > edge : end < edge);
  }
  // Cooled from 12 degC to about 3 K below the data's lowest temperature: the mean lies within the
  // data, the outlet does not; it is quoted as the balance settled it, closed with the properties at
  // its mean temperature.
  Brine(2, code, ti, NA, 1e-6f, 200e3f, true);
  const double lowest = std::stod(EntryParts(sErrMsg)[2]);
  const vb::Single mv = 0.01f, q = vb::CSng(mv * rho * c * (ti - (lowest - 3)));
  Brine(2, code, ti, NA, mv, q, true);
  ASSERT_EQ(lngErr, 500000) << sErrMsg;
  const std::vector<std::string> entry = EntryParts(sErrMsg);
  EXPECT_EQ(entry[0], "W5837");
  const double end = std::stod(entry[1]), tm = (ti + end) / 2;
  EXPECT_LT(end, lowest - 2);
  EXPECT_NEAR(BrineProp(C::DensityLiq, tm) * BrineProp(C::CpLiq, tm) * mv * (ti - end), q, 5e-3 * q);
  EXPECT_EQ(std::stod(entry[2]), lowest);
  // Within the data the balance stands as it is.
  EXPECT_GT(Brine(2, code, ti, NA, mv, vb::CSng(mv * rho * c * (ti - (lowest + 3))), true), lowest);
  EXPECT_EQ(lngErr, 0) << sErrMsg;
  // A flow whose duty is beyond the Single range.
  EXPECT_EQ(Brine(4, code, ti, 7, 1e36f, NA, true), 0);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg.substr(0, 6), "W5838_");
}

// The trials of an outlet search balance from one inlet again and again and keep the fluid's
// properties there: every balance with the kept record gives the outlet and the properties a
// balance without it gives, whatever the inlet, the duty or the side asked before.
TEST_P(BrineFluid, KeptInletPropertiesGiveTheBalanceOfAFreshOne) {
  const auto [code, conc] = GetParam();
  UseComponent(kR134a, code, conc);
  struct Case {
    vb::Single ti, q;
    vb::Integer side;
  };
  const Case cases[] = {
      {12, 200e3f, kBrineSide}, {12, 150e3f, kBrineSide},  // the same inlet: kept
      {14, 200e3f, kBrineSide},                            // another inlet
      {14, 200e3f, kRefSide},                              // the same inlet on the tube side's fluid
      {12, 200e3f, kBrineSide},
  };
  morvi::cSTEvapInside::KeptBrineEnd kept;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ti << " " << c.q << " " << c.side);
    for (bool evap : {true, false}) {
      const auto balance = [&](morvi::cSTEvapInside::KeptBrineEnd* with, vb::Single& r, vb::Single& k) {
        vb::Integer iCase = 2, side = c.side;
        bool cooled = evap;
        r = 0, k = 0;
        const double t = engine->BalanceBrineSide(iCase, r, k, code, c.ti, NA, 0.01f, c.q, side, cooled, lngErr,
                                                  sErrMsg, with);
        EXPECT_EQ(lngErr, 0) << sErrMsg;
        return t;
      };
      vb::Single r1, k1, r2, k2;
      const double withKept = balance(&kept, r1, k1);
      const double fresh = balance(nullptr, r2, k2);
      EXPECT_EQ(withKept, fresh);
      EXPECT_EQ(r1, r2);
      EXPECT_EQ(k1, k2);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WaterAndGlycol, BrineFluid,
                         ::testing::Values(std::pair<vb::Long, vb::Single>{kWater, 0},
                                           std::pair<vb::Long, vb::Single>{kEthyleneGlycol, 30}));

TEST_F(Balance, GlycolIsDenserAndTakesLessHeatThanWater) {
  // 30 % glycol: denser and of lower specific heat, so the same duty cools it further.
  UseComponent(kR134a, kWater);
  const double dtWater = 12 - Brine(2, kWater, 12, NA, 0.01f, 200e3f, true);
  const vb::Single roWater = ro, cpWater = cp;
  UseComponent(kR134a, kEthyleneGlycol, 30);
  const double dtGlycol = 12 - Brine(2, kEthyleneGlycol, 12, NA, 0.01f, 200e3f, true);
  EXPECT_GT(ro, roWater);
  EXPECT_LT(cp, cpWater);
  EXPECT_GT(dtGlycol, dtWater);
}

TEST_F(Balance, FaultsComeBackAsErrors) {
  UseComponent(kR134a, kWater);
  // Equal temperatures leave no flow to find: a division by zero.
  sErrMsg = "W0001_1_1_18/";
  EXPECT_EQ(Brine(3, kWater, 10, 10, NA, 1e5f, true), 0);
  EXPECT_EQ(lngErr, 11);
  EXPECT_EQ(sErrMsg, "Division by zero\r\nBalanceBrineSide");
  // No flow: no outlet temperature.
  EXPECT_EQ(Brine(2, kWater, 10, NA, 0, 1e5f, true), 0);
  EXPECT_EQ(lngErr, 11);
}

// A specific heat that jumps at 30 degC makes the mean temperature swing across 30 degC: the pass
// limit ends the iteration with one W0032.
TEST_F(Balance, PassLimitOfTheMeanTemperatureIteration) {
  UseStandIn([](C code, vb::Single t, vb::Single, vb::Single, vb::Integer side) -> double {
    EXPECT_EQ(side, kBrineSide);
    return code == C::DensityLiq ? 1000.0 : (t < 30 ? 1000.0 : 4000.0);
  });
  const vb::Single mv = 0.001f, q = 40000;  // 40 K at cp 1000, 10 K at cp 4000
  for (int call = 0; call < 2; ++call) {
    sErrMsg = call == 0 ? "W0001_1_1_18/" : sErrMsg;
    standIn->calls.clear();
    const double tu = Brine(2, 1, 20, NA, mv, q, false);
    EXPECT_EQ(lngErr, 0);
    // 51 passes, and the end temperature asked once more: the data must hold it.
    EXPECT_EQ(standIn->calls.size(), 2u * 51 + 2);
    EXPECT_EQ(sErrMsg, "W0001_1_1_18/W0032_-1E+35_-1E+35_18/");  // once, also on the second call
    EXPECT_GT(tu, 55);  // the 51st pass ran at a mean below 30 degC
  }
  // A fluid that barely changes settles in the second pass (first pass already when dT < 0.2 K),
  // the end temperature asked after it.
  UseStandIn([](C code, vb::Single t, vb::Single, vb::Single, vb::Integer) -> double {
    return code == C::DensityLiq ? 1000.0 : 4000.0 + t;
  });
  sErrMsg.clear();
  Brine(2, 1, 20, NA, 0.01f, 200e3f, true);
  EXPECT_EQ(standIn->calls.size(), 4u + 2);
  standIn->calls.clear();
  Brine(2, 1, 20, NA, 0.01f, 4e3f, true);  // 0.1 K
  EXPECT_EQ(standIn->calls.size(), 2u + 2);
  EXPECT_EQ(sErrMsg, "");
}

TEST_F(Balance, RefrigerantMassFlowOfACondenser) {
  UseComponent(kR134a);
  vb::Single p = vb::CSng(st::GetPhysProp(st::MorviGlobals(), C::SatPressure, 40, vb::NotAvailableDbl, 1, kRefSide));
  vb::Integer iCase = 1, side = kRefSide;
  vb::Single dh = -1;
  const vb::Single q = 100e3f;
  const double m = com::Call(*engine, "BalanceCondSide", iCase, vb::Long(kR134a), p, q, vb::Single(0), side, dh,
                             lngErr, sErrMsg)
                       .ToDouble();
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double hv = st::GetPhysProp(st::MorviGlobals(), C::EnthalpyVap, vb::NotAvailableDbl, p, 1, kRefSide);
  const double hl = st::GetPhysProp(st::MorviGlobals(), C::EnthalpyLiq, vb::NotAvailableDbl, p, 0, kRefSide);
  EXPECT_NEAR(dh, hv - hl, 1);  // R134a at 40 degC: about 163 kJ/kg
  EXPECT_NEAR(dh, 163e3, 5e3);
  EXPECT_NEAR(m * dh, q, 1e-5 * q);
  // Any other case: nothing computed, the latent heat left alone.
  iCase = 2;
  dh = -1;
  EXPECT_EQ(com::Call(*engine, "BalanceCondSide", iCase, vb::Long(kR134a), p, q, vb::Single(0), side, dh, lngErr,
                      sErrMsg)
                .ToDouble(),
            0);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(dh, -1);
  // A zero latent heat is reported under the name the balance has always had.
  UseStandIn([](C, vb::Single, vb::Single, vb::Single, vb::Integer) -> double { return 2e5; });
  iCase = 1;
  com::Call(*engine, "BalanceCondSide", iCase, vb::Long(kR134a), p, q, vb::Single(0), side, dh, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 11);
  EXPECT_EQ(sErrMsg, "Division by zero\r\nBalanceRefSide");
}

}  // namespace

namespace {

// The last check of the tube-side ratings judges a block by its figures: the secondary fluid's heat
// first (against the capacity and, for block B, the fluid's heat over the entered temperatures
// against the entered duty), then the refrigerant's, each within its tolerance, then the facing
// temperatures in order; the entry quotes the two figures that disagree (a heat that is not a
// number never agrees).
TEST(ReportedBlock, StopsOnTheFirstFigureThatDisagreesAndQuotesBoth) {
  using morvi::FacingTemperatures;
  using morvi::ReportedBlockFigures;
  const std::vector<FacingTemperatures> evaporator{{-6.0, -4.0}, {-3.0, 0.0}};
  struct Case {
    const char* name;
    ReportedBlockFigures block;
    std::vector<FacingTemperatures> ends;
    const char* list;
  };
  const Case cases[] = {
      {"balanced within both tolerances", {40000, 40150, 39900, 200, 200}, evaporator, ""},
      {"the secondary fluid off by 29 %", {51833.6, 40068.1, 40068.1, 200, 200}, evaporator,
       "W5590_51833.6_40068.1_41/"},
      {"the refrigerant off by 3 %", {12374.1, 12380, 12003, 200, 200}, evaporator, "W5591_12374.1_12003_41/"},
      {"both off: the secondary fluid is quoted", {10000, 8000, 9000, 100, 100}, evaporator, "W5590_10000_8000_41/"},
      {"no number for the fluid's heat", {10000, std::nan(""), 10000, 100, 100}, evaporator,
       "W5590_10000_NaN_41/"},
      {"the start of evaporation above the outlet", {40000, 40000, 40000, 200, 200},
       {{-6.95, -7.13}, {-3.0, 0.0}}, "W5592_-6.95_-7.13_1/"},
      {"a condensing vapour colder than the outlet", {40000, 40000, 40000, 200, 200},
       {{39.5, 40.0, true}, {35.0, 30.0, true}}, "W5592_39.50_40.00_1/"},
      {"a condenser in order", {40000, 40000, 40000, 200, 200}, {{72.5, 40.0, true}, {44.5, 30.0, true}}, ""},
      // Block B, held at the entered outlet: the fluid's heat over the entered temperatures carries
      // the entered duty to its own tolerance, whichever side of the duty the capacity landed on.
      {"the entered duty carried to just within its tolerance", {40100, 40150, 40100, 450, 450, 40390, 40150, 240},
       evaporator, ""},
      {"the entered duty carried to just beyond it", {40100, 40150, 40100, 450, 450, 40391, 40150, 240}, evaporator,
       "W5590_40100_40150_41/"},
      {"the entered duty beyond it below the fluid's heat", {39900, 40150, 39900, 450, 450, 39909, 40150, 240},
       evaporator, "W5590_39900_40150_41/"},
      {"the entered duty just within it below", {39900, 40150, 39900, 450, 450, 39911, 40150, 240}, evaporator, ""},
      // (the capacity met within its tolerance, the entries not: the entries decide)
      {"a capacity near the fluid's heat for an entered duty beyond it", {40140, 40150, 40140, 450, 450, 40500, 40150, 240},
       evaporator, "W5590_40140_40150_41/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string list = morvi::ReportedBlockStop(c.block, c.ends);
    if (std::string(c.list).find("NaN") != std::string::npos) {
      EXPECT_EQ(list.rfind("W5590_10000_", 0), 0u) << list;
    } else {
      EXPECT_EQ(list, c.list);
    }
  }
}

}  // namespace
