#pragma once

#include <cstddef>
#include <cstdint>

namespace velmor::detail {

// The two HSL mixing levels hue/saturation makes of a colour's largest and
// smallest byte. A colour whose saturation reaches 0 has p == q == its new
// lightness, so the mixing gives its grey without a case of its own.
struct HueSaturationPair {
    double p = 0.0;
    double q = 0.0;
};

// Only pairs with smallest <= largest occur, so they are stored as a
// triangle: 32,896 pairs in 514 KiB, which stays in a core's own cache
// where the full square (with 48 bytes per pair) did not.
constexpr std::size_t hue_saturation_pair_index(unsigned largest, unsigned smallest)
{
    return std::size_t(largest) * (largest + 1) / 2 + smallest;
}
inline constexpr std::size_t hue_saturation_pair_count = hue_saturation_pair_index(255, 255) + 1;

struct HueSaturationTables {
    HueSaturationPair const* pairs = nullptr; // by hue_saturation_pair_index
    double const* unit = nullptr;             // byte after the lightness step / 255.0
    double hue_shift = 0.0;                   // degrees / 360.0
    double saturation_delta = 0.0;            // percent / 100.0, for lanes that work the pairs out
};

// The widest vector lanes the processor offers, or fewer where a test
// limits them to check the narrower roads give the same bytes.
enum class HueSaturationLanes { scalar, avx2, avx512 };
HueSaturationLanes hue_saturation_lanes_in_use();
void limit_hue_saturation_lanes(HueSaturationLanes widest);

// Hue/saturation of the colours first..end-1 of the bytes (one colour every
// `step` bytes, at least three), several at a time with the steps of the
// per-colour code; returns how many it did from `first`, leaving the rest
// (fewer than a vector's lanes, and none beyond) to the per-colour code.
std::size_t hue_saturation_wide(
    HueSaturationTables const& tables, std::uint8_t* base, std::size_t step, std::size_t first, std::size_t end);

namespace avx2 {
// Four colours at a time; 0 without AVX2.
std::size_t hue_saturation_lanes(
    HueSaturationTables const& tables, std::uint8_t* base, std::size_t step, std::size_t first, std::size_t end);
bool supported();
} // namespace avx2

namespace avx512 {
// Eight colours at a time, working each colour's mixing levels out beside
// its hue instead of gathering them (a divider is quicker than the pair
// table once other work shares the core's cache); 0 without AVX-512 (F, DQ,
// VL and BW).
std::size_t hue_saturation_lanes(
    HueSaturationTables const& tables, std::uint8_t* base, std::size_t step, std::size_t first, std::size_t end);
bool supported();
} // namespace avx512

} // namespace velmor::detail
