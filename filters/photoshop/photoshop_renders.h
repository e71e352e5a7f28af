#pragma once

#include "filters/engine/filter_types.h"

#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

namespace velmor {

// The five smart filters that Photoshop documents store, rendered to match
// their pixels. Each takes an RGBA8 source whose size equals the target
// rectangle's, returns a new RGBA8 buffer of the same size with the rectangle
// unchanged, and throws std::invalid_argument for a bad source or settings
// out of range. `progress` may be null; a callback answering false throws
// FilterCancelled and nothing is returned.

// radius 0.1 to 1000.
FilterRenderResult render_photoshop_gaussian_blur(PixelBuffer const& source, Rect target, double radius,
    FilterProgress const* progress);
// radius 0.1 to 1000; grey 128 where the image is flat.
FilterRenderResult render_photoshop_high_pass(PixelBuffer const& source, Rect target, double radius,
    FilterProgress const* progress);
// radius 1 to 500, floored.
FilterRenderResult render_photoshop_median(PixelBuffer const& source, Rect target, double radius,
    FilterProgress const* progress);
// radius 1 to 100, threshold 0 to 255.
FilterRenderResult render_photoshop_dust_and_scratches(PixelBuffer const& source, Rect target, int radius,
    int threshold, FilterProgress const* progress);
// radius 1 to 100 (rounded), threshold 2 to 255.
FilterRenderResult render_photoshop_surface_blur(PixelBuffer const& source, Rect target, double radius,
    int threshold, FilterProgress const* progress);

namespace photoshop_detail {

// The unchecked bodies, for callers that validated the settings already (the
// smart-filter stack checks a whole stack first). The source must be RGBA8
// and its bounds' size the buffer's.
FilterRenderResult gaussian_blur_body(FilterRenderResult const& source, double radius, FilterProgress const* progress);
// The blur of the part of the source inside `part` (which lies within the
// source's bounds) as if that part were the whole picture, read where it lies
// rather than copied out first.
FilterRenderResult gaussian_blur_part_body(
    FilterRenderResult const& source, Rect part, double radius, FilterProgress const* progress);
FilterRenderResult high_pass_body(FilterRenderResult const& source, double radius, FilterProgress const* progress);
FilterRenderResult median_body(FilterRenderResult const& source, double radius, FilterProgress const* progress);
FilterRenderResult dust_and_scratches_body(FilterRenderResult const& source, int radius, int threshold,
    FilterProgress const* progress);
FilterRenderResult surface_blur_body(FilterRenderResult const& source, double radius, int threshold,
    FilterProgress const* progress);

} // namespace photoshop_detail
} // namespace velmor
