// tavrin_fit: fits the equations of a TAVRIN32 fluid file to tabulated property data and
// writes the enciphered fluid file.
//
//   tavrin_fit <source folder> <output folder> <fluid> [<fluid> ...]
//
// The source folder holds refrigerant_<fluid>.csv (saturated states every 1 K: pressure,
// densities, enthalpies, heat capacities, viscosities, conductivities, surface tension) and
// superheated_<fluid>.csv (isobars at the dew pressure of T_dew, superheat 1 to 100 K).
// Everything is converted to SI base units with temperatures in kelvin.
//
// The fluid file holds:
//  - line equations (bubble B, dew D) as Chebyshev series in T, positive quantities fitted in
//    logarithmic form, over the computed states of the table (not those it filled in), answering
//    up to the table's last state (the record's T_max); the enthalpy lines also through states
//    between the table's last rows, where the latent heat runs into the critical point;
//  - entropy, which the tables lack, integrated from them: along the bubble line
//    ds = (dh - v dp) / T, across the two-phase region ds = dh / T at the mean temperature of
//    the glide, along each superheated isobar ds = dh / T;
//  - a Chebyshev equation of state of the vapour, ln p, h and s as series in T and ln v,
//    fitted to the superheated grid continued to the grid's highest temperature, and below its
//    first isobar to short isobars from the saturated table's dew states;
//  - a compressed-liquid model around the fitted bubble line: linear in v at each T with a bulk
//    modulus fitted to the table, plus a stiffening with the compression that keeps the pressure
//    rising along every isochore up to the critical point, and the enthalpy and entropy slopes
//    that give the line's heat capacity along the isobar through the bubble state;
//  - transport properties: liquid ones from the bubble line, vapour ones as series in
//    T and ln v fitted to the superheated grid and its continuations, with their residuals at
//    the grid's states;
//  - where critical_<fluid>.csv is present (states at the critical density from just above the
//    critical temperature up to 100 K above it), the critical-isochore equations bnd_*_T_C as
//    series in T over that range, and the critical volume of the fluid data from its density.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <Eigen/Dense>

#include "document_writer.hpp"
#include "fluid_file.hpp"
#include "fluid_key.hpp"

namespace {

constexpr double kelvin = 273.15;
constexpr double R_molar = 8.314459848;

struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<double>> rows;
    std::map<std::string, std::string> meta;
    std::vector<double> column(const std::string& name) const {
        const auto it = std::find(header.begin(), header.end(), name);
        if (it == header.end()) throw std::runtime_error("missing column " + name);
        const auto k = static_cast<std::size_t>(it - header.begin());
        std::vector<double> c;
        for (const auto& r : rows) c.push_back(r.at(k));
        return c;
    }
};

Table read_table(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    Table t;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line[0] == '#') {
            std::istringstream words(line.substr(1));
            for (std::string w; words >> w;) {
                const auto eq = w.find('=');
                if (eq != std::string::npos) t.meta[w.substr(0, eq)] = w.substr(eq + 1);
            }
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
        if (t.header.empty()) {
            t.header = cells;
            continue;
        }
        std::vector<double> r;
        for (const auto& c : cells) r.push_back(std::stod(c));
        t.rows.push_back(r);
    }
    return t;
}

// Chebyshev T-vector at t.
Eigen::VectorXd tvec(int n, double t) {
    Eigen::VectorXd T(n);
    T(0) = 1;
    if (n > 1) T(1) = t;
    for (int k = 1; k + 1 < n; ++k) T(k + 1) = 2 * t * T(k) - T(k - 1);
    return T;
}

double norm(double x, double a, double b) { return (x - a - (b - a) * 0.5) / ((b - a) * 0.5); }

// Least-squares Chebyshev series of one variable over [a, b], each point weighted by w (all 1
// when w is empty).
Eigen::VectorXd fit1(const std::vector<double>& x, const std::vector<double>& y, int n, double a, double b,
                     const std::vector<double>& w = {}) {
    Eigen::MatrixXd A(x.size(), n);
    Eigen::VectorXd r(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double wi = w.empty() ? 1.0 : w[i];
        A.row(static_cast<Eigen::Index>(i)) = tvec(n, norm(x[i], a, b)).transpose() * wi;
        r(static_cast<Eigen::Index>(i)) = y[i] * wi;
    }
    return A.colPivHouseholderQr().solve(r);
}

// Derivatives dT_k/dt of the Chebyshev T-vector at t: T_k' = k U_(k-1).
Eigen::VectorXd dtvec(int n, double t) {
    Eigen::VectorXd D(n);
    double u_prev = 0, u = 1;  // U_(k-2), U_(k-1)
    D(0) = 0;
    for (int k = 1; k < n; ++k) {
        D(k) = k * u;
        const double next = 2 * t * u - u_prev;
        u_prev = u;
        u = next;
    }
    return D;
}

// Least-squares Chebyshev series of one variable over [a, b] through values y at x, weighted by
// wy, and, with the weights ws (in K), slopes dy at the same x.
Eigen::VectorXd fit1_with_slopes(const std::vector<double>& x, const std::vector<double>& y,
                                 const std::vector<double>& wy, const std::vector<double>& dy,
                                 const std::vector<double>& ws, int n, double a, double b) {
    const auto m = static_cast<Eigen::Index>(x.size());
    Eigen::MatrixXd A(2 * m, n);
    Eigen::VectorXd r(2 * m);
    for (Eigen::Index i = 0; i < m; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double t = norm(x[k], a, b);
        A.row(i) = tvec(n, t).transpose() * wy[k];
        r(i) = y[k] * wy[k];
        A.row(m + i) = dtvec(n, t).transpose() * (2 / (b - a)) * ws[k];
        r(m + i) = dy[k] * ws[k];
    }
    return A.colPivHouseholderQr().solve(r);
}

// Least-squares Chebyshev series of two variables over [a, b] x [c, d], weighted.
Eigen::MatrixXd fit2(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                     const std::vector<double>& w, int n, int m, double a, double b, double c, double d) {
    Eigen::MatrixXd A(x.size(), n * m);
    Eigen::VectorXd r(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const Eigen::VectorXd tu = tvec(n, norm(x[i], a, b)), tw = tvec(m, norm(y[i], c, d));
        for (int p = 0; p < n; ++p)
            for (int q = 0; q < m; ++q) A(static_cast<Eigen::Index>(i), p + n * q) = tu(p) * tw(q) * w[i];
        r(static_cast<Eigen::Index>(i)) = z[i] * w[i];
    }
    const Eigen::VectorXd s = A.colPivHouseholderQr().solve(r);
    Eigen::MatrixXd C(n, m);
    for (int p = 0; p < n; ++p)
        for (int q = 0; q < m; ++q) C(p, q) = s(p + n * q);
    return C;
}

TAVRIN::Chebyshev line_equation(const std::vector<double>& T, const std::vector<double>& y, bool log, int n,
                                double a, double b, const std::vector<double>& w = {}) {
    std::vector<double> target = y;
    if (log)
        for (auto& v : target) v = std::log(v);
    TAVRIN::Chebyshev e;
    e.function->setXRange(a, b);
    e.setCoefficients(Eigen::MatrixXd(fit1(T, target, n, a, b, w)));
    e.log_y = log;
    e.T_min = a;
    e.T_max = b;
    e.data_source = "tabulated saturated states";
    return e;
}

// The table continued straight below its first state (in the logarithm for a logarithmic fit),
// with the slope at that state of the parabola through the first three, to `reach` K below it in
// steps of 0.5 K: a line's series then runs smoothly into the range below the table where the
// liquid solvers bracket their roots, instead of turning at the end of its data.
// The weights w of the states, when given, take weight 1 for the states added.
void continue_below(std::vector<double>& T, std::vector<double>& y, bool log, double reach,
                    std::vector<double>* w = nullptr) {
    auto f = [&](double v) { return log ? std::log(v) : v; };
    const double h = T[1] - T[0];
    const double slope = (-3 * f(y[0]) + 4 * f(y[1]) - f(y[2])) / (2 * h);
    const double T0 = T[0], y0 = f(y[0]);
    for (double d = 0.5; d <= reach + 1e-9; d += 0.5) {
        const double v = y0 - slope * d;
        T.insert(T.begin(), T0 - d);
        y.insert(y.begin(), log ? std::exp(v) : v);
        if (w) w->insert(w->begin(), 1.0);
    }
}

// Weights of the states of one line of the saturated table: 0 for a state that the table filled
// in from its neighbours, 1 for a computed one. Where the mixture flash of the reference failed
// on a line, the table's states there are interpolated between the computed states either side,
// the enthalpy and the heat capacity linearly in T: such a state shows no curvature in either
// (second differences below 2e-6 of the value, the rounding of the table's seven digits), where a
// computed state always has some. Their densities miss the true line by up to 0.2 % near the
// critical point; the series run through the gap from the computed states instead.
std::vector<double> computed_state_weights(const std::vector<double>& h, const std::vector<double>& cp) {
    std::vector<double> w(h.size(), 1.0);
    auto straight = [](const std::vector<double>& y, std::size_t i) {
        return std::fabs(y[i + 1] - 2 * y[i] + y[i - 1]) < 2e-6 * std::fabs(y[i]);
    };
    for (std::size_t i = 1; i + 1 < h.size(); ++i)
        if (straight(h, i) && straight(cp, i)) w[i] = 0.0;
    return w;
}

