// The component as the engines reach it: both classes created by name from the built library and
// its data file in the program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <thread>
#include <vector>

#include "VortaxTestSupport.h"
#include "com/array.h"
#include "engine_common/ST_mERROR.h"

using namespace vortax_test;

namespace {

struct Column {
  const char* name;
  vb::Long code;
  vb::Integer state;
  double scale;  // source unit to component unit
};
const Column kSatColumns[] = {
    {"rho_liq_kg_m3", 2, 0, 1},  {"rho_vap_kg_m3", 3, 1, 1},  {"k_liq_W_mK", 4, 0, 1},   {"k_vap_W_mK", 5, 1, 1},
    {"cp_liq_J_kgK", 6, 0, 1},   {"cp_vap_J_kgK", 7, 1, 1},   {"mu_liq_Pa_s", 8, 0, 1000}, {"mu_vap_Pa_s", 9, 1, 1000},
    {"sigma_N_m", 11, 0, 1},     {"h_liq_J_kg", 12, 0, 1},    {"h_vap_J_kg", 13, 1, 1},
};

void ExpectRel(double expected, double actual, double rel, const std::string& what) {
  EXPECT_NEAR(actual, expected, rel * std::fabs(expected) + 1e-12) << what;
}

std::vector<vortax::FluidCodeEntry> Fluids(vortax::FluidKind kind) {
  std::vector<vortax::FluidCodeEntry> out;
  for (auto& e : vortax::ReadFluidCodes(SourceDir() / "fluid_codes.csv"))
    if (e.kind == kind && !e.source.empty()) out.push_back(e);
  return out;
}

}  // namespace

// Every refrigerant of the code table: the bubble and dew lines at their grid points (but for the
// states the table filled in, which are not on the line).
TEST(VortaxGrid, SaturatedLinesOfEveryRefrigerant) {
  Component c;
  for (const auto& e : Fluids(vortax::FluidKind::Refrigerant)) {
    SCOPED_TRACE(e.name);
    c.Select(2, e.code);
    const auto t = Source(e.source);
    for (size_t i = 0; i < t.rows.size(); ++i) {
      const float T = static_cast<float>(t.Number(i, t.Column("T_C")));
      // A filled-in state's pressure is not on its line either (R407F's bubble pressures bend at both
      // ends of its gap): the component takes it from the computed states around.
      if (!FilledIn(t, i, false)) ExpectRel(t.Number(i, t.Column("P_bubble_Pa")), c.GetInt(0, T, NA, 0), 1e-7, "P bubble");
      if (!FilledIn(t, i, true)) ExpectRel(t.Number(i, t.Column("P_dew_Pa")), c.GetInt(0, T, NA, 1), 1e-7, "P dew");
      for (const Column& col : kSatColumns) {
        if (FilledColumn(col.name) && FilledIn(t, i, col.state == 1)) continue;  // not on the line
        ExpectRel(t.Number(i, t.Column(col.name)) * col.scale, c.GetInt(col.code, T, NA, col.state), 1e-7, col.name);
      }
    }
  }
}

