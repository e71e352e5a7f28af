#include "core/select/selection_majority_filter.h"

#include "core/select/select_row_bands.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace velmor::detail {

void selection_majority_filter(std::uint8_t* mask, int width, int height, Rect region,
                               std::uint8_t const* keep)
{
    if (mask == nullptr || width <= 0 || height <= 0)
        return;
    Rect const area = intersect_rect(region, Rect::from_size(width, height));
    if (area.empty())
        return;

    auto const w = static_cast<std::size_t>(width);
    // The votes of a pass come from a 0/1 copy of the rows it reads, as they
    // stood before the pass.
    std::vector<std::uint8_t> before(w * static_cast<std::size_t>(height));
    int const x_first = std::max(area.x - 1, 0);
    int const x_last = std::min(area.x + area.width, width - 1);

    for (int pass = 0; pass < 2; ++pass) {
        int const copy_first = std::max(area.y - 1, 0);
        int const copy_end = std::min(area.y + area.height + 1, height);
        run_select_row_bands(copy_end - copy_first, width, [&](int first_row, int end_row) {
            std::size_t const first = static_cast<std::size_t>(copy_first + first_row) * w;
            std::size_t const end = static_cast<std::size_t>(copy_first + end_row) * w;
            for (std::size_t i = first; i < end; ++i)
                before[i] = mask[i] != 0 ? 1 : 0;
        });
        // Each row votes from the copy alone, so the rows are independent.
        run_select_row_bands(area.height, area.width, [&](int first_row, int end_row) {
            // Column sums of three rows, one spare entry each side for the clamped edge.
            std::vector<int> column(static_cast<std::size_t>(area.width) + 2);
            for (int y = area.y + first_row; y < area.y + end_row; ++y) {
                std::uint8_t const* above = before.data() + static_cast<std::size_t>(std::max(y - 1, 0)) * w;
                std::uint8_t const* here = before.data() + static_cast<std::size_t>(y) * w;
                std::uint8_t const* below = before.data() + static_cast<std::size_t>(std::min(y + 1, height - 1)) * w;
                // column[i] holds the sum at x = area.x - 1 + i, clamped into the mask.
                for (int i = 0; i < area.width + 2; ++i) {
                    int const x = std::clamp(area.x - 1 + i, x_first, x_last);
                    column[static_cast<std::size_t>(i)] = above[x] + here[x] + below[x];
                }
                std::size_t const row = static_cast<std::size_t>(y) * w;
                for (int i = 0; i < area.width; ++i) {
                    int const x = area.x + i;
                    std::size_t const at = row + static_cast<std::size_t>(x);
                    if (keep != nullptr && keep[at] != 0)
                        continue;
                    int const votes = column[static_cast<std::size_t>(i)] + column[static_cast<std::size_t>(i) + 1]
                                      + column[static_cast<std::size_t>(i) + 2] + here[x];
                    mask[at] = votes >= 6 ? 255 : 0;
                }
            }
        });
    }
}

} // namespace velmor::detail
