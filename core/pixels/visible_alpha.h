#pragma once

#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace velmor {

// The smallest Rect holding every pixel with alpha above 0, in the buffer's
// own coordinates; the whole buffer when it has no alpha channel; nothing for
// an empty buffer, one not of 8 bits, or one without a visible pixel.
std::optional<Rect> visible_alpha_local_bounds(PixelBuffer const& pixels);
// The same for the layer's pixels, memoised process-wide and safe to ask from
// any number of threads at once.
std::optional<Rect> visible_alpha_local_bounds(Layer const& layer);

// The local result moved by (placement.x, placement.y).
std::optional<Rect> layer_visible_alpha_bounds(PixelBuffer const& pixels, Rect placement);
std::optional<Rect> layer_visible_alpha_bounds(Layer const& layer, Rect placement);
// Through the memo only when `pixels` is the layer's own buffer object.
std::optional<Rect> layer_visible_alpha_bounds(Layer const& layer, PixelBuffer const& pixels, Rect placement);

// Most entries the memo holds; it drops the least recently used beyond that.
inline constexpr std::size_t visible_alpha_memo_capacity = 4096;

namespace detail {

struct VisibleAlphaMemoStats {
    std::size_t entries = 0;
    std::uint64_t scans = 0; // computations started by the memo since the process began
};

VisibleAlphaMemoStats visible_alpha_memo_stats();
// Whether the memo holds an answer for the layer's current pixels.
bool visible_alpha_memo_holds(Layer const& layer);
void clear_visible_alpha_memo();

} // namespace detail
} // namespace velmor
