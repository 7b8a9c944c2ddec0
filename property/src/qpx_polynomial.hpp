// Polynomial of one or two variables with integer exponents that may start below zero:
// P(x, y) = sum_ij coeffs(i, j) x^(x_low + i) y^(y_low + j).
#pragma once

#include <memory>

#include <Eigen/Dense>

#include "foundations.hpp"
#include "qpx_function.hpp"

namespace QPX {

template <class T>
class Polynomial : public Function<T>, public Function2D<T> {
public:
    using Matrix = Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic>;

    Matrix coeffs;   // row i: power x_low + i of x; column j: power y_low + j of y
    int x_low = 0;
    int y_low = 0;
    std::shared_ptr<spdlog::logger> logger;

    Polynomial() : logger(TAVRIN::library_logger()) {}

    // One variable (a matrix of one column).
    int evaluate(const T& x, T& out) const override;
    int derivative(const T& x, T& out) const override;
    int integral(const T& x, T& out) const override;
    using Function<T>::reservedOperation;

    // Two variables.
    int evaluate(const T& x, const T& y, T& out) const override;
    int derivativeX(const T& x, const T& y, T& out) const override;
    int derivativeY(const T& x, const T& y, T& out) const override;
    int integralX(const T& x, const T& y, T& out) const override;
    int integralY(const T& x, const T& y, T& out) const override;
    using Function2D<T>::reservedOperation;

    virtual T value(const T& x, const T& y) const;
    virtual T value(const T& x) const;
};

extern template class Polynomial<double>;

}  // namespace QPX
