// The heat-pump condenser rating on secondary-fluid flows far too small for the shell (a duty of a few
// watts on a 100 kW shell, or a thousandth of a cubic metre an hour): the zones of an assumed outlet
// give more duty than the flow can take up to the entering vapour's temperature, and the balance of
// such a trial must not heat the fluid past its property data. Every such rating ends in a state the
// rating reports or in a check of its own, never in a property or run-time error.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "HeatPumpSupport.h"
#include "RatingSweep.h"

namespace {

using namespace morvi_test;
namespace I = morvi::EvapRatingIn;
namespace O = morvi::EvapRatingOut;

class HeatPumpSmallFlow : public HeatPumpTest {};

// Water 30 -> 35 degC against vapour entering at 75 degC, condensing at 50 degC: the duty with the
// flow from the balance (0.01 kW and 1 kW), or the flow of 0.001 m3/h with its duty (and 130 kW, a
// flow the shell is made for); both shells, three refrigerants, water and 30 % propylene glycol,
// both drivers.
TEST_F(HeatPumpSmallFlow, ATrialsBalanceStaysInsideThePropertyDataAndTheRatingEndsInItsOwnWords) {
  struct Fluid {
    const char* name;
    vb::Long code;
    vb::Single concentration;
    double rhoCp;  // J/(m3 K) near 32 degC, for the flow of the duty
  };
  const Fluid fluids[] = {{"water", kWater, 0, 995.0 * 4179.0}, {"30 % propylene glycol", kPropyleneGlycol, 30, 1020.0 * 3800.0}};
  struct Duty {
    const char* name;
    double Q;    // W; 0: from the flow
    double wMV;  // m3/s; 0: from the duty
  };
  // 130 kW: a flow the shell is made for, which rates.
  const Duty duties[] = {{"0.01 kW", 10, 0}, {"1 kW", 1000, 0}, {"0.001 m3/h", 0, 0.001 / 3600}, {"130 kW", 130000, 0}};
  int rated = 0, blocked = 0;
  for (const char* model : {kCondPlain, kCondMicrofin})
    for (vb::Long refrigerant : {kR134a, kR407C, kR410A})
      for (const Fluid& f : fluids)
        for (const Duty& duty : duties)
          for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"}) {
            const double dT = 5;
            const double q = duty.Q > 0 ? duty.Q : duty.wMV * f.rhoCp * dT;
            const double mv = duty.wMV > 0 ? duty.wMV : duty.Q / (f.rhoCp * dT);
            const CondDuty d{"small flow", refrigerant, f.code, f.concentration, q, 30, 35, mv, 50, 25, 3};
            SCOPED_TRACE(std::string(model) + ", refrigerant " + std::to_string(refrigerant) + ", " + f.name + ", " +
                         duty.name + ", " + method);
            Fluids(d);
            auto in = Inputs(model, d);
            Rate(in, method);
            ASSERT_TRUE(lngErr == 0 || lngErr == 500000) << lngErr << " " << sErrMsg;
            for (const char* internal : {"BalanceBrineSide", "VORTAX", "invalid property"})
              EXPECT_EQ(sErrMsg.find(internal), std::string::npos) << sErrMsg;
            if (lngErr != 0) {
              ++blocked;
              continue;
            }
            // A state the rating reports: heated below the entering vapour, its balance closed.
            ++rated;
            const double tOut = out(O::wTuCalc);
            EXPECT_GT(tOut, d.wTi);
            EXPECT_LT(tOut, d.tdew + d.superheat);
            const double secondary = out(O::UserFluidDensity) * out(O::UserFluidCp) * mv * (tOut - d.wTi);
            EXPECT_NEAR(secondary, out(O::QCalc), 0.01 * out(O::QCalc) + 1e-3);
          }
  // Both ways out are met: the small flows end in a check of the rating, the shell's own flow rates.
  EXPECT_GE(blocked, 2 * 3 * 2 * 3 * 2);
  EXPECT_GT(rated, 0);
}

