// Cost of one call of the main TAVRIN32 queries on R134a: a saturation line, the vapour volume
// solver and the (h, p) flash of the vapour.
#include <benchmark/benchmark.h>

#include "tavrin32.h"

namespace {

const char* const fluid = "R134a";

bool ready() {
    static const bool loaded = [] {
        double p = 0;
        return set_fluid_path(TRELM_PROGRAM_DIR "/tavrin") == 0 && p_B_T(fluid, 273.15, &p) == 0;
    }();
    return loaded;
}

void BM_p_B_T(benchmark::State& state) {
    if (!ready()) state.SkipWithError("fluid R134a not available");
    double T = 250.0, p = 0;
    for (auto _ : state) {
        p_B_T(fluid, T, &p);
        benchmark::DoNotOptimize(p);
        T = T < 360.0 ? T + 0.1 : 250.0;
    }
}
BENCHMARK(BM_p_B_T);

void BM_v_V_Tp(benchmark::State& state) {
    if (!ready()) state.SkipWithError("fluid R134a not available");
    double v = 0;
    for (auto _ : state) {
        v_V_Tp(fluid, 320.0, 5e5, &v);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_v_V_Tp);

void BM_Tv_V_hp(benchmark::State& state) {
    if (!ready()) state.SkipWithError("fluid R134a not available");
    double T = 0, v = 0;
    for (auto _ : state) {
        Tv_V_hp(fluid, 430000.0, 5e5, &T, &v);
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_Tv_V_hp);

}  // namespace

BENCHMARK_MAIN();
