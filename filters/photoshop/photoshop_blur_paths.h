#pragma once

#include "filters/engine/filter_types.h"
#include "filters/photoshop/gaussian_kernel.h"

#include "core/pixels/pixel_buffer.h"

namespace velmor::photoshop_detail {

// The two ways the smart-filter Gaussian and High Pass blur, for any kernel
// (direct or recursive): one channel at a time, one line at a time, and all
// four channels at once in vector lanes, which the renders use and which
// gives the same bytes faster. The first is kept as the reference the second
// is checked against.
FilterRenderResult gaussian_blur_one_channel_at_a_time(FilterRenderResult const& source,
    PhotoshopGaussianKernel const& kernel, FilterProgress const* progress);
FilterRenderResult gaussian_blur_all_channels_direct(FilterRenderResult const& source,
    PhotoshopGaussianKernel const& kernel, FilterProgress const* progress);

// High Pass's blurred copy of `src`: colours blurred, alpha as it was.
PixelBuffer high_pass_blur_one_channel_at_a_time(PixelBuffer const& src, PhotoshopGaussianKernel const& kernel,
    FilterProgress const* blur_phase);
PixelBuffer high_pass_blur_all_channels_direct(PixelBuffer const& src, PhotoshopGaussianKernel const& kernel,
    FilterProgress const* blur_phase);

} // namespace velmor::photoshop_detail
