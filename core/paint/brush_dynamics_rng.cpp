/*
 * Produces a stroke's random numbers by adding a constant to the state and scrambling a copy, with
 * unsigned arithmetic that wraps, so the whole sequence follows from the seed.
 */
#include "core/paint/brush_dynamics_rng.h"

namespace velmor {
namespace {

constexpr std::uint64_t golden_gamma = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t mix_1 = 0xBF58476D1CE4E5B9ULL;
constexpr std::uint64_t mix_2 = 0x94D049BB133111EBULL;

} // namespace

void BrushDynamicsRng::seed(std::uint32_t s)
{
    // Scrambling the seed keeps nearby seeds (0, 1, 2...) from giving nearby states.
    state = (std::uint64_t(s) * mix_1) ^ golden_gamma;
}

std::uint64_t BrushDynamicsRng::next_u64()
{
    state += golden_gamma;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * mix_1;
    z = (z ^ (z >> 27)) * mix_2;
    return z ^ (z >> 31);
}

double BrushDynamicsRng::next_unit()
{
    // Dropping 11 bits leaves 53, which a double holds exactly, so the largest result is 1 - 2^-53
    // and never rounds up to 1.
    return double(next_u64() >> 11) * 0x1.0p-53;
}

double BrushDynamicsRng::next_signed_unit()
{
    return 2.0 * next_unit() - 1.0;
}

bool BrushDynamicsRng::next_bool()
{
    return (next_u64() >> 63) != 0;
}

} // namespace velmor
