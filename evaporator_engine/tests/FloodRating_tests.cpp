// The flooded-evaporator rating by name (MakeFloodRating) on the fixture model of a 410 mm shell,
// rated with the property component of the program folder (refrigerant on side 1, secondary fluid
// on side 2): the refrigerant balance closes, temperatures are ordered and move the right way with
// the duty, the inlet temperature and the tube length of the table, the checks fire where they
// should, bad tables stop cleanly, and the output array holds exactly the slots it should.
//
// A zeotropic blend such as R407C is not rated here: the table gives one evaporating temperature
// without glide, and the pool of a flooded shell shifts its composition.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../engine_common/tests/RatingFixtures.h"
#include "EvapTestSupport.h"
#include "engine_common/MORVI_mRPP.h"
#include "morvi/FloodSlots.h"
#include "vb/error.h"

namespace {

using namespace morvi_test;
namespace I = morvi::FloodRatingIn;
namespace C = morvi::FloodRatingCheck;
namespace O = morvi::FloodRatingOut;

constexpr const char* kModel = "FLD-410-100";
// In this rating the component holds the refrigerant as side 1 and the secondary fluid as side 2.
constexpr vb::Integer kFloodRefSide = 1, kFloodBrineSide = 2;

// One duty: the fluids, the secondary fluid's temperatures and flow, the entered evaporating
// temperature and the performance table of the refrigerant.
struct Duty {
  const char* name;
  vb::Long refrigerant;
  vb::Long brine;
  vb::Single concentration;
  double Q, wTi, wTu, wMV, tdew;
  const char* table;
};
const Duty kR134aWater{"R134a, water", kR134a, kWater, 0, 300000, 12, 7, 0.0143, 2, "R134a water"};
const Duty kR410AWater{"R410A, water", kR410A, kWater, 0, 300000, 12, 7, 0.0143, 2, "R410A water"};
const Duty kR134aGlycol{"R134a, 30 % ethylene glycol", kR134a, kEthyleneGlycol, 30, 200000, 0, -4, 0.01323, -9,
                        "R134a glycol"};

bool IsNA(vb::Single v) { return v == vb::NotAvailable; }
bool SameBits(vb::Single x, vb::Single y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// The codes of a warning list ("code_value_limit_quantity/" entries), in order.
std::vector<std::string> Codes(const std::string& list) {
  std::vector<std::string> codes;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('/', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    if (!entry.empty()) codes.push_back(entry.substr(0, entry.find('_')));
    start = end + 1;
  }
  return codes;
}

// Logarithmic mean of the differences of a fluid cooled from tIn to tOut to a constant temperature.
double Lmtd(double tIn, double tOut, double t0) { return (tIn - tOut) / std::log((tIn - t0) / (tOut - t0)); }

// The four table arrays of one performance table.
struct Table {
  com::Array<vb::Single> Dtl, tlie, m, q;
};

Table MakeTable(const std::vector<std::array<double, 4>>& rows) {
  const int upper = static_cast<int>(rows.size()) - 1;
  Table t{com::Array<vb::Single>(0, upper), com::Array<vb::Single>(0, upper), com::Array<vb::Single>(0, upper),
          com::Array<vb::Single>(0, upper)};
  for (int i = 0; i <= upper; ++i) {
    t.Dtl(i) = static_cast<vb::Single>(rows[i][0]);
    t.tlie(i) = static_cast<vb::Single>(rows[i][1]);
    t.m(i) = static_cast<vb::Single>(rows[i][2]);
    t.q(i) = static_cast<vb::Single>(rows[i][3]);
  }
  return t;
}

// The rows of a table of the fixture file.
std::vector<std::array<double, 4>> TableRows(const std::string& name) {
  std::vector<std::array<double, 4>> rows;
  for (const auto& r : rating_fixtures::LoadNamedRows(MORVI_FIXTURES_DIR, "flood_tables.csv", name))
    rows.push_back({r.at(0), r.at(1), r.at(2), r.at(3)});
  return rows;
}

class FloodRating : public EngineTest {
 protected:
  // Selects the duty's fluids: refrigerant on side 1, secondary fluid on side 2.
  void Fluids(const Duty& d) {
    UseComponent(0);
    SetFluid(kFloodRefSide, d.refrigerant);
    SetFluid(kFloodBrineSide, d.brine, d.concentration);
  }
  // The model's input array for `duty`: liquid condensed at 40 degC and subcooled 3 K, inlet quality
  // from it.
  static com::Array<vb::Single> Inputs(const Duty& d) {
    static const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "flood_models.csv");
    com::Array<vb::Single> in(0, I::kUpper);
    for (const auto& [slot, value] : models.at(kModel)) in(slot) = static_cast<vb::Single>(value);
    in(I::BrineCode) = static_cast<vb::Single>(d.brine);
    in(I::BrineConc) = d.concentration;
    in(I::RefCode) = static_cast<vb::Single>(d.refrigerant);
    in(I::Q) = static_cast<vb::Single>(d.Q);
    in(I::wTi) = static_cast<vb::Single>(d.wTi);
    in(I::wTu) = static_cast<vb::Single>(d.wTu);
    in(I::wMV) = static_cast<vb::Single>(d.wMV);
    in(I::FoulingTube) = 0.000018f;
    in(I::Poly) = 0;
    in(I::rTdew) = static_cast<vb::Single>(d.tdew);
    in(I::rTCbub) = 40;
    in(I::rDTsubc) = 3;
    in(I::Xi) = -1;
    in(I::FoulingShell) = 0.00001f;
    return in;
  }
  static com::Array<vb::Single> Checks() {
    return rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "flood_check_values.csv", C::kUpper);
  }

