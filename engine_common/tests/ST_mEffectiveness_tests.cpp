// Thermal effectiveness by flow arrangement.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_common/ST_mEffectiveness.h"
#include "engine_common/ST_mFTE.h"
#include "vb/error.h"

namespace {

using st::Get_ThermalEfficiency;
using st::Get_ThermalEfficiency_1_2N;
using st::Get_ThermalEfficiency_CC;
using st::Get_ThermalEfficiency_EC;
using st::Get_ThermalEfficiencyOfShells;

struct Status {
  vb::Long lngErr = -7;
  std::string sErrMsg;
};

using Formula = double (*)(double, double, std::string&, vb::Long&);
struct Named {
  const char* name;
  Formula f;
};
const Named kFormulas[] = {{"1_2N", Get_ThermalEfficiency_1_2N},
                           {"CC", Get_ThermalEfficiency_CC},
                           {"EC", Get_ThermalEfficiency_EC}};

double Eval(Formula f, double C, double NTU) {
  Status s;
  const double e = f(C, NTU, s.sErrMsg, s.lngErr);
  EXPECT_EQ(s.lngErr, 0) << s.sErrMsg;
  return e;
}

TEST(ThermalEfficiency, ReproducesTheWorkedValues) {
  EXPECT_NEAR(Eval(Get_ThermalEfficiency_CC, 0.5, 1), 0.56473, 5e-6);
  EXPECT_NEAR(Eval(Get_ThermalEfficiency_EC, 0.5, 1), 0.51791, 5e-6);
  EXPECT_NEAR(Eval(Get_ThermalEfficiency_1_2N, 0.5, 1), 0.53994, 5e-6);
  // With no capacity change on one side (C = 0) every arrangement gives 1 - exp(-NTU).
  for (const Named& n : kFormulas)
    for (double NTU : {0.1, 1.0, 3.0}) EXPECT_NEAR(Eval(n.f, 0, NTU), 1 - std::exp(-NTU), 1e-12) << n.name;
}

TEST(ThermalEfficiency, BalancedCounterCurrentFormWithinItsRoundingBand) {
  EXPECT_DOUBLE_EQ(Eval(Get_ThermalEfficiency_CC, 1.004, 2), 2.0 / 3);
  EXPECT_DOUBLE_EQ(Eval(Get_ThermalEfficiency_CC, 1.0, 2), 2.0 / 3);
  const double e = std::exp(-(1 - 1.006) * 2);
  EXPECT_DOUBLE_EQ(Eval(Get_ThermalEfficiency_CC, 1.006, 2), (1 - e) / (1 - 1.006 * e));
}

// Over a grid: 0 <= eps <= 1, eps rises with NTU, counter-current beats one shell with 2N passes,
// which beats co-current, and a larger capacity ratio lowers eps.
TEST(ThermalEfficiency, BehavesAsAnEffectivenessOverAGrid) {
  for (double C : {0.0, 0.25, 0.5, 0.75, 0.98}) {
    double previous[3] = {-1, -1, -1};
    for (double NTU : {0.05, 0.2, 0.5, 1.0, 2.0, 4.0, 8.0}) {
      double eps[3];
      for (int i = 0; i < 3; ++i) {
        eps[i] = Eval(kFormulas[i].f, C, NTU);
        EXPECT_GE(eps[i], 0);
        EXPECT_LE(eps[i], 1);
        EXPECT_GT(eps[i], previous[i]) << kFormulas[i].name << " C " << C << " NTU " << NTU;
        EXPECT_LE(Eval(kFormulas[i].f, std::min(C + 0.2, 1.0), NTU), eps[i] + 1e-12) << kFormulas[i].name;
        previous[i] = eps[i];
      }
      EXPECT_GE(eps[1], eps[0] - 1e-12) << C << " " << NTU;
      EXPECT_GE(eps[0], eps[2] - 1e-12) << C << " " << NTU;
    }
  }
}

// The effectiveness and the correction factor describe one exchanger: with P = eps and R = C of one
// shell with 2N tube passes, F NTU equals the NTU a counter-current exchanger needs for the same P.
TEST(ThermalEfficiency, OneShellEffectivenessAgreesWithTheCorrectionFactor) {
  for (double C : {0.2, 0.5, 0.8, 1.5}) {
    for (double NTU : {0.3, 1.0, 2.0}) {
      double P = Eval(Get_ThermalEfficiency_1_2N, C, NTU);
      vb::Long lngErr = 0;
      std::string sErrMsg;
      const double F = st::Get_TFactor_RP(1, C, P, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      const double ntuCounter = std::log((1 - C * P) / (1 - P)) / (1 - C);
      EXPECT_NEAR(F * NTU, ntuCounter, 1e-9) << C << " " << NTU;
    }
  }
}

TEST(ThermalEfficiency, DispatchesByArrangement) {
  struct Case { vb::Integer arrangement; bool counter; Formula expected; };
  const Case cases[] = {{0, true, Get_ThermalEfficiency_CC},
                        {0, false, Get_ThermalEfficiency_EC},
                        {2, true, Get_ThermalEfficiency_CC},
                        {2, false, Get_ThermalEfficiency_EC},
                        {1, false, Get_ThermalEfficiency_1_2N}};
  for (const Case& c : cases) {
    Status s;
    EXPECT_EQ(Get_ThermalEfficiency(0.6, 1.3, c.arrangement, c.counter, s.sErrMsg, s.lngErr),
              Eval(c.expected, 0.6, 1.3))
        << c.arrangement << " " << c.counter;
    EXPECT_EQ(s.lngErr, 0);
  }
}

// Two shell passes and unknown codes have no formula: the rating must stop instead of going on with
// an effectiveness of 0.
TEST(ThermalEfficiency, ArrangementWithoutAFormulaBlocks) {
  for (vb::Integer a : {3, -1, 9}) {
    Status s;
    s.sErrMsg = "W0017_1.0_2.0_25/";
    EXPECT_EQ(Get_ThermalEfficiency(0.5, 1, a, true, s.sErrMsg, s.lngErr), 0);
    EXPECT_EQ(s.lngErr, 500000);
    EXPECT_EQ(s.sErrMsg, "W5001_" + std::to_string(a) + "_-1E+35_18/");
  }
}

TEST(ThermalEfficiency, FaultsAreReportedUnderTheFormulasName) {
  Status s;
  s.sErrMsg = "W0017_1.0_2.0_25/";
  EXPECT_EQ(Get_ThermalEfficiency_1_2N(0.5, 0, s.sErrMsg, s.lngErr), 0);  // 1 - e = 0
  EXPECT_EQ(s.lngErr, vb::err::DivisionByZero);
  EXPECT_EQ(s.sErrMsg, "Division by zero\r\nGet_ThermalEfficiency_1_2N");

  s.sErrMsg.clear();
  EXPECT_EQ(Get_ThermalEfficiency(0.5, 0, 1, true, s.sErrMsg, s.lngErr), 0);
  EXPECT_EQ(s.lngErr, vb::err::DivisionByZero);
  EXPECT_EQ(s.sErrMsg, "Division by zero\r\nGet_ThermalEfficiency_1_2N");

  EXPECT_EQ(Get_ThermalEfficiency_EC(-1, 1, s.sErrMsg, s.lngErr), 0);  // 0 / 0
  EXPECT_GT(s.lngErr, 0);
  EXPECT_NE(s.sErrMsg.find("\r\nGet_ThermalEfficiency_EC"), std::string::npos);
}

// Two shell passes with more than two tube passes are two one-shell exchangers in series. The
// effectiveness agrees with the two-shell correction factor (F NTU = the counter-current NTU of the
// same P), lies between one shell and pure counter-current flow, and with C = 0 is 1 - exp(-NTU).
TEST(ThermalEfficiency, TwoShellPassesAreTwoShellsInSeries) {
  for (double C : {0.0, 0.3, 0.7, 1.0}) {
    for (double NTU : {0.3, 1.0, 2.5}) {
      Status s;
      double P = Get_ThermalEfficiencyOfShells(C, NTU, st::kArrangementTwoShell2N, true, s.sErrMsg, s.lngErr);
      ASSERT_EQ(s.lngErr, 0) << s.sErrMsg;
      EXPECT_GT(P, Eval(Get_ThermalEfficiency_1_2N, C, NTU) - (C == 0 ? 1e-12 : 0)) << C << " " << NTU;
      EXPECT_LT(P, Eval(Get_ThermalEfficiency_CC, C, NTU) + 1e-12) << C << " " << NTU;
      if (C == 0) { EXPECT_NEAR(P, 1 - std::exp(-NTU), 1e-12); }
      if (C == 0 || C == 1) continue;  // the log form below needs C other than 0 and 1
      vb::Long lngErr = 0;
      std::string sErrMsg;
      const double F = st::Get_TFactor_RP(st::kArrangementTwoShell2N, C, P, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_NEAR(F * NTU, std::log((1 - C * P) / (1 - P)) / (1 - C), 1e-6) << C << " " << NTU;
    }
  }
  // The balanced pair of shells: 2 e1 / (1 + e1) of one shell with half the transfer units.
  Status s;
  const double e1 = Eval(Get_ThermalEfficiency_1_2N, 1, 0.75);
  EXPECT_DOUBLE_EQ(Get_ThermalEfficiencyOfShells(1, 1.5, st::kArrangementTwoShell2N, false, s.sErrMsg, s.lngErr),
                   2 * e1 / (1 + e1));
  // Every other code is the plain effectiveness, W5001 for a code without a formula included.
  EXPECT_EQ(Get_ThermalEfficiencyOfShells(0.6, 1.3, 1, false, s.sErrMsg, s.lngErr),
            Eval(Get_ThermalEfficiency_1_2N, 0.6, 1.3));
  EXPECT_EQ(Get_ThermalEfficiencyOfShells(0.6, 1.3, -1, true, s.sErrMsg, s.lngErr), 0);
  EXPECT_EQ(s.lngErr, 500000);
  // A fault of the shell formula is reported under its own name.
  EXPECT_EQ(Get_ThermalEfficiencyOfShells(0.5, 0, st::kArrangementTwoShell2N, true, s.sErrMsg, s.lngErr), 0);
  EXPECT_EQ(s.lngErr, vb::err::DivisionByZero);
  EXPECT_EQ(s.sErrMsg, "Division by zero\r\nGet_ThermalEfficiency_1_2N");
}

}  // namespace