// States between the last rows of the table for the enthalpy lines, where the table runs towards
// the critical point: there the latent heat L = hD - hB vanishes like (Tc - T)^(1/3) and both
// enthalpies turn with it, so that between rows 1 K apart a series in T (or any interpolation of
// the enthalpies themselves) bends too little and misses the latent heat by up to 0.13 % between
// the last two rows (R134a; R407C 0.11 %, R32 0.07 %, R515B 0.03 %). L^3 is smooth there (it
// runs straight into the critical point) and the mean of the two enthalpies is smooth: a local
// cubic-or-better interpolation of L^3 and of the mean through the six computed states nearest
// reproduces a row left out of the table within 0.004 % of L even 2 K from its neighbours, where
// interpolating L itself misses by up to 0.17 %. The states added lie every quarter kelvin in the
// last `intervals` intervals of the table, from computed states only (weights w of both lines 1).
struct EnthalpyStates {
    std::vector<double> T, hB, hD;
};
EnthalpyStates near_critical_enthalpies(const std::vector<double>& T, const std::vector<double>& hl,
                                        const std::vector<double>& hv, const std::vector<double>& wb,
                                        const std::vector<double>& wd, int intervals) {
    EnthalpyStates out;
    std::vector<std::size_t> computed;
    for (std::size_t i = 0; i < T.size(); ++i)
        if (wb[i] > 0 && wd[i] > 0) computed.push_back(i);
    if (computed.size() < 6) return out;
    auto lagrange = [](const std::vector<double>& xs, const std::vector<double>& ys, double x) {
        double sum = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            double basis = 1;
            for (std::size_t j = 0; j < xs.size(); ++j)
                if (j != i) basis *= (x - xs[j]) / (xs[i] - xs[j]);
            sum += basis * ys[i];
        }
        return sum;
    };
    const std::size_t n = T.size();
    for (std::size_t k = n - 1 - static_cast<std::size_t>(intervals); k + 1 < n; ++k) {
        for (double f : {0.25, 0.5, 0.75}) {
            const double x = T[k] + f * (T[k + 1] - T[k]);
            // The six computed states nearest to x.
            std::vector<std::size_t> near = computed;
            std::sort(near.begin(), near.end(), [&](std::size_t a, std::size_t b) {
                return std::fabs(T[a] - x) < std::fabs(T[b] - x);
            });
            near.resize(6);
            std::sort(near.begin(), near.end());
            std::vector<double> xs, cube, mean;
            for (std::size_t i : near) {
                const double L = hv[i] - hl[i];
                xs.push_back(T[i]);
                cube.push_back(L * L * L);
                mean.push_back(0.5 * (hv[i] + hl[i]));
            }
            const double L = std::cbrt(lagrange(xs, cube, x)), m = lagrange(xs, mean, x);
            out.T.push_back(x);
            out.hB.push_back(m - 0.5 * L);
            out.hD.push_back(m + 0.5 * L);
        }
    }
    return out;
}

double max_rel_error(const TAVRIN::TavrinEquation& e, const std::vector<double>& T, const std::vector<double>& y,
                     double scale = 0) {
    double worst = 0;
    for (std::size_t i = 0; i < T.size(); ++i) {
        double out = 0;
        e.evaluate(T[i], out);
        worst = std::max(worst, std::fabs(out - y[i]) / (scale > 0 ? scale : std::fabs(y[i])));
    }
    return worst;
}

// Linear interpolation of y at x in an increasing table.
double interp(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
    if (x <= xs.front()) return ys.front() + (ys[1] - ys[0]) / (xs[1] - xs[0]) * (x - xs[0]);
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (x <= xs[i]) return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
    const std::size_t n = xs.size();
    return ys[n - 1] + (ys[n - 1] - ys[n - 2]) / (xs[n - 1] - xs[n - 2]) * (x - xs[n - 1]);
}

// Temperatures (K) of the jumps of a transport column: midway between two neighbouring rows whose
// values differ by more than 10 % (a smooth column changes by a few per cent per kelvin at most,
// even close to the critical point).
std::vector<double> transport_jumps(const std::vector<double>& T, const std::vector<double>& y) {
    std::vector<double> jumps;
    for (std::size_t i = 1; i < T.size(); ++i)
        if (std::fabs(std::log(y[i] / y[i - 1])) > 0.1) jumps.push_back(0.5 * (T[i] + T[i - 1]));
    return jumps;
}
constexpr double jump_gap = 2.0;  // K either side of a jump left out of the transport fit
// Intervals at the top of the saturated table that the enthalpy lines take states between, and the
// terms of the enthalpy lines' series: with the 30 terms of the other lines a series cannot bend
// into the last interval (R134a's latent heat stays 0.06 % low there even with the states added);
// with 50 it meets the added states within 0.004 % of the latent heat and every row within
// 0.002 %, with no ripple between rows (0.001 % of the latent heat from the rows' cubic below the
// last 4 K).
constexpr int near_critical_intervals = 4;
constexpr int enthalpy_terms = 50;
constexpr int pressure_terms = 80;

// The saturation pressure of one line as a series of ln p in T, fitted to the table's values and to
// its slopes, so that dp/dT, and with it the latent heat by the Clapeyron relation
// dp/dT = (hD - hB) / (T (vD - vB)), is the table's own. ln p runs nearly straight in 1/T: the
// slope at a computed row is that of the polynomial in x = -1/T through the five computed rows
// nearest, which meets the Clapeyron relation of the pure fluids' tables within 0.003 %. Fitted to
// the values alone with 30 terms and continued straight in T below the table (against the table's
// curvature), the lines' slopes rang by up to 0.23 % at the first row, 0.05 % within the first
// 3 K and 0.02 % through the range; a series through the values and slopes needs 80 terms to meet
// the slopes to 0.002 % (the near-critical end slows its convergence).
// The weights w of the rows (0 for the filled-in ones) count for the values and the slopes alike.
TAVRIN::Chebyshev pressure_line(const std::vector<double>& T, const std::vector<double>& p,
                                const std::vector<double>& w, int terms, double a, double b) {
    std::vector<std::size_t> computed;
    for (std::size_t i = 0; i < T.size(); ++i)
        if (w[i] > 0) computed.push_back(i);
    std::vector<double> Tx, y, wy, slope, ws;
    for (std::size_t i = 0; i < T.size(); ++i) {
        // The computed rows in order of their distance (the row itself first when it is computed).
        std::vector<std::size_t> near = computed;
        std::sort(near.begin(), near.end(),
                  [&](std::size_t j, std::size_t k) { return std::fabs(T[j] - T[i]) < std::fabs(T[k] - T[i]); });
        // d ln p / dT from the polynomial in x = -1/T through the `rows` nearest.
        auto slope_of = [&](std::size_t rows) {
            const double x = -1 / T[i];
            double d = 0;
            for (std::size_t jj = 0; jj < rows; ++jj) {
                const std::size_t j = near[jj];
                const double xj = -1 / T[j];
                double basis_slope = 0;
                for (std::size_t mm = 0; mm < rows; ++mm) {
                    if (mm == jj) continue;
                    double term = 1 / (xj + 1 / T[near[mm]]);
                    for (std::size_t qq = 0; qq < rows; ++qq)
                        if (qq != jj && qq != mm) term *= (x + 1 / T[near[qq]]) / (xj + 1 / T[near[qq]]);
                    basis_slope += term;
                }
                d += basis_slope * std::log(p[j]);
            }
            return d / (T[i] * T[i]);
        };
        const double d = slope_of(5);
        Tx.push_back(T[i]);
        y.push_back(std::log(p[i]));
        wy.push_back(w[i]);
        slope.push_back(d);
        ws.push_back(w[i]);
    }
    // At both ends of the table the series is held by states every quarter kelvin from the
    // polynomial in -1/T through the six computed rows nearest, values and slopes: from the start
    // of its range (2 K below the table, where the liquid solvers bracket their roots) through the
    // first intervals, and between the last rows, where ln p bends into the critical point. With
    // only the rows 1 K apart there, the 80 terms rang by up to 0.3 % in the slope between the last
    // rows and 0.01 % in the first.
    // ln p and d ln p / du (u = -1/T) at x of the polynomial through the six computed rows nearest.
    auto local = [&](double x) {
        std::vector<std::size_t> near = computed;
        std::sort(near.begin(), near.end(),
                  [&](std::size_t j, std::size_t k) { return std::fabs(T[j] - x) < std::fabs(T[k] - x); });
        near.resize(6);
        double value = 0, d = 0;
        const double u = -1 / x;
        for (std::size_t j : near) {
            const double uj = -1 / T[j];
            double basis = 1, basis_slope = 0;
            for (std::size_t m : near) {
                if (m == j) continue;
                basis *= (u + 1 / T[m]) / (uj + 1 / T[m]);
                double term = 1 / (uj + 1 / T[m]);
                for (std::size_t q : near)
                    if (q != j && q != m) term *= (u + 1 / T[q]) / (uj + 1 / T[q]);
                basis_slope += term;
            }
            value += basis * std::log(p[j]);
            d += basis_slope * std::log(p[j]);
        }
        return std::pair{value, d};
    };
    // Beyond the table the series runs on smoothly to `beyond` K past its last state, along the
    // parabola in u that leaves the last state with the local polynomial's value, slope and
    // curvature: the line solvers' Newton steps (their difference step is 2 K) evaluate the series
    // there, and a series of 80 terms outside the range it was fitted on swings by orders of
    // magnitude within a kelvin. The lines still answer only up to the table's last state.
    constexpr double beyond = 2.5;
    const double T_end = T.back(), u_end = -1 / T_end, b_series = std::max(b, T_end + beyond);
    const auto [y_end, s_end] = local(T_end);
    const double du = 1e-7;
    const double c_end = (local(-1 / (u_end + du)).second - local(-1 / (u_end - du)).second) / (4 * du);
    std::vector<double> between;
    for (double x = a; x < T[near_critical_intervals] - 1e-9; x += 0.25) between.push_back(x);
    for (double x = T[T.size() - 1 - near_critical_intervals] + 0.25; x <= b_series + 1e-9; x += 0.25)
        between.push_back(x);
    for (double x : between) {
        if (std::any_of(T.begin(), T.end(), [&](double t) { return std::fabs(t - x) < 1e-9; })) continue;
        double value, d;
        if (x <= T_end) {
            std::tie(value, d) = local(x);
        } else {
            const double e = -1 / x - u_end;
            value = y_end + (s_end + c_end * e) * e;
            d = s_end + 2 * c_end * e;
        }
        Tx.push_back(x);
        y.push_back(value);
        wy.push_back(1.0);
        slope.push_back(d / (x * x));
        ws.push_back(1.0);
    }
    TAVRIN::Chebyshev e;
    e.function->setXRange(a, b_series);
    e.setCoefficients(Eigen::MatrixXd(fit1_with_slopes(Tx, y, wy, slope, ws, terms, a, b_series)));
    e.log_y = true;
    e.T_min = a;
    e.T_max = b_series;
    e.data_source = "tabulated saturated states";
    return e;
}

