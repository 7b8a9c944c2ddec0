#include "solvers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace TAVRIN {

namespace {

// Finite-difference step of the line solver, relative to T_crit: 1 / (128 sqrt 2).
constexpr double relative_line_step = 0.005524271728019902;
constexpr double lower_factor = 0.99447572827198;
constexpr double upper_factor = 1.00552427172802;
constexpr double magnitude_floor = 2.220446049250313e-16;
constexpr double line_tolerance = 1e-9;
constexpr double vapour_tolerance = 5e-10;
constexpr double line_pressure_tolerance = 0.0001220703125;  // 2^-13
constexpr double difference_scale = 0.0001220703125;         // 2^-13
constexpr int newton_limit = 100;
constexpr int scan_points = 20;
constexpr int illinois_limit = 200;

double damping(int i) { return i <= 10 ? 0.25 : 1.0; }

// |a - b| / max(floor, |a|) < tolerance; false for NaN.
bool close(double a, double b, double tolerance) {
    const double magnitude = std::fabs(a);
    return std::fabs(a - b) / (magnitude > magnitude_floor ? magnitude : magnitude_floor) < tolerance;
}

// a when a < b, else b (so a NaN b passes through and a NaN a gives b).
double smaller(double a, double b) { return a < b ? a : b; }
double larger(double a, double b) { return a > b ? a : b; }

double eval1(const TavrinEquation& e, double x) {
    double out = nan_value;
    e.evaluate(x, out);
    return out;
}
double eval2(const TavrinEquation& e, double x, double y) {
    double out = nan_value;
    e.evaluate(x, y, out);
    return out;
}

// Solves Q(T) = target by the damped Newton iteration of the line solver, starting at
// (start + Tc) / 2 with the step Tc * relative_line_step.
bool line_newton(const TavrinEquation& Q, double target, double start, double Tc, double& out) {
    const double h = Tc * relative_line_step;
    double T = (start + Tc) * 0.5;
    for (int i = 0; i < newton_limit; ++i) {
        const double f = eval1(Q, T);
        const double f1 = eval1(Q, T + h);
        const double slope = (f1 - f) / h;
        const double Tn = T - (f - target) * damping(i) / slope;
        if (close(T, Tn, line_tolerance) && close(f, target, line_tolerance)) {
            out = Tn;
            return true;
        }
        T = Tn;
    }
    return false;
}

double eos_pressure(const EquationOfState& eos, double T, double v) {
    double out = nan_value;
    eos.pressure(T, v, out);
    return out;
}
double eos_enthalpy(const EquationOfState& eos, double T, double v) {
    double out = nan_value;
    eos.enthalpy(T, v, out);
    return out;
}
double eos_entropy(const EquationOfState& eos, double T, double v) {
    double out = nan_value;
    eos.entropy(T, v, out);
    return out;
}

// Upper temperature of the liquid model: the end of the temperature range its fitted pressure
// surface was made for (the last state of the bubble line it was built on). Beyond it the
// surfaces are series continued past their data, which swing far from any liquid within a
// kelvin or two; the liquid solvers keep their searches below it. Infinite when the surface
// does not state a range.
// The bubble line's own top (the record's T_max) bounds it as well: the liquid is built on that
// line, and no liquid state is answered where the line is refused.
double liquid_model_top(const Equations& record) {
    const auto* surface = dynamic_cast<const PropertyEquation*>(record.p_Tv_L.get());
    const double top = surface && std::isfinite(surface->T_max) ? surface->T_max : std::numeric_limits<double>::infinity();
    return std::isfinite(record.T_max) && record.T_max < top ? record.T_max : top;
}

// Bubble temperature at pressure p as the upper temperature of a liquid search: a pressure at or
// above the bubble pressure at the liquid model's top has its bubble temperature beyond the
// model, and the top bounds the search instead (no solve on the line past its range).
int liquid_bubble_temperature(const Equations* record, double p, double top, double& out) {
    double p_top = nan_value;
    if (std::isfinite(top) && record->bnd_p_T_B && record->bnd_p_T_B->evaluate(top, p_top) == 0 && p >= p_top) {
        out = top;
        return noError;
    }
    return line_temperature(record, Line::bubble, p, out);
}

}  // namespace

