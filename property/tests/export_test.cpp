// The C export interface on an analytic test fluid: every export against its closed form,
// round trips, status codes, texts and the legacy forwarders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "analytic_fluid.hpp"
#include "fluid_fixture.hpp"
#include "tavrin32.h"

using tavrin_test::AnalyticFluid;
using F = AnalyticFluid;

namespace {

// Doubles as the seed for result variables and as a non-finite input. A NaN seed fails any
// EXPECT_NEAR, so an export that reports success without writing its result is still caught.
const double nan_ = std::numeric_limits<double>::quiet_NaN();

// One fluid folder for the whole program: IDEALR (complete) and NOEOS (without vapour
// equation of state).
class AnalyticFolder : public ::testing::Environment {
public:
    // Runs once before the first test. The folder is set for the whole process, so every test
    // relies on this one call and none may leave the setting pointing elsewhere. ASSERT_EQ makes a
    // failed setting count as a failed set-up.
    void SetUp() override {
        folder = std::make_unique<tavrin_test::TempFolder>();
        tavrin_test::write_fluid(folder->path() / "IDEALR.ref", tavrin_test::analytic_document("IDEALR").text());
        tavrin_test::write_fluid(folder->path() / "NOEOS.ref",
                                 tavrin_test::analytic_document("NOEOS", false).text());
        // A third fluid whose author text of 1500 characters is longer than the 1000 bytes a text
        // export fills, for the truncation check in ConstantsTextsAndEquationTypes.
        auto longtext = tavrin_test::analytic_document("LONGTEXT");
        longtext.setText("author", std::string(1500, 'a'));
        tavrin_test::write_fluid(folder->path() / "LONGTEXT.ref", longtext.text());
        ASSERT_EQ(set_fluid_path(folder->str().c_str()), 0);
    }
    void TearDown() override { folder.reset(); }
    std::unique_ptr<tavrin_test::TempFolder> folder;
};
// GoogleTest takes ownership of the environment and deletes it, so the plain new needs no matching
// delete. Registration happens while statics are initialised, which puts it ahead of the test run.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AnalyticFolder);
// Valid only between SetUp and TearDown, because the folder pointer is null outside them. The cast
// is needed since registration hands back the base class pointer.
std::string environment_folder() { return static_cast<AnalyticFolder*>(environment)->folder->str(); }

constexpr const char* fluid = "IDEALR";

// Runs an export on the complete fluid, checks its status and returns what it wrote, or NaN if it
// wrote nothing. The type of the function pointer selects between this and the two-argument
// overload, so a trailing int is taken as the expected status.
double call(int16_t (*f)(const char*, double, double*), double a, int expected_status = 0) {
    double out = nan_;
    EXPECT_EQ(f(fluid, a, &out), expected_status);
    return out;
}
double call(int16_t (*f)(const char*, double, double, double*), double a, double b,
            int expected_status = 0) {
    double out = nan_;
    EXPECT_EQ(f(fluid, a, b, &out), expected_status);
    return out;
}

// The tolerance is relative: 1e-9 at an expected 300 allows 3e-7. With a tolerance of 0, or an
// expected value of 0, only exact equality passes.
void expect_rel(double actual, double expected, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

}  // namespace

// Compares the symbols the built library really offers with the list of names, in both directions:
// a missing export and an extra one both make the sets differ.
TEST(Exports, ExactlyTheInterfaceIsExported) {
    // The directory macro has to expand to a string literal, because it is joined to its
    // neighbours at compile time.
    const std::string command = "nm -D --defined-only " TRELM_PROGRAM_DIR "/libTAVRIN32.so";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::set<std::string> exported;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type >> name;
        // A symbol line holds address, type and name. Lines with fewer fields leave the name empty
        // and are skipped.
        if (!name.empty()) exported.insert(name);
    }
    pclose(pipe);
    // A list that cannot be opened gives an empty set, which the count below then reports.
    std::ifstream list(TAVRIN_EXPORT_NAMES);
    std::set<std::string> expected;
    for (std::string name; std::getline(list, name);)
        if (!name.empty()) expected.insert(name);
    // Pins the size of the interface separately, so that changing library and list together still
    // needs a deliberate change here. Duplicates in the list collapse in the set and do not count.
    EXPECT_EQ(expected.size(), 142u);
    EXPECT_EQ(exported, expected);
}

