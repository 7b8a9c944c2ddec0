/*
 * Evaluates Chebyshev series at single points or over vectors of points. Arguments are first
 * mapped through normalisedX and normalisedY, then the coefficients are either summed against
 * explicit T vectors or run through a Clenshaw recurrence, which never forms the T values. The
 * status reflects the shape of the coefficients or a caught allocation failure, not the argument:
 * a point outside the fit range is still evaluated, and a range that was never set gives NaN with
 * status 0, unless the series has a single coefficient in that variable.
 */
#include "qpx_chebyshev.hpp"

#include <cmath>
#include <new>

namespace QPX {

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

// T_0 .. T_d at t by the forward recurrence T_{k+1} = 2t T_k - T_{k-1}.
Eigen::VectorXd t_vector(Eigen::Index degree, double t) {
    Eigen::VectorXd T(degree + 1);
    T(0) = 1.0;
    if (degree >= 1) T(1) = t;
    // At t = 0.5 the first pass gives T_2 = 2 * 0.5 * 0.5 - 1 = -0.5; for degree 0 or 1 the loop
    // does not run.
    for (Eigen::Index k = 1; k < degree; ++k) T(k + 1) = 2.0 * t * T(k) - T(k - 1);
    return T;
}

// Clenshaw recurrence over the entries of a vector c at u; full weight on c_0.
double clenshaw_sum(const Eigen::VectorXd& c, double u) {
    // c must hold at least one entry; the callers check coeffs.rows() before they get here.
    const Eigen::Index n = c.size();
    if (n == 1) return c(0);
    if (n == 2) return c(1) * u + c(0);
    double b = c(n - 1);
    double d = c(n - 2);
    // With c = (1, 2, 3) and u = 0.5 the single pass gives b = 2 * 0.5 * 3 + 2 = 5 and d = 1 - 3 =
    // -2, so the result is 5 * 0.5 - 2 = 0.5, equal to 1 + 2 * 0.5 + 3 * (-0.5).
    for (Eigen::Index i = n - 2; i >= 1; --i) {
        const double b_next = 2.0 * u * b + d;
        d = c(i - 1) - b;
        b = b_next;
    }
    return b * u + d;
}

// The same recurrence applied to whole columns of m at w: a vector of length rows.
Eigen::VectorXd clenshaw_columns(const Eigen::MatrixXd& m, double w) {
    const Eigen::Index cols = m.cols();
    if (cols == 1) return m.col(0);
    if (cols == 2) return m.col(1) * w + m.col(0);
    Eigen::VectorXd b = m.col(cols - 1);
    Eigen::VectorXd d = m.col(cols - 2);
    for (Eigen::Index j = cols - 2; j >= 1; --j) {
        // The update of d still needs the old b, so the new column waits in b_next until d is
        // done.
        Eigen::VectorXd b_next = 2.0 * w * b + d;
        d = m.col(j - 1) - b;
        b = std::move(b_next);
    }
    return b * w + d;
}

}  // namespace

void set_range(double start, double end, double& start_out, double& end_out, double& half_out) {
    if (!std::isfinite(start) || !std::isfinite(end)) {
        start_out = end_out = half_out = nan_value;
        return;
    }
    start_out = start;
    end_out = end;
    // A range of 10 to 30 gives a half-width of 10, and x = 25 then maps to (25 - 10 - 10) / 10 =
    // 0.5.
    half_out = (end - start) * 0.5;
}

int Chebyshev::evaluateProduct(const double& x, const double& y, double& out) const {
    if (coeffs.rows() <= 0 || coeffs.cols() <= 0) {
        out = nan_value;
        return 1;
    }
    const Eigen::VectorXd a = t_vector(coeffs.rows() - 1, normalisedX(x));
    const Eigen::VectorXd b = t_vector(coeffs.cols() - 1, normalisedY(y));
    // The outer product a * b^T has the shape of coeffs, so entry (i, j) is weighted by T_i(x)
    // T_j(y) before the sum.
    out = (coeffs.array() * (a * b.transpose()).array()).sum();
    return 0;
}

