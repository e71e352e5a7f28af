// What a parallel call costs beyond its work: eight small jobs handed to the
// pool's long-lived workers, beside the same jobs on threads started for the
// call (what every parallel pass did before the pool). Jobs of 0 and of
// about 20 microseconds show the fixed cost and where it stops mattering.
#include "core/threads/worker_pool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace {

void pool_bench_spin(std::size_t loops)
{
    volatile std::size_t sink = 0;
    for (std::size_t i = 0; i < loops; ++i) {
        sink = sink + i;
    }
}

void BM_EightJobsOnThePool(benchmark::State& state)
{
    std::size_t const loops = std::size_t(state.range(0));
    velmor::run_on_workers(8, [&](std::size_t) { pool_bench_spin(loops); }, 8); // the workers' start
    for (auto _ : state) {
        velmor::run_on_workers(8, [&](std::size_t) { pool_bench_spin(loops); }, 8);
    }
}

void BM_EightJobsOnThreadsStartedPerCall(benchmark::State& state)
{
    std::size_t const loops = std::size_t(state.range(0));
    for (auto _ : state) {
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            while (next.fetch_add(1) < 8) {
                pool_bench_spin(loops);
            }
        };
        std::vector<std::thread> helpers;
        for (int t = 1; t < 8; ++t) {
            helpers.emplace_back(work);
        }
        work();
        for (std::thread& helper : helpers) {
            helper.join();
        }
    }
}

} // namespace

BENCHMARK(BM_EightJobsOnThePool)->ArgName("loops")->Arg(0)->Arg(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EightJobsOnThreadsStartedPerCall)
    ->ArgName("loops")
    ->Arg(0)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
