#pragma once

#include "filters/engine/filter_types.h"

namespace velmor {

// The tone steps the photo looks are made of. Each changes red, green and
// blue only. The double forms take a progress (rows at stage 0, then a last
// report; null reports nothing); the float forms are the looks' plain bodies'
// single-precision versions of the same formulas. Fractions truncate toward
// zero and clamp to 0..255.

// R + red, G + green (both at most 255), B + blue clamped to 0..255.
void offset_channels(PixelBuffer& pixels, int red, int green, int blue, FilterProgress const* progress);

// v -> (v - pivot) x factor + pivot.
void scale_contrast(PixelBuffer& pixels, double pivot, double factor, FilterProgress const* progress);
void scale_contrast(PixelBuffer& pixels, float pivot, float factor);

// v -> (v - L) x factor + L around the pixel's luminance L: below 1 towards
// grey, above 1 away from it.
void scale_saturation(PixelBuffer& pixels, double factor, FilterProgress const* progress);
void scale_saturation(PixelBuffer& pixels, float factor);

// v -> (percentage x other + (100 - percentage) x v + 50) / 100. Nothing
// changes when the two buffers differ in format or size.
void blend_toward(PixelBuffer& pixels, PixelBuffer const& other, int percentage, FilterProgress const* progress);

} // namespace velmor