// The latent heat hD - hB of every refrigerant at its temperature, from the data file: at every
// computed row of the table and between the rows (four points an interval, none a state the
// component added) within 0.05 % of the table's own interpolation, L^3 and the mean enthalpy through
// the six computed rows nearest (smooth up to the critical point, which L itself is not: between
// the last rows the enthalpies' own monotone cubics missed by up to 0.36 %). The filled-in states
// are answered on the line: within 0.05 % of it, where the table's values lie up to 0.25 % off.
TEST(VortaxGrid, LatentHeatAtTheRowsAndBetweenThemUpToTheTablesEnd) {
  Component c;
  for (const auto& e : Fluids(vortax::FluidKind::Refrigerant)) {
    SCOPED_TRACE(e.name);
    c.Select(2, e.code);
    const auto t = Source(e.source);
    std::vector<double> T, L;
    for (size_t i = 0; i < t.rows.size(); ++i) {
      if (FilledIn(t, i, false) || FilledIn(t, i, true)) continue;
      const double hl = t.Number(i, t.Column("h_liq_J_kg")), hv = t.Number(i, t.Column("h_vap_J_kg"));
      T.push_back(t.Number(i, t.Column("T_C")));
      L.push_back(hv - hl);
    }
    auto reference = [&](double x) {
      std::vector<size_t> near(T.size());
      for (size_t k = 0; k < near.size(); ++k) near[k] = k;
      std::sort(near.begin(), near.end(),
                [&](size_t a, size_t b) { return std::fabs(T[a] - x) < std::fabs(T[b] - x); });
      near.resize(6);
      double cube = 0;
      for (size_t a : near) {
        double w = 1;
        for (size_t b : near)
          if (b != a) w *= (x - T[b]) / (T[a] - T[b]);
        cube += w * L[a] * L[a] * L[a];
      }
      return std::cbrt(cube);
    };
    auto latent = [&](double x) {
      return c.Get(13, static_cast<float>(x), NA, 1) - c.Get(12, static_cast<float>(x), NA, 0);
    };
    double worst = 0, at = 0;
    auto check = [&](double x, double expected) {
      const double err = std::fabs(latent(x) / expected - 1);
      if (err > worst) worst = err, at = x;
    };
    for (size_t i = 0; i < t.rows.size(); ++i) {
      const double x = t.Number(i, t.Column("T_C"));
      const bool filled = FilledIn(t, i, false) || FilledIn(t, i, true);
      check(x, filled ? reference(x) : t.Number(i, t.Column("h_vap_J_kg")) - t.Number(i, t.Column("h_liq_J_kg")));
      if (i + 1 == t.rows.size()) break;
      const double next = t.Number(i + 1, t.Column("T_C"));
      // Singles: the temperature the component sees, exactly a Single.
      for (double f : {0.1, 0.35, 0.65, 0.9}) {
        const double y = static_cast<float>(x + f * (next - x));
        check(y, reference(y));
      }
    }
    EXPECT_LT(worst, 5e-4) << "at " << at << " degC";
  }
}

// The superheated grid, asked as the engines ask it: vapour at (T, p), p as a Single.
TEST(VortaxGrid, SuperheatedGridOfEveryRefrigerant) {
  const Column kVap[] = {{"rho_kg_m3", 3, 1, 1}, {"h_J_kg", 13, 1, 1}, {"cp_J_kgK", 7, 1, 1},
                         {"mu_Pa_s", 9, 1, 1000}, {"k_W_mK", 5, 1, 1}};
  Component c;
  for (const auto& e : Fluids(vortax::FluidKind::Refrigerant)) {
    SCOPED_TRACE(e.name);
    c.Select(2, e.code);
    std::string stem = e.source;
    stem.replace(0, 12, "superheated_");
    const auto t = Source(stem);
    for (size_t i = 0; i < t.rows.size(); ++i) {
      const float T = static_cast<float>(t.Number(i, t.Column("T_C")));
      const float P = static_cast<float>(t.Number(i, t.Column("P_Pa")));
      // At no superheat the state is the dew point, whose values come from the saturated table (for
      // blends with mixed transport properties the two tables differ there by up to 0.02 %).
      const bool dewPoint = t.Number(i, t.Column("superheat_K")) == 0;
      for (const Column& col : kVap) {
        const double expected = dewPoint ? c.GetInt(col.code, T, NA, 1) : t.Number(i, t.Column(col.name)) * col.scale;
        ExpectRel(expected, c.GetInt(col.code, T, P, 1), 2e-6, col.name);
      }
    }
  }
}