int line_temperature(const Equations* record, Line line, double p, double& out) {
    if (!record) return error;
    const TavrinEquation* P = nullptr;
    double start = nan_value;
    switch (line) {
        case Line::bubble:
            P = record->bnd_p_T_B.get();
            start = record->T_min_liq;
            break;
        case Line::critical:
            P = record->bnd_p_T_C.get();
            start = record->T_max;
            break;
        case Line::dew:
            P = record->bnd_p_T_D.get();
            start = record->T_dew_min;
            break;
    }
    if (!P) return error;
    const double Tc = record->fluid ? record->fluid->T_crit : nan_value;
    // A pressure at the first row of the table has its line temperature there to the fit's
    // deviation from the table (below 3e-5 of the pressure on every shipped line, under a
    // millikelvin): such a temperature, down to first_row_margin below T_min, is the first row's.
    constexpr double first_row_margin = 0.01;  // K
    if (line_newton(*P, p, start, Tc, out) &&
        (line == Line::critical ||
         (!above_saturation_range(*record, out) && !(std::isfinite(record->T_min) && out < record->T_min - first_row_margin))))
        return noError;
    out = nan_value;
    return error;
}

int vapour_volume(const EquationOfState* eos, double T, double p, double& out) {
    if (!eos || !std::isfinite(T) || !std::isfinite(p)) return error;
    const double pc = eos->get_p_crit();
    const double vc = eos->get_v_crit();
    const double floor_v = vc * lower_factor;
    double v = p > pc ? vc : eos->get_specific_R() * T / p;
    for (int i = 0; i < newton_limit; ++i) {
        const double f = eos_pressure(*eos, T, v);
        const double dv = eos->dv_step * v;
        const double f1 = eos_pressure(*eos, T, v + dv);
        const double slope = (f1 - f) / dv;
        const double vn = v - (f - p) * damping(i) / slope;
        if (close(v, vn, vapour_tolerance) && close(f, p, vapour_tolerance)) {
            out = vn;
            return noError;
        }
        v = vn < floor_v ? (v + floor_v) * 0.5 : vn;
    }
    out = nan_value;
    return error;
}

// The isochore's pressure rises with the temperature through the vapour, so that the Newton
// iteration converges from any start on the vapour's side; it starts where the vapour at p is, at
// its dew temperature (at the top of the dew line above its pressure; the ideal gas below the
// line's first row), and keeps its trials inside the equation's temperature range and, once the
// pressure has been seen on both sides of p, between them (a step beyond goes halfway instead).
// From the ideal-gas temperature p v / R, half the temperature of a dense vapour, the series of
// the equation of state ran outside its range and the iteration diverged.
int vapour_temperature(const Equations* record, double p, double v, double& out) {
    const EquationOfState* eos = record ? record->eos.get() : nullptr;
    if (!eos || !std::isfinite(p) || !std::isfinite(v)) return error;
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    double lo = std::isfinite(eos->T_min) ? eos->T_min : -unbounded;
    double hi = std::isfinite(eos->T_max) ? eos->T_max : unbounded;
    double T = nan_value;
    if (std::isfinite(record->p_max) && p >= record->p_max && std::isfinite(record->T_max))
        T = record->T_max;
    else if (line_temperature(record, Line::dew, p, T) != 0)
        T = p * v / eos->get_specific_R();
    T = std::clamp(T, lo, hi);
    if (!std::isfinite(T)) T = p * v / eos->get_specific_R();
    for (int i = 0; i < newton_limit; ++i) {
        const double f = eos_pressure(*eos, T, v);
        const double f1 = eos_pressure(*eos, T + eos->dT_step, v);
        if (f < p) lo = T;
        if (f > p) hi = T;
        const double slope = (f1 - f) / eos->dT_step;
        double Tn = T - (f - p) * damping(i) / slope;
        if (close(T, Tn, vapour_tolerance) && close(f, p, vapour_tolerance)) {
            out = Tn;
            return noError;
        }
        if (!(Tn > lo && Tn < hi)) {
            // With one side still open, the other is T itself: a step beyond it has no slope
            // that leads to p.
            if (!std::isfinite(lo) || !std::isfinite(hi)) break;
            Tn = 0.5 * (lo + hi);
        }
        T = Tn;
    }
    out = nan_value;
    return error;
}

namespace {

constexpr int golden_limit = 40;

// Extremum of f on [a, b] by golden-section search: the maximum when `peak`, else the minimum.
double golden_extremum(const std::function<double(double)>& f, double a, double b, bool peak) {
    const double r = 0.6180339887498949;
    const double sign = peak ? -1.0 : 1.0;
    double c = b - r * (b - a), d = a + r * (b - a);
    double fc = sign * f(c), fd = sign * f(d);
    for (int i = 0; i < golden_limit; ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - r * (b - a);
            fc = sign * f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + r * (b - a);
            fd = sign * f(d);
        }
    }
    return 0.5 * (a + b);
}

}  // namespace

