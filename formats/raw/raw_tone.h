#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace velmor::raw {

// Each meaningful in -100..100.
struct ToneParams {
    double contrast = 0.0;
    double highlights = 0.0;
    double shadows = 0.0;
};

// The tone curve over every 16-bit value: shadows lift the lowest values,
// highlights the upper ones, contrast pulls towards (or away from) a smooth S.
// All zero is the identity.
std::array<std::uint16_t, 65536> build_tone_lut(const ToneParams& tone);

// Saturation and vibrance (-100..100) on interleaved 16-bit RGB triples, in
// place, around each pixel's Rec. 709 luma; vibrance acts most on dull colours.
void apply_color(std::span<std::uint16_t> rgb, double saturation, double vibrance);

} // namespace velmor::raw