TEST(Exports, LinePropertiesAndTheirInversions) {
    for (double T : {230.0, 280.0, 330.0, 370.0}) {
        const std::string at = " at T=" + std::to_string(T);
        // Direct evaluations are held to nearly full double precision. The inversions further down
        // get 1e-9, because they come from an iterative solver that stops at a tolerance.
        expect_rel(call(p_B_T, T), F::pB(T), 1e-13, "p_B_T" + at);
        expect_rel(call(p_D_T, T), F::pD(T), 1e-13, "p_D_T" + at);
        expect_rel(call(p_C_T, T), F::pC(T), 1e-13, "p_C_T" + at);
        expect_rel(call(T_B_p, F::pB(T)), T, 1e-9, "T_B_p" + at);
        expect_rel(call(T_D_p, F::pD(T)), T, 1e-9, "T_D_p" + at);
        expect_rel(call(T_C_p, F::pC(T)), T, 1e-9, "T_C_p" + at);
        expect_rel(call(v_B_T, T), F::vB(T), 1e-14, "v_B_T" + at);
        expect_rel(call(v_D_T, T), F::vD(T), 1e-14, "v_D_T" + at);
        expect_rel(call(h_B_T, T), F::hB(T), 1e-14, "h_B_T" + at);
        expect_rel(call(h_D_T, T), F::hD(T), 1e-14, "h_D_T" + at);
        expect_rel(call(s_B_T, T), F::sB(T), 1e-13, "s_B_T" + at);
        expect_rel(call(s_D_T, T), F::sD(T), 1e-14, "s_D_T" + at);
    }
    // One export with the intercept and slope of its straight line in T. For h_C_T at 300 K the
    // expected value is 3e5 + 100 * 300 = 330000.
    struct Line {
        int16_t (*f)(const char*, double, double*);
        double a, b;
    };
    const Line lines[] = {{h_C_T, 3e5, 100.0},      {s_C_T, 1500.0, 1.0},    {visc_B_T, 5e-4, -1e-6},
                          {visc_D_T, 2e-6, 3e-8},   {visc_C_T, 1e-5, 1e-8},  {cond_B_T, 0.2, -3e-4},
                          {cond_D_T, 0.002, 4e-5},  {cond_C_T, 0.05, 1e-5},  {surf_B_T, 0.05, -1.2e-4},
                          {surf_D_T, 0.049, -1.2e-4}, {cp_B_T, 1000.0, 1.5}, {cp_D_T, 500.0, 1.2},
                          {cp_C_T, 2000.0, 3.0}};
    for (const auto& l : lines) expect_rel(call(l.f, 300.0), F::line(l.a, l.b, 300.0), 1e-14, "line");
}

// The bubble and dew lines answer up to the record's Tmax (400 K) and refuse above it: every
// query on them by temperature, the line temperatures of a pressure beyond the lines' pressure
// there, the two-phase queries and the liquid solvers that stand on the bubble line. The
// critical isochore keeps its own range.
namespace {
// Every query on the bubble or the dew line by temperature.
const std::pair<const char*, int16_t (*)(const char*, double, double*)> line_queries[] = {
    {"p_B_T", p_B_T},       {"p_D_T", p_D_T},       {"v_B_T", v_B_T},       {"v_D_T", v_D_T},
    {"h_B_T", h_B_T},       {"h_D_T", h_D_T},       {"s_B_T", s_B_T},       {"s_D_T", s_D_T},
    {"cp_B_T", cp_B_T},     {"cp_D_T", cp_D_T},     {"visc_B_T", visc_B_T}, {"visc_D_T", visc_D_T},
    {"cond_B_T", cond_B_T}, {"cond_D_T", cond_D_T}, {"surf_B_T", surf_B_T}, {"surf_D_T", surf_D_T},
    {"cv_B_T", cv_B_T},     {"ka_B_T", ka_B_T},     {"sn_B_T", sn_B_T},     {"cv_D_T", cv_D_T},
    {"ka_D_T", ka_D_T},     {"sn_D_T", sn_D_T},     {"ZUL_p_B", ZUL_p_B},   {"ZUL_h_L", ZUL_h_L}};
}  // namespace

TEST(Exports, SaturationLinesRefuseAboveTmax) {
    double T_max = 0;
    ASSERT_EQ(Tmax(fluid, &T_max), 0);
    ASSERT_EQ(T_max, 400.0);
    for (const auto& [name, f] : line_queries) {
        double out = 0;
        // The limit itself belongs to the range, and 0.01 K more is already refused.
        EXPECT_EQ(f(fluid, T_max, &out), 0) << name;
        EXPECT_EQ(f(fluid, T_max + 0.01, &out), 1) << name;
    }
    // h_Tx, s_Tx and v_Tx take the line temperatures of the mean pressure, the dew one above T
    // (by 0.3 K here): at Tmax that lies beyond the lines.
    for (auto f : {p_Tx, h_Tx, s_Tx, v_Tx}) {
        double out = 0;
        EXPECT_EQ(f(fluid, T_max - 1.0, 0.5, &out), 0);
        EXPECT_EQ(f(fluid, T_max + 0.01, 0.5, &out), 1);
    }
    expect_rel(call(T_B_p, F::pB(T_max)), T_max, 1e-9, "T_B_p at Tmax");
    for (auto f : {T_B_p, T_D_p, ZUL_t_B}) {
        double out = 0;
        // One pressure serves both lines: the bubble temperature at pB(401 K) is 401 K and the dew
        // temperature at the same pressure is higher, so both lie beyond 400 K.
        EXPECT_EQ(f(fluid, F::pB(T_max + 1.0), &out), 1);
        EXPECT_TRUE(std::isnan(out));
    }
    for (auto f : {T_px, h_px, s_px, v_px}) {
        double out = 0;
        // At pD(399 K) the dew temperature is 399 K and the bubble temperature is lower, so both
        // line temperatures stay in range. At pD(401 K) the dew temperature alone is enough for a
        // refusal.
        EXPECT_EQ(f(fluid, F::pD(T_max - 1.0), 0.5, &out), 0);
        EXPECT_EQ(f(fluid, F::pD(T_max + 1.0), 0.5, &out), 1);
    }
    double v = 0;
    // The volume of 6e-4 and its pressure fit the liquid equation, so the refusal comes from the
    // bubble line that the solver needs, not from the state. The mirrored call below Tmin
    // succeeds.
    EXPECT_EQ(v_L_Tp(fluid, T_max + 1.0, F::pL(T_max + 1.0, 6e-4), &v), 1);
    expect_rel(call(p_C_T, T_max + 1.0), F::pC(T_max + 1.0), 1e-13, "p_C_T above Tmax");
}

