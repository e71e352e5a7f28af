#pragma once

// What the whole process spent over a benchmark's timed loop: the CPU time of
// all its threads (Google Benchmark's own CPU column counts only the calling
// thread, which for a banded render is mostly waiting) and the page faults,
// which show whether a warm run still touches fresh memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace velmor::bench {

class ProcessUsage {
public:
    ProcessUsage() { getrusage(RUSAGE_SELF, &start_); }

    // Sets "all-threads CPU ms" and "page faults" per iteration.
    void report(benchmark::State& state) const
    {
        rusage end{};
        getrusage(RUSAGE_SELF, &end);
        double const iterations = state.iterations() > 0 ? double(state.iterations()) : 1.0;
        auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
        double const cpu = seconds(end.ru_utime) - seconds(start_.ru_utime) + seconds(end.ru_stime)
            - seconds(start_.ru_stime);
        state.counters["cpu_ms"] = cpu * 1000.0 / iterations;
        state.counters["faults"]
            = double((end.ru_minflt - start_.ru_minflt) + (end.ru_majflt - start_.ru_majflt)) / iterations;
    }

private:
    rusage start_{};
};

} // namespace velmor::bench
