/*
 * Replaces one exact RGB colour with another, either in a single buffer or throughout a document's
 * layer tree. The document call walks the tree recursively and passes the pixel buffers it accepts
 * to the single-buffer routine. That routine scans through a const reference first and writes only
 * after finding a match. The changed Rect it returns is dropped on the document path.
 */
#include "core/palette/palette_remap.h"

#include "core/pixels/changed_pixel_bounds.h"
#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"
#include "core/model/smart_object_metadata.h"

#include <vector>

namespace velmor {

namespace {

bool has_color(std::uint8_t const* pixel, RgbColor color)
{
    return pixel[0] == color.r && pixel[1] == color.g && pixel[2] == color.b;
}

// Reads before writing so that a buffer without the colour keeps sharing its
// bytes with undo snapshots and render copies.
bool buffer_holds_color(PixelBuffer const& buffer, RgbColor color)
{
    int const channels = buffer.format().channels;
    for (int y = 0; y < buffer.height(); ++y) {
        std::uint8_t const* p = buffer.row(y).data();
        for (int x = 0; x < buffer.width(); ++x, p += channels)
            if (has_color(p, color))
                return true;
    }
    return false;
}

void remap_layers(std::vector<Layer>& layers, RgbColor from, RgbColor to)
{
    for (Layer& layer : layers) {
        if (layer.kind() == LayerKind::group) {
            // Only the children of a group are visited; the group's own pixels are never touched.
            remap_layers(layer.children(), from, to);
            continue;
        }
        if (layer.kind() == LayerKind::adjustment || layer_is_smart_object(layer))
            continue;
        PixelBuffer& pixels = layer.pixels();
        if (pixels.width() >= 1 && pixels.height() >= 1 && pixels.format().channels >= 3)
            remap_exact_color(pixels, from, to);
    }
}

} // namespace

Rect remap_exact_color(PixelBuffer& buffer, RgbColor from, RgbColor to)
{
    int const channels = buffer.format().channels;
    // The channel test must come before the scan, because has_color reads three bytes per pixel.
    if (channels < 3 || from == to || !buffer_holds_color(buffer, from))
        return Rect{};
    ChangedPixelBounds changed;
    for (int y = 0; y < buffer.height(); ++y) {
        std::uint8_t* p = buffer.row(y).data();
        for (int x = 0; x < buffer.width(); ++x, p += channels) {
            if (!has_color(p, from))
                continue;
            p[0] = to.r;
            p[1] = to.g;
            p[2] = to.b;
            // Matches are exact and `from` differs from `to` here, so each pixel added really
            // changed.
            changed.add(x, y);
        }
    }
    return changed.rect();
}

void remap_document_exact_color(Document& document, RgbColor from, RgbColor to)
{
    remap_layers(document.layers(), from, to);
}

} // namespace velmor
