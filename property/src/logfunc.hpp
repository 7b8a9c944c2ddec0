// Transform layer around a numeric series: each input may be taken as its natural logarithm
// and divided by a normaliser, and the series result is mapped back the same way. The fitted
// polynomial and Chebyshev property equations are this layer joined with the metadata of a
// property equation.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "equation.hpp"
#include "isobar_residuals.hpp"
#include "qpx_chebyshev.hpp"
#include "qpx_polynomial.hpp"

namespace TAVRIN {

// A normaliser takes effect unless it is non-finite, 0 or 1.
bool isNormalising(double n);

// Smallest argument of a logarithmic axis: inputs below it are clamped to it.
inline constexpr double smallest_log_argument = 2.220446049250313e-14;

template <class T>
class LogFunc {
public:
    std::shared_ptr<T> function;
    bool log_x = false, log_y = false, log_z = false;
    double nrm_x = 1.0, nrm_y = 1.0, nrm_z = 1.0;
    std::shared_ptr<spdlog::logger> logger;

    LogFunc() : function(std::make_shared<T>()), logger(get_logger(false, library_logger_name)) {}
    virtual ~LogFunc() = default;

    virtual bool coefficients(Eigen::MatrixXd& out) const {
        if (!function) return false;
        out = function->coeffs;
        return true;
    }
    virtual bool setCoefficients(const std::vector<std::vector<double>>& rows);
    virtual bool setCoefficients(const std::vector<double>& values);
    virtual bool setCoefficients(const Eigen::MatrixXd& matrix) {
        if (!function) return false;
        function->coeffs = matrix;
        return true;
    }
    virtual bool equals(const LogFunc<T>& other) const;
    virtual bool notEquals(const LogFunc<T>& other) const { return !equals(other); }

    virtual int evaluate(const Eigen::VectorXd& X, const Eigen::VectorXd& Y,
                         Eigen::VectorXd& OUT) const;
    virtual int evaluate(const double& x, const double& y, double& out) const;
    virtual int evaluate(const Eigen::VectorXd& X, Eigen::VectorXd& OUT) const;
    virtual int evaluate(const double& x, double& out) const;
    virtual int derivative(const double&, double&) const { throw NotImplementedError(); }
    virtual int integral(const double&, double&) const { throw NotImplementedError(); }
    virtual std::string expression() const;

    // Replaces the numeric function by a copy of `source`.
    bool setFunction(const T& source) {
        function = std::make_shared<T>(source);
        return true;
    }

protected:
    // Correction added to the series' value at (X, Y) in its own axes, before the output is mapped
    // back; none unless a derived equation carries one.
    virtual double seriesCorrection(double /*X*/, double /*Y*/) const { return 0.0; }

    static double forward(double t, bool flag, double n) {
        const bool normalising = isNormalising(n);
        if (flag && normalising) return std::log(t) / std::log(n);
        if (flag) return std::log(t);
        if (normalising) return t / n;
        return t;
    }
    static double back(double r, bool flag, double n) {
        const bool normalising = isNormalising(n);
        if (flag && normalising) return std::exp(r * std::log(n));
        if (flag) return std::exp(r);
        if (normalising) return r * n;
        return r;
    }
    // Input of a logarithmic axis: a negative value is mirrored (flipping the result's sign), a
    // tiny one clamped, each with a warning.
    double logInput(double a, bool flag, double& sign) const;
};

// Polynomial property equation.
class Polynomial : public LogFunc<QPX::Polynomial<double>>, public PropertyEquation {
public:
    using Base = LogFunc<QPX::Polynomial<double>>;
    using PropertyEquation::logger;

    int evaluate(const double& x, double& out) const override { return Base::evaluate(x, out); }
    int evaluate(const double& x, const double& y, double& out) const override {
        return Base::evaluate(x, y, out);
    }
    using Base::evaluate;
    std::string name() const override { return expression(); }
    int type() const override { return POLYNOMIAL_EQUATION; }

    int derivative(const double& x, double& out) const override;
    int integral(const double& x, double& out) const override;
    std::string expression() const override { return "polynomial function " + Base::expression(); }
    virtual bool equals(const Polynomial& other) const;
    virtual bool notEquals(const Polynomial& other) const { return !equals(other); }
    using Base::equals;
    using Base::notEquals;
    using PropertyEquation::equals;
    using PropertyEquation::notEquals;
};

// Chebyshev property equation.
class Chebyshev : public LogFunc<QPX::Chebyshev>, public PropertyEquation {
public:
    using Base = LogFunc<QPX::Chebyshev>;
    using PropertyEquation::logger;

    int evaluate(const double& x, double& out) const override { return Base::evaluate(x, out); }
    int evaluate(const double& x, const double& y, double& out) const override {
        return Base::evaluate(x, y, out);
    }
    using Base::evaluate;
    std::string name() const override { return expression(); }
    int type() const override { return CHEBYSHEV_EQUATION; }

    std::string expression() const override { return "Chebyshev function " + Base::expression(); }

    // The series' residuals at the tabulated states it was fitted to (rows of p, T, v and the
    // residual in the output axis), added back between them (see isobar_residuals.hpp). Gives an
    // empty text when taken, else why the rows were refused (the series then stands alone).
    std::string setIsobarResiduals(const Eigen::MatrixXd& rows);
    const IsobarResiduals& isobarResiduals() const { return residuals; }

    virtual bool equals(const Chebyshev& other) const;
    virtual bool notEquals(const Chebyshev& other) const { return !equals(other); }
    using Base::equals;
    using Base::notEquals;
    using PropertyEquation::equals;
    using PropertyEquation::notEquals;

protected:
    double seriesCorrection(double X, double Y) const override { return residuals.at(X, Y); }

private:
    IsobarResiduals residuals;
};

extern template class LogFunc<QPX::Polynomial<double>>;
extern template class LogFunc<QPX::Chebyshev>;

}  // namespace TAVRIN