// Below the record's Tmin (200 K, the first row of the table the lines were fitted to) the lines
// refuse as they do above Tmax, with the same status: every query by temperature, the line
// temperatures of a pressure below the lines' pressure there and the two-phase queries. At Tmin
// itself they answer, and so does the compressed liquid below it (its own range).
TEST(Exports, SaturationLinesRefuseBelowTheirFirstRow) {
    double T_min = 0, T_max = 0;
    ASSERT_EQ(Tmin(fluid, &T_min), 0);
    ASSERT_EQ(Tmax(fluid, &T_max), 0);
    ASSERT_EQ(T_min, 200.0);
    expect_rel(call(p_B_T, T_min), F::pB(T_min), 1e-13, "p_B_T at Tmin");
    expect_rel(call(p_D_T, T_min), F::pD(T_min), 1e-13, "p_D_T at Tmin");
    expect_rel(call(v_B_T, T_min), F::vB(T_min), 1e-14, "v_B_T at Tmin");
    expect_rel(call(h_D_T, T_min), F::hD(T_min), 1e-14, "h_D_T at Tmin");
    for (const auto& [name, f] : line_queries) {
        double out = 0;
        // The status above Tmax is measured first and then demanded below Tmin, so the test ties
        // the two refusals together for each query.
        const int16_t above = f(fluid, T_max + 1.0, &out);
        EXPECT_NE(above, 0) << name;
        // NaN is in the list because every ordered comparison with it is false: a check written as
        // "below Tmin or above Tmax" would let it through, and the query has to refuse it all the
        // same.
        for (const double T : {T_min - 0.01, T_min - 1.0, 150.0, nan_}) {
            out = 0;
            EXPECT_EQ(f(fluid, T, &out), above) << name << " at " << T;
        }
    }
    for (auto f : {p_Tx, h_Tx, s_Tx, v_Tx}) {
        double out = 0;
        EXPECT_EQ(f(fluid, T_min - 1.0, 0.5, &out), 1);
    }
    expect_rel(call(T_B_p, F::pB(T_min)), T_min, 1e-9, "T_B_p at Tmin");
    for (auto f : {T_B_p, T_D_p, ZUL_t_B}) {
        double out = 0;
        // The whole kelvin matters for T_D_p: the dew temperature at pB(199 K) is somewhat above
        // 199 K and must still fall below 200 K. A step of 0.01 K would not do for both lines.
        EXPECT_EQ(f(fluid, F::pB(T_min - 1.0), &out), 1);
        EXPECT_TRUE(std::isnan(out));
    }
    for (auto f : {T_px, h_px, s_px, v_px}) {
        double out = 0;
        EXPECT_EQ(f(fluid, F::pB(T_min - 1.0), 0.5, &out), 1);
    }
    double v = nan_;
    // At 195 K the bubble line no longer answers, but the liquid solver does and returns the
    // volume of 6e-4 from which the pressure was made.
    EXPECT_EQ(v_L_Tp(fluid, T_min - 5.0, F::pL(T_min - 5.0, 6e-4), &v), 0);
    EXPECT_NEAR(v, 6e-4, 1e-12);
}

