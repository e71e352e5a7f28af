#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace velmor {

// Stored in documents, filter recipes and saved looks: the numbers never change.
enum class BlendMode : std::int32_t {
    pass_through = 0,
    normal = 1,
    multiply = 2,
    screen = 3,
    overlay = 4,
    darken = 5,
    lighten = 6,
    color_dodge = 7,
    color_burn = 8,
    hard_light = 9,
    soft_light = 10,
    difference = 11,
    linear_burn = 12,
    pin_light = 13,
    saturation = 14,
    luminosity = 15,
    exclusion = 16,
    hue = 17,
    color = 18,
    linear_dodge = 19,
    subtract = 20,
    divide = 21,
};

inline constexpr int blend_mode_count = 22;

// Red, green, blue.
using Rgb8 = std::array<std::uint8_t, 3>;

struct SpecialFillResult {
    Rgb8 color{};
    float alpha = 0.0f;
};

// Round to nearest with halves away from zero, then clamp to 0..255; NaN gives 0.
// Inline: every pixel loop of the program calls it.
inline std::uint8_t clamp_byte(float value)
{
    if (!(value > 0.0f)) {
        return 0; // negatives and NaN
    }
    if (value >= 254.5f) {
        return 255;
    }
    // Exact half-away-from-zero rounding: value - whole is exact for these
    // magnitudes, unlike value + 0.5f, which can round up just below a half.
    int whole = int(value);
    if (value - float(whole) >= 0.5f) {
        ++whole;
    }
    return std::uint8_t(whole);
}

// Clamp to [0, 1]; NaN gives 0.
inline float clamp_unit(float value)
{
    if (!(value > 0.0f)) {
        return 0.0f;
    }
    return value < 1.0f ? value : 1.0f;
}

// The blended colour B(backdrop, source), without alpha. Values outside 0..21
// blend like normal.
Rgb8 blend_rgb(Rgb8 source, Rgb8 backdrop, BlendMode mode);

// The source composited over the backdrop with blending. The resulting alpha
// is the caller's: clamp_byte(255 * (source_alpha + backdrop_alpha * (1 - source_alpha))).
Rgb8 composite_blended_rgb(Rgb8 source, Rgb8 backdrop, BlendMode mode, float source_alpha, float backdrop_alpha);

// True for exactly the five modes whose effect fades with fill opacity while
// their coverage stays: color dodge, color burn, difference, linear burn, linear dodge.
bool blend_mode_has_special_fill(BlendMode mode);

// Compositing for a layer with fill opacity below 1 in one of the special-fill
// modes. `coverage` is the pixel's alpha times mask and Blend If factor.
SpecialFillResult composite_special_fill_rgb(Rgb8 source, Rgb8 backdrop, BlendMode mode, float coverage,
    float fill_opacity, float opacity, float backdrop_alpha);

// The English display name (the source text the user interface translates);
// values outside 0..21 are "Normal".
char const* blend_mode_display_name(BlendMode mode);

// The 21 modes of the blend-mode chooser, in menu order (no Pass Through).
std::span<BlendMode const> blend_mode_chooser_order();

} // namespace velmor
