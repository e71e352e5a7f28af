/*
 * Smooths a selection mask in place by two rounds of majority voting, over a raw buffer with
 * optional keep bytes or over a size-checked vector. Each round fills a scratch block the size of
 * the clipped region and then copies it back, so a vote never mixes old and new values.
 */
#include "core/selection_edge_smoothing.h"

#include <algorithm>
#include <cstddef>

namespace velmor {

namespace {

// 255 when at least 6 of the 10 samples (the 3x3 neighbourhood with its
// centre counted twice) are selected; positions off the mask read the
// nearest edge pixel.
std::uint8_t majority_value(std::uint8_t const* mask, int width, int height, int x, int y)
{
    int count = mask[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0 ? 1 : 0;
    for (int dy = -1; dy <= 1; ++dy) {
        int const sy = std::clamp(y + dy, 0, height - 1);
        std::uint8_t const* row = mask + std::size_t(sy) * std::size_t(width);
        for (int dx = -1; dx <= 1; ++dx) {
            int const sx = std::clamp(x + dx, 0, width - 1);
            if (row[sx] != 0)
                ++count;
        }
    }
    // A lone selected pixel in the mask's corner is read four times through the clamping and once
    // more as the centre, so it gets 5 votes and still goes.
    return count > 5 ? 255 : 0;
}

} // namespace

void smooth_selection_mask(std::uint8_t* mask, int width, int height, Rect region, std::uint8_t const* keep)
{
    if (mask == nullptr || width <= 0 || height <= 0)
        return;
    Rect const area = intersect_rect(region, Rect::from_size(width, height));
    if (area.empty())
        return;

    std::vector<std::uint8_t> result(std::size_t(area.width) * std::size_t(area.height));
    for (int pass = 0; pass < 2; ++pass) {
        // Every new value is computed from the mask as it stood before the pass.
        for (int y = area.y; y < area.y + area.height; ++y) {
            for (int x = area.x; x < area.x + area.width; ++x) {
                std::size_t const index = std::size_t(y) * std::size_t(width) + std::size_t(x);
                std::size_t const out = std::size_t(y - area.y) * std::size_t(area.width) + std::size_t(x - area.x);
                // A kept pixel holds its exact byte, not 0 or 255, and still votes for its
                // neighbours.
                result[out] = (keep != nullptr && keep[index] != 0) ? mask[index]
                                                                    : majority_value(mask, width, height, x, y);
            }
        }
        // The copy waits for the whole area because row y + 1 still reads row y's old values.
        for (int y = 0; y < area.height; ++y)
            std::copy_n(result.data() + std::size_t(y) * std::size_t(area.width), area.width,
                        mask + std::size_t(y + area.y) * std::size_t(width) + std::size_t(area.x));
    }
}

void enhance_selection_edge(std::vector<std::uint8_t>& mask, int width, int height, Rect region)
{
    if (width <= 0 || height <= 0)
        return;
    // With width 4 and height 3, 11 bytes give 11 / 4 = 2 full rows, so the mask is left
    // untouched.
    if (mask.size() / std::size_t(width) < std::size_t(height))
        return;
    smooth_selection_mask(mask.data(), width, height, region, nullptr);
}

} // namespace velmor
