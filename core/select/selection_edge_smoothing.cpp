/*
 * Checks the arguments of both smoothing calls and leaves the voting to
 * detail::selection_majority_filter, which the vector version reaches through the raw-pointer one.
 */
#include "core/select/selection_edge_smoothing.h"

#include "core/select/selection_majority_filter.h"

#include <cstddef>

namespace velmor {

void smooth_selection_mask(std::uint8_t* mask, int width, int height, Rect region, std::uint8_t const* keep)
{
    if (mask == nullptr || width <= 0 || height <= 0)
        return;
    detail::selection_majority_filter(mask, width, height, region, keep);
}

void enhance_selection_edge(std::vector<std::uint8_t>& mask, int width, int height, Rect region)
{
    if (width <= 0 || height <= 0)
        return;
    // Dividing avoids a width * height product that could overflow.
    if (mask.size() / std::size_t(width) < std::size_t(height))
        return;
    smooth_selection_mask(mask.data(), width, height, region, nullptr);
}

} // namespace velmor