// Duties of 1 to 3 % of the shell's (2 to 6 kW of water heated by 5 to 10 K, 0.06 to 0.3 l/s) with
// a hot inlet vapour, on both shells, every refrigerant of the heat pump's list, both drivers, with
// the search and without. Where a trial's dry zone has no boundary more than 1 K above the dew
// temperature (W5551) or needs more than a tube (W5530) at every outlet, the rating ended in those
// words of a trial (an evaporator's, about a superheat to be reached) with no block written (R290,
// water 35.40 -> 44.81 degC at 0.063 l/s, 2 kW, dew 52.46 degC, 20.3 K superheat). Every rating now
// rates with its balance closed or stops in its own words: W5584 says the duty is too small for the
// model and quotes the entered duty (the output's duty slot), and block A without a mean
// difference (no search) stops with W5585, quoting its start of condensation and its outlet.
TEST_F(HeatPumpSmallFlow, ADutyTooSmallForTheShellRatesOrSaysSo) {
  struct Small {
    double Q, wTi, wTu, wMV, tdew, superheat, subcooling, fouling;
    vb::Long brine = kWater;
    vb::Single concentration = 0;
    const char* model = nullptr;  // both shells when not given
    vb::Long refrigerant = 0;     // every refrigerant of the list when not given
  };
  std::vector<Small> smalls = {{2011.07441, 35.3966172, 44.8124214, 6.28574788e-05, 52.4637845, 20.3358398,
                                7.68352708, 0.000171629382},
                               {4809.98071, 27.8745475, 38.1286328, 0.000118986915, 41.5319343, 31.5094447,
                                5.38421584, 0.000162818601}};
  // Duties of a random sweep that stopped on a trial's W5551 or W5530 with no block written, or on
  // block A's W5503.
  const Small drawn[] = {
      {1829.17121, 38.2217248, 47.3718098, 5.72061874e-05, 54.4322478, 22.7381258, 6.16309319, 0.000130843007, 14,
       24.7f, kCondPlain, 5150},
      {18572.5017, 28.1552662, 38.9515606, 0.000392207873, 48.2829215, 34.3988364, 2.44295639, 0.000189125407, 14,
       38.6f, kCondMicrofin, 67},
      {15555.9901, 40.1860191, 50.4685837, 0.000400406168, 56.4236359, 23.6952399, 6.00099607, 1.23384909e-05, 14,
       38.4f, kCondMicrofin, 5075},
      {2574.87731, 28.9038543, 33.9577558, 0.000125323712, 43.8864843, 24.302318, 4.37423004, 3.77703423e-06, 14,
       12.4f, kCondMicrofin, 5075},
      {5294.45796, 40.7847452, 52.7507032, 0.000106967052, 59.7520337, 3.13778172, 5.7572525, 2.44683221e-05, kWater, 0,
       kCondPlain, 48},
      {4154.43978, 29.1790505, 40.5521526, 9.20529603e-05, 44.7417239, 4.02263789, 3.8975407, 5.1900621e-05, 15,
       29.2f, kCondMicrofin, 81},
      {1322.91715, 33.7266932, 40.0039474, 5.26513174e-05, 49.9204632, 26.7744688, 3.55396985, 1.4943738e-05, 15,
       25.5f, kCondPlain, 80},
      {1570.44656, 39.8403161, 51.5301792, 3.40822458e-05, 54.0354984, 34.3224665, 7.68994963, 5.36622276e-05, 15,
       32.3f, kCondPlain, 1007},
      {1305.19293, 16.0807466, 23.2327464, 4.75624313e-05, 32.3629417, 34.7264104, 6.99305351, 0.000166870153, 14,
       31.5f, kCondPlain, 66},
      {24163.7988, 23.2866881, 35.15272, 0.00052245503, 44.0051034, 30.1940804, 3.62178784, 0.000168918274, 15, 35.3f,
       kCondMicrofin, 5075},
  };
  for (const Small& x : drawn) smalls.push_back(x);
  for (double share : {0.01, 0.02, 0.03})
    for (double rise : {5.0, 10.0})
      for (double superheat : {10.0, 30.0}) {
        const double q = share * 200000, mv = q / (995.0 * 4179.0 * rise);
        smalls.push_back({q, 35, 35 + rise, mv, 35 + rise + 4, superheat, 3, 0.0001});
      }
  int rated = 0, tooSmall = 0, noMean = 0;
  std::map<std::string, int> stops;
  const std::vector<vb::Long> list = HeatPumpRefrigerants();
  for (const Small& sm : smalls)
    for (vb::Long refrigerant : sm.refrigerant == 0 ? list : std::vector<vb::Long>{sm.refrigerant})
      for (const char* model : {kCondPlain, kCondMicrofin})
        if (sm.model == nullptr || sm.model == model)
        for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"})
          for (bool search : {true, false})
            for (bool shipped : {true, false}) {
            const CondDuty d{"small duty", refrigerant, sm.brine, sm.concentration, sm.Q, sm.wTi, sm.wTu, sm.wMV,
                             sm.tdew, sm.superheat, sm.subcooling};
            SCOPED_TRACE(std::string(model) + ", refrigerant " + std::to_string(refrigerant) + ", " +
                         std::to_string(sm.Q) + " W, " + method + (search ? ", search" : ", no search") +
                         (shipped ? "" : ", wide velocity range"));
            Fluids(d);
            auto in = Inputs(model, d);
            in(I::FoulingExt) = static_cast<vb::Single>(sm.fouling);
            in(I::FindTdew) = search ? 1.0f : 0.0f;
            // The shipped check values, and a velocity range wide enough that the set-up's check of
            // the duty's vapour velocity does not hide how the model rates such a duty.
            auto check = Checks();
            if (!shipped) check(CK::MinVapVel) = 0.01f, check(CK::MaxVapVel) = 100;
            Rate(in, check, method);
            ASSERT_TRUE(lngErr == 0 || lngErr == 500000) << lngErr << " " << sErrMsg;
            for (const char* trial : {"W5551", "W5530", "W5503", "W5504", "W5577", "W5555", "VORTAX"})
              EXPECT_EQ(sErrMsg.find(trial), std::string::npos) << sErrMsg;
            if (sErrMsg.rfind("W5584_", 0) == 0) {
              ++tooSmall;
              EXPECT_NEAR(std::stod(sErrMsg.substr(6)), out(O::Q), 0.6) << sErrMsg;
              EXPECT_NE(sErrMsg.find("_41/"), std::string::npos) << "quoted as a capacity: " << sErrMsg;
            } else if (sErrMsg.rfind("W5585_", 0) == 0) {
              ++noMean;
              EXPECT_FALSE(search && std::string(method) == "MakeCondRatingNEW") << sErrMsg;
              EXPECT_NEAR(std::stod(sErrMsg.substr(6)), out(O::rXi), 0.006) << sErrMsg;
              EXPECT_NEAR(std::stod(sErrMsg.substr(sErrMsg.find('_', 6) + 1)), out(O::wTuCalc), 0.006) << sErrMsg;
            }
            if (lngErr != 0) {
              ++stops[sErrMsg.substr(0, 5)];
              continue;
            }
            ++rated;
            const bool blockB = !CondIsNA(out(O::QCalcMatch));
            const int off = blockB ? O::kMatchOffset : 0;
            const double tOut = blockB ? d.wTu : out(O::wTuCalc);
            const double q = out(O::QCalc + off);
            const double secondary = out(O::UserFluidDensity) * out(O::UserFluidCp) * d.wMV * (tOut - d.wTi);
            EXPECT_GT(tOut, d.wTi);
            if (!blockB) { EXPECT_NEAR(secondary, q, 0.01 * q + 1e-3); }
          }
  EXPECT_GT(stops["W5534"], 0) << "the shipped range stops the vapour of most such duties at the set-up";
  EXPECT_GT(tooSmall, 0);
  EXPECT_GT(noMean, 0);
  EXPECT_GT(rated, 0);
}

}  // namespace