// A vapour at its dew temperature, asked at the dew pressure as a Single, comes back from the line a
// trace above it: within the temperatures' tolerance it is the saturated vapour, also at the dew
// temperatures below the superheated table's first (every refrigerant's first row lies above its
// saturated table's first), while a superheat the table has not there is refused.
TEST(VortaxGrid, AVapourATraceAboveItsDewLineIsSaturated) {
  Component c;
  for (const auto& e : Fluids(vortax::FluidKind::Refrigerant)) {
    SCOPED_TRACE(e.name);
    c.Select(1, e.code);
    const auto sat = Source(e.source);
    const float tLow = static_cast<float>(sat.Number(0, sat.Column("T_C")));
    const float p = static_cast<float>(c.GetInt(0, tLow, NA, 1, 1));
    const double td = c.GetInt(1, NA, p, 1, 1);
    for (const float t : {tLow, std::nextafter(static_cast<float>(td), 1e9f), static_cast<float>(td + 5e-5)}) {
      for (const vb::Long code : {3, 5, 7, 9, 13}) {
        double v = 0;
        ASSERT_EQ(ErrorOf([&] { v = c.Get(code, t, p, 1, 1); }), 0) << "code " << code << " at " << t;
        ExpectRel(c.GetInt(code, NA, p, 1, 1), v, 1e-12, "the dew point's value");
      }
    }
    EXPECT_EQ(ErrorOf([&] { c.Get(13, tLow + 1, p, 1, 1); }), ComponentError(st::kPhysPropInvalidProperty))
        << "1 K of superheat below the superheated table";
  }
}

// Every secondary fluid at every concentration and temperature of its table, with its freezing
// temperature (asked at the temperature 0 the engines pass).
TEST(VortaxGrid, SecondaryFluidsAtEveryConcentration) {
  Component c;
  for (const auto& e : Fluids(vortax::FluidKind::Secondary)) {
    SCOPED_TRACE(e.name);
    const auto colon = e.source.find(':');
    const auto t = Source(e.source.substr(0, colon));
    const int cConc = t.Column("conc_pct"), cFluid = t.Column("fluid");
    for (size_t i = 0; i < t.rows.size(); ++i) {
      if (cFluid >= 0 && t.rows[i][static_cast<size_t>(cFluid)] != e.source.substr(colon + 1)) continue;
      const float conc = cConc >= 0 ? static_cast<float>(t.Number(i, cConc)) : 0.0f;
      c.Select(1, e.code, conc);
      const float T = static_cast<float>(t.Number(i, t.Column("T_C")));
      ExpectRel(t.Number(i, t.Column("rho_kg_m3")), c.GetInt(2, T, NA, 0, 1), 1e-7, "rho");
      ExpectRel(t.Number(i, t.Column("k_W_mK")), c.GetInt(4, T, NA, 0, 1), 1e-7, "k");
      ExpectRel(t.Number(i, t.Column("cp_J_kgK")), c.GetInt(6, T, NA, 0, 1), 1e-7, "cp");
      ExpectRel(t.Number(i, t.Column("mu_Pa_s")) * 1000, c.GetInt(8, T, NA, 0, 1), 1e-7, "mu");
      EXPECT_NEAR(c.GetInt(20, 0, NA, 0, 1), t.Number(i, t.Column("freezing_C")), 1e-9);
    }
  }
}

