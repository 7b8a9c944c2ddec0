// A test fluid whose every property has a closed form: an ideal-gas vapour (Martin-Hou
// equation without residual terms, constant cp0), saturation lines ln p = a/T + b, and a
// liquid whose pressure, enthalpy and entropy are linear in T and v.
#pragma once

#include <cmath>
#include <string>

#include "document_writer.hpp"

namespace tavrin_test {

// The closed forms and the document built below share these constants, so changing one moves both
// the expected values and the equations under test. The lines are not tied to the critical point:
// pB(Tc) is about 1.49e6, while pc is 4.059e6.
struct AnalyticFluid {
    static constexpr double M = 0.102032, Tc = 374.21, pc = 4.059e6, vc = 1.0 / 512.0;
    static constexpr double aB = -2800.0, bB = 21.7;  // bubble: ln p = aB / T + bB
    static constexpr double aD = -2810.0, bD = 21.72;  // dew
    static constexpr double aC = -2600.0, bC = 21.2;   // critical isochore
    static constexpr double vB0 = 6.205e-4, vB1 = 6e-7;   // bubble volume vB0 + vB1 T
    // The dew volume falls to zero at 200 K and drops below the bubble volume under about 207.5 K.
    // At 300 K it is 0.01, against a bubble volume of 8.005e-4.
    static constexpr double vD0 = -0.02, vD1 = 1e-4;      // dew volume
    // A = C vB0 and B = C vB1, so p = C (vB(T) - v): zero at the bubble volume and rising as the
    // liquid is compressed. A pressure of 2e6 takes 1e-6 off the volume. Change these together
    // with vB0 and vB1.
    static constexpr double A = 1.241e9, B = 1.2e6, C = 2e12;  // liquid p = A + B T - C v
    static constexpr double h0 = -1.8e5, cl = 1400.0, D = 5e7;  // liquid h = h0 + cl T + D v
    static constexpr double s0 = -300.0, s1 = 4.5, s2 = 2e5;    // liquid s = s0 + s1 T + s2 v
    static constexpr double c0 = 900.0, href = 1.5e5, sref = -2500.0;  // vapour cp0, offsets
    static double R() { return 8.314459848 / M; }