  // One rating by name; the output (20 slots beyond the last one written) and the status pair stay
  // in out, lngErr, sErrMsg.
  void Rate(com::Array<vb::Single>& in, com::Array<vb::Single> check, Table table) {
    out = com::Array<vb::Single>(0, O::kUpper + 20);
    sErrMsg.clear();
    lngErr = -1;
    com::Call(*engine, "MakeFloodRating", in, check, table.Dtl, table.tlie, table.m, table.q, out, lngErr, sErrMsg);
  }
  void Rate(com::Array<vb::Single>& in, const Duty& d) { Rate(in, Checks(), MakeTable(TableRows(d.table))); }
  // The duty rated as it stands, asserting success.
  void RateDuty(const Duty& d) {
    Fluids(d);
    auto in = Inputs(d);
    Rate(in, d);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
  }

  com::Array<vb::Single> out;
};

// ---- The duties --------------------------------------------------------------------------------

TEST_F(FloodRating, BalancesCloseAndTemperaturesAreOrdered) {
  for (const Duty& d : {kR134aWater, kR410AWater, kR134aGlycol}) {
    SCOPED_TRACE(d.name);
    RateDuty(d);
    if (HasFatalFailure()) return;
    EXPECT_EQ(sErrMsg, "");
    const auto check = Checks();
    const double Q = d.Q, T0 = out(O::T0);
    const auto single = [](double x) { return 3e-7 * std::abs(x) * 4; };

    // The refrigerant evaporates the liquid part of its inlet state: the duty.
    EXPECT_NEAR(out(O::rMFR) * (1 - out(O::Xi)) * out(O::Hlv), Q, single(Q));
    EXPECT_NEAR(out(O::Surface), (2.5 - 0.1) * 100 * 0.187, 1e-4);
    EXPECT_NEAR(out(O::K), Q / (out(O::Surface) * out(O::DTML)), single(out(O::K)));
    EXPECT_NEAR(out(O::DTML), Lmtd(d.wTi, d.wTu, T0), 2e-5);
    // The table was made for the model's tube length: T0 is the table temperature less the correction.
    EXPECT_NEAR(T0, out(O::TableT) - out(O::TCorrection), 2e-6);

    // The secondary fluid cools from its inlet to its outlet, which stays the least approach above
    // the refrigerant; the refrigerant enters as a mixture of the subcooled liquid throttled to T0.
    EXPECT_LT(d.wTu, d.wTi);
    EXPECT_LE(T0, d.wTu - check(C::MinApproach));
    EXPECT_NEAR(T0, d.tdew, 1.0);  // the table and the entered temperature are of one model
    EXPECT_GT(out(O::Xi), 0.15);
    EXPECT_LT(out(O::Xi), 0.4);
    EXPECT_NEAR(out(O::XiTheoretical), out(O::Xi), 0.01);
    // The inlet mixture boils at the dew temperature, or just below it for a blend of small glide.
    EXPECT_LE(out(O::TXi), T0 + 1e-4);
    EXPECT_GT(out(O::TXi), T0 - 0.2);
    EXPECT_GT(out(O::RhoInlet), out(O::RhoVap));
    EXPECT_LT(out(O::RhoInlet), out(O::RhoLiq));
    EXPECT_EQ(out(O::Pdew), out(O::Pdew2));
    // The coefficient of a low-finned bundle on its outer surface.
    EXPECT_GT(out(O::K), 400);
    EXPECT_LT(out(O::K), 1500);
  }
}


