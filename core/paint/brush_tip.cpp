/*
 * Turns a brush tip's coverage bitmap into one of a requested pixel size, with an optional soft
 * edge. build_brush_tip_mips halves the tip repeatedly into a chain of levels, which
 * make_scaled_brush_tip reads without changing, so one chain can serve many sizes. Scaling picks a
 * level close to the target and interpolates in it, and soften_scaled_brush_tip then blurs that
 * result in place. Coverage is stored row by row, one byte per pixel, throughout.
 */
#include "core/paint/brush_tip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace velmor {
namespace {

// A tip's size means its longer side, both when choosing a level and when scaling.
int larger_side(BrushTip const& tip)
{
    return std::max(tip.width, tip.height);
}

// Each pixel is the rounded mean of a 2 x 2 block; a block reaching past the
// last column or row repeats that column or row, so odd sizes keep their edge.
BrushTip halve_tip(BrushTip const& source)
{
    BrushTip half;
    half.width = std::max(1, (source.width + 1) / 2);
    half.height = std::max(1, (source.height + 1) / 2);
    half.spacing = source.spacing;
    half.coverage.resize(std::size_t(half.width) * std::size_t(half.height));
    int const last_x = source.width - 1;
    int const last_y = source.height - 1;
    auto at = [&](int x, int y) {
        return int(source.coverage[std::size_t(std::min(y, last_y)) * std::size_t(source.width)
            + std::size_t(std::min(x, last_x))]);
    };
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            int const sum = at(2 * x, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y)
                + at(2 * x + 1, 2 * y + 1);
            // Adding 2 before the shift rounds to nearest: a sum of 7 gives 9 >> 2 = 2. Four
            // pixels of 255 give 1022 >> 2 = 255, so the byte can't overflow.
            half.coverage[std::size_t(y) * std::size_t(half.width) + std::size_t(x)] =
                std::uint8_t((sum + 2) >> 2);
        }
    }
    return half;
}

// The smallest level whose larger side still reaches `size`: the first level
// whose successor falls below it, else the last level.
BrushTip const& source_level_for(BrushTipMipChain const& chain, int size)
{
    // With longer sides 5, 3 and 2, size 3 picks the level of 3, and size 9 picks the first level,
    // which is then enlarged. The chain must not be empty, since the fallback is back().
    for (std::size_t i = 0; i + 1 < chain.levels.size(); ++i) {
        if (larger_side(chain.levels[i + 1]) < size) {
            return chain.levels[i];
        }
    }
    return chain.levels.back();
}

// Clamping comes before the cast because converting an out-of-range double to a byte is undefined.
std::uint8_t round_coverage(double value)
{
    return std::uint8_t(std::clamp(std::round(value), 0.0, 255.0));
}

