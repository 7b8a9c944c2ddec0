// Chebyshev equation with a coefficient array of fixed size N x M and no transform layer; the
// loader puts it in place of a plain Chebyshev equation of one of four sizes.
#pragma once

#include <array>
#include <string>

#include "equation.hpp"
#include "qpx_chebyshev.hpp"

namespace TAVRIN {

template <int N, int M>
class FixedChebyshev : public TavrinEquation {
public:
    std::array<double, N * M> coeffs{};  // element (i, j) at i + N j
    double x_start = nan_value, x_end = nan_value, x_half = nan_value;
    double y_start = nan_value, y_end = nan_value, y_half = nan_value;

    void setXRange(double start, double end) { QPX::set_range(start, end, x_start, x_end, x_half); }
    void setYRange(double start, double end) { QPX::set_range(start, end, y_start, y_end, y_half); }

    // Copies an N x M matrix; any other shape zeroes every coefficient and gives false.
    bool setCoefficients(const Eigen::MatrixXd& m) {
        if (m.rows() != N || m.cols() != M) {
            coeffs.fill(0.0);
            return false;
        }
        for (int j = 0; j < M; ++j)
            for (int i = 0; i < N; ++i) coeffs[i + N * j] = m(i, j);
        return true;
    }

    int evaluate(const double& x, double& out) const override { return evaluate1D(x, out); }
    int evaluate(const double& x, const double& y, double& out) const override {
        return evaluate2D(x, y, out);
    }
    std::string name() const override { return "fixed size Chebyshev function "; }
    int type() const override { return CHEBYSHEV_EQUATION; }

    virtual int evaluate2D(const double& x, const double& y, double& out) const {
        const double u = (x - x_start - x_half) / x_half;
        std::array<double, N> Tu;
        chebyshev_values<N>(u, Tu.data());
        std::array<double, N> r;
        if constexpr (M == 1) {
            for (int i = 0; i < N; ++i) r[i] = coeffs[i];
        } else {
            const double w = (y - y_start - y_half) / y_half;
            std::array<double, M> Tw;
            chebyshev_values<M>(w, Tw.data());
            for (int i = 0; i < N; ++i) r[i] = series<M>(&coeffs[i], N, Tw.data());
        }
        out = series<N>(r.data(), 1, Tu.data());
        return noError;
    }

    virtual int evaluate1D(const double& x, double& out) const {
        const double u = (x - x_start - x_half) / x_half;
        std::array<double, N> Tu;
        chebyshev_values<N>(u, Tu.data());
        out = series<N>(coeffs.data(), 1, Tu.data());
        return noError;
    }

    virtual double value(const double& x, const double& y) const {
        double out = nan_value;
        return evaluate2D(x, y, out) == 0 ? out : nan_value;
    }
    virtual double value(const double& x) const {
        double out = nan_value;
        return evaluate1D(x, out) == 0 ? out : nan_value;
    }

private:
    // T_0 .. T_{K-1} at t by the forward recurrence.
    template <int K>
    static void chebyshev_values(double t, double* T) {
        T[0] = 1.0;
        if constexpr (K > 1) T[1] = t;
        for (int k = 1; k + 1 < K; ++k) T[k + 1] = 2.0 * t * T[k] - T[k - 1];
    }

    // Sum of c[k * stride] T_k in ascending order, starting c_0 + c_1 t.
    template <int K>
    static double series(const double* c, int stride, const double* T) {
        double sum = c[0];
        if constexpr (K > 1) sum = c[0] + c[stride] * T[1];
        for (int k = 2; k < K; ++k) sum = sum + c[k * stride] * T[k];
        return sum;
    }
};

}  // namespace TAVRIN