namespace {

using namespace morvi_test;
namespace I = morvi::EvapRatingIn;
namespace O = morvi::EvapRatingOut;

class HeatPumpDryZoneSearch : public HeatPumpTest {};

// A small generator of its own (the same draws on every platform): uniform in [lo, hi).
struct Draws {
  uint64_t state;
  double Next(double lo, double hi) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return lo + (hi - lo) * static_cast<double>(state >> 11) / 9007199254740992.0;
  }
};

// Where a pass of the dew-temperature search meets a dry zone of the entering vapour longer than a
// tube (W5530) at the entered outlet, that pass is no state of the model: the search steps back
// towards the dew temperature it rated last, and where the duty needs one at which the dry zone does
// not fit, it ends on the pass last rated, block B reporting it, with W5586 quoting the duty and
// that block's capacity (block A's where no search pass rated). No rating stops on a trial's dry
// zone (W5530, W5551) in the words of a trial, and the heat pump's own stops about the dry zone
// quote the duty and a capacity a written block holds. Drawn duties of every refrigerant of the
// list on both shells, water and both glycols at 10 to 40 %, 1 to 200 % of the shell's duty, dew
// temperatures 1 to 12 K above the outlet, superheats of 3 to 40 K, subcoolings of 0.5 to 8 K, clean
// to fouled shells, the search on, both drivers; the velocity range and the flow limit opened, so
// that the set-up's checks do not hide the search.
TEST_F(HeatPumpDryZoneSearch, APassWhoseDryZoneNeedsTheWholeTubeIsRefused) {
  const std::vector<vb::Long> list = HeatPumpRefrigerants();
  Draws draw{20261217};
  std::map<std::string, int> ends;
  for (int k = 0; k < 6000; ++k) {
    const vb::Long refrigerant = list[static_cast<size_t>(draw.Next(0, static_cast<double>(list.size())))];
    const char* model = draw.Next(0, 1) < 0.5 ? kCondPlain : kCondMicrofin;
    const double f = draw.Next(0, 3);
    const vb::Long brine = f < 1 ? kWater : f < 2 ? 14 : kPropyleneGlycol;
    const vb::Single conc = brine == kWater ? 0 : static_cast<vb::Single>(draw.Next(10, 40));
    const double rhoCp = brine == kWater ? 995.0 * 4179.0 : 1030.0 * 3700.0;  // for the flow only
    const double share = std::exp(draw.Next(std::log(0.01), std::log(2.0)));
    const double wTi = draw.Next(15, 45), rise = draw.Next(3, 12), wTu = wTi + rise;
    const double tdew = wTu + draw.Next(1, 12), superheat = draw.Next(3, 40), subcooling = draw.Next(0.5, 8);
    const double wMV = share * 200000 / (rhoCp * rise);
    const vb::Single fouling = static_cast<vb::Single>(draw.Next(0, 0.0002));
    CondDuty d{"drawn", refrigerant, brine, conc, 0, wTi, wTu, wMV, tdew, superheat, subcooling};
    Fluids(d);
    d.Q = -sweep::SecondaryDuty(wMV, wTi, wTu);  // the duty the secondary fluid carries
    for (const char* method : {"MakeCondRatingNEW", "MakeCondRating"}) {
      SCOPED_TRACE(std::string(model) + ", refrigerant " + std::to_string(refrigerant) + ", brine " +
                   std::to_string(brine) + " " + std::to_string(conc) + " %, Q " + std::to_string(d.Q) + " W, " +
                   std::to_string(wTi) + " -> " + std::to_string(wTu) + " degC at " + std::to_string(wMV) +
                   " m3/s, dew " + std::to_string(tdew) + ", superheat " + std::to_string(superheat) +
                   ", subcooling " + std::to_string(subcooling) + ", fouling " + std::to_string(fouling) + ", " +
                   method);
      auto in = Inputs(model, d);
      in(I::FoulingExt) = fouling;
      auto check = Checks();
      check(CK::MinVapVel) = 0.01f, check(CK::MaxVapVel) = 100;
      check(CK::WMAX) = 1;
      Rate(in, check, method);
      ASSERT_TRUE(lngErr == 0 || lngErr == 500000) << lngErr << " " << sErrMsg;
      ++ends[lngErr == 0 ? std::string("rated") : sErrMsg.substr(0, 5)];
      const bool blockA = !CondIsNA(out(O::QCalc)), blockB = !CondIsNA(out(O::QCalcMatch));
      for (const char* trial : {"W5530", "W5551"}) EXPECT_EQ(sErrMsg.find(trial), std::string::npos) << sErrMsg;
      if (lngErr == 0) {
        EXPECT_TRUE(blockA && blockB) << sErrMsg;
      } else if (sErrMsg.rfind("W5586_", 0) == 0) {
        // The duty, and the capacity of the block the search ended on.
        const size_t second = sErrMsg.find('_', 6) + 1;
        EXPECT_NEAR(std::stod(sErrMsg.substr(6)), d.Q, 0.6) << sErrMsg;
        const double quoted = std::stod(sErrMsg.substr(second));
        EXPECT_NEAR(quoted, out(blockB ? O::QCalcMatch : O::QCalc), 0.6 + 1e-6 * quoted) << sErrMsg;
        EXPECT_NE(sErrMsg.find("_41/"), std::string::npos) << "quoted as capacities: " << sErrMsg;
      } else if (sErrMsg.rfind("W5584_", 0) == 0) {
        EXPECT_NEAR(std::stod(sErrMsg.substr(6)), out(O::Q), 0.6) << sErrMsg;
      }
    }
  }
  // The draws reach ratings and the search's own stops (its limits, the small duty's W5584).
  EXPECT_GT(ends["rated"], 1000);
  EXPECT_GT(ends["W5584"], 0);
}

}  // namespace
