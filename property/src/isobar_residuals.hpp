// Residuals of a fitted vapour series at the tabulated states it was fitted to, laid out on the
// table's isobars, and their interpolation between those states.
//
// A smooth series in (T, v) cannot follow a property that has kinks and jumps inside the table:
// the vapour transport properties of a blend mixed from its components change their rule where a
// component would condense at the blend's pressure (it is then taken as its saturated vapour) and
// jump where a component passes its own critical temperature. The series then misses the states
// beside those seams by up to 7 % (R454B's viscosity). Its residual at every state, r = z(state)
// - series, taken in the series' output axis (ln mu for a logarithmic fit), is added back to the
// series, so that the sum meets every tabulated state to the table's digits, and between the
// states the residual is interpolated:
//  - along an isobar linearly in T, both the residual and the state's volume axis y (ln v),
//    the volume continued beyond the isobar's ends along its end segments and the residual held
//    at its end value;
//  - across the isobars at the temperature of the query linearly in y, between the two isobars
//    whose volumes at that temperature bracket the query's, and held at the outer isobar's value
//    beyond the first (the lowest pressure) and the last.
// The sum is continuous in T and v and is the series itself wherever the residuals vanish.
//
// In the fluid document the table is the optional member "isobar_residuals" of a Chebyshev
// equation: a matrix record of rows (p in Pa, T in K, v in m3/kg, r), ordered by pressure and,
// on an isobar, by temperature. A document without it is read as before, the series alone.
#pragma once

#include <string>
#include <vector>

#include <Eigen/Dense>

namespace TAVRIN {

class IsobarResiduals {
public:
    // Builds the table from its rows, the states' T and v mapped onto the series' input axes by
    // `x_axis` and `y_axis`. Gives an empty text on success, else what is wrong with the rows
    // (then the table stays empty and corrects nothing).
    template <class XAxis, class YAxis>
    std::string set(const Eigen::MatrixXd& rows, XAxis x_axis, YAxis y_axis);

    bool empty() const { return isobars_.empty(); }
    const Eigen::MatrixXd& rows() const { return rows_; }

    // Interpolated residual at (x, y) in the series' input axes.
    double at(double x, double y) const;

private:
    struct Node {
        double x, y, r;
    };
    // The isobar's volume axis and residual at x.
    static void along(const std::vector<Node>& isobar, double x, double& y, double& r);
    std::string check(const Eigen::MatrixXd& rows) const;

    Eigen::MatrixXd rows_;
    std::vector<std::vector<Node>> isobars_;  // by rising pressure, each by rising temperature
};

template <class XAxis, class YAxis>
std::string IsobarResiduals::set(const Eigen::MatrixXd& rows, XAxis x_axis, YAxis y_axis) {
    rows_ = Eigen::MatrixXd();
    isobars_.clear();
    const std::string problem = check(rows);
    if (!problem.empty()) return problem;
    rows_ = rows;
    for (Eigen::Index i = 0; i < rows.rows(); ++i) {
        if (i == 0 || rows(i, 0) != rows(i - 1, 0)) isobars_.emplace_back();
        isobars_.back().push_back(Node{x_axis(rows(i, 1)), y_axis(rows(i, 2)), rows(i, 3)});
    }
    return {};
}

}  // namespace TAVRIN
