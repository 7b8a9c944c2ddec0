// The condenser engine's refrigerant property sets and the brine freezing check against the analytic
// stand-in of the property component.
#include <gtest/gtest.h>

#include "CondModelFluid.h"
#include "ST_mUtility_cond.h"
#include "engine_common/ST_mERROR.h"
#include "vb/format.h"

namespace {

using namespace pelna;
using pelna_test::CondFixture;
using pelna_test::CondModelFluid;
constexpr double NA = vb::NotAvailableDbl;

class CondensingSet : public CondFixture {};

TEST_F(CondensingSet, StatesAreOrderedAndConsistentWithTheFluid) {
  fluid->glide = 5;
  CondFluidProperties r;
  r.RefCode = 4711;
  lngErr = 0;
  CalculateCondRPP(40, 3, 10, 3.1e6, r, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(sErrMsg, "");
  EXPECT_EQ(r.RefCode, 4711);  // the drivers' field is left alone
  EXPECT_EQ(r.Tdew, 40);
  EXPECT_NEAR(r.Pdew, CondModelFluid::DewP(40), 1e-6 * r.Pdew);
  EXPECT_EQ(r.Pout, r.Pdew);
  EXPECT_EQ(r.Psat, r.Pdew);
  // Bubble below dew by the glide; subcooled liquid below the bubble point.
  EXPECT_NEAR(r.Tdew - r.Tbub, 5, 1e-3);
  EXPECT_EQ(r.TemperatureGlide, 5);
  EXPECT_NEAR(r.Hout, CondModelFluid::Hl(r.Tbub - 3), 0.01);  // temperatures travel as Singles
  EXPECT_LT(r.Hout, r.HliqBub);
  EXPECT_LT(r.HliqBub, r.HvapDew);
  EXPECT_GT(r.Hin, r.HvapDew);  // 10 K superheat
  EXPECT_NEAR(r.Hin, CondModelFluid::Hv(50, r.Pdew), 1.0);
  EXPECT_NEAR(r.Hlv, CondModelFluid::HvSat(r.Tbub) - CondModelFluid::Hl(r.Tbub), 1e-3);
  // Liquid groups at their own temperatures; viscosities in Pa s.
  EXPECT_NEAR(r.RhoLiq, 1300 - 3 * r.Tbub, 1e-3);
  EXPECT_NEAR(r.RhoLiqOut, 1300 - 3 * (r.Tbub - 3), 1e-3);
  EXPECT_GT(r.RhoLiqOut, r.RhoLiq);  // colder liquid is denser
  EXPECT_NEAR(r.CpLiqOut, 1400 + r.Tbub - 3, 1e-3);
  EXPECT_NEAR(r.LambdaLiqOut, 0.09 - 0.0002 * (r.Tbub - 3), 1e-9);
  EXPECT_NEAR(r.MuLiq, (0.25 - 0.001 * r.Tbub) / 1000, 1e-9);
  EXPECT_NEAR(r.MuVapIn, 0.012 / 1000, 1e-12);
  EXPECT_NEAR(r.CpVapIn, 950, 1e-3);
  EXPECT_NEAR(r.CpVap, 900 + 40, 1e-3);
  EXPECT_EQ(r.Sigma, 0.011);
  EXPECT_EQ(r.MolarMass, 102.03);
  EXPECT_EQ(r.CriticalPressure, 4.06e6);
  EXPECT_EQ(r.Code18Value, 101.0);
  EXPECT_EQ(r.Tfreeze, -103.3);
  EXPECT_GT(CondModelFluid::DewT(3.1e6), 101);
  EXPECT_EQ(r.TdewPmax, 101);  // capped at the fluid's limit temperature
  // Thirty calls, all on the refrigerant side, the first at the maximum pressure.
  ASSERT_EQ(fluid->calls.size(), 30u);
  for (const auto& c : fluid->calls) EXPECT_EQ(c.side, 1);
  EXPECT_EQ(fluid->calls[0].code, 1);
  EXPECT_FLOAT_EQ(fluid->calls[0].p, 3.1e6f);
  EXPECT_EQ(fluid->calls[0].state, 1);
}

// A pass of the dew search takes the set of its own dew temperature with the fluid's constants and
// its dew temperature at the maximum pressure from the set of the rating's entered one, and leaves
// out the inlet vapour's transport properties: every other field is the full set's at that dew
// temperature, to the bit, for two thirds of its calls (a pure fluid and a blend, dew temperatures
// below, at and above the entered one and at the maximum pressure's limit); above that limit it
// blocks as the full set does (W5830 with the limit).
TEST_F(CondensingSet, APassSetIsTheFullSetOfItsDewTemperatureButTheInletVapour) {
  const double tAtPmax = CondModelFluid::DewT(vb::CSng(2e6));
  for (const double glide : {0.0, 5.0}) {
    fluid->glide = glide;
    CondFluidProperties entered;
    lngErr = 0;
    CalculateCondRPP(40, 3, 10, 2e6, entered, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    for (const double tdew : {25.0, 40.0, 47.5, tAtPmax}) {
      SCOPED_TRACE(std::to_string(glide) + " K glide at " + std::to_string(tdew));
      CondFluidProperties full, pass;
      CalculateCondRPP(tdew, 3, 10, 2e6, full, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      fluid->calls.clear();
      CalculateCondPassRPP(tdew, 3, 10, entered, pass, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_EQ(fluid->calls.size(), 21u);
      for (const double* f : {&pass.RhoVapIn, &pass.MuVapIn, &pass.CpVapIn, &pass.LambdaVapIn}) EXPECT_EQ(*f, NA);
      const double CondFluidProperties::*fields[] = {
          &CondFluidProperties::TemperatureGlide, &CondFluidProperties::Tfreeze, &CondFluidProperties::MolarMass,
          &CondFluidProperties::CriticalPressure, &CondFluidProperties::Code18Value, &CondFluidProperties::Tdew,
          &CondFluidProperties::Tbub, &CondFluidProperties::Pdew, &CondFluidProperties::Pout,
          &CondFluidProperties::Psat, &CondFluidProperties::Hin, &CondFluidProperties::HvapDew,
          &CondFluidProperties::HliqBub, &CondFluidProperties::Hout, &CondFluidProperties::TdewPmax,
          &CondFluidProperties::RhoVap, &CondFluidProperties::MuVap, &CondFluidProperties::CpVap,
          &CondFluidProperties::LambdaVap, &CondFluidProperties::Hlv, &CondFluidProperties::RhoLiq,
          &CondFluidProperties::MuLiq, &CondFluidProperties::LambdaLiq, &CondFluidProperties::CpLiq,
          &CondFluidProperties::Sigma, &CondFluidProperties::RhoLiqOut, &CondFluidProperties::MuLiqOut,
          &CondFluidProperties::CpLiqOut, &CondFluidProperties::LambdaLiqOut};
      for (const auto field : fields) EXPECT_EQ(pass.*field, full.*field);
    }
    CondFluidProperties beyond;
    sErrMsg.clear();
    CalculateCondPassRPP(tAtPmax + 0.01, 3, 10, entered, beyond, lngErr, sErrMsg);
    EXPECT_EQ(lngErr, 500000);
    EXPECT_EQ(sErrMsg, "W5830_" + st::Figure(tAtPmax + 0.01) + "_" + st::Figure(tAtPmax) + "_1/");
  }
}

TEST_F(CondensingSet, MaximumPressureLimitsTheDewTemperature) {
  CondFluidProperties r;
  const double tAtPmax = CondModelFluid::DewT(vb::CSng(2e6));
  struct Case {
    double tdew;
    double tLimit;
    const char* expected;
  };
  const Case cases[] = {
      {tAtPmax, 101, ""},                              // at the dew temperature of the maximum pressure
      {tAtPmax + 0.00004, 101, ""},                    // rounds to 0 at four decimals
      {tAtPmax + 0.01, 101, "W5830_"},                 // above: the limit is the maximum pressure's dew
      {tAtPmax - 1, tAtPmax - 3, "W5830_"},            // the limit temperature caps the dew temperature
      {120, 101, "W5830_"},                            // far above: the same limit named
  };
  for (const Case& c : cases) {
    fluid->tLimit = c.tLimit;
    fluid->calls.clear();
    lngErr = 0;
    sErrMsg = "W0001_1_1_18/";
    CalculateCondRPP(c.tdew, 3, 5, 2e6, r, lngErr, sErrMsg);
    if (*c.expected == 0) {
      EXPECT_EQ(lngErr, 0) << c.tdew;
      EXPECT_EQ(sErrMsg, "W0001_1_1_18/");
      EXPECT_EQ(fluid->calls.size(), 30u);
    } else {
      EXPECT_EQ(lngErr, 500000) << c.tdew;
      // The message names the limit the dew temperature exceeds.
      EXPECT_EQ(sErrMsg, "W5830_" + st::Figure(c.tdew) + "_" +
                             st::Figure(std::min(tAtPmax, c.tLimit)) + "_1/");
      EXPECT_EQ(r.TdewPmax, std::min(tAtPmax, c.tLimit));
      if (c.tdew < c.tLimit) {
        EXPECT_EQ(fluid->calls.size(), 7u);  // the set ends after the constants
      }
    }
  }
}

// A blend whose saturated table ends below its (pseudo-)critical temperature: the component
// refuses its dew pressure above the table's last temperature (72 degC here) and gives that
// temperature as the dew temperature of a maximum pressure beyond the table. A dew temperature
// above it (and below the critical one) is the condenser's own W5830 quoting that limit, not the
// component's refusal; below it the set is made; a maximum pressure within the table limits as
// before.
TEST_F(CondensingSet, ADewTemperatureAboveTheBlendsTableIsTheCondensersOwnCheck) {
  fluid->tLimit = 84.1;
  fluid->tSatMax = 72;
  const double pBeyond = CondModelFluid::DewP(80), pWithin = CondModelFluid::DewP(65);
  struct Case {
    double tdew, pmax, limit;
  };
  // Above the critical temperature that is the limit named, as for a pure fluid.
  const Case cases[] = {{73, pBeyond, 72}, {84, pBeyond, 72}, {90, pBeyond, 84.1}, {70, pWithin, 65}, {73, pWithin, 65}};
  for (const Case& c : cases) {
    CondFluidProperties r;
    lngErr = 0;
    sErrMsg = "";
    ASSERT_NO_THROW(CalculateCondRPP(c.tdew, 3, 5, c.pmax, r, lngErr, sErrMsg)) << c.tdew;
    EXPECT_EQ(lngErr, 500000) << c.tdew;
    EXPECT_EQ(sErrMsg, "W5830_" + vb::Format(c.tdew, "0.00") + "_" + vb::Format(c.limit, "0.00") + "_1/") << c.tdew;
  }
  CondFluidProperties r;
  lngErr = 0;
  sErrMsg = "";
  CalculateCondRPP(71, 3, 5, pBeyond, r, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(r.TdewPmax, 72);
  EXPECT_NEAR(r.Pdew, CondModelFluid::DewP(71), 1e-6 * r.Pdew);
}

TEST_F(CondensingSet, InletBelowSaturationIsRaised) {
  // An inlet colder than the dew point (here a negative superheat) gives an enthalpy below saturation,
  // which the set replaces by 1.2 times the saturated-vapour enthalpy.
  fluid->glide = 0;
  CondFluidProperties r;
  lngErr = 0;
  CalculateCondRPP(40, 0, -20, 3e6, r, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0);
  EXPECT_DOUBLE_EQ(r.Hin, 1.2 * r.HvapDew);
}

TEST_F(CondensingSet, ComponentErrorPassesToTheCaller) {
  fluid->raiseOnCall = 12;
  CondFluidProperties r;
  EXPECT_THROW(CalculateCondRPP(40, 3, 5, 3e6, r, lngErr, sErrMsg), vb::Error);
  EXPECT_NEAR(r.Pdew, CondModelFluid::DewP(40), 1);  // what was written before stays
}

TEST_F(CondensingSet, DesuperheaterSet) {
  CondFluidProperties r;
  r.Tbub = 123;  // not part of this set
  lngErr = 7;
  sErrMsg = "kept";
  const double pin = 1.5e6, pout = 1.45e6;
  CalculateDesupRPP(90, 60, pin, pout, 3e6, r, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 7);
  EXPECT_EQ(sErrMsg, "kept");
  EXPECT_EQ(r.Tbub, 123);
  EXPECT_NEAR(r.Tdew, CondModelFluid::DewT(pin), 1e-3);
  EXPECT_EQ(r.Pdew, pin);
  EXPECT_EQ(r.Pout, pout);
  EXPECT_NEAR(r.Hin, CondModelFluid::Hv(90, pin), 1.0);
  EXPECT_NEAR(r.Hout, CondModelFluid::Hv(60, pout), 1.0);
  EXPECT_DOUBLE_EQ(r.Hlv, r.Hin - r.Hout);
  EXPECT_GT(r.Hlv, 0);  // the vapour gives up heat
  EXPECT_NEAR(r.CpVapIn, 990, 1e-3);
  EXPECT_NEAR(r.CpVap, 960, 1e-3);
  EXPECT_EQ(fluid->calls.size(), 18u);
}

// The NTU desuperheater's passes ask the set again at each outlet they assume; the inlet vapour's
// states are those of its first set. Every field is the whole set's at that outlet, to the bit, for
// 5 of its 18 calls; an inlet below the dew point (its enthalpy raised after the latent heat was
// formed) is made whole again, and keeps the uncorrected difference.
TEST_F(CondensingSet, ADesuperheaterOutletSetIsTheWholeSetOfItsOutlet) {
  const double pin = 1.5e6, tdew = CondModelFluid::DewT(pin);
  struct Case {
    double tin, tout, pout;
    size_t calls;
  };
  const Case cases[] = {{90, 60, 1.45e6, 5}, {90, 75, 1.5e6, 5}, {tdew - 10, tdew - 20, 1.5e6, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tin) + " -> " + std::to_string(c.tout));
    CondFluidProperties first, whole, outlet;
    CalculateDesupRPP(c.tin, c.tin - 1, pin, pin, 3e6, first, lngErr, sErrMsg);
    CalculateDesupRPP(c.tin, c.tout, pin, c.pout, 3e6, whole, lngErr, sErrMsg);
    fluid->calls.clear();
    CalculateDesupOutletRPP(c.tin, c.tout, pin, c.pout, 3e6, first, outlet, lngErr, sErrMsg);
    EXPECT_EQ(fluid->calls.size(), c.calls);
    const double CondFluidProperties::*fields[] = {
        &CondFluidProperties::TemperatureGlide, &CondFluidProperties::Tfreeze, &CondFluidProperties::MolarMass,
        &CondFluidProperties::CriticalPressure, &CondFluidProperties::Code18Value, &CondFluidProperties::Tdew,
        &CondFluidProperties::Pdew, &CondFluidProperties::Pout, &CondFluidProperties::Hin,
        &CondFluidProperties::HvapDew, &CondFluidProperties::Hout, &CondFluidProperties::TdewPmax,
        &CondFluidProperties::Hlv, &CondFluidProperties::RhoVapIn, &CondFluidProperties::MuVapIn,
        &CondFluidProperties::CpVapIn, &CondFluidProperties::LambdaVapIn, &CondFluidProperties::RhoVap,
        &CondFluidProperties::MuVap, &CondFluidProperties::CpVap, &CondFluidProperties::LambdaVap};
    for (const auto field : fields) EXPECT_EQ(outlet.*field, whole.*field);
  }
}

TEST_F(CondensingSet, DesuperheaterLatentHeatKeepsTheUncorrectedDifference) {
  CondFluidProperties r;
  const double pin = 1.5e6;
  const double tdew = CondModelFluid::DewT(pin);
  // An inlet below the dew point: the enthalpy is raised after the difference was formed.
  CalculateDesupRPP(tdew - 10, tdew - 20, pin, pin, 3e6, r, lngErr, sErrMsg);
  EXPECT_DOUBLE_EQ(r.Hin, 1.2 * r.HvapDew);
  EXPECT_NEAR(r.Hlv, CondModelFluid::Hv(tdew - 10, pin) - CondModelFluid::Hv(tdew - 20, pin), 1.0);
}

class BrineFreezing : public CondFixture {};

TEST_F(BrineFreezing, TemperatureAgainstTheFreezingPoint) {
  struct Case {
    double t;
    vb::Long code;
    double user;
    vb::Integer check;
    double freeze;  // the component's value
    vb::Long err;
    const char* msg;
  };
  const Case cases[] = {
      {-10, 1, NA, 1, -10, 500000, "W5835_-10.00_-10.00_1/"},          // exactly at the freezing point
      {-9.5, 1, NA, 1, -10, 0, "W0001_1_1_18/W0835_-9.50_-9.00_1/"},   // less than 1 K above
      {-9, 1, NA, 1, -10, 0, "W0001_1_1_18/"},                          // 1 K above
      {-20, 1, NA, 0, -10, 0, "W0001_1_1_18/"},                         // no check asked
      {-20, 1, NA, 1, -1e35, 0, "W0001_1_1_18/"},                       // freezing point unknown
      {2, kUserFluidCode, 1.5, 1, -10, 0, "W0001_1_1_18/W0835_2.00_2.50_1/"},  // user fluid's own value
      {2, kUserFluidCode, -1000, 1, 10, 0, "W0001_1_1_18/"},            // user value below -275: no check
  };
  for (const Case& c : cases) {
    fluid->brineFreeze = c.freeze;
    lngErr = 0;
    sErrMsg = "W0001_1_1_18/";
    CheckBrineFreezingPoint(c.t, c.code, c.user, c.check, lngErr, sErrMsg);
    EXPECT_EQ(lngErr, c.err) << c.t;
    EXPECT_EQ(sErrMsg, c.msg) << c.t;
  }
}

}  // namespace