int bracketed_search(const std::function<double(double)>& f, double lo, double hi, double& out,
                     RootSlope slope) {
    // Without a slope rule every scanned value is compared with f(hi), so the first sign change
    // below hi ends the scan. With a rule a change of the wrong direction is passed over and
    // the scan goes on, comparing with the last value.
    // The answer is always a point where f changes sign (or is zero) inside [lo, hi]: bounds that
    // are no interval (an upper bound at or below the lower one, or one not a number) hold no
    // root, and neither does a scan whose ends cannot be compared (f not a number there). Each is
    // refused; no end of the interval is ever answered in place of a root.
    if (!(lo < hi)) {
        out = nan_value;
        return errNoRoot;
    }
    std::array<double, scan_points + 1> samples{};
    double f_ref = f(hi);
    samples[0] = f_ref;
    if (f_ref == 0) {
        out = hi;
        return noError;
    }
    const double step = (hi - lo) / scan_points;
    double x = hi - step;
    double fx = nan_value;
    bool found = false;
    for (int k = 1; k <= scan_points; ++k) {
        fx = f(x);
        samples[static_cast<std::size_t>(k)] = fx;
        if (fx == 0 && slope == RootSlope::any) {
            out = x;
            return noError;
        }
        if (fx * f_ref < 0) {
            if (slope == RootSlope::any || (slope == RootSlope::rising) == (f_ref > fx)) {
                found = true;
                break;
            }
            f_ref = fx;
        }
        x = x - step;
    }
    double E = x, fE = fx, F = nan_value, fF = nan_value;
    if (!found && slope != RootSlope::any) {
        // No root of the asked slope between the samples: a pair of roots closer than a step
        // hides between two samples of one sign, around a peak (samples below zero) or a valley
        // (above). The sample nearest to zero marks it; the extremum within a step either side
        // of it, when it crosses zero, brackets the root of the asked slope with the neighbour
        // on that root's side (the rising root lies below a peak and above a valley).
        std::size_t k = 0;
        for (std::size_t j = 1; j < samples.size(); ++j)
            if (std::fabs(samples[j]) < std::fabs(samples[k])) k = j;
        const double xk = hi - static_cast<double>(k) * step;
        const bool peak = samples[k] < 0;
        const double a = k < scan_points ? xk - step : lo, b = k > 0 ? xk + step : hi;
        const double xe = golden_extremum(f, a, b, peak);
        const double fe = f(xe);
        const bool below = (slope == RootSlope::rising) == peak;  // the root lies below the extremum
        const double xn = below ? a : b, fn = f(xn);
        if (fe * samples[k] < 0 && fn * fe < 0) {
            E = xn;
            fE = fn;
            F = xe;
            fF = fe;
            found = true;
        }
    }
    if (!found) {
        out = nan_value;
        return errNoRoot;
    }
    if (!std::isfinite(F)) {
        F = x + step;
        fF = f(F);
    }
    if (!(fE * fF < 0)) {
        out = nan_value;
        return errNoRoot;
    }
    enum class Side { none, E, F } side = Side::none;
    auto clamp = [&](double g) {
        const double above = g < lo ? lo : g;
        return above < hi ? above : hi;
    };
    for (int i = 0; i < illinois_limit; ++i) {
        const double G = (fE * F - E * fF) / (fE - fF);
        if (close(F, G, line_tolerance) && close(E, G, line_tolerance)) {
            out = G;
            return noError;
        }
        const double fG = f(G);
        if (fG * fF > 0) {
            F = clamp(G);
            fF = fG;
            if (side == Side::F) fE *= 0.5;
            side = Side::F;
        } else if (fG * fE > 0) {
            E = clamp(G);
            fE = fG;
            if (side == Side::E) fF *= 0.5;
            side = Side::E;
        } else if (fG == 0) {
            out = G;
            return noError;
        } else {
            // f is not a number between two points of opposite sign: no root can be told there.
            out = nan_value;
            return errNoRoot;
        }
    }
    out = nan_value;
    return errNotConverged;
}