TEST(Exports, VapourStatesOnTheIdealGas) {
    const double R = F::R();
    // For an ideal gas cv = cp - R, so the ratio of heat capacities follows from the constant c0
    // and does not depend on T or v.
    const double gamma = F::c0 / (F::c0 - R);
    for (double T : {250.0, 320.0, 390.0}) {
        for (double v : {0.02, 0.1, 1.0}) {
            // The pressure is made from T and v, so each inversion below has a known answer:
            // v_V_Tp has to return v and T_V_pv has to return T.
            const double p = R * T / v;
            expect_rel(call(p_V_Tv, T, v), p, 1e-14, "p_V_Tv");
            expect_rel(call(h_V_Tv, T, v), F::hV(T), 1e-14, "h_V_Tv");
            expect_rel(call(s_V_Tv, T, v), F::sV(T, v), 1e-12, "s_V_Tv");
            expect_rel(call(v_V_Tp, T, p), v, 1e-9, "v_V_Tp");
            expect_rel(call(T_V_pv, p, v), T, 1e-9, "T_V_pv");
            expect_rel(call(cp_V_Tv, T, v), F::c0, 1e-7, "cp_V_Tv");
            expect_rel(call(cv_V_Tv, T, v), F::c0 - R, 1e-7, "cv_V_Tv");
            // The volume derivative is a forward difference over dv/v = 0.0005.
            expect_rel(call(ka_V_Tv, T, v), gamma, 6e-4, "ka_V_Tv");
            // With p = R T / v, a forward difference over a relative step of 0.0005 gives a slope
            // too small by the factor 1 / 1.0005. Kappa is proportional to that slope and comes
            // out about 5e-4 low, within its 6e-4. The speed of sound goes with the square root,
            // so its error is half that, about 2.5e-4, within 3e-4.
            expect_rel(call(sn_V_Tv, T, v), std::sqrt(gamma * R * T), 3e-4, "sn_V_Tv");
        }
    }
    expect_rel(call(visc_V_Tv, 300.0, 0.1), 1e-6 + 1e-7 + 4e-8 * 300.0, 1e-13, "visc_V_Tv");
    expect_rel(call(cond_V_Tv, 300.0, 0.1), 1e-3 + 1e-3 + 4e-5 * 300.0, 1e-13, "cond_V_Tv");
    // Dew-line forms at the dew volume.
    expect_rel(call(cv_D_T, 300.0), F::c0 - R, 1e-7, "cv_D_T");
    expect_rel(call(ka_D_T, 300.0), gamma, 6e-4, "ka_D_T");
    expect_rel(call(sn_D_T, 300.0), std::sqrt(gamma * R * 300.0), 3e-4, "sn_D_T");
}

TEST(Exports, LiquidStatesOnTheLinearLiquid) {
    for (double T : {250.0, 300.0, 340.0}) {
        for (double p : {1.2e6, 2e6, 4e6}) {
            // The liquid equation p = A + B T - C v solved for v. Pressure and temperature are
            // chosen freely and the volume follows, so that the state meets the equation.
            const double v = (F::A + F::B * T - p) / F::C;
            const std::string at = " T=" + std::to_string(T) + " p=" + std::to_string(p);
            expect_rel(call(v_L_Tp, T, p), v, 1e-9, "v_L_Tp" + at);
            expect_rel(call(p_L_Tv, T, v), p, 1e-7, "p_L_Tv" + at);
            expect_rel(call(T_L_pv, p, v), T, 1e-9, "T_L_pv" + at);
            expect_rel(call(h_L_Tv, T, v), F::hL(T, v), 1e-12, "h_L_Tv" + at);
            expect_rel(call(s_L_Tv, T, v), F::sL(T, v), 1e-12, "s_L_Tv" + at);
            // At constant pressure the volume grows by B / C per kelvin, and D is the slope of the
            // enthalpy in v, which adds D * B / C to cl. At constant volume cv is cl less v times
            // the pressure slope B.
            const double cp = F::cl + F::D * F::B / F::C;
            const double cv = F::cl - v * F::B;
            expect_rel(call(cp_L_Tv, T, v), cp, 1e-5, "cp_L_Tv" + at);
            expect_rel(call(cv_L_Tv, T, v), cv, 1e-6, "cv_L_Tv" + at);
            // The isothermal slope of p in v is -C, and cp / cv turns it into the isentropic one.
            // Kappa is that slope times v / p, and the squared speed of sound is the slope times v
            // squared.
            expect_rel(call(ka_L_Tv, T, v), F::C * cp / cv * v / p, 1e-5, "ka_L_Tv" + at);
            expect_rel(call(sn_L_Tv, T, v), std::sqrt(F::C * v * v * cp / cv), 1e-5, "sn_L_Tv" + at);
        }
    }
    // Bubble-line forms at the bubble volume.
    const double T = 300.0, vb = F::vB(T);
    const double cv_l = F::cl - vb * F::B;
    expect_rel(call(cv_B_T, T), cv_l, 1e-6, "cv_B_T");
    // On the critical isochore (h_C = 3e5 + 100 T, cp_C = 2000 + 3 T, ln p_C = aC / T + bC):
    // cv = dh_C/dT - v_crit dp_C/dT; (dp/dv)_T from cp - cv = -T (dp/dT)_v^2 / (dp/dv)_T, then
    // w^2 = -v^2 cp/cv (dp/dv)_T and kappa = w^2 / (p v).
    {
        // Tc is a local test temperature of 380 K on the isochore, separate from the constant
        // F::Tc. The slope follows from ln p = aC / T + bC, whose derivative is -aC / T^2,
        // multiplied by p.
        const double Tc = 380.0, pC = F::pC(Tc), dp_dT = -F::aC / (Tc * Tc) * pC;
        const double cv = 100.0 - F::vc * dp_dT, cp = 2000.0 + 3.0 * Tc;
        const double dp_dv = -Tc * dp_dT * dp_dT / (cp - cv), w2 = -F::vc * F::vc * cp / cv * dp_dv;
        expect_rel(call(cv_C_T, Tc), cv, 1e-6, "cv_C_T");
        expect_rel(call(sn_C_T, Tc), std::sqrt(w2), 1e-6, "sn_C_T");
        expect_rel(call(ka_C_T, Tc), w2 / (pC * F::vc), 1e-6, "ka_C_T");
    }
    // Near the bubble pressure the bubble volume is returned as it is.
    expect_rel(call(v_L_Tp, T, F::pB(T) * (1 + 1e-5)), vb, 0.0, "v_L_Tp at the bubble line");
}

