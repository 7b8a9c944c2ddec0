/*
 * Computes pressure, enthalpy and entropy of a fluid from temperature and specific volume with a
 * Martin-Hou equation of state. Enthalpy and entropy combine an ideal-gas part, integrated from a
 * heat capacity polynomial, with residual terms obtained by integrating the pressure equation over
 * volume. The three results therefore depend on the same A, B, C, b and K, and a change to the
 * form of the pressure equation must be carried into both residual expressions. The fluid must be
 * attached first, since its molar mass and critical temperature enter each of them.
 */
#include "martin_hou.hpp"

#include <cmath>

namespace TAVRIN {

MartinHouEquation::MartinHouEquation() {
    A.fill(nan_value);
    B.fill(nan_value);
    C.fill(nan_value);
    hvT_coeffs.fill(nan_value);
}

void MartinHouEquation::reset() {
    PropertyEquation::reset();
    A.fill(nan_value);
    B.fill(nan_value);
    C.fill(nan_value);
    b = K = alpha = cdot = nan_value;
    // The offsets are added to the results, so their neutral value is 0, while NaN marks
    // coefficients that are not set.
    href = sref = 0.0;
}

// Layout of the column: b, K, then A, B, C for each of the four terms, so the term in 1/w^2 fills
// rows 2 to 4 and the one in 1/w^5 rows 11 to 13. The fifth array elements are not included.
Eigen::MatrixXd MartinHouEquation::pressureCoefficients() const {
    Eigen::MatrixXd c(14, 1);
    c(0, 0) = b;
    c(1, 0) = K;
    for (int k = 0; k < 4; ++k) {
        c(2 + 3 * k, 0) = A[k];
        c(3 + 3 * k, 0) = B[k];
        c(4 + 3 * k, 0) = C[k];
    }
    return c;
}

Eigen::MatrixXd MartinHouEquation::caloricCoefficients() const {
    Eigen::MatrixXd c(9, 1);
    for (int k = 0; k < 9; ++k) c(k, 0) = hvT_coeffs[k];
    return c;
}

// Only b and K are tested; A, B and C are not examined.
bool MartinHouEquation::hasPressureEquation() const {
    return std::isfinite(b) && std::isfinite(K) && !nearlyEqual(b, 0.0, double_epsilon) &&
           !nearlyEqual(K, 0.0, double_epsilon);
}

bool MartinHouEquation::hasCaloricEquation() const {
    const Eigen::MatrixXd c = caloricCoefficients();
    return c.size() > 0 && !nearlyEqual(c(0, 0), 0.0, double_epsilon);
}

// Sums R T / w and four terms (A + B T + C exp(-K T / Tc)) / w^i for i = 2 to 5, with w = v - b.
// The volume must be greater than b, because the terms diverge as w approaches 0.
double MartinHouEquation::pressureAt(double T, double v, double R, double Tc) const {
    const double w = v - b;
    const double E = std::exp(-(K * T / Tc));
    const double w2 = w * w;
    const double w3 = w2 * w;
    const double w4 = w3 * w;
    const double w5 = w4 * w;
    double p = R * T / w;
    p = p + (B[0] * T + A[0] + C[0] * E) / w2;
    p = p + (B[1] * T + A[1] + C[1] * E) / w3;
    p = p + (B[2] * T + A[2] + C[2] * E) / w4;
    p = p + (B[3] * T + A[3] + C[3] * E) / w5;
    return p;
}

int MartinHouEquation::pressure(const double& T, const double& v, double& out) const {
    if (!fluid || T <= 0 || v <= 0) return error;
    // Dividing by the molar mass turns the molar gas constant into the specific one, to match a
    // volume per mass.
    out = pressureAt(T, v, molar_gas_constant / fluid->molar_mass, fluid->T_crit);
    return noError;
}

// Integral over T of the ideal-gas heat capacity at constant pressure, cp = c0 + c1 T + ... + c4
// T^4 + c5 / T + ... + c8 / T^4. The c5 term therefore yields the logarithm. The integration
// constant is left to href.
double MartinHouEquation::idealEnthalpy(double T) const {
    const double* c = hvT_coeffs.data();
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T, T5 = T4 * T;
    return c[0] * T + c[1] * T2 / 2.0 + c[2] * T3 / 3.0 + c[3] * T4 / 4.0 + c[4] * T5 / 5.0 +
           c[5] * std::log(T) - c[6] / T - c[7] / (2.0 * T2) - c[8] / (3.0 * T3);
}

// Integral of cp / T for the same polynomial, so here the logarithm comes from c0, and each power
// of T is one lower than in idealEnthalpy.
double MartinHouEquation::idealEntropy(double T) const {
    const double* c = hvT_coeffs.data();
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    return c[0] * std::log(T) + c[1] * T + c[2] * T2 / 2.0 + c[3] * T3 / 3.0 + c[4] * T4 / 4.0 -
           c[5] / T - c[6] / (2.0 * T2) - c[7] / (3.0 * T3) - c[8] / (4.0 * T4);
}

namespace {
// Sum over k = 0..3 of a[k] / ((n - 1 + k) w^(k+1)).
double residual_sum(const std::array<double, 5>& a, int n, double w) {
    double sum = 0.0;
    double power = 1.0;
    for (int k = 0; k < 4; ++k) {
        power *= w;
        // With n = 2 the divisors are 1, 2, 3, 4, and each term is the integral of a[k] / w^(k+2)
        // from w to infinity, which matches the powers in pressureAt. For a[0] = 1 and w = 0.5 the
        // first term is 2. A value of n = 1 would divide by zero at k = 0.
        sum += a[k] / (static_cast<double>(n - 1 + k) * power);
    }
    return sum;
}
}  // namespace

int MartinHouEquation::enthalpy(const double& T, const double& v, double& out) const {
    if (!fluid || T <= 0 || v <= 0) return error;
    const double R = molar_gas_constant / fluid->molar_mass;
    const double Tc = fluid->T_crit;
    const double p = pressureAt(T, v, R, Tc);
    const double w = v - b;
    const double tau = K * T / Tc;
    const double E = std::exp(-tau);
    const double S_A = residual_sum(A, first_power, w);
    const double S_C = residual_sum(C, first_power, w);
    // The residual part integrates T dp/dT - p over volume. The B terms cancel in that difference,
    // and the exponential contributes the factor 1 + tau. At large volume v p tends to R T and the
    // sums vanish, leaving idealEnthalpy + href.
    out = (v * p - R * T) + (E * (1.0 + tau) * S_C + S_A + idealEnthalpy(T)) + href;
    return noError;
}

int MartinHouEquation::entropy(const double& T, const double& v, double& out) const {
    if (!fluid || T <= 0 || v <= 0) return error;
    const double R = molar_gas_constant / fluid->molar_mass;
    const double Tc = fluid->T_crit;
    const double w = v - b;
    const double E = std::exp(-(K * T / Tc));
    const double S_B = residual_sum(B, first_power, w);
    const double S_C = residual_sum(C, first_power, w);
    // The residual part integrates dp/dT over volume, so A, which does not depend on T, drops out
    // and the exponential brings the factor K / Tc. Because idealEntropy is based on cp, R ln(T)
    // is subtracted through w / T. The logarithm needs v > b.
    out = R * std::log(w / T) + ((K / Tc) * E * S_C - S_B + idealEntropy(T)) + sref;
    return noError;
}

// The caller must supply v with at least as many elements as T; the elements are not range-checked
// as in the scalar form.
int MartinHouEquation::pressure(const Eigen::VectorXd& T, const Eigen::VectorXd& v,
                                Eigen::VectorXd& OUT) const {
    if (!fluid) return error;
    const double R = molar_gas_constant / fluid->molar_mass;
    OUT.resize(T.size());
    for (Eigen::Index k = 0; k < T.size(); ++k) OUT(k) = pressureAt(T(k), v(k), R, fluid->T_crit);
    return noError;
}

bool MartinHouEquation::equals(const MartinHouEquation& other) const {
    if (PropertyEquation::notEquals(static_cast<const PropertyEquation&>(other))) return false;
    using Vec5 = Eigen::Matrix<double, 5, 1>;
    using Vec9 = Eigen::Matrix<double, 9, 1>;
    // The maps are views onto the member arrays without a copy. All five elements are compared,
    // including the fifth, which the pressure equation does not use.
    auto v5 = [](const std::array<double, 5>& a) { return Eigen::Map<const Vec5>(a.data()); };
    auto v9 = [](const std::array<double, 9>& a) { return Eigen::Map<const Vec9>(a.data()); };
    return QPX::approxEqual(v5(A), v5(other.A)) && QPX::approxEqual(v5(B), v5(other.B)) &&
           QPX::approxEqual(v5(C), v5(other.C)) && nearlyEqual(b, other.b, double_epsilon) &&
           nearlyEqual(K, other.K, double_epsilon) &&
           nearlyEqual(alpha, other.alpha, double_epsilon) &&
           nearlyEqual(cdot, other.cdot, double_epsilon) && first_power == other.first_power &&
           QPX::approxEqual(v9(hvT_coeffs), v9(other.hvT_coeffs)) &&
           nearlyEqual(href, other.href, double_epsilon) &&
           nearlyEqual(sref, other.sref, double_epsilon);
}

}  // namespace TAVRIN
