#pragma once

#include "core/palette/palette_lut.h"
#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "ui/canvas/brush/stroke_coverage_plane.h"

#include <cstdint>
#include <optional>

namespace velmor::ui {

// The active layer as it was when a stroke first painted it. The pixels share
// the layer's bytes copy-on-write, so taking it costs nothing until the
// stroke writes.
struct StrokeLayerSnapshot {
    std::uint64_t layer_id = 0;
    Rect bounds;
    PixelBuffer pixels;
    bool outside_is_white = false; // a "Background" layer blends over white outside its old bounds
};

// The pre-stroke RGBA of a document pixel packed r | g << 8 | b << 16 | a << 24:
// RGB and grey pixels count as opaque; outside the snapshot opaque white for a
// background, else transparent black.
std::uint32_t stroke_original_pixel(std::optional<StrokeLayerSnapshot> const& snapshot, int x, int y);

// Rewrites a pixel from its pre-stroke value so that its coverage within the
// stroke (`coverage`, updated) never exceeds the primary's alpha. Says whether
// any byte changed.
bool blend_stroke_pixel_from_original(std::uint8_t* pixel, int channels, std::uint32_t original, EditColor primary,
    bool preserve_transparency, float dab_coverage, bool erase, float& coverage);

// The same in palette mode: coverage below the context's threshold leaves the
// pixel alone, the rest paints at full strength and snaps to the palette.
bool blend_stroke_pixel_for_palette(std::uint8_t* pixel, int channels, std::uint32_t original, EditColor primary,
    bool preserve_transparency, float dab_coverage, bool erase, float& coverage, PaletteSnapContext const& palette);

// The share of `coverage` x `cap` to lay on now so that repeated passes of a
// stroke over a pixel never take it past the cap; 0 once it is reached.
float capped_stroke_coverage(StrokeCoveragePlane& plane, int x, int y, float coverage, float cap);

} // namespace velmor::ui