int liquid_volume(const Equations* record, double T, double p, double& out) {
    if (!record || !record->fluid || !record->p_Tv_L) return error;
    if (!std::isfinite(T) || !std::isfinite(p)) return error;
    out = nan_value;
    if (above_saturation_range(*record, T)) return error;
    const BaseFluid& fluid = *record->fluid;
    const double Tc = fluid.T_crit, pc = fluid.p_crit, vc = fluid.v_crit;
    auto line_value = [](const std::shared_ptr<TavrinEquation>& e, double x, double& value) {
        return e ? e->evaluate(x, value) : static_cast<int>(error);
    };
    double v_top = nan_value;
    if (T > Tc) {
        if (p <= pc) {
            v_top = vc;
        } else {
            double pC = nan_value;
            if (const int status = line_value(record->bnd_p_T_C, T, pC); status != 0) return status;
            if (close(p, pC, line_pressure_tolerance)) {
                out = vc;
                return noError;
            }
            v_top = vc;
        }
    } else if (T > record->T_dew_min) {
        double pB = nan_value, vB = nan_value;
        if (const int status = line_value(record->bnd_p_T_B, T, pB); status != 0) return status;
        if (const int status = line_value(record->bnd_v_T_B, T, vB); status != 0) return status;
        if (close(p, pB, line_pressure_tolerance)) {
            out = vB;
            return noError;
        }
        v_top = vB;
    } else {
        if (const int status = line_value(record->bnd_v_T_B, record->T_dew_min, v_top); status != 0)
            return status;
    }
    const double hi = smaller(v_top, record->v_max) * upper_factor;
    const double lo = record->v_min * lower_factor;
    const TavrinEquation& P = *record->p_Tv_L;
    return bracketed_search([&](double v) { return eval2(P, T, v) - p; }, lo, hi, out);
}

int liquid_temperature(const Equations* record, double p, double v, double& out) {
    if (!record || !record->fluid || !record->p_Tv_L) return error;
    if (!std::isfinite(p) || !std::isfinite(v)) return error;
    out = nan_value;
    const BaseFluid& fluid = *record->fluid;
    const double top = liquid_model_top(*record);
    double Ts = nan_value;
    const int line_status = p > fluid.p_crit ? line_temperature(record, Line::critical, p, Ts)
                                             : liquid_bubble_temperature(record, p, top, Ts);
    if (line_status != 0) return line_status;
    double hi = smaller(Ts, record->T_max) * upper_factor;
    if (hi > top) hi = top;
    if (!record->bnd_v_T_B) return error;
    double vB0 = nan_value;
    if (const int status = record->bnd_v_T_B->evaluate(record->T_dew_min, vB0); status != 0)
        return status;
    double T_low = record->T_min_liq;
    if (!(v < vB0)) {
        double solved = nan_value;
        if (line_newton(*record->bnd_v_T_B, v, record->T_min_liq, fluid.T_crit, solved))
            T_low = solved;
    }
    const double lo = T_low * lower_factor;
    const TavrinEquation& P = *record->p_Tv_L;
    // The liquid's pressure rises along its isochore. Close to the critical point the model's
    // isochores far below the bubble volume turn over (its bulk modulus falls faster with the
    // temperature than the bubble pressure rises), which gives a second, falling root above the
    // liquid state: only a rising root is the liquid's.
    return bracketed_search([&](double T) { return eval2(P, T, v) - p; }, lo, hi, out, RootSlope::rising);
}

namespace {

// One step of the two-dimensional Newton iteration by Cramer's rule.
void newton_step(double A0, double B0, double A_target, double B_target, double A_T, double A_v,
                 double B_T, double B_v, double d, double T, double v, double& Tn, double& vn) {
    const double det = A_T * B_v - A_v * B_T;
    const double dT = ((A0 - A_target) * B_v - (B0 - B_target) * A_v) / det;
    const double dv = ((B0 - B_target) * A_T - (A0 - A_target) * B_T) / det;
    Tn = T - d * dT;
    vn = v - d * dv;
}

}  // namespace

