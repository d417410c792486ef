// Runs our routine and SDL's doing the same work in one benchmark iteration and reports both
// times and their ratio, so every comparison is made on the same machine in the same run.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>

template <typename Ours, typename Sdl>
void RunPair(benchmark::State& state, Ours ours, Sdl sdl) {
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, sdlSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        sdl();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        sdlSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursSeconds / n * 1e6;
    state.counters["sdl_us"] = sdlSeconds / n * 1e6;
    state.counters["ratio"] = sdlSeconds > 0 ? oursSeconds / sdlSeconds : 0;
}
