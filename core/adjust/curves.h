#pragma once

#include "core/pixels/colors.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmor {

// Coordinates are meant to lie in 0..255; normalizing clamps them.
struct CurveControlPoint {
    std::int32_t input = 0;
    std::int32_t output = 0;

    friend bool operator==(CurveControlPoint const&, CurveControlPoint const&) = default;
};

enum class CurvesChannel : std::int32_t {
    rgb = 0,
    red = 1,
    green = 2,
    blue = 3,
};

using CurvePoints = std::vector<CurveControlPoint>;

// The composite curve and one curve per channel; every list defaults to the
// identity (0, 0), (255, 255).
struct CurvesAdjustment {
    CurvePoints rgb{{0, 0}, {255, 255}};
    CurvePoints red{{0, 0}, {255, 255}};
    CurvePoints green{{0, 0}, {255, 255}};
    CurvePoints blue{{0, 0}, {255, 255}};

    friend bool operator==(CurvesAdjustment const&, CurvesAdjustment const&) = default;
};

struct CurvesEyedropperSamples {
    std::optional<RgbColor> black_point;
    std::optional<RgbColor> gray_point;
    std::optional<RgbColor> white_point;
};

inline constexpr std::size_t max_curve_control_points = 19;

using CurveLut = std::array<std::uint8_t, 256>;
// Red 0..255, green 256..511, blue 512..767.
using CurvesLut = std::array<std::uint8_t, 768>;

// Clamped to 0..255, sorted by input (of equal inputs the last one wins), at
// least two points (an empty list is the identity) and at most 19 (longer
// lists are thinned evenly, keeping the first and the last point).
CurvePoints normalized_curve_control_points(CurvePoints points);

// The channel's list; `rgb` for any value outside red, green and blue.
CurvePoints const& curve_points_for_channel(CurvesAdjustment const& adjustment, CurvesChannel channel);
// Normalizes and stores; a value outside the enumeration stores nothing.
void set_curve_points_for_channel(CurvesAdjustment& adjustment, CurvesChannel channel, CurvePoints points);

// The composite curve (0, shadow), (128, midtone), (255, highlight) with
// identity channel curves.
CurvesAdjustment curves_adjustment_from_legacy_outputs(int shadow, int midtone, int highlight);

// Per channel: the black sample's level maps to 0, the white sample's to 255
// and the gray sample's to 128; the composite curve stays the identity.
CurvesAdjustment curves_adjustment_from_eyedropper_samples(CurvesEyedropperSamples const& samples);

// A natural cubic spline through the normalized points, flat outside the
// first and last inputs, rounded and clamped to the byte.
CurveLut build_curve_lut(CurvePoints const& points);

// Entry i of a channel is rgb(channel(i)): the channel's own curve first,
// then the composite curve.
CurvesLut build_curves_lut(CurvesAdjustment const& adjustment);

} // namespace velmor