int vapour_flash(const EquationOfState* eos, FlashKind kind, double first, double second,
                 double& T_out, double& v_out) {
    if (!eos || !std::isfinite(first) || !std::isfinite(second)) return error;
    using Property = double (*)(const EquationOfState&, double, double);
    Property A = nullptr, B = nullptr;
    switch (kind) {
        case FlashKind::hp: A = eos_enthalpy; B = eos_pressure; break;
        case FlashKind::hs: A = eos_enthalpy; B = eos_entropy; break;
        case FlashKind::ps: A = eos_pressure; B = eos_entropy; break;
    }
    const double R = eos->get_specific_R();
    const double Tc = eos->get_T_crit();
    double T = Tc;
    double v = nan_value;
    if (kind == FlashKind::hs) {
        const double p_start = ((std::isfinite(eos->p_min) ? eos->p_min : 10.0) + eos->get_p_crit()) * 0.5;
        v = R * Tc / p_start;
    } else {
        const double p = kind == FlashKind::hp ? second : first;
        v = R * Tc / p;
    }
    const double floor_v = eos->get_v_crit() * lower_factor;
    for (int i = 0; i < newton_limit; ++i) {
        const double A0 = A(*eos, T, v), B0 = B(*eos, T, v);
        const double T1 = T + eos->dT_step;
        const double dv = eos->dv_step * v;
        const double A_T = (A(*eos, T1, v) - A0) / eos->dT_step;
        const double B_T = (B(*eos, T1, v) - B0) / eos->dT_step;
        const double A_v = (A(*eos, T, v + dv) - A0) / dv;
        const double B_v = (B(*eos, T, v + dv) - B0) / dv;
        double Tn = nan_value, vn = nan_value;
        newton_step(A0, B0, first, second, A_T, A_v, B_T, B_v, damping(i), T, v, Tn, vn);
        bool converged = close(T, Tn, line_tolerance) && close(v, vn, line_tolerance);
        if (kind != FlashKind::hs)
            converged = converged && close(A0, first, line_tolerance) && close(B0, second, line_tolerance);
        if (converged) {
            T_out = Tn;
            v_out = vn;
            return noError;
        }
        T = Tn;
        v = vn < floor_v ? (v + floor_v) * 0.5 : vn;
    }
    T_out = v_out = nan_value;
    return kind == FlashKind::hs ? errNotConverged : error;
}

int liquid_flash(const Equations* record, FlashKind kind, double first, double second,
                 double& T_out, double& v_out) {
    if (!record || !record->fluid || !record->eos) return error;
    const TavrinEquation *A = nullptr, *B = nullptr;
    switch (kind) {
        case FlashKind::hp: A = record->h_Tv_L.get(); B = record->p_Tv_L.get(); break;
        case FlashKind::hs: A = record->h_Tv_L.get(); B = record->s_Tv_L.get(); break;
        case FlashKind::ps: A = record->p_Tv_L.get(); B = record->s_Tv_L.get(); break;
    }
    if (!A || !B) return error;
    const BaseFluid& fluid = *record->fluid;
    const double Tc = fluid.T_crit, pc = fluid.p_crit, vc = fluid.v_crit;
    // The iterates stay below the liquid model's top (see liquid_model_top).
    const double top = liquid_model_top(*record);
    double T_lo, T_hi, v_lo, v_hi, T, v;
    if (kind == FlashKind::hs) {
        T_lo = record->T_min_liq * lower_factor;
        T_hi = record->T_max * upper_factor;
        if (T_hi > top) T_hi = top;
        v_lo = record->v_min * lower_factor;
        v_hi = vc;
        T = smaller(Tc * lower_factor, (T_hi + T_lo) * 0.5);
        v = vc * lower_factor;
        // A liquid of entropy s lies close to the bubble state of that entropy (compression
        // raises its temperature only a little): the iteration starts there, on the liquid's own
        // branch, where the enthalpy and entropy surfaces have the one liquid state of (h, s).
        double Ts = nan_value, vs = nan_value;
        if (record->bnd_s_T_B && record->bnd_v_T_B && line_newton(*record->bnd_s_T_B, second, record->T_min_liq, Tc, Ts) &&
            Ts > T_lo && Ts < T_hi && record->bnd_v_T_B->evaluate(Ts, vs) == 0 && vs > v_lo && vs < v_hi) {
            T = Ts;
            v = vs;
        }
    } else {
        const double p = kind == FlashKind::hp ? second : first;
        const double q = kind == FlashKind::hp ? first : second;
        const bool below_critical = p < pc;
        if (below_critical ? (!record->bnd_p_T_B || !record->bnd_v_T_B) : !record->bnd_p_T_C)
            return error;
        double Ts = nan_value, vs = nan_value;
        if (below_critical) {
            liquid_bubble_temperature(record, p, top, Ts);
            vs = eval1(*record->bnd_v_T_B, Ts);
        } else {
            line_temperature(record, Line::critical, p, Ts);
            vs = vc;
        }
        T_hi = smaller(record->T_max, Ts) * upper_factor;
        if (T_hi > top) T_hi = top;
        const double v_hi0 = smaller(record->v_max, vs) * upper_factor;
        const TavrinEquation* Q_B =
            kind == FlashKind::hp ? record->bnd_h_T_B.get() : record->bnd_s_T_B.get();
        // The enthalpy or entropy at the critical point tells a target on the liquid side from one
        // beyond it. The fluid's own critical isochore holds it where it reaches T_crit; the
        // vapour equation of state, fitted to the superheated states, is continued to the
        // critical volume and misses it there by up to a fifth of the latent heat (the
        // blends mixed from their components).
        const TavrinEquation* Q_C =
            kind == FlashKind::hp ? record->bnd_h_T_C.get() : record->bnd_s_T_C.get();
        double qc = nan_value;
        const int qc_status = Q_C && record->bnd_p_T_C && !outside_critical_range(*record, Tc)
                                  ? Q_C->evaluate(Tc, qc)
                              : kind == FlashKind::hp ? record->eos->enthalpy(Tc, vc, qc)
                                                      : record->eos->entropy(Tc, vc, qc);
        double T_cand = 0.0, v_cand = 100000.0;
        if (qc_status != 0) {
            T_cand = 0.0;
            v_cand = 100000.0;
        } else if (qc > q) {
            double Tb = nan_value;
            if (Q_B && line_newton(*Q_B, q, record->T_min_liq, Tc, Tb)) {
                v_cand = 100000.0;
                if (record->bnd_v_T_B) {
                    double vb = nan_value;
                    if (record->bnd_v_T_B->evaluate(Tb, vb) == 0) v_cand = vb;
                }
                T_cand = Tb - 0.5;
            }
        } else {
            T_cand = Tc;
            v_cand = 100000.0;
        }
        v_hi = (kind == FlashKind::hp ? smaller(v_cand, v_hi0) : smaller(v_hi0, v_cand)) * upper_factor;
        v_lo = larger(0.0, record->v_min) * lower_factor;
        T_lo = larger(T_cand, record->T_min_liq) * lower_factor;
        T = T_hi * lower_factor;
        v = v_hi * lower_factor;
    }
    for (int i = 0; i < illinois_limit; ++i) {
        const double A0 = eval2(*A, T, v), B0 = eval2(*B, T, v);
        const double dT = (std::fabs(T) + difference_scale) * difference_scale;
        const double dv = difference_scale / (std::fabs(1.0 / v) + difference_scale);
        const double A_T = (A0 - eval2(*A, T - dT, v)) / dT;
        const double B_T = (B0 - eval2(*B, T - dT, v)) / dT;
        const double A_v = (A0 - eval2(*A, T, v - dv)) / dv;
        const double B_v = (B0 - eval2(*B, T, v - dv)) / dv;
        double Tn = nan_value, vn = nan_value;
        newton_step(A0, B0, first, second, A_T, A_v, B_T, B_v, i <= 20 ? 0.25 : 1.0, T, v, Tn, vn);
        if (close(T, Tn, line_tolerance) && close(1.0 / v, 1.0 / vn, line_tolerance)) {
            T_out = Tn;
            v_out = vn;
            return noError;
        }
        T = Tn < T_lo ? (T + T_lo) * 0.5 : (Tn > T_hi ? (T + T_hi) * 0.5 : Tn);
        v = vn < v_lo ? (v + v_lo) * 0.5 : (vn > v_hi ? (v + v_hi) * 0.5 : vn);
    }
    T_out = v_out = nan_value;
    return error;
}

