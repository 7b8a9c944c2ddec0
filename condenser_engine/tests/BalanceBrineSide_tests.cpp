// The brine-side and desuperheater heat balances, called by name: each case closes Q = V rho cp dT
// with the brine properties at its mean temperature.
#include <gtest/gtest.h>

#include <cmath>

#include "CondModelFluid.h"
#include "cSTCondOutside.h"

namespace {

using namespace pelna;
using pelna_test::CondFixture;
using pelna_test::CondModelFluid;
constexpr vb::Single NA = vb::NotAvailable;

class BrineBalance : public CondFixture {
 protected:
  void SetUp() override {
    CondFixture::SetUp();
    engine = std::make_shared<cSTCondOutside>();
  }
  double Balance(vb::Integer iCase, vb::Long code, vb::Single ti, vb::Single tu, vb::Single mv, vb::Single q) {
    vb::Integer side = 2;
    return com::Call(*engine, "BalanceBrineSide", iCase, ro, cp, code, ti, tu, mv, q, side, lngErr, sErrMsg)
        .ToDouble();
  }
  std::shared_ptr<cSTCondOutside> engine;
  vb::Single ro = 0, cp = 0;
};

TEST_F(BrineBalance, EachCaseClosesTheEnergyBalance) {
  const vb::Single ti = 25, mv = 0.004f, q = 500000;
  const double tu = Balance(2, 1, ti, NA, mv, q);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(sErrMsg, "");
  EXPECT_GT(tu, ti);  // the brine warms up
  // The properties come back from the last pass, within the iteration's 0.1 K of the mean temperature.
  const double tm = (ti + tu) / 2;
  EXPECT_NEAR(cp, fluid->brineCp(tm), 2 * 0.1);
  EXPECT_NEAR(ro, CondModelFluid::BrineRho(tm), 0.2 * 0.1);
  EXPECT_NEAR(q, mv * ro * cp * (tu - ti), 1e-5 * q);

  // The other three cases recover the given quantities from this state.
  const vb::Single tuS = vb::CSng(tu);
  EXPECT_NEAR(Balance(1, 1, NA, tuS, mv, q), ti, 0.01);
  EXPECT_NEAR(Balance(3, 1, ti, tuS, NA, q), mv, 1e-4 * mv);
  EXPECT_NEAR(Balance(4, 1, ti, tuS, mv, NA), q, 1e-4 * q);
  // Cases 3 and 4 take the properties at the mean temperature once.
  EXPECT_FLOAT_EQ(cp, static_cast<vb::Single>(fluid->brineCp((ti + tuS) / 2)));
  EXPECT_EQ(lngErr, 0);
}

TEST_F(BrineBalance, MoreFlowSmallerRise) {
  const double rise1 = Balance(2, 1, 25, NA, 0.004f, 500000) - 25;
  const double rise2 = Balance(2, 1, 25, NA, 0.008f, 500000) - 25;
  EXPECT_NEAR(rise2, rise1 / 2, 0.02 * rise1);
  EXPECT_LT(rise2, rise1);
}

TEST_F(BrineBalance, EdgeCases) {
  struct Case {
    const char* name;
    vb::Integer iCase;
    vb::Long code;
    vb::Single ro, cp, ti, tu, mv, q;
    double expected;
    vb::Long err;
    const char* msg;
    size_t calls;
  };
  const Case cases[] = {
      {"user fluid, inlet", 1, kUserFluidCode, 1000, 4000, NA, 30, 0.5f, 4e6f, 28, 0, "W0001_1_1_18/", 0},
      {"user fluid, flow", 3, kUserFluidCode, 1000, 4000, 28, 30, NA, 4e6f, 0.5, 0, "W0001_1_1_18/", 0},
      {"no case", 5, 1, 1, 2, 20, 30, 0.5f, 4e6f, 0, 0, "W0001_1_1_18/", 0},
      {"no heat flow: one pass", 1, 1, 0, 0, NA, 30, 0.5f, 0, 30, 0, "W0001_1_1_18/", 2},
      {"zero flow", 2, 1, 0, 0, 20, NA, 0, 4e6f, 0, 11, "Division by zero\r\nBalanceBrineSide", 2},
      {"equal temperatures", 3, 1, 0, 0, 20, 20, NA, 4e6f, 0, 11, "Division by zero\r\nBalanceBrineSide", 2},
  };
  for (const Case& c : cases) {
    ro = c.ro;
    cp = c.cp;
    sErrMsg = "W0001_1_1_18/";
    fluid->calls.clear();
    EXPECT_NEAR(Balance(c.iCase, c.code, c.ti, c.tu, c.mv, c.q), c.expected, 1e-5) << c.name;
    EXPECT_EQ(lngErr, c.err) << c.name;
    EXPECT_EQ(sErrMsg, c.msg) << c.name;
    EXPECT_EQ(fluid->calls.size(), c.calls) << c.name;
    if (c.calls == 0) {
      EXPECT_EQ(ro, c.ro) << c.name;  // the caller's properties are kept
      EXPECT_EQ(cp, c.cp) << c.name;
    }
  }
}

TEST_F(BrineBalance, PassLimitOfTheMeanTemperatureIteration) {
  // A specific heat that jumps at 30 degC makes the mean temperature swing between 25 and 40 degC.
  fluid->brineCp = [](double t) { return t < 30 ? 1000.0 : 4000.0; };
  const vb::Single mv = 0.001f, q = 40000 * mv * 1000;  // rise 40 K at cp 1000 (density ~1000)
  sErrMsg = "W0001_1_1_18/";
  const double tu = Balance(2, 1, 20, NA, mv, q);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(sErrMsg, "W0001_1_1_18/W0032_-1E+35_-1E+35_18/");
  EXPECT_EQ(fluid->calls.size(), 2u * 51);
  // The 51st pass ran at a mean below 30 degC, so the result is the large rise.
  EXPECT_GT(tu, 55);
  EXPECT_EQ(cp, 1000);
}

class DesupBalance : public BrineBalance {
 protected:
  struct Out {
    vb::Single x, y, z;
  };
  Out Desup(vb::Integer jt, vb::Integer jb, vb::Integer jr, vb::Single ti, vb::Single tu, vb::Single mv, vb::Single q,
            vb::Single rti, vb::Single rtu, vb::Single rm) {
    Out o{1, 2, 3};
    vb::Integer sideB = 2, sideR = 1;
    com::Call(*engine, "BalanceBrineSideDesup", jt, jb, jr, ro, cp, vb::Long(1), ti, tu, mv, q, rti, rtu, rm, pin,
              o.x, o.y, o.z, sideB, sideR, lngErr, sErrMsg);
    return o;
  }
  double H(double t) const { return CondModelFluid::Hv(t, vb::CSng(pin)); }
  vb::Single pin = vb::CSng(CondModelFluid::DewP(45));
};

TEST_F(DesupBalance, EverySwitchCombinationClosesBothBalances) {
  const vb::Single rti = 90, rtu = 60, rm = 0.5f;
  const double qRef = (H(rti) - H(rtu)) * rm;  // what the vapour gives up
  const vb::Single ti = 25, mv = 0.002f;
  for (vb::Integer jt : {0, 1, 2}) {
    for (vb::Integer jb : {0, 2, 3, 4}) {
      for (vb::Integer jr : {0, 2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "JT " << jt << " JB " << jb << " JR " << jr);
        sErrMsg.clear();
        // Given brine outlet chosen so that the brine takes about qRef.
        const vb::Single tu = 25 + vb::CSng(qRef / (mv * 995 * 4235));
        const Out o = Desup(jt, jb, jr, ti, tu, mv, vb::CSng(qRef), rti, rtu, rm);
        ASSERT_EQ(lngErr, 0) << sErrMsg;
        // The heat flow of the step: computed (X) or given.
        double q = qRef;
        if (jt == 1) {
          const double tm = (ti + tu) / 2;
          EXPECT_NEAR(o.x, mv * CondModelFluid::BrineRho(tm) * fluid->brineCp(tm) * (tu - ti), 1e-4 * qRef);
          q = o.x;
        } else if (jt == 2) {
          EXPECT_NEAR(o.x, qRef, 1e-4 * qRef);
          q = o.x;
        } else {
          EXPECT_EQ(o.x, NA);
        }
        switch (jb) {
          case 2: EXPECT_NEAR(q, o.y * ro * cp * (tu - ti), 1e-4 * q); break;
          case 3: EXPECT_NEAR(q, mv * ro * cp * (tu - o.y), 2e-3 * q); break;
          case 4: EXPECT_NEAR(q, mv * ro * cp * (o.y - ti), 2e-3 * q); break;
          default: EXPECT_EQ(o.y, NA);
        }
        switch (jr) {
          case 2:  // inlet temperature from the outlet and the heat flow
            EXPECT_NEAR(H(o.z) - H(rtu), q / rm, 0.002 * H(o.z));
            EXPECT_GT(o.z, rtu);
            break;
          case 3:  // outlet temperature from the inlet
            EXPECT_NEAR(H(rti) - H(o.z), q / rm, 0.002 * H(o.z));
            EXPECT_LT(o.z, rti);
            break;
          case 4: EXPECT_NEAR(o.z * (H(rti) - H(rtu)), q, 1e-4 * q); break;
          default: EXPECT_EQ(o.z, NA);
        }
      }
    }
  }
}

TEST_F(DesupBalance, HeatFlowBeyondTheSuperheatBlocks) {
  sErrMsg = "W0001_1_1_18/";
  // 0.5 kg/s cannot give 40 kW without condensing: 90 degC vapour holds about 44 kJ/kg of superheat.
  const Out o = Desup(0, 2, 3, 25, 35, NA, 40000, 90, NA, 0.5f);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5600_-1E+35_-1E+35_18/");
  EXPECT_EQ(o.z, NA);
  EXPECT_NE(o.y, NA);  // the brine step ran before
}

TEST_F(DesupBalance, PassLimitOfTheBrineIteration) {
  fluid->brineCp = [](double t) { return t < 30 ? 1000.0 : 4000.0; };
  sErrMsg = "";
  const vb::Single mv = 0.001f;
  const Out o = Desup(0, 4, 0, 20, NA, mv, 40000 * mv * 1000, NA, NA, NA);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(sErrMsg, "W0040_-1E+35_-1E+35_18/");
  EXPECT_GT(o.y, 55);
}

}  // namespace