// ---- The evaporating temperature ----------------------------------------------------------------

TEST_F(FloodRating, TemperatureFallsWithTheDutyAndRisesWithTheInlet) {
  Fluids(kR134aWater);
  // Table temperature and T0 of one rating of the R134a water duty.
  const auto rate = [&](const char* table, double Q, double tIn, double tOut) {
    auto in = Inputs(kR134aWater);
    in(I::Q) = static_cast<vb::Single>(Q);
    in(I::wTi) = static_cast<vb::Single>(tIn);
    in(I::wTu) = static_cast<vb::Single>(tOut);
    Rate(in, Checks(), MakeTable(TableRows(table)));
    EXPECT_EQ(lngErr, 0) << table << " at " << Q << " W, " << tIn << " -> " << tOut << ": " << sErrMsg;
    return std::pair<double, double>{out(O::TableT), out(O::T0)};
  };
  const double tol = 2e-6;

  // The duty: along the line of the row, less a correction that grows from 0.2 K at 200 kW to
  // 0.6 K at 400 kW.
  const auto [tt260, t0260] = rate("R134a water", 260000, 12, 7);
  const auto [tt300, t0300] = rate("R134a water", 300000, 12, 7);
  const auto [tt340, t0340] = rate("R134a water", 340000, 12, 7);
  EXPECT_GT(t0260, t0300);
  EXPECT_GT(t0300, t0340);
  EXPECT_NEAR(tt300, -0.0167 * 300 + 7.0, tol);
  EXPECT_NEAR(tt340 - tt260, -0.0167 * 80, 4 * tol);
  EXPECT_NEAR(tt260 - t0260, 0.2 + 0.4 * 60 / 200, tol);
  EXPECT_NEAR(tt340 - t0340, 0.2 + 0.4 * 140 / 200, tol);

  // One row holds whatever the inlet and the range.
  EXPECT_NEAR(rate("R134a water", 300000, 13.5, 8).first, tt300, tol);

  // Two rows (inlet 12 and 14 degC at a range of 5 K): linear in the inlet temperature.
  const double at12 = 7.0 - 0.0167 * 300, at14 = 8.7 - 0.0167 * 300;  // 1.99 and 3.69 degC
  const auto [two12, two12T0] = rate("R134a water two inlets", 300000, 12, 7);
  const auto [two13, two13T0] = rate("R134a water two inlets", 300000, 13, 8);
  const auto [two14, two14T0] = rate("R134a water two inlets", 300000, 14, 9);
  EXPECT_NEAR(two12, at12, tol);
  EXPECT_NEAR(two13, (at12 + at14) / 2, tol);  // 2.84 degC
  EXPECT_NEAR(two14, at14, tol);
  EXPECT_LT(two12T0, two13T0);
  EXPECT_LT(two13T0, two14T0);

  // Four rows, ranges 5 and 4 K at inlets 12 and 14 degC. By hand at 300 kW, inlet 13 degC, range
  // 4.5 K: the 5 K rows give 1.99 and 3.69, at 13 degC 2.84; the 4 K rows (intercepts 7.6 and 9.3)
  // give 2.59 and 4.29, at 13 degC 3.44; halfway between the ranges 3.14 degC.
  const auto [four, fourT0] = rate("R134a water four rows", 300000, 13, 8.5);
  EXPECT_NEAR(four, 3.14, 1e-5);
  EXPECT_NEAR(fourT0, 3.14 - 0.4, 1e-5);
  // At a table's own range it is that range's line; a wider range at the same inlet is colder.
  EXPECT_NEAR(rate("R134a water four rows", 300000, 13, 8).first, 2.84, 1e-5);
  EXPECT_NEAR(rate("R134a water four rows", 300000, 13, 9).first, 3.44, 1e-5);
  EXPECT_LT(rate("R134a water four rows", 300000, 12, 7.5).second, fourT0);
  EXPECT_GT(rate("R134a water four rows", 300000, 14, 9.5).second, fourT0);
}