TEST(Exports, FlashInversionsGiveBackTheirState) {
    struct State {
        double T, v;
    };
    for (const State s : {State{250.0, 0.05}, State{320.0, 0.02}, State{390.0, 0.5}}) {
        // Pressure, enthalpy and entropy are computed from a known T and v, and each flash has to
        // find that pair again from two of the three.
        const double p = F::R() * s.T / s.v, h = F::hV(s.T), en = F::sV(s.T, s.v);
        double T = 0, v = 0;
        ASSERT_EQ(Tv_V_hp(fluid, h, p, &T, &v), 0);
        expect_rel(T, s.T, 1e-9, "Tv_V_hp T");
        expect_rel(v, s.v, 1e-9, "Tv_V_hp v");
        ASSERT_EQ(Tv_V_ps(fluid, p, en, &T, &v), 0);
        expect_rel(T, s.T, 1e-9, "Tv_V_ps T");
        expect_rel(v, s.v, 1e-9, "Tv_V_ps v");
        ASSERT_EQ(Tv_V_hs(fluid, h, en, &T, &v), 0);
        // The vapour enthalpy of this fluid depends on T alone, so h fixes T and s then fixes v.
        // An error in T carries over into v.
        expect_rel(T, s.T, 1e-8, "Tv_V_hs T");
        expect_rel(v, s.v, 1e-8, "Tv_V_hs v");
    }
    // Compressed liquid: above the bubble pressure of its temperature.
    for (const State s : {State{260.0, 1e6}, State{300.0, 1.5e6}, State{330.0, 2.5e6}}) {
        // In this list the second member holds the pressure, not the volume. The real volume is
        // worked out from it on the next line.
        const double p = s.v;
        const State liquid{s.T, (F::A + F::B * s.T - p) / F::C};
        const double h = F::hL(liquid.T, liquid.v), en = F::sL(liquid.T, liquid.v);
        // Guards the test data: at or below the bubble pressure the state would not be compressed
        // liquid and the flashes would be asked for something else.
        ASSERT_GT(p, F::pB(s.T));
        double T = 0, v = 0;
        ASSERT_EQ(Tv_L_hp(fluid, h, p, &T, &v), 0);
        expect_rel(T, liquid.T, 1e-8, "Tv_L_hp T");
        expect_rel(v, liquid.v, 1e-8, "Tv_L_hp v");
        ASSERT_EQ(Tv_L_ps(fluid, p, en, &T, &v), 0);
        expect_rel(T, liquid.T, 1e-8, "Tv_L_ps T");
        expect_rel(v, liquid.v, 1e-8, "Tv_L_ps v");
        ASSERT_EQ(Tv_L_hs(fluid, h, en, &T, &v), 0);
        expect_rel(T, liquid.T, 1e-8, "Tv_L_hs T");
        expect_rel(v, liquid.v, 1e-8, "Tv_L_hs v");
    }
}

