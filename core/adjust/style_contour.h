#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

struct StyleContourPoint {
    float x = 0.0f; // input level, nominally 0..255
    float y = 0.0f; // output level, nominally 0..255
    // A sharp corner: the curve is smoothed separately on either side of it.
    // Photoshop stores the negation ("Cnty", continuity).
    bool corner = false;

    friend bool operator==(StyleContourPoint const&, StyleContourPoint const&) = default;
};

// The fall-off curve of a layer effect. No points, or exactly (0, 0) and
// (255, 255), is the identity line. Points need not be sorted and may lie
// outside 0..255; they are clamped when a table is built.
struct StyleContour {
    std::string name = "Linear";
    std::vector<StyleContourPoint> points;

    friend bool operator==(StyleContour const&, StyleContour const&) = default;
};

struct BuiltinContourPreset {
    char const* id;   // "contour." plus a lower-case word
    char const* name; // English display name, the source text for translation
    StyleContour contour;
};

// Entry i is the output level for input level i.
using StyleContourLut = std::array<std::uint8_t, 256>;

// The 12 built-in contours, in menu order; built on first use, never changed.
std::span<BuiltinContourPreset const> builtin_contour_presets();

// Exact, case-sensitive match of the whole id; null when there is none.
BuiltinContourPreset const* find_builtin_contour_preset(std::string_view id);

// The first preset with the same curve (points within 1e-4, equal corner
// flags; every identity contour matches "contour.linear"); names are ignored.
BuiltinContourPreset const* find_builtin_contour_preset(StyleContour const& contour);

bool style_contour_is_linear(StyleContour const& contour);

StyleContourLut build_style_contour_lut(StyleContour const& contour);

// t in 0..1 (clamped) looked up in the table; the result is in 0..1.
float sample_style_contour_lut(StyleContourLut const& lut, float t, bool interpolate);

} // namespace velmor
