// The seeded random sweep of every rating engine (EngineSweep.h) on a fixed set of seeds: each
// family's drawn duties rate with their blocks balanced and their temperatures ordered, or stop with
// a check of their own quoting a state the rating writes; none reports an iteration that failed, the
// property component's text or an error number, and another start gives the same answer. A failure
// lists each violation with the line that rates its duty again in the sweep tool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "EngineSweep.h"
#include "morvi/EvapSlots.h"

namespace {

using engine_sweep::Family;

// Ten seeds of 1,200 duties per family (each with its second start where it rates): a few seconds
// per family and seed at the speed of the engines.
struct Case {
  Family family;
  uint64_t seed;
  int count;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << engine_sweep::NameOf(c.family) << " seed " << c.seed << " x " << c.count;
}
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (Family f : engine_sweep::kFamilies)
    for (uint64_t seed = 1; seed <= 10; ++seed) cases.push_back({f, seed, 1200});
  return cases;
}

class EngineSweep : public ::testing::TestWithParam<Case> {};

TEST_P(EngineSweep, EveryDrawnDutyRatesBalancedOrStopsQuotingItsState) {
  const Case& c = GetParam();
  static engine_sweep::Sweeper sweeper(TRELM_PROGRAM_DIR);
  if (!sweeper.Unavailable().empty()) GTEST_SKIP() << sweeper.Unavailable();
  const engine_sweep::Report r = sweeper.Sweep(c.family, c.seed, c.count);
  // The draws reach both ways out.
  EXPECT_GT(r.rated, c.count / 10) << r.Text(3);
  EXPECT_LT(r.skippedDraws, c.count / 20) << r.Text(3);
  // Every violation fails the seed, the dew search's narrow bumps (kNarrowBump) too.
  EXPECT_TRUE(r.violations.empty()) << r.Text(5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EngineSweep, ::testing::ValuesIn(Cases()), [](const auto& info) {
  return engine_sweep::NameOf(info.param.family) + "_seed" + std::to_string(info.param.seed);
});

// The sweep of the scan tests, and a drawn dry-expansion duty of it that searches its dew
// temperature (false, the failure said, where the draw is none or does not search).
engine_sweep::Sweeper& ScanSweeper() {
  static engine_sweep::Sweeper sweeper(TRELM_PROGRAM_DIR);
  return sweeper;
}
struct Drawn {
  uint64_t seed;
  int index;
};
bool DrawnSearch(const Drawn& c, engine_sweep::Duty& d) {
  if (!ScanSweeper().Draw(Family::DryExpansion, c.seed, c.index, d)) {
    ADD_FAILURE() << "no draw " << c.seed << " " << c.index;
    return false;
  }
  if (!d.search) ADD_FAILURE() << "no search: " << d.Repro();
  return d.search;
}

// The two dew temperatures of the W0560 entry at `at` of a warning list (W0560_<found>_<also met
// near>): the one the search found and the other at which the capacity met the duty too.
std::pair<double, double> W0560Figures(const std::string& list, std::size_t at) {
  const std::string figures = list.substr(at + 6);
  return {std::stod(figures), std::stod(figures.substr(figures.find('_') + 1))};
}

// Drawn dry-expansion duties whose capacity meets the duty again inside the boiling heat-flux
// factor's band (-7 to -3.5 degC), kelvins under the highest crossing (-0.1 to 4.7 degC; both drivers): the scan
// under the crossing steps over the warm points where the capacity only rises as the dew
// temperature falls, and still finds the band's crossing, so W0560 names it from every start: the
// drawn one, and 1.5 K under and 1 K above it.
TEST(EngineSweepScan, ADutyMetAgainInTheHeatFluxBandIsSaidSoFromEveryStart) {
  engine_sweep::Sweeper& sweeper = ScanSweeper();
  if (!sweeper.Unavailable().empty()) GTEST_SKIP() << sweeper.Unavailable();
  for (const Drawn& c : {Drawn{2, 431}, Drawn{2, 806}, Drawn{3, 121}, Drawn{3, 758}, Drawn{3, 959}, Drawn{4, 919}, Drawn{5, 403},
                        Drawn{6, 560}}) {
    engine_sweep::Duty d;
    if (!DrawnSearch(c, d)) continue;
    std::vector<double> found;
    for (const double start : {d.tdew, d.tdew - 1.5, d.tdew + 1}) {
      engine_sweep::Duty from = d;
      from.tdew = start;
      const engine_sweep::Outcome o = sweeper.Rate(from);
      ASSERT_FALSE(o.runTimeError) << o.runTimeText << "\n" << from.Repro();
      ASSERT_EQ(o.lngErr, 0) << o.sErrMsg << "\n" << from.Repro();
      const std::size_t at = o.sErrMsg.find("W0560_");
      ASSERT_NE(at, std::string::npos) << o.sErrMsg << "\n" << from.Repro();
      // The second dew temperature lies in the band, under the first.
      const auto [reported, other] = W0560Figures(o.sErrMsg, at);
      EXPECT_GE(other, -8.0) << o.sErrMsg << "\n" << from.Repro();
      EXPECT_LE(other, -3.0) << o.sErrMsg << "\n" << from.Repro();
      EXPECT_GT(reported, other + 3) << o.sErrMsg << "\n" << from.Repro();
      found.push_back(reported);
    }
    for (double f : found) EXPECT_NEAR(f, found.front(), 0.05) << d.Repro();
  }
}

// Drawn dry-expansion duties, counter-current on water and glycol, whose capacity scan rated dew
// temperatures at which the refrigerant, its start of evaporation raised by the pressure drop,
// enters the zone at or above the secondary outlet: the model has no mean temperature difference
// there, yet the zones gave a capacity over the duty (R407C on water, 3 % over it at 8 degC with the
// water leaving at 3 degC). The scan took those for crossings: W0560 named dew temperatures above the
// one reported (6.25 to 10.25 degC), where the search, moved there, refused them; or, the junk
// crossing taken for the highest, a plateau just under the duty was kept at -3.85 degC where its
// crossing lies at -9.25 degC. Such a dew temperature is no state: from every start each rates, a
// second dew temperature W0560 names lies under the one reported, and the starts report one dew
// temperature.
TEST(EngineSweepScan, ADewTemperatureWithoutAMeanDifferenceIsNoCrossing) {
  engine_sweep::Sweeper& sweeper = ScanSweeper();
  if (!sweeper.Unavailable().empty()) GTEST_SKIP() << sweeper.Unavailable();
  for (const Drawn& c : {Drawn{106, 771}, Drawn{157, 1128}, Drawn{172, 902}, Drawn{245, 745}, Drawn{325, 166},
                         Drawn{358, 1174}, Drawn{395, 132}, Drawn{400, 958}, Drawn{447, 1033}}) {
    engine_sweep::Duty d;
    if (!DrawnSearch(c, d)) continue;
    std::vector<double> found;
    for (const double start : {d.tdew, d.tdew - 1.5, d.tdew + 1, d.tdew - 3}) {
      engine_sweep::Duty from = d;
      from.tdew = start;
      const engine_sweep::Outcome o = sweeper.Rate(from);
      ASSERT_FALSE(o.runTimeError) << o.runTimeText << "\n" << from.Repro();
      // (the drawn start rates; another may be an entry its own checks stop, as in the sweep)
      if (start != d.tdew && o.lngErr != 0 && found.size() > 0) continue;
      ASSERT_EQ(o.lngErr, 0) << o.sErrMsg << "\n" << from.Repro();
      const std::size_t at = o.sErrMsg.find("W0560_");
      if (at != std::string::npos) {
        const auto [reported, other] = W0560Figures(o.sErrMsg, at);
        EXPECT_LT(other, reported) << o.sErrMsg << "\n" << from.Repro();
      }
      found.push_back(o.out(morvi::EvapRatingOut::rTdewMatch));
    }
    EXPECT_GE(found.size(), 2u) << d.Repro();
    for (double f : found) EXPECT_NEAR(f, found.front(), 0.05) << d.Repro();
  }
}

// Drawn dry-expansion duties, on the microfin shell, whose search from one start ended at the
// approach limit, just under the duty (0.3 % short), where the grid point under the limit lies over
// it: the crossing between the two is the highest. A start that rated the limit as the top of the
// grid found it (and, the capacity short again under it, W0560); the start that met the duty at the
// limit took the limit for a plateau and walked down kelvins to a crossing under it (-7.44 against
// -5.37 degC for R455A on propylene glycol). Every start now rates the limit as a point of the scan
// and reports the one crossing. The last duty met its duty within the tolerance at a limit just
// above the heat-flux band's top, the capacity over the duty down into the band, under the duty
// from -6.5 to -8 degC and over it again below: the start that met the limit kept it (-2.42 degC)
// while a start under the dip walked the grid down from its top to the crossing under the dip
// (-8.32 degC); every start now walks down from the limit as the grid does.
TEST(EngineSweepScan, AStartThatEndedAtTheApproachLimitSeesTheSameTopCell) {
  engine_sweep::Sweeper& sweeper = ScanSweeper();
  if (!sweeper.Unavailable().empty()) GTEST_SKIP() << sweeper.Unavailable();
  for (const Drawn& c : {Drawn{9752, 978}, Drawn{9602, 937}, Drawn{30001, 584}, Drawn{20052, 456},
                        Drawn{40794, 543}}) {
    engine_sweep::Duty d;
    if (!DrawnSearch(c, d)) continue;
    const double approach = std::abs(d.tdew - d.wTu);
    std::vector<double> found;
    for (const double start : {d.tdew, d.wTu - (approach > 6.5 ? approach - 4 : approach + 4), d.tdew - 2}) {
      engine_sweep::Duty from = d;
      from.tdew = start;
      const engine_sweep::Outcome o = sweeper.Rate(from);
      ASSERT_FALSE(o.runTimeError) << o.runTimeText << "\n" << from.Repro();
      if (o.lngErr != 0) continue;  // (a start its own checks stop, as in the sweep)
      found.push_back(o.out(morvi::EvapRatingOut::rTdewMatch));
    }
    ASSERT_GE(found.size(), 2u) << d.Repro();
    for (double f : found) EXPECT_NEAR(f, found.front(), 0.05) << d.Repro();
  }
}

// Drawn dry-expansion duties rated without the search whose first-pass residual stays within a
// hundredth of the outlet's tolerance over a band of outlets narrower than the pass's probe (R515B
// on 31.7 % ethylene glycol: from -1.28 to -1.13 degC, the fluid's duty 3.6 % apart over it). A
// start from below settled at the band's colder, stable end; a start from above settled at its
// warmer end, where the residual rises with the outlet, after its probe 0.25 K colder had stepped
// over the band. Every start now ends at the stable end: one outlet and one capacity.
TEST(EngineSweepBalance, ABandOfBalancesNarrowerThanTheProbeEndsAtItsStableEndFromEveryStart) {
  engine_sweep::Sweeper& sweeper = ScanSweeper();
  if (!sweeper.Unavailable().empty()) GTEST_SKIP() << sweeper.Unavailable();
  for (const Drawn& c : {Drawn{41088, 672}}) {
    engine_sweep::Duty d;
    ASSERT_TRUE(sweeper.Draw(Family::DryExpansion, c.seed, c.index, d)) << c.seed << " " << c.index;
    ASSERT_FALSE(d.search) << d.Repro();
    std::vector<std::pair<double, double>> found;  // (outlet, capacity) of each start
    for (const double share : {1.0, 0.6, 0.3}) {
      engine_sweep::Duty from = d;
      from.wTu = d.wTi + share * (d.wTu - d.wTi);
      const engine_sweep::Outcome o = sweeper.Rate(from);
      ASSERT_FALSE(o.runTimeError) << o.runTimeText << "\n" << from.Repro();
      ASSERT_EQ(o.lngErr, 0) << o.sErrMsg << "\n" << from.Repro();
      found.emplace_back(o.out(morvi::EvapRatingOut::wTuCalc), o.out(morvi::EvapRatingOut::QCalc));
    }
    for (const auto& [outlet, capacity] : found) {
      EXPECT_NEAR(outlet, found.front().first, 0.02) << d.Repro();
      EXPECT_NEAR(capacity, found.front().second, 0.005 * found.front().second) << d.Repro();
    }
  }
}

}  // namespace
