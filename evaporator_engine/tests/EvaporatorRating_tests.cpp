// The dry-expansion evaporator rating by name (MakeEvapRatingNEW and the older MakeEvapRating) on
// the two fixture models of one 205 mm shell (plain and microfin tubes), rated with the property
// component of the program folder: balances close, temperatures are ordered, the rating moves the
// right way with flow, surface, fouling, superheat and duty, and every way out leaves the slots it
// should.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../../engine_common/tests/RatingFixtures.h"
#include "EvapRating.h"
#include "EvapTestSupport.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/MORVI_mRPP.h"
#include "morvi/EvapSlots.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"

namespace {

using namespace morvi_test;
namespace I = morvi::EvapRatingIn;
namespace K = morvi::EvapRatingCheck;
namespace O = morvi::EvapRatingOut;

constexpr const char* kPlain = "EVP-205-100P";
constexpr const char* kMicrofin = "EVP-205-100M";

// One duty: the fluids, the secondary fluid's temperatures and flow, the entered dew temperature.
struct Duty {
  const char* name;
  vb::Long refrigerant;
  vb::Long brine;
  vb::Single concentration;
  double Q, wTi, wTu, wMV, tdew;
};
const Duty kR134aWater{"R134a, water", kR134a, kWater, 0, 100000, 12, 7, 0.00477, 2};
const Duty kR407CWater{"R407C, water", kR407C, kWater, 0, 100000, 12, 7, 0.00477, 2};
const Duty kR410AWater{"R410A, water", kR410A, kWater, 0, 100000, 12, 7, 0.00477, 2};
const Duty kR134aGlycol{"R134a, 30 % ethylene glycol", kR134a, kEthyleneGlycol, 30, 80000, 0, -4, 0.00524, -9};

bool IsNA(vb::Single v) { return v == vb::NotAvailable; }
bool SameBits(vb::Single x, vb::Single y) { return std::memcmp(&x, &y, sizeof x) == 0; }

class EvaporatorRating : public EngineTest {
 protected:
  // The input array of `model` for `duty`: the entered duty, 5 K superheat, liquid condensed at 40
  // degC and subcooled 3 K, inlet quality from it, counter-current, dew search on.
  com::Array<vb::Single> Inputs(const std::string& model, const Duty& d) {
    static const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "evaporator_models.csv");
    com::Array<vb::Single> in(0, I::kUpper);
    for (const auto& [slot, value] : models.at(model)) in(slot) = static_cast<vb::Single>(value);
    in(I::BrineCode) = static_cast<vb::Single>(d.brine);
    in(I::BrineConc) = d.concentration;
    in(I::RefCode) = static_cast<vb::Single>(d.refrigerant);
    in(I::Q) = static_cast<vb::Single>(d.Q);
    in(I::wTi) = static_cast<vb::Single>(d.wTi);
    in(I::wTu) = static_cast<vb::Single>(d.wTu);
    in(I::wMV) = static_cast<vb::Single>(d.wMV);
    in(I::FoulingExt) = 0.000017f;
    in(I::rTdew) = static_cast<vb::Single>(d.tdew);
    in(I::rDTsuph) = 5;
    in(I::rTcdew) = 40;
    in(I::rDTsubc) = 3;
    in(I::Input22) = -1;
    in(I::FindTdew) = 1;
    in(I::FlowArrangement) = 1;
    in(I::ReusePhysProp) = 0;
    in(I::Mode35) = 1;
    return in;
  }
  com::Array<vb::Single> Checks() {
    return rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "check_values.csv", K::kUpper);
  }
  // Selects the duty's fluids on the component.
  void Fluids(const Duty& d) { UseComponent(d.refrigerant, d.brine, d.concentration); }

  // One rating by name; the output and the status pair stay in out, lngErr, sErrMsg.
  void Rate(com::Array<vb::Single>& in, com::Array<vb::Single> check, const char* method = "MakeEvapRatingNEW") {
    out = com::Array<vb::Single>(0, O::kUpper);
    sErrMsg.clear();
    lngErr = -1;
    com::Call(*engine, method, in, check, out, lngErr, sErrMsg);
  }
  void Rate(com::Array<vb::Single>& in, const char* method = "MakeEvapRatingNEW") { Rate(in, Checks(), method); }

  // Outlet vapour enthalpy minus inlet enthalpy of the refrigerant at the entered states, J/kg.
  double EnthalpyRise(const com::Array<vb::Single>& in) {
    st::FluidProperties r;
    r.lngCode = vb::CLng(in(I::RefCode));
    double t = in(I::rTdew), ds = in(I::rDTsuph), tc = in(I::rTcdew), dsc = in(I::rDTsubc), xi = -1, p1 = 0, p2 = 0;
    vb::Integer mode = 1;
    vb::Long e = 0;
    std::string m;
    st::CalculateRPP(t, ds, tc, dsc, xi, p1, p2, r, e, m, mode);
    EXPECT_EQ(e, 0) << m;
    return r.HSuph1 - r.Hin;
  }

  com::Array<vb::Single> out;
};

