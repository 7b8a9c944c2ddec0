// Nozzle pressure changes and the loss coefficients of sudden expansions and contractions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_common/ST_mNozzle.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace {

struct Status {
  vb::Long lngErr = -7;
  std::string sErrMsg;
};

double KE(double Re, double beta, Status& s) { return st::Get_KE(Re, beta, s.lngErr, s.sErrMsg); }
double KEOut(double Re, double beta, Status& s) { return st::Get_KE_OUT(Re, beta, s.lngErr, s.sErrMsg); }

TEST(ExpansionLoss, TableAndBordaCarnotRange) {
  struct Case { double Re, beta, K; };
  const Case cases[] = {
      {4000, 0.7, 0.09},          // Borda-Carnot (1 - beta)^2, no clamping of beta
      {1e5, 0.25, 0.5625},
      {10, 0.05, 3},              // evaluated at Re 20, beta 0.1
      {25, 0.1, (3 + 2.396) / 2}, // linear in Re between grid points
      {1141, 0.5, 0.896},         // on a grid point
      {100, 0.34, 1.188},         // nearest row 0.3
      {100, 0.36, 1.042},         // nearest row 0.4
      {3500, 0.2, (0.708 + 0.64) / 2},
  };
  for (const Case& c : cases) {
    Status s;
    EXPECT_NEAR(KE(c.Re, c.beta, s), c.K, 1e-12) << c.Re << " " << c.beta;
    EXPECT_EQ(s.lngErr, 0);
    EXPECT_EQ(s.sErrMsg, "");
  }
  // The table's last column is the Borda-Carnot value, so K is continuous at Re 4000.
  for (double beta : {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}) {
    Status s;
    EXPECT_NEAR(KE(3999.999, beta, s), (1 - beta) * (1 - beta), 1e-6) << beta;
  }
}

TEST(ExpansionLoss, AreaRatioAboveTheTableWarns) {
  Status s;
  s.sErrMsg = "W0017_1.0_2.0_25/";
  EXPECT_NEAR(KE(1000, 0.7, s), 0.625, 1e-12);  // the 0.6 row
  EXPECT_EQ(s.lngErr, 0);
  EXPECT_EQ(s.sErrMsg, "W0017_1.0_2.0_25/W0028_0.70_0.6_18/");
  KE(1000, 0.9, s);  // a code already in the list is not added again
  EXPECT_EQ(s.sErrMsg, "W0017_1.0_2.0_25/W0028_0.70_0.6_18/");
}

TEST(ContractionLoss, PowerLawTableAndPolynomial) {
  struct Case { double Re, beta, K, tolerance; };
  const Case cases[] = {
      {100, 0, 134.7 * std::pow(100, -0.9036) - 0.1, 1e-12},
      {5, 0, 134.7 * std::pow(10, -0.9036) - 0.1, 1e-12},  // Re raised to 10
      {100.1, 0, 2.1 + (1.297 - 2.1) * 0.1 / 100 - 0.1, 1e-12},
      {500, 0.6, 0.665 + (0.573 - 0.665) * 200 / 700 - 0.1, 1e-12},
      {1999, 0.95, 0, 0},  // 0.145 -> 0.1 leaves less than 0.0001
      {2000, 1, 0, 0},
      {1e5, 0.5, 0.3365, 1e-12},
      {2000, 0, 0.58, 1e-12},
  };
  for (const Case& c : cases) {
    Status s;
    EXPECT_NEAR(KEOut(c.Re, c.beta, s), c.K, c.tolerance) << c.Re << " " << c.beta;
    EXPECT_EQ(s.lngErr, 0);
  }
  // The grid values at Re 2000 meet the turbulent polynomial.
  for (double beta : {0.0, 0.3, 0.6, 0.8, 0.9, 0.95}) {
    Status s;
    EXPECT_NEAR(KEOut(1999.999, beta, s), st::Get_KE_OutletPolynomial(beta), 0.001) << beta;
  }
  EXPECT_EQ(st::Get_KE_OutletPolynomial(1), 0);
}

TEST(ContractionLoss, AreaRatioAboveTheTableWarnsAndANegativeRatioFails) {
  Status s;
  EXPECT_NEAR(KEOut(500, 0.97, s), 0.181 + (0.145 - 0.181) * 200 / 700 - 0.1, 1e-12);
  EXPECT_EQ(s.lngErr, 0);
  EXPECT_EQ(s.sErrMsg, "W0029_0.97_0.95_18/");

  const char before = vb::DecimalSeparator();
  vb::SetDecimalSeparator(',');
  s.sErrMsg.clear();
  KEOut(500, 0.97, s);
  vb::SetDecimalSeparator(before);
  EXPECT_EQ(s.sErrMsg, "W0029_0,97_0,95_18/");

  EXPECT_EQ(KEOut(500, -0.2, s), 0);  // no row below 0
  EXPECT_EQ(s.lngErr, vb::err::SubscriptOutOfRange);
  EXPECT_EQ(s.sErrMsg, "Subscript out of range\r\nGet_KE_OUT");
}

