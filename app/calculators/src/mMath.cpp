// Least-squares polynomial fit by the normal equations and Crout's LU decomposition.
#include "mMath.h"

#include <cmath>

#include "mMsgFixed.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/math.h"

namespace trelm {

namespace {
// A zero pivot is replaced by this, as in the usual Crout routines: the solve goes on and a
// nearly singular system shows itself by very large coefficients.
constexpr double kTinyPivot = 1E-20;
}  // namespace

void MakeInterpolation(const std::vector<vb::Single>& x, const std::vector<vb::Single>& y, vb::Integer Degree,
                       std::vector<vb::Single>& Coeff, vb::Single& RC, vb::Long& lngErr, std::string& sErrMsg) {
  try {
    if (x.size() > 32767) vb::Raise(vb::err::Overflow);  // the point count is a 16-bit number
    const auto N = static_cast<vb::Integer>(x.size());
    if (y.size() < x.size() || Degree < 0) vb::Raise(vb::err::SubscriptOutOfRange);
    std::vector<double> X(static_cast<size_t>(N) + 1), Y(static_cast<size_t>(N) + 1);
    for (vb::Integer i = 0; i < N; ++i) {
      X[static_cast<size_t>(i) + 1] = x[static_cast<size_t>(i)];
      Y[static_cast<size_t>(i) + 1] = y[static_cast<size_t>(i)];
    }
    std::vector<double> C;
    double R2 = 0;
    vb::Long code = 0;
    PolyFitSolve(X, Y, N, C, Degree, R2, code);
    if (code != 0) {
      lngErr = code;
      sErrMsg = code == kFitSingularMatrix ? kFitSingularMatrixText : kFitTooFewPointsText;
      return;
    }
    if (Coeff.size() < static_cast<size_t>(Degree) + 1) vb::Raise(vb::err::SubscriptOutOfRange);
    RC = vb::CSng(R2);
    for (vb::Integer j = 1; j <= Degree + 1; ++j) Coeff[static_cast<size_t>(j) - 1] = vb::CSng(C[static_cast<size_t>(j)]);
  } catch (const vb::Error& e) {
    ShowErrorReport(e.Number(), e.Description(), "MakeInterpolation");
  }
}

void PolyFitSolve(const std::vector<double>& X, const std::vector<double>& Y, vb::Integer N, std::vector<double>& C,
                  vb::Integer M, double& R2, vb::Long& Code) {
  Code = 0;
  if (N < M + 1) {
    Code = kFitTooFewPoints;
    return;
  }
  const auto m = static_cast<size_t>(M);
  // Power sums: Sx(j) = sum X^j, j = 0 To 2M; Sxy(j) = sum Y X^j, j = 0 To M.
  std::vector<double> Sx(2 * m + 1, 0.0), Sxy(m + 1, 0.0);
  for (vb::Integer i = 1; i <= N; ++i) {
    const double xi = X[static_cast<size_t>(i)], yi = Y[static_cast<size_t>(i)];
    double p = 1;
    Sx[0] += 1;
    for (size_t j = 1; j <= 2 * m; ++j) Sx[j] += (p *= xi);
    double q = yi;
    Sxy[0] += yi;
    for (size_t j = 1; j <= m; ++j) Sxy[j] += (q *= xi);
  }
  // Normal equations with the highest power first: z(r) is the coefficient of x^(M+1-r).
  const size_t n = m + 1;
  std::vector<std::vector<double>> A(n + 1, std::vector<double>(n + 1, 0.0));
  std::vector<double> B(n + 1, 0.0);
  for (size_t r = 1; r <= n; ++r) {
    for (size_t c = 1; c <= n; ++c) A[r][c] = Sx[2 * m + 2 - r - c];
    B[r] = Sxy[m + 1 - r];
  }
  if (!SolveLinearSystem(A, B, static_cast<vb::Integer>(n))) {
    Code = kFitSingularMatrix;
    return;
  }
  C.assign(n + 1, 0.0);
  for (size_t r = 1; r <= n; ++r) C[m + 2 - r] = B[r];

  // R2 = 1 - SSE / sum (Y - mean)^2. The spread is summed about the mean (not as Syy - Sy^2 / N), so
  // that equal values give exactly 0: the constant then fits every point and R2 is 1.
  const double mean = Sxy[0] / N;
  double spread = 0, sse = 0;
  for (vb::Integer i = 1; i <= N; ++i) {
    const double xi = X[static_cast<size_t>(i)];
    double v = C[n];
    for (size_t k = m; k >= 1; --k) v = xi * v + C[k];
    const double e = v - Y[static_cast<size_t>(i)];
    sse += e * e;
    const double d = Y[static_cast<size_t>(i)] - mean;
    spread += d * d;
  }
  R2 = spread == 0 ? 1.0 : 1.0 - vb::Div(sse, spread);
}

bool SolveLinearSystem(std::vector<std::vector<double>>& A, std::vector<double>& B, vb::Integer n) {
  std::vector<vb::Integer> Indx(static_cast<size_t>(n) + 1, 0);
  double D = 1;
  if (!LUDecompose(A, n, Indx, D)) return false;
  LUBackSubstitute(A, n, Indx, B);
  return true;
}

bool LUDecompose(std::vector<std::vector<double>>& A, vb::Integer n, std::vector<vb::Integer>& Indx, double& D) {
  const auto N = static_cast<size_t>(n);
  std::vector<double> scale(N + 1, 0.0);
  D = 1;
  for (size_t i = 1; i <= N; ++i) {
    double big = 0;
    for (size_t j = 1; j <= N; ++j)
      if (std::abs(A[i][j]) > big) big = std::abs(A[i][j]);
    if (big == 0) return false;  // a row of zeros: singular
    scale[i] = 1 / big;
  }
  for (size_t j = 1; j <= N; ++j) {
    for (size_t i = 1; i < j; ++i) {
      double s = A[i][j];
      for (size_t k = 1; k < i; ++k) s -= A[i][k] * A[k][j];
      A[i][j] = s;
    }
    double big = 0;
    size_t imax = j;
    for (size_t i = j; i <= N; ++i) {
      double s = A[i][j];
      for (size_t k = 1; k < j; ++k) s -= A[i][k] * A[k][j];
      A[i][j] = s;
      // Implicit pivoting: the candidate is judged relative to its row's largest element; ties go
      // to the later row.
      if (scale[i] * std::abs(s) >= big) {
        big = scale[i] * std::abs(s);
        imax = i;
      }
    }
    if (imax != j) {
      std::swap(A[imax], A[j]);
      D = -D;
      scale[imax] = scale[j];
    }
    Indx[j] = static_cast<vb::Integer>(imax);
    if (j < N) {
      if (A[j][j] == 0) A[j][j] = kTinyPivot;
      const double inv = 1 / A[j][j];
      for (size_t i = j + 1; i <= N; ++i) A[i][j] *= inv;
    }
  }
  if (A[N][N] == 0) A[N][N] = kTinyPivot;
  return true;
}

void LUBackSubstitute(const std::vector<std::vector<double>>& A, vb::Integer n, const std::vector<vb::Integer>& Indx,
                      std::vector<double>& B) {
  const auto N = static_cast<size_t>(n);
  size_t ii = 0;
  for (size_t i = 1; i <= N; ++i) {
    const auto ip = static_cast<size_t>(Indx[i]);
    double s = B[ip];
    B[ip] = B[i];
    if (ii != 0) {
      for (size_t j = ii; j < i; ++j) s -= A[i][j] * B[j];
    } else if (s != 0) {
      ii = i;
    }
    B[i] = s;
  }
  for (size_t i = N; i >= 1; --i) {
    double s = B[i];
    for (size_t j = i + 1; j <= N; ++j) s -= A[i][j] * B[j];
    B[i] = vb::Div(s, A[i][i]);
  }
}

}  // namespace trelm
