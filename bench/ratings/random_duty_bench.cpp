// The cost of ratings over random duties, balanced as a rating form enters them: the required duty is
// the secondary fluid's heat between the drawn temperatures at the drawn flow (BalanceRequiredDuty),
// the dew temperature search on. Families: the dry-expansion evaporator (both drivers, both fixture
// shells, several refrigerants, water and glycol) and the condenser (MakeRatingNEW on the fixture
// condensers). The draws come from a seeded SplitMix64 of our own, the same on every machine and
// every build, so that two builds rate the same duties; the engines are reached by name only, as
// the rating digest reaches them, so this file builds against any build whose bench/ratings holds
// RatingCases.h.
//
// Time: each benchmark iteration rates every duty of the family once; the counters give the
// median, the 90th percentile and the dearest duty's time per rating (microseconds, each duty's
// least over the iterations) over the duties rated to the end, and how many stopped on a check.
// --list prints each duty's outcome.
//
// Instructions: run under callgrind with --instructions (random_duty_instructions.sh does): after
// one rating that warms the engines up, every duty is rated once between a zero and a dump of
// callgrind's counters, so that each dump holds one rating's instructions; the script prints their
// median, 90th percentile and the dearest.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RatingCases.h"

namespace {

using rating_cases::Engine;
using rating_cases::Singles;
namespace duties = rating_cases::duties;

constexpr int kDutiesPerFamily = 60;
constexpr uint64_t kSeed = 90;

// SplitMix64: a duty's numbers from the family and its index alone.
class Draws {
 public:
  Draws(int family, int index)
      : state_(kSeed * 0x9E3779B97F4A7C15ull ^ (uint64_t(index) + 1) * 0xBF58476D1CE4E5B9ull ^
               (uint64_t(family) + 1) * 0x94D049BB133111EBull) {}
  double Uniform(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 11) / double(1ull << 53); }
  bool Chance(double p) { return Uniform(0, 1) < p; }
  template <class T, std::size_t N>
  T Pick(const T (&v)[N]) {
    return v[std::min<std::size_t>(N - 1, std::size_t(Uniform(0, double(N))))];
  }

