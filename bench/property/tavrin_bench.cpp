// Cost of one call of the main TAVRIN32 queries on R134a: a saturation line, the vapour volume
// and temperature solvers, the (h, p) flash of the vapour and the liquid's bracketed searches
// (its temperature at (p, v), its volume at (T, p)).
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

// The vapour's temperature at (p, v): a dense vapour 10 K above its dew line at 2 MPa, where the
// iteration starts from the dew temperature at p.
void BM_T_V_pv(benchmark::State& state) {
    if (!ready()) state.SkipWithError("fluid R134a not available");
    const double p = 2e6;
    double T_dew = 0, v = 0, T = 0;
    T_D_p(fluid, p, &T_dew);
    v_V_Tp(fluid, T_dew + 10.0, p, &v);
    for (auto _ : state) {
        T_V_pv(fluid, p, v, &T);
        benchmark::DoNotOptimize(T);
    }
}
BENCHMARK(BM_T_V_pv);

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

// The compressed liquid 10 bar above the bubble pressure at 20 degC (v about 8.2E-4 m3/kg).
void BM_T_L_pv(benchmark::State& state) {
    if (!ready()) state.SkipWithError("fluid R134a not available");
    double pB = 0, v = 0, T = 0;
    p_B_T(fluid, 293.15, &pB);
    v_L_Tp(fluid, 293.15, pB + 1e6, &v);
    for (auto _ : state) {
        T_L_pv(fluid, pB + 1e6, v, &T);
        benchmark::DoNotOptimize(T);
    }
}
BENCHMARK(BM_T_L_pv);

void BM_v_L_Tp(benchmark::State& state) {
    if (!ready()) state.SkipWithError("fluid R134a not available");
    double pB = 0, v = 0;
    p_B_T(fluid, 293.15, &pB);
    for (auto _ : state) {
        v_L_Tp(fluid, 293.15, pB + 1e6, &v);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_v_L_Tp);

}  // namespace

BENCHMARK_MAIN();
