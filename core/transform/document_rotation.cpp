#include "core/transform/document_transforms.h"

#include "core/transform/document_transform_support.h"

#include <utility>

namespace velmor {
namespace {

// The pixel and Rect rules of one quarter turn: `old_extent` is the old
// height for a clockwise turn and the old width for a counter-clockwise one.
struct QuarterTurn {
    PixelBuffer (*turn_pixels)(PixelBuffer const&);
    Rect (*turn_rect)(Rect, int);
    void (*turn_guides)(std::vector<Guide>&, int, int);
    bool clockwise;
};

QuarterTurn const clockwise_turn{detail::rotated_pixel_buffer_clockwise, detail::rotated_rect_clockwise,
    detail::rotate_guides_clockwise, true};
QuarterTurn const counterclockwise_turn{detail::rotated_pixel_buffer_counterclockwise,
    detail::rotated_rect_counterclockwise, detail::rotate_guides_counterclockwise, false};

void rotate_layer(Layer& layer, QuarterTurn const& turn, int old_extent)
{
    // A mask without pixels keeps its bounds: it has nothing to turn.
    if (std::as_const(layer).mask() && !std::as_const(layer).mask()->pixels.empty()) {
        LayerMask& mask = *layer.mask();
        Rect const bounds = turn.turn_rect(mask.bounds, old_extent);
        mask.pixels = turn.turn_pixels(mask.pixels);
        mask.bounds = bounds;
    }
    if (layer.kind() == LayerKind::pixel) {
        Rect const bounds = turn.turn_rect(layer.bounds(), old_extent);
        layer.set_pixels(turn.turn_pixels(std::as_const(layer).pixels()));
        layer.set_bounds(bounds);
    } else if (!layer.bounds().empty()) {
        layer.set_bounds(turn.turn_rect(layer.bounds(), old_extent));
    }
}

void rotate_document(Document& document, QuarterTurn const& turn)
{
    detail::change_document_atomically(document, [&](Document& changed) {
        int const old_width = changed.width();
        int const old_height = changed.height();
        int const old_extent = turn.clockwise ? old_height : old_width;
        detail::for_each_layer_in_tree(changed.layers(), [&](Layer& layer) { rotate_layer(layer, turn, old_extent); });
        for (DocumentChannel& channel : changed.channels()) {
            channel.set_pixels(turn.turn_pixels(std::as_const(channel).pixels()));
        }
        turn.turn_guides(changed.guides(), old_width, old_height);
        detail::rotate_print_settings(changed.print_settings());
        changed.resize_canvas(old_height, old_width);
    });
}

} // namespace

void rotate_document_clockwise(Document& document)
{
    rotate_document(document, clockwise_turn);
}

void rotate_document_counterclockwise(Document& document)
{
    rotate_document(document, counterclockwise_turn);
}

} // namespace velmor