// ---- The duties on both models ---------------------------------------------------------------------

TEST_F(EvaporatorRating, BalancesCloseTemperaturesAreOrderedAndMagnitudesAreThoseOfSuchAModel) {
  for (const char* model : {kPlain, kMicrofin}) {
    for (const Duty& duty : {kR134aWater, kR407CWater, kR410AWater, kR134aGlycol}) {
      // The smooth bore cannot cool the glycol to -4 degC boiling at -9 degC: below 60 kg/(m2 s) its
      // boiling coefficient falls faster than the duty, and the balance of the outlet runs down to the
      // velocity stop (a way out of its own below). A maker rates the plain-tube model on that glycol
      // at -14 degC, 10 K under the outlet, where it gives the duty.
      Duty d = duty;
      if (model == std::string(kPlain) && d.brine == kEthyleneGlycol) d.tdew = -14;
      SCOPED_TRACE(std::string(model) + ", " + d.name);
      Fluids(d);
      auto in = Inputs(model, d);
      const auto check = Checks();
      Rate(in, check);
      ASSERT_EQ(lngErr, 0) << sErrMsg;

      // The secondary fluid gives up what the two zones take, and the refrigerant carries it.
      const double q = out(O::QCalc);
      const double secondary = out(O::UserFluidDensity) * out(O::UserFluidCp) * d.wMV * (d.wTi - out(O::wTuCalc));
      EXPECT_NEAR(secondary, q, 0.01 * q);
      EXPECT_NEAR(out(O::rMFR) * EnthalpyRise(in), q, 0.02 * q);
      const auto single = [](double x) { return 2e-6 * std::abs(x) + 1e-3; };
      EXPECT_NEAR(out(O::QCalc), out(O::Res58) + out(O::Res14), single(q));
      EXPECT_NEAR(out(O::rDP), out(O::Res39) + out(O::Res45), single(out(O::rDP)));
      EXPECT_NEAR(out(O::wDP), (out(O::Res33) + out(O::Res34) + out(O::Res35) + out(O::Res36)) * in(I::CorrDPBRINE),
                  single(out(O::wDP)));
      EXPECT_NEAR(out(O::K), q / ((out(O::Res17) + out(O::Res57)) * out(O::DTML)), single(out(O::K)));

      // Counter-current: the secondary fluid cools from its inlet past the dew point to its outlet,
      // always above the refrigerant, which enters below it.
      EXPECT_GT(d.wTi, out(O::Res19));
      EXPECT_GT(out(O::Res19), out(O::wTuCalc));
      EXPECT_GT(out(O::wTuCalc), out(O::rTstart));
      EXPECT_LT(d.tdew + 5, d.wTi);
      if (d.refrigerant == kR407C) {
        // The zeotrope enters below its dew temperature by part of its glide.
        EXPECT_LT(out(O::rTstart), d.tdew - 1);
      } else if (d.refrigerant == kR134a) {
        // A pure fluid enters above it by the saturation rise of the tube-side pressure drop.
        EXPECT_GT(out(O::rTstart), d.tdew);
        EXPECT_LT(out(O::rTstart), d.tdew + 3);
      }

      // Block B meets the duty within the search tolerance, inside the dew-temperature range.
      const double tol = check(K::TolTdew) * (sErrMsg.find("W0536") != std::string::npos ? 2 : 1);
      EXPECT_LE(std::abs(out(O::Res63Match)), tol);
      EXPECT_GE(out(O::rTdewMatch), check(K::TdewMin));
      EXPECT_LE(out(O::rTdewMatch), check(K::TdewMax));
      EXPECT_NEAR(out(O::QCalcMatch), d.Q, 0.01 * d.Q);

      // Magnitudes of a 100 kW class model.
      EXPECT_GT(q, 0.3 * d.Q);
      EXPECT_LT(q, 3 * d.Q);
      // The smooth bore boils at a low mass flux; the glycol duty at -9 degC takes the maker's
      // heat-flux and low-temperature corrections (about 0.6 together).
      const double kLow = d.brine == kEthyleneGlycol ? 450 : (model == std::string(kPlain) ? 600 : 800);
      EXPECT_GT(out(O::K), kLow);
      EXPECT_LT(out(O::K), 3000);
      EXPECT_GT(out(O::rVel), 2);
      EXPECT_LT(out(O::rVel), 15);

      // Echo slots bit for bit; the slots no path writes stay not available.
      struct Run {
        int outFirst, outLast, inFirst;
      };
      for (const Run& r : {Run{131, 132, 99}, Run{134, 142, 25}, Run{143, 143, 35}, Run{146, 148, 39},
                           Run{149, 152, 43}, Run{153, 181, 48}, Run{182, 202, 78}})
        for (int s = r.outFirst; s <= r.outLast; ++s)
          EXPECT_TRUE(SameBits(out(s), in(s - r.outFirst + r.inFirst))) << "echo slot " << s;
      EXPECT_TRUE(SameBits(out(O::RefConnIn), in(I::refin)));
      EXPECT_TRUE(SameBits(out(O::RefConnOut), in(I::refout)));
      for (int s : {0, 133, 203, 212, 215, 217, 218, 219, 220}) EXPECT_TRUE(IsNA(out(s))) << "slot " << s;
      EXPECT_TRUE(SameBits(out(O::BrineMaxFlowRate), check(K::WMAX)));
    }
  }
}

