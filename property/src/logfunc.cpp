/*
 * Evaluates a fitted series in transformed axes and maps the result back to physical values.
 * Inputs pass through forward, the series is evaluated, a correction may be added for two inputs,
 * and back undoes the output transform. The log flags and normalisers are shared by evaluation,
 * comparison and the text form, and they must match the axes in which the coefficients were
 * fitted. The Chebyshev equation supplies the correction from its residual table, while the
 * polynomial one adds a derivative and an integral for untransformed axes.
 */
#include "logfunc.hpp"

#include <algorithm>

namespace TAVRIN {

namespace {
// Location of the transform layer's warnings in the library's message form.
constexpr const char* functions_unit = "functions";

// Describes one axis by the same two conditions that forward and back test, so the text agrees
// with the arithmetic.
std::string axis_text(bool flag, double n, const char* letter) {
    const bool normalising = isNormalising(n);
    if (flag && normalising) return fmt::format("normalized ln({})", letter);
    if (normalising) return fmt::format("normalized {}", letter);
    if (flag) return fmt::format("ln({})", letter);
    return letter;
}
}  // namespace

// The tolerance around 1 matters for logarithmic axes: forward divides by ln(n), which is 0 at n =
// 1. Non-finite values are sorted out first, so an unset NaN normaliser simply has no effect.
bool isNormalising(double n) {
    if (!std::isfinite(n)) return false;
    return !nearlyEqual(n, 0.0, double_epsilon) && !nearlyEqual(n, 1.0, double_epsilon);
}

// Makes a scalar argument fit for std::log and records a mirrored input in `sign`. With the flag
// set, -5 becomes 5 and flips the sign, 0 becomes smallest_log_argument, and -1e-20 is first
// mirrored and then clamped. Two negative inputs on logarithmic axes cancel each other's flip. NaN
// passes both comparisons unchanged.
template <class T>
double LogFunc<T>::logInput(double a, bool flag, double& sign) const {
    if (!flag) return a;
    if (a < 0) {
        sign *= -1.0;
        log_located(logger, spdlog::level::warn, functions_unit, 371,
                    "Calling a function with a \"{}\" with a negative number: \"{}\".", "logarithm", a);
        a = -a;
    }
    if (a < smallest_log_argument) {
        log_located(logger, spdlog::level::warn, functions_unit, 378,
                    "Calling a function with a \"{}\" with a very small number: \"{}\".", "logarithm",
                    a);
        a = smallest_log_argument;
    }
    return a;
}

// Without a series `out` is left untouched, whereas a failing series sets it to NaN. As an example
// of the axes, x = 100 with log_x and nrm_x = 10 enters the series as ln(100) / ln(10) = 2, and on
// an output axis of the same kind a series value of 2 maps back to 100.
template <class T>
int LogFunc<T>::evaluate(const double& x, const double& y, double& out) const {
    if (!function) return error;
    double sign = 1.0;
    const double xi = logInput(x, log_x, sign);
    const double yi = logInput(y, log_y, sign);
    const double X = forward(xi, log_x, nrm_x);
    const double Y = forward(yi, log_y, nrm_y);
    double r = nan_value;
    // The cast to the base class selects its scalar two-input overload.
    if (static_cast<const QPX::Function2D<double>&>(*function).evaluate(X, Y, r) != 0) {
        out = nan_value;
        return error;
    }
    // The correction belongs to the series' output axis, so it must be added before back. On a
    // plain logarithmic output a correction of 0.01 multiplies the result by exp(0.01), about
    // 1.01.
    r += seriesCorrection(X, Y);
    out = back(r, log_z, nrm_z) * sign;
    return noError;
}

// With a single input the y settings describe the output axis, so log_y and nrm_y are used for
// mapping back and the z settings play no part. No series correction is applied here.
template <class T>
int LogFunc<T>::evaluate(const double& x, double& out) const {
    if (!function) return error;
    double sign = 1.0;
    const double xi = logInput(x, log_x, sign);
    const double X = forward(xi, log_x, nrm_x);
    double r = nan_value;
    if (static_cast<const QPX::Function<double>&>(*function).evaluate(X, r) != 0) {
        out = nan_value;
        return error;
    }
    out = back(r, log_y, nrm_y) * sign;
    return noError;
}

// Evaluates paired points, X(k) with Y(k), not a grid. Unlike the scalar form it neither mirrors
// nor clamps: it warns once per axis, naming the smallest element, and a negative value on a
// logarithmic axis becomes NaN in forward. Vectors of different length give an error and an empty
// OUT.
template <class T>
int LogFunc<T>::evaluate(const Eigen::VectorXd& X, const Eigen::VectorXd& Y,
                         Eigen::VectorXd& OUT) const {
    if (!function) return error;
    if (log_x && X.size() > 0 && X.minCoeff() < smallest_log_argument)
        log_located(logger, spdlog::level::warn, functions_unit, 512,
                    "Calling \"{}\" function for a very small or negative number: \"{}\".", "log",
                    X.minCoeff());
    if (log_y && Y.size() > 0 && Y.minCoeff() < smallest_log_argument)
        log_located(logger, spdlog::level::warn, functions_unit, 513,
                    "Calling \"{}\" function for a very small or negative number: \"{}\".", "log",
                    Y.minCoeff());
    if (X.size() != Y.size()) {
        OUT.resize(0);
        return error;
    }
    Eigen::VectorXd Xt = X.unaryExpr([this](double t) { return forward(t, log_x, nrm_x); });
    Eigen::VectorXd Yt = Y.unaryExpr([this](double t) { return forward(t, log_y, nrm_y); });
    int status = 0;
    if constexpr (std::is_same_v<T, QPX::Chebyshev>) {
        status = function->evaluateMany(Xt, Yt, OUT);
    } else {
        OUT.resize(X.size());
        for (Eigen::Index k = 0; k < X.size(); ++k) {
            double value = nan_value;
            if (static_cast<const QPX::Function2D<double>&>(*function).evaluate(Xt(k), Yt(k), value) != 0)
                status = 1;
            OUT(k) = value;
        }
    }
    // One failing point invalidates the whole batch: every element becomes NaN, including those
    // that were computed.
    if (status != 0) {
        OUT.setConstant(X.size(), nan_value);
        return error;
    }
    // The correction is looked up at the transformed coordinates and has to come before the output
    // is mapped back, as in the scalar form.
    for (Eigen::Index k = 0; k < OUT.size(); ++k) OUT(k) += seriesCorrection(Xt(k), Yt(k));
    OUT = OUT.unaryExpr([this](double r) { return back(r, log_z, nrm_z); });
    return noError;
}

template <class T>
int LogFunc<T>::evaluate(const Eigen::VectorXd& X, Eigen::VectorXd& OUT) const {
    if (!function) return error;
    if (log_x && X.size() > 0 && X.minCoeff() < smallest_log_argument)
        log_located(logger, spdlog::level::warn, functions_unit, 475,
                    "Calling \"{}\" function for a very small or negative number: \"{}\".", "log",
                    X.minCoeff());
    Eigen::VectorXd Xt = X.unaryExpr([this](double t) { return forward(t, log_x, nrm_x); });
    int status = 0;
    if constexpr (std::is_same_v<T, QPX::Chebyshev>) {
        status = function->evaluateMany(Xt, OUT);
    } else {
        OUT.resize(X.size());
        for (Eigen::Index k = 0; k < X.size(); ++k) {
            double value = nan_value;
            if (static_cast<const QPX::Function<double>&>(*function).evaluate(Xt(k), value) != 0)
                status = 1;
            OUT(k) = value;
        }
    }
    if (status != 0) {
        OUT.setConstant(X.size(), nan_value);
        return error;
    }
    // As in the scalar one-input form, y is the output axis here.
    OUT = OUT.unaryExpr([this](double r) { return back(r, log_y, nrm_y); });
    return noError;
}

// Takes a rectangular table, one inner vector per matrix row. Empty input leaves the present
// coefficients in place, while rows of unequal length clear them. In both cases the Chebyshev
// instance reports true and the polynomial one false, so a true result does not prove that
// coefficients were stored.
template <class T>
bool LogFunc<T>::setCoefficients(const std::vector<std::vector<double>>& rows) {
    constexpr bool lenient = std::is_same_v<T, QPX::Chebyshev>;
    if (!function) return false;
    if (rows.empty() || rows.front().empty()) return lenient;
    const std::size_t cols = rows.front().size();
    Eigen::MatrixXd m(static_cast<Eigen::Index>(rows.size()), static_cast<Eigen::Index>(cols));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() != cols) {
            function->coeffs.resize(0, 0);
            return lenient;
        }
        for (std::size_t j = 0; j < cols; ++j)
            m(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)) = rows[i][j];
    }
    function->coeffs = std::move(m);
    return true;
}

