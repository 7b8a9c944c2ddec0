// The shipped fluid files against the reference tables they were fitted to, through the
// exports of the library in the program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tavrin32.h"

namespace {

constexpr double kelvin = 273.15;

struct Table {
    std::map<std::string, std::size_t> column;
    std::vector<std::vector<double>> rows;
    double T_crit = 0, p_crit = 0;
    bool mixed = false;  // a blend mixed from its components (transport properties mixed)
    double get(std::size_t row, const std::string& name) const { return rows[row].at(column.at(name)); }
};

Table read_table(const std::string& path) {
    std::ifstream in(path);
    Table t;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line[0] == '#') {
            const auto at = line.find("critical_temperature_C=");
            if (at != std::string::npos) t.T_crit = std::stod(line.substr(at + 23)) + kelvin;
            const auto at_p = line.find("critical_pressure_Pa=");
            if (at_p != std::string::npos) t.p_crit = std::stod(line.substr(at_p + 21));
            if (line.find("composition=") != std::string::npos &&
                line.find("composition=pure or pseudo-pure") == std::string::npos)
                t.mixed = true;
            continue;
        }
        std::stringstream ss(line);
        std::vector<std::string> cells;
        for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
        if (header) {
            for (std::size_t k = 0; k < cells.size(); ++k) t.column[cells[k]] = k;
            header = false;
            continue;
        }
        std::vector<double> r;
        for (const auto& c : cells) r.push_back(std::stod(c));
        t.rows.push_back(r);
    }
    return t;
}

class ShippedFluid : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(set_fluid_path(TRELM_PROGRAM_DIR "/tavrin"), 0);
    }
    const char* fluid() const { return GetParam(); }
    Table saturated() const {
        return read_table(std::string(TAVRIN_REFERENCE_DATA) + "/refrigerant_" + fluid() + ".csv");
    }
    Table superheated() const {
        return read_table(std::string(TAVRIN_REFERENCE_DATA) + "/superheated_" + fluid() + ".csv");
    }
};

double value(int16_t (*f)(const char*, double, double*), const char* fluid, double x) {
    double out = std::nan("");
    EXPECT_EQ(f(fluid, x, &out), 0);
    return out;
}
double value(int16_t (*f)(const char*, double, double, double*), const char* fluid, double x, double y) {
    double out = std::nan("");
    EXPECT_EQ(f(fluid, x, y, &out), 0);
    return out;
}

// Largest relative deviation over a set of comparisons, with the row where it occurs.
struct Worst {
    double error = 0;
    double at = 0;
    void add(double actual, double expected, double where) {
        if (std::isnan(error)) return;  // a missing answer stays the worst
        const double e = std::fabs(actual / expected - 1);
        if (!(e <= error)) {
            error = e;
            at = where;
        }
    }
};

}  // namespace

TEST_P(ShippedFluid, SaturationLinesMatchTheTables) {
    const Table t = saturated();
    ASSERT_GT(t.rows.size(), 80u);  // carbon dioxide: from its triple point, -56.6 degC
    Worst pB, pD, rhoL, rhoV, latent, muL, muV, kL, kV, sigma;
    int kV_misses = 0;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const double T = t.get(i, "T_C") + kelvin;
        pB.add(value(p_B_T, fluid(), T), t.get(i, "P_bubble_Pa"), T);
        pD.add(value(p_D_T, fluid(), T), t.get(i, "P_dew_Pa"), T);
        rhoL.add(1 / value(v_B_T, fluid(), T), t.get(i, "rho_liq_kg_m3"), T);
        rhoV.add(1 / value(v_D_T, fluid(), T), t.get(i, "rho_vap_kg_m3"), T);
        latent.add(value(h_D_T, fluid(), T) - value(h_B_T, fluid(), T),
                   t.get(i, "h_vap_J_kg") - t.get(i, "h_liq_J_kg"), T);
        muL.add(value(visc_B_T, fluid(), T), t.get(i, "mu_liq_Pa_s"), T);
        muV.add(value(visc_D_T, fluid(), T), t.get(i, "mu_vap_Pa_s"), T);
        kL.add(value(cond_B_T, fluid(), T), t.get(i, "k_liq_W_mK"), T);
        const double kv = value(cond_D_T, fluid(), T);
        kV.add(kv, t.get(i, "k_vap_W_mK"), T);
        if (std::fabs(kv / t.get(i, "k_vap_W_mK") - 1) >= 2e-2) ++kV_misses;
        sigma.add(value(surf_B_T, fluid(), T), t.get(i, "sigma_N_m"), T);
    }
    EXPECT_LT(pB.error, 1e-3) << "bubble pressure at " << pB.at;
    EXPECT_LT(pD.error, 1e-3) << "dew pressure at " << pD.at;
    EXPECT_LT(rhoL.error, 3e-3) << "liquid density at " << rhoL.at;
    EXPECT_LT(rhoV.error, 3e-3) << "vapour density at " << rhoV.at;
    EXPECT_LT(latent.error, 3e-3) << "enthalpy of vaporisation at " << latent.at;
    EXPECT_LT(muL.error, 2e-2) << "liquid viscosity at " << muL.at;
    EXPECT_LT(muV.error, 2e-2) << "vapour viscosity at " << muV.at;
    EXPECT_LT(kL.error, 2e-2) << "liquid conductivity at " << kL.at;
    // The blends mixed from their components carry seams in their vapour conductivity where a
    // component passes its own critical temperature (R125 at 66 degC; carbon dioxide at 31 degC,
    // whose critical rise spans 28 to 31 degC in R455A): the fit runs smoothly through them, up to
    // six states miss the bound there, by less than five times.
    if (t.mixed) {
        EXPECT_LE(kV_misses, 6) << "vapour conductivity";
        EXPECT_LT(kV.error, 1e-1) << "vapour conductivity at " << kV.at;
    } else {
        EXPECT_LT(kV.error, 2e-2) << "vapour conductivity at " << kV.at;
    }
    EXPECT_LT(sigma.error, 2e-2) << "surface tension at " << sigma.at;
}

// Where the mixture flash of the reference failed on a line, the table fills its states in from
// the computed ones either side, the enthalpy and heat capacity linearly in T: no curvature in
// either (to the rounding of seven digits), where a computed state always has some.
bool filled_in(const Table& t, std::size_t i, const std::string& h, const std::string& cp) {
    if (i == 0 || i + 1 >= t.rows.size()) return false;
    auto straight = [&](const std::string& c) {
        return std::fabs(t.get(i + 1, c) - 2 * t.get(i, c) + t.get(i - 1, c)) < 2e-6 * std::fabs(t.get(i, c));
    };
    return straight(h) && straight(cp);
}

// A column of one line of the saturated table between its computed rows: the cubic through the
// four rows around the point (in the variables where the column is smoothest: ln p against -1/T
// for a pressure), and as its own uncertainty the relative spread of the cubics one row to either
// side and of the parabolas through the three nearest rows (none at a row itself, which every one
// of them passes through). Close to the critical point, where the lines curve steeply, and across
// filled-in rows that spread widens the tolerance.
class Column {
public:
    enum Kind { linear, logarithmic, vapour_pressure };
    Column(const Table& t, const std::string& name, Kind kind, bool bubble) : kind_(kind) {
        const std::string h = bubble ? "h_liq_J_kg" : "h_vap_J_kg", cp = bubble ? "cp_liq_J_kgK" : "cp_vap_J_kgK";
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            if (filled_in(t, i, h, cp)) continue;
            const double T = t.get(i, "T_C") + kelvin, y = t.get(i, name);
            T_.push_back(T);
            x_.push_back(kind == vapour_pressure ? -1 / T : T);
            y_.push_back(kind == linear ? y : std::log(y));
        }
    }
    struct Value {
        double value, spread;
    };
    Value at(double T) const {
        const std::size_t n = T_.size();
        std::size_t i = 0;
        while (i + 2 < n && T_[i + 1] <= T) ++i;
        const double x = kind_ == vapour_pressure ? -1 / T : T;
        const double centre = interpolate(start(i, -1, 4), 4, x);
        double spread = 0;
        for (const auto& [shift, points] : {std::pair{-2, 4}, std::pair{0, 4}, std::pair{-1, 3}, std::pair{0, 3}})
            spread = std::max(spread, std::fabs(interpolate(start(i, shift, points), points, x) - centre));
        if (kind_ == linear) return {centre, spread / std::fabs(centre)};
        return {std::exp(centre), std::expm1(spread)};
    }

private:
    std::size_t start(std::size_t i, int shift, std::size_t points) const {
        const long s = static_cast<long>(i) + shift, last = static_cast<long>(T_.size() - points);
        return static_cast<std::size_t>(std::clamp(s, 0L, last));
    }
    // The polynomial through `points` rows from row s, at x.
    double interpolate(std::size_t s, std::size_t points, double x) const {
        double sum = 0;
        for (std::size_t j = s; j < s + points; ++j) {
            double w = 1;
            for (std::size_t k = s; k < s + points; ++k)
                if (k != j) w *= (x - x_[k]) / (x_[j] - x_[k]);
            sum += w * y_[j];
        }
        return sum;
    }
    Kind kind_;
    std::vector<double> T_, x_, y_;
};

// The enthalpy of vaporisation L = hD - hB of the table's computed rows (both lines computed), and
// between them from the six computed rows nearest: L^3 and the mean of the two enthalpies are
// smooth up to the critical point (L runs into it like (Tc - T)^(1/3), which no polynomial in T of
// L itself follows between the last rows), so a polynomial through them is the table's own
// interpolation.
class Latent {
public:
    explicit Latent(const Table& t) {
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            if (filled_in(t, i, "h_liq_J_kg", "cp_liq_J_kgK") || filled_in(t, i, "h_vap_J_kg", "cp_vap_J_kgK"))
                continue;
            T_.push_back(t.get(i, "T_C") + kelvin);
            L_.push_back(t.get(i, "h_vap_J_kg") - t.get(i, "h_liq_J_kg"));
        }
    }
    std::size_t rows() const { return T_.size(); }
    double T(std::size_t i) const { return T_[i]; }
    double L(std::size_t i) const { return L_[i]; }
    // The interpolation at T through the six computed rows nearest, leaving row `skip` out.
    double at(double T, std::size_t skip = static_cast<std::size_t>(-1)) const {
        std::vector<std::size_t> near;
        for (std::size_t i = 0; i < T_.size(); ++i)
            if (i != skip) near.push_back(i);
        std::sort(near.begin(), near.end(),
                  [&](std::size_t a, std::size_t b) { return std::fabs(T_[a] - T) < std::fabs(T_[b] - T); });
        near.resize(6);
        double cube = 0;
        for (std::size_t j : near) {
            double w = 1;
            for (std::size_t k : near)
                if (k != j) w *= (T - T_[k]) / (T_[j] - T_[k]);
            cube += w * L_[j] * L_[j] * L_[j];
        }
        return std::cbrt(cube);
    }