// ---- Trends ------------------------------------------------------------------------------------------

TEST_F(EvaporatorRating, CapacityMovesTheRightWay) {
  Fluids(kR134aWater);
  const auto rate = [&](const char* model, auto change) {
    auto in = Inputs(model, kR134aWater);
    in(I::FindTdew) = 0;
    change(in);
    Rate(in);
    EXPECT_EQ(lngErr, 0) << sErrMsg;
    return std::map<std::string, double>{{"Q", out(O::QCalc)}, {"dp", out(O::rDP)}, {"Lsuph", out(O::Res18)}};
  };
  const auto none = [](com::Array<vb::Single>&) {};
  const auto base = rate(kMicrofin, none);
  const auto moreWater = rate(kMicrofin, [](auto& in) { in(I::wMV) = 0.006f; });
  const auto moreTubes = rate(kMicrofin, [](auto& in) { in(I::NT) = 120; });
  const auto shellFouled = rate(kMicrofin, [](auto& in) { in(I::FoulingExt) = 0.0002f; });
  const auto tubeFouled = rate(kMicrofin, [](auto& in) { in(I::FoulingInt) = 0.0001f; });
  const auto moreSuperheat = rate(kMicrofin, [](auto& in) { in(I::rDTsuph) = 7; });
  const auto plain = rate(kPlain, none);
  EXPECT_GT(moreWater.at("Q"), base.at("Q"));
  EXPECT_GT(moreWater.at("dp"), base.at("dp"));  // more duty, more vapour
  EXPECT_GT(moreTubes.at("Q"), base.at("Q"));
  EXPECT_LT(shellFouled.at("Q"), base.at("Q"));
  EXPECT_LT(tubeFouled.at("Q"), base.at("Q"));
  EXPECT_GT(base.at("Q"), plain.at("Q"));
  EXPECT_GT(moreSuperheat.at("Lsuph"), base.at("Lsuph"));
  EXPECT_LT(moreSuperheat.at("Q"), base.at("Q"));
}

TEST_F(EvaporatorRating, FoundDewTemperatureFallsWhenTheRequiredDutyRises) {
  Fluids(kR134aWater);
  double previous = 1e9;
  for (double q : {90000.0, 100000.0, 110000.0}) {
    auto in = Inputs(kMicrofin, kR134aWater);
    in(I::Q) = static_cast<vb::Single>(q);
    in(I::wMV) = static_cast<vb::Single>(q / 100000 * 0.00477);
    Rate(in);
    ASSERT_EQ(lngErr, 0) << q << ": " << sErrMsg;
    EXPECT_LT(out(O::rTdewMatch), previous) << q;
    previous = out(O::rTdewMatch);
  }
}

// A duty far above the model's capacity: the search lowers the dew temperature until the wall on
// the water side lies below its freezing point. The shell-side coefficient then takes the wall
// viscosity just above the freezing point, and the rating ends with the freezing warning of the
// wall rather than a property error; the duty is met at a dew temperature far below the water.
// The low-temperature correction is left out: on a third of the tube length it lifts the model's
// capacity below -5 degC so far that the duty is met with the wall 1.7 K above freezing.
TEST_F(EvaporatorRating, AnOverloadedModelWarnsOfAFreezingWall) {
  Fluids(kR134aWater);
  auto in = Inputs(kMicrofin, kR134aWater);
  in(I::LT) = 1.0f;  // the 100 kW duty on a third of the model's surface
  auto check = Checks();
  check(K::ExclLowTCorr) = 0;
  Rate(in, check);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NE(sErrMsg.find("W0571"), std::string::npos) << sErrMsg;
  EXPECT_LT(out(O::Res26Match), 0);
  EXPECT_NEAR(out(O::QCalcMatch), 100000, 0.01 * 100000);
  EXPECT_LT(out(O::rTdewMatch), -2);
}

// ---- Ways out ----------------------------------------------------------------------------------------

// Slots written by every way out that reached the end of the set-up (header) and by block A.
const std::vector<int> kHeader = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 81, 206, 207, 216};
const std::vector<int> kBlockA = {14, 18, 22, 26, 39, 52, 62, 65, 72, 204, 208, 210};
const std::vector<int> kShellA = {27, 38, 214};
const std::vector<int> kBlockB = {73, 85, 111, 120, 121, 124, 205, 209, 211};
const std::vector<int> kShellB = {86, 97, 213};
const std::vector<int> kEcho = {131, 150, 181, 202};