TEST_F(FloodRating, ATableOfOtherTubesIsScaledByTheExchangingLength) {
  Fluids(kR134aWater);
  const auto base = Inputs(kR134aWater);
  auto in = base;
  Rate(in, kR134aWater);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double tt = out(O::TableT), c = out(O::TCorrection), T0 = out(O::T0), K = out(O::K);
  const double ownLmtd = Lmtd(12, 7, tt - c);
  // A table made for 3 m tubes (2.9 m exchanging) holds for more surface than the model's 2.4 m:
  // the model needs a larger difference at the same coefficient, so a lower T0. One made for 2 m
  // tubes the reverse.
  struct Case {
    double tableLength;
    bool colder;
  };
  for (const Case& k : {Case{3.0, true}, Case{2.0, false}}) {
    SCOPED_TRACE(k.tableLength);
    in = base;
    in(I::TableTubeLength) = static_cast<vb::Single>(k.tableLength);
    Rate(in, kR134aWater);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    const double ratio = (k.tableLength - 0.1) / 2.4;
    EXPECT_NEAR(out(O::DTML), ratio * ownLmtd, 1e-5);
    EXPECT_NEAR(Lmtd(12, 7, out(O::T0)), out(O::DTML), 1e-4);  // T0 is the temperature of that difference
    EXPECT_EQ(out(O::TableT), tt);
    EXPECT_EQ(out(O::T0) < T0, k.colder);
    EXPECT_NEAR(out(O::K) * ratio, K, 1e-3 * K);  // the same duty over the same surface
  }
}

// ---- The secondary fluid -------------------------------------------------------------------------

TEST_F(FloodRating, PressureDropFollowsTheCurveScaledToTheFluid) {
  Fluids(kR134aWater);
  const double F = static_cast<double>(vb::Single(0.0143f)) * 1000;  // l/s
  const double curve = 0.2 * F * F + 0.5 * F;                        // kPa at 10 degC
  // At the curve's own temperature (water 12.5 -> 7.5 degC) the curve holds as it stands, times the
  // correction factor.
  auto in = Inputs(kR134aWater);
  in(I::wTi) = 12.5;
  in(I::wTu) = 7.5;
  in(I::CorrDPBrine) = 1.1f;
  Rate(in, kR134aWater);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(out(O::wDP), 1000 * curve * static_cast<double>(1.1f), 0.01);
  const double rhoRef = out(O::BrineDensity), muRef = out(O::BrineViscosity);

  // At 9.5 degC the water is more viscous: the drop scales by the density and the friction factor's
  // Re^-0.24 at the same volume flow.
  in = Inputs(kR134aWater);
  Rate(in, kR134aWater);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double rho = out(O::BrineDensity), mu = out(O::BrineViscosity);
  EXPECT_GT(mu, muRef);
  EXPECT_NEAR(out(O::wDP), 1000 * curve * rho / rhoRef * std::pow(mu / muRef * rhoRef / rho, 0.24), 0.05);
  EXPECT_GT(out(O::wDP), 1000 * curve);

  // A fluid of the user's: its properties stand unchanged, and the curve is taken unscaled.
  in = Inputs(kR134aWater);
  in(I::BrineCode) = 9999;
  in(I::UserFluidCp) = 4100;
  in(I::UserFluidConductivity) = 0.55f;
  in(I::UserFluidDensity) = 1010;
  in(I::UserFluidViscosity) = 0.0016f;
  in(I::UserFluidFreezing) = -1.5f;
  Rate(in, kR134aWater);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(out(O::wDP), 1000 * curve, 0.01);
  for (int k = 0; k < 5; ++k)
    EXPECT_TRUE(SameBits(out(O::BrineCp + k), in(I::UserFluidCp + k))) << "slot " << O::BrineCp + k;
  EXPECT_NEAR(out(O::TubeReynolds), out(O::TubeVelocity) * 1010 * 0.0146 / 0.0016, 0.5);
}