// For a zeotropic blend the glide at a pressure is its dew minus its bubble temperature there, and
// the bubble temperature reproduces the bubble line of the table.
TEST(VortaxSaturation, GlideOfABlendIsDewMinusBubbleAtOnePressure) {
  Component c;
  c.Select(2, 1004);  // R407C
  const auto t = Source("refrigerant_R407C");
  for (size_t i = 0; i < t.rows.size(); i += 7) {
    const float T = static_cast<float>(t.Number(i, t.Column("T_C")));
    const float Pbub = static_cast<float>(t.Number(i, t.Column("P_bubble_Pa")));
    const float Pdew = static_cast<float>(t.Number(i, t.Column("P_dew_Pa")));
    EXPECT_NEAR(c.GetInt(1, NA, Pbub, 0), T, 1e-4);
    EXPECT_NEAR(c.GetInt(1, NA, Pdew, 1), T, 1e-4);
    const double tdew = c.GetInt(1, NA, Pbub, 1), tbub = c.GetInt(1, NA, Pbub, 0);
    const double glide = c.Get(19, NA, Pbub, NA);
    EXPECT_NEAR(glide, tdew - tbub, 1e-9);
    EXPECT_GT(glide, 0.0);
    if (T <= 50) {  // R407C glides by 4 to 7 K, less towards its critical point
      EXPECT_GT(glide, 4.0);
      EXPECT_LT(glide, 7.5);
    }
    // A quality in between lies between the two, in order.
    const double tmid = c.Get(1, NA, Pbub, 0.5f);
    EXPECT_GT(tmid, tbub);
    EXPECT_LT(tmid, tdew);
    EXPECT_NEAR(c.Get(0, static_cast<float>(tmid), NA, 0.5f), Pbub, 1e-6 * Pbub);
  }
  c.Select(2, 81);  // R134a is pure: no glide
  EXPECT_EQ(c.Get(19, NA, 5e5f, NA), 0.0);
}

// SatTemperature(SatPressure(T)) gives T back, on grid points and between them, on both lines.
TEST(VortaxSaturation, TemperatureFromPressureInvertsPressureFromTemperature) {
  Component c;
  // R455A (5145), a blend of the mixture model, has its saturation line up to its table's last
  // state (72 degC, 12.9 K below its pseudo-critical point) and no further; the others up to 5 K
  // below their critical point.
  for (vb::Long code : {81, 48, 5138, 1004, 5145}) {
    c.Select(2, code);
    const double tmin = -60 + 0.1, tmax = std::min(c.Get(18, NA, NA, NA) - 5, code == 5145 ? 72.0 : 1e9);
    for (double T = tmin < -56 && code == 5138 ? -56 : tmin; T < tmax; T += 0.37) {
      for (vb::Integer state : {0, 1}) {
        const double P = c.GetInt(0, static_cast<float>(T), NA, state);
        const double back = com::Call(c.obj.calculator, "GetPhysProp", vb::Long(1), NA, static_cast<float>(P),
                                      state, vb::Integer(2), c.err)
                                .ToDouble();
        EXPECT_NEAR(back, static_cast<float>(T), 1e-3) << code << " at " << T;
      }
    }
  }
}

// The forms of call the property sets use: subcooled liquid, superheated vapour, two-phase states,
// latent heat and constants, with the physics they must show.
TEST(VortaxCallForms, PropertySetCallsGiveConsistentPhysics) {
  Component c;
  c.Select(2, 81);  // R134a
  const float T = 40, P = static_cast<float>(c.GetInt(0, T, NA, 1));
  const double hl = c.GetInt(12, NA, P, 0), hv = c.GetInt(13, NA, P, 1);
  EXPECT_NEAR(c.Get(10, T, NA, NA), hv - hl, 1e-6 * hv);          // latent heat at T
  EXPECT_NEAR(hv - hl, 163000, 3000);                               // R134a at 40 degC: about 163 kJ/kg
  EXPECT_EQ(c.GetInt(12, 30, P, 0), c.GetInt(12, 30, NA, 0));      // subcooled = saturated at its T
  EXPECT_EQ(c.GetInt(12, 45, P, 0), hl);                            // never above its bubble point
  // Superheated vapour: enthalpy rises with temperature, density falls; 0 K superheat is the dew point.
  EXPECT_EQ(c.GetInt(13, T, P, 1), hv);
  double hPrev = hv, rhoPrev = c.GetInt(3, NA, P, 1);
  for (float sh : {0.5f, 3.3f, 12.0f, 47.5f, 99.0f}) {
    const double h = c.GetInt(13, T + sh, P, 1), rho = c.GetInt(3, T + sh, P, 1);
    EXPECT_GT(h, hPrev);
    EXPECT_LT(rho, rhoPrev);
    EXPECT_GT(c.GetInt(7, T + sh, P, 1), 0);
    hPrev = h;
    rhoPrev = rho;
  }
  // Specific heat of the vapour over the first kelvins matches the enthalpy rise.
  const double dh = c.GetInt(13, T + 2, P, 1) - c.GetInt(13, T + 1, P, 1);
  EXPECT_NEAR(dh, 0.5 * (c.GetInt(7, T + 2, P, 1) + c.GetInt(7, T + 1, P, 1)), 0.02 * dh);
  // Two-phase states: the mixing rule of the evaporating set reproduces the quality.
  const float x = 0.3f;
  const double hx = (1 - x) * c.Get(12, NA, P, x) + x * c.Get(13, NA, P, x);
  EXPECT_NEAR((hx - hl) / (hv - hl), x, 1e-6);
  EXPECT_NEAR(c.Get(1, NA, P, x), T, 1e-3);
  // Constants, in kg/kmol, Pa and degC.
  EXPECT_NEAR(c.Get(16, NA, NA, NA), 102.032, 1e-3);
  EXPECT_NEAR(c.Get(17, NA, NA, NA), 4059276, 1);
  EXPECT_NEAR(c.Get(18, NA, NA, NA), 101.062, 1e-3);
  EXPECT_NEAR(c.Get(20, NA, NA, NA), -103.3, 1e-9);
  // Viscosity in mPa s: the liquid near 0.16 mPa s at 40 degC.
  EXPECT_NEAR(c.GetInt(8, T, NA, 0), 0.16, 0.03);
}

