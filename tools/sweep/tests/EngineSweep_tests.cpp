// The seeded random sweep of every rating engine (EngineSweep.h) on a fixed set of seeds: each
// family's drawn duties rate with their blocks balanced and their temperatures ordered, or stop with
// a check of their own quoting a state the rating writes; none reports an iteration that failed, the
// property component's text or an error number, and another start gives the same answer. A failure
// lists each violation with the line that rates its duty again in the sweep tool.
#include <gtest/gtest.h>

#include <string>

#include "EngineSweep.h"

namespace {

using engine_sweep::Family;

// Duties per seed: about 40 s per family and seed at the speed of the engines.
struct Case {
  Family family;
  uint64_t seed;
  int count;
};
const Case kCases[] = {
    {Family::DryExpansion, 1, 150},  {Family::DryExpansion, 2, 150},  {Family::DryExpansion, 3, 150},
    {Family::HeatPump, 1, 150},      {Family::HeatPump, 2, 150},      {Family::HeatPump, 3, 150},
    {Family::Desuperheater, 1, 300}, {Family::Desuperheater, 2, 300}, {Family::Condenser, 1, 200},
    {Family::Condenser, 2, 200},     {Family::Condenser, 3, 200},
};

class EngineSweep : public ::testing::TestWithParam<Case> {};

TEST_P(EngineSweep, EveryDrawnDutyRatesBalancedOrStopsQuotingItsState) {
  const Case& c = GetParam();
  static engine_sweep::Sweeper sweeper(TRELM_PROGRAM_DIR);
  if (!sweeper.Unavailable().empty()) GTEST_SKIP() << sweeper.Unavailable();
  const engine_sweep::Report r = sweeper.Sweep(c.family, c.seed, c.count);
  // The draws reach both ways out.
  EXPECT_GT(r.rated, c.count / 10) << r.Text(3);
  EXPECT_LT(r.skippedDraws, c.count / 20) << r.Text(3);
  EXPECT_TRUE(r.violations.empty()) << r.Text(5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EngineSweep, ::testing::ValuesIn(kCases), [](const auto& info) {
  return engine_sweep::NameOf(info.param.family) + "_seed" + std::to_string(info.param.seed);
});

}  // namespace
