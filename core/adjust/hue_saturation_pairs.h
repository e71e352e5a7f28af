#pragma once

#include <cstddef>
#include <cstdint>

namespace velmor::detail {

// What hue/saturation makes of a colour's largest and smallest byte, laid
// out as four doubles so vector code can gather it.
struct HueSaturationPair {
    double p = 0.0;     // the two HSL mixing levels
    double q = 0.0;
    double range = 0.0; // largest minus smallest channel, 0..1
    double gray = -1.0; // the grey byte when saturation reaches 0, else -1
};

struct HueSaturationTables {
    HueSaturationPair const* pairs = nullptr; // by largest * 256 + smallest byte
    double const* unit = nullptr;             // byte / 255.0
    double hue_shift = 0.0;                   // degrees / 360.0
};

namespace avx2 {
// Hue/saturation of the colours first..end-1 of the bytes (one colour every
// `step` bytes), four at a time with the steps of the per-colour code;
// returns how many it did, a multiple of four. 0 without AVX2.
std::size_t hue_saturation_lanes(
    HueSaturationTables const& tables, std::uint8_t* base, std::size_t step, std::size_t first, std::size_t end);
bool supported();
// Lets a test turn the vector lanes off to check the scalar path.
void allow(bool wide);
} // namespace avx2

} // namespace velmor::detail
