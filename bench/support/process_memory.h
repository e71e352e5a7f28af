#pragma once

// The process's resident and peak resident memory in MiB, from the kernel's
// own account; resetting the peak makes it the peak since then, so a
// benchmark can set the memory of one step apart from what it built before.
#include <fstream>
#include <string>

namespace velmor::bench {

// A field of /proc/self/status: VmRSS now, VmHWM the peak since the last reset.
inline double status_mib(char const* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    std::string const key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stod(line.substr(key.size())) / 1024.0;
        }
    }
    return 0.0;
}

inline void reset_peak_memory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace velmor::bench
