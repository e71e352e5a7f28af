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
            std::uint8_t const* const from = mask;
            std::uint8_t* const to = before.data();
            for (std::size_t i = first; i < end; ++i)
                to[i] = from[i] != 0 ? 1 : 0;
        });
        // Each row votes from the copy alone, so the rows are independent.
        run_select_row_bands(area.height, area.width, [&](int first_row, int end_row) {
            // Column sums of three rows, one spare entry each side for the
            // clamped edge. Bytes: a sum is at most 3 and a vote at most 10,
            // and byte lanes let the loops below run sixteen pixels a step.
            std::vector<std::uint8_t> column(static_cast<std::size_t>(area.width) + 2);
            std::uint8_t* const sums = column.data();
            for (int y = area.y + first_row; y < area.y + end_row; ++y) {
                std::uint8_t const* above = before.data() + static_cast<std::size_t>(std::max(y - 1, 0)) * w;
                std::uint8_t const* here = before.data() + static_cast<std::size_t>(y) * w;
                std::uint8_t const* below = before.data() + static_cast<std::size_t>(std::min(y + 1, height - 1)) * w;
                // sums[i] holds the sum at x = area.x - 1 + i, clamped into
                // the mask: only the two spare entries can fall outside it.
                // Plain pointers and loops: byte stores may alias anything,
                // so the compiler would load again whatever a lambda reads
                // through its captures after every one of them.
                int const span = area.width;
                sums[0] = static_cast<std::uint8_t>(above[x_first] + here[x_first] + below[x_first]);
                {
                    std::uint8_t const* const a = above + area.x;
                    std::uint8_t const* const b = here + area.x;
                    std::uint8_t const* const c = below + area.x;
                    std::uint8_t* const inner = sums + 1;
                    for (int i = 0; i < span; ++i)
                        inner[i] = static_cast<std::uint8_t>(a[i] + b[i] + c[i]);
                }
                sums[span + 1] = static_cast<std::uint8_t>(above[x_last] + here[x_last] + below[x_last]);
                std::size_t const row = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(area.x);
                std::uint8_t const* const own = here + area.x;
                std::uint8_t* const out = mask + row;
                if (keep == nullptr) {
                    for (int i = 0; i < span; ++i) {
                        int const votes = sums[i] + sums[i + 1] + sums[i + 2] + own[i];
                        out[i] = static_cast<std::uint8_t>(votes >= 6 ? 255 : 0);
                    }
                } else {
                    std::uint8_t const* const kept = keep + row;
                    for (int i = 0; i < span; ++i) {
                        int const votes = sums[i] + sums[i + 1] + sums[i + 2] + own[i];
                        std::uint8_t const vote = static_cast<std::uint8_t>(votes >= 6 ? 255 : 0);
                        out[i] = kept[i] != 0 ? out[i] : vote;
                    }
                }
            }
        });
    }
}

} // namespace velmor::detail