namespace {

bool liquid_ready(const Equations* record) {
    return record && record->p_Tv_L && record->h_Tv_L && record->eos;
}

// Difference quotients of the liquid or the vapour; `step_sign` -1 steps down (liquid), +1 up.
struct Caloric {
    std::function<double(double, double)> p, h;
    std::function<double(double, double)> volume;  // v at (T, p), NaN when not written
    double dT, dv;
    double sign;

    double cp(double T, double v) const {
        const double p0 = p(T, v);
        const double T2 = T + sign * dT;
        const double v2 = volume(T2, p0);
        const double h0 = h(T, v);
        const double h2 = h(T2, v2);
        return (h2 - h0) / (T2 - T);
    }
    double cv(double T, double v) const {
        const double p0 = p(T, v), h0 = h(T, v);
        const double T2 = T + sign * dT;
        const double p2 = p(T2, v), h2 = h(T2, v);
        return (h2 - h0) / (T2 - T) - v * (p2 - p0) / (T2 - T);
    }
    double v2(double v) const { return sign < 0 ? v - dv * v : v + dv * v; }
    double kappa(double T, double v) const {
        const double p0 = p(T, v);
        const double c_p = cp(T, v), c_v = cv(T, v);
        const double w = v2(v);
        const double p2 = p(T, w);
        return -((p2 - p0) / (w - v)) * (c_p / c_v * v / p0);
    }
    int sound(double T, double v, double& out) const {
        const double p0 = p(T, v);
        const double c_p = cp(T, v), c_v = cv(T, v);
        const double w = v2(v);
        const double p2 = p(T, w);
        const double w2 = -((p2 - p0) / (w - v)) * (v * v * c_p / c_v);
        if (w2 > 0) {
            out = std::sqrt(w2);
            return noError;
        }
        out = nan_value;
        return error;
    }
};

Caloric liquid_caloric(const Equations* record) {
    const TavrinEquation& P = *record->p_Tv_L;
    const TavrinEquation& H = *record->h_Tv_L;
    return Caloric{[&P](double T, double v) { return eval2(P, T, v); },
                   [&H](double T, double v) { return eval2(H, T, v); },
                   [record](double T, double p) {
                       double v = nan_value;
                       liquid_volume(record, T, p, v);
                       return v;
                   },
                   record->eos->dT_step, record->eos->dv_step, -1.0};
}

Caloric vapour_caloric(const EquationOfState* eos) {
    return Caloric{[eos](double T, double v) { return eos_pressure(*eos, T, v); },
                   [eos](double T, double v) { return eos_enthalpy(*eos, T, v); },
                   [eos](double T, double p) {
                       double v = nan_value;
                       vapour_volume(eos, T, p, v);
                       return v;
                   },
                   eos->dT_step, eos->dv_step, 1.0};
}

bool finite_state(double T, double v) { return std::isfinite(T) && std::isfinite(v); }

}  // namespace