// Stores the values as a single column, the shape that expression() reads as an equation of one
// input. An empty list is refused for a polynomial but gives a Chebyshev series without
// coefficients.
template <class T>
bool LogFunc<T>::setCoefficients(const std::vector<double>& values) {
    if (!function) return false;
    if constexpr (!std::is_same_v<T, QPX::Chebyshev>) {
        if (values.empty()) return false;
    }
    function->coeffs =
        Eigen::Map<const Eigen::VectorXd>(values.data(), static_cast<Eigen::Index>(values.size()));
    return true;
}

// Two layers without a series can still be equal if their axis settings agree. Chebyshev ranges
// are compared with tolerance, the polynomial's lower exponents or bounds exactly; the logger is
// not compared.
template <class T>
bool LogFunc<T>::equals(const LogFunc<T>& other) const {
    if (!function || !other.function) {
        if (function || other.function) return false;
    } else {
        const T& a = *function;
        const T& b = *other.function;
        if constexpr (std::is_same_v<T, QPX::Chebyshev>) {
            const double ra[] = {a.x_start, a.x_end, a.x_half, a.y_start, a.y_end, a.y_half};
            const double rb[] = {b.x_start, b.x_end, b.x_half, b.y_start, b.y_end, b.y_half};
            for (int k = 0; k < 6; ++k)
                if (!nearlyEqual(ra[k], rb[k], double_epsilon)) return false;
        } else {
            if (a.x_low != b.x_low || a.y_low != b.y_low) return false;
        }
        if (!QPX::approxEqual(a.coeffs, b.coeffs)) return false;
    }
    return log_x == other.log_x && log_y == other.log_y && log_z == other.log_z &&
           nearlyEqual(nrm_x, other.nrm_x, double_epsilon) &&
           nearlyEqual(nrm_y, other.nrm_y, double_epsilon) &&
           nearlyEqual(nrm_z, other.nrm_z, double_epsilon);
}

