#pragma once

#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/pixel_format.h"
#include "core/pixels/rect.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The pieces the whole-document transforms share: checked geometry, buffer
// cutting and turning, masks, guides, and the rule that a refused transform
// leaves the document as it was.
namespace velmor::detail {

// What a whole-document change does to the records beside a layer's pixels
// that other readers draw from: a shape's path and a vector mask, mapped
// point by point from the old document's size to the new one, and a text
// layer's placement, which a re-render of the text would otherwise undo.
// `outer` takes old document pixels to new ones; call it before the layers'
// bounds change.
void carry_layer_records(Document& document, std::array<double, 6> const& outer, int new_width, int new_height);

// Throws std::overflow_error when the value does not fit a 32-bit coordinate.
std::int32_t checked_coordinate(std::int64_t value);

// All three throw std::overflow_error instead of wrapping an edge.
Rect moved_rect(Rect rect, std::int64_t dx, std::int64_t dy);
// (old_height - y - height, x, height, width)
Rect rotated_rect_clockwise(Rect rect, int old_height);
// (y, old_width - x - width, height, width)
Rect rotated_rect_counterclockwise(Rect rect, int old_width);

// A zero-filled buffer; a size whose bytes no byte vector can hold throws
// std::overflow_error "PixelBuffer allocation would overflow" before anything
// is allocated.
PixelBuffer new_pixel_buffer(int width, int height, PixelFormat format);

// The part of `source` inside `region` (in the source's pixel coordinates) as
// a buffer of the region's size; whatever of the region lies outside the
// source stays zero.
PixelBuffer cut_pixel_buffer(PixelBuffer const& source, Rect region);

// Rows first_row .. end_row - 1 of the quarter turn of `source`: an unpadded
// h x w buffer of the source's format at `bytes`. Bands of one target may be
// written on different threads at once.
struct TurnTarget {
    std::uint8_t* bytes = nullptr;
    bool clockwise = true;
    int first_row = 0;
    int end_row = 0;
};
void turn_pixel_rows(PixelBuffer const& source, TurnTarget const& target);

// Pixel (x, y) of a w x h buffer goes to (h - 1 - y, x) of an h x w buffer.
PixelBuffer rotated_pixel_buffer_clockwise(PixelBuffer const& source);
// Pixel (x, y) of a w x h buffer goes to (y, w - 1 - x) of an h x w buffer.
PixelBuffer rotated_pixel_buffer_counterclockwise(PixelBuffer const& source);

// The part of `rect` moved by (dx, dy) that lies inside `clip`, computed
// without wrapping however far the move goes; (0, 0, 0, 0) when none.
Rect moved_overlap(Rect rect, std::int64_t dx, std::int64_t dy, Rect clip);

// Moves the mask by (dx, dy) and cuts it to `clip`; a mask that ends up with
// no area or had no pixels becomes an empty gray8 mask at (0, 0, 0, 0). The
// default colour and the disabled flag stay.
void move_and_cut_mask(LayerMask& mask, std::int64_t dx, std::int64_t dy, Rect clip);

// Guides are kept in 1/32 pixel and never lie outside the canvas: those that
// a transform moves off the new canvas are dropped, the others keep their order.
void move_and_cut_guides(std::vector<Guide>& guides, std::int64_t dx, std::int64_t dy, int width, int height);
void rotate_guides_clockwise(std::vector<Guide>& guides, int old_width, int old_height);
void rotate_guides_counterclockwise(std::vector<Guide>& guides, int old_width, int old_height);
void scale_guides(std::vector<Guide>& guides, int old_width, int old_height, int width, int height);

// Horizontal and vertical resolutions and units change places with the axes.
void rotate_print_settings(DocumentPrintSettings& settings);

// Every layer of the tree, a layer before its children; groups are entered
// through their writable children, so they count as changed.
template <typename Visit>
void for_each_layer_in_tree(std::vector<Layer>& layers, Visit const& visit)
{
    for (Layer& layer : layers) {
        visit(layer);
        if (layer.kind() == LayerKind::group) {
            for_each_layer_in_tree(layer.children(), visit);
        }
    }
}

// Runs the change on a copy and takes it only when the change finished, so a
// refused or failed transform (overflow, allocation) leaves the document
// exactly as it was. The copy shares every pixel byte until it is rebuilt.
template <typename Change>
void change_document_atomically(Document& document, Change&& change)
{
    Document changed = document;
    std::forward<Change>(change)(changed);
    document = std::move(changed);
}

} // namespace velmor::detail
