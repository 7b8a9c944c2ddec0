// The input-range and geometry checks: each just inside and just outside its limit, with the whole
// warning entry. Every case starts from a list holding one earlier warning, so that a blocking code
// (list replaced) and a soft one (appended) can be told apart.
#include <gtest/gtest.h>

#include <functional>

#include "CondModelFluid.h"
#include "pelna/CondSlots.h"
#include "ST_mUtility_cond.h"

namespace {

using namespace pelna;
using pelna_test::CondFixture;
// Marks an argument as not given. It is a huge negative number, the -1E+35 that fills an unused
// place in the expected entries, so a plain test such as rho > 0 also tells it from a real value.
constexpr double NA = vb::NotAvailableDbl;
const std::string kEarlier = "W0001_1_1_18/";

// Limits shared by the condensing and desuperheating cases. The cases use the numbers set here, so
// changing one shifts several expected entries: 90 is the limit printed in both W5021 entries, 2e6
// the one in W5606 and 0.5 the one in W5011, W5012 and W5605.
class RatingChecks : public CondFixture {
 protected:
  void SetUp() override {
    // This override hides the base SetUp, which therefore has to be called by hand before the
    // test's own data is filled.
    CondFixture::SetUp();
    check = com::Array<vb::Single>(0, CondRatingCheck::kUpper);
    check(CondRatingCheck::Pmax) = 2e6f;
    check(CondRatingCheck::TvapInMax) = 90;
    check(CondRatingCheck::DTsubcMaxFactor) = 1;
    // 0.5 has an exact single-precision value, as do the other three limits, so a case placed
    // exactly on a limit is not pushed over it by rounding.
    check(CondRatingCheck::TolwTu) = 0.5f;
  }
  com::Array<vb::Single> check;
};

TEST_F(RatingChecks, EachLimitJustInsideAndJustOutside) {
  using Call = std::function<void(vb::Long&, std::string&)>;
  // Condensing duty: brine 30 -> 35 degC, dew 40, bubble 38, subcooling 3 K, superheat 5 K.
  const auto cond = [&](bool found, double wTu, double tdew, double subc, double suph, bool counter,
                        double tmin = 20) -> Call {
    // The inner lambda copies its arguments because they are gone once cond has returned, while
    // the stored call runs later from the table. The limits are reached through this. The bubble
    // point is passed as tdew - 2, so moving the dew point moves both ends.
    return [=, this](vb::Long& e, std::string& m) {
      if (found) CheckCondTdewFound(30, wTu, tdew, tdew - 2, subc, suph, tmin, 60, check, counter, e, m);
      else CheckCondInputTemperatures(30, wTu, tdew, tdew - 2, subc, suph, tmin, 60, check, counter, e, m);
    };
  };
  // Desuperheating duty: brine 30 -> 35, dew 45, vapour 80 -> 50 degC at 1.5 MPa, 0.1 kg/s, 10 kW.
  struct Desup {
    // The defaults pass every limit, so a case names only the field it upsets. With {.wTu = 49.5},
    // the vapour outlet at 50 is exactly 0.5 K above the brine and passes; 49.51 leaves 0.49 K and
    // blocks.
    double wTu = 35, wMV = 0.002, tdew = 45, pin = 1.5e6, rTi = 80, rTu = 50, rMFR = 0.1, Q = 10000;
  };
  const auto desup = [&](Desup d) -> Call {
    return [=, this](vb::Long& e, std::string& m) {
      CheckDesupInputData(30, d.wTu, d.wMV, d.tdew, d.pin, d.rTi, d.rTu, d.rMFR, d.Q, check, true, e, m);
    };
  };
  // The minimum is 1e-5 and the maximum 1e-4. The minimum has a small tolerance: 0.998 of it
  // passes silently and 0.996 draws a soft warning, whereas a negative value blocks.
  const auto fouling = [](double f) -> Call {
    return [=](vb::Long& e, std::string& m) { CheckFoulingInt(f, 1e-5, 1e-4, e, m); };
  };
  const auto tubeCount = [](double tubes) -> Call {
    return [=](vb::Long& e, std::string& m) {
      CondShellGeometry shell;
      shell.DIshell = 0.5;
      // Shell area over the square of the pitch: 0.19635 / 0.000625 = 314.16. A count of 314.9
      // still passes because 314 is compared with 314; 315 does not.
      shell.HTubePitch = shell.VTubePitch = 0.025;  // room for 314.16 tubes
      shell.NTUBES = tubes;
      CheckShellTubeCount(shell, e, m);
    };
  };
  // Water at 0 degC in 100 tubes of 16 mm, 2 passes: Re = 16000 x velocity.
  const double passArea = kPi / 4 * 0.016 * 0.016 * 50;
  // Turns a wanted Reynolds number into the flow that produces it: 1000 x 0.016 / 0.001 gives the
  // factor 16000, so 2990 means 0.187 m/s through the 50 tubes of one pass. With rho not given,
  // the viscosity is withheld too, and the same entry is expected from fetched properties.
  const auto reynolds = [=](double re, double rho) -> Call {
    return [=](vb::Long& e, std::string& m) {
      CheckBrineReynolds(re / 16000 * passArea, 100, 2, 0.016, 0, rho, rho > 0 ? 0.001 : NA, 3000, e, m);
    };
  };
  // Passes of 60 and 40 tubes: the slowest pass sets the low limits, the fastest the high ones.
  const double tubeArea = kPi / 4 * 0.016 * 0.016;
  // The case picks its pass by the tube count it multiplies with. 0.79 x 60 tubes gives 0.79 m/s
  // in the large pass and 1.185 in the small one, so only a low limit is hit; 2.51 x 40 gives 2.51
  // and 1.67, so only a high one. The outer limits 0.5 and 3 block, the inner 0.8 and 2.5 only
  // warn.
  const auto velocity = [=](double wMV) -> Call {
    return [=](vb::Long& e, std::string& m) {
      double v = 0;
      CheckTubeVelocity(wMV, v, 100, 60, 40, NA, NA, 2, 0.016, 0.5, 0.8, 2.5, 3, e, m);
    };
  };
  // 0.0025 is the 0.05 m bore squared, so the check gets back the velocity v. Exceeding this limit
  // is a soft warning only.
  const auto nozzle = [](double v) -> Call {
    return [=](vb::Long& e, std::string& m) { CheckBrineNozzleVelocity(v * kPi / 4 * 0.0025, 0.05, 3, NA, e, m); };
  };
  // The given maximum of 0.01 is what the flow is held against; the velocity limits 3 and 3.6 do
  // not come into play.
  const auto maxFlow = [](double wMV) -> Call {
    return [=](vb::Long& e, std::string& m) {
      double out = 0;
      CheckMaxBrineFlow(wMV, 0.01, out, 3, 3.6, 100, NA, NA, NA, NA, 2, 0.016, 0.05, e, m);
    };
  };

  struct Case {
    const char* name;
    Call call;
    vb::Long err;
    std::string msg;
  };
  const std::string none = kEarlier;
  // Where the limits come from: the vapour inlet is dew plus superheat, 40 + 50 = 90; the largest
  // subcooling is bubble point less brine inlet, 38 - 30 = 8; the co-current approach is 38 - 1.5
  // - 36 = 0.5. W0830 is the exception among the soft codes: the error stays 0, yet the earlier
  // warning is replaced.
  const Case cases[] = {
      {"dew at its minimum", cond(false, 35, 40, 3, 5, true, 40), 0, none},
      {"dew below its minimum", cond(false, 35, 39.99, 3, 5, true, 40), 500000, "W5015_39.99_40.00_1/"},
      {"found dew below its minimum", cond(true, 35, 39.99, 3, 5, true, 40), 500000, "W5804_39.99_40.00_1/"},
      {"dew at its maximum", cond(false, 35, 60, 3, 5, true), 0, none},
      {"dew above its maximum", cond(false, 35, 60.01, 3, 5, true), 500000, "W5016_60.01_60.00_1/"},
      {"found dew above its maximum", cond(true, 35, 60.01, 3, 5, true), 500000, "W5805_60.01_60.00_1/"},
      {"vapour inlet at its maximum", cond(false, 35, 40, 3, 50, true), 0, none},
      {"vapour inlet above its maximum", cond(false, 35, 40, 3, 50.01, true), 500000, "W5021_90.01_90.00_1/"},
      {"subcooling 1 K", cond(false, 35, 40, 1, 5, true), 0, none},
      {"subcooling below 1 K", cond(false, 35, 40, 0.99, 5, true), 500000, "W5009_0.99_1_0/"},
      {"no superheat", cond(false, 35, 40, 3, 0, true), 0, none},
      {"negative superheat", cond(false, 35, 40, 3, -0.01, true), 500000, "W5010_-0.01_-1E+35_0/"},
      {"brine warms", cond(false, 30.01, 40, 3, 5, true), 0, none},
      {"brine does not warm", cond(false, 30, 40, 3, 5, true), 500000, "W5008_30.00_30.00_1/"},
      {"found dew: no brine-rise test", cond(true, 30, 40, 3, 5, true), 0, none},
      {"counter-current approach 0.5 K", cond(false, 39.5, 40, 3, 5, true), 0, none},
      {"counter-current approach below 0.5 K", cond(false, 39.51, 40, 3, 5, true), 500000, "W5011_0.49_0.50_0/"},
      {"co-current approach 0.5 K", cond(false, 36, 40, 1.5, 5, false), 0, none},
      {"co-current approach below 0.5 K", cond(false, 36.01, 40, 1.5, 5, false), 500000, "W5012_0.49_0.50_0/"},
      {"subcooling at its maximum", cond(false, 35, 40, 8, 5, true), 0, none},
      {"subcooling above its maximum", cond(false, 35, 40, 8.01, 5, true), 500000, "W5022_8.01_8.00_0/"},
      {"found dew at the vapour inlet", [](vb::Long& e, std::string& m) { CheckTdewFoundMax(40, 45, 5, e, m); }, 0,
       none},
      {"found dew above the vapour inlet", [](vb::Long& e, std::string& m) { CheckTdewFoundMax(40, 45.01, 5, e, m); },
       0, "W0830_45.01_45.00_1/"},
      {"desuperheater inside every limit", desup({}), 0, none},
      {"desuperheater brine does not warm", desup({.wTu = 30}), 500000, "W5008_30.00_30.00_1/"},
      {"desuperheater without brine flow", desup({.wMV = 0}), 500000, "W5601_0_-1E+35_40/"},
      {"desuperheater without capacity", desup({.Q = 0}), 500000, "W5602_0.00_-1E+35_41/"},
      {"inlet pressure at Pmax", desup({.pin = 2e6}), 0, none},
      {"inlet pressure above Pmax", desup({.pin = 2000001}), 500000, "W5606_2000001.00_2000000.00_17/"},
      {"vapour inlet at its maximum", desup({.rTi = 90}), 0, none},
      {"vapour inlet above its maximum", desup({.rTi = 90.01}), 500000, "W5021_90.01_90.00_1/"},
      {"vapour not cooled", desup({.rTi = 50}), 500000, "W5603_50.00_50.00_1/"},
      {"vapour outlet at the dew point", desup({.rTu = 45}), 0, none},
      {"vapour outlet below the dew point", desup({.rTu = 44.99}), 500000, "W5607_44.99_45.00_1/"},
      {"no refrigerant flow", desup({.rMFR = 0}), 500000, "W5604_0_-1E+35_6/"},
      {"vapour outlet 0.5 K above the brine", desup({.wTu = 49.5}), 0, none},
      {"vapour outlet closer to the brine", desup({.wTu = 49.51}), 500000, "W5605_0.49_0.50_0/"},
      {"fouling 0.998 x minimum", fouling(0.998e-5), 0, none},
      {"fouling 0.996 x minimum", fouling(0.996e-5), 0, kEarlier + "W0017_9.96E-06_1E-05_22/"},
      {"negative fouling", fouling(-1e-6), 500000, "W5017_-1E-06_1E-05_22/"},
      {"fouling at its maximum", fouling(1e-4), 0, none},
      {"fouling above its maximum", fouling(1.01e-4), 500000, "W5018_0.000101_0.0001_22/"},
      {"tubes fit, integer parts", tubeCount(314.9), 0, none},
      {"one tube too many", tubeCount(315), 500000, "W5013_315_314_18/"},
      {"Reynolds at its minimum", reynolds(3000.5, 1000), 0, none},
      {"Reynolds below its minimum", reynolds(2990, 1000), 500000, "W5020_2990.0_3000.0_18/"},
      {"Reynolds from the component", reynolds(2990, NA), 500000, "W5020_2990.0_3000.0_18/"},
      {"velocities inside", velocity(0.81 * tubeArea * 60), 0, none},
      {"slowest pass below Vmin1", velocity(0.49 * tubeArea * 60), 500000, "W5023_0.49_0.50_16/"},
      {"slowest pass below Vmin2", velocity(0.79 * tubeArea * 60), 0, kEarlier + "W0037_0.79_0.80_16/"},
      {"fastest pass above Vmax2", velocity(3.01 * tubeArea * 40), 500000, "W5019_3.01_3.00_16/"},
      {"fastest pass above Vmax1", velocity(2.51 * tubeArea * 40), 0, kEarlier + "W0038_2.51_2.50_16/"},
      // Above by less than the last decimal: the entry carries the digits that show it (it read
      // "2.50 above 2.50").
      {"fastest pass just above Vmax1", velocity(2.5049 * tubeArea * 40), 0, kEarlier + "W0038_2.5049_2.50_16/"},
      {"nozzle velocity at its limit", nozzle(2.99), 0, none},
      {"nozzle velocity above its limit", nozzle(3.01), 0, kEarlier + "W0804_3.01_3.00_16/"},
      {"flow at the model's maximum", maxFlow(0.01), 0, none},
      {"flow above the model's maximum", maxFlow(0.0101), 500000, "W5549_0.0101_0.01_40/"},
  };
  for (const Case& c : cases) {
    // Error and list start afresh for each case, so no result carries over. A soft warning and a
    // pass both leave 0, which is why the whole list is compared as well.
    vb::Long err = 0;
    std::string msg = kEarlier;
    c.call(err, msg);
    // A non-fatal expectation with the case name lets the remaining rows run and shows which one
    // failed.
    EXPECT_EQ(err, c.err) << c.name;
    EXPECT_EQ(msg, c.msg) << c.name;
  }
}

TEST_F(RatingChecks, ZeotropicCounterCurrentApproachIsTakenOnTheDewTemperature) {
  // A 7 K glide puts the bubble point below the brine outlet; counter-current flow looks at the dew end.
  vb::Long err = 0;
  std::string msg;
  // Counter-current: 40 - 36 = 4 K at the dew end, well above 0.5, although the bubble point of 33
  // lies below the brine outlet.
  CheckCondInputTemperatures(30, 36, 40, 33, 1, 5, 20, 60, check, true, err, msg);
  EXPECT_EQ(err, 0) << msg;
  // The same temperatures in co-current flow are judged at the subcooled liquid outlet: 33 - 1 -
  // 36 = -4.
  CheckCondInputTemperatures(30, 36, 40, 33, 1, 5, 20, 60, check, false, err, msg);
  EXPECT_EQ(msg, "W5012_-4.00_0.50_0/");
}

TEST_F(RatingChecks, VelocityCheckReturnsTheVelocityItJudged) {
  const double tubeArea = kPi / 4 * 0.016 * 0.016;
  vb::Long err = 0;
  std::string msg;
  double v = 0;
  // The fastest pass is the one reported. The mean over 50 tubes would be 3.01 x 40 / 50 = 2.41
  // m/s, which is under the blocking limit of 3.
  CheckTubeVelocity(3.01 * tubeArea * 40, v, 100, 60, 40, NA, NA, 2, 0.016, 0.5, 0.8, 2.5, 3, err, msg);
  EXPECT_NEAR(v, 3.01, 1e-12);
  // Within the limits: the representative velocity between the two passes.
  CheckTubeVelocity(1.5 * tubeArea * 50, v, 100, 60, 40, NA, NA, 2, 0.016, 0.5, 0.8, 2.5, 3, err, msg);
  // This flow gives 1.25 m/s in the 60-tube pass and 1.875 in the 40-tube pass, both inside the
  // inner limits.
  EXPECT_GT(v, 0.8);
  EXPECT_LT(v, 2.5);
}

TEST_F(RatingChecks, GivenMaximumFlowOverridesTheVelocityLimits) {
  vb::Long err = 0;
  std::string msg;
  double out = 0;
  // The flow of 0.009 lies between the nozzle's own limit of 0.00707 and the given 0.01, so it
  // passes here and blocks in the next call, where no maximum is given.
  CheckMaxBrineFlow(0.009, 0.01, out, 3, 3.6, 100, NA, NA, NA, NA, 2, 0.016, 0.05, err, msg);
  EXPECT_EQ(out, 0.01);  // far above what the tubes allow at 3 m/s
  EXPECT_EQ(err, 0);
  CheckMaxBrineFlow(0.009, NA, out, 3, 3.6, 100, NA, NA, NA, NA, 2, 0.016, 0.05, err, msg);
  // The nozzle at 3.6 m/s carries 0.00707 m3/s and the 50 tubes of a pass at 3 m/s carry 0.0302;
  // the smaller one is returned.
  EXPECT_NEAR(out, kPi * 0.05 * 0.05 * 0.25 * 3.6, 1e-15);  // the nozzle limits before the tubes
  EXPECT_EQ(err, 500000);
}

}  // namespace