int liquid_cp(const Equations* record, double T, double v, double& out) {
    if (!liquid_ready(record) || !finite_state(T, v)) return error;
    out = liquid_caloric(record).cp(T, v);
    return noError;
}
int liquid_cv(const Equations* record, double T, double v, double& out) {
    if (!liquid_ready(record) || !finite_state(T, v)) return error;
    out = liquid_caloric(record).cv(T, v);
    return noError;
}
int liquid_kappa(const Equations* record, double T, double v, double& out) {
    if (!liquid_ready(record) || !finite_state(T, v)) return error;
    out = liquid_caloric(record).kappa(T, v);
    return noError;
}
int liquid_sound_speed(const Equations* record, double T, double v, double& out) {
    if (!liquid_ready(record) || !finite_state(T, v)) return error;
    return liquid_caloric(record).sound(T, v, out);
}
int vapour_cp(const EquationOfState* eos, double T, double v, double& out) {
    if (!eos || !finite_state(T, v)) return error;
    out = vapour_caloric(eos).cp(T, v);
    return noError;
}
int vapour_cv(const EquationOfState* eos, double T, double v, double& out) {
    if (!eos || !finite_state(T, v)) return error;
    out = vapour_caloric(eos).cv(T, v);
    return noError;
}
int vapour_kappa(const EquationOfState* eos, double T, double v, double& out) {
    if (!eos || !finite_state(T, v)) return error;
    out = vapour_caloric(eos).kappa(T, v);
    return noError;
}
int vapour_sound_speed(const EquationOfState* eos, double T, double v, double& out) {
    if (!eos || !finite_state(T, v)) return error;
    return vapour_caloric(eos).sound(T, v, out);
}

// On the critical isochore v = v_crit is fixed, so that its fitted pressure and enthalpy give the
// derivatives at constant volume directly: (dp/dT)_v = dp_C/dT and, with u = h - p v,
//   cv = d(h_C - p_C v_crit)/dT.
// The isochore's fitted heat capacity cp_C closes the set through
//   cp - cv = -T (dp/dT)_v^2 / (dp/dv)_T,
// which gives the isothermal slope (dp/dv)_T, hence the speed of sound w^2 = -v^2 (cp/cv)
// (dp/dv)_T and the isentropic exponent kappa = w^2 / (p v). The derivatives are central
// differences over the equation of state's temperature step. (The liquid model ends at the
// bubble line and the vapour equation of state at the superheated states below the critical
// density: neither holds at the critical volume above the critical temperature, so that their
// values there say nothing of the fluid.) A state where cp does not exceed cv, or cv is not
// positive, has no speed of sound: NaN with status 1.
int critical_isochore_property(const Equations* record, IsochoreProperty property, double T, double& out) {
    if (!record || !record->fluid || !record->bnd_p_T_C || !record->bnd_h_T_C || !record->bnd_cp_T_C ||
        !std::isfinite(T))
        return error;
    const double v = record->fluid->v_crit, dT = EquationOfState::default_dT_step;
    double p = nan_value, p_up = nan_value, p_down = nan_value, h_up = nan_value, h_down = nan_value,
           cp = nan_value;
    record->bnd_p_T_C->evaluate(T, p);
    record->bnd_p_T_C->evaluate(T + dT, p_up);
    record->bnd_p_T_C->evaluate(T - dT, p_down);
    record->bnd_h_T_C->evaluate(T + dT, h_up);
    record->bnd_h_T_C->evaluate(T - dT, h_down);
    record->bnd_cp_T_C->evaluate(T, cp);
    const double dp_dT = (p_up - p_down) / (2 * dT);
    const double cv = (h_up - h_down) / (2 * dT) - v * dp_dT;
    out = nan_value;
    if (property == IsochoreProperty::cv) {
        if (!std::isfinite(cv)) return error;
        out = cv;
        return noError;
    }
    if (!(cv > 0 && cp > cv)) return error;
    const double dp_dv = -T * dp_dT * dp_dT / (cp - cv);
    const double w2 = -v * v * cp / cv * dp_dv;
    out = property == IsochoreProperty::kappa ? w2 / (p * v) : std::sqrt(w2);
    return std::isfinite(out) ? noError : error;
}