// The critical-isochore equations from the table of states at the critical density: series in T
// over the table's range, from its critical temperature (second comment line) to its last state.
// Pressure, heat capacity and the transport properties are fitted as logarithms. Close to the
// critical temperature cp and the conductivity of the pure fluids rise steeply (they diverge at
// the critical point); the series follow them there only roughly.
//
// The table's entropy has the origin of its source, which for the blends differs from the one of
// this file (integrated from the saturated tables). It is shifted onto this file's origin at the
// critical point, where the bubble and the dew line meet: the mean of the saturated entropies at
// the table's end, continued to the critical temperature, against the table's first entropy
// continued back to it.
void fit_critical_isochore(const Table& crit, const std::vector<double>& T, const std::vector<double>& sl,
                           const std::vector<double>& sv, double T_record_max, double T_vapour_max,
                           const std::shared_ptr<TAVRIN::BaseFluid>& fluid,
                           TAVRIN::DocumentBuilder& doc) {
    std::vector<double> Tk = crit.column("T_C");
    for (auto& t : Tk) t += kelvin;
    const double Tc = std::stod(crit.meta.at("critical_temperature_C")) + kelvin;
    const double a = std::min(Tc, Tk.front()), b = Tk.back();
    const std::size_t m = Tk.size(), n = T.size();
    // Entropy origin at the critical point.
    auto mean_line = [&](const std::vector<double>& l, const std::vector<double>& g, std::size_t i) {
        return 0.5 * (l[i] + g[i]);
    };
    const double slope_sat = (mean_line(sl, sv, n - 1) - mean_line(sl, sv, n - 6)) / (T[n - 1] - T[n - 6]);
    const double s_sat_c = mean_line(sl, sv, n - 1) + slope_sat * (Tc - T[n - 1]);
    const auto s_tab = crit.column("s_J_kgK");
    const double slope_tab = (s_tab[std::min<std::size_t>(3, m - 1)] - s_tab[0]) /
                             (Tk[std::min<std::size_t>(3, m - 1)] - Tk[0]);
    const double s_tab_c = s_tab[0] - slope_tab * (Tk[0] - Tc);
    std::vector<double> s = s_tab;
    const double shift = s_sat_c - s_tab_c;
    for (auto& v : s) v += shift;
    std::cout << "  critical isochore: entropy shift " << shift << " J/(kg K)\n";

    const int N = static_cast<int>(std::min<std::size_t>(24, m > 4 ? m - 2 : m));
    struct CritFit {
        const char* key;
        std::vector<double> y;
        bool log;
    };
    const CritFit fits[] = {{"bnd_p_T_C", crit.column("P_Pa"), true},
                            {"bnd_h_T_C", crit.column("h_J_kg"), false},
                            {"bnd_s_T_C", s, false},
                            {"bnd_cp_T_C", crit.column("cp_J_kgK"), true},
                            {"bnd_visc_T_C", crit.column("mu_Pa_s"), true},
                            {"bnd_cond_T_C", crit.column("k_W_mK"), true}};
    // The mixture-model blends' transport properties on the isochore are mixed from their
    // components and jump where the temperature passes a component's own critical temperature
    // (the viscosity by up to double from one row to the next). Their series run smoothly
    // through each jump: the rows within jump_gap of it count for nothing, so that the series
    // bridge the step instead of ringing on both sides of it.
    const std::vector<double> jumps = transport_jumps(Tk, crit.column("mu_Pa_s"));
    std::vector<double> transport_weight(m, 1.0);
    for (std::size_t i = 0; i < m; ++i)
        for (double j : jumps)
            if (std::fabs(Tk[i] - j) <= jump_gap) transport_weight[i] = 0.0;
    std::cout << "  critical isochore:";
    for (const auto& f : fits) {
        const bool transport = std::string(f.key) == "bnd_visc_T_C" || std::string(f.key) == "bnd_cond_T_C";
        // The pressure series reaches on, straight in ln p, above the table up to 5 K beyond it or
        // beyond the top of the vapour range (held straight there, its slope at the table's end,
        // from which the speed of sound is derived, does not ring), and below it to 5 K under where the inversion
        // T_C_p starts its search, halfway between the record's upper temperature (the top of
        // the saturation lines) and the critical temperature. Its answers stay limited to the
        // table.
        std::vector<double> x = Tk, y = f.y;
        double start = a, end = b;
        if (std::string(f.key) == "bnd_p_T_C") {
            const double T_search = 0.5 * (T_record_max + fluid->T_crit);
            const std::size_t j = m > 5 ? m - 6 : 0, k = m > 5 ? 5 : m - 1;
            const double slope_end = (std::log(y[m - 1]) - std::log(y[j])) / (x[m - 1] - x[j]);
            const double slope_start = (std::log(y[k]) - std::log(y[0])) / (x[k] - x[0]);
            for (double t = b + 1; t <= std::max(T_vapour_max, b) + 5; t += 1) {
                x.push_back(t);
                y.push_back(y[m - 1] * std::exp(slope_end * (t - b)));
            }
            for (double t = Tk.front() - 1; t >= T_search - 5; t -= 1) {
                x.insert(x.begin(), t);
                y.insert(y.begin(), y.front() * std::exp(-slope_start));
            }
            start = std::min(a, x.front());
            end = std::max(b, x.back());
        }
        // The heat capacity falls steeply from the critical point: it takes more terms.
        const int terms = std::string(f.key) == "bnd_cp_T_C"
                              ? static_cast<int>(std::min<std::size_t>(40, m > 4 ? m - 2 : m))
                              : N;
        auto e = line_equation(x, y, f.log, terms, start, end, transport ? transport_weight : std::vector<double>{});
        e.T_min = a;
        e.T_max = b;
        e.data_source = "tabulated states on the critical isochore";
        e.setFluid(fluid);
        const double scale = f.log ? 0 : (*std::max_element(f.y.begin(), f.y.end()) -
                                          *std::min_element(f.y.begin(), f.y.end()));
        std::cout << " " << f.key << "=" << max_rel_error(e, Tk, f.y, scale);
        if (transport && !jumps.empty()) {
            std::vector<double> Ta, ya;
            for (std::size_t i = 0; i < m; ++i)
                if (std::all_of(jumps.begin(), jumps.end(), [&](double j) { return std::fabs(Tk[i] - j) > 3.0; })) {
                    Ta.push_back(Tk[i]);
                    ya.push_back(f.y[i]);
                }
            std::cout << " (" << max_rel_error(e, Ta, ya) << " farther than 3 K from its jumps)";
        }
        doc.setEquation(f.key, e);
    }
    std::cout << "\n";
}

