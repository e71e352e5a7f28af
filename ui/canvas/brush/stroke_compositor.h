#pragma once

#include "core/palette/palette_lut.h"
#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "ui/canvas/brush/stroke_coverage_plane.h"

#include <cstdint>
#include <optional>

namespace velmor::ui {

// Which layer a stroke paints and how it looked. Pixels keep their
// pre-stroke value from their first write (in the stroke's pixel plane), so a
// stroke never copies the layer; a grown layer's new area already holds what
// the stroke blends over outside the old bounds (opaque white on a
// "Background", else transparent black).
struct StrokeLayerSnapshot {
    std::uint64_t layer_id = 0;
    Rect bounds;
    bool outside_is_white = false;
};

// An 8-bit pixel packed r | g << 8 | b << 16 | a << 24; RGB and grey pixels
// count as opaque.
inline std::uint32_t packed_stroke_pixel(std::uint8_t const* pixel, int channels)
{
    if (channels >= 4) {
        return static_cast<std::uint32_t>(pixel[0]) | static_cast<std::uint32_t>(pixel[1]) << 8
            | static_cast<std::uint32_t>(pixel[2]) << 16 | static_cast<std::uint32_t>(pixel[3]) << 24;
    }
    std::uint8_t const g = pixel[0];
    if (channels == 3) {
        return static_cast<std::uint32_t>(g) | static_cast<std::uint32_t>(pixel[1]) << 8
            | static_cast<std::uint32_t>(pixel[2]) << 16 | 0xff000000u;
    }
    return static_cast<std::uint32_t>(g) * 0x010101u | 0xff000000u;
}

// Rewrites a pixel from its pre-stroke value so that its coverage within the
// stroke (`coverage`, updated) never exceeds the primary's alpha times
// `limit` (the selection's strength at the pixel: overlapping dabs must not
// build up past a soft selection). Says whether any byte changed.
bool blend_stroke_pixel_from_original(std::uint8_t* pixel, int channels, std::uint32_t original, EditColor primary,
    bool preserve_transparency, float dab_coverage, bool erase, float& coverage, float limit = 1.0f);

// The same in palette mode: coverage below the context's threshold leaves the
// pixel alone, the rest paints at full strength and snaps to the palette.
bool blend_stroke_pixel_for_palette(std::uint8_t* pixel, int channels, std::uint32_t original, EditColor primary,
    bool preserve_transparency, float dab_coverage, bool erase, float& coverage, PaletteSnapContext const& palette,
    float limit = 1.0f);

// The share of `coverage` x `cap` to lay on now so that repeated passes of a
// stroke over a pixel never take it past the cap; 0 once it is reached.
float capped_stroke_coverage(StrokeCoveragePlane& plane, int x, int y, float coverage, float cap);

} // namespace velmor::ui
