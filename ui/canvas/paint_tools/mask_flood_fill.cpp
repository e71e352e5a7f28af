#include "ui/canvas/paint_tools/mask_flood_fill.h"

#include <algorithm>
#include <cstdint>
#include <deque>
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
    std::uint8_t const target = bytes[static_cast<std::size_t>(seed.y()) * stride + static_cast<std::size_t>(seed.x())];
    if (target == fill) {
        return {};
    }
    std::vector<std::uint8_t> queued(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::deque<std::uint64_t> queue;
    auto pack = [](int x, int y) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32 | static_cast<std::uint32_t>(x); };
    auto offer = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return;
        }
        std::uint8_t& mark = queued[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        if (mark != 0) {
            return;
        }
        mark = 1;
        queue.push_back(pack(x, y));
    };
    offer(seed.x(), seed.y());
    int min_x = width;
    int min_y = height;
    int max_x = -1;
    int max_y = -1;
    std::size_t dequeued = 0;
    while (!queue.empty()) {
        std::uint64_t const point = queue.front();
        queue.pop_front();
        if (++dequeued % 4096 == 0 && tick) {
            tick();
        }
        int const x = static_cast<int>(static_cast<std::uint32_t>(point));
        int const y = static_cast<int>(point >> 32);
        std::uint8_t& byte = bytes[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
        if (byte != target || (allowed && !allowed(x, y))) {
            continue;
        }
        byte = fill;
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
        offer(x + 1, y);
        offer(x - 1, y);
        offer(x, y + 1);
        offer(x, y - 1);
    }
    if (max_x < 0) {
        return {};
    }
    return QRect(QPoint(min_x, min_y), QPoint(max_x, max_y));
}

} // namespace velmor::ui