// Get2phData fills values(i) with property codes(i) at the two-phase state, as single calls give it.
TEST(VortaxCallForms, TwoPhaseDataMatchesSingleCalls) {
  Component c;
  c.Select(2, 5145);  // R455A, a blend with a large glide
  const float P = static_cast<float>(c.GetInt(0, -5, NA, 1));
  double t = c.Get(1, NA, P, 0.2f), p = P, x = 0.2;
  com::Array<vb::Long> codes = com::Array<vb::Long>::Of(0, {2, 8, 4, 6, 11, 3, 9, 5, 7});
  com::Array<double> values(0, 8);
  vb::Integer side = 2;
  com::Call(c.obj.calculator, "Get2phData", t, p, x, side, codes, values);
  for (int32_t i = 0; i <= 8; ++i)
    EXPECT_DOUBLE_EQ(values(i), c.Get(codes(i), static_cast<float>(t), P, 0.2f)) << "code " << codes(i);
  EXPECT_GT(values(0), 10 * values(5));  // liquid far denser than vapour
}

TEST(VortaxCallForms, AboveTheCriticalPressureTheSaturationLineEndsAtTheCriticalTemperature) {
  Component c;
  c.Select(2, 80);  // R410A, a maximum pressure of 50 bar lies above its critical pressure
  const double tc = c.Get(18, NA, NA, NA);
  EXPECT_EQ(c.GetInt(1, NA, 5.0e6f, 1), tc);
  const double pTop = c.GetInt(0, 70, NA, 1);
  const double tClose = c.GetInt(1, NA, static_cast<float>(0.5 * (pTop + c.Get(17, NA, NA, NA))), 1);
  EXPECT_GT(tClose, 70);
  EXPECT_LT(tClose, tc);
  // ...but no property is made up beyond the table.
  EXPECT_EQ(ErrorOf([&] { c.GetInt(2, NA, 4.8e6f, 0); }), ComponentError(1020));
}