TEST(Exports, TwoPhaseInterpolation) {
    const double p = 8e5, TB = F::TB(p), TD = F::TD(p);
    for (double x : {0.0, 0.25, 1.0}) {
        // At a given pressure both line temperatures are fixed, and every property is mixed
        // linearly in x between its bubble and dew values. At x = 0.25 the result is three parts
        // bubble to one part dew.
        expect_rel(call(T_px, p, x), TB + x * (TD - TB), 1e-9, "T_px");
        expect_rel(call(h_px, p, x), F::hB(TB) + x * (F::hD(TD) - F::hB(TB)), 1e-9, "h_px");
        expect_rel(call(s_px, p, x), F::sB(TB) + x * (F::sD(TD) - F::sB(TB)), 1e-9, "s_px");
        expect_rel(call(v_px, p, x), F::vB(TB) + x * (F::vD(TD) - F::vB(TB)), 1e-9, "v_px");
        // The T-x forms go through the pressure first: it is mixed between the two line pressures
        // at T, and the line temperatures are then taken at that mixed pressure. At x = 0 this
        // gives pB(T), so tb is T itself.
        const double T = 300.0, pT = F::pB(T) + x * (F::pD(T) - F::pB(T));
        expect_rel(call(p_Tx, T, x), pT, 1e-13, "p_Tx");
        const double tb = F::TB(pT), td = F::TD(pT);
        expect_rel(call(h_Tx, T, x), F::hB(tb) + x * (F::hD(td) - F::hB(tb)), 1e-9, "h_Tx");
        expect_rel(call(s_Tx, T, x), F::sB(tb) + x * (F::sD(td) - F::sB(tb)), 1e-9, "s_Tx");
        expect_rel(call(v_Tx, T, x), F::vB(tb) + x * (F::vD(td) - F::vB(tb)), 1e-9, "v_Tx");
    }
    // Outside 0..1: the edge value with status 1, or no value for the T-x forms.
    expect_rel(call(p_Tx, 300.0, -0.1, 1), F::pB(300.0), 1e-13, "p_Tx below 0");
    expect_rel(call(p_Tx, 300.0, 1.2, 1), F::pD(300.0), 1e-13, "p_Tx above 1");
    // A marker value: after the refused call it must still be there, which shows that h_Tx leaves
    // the result alone, unlike p_Tx, which writes the edge value.
    double out = 42.0;
    EXPECT_EQ(h_Tx(fluid, 300.0, 1.2, &out), 1);
    EXPECT_EQ(out, 42.0);
}

TEST(Exports, StatusCodes) {
    double out = 42.0, T = 1, v = 1;
    // Null result pointers.
    EXPECT_EQ(p_B_T(fluid, 300.0, nullptr), 1);
    EXPECT_EQ(T_crit(fluid, nullptr), 1);
    EXPECT_EQ(Tv_V_hp(fluid, 4e5, 1e5, &T, nullptr), 1);
    EXPECT_EQ(fluid_equation_type(fluid, 0, 2, nullptr), 1);
    EXPECT_EQ(ZUL_cp(fluid, 300.0, 1e5, nullptr), 1);
    // Unknown fluid, null name, names outside the fluid folder.
    EXPECT_EQ(p_B_T("NOSUCHFLUID", 300.0, &out), 1);
    EXPECT_EQ(p_V_Tv(nullptr, 300.0, 0.1, &out), 1);
    EXPECT_EQ(T_crit("../IDEALR", &out), 1);
    // None of the three refused calls above may touch the result, so the 42 from the start has to
    // survive them.
    EXPECT_EQ(out, 42.0);
    // The text functions return a length, so failure is the negative value -1 instead of status 1.
    EXPECT_EQ(fluid_file_author("NOSUCHFLUID", nullptr), -1);
    // A refused null path leaves the earlier folder in force, as the later successful queries of
    // this test depend on it.
    EXPECT_EQ(set_fluid_path(nullptr), 1);
    // No root and no convergence.
    EXPECT_EQ(v_L_Tp(fluid, 300.0, 1e10, &out), 3);
    EXPECT_TRUE(std::isnan(out));
    // The entropy belongs to a volume of 1e-5, fifty times below the fluid's vmin of 5e-4. The
    // solver gives up with status 4 and sets both results to NaN.
    EXPECT_EQ(Tv_V_hs(fluid, F::hV(300.0), F::sV(300.0, 1e-5), &T, &v), 4);
    EXPECT_TRUE(std::isnan(T) && std::isnan(v));
    // Non-finite inputs: the Newton line solver runs out, the vapour solvers refuse at once.
    EXPECT_EQ(T_B_p(fluid, nan_, &out), 1);
    EXPECT_TRUE(std::isnan(out));
    // T_B_p has just written NaN, so the marker is set again. The vapour solvers that follow must
    // leave it unchanged.
    out = 42.0;
    EXPECT_EQ(v_V_Tp(fluid, nan_, 1e5, &out), 1);
    EXPECT_EQ(T_V_pv(fluid, 1e5, nan_, &out), 1);
    EXPECT_EQ(Tv_V_hp(fluid, nan_, 1e5, &T, &v), 1);
    EXPECT_EQ(out, 42.0);
    // A fluid without equation of state answers its other queries.
    EXPECT_EQ(cv_C_T("NOEOS", 380.0, &out), 1);
    EXPECT_EQ(p_V_Tv("NOEOS", 300.0, 0.1, &out), 1);
    EXPECT_EQ(Tv_L_hs("NOEOS", 2.8e5, 1210.0, &T, &v), 1);
    // The bubble pressure comes from its own line equation and needs no equation of state, so the
    // same record still answers here.
    EXPECT_EQ(p_B_T("NOEOS", 300.0, &out), 0);
    // A negative squared speed of sound (pressure rising with volume).
    EXPECT_EQ(sn_V_Tv(fluid, 300.0, -0.1, &out), 1);
    // Letter case of the fluid name does not matter.
    double a = 0, b = 0;
    EXPECT_EQ(p_B_T("idealr", 300.0, &a), 0);
    EXPECT_EQ(p_B_T("IdealR", 300.0, &b), 0);
    EXPECT_EQ(a, b);
}