private:
    std::vector<double> T_, L_;
};

// The enthalpy of vaporisation hD - hB within 0.05 % of the table at every computed row and between
// the rows (four points an interval, none of them a state the fit took), up to the table's last
// row, where the lines run into the critical point. The interpolation between rows is checked
// first the same way: every interior row left out of it is met within 0.05 % (two kelvin from the
// rows either side; between rows one kelvin apart it is closer still).
TEST_P(ShippedFluid, LatentHeatMatchesTheTableAtItsRowsAndBetweenThem) {
    constexpr double tolerance = 5e-4;
    const Latent t(saturated());
    ASSERT_GT(t.rows(), 60u);
    for (std::size_t i = 1; i + 1 < t.rows(); ++i)
        EXPECT_NEAR(t.at(t.T(i), i) / t.L(i), 1, tolerance) << "interpolation without the row at " << t.T(i);
    Worst rows, between;
    for (std::size_t i = 0; i < t.rows(); ++i) {
        rows.add(value(h_D_T, fluid(), t.T(i)) - value(h_B_T, fluid(), t.T(i)), t.L(i), t.T(i));
        if (i + 1 == t.rows()) break;
        for (double f : {0.1, 0.35, 0.65, 0.9}) {
            const double T = t.T(i) + f * (t.T(i + 1) - t.T(i));
            between.add(value(h_D_T, fluid(), T) - value(h_B_T, fluid(), T), t.at(T), T);
        }
    }
    EXPECT_LT(rows.error, tolerance) << "at the row of " << rows.at << " K";
    EXPECT_LT(between.error, tolerance) << "between the rows at " << between.at << " K";
}

// The slope at x of the least-squares polynomial of the given degree through the points (xs, ys)
// (the interpolating polynomial when there are degree + 1 points).
double polynomial_slope(const std::vector<double>& xs, const std::vector<double>& ys, double x, std::size_t degree) {
    const std::size_t m = degree + 1;
    double scale = 0;
    for (double v : xs) scale = std::max(scale, std::fabs(v - x));
    // Normal equations in z = (xs - x) / scale; the slope at x is the linear coefficient / scale.
    std::vector<std::vector<double>> a(m, std::vector<double>(m + 1, 0.0));
    for (std::size_t k = 0; k < xs.size(); ++k) {
        const double z = (xs[k] - x) / scale;
        std::vector<double> powers(m, 1.0);
        for (std::size_t j = 1; j < m; ++j) powers[j] = powers[j - 1] * z;
        for (std::size_t r = 0; r < m; ++r) {
            for (std::size_t c = 0; c < m; ++c) a[r][c] += powers[r] * powers[c];
            a[r][m] += powers[r] * ys[k];
        }
    }
    for (std::size_t c = 0; c < m; ++c)
        for (std::size_t r = c + 1; r < m; ++r) {
            const double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k <= m; ++k) a[r][k] -= f * a[c][k];
        }
    std::vector<double> coefficient(m);
    for (std::size_t r = m; r-- > 0;) {
        double sum = a[r][m];
        for (std::size_t k = r + 1; k < m; ++k) sum -= a[r][k] * coefficient[k];
        coefficient[r] = sum / a[r][r];
    }
    return coefficient[1] / scale;
}

// The Clapeyron relation dp/dT = (hD - hB) / (T (vD - vB)) along one pressure line, as the residual
// T (vD - vB) (dp/dT) / (hD - hB) - 1 at one temperature. For a fluid of one composition in both
// phases (no glide: the pure fluids) it is zero by physics. For a zeotropic blend the bubble and
// the dew state at one temperature are not in equilibrium with each other (the vapour in equilibrium
// with the bubble liquid has another composition, and the dew state lies at another pressure), so
// the relation misses by what the glide makes of it: 0.01 % (R515B) to 90 % (R455A) in the tables.
// There the library is held to the residual of its own tables instead.
//
// The tables' residual at a computed row (both lines computed) takes the slope of the polynomial
// in -1/T through the five computed rows nearest of ln p (nearly straight in 1/T, so the five rows'
// polynomial is the table's own derivative); between rows it is interpolated linearly. On the pure
// fluids' tables it is within 0.003 % at every computed row (largest 3 K below R134a's critical
// point, where the five rows' polynomial is least sure): the relation holds in the sources to the
// seven digits of their pressures.
class Clapeyron {
public:
    Clapeyron(const Table& t, const std::string& pressure) {
        std::vector<std::size_t> computed;
        for (std::size_t i = 0; i < t.rows.size(); ++i)
            if (!filled_in(t, i, "h_liq_J_kg", "cp_liq_J_kgK") && !filled_in(t, i, "h_vap_J_kg", "cp_vap_J_kgK"))
                computed.push_back(i);
        for (std::size_t i : computed) {
            const double T = t.get(i, "T_C") + kelvin;
            std::vector<std::size_t> near = computed;
            std::sort(near.begin(), near.end(), [&](std::size_t a, std::size_t b) {
                return std::fabs(t.get(a, "T_C") - t.get(i, "T_C")) < std::fabs(t.get(b, "T_C") - t.get(i, "T_C"));
            });
            const double dv = 1 / t.get(i, "rho_vap_kg_m3") - 1 / t.get(i, "rho_liq_kg_m3");
            const double L = t.get(i, "h_vap_J_kg") - t.get(i, "h_liq_J_kg");
            // The residual with the slope of the polynomial through the `rows` computed rows nearest.
            auto with_rows = [&](std::size_t rows) {
                std::vector<double> x, y;
                for (std::size_t j = 0; j < rows; ++j) {
                    x.push_back(-1 / (t.get(near[j], "T_C") + kelvin));
                    y.push_back(std::log(t.get(near[j], pressure)));
                }
                return residual(T, polynomial_slope(x, y, -1 / T, rows - 1) * t.get(i, pressure) / (T * T), dv, L);
            };
            const double r = with_rows(5);
            T_.push_back(T);
            r_.push_back(r);
            u_.push_back(std::max(std::fabs(with_rows(4) - r), std::fabs(with_rows(6) - r)));
        }
    }
    static double residual(double T, double dpdT, double dv, double L) { return T * dv * dpdT / L - 1; }
    std::size_t rows() const { return T_.size(); }
    double T(std::size_t i) const { return T_[i]; }
    double r(std::size_t i) const { return r_[i]; }
    // The uncertainty of r(i): its spread with the four and the six rows nearest.
    double u(std::size_t i) const { return u_[i]; }
    // The tables' residual at T between rows: the cubic through the four computed rows nearest, and
    // its uncertainty, the largest of the four rows' and of the cubic's spread from the line, the
    // parabola and the quartic through the two, three and five rows nearest. On the pure fluids'
    // tables the residual is flat and the spread small; the blends' residual bends towards their
    // tables' end (R410A's from -0.63 % to -0.68 % and back within the last 2 K).
    std::pair<double, double> between(double T) const {
        std::vector<std::size_t> near(T_.size());
        for (std::size_t k = 0; k < near.size(); ++k) near[k] = k;
        std::sort(near.begin(), near.end(),
                  [&](std::size_t a, std::size_t b) { return std::fabs(T_[a] - T) < std::fabs(T_[b] - T); });
        auto through = [&](std::size_t points) {
            double sum = 0;
            for (std::size_t j = 0; j < points; ++j) {
                double w = 1;
                for (std::size_t k = 0; k < points; ++k)
                    if (k != j) w *= (T - T_[near[k]]) / (T_[near[j]] - T_[near[k]]);
                sum += w * r_[near[j]];
            }
            return sum;
        };
        const double cubic = through(4);
        return {cubic, std::max({u_[near[0]], u_[near[1]], u_[near[2]], u_[near[3]], std::fabs(cubic - through(3)),
                                 std::fabs(cubic - through(5)), std::fabs(cubic - through(2))})};
    }

private:
    std::vector<double> T_, r_, u_;
};

// The Clapeyron residual of the library's lines at T: dp/dT of the pressure line from the polynomial
// through five points 0.01 K apart, held inside [T_first, T_last] where the lines answer.
double library_clapeyron(int16_t (*p_T)(const char*, double, double*), const char* fluid, double T,
                         double T_first, double T_last) {
    constexpr double h = 0.01;
    const double start = std::clamp(T - 2 * h, T_first, T_last - 4 * h);
    std::vector<double> x, y;
    for (int k = 0; k < 5; ++k) {
        x.push_back(start + k * h);
        y.push_back(value(p_T, fluid, x.back()));
    }
    const double dpdT = polynomial_slope(x, y, T, 4);
    return Clapeyron::residual(T, dpdT, value(v_D_T, fluid, T) - value(v_B_T, fluid, T),
                               value(h_D_T, fluid, T) - value(h_B_T, fluid, T));
}

