#pragma once

#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmor::render_detail {

// Per-channel sums of every texel above and to the left of each grid point of
// a pattern, kept modulo 2^32: a footprint's sum is a difference of such
// values, exact whenever the footprint itself sums below 2^32, which any
// footprint of a pixel does.
struct PatternAreaTable {
    int width = 0;    // the pattern's
    int height = 0;
    int channels = 0; // 3, or 4 with alpha
    std::vector<std::uint32_t> sums; // (height + 1) rows of (width + 1) points, `channels` values each
};

// How a pattern is laid over the document for one effect in one render: the
// pattern repeats in both directions with texel (0, 0) at the origin, scaled
// and rotated about it.
struct PatternSampler {
    PixelBuffer pattern; // shares the pattern's bytes
    double origin_x = 0.0;
    double origin_y = 0.0;
    double inverse_scale = 1.0;
    double cos_angle = 1.0;
    double sin_angle = 0.0;
    bool rotated = false;
    bool unit_scale = true;
    bool area_average = false; // shrinking without rotation: each pixel averages its footprint
    // Present when a pixel's footprint spans so many texels that summing them
    // one by one would dominate the render.
    std::shared_ptr<PatternAreaTable const> area_table;
};

// The colour of a pattern at a pixel, with the pattern's alpha there (0..1).
struct PatternSample {
    RgbColor color;
    float alpha = 0.0f;
};

// Footprints wider than this many texels are averaged from the area table.
inline constexpr double pattern_area_table_min_footprint = 8.0;
// Patterns larger than this are averaged texel by texel rather than given an
// area table, which takes 16 bytes per texel.
inline constexpr long long pattern_area_table_max_texels = 4194304;

// Whether the sampler can read the pattern: 8 bits per channel with red, green
// and blue first, and not empty.
bool pattern_is_samplable(PixelBuffer const& pattern);

// The scale is clamped to at least 0.01 (1 %); an angle within 1e-9 radians of
// 0 counts as unrotated. A scale, angle or origin that is not finite counts as
// 1, 0 and 0.
PatternSampler make_pattern_sampler(PixelBuffer const& pattern, double origin_x, double origin_y, float scale,
    float angle_degrees);

// The pattern at document pixel (x, y): the nearest texel at exactly 100 %
// without rotation, the average of the pixel's footprint when shrinking
// without rotation, bilinear otherwise. Texels wrap in both directions.
// Transparent black when the pattern cannot be sampled.
PatternSample sample_pattern(PatternSampler const& sampler, int x, int y);

// The sums of a pattern's texels that area averages at small scales read.
PatternAreaTable build_pattern_area_table(PixelBuffer const& pattern);

} // namespace velmor::render_detail