TEST_F(EvaporatorRating, EachWayOutWithItsCodeAndSlots) {
  struct Case {
    const char* name;
    const char* model;
    const Duty* duty;
    void (*change)(com::Array<vb::Single>&, com::Array<vb::Single>&);
    vb::Long err;
    const char* code;  // expected in sErrMsg
    bool header, blockA, shellA, blockB, echo;
  };
  using A = com::Array<vb::Single>;
  const Case cases[] = {
      {"three shell passes", kPlain, &kR134aWater, [](A& in, A&) { in(I::NPBRINE) = 3; }, 500000, "W5526", false, false,
       false, false, false},
      {"200 tubes in a shell for 148", kPlain, &kR134aWater, [](A& in, A&) { in(I::NT) = 200; }, 500000, "W5013", true, false,
       false, false, false},
      // A velocity stop comes after the state it checks, with that state's slots: block B with the
      // search (the required duty's vapour through four passes runs above the range, and faster
      // still at the lower dew temperatures the search would go on to), block A without it.
      {"four refrigerant passes", kPlain, &kR134aWater, [](A& in, A&) { in(I::NPRef) = 4; }, 500000, "W0578", true, true,
       false, true, false},
      {"R410A below a lowest velocity of 6 m/s", kPlain, &kR410AWater, [](A&, A& c) { c(K::MinVapVel) = 6; }, 500000, "W0577",
       true, true, false, true, false},
      {"R410A below 4 m/s without the search", kPlain, &kR410AWater,
       [](A& in, A& c) { c(K::MinVapVel) = 4, in(I::FindTdew) = 0; }, 500000, "W5574", true, true, false, false, false},
      {"flow above the model's maximum", kPlain, &kR134aWater, [](A& in, A&) { in(I::wMV) = 0.013f; }, 500000, "W5550", false,
       false, false, false, false},
      {"water 8 to 4 degC at -6 degC", kPlain, &kR134aWater,
       [](A& in, A&) { in(I::wTi) = 8, in(I::wTu) = 4, in(I::rTdew) = -6; }, 500000, "W5567", false, false, false,
       false, false},
      // Glycol 0 to -4 degC at -9 degC leaves the 5 K superheat 4 K at the hot end: the smooth bore's
      // duty stays below what the glycol gives at every outlet temperature. Block A has no state to
      // report; the search finds the dew temperature of the duty, or without it the rating stops.
      {"the glycol duty on the smooth bore", kPlain, &kR134aGlycol, [](A&, A&) {}, 0, "W0557", true, false, false, true,
       true},
      {"the glycol duty on the smooth bore without the search", kPlain, &kR134aGlycol, [](A& in, A&) { in(I::FindTdew) = 0; },
       500000, "W5557", true, false, false, false, false},
      {"a superheat the short tubes cannot reach", kMicrofin, &kR134aWater,
       [](A& in, A&) { in(I::LT) = 0.4f, in(I::rDTsuph) = 7.5f; }, 500000, "W5509", true, false, false, false, false},
      // A duty below the model's capacity asks for a dew temperature the approach limits: the search
      // rates the model at the highest one the entered superheat allows (12 - 5 / 0.55 degC) and
      // stops there, quoting block B's limit; at 40 kW (the water's flow with it) the shipped 0.8
      // lets it meet the duty.
      {"a duty far below the model's capacity", kMicrofin, &kR134aWater,
       [](A& in, A& c) { in(I::Q) = 50000, c(K::FactorMaxDTsuph) = 0.55f; }, 500000, "W0539_5.00_5.00_", true, true,
       false, true, false},
      {"a duty far below the model's capacity, the shipped approach", kMicrofin, &kR134aWater,
       [](A& in, A&) { in(I::Q) = 40000, in(I::wMV) *= 0.4f; }, 0, "", true, true, true, true, true},
      // The search rates the model at the limit and stops there with a code of its own, quoting the
      // capacity block B reports there (more than the duty) and the duty; W5561 stays the check of
      // an entered dew temperature above the limit.
      {"the found dew temperature above TdewMax", kMicrofin, &kR134aWater,
       [](A& in, A& c) { in(I::Q) = 60000, c(K::TdewMax) = 3; }, 500000, "W5539_", true, true, false, true, false},
      {"the entered dew temperature above TdewMax", kMicrofin, &kR134aWater,
       [](A& in, A& c) { in(I::rTdew) = 3.5f, c(K::TdewMax) = 3; }, 500000, "W5561_3.50_3.00_", false, false, false,
       false, false},
      {"no search", kPlain, &kR134aWater, [](A& in, A&) { in(I::FindTdew) = 0; }, 0, "", true, true, true, false, true},
      {"one refrigerant pass, glycol", kMicrofin, &kR134aGlycol, [](A& in, A&) { in(I::NPRef) = 1, in(I::FindTdew) = 0; }, 0,
       "W0800", true, true, true, false, true},
      {"layout 4 with Bell-Delaware", kPlain, &kR134aWater, [](A& in, A&) { in(I::TubeDisposition) = 4; }, 0, "W0540", true,
       true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fluids(*c.duty);
    auto in = Inputs(c.model, *c.duty);
    auto check = Checks();
    c.change(in, check);
    Rate(in, check);
    EXPECT_EQ(lngErr, c.err) << sErrMsg;
    EXPECT_NE(sErrMsg.find(c.code), std::string::npos) << sErrMsg;
    if (c.err == 500000) {
      EXPECT_EQ(sErrMsg.rfind(c.code, 0), 0u) << "the blocking entry stands first: " << sErrMsg;
    }
    for (int s : {4, 5, 81}) EXPECT_FALSE(IsNA(out(s))) << "slot " << s;
    const auto written = [&](const std::vector<int>& slots, bool expected) {
      for (int s : slots) EXPECT_EQ(!IsNA(out(s)), expected) << "slot " << s;
    };
    written({1, 3, 7, 13, 206}, c.header);
    written(kBlockA, c.blockA);
    written(kShellA, c.shellA);
    written(kBlockB, c.blockB);
    written(kShellB, c.blockB && c.echo);
    written(kEcho, c.echo);
  }
}

// One rule for every velocity check of both blocks, both drivers and the warnings: a velocity fails a
// limit exactly when the velocity as listed (two decimals) lies beyond the limit as listed, and the
// entry then quotes the velocity's own figure beyond the listed limit. 15.005 m/s is listed 15.00 and
// is not above 15 (block B's check compared it unrounded and stopped with "W0578_15.00_15_16/");
// 15.0051 m/s is listed 15.01 and is. Velocities at and around
// the upper limit (1.25 MaxVapVel, 15 m/s, and 15.625 m/s where a limit has three decimals), the
// lower limit after the search (the lowest velocity / 1.25) and block A's lowest velocity; block A's
// stop and block B's on the same upper limit agree, and the search ends on a pass outside the range
// (OutsideTheVelocityRange) exactly when block B's check stops it.
TEST_F(EvaporatorRating, AVelocityFailsALimitExactlyWhenItsQuoteShowsIt) {
  Fluids(kR134aWater);
  auto in = Inputs(kPlain, kR134aWater);
  // The value (field 1) and the limit (field 2) of the first entry of a list.
  const auto field = [](const std::string& list, int k) {
    size_t from = list.find('_');
    for (int j = 1; j < k; ++j) from = list.find('_', from + 1);
    return std::stod(list.substr(from + 1, list.find('_', from + 1) - from - 1));
  };
  struct Limit {
    const char* name;
    double maxVapVel, lowestVel;  // the check values the limit comes from
    double limit;                 // the limit the velocities lie around
    bool upper;
  };
  const Limit limits[] = {{"1.25 x 12 m/s", 12, 2, 15, true},
                          {"1.25 x 12.5 m/s", 12.5, 2, 15.625, true},
                          {"2 m/s / 1.25 after the search", 12, 2, 1.6, false},
                          {"block A's lowest 2 m/s", 12, 2, 2, false},
                          {"block A's lowest 2.333 m/s", 12, 2.333, 2.333, false}};
  const double offsets[] = {-0.0101, -0.0051, -0.005, -0.0049, 0, 0.0049, 0.005, 0.0051, 0.0101};
  int failed = 0, passed = 0;
  for (const Limit& l : limits)
    for (double offset : offsets)
      for (bool newer : {true, false}) {
        const double v = l.limit + offset;
        SCOPED_TRACE(std::string(l.name) + ", v " + std::to_string(v) + (newer ? ", newer" : ", older"));
        auto check = Checks();
        out = com::Array<vb::Single>(0, O::kUpper);
        vb::Long err = 0;
        std::string msg;
        morvi::EvapRating rating(*engine, newer, {in, check, out}, {err, msg});
        rating.MaxVapVel = l.maxVapVel;
        rating.lowestVel = l.lowestVel;
        const bool blockALimit = std::string(l.name).rfind("block A", 0) == 0;
        // Listed: to two decimals, a tie to the even digit.
        const double listed = vb::Round(v, 2);
        // The verdict the quotes give: the listed velocity beyond the listed limit.
        const double listedLimit = vb::Round(l.limit, 2);
        const bool beyond = l.upper ? listed > listedLimit + 1e-9 : listed < listedLimit - 1e-9;

        // Block A's stop (W5574 below the lowest velocity, W5575 above 1.25 MaxVapVel).
        std::string blockA;
        try {
          rating.CheckVelocityOfBlockA(v);
        } catch (const st::StatusStop&) {
          blockA = msg;
        }
        // Block B's check after the search (W0577 below the lowest velocity / 1.25, W0578 above).
        err = 0;
        msg.clear();
        const bool blockB = rating.CheckNominalVelocity(v);
        const std::string blockBList = msg;
        // The search's end on a pass outside the range, for a pass with this velocity.
        rating.SH(morvi::suph::G) = v;
        rating.ref.RhoVap = 1;
        EXPECT_EQ(rating.OutsideTheVelocityRange(), blockB);

        const std::string& entry = blockALimit ? blockA : blockBList;
        const bool stops = blockALimit ? !blockA.empty() : blockB;
        if (!blockALimit && l.upper) { EXPECT_EQ(!blockA.empty(), blockB) << "block A: " << blockA; }
        EXPECT_EQ(stops, beyond) << entry;
        (stops ? failed : passed)++;
        if (!stops) continue;
        // The entry quotes the velocity unrounded (a message converts it to the user's units before
        // it rounds it) and the limit as listed: the quote shows why it fails.
        const char* code = blockALimit ? "W5574_" : (l.upper ? "W0578_" : "W0577_");
        EXPECT_EQ(entry.rfind(code, 0), 0u) << entry;
        EXPECT_EQ(entry.substr(6, entry.find('_', 6) - 6), st::Figure(v)) << entry;
        EXPECT_NEAR(field(entry, 2), listedLimit, 1e-9) << entry;
        EXPECT_TRUE(l.upper ? field(entry, 1) > field(entry, 2) : field(entry, 1) < field(entry, 2)) << entry;
      }
  EXPECT_GT(failed, 0);
  EXPECT_GT(passed, 0);
}

// The vapour-velocity warnings of either block follow the same rule: each quotes the velocity's own
// figure and the limit as listed, the velocity beyond the limit; a velocity listed at the limit warns
// of nothing.
TEST_F(EvaporatorRating, AVelocityWarningQuotesTheVelocityBeyondItsLimit) {
  Fluids(kR134aWater);
  auto in = Inputs(kPlain, kR134aWater);
  const auto field = [](const std::string& entry, int k) {
    size_t from = entry.find('_');
    for (int j = 1; j < k; ++j) from = entry.find('_', from + 1);
    return std::stod(entry.substr(from + 1, entry.find('_', from + 1) - from - 1));
  };
  for (bool newer : {true, false})
    for (double v : {1.995, 1.9951, 2.0049, 7.995, 7.9949, 8.0, 8.0051, 14.9951, 15.005, 15.0051, 16.995, 17.004,
                     17.005, 17.0051, 19.0}) {
      SCOPED_TRACE(std::to_string(v) + (newer ? ", newer" : ", older"));
      auto check = Checks();
      out = com::Array<vb::Single>(0, O::kUpper);
      vb::Long err = 0;
      std::string msg;
      morvi::EvapRating rating(*engine, newer, {in, check, out}, {err, msg});
      rating.MaxVapVel = 12;
      rating.lowestVel = 2;
      rating.lowVelLimit = 8;
      rating.VelocityWarnings(v);
      const double listed = vb::Round(v, 2);
      size_t start = 0;
      while (start < msg.size()) {
        const std::string entry = msg.substr(start, msg.find('/', start) - start);
        start = msg.find('/', start) + 1;
        const bool below = entry.rfind("W0575", 0) == 0 || entry.rfind("W0577", 0) == 0;
        EXPECT_EQ(entry.substr(6, entry.find('_', 6) - 6), st::Figure(v)) << entry;
        EXPECT_TRUE(below ? field(entry, 1) < field(entry, 2) : field(entry, 1) > field(entry, 2)) << entry;
      }
      // Which warnings: the newer's lowest velocity (2) before its low limit (8), its 17 m/s before
      // 1.25 MaxVapVel; the older's low limit and 17 m/s alone.
      const auto has = [&](const char* code) { return msg.find(code) != std::string::npos; };
      if (newer) {
        EXPECT_EQ(has("W0577"), listed < 2);
        EXPECT_EQ(has("W0575"), listed >= 2 && listed < 8);
        EXPECT_EQ(has("W0576"), listed > 17);
        EXPECT_EQ(has("W0578"), listed > 15 && listed <= 17);
      } else {
        EXPECT_EQ(has("W0575"), listed < 8);
        EXPECT_EQ(has("W0576"), listed > 17);
      }
    }
}

// Entered temperatures the property tables hold no state for: the rating blocks with the input
// check that refuses them (the set's refusal is no message for the user), in both drivers, before
// any result of the model is written.
TEST_F(EvaporatorRating, TemperaturesBeyondThePropertyTablesBlockWithTheirInputCheck) {
  struct Case {
    const char* what;
    int slot;
    vb::Single value;
    const char* code;
  };
  const Case cases[] = {
      {"a dew temperature above the critical one", I::rTdew, 500, "W5830_500.00_"},
      {"a dew temperature below the tables", I::rTdew, -150, "W5560_-150.00_"},
      {"a superheat beyond the tables", I::rDTsuph, 1000, "W5565_1000.00_"},
  };
  Fluids(kR134aWater);
  for (const char* method : {"MakeEvapRatingNEW", "MakeEvapRating"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(method) + ": " + c.what);
      auto in = Inputs(kPlain, kR134aWater);
      in(c.slot) = c.value;
      Rate(in, method);
      EXPECT_EQ(lngErr, 500000) << sErrMsg;
      EXPECT_EQ(sErrMsg.rfind(c.code, 0), 0u) << sErrMsg;
      EXPECT_TRUE(IsNA(out(O::QCalc)));
    }
  }
}