// The library's saturation pressure, volumes and enthalpies meet the Clapeyron relation as their
// tables do, along both pressure lines, at every computed row and between the rows (four points an
// interval), from the table's first temperature to its last: within 0.005 % of the tables' own
// residual (the 0.003 % that the tables themselves meet it by on the pure fluids, and 0.002 % for the
// slope of the rows' seven-digit pressures). Fitted to the pressures alone, the pressure lines'
// slopes rang by up to 0.05 % near the first rows of every fluid (0.02 % through the range).
TEST_P(ShippedFluid, SaturationLinesMeetTheClapeyronRelationAsTheTablesDo) {
    constexpr double tolerance = 5e-5;
    const Table t = saturated();
    const double T_first = t.get(0, "T_C") + kelvin, T_last = t.get(t.rows.size() - 1, "T_C") + kelvin;
    bool glide = false;
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        glide = glide || t.get(i, "P_bubble_Pa") != t.get(i, "P_dew_Pa");
    using PressureLine = int16_t (*)(const char*, double, double*);
    const std::pair<const char*, PressureLine> lines[] = {{"P_bubble_Pa", p_B_T}, {"P_dew_Pa", p_D_T}};
    for (const auto& [column, line] : lines) {
        SCOPED_TRACE(column);
        const Clapeyron c(t, column);
        ASSERT_GT(c.rows(), 60u);
        double rows = 0, between = 0, rows_at = 0, between_at = 0, table = 0, table_at = 0;
        for (std::size_t i = 0; i < c.rows(); ++i) {
            // The tables themselves, where the five rows lie two either side of the row.
            const bool centred = i >= 2 && i + 2 < c.rows() && c.T(i + 2) - c.T(i - 2) < 4.5;
            if (!glide && centred && !(std::fabs(c.r(i)) <= table)) {
                table = std::fabs(c.r(i));
                table_at = c.T(i);
            }
            const double e = std::fabs(library_clapeyron(line, fluid(), c.T(i), T_first, T_last) - c.r(i)) - c.u(i);
            if (!(e <= rows)) {
                rows = e;
                rows_at = c.T(i);
            }
            // Across a gap of filled-in rows the tables hold no state of the line to compare with.
            if (i + 1 == c.rows()) break;
            if (c.T(i + 1) - c.T(i) > 1.5) continue;
            for (double f : {0.1, 0.35, 0.65, 0.9}) {
                const double T = c.T(i) + f * (c.T(i + 1) - c.T(i));
                const auto [expected, uncertainty] = c.between(T);
                const double d = std::fabs(library_clapeyron(line, fluid(), T, T_first, T_last) - expected) - uncertainty;
                if (!(d <= between)) {
                    between = d;
                    between_at = T;
                }
            }
        }
        EXPECT_LT(table, 3e-5) << "the table itself at " << table_at << " K";
        EXPECT_LT(rows, tolerance) << "at the row of " << rows_at << " K";
        EXPECT_LT(between, tolerance) << "between the rows at " << between_at << " K";
    }
}

using LineExport = int16_t (*)(const char*, double, double*);
using PairExport = int16_t (*)(const char*, double, double, double*);
using FlashExport = int16_t (*)(const char*, double, double, double*, double*);

// Every saturation query of the fluid from the first temperature of its table up to its critical
// temperature (the higher of the fluid file's and that of its critical-isochore table) every
// 0.25 K, and by pressure from the first bubble pressure up to the critical pressure: up to Tmax
// each answers, its pressures, volumes and enthalpies within 0.05 % of the table at the rows and
// of its interpolation between them; above Tmax each refuses with a non-zero status. Tmax lies
// between the table's last temperature and the critical temperature.
TEST_P(ShippedFluid, SaturationLinesAnswerUpToTmaxAndRefuseAbove) {
    constexpr double tolerance = 5e-4, margin = 1e-6;
    const Table t = saturated();
    const Table crit = read_table(std::string(TAVRIN_REFERENCE_DATA) + "/critical_" + fluid() + ".csv");
    double T_max = 0, T_c = 0, p_c = 0;
    ASSERT_EQ(Tmax(fluid(), &T_max), 0);
    ASSERT_EQ(T_crit(fluid(), &T_c), 0);
    ASSERT_EQ(p_crit(fluid(), &p_c), 0);
    const double T_first = t.get(0, "T_C") + kelvin, T_last = t.get(t.rows.size() - 1, "T_C") + kelvin;
    const double T_top = std::max(T_c, crit.T_crit), p_top = std::max(p_c, crit.p_crit);
    EXPECT_GE(T_max, T_last - margin);
    EXPECT_LE(T_max, T_top);
    char description[1000] = {};
    ASSERT_GT(fluid_file_description(fluid(), description), 0);
    char top[40];
    std::snprintf(top, sizeof top, "saturation lines up to %.2f K", T_max);
    EXPECT_NE(std::string(description).find(top), std::string::npos) << description;

    struct Checked {
        const char* name;
        LineExport f;
        Column column;
        bool volume;  // the table holds the density
    };
    const Checked checked[] = {
        {"p_B_T", p_B_T, Column(t, "P_bubble_Pa", Column::vapour_pressure, true), false},
        {"p_D_T", p_D_T, Column(t, "P_dew_Pa", Column::vapour_pressure, false), false},
        {"v_B_T", v_B_T, Column(t, "rho_liq_kg_m3", Column::linear, true), true},
        {"v_D_T", v_D_T, Column(t, "rho_vap_kg_m3", Column::logarithmic, false), true},
        {"h_B_T", h_B_T, Column(t, "h_liq_J_kg", Column::linear, true), false},
        {"h_D_T", h_D_T, Column(t, "h_vap_J_kg", Column::linear, false), false},
    };
    // The other line queries answer up to Tmax as well (a finite value) and refuse above it.
    const std::pair<const char*, LineExport> answering[] = {
        {"s_B_T", s_B_T},       {"s_D_T", s_D_T},       {"cp_B_T", cp_B_T},     {"cp_D_T", cp_D_T},
        {"visc_B_T", visc_B_T}, {"visc_D_T", visc_D_T}, {"cond_B_T", cond_B_T}, {"cond_D_T", cond_D_T},
        {"surf_B_T", surf_B_T}, {"surf_D_T", surf_D_T}, {"cv_B_T", cv_B_T},     {"cv_D_T", cv_D_T},
        {"ka_B_T", ka_B_T},     {"ka_D_T", ka_D_T},     {"sn_B_T", sn_B_T},     {"sn_D_T", sn_D_T}};
    const std::pair<const char*, PairExport> two_phase[] = {
        {"p_Tx", p_Tx}, {"h_Tx", h_Tx}, {"v_Tx", v_Tx}, {"s_Tx", s_Tx}};
    int misses = 0;
    auto miss = [&](const std::string& what) {
        if (++misses <= 10) ADD_FAILURE() << fluid() << ": " << what;
    };
    for (int k = 0;; ++k) {
        const double T = std::min(T_first + 0.25 * k, T_top);
        const std::string at = " at T=" + std::to_string(T);
        const bool answers = T <= T_max + margin;
        for (const auto& c : checked) {
            double out = std::nan("");
            const int16_t status = c.f(fluid(), T, &out);
            if (!answers) {
                if (status == 0) miss(std::string(c.name) + " answers above Tmax" + at);
                continue;
            }
            const Column::Value ref = c.column.at(T);
            const double value = c.volume ? 1 / out : out;
            if (status != 0 || !(std::fabs(value / ref.value - 1) <= tolerance + ref.spread))
                miss(std::string(c.name) + " status " + std::to_string(status) + " value " + std::to_string(value) +
                     " table " + std::to_string(ref.value) + " (spread " + std::to_string(ref.spread) + ")" + at);
        }
        for (const auto& [name, f] : answering) {
            double out = std::nan("");
            const int16_t status = f(fluid(), T, &out);
            if (answers ? status != 0 || !std::isfinite(out) : status == 0)
                miss(std::string(name) + " status " + std::to_string(status) + at);
        }
        for (const auto& [name, f] : two_phase) {
            double out = std::nan("");
            const int16_t status = f(fluid(), T, 0.5, &out);
            if (!answers && status == 0) miss(std::string(name) + " answers above Tmax" + at);
        }
        if (T >= T_top) break;
    }
    // Entropy, which the tables lack: where the bubble and dew pressures are one (the pure fluids
    // and the azeotropic blends), T (s_D - s_B) is the enthalpy of vaporisation.
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const double T = t.get(i, "T_C") + kelvin;
        if (std::fabs(t.get(i, "P_bubble_Pa") / t.get(i, "P_dew_Pa") - 1) > 1e-4) continue;
        const double latent = t.get(i, "h_vap_J_kg") - t.get(i, "h_liq_J_kg");
        EXPECT_NEAR(T * (value(s_D_T, fluid(), T) - value(s_B_T, fluid(), T)), latent, 2e-3 * latent) << T;
    }
    // By pressure: the line temperatures answer up to the line pressure at Tmax, the table's
    // pressure there within its tolerance, and refuse beyond; the two-phase queries answer
    // where both line temperatures do.
    const double pB_max = value(p_B_T, fluid(), T_max), pD_max = value(p_D_T, fluid(), T_max);
    const Column pB(t, "P_bubble_Pa", Column::vapour_pressure, true), pD(t, "P_dew_Pa", Column::vapour_pressure, false);
    const double p_first = t.get(0, "P_bubble_Pa");
    const int steps = 400;
    for (int k = 0; k <= steps + 2; ++k) {
        const double p = k <= steps ? p_first * std::pow(p_top / p_first, double(k) / steps)
                                    : (k == steps + 1 ? pB_max : pD_max);
        const std::string at = " at p=" + std::to_string(p);
        struct Inversion {
            const char* name;
            LineExport f;
            const Column* line;
            double p_line;
        };
        for (const auto& [name, f, line, p_line] : {Inversion{"T_B_p", T_B_p, &pB, pB_max},
                                                     Inversion{"T_D_p", T_D_p, &pD, pD_max}}) {
            double T = std::nan("");
            const int16_t status = f(fluid(), p, &T);
            if (status == 0) {
                const Column::Value ref = line->at(T);
                if (!(T <= T_max + margin) || !(std::fabs(ref.value / p - 1) <= tolerance + ref.spread))
                    miss(std::string(name) + " answers " + std::to_string(T) + at);
            } else if (p <= p_line) {
                miss(std::string(name) + " refuses" + at);
            }
        }
        for (const auto f : {T_px, h_px, v_px, s_px}) {
            double out = std::nan("");
            const int16_t status = f(fluid(), p, 0.5, &out);
            if ((status == 0) != (p <= pD_max)) miss("two-phase query by pressure: status " + std::to_string(status) + at);
        }
    }
    // A compressed liquid above Tmax, 2 bar over the bubble pressure continued a kelvin beyond
    // it: the liquid queries that reach it through the bubble line refuse it, or answer a state
    // at or below Tmax.
    const std::size_t last = t.rows.size() - 1;
    const double T_beyond = T_max + 1.0;
    const double p_beyond = pB.at(T_last).value * std::pow(t.get(last, "P_bubble_Pa") / t.get(last - 1, "P_bubble_Pa"),
                                                           T_beyond - T_last) + 2e5;
    const double h_beyond = t.get(last, "h_liq_J_kg") + t.get(last, "cp_liq_J_kgK") * (T_beyond - T_last);
    const double s_beyond = value(s_B_T, fluid(), T_max) + t.get(last, "cp_liq_J_kgK") * std::log(T_beyond / T_max);
    double out = 0, T_out = 0, v_out = 0;
    EXPECT_NE(v_L_Tp(fluid(), T_beyond, p_beyond, &out), 0);
    const double v_beyond = 1 / t.get(last, "rho_liq_kg_m3") * 1.02;
    if (T_L_pv(fluid(), p_beyond, v_beyond, &out) == 0) {
        EXPECT_LE(out, T_max + margin) << "T_L_pv";
    }
    struct Flash {
        const char* name;
        FlashExport f;
        double first, second;
    };
    for (const auto& [name, f, first, second] : {Flash{"Tv_L_hp", Tv_L_hp, h_beyond, p_beyond},
                                                  Flash{"Tv_L_ps", Tv_L_ps, p_beyond, s_beyond},
                                                  Flash{"Tv_L_hs", Tv_L_hs, h_beyond, s_beyond}}) {
        if (f(fluid(), first, second, &T_out, &v_out) == 0) {
            EXPECT_LE(T_out, T_max + margin) << name;
        }
    }
}