// ---- The output array ----------------------------------------------------------------------------

TEST_F(FloodRating, OutputHoldsItsSlotsAndEchoesTheModel) {
  Fluids(kR134aWater);
  auto in = Inputs(kR134aWater);
  Rate(in, kR134aWater);
  ASSERT_EQ(lngErr, 0) << sErrMsg;

  std::set<int> written;
  for (int s = 1; s <= 14; ++s) written.insert(s);
  for (int s = 16; s <= 22; ++s) written.insert(s);
  for (int s = 40; s <= 60; ++s) written.insert(s);
  for (int s : {29, 62, 63, 64, 65, 66, 135, 136, 137, 138, 139, 140, 144, 145, 154, 155, 156, 157, 158, 159, 165})
    written.insert(s);
  // Inputs carried as they stand: (output slot, input slot, count).
  struct Run {
    int out, in, count;
  };
  const Run echoes[] = {{2, 2, 1},   {5, 12, 1},   {6, 10, 2},   {9, 17, 2},    {11, 16, 1},   {13, 20, 1},
                        {14, 13, 1}, {140, 93, 1}, {68, 105, 2}, {75, 27, 2},   {77, 31, 2},   {79, 35, 3},
                        {82, 39, 5}, {87, 45, 27}, {114, 73, 17}, {131, 101, 4}};
  for (const Run& r : echoes) {
    for (int k = 0; k < r.count; ++k) {
      EXPECT_TRUE(SameBits(out(r.out + k), in(r.in + k))) << "slot " << r.out + k << " from input " << r.in + k;
      written.insert(r.out + k);
    }
  }
  // One inlet group, the second one's diameter -1: no second group anywhere in the output.
  EXPECT_EQ(out(O::RefIn2Count), 0);
  for (int s = 0; s <= out.UBound(); ++s) {
    if (!written.count(s)) {
      EXPECT_TRUE(IsNA(out(s))) << "slot " << s;
    }
  }
  EXPECT_LT(out(O::VelShellSection), out(O::VelTopRow));  // the full section is the wider plane

  // A positive weight adds the segment above the tube row to the pool: a wider pool, a slower
  // vapour along it, and no full-section velocity.
  const double pool = out(O::PoolArea), along = out(O::VelBelowPlate);
  in(I::SegmentWeight) = 1;
  Rate(in, kR134aWater);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(out(O::PoolArea), pool);
  EXPECT_LT(out(O::VelBelowPlate), along);
  EXPECT_TRUE(IsNA(out(O::VelShellSection)));
}

