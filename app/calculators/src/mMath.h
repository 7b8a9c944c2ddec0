#pragma once
// Least-squares polynomial fit: y = c0 + c1 x + ... + cM x^M through N points, with the coefficient
// of determination of the fit. The normal equations are solved by Crout's LU decomposition with
// implicit partial pivoting (each row scaled by its largest element before the pivot is chosen),
// then forward and back substitution. All arithmetic is in Doubles; the entry takes and returns
// Singles.
//
// Inside the fit the arrays are 1-based, as the formulas are written: element 0 of every vector is
// unused. Result codes: 0 success, 401 too few points for the degree, 402 a singular normal matrix
// (every x equal to 0, say), which gives no coefficients at all.
#include <string>
#include <vector>

#include "vb/types.h"

namespace trelm {

inline constexpr vb::Long kFitTooFewPoints = 401;
inline constexpr vb::Long kFitSingularMatrix = 402;
inline constexpr const char* kFitTooFewPointsText = "Too few points for the required degree polynomium order!";
inline constexpr const char* kFitSingularMatrixText = "Singular Matrix.";

// Fits a polynomial of degree Degree through the points (x(i), y(i)), i = 0 To N - 1, N the size of
// x. On success Coeff(j) = the coefficient of x^j, j = 0 To Degree (Coeff is not resized: the
// caller gives it at least Degree + 1 elements), RC = the coefficient of determination, and lngErr
// and sErrMsg are left as they were. On a failed fit lngErr and sErrMsg receive its code and text
// (401 or 402) and Coeff and RC are left as they were. A run-time error inside the fit is shown
// ("Error n" and its description, routine "MakeInterpolation") and leaves everything as it was.
void MakeInterpolation(const std::vector<vb::Single>& x, const std::vector<vb::Single>& y, vb::Integer Degree,
                       std::vector<vb::Single>& Coeff, vb::Single& RC, vb::Long& lngErr, std::string& sErrMsg);

// The fit proper on 1-based X(1 To N), Y(1 To N): C(k) the coefficient of x^(k-1), k = 1 To M + 1,
// R2 the coefficient of determination (1 when every Y is equal: the constant fits them exactly).
// Code 0, 401 (N < M + 1) or 402 (singular normal matrix; C is then not written).
void PolyFitSolve(const std::vector<double>& X, const std::vector<double>& Y, vb::Integer N, std::vector<double>& C,
                  vb::Integer M, double& R2, vb::Long& Code);

// Solves A z = B for z in place of B(1 To n); A (1-based n x n, A[r][c]) is overwritten by its LU
// decomposition. False, with B unchanged, when A is singular.
bool SolveLinearSystem(std::vector<std::vector<double>>& A, std::vector<double>& B, vb::Integer n);

// Crout's decomposition in place, the row permutation in Indx(1 To n) and its parity in D (+1 or
// -1). A pivot that is exactly 0 is replaced by 1E-20, so a nearly singular system gives very large
// numbers; a row whose elements are all 0 is a singular matrix: False, and A is left unfinished.
bool LUDecompose(std::vector<std::vector<double>>& A, vb::Integer n, std::vector<vb::Integer>& Indx, double& D);

// Forward substitution with the permutation, then back substitution: B(1 To n) becomes the solution.
void LUBackSubstitute(const std::vector<std::vector<double>>& A, vb::Integer n, const std::vector<vb::Integer>& Indx,
                      std::vector<double>& B);

}  // namespace trelm