TEST(Exports, ConstantsTextsAndEquationTypes) {
    double out = 0;
    EXPECT_EQ(T_crit(fluid, &out), 0);
    // Compared exactly, because the constants are handed over from the record without any
    // calculation.
    EXPECT_EQ(out, F::Tc);
    EXPECT_EQ(v_crit(fluid, &out), 0);
    EXPECT_EQ(out, F::vc);
    EXPECT_EQ(m_mass(fluid, &out), 0);
    EXPECT_EQ(out, F::M);
    EXPECT_EQ(Tmin_liq(fluid, &out), 0);
    EXPECT_EQ(out, 200.0);
    EXPECT_EQ(Tmin_dew(fluid, &out), 0);
    EXPECT_EQ(out, 220.0);
    EXPECT_EQ(vmin(fluid, &out), 0);
    EXPECT_EQ(out, 5e-4);

    char buffer[1000];
    EXPECT_EQ(library_version(buffer), 8);
    EXPECT_STREQ(buffer, "4.1.1.0");
    // A null buffer only asks for the length. The fixed prefix checked below has 18 characters, 19
    // with the terminator, so more than 19 means that some text follows it.
    EXPECT_GT(library_info(nullptr), 19);
    library_info(buffer);
    EXPECT_EQ(std::string(buffer).rfind("TAVRIN v4.1.1.0 - ", 0), 0u);
    char* ref = buffer;
    EXPECT_EQ(ZUL_RefVersion(&ref), 0);
    EXPECT_EQ(ZUL_Revision(&ref), 0);
    EXPECT_EQ(fluid_file_author(fluid, nullptr), static_cast<int16_t>(std::strlen("test author") + 1));
    EXPECT_EQ(fluid_file_description(fluid, buffer), 20);
    EXPECT_STREQ(buffer, "analytic test fluid");
    // Longer than the 1000 bytes that may be written and filled with 'z', so any write past the
    // limit shows.
    std::string big(1200, 'z');
    // The 1500 characters are cut to 999 plus the terminator at index 999. The byte at index 1000
    // has to keep its 'z'.
    EXPECT_EQ(fluid_file_author("LONGTEXT", big.data()), 1000);
    EXPECT_EQ(big.find('\0'), 999u);
    EXPECT_EQ(big[1000], 'z');

    int32_t type = -1;
    EXPECT_EQ(fluid_equation_type(fluid, 0, 3, &type), 0);  // v_Tv_V is the pressure equation
    EXPECT_EQ(type, 2);
    EXPECT_EQ(fluid_equation_type(fluid, 0, 4, &type), 0);  // h_Tv_V falls back to it
    EXPECT_EQ(type, 2);
    EXPECT_EQ(fluid_equation_type(fluid, 3, 2, &type), 0);
    EXPECT_EQ(type, 0);
    // The type was 0 before this call, so the 4 shows that a refused query still writes its
    // result.
    EXPECT_EQ(fluid_equation_type(fluid, 5, 2, &type), 1);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(fluid_equation_type(fluid, 1, 11, &type), 1);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(fluid_equation_type(fluid, 2, 0, &type), 1);
}

namespace {
// Two NaN results count as equal, which plain == would deny. There is no tolerance, because a
// forwarder runs the same calculation as its target.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
}  // namespace