// The vapour equation of state at the dew line, where the line queries cv_D_T, ka_D_T and sn_D_T
// evaluate it: from the table's first state up to 10 K below the critical temperature (or up to
// Tmax) its heat capacity along the isobar is positive and within 25 % of the table's, and the
// speed of sound and the isentropic exponent answer. The superheated table's first isobar has its
// dew at -50 degC; below it the dew states alone held the equation's slopes, whose heat capacity
// there came out negative or many times too large. The 25 % are taken by the fluids of low
// pressure at -60 degC (R245fa, R227ea), 5 % by most.
TEST_P(ShippedFluid, VapourAtTheDewLineIsPhysical) {
    const Table t = saturated();
    double T_max = 0;
    ASSERT_EQ(Tmax(fluid(), &T_max), 0);
    Worst cp;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const double T = t.get(i, "T_C") + kelvin;
        if (T > std::min(t.T_crit - 10.0, T_max)) break;
        const double v = value(v_D_T, fluid(), T), cp_v = value(cp_V_Tv, fluid(), T, v);
        EXPECT_GT(cp_v, 0) << T;
        cp.add(cp_v, t.get(i, "cp_vap_J_kgK"), T);
        EXPECT_GT(value(sn_D_T, fluid(), T), 0) << T;
        EXPECT_GT(value(ka_D_T, fluid(), T), 0) << T;
    }
    EXPECT_LT(cp.error, 0.25) << "heat capacity at " << cp.at;
}

TEST_P(ShippedFluid, SuperheatedVapourMatchesTheTables) {
    const Table t = superheated();
    ASSERT_GT(t.rows.size(), 100u);
    // Enthalpy deviations are measured against the enthalpy span of the fluid's tables.
    const Table sat = saturated();
    double h_low = 1e300, h_high = -1e300;
    for (std::size_t i = 0; i < sat.rows.size(); ++i) h_low = std::min(h_low, sat.get(i, "h_liq_J_kg"));
    for (std::size_t i = 0; i < t.rows.size(); ++i) h_high = std::max(h_high, t.get(i, "h_J_kg"));
    const double span = h_high - h_low;
    double dh = 0, dh_at = 0;
    Worst rho, mu, k;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const double T = t.get(i, "T_C") + kelvin, p = t.get(i, "P_Pa");
        double v = 0;
        ASSERT_EQ(v_V_Tp(fluid(), T, p, &v), 0) << T << " " << p;
        rho.add(1 / v, t.get(i, "rho_kg_m3"), T);
        const double e = std::fabs(value(h_V_Tv, fluid(), T, v) - t.get(i, "h_J_kg")) / span;
        if (e > dh) {
            dh = e;
            dh_at = T;
        }
        // The vapour transport fits leave out the critical enhancement: they hold on the
        // isobars whose dew temperature is at least 25 K below the critical temperature.
        if (t.get(i, "T_dew_C") + kelvin > sat.T_crit - 25.0) continue;
        mu.add(value(visc_V_Tv, fluid(), T, v), t.get(i, "mu_Pa_s"), T);
        k.add(value(cond_V_Tv, fluid(), T, v), t.get(i, "k_W_mK"), T);
    }
    EXPECT_LT(rho.error, 5e-3) << "vapour density at " << rho.at;
    EXPECT_LT(dh, 3e-3) << "vapour enthalpy at " << dh_at;
    EXPECT_LT(mu.error, 2e-2) << "vapour viscosity at " << mu.at;
    EXPECT_LT(k.error, 2e-2) << "vapour conductivity at " << k.at;
}

// The superheated vapour meets the dew line: at the dew pressure of every temperature from the
// table's first row to its last (each row and three points between rows) v_V_Tp gives the
// dew-line volume within 0.05 %. Towards the critical point the isotherm flattens, so that a small
// miss of the vapour's pressure at the dew volume becomes a large one of the volume at the dew
// pressure (a pressure 0.004 % off put R600a's volume 0.12 % beside its line at the table's end).
// Just off the line the vapour is continuous with it: at the dew pressure and 0.05 to 2 K warmer
// the volume rises with the temperature from the dew volume (up to the highest isobar: above it the
// equations hold the dew line alone), and the superheated table's states of up to 3 K superheat
// are met within 0.05 %.
TEST_P(ShippedFluid, SuperheatedVapourMeetsTheDewLine) {
    const Table sat = saturated(), sh = superheated();
    const double tolerance = 5e-4;
    double p_top = 0;
    for (std::size_t i = 0; i < sh.rows.size(); ++i) p_top = std::max(p_top, sh.get(i, "P_Pa"));
    Worst line, near;
    for (std::size_t i = 0; i < sat.rows.size(); ++i) {
        const double T_row = sat.get(i, "T_C") + kelvin;
        const double step = i + 1 < sat.rows.size() ? sat.get(i + 1, "T_C") + kelvin - T_row : 0;
        for (const double f : {0.0, 0.25, 0.5, 0.75}) {
            if (f > 0 && step == 0) break;
            const double T = T_row + f * step;
            const double p = value(p_D_T, fluid(), T), v_dew = value(v_D_T, fluid(), T);
            line.add(value(v_V_Tp, fluid(), T, p), v_dew, T - kelvin);
            if (p > p_top) continue;
            double previous = v_dew;
            for (const double warmer : {0.05, 0.5, 1.0, 2.0}) {
                const double v = value(v_V_Tp, fluid(), T + warmer, p);
                EXPECT_GT(v, previous) << T - kelvin << " degC, " << warmer << " K warmer";
                previous = v;
            }
        }
    }
    for (std::size_t i = 0; i < sh.rows.size(); ++i) {
        if (sh.get(i, "superheat_K") > 3) continue;
        const double T = sh.get(i, "T_C") + kelvin, p = sh.get(i, "P_Pa");
        near.add(value(v_V_Tp, fluid(), T, p), 1 / sh.get(i, "rho_kg_m3"), T - kelvin);
    }
    EXPECT_LT(line.error, tolerance) << "vapour volume at the dew pressure at " << line.at << " degC";
    EXPECT_LT(near.error, tolerance) << "vapour volume just off the dew line at " << near.at << " degC";
}

// Compressed liquid dp above the bubble pressure at T: the volume, the temperature of (p, v) and
// the flashes from (h, p), (p, s) and (h, s) recover the state.
static void expect_liquid_round_trip(const char* fluid, double T, double dp) {
    const double p = value(p_B_T, fluid, T) + dp;
    const std::string at = " at T=" + std::to_string(T) + " dp=" + std::to_string(dp);
    double v = 0;
    ASSERT_EQ(v_L_Tp(fluid, T, p, &v), 0) << at;
    if (dp > 0)
        EXPECT_LT(v, value(v_B_T, fluid, T)) << at;
    else
        EXPECT_EQ(v, value(v_B_T, fluid, T)) << at;
    double T1 = 0;
    EXPECT_EQ(T_L_pv(fluid, p, v, &T1), 0) << at;
    EXPECT_NEAR(T1, T, 1e-5) << "T_L_pv" << at;
    const double h = value(h_L_Tv, fluid, T, v), s = value(s_L_Tv, fluid, T, v);
    double T2 = 0, v2 = 0;
    EXPECT_EQ(Tv_L_hp(fluid, h, p, &T2, &v2), 0) << at;
    EXPECT_NEAR(T2, T, 1e-5) << "Tv_L_hp" << at;
    EXPECT_NEAR(v2 / v, 1.0, 1e-8) << "Tv_L_hp" << at;
    EXPECT_EQ(Tv_L_ps(fluid, p, s, &T2, &v2), 0) << at;
    EXPECT_NEAR(T2, T, 1e-5) << "Tv_L_ps" << at;
    EXPECT_EQ(Tv_L_hs(fluid, h, s, &T2, &v2), 0) << at;
    EXPECT_NEAR(T2, T, 1e-4) << "Tv_L_hs" << at;
}

// Upper temperature of the liquid checks: 5 K below the critical temperature, or half a kelvin
// before the last state of a table that ends farther from it (the end of its liquid model).
static double liquid_test_top(const Table& sat) {
    const double T_last = sat.get(sat.rows.size() - 1, "T_C") + kelvin;
    return std::min(sat.T_crit - 5.0, T_last - 0.5);
}

