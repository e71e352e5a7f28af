#include "core/transform/document_transforms.h"

#include "core/transform/document_transform_support.h"
#include "core/paint/edit_options.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/vector_layer_records.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace velmor {
namespace {

void mirror_columns(PixelBuffer& buffer)
{
    if (buffer.empty()) {
        return;
    }
    std::size_t const pixel_bytes = bytes_per_pixel(buffer.format());
    int const width = buffer.width();
    for (int y = 0; y < buffer.height(); ++y) {
        std::uint8_t* row = buffer.row(y).data();
        for (int x = 0; x < width / 2; ++x) {
            std::swap_ranges(row + std::size_t(x) * pixel_bytes, row + std::size_t(x + 1) * pixel_bytes,
                row + std::size_t(width - 1 - x) * pixel_bytes);
        }
    }
}

void mirror_rows(PixelBuffer& buffer)
{
    if (buffer.empty()) {
        return;
    }
    int const height = buffer.height();
    for (int y = 0; y < height / 2; ++y) {
        std::span<std::uint8_t> const upper = buffer.row(y);
        std::span<std::uint8_t> const lower = buffer.row(height - 1 - y);
        std::swap_ranges(upper.begin(), upper.end(), lower.begin());
    }
}

void mirror(PixelBuffer& buffer, bool horizontal)
{
    if (horizontal) {
        mirror_columns(buffer);
    } else {
        mirror_rows(buffer);
    }
}

// The start of a span of `length` mirrored about the middle of the layer's
// span (start, extent): 2 x start + extent - position - length.
std::int32_t mirrored_start(std::int32_t start, std::int32_t extent, std::int32_t position, std::int32_t length)
{
    return detail::checked_coordinate(2 * std::int64_t{start} + extent - position - length);
}

Rect flip_layer(Document& document, unsigned long long layer_id, bool horizontal)
{
    // Asked through the read-only form: a layer that is only looked at must
    // keep its revisions.
    if (!editable_layer(std::as_const(document), layer_id)) {
        return Rect{};
    }
    Layer* target = document.find_layer(layer_id);
    // Worked on a copy, so a mask that cannot be mirrored leaves the layer as it was.
    Layer flipped = *target;
    Rect const bounds = flipped.bounds();
    if (flipped.mask()) {
        LayerMask& mask = *flipped.mask();
        if (horizontal) {
            mask.bounds.x = mirrored_start(bounds.x, bounds.width, mask.bounds.x, mask.bounds.width);
        } else {
            mask.bounds.y = mirrored_start(bounds.y, bounds.height, mask.bounds.y, mask.bounds.height);
        }
        detail::moved_rect(mask.bounds, 0, 0); // the mirrored far edge must fit as well
        mirror(mask.pixels, horizontal);
    }
    mirror(flipped.pixels(), horizontal);
    // A shape's path and a vector mask are drawn from their points by other
    // readers: they turn with the pixels about the same middle.
    double const middle_x = double(bounds.x) + double(bounds.width) / 2.0;
    double const middle_y = double(bounds.y) + double(bounds.height) / 2.0;
    map_layer_vector_paths(
        flipped,
        [&](double x, double y) {
            return horizontal ? std::pair{2.0 * middle_x - x, y} : std::pair{x, 2.0 * middle_y - y};
        },
        document.width(), document.height());
    // A text layer is drawn again from its text after an edit or a save: the
    // mirror becomes part of its placement, or the next render would undo it.
    if (layer_is_text(flipped)) {
        LayerAffineTransform const mirror = horizontal ? LayerAffineTransform{-1, 0, 0, 1, 2.0 * middle_x, 0}
                                                       : LayerAffineTransform{1, 0, 0, -1, 0, 2.0 * middle_y};
        transform_text_layer_placement(flipped, mirror, bounds);
    }
    *target = std::move(flipped);
    return bounds;
}

} // namespace

Rect flip_layer_horizontal(Document& document, unsigned long long layer_id)
{
    return flip_layer(document, layer_id, true);
}

Rect flip_layer_vertical(Document& document, unsigned long long layer_id)
{
    return flip_layer(document, layer_id, false);
}

} // namespace velmor