    static double pB(double T) { return std::exp(aB / T + bB); }
    static double pD(double T) { return std::exp(aD / T + bD); }
    static double pC(double T) { return std::exp(aC / T + bC); }
    // Inverts ln p = a/T + b. The pressure must be positive and its logarithm below bB, or the
    // temperature comes out negative or undefined.
    static double TB(double p) { return aB / (std::log(p) - bB); }
    static double TD(double p) { return aD / (std::log(p) - bD); }
    static double vB(double T) { return vB0 + vB1 * T; }
    static double vD(double T) { return vD0 + vD1 * T; }
    // This is hL at v = vB(T) with the terms in T collected, so liquid and bubble line agree in
    // enthalpy; sB is made from sL in the same way.
    static double hB(double T) { return h0 + D * vB0 + (cl + D * vB1) * T; }
    static double hD(double T) { return href + c0 * T; }
    static double sB(double T) { return s0 + s2 * vB0 + (s1 + s2 * vB1) * T; }
    // A line of its own, not sV at the dew volume: at 300 K it gives 1600, where sV(300, 0.01) is
    // about 1793.
    static double sD(double T) { return 1000.0 + 2.0 * T; }
    static double pL(double T, double v) { return A + B * T - C * v; }
    static double hL(double T, double v) { return h0 + cl * T + D * v; }
    static double sL(double T, double v) { return s0 + s1 * T + s2 * v; }
    static double hV(double T) { return c0 * T + href; }
    // Integrates ds = cv dT/T + R dv/v with cv = c0 - R; the term -R ln T is folded into ln(v /
    // T).
    static double sV(double T, double v) { return R() * std::log(v / T) + c0 * std::log(T) + sref; }
    // Transport and line heat capacity: linear in T (line) or in T and v (state).
    static double line(double a, double b, double T) { return a + b * T; }
};

// The first coefficient belongs to the power x_low and each further one to the next power. With
// one input the result is y, so log_y makes the series give ln of the result: {aB, bB} from power
// -1 means exp(aB / T + bB).
inline TAVRIN::Polynomial poly_line(std::initializer_list<double> c, int x_low = 0, bool log_result = false) {
    TAVRIN::Polynomial p;
    p.setCoefficients(std::vector<double>(c));
    p.function->x_low = x_low;
    p.log_y = log_result;
    return p;
}

// Polynomial of T and v with the coefficient rows (powers of T) given.
inline TAVRIN::Polynomial poly_state(std::vector<std::vector<double>> rows) {
    TAVRIN::Polynomial p;
    p.setCoefficients(rows);
    return p;
}

// Leaving out the equation of state with with_eos = false gives a document that has the vapour
// transport equations but no p_Tv_V.
inline TAVRIN::DocumentBuilder analytic_document(const std::string& name, bool with_eos = true) {
    using F = AnalyticFluid;
    TAVRIN::Equations record;
    record.author = "test author";
    record.date = "2026-12-15";
    record.gui_version = "1";
    record.fluid_name = name;
    record.description = "analytic test fluid";
    auto fluid = std::make_shared<TAVRIN::BaseFluid>();
    fluid->name = name;
    fluid->components = {name};
    fluid->mass_fractions = {1.0};
    fluid->molar_mass = F::M;
    fluid->T_crit = F::Tc;
    fluid->p_crit = F::pc;
    fluid->v_crit = F::vc;
    record.fluid = fluid;
    record.T_max = 400;
    record.T_min = 200;
    record.p_max = 5e6;
    record.p_min = 1000;
    record.v_max = 10;
    record.v_min = 5e-4;
    // The dew line starts at 220 K, where vD is 0.002 and still above the bubble volume of
    // 7.525e-4.
    record.T_dew_min = 220;
    record.T_dew_max_p_max = 390;
    record.T_min_liq = 200;
    TAVRIN::DocumentBuilder doc;
    doc.setRecordFields(record);

    doc.setEquation("bnd_p_T_B", poly_line({F::aB, F::bB}, -1, true));
    doc.setEquation("bnd_p_T_D", poly_line({F::aD, F::bD}, -1, true));
    doc.setEquation("bnd_p_T_C", poly_line({F::aC, F::bC}, -1, true));
    doc.setEquation("bnd_v_T_B", poly_line({F::vB0, F::vB1}));
    doc.setEquation("bnd_v_T_D", poly_line({F::vD0, F::vD1}));
    doc.setEquation("bnd_h_T_B", poly_line({F::h0 + F::D * F::vB0, F::cl + F::D * F::vB1}));
    doc.setEquation("bnd_h_T_D", poly_line({F::href, F::c0}));
    // Coefficients written as bare numbers have no constant in AnalyticFluid. A check has to
    // repeat them, here as line(3e5, 100.0, T), which is 330000 at 300 K.
    doc.setEquation("bnd_h_T_C", poly_line({3e5, 100.0}));
    doc.setEquation("bnd_s_T_B", poly_line({F::s0 + F::s2 * F::vB0, F::s1 + F::s2 * F::vB1}));
    doc.setEquation("bnd_s_T_D", poly_line({1000.0, 2.0}));
    doc.setEquation("bnd_s_T_C", poly_line({1500.0, 1.0}));
    doc.setEquation("bnd_visc_T_B", poly_line({5e-4, -1e-6}));
    doc.setEquation("bnd_visc_T_D", poly_line({2e-6, 3e-8}));
    doc.setEquation("bnd_visc_T_C", poly_line({1e-5, 1e-8}));
    doc.setEquation("bnd_cond_T_B", poly_line({0.2, -3e-4}));
    doc.setEquation("bnd_cond_T_D", poly_line({0.002, 4e-5}));
    doc.setEquation("bnd_cond_T_C", poly_line({0.05, 1e-5}));
    // Reaches zero near 417 K, and the dew line below near 408 K, both above the record's T_max of
    // 400.
    doc.setEquation("bnd_surf_T_B", poly_line({0.05, -1.2e-4}));
    doc.setEquation("bnd_surf_T_D", poly_line({0.049, -1.2e-4}));
    doc.setEquation("bnd_surf_T_C", poly_line({0.0, 0.0}));
    doc.setEquation("bnd_cp_T_B", poly_line({1000.0, 1.5}));
    doc.setEquation("bnd_cp_T_D", poly_line({500.0, 1.2}));
    doc.setEquation("bnd_cp_T_C", poly_line({2000.0, 3.0}));
    // Rows are powers of T and columns powers of v, so this reads A - C v + B T; the zero is the T
    // v term.
    doc.setEquation("p_Tv_L", poly_state({{F::A, -F::C}, {F::B, 0.0}}));
    doc.setEquation("h_Tv_L", poly_state({{F::h0, F::D}, {F::cl, 0.0}}));
    doc.setEquation("s_Tv_L", poly_state({{F::s0, F::s2}, {F::s1, 0.0}}));
    doc.setEquation("visc_Tv_L", poly_state({{6e-4, -0.1}, {-1e-6, 0.0}}));
    doc.setEquation("cond_Tv_L", poly_state({{0.25, -10.0}, {-3e-4, 0.0}}));
    doc.setEquation("surf_Tv_L", poly_state({{0.05, 0.0}, {-1.2e-4, 0.0}}));
    doc.setEquation("visc_Tv_V", poly_state({{1e-6, 1e-6}, {4e-8, 0.0}}));
    doc.setEquation("cond_Tv_V", poly_state({{1e-3, 0.01}, {4e-5, 0.0}}));
    doc.setEquation("surf_Tv_V", poly_state({{0.0, 0.0}, {0.0, 0.0}}));
    if (with_eos) {
        TAVRIN::MartinHouEquation eos;
        // With A, B, C and b zero the pressure is R T / v alone. K only enters through the C
        // terms, so its value has no effect here.
        eos.A.fill(0.0);
        eos.B.fill(0.0);
        eos.C.fill(0.0);
        eos.b = 0.0;
        eos.K = 1.0;
        eos.alpha = 0.0;
        eos.cdot = 0.0;
        eos.hvT_coeffs = {F::c0, 0, 0, 0, 0, 0, 0, 0, 0};
        eos.href = F::href;
        eos.sref = F::sref;
        eos.p_min = 1000.0;
        eos.setFluid(fluid);
        doc.setEquation("p_Tv_V", eos);
    }
    return doc;
}

}  // namespace tavrin_test
