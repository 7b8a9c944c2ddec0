// Chebyshev series of the first kind in one or two variables over the fit ranges
// [x_start, x_end] and [y_start, y_end], mapped onto [-1, 1].
#pragma once

#include <limits>

#include <Eigen/Dense>

#include "qpx_function.hpp"

namespace QPX {

// Range rule: a range with a non-finite bound is NaN throughout; otherwise the half-width is
// (end - start) / 2.
void set_range(double start, double end, double& start_out, double& end_out, double& half_out);

class Chebyshev : public Function<double>, public Function2D<double> {
public:
    Eigen::MatrixXd coeffs;  // row i: T_i of x; column j: T_j of y
    double x_start = std::numeric_limits<double>::quiet_NaN();
    double x_end = std::numeric_limits<double>::quiet_NaN();
    double y_start = std::numeric_limits<double>::quiet_NaN();
    double y_end = std::numeric_limits<double>::quiet_NaN();
    double x_half = std::numeric_limits<double>::quiet_NaN();
    double y_half = std::numeric_limits<double>::quiet_NaN();

    void setXRange(double start, double end) { set_range(start, end, x_start, x_end, x_half); }
    void setYRange(double start, double end) { set_range(start, end, y_start, y_end, y_half); }

    double normalisedX(double x) const { return (x - x_start - x_half) / x_half; }
    double normalisedY(double y) const { return (y - y_start - y_half) / y_half; }

    int evaluate(const double& x, double& out) const override { return clenshaw(x, out); }
    int derivative(const double&, double&) const override { throw NotImplementedError(); }
    int integral(const double&, double&) const override { throw NotImplementedError(); }
    using Function<double>::reservedOperation;

    virtual int evaluateProduct(const double& x, const double& y, double& out) const;
    virtual int evaluateProduct(const double& x, double& out) const;
    virtual int clenshawMany(const Eigen::VectorXd& X, const Eigen::VectorXd& Y,
                             Eigen::VectorXd& OUT) const;
    virtual int clenshaw(const double& x, const double& y, double& out) const;
    virtual int clenshaw(const double& x, double& out) const;
    virtual int evaluateMany(const Eigen::VectorXd& X, const Eigen::VectorXd& Y,
                             Eigen::VectorXd& OUT) const;
    virtual int evaluateMany(const Eigen::VectorXd& X, Eigen::VectorXd& OUT) const;
    virtual double value(const double& x, const double& y) const;
    virtual double value(const double& x) const;

    // Two-variable evaluation of the Function2D interface: the T-vector product form.
    int evaluate(const double& x, const double& y, double& out) const override {
        return evaluateProduct(x, y, out);
    }
    using Function2D<double>::derivativeX;
    using Function2D<double>::reservedOperation;
};

}  // namespace QPX