TEST_F(FloodRating, TwoInletGroupsShareTheFlowOneThirdToTwoThirds) {
  Fluids(kR134aWater);
  auto in = Inputs(kR134aWater);
  Rate(in, kR134aWater);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double single = out(O::VelRefIn), below = out(O::VelBelowDistPlate), outlet = out(O::VelRefOut);

  // A second group like the first: it carries two thirds of the flow, twice the first's velocity.
  in(I::RefIn2Diameter) = in(I::RefInDiameter);
  in(I::RefIn2Count) = 1;
  Rate(in, kR134aWater);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double tol = 1e-5 * single;
  EXPECT_NEAR(out(O::VelRefInOther), single / 3, tol);  // the first group
  EXPECT_NEAR(out(O::VelRefIn), 2 * single / 3, tol);   // the second, the faster one
  EXPECT_EQ(out(O::OtherGroup), 1);
  EXPECT_NEAR(out(O::FigureRefIn), 2 * out(O::FigureRefInOther), 1e-5 * out(O::FigureRefIn));
  EXPECT_NEAR(out(O::VelBelowDistPlate), below / 2, 1e-5 * below);  // twice the inlets below the plate
  EXPECT_NEAR(out(O::VelRefOut), outlet, 1e-6 * outlet);            // the outlet takes it all
  EXPECT_TRUE(SameBits(out(O::RefIn2Diameter), in(I::RefIn2Diameter)));
  EXPECT_TRUE(SameBits(out(O::RefIn2Count), in(I::RefIn2Count)));

  // A faster first group (a smaller connection) is the one slot 57 reports.
  in(I::RefInDiameter) = 0.028f;
  Rate(in, kR134aWater);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(out(O::OtherGroup), 2);
  EXPECT_NEAR(out(O::VelRefIn), single / 3 * std::pow(0.054 / 0.028, 2), 1e-3 * single);
  EXPECT_NEAR(out(O::VelRefInOther), 2 * single / 3, tol);
}

// ---- The checks ----------------------------------------------------------------------------------

