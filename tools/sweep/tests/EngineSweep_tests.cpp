// The seeded random sweep of every rating engine (EngineSweep.h) on a fixed set of seeds: each
// family's drawn duties rate with their blocks balanced and their temperatures ordered, or stop with
// a check of their own quoting a state the rating writes; none reports an iteration that failed, the
// property component's text or an error number, and another start gives the same answer. A failure
// lists each violation with the line that rates its duty again in the sweep tool.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EngineSweep.h"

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

}  // namespace