int Chebyshev::evaluateProduct(const double& x, double& out) const {
    if (coeffs.rows() <= 0 || coeffs.cols() != 1) {
        out = nan_value;
        return 1;
    }
    const Eigen::VectorXd a = t_vector(coeffs.rows() - 1, normalisedX(x));
    out = (coeffs.col(0).array() * a.array()).sum();
    return 0;
}

int Chebyshev::clenshaw(const double& x, double& out) const {
    if (coeffs.rows() <= 0 || coeffs.cols() != 1) {
        out = nan_value;
        return 1;
    }
    out = clenshaw_sum(coeffs.col(0), normalisedX(x));
    return 0;
}

int Chebyshev::clenshaw(const double& x, const double& y, double& out) const {
    if (coeffs.rows() <= 0 || coeffs.cols() <= 0) {
        out = nan_value;
        return 1;
    }
    try {
        // Collapsing in y leaves one coefficient per row, which is a plain series in x for
        // clenshaw_sum.
        const Eigen::VectorXd v = clenshaw_columns(coeffs, normalisedY(y));
        out = clenshaw_sum(v, normalisedX(x));
    } catch (const std::bad_alloc&) {
        out = nan_value;
        return 1;
    }
    return 0;
}

int Chebyshev::clenshawMany(const Eigen::VectorXd& X, const Eigen::VectorXd& Y,
                            Eigen::VectorXd& OUT) const {
    if (coeffs.rows() <= 0 || coeffs.cols() <= 0) {
        OUT.setConstant(nan_value);
        return 1;
    }
    try {
        OUT.resize(X.size());
        for (Eigen::Index k = 0; k < X.size(); ++k) {
            // The collapse is repeated for each point because Y(k) may differ from one point to
            // the next.
            const Eigen::VectorXd v = clenshaw_columns(coeffs, normalisedY(Y(k)));
            OUT(k) = clenshaw_sum(v, normalisedX(X(k)));
        }
    } catch (const std::bad_alloc&) {
        OUT.resize(0);
        return 1;
    }
    return 0;
}

int Chebyshev::evaluateMany(const Eigen::VectorXd& X, const Eigen::VectorXd& Y,
                            Eigen::VectorXd& OUT) const {
    if (X.size() != Y.size()) {
        OUT.resize(0);
        return 1;
    }
    try {
        OUT.resize(X.size());
    } catch (const std::bad_alloc&) {
        OUT.resize(0);
        return 1;
    }
    int status = 0;
    for (Eigen::Index k = 0; k < X.size(); ++k) {
        double value = nan_value;
        // A failing point stores NaN and marks the whole call as failed, but the loop goes on so
        // that OUT is filled to its end.
        if (evaluateProduct(X(k), Y(k), value) != 0) status = 1;
        OUT(k) = value;
    }
    return status;
}

int Chebyshev::evaluateMany(const Eigen::VectorXd& X, Eigen::VectorXd& OUT) const {
    try {
        OUT.resize(X.size());
    } catch (const std::bad_alloc&) {
        OUT.resize(0);
        return 1;
    }
    int status = 0;
    for (Eigen::Index k = 0; k < X.size(); ++k) {
        double value = nan_value;
        if (clenshaw(X(k), value) != 0) status = 1;
        OUT(k) = value;
    }
    return status;
}

double Chebyshev::value(const double& x, const double& y) const {
    double out = nan_value;
    // The status is folded into the result: a caller of value sees a failure only as NaN.
    return evaluate(x, y, out) == 0 ? out : nan_value;
}

double Chebyshev::value(const double& x) const {
    double out = nan_value;
    return evaluate(x, out) == 0 ? out : nan_value;
}

}  // namespace QPX
