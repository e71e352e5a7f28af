/*
 * Answers, without rendering, whether a top-level layer can be left out of the composite. The
 * layer is looked up by id, then its own properties and the clipping of its upper neighbour are
 * tested, and the alpha scan comes last because it is the one step that may visit all the pixels.
 */
#include "core/model/transparent_layer.h"

#include "core/pixels/blend_if.h"

#include <algorithm>

namespace velmor {

namespace {

bool every_alpha_byte_zero(PixelBuffer const& pixels)
{
    // The offset 4 * x + 3 is the alpha byte only in RGBA8, so other formats answer false before a
    // row is read.
    if (pixels.format() != PixelFormat::rgba8()) {
        return false;
    }
    for (int y = 0; y < pixels.height(); ++y) {
        std::uint8_t const* row = pixels.row(y).data();
        for (int x = 0; x < pixels.width(); ++x) {
            if (row[4 * x + 3] != 0) {
                return false;
            }
        }
    }
    // A buffer with no rows or columns also ends here and counts as transparent.
    return true;
}

} // namespace

bool top_level_layer_leaves_composite_unchanged(Document const& document, std::uint64_t layer_id)
{
    std::vector<Layer> const& layers = document.layers();
    auto const found = std::find_if(layers.begin(), layers.end(), [&](Layer const& l) { return l.id() == layer_id; });
    if (found == layers.end()) {
        return false;
    }
    Layer const& layer = *found;
    bool const plain = layer.kind() == LayerKind::pixel && layer.blend_mode() == BlendMode::normal && !layer.clipped()
        && !layer.mask() && layer.layer_style().empty() && layer.smart_filter_stack() == nullptr
        && blend_if_is_identity(layer.blend_if()) && layer.raw_psd_blending_ranges().empty() && layer.raw_psd_group_boundary_blending_ranges().empty()
        && layer.unknown_psd_blocks().empty();
    if (!plain) {
        return false;
    }
    auto const above = std::next(found);
    if (above != layers.end() && above->clipped()) {
        return false;
    }
    return every_alpha_byte_zero(layer.pixels());
}

} // namespace velmor
