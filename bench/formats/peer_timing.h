#pragma once

// Timing a peer command-line tool in the same benchmark run as our code: the
// machine is noisy, so only ratios measured side by side mean anything.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace velmor::bench {

inline bool peer_available(std::string const& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Seconds of one run of a fixed command line (the benchmark's own tool name
// and scratch paths), or a negative value when it failed.
inline double time_command(std::string const& command)
{
    auto const start = std::chrono::steady_clock::now();
    int const status = std::system((command + " >/dev/null 2>&1").c_str());
    auto const end = std::chrono::steady_clock::now();
    return status == 0 ? std::chrono::duration<double>(end - start).count() : -1.0;
}

// Reports the command's time, net of a baseline command (loading the input
// alone), as the iteration time of a manual-time benchmark.
inline void run_peer(benchmark::State& state, std::string const& tool, std::string const& command,
                     std::string const& baseline)
{
    if (!peer_available(tool)) {
        state.SkipWithError((tool + " is not installed").c_str());
        return;
    }
    for (auto _ : state) {
        double const full = time_command(command);
        double const base = baseline.empty() ? 0.0 : time_command(baseline);
        if (full < 0 || base < 0) {
            state.SkipWithError("the peer command failed");
            return;
        }
        state.SetIterationTime(std::max(full - base, 1e-6));
    }
}

} // namespace velmor::bench