TEST_F(FloodRating, EachCheckFiresWithItsListAndStatus) {
  Fluids(kR134aWater);
  auto nominalIn = Inputs(kR134aWater);
  Rate(nominalIn, kR134aWater);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const com::Array<vb::Single> nominal = out;
  using Arrays = std::function<void(com::Array<vb::Single>&, com::Array<vb::Single>&)>;
  // A limit set to 90 % of the nominal rating's value of `slot`.
  const auto below = [&](int limit, int slot) -> Arrays {
    return [&nominal, limit, slot](com::Array<vb::Single>&, com::Array<vb::Single>& check) {
      check(limit) = 0.9f * nominal(slot);
    };
  };
  const auto input = [](int slot, double value) -> Arrays {
    return [slot, value](com::Array<vb::Single>& in, com::Array<vb::Single>&) {
      in(slot) = static_cast<vb::Single>(value);
    };
  };
  struct Variant {
    const char* name;
    Arrays change;
    std::vector<std::string> codes;
  };
  const Variant variants[] = {
      {"three shell passes", input(I::ShellPasses, 3), {"W5526"}},
      {"no shell pass", input(I::ShellPasses, 0), {"W5526"}},
      {"outlet not below the inlet", input(I::wTu, 12), {"W5008"}},
      {"negative subcooling", input(I::rDTsubc, -1), {"W5562"}},
      {"mean of outlet and evaporation below the minimum",
       [](auto&, auto& check) { check(C::MinMeanTemp) = 5; },
       {"W5576"}},
      {"duty below 0.8 times the lower nominal capacity", input(I::Q, 170000), {"W5701"}},
      {"duty above 1.2 times the upper nominal capacity", input(I::Q, 370000), {"W5702"}},
      {"freezing at the tube wall", input(I::rTdew, -10), {"W5567"}},
      {"tube Reynolds number below the minimum", input(I::wMV, 0.002), {"W5703"}},
      {"tube velocity below the minimum", input(I::wMV, 0.004), {"W5720"}},
      {"tube velocity below the lower warning", input(I::wMV, 0.0075), {"W0037"}},
      {"tube velocity above the upper warning", input(I::wMV, 0.023), {"W0038"}},
      {"tube velocity above the maximum", input(I::wMV, 0.027), {"W5019"}},
      {"table temperature too close to the outlet",
       [](auto& in, auto& check) {
         in(I::rTdew) = 1;
         check(C::MinApproach) = 5.5f;
       },
       {"W5721", "W5722"}},
      {"vapour through the plate's plane: warning", below(C::WarnVelPlate, O::VelPlate), {"W0702", "W0712"}},
      {"vapour along the pool: warning", below(C::WarnVelBelowPlate, O::VelBelowPlate), {"W0703", "W0712"}},
      {"mean vapour velocity: warning", below(C::WarnVelMean, O::VelMean), {"W0709", "W0712"}},
      {"entrainment: warning", below(C::WarnEntrainment, O::Entrainment), {"W0705", "W0712"}},
      {"separation holes: warning", below(C::WarnVelSepHoles, O::VelSepHoles), {"W0706", "W0712"}},
      {"above the plate: warning", below(C::WarnVelAbovePlate, O::VelAbovePlate), {"W0707", "W0712"}},
      {"distribution holes: warning", below(C::WarnVelDistHoles, O::VelDistHoles), {"W0708"}},
      {"below the distribution plate faster than through its holes", input(I::DistCrossSection, 0.001), {"W0709"}},
      {"vapour through the plate's plane: maximum", below(C::MaxVelPlate, O::VelPlate), {"W5704", "W5718"}},
      {"vapour along the pool: maximum", below(C::MaxVelBelowPlate, O::VelBelowPlate), {"W5705", "W5718"}},
      {"mean vapour velocity: maximum", below(C::MaxVelMean, O::VelMean), {"W5711", "W5718"}},
      {"entrainment: maximum", below(C::MaxEntrainment, O::Entrainment), {"W5707", "W5718"}},
      {"separation holes: maximum", below(C::MaxVelSepHoles, O::VelSepHoles), {"W5708", "W5718"}},
      {"above the plate: maximum", below(C::MaxVelAbovePlate, O::VelAbovePlate), {"W5709", "W5718"}},
      {"distribution holes: maximum", below(C::MaxVelDistHoles, O::VelDistHoles), {"W5710", "W5719"}},
      {"inlet connection: warning", below(C::WarnVelRefIn, O::VelRefIn), {"W0710"}},
      {"inlet connection: maximum", below(C::MaxVelRefIn, O::VelRefIn), {"W5712"}},
      {"suction connection: warning", below(C::WarnVelRefOut, O::VelRefOut), {"W0711"}},
      {"suction connection: maximum", below(C::MaxVelRefOut, O::VelRefOut), {"W5713"}},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    auto in = Inputs(kR134aWater);
    auto check = Checks();
    v.change(in, check);
    Rate(in, check, MakeTable(TableRows(kR134aWater.table)));
    EXPECT_EQ(Codes(sErrMsg), v.codes) << sErrMsg;
    const bool blocking = v.codes.front()[1] == '5';
    EXPECT_EQ(lngErr, blocking ? 500000 : 0);
    if (blocking) {
      // A stop before the results: nothing written.
      for (int s = 0; s <= out.UBound(); ++s) ASSERT_TRUE(IsNA(out(s))) << "slot " << s;
    } else {
      // A warning leaves the rating whole; only the quantity the variant moved differs.
      EXPECT_FALSE(IsNA(out(O::RefIn2Count)));
      EXPECT_NEAR(out(O::rMFR), nominal(O::rMFR), 1e-6 * nominal(O::rMFR));
    }
  }
}

// ---- Tables the rating cannot evaluate, and a model without tubes --------------------------------