TEST_F(EvaporatorRating, DuePathsOfTheSearchSwitch) {
  Fluids(kR134aWater);
  // No search: block A only, the entered outlet temperature in slot 81.
  auto in = Inputs(kMicrofin, kR134aWater);
  in(I::FindTdew) = 0;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  for (int s = 73; s <= 130; ++s)
    if (s != 81) { EXPECT_TRUE(IsNA(out(s))) << "slot " << s; }
  EXPECT_EQ(out(O::wTuCalcMatch), in(I::wTu));
  const double searched = out(O::QCalc);
  // A fixed outlet: one balance step at the entered outlet temperature.
  in(I::FindTdew) = -1;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(out(O::wTuCalc), in(I::wTu));
  EXPECT_TRUE(IsNA(out(O::rTdewMatch)));
  // The balanced rating's outlet differs from the entered one, so its duty does too.
  EXPECT_NE(out(O::QCalc), searched);
  // Layout 4 under Bell-Delaware rates as layout 1.
  in(I::FindTdew) = 0;
  in(I::TubeDisposition) = 4;
  Rate(in);
  EXPECT_EQ(out(O::QCalc), searched);
}

// ---- Faults mended -----------------------------------------------------------------------------------

TEST_F(EvaporatorRating, FoulingBelowTheMinimumRatesAsTheMinimum) {
  Fluids(kR134aWater);
  auto in = Inputs(kPlain, kR134aWater);
  in(I::FindTdew) = 0;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const vb::Single atMinimum = out(O::QCalc);
  in(I::FoulingExt) = 0;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NE(sErrMsg.find("W0017"), std::string::npos);
  EXPECT_EQ(out(O::QCalc), atMinimum);
}

