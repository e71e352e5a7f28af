#include "core/paint/flood_fill.h"

#include "core/model/document.h"
#include "core/model/layer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace velmor {

namespace {

// First in, first out, on one growing vector: the consumed front is dropped
// in bulk once it is the larger half, so a fill of any size needs no fixed
// limit and moves each entry at most a couple of times.
class PositionQueue {
public:
    void push(int x, int y) { positions_.push_back({x, y}); }
    bool empty() const { return head_ == positions_.size(); }
    PointI32 pop()
    {
        PointI32 const position = positions_[head_++];
        if (head_ >= 65536 && head_ * 2 >= positions_.size()) {
            positions_.erase(positions_.begin(), positions_.begin() + std::ptrdiff_t(head_));
            head_ = 0;
        }
        return position;
    }

private:
    std::vector<PointI32> positions_;
    std::size_t head_ = 0;
};

} // namespace

Rect flood_fill(Document& document, unsigned long long layer_id, int x, int y, EditOptions const& options)
{
    Layer* layer = editable_layer(document, layer_id);
    if (layer == nullptr || !canvas_rect(document).contains(x, y) || !(selection_strength(options, x, y) > 0.0f))
        return {};
    Rect const bounds = layer->bounds();
    PixelBuffer const& readable = static_cast<Layer const&>(*layer).pixels();
    int const width = readable.width();
    int const height = readable.height();
    // Document to buffer position, in 64 bits so far-off bounds cannot wrap.
    long long const seed_x = static_cast<long long>(x) - bounds.x;
    long long const seed_y = static_cast<long long>(y) - bounds.y;
    if (seed_x < 0 || seed_y < 0 || seed_x >= width || seed_y >= height)
        return {};

    std::size_t const pixel_bytes = bytes_per_pixel(readable.format());
    bool const has_alpha = readable.format().channels >= 4;
    std::vector<std::uint8_t> const target(readable.pixel(int(seed_x), int(seed_y)),
                                           readable.pixel(int(seed_x), int(seed_y)) + pixel_bytes);
    if (has_alpha && options.lock_transparent && target[3] == 0)
        return {};

    std::vector<std::uint8_t> fill = target;
    fill[0] = options.color.r;
    fill[1] = options.color.g;
    fill[2] = options.color.b;
    if (has_alpha)
        fill[3] = options.lock_transparent ? target[3] : std::max<std::uint8_t>(options.color.a, 1);
    if (options.palette_snap != nullptr)
        snap_pixel_to_palette(fill.data(), readable.format().channels, *options.palette_snap);
    if (fill == target)
        return {};

    PixelBuffer& buffer = layer->pixels();
    std::uint8_t* const bytes = buffer.data().data();
    std::size_t const stride = buffer.stride_bytes();

    int min_x = width;
    int min_y = height;
    int max_x = -1;
    int max_y = -1;
    // A position that lies outside the buffer, is not selected or does not
    // match the target now never will: pixels only ever change from the
    // target to the fill colour. Such positions are counted as taken at once
    // instead of going through the queue, which leaves the filled area and
    // the number of progress ticks as they would be.
    std::size_t taken = 0;
    auto count_taken = [&] {
        if (++taken % 4096 == 0 && options.progress_tick)
            options.progress_tick();
    };
    auto pixel_at = [&](int px, int py) { return bytes + std::size_t(py) * stride + std::size_t(px) * pixel_bytes; };
    // Fixed-size compares for the usual RGB and RGBA pixels: a call to memcmp
    // per visited position costs more than the visit.
    std::uint8_t const* const t = target.data();
    auto matches = [&](std::uint8_t const* pixel) {
        switch (pixel_bytes) {
        case 4:
            return pixel[0] == t[0] && pixel[1] == t[1] && pixel[2] == t[2] && pixel[3] == t[3];
        case 3:
            return pixel[0] == t[0] && pixel[1] == t[1] && pixel[2] == t[2];
        default:
            return std::memcmp(pixel, t, pixel_bytes) == 0;
        }
    };
    PositionQueue queue;
    auto offer = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= width || py >= height
            || !matches(pixel_at(px, py))
            || !(selection_strength(options, px + bounds.x, py + bounds.y) > 0.0f)) {
            count_taken();
            return;
        }
        queue.push(px, py);
    };
    queue.push(int(seed_x), int(seed_y));
    while (!queue.empty()) {
        PointI32 const p = queue.pop();
        count_taken();
        std::uint8_t* const pixel = pixel_at(p.x, p.y);
        // Queued more than once and filled since.
        if (!matches(pixel))
            continue;
        std::memcpy(pixel, fill.data(), pixel_bytes);
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
        offer(p.x + 1, p.y);
        offer(p.x - 1, p.y);
        offer(p.x, p.y + 1);
        offer(p.x, p.y - 1);
    }
    return Rect{min_x + bounds.x, min_y + bounds.y, max_x - min_x + 1, max_y - min_y + 1};
}

} // namespace velmor