// Whether the model liquid at T, dp above the bubble pressure, is stable: its pressure rises with
// the temperature along the isochore, and its enthalpy and entropy along the isobar.
static bool stable_liquid(const char* fluid, double T, double dp) {
    constexpr double d = 0.1;  // K
    const double p = value(p_B_T, fluid, T) + dp;
    double v = 0, v_down = 0, v_up = 0;
    if (v_L_Tp(fluid, T, p, &v) != 0 || v_L_Tp(fluid, T - d, p, &v_down) != 0 || v_L_Tp(fluid, T + d, p, &v_up) != 0)
        return false;
    return value(p_L_Tv, fluid, T + d, v) > value(p_L_Tv, fluid, T - d, v) &&
           value(h_L_Tv, fluid, T + d, v_up) > value(h_L_Tv, fluid, T - d, v_down) &&
           value(s_L_Tv, fluid, T + d, v_up) > value(s_L_Tv, fluid, T - d, v_down);
}

TEST_P(ShippedFluid, RoundTripsAndFlashesConverge) {
    const Table sat = saturated();
    for (std::size_t i = 0; i < sat.rows.size(); i += 5) {
        const double T = sat.get(i, "T_C") + kelvin;
        EXPECT_NEAR(value(T_B_p, fluid(), value(p_B_T, fluid(), T)), T, 1e-6);
        EXPECT_NEAR(value(T_D_p, fluid(), value(p_D_T, fluid(), T)), T, 1e-6);
        if (T <= sat.T_crit - 15.0) expect_liquid_round_trip(fluid(), T, 5e5);
    }
    // From 15 K below the critical temperature up to 5 K below it, or, for the blends mixed from
    // their components, whose tables end 5.6 to 12.9 K short of it, half a kelvin before the last
    // state of the table (the end of the liquid model), from the bubble pressure to 10 bar above
    // it: the model liquid is stable there (its pressure rises along the isochore, its enthalpy and
    // entropy along the isobar) and the volume, the temperature of (p, v) and the three flashes
    // recover every state. Close to the critical point 10 bar above the bubble pressure reaches
    // past the critical pressure, and the liquid there is compressed by a tenth or more.
    const double T_top = liquid_test_top(sat);
    for (double T = sat.T_crit - 15.0; T <= T_top + 1e-9; T += 0.5)
        for (double dp : {0.0, 1e4, 1e5, 3e5, 5e5, 1e6}) {
            EXPECT_TRUE(stable_liquid(fluid(), T, dp)) << "T=" << T << " dp=" << dp;
            expect_liquid_round_trip(fluid(), T, dp);
        }
    // Every state of the superheated grid is recovered from (h, p), (p, s) and (h, s).
    const Table sh = superheated();
    int failures = 0;
    for (std::size_t i = 0; i < sh.rows.size(); ++i) {
        const double T = sh.get(i, "T_C") + kelvin, p = sh.get(i, "P_Pa");
        double v = 0;
        ASSERT_EQ(v_V_Tp(fluid(), T, p, &v), 0);
        const double h = value(h_V_Tv, fluid(), T, v), s = value(s_V_Tv, fluid(), T, v);
        double T2 = 0, v2 = 0;
        const int16_t hp = Tv_V_hp(fluid(), h, p, &T2, &v2);
        const bool hp_ok = hp == 0 && std::fabs(T2 - T) < 1e-5 && std::fabs(v2 / v - 1) < 1e-7;
        const int16_t ps = Tv_V_ps(fluid(), p, s, &T2, &v2);
        const bool ps_ok = ps == 0 && std::fabs(T2 - T) < 1e-5 && std::fabs(v2 / v - 1) < 1e-7;
        const int16_t hs = Tv_V_hs(fluid(), h, s, &T2, &v2);
        const bool hs_ok = hs == 0 && std::fabs(T2 - T) < 1e-4 && std::fabs(v2 / v - 1) < 1e-6;
        if (!hp_ok || !ps_ok || !hs_ok) {
            ++failures;
            ADD_FAILURE() << "flash at T=" << T << " p=" << p << ": hp " << hp << " ps " << ps << " hs " << hs;
        }
        if (failures > 5) break;
    }
}

// The pressure of the compressed liquid rises along each isochore: through the liquid 1, 5 and 10
// bar above the bubble pressure at temperatures from 40 K below the critical temperature up to the
// top of the liquid checks, the isochore falls in pressure at every step of 0.02 K down from there
// as long as it stays in the liquid (above the bubble pressure). Its volume falls as the pressure
// rises along each isotherm there, up to 10 bar above the bubble pressure.
TEST_P(ShippedFluid, LiquidIsochoresAndIsothermsAreMonotonic) {
    const Table sat = saturated();
    const double T_top = liquid_test_top(sat);
    for (double T0 = sat.T_crit - 40.0; T0 <= T_top + 1e-9; T0 += 2.5)
        for (double dp : {1e5, 5e5, 1e6}) {
            double v = 0;
            ASSERT_EQ(v_L_Tp(fluid(), T0, value(p_B_T, fluid(), T0) + dp, &v), 0) << T0;
            double p_above = value(p_L_Tv, fluid(), T0, v);
            int steps = 0;
            for (double T = T0 - 0.02;; T -= 0.02, ++steps) {
                const double p = value(p_L_Tv, fluid(), T, v);
                if (!(p > value(p_B_T, fluid(), T))) break;
                ASSERT_LT(p, p_above) << "isochore through T=" << T0 << " dp=" << dp << " at T=" << T;
                p_above = p;
            }
            EXPECT_GT(steps, 0) << "isochore through T=" << T0 << " dp=" << dp;
        }
    for (double T = sat.T_crit - 40.0; T <= T_top + 1e-9; T += 2.5) {
        const double pB = value(p_B_T, fluid(), T);
        double v_previous = value(v_B_T, fluid(), T);
        for (double dp = 0.5e5; dp <= 10e5 + 1; dp += 0.5e5) {
            double v = 0;
            ASSERT_EQ(v_L_Tp(fluid(), T, pB + dp, &v), 0) << T << " " << dp;
            EXPECT_LT(v, v_previous) << "isotherm T=" << T << " at dp=" << dp;
            v_previous = v;
        }
    }
}

// The compressed-liquid model meets the bubble line: at the bubble-line volume its heat capacity
// (a difference along the isobar, through the liquid volume solve) is the fitted saturated-liquid
// heat capacity within 0.5 %, and its enthalpy the bubble-line enthalpy within 0.05 %, over the
// whole liquid range of the fluid's table.
TEST_P(ShippedFluid, CompressedLiquidMeetsTheBubbleLine) {
    const Table sat = saturated();
    Worst cp, h;
    for (std::size_t i = 0; i < sat.rows.size(); ++i) {
        const double T = sat.get(i, "T_C") + kelvin;
        const double v = value(v_B_T, fluid(), T);
        cp.add(value(cp_L_Tv, fluid(), T, v), value(cp_B_T, fluid(), T), T);
        h.add(value(h_L_Tv, fluid(), T, v), value(h_B_T, fluid(), T), T);
    }
    EXPECT_LT(cp.error, 5e-3) << "heat capacity at " << cp.at;
    EXPECT_LT(h.error, 5e-4) << "enthalpy at " << h.at;
}

TEST_P(ShippedFluid, VapourEntropyIsConsistentWithEnthalpy) {
    // Along an isobar T ds = dh; across the isotherm ds = (dp/dT)_v dv.
    const Table sh = superheated();
    const std::size_t i = sh.rows.size() / 2;
    const double T = sh.get(i, "T_C") + kelvin, p = sh.get(i, "P_Pa");
    double v = 0, v1 = 0;
    ASSERT_EQ(v_V_Tp(fluid(), T, p, &v), 0);
    ASSERT_EQ(v_V_Tp(fluid(), T + 1.0, p, &v1), 0);
    const double dh = value(h_V_Tv, fluid(), T + 1.0, v1) - value(h_V_Tv, fluid(), T, v);
    const double ds = value(s_V_Tv, fluid(), T + 1.0, v1) - value(s_V_Tv, fluid(), T, v);
    EXPECT_NEAR(ds * (T + 0.5), dh, 0.01 * dh);
    double cp = 0;
    ASSERT_EQ(cp_V_Tv(fluid(), T, v, &cp), 0);
    EXPECT_NEAR(cp, dh, 0.03 * dh);
    EXPECT_GT(cp, 0);
}