TEST_F(EvaporatorRating, AToleranceThatRoundsToZeroStillCompletesTheSearch) {
  Fluids(kR134aWater);
  auto in = Inputs(kMicrofin, kR134aWater);
  auto check = Checks();
  check(K::TolwTu) = 0.0004f;
  Rate(in, check);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_LE(std::abs(out(O::Res63Match)), 2 * check(K::TolTdew));
}

TEST_F(EvaporatorRating, WarningsBeforeAMassFluxWarningStayInFront) {
  Fluids(kR134aGlycol);
  auto in = Inputs(kMicrofin, kR134aGlycol);
  in(I::NPRef) = 1;
  in(I::FindTdew) = 0;
  in(I::FoulingExt) = 0;  // W0017 at the set-up
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const auto w17 = sErrMsg.find("W0017"), w800 = sErrMsg.find("W0800");
  ASSERT_NE(w17, std::string::npos) << sErrMsg;
  ASSERT_NE(w800, std::string::npos) << sErrMsg;
  EXPECT_LT(w17, w800) << sErrMsg;
  EXPECT_EQ(sErrMsg.find("W0800", w800 + 1), std::string::npos) << "each code once: " << sErrMsg;
}

TEST_F(EvaporatorRating, AKeptSetIsReusedOnlyForTheConditionsItWasComputedFor) {
  Fluids(kR134aWater);
  auto in = Inputs(kMicrofin, kR134aWater);
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const vb::Single computed = out(O::rTdewMatch);
  in(I::ReusePhysProp) = 1;
  Rate(in);
  EXPECT_EQ(out(O::rTdewMatch), computed);  // the same conditions: the same result
  // Another dew temperature, reused: as a computing call at that temperature.
  in(I::rTdew) = 0;
  Rate(in);
  const vb::Single reusedCold = out(O::QCalc);
  in(I::ReusePhysProp) = 0;
  Rate(in);
  EXPECT_EQ(out(O::QCalc), reusedCold);
  // Another refrigerant, reused.
  SetFluid(kRefSide, kR407C);
  in(I::RefCode) = static_cast<vb::Single>(kR407C);
  in(I::ReusePhysProp) = 1;
  Rate(in);
  const vb::Single reusedOther = out(O::QCalc);
  in(I::ReusePhysProp) = 0;
  Rate(in);
  EXPECT_EQ(out(O::QCalc), reusedOther);
}