void fit_fluid(const std::string& source, const std::string& output, const std::string& name) {
    const Table sat = read_table(source + "/refrigerant_" + name + ".csv");
    const Table sh = read_table(source + "/superheated_" + name + ".csv");
    const double M = std::stod(sat.meta.at("molar_mass_kg_mol"));
    const double Tc = std::stod(sat.meta.at("critical_temperature_C")) + kelvin;
    const double pc = std::stod(sat.meta.at("critical_pressure_Pa"));
    const double R = R_molar / M;

    std::vector<double> T = sat.column("T_C");
    for (auto& t : T) t += kelvin;
    const auto pb = sat.column("P_bubble_Pa"), pd = sat.column("P_dew_Pa");
    std::vector<double> vl = sat.column("rho_liq_kg_m3"), vv = sat.column("rho_vap_kg_m3");
    for (auto& v : vl) v = 1 / v;
    for (auto& v : vv) v = 1 / v;
    const auto hl = sat.column("h_liq_J_kg"), hv = sat.column("h_vap_J_kg");
    const auto cpl = sat.column("cp_liq_J_kgK"), cpv = sat.column("cp_vap_J_kgK");
    const auto mul = sat.column("mu_liq_Pa_s"), muv = sat.column("mu_vap_Pa_s");
    const auto kl = sat.column("k_liq_W_mK"), kv = sat.column("k_vap_W_mK");
    const auto sigma = sat.column("sigma_N_m");
    const std::size_t n = T.size();
    const double Ta = T.front(), Tb = T.back();
    const std::vector<double> w_bubble = computed_state_weights(hl, cpl), w_dew = computed_state_weights(hv, cpv);
    std::cout << name << ": filled-in states left out of the line fits: "
              << std::count(w_bubble.begin(), w_bubble.end(), 0.0) << " bubble, "
              << std::count(w_dew.begin(), w_dew.end(), 0.0) << " dew\n";

    // Entropy of the bubble line, 1000 J/(kg K) at 0 C for the 200 kJ/kg enthalpy reference.
    std::vector<double> sl(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        const double Tm = 0.5 * (T[i] + T[i - 1]), vm = 0.5 * (vl[i] + vl[i - 1]);
        sl[i] = sl[i - 1] + ((hl[i] - hl[i - 1]) - vm * (pb[i] - pb[i - 1])) / Tm;
    }
    const double s_offset = 1000.0 + (interp(T, hl, kelvin) - 200000.0) / kelvin - interp(T, sl, kelvin);
    for (auto& s : sl) s += s_offset;
    std::vector<double> lnpb(n);
    for (std::size_t i = 0; i < n; ++i) lnpb[i] = std::log(pb[i]);
    // Dew-line entropy from the bubble state at the same pressure.
    std::vector<double> sv(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double lp = std::log(pd[i]);
        const double Tbub = interp(lnpb, T, lp);
        const double hb = interp(T, hl, Tbub), sb = interp(T, sl, Tbub);
        const double Tlm = std::fabs(T[i] - Tbub) < 1e-9 ? T[i] : (T[i] - Tbub) / std::log(T[i] / Tbub);
        sv[i] = sb + (hv[i] - hb) / Tlm;
    }

    TAVRIN::Equations record;
    auto fluid = std::make_shared<TAVRIN::BaseFluid>();
    fluid->name = name;
    fluid->components = {name};
    fluid->mass_fractions = {1.0};
    fluid->molar_mass = M;
    fluid->T_crit = Tc;
    fluid->p_crit = pc;
    // Critical volume: that of the critical-isochore table, else the mean of the saturated
    // volumes extrapolated to T_crit (rectilinear diameter).
    const bool has_critical = std::ifstream(source + "/critical_" + name + ".csv").good();
    const Table crit = has_critical ? read_table(source + "/critical_" + name + ".csv") : Table{};
    if (has_critical)
        fluid->v_crit = 1 / std::stod(crit.meta.at("critical_density_kg_m3"));
    else
        fluid->v_crit = 2.0 / (1 / vl.back() + 1 / vv.back() +
                               ((1 / vl[n - 1] + 1 / vv[n - 1]) - (1 / vl[n - 6] + 1 / vv[n - 6])) /
                                   (T[n - 1] - T[n - 6]) * (Tc - T[n - 1]));
    record.fluid = fluid;
    record.author = "trelm property data";
    record.date = "2026-12-15";
    record.gui_version = "tavrin_fit 1";
    record.fluid_name = name;
    record.data_source_eos = "reference property tables (CoolProp 8.0.1), fitted by tavrin_fit";
    record.data_version_eos = "1";
    record.data_source_transport = record.data_source_eos;
    record.data_version_transport = "1";
    // The saturation lines answer up to the last state of the table (T_max): beyond it nothing
    // tells where they run, least of all for the blends mixed from their components, whose tables
    // end 5 to 13 K short of the critical point.
    char top[160];
    std::snprintf(top, sizeof top, "saturation lines up to %.2f K (%.2f K below the critical temperature)", Tb,
                  Tc - Tb);
    record.description = name + ": " + top + ", vapour and compressed liquid, SI units";

    // Superheated grid, continued to the highest temperature of the grid.
    struct Point {
        double T, v, p, h, s, mu, k;
        bool measured;
    };
    std::vector<Point> grid;
    {
        auto Td = sh.column("T_dew_C"), Tg = sh.column("T_C"), pg = sh.column("P_Pa"), rho = sh.column("rho_kg_m3"),
             hg = sh.column("h_J_kg"), cpg = sh.column("cp_J_kgK"), mug = sh.column("mu_Pa_s"), kg = sh.column("k_W_mK");
        const double T_top = *std::max_element(Tg.begin(), Tg.end()) + kelvin;
        // Temperatures of an isobar's continuation: every 10 K from `from`, and the grid's highest
        // temperature itself (else the last 5 to 10 K below it were held by no state).
        auto continuation = [T_top](double from) {
            std::vector<double> ts;
            for (double t = from; t <= T_top + 1e-9; t += 10.0) ts.push_back(t);
            if (from <= T_top && (ts.empty() || ts.back() < T_top - 1e-9)) ts.push_back(T_top);
            return ts;
        };
        std::size_t i = 0;
        while (i < Td.size()) {
            const double tdew = Td[i] + kelvin;
            double s_prev = interp(T, sv, tdew), h_prev = interp(T, hv, tdew), T_prev = tdew;
            std::size_t j = i;
            Point last{};
            double cp_last = 0, cp_before = 0, T_before = 0, mu_before = 0, k_before = 0;
            for (; j < Td.size() && Td[j] == Td[i]; ++j) {
                const double t = Tg[j] + kelvin;
                const double s = s_prev + (hg[j] - h_prev) / (0.5 * (t + T_prev));
                last = Point{t, 1 / rho[j], pg[j], hg[j], s, mug[j], kg[j], true};
                grid.push_back(last);
                s_prev = s;
                h_prev = hg[j];
                T_before = T_prev;
                T_prev = t;
                cp_before = cp_last;
                cp_last = cpg[j];
                if (j > i) mu_before = mug[j - 1], k_before = kg[j - 1];
            }
            // The heat capacity runs on with the slope of the isobar's last two states, as a vapour
            // far from its dew line rises with the temperature like the ideal gas; where it still
            // falls from its peak at the dew line (the isobars close to the critical point), it is
            // held. Held everywhere, the continuation of an isobar that ends short of the table's
            // highest superheat lay 0.3 % below the neighbouring isobars' enthalpies 40 K beyond
            // it (R245fa, whose table lacks some of its 80 and 100 K states).
            const double dcp = j - i >= 2 ? std::max(0.0, (cp_last - cp_before) / (last.T - T_before)) : 0.0;
            // The transport properties run on as powers of the temperature, with the exponents of
            // the isobar's last two states (a dilute gas's viscosity rises as T^0.6 to T^1, its
            // conductivity faster), within the range gases show.
            const auto exponent = [&](double last_value, double before, double low, double high, double fallback) {
                if (j - i < 2 || !(before > 0)) return fallback;
                return std::clamp(std::log(last_value / before) / std::log(last.T / T_before), low, high);
            };
            const double n_mu = exponent(last.mu, mu_before, 0.3, 1.5, 0.8);
            const double n_k = exponent(last.k, k_before, 0.3, 2.5, 1.3);
            const double Z_last = last.p * last.v / (R * last.T);
            for (double t : continuation(last.T + 10.0)) {
                const double Z = 1 - (1 - Z_last) * std::pow(last.T / t, 3);
                const double c0 = cp_last - dcp * last.T;  // cp = c0 + dcp t along the continuation
                grid.push_back(Point{t, Z * R * t / last.p, last.p,
                                     last.h + c0 * (t - last.T) + 0.5 * dcp * (t * t - last.T * last.T),
                                     last.s + c0 * std::log(t / last.T) + dcp * (t - last.T),
                                     last.mu * std::pow(t / last.T, n_mu), last.k * std::pow(t / last.T, n_k), false});
            }
            i = j;
        }
        // Below the superheated table's first isobar (dew temperature -50 degC) the vapour has
        // only its dew states, which leave the slopes of the equation of state free there (its
        // heat capacity at the dew line came out negative at -57 degC, many times too large at
        // -60 degC). Isobars from the saturated table's dew states every 5 K below it hold them,
        // continued at the dew state's heat capacity over 30 K of superheat. Their volumes follow
        // the virial form: at these pressures (below the first isobar's) the vapour's departure
        // from the ideal gas, 1 - Z, is in proportion to the pressure at one temperature (the
        // second virial coefficient), so that b(t) = (1 - Z) / p is taken where the tables hold
        // it at t: on the first isobar at and above its dew temperature, on the dew line below
        // it. (A departure scaled from the dew state alone as (T_dew / t)^3 missed R455A's
        // volume 20 K above a dew at -58 degC by 0.4 %, R410A's by 1.2 %, against the isobars
        // above it.)
        const double first_isobar = Td.front() + kelvin;
        std::vector<double> b_T, b_value;
        for (std::size_t r = 0; r < n; ++r)
            if (T[r] < first_isobar - 1e-9 && w_dew[r] > 0) {
                b_T.push_back(T[r]);
                b_value.push_back((1 - pd[r] * vv[r] / (R * T[r])) / pd[r]);
            }
        // The first isobar's states, its continuation to the grid's highest temperature included.
        std::vector<double> first_T, first_h, first_s, first_ln_mu, first_ln_k;
        for (const auto& g : grid)
            if (std::fabs(g.p - pg.front()) <= 1e-9 * g.p) {
                b_T.push_back(g.T);
                b_value.push_back((1 - g.p * g.v / (R * g.T)) / g.p);
                first_T.push_back(g.T);
                first_h.push_back(g.h);
                first_s.push_back(g.s);
                first_ln_mu.push_back(std::log(g.mu));
                first_ln_k.push_back(std::log(g.k));
            }
        // The viscosity and conductivity of the vapour below the first isobar's pressure are those
        // of the first isobar at the same temperature (a dilute gas's do not depend on its
        // pressure), continued in their logarithms below its first state.
        auto mu_below = [&](double t) { return std::exp(interp(first_T, first_ln_mu, t)); };
        auto k_below = [&](double t) { return std::exp(interp(first_T, first_ln_k, t)); };
        // Where the second isobar holds the temperature too, Z is continued in the pressure
        // through both isobars (the third virial coefficient as well).
        std::vector<double> second_T, second_Z;
        double second_p = 0;
        for (std::size_t j = 0; j < Td.size(); ++j)
            if (Td[j] != Td.front()) {
                second_p = pg[j];
                for (std::size_t k = j; k < Td.size() && Td[k] == Td[j]; ++k) {
                    second_T.push_back(Tg[k] + kelvin);
                    second_Z.push_back(pg[k] / (rho[k] * R * (Tg[k] + kelvin)));
                }
                break;
            }
        const double p_first = pg.front();
        // The virial continuation holds in a dilute vapour: where the first isobar lies below 5 %
        // of the critical pressure (every fluid here but carbon dioxide, whose table begins at its
        // triple point with the first isobar at 9 % of it and Z = 0.90, and whose equation of
        // state lost its low-pressure states with it), else the departure is scaled from the dew
        // state as (T_dew / t)^3.
        const bool dilute = p_first < 0.05 * pc;
        auto Z_below = [&](double t, double p) {
            const double Z_first = 1 - interp(b_T, b_value, t) * p_first;
            if (second_T.size() < 2 || t < second_T.front() - 1e-9 || t > second_T.back() + 1e-9)
                return 1 - interp(b_T, b_value, t) * p;
            const double Z_second = interp(second_T, second_Z, t);
            return Z_first + (Z_second - Z_first) * (p - p_first) / (second_p - p_first);
        };
        for (std::size_t r = 0; r < n; ++r) {
            const double below_first = first_isobar - T[r];
            if (below_first < 2.5 || std::fabs(std::remainder(below_first, 5.0)) > 1e-6 || w_dew[r] == 0) continue;
            const double Z_dew = pd[r] * vv[r] / (R * T[r]);
            for (double t = T[r] + 5.0; t <= T[r] + 30.0 + 1e-9; t += 5.0) {
                const double Z = dilute ? Z_below(t, pd[r]) : 1 - (1 - Z_dew) * std::pow(T[r] / t, 3);
                grid.push_back(Point{t, Z * R * t / pd[r], pd[r], hv[r] + cpv[r] * (t - T[r]),
                                     sv[r] + cpv[r] * std::log(t / T[r]), mu_below(t), k_below(t), false});
            }
            // Beyond the 30 K the isobar runs on to the grid's highest temperature, as the table's
            // isobars are continued: its volume in the virial form, and its enthalpy and entropy
            // from the first isobar's at the same temperature along the isotherm, where the form
            // gives (dh/dp)_T = R T^2 b'(T) and (ds/dp)_T = -R / p + R (b + T b'). Without it the
            // vapour at these pressures more than 30 K above their dew had no state to hold it:
            // R134a's volume at 16 to 20 kPa (its table's lowest dew pressures) and -10 degC came
            // out 0.3 to 0.9 % off the virial form.
            if (!dilute) continue;
            for (double t : continuation(T[r] + 40.0)) {
                if (t < first_T.front()) continue;
                const double p = pd[r], dp = p - p_first;
                const double b = interp(b_T, b_value, t);
                const double b1 = (interp(b_T, b_value, t + 1.0) - interp(b_T, b_value, t - 1.0)) / 2.0;
                grid.push_back(Point{t, Z_below(t, p) * R * t / p, p, interp(first_T, first_h, t) + R * t * t * b1 * dp,
                                     interp(first_T, first_s, t) - R * std::log(p / p_first) + R * (b + t * b1) * dp,
                                     mu_below(t), k_below(t), false});
            }
        }
    }
    double v_lo = 1e300, v_hi = 0, T_lo = 1e300, T_hi = 0;
    for (const auto& g : grid) {
        v_lo = std::min(v_lo, g.v);
        v_hi = std::max(v_hi, g.v);
        T_lo = std::min(T_lo, g.T);
        T_hi = std::max(T_hi, g.T);
    }
    for (std::size_t i = 0; i < n; ++i) v_hi = std::max(v_hi, vv[i]);
    // Include the dew states themselves in the vapour fit.
    // Their transport properties stay out of the vapour transport fit: the superheated table holds
    // its own states at no superheat, and for the blends mixed from their components the two
    // tables mix them by different rules (the saturated table at the blend's temperature, the
    // superheated one at its temperature and pressure), which would pull the fit between them.
    const std::size_t first_dew_state = grid.size();
    for (std::size_t i = 0; i < n; ++i)
        if (w_dew[i] > 0) grid.push_back(Point{T[i], vv[i], pd[i], hv[i], sv[i], muv[i], kv[i], true});
    T_lo = std::min(T_lo, Ta);
    const double xa = T_lo - 1, xb = T_hi + 1, ya = std::log(v_lo * 0.95), yb = std::log(v_hi * 1.05);

    record.T_min = Ta;
    record.T_max = Tb;
    record.p_min = pb.front();
    record.p_max = *std::max_element(pd.begin(), pd.end());
    record.v_min = vl.front() * 0.97;
    record.v_max = v_hi;
    record.T_dew_min = Ta;
    record.T_dew_max_p_max = Tb;
    record.T_min_liq = Ta;
    record.T_range_num = static_cast<int>(n);
    record.p_range_num = 0;
    record.use_eos = true;
    record.use_transport = true;
    record.use_liquid = true;
    record.dT_sat = 1.0;
    record.dT_crt = Tc - Tb;
    record.dT_lim = 0.0;

    TAVRIN::DocumentBuilder doc;
    doc.setRecordFields(record);
    const int N = 30;
    // The lines' range reaches 2 K below the table (continued straight there) and half a kelvin
    // above its last state.
    const double below = 2.0;
    const double a = Ta - below, b = Tb + 0.5;
    struct LineFit {
        const char* key;
        const std::vector<double>* y;
        bool log;
        const std::vector<double>* w;  // the line's computed states; every state counts without
    };
    // The transport properties, mixed from the components at the temperature of the state, are
    // computed in every state of the table, the filled-in ones too.
    const LineFit lines[] = {
        {"bnd_p_T_B", &pb, true, &w_bubble},    {"bnd_p_T_D", &pd, true, &w_dew},
        {"bnd_v_T_B", &vl, true, &w_bubble},    {"bnd_v_T_D", &vv, true, &w_dew},
        {"bnd_h_T_B", &hl, false, &w_bubble},   {"bnd_h_T_D", &hv, false, &w_dew},
        {"bnd_s_T_B", &sl, false, &w_bubble},   {"bnd_s_T_D", &sv, false, &w_dew},
        {"bnd_cp_T_B", &cpl, true, &w_bubble},  {"bnd_cp_T_D", &cpv, true, &w_dew},
        {"bnd_visc_T_B", &mul, true, nullptr},  {"bnd_visc_T_D", &muv, true, nullptr},
        {"bnd_cond_T_B", &kl, true, nullptr},   {"bnd_cond_T_D", &kv, true, nullptr},
        {"bnd_surf_T_B", &sigma, true, nullptr}, {"bnd_surf_T_D", &sigma, true, nullptr}};
    std::map<std::string, TAVRIN::Chebyshev> fitted;
    const EnthalpyStates nearTop = near_critical_enthalpies(T, hl, hv, w_bubble, w_dew, near_critical_intervals);
    // The volume lines, the other half of the Clapeyron relation, take states between the last rows
    // the same way, from the difference of the densities (which vanishes into the critical point as
    // L does, its cube smooth) and their mean (the rectilinear diameter), and 50 terms: with the
    // rows alone vD - vB was up to 0.03 % off between R134a's last rows.
    std::vector<double> rhol(n), rhov(n);
    for (std::size_t i = 0; i < n; ++i) rhol[i] = 1 / vl[i], rhov[i] = 1 / vv[i];
    const EnthalpyStates nearTopDensity =
        near_critical_enthalpies(T, rhov, rhol, w_bubble, w_dew, near_critical_intervals);
    std::cout << name << ":";
    for (const auto& l : lines) {
        std::vector<double> Tx = T, yx = *l.y, wx = l.w ? *l.w : std::vector<double>(n, 1.0);
        continue_below(Tx, yx, l.log, below, &wx);
        const std::string key = l.key;
        if (key == "bnd_h_T_B" || key == "bnd_h_T_D") {
            const std::vector<double>& h = key == "bnd_h_T_B" ? nearTop.hB : nearTop.hD;
            Tx.insert(Tx.end(), nearTop.T.begin(), nearTop.T.end());
            yx.insert(yx.end(), h.begin(), h.end());
            wx.insert(wx.end(), nearTop.T.size(), 1.0);
        }
        if (key == "bnd_v_T_B" || key == "bnd_v_T_D") {
            const std::vector<double>& rho = key == "bnd_v_T_B" ? nearTopDensity.hD : nearTopDensity.hB;
            Tx.insert(Tx.end(), nearTopDensity.T.begin(), nearTopDensity.T.end());
            for (double r : rho) yx.push_back(1 / r);
            wx.insert(wx.end(), nearTopDensity.T.size(), 1.0);
        }
        const bool near_critical = key == "bnd_h_T_B" || key == "bnd_h_T_D" || key == "bnd_v_T_B" || key == "bnd_v_T_D";
        const bool pressure = key == "bnd_p_T_B" || key == "bnd_p_T_D";
        auto e = pressure ? pressure_line(T, *l.y, *l.w, pressure_terms, a, b)
                          : line_equation(Tx, yx, l.log, near_critical ? enthalpy_terms : N, a, b, wx);
        e.setFluid(fluid);
        fitted.emplace(l.key, e);
        const double scale = l.log ? 0 : (*std::max_element(l.y->begin(), l.y->end()) -
                                          *std::min_element(l.y->begin(), l.y->end()));
        std::cout << " " << l.key << "=" << max_rel_error(e, T, *l.y, scale);
        doc.setEquation(l.key, e);
    }
    std::cout << "\n";
    // The bubble-line enthalpy is fitted to its slope as well, dhB/dT = cp + (1 - T beta) vB dpB/dT,
    // so that its derivative agrees with the heat capacity that the compressed-liquid model meets
    // (a fit to the values alone, rounded to 0.1 J/kg in the table, leaves its slope up to a per
    // cent beside cp at the ends of the range). The pressure term rests on the expansivity beta of
    // the liquid model's bulk modulus; where it is more than a small part of the slope (q above
    // 1e-3, towards the critical point) the slopes count less and the values decide.
    {
        std::vector<double> slope(n), weight(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t i0 = i == 0 ? 0 : i - 1, i1 = i + 1 < n ? i + 1 : i;
            const double dTi = T[i1] - T[i0], dpB = (pb[i1] - pb[i0]) / dTi;
            const double inv_kappa = 300.0 * pc * (1.02 - T[i] / Tc);
            const double beta = (vl[i1] - vl[i0]) / dTi / vl[i] + dpB / inv_kappa;
            const double term = (1 - T[i] * beta) * vl[i] * dpB;
            const double q = std::fabs(term) / cpl[i];
            slope[i] = cpl[i] + term;
            weight[i] = 1.0 / (1.0 + (q / 1e-3) * (q / 1e-3));
        }
        for (std::size_t i = 0; i < n; ++i) weight[i] *= w_bubble[i];
        std::vector<double> Tx = T, hx = hl, wx = w_bubble;
        continue_below(Tx, hx, false, below, &wx);
        const std::size_t added = Tx.size() - n;
        slope.insert(slope.begin(), added, slope.front());
        weight.insert(weight.begin(), added, 0.0);
        // The states between the last rows count by their values only.
        Tx.insert(Tx.end(), nearTop.T.begin(), nearTop.T.end());
        hx.insert(hx.end(), nearTop.hB.begin(), nearTop.hB.end());
        wx.insert(wx.end(), nearTop.T.size(), 1.0);
        slope.insert(slope.end(), nearTop.T.size(), 0.0);
        weight.insert(weight.end(), nearTop.T.size(), 0.0);
        TAVRIN::Chebyshev e = fitted.at("bnd_h_T_B");
        e.setCoefficients(Eigen::MatrixXd(fit1_with_slopes(Tx, hx, wx, slope, weight, enthalpy_terms, a, b)));
        const double span = *std::max_element(hl.begin(), hl.end()) - *std::min_element(hl.begin(), hl.end());
        std::cout << "  bnd_h_T_B with slopes: " << max_rel_error(e, T, hl, span) << "\n";
        fitted.erase("bnd_h_T_B");
        fitted.emplace("bnd_h_T_B", e);
        doc.setEquation("bnd_h_T_B", e);
    }

    // Vapour: ln p, h and s as series in T and ln v.
    {
        // The vapour equations hold the fluid up to the highest superheated isobar of the table (and
        // the dew line above it, to which they are fitted up to the table's last row): the equations'
        // p_max, beside the record's own (the top of the dew line), from which the library refuses
        // a vapour state they would only extrapolate to.
        const auto isobars = sh.column("P_Pa");
        const double p_top = *std::max_element(isobars.begin(), isobars.end());
        double p_low = 1e300;
        for (const auto& g : grid) p_low = std::min(p_low, g.p);
        std::vector<double> x, y, zp, zh, zs, w, xm, ym, zmu, zk, wm, pm, vm;
        std::vector<bool> mm;
        for (std::size_t gi = 0; gi < grid.size(); ++gi) {
            const Point& g = grid[gi];
            x.push_back(g.T);
            y.push_back(std::log(g.v));
            zp.push_back(std::log(g.p));
            zh.push_back(g.h);
            zs.push_back(g.s);
            w.push_back(g.measured ? 1.0 : 0.3);
            // The transport properties: the superheated table's states and their continuations
            // (without these the series of the viscosity ran off in the corner of high temperature
            // and low pressure that no state holds: R134a's 0.008 Pa s at 29 kPa and 104 degC,
            // 4e10 Pa s at 120 degC).
            if (gi < first_dew_state) {
                xm.push_back(g.T);
                ym.push_back(std::log(g.v));
                zmu.push_back(std::log(g.mu));
                zk.push_back(std::log(g.k));
                wm.push_back(g.measured ? 1.0 : 0.3);
                pm.push_back(g.p);
                vm.push_back(g.v);
                mm.push_back(g.measured);
            }
        }
        auto state = [&](const std::vector<double>& z, int nx, int ny, bool log_z, const std::vector<double>& xs,
                         const std::vector<double>& ys, const std::vector<double>& ws) {
            TAVRIN::Chebyshev e;
            e.function->setXRange(xa, xb);
            e.function->setYRange(ya, yb);
            e.setCoefficients(fit2(xs, ys, z, ws, nx, ny, xa, xb, ya, yb));
            e.log_y = true;
            e.log_z = log_z;
            e.T_min = xa;
            e.T_max = xb;
            e.v_min = std::exp(ya);
            e.v_max = std::exp(yb);
            e.p_min = p_low;
            e.p_max = p_top;
            e.data_source = "tabulated superheated states";
            e.setFluid(fluid);
            return e;
        };
        // At the dew line the volume that v_V_Tp finds at the dew pressure is the dew volume only as
        // far as the pressure series meets the dew pressure there, and a residual r in ln p moves it
        // by r / |d ln p / d ln v|: towards the critical point the isotherm flattens (the derivative
        // falls from -1 in the dilute vapour to -0.05 two kelvin below the critical point) and a
        // residual of 0.004 % in the pressure, which the superheated states tolerate, put the volume
        // 0.12 % beside the dew line (R600a at the table's end; R717 0.07 %, R600 0.09 %). The dew
        // states count by the residual in the volume instead, 1 / |d ln p / d ln v| times their
        // residual in ln p, with the derivative of a first fit; and in the table's last intervals,
        // where the line runs into the critical point, the lines' own states every quarter kelvin
        // hold the series between the rows.
        auto line = [&](const char* key, double t) {
            double out = 0;
            fitted.at(key).evaluate(t, out);
            return out;
        };
        std::vector<std::size_t> dew_states;
        for (std::size_t gi = first_dew_state; gi < grid.size(); ++gi) dew_states.push_back(gi);
        for (double t = T[n - 1 - near_critical_intervals] + 0.25; t < Tb - 1e-9; t += 0.25) {
            if (std::any_of(T.begin(), T.end(), [&](double r) { return std::fabs(r - t) < 1e-9; })) continue;
            dew_states.push_back(x.size());
            x.push_back(t);
            y.push_back(std::log(line("bnd_v_T_D", t)));
            zp.push_back(std::log(line("bnd_p_T_D", t)));
            zh.push_back(line("bnd_h_T_D", t));
            zs.push_back(line("bnd_s_T_D", t));
            w.push_back(1.0);
        }
        {
            const auto first = state(zp, 12, 12, true, x, y, w);
            for (std::size_t gi : dew_states) {
                const double v = std::exp(y[gi]), dlnv = 1e-4;
                double p0 = 0, p1 = 0;
                first.evaluate(x[gi], v * std::exp(-dlnv), p0);
                first.evaluate(x[gi], v * std::exp(dlnv), p1);
                const double slope = std::fabs(std::log(p1 / p0)) / (2 * dlnv);
                w[gi] = 1.0 / std::clamp(slope, 0.01, 1.0);
            }
        }
        const auto P = state(zp, 12, 12, true, x, y, w);
        const auto H = state(zh, 12, 12, false, x, y, w);
        const auto S = state(zs, 12, 12, false, x, y, w);
        // The blends mixed from their components take their vapour transport properties from a
        // mixing rule with seams inside the table: a component that would condense at the blend's
        // pressure is taken as its saturated vapour (a kink where it reaches its dew line), and
        // one passing its own critical temperature above its critical pressure jumps (R454B's
        // R1234yf at 95 degC and 3.96 MPa, its viscosity 40 % above its neighbours). A series of
        // 12 x 8 terms missed the states beside the seams by up to 7 % (R454B) and rang between
        // them: R454B's viscosity 0.48 Pa s at 154 degC on its 3.55 MPa isobar, 25,000 times its
        // table's states 6 K either side. Every fluid's viscosity and conductivity are therefore
        // a smooth series of 6 x 4 terms, which cannot ring, with its residuals at the states of
        // the grid (the table's and their continuations, in the order of rising pressure and, on
        // an isobar, temperature), interpolated between them: they meet every state they were
        // fitted to, between the states run as their neighbours do, and beyond the table as its
        // continuations.
        std::vector<std::size_t> order(xm.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) {
            return pm[l] != pm[r] ? pm[l] < pm[r] : xm[l] < xm[r];
        });
        auto transport = [&](const char* what, const std::vector<double>& z) {
            auto residual_rows = [&](const TAVRIN::Chebyshev& series, double& worst, double& worst_measured) {
                Eigen::MatrixXd rows(static_cast<Eigen::Index>(order.size()), 4);
                worst = worst_measured = 0;
                Eigen::Index r = 0;
                for (std::size_t i : order) {
                    double value = 0;
                    series.evaluate(xm[i], vm[i], value);
                    rows(r, 0) = pm[i];
                    rows(r, 1) = xm[i];
                    rows(r, 2) = vm[i];
                    rows(r, 3) = z[i] - std::log(value);
                    worst = std::max(worst, std::fabs(rows(r, 3)));
                    if (mm[i]) worst_measured = std::max(worst_measured, std::fabs(rows(r, 3)));
                    ++r;
                }
                return rows;
            };
            auto e = state(z, 6, 4, true, xm, ym, wm);
            double worst = 0, worst_measured = 0;
            const Eigen::MatrixXd rows = residual_rows(e, worst, worst_measured);
            const std::string problem = e.setIsobarResiduals(rows);
            if (!problem.empty()) throw std::runtime_error(std::string("vapour ") + what + " residuals: " + problem);
            double left = 0, left_measured = 0;
            residual_rows(e, left, left_measured);
            std::cout << "  vapour " << what << ": smooth series max rel error " << worst_measured << " (table), " << worst
                      << " (continued), with its residuals " << left << "\n";
            return e;
        };
        const auto MU = transport("viscosity", zmu);
        const auto K = transport("conductivity", zk);
        double ep = 0, eh = 0;
        for (const auto& g : grid) {
            if (!g.measured) continue;
            double p = 0, h = 0;
            P.evaluate(g.T, g.v, p);
            H.evaluate(g.T, g.v, h);
            ep = std::max(ep, std::fabs(p / g.p - 1));
            eh = std::max(eh, std::fabs(h - g.h));
        }
        std::cout << "  vapour: max rel p error " << ep << ", max h error " << eh << " J/kg\n";
        doc.setEquation("p_Tv_V", P);
        doc.setEquation("h_Tv_V", H);
        doc.setEquation("s_Tv_V", S);
        doc.setEquation("visc_Tv_V", MU);
        doc.setEquation("cond_Tv_V", K);
    }

    // Compressed liquid, linear in v at each temperature plus the stiffening below, built on the
    // fitted bubble line so that at the bubble volume it gives the line's own pressure, enthalpy and
    // entropy and, along the isobar through it, the line's heat capacity:
    //   p = pB - K (v - vB) / vB, h = hB + c_h (v - vB), s = sB + c_s (v - vB),
    // with the bulk modulus K = 1/kappa, c_h = -(1 - T beta) K (the enthalpy's pressure dependence
    // v (1 - T beta)) and T c_s = c_h + K (dh = T ds + v dp at constant T).
    // Along the bubble line dhB/dT = cp + (1 - T beta) vB dpB/dT, so that the table's heat
    // capacity gives X = 1 - T beta, hence the expansivity beta, and with beta = vB'/vB + pB' kappa
    // the compressibility. The library's heat capacity is the difference quotient along the isobar
    // over the step dT of the equation of state, down from the bubble state at T to the compressed
    // liquid at t = T - dT; X is taken from that same quotient,
    //   cp(T) dT = hB(T) - hB(t) - X(t) vB(t) (pB(T) - pB(t)),
    // so that the model's quotient is the line's cp(T) (a derivative would fall short of it by a
    // per cent near the critical point, where cp rises steeply). With the stiffening the compressed
    // state at t lies where K d + C d^2 reaches pB(T) - pB(t), and the enthalpy slope is taken
    // from the quotient to that state, stiffening included.
    // This determination holds where the pressure term is a fair part of the slope: a relative
    // inconsistency e of the fitted lines makes X uncertain by e / sigma (sigma = vB pB' / cp) and
    // the compressibility by e / g of itself, g = sigma T pB' / K0 with the rough modulus
    // K0 = 300 p_crit (1.02 - T/T_crit) (g is 1e-6 at the coldest states, 1e-2 near the critical
    // point); its reliability is w = g^4 / (g^4 + 0.002^4).
    // The bulk modulus itself must be smooth in T (the surfaces are series in T whose values at the
    // bubble line are small differences of terms of the size of K): it is the power law
    // K = c p_crit (1 - T/T_crit)^m fitted in logarithms to the table's own modulus, weighted by w
    // (m comes out at 1.4 to 1.7; near the critical point the liquid is 10 to 100 times softer
    // than K0). X blends the model liquid's X0 = 1 - T (vB'/vB + pB'/K) with the table's,
    // X = X0 + w (X_cp - X0): where w is 1 the heat capacity is the line's, elsewhere it meets it
    // within the small inconsistency of the fitted lines.
    {
        auto line = [&](const char* key, double t) {
            double out = 0;
            fitted.at(key).evaluate(t, out);
            return out;
        };
        const double dT = TAVRIN::EquationOfState::default_dT_step;
        // The bubble-line quantities at t and their quotients over [t, t + dT].
        struct Bubble {
            double t, pB, vB, hB, sB, cp, dpB, dvB, dhB;
        };
        auto bubble = [&](double t) {
            const double up = t + dT;
            Bubble q{t, line("bnd_p_T_B", t), line("bnd_v_T_B", t), line("bnd_h_T_B", t), line("bnd_s_T_B", t),
                     line("bnd_cp_T_B", up), 0, 0, 0};
            q.dpB = (line("bnd_p_T_B", up) - q.pB) / dT;
            q.dvB = (line("bnd_v_T_B", up) - q.vB) / dT;
            q.dhB = (line("bnd_h_T_B", up) - q.hB) / dT;
            return q;
        };
        const double la = a, lb = b;
        auto x_of_cp = [](const Bubble& q) { return (q.dhB - q.cp) / (q.vB * q.dpB); };
        auto reliability = [&](const Bubble& q) {
            const double K0 = 300.0 * pc * (1.02 - q.t / Tc);
            const double g = q.vB * q.dpB / q.cp * q.t * q.dpB / K0, g4 = std::pow(g / 2e-3, 4);
            return g4 / (1 + g4);
        };
        // Every 0.25 K over the table's range: the fine grid keeps the series in T from swinging
        // between the table's rows, where the lines curve most (near the critical point).
        std::vector<Bubble> states;
        for (double t = la; t <= Tb + 1e-9; t += 0.25) states.push_back(bubble(t));
        // The bulk modulus K = c p_crit tau^m, tau = 1 - T/T_crit, from the table's states.
        double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const auto& q : states) {
            const double kappa = ((1 - x_of_cp(q)) / q.t - q.dvB / q.vB) / q.dpB;
            const double wq = reliability(q);
            if (q.t < Ta || q.t > Tb || !(kappa > 0) || !(wq > 1e-3)) continue;
            const double lt = std::log(1 - q.t / Tc), lk = std::log(1 / (kappa * pc));
            sw += wq;
            sx += wq * lt;
            sy += wq * lk;
            sxx += wq * lt * lt;
            sxy += wq * lt * lk;
        }
        const double m_K = (sw * sxy - sx * sy) / (sw * sxx - sx * sx), c_K = std::exp((sy - m_K * sx) / sw);
        if (!(m_K > 0 && c_K > 0)) throw std::runtime_error("no liquid bulk modulus from the table");
        std::cout << "  liquid bulk modulus " << c_K << " p_crit (1 - T/T_crit)^" << m_K << "\n";
        // The liquid stiffens as it is compressed: with the compression d = (vB - v) / vB the
        // pressure gains a term C d^2, C = c_C p_crit (1 - T/T_crit)^n, which leaves the bubble
        // state, its slopes and so the heat capacity there untouched. Without it the isochores turn
        // over close to the critical point: along an isochore d grows with T as (1 - d) vB'/vB,
        // and the linear model's pressure slope
        //   (dp/dT)_v = pB' + K'd + K (1 - d) vB'/vB
        // falls below zero within a few bar of the bubble line, the modulus K falling steeply
        // (K' = -m K / (T_crit - T)). The quadratic term adds C' d^2 + 2 C d (1 - d) vB'/vB; with
        // C = (|K'| + K vB'/vB) / (vB'/vB) the slope is pB' + K vB'/vB + d (|K'| + K vB'/vB)
        // (1 - 2 d) + C' d^2, positive over the compressions of the liquid. C is that value as a
        // power law fitted to the table's states (far from the critical point it makes the
        // modulus rise with the pressure by a few times the pressure, as a liquid's does).
        // The enthalpy and entropy take the terms that keep the surfaces consistent with it at
        // each T, from (ds/dv)_T = (dp/dT)_v and (du/dv)_T = T (dp/dT)_v - p.
        double c_C = 0, n_C = 0;
        {
            double s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
            for (const auto& q : states) {
                if (q.t < Ta || q.t > Tb) continue;
                const double tau = 1 - q.t / Tc, K = c_K * pc * std::pow(tau, m_K);
                const double r = q.dvB / q.vB, C = (m_K * K / (Tc - q.t) + K * r) / r;
                if (!(C > 0)) continue;
                const double lt = std::log(tau), lc = std::log(C / pc);
                s1 += 1;
                s2 += lt;
                s3 += lc;
                s4 += lt * lt;
                s5 += lt * lc;
            }
            n_C = (s1 * s5 - s2 * s3) / (s1 * s4 - s2 * s2);
            c_C = std::exp((s3 - n_C * s2) / s1);
            if (!std::isfinite(n_C) || !(c_C > 0)) throw std::runtime_error("no liquid stiffening from the table");
        }
        std::cout << "  liquid stiffening " << c_C << " p_crit (1 - T/T_crit)^" << n_C << "\n";
        struct Model {
            double p, h, s;
        };
        // The stiffening's share of the enthalpy and entropy at compression d of the bubble state q.
        struct Stiffening {
            double p, h, s;
        };
        auto stiffening = [&](const Bubble& q, double d) {
            const double t = q.t, vB = q.vB;
            const double C = c_C * pc * std::pow(1 - t / Tc, n_C), dC = -n_C * C / (Tc - t);
            const double r = q.dvB / vB, d2 = d * d, d3 = d2 * d;
            const double slope_integral = dC * d3 / 3 + 2 * C * r * (d2 / 2 - d3 / 3);  // of (dp/dT)_v over d
            const double du = -vB * (t * slope_integral - C * d3 / 3);
            return Stiffening{C * d2, du + C * d2 * vB * (1 - d), -vB * slope_integral};
        };
        auto model = [&](const Bubble& q, double v) {
            const double t = q.t, vB = q.vB;
            const double inv_kappa = c_K * pc * std::pow(1 - t / Tc, m_K);
            const double X0 = 1 - t * (q.dvB / vB + q.dpB / inv_kappa);
            const double weight = reliability(q);
            // The table's enthalpy slope: the compressed state at t on the isobar of the bubble
            // pressure at t + dT lies at the compression d2 of K d + C d^2 = pB(t + dT) - pB(t).
            const double C = c_C * pc * std::pow(1 - t / Tc, n_C), rise = q.dpB * dT;
            const double d2 = 2 * rise / (inv_kappa + std::sqrt(inv_kappa * inv_kappa + 4 * C * rise));
            const double c_h_table = ((q.dhB - q.cp) * dT - stiffening(q, d2).h) / (-vB * d2);
            const double c_h = -X0 * inv_kappa + weight * (c_h_table + X0 * inv_kappa);
            const double c_s = (c_h + inv_kappa) / t;
            const double dv = v - vB;
            const Stiffening add = stiffening(q, -dv / vB);
            return Model{q.pB - inv_kappa * dv / vB + add.p, q.hB + c_h * dv + add.h, q.sB + c_s * dv + add.s};
        };
        std::vector<double> x, y, zp, zh, zs, zmu, zk, zsig, w;
        auto add = [&](double t, double v, const Model& m, double tl, double weight) {
            x.push_back(t);
            y.push_back(v);
            zp.push_back(m.p);
            zh.push_back(m.h);
            zs.push_back(m.s);
            zmu.push_back(std::log(line("bnd_visc_T_B", tl)));
            zk.push_back(std::log(line("bnd_cond_T_B", tl)));
            zsig.push_back(std::log(line("bnd_surf_T_B", tl)));
            w.push_back(weight);
        };
        for (const auto& q : states)
            for (double f : {0.85, 0.9, 0.95, 0.98, 0.995, 1.0})
                add(q.t, q.vB * f, model(q, q.vB * f), q.t, f == 1.0 ? 100.0 : 1.0);
        const double va = vl.front() * 0.85, vb = vl.back() * 1.05;
        auto liquid = [&](const std::vector<double>& z, int nx, int ny, bool log_z) {
            TAVRIN::Chebyshev e;
            e.function->setXRange(la, lb);
            e.function->setYRange(va, vb);
            e.setCoefficients(fit2(x, y, z, w, nx, ny, la, lb, va, vb));
            e.log_z = log_z;
            e.T_min = la;
            e.T_max = lb;
            e.v_min = va;
            e.v_max = vb;
            e.data_source = "compressed-liquid model around the tabulated bubble line";
            e.setFluid(fluid);
            return e;
        };
        const int NL = 80;  // terms in T: the surfaces follow the lines up to the critical point
        const auto P = liquid(zp, NL, 4, false), H = liquid(zh, NL, 4, false), S = liquid(zs, NL, 4, false);
        // How closely the surfaces meet the fitted lines at the bubble volume.
        double ep = 0, eh = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double vB = line("bnd_v_T_B", T[i]);
            double p = 0, h = 0;
            P.evaluate(T[i], vB, p);
            H.evaluate(T[i], vB, h);
            ep = std::max(ep, std::fabs(p / line("bnd_p_T_B", T[i]) - 1));
            eh = std::max(eh, std::fabs(h / line("bnd_h_T_B", T[i]) - 1));
        }
        std::cout << "  liquid at the bubble line: max rel p error " << ep << ", h error " << eh << "\n";
        doc.setEquation("p_Tv_L", P);
        doc.setEquation("h_Tv_L", H);
        doc.setEquation("s_Tv_L", S);
        doc.setEquation("visc_Tv_L", liquid(zmu, N, 1, true));
        doc.setEquation("cond_Tv_L", liquid(zk, N, 1, true));
        doc.setEquation("surf_Tv_L", liquid(zsig, N, 1, true));
    }

    if (has_critical) fit_critical_isochore(crit, T, sl, sv, record.T_max, T_hi, fluid, doc);

    const std::string path = output + "/" + name + ".ref";
    const std::string failure = TAVRIN::write_fluid_file(path, doc.text(), TAVRIN::fluid_key_text());
    if (!failure.empty()) throw std::runtime_error(failure);
    std::cout << "  wrote " << path << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: tavrin_fit <source folder> <output folder> <fluid> [<fluid> ...]\n";
        return 2;
    }
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        try {
            fit_fluid(argv[1], argv[2], argv[i]);
        } catch (const std::exception& e) {
            std::cerr << "tavrin_fit: " << argv[i] << ": " << e.what() << "\n";
            status = 1;
        }
    }
    return status;
}
