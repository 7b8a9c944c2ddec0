// Flooded evaporator: performance table, interpolations, secondary-fluid properties and velocities,
// shell cross-section.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "com/object.h"
#include "engine_common/MORVI_mFlood.h"
#include "engine_common/ST_mObjectLoader.h"
#include "engine_common/ST_mVortax.h"
#include "vb/error.h"

namespace {

using st::FloodTableRow;

com::Array<vb::Single> Floats(std::initializer_list<vb::Single> v) { return com::Array<vb::Single>::Of(0, v); }

com::Array<FloodTableRow> Table(std::initializer_list<FloodTableRow> rows) {
  return com::Array<FloodTableRow>::Of(0, rows);
}

double Lookup(const com::Array<FloodTableRow>& t, double x, double Dtl, double tlie) {
  double result = -99;
  st::Get_FloodTableValue(x, t, Dtl, tlie, result, 0, 0);
  return result;
}

TEST(FloodTable, LoadsRowsAndRejectsAMissingLaw) {
  com::Array<FloodTableRow> table;
  vb::Long lngErr = 0;
  std::string sErrMsg = "W0100_1_1_18/";
  st::LoadFloodTable(Floats({5, 5, 8, 8}), Floats({10, 20, 10, 20}), Floats({2, 3, 4, 5}), Floats({-5, -4, -3, -2}),
                     table, lngErr, sErrMsg);
  ASSERT_EQ(table.UBound(), 3);
  EXPECT_EQ(table(2).Dtl, 8);
  EXPECT_EQ(table(3).tlie, 20);
  EXPECT_EQ(table(1).m, 3);
  EXPECT_EQ(table(0).q, -5);
  EXPECT_EQ(lngErr, 0);
  EXPECT_EQ(sErrMsg, "W0100_1_1_18/");
  // A shorter table shrinks the old one.
  st::LoadFloodTable(Floats({5}), Floats({10}), Floats({2}), Floats({-5}), table, lngErr, sErrMsg);
  EXPECT_EQ(table.UBound(), 0);

  st::LoadFloodTable(Floats({5}), Floats({10}), Floats({vb::NotAvailable}), Floats({-5}), table, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W5700_-1E+35_-1E+35_0/");
  // Arrays of different lengths: a bounds error for the caller's frame.
  EXPECT_THROW(st::LoadFloodTable(Floats({5, 6}), Floats({10}), Floats({2, 2}), Floats({1, 1}), table, lngErr, sErrMsg),
               vb::Error);
}

TEST(FloodTable, OneAndTwoRows) {
  EXPECT_NEAR(Lookup(Table({{5, 10, 2, -5}}), 10000, 0, 0), 15, 1e-12);
  // Lines at tlie 10 (2 K/kW, -5) and 20 (1 K/kW, 5): at 10 kW, 15 and 15 -> 15; at 20 kW, 35 and 25.
  const auto two = Table({{5, 10, 2, -5}, {5, 20, 1, 5}});
  const auto swapped = Table({{5, 20, 1, 5}, {5, 10, 2, -5}});
  EXPECT_NEAR(Lookup(two, 20000, 5, 15), 30, 1e-12);
  EXPECT_NEAR(Lookup(swapped, 20000, 5, 15), 30, 1e-12);
  EXPECT_NEAR(Lookup(two, 20000, 5, 25), 20, 1e-12);  // extrapolates
  // Three rows are no table form: the result stays.
  EXPECT_EQ(Lookup(Table({{5, 10, 2, -5}, {5, 20, 1, 5}, {8, 10, 1, 1}}), 20000, 5, 15), -99);
}

TEST(FloodTable, FourRowsPairByTemperatureDifference) {
  // Evaporating temperature q + x m / 1000 with q = tlie - Dtl and no slope: linear in both, so every
  // pairing must give tlie_in - Dtl_in.
  auto row = [](double Dtl, double tlie) { return FloodTableRow{Dtl, tlie, 0, tlie - Dtl}; };
  struct Case { const char* what; com::Array<FloodTableRow> table; };
  const Case cases[] = {
      {"pairs (0,1) (2,3)", Table({row(5, 10), row(5, 20), row(8, 10), row(8, 20)})},
      {"pairs (0,1) (2,3), rows reversed in a pair", Table({row(5, 20), row(5, 10), row(8, 20), row(8, 10)})},
      {"pairs (0,2) (1,3)", Table({row(5, 10), row(8, 10), row(5, 20), row(8, 20)})},
      {"pairs (0,3) (1,2)", Table({row(5, 10), row(8, 10), row(8, 20), row(5, 20)})},
      {"larger Dtl first", Table({row(8, 10), row(8, 20), row(5, 10), row(5, 20)})},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Lookup(c.table, 50000, 6.5, 15), 15 - 6.5, 1e-12) << c.what;
    EXPECT_NEAR(Lookup(c.table, 50000, 5, 12), 12 - 5, 1e-12) << c.what;
  }
  // Dtl (5, 8, 5.3, 8): 5 - 5.3 rounds to 0 in whole units, so rows 0 and 2 pair (E_A 5 and 14.7 ->
  // 9.85 at tlie 15), rows 1 and 3 the others (2 and 12 -> 7). E_A >= E_B: placed at the Dtl of the
  // high rows, 5.3 and 8: at 6.5, 7 + 2.85 / -2.7 x -1.5.
  const auto near = Table({row(5, 10), row(8, 10), row(5.3, 20), row(8, 20)});
  EXPECT_NEAR(Lookup(near, 0, 6.5, 15), 7 + 2.85 / -2.7 * -1.5, 1e-12);
  // The capacity enters through each row's slope.
  const auto sloped = Table({{5, 10, 1, 0}, {5, 20, 1, 10}, {8, 10, 2, -3}, {8, 20, 2, 7}});
  // At 10 kW: pair A (Dtl 5) 10 and 20 -> 15 at tlie 15; pair B (Dtl 8) 17 and 27 -> 22; at Dtl 6.5 -> 18.5.
  EXPECT_NEAR(Lookup(sloped, 10000, 6.5, 15), 18.5, 1e-12);
}

TEST(FloodTable, FourRowsThatDoNotPairAreAnError) {
  const auto bad = Table({{5, 10, 0, 1}, {6.5, 20, 0, 2}, {8, 10, 0, 3}, {9.6, 20, 0, 4}});
  try {
    Lookup(bad, 1000, 6, 15);
    FAIL() << "no error";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), vb::err::InvalidCall);  // not a division by zero
    EXPECT_NE(e.Description().find("do not pair"), std::string::npos) << e.Description();
  }
}

