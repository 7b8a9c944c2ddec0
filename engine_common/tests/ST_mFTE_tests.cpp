// Flow arrangement, correction factor F and its P limit.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_common/ST_mFTE.h"
#include "vb/error.h"

namespace {

using st::CheckTFactor;
using st::Get_FlowArrangement;
using st::Get_TFactor;
using st::Get_TFactor_RP;

struct Status {
  vb::Long lngErr = -7;
  std::string sErrMsg;
};

double F_RP(vb::Integer arrangement, double R, double P, Status& s) {
  return Get_TFactor_RP(arrangement, R, P, s.lngErr, s.sErrMsg);
}

// Largest reachable P of one shell pass with 2N tube passes.
double PmaxOne(double R) { return 2 / (R + 1 + std::sqrt(R * R + 1)); }

TEST(FlowArrangement, ClassifiesPassCounts) {
  struct Case { double shell, tube; vb::Integer code; };
  const Case cases[] = {{1, 1, 0},  {1, 4, 1},      {1, 0.5, 0}, {2, 2, 2},      {2, 4, 3},     {2, 1, 0},
                        {3, 2, -1}, {1.0004, 4, 1}, {1, 1.0004, 0}, {2, 2.0006, 3}, {0, 1, -1}};
  for (const Case& c : cases) EXPECT_EQ(Get_FlowArrangement(c.shell, c.tube), c.code) << c.shell << " " << c.tube;
}

TEST(FlowArrangement, CounterCurrentUnlessASinglePassRunsCoCurrent) {
  struct Case { vb::Integer arrangement; double choice; bool counter; };
  const Case cases[] = {{0, 0, false}, {0, 1, true}, {2, 0.0004, false}, {2, 1, true},
                        {1, 0, true},  {3, 0, true}, {0, 0.0006, true}};
  for (const Case& c : cases)
    EXPECT_EQ(st::IsCounterCurrent(c.arrangement, c.choice), c.counter) << c.arrangement << " " << c.choice;
}

TEST(TFactor, ReproducesTheWorkedValues) {
  struct Case { vb::Integer arrangement; double R, P, F; };
  const Case cases[] = {
      {1, 0.5, 0.5, 0.94205}, {1, 1, 0.5, 0.80228}, {3, 2, 0.3, 0.97323}, {3, 0.5, 0.6, 0.97323},
      {0, 0.5, 0.5, 1},       {2, 3, 0.9, 1},
  };
  for (const Case& c : cases) {
    Status s;
    EXPECT_NEAR(F_RP(c.arrangement, c.R, c.P, s), c.F, 5e-6) << c.arrangement << " R " << c.R << " P " << c.P;
    EXPECT_EQ(s.lngErr, 0);
  }
}

TEST(TFactor, FromTerminalTemperatures) {
  Status s;
  // t stream 0 -> 50, other stream 100 -> 75: R = 0.5, P = 0.5.
  EXPECT_NEAR(Get_TFactor(1, 0, 50, 100, 75, s.lngErr, s.sErrMsg), 0.94205, 5e-6);
  EXPECT_EQ(s.lngErr, 0);
  // A pure phase change on the other side (T1 = T2) gives R = 0 and F = 1 in every arrangement.
  for (vb::Integer a : {0, 1, 2, 3}) {
    EXPECT_NEAR(Get_TFactor(a, 10, 15, 20, 20, s.lngErr, s.sErrMsg), 1.0, 1e-12) << a;
    EXPECT_EQ(s.lngErr, 0);
  }
}

TEST(TFactor, LimitsPAtItsLargestReachableValue) {
  Status s;
  double P = 0.8;  // above Pmax = 0.76393 for R = 0.5
  const double F = Get_TFactor_RP(1, 0.5, P, s.lngErr, s.sErrMsg);
  EXPECT_NEAR(P, PmaxOne(0.5) - 0.0001, 1e-12);
  EXPECT_GT(F, 0);
  EXPECT_LT(F, 1);

  P = 0.99;  // two shells, R = 2: Pmax = 0.46066
  const double F3 = Get_TFactor_RP(3, 2, P, s.lngErr, s.sErrMsg);
  EXPECT_NEAR(P, 0.46066 - 0.0001, 1e-5);
  EXPECT_GT(F3, 0);
  EXPECT_EQ(s.lngErr, 0);

  P = 1.0;  // two shells, balanced (R = 1): Pmax = 4 / (sqrt 2 + 4)
  Get_TFactor_RP(3, 1, P, s.lngErr, s.sErrMsg);
  EXPECT_NEAR(P, 4 / (std::sqrt(2.0) + 4) - 0.0001, 1e-12);
}

// F through the limit of P: it falls as P comes up to the limit and stays at the limited value beyond,
// with no step where the limit begins (P within 0.0001 of Pmax was once taken at its own F up to
// 0.00005 below Pmax, where F fell to a fraction of the limited value, and jumped back up there).
TEST(TFactor, IsContinuousThroughTheLimitOfP) {
  for (vb::Integer a : {1, 3})
    for (double R : {0.5, 1.0, 2.0}) {
      SCOPED_TRACE(std::to_string(a) + ", R " + std::to_string(R));
      double Pmax = 1;
      {
        double P = 2;
        Status s;
        Get_TFactor_RP(a, R, P, s.lngErr, s.sErrMsg);
        Pmax = P + 0.0001;
      }
      Status limited;
      const double atLimit = F_RP(a, R, Pmax - 0.0001, limited);
      double before = 2;
      for (double below : {0.0004, 0.0002, 0.00011, 0.0001, 0.00009, 0.00007, 0.00005, 0.00003, 0.0, -0.01}) {
        Status s;
        const double F = F_RP(a, R, Pmax - below, s);
        ASSERT_EQ(s.lngErr, 0) << s.sErrMsg;
        EXPECT_LE(F, before + 1e-12) << below;
        if (below <= 0.0001) {
          EXPECT_NEAR(F, atLimit, 1e-9 * atLimit) << below;
        }
        before = F;
      }
    }
}

// Over a grid of R and P below the limit: 0 < F <= 1, F = 1 at R = 0, F falls as P rises, two shells
// in series come closer to counter-current than one, and swapping the streams (R -> 1/R, P -> P R)
// leaves F unchanged.
TEST(TFactor, BehavesAsACorrectionFactorOverAGrid) {
  for (double R : {0.0, 0.1, 0.5, 0.9, 1.0, 1.5, 3.0, 8.0}) {
    double previous[4] = {2, 2, 2, 2};
    for (int k = 1; k <= 19; ++k) {
      const double P = PmaxOne(R) * k / 20.0;
      Status s1, s3;
      const double F1 = F_RP(1, R, P, s1);
      const double F3 = F_RP(3, R, P, s3);
      ASSERT_EQ(s1.lngErr, 0) << R << " " << P << " " << s1.sErrMsg;
      ASSERT_EQ(s3.lngErr, 0) << R << " " << P << " " << s3.sErrMsg;
      EXPECT_GT(F1, 0);
      EXPECT_LE(F1, 1 + 1e-12);
      EXPECT_GT(F3, 0);
      EXPECT_LE(F3, 1 + 1e-12);
      EXPECT_GE(F3, F1 - 1e-12) << R << " " << P;
      if (R == 0) {
        EXPECT_NEAR(F1, 1, 1e-9);
        EXPECT_NEAR(F3, 1, 1e-9);
      } else {
        EXPECT_LT(F1, previous[1]) << R << " " << P;
        EXPECT_LT(F3, previous[3]) << R << " " << P;
        // The R = 1 forms are taken within a rounding band, so compare the swap away from it.
        if (std::abs(R - 1) > 0.01) {
          Status t;
          EXPECT_NEAR(F_RP(1, 1 / R, P * R, t), F1, 1e-9) << R << " " << P;
          EXPECT_NEAR(F_RP(3, 1 / R, P * R, t), F3, 1e-9) << R << " " << P;
        }
      }
      previous[1] = F1;
      previous[3] = F3;
    }
  }
}

TEST(TFactor, UnknownArrangementBlocksWithW5001) {
  for (vb::Integer a : {5, -1, 4}) {
    Status s;
    s.sErrMsg = "W0017_1.0_2.0_25/";
    double P = 0.5;
    EXPECT_EQ(Get_TFactor_RP(a, 0.5, P, s.lngErr, s.sErrMsg), 0);
    EXPECT_EQ(s.lngErr, 500000);
    EXPECT_EQ(s.sErrMsg, "W5001_" + std::to_string(a) + "_-1E+35_18/");
    EXPECT_EQ(Get_TFactor(a, 0, 50, 100, 75, s.lngErr, s.sErrMsg), 0);
    EXPECT_EQ(s.lngErr, 500000);
  }
}

TEST(TFactor, RunTimeFaultsAreReportedUnderTheFailingProcedure) {
  Status s;
  s.sErrMsg = "W0017_1.0_2.0_25/";
  // No temperature change of the t stream: R divides by zero.
  EXPECT_EQ(Get_TFactor(1, 20, 20, 30, 25, s.lngErr, s.sErrMsg), 0);
  EXPECT_EQ(s.lngErr, vb::err::DivisionByZero);
  EXPECT_EQ(s.sErrMsg, "Division by zero\r\nGet_TFactor");

  // P below 0.0001 counts as 0: numerator and denominator of F both vanish, and F is their limit, 1,
  // in every arrangement (within the 0.0001 that P keeps below its largest value), however large R (a trial outlet a ten-thousandth of a kelvin above the
  // inlet of a stream that the other heats by 35 K: R 350,000).
  struct Ends {
    double t2, T2;  // t stream 0 -> t2, other stream 100 -> T2
  };
  for (vb::Integer a : {0, 1, 2, 3})
  for (const Ends& e : {Ends{0.001, 99.9995}, Ends{0.0001, 65}}) {
    Status z;
    EXPECT_NEAR(Get_TFactor(a, 0, e.t2, 100, e.T2, z.lngErr, z.sErrMsg), 1.0, 1e-4) << a << " " << e.t2;
    EXPECT_EQ(z.lngErr, 0) << z.sErrMsg;
    double P = 0;
    EXPECT_NEAR(Get_TFactor_RP(a, 350000, P, z.lngErr, z.sErrMsg), 1.0, 1e-4) << a;
    EXPECT_EQ(z.lngErr, 0) << z.sErrMsg;
  }

  // P of 1 with R = 0 in one shell: Pmax is 1 as well, so P is limited and F stays finite.
  double P = 1.0;
  EXPECT_NEAR(Get_TFactor_RP(1, 0, P, s.lngErr, s.sErrMsg), 1.0, 1e-9);
  EXPECT_EQ(s.lngErr, 0);
}

TEST(CheckTFactor, WarnsInTheFirstIterationAndBlocksLater) {
  // t 0 -> 80, other 100 -> 60: R = 0.5, P = 0.8 above Pmax 0.764 of one shell.
  Status s;
  s.sErrMsg = "W0017_1.0_2.0_25/";
  CheckTFactor(1, 1, 0, 80, 100, 60, s.lngErr, s.sErrMsg);
  EXPECT_EQ(s.lngErr, 0);
  EXPECT_EQ(s.sErrMsg, "W0803_0.800_0.764_18/");  // the warning replaces the list

  s.sErrMsg = "W0017_1.0_2.0_25/";
  CheckTFactor(2, 1, 0, 80, 100, 60, s.lngErr, s.sErrMsg);
  EXPECT_EQ(s.lngErr, 500000);
  EXPECT_EQ(s.sErrMsg, "W5802_0.800_0.764_18/");

  // P a hundred-thousandth above the limit (0.76394 at R = 0.5, Pmax 0.763932): quoted with the
  // decimals that tell the two apart, not "0.764 exceeds 0.764".
  CheckTFactor(2, 1, 0, 76.394, 100, 61.803, s.lngErr, s.sErrMsg);
  EXPECT_EQ(s.lngErr, 500000);
  EXPECT_EQ(s.sErrMsg, "W5802_0.76394_0.76393_18/");

  // Two shells reach P = 0.8 at R = 0.5 (Pmax 0.921): no finding, the list stays.
  s.sErrMsg = "W0017_1.0_2.0_25/";
  CheckTFactor(2, 3, 0, 80, 100, 60, s.lngErr, s.sErrMsg);
  EXPECT_EQ(s.lngErr, 0);
  EXPECT_EQ(s.sErrMsg, "W0017_1.0_2.0_25/");

  // Single-pass arrangements are not checked; an unknown one blocks.
  CheckTFactor(2, 0, 0, 99, 100, 1, s.lngErr, s.sErrMsg);
  EXPECT_EQ(s.lngErr, 0);
  EXPECT_EQ(s.sErrMsg, "W0017_1.0_2.0_25/");
  CheckTFactor(1, 7, 0, 80, 100, 60, s.lngErr, s.sErrMsg);
  EXPECT_EQ(s.lngErr, 500000);
  EXPECT_EQ(s.sErrMsg, "W5001_7_-1E+35_18/");

  // Equal temperatures of the t stream are a division fault reported under the check's name.
  CheckTFactor(1, 1, 5, 5, 100, 60, s.lngErr, s.sErrMsg);
  EXPECT_EQ(s.lngErr, vb::err::DivisionByZero);
  EXPECT_EQ(s.sErrMsg, "Division by zero\r\nCheckTFactor");
}

}  // namespace
