#pragma once

#include "core/adjust/adjustment_settings.h"
#include "core/adjust/curves.h"
#include "core/adjust/levels.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "filters/engine/filter_types.h"

#include <QRegion>

#include <cstdint>

namespace velmor::ui {

// The values of the Hue/Saturation dialog, field for field those of
// HueSaturationAdjustment.
struct HueSaturationSettings {
    std::int32_t hue_shift = 0;           // -180..180 degrees
    std::int32_t saturation_delta = 0;    // -100..100 percent of the full scale
    std::int32_t lightness_delta = 0;     // -100..100 percent of the full scale
    bool colorize = false;
    std::int32_t colorize_hue = 0;        // 0..359 degrees
    std::int32_t colorize_saturation = 25; // 0..100 percent
    std::int32_t colorize_lightness = 0;  // -100..100 percent

    friend bool operator==(HueSaturationSettings const&, HueSaturationSettings const&) = default;
};

// The values of the Color Balance dialog: positive towards red, green and
// blue, negative towards cyan, magenta and yellow; each -100..100.
struct ColorBalanceSettings {
    std::int32_t cyan_red = 0;
    std::int32_t magenta_green = 0;
    std::int32_t yellow_blue = 0;

    friend bool operator==(ColorBalanceSettings const&, ColorBalanceSettings const&) = default;
};

// Every field clamped: a colorize hue of 360 or more, and any negative one,
// ends at 0.
HueSaturationSettings clamp_hue_saturation_settings(HueSaturationSettings settings);
HueSaturationAdjustment to_hue_saturation_adjustment(HueSaturationSettings const& settings);
HueSaturationSettings to_hue_saturation_settings(HueSaturationAdjustment const& adjustment);

// The four routines change the red, green and blue bytes of an 8-bit RGB or
// RGBA buffer in place (alpha never), the whole buffer when the selection is
// empty and otherwise only the selected pixels. `placement` is where the
// buffer sits in the document, the selection's coordinates. Settings out of
// range are clamped. With a progress callback they report before every row
// and once after the last, and throw FilterCancelled when it answers false,
// leaving the rows done so far changed: callers that may cancel pass a copy.
// Without one, levels, curves and colour balance share large buffers' rows
// among threads; the bytes are the same.
void apply_levels_to_pixels(
    PixelBuffer& pixels, Rect placement, QRegion const& selection, LevelsAdjustment settings, FilterProgress const* progress);
void apply_curves_to_pixels(
    PixelBuffer& pixels, Rect placement, QRegion const& selection, CurvesAdjustment settings, FilterProgress const* progress);
void apply_hue_saturation_to_pixels(PixelBuffer& pixels, Rect placement, QRegion const& selection,
    HueSaturationSettings settings, FilterProgress const* progress);
void apply_color_balance_to_pixels(PixelBuffer& pixels, Rect placement, QRegion const& selection,
    ColorBalanceSettings settings, FilterProgress const* progress);

// Region and pixel copies the filter previews share.

// The selection inside the rectangle; empty for an empty selection or rectangle.
QRegion region_in_rect(QRegion const& selection, Rect rect);
// A new buffer of the source's format holding that part of the source.
PixelBuffer copy_pixel_rect(PixelBuffer const& source, int x, int y, int width, int height);
// Every row of `source` into `destination` at column x, row y + row.
void paste_pixels_at(PixelBuffer& destination, PixelBuffer const& source, int x, int y);
// Confines a processed copy to the selection: outside it the processed
// buffer takes the source's pixels back. Nothing changes for an empty
// selection or buffers of different formats or sizes.
void restore_pixels_outside_region(
    PixelBuffer& processed, PixelBuffer const& source, QRegion const& selection, Rect placement);

} // namespace velmor::ui
