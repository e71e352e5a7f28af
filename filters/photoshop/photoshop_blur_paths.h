#pragma once

#include "filters/engine/filter_types.h"
#include "filters/photoshop/gaussian_kernel.h"

#include "core/pixels/pixel_buffer.h"

namespace velmor::photoshop_detail {

// The two ways the smart-filter Gaussian and High Pass blur. One channel at a
// time takes any kernel and is the one the recursive kernels of large radii
// use; all channels at once takes direct kernels only and gives the same
// bytes faster. Kept side by side so that each can be checked against the
// other.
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