TEST(FloodInterpolations, LinesAndLogMeanTemperature) {
  EXPECT_EQ(st::Get_LinearLawValue(10000, 2, -5), 15);
  EXPECT_NEAR(st::InterpolateTwoPoints(1, 3, 10, 20, 15), 2, 1e-15);
  double r = 0;
  struct Case { double x, expected; };
  for (const Case& c : {Case{5, 1}, Case{10, 1}, Case{15, 2}, Case{20, 3}, Case{30, 3}}) {
    st::InterpolateClamped(c.x, 10, 20, 1, 3, r, 0, 0);
    EXPECT_DOUBLE_EQ(r, c.expected) << c.x;
  }
  st::CalculateTdiff(7, 2.5, r, 0, 0);
  EXPECT_EQ(r, 4.5);
  st::Get_TsatFromLMTD(r, 5 / std::log(2.0), 12, 7, 0, 0);
  EXPECT_NEAR(r, 2, 1e-12);
  EXPECT_THROW(st::Get_TsatFromLMTD(r, 5, 7, 7, 0, 0), vb::Error);  // no temperature change: e = 1
}

// ---- Secondary fluid ----------------------------------------------------------------------------------

class Brine : public com::Dispatch<Brine> {
 public:
  static constexpr std::string_view kClassName = "Brine";
  static const com::MethodTable<Brine>& Methods() {
    static const com::MethodTable<Brine> t = [] {
      com::MethodTable<Brine> m;
      m.Add("GetPhysProp", &Brine::GetPhysProp);
      return m;
    }();
    return t;
  }
  int calls = 0;
  double GetPhysProp(vb::Long code, vb::Single& t, vb::Single& p, vb::Single& state, vb::Integer& side, std::string&) {
    ++calls;
    EXPECT_EQ(side, 2);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(p, vb::NotAvailable);
    switch (static_cast<st::PhysPropCode>(code)) {
      case st::PhysPropCode::DensityLiq: return 1100 - t;
      case st::PhysPropCode::ViscosityLiq: return 4;
      case st::PhysPropCode::CpLiq: return 3500;
      case st::PhysPropCode::ConductivityLiq: return 0.5;
      case st::PhysPropCode::FreezingTemperature: return -25;
      default: vb::Raise(static_cast<int32_t>(0x800403FCu));
    }
  }
};

