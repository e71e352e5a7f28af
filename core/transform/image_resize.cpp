#include "core/transform/document_transforms.h"

#include "core/transform/document_transform_support.h"
#include "core/paint/edit_options.h"
#include "core/transform/pixel_resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace velmor {
namespace {

// Scales Rects from the old canvas to the new one by rounding their edges
// (halves away from zero), so neighbouring Rects stay edge to edge; a
// non-empty Rect keeps at least one pixel each way.
class EdgeScaler {
public:
    EdgeScaler(int old_width, int old_height, int width, int height)
        : old_width_(old_width)
        , old_height_(old_height)
        , width_(width)
        , height_(height)
    {
    }

    Rect scale(Rect rect) const
    {
        rect = normalized_rect(rect);
        if (rect.empty()) {
            return Rect{};
        }
        std::int32_t const left = scaled_edge(width_, rect.x, old_width_);
        std::int32_t const right = scaled_edge(width_, std::int64_t{rect.x} + rect.width, old_width_);
        std::int32_t const top = scaled_edge(height_, rect.y, old_height_);
        std::int32_t const bottom = scaled_edge(height_, std::int64_t{rect.y} + rect.height, old_height_);
        return Rect{left, top, detail::checked_coordinate(std::max<std::int64_t>(std::int64_t{right} - left, 1)),
            detail::checked_coordinate(std::max<std::int64_t>(std::int64_t{bottom} - top, 1))};
    }

private:
    static std::int32_t scaled_edge(int extent, std::int64_t edge, int old_extent)
    {
        double const scaled = std::round(double(extent) * double(edge) / old_extent);
        // Compared as doubles: a value beyond the int range must not reach the conversion.
        if (!(scaled >= -2147483648.0 && scaled <= 2147483647.0)) {
            throw std::overflow_error("Transformed layer coordinates would overflow");
        }
        return static_cast<std::int32_t>(scaled);
    }

    int old_width_;
    int old_height_;
    int width_;
    int height_;
};

void resize_layer(Layer& layer, EdgeScaler const& scaler)
{
    if (std::as_const(layer).mask()) {
        LayerMask& mask = *layer.mask();
        mask.bounds = scaler.scale(mask.bounds);
        if (!mask.pixels.empty()) {
            mask.pixels = resample_pixel_buffer(mask.pixels, mask.bounds.width, mask.bounds.height);
        }
    }
    if (layer.kind() == LayerKind::pixel) {
        Rect const bounds = scaler.scale(layer.bounds());
        PixelBuffer const& old = std::as_const(layer).pixels();
        if (old.empty() || bounds.empty()) {
            layer.set_pixels(PixelBuffer(0, 0, old.format()));
            return;
        }
        layer.set_pixels(resample_pixel_buffer(old, bounds.width, bounds.height));
        layer.set_bounds(bounds);
    } else if (!layer.bounds().empty()) {
        layer.set_bounds(scaler.scale(layer.bounds()));
    }
}

} // namespace

void resize_image_and_layers(Document& document, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    if (document.width() == 0 || document.height() == 0) {
        resize_canvas_and_layers(document, width, height, CanvasAnchor::top_left, EditColor{255, 255, 255, 255});
        return;
    }
    detail::change_document_atomically(document, [&](Document& changed) {
        EdgeScaler const scaler(changed.width(), changed.height(), width, height);
        detail::for_each_layer_in_tree(changed.layers(), [&](Layer& layer) { resize_layer(layer, scaler); });
        for (DocumentChannel& channel : changed.channels()) {
            channel.set_pixels(resample_pixel_buffer(std::as_const(channel).pixels(), width, height));
        }
        detail::scale_guides(changed.guides(), changed.width(), changed.height(), width, height);
        changed.resize_canvas(width, height);
    });
}

} // namespace velmor
