/*
 * Answers contour queries with no built-in presets: the list is empty, both lookups return null
 * for every argument, and the table built for a contour maps each index from 0 to 255 to itself.
 */
#include "core/style_contour.h"

namespace velmor {

std::span<BuiltinContourPreset const> builtin_contour_presets()
{
    return {};
}

BuiltinContourPreset const* find_builtin_contour_preset(std::string_view)
{
    return nullptr;
}

BuiltinContourPreset const* find_builtin_contour_preset(StyleContour const&)
{
    return nullptr;
}

bool style_contour_is_linear(StyleContour const& contour)
{
    return contour.points.empty();
}

StyleContourLut build_style_contour_lut(StyleContour const&)
{
    StyleContourLut lut{};
    for (int i = 0; i < 256; ++i) {
        lut[i] = static_cast<std::uint8_t>(i);
    }
    return lut;
}

float sample_style_contour_lut(StyleContourLut const& lut, float t, bool)
{
    return lut[t <= 0.0f ? 0 : 255] / 255.0f;
}

} // namespace velmor