bool outside_critical_range(const Equations& record, double T) {
    const auto* P = dynamic_cast<const PropertyEquation*>(record.bnd_p_T_C.get());
    if (!P || !std::isfinite(P->T_min) || !std::isfinite(P->T_max)) return false;
    // A temperature found by inversion may sit at an end to the solver's tolerance.
    constexpr double margin = 1e-6;  // K
    return !(T >= P->T_min - margin && T <= P->T_max + margin);
}

bool above_saturation_range(const Equations& record, double T) {
    // A temperature found by inversion may sit at the end to the solver's tolerance.
    constexpr double margin = 1e-6;  // K
    return std::isfinite(record.T_max) && T > record.T_max + margin;
}

bool outside_saturation_range(const Equations& record, double T) {
    constexpr double margin = 1e-6;  // K, as above
    return above_saturation_range(record, T) || (std::isfinite(record.T_min) && T < record.T_min - margin) ||
           std::isnan(T);
}

bool outside_vapour_range(const Equations& record, double T, double p) {
    if (!(p > 0) || !std::isfinite(p) || std::isnan(T)) return true;
    const auto* P = dynamic_cast<const PropertyEquation*>(record.p_Tv_V.get());
    if (!P) return false;
    // A temperature found by inversion may sit at an end to the solver's tolerance.
    constexpr double margin_T = 1e-6;  // K
    if (T < P->T_min - margin_T || T > P->T_max + margin_T) return true;
    const double m = vapour_range_margin;
    if (!(p > P->p_max * (1 + m))) return false;
    if (p > record.p_max * (1 + m)) return true;
    // Above the highest isobar: the dew line, the state's pressure within the margin of the dew
    // pressure at its temperature (the line's series, which runs on smoothly for half a kelvin past
    // the line's top and refuses nothing of itself: beyond its own range the state is refused).
    const auto* D = dynamic_cast<const PropertyEquation*>(record.bnd_p_T_D.get());
    double p_dew = nan_value;
    if (!record.bnd_p_T_D || (D && T > D->T_max) || record.bnd_p_T_D->evaluate(T, p_dew) != 0) return true;
    return !(p * (1 + m) >= p_dew);
}

int interpolate_in_quality(double x0, double x1, double y0, double y1, double x, double& out) {
    if (x0 > x) {
        out = y0;
        return error;
    }
    if (!std::isfinite(y1)) {
        out = y0;
        return error;
    }
    if (x > x1) {
        out = y1;
        return error;
    }
    if (!std::isfinite(y0)) {
        out = y1;
        return error;
    }
    if (nearlyEqual(x0, x1, double_epsilon)) {
        out = (y0 + y1) * 0.5;
        return noError;
    }
    out = (y1 - y0) / (x1 - x0) * (x - x0) + y0;
    return noError;
}

int two_phase_pressure(const Equations* record, double T, double x, double& out) {
    if (!record || !record->bnd_p_T_B || !record->bnd_p_T_D || outside_saturation_range(*record, T)) return error;
    const double pB = eval1(*record->bnd_p_T_B, T);
    const double pD = eval1(*record->bnd_p_T_D, T);
    if (0.0 > x) {
        out = pB;
        return error;
    }
    if (!std::isfinite(pD)) {
        out = pB;
        return error;
    }
    if (x > 1.0) {
        out = pD;
        return error;
    }
    if (!std::isfinite(pB)) {
        out = pD;
        return error;
    }
    out = (pD - pB) * x + pB;
    return noError;
}

}  // namespace TAVRIN
