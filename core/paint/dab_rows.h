#pragma once

#include "core/paint/edit_options.h"
#include "core/pixels/changed_pixel_bounds.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <vector>

namespace velmor {

class Layer;
class PixelBuffer;

namespace detail {

// Whether a dab may be written a row at a time: nothing is asked per pixel
// (no selection callbacks, no pixel filter or writer). The row path gives the
// same bytes and the same changed Rect as the pixel-by-pixel path.
bool dab_rows_usable(EditOptions const& options);

// The round brush's coverage of the pixels from..from+count-1 of one row,
// dy from the dab centre at cx: disc_edge_coverage of (px - cx)^2 + dy^2,
// computed with the same operations in the same order.
void round_dab_coverage_row(int radius, int softness, double cx, double dy, int from, int count, float* out);

// The paint or erase of `count` RGBA8 pixels with the given strengths, as
// blend_edit_pixel does them one by one (strengths that are not positive leave
// their pixel alone). Returns the indices of the first and last pixel that
// changed, or first > last when none did. A pixel that already holds the
// paint's colour p keeps it: (p * f + keep * p) / o, with o = f + keep, is p
// times a factor within a few roundings of 1 (every term is at least 0, so
// nothing cancels), at most 255 * 2^-21 from p, which rounds back to p. The
// vector lanes skip the colour divisions where every drawn pixel of a step
// holds the paint's colour, as the overlapping dabs of a stroke do.
struct ChangedSpan {
    int first = 1;
    int last = 0;
};
ChangedSpan paint_rgba_row(std::uint8_t* pixels, float const* strength, int count, EditColor color);

// Writes dab rows into a layer: clips each row to the layer's buffer and the
// selection's bounds, blends it, and keeps the Rect of what changed. The
// layer's buffer is taken writable only when a row has a pixel to write.
class DabRowWriter {
public:
    DabRowWriter(Layer& layer, EditOptions const& options, bool erase);

    // The strengths of document pixels from..from+count-1 on row y.
    void write(int y, int from, int count, float const* strength);
    Rect changed() const;

private:
    Layer& layer_;
    EditOptions const& options_;
    bool erase_;
    Rect bounds_;
    int buffer_width_;
    int buffer_height_;
    std::uint16_t channels_;
    bool plain_paint_;
    PixelBuffer* buffer_ = nullptr;
    ChangedPixelBounds changed_;
};

} // namespace detail
} // namespace velmor
