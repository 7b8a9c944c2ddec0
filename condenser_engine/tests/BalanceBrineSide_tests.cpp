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
      // One pass, and the end temperature asked again: the data must hold it.
      {"no heat flow: one pass", 1, 1, 0, 0, NA, 30, 0.5f, 0, 30, 0, "W0001_1_1_18/", 4},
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
  EXPECT_EQ(fluid->calls.size(), 2u * 51 + 2);  // and the end temperature once more
  // The 51st pass ran at a mean below 30 degC, so the result is the large rise.
  EXPECT_GT(tu, 55);
  EXPECT_EQ(cp, 1000);
}

// A brine table from 0 to 150 degC. A balance of entered values that heats the brine beyond it (or,
// for its inlet, cools it below it) is blocked with its own check, W5836 above the table or W5837
// below it, quoting the end temperature the balance gives (with the properties at the known end when
// the iteration reaches beyond the table; as settled when only the end lies beyond) and the table's
// edge to 0.01 K; a duty beyond the Single range is W5838. The rating's own balance (the member
// called directly) keeps the component's refusal, which its callers keep from arising.
TEST_F(BrineBalance, ABalanceBeyondThePropertyDataIsBlockedWithTheEdgeOfTheData) {
  fluid->brineLowest = 0;
  fluid->brineHighest = 150;
  const vb::Single ti = 30;
  const double rho = CondModelFluid::BrineRho(ti), c = fluid->brineCp(ti);
  const vb::Single mv = 0.004f;
  // Settled at 160 degC, its mean 95 degC within the table: the duty of that balance.
  const double tu160 = 160, tm = (ti + tu160) / 2;
  const vb::Single q160 = vb::CSng(mv * CondModelFluid::BrineRho(tm) * fluid->brineCp(tm) * (tu160 - ti));
  struct Case {
    const char* name;
    vb::Integer iCase;
    vb::Single mv, q;
    std::string code;
    double end;  // the quoted temperature
  };
  const Case cases[] = {
      {"outlet, tiny flow", 2, 1e-6f, 200e3f, "W5836", ti + 200e3 / (1e-6 * rho * c)},
      {"outlet, huge duty", 2, mv, 1e12f, "W5836", ti + 1e12 / (mv * rho * c)},
      {"outlet beyond, mean within", 2, mv, q160, "W5836", tu160},
      {"inlet, tiny flow", 1, 1e-6f, 200e3f, "W5837", ti - 200e3 / (1e-6 * rho * c)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    sErrMsg = "W0001_1_1_18/";
    const bool inlet = k.iCase == 1;
    EXPECT_EQ(Balance(k.iCase, 1, inlet ? NA : ti, inlet ? ti : NA, k.mv, k.q), 0);
    EXPECT_EQ(lngErr, 500000);
    const std::string limit = k.code == "W5836" ? "150" : "0";
    ASSERT_EQ(sErrMsg.substr(0, 6), k.code + "_") << sErrMsg;
    const std::string value = sErrMsg.substr(6, sErrMsg.find('_', 6) - 6);
    EXPECT_NEAR(std::stod(value), k.end, 1e-3 * std::abs(k.end - ti));
    EXPECT_EQ(sErrMsg.substr(6 + value.size()), "_" + limit + "_1/");
  }
  // Within the table the balance stands, its warnings kept.
  sErrMsg = "W0001_1_1_18/";
  EXPECT_NEAR(Balance(2, 1, ti, NA, mv, vb::CSng(q160 * 0.9)), 147, 0.5);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(sErrMsg, "W0001_1_1_18/");
  // A flow whose duty is beyond the Single range.
  EXPECT_EQ(Balance(4, 1, ti, 40, 1e36f, NA), 0);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5838_-1E+35_-1E+35_18/");
  // The rating's own balance, reaching beyond the table, keeps the component's refusal.
  vb::Integer iCase = 2, side = 2;
  engine->BalanceBrineSide(iCase, ro, cp, 1, ti, NA, 1e-6f, 200e3f, side, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 1020);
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
