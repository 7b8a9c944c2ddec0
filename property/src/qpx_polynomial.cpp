#include "qpx_polynomial.hpp"

#include <cmath>
#include <limits>

namespace QPX {

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

// x^n by repeated multiplication (n >= 0) or division (n < 0); no library power function, so
// that the rounding is the same on every platform.
template <class T>
T integer_power(T x, int n) {
    T result = 1;
    if (n >= 0) {
        for (int k = 0; k < n; ++k) result *= x;
    } else {
        for (int k = 0; k < -n; ++k) result /= x;
    }
    return result;
}

// Sum of c_k x^(low + k) over one column, terms added in ascending order.
template <class T, class Column>
int series_value(const Column& c, int low, T x, T& out) {
    const auto m = c.rows();
    if (m <= 0 || c.cols() != 1) {
        out = nan_value;
        return 1;
    }
    if (low < 0 && x == 0) {
        out = std::copysign(std::numeric_limits<T>::infinity(), c(0, 0));
        return 1;
    }
    T power = integer_power(x, low);
    T sum = c(0, 0) * power;
    for (Eigen::Index k = 1; k < m; ++k) {
        power *= x;
        sum = c(k, 0) * power + sum;
    }
    out = sum;
    return 0;
}

// Differentiates every column in the row variable: element (i, j) times (low + i), exponent
// one lower. A lowest exponent of 0 is a constant term whose derivative vanishes: its row is
// dropped rather than carried as 0 * x^-1, which would be infinite at x = 0.
template <class Matrix>
void differentiate(Matrix& m, int& low) {
    for (Eigen::Index i = 0; i < m.rows(); ++i) m.row(i) *= static_cast<double>(low + i);
    if (low == 0) {
        if (m.rows() > 1) {
            Matrix rest = m.bottomRows(m.rows() - 1);
            m = rest;
        }
        // A single constant row stays as a row of zeros with exponent 0.
        return;
    }
    low -= 1;
}

// Antiderivative in the row variable, valid at the point t only: a term c t^-1 integrates to
// c ln t, folded into the coefficient of the new constant term.
template <class Matrix>
bool antidifferentiate(Matrix& m, int& low, double t) {
    for (Eigen::Index i = 0; i < m.rows(); ++i) {
        const double k = static_cast<double>(low + i + 1);
        if (TAVRIN::nearlyEqual(k, 0.0, TAVRIN::double_epsilon)) {
            if (t < 2.220446049250313e-14) return false;
            m.row(i) *= std::log(t);
        } else {
            m.row(i) /= k;
        }
    }
    low += 1;
    return true;
}

// Collapses the columns of m at y: r_i = sum_j m(i, j) y^(low + j).
template <class Matrix, class Vector>
bool collapse_columns(const Matrix& m, int low, double y, Vector& r) {
    r.resize(m.rows(), 1);
    for (Eigen::Index i = 0; i < m.rows(); ++i) {
        double value = 0;
        if (series_value(m.row(i).transpose(), low, y, value) != 0) return false;
        r(i, 0) = value;
    }
    return true;
}

}  // namespace

template <class T>
int Polynomial<T>::evaluate(const T& x, T& out) const {
    return series_value(coeffs, x_low, x, out);
}

template <class T>
int Polynomial<T>::derivative(const T& x, T& out) const {
    if (coeffs.rows() <= 0) {
        out = nan_value;
        return 1;
    }
    Matrix m = coeffs;
    int low = x_low;
    differentiate(m, low);
    return series_value(m, low, x, out);
}

template <class T>
int Polynomial<T>::integral(const T& x, T& out) const {
    if (coeffs.rows() <= 0) {
        out = nan_value;
        return 1;
    }
    Matrix m = coeffs;
    int low = x_low;
    if (!antidifferentiate(m, low, x)) {
        out = nan_value;
        return 1;
    }
    return series_value(m, low, x, out);
}

template <class T>
int Polynomial<T>::evaluate(const T& x, const T& y, T& out) const {
    if (coeffs.rows() < 1 || coeffs.cols() < 1) {
        out = nan_value;
        return 1;
    }
    Matrix r;
    if (!collapse_columns(coeffs, y_low, y, r) || series_value(r, x_low, x, out) != 0) {
        out = nan_value;
        return 1;
    }
    return 0;
}

template <class T>
int Polynomial<T>::derivativeX(const T& x, const T& y, T& out) const {
    if (coeffs.rows() <= 0 || coeffs.cols() <= 0) {
        out = nan_value;
        return 1;
    }
    Matrix m = coeffs;
    int low = x_low;
    differentiate(m, low);
    Matrix r;
    if (!collapse_columns(m, y_low, y, r) || series_value(r, low, x, out) != 0) {
        out = nan_value;
        return 1;
    }
    return 0;
}

template <class T>
int Polynomial<T>::derivativeY(const T& x, const T& y, T& out) const {
    if (coeffs.rows() <= 0 || coeffs.cols() <= 0) {
        out = nan_value;
        return 1;
    }
    Matrix m = coeffs.transpose();
    int low = y_low;
    differentiate(m, low);
    Matrix s;
    if (!collapse_columns(m, x_low, x, s) || series_value(s, low, y, out) != 0) {
        out = nan_value;
        return 1;
    }
    return 0;
}

template <class T>
int Polynomial<T>::integralX(const T& x, const T& y, T& out) const {
    if (coeffs.rows() <= 0 || coeffs.cols() <= 0) {
        out = nan_value;
        return 1;
    }
    Matrix m = coeffs;
    int low = x_low;
    Matrix r;
    if (!antidifferentiate(m, low, x) || !collapse_columns(m, y_low, y, r) ||
        series_value(r, low, x, out) != 0) {
        out = nan_value;
        return 1;
    }
    return 0;
}

template <class T>
int Polynomial<T>::integralY(const T& x, const T& y, T& out) const {
    if (coeffs.rows() <= 0 || coeffs.cols() <= 0) {
        out = nan_value;
        return 1;
    }
    Matrix m = coeffs.transpose();
    int low = y_low;
    Matrix s;
    if (!antidifferentiate(m, low, y) || !collapse_columns(m, x_low, x, s) ||
        series_value(s, low, y, out) != 0) {
        out = nan_value;
        return 1;
    }
    return 0;
}

template <class T>
T Polynomial<T>::value(const T& x, const T& y) const {
    T out = nan_value;
    return evaluate(x, y, out) == 0 ? out : nan_value;
}

template <class T>
T Polynomial<T>::value(const T& x) const {
    T out = nan_value;
    return evaluate(x, out) == 0 ? out : nan_value;
}

template class Polynomial<double>;

}  // namespace QPX