// The freezing checks of a search pass block nothing, so a failure there is the component's. The
// check has no error trap of its own and the driver none either: the component's error leaves the
// call by name with its own number, block A already written, no block B and no echo, lngErr as the
// search pass had set it.
TEST_F(EvaporatorRating, APropertyErrorInASearchPassEndsTheRatingWithItsNumber) {
  // The real component behind a stand-in that fails one look-up: the second request for the
  // secondary fluid's freezing point at 0 degC, which only the freezing checks make (the first at
  // the set-up, the next in the first search pass).
  Fluids(kR134aWater);
  const com::ObjectPtr real = st::MorviGlobals().oPhysPropCalculator;
  int asked = 0;
  UseStandIn([&](st::PhysPropCode code, vb::Single t, vb::Single p, vb::Single state, vb::Integer side) {
    if (code == st::PhysPropCode::FreezingTemperature && side == kBrineSide && t == 0 && ++asked == 2)
      vb::Raise(static_cast<int32_t>(0x800403FCu), "invalid property");
    std::string err;
    return com::Call(real, "GetPhysProp", static_cast<vb::Long>(code), t, p, state, side, err).ToDouble();
  });
  standIn->twoPhase = [&](double t, double p, double x, vb::Integer side, com::Array<vb::Long>& codes,
                          com::Array<double>& values) { com::Call(real, "Get2phData", t, p, x, side, codes, values); };
  auto in = Inputs(kMicrofin, kR134aWater);
  in(I::Q) = 110000;  // above the model's duty at the entered dew temperature: the search runs
  in(I::wMV) = static_cast<vb::Single>(1.1 * 0.00477);
  auto check = Checks();
  out = com::Array<vb::Single>(0, O::kUpper);
  sErrMsg.clear();
  lngErr = -1;
  try {
    com::Call(*engine, "MakeEvapRatingNEW", in, check, out, lngErr, sErrMsg);
    ADD_FAILURE() << "no error raised: " << lngErr << " " << sErrMsg;
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), static_cast<int32_t>(0x800403FCu));
  }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(lngErr, 0);
  EXPECT_FALSE(IsNA(out(O::QCalc)));  // block A was rated
  for (int s : kBlockB) EXPECT_TRUE(IsNA(out(s))) << "slot " << s;
  for (int s : kEcho) EXPECT_TRUE(IsNA(out(s))) << "slot " << s;
}