// The critical isochore against its table: pressure within 0.1 %, enthalpy within 0.3 % of the
// enthalpy span of the fluid's tables, entropy differences within 0.3 % of the entropy span of the
// isochore (the table's entropy has its source's origin), and the round trip T_C_p(p_C_T(T))
// within 1 mK. Heat capacity and conductivity rise steeply towards the critical point: they are
// compared from 10 K above it, the heat capacity within 2 %; the transport properties within 2 %.
// Those of the blends mixed from their components jump where a component passes its own critical
// temperature (the viscosity by up to double from one row to the next, the conductivity rising
// steeply into it): their fit runs smoothly through the jumps and holds within 5 % farther than
// 3 K from them. Outside the table's range every critical-isochore query is refused.
TEST_P(ShippedFluid, CriticalIsochoreMatchesItsTable) {
    const Table c = read_table(std::string(TAVRIN_REFERENCE_DATA) + "/critical_" + fluid() + ".csv");
    const Table sat = saturated();
    ASSERT_GT(c.rows.size(), 10u);
    double h_low = 1e300, h_high = -1e300, s_low = 1e300, s_high = -1e300;
    for (std::size_t i = 0; i < sat.rows.size(); ++i) h_low = std::min(h_low, sat.get(i, "h_liq_J_kg"));
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        h_high = std::max(h_high, c.get(i, "h_J_kg"));
        s_low = std::min(s_low, c.get(i, "s_J_kgK"));
        s_high = std::max(s_high, c.get(i, "s_J_kgK"));
    }
    const double T0 = c.get(0, "T_C") + kelvin, s0 = value(s_C_T, fluid(), T0);
    // The jumps: midway between two rows whose viscosities differ by more than 10 %.
    std::vector<double> jumps;
    for (std::size_t i = 1; i < c.rows.size(); ++i)
        if (std::fabs(std::log(c.get(i, "mu_Pa_s") / c.get(i - 1, "mu_Pa_s"))) > 0.1)
            jumps.push_back(0.5 * (c.get(i, "T_C") + c.get(i - 1, "T_C")) + kelvin);
    // Only the blends mixed from their components have them: no row of a pure fluid's table is
    // left out.
    EXPECT_EQ(sat.mixed, !jumps.empty()) << "jumps in the viscosity of the table";
    auto near_a_jump = [&](double T) {
        return std::any_of(jumps.begin(), jumps.end(), [&](double j) { return std::fabs(T - j) <= 3.0; });
    };
    Worst p, cp, mu, k;
    double dh = 0, ds = 0, dT = 0;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const double T = c.get(i, "T_C") + kelvin;
        const double pc = value(p_C_T, fluid(), T);
        p.add(pc, c.get(i, "P_Pa"), T);
        dh = std::max(dh, std::fabs(value(h_C_T, fluid(), T) - c.get(i, "h_J_kg")) / (h_high - h_low));
        ds = std::max(ds, std::fabs((value(s_C_T, fluid(), T) - s0) - (c.get(i, "s_J_kgK") - c.get(0, "s_J_kgK"))) /
                              (s_high - s_low));
        dT = std::max(dT, std::fabs(value(T_C_p, fluid(), pc) - T));
        if (!near_a_jump(T)) mu.add(value(visc_C_T, fluid(), T), c.get(i, "mu_Pa_s"), T);
        if (T < T0 + 10.0) continue;
        cp.add(value(cp_C_T, fluid(), T), c.get(i, "cp_J_kgK"), T);
        if (!near_a_jump(T)) k.add(value(cond_C_T, fluid(), T), c.get(i, "k_W_mK"), T);
    }
    const double transport = sat.mixed ? 5e-2 : 2e-2;
    EXPECT_LT(p.error, 1e-3) << "pressure at " << p.at;
    EXPECT_LT(dh, 3e-3) << "enthalpy";
    EXPECT_LT(ds, 3e-3) << "entropy";
    EXPECT_LT(dT, 1e-3) << "temperature of the pressure";
    EXPECT_LT(cp.error, 2e-2) << "heat capacity at " << cp.at;
    EXPECT_LT(mu.error, transport) << "viscosity at " << mu.at;
    EXPECT_LT(k.error, transport) << "conductivity at " << k.at;
    const double below = T0 - 2.0, above = c.get(c.rows.size() - 1, "T_C") + kelvin + 1.0;
    double out = 0;
    for (double T : {below, above}) {
        EXPECT_EQ(p_C_T(fluid(), T, &out), 1) << T;
        EXPECT_EQ(h_C_T(fluid(), T, &out), 1) << T;
        EXPECT_EQ(cp_C_T(fluid(), T, &out), 1) << T;
        EXPECT_EQ(cv_C_T(fluid(), T, &out), 1) << T;
    }
    EXPECT_EQ(T_C_p(fluid(), 3.0 * c.get(c.rows.size() - 1, "P_Pa"), &out), 1);
}

// The isochoric heat capacity, the speed of sound and the isentropic exponent on the critical
// isochore, which the tables do not hold, against the thermodynamic identities applied to the
// table's own rows (central differences over its 1 K steps, from 10 K above the critical
// temperature where those differences hold): at the fixed critical volume
// cv = d(h - p v)/dT, (dp/dv)_T = -T (dp/dT)_v^2 / (cp - cv), w^2 = -v^2 (cp/cv) (dp/dv)_T and
// kappa = w^2 / (p v): cv within 2 %, the speed of sound within 3 % and kappa, which goes with
// its square, within 6 % (the derivatives of the fitted series against differences of the rows,
// largest at the ends of the short R245fa table). As physics: 0 < cv < cp, and the speed of sound rises
// with the temperature away from its minimum at the critical point.
TEST_P(ShippedFluid, CriticalIsochoreDerivedPropertiesMeetTheIdentities) {
    const Table c = read_table(std::string(TAVRIN_REFERENCE_DATA) + "/critical_" + fluid() + ".csv");
    const double v = 1 / c.get(0, "rho_kg_m3"), T0 = c.get(0, "T_C") + kelvin;
    Worst cv, w, ka;
    double w_previous = 0;
    for (std::size_t i = 1; i + 1 < c.rows.size(); ++i) {
        const double T = c.get(i, "T_C") + kelvin;
        const double cv_lib = value(cv_C_T, fluid(), T), w_lib = value(sn_C_T, fluid(), T);
        const double ka_lib = value(ka_C_T, fluid(), T), cp = value(cp_C_T, fluid(), T);
        EXPECT_GT(cv_lib, 0) << T;
        EXPECT_LT(cv_lib, cp) << T;
        EXPECT_GT(w_lib, w_previous) << T;
        w_previous = w_lib;
        if (T < T0 + 10.0) continue;
        const double dT = c.get(i + 1, "T_C") - c.get(i - 1, "T_C");
        const double dp_dT = (c.get(i + 1, "P_Pa") - c.get(i - 1, "P_Pa")) / dT;
        const double cv_tab = (c.get(i + 1, "h_J_kg") - c.get(i - 1, "h_J_kg")) / dT - v * dp_dT;
        const double cp_tab = c.get(i, "cp_J_kgK");
        const double w2 = v * v * cp_tab / cv_tab * T * dp_dT * dp_dT / (cp_tab - cv_tab);
        cv.add(cv_lib, cv_tab, T);
        w.add(w_lib, std::sqrt(w2), T);
        ka.add(ka_lib, w2 / (c.get(i, "P_Pa") * v), T);
    }
    EXPECT_LT(cv.error, 2e-2) << "isochoric heat capacity at " << cv.at;
    EXPECT_LT(w.error, 3e-2) << "speed of sound at " << w.at;
    EXPECT_LT(ka.error, 6e-2) << "isentropic exponent at " << ka.at;
}

// Superheated vapour at pressures below the superheated table's first isobar (the dew pressures
// of the saturated table's states more than 2 K below that isobar's dew temperature). There the
// vapour's departure from the ideal gas follows the virial form: at one temperature p v runs
// linearly in the pressure (second and third coefficients) through the first two isobars, and
// v_V_Tp lies within 0.15 % of that continuation. Where the second isobar holds no state at a
// temperature of the first, its p v there is interpolated between its states either side, linearly
// in T (R227ea's and R515B's isobars begin 30 K above their dew and step by 10 K, the second offset
// by 5 K from the first; over 10 K p v bends by less than 0.01 % there). As physics, along each such
// isotherm the volume falls and the departure 1 - Z grows with the pressure, from the lowest
// pressure up to the first isobar's own state. Carbon dioxide is no dilute vapour there (its first
// isobars lie at 9 and 11 % of its critical pressure, Z = 0.90), where the form does not hold.
TEST_P(ShippedFluid, VapourBelowTheFirstIsobarFollowsTheVirialForm) {
    if (std::string(fluid()) == "R744") GTEST_SKIP() << "not a dilute vapour at its first isobars";
    const Table sat = saturated(), sh = superheated();
    double M = 0;
    ASSERT_EQ(m_mass(fluid(), &M), 0);
    const double R = 8.314459848 / M;
    struct State {
        double T, p, pv;
    };
    std::vector<State> first, second;
    const double T_first = sh.get(0, "T_dew_C");
    double T_second = std::nan("");
    for (std::size_t i = 0; i < sh.rows.size(); ++i) {
        const double td = sh.get(i, "T_dew_C");
        if (td != T_first && std::isnan(T_second)) T_second = td;
        if (td != T_first && td != T_second) break;
        const State s{sh.get(i, "T_C"), sh.get(i, "P_Pa"), sh.get(i, "P_Pa") / sh.get(i, "rho_kg_m3")};
        (td == T_first ? first : second).push_back(s);
    }
    ASSERT_GE(second.size(), 2u);
    // p v of the second isobar at T, between its states either side (NaN outside them).
    auto second_pv = [&](double T) {
        for (std::size_t k = 0; k + 1 < second.size(); ++k)
            if (second[k].T <= T && T <= second[k + 1].T)
                return second[k].pv + (second[k + 1].pv - second[k].pv) * (T - second[k].T) /
                                          (second[k + 1].T - second[k].T);
        return std::nan("");
    };
    std::vector<double> below;  // the pressures below the first isobar, rising
    for (std::size_t r = 0; r < sat.rows.size(); ++r)
        if (sat.get(r, "T_C") <= T_first - 2.0) below.push_back(sat.get(r, "P_dew_Pa"));
    ASSERT_FALSE(below.empty());
    const double tolerance = 1.5e-3;
    Worst v;
    int isotherms = 0;
    for (const State& a : first) {
        const double pv_second = second_pv(a.T);
        if (std::isnan(pv_second)) continue;
        ++isotherms;
        const double T = a.T + kelvin;
        std::vector<double> departure;
        double v_previous = 1e300;
        for (std::size_t k = 0; k <= below.size(); ++k) {
            const double p = k < below.size() ? below[k] : a.p;
            const double v_lib = value(v_V_Tp, fluid(), T, p);
            if (k < below.size()) {
                const double pv = a.pv + (pv_second - a.pv) * (p - a.p) / (second.front().p - a.p);
                v.add(v_lib, pv / p, a.T);
            }
            EXPECT_LT(v_lib, v_previous) << a.T << " degC, " << p << " Pa";
            v_previous = v_lib;
            // 1 - Z against its value at the pressure of a dew 5 K lower (1 K apart, the steps of
            // 1 - Z are no larger than the equation's ripple in it, 0.05 % of Z).
            departure.push_back(1 - p * v_lib / (R * T));
            if (departure.size() > 5) {
                EXPECT_GT(departure.back(), departure[departure.size() - 6]) << a.T << " degC, " << p << " Pa";
            }
        }
    }
    EXPECT_GT(isotherms, 0) << "the first isobar shares no temperature range with the second";
    EXPECT_LT(v.error, tolerance) << "vapour volume at " << v.at << " degC";
}

