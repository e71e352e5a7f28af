#pragma once

#include <cstdint>

namespace velmor {

// SplitMix64: small, fast and fully specified by integer arithmetic, so a
// stroke repeated with the same seed draws the same numbers on every machine.
// Each call below consumes exactly one step of the sequence.
struct BrushDynamicsRng {
    std::uint64_t state = 0;

    void seed(std::uint32_t s);
    std::uint64_t next_u64();
    // [0, 1) with 53 random bits.
    double next_unit();
    // [-1, 1).
    double next_signed_unit();
    // The top bit of one step.
    bool next_bool();
};

} // namespace velmor