// ---- The older driver beside the newer -----------------------------------------------------------------

TEST_F(EvaporatorRating, TheOlderDriverDiffersOnlyWhereItsPolicyDoes) {
  Fluids(kR134aWater);
  auto in = Inputs(kMicrofin, kR134aWater);
  Rate(in, "MakeEvapRatingNEW");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const auto newer = out;
  Rate(in, "MakeEvapRating");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  for (int s : {213, 214, 216}) EXPECT_TRUE(IsNA(out(s))) << s;
  // Two passes: the same correlations, so the same rating (the refrigerant factor is 1 here).
  for (int s : {O::QCalc, O::wTuCalc, O::K, O::wDP, O::rTdewMatch, O::QCalcMatch}) EXPECT_EQ(out(s), newer(s)) << s;

  // A duty far below the model's capacity, beyond the approach limit: the older driver keeps W0539
  // as a warning (quoting the limit at the dew temperature its last pass rated) and drops block B.
  in(I::Q) = 50000;
  auto approach = Checks();
  approach(K::FactorMaxDTsuph) = 0.55f;
  Rate(in, approach, "MakeEvapRating");
  EXPECT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NE(sErrMsg.find("W0539_5.00_5.00_"), std::string::npos) << sErrMsg;
  EXPECT_TRUE(IsNA(out(O::rTdewMatch)));
  EXPECT_FALSE(IsNA(out(O::wDP)));

  // One pass: the older driver multiplies by the entered corrective factor as it stands.
  Fluids(kR134aWater);
  auto onePass = Inputs(kMicrofin, kR134aWater);
  onePass(I::NPRef) = 1;
  onePass(I::FindTdew) = 0;
  Rate(onePass, "MakeEvapRating");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double plainFactor = out(O::Res56);
  onePass(I::CorrFactor) = 1.2f;
  Rate(onePass, "MakeEvapRating");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(out(O::Res56), plainFactor);
}

TEST_F(EvaporatorRating, AShortInputArrayFailsOnlyTheDriverThatReadsTheLastSlot) {
  Fluids(kR134aWater);
  const auto full = Inputs(kPlain, kR134aWater);
  com::Array<vb::Single> in(0, 100);
  for (int s = 0; s <= 100; ++s) in(s) = full(s);
  auto check = Checks();
  out = com::Array<vb::Single>(0, O::kUpper);
  sErrMsg.clear();
  try {
    com::Call(*engine, "MakeEvapRatingNEW", in, check, out, lngErr, sErrMsg);
    ADD_FAILURE() << "no error raised";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), 9);
  }
  EXPECT_EQ(lngErr, 0);
  Rate(in, check, "MakeEvapRating");
  EXPECT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_FALSE(IsNA(out(O::rTdewMatch)));
}

}  // namespace