// The number of coefficient columns decides the wording: none means undefined, one means that y is
// the output, and more mean that x and y are inputs and z is the output.
template <class T>
std::string LogFunc<T>::expression() const {
    std::string text = axis_text(log_x, nrm_x, "x");
    Eigen::MatrixXd m;
    if (!coefficients(m) || m.cols() == 0) return "UNDEFINED EQUATION";
    if (m.cols() == 1) return text + " and " + axis_text(log_y, nrm_y, "y");
    return text + ", " + axis_text(log_y, nrm_y, "y") + " and " + axis_text(log_z, nrm_z, "z");
}

// The member templates are defined in this file, and the header declares these two instances
// extern. Another series type needs its own line in both places to link.
template class LogFunc<QPX::Polynomial<double>>;
template class LogFunc<QPX::Chebyshev>;

// The series differentiates in its own axes and no chain rule is applied here, so transformed axes
// are refused with NaN. With nrm_x = 100, for example, the slope over x / 100 would be 100 times
// the slope over x. The y settings are checked because y is the output axis of a one-input
// equation.
int Polynomial::derivative(const double& x, double& out) const {
    if (!function) return error;
    if (log_x || log_y || isNormalising(nrm_x) || isNormalising(nrm_y)) {
        out = nan_value;
        return error;
    }
    return function->derivative(x, out);
}

// Refuses transformed axes for the same reason as derivative: the integral would be taken over the
// transformed variable.
int Polynomial::integral(const double& x, double& out) const {
    if (!function) return error;
    if (log_x || log_y || isNormalising(nrm_x) || isNormalising(nrm_y)) {
        out = nan_value;
        return error;
    }
    return function->integral(x, out);
}

// Both bases must agree, the equation metadata and the transform layer. The casts pick each base's
// own overload, which avoids calling this function again.
bool Polynomial::equals(const Polynomial& other) const {
    if (PropertyEquation::notEquals(static_cast<const PropertyEquation&>(other))) return false;
    if (Base::notEquals(static_cast<const Base&>(other))) return false;
    return type() == other.type();
}

bool Chebyshev::equals(const Chebyshev& other) const {
    if (PropertyEquation::notEquals(static_cast<const PropertyEquation&>(other))) return false;
    if (Base::notEquals(static_cast<const Base&>(other))) return false;
    const Eigen::MatrixXd &mine = residuals.rows(), &theirs = other.residuals.rows();
    // Eigen requires equal dimensions for an elementwise comparison, so the sizes are tested
    // first. The residual rows must match exactly, without tolerance.
    if (mine.rows() != theirs.rows() || mine.cols() != theirs.cols() || mine != theirs) return false;
    return type() == other.type();
}

// The nodes are stored in the axes valid at the time of this call, so log_x, log_y, nrm_x and
// nrm_y must be set beforehand. Changing them later would leave the table in the old axes while
// evaluate queries it in the new ones.
std::string Chebyshev::setIsobarResiduals(const Eigen::MatrixXd& rows) {
    // The states' T and v on the series' input axes, as evaluate maps its arguments.
    return residuals.set(
        rows, [this](double T) { return forward(T, log_x, nrm_x); },
        [this](double v) { return forward(v, log_y, nrm_y); });
}

}  // namespace TAVRIN
