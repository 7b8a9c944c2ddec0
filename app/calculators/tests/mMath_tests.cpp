// The least-squares fit: exact and textbook fits, its failures, and agreement with an independent
// solve (Eigen's QR decomposition of the Vandermonde matrix) on random quadratics.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "forms/scripted_presenter.h"
#include "mMath.h"

namespace {

using trelm::MakeInterpolation;

struct FitCase {
  const char* name;
  std::vector<float> x, y;
  int degree;
  std::vector<float> coeff;
  float rc;
};

TEST(PolynomialFit, ReproducesExactAndTextbookFits) {
  const FitCase cases[] = {
      // y = 1 + x + x^2 through three points: the fit passes through them.
      {"exact parabola", {0, 1, 2}, {1, 3, 7}, 2, {1, 1, 1}, 1},
      // The textbook line: SSE 0.2 against a spread of 2, so RC = 0.9.
      {"line of four points", {1, 2, 3, 4}, {1, 2, 2, 3}, 1, {0.5f, 0.6f}, 0.9f},
      // A parabola in m3/h with a pressure drop in kPa, as the curves are fitted.
      {"pressure-drop parabola", {36, 45, 54, 63, 72}, {13.32f, 19.2375f, 26.37f, 34.7175f, 44.28f}, 2,
       {1.8f, 0.05f, 0.0075f}, 1},
      // Equal values: the constant fits every point exactly.
      {"equal values", {1, 2, 3}, {4, 4, 4}, 2, {4, 0, 0}, 1},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> coeff(static_cast<size_t>(c.degree) + 1, -7);
    float rc = -7;
    int32_t err = 0;
    std::string msg = "untouched";
    MakeInterpolation(c.x, c.y, static_cast<int16_t>(c.degree), coeff, rc, err, msg);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(msg, "untouched");
    for (size_t j = 0; j < c.coeff.size(); ++j) EXPECT_NEAR(coeff[j], c.coeff[j], 2e-5 * (1 + std::abs(c.coeff[j]))) << j;
    EXPECT_NEAR(rc, c.rc, 1e-6);
  }
}

TEST(PolynomialFit, FailedFitsGiveTheirCodeAndTextAndNoCoefficients) {
  struct Case {
    const char* name;
    std::vector<float> x, y;
    int32_t code;
    const char* text;
  } cases[] = {
      {"two points for a parabola", {1, 2}, {3, 4}, 401, "Too few points for the required degree polynomium order!"},
      // Every x at 0: every power sum but the count is 0, a row of the normal matrix is all zeros.
      {"every x at 0", {0, 0, 0}, {1, 2, 3}, 402, "Singular Matrix."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forms::ScriptedPresenter::Scope messages;
    std::vector<float> coeff(3, 0);
    float rc = 0;
    int32_t err = 0;
    std::string msg;
    MakeInterpolation(c.x, c.y, 2, coeff, rc, err, msg);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(msg, c.text);
    EXPECT_EQ(coeff, std::vector<float>(3, 0));
    EXPECT_EQ(rc, 0);
    // The caller decides how to show the failure; the fit itself shows nothing.
    EXPECT_TRUE(messages->Messages.empty());
  }
}

TEST(PolynomialFit, AThreePointFitOfDegreeTwoIsExact) {
  std::vector<float> coeff(3, 0);
  float rc = 0;
  int32_t err = 0;
  std::string msg;
  MakeInterpolation({0.8f, 1.7f, 2.9f}, {5.1f, 14.3f, 33.7f}, 2, coeff, rc, err, msg);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(rc, 1, 1e-6);
  for (auto [x, y] : {std::pair{0.8f, 5.1f}, {1.7f, 14.3f}, {2.9f, 33.7f}})
    EXPECT_NEAR(coeff[0] + coeff[1] * x + coeff[2] * x * x, y, 1e-4);
}

// Coefficients and coefficient of determination from Eigen's column-pivoting QR of the
// Vandermonde matrix, in double precision.
void EigenFit(const std::vector<float>& x, const std::vector<float>& y, Eigen::Vector3d& c, double& r2) {
  const auto n = static_cast<Eigen::Index>(x.size());
  Eigen::MatrixXd V(n, 3);
  Eigen::VectorXd Y(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const double xi = x[static_cast<size_t>(i)];
    V(i, 0) = 1;
    V(i, 1) = xi;
    V(i, 2) = xi * xi;
    Y(i) = y[static_cast<size_t>(i)];
  }
  c = V.colPivHouseholderQr().solve(Y);
  const Eigen::VectorXd residual = V * c - Y;
  r2 = 1 - residual.squaredNorm() / (Y.array() - Y.mean()).square().sum();
}

TEST(PolynomialFit, AgreesWithAnIndependentQrSolveOnRandomQuadratics) {
  std::mt19937 random(48);
  struct Range {
    const char* name;
    double lo, hi;
  } ranges[] = {{"velocities in m/s", 0.5, 3.0}, {"flows in m3/h, fourth powers up to 1E8", 10, 100}};
  for (const Range& r : ranges) {
    SCOPED_TRACE(r.name);
    std::uniform_real_distribution<double> xs(r.lo, r.hi), coef(0.2, 5), noise(-0.02, 0.02);
    for (int trial = 0; trial < 50; ++trial) {
      const double scale = 1 / r.hi;  // terms of comparable size over the range
      const double a = coef(random), b = coef(random) * scale, c = coef(random) * scale * scale;
      const int n = 5 + trial % 6;
      std::vector<float> x, y;
      for (int i = 0; i < n; ++i) {
        const double xi = r.lo + (r.hi - r.lo) * i / (n - 1) + noise(random) * (r.hi - r.lo) / n;
        x.push_back(static_cast<float>(xi));
        y.push_back(static_cast<float>((a + b * xi + c * xi * xi) * (1 + noise(random))));
      }
      std::vector<float> coeff(3, 0);
      float rc = 0;
      int32_t err = 0;
      std::string msg;
      MakeInterpolation(x, y, 2, coeff, rc, err, msg);
      ASSERT_EQ(err, 0);
      Eigen::Vector3d ref;
      double r2 = 0;
      EigenFit(x, y, ref, r2);
      // Single precision: each term of the curve over the range agrees to a few units in 1E-6 of the
      // curve's size, and so does the coefficient of determination.
      const double size = std::abs(ref(0)) + std::abs(ref(1)) * r.hi + std::abs(ref(2)) * r.hi * r.hi;
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(coeff[static_cast<size_t>(j)] * std::pow(r.hi, j), ref(j) * std::pow(r.hi, j), 5e-6 * size)
            << "trial " << trial << " coefficient " << j;
      EXPECT_NEAR(rc, r2, 5e-6) << "trial " << trial;
    }
  }
}

}  // namespace