 private:
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

// Refrigerants of both engines' fluid lists: R134a, R407C, R404A, R410A, R22, R507, R449A, R513A, R32.
constexpr vb::Long kRefrigerants[] = {81, 1004, 1001, 80, 79, 1007, 5134, 5117, 62};
// The condensers' refrigerants: R134a, R407C, R22, R404A, R410A, R507.
constexpr vb::Long kCondensing[] = {81, 1004, 79, 1001, 80, 1007};
constexpr vb::Long kWater = duties::kWater, kEthyleneGlycol = duties::kEthyleneGlycol, kPropyleneGlycol = 15;

// One drawn duty as a case of the fixture table: its inputs are the drawn ones, balanced on the
// engine before the first rating.
rating_cases::Case EvaporatorDuty(int k) {
  namespace I = morvi::EvapRatingIn;
  Draws r(1, k);
  const char* method = r.Chance(0.5) ? "MakeEvapRatingNEW" : "MakeEvapRating";
  const char* model = r.Chance(0.5) ? "EVP-205-100P" : "EVP-205-100M";
  const vb::Long refrigerant = r.Pick(kRefrigerants);
  const double kind = r.Uniform(0, 3);
  const vb::Long brine = kind < 1.5 ? kWater : kind < 2.25 ? kEthyleneGlycol : kPropyleneGlycol;
  const vb::Single concentration = brine == kWater ? 0 : vb::Single(std::round(r.Uniform(10, 40)));
  const double cooling = r.Uniform(3, 7);
  double wTi = brine == kWater ? r.Uniform(9, 16) : r.Uniform(-2, 12);
  if (brine == kWater && wTi - cooling < 3) wTi = 3 + cooling;
  const double wTu = wTi - cooling;
  // 100 kW of water cooled by 5 K is the shells' size: 40 % to 130 % of it.
  const double wMV = r.Uniform(0.4, 1.3) * 0.00477 * 5 / cooling;
  const double tdew = wTu - r.Uniform(2, 8), superheat = r.Uniform(3, 8);
  const double liquid = r.Uniform(30, 45), subcooling = r.Uniform(1, 5);
  duties::EvapDuty duty;
  duty.refrigerant = refrigerant;
  duty.brine = {brine, concentration};
  rating_cases::Case c = rating_cases::Plain(
      "evaporator duty " + std::to_string(k), Engine::Morvi, method, duty.brine, {refrigerant, 0}, [=] {
        Singles in = duties::EvaporatorInputs(model, duty);
        in(I::wTi) = vb::Single(wTi);
        in(I::wTu) = vb::Single(wTu);
        in(I::wMV) = vb::Single(wMV);
        in(I::rTdew) = vb::Single(tdew);
        in(I::rDTsuph) = vb::Single(superheat);
        in(I::rTcdew) = vb::Single(liquid);
        in(I::rDTsubc) = vb::Single(subcooling);
        return in;
      },
      duties::Checks(MORVI_FIXTURES_DIR, "check_values.csv", morvi::EvapRatingCheck::kUpper),
      morvi::EvapRatingOut::kUpper);
  c.balanceSide = 1;
  c.cooled = true;
  return c;
}

rating_cases::Case CondenserDuty(int k) {
  namespace I = pelna::CondRatingIn;
  Draws r(2, k);
  const char* models[] = {"PLOR-E27-3 2P", "MJX263-4 1P", "MJX263-4 2P", "MJX263-4 4P", "MJX217-3 4P"};
  const vb::Single flows[] = {duties::kPlorFlow, 0.0105f, 0.006f, 0.0045f, 0.0035f};
  const std::size_t m = std::min<std::size_t>(4, std::size_t(r.Uniform(0, 5)));
  const vb::Long refrigerant = r.Pick(kCondensing);
  const double wTi = r.Uniform(22, 32), rise = r.Uniform(4, 7);
  const double wMV = r.Uniform(0.8, 1.2) * flows[m];
  const double tdew = wTi + rise + r.Uniform(3, 10);
  const std::string model = models[m];
  rating_cases::Case c = rating_cases::Plain(
      "condenser duty " + std::to_string(k), Engine::Pelna, "MakeRatingNEW", {refrigerant, 0}, {kWater, 0}, [=] {
        Singles in = duties::CondenserInputs(model, 0, vb::Single(wMV));
        in(I::RefCode) = vb::Single(refrigerant);
        in(I::wTi) = vb::Single(wTi);
        in(I::wTu) = vb::Single(wTi + rise);
        in(I::rTdew) = vb::Single(tdew);
        return in;
      },
      duties::Checks(PELNA_FIXTURES_DIR, "check_values.csv", pelna::CondRatingCheck::kUpper),
      pelna::CondRatingOut::kUpper);
  c.balanceSide = 2;
  return c;
}

std::vector<rating_cases::Case> Family(bool evaporator) {
  std::vector<rating_cases::Case> cases;
  for (int k = 0; k < kDutiesPerFamily; ++k) cases.push_back(evaporator ? EvaporatorDuty(k) : CondenserDuty(k));
  return cases;
}

rating_cases::Engines& TheEngines() {
  static rating_cases::Engines engines;
  return engines;
}

// A duty ready to rate: its case (which its rating refers to) and its balanced arguments.
struct Prepared {
  const rating_cases::Case* c;
  rating_cases::Rating rating;
};

// The duties of one family whose fluids select and whose duty balances, in draw order.
std::vector<Prepared> PrepareFamily(const std::vector<rating_cases::Case>& cases) {
  std::vector<Prepared> ready;
  rating_cases::Engines& engines = TheEngines();
  if (!engines.error.empty()) return ready;
  ready.reserve(cases.size());
  for (const rating_cases::Case& c : cases) {
    std::string why;
    if (!engines.Select(c, why)) continue;
    rating_cases::Rating rating(c);
    if (!rating.Prime(engines.Of(c.engine), why)) continue;
    ready.push_back({&c, std::move(rating)});
  }
  return ready;
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(std::ceil(q * double(v.size())) - 1))];
}

