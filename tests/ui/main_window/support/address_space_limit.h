#pragma once

// Makes large allocations fail for a while, the way a machine without the
// memory would: the soft address-space limit of the process is set to what
// it uses now plus `headroom` and put back when the guard goes. Not under
// the sanitizers, whose allocators abort instead: active() then says false.
#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <unistd.h>

namespace velmor::test {

class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t headroom)
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // The sanitizers' allocators abort instead of failing an allocation.
        (void)headroom;
#else
        getrlimit(RLIMIT_AS, &saved_);
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limited = saved_;
        limited.rlim_cur = static_cast<rlim_t>(pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom);
        active_ = pages > 0 && setrlimit(RLIMIT_AS, &limited) == 0;
#endif
    }
    ~AddressSpaceLimit()
    {
        if (active_) {
            setrlimit(RLIMIT_AS, &saved_);
        }
    }
    AddressSpaceLimit(AddressSpaceLimit const&) = delete;
    AddressSpaceLimit& operator=(AddressSpaceLimit const&) = delete;

    bool active() const { return active_; }

private:
    rlimit saved_{};
    bool active_ = false;
};

} // namespace velmor::test