TEST(NozzlePressureDrop, DynamicPressureTimesTheCoefficient) {
  Status s;
  double zeta = 99;
  // Expansion in turbulent flow regains more than it loses: zeta = 0.49 + 0.09 - 1.
  EXPECT_NEAR(st::Get_DPnozzle_IN(4000, 2, 1000, 0.7, zeta, s.lngErr, s.sErrMsg), 4 * 1000 * -0.42 / 2, 1e-9);
  EXPECT_NEAR(zeta, -0.42, 1e-12);
  EXPECT_EQ(s.lngErr, 0);
  // At low Re the loss outweighs the regain.
  EXPECT_GT(st::Get_DPnozzle_IN(50, 0.5, 1000, 0.3, zeta, s.lngErr, s.sErrMsg), 0);
  EXPECT_NEAR(zeta, 0.09 + 1.438 - 1, 1e-12);

  EXPECT_NEAR(st::Get_DPnozzle_OUT(1e5, 2, 1000, 0.5, zeta, s.lngErr, s.sErrMsg), 4 * 1000 * (1 - 0.25 + 0.3365) / 2,
              1e-9);
  EXPECT_NEAR(zeta, 1.0865, 1e-12);
  EXPECT_EQ(st::Get_DPnozzle_OUT(2000, 3, 900, 1, zeta, s.lngErr, s.sErrMsg), 0);
  EXPECT_EQ(zeta, 0);

  // The pressure drop scales with the dynamic pressure.
  const double dp1 = st::Get_DPnozzle_OUT(800, 1, 1000, 0.4, zeta, s.lngErr, s.sErrMsg);
  const double dp2 = st::Get_DPnozzle_OUT(800, 2, 500, 0.4, zeta, s.lngErr, s.sErrMsg);
  EXPECT_NEAR(dp2, 2 * dp1, 1e-9);
}

// The signs of a water box's nozzles against the textbook (Borda-Carnot; Kays and London's
// entrance and exit relations): in turbulent flow the expansion out of the inlet nozzle raises the
// static pressure by rho v^2 sigma (1 - sigma), a regain printed as a negative drop; the contraction
// into the outlet nozzle lowers it by more than the dynamic-pressure change; both together, at one
// nozzle velocity, lose the two irreversible losses and never gain.
TEST(NozzlePressureDrop, ExpansionRegainsAndContractionLosesAsTheTextbookSays) {
  Status s;
  double zeta = 0;
  const double v = 2.6, rho = 998;
  for (double sigma : {0.12, 0.27, 0.49}) {
    SCOPED_TRACE(sigma);
    const double in = st::Get_DPnozzle_IN(1e5, v, rho, sigma, zeta, s.lngErr, s.sErrMsg);
    EXPECT_NEAR(in, -rho * v * v * sigma * (1 - sigma), 1e-9);
    const double out = st::Get_DPnozzle_OUT(1e5, v, rho, sigma, zeta, s.lngErr, s.sErrMsg);
    const double kc = st::Get_KE_OutletPolynomial(sigma);
    EXPECT_GT(kc, 0);
    EXPECT_NEAR(out, rho * v * v / 2 * (1 - sigma * sigma + kc), 1e-9);
    EXPECT_NEAR(in + out, rho * v * v / 2 * ((1 - sigma) * (1 - sigma) + kc), 1e-9);
    EXPECT_GT(in + out, rho * v * v / 2 * 0.5) << "about a velocity head or more is lost";
  }
  EXPECT_EQ(s.lngErr, 0);
}

TEST(NozzlePressureDrop, NotAvailableWhenTheCoefficientFails) {
  Status s;
  double zeta = 99;
  EXPECT_EQ(st::Get_DPnozzle_OUT(500, 1, 1000, -0.2, zeta, s.lngErr, s.sErrMsg), vb::NotAvailableDbl);
  EXPECT_EQ(s.lngErr, vb::err::SubscriptOutOfRange);
  EXPECT_EQ(s.sErrMsg, "Subscript out of range\r\nGet_KE_OUT");
  EXPECT_EQ(zeta, 99);

  EXPECT_EQ(st::Get_DPnozzle_IN(500, 1, 1000, std::nan(""), zeta, s.lngErr, s.sErrMsg), vb::NotAvailableDbl);
  EXPECT_GT(s.lngErr, 0);
}

}  // namespace
