/*
 * Fills a region run by run with an explicit stack instead of recursion. Each popped point grows
 * into the widest fillable run of its row, the run is written, and the rows above and below are
 * searched for new starting points. The bounding rectangle grows with each run and becomes the
 * result.
 */
#include "ui/canvas/paint_tools/mask_flood_fill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace velmor::ui {

QRect flood_fill_gray(PixelBuffer& pixels, QPoint seed, std::uint8_t fill, std::function<bool(int, int)> const& allowed,
    std::function<void()> const& tick)
{
    int const width = pixels.width();
    int const height = pixels.height();
    if (seed.x() < 0 || seed.y() < 0 || seed.x() >= width || seed.y() >= height) {
        return {};
    }
    std::uint8_t* const bytes = pixels.pixel(0, 0);
    std::size_t const stride = pixels.stride_bytes();
    auto row = [&](int y) { return bytes + static_cast<std::size_t>(y) * stride; };
    std::uint8_t const target = row(seed.y())[seed.x()];
    // Needed for the loop to end: if the fill equalled the target, written pixels would still look
    // fillable and be queued again and again.
    if (target == fill) {
        return {};
    }
    // A filled pixel no longer holds the seed's value, so the buffer itself
    // records which pixels are done: runs of a row are filled at once and the
    // rows above and below queue one point per run they touch.
    auto fillable = [&](int x, int y) { return row(y)[x] == target && (!allowed || allowed(x, y)); };
    std::vector<std::uint64_t> pending;
    auto push = [&](int x, int y) {
        // Packs y into the high 32 bits and x into the low ones: (5, 2) becomes 2 * 2^32 + 5. Only
        // points inside the buffer are pushed, so neither half is negative.
        pending.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32 | static_cast<std::uint32_t>(x));
    };
    push(seed.x(), seed.y());
    int min_x = width;
    int min_y = height;
    int max_x = -1;
    int max_y = -1;
    std::size_t filled = 0;
    std::size_t next_tick = 4096;
    while (!pending.empty()) {
        std::uint64_t const point = pending.back();
        pending.pop_back();
        int const x = static_cast<int>(static_cast<std::uint32_t>(point));
        int const y = static_cast<int>(point >> 32);
        // Another run may have filled this point while it waited on the stack.
        if (!fillable(x, y)) {
            continue;
        }
        int left = x;
        while (left > 0 && fillable(left - 1, y)) {
            --left;
        }
        int right = x;
        while (right + 1 < width && fillable(right + 1, y)) {
            ++right;
        }
        std::fill(row(y) + left, row(y) + right + 1, fill);
        filled += static_cast<std::size_t>(right - left + 1);
        min_x = std::min(min_x, left);
        max_x = std::max(max_x, right);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
        for (int const ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= height) {
                continue;
            }
            bool in_run = false;
            for (int nx = left; nx <= right; ++nx) {
                bool const open = fillable(nx, ny);
                // Only the first pixel of each open stretch is pushed. Under a run from 2 to 9,
                // open pixels 2-4 and 7-9 queue x = 2 and x = 7, and the later pop widens them,
                // even beyond this run's ends.
                if (open && !in_run) {
                    push(nx, ny);
                }
                in_run = open;
            }
        }
        if (filled >= next_tick) {
            // Counts on from the current total, so a run of 10000 pixels ticks once and the next
            // tick is due at 14096.
            next_tick = filled + 4096;
            if (tick) {
                tick();
            }
        }
    }
    // Still -1 only when `allowed` refused the seed itself.
    if (max_x < 0) {
        return {};
    }
    return QRect(QPoint(min_x, min_y), QPoint(max_x, max_y));
}

} // namespace velmor::ui