void RateFamily(benchmark::State& state, bool evaporator) {
  static const std::vector<rating_cases::Case> evaporatorCases = Family(true), condenserCases = Family(false);
  std::vector<Prepared> ready = PrepareFamily(evaporator ? evaporatorCases : condenserCases);
  if (ready.empty()) {
    state.SkipWithError(TheEngines().error.empty() ? "no duty balances" : TheEngines().error.c_str());
    return;
  }
  rating_cases::Engines& engines = TheEngines();
  std::vector<double> least(ready.size(), 1e300);
  std::vector<bool> stopped(ready.size(), false);
  rating_cases::Result r;
  for (auto _ : state) {
    for (std::size_t k = 0; k < ready.size(); ++k) {
      std::string why;
      engines.Select(*ready[k].c, why);
      const auto start = std::chrono::steady_clock::now();
      ready[k].rating.Rate(engines.Of(ready[k].c->engine), r);
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      least[k] = std::min(least[k], us);
      stopped[k] = r.lngErr > 0;
      benchmark::DoNotOptimize(r.out(r.out.UBound()));
    }
  }
  // The figures are those of the duties rated to the end: a stop on an entry check costs little
  // and says nothing of the search.
  std::vector<double> rated;
  for (std::size_t k = 0; k < ready.size(); ++k)
    if (!stopped[k]) rated.push_back(least[k]);
  state.counters["duties"] = double(ready.size());
  state.counters["stopped"] = double(ready.size() - rated.size());
  state.counters["median_us"] = Quantile(rated, 0.5);
  state.counters["p90_us"] = Quantile(rated, 0.9);
  state.counters["dearest_us"] = Quantile(rated, 1.0);
}

// Under callgrind: one dump of the counters per duty, of its first rating alone (the sets the
// thread keeps from the duties before it are kept, as in a selection or a catalogue run).
int DumpInstructions() {
  for (bool evaporator : {true, false}) {
    const std::vector<rating_cases::Case> cases = Family(evaporator);
    std::vector<Prepared> ready = PrepareFamily(cases);
    rating_cases::Engines& engines = TheEngines();
    rating_cases::Result r;
    if (!ready.empty()) {  // the engine's one-time work, before the first duty's dump
      std::string why;
      engines.Select(*ready.back().c, why);
      ready.back().rating.Rate(engines.Of(ready.back().c->engine), r);
    }
    for (Prepared& p : ready) {
      std::string why;
      engines.Select(*p.c, why);
      CALLGRIND_ZERO_STATS;
      p.rating.Rate(engines.Of(p.c->engine), r);
      // (a stopped duty's dump is named apart: the figures are of the duties rated to the end)
      if (r.lngErr > 0)
        CALLGRIND_DUMP_STATS_AT(evaporator ? "evaporator stopped" : "condenser stopped");
      else
        CALLGRIND_DUMP_STATS_AT(evaporator ? "evaporator duty" : "condenser duty");
    }
    std::printf("%s: %zu duties\n", evaporator ? "evaporator" : "condenser", ready.size());
  }
  return 0;
}

// Each duty's outcome: its status pair after one rating.
int ListDuties() {
  for (bool evaporator : {true, false}) {
    const std::vector<rating_cases::Case> cases = Family(evaporator);
    std::vector<Prepared> ready = PrepareFamily(cases);
    rating_cases::Engines& engines = TheEngines();
    rating_cases::Result r;
    for (Prepared& p : ready) {
      std::string why;
      engines.Select(*p.c, why);
      p.rating.Rate(engines.Of(p.c->engine), r);
      std::printf("%s (%s): %d %s\n", p.c->name.c_str(), p.c->method.c_str(), static_cast<int>(r.lngErr),
                  r.sErrMsg.substr(0, 60).c_str());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--instructions") == 0) return DumpInstructions();
    if (std::strcmp(argv[i], "--list") == 0) return ListDuties();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark("random balanced duties: dry-expansion evaporator",
                               [](benchmark::State& s) { RateFamily(s, true); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("random balanced duties: condenser", [](benchmark::State& s) { RateFamily(s, false); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