// The liquid's inversions answer only a state of their own: over a grid of 35 pressures from the
// table's first bubble pressure to twice the critical pressure by 31 volumes from just below the
// smallest liquid volume to beyond the bubble volume at Tmax, every temperature T_L_pv answers
// with status 0 gives back the pressure asked (p_L_Tv within 0.1 %) and lies inside the liquid's
// range; over temperatures from below the table's first row to above Tmax by the same pressures,
// every volume v_L_Tp answers does as well. Most points of the grid are no liquid (two-phase
// volumes, states below the table): those must be refused, never answered with an end of the
// search's interval.
TEST_P(ShippedFluid, LiquidInversionsAnswerOnlyTheirOwnState) {
    const Table t = saturated();
    double T_max = 0, T_min = 0, p_c = 0, v_min = 0, v_top = 0;
    ASSERT_EQ(Tmax(fluid(), &T_max), 0);
    ASSERT_EQ(Tmin_liq(fluid(), &T_min), 0);
    ASSERT_EQ(p_crit(fluid(), &p_c), 0);
    ASSERT_EQ(vmin(fluid(), &v_min), 0);
    ASSERT_EQ(v_B_T(fluid(), T_max, &v_top), 0);
    const double p_first = t.get(0, "P_bubble_Pa");
    int answered = 0, misses = 0;
    auto check = [&](const char* name, int16_t status, double T, double v, double p, bool found_T) {
        if (status != 0) return;
        ++answered;
        double p_back = std::nan("");
        const int16_t back = p_L_Tv(fluid(), T, v, &p_back);
        const bool in_range = !found_T || (T >= T_min * 0.99 && T <= T_max + 1e-6);
        if ((back != 0 || !(std::fabs(p_back / p - 1) <= 1e-3) || !in_range) && ++misses <= 10)
            ADD_FAILURE() << fluid() << ": " << name << " answers T=" << T << " v=" << v << " at p=" << p
                          << ", where p_L_Tv gives " << p_back;
    };
    for (int i = 0; i < 35; ++i) {
        const double p = p_first + (2 * p_c - p_first) * i / 34.0;
        for (int j = 0; j < 31; ++j) {
            const double v = 0.99 * v_min + (1.2 * v_top - 0.99 * v_min) * j / 30.0;
            double T = std::nan("");
            const int16_t T_status = T_L_pv(fluid(), p, v, &T);
            check("T_L_pv", T_status, T, v, p, true);
            const double T_asked = T_min - 5.0 + (T_max - T_min + 10.0) * j / 30.0;
            double v_found = std::nan("");
            const int16_t v_status = v_L_Tp(fluid(), T_asked, p, &v_found);
            check("v_L_Tp", v_status, T_asked, v_found, p, false);
        }
    }
    EXPECT_GT(answered, 500);
}

// Two states of the grid above that the search once answered with the upper end of its interval
// (the liquid's lower temperature bound, from the bubble volume, lies above its upper one).
TEST(LiquidInversions, RefuseVolumesOfNoLiquidAtThePressure) {
    ASSERT_EQ(set_fluid_path(TRELM_PROGRAM_DIR "/tavrin"), 0);
    struct Case {
        const char* fluid;
        double p, v;
    };
    for (const Case c : {Case{"R449A", 5461900.8, 0.001708494}, Case{"R134a", 1217782.8, 0.001093867}}) {
        double T = 0;
        EXPECT_NE(T_L_pv(c.fluid, c.p, c.v, &T), 0) << c.fluid << " answers " << T;
        EXPECT_TRUE(std::isnan(T)) << c.fluid;
    }
}

// Below the first row of the table every line refuses, with the status it has above Tmax; a
// pressure below the lines' pressure there has no line temperature.
TEST_P(ShippedFluid, SaturationLinesRefuseBelowTheFirstRow) {
    const Table t = saturated();
    const double T_first = t.get(0, "T_C") + kelvin;
    double T_max = 0;
    ASSERT_EQ(Tmax(fluid(), &T_max), 0);
    const std::pair<const char*, LineExport> lines[] = {
        {"p_B_T", p_B_T}, {"p_D_T", p_D_T}, {"v_B_T", v_B_T}, {"v_D_T", v_D_T}, {"h_B_T", h_B_T},
        {"h_D_T", h_D_T}, {"s_B_T", s_B_T}, {"cp_B_T", cp_B_T}, {"visc_D_T", visc_D_T}, {"sn_D_T", sn_D_T}};
    for (const auto& [name, f] : lines) {
        double out = std::nan("");
        EXPECT_EQ(f(fluid(), T_first, &out), 0) << name;
        const int16_t above = f(fluid(), T_max + 1.0, &out);
        EXPECT_NE(above, 0) << name;
        for (const double T : {T_first - 0.1, T_first - 5.0, 200.0}) {
            if (T >= T_first) continue;
            EXPECT_EQ(f(fluid(), T, &out), above) << name << " at " << T;
        }
    }
    for (const auto f : {T_B_p, T_D_p}) {
        double T = 0;
        EXPECT_NE(f(fluid(), 0.99 * std::min(t.get(0, "P_bubble_Pa"), t.get(0, "P_dew_Pa")), &T), 0);
    }
}

// The vapour equations hold the fluid where they were fitted: the superheated table's isobars up to
// the highest of them, and the dew line up to the table's last row (the file's Tmax and pmax).
// There every vapour query answers and meets the table within 0.05 % in volume: the highest
// isobar's states, and the dew line at pmax. Beyond them every vapour query, by (T, p), by (T, v)
// and by flash, is refused with a status (they answered by extrapolation: R744 at its pmax 1.41 %
// off, R455A above its table's end 0.35 %): above the highest isobar off the dew line, above pmax,
// and above the highest temperature of the equations' range.
TEST_P(ShippedFluid, VapourBeyondItsDataIsRefused) {
    const Table sh = superheated();
    double p_top = 0, T_hot = 0;
    for (std::size_t i = 0; i < sh.rows.size(); ++i) {
        p_top = std::max(p_top, sh.get(i, "P_Pa"));
        T_hot = std::max(T_hot, sh.get(i, "T_C") + kelvin);
    }
    double p_max = 0, T_max = 0;
    ASSERT_EQ(pmax(fluid(), &p_max), 0);
    ASSERT_EQ(Tmax(fluid(), &T_max), 0);
    const double p_held = std::min(p_top, p_max);
    // The edges of the range, known to the fit's error in pressure (a few parts in 1e5) and, on the
    // dew line above the highest isobar, to the temperature that error moves (below 5e-4 T).
    const double dew_fit = 5e-4;
    // At the ends: the highest isobar's states and the dew line's top.
    Worst top;
    for (std::size_t i = 0; i < sh.rows.size(); ++i) {
        const double p = sh.get(i, "P_Pa"), T = sh.get(i, "T_C") + kelvin;
        if (p != p_top || p > p_max) continue;
        double v = 0;
        ASSERT_EQ(v_V_Tp(fluid(), T, p, &v), 0) << T - kelvin << " degC at " << p << " Pa";
        top.add(v, 1 / sh.get(i, "rho_kg_m3"), T - kelvin);
    }
    EXPECT_LT(top.error, 5e-4) << "vapour volume on the highest isobar at " << top.at << " degC";
    {
        double v = 0;
        ASSERT_EQ(v_V_Tp(fluid(), T_max, p_max, &v), 0);
        EXPECT_NEAR(v / value(v_D_T, fluid(), T_max), 1.0, 5e-4) << "vapour volume at pmax";
    }
    // Beyond them: (T, p) states and a volume each, whose pressure lies above what the equations hold.
    struct Beyond {
        const char* where;
        double T, p;
    };
    double T_top_dew = 0;
    ASSERT_EQ(T_D_p(fluid(), p_held, &T_top_dew), 0);
    const Beyond beyond[] = {
        {"above the highest isobar, 10 K above its dew", T_top_dew + 10, p_held * 1.02},
        {"above the highest isobar, at the hottest temperature of the tables", T_hot, p_held * 1.05},
        {"above pmax", T_max + 20, p_max * 1.02},
        {"above the tables' temperatures", T_hot + 50, sh.get(0, "P_Pa")},
    };
    using ByTp = int16_t (*)(const char*, double, double, double*);
    const std::pair<const char*, ByTp> by_Tp[] = {{"v_V_Tp", v_V_Tp}, {"ZUL_V_V", ZUL_V_V}, {"ZUL_h_V", ZUL_h_V},
                                                  {"ZUL_s_V", ZUL_s_V}, {"ZUL_cp", ZUL_cp}, {"ZUL_cv", ZUL_cv},
                                                  {"ZUL_Kappa", ZUL_Kappa}, {"ZUL_VS", ZUL_VS},
                                                  {"ZUL_Visc_V", ZUL_Visc_V}, {"ZUL_lambda_V", ZUL_lambda_V}};
    const std::pair<const char*, ByTp> by_Tv[] = {
        {"p_V_Tv", p_V_Tv},       {"h_V_Tv", h_V_Tv},       {"s_V_Tv", s_V_Tv},     {"cp_V_Tv", cp_V_Tv},
        {"cv_V_Tv", cv_V_Tv},     {"ka_V_Tv", ka_V_Tv},     {"sn_V_Tv", sn_V_Tv},   {"visc_V_Tv", visc_V_Tv},
        {"cond_V_Tv", cond_V_Tv}, {"ZUL_h_V_v", ZUL_h_V_v}, {"ZUL_p_V_v", ZUL_p_V_v}, {"ZUL_cp_v", ZUL_cp_v}};
    for (const Beyond& b : beyond) {
        SCOPED_TRACE(std::string(b.where) + ": " + std::to_string(b.T - kelvin) + " degC, " + std::to_string(b.p) + " Pa");
        for (const auto& [name, f] : by_Tp) {
            double out = 0;
            EXPECT_NE(f(fluid(), b.T, b.p, &out), 0) << name;
        }
        // A volume whose pressure lies above what the equations hold, as in the ideal gas: 0.7 of the
        // volume of the held state at the highest pressure held (at the hottest temperature held
        // where b.T lies above), scaled to b.p. Every (T, v) query answers as the pressure does, and
        // an answered pressure is one the equations hold (the vapour of a state so compressed may
        // lie at the dew line, to the fit's error); so is the temperature T_V_pv answers at b.p.
        double v_held = 0;
        ASSERT_EQ(v_V_Tp(fluid(), std::min(b.T, T_hot), p_held, &v_held), 0);
        const double v = 0.7 * v_held * p_held / b.p;
        const auto held = [&](double T, double p) {
            if (p > p_max * (1 + dew_fit)) return false;
            if (p <= p_top * (1 + dew_fit)) return true;
            double T_dew = 0;
            return T_D_p(fluid(), std::min(p, p_max), &T_dew) == 0 && T <= T_dew + dew_fit * T;
        };
        double p = 0;
        const bool answered = p_V_Tv(fluid(), b.T, v, &p) == 0;
        if (answered) {
            EXPECT_TRUE(held(b.T, p)) << "p_V_Tv answers " << p << " Pa";
        }
        for (const auto& [name, f] : by_Tv) {
            double out = 0;
            EXPECT_EQ(f(fluid(), b.T, v, &out) == 0, answered) << name;
        }
        double T = 0, v2 = 0;
        if (b.p > p_held && T_V_pv(fluid(), b.p, v, &T) == 0) {
            EXPECT_TRUE(held(T, b.p)) << "T_V_pv answers " << T;
        }
        // A flash to an enthalpy the vapour has 5 K above the dew line at the highest isobar's pressure,
        // at the pressure beyond.
        double h = 0;
        ASSERT_EQ(ZUL_h_V(fluid(), T_top_dew + 5, p_held, &h), 0);
        if (b.p > p_held) {
            EXPECT_NE(Tv_V_hp(fluid(), h, b.p, &T, &v2), 0) << "Tv_V_hp";
        }
    }
    // Above the highest isobar the equations hold the vapour on the dew line, to the table's last
    // row: at its pressure at a dew temperature between that isobar's and Tmax it answers, 1 K and
    // 5 K above it it is refused.
    if (T_max > T_top_dew + 1) {
        const double T = 0.5 * (T_top_dew + T_max), p = value(p_D_T, fluid(), T);
        double v = 0;
        EXPECT_EQ(v_V_Tp(fluid(), T, p, &v), 0);
        EXPECT_NE(v_V_Tp(fluid(), T + 1, p, &v), 0);
        EXPECT_NE(v_V_Tp(fluid(), T + 5, p, &v), 0);
    }
}