// A blend of the mixture model through the engines' call form: R448A's table ends at 72 degC, its
// pseudo-critical point lies at 84.1 degC and 45.95 bar. Its bubble and dew pressures above 72 degC
// are refused (error 1020) as its densities are, and so are the saturation temperatures of a
// pressure of 46 bar, beyond the table; the highest saturation temperature (property 21) is 72 degC,
// the highest the component rates.
TEST(VortaxCallForms, APseudoCriticalBlendEndsItsSaturationLineWithItsTable) {
  Component c;
  c.Select(2, 5131);  // R448A
  for (vb::Integer state : {0, 1}) {
    EXPECT_GT(c.GetInt(0, 72, NA, state), 3.5e6f);
    for (float t : {72.5f, 75.0f, 80.0f, 84.0f})
      EXPECT_EQ(ErrorOf([&] { c.GetInt(0, t, NA, state); }), ComponentError(1020)) << t;
    EXPECT_EQ(ErrorOf([&] { c.GetInt(1, NA, 4.6e6f, state); }), ComponentError(1020));
    EXPECT_EQ(c.GetInt(21, NA, NA, state), 72.0);
  }
  EXPECT_LT(c.GetInt(1, NA, 3.4e6f, 1), 72.0);
}

TEST(VortaxSecondary, BoilingFreezingAndAliases) {
  Component c;
  c.Select(1, 14, 30);  // ethylene glycol 30 %
  EXPECT_NEAR(c.GetInt(1, 0, NA, 0, 1), 99.97, 0.02);         // normal boiling point of its water
  EXPECT_NEAR(c.GetInt(1, NA, 2e5f, 0, 1), 120.21, 0.02);     // at 2 bar
  EXPECT_NEAR(c.GetInt(20, 0, NA, 0, 1), -14.58, 0.01);
  EXPECT_EQ(c.GetInt(3, 20, NA, 1, 1), vb::NotAvailableDbl);  // no vapour of a brine
  // Between tabulated concentrations: ordered between its neighbours.
  c.Select(1, 14, 32.5f);
  const double rho = c.GetInt(2, 0, NA, 0, 1), mu = c.GetInt(8, 0, NA, 0, 1);
  c.Select(1, 14, 30);
  const double rho30 = c.GetInt(2, 0, NA, 0, 1), mu30 = c.GetInt(8, 0, NA, 0, 1);
  c.Select(1, 14, 35);
  EXPECT_GT(rho, rho30);
  EXPECT_LT(rho, c.GetInt(2, 0, NA, 0, 1));
  EXPECT_GT(mu, mu30);
  EXPECT_LT(mu, c.GetInt(8, 0, NA, 0, 1));
  // Sea water: the program passes it to the engines as code 1.
  c.Select(1, 10001);
  const double sea = c.GetInt(2, 20, NA, 0, 1);
  c.Select(1, 1);
  EXPECT_EQ(c.GetInt(2, 20, NA, 0, 1), sea);
  c.Select(1, 46);
  EXPECT_GT(sea, c.GetInt(2, 20, NA, 0, 1) + 20);  // salt water is heavier
  EXPECT_NEAR(c.GetInt(11, 40, NA, 0, 1), 0.0696, 0.0005);
}