// One box-blur pass along rows (step 1) or columns (step = width) of a
// `count` x `lines` image: every output is (sum + r) / (2r + 1) over its
// 2r + 1 neighbours, positions past either end read as the end pixel.
void box_blur_pass(std::vector<std::uint8_t> const& source, std::vector<std::uint8_t>& target, int count,
    int lines, std::size_t step, std::size_t line_step, int radius)
{
    // Source and target must be different buffers: the sliding sum still reads source pixels
    // behind the one being written.
    long long const divisor = 2LL * radius + 1;
    for (int line = 0; line < lines; ++line) {
        std::size_t const base = std::size_t(line) * line_step;
        auto at = [&](long long i) {
            return (long long)source[base + std::size_t(std::clamp<long long>(i, 0, count - 1)) * step];
        };
        long long sum = 0;
        for (long long k = -radius; k <= radius; ++k) {
            sum += at(k);
        }
        for (int i = 0; i < count; ++i) {
            target[base + std::size_t(i) * step] = std::uint8_t((sum + radius) / divisor);
            // The window slides by one, adding the pixel that enters and dropping the one that
            // leaves, so the cost per pixel doesn't depend on the radius.
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

} // namespace

bool BrushTip::usable() const
{
    return width > 0 && height > 0
        && coverage.size() == std::size_t(width) * std::size_t(height);
}

// Level 0 is the tip itself; an unusable tip gives an empty chain. A 5 x 3 tip yields levels of 5
// x 3, 3 x 2 and 2 x 1.
BrushTipMipChain build_brush_tip_mips(BrushTip tip)
{
    BrushTipMipChain chain;
    if (!tip.usable()) {
        return chain;
    }
    chain.levels.push_back(std::move(tip));
    while (larger_side(chain.levels.back()) >= 3) {
        // The halved tip is complete before push_back, which may reallocate the levels and
        // invalidate the reference from back().
        BrushTip next = halve_tip(chain.levels.back());
        chain.levels.push_back(std::move(next));
    }
    return chain;
}

ScaledBrushTip make_scaled_brush_tip(BrushTipMipChain const& chain, int size)
{
    ScaledBrushTip scaled;
    if (chain.empty() || !chain.levels.front().usable()) {
        return scaled;
    }
    BrushTip const& level0 = chain.levels.front();
    int const s = std::max(size, 1);
    // One factor for both sides keeps the proportions: a 200 x 100 tip at size 50 has k = 0.25 and
    // becomes 50 x 25. A very thin side is held at one pixel.
    double const k = double(s) / double(larger_side(level0));
    scaled.width = std::max(1, int(std::round(k * level0.width)));
    scaled.height = std::max(1, int(std::round(k * level0.height)));
    scaled.center_x = scaled.width / 2.0;
    scaled.center_y = scaled.height / 2.0;
    scaled.coverage.resize(std::size_t(scaled.width) * std::size_t(scaled.height));

    BrushTip const& source = source_level_for(chain, s);
    if (!source.usable()) {
        // A hand-made chain with a broken level: keep the transparent tip.
        return scaled;
    }
    int const last_x = source.width - 1;
    int const last_y = source.height - 1;
    double const ratio_x = double(source.width) / double(scaled.width);
    double const ratio_y = double(source.height) / double(scaled.height);
    auto p = [&](int x, int y) {
        return double(source.coverage[std::size_t(y) * std::size_t(source.width) + std::size_t(x)]);
    };
    for (int i = 0; i < scaled.height; ++i) {
        // Pixel centres are mapped, not corners. At ratio 2, row 0 lands on 0.5 and blends source
        // rows 0 and 1 equally; at ratio 0.5 it lands on -0.25, and the clamps make it plain row
        // 0.
        double const sy = (i + 0.5) * ratio_y - 0.5;
        int const y0 = std::clamp(int(std::floor(sy)), 0, last_y);
        int const y1 = std::min(y0 + 1, last_y);
        double const fy = std::clamp(sy - y0, 0.0, 1.0);
        for (int j = 0; j < scaled.width; ++j) {
            double const sx = (j + 0.5) * ratio_x - 0.5;
            int const x0 = std::clamp(int(std::floor(sx)), 0, last_x);
            int const x1 = std::min(x0 + 1, last_x);
            double const fx = std::clamp(sx - x0, 0.0, 1.0);
            double const value = (p(x0, y0) * (1.0 - fx) + p(x1, y0) * fx) * (1.0 - fy)
                + (p(x0, y1) * (1.0 - fx) + p(x1, y1) * fx) * fy;
            scaled.coverage[std::size_t(i) * std::size_t(scaled.width) + std::size_t(j)] = round_coverage(value);
        }
    }
    return scaled;
}

// Grows the bitmap by margin on every side, so each call enlarges it again.
void soften_scaled_brush_tip(ScaledBrushTip& tip, int margin)
{
    if (tip.width <= 0 || tip.height <= 0 || margin <= 0 || tip.coverage.empty()) {
        return;
    }
    int const width = tip.width + 2 * margin;
    int const height = tip.height + 2 * margin;
    std::vector<std::uint8_t> grown(std::size_t(width) * std::size_t(height), 0);
    for (int y = 0; y < tip.height; ++y) {
        for (int x = 0; x < tip.width; ++x) {
            std::size_t const from = std::size_t(y) * std::size_t(tip.width) + std::size_t(x);
            if (from < tip.coverage.size()) {
                grown[std::size_t(y + margin) * std::size_t(width) + std::size_t(x + margin)] = tip.coverage[from];
            }
        }
    }

    // Three box passes approximate a Gaussian blur. Margin 10 gives radius 3, so coverage spreads
    // 9 pixels and stays within the new border.
    int const radius = std::max(1, margin / 3);
    std::vector<std::uint8_t> scratch(grown.size());
    for (int pass = 0; pass < 3; ++pass) {
        box_blur_pass(grown, scratch, width, height, 1, std::size_t(width), radius);
        // The column pass writes back into grown, so the result is there after each round.
        box_blur_pass(scratch, grown, height, width, std::size_t(width), 1, radius);
    }

    tip.width = width;
    tip.height = height;
    tip.coverage = std::move(grown);
    // The centre moves with the added border, so it stays on the same point of the tip.
    tip.center_x += margin;
    tip.center_y += margin;
}

} // namespace velmor
