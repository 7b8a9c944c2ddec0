/*
 * Validates a table of residuals grouped by pressure and interpolates it at a query point. The
 * ordering that check enforces on the raw rows is what along and at depend on later. A query walks
 * the isobars from the lowest pressure, takes each one's volume axis and residual at the query's
 * x, and blends the first neighbouring pair that brackets y.
 */
#include "isobar_residuals.hpp"

#include <algorithm>
#include <cmath>

namespace TAVRIN {

std::string IsobarResiduals::check(const Eigen::MatrixXd& rows) const {
    if (rows.size() == 0) return {};  // no table: the series alone
    if (rows.cols() != 4) return "a row needs four values: pressure, temperature, volume, residual";
    Eigen::Index first = 0;  // first row of the current isobar
    for (Eigen::Index i = 0; i < rows.rows(); ++i) {
        if (!rows.row(i).allFinite() || !(rows(i, 0) > 0) || !(rows(i, 1) > 0) || !(rows(i, 2) > 0))
            return "row " + std::to_string(i + 1) + " is not a state (pressure, temperature, volume positive)";
        if (i > first && rows(i, 0) != rows(first, 0)) {
            if (!(rows(i, 0) > rows(first, 0)))
                return "row " + std::to_string(i + 1) + ": the isobars are not ordered by rising pressure";
            // Interpolation along an isobar needs a segment, hence two nodes. The number reported
            // is the 1-based last row of the short isobar.
            if (i - first < 2) return "row " + std::to_string(i) + ": an isobar needs two states at least";
            first = i;
        } else if (i > first && !(rows(i, 1) > rows(i - 1, 1))) {
            return "row " + std::to_string(i + 1) + ": the states of an isobar are not ordered by rising temperature";
        }
    }
    if (rows.rows() - first < 2) return "the last isobar needs two states at least";
    return {};
}

void IsobarResiduals::along(const std::vector<Node>& isobar, double x, double& y, double& r) {
    // Segment of x, the end segments continued beyond the isobar's ends.
    const auto above = std::upper_bound(isobar.begin() + 1, isobar.end() - 1, x,
                                        [](double value, const Node& node) { return value < node.x; });
    // The search skips the first and last node, so k + 1 stays in range. With nodes at x = 300,
    // 310, 320, 330, a query of 315 gives k = 1 and f = 0.5. A query of 350 gives k = 2 and f = 3,
    // which extends y while r stays at the last node's value.
    const auto k = static_cast<std::size_t>(above - isobar.begin()) - 1;
    const Node& a = isobar[k];
    const Node& b = isobar[k + 1];
    const double f = (x - a.x) / (b.x - a.x);
    y = a.y + (b.y - a.y) * f;
    r = x <= isobar.front().x ? isobar.front().r
        : x >= isobar.back().x ? isobar.back().r
                               : a.r + (b.r - a.r) * f;
}

double IsobarResiduals::at(double x, double y) const {
    if (isobars_.empty()) return 0.0;
    double y_prev = 0, r_prev = 0, nearest = HUGE_VAL, r_nearest = 0;
    for (std::size_t j = 0; j < isobars_.size(); ++j) {
        double yj = 0, rj = 0;
        along(isobars_[j], x, yj, rj);
        if (std::fabs(y - yj) < nearest) {
            nearest = std::fabs(y - yj);
            r_nearest = rj;
        }
        // Unequal volumes keep the divisor from being zero. For y_prev = -2, r_prev = 0.04, yj =
        // -3, rj = 0.02 and y = -2.25 the result is 0.02 + 0.02 * 0.75 = 0.035.
        if (j > 0 && (y - y_prev) * (y - yj) <= 0 && y_prev != yj)
            return rj + (r_prev - rj) * (y - yj) / (y_prev - yj);
        y_prev = yj;
        r_prev = rj;
    }
    // Outside every pair of neighbouring isobars: the outer isobar's residual.
    return r_nearest;
}

}  // namespace TAVRIN