TEST_F(FloodRating, ABadTableStopsWithW5700AndNothingElse) {
  Fluids(kR134aWater);
  const double m = -0.0167;
  const auto withShortArray = [&](int which) {
    Table t = MakeTable(TableRows("R134a water two inlets"));
    com::Array<vb::Single>* arrays[] = {&t.Dtl, &t.tlie, &t.m, &t.q};
    arrays[which]->ReDimPreserve(which == 3 ? 2 : 0);  // one shorter, or (intercepts) one longer
    return t;
  };
  const struct {
    const char* name;
    Table table;
  } bad[] = {
      {"row 0 without its slope", MakeTable({{5, 12, vb::NotAvailable, 7.0}})},
      {"three rows", MakeTable({{5, 12, m, 7.0}, {5, 14, m, 8.7}, {4, 12, m, 7.6}})},
      {"five rows", MakeTable({{5, 12, m, 7.0}, {5, 14, m, 8.7}, {4, 12, m, 7.6}, {4, 14, m, 9.3}, {3, 12, m, 8.1}})},
      {"four rows, the other pair of two ranges", MakeTable({{5, 12, m, 7.0}, {4, 12, m, 7.6}, {5, 14, m, 8.7}, {3, 14, m, 9.9}})},
      {"four rows, none of the first one's range", MakeTable({{5, 12, m, 7.0}, {4, 12, m, 7.6}, {3, 14, m, 9.9}, {2, 14, m, 10.5}})},
      {"four rows of one range", MakeTable({{5, 12, m, 7.0}, {5, 14, m, 8.7}, {5, 16, m, 10.4}, {5, 18, m, 12.1}})},
      {"two rows at one inlet temperature", MakeTable({{5, 12, m, 7.0}, {4, 12, m, 7.6}})},
      {"four rows, a pair at one inlet temperature", MakeTable({{5, 12, m, 7.0}, {5, 12, m, 7.1}, {4, 12, m, 7.6}, {4, 14, m, 9.3}})},
      {"inlet temperatures shorter than the ranges", withShortArray(1)},
      {"slopes shorter than the ranges", withShortArray(2)},
      {"intercepts longer than the ranges", withShortArray(3)},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    auto in = Inputs(kR134aWater);
    in(I::wMV) = 0.0075f;  // a warning before the table, which the stop replaces
    Rate(in, Checks(), b.table);
    EXPECT_EQ(lngErr, 500000);
    EXPECT_EQ(Codes(sErrMsg), std::vector<std::string>{"W5700"}) << sErrMsg;
    for (int s = 0; s <= out.UBound(); ++s) ASSERT_TRUE(IsNA(out(s))) << "slot " << s;
  }
}

TEST_F(FloodRating, AModelWithoutTubesRaisesADivisionErrorToTheCaller) {
  Fluids(kR134aWater);
  auto in = Inputs(kR134aWater);
  in(I::TubeCount) = 0;
  try {
    Rate(in, kR134aWater);
    ADD_FAILURE() << "the rating answered: " << lngErr << " " << sErrMsg;
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), vb::err::DivisionByZero);
  }
  EXPECT_EQ(lngErr, 0);
}

// ---- The refrigerant set -------------------------------------------------------------------------

TEST_F(FloodRating, ItsPropertySetIsAlwaysComputedAndKeptForNoOtherDriver) {
  Fluids(kR134aWater);
  auto in = Inputs(kR134aWater);
  Rate(in, kR134aWater);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  auto& g = st::MorviGlobals();
  ASSERT_EQ(g.keptSet.kind, st::KeptSetKind::Flooded);
  EXPECT_EQ(g.keptSet.lngCode, kR134a);
  const com::Array<vb::Single> first = out;

  // A spoilt set recorded as the very request of this rating is computed again all the same.
  g.FluidProperties.Hlv = 1;
  g.FluidProperties.RhoVap = 1;
  Rate(in, kR134aWater);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  for (int s : {O::rMFR, O::Hlv, O::RhoVap, O::VelRefOut, O::Entrainment}) EXPECT_EQ(out(s), first(s)) << "slot " << s;

  // A dry-expansion driver asking for the same refrigerant at the same states, with reuse on, does
  // not take the flooded set.
  const auto request = st::EvaporatingSetRecord(kR134a, g.boCASFluid, out(O::T0), 0, 40, 3, -1, 0, 0, 1);
  vb::Long e = 0;
  bool computed = false;
  EXPECT_FALSE(st::TakeKeptRefrigerantSet(g, request, 1, e, [&](st::FluidProperties&) { computed = true; }));
  EXPECT_TRUE(computed);
}

}  // namespace