// The four errors, each with its number; the error text receives the detail.
TEST(VortaxErrors, EachErrorCanBeProvoked) {
  const auto temp = std::filesystem::temp_directory_path() / ("vortax_err_" + std::to_string(::getpid()));
  std::filesystem::remove_all(temp);
  std::filesystem::create_directories(temp / "empty");
  std::filesystem::create_directories(temp / "bad");
  std::filesystem::create_directories(temp / "short");
  std::ofstream(temp / "bad" / "Fl_data.bnr") << "not a data file";
  {
    std::ifstream in(st::VortaxWorkingFolder(ProgramDir()) / "Fl_data.bnr", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(temp / "short" / "Fl_data.bnr", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  {
    Component c(temp / "empty");
    EXPECT_EQ(ErrorOf([&] { c.Select(2, 81); }), ComponentError(1010));
  }
  {
    Component c(temp / "bad");
    EXPECT_EQ(ErrorOf([&] { c.Select(2, 81); }), ComponentError(1000));
  }
  {
    Component c(temp / "short");
    EXPECT_EQ(ErrorOf([&] { c.Select(2, 81); }), ComponentError(1000));
  }
  Component c;
  c.Select(2, 81);
  EXPECT_EQ(ErrorOf([&] { c.GetInt(14, 0, NA, 0); }), ComponentError(1020));        // no property 14
  EXPECT_EQ(ErrorOf([&] { c.GetInt(2, 150, NA, 0); }), ComponentError(1020));       // beyond the table
  EXPECT_EQ(ErrorOf([&] { c.GetInt(2, -80, NA, 0); }), ComponentError(1020));
  EXPECT_NE(c.err.find("outside"), std::string::npos);
  EXPECT_EQ(ErrorOf([&] { c.GetInt(13, 150, 5e5f, 1); }), ComponentError(1020));    // superheat over 100 K
  EXPECT_EQ(ErrorOf([&] { c.Get(2, 0, NA, 1.5f); }), ComponentError(1020));         // no such state
  EXPECT_EQ(ErrorOf([&] { c.Select(2, 4242); }), ComponentError(1020));             // unknown fluid code
  EXPECT_EQ(ErrorOf([&] { c.GetInt(2, 0, NA, 0); }), ComponentError(1030));         // ...leaves the side unset
  EXPECT_EQ(ErrorOf([&] { c.Select(1, 14, 70); }), ComponentError(1020));           // beyond 60 % glycol
  c.Select(1, 14, 30);
  EXPECT_EQ(ErrorOf([&] { c.GetInt(2, -30, NA, 0, 1); }), ComponentError(1020));    // below its table
  c.Select(1, 9999);  // the user-defined fluid: accepted, but the component holds no properties for it
  EXPECT_EQ(ErrorOf([&] { c.GetInt(2, 20, NA, 0, 1); }), ComponentError(1020));
  // A thread that selected nothing has no fluid, whatever other threads chose.
  std::thread([&] {
    Component other;
    EXPECT_EQ(ErrorOf([&] { other.GetInt(2, 0, NA, 0); }), ComponentError(1030));
  }).join();
  // The engines' handler turns the number into its status pair.
  try {
    c.GetInt(2, 0, NA, 0, 2);
  } catch (const vb::Error& e) {
    vb::Long lngErr = 0;
    std::string msg;
    st::BuildErrorMessage("CalculateRPP", e, lngErr, msg);
    EXPECT_EQ(lngErr, 1030);
    EXPECT_EQ(msg, "[VORTAX.DLL] Fluid not set!\r\nCalculateRPP");
  }
  std::filesystem::remove_all(temp);
}

// Threads that select different fluids for the same side each get their own fluid's values, and a
// selection is seen by every calculator of its thread.
TEST(VortaxThreads, EachThreadHasItsOwnFluids) {
  const vb::Long codes[] = {81, 48, 1004, 5138, 62, 66};
  double expected[6];
  {
    Component c;
    for (int i = 0; i < 6; ++i) {
      c.Select(2, codes[i]);
      expected[i] = c.GetInt(2, -10, NA, 0);
    }
  }
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int i = 0; i < 6; ++i)
    threads.emplace_back([&, i] {
      Component c;
      c.Select(2, codes[i]);
      Component second;  // another calculator on the same thread
      for (int k = 0; k < 2000; ++k)
        if (c.GetInt(2, -10, NA, 0) != expected[i] || second.GetInt(2, -10, NA, 0) != expected[i]) ++wrong;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

// Water (46) is also the oil heater's condensing steam: its saturation line answers as steam
// tables give it, and the latent heat closes with the two enthalpies.
TEST(VortaxSecondary, WaterAnswersOnItsSaturationLine) {
  Component c;
  c.Select(2, 46);
  EXPECT_NEAR(c.GetInt(0, 100, NA, 1), 101418, 30);
  EXPECT_NEAR(c.GetInt(1, NA, 101325, 1), 99.974, 0.002);
  const float P = static_cast<float>(c.GetInt(0, 100, NA, 1));
  EXPECT_NEAR(c.GetInt(3, NA, P, 1), 0.5981, 0.001);
  EXPECT_NEAR(c.GetInt(12, NA, P, 0), 419.1e3, 0.5e3);
  EXPECT_NEAR(c.GetInt(13, NA, P, 1), 2675.6e3, 1e3);
  const double hlv = c.Get(10, 100, NA, NA);
  EXPECT_NEAR(hlv, 2256.5e3, 1.5e3);
  EXPECT_NEAR(hlv, c.GetInt(13, NA, P, 1) - c.GetInt(12, NA, P, 0), 1e-6 * hlv);
  EXPECT_NEAR(c.GetInt(9, NA, P, 1), 0.01227, 0.0002);   // mPa s
  EXPECT_NEAR(c.GetInt(2, NA, P, 0), 958.4, 1.0);        // the liquid at its boiling temperature
  EXPECT_NEAR(c.GetInt(11, 40, NA, 0), 0.0696, 0.0005);
  EXPECT_NEAR(c.GetInt(7, NA, P, 1), 1901, 2);  // steam's ideal-gas specific heat at 100 degC
  EXPECT_EQ(ErrorOf([&] { c.GetInt(13, 150, P, 1); }), ComponentError(1020));  // superheated steam
}

// The condensate of steam above the liquid table (100 degC): saturated liquid water as IAPWS-95
// gives it at 120 and 150 degC, continuous where the table ends, and refused above 200 degC.
TEST(VortaxSecondary, LiquidWaterAboveItsTableIsTheSaturatedCondensate) {
  Component c;
  c.Select(2, 46);
  struct Case {
    double t, rho, cp, k, mu;  // degC, kg/m3, J/(kg K), W/(m K), mPa s
  };
  for (const Case& w : {Case{120, 943.1, 4246, 0.683, 0.2321}, Case{150, 917.0, 4311, 0.682, 0.1824}}) {
    SCOPED_TRACE(w.t);
    ExpectRel(w.rho, c.GetInt(2, w.t, NA, 0), 0.002, "density");
    ExpectRel(w.cp, c.GetInt(6, w.t, NA, 0), 0.01, "specific heat");
    ExpectRel(w.k, c.GetInt(4, w.t, NA, 0), 0.02, "conductivity");
    ExpectRel(w.mu, c.GetInt(8, w.t, NA, 0), 0.01, "viscosity");
  }
  // At its boiling temperature by pressure alone, as the condensing set asks for it.
  const float P = static_cast<float>(c.GetInt(0, 120, NA, 1));
  ExpectRel(943.1, c.GetInt(2, NA, P, 0), 0.002, "density at 120 degC by pressure");
  for (vb::Long code : {2, 4, 6, 8})
    ExpectRel(c.GetInt(code, 100, NA, 0), c.GetInt(code, 100.01f, NA, 0), 5e-4, "continuous at the table's end");
  EXPECT_EQ(ErrorOf([&] { c.GetInt(2, 201, NA, 0); }), ComponentError(1020));
}

// The working folder as the program writes it (with "\"), and the tavrin folder beside the
// library when none is given.
TEST(VortaxSetting, WorkingFolderWithBackslashesOrNone) {
  Component c;
  std::string windowsStyle = st::VortaxWorkingFolder(ProgramDir()).string();
  for (char& ch : windowsStyle)
    if (ch == '/') ch = '\\';
  com::Call(c.obj.setting, "SetPhysPropWorkingFolder", windowsStyle);
  std::string drive = "C:";
  com::Call(c.obj.setting, "SetPhysPropWorkingDrive", drive);  // kept, meaningless here
  c.Select(2, 81);
  const double rho = c.GetInt(2, 0, NA, 0);
  std::string none;
  com::Call(c.obj.setting, "SetPhysPropWorkingFolder", none);
  c.Select(2, 81);
  EXPECT_EQ(c.GetInt(2, 0, NA, 0), rho);
  EXPECT_NEAR(rho, 1294.8, 0.5);  // R134a liquid at 0 degC
}