TEST(FloodBrine, PropertiesFromTheComponentUnlessUserDefined) {
  auto brine = std::make_shared<Brine>();
  st::MorviGlobals().oPhysPropCalculator = brine;
  st::FluidProperties f;
  f.lngCode = 14;
  st::CalculateFloodBrineProperties(-4.5, f, 0, 0);
  EXPECT_DOUBLE_EQ(f.RhoSec, 1104.5);
  EXPECT_DOUBLE_EQ(f.MuSec, 0.004);
  EXPECT_EQ(f.CpSec, 3500);
  EXPECT_EQ(f.LambdaSec, 0.5);
  EXPECT_EQ(f.Tfreeze, -25);
  st::FluidProperties user;
  user.lngCode = 9999;
  user.RhoSec = 1000;
  brine->calls = 0;
  st::CalculateFloodBrineProperties(-4.5, user, 0, 0);
  EXPECT_EQ(brine->calls, 0);
  EXPECT_EQ(user.RhoSec, 1000);
  st::MorviGlobals().oPhysPropCalculator.reset();
}

TEST(FloodBrine, ConnectionVelocities) {
  st::FluidProperties f;
  f.RhoSec = 1100, f.MuSec = 0.004;
  st::FloodBrineConnections c;
  c.d1 = c.d2 = 0.1;
  st::CalculateFloodVelocities(0.01, c, f);
  const double v = 0.01 / (0.01 * 3.1415926 / 4);
  EXPECT_NEAR(c.v1, v, 1e-12);
  EXPECT_EQ(c.v2, c.v1);
  EXPECT_NEAR(c.Re1, v * 1100 * 0.1 / 0.004, 1e-6);
  EXPECT_EQ(c.Re2, c.Re1);
  c.d2 = 0.05;
  st::CalculateFloodVelocities(0.01, c, f);
  EXPECT_NEAR(c.v2, 4 * c.v1, 1e-9);
  EXPECT_NEAR(c.Re2, 2 * c.Re1, 1e-6);
}

// ---- Shell cross-section ------------------------------------------------------------------------------

class ShellAreas : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& g = st::MorviGlobals();
    if (!g.oMathObject)
      g.oMathObject = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\QUORVAL.dll", "cQuorvalrary");
  }
};

TEST_F(ShellAreas, ChordsAtTheAxisAndAtTheWall) {
  const double D = 0.6, pi = 3.1415926;
  const std::array<double, 2> lengths = {3.0, 0.2};
  st::FloodShellGeometry shell;
  st::FloodDistributor dist;
  shell.h1 = 0, shell.h2 = D / 2, shell.s = -1, shell.c = 0.02, shell.n = 100;
  dist.d = 0.01, dist.k = 8;
  st::CalculateShellSegmentAreas(D, lengths, shell, dist, 0, 0);
  EXPECT_NEAR(shell.theta1, 2 * 1.5707963267949, 1e-12);
  EXPECT_NEAR(shell.w1, D, 1e-12);
  EXPECT_NEAR(shell.As1, D * 2.8, 1e-12);
  EXPECT_NEAR(shell.AD, D * 2.8, 1e-12);
  EXPECT_NEAR(shell.Aup, pi * D * D / 8, 1e-6);  // A1 = 0 at the axis (to the rounding of pi)
  EXPECT_NEAR(shell.theta2, 0, 1e-12);
  EXPECT_NEAR(shell.As2, 0, 1e-12);
  // A2 = pi D^2 / 8 at the wall; Aseg = A1 - A2 with s = -1.
  EXPECT_NEAR(shell.Aseg, (pi - shell.theta1 + std::sin(shell.theta1)) * D * D / 8 - pi * D * D / 8, 1e-12);
  EXPECT_NEAR(shell.At, 0.02 * 0.02 * pi / 4 * 100, 1e-15);
  EXPECT_NEAR(dist.Ad, 0.01 * 0.01 * pi / 4 * 8, 1e-15);

  // A chord beyond the shell is no geometry: an error, not the math object's marker as an angle.
  shell.h1 = 0.4;
  EXPECT_THROW(st::CalculateShellSegmentAreas(D, lengths, shell, dist, 0, 0), vb::Error);
}

}  // namespace