// Every state the vapour equations were fitted to is answered, each within 0.05 % of its table:
// every state of the superheated table at every isobar by (T, p) (v_V_Tp, with the table's
// pressure and, on the highest isobar, with the file's own dew pressure of its dew temperature,
// up to 1.4e-7 above the table's seven digits), by (T, v) (p_V_Tv, h_V_Tv, visc_V_Tv, the
// pressure a fit error off the table's) and by (p, v) (T_V_pv, a dense vapour whose ideal-gas
// temperature lies far below it), and the dew line's states above the highest isobar up to the
// table's last row. Beyond the fit, above the highest isobar warmer than the dew line, every query
// is refused: 0.5 to 2 K above the dew temperature the equations answered up to 0.45 % off (R410A).
// The vapour transport fits leave out the critical enhancement: the viscosity is held to its
// tolerance on the isobars whose dew temperature is at least 25 K below the critical temperature.
// The blends mixed from their components take their vapour viscosity from a mixing rule with a
// kink wherever a component's state changes (as its saturated vapour where it would condense at
// the blend's pressure), which the smooth series follows within 1.5 % (R454B 1.2 %).
TEST_P(ShippedFluid, VapourAnswersEveryFittedStateAndRefusesBeyond) {
    const Table sat = saturated(), sh = superheated();
    const double tolerance = 5e-4, mu_mixed = 1.5e-2;
    double p_top = 0, T_top_dew = 0;
    for (std::size_t i = 0; i < sh.rows.size(); ++i) {
        if (sh.get(i, "P_Pa") <= p_top) continue;
        p_top = sh.get(i, "P_Pa");
        T_top_dew = sh.get(i, "T_dew_C") + kelvin;
    }
    double T_max = 0;
    ASSERT_EQ(Tmax(fluid(), &T_max), 0);
    const auto answer = [&](const char* name, PairExport f, double x, double y, const std::string& where) {
        double out = std::nan("");
        const int status = f(fluid(), x, y, &out);
        EXPECT_EQ(status, 0) << name << " at " << x << ", " << y << " (" << where << ")";
        return status == 0 ? out : std::nan("");
    };
    Worst v, v_own, p, h, mu, T, dew_v, dew_p, dew_T;
    for (std::size_t i = 0; i < sh.rows.size(); ++i) {
        const double Ti = sh.get(i, "T_C") + kelvin, pi = sh.get(i, "P_Pa"), vi = 1 / sh.get(i, "rho_kg_m3");
        const double T_dew = sh.get(i, "T_dew_C") + kelvin;
        const std::string at = std::to_string(T_dew - kelvin) + " degC dew, " + std::to_string(Ti - kelvin) + " degC";
        v.add(answer("v_V_Tp", v_V_Tp, Ti, pi, at), vi, Ti);
        if (pi == p_top) v_own.add(answer("v_V_Tp", v_V_Tp, Ti, value(p_D_T, fluid(), T_dew), at), vi, Ti);
        p.add(answer("p_V_Tv", p_V_Tv, Ti, vi, at), pi, Ti);
        h.add(answer("h_V_Tv", h_V_Tv, Ti, vi, at), sh.get(i, "h_J_kg"), Ti);
        const double mu_i = answer("visc_V_Tv", visc_V_Tv, Ti, vi, at);
        if (T_dew <= sat.T_crit - 25.0) mu.add(mu_i, sh.get(i, "mu_Pa_s"), Ti);
        T.add(answer("T_V_pv", T_V_pv, pi, vi, at), Ti, Ti);
    }
    // The dew line above the highest isobar, at the table's computed rows (not those it filled in
    // from their neighbours, to which nothing was fitted), by the file's own dew pressure and volume
    // and by the table's.
    for (std::size_t i = 0; i < sat.rows.size(); ++i) {
        const double Ti = sat.get(i, "T_C") + kelvin;
        if (Ti <= T_top_dew || Ti > T_max) continue;
        const double pi = value(p_D_T, fluid(), Ti), vi = value(v_D_T, fluid(), Ti);
        const std::string at = "dew line at " + std::to_string(Ti - kelvin) + " degC";
        if (!filled_in(sat, i, "h_vap_J_kg", "cp_vap_J_kgK")) {
            const double p_table = sat.get(i, "P_dew_Pa"), v_table = 1 / sat.get(i, "rho_vap_kg_m3");
            for (const auto& [p_dew, v_dew] : {std::pair{pi, vi}, std::pair{p_table, v_table}}) {
                dew_v.add(answer("v_V_Tp", v_V_Tp, Ti, p_dew, at), v_table, Ti);
                dew_p.add(answer("p_V_Tv", p_V_Tv, Ti, v_dew, at), p_table, Ti);
                dew_T.add(answer("T_V_pv", T_V_pv, p_dew, v_dew, at), Ti, Ti);
                double out = 0;
                EXPECT_EQ(h_V_Tv(fluid(), Ti, v_dew, &out), 0) << at;
                EXPECT_EQ(visc_V_Tv(fluid(), Ti, v_dew, &out), 0) << at;
            }
        }
        double out = 0;
        // Beyond the fit: warmer than the dew line at its pressure, and, for (p, v), a volume 2 %
        // larger than the dew volume at the dew pressure.
        if (!(pi > p_top * 1.001)) continue;
        for (const double warmer : {0.5, 1.0, 2.0}) {
            EXPECT_NE(v_V_Tp(fluid(), Ti + warmer, pi, &out), 0) << at << ", " << warmer << " K warmer";
            EXPECT_NE(ZUL_h_V(fluid(), Ti + warmer, pi, &out), 0) << at << ", " << warmer << " K warmer";
            EXPECT_NE(p_V_Tv(fluid(), Ti + warmer, vi, &out), 0) << at << ", " << warmer << " K warmer at its volume";
            EXPECT_NE(h_V_Tv(fluid(), Ti + warmer, vi, &out), 0) << at << ", " << warmer << " K warmer at its volume";
            EXPECT_NE(visc_V_Tv(fluid(), Ti + warmer, vi, &out), 0) << at << ", " << warmer << " K warmer at its volume";
        }
        EXPECT_NE(T_V_pv(fluid(), pi, vi * 1.02, &out), 0) << at << ", 2 % larger volume";
    }
    EXPECT_LT(v.error, tolerance) << "v_V_Tp at " << v.at - kelvin << " degC";
    EXPECT_LT(v_own.error, tolerance) << "v_V_Tp at the file's dew pressure of the highest isobar, " << v_own.at - kelvin << " degC";
    EXPECT_LT(p.error, tolerance) << "p_V_Tv at " << p.at - kelvin << " degC";
    // R245fa's enthalpy misses its table by 0.094 % at one state, the corner of its grid at the
    // lowest isobar (-40 degC dew) and 100 K of superheat; elsewhere within 0.05 %.
    EXPECT_LT(h.error, std::string(fluid()) == "R245fa" ? 1e-3 : tolerance) << "h_V_Tv at " << h.at - kelvin << " degC";
    EXPECT_LT(mu.error, sat.mixed ? mu_mixed : tolerance) << "visc_V_Tv at " << mu.at - kelvin << " degC";
    EXPECT_LT(T.error, tolerance) << "T_V_pv at " << T.at - kelvin << " degC";
    EXPECT_LT(dew_v.error, tolerance) << "v_V_Tp on the dew line at " << dew_v.at - kelvin << " degC";
    EXPECT_LT(dew_p.error, tolerance) << "p_V_Tv on the dew line at " << dew_p.at - kelvin << " degC";
    EXPECT_LT(dew_T.error, tolerance) << "T_V_pv on the dew line at " << dew_T.at - kelvin << " degC";
}

INSTANTIATE_TEST_SUITE_P(Fluids, ShippedFluid,
                         ::testing::Values("R134a", "R407C", "R410A", "R404A", "R32", "R290", "R717",
                                           "R1234yf", "R1234ze", "R125", "R1270", "R143a", "R22", "R227ea",
                                           "R245fa", "R507", "R513A", "R515B", "R600", "R600a", "R448A",
                                           "R449A", "R452B", "R454B", "R454C", "R455A", "R407A", "R407F",
                                           "R450A", "R744"));
