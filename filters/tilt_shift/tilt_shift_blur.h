#pragma once

#include "filters/engine/filter_types.h"

#include "core/pixels/pixel_buffer.h"

namespace velmor {

// A tilted-lens look: a straight focus band across the image stays sharp and
// the blur grows with the distance from it, through a transition ramp, up to
// `blur` pixels. Blurs in place.
//
// center_x and center_y place the band's centre line in percent of (width - 1)
// and (height - 1); `angle` (degrees, 0 horizontal) turns it; the focus
// half-width and the transition width are percentages of the shorter side.
// Settings are clamped to their ranges (blur 0..500, percentages 0..100,
// angle -180..180). Buffers of fewer than three channels, empty ones and blur
// 0 are left alone. Throws std::invalid_argument for depths other than 8 bits
// ("Tilt-Shift Blur supports UInt8 buffers only") and for settings that are
// not finite ("Invalid Tilt-Shift Blur settings"), std::overflow_error for
// images beyond 4194303 x 1000000. Reports at stage 1 in phases; a false
// answer throws FilterCancelled and may leave the buffer partly blurred.
void apply_tilt_shift_blur_filter(PixelBuffer& pixels, double blur, double center_x, double center_y, int angle,
    double focus_half_width, double transition_width, FilterProgress const* progress);

} // namespace velmor