TEST(Exports, LegacyFunctionsForwardToTheirTargets) {
    using Line = int16_t (*)(const char*, double, double*);
    using State = int16_t (*)(const char*, double, double, double*);
    using Constant = int16_t (*)(const char*, double*);
    const std::pair<Line, Line> lines[] = {
        {ZUL_p_B, p_B_T},   {ZUL_p_D, p_D_T},       {ZUL_h_L, h_B_T},          {ZUL_s_L, s_B_T},
        {ZUL_cp_L, cp_B_T}, {ZUL_V_L, v_B_T},       {ZUL_Visc_L, visc_B_T},    {ZUL_lambda_L, cond_B_T},
        {ZUL_sigma_L, surf_B_T}};
    for (const auto& [legacy, target] : lines) {
        double a = 0, b = 0;
        // Status is compared with status, not with 0: the forwarder has to pass on whatever its
        // target reports.
        EXPECT_EQ(legacy(fluid, 300.0, &a), target(fluid, 300.0, &b));
        EXPECT_TRUE(same(a, b));
    }
    const std::pair<Line, Line> inversions[] = {{ZUL_t_B, T_B_p}, {ZUL_t_D, T_D_p}};
    for (const auto& [legacy, target] : inversions) {
        double a = 0, b = 0;
        EXPECT_EQ(legacy(fluid, 6e5, &a), target(fluid, 6e5, &b));
        EXPECT_TRUE(same(a, b));
    }
    // The pressure is derived from T and v, so the volume forms and the pressure forms below are
    // tried at one and the same state.
    const double T = 310.0, v = 0.04, p = F::R() * T / v;
    const std::pair<State, State> states[] = {
        {ZUL_Kappa_v, ka_V_Tv}, {ZUL_VS_V_v, sn_V_Tv}, {ZUL_Visc_V_v, visc_V_Tv}, {ZUL_cp_v, cp_V_Tv},
        {ZUL_cv_v, cv_V_Tv},    {ZUL_lambda_V_v, cond_V_Tv}, {ZUL_h_V_v, h_V_Tv}, {ZUL_p_V_v, p_V_Tv},
        {ZUL_s_V_v, s_V_Tv}};
    for (const auto& [legacy, target] : states) {
        double a = 0, b = 0;
        EXPECT_EQ(legacy(fluid, T, v, &a), target(fluid, T, v, &b));
        EXPECT_TRUE(same(a, b));
    }
    double a = 0, b = 0;
    EXPECT_EQ(ZUL_V_V(fluid, T, p, &a), v_V_Tp(fluid, T, p, &b));
    EXPECT_TRUE(same(a, b));
    EXPECT_EQ(ZUL_T_V_v(fluid, p, v, &a), T_V_pv(fluid, p, v, &b));
    EXPECT_TRUE(same(a, b));
    const std::pair<Constant, Constant> constants[] = {
        {ZUL_pc, p_crit}, {ZUL_tc, T_crit}, {ZUL_vc, v_crit}, {ZUL_Molmas, m_mass}};
    for (const auto& [legacy, target] : constants) {
        EXPECT_EQ(legacy(fluid, &a), target(fluid, &b));
        EXPECT_TRUE(same(a, b));
    }
    // Vapour properties from temperature and pressure.
    double vv = 0;
    // The targets get this solved volume and not the 0.04 from above. The solver may differ from
    // it in the last digits, and the exact comparison would then fail.
    ASSERT_EQ(v_V_Tp(fluid, T, p, &vv), 0);
    const std::pair<State, State> at_Tp[] = {
        {ZUL_h_V, h_V_Tv}, {ZUL_s_V, s_V_Tv}, {ZUL_cp, cp_V_Tv}, {ZUL_cv, cv_V_Tv}, {ZUL_Kappa, ka_V_Tv},
        {ZUL_VS, sn_V_Tv}, {ZUL_Visc_V, visc_V_Tv}, {ZUL_lambda_V, cond_V_Tv}};
    for (const auto& [legacy, target] : at_Tp) {
        EXPECT_EQ(legacy(fluid, T, p, &a), target(fluid, T, vv, &b));
        EXPECT_TRUE(same(a, b));
    }
    // Flashes with their argument orders.
    const double h = F::hV(T), s = F::sV(T, v);
    double T1 = 0, v1 = 0, T2 = 0, v2 = 0;
    // The legacy name takes p before h and its target takes h before p, so the arguments are
    // swapped here on purpose. For p and s both use the same order.
    EXPECT_EQ(ZUL_Tvph(fluid, p, h, &T1, &v1), Tv_V_hp(fluid, h, p, &T2, &v2));
    EXPECT_TRUE(same(T1, T2) && same(v1, v2));
    EXPECT_EQ(ZUL_Tvps(fluid, p, s, &T1, &v1), Tv_V_ps(fluid, p, s, &T2, &v2));
    EXPECT_TRUE(same(T1, T2) && same(v1, v2));
    // This form hands back only the temperature of the flash, so the volume from the target has no
    // counterpart to compare.
    EXPECT_EQ(ZUL_F_Entha(fluid, p, h, &T1), 0);
    Tv_V_hp(fluid, h, p, &T2, &v2);
    EXPECT_TRUE(same(T1, T2));
    EXPECT_EQ(ZUL_F_Entro(fluid, p, s, &T1), 0);
    Tv_V_ps(fluid, p, s, &T2, &v2);
    EXPECT_TRUE(same(T1, T2));
    // Mixture stubs and the folder setting.
    EXPECT_EQ(ZUL_Get_Mixture(1, 2), 1);
    EXPECT_EQ(ZUL_tfreez(0, 0), 1);
    EXPECT_EQ(ZUL_Mixture(1, 2, 3), 1);
    // The same folder is set again, since the setting is shared by the whole process and other
    // tests need their fluids.
    EXPECT_EQ(ZUL_Set_Fluids(environment_folder().c_str()), 0);
    EXPECT_EQ(ZUL_Set_Fluids(nullptr), 1);
    // Shows that the null path refused above did not disturb the folder: the fluid is still found.
    EXPECT_EQ(p_B_T(fluid, 300.0, &a), 0);
}
